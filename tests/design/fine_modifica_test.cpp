// The end of a modification, offscreen, on a roundabout drawn by the design
// wizard's pages and the engine: the full redraw from the button and from its
// other callers, "Fine" with the record it leaves and the backup it keeps, the
// paths where "Fine" stops, the checks and the visibility view of the page.
#include "data/numeri.h"
#include "data/progetto_rotonda.h"
#include "design/anulocad_verifica_beta.h"
#include "design/fine_modifica.h"
#include "design/prova_deflessione.h"
#include "design/prova_pagina_rami_modifica.h"

#include <QCheckBox>
#include <QTabWidget>

using namespace anulo;

namespace {

using prova::figlio;
using prova::kCentro;
using prova::kVoceIntegrato;
using prova::kRami;
namespace fs = std::filesystem;

constexpr const char* kClick = "Fare clik sull'area di disegno per uscire";

class FineModifica : public prova::ProvaPaginaRamiModifica {
protected:
    void TearDown() override {
        AnuloCADVerificaBETA::scarica();
        prova::ProvaPaginaRamiModifica::TearDown();
    }
    // " Anteprima Totale" from the page, with its closing click.
    void anteprimaTotale(UfAnuRami& p3) {
        input->point({0, 0, 0});
        figlio<QPushButton>(p3, "cbAntTOT").click();
    }
    // Page 3 after a new inscribed diameter on page 2.
    UfAnuRami& conDiametro(const char* diametro) {
        ScriviImpostazione(imp::AutoCADScelto, "");
        UfAnuGEN1& p2 = finoAPagina2();
        ScriviImpostazione(imp::AutoCADScelto, kVoceIntegrato);
        figlio<QLineEdit>(p2, "tbDi").setText(diametro);
        p2.cbAvanti_Click();
        return ProceduraModifica().pagina3();
    }
    // The direction of arm k's axis line, outwards, in degrees.
    static double direzioneAsse(int k) {
        const cad::Line& l = stato().EntitaRamo.LineaAsseRamo[k];
        return std::atan2(l.EndPoint().y - l.StartPoint().y, l.EndPoint().x - l.StartPoint().x) /
               prova::kPi * 180;
    }
    // The direction from the stored axis points (the ring point towards the outer one).
    static double direzioneSalvata(int k) {
        const auto& d = stato().DatiRamo;
        return std::atan2(d.AsseY1[k] - d.AsseY2[k], d.AsseX1[k] - d.AsseX2[k]) / prova::kPi * 180;
    }
    std::map<std::string, bool> layerAccesi() const {
        std::map<std::string, bool> m;
        for (const char* l : {layer::Visibilita, layer::AngoloConflitto, layer::AngoloBeta})
            m[l] = doc.Layers().Item(l).LayerOn();
        return m;
    }
    // Values 3, 4 and 8 of every arm's block (conflict angle, entry and exit
    // radius: what the arm builder settles on) against the arm arrays.
    void recordComeGliArray(const std::vector<cad::Value>& valori) {
        ASSERT_TRUE(RecordValido(valori));
        const auto& d = stato().DatiRamo;
        for (int i = 1; i <= rami; ++i) {
            SCOPED_TRACE(i);
            const std::size_t b = 19 + 17 * (i - 1);
            EXPECT_EQ(valori[b + 3].toNumber(), d.AngoloConflitto[i]);
            EXPECT_EQ(valori[b + 4].toNumber(), d.RaggioIngresso[i]);
            EXPECT_EQ(valori[b + 8].toNumber(), d.RaggioUscita[i]);
            EXPECT_EQ(valori[b + 13].toNumber(), d.AsseX1[i]);
        }
    }
    // The drawing written for a person to open and checked by ezdxf.
    void salvaEVerifica(const char* nome) {
        const fs::path file = prova::cartellaArtefatti("modifica") / nome;
        cad::dxf::write(doc, file.string());
        int esito = 0;
        const auto righe = prova::verificaEzdxf("verifica_dxf.py", file, esito);
        ASSERT_EQ(esito, 0);
        for (const auto& r : righe)
            if (!r.empty() && r[0] == "AUDIT") {
                EXPECT_EQ(r.at(1), "0") << nome;
                EXPECT_EQ(r.at(2), "0") << nome;
            }
    }
};

TEST_F(FineModifica, LAnteprimaTotaleRidisegnaOgniRamoSulSuoAsseEScopreLeOpzioni) {
    UfAnuRami& p3 = finoAPagina3();
    // Arm 2 on an axis of the user's, with a new flare length on show.
    vaiAlRamo(p3, 2);
    scegliAsse(p3, 175);
    const double svasatura = *LeggiNumero(p3.testo(CampoRami::tbLungSvasatura)) + 0.5;
    p3.setTesto(CampoRami::tbLungSvasatura, TestoNumero(svasatura));
    anteprimaTotale(p3);
    EXPECT_EQ(richieste().back(), kClick);
    EXPECT_EQ(input->remaining(), 0u);
    EXPECT_TRUE(p3.isVisible());
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    EXPECT_TRUE(figlio<QLabel>(p3, "labelMaskOpzRamo").isHidden());
    prova::salvaFinestra(p3, "ufAnuRami_MODIFICA_dopo_anteprima_totale");
    for (const char* b :
         {"cbAvanti", "cbAntTOT", "tbControlloDMBETA", "tbControlloDMBETATot", "cbSuggerimento"})
        EXPECT_TRUE(abilitato(p3, b)) << b;
    EXPECT_TRUE(figlio<QTabWidget>(p3, "MultiPage1").isTabEnabled(3));
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
    EXPECT_TRUE(testiMostrati().empty()) << (testiMostrati().empty() ? "" : testiMostrati()[0]);
    // Every arm drawn; the changed axis as the user left it (the flare change
    // did not take it away), the others on their stored points.
    EXPECT_EQ(stato().DatiRamo.LungSvasatura[2], svasatura);
    for (int k = 1; k <= kRami; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(disegnoDelRamo(k), 0);
        EXPECT_EQ(conTag("Ramo" + std::to_string(k) + "AsseRamo"), 4);
        EXPECT_NEAR(direzioneAsse(k), k == 2 ? 175 : direzioneSalvata(k), 1e-6);
    }
    // After the last arm the record on the circle holds every arm's settled values.
    recordComeGliArray(recordSulCerchio());
    // A second redraw leaves no copies behind.
    const auto dopoLaPrima = perTagELayer();
    anteprimaTotale(p3);
    EXPECT_EQ(perTagELayer(), dopoLaPrima);
}

// The last arm's settled radius reaches the record: the arm builder writes the
// record after settling, not the values the previous arm left.
TEST_F(FineModifica, IlRecordTieneIValoriAssestatiDellUltimoRamo) {
    UfAnuRami& p3 = finoAPagina3();
    // An entry radius the kerb search cannot keep on this ring: it settles elsewhere.
    stato().DatiRamo.RaggioIngresso[kRami] = 25;
    anteprimaTotale(p3);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_NE(stato().DatiRamo.RaggioIngresso[kRami], 25);
    recordComeGliArray(recordSulCerchio());
}

TEST_F(FineModifica, IQuattroChiamantiDifferisconoSoloInCioCheSegue) {
    struct Caso {
        ChiamanteRidisegno chiamante;
        const char* nome;
        bool click, paginaVisibile, pagineCaricate;
    };
    const Caso casi[] = {
        {ChiamanteRidisegno::Pulsante, "pulsante", true, true, true},
        {ChiamanteRidisegno::Visibilita, "visibilità", false, false, true},
        {ChiamanteRidisegno::Recupero, "recupero", false, true, true},
        {ChiamanteRidisegno::Fine, "Fine", false, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        UfAnuRami& p3 = finoAPagina3();
        // A flag left over from elsewhere does not choose the path.
        stato().SelezioneRotatoria.bCerchioBAK = c.chiamante != ChiamanteRidisegno::Recupero;
        const std::size_t chieste = input->asked().size();
        if (c.click) input->point({0, 0, 0});
        const RisultatoRidisegno r = cbAntTOT_Click(p3, c.chiamante);
        EXPECT_EQ(r.esito, EsitoRidisegno::Completato);
        EXPECT_EQ(input->asked().size() - chieste, c.click ? 1u : 0u);
        EXPECT_EQ(input->remaining(), 0u);
        for (int k = 1; k <= kRami; ++k)
            EXPECT_GT(disegnoDelRamo(k), 0) << k;
        EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
        EXPECT_EQ(ProceduraModifica().pagina3Caricata(), c.pagineCaricate);
        if (c.pagineCaricate) {
            EXPECT_EQ(p3.isVisible(), c.paginaVisibile);
            // Hidden, the host is the user's.
            EXPECT_EQ(RichiesteFinestraHost().back(),
                      c.paginaVisibile ? "Disabilita" : "AttivaAutoCAD");
            finestre.messaggi->answer(os::mb::Ok);
            p3.cbAnnulla_Click();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        finestre.messaggi->clear();
    }
    stato().SelezioneRotatoria.bCerchioBAK = false;
}

// Change the diameter on page 2 and one arm's entry radius, then "Fine".
TEST_F(FineModifica, FineDisegnaLaModificaConIlRecordDellePagineEIlVecchioNelBackup) {
    UfAnuRami& p3 = conDiametro("60");
    vaiAlRamo(p3, 2);
    p3.setTesto(CampoRami::tbRaggioIngresso, "14");
    finestre.messaggi->clear();
    AzzeraRichiesteFinestraHost();
    anteprimaTotale(p3);
    ASSERT_TRUE(abilitato(p3, "cbAvanti"));
    // Layers the user had on, and the user's layer to come back to.
    doc.Layers().Item(layer::AngoloBeta).LayerOn(true);
    doc.Layers().Item(layer::AngoloConflitto).LayerOn(true);
    const std::size_t chieste = input->asked().size();
    figlio<QPushButton>(p3, "cbAvanti").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Drawn without a question or a click; the wizard closed, no warning.
    EXPECT_EQ(input->asked().size(), chieste);
    EXPECT_TRUE(testiMostrati().empty()) << (testiMostrati().empty() ? "" : testiMostrati()[0]);
    EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
    EXPECT_FALSE(ProceduraModifica().pagina2Caricata());
    EXPECT_FALSE(ProceduraModifica().pagina3Caricata());
    EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
    EXPECT_EQ(layerAccesi(), (std::map<std::string, bool>{{layer::Visibilita, false},
                                                          {layer::AngoloConflitto, false},
                                                          {layer::AngoloBeta, false}}));
    EXPECT_EQ(RichiesteFinestraHost().back(), "AttivaAutoCAD");
    EXPECT_EQ(app.state()->requests.back().kind, cad::ViewRequest::ZoomExtents);
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
    for (int k = 1; k <= kRami; ++k)
        EXPECT_GT(disegnoDelRamo(k), 0) << k;

    // The record on the new outer circle: the pages' diameter and the arm's radius.
    const cad::Circle nuovo = stato().EntitaAnello.CerchioEsterno;
    EXPECT_NEAR(nuovo.Radius(), 30, 1e-9);
    const auto valori = nuovo.GetXData("").values;
    recordComeGliArray(valori);
    EXPECT_EQ(valori[11].toNumber(), 60);
    EXPECT_EQ(valori[19 + 17 + 5].toNumber(), 60);
    EXPECT_EQ(valori[19 + 17 + 4].toNumber(), 14);
    EXPECT_NE(record[19 + 17 + 4].toNumber(), 14);
    EXPECT_EQ(std::vector<cad::Value>(valori.begin() + 3, valori.begin() + 7),
              std::vector<cad::Value>(record.begin() + 3, record.begin() + 7));
    // The backup keeps the old roundabout's record, on its layer.
    EXPECT_EQ(cerchio.Layer(), layer::Bak);
    EXPECT_EQ(cerchio.GetXData("").values, record);
    EXPECT_EQ(record[11].toNumber(), 70);
    salvaEVerifica("modifica_fine.dxf");
}

class FineModificaCinqueRami : public FineModifica {
protected:
    FineModificaCinqueRami() { rami = 5; }
};

TEST_F(FineModificaCinqueRami, FineConIlTerzoRamoCheNonSiDisegnaRestaSullaPagina) {
    UfAnuRami& p3 = finoAPagina3();
    anteprimaTotale(p3);
    ASSERT_TRUE(abilitato(p3, "cbAvanti"));
    // Arm 3 can no longer be drawn: an island as wide as the limit on a short flare.
    auto& r = stato().DatiRamo;
    r.LargIsola[3] = 30;
    r.LungSvasatura[3] = 1;
    // Layers that "Fine" would switch off, on.
    doc.Layers().Item(layer::AngoloBeta).LayerOn(true);
    doc.Layers().Item(layer::AngoloConflitto).LayerOn(true);
    const auto layerPrima = layerAccesi();
    finestre.messaggi->clear();
    const std::size_t chieste = input->asked().size();
    figlio<QPushButton>(p3, "cbAvanti").click();

    ASSERT_FALSE(testiMostrati().empty());
    EXPECT_EQ(testiMostrati().back(), "[Ramo 3]: Parametri errati!");
    EXPECT_EQ(finestre.messaggi->shown().back().title, " Informazione");
    EXPECT_EQ(finestre.messaggi->shown().back().flags, 4144);
    EXPECT_EQ(input->asked().size(), chieste);
    EXPECT_GT(disegnoDelRamo(1), 0);
    EXPECT_GT(disegnoDelRamo(2), 0);
    EXPECT_EQ(disegnoDelRamo(3) + conTag("Ramo3AsseRamo"), 0);
    EXPECT_EQ(disegnoDelRamo(4), 0);
    EXPECT_EQ(disegnoDelRamo(5), 0);
    // The wizard stays, on arm 3 with its mark; nothing of the finishing happened.
    EXPECT_TRUE(ProceduraModifica().pagina3Caricata());
    EXPECT_TRUE(p3.isVisible());
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    EXPECT_EQ(p3.lbRamoNum(), 3);
    EXPECT_EQ(p3.lbSelRamo(), "[Non modificato]");
    EXPECT_EQ(p3.testo(CampoRami::tbLargIsola), "30");
    EXPECT_FALSE(abilitato(p3, "cbAvanti"));
    EXPECT_FALSE(stato().StatoComando.bFineModifica);
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
    EXPECT_EQ(layerAccesi(), layerPrima);
    EXPECT_NE(doc.ActiveLayer().Name(), "STRADE");
    salvaEVerifica("modifica_ramo3_errato.dxf");

    // Corrected, the next redraw draws every arm and opens "Fine" again.
    p3.setTesto(CampoRami::tbLargIsola, "4");
    p3.setTesto(CampoRami::tbLungSvasatura, "20");
    anteprimaTotale(p3);
    for (int k = 1; k <= rami; ++k)
        EXPECT_GT(disegnoDelRamo(k), 0) << k;
    EXPECT_TRUE(abilitato(p3, "cbAvanti"));
}

TEST_F(FineModifica, FineConUnCampoFuoriLimiteNonSpegneNullaENonLasciaIlFlag) {
    UfAnuRami& p3 = finoAPagina3();
    anteprimaTotale(p3);
    doc.ActiveLayer(doc.Layers().Item("0"));
    doc.Layers().Item(layer::AngoloBeta).LayerOn(true);
    doc.Layers().Item(layer::AngoloConflitto).LayerOn(true);
    const auto layerPrima = layerAccesi();
    const auto disegno = perTagELayer();
    finestre.messaggi->clear();
    const std::size_t chieste = input->asked().size();
    p3.setTesto(CampoRami::tbLargIsola, "31");
    figlio<QPushButton>(p3, "cbAvanti").click();
    EXPECT_EQ(testiMostrati(),
              std::vector<std::string>{
                  "La 'larghezza isola' non può essere inferiore a 1,50 m. o superiore a 30 m."});
    EXPECT_EQ(perTagELayer(), disegno);
    EXPECT_EQ(input->asked().size(), chieste);
    EXPECT_TRUE(p3.isVisible());
    EXPECT_TRUE(ProceduraModifica().pagina3Caricata());
    EXPECT_FALSE(stato().StatoComando.bFineModifica);
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
    EXPECT_EQ(layerAccesi(), layerPrima);
    EXPECT_EQ(doc.ActiveLayer().Name(), "0");
    // Corrected: the total preview is an ordinary one, with its click, and the page stays.
    p3.setTesto(CampoRami::tbLargIsola, "4");
    anteprimaTotale(p3);
    EXPECT_EQ(richieste().back(), kClick);
    EXPECT_TRUE(p3.isVisible());
}

TEST_F(FineModifica, LaVistaDiVisibilitaDopoIlRidisegno) {
    UfAnuRami& p3 = finoAPagina3();
    anteprimaTotale(p3);
    doc.Layers().Item(layer::AngoloConflitto).LayerOn(true);
    doc.Layers().Item(layer::AngoloBeta).LayerOn(false);
    const std::size_t chieste = input->asked().size();
    input->cancel().point({0, 0, 0}); // Escape asks again
    conLayer->statiLayer.clear();
    figlio<QPushButton>(p3, "CommandButton3").click();
    EXPECT_EQ(input->asked().size() - chieste, 2u);
    EXPECT_EQ(richieste().back(), kClick);
    ASSERT_FALSE(conLayer->statiLayer.empty());
    EXPECT_TRUE(conLayer->statiLayer.back().at(layer::Visibilita));
    EXPECT_FALSE(conLayer->statiLayer.back().at(layer::AngoloConflitto));
    EXPECT_FALSE(conLayer->statiLayer.back().at(layer::AngoloBeta));
    EXPECT_EQ(layerAccesi(), (std::map<std::string, bool>{{layer::Visibilita, false},
                                                          {layer::AngoloConflitto, false},
                                                          {layer::AngoloBeta, true}}));
    EXPECT_FALSE(stato().StatoComando.bVerificaVisibilita);
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
    EXPECT_TRUE(p3.isVisible());
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    for (int k = 1; k <= kRami; ++k)
        EXPECT_GT(disegnoDelRamo(k), 0) << k;
}

} // namespace

namespace {

class FineModificaSetteRami : public FineModifica {
protected:
    FineModificaSetteRami() { rami = 7; }
    // The total check run, its result window read and closed.
    template <class Verifica>
    std::vector<prova::RigaGriglia> righeDellaVerifica(Verifica verifica) {
        std::vector<prova::RigaGriglia> righe;
        bool vista = false;
        prova::quandoModale<AnuloCADVerificaBETA>([&](AnuloCADVerificaBETA& w) {
            vista = true;
            righe = prova::righeGriglia(w.griglia());
            w.close();
        });
        verifica();
        EXPECT_TRUE(vista) << "nessuna finestra dei risultati";
        return righe;
    }
};

// The same seven-arm data through the design wizard's total check and through
// the modification page's: the same 42 rows.
TEST_F(FineModificaSetteRami, LaVerificaTotaleDaLeStesseRigheDelProgetto) {
    // The design's check on the roundabout as its pages drew it.
    prova::PaginaGeneraleFinta generale;
    generale.nomeProg = "Rotonda";
    generale.numRami = "7";
    pagineProgetto() = {&generale, nullptr, &p3};
    prova::PaginaDeflessioneFinta progetto{p3};
    progetto.show();
    const auto attese = righeDellaVerifica([&] { VerificaTotaleDeflessione(progetto); });
    progetto.hide();
    pagineProgetto() = {};
    ASSERT_EQ(attese.size(), 42u);

    // The modification of the same roundabout, redrawn, checked from its page.
    UfAnuRami& p3m = finoAPagina3();
    anteprimaTotale(p3m);
    ASSERT_TRUE(abilitato(p3m, "tbControlloDMBETATot"));
    vaiAlRamo(p3m, 2);
    figlio<QTabWidget>(p3m, "MultiPage1").setCurrentIndex(2);
    figlio<QCheckBox>(p3m, "CheckBoxDM").click();
    const int uscita = p3m.cBoxBetaIndice();
    stato().StatoComando.bFineModifica = true;
    finestre.messaggi->clear();
    const auto righe =
        righeDellaVerifica([&] { figlio<QPushButton>(p3m, "tbControlloDMBETATot").click(); });
    ASSERT_EQ(righe.size(), 42u);
    for (std::size_t r = 0; r < righe.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(righe[r].celle, attese[r].celle);
        EXPECT_EQ(righe[r].grigia, attese[r].grigia);
    }
    EXPECT_EQ(righe.front().celle[0], "RAMO A");
    EXPECT_EQ(righe.back().celle[1], "RAMO F");
    // The page as it was, the finishing flag gone, the drawing in the modification's name.
    EXPECT_TRUE(testiMostrati().empty());
    EXPECT_TRUE(p3m.isVisible());
    EXPECT_EQ(p3m.lbRamoNum(), 2);
    EXPECT_EQ(p3m.cBoxBetaIndice(), uscita);
    EXPECT_FALSE(stato().StatoComando.bFineModifica);
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
    int quote = 0;
    for (const cad::Entity& e : doc.ModelSpace().entities())
        quote += e.Layer() == layer::AngoloBeta && e.is<cad::DimAngular>() &&
                 prova::tagDi(e).rfind("Ramo", 0) == 0;
    EXPECT_EQ(quote, 42);
    salvaEVerifica("modifica_verifica_totale_7_rami.dxf");
}

} // namespace

namespace {

// "ANULO" from the modification page: the file written from this wizard's
// pages under the chosen name, the roundabout found by the name it was drawn
// under and erased (its backup kept), the file opened, the wizard closed.
TEST_F(FineModifica, ConsegnaDallaModificaSalvaLePagineDellaModificaECancellaPerNome) {
    UfAnuRami& p3 = conDiametro("64");
    anteprimaTotale(p3);
    ASSERT_GT(entitaDelProgetto("Ramo"), 0);
    const fs::path file = finestre.cartella / "Incrocio Nord.anu";
    finestre.dialoghi->choose(file.string());
    finestre.messaggi->clear();
    finestre.messaggi->answer(os::mb::Yes).answer(os::mb::Yes).answer(os::mb::Ok);
    figlio<QPushButton>(p3, "cmdLinkANULO").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(finestre.dialoghi->asked().size(), 1u);
    EXPECT_EQ(finestre.dialoghi->asked()[0].request.fileName, "Rotonda.anu");
    ProgettoRotonda letto;
    ASSERT_TRUE(letto.Carica(file.string()));
    EXPECT_EQ(letto.NomeProgetto, "Incrocio Nord");
    EXPECT_EQ(letto.NumeroRami(), kRami);
    EXPECT_FLOAT_EQ(letto.Ramo("Ramo1").DiametroInscritto, 64);
    EXPECT_EQ(stato().DatiGenerali.FileProgetto, file.string());
    EXPECT_EQ(finestre.shell->opened, std::vector<std::string>{file.string()});
    // Erased by the name it was drawn under; the backup stays.
    EXPECT_EQ(entitaDelProgetto(""), 0);
    EXPECT_EQ(cerchio.GetXData("").values, record);
    EXPECT_FALSE(ProceduraModifica().pagina3Caricata());
    EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
    EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
}

} // namespace

namespace {

// The arms write the record on the outer circle: with the backup's circle
// standing in for it (page 2's ring missing) nothing is drawn and the backup
// keeps its record.
TEST_F(FineModifica, SenzaLAnelloDellaModificaNonSiDisegnaNulla) {
    UfAnuRami& p3 = finoAPagina3();
    const auto prima = perTagELayer();
    stato().EntitaAnello.CerchioEsterno = cerchio;
    const std::size_t chieste = input->asked().size();
    const RisultatoRidisegno r = cbAntTOT_Click(p3, ChiamanteRidisegno::Recupero);
    EXPECT_EQ(r.esito, EsitoRidisegno::AnelloMancante);
    EXPECT_EQ(testiMostrati(), std::vector<std::string>{"Attenzione! L'anello della rotatoria non "
                                                        "è presente nel disegno: impossibile "
                                                        "disegnare i rami."});
    EXPECT_EQ(cerchio.GetXData("").values, record);
    EXPECT_EQ(perTagELayer(), prima);
    EXPECT_EQ(input->asked().size(), chieste);
    EXPECT_TRUE(p3.isVisible());
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
}

} // namespace
