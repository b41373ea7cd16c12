// Page 3 of the design wizard offscreen over the built-in host: the arm's
// fields, their defaults, hints and measures, the lane spins, the store and
// load of every arm, the navigation, the axis pick, tilt and turn, the tabs.
#include "data/dati_rami.h"
#include "data/impostazioni.h"
#include "data/numeri.h"
#include "data/tag_entita.h"
#include "data/xdata_rotatoria.h"
#include "design/finestre_dm.h"
#include "design/pagina_rami.h"
#include "design/prova_procedura.h"
#include "engine/disegna_ramo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace anulo;

namespace {

using prova::figlio;

// Builds on the wizard fixture, which brings the test to page 3 with scripted input, a recorded
// message box and a real model space. The helpers below let a test name a box by its field, leave
// it as a user would, and count drawn pieces by tag.
class ProvaPaginaRami : public prova::ProvaProcedura {
protected:
    // Goes through the field table for the widget's name, so a test that uses the enum also ties
    // the table's names to the boxes on the page.
    QLineEdit& casella(UfAnuRami& p3, CampoRami c) {
        return figlio<QLineEdit>(p3, CampoRamoDi(c).nome);
    }
    // setText alone does not count as leaving a box, so the defaults put in on exit need this
    // event. sendEvent delivers it before returning, which lets the caller read the box on the
    // next line and lets the event live on the stack.
    void esci(QLineEdit& e) {
        QFocusEvent uscita(QEvent::FocusOut);
        QCoreApplication::sendEvent(&e, &uscita);
    }
    // The match is by prefix: "Ramo1" also counts the pieces tagged "Ramo1AsseRamo". Tests rely on
    // this, since an arm with equal counts for the two prefixes has its axis and nothing else
    // drawn.
    int entitaConTag(const std::string& prefisso) const {
        int n = 0;
        // rfind with start 0 can only match at the beginning of the tag, so a tag that merely
        // contains the prefix further on is not counted.
        for (const cad::Entity& e : doc.ModelSpace().entities())
            if (prova::tagDi(e).rfind(prefisso, 0) == 0) ++n;
        return n;
    }
    static bool abilitato(UfAnuRami& p3, const char* nome) {
        return figlio<QPushButton>(p3, nome).isEnabled();
    }
};

TEST_F(ProvaPaginaRami, LaPagina2PassaAlPrimoRamoSenzaAsse) {
    UfAnuRami& p3 = finoAiRami();
    EXPECT_TRUE(p3.isVisible());
    EXPECT_FALSE(ProceduraProgetto().pagina2().isVisible());
    EXPECT_EQ(p3.windowTitle().toStdString(),
              "AnuloCAD 2014 - Disegno assistito rotatorie   FASE 3 di 3  [Rotonda.anu]");
    EXPECT_EQ(p3.lbRamoNum(), 1);
    EXPECT_EQ(p3.testo(CampoRami::tbDenominazione), stato().DatiRamo.NomeRamo[1]);
    EXPECT_EQ(p3.testo(CampoRami::tbDiametroAnu), "70");
    EXPECT_EQ(p3.testo(CampoRami::txtStepAngolo), "5");
    EXPECT_EQ(p3.testo(CampoRami::tbLargIngresso), TestoNumero(stato().DatiRamo.LargIngresso[1]));
    for (int s : {0, 1})
        EXPECT_EQ(p3.immagineRami(s), stato().Ambiente.PercorsoApp + "Image\\vuota.gif");
    // Tabs 2 and 3 are the control tabs. They stay shut, like the four buttons below, until each
    // arm of the roundabout has its axis.
    auto& schede = figlio<QTabWidget>(p3, "MultiPage1");
    EXPECT_FALSE(schede.isTabEnabled(2));
    EXPECT_FALSE(schede.isTabEnabled(3));
    for (const char* b : {"cbAvanti", "cbAntTOT", "cbAnteprima", "tbControlloDMBETA"})
        EXPECT_FALSE(abilitato(p3, b)) << b;
    EXPECT_FALSE(figlio<QLabel>(p3, "lbSelRamo").isHidden());
    EXPECT_TRUE(figlio<QWidget>(p3, "frmOpzioni").isHidden());
    auto& beta = figlio<QComboBox>(p3, "cBoxBeta");
    // Six entries are the placeholder plus five arms. With the placeholder at 0, an entry's index
    // is the arm's number, so entry 5 is arm E.
    ASSERT_EQ(beta.count(), 6);
    EXPECT_EQ(beta.itemText(0).toStdString(), "-SELEZIONARE-");
    EXPECT_EQ(beta.itemText(5).toStdString().rfind("E - ", 0), 0u);
    for (const char* d :
         {"tbAngoloConflitto", "tbDiametroAnu", "tbCorsieIngresso", "tbCorsieUscita", "tbAsseRamo"})
        EXPECT_FALSE(figlio<QLineEdit>(p3, d).isEnabled()) << d;
    // Enter in a box presses no button.
    QTest::keyClick(&casella(p3, CampoRami::tbLargIngresso), Qt::Key_Return);
    EXPECT_EQ(p3.lbRamoNum(), 1);
    EXPECT_TRUE(p3.isVisible());
    // Escape is "Annulla", and so is the close box: the three pages go.
    QTest::keyClick(&casella(p3, CampoRami::tbLargIngresso), Qt::Key_Escape);
    EXPECT_FALSE(ProceduraProgetto().pagina3Caricata());
    EXPECT_FALSE(ProceduraProgetto().pagina1Caricata());
    // The closed pages are destroyed through deferred deletion, which needs an event loop to run.
    // No loop runs here, so the deletions are flushed by hand before the wizard is started a
    // second time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    finestre.messaggi->answer(os::mb::Yes); // the roundabout drawn before goes
    UfAnuRami& altra = finoAiRami();
    altra.close();
    EXPECT_FALSE(ProceduraProgetto().pagina3Caricata());
    EXPECT_FALSE(ProceduraProgetto().pagina1Caricata());
}

TEST_F(ProvaPaginaRami, CinqueRamiConIlLoroAsseAbilitanoFineEIControlli) {
    UfAnuRami& p3 = finoAiRami();
    // "cbAvanti" is checked at the start of each pass, so with four axes set out of five it must
    // still be shut. Only the pick on the fifth arm opens it.
    for (int k = 1; k <= 5; ++k) {
        ASSERT_EQ(p3.lbRamoNum(), k);
        EXPECT_FALSE(abilitato(p3, "cbAvanti"));
        // The user's own widths on each arm, a comma default on the last.
        casella(p3, CampoRami::tbLargIngresso).setText(k == 5 ? "0" : QString::number(4 + k));
        // The width has to be in place before the axis is picked. On arm 5 the "0" becomes the
        // default "4,5" here, and since "cbSucc" stores nothing on the last arm, the 4.5 expected
        // in the array further down can only have got there with the pick.
        esci(casella(p3, CampoRami::tbLargIngresso));
        // The axes are 72 degrees apart from 90: 90, 162, 234, 306 and 378, the last being one
        // full turn past 18.
        scegliAsse(p3, 90 + 72 * (k - 1));
        EXPECT_TRUE(p3.isVisible());
        EXPECT_TRUE(figlio<QLabel>(p3, "lbSelRamo").isHidden());
        EXPECT_TRUE(abilitato(p3, "cbAnteprima"));
        EXPECT_FALSE(figlio<QWidget>(p3, "frmOpzioni").isHidden());
        // The axis group of an arm is four entities; the same number is used as the bare minimum
        // in the test that picks an axis again.
        EXPECT_EQ(entitaConTag("Ramo" + std::to_string(k) + "AsseRamo"), 4);
        p3.cbSucc_Click();
    }
    // The fifth "cbSucc" had no arm to go to, so the page is still on arm 5 and one step back
    // shows arm 4, whose axis is 90 + 72 * 3 = 306.
    EXPECT_EQ(p3.lbRamoNum(), 5);
    for (const char* b :
         {"cbAvanti", "cbAntTOT", "tbControlloDMBETA", "tbControlloDMBETATot", "cbSuggerimento"})
        EXPECT_TRUE(abilitato(p3, b)) << b;
    auto& schede = figlio<QTabWidget>(p3, "MultiPage1");
    EXPECT_TRUE(schede.isTabEnabled(2));
    EXPECT_TRUE(schede.isTabEnabled(3));
    EXPECT_FALSE(doc.Layers().Item(layer::AngoloConflitto).LayerOn());
    EXPECT_EQ(stato().DatiRamo.LargIngresso[1], 5);
    EXPECT_EQ(stato().DatiRamo.LargIngresso[4], 8);
    EXPECT_EQ(stato().DatiRamo.LargIngresso[5], 4.5); // the text default "4,5"
    p3.cbPrec_Click();
    EXPECT_EQ(p3.testo(CampoRami::tbAsseRamo), "306");

    // Every tab as the user sees it.
    p3.Casella_MouseDown(CampoRami::tbLargIngresso);
    prova::salvaFinestra(p3, "ufAnuRami");
    schede.setCurrentIndex(1);
    p3.Casella_MouseDown(CampoRami::tbLargIsola);
    prova::salvaFinestra(p3, "ufAnuRami_scheda1");
    schede.setCurrentIndex(2);
    // The frame of this tab is hidden until the box is ticked, so the tick must come before the
    // window is saved or the image would lack it.
    figlio<QCheckBox>(p3, "CheckBoxDM").click();
    EXPECT_FALSE(figlio<QWidget>(p3, "FrameDM").isHidden());
    prova::salvaFinestra(p3, "ufAnuRami_scheda2");
    schede.setCurrentIndex(3);
    prova::salvaFinestra(p3, "ufAnuRami_scheda3");
}

TEST_F(ProvaPaginaRami, UnaVoceSenzaVersioneNotaNonRiconosceAlcunAsse) {
    UfAnuRami& p3 = finoAiRami("3", "AutoCAD 2012 - Italiano");
    // The picks go through and their lines are drawn, but the page compares the line's type name
    // with the one for the release given above. With no match, the arms count as having no axis
    // and the controls stay shut.
    for (int k = 1; k <= 3; ++k) {
        scegliAsse(p3, 120 * k);
        p3.cbSucc_Click();
    }
    // The built-in host's lines are IAcadLine; that release names them IAcadLine2.
    EXPECT_FALSE(figlio<QLabel>(p3, "lbSelRamo").isHidden());
    EXPECT_FALSE(abilitato(p3, "cbAvanti"));
    EXPECT_FALSE(figlio<QTabWidget>(p3, "MultiPage1").isTabEnabled(2));
}

TEST_F(ProvaPaginaRami, IlPrimoEDUltimoRamoNonSiSpostanoNeMemorizzano) {
    UfAnuRami& p3 = finoAiRami("3");
    const double primo = stato().DatiRamo.LargIngresso[1];
    p3.setTesto(CampoRami::tbLargIngresso, "7");
    // Hidden by hand so that seeing it again proves "cbPrec" refreshed the axis state, even though
    // on arm 1 it neither moved nor stored the 7 typed above.
    figlio<QLabel>(p3, "lbSelRamo").hide();
    p3.cbPrec_Click();
    EXPECT_EQ(p3.lbRamoNum(), 1);
    EXPECT_EQ(stato().DatiRamo.LargIngresso[1], primo);
    EXPECT_FALSE(figlio<QLabel>(p3, "lbSelRamo").isHidden()); // the axis state all the same
    // Out of its limits: kept without a word until a preview or "Fine".
    p3.setTesto(CampoRami::tbLargIngresso, "99");
    p3.cbSucc_Click();
    EXPECT_EQ(p3.lbRamoNum(), 2);
    EXPECT_EQ(stato().DatiRamo.LargIngresso[1], 99);
    EXPECT_TRUE(finestre.messaggi->shown().empty());
    p3.cbSucc_Click();
    // A copy of the whole record, taken on the last arm, so the comparison after "cbSucc" catches
    // a write to any array and not just to the entry width.
    const rec::DatiRamo prima = stato().DatiRamo;
    p3.setTesto(CampoRami::tbLargIngresso, "8");
    p3.cbSucc_Click();
    EXPECT_EQ(p3.lbRamoNum(), 3);
    EXPECT_TRUE(stato().DatiRamo == prima);
    // Two steps back from arm 3 reach arm 1, where the box is loaded from the array again: the
    // out-of-range 99 survives the round trip unchanged.
    p3.cbPrec_Click();
    p3.cbPrec_Click();
    EXPECT_EQ(p3.testo(CampoRami::tbLargIngresso), "99");
}

TEST_F(ProvaPaginaRami, OgniCampoDiOgniRamoVaEVieneDagliArray) {
    UfAnuRami& p3 = finoAiRami();
    // Gives a field of an arm its own text: within an arm, real fields differ by steps of 0.25,
    // and within a field, arms differ by 1. Field index 2 of arm 3 is 3 + 0.5 = 3.5. The index
    // comes from the address of c, so c must be a reference into CampiRamo() and never a copy.
    auto testoDi = [](const CampoRamo& c, int k) -> std::string {
        // Lane counts have to stay at 1 or 2, so they alternate by arm: 2 for the odd arms, 1 for
        // the even ones.
        if (c.intero) return std::to_string(1 + k % 2);
        if (c.campo == CampoRami::tbDenominazione) return "Ramo numero " + std::to_string(k);
        return TestoNumero(k + 0.25 * (&c - CampiRamo().data()));
    };
    for (int k = 1; k <= 5; ++k) {
        for (const CampoRamo& c : CampiRamo())
            if (c.numerico() || c.campo == CampoRami::tbDenominazione)
                p3.setTesto(c.campo, testoDi(c, k));
        p3.setTesto(CampoRami::tbAsseRamo, std::to_string(10 * k));
        // Gives 3, 4, 5, 2, 3 for arms 1 to 5. The page stays on arm 1 throughout while the store
        // is told which arm to write, so it is index 1 that would be refused, and this formula
        // cannot produce it.
        p3.setCBoxBetaIndice(k % 4 + 2); // arm 1 is on show: never paired with itself
        ASSERT_TRUE(p3.MemorizzaDatiRamo(k));
        // Storing an arm also leaves its tag in the record used for entity data, so the next thing
        // drawn would carry the name of the arm stored last.
        EXPECT_EQ(stato().XDataEntita.ValoriXData[1], cad::Value("Ramo" + std::to_string(k)));
    }
    const auto& r = stato().DatiRamo;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        for (const CampoRamo& c : CampiRamo()) {
            // A table row holds a pointer to the array it belongs to, real or integer; the null
            // one says which kind the field is not.
            if (c.reale) {
                EXPECT_EQ((r.*(c.reale))[k], *LeggiNumero(testoDi(c, k))) << c.nome;
            }
            if (c.intero) {
                EXPECT_EQ((r.*(c.intero))[k], 1 + k % 2) << c.nome;
            }
        }
        EXPECT_EQ(r.NomeRamo[k], "Ramo numero " + std::to_string(k));
        EXPECT_EQ(r.RamoBeta[k], k % 4 + 2);
        // The axis angle is kept as the text of its box inside a cad::Value, not as a number,
        // hence the comparison with a string.
        EXPECT_EQ(r.AngoloAsseRamo[k], cad::Value(std::to_string(10 * k)));
    }
    // Loaded out of order, and with the numeric boxes emptied first, so text left by an earlier
    // arm cannot pass for a proper load.
    for (int k : {3, 1, 5}) {
        SCOPED_TRACE(k);
        for (const CampoRamo& c : CampiRamo())
            if (c.numerico()) p3.setTesto(c.campo, "");
        p3.CaricaDatiRamo(k);
        for (const CampoRamo& c : CampiRamo()) {
            if (c.numerico() || c.campo == CampoRami::tbDenominazione) {
                EXPECT_EQ(p3.testo(c.campo), testoDi(c, k)) << c.nome;
            }
        }
        // The arm's name is loaded into two boxes, its own and "tbEntrata".
        EXPECT_EQ(p3.testo(CampoRami::tbEntrata), "Ramo numero " + std::to_string(k));
        EXPECT_EQ(p3.cBoxBetaIndice(), k % 4 + 2);
        EXPECT_EQ(p3.testo(CampoRami::tbAsseRamo), std::to_string(10 * k));
    }
}

