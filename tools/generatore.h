// The start shared by the picture generators: one argument, the folder to draw
// into, made if missing; a GUI application for the fonts, with no display.
#pragma once

#include "avvio/immagini.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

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

// Writes `img` as the picture `i` names, into `cartella`; false, with a line on
// stderr, when its size is not the one the program expects or it is not written.
inline bool salvaImmagine(const QImage& img, const QDir& cartella,
                          const anulo::immagini::Immagine& i, const char* nome) {
    const QString file = cartella.filePath(QString::fromLatin1(i.file));
    if (img.size() != QSize(i.larghezzaPx(), i.altezzaPx()) || !img.save(file, "PNG")) {
        std::fprintf(stderr, "%s: %s non scritto\n", nome, qPrintable(file));
        return false;
    }
    return true;
}

} // namespace anulo::generatore
