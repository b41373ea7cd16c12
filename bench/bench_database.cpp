// Drawing database at scale: 100,000 mixed entities with extended data, a
// filtered select-all as the eraser runs it, and batches of IntersectWith.
#include "platform/cad/application.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace cad;

constexpr int kEntita = 100000;

struct Grande {
    Application app;
    Document doc;
    // Handles to the lines, arcs and circles only, kept so that the intersection benchmark can
    // pick entities without searching the drawing.
    std::vector<Entity> curve;

    Grande() {
        doc = app.Documents().Add();
        for (const char* l : {"ANULO_CAD_DISEGNO", "ANULO_CAD_TESTO", "ANULO_CAD_QUOTE", "PIANTA_BASE"})
            doc.Layers().Add(l);
        Block ms = doc.ModelSpace();
        const std::vector<std::int16_t> codes{1001, 1000};
        // Entities lie on a grid of 400 per row, 25 units apart: i = 401 lands at (25, 25).
        for (int i = 0; i < kEntita; ++i) {
            const double x = (i % 400) * 25.0, y = (i / 400) * 25.0;
            Entity e;
            switch (i % 6) {
            case 0: e = ms.AddLine({x, y, 0}, {x + 20, y + 7, 0}); break;
            case 1: e = ms.AddArc({x, y, 0}, 8, 0.3, 2.5); break;
            case 2: e = ms.AddCircle({x, y, 0}, 6); break;
            case 3: e = ms.AddText("Ramo 1 : >", {x, y, 0}, 2.0); break;
            case 4: e = ms.AddDimAligned({x, y, 0}, {x + 10, y, 0}, {x + 5, y + 2, 0}); break;
            case 5: e = ms.AddLine({x, y, 0}, {x, y + 20, 0}); break;
            }
            static const char* layers[] = {"ANULO_CAD_DISEGNO", "ANULO_CAD_TESTO", "ANULO_CAD_QUOTE",
                                           "PIANTA_BASE"};
            // Every fourth entity falls on PIANTA_BASE, which the pattern ANULO_CAD_* used below
            // does not match, so the filter has something to reject.
            e.Layer(layers[i % 4]);
            // Codes and values pair by position: 1001 takes the application name, 1000 the arm.
            // Odd i belongs to Rotonda; i = 9 gives Ramo3.
            e.SetXData(codes, {Value(i % 2 ? "AnuloCAD - Rotonda" : "AnuloCAD - Altra"),
                               Value("Ramo" + std::to_string(i % 7 + 1))});
            if (i % 6 != 3 && i % 6 != 4) curve.push_back(e);
        }
    }
};

// Built on the first call and shared afterwards; callers fetch it before their timed loop.
Grande& disegno() {
    static Grande g;
    return g;
}

void BM_Costruzione(benchmark::State& state) {
    for (auto _ : state) {
        // Building and freeing the drawing both fall inside the timing.
        Grande g;
        benchmark::DoNotOptimize(g.curve.size());
    }
    state.SetItemsProcessed(state.iterations() * kEntita);
}
BENCHMARK(BM_Costruzione)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectFiltrato(benchmark::State& state) {
    Grande& g = disegno();
    int n = 0;
    for (auto _ : state) {
        SelectionSet s = g.doc.SelectionSets().Add("CancellaRotatoria");
        s.Select(5, {}, {}, {0, 8}, {Value("Line,Arc,Circle,Dimension,Hatch,Text,Insert"), Value("ANULO_CAD_*")});
        n = s.Count();
        // Each round adds a set under the same name, so the set is deleted before the next one.
        s.Delete();
    }
    state.counters["selezionate"] = n;
    state.SetItemsProcessed(state.iterations() * kEntita);
}
BENCHMARK(BM_SelectFiltrato)->Unit(benchmark::kMillisecond);

void BM_IntersectWith1000(benchmark::State& state) {
    Grande& g = disegno();
    // Added to the shared drawing and left there after the run.
    Circle anello = g.doc.ModelSpace().AddCircle({5000, 3000, 0}, 40);
    std::size_t punti = 0;
    for (auto _ : state) {
        punti = 0;
        for (int i = 0; i < 1000; ++i) {
            // The step of 61 spreads the picks over the drawing. With 66,667 curves the last index
            // is 999 * 61 = 60,939, so no curve repeats.
            const Entity& e = g.curve[(static_cast<std::size_t>(i) * 61) % g.curve.size()];
            // The result is a flat list of x, y, z, hence the division by 3; i % 4 cycles through
            // the extend options.
            punti += e.IntersectWith(anello, i % 4).size() / 3;
        }
        benchmark::DoNotOptimize(punti);
    }
    state.counters["punti"] = static_cast<double>(punti);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_IntersectWith1000)->Unit(benchmark::kMicrosecond);

void BM_PercorsoCancellazione(benchmark::State& state) {
    // The eraser's walk over a filtered set, erasing one arm's entities of one project.
    for (auto _ : state) {
        state.PauseTiming();
        // Erasing uses the drawing up, so each round needs a new one, built with the clock
        // stopped.
        Grande g;
        state.ResumeTiming();
        SelectionSet s = g.doc.SelectionSets().Add("CancellaRotatoria");
        s.Select(5, {}, {}, {0, 8}, {Value("Line,Arc,Circle,Dimension,Hatch,Text,Insert"), Value("ANULO_CAD_*")});
        for (int i = 0; i < s.Count(); ++i) {
            Entity e = s.Item(i);
            XData x = e.GetXData("");
            if (x.values[0] == Value("AnuloCAD - Rotonda") && x.values[1].asString().rfind("Ramo3", 0) == 0) {
                e.Delete();
                // The erased entity leaves the set and the next one slides into its index; without
                // the step back it would be skipped.
                --i;
            }
        }
        benchmark::DoNotOptimize(s.Count());
    }
}
BENCHMARK(BM_PercorsoCancellazione)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
