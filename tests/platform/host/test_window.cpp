// What the program asks of the host window (ZoomCenter, ZoomExtents, Regen,
// SendCommand, Prompt texts, a new active drawing) taking effect, and the
// window's state for the dialog pattern.
#include "disegno_prova.h"
#include "prompt_finestra.h"

#include "platform/host/host_window_state.h"

#include <QCoreApplication>
#include <QWindow>

using cad::Point;

namespace {

// Lets the window carry out what was queued, as the event loop would.
void lasciaLavorare() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(FinestraPrompt, ZoomCenterEZoomExtentsDelProgramma) {
    ms.AddLine({-50, -20, 0}, {250, 80, 0});
    doc.Layers().Add("CONGELATO");
    cad::Entity lontana = ms.AddCircle({5000, 5000, 0}, 1);
    lontana.Layer("CONGELATO");
    doc.Layers().Item("CONGELATO").Freeze(true);

    app.ZoomCenter({100, 30, 0}, 40);
    lasciaLavorare();
    const host::Viewport& vp = vista().viewport();
    EXPECT_NEAR(vp.center().x, 100, 1e-9);
    EXPECT_NEAR(vp.center().y, 30, 1e-9);
    EXPECT_NEAR(vp.visibleBox().max.y - vp.visibleBox().min.y, 40, 1e-9);
    // The database's point selections pick within the pick box at this zoom.
    EXPECT_NEAR(doc.state()->pickAperture, host::DrawingView::kPickBox * 40.0 / vista().height(),
                1e-12);
    EXPECT_TRUE(app.state()->requests.empty());

    app.ZoomExtents();
    lasciaLavorare();
    const cad::Box v = vp.visibleBox();
    EXPECT_TRUE((cad::Box{{-50, -20, 0}, {250, 80, 0}}.inside(v)));
    // Fitted: the drawing fills the view in one direction; the frozen circle far away does not
    // count.
    EXPECT_LT(v.max.x - v.min.x, 300 * 1.2);
}

TEST_F(FinestraPrompt, RegenRidisegnaCioCheIlDatabaseHaCambiato) {
    cad::Line l = ms.AddLine({0, 0, 0}, {10, 0, 0});
    inquadra(5, 5, 20);
    const QColor bianco(255, 255, 255);
    QImage prima = vista().drawingImage();
    ASSERT_TRUE(coloreVicino(prima, vista().toScreen({5, 0, 0}), bianco));
    // A change written straight into the record, with no notice to the window:
    // only a regen shows it.
    std::get<cad::LineData>(l.shared()->geometry) = {{0, 10, 0}, {10, 10, 0}};
    EXPECT_TRUE(coloreVicino(vista().drawingImage(), vista().toScreen({5, 0, 0}), bianco));
    doc.Regen(0);
    lasciaLavorare();
    EXPECT_TRUE(doc.requests().empty());
    const QImage dopo = vista().drawingImage();
    EXPECT_FALSE(coloreVicino(dopo, vista().toScreen({5, 0, 0}), bianco, 2, 0.1));
    EXPECT_TRUE(coloreVicino(dopo, vista().toScreen({5, 10, 0}), bianco));
}

TEST_F(FinestraPrompt, TestiDelProgrammaSullaRigaDiComando) {
    doc.Utility().Prompt("AnuloCAD caricato correttamente.\n");
    doc.Utility().Prompt("Comando:");
    lasciaLavorare();
    EXPECT_TRUE(
        w->commandLine().historyText().endsWith("AnuloCAD caricato correttamente.\nComando:"));

    // A prompt's own text shows in the prompt row while it waits, and goes to the
    // history once answered, with what was typed.
    QString rigaDurante, cronologiaDurante;
    conAzioni(
        [&] {
            rigaDurante = w->commandLine().prompt();
            cronologiaDurante = w->commandLine().historyText();
            digita("3,4");
        },
        [&] { return doc.Utility().GetPoint("Selezionare il punto centrale della rotatoria: "); });
    EXPECT_EQ(rigaDurante, "Selezionare il punto centrale della rotatoria: ");
    EXPECT_FALSE(cronologiaDurante.contains("rotatoria"));
    EXPECT_TRUE(w->commandLine().historyText().endsWith(
        "Selezionare il punto centrale della rotatoria: 3,4"));
    EXPECT_EQ(w->commandLine().prompt(), "Comando:");
}

TEST_F(FinestraPrompt, ComandiInviatiDalProgramma) {
    doc.SendCommand("\x1b");
    doc.SendCommand("\x1b");
    doc.SendCommand("PIPPO\n");
    lasciaLavorare();
    const QString h = w->commandLine().historyText();
    EXPECT_TRUE(h.contains("*Annulla*"));
    EXPECT_TRUE(h.contains("Comando sconosciuto \"PIPPO\"."));
    EXPECT_TRUE(doc.requests().empty());

    // ZOOM Estensioni typed on the command line.
    ms.AddLine({1000, 1000, 0}, {1010, 1000, 0});
    inquadra(0, 0, 10);
    digita("_zoom _e");
    EXPECT_TRUE(
        (cad::Box{{1000, 1000, 0}, {1010, 1000, 0}}.inside(vista().viewport().visibleBox())));
}

TEST_F(FinestraPrompt, IlDisegnoAttivoCambia) {
    EXPECT_NE(w->title().find("Disegno1.dxf"), std::string::npos);
    cad::Document altro = app.Documents().Add();
    altro.ModelSpace().AddCircle({0, 0, 0}, 1);
    altro.Utility().Prompt("nel secondo disegno\n");
    lasciaLavorare();
    EXPECT_TRUE(vista().document() == altro.state());
    EXPECT_NE(w->title().find("Disegno2.dxf"), std::string::npos);
    EXPECT_EQ(host::hostWindowTitle(), w->title());
    EXPECT_TRUE(w->commandLine().historyText().contains("nel secondo disegno"));
    // The new drawing is shown whole.
    EXPECT_TRUE((cad::Box{{-1, -1, 0}, {1, 1, 0}}.inside(vista().viewport().visibleBox())));
}

TEST_F(FinestraPrompt, StatoDellaFinestraPerLeMaschere) {
    ASSERT_TRUE(host::hostWindowOpen());
    EXPECT_TRUE(host::isHostWindowEnabled());
    host::enableHostWindow(false);
    EXPECT_FALSE(host::isHostWindowEnabled());
    EXPECT_FALSE(w->isEnabled());

    // A window of the program over the host: owned by it, and still usable while
    // the host is disabled.
    QWidget pagina;
    pagina.setWindowTitle("ufAnuGen");
    pagina.resize(300, 200);
    host::showOverHost(pagina);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pagina));
    EXPECT_TRUE(pagina.isEnabled());
    ASSERT_NE(pagina.windowHandle(), nullptr);
    EXPECT_EQ(pagina.windowHandle()->transientParent(), w->windowHandle());
    EXPECT_EQ(w->ownedWindows().size(), 1u);

    // OnTop: topmost and back, never moved, resized or hidden.
    pagina.move(120, 80);
    const QRect dove = pagina.geometry();
    host::setTopmost(pagina, true);
    EXPECT_TRUE(host::isTopmost(pagina));
    EXPECT_TRUE(pagina.isVisible());
    EXPECT_EQ(pagina.geometry(), dove);
    host::setTopmost(pagina, false);
    EXPECT_FALSE(host::isTopmost(pagina));
    EXPECT_TRUE(pagina.isVisible());
    EXPECT_EQ(pagina.geometry(), dove);

    host::enableHostWindow(true);
    w->showMinimized();
    host::activateHostWindow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isMinimized());
}

TEST(FinestraChiusa, IPromptFallisconoSenzaFinestra) {
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    {
        host::HostWindow w(app);
        EXPECT_TRUE(app.inputProvider() == w.input());
    }
    EXPECT_FALSE(host::hostWindowOpen());
    EXPECT_EQ(app.inputProvider(), nullptr);
    EXPECT_THROW(doc.Utility().GetPoint("Punto: "), cad::ErroreHost);
    // Requests pile up for the next window as before.
    app.ZoomExtents();
    EXPECT_EQ(app.state()->requests.size(), 1u);
}