TEST_F(ProvaPaginaRami, IlRamoMostratoNonSiAppaiaConSeStesso) {
    UfAnuRami& p3 = finoAiRami();
    p3.cbSucc_Click();
    // Starting from 4 shows that choosing the arm on show clears the array as well as the list:
    // both must read 0 straight after the choice, with no store in between.
    stato().DatiRamo.RamoBeta[2] = 4;
    figlio<QComboBox>(p3, "cBoxBeta").setCurrentIndex(2);
    EXPECT_EQ(p3.cBoxBetaIndice(), 0);
    EXPECT_EQ(stato().DatiRamo.RamoBeta[2], 0);
    figlio<QComboBox>(p3, "cBoxBeta").setCurrentIndex(3);
    EXPECT_EQ(p3.cBoxBetaIndice(), 3);
}

TEST_F(ProvaPaginaRami, PredefinitiAllUscitaESuggerimentiAlClic) {
    UfAnuRami& p3 = finoAiRami();
    struct Caso {
        CampoRami campo;
        const char *scritto, *atteso;
    };
    // What counts as empty depends on the field. "0," gives way to the default in the entry width
    // but is kept in the island width, where only "," is replaced; a plain "0" is kept in the
    // island offset. The defaults themselves differ in form, "4,5" against "3.5", and are compared
    // as text.
    const Caso casi[] = {
        {CampoRami::tbLargIngresso, "0", "4,5"}, {CampoRami::tbLargIngresso, "0,", "4,5"},
        {CampoRami::tbOffsetIsola, "0", "0"},    {CampoRami::tbLargIsola, ",", "5"},
        {CampoRami::tbLargIsola, "0,", "0,"},    {CampoRami::tbLargStradaUscita, "", "3.5"},
        {CampoRami::tbLungSvasatura, ".", "25"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scritto);
        casella(p3, c.campo).setText(c.scritto);
        esci(casella(p3, c.campo));
        EXPECT_EQ(p3.testo(c.campo), c.atteso);
    }
    // "0" stays in the offset and the check refuses it; "4,5" is 4.5 under a point locale.
    casella(p3, CampoRami::tbLargIngresso).setText("0");
    esci(casella(p3, CampoRami::tbLargIngresso));
    casella(p3, CampoRami::tbOffsetIsola).setText("0");
    esci(casella(p3, CampoRami::tbOffsetIsola));
    casella(p3, CampoRami::tbLargIsola).setText("5");
    ASSERT_TRUE(p3.MemorizzaDatiRamo(1));
    EXPECT_EQ(stato().DatiRamo.LargIngresso[1], 4.5);
    // The conflict angle has no valid text of its own in this test, so it is set in the array
    // directly. The single message expected below must come from the offset, whose 0 is under the
    // 0,1 m minimum.
    stato().DatiRamo.AngoloConflitto[1] = 30;
    EXPECT_FALSE(p3.VerificaDatiRamo(1));
    ASSERT_EQ(finestre.messaggi->shown().size(), 1u);
    EXPECT_EQ(finestre.messaggi->shown()[0].text,
              "'L'offset isola' non può essere inferiore a 0,1 m. o superiore a 3 m.");

    // A press in a box shows its picture in its tab's hint image.
    for (const CampoRamo& c : CampiRamo()) {
        if (!c.figura) continue;
        QTest::mouseClick(&casella(p3, c.campo), Qt::LeftButton);
        // The tab number in the field table also selects the hint image: 0 for the first tab's, 1
        // for the second's.
        EXPECT_EQ(p3.immagineRami(c.scheda), stato().Ambiente.PercorsoApp + "Image\\" + c.figura);
        // The path alone would match even if the file did not load; a pixmap that is not null
        // shows the picture was really read.
        EXPECT_FALSE(
            figlio<QLabel>(p3, c.scheda == 0 ? "ImageRami1" : "ImageRami2").pixmap().isNull())
            << c.figura;
    }
    p3.InfoR2_Click();
    EXPECT_EQ(p3.immagineRami(0), stato().Ambiente.PercorsoApp + "Image\\R2.gif");
    EXPECT_EQ(p3.immagineRami(1), stato().Ambiente.PercorsoApp + "Image\\R2.gif");
}

