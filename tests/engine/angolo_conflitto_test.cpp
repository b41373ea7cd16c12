// The conflict angle and the beta construction at the end of an arm: the
// conflict point found at once, after lengthening the tangent, or not at all;
// the value as the dimension shows it; the beta lines against the apron check
// box; beta tangents that cannot exist.
#include "engine/angolo_conflitto.h"
#include "prova_motore.h"

#include "data/cancella_rotatoria.h"
#include "data/cls_qix_2013.h"
#include "data/numeri.h"

using namespace anulo;

namespace {

constexpr int kAvviso = 4144;       // OK, exclamation, system modal
constexpr int kInformazione = 4160; // OK, information, system modal

class Conflitto : public prova::ProvaMotore {
protected:
    std::vector<cad::Entity> sul(cad::EntityType tipo, const char* nomeLayer) const {
        return su(conTag("Ramo1"), tipo, nomeLayer);
    }
    std::vector<std::string> testiConflitto() const {
        std::vector<std::string> v;
        for (const auto& m : messaggi->shown())
            if (m.text.find("angolo di conflitto") != std::string::npos) v.push_back(m.text);
        return v;
    }
    double rtg(double r) const { return r * 180 / kPiProgramma; }
};

} // namespace

TEST(AngoloConflittoDaTangenti, ValoreEVersoDelSettore) {
    struct Caso {
        double conflitto, anello; // degrees
        double atteso;
        bool antiorario;
    };
    const Caso casi[] = {
        {12.34, 0, 12.3, true},
        {12.25, 0, 12.2, true}, // an exact half goes to the even neighbour
        {100, 10, 90.0, true},
        {10, 350, 20.0, true}, // d = -340: 20 degrees counter-clockwise
        // Clockwise of the ring tangent: the same small angle, not one near 360.
        {0, 30.04, 30.0, false}, // d = -30.04
        {0, 0.02, 0.0, false},   // d = -0.02
        {350, 10, 20.0, false},  // d = +340
        {200, 0, 160.0, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.conflitto << " - " << c.anello);
        const auto m =
            motore::AngoloConflittoDaTangenti(ClsQix().Gtr(c.conflitto), ClsQix().Gtr(c.anello));
        EXPECT_DOUBLE_EQ(m.gradi, c.atteso);
        EXPECT_EQ(m.antiorario, c.antiorario);
        EXPECT_GE(m.gradi, 0.0);
        EXPECT_LE(m.gradi, 180.0);
    }
}

