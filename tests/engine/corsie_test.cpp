// Lane divider lines of an entry and an exit: one divider arc about the kerb
// centre per lane beyond the first, from the outer circle to its flare arc,
// which reaches the approach (exit-road) line at the matching share of its width.
#include "data/cancella_rotatoria.h"
#include "prova_motore.h"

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
