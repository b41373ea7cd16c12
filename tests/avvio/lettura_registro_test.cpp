// The export reader and the direct reader of registry values: names that
// begin another name, values of the keys below, other roots, kinds, the size
// limit, and a registry that cannot be read at all.
#include "avvio/lettura_registro.h"

#include "data/registro.h"
#include "platform/os/files.h"
#include "prova_host.h"

#include <fstream>

using namespace anulo;
using os::Hive;

namespace {

// Fixture for both readers. The base class supplies the program folder, the host registry and the
// record of messages shown; each test fills the registry first, then compares what a reader
// returns and whether the user was told anything.
class LetturaRegistro : public prova::ProvaHost {
protected:
    // Where the export's text file is expected. One test plants an old file here and then requires
    // every read to leave none behind.
    std::filesystem::path esportazione() const { return dir / "app" / "Tmp" / "Tmp.Txt"; }
};

const char* kChiave = "Software\\Bricsys\\Bricscad\\V13\\it_IT";

} // namespace

TEST_F(LetturaRegistro, LeggiRegistroDaUnEsportazione) {
    // A longer name that begins with the one asked comes first in the key.
    scrivi(Hive::LocalMachine, kChiave, "InstallDirOld", "C:\\Vecchia");
    // The backslashes and quotes matter: registry export text escapes both, so the reader must
    // undo the escapes to give back this exact string.
    scrivi(Hive::LocalMachine, kChiave, "InstallDir", "C:\\Programmi\\Bricsys \"V13\"\\");
    // This value lies one key down. Asking kChiave for "Lingua" gives "" only if the search stops
    // at the asked key's own values.
    scrivi(Hive::LocalMachine, std::string(kChiave) + "\\Sotto", "Lingua", "it");
    // The export reader gives "" for a number, while the direct reader turns one into decimal
    // text.
    os::registry().writeNumber(Hive::LocalMachine, kChiave, "Build", 256);
    // A file left by an earlier export is not read.
    ASSERT_TRUE(os::writeFileAtomically(esportazione().string(), "\"Lingua\"=\"vecchia\"\n"));

    struct Caso {
        std::uint32_t radice;
        const char* chiave;
        const char* nome;
        const char* atteso;
    };
    const Caso casi[] = {
        {HKEY_LOCAL_MACHINE, kChiave, "InstallDir", "C:\\Programmi\\Bricsys \"V13\"\\"},
        {HKEY_LOCAL_MACHINE, kChiave, "installdir", "C:\\Programmi\\Bricsys \"V13\"\\"},
        {HKEY_LOCAL_MACHINE, kChiave, "InstallDirOld", "C:\\Vecchia"},
        {HKEY_LOCAL_MACHINE, kChiave, "Install", ""}, // only a whole name counts
        {HKEY_LOCAL_MACHINE, kChiave, "Lingua", ""},  // a value of a key below
        {HKEY_LOCAL_MACHINE, kChiave, "Build", ""},   // not a text
        {HKEY_LOCAL_MACHINE, "  Software\\Bricsys\\Bricscad\\V13\\it_IT ", "InstallDirOld",
         "C:\\Vecchia"}, // blanks around the key
        {HKEY_CURRENT_USER, kChiave, "InstallDir", ""},
        {HKEY_LOCAL_MACHINE, "Software\\Nessuno", "InstallDir", ""},
        {HKEY_CLASSES_ROOT, kChiave, "InstallDir", ""},
        {0x80000003, kChiave, "InstallDir", ""},
    };
    // The first pass runs with the planted file in place; the later ones start without it, because
    // each pass checks that it is gone.
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.chiave) + " " + c.nome);
        EXPECT_EQ(LeggiRegistro(c.radice, c.chiave, c.nome), c.atteso);
        EXPECT_FALSE(std::filesystem::exists(esportazione()));
    }
    EXPECT_TRUE(messaggi->shown().empty());
}

// The value exists but the export has no folder to go to. This counts as nothing found, with no
// message and no end of the program, unlike a damaged registry.
TEST_F(LetturaRegistro, LeggiRegistroSenzaCartellaTmp) {
    scrivi(Hive::LocalMachine, kChiave, "InstallDir", "C:\\B");
    std::filesystem::remove_all(dir / "app" / "Tmp");
    EXPECT_EQ(LeggiRegistro(HKEY_LOCAL_MACHINE, kChiave, "InstallDir"), "");
    EXPECT_TRUE(messaggi->shown().empty());
}