TEST_F(Conflitto, PuntoTrovatoSubito) {
    rotatoriaNormale();
    disegnaAnello();
    asseRadiale(1, 30);
    disegnaRamo(1);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_TRUE(testiConflitto().empty());

    const auto archi = sul(cad::EntityType::Arc, layer::AngoloConflitto);
    const auto linee = sul(cad::EntityType::Line, layer::AngoloConflitto);
    const auto quote = sul(cad::EntityType::DimAngular, layer::AngoloConflitto);
    ASSERT_EQ(archi.size(), 1u);
    ASSERT_EQ(linee.size(), 2u);
    ASSERT_EQ(quote.size(), 1u);
    const auto& d = stato().DatiRamo;
    const cad::Arc percorso = archi[0].as<cad::Arc>();
    EXPECT_DOUBLE_EQ(percorso.Radius(), d.RaggioIngresso[1] + d.LargIngresso[1] / 2);
    // The beta arcs share the path's centre and angles (the kerb's).
    const auto beta = sul(cad::EntityType::Arc, layer::AngoloBeta);
    ASSERT_EQ(beta.size(), 2u);
    const cad::Arc betaIn = stato().EntitaRamo.ArcoBetaIngresso[1];
    EXPECT_NEAR(prova::distanza(betaIn.Center(), percorso.Center()), 0, 1e-9);
    EXPECT_DOUBLE_EQ(betaIn.StartAngle(), percorso.StartAngle());
    EXPECT_DOUBLE_EQ(betaIn.EndAngle(), percorso.EndAngle());

    // Tangent line: length R, crossing point in the middle on the outer circle.
    const cad::Line tangente = linee[0].as<cad::Line>();
    const cad::Line anello = linee[1].as<cad::Line>();
    const double R = stato().DatiAnello.RaggioEsterno;
    EXPECT_NEAR(tangente.Length(), R, 1e-9);
    const cad::Point E{(tangente.StartPoint().x + tangente.EndPoint().x) / 2,
                       (tangente.StartPoint().y + tangente.EndPoint().y) / 2, 0};
    EXPECT_NEAR(prova::distanza(E, {0, 0, 0}), R, 1e-9);
    EXPECT_NEAR(prova::distanza(E, percorso.Center()), percorso.Radius(), 1e-9);
    // The ring tangent is centred on the conflict point, on the centre line.
    const auto& q = cad::geometryAs<cad::DimensionData>(quote[0].record().geometry);
    EXPECT_NEAR(prova::distanza(q.vertex, {0, 0, 0}), R - 3.5, 1e-9);
    EXPECT_NEAR(anello.Length(), R, 1e-9);
    EXPECT_NEAR(prova::distanza(q.vertex, anello.StartPoint()), R / 2, 1e-9);
    // The value stored is the one the dimension shows, and a plausible one.
    const double valore = d.AngoloConflitto[1];
    EXPECT_EQ(valore, ArrotondaPari(rtg(quote[0].as<cad::Dimension>().Measurement()), 1));
    EXPECT_GT(valore, 0.1);
    EXPECT_LT(valore, 77);
    // The record the arm attached carries it, and the settled radii.
    const auto x = stato().EntitaAnello.CerchioEsterno.GetXData("AnuloCAD - Rotonda");
    ASSERT_GT(x.values.size(), 27u);
    EXPECT_EQ(x.codes[22], 1040);
    EXPECT_EQ(x.values[22].toNumber(), valore);
    EXPECT_EQ(x.values[23].toNumber(), d.RaggioIngresso[1]);
    EXPECT_EQ(x.values[27].toNumber(), d.RaggioUscita[1]);
}

TEST_F(Conflitto, PuntoTrovatoAlTerzoAllungamento) {
    // On the small ring the tangent misses the centre line: a circle put on its
    // extension 1.1 R to 1.2 R beyond the crossing point is met on the third
    // pass only, each pass scaling what the previous one left (reach beyond the
    // crossing point: 0.5, 0.6, 0.82, 1.216 R).
    disegnaAnello();
    asseRadiale(1, 0);
    disegnaRamo(1);
    const auto primaLinea = sul(cad::EntityType::Line, layer::AngoloConflitto);
    ASSERT_EQ(primaLinea.size(), 1u);
    const cad::Point P1 = primaLinea[0].as<cad::Line>().StartPoint();
    const cad::Point P2 = primaLinea[0].as<cad::Line>().EndPoint();
    const double R = stato().DatiAnello.RaggioEsterno;
    const cad::Point E{(P1.x + P2.x) / 2, (P1.y + P2.y) / 2, 0};
    const double ux = (P1.x - P2.x) / R, uy = (P1.y - P2.y) / R;
    const cad::Point centro{E.x + ux * (1.1 * R + 1), E.y + uy * (1.1 * R + 1), 0};

    CancellaRotatoria(10, 0);
    messaggi->clear();
    stato().EntitaAnello.CerchioMezzeriaAnello = doc.ModelSpace().AddCircle(centro, 1);
    disegnaRamo(1);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);
    const auto t = testiConflitto();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], "[Ramo 1]: Intersezione non trovata!\nImpossibile calcolare l'angolo di "
                    "conflitto per il Ramo: 1\nPremere OK per riprovare");
    EXPECT_EQ(messaggi->shown().back().flags, kAvviso);
    EXPECT_EQ(messaggi->shown().back().title, " Informazione");

    // The tangent in the drawing is the first one again, P1 to P2.
    const auto linee = sul(cad::EntityType::Line, layer::AngoloConflitto);
    ASSERT_EQ(linee.size(), 2u);
    const cad::Line tangente = linee[0].as<cad::Line>();
    EXPECT_NEAR(prova::distanza(tangente.StartPoint(), P1), 0, 1e-9);
    EXPECT_NEAR(prova::distanza(tangente.EndPoint(), P2), 0, 1e-9);
    const auto quote = sul(cad::EntityType::DimAngular, layer::AngoloConflitto);
    ASSERT_EQ(quote.size(), 1u);
    const auto& q = cad::geometryAs<cad::DimensionData>(quote[0].record().geometry);
    // The vertex lies on that circle, on the extension beyond P1.
    EXPECT_NEAR(prova::distanza(q.vertex, centro), 1, 1e-6);
    EXPECT_NEAR((q.vertex.x - E.x) * uy - (q.vertex.y - E.y) * ux, 0, 1e-6);
    EXPECT_GT(prova::distanza(q.vertex, P2), prova::distanza(P1, P2));
    EXPECT_EQ(stato().DatiRamo.AngoloConflitto[1],
              ArrotondaPari(rtg(quote[0].as<cad::Dimension>().Measurement()), 1));
}

