// The registry-access component and the general registry class on the
// emulated registry: missing keys and values, keys created with their
// parents, value kinds, numbered errors, file types under HKEY_CLASSES_ROOT
// (the emulated one), and another computer's registry out of reach.
#include "data/c_registry.h"
#include "data/registro.h"
#include "data/stato.h"
#include "platform/os/processes.h"
#include "platform/os/registry.h"
#include "support/esegui_comando.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

using namespace anulo;
using os::Hive;

namespace {

// Gives each test its own registry file: SetUp points the configuration folder at an empty
// directory before anything touches the registry, so keys left by one test can't satisfy another.
class RegistroProva : public testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests of this fixture never share one.
        dir = prova::cartellaVuota(std::string("registro_programma/") +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
        // The last argument, 1, replaces a value already present in the environment, so a
        // developer's own setting can't leak into the test.
        setenv("ANULOCAD_CONFIG_DIR", dir.c_str(), 1);
        AzzeraStato();
    }
    void TearDown() override { unsetenv("ANULOCAD_CONFIG_DIR"); }
    std::filesystem::path dir;
};

// The error `azione` raises: its number and text (0 and "" when none).
std::pair<std::int32_t, std::string> errore(const std::function<void()>& azione) {
    // Only ErroreCRegistry is caught; any other exception leaves the helper and fails the test. An
    // action that raises nothing yields 0, which can't match the 26001 the callers expect.
    try {
        azione();
    } catch (const ErroreCRegistry& e) {
        // Checked here so that every error caught through this helper also proves its source,
        // which is built from the running executable's name, and that what() carries the same text
        // as descrizione.
        EXPECT_EQ(e.sorgente, os::executableName() + ".cRegistry");
        EXPECT_EQ(e.what(), e.descrizione);
        return {e.numero, e.descrizione};
    }
    return {0, ""};
}

// A deep path on purpose: one write below it must create every level. It is a plain pointer, so
// callers wrap it in std::string before appending a subkey.
const char* kProfilo = "Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D001:410\\Profiles\\AnuloCAD2014";

} // namespace

TEST_F(RegistroProva, RegistroLeggeScriveECancella) {
    Registro& r = RegistroAnulo();
    EXPECT_EQ(&r, &RegistroAnulo()); // one instance
    // The instance is the one the shared state holds, not a separate static object.
    EXPECT_EQ(stato().Ambiente.Registro.get(), &r);

    // Seeded with a known text so that the failed read below can be seen not to touch its output
    // argument.
    std::string testo = "prima";
    EXPECT_FALSE(r.LeggiValore(HKEY_CURRENT_USER, kProfilo, "Support", testo));
    EXPECT_EQ(testo, "prima");                                   // left as it was
    EXPECT_FALSE(r.CancellaChiave(HKEY_CURRENT_USER, kProfilo)); // missing: no harm

    // The key and every key above it are created.
    EXPECT_TRUE(r.ScriviValore(HKEY_CURRENT_USER, std::string(kProfilo) + "\\General", "Support",
                               "C:\\AnuloCAD\\Support;"));
    EXPECT_TRUE(os::registry().keyExists(Hive::CurrentUser, "Software\\Autodesk\\AutoCAD"));
    // Key and value names are given in a different case from the one they were written in: lookup
    // ignores case.
    EXPECT_TRUE(r.LeggiValore(HKEY_CURRENT_USER,
                              "software\\autodesk\\autocad\\r19.1\\acad-d001:410\\profiles\\"
                              "anulocad2014\\GENERAL",
                              "support", testo));
    EXPECT_EQ(testo, "C:\\AnuloCAD\\Support;");
    // The empty name is the default value; a number reads as decimal text.
    EXPECT_TRUE(r.ScriviValore(HKEY_CURRENT_USER,
                               "Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D001:410\\Profiles", "",
                               "AnuloCAD2014"));
    EXPECT_TRUE(r.LeggiValore(HKEY_CURRENT_USER,
                              "Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D001:410\\Profiles", "",
                              testo));
    EXPECT_EQ(testo, "AnuloCAD2014");
    // Written straight through the platform registry, to have a numeric value that Registro must
    // turn into text: 1040 becomes "1040".
    os::registry().writeNumber(Hive::LocalMachine, "Software\\Prova", "Lingua", 1040);
    EXPECT_TRUE(r.LeggiValore(HKEY_LOCAL_MACHINE, "Software\\Prova", "Lingua", testo));
    EXPECT_EQ(testo, "1040");

    // Deleting takes the keys below too; other roots are refused.
    EXPECT_TRUE(r.CancellaChiave(HKEY_CURRENT_USER, kProfilo));
    // The General subkey was created by the first write, so its absence shows that the deletion
    // went down the tree. cRegistry's DeleteKey behaves differently and refuses a key that has
    // subkeys.
    EXPECT_FALSE(os::registry().keyExists(Hive::CurrentUser, std::string(kProfilo) + "\\General"));
    // HKEY_CLASSES_ROOT is refused here, though cRegistry accepts it; the two classes don't
    // support the same roots.
    EXPECT_FALSE(r.ScriviValore(HKEY_CLASSES_ROOT, ".anu", "", "x"));
    EXPECT_FALSE(r.LeggiValore(0x80000003, "x", "", testo));
}

