// Processes by name over real processes started by the test (copies of sleep
// under names of their own): whole base names, never a longer word; ending
// asks first and ends only one process of this user.
#include "data/processi.h"
#include "platform/cad/application.h"
#include "platform/host/host_window.h"
#include "platform/os/processes.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"
#include "support/programmi_prova.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace anulo;

namespace {

class Processi : public testing::Test {
protected:
    prova::AmbienteFinestre amb;
    std::string nome = "anuloprova" + std::to_string(::getpid()); // ours alone
    std::vector<int> figli;

    void TearDown() override {
        for (int pid : figli)
            ::kill(pid, SIGKILL);
    }
    int avvia(const std::string& come, const fs::path& cartella, const std::string& utente = {}) {
        const int pid = prova::avviaCopiaDiSleep(come, cartella, utente);
        figli.push_back(pid);
        return pid;
    }
    static bool vivo(int pid) { return prova::processoVivo(pid); }
};

} // namespace

TEST_F(Processi, ProcessoAttivoPerNomeInteroSenzaEstensioneNeMaiuscole) {
    avvia(nome, amb.cartella);
    avvia("x" + nome, amb.cartella); // a longer word that ends with the name
    const std::pair<std::string, bool> casi[] = {
        {nome, true},
        {nome + ".exe", true},
        {"C:\\Programmi\\" + nome + ".EXE", true},
        {"ANULOPROVA" + std::to_string(::getpid()), true},
        {"x" + nome, true},
        {nome.substr(0, nome.size() - 1), false}, // a part of the name is not the name
        {nome.substr(1), false},
        {"", false},
    };
    for (const auto& [cercato, atteso] : casi)
        EXPECT_EQ(ProcessoAttivo(cercato), atteso) << cercato;
}

TEST_F(Processi, ProcessoAttivoCercaAncheLaFinestraDelHost) {
    cad::Application app;
    host::HostWindow host(app);
    host.show();
    avvia(nome, amb.cartella);
    EXPECT_TRUE(ProcessoAttivo(nome));
    EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, os::handleOf(host));
    // A name that does not run leaves the window found before as it is.
    EXPECT_FALSE(ProcessoAttivo("nessuno" + nome));
    EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, os::handleOf(host));
}

TEST_F(Processi, ProcessoAttivoVedeIlHostIntegratoComePseudoProcesso) {
    const std::string pseudo = "cadprova" + std::to_string(::getpid());
    EXPECT_FALSE(ProcessoAttivo(pseudo));
    {
        os::PseudoProcess p("/opt/AnuloCAD/Exe/" + pseudo + ".exe");
        EXPECT_TRUE(ProcessoAttivo(pseudo));
        // The pseudo-process lives in this process: it is never ended from here.
        EXPECT_FALSE(TerminaProcesso(pseudo));
        EXPECT_TRUE(amb.messaggi->shown().empty());
    }
    EXPECT_FALSE(ProcessoAttivo(pseudo));
}

TEST_F(Processi, TerminaProcessoChiedeEChiudeUnoSoloDeiNostri) {
    const int a = avvia(nome, amb.cartella / "a");
    const int b = avvia(nome, amb.cartella / "b");
    const int lungo = avvia("x" + nome, amb.cartella);

    amb.messaggi->answer(os::mb::No);
    EXPECT_FALSE(TerminaProcesso(nome + ".exe"));
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_NE(amb.messaggi->shown()[0].text.find("\"" + nome + "\" è in esecuzione"),
              std::string::npos)
        << amb.messaggi->shown()[0].text;
    EXPECT_EQ(amb.messaggi->shown()[0].flags, 4388); // system-modal question, No by default
    EXPECT_EQ(amb.messaggi->shown()[0].title, " Richiesta");
    EXPECT_TRUE(vivo(a) && vivo(b) && vivo(lungo));

    amb.messaggi->answer(os::mb::Yes);
    EXPECT_TRUE(TerminaProcesso(nome + ".exe"));
    EXPECT_EQ(int(vivo(a)) + int(vivo(b)), 1); // the first one only
    EXPECT_TRUE(vivo(lungo));                  // "x<name>" ends with the name but is another

    EXPECT_FALSE(TerminaProcesso("nessuno" + nome)); // nothing runs: nothing asked
    EXPECT_EQ(amb.messaggi->shown().size(), 2u);
}

TEST_F(Processi, MaiIProcessiDiUnAltroUtente) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can start a process as another user";
    const int altro = avvia(nome, fs::path("/tmp") / ("anulo-altro-" + nome), "65534");
    ASSERT_TRUE(vivo(altro));
    EXPECT_FALSE(ProcessoAttivo(nome));  // not seen at all
    EXPECT_FALSE(TerminaProcesso(nome)); // nothing asked, nothing ended
    EXPECT_TRUE(amb.messaggi->shown().empty());
    EXPECT_TRUE(vivo(altro));
    EXPECT_FALSE(os::endProcess(altro)); // nor by its number
    EXPECT_TRUE(vivo(altro));
    fs::remove_all(fs::path("/tmp") / ("anulo-altro-" + nome));
}
