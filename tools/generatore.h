// The start shared by the picture generators: one argument, the folder to draw
// into, made if missing; a GUI application for the fonts, with no display.
#pragma once

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace anulo::generatore {

// Runs `disegna` on the folder named on the command line; the exit code: 0 when
// it drew everything, 1 when something was not written, 2 for a wrong call.
template <class Disegna>
int disegnaNellaCartella(int argc, char** argv, const char* nome, const char* cartella,
                         Disegna disegna) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <cartella %s>\n", nome, cartella);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir uscita(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(uscita.path())) {
        std::fprintf(stderr, "%s: cartella %s non creata\n", nome, argv[1]);
        return 1;
    }
    return disegna(uscita) ? 0 : 1;
}

} // namespace anulo::generatore
