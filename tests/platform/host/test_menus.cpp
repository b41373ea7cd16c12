// Menus and toolbars built through the automation members, as the program
// builds its "AnuloCAD 2014" menu and toolbar: what appears in the window, the
// macros that run host commands and reach the listener, the calls the host
// refuses, and docking.
#include "host_prova.h"

#include "platform/cad/host_error.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using cad::ErroreHost;

namespace {

// The menu and the toolbar have separate command fields because one entry differs: "Recupera
// rotatoria" runs AnuloRipristina from the menu and AnuloRecupera from the toolbar.
struct Voce {
    int pos;
    const char* etichetta; // null: separator
    const char* menu;
    const char* barra;
    const char* piccola;
    const char* grande;
};

// pos equals the index in this array, from 0 to 13 without gaps, and the tests use it directly to
// index the window's actions. A new entry means renumbering those after it, and also changing the
// separator positions in costruisci() and the count of 14 in the tests.
const Voce kVoci[] = {
    {0, "Inserisci rotatoria", "AnuloInserisci", "AnuloInserisci", "Icona_01", "Icona_01"},
    {1, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, "Modifica rotatoria", "AnuloModifica", "AnuloModifica", "Icona_10", "Icona_01"},
    {3, "Recupera rotatoria", "AnuloRipristina", "AnuloRecupera", "Icona_11", "Icona_01"},
    {4, nullptr, nullptr, nullptr, nullptr, nullptr},
    {5, "Archivio segnaletica", "AnuloSegnaletica", "AnuloSegnaletica", "Icona_02", "Icona_02"},
    {6, "Computo segnaletica", "AnuloComputo", "AnuloComputo", "Icona_03", "Icona_03"},
    {7, nullptr, nullptr, nullptr, nullptr, nullptr},
    {8, "Archivio particolari", "AnuloParticolari", "AnuloParticolari", "Icona_04", "Icona_04"},
    {9, nullptr, nullptr, nullptr, nullptr, nullptr},
    {10, "Verifiche D.M. 19.04.06", "AnuloVerifiche", "AnuloVerifiche", "Icona_05", "Icona_05"},
    {11, "Informazioni", "AnuloInfo", "AnuloInfo", "Icona_07", "Icona_07"},
    {12, "Guida PDF", "AnuloPdf", "AnuloPdf", "Icona_08", "Icona_08"},
    {13, "Opzioni", "AnuloOpzioni", "AnuloOpzioni", "Icona_09", "Icona_09"},
};

// The two Ctrl+C characters drop whatever command is waiting, and the final blank works as Enter.
// For AnuloInfo the result is 12 characters long: 2, then the 9 of the name, then the blank.
std::string macro(const char* comando) {
    return std::string("\x03\x03") + comando + " ";
}

class MenuHost : public FinestraHost {
protected:
    // The base SetUp comes first, because the lines after it use the application and the window it
    // prepares. A drawing is added since host commands do not run without one.
    void SetUp() override {
        FinestraHost::SetUp();
        app.Documents().Add();
        w->show();
        // Showing a window is asynchronous on many platforms. The tests that click a button or
        // check visibility need it to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->hostCommands().addFile((installazione() / "Support" / "AnuloCAD 2014.comandi").string());
    }

