// The options dialog and its folder picker offscreen: loading from the stored
// settings, the direct-start question, the template and menu file pickers,
// the ribbon's two notes, what "&Applica" stores and "&Chiudi" does not, the
// template refused when the host could not open it, and the picker that fills
// one support-path box in lower case.
#include "avvio/anulo_drive.h"
#include "avvio/anulo_opzioni.h"
#include "avvio/testi_finestre.h"
#include "data/finestra_host.h"
#include "data/impostazioni.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "platform/os/files.h"
#include "platform/os/qt_windows.h"
#include "platform/os/settings.h"
#include "support/ambiente_finestre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

using prova::figlio;

QCheckBox& casella(QWidget& w, const char* nome) {
    return figlio<QCheckBox>(w, nome);
}
QLineEdit& testo(QWidget& w, const QString& nome) {
    return figlio<QLineEdit>(w, nome);
}
// A real click rather than a call to setChecked, so the dialog's own handlers run as they do for a
// user. Qt drops clicks on a disabled button.
void premi(QWidget& w, const QString& nome) {
    QTest::mouseClick(&figlio<QAbstractButton>(w, nome), Qt::LeftButton);
}
// The boxes count from 0 and the settings from 1: box 2 shows and stores UserPath3.
QString percorso(int i) {
    return QString("PathAddizionali(%1)").arg(i);
}

// The keys of the dialog; nullopt: not stored at all.
using Memorizzate = std::map<std::string, std::optional<std::string>>;
// The order matters: the four support paths must stay at positions 6 to 9, because the loading
// test finds the setting of box i at 6 + i.
const Impostazione* const kChiavi[] = {
    &imp::AvvioDiretto,   &imp::Ribbon,       &imp::CaricaMenuCustom, &imp::PathMenuCustom,
    &imp::CaricaTemplate, &imp::PathTemplate, &imp::UserPath1,        &imp::UserPath2,
    &imp::UserPath3,      &imp::UserPath4};

// A snapshot of the ten settings, read through a newly made store. Taken before and after an
// action, two of them show whether anything was written.
Memorizzate memorizzate() {
    Memorizzate m;
    const os::SettingsStore s(kApplicazione);
    for (const Impostazione* i : kChiavi) {
        // The odd default tells a key that is missing from one stored as an empty text. With "" as
        // default, a dialog that wrote empty values for missing keys would go unnoticed.
        const std::string v = s.read(i->sezione, i->chiave, "\x01");
        m[i->chiave] = v == "\x01" ? std::nullopt : std::optional<std::string>(v);
    }
    return m;
}

// Fixture with a visible start-up window and a replaced environment, in which messages and file
// dialogs are answered by the test and recorded. Tests store settings, open the dialog through
// apri, act on it by object name and then read the settings again.
class Opzioni : public testing::Test {
protected:
    // Declared before the window, so the environment is ready when the window is built and is
    // still there when it is destroyed.
    prova::AmbienteFinestre amb;
    QWidget avvio;

    void SetUp() override {
        avvio.setWindowTitle("AnuloCAD 2014.0");
        avvio.resize(500, 360);
        avvio.show();
        // Done before a dialog is opened: a window shown over the host takes its owner from here,
        // as the modeless test checks.
        ImpostaFinestraAvvio(os::handleOf(avvio));
    }
    // The dialog opened from the start-up window; `agisci` runs while it is on screen.
    void apri(const std::function<void(AnuloOpzioni&)>& agisci) {
        // A new dialog at each call, so nothing typed in an earlier opening can survive except
        // through the settings.
        AnuloOpzioni opzioni(&avvio);
        bool aperta = false;
        // Registered before mostraModale, which returns only once the dialog is closed; afterwards
        // there would be nothing left to act on.
        prova::quandoModale<AnuloOpzioni>([&](AnuloOpzioni& w) {
            aperta = true;
            agisci(w);
            // Closes the dialog if the action left it open, also when a failed ASSERT ended the
            // action early. Otherwise the modal loop would go on.
            if (w.isVisible()) premi(w, "BtnChiudi");
        });
        opzioni.mostraModale();
        // Without this check a dialog that never appeared would let a test pass with none of its
        // inner checks run.
        EXPECT_TRUE(aperta);
        EXPECT_FALSE(opzioni.isVisible());
    }
    // Makes a file, with the folders it needs, in the test's own folder. The content seldom
    // matters; the pickers and the template check need a path that exists.
    fs::path file(const std::string& nome, const std::string& contenuto = "x") {
        const fs::path p = amb.cartella / nome;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << contenuto;
        return p;
    }
};

} // namespace

