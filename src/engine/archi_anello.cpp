/*
 * Closes the ring's outer edge between neighbouring arms from the kerb angles in the shared state,
 * so those angles must be set before it runs.
 */
#include "engine/archi_anello.h"

#include "data/layer_sistema.h"
#include "data/stato.h"
#include "engine/strumenti_disegno.h"

namespace anulo {

using namespace motore;

void DisegnaArchiAnello() {
    const auto& s = stato();
    const int n = s.DatiGenerali.NumRami;
    if (n < 1 || n > 7) return; // no arms the arrays could hold
    const auto& anello = s.DatiAnello;
    const auto& e = s.EntitaRamo;
    cad::Block ms = spazioModello();
    for (int a = 1; a <= n; ++a) {
        // Wraps the last arm to the first: with 4 arms, 4 % 4 + 1 = 1.
        const int b = a % n + 1;
        cad::Arc bordo = ms.AddArc(anello.CentroRotatoria, anello.RaggioEsterno,
                                   e.AngoloIngressoAnello[a], e.AngoloUscitaAnello[b]);
        Marca(bordo, layer::Disegno);
        // Arcs run counter-clockwise, so a start at 100 degrees and an end at 90 sweep 350: the
        // arc goes, and no shoulder follows.
        if (bordo.TotalAngle() > Gtr(315)) {
            bordo.Delete();
            continue;
        }
        cad::Arc banchina = ms.AddArc(bordo.Center(), bordo.Radius() + anello.LargBanchina,
                                      bordo.StartAngle(), bordo.EndAngle());
        Marca(banchina, layer::Banchina);
    }
}

} // namespace anulo