    // The program's construction: the menu, then the toolbar with its buttons
    // first and its separators after.
    host::Toolbar costruisci() {
        const std::string cartella = installazione().string() + "/";
        host::MenuGroup gruppo = w->MenuGroups().Item(0);
        host::PopupMenu menu = gruppo.Menus().Add("AnuloCAD 2014");
        for (const auto& v : kVoci) {
            if (v.etichetta)
                menu.AddMenuItem(v.pos, v.etichetta, macro(v.menu));
            else
                menu.AddSeparator(v.pos);
        }
        // One more than the current count means past the end, so the menu becomes the last one of
        // the bar, which is where the tests look for it.
        menu.InsertInMenuBar(w->MenuBar().Count() + 1);
        host::Toolbar barra = gruppo.Toolbars().Add("AnuloCAD 2014");
        barra.Visible(true);
        for (const auto& v : kVoci) {
            if (!v.etichetta) continue;
            host::ToolbarItem b =
                barra.AddToolbarButton(v.pos, v.etichetta, v.etichetta, macro(v.barra), false);
            // The path mixes a slash from the installation folder with a backslash before the file
            // name, as a Windows program would write it, so the host has to accept both
            // separators.
            b.SetBitmaps(cartella + "Support\\" + v.piccola + ".bmp",
                         cartella + "Support\\" + v.grande + ".bmp");
        }
        // Here the positions become final. Before this the ten buttons sit at 0 to 9 without gaps,
        // as a position past the end appends. The separator at 1 pushes "Modifica rotatoria" to 2
        // and "Recupera rotatoria" to 3; the one at 4 then pushes "Archivio segnaletica" to 5, and
        // so on. The order must be ascending, since each position counts the separators already
        // placed.
        for (int pos : {1, 4, 7, 9})
            barra.AddSeparator(pos);
        return barra;
    }
};

} // namespace

TEST_F(MenuHost, MenuEBarraCompaionoNellaFinestra) {
    // The count before building is also the index of the new menu, and is used as such further
    // down in Item(prima).
    const int prima = w->MenuBar().Count();
    host::Toolbar barra = costruisci();

    QApplication::processEvents(); // the window lays the toolbar out
    // The menu is the last one of the menu bar, with its fourteen entries.
    ASSERT_EQ(w->MenuBar().Count(), prima + 1);
    // menuBar() with a small letter is Qt's own widget, while MenuBar() is the automation object.
    // Reading the entries from the Qt side shows that the calls changed the real window and not
    // just the host's records.
    const auto inBarra = w->menuBar()->actions();
    QMenu* menu = inBarra.last()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "AnuloCAD 2014");
    const auto voci = menu->actions();
    ASSERT_EQ(voci.size(), 14);
    // The toolbar is on screen with the same entries in the same order.
    QToolBar* qbarra = barra.toolbar();
    EXPECT_TRUE(qbarra->isVisible());
    EXPECT_EQ(barra.Name(), "AnuloCAD 2014");
    const auto pulsanti = qbarra->actions();
    ASSERT_EQ(pulsanti.size(), 14);
    for (const auto& v : kVoci) {
        SCOPED_TRACE(v.pos);
        QAction* m = voci.at(v.pos);
        QAction* b = pulsanti.at(v.pos);
        EXPECT_EQ(m->isSeparator(), v.etichetta == nullptr);
        EXPECT_EQ(b->isSeparator(), v.etichetta == nullptr);
        if (!v.etichetta) continue;
        EXPECT_EQ(m->text().toStdString(), v.etichetta);
        EXPECT_EQ(b->text().toStdString(), v.etichetta);
        EXPECT_EQ(w->MenuBar().Item(prima).Item(v.pos).Macro(), macro(v.menu));
        host::ToolbarItem item = barra.Item(v.pos);
        EXPECT_EQ(item.Macro(), macro(v.barra));
        EXPECT_EQ(item.HelpString(), v.etichetta);
        EXPECT_FALSE(b->icon().isNull());
        // Only the file name is looked for, so the test does not depend on how the host rewrote
        // the folder part of the path.
        EXPECT_NE(item.largeBitmap().find(v.grande), std::string::npos);
        // An action can exist without being seen, so the button that the toolbar made for it is
        // checked as well.
        QWidget* pulsante = qbarra->widgetForAction(b);
        ASSERT_NE(pulsante, nullptr);
        EXPECT_TRUE(pulsante->isVisible());
    }
}

