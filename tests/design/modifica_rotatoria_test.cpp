// The modify command and the modification's pages 1 and 2, offscreen, on a
// roundabout drawn by the design wizard's pages 1 and 2 and the engine (ring,
// four arms with their axes, the record the arms leave on the outer circle),
// with scripted picks, answers and dialogs, in an installation folder of the
// test's own (its Tmp receives the work file).
#include "avvio/comandi_programma.h"
#include "data/cancella_rotatoria.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/progetto_rotonda.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "data/xdata_rotatoria.h"
#include "design/avvia_inserimento.h"
#include "design/comandi_modifica.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "design/prova_modifica.h"
#include "design/prova_pagine.h"
#include "design/selezione_rotatoria.h"
#include "engine/asse_ramo.h"
#include "engine/prova_motore.h"
#include "engine/ridisegno.h"
#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"
#include "platform/os/locale.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

using prova::figlio;
using prova::kCentro;
using prova::kRami;
using prova::ProvaModifica;

TEST_F(ProvaModifica, IlComando9ConservaLaRotatoriaScritaIlFileDiLavoroEApreLaPagina1) {
    const int entitaPrima = doc.ModelSpace().Count();
    input->point(sulCerchio(kCentro, R));
    comando9();

    // No failure: the host stays disabled under page 1, USERI1 back to 0.
    EXPECT_FALSE(stato().SelezioneRotatoria.bErroreSelezione);
    EXPECT_FALSE(stato().SelezioneRotatoria.bCerchioBAK);
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    EXPECT_TRUE(testiMostrati().empty());
    EXPECT_EQ(richieste(), std::vector<std::string>{kPromptSelezione});
    EXPECT_EQ(stato().SessioneCAD.LayerCorrente.Name(), "STRADE");

    // The circle with its record on the backup layer, a copy in its place, the dated text.
    EXPECT_EQ(cerchio.Layer(), layer::Bak);
    EXPECT_EQ(cerchio.GetXData("").values, record);
    const auto bak = suLayer(layer::Bak);
    ASSERT_EQ(bak.size(), 2u);
    cad::Text testo = bak[0].is<cad::Text>() ? bak[0].as<cad::Text>() : bak[1].as<cad::Text>();
    EXPECT_EQ(testo.TextString(),
              "Nome progetto: Rotonda**" + os::currentShortDate() + "**" +
                  testo.TextString().substr(testo.TextString().rfind("**") + 2));
    EXPECT_EQ(testo.StyleName(), kStileTesto);
    EXPECT_DOUBLE_EQ(testo.Height(), 1.0);
    EXPECT_TRUE(testo.GetXData("").empty());
    EXPECT_NEAR(testo.InsertionPoint().x, kCentro.x, 1e-9);
    EXPECT_EQ(doc.ModelSpace().Count(), entitaPrima + 2);
    int copie = 0;
    for (const cad::Entity& e : suLayer(layer::Costruzioni))
        if (e.is<cad::Circle>() && e.GetXData("").values == record) {
            ++copie;
            EXPECT_NEAR(e.as<cad::Circle>().Radius(), R, 1e-12);
        }
    EXPECT_EQ(copie, 1);
    EXPECT_FALSE(doc.Layers().Item(layer::Bak).LayerOn());
    EXPECT_FALSE(doc.Layers().Item(layer::Bak).Freeze());
    EXPECT_EQ(stato().EntitaAnello.CerchioEsterno, cad::Entity(cerchio));
    EXPECT_NEAR(stato().SelezioneRotatoria.CentroSelezionato->x, kCentro.x, 1e-9);
    EXPECT_EQ(stato().DatiGenerali.NumRami, kRami);
    EXPECT_EQ(stato().XDataRotatoria.UltimoIndiceXData, 18 + 17 * kRami);

    // The work file: the default project of four arms with the record laid over it, value by value.
    ProgettoRotonda lavoro, predefinito;
    ASSERT_TRUE(lavoro.Carica(fileDiLavoro().string()));
    ASSERT_TRUE(predefinito.Carica(os::nativePath("Support\\default4.anu")));
    const auto letto = LeggiRecordRotatoria(record);
    ASSERT_TRUE(letto);
    EXPECT_EQ(lavoro.NumeroRami(), kRami);
    EXPECT_EQ(lavoro.NomeProgetto, "Rotonda");
    EXPECT_EQ(lavoro.Localita, "Borgo");
    EXPECT_EQ(lavoro.Comune, record[5].toString());
    EXPECT_EQ(LeggiNumero(lavoro.LargCorsiaAnello), record[7].toNumber());
    EXPECT_EQ(LeggiNumero(lavoro.LargFasciaVal), record[8].toNumber());
    EXPECT_EQ(LeggiNumero(lavoro.LargBanchina), record[9].toNumber());
    EXPECT_EQ(LeggiNumero(lavoro.NumeroCorsie), record[10].toNumber());
    const float RecordRamo::*singoli[13] = {
        &RecordRamo::LargIngresso,      &RecordRamo::LargAccesso,
        &RecordRamo::LungSvasatura,     &RecordRamo::AngoloConflitto,
        &RecordRamo::RaggioIngresso,    &RecordRamo::DiametroInscritto,
        &RecordRamo::LargUscita,        &RecordRamo::LargStradaUscita,
        &RecordRamo::RaggioUscita,      &RecordRamo::OffsetIsola,
        &RecordRamo::RaggioSmussoIsola, &RecordRamo::LargIsola,
        &RecordRamo::CorsieUscita};
    const double RecordRamo::*doppi[4] = {&RecordRamo::AsseX1, &RecordRamo::AsseY1,
                                          &RecordRamo::AsseX2, &RecordRamo::AsseY2};
    for (int i = 1; i <= kRami; ++i) {
        SCOPED_TRACE(i);
        const std::string chiave = "Ramo" + std::to_string(i);
        const RecordRamo& r = lavoro.Ramo(chiave);
        const std::size_t b = 19 + 17 * static_cast<std::size_t>(i - 1);
        EXPECT_EQ(r.NomeRamo, record[11 + static_cast<std::size_t>(i)].toString());
        for (std::size_t k = 0; k < 13; ++k)
            EXPECT_EQ(r.*singoli[k], static_cast<float>(*record[b + k].toNumber())) << k;
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(r.*doppi[k], *record[b + 13 + k].toNumber()) << k;
        // Not in the record: the default project's.
        EXPECT_EQ(r.RamoBeta, predefinito.Ramo(chiave).RamoBeta);
        EXPECT_EQ(r.AngoloBeta, predefinito.Ramo(chiave).AngoloBeta);
        EXPECT_FALSE(stato().DatiRamo.AsseModificato[i]);
    }

    // Page 1 on screen, loaded from the work file.
    ASSERT_TRUE(ProceduraModifica().pagina1Caricata());
    UfAnuGen& p1 = ProceduraModifica().pagina1();
    EXPECT_TRUE(p1.isVisible());
    EXPECT_EQ(p1.objectName(), "ufAnuGen_MODIFICA");
    EXPECT_EQ(p1.windowTitle().toStdString(),
              "AnuloCAD 2014 - Modifica rotatoria  FASE 1 di 3  [Rotonda]");
    EXPECT_EQ(p1.tbNumRami(), "4");
    EXPECT_EQ(p1.tbNomeProg(), "Rotonda");
    EXPECT_EQ(p1.tbLocalita(), "Borgo");
    EXPECT_FALSE(figlio<QLineEdit>(p1, "tbNomeProg").isEnabled());
    EXPECT_FALSE(figlio<QLineEdit>(p1, "tbNumRami").isEnabled());
    EXPECT_FALSE(figlio<QPushButton>(p1, "cbCaricaDati").isEnabled());
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(figlio<QLineEdit>(p1, QString("tbDescrRamo%1").arg(k)).isEnabled(), k <= kRami);
        const std::string atteso = k <= kRami ? record[11 + static_cast<std::size_t>(k)].toString()
                                              : std::string("Ramo ") + char('A' + k - 1);
        EXPECT_EQ(p1.tbDescrRamo(k), atteso);
    }
    EXPECT_NE(p1.immagineMostrata().find("Image\\_4_.gif"), std::string::npos);
    EXPECT_FALSE(figlio<QLabel>(p1, "ImageAnu").pixmap().isNull());
    EXPECT_EQ(figlio<QLabel>(p1, "Label5").text(),
              "ANULO CAD puoi modificare la rotatoria con un semplice click?");
    // The layers made ready for drawing: "0" current, the design layers on.
    EXPECT_EQ(doc.ActiveLayer().Name(), "0");
    EXPECT_TRUE(doc.Layers().Item(layer::Disegno).LayerOn());
    // The spin button beside the arm count changes nothing.
    p1.SelRami_SpinUp();
    EXPECT_EQ(p1.tbNumRami(), "4");
    // Page 2's boxes, the arm arrays (rounded to two decimals, one entry lane) and a stale pairing
    // gone.
    UfAnuGEN1& p2 = ProceduraModifica().pagina2();
    EXPECT_EQ(LeggiNumero(p2.tbDi()), static_cast<double>(static_cast<float>(letto->diametro)));
    EXPECT_EQ(LeggiNumero(p2.tbLargCorsiaAnello()), letto->largCorsiaAnello);
    EXPECT_EQ(p2.tbNumeroCorsie(), TestoNumero(letto->numeroCorsie));
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stato().DatiRamo.RamoBeta[i], 0);
        if (i <= kRami) {
            EXPECT_EQ(stato().DatiRamo.CorsieIngresso[i], 1);
            EXPECT_EQ(stato().DatiRamo.LargIngresso[i],
                      ArrotondaPari(static_cast<float>(letto->rami[i].valori[0]), 2));
        }
    }
    prova::salvaFinestra(p1, "ufAnuGen_MODIFICA");
    // The boxes of the arms beyond the count are disabled and still readable:
    // their text draws in a colour of its own on the grey background.
    for (int k = kRami + 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        QLineEdit& casella = figlio<QLineEdit>(p1, QString("tbDescrRamo%1").arg(k));
        const QImage conTesto = casella.grab().toImage();
        const QString testo = casella.text();
        casella.setText("");
        const QImage vuota = casella.grab().toImage();
        casella.setText(testo);
        int diversi = 0, contrastati = 0;
        for (int y = 0; y < conTesto.height(); ++y)
            for (int x = 0; x < conTesto.width(); ++x) {
                const QColor a = conTesto.pixelColor(x, y), b = vuota.pixelColor(x, y);
                diversi += a != b;
                contrastati += std::abs(qGray(a.rgb()) - qGray(b.rgb())) > 80;
            }
        EXPECT_GT(diversi, 40);
        EXPECT_GT(contrastati, 20);
    }
}