TEST_F(RegistroProva, RegistroDanneggiatoDàFalsoSenzaEccezioni) {
    // The unquoted word after "=" makes the file unreadable as a registry. The temporary stream
    // closes at the end of this statement, so the text is on disk before the first registry call.
    std::ofstream(os::Registry::defaultFile()) << "[HKEY_CURRENT_USER\\A]\n\"x\"=rotto\n";
    std::string testo;
    // Read, write and delete must each report the damage as false; an exception escaping from any
    // of them would fail the test.
    EXPECT_FALSE(RegistroAnulo().LeggiValore(HKEY_CURRENT_USER, "A", "x", testo));
    EXPECT_FALSE(RegistroAnulo().ScriviValore(HKEY_CURRENT_USER, "A", "y", "1"));
    EXPECT_FALSE(RegistroAnulo().CancellaChiave(HKEY_CURRENT_USER, "A"));
}

TEST_F(RegistroProva, CRegistryTipiDiValore) {
    cRegistry c;
    c.ClassKey(HKEY_CURRENT_USER);
    c.SectionKey("Software\\Prova\\Valori");
    EXPECT_FALSE(c.KeyExists());
    // Default is what Value() hands back when the key or value is missing, so a recognisable text
    // tells a miss from an empty value.
    c.Default(std::string("nessuno"));
    c.ValueKey("Testo");
    EXPECT_EQ(c.Value(), ValoreRegistro(std::string("nessuno"))); // missing: Default

    // The kind asked for when writing and the kind found when reading are kept apart because they
    // can differ: "Variabili" is written as REG_SZ and comes back as REG_EXPAND_SZ, while "50%%",
    // with nothing between the signs, goes the other way.
    struct Caso {
        const char* nome;
        std::int32_t tipo;
        ValoreRegistro scritto, letto;
        std::int32_t tipoLetto;
    };
    // Must be set before the loop, since variables are expanded on reading. An undefined name, as
    // in "Ignota", is left as written.
    setenv("ANULO_PROVA_CARTELLA", "/opt/prova", 1);
    const std::vector<Caso> casi = {
        {"Testo", REG_SZ, std::string("AnuloCAD"), std::string("AnuloCAD"), REG_SZ},
        {"Vuoto", REG_SZ, std::string(), std::string(), REG_SZ},
        // Two "%" with something between: stored as a text with variables, read expanded.
        {"Variabili", REG_SZ, std::string("%ANULO_PROVA_CARTELLA%\\x"),
         std::string("/opt/prova\\x"), REG_EXPAND_SZ},
        {"Ignota", REG_EXPAND_SZ, std::string("%NON_DEFINITA_ANULO%"),
         std::string("%NON_DEFINITA_ANULO%"), REG_EXPAND_SZ},
        {"Percento", REG_EXPAND_SZ, std::string("50%%"), std::string("50%%"), REG_SZ},
        {"Byte", REG_BINARY, std::vector<std::uint8_t>{0, 1, 0xfe},
         std::vector<std::uint8_t>{0, 1, 0xfe}, REG_BINARY},
        {"Numero", REG_DWORD, std::int32_t(-5), std::int32_t(-5), REG_DWORD},
        {"NumeroTesto", REG_DWORD, std::string("1040"), std::int32_t(1040), REG_DWORD},
        {"GrandeFinale", REG_DWORD_BIG_ENDIAN, std::int32_t(0x01020304), std::int32_t(0x01020304),
         REG_DWORD},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        c.ValueKey(k.nome);
        c.ValueType(k.tipo);
        c.Value(k.scritto);
        // Clears the kind used for the write, so the one checked below can only come from the
        // read. For the same reason Value() has to be called before ValueType().
        c.ValueType(0);
        EXPECT_EQ(c.Value(), k.letto);
        EXPECT_EQ(c.ValueType(), k.tipoLetto);
    }
    EXPECT_TRUE(c.KeyExists()); // created by the first write, with its parents
    EXPECT_TRUE(os::registry().keyExists(Hive::CurrentUser, "Software\\Prova"));

    // Kinds written by others: big-endian numbers and lists of texts.
    os::registry().writeRaw(Hive::CurrentUser, "Software\\Prova\\Valori", "BE", 5, {0, 0, 1, 2});
    // The explicit length 5 keeps the embedded NULs, which a plain C string would cut at the first
    // one: "a", NUL, "b", NUL and the closing NUL.
    os::registry().writeRaw(Hive::CurrentUser, "Software\\Prova\\Valori", "Elenco", 7,
                            os::utf16FromText(std::string("a\0b\0\0", 5)));
    c.ValueKey("BE");
    EXPECT_EQ(c.Value(), ValoreRegistro(std::int32_t(0x0102)));
    EXPECT_EQ(c.ValueType(), REG_DWORD_BIG_ENDIAN);
    c.ValueKey("Elenco");
    EXPECT_EQ(c.Value(), ValoreRegistro(std::string("a\0b\0", 4))); // less the final NUL
    EXPECT_EQ(c.ValueType(), REG_MULTI_SZ);

    std::vector<std::string> nomi;
    // Starts at -1 so that a count of 0 can't be mistaken for a variable nobody assigned.
    std::int32_t n = -1;
    EXPECT_TRUE(c.EnumerateValues(nomi, n));
    // Nine values from the table plus BE and Elenco make 11. The vector holds 12 because names
    // start at index 1, in the order they were written.
    EXPECT_EQ(n, 11);
    // ASSERT stops the test here if the size is wrong, since the next lines index up to 11.
    ASSERT_EQ(nomi.size(), 12u);
    EXPECT_EQ(nomi[1], "Testo");
    EXPECT_EQ(nomi[11], "Elenco");
    c.SectionKey("Software");
    // Only direct children are listed: Valori lies under Prova and isn't counted.
    EXPECT_TRUE(c.EnumerateSections(nomi, n));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(nomi[1], "Prova");
    c.SectionKey("Software\\Manca");
    EXPECT_TRUE(c.EnumerateSections(nomi, n)); // true, with nothing in it
    EXPECT_EQ(n, 0);
}

