// The command line that starts the host of a row of the host table with the
// template chosen in the options (or the program's own) and the dedicated profile.
#pragma once

#include "avvio/tabella_cad.h"

#include <string>

namespace anulo {

// The template the host opens: "Path Template" when "Carica Template" is "1"
// and a path is stored, otherwise "<PercorsoApp>Dwt\AnuloCAD 2014.Dwt".
std::string ModelloAvvio();

// The file the built-in host reads for a template path: a ".Dwt" or ".Dwg"
// name stands for the ".Dxf" beside it, and a relative path lies in the
// installation's "Dwt" folder, where the host's profile looks for templates.
std::string FileModelloIntegrato(const std::string& modello);

// "<folder><exe>" /nologo /t "<ModelloAvvio()>" /p <profile>
// (the row's CartellaInstallazione, NomeExe and ProfiloDedicato).
std::string RigaComandoHost(const RigaCAD& riga);

} // namespace anulo
