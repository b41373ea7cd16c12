// The give-way triangles across an arm's entry: how many and where along the
// row, their turn, layer and colour, the tag of the arm they belong to (so the
// eraser takes exactly that arm's), a missing library drawing, and signs left on
// the temporary insertion layer.
#include "data/cancella_rotatoria.h"
#include "engine/triangoli.h"
#include "prova_motore.h"

#include <filesystem>

using namespace anulo;

namespace {

class Triangoli : public prova::ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        AzzeraAvvisoTriangoli();
        p1m.nomeProg = "Modifica";
        pagineModifica() = {&p1m, nullptr, nullptr};
    }
    void TearDown() override {
        AzzeraAvvisoTriangoli();
        ProvaMotore::TearDown();
    }
    std::vector<cad::BlockReference> triangoli() const {
        std::vector<cad::BlockReference> v;
        for (auto& e : entita())
            if (e.type() == cad::EntityType::BlockReference)
                v.push_back(e.as<cad::BlockReference>());
        return v;
    }
    static std::pair<std::string, std::string> tag(const cad::Entity& e) {
        const cad::XData x = e.GetXData("");
        if (x.values.size() < 2) return {};
        return {x.values[0].toString(), x.values[1].toString()};
    }

    prova::PaginaGeneraleFinta p1m;
};

} // namespace

TEST_F(Triangoli, FilaLungoLaRiga) {
    // Row along +X: the first at 0.4, then every 0.8 while not past the length less 4.
    struct Caso {
        double lunghezza;
        int quanti;
        double ultimo;
    };
    const Caso casi[] = {
        {10.3, 8, 6.0},   {10.0, 8, 6.0}, // 6.0 is the limit itself: still laid
        {9.99, 7, 5.2},   {5.0, 1, 0.4},     {0.0, 1, 0.4},
        {20.0, 20, 15.6}, {90.0, 100, 79.6}, // capped at 100
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.lunghezza);
        InserisciTriangoliRamo({0, 0, 0}, {c.lunghezza, 0, 0}, {0, 0, 0}, {0, 1, 0}, false, 1);
        const auto t = triangoli();
        ASSERT_EQ(static_cast<int>(t.size()), c.quanti);
        for (int i = 0; i < c.quanti; ++i) {
            EXPECT_NEAR(t[i].InsertionPoint().x, 0.4 + 0.8 * i, 1e-9);
            EXPECT_NEAR(t[i].InsertionPoint().y, 0, 1e-12);
        }
        EXPECT_NEAR(t.back().InsertionPoint().x, c.ultimo, 1e-9);
        for (auto& e : entita())
            e.Delete();
    }
}

TEST_F(Triangoli, VersoStratoEColore) {
    doc.Layers().Add("ANULO_CAD_Segnaletica").color(5); // the user changed it
    // A row going up-left, facing the direction from (1,1) towards (1,-2): 270 degrees.
    InserisciTriangoliRamo({10, 10, 0}, {4, 18, 0}, {1, 1, 0}, {1, -2, 0}, false, 2);
    const auto t = triangoli();
    ASSERT_EQ(t.size(), 8u); // a 10 m row
    EXPECT_NEAR(t[1].InsertionPoint().x, 10 - 1.2 * 0.6, 1e-9);
    EXPECT_NEAR(t[1].InsertionPoint().y, 10 + 1.2 * 0.8, 1e-9);
    for (const auto& b : t) {
        EXPECT_NEAR(b.Rotation(), prova::kPi, 1e-12); // 270 - 90 degrees
        EXPECT_EQ(b.Layer(), "ANULO_CAD_Segnaletica");
        EXPECT_EQ(b.XScaleFactor(), 1);
        EXPECT_EQ(b.Name(), "6DARE PRECEDENZA - Fig.II 432C Art.144");
    }
    EXPECT_EQ(doc.Layers().Item("ANULO_CAD_Segnaletica").color(), 41);
    EXPECT_EQ(doc.requests().back().kind, cad::ViewRequest::Regen);
    EXPECT_EQ(RichiesteFinestraHost(), (std::vector<std::string>{"AttivaAutoCAD"}));
}