TEST_F(MenuHost, IlPulsanteDiInserisciDaSysVarChangedUSERI1Quattro) {
    host::Toolbar barra = costruisci();
    // Bound twice: the second binding replaces the first, one delivery.
    app.bindEvents(ascolta);
    app.bindEvents(ascolta);
    // Takes the actual button from the toolbar so that the click goes through Qt's mouse handling
    // instead of triggering the action directly.
    QToolButton* pulsante =
        qobject_cast<QToolButton*>(barra.toolbar()->widgetForAction(barra.Item(0).action()));
    ASSERT_NE(pulsante, nullptr);
    QTest::mouseClick(pulsante, Qt::LeftButton);
    EXPECT_EQ(ascolta->eventi, std::vector<std::string>{"SysVarChanged USERI1=4"});
    EXPECT_EQ(app.ActiveDocument().GetVariable("USERI1").asInteger(), 4);

    // Another listener bound: only it hears from now on.
    auto altro = std::make_shared<Ascoltatore>();
    app.bindEvents(altro);
    // Item 3 is "Recupera rotatoria", whose toolbar command sets USERI1 to 10. The first listener
    // must stay at its single event.
    barra.Item(3).action()->trigger();
    EXPECT_EQ(ascolta->eventi.size(), 1u);
    EXPECT_EQ(altro->eventi, std::vector<std::string>{"SysVarChanged USERI1=10"});
}

TEST_F(MenuHost, OgniVoceImpostaIlSuoCodice) {
    costruisci();
    QMenu* menu = w->menuBar()->actions().last()->menu();
    for (const auto& v : kVoci) {
        if (!v.etichetta) continue;
        SCOPED_TRACE(v.etichetta);
        ascolta->eventi.clear();
        menu->actions().at(v.pos)->trigger();
        // The expected code is read from the loaded definitions and not repeated here; this test
        // checks that each entry reaches its own command, while the codes themselves are fixed by
        // the test of the program's file.
        const auto c = w->hostCommands().find(v.menu);
        ASSERT_TRUE(c);
        EXPECT_EQ(ascolta->eventi,
                  std::vector<std::string>{"SysVarChanged USERI1=" + std::to_string(c->value)});
    }
}

TEST_F(MenuHost, LaMacroAnnullaIlComandoInCorso) {
    host::Toolbar barra = costruisci();
    // ZOOM waits for its option; the macro's Ctrl+C drops it, then its command runs.
    w->commandLine().onSubmit("ZOOM");
    // Confirms that ZOOM is really waiting. With an idle prompt the rest of the test would pass
    // without anything having been cancelled.
    ASSERT_NE(w->commandLine().prompt(), host::CommandLinePane::kIdlePrompt);
    barra.Item(0).action()->trigger();
    EXPECT_EQ(w->commandLine().prompt(), host::CommandLinePane::kIdlePrompt);
    EXPECT_EQ(ascolta->eventi, std::vector<std::string>{"SysVarChanged USERI1=4"});
    // The "^C" spelling of menu files works the same.
    ascolta->eventi.clear();
    w->runMacro("^C^CAnuloInfo ");
    EXPECT_EQ(ascolta->eventi, std::vector<std::string>{"SysVarChanged USERI1=1"});
}

