// Step 4 of the arm builder: the island corners on the outer circle and the two
// island base arcs between them. Everything later in the arm starts from the corners.
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/stato.h"
#include "engine/costruzione_ramo.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

#include <cmath>

namespace anulo::motore {

void CostruzioneRamo::BaseIsola() {
    auto& s = stato();
    const cad::Point O = s.DatiAnello.CentroRotatoria;
    const double R = s.DatiAnello.RaggioEsterno;
    const double larghezza = s.DatiRamo.LargIsola[N];
    cad::Utility u = utilita();
    cad::Block ms = spazioModello();

    // The chord of the island's width must fit in the outer circle.
    const double quadrato = (R - larghezza / 2) * (R + larghezza / 2);
    if (!(quadrato >= 0)) {
        os::messageBox().show(
            testi::PrefissoRamo(N) +
                testi::IsolaPiuLargaDellaRotatoria(TestoNumero(larghezza), TestoNumero(2 * R)),
            os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal, testi::TitoloAttenzione);
        throw UscitaAnticipata{};
    }
    const double d = std::sqrt(quadrato);
    const double rho = s.EntitaRamo.LineaRadialeRamo[N].Angle();
    const cad::Point M = u.PolarPoint(O, rho, d);
    angoloIsolaIngresso = u.PolarPoint(M, rho + Gtr(90), larghezza / 2);
    angoloIsolaUscita = u.PolarPoint(M, rho - Gtr(90), larghezza / 2);
    const double a1 = u.AngleFromXAxis(O, angoloIsolaUscita);
    const double a2 = u.AngleFromXAxis(O, angoloIsolaIngresso);
    arcoBaseIsola = Nuova(ms.AddArc(O, R, a1, a2));
    MarcaInLayer(arcoBaseIsola, layer::Disegno);
    arcoBaseIsolaEsterno = Nuova(ms.AddArc(O, s.DatiRamo.OffsetIsola[N] * 2 + R, a1, a2));
    MarcaInLayer(arcoBaseIsolaEsterno, layer::Disegno);
}

} // namespace anulo::motore
