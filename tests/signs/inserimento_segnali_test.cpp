// Signs put in the drawing with the confirmation of frmRISPOSTA, picks and
// answers scripted: the complete sign with pole and leader kept, placed again
// and changed; the two poles of the crossing sign; the close box; a cancelled
// prompt; bad scale boxes; the symbol alone; and what an earlier insertion left
// on the temporary layer.
#include "prova_segnali.h"

#include "data/cls_qix_2013.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace anulo;
using prova::Risposte;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr const char* kDivieto = "1DIVIETO DI TRANSITO - Fig.II 46 Art.116";
constexpr const char* kPalina = "9SOSTEGNO PALINA - 003";
constexpr const char* kAttraversamento = "4ATTRAVERSAMENTO PEDONALE - Fig.II 303 Art.135";

class Segnali : public prova::ProvaSegnali {
protected:
    // Pole at (10, 10), viewpoint straight below (angle 270°), leader through
    // (12, 14) to (20, 14): the symbol 6.4 to the right of it.
    void puntiPalina() {
        input->point({10, 10, 0}).number(ClsQix().Gtr(270)).point({12, 14, 0}).point({20, 14, 0});
    }
};

} // namespace

TEST_F(Segnali, PalinaSimboloEDirettriceConfermati) {
    doc.Layers().Add(layer::Segnaletica).color(3); // the user changed it
    struct Caso {
        const char* modello;
        int tipo;
    };
    const Caso casi[] = {{"1", 1}, {"2", 3}, {"3", 0}, {"4", 2}, {"", 0}, {"9", 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.modello);
        for (auto& e : doc.ModelSpace().entities())
            e.Delete();
        archivio.direttrice = c.modello;
        puntiPalina();
        {
            Risposte r({"cmdSI"});
            InserisciSegnalePalina(segnale(kDivieto), archivio);
            EXPECT_EQ(r.mostrate(), 1);
        }
        EXPECT_EQ(Risposta(), kRispostaSi);
        const auto pali = blocchi(kPalina);
        const auto simboli = blocchi(kDivieto);
        ASSERT_EQ(pali.size(), 1u);
        ASSERT_EQ(simboli.size(), 1u);
        EXPECT_EQ(pali[0].Layer(), layer::Segnaletica);
        EXPECT_EQ(simboli[0].Layer(), layer::Segnaletica);
        EXPECT_NEAR(pali[0].XScaleFactor(), 5, 0);
        EXPECT_NEAR(simboli[0].XScaleFactor(), 8, 0);
        EXPECT_NEAR(std::remainder(pali[0].Rotation() - ClsQix().Gtr(270 + 90), 2 * kPi), 0, 1e-9);
        EXPECT_NEAR(simboli[0].InsertionPoint().x, 20 + 6.4, 1e-9);
        EXPECT_NEAR(simboli[0].InsertionPoint().y, 14, 1e-9);
        for (const auto& b : {pali[0], simboli[0]})
            EXPECT_EQ(tag(b),
                      std::make_pair(std::string("AnuloCADsegnaletica"), std::string("QIX")));
        const auto leader = suLayer(layer::Leader);
        ASSERT_EQ(leader.size(), 1u);
        EXPECT_EQ(leader[0].as<cad::Leader>().Type(), c.tipo);
        EXPECT_EQ(leader[0].as<cad::Leader>().Coordinates().front(), (cad::Point{10, 10, 0}));
        EXPECT_TRUE(tag(leader[0]).first.empty()); // leaders carry no tag
        for (const char* l :
             {layer::Segnaletica, layer::Leader, layer::NonUtilizzare, layer::NonUtilizzareLeader})
            EXPECT_EQ(doc.Layers().Item(l).color(), 41) << l;
        // Both temporary layers stay, empty.
        EXPECT_TRUE(suLayer(layer::NonUtilizzare).empty());
        EXPECT_TRUE(suLayer(layer::NonUtilizzareLeader).empty());
    }
    EXPECT_EQ(messaggi->shown().size(), 0u);
}

