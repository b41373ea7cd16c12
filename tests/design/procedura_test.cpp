// The new design's start and its pages 1 and 2 offscreen, over a drawing of the
// built-in host with scripted picks, answers and file dialogs.
#include "avvio/avvio_host.h"
#include "avvio/comandi_programma.h"
#include "data/cancella_rotatoria.h"
#include "data/dati_pagine.h"
#include "data/dati_rami.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/progetto_rotonda.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "design/avvia_inserimento.h"
#include "design/immagini_progetto.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/procedura.h"
#include "design/prova_procedura.h"
#include "engine/disegna_anello.h"
#include "engine/prova_motore.h"
#include "platform/cad/dxf.h"
#include "platform/cad/utf8.h"
#include "platform/host/host_window.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

using prova::figlio;
using prova::ProvaProcedura;

// Runs the command through its registered code rather than through avvia(), so registration, the
// layer switch and the way back after Annulla are all covered in one pass.
TEST_F(ProvaProcedura, IlComando4AvviaLaPagina1SopraIlHostConIlLayerCostruzioniCorrente) {
    // The user works on a layer of his own while the construction layer is frozen.
    CaricaFileSistema(kFileSistema, 1);
    cad::Layer utente = doc.Layers().Add("STRADE");
    doc.ActiveLayer(utente);
    doc.Layers().Item(layer::Costruzioni).Freeze(true);

    RegistraComandiProgetto();
    ASSERT_TRUE(ComandoRegistrato(4));
    EseguiCodiceComando(4);

    ASSERT_TRUE(ProceduraProgetto().pagina1Caricata());
    UfAnuGen& p1 = ProceduraProgetto().pagina1();
    EXPECT_TRUE(p1.isVisible());
    EXPECT_TRUE(stato().StatoComando.bNuovoProgetto);
    EXPECT_EQ(doc.ActiveLayer().Name(), layer::Costruzioni);
    // Being current is not enough: the layer was frozen above, so the start must also have thawed
    // it.
    EXPECT_FALSE(doc.ActiveLayer().Freeze());
    // While the construction layer is current, the session state keeps the user's layer; after
    // Annulla the same name has to be the current one again.
    EXPECT_EQ(stato().SessioneCAD.LayerCorrente.Name(), "STRADE");
    // Nothing has been typed in the name box yet, so the title falls back to "Progetto_" before
    // the extension.
    EXPECT_EQ(p1.windowTitle().toStdString(),
              "AnuloCAD 2014 - Disegno assistito rotatorie   FASE 1 di 3  [Progetto_.anu]");
    // The default project of three arms is in page 2's boxes.
    EXPECT_EQ(ProceduraProgetto().pagina2().tbDi(), "70");
    prova::salvaFinestra(p1, "ufAnuGen");

    // Annulla gives the user's layer back and unloads the pages.
    figlio<QPushButton>(p1, "cbAnnulla").click();
    EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
    EXPECT_FALSE(ProceduraProgetto().pagina1Caricata());
    EXPECT_FALSE(ProceduraProgetto().pagina2Caricata());
}