TEST_F(ProvaModifica, DopoQuattroErroriIlCerchioEAccettatoIlQuintoTerminaIlComando) {
    // A line of the drawing, Escape, a point on nothing, an axis: four failed picks.
    cad::Entity linea;
    for (const cad::Entity& e : doc.ModelSpace().entities())
        if (e.is<cad::Line>() && e.Layer() == layer::Assi) linea = e;
    ASSERT_FALSE(linea.isNull());
    const cad::Point vuoto{kCentro.x + 500, kCentro.y + 500, 0};
    input->entity(linea).cancel().point(vuoto).entity(linea).point(sulCerchio(kCentro, R));
    comando9();
    EXPECT_FALSE(stato().SelezioneRotatoria.bErroreSelezione);
    EXPECT_EQ(richieste().size(), 5u);
    EXPECT_TRUE(testiMostrati().empty());
    EXPECT_EQ(cerchio.Layer(), layer::Bak);
    EXPECT_TRUE(ProceduraModifica().pagina1().isVisible());
    // During the pick only axes, shoulders and construction lines are on; the
    // other layers of the table are off and backups frozen; one not in the
    // table keeps its state.
    ASSERT_EQ(conLayer->statiLayer.size(), giaChieste + 5);
    for (std::size_t i = giaChieste; i < conLayer->statiLayer.size(); ++i) {
        const auto& accesi = conLayer->statiLayer[i];
        for (const char* l : {layer::Assi, layer::Banchina, layer::Costruzioni})
            EXPECT_TRUE(accesi.at(l)) << l;
        for (const char* l :
             {layer::Disegno, layer::Quote, layer::Testo, layer::Corsie, layer::AngoloBeta,
              layer::AngoloConflitto, layer::Retino, layer::RetinoFV, layer::Bak})
            EXPECT_FALSE(accesi.at(l)) << l;
        EXPECT_TRUE(accesi.at("STRADE"));
    }
    for (const char* l : {layer::Disegno, layer::Quote, layer::Testo, layer::Retino, layer::Assi})
        EXPECT_TRUE(doc.Layers().Item(l).LayerOn()) << l;

    // Five failures in a row end the command: the message, the host given back,
    // the layers as after a pick, nothing else changed.
    ProceduraModifica().scaricaPagina1();
    ProceduraModifica().scaricaPagina2();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fs::remove(fileDiLavoro());
    const int entita = doc.ModelSpace().Count();
    for (int i = 0; i < 5; ++i)
        input->cancel();
    comando9();
    EXPECT_TRUE(stato().SelezioneRotatoria.bErroreSelezione);
    ASSERT_EQ(testiMostrati(), std::vector<std::string>{kErroreRipetuto});
    EXPECT_EQ(finestre.messaggi->shown()[0].flags, 4112);
    EXPECT_EQ(finestre.messaggi->shown()[0].title, " Informazione");
    EXPECT_EQ(RichiesteFinestraHost().back(), "Abilita");
    EXPECT_EQ(doc.ModelSpace().Count(), entita);
    EXPECT_FALSE(fs::exists(fileDiLavoro()));
    EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
    EXPECT_TRUE(doc.Layers().Item(layer::Disegno).LayerOn());
    EXPECT_FALSE(doc.Layers().Item(layer::Bak).LayerOn());
    EXPECT_FALSE(doc.Layers().Item(layer::Bak).Freeze());
    EXPECT_EQ(doc.GetVariable("USERI1").toNumber(), 0.0);
}

