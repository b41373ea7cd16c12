// The emulated registry: names without regard to case, the two roots, text and
// number values, keys created and deleted with what lies below, a file that
// persists and a damaged one that changes nothing.
#include "platform/os/files.h"
#include "platform/os/registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using os::Hive;

namespace {

// Each test works in a folder of its own, named after the test, and ANULOCAD_CONFIG_DIR points
// there, so the registry's default file never mixes with another test's. The variable belongs to
// the whole process: two tests of this fixture must not run at the same time in one process.
class Registro : public testing::Test {
protected:
    void SetUp() override {
        const char* a = std::getenv("ANULO_ARTIFACTS_DIR");
        // An unset variable and an empty one both fall back to /tmp, which gives for example
        // /tmp/registro/<test name>.
        dir = fs::path(a && *a ? a : "/tmp") / "registro" /
              testing::UnitTest::GetInstance()->current_test_info()->name();
        // Cleared at the start and not at the end: values left by an earlier run would otherwise
        // be read as part of this one, and the files of a test stay on disk after it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Must come before the first call to defaultFile() in the test body, which takes its
        // folder from here.
        setenv("ANULOCAD_CONFIG_DIR", dir.c_str(), 1);
    }
    void TearDown() override { unsetenv("ANULOCAD_CONFIG_DIR"); }

    fs::path dir;
};

const char* kAcad = "Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D001:410";

} // namespace

TEST_F(Registro, IlFileStaNellaCartellaDiConfigurazione) {
    EXPECT_EQ(fs::path(os::Registry::defaultFile()).parent_path(), dir);
    // The shared registry has to follow the folder set for this test, and the write must be on
    // disk when the call returns, because the next line looks for the file without any flush.
    os::registry().writeText(Hive::CurrentUser, "Software\\Prova", "x", "1");
    EXPECT_TRUE(fs::exists(os::Registry::defaultFile()));
}

TEST_F(Registro, NomiSenzaMaiuscoleMinuscoleERadiciSeparate) {
    os::Registry reg(os::Registry::defaultFile());
    reg.writeText(Hive::CurrentUser, kAcad, "ProductName", "AutoCAD 2014 - Italiano");
    reg.writeNumber(Hive::CurrentUser, kAcad, "Lingua", 0x410);
    // The empty name is the key's unnamed value, a value like the others. It belongs to the
    // Profiles key below, so it does not count among the values of kAcad.
    reg.writeText(Hive::CurrentUser, std::string(kAcad) + "\\Profiles", "", "<<Senza nome>>");

    EXPECT_EQ(reg.readText(Hive::CurrentUser, "software\\AUTODESK\\autocad\\r19.1\\acad-d001:410",
                           "PRODUCTNAME"),
              "AutoCAD 2014 - Italiano");
    const auto n = reg.read(Hive::CurrentUser, kAcad, "lingua");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->kind, os::RegistryValue::Kind::Number);
    EXPECT_EQ(n->number, 0x410u);
    // Numbers turn into text in decimal: 0x410 is 4 * 256 + 16 = 1040.
    EXPECT_EQ(n->asText(), "1040");
    // A backslash at the end of the path adds no empty level: the same key is found.
    EXPECT_EQ(reg.readText(Hive::CurrentUser, std::string(kAcad) + "\\PROFILES\\", ""),
              "<<Senza nome>>");
    // The other root holds nothing of it.
    EXPECT_FALSE(reg.read(Hive::LocalMachine, kAcad, "ProductName"));
    EXPECT_FALSE(reg.keyExists(Hive::LocalMachine, kAcad));
    // Writing a name again in another case replaces the value, not adds one.
    reg.writeText(Hive::CurrentUser, kAcad, "PRODUCTNAME", "altro");
    // The two are ProductName and Lingua; a third would mean that the upper case spelling had been
    // stored beside the first.
    EXPECT_EQ(reg.valueNames(Hive::CurrentUser, kAcad).size(), 2u);
    EXPECT_EQ(reg.readText(Hive::CurrentUser, kAcad, "productname"), "altro");
    // A number written over a text becomes a number.
    reg.writeNumber(Hive::CurrentUser, kAcad, "ProductName", 7);
    EXPECT_EQ(reg.read(Hive::CurrentUser, kAcad, "ProductName")->kind,
              os::RegistryValue::Kind::Number);
}

