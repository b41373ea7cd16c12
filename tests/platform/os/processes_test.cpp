// Process queries: the pseudo-process of a host running inside this process is
// seen by name for as long as it lives, stale announcements are dropped, and
// real processes are seen too.
#include "platform/os/files.h"
#include "platform/os/processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class Processi : public testing::Test {
protected:
    void SetUp() override {
        const char* a = std::getenv("ANULO_ARTIFACTS_DIR");
        dir = fs::path(a && *a ? a : "/tmp") / "processi" /
              testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        setenv("ANULO_RUNTIME_DIR", dir.c_str(), 1);
    }
    void TearDown() override { unsetenv("ANULO_RUNTIME_DIR"); }
    fs::path dir;
};

} // namespace

TEST(NomeProcesso, SenzaCartellaEstensioneNeMaiuscole) {
    const std::pair<const char*, const char*> casi[] = {
        {"C:\\Programmi\\Autodesk\\AutoCAD 2014\\acad.exe", "acad"},
        {"/opt/AnuloCAD/Exe/Qv_2014", "qv_2014"},
        {"Bricscad.Exe", "bricscad"},
        {"AnuloCAD 2014", "anulocad 2014"},
    };
    for (const auto& [nome, atteso] : casi)
        EXPECT_EQ(os::processKey(nome), atteso) << nome;
}

TEST_F(Processi, LoPseudoProcessoSiVedeFinCheVive) {
    {
        os::PseudoProcess p("/opt/AnuloCAD/Exe/acad.exe");
        EXPECT_EQ(fs::path(p.file()).parent_path(), dir);
        EXPECT_TRUE(os::isProcessRunning("ACAD.EXE"));
        EXPECT_TRUE(os::isProcessRunning("C:\\Programmi\\acad.exe"));
        bool trovato = false;
        for (const auto& pr : os::runningProcesses())
            trovato = trovato || (pr.pseudo && pr.pid == ::getpid());
        EXPECT_TRUE(trovato);
    }
    EXPECT_FALSE(os::isProcessRunning("acad.exe"));
}

TEST_F(Processi, UnAnnuncioDiUnProcessoFinitoVieneTolto) {
    fs::create_directories(dir);
    // A pid no process can have.
    const fs::path vecchio = dir / "2147483646-acad.processo";
    ASSERT_TRUE(os::writeFileAtomically(vecchio.string(), "2147483646\nacad.exe\n"));
    EXPECT_FALSE(os::isProcessRunning("acad"));
    EXPECT_FALSE(fs::exists(vecchio));
}

TEST_F(Processi, SiVedonoAncheIProcessiVeri) {
    const fs::path me = fs::read_symlink("/proc/self/exe");
    EXPECT_TRUE(os::isProcessRunning(me.filename().string()));
    EXPECT_FALSE(os::isProcessRunning("nessun_processo_ha_questo_nome"));
}

TEST(ProcessoCorrente, NomeDelloEseguibileENessunSuicidio) {
    EXPECT_EQ(os::executableName(), "test_os");
    EXPECT_FALSE(os::endProcess(os::thisProcessId()));
    EXPECT_FALSE(os::endProcess(0));
    EXPECT_FALSE(os::endProcess(-1));
    EXPECT_EQ(os::thisProcessId(), ::getpid());
}

TEST_F(Processi, AvviatoStaccatoSiVedeEFinitoNonSiVedePiù) {
    // A copy of sleep under a name of its own, so nothing else answers to it.
    fs::create_directories(dir);
    const std::string nome = "prova" + std::to_string(::getpid());
    const fs::path exe = dir / (nome + ".exe");
    fs::copy_file("/bin/sleep", exe);
    const int pid = os::startDetached(exe.string(), {"30"});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 200 && !os::isProcessRunning(nome); ++i)
        ::usleep(10000);
    EXPECT_TRUE(os::isProcessRunning(nome));
    EXPECT_TRUE(os::isProcessRunning(nome + ".EXE"));
    EXPECT_TRUE(os::endProcess(pid));
    EXPECT_FALSE(os::isProcessRunning(nome));
    EXPECT_EQ(os::startDetached((dir / "non_esiste").string(), {}), 0);
}

TEST_F(Processi, ProcessiDiUnoStessoFileEseguibile) {
    // Two installations hold the same program under the same name: only the
    // file asked for counts, whatever its name says.
    const fs::path una = dir / "una" / "AnuloCAD 2014";
    const fs::path altra = dir / "altra" / "AnuloCAD 2014";
    for (const auto& f : {una, altra}) {
        fs::create_directories(f.parent_path());
        fs::copy_file("/bin/sleep", f);
    }
    EXPECT_TRUE(os::processesRunning(una.string()).empty());
    const int pid = os::startDetached(una.string(), {"30"});
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 300 && os::processesRunning(una.string()).empty(); ++i)
        ::usleep(10000);
    EXPECT_EQ(os::processesRunning(una.string()), std::vector<int>{pid});
    // The same file named through a folder written another way.
    EXPECT_EQ(os::processesRunning((dir / "una" / ".." / "una" / "AnuloCAD 2014").string()),
              std::vector<int>{pid});
    EXPECT_TRUE(os::processesRunning(altra.string()).empty());
    EXPECT_TRUE(os::processesRunning("").empty());
    // This program runs too (other tests may run it beside this one).
    const auto io = os::processesRunning(os::executablePath());
    EXPECT_NE(std::find(io.begin(), io.end(), ::getpid()), io.end());
    EXPECT_TRUE(os::endProcess(pid));
    EXPECT_TRUE(os::processesRunning(una.string()).empty());
}

TEST_F(Processi, AvviatoStaccatoConLeVariabiliAggiunte) {
    fs::create_directories(dir);
    const fs::path uscita = dir / "ambiente.txt";
    setenv("ANULO_PROVA_EREDITATA", "dal padre", 1);
    const int pid = os::startDetached(
        "/bin/sh",
        {"-c",
         "printf '%s|%s|%s' \"$ANULO_PROVA_AGGIUNTA\" \"$ANULO_PROVA_EREDITATA\" \"$1\" > \"$2\"",
         "sh", "una parola con spazi", uscita.string()},
        {}, {{"ANULO_PROVA_AGGIUNTA", "1234-xyz"}});
    unsetenv("ANULO_PROVA_EREDITATA");
    ASSERT_GT(pid, 0);
    std::string letto;
    for (int i = 0; i < 300 && letto.find("spazi") == std::string::npos; ++i) {
        ::usleep(10000);
        if (const auto r = os::readFile(uscita.string(), 4096)) letto = r.content;
    }
    EXPECT_EQ(letto, "1234-xyz|dal padre|una parola con spazi");
    EXPECT_EQ(std::getenv("ANULO_PROVA_AGGIUNTA"), nullptr); // this process is left as it was
}