// Each row stores some settings, opens the dialog, compares every control and closes it. Opening
// must ask nothing and write nothing, even where a ticked box would, on a click, bring up a
// question or a picker.
TEST_F(Opzioni, CaricataDalleImpostazioniSenzaDomandeNeScritture) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<const Impostazione*, const char*>> memorizzate;
        bool diretto, modello, menu, ribbon;
        const char* percorsoModello;
        const char* percorsoMenu;
    };
    // The last row shows that "1" alone ticks a box: "0", "abc" and "2" all leave it clear, and
    // the controls that depend on it disabled.
    const Caso casi[] = {
        {"nulla memorizzato", {}, false, false, false, false, "", ""},
        {"tutto memorizzato",
         {{&imp::AvvioDiretto, "1"},
          {&imp::Ribbon, "1"},
          {&imp::CaricaMenuCustom, "1"},
          {&imp::PathMenuCustom, "/menu/mio.mns"},
          {&imp::CaricaTemplate, "1"},
          {&imp::PathTemplate, "/modelli/mio.dwt"},
          {&imp::UserPath1, "/uno"},
          {&imp::UserPath4, "/quattro"}},
         true,
         true,
         true,
         true,
         "/modelli/mio.dwt",
         "/menu/mio.mns"},
        {"spunte non 1",
         {{&imp::AvvioDiretto, "0"}, {&imp::CaricaTemplate, "abc"}, {&imp::CaricaMenuCustom, "2"}},
         false,
         false,
         false,
         false,
         "",
         ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each row starts with nothing stored. Otherwise the third would still find the paths
        // written by the second.
        fs::remove_all(amb.cartella / "config");
        for (const auto& [chiave, v] : c.memorizzate)
            ASSERT_TRUE(ScriviImpostazione(*chiave, v));
        const Memorizzate prima = memorizzate();
        apri([&](AnuloOpzioni& w) {
            EXPECT_EQ(w.windowTitle(), "AnuloCAD 2014 - Opzioni");
            EXPECT_EQ(casella(w, "ChkAvvioDiretto").isChecked(), c.diretto);
            EXPECT_EQ(casella(w, "ChkDwt").isChecked(), c.modello);
            EXPECT_EQ(testo(w, "TxtDwtAdd").text(), c.percorsoModello);
            // The template's box, button and labels follow its check box.
            for (const char* n : {"TxtDwtAdd", "CmdDwtAdd", "LblMenuAdd(2)", "LblMenuAdd(3)"})
                EXPECT_EQ(figlio<QWidget>(w, n).isEnabled(), c.modello) << n;
            // The same on the menu page, whose boxes can always be changed.
            EXPECT_EQ(casella(w, "ChkMenuAdd").isChecked(), c.menu);
            EXPECT_EQ(testo(w, "TxtMenuAdd").text(), c.percorsoMenu);
            EXPECT_EQ(casella(w, "ChkRibbon").isChecked(), c.ribbon);
            for (const char* n : {"TxtMenuAdd", "CmdMenuAdd", "LblMenuAdd(0)", "LblMenuAdd(1)"})
                EXPECT_EQ(figlio<QWidget>(w, n).isEnabled(), c.menu) << n;
            for (const char* n : {"ChkMenuAdd", "ChkRibbon"})
                EXPECT_TRUE(figlio<QWidget>(w, n).isEnabled()) << n;
            for (int i = 0; i < 4; ++i) {
                // For i = 3 this is kChiavi[9], UserPath4: "/quattro" in the second row, not
                // stored in the others, where the box must be empty.
                const auto chiave = *kChiavi[6 + i];
                EXPECT_EQ(testo(w, percorso(i)).text().toStdString(),
                          prima.at(chiave.chiave).value_or(""));
            }
        });
        EXPECT_TRUE(amb.messaggi->shown().empty());
        // Missing keys must still be missing, so the dialog may not write its defaults while it
        // loads.
        EXPECT_EQ(memorizzate(), prima);
    }
}