TEST_F(ProvaPaginaRami, LaMisuraSiScriveNellaFormaDellaLinguaEdEscLaAnnulla) {
    UfAnuRami& p3 = finoAiRami();
    const std::string ingresso = p3.testo(CampoRami::tbLargIngresso);
    // Both separators are set together: the one to write and the one to treat as wrong. The
    // measures below must then come out with a comma, whatever the locale of the machine running
    // the test.
    stato().Ambiente.SeparatoreDecimale = ",";
    stato().Ambiente.SeparatoreErrato = ".";
    struct Caso {
        double misura;
        const char* atteso;
    };
    // Measures are rounded to two decimals and lose trailing zeros: 3.456 becomes "3,46", 2.5
    // keeps one decimal and 12 has no separator.
    for (const Caso& c : {Caso{3.456, "3,46"}, Caso{2.5, "2,5"}, Caso{12, "12"}}) {
        // Two answers per measure, the first point and then the distance in place of the second
        // point. Both must be queued before the click, which asks for them before it returns.
        input->point({0, 0, 0}).number(c.misura);
        p3.Misura_Click(CampoRami::tbRaggioSmussoIsola);
        EXPECT_EQ(p3.testo(CampoRami::tbRaggioSmussoIsola), c.atteso);
    }
    EXPECT_EQ(input->asked().back().message,
              "Specificare raggio smusso isola spartitraffico (Secondo punto): ");
    // Escape at the first point: the last prompt asked is still the first one, and the box keeps
    // the text it had on opening.
    input->cancel();
    p3.Misura_Click(CampoRami::tbLargIngresso);
    EXPECT_EQ(input->asked().back().message,
              "Specificare la larghezza di ingresso (Primo punto): ");
    EXPECT_EQ(p3.testo(CampoRami::tbLargIngresso), ingresso);
    EXPECT_TRUE(p3.isVisible());
}

