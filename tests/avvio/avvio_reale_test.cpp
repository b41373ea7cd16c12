// The installation folder's own programs, as real processes: the launcher
// "AnuloCAD 2014", with the direct start chosen and a configuration folder
// never used before, starts the per-release executable of the built-in host
// and ends; that process passes the handshake and goes on with the host start
// as far as the built-in host's main window. Under a real X server the user's
// keys drive the whole session: "Avvia" in the launcher, "Informazioni" from
// the program's menu in the host, and the host's "Esci".
#include "data/impostazioni.h"
#include "platform/host/host_installation.h"
#include "platform/os/processes.h"
#include "platform/os/registry.h"
#include "support/esegui_comando.h"
#include "support/processi_della_prova.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace anulo;

namespace {

// The installation's launcher refuses to start while another launcher of the
// same installation runs: the tests that start it take turns.
class TurnoDelLanciatore {
public:
    TurnoDelLanciatore() {
        fd_ = ::open((prova::cartellaArtefatti() / "lanciatore.lock").c_str(), O_CREAT | O_RDWR,
                     0644);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~TurnoDelLanciatore() {
        if (fd_ >= 0) ::close(fd_);
    }
    TurnoDelLanciatore(const TurnoDelLanciatore&) = delete;
    TurnoDelLanciatore& operator=(const TurnoDelLanciatore&) = delete;

private:
    int fd_ = -1;
};

// A configuration folder of the test's own, current for this process until the
// test ends, whatever assertion stops it.
struct ConfigurazioneDellaProva {
    explicit ConfigurazioneDellaProva(const std::string& nome)
        : cartella(prova::cartellaVuota(nome)), configurazione((cartella / "config").string()) {
        const char* ora = std::getenv("ANULOCAD_CONFIG_DIR");
        prima = ora ? ora : "";
        setenv("ANULOCAD_CONFIG_DIR", configurazione.c_str(), 1);
    }
    ~ConfigurazioneDellaProva() { setenv("ANULOCAD_CONFIG_DIR", prima.c_str(), 1); }

    // What the programs the test starts find in their environment: this
    // configuration, a runtime folder of the test's own, the X display given
    // (none: no screen at all), and no installation folder (the program finds
    // its folder itself).
    QProcessEnvironment ambiente(const QString& display = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ANULOCAD_CONFIG_DIR", QString::fromStdString(configurazione));
        env.insert("ANULO_RUNTIME_DIR", QString::fromStdString((cartella / "runtime").string()));
        env.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
        if (!display.isEmpty()) env.insert("DISPLAY", display);
        env.remove("ANULO_INSTALL_DIR");
        return env;
    }
    ConfigurazioneDellaProva(const ConfigurazioneDellaProva&) = delete;
    ConfigurazioneDellaProva& operator=(const ConfigurazioneDellaProva&) = delete;

    const fs::path cartella;
    const std::string configurazione;
    std::string prima;
};

void strumentiX11() {
    for (const char* strumento : {"Xvfb", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(strumento).isEmpty())
            << strumento << " is missing: `make deps` installs it";
}

} // namespace

TEST(AvvioReale, IlLanciatoreAvviaIlPerRilascioCheSuperaLaStrettaDiMano) {
    TurnoDelLanciatore turno;
    const fs::path inst = ANULO_TEST_INSTALL_DIR;
    const ConfigurazioneDellaProva conf("avvio_reale");
    const fs::path& cartella = conf.cartella;
    const std::string& configurazione = conf.configurazione;
    const std::string eseguibile = (inst / "Exe" / "Qv_2014").string();

    // The direct start, chosen by the user in an earlier session; nothing else stored.
    ASSERT_TRUE(ScriviImpostazione(imp::AvvioDiretto, "1"));

    QProcess lanciatore;
    const QProcessEnvironment env = conf.ambiente();
    lanciatore.setProcessEnvironment(env);
    lanciatore.setWorkingDirectory(QString::fromStdString(cartella.string()));
    lanciatore.start(QString::fromStdString((inst / "AnuloCAD 2014").string()), {});
    ASSERT_TRUE(lanciatore.waitForStarted(10000));
    ASSERT_TRUE(lanciatore.waitForFinished(30000)) << "the launcher did not end";
    EXPECT_EQ(lanciatore.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lanciatore.exitCode(), 0);

    // The per-release process: running, through the handshake, its host window found.
    std::vector<int> nuovi;
    for (int i = 0; i < 600; ++i) {
        nuovi = prova::processiDellaProva(eseguibile, configurazione);
        if (!nuovi.empty() && LeggiImpostazione(imp::Secondo) == "1" &&
            !LeggiImpostazione(imp::hWndAcad).empty())
            break;
        ::usleep(50000);
    }
    EXPECT_EQ(nuovi.size(), 1u);
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::AnuloCAD_Path), inst.string() + "/");
    EXPECT_EQ(LeggiImpostazione(imp::Exe_Path), inst.string() + "/Exe/");
    EXPECT_EQ(LeggiImpostazione(imp::AutoCADScelto), "CAD integrato AnuloCAD 2014 - Italiano");
    EXPECT_EQ(LeggiImpostazione(imp::Prodotto), "CAD integrato AnuloCAD 2014 - Italiano");
    EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "1");
    // The host start went on inside the child: the built-in host's window found.
    EXPECT_FALSE(LeggiImpostazione(imp::hWndAcad).empty());
    EXPECT_EQ(LeggiImpostazione(imp::TempoAttesa), "30");

    for (int pid : nuovi)
        EXPECT_TRUE(os::endProcess(pid));
}

