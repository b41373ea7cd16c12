// What the program asks of the host window (ZoomCenter, ZoomExtents, Regen,
// SendCommand, Prompt texts, a new active drawing) taking effect, and the
// window's state for the dialog pattern.
#include "disegno_prova.h"
#include "prompt_finestra.h"

#include "platform/host/host_window_state.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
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
    // A change written straight into the record, as the platform's own code
    // writes one (its revision moved on), with no notice to the drawing or the
    // window: only a regen shows it.
    const auto r = l.shared();
    std::get<cad::LineData>(r->geometry) = {{0, 10, 0}, {10, 10, 0}};
    ++r->revision;
    EXPECT_TRUE(coloreVicino(vista().drawingImage(), vista().toScreen({5, 0, 0}), bianco));
    doc.Regen(0);
    lasciaLavorare();
    EXPECT_TRUE(doc.requests().empty());
    const QImage dopo = vista().drawingImage();
    EXPECT_FALSE(coloreVicino(dopo, vista().toScreen({5, 0, 0}), bianco, 2, 0.1));
    EXPECT_TRUE(coloreVicino(dopo, vista().toScreen({5, 10, 0}), bianco));
}

// A block definition changed by the program through the handles of its
// entities, and an entity moved to a frozen layer: after the program's regen
// the window shows the definition as it is now and no longer the moved entity.
TEST_F(FinestraPrompt, RegenMostraIlBloccoRidefinitoEIlLayerCambiato) {
    doc.Layers().Add("CONGELATO").Freeze(true);
    cad::Block pozzetto = doc.Blocks().Add({0, 0, 0}, "POZZETTO");
    cad::Circle bordo = pozzetto.AddCircle({0, 0, 0}, 1).as<cad::Circle>();
    ms.InsertBlock({0, 0, 0}, "POZZETTO", 1, 1, 1, 0);
    cad::Line riga = ms.AddLine({-8, -6, 0}, {8, -6, 0});
    inquadra(0, 0, 20);
    const QColor bianco(255, 255, 255);
    const auto inchiostro = [&](const QImage& img, double x, double y) {
        return coloreVicino(img, vista().toScreen({x, y, 0}), bianco);
    };
    const QImage prima = vista().drawingImage();
    ASSERT_TRUE(inchiostro(prima, 1, 0));
    ASSERT_FALSE(inchiostro(prima, 4, 0));
    ASSERT_TRUE(inchiostro(prima, 0, -6));

    bordo.Radius(4);
    riga.Layer("CONGELATO");
    doc.Regen(0);
    lasciaLavorare();
    const QImage dopo = vista().drawingImage();
    dopo.save(QString::fromStdString(cartellaArtefatti() + "/regen_blocco_ridefinito.png"));
    EXPECT_TRUE(inchiostro(dopo, 4, 0));
    EXPECT_TRUE(inchiostro(dopo, 0, 4));
    EXPECT_FALSE(inchiostro(dopo, 1, 0));
    EXPECT_FALSE(inchiostro(dopo, 0, -6));
}

