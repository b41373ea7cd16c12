// The entry visibility construction: the tangent from a point to a circle, the
// choice of the point ahead on the 10 m circle, and the construction as an arm
// draws it: two segments back along the middle of the entry, tangents, closing
// line and cross hatch on the visibility layer, helpers gone.
#include "data/cancella_rotatoria.h"
#include "engine/strumenti_disegno.h"
#include "engine/visibilita.h"
#include "prova_motore.h"

using namespace anulo;
using namespace anulo::motore;
using prova::distanza;

namespace {

class Visibilita : public prova::ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        disegnaAnello();
    }
    std::vector<cad::Line> linee() const {
        std::vector<cad::Line> v;
        for (auto& e : su(conTag("Ramo1"), cad::EntityType::Line, "ANULO_CAD_VISIBILITA"))
            v.push_back(e.as<cad::Line>());
        return v;
    }
};

double croce(const cad::Point& o, const cad::Point& a, const cad::Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

TEST_F(Visibilita, TangenteDaUnPunto) {
    struct Caso {
        cad::Point P;
        double r, t, alfa;
    };
    const Caso casi[] = {
        {{25, 0, 0}, 8, 23.685439, 18.662925},
        {{0, -30, 0}, 20, 22.360680, 41.810315},
        {{-17.67767, 17.67767, 0}, 8, 23.685439, 18.662925}, // 25 m out at 135 degrees
    };
    const cad::Point C{0, 0, 0};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.r);
        const Tangente t = TangenteDaPunto(c.P, C, c.r);
        EXPECT_NEAR(t.t, c.t, 5e-6);
        EXPECT_NEAR(t.alfa, c.alfa, 5e-6);
        // On the circle, square to the radius, and to the left seen from P towards C.
        EXPECT_NEAR(distanza(t.punto, C), c.r, 1e-6);
        EXPECT_NEAR((t.punto.x - c.P.x) * (t.punto.x - C.x) +
                        (t.punto.y - c.P.y) * (t.punto.y - C.y),
                    0, 1e-6);
        EXPECT_GT(croce(c.P, C, t.punto), 0);
    }
}

TEST_F(Visibilita, NessunaTangenteDaDentroIlCerchio) {
    // From inside (or on) the circle there is no tangent: the arm must end,
    // not take the square root of the negated value.
    for (const cad::Point P : {cad::Point{5, 0, 0}, cad::Point{0, 0, 0}, cad::Point{8, 0, 0}}) {
        SCOPED_TRACE(P.x);
        EXPECT_THROW(TangenteDaPunto(P, {0, 0, 0}, 8), ErroreCalcolo);
    }
}

TEST_F(Visibilita, PuntoAvantiSulCerchioDeiDieciMetri) {
    // The second segment from V1 = (0,0) towards M10 on +X crosses the 10 m
    // circle at (10,0) ahead and (-10,0) behind. A long chord puts M10 less than
    // 5 m from V1; whichever order the points come in, the one ahead is taken.
    const cad::PointArray avantiPrima{10, 0, 0, -10, 0, 0}, dietroPrima{-10, 0, 0, 10, 0, 0};
    for (double m : {3.0, 7.0, 9.9}) {
        SCOPED_TRACE(m);
        for (const auto* punti : {&avantiPrima, &dietroPrima}) {
            const cad::Point V2 = PuntoPiuVicino(*punti, {m, 0, 0});
            EXPECT_EQ(V2.x, 10);
            EXPECT_EQ(V2.y, 0);
        }
    }
    EXPECT_THROW(PuntoPiuVicino({}, {0, 0, 0}), ErroreCalcolo);
}