namespace {

// The installation folder copied as a user copies it: every folder and file
// (files hard-linked where the file system allows, which changes nothing for
// the program: it runs from the copy's path).
void copiaInstallazione(const fs::path& da, const fs::path& a) {
    for (const auto& e : fs::recursive_directory_iterator(da)) {
        const fs::path dest = a / fs::relative(e.path(), da);
        if (e.is_directory()) {
            fs::create_directories(dest);
            continue;
        }
        fs::create_directories(dest.parent_path());
        std::error_code ec;
        fs::create_hard_link(e.path(), dest, ec);
        if (ec) fs::copy_file(e.path(), dest);
    }
}

} // namespace

TEST(AvvioReale, UnaInstallazioneCopiataAltroveRegistraLaCopia) {
    const fs::path originale = ANULO_TEST_INSTALL_DIR;
    const ConfigurazioneDellaProva conf("avvio_copiato");
    const fs::path& cartella = conf.cartella;
    const fs::path copia = cartella / "AnuloCAD copiata";
    copiaInstallazione(originale, copia);
    const std::string& configurazione = conf.configurazione;
    ASSERT_TRUE(ScriviImpostazione(imp::AvvioDiretto, "1"));

    QProcess lanciatore;
    const QProcessEnvironment env = conf.ambiente();
    lanciatore.setProcessEnvironment(env);
    lanciatore.setWorkingDirectory(QString::fromStdString(cartella.string()));
    lanciatore.start(QString::fromStdString((copia / "AnuloCAD 2014").string()), {});
    ASSERT_TRUE(lanciatore.waitForStarted(10000));
    ASSERT_TRUE(lanciatore.waitForFinished(30000)) << "the launcher did not end";
    EXPECT_EQ(lanciatore.exitCode(), 0);

    // The copy's per-release program, started and through the host start.
    const std::string eseguibile = (copia / "Exe" / "Qv_2014").string();
    std::vector<int> nuovi;
    for (int i = 0; i < 600; ++i) {
        nuovi = prova::processiDellaProva(eseguibile, configurazione);
        if (!nuovi.empty() && !LeggiImpostazione(imp::hWndAcad).empty()) break;
        ::usleep(50000);
    }
    EXPECT_EQ(nuovi.size(), 1u);
    EXPECT_FALSE(LeggiImpostazione(imp::hWndAcad).empty());

    // Every key and setting that names a folder names the copy's.
    const std::string host = copia.string() + "/CAD integrato/";
    const os::Registry registro(os::Registry::defaultFile());
    EXPECT_EQ(registro.readText(os::Hive::LocalMachine, host::kHostProductKey, "InstallDir"), host);
    EXPECT_EQ(LeggiImpostazione(imp::AnuloCAD_Path), copia.string() + "/");
    EXPECT_EQ(LeggiImpostazione(imp::PathAutoCAD), host + host::kHostExecutable);
    const std::string supporto = registro.readText(
        os::Hive::CurrentUser, LeggiImpostazione(imp::Registry) + "\\General", "Support");
    EXPECT_TRUE(supporto.starts_with(copia.string() + "/Support;")) << supporto;
    EXPECT_NE(supporto.find(";" + host + "Support;" + host + "Fonts;"), std::string::npos)
        << supporto;
    EXPECT_EQ(supporto.find(originale.string() + "/"), std::string::npos) << supporto;

    for (int pid : nuovi)
        EXPECT_TRUE(os::endProcess(pid));
}