TEST_F(ProvaProcedura, IlTitoloSegueIlNomeDigitatoEChiudereLaPaginaEComeAnnulla) {
    CaricaFileSistema(kFileSistema, 1);
    doc.Layers().Add("STRADE");
    // The page starts with an empty name, so the keys sent below make up the whole of it.
    UfAnuGen& p1 = avvia("");
    auto& nome = figlio<QLineEdit>(p1, "tbNomeProg");
    // Key events arrive one character at a time, as from a user, so the title has to follow typing
    // and not just a text set by the program.
    QTest::keyClicks(&nome, "Rondo");
    const std::string titolo = "AnuloCAD 2014 - Disegno assistito rotatorie   FASE 1 di 3  [Rondo.anu]";
    EXPECT_EQ(p1.windowTitle().toStdString(), titolo);
    // A new arm count brings its defaults, not the default project's name.
    for (const char* rami : {"5", "3"}) {
        p1.setTbNumRami(rami);
        EXPECT_EQ(ProceduraProgetto().pagina2().tbDi(), "70");
        EXPECT_EQ(p1.windowTitle().toStdString(), titolo) << rami;
    }

    // The first pass closes page 1, the second goes on and closes page 2. Either way the user's
    // layer must come back and both pages must be unloaded.
    for (bool pagina2 : {false, true}) {
        SCOPED_TRACE(pagina2);
        // Each pass sets the user's layer itself, because avvia() makes the construction layer
        // current and the check after the close needs a known layer to return to.
        doc.ActiveLayer(doc.Layers().Item("STRADE"));
        UfAnuGen& p = avvia();
        ASSERT_EQ(doc.ActiveLayer().Name(), layer::Costruzioni);
        if (pagina2) p.cbAvanti_Click();
        // The two pages are different classes, so one branch is cast to QWidget to give the
        // conditional expression a common type.
        QWidget& aperta = pagina2 ? static_cast<QWidget&>(ProceduraProgetto().pagina2()) : p;
        // close() sends the window's close event, which is a different way in from a click on
        // Annulla.
        aperta.close();
        EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
        EXPECT_FALSE(ProceduraProgetto().pagina1Caricata());
        EXPECT_FALSE(ProceduraProgetto().pagina2Caricata());
        // Carries out pending deleteLater() calls at once. No event loop runs between the passes,
        // and without this the next avvia() could start beside pages still waiting to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ProvaProcedura, IlNumeroDiRamiSiLimitaDa3A7EAbilitaIRamiEdIlSuoSchema) {
    struct Caso {
        const char* scritto;
        const char* mostrato;
        int abilitati; // toponym boxes enabled (3..7 means arms 1..n)
        const char* schema;
    };
    // The rows share one page and run in this order. "9" is cut to "7", "1" and "0" are raised to
    // "3", and "x" expects "04" with four arms only because the row before left them there. Moving
    // a row can change what the next one should show.
    const Caso casi[] = {
        {"9", "7", 7, "_7_"}, {"1", "3", 3, "_3_"}, {"0", "3", 3, "_3_"},
        {"4", "4", 4, "_4_"}, {"04", "04", 4, "_4_"}, // not one of the five texts: nothing changes
        {"x", "04", 4, "_4_"},                        // refused, the count stays
    };
    UfAnuGen& p1 = avvia("Rotonda", "3");
    // Set while only three arms are enabled. No row before the end touches it, so the checks after
    // the loop can tell whether changing the count loses the text of a disabled arm.
    p1.setTbDescrRamo(6, "Via Sei");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scritto);
        finestre.messaggi->clear();
        p1.setTbNumRami(c.scritto);
        EXPECT_EQ(p1.tbNumRami(), c.mostrato);
        for (int k = 3; k <= 7; ++k)
            EXPECT_EQ(figlio<QLineEdit>(p1, QString("tbDescrRamo%1").arg(k)).isEnabled(), k <= c.abilitati) << k;
        // Only the end of the path is matched, for example "Image\_4_.gif", so the folder in front
        // of it does not matter. For "04" and "x" it is still the four-arm picture.
        EXPECT_NE(p1.immagineMostrata().find(std::string("Image\\") + c.schema + ".gif"), std::string::npos);
        // Numbers out of range are corrected silently; only the text that is not a number brings
        // up a message.
        EXPECT_EQ(finestre.messaggi->shown().size(), std::string(c.scritto) == "x" ? 1u : 0u);
    }
    // The picture the page resolved is one the build drew.
    EXPECT_TRUE(fs::exists(os::nativePicturePath(p1.immagineMostrata())));
    EXPECT_FALSE(figlio<QLabel>(p1, "ImageAnu").pixmap().isNull());
    // The toponym of a disabled arm is kept and still stored.
    EXPECT_EQ(p1.tbDescrRamo(6), "Via Sei");
    p1.setTbNumRami("4");
    p1.cbAvanti_Click();
    // Arms count from 1, so index 6 gets the letter F, and the stored name is that letter, a dash
    // and the toponym. It is stored although the count is 4.
    EXPECT_EQ(stato().DatiRamo.NomeRamo[6], "F - Via Sei");
    EXPECT_EQ(stato().DatiGenerali.NumRami, 4);
}

