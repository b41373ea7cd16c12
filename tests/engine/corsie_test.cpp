// Lane divider lines of an entry and an exit: one divider arc about the kerb
// centre per lane beyond the first, from the outer circle to its flare arc,
// which reaches the approach (exit-road) line at the matching share of its width.
#include "data/cancella_rotatoria.h"
#include "engine/strumenti_disegno.h"
#include "prova_motore.h"

#include <optional>

using namespace anulo;
using prova::distanza;

namespace {

class Corsie : public prova::ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        disegnaAnello();
    }
    // The kerb arc of one side (axis at 0 degrees: the entry is y > 0).
    cad::Arc cordolo(bool ingresso) const {
        for (auto& e : su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_DISEGNO")) {
            const cad::Arc a = e.as<cad::Arc>();
            if (distanza(a.Center(), {0, 0, 0}) > 1 && (a.Center().y > 0) == ingresso &&
                std::fabs(distanza(a.Center(), {0, 0, 0}) - (20 + a.Radius())) < 1e-6)
                return a;
        }
        return {};
    }
};

} // namespace

TEST_F(Corsie, DivisoriESvasature) {
    struct Caso {
        int corsieIngresso, corsieUscita;
    };
    const Caso casi[] = {{1, 1}, {0, -1}, {2, 1}, {1, 2}, {3, 3}};
    auto& d = stato().DatiRamo;
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.corsieIngresso) + " " + std::to_string(c.corsieUscita));
        datiRamo(1);
        d.CorsieIngresso[1] = static_cast<std::int16_t>(c.corsieIngresso);
        d.CorsieUscita[1] = static_cast<std::int16_t>(c.corsieUscita);
        ImpostaTagRamo(1);
        asseRadiale(1, 0);
        disegnaRamo(1);
        ASSERT_FALSE(stato().StatoComando.bParametriErrati);
        std::vector<cad::Arc> archi;
        for (auto& e : su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_CORSIE"))
            archi.push_back(e.as<cad::Arc>());
        const int divIngresso = std::max(0, c.corsieIngresso - 1),
                  divUscita = std::max(0, c.corsieUscita - 1);
        // Divider and flare arc, side by side, entry dividers first.
        ASSERT_EQ(static_cast<int>(archi.size()), 2 * (divIngresso + divUscita));
        for (int lato = 0; lato < 2; ++lato) {
            const bool ingresso = lato == 0;
            SCOPED_TRACE(ingresso ? "ingresso" : "uscita");
            const int n = ingresso ? divIngresso : divUscita;
            const int corsie = ingresso ? c.corsieIngresso : c.corsieUscita;
            const double larghezza = ingresso ? d.LargIngresso[1] : d.LargUscita[1];
            const double raggio = ingresso ? d.RaggioIngresso[1] : d.RaggioUscita[1];
            const double strada = ingresso ? 3.5 : -3.5; // approach and exit-road half-widths
            const cad::Arc k = cordolo(ingresso);
            ASSERT_FALSE(k.isNull());
            for (int i = 0; i < n; ++i) {
                SCOPED_TRACE(i + 1);
                const int base = ingresso ? 0 : 2 * divIngresso;
                const cad::Arc div = archi[base + 2 * i], svas = archi[base + 2 * i + 1];
                EXPECT_NEAR(distanza(div.Center(), k.Center()), 0, 1e-9);
                EXPECT_NEAR(div.Radius(), raggio + larghezza / corsie * (i + 1), 1e-9);
                // From the outer circle to the flare (entry), or the reverse (exit).
                const cad::Point sulCerchio = ingresso ? div.StartPoint() : div.EndPoint();
                const cad::Point giunto = ingresso ? div.EndPoint() : div.StartPoint();
                EXPECT_NEAR(distanza(sulCerchio, {0, 0, 0}), 20, 1e-6);
                EXPECT_NEAR(distanza(giunto, ingresso ? svas.StartPoint() : svas.EndPoint()), 0,
                            1e-6);
                // The flare reaches the road line at the same share of its width.
                const cad::Point Q = ingresso ? svas.EndPoint() : svas.StartPoint();
                EXPECT_NEAR(Q.x, 60, 1e-6);
                EXPECT_NEAR(Q.y, strada * (1 - double(i + 1) / corsie), 1e-6);
                EXPECT_EQ(svas.Layer(), "ANULO_CAD_CORSIE");
            }
        }
        // The fit lines are gone.
        EXPECT_EQ(su(conTag("Ramo1"), cad::EntityType::Line, "ANULO_CAD_COSTRUZIONI").size(), 4u);
        EXPECT_TRUE(conTag("").empty());
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

// After a radius search the kerb may lie within a few centimetres of its road
// line, and a divider then reaches across its own lane line: its flare must
// still touch both the lane line and the divider, on whichever side that circle lies.
TEST_F(Corsie, GiuntiDopoLaRicercaDelRaggio) {
    struct Caso {
        const char* nome;
        double raggio; // typed for both sides
        int corsie;
        double ingresso, uscita; // radii the searches settle on
    };
    const Caso casi[] = {
        {"riduzione, due corsie", 30, 2, 26.5, 30},
        {"riduzione, tre corsie", 30, 3, 26.5, 30},
        {"aumento, due corsie", 6, 2, 6, 7.2},
        {"aumento, tre corsie", 6, 3, 6, 7.2},
    };
    auto& d = stato().DatiRamo;
    int dallaStrada = 0; // flares met from the road side
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        datiRamo(1);
        d.RaggioIngresso[1] = d.RaggioUscita[1] = c.raggio;
        d.CorsieIngresso[1] = d.CorsieUscita[1] = static_cast<std::int16_t>(c.corsie);
        ImpostaTagRamo(1);
        asseRadiale(1, 0);
        disegnaRamo(1);
        ASSERT_FALSE(stato().StatoComando.bParametriErrati);
        EXPECT_DOUBLE_EQ(d.RaggioIngresso[1], c.ingresso);
        EXPECT_DOUBLE_EQ(d.RaggioUscita[1], c.uscita);
        std::vector<cad::Arc> archi;
        for (auto& e : su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_CORSIE"))
            archi.push_back(e.as<cad::Arc>());
        ASSERT_EQ(archi.size(), 4u * (c.corsie - 1));
        for (std::size_t i = 0; i < archi.size(); i += 2) {
            const bool ingresso = i < archi.size() / 2;
            const int k = static_cast<int>(i % (archi.size() / 2)) / 2 + 1;
            SCOPED_TRACE((ingresso ? "ingresso " : "uscita ") + std::to_string(k));
            const cad::Arc div = archi[i], svas = archi[i + 1];
            // The lane line's point Q: the flare's end that lies on it.
            const cad::Point Q{60, (ingresso ? 3.5 : -3.5) * (1 - double(k) / c.corsie), 0};
            const bool finisceInQ = distanza(svas.EndPoint(), Q) < 1e-6;
            ASSERT_TRUE(finisceInQ || distanza(svas.StartPoint(), Q) < 1e-6);
            // Divider and flare share the join point, at the flare's other end,
            // and their tangent there.
            const cad::Point T = prova::verificaGiunto(div, svas, ingresso);
            EXPECT_NEAR(distanza(finisceInQ ? svas.StartPoint() : svas.EndPoint(), T), 0, 1e-6);
            // The flare touches the lane line at Q: its centre straight across from Q.
            EXPECT_NEAR(svas.Center().x, 60, 1e-6);
            dallaStrada += ingresso ? svas.Center().y < Q.y : svas.Center().y > Q.y;
            // The divider starts (ends) on the outer circle; neither arc turns back.
            EXPECT_NEAR(distanza(ingresso ? div.StartPoint() : div.EndPoint(), {0, 0, 0}), 20,
                        1e-6);
            EXPECT_LT(div.TotalAngle(), prova::kPi);
            EXPECT_LT(svas.TotalAngle(), prova::kPi / 2);
        }
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
    // The reduced entry leaves its dividers across their lane lines.
    EXPECT_GE(dallaStrada, 3);
}

TEST(RaggioSvasatura, SegnoECasiSenzaCerchio) {
    struct Caso {
        double a, b, R1;
        std::optional<double> atteso;
    };
    const Caso casi[] = {
        {10, 8, 5, 64.0 / 6},        // the circle off the line: held inside the flare
        {10, 4, 5, -8},              // across the line: met from the road side
        {4, 6, 10, 3.5},             // Q inside the circle: the flare inside it
        {10, 5, 5, std::nullopt},    // the circle touches the line
        {5 + 3, 4, 5, std::nullopt}, // Q on the circle (3-4-5 from its centre)
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.R1));
        const auto r = motore::RaggioSvasatura(c.a, c.b, c.R1);
        ASSERT_EQ(r.has_value(), c.atteso.has_value());
        if (r) {
            EXPECT_NEAR(*r, *c.atteso, 1e-12);
        }
    }
}
