/*
 * Composes the command line that opens a host on its dedicated profile and settles which template
 * file is used.
 */
#include "avvio/riga_comando_host.h"

#include "data/impostazioni.h"
#include "data/stato.h"
#include "data/testi.h"
#include "platform/os/paths.h"

namespace anulo {

std::string ModelloAvvio() {
    const std::string scelto = SenzaSpazi(LeggiImpostazione(imp::PathTemplate));
    if (ImpostazioneSpuntata(imp::CaricaTemplate) && !scelto.empty()) return scelto;
    return stato().Ambiente.PercorsoApp + "Dwt\\AnuloCAD 2014.Dwt";
}

std::string FileModelloIntegrato(const std::string& modello) {
    // A path counts as absolute by its first character alone, so "Casa.Dwt" becomes
    // "Dwt\Casa.Dwt".
    const bool assoluto = !modello.empty() && (modello[0] == '/' || modello[0] == '\\');
    return os::nativeDrawingPath(assoluto ? modello : "Dwt\\" + modello);
}

std::string RigaComandoHost(const RigaCAD& riga) {
    // The paths are quoted because they can hold blanks, as the default template's name does.
    return "\"" + riga.CartellaInstallazione + riga.NomeExe + "\" /nologo /t \"" + ModelloAvvio() +
           "\" /p " + riga.ProfiloDedicato;
}

} // namespace anulo
