// Steps 10 and 11 of the arm builder: the lane divider lines of an entry or exit
// with more than one lane. Each divider is an arc about the kerb centre, from
// the outer circle to its own flare arc, which carries it out to the approach
// (exit-road) line as the kerb's flare does. Each divider takes the kerb arc's
// place in the slot, so the next one and the later steps start from it.
#include "data/layer_sistema.h"
#include "data/stato.h"
#include "engine/costruzione_ramo.h"
#include "engine/strumenti_disegno.h"

#include <cmath>

namespace anulo::motore {

void CostruzioneRamo::LineeCorsie(bool ingresso) {
    auto& s = stato();
    const auto& d = s.DatiRamo;
    const cad::Line& asse = s.EntitaRamo.LineaAsseRamo[N];
    const cad::Circle esterno = s.EntitaAnello.CerchioEsterno;
    cad::Block ms = spazioModello();
    cad::Utility u = utilita();
    const double mezzo = Gtr(180), quarto = Gtr(90);
    cad::Arc& slot = ingresso ? arcoCordoloIngresso : arcoCordoloUscita;
    const cad::Line& strada = ingresso ? approccio : stradaUscita;

    for (std::int32_t k = 1; k < (ingresso ? d.CorsieIngresso[N] : d.CorsieUscita[N]); ++k) {
        const double corsie = ingresso ? d.CorsieIngresso[N] : d.CorsieUscita[N];
        const double larghezza = ingresso ? d.LargIngresso[N] : d.LargUscita[N];
        const double raggio = ingresso ? d.RaggioIngresso[N] : d.RaggioUscita[N];
        const double A = asse.Angle();

        // 1. The divider, k lane widths out from the kerb.
        cad::Arc divisore = Nuova(ms.AddArc(slot.Center(), larghezza / corsie * k + raggio,
                                            slot.StartAngle(), slot.EndAngle()));
        slot = divisore;
        MarcaInLayer(divisore, layer::Corsie);
        // 2. Where it meets the road line, as far in from its outer end.
        const double L = strada.Length();
        const cad::Point Q =
            u.PolarPoint(strada.StartPoint(), strada.Angle(), L - (L / corsie) * k);
        // 3 to 5. Fit lines, as for the kerb's flare.
        cad::Line adatta1 = Costruzione(ms.AddLine(Q, u.PolarPoint(Q, A + mezzo, 10.0)));
        const cad::Point E = u.PolarPoint(divisore.Center(), A + mezzo, divisore.Radius());
        cad::Line adatta2 = Costruzione(ms.AddLine(E, u.PolarPoint(E, A - quarto, 10.0)));
        cad::Point X = primoPunto(adatta1.IntersectWith(adatta2, 3));
        X.z = 0.0;
        adatta1.EndPoint(X);
        adatta2.EndPoint(X);
        // 6. The flare radius, signed as the geometry gives it; no flare at all
        // (a divider that only touches its lane line) ends the arm.
        const double a = adatta1.Length(), b = adatta2.Length(), R1 = divisore.Radius();
        const auto r2s = RaggioSvasatura(a, b, R1);
        if (!r2s) throw ErroreCalcolo("nessuna svasatura tangente al divisore e alla corsia");
        const double r2 = std::fabs(*r2s);
        // 7. The flare arc, touching the lane line at Q. Its centre lies beyond the
        // line as the kerb's does, or on the road side when the divider reaches
        // across its lane line: then it meets the divider from outside and runs
        // the other way round.
        const bool dallaStrada = *r2s < 0;
        const double oltre = ingresso ? A + quarto : A - quarto;
        const cad::Point C =
            u.PolarPoint(adatta1.StartPoint(), dallaStrada ? oltre + mezzo : oltre, r2);
        const bool finisceInQ = ingresso != dallaStrada;
        cad::Arc svasatura = Nuova(finisceInQ ? ms.AddArc(C, r2, A + mezzo, A - quarto)
                                              : ms.AddArc(C, r2, A + quarto, A + mezzo));
        MarcaInLayer(svasatura, layer::Corsie);
        // 8. Divider and flare joined where their circles touch, on the line of
        // their centres: seen from each centre, towards the other or away from it.
        const double versoDivisore = u.AngleFromXAxis(C, divisore.Center());
        const double versoSvasatura = u.AngleFromXAxis(divisore.Center(), C);
        const bool svasaturaDentro = !dallaStrada && r2 < R1;
        const bool divisoreDentro = !dallaStrada && r2 > R1;
        const double jSvasatura = svasaturaDentro ? versoSvasatura : versoDivisore;
        const double jDivisore = divisoreDentro ? versoDivisore : versoSvasatura;
        if (ingresso)
            divisore.EndAngle(jDivisore);
        else
            divisore.StartAngle(jDivisore);
        if (finisceInQ)
            svasatura.StartAngle(jSvasatura);
        else
            svasatura.EndAngle(jSvasatura);
        // 9. The divider begins (ends) on the outer circle.
        cad::Point U = primoPunto(divisore.IntersectWith(esterno, 0));
        U.z = 0.0;
        if (ingresso)
            divisore.StartAngle(u.AngleFromXAxis(divisore.Center(), U));
        else
            divisore.EndAngle(u.AngleFromXAxis(divisore.Center(), U));
        // 10.
        Elimina(adatta1);
        Elimina(adatta2);
    }
}

} // namespace anulo::motore