TEST_F(Conflitto, NessunPuntoValore01EBetaComunque) {
    disegnaAnello();
    asseRadiale(1, 0);
    disegnaRamo(1);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);
    const auto t = testiConflitto();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1], "[Ramo 1]: Impossibile calcolare l'angolo di conflitto per il Ramo: 1\n"
                    "Asse accesso troppo tangente o diametro rotatoria insufficiente\n"
                    "Valore angolo di coflitto assegnato = 0,1");
    EXPECT_EQ(stato().DatiRamo.AngoloConflitto[1], 0.1);
    // Path arc and the tangent of length R stay; no ring tangent, no dimension;
    // the lengthened copies are gone.
    EXPECT_EQ(sul(cad::EntityType::Arc, layer::AngoloConflitto).size(), 1u);
    const auto linee = sul(cad::EntityType::Line, layer::AngoloConflitto);
    ASSERT_EQ(linee.size(), 1u);
    EXPECT_NEAR(linee[0].as<cad::Line>().Length(), stato().DatiAnello.RaggioEsterno, 1e-9);
    EXPECT_TRUE(sul(cad::EntityType::DimAngular, layer::AngoloConflitto).empty());
    EXPECT_EQ(sul(cad::EntityType::Arc, layer::AngoloBeta).size(), 2u);
    EXPECT_EQ(sul(cad::EntityType::Line, layer::AngoloBeta).size(), 2u);
    EXPECT_TRUE(conTag("").empty());
}