TEST_F(Registro, ITestiTornanoComeScrittiDaUnAltraIstanza) {
    const std::string testi[] = {
        "C:\\Programmi\\AnuloCAD\\Support;;D:\\x\\", // backslashes, ';' and a trailing one
        "dice \"ciao\"",                             // quotes
        "più righe\ncon à è ì",                      // line feed and accented letters
        "",                                          // empty
        "[HKEY_CURRENT_USER\\finto]",                // looks like a key line
    };
    {
        // The first instance is gone before the second one is made, so what the second returns can
        // only come from the file.
        os::Registry reg(os::Registry::defaultFile());
        int i = 0;
        // The names v0 to v4 follow the order of the array; the reading loop below must go through
        // it in the same order to compare each text with its own value.
        for (const auto& t : testi)
            reg.writeText(Hive::LocalMachine, "Software\\Testi", "v" + std::to_string(i++), t);
        // The largest 32 bit number: a signed or narrower conversion on the way to the file and
        // back would change it.
        reg.writeNumber(Hive::LocalMachine, "Software\\Testi", "max", 0xFFFFFFFFu);
    }
    os::Registry altro(os::Registry::defaultFile());
    int i = 0;
    for (const auto& t : testi) {
        SCOPED_TRACE(t);
        EXPECT_EQ(altro.readText(Hive::LocalMachine, "software\\testi", "v" + std::to_string(i++)),
                  t);
    }
    EXPECT_EQ(altro.read(Hive::LocalMachine, "Software\\Testi", "max")->number, 0xFFFFFFFFu);
}

TEST_F(Registro, CancellaUnaChiaveConQuelleSottoEBastaQuelle) {
    os::Registry reg(os::Registry::defaultFile());
    reg.writeText(Hive::CurrentUser, "Software\\A\\Profiles\\AnuloCAD2014\\General", "Support",
                  "x");
    reg.writeText(Hive::CurrentUser, "Software\\A\\Profiles", "", "AnuloCAD2014");
    reg.writeText(Hive::CurrentUser, "Software\\AB", "tiene", "1"); // shares the prefix only
    reg.writeText(Hive::LocalMachine, "Software\\A", "tiene", "1"); // other root

    // Only the level directly below is listed, so Profiles, which lies under A, does not appear.
    EXPECT_EQ(reg.subKeys(Hive::CurrentUser, "software"), (std::vector<std::string>{"A", "AB"}));
    // Deletion goes by whole path levels. Compared as plain text, "Software\AB" also begins with
    // "Software\A" and would be lost with it.
    EXPECT_TRUE(reg.deleteKey(Hive::CurrentUser, "SOFTWARE\\a"));
    EXPECT_FALSE(reg.keyExists(Hive::CurrentUser, "Software\\A"));
    EXPECT_FALSE(reg.keyExists(Hive::CurrentUser, "Software\\A\\Profiles\\AnuloCAD2014\\General"));
    EXPECT_EQ(reg.readText(Hive::CurrentUser, "Software\\AB", "tiene"), "1");
    EXPECT_EQ(reg.readText(Hive::LocalMachine, "Software\\A", "tiene"), "1");
    EXPECT_TRUE(reg.keyExists(Hive::CurrentUser, "Software"));
    // Deleting a key that is already gone is no error, it just returns false.
    EXPECT_FALSE(reg.deleteKey(Hive::CurrentUser, "Software\\A"));

    EXPECT_TRUE(reg.deleteValue(Hive::CurrentUser, "Software\\AB", "TIENE"));
    EXPECT_FALSE(reg.read(Hive::CurrentUser, "Software\\AB", "tiene"));
    // A key outlives its last value: only deleteKey removes it.
    EXPECT_TRUE(reg.keyExists(Hive::CurrentUser, "Software\\AB"));
}