TEST_F(ProvaPaginaRami, LeCorsieVannoDa1A2ConLaDomandaDelDecreto) {
    UfAnuRami& p3 = finoAiRami();
    int tabelle = 0;
    // Replaces the table window with a counter, so no dialog opens and blocks the test. The page
    // must pass itself as owner.
    ProceduraProgetto().ruolo().tabellaDM = [&](QWidget& proprietario) {
        EXPECT_EQ(&proprietario, &p3);
        ++tabelle;
    };
    const std::string dm =
        "Visualizzare addesso lo schema riassuntivo della geometria della rotatoria richiesto "
        "dal D.M.?";
    const std::string q1 =
        "Attenzione!\nIngressi in rotatoria con più di due corsie non rispondo alle "
        "prescrizioni del D.M. 19.04.06.\n" +
        dm;
    const std::string q2 =
        "Attenzione! Uscite rotatoria con più di due corsie non rispondo alle prescrizioni del "
        "D.M. 19.04.06.\n" +
        dm;
    p3.setTesto(CampoRami::tbCorsieIngresso, "1");
    p3.setTesto(CampoRami::tbCorsieUscita, "1");
    // From 1, down has no effect and up gives 2, neither with a message. The question comes only
    // when a spin tries to go past 2.
    p3.SelCorsie_SpinDown();
    p3.SelCorsie_SpinUp();
    EXPECT_EQ(p3.testo(CampoRami::tbCorsieIngresso), "2");
    EXPECT_TRUE(finestre.messaggi->shown().empty());
    // Answers are used in order. Two attempts past 2 on the entry side take No and Yes; on the
    // exit side the first spin goes from 1 to 2 in silence and the second takes the last Yes. Two
    // Yes answers make the two tables counted below.
    finestre.messaggi->answer(os::mb::No).answer(os::mb::Yes).answer(os::mb::Yes);
    p3.SelCorsie_SpinUp();
    p3.SelCorsie_SpinUp();
    EXPECT_EQ(p3.testo(CampoRami::tbCorsieIngresso), "2");
    p3.SelCorsie2_SpinUp();
    p3.SelCorsie2_SpinUp();
    EXPECT_EQ(p3.testo(CampoRami::tbCorsieUscita), "2");
    const auto& m = finestre.messaggi->shown();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, q1);
    EXPECT_EQ(m[1].text, q1);
    EXPECT_EQ(m[2].text, q2);
    for (const auto& x : m) {
        EXPECT_EQ(x.flags, 4148);
        EXPECT_EQ(x.title, " Informazione");
    }
    EXPECT_EQ(tabelle, 2);
    // The first step goes from 2 to 1 and the second stops at 1, without a word at the lower
    // limit.
    p3.SelCorsie_SpinDown();
    p3.SelCorsie_SpinDown();
    EXPECT_EQ(p3.testo(CampoRami::tbCorsieIngresso), "1");
    EXPECT_EQ(m.size(), 3u);
    // The spins change the box only.
    EXPECT_EQ(stato().DatiRamo.CorsieUscita[1], 1);
}

