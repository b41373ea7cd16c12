// AnuloCAD: one program, two roles told apart by its own file name. The
// start-up window's load runs the whole start-up: the launcher "AnuloCAD 2014"
// then shows the window (or, with the direct start, starts the chosen host's
// per-release executable at once and ends); a per-release executable of "Exe"
// starts the host and lives on with it.
#include "avvio/anulocad.h"
#include "avvio/avvio_host.h"
#include "data/finestra_host.h"
#include "programma/programma.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>

int main(int argc, char** argv) {
    // A per-release process outlives the launcher whose output channels it
    // inherited: once whoever read them is gone, a warning written there must
    // not end it.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication qt(argc, argv);
    std::vector<std::string> argomenti;
    for (int i = 1; i < argc; ++i)
        argomenti.emplace_back(argv[i]);

    // The per-release role's start, the host window as the program's routines
    // reach it, and the commands of the host's menu and toolbar.
    anulo::ImpostaAvvioHost(anulo::AvviaHostPerRilascio);
    anulo::ImpostaAzioniFinestraHost(anulo::AzioniFinestraHostReali());
    anulo::RegistraComandiProgramma();

    anulo::AnuloCAD finestra(anulo::ProcessoAvviato::Corrente(argomenti));
    try {
        finestra.Form_Load();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "AnuloCAD 2014",
                              QString("Impossibile avviare AnuloCAD.\n\n") + e.what());
        return 1;
    }
    return qt.exec();
}
