// Step 12 of the arm builder: the conflict angle between the entry path (the
// middle of the entry, about the entry kerb centre) where it crosses the outer
// circle and the ring centre line where that path's tangent meets it. The
// construction stays in the drawing on "ANULO_CAD_ANGOLOCONFLITTO"; a tangent
// that misses the centre line is lengthened a few times before the angle falls
// back to 0.1 degrees.
#include "engine/angolo_conflitto.h"

#include "data/cls_qix_2013.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/stato.h"
#include "engine/costruzione_ramo.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace anulo::motore {

namespace {

constexpr double kAngoloRipiego = 0.1; // degrees, when no conflict point is found
constexpr int kAllungamenti = 5;

std::optional<cad::Point> primoSeEsiste(const cad::PointArray& punti) {
    if (punti.size() < 3) return std::nullopt;
    return cad::Point{punti[0], punti[1], punti[2]};
}

void Avvisa(const std::string& testo) {
    os::messageBox().show(testo, os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                          testi::TitoloInformazione);
}

} // namespace

MisuraConflitto AngoloConflittoDaTangenti(double conflitto, double anello) {
    const double d = ClsQix().Rtg(conflitto - anello);
    MisuraConflitto m;
    double gradi = d < 0 ? d + 360 : d;
    if (gradi > 180) {
        // The conflict tangent lies clockwise of the ring tangent.
        gradi = d < 0 ? -d : 360 - d;
        m.antiorario = false;
    }
    m.radianti = Gtr(gradi);
    m.gradi = ArrotondaPari(gradi, 1);
    return m;
}

void CostruzioneRamo::CalcoloAngoloConflitto() {
    auto& s = stato();
    auto& d = s.DatiRamo;
    const cad::Point O = s.DatiAnello.CentroRotatoria;
    const double R = s.DatiAnello.RaggioEsterno;
    cad::Block ms = spazioModello();
    cad::Utility u = utilita();

    // 1. The path along the middle of the entry; it takes the kerb arc's slot.
    const cad::Point Ci = arcoCordoloIngresso.Center();
    cad::Arc percorso =
        Nuova(ms.AddArc(Ci, d.RaggioIngresso[N] + d.LargIngresso[N] / 2,
                        arcoCordoloIngresso.StartAngle(), arcoCordoloIngresso.EndAngle()));
    arcoCordoloIngresso = percorso;
    MarcaInLayer(percorso, layer::AngoloConflitto);
    disegno().Regen(0);

    // 2. Where the path crosses the outer circle. A path that does not cross it
    // has no conflict angle to measure: the fallback value, and the beta
    // construction still follows.
    std::optional<cad::Point> E =
        primoSeEsiste(percorso.IntersectWith(s.EntitaAnello.CerchioEsterno, 0));
    if (!E) {
        Avvisa(testi::PrefissoRamo(N) + testi::ConflittoRipiego(N));
        d.AngoloConflitto[N] = kAngoloRipiego;
        return;
    }

    // 3. The path's tangent there, from P1 to P2.
    const double b = u.AngleFromXAxis(Ci, *E);
    const cad::Point P1 = u.PolarPoint(*E, b - Gtr(90), R / 2);
    const cad::Point P2 = u.PolarPoint(*E, b + Gtr(90), R / 2);
    cad::Line tangente = Nuova(ms.AddLine(P1, P2));
    MarcaInLayer(tangente, layer::AngoloConflitto);
    disegno().Regen(0);
    auto ridisegnaTangente = [&] {
        Elimina(tangente);
        tangente = Nuova(ms.AddLine(P1, P2));
        MarcaInLayer(tangente, layer::AngoloConflitto);
    };

    // 4 to 6. The conflict point on the centre line, lengthening the tangent
    // beyond P1 when it falls short.
    const cad::Circle mezzeria = s.EntitaAnello.CerchioMezzeriaAnello;
    std::optional<cad::Point> X = primoSeEsiste(mezzeria.IntersectWith(tangente, 0));
    if (!X) {
        Avvisa(testi::PrefissoRamo(N) + testi::ConflittoRiprova(N));
        for (int k = 1; k <= kAllungamenti && !X; ++k) {
            tangente.ScaleEntity(P2, 1 + 0.1 * k);
            X = primoSeEsiste(mezzeria.IntersectWith(tangente, 0));
            disegno().Regen(0);
        }
        ridisegnaTangente();
        if (!X) {
            Avvisa(testi::PrefissoRamo(N) + testi::ConflittoRipiego(N));
            d.AngoloConflitto[N] = kAngoloRipiego;
            return;
        }
    }

    // 7. The ring tangent at the conflict point, from Q2 to Q1.
    const double a = u.AngleFromXAxis(O, *X);
    const cad::Point Q1 = u.PolarPoint(*X, a - Gtr(90), R / 2);
    const cad::Point Q2 = u.PolarPoint(*X, a + Gtr(90), R / 2);
    cad::Line anello = Nuova(ms.AddLine(Q2, Q1));
    MarcaInLayer(anello, layer::AngoloConflitto);

    // 8 and 9. The dimension's text lies 2 degrees into the measured sector (on
    // its bisector when the sector is narrower than 4 degrees), so the
    // dimension shows the value that is stored.
    const MisuraConflitto m = AngoloConflittoDaTangenti(tangente.Angle(), anello.Angle());
    const double scarto = std::min(Gtr(2), m.radianti / 2);
    const cad::Point T = u.PolarPoint(*X, anello.Angle() + (m.antiorario ? scarto : -scarto), 6.0);
    cad::DimAngular quota = Nuova(ms.AddDimAngular(*X, anello.EndPoint(), tangente.EndPoint(), T));
    MarcaInLayer(quota, layer::AngoloConflitto);
    d.AngoloConflitto[N] = m.gradi;
}

} // namespace anulo::motore
