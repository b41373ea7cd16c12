// Page 3 in the modification's role, offscreen, on a roundabout drawn by the
// design wizard's pages and the engine, picked with command 9 and brought
// through the modification's pages 1 and 2: the fields of every arm from the
// work file, the limits, the marks, the axis re-pick, tilt and turn, the arm
// preview and the cancel.
#include "data/dati_rami.h"
#include "data/impostazioni.h"
#include "data/limiti_ramo_attesi.h"
#include "data/numeri.h"
#include "data/progetto_rotonda.h"
#include "design/pagina_rami.h"
#include "design/prova_pagina_rami_modifica.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace anulo;

namespace {

using prova::figlio;
using prova::kCentro;
using prova::kRami;
using prova::kRosso;
using prova::kVerde;
using prova::ProvaPaginaRamiModifica;

TEST_F(ProvaPaginaRamiModifica, SiApreSulPrimoRamoConICampiDelFileDiLavoroPerOgniRamo) {
    UfAnuRami& p3 = finoAPagina3();
    ASSERT_TRUE(p3.isVisible());
    EXPECT_FALSE(ProceduraModifica().pagina2().isVisible());
    EXPECT_EQ(p3.objectName(), "ufAnuRami_MODIFICA");
    EXPECT_EQ(p3.windowTitle().toStdString(),
              "AnuloCAD 2014 - Modifica rotatoria  FASE 3 di 3  [Rotonda.anu]");
    EXPECT_EQ(p3.lbRamoNum(), 1);
    EXPECT_EQ(p3.testo(CampoRami::txtStepAngolo), "5");
    EXPECT_FALSE(abilitato(p3, "cbAvanti"));
    // The previews rebuild the stored axes: open from the start.
    EXPECT_TRUE(abilitato(p3, "cbAnteprima"));
    EXPECT_TRUE(abilitato(p3, "cbAntTOT"));
    EXPECT_FALSE(figlio<QTabWidget>(p3, "MultiPage1").isTabEnabled(2));
    // The axis options in sight, their controls under the cover until a total preview.
    auto& opzioni = figlio<QGroupBox>(p3, "frmOpzioni");
    auto& maschera = figlio<QLabel>(p3, "labelMaskOpzRamo");
    EXPECT_FALSE(opzioni.isHidden());
    EXPECT_FALSE(maschera.isHidden());
    EXPECT_EQ(maschera.text(),
              "Per attivare le opzioni asse ramo premere il bottone 'Anteprima Totale'");
    for (const char* spin : {"SpinButtonAngolo", "SpinButtonRotazione", "SpinButton1", "InfoR1"}) {
        auto& w = figlio<QWidget>(p3, spin);
        EXPECT_EQ(opzioni.childAt(w.mapTo(&opzioni, w.rect().center())), &maschera) << spin;
    }
    p3.setLabelMaskOpzRamoVisible(false);
    auto& angolo = figlio<QWidget>(p3, "SpinButtonAngolo");
    EXPECT_NE(opzioni.childAt(angolo.mapTo(&opzioni, angolo.rect().center())), &maschera);
    p3.setLabelMaskOpzRamoVisible(true);
    auto& beta = figlio<QComboBox>(p3, "cBoxBeta");
    ASSERT_EQ(beta.count(), kRami + 1);
    EXPECT_EQ(beta.itemText(4).toStdString(),
              "D - " + ProceduraModifica().pagina1().tbDescrRamo(4));

    // Every field of every arm as the work file holds it (two decimals, one entry lane).
    ProgettoRotonda lavoro;
    ASSERT_TRUE(lavoro.Carica(fileDiLavoro().string()));
    const std::pair<CampoRami, float RecordRamo::*> campi[] = {
        {CampoRami::tbLargIngresso, &RecordRamo::LargIngresso},
        {CampoRami::tbLargAccesso, &RecordRamo::LargAccesso},
        {CampoRami::tbLungSvasatura, &RecordRamo::LungSvasatura},
        {CampoRami::tbAngoloConflitto, &RecordRamo::AngoloConflitto},
        {CampoRami::tbRaggioIngresso, &RecordRamo::RaggioIngresso},
        {CampoRami::tbLargUscita, &RecordRamo::LargUscita},
        {CampoRami::tbLargStradaUscita, &RecordRamo::LargStradaUscita},
        {CampoRami::tbRaggioUscita, &RecordRamo::RaggioUscita},
        {CampoRami::tbOffsetIsola, &RecordRamo::OffsetIsola},
        {CampoRami::tbRaggioSmussoIsola, &RecordRamo::RaggioSmussoIsola},
        {CampoRami::tbLargIsola, &RecordRamo::LargIsola},
        {CampoRami::tbCorsieUscita, &RecordRamo::CorsieUscita},
    };
    for (int k = 1; k <= kRami; ++k) {
        SCOPED_TRACE(k);
        vaiAlRamo(p3, k);
        ASSERT_EQ(p3.lbRamoNum(), k);
        const RecordRamo& r = lavoro.Ramo("Ramo" + std::to_string(k));
        for (const auto& [campo, membro] : campi)
            EXPECT_EQ(p3.testo(campo),
                      TestoNumero(ArrotondaPari(static_cast<double>(r.*membro), 2)))
                << CampoRamoDi(campo).nome;
        EXPECT_EQ(p3.testo(CampoRami::tbCorsieIngresso), "1");
        // The arm's letter before its toponym.
        const std::string nome = std::string(1, char('A' + k - 1)) + " - " + r.NomeRamo;
        EXPECT_EQ(p3.testo(CampoRami::tbDenominazione), nome);
        EXPECT_EQ(p3.testo(CampoRami::tbEntrata), nome);
        EXPECT_EQ(p3.testo(CampoRami::tbDiametroAnu), ProceduraModifica().pagina2().tbDi());
        EXPECT_EQ(p3.cBoxBetaIndice(), stato().DatiRamo.RamoBeta[k]);
        EXPECT_EQ(p3.lbSelRamo(), "[Non modificato]");
        EXPECT_EQ(figlio<QLabel>(p3, "lbSelRamo").styleSheet(), kRosso);
    }
    vaiAlRamo(p3, 1);
    p3.Casella_MouseDown(CampoRami::tbLargIngresso);
    prova::salvaFinestra(p3, "ufAnuRami_MODIFICA");
    figlio<QTabWidget>(p3, "MultiPage1").setCurrentIndex(1);
    p3.Casella_MouseDown(CampoRami::tbLargIsola);
    prova::salvaFinestra(p3, "ufAnuRami_MODIFICA_scheda1");
}

TEST_F(ProvaPaginaRamiModifica, ILimitiSonoQuelliDellaPaginaDiProgettoUnAvvisoPerRegola) {
    UfAnuRami& p3 = finoAPagina3();
    using R = rec::DatiRamo;
    // The eleven limited arrays with their bounds, in the order of their checks.
    struct Limite {
        PerRamo<double> R::*array;
        double minimo, massimo;
        int regola;
    };
    const Limite limiti[] = {
        {&R::LargIngresso, 3.5, 16, 1},    {&R::LargAccesso, 1.9, 12.5, 2},
        {&R::LungSvasatura, 1, 9999, 4},   {&R::AngoloConflitto, 0.01, 77, 5},
        {&R::LargUscita, 4, 16, 6},        {&R::LargStradaUscita, 1.9, 12.5, 7},
        {&R::OffsetIsola, 0.1, 3, 8},      {&R::RaggioSmussoIsola, 0.1, 3, 9},
        {&R::LargIsola, 1.5, 30, 10},      {&R::RaggioUscita, 4, 9999, 11},
        {&R::RaggioIngresso, 4, 9999, 12},
    };
    struct Caso {
        const char* dove;
        double fuori; // away from the bound: 0 on it
        bool sopra;
    };
    auto& r = stato().DatiRamo;
    for (const Caso c :
         {Caso{"on the lower bounds", 0, false}, Caso{"on the upper bounds", 0, true},
          Caso{"just below", -0.01, false}, Caso{"just above", 0.01, true}}) {
        SCOPED_TRACE(c.dove);
        for (const Limite& l : limiti)
            (r.*l.array)[2] = (c.sopra ? l.massimo : l.minimo) + c.fuori;
        finestre.messaggi->clear();
        EXPECT_EQ(p3.VerificaDatiRamo(2), c.fuori == 0);
        // Entry wider than the approach at every bound: every other check, in order.
        std::vector<std::string> attesi;
        if (c.fuori != 0)
            for (const Limite& l : limiti)
                attesi.push_back(prova::kMessaggiLimitiRamo[l.regola]);
        EXPECT_EQ(testiMostrati(), attesi);
        for (const auto& x : finestre.messaggi->shown()) {
            EXPECT_EQ(x.flags, 4144);
            EXPECT_EQ(x.title, " Attenzione");
        }
    }
    // Equal widths break the tie between entry and approach alone; the values stay.
    for (const Limite& l : limiti)
        (r.*l.array)[2] = l.minimo;
    r.LargIngresso[2] = r.LargAccesso[2] = 4;
    finestre.messaggi->clear();
    EXPECT_FALSE(p3.VerificaDatiRamo(2));
    EXPECT_EQ(testiMostrati(), std::vector<std::string>{prova::kMessaggiLimitiRamo[3]});
    EXPECT_EQ(r.LargIngresso[2], 4);

    // The store renews the arm blocks of the record; its fixed part stays the picked one's.
    ASSERT_TRUE(stato().XDataRotatoria.ValoriXDataRotatoria);
    const auto& valori = *stato().XDataRotatoria.ValoriXDataRotatoria;
    const auto fisso = std::vector<cad::Value>(valori.begin(), valori.begin() + 19);
    vaiAlRamo(p3, 2);
    p3.setTesto(CampoRami::tbLargIngresso, "7,25");
    p3.setTesto(CampoRami::tbLargIsola, "6");
    ASSERT_TRUE(p3.MemorizzaDatiRamo(2));
    EXPECT_EQ(valori[19 + 17 + 0].toNumber(), 7.25);
    EXPECT_EQ(valori[19 + 17 + 11].toNumber(), 6.0);
    EXPECT_EQ(std::vector<cad::Value>(valori.begin(), valori.begin() + 19), fisso);
    EXPECT_EQ(stato().XDataEntita.ValoriXData[1], cad::Value("Ramo2"));
}

// The page's own controls behave as on the design page, with this role's decree table.
TEST_F(ProvaPaginaRamiModifica, CorsiePassoBloccoESchedeComeNelProgetto) {
    UfAnuRami& p3 = finoAPagina3();
    auto tabella = ProceduraModifica().ruolo().tabellaDM;
    EXPECT_TRUE(tabella);
    int tabelle = 0;
    ProceduraModifica().ruolo().tabellaDM = [&](QWidget& proprietario) {
        EXPECT_EQ(&proprietario, &p3);
        ++tabelle;
    };
    finestre.messaggi->answer(os::mb::Yes);
    p3.SelCorsie_SpinUp();
    p3.SelCorsie_SpinUp();
    ProceduraModifica().ruolo().tabellaDM = tabella;
    EXPECT_EQ(p3.testo(CampoRami::tbCorsieIngresso), "2");
    EXPECT_EQ(tabelle, 1);
    ASSERT_EQ(testiMostrati().size(), 1u);
    EXPECT_EQ(
        testiMostrati()[0].rfind("Attenzione!\nIngressi in rotatoria con più di due corsie", 0),
        0u);
    for (int k = 0; k < 12; ++k)
        p3.SpinButton1_SpinUp();
    EXPECT_EQ(p3.testo(CampoRami::txtStepAngolo), "10");
    figlio<QToolButton>(p3, "cmdBLOCCA").click();
    EXPECT_TRUE(figlio<QLineEdit>(p3, "tbAngoloConflitto").isEnabled());
    EXPECT_EQ(testiMostrati().size(), 2u);
    auto& schede = figlio<QTabWidget>(p3, "MultiPage1");
    schede.setTabEnabled(2, true);
    schede.setCurrentIndex(2);
    EXPECT_FALSE(figlio<QWidget>(p3, "labelMASK").isHidden());
    EXPECT_TRUE(figlio<QWidget>(p3, "frmOpzioni").isHidden());
    schede.setCurrentIndex(0);
    EXPECT_FALSE(figlio<QWidget>(p3, "frmOpzioni").isHidden());
    // Each showing clears the finishing flag.
    stato().StatoComando.bFineModifica = true;
    p3.mostra();
    EXPECT_FALSE(stato().StatoComando.bFineModifica);
}

TEST_F(ProvaPaginaRamiModifica, IlSegnoDiOgniRamoSeguePrecESucc) {
    UfAnuRami& p3 = finoAPagina3();
    // "<" on arm 1 stores nothing and stays there.
    const double primo = stato().DatiRamo.LargIngresso[1];
    p3.setTesto(CampoRami::tbLargIngresso, "7");
    p3.cbPrec_Click();
    EXPECT_EQ(p3.lbRamoNum(), 1);
    EXPECT_EQ(stato().DatiRamo.LargIngresso[1], primo);
    p3.setTesto(CampoRami::tbLargIngresso, TestoNumero(primo));

    vaiAlRamo(p3, 2);
    scegliAsse(p3, 170);
    EXPECT_EQ(p3.lbSelRamo(), "[Modificato]");
    EXPECT_EQ(figlio<QLabel>(p3, "lbSelRamo").styleSheet(), kVerde);
    const bool fine = abilitato(p3, "cbAvanti");
    struct Passo {
        void (UfAnuRami::*pulsante)();
        int ramo;
        const char* segno;
    };
    const Passo passi[] = {
        {&UfAnuRami::cbSucc_Click, 3, "[Non modificato]"},
        {&UfAnuRami::cbPrec_Click, 2, "[Modificato]"},
        {&UfAnuRami::cbPrec_Click, 1, "[Non modificato]"},
        {&UfAnuRami::cbSucc_Click, 2, "[Modificato]"},
        {&UfAnuRami::cbSucc_Click, 3, "[Non modificato]"},
        {&UfAnuRami::cbSucc_Click, 4, "[Non modificato]"},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.ramo);
        (p3.*p.pulsante)();
        EXPECT_EQ(p3.lbRamoNum(), p.ramo);
        EXPECT_EQ(p3.lbSelRamo(), p.segno);
        EXPECT_EQ(figlio<QLabel>(p3, "lbSelRamo").styleSheet(),
                  std::string(p.segno) == "[Modificato]" ? kVerde : kRosso);
        // Moving enables nothing.
        EXPECT_EQ(abilitato(p3, "cbAvanti"), fine);
    }
    // ">" on the last arm stores nothing.
    const rec::DatiRamo prima = stato().DatiRamo;
    p3.setTesto(CampoRami::tbLargIngresso, "8");
    p3.cbSucc_Click();
    EXPECT_EQ(p3.lbRamoNum(), kRami);
    EXPECT_TRUE(stato().DatiRamo == prima);
    EXPECT_TRUE(testiMostrati().empty());
}