// Spaces alone count as an empty name, yet spaces around a real name are not trimmed. They belong
// to the tag and the title, so trimming them in one place would make the two disagree.
TEST_F(ProvaProcedura, UnNomeDiSoliSpaziERifiutatoGliSpaziIntorniRestanoNelTag) {
    UfAnuGen& p1 = avvia("   ");
    p1.cbAvanti_Click();
    ASSERT_EQ(testiMostrati(), std::vector<std::string>{"Il campo Nome Progetto è obbligatorio!"});
    EXPECT_EQ(finestre.messaggi->shown()[0].title, " Informazione");
    EXPECT_EQ(finestre.messaggi->shown()[0].flags, 4144);
    EXPECT_FALSE(ProceduraProgetto().pagina2().isVisible());

    p1.setTbNomeProg(" Rotonda ");
    p1.cbAvanti_Click();
    // Two spaces follow the dash: one from the separator, one from the name as typed.
    EXPECT_EQ(stato().XDataEntita.ValoriXData[0].toString(), "AnuloCAD -  Rotonda ");
    EXPECT_EQ(stato().XDataEntita.ValoriXData[1].toString(), "R");
    EXPECT_FALSE(p1.isVisible());
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    EXPECT_TRUE(p2.isVisible());
    EXPECT_EQ(p2.windowTitle().toStdString(),
              "AnuloCAD 2014 - Disegno assistito rotatorie   FASE 2 di 3  [ Rotonda .anu]");
}

// A name "Modifica rotatoria" would refuse later is refused here, before
// anything is drawn; 64 characters, accented ones too, still pass.
TEST_F(ProvaProcedura, UnNomeCheLaModificaRifiuterebbeNonPassaLaPagina1) {
    // The text has 21 characters but 22 bytes in UTF-8, since "è" takes two. The loop counts
    // characters and adds 43 dashes, ending at 64 characters and 65 bytes, so a limit measured in
    // bytes would wrongly refuse it.
    std::string sessantaquattro = "Rotatoria Sant'Anna è";
    while (cad::utf8::countChars(sessantaquattro) < 64)
        sessantaquattro += "-";
    const struct {
        std::string nome, messaggio;
    } rifiutati[] = {
        {sessantaquattro + "x", "Il nome del progetto è più lungo di 64 caratteri."},
        {"Rotatoria S.S.16/S.P.5",
         "Il nome del progetto \"Rotatoria S.S.16/S.P.5\" contiene un separatore di percorso "
         "(\"/\" o \"\\\")."},
    };
    UfAnuGen& p1 = avvia("Rotonda");
    // Both names are tried on the same page: each must give its one message and leave page 1 on
    // show.
    for (const auto& c : rifiutati) {
        SCOPED_TRACE(c.nome);
        finestre.messaggi->clear();
        p1.setTbNomeProg(c.nome);
        p1.cbAvanti_Click();
        ASSERT_EQ(testiMostrati(), std::vector<std::string>{c.messaggio});
        EXPECT_EQ(finestre.messaggi->shown()[0].title, " Informazione");
        EXPECT_TRUE(p1.isVisible());
        EXPECT_FALSE(ProceduraProgetto().pagina2().isVisible());
        // The tag still holds the bare program name, which shows that the refused name was not
        // written before the check.
        EXPECT_EQ(stato().XDataEntita.ValoriXData[0].toString(), "AnuloCAD");
    }
    finestre.messaggi->clear();
    // The longest allowed name goes through on the page that has just refused two others, so a
    // refusal must leave nothing behind that blocks the next try.
    p1.setTbNomeProg(sessantaquattro);
    p1.cbAvanti_Click();
    EXPECT_TRUE(testiMostrati().empty());
    EXPECT_TRUE(ProceduraProgetto().pagina2().isVisible());
    EXPECT_EQ(stato().XDataEntita.ValoriXData[0].toString(), "AnuloCAD - " + sessantaquattro);
}

