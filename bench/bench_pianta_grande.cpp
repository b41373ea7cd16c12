// A surveyor's base plan at scale in the built-in host's window, as a road
// designer works on it: File > Apri and the first picture, zoom extents, wheel
// zooms and pans, the pointer moved and clicked with the object snaps on, a
// seven-arm roundabout drawn on top, regen, File > Salva con nome, and the saved
// file read back by ezdxf with every entity of the plan still there.
// The plans (100,000 and 300,000 entities) are written by bench/pianta_grande.py
// on the first run, into the artifacts folder.
#include "platform/host/host_window.h"
#include "rotatoria_bench.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using namespace anulo;

fs::path artefatti() {
    const char* dir = std::getenv("ANULO_ARTIFACTS_DIR");
    const fs::path base = dir && *dir ? fs::path(dir)
                                      : fs::canonical("/proc/self/exe").parent_path().parent_path() /
                                            "artifacts";
    fs::create_directories(base / "pianta_grande");
    return base / "pianta_grande";
}

std::string esegui(const std::string& comando) {
    std::string out;
    if (FILE* f = popen(comando.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, f))
            out.append(buf, n);
        if (pclose(f) != 0) out += "\n(uscita non nulla)";
    }
    return out;
}

// The plan of n entities, written once and kept for the next runs.
fs::path pianta(int n) {
    const fs::path file = artefatti() / ("pianta_" + std::to_string(n) + ".dxf");
    if (!fs::exists(file)) {
        const fs::path script = fs::path(__FILE__).parent_path() / "pianta_grande.py";
        const fs::path tmp = file.string() + ".tmp.dxf";
        esegui("/usr/bin/python3 '" + script.string() + "' '" + tmp.string() + "' " +
               std::to_string(n));
        fs::rename(tmp, file);
    }
    return file;
}

double rssMb() {
    std::ifstream f("/proc/self/status");
    std::string riga;
    while (std::getline(f, riga))
        if (riga.rfind("VmRSS:", 0) == 0) return std::stod(riga.substr(6)) / 1024;
    return 0;
}

QAction* voce(host::HostWindow& w, const QString& testo) {
    for (QAction* menu : w.menuBar()->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == testo) return a;
    return nullptr;
}

// The mouse as the user moves and presses it over the view.
void mouse(host::DrawingView& v, QEvent::Type type, QPointF at, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, v.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&v, &e);
}

// A point prompt: wants the snaps and keeps the last point given.
struct Punto : host::ViewTool {
    bool wantsSnap() const override { return true; }
    void press(const host::ViewPointer& p) override { dato = p; }
    host::ViewPointer dato;
};

// The host window with one plan open, kept across the benchmarks of that plan.
struct Sessione {
    Ambiente amb;
    std::unique_ptr<host::HostWindow> w;
    fs::path file;
    double mbAperto = 0;

    explicit Sessione(int n) : file(pianta(n)) {
        w = std::make_unique<host::HostWindow>(amb.app);
        w->resize(1600, 1000);
        w->show();
        QApplication::processEvents();
    }
    host::DrawingView& vista() { return w->view(); }
    bool apri() {
        w->askPath = [this](bool, const std::string&) { return file.string(); };
        voce(*w, "&Apri...")->trigger();
        vista().drawingImage();
        QApplication::processEvents();
        mbAperto = rssMb();
        return vista().document() != nullptr;
    }
    void chiudi() {
        stato().SessioneCAD.AcadDoc = {};
        for (cad::Document d : amb.app.Documents().all()) {
            d.setModified(false);
            w->closeDrawing(d);
        }
    }
};

std::map<int, std::unique_ptr<Sessione>> aperte;

Sessione& sessione(int n) {
    auto& s = aperte[n];
    if (!s) {
        s = std::make_unique<Sessione>(n);
        s->apri();
    }
    return *s;
}

void BM_PiantaApri(benchmark::State& state) {
    Sessione& s = sessione(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.chiudi();
        state.ResumeTiming();
        if (!s.apri()) state.SkipWithError("la pianta non si è aperta");
    }
    state.counters["entita"] = static_cast<double>(s.amb.app.ActiveDocument().ModelSpace().Count());
    state.counters["in_vista"] = static_cast<double>(s.vista().lastRenderStats().inView);
    state.counters["MB_memoria"] = s.mbAperto;
    s.w->grab().save(QString::fromStdString(
        (artefatti() / ("aperta_" + std::to_string(state.range(0)) + ".png")).string()));
}

void BM_PiantaEstensioni(benchmark::State& state) {
    Sessione& s = sessione(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.vista().zoomExtents();
        s.vista().drawingImage();
    }
}