TEST_F(ProvaPaginaRami, UnTestoCheNonENumeroFermaLaPaginaConIlMessaggioDelCampo) {
    UfAnuRami& p3 = finoAiRami();
    // Typed into a filtered box, a letter never arrives.
    auto& larghezza = casella(p3, CampoRami::tbLargUscita);
    larghezza.setText("");
    QTest::keyClicks(&larghezza, "4a5");
    EXPECT_EQ(larghezza.text().toStdString(), "45");
    // Unlocked, the conflict angle takes any text, with a warning each time.
    figlio<QToolButton>(p3, "cmdBLOCCA").click();
    auto& angolo = casella(p3, CampoRami::tbAngoloConflitto);
    ASSERT_TRUE(angolo.isEnabled());
    ASSERT_EQ(finestre.messaggi->shown().size(), 1u);
    EXPECT_EQ(finestre.messaggi->shown()[0].flags, os::mb::Critical | os::mb::SystemModal);
    angolo.setText("");
    QTest::keyClicks(&angolo, "trenta");
    // Taken before the step so that the comparison also catches a partial store: the bad angle
    // must stop the page before a single array has changed.
    const rec::DatiRamo prima = stato().DatiRamo;
    p3.cbSucc_Click();
    EXPECT_EQ(p3.lbRamoNum(), 1);
    ASSERT_EQ(finestre.messaggi->shown().size(), 2u);
    EXPECT_NE(finestre.messaggi->shown()[1].text.find("'Angolo conflitto'"), std::string::npos);
    EXPECT_TRUE(stato().DatiRamo == prima);
    // Nor does the axis pick go on.
    const std::size_t chieste = input->asked().size();
    p3.cbAsseRamo_Click();
    EXPECT_EQ(input->asked().size(), chieste);
    EXPECT_EQ(finestre.messaggi->shown().size(), 3u);
    // Locked again silently.
    figlio<QToolButton>(p3, "cmdSBLOCCA").click();
    EXPECT_FALSE(angolo.isEnabled());
    EXPECT_EQ(finestre.messaggi->shown().size(), 3u);
}

TEST_F(ProvaPaginaRami, LaSceltaDellAsseCancellaPrimaIlRamoEdEscTornaAllaPagina) {
    UfAnuRami& p3 = finoAiRami("3");
    scegliAsse(p3, 90);
    p3.cbSucc_Click();
    scegliAsse(p3, 210);
    // The tag is set before the arm is drawn, because the drawn pieces take it and the counts
    // below find each arm by it.
    for (int k : {1, 2}) {
        ImpostaTagRamo(k);
        DisegnaRamo(k, p3);
    }
    const int primo = entitaConTag("Ramo1");
    ASSERT_GT(entitaConTag("Ramo2"), 4);
    // Keeps hold of the old axis line, since the array entry will point to the new one after the
    // pick and could no longer show that the old one was erased.
    const cad::Line vecchio = stato().EntitaRamo.LineaAsseRamo[2];
    // 12.4 degrees shows as 12.
    scegliAsse(p3, 12.4);
    EXPECT_EQ(p3.testo(CampoRami::tbAsseRamo), "12");
    EXPECT_TRUE(vecchio.isErased());
    EXPECT_EQ(entitaConTag("Ramo2"), 4); // the new axis group alone
    EXPECT_EQ(entitaConTag("Ramo1"), primo);

    // Escape at the first prompt: back to the page, the arm without its axis.
    p3.cbSucc_Click();
    input->cancel();
    p3.cbAsseRamo_Click();
    EXPECT_TRUE(p3.isVisible());
    EXPECT_FALSE(figlio<QLabel>(p3, "lbSelRamo").isHidden());
    EXPECT_FALSE(RamoConAsse(3));
    EXPECT_FALSE(abilitato(p3, "cbAvanti"));
    EXPECT_EQ(input->remaining(), 0u);
}