// The place, the town and the street names of the arms shown go into the
// project file and the record: what a load would refuse is refused here.
TEST_F(ProvaProcedura, UnTestoCheIlFileNonRiprenderebbeNonPassaLaPagina1) {
    UfAnuGen& p1 = avvia("Rotonda", "4");
    p1.setTbLocalita(std::string(65, 'l'));
    // The tab is the control character the check has to find; index 3 is arm C, the letter named
    // in the message.
    p1.setTbDescrRamo(3, "Via\tRoma");
    p1.setTbDescrRamo(5, std::string(200, 'e')); // arm E is not in a four-arm roundabout
    p1.cbAvanti_Click();
    // The two faults arrive in a single message box, one per line, the place before the arms. The
    // vector therefore has one element, not two.
    EXPECT_EQ(testiMostrati(),
              std::vector<std::string>{"Il nome della località è più lungo di 64 caratteri.\n"
                                       "Il nome dell'ingresso C contiene caratteri di controllo."});
    EXPECT_TRUE(p1.isVisible());
    EXPECT_FALSE(ProceduraProgetto().pagina2().isVisible());
    EXPECT_EQ(stato().XDataEntita.ValoriXData[0].toString(), "AnuloCAD");

    finestre.messaggi->clear();
    // Exactly 64 characters are allowed. Arm E still holds its 200, so page 2 opening also proves
    // that arms beyond the count are not checked.
    p1.setTbLocalita(std::string(64, 'l'));
    p1.setTbDescrRamo(3, "Via Roma");
    p1.cbAvanti_Click();
    EXPECT_EQ(testiMostrati(), std::vector<std::string>{});
    EXPECT_TRUE(ProceduraProgetto().pagina2().isVisible());
}

TEST_F(ProvaProcedura, UnaRotondaConLoStessoNomeNelDisegnoSiCancellaSoloSeLUtenteAcconsente) {
    // Draws the ring that the later starts will find in the drawing under the same project name.
    finoAlCentro({100, 100, 0});
    // A backup copy of it on the backup layer.
    cad::Entity copia = doc.ModelSpace().AddCircle({100, 100, 0}, 5);
    copia.Layer(layer::Bak);
    // The copy bears the project's tag as well, so a deletion going by the tag alone would take it
    // along with the ring.
    AttaccaTag(copia);
    // The pages are unloaded and their deletion carried out, while the ring stays in the drawing.
    // The starts in the loop thus meet it as a new design would.
    ProceduraProgetto().scaricaPagina1();
    ProceduraProgetto().scaricaPagina2();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(cerchiEsterniDelProgetto(), 1);

    // No has to come before Yes: after Yes the ring is gone and there would be nothing left to ask
    // about. No keeps the ring and page 1; Yes erases the ring and leaves page 1.
    for (int risposta : {os::mb::No, os::mb::Yes}) {
        SCOPED_TRACE(risposta);
        finestre.messaggi->clear();
        finestre.messaggi->answer(risposta);
        UfAnuGen& p1 = avvia();
        p1.cbAvanti_Click();
        ASSERT_EQ(finestre.messaggi->shown().size(), 1u);
        EXPECT_NE(finestre.messaggi->shown()[0].text.find("\"Rotonda\""), std::string::npos);
        EXPECT_EQ(os::mb::buttonsOf(finestre.messaggi->shown()[0].flags), os::mb::YesNo);
        EXPECT_EQ(cerchiEsterniDelProgetto(), risposta == os::mb::Yes ? 0 : 1);
        EXPECT_EQ(p1.isVisible(), risposta == os::mb::No);
    }
    EXPECT_TRUE(RotatoriaNelDisegno("Rotonda") == false);
    EXPECT_NO_THROW(copia.Layer()); // the backup is still there
}

TEST_F(ProvaProcedura, UnCaricamentoAnnullatoLasciaIlProgettoNuovoELaCartellaProgettiEsiste) {
    UfAnuGen& p1 = avvia("Rotonda", "5");
    // The answer is queued before the click, because the dialog takes it while
    // cbCaricaDati_Click() is running.
    finestre.dialoghi->cancel();
    p1.cbCaricaDati_Click();
    ASSERT_EQ(finestre.dialoghi->asked().size(), 1u);
    const auto& r = finestre.dialoghi->asked()[0].request;
    // The dialog opens in "progetti" under the parent path of the install folder. That folder must
    // exist by then, even though the user cancels.
    const fs::path attesa = fs::path(prova::cartellaInstallazione()).parent_path() / "progetti";
    EXPECT_EQ(fs::path(r.initialFolder), attesa);
    EXPECT_TRUE(fs::is_directory(attesa));
    EXPECT_EQ(r.filter, "File dati rotatoria (.anu)|*.anu");
    EXPECT_EQ(r.fileName, "*.anu");
    // A cancelled load must not clear this flag; a project that was really read from a file has it
    // false.
    EXPECT_TRUE(stato().StatoComando.bNuovoProgetto);
    EXPECT_EQ(p1.tbNumRami(), "5");
    // The count changed afterwards still brings its defaults, and both pages agree on it.
    p1.setTbNumRami("6");
    p1.cbAvanti_Click();
    EXPECT_EQ(stato().DatiGenerali.NumRami, 6);
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    input->point({0, 0, 0});
    p2.cbPuntoCentrale_Click();
    // Asked again after the pick, because drawing from page 2 with an old count would bring back
    // the five arms of the start.
    EXPECT_EQ(stato().DatiGenerali.NumRami, 6);
}