// Ticking the box asks for confirmation and stores "0" whatever the answer; a "Yes" becomes "1"
// only through "&Applica". Each row pairs an answer with a closing button and checks the setting
// both after the click and after the closing.
TEST_F(Opzioni, AvvioDirettoConDomanda) {
    struct Caso {
        int risposta;
        const char* pulsante; // how the dialog ends
        bool spuntata;
        const char* memorizzato;
    };
    const Caso casi[] = {
        {os::mb::No, "BtnApplica", false, "0"},
        {os::mb::Yes, "BtnApplica", true, "1"}, // "1" only with "&Applica"
        {os::mb::Yes, "BtnChiudi", true, "0"},  // the "0" stored at the click stays
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.risposta) + c.pulsante);
        ScriviImpostazione(imp::AvvioDiretto, "0");
        amb.messaggi->clear();
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        amb.messaggi->answer(c.risposta);
        apri([&](AnuloOpzioni& w) {
            // Written after the dialog has loaded, so the "0" read below can come only from the
            // click. With "Yes" and "&Applica" the setting goes "x", "0", "1"; with "Yes" and
            // "&Chiudi" it stays at "0".
            ScriviImpostazione(imp::AvvioDiretto, "x"); // the click stores "0" at once
            premi(w, "ChkAvvioDiretto");
            // A failed ASSERT here leaves only this lambda; apri then closes the dialog and the
            // checks after it still run.
            ASSERT_EQ(amb.messaggi->shown().size(), 1u);
            const auto& m = amb.messaggi->shown()[0];
            EXPECT_EQ(m.text, testi::kDomandaAvvioDiretto);
            EXPECT_EQ(m.flags, 4388);
            EXPECT_EQ(m.title, " Informazione");
            EXPECT_EQ(casella(w, "ChkAvvioDiretto").isChecked(), c.spuntata);
            EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "0");
            premi(w, c.pulsante);
        });
        EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), c.memorizzato);
    }
    // Clearing the box asks nothing and stores "0".
    ScriviImpostazione(imp::AvvioDiretto, "1");
    // The last row left its question in the record, which would make the check for no message
    // fail.
    amb.messaggi->clear();
    apri([&](AnuloOpzioni& w) {
        EXPECT_TRUE(casella(w, "ChkAvvioDiretto").isChecked());
        premi(w, "ChkAvvioDiretto");
        EXPECT_FALSE(casella(w, "ChkAvvioDiretto").isChecked());
        EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "0");
    });
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

// For each part: ticking with an empty box opens the picker, cancelling it clears the tick,
// choosing a file fills the box, "..." offers that file again, and clearing the tick empties the
// box without a picker.
TEST_F(Opzioni, FileDalSelettore) {
    // The two page parts that name a file behave alike, each with its own picker.
    struct Parte {
        const char* casella;
        const char* testo;
        const char* pulsante;
        const char* etichette[2];
        const char* scelto;
        const char* titolo;
        const char* estensione;
        const char* filtro;
    };
    const Parte parti[] = {
        {"ChkDwt",
         "TxtDwtAdd",
         "CmdDwtAdd",
         {"LblMenuAdd(2)", "LblMenuAdd(3)"},
         "modelli/Mio modello.dxf",
         "Selezionare il file Template Dwt da utilizzare.",
         "Dwt",
         testi::kFiltroModello},
        {"ChkMenuAdd",
         "TxtMenuAdd",
         "CmdMenuAdd",
         {"LblMenuAdd(0)", "LblMenuAdd(1)"},
         "menu/Strade.mns",
         "Selezionare il file di menu o personalizzazione da caricare.",
         "mns",
         "File di menu sorgenti (*.Mns)|*.Mns|File di menu sorgenti (*.Mnu)|*.Mnu|File di menu "
         "compilati (*.Mnr)|*.Mnr|File di menu compilati (*.Mnc)|*.Mnc|File di "
         "personalizzazione (*.Cui)|*.Cui"},
    };
    for (const Parte& p : parti) {
        SCOPED_TRACE(p.casella);
        const fs::path scelto = file(p.scelto);
        // The record of requests grows over both parts, so positions count from here: the menu
        // part starts at 3, after the three requests of the template part.
        const std::size_t prima = amb.dialoghi->asked().size();
        const auto chiesto = [&](std::size_t i) { return amb.dialoghi->asked().at(prima + i); };
        // Two answers in order: the first tick is cancelled, the second gets the file.
        amb.dialoghi->cancel().choose(scelto.string());
        // The text box, its button and both labels must be enabled or disabled together.
        const auto controlli = [&](AnuloOpzioni& w, bool abilitati) {
            for (const char* n : {p.testo, p.pulsante, p.etichette[0], p.etichette[1]})
                EXPECT_EQ(figlio<QWidget>(w, n).isEnabled(), abilitati) << n;
        };
        apri([&](AnuloOpzioni& w) {
            // Ticked with an empty box: the picker at once; nothing chosen clears the tick.
            premi(w, p.casella);
            ASSERT_EQ(amb.dialoghi->asked().size(), prima + 1);
            const auto r = chiesto(0).request;
            EXPECT_EQ(chiesto(0).kind, os::FileDialogKind::Open);
            EXPECT_EQ(r.title, p.titolo);
            EXPECT_EQ(r.defaultExtension, p.estensione);
            EXPECT_EQ(r.filter, p.filtro);
            EXPECT_TRUE(r.fileMustExist);
            EXPECT_EQ(r.owner, os::handleOf(w));
            EXPECT_FALSE(casella(w, p.casella).isChecked());
            controlli(w, false);

            // The same click again, now with the second queued answer. The tick stays because a
            // file was chosen.
            premi(w, p.casella);
            EXPECT_TRUE(casella(w, p.casella).isChecked());
            EXPECT_EQ(testo(w, p.testo).text().toStdString(), scelto.string());
            controlli(w, true);

            // "..." again starts from the file in the box.
            amb.dialoghi->choose(scelto.string());
            premi(w, p.pulsante);
            // Three requests so far: the cancelled one, the chosen one and this one from the "..."
            // button.
            ASSERT_EQ(amb.dialoghi->asked().size(), prima + 3);
            EXPECT_EQ(chiesto(2).request.fileName, scelto.string());
            EXPECT_EQ(chiesto(2).request.initialFolder, scelto.string());

            // Cleared: the box is emptied and greyed with its button and labels.
            premi(w, p.casella);
            EXPECT_TRUE(testo(w, p.testo).text().isEmpty());
            controlli(w, false);
        });
        // Still three: clearing the tick opened no picker. With no answer left over, each queued
        // one was used.
        EXPECT_EQ(amb.dialoghi->asked().size(), prima + 3);
        EXPECT_EQ(amb.dialoghi->remaining(), 0u);
        EXPECT_TRUE(amb.messaggi->shown().empty());
    }
}