void BM_PiantaEstensioniDaCapo(benchmark::State& state) {
    // Zoom extents after working closer in: the pictures kept are of the
    // views seen since, the whole plan is painted again.
    Sessione& s = sessione(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < 5; ++k, ++i) {
            const QPointF dove(s.vista().width() * (0.2 + 0.1 * (i % 7)),
                               s.vista().height() * (0.3 + 0.08 * (i % 5)));
            s.vista().zoomAbout(dove, 1.7);
            s.vista().drawingImage();
        }
        state.ResumeTiming();
        s.vista().zoomExtents();
        s.vista().drawingImage();
    }
    state.counters["in_vista"] = static_cast<double>(s.vista().lastRenderStats().inView);
}

void BM_PiantaRotella(benchmark::State& state) {
    // A notch in, a notch out, about a point off the centre: each a new picture.
    Sessione& s = sessione(static_cast<int>(state.range(0)));
    s.vista().zoomExtents();
    const QPointF dove(s.vista().width() * 0.4, s.vista().height() * 0.6);
    for (int i = 0; i < 6; ++i) // into a street's scale first
        s.vista().zoomAbout(dove, host::DrawingView::kWheelStep);
    int verso = 1;
    for (auto _ : state) {
        QWheelEvent e(dove, s.vista().mapToGlobal(dove), {}, QPoint(0, 120 * verso), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&s.vista(), &e);
        s.vista().drawingImage();
        verso = -verso;
    }
}

void BM_PiantaRotellaSempreNuova(benchmark::State& state) {
    // Notches in and out about a pointer that moves between them: no picture
    // kept from before shows the new view, each is painted whole; by all the
    // threads of the machine, or by one (second argument 1).
    Sessione& s = sessione(static_cast<int>(state.range(0)));
    const bool unFilo = state.range(1) == 1;
    s.vista().renderOptions().threadsFrom =
        unFilo ? std::numeric_limits<std::size_t>::max() : host::RenderOptions{}.threadsFrom;
    s.vista().zoomExtents();
    const QPointF centro(s.vista().width() * 0.5, s.vista().height() * 0.5);
    for (int i = 0; i < 6; ++i)
        s.vista().zoomAbout(centro, host::DrawingView::kWheelStep);
    s.vista().drawingImage();
    int verso = 1, i = 0;
    for (auto _ : state) {
        const QPointF dove(s.vista().width() * (0.3 + 0.05 * (i % 7)),
                           s.vista().height() * (0.35 + 0.04 * (i % 5)));
        ++i;
        QWheelEvent e(dove, s.vista().mapToGlobal(dove), {}, QPoint(0, 120 * verso), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&s.vista(), &e);
        s.vista().drawingImage();
        verso = -verso;
    }
    state.counters["in_vista"] = static_cast<double>(s.vista().lastRenderStats().inView);
    s.vista().renderOptions().threadsFrom = host::RenderOptions{}.threadsFrom;
}

void BM_PiantaPanoramica(benchmark::State& state) {
    // A drag with the middle button, 40 pixels a step, then released: the picture
    // made again where the drag stops.
    Sessione& s = sessione(static_cast<int>(state.range(0)));
    s.vista().zoomExtents();
    const QPointF c(s.vista().width() / 2.0, s.vista().height() / 2.0);
    s.vista().zoomAbout(c, 4);
    s.vista().drawingImage();
    int verso = 1;
    // Each step (a move and its repaint, or the release and its picture)
    // timed apart: what the user waits for at each.
    using Orologio = std::chrono::steady_clock;
    double somma = 0, peggiore = 0;
    int passi = 0;
    const auto passo = [&](Orologio::time_point da) {
        const double ms = std::chrono::duration<double, std::milli>(Orologio::now() - da).count();
        somma += ms;
        peggiore = std::max(peggiore, ms);
        ++passi;
    };
    for (auto _ : state) {
        mouse(s.vista(), QEvent::MouseButtonPress, c, Qt::MiddleButton, Qt::MiddleButton);
        QPointF p = c;
        for (int k = 0; k < 5; ++k) {
            const auto da = Orologio::now();
            p += QPointF(40 * verso, 25 * verso);
            mouse(s.vista(), QEvent::MouseMove, p, Qt::NoButton, Qt::MiddleButton);
            s.vista().repaint();
            passo(da);
        }
        const auto da = Orologio::now();
        mouse(s.vista(), QEvent::MouseButtonRelease, p, Qt::MiddleButton, Qt::NoButton);
        s.vista().drawingImage();
        passo(da);
        verso = -verso;
    }
    state.counters["passo_medio_ms"] = somma / std::max(passi, 1);
    state.counters["passo_peggiore_ms"] = peggiore;
}