TEST_F(Segnali, NoRifaCambiaAbbandonaSvuotandoILayerTemporanei) {
    // Lines left on both temporary layers by an earlier insertion that got no
    // answer: "No" and "Cambia segnale" erase them with the pass, "Si" keeps
    // them with it, each on its signage layer.
    struct Caso {
        std::vector<std::string> risposte;
        bool vecchiTenuti;
        std::size_t pali;
    };
    const Caso casi[] = {
        {{"cmdNO", "cmdNO", "cmdNO", "cmdSI"}, false, 1},
        {{"cmdCAMBIA"}, false, 0},
        {{"cmdSI"}, true, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.risposte.size());
        for (auto& e : doc.ModelSpace().entities())
            e.Delete();
        AzzeraRichiesteFinestraHost();
        doc.Layers().Add(layer::NonUtilizzare);
        doc.Layers().Add(layer::NonUtilizzareLeader);
        cad::Entity vecchio = doc.ModelSpace().AddLine({0, 0, 0}, {1, 0, 0});
        vecchio.Layer(layer::NonUtilizzare);
        cad::Entity vecchioLeader = doc.ModelSpace().AddLine({0, 5, 0}, {1, 5, 0});
        vecchioLeader.Layer(layer::NonUtilizzareLeader);
        for (std::size_t i = 0; i < c.risposte.size(); ++i)
            puntiPalina();
        {
            Risposte r(c.risposte);
            InserisciSegnalePalina(segnale(kDivieto), archivio);
            EXPECT_EQ(r.mostrate(), static_cast<int>(c.risposte.size()));
        }
        EXPECT_EQ(input->remaining(), 0u);
        EXPECT_EQ(blocchi(kPalina).size(), c.pali);
        EXPECT_EQ(blocchi(kDivieto).size(), c.pali);
        EXPECT_EQ(suLayer(layer::NonUtilizzare).size(), 0u);
        EXPECT_EQ(suLayer(layer::NonUtilizzareLeader).size(), 0u);
        EXPECT_EQ(vecchio.isErased(), !c.vecchiTenuti);
        EXPECT_EQ(vecchioLeader.isErased(), !c.vecchiTenuti);
        if (c.vecchiTenuti) {
            EXPECT_EQ(vecchio.Layer(), layer::Segnaletica);
            EXPECT_EQ(vecchioLeader.Layer(), layer::Leader);
        }
        // The host window was disabled for each answer and enabled again
        // before each repeated pass.
        const auto& richieste = RichiesteFinestraHost();
        EXPECT_EQ(std::count(richieste.begin(), richieste.end(), "Disabilita"),
                  static_cast<long>(c.risposte.size()));
    }
}

TEST_F(Segnali, AttraversamentoPedonaleConDuePali) {
    puntiPalina();
    {
        Risposte r({"cmdSI"});
        InserisciSegnalePalina(segnale(kAttraversamento), archivio);
    }
    const auto pali = blocchi(kPalina);
    ASSERT_EQ(pali.size(), 2u);
    EXPECT_EQ(pali[0].InsertionPoint(), pali[1].InsertionPoint());
    EXPECT_NEAR(std::abs(std::remainder(pali[1].Rotation() - pali[0].Rotation(), 2 * kPi)), kPi,
                1e-9);
    // The same file named with other letter case is another sign: one pole.
    for (auto& e : doc.ModelSpace().entities())
        e.Delete();
    std::string diverso = segnale(kAttraversamento);
    diverso.replace(diverso.find("PEDONALE"), 8, "Pedonale");
    puntiPalina();
    {
        Risposte r({"cmdSI"});
        InserisciSegnalePalina(diverso, archivio);
    }
    EXPECT_EQ(blocchi(kPalina).size(), 1u);
}

TEST_F(Segnali, LaCroceDellaFinestraValeNoSenzaRiprendereRisposteVecchie) {
    Risposta() = kRispostaSi; // an earlier insertion was kept
    puntiPalina();
    puntiPalina();
    {
        Risposte r({"", "cmdCAMBIA"});
        InserisciSegnalePalina(segnale(kDivieto), archivio);
        EXPECT_EQ(r.mostrate(), 2); // closed: asked again, not kept as the old "Si" would
    }
    EXPECT_TRUE(blocchi().empty());
    EXPECT_TRUE(suLayer(layer::Segnaletica).empty());
}

