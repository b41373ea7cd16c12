// Painting a large drawing in the host window: 200,000 entities (lines, arcs,
// circles, texts, dimensions, block references and a few hatches) drawn into a
// 1600 x 1000 image at full extent, at ten times that zoom, and while panning;
// and the spatial index built over them. Then, one kind at a time as another
// program writes them (hatches bounded by bulged polylines, bulged polylines,
// multi-line texts with inline codes, inserts with attributes), 20,000 of each
// read from a DXF file written by ezdxf, at full extent and at ten times it.
#include "platform/cad/application.h"
#include "platform/cad/dxf.h"
#include "platform/cad/document_state.h"
#include "platform/host/renderer.h"
#include "platform/host/spatial_index.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

using namespace cad;

// The grid has 500 columns, so 200,000 entities fill 400 rows. With the 20-unit step used below,
// the drawing spans about 10,000 by 8,000 units.
constexpr int kEntita = 200000;
constexpr int kColonne = 500;
const QSize kFinestra(1600, 1000);

// The large drawing and the index over it, shared by the whole-drawing benchmarks. The index
// describes the document as it stood at the end of the constructor: entities added later need
// another build before they can be counted on in a view.
struct Grande {
    Application app;
    Document doc;
    host::SpatialIndex index;

    Grande() {
        doc = app.Documents().Add();
        const char* layers[] = {"ANULO_CAD_DISEGNO", "ANULO_CAD_TESTO", "ANULO_CAD_QUOTE",
                                "PIANTA_BASE", "ANULO_CAD_ASSI"};
        int colore = 1;
        for (const char* l : layers)
            doc.Layers().Add(l).color(colore++);
        doc.Layers().Item("ANULO_CAD_ASSI").Linetype("CENTER");
        // Defined before the loop because InsertBlock refers to it by name. Its three entities
        // belong to the block, not to model space, so they stay outside the count of 200,000.
        Block pozzetto = doc.Blocks().Add({0, 0, 0}, "POZZETTO");
        pozzetto.AddCircle({0, 0, 0}, 1.5);
        pozzetto.AddLine({-1.5, 0, 0}, {1.5, 0, 0});
        pozzetto.AddLine({0, -1.5, 0}, {0, 1.5, 0});
        Block ms = doc.ModelSpace();
        for (int i = 0; i < kEntita; ++i) {
            // Column and row come from the remainder and the integer quotient. For i = 1234, x is
            // 234 * 20 = 4680 and y is 2 * 20 = 40; 1234 % 8 = 2 makes it a circle, and 1234 % 5 =
            // 4 puts it on ANULO_CAD_ASSI.
            const double x = (i % kColonne) * 20.0, y = (i / kColonne) * 20.0;
            Entity e;
            switch (i % 8) {
            case 0:
                e = ms.AddLine({x, y, 0}, {x + 16, y + 6, 0});
                break;
            case 1:
                e = ms.AddArc({x, y, 0}, 7, 0.3, 2.5);
                break;
            case 2:
                e = ms.AddCircle({x, y, 0}, 5);
                break;
            case 3:
                e = ms.AddText("Ramo 1 : >", {x, y, 0}, 1.5);
                break;
            case 4:
                e = ms.AddDimAligned({x, y, 0}, {x + 10, y, 0}, {x + 5, y + 2, 0});
                break;
            case 5:
                e = ms.InsertBlock({x, y, 0}, "POZZETTO", 1, 1, 1, 0.4);
                break;
            case 6:
                e = ms.AddLine({x, y, 0}, {x, y + 16, 0});
                break;
            case 7:
                e = ms.AddLine({x - 8, y + 10, 0}, {x + 8, y + 10, 0});
                break;
            }
            // Eight kinds and five layers have no common factor, so the pairing shifts along the
            // grid and each kind turns up on each layer. The hatch and its boundary below get no
            // layer here.
            e.Layer(layers[i % 5]);
            // True for i = 9, 20009, ... 180009, so ten hatches in all. At i = 9 the arc is
            // already drawn; four lines and the hatch stand for 10 to 14, and the loop goes on
            // from 15, which keeps the total at kEntita.
            if (i % 20000 == 9) {
                std::vector<Entity> bordo{ms.AddLine({x, y, 0}, {x + 60, y, 0}),
                                          ms.AddLine({x + 60, y, 0}, {x + 60, y + 40, 0}),
                                          ms.AddLine({x + 60, y + 40, 0}, {x, y + 40, 0}),
                                          ms.AddLine({x, y + 40, 0}, {x, y, 0})};
                Hatch h = ms.AddHatch(1, "ANSI31", false);
                h.PatternScale(0.05);
                h.AppendOuterLoop(bordo);
                i += 5; // the boundary and the hatch count among the entities
            }
        }
        index.build(*doc.state());
    }
};

// Built on the first call and kept until the program ends. The benchmarks call it before their
// timed loops, so the cost of building the drawing stays out of their figures, and repeated runs
// of a benchmark reuse it.
Grande& disegno() {
    static Grande g;
    return g;
}