void BM_PiantaPuntoConSnap(benchmark::State& state) {
    // The pointer moved over the plan at a street's scale with every snap on,
    // then a click: what a point prompt does on each move.
    Sessione& s = sessione(static_cast<int>(state.range(0)));
    s.vista().zoomExtents();
    const QPointF c(s.vista().width() / 2.0, s.vista().height() / 2.0);
    s.vista().zoomAbout(c, 20);
    s.vista().drawingImage();
    Punto punto;
    s.vista().setTool(&punto);
    s.vista().setSnapModes(host::SnapAll);
    s.vista().setSnapsOn(true);
    int agganci = 0, i = 0;
    for (auto _ : state) {
        const QPointF p(100 + (i * 37) % 1200, 80 + (i * 23) % 700);
        ++i;
        mouse(s.vista(), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        mouse(s.vista(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        agganci += punto.dato.snap.has_value();
    }
    s.vista().setTool(nullptr);
    s.w->grab().save(QString::fromStdString(
        (artefatti() / ("vicino_" + std::to_string(state.range(0)) + ".png")).string()));
    state.counters["agganciati"] = static_cast<double>(agganci) / std::max(i, 1);
}

void BM_PiantaRotatoriaERigenera(benchmark::State& state) {
    // The roundabout drawn in the middle of the plan, as "Fine" draws it, then
    // regen and the picture at its scale. Each round draws it again on the plan
    // as opened.
    Sessione& s = sessione(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.chiudi();
        s.apri();
        state.ResumeTiming();
        rotatoriaSenzaRami(s.amb.app.ActiveDocument(), {1000, 1000, 0});
        if (!RidisegnaTuttiIRami(s.amb.p3, RidisegnoRami::Fine))
            state.SkipWithError("rotatoria non disegnata");
        s.w->synchronize();
        s.vista().zoomCenter({1000, 1000, 0}, 250);
        s.vista().regen();
        s.vista().drawingImage();
    }
    state.counters["entita"] = static_cast<double>(s.amb.app.ActiveDocument().ModelSpace().Count());
    s.w->grab().save(QString::fromStdString(
        (artefatti() / ("rotatoria_" + std::to_string(state.range(0)) + ".png")).string()));
}

void BM_PiantaSalva(benchmark::State& state) {
    // File > Salva con nome of the plan with the roundabout on it; then ezdxf
    // reads the file back and every entity of the plan must be found unchanged.
    Sessione& s = sessione(static_cast<int>(state.range(0)));
    const fs::path salvato = artefatti() / ("salvata_" + std::to_string(state.range(0)) + ".dxf");
    s.w->askPath = [&](bool, const std::string&) { return salvato.string(); };
    for (auto _ : state) {
        voce(*s.w, "Salva &con nome...")->trigger();
    }
    state.counters["MB_file"] = static_cast<double>(fs::file_size(salvato)) / 1e6;
    const fs::path confronto =
        fs::path(__FILE__).parent_path().parent_path() / "tests/sessione/confronta_pianta.py";
    const std::string esito = esegui("/usr/bin/python3 '" + confronto.string() + "' '" +
                                     s.file.string() + "' '" + salvato.string() + "' 2>&1");
    std::ofstream(artefatti() / ("confronto_" + std::to_string(state.range(0)) + ".txt")) << esito;
    if (esito.find("MANCA") != std::string::npos || esito.find("PIANTA") == std::string::npos)
        state.SkipWithError(("entità della pianta perse o cambiate: vedi confronto_" +
                             std::to_string(state.range(0)) + ".txt")
                                .c_str());
}

#define PIANTE ->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PiantaApri) PIANTE->Iterations(3);
BENCHMARK(BM_PiantaEstensioni) PIANTE->Iterations(5);
BENCHMARK(BM_PiantaEstensioniDaCapo) PIANTE->Iterations(5);
BENCHMARK(BM_PiantaRotella) PIANTE->Iterations(10);
BENCHMARK(BM_PiantaRotellaSempreNuova)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({300000, 0})
    ->Args({300000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_PiantaPanoramica) PIANTE->Iterations(4);
BENCHMARK(BM_PiantaPuntoConSnap) PIANTE->Iterations(200);
BENCHMARK(BM_PiantaRotatoriaERigenera) PIANTE->Iterations(2);
BENCHMARK(BM_PiantaSalva) PIANTE->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    aperte.clear(); // the windows go before the application
    return 0;
}