TEST_F(Registro, SenzaFileNonCeNullaEUnaChiaveVuotaERifiutata) {
    os::Registry reg((dir / "manca.reg").string());
    EXPECT_FALSE(reg.read(Hive::CurrentUser, "Software\\X", "y"));
    EXPECT_EQ(reg.readText(Hive::CurrentUser, "Software\\X", "y", "predefinito"), "predefinito");
    EXPECT_TRUE(reg.subKeys(Hive::CurrentUser, "Software").empty());
    // A lone backslash names no level at all. The write throws before anything is saved, so the
    // file still does not exist afterwards, and neither have the reads above created it.
    EXPECT_THROW(reg.writeText(Hive::CurrentUser, "\\", "y", "z"), os::RegistryError);
    EXPECT_FALSE(fs::exists(dir / "manca.reg"));
}

TEST_F(Registro, UnFileDanneggiatoDaErroreENonVieneToccato) {
    struct Caso {
        const char* nome;
        const char* testo;
    };
    // Each text is a whole file with a single broken rule, so a parser that let that one pass
    // would fail under the label shown by the trace.
    const Caso casi[] = {
        {"valore senza chiave", "\"x\"=\"1\"\n"},
        {"radice sconosciuta", "[HKEY_ALTRO\\Software]\n"},
        {"virgolette non chiuse", "[HKEY_CURRENT_USER\\Software]\n\"x\"=\"aperto\n"},
        {"numero non esadecimale", "[HKEY_CURRENT_USER\\Software]\n\"x\"=dword:zz\n"},
        {"riga senza uguale", "[HKEY_CURRENT_USER\\Software]\n\"x\"\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string file = (dir / "danneggiato.reg").string();
        ASSERT_TRUE(os::writeFileAtomically(file, c.testo));
        // Building the registry on a damaged file must not throw: the error comes at the first
        // access, inside the checks below.
        os::Registry reg(file);
        EXPECT_THROW(reg.read(Hive::CurrentUser, "Software", "x"), os::RegistryError);
        // Writing has to read the file first and stop there. Saving only the new value would wipe
        // out whatever could still be recovered from the damaged text.
        EXPECT_THROW(reg.writeText(Hive::CurrentUser, "Software", "y", "1"), os::RegistryError);
        EXPECT_EQ(os::readFile(file, 1000).content, c.testo);
    }
}

TEST_F(Registro, EsportaUnaChiaveConQuelleSotto) {
    os::Registry reg(os::Registry::defaultFile());
    reg.writeText(Hive::CurrentUser, "Software\\Qix\\AnuloCAD", "Percorso", "C:\\Anulo\\");
    reg.writeNumber(Hive::CurrentUser, "Software\\Qix\\AnuloCAD\\Opzioni", "Livello", 10);
    reg.writeText(Hive::CurrentUser, "Software\\Qix\\Altro", "x", "1");
    const std::string file = (dir / "esportato.reg").string();
    // The key is asked for in lower case, but the export carries the spelling it was created with.
    // The sibling key Altro stays out.
    reg.exportKey(Hive::CurrentUser, "software\\qix\\anulocad", file);
    // Compared byte for byte: a blank line before each key, backslashes doubled inside quotes, and
    // numbers as eight hexadecimal digits, so 10 becomes 0000000a.
    EXPECT_EQ(os::readFile(file, 10000).content,
              "Windows Registry Editor Version 5.00\n"
              "\n[HKEY_CURRENT_USER\\Software\\Qix\\AnuloCAD]\n"
              "\"Percorso\"=\"C:\\\\Anulo\\\\\"\n"
              "\n[HKEY_CURRENT_USER\\Software\\Qix\\AnuloCAD\\Opzioni]\n"
              "\"Livello\"=dword:0000000a\n");
    // The export reads back as a registry of its own.
    EXPECT_EQ(os::Registry(file).readText(Hive::CurrentUser, "Software\\Qix\\AnuloCAD", "percorso"),
              "C:\\Anulo\\");
    EXPECT_THROW(reg.exportKey(Hive::CurrentUser, "Software\\Manca", file), os::RegistryError);
}

TEST_F(Registro, AltriTipiComeLiEsportaLEditorDelRegistro) {
    os::Registry reg(os::Registry::defaultFile());
    // The explicit length keeps the closing NUL in the string: 6 characters for %TEMP%, then the
    // backslash, the x and the NUL make 9. Without it the string would end before the NUL.
    reg.writeRaw(Hive::CurrentUser, "Software\\Prova", "Percorso", 2,
                 os::utf16FromText(std::string("%TEMP%\\x\0", 9)));
    reg.writeRaw(Hive::CurrentUser, "Software\\Prova", "Byte", 3, {0x01, 0xab, 0x00});
    // Seven bytes of UTF-8, because è takes two. The inner NUL separates the two items; readText
    // gives it back as a line feed and drops the closing ones.
    reg.writeRaw(Hive::CurrentUser, "Software\\Prova", "Elenco", 7,
                 os::utf16FromText(std::string("a\0bè\0\0", 7)));
    reg.writeRaw(Hive::CurrentUser, "Software\\Prova", "Vuoto", 3, {});
    // Neither Sotto nor Ancora gets a value, so the key line alone has to keep them in the file.
    reg.createKey(Hive::CurrentUser, "Software\\Prova\\Sotto\\Ancora");

    const os::FileResult f = os::readFile(os::Registry::defaultFile(), 1 << 20);
    ASSERT_TRUE(f);
    EXPECT_NE(f.content.find("\"Byte\"=hex:01,ab,00\n"), std::string::npos) << f.content;
    // UTF-16 with the low byte first: 25,00 is '%' and 54,00 is 'T'. The type number goes in
    // parentheses after hex, while type 3 above is written without it.
    EXPECT_NE(f.content.find("\"Percorso\"=hex(2):25,00,54,00"), std::string::npos);
    EXPECT_NE(f.content.find("\"Vuoto\"=hex:\n"), std::string::npos);
    EXPECT_NE(f.content.find("[HKEY_CURRENT_USER\\Software\\Prova\\Sotto\\Ancora]"),
              std::string::npos);

    os::Registry letto(os::Registry::defaultFile()); // read again from the file
    const auto byte = letto.read(Hive::CurrentUser, "software\\prova", "byte");
    ASSERT_TRUE(byte);
    EXPECT_EQ(byte->kind, os::RegistryValue::Kind::Raw);
    EXPECT_EQ(byte->rawType, 3u);
    EXPECT_EQ(byte->bytes, (std::vector<std::uint8_t>{0x01, 0xab, 0x00}));
    EXPECT_EQ(byte->asText(), "01,ab,00");
    EXPECT_EQ(letto.readText(Hive::CurrentUser, "Software\\Prova", "Percorso"), "%TEMP%\\x");
    EXPECT_EQ(letto.readText(Hive::CurrentUser, "Software\\Prova", "Elenco"), "a\nbè");
    EXPECT_TRUE(letto.read(Hive::CurrentUser, "Software\\Prova", "Vuoto")->bytes.empty());
    EXPECT_TRUE(letto.keyExists(Hive::CurrentUser, "Software\\Prova\\Sotto"));
}

TEST_F(Registro, ValoriEsadecimaliMalformatiSonoRifiutati) {
    // In order: a byte with one digit, a comma with no byte after it, letters that are not
    // hexadecimal, a type without its colon, an empty type, and a semicolon in place of the comma.
    for (const char* riga : {"\"x\"=hex:0", "\"x\"=hex:01,", "\"x\"=hex:zz", "\"x\"=hex(2)01",
                             "\"x\"=hex():01", "\"x\"=hex:01;02"}) {
        SCOPED_TRACE(riga);
        ASSERT_TRUE(os::writeFileAtomically(os::Registry::defaultFile(),
                                            "[HKEY_CURRENT_USER\\A]\n" + std::string(riga) + "\n"));
        EXPECT_THROW(os::registry().read(Hive::CurrentUser, "A", "x"), os::RegistryError);
    }
}

// A key tens of thousands of levels deep (a damaged or hostile file) is read
// without recursion, found, listed and written back in one line, not one per level.
TEST_F(Registro, UnaChiaveDiCinquantamilaLivelliSiLeggeESiRiscrive) {
    const int livelli = 50000;
    std::string chiave = "Software";
    // Starts from 1 because "Software" is already the first level; the finished path is 8 + 2 *
    // 49999 = 100006 characters long.
    for (int i = 1; i < livelli; ++i)
        chiave += "\\L";
    const std::string file = (dir / "profondo.reg").string();
    ASSERT_TRUE(os::writeFileAtomically(file, "Windows Registry Editor Version 5.00\n\n"
                                              "[HKEY_CURRENT_USER\\" +
                                                  chiave +
                                                  "]\n"
                                                  "\"fondo\"=\"trovato\"\n"));
    const auto dimensione = fs::file_size(file);
    os::Registry reg(file);
    EXPECT_EQ(reg.readText(Hive::CurrentUser, chiave, "FONDO"), "trovato");
    // The file has one key line only, yet each level along its path counts as an existing key.
    EXPECT_TRUE(reg.keyExists(Hive::CurrentUser, "software\\l\\l\\l"));
    EXPECT_EQ(reg.subKeys(Hive::CurrentUser, "Software\\L"), (std::vector<std::string>{"L"}));

    reg.writeText(Hive::CurrentUser, "Software\\Qix", "x", "1");
    // The new key and its value take about 40 bytes. If each level above "fondo" were written on a
    // line of its own, the file would grow to more than two gigabytes.
    EXPECT_LT(fs::file_size(file), dimensione + 100);
    EXPECT_EQ(os::Registry(file).readText(Hive::CurrentUser, chiave, "fondo"), "trovato");
    // Takes away the whole chain of 49999 levels below Software, leaving only the key just
    // written.
    EXPECT_TRUE(reg.deleteKey(Hive::CurrentUser, "Software\\L"));
    EXPECT_EQ(reg.subKeys(Hive::CurrentUser, "Software"), (std::vector<std::string>{"Qix"}));
}

// Keys and values are found by name at each level, whatever their number.
TEST_F(Registro, DiecimilaChiaviSiElencanoNellOrdineETrovanoSenzaMaiuscole) {
    const int chiavi = 10000;
    std::string testo = "Windows Registry Editor Version 5.00\n";
    for (int i = 0; i < chiavi; ++i)
        testo += "\n[HKEY_LOCAL_MACHINE\\Software\\Prodotti\\P" + std::to_string(i) +
                 "]\n\"Nome\"=\"prodotto " + std::to_string(i) + "\"\n";
    const std::string file = (dir / "grande.reg").string();
    ASSERT_TRUE(os::writeFileAtomically(file, testo));
    os::Registry reg(file);
    const auto nomi = reg.subKeys(Hive::LocalMachine, "SOFTWARE\\prodotti");
    ASSERT_EQ(nomi.size(), static_cast<std::size_t>(chiavi));
    EXPECT_EQ(nomi.front(), "P0");
    EXPECT_EQ(nomi.back(), "P9999");
    EXPECT_EQ(reg.readText(Hive::LocalMachine, "software\\PRODOTTI\\p4321", "NOME"),
              "prodotto 4321");
    // The value keeps the spelling it had in the file, "Nome", even though its content and kind
    // are replaced through "nome".
    reg.writeNumber(Hive::LocalMachine, "Software\\Prodotti\\P4321", "nome", 7);
    EXPECT_EQ(reg.valueNames(Hive::LocalMachine, "Software\\Prodotti\\P4321"),
              (std::vector<std::string>{"Nome"}));
    EXPECT_EQ(reg.readText(Hive::LocalMachine, "Software\\Prodotti\\P4321", "Nome"), "7");
}

// A save that cannot be made says why, in Italian, and leaves the file as it was.
TEST_F(Registro, UnRegistroDiSolaLetturaNonSiScriveEDiceIlPerche) {
    os::Registry reg(os::Registry::defaultFile());
    reg.writeText(Hive::CurrentUser, "Software\\Qix", "x", "1");
    const fs::path file = os::Registry::defaultFile();
    const std::string prima = os::readFile(file.string(), 1000).content;
    // Only the file loses its write permission; the folder stays writable. On POSIX a save that
    // renames a new file over the old one would still succeed, so the refusal has to depend on the
    // mode of the file itself.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    try {
        reg.writeText(Hive::CurrentUser, "Software\\Qix", "x", "2");
        // Records the failure without leaving the test, so the checks on the file and on the value
        // still run.
        ADD_FAILURE() << "scritto su un file di sola lettura";
    } catch (const os::RegistryError& e) {
        EXPECT_EQ(std::string(e.what()), "Impossibile scrivere il registro \"" + file.string() +
                                             "\": file di sola lettura");
    }
    EXPECT_EQ(os::readFile(file.string(), 1000).content, prima);
    // The refused value must not linger in memory either: the same instance still answers with
    // what the file holds.
    EXPECT_EQ(reg.readText(Hive::CurrentUser, "Software\\Qix", "x"), "1");
}

