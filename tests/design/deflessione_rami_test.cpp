// The deflection check run from the real page 3 of the design wizard: a
// three-arm design drawn through pages 1 to 3, the page's buttons and combo,
// the result window over the page, and the paths where the check stops.
#include "data/numeri.h"
#include "data/stato.h"
#include "design/anulocad_verifica_beta.h"
#include "design/finestre_dm.h"
#include "design/pagina_rami.h"
#include "design/prova_deflessione.h"
#include "design/prova_procedura.h"
#include "design/testi_verifica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>

using namespace anulo;

namespace {

using prova::figlio;

class DeflessioneDallaPagina : public prova::ProvaProcedura {
protected:
    void TearDown() override {
        AnuloCADVerificaBETA::scarica();
        prova::ProvaProcedura::TearDown();
    }

    // Three arms with their axes, entry A paired with exit C, B with none, C
    // with A (chosen in the combo, stored by the navigation), arm 3 on show on
    // the deflection tab with the check box ticked.
    UfAnuRami& treRamiAccoppiati() {
        UfAnuRami& p3 = finoAiRami("3");
        auto& combo = figlio<QComboBox>(p3, "cBoxBeta");
        const int uscita[] = {3, 0, 1};
        for (int k = 1; k <= 3; ++k) {
            scegliAsse(p3, 90 + 120 * (k - 1));
            combo.setCurrentIndex(uscita[k - 1]);
            p3.cbSucc_Click();
        }
        figlio<QTabWidget>(p3, "MultiPage1").setCurrentIndex(2);
        figlio<QCheckBox>(p3, "CheckBoxDM").click();
        finestre.messaggi->clear();
        AzzeraRichiesteFinestraHost();
        return p3;
    }

    std::vector<cad::DimAngular> quoteBeta() const {
        std::vector<cad::DimAngular> v;
        for (const cad::Entity& e : doc.ModelSpace().entities())
            if (e.is<cad::DimAngular>() && e.Layer() == layer::AngoloBeta)
                v.push_back(e.as<cad::DimAngular>());
        return v;
    }

    // The wizard is still there: page 3 on screen over the disabled host.
    void paginaDiNuovoSulDisegno(UfAnuRami& p3) {
        EXPECT_TRUE(ProceduraProgetto().pagina1Caricata());
        EXPECT_TRUE(ProceduraProgetto().pagina3Caricata());
        EXPECT_TRUE(p3.isVisible());
        ASSERT_FALSE(RichiesteFinestraHost().empty());
        EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    }
};

std::array<std::string, 4> riga(char entrata, const std::string& uscita, double beta) {
    const bool ok = beta >= 45; // the single check judges the measured value
    return {std::string("RAMO ") + entrata, uscita, TestoBeta(beta),
            ok ? "VERIFICATA" : "NON VERIFICATA"};
}

} // namespace

TEST_F(DeflessioneDallaPagina, SingolaDalPulsanteMostraLeRigheESalvaConLaPagina) {
    UfAnuRami& p3 = treRamiAccoppiati();
    ASSERT_EQ(p3.lbRamoNum(), 3);
    const auto cartella = std::filesystem::temp_directory_path() / "deflessione_rami";
    std::filesystem::create_directories(cartella);
    const std::string progetto = (cartella / "Tre rami.anu").string();
    std::filesystem::remove(progetto);

    std::vector<prova::RigaGriglia> righe;
    std::string legenda;
    bool vista = false;
    prova::quandoModale<AnuloCADVerificaBETA>([&](AnuloCADVerificaBETA& w) {
        vista = true;
        righe = prova::righeGriglia(w.griglia());
        legenda = figlio<QLabel>(w, "Label1_2").text().toStdString();
        // Over the page that asked, which is hidden meanwhile.
        EXPECT_FALSE(p3.isVisible());
        prova::salvaFinestra(w, "AnuloCADVerificaBETA_pagina3");
        // "Salva valori" writes the design project from the real pages.
        finestre.dialoghi->choose(progetto);
        figlio<QPushButton>(w, "cmdSALVA").click();
        w.close();
    });
    figlio<QPushButton>(p3, "tbControlloDMBETA").click();
    ASSERT_TRUE(vista) << "nessuna finestra dei risultati";

    auto& d = stato().DatiRamo;
    EXPECT_EQ(d.RamoBeta[1], 3);
    EXPECT_EQ(d.RamoBeta[2], 0);
    EXPECT_EQ(d.RamoBeta[3], 1);
    const auto& e = stato().EntitaRamo;
    const double beta13 = prova::betaDalleDirezioni(e.LineaBetaIngresso[1], e.LineaBetaUscita[3]);
    const double beta31 = prova::betaDalleDirezioni(e.LineaBetaIngresso[3], e.LineaBetaUscita[1]);
    EXPECT_NEAR(d.AngoloBeta[1], beta13, 0.01);
    EXPECT_NEAR(d.AngoloBeta[3], beta31, 0.01);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].celle, riga('A', "RAMO C", d.AngoloBeta[1]));
    EXPECT_EQ(righe[1].celle, (std::array<std::string, 4>{"RAMO B", "Non selezionata", "-", ""}));
    EXPECT_EQ(righe[2].celle, riga('C', "RAMO A", d.AngoloBeta[3]));
    EXPECT_EQ(legenda, "RAMO " + d.NomeRamo[3]);
    EXPECT_EQ(quoteBeta().size(), 2u);
    EXPECT_TRUE(e.LineaBetaIngresso[2].isErased());
    EXPECT_TRUE(e.LineaBetaUscita[2].isErased());
    EXPECT_TRUE(std::filesystem::exists(progetto));
    // Back where the user was: arm C on its pairing, the page over the disabled host.
    paginaDiNuovoSulDisegno(p3);
    EXPECT_EQ(p3.lbRamoNum(), 3);
    EXPECT_EQ(p3.cBoxBetaIndice(), 1);
    std::filesystem::remove_all(cartella);
}

