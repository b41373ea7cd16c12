// Tilt and turn of a drawn arm: the new axis points, the page afterwards, the
// eraser of the page's own wizard, and a moved arm that cannot be drawn.
#include "engine/varia_asse.h"
#include "prova_motore.h"

#include "data/cancella_rotatoria.h"

using namespace anulo;

namespace {

class VariaAsse : public prova::ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        disegnaAnello();
        asse(1, {60, 0, 0}, {0, 0, 0});
        disegnaRamo(1);
        ASSERT_FALSE(stato().StatoComando.bParametriErrati);
        messaggi->clear();
    }
    // Entities of arm 1 by type name and layer, on layers whose count does not
    // depend on the axis direction: an arm left behind would double them.
    std::map<std::string, int> ramo1() const {
        std::map<std::string, int> m;
        for (auto& e : conTag("Ramo1"))
            if (e.Layer() == layer::AngoloBeta || e.Layer() == layer::AngoloConflitto ||
                e.Layer() == layer::Quote)
                ++m[e.TypeName() + " " + e.Layer()];
        return m;
    }
};

} // namespace

TEST_F(VariaAsse, InclinaERuota) {
    struct Caso {
        const char* nome;
        bool ruota;
        const char* segno;
        cad::Point A, B; // far end, ring point
        const char* gradi;
    };
    const Caso casi[] = {
        {"inclina +5", false, "+", {59.848, 3.486, 0}, {20, 0, 0}, "5"},
        {"inclina -5", false, "-", {59.848, -3.486, 0}, {20, 0, 0}, "355"},
        {"ruota +5", true, "+", {59.772, 5.229, 0}, {19.924, 1.743, 0}, "5"},
        {"ruota con un segno qualsiasi",
         true,
         "x",
         {59.772, -5.229, 0},
         {19.924, -1.743, 0},
         "355"},
    };
    const auto prima = ramo1();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        asse(1, {60, 0, 0}, {0, 0, 0});
        ImpostaTagRamo(1);
        messaggi->clear();
        if (c.ruota)
            RuotaRamo(p3, 1, c.segno, 5);
        else
            VariaAngoloRamo(p3, 1, c.segno, 5);
        EXPECT_FALSE(stato().StatoComando.bParametriErrati);
        const auto& d = stato().DatiRamo;
        EXPECT_NEAR(d.AsseX1[1], c.A.x, 5e-4);
        EXPECT_NEAR(d.AsseY1[1], c.A.y, 5e-4);
        EXPECT_NEAR(d.AsseX2[1], c.B.x, 5e-4);
        EXPECT_NEAR(d.AsseY2[1], c.B.y, 5e-4);
        const cad::Line a = stato().EntitaRamo.LineaAsseRamo[1];
        EXPECT_NEAR(prova::distanza(a.StartPoint(), c.B), 0, 5e-4);
        EXPECT_EQ(p3.testo(CampoRami::tbAsseRamo), c.gradi);
        // The old arm went: the new one has exactly the entities the first had.
        EXPECT_EQ(ramo1(), prima);
        EXPECT_EQ(conTag("Ramo1AsseRamo").size(), 4u);
        EXPECT_TRUE(avvisi().empty());
        EXPECT_EQ(prova::tagDi(a), "Ramo1AsseRamo");
        EXPECT_EQ(stato().XDataEntita.ValoriXData[1].toString(), "Ramo1");
    }
}

TEST_F(VariaAsse, RamoSenzaAsseNienteSuccede) {
    for (bool cancellato : {true, false}) {
        SCOPED_TRACE(cancellato ? "asse cancellato" : "nessun asse");
        cad::Line& asse = stato().EntitaRamo.LineaAsseRamo[1];
        if (cancellato)
            asse.Delete();
        else
            asse = {};
        stato().StatoComando.bParametriErrati = true;
        const auto n = entita().size();
        VariaAngoloRamo(p3, 1, "+", 5);
        RuotaRamo(p3, 1, "+", 5);
        EXPECT_TRUE(stato().StatoComando.bParametriErrati);
        EXPECT_EQ(entita().size(), n);
        EXPECT_TRUE(p3.testo(CampoRami::tbAsseRamo).empty());
        EXPECT_TRUE(messaggi->shown().empty());
    }
}

TEST_F(VariaAsse, RamoCheNonSiDisegnaPerdeLAsse) {
    stato().DatiRamo.LargIngresso[1] = 45; // no kerb can be placed
    VariaAngoloRamo(p3, 1, "+", 5);
    EXPECT_TRUE(stato().StatoComando.bParametriErrati);
    ASSERT_FALSE(messaggi->shown().empty());
    const auto& m = messaggi->shown().back();
    EXPECT_EQ(m.text, "Parametri errati!Riposizionare manualmente l'asse ingresso");
    EXPECT_EQ(m.flags, 4144);
    EXPECT_EQ(m.title, " Informazione");
    EXPECT_TRUE(p3.lbSelRamoVisibile);
    EXPECT_FALSE(p3.cbAntTOTAbilitato);
    EXPECT_FALSE(p3.cbAvantiAbilitato);
    EXPECT_TRUE(stato().EntitaRamo.LineaAsseRamo[1].isNull());
    EXPECT_TRUE(conTag("Ramo1").empty());
    EXPECT_TRUE(conTag("Ramo1AsseRamo").empty());
    EXPECT_FALSE(conTag("R").empty()); // the ring stays
}

TEST_F(VariaAsse, PaginaDiModificaCancellaConIlSuoProgetto) {
    // The design pages name another project: only the modification eraser
    // finds this drawing's arm.
    prova::PaginaGeneraleFinta altro;
    altro.nomeProg = "Altro";
    pagineModifica() = {&p1, &p2, &p3};
    pagineProgetto() = {&altro, &p2, nullptr};
    const auto prima = ramo1();
    VariaAngoloRamo(p3, 1, "+", 5);
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(ramo1(), prima);
    EXPECT_EQ(conTag("Ramo1AsseRamo").size(), 4u);
}
