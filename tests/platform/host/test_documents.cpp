// The host window's drawings: open, change, save and reopen; damaged files and
// failed saves that change nothing; the unsaved-changes questions; several
// drawings with one active; the events the listener hears.
#include "host_prova.h"

#include "platform/cad/document_state.h"
#include "platform/os/files.h"

#include <QTabBar>

namespace fs = std::filesystem;
using os::mb::Answer;

namespace {

// Joins the name to the folder named by ANULO_FIXTURES_DIR. With the variable unset the base is an
// empty path, so the result is the bare relative name, and a copy_file from it throws unless the
// working directory holds that file.
std::string fixture(const char* name) {
    const char* f = std::getenv("ANULO_FIXTURES_DIR");
    return (fs::path(f ? f : "") / name).string();
}

// Returns the raw content as one string, so that a test can compare a file before and after a step
// with a plain == and catch a change of even one byte.
std::string leggi(const fs::path& p) {
    return os::readFile(p.string(), 64u << 20).content;
}

} // namespace

// The reference text is produced from the drawing in memory. It is compared first with the saved
// file and then with the text of the reopened drawing, so a loss in the writer and a loss in the
// reader both show up.
TEST_F(FinestraHost, ApreModificaSalvaERiapreUgualeAllOriginale) {
    const fs::path copia = dir / "pianta.dxf";
    fs::copy_file(fixture("pianta_ezdxf_r2018.dxf"), copia);
    ASSERT_TRUE(w->openDrawing(copia.string()));
    cad::Document d = app.ActiveDocument();
    EXPECT_EQ(d.Name(), "pianta.dxf");
    EXPECT_FALSE(d.isModified());

    // These edits go through the document handle and not through the window, so synchronize() has
    // to run before the tab is read and its star can be expected.
    d.ModelSpace().AddLine({1, 2, 0}, {30, 40, 0}).Layer("0");
    d.ModelSpace().AddCircle({5, 5, 0}, 2.5);
    w->synchronize();
    EXPECT_EQ(w->drawingTabs().tabText(0), "pianta.dxf*");
    // Taken before the save, so that it depends on the drawing alone and not on anything the save
    // might alter.
    const std::string atteso = cad::dxf::writeText(d);
    ASSERT_TRUE(w->saveDrawing(d));
    EXPECT_FALSE(d.isModified());
    EXPECT_EQ(w->drawingTabs().tabText(0), "pianta.dxf");
    EXPECT_EQ(leggi(copia), atteso);

    // The close is needed before the second open: opening a drawing that is still open only brings
    // it forward, and the last comparison would then check the document against itself.
    ASSERT_TRUE(w->closeDrawing(d));
    EXPECT_TRUE(messaggi->shown().empty()); // saved: nothing to ask
    ASSERT_TRUE(w->openDrawing(copia.string()));
    EXPECT_EQ(cad::dxf::writeText(app.ActiveDocument()), atteso);
}

TEST_F(FinestraHost, UnDisegnoRiparatoSiApreModificatoEDiceCosaEStatoRiparato) {
    // Damage a CAD repairs on opening: no message box, one line per kind of repair
    // on the command line, and a drawing that saving would change.
    const fs::path copia = dir / "danneggiato.dxf";
    fs::copy_file(fixture("danneggiato.dxf"), copia);
    ASSERT_TRUE(w->openDrawing(copia.string()));
    EXPECT_TRUE(messaggi->shown().empty());
    cad::Document d = app.ActiveDocument();
    EXPECT_TRUE(d.isModified());
    EXPECT_EQ(w->drawingTabs().tabText(0), "danneggiato.dxf*");
    const QString storia = w->commandLine().historyText();
    // Each fragment must occur exactly once, which also catches a notice printed twice. The third
    // stops at "(riga " so that the line number in the damaged file can change without touching
    // the test.
    for (const char* riga : {"Disegno riparato: handle vuoti o ripetuti",
                             "Disegno riparato: blocchi senza nome rinominati: BLOCCO_RIPARATO_1",
                             "Disegno riparato: sezioni fuori posto ignorate: HEADER (riga ",
                             "Disegno riparato: variabili fuori dalla sezione HEADER ignorate"})
        EXPECT_EQ(storia.count(QString::fromUtf8(riga)), 1) << riga << "\n" << storia.toStdString();
}

