// The command line that starts the host of a row of the host table with the
// program's template and its dedicated profile.
#pragma once

#include "host/tabella_cad.h"

#include <string>

namespace anulo {

// "<folder><exe>" /nologo /t "<PercorsoApp>Dwt\AnuloCAD 2014.Dwt" /p <profile>
// (the row's CartellaInstallazione, NomeExe and ProfiloDedicato).
std::string RigaComandoHost(const RigaCAD& riga);

} // namespace anulo
