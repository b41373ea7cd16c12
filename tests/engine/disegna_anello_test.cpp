// The ring: its circles and the references kept, the dimensions, the lane
// dividers, the hatch scales by MEASUREMENT, the tag on everything, and the
// ring refused when its visibility circle would have no radius.
#include "data/cancella_rotatoria.h"
#include "data/cls_qix_2013.h"
#include "prova_motore.h"

using namespace anulo;

namespace {

class Anello : public prova::ProvaMotore {
protected:
    // The radii keep the order in which entita() lists the circles, unsorted, so the comparisons
    // below also pin that order: the carriageway's inner edge before the island edge, and the
    // dividers from the outside in.
    std::vector<double> raggiSu(const std::string& nomeLayer) const {
        std::vector<double> v;
        for (auto& e : su(entita(), cad::EntityType::Circle, nomeLayer))
            v.push_back(e.as<cad::Circle>().Radius());
        return v;
    }
    // The point at `gradi` and distance d from the centre.
    cad::Point polare(double gradi, double d) const {
        // The point is taken from the stored centre, so the expected positions follow a ring moved
        // off the origin. Degrees become radians with kPiProgramma here, not with prova::kPi.
        const cad::Point O = stato().DatiAnello.CentroRotatoria;
        const double a = gradi / 180 * kPiProgramma;
        return {O.x + d * std::cos(a), O.y + d * std::sin(a), 0};
    }
    static const cad::DimensionData& dati(const cad::Entity& quota) {
        return cad::geometryAs<cad::DimensionData>(quota.record().geometry);
    }
    // Only x and y are compared; a difference in z would pass unnoticed.
    static void vicino(const cad::Point& a, const cad::Point& b) {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
    }
};

} // namespace

TEST_F(Anello, EsempioConDueCorsie) {
    // A centre away from the origin makes a point computed without the centre's offset fail the
    // checks below.
    stato().DatiAnello.CentroRotatoria = {100, 50, 0};
    disegnaAnello();
    const auto& ea = stato().EntitaAnello;
    EXPECT_EQ(ea.CerchioEsterno.Radius(), 20);
    EXPECT_EQ(ea.CerchioEsterno.Layer(), "ANULO_CAD_COSTRUZIONI");
    // The centre line halves the 8 m carriageway: 20 - 8 / 2 = 16. The visibility circle lies 2.5
    // m inside the island edge: 20 - 8 - 1.5 - 2.5 = 8.
    EXPECT_EQ(ea.CerchioMezzeriaAnello.Radius(), 16);
    EXPECT_EQ(ea.CerchioMezzeriaAnello.Layer(), "ANULO_CAD_ANGOLOCONFLITTO");
    EXPECT_EQ(ea.CerchioVisibilita.Radius(), 8);
    EXPECT_EQ(ea.CerchioVisibilita.Layer(), "ANULO_CAD_VISIBILITA");
    for (const cad::Circle& c : {ea.CerchioEsterno, ea.CerchioMezzeriaAnello, ea.CerchioVisibilita})
        EXPECT_EQ(c.Center(), (cad::Point{100, 50, 0}));
    // The carriageway's inner edge is 20 - 8 = 12 and the island edge 12 - 1.5 = 10.5. The single
    // divider has the same radius as the centre line, 16, but is a separate circle on its own
    // layer.
    EXPECT_EQ(raggiSu("ANULO_CAD_DISEGNO"), (std::vector<double>{12, 10.5}));
    EXPECT_EQ(raggiSu("ANULO_CAD_CORSIE"), (std::vector<double>{16}));

    const auto quote = su(entita(), cad::EntityType::DimAligned, "ANULO_CAD_QUOTE");
    ASSERT_EQ(quote.size(), 2u);
    const auto corsia = quote[0].as<cad::DimAligned>(), fascia = quote[1].as<cad::DimAligned>();
    EXPECT_NEAR(corsia.Measurement(), 8, 1e-9);
    vicino(corsia.TextPosition(), polare(315, 16));
    EXPECT_NEAR(fascia.Measurement(), 1.5, 1e-9);
    // In the middle of the apron (20 - 8 - 0.75), on the 315-degree radius.
    vicino(fascia.TextPosition(), polare(315, 11.25));
    vicino(dati(fascia).extLine1, polare(315, 10.5));
    vicino(dati(fascia).extLine2, polare(315, 12));

    const auto diametri = su(entita(), cad::EntityType::DimDiametric, "ANULO_CAD_QUOTE");
    ASSERT_EQ(diametri.size(), 1u);
    const auto& dd = dati(diametri[0]);
    // The record's center field holds one end of the measured diameter, not the ring's centre: the
    // points at 45 and 225 degrees face each other on the outer circle.
    vicino(dd.center, polare(45, 20));
    vicino(dd.chordPoint, polare(225, 20));
    EXPECT_EQ(dd.leaderLength, 0);

    // Regenerations: after the visibility circle and after the divider.
    int rigenerazioni = 0;
    for (const auto& r : doc.requests())
        if (r.kind == cad::ViewRequest::Regen && r.regenMode == 1) ++rigenerazioni;
    EXPECT_EQ(rigenerazioni, 2);
}