TEST_F(FinestraHost, UnDisegnoIlleggibileDaUnMessaggioENonCambiaNulla) {
    // One drawing is open beforehand, so a count of 1 after each failure shows both that nothing
    // was added and that the drawing already there was not lost.
    app.Documents().Add();
    // The first text ends after group code 10, with no coordinate, ENDSEC or EOF after it. The
    // second begins with the signature of a binary DXF, and the third has no bytes at all.
    const struct {
        const char* nome;
        const char* testo;
    } casi[] = {
        {"troncato.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n"},
        {"binario.dxf", "AutoCAD Binary DXF\r\n\x1a"},
        {"vuoto.dxf", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const fs::path p = dir / c.nome;
        ASSERT_TRUE(os::writeFileAtomically(p.string(), c.testo));
        // The count checked below is for this case alone, so the messages of the previous round
        // have to go first.
        messaggi->clear();
        EXPECT_FALSE(w->openDrawing(p.string()));
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_NE(messaggi->shown()[0].text.find(p.string()), std::string::npos);
        // The mask keeps bits 4 to 7 of the flags, so the comparison looks at the kind of message
        // whatever the bits outside that range hold.
        EXPECT_EQ(messaggi->shown()[0].flags & 0xF0, os::mb::Critical);
        EXPECT_EQ(app.Documents().Count(), 1);
    }
    EXPECT_FALSE(w->openDrawing((dir / "non_esiste.dxf").string()));
    EXPECT_EQ(app.Documents().Count(), 1);

    // A folder named like a drawing: the reason at once, not an endless read.
    fs::create_directory(dir / "cartella.dxf");
    messaggi->clear();
    EXPECT_FALSE(w->openDrawing((dir / "cartella.dxf").string()));
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_NE(messaggi->shown()[0].text.find("è una cartella, non un file"), std::string::npos)
        << messaggi->shown()[0].text;
    EXPECT_EQ(app.Documents().Count(), 1);
}

// A first save gives the drawing a path and a file on disk; the second save then fails because its
// parent folder does not exist. Afterwards the drawing must still point to the first file, still
// count as modified, and no folder may have been created on the way.
TEST_F(FinestraHost, UnSalvataggioFallitoLasciaIlDisegnoComEra) {
    const fs::path buono = dir / "buono.dxf";
    cad::Document d = app.Documents().Add();
    ASSERT_TRUE(w->saveDrawingAs(d, buono.string()));
    // Read after the good save and before the line is added, so equality at the end shows that the
    // failed save did not write the new line to the old file either.
    const std::string prima = leggi(buono);
    d.ModelSpace().AddLine({0, 0, 0}, {1, 1, 0});

    EXPECT_FALSE(w->saveDrawingAs(d, (dir / "manca" / "x.dxf").string()));
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_NE(messaggi->shown()[0].text.find("Impossibile salvare"), std::string::npos);
    EXPECT_TRUE(d.isModified());
    EXPECT_EQ(d.FullName(), buono.string());
    EXPECT_EQ(leggi(buono), prima);
    EXPECT_FALSE(fs::exists(dir / "manca"));
}

TEST_F(FinestraHost, DomandaSulleModificheAllaChiusura) {
    // chiuso is both the expected result of closeDrawing and whether the drawing leaves the
    // collection; salvato says whether the file on disk must differ from what it held before the
    // edit.
    struct Caso {
        const char* nome;
        int risposta;
        bool chiuso, salvato;
    };
    const Caso casi[] = {
        {"Annulla", Answer::Cancel, false, false},
        {"No", Answer::No, true, false},
        {"Si", Answer::Yes, true, true},
    };
    // For "Si" the file is first saved empty, a line is added, and Yes is queued: closeDrawing
    // returns true, the count drops to 0 and the file now differs from prima. For "No" the count
    // drops as well but the file stays equal.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const fs::path p = dir / (std::string(c.nome) + ".dxf");
        cad::Document d = app.Documents().Add();
        ASSERT_TRUE(w->saveDrawingAs(d, p.string()));
        const std::string prima = leggi(p);
        d.ModelSpace().AddLine({0, 0, 0}, {10, 0, 0});
        messaggi->clear();
        // The answer is queued before the call because closeDrawing asks its question and acts on
        // the reply before it returns.
        messaggi->answer(c.risposta);

        EXPECT_EQ(w->closeDrawing(d), c.chiuso);
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_EQ(messaggi->shown()[0].text,
                  "Salvare le modifiche apportate a \"" + std::string(c.nome) + ".dxf\"?");
        EXPECT_EQ(os::mb::buttonsOf(messaggi->shown()[0].flags), os::mb::YesNoCancel);
        EXPECT_EQ(app.Documents().Count(), c.chiuso ? 0 : 1);
        EXPECT_EQ(leggi(p) != prima, c.salvato);
        // After Cancel the drawing is still open. It is removed here so that the next round starts
        // with no documents again, which the expected counts of 0 and 1 rely on.
        if (!c.chiuso) app.Documents().close(d);
    }
}