TEST_F(ProvaProcedura, ILimitiDellAnelloMostranoOgniMessaggioNelLoroOrdine) {
    const std::string m1 = "Il 'dimetro inscritto' non può essere inferiore a 14 m. o superiore a 200 m.";
    const std::string m2 = "La 'larghezza anello' non può essere inferiore a 5 m. o superiore a 12 m.";
    const std::string m3 =
        "La 'larghezza fascia valicabile' non può essere inferiore a 0,10 m. o superiore a 3 m.";
    const std::string m4 = "Attenzione\nImpossibile tracciare 'isola centrale'. \nRidurre 'Fascia valicabile' o "
                           "'Larghezza anello'.";
    const std::string m5 = "La 'larghezza banchina' non può essere inferiore a 0,10 m. o superiore a 3 m.";
    struct Caso {
        const char *di, *corsia, *fascia, *banchina;
        std::vector<std::string> messaggi;
    };
    // The first two rows sit on the limits, which are allowed. m4 appears when half the diameter
    // less ring width and strip leaves nothing: 24/2 - 12 - 0.10 = -0.10, whereas 30/2 - 12 - 0.10
    // = 2.90 leaves an island. The last two rows break several rules together, so one failure must
    // not stop the later checks, and the messages must keep this order.
    const Caso casi[] = {
        {"14", "5", "0.10", "0.10", {}},
        {"200", "12", "3", "3", {}},
        {"13.99", "5", "1", "1", {m1}},
        {"200.01", "7", "1", "1", {m1}},
        {"24", "12", "0.10", "1", {m4}},
        {"30", "12", "0.10", "1", {}},
        {"70", "7", "0.09", "1", {m3}},
        {"70", "7", "1", "3.01", {m5}},
        {"10", "4", "5", "1", {m1, m2, m3, m4}},
        {"10", "4", "5", "0", {m1, m2, m3, m4, m5}},
    };
    avvia().cbAvanti_Click();
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.di) + " " + c.corsia + " " + c.fascia + " " + c.banchina);
        finestre.messaggi->clear();
        p2.setTbDi(c.di);
        p2.setTbLargCorsiaAnello(c.corsia);
        p2.setTbLargFasciaVal(c.fascia);
        p2.setTbLargBanchina(c.banchina);
        // "Avanti >" stores and checks before it goes on to the arms.
        p2.cbAvanti_Click();
        EXPECT_EQ(testiMostrati(), c.messaggi);
        // The radius is stored even in the rows that are refused: "13.99" leaves 6.995 in the
        // state.
        EXPECT_DOUBLE_EQ(stato().DatiAnello.RaggioEsterno, *LeggiNumero(c.di) / 2);
        for (const auto& m : finestre.messaggi->shown()) {
            EXPECT_EQ(m.title, " Attenzione");
            EXPECT_EQ(m.flags, 4144);
        }
    }
}

TEST_F(ProvaProcedura, UnTestoCheNonENumeroERifiutatoENonSiMemorizza) {
    avvia().cbAvanti_Click();
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    p2.setTbDi("55");
    p2.setTbLargFasciaVal("1x5"); // pasted: the key filter never saw it
    // A marker that matches neither the typed diameter (55/2 = 27.5) nor the default one (70/2 =
    // 35). If it survives, not even the valid box was stored beside the bad one.
    stato().DatiAnello.RaggioEsterno = 12.5;
    p2.cbPuntoCentrale_Click();
    ASSERT_EQ(finestre.messaggi->shown().size(), 1u);
    EXPECT_NE(finestre.messaggi->shown()[0].text.find("Larghezza fascia valicabile"), std::string::npos);
    EXPECT_EQ(stato().DatiAnello.RaggioEsterno, 12.5);
    // The texts are checked before the user is asked for a point, so a bad box never costs a pick
    // in the drawing.
    EXPECT_TRUE(input->asked().empty());
}