TEST_F(Segnali, UnaRichiestaAnnullataTerminaECancellaLaPassata) {
    // Cancelled at the pole point, the viewpoint, the intermediate point and the
    // symbol point: the insertion ends at once and takes back the poles it drew.
    for (int annullata = 0; annullata < 4; ++annullata) {
        SCOPED_TRACE(annullata);
        input = std::make_shared<cad::ScriptedInput>();
        app.setInputProvider(input);
        if (annullata > 0) input->point({10, 10, 0});
        if (annullata > 1) input->number(0);
        if (annullata > 2) input->point({12, 14, 0});
        input->cancel();
        Risposte r({});
        InserisciSegnalePalina(segnale(kDivieto), archivio);
        EXPECT_EQ(r.mostrate(), 0);
        EXPECT_TRUE(blocchi().empty());
        EXPECT_EQ(input->remaining(), 0u);
    }
    // The symbol alone: cancelled at its only point.
    input->cancel();
    Risposte r({});
    InserisciSimboloSegnale(segnale(kDivieto), archivio);
    EXPECT_TRUE(blocchi().empty());
}

TEST_F(Segnali, ScalaVuotaNonNumericaOZeroRifiutata) {
    struct Caso {
        std::string htesto, scala;
    };
    const Caso casi[] = {{"", "5"}, {"otto", "5"}, {"0", "5"}, {"0,0", "5"},
                         {"8", ""}, {"8", "x"},    {"8", "0"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.htesto + "|" + c.scala);
        messaggi->clear();
        archivio.htesto = c.htesto;
        archivio.scala = c.scala;
        Risposte r({});
        InserisciSegnalePalina(segnale(kDivieto), archivio);
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_NE(messaggi->shown()[0].text.find(c.htesto.empty() || c.htesto == "otto" ||
                                                         c.htesto.rfind("0", 0) == 0
                                                     ? "Altezza testo segnale [mm]"
                                                     : "Scala simbolo palina"),
                  std::string::npos);
        EXPECT_TRUE(doc.ModelSpace().entities().empty());
        EXPECT_FALSE(doc.Layers().contains(layer::NonUtilizzare));
        EXPECT_EQ(input->asked().size(), 0u);
    }
    // The symbol alone reads the text height only.
    messaggi->clear();
    archivio.htesto = "";
    archivio.scala = "5";
    InserisciSimboloSegnale(segnale(kDivieto), archivio);
    EXPECT_EQ(messaggi->shown().size(), 1u);
    EXPECT_TRUE(doc.ModelSpace().entities().empty());
}

TEST_F(Segnali, SimboloDaSoloConfermatoRifattoECambiato) {
    input->point({3, 4, 0}).point({5, 6, 0});
    {
        Risposte r({"cmdNO", "cmdSI"});
        InserisciSimboloSegnale(segnale(kDivieto), archivio);
        EXPECT_EQ(r.mostrate(), 2);
    }
    const auto b = blocchi(kDivieto);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].InsertionPoint(), (cad::Point{5, 6, 0}));
    EXPECT_EQ(b[0].Rotation(), 0);
    EXPECT_EQ(b[0].XScaleFactor(), 8);
    EXPECT_EQ(b[0].Layer(), layer::Segnaletica);
    EXPECT_EQ(tag(b[0]).second, "QIX");
    EXPECT_EQ(doc.Layers().Item(layer::Segnaletica).color(), 41);
    // After "Si" the temporary layer is gone until the next insertion makes it.
    EXPECT_FALSE(doc.Layers().contains(layer::NonUtilizzare));
    // The command-line texts are written at every pass.
    int righe = 0;
    for (const auto& t : doc.state()->commandLine)
        if (t.find("*Simbolo segnale ") != std::string::npos) ++righe;
    EXPECT_EQ(righe, 2);

    // "Cambia segnale" empties the temporary layer, an older entity on it too.
    doc.Layers().Add(layer::NonUtilizzare);
    cad::Entity vecchio = doc.ModelSpace().AddLine({0, 0, 0}, {1, 0, 0});
    vecchio.Layer(layer::NonUtilizzare);
    input->point({7, 7, 0});
    {
        Risposte r({"cmdCAMBIA"});
        InserisciSimboloSegnale(segnale(kDivieto), archivio);
    }
    EXPECT_EQ(blocchi(kDivieto).size(), 1u);
    EXPECT_TRUE(vecchio.isErased());
    EXPECT_TRUE(doc.Layers().contains(layer::NonUtilizzare));
}