TEST_F(FinestraHost, SalvareUnDisegnoSenzaNomeChiedeDove) {
    cad::Document d = app.Documents().Add();
    d.ModelSpace().AddLine({0, 0, 0}, {10, 0, 0});
    std::string suggerito;
    // Takes the place of the file dialog. An empty path plays the user pressing Annulla, and the
    // suggested name is kept so that it can be checked after the call.
    w->askPath = [&](bool perSalvare, const std::string& s) -> std::string {
        EXPECT_TRUE(perSalvare);
        suggerito = s;
        return {};
    };
    // Yes, then Annulla in the file dialog: the drawing stays open.
    messaggi->answer(Answer::Yes);
    EXPECT_FALSE(w->closeDrawing(d));
    EXPECT_EQ(suggerito, "Disegno1.dxf");
    EXPECT_EQ(app.Documents().Count(), 1);

    // A name without extension gets ".dxf".
    w->askPath = [&](bool, const std::string&) { return (dir / "nuovo").string(); };
    messaggi->answer(Answer::Yes);
    EXPECT_TRUE(w->closeDrawing(d));
    EXPECT_TRUE(fs::exists(dir / "nuovo.dxf"));
}

TEST_F(FinestraHost, PiuDisegniUnoAttivoConLeSchede) {
    // Set before the first newDrawing, since that call is the one that copies the template.
    w->setTemplatePath((installazione() / "Dwt" / "AnuloCAD 2014.dxf").string());
    ASSERT_TRUE(w->newDrawing());
    ASSERT_TRUE(w->newDrawing());
    const fs::path p = dir / "terzo.dxf";
    fs::copy_file(fixture("pianta_ezdxf_r12.dxf"), p);
    ASSERT_TRUE(w->openDrawing(p.string()));
    // Reading the template file raises no BeginOpen: the two new drawings give one NewDrawing
    // each, and only the drawing opened by name announces its path.
    EXPECT_EQ(ascolta->eventi,
              (std::vector<std::string>{"NewDrawing", "NewDrawing", "BeginOpen " + p.string()}));

    QTabBar& schede = w->drawingTabs();
    ASSERT_EQ(schede.count(), 3);
    EXPECT_EQ(schede.currentIndex(), 2);
    EXPECT_EQ(schede.tabText(2), "terzo.dxf");
    // A new drawing holds a copy of the template, not the template itself.
    EXPECT_TRUE(app.Documents().Item(0).FullName().empty());
    // dxfKept is set for a drawing made from a template and null when the template could not be
    // opened, as the host start tests check, so it tells a real copy from an empty drawing.
    EXPECT_NE(app.Documents().Item(0).state()->dxfKept, nullptr);

    // The tab is changed as a user would do it, and both the active document and the view must
    // follow. The view is compared by its state pointer, so it has to show that very document and
    // not an equal one.
    schede.setCurrentIndex(0);
    EXPECT_EQ(app.ActiveDocument(), app.Documents().Item(0));
    EXPECT_EQ(w->view().document(), app.Documents().Item(0).state());

    // Opening a drawing already open brings it forward instead.
    ASSERT_TRUE(w->openDrawing(p.string()));
    EXPECT_EQ(app.Documents().Count(), 3);
    // The tab in front was 0 just before, so index 2 can only come from the second openDrawing.
    EXPECT_EQ(schede.currentIndex(), 2);

    ASSERT_TRUE(w->closeDrawing(app.ActiveDocument()));
    EXPECT_EQ(schede.count(), 2);
}