TEST_F(ProvaPaginaRamiModifica, LaNuovaSceltaDellAsseSostituisceIlVecchioEScriveIlRecord) {
    UfAnuRami& p3 = finoAPagina3();
    vaiAlRamo(p3, 2);
    anteprima(p3); // arm 2 drawn on its rebuilt axis
    ASSERT_GT(disegnoDelRamo(2), 0);
    ASSERT_EQ(conTag("Ramo2AsseRamo"), 4);
    const cad::Line vecchio = stato().EntitaRamo.LineaAsseRamo[2];
    stato().StatoComando.bCancellaTesti = false;

    scegliAsse(p3, 200.4);
    EXPECT_TRUE(p3.isVisible());
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    EXPECT_TRUE(stato().StatoComando.bCancellaTesti);
    EXPECT_TRUE(vecchio.isErased());
    // The new axis group alone, no arm drawn.
    EXPECT_EQ(conTag("Ramo2AsseRamo"), 4);
    EXPECT_EQ(disegnoDelRamo(2), 0);
    EXPECT_EQ(p3.testo(CampoRami::tbAsseRamo), "200");
    EXPECT_TRUE(stato().DatiRamo.AsseModificato[2]);
    EXPECT_EQ(p3.lbSelRamo(), "[Modificato]");
    EXPECT_FALSE(doc.Layers().Item(layer::AngoloConflitto).LayerOn());
    // The record on the outer circle holds the new axis points.
    const auto valori = recordSulCerchio();
    ASSERT_TRUE(RecordValido(valori));
    const double a = 200.4 / 180 * prova::kPi;
    EXPECT_NEAR(*valori[19 + 17 + 13].toNumber(), kCentro.x + 70 * std::cos(a), 1e-9);
    EXPECT_NEAR(*valori[19 + 17 + 14].toNumber(), kCentro.y + 70 * std::sin(a), 1e-9);
    EXPECT_FALSE(abilitato(p3, "cbAvanti"));

    // "Fine" and the checks open once every arm has an axis of the chosen host's type.
    for (int k : {1, 3, 4}) {
        vaiAlRamo(p3, k);
        scegliAsse(p3, 90 + 90 * (k - 1));
    }
    for (const char* b :
         {"cbAvanti", "cbAntTOT", "tbControlloDMBETA", "tbControlloDMBETATot", "cbSuggerimento"})
        EXPECT_TRUE(abilitato(p3, b)) << b;
    EXPECT_TRUE(figlio<QTabWidget>(p3, "MultiPage1").isTabEnabled(3));
    EXPECT_EQ(input->remaining(), 0u);
}

