// AnuloCAD: one program, two roles told apart by its own file name.
#include "platform/cad/application.h"

#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    // The drawing window and the program's commands are not built yet: open the
    // built-in host's drawing database and report what it holds.
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    std::printf("AnuloCAD: CAD integrato avviato, disegno \"%s\" (%d layer).\n",
                doc.Name().c_str(), doc.Layers().Count());
    std::printf("La finestra del disegno e i comandi del programma non sono ancora disponibili.\n");
    return 0;
}