TEST_F(DeflessioneDallaPagina, TotaleFermatoDaUnCampoErratoRimostraQuelRamo) {
    UfAnuRami& p3 = treRamiAccoppiati();
    // Arm B stored with an exit radius below its limit (it still draws).
    stato().DatiRamo.RaggioUscita[2] = 3.9;
    figlio<QPushButton>(p3, "tbControlloDMBETATot").click();
    EXPECT_EQ(testiMostrati(),
              std::vector<std::string>{CampoRamoDi(CampoRami::tbRaggioUscita).limite.messaggio});
    // The page shows arm B again, on its first data tab; no result at all.
    paginaDiNuovoSulDisegno(p3);
    EXPECT_EQ(p3.lbRamoNum(), 2);
    EXPECT_EQ(p3.testo(CampoRami::tbRaggioUscita), TestoNumero(3.9));
    EXPECT_EQ(figlio<QTabWidget>(p3, "MultiPage1").currentIndex(), 0);
    EXPECT_TRUE(quoteBeta().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AnuloCADVerificaBETA::caricata(), nullptr);

    // Mended, the total check from arm B runs through and comes back to it.
    p3.setTesto(CampoRami::tbRaggioUscita, "12");
    bool vista = false;
    int righe = 0;
    prova::quandoModale<AnuloCADVerificaBETA>([&](AnuloCADVerificaBETA& w) {
        vista = true;
        righe = w.griglia().rowCount() - 1;
        w.close();
    });
    figlio<QPushButton>(p3, "tbControlloDMBETATot").click();
    EXPECT_TRUE(vista);
    EXPECT_EQ(righe, 6);
    EXPECT_EQ(quoteBeta().size(), 6u);
    EXPECT_EQ(p3.lbRamoNum(), 2);
    EXPECT_EQ(stato().DatiRamo.RaggioUscita[2], 12);
    paginaDiNuovoSulDisegno(p3);
}

TEST_F(DeflessioneDallaPagina, UnaCasellaSenzaNumeroNonAvviaLaVerifica) {
    UfAnuRami& p3 = treRamiAccoppiati();
    p3.setTesto(CampoRami::tbLargIsola, "abc");
    figlio<QPushButton>(p3, "tbControlloDMBETA").click();
    // The box's own message only: nothing redrawn, no check with the old values.
    EXPECT_EQ(testiMostrati().size(), 1u);
    EXPECT_TRUE(RichiesteFinestraHost().empty());
    EXPECT_TRUE(quoteBeta().empty());
    EXPECT_EQ(AnuloCADVerificaBETA::caricata(), nullptr);
    EXPECT_TRUE(p3.isVisible());
}

TEST_F(DeflessioneDallaPagina, IndicazioniProgettualiSullaPagina) {
    UfAnuRami& p3 = treRamiAccoppiati();
    bool vista = false;
    prova::quandoModale<AnuloCADindicazioniProg>([&](AnuloCADindicazioniProg& w) {
        vista = true;
        w.close();
    });
    figlio<QPushButton>(p3, "cbSuggerimento").click();
    EXPECT_TRUE(vista);
    EXPECT_TRUE(p3.isVisible());
}