TEST_F(ProvaModifica, UnCerchioInternoOSenzaRecordERifiutatoEIlCicloRicomincia) {
    // A circle of the program that carries only the two-value tag (the inner
    // ring circles lie on layers that are off during the pick), and a circle
    // drawn by hand.
    cad::Circle interno = doc.ModelSpace().AddCircle(kCentro, R - 3);
    interno.Layer(layer::Costruzioni);
    interno.SetXData({1001, 1000}, {cad::Value("AnuloCAD - Rotonda"), cad::Value("R")});
    cad::Circle aMano = doc.ModelSpace().AddCircle({kCentro.x + 400, kCentro.y, 0}, 10);
    aMano.Layer(layer::Costruzioni);
    const int entita = doc.ModelSpace().Count();
    input->point(sulCerchio(interno.Center(), interno.Radius()))
        .cancel()
        .point(sulCerchio(aMano.Center(), 10))
        .cancel()
        .cancel()
        .cancel()
        .cancel()
        .cancel();
    comando9();
    // Each refusal starts a new cycle with the failure count at 0: two
    // refusals and then five failures.
    EXPECT_EQ(testiMostrati(),
              (std::vector<std::string>{kEntitaNonCorretta, kEntitaNonCorretta, kErroreRipetuto}));
    EXPECT_EQ(finestre.messaggi->shown()[0].title, "AnuloCAD 2014");
    EXPECT_EQ(finestre.messaggi->shown()[0].flags, 4112);
    EXPECT_EQ(richieste().size(), 8u);
    EXPECT_EQ(doc.ModelSpace().Count(), entita);
    EXPECT_TRUE(suLayer(layer::Bak).empty());
    EXPECT_FALSE(fs::exists(fileDiLavoro()));
    // The selection set of the pick stays in the drawing.
    EXPECT_NO_THROW(doc.SelectionSets().Item("SS01"));
}

