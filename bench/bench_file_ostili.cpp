// Reading outside files a careless or hostile hand made: the emulated registry
// with 10,000 keys (loaded and listed) and with one key tens of thousands of
// levels deep, and host command files up to the 1 MiB limit.
#include "platform/host/host_commands.h"
#include "platform/os/files.h"
#include "platform/os/registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path cartella() {
    const fs::path c = fs::temp_directory_path() / "anulo_bench_file_ostili";
    fs::create_directories(c);
    return c;
}

void scrivi(const fs::path& file, const std::string& testo) {
    if (!os::writeFileAtomically(file.string(), testo)) std::abort();
}

// Keys "Software\Prodotti\P<i>", each with a value; loaded and listed.
void BM_RegistroChiavi(benchmark::State& state) {
    const auto chiavi = static_cast<int>(state.range(0));
    std::string testo = "Windows Registry Editor Version 5.00\n";
    for (int i = 0; i < chiavi; ++i)
        testo += "\n[HKEY_LOCAL_MACHINE\\Software\\Prodotti\\P" + std::to_string(i) +
                 "]\n\"Nome\"=\"prodotto " + std::to_string(i) + "\"\n";
    const fs::path file = cartella() / "chiavi.reg";
    scrivi(file, testo);
    for (auto _ : state) {
        os::Registry reg(file.string());
        const auto nomi = reg.subKeys(os::Hive::LocalMachine, "Software\\Prodotti");
        if (static_cast<int>(nomi.size()) != chiavi) std::abort();
        benchmark::DoNotOptimize(
            reg.readText(os::Hive::LocalMachine, "software\\prodotti\\" + nomi.back(), "nome"));
    }
    fs::remove(file);
}
BENCHMARK(BM_RegistroChiavi)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One key state.range(0) levels deep, read back.
void BM_RegistroChiaveProfonda(benchmark::State& state) {
    const auto livelli = static_cast<int>(state.range(0));
    std::string chiave = "Software";
    for (int i = 1; i < livelli; ++i)
        chiave += "\\L";
    const fs::path file = cartella() / "profonda.reg";
    scrivi(file, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" + chiave +
                     "]\n\"fondo\"=\"1\"\n");
    for (auto _ : state) {
        os::Registry reg(file.string());
        if (reg.readText(os::Hive::CurrentUser, chiave, "fondo") != "1") std::abort();
    }
    fs::remove(file);
}
BENCHMARK(BM_RegistroChiaveProfonda)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// A command file of state.range(0) KiB: 40,000 distinct names, defined again
// further down when the file is larger.
void BM_ComandiFile(benchmark::State& state) {
    const auto limite = static_cast<std::size_t>(state.range(0)) * 1024;
    std::string testo;
    for (int i = 0;; ++i) {
        const std::string riga =
            "Comando" + std::to_string(i % 40000) + " = USERI1 " + std::to_string(i % 1000) + "\n";
        if (testo.size() + riga.size() > limite) break;
        testo += riga;
    }
    const fs::path file = cartella() / "prova.comandi";
    scrivi(file, testo);
    for (auto _ : state) {
        host::HostCommands c;
        c.addFile(file.string());
        benchmark::DoNotOptimize(c.find("comando1"));
    }
    fs::remove(file);
}
BENCHMARK(BM_ComandiFile)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