TEST_F(ProvaPaginaRamiModifica, UnaVoceDiHostCheNominaAltreLineeNonApreMaiFine) {
    for (const char* voce : {"AutoCAD 2012 - Italiano", "Programma sconosciuto"}) {
        SCOPED_TRACE(voce);
        UfAnuRami& p3 = finoAPagina3(voce);
        for (int k = 1; k <= kRami; ++k) {
            vaiAlRamo(p3, k);
            scegliAsse(p3, 90 * k);
        }
        EXPECT_FALSE(abilitato(p3, "cbAvanti"));
        EXPECT_FALSE(figlio<QTabWidget>(p3, "MultiPage1").isTabEnabled(2));
        // Nor does the total preview, which shares the gate.
        input->point({0, 0, 0});
        figlio<QPushButton>(p3, "cbAntTOT").click();
        EXPECT_GT(disegnoDelRamo(kRami), 0);
        EXPECT_FALSE(abilitato(p3, "cbAvanti"));
        EXPECT_FALSE(figlio<QTabWidget>(p3, "MultiPage1").isTabEnabled(2));
        finestre.messaggi->answer(os::mb::Ok);
        p3.cbAnnulla_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ProvaPaginaRamiModifica, InclinaERuotaUnRamoCambiatoLoSegnanoERicaricanoICampi) {
    UfAnuRami& p3 = finoAPagina3();
    scegliAsse(p3, 90);
    ASSERT_EQ(p3.testo(CampoRami::tbAsseRamo), "90");
    const std::string larghezza = p3.testo(CampoRami::tbLargIngresso);
    struct Caso {
        void (UfAnuRami::*spin)();
        const char* atteso;
        double puntoAnello; // direction of the ring point from the centre
    };
    const Caso casi[] = {
        {&UfAnuRami::SpinButtonAngolo_SpinDown, "95", 90},    // tilt "+": about the ring point
        {&UfAnuRami::SpinButtonAngolo_SpinUp, "90", 90},      // tilt "-"
        {&UfAnuRami::SpinButtonRotazione_SpinDown, "95", 95}, // turn "+": round the centre
        {&UfAnuRami::SpinButtonRotazione_SpinUp, "90", 90},   // turn "-"
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        // Typed and not stored: lost, the fields come from the arrays again.
        p3.setTesto(CampoRami::tbLargIngresso, "9");
        p3.InfoR1_Click();
        const std::size_t chieste = input->asked().size();
        input->point({0, 0, 0}); // the closing click
        (p3.*c.spin)();
        ASSERT_EQ(input->asked().size(), chieste + 1);
        EXPECT_EQ(input->asked().back().message, "Fare clik sull'area di disegno per uscire");
        EXPECT_EQ(p3.immagineRami(0), stato().Ambiente.PercorsoApp + "Image\\vuota.gif");
        EXPECT_EQ(p3.testo(CampoRami::tbAsseRamo), c.atteso);
        EXPECT_EQ(p3.testo(CampoRami::tbLargIngresso), larghezza);
        EXPECT_TRUE(stato().DatiRamo.AsseModificato[1]);
        EXPECT_EQ(p3.lbSelRamo(), "[Modificato]");
        EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
        EXPECT_FALSE(stato().StatoComando.bParametriErrati);
        EXPECT_TRUE(p3.isVisible());
        EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
        const cad::Point b = stato().EntitaRamo.LineaAsseRamo[1].StartPoint();
        EXPECT_NEAR(std::atan2(b.y - kCentro.y, b.x - kCentro.x) / prova::kPi * 180, c.puntoAnello,
                    1e-6);
        // The arm drawn again on the moved axis, once.
        EXPECT_GT(disegnoDelRamo(1), 0);
        EXPECT_EQ(conTag("Ramo1AsseRamo"), 4);
    }

    // An arm not changed yet is marked by a tilt too, also when it cannot be drawn.
    vaiAlRamo(p3, 3);
    anteprima(p3); // its axis rebuilt from the stored points
    ASSERT_FALSE(stato().DatiRamo.AsseModificato[3]);
    auto& r = stato().DatiRamo;
    r.LargIsola[3] = 30;
    r.LungSvasatura[3] = 1;
    finestre.messaggi->clear();
    const std::size_t chieste = input->asked().size();
    p3.SpinButtonAngolo_SpinDown();
    EXPECT_TRUE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(testiMostrati().back(), "Parametri errati!Riposizionare manualmente l'asse ingresso");
    for (std::size_t k = chieste; k < input->asked().size(); ++k)
        EXPECT_NE(input->asked()[k].message, "Fare clik sull'area di disegno per uscire");
    EXPECT_TRUE(r.AsseModificato[3]);
    EXPECT_EQ(p3.lbSelRamo(), "[Modificato]");
    EXPECT_FALSE(figlio<QLabel>(p3, "lbSelRamo").isHidden());
    EXPECT_FALSE(abilitato(p3, "cbAvanti"));
    EXPECT_FALSE(abilitato(p3, "cbAntTOT"));
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
    EXPECT_TRUE(p3.isVisible());
}

TEST_F(ProvaPaginaRamiModifica, LAnteprimaDisegnaIlSoloRamoMostratoSullAsseGiusto) {
    UfAnuRami& p3 = finoAPagina3();
    // Arm 1 unchanged: on the axis rebuilt from its stored points, alone.
    const auto& d = stato().DatiRamo;
    const double direzione = std::atan2(d.AsseY1[1] - d.AsseY2[1], d.AsseX1[1] - d.AsseX2[1]);
    anteprima(p3);
    EXPECT_EQ(input->asked().back().message, "Fare clik sull'area di disegno per uscire");
    EXPECT_EQ(input->remaining(), 0u);
    EXPECT_TRUE(p3.isVisible());
    EXPECT_FALSE(stato().StatoComando.bAnteprima);
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
    EXPECT_GT(disegnoDelRamo(1), 0);
    EXPECT_EQ(conTag("Ramo1AsseRamo"), 4);
    for (int k = 2; k <= kRami; ++k)
        EXPECT_EQ(disegnoDelRamo(k) + conTag("Ramo" + std::to_string(k) + "AsseRamo"), 0) << k;
    const cad::Line& asse = stato().EntitaRamo.LineaAsseRamo[1];
    EXPECT_NEAR(asse.Angle(), direzione, 1e-9);
    EXPECT_NEAR(std::hypot(asse.StartPoint().x - kCentro.x, asse.StartPoint().y - kCentro.y), R,
                1e-9);
    EXPECT_TRUE(RecordValido(recordSulCerchio()));
    EXPECT_FALSE(doc.Layers().Item(layer::AngoloConflitto).LayerOn());
    // The fields show what the arm builder settled on.
    EXPECT_EQ(p3.testo(CampoRami::tbRaggioIngresso), TestoNumero(d.RaggioIngresso[1]));

    // Arm 2 changed: drawn on the new axis; arm 1's drawing goes, its axis stays.
    vaiAlRamo(p3, 2);
    scegliAsse(p3, 160);
    anteprima(p3);
    EXPECT_EQ(disegnoDelRamo(1), 0);
    EXPECT_EQ(conTag("Ramo1AsseRamo"), 4);
    EXPECT_GT(disegnoDelRamo(2), 0);
    EXPECT_EQ(conTag("Ramo2AsseRamo"), 4);
    const cad::Point ring = stato().EntitaRamo.LineaAsseRamo[2].StartPoint();
    EXPECT_NEAR(std::atan2(ring.y - kCentro.y, ring.x - kCentro.x) / prova::kPi * 180, 160, 1e-6);
    const auto valori = recordSulCerchio();
    EXPECT_NEAR(*valori[19 + 17 + 13].toNumber(), d.AsseX1[2], 1e-9);

    // Out of its limits: the message, nothing erased or drawn, no prompt.
    const auto prima = perTagELayer();
    const std::size_t chieste = input->asked().size();
    p3.setTesto(CampoRami::tbLargIsola, "31");
    figlio<QPushButton>(p3, "cbAnteprima").click();
    EXPECT_EQ(testiMostrati(),
              std::vector<std::string>{
                  "La 'larghezza isola' non può essere inferiore a 1,50 m. o superiore a 30 m."});
    EXPECT_EQ(perTagELayer(), prima);
    EXPECT_EQ(input->asked().size(), chieste);
    EXPECT_TRUE(p3.isVisible());
}

// On either branch an arm that cannot be drawn is told and taken away; a
// changed axis stays for the user to move it again.
TEST_F(ProvaPaginaRamiModifica, UnRamoCheNonSiDisegnaEDettoSuEntrambiIRami) {
    UfAnuRami& p3 = finoAPagina3();
    vaiAlRamo(p3, 2);
    scegliAsse(p3, 180);
    for (bool cambiato : {true, false}) {
        SCOPED_TRACE(cambiato);
        vaiAlRamo(p3, cambiato ? 2 : 3);
        const int k = p3.lbRamoNum();
        p3.setTesto(CampoRami::tbLargIsola, "30");
        p3.setTesto(CampoRami::tbLungSvasatura, "1");
        finestre.messaggi->clear();
        const std::size_t chieste = input->asked().size();
        figlio<QPushButton>(p3, "cbAnteprima").click();
        ASSERT_TRUE(stato().StatoComando.bParametriErrati);
        ASSERT_FALSE(testiMostrati().empty());
        EXPECT_EQ(testiMostrati().back(), "[Ramo " + std::to_string(k) + "]:Parametri errati!");
        EXPECT_EQ(finestre.messaggi->shown().back().title, " Informazione");
        EXPECT_EQ(finestre.messaggi->shown().back().flags, 4144);
        for (std::size_t i = chieste; i < input->asked().size(); ++i)
            EXPECT_NE(input->asked()[i].message, "Fare clik sull'area di disegno per uscire");
        EXPECT_EQ(disegnoDelRamo(k), 0);
        EXPECT_EQ(conTag("Ramo" + std::to_string(k) + "AsseRamo"), cambiato ? 4 : 0);
        EXPECT_EQ(stato().EntitaRamo.LineaAsseRamo[k].isErased(), !cambiato);
        EXPECT_FALSE(stato().StatoComando.bAnteprima);
        EXPECT_TRUE(p3.isVisible());
    }
}

TEST_F(ProvaPaginaRamiModifica, CinqueAnteprimeNonLascianoCopieDiAssiEtichetteORadiali) {
    UfAnuRami& p3 = finoAPagina3();
    vaiAlRamo(p3, 3);
    scegliAsse(p3, 275);
    for (int k : {1, 3}) {
        SCOPED_TRACE(k);
        vaiAlRamo(p3, k);
        anteprima(p3);
        const auto dopoLaPrima = perTagELayer();
        ASSERT_EQ(dopoLaPrima.at({"Ramo" + std::to_string(k) + "AsseRamo", layer::Assi}), 1);
        for (int volta = 0; volta < 5; ++volta)
            anteprima(p3);
        EXPECT_EQ(perTagELayer(), dopoLaPrima);
        EXPECT_EQ(input->remaining(), 0u);
    }
    // Arm 1's rebuilt axis group stayed beside arm 3's once, with its labels and radial line.
    EXPECT_EQ(conTag("Ramo1AsseRamo"), 4);
    EXPECT_EQ(conTag("Ramo3AsseRamo"), 4);
}

TEST_F(ProvaPaginaRamiModifica, AnnullaChiusuraEdEscChiudonoLeTrePagineUnaVolta) {
    struct Caso {
        const char* come;
        std::function<void(UfAnuRami&)> chiudi;
    };
    const Caso casi[] = {
        {"Annulla", [](UfAnuRami& p) { figlio<QPushButton>(p, "cbAnnulla").click(); }},
        {"close box", [](UfAnuRami& p) { p.close(); }},
        {"Escape", [](UfAnuRami& p) { QTest::keyClick(&p, Qt::Key_Escape); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        doc.ActiveLayer(doc.Layers().Item("STRADE"));
        UfAnuRami& p3 = finoAPagina3();
        const int entita = doc.ModelSpace().Count();
        c.chiudi(p3);
        ProceduraModifica().annulla(); // a second closing does nothing
        // The old roundabout was erased by page 2: the user is told where it is kept, once.
        EXPECT_EQ(testiMostrati(), std::vector<std::string>{kAvvisoRotatoriaCancellata});
        const auto& richieste = RichiesteFinestraHost();
        EXPECT_EQ(std::count(richieste.begin(), richieste.end(), "Abilita"), 1);
        EXPECT_EQ(std::count(richieste.begin(), richieste.end(), "AttivaAutoCAD"), 1);
        EXPECT_EQ(richieste.back(), "AttivaAutoCAD");
        EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
        EXPECT_FALSE(ProceduraModifica().pagina3Caricata());
        EXPECT_FALSE(ProceduraModifica().pagina2Caricata());
        EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
        // Nothing erased or restored.
        EXPECT_EQ(doc.ModelSpace().Count(), entita);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(pagineModifica().rami, nullptr);
    }
}

} // namespace