TEST_F(RegistroProva, CRegistryValueExEPredefinito) {
    cRegistry c;
    // With five arguments ValueEx reads, the last being the default; with six it writes. Either
    // way it moves the object to the given root and section, as the next two checks show.
    EXPECT_EQ(c.ValueEx(HKEY_LOCAL_MACHINE, "Software\\X", "Manca", REG_DWORD, std::int32_t(7)),
              ValoreRegistro(std::int32_t(7)));
    EXPECT_EQ(c.ClassKey(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(c.SectionKey(), "Software\\X");
    // An empty text of kind 1 writes the default instead.
    c.ValueEx(HKEY_LOCAL_MACHINE, "Software\\X", "Nome", REG_SZ, std::string("predefinito"),
              std::string());
    EXPECT_EQ(os::registry().readText(Hive::LocalMachine, "Software\\X", "Nome"), "predefinito");
    c.ValueEx(HKEY_LOCAL_MACHINE, "Software\\X", "Nome", REG_SZ, std::string("predefinito"),
              std::string("dato"));
    // The default is an empty variant, so the text returned can only be the stored one.
    EXPECT_EQ(c.ValueEx(HKEY_LOCAL_MACHINE, "Software\\X", "Nome", REG_SZ, std::monostate{}),
              ValoreRegistro(std::string("dato")));
}

TEST_F(RegistroProva, CRegistryErroriNumerati) {
    cRegistry c;
    c.ClassKey(HKEY_CURRENT_USER);
    c.SectionKey("Software\\Manca");
    c.ValueKey("v");
    // 0x80000001 taken as a signed 32-bit number is -2147483648 + 1.
    const std::string hkcu = "-2147483647"; // HKEY_CURRENT_USER as the texts show it
    struct Caso {
        const char* cosa;
        std::function<void()> azione;
        std::int32_t numero;
        std::string testo;
    };
    // The actions capture c by reference and run in table order on whatever state it has then. The
    // two missing-key cases come first, before any write could create the section. Texts are
    // compared whole, punctuation included.
    const std::vector<Caso> casi = {
        {"chiave mancante", [&] { c.DeleteKey(); }, 26001,
         "Failed to delete registry Key: '" + hkcu + "',Section: 'Software\\Manca"},
        {"valore di chiave mancante", [&] { c.DeleteValue(); }, 26001,
         "Failed to open key '" + hkcu + "',Section: 'Software\\Manca' for delete access"},
        {"tipo senza scrittura",
         [&] {
             // No write has succeeded yet at this point, so the message ends with an empty value.
             c.ValueType(REG_MULTI_SZ);
             c.Value(std::string("a"));
         },
         26001,
         "Failed to set registry value Key: '" + hkcu +
             "',Section: 'Software\\Manca',Key: 'v' to value: ''"},
        {"byte che non sono byte",
         [&] {
             c.ValueType(REG_BINARY);
             c.Value(std::string("a"));
         },
         26001,
         "Failed to set registry value Key: '" + hkcu +
             "',Section: 'Software\\Manca',Key: 'v' to value: ''"},
        {"radice sconosciuta",
         [&] {
             c.ClassKey(0x80000003);
             c.CreateKey();
         },
         26001, "Failed to create registry Key: 'Software\\Manca"},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.cosa);
        // The last case changes the root inside its action; setting it again each time keeps the
        // cases independent of their order in this respect.
        c.ClassKey(HKEY_CURRENT_USER);
        EXPECT_EQ(errore(k.azione), std::make_pair(k.numero, k.testo));
    }
    // The message names the last value written, not the refused one.
    c.ClassKey(HKEY_CURRENT_USER);
    c.ValueType(REG_DWORD);
    // This write also creates Software\Manca with the value v, which the deletion checks further
    // down rely on.
    c.Value(std::int32_t(12));
    c.ValueType(REG_DWORD);
    // Text is accepted for a REG_DWORD only if it converts to a number: "1040" did in the kinds
    // test, "dodici" doesn't.
    EXPECT_EQ(errore([&] { c.Value(std::string("dodici")); }).second,
              "Failed to set registry value Key: '" + hkcu +
                  "',Section: 'Software\\Manca',Key: 'v' to value: '12'");

    // A key with keys below it is not deleted; an empty one is; a value is.
    c.SectionKey("Software");
    EXPECT_EQ(errore([&] { c.DeleteKey(); }).first, 26001);
    EXPECT_TRUE(os::registry().keyExists(Hive::CurrentUser, "Software\\Manca"));
    c.SectionKey("Software\\Manca");
    c.ValueKey("v");
    EXPECT_TRUE(c.DeleteValue());
    // The key still exists but the value is gone, so the text differs from the earlier one about a
    // key that couldn't be opened.
    EXPECT_EQ(errore([&] { c.DeleteValue(); }).second,
              "Failed to delete registry Key: '" + hkcu + "',Section: 'Software\\Manca',Key: 'v");
    EXPECT_TRUE(c.DeleteKey());
    EXPECT_FALSE(c.KeyExists());
    c.SectionKey("Software\\Nuova\\Chiave");
    EXPECT_TRUE(c.CreateKey());
    EXPECT_TRUE(c.KeyExists());
}

TEST_F(RegistroProva, CRegistryAltroComputerNonRaggiungibile) {
    cRegistry c;
    // Names given and names kept: "ab" is dropped like an empty name, "pc1" gains the leading
    // backslashes, and a name that already has them is unchanged.
    const std::pair<const char*, const char*> nomi[] = {
        {"", ""}, {"ab", ""}, {"pc1", "\\\\pc1"}, {"\\\\server", "\\\\server"}};
    for (const auto& [dato, atteso] : nomi) {
        c.Machine(dato);
        EXPECT_EQ(c.Machine(), atteso) << dato;
    }
    // The same key and value exist locally, so a read that fell back to this computer would return
    // "locale" instead of the default.
    os::registry().writeText(Hive::CurrentUser, "Software\\Y", "v", "locale");
    c.Machine("ufficio");
    c.ClassKey(HKEY_CURRENT_USER);
    c.SectionKey("Software\\Y");
    c.ValueKey("v");
    c.Default(std::string("non raggiunto"));
    EXPECT_EQ(c.Value(), ValoreRegistro(std::string("non raggiunto")));
    EXPECT_FALSE(c.KeyExists());
    EXPECT_EQ(errore([&] { c.Value(std::string("remoto")); }).first, 26001);
    EXPECT_EQ(errore([&] { c.DeleteKey(); }).first, 26001);
    std::vector<std::string> v;
    std::int32_t n = -1;
    // An unreachable computer enumerates like a missing key: true with a count of 0, although the
    // local key holds one value.
    EXPECT_TRUE(c.EnumerateValues(v, n));
    EXPECT_EQ(n, 0);
    // Nothing of the local registry changed.
    EXPECT_EQ(os::registry().readText(Hive::CurrentUser, "Software\\Y", "v"), "locale");
}

TEST_F(RegistroProva, CRegistryTipiDiFileNelRegistroEmulato) {
    cRegistry c;
    // The path is trimmed and quoted because it contains spaces, and the extension is given
    // without its dot. The flags ask for print and install verbs but no new verb; empty texts fall
    // back to built-in ones such as "&Open". The final 0 is the icon index.
    EXPECT_TRUE(c.CreateEXEAssociation("  /opt/AnuloCAD 2014/AnuloCAD 2014 ", "AnuloCAD.Progetto",
                                       "Progetto AnuloCAD", "anu", "", true, "", false, "", true,
                                       "", 0));
    // Reads the default value directly from the machine-wide classes key, so the checks don't
    // depend on cRegistry's own reading.
    const auto classi = [](const std::string& k) {
        return os::registry().readText(Hive::LocalMachine, "SOFTWARE\\Classes\\" + k, "");
    };
    const std::string exe = "\"/opt/AnuloCAD 2014/AnuloCAD 2014\"";
    EXPECT_EQ(classi(".anu"), "AnuloCAD.Progetto");
    EXPECT_EQ(classi("AnuloCAD.Progetto"), "Progetto AnuloCAD");
    EXPECT_EQ(classi("AnuloCAD.Progetto\\shell\\open"), "&Open");
    EXPECT_EQ(classi("AnuloCAD.Progetto\\shell\\open\\command"), exe + " \"%1\"");
    EXPECT_EQ(classi("AnuloCAD.Progetto\\shell\\print"), "&Print");
    EXPECT_EQ(classi("AnuloCAD.Progetto\\shell\\print\\command"), exe + " /p \"%1\"");
    EXPECT_EQ(classi("AnuloCAD.Progetto\\shell\\add"), "&Install anu");
    EXPECT_EQ(classi("AnuloCAD.Progetto\\shell\\add\\command"), exe + " /a \"%1\"");
    // A verb whose flag is false leaves no key at all, rather than an empty one.
    EXPECT_FALSE(os::registry().keyExists(Hive::LocalMachine,
                                          "SOFTWARE\\Classes\\AnuloCAD.Progetto\\shell\\new"));
    EXPECT_EQ(classi("AnuloCAD.Progetto\\DefaultIcon"), exe + ",0");
    // HKEY_CLASSES_ROOT reads the same keys.
    c.ClassKey(HKEY_CLASSES_ROOT);
    c.SectionKey(".ANU");
    c.ValueKey("");
    EXPECT_EQ(c.Value(), ValoreRegistro(std::string("AnuloCAD.Progetto")));

    // A quoted path stays as it is; the open text given is used; no icon below 0.
    c.CreateEXEAssociation("\"/x/y\"", "Altra", "Altra", "xyz", "A&pri", false, "", true, "", false,
                           "", -1);
    EXPECT_EQ(classi("Altra\\shell\\open"), "A&pri");
    EXPECT_EQ(classi("Altra\\shell\\open\\command"), "\"/x/y\" \"%1\"");
    // This call turns on the new verb that the first one left out; its command passes /n before
    // the file.
    EXPECT_EQ(classi("Altra\\shell\\new\\command"), "\"/x/y\" /n \"%1\"");
    EXPECT_FALSE(
        os::registry().keyExists(Hive::LocalMachine, "SOFTWARE\\Classes\\Altra\\DefaultIcon"));

    c.CreateAdditionalEXEAssociations("AnuloCAD.Progetto",
                                      {"verifica", "&Verifica", "\"/x\" /v \"%1\""});
    EXPECT_EQ(classi("AnuloCAD.Progetto\\shell\\verifica"), "&Verifica");
    EXPECT_EQ(classi("AnuloCAD.Progetto\\shell\\verifica\\command"), "\"/x\" /v \"%1\"");
    // The list is read in groups of three, so two items are refused. The number differs from the
    // general 26001, and the cast brings it to the signed type of numero.
    EXPECT_EQ(errore([&] {
                  c.CreateAdditionalEXEAssociations("AnuloCAD.Progetto", {"a", "b"});
              }),
              std::make_pair(static_cast<std::int32_t>(0x800469AC),
                             std::string("Invalid parameter list passed to "
                                         "CreateAdditionalEXEAssociations - expected "
                                         "Name/Text/Command")));
    // The list is well formed this time, so the error comes from the class not being registered.
    EXPECT_EQ(errore([&] {
                  c.CreateAdditionalEXEAssociations("Manca", {"a", "b", "c"});
              }),
              std::make_pair(static_cast<std::int32_t>(0x800469AD),
                             std::string("Error - attempt to create additional associations "
                                         "before class defined.")));
    // The refused call must not leave a half-made class behind.
    EXPECT_FALSE(os::registry().keyExists(Hive::LocalMachine, "SOFTWARE\\Classes\\Manca"));
}