TEST(AvvioReale, DueLanciatoriInsiemeUnoSoloRifiutato) {
    // The user double-clicks the launcher twice: both start at the same moment.
    TurnoDelLanciatore turno;
    const fs::path inst = ANULO_TEST_INSTALL_DIR;
    const ConfigurazioneDellaProva conf("avvio_reale_doppio");
    const fs::path& cartella = conf.cartella;
    const QProcessEnvironment env = conf.ambiente();
    QProcess lanciatori[2];
    for (QProcess& l : lanciatori) {
        l.setProcessEnvironment(env);
        l.setWorkingDirectory(QString::fromStdString(cartella.string()));
        l.start(QString::fromStdString((inst / "AnuloCAD 2014").string()), {});
    }
    for (QProcess& l : lanciatori)
        ASSERT_TRUE(l.waitForStarted(10000));

    // One of them goes on (its window waits for the user, the handshake marked);
    // the other stops on its refusal.
    bool avanti = false;
    for (int i = 0; i < 300 && !avanti; ++i) {
        avanti = LeggiImpostazione(imp::Primo) == "1" &&
                 LeggiImpostazione(imp::AnuloCAD_Path) == inst.string() + "/";
        if (!avanti) ::usleep(50000);
    }
    EXPECT_TRUE(avanti) << "both launchers refused to start";
    for (QProcess& l : lanciatori) {
        l.kill();
        l.waitForFinished(5000);
    }
}

namespace {

// A private X server for one test: the display it chose and the keys and
// window queries of xdotool, the stand-in for the user. Given a folder, the
// server keeps its screen there as a file, and the test sees what the user sees.
class ServerX {
public:
    explicit ServerX(const fs::path& schermo = {}) : schermo_(schermo) {
        // What the server says is kept in a file, for a failure's message.
        server_.setStandardErrorFile(diario_);
        server_.setProgram("Xvfb");
        QStringList argomenti{"-displayfd",   "1",         "-screen", "0",
                              "1280x1024x24", "-nolisten", "tcp"};
        if (!schermo_.empty()) argomenti << "-fbdir" << QString::fromStdString(schermo_.string());
        server_.setArguments(argomenti);
        server_.start();
        if (!server_.waitForStarted(5000)) return;
        QElapsedTimer t;
        t.start();
        QByteArray uscita;
        while (!uscita.contains('\n') && t.elapsed() < 10000) {
            server_.waitForReadyRead(200);
            uscita += server_.readAllStandardOutput();
        }
        display_ = ":" + QString::fromLatin1(uscita).trimmed();
    }
    ~ServerX() {
        // Gone for good before the next test's server starts, so that no two
        // servers ever run at once.
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(-1);
        }
    }
    bool pronto() const { return display_.size() > 1; }
    // For a failure's message: whether the server still runs, and what it said.
    std::string stato() {
        QFile f(diario_);
        f.open(QIODevice::ReadOnly);
        return (server_.state() == QProcess::Running ? "Xvfb running" : "Xvfb ended") +
               std::string(", ") + f.readAll().toStdString();
    }
    QString display() const { return display_; }

