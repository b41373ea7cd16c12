// AnuloCAD: one program, two roles told apart by its own file name.
// Until the start-up window takes over, it opens the built-in CAD host's window
// on an empty drawing, or on the DXF file named on its command line.
#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    cad::Application app;
    cad::dxf::installFileSupport(app);
    const QStringList args = qt.arguments();
    if (args.size() > 1) {
        try {
            cad::dxf::open(app, args.at(1).toStdString());
        } catch (const cad::ErroreHost& e) {
            QMessageBox::warning(nullptr, "AnuloCAD 2014", QString::fromStdString(e.what()));
        }
    }
    if (app.Documents().Count() == 0) app.Documents().Add();
    host::HostWindow window(app);
    window.show();
    app.ActiveDocument().Utility().Prompt("Comando:");
    return qt.exec();
}
