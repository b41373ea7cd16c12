/*
 * Warns the user, on the built-in host's command line, that the custom menu file chosen in the
 * options is left out of the session.
 */
#include "avvio/menu_supplementare.h"

#include "data/impostazioni.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/testi.h"

namespace anulo {

std::string NotaMenuSupplementare() {
    const std::string file = SenzaSpazi(LeggiImpostazione(imp::PathMenuCustom));
    if (!ImpostazioneSpuntata(imp::CaricaMenuCustom) || file.empty()) return {};
    return "Il CAD integrato non carica il file di menu supplementare indicato nelle opzioni "
           "di AnuloCAD: " +
           file;
}

void AvvisaMenuSupplementare() {
    // Needs TipoHostScelto already stored, which PreparaProfiloDedicato does when it picks the
    // row.
    if (stato().SessioneCAD.TipoHostScelto != TipoHost::Integrato) return;
    const std::string nota = NotaMenuSupplementare();
    if (!nota.empty()) MessaggioRigaComando(nota, true);
}

} // namespace anulo