TEST_F(ProvaPaginaRami, InclinaERuotaSpostanoLAsseConIlPassoTra1E10) {
    UfAnuRami& p3 = finoAiRami("3");
    // The step.
    for (int k = 0; k < 7; ++k)
        p3.SpinButton1_SpinUp();
    EXPECT_EQ(p3.testo(CampoRami::txtStepAngolo), "10");
    for (int k = 0; k < 12; ++k)
        p3.SpinButton1_SpinDown();
    EXPECT_EQ(p3.testo(CampoRami::txtStepAngolo), "1");
    for (int k = 0; k < 4; ++k)
        p3.SpinButton1_SpinUp();

    // A turn of an arm without axis: nothing happens and nothing is marked.
    const std::size_t chieste = input->asked().size();
    p3.SpinButtonRotazione_SpinUp();
    EXPECT_FALSE(stato().DatiRamo.AsseModificato[1]);
    EXPECT_EQ(input->asked().size(), chieste);

    scegliAsse(p3, 0);
    ASSERT_EQ(p3.testo(CampoRami::tbAsseRamo), "0");
    // One spin and the state expected after it: the axis angle on the page, whether the arm is
    // marked as modified, and where its axis meets the ring.
    struct Caso {
        void (UfAnuRami::*spin)();
        const char* atteso;
        bool modificato;
        double puntoAnello; // direction of the ring point from the centre
    };
    // The rows run in order on the same axis, each from where the last one ended. Tilts take the
    // angle 0, 5, 0, 355 while the ring point stays at 0. The turn then takes both 5 degrees on,
    // angle 0 and ring point 5, and the last one takes them back. Only a turn sets the modified
    // mark, and it stays set.
    const Caso casi[] = {
        {&UfAnuRami::SpinButtonAngolo_SpinDown, "5", false, 0}, // tilt "+": about the ring point
        {&UfAnuRami::SpinButtonAngolo_SpinUp, "0", false, 0},   // tilt "-"
        {&UfAnuRami::SpinButtonAngolo_SpinUp, "355", false, 0},
        {&UfAnuRami::SpinButtonRotazione_SpinDown, "0", true,
         5}, // turn "+": round the centre, skew kept
        {&UfAnuRami::SpinButtonRotazione_SpinUp, "355", true, 0}, // turn "-"
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        // Puts a picture up first, so that finding the empty one after the spin shows that the
        // spin cleared it.
        p3.InfoR1_Click();
        input->point({500, 500, 0}); // the closing click
        (p3.*c.spin)();
        EXPECT_EQ(input->asked().back().message, "Fare clik sull'area di disegno per uscire");
        EXPECT_EQ(input->remaining(), 0u);
        EXPECT_EQ(p3.immagineRami(0), stato().Ambiente.PercorsoApp + "Image\\vuota.gif");
        EXPECT_EQ(p3.testo(CampoRami::tbAsseRamo), c.atteso);
        EXPECT_EQ(stato().DatiRamo.AngoloAsseRamo[1], cad::Value(c.atteso));
        EXPECT_EQ(stato().DatiRamo.AsseModificato[1], c.modificato);
        EXPECT_TRUE(p3.isVisible());
        EXPECT_FALSE(stato().StatoComando.bParametriErrati);
        const cad::Point b = stato().EntitaRamo.LineaAsseRamo[1].StartPoint();
        // The axis line starts at its point on the ring, here measured from the origin as the
        // centre. The distance of 35 is half the diameter of 70, so neither a tilt nor a turn may
        // pull the axis off the ring.
        EXPECT_NEAR(std::atan2(b.y, b.x) / M_PI * 180, c.puntoAnello, 1e-6);
        EXPECT_NEAR(std::hypot(b.x, b.y), 35, 1e-6);
    }
    // and wrote the record on the outer circle again.
    const cad::XData x = stato().EntitaAnello.CerchioEsterno.GetXData("");
    EXPECT_GE(x.values.size(), std::size_t(kValoriMinimiRecord));
}

TEST_F(ProvaPaginaRami, LeSchedeDeiControlliNascondonoLaRigaDellAsse) {
    UfAnuRami& p3 = finoAiRami("3");
    for (int k = 1; k <= 3; ++k) {
        scegliAsse(p3, 120 * k);
        p3.cbSucc_Click();
    }
    auto& schede = figlio<QTabWidget>(p3, "MultiPage1");
    const char* riga[] = {"Label22", "tbAsseRamo", "Label23", "cbAsseRamo"};
    // The order covers a move between the two control tabs, from them to the data tabs, and back
    // again.
    for (int s : {2, 3, 1, 0, 3}) {
        SCOPED_TRACE(s);
        schede.setCurrentIndex(s);
        const bool dati = s < 2;
        for (const char* n : riga)
            EXPECT_EQ(figlio<QWidget>(p3, n).isHidden(), !dati) << n;
        EXPECT_EQ(figlio<QWidget>(p3, "labelMASK").isHidden(), dati);
        EXPECT_EQ(figlio<QWidget>(p3, "frmOpzioni").isHidden(), !dati);
    }

    // The buttons call what the role gives them; an empty action does nothing.
    std::vector<std::string> azioni;
    auto& a = ProceduraProgetto().ruolo().azioniRami;
    // The role's own actions are kept aside and all of them emptied, so that only the three set
    // below can answer. "tbControlloDMBETA" is left empty on purpose and must add nothing to the
    // list.
    const AzioniPaginaRami delRuolo = a;
    a = {};
    a.cbAntTOT = [&](UfAnuRami&) { azioni.push_back("Anteprima Totale"); };
    a.cbAvanti = [&](UfAnuRami& p) {
        EXPECT_EQ(&p, &p3);
        azioni.push_back("Fine");
    };
    a.tbControlloDMBETATot = [&](UfAnuRami&) { azioni.push_back("Totale"); };
    // click() works on a button that is hidden or on another tab as long as it is enabled, which
    // is why each arm needs its axis before this point.
    for (const char* b : {"cbAvanti", "tbControlloDMBETATot", "tbControlloDMBETA", "cbAntTOT"})
        figlio<QPushButton>(p3, b).click();
    EXPECT_EQ(azioni, (std::vector<std::string>{"Fine", "Totale", "Anteprima Totale"}));
    a = delRuolo;
    // The decree and the guide go to the document opener (the build ships neither yet,
    // so the opener names the missing file and the page stays).
    figlio<QPushButton>(p3, "CmdDM").click();
    figlio<QPushButton>(p3, "cbHelp").click();
    const auto& m = finestre.messaggi->shown();
    // Each document ends up either as a message or as an opened file, so the two lists are added
    // up and searched together; the test holds in both cases.
    ASSERT_EQ(m.size() + finestre.shell->opened.size(), 2u);
    std::string nominati;
    for (const auto& x : m)
        nominati += x.text;
    for (const auto& x : finestre.shell->opened)
        nominati += x;
    EXPECT_NE(nominati.find("DM19-04-06.pdf"), std::string::npos);
    EXPECT_NE(nominati.find("UserGuide.Pdf"), std::string::npos);
    EXPECT_TRUE(p3.isVisible());
}