TEST_F(Registro, UnValoreRiscrittoUgualeLasciaIlFileComE) {
    // The host start writes the dedicated profile at every start: only a change reaches the disk.
    os::Registry reg(os::Registry::defaultFile());
    reg.writeText(Hive::CurrentUser, kAcad, "Testo", "7");
    reg.writeNumber(Hive::CurrentUser, kAcad, "Numero", 7);
    const fs::path file = os::Registry::defaultFile();
    // One hour back is far beyond the resolution of file times, so a write made right now cannot
    // be mistaken for no write.
    const auto passato = fs::last_write_time(file) - std::chrono::hours(1);
    struct Caso {
        std::function<void()> scrivi;
        bool scritto;
        const char* perche;
    };
    // The cases run in order on the same registry and build on each other: the fourth leaves
    // Numero as text, the fifth leaves Testo at "8". The last writes that same "8", but under the
    // other root, where the key does not exist yet, so it must reach the disk.
    const Caso casi[] = {
        {[&] { reg.writeText(Hive::CurrentUser, kAcad, "Testo", "7"); }, false, "same text"},
        {[&] { reg.writeText(Hive::CurrentUser, kAcad, "TESTO", "7"); }, false,
         "same text, name in another case"},
        {[&] { reg.writeNumber(Hive::CurrentUser, kAcad, "Numero", 7); }, false, "same number"},
        {[&] { reg.writeText(Hive::CurrentUser, kAcad, "Numero", "7"); }, true,
         "the same digits as text: another kind"},
        {[&] { reg.writeText(Hive::CurrentUser, kAcad, "Testo", "8"); }, true, "another text"},
        {[&] { reg.writeText(Hive::LocalMachine, kAcad, "Testo", "8"); }, true, "the other root"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        // Set back before each case, since a case that writes moves the time forward and would
        // make the next one look written too.
        fs::last_write_time(file, passato);
        c.scrivi();
        EXPECT_EQ(fs::last_write_time(file) != passato, c.scritto);
    }
    EXPECT_EQ(reg.read(Hive::CurrentUser, kAcad, "Numero")->kind, os::RegistryValue::Kind::Text);
    EXPECT_EQ(reg.readText(Hive::CurrentUser, kAcad, "Testo"), "8");
}