// Records from a drawing are outside input: each refused with its reason, and
// nothing changes (no backup, no work file, no page).
TEST_F(ProvaModifica, UnRecordOstileERifiutatoConIlSuoMotivoESenzaCambiareNulla) {
    struct Caso {
        const char* perche;
        std::function<void(std::vector<cad::Value>&)> guasta;
        const char* motivo; // part of the message
    };
    const std::string lungo(300, 'n');
    const Caso casi[] = {
        {"arm count 9", [](auto& v) { v[3] = cad::Value("9"); }, "numero rami \"9\""},
        {"a text where a real belongs", [](auto& v) { v[19 + 4] = cad::Value("raggio"); },
         "(\"raggio\") non è un numero"},
        {"a real beyond single precision", [](auto& v) { v[36] = cad::Value(1e300); }, "n° 36"},
        {"half an exit lane", [](auto& v) { v[19 + 12] = cad::Value(1.5); }, "n° 31"},
        {"a name with a slash",
         [](auto& v) {
             v[0] = cad::Value("AnuloCAD - a/b");
             v[6] = cad::Value("a/b");
         },
         "separatore di percorso"},
        {"a name of 300 characters",
         [&](auto& v) {
             v[0] = cad::Value("AnuloCAD - " + lungo);
             v[6] = cad::Value(lungo);
         },
         "più lungo di 64"},
        {"a name with a line feed",
         [](auto& v) {
             v[0] = cad::Value("AnuloCAD - a\nb");
             v[6] = cad::Value("a\nb");
         },
         "caratteri di controllo"},
        // Texts the project file could not take back.
        {"a place of 300 characters", [&](auto& v) { v[4] = cad::Value(lungo); },
         "fuori dai limiti:\nIl nome della località è più lungo di 64 caratteri"},
        {"a tab in the street name of arm C", [](auto& v) { v[14] = cad::Value("Via\tRoma"); },
         "fuori dai limiti:\nIl nome dell'ingresso C contiene caratteri di controllo"},
        // Numbers the pages' limits refuse, named with their arm.
        {"a conflict angle of 1e6 on arm 2", [](auto& v) { v[19 + 17 + 3] = cad::Value(1e6); },
         "[Ramo 2]: 'L'angolo di conflitto' non può essere inferiore a 0° o superiore a 77°"},
        {"a negative exit half-width on arm 4",
         [](auto& v) { v[19 + 17 * 3 + 7] = cad::Value(-1.5); },
         "[Ramo 4]: La 'semi larghezza' uscita non può essere inferiore a 1,90 m."},
        {"no exit lane on arm 3", [](auto& v) { v[19 + 17 * 2 + 12] = cad::Value(0.0); },
         "[Ramo 3]: Il 'numero corsie uscita'"},
        {"32767 ring lanes", [](auto& v) { v[10] = cad::Value(32767.0); },
         "fuori dai limiti:\nIl 'numero corsie anello'"},
        {"value 0 not the name's", [](auto& v) { v[0] = cad::Value("AnuloCAD - Altro"); }, nullptr},
        {"69 values", [](auto& v) { v.resize(69); }, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        finestre.messaggi->clear();
        std::vector<cad::Value> v = record;
        c.guasta(v);
        // On a circle of its own, so the roundabout's record stays as it is.
        cad::Circle ostile = doc.ModelSpace().AddCircle({kCentro.x + 400, kCentro.y, 0}, 20);
        ostile.Layer(layer::Costruzioni);
        std::vector<std::int16_t> codici(v.size(), 1000);
        codici[0] = 1001;
        ostile.SetXData(codici, v);
        const int entita = doc.ModelSpace().Count();
        input->point(sulCerchio(ostile.Center(), 20));
        for (int i = 0; i < 5; ++i)
            input->cancel();
        comando9();
        ASSERT_EQ(finestre.messaggi->shown().size(), 2u);
        const std::string& m = finestre.messaggi->shown()[0].text;
        EXPECT_EQ(m.rfind(kEntitaNonCorretta, 0), 0u);
        if (c.motivo)
            EXPECT_NE(m.find(c.motivo), std::string::npos) << m;
        else
            EXPECT_EQ(m, kEntitaNonCorretta);
        EXPECT_EQ(finestre.messaggi->shown()[1].text, kErroreRipetuto);
        EXPECT_EQ(ostile.Layer(), layer::Costruzioni);
        EXPECT_EQ(doc.ModelSpace().Count(), entita);
        EXPECT_TRUE(suLayer(layer::Bak).empty());
        EXPECT_FALSE(fs::exists(fileDiLavoro()));
        EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
        ostile.Delete();
    }
}

TEST_F(ProvaModifica, DueRotatorieConLoStessoNomeSonoRifiutateNominandoIlConflitto) {
    // The outer circle with its record copied elsewhere: a second roundabout "Rotonda".
    cad::Circle altra = cerchio.Copy().as<cad::Circle>();
    altra.Center({kCentro.x + 300, kCentro.y, 0});
    const int entita = doc.ModelSpace().Count();
    input->point(sulCerchio(kCentro, R));
    for (int i = 0; i < 5; ++i)
        input->cancel();
    comando9();
    ASSERT_EQ(finestre.messaggi->shown().size(), 2u);
    const std::string& m = finestre.messaggi->shown()[0].text;
    EXPECT_NE(m.find("un'altra rotatoria del progetto \"Rotonda\""), std::string::npos) << m;
    EXPECT_NE(m.find("(centro 500; 100)"), std::string::npos) << m;
    EXPECT_EQ(doc.ModelSpace().Count(), entita);
    EXPECT_EQ(cerchio.Layer(), layer::Costruzioni);
    EXPECT_FALSE(fs::exists(fileDiLavoro()));
    // The same circle on the backup layer is no conflict: backups are never erased.
    altra.Layer(layer::Bak);
    finestre.messaggi->clear();
    input->point(sulCerchio(kCentro, R));
    comando9();
    EXPECT_TRUE(testiMostrati().empty());
    EXPECT_TRUE(ProceduraModifica().pagina1().isVisible());
}

TEST_F(ProvaModifica, LAbbinamentoBetaNonVieneDalFileDiLavoroNeDaUnaRotatoriaPrecedente) {
    input->point(sulCerchio(kCentro, R));
    comando9();
    ASSERT_TRUE(ProceduraModifica().pagina1Caricata());
    // A work file whose pairing holds an exit of the roundabout, one beyond
    // its arms and a negative value.
    ProgettoRotonda lavoro;
    ASSERT_TRUE(lavoro.Carica(fileDiLavoro().string()));
    const float beta[kRami + 1] = {0, 3, 6, -1, 0};
    for (int i = 1; i <= kRami; ++i) {
        lavoro.Ramo("Ramo" + std::to_string(i)).RamoBeta = beta[i];
        lavoro.Ramo("Ramo" + std::to_string(i)).AngoloBeta = 10.0f * static_cast<float>(i);
    }
    ASSERT_TRUE(lavoro.Salva(fileDiLavoro().string()));
    ProceduraModifica().scaricaPagina1();
    ProceduraModifica().scaricaPagina2();
    for (int i = 1; i <= 7; ++i)
        stato().DatiRamo.RamoBeta[i] = 7;
    ASSERT_TRUE(ProceduraModifica().pagina1().datiCaricati());
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(stato().DatiRamo.RamoBeta[i], 0) << i;
        EXPECT_EQ(stato().DatiRamo.AngoloBeta[i], 0) << i;
        EXPECT_EQ(stato().DatiRamo.AngoloBetaFile[i], 0.0f) << i;
    }
    // Page 3 opens with no exit chosen for any arm.
    ProceduraModifica().pagina1().cbAvanti_Click();
    ProceduraModifica().pagina2().cbAvanti_Click();
    ASSERT_TRUE(ProceduraModifica().pagina3Caricata());
    EXPECT_EQ(ProceduraModifica().pagina3().cBoxBetaIndice(), 0);
    // A work file that cannot be read: its message, and the page does not open.
    ProceduraModifica().scaricaPagina1();
    ProceduraModifica().scaricaPagina2();
    prova::scriviTesto(fileDiLavoro(), "rovinato");
    finestre.messaggi->clear();
    EXPECT_FALSE(ProceduraModifica().pagina1().datiCaricati());
    ASSERT_EQ(finestre.messaggi->shown().size(), 1u);
    EXPECT_NE(finestre.messaggi->shown()[0].text.find("Impossibile caricare"), std::string::npos);
}

