// Painting and picking nested block references, 1600 x 1000 at full extent:
// a block that inserts itself k times (a damaged or hostile file), and a
// legitimate nesting of L levels with R references each, the copies either on
// top of each other (every leaf as large as the whole) or in a row at 1/R scale.
#include "platform/cad/application.h"
#include "platform/cad/document_state.h"
#include "platform/host/picking.h"
#include "platform/host/renderer.h"
#include "platform/host/spatial_index.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace cad;

const QSize kFinestra(1600, 1000);

struct Disegno {
    Application app;
    Document doc = app.Documents().Add();
    host::SpatialIndex index;
    host::Viewport vista;

    void pronto() {
        index.build(*doc.state());
        vista.setSize(kFinestra);
        vista.fit(*index.bounds());
    }
};

void foglia(Block b) {
    b.AddLine({0, 0, 0}, {1, 0, 0});
    b.AddLine({1, 0, 0}, {1, 1, 0});
    b.AddCircle({0.5, 0.5, 0}, 0.4);
}

// A block holding a square, a circle and k references to itself.
std::unique_ptr<Disegno> autoInserito(int k) {
    auto d = std::make_unique<Disegno>();
    Block a = d->doc.Blocks().Add({0, 0, 0}, "AUTO");
    foglia(a);
    for (int i = 0; i < k; ++i)
        a.InsertBlock({0.3 * (i + 1), 0.2 * i, 0}, "AUTO", 1, 1, 1, 0.2 * i);
    d->doc.ModelSpace().InsertBlock({0, 0, 0}, "AUTO", 1, 1, 1, 0);
    d->pronto();
    return d;
}

// Level 0 is the leaf; level n holds R references to level n - 1.
std::unique_ptr<Disegno> annidati(int livelli, int riferimenti, bool fila) {
    auto d = std::make_unique<Disegno>();
    foglia(d->doc.Blocks().Add({0, 0, 0}, "L0"));
    for (int n = 1; n <= livelli; ++n) {
        Block b = d->doc.Blocks().Add({0, 0, 0}, "L" + std::to_string(n));
        const double s = fila ? 1.0 / riferimenti : 1.0;
        for (int i = 0; i < riferimenti; ++i)
            b.InsertBlock({fila ? i * s : 0.01 * i, 0, 0}, "L" + std::to_string(n - 1), s, s, s, 0);
    }
    d->doc.ModelSpace().InsertBlock({0, 0, 0}, "L" + std::to_string(livelli), 1, 1, 1, 0);
    d->pronto();
    return d;
}

void disegna(Disegno& d, benchmark::State& state) {
    QImage img(kFinestra, QImage::Format_ARGB32_Premultiplied);
    host::Renderer r;
    for (auto _ : state) {
        QPainter p(&img);
        r.render(p, *d.doc.state(), d.index, d.vista);
    }
}

void scegli(Disegno& d, benchmark::State& state) {
    // The pointer on the leaf's bottom edge, aperture of five pixels.
    const Point punto{0.5, 0, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(host::pickAt(*d.doc.state(), d.index, punto, 5 / d.vista.scale()));
}

void BM_AutoInseritoDisegno(benchmark::State& state) {
    auto d = autoInserito(static_cast<int>(state.range(0)));
    disegna(*d, state);
}
BENCHMARK(BM_AutoInseritoDisegno)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_AutoInseritoScelta(benchmark::State& state) {
    auto d = autoInserito(static_cast<int>(state.range(0)));
    scegli(*d, state);
}
BENCHMARK(BM_AutoInseritoScelta)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_AnnidatiSovrappostiDisegno(benchmark::State& state) {
    auto d = annidati(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    disegna(*d, state);
}
BENCHMARK(BM_AnnidatiSovrappostiDisegno)
    ->Args({10, 2})
    ->Args({10, 3})
    ->Args({10, 4})
    ->Args({10, 10})
    ->Unit(benchmark::kMillisecond);

void BM_AnnidatiSovrappostiScelta(benchmark::State& state) {
    auto d = annidati(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    scegli(*d, state);
}
BENCHMARK(BM_AnnidatiSovrappostiScelta)
    ->Args({10, 2})
    ->Args({10, 3})
    ->Args({10, 4})
    ->Args({10, 10})
    ->Unit(benchmark::kMillisecond);

void BM_AnnidatiInFilaDisegno(benchmark::State& state) {
    auto d = annidati(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
    disegna(*d, state);
}
BENCHMARK(BM_AnnidatiInFilaDisegno)
    ->Args({10, 2})
    ->Args({10, 3})
    ->Args({10, 4})
    ->Args({10, 10})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
