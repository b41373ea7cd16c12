// The sign count of "Conta" against its floor, measured in the same run on
// drawings of 30,000 to 300,000 block references (as many lines of a base plan
// beside them): three quarters of the blocks tagged on the signage layer
// (twenty library names, pieces and areas, one in twenty with another
// application's data first), the rest untagged or on the plan's layer.
//
// The floor is a bare pass over the same block references through the same
// public walk of the drawing: each one's layer and name read, and its first
// extended data's application and value, nothing kept. Each benchmark prints both times, their ratio
// ("rapporto", the count's time over the floor's) and the memory the count
// held at its peak per block reference ("byte_per_blocco"). The host's
// filtered selection of the same blocks is timed for comparison.
#include "platform/cad/application.h"
#include "signs/computo.h"
#include "signs/mod_blocchi.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Bytes the program holds, and the most it held since the last reset.
std::atomic<std::int64_t> gTenuti{0}, gPicco{0};

void segna(std::int64_t n) {
    const std::int64_t ora = gTenuti.fetch_add(n, std::memory_order_relaxed) + n;
    std::int64_t p = gPicco.load(std::memory_order_relaxed);
    while (ora > p && !gPicco.compare_exchange_weak(p, ora, std::memory_order_relaxed)) {
    }
}

} // namespace

// Every allocation carries its size in front, so that the count's memory can be read.
void* operator new(std::size_t n) {
    auto* p = static_cast<std::size_t*>(std::malloc(n + sizeof(std::max_align_t)));
    if (!p) throw std::bad_alloc();
    *p = n;
    segna(static_cast<std::int64_t>(n));
    return reinterpret_cast<char*>(p) + sizeof(std::max_align_t);
}
void operator delete(void* q) noexcept {
    if (!q) return;
    auto* p = reinterpret_cast<std::size_t*>(static_cast<char*>(q) - sizeof(std::max_align_t));
    segna(-static_cast<std::int64_t>(*p));
    std::free(p);
}
void operator delete(void* q, std::size_t) noexcept {
    operator delete(q);
}

namespace {

using namespace cad;
using Orologio = std::chrono::steady_clock;

constexpr int kNomi = 20;

struct Disegno {
    Application app;
    Document doc;

    explicit Disegno(int blocchi) {
        doc = app.Documents().Add();
        doc.Layers().Add(anulo::kLayerSegnaletica);
        doc.Layers().Add("PIANTA_BASE");
        std::vector<std::string> nomi;
        for (int k = 0; k < kNomi; ++k) {
            nomi.push_back(std::to_string(k % 9 + 1) + "SEGNALE " + std::to_string(k) +
                           " - Fig.II " + std::to_string(400 + k) + " Art.1" + std::to_string(k));
            doc.Blocks().Add({0, 0, 0}, nomi.back()).AddLine({0, 0, 0}, {1, 1, 0});
        }
        Block ms = doc.ModelSpace();
        for (int i = 0; i < blocchi; ++i) {
            const Point p{(i % 500) * 3.0, (i / 500) * 3.0, 0};
            ms.AddLine(p, {p.x + 2, p.y + 1, 0}).Layer("PIANTA_BASE");
            BlockReference b = ms.InsertBlock(p, nomi[i % kNomi], 1, 1, 1, 0);
            if (i % 4 == 3) {
                b.Layer(i % 8 == 3 ? anulo::kLayerSegnaletica : "PIANTA_BASE");
                continue;
            }
            b.Layer(anulo::kLayerSegnaletica);
            if (i % 20 == 0) b.SetXData({1001, 1000}, {Value("ALTRA_APP"), Value("x")});
            b.SetXData({1001, 1000}, {Value(anulo::kApplicazioneSegnaletica),
                                      Value(i % 6 == 0 ? "2,75" : anulo::kTagSegnale)});
        }
    }
};

Disegno& disegno(int blocchi) {
    static std::map<int, std::unique_ptr<Disegno>> fatti;
    auto& d = fatti[blocchi];
    if (!d) d = std::make_unique<Disegno>(blocchi);
    return *d;
}

// The floor: what any count must read of every block reference, read and
// nothing kept: its layer's and its name's text, and the first item of its
// first extended data (the application's name and the value after it).
std::size_t leggi(const std::string& s) {
    return s.empty() ? 0 : s.size() + static_cast<unsigned char>(s.front()) +
                               static_cast<unsigned char>(s.back());
}

std::size_t passaggioNudo(const Document& doc) {
    std::size_t visti = 0;
    doc.ModelSpace().forEachRecord([&](const EntityRecord& r) {
        if (r.type != EntityType::BlockReference) return;
        visti += leggi(r.layer) + leggi(std::get<BlockReferenceData>(r.geometry).name);
        if (r.xdata.empty()) return;
        const XDataList& l = r.xdata.front();
        visti += leggi(l.application);
        if (!l.items.empty() && l.items.front().value.isString())
            visti += leggi(l.items.front().value.asString());
    });
    return visti;
}

// The count as "Conta" runs it.
anulo::Computo conta(const Document& doc) {
    return anulo::ContaDisegno(doc, {}, anulo::kLayerSegnaletica);
}

double secondi(Orologio::time_point a, Orologio::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_ComputoControPassaggioNudo(benchmark::State& state) {
    const int blocchi = static_cast<int>(state.range(0));
    Disegno& d = disegno(blocchi);
    double tConta = 0, tNudo = 0;
    std::int64_t contati = 0, picco = 0;
    for (auto _ : state) {
        const auto t0 = Orologio::now();
        benchmark::DoNotOptimize(passaggioNudo(d.doc));
        const auto t1 = Orologio::now();
        const std::int64_t prima = gTenuti.load();
        gPicco.store(prima);
        const anulo::Computo c = conta(d.doc);
        const auto t2 = Orologio::now();
        picco = std::max(picco, gPicco.load() - prima);
        benchmark::DoNotOptimize(c.righe.data());
        contati = c.blocchi;
        tNudo += secondi(t0, t1);
        tConta += secondi(t1, t2);
        state.SetIterationTime(secondi(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["conta_ms"] = tConta / n * 1e3;
    state.counters["nudo_ms"] = tNudo / n * 1e3;
    state.counters["rapporto"] = tConta / tNudo;
    state.counters["byte_per_blocco"] = static_cast<double>(picco) / blocchi;
    state.counters["contati"] = static_cast<double>(contati);
    state.SetItemsProcessed(state.iterations() * blocchi);
}
BENCHMARK(BM_ComputoControPassaggioNudo)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// For comparison: the host's filtered selection of the same blocks, which the
// count does not make.
void BM_SelezioneFiltrata(benchmark::State& state) {
    Disegno& d = disegno(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SelectionSet s = d.doc.SelectionSets().Add("SelezionaBlocchiSEGNALETICA");
        s.Select(5, {}, {}, {0, 8}, {Value("insert"), Value(anulo::kLayerSegnaletica)});
        benchmark::DoNotOptimize(s.Count());
        s.Delete();
    }
}
BENCHMARK(BM_SelezioneFiltrata)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
