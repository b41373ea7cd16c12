// The drawing as the window paints it: every kind of entity where it belongs and
// in its colour, hidden layers left out, line types, hatch patterns, blocks.
#include "disegno_prova.h"
#include "support/esegui_comando.h"

#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"

#include <QFile>

#include <fstream>

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window at the size of every picture here, shown, on the whole drawing.
void mostraTutto(host::HostWindow& w) {
    w.resize(1000, 760);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.view().zoomExtents();
}

struct Finestra {
    DisegnoProva d;
    host::HostWindow w{d.app};
    Finestra() { mostraTutto(w); }
    QPointF schermo(double x, double y) { return w.view().viewport().toScreen({x, y, 0}); }
};

// Pixels of the colour in the drawing rectangle between two drawing points.
int contaColore(const QImage& img, QPointF a, QPointF b, QColor c, double minimo = 0.4) {
    const QRect r = QRectF(a, b).normalized().toRect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (coloreVicino(img, QPointF(x, y), c, 0, minimo)) ++n;
    return n;
}

int pixelIn(QPointF a, QPointF b) {
    const QRect r = QRectF(a, b).normalized().toRect();
    return r.width() * r.height();
}

} // namespace

TEST(Disegno, OgniTipoDiEntitaNelSuoColore) {
    Finestra f;
    const QImage img = f.w.view().drawingImage();
    img.save(QString::fromStdString(cartellaArtefatti() + "/disegno_prova.png"));
    f.w.grab().save(QString::fromStdString(cartellaArtefatti() + "/finestra_cad.png"));

    struct Sonda {
        const char* cosa;
        double x, y;
        QColor colore;
    };
    const Sonda sonde[] = {
        {"linea del colore del layer", 35, 10, QColor(255, 0, 0)},
        {"linea col colore 30", 35, 20, QColor(255, 127, 0)},
        {"cerchio, in alto", 100, 30, QColor(0, 255, 0)},
        {"cerchio, a destra", 110, 20, QColor(0, 255, 0)},
        {"arco, in alto", 140, 30, QColor(0, 255, 0)},
        {"quota: linea di estensione", 100, 45, QColor(0, 255, 255)},
        {"quota: linea di quota", 125, 50, QColor(0, 255, 255)},
        {"richiamo", 185, 55, QColor(0, 255, 255)},
        {"blocco: cerchio per blocco", 120, 90, QColor(0, 0, 255)},
        {"blocco annidato: croce sul layer 0", 124, 80, QColor(0, 0, 255)},
        {"polilinea di un altro programma, arco", 170, 60, QColor(255, 0, 0)},
        {"polilinea, arco in senso orario", 182.93, 77.07, QColor(255, 0, 0)},
        {"contorno del retino", 25, 60, QColor(255, 0, 255)},
    };
    for (const Sonda& s : sonde) {
        SCOPED_TRACE(s.cosa);
        EXPECT_TRUE(coloreVicino(img, f.schermo(s.x, s.y), s.colore));
    }
    // The arc runs counter-clockwise from 0 to 180 degrees: nothing below its centre.
    EXPECT_FALSE(coloreVicino(img, f.schermo(140, 10), QColor(0, 255, 0), 2, 0.1));
    // The clockwise arc bulges towards the upper left, not the lower right.
    EXPECT_FALSE(coloreVicino(img, f.schermo(187.07, 72.93), QColor(255, 0, 0), 2, 0.1));
    // The orange line is not the red of its layer.
    EXPECT_FALSE(coloreVicino(img, f.schermo(35, 20), QColor(255, 0, 0), 2, 0.1));

    // Layers switched off or frozen show nothing where their lines are.
    for (double y : {100.0, 110.0}) {
        const QPointF a = f.schermo(152, y - 1), b = f.schermo(188, y + 1);
        EXPECT_EQ(contaColore(img, a, b, kSfondoDisegno, 1.0), pixelIn(a, b))
            << "layer nascosto disegnato a y=" << y;
    }

    // The text: yellow characters over its box, not a solid block.
    const int giallo = contaColore(img, f.schermo(10, 40), f.schermo(60, 46), QColor(255, 255, 0));
    const QRect rt = QRectF(f.schermo(10, 40), f.schermo(60, 46)).normalized().toRect();
    EXPECT_GT(giallo, rt.width() * rt.height() / 20);
    EXPECT_LT(giallo, rt.width() * rt.height() * 3 / 4);
}

