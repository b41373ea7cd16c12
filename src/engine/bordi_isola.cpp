// The end of the entry and exit steps: the splitter island's edge along the
// flare, at the approach (exit-road) half-width, and the nose arc that closes it
// at the island corner without a kink, both offset by the island offset for the
// fillets. When the edge circle misses the island base the edge is dropped and
// the nose touches the axis at its end instead.
#include "data/geometria.h"
#include "data/layer_sistema.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "engine/costruzione_ramo.h"
#include "engine/strumenti_disegno.h"

namespace anulo::motore {

void CostruzioneRamo::MarcaSenzaLayer(cad::Entity& entita) {
    AttaccaTag(entita);
}

void CostruzioneRamo::BordoIsola(bool ingresso) {
    auto& s = stato();
    const auto& d = s.DatiRamo;
    const cad::Line& asse = s.EntitaRamo.LineaAsseRamo[N];
    cad::Block ms = spazioModello();
    cad::Utility u = utilita();
    const double mezzo = Gtr(180), quarto = Gtr(90);
    const cad::Arc& svasatura = ingresso ? arcoSvasaturaIngresso : arcoSvasaturaUscita;
    const cad::Point K = ingresso ? angoloIsolaIngresso : angoloIsolaUscita;
    const double offset = d.OffsetIsola[N];
    cad::Arc& offsetNaso = ingresso ? offsetNasoIngresso : offsetNasoUscita;
    cad::Arc& offsetBordo = ingresso ? offsetBordoIngresso : offsetBordoUscita;

    // 1. The edge: the flare moved out by the half-width, so it ends on the axis end.
    const cad::Point F = svasatura.Center();
    cad::Arc bordo = Nuova(
        ms.AddArc(F, svasatura.Radius() + (ingresso ? d.LargAccesso[N] : d.LargStradaUscita[N]),
                  svasatura.StartAngle(), svasatura.EndAngle()));
    MarcaInLayer(bordo, layer::Disegno);
    if (ingresso) bordoIngressoTenuto = bordo;

    cad::Arc naso;
    // 2. Does the edge circle meet the island base as drawn?
    if (arcoBaseIsola.IntersectWith(bordo, 2).size() >= 3) {
        // Case 1: the nose circle passes through the corner and touches the edge
        // circle at its far end S; its centre lies where the edge radius at S
        // meets its mirror image about the bisector of S and the corner.
        const cad::Point S = ingresso ? bordo.StartPoint() : bordo.EndPoint();
        cad::Line c1 = Costruzione(ms.AddLine(S, F));
        cad::Line c2 = Costruzione(ms.AddLine(S, K));
        const double k = c2.Angle() - c1.Angle();
        const cad::Point D = u.PolarPoint(K, c2.Angle() - (mezzo - k), 10.0);
        Elimina(c2);
        c2 = Costruzione(ms.AddLine(K, D));
        const cad::Point X = primoPunto(c2.IntersectWith(c1, 3));
        const double r = Distanza2P(K, X);
        naso = Nuova(ingresso ? ms.AddArc(X, r, c2.Angle() - mezzo, bordo.StartAngle())
                              : ms.AddArc(X, r, bordo.EndAngle(), c2.Angle() - mezzo));
        MarcaInLayer(naso, layer::Disegno);
        Elimina(c1);
        Elimina(c2);
        offsetNaso = Nuova(ms.AddArc(X, r + offset, naso.StartAngle(), naso.EndAngle()));
        MarcaInLayer(offsetNaso, layer::Disegno);
        offsetBordo =
            Nuova(ms.AddArc(F, bordo.Radius() + offset, bordo.StartAngle(), bordo.EndAngle()));
        MarcaInLayer(offsetBordo, layer::Disegno);
    } else {
        // Case 2: the nose runs from the corner to the axis end and touches the axis there.
        Elimina(bordo);
        if (ingresso) bordoIngressoTenuto = {};
        const double theta = asse.Angle();
        const cad::Point T = u.PolarPoint(asse.StartPoint(), theta, d.LungSvasatura[N]);
        cad::Line c1 = Costruzione(ms.AddLine(T, u.PolarPoint(T, theta + quarto, 10.0)));
        const double beta = u.AngleFromXAxis(K, T);
        cad::Line c2 =
            Costruzione(ms.AddLine(K, u.PolarPoint(K, 2 * beta - c1.Angle() + mezzo, 10.0)));
        c1.EndPoint(primoPunto(c1.IntersectWith(c2, 3)));
        const cad::Point X = c1.EndPoint();
        const double r = c1.Length();
        Elimina(c1);
        Elimina(c2);
        naso = Nuova(ingresso ? ms.AddArc(X, r, u.AngleFromXAxis(X, K), u.AngleFromXAxis(X, T))
                              : ms.AddArc(X, r, u.AngleFromXAxis(X, T), u.AngleFromXAxis(X, K)));
        MarcaInLayer(naso, layer::Disegno);
        offsetNaso = Nuova(ms.AddArc(X, r + offset, naso.StartAngle(), naso.EndAngle()));
        MarcaInLayer(offsetNaso, layer::Disegno);
        offsetBordo = {};
    }
    if (ingresso) nasoIngressoTenuto = naso;
}

} // namespace anulo::motore
