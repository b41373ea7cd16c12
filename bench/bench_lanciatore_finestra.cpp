// What the user waits for at start: from starting the launcher "AnuloCAD 2014"
// (direct start chosen) to the built-in host's main window found by the
// per-release process, against a bare Qt Widgets window shown by a process of
// its own, timed the same way by this harness: a process started, a mark
// polled for. The ratio of the two medians is printed at the end.
//
// The host's mark is the setting "hWndAcad", which the per-release process
// writes once its host window is on screen; the bare window's mark is a file
// its process writes once the window is shown and exposed.
#include "data/impostazioni.h"
#include "installazione_bench.h"
#include "platform/os/files.h"
#include "platform/os/processes.h"
#include "support/processi_della_prova.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Orologio = std::chrono::steady_clock;

constexpr const char* kFinestraNuda = "--finestra-nuda";
constexpr double kLimiteSecondi = 60;

std::vector<double>& tempiHost() {
    static std::vector<double> t;
    return t;
}
std::vector<double>& tempiNuda() {
    static std::vector<double> t;
    return t;
}

double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

fs::path cartellaBench() {
    static const fs::path c =
        fs::temp_directory_path() / ("bench_lanciatore_" + std::to_string(getpid()));
    return c;
}

// The setting read from the file as the per-release process leaves it.
bool finestraHostSegnata(const std::string& fileImpostazioni) {
    std::ifstream f(fileImpostazioni);
    for (std::string riga; std::getline(f, riga);)
        if (riga.starts_with("hWndAcad=") && riga.size() > std::strlen("hWndAcad=")) return true;
    return false;
}

// Polls for the mark with short sleeps; the seconds from `inizio`, or a negative
// number when the limit ran out.
template <class Segnato> double attendiSegno(Orologio::time_point inizio, Segnato segnato) {
    for (;;) {
        if (segnato()) return std::chrono::duration<double>(Orologio::now() - inizio).count();
        if (std::chrono::duration<double>(Orologio::now() - inizio).count() > kLimiteSecondi)
            return -1;
        ::usleep(500);
    }
}

QProcessEnvironment ambienteFiglio(const fs::path& cartella) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ANULOCAD_CONFIG_DIR", QString::fromStdString((cartella / "config").string()));
    env.insert("ANULO_RUNTIME_DIR", QString::fromStdString((cartella / "runtime").string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("ANULO_INSTALL_DIR"); // the program finds its folder itself
    return env;
}

void BM_LanciatoreFinoAllaFinestraHost(benchmark::State& state) {
    const fs::path inst = installazioneBench();
    const fs::path cartella = cartellaBench() / "host";
    fs::create_directories(cartella / "runtime");
    const std::string configurazione = (cartella / "config").string();
    setenv("ANULOCAD_CONFIG_DIR", configurazione.c_str(), 1);
    anulo::ScriviImpostazione(anulo::imp::AvvioDiretto, "1");
    anulo::ScriviImpostazione(anulo::imp::Intro, "0");
    const std::string fileImpostazioni = configurazione + "/AnuloCAD 2014.ini";
    const std::string perRilascio = (inst / "Exe" / "Qv_2014").string();
    const QProcessEnvironment env = ambienteFiglio(cartella);

    const auto unaPartenza = [&]() -> double {
        anulo::ScriviImpostazione(anulo::imp::hWndAcad, "");
        QProcess lanciatore;
        lanciatore.setProcessEnvironment(env);
        lanciatore.setWorkingDirectory(QString::fromStdString(cartella.string()));
        const auto inizio = Orologio::now();
        lanciatore.start(QString::fromStdString((inst / "AnuloCAD 2014").string()), {});
        const double t =
            attendiSegno(inizio, [&] { return finestraHostSegnata(fileImpostazioni); });
        lanciatore.waitForFinished(10000);
        for (int pid : prova::processiDellaProva(perRilascio, configurazione))
            os::endProcess(pid);
        return t;
    };

    // The first start records the built-in host for this user: not what is measured.
    if (unaPartenza() < 0)
        state.SkipWithError("il primo avvio non ha mostrato la finestra del CAD");
    for (auto _ : state) {
        const double t = unaPartenza();
        if (t < 0) {
            state.SkipWithError("nessuna finestra del CAD");
            break;
        }
        state.SetIterationTime(t);
        tempiHost().push_back(t);
    }
}
BENCHMARK(BM_LanciatoreFinoAllaFinestraHost)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_FinestraQtNuda(benchmark::State& state) {
    const fs::path cartella = cartellaBench() / "nuda";
    fs::create_directories(cartella / "runtime");
    const QProcessEnvironment env = ambienteFiglio(cartella);
    const fs::path segno = cartella / "mostrata";
    const QString io = QString::fromStdString(os::executablePath());

    // A first start outside the timing, as for the host.
    for (int giro = -1; giro < 0 || state.KeepRunning(); ++giro) {
        fs::remove(segno);
        QProcess figlio;
        figlio.setProcessEnvironment(env);
        const auto inizio = Orologio::now();
        figlio.start(io, {kFinestraNuda, QString::fromStdString(segno.string())});
        const double t = attendiSegno(inizio, [&] { return fs::exists(segno); });
        figlio.kill();
        figlio.waitForFinished(10000);
        if (t < 0) {
            state.SkipWithError("la finestra nuda non si è mostrata");
            break;
        }
        if (giro < 0) continue;
        state.SetIterationTime(t);
        tempiNuda().push_back(t);
    }
}
BENCHMARK(BM_FinestraQtNuda)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The bare window's process: a widget of the start-up window's size, shown,
// and the mark written once the window system exposes it.
int finestraNuda(int argc, char** argv, const char* segno) {
    QApplication qt(argc, argv);
    QWidget w;
    w.setWindowTitle("Finestra nuda");
    w.resize(500, 380);
    w.show();
    while (!w.windowHandle() || !w.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QApplication::processEvents();
    os::writeFileAtomically(segno, "1");
    return qt.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kFinestraNuda) == 0)
        return finestraNuda(argc, argv, argv[2]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!tempiHost().empty() && !tempiNuda().empty()) {
        const double h = mediana(tempiHost()), n = mediana(tempiNuda());
        std::printf("Mediane: lanciatore fino alla finestra del CAD %.1f ms, finestra Qt nuda "
                    "%.1f ms, rapporto %.2fx (obiettivo <= 1,3x)\n",
                    h * 1000, n * 1000, h / n);
    }
    std::error_code ec;
    fs::remove_all(cartellaBench(), ec);
    return 0;
}
