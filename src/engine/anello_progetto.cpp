/*
 * Redraws the ring on cleared ground and then frames it; the arm axis code uses the same zoom
 * before it prompts or draws.
 */
#include "engine/anello_progetto.h"

#include "data/stato.h"
#include "engine/disegna_anello.h"
#include "platform/cad/host_error.h"

namespace anulo {

bool RidisegnaAnello(const std::function<void(int, int)>& cancella) {
    auto& s = stato();
    cancella(9, 0);
    const bool disegnato = DisegnaAnello();
    s.SessioneCAD.AcadDoc.Regen(0);
    // Skipped for a refused ring or without an application, where the zoom could throw; the
    // regeneration has run either way.
    if (disegnato && s.SessioneCAD.AcadApp) ZoomSullAnello();
    return disegnato;
}

void ZoomSullAnello() {
    auto& s = stato();
    if (!s.SessioneCAD.AcadApp)
        throw cad::ErroreHost("nessuna applicazione collegata", cad::ErroreHost::Kind::Failed);
    s.SessioneCAD.AcadApp->ZoomCenter(s.DatiAnello.CentroRotatoria,
                                      2 * s.EntitaAnello.CerchioEsterno.Diameter());
}

} // namespace anulo