host::Viewport vistaIntera() {
    host::Viewport vp;
    vp.setSize(kFinestra);
    // The bounds are dereferenced without a test because this drawing always has entities.
    // perTipo, whose index may turn out empty, tests them first.
    vp.fit(*disegno().index.bounds());
    return vp;
}

// Times render for a view that stays still. One renderer serves all the frames, so anything it
// keeps between calls carries over; the painter is made and ended within each timed frame. The
// counter reports the last frame.
void disegna(const host::Viewport& vp, benchmark::State& state) {
    Grande& g = disegno();
    QImage img(kFinestra, QImage::Format_ARGB32_Premultiplied);
    host::Renderer r;
    host::RenderStats stats;
    for (auto _ : state) {
        QPainter p(&img);
        stats = r.render(p, *g.doc.state(), g.index, vp);
    }
    state.counters["in_vista"] = static_cast<double>(stats.inView);
}

void BM_DisegnoInteroEstensione(benchmark::State& state) {
    disegna(vistaIntera(), state);
}
BENCHMARK(BM_DisegnoInteroEstensione)->Unit(benchmark::kMillisecond);

void BM_DisegnoZoom10x(benchmark::State& state) {
    host::Viewport vp = vistaIntera();
    // Zooming about the centre of the image by 10 leaves a tenth of the full view's width and
    // height, about a hundredth of its area.
    vp.zoomAbout(QPointF(kFinestra.width() / 2.0, kFinestra.height() / 2.0), 10);
    disegna(vp, state);
}
BENCHMARK(BM_DisegnoZoom10x)->Unit(benchmark::kMillisecond);

void BM_PanoramicaZoom10x(benchmark::State& state) {
    // Each frame moves the view by 40 pixels, as a drag with the middle button does.
    Grande& g = disegno();
    host::Viewport vp = vistaIntera();
    vp.zoomAbout(QPointF(kFinestra.width() / 2.0, kFinestra.height() / 2.0), 10);
    QImage img(kFinestra, QImage::Format_ARGB32_Premultiplied);
    host::Renderer r;
    for (auto _ : state) {
        // The moves add up and the view is not put back: after 10 frames it has shifted by 400 and
        // 250 pixels. What is painted therefore depends on how many iterations run.
        vp.pan(QPointF(40, 25));
        QPainter p(&img);
        r.render(p, *g.doc.state(), g.index, vp);
    }
}
BENCHMARK(BM_PanoramicaZoom10x)->Unit(benchmark::kMillisecond);

void BM_CostruzioneIndice(benchmark::State& state) {
    Grande& g = disegno();
    for (auto _ : state) {
        // A new index each time, so every build starts from nothing; its destruction falls within
        // the timed loop too.
        host::SpatialIndex i;
        i.build(*g.doc.state());
        benchmark::DoNotOptimize(i.items().size());
    }
    state.SetItemsProcessed(state.iterations() * kEntita);
}
BENCHMARK(BM_CostruzioneIndice)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- one kind at a time ---------------------------------------------------------

constexpr int kPerTipo = 20000;
// The position in this array is the benchmark's first argument. The same words are compared in the
// script below and name the DXF and PNG files, so a change here must be made there too. They go
// into the shell command unquoted and must stay free of spaces.
const char* const kTipi[] = {"retini", "polilinee_ad_arco", "testi_multiriga",
                             "blocchi_con_attributi"};

// 20,000 entities of one kind on a grid, as ezdxf writes them.
const char* kScriptTipo = R"(
import sys, ezdxf
tipo, n, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
doc = ezdxf.new("R2018")
msp = doc.modelspace()
if tipo == "blocchi_con_attributi":
    b = doc.blocks.new("PUNTO")
    b.add_circle((0, 0), 0.3)
    b.add_attdef("QUOTA", (0.5, 0.5), dxfattribs={"height": 1})
    b.add_attdef("NUMERO", (0.5, -1), dxfattribs={"height": 0.8})
for i in range(n):
    x, y = (i % 200) * 20.0, (i // 200) * 20.0
    if tipo == "retini":
        h = msp.add_hatch(color=1 + i % 7)
        if i % 2:
            h.set_pattern_fill("ANSI31", scale=0.5)
        h.paths.add_polyline_path([(x, y, 0), (x + 12, y, 0.4), (x + 12, y + 8, 0), (x, y + 8, -0.3)],
                                  is_closed=True)
    elif tipo == "polilinee_ad_arco":
        msp.add_lwpolyline([(x, y, 0, 0, 0.5), (x + 6, y, 0, 0, -0.3), (x + 10, y + 6, 0, 0, 0.2),
                            (x + 4, y + 12, 0, 0, 0)], format="xyseb", close=True,
                           dxfattribs={"color": 1 + i % 7})
    elif tipo == "testi_multiriga":
        msp.add_mtext("{\\H1.5x;\\C1;Ramo} " + str(i) + " \\LQuota\\l \\S1/2; uno due tre quattro",
                      dxfattribs={"insert": (x, y + 12), "char_height": 1, "width": 14})
    else:
        r = msp.add_blockref("PUNTO", (x, y))
        r.add_attrib("QUOTA", "%.2f" % (100 + i * 0.01), (x + 0.5, y + 0.5), dxfattribs={"height": 1})
        r.add_attrib("NUMERO", "P%d" % i, (x + 0.5, y - 1), dxfattribs={"height": 0.8, "color": 3})
doc.saveas(out)
)";