// The box is loaded ticked, so the first click clears it and shows the note on switching off, and
// the second ticks it and shows the other. Neither note is a question: the box keeps the state the
// click gave it.
TEST_F(Opzioni, RibbonConLeSueDueInformazioni) {
    const std::string attivata =
        "Si consiglia l'attivazione di questa opzione contestualmente all'attivazione, in "
        "AutoCAD, dell'area di lavoro 'Disegno 2D e annotazione'\r\rDisattivare questa opzione "
        "nel caso in cui in AutoCAD sia stata attivata l'area di lavoro 'AutoCAD Classic'";
    const std::string disattivata =
        "Si consiglia la disattivazione di questa opzione contestualmente all'attivazione, in "
        "AutoCAD, dell'area di lavoro 'AutoCAD Classic'\r\rAttivare questa opzione nel caso in "
        "cui sia stata attivata, in AutoCAD, l'area di lavoro 'Disegno 2D e annotazione'";
    // Stored ticked: the loading ticks it and says nothing.
    ScriviImpostazione(imp::Ribbon, "1");
    apri([&](AnuloOpzioni& w) {
        EXPECT_TRUE(amb.messaggi->shown().empty());
        premi(w, "ChkRibbon");
        premi(w, "ChkRibbon");
        ASSERT_EQ(amb.messaggi->shown().size(), 2u);
        EXPECT_EQ(amb.messaggi->shown()[0].text, disattivata);
        EXPECT_EQ(amb.messaggi->shown()[1].text, attivata);
        for (const auto& m : amb.messaggi->shown()) {
            EXPECT_EQ(m.flags, 4160);
            EXPECT_EQ(m.title, " Informazione");
        }
        EXPECT_TRUE(casella(w, "ChkRibbon").isChecked());
    });
    EXPECT_EQ(LeggiImpostazione(imp::Ribbon), "1"); // nothing stored without "&Applica"
}

