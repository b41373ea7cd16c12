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
    explicit DueFinestre(cad::Application a = {}) : app(std::move(a)) {}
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
    const char* disegni[] = {
        "vista_attributi.dxf",      "vista_minsert.dxf",       "vista_mtext.dxf",
        "vista_tabella.dxf",        "vista_wipeout.dxf",       "vista_retini_curvi.dxf",
        "vista_linee_infinite.dxf", "vista_immagine.dxf",      "pianta_ezdxf_r2018.dxf",
        "testo_r2018.dxf",          "piante_tipilinea.dxf",    "piante_colori.dxf",
        "piante_punti.dxf",         "piante_codici_comuni.dxf"};
    for (const char* nome : disegni)
        for (const bool liscio : {true, false}) {
            SCOPED_TRACE(std::string(nome) + (liscio ? ", linee smussate" : ", linee a pixel"));
            DueFinestre f;
            cad::dxf::open(f.app, fixture(nome));
            f.apri();
            f.fai([&](host::DrawingView& v) {
                if (!liscio) v.renderOptions().antialiasBelow = 0;
                v.zoomExtents();
            });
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

// The test drawing with every kind of entity, smoothed and not: whole, then
// dragged (the picture moved, the strips left bare painted by themselves).
TEST(PitturaAPiuFili, IlDisegnoDiProvaComeDaUnSoloFilo) {
    for (const bool liscio : {true, false}) {
        SCOPED_TRACE(liscio ? "linee smussate" : "linee a pixel");
        DisegnoProva d;
        DueFinestre f(d.app);
        f.apri();
        f.fai([&](host::DrawingView& v) {
            if (!liscio) v.renderOptions().antialiasBelow = 0;
            v.zoomExtents();
        });
        f.uguali(std::string("disegno_prova_") + (liscio ? "smussato" : "pixel"));
        f.fai([](host::DrawingView& v) { trascina(v, QPointF(500, 380), QPointF(-157, 93)); });
        f.uguali(std::string("disegno_prova_trascinato_") + (liscio ? "smussato" : "pixel"));
    }
}

// Lines without smoothing written straight into the picture lie where the
// painter would have drawn them: every pixel of the one has a pixel of the same
// colour at most one step away in the other.
TEST(PitturaAPiuFili, LineeAPixelDoveLeDisegnerebbeIlPittore) {
    DisegnoProva d;
    host::SpatialIndex indice;
    indice.build(*d.doc.state());
    host::Viewport vista;
    vista.setSize(QSizeF(1000, 760));
    vista.fit(*indice.bounds());
    host::RenderOptions o;
    o.antialiasBelow = 0;
    // Not the frame's time: on a slow build (a sanitizer's) it would turn a block
    // to its outline in one picture and not in the other.
    o.nestedTime = std::chrono::hours(1);
    QImage dirette(1000, 760, QImage::Format_ARGB32_Premultiplied),
        pittore(1000, 760, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&dirette);
        host::Renderer().render(p, *d.doc.state(), indice, vista, o);
    }
    {
        QPainter p(&pittore);
        p.setClipRect(QRect(0, 0, 1000, 760)); // a clip: the painter draws every line
        host::Renderer().render(p, *d.doc.state(), indice, vista, o);
    }
    const auto vicino = [](const QImage& img, int x, int y, QRgb c) {
        for (int j = std::max(0, y - 1); j <= std::min(img.height() - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(img.width() - 1, x + 1); ++i)
                if (img.pixel(i, j) == c) return true;
        return false;
    };
    const QRgb sfondo = o.background.rgb();
    for (const auto& [da, in, nome] : {std::tuple{&dirette, &pittore, "dirette"},
                                       std::tuple{&pittore, &dirette, "del pittore"}}) {
        int inchiostrati = 0, lontani = 0;
        for (int y = 0; y < da->height(); ++y)
            for (int x = 0; x < da->width(); ++x) {
                const QRgb c = da->pixel(x, y);
                if (c == sfondo) continue;
                ++inchiostrati;
                lontani += !vicino(*in, x, y, c);
            }
        EXPECT_GT(inchiostrati, 2000) << nome;
        // Texts and fills are the painter's in both; a line out of place
        // leaves hundreds of pixels without a match.
        EXPECT_LT(lontani, inchiostrati / 200) << nome << ": " << lontani << " su " << inchiostrati;
    }
}