    QString xdotool(const QStringList& argomenti) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        p.setProcessEnvironment(env);
        p.start("xdotool", argomenti);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The first visible window whose title matches, waiting up to `ms`.
    QString attendiFinestra(const QString& titolo, int ms = 20000) const {
        QElapsedTimer t;
        t.start();
        do {
            const QString id =
                xdotool({"search", "--onlyvisible", "--name", titolo}).section('\n', 0, 0);
            if (!id.isEmpty()) return id;
            ::usleep(100000);
        } while (t.elapsed() < ms);
        return {};
    }
    bool finestraChiusa(const QString& titolo, int ms = 10000) const {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (xdotool({"search", "--onlyvisible", "--name", titolo}).isEmpty()) return true;
            ::usleep(100000);
        }
        return false;
    }
    // The screen as it is now (an XWD image: its header, no colour map at 24
    // bits, then the pixels, 32 bits each, lowest byte first); a null image
    // when the server keeps no screen file or keeps it in another form.
    QImage schermo() const {
        QFile f(QString::fromStdString((schermo_ / "Xvfb_screen0").string()));
        if (schermo_.empty() || !f.open(QIODevice::ReadOnly)) return {};
        const QByteArray b = f.readAll();
        const auto campo = [&](int i) {
            const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + 4 * i;
            return static_cast<qsizetype>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        };
        if (b.size() < 100) return {};
        const qsizetype testa = campo(0), larghezza = campo(4), altezza = campo(5),
                        ordine = campo(7), bit = campo(11), riga = campo(12), colori = campo(19);
        const qsizetype inizio = testa + 12 * colori;
        if (bit != 32 || ordine != 0 || b.size() < inizio + riga * altezza) return {};
        return QImage(reinterpret_cast<const uchar*>(b.constData() + inizio),
                      static_cast<int>(larghezza), static_cast<int>(altezza),
                      static_cast<int>(riga), QImage::Format_RGB32)
            .copy();
    }
    // Where a window lies on the screen, as the server has it.
    QRect geometria(const QString& finestra) const {
        const QString g = xdotool({"getwindowgeometry", "--shell", finestra});
        const auto valore = [&](const char* nome) {
            const QRegularExpressionMatch m =
                QRegularExpression(QString("^%1=(\\d+)$").arg(nome),
                                   QRegularExpression::MultilineOption)
                    .match(g);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return QRect(valore("X"), valore("Y"), valore("WIDTH"), valore("HEIGHT"));
    }
    // Keys as typed (no window manager here: the window is given the focus first).
    void tasti(const QStringList& tasti, const QString& finestra = {}) const {
        if (!finestra.isEmpty()) xdotool({"windowfocus", "--sync", finestra});
        xdotool(QStringList{"key", "--delay", "80"} + tasti);
        ::usleep(300000);
    }

private:
    const fs::path schermo_;
    const QString diario_ =
        QString::fromStdString((prova::cartellaArtefatti() / "xvfb.txt").string());
    QProcess server_;
    QString display_;
};

// The host's "Esci", the sixth entry of "File", chosen again if the menu was
// not ready for the keys; true once the process has ended.
bool esciDalHost(ServerX& x, const QString& host, const std::string& eseguibile, int pid) {
    const auto vivo = [&] {
        for (int p : os::processesRunning(eseguibile))
            if (p == pid) return true;
        return false;
    };
    bool finito = false;
    for (int volta = 0; volta < 3 && !finito; ++volta) {
        x.tasti({"alt+f"}, host);
        x.tasti({"Down", "Down", "Down", "Down", "Down", "Return"});
        for (int i = 0; i < 100 && !finito; ++i) {
            finito = !vivo();
            if (!finito) ::usleep(50000);
        }
        if (!finito) x.tasti({"Escape", "Escape"}, host);
    }
    return finito;
}

} // namespace