// The same edits are made twice, closed first with "&Chiudi" and then with "&Applica", so the
// difference in what is stored comes from the button alone.
TEST_F(Opzioni, ApplicaMemorizzaChiudiNo) {
    const fs::path modello = file("Modelli/Strade.dxf");
    ScriviImpostazione(imp::CaricaMenuCustom, "1");
    ScriviImpostazione(imp::UserPath3, "/prima");
    const fs::path menu = file("Menu/Strade.mns");
    // Shared by both openings. It must start from the stored state: the clicks on "ChkDwt" and
    // "ChkRibbon" switch the boxes, so they tick them only if they were clear.
    const auto compila = [&](AnuloOpzioni& w) {
        testo(w, percorso(0)).setText("/uno");
        testo(w, percorso(2)).clear();
        testo(w, percorso(3)).setText(" /quattro ");
        // Queued before the click, since ticking with an empty box opens the picker at once.
        amb.dialoghi->choose(modello.string());
        premi(w, "ChkDwt");
        // Stored ticked without a file: "..." names one.
        EXPECT_TRUE(casella(w, "ChkMenuAdd").isChecked());
        amb.dialoghi->choose(menu.string());
        premi(w, "CmdMenuAdd");
        premi(w, "ChkRibbon");
    };
    // "&Chiudi": nothing stored, and the next opening shows what is stored.
    const Memorizzate prima = memorizzate();
    apri([&](AnuloOpzioni& w) {
        compila(w);
        // Forgets the requests made to the host window so far, so the list compared below holds
        // just those of the closing: a single "Abilita", the same for both buttons.
        AzzeraRichiesteFinestraHost();
        premi(w, "BtnChiudi");
        EXPECT_EQ(RichiesteFinestraHost(), std::vector<std::string>{"Abilita"});
    });
    EXPECT_EQ(memorizzate(), prima);
    // Drops the ribbon note of the first round; the count of one at the end then belongs to the
    // second.
    amb.messaggi->clear();
    apri([&](AnuloOpzioni& w) {
        EXPECT_EQ(testo(w, percorso(0)).text(), "");
        EXPECT_FALSE(casella(w, "ChkRibbon").isChecked());
        EXPECT_EQ(testo(w, percorso(2)).text(), "/prima");
        EXPECT_FALSE(casella(w, "ChkDwt").isChecked());
        compila(w);
        AzzeraRichiesteFinestraHost();
        premi(w, "BtnApplica");
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(RichiesteFinestraHost(), std::vector<std::string>{"Abilita"});
    });
    // Starts from the stored state and replaces all ten values. The untouched direct-start box
    // turns from missing into "0", and the empty second path from missing into "".
    Memorizzate atteso = prima;
    atteso["Avvio Diretto"] = "0";
    atteso["Carica Template"] = "1";
    atteso["Path Template"] = modello.string();
    atteso["UserPath1"] = "/uno";
    atteso["UserPath2"] = "";
    atteso["UserPath3"] = "";
    atteso["UserPath4"] = " /quattro "; // texts as they stand
    atteso["Ribbon"] = "1";
    atteso["Carica Menu Custom"] = "1";
    atteso["Path Menu Custom"] = menu.string();
    // All ten, read back from the settings file.
    EXPECT_EQ(memorizzate(), atteso);
    // The comparison alone would accept a key missing on both sides. This makes sure that
    // "&Applica" wrote each of them.
    for (const auto& [chiave, v] : atteso)
        EXPECT_TRUE(v.has_value()) << chiave;
    ASSERT_EQ(amb.messaggi->shown().size(), 1u); // the ribbon's information only
    EXPECT_EQ(amb.messaggi->shown()[0].flags, 4160);
}

TEST_F(Opzioni, DalComandoDelCADOgniAperturaRiparteDalleImpostazioni) {
    // The host command shows one window modeless over the host, owned by the
    // hidden start-up window; shown again, it holds what is stored, not what
    // was typed before "&Chiudi".
    ScriviImpostazione(imp::UserPath1, "/memorizzato");
    // One object for both turns, unlike apri, which builds a new one. The text typed in the first
    // turn is therefore still in the box unless showing the window loads the settings again.
    AnuloOpzioni opzioni;
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        // Not modal: the call returns with the window on screen, so the checks follow here instead
        // of in a callback.
        MostraSopraHost(os::handleOf(opzioni));
        ASSERT_TRUE(opzioni.isVisible());
        const auto f = os::windowList().find(os::handleOf(opzioni));
        EXPECT_TRUE(f && f->topmost);
        EXPECT_EQ(f->owner, os::handleOf(avvio));
        EXPECT_EQ(testo(opzioni, percorso(0)).text(), "/memorizzato");
        // Typed and never applied. In the second turn the check above fails if this text is still
        // there.
        testo(opzioni, percorso(0)).setText("/scritto e non applicato");
        AzzeraRichiesteFinestraHost();
        // Closing the window this way must hand control back to the host just as the buttons do,
        // with one "Abilita".
        opzioni.close(); // the close box
        EXPECT_FALSE(opzioni.isVisible());
        EXPECT_EQ(RichiesteFinestraHost(), std::vector<std::string>{"Abilita"});
    }
    EXPECT_EQ(LeggiImpostazione(imp::UserPath1), "/memorizzato");
}

