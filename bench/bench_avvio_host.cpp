// The per-release start with the built-in host, splash off: from the click of
// the start button to the loaded note on the host's command line (profile,
// host start, waits, attachment, menu and toolbar). Each round starts a new
// host; the one before is ended outside the timing.
#include "avvio/anulocad.h"
#include "avvio/avvio_host.h"
#include "avvio/comandi_programma.h"
#include "data/finestra_host.h"
#include "data/impostazioni.h"
#include "data/stato.h"
#include "installazione_bench.h"
#include "platform/host/host_start.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool notaPresente() {
    const auto* h = host::inProcessHost();
    if (!h) return false;
    for (const auto& r : h->application().ActiveDocument().commandLine())
        if (r.find("caricato correttamente.") != std::string::npos) return true;
    return false;
}

void BM_AvvioPerRilascio(benchmark::State& state) {
    const fs::path inst = installazioneBench();
    const fs::path cartella =
        fs::temp_directory_path() / ("bench_avvio_host_" + std::to_string(getpid()));
    fs::create_directories(cartella / "runtime");
    setenv("ANULOCAD_CONFIG_DIR", (cartella / "config").c_str(), 1);
    setenv("ANULO_RUNTIME_DIR", (cartella / "runtime").c_str(), 1);
    anulo::ImpostaAvvioHost(anulo::AvviaHostPerRilascio);
    anulo::ImpostaAzioniFinestraHost(anulo::AzioniFinestraHostReali());
    anulo::RegistraComandiConnessione();
    anulo::ScriviImpostazione(anulo::imp::AnuloCAD_Path, inst.string() + "/");
    anulo::ScriviImpostazione(anulo::imp::AutoCADScelto, "CAD integrato AnuloCAD 2014 - Italiano");
    anulo::ScriviImpostazione(anulo::imp::Intro, "0");
    anulo::ScriviImpostazione(anulo::imp::Primo, "1");
    anulo::AnuloCAD finestra(anulo::ProcessoAvviato{(inst / "Exe").string(), "Qv_2014", {}});
    finestra.Form_Load(); // the first start, untimed
    if (!notaPresente()) state.SkipWithError("la prima partenza non è arrivata alla nota");
    for (auto _ : state) {
        state.PauseTiming();
        host::stopInProcessHost();
        anulo::stato().SessioneCAD = {};
        QApplication::processEvents();
        state.ResumeTiming();
        finestra.BtnAvvia_Click();
        if (!notaPresente()) state.SkipWithError("nessuna nota di caricamento");
    }
    host::stopInProcessHost();
    anulo::stato().SessioneCAD = {};
    fs::remove_all(cartella);
}
BENCHMARK(BM_AvvioPerRilascio)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
