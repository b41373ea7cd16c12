// Step 9 of the arm builder: the entry visibility construction. From where the
// middle of the entry crosses the outer circle, two segments of 5 and 10 m go
// back along the middle of the entry; from their far ends tangents touch the
// visibility circle and the outer circle; a line through the ring centre square
// to the radial line closes the area, which is cross-hatched. All on the
// visibility layer; the helpers are deleted.
#include "engine/visibilita.h"

#include "data/cls_qix_2013.h"
#include "data/geometria.h"
#include "data/layer_sistema.h"
#include "data/stato.h"
#include "engine/costruzione_ramo.h"
#include "engine/strumenti_disegno.h"

#include <cmath>
#include <vector>

namespace anulo::motore {

Tangente TangenteDaPunto(const cad::Point& P, const cad::Point& C, double r) {
    const double d = DistanzaXY(P.x, P.y, C.x, C.y);
    // From inside, or on, the circle there is no tangent to draw.
    if (!(d > r) || !(r > 0)) throw ErroreCalcolo("punto non esterno al cerchio");
    Tangente out;
    out.t = std::sqrt(d * d - r * r);
    if (!(out.t > 0)) throw ErroreCalcolo("punto sul cerchio");
    out.alfa = std::atan(r / out.t) * (180 / kPiProgramma);
    PuntoPolare(P.x, P.y, out.t, AngoloDirezione(P.x, P.y, C.x, C.y) + out.alfa);
    out.punto = {stato().Geometria.XPolare, stato().Geometria.YPolare, 0.0};
    return out;
}

cad::Point PuntoPiuVicino(const cad::PointArray& punti, const cad::Point& verso) {
    cad::Point migliore = primoPunto(punti);
    for (std::size_t i = 3; i + 2 < punti.size(); i += 3) {
        const cad::Point p{punti[i], punti[i + 1], punti[i + 2]};
        if (Distanza2P(verso, p) < Distanza2P(verso, migliore)) migliore = p;
    }
    migliore.z = 0.0;
    return migliore;
}

std::optional<cad::Point> PrimoAvanti(const cad::PointArray& punti, const cad::Point& centro,
                                      const cad::Point& da) {
    for (std::size_t i = 0; i + 2 < punti.size(); i += 3) {
        const cad::Point p{punti[i], punti[i + 1], 0.0};
        if ((da.x - centro.x) * (p.y - centro.y) - (da.y - centro.y) * (p.x - centro.x) > 0)
            return p;
    }
    return std::nullopt;
}

namespace {

// The first point ahead of `da` where `a` meets `b`; failing that, where `a2`
// meets `b2` (an empty `a2`: none). The arm cannot go on without one.
cad::Point primoAvantiTra(const cad::Point& centro, const cad::Point& da, const cad::Entity& a,
                          const cad::Entity& b, const cad::Entity& a2, const cad::Entity& b2) {
    if (auto p = PrimoAvanti(a.IntersectWith(b, 0), centro, da)) return *p;
    if (!a2.isNull() && !b2.isNull())
        if (auto p = PrimoAvanti(a2.IntersectWith(b2, 0), centro, da)) return *p;
    throw ErroreCalcolo("nessuna intersezione davanti lungo l'ingresso");
}

} // namespace

void CostruzioneRamo::Visibilita() {
    auto& s = stato();
    const auto& d = s.DatiRamo;
    const cad::Circle esterno = s.EntitaAnello.CerchioEsterno;
    const cad::Circle visibilita = s.EntitaAnello.CerchioVisibilita;
    const cad::Line radiale = s.EntitaRamo.LineaRadialeRamo[N];
    cad::Document doc = disegno();
    cad::Block ms = doc.ModelSpace();
    cad::Utility u = doc.Utility();

    // 1, 2. The middle of the entry, from the outer circle on.
    cad::Arc percorso = Costruzione(
        ms.AddArc(arcoCordoloIngresso.Center(), d.RaggioIngresso[N] + d.LargIngresso[N] / 2,
                  arcoCordoloIngresso.StartAngle(), arcoCordoloIngresso.EndAngle()));
    percorso.Layer(layer::Visibilita);
    cad::Point V0 = primoPunto(percorso.IntersectWith(esterno, 0));
    V0.z = 0.0;
    const cad::Point centro = percorso.Center(); // the kerb centre: "ahead" is measured about it
    percorso.StartAngle(u.AngleFromXAxis(centro, V0));

    // 3, 4. V1, 5 m from V0 on the middle of the entry.
    cad::Circle cerchio5 = Nuova(ms.AddCircle(V0, 5.0));
    cad::Line mira;
    cad::Point V1;
    if (const cad::PointArray p = percorso.IntersectWith(cerchio5, 0); p.size() >= 3) {
        V1 = primoPunto(p);
        V1.z = 0.0;
    } else {
        // The path arc is shorter than 5 m: aim at the middle of the road's
        // chord across the 5 m circle ahead of V0 instead. The kerb side: the
        // flare, or the kerb arc when the flare lies outside the circle.
        const cad::Point Q1 = primoAvantiTra(centro, V0, arcoSvasaturaIngresso, cerchio5,
                                             arcoCordoloIngresso, cerchio5);
        // The island side: its edge, or its nose when there is no edge or the
        // edge does not cross the circle ahead.
        const cad::Point Q2 = bordoIngressoTenuto.isNull()
                                  ? primoAvantiTra(centro, V0, nasoIngressoTenuto, cerchio5, {}, {})
                                  : primoAvantiTra(centro, V0, bordoIngressoTenuto, cerchio5,
                                                   nasoIngressoTenuto, cerchio5);
        cad::Line corda = Nuova(ms.AddLine(Q1, Q2));
        const cad::Point M5 = u.PolarPoint(corda.StartPoint(), corda.Angle(), corda.Length() / 2);
        Elimina(corda);
        mira = Nuova(ms.AddLine(M5, cerchio5.Center()));
        V1 = PuntoPiuVicino(mira.IntersectWith(cerchio5, 1), M5);
    }

    // 5. First segment and its dimension.
    cad::Line segmento1 = Nuova(ms.AddLine(percorso.StartPoint(), V1));
    MarcaInLayer(segmento1, layer::Visibilita);
    cad::DimAligned quota1 =
        Nuova(ms.AddDimAligned(segmento1.StartPoint(), segmento1.EndPoint(), segmento1.EndPoint()));
    MarcaInLayer(quota1, layer::Visibilita);

    // 6 to 10. V2, 10 m further on, towards the middle of the road's chord
    // across the 10 m circle ahead of V1 (the island side tried nose first).
    cad::Circle cerchio10 = Nuova(ms.AddCircle(segmento1.EndPoint(), 10.0));
    const cad::Point R1 = primoAvantiTra(centro, V1, arcoSvasaturaIngresso, cerchio10,
                                         arcoCordoloIngresso, cerchio10);
    const cad::Point R2 =
        primoAvantiTra(centro, V1, cerchio10, nasoIngressoTenuto, bordoIngressoTenuto, cerchio10);
    cad::Line corda10 = Nuova(ms.AddLine(R1, R2));
    const cad::Point M10 =
        u.PolarPoint(corda10.StartPoint(), corda10.Angle(), corda10.Length() / 2);
    cad::Line segmento2 = Nuova(ms.AddLine(segmento1.EndPoint(), M10));
    MarcaInLayer(segmento2, layer::Visibilita);
    // The point of the 10 m circle on M10's side, never the one behind V1,
    // whichever order the two come in.
    const cad::Point V2 =
        PuntoPiuVicino(segmento2.IntersectWith(cerchio10, 3), segmento2.EndPoint());
    segmento2.EndPoint(V2);
    cad::DimAligned quota2 =
        Nuova(ms.AddDimAligned(segmento2.StartPoint(), segmento2.EndPoint(), segmento2.EndPoint()));
    MarcaInLayer(quota2, layer::Visibilita);

    // 12. The two tangents, from V1 to the visibility circle and from V2 to the
    // outer circle, carried on beyond their tangent points.
    std::vector<cad::Line> tangenti;
    for (int k = 1; k <= 2; ++k) {
        const cad::Point P = k == 1 ? segmento2.StartPoint() : segmento2.EndPoint();
        const double r = k == 1 ? visibilita.Radius() : esterno.Radius();
        const Tangente t = TangenteDaPunto(P, visibilita.Center(), r);
        cad::Line linea = Nuova(ms.AddLine(t.punto, P));
        MarcaInLayer(linea, layer::Visibilita);
        linea.StartPoint(P);
        linea.EndPoint(t.punto);
        linea.EndPoint(u.PolarPoint(t.punto, linea.Angle(), esterno.Radius()));
        tangenti.push_back(linea);
    }

    // 13. The closing line through the ring centre.
    const cad::Point O = radiale.StartPoint();
    cad::Line chiusura = Nuova(ms.AddLine(O, u.PolarPoint(O, radiale.Angle() - Gtr(90), 100.0)));
    MarcaInLayer(chiusura, layer::Visibilita);

    // 14.
    Elimina(cerchio5);
    Elimina(cerchio10);
    Elimina(corda10);
    if (!mira.isNull()) Elimina(mira);
    Elimina(percorso);

    // 15. Closing line and tangents trimmed to each other.
    cad::Point Y1 = primoPunto(chiusura.IntersectWith(tangenti[0], 3));
    Y1.z = 0.0;
    chiusura.EndPoint(Y1);
    tangenti[0].EndPoint(Y1);
    cad::Point Y2 = primoPunto(chiusura.IntersectWith(tangenti[1], 3));
    Y2.z = 0.0;
    chiusura.StartPoint(Y2);
    tangenti[1].EndPoint(Y2);

    // 16 to 20. The hatch, made on the temporary layer.
    const std::vector<cad::Entity> contorno{segmento2, tangenti[0], chiusura, tangenti[1]};
    RitornoACostruzioni ritorno(doc);
    doc.ActiveLayer(doc.Layers().Item(layer::Temp));
    cad::Hatch retino = Nuova(ms.AddHatch(0, "CROSS", true));
    try {
        retino.AppendOuterLoop(contorno);
        retino.PatternScale(0.2);
        retino.Evaluate();
        MarcaInLayer(retino, "Anulo_cad_visibilita");
    } catch (const cad::ErroreHost&) {
        // A hatch without its boundary would stay, untagged, on the temporary layer.
        try {
            Elimina(retino);
        } catch (const cad::ErroreHost&) {
        }
    }
}

} // namespace anulo::motore