using prova::centriAnello;

// Tab pressed from "Avanti >" on page 2 as it opens: back, then the frame's
// controls one after another as they stand in it (each box with its measuring
// button, the lanes, the centre), then the other buttons, round to "Avanti >".
TEST_F(ProvaModifica, IlTabDellaPagina2PercorreLaCorniceComeUnaSolaTappa) {
    UfAnuGEN1& p2 = finoAPagina2();
    ASSERT_TRUE(p2.isVisible());
    QApplication::setActiveWindow(&p2);
    figlio<QPushButton>(p2, "cbAvanti").setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &figlio<QPushButton>(p2, "cbAvanti"));
    std::vector<std::string> giro;
    for (int k = 0; k < 40; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* f = QApplication::focusWidget();
        giro.push_back(f ? f->objectName().toStdString() : "(nessuno)");
        if (!f || giro.back() == "cbAvanti") break;
    }
    // tbNumeroCorsie is disabled: the spin buttons change it.
    const std::vector<std::string> attesi = {"cbIndietro",
                                             "tbDi",
                                             "cbDiametroInscritto",
                                             "tbLargCorsiaAnello",
                                             "cbLargCorsiaAnello",
                                             "tbLargFasciaVal",
                                             "cbLargFasciaVal",
                                             "tbLargBanchina",
                                             "cbLargBanchina",
                                             "SelCorsieSu",
                                             "SelCorsieGiu",
                                             "cbPuntoCentrale",
                                             "cbHelp",
                                             "cbAnnulla",
                                             "btSalva",
                                             "cbAnteprima",
                                             "cbDM",
                                             "cbAvanti"};
    EXPECT_EQ(giro, attesi);
}

