// AnuloCAD: one program, two roles told apart by its own file name.
// Every start first makes sure the built-in host's installation record is in
// the registry (its per-user keys are written at the first start), so host
// detection finds it. Until the start-up window takes over, it starts the
// built-in CAD host as a host start would: with the installation's template,
// the program's own profile and the host commands of the Support folder.
// Switches on the command line (/t, /p) are taken as they come; other words
// are drawings to open.
#include "design/avvia_inserimento.h"
#include "platform/host/host_installation.h"
#include "platform/host/host_start.h"
#include "platform/os/paths.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    anulo::RegistraComandiProgetto();
    host::recordInstallation();
    std::vector<std::string> words;
    for (const QString& a : qt.arguments())
        words.push_back(a.toStdString());
    bool hasTemplate = false;
    for (const auto& w : words)
        hasTemplate =
            hasTemplate || QString::fromStdString(w).compare("/t", Qt::CaseInsensitive) == 0;
    if (!hasTemplate) {
        const std::vector<std::string> start = {"/nologo", "/t",
                                                os::installationFolder() + "/Dwt/AnuloCAD 2014.dwt",
                                                "/p", "AnuloCAD2014"};
        words.insert(words.begin() + 1, start.begin(), start.end());
    }
    try {
        auto host = host::startHost(host::parseHostArguments(words));
        return qt.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "AnuloCAD 2014",
                              QString("Impossibile avviare il CAD integrato.\n\n") + e.what());
        return 1;
    }
}