TEST(AvvioReale, DalLanciatoreAlleInformazioniEAllUscitaDalHost) {
    ASSERT_NO_FATAL_FAILURE(strumentiX11());
    // One test's X server at a time: with two at once, the host was seen to
    // find the display of its own test's server unreachable.
    TurnoDelLanciatore turno;
    ServerX x;
    ASSERT_TRUE(x.pronto()) << "Xvfb did not start";

    const fs::path inst = ANULO_TEST_INSTALL_DIR;
    const ConfigurazioneDellaProva conf("avvio_reale_x11");
    const fs::path& cartella = conf.cartella;
    const std::string& configurazione = conf.configurazione;
    const std::string eseguibile = (inst / "Exe" / "Qv_2014").string();

    // A first session: nothing stored, the start-up window waits for the user.
    QProcess lanciatore;
    const QProcessEnvironment env = conf.ambiente(x.display());
    lanciatore.setProcessEnvironment(env);
    lanciatore.setWorkingDirectory(QString::fromStdString(cartella.string()));
    // What the launcher and the host it starts say goes to a file, for a failure's message.
    const fs::path detto = cartella / "lanciatore.txt";
    lanciatore.setStandardErrorFile(QString::fromStdString(detto.string()));
    const auto letto = [&] {
        std::ifstream f(detto);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    lanciatore.start(QString::fromStdString((inst / "AnuloCAD 2014").string()), {});
    ASSERT_TRUE(lanciatore.waitForStarted(10000));

    const QString avvio =
        x.attendiFinestra("^AnuloCAD 2014\\.0$"); // the start-up window: title and minor version
    ASSERT_FALSE(avvio.isEmpty())
        << "no start-up window; windows: "
        << x.xdotool({"search", "--name", ".", "getwindowname", "%@"}).toStdString() << " "
        << letto();
    // "Avvia", the default button; pressed again if the window had not taken
    // the key yet (a loaded machine).
    bool lanciatoreFinito = false;
    for (int volta = 0; volta < 3 && !lanciatoreFinito; ++volta) {
        x.tasti({"Return"}, avvio);
        lanciatoreFinito = lanciatore.waitForFinished(10000);
    }
    ASSERT_TRUE(lanciatoreFinito) << "the launcher did not end";
    EXPECT_EQ(lanciatore.exitCode(), 0);

    // The per-release process shows the built-in host with the program loaded.
    const QString host = x.attendiFinestra("^AnuloCAD - CAD integrato");
    ASSERT_FALSE(host.isEmpty()) << "no host window; " << x.stato() << ", display "
                                 << x.display().toStdString() << ": " << letto();
    const std::vector<int> nuovi = prova::processiDellaProva(eseguibile, configurazione);
    ASSERT_EQ(nuovi.size(), 1u);
    for (int i = 0; i < 200 && LeggiImpostazione(imp::hWndAcad).empty(); ++i)
        ::usleep(50000);
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
    EXPECT_FALSE(LeggiImpostazione(imp::hWndAcad).empty());

    // "Informazioni": the eighth entry of the program's menu, third in the
    // host's menu bar after "File" and "Visualizza".
    // The menu is built a moment after the window shows: keys that came too
    // early are taken back with Escape and typed again.
    QString informazioni;
    for (int volta = 0; volta < 3 && informazioni.isEmpty(); ++volta) {
        x.tasti({"alt+f"}, host);
        x.tasti(
            {"Right", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"});
        informazioni = x.attendiFinestra("^AnuloCAD 2014$", 5000);
        if (informazioni.isEmpty()) x.tasti({"Escape", "Escape", "Escape"}, host);
    }
    ASSERT_FALSE(informazioni.isEmpty()) << "the about box did not open";
    x.tasti({"Escape"}, informazioni);
    EXPECT_TRUE(x.finestraChiusa("^AnuloCAD 2014$"));

    // The host's "Esci" ends the per-release process and the handshake with it.
    const bool finito = esciDalHost(x, host, eseguibile, nuovi.front());
    EXPECT_TRUE(finito) << "closing the host did not end the process";
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");

    if (!finito) os::endProcess(nuovi.front());
}

TEST(AvvioReale, UnSecondoAvvioMentreUnaSessioneLavoraVieneRifiutato) {
    ASSERT_NO_FATAL_FAILURE(strumentiX11());
    // One test's X server at a time: with two at once, the host was seen to
    // find the display of its own test's server unreachable.
    TurnoDelLanciatore turno;
    ServerX x;
    ASSERT_TRUE(x.pronto()) << "Xvfb did not start";

    const fs::path inst = ANULO_TEST_INSTALL_DIR;
    const ConfigurazioneDellaProva conf("avvio_reale_due_sessioni");
    const fs::path& cartella = conf.cartella;
    const std::string& configurazione = conf.configurazione;
    const std::string eseguibile = (inst / "Exe" / "Qv_2014").string();
    ASSERT_TRUE(ScriviImpostazione(imp::AvvioDiretto, "1"));

    const QProcessEnvironment env = conf.ambiente(x.display());
    const auto avviaLanciatore = [&](QProcess& p) {
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(cartella.string()));
        p.start(QString::fromStdString((inst / "AnuloCAD 2014").string()), {});
        return p.waitForStarted(10000);
    };
    // The current profile of the built-in host, as the registry file holds it.
    const std::string profili = std::string(host::kHostProductKey) + "\\Profiles";
    const auto profiloCorrente = [&] {
        return os::registry().readText(os::Hive::CurrentUser, profili, "");
    };

    // The first session: the launcher starts it and ends; the host shows. What
    // both say goes to a file: the host outlives the launcher's pipe.
    const fs::path detto = cartella / "primo_avvio.txt";
    const auto letto = [&] {
        std::ifstream f(detto);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    QString host;
    for (int volta = 0; volta < 2 && host.isEmpty(); ++volta) {
        QProcess primo;
        primo.setStandardErrorFile(QString::fromStdString(detto.string()));
        ASSERT_TRUE(avviaLanciatore(primo));
        ASSERT_TRUE(primo.waitForFinished(30000)) << "the launcher did not end";
        host = x.attendiFinestra("^AnuloCAD - CAD integrato");
        // On a loaded machine the virtual server now and then refuses a
        // client: the host, finding no display, ends at once. Tried once more;
        // any other failure stands.
        if (host.isEmpty() && letto().find("could not connect to display") != std::string::npos &&
            prova::processiDellaProva(eseguibile, configurazione).empty()) {
            std::cerr << "the host found no display; started again: " << letto() << "\n";
            continue;
        }
        ASSERT_FALSE(host.isEmpty())
            << "no host window; launcher exit " << primo.exitCode() << ", windows: "
            << x.xdotool({"search", "--name", ".", "getwindowname", "%@"}).toStdString()
            << ", sessions: " << prova::processiDellaProva(eseguibile, configurazione).size()
            << ", " << x.stato() << ", display " << x.display().toStdString() << ": " << letto();
    }
    ASSERT_FALSE(host.isEmpty()) << "the host found no display twice: " << letto();
    for (int i = 0; i < 200 && LeggiImpostazione(imp::hWndAcad).empty(); ++i)
        ::usleep(50000);
    const std::vector<int> sessione = prova::processiDellaProva(eseguibile, configurazione);
    ASSERT_EQ(sessione.size(), 1u);
    ASSERT_EQ(profiloCorrente(), "AnuloCAD2014");
    const std::string profiloUtente = LeggiImpostazione(imp::ProfiloOriginale);
    ASSERT_FALSE(profiloUtente.empty());

    // The launcher again: it refuses with its message box, and ends once the user closes it.
    QProcess secondo;
    ASSERT_TRUE(avviaLanciatore(secondo));
    const QString pid = QString::number(secondo.processId());
    QString rifiuto;
    for (int i = 0; i < 200 && rifiuto.isEmpty(); ++i) {
        rifiuto = x.xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "^ Informazione$"})
                      .section('\n', 0, 0);
        if (rifiuto.isEmpty() && secondo.state() == QProcess::NotRunning) break;
        if (rifiuto.isEmpty()) ::usleep(50000);
    }
    ASSERT_FALSE(rifiuto.isEmpty()) << "the second launcher showed no refusal";
    bool secondoFinito = false;
    for (int volta = 0; volta < 3 && !secondoFinito; ++volta) {
        x.tasti({"Return"}, rifiuto);
        secondoFinito = secondo.waitForFinished(5000);
    }
    ASSERT_TRUE(secondoFinito) << "the refused launcher did not end";
    // Whatever the refused launcher started ends too: then the first session
    // is the test's only process left.
    std::vector<int> rimasti;
    for (int i = 0; i < 600; ++i) {
        rimasti = prova::tuttiDellaProva(configurazione);
        if (rimasti == sessione) break;
        ::usleep(50000);
    }

    // The first session unharmed: alone, its handshake and its profile as they were.
    EXPECT_EQ(rimasti, sessione);
    EXPECT_EQ(prova::processiDellaProva(eseguibile, configurazione), sessione);
    EXPECT_EQ(x.xdotool({"search", "--onlyvisible", "--name", "^AnuloCAD - CAD integrato"})
                  .split('\n', Qt::SkipEmptyParts)
                  .size(),
              1);
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
    EXPECT_EQ(profiloCorrente(), "AnuloCAD2014");

    // Its quit, the last one, puts the handshake and the user's profile back.
    const bool finito = esciDalHost(x, host, eseguibile, sessione.front());
    EXPECT_TRUE(finito) << "closing the host did not end the process";
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
    EXPECT_EQ(profiloCorrente(), profiloUtente);

    if (!finito) os::endProcess(sessione.front());
}

// The start-up window's "Opzioni", "Preferenze", the page "Percorsi
// addizionali" and the "..." of the first folder: the folder picker comes over
// the options, drawn on the screen as the user sees it, three times in a row.
TEST(AvvioReale, IlSelettoreDelleCartelleDalLanciatoreSiVede) {
    ASSERT_NO_FATAL_FAILURE(strumentiX11());
    TurnoDelLanciatore turno;
    const ConfigurazioneDellaProva conf("avvio_reale_selettore");
    const fs::path& cartella = conf.cartella;
    fs::create_directories(cartella / "schermo");
    ServerX x(cartella / "schermo");
    ASSERT_TRUE(x.pronto()) << "Xvfb did not start";
    ASSERT_FALSE(x.schermo().isNull()) << "the server keeps no screen to look at";

    const fs::path inst = ANULO_TEST_INSTALL_DIR;
    QProcess lanciatore;
    const QProcessEnvironment env = conf.ambiente(x.display());
    lanciatore.setProcessEnvironment(env);
    lanciatore.setWorkingDirectory(QString::fromStdString(cartella.string()));
    lanciatore.setStandardErrorFile(QString::fromStdString((cartella / "lanciatore.txt").string()));
    lanciatore.start(QString::fromStdString((inst / "AnuloCAD 2014").string()), {});
    ASSERT_TRUE(lanciatore.waitForStarted(10000));
    const QString avvio = x.attendiFinestra("^AnuloCAD 2014\\.0$");
    ASSERT_FALSE(avvio.isEmpty()) << "no start-up window";

    // Clicks on the window's pictures, where the form places them (twips / 15):
    // "Opzioni" at (5820, 4500), then "Preferenze", third in the options' frame
    // at (7680, 1140), at (120, 1860) in it.
    const auto clic = [&](const QString& finestra, int px, int py) {
        x.xdotool({"mousemove", "--sync", "--window", finestra, QString::number(px),
                   QString::number(py), "click", "1"});
        ::usleep(300000);
    };
    QString opzioni;
    for (int volta = 0; volta < 3 && opzioni.isEmpty(); ++volta) {
        clic(avvio, 388 + 10, 300 + 10);
        clic(avvio, 512 + 8 + 10, 76 + 124 + 10);
        opzioni = x.attendiFinestra("^AnuloCAD 2014 - Opzioni$", 5000);
    }
    ASSERT_FALSE(opzioni.isEmpty()) << "the options did not open";
    // The last page, and the "..." of "1° Percorso:".
    x.tasti({"ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "Tab", "Tab"}, opzioni);

    for (int volta = 0; volta < 3; ++volta) {
        SCOPED_TRACE(volta);
        const QImage prima = x.schermo();
        x.tasti({"space"}, opzioni);
        const QString selettore = x.attendiFinestra("^Selezionare il percorso$", 5000);
        ASSERT_FALSE(selettore.isEmpty()) << "the folder picker did not open";
        const QRect dove = x.geometria(selettore);
        ASSERT_TRUE(dove.isValid());
        ASSERT_EQ(dove.size(), QSize(360, 320));
        // Time for the picker to be drawn, were it ever.
        QImage dopo;
        double nero = 1, cambiati = 0;
        for (int i = 0; i < 30 && (nero > 0.5 || cambiati < 0.3); ++i) {
            ::usleep(100000);
            dopo = x.schermo();
            int neri = 0, diversi = 0;
            for (int py = dove.top(); py <= dove.bottom(); ++py)
                for (int px = dove.left(); px <= dove.right(); ++px) {
                    const QRgb c = dopo.pixel(px, py);
                    neri += qRed(c) < 16 && qGreen(c) < 16 && qBlue(c) < 16;
                    diversi += c != prima.pixel(px, py);
                }
            const double n = double(dove.width()) * dove.height();
            nero = neri / n;
            cambiati = diversi / n;
        }
        dopo.copy(dove).save(
            QString::fromStdString((prova::cartellaArtefatti("finestre") /
                                    ("AnuloDrive_lanciatore_" + std::to_string(volta) + ".png"))
                                       .string()));
        // Neither black nor the options still showing through: the picker itself.
        EXPECT_LT(nero, 0.5) << "the picker is black";
        EXPECT_GT(cambiati, 0.3) << "the picker left the screen as it was";
        // Escape closes it, as "&Chiudi" does.
        x.tasti({"Escape"}, selettore);
        EXPECT_TRUE(x.finestraChiusa("^Selezionare il percorso$"));
    }

    x.tasti({"Escape"}, opzioni);
    EXPECT_TRUE(x.finestraChiusa("^AnuloCAD 2014 - Opzioni$"));
    x.tasti({"Escape"}, avvio);
    if (!lanciatore.waitForFinished(10000)) {
        ADD_FAILURE() << "the launcher did not end";
        lanciatore.kill();
        lanciatore.waitForFinished(5000);
    }
}
