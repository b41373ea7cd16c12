// DXF files at scale: a 100,000-entity drawing (lines, arcs, circles, texts,
// dimensions, block references, each with extended data) written and read.
// bench/ezdxf_timing.py times ezdxf on the same file for comparison.
#include "platform/cad/dxf.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace cad;

constexpr int kEntita = 100000;

std::string percorso() {
    const char* dir = std::getenv("ANULO_ARTIFACTS_DIR");
    const std::filesystem::path base =
        dir && *dir ? std::filesystem::path(dir)
                    : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                          "artifacts";
    std::filesystem::create_directories(base);
    return (base / "bench_dxf_100k.dxf").string();
}

struct Grande {
    Application app;
    Document doc;

    Grande() {
        doc = app.Documents().Add();
        static const char* layers[] = {"ANULO_CAD_DISEGNO", "ANULO_CAD_TESTO", "ANULO_CAD_QUOTE",
                                       "PIANTA_BASE"};
        for (const char* l : layers)
            doc.Layers().Add(l);
        Block segnale = doc.Blocks().Add({0, 0, 0}, "SEGNALE");
        segnale.AddLine({-0.25, 0, 0}, {0.25, 0, 0});
        segnale.AddCircle({0, 0.5, 0}, 0.3);
        Block ms = doc.ModelSpace();
        const std::vector<std::int16_t> codes{1001, 1000, 1040, 1070};
        for (int i = 0; i < kEntita; ++i) {
            const double x = (i % 400) * 25.0, y = (i / 400) * 25.0;
            Entity e;
            switch (i % 6) {
            case 0:
                e = ms.AddLine({x, y, 0}, {x + 20, y + 7, 0});
                break;
            case 1:
                e = ms.AddArc({x, y, 0}, 8, 0.3, 2.5);
                break;
            case 2:
                e = ms.AddCircle({x, y, 0}, 6);
                break;
            case 3:
                e = ms.AddText("Ramo 1 : > Località", {x, y, 0}, 2.0);
                break;
            case 4:
                e = ms.AddDimAligned({x, y, 0}, {x + 10, y, 0}, {x + 5, y + 2, 0});
                break;
            case 5:
                e = ms.InsertBlock({x, y, 0}, "SEGNALE", 1, 1, 1, 0.5);
                break;
            }
            e.Layer(layers[i % 4]);
            e.SetXData(codes, {Value(i % 2 ? "AnuloCAD - Rotonda" : "AnuloCAD - Altra"),
                               Value("Ramo" + std::to_string(i % 7 + 1)), Value(i * 0.25),
                               Value(static_cast<std::int16_t>(i % 100))});
        }
    }
};

Grande& disegno() {
    static Grande g;
    return g;
}

void BM_ScritturaFile(benchmark::State& state) {
    Grande& g = disegno();
    const std::string file = percorso();
    for (auto _ : state)
        dxf::write(g.doc, file);
    state.SetItemsProcessed(state.iterations() * kEntita);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_ScritturaFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScritturaInMemoria(benchmark::State& state) {
    Grande& g = disegno();
    for (auto _ : state)
        benchmark::DoNotOptimize(dxf::writeText(g.doc).size());
    state.SetItemsProcessed(state.iterations() * kEntita);
}
BENCHMARK(BM_ScritturaInMemoria)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LetturaFile(benchmark::State& state) {
    Grande& g = disegno();
    const std::string file = percorso();
    dxf::write(g.doc, file);
    for (auto _ : state) {
        auto app = std::make_unique<Application>();
        Document d = dxf::open(*app, file);
        benchmark::DoNotOptimize(d.ModelSpace().Count());
        state.PauseTiming(); // freeing the drawing is not reading it
        d = Document();
        app.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntita);
}
BENCHMARK(BM_LetturaFile)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