TEST_F(Visibilita, CostruzioneDelRamo) {
    ImpostaTagRamo(1);
    asseRadiale(1, 0);
    auto cerchi = [&] {
        int n = 0;
        for (auto& e : entita())
            n += e.type() == cad::EntityType::Circle;
        return n;
    };
    const int cerchiPrima = cerchi();
    disegnaRamo(1);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);
    const auto l = linee();
    ASSERT_EQ(l.size(), 5u);
    const cad::Line seg1 = l[0], seg2 = l[1], tan1 = l[2], tan2 = l[3], chiusura = l[4];
    const cad::Point O{0, 0, 0};
    // V0 on the outer circle, in the middle of the entry: half the entry width
    // out from the kerb about the kerb centre.
    const cad::Point V0 = seg1.StartPoint(), V1 = seg1.EndPoint(), V2 = seg2.EndPoint();
    EXPECT_NEAR(distanza(V0, O), 20, 1e-6);
    EXPECT_NEAR(seg1.Length(), 5, 1e-9);
    EXPECT_NEAR(distanza(seg2.StartPoint(), V1), 0, 1e-12);
    EXPECT_NEAR(seg2.Length(), 10, 1e-9);
    EXPECT_GT(distanza(V1, O), distanza(V0, O)); // both ahead, out along the entry
    EXPECT_GT(distanza(V2, O), distanza(V1, O));
    // The tangents leave V1 and V2, touch the visibility circle (r 8) and the
    // outer circle (r 20), and meet the closing line on the -90 degree side of O.
    EXPECT_NEAR(distanza(tan1.StartPoint(), V1), 0, 1e-9);
    EXPECT_NEAR(distanza(tan2.StartPoint(), V2), 0, 1e-9);
    auto distanzaRetta = [&](const cad::Line& r) {
        return std::fabs(croce(r.StartPoint(), r.EndPoint(), O)) / r.Length();
    };
    EXPECT_NEAR(distanzaRetta(tan1), 8, 1e-6);
    EXPECT_NEAR(distanzaRetta(tan2), 20, 1e-6);
    EXPECT_NEAR(chiusura.StartPoint().x, 0, 1e-9);
    EXPECT_NEAR(chiusura.EndPoint().x, 0, 1e-9);
    EXPECT_NEAR(distanza(chiusura.EndPoint(), tan1.EndPoint()), 0, 1e-9);
    EXPECT_NEAR(distanza(chiusura.StartPoint(), tan2.EndPoint()), 0, 1e-9);
    EXPECT_LT(chiusura.StartPoint().y, chiusura.EndPoint().y);
    EXPECT_LT(chiusura.EndPoint().y, 0);
    // Dimensions of the two segments and the hatch of the closed area.
    const auto quote = su(conTag("Ramo1"), cad::EntityType::DimAligned, "ANULO_CAD_VISIBILITA");
    ASSERT_EQ(quote.size(), 2u);
    EXPECT_NEAR(quote[0].as<cad::Dimension>().Measurement(), 5, 1e-9);
    EXPECT_NEAR(quote[1].as<cad::Dimension>().Measurement(), 10, 1e-9);
    const auto retini = su(conTag("Ramo1"), cad::EntityType::Hatch, "ANULO_CAD_VISIBILITA");
    ASSERT_EQ(retini.size(), 1u);
    const cad::Hatch h = retini[0].as<cad::Hatch>();
    EXPECT_EQ(h.PatternName(), "CROSS");
    EXPECT_EQ(h.PatternScale(), 0.2);
    EXPECT_EQ(h.NumberOfLoops(), 1);
    // No helper left: circles, chords, aiming line, path arc.
    EXPECT_EQ(cerchi(), cerchiPrima);
    EXPECT_TRUE(su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_VISIBILITA").empty());
    EXPECT_TRUE(conTag("").empty());
    EXPECT_EQ(doc.ActiveLayer().Name(), "ANULO_CAD_COSTRUZIONI");
}

TEST_F(Visibilita, PercorsoPiuCortoDiCinqueMetri) {
    // A small entry radius leaves a path arc shorter than 5 m: V1 is found on
    // the 5 m circle towards the middle of the road's chord, still ahead of V0.
    auto& d = stato().DatiRamo;
    d.LargAccesso[1] = 7.2;
    d.LargIngresso[1] = 3.5;
    d.RaggioIngresso[1] = 6;
    ImpostaTagRamo(1);
    asseRadiale(1, 0);
    disegnaRamo(1);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);
    const auto l = linee();
    ASSERT_EQ(l.size(), 5u);
    const cad::Point V0 = l[0].StartPoint(), V1 = l[0].EndPoint();
    EXPECT_NEAR(l[0].Length(), 5, 1e-9);
    EXPECT_GT(distanza(V1, {0, 0, 0}), distanza(V0, {0, 0, 0}));
    // Not on the path arc: V1 is off the circle of the middle of the entry.
    cad::Arc cordolo;
    for (auto& e : su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_DISEGNO")) {
        const cad::Arc a = e.as<cad::Arc>();
        if (a.Radius() == d.RaggioIngresso[1] && a.Center().y > 0) cordolo = a;
    }
    ASSERT_FALSE(cordolo.isNull());
    EXPECT_GT(std::fabs(distanza(V1, cordolo.Center()) - (d.RaggioIngresso[1] + 1.75)), 1e-3);
    EXPECT_TRUE(conTag("").empty());
}