TEST_F(Triangoli, EtichettaDelRamoDisegnatoEPaginaGiusta) {
    // Drawn while the page shows arm 5: the tag names the arm drawn.
    p3.ramo = 5;
    struct Caso {
        bool modifica;
        const char* applicazione;
    };
    for (const Caso c : {Caso{false, "AnuloCAD - Rotonda"}, Caso{true, "AnuloCAD - Modifica"}}) {
        SCOPED_TRACE(c.modifica);
        InserisciTriangoliRamo({0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {1, 0, 0}, c.modifica, 2);
        const auto t = triangoli();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(tag(t[0]), std::make_pair(std::string(c.applicazione), std::string("Ramo2")));
        cad::BlockReference(t[0]).Delete();
    }
}

TEST_F(Triangoli, CancellareUnRamoTogliesoloISuoi) {
    disegnaAnello();
    // Both arms drawn with the page on arm 1, as a total preview from arm 1 does.
    for (int i : {1, 2}) {
        ImpostaTagRamo(i);
        asseRadiale(i, i == 1 ? 0 : 120);
        ImpostaTagRamo(i);
        anulo::DisegnaRamo(i, p3); // p3 stays on arm 1
    }
    std::map<std::string, int> perTag;
    for (const auto& t : triangoli())
        ++perTag[tag(t).second];
    ASSERT_GT(perTag["Ramo1"], 0);
    ASSERT_GT(perTag["Ramo2"], 0);
    const int diDue = perTag["Ramo2"];
    CancellaRotatoriaProgetto("Rotonda", 1, 1);
    const auto resto = triangoli();
    EXPECT_EQ(static_cast<int>(resto.size()), diDue);
    for (const auto& t : resto)
        EXPECT_EQ(tag(t).second, "Ramo2");
    // All arms erased: every triangle goes.
    CancellaRotatoriaProgetto("Rotonda", 10, 0);
    EXPECT_TRUE(triangoli().empty());
}

TEST_F(Triangoli, DisegnoMancanteDettoUnaVolta) {
    const std::string installazione = stato().Ambiente.PercorsoApp;
    stato().Ambiente.PercorsoApp = prova::cartellaTemporanea("senza_triangoli").string() + "/";
    for (int i = 0; i < 3; ++i)
        InserisciTriangoliRamo({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, i + 1);
    EXPECT_TRUE(triangoli().empty());
    ASSERT_EQ(messaggi->shown().size(), 1u);
    const std::string testo = messaggi->shown()[0].text;
    EXPECT_EQ(testo.rfind("Il disegno dei triangoli di precedenza non è stato trovato:\r", 0), 0u);
    EXPECT_NE(testo.find("6DARE PRECEDENZA - Fig.II 432C Art.144.dwg"), std::string::npos);
    EXPECT_EQ(messaggi->shown()[0].flags, 4144);
    EXPECT_EQ(messaggi->shown()[0].title, " Informazione");
    // Found again, then lost again: told again.
    stato().Ambiente.PercorsoApp = installazione;
    InserisciTriangoliRamo({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, 1);
    EXPECT_EQ(triangoli().size(), 8u);
    stato().Ambiente.PercorsoApp = prova::cartellaTemporanea("senza_triangoli").string() + "/";
    InserisciTriangoliRamo({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, 1);
    EXPECT_EQ(messaggi->shown().size(), 2u);
}

TEST_F(Triangoli, SegnaliLasciatiSulLayerTemporaneo) {
    doc.Layers().Add("__non_utilizzare__");
    cad::Line lasciata = doc.ModelSpace().AddLine({0, 0, 0}, {1, 1, 0});
    lasciata.Layer("__non_utilizzare__");
    InserisciTriangoliRamo({0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, 1);
    EXPECT_EQ(lasciata.Layer(), "ANULO_CAD_Segnaletica");
}