// A template that cannot be read makes newDrawing fail instead of falling back to an empty
// drawing, and the listener hears no NewDrawing. The start of the host behaves differently: there
// a missing template leaves an empty drawing and a notice.
TEST_F(FinestraHost, UnModelloIlleggibileNonAggiungeDisegni) {
    w->setTemplatePath((dir / "manca.dxf").string());
    EXPECT_FALSE(w->newDrawing());
    EXPECT_EQ(app.Documents().Count(), 0);
    EXPECT_EQ(messaggi->shown().size(), 1u);
    EXPECT_TRUE(ascolta->eventi.empty());
}

// Quitting has two stages: all the questions come first and the drawings are closed only when none
// was cancelled. Closing each drawing right after its own answer would lose the first one when the
// second is cancelled.
TEST_F(FinestraHost, UscireChiedePerOgniDisegnoPoiBeginQuit) {
    // Shown first, otherwise the checks on isVisible() would say nothing about quitting.
    w->show();
    cad::Document a = app.Documents().Add();
    cad::Document b = app.Documents().Add();
    a.ModelSpace().AddLine({0, 0, 0}, {1, 0, 0});
    b.ModelSpace().AddLine({0, 0, 0}, {1, 0, 0});

    // Annulla at the second question: nothing is closed and no BeginQuit.
    messaggi->answer(Answer::No).answer(Answer::Cancel);
    EXPECT_FALSE(w->quit());
    EXPECT_EQ(messaggi->shown().size(), 2u);
    EXPECT_TRUE(ascolta->eventi.empty());
    EXPECT_EQ(app.Documents().Count(), 2);
    EXPECT_TRUE(w->isVisible());

    // Closing the window asks the same; No twice lets it go.
    messaggi->clear();
    messaggi->answer(Answer::No).answer(Answer::No);
    w->close();
    EXPECT_EQ(messaggi->shown().size(), 2u);
    EXPECT_EQ(ascolta->eventi, std::vector<std::string>{"BeginQuit"});
    EXPECT_EQ(app.Documents().Count(), 0);
    EXPECT_FALSE(w->isVisible());
}

// The listener throws from inside the event that newDrawing raises. The call must still return
// true, and the document and its tab must both exist, so the exception cannot be allowed to cut
// the work short between the two.
TEST_F(FinestraHost, UnAscoltatoreCheFallisceNonFermaLaFinestra) {
    struct Rotto : cad::ApplicationEvents {
        void NewDrawing() override { throw std::runtime_error("guasto"); }
    };
    // Binding replaces the listener bound before it, so from here on only the failing one is
    // called.
    app.bindEvents(std::make_shared<Rotto>());
    EXPECT_TRUE(w->newDrawing());
    EXPECT_EQ(app.Documents().Count(), 1);
    EXPECT_EQ(w->drawingTabs().count(), 1);
}
