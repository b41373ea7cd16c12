// The installation folder's own programs, as real processes: the launcher
// "AnuloCAD 2014", with the direct start chosen and a configuration folder
// never used before, starts the per-release executable of the built-in host
// and ends; that process passes the handshake and goes on with the host start
// as far as the built-in host's main window.
#include "data/impostazioni.h"
#include "platform/os/processes.h"
#include "support/esegui_comando.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace anulo;

TEST(AvvioReale, IlLanciatoreAvviaIlPerRilascioCheSuperaLaStrettaDiMano) {
    const fs::path inst = ANULO_TEST_INSTALL_DIR;
    const fs::path cartella = prova::cartellaVuota("avvio_reale");
    const std::string configurazione = (cartella / "config").string();
    const std::string eseguibile = (inst / "Exe" / "Qv_2014").string();
    // Per-release processes of this installation that were there before (none, normally).
    const auto prima = os::processesRunning(eseguibile);
    const std::set<int> giaPresenti(prima.begin(), prima.end());

    // The direct start, chosen by the user in an earlier session; nothing else stored.
    const std::string configurazionePrima = std::getenv("ANULOCAD_CONFIG_DIR");
    setenv("ANULOCAD_CONFIG_DIR", configurazione.c_str(), 1);
    ASSERT_TRUE(ScriviImpostazione(imp::AvvioDiretto, "1"));

    QProcess lanciatore;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ANULOCAD_CONFIG_DIR", QString::fromStdString(configurazione));
    env.insert("ANULO_RUNTIME_DIR", QString::fromStdString((cartella / "runtime").string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("ANULO_INSTALL_DIR"); // the program finds its folder itself
    lanciatore.setProcessEnvironment(env);
    lanciatore.setWorkingDirectory(QString::fromStdString(cartella.string()));
    lanciatore.start(QString::fromStdString((inst / "AnuloCAD 2014").string()), {});
    ASSERT_TRUE(lanciatore.waitForStarted(10000));
    ASSERT_TRUE(lanciatore.waitForFinished(30000)) << "the launcher did not end";
    EXPECT_EQ(lanciatore.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lanciatore.exitCode(), 0);

    // The per-release process: running, and through the handshake once its mark is used up.
    std::vector<int> nuovi;
    for (int i = 0; i < 600; ++i) {
        nuovi.clear();
        for (int pid : os::processesRunning(eseguibile))
            if (!giaPresenti.count(pid)) nuovi.push_back(pid);
        if (!nuovi.empty() && LeggiImpostazione(imp::Secondo) == "1" &&
            LeggiImpostazione(imp::Lanciatore).empty() && !LeggiImpostazione(imp::hWndAcad).empty())
            break;
        ::usleep(50000);
    }
    EXPECT_EQ(nuovi.size(), 1u);
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::Lanciatore), "");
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
    setenv("ANULOCAD_CONFIG_DIR", configurazionePrima.c_str(), 1);
}