TEST(Disegno, RetinoATratteggioDentroIlContorno) {
    Finestra f;
    const QImage img = f.w.view().drawingImage();
    const QColor magenta(255, 0, 255);
    // Inside the square: stripes, neither empty nor solid.
    const QRect dentro = QRectF(f.schermo(12, 62), f.schermo(38, 88)).normalized().toRect();
    const int area = pixelIn(f.schermo(12, 62), f.schermo(38, 88));
    const int righe = contaColore(img, f.schermo(12, 62), f.schermo(38, 88), magenta);
    EXPECT_GT(righe, area / 12);
    EXPECT_LT(righe, area * 2 / 3);
    // Beside it: no pattern spills over the boundary.
    EXPECT_EQ(contaColore(img, f.schermo(42, 62), f.schermo(55, 88), magenta, 0.1), 0);
    // Stripes at 45 degrees: a pixel of the pattern has a neighbour of it along
    // the diagonal far more often than across it.
    int lungo = 0, attraverso = 0;
    for (int y = dentro.top(); y < dentro.bottom(); ++y)
        for (int x = dentro.left() + 1; x < dentro.right(); ++x) {
            if (!coloreVicino(img, QPointF(x, y), magenta, 0)) continue;
            if (coloreVicino(img, QPointF(x + 1, y - 1), magenta, 0)) ++lungo;
            if (coloreVicino(img, QPointF(x + 1, y + 1), magenta, 0)) ++attraverso;
        }
    EXPECT_GT(lungo, 3 * attraverso);
}

TEST(Disegno, TipoDiLineaTratteggiato) {
    Finestra f;
    const QImage img = f.w.view().drawingImage();
    // Along the dashed line: dashes and gaps, about two thirds lit.
    const QPointF a = f.schermo(12, 110), b = f.schermo(108, 110);
    int accesi = 0, totale = 0, cambi = 0;
    bool prima = false;
    for (int x = static_cast<int>(a.x()); x <= static_cast<int>(b.x()); ++x, ++totale) {
        const bool acceso = coloreVicino(img, QPointF(x, a.y()), QColor(255, 255, 255), 1);
        accesi += acceso;
        cambi += totale > 0 && acceso != prima;
        prima = acceso;
    }
    EXPECT_GT(accesi, totale * 45 / 100);
    EXPECT_LT(accesi, totale * 90 / 100);
    EXPECT_GT(cambi, 10);
}

TEST(Disegno, QuotaConFrecceETesto) {
    Finestra f;
    const QColor ciano(0, 255, 255);
    // Close up on the first arrowhead: filled, so cyan beside the line.
    f.w.view().zoomCenter({102, 50, 0}, 3);
    QImage img = f.w.view().drawingImage();
    img.save(QString::fromStdString(cartellaArtefatti() + "/quota_freccia.png"));
    EXPECT_TRUE(coloreVicino(img, f.schermo(100.25, 50.025), ciano, 1));
    EXPECT_TRUE(coloreVicino(img, f.schermo(100.25, 49.975), ciano, 1));
    // Further along there is only the line itself.
    EXPECT_FALSE(coloreVicino(img, f.schermo(105, 50.04), ciano, 1, 0.1));

    // Close up on the measurement "50,00" above the line.
    f.w.view().zoomCenter({125, 50.3, 0}, 3);
    img = f.w.view().drawingImage();
    img.save(QString::fromStdString(cartellaArtefatti() + "/quota_testo.png"));
    EXPECT_GT(contaColore(img, f.schermo(124.2, 50.1), f.schermo(125.8, 50.6), ciano), 500);
    EXPECT_EQ(contaColore(img, f.schermo(127, 50.1), f.schermo(127.4, 50.6), ciano, 0.1), 0);
    EXPECT_EQ(contaColore(img, f.schermo(124.2, 50.7), f.schermo(125.8, 51.2), ciano, 0.1), 0);
}

TEST(Disegno, FileDxfDiUnAltroProgramma) {
    // Polylines, points, solids, splines and multi-line texts as another program
    // wrote them: whatever the window can draw, it draws.
    const std::string file =
        std::string(std::getenv("ANULO_FIXTURES_DIR") ? std::getenv("ANULO_FIXTURES_DIR") : "") +
        "/pianta_ezdxf_r2018.dxf";
    if (!QFile::exists(QString::fromStdString(file))) GTEST_SKIP() << "manca " << file;
    cad::Application app;
    cad::Document doc = cad::dxf::open(app, file);
    host::HostWindow w(app);
    mostraTutto(w);
    const QImage img = w.view().drawingImage();
    img.save(QString::fromStdString(cartellaArtefatti() + "/dxf_altro_programma.png"));
    EXPECT_EQ(w.view().lastRenderStats().drawn, w.view().lastRenderStats().inView);
    int accesi = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            accesi += !pixelDiColore(img.pixelColor(x, y), kSfondoDisegno, 0.0, 6);
    EXPECT_GT(accesi, 200);
}