TEST_F(ProvaModifica, IlNuovoCentroOltreIlRaggioChiedeConfermaEAvantiRidisegnaLAnelloColRecord) {
    UfAnuGEN1& p2 = finoAPagina2();
    EXPECT_FALSE(ProceduraModifica().pagina1().isVisible());
    ASSERT_TRUE(p2.isVisible());
    EXPECT_EQ(p2.objectName(), "ufAnuGEN1_MODIFICA");
    EXPECT_EQ(p2.windowTitle().toStdString(),
              "AnuloCAD 2014 - Modifica rotatoria  FASE 2 di 3  [Rotonda.anu]");
    auto& lbSelCentro = figlio<QLabel>(p2, "lbSelCentro");
    auto& lbNOTA = figlio<QLabel>(p2, "lbNOTA");
    EXPECT_EQ(lbSelCentro.text(), "[Non modificato]");
    EXPECT_FALSE(lbNOTA.isVisible());
    EXPECT_TRUE(figlio<QPushButton>(p2, "cbAvanti").isEnabled());
    EXPECT_TRUE(figlio<QPushButton>(p2, "cbIndietro").isEnabled());
    EXPECT_EQ(stato().XDataEntita.ValoriXData[0].toString(), "AnuloCAD - Rotonda");
    const std::size_t prima = finestre.messaggi->shown().size();

    struct Caso {
        const char* perche;
        cad::Point punto;
        std::optional<int> risposta; // the question asked, and the answer
        bool spostato;
    };
    const Caso casi[] = {
        {"exactly on the old inscribed circle", {kCentro.x + R, kCentro.y, 0}, std::nullopt, true},
        {"just beyond it, No", {kCentro.x + R + 0.01, kCentro.y, 0}, os::mb::No, false},
        {"far beyond, Yes", {kCentro.x, kCentro.y + 2 * R, 0}, os::mb::Yes, true},
    };
    cad::Point centro = kCentro;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.perche);
        finestre.messaggi->clear();
        if (c.risposta) finestre.messaggi->answer(*c.risposta);
        input->point(c.punto);
        p2.cbPuntoCentrale_Click();
        EXPECT_EQ(richieste().back(), "Selezionare il nuovo punto centrale della rotatoria: ");
        ASSERT_EQ(finestre.messaggi->shown().size(), c.risposta ? 1u : 0u);
        if (c.risposta) {
            const auto& m = finestre.messaggi->shown()[0];
            EXPECT_EQ(
                m.text.rfind(
                    "Attenzione!\nLa traslazione del centro della rotatoria risulta eccessiva", 0),
                0u);
            EXPECT_NE(m.text.find("\n\nProcedere ugualmente?"), std::string::npos);
            EXPECT_EQ(m.flags, 4148);
            EXPECT_EQ(m.title, " Informazione");
        }
        if (c.spostato) centro = c.punto;
        EXPECT_EQ(centriAnello(doc), (std::set<std::pair<double, double>>{{centro.x, centro.y}}));
        EXPECT_EQ(lbNOTA.isVisible(), c.risposta == os::mb::Yes);
        EXPECT_FALSE(figlio<QPushButton>(p2, "cbIndietro").isEnabled());
        EXPECT_TRUE(p2.isVisible());
        // The shift is measured from the picked circle's centre until the forward step.
        EXPECT_NEAR(stato().SelezioneRotatoria.CentroSelezionato->x, kCentro.x, 1e-9);
    }
    EXPECT_EQ(lbSelCentro.text(), "[Modificato]");
    EXPECT_EQ(lbSelCentro.styleSheet(), "color: rgb(0, 192, 0);");
    // The old roundabout is gone but its backup; no record written yet.
    EXPECT_EQ(entitaDelProgetto("Ramo"), 0);
    EXPECT_EQ(cerchio.Layer(), layer::Bak);
    EXPECT_EQ(cerchio.GetXData("").values, record);
    prova::salvaFinestra(p2, "ufAnuGEN1_MODIFICA");
    // The buttons in one row along the bottom, below the note, in their order.
    {
        const char* fila[] = {"btSalva", "cbAnteprima", "cbAnnulla", "cbHelp",
                              "cbDM",    "cbIndietro",  "cbAvanti"};
        const QWidget& primo = figlio<QPushButton>(p2, fila[0]);
        const int centroFila = primo.mapTo(&p2, primo.rect().center()).y();
        EXPECT_GT(centroFila, lbNOTA.mapTo(&p2, lbNOTA.rect().bottomLeft()).y());
        int destra = -1;
        for (const char* nome : fila) {
            SCOPED_TRACE(nome);
            const QWidget& b = figlio<QPushButton>(p2, nome);
            const QRect r(b.mapTo(&p2, QPoint(0, 0)), b.size());
            EXPECT_EQ(r.center().y(), centroFila);
            EXPECT_GT(r.left(), destra);
            EXPECT_LE(r.right(), p2.width());
            destra = r.right();
        }
        EXPECT_LT(figlio<QPushButton>(p2, "cbDM").width(),
                  figlio<QPushButton>(p2, "cbAnnulla").width());
        // Tab goes forward, back, into the ring's rows, then to the other buttons.
        std::vector<std::string> tab;
        const std::set<std::string> seguiti = {"cbAvanti",  "cbIndietro", "tbDi",        "cbHelp",
                                               "cbAnnulla", "btSalva",    "cbAnteprima", "cbDM"};
        QWidget* w = &figlio<QPushButton>(p2, "cbAvanti");
        for (int k = 0; k < 100 && tab.size() < seguiti.size(); ++k, w = w->nextInFocusChain())
            if (seguiti.count(w->objectName().toStdString()))
                tab.push_back(w->objectName().toStdString());
        EXPECT_EQ(tab, (std::vector<std::string>{"cbAvanti", "cbIndietro", "tbDi", "cbHelp",
                                                 "cbAnnulla", "btSalva", "cbAnteprima", "cbDM"}));
    }

    // Forward: the ring at the new centre with a valid record, the view on
    // it, and then page 3 on arm 1.
    int aperture = 0;
    ProceduraModifica().ruolo().apriPaginaRami = [&] {
        ++aperture;
        EXPECT_FALSE(p2.isVisible());
        EXPECT_EQ(centriAnello(doc), (std::set<std::pair<double, double>>{{centro.x, centro.y}}));
        const cad::Circle& nuovo = stato().EntitaAnello.CerchioEsterno;
        EXPECT_NE(nuovo.Layer(), layer::Bak);
        EXPECT_NEAR(nuovo.Center().y, centro.y, 1e-9);
        const auto valori = nuovo.GetXData("").values;
        EXPECT_TRUE(RecordValido(valori));
        EXPECT_EQ(valori.size(), record.size());
        EXPECT_EQ(app.state()->requests.back().kind, cad::ViewRequest::ZoomCenter);
        EXPECT_DOUBLE_EQ(app.state()->requests.back().center.y, centro.y);
        EXPECT_DOUBLE_EQ(app.state()->requests.back().magnification, 4 * R);
        EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
        return true;
    };
    p2.cbAvanti_Click();
    EXPECT_EQ(aperture, 1);
    EXPECT_FALSE(p2.isVisible());
    EXPECT_NEAR(stato().SelezioneRotatoria.CentroSelezionato->y, centro.y, 1e-9);
    EXPECT_NEAR(stato().DatiAnello.CentroRotatoria.y, centro.y, 1e-9);
    EXPECT_EQ(finestre.messaggi->shown().size(), 1u); // the last question only

    // The drawing as ezdxf reads it: clean, the backup circle and its text on
    // "ANULO_CAD_BAK", the new ring tagged, the record whole.
    const fs::path file = prova::cartellaArtefatti("design") / "modifica_pagina2.dxf";
    cad::dxf::write(doc, file.string());
    int esito = 0;
    const auto righe = prova::verificaEzdxf("verifica_dxf.py", file, esito);
    ASSERT_EQ(esito, 0);
    int bak = 0, anello = 0;
    for (const auto& r : righe) {
        if (prova::rigaComuneEzdxf(r)) continue;
        if (r.at(0) == "ENT" && r.at(2) == layer::Bak) ++bak;
        if (r.at(0) == "ENT" && r.at(2) != layer::Bak && r.size() > 3 && r[3] == "R") ++anello;
        if (r.at(0) == "RECORD") {
            EXPECT_EQ(r.at(1), std::to_string(record.size()));
        }
    }
    EXPECT_EQ(bak, 2);
    EXPECT_GT(anello, 5);
    (void)prima;
}

