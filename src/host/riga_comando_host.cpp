/*
 * Builds the host's start command by plain joining, so both folders must already end with a
 * separator.
 */
#include "host/riga_comando_host.h"

#include "data/stato.h"

namespace anulo {

std::string RigaComandoHost(const RigaCAD& riga) {
    return "\"" + riga.CartellaInstallazione + riga.NomeExe + "\" /nologo /t \"" +
           stato().Ambiente.PercorsoApp + "Dwt\\AnuloCAD 2014.Dwt\" /p " + riga.ProfiloDedicato;
}

} // namespace anulo
