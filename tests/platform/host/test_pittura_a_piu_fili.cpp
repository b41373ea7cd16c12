// A picture painted by several threads, each a share of the entities, is the
// picture one thread paints: every kind of entity, texts laid out while the
// threads paint, and the count of what was drawn.
#include "disegno_prova.h"

#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

std::string fixture(const char* nome) {
    const char* d = std::getenv("ANULO_FIXTURES_DIR");
    return std::string(d ? d : ".") + "/" + nome;
}

// The largest difference of a colour channel between the two pictures, and
// how many pixels differ at all.
struct Differenza {
    int massimo = 0, pixel = 0;
    QRect dove; // of the pixels that differ by more than a few levels
};
Differenza confronta(const QImage& a, const QImage& b) {
    Differenza d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int v = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            d.massimo = std::max(d.massimo, v);
            d.pixel += v > 0;
            if (v > 8) d.dove |= QRect(x, y, 1, 1);
        }
    return d;
}

// Two windows on the same drawing, one painting by several threads however
// few entities are in view, the other by one thread, each step done on both.
struct DueFinestre {
    cad::Application app;
    std::unique_ptr<host::HostWindow> fili, uno;
    DueFinestre() = default;
    void apri() {
        for (auto* w : {&fili, &uno}) {
            *w = std::make_unique<host::HostWindow>(app);
            (*w)->resize(1000, 760);
            (*w)->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w->get()));
        }
        fili->view().renderOptions().threadsFrom = 0;
        uno->view().renderOptions().threadsFrom = std::numeric_limits<std::size_t>::max();
    }
    template <class F> void fai(F f) {
        f(fili->view());
        f(uno->view());
    }
    // The two pictures and their counts: the same, but for the levels of a
    // smooth edge laid over from a layer; an entity missing, doubled or out
    // of place differs by a hundred.
    void uguali(const std::string& nome) {
        const QImage a = fili->view().drawingImage(), b = uno->view().drawingImage();
        const host::RenderStats sa = fili->view().lastRenderStats(),
                                sb = uno->view().lastRenderStats();
        EXPECT_EQ(sa.inView, sb.inView);
        EXPECT_EQ(sa.drawn, sb.drawn);
        EXPECT_EQ(sa.smooth, sb.smooth);
        const Differenza d = confronta(a, b);
        EXPECT_LE(d.massimo, 8) << d.pixel << " pixel diversi, da " << d.dove.left() << ","
                                << d.dove.top() << " a " << d.dove.right() << ","
                                << d.dove.bottom();
        if (d.massimo > 8) {
            std::filesystem::create_directories(cartellaArtefatti() + "/fili");
            a.save(QString::fromStdString(cartellaArtefatti() + "/fili/" + nome + "_fili.png"));
            b.save(QString::fromStdString(cartellaArtefatti() + "/fili/" + nome + "_uno.png"));
        }
    }
};

void trascina(host::DrawingView& v, QPointF da, QPointF di) {
    const auto premi = [&](QEvent::Type t, QPointF at, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(t, at, v.mapToGlobal(at), b, bs, Qt::NoModifier);
        QApplication::sendEvent(&v, &e);
    };
    premi(QEvent::MouseButtonPress, da, Qt::MiddleButton, Qt::MiddleButton);
    premi(QEvent::MouseMove, da + di / 2, Qt::NoButton, Qt::MiddleButton);
    premi(QEvent::MouseMove, da + di, Qt::NoButton, Qt::MiddleButton);
    premi(QEvent::MouseButtonRelease, da + di, Qt::MiddleButton, Qt::NoButton);
}

} // namespace

TEST(PitturaAPiuFili, OgniDisegnoComeDaUnSoloFilo) {
    const char* disegni[] = {"vista_attributi.dxf",  "vista_minsert.dxf",
                             "vista_mtext.dxf",      "vista_tabella.dxf",
                             "vista_wipeout.dxf",    "vista_retini_curvi.dxf",
                             "vista_linee_infinite.dxf", "vista_immagine.dxf",
                             "pianta_ezdxf_r2018.dxf", "testo_r2018.dxf"};
    for (const char* nome : disegni) {
        SCOPED_TRACE(nome);
        DueFinestre f;
        cad::dxf::open(f.app, fixture(nome));
        f.apri();
        f.fai([](host::DrawingView& v) { v.zoomExtents(); });
        f.uguali(std::string(nome) + "_estensioni");
        // Closer in, where the texts are drawn letter by letter.
        f.fai([](host::DrawingView& v) {
            v.zoomAbout(QPointF(v.width() * 0.45, v.height() * 0.55), 3);
        });
        f.uguali(std::string(nome) + "_vicino");
        // Dragged with the middle button: the picture moved, the strips it
        // leaves bare painted each by itself.
        f.fai([](host::DrawingView& v) {
            trascina(v, QPointF(v.width() / 2.0, v.height() / 2.0), QPointF(-157, 93));
        });
        f.uguali(std::string(nome) + "_trascinato");
    }
}

TEST(PitturaAPiuFili, IlDisegnoDiProvaComeDaUnSoloFilo) {
    DisegnoProva d;
    host::HostWindow w(d.app);
    w.resize(1000, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.view().renderOptions().threadsFrom = 0;
    w.view().zoomExtents();
    const QImage mostrata = w.view().drawingImage();
    host::SpatialIndex indice;
    indice.build(*d.doc.state());
    QImage sola(mostrata.size(), QImage::Format_ARGB32_Premultiplied);
    host::RenderStats attese;
    {
        QPainter p(&sola);
        attese = host::Renderer().render(p, *d.doc.state(), indice, w.view().viewport(),
                                         w.view().renderOptions());
    }
    EXPECT_EQ(w.view().lastRenderStats().drawn, attese.drawn);
    const Differenza diff = confronta(mostrata, sola);
    EXPECT_LE(diff.massimo, 8) << diff.pixel << " pixel diversi";
}