TEST_F(ProvaModifica, SenzaNuovoCentroAnteprimaEAvantiRidisegnanoNelVecchioCentro) {
    // No arm page to go to.
    ProceduraModifica().ruolo().apriPaginaRami = {};
    UfAnuGEN1& p2 = finoAPagina2();
    // Preview: the ring at the old centre with the record, then the closing click.
    input->point({0, 0, 0});
    p2.cbAnteprima_Click();
    EXPECT_EQ(richieste().back(), "Fare clik sull'area di disegno per uscire");
    EXPECT_EQ(centriAnello(doc), (std::set<std::pair<double, double>>{{kCentro.x, kCentro.y}}));
    EXPECT_TRUE(RecordValido(stato().EntitaAnello.CerchioEsterno.GetXData("").values));
    EXPECT_NE(stato().EntitaAnello.CerchioEsterno, cad::Entity(cerchio));
    EXPECT_FALSE(stato().StatoComando.bAnteprima);
    EXPECT_TRUE(p2.isVisible());
    // The backup keeps the record it had.
    EXPECT_EQ(cerchio.GetXData("").values, record);

    // Forward with no arm page to go to: the ring again, and the page comes back.
    p2.cbAvanti_Click();
    EXPECT_EQ(centriAnello(doc), (std::set<std::pair<double, double>>{{kCentro.x, kCentro.y}}));
    EXPECT_TRUE(RecordValido(stato().EntitaAnello.CerchioEsterno.GetXData("").values));
    EXPECT_EQ(cerchio.GetXData("").values, record);
    EXPECT_TRUE(p2.isVisible());
    EXPECT_TRUE(testiMostrati().empty());

    // Saving: the dialog proposes the project's name; the file holds the pages.
    const fs::path salvato = finestre.cartella / "Rotonda.anu";
    finestre.dialoghi->choose(salvato.string());
    p2.btSalva_Click();
    ASSERT_EQ(finestre.dialoghi->asked().size(), 1u);
    EXPECT_EQ(finestre.dialoghi->asked()[0].request.fileName, "Rotonda.anu");
    EXPECT_EQ(finestre.dialoghi->asked()[0].request.title, "Salva progetto rotatoria");
    ProgettoRotonda letto;
    ASSERT_TRUE(letto.Carica(salvato.string()));
    EXPECT_EQ(letto.NomeProgetto, "Rotonda");
    EXPECT_EQ(letto.NumeroRami(), kRami);
    ASSERT_EQ(testiMostrati().size(), 1u);
    EXPECT_NE(testiMostrati()[0].find("Dati rotonda salvati in: "), std::string::npos);
}