// The picture the window keeps between frames (moved by a pan, kept for a zoom
// it may come back to, painted again only where entities came, went or
// changed) against one painted from nothing, after each thing a user or the
// program does: they must be the same picture.
TEST_F(FinestraPrompt, IlDisegnoTenutoTraUnQuadroELAltroEQuelloDelDatabase) {
    doc.Layers().Add("STRADE").color(1);
    doc.Layers().Add("TESTI").color(3);
    std::vector<cad::Entity> righe;
    for (int i = 0; i < 12; ++i) {
        cad::Entity e = ms.AddLine({i * 10.0, 0, 0}, {i * 10.0 + 30, 40 + i * 3.0, 0});
        e.Layer(i % 2 ? "STRADE" : "0");
        righe.push_back(e);
    }
    ms.AddCircle({60, 20, 0}, 15).Layer("STRADE");
    ms.AddText("Via Roma", {20, 50, 0}, 4).Layer("TESTI");
    ms.AddArc({90, 30, 0}, 12, 0.2, 2.9);
    inquadra(60, 25, 90);

    const auto premi = [&](QEvent::Type t, QPointF at, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(t, at, vista().mapToGlobal(at), b, bs, Qt::NoModifier);
        QApplication::sendEvent(&vista(), &e);
    };
    const auto trascina = [&](QPointF da, QPointF di) {
        premi(QEvent::MouseButtonPress, da, Qt::MiddleButton, Qt::MiddleButton);
        premi(QEvent::MouseMove, da + di / 2, Qt::NoButton, Qt::MiddleButton);
        premi(QEvent::MouseMove, da + di, Qt::NoButton, Qt::MiddleButton);
        premi(QEvent::MouseButtonRelease, da + di, Qt::MiddleButton, Qt::NoButton);
    };
    const QPoint centro(vista().width() / 2, vista().height() / 2);
    cad::Line mobile(righe[5].shared());
    struct Passo {
        const char* cosa;
        std::function<void()> fai;
    };
    const Passo passi[] = {
        {"aperto", [] {}},
        {"trascinato", [&] { trascina(centro, QPointF(37, -23)); }},
        {"un cerchio aggiunto dal programma",
         [&] {
             ms.AddCircle({70, 35, 0}, 6).Layer("TESTI");
         }},
        {"venti cerchi sparsi aggiunti dal programma",
         [&] {
             for (int i = 0; i < 20; ++i)
                 ms.AddCircle({5.0 + (i * 37) % 110, (i * 23) % 55 - 5.0, 0}, 1.5 + i % 3)
                     .Layer(i % 2 ? "STRADE" : "TESTI");
         }},
        {"una tacca di rotella avanti", [&] { rotella(centro + QPoint(40, 10), 120); }},
        {"una riga cancellata dal programma", [&] { righe[3].Delete(); }},
        {"una tacca indietro, alla vista di prima",
         [&] { rotella(centro + QPoint(40, 10), -120); }},
        {"una riga spostata dal programma",
         [&] {
             mobile.EndPoint({110, -10, 0});
         }},
        {"trascinato indietro", [&] { trascina(centro, QPointF(-37, 23)); }},
        {"il colore di un layer", [&] { doc.Layers().Item("STRADE").color(5); }},
        {"un layer nuovo con un testo",
         [&] {
             doc.Layers().Add("NUOVO").color(2);
             ms.AddText("Nuovo", {40, 10, 0}, 3).Layer("NUOVO");
         }},
        {"una riga cancellata e rigenerato",
         [&] {
             righe[8].Delete();
             doc.Regen(0);
             lasciaLavorare();
         }},
    };
    for (const Passo& passo : passi) {
        SCOPED_TRACE(passo.cosa);
        passo.fai();
        const QImage tenuto = vista().drawingImage();
        host::SpatialIndex indice;
        indice.build(*doc.state());
        QImage nuovo(tenuto.size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&nuovo);
            host::Renderer().render(p, *doc.state(), indice, vista().viewport(),
                                    vista().renderOptions());
        }
        int diversi = 0, massimo = 0;
        QRect dove;
        for (int y = 0; y < nuovo.height(); ++y)
            for (int x = 0; x < nuovo.width(); ++x) {
                const QRgb a = tenuto.pixel(x, y), b = nuovo.pixel(x, y);
                const int d =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
                massimo = std::max(massimo, d);
                if (d) {
                    ++diversi;
                    dove |= QRect(x, y, 1, 1);
                }
            }
        // A smooth line cut by the view's edge somewhere else steps its shades
        // a little otherwise: a few levels. An entity missing or left over
        // differs by a hundred.
        EXPECT_LE(massimo, 8) << diversi << " punti diversi tra " << dove.left() << ","
                              << dove.top() << " e " << dove.right() << "," << dove.bottom();
        if (massimo > 8) {
            tenuto.save(QString::fromStdString(cartellaArtefatti() + "/vista_tenuta_" +
                                               std::to_string(&passo - passi) + ".png"));
            nuovo.save(QString::fromStdString(cartellaArtefatti() + "/vista_nuova_" +
                                              std::to_string(&passo - passi) + ".png"));
        }
    }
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