// The first "&Applica" is refused because only the ".Dwt" exists; once a drawing of the same name
// lies beside it, the second goes through in the same window, so the files are looked at on each
// attempt.
TEST_F(Opzioni, ModelloCheIlCADNonPuoAprireRifiutato) {
    // A ".Dwt" name stands for the ".Dxf" beside it; without one the host could open nothing.
    const fs::path dwt = file("modelli/Vuoto.Dwt");
    const Memorizzate prima = memorizzate();
    apri([&](AnuloOpzioni& w) {
        amb.dialoghi->choose(dwt.string());
        premi(w, "ChkDwt");
        // Moves to the last page on purpose: finding page 1 in front after the refusal then proves
        // that the dialog went there by itself.
        w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(3);
        premi(w, "BtnApplica");
        ASSERT_EQ(amb.messaggi->shown().size(), 1u);
        const auto& m = amb.messaggi->shown()[0];
        EXPECT_NE(m.text.find(dwt.string()), std::string::npos);
        EXPECT_EQ(m.flags, 4144);
        EXPECT_EQ(m.title, " Attenzione");
        EXPECT_TRUE(w.isVisible()); // still open, on the template's page
        EXPECT_EQ(w.findChild<QTabWidget*>("SSTab1")->currentIndex(), 1);
        // The refusal comes before anything is written, so the other settings of the dialog are
        // not stored either.
        EXPECT_EQ(memorizzate(), prima);

        file("modelli/Vuoto.dxf");
        premi(w, "BtnApplica");
        EXPECT_FALSE(w.isVisible());
    });
    // The name chosen by the user is stored, not that of the drawing that stands in for it.
    EXPECT_EQ(LeggiImpostazione(imp::PathTemplate), dwt.string());
    EXPECT_EQ(LeggiImpostazione(imp::CaricaTemplate), "1");
}

// Fills the dialog with long but plausible texts, then visits each page, measures what is visible
// on it and saves a picture. The captions are compared at the end.
TEST_F(Opzioni, OgniPaginaSenzaTestiTagliati) {
    ScriviImpostazione(imp::CaricaMenuCustom, "1");
    ScriviImpostazione(imp::PathMenuCustom, "/home/progettista/menu/strade.mns");
    ScriviImpostazione(imp::Ribbon, "1");
    ScriviImpostazione(imp::CaricaTemplate, "1");
    ScriviImpostazione(imp::PathTemplate, "/home/progettista/modelli/rotatorie.dwt");
    ScriviImpostazione(imp::UserPath1, "/home/progettista/supporto");
    apri([&](AnuloOpzioni& w) {
        auto& schede = figlio<QTabWidget>(w, "SSTab1");
        const char* titoli[] = {" Opzioni generali ", " Gestione file protoipo ",
                                " Menu addizionali ", " Percorsi addizionali "};
        const char* nomi[] = {"AnuloOpzioni_generali", "AnuloOpzioni_modello", "AnuloOpzioni_menu",
                              "AnuloOpzioni_percorsi"};
        // The loop below indexes two arrays of four, so another number of pages must stop the
        // check here.
        ASSERT_EQ(schede.count(), 4);
        // Every page's tab in sight, none behind scroll arrows.
        EXPECT_GE(schede.tabBar()->width(), schede.tabBar()->sizeHint().width());
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE(titoli[t]);
            EXPECT_EQ(schede.tabText(t), titoli[t]);
            schede.setCurrentIndex(t);
            // Lets Qt lay out the page just brought to the front; sizes taken before that could be
            // those of a page not yet arranged.
            QCoreApplication::processEvents();
            for (QWidget* c : schede.widget(t)->findChildren<QWidget*>()) {
                if (!c->isVisible()) continue;
                SCOPED_TRACE(c->objectName().toStdString());
                // The control's rectangle in the dialog's coordinates, since its own position is
                // relative to its parent and could not be compared with the dialog's area.
                const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
                EXPECT_TRUE(w.rect().contains(r));
                // Order matters: a text that wraps needs height for its width, so it is measured
                // that way first. Labels on one line and buttons are then checked for width only.
                if (c->hasHeightForWidth()) {
                    EXPECT_GE(c->height(), c->heightForWidth(c->width()));
                } else if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap()) {
                    EXPECT_GE(l->width(), l->sizeHint().width());
                } else if (auto* b = qobject_cast<QPushButton*>(c)) {
                    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()));
                }
            }
            prova::salvaFinestra(w, nomi[t]);
        }
        EXPECT_EQ(figlio<QLabel>(w, "LblNotaMenu").text(), testi::kNotaMenuIntegrato);
        const std::pair<const char*, const char*> didascalie[] = {
            {"ChkAvvioDiretto", " Avvia direttamente AutoCAD nelle prossime sessioni di AnuloCAD"},
            {"ChkDwt", " Avvia AutoCAD utilizzando un file Template (prototipo di AutoCAD) "
                       "esistente"},
            {"ChkMenuAdd", " Al termine dell'avviamento di AnuloCAD carica un file di "
                           "personalizzazione supplementare."},
            {"ChkRibbon", " Carica e visualizza le 'Ribbon' nel menu di AutoCAD (tecnologia "
                          "disponibile in prodotti Autodesk a partire dalla rel. 2009)"},
            {"LblMenuAdd(1)", "(Tipo Mnu, Mns, Mnr, Mnc e Cui)"},
            {"Label5(4)", "4° Percorso:"},
            {"BtnApplica", "&Applica"},
            {"BtnChiudi", "&Chiudi"},
            {"CmdSelPath(3)", "..."},
        };
        for (const auto& [nome, atteso] : didascalie) {
            QWidget& c = figlio<QWidget>(w, nome);
            // Check boxes, labels and buttons all have a "text" property, so one lookup serves the
            // three types without a cast.
            const QString t = c.property("text").toString();
            EXPECT_EQ(t.toStdString(), atteso) << nome;
        }
    });
}