TEST_F(Visibilita, PuntoDentroIlCerchioFermaIlRamo) {
    // A visibility circle that holds V1: no tangent, the arm ends early like a
    // failing host call, and the construction helpers do not stay behind.
    cad::Circle(stato().EntitaAnello.CerchioVisibilita).Radius(30);
    ImpostaTagRamo(1);
    asseRadiale(1, 0);
    p3.frmOpzioniVisibile = true;
    disegnaRamo(1);
    EXPECT_TRUE(stato().StatoComando.bParametriErrati);
    EXPECT_FALSE(p3.frmOpzioniVisibile);
    EXPECT_TRUE(conTag("").empty());
    EXPECT_TRUE(su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_VISIBILITA").empty());
    EXPECT_LE(stato().EntitaAnello.CerchioEsterno.GetXData("").values.size(), 2u);
}

TEST_F(Visibilita, PrimoPuntoAvantiLungoLIngresso) {
    // About the centre (0,0) with the entry running counter-clockwise from
    // (10,0): the point behind comes first along a sweep and is passed over.
    const cad::Point centro{0, 0, 0}, da{10, 0, 0};
    EXPECT_EQ(PrimoAvanti({8, -6, 0, 8, 6, 0}, centro, da), (cad::Point{8, 6, 0}));
    EXPECT_EQ(PrimoAvanti({0, 10, 0, 8, 6, 0}, centro, da), (cad::Point{0, 10, 0}));
    EXPECT_FALSE(PrimoAvanti({8, -6, 0}, centro, da));
    EXPECT_FALSE(PrimoAvanti({}, centro, da));
}

// On a skewed axis the 5 m circle about V0 may miss the flare and cross the
// kerb twice, once behind towards the ring; on a wide entry the 10 m circle
// about V1 may do the same. V1 must still lie on the entry, on the road side of
// the kerb and of its flare; V2 off the kerb, before the approach line's end.
TEST_F(Visibilita, PuntiSullIngressoConAsseObliquo) {
    struct Caso {
        double gradi; // skew of the axis from the radial direction
        double larghezza, raggio;
    };
    const Caso casi[] = {{8, 5.5, 20}, {0, 5.5, 20}, {-8, 4.5, 12}, {10, 4.5, 12}};
    auto& d = stato().DatiRamo;
    rotatoriaNormale();
    disegnaAnello();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.gradi);
        // An arm of the default projects with this entry.
        datiRamo(1);
        d.LungSvasatura[1] = 25;
        d.OffsetIsola[1] = 0.8;
        d.LargIsola[1] = 5;
        d.LargIngresso[1] = c.larghezza;
        d.RaggioIngresso[1] = c.raggio;
        ImpostaTagRamo(1);
        asse(1, {60, 0, 0}, {0, 60 * std::tan(c.gradi * prova::kPi / 180), 0});
        disegnaRamo(1);
        ASSERT_FALSE(stato().StatoComando.bParametriErrati);
        const auto l = linee();
        ASSERT_EQ(l.size(), 5u);
        const cad::Point V0 = l[0].StartPoint(), V1 = l[0].EndPoint(), V2 = l[1].EndPoint();
        // The entry kerb and its flare: the flare ends on the approach line's end P.
        const cad::Line asse = stato().EntitaRamo.LineaAsseRamo[1];
        const double theta = asse.Angle();
        const cad::Point P{asse.EndPoint().x - 3.5 * std::sin(theta),
                           asse.EndPoint().y + 3.5 * std::cos(theta), 0};
        cad::Arc cordolo, svasatura;
        for (auto& e : su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_DISEGNO")) {
            const cad::Arc a = e.as<cad::Arc>();
            if (distanza(a.EndPoint(), P) < 1e-6) svasatura = a;
            if (a.Radius() == d.RaggioIngresso[1] &&
                std::fabs(distanza(a.Center(), {0, 0, 0}) - 35 - a.Radius()) < 1e-6)
                cordolo = a;
        }
        ASSERT_FALSE(cordolo.isNull());
        ASSERT_FALSE(svasatura.isNull());
        EXPECT_NEAR(distanza(V1, V0), 5, 1e-9);
        prova::verificaV1SullIngresso(V1, cordolo, svasatura, c.larghezza, {0, 0, 0}, 35);
        const cad::Point Ci = cordolo.Center();
        for (const cad::Point& V : {V1, V2}) {
            SCOPED_TRACE(&V == &V1 ? "V1" : "V2");
            // Off the kerb, between the ring and the approach line's end, on
            // the entry side of the axis.
            EXPECT_GT(distanza(V, Ci), cordolo.Radius());
            EXPECT_GT(distanza(V, {0, 0, 0}), 35);
            EXPECT_LT((V.x - P.x) * std::cos(theta) + (V.y - P.y) * std::sin(theta), 0);
            EXPECT_GT(croce(asse.StartPoint(), asse.EndPoint(), V), 0);
        }
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}
