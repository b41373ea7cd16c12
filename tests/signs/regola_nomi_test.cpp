// The values the archive and the count derive from a library file's name, the
// road-code page holding an anchor for every entry listed, the sign options
// kept in the settings with a point and shown in the locale's form, the scale
// boxes' key filter and check, and the spins.
#include "prova_archivi.h"

#include "data/impostazioni.h"
#include "signs/casella_scala.h"
#include "signs/libreria_segnali.h"
#include "signs/opzioni_segnaletica.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace anulo;
namespace fs = std::filesystem;

// Each function is fed the row's expected input rather than the previous function's result, so a
// failure in one does not spill into the checks of the next. For "601 ATTRAVERSAMENTO PEDONALE -
// Fig.II 434 Art.145.dxf" the leading 6 is the category, the list entry drops that digit and the
// extension, and the block name drops the extension alone.
TEST(RegolaNomi, ValoriDerivatiDalNomeDelFile) {
    struct Caso {
        const char* file;
        int categoria;
        const char* voce;
        // "Art" plus the entry's last three characters, digits or not: "... Art.135" gives
        // "Art135", "... - 003" gives "Art003" and "... A60" gives "ArtA60".
        const char* ancora;
        const char* blocco;
        const char* descrizione;
        // What follows " - " in the block name; the description is what precedes it.
        const char* riferimento;
    };
    const Caso casi[] = {
        {"4ATTRAVERSAMENTO PEDONALE - Fig.II 303 Art.135.dwg", 4,
         "ATTRAVERSAMENTO PEDONALE - Fig.II 303 Art.135", "Art135",
         "4ATTRAVERSAMENTO PEDONALE - Fig.II 303 Art.135", "4ATTRAVERSAMENTO PEDONALE",
         "Fig.II 303 Art.135"},
        // The installation's files: the extension has four characters too.
        {"601 ATTRAVERSAMENTO PEDONALE - Fig.II 434 Art.145.dxf", 6,
         "01 ATTRAVERSAMENTO PEDONALE - Fig.II 434 Art.145", "Art145",
         "601 ATTRAVERSAMENTO PEDONALE - Fig.II 434 Art.145", "601 ATTRAVERSAMENTO PEDONALE",
         "Fig.II 434 Art.145"},
        // Support symbols and other first characters are no category.
        {"9SOSTEGNO PALINA - 003.dwg", 0, "SOSTEGNO PALINA - 003", "Art003",
         "9SOSTEGNO PALINA - 003", "9SOSTEGNO PALINA", "003"},
        {"0PROVA - Art.001.dwg", 0, "PROVA - Art.001", "Art001", "0PROVA - Art.001", "0PROVA",
         "Art.001"},
        // A "-" without blanks is part of the description; no " - ": no reference.
        {"7SEGNO-COMPOSTO - Mod.II 6 Art.083.dwg", 7, "SEGNO-COMPOSTO - Mod.II 6 Art.083", "Art083",
         "7SEGNO-COMPOSTO - Mod.II 6 Art.083", "7SEGNO-COMPOSTO", "Mod.II 6 Art.083"},
        {"Pass-Pedonale-Obliquo 250x600 A60.dwg", 0, "ass-Pedonale-Obliquo 250x600 A60", "ArtA60",
         "Pass-Pedonale-Obliquo 250x600 A60", "Pass-Pedonale-Obliquo 250x600 A60", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(CategoriaFile(c.file), c.categoria);
        EXPECT_EQ(VoceLista(c.file), c.voce);
        EXPECT_EQ(AncoraCodice(c.voce), c.ancora);
        EXPECT_EQ(NomeBlocco(c.file), c.blocco);
        EXPECT_EQ(DescrizioneBlocco(c.blocco), c.descrizione);
        EXPECT_EQ(RiferimentoBlocco(c.blocco), c.riferimento);
    }
    // The way back from a list entry to its file: the category digit that the entry lost is put in
    // front again. The folder part keeps its backslashes after a base path written with "/", and
    // the extension is ".dwg" even though the library's own files end in ".dxf".
    EXPECT_EQ(PercorsoVoce("/opt/AnuloCAD/", 4, casi[0].voce),
              "/opt/AnuloCAD/dwg\\segnali\\4ATTRAVERSAMENTO PEDONALE - Fig.II 303 Art.135.dwg");
    // The lists: only the tab's digit, in the files' order.
    const std::vector<std::string> file = {"1B - Art.116.dxf", "1A - Art.116.dxf",
                                           "9SOSTEGNO PALINA - 003.dxf", "2C - Art.122.dxf"};
    EXPECT_EQ(VociCategoria(file, 1), (std::vector<std::string>{"B - Art.116", "A - Art.116"}));
    EXPECT_TRUE(VociCategoria(file, 9).empty());
    // The "9SOSTEGNO" file does have category 0, yet asking for 0 must not list it.
    EXPECT_TRUE(VociCategoria(file, 0).empty());
}

TEST(RegolaNomi, LaPaginaDelCodiceHaUnAncoraPerOgniVoce) {
    const std::string pagina = prova::leggiTesto(fs::path(prova::cartellaInstallazione()) / "Help" /
                                                 "DPR_16-12-1992_n.495.htm");
    // Stops here, because with an empty page each entry below would be reported as lacking its
    // anchor.
    ASSERT_FALSE(pagina.empty());
    std::set<std::string> ancore;
    // The pattern itself contains )" and would end a plain raw string early, hence the "re"
    // delimiter. Only anchors of exactly three digits are collected.
    const std::regex nome(R"re(name="(Art[0-9]{3})")re");
    for (std::sregex_iterator it(pagina.begin(), pagina.end(), nome), fine; it != fine; ++it)
        ancore.insert((*it)[1]);
    const auto file =
        FileLibreria((fs::path(prova::cartellaInstallazione()) / "dwg" / "segnali").string());
    int voci = 0;
    for (int t = 1; t <= 7; ++t)
        for (const auto& v : VociCategoria(file, t)) {
            EXPECT_TRUE(ancore.count(AncoraCodice(v))) << v;
            ++voci;
        }
    // Keeps the test from passing with nothing checked when the library folder yields few or no
    // entries.
    EXPECT_GT(voci, 60);
    // The listing leaves out what is not a drawing.
    for (const auto& f : file)
        EXPECT_EQ(fs::path(f).extension(), ".dxf") << f;
}

TEST(CasellaScala, TastiEControllo) {
    struct Tasto {
        const char* testo;
        // A character code. Digits pass, a separator passes only if it is the given one and the
        // text has none yet, so "1" takes "," but "1,5" does not. Code 8 passes, while 13, letters
        // and the minus sign are refused.
        int tasto;
        char separatore;
        bool passa;
    };
    const Tasto tasti[] = {
        {"1", '5', ',', true},    {"1", ',', ',', true},  {"1", '.', ',', false},
        {"1,5", ',', ',', false}, {"1", '.', '.', true},  {"1.5", '.', '.', false},
        {"1", ',', '.', false},   {"", 'a', ',', false},  {"", 8, ',', true},
        {"", '-', ',', false},    {"12", 13, ',', false}, {"", '0', ',', true},
    };
    for (const auto& t : tasti) {
        SCOPED_TRACE(std::string(t.testo) + " + " + std::to_string(t.tasto));
        EXPECT_EQ(TastoScalaAmmesso(t.testo, t.tasto, t.separatore), t.passa);
    }
    struct Controllo {
        const char* testo;
        char separatore;
        bool valido;
        // The text after the check, which may rewrite it: a leading separator gains a zero, as
        // ",5" becomes "0,5". Refused texts come back unchanged.
        const char* dopo;
    };
    const Controllo controlli[] = {
        {",5", ',', true, "0,5"}, {",25", ',', true, "0,25"}, {",0", ',', true, "0,0"},
        {".5", '.', true, "0.5"}, {"0", ',', false, "0"},     {"0,0", ',', false, "0,0"},
        {"", ',', false, ""},     {"abc", ',', false, "abc"}, {"8,5", ',', true, "8,5"},
    };
    for (const auto& c : controlli) {
        SCOPED_TRACE(c.testo);
        // A fresh copy, since ValidaScala changes its argument in place.
        std::string t = c.testo;
        EXPECT_EQ(ValidaScala(t, c.separatore), c.valido);
        EXPECT_EQ(t, c.dopo);
    }
}

TEST(CasellaScala, SpinTraUnoECento) {
    struct Caso {
        const char* separatore;
        const char* testo;
        double passo;
        // No value when the text is not a number. Otherwise the sum is held between 1 and 100:
        // "1,5" less 1 would be 0,5 and gives "1", "99,5" plus 1 would be 100,5 and gives "100".
        std::optional<std::string> atteso;
    };
    const Caso casi[] = {
        {",", "8,5", 1, "9,5"},     {".", "8.5", -1, "7.5"},      {",", "1,5", -1, "1"},
        {",", "100", 1, "100"},     {",", "1", -1, "1"},          {",", "99,5", 1, "100"},
        {",", "", 1, std::nullopt}, {",", "x", -1, std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.separatore) + " " + c.testo);
        // PassoSpin is not passed a separator; it takes it from the shared state.
        stato().Ambiente.SeparatoreDecimale = c.separatore;
        EXPECT_EQ(PassoSpin(c.testo, c.passo), c.atteso);
    }
    // The last row leaves a comma in the shared state, and no fixture here resets it for later
    // tests.
    stato().Ambiente.SeparatoreDecimale = ".";
}