namespace {

// Adds the folder picker to the options fixture. It opens on top of the options dialog, so scegli
// is called from inside an action given to apri, one modal window within the other.
class Selettore : public Opzioni {
protected:
    // The picker opened by the "..." of box `indice`; `agisci` runs while it is on screen.
    void scegli(AnuloOpzioni& w, int indice, const std::function<void(AnuloDrive&)>& agisci) {
        bool aperto = false;
        prova::quandoModale<AnuloDrive>([&](AnuloDrive& d) {
            aperto = true;
            // The shared state must already name the box when the picker is on screen, because
            // several "..." buttons lead to the same kind of window.
            EXPECT_EQ(stato().Ambiente.IndicePercorso, indice);
            EXPECT_EQ(d.windowTitle(), "Selezionare il percorso");
            const auto f = os::windowList().find(os::handleOf(d));
            EXPECT_TRUE(f && f->topmost);
            EXPECT_EQ(f->owner, os::handleOf(w));
            agisci(d);
            // As in apri: an action that leaves the picker open has it closed without choosing, so
            // the click below can return.
            if (d.isVisible()) premi(d, "BtnChiudi");
        });
        premi(w, QString("CmdSelPath(%1)").arg(indice));
        EXPECT_TRUE(aperto);
    }
    static ElencoCartelle& cartelle(AnuloDrive& d) { return figlio<ElencoCartelle>(d, "Dir1"); }
};

} // namespace

