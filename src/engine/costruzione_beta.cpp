// Step 13 of the arm builder: the beta construction that the deflection check
// measures later. For the entry and for the exit, an arc 3.5 m outside the kerb
// (or the last lane divider) and a line leaving it tangentially that touches an
// inner circle of the ring and runs on across it, on "ANULO_CAD_ANGOLOBETA".
#include "data/geometria.h"
#include "data/layer_sistema.h"
#include "data/stato.h"
#include "engine/costruzione_ramo.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

namespace anulo::motore {

namespace {

constexpr double kScostamentoBeta = 3.5; // metres outside the kerb radius

} // namespace

void CostruzioneRamo::CostruzioneAngoloBeta() {
    MetaBeta(true);
    MetaBeta(false);
}

void CostruzioneRamo::MetaBeta(bool ingresso) {
    auto& s = stato();
    const auto& d = s.DatiRamo;
    const auto& anello = s.DatiAnello;
    auto& e = s.EntitaRamo;
    cad::Block ms = spazioModello();
    const cad::Arc& slot = ingresso ? arcoCordoloIngresso : arcoCordoloUscita;
    const double raggio = (ingresso ? d.RaggioIngresso[N] : d.RaggioUscita[N]) + kScostamentoBeta;

    cad::Arc arco = Nuova(ms.AddArc(slot.Center(), raggio, slot.StartAngle(), slot.EndAngle()));
    (ingresso ? e.ArcoBetaIngresso[N] : e.ArcoBetaUscita[N]) = arco;
    MarcaInLayer(arco, layer::AngoloBeta);

    // The apron counts as ring only when the page says so; empty is not ticked.
    const double fascia = pagina.checkBoxFVAL().value_or(false) ? 0.0 : anello.LargFasciaVal;
    const double interno = anello.RaggioEsterno - anello.LargCorsiaAnello - fascia;
    const cad::Point C = arco.Center(), O = anello.CentroRotatoria;
    cad::Line& linea = ingresso ? e.LineaBetaIngresso[N] : e.LineaBetaUscita[N];
    if (!TangenteComune(C.x, C.y, arco.Radius(), O.x, O.y, interno,
                        ingresso ? "Ingresso" : "Uscita")) {
        os::messageBox().show(testi::PrefissoRamo(N) + (ingresso ? testi::BetaSenzaTangenteEntrata
                                                                 : testi::BetaSenzaTangenteUscita),
                              os::mb::OkOnly | os::mb::Information | os::mb::SystemModal,
                              testi::TitoloInformazione);
        // No line of an earlier run (perhaps erased since) may stand in for it.
        linea = cad::Line{};
        return;
    }
    const cad::Point T1 = s.Geometria.PuntoTangente1, T2 = s.Geometria.PuntoTangente2;
    cad::Line nuova = Nuova(ms.AddLine(T1, T2));
    disegno().Regen(0);
    linea = nuova;
    MarcaInLayer(nuova, layer::AngoloBeta);
    // Carried on across the ring; the apron is always deducted here.
    nuova.EndPoint(utilita().PolarPoint(nuova.EndPoint(), nuova.Angle(),
                                        anello.RaggioEsterno - anello.LargCorsiaAnello -
                                            anello.LargFasciaVal));
}

} // namespace anulo::motore
