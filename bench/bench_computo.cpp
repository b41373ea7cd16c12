// The sign count of a large drawing: 200,000 entities, of which 100,000 are
// tagged sign and marking blocks on the signage layer (twenty library names,
// pieces and areas, a tenth with another application's data first); the rest
// lines, untagged blocks and tagged blocks on other layers. Measured: the
// whole count as "Conta" runs it (reading the drawing's block references,
// grouping those on the signage layer), its two parts alone, and the host's
// filtered selection of the same blocks for comparison.
#include "platform/cad/application.h"
#include "signs/computo.h"
#include "signs/mod_blocchi.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace cad;

constexpr int kEntita = 200000;
constexpr int kNomi = 20;

struct Disegno {
    Application app;
    Document doc;

    Disegno() {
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
        for (int i = 0; i < kEntita; ++i) {
            const Point p{(i % 500) * 3.0, (i / 500) * 3.0, 0};
            if (i % 2 == 0) {
                BlockReference b = ms.InsertBlock(p, nomi[(i / 2) % kNomi], 1, 1, 1, 0);
                b.Layer(anulo::kLayerSegnaletica);
                if (i % 20 == 0) b.SetXData({1001, 1000}, {Value("ALTRA_APP"), Value("x")});
                b.SetXData({1001, 1000}, {Value(anulo::kApplicazioneSegnaletica),
                                          Value(i % 6 == 0 ? "2,75" : anulo::kTagSegnale)});
            } else if (i % 3 == 0) {
                BlockReference b = ms.InsertBlock(p, nomi[i % kNomi], 1, 1, 1, 0);
                b.Layer(i % 9 == 0 ? anulo::kLayerSegnaletica : "PIANTA_BASE");
            } else {
                ms.AddLine(p, {p.x + 2, p.y + 1, 0}).Layer("PIANTA_BASE");
            }
        }
    }
};

Disegno& disegno() {
    static Disegno d;
    return d;
}

void BM_ContaInteroDisegno(benchmark::State& state) {
    Disegno& d = disegno();
    std::int64_t blocchi = 0;
    for (auto _ : state) {
        const anulo::Computo c =
            anulo::ContaBlocchi(anulo::BlocchiDelDisegno(d.doc), {}, anulo::kLayerSegnaletica);
        blocchi = c.blocchi;
        benchmark::DoNotOptimize(c.righe.data());
    }
    state.counters["blocchi"] = static_cast<double>(blocchi);
}
BENCHMARK(BM_ContaInteroDisegno)->Unit(benchmark::kMillisecond);

void BM_RaggruppaBlocchiLetti(benchmark::State& state) {
    Disegno& d = disegno();
    const std::vector<anulo::BloccoLetto> letti = anulo::BlocchiDelDisegno(d.doc);
    for (auto _ : state) {
        const anulo::Computo c = anulo::ContaBlocchi(letti, {}, anulo::kLayerSegnaletica);
        benchmark::DoNotOptimize(c.righe.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(letti.size()));
}
BENCHMARK(BM_RaggruppaBlocchiLetti)->Unit(benchmark::kMillisecond);

// The part of the whole count that reads the drawing.
void BM_LetturaBlocchi(benchmark::State& state) {
    Disegno& d = disegno();
    for (auto _ : state) {
        const std::vector<anulo::BloccoLetto> letti = anulo::BlocchiDelDisegno(d.doc);
        benchmark::DoNotOptimize(letti.data());
    }
}
BENCHMARK(BM_LetturaBlocchi)->Unit(benchmark::kMillisecond);

// For comparison: the host's filtered selection of the whole drawing, which
// the count no longer makes.
void BM_SelezioneFiltrata(benchmark::State& state) {
    Disegno& d = disegno();
    for (auto _ : state) {
        SelectionSet s = d.doc.SelectionSets().Add("SelezionaBlocchiSEGNALETICA");
        s.Select(5, {}, {}, {0, 8}, {Value("insert"), Value(anulo::kLayerSegnaletica)});
        benchmark::DoNotOptimize(s.Count());
        s.Delete();
    }
}
BENCHMARK(BM_SelezioneFiltrata)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
