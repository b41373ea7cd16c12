// DXF files at scale: a 100,000-entity drawing (lines, arcs, circles, texts,
// dimensions, block references, each with extended data) written and read.
// bench/ezdxf_timing.py times ezdxf on the same file for comparison.
// BM_ScritturaControLettura gives, in one run, the save of a drawing opened from
// the file against its opening (ratio "scrittura/lettura") and the peak memory
// of the save against what the opened drawing holds ("picco/aperto").
#include "platform/cad/dxf.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

// Resident memory of the process, and its peak since the last reset, in bytes.
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}
double rss() {
    return statusKb("VmRSS:") * 1024.0;
}
double peak() {
    return statusKb("VmHWM:") * 1024.0;
}
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Memory of a drawing opened from `file` and peak memory while it is saved, measured
// in a child process whose free heap went back to the system first, so that what
// the drawing takes shows in its resident size.
std::pair<double, double> memoriaApertoESalvataggio(const std::string& file,
                                                    const std::string& copia) {
    int fds[2];
    if (::pipe(fds) != 0) return {0, 0};
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::close(fds[0]);
        ::malloc_trim(0);
        const double prima = rss();
        double misure[2] = {0, 0};
        {
            Application app;
            Document d = dxf::open(app, file);
            misure[0] = rss() - prima;
            resetPeak();
            dxf::write(d, copia);
            misure[1] = peak() - prima;
        }
        (void)!::write(fds[1], misure, sizeof misure);
        ::_exit(0);
    }
    ::close(fds[1]);
    double misure[2] = {0, 0};
    (void)!::read(fds[0], misure, sizeof misure);
    ::close(fds[0]);
    ::waitpid(figlio, nullptr, 0);
    return {misure[0], misure[1]};
}

void BM_ScritturaControLettura(benchmark::State& state) {
    const std::string file = percorso();
    dxf::write(disegno().doc, file);
    const std::string copia = file + ".salvato.dxf";
    // The drawing made in memory, whose dimensions have no block yet: saved twice,
    // the second save finds the blocks the first one built.
    const std::string nuovo = file + ".nuovo.dxf";
    const auto n0 = std::chrono::steady_clock::now();
    dxf::write(disegno().doc, nuovo);
    const auto n1 = std::chrono::steady_clock::now();
    dxf::write(disegno().doc, nuovo);
    const auto n2 = std::chrono::steady_clock::now();
    double lettura = 0, scrittura = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto app = std::make_unique<Application>();
        Document d = dxf::open(*app, file);
        const auto t1 = std::chrono::steady_clock::now();
        dxf::write(d, copia);
        const auto t2 = std::chrono::steady_clock::now();
        lettura += std::chrono::duration<double>(t1 - t0).count();
        scrittura += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        d = Document();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["scrittura/lettura"] = scrittura / lettura;
    const double unaLettura = lettura / static_cast<double>(state.iterations());
    state.counters["nuovo_1a/lettura"] =
        std::chrono::duration<double>(n1 - n0).count() / unaLettura;
    state.counters["nuovo_2a/lettura"] =
        std::chrono::duration<double>(n2 - n1).count() / unaLettura;
    const auto [aperto, picco] = memoriaApertoESalvataggio(file, copia);
    state.counters["aperto_MB"] = aperto / 1e6;
    state.counters["picco_MB"] = picco / 1e6;
    state.counters["picco/aperto"] = aperto > 0 ? picco / aperto : 0;
}
BENCHMARK(BM_ScritturaControLettura)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