TEST_F(ProvaModifica, AnnullaDaOgniPaginaChiudeUnaVoltaEAvvisaSeLaRotatoriaECancellata) {
    // Page 1, by its close box: the user's layer, the host, the pages; the drawing as the pick left
    // it.
    input->point(sulCerchio(kCentro, R));
    comando9();
    const int entita = doc.ModelSpace().Count();
    ProceduraModifica().pagina1().close();
    EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
    EXPECT_EQ(RichiesteFinestraHost().back(), "AttivaAutoCAD");
    EXPECT_NE(std::find(RichiesteFinestraHost().begin(), RichiesteFinestraHost().end(), "Abilita"),
              RichiesteFinestraHost().end());
    EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
    EXPECT_FALSE(ProceduraModifica().pagina2Caricata());
    EXPECT_EQ(doc.ModelSpace().Count(), entita);
    EXPECT_TRUE(testiMostrati().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Page 2 after a centre pick: the user is told once where the old roundabout is kept.
    doc.ActiveLayer(doc.Layers().Item("STRADE"));
    UfAnuGEN1& p2 = finoAPagina2();
    input->point({kCentro.x + 5, kCentro.y, 0});
    p2.cbPuntoCentrale_Click();
    ASSERT_TRUE(testiMostrati().empty());
    figlio<QPushButton>(p2, "cbAnnulla").click();
    ProceduraModifica().annulla(); // a second closing does nothing
    ASSERT_EQ(testiMostrati(), std::vector<std::string>{kAvvisoRotatoriaCancellata});
    EXPECT_EQ(finestre.messaggi->shown()[0].title, " Informazione");
    EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
    EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
    EXPECT_FALSE(ProceduraModifica().pagina2Caricata());
    // The new ring only, and the backups, which a new pick on "ANULO_CAD_BAK" can take.
    EXPECT_EQ(centriAnello(doc), (std::set<std::pair<double, double>>{{kCentro.x + 5, kCentro.y}}));
    EXPECT_EQ(cerchio.Layer(), layer::Bak);
    EXPECT_EQ(cerchio.GetXData("").values, record);
}

TEST_F(ProvaModifica, LeCaselleVuoteDellaPagina2RiprendonoIValoriDellaModifica) {
    UfAnuGEN1& p2 = finoAPagina2();
    const std::pair<UfAnuGEN1::Misura, const char*> casi[] = {{UfAnuGEN1::Di, "50"},
                                                              {UfAnuGEN1::LargCorsiaAnello, "6"},
                                                              {UfAnuGEN1::LargFasciaVal, "1"},
                                                              {UfAnuGEN1::LargBanchina, "1"}};
    const char* nomi[] = {"tbDi", "tbLargCorsiaAnello", "tbLargFasciaVal", "tbLargBanchina"};
    for (const auto& [misura, atteso] : casi) {
        auto& casella = figlio<QLineEdit>(p2, nomi[misura]);
        casella.setText("0,");
        p2.Casella_Exit(misura);
        EXPECT_EQ(casella.text().toStdString(), atteso) << nomi[misura];
    }
    // Back to page 1 before a centre pick, with what the user left in it.
    figlio<QPushButton>(p2, "cbIndietro").click();
    EXPECT_FALSE(p2.isVisible());
    EXPECT_TRUE(ProceduraModifica().pagina1().isVisible());
}

TEST_F(ProvaModifica, UnaSecondaModificaFaUnaSecondaCopiaEUnCerchioDiRiservaNonNeFaAltre) {
    // The roundabout modified once: its ring redrawn with the record.
    UfAnuGEN1& p2 = finoAPagina2();
    p2.cbAvanti_Click();
    ProceduraModifica().scaricaPagina3();
    ProceduraModifica().scaricaPagina1();
    ProceduraModifica().scaricaPagina2();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    input->point(sulCerchio(kCentro, R));
    comando9();
    EXPECT_FALSE(stato().SelezioneRotatoria.bErroreSelezione);
    int cerchi = 0, testi = 0;
    for (const cad::Entity& e : suLayer(layer::Bak)) {
        cerchi += e.is<cad::Circle>();
        testi += e.is<cad::Text>();
    }
    EXPECT_EQ(cerchi, 2);
    EXPECT_EQ(testi, 2);

    // A circle that is itself a backup (as the recover command picks it, with
    // the layers prepared by its caller) is taken as it is: no further copy.
    ProceduraModifica().scaricaPagina1();
    ProceduraModifica().scaricaPagina2();
    // The circle left in place by the pick is gone, as the pages' redraw erases it.
    for (cad::Entity e : doc.ModelSpace().entities())
        if (e.is<cad::Circle>() && e.Layer() != layer::Bak && RecordValido(e.GetXData("").values))
            e.Delete();
    const int entita = doc.ModelSpace().Count();
    doc.Layers().Item(layer::Bak).LayerOn(true);
    for (const char* l : {layer::Costruzioni, layer::Assi, layer::Banchina})
        doc.Layers().Item(l).LayerOn(false);
    stato().SelezioneRotatoria.bRecupero = true;
    input->point(sulCerchio(kCentro, R));
    EXPECT_EQ(SelezionaRotatoria(), EsitoSelezione::Accettata);
    EXPECT_TRUE(stato().SelezioneRotatoria.bCerchioBAK);
    EXPECT_EQ(doc.ModelSpace().Count(), entita);
    EXPECT_EQ(stato().EntitaAnello.CerchioEsterno.Layer(), layer::Bak);
    EXPECT_FALSE(doc.Layers().Item(layer::Bak).LayerOn());
    EXPECT_TRUE(fs::exists(fileDiLavoro()));
}

TEST_F(ProvaModifica, SenzaCopiaDiRiservaOFileDiLavoroLaModificaSiFerma) {
    struct Caso {
        const char* perche;
        std::function<void()> guasta;
        const char* messaggio;
        int copieRiserva;
    };
    const Caso casi[] = {
        {"the circle's layer locked: it cannot go to the backup layer",
         [&] { doc.Layers().Item(layer::Costruzioni).Lock(true); },
         "la copia di riserva non è stata creata", 0},
        {"Tmp is a file: the work file cannot be written",
         [&] {
             fs::remove_all(inst / "Tmp");
             prova::scriviTesto(inst / "Tmp", "non una cartella");
         },
         "Impossibile scrivere il file di lavoro", 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        c.guasta();
        finestre.messaggi->clear();
        const int entita = doc.ModelSpace().Count();
        input->point(sulCerchio(kCentro, R));
        comando9();
        ASSERT_EQ(finestre.messaggi->shown().size(), 1u);
        EXPECT_NE(finestre.messaggi->shown()[0].text.find(c.messaggio), std::string::npos)
            << finestre.messaggi->shown()[0].text;
        EXPECT_TRUE(stato().SelezioneRotatoria.bErroreSelezione);
        EXPECT_EQ(RichiesteFinestraHost().back(), "Abilita");
        EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
        // Never two circles in place, which the redraw would erase with no backup left.
        int inPosto = 0;
        for (const cad::Entity& e : doc.ModelSpace().entities())
            inPosto +=
                e.is<cad::Circle>() && e.Layer() != layer::Bak && e.GetXData("").values == record;
        EXPECT_EQ(inPosto, 1);
        EXPECT_EQ(static_cast<int>(suLayer(layer::Bak).size()), 2 * c.copieRiserva);
        EXPECT_EQ(doc.ModelSpace().Count(), entita + 2 * c.copieRiserva);
        doc.Layers().Item(layer::Costruzioni).Lock(false);
    }
}

} // namespace