TEST_F(ProvaProcedura, LasciareUnaCasellaVuotaRimetteIlValorePredefinito) {
    avvia().cbAvanti_Click();
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    struct Caso {
        UfAnuGEN1::Misura misura;
        const char *scritto, *atteso;
    };
    // Empty texts and unfinished ones such as "0,", "0." or "." go back to the box's own default,
    // while "0.0" is left as written. That default need not be the default project's value: the
    // shoulder falls back to "2" here, though a new design starts it at "1".
    const Caso casi[] = {{UfAnuGEN1::LargFasciaVal, "", "2"}, {UfAnuGEN1::LargFasciaVal, "0,", "2"},
                         {UfAnuGEN1::Di, "0.", "70"},         {UfAnuGEN1::Di, "0.0", "0.0"},
                         {UfAnuGEN1::LargBanchina, "0", "2"}, {UfAnuGEN1::LargCorsiaAnello, ".", "7"}};
    // Indexed by the Misura value of the row, so the names must stay in the order of that enum.
    const char* nomi[] = {"tbDi", "tbLargCorsiaAnello", "tbLargFasciaVal", "tbLargBanchina"};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scritto);
        auto& casella = figlio<QLineEdit>(p2, nomi[c.misura]);
        casella.setText(c.scritto);
        // The event is sent straight to the box, which works without real keyboard focus;
        // sendEvent() returns only after it has been handled, so the text can be read at once.
        QFocusEvent uscita(QEvent::FocusOut);
        QCoreApplication::sendEvent(&casella, &uscita);
        EXPECT_EQ(casella.text().toStdString(), c.atteso);
    }
}

TEST_F(ProvaProcedura, UnaMisuraNelDisegnoSiArrotondaADueDecimaliEdEscLaAnnulla) {
    avvia().cbAvanti_Click();
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    // One measure takes two answers: the first point, then the distance typed as a number. 69.996
    // rounds to 70.00 and is shown without the zeros, as "70".
    input->point({0, 0, 0}).number(69.996);
    p2.Misura_Click(UfAnuGEN1::Di);
    EXPECT_EQ(p2.tbDi(), "70");
    ASSERT_EQ(input->asked().size(), 2u);
    EXPECT_EQ(input->asked()[0].message, "Specificare diametro rotatoria (Primo punto): ");
    EXPECT_EQ(input->asked()[1].message, "Specificare diametro rotatoria (Secondo punto): ");
    input->point({0, 0, 0}).number(5.5);
    p2.Misura_Click(UfAnuGEN1::LargCorsiaAnello);
    EXPECT_EQ(p2.tbLargCorsiaAnello(), "5.5");
    // Escape at the prompt keeps the value the box had, and the page comes back.
    input->cancel();
    p2.Misura_Click(UfAnuGEN1::LargBanchina);
    EXPECT_EQ(p2.tbLargBanchina(), "1");
    EXPECT_TRUE(p2.isVisible());
}

TEST_F(ProvaProcedura, LeCorsieDellAnelloVannoDa1A4ConLaDomandaSopraUna) {
    avvia().cbAvanti_Click();
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    p2.setTbNumeroCorsie("1");
    // One answer for each step from 1 to 4. No does not hold the count back: it still goes up
    // every time.
    finestre.messaggi->answer(os::mb::No).answer(os::mb::No).answer(os::mb::No);
    p2.SelCorsie_SpinUp();
    EXPECT_EQ(p2.tbNumeroCorsie(), "2");
    p2.SelCorsie_SpinUp();
    p2.SelCorsie_SpinUp();
    EXPECT_EQ(p2.tbNumeroCorsie(), "4");
    p2.setTbNumeroCorsie("4");
    finestre.messaggi->answer(os::mb::No);
    // At the upper limit the question is asked once more but the count stays at 4, which makes
    // four messages in all.
    p2.SelCorsie_SpinUp();
    EXPECT_EQ(p2.tbNumeroCorsie(), "4");
    ASSERT_EQ(finestre.messaggi->shown().size(), 4u);
    EXPECT_EQ(finestre.messaggi->shown()[0].flags, 4148);
    EXPECT_EQ(finestre.messaggi->shown()[0].text.rfind("Attenzione! Corone giratorie", 0), 0u);
    p2.setTbNumeroCorsie("1");
    // Going down at 1 changes nothing and asks nothing, so the number of messages stays at four.
    p2.SelCorsie_SpinDown();
    EXPECT_EQ(p2.tbNumeroCorsie(), "1");
    EXPECT_EQ(finestre.messaggi->shown().size(), 4u);
}