// The base fixture points the configuration folder at one of the test's own, so the writes below
// stay out of other settings.
class OpzioniSegnaletica : public prova::ProvaArchivi {};

TEST_F(OpzioniSegnaletica, SalvateColPuntoMostrateNelLocale) {
    struct Caso {
        const char* separatoreScrittura;
        const char* htesto;
        const char* memorizzato;
        const char* separatoreLettura;
        const char* mostrato;
    };
    const Caso casi[] = {
        {",", "8,5", "8.5", ".", "8.5"}, // never 85 in a point locale
        {",", "8,5", "8.5", ",", "8,5"},
        {".", "12.25", "12.25", ",", "12,25"},
        {".", "7", "7", ",", "7"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.htesto);
        stato().Ambiente.SeparatoreDecimale = c.separatoreScrittura;
        ASSERT_TRUE(ScriviOpzioniSegnale({"3", c.htesto, "5"}));
        EXPECT_EQ(LeggiImpostazione(imp::Htesto), c.memorizzato);
        // Changed between writing and reading, so that the stored form is shown not to depend on
        // the locale that wrote it.
        stato().Ambiente.SeparatoreDecimale = c.separatoreLettura;
        const OpzioniSegnale o = LeggiOpzioniSegnale();
        EXPECT_EQ(o.htesto, c.mostrato);
        EXPECT_EQ(o.scala, "5");
        EXPECT_EQ(o.modello, "3");
    }
    // What an older release stored with a comma reads as the same number.
    stato().Ambiente.SeparatoreDecimale = ".";
    // Written directly, because ScriviOpzioniSegnale would have stored a point.
    ScriviImpostazione(imp::Htesto, "8,5");
    EXPECT_EQ(LeggiOpzioniSegnale().htesto, "8.5");
    // Unreadable values fall back to their defaults.
    ScriviImpostazione(imp::Htesto, "otto");
    ScriviImpostazione(imp::ScalaSimbolo, "0");
    ScriviImpostazione(imp::ModelloLeader, "7");
    const OpzioniSegnale o = LeggiOpzioniSegnale();
    EXPECT_EQ(o.htesto, "8");
    EXPECT_EQ(o.scala, "5");
    EXPECT_EQ(o.modello, "2");
    // A box that is no number is never stored.
    EXPECT_FALSE(ScriviOpzioniSegnale({"2", "", "5"}));
    // The refused write left the earlier value in place, and reading it as the default "8" had not
    // overwritten it either.
    EXPECT_EQ(LeggiImpostazione(imp::Htesto), "otto");
}