TEST(Disegno, RetiniEQuoteDiUnRilievo) {
    // A surveyor's plan: hatches bounded by polylines (one with a bulge) and a
    // rotated dimension drawn by its block, as ezdxf and other programs write
    // them. Each is drawn where it lies, and zoom extents takes it in.
    const auto dir = prova::cartellaVuota("rilievo_retini_quote");
    const std::string script = R"(
import sys, ezdxf
doc = ezdxf.new("R2018", setup=True)
msp = doc.modelspace()
h = msp.add_hatch(color=1)
h.paths.add_polyline_path([(0, 0), (10, 0), (10, 8), (0, 8)], is_closed=True)
h = msp.add_hatch(color=3)
h.set_pattern_fill("ANSI31", color=3, scale=0.5)
h.paths.add_polyline_path([(20, 0, 0), (30, 0, 0.4), (30, 8, 0), (20, 8, 0)], is_closed=True)
msp.add_linear_dim(base=(0, -6), p1=(0, -3), p2=(30, -3), dxfattribs={"color": 5}).render()
msp.add_line((40, 20), (41, 20))
doc.saveas(sys.argv[1])
)";
    const std::string py = (dir / "rilievo.py").string(), file = (dir / "rilievo.dxf").string();
    std::ofstream(py) << script;
    ASSERT_EQ(std::system((prova::python() + " '" + py + "' '" + file + "'").c_str()), 0);
    cad::Application app;
    cad::dxf::open(app, file);
    host::HostWindow w(app);
    mostraTutto(w);
    const QImage img = w.view().drawingImage();
    img.save(QString::fromStdString((dir / "rilievo.png").string()));
    auto schermo = [&](double x, double y) { return w.view().viewport().toScreen({x, y, 0}); };
    EXPECT_GT(contaColore(img, schermo(1, 1), schermo(9, 7), QColor(255, 0, 0)),
              pixelIn(schermo(1, 1), schermo(9, 7)) * 9 / 10)
        << "retino pieno";
    const int verdi = contaColore(img, schermo(21, 1), schermo(29, 7), QColor(0, 255, 0), 0.3);
    EXPECT_GT(verdi, pixelIn(schermo(21, 1), schermo(29, 7)) / 60) << "retino ANSI31";
    EXPECT_LT(verdi, pixelIn(schermo(21, 1), schermo(29, 7)) / 2) << "righe, non pieno";
    EXPECT_GT(contaColore(img, schermo(31, 1), schermo(32, 7), QColor(0, 255, 0), 0.3), 0)
        << "il lato ad arco della polilinea";
    EXPECT_GT(contaColore(img, schermo(2, -6.5), schermo(28, -5.5), QColor(0, 0, 255), 0.3), 20)
        << "la linea di quota";
}

TEST(Disegno, CurveEnormiMoltoIngrandite) {
    // Close up on a circle of 5 km radius and a line 20,000 km long: each shows
    // where it passes, though its whole would be millions of pixels wide.
    cad::Application app;
    cad::Document doc = app.Documents().Add();
    doc.ModelSpace().AddCircle({0, 0, 0}, 5000);
    doc.ModelSpace().AddArc({0, 0, 0}, 5000.25, -0.1, 0.1);
    doc.ModelSpace().AddLine({-1e7, 0.2, 0}, {1e7, 0.2, 0});
    host::HostWindow w(app);
    w.resize(900, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.view().zoomCenter({5000, 0, 0}, 1);
    const QImage img = w.view().drawingImage();
    const QColor bianco(255, 255, 255);
    const host::Viewport& vp = w.view().viewport();
    EXPECT_TRUE(coloreVicino(img, vp.toScreen({5000, -0.3, 0}), bianco, 1));
    EXPECT_TRUE(coloreVicino(img, vp.toScreen({5000.25, -0.3, 0}), bianco, 1));
    EXPECT_FALSE(coloreVicino(img, vp.toScreen({5000.12, -0.3, 0}), bianco, 1, 0.1));
    EXPECT_TRUE(coloreVicino(img, vp.toScreen({4999.8, 0.2, 0}), bianco, 1));
    EXPECT_FALSE(coloreVicino(img, vp.toScreen({4999.8, 0.35, 0}), bianco, 1, 0.1));
}
