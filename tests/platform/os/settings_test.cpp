// The settings store: one INI file per application in the configuration
// folder, section and key names without regard to letter case, every value
// text, written through at once and read again from the file at every read,
// so two processes that share it see each other's writes.
#include "platform/os/settings.h"
#include "support/esegui_comando.h"
#include "support/file_immutabile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class Impostazioni : public testing::Test {
protected:
    void SetUp() override {
        dir = prova::cartellaVuota(
            "impostazioni/" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        setenv("ANULOCAD_CONFIG_DIR", dir.c_str(), 1);
    }
    std::string contenuto() const {
        std::ifstream f(store.file());
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    fs::path dir;
    os::SettingsStore store{"AnuloCAD 2014"};
};

} // namespace

TEST_F(Impostazioni, UnFilePerApplicazioneNellaCartellaDiConfigurazione) {
    EXPECT_EQ(fs::path(store.file()), dir / "AnuloCAD 2014.ini");
    EXPECT_EQ(store.read("StartUp", "Tempo Attesa", "30"), "30"); // nothing stored yet
    EXPECT_FALSE(fs::exists(store.file()));
    ASSERT_TRUE(store.write("StartUp", "Tempo Attesa", "45"));
    // On disk as soon as the call returns: a child started now reads it.
    EXPECT_NE(contenuto().find("[StartUp]"), std::string::npos) << contenuto();
    EXPECT_EQ(os::SettingsStore("AnuloCAD 2014").read("StartUp", "Tempo Attesa"), "45");
    EXPECT_EQ(os::SettingsStore("Altro").read("StartUp", "Tempo Attesa", "x"), "x");
}

TEST_F(Impostazioni, SezioniEChiaviSenzaMaiuscoleMinuscole) {
    ASSERT_TRUE(store.write("ToolBar", "Left", "120"));
    ASSERT_TRUE(store.write("Toolbar", "Top", "40"));   // the quit handler's spelling
    ASSERT_TRUE(store.write("TOOLBAR", "left", "130")); // replaces, does not add
    EXPECT_EQ(store.read("toolbar", "LEFT"), "130");
    EXPECT_EQ(store.read("ToolBar", "Top"), "40");
    const std::string c = contenuto();
    EXPECT_EQ(c.find("[Toolbar]"), std::string::npos) << c;
    EXPECT_EQ(c.find("[TOOLBAR]"), std::string::npos) << c;
    EXPECT_EQ(c.find("left="), std::string::npos) << c;
}

TEST_F(Impostazioni, ValoriDiTestoComeSono) {
    const std::pair<const char*, const char*> casi[] = {
        {"AnuloCAD_Path", "/opt/AnuloCAD 2014/"},
        {"Path Menu Custom", "C:\\Programmi\\menu, personale.mns"},
        {"Profilo Originale", "<<Profilo senza nome>>"},
        {"Vuoto", ""},
        {"Spazi", "  a  "},
        {"Chiocciola", "@Variant(x)"},
        {"Accenti", "Località à è"},
        {"Secondi di attesa eseguibile", "20"},
    };
    for (const auto& [k, v] : casi)
        ASSERT_TRUE(store.write("StartUp", k, v)) << k;
    for (const auto& [k, v] : casi)
        EXPECT_EQ(store.read("StartUp", k, "mancante"), v) << k;
}

TEST_F(Impostazioni, SiLeggeCiòCheUnAltroProcessoHaScritto) {
    ASSERT_TRUE(store.write("StartUp", "Primo", "0"));
    EXPECT_EQ(store.read("StartUp", "Primo"), "0");
    // Another process writes the handshake (same size, at once), as the launcher does.
    int esito = 0;
    prova::eseguiRecord("sed -i 's/^Primo=0$/Primo=1/' '" + store.file() + "'", esito);
    ASSERT_EQ(esito, 0);
    EXPECT_EQ(store.read("StartUp", "Primo"), "1");
    // And what this one writes keeps the other's value.
    ASSERT_TRUE(store.write("StartUp", "Secondo", "1"));
    EXPECT_EQ(store.read("StartUp", "Primo"), "1");
}

TEST_F(Impostazioni, UnFileCheNonSiPuòScrivereDàFalso) {
    // The configuration folder's place is taken by a file: nothing can be written there.
    std::ofstream(dir / "occupato") << "x";
    setenv("ANULOCAD_CONFIG_DIR", (dir / "occupato" / "sotto").c_str(), 1);
    EXPECT_FALSE(store.write("StartUp", "Primo", "1"));
    EXPECT_EQ(store.read("StartUp", "Primo", "0"), "0");
}

TEST_F(Impostazioni, UnValoreRiscrittoUgualeLasciaIlFileComE) {
    // Each start writes many values back as it read them: only a change reaches the disk.
    ASSERT_TRUE(store.write("StartUp", "Tempo Attesa", "30"));
    ASSERT_TRUE(store.write("StartUp", "Vuoto", ""));
    const auto passato = fs::last_write_time(store.file()) - std::chrono::hours(1);
    struct Caso {
        const char* chiave;
        const char* valore;
        bool scritto;
    };
    const Caso casi[] = {
        {"Tempo Attesa", "30", false},
        {"TEMPO ATTESA", "30", false}, // the same key in another case
        {"Vuoto", "", false},
        {"Tempo Attesa", "31", true},
        {"Tempo Attesa", "31 ", true}, // a blank is part of the text
        {"Nuova", "", true},           // a key not stored yet
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.chiave) + "=" + c.valore);
        fs::last_write_time(store.file(), passato);
        ASSERT_TRUE(store.write("StartUp", c.chiave, c.valore));
        EXPECT_EQ(fs::last_write_time(store.file()) != passato, c.scritto);
        EXPECT_EQ(store.read("StartUp", c.chiave, "mancante"), c.valore);
    }
}

TEST_F(Impostazioni, UnFileRovinatoSiRiscriveSenzaErrore) {
    // Written by hand, or left so by a crash: the readable settings survive the
    // next write, the damage goes, and the write counts as done.
    const std::pair<const char*, std::string> casi[] = {
        {"riga di NUL", std::string("[StartUp]\nTempo Attesa=45\n") + std::string(12, '\0') + "\n"},
        {"righe senza senso", "[StartUp]\nTempo Attesa=45\nquesta riga non vuol dire nulla\n"
                              "\xff\xfe\x01\x02\n[StartUp\n"},
    };
    for (const auto& [nome, testo] : casi) {
        SCOPED_TRACE(nome);
        std::ofstream(store.file(), std::ios::binary) << testo;
        EXPECT_TRUE(store.write("StartUp", "Primo", "1"));
        EXPECT_EQ(store.read("StartUp", "Primo"), "1");
        EXPECT_EQ(store.read("StartUp", "Tempo Attesa"), "45");
        const std::string c = contenuto();
        EXPECT_EQ(c.find('\0'), std::string::npos);
        EXPECT_EQ(c.find("senso"), std::string::npos);
    }
}

TEST_F(Impostazioni, UnFileRovinatoCheNonSiPuòRiscrivereDàFalso) {
    // The damage must not hide a write that failed.
    std::ofstream(store.file(), std::ios::binary)
        << std::string("[StartUp]\nPrimo=0\n") + std::string(8, '\0') + "\n";
    prova::FileImmutabile blocco(store.file());
    if (!blocco.bloccato()) GTEST_SKIP() << "the file system cannot make the file immutable";
    EXPECT_FALSE(store.write("StartUp", "Primo", "1"));
    EXPECT_FALSE(store.write("StartUp", "Nuova", "x"));
    EXPECT_EQ(store.read("StartUp", "Primo"), "0");
}
