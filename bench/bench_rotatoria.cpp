// A seven-arm roundabout drawn from scratch into a new drawing, as "Fine" draws
// it: the ring, the seven axes, every arm and the ring-edge arcs. And its total
// deflection check: every arm redrawn, as the check does first, then the 42
// ordered pairs of arms intersected, dimensioned and measured.
#include "rotatoria_bench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace anulo;

void BM_RotatoriaSetteRami(benchmark::State& state) {
    Ambiente a;
    for (auto _ : state) {
        cad::Document doc = rotatoriaSenzaRami(a.app);
        if (!RidisegnaTuttiIRami(a.p3, RidisegnoRami::Fine))
            throw std::runtime_error("rotatoria non disegnata");
        benchmark::DoNotOptimize(doc.ModelSpace().Count());
        state.PauseTiming();
        stato().SessioneCAD.AcadDoc = {};
        a.app.Documents().close(doc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RotatoriaSetteRami)->Unit(benchmark::kMillisecond);

void BM_VerificaTotaleSetteRami(benchmark::State& state) {
    Ambiente a;
    cad::Document doc = rotatoriaSenzaRami(a.app);
    std::size_t misurate = 0;
    for (auto _ : state) {
        // The redraw erases the arms and the dimensions of the run before.
        if (!RidisegnaTuttiIRami(a.p3, RidisegnoRami::Controllo))
            throw std::runtime_error("rotatoria non disegnata");
        misurate = 0;
        for (const CoppiaBeta& c : MisuraTutteLeCoppie())
            misurate += c.misura.esito == EsitoBeta::Misurata;
        benchmark::DoNotOptimize(misurate);
    }
    if (misurate != 42) throw std::runtime_error("coppie misurate: " + std::to_string(misurate));
    state.counters["entita"] = static_cast<double>(doc.ModelSpace().Count());
}
BENCHMARK(BM_VerificaTotaleSetteRami)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