TEST_F(ProvaProcedura, IlCentroSiScegliePiuVolteEdEscTornaAllaPagina) {
    avvia().cbAvanti_Click();
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    // Escape at the prompt: back to the page, nothing drawn, back still possible.
    input->cancel();
    p2.cbPuntoCentrale_Click();
    EXPECT_TRUE(p2.isVisible());
    EXPECT_EQ(cerchiEsterniDelProgetto(), 0);
    EXPECT_TRUE(figlio<QPushButton>(p2, "cbIndietro").isEnabled());
    // Going on by the button needs a ring in the drawing, so it stays disabled until a centre has
    // been picked.
    EXPECT_FALSE(figlio<QPushButton>(p2, "cbAvanti").isEnabled());

    input->point({10, 20, 0});
    p2.cbPuntoCentrale_Click();
    EXPECT_EQ(input->asked().back().message, "Selezionare il punto centrale della rotatoria: ");
    EXPECT_EQ(cerchiEsterniDelProgetto(), 1);
    // Once the ring is drawn the way back to page 1 closes, while next and preview open.
    EXPECT_FALSE(figlio<QPushButton>(p2, "cbIndietro").isEnabled());
    EXPECT_TRUE(figlio<QPushButton>(p2, "cbAvanti").isEnabled());
    EXPECT_TRUE(figlio<QPushButton>(p2, "cbAnteprima").isEnabled());
    EXPECT_EQ(figlio<QLabel>(p2, "lbSelCentro").text(), " ");
    const auto& viste = app.state()->requests;
    ASSERT_FALSE(viste.empty());
    EXPECT_EQ(viste.back().kind, cad::ViewRequest::ZoomCenter);
    // The view is centred on the picked point with twice the default diameter of 70 as its height,
    // so the whole ring fits with room around it.
    EXPECT_DOUBLE_EQ(viste.back().magnification, 2 * 70.0);
    EXPECT_DOUBLE_EQ(viste.back().center.x, 10);
    // The entity count after the first pick is the reference for the second: choosing another
    // centre must replace the ring, so neither the total nor the number of outer circles may grow.
    const std::size_t cerchiPrimo = doc.ModelSpace().Count();

    input->point({300, -40, 0});
    p2.cbPuntoCentrale_Click();
    EXPECT_EQ(cerchiEsterniDelProgetto(), 1);
    EXPECT_EQ(static_cast<std::size_t>(doc.ModelSpace().Count()), cerchiPrimo);
    EXPECT_EQ(centriAnello(), (std::set<std::pair<double, double>>{{300, -40}}));

    // The preview ends at a click or at Escape alike.
    input->cancel();
    p2.cbAnteprima_Click();
    EXPECT_EQ(input->asked().back().message, "Fare clik sull'area di disegno per uscire");
    EXPECT_FALSE(stato().StatoComando.bAnteprima);
    EXPECT_EQ(cerchiEsterniDelProgetto(), 1);
    EXPECT_TRUE(p2.isVisible());
}