TEST_F(ProvaPaginaRami, UnaInclinazioneCheNonSiDisegnaTogliLAsseEChiudeFine) {
    UfAnuRami& p3 = finoAiRami("3");
    for (int k = 1; k <= 3; ++k) {
        scegliAsse(p3, 120 * k);
        p3.cbSucc_Click();
    }
    // The last "cbSucc" stayed on arm 3, so two steps back reach arm 1, the one to be spoiled.
    p3.cbPrec_Click();
    p3.cbPrec_Click();
    ASSERT_EQ(p3.lbRamoNum(), 1);
    ASSERT_TRUE(abilitato(p3, "cbAvanti"));
    // An arm whose entry kerb cannot be found once moved.
    auto& r = stato().DatiRamo;
    // Written into the arrays and not into the boxes: a 30 m island with a 1 m flare gives the
    // geometry that cannot be drawn.
    r.LargIsola[1] = 30;
    r.LungSvasatura[1] = 1;
    const std::size_t chieste = input->asked().size();
    p3.SpinButtonAngolo_SpinDown();
    EXPECT_TRUE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(finestre.messaggi->shown().back().text,
              "Parametri errati!Riposizionare manualmente l'asse ingresso");
    // No closing click: only the arm builder's own prompts, if any.
    for (std::size_t k = chieste; k < input->asked().size(); ++k)
        EXPECT_NE(input->asked()[k].message, "Fare clik sull'area di disegno per uscire");
    EXPECT_TRUE(p3.isVisible());
    EXPECT_FALSE(figlio<QLabel>(p3, "lbSelRamo").isHidden());
    EXPECT_FALSE(abilitato(p3, "cbAvanti"));
    EXPECT_FALSE(abilitato(p3, "cbAntTOT"));
    EXPECT_FALSE(RamoConAsse(1));
    // The prefix covers the axis group too, so 0 means that a failed tilt leaves nothing of the
    // arm in the drawing, not even the axis that was moved.
    EXPECT_EQ(entitaConTag("Ramo1"), 0);
    EXPECT_FALSE(r.AsseModificato[1]);
    // A new axis opens "Fine" again.
    scegliAsse(p3, 120);
    EXPECT_TRUE(abilitato(p3, "cbAvanti"));
    EXPECT_EQ(input->remaining(), 0u);
}

} // namespace

namespace {

// Page 3 with three arms and their axes: every button open.
class ProvaPulsantiRami : public ProvaPaginaRami {
protected:
    // Axes at 90, 210 and 330 degrees. The page is left on arm 3, and the messages are cleared so
    // that a test counts only its own.
    UfAnuRami& treRamiConAsse() {
        UfAnuRami& p3 = finoAiRami("3");
        for (int k = 1; k <= 3; ++k) {
            scegliAsse(p3, 90 + 120 * (k - 1));
            if (k < 3) p3.cbSucc_Click();
        }
        finestre.messaggi->clear();
        return p3;
    }
};

} // namespace

TEST_F(ProvaPulsantiRami, IControlliDiDeflessioneSeguonoSoloLaCasella) {
    UfAnuRami& p3 = treRamiConAsse();
    ASSERT_TRUE(abilitato(p3, "tbControlloDMBETA"));
    const char* controlli[] = {"FrameDM",           "ImageAnuDM",
                               "tbControlloDMBETA", "tbControlloDMBETATot",
                               "cbSuggerimento",    "CheckBoxFVAL"};
    auto& dm = figlio<QCheckBox>(p3, "CheckBoxDM");
    figlio<QTabWidget>(p3, "MultiPage1").setCurrentIndex(2);
    // Unticked as the page opens: hidden although every arm has its axis.
    EXPECT_FALSE(dm.isChecked());
    for (const char* c : controlli)
        EXPECT_TRUE(figlio<QWidget>(p3, c).isHidden()) << c;
    // Each click flips the box, which starts unticked. The last state is ticked, so the hints
    // button pressed afterwards is on view.
    for (bool spunta : {true, false, true}) {
        SCOPED_TRACE(spunta);
        dm.click();
        ASSERT_EQ(dm.isChecked(), spunta);
        for (const char* c : controlli)
            EXPECT_EQ(figlio<QWidget>(p3, c).isHidden(), !spunta) << c;
        // Whether they can be pressed is the axes' business, not the box's.
        EXPECT_TRUE(abilitato(p3, "tbControlloDMBETATot"));
    }
    // "Indicazioni progettuali": the hints, modal over the page.
    bool vista = false;
    // Must be set up before the click: the click opens a modal window and returns only when that
    // window closes, so the check of its owner and the closing have to run from inside.
    prova::quandoModale<AnuloCADindicazioniProg>([&](AnuloCADindicazioniProg& w) {
        vista = os::windowList().find(os::handleOf(w))->owner == os::handleOf(p3);
        w.close();
    });
    figlio<QPushButton>(p3, "cbSuggerimento").click();
    EXPECT_TRUE(vista);
    EXPECT_TRUE(p3.isVisible());
}