TEST_F(MenuHost, LeChiamateRifiutateDannoErroreHost) {
    host::MenuGroup gruppo = w->MenuGroups().Item(0);
    host::PopupMenu menu = gruppo.Menus().Add("Prova");
    host::Toolbar barra = gruppo.Toolbars().Add("Prova");
    host::ToolbarItem pulsante = barra.AddToolbarButton(0, "Uno", "", macro("AnuloInfo"), false);
    host::ToolbarItem separatore = barra.AddSeparator(1);
    // Inserted once with success, so that the second insertion in the table below is refused for
    // being a repeat.
    menu.InsertInMenuBar(0);
    const std::string bmp = (installazione() / "Support" / "Icona_01.bmp").string();
    const std::string nonBmp = (installazione() / "Support" / "AnuloCAD 2014.comandi").string();

    // The calls are stored as lambdas and run one by one in the loop, so each must throw on its
    // own. Sides 5 and -1 lie just outside AutoCAD's dock values, which run from 0 to 4, and
    // Item(2) is one past the end of a toolbar with two entries.
    const std::pair<const char*, std::function<void()>> casi[] = {
        {"secondo gruppo", [&] { w->MenuGroups().Item(1); }},
        {"indice negativo", [&] { menu.AddMenuItem(-1, "x", ""); }},
        {"etichetta vuota", [&] { menu.AddMenuItem(0, "", ""); }},
        {"menu gia nella barra", [&] { menu.InsertInMenuBar(3); }},
        {"menu senza nome", [&] { gruppo.Menus().Add(" "); }},
        {"pulsante a comparsa", [&] { barra.AddToolbarButton(0, "x", "", "", true); }},
        {"lato 5", [&] { barra.Dock(5); }},
        {"lato -1", [&] { barra.Dock(-1); }},
        {"bitmap mancante", [&] { pulsante.SetBitmaps(bmp, "Support\\Icona_99.bmp"); }},
        {"non una bitmap", [&] { pulsante.SetBitmaps(nonBmp, nonBmp); }},
        {"bitmap di un separatore", [&] { separatore.SetBitmaps(bmp, bmp); }},
        {"voce oltre la fine", [&] { barra.Item(2); }},
    };
    for (const auto& [nome, chiamata] : casi) {
        SCOPED_TRACE(nome);
        EXPECT_THROW(chiamata(), ErroreHost);
    }
    // Nothing half-made was left behind by the refused calls.
    EXPECT_EQ(barra.Count(), 2);
    EXPECT_EQ(menu.Count(), 0);
    // In the "bitmap mancante" case the small image is valid and only the large one is missing.
    // The icon must still be null, so both files have to be checked before either is applied.
    EXPECT_TRUE(pulsante.action()->icon().isNull());

    // Once the window is gone every handle refuses.
    w.reset();
    EXPECT_THROW(barra.Count(), ErroreHost);
    EXPECT_THROW(menu.AddSeparator(0), ErroreHost);
    EXPECT_THROW(pulsante.Name(), ErroreHost);
}

TEST_F(MenuHost, AgganciataSuOgniLatoOMobile) {
    host::Toolbar barra = w->MenuGroups().Item(0).Toolbars().Add("Prova");
    barra.AddToolbarButton(0, "Uno", "", macro("AnuloInfo"), false);
    EXPECT_EQ(barra.DockStatus(), host::acToolbarDockTop);
    // The toolbar starts at the top, so Bottom comes first and Top last: that way every step is a
    // real move, and the return to the starting side is tested too.
    const std::pair<int, Qt::ToolBarArea> lati[] = {
        {host::acToolbarDockBottom, Qt::BottomToolBarArea},
        {host::acToolbarDockLeft, Qt::LeftToolBarArea},
        {host::acToolbarDockRight, Qt::RightToolBarArea},
        {host::acToolbarDockTop, Qt::TopToolBarArea}};
    for (const auto& [lato, area] : lati) {
        SCOPED_TRACE(lato);
        barra.Dock(lato);
        EXPECT_EQ(barra.DockStatus(), lato);
        // DockStatus() is the host's answer and toolBarArea() is Qt's, so the two are checked
        // against each other after each move.
        EXPECT_EQ(w->toolBarArea(barra.toolbar()), area);
        EXPECT_TRUE(barra.Visible());
    }
    // Left and Top set while docked are where it floats.
    barra.Left(140);
    barra.Top(90);
    // The position given while docked has no visible effect until now: floating must bring the
    // toolbar to 140, 90 and not to a place chosen by Qt.
    barra.Dock(host::acToolbarFloating);
    EXPECT_EQ(barra.DockStatus(), host::acToolbarFloating);
    EXPECT_EQ(barra.Left(), 140);
    EXPECT_EQ(barra.Top(), 90);
    barra.Left(200);
    EXPECT_EQ(barra.Left(), 200);
    // Docking changes the place but not the visibility, so a toolbar hidden while floating must
    // still be hidden after it is docked on the left.
    barra.Visible(false);
    barra.Dock(host::acToolbarDockLeft);
    EXPECT_EQ(barra.DockStatus(), host::acToolbarDockLeft);
    EXPECT_FALSE(barra.Visible());
    // Its button still runs its macro after the moves.
    barra.Item(0).action()->trigger();
    EXPECT_EQ(ascolta->eventi, std::vector<std::string>{"SysVarChanged USERI1=1"});
}
