// The ring-edge and shoulder arcs between consecutive arms, from the kerb
// angles the arms left: counter-clockwise numbering, clockwise numbering, and
// the 315-degree limit.
#include "engine/archi_anello.h"
#include "prova_motore.h"

#include "data/cls_qix_2013.h"

using namespace anulo;

namespace {

class ArchiAnello : public prova::ProvaMotore {};

struct Arco {
    double inizio, fine; // degrees
};

} // namespace

TEST_F(ArchiAnello, UnArcoEUnaBanchinaPerVarco) {
    struct Caso {
        const char* nome;
        std::vector<double> assi; // axis direction of arms 1..n, degrees
        std::vector<Arco> attesi; // ring-edge arcs kept, in drawing order
    };
    // Each arm's entry kerb starts 10 degrees past its axis, its exit kerb ends
    // 10 degrees short of it.
    const Caso casi[] = {
        {"tre rami antiorari", {0, 120, 240}, {{10, 110}, {130, 230}, {250, 350}}},
        // Clockwise: each arc runs the long way round, across the other arms.
        {"tre rami orari", {0, 240, 120}, {{10, 230}, {250, 110}, {130, 350}}},
        // Arm 2 only 15 degrees clockwise of arm 1: its gap would sweep 325.
        {"varco oltre 315", {0, 345, 180}, {{355, 170}, {190, 350}}},
    };
    const double g = kPiProgramma / 180;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (auto& e : entita())
            e.Delete();
        auto& s = stato();
        s.DatiGenerali.NumRami = static_cast<std::int16_t>(c.assi.size());
        for (std::size_t i = 0; i < c.assi.size(); ++i) {
            s.EntitaRamo.AngoloIngressoAnello[i + 1] = std::fmod(c.assi[i] + 10, 360) * g;
            s.EntitaRamo.AngoloUscitaAnello[i + 1] = std::fmod(c.assi[i] + 350, 360) * g;
        }
        ImpostaTagRamo(3);
        DisegnaArchiAnello();

        const auto bordi = su(conTag("Ramo3"), cad::EntityType::Arc, layer::Disegno);
        const auto banchine = su(conTag("Ramo3"), cad::EntityType::Arc, layer::Banchina);
        EXPECT_EQ(entita().size(), 2 * c.attesi.size()); // nothing else, nothing untagged
        ASSERT_EQ(bordi.size(), c.attesi.size());
        ASSERT_EQ(banchine.size(), c.attesi.size());
        for (std::size_t k = 0; k < c.attesi.size(); ++k) {
            const cad::Arc b = bordi[k].as<cad::Arc>(), sp = banchine[k].as<cad::Arc>();
            EXPECT_NEAR(b.StartAngle(), c.attesi[k].inizio * g, 1e-9) << k;
            EXPECT_NEAR(b.EndAngle(), c.attesi[k].fine * g, 1e-9) << k;
            EXPECT_DOUBLE_EQ(b.Radius(), 20);
            EXPECT_DOUBLE_EQ(sp.Radius(), 20.5);
            EXPECT_DOUBLE_EQ(sp.StartAngle(), b.StartAngle());
            EXPECT_DOUBLE_EQ(sp.EndAngle(), b.EndAngle());
            EXPECT_NEAR(prova::distanza(sp.Center(), {0, 0, 0}), 0, 1e-12);
        }
    }
}

TEST_F(ArchiAnello, TrecentoquindiciGradiRestano) {
    auto& s = stato();
    s.DatiGenerali.NumRami = 3;
    const double gtr = ClsQix().Gtr(1);
    // Gap 1-2 sweeps exactly 315, gap 2-3 a hair more, gap 3-1 a little.
    s.EntitaRamo.AngoloIngressoAnello[1] = 0;
    s.EntitaRamo.AngoloUscitaAnello[2] = ClsQix().Gtr(315);
    s.EntitaRamo.AngoloIngressoAnello[2] = ClsQix().Gtr(10);
    s.EntitaRamo.AngoloUscitaAnello[3] = ClsQix().Gtr(325.001);
    s.EntitaRamo.AngoloIngressoAnello[3] = ClsQix().Gtr(100);
    s.EntitaRamo.AngoloUscitaAnello[1] = ClsQix().Gtr(120);
    ImpostaTagRamo(3);
    DisegnaArchiAnello();
    const auto bordi = su(entita(), cad::EntityType::Arc, layer::Disegno);
    ASSERT_EQ(bordi.size(), 2u);
    EXPECT_NEAR(bordi[0].as<cad::Arc>().TotalAngle(), 315 * gtr, 1e-12);
    EXPECT_NEAR(bordi[1].as<cad::Arc>().TotalAngle(), 20 * gtr, 1e-12);
    EXPECT_EQ(su(entita(), cad::EntityType::Arc, layer::Banchina).size(), 2u);
}