TEST_F(Anello, DivisoriDiCorsia) {
    struct Caso {
        std::int16_t corsie;
        std::vector<double> raggi;
    };
    // With n lanes there are n - 1 dividers at 20 - 8 / n * i, listed from the outside in: four
    // lanes are 2 m wide and give 18, 16 and 14. One lane, or a count of zero, gives none.
    const Caso casi[] = {
        {1, {}},
        {0, {}},
        {2, {16}},
        {4, {18, 16, 14}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.corsie);
        // Each case draws in a new document, because raggiSu would otherwise count the dividers of
        // the rings before it. The session must point to that document and the layers must be
        // added again before the ring is drawn.
        doc = app.Documents().Add();
        stato().SessioneCAD.AcadDoc = doc;
        for (const char* l : layer::DelFileDiSistema)
            doc.Layers().Add(l);
        stato().DatiAnello.NumeroCorsie = c.corsie;
        disegnaAnello();
        EXPECT_EQ(raggiSu("ANULO_CAD_CORSIE"), c.raggi);
    }
}

TEST_F(Anello, ScalaDeiRetiniSecondoMeasurement) {
    struct Caso {
        std::int16_t measurement;
        double isola, fascia;
    };
    for (const Caso c : {Caso{0, 5.0, 0.5}, Caso{1, 0.2, 0.01}}) {
        SCOPED_TRACE(c.measurement);
        doc = app.Documents().Add();
        stato().SessioneCAD.AcadDoc = doc;
        for (const char* l : layer::DelFileDiSistema)
            doc.Layers().Add(l);
        // The variable belongs to the drawing, 0 for imperial and 1 for metric patterns, and has
        // to be set before the ring is drawn, since the scales are chosen then.
        doc.SetVariable("MEASUREMENT", cad::Value(c.measurement));
        disegnaAnello();
        const auto isola = su(entita(), cad::EntityType::Hatch, "ANULO_CAD_RETINO");
        const auto fascia = su(entita(), cad::EntityType::Hatch, "ANULO_CAD_RETINO_FV");
        ASSERT_EQ(isola.size(), 1u);
        ASSERT_EQ(fascia.size(), 1u);
        const auto hi = isola[0].as<cad::Hatch>(), hf = fascia[0].as<cad::Hatch>();
        EXPECT_EQ(hi.PatternName(), "ANSI31");
        EXPECT_EQ(hi.PatternScale(), c.isola);
        EXPECT_TRUE(hi.AssociativeHatch());
        EXPECT_EQ(hi.NumberOfLoops(), 1);
        EXPECT_EQ(hf.PatternName(), "AR-HBONE");
        EXPECT_EQ(hf.PatternScale(), c.fascia);
        EXPECT_EQ(hf.NumberOfLoops(), 2);
        // The loops are the island edge (10.5) and, outside it, the carriageway's inner edge (12).
        const auto& loops = cad::geometryAs<cad::HatchData>(hf.record().geometry).loops;
        ASSERT_EQ(loops.size(), 2u);
        // The larger boundary comes first and is flagged as outer; the island edge follows as the
        // hole, so the herringbone fills only the ring between 10.5 and 12.
        EXPECT_TRUE(loops[0].outer);
        EXPECT_FALSE(loops[1].outer);
        EXPECT_EQ(std::get<cad::geom::CircularArc>(loops[0].edges.at(0)).radius, 12);
        EXPECT_EQ(std::get<cad::geom::CircularArc>(loops[1].edges.at(0)).radius, 10.5);
    }
}