TEST_F(Conflitto, LineeBetaEFasciaValicabile) {
    struct Caso {
        const char* nome;
        std::optional<bool> fval;
        double fascia; // deducted from the inner beta circle
    };
    const Caso casi[] = {
        {"spuntata", false, 1}, {"spuntata vuota", std::nullopt, 1}, {"spuntata sì", true, 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        rotatoriaNormale();
        CancellaRotatoria(9, 0);
        disegnaAnello();
        asseRadiale(1, 30);
        p3.fval = c.fval;
        disegnaRamo(1);
        ASSERT_FALSE(stato().StatoComando.bParametriErrati);
        const auto& a = stato().DatiAnello;
        const auto& e = stato().EntitaRamo;
        const double interno = a.RaggioEsterno - a.LargCorsiaAnello - c.fascia;
        const double oltre = a.RaggioEsterno - a.LargCorsiaAnello - a.LargFasciaVal;
        for (bool ingresso : {true, false}) {
            SCOPED_TRACE(ingresso ? "ingresso" : "uscita");
            const cad::Line l = ingresso ? e.LineaBetaIngresso[1] : e.LineaBetaUscita[1];
            const cad::Arc arco = ingresso ? e.ArcoBetaIngresso[1] : e.ArcoBetaUscita[1];
            ASSERT_FALSE(l.isErased());
            EXPECT_EQ(l.Layer(), layer::AngoloBeta);
            EXPECT_EQ(prova::tagDi(l), "Ramo1");
            EXPECT_DOUBLE_EQ(arco.Radius(), 12 + 3.5);
            // Starts on the beta circle, leaving it tangentially.
            const cad::Point S = l.StartPoint(), C = arco.Center();
            EXPECT_NEAR(prova::distanza(S, C), arco.Radius(), 1e-9);
            const double dx = std::cos(l.Angle()), dy = std::sin(l.Angle());
            EXPECT_NEAR((S.x - C.x) * dx + (S.y - C.y) * dy, 0, 1e-9);
            // Touches the inner circle at the foot from the centre, then runs on.
            const double piede = -(S.x * dx + S.y * dy);
            EXPECT_NEAR(std::fabs(S.x * dy - S.y * dx), interno, 1e-9);
            EXPECT_NEAR(l.Length(), piede + oltre, 1e-9);
        }
    }
}

TEST_F(Conflitto, TangentiBetaImpossibiliSvuotanoLeLinee) {
    rotatoriaNormale();
    stato().DatiAnello.LargCorsiaAnello = 3; // the beta circles reach the inner circle
    disegnaAnello();
    asseRadiale(1, 30);
    // References of an earlier run, since erased.
    auto vecchia = doc.ModelSpace().AddLine({0, 0, 0}, {1, 1, 0});
    stato().EntitaRamo.LineaBetaIngresso[1] = vecchia;
    stato().EntitaRamo.LineaBetaUscita[1] = vecchia;
    vecchia.Delete();
    p3.fval = true;
    disegnaRamo(1);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);
    std::vector<os::ScriptedMessageBox::Shown> beta;
    for (const auto& m : messaggi->shown())
        if (m.text.find("angolo beta") != std::string::npos) beta.push_back(m);
    ASSERT_EQ(beta.size(), 2u);
    EXPECT_EQ(beta[0].text, "[Ramo 1]: Impossibile disegnare tangente per la costruzione "
                            "dell'angolo beta sulla corsia di ENTRATA.\nRidurre il livello di "
                            "zoom ed eseguire nuovamente il comando 'anteprima'");
    EXPECT_EQ(beta[1].text, "[Ramo 1]:  Impossibile disegnare tangente per la costruzione "
                            "dell'angolo beta sulla corsia di USCITA.\nRidurre il livello di "
                            "zoom ed eseguire nuovamente il comando 'anteprima'");
    for (const auto& m : beta) {
        EXPECT_EQ(m.flags, kInformazione);
        EXPECT_EQ(m.title, " Informazione");
    }
    const auto& e = stato().EntitaRamo;
    EXPECT_TRUE(e.LineaBetaIngresso[1].isNull());
    EXPECT_TRUE(e.LineaBetaUscita[1].isNull());
    EXPECT_FALSE(e.ArcoBetaIngresso[1].isErased());
    EXPECT_FALSE(e.ArcoBetaUscita[1].isErased());
    EXPECT_TRUE(sul(cad::EntityType::Line, layer::AngoloBeta).empty());
    EXPECT_GT(stato().EntitaAnello.CerchioEsterno.GetXData("").values.size(), 2u);
}

TEST_F(Conflitto, TangenteInVersoOrarioStessoAngoloDellaQuota) {
    // An axis skewed 31 degrees clockwise of the radial direction: the entry
    // path's tangent ends up 3 degrees clockwise of the ring tangent. That is
    // a conflict angle of 3, not 357, and the dimension shows 3 as well.
    rotatoriaNormale();
    stato().DatiRamo.RaggioIngresso[1] = 60;
    disegnaAnello();
    const double g = -31 * prova::kPi / 180;
    asse(1, {35 + 60 * std::cos(g), 60 * std::sin(g), 0},
         {35 - 10 * std::cos(g), -10 * std::sin(g), 0});
    disegnaRamo(1);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);
    const auto linee = sul(cad::EntityType::Line, layer::AngoloConflitto);
    const auto quote = sul(cad::EntityType::DimAngular, layer::AngoloConflitto);
    ASSERT_EQ(linee.size(), 2u);
    ASSERT_EQ(quote.size(), 1u);
    const double d = rtg(linee[0].as<cad::Line>().Angle() - linee[1].as<cad::Line>().Angle());
    ASSERT_LT(d, 0);
    EXPECT_EQ(ArrotondaPari(d + 360, 1), 357.0); // what the bare difference would store
    EXPECT_EQ(stato().DatiRamo.AngoloConflitto[1], 3.0);
    EXPECT_EQ(ArrotondaPari(rtg(quote[0].as<cad::Dimension>().Measurement()), 1), 3.0);
}
