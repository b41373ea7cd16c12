// DXF files at scale: a 100,000-entity drawing (lines, arcs, circles, texts,
// dimensions, block references, each with extended data) written and read.
// bench/ezdxf_timing.py times ezdxf on the same file for comparison.
// BM_ScritturaControLettura gives, in one run, the save of a drawing opened from
// the file against its opening (ratio "scrittura/lettura") and the peak memory
// of the save against what the opened drawing holds ("picco/aperto").
// BM_LetturaControAnalisi reads a surveyor's plan (bench/pianta_grande.py) against
// the least any reader must do with the same file in the same run: read it, split
// it into group codes and values and convert every number ("lettura/analisi"),
// and gives the memory the opened drawing holds against the file ("aperto/file").
#include "platform/cad/dxf.h"
#include "platform/cad/dxf_tags.h"

#include <benchmark/benchmark.h>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <time.h>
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

std::array<double, 2> inUnProcessoNuovo(const char* misura, const std::string& file,
                                        const std::string& altro = {});

// Memory of a drawing opened from `file` and peak memory while it is saved, measured
// in a process of its own, so that what the drawing takes shows in its resident size.
std::pair<double, double> memoriaApertoESalvataggio(const std::string& file,
                                                    const std::string& copia) {
    const auto m = inUnProcessoNuovo("salvataggio", file, copia);
    return {m[0], m[1]};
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

// The plan of n entities, written once under the artifacts and kept for the next runs.
std::string pianta(int n) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(percorso()).parent_path() / "pianta_grande";
    fs::create_directories(dir);
    const fs::path file = dir / ("pianta_" + std::to_string(n) + ".dxf");
    if (!fs::exists(file)) {
        const fs::path script = fs::path(__FILE__).parent_path() / "pianta_grande.py";
        const fs::path tmp = file.string() + ".tmp.dxf";
        const std::string cmd = "/usr/bin/python3 '" + script.string() + "' '" + tmp.string() +
                                "' " + std::to_string(n) + " > /dev/null";
        if (std::system(cmd.c_str()) != 0 || !fs::exists(tmp)) return {};
        fs::rename(tmp, file);
    }
    return file.string();
}

// The floor of a reader: the file read, split into lines, every group code and every
// number its code announces converted with from_chars; nothing is kept.
std::size_t analisiNuda(const std::string& file) {
    static const auto numerico = [] {
        std::array<char, 1072> k{}; // 0 text, 1 real, 2 integer
        for (int c = 0; c < 1072; ++c) {
            const dxf::Kind kind = dxf::kindOfCode(c);
            k[c] = kind == dxf::Kind::Real ? 1
                   : kind == dxf::Kind::Int16 || kind == dxf::Kind::Int32 ||
                           kind == dxf::Kind::Int64 || kind == dxf::Kind::Bool
                       ? 2
                       : 0;
        }
        return k;
    }();
    std::string text(std::filesystem::file_size(file), '\0');
    std::ifstream(file, std::ios::binary).read(text.data(), static_cast<std::streamsize>(text.size()));
    const char* p = text.data();
    const char* const end = p + text.size();
    auto riga = [&](const char*& b, const char*& e) {
        b = p;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        e = nl ? nl : end;
        p = nl ? nl + 1 : end;
        if (e > b && e[-1] == '\r') --e;
        while (b < e && *b == ' ')
            ++b;
        while (e > b && e[-1] == ' ')
            --e;
    };
    std::size_t contati = 0;
    double somma = 0;
    while (p < end) {
        const char *b, *e;
        riga(b, e);
        int code = 0;
        std::from_chars(b, e, code);
        riga(b, e);
        const int k = code >= 0 && code < 1072 ? numerico[code] : 0;
        if (k == 1) {
            double v = 0;
            std::from_chars(b, e, v);
            somma += v;
        } else if (k == 2) {
            long long v = 0;
            std::from_chars(b, e, v);
            somma += static_cast<double>(v);
        }
        ++contati;
    }
    benchmark::DoNotOptimize(somma);
    return contati;
}

// CPU time of this thread (kernel time of its page faults and reads included): on
// a machine busy with other work the wall clock also counts the waits.
double cpu() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A measure taken in a new process of this program, which hands back two numbers.
// Not a copy of this one (fork alone): a copy shares the heap that the benchmarks
// before left behind, and a drawing read there would take those pages again,
// cheaper to write and already counted as resident.
std::array<double, 2> inUnProcessoNuovo(const char* misura, const std::string& file,
                                        const std::string& altro) {
    int fds[2];
    if (::pipe(fds) != 0) return {0, 0};
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execl("/proc/self/exe", "bench_dxf", "--misura", misura, file.c_str(), fd.c_str(),
                altro.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::array<double, 2> m{0, 0};
    (void)!::read(fds[0], m.data(), sizeof m);
    ::close(fds[0]);
    ::waitpid(figlio, nullptr, 0);
    return m;
}

// The measures such a process takes: the bare parse; the read, with what the
// drawing holds; the read and the save, with the peak during the save.
int misuraNelProcesso(char** argv) {
    const std::string misura = argv[2], file = argv[3];
    std::array<double, 2> m{0, 0};
    if (misura == "analisi") {
        const double t0 = cpu();
        benchmark::DoNotOptimize(analisiNuda(file));
        m = {cpu() - t0, 0};
    } else if (misura == "lettura") {
        const double prima = rss();
        const double t0 = cpu();
        Application app;
        Document d = dxf::open(app, file);
        const double t1 = cpu();
        m = {t1 - t0, rss() - prima};
    } else if (misura == "salvataggio") {
        const double prima = rss();
        Application app;
        Document d = dxf::open(app, file);
        m[0] = rss() - prima;
        resetPeak();
        dxf::write(d, argv[5]);
        m[1] = peak() - prima;
    }
    (void)!::write(std::atoi(argv[4]), m.data(), sizeof m);
    return 0;
}

void BM_LetturaControAnalisi(benchmark::State& state) {
    const std::string file = pianta(static_cast<int>(state.range(0)));
    if (file.empty()) {
        state.SkipWithError("la pianta non si è potuta scrivere (serve ezdxf)");
        return;
    }
    // The fastest of each; the memory is what the opened drawing holds resident.
    double lettura = 1e9, analisi = 1e9, aperto = 0;
    for (auto _ : state) {
        const auto a = inUnProcessoNuovo("analisi", file);
        const auto l = inUnProcessoNuovo("lettura", file);
        analisi = std::min(analisi, a[0]);
        lettura = std::min(lettura, l[0]);
        aperto = l[1];
    }
    const double dimensione = static_cast<double>(std::filesystem::file_size(file));
    state.counters["analisi_ms"] = analisi * 1e3;
    state.counters["lettura_ms"] = lettura * 1e3;
    state.counters["lettura/analisi"] = lettura / analisi;
    state.counters["file_MB"] = dimensione / 1e6;
    state.counters["aperto_MB"] = aperto / 1e6;
    state.counters["aperto/file"] = aperto / dimensione;
}
BENCHMARK(BM_LetturaControAnalisi)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::string(argv[1]) == "--misura") return misuraNelProcesso(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