// One drawing of a single kind with its index and full view. It stays empty when the file could
// not be written, which BM_DisegnoPerTipo recognizes by an index without items.
struct PerTipo {
    Application app;
    host::SpatialIndex index;
    host::Viewport intera;
};

// Each kind is loaded once per run and kept in the map, so the runs at 1x and 10x share it. The
// unique_ptr keeps the returned reference valid while other kinds are added.
PerTipo& perTipo(int tipo) {
    static std::map<int, std::unique_ptr<PerTipo>> disegni;
    auto& d = disegni[tipo];
    if (d) return *d;
    namespace fs = std::filesystem;
    const char* a = std::getenv("ANULO_ARTIFACTS_DIR");
    const fs::path dir = fs::path(a && *a ? a : "/tmp") / "bench_render";
    fs::create_directories(dir);
    const fs::path file = dir / (std::string(kTipi[tipo]) + ".dxf");
    // A file left by an earlier run is used as it is. After changing the script or kPerTipo,
    // delete the old DXF files or the change has no effect.
    if (!fs::exists(file)) {
        const fs::path script = dir / "tipo.py";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before Python reads it.
        std::ofstream(script) << kScriptTipo;
        const std::string cmd = "/usr/bin/python3 '" + script.string() + "' " + kTipi[tipo] + " " +
                                std::to_string(kPerTipo) + " '" + file.string() + "'";
        if (std::system(cmd.c_str()) != 0) {
            // The empty entry stays in the map, so the second zoom of the same kind is skipped
            // without running the script again.
            d = std::make_unique<PerTipo>(); // nothing indexed: the benchmark says so
            return *d;
        }
    }
    d = std::make_unique<PerTipo>();
    dxf::open(d->app, file.string());
    d->index.build(*d->app.ActiveDocument().state());
    d->intera.setSize(kFinestra);
    if (auto b = d->index.bounds()) d->intera.fit(*b);
    return *d;
}

void BM_DisegnoPerTipo(benchmark::State& state) {
    const int tipo = static_cast<int>(state.range(0));
    PerTipo& d = perTipo(tipo);
    // Tested before the timed loop: without items there is nothing to measure, and the run is
    // reported as skipped with its reason.
    if (d.index.items().empty()) {
        state.SkipWithError("disegno non scritto (manca ezdxf?)");
        return;
    }
    host::Viewport vp = d.intera;
    if (state.range(1) > 1)
        vp.zoomAbout(QPointF(kFinestra.width() / 2.0, kFinestra.height() / 2.0),
                     static_cast<double>(state.range(1)));
    QImage img(kFinestra, QImage::Format_ARGB32_Premultiplied);
    host::Renderer r;
    host::RenderStats stats;
    for (auto _ : state) {
        QPainter p(&img);
        stats = r.render(p, *d.app.ActiveDocument().state(), d.index, vp);
    }
    state.SetLabel(kTipi[tipo]);
    state.counters["in_vista"] = static_cast<double>(stats.inView);
    // Saves the last frame timed. The folder bench_render under this directory was already created
    // by perTipo.
    if (const char* dir = std::getenv("ANULO_ARTIFACTS_DIR"))
        img.save(QString(dir) + "/bench_render/" + kTipi[tipo] + "_" +
                 QString::number(state.range(1)) + "x.png");
}
// Four kinds by two zooms give eight runs; a second argument of 1 leaves the full view untouched.
BENCHMARK(BM_DisegnoPerTipo)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 10}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform already set by the caller. It has to come before
    // QGuiApplication, which reads the variable when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The two views as pictures, for a person to look at.
    if (const char* dir = std::getenv("ANULO_ARTIFACTS_DIR")) {
        // With the variable set, the large drawing is built here, before any benchmark starts.
        host::Viewport zoom = vistaIntera();
        zoom.zoomAbout(QPointF(kFinestra.width() / 2.0, kFinestra.height() / 2.0), 10);
        for (const auto& [nome, vp] :
             {std::pair{"estensione", vistaIntera()}, std::pair{"zoom10x", zoom}}) {
            QImage img(kFinestra, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&img);
            host::Renderer().render(p, *disegno().doc.state(), disegno().index, vp);
            // The painter is still in scope, so it is ended by hand to finish the drawing before
            // the image is saved.
            p.end();
            img.save(QString(dir) + "/bench_render_" + nome + ".png");
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