TEST_F(Anello, TuttoMarcatoEQuindiCancellabile) {
    disegnaAnello();
    const auto tutte = entita();
    EXPECT_EQ(tutte.size(), 11u); // 5 circles, 1 divider, 3 dimensions, 2 hatches
    for (auto& e : tutte) {
        SCOPED_TRACE(e.dxfName());
        // Erasing goes by tag, so an entity drawn without one would outlive the CancellaRotatoria
        // call below.
        EXPECT_EQ(prova::tagDi(e), "R");
        EXPECT_EQ(e.Layer().rfind("ANULO_CAD_", 0), 0u);
    }
    CancellaRotatoria(9, 0);
    EXPECT_TRUE(entita().empty());
}

TEST_F(Anello, VisibilitaSenzaRaggioRifiutaLAnello) {
    // A ring drawn before: its references must not survive the refusal.
    disegnaAnello();
    CancellaRotatoria(9, 0);
    // The boxes are counted after the loop, one for each refusal, so the list must start empty.
    messaggi->clear();
    struct Caso {
        double R, W, F;
    };
    // The visibility radius R - W - F - 2.5 comes to 0, -0.5 and -3.5: a radius of exactly zero is
    // refused like a negative one.
    for (const Caso c : {Caso{10, 6, 1.5}, Caso{10, 6, 2}, Caso{7, 5, 3}}) {
        SCOPED_TRACE(c.R - c.W - c.F);
        auto& a = stato().DatiAnello;
        a.RaggioEsterno = c.R;
        a.LargCorsiaAnello = c.W;
        a.LargFasciaVal = c.F;
        EXPECT_FALSE(DisegnaAnello());
        // The refusal leaves no partial ring, and the three references are null and do not point
        // to the ring erased above.
        EXPECT_TRUE(entita().empty());
        EXPECT_TRUE(stato().EntitaAnello.CerchioEsterno.isNull());
        EXPECT_TRUE(stato().EntitaAnello.CerchioMezzeriaAnello.isNull());
        EXPECT_TRUE(stato().EntitaAnello.CerchioVisibilita.isNull());
    }
    ASSERT_EQ(messaggi->shown().size(), 3u);
    const auto& m = messaggi->shown()[0];
    EXPECT_EQ(m.title, " Attenzione");
    EXPECT_EQ(m.flags, 4144);
    EXPECT_NE(m.text.find("cerchio di visibilità"), std::string::npos);
    EXPECT_NE(m.text.find("2.5 m."), std::string::npos); // the fixture's separator is the point
    // 2.6 m of island keeps 0.1 m for the visibility circle: drawn.
    auto& a = stato().DatiAnello;
    a.RaggioEsterno = 10.1;
    a.LargCorsiaAnello = 6;
    a.LargFasciaVal = 1.5;
    // The same state that was just refused three times draws again once the radii fit, so a
    // refusal leaves nothing behind that blocks the next ring.
    EXPECT_TRUE(DisegnaAnello());
    EXPECT_NEAR(stato().EntitaAnello.CerchioVisibilita.Radius(), 0.1, 1e-12);
}
