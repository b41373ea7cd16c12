/*
 * Runs the modify command from start to end: it prepares the host, lets the user pick a roundabout
 * and opens page 1 on an accepted pick.
 */
#include "design/modifica_rotatoria.h"

#include "data/finestra_host.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "design/selezione_rotatoria.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"

namespace anulo {

void ModificaRotatoria() {
    auto& s = stato();
    s.SelezioneRotatoria.bRecupero = false;
    AttivaAutoCAD();
    AnnullaComandoHost();
    PassaOltre([&] { s.SessioneCAD.LayerCorrente = s.SessioneCAD.AcadDoc.ActiveLayer(); });
    const EsitoSelezione esito = SelezionaRotatoria();
    if (esito == EsitoSelezione::Accettata) {
        if (!MostraPagina1Modifica()) s.SelezioneRotatoria.bErroreSelezione = true;
        return;
    }
    // An outcome that is neither accepted nor failed ends without a message; like the failed one,
    // it goes on to enable the host window again.
    if (esito == EsitoSelezione::Fallita)
        os::messageBox().show(kErroreRipetuto, os::mb::Critical | os::mb::SystemModal,
                              " Informazione");
    AbilitaFinestraHost(true);
    os::runPendingEvents();
}

} // namespace anulo