TEST_F(ProvaPulsantiRami, LAngoloDiConflittoAvvisaSoloQuandoSiSblocca) {
    UfAnuRami& p3 = treRamiConAsse();
    QLineEdit& angolo = casella(p3, CampoRami::tbAngoloConflitto);
    auto& blocca = figlio<QToolButton>(p3, "cmdBLOCCA");
    auto& sblocca = figlio<QToolButton>(p3, "cmdSBLOCCA");
    ASSERT_FALSE(angolo.isEnabled());
    // Two rounds, since a warning given only the first time would pass a single one. The button
    // that shows while the box is locked is "cmdBLOCCA", and pressing it unlocks; the two buttons
    // swap places each time.
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        finestre.messaggi->clear();
        // The visible picture button unlocks: a warning every time.
        ASSERT_FALSE(blocca.isHidden());
        blocca.click();
        EXPECT_TRUE(angolo.isEnabled());
        EXPECT_TRUE(blocca.isHidden());
        EXPECT_FALSE(sblocca.isHidden());
        ASSERT_EQ(finestre.messaggi->shown().size(), 1u);
        const auto& m = finestre.messaggi->shown()[0];
        EXPECT_EQ(m.text,
                  "Attenzione! Il valore dell'angolo di conflitto calcolato da AnuloCAD sta per "
                  "essere modificato manualmente.\nScelta sconsigliata! La verifica "
                  "prestazionale potrebbe essere compromessa.");
        EXPECT_EQ(m.flags, 4112);
        // Locking again is silent.
        sblocca.click();
        EXPECT_FALSE(angolo.isEnabled());
        EXPECT_FALSE(blocca.isHidden());
        EXPECT_TRUE(sblocca.isHidden());
        EXPECT_EQ(finestre.messaggi->shown().size(), 1u);
    }
}

TEST_F(ProvaPulsantiRami, IPulsantiDelDisegnoDallaPagina) {
    UfAnuRami& p3 = treRamiConAsse();
    ASSERT_EQ(p3.lbRamoNum(), 3);
    doc.Layers().Add("STRADE");
    // Stands for the layer that was current before the wizard began. "Fine" must make it the
    // active one again.
    stato().SessioneCAD.LayerCorrente = doc.Layers().Item("STRADE");

    // A field out of its limits: its message, nothing drawn, the page stays.
    const auto quante = doc.ModelSpace().Count();
    p3.setTesto(CampoRami::tbLargIngresso, "17");
    // The 17 stays in the box for the three rounds, and it is over the 16 m limit. Each button
    // must run the checks before drawing, so the entity count does not move.
    for (const char* b : {"cbAnteprima", "cbAntTOT", "cbAvanti"}) {
        SCOPED_TRACE(b);
        finestre.messaggi->clear();
        figlio<QPushButton>(p3, b).click();
        ASSERT_EQ(testiMostrati().size(), 1u);
        EXPECT_EQ(testiMostrati()[0],
                  "La 'larghezza ingresso' non può essere inferiore a 3,50 m. o superiore a 16 m.");
        EXPECT_EQ(doc.ModelSpace().Count(), quante);
        EXPECT_TRUE(p3.isVisible());
    }
    p3.setTesto(CampoRami::tbLargIngresso, "4,5");

    // The arm preview: arm 3 alone, then its settled radius on the page.
    input->point({0, 0, 0});
    figlio<QPushButton>(p3, "cbAnteprima").click();
    // Equal counts mean that arm 1 has its axis group alone, while arm 3, the one on show, has
    // more than that.
    EXPECT_EQ(entitaConTag("Ramo1"), entitaConTag("Ramo1AsseRamo"));
    EXPECT_GT(entitaConTag("Ramo3"), entitaConTag("Ramo3AsseRamo"));
    EXPECT_EQ(p3.testo(CampoRami::tbRaggioIngresso),
              TestoNumero(stato().DatiRamo.RaggioIngresso[3]));
    EXPECT_TRUE(p3.isVisible());

    // The visibility view from its tab, then "Fine".
    input->point({0, 0, 0});
    figlio<QTabWidget>(p3, "MultiPage1").setCurrentIndex(3);
    figlio<QPushButton>(p3, "CommandButton3").click();
    EXPECT_TRUE(p3.isVisible());
    // The visibility layer is switched off again once the view is closed, but the beta layer is
    // still on. It is "Fine" that must turn it off, as checked at the end.
    EXPECT_FALSE(doc.Layers().Item(layer::Visibilita).LayerOn());
    EXPECT_TRUE(doc.Layers().Item(layer::AngoloBeta).LayerOn());
    EXPECT_EQ(input->remaining(), 0u);

    figlio<QPushButton>(p3, "cbAvanti").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ProceduraProgetto().pagina3Caricata());
    EXPECT_FALSE(ProceduraProgetto().pagina1Caricata());
    // Unlike the preview of a single arm, "Fine" draws the three arms, so each must now have more
    // than its axis group.
    for (int k = 1; k <= 3; ++k)
        EXPECT_GT(entitaConTag("Ramo" + std::to_string(k)),
                  entitaConTag("Ramo" + std::to_string(k) + "AsseRamo"));
    EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
    EXPECT_FALSE(doc.Layers().Item(layer::AngoloBeta).LayerOn());
    EXPECT_EQ(doc.commandLine().back(), "Rotatoria inserita correttamente.\n");
}

TEST_F(ProvaPulsantiRami, AnnullaLasciaIlDisegnoEIStatiDeiLayer) {
    UfAnuRami& p3 = treRamiConAsse();
    doc.Layers().Add("STRADE");
    stato().SessioneCAD.LayerCorrente = doc.Layers().Item("STRADE");
    input->point({0, 0, 0});
    figlio<QPushButton>(p3, "cbAntTOT").click();
    // Counted after the full preview, so the test shows that cancelling leaves the previewed
    // drawing in place and does not take it back.
    const auto quante = doc.ModelSpace().Count();
    // The layer states are read after the preview as well, whatever they are, and must be the same
    // once the pages are gone.
    const bool conflitto = doc.Layers().Item(layer::AngoloConflitto).LayerOn();
    const bool beta = doc.Layers().Item(layer::AngoloBeta).LayerOn();
    figlio<QPushButton>(p3, "cbAnnulla").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ProceduraProgetto().pagina3Caricata());
    EXPECT_FALSE(ProceduraProgetto().pagina2Caricata());
    EXPECT_FALSE(ProceduraProgetto().pagina1Caricata());
    EXPECT_EQ(doc.ModelSpace().Count(), quante);
    EXPECT_EQ(doc.Layers().Item(layer::AngoloConflitto).LayerOn(), conflitto);
    EXPECT_EQ(doc.Layers().Item(layer::AngoloBeta).LayerOn(), beta);
    EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
    EXPECT_FALSE(RichiesteFinestraHost().empty());
    EXPECT_EQ(RichiesteFinestraHost().back(), "AttivaAutoCAD");
}