// Three openings on the same box: one that chooses a folder, one that starts from the lower-case
// text left by the first, and one that moves elsewhere and is closed without applying.
TEST_F(Selettore, CartellaScelta_InMinuscoloNellaSuaCasella) {
    const fs::path mista = amb.cartella / "Cartella Mista" / "Supporto Strade";
    fs::create_directories(mista);
    // Created after "Supporto Strade" but expected before it, so the order in the list cannot be
    // that of creation.
    fs::create_directories(amb.cartella / "Cartella Mista" / "Altra");
    apri([&](AnuloOpzioni& w) {
        testo(w, percorso(2))
            .setText(QString::fromStdString((amb.cartella / "Cartella Mista").string()));
        scegli(w, 2, [&](AnuloDrive& d) {
            ElencoCartelle& dir = cartelle(d);
            EXPECT_EQ(dir.path().toStdString(), (amb.cartella / "Cartella Mista").string());
            // The folders inside, in name order, after the chain down to it.
            QStringList righe;
            QTreeWidgetItem* ultima = nullptr;
            // Walks the rows from top to bottom, parents before children, and ends with the last
            // one in `ultima`, the folder clicked further on.
            for (QTreeWidgetItemIterator i(&dir); *i; ++i) {
                righe << (*i)->text(0);
                ultima = *i;
            }
            // Guards the slice below, which starts at size - 3.
            ASSERT_GE(righe.size(), 3);
            EXPECT_EQ(righe.front(), "/");
            EXPECT_EQ(righe.mid(righe.size() - 3),
                      (QStringList{"Cartella Mista", "Altra", "Supporto Strade"}));
            EXPECT_EQ(dir.currentItem()->text(0), "Cartella Mista");
            EXPECT_EQ(figlio<QComboBox>(d, "Drive1").currentText(), "/");
            // A click on a folder shows it.
            dir.scrollToItem(ultima);
            QTest::mouseClick(dir.viewport(), Qt::LeftButton, {},
                              dir.visualItemRect(ultima).center());
            EXPECT_EQ(dir.path().toStdString(), mista.string());
            prova::salvaFinestra(d, "AnuloDrive");
            premi(d, "BtnApplica");
        });
        // The whole path is lowered, not just the last name: "Cartella Mista/Supporto Strade" ends
        // as "cartella mista/supporto strade". The neighbouring box stays empty.
        EXPECT_EQ(testo(w, percorso(2)).text(), QString::fromStdString(mista.string()).toLower());
        EXPECT_EQ(testo(w, percorso(1)).text(), "");
        // Nothing is stored until the options' own "&Applica".
        EXPECT_EQ(LeggiImpostazione(imp::UserPath3), "");

        // Opened again on the lower-case text, it finds the folder as it is on disk.
        scegli(w, 2,
               [&](AnuloDrive& d) { EXPECT_EQ(cartelle(d).path().toStdString(), mista.string()); });
        // "&Chiudi" changes nothing.
        scegli(w, 2, [&](AnuloDrive& d) {
            // Moves the list to another folder first, so that closing without applying has a
            // change to discard.
            cartelle(d).setPath(QString::fromStdString(amb.cartella.string()));
            premi(d, "BtnChiudi");
        });
        EXPECT_EQ(testo(w, percorso(2)).text(), QString::fromStdString(mista.string()).toLower());
        premi(w, "BtnApplica");
    });
    EXPECT_EQ(LeggiImpostazione(imp::UserPath3),
              QString::fromStdString(mista.string()).toLower().toStdString());
}

// Where the picker starts when the box gives it no usable folder, and how the box of roots and the
// list of folders follow each other.
TEST_F(Selettore, UnitaECartelleSparite) {
    const fs::path rimasta = amb.cartella / "rimasta";
    fs::create_directories(rimasta);
    apri([&](AnuloOpzioni& w) {
        // A folder that is gone: the picker shows the nearest one still there.
        testo(w, percorso(0))
            .setText(QString::fromStdString((rimasta / "sparita" / "dentro").string()));
        // Two levels are missing, "sparita" and "dentro" in it, so the picker has to go up twice
        // to reach "rimasta".
        scegli(w, 0, [&](AnuloDrive& d) {
            EXPECT_EQ(cartelle(d).path().toStdString(), rimasta.string());
            // The roots: "/" and the home first; choosing one shows it.
            auto& unita = figlio<QComboBox>(d, "Drive1");
            ASSERT_GE(unita.count(), 2);
            EXPECT_EQ(unita.itemText(0), "/");
            EXPECT_EQ(unita.itemText(1), QDir::cleanPath(QDir::homePath()));
            // Set from code, not with a click: the list must follow each change of the current
            // root.
            unita.setCurrentIndex(1);
            EXPECT_EQ(cartelle(d).path(), QDir::cleanPath(QDir::homePath()));
            unita.setCurrentIndex(0);
            EXPECT_EQ(cartelle(d).path(), "/");
            // A folder that cannot be read leaves the list where it was.
            EXPECT_FALSE(cartelle(d).setPath("/non/esiste/davvero"));
            EXPECT_EQ(cartelle(d).path(), "/");
        });
        // The picker was closed without applying, so the box keeps the path that no longer exists
        // instead of the folder shown in its place.
        EXPECT_EQ(testo(w, percorso(0)).text().toStdString(),
                  (rimasta / "sparita" / "dentro").string());
        // An empty box starts in the home folder.
        scegli(w, 1, [&](AnuloDrive& d) {
            EXPECT_EQ(cartelle(d).path(), QDir::cleanPath(QDir::homePath()));
            // The box of roots agrees with the list: the home is its second entry, although "/"
            // also contains it.
            EXPECT_EQ(figlio<QComboBox>(d, "Drive1").currentIndex(), 1);
        });
    });
}