TEST_F(LetturaRegistro, RegistroIlleggibileTermina) {
    // An output stream does not create folders. Without this step the damaged file would never be
    // written and the test would read an empty registry.
    std::filesystem::create_directories(
        std::filesystem::path(os::Registry::defaultFile()).parent_path());
    // The second line holds a value that is neither quoted nor typed, hence "riga 2" in the
    // message. The temporary stream closes at the end of the statement, so the text is on disk
    // before the read.
    std::ofstream(os::Registry::defaultFile()) << "[HKEY_LOCAL_MACHINE\\A]\n\"x\"=rotto\n";
    EXPECT_THROW(LeggiRegistro(HKEY_LOCAL_MACHINE, "A", "x"), os::ProgramEnded);
    ASSERT_EQ(messaggi->shown().size(), 1u);
    // The reason names the damaged file, so the user knows what to mend.
    EXPECT_EQ(messaggi->shown()[0].text,
              "Errore n° 845 - Lettura dei registri (RegEdit.Exe) non avvenuta!\r\r"
              "Il registro \"" + os::Registry::defaultFile() + "\" è danneggiato (riga 2).");
    EXPECT_EQ(messaggi->shown()[0].title, " Informazione");
    EXPECT_EQ(messaggi->shown()[0].flags, 4096);
    // The direct reader says nothing.
    EXPECT_EQ(LeggiValoreRegistro(HKEY_LOCAL_MACHINE, "A", "x"), "");
}

TEST_F(LetturaRegistro, LeggiValoreRegistroPerTipo) {
    const std::string k =
        "Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D001:410\\FixedProfile\\General";
    auto& reg = os::registry();
    reg.writeText(Hive::CurrentUser, k, "Testo", "C:\\Utenti\\u\\Support");
    reg.writeNumber(Hive::CurrentUser, k, "Numero", 256);
    reg.writeRaw(Hive::CurrentUser, k, "Byte", 3, {1, 2, 3});
    reg.writeRaw(Hive::CurrentUser, k, "Espandibile", 2,
                 os::utf16FromText(std::string("%userprofile%\\Support\0", 23)));
    // The explicit length keeps the inner NUL, at which a plain literal would be cut. The reader
    // must return only "ab", the part before it.
    reg.writeRaw(Hive::CurrentUser, k, "ConNul", 1, os::utf16FromText(std::string("ab\0cd\0", 6)));
    // The bytes are in little-endian order: 0x00 + 0x01 * 256 = 256, the same text as the value
    // written as a number.
    reg.writeRaw(Hive::CurrentUser, k, "NumeroGrezzo", 4, {0x00, 0x01, 0x00, 0x00});
    reg.writeRaw(Hive::CurrentUser, k, "Elenco", 7, os::utf16FromText(std::string("a\0b\0\0", 5)));
    reg.writeText(Hive::CurrentUser, k, "Lungo1023", std::string(1023, 'x'));
    // One character over the limit: 1024 and the NUL make 1025 bytes. The result is "", not a text
    // cut short.
    reg.writeText(Hive::CurrentUser, k, "Lungo1024", std::string(1024, 'x'));
    struct Caso {
        std::uint32_t radice;
        std::string chiave;
        const char* nome;
        std::string atteso;
    };
    const Caso casi[] = {
        {HKEY_CURRENT_USER, k, "Testo", "C:\\Utenti\\u\\Support"},
        {HKEY_CURRENT_USER, k, "testo", "C:\\Utenti\\u\\Support"},
        {HKEY_CURRENT_USER, k, "Numero", "256"},
        {HKEY_CURRENT_USER, k, "Byte", ""},
        {HKEY_CURRENT_USER, k, "Espandibile", "%userprofile%\\Support"}, // not expanded
        {HKEY_CURRENT_USER, k, "ConNul", "ab"},
        {HKEY_CURRENT_USER, k, "NumeroGrezzo", "256"},
        {HKEY_CURRENT_USER, k, "Elenco", ""},
        {HKEY_CURRENT_USER, k, "Lungo1023", std::string(1023, 'x')}, // with its NUL: 1024 bytes
        {HKEY_CURRENT_USER, k, "Lungo1024", ""},
        {HKEY_CURRENT_USER, k, "Manca", ""},
        {HKEY_CURRENT_USER, "Software\\Nessuno", "Testo", ""},
        {HKEY_LOCAL_MACHINE, k, "Testo", ""},
        {HKEY_CLASSES_ROOT, k, "Testo", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(LeggiValoreRegistro(c.radice, c.chiave, c.nome), c.atteso) << c.nome;
    EXPECT_FALSE(Is64bit());
}
