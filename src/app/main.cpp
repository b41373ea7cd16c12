// AnuloCAD: one program, two roles told apart by its own file name. The
// start-up window's load runs the whole start-up: the launcher "AnuloCAD 2014"
// then shows the window (or, with the direct start, starts the chosen host's
// per-release executable at once and ends); a per-release executable of "Exe"
// starts the host and lives on with it.
#include "design/avvia_inserimento.h"
#include "host/anulocad.h"
#include "platform/host/host_start.h"
#include "platform/os/paths.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>
#include <memory>

int main(int argc, char** argv) {
    // A per-release process outlives the launcher whose output channels it
    // inherited: once whoever read them is gone, a warning written there must
    // not end it.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication qt(argc, argv);
    anulo::RegistraComandiProgetto();
    std::vector<std::string> argomenti;
    for (int i = 1; i < argc; ++i)
        argomenti.emplace_back(argv[i]);

    // Until the host connection installs the full start (profile, waits,
    // attachment, menus), a per-release executable opens the built-in host with
    // the installation's template, the program's profile and the host commands
    // of the Support folder, and ends when its window is closed.
    std::unique_ptr<host::RunningHost> cad;
    anulo::ImpostaAvvioHost([&cad](anulo::AnuloCAD&) {
        cad = host::startHost(host::parseHostArguments(
            {host::kHostExecutable, "/nologo", "/t",
             os::installationFolder() + "/Dwt/AnuloCAD 2014.dwt", "/p", "AnuloCAD2014"}));
    });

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