TEST_F(ProvaProcedura, LaPagina2SalvaIlProgettoEPassaAlPrimoRamo) {
    UfAnuGEN1& p2 = finoAlCentro({0, 0, 0});
    // A folder of its own: other tests of this program write into "design" meanwhile.
    const fs::path file = prova::cartellaVuota("design_salva_pagina2") / "Rotonda.anu";
    finestre.dialoghi->choose(file.string());
    p2.btSalva_Click();
    ASSERT_EQ(finestre.dialoghi->asked().size(), 1u);
    EXPECT_EQ(finestre.dialoghi->asked()[0].request.fileName, "Rotonda.anu");
    EXPECT_EQ(finestre.dialoghi->asked()[0].request.title, "Salva progetto rotatoria");
    EXPECT_TRUE(fs::exists(file));

    // The fake page lives on this test's stack, and both the page table and the callback below
    // refer to it, so neither may be used once the test has returned.
    prova::PaginaRamiFinta p3;
    pagineProgetto().rami = &p3;
    // Takes the place of opening the arms page: the callback fills the fake one with arm 1, taking
    // the ring's values from page 2. The checks below therefore read index 1 of the arm arrays.
    ProceduraProgetto().ruolo().apriPaginaRami = [&] {
        CaricaDatiRamo(p3, 1, &p2, {});
        return true;
    };
    p2.cbAvanti_Click();
    EXPECT_FALSE(p2.isVisible());
    EXPECT_EQ(p3.testo(CampoRami::tbDiametroAnu), "70");
    EXPECT_EQ(p3.testo(CampoRami::tbDenominazione), stato().DatiRamo.NomeRamo[1]);
    EXPECT_EQ(p3.cBoxBeta, stato().DatiRamo.RamoBeta[1]);
}

TEST_F(ProvaProcedura, DallaPagina1AlCentroLAnelloRestaNelDisegnoCheEzdxfVerifica) {
    UfAnuGEN1& p2 = finoAlCentro({50, 50, 0});
    prova::salvaFinestra(p2, "ufAnuGEN1");
    // Each of the four measures has its own hint picture, and pressing the mouse in its box must
    // load one.
    for (int k = 0; k < 4; ++k) {
        p2.Casella_MouseDown(UfAnuGEN1::Misura(k));
        EXPECT_FALSE(figlio<QLabel>(p2, "ImageRami3").pixmap().isNull());
        prova::salvaFinestra(p2, "ufAnuGEN1_suggerimento_" + std::to_string(k) + "c");
    }
    const fs::path file = prova::cartellaArtefatti("design") / "anello_da_pagina2.dxf";
    cad::dxf::write(doc, file.string());
    int esito = 0;
    const auto righe = prova::verificaEzdxf("verifica_dxf.py", file, esito);
    ASSERT_EQ(esito, 0);
    int anello = 0;
    for (const auto& r : righe) {
        if (prova::rigaComuneEzdxf(r)) continue;
        if (r.at(0) == "ENT") {
            // A row with fewer than four columns compares as an empty text and is reported with
            // its entity, where r[3] would read past the end. "R" is the tag value page 1 stored.
            EXPECT_EQ(r.size() > 3 ? r[3] : "", "R") << r[1] << " " << r[2];
            ++anello;
        }
    }
    // Without this lower bound a file with no ring entities would pass, since the loop would have
    // nothing to check.
    EXPECT_GT(anello, 5);
}

} // namespace

// A project named on the per-release executable's command line (quoted, as a
// file association passes it) opens in a new design with the file's data.
TEST_F(ProvaProcedura, IlProgettoDellaRigaDiComandoSiApreInUnNuovoProgetto) {
    ProgettoRotonda progetto;
    ASSERT_TRUE(progetto.Carica(os::nativePath("Support\\default4.anu")));
    // The name differs from both the file's own name and the default's, so finding it on the page
    // proves it was read from inside this file.
    progetto.NomeProgetto = "Da riga";
    const fs::path file = prova::cartellaVuota("design_riga") / "Con spazi.anu";
    ASSERT_TRUE(progetto.Salva(file.string()));

    RegistraComandiProgetto();
    // Blanks outside the quotes have to be dropped and the one inside the file name kept.
    ApriProgettoDaRigaComando("  \"" + file.string() + "\" ");

    ASSERT_TRUE(ProceduraProgetto().pagina1Caricata());
    UfAnuGen& p1 = ProceduraProgetto().pagina1();
    EXPECT_TRUE(p1.isVisible());
    EXPECT_EQ(p1.tbNomeProg(), "Da riga");
    EXPECT_EQ(stato().DatiGenerali.NumRami, 4);
    // The data came from a file, so the design is not treated as a new one, unlike the start by
    // command 4.
    EXPECT_FALSE(stato().StatoComando.bNuovoProgetto);
    // Cancelling unloads the pages, so none stay open after the test.
    figlio<QPushButton>(p1, "cbAnnulla").click();
}
