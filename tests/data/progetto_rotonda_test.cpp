// The project-data component and its ".anu" files: round trips, the shipped
// default projects, damaged files refused without a change, atomic saves.
#include "data/progetto_rotonda.h"

#include "data/prova_dati.h"

#include <gtest/gtest.h>

#include <functional>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

// Sample project built from values that are hard to carry through a text file: blanks, quotes,
// escapes, accents, fractions and extreme sizes. The damaged-file cases search the saved text for
// exact lines such as "LargIngresso = 3.3", so changing a value here can break them.
ProgettoRotonda progettoDiProva() {
    ProgettoRotonda p;
    p.NumeroRami(4);
    // A leap day, valid in 2024. The damaged-file test turns the year into 2023, where the date
    // doesn't exist.
    p.DataProgetto = std::chrono::year(2024) / 2 / 29;
    p.NomeProgetto = "  Rotatoria \"Nord\" "; // blanks and quotes belong to the name
    p.Comune = "Comune di Forlì";
    // A backslash, a line break and a tab: the writer has to escape them, or the text would spill
    // onto a second line of the file.
    p.Localita = "Via a\\b\ncapo\tfine";
    // Comma, point and nothing at all: these fields are texts and must come back exactly so, with
    // no conversion or default filled in.
    p.LargCorsiaAnello = "7,5";
    p.LargFasciaVal = "1.5";
    p.LargBanchina = "";
    p.NumeroCorsie = "2";
    for (int i = 1; i <= 4; ++i) {
        RecordRamo& r = p.Ramo("Ramo" + std::to_string(i));
        r.NomeRamo = "Strada " + std::to_string(i) + " è";
        r.DiametroInscritto = 24.3f;
        r.LargIngresso = 3.3f;
        // From 4.5 to 7.5, different for each arm, so records swapped or written twice don't
        // compare equal.
        r.LargAccesso = 3.5f + static_cast<float>(i);
        r.LungSvasatura = 9999;
        r.RaggioIngresso = 12.345f;
        r.AngoloConflitto = 0.1f;
        r.LargUscita = 4.5f;
        r.LargStradaUscita = -1.9f;
        // Written out as 0.001 and not with an exponent. The missing-entry case looks for that
        // spelling, as another does for the 0.000000001 of the last ordinate.
        r.RaggioUscita = 1e-3f;
        r.CorsieUscita = 2;
        r.OffsetIsola = 0.8f;
        r.LargIsola = 30;
        r.RaggioSmussoIsola = 0.5f;
        r.RamoBeta = static_cast<float>(5 - i);
        r.AngoloBeta = 47.123f;
        r.AsseX1 = 1492345.678901234; // national grid coordinates keep every digit
        r.AsseY1 = 4876543.21;
        r.AsseX2 = -0.1;
        r.AsseY2 = 1e-9;
    }
    return p;
}

// Adds nothing to its base and serves as the suite name for the tests on the component alone.
class Progetto : public prova::ProvaDati {};

} // namespace

// Three trips: write and read, write again from what was read, and read a copy edited in the
// Windows manner. All must give the same project.
TEST_F(Progetto, AndataERitornoConservaOgniValore) {
    const auto cartella = prova::cartellaTemporanea("andata_ritorno");
    const std::string file = (cartella / "progetto.anu").string();
    ProgettoRotonda scritto = progettoDiProva();
    ASSERT_TRUE(scritto.Salva(file)) << scritto.UltimoErrore();

    ProgettoRotonda letto;
    const auto esito = letto.Carica(file);
    ASSERT_TRUE(esito.ok) << esito.messaggio;
    EXPECT_TRUE(letto == scritto);
    EXPECT_EQ(letto.NomeProgetto, "  Rotatoria \"Nord\" ");
    EXPECT_EQ(letto.Localita, "Via a\\b\ncapo\tfine");
    // Exact equality of singles is intended: the decimal text must have enough digits to give back
    // the very same value.
    EXPECT_EQ(letto.Ramo("Ramo1").LargIngresso, 3.3f);
    EXPECT_EQ(letto.Ramo("Ramo1").AsseX1, 1492345.678901234);

    // The file is text a person can read, and saving what was read gives it back.
    const std::string testo = prova::leggiTesto(file);
    // The shortest text that identifies the single: widened to double it would read about
    // 3.29999995. The line end in the search rules out further digits.
    EXPECT_NE(testo.find("LargIngresso = 3.3\n"), std::string::npos) << testo;
    EXPECT_NE(testo.find("Comune = \"Comune di Forlì\"\n"), std::string::npos);
    const std::string file2 = (cartella / "copia.anu").string();
    ASSERT_TRUE(letto.Salva(file2));
    // Byte for byte, so a load followed by a save loses nothing and the form of the file is
    // stable.
    EXPECT_EQ(prova::leggiTesto(file2), testo);

    // Edited on Windows: a byte-order mark, CR LF line ends, comments and blank lines.
    std::string windows = "\xEF\xBB\xBF# progetto modificato a mano\r\n\r\n";
    // Each line feed gains a carriage return. The line break inside Localita is not affected
    // because the file holds it escaped, so the project still compares equal. The lines put in
    // front also show that the header need not be on the first line.
    for (char c : testo) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string file3 = (cartella / "windows.anu").string();
    prova::scriviTesto(file3, windows);
    ProgettoRotonda daWindows;
    const auto esito3 = daWindows.Carica(file3);
    ASSERT_TRUE(esito3.ok) << esito3.messaggio;
    EXPECT_TRUE(daWindows == scritto);
}

// Checks the five default projects as they are installed: their count agrees with the name, their
// values are the expected ones, and they are already in the form the writer produces.
TEST_F(Progetto, ProgettiDiDefault) {
    const auto cartella = prova::cartellaTemporanea("default");
    const char* lettere = "ABCDEFG";
    for (int n = 3; n <= 7; ++n) {
        SCOPED_TRACE(n);
        // The name uses a backslash as the program does, and nativePath() turns it into a real
        // path under the installation folder.
        const std::string nome = "Support\\default" + std::to_string(n) + ".anu";
        ProgettoRotonda p;
        const auto esito = p.Carica(os::nativePath(nome, stato().Ambiente.PercorsoApp));
        ASSERT_TRUE(esito.ok) << esito.messaggio;
        EXPECT_EQ(p.NumeroRami(), n);
        // The empty pages' texts of the ring page.
        EXPECT_EQ(p.LargCorsiaAnello, "7");
        EXPECT_EQ(p.LargFasciaVal, "1");
        EXPECT_EQ(p.LargBanchina, "1");
        EXPECT_EQ(p.NumeroCorsie, "1");
        for (int i = 1; i <= n; ++i) {
            SCOPED_TRACE(i);
            const RecordRamo& r = p.Ramo("Ramo" + std::to_string(i));
            EXPECT_EQ(r.NomeRamo, std::string("Ramo ") + lettere[i - 1]);
            EXPECT_EQ(r.DiametroInscritto, 70);
            EXPECT_EQ(r.LargIngresso, 4.5f);
            EXPECT_EQ(r.LargAccesso, 3.5f);
            EXPECT_EQ(r.LungSvasatura, 25);
            EXPECT_EQ(r.RaggioIngresso, 12);
            EXPECT_EQ(r.LargUscita, 4.5f);
            EXPECT_EQ(r.LargStradaUscita, 3.5f);
            EXPECT_EQ(r.RaggioUscita, 12);
            EXPECT_EQ(r.OffsetIsola, 0.8f);
            EXPECT_EQ(r.RaggioSmussoIsola, 0.5f);
            EXPECT_EQ(r.LargIsola, 5);
            EXPECT_EQ(r.CorsieUscita, 1);
            EXPECT_EQ(r.RamoBeta, 0);
            // A new design must pass the arm page's checks as it comes.
            EXPECT_GT(r.LargIngresso, r.LargAccesso);
            EXPECT_GE(r.AngoloConflitto, 0.01f);
            EXPECT_LE(r.AngoloConflitto, 77);
        }
        // Ring checks: apron plus carriageway below the radius.
        EXPECT_LT(1.0 + 7.0, p.Ramo("Ramo1").DiametroInscritto / 2);

        // Saved again it is the same file, and it loads back equal.
        const std::string copia = (cartella / ("default" + std::to_string(n) + ".anu")).string();
        ASSERT_TRUE(p.Salva(copia)) << p.UltimoErrore();
        // The comparison covers the whole text, so a default project edited by hand must keep the
        // writer's own spacing, order and number format. An added comment line would fail here.
        EXPECT_EQ(prova::leggiTesto(copia),
                  prova::leggiTesto(os::nativePath(nome, prova::cartellaInstallazione())));
        ProgettoRotonda q;
        ASSERT_TRUE(q.Carica(copia).ok);
        EXPECT_TRUE(q == p);
    }
}

// Paths chosen by the user are taken literally, with neither case matching nor backslash
// conversion. The shipped files are looked up more loosely, through nativePath(). The test needs a
// case-sensitive file system, where the two names can exist side by side.
TEST_F(Progetto, IPercorsiDellUtenteSonoUsatiComeDati) {
    const auto cartella = prova::cartellaTemporanea("percorsi_utente");
    ProgettoRotonda altro = progettoDiProva();
    const std::string minuscolo = (cartella / "rotonda.anu").string();
    ASSERT_TRUE(altro.Salva(minuscolo));
    const std::string testoAltro = prova::leggiTesto(minuscolo);

    // "Rotonda.anu" is another file: saving it leaves "rotonda.anu" alone.
    ProgettoRotonda nuovo = progettoDiProva();
    // Fewer arms and another name, so the two files differ and an overwrite of the first would
    // show.
    nuovo.NumeroRami(3);
    nuovo.NomeProgetto = "Rotonda";
    const std::string maiuscolo = (cartella / "Rotonda.anu").string();
    ProgettoRotonda prima;
    // Only the lowercase file exists at this point. A lookup that ignored case would open it and
    // the save would then hit the wrong file.
    EXPECT_FALSE(prima.Carica(maiuscolo).ok); // not there yet
    ASSERT_TRUE(nuovo.Salva(maiuscolo)) << nuovo.UltimoErrore();
    EXPECT_EQ(prova::leggiTesto(minuscolo), testoAltro);
    ProgettoRotonda letto;
    ASSERT_TRUE(letto.Carica(maiuscolo).ok);
    EXPECT_EQ(letto.NomeProgetto, "Rotonda");
    EXPECT_EQ(letto.NumeroRami(), 3);

    // A backslash belongs to the file name: no folder "a" is made or searched.
    const std::string conBarra = (cartella / "a\\b.anu").string();
    ASSERT_TRUE(nuovo.Salva(conBarra)) << nuovo.UltimoErrore();
    EXPECT_TRUE(fs::is_regular_file(cartella / "a\\b.anu"));
    EXPECT_FALSE(fs::exists(cartella / "a"));
    ASSERT_TRUE(letto.Carica(conBarra).ok);
    fs::create_directories(cartella / "c");
    // A good project placed exactly where a converted path would lead, so the failure below can't
    // be put down to a missing or damaged file.
    prova::scriviTesto(cartella / "c" / "d.anu", testoAltro);
    EXPECT_FALSE(letto.Carica((cartella / "c\\d.anu").string()).ok);
}

// Each case spoils a good file in one way, and the load must name the problem and leave the object
// as it was. The object therefore can't be filled while the file is still being read.
TEST_F(Progetto, FileDanneggiatiRifiutatiSenzaCambiareNulla) {
    const auto cartella = prova::cartellaTemporanea("danneggiati");
    const std::string buono = (cartella / "buono.anu").string();
    ProgettoRotonda tre = progettoDiProva();
    // Three arms, so that 2 falls just below the range and a [Ramo4] section is one too many.
    tre.NumeroRami(3);
    for (int i = 1; i <= 3; ++i)
        tre.Ramo("Ramo" + std::to_string(i)).NomeRamo = "Ramo";
    ASSERT_TRUE(tre.Salva(buono));
    const std::string testo = prova::leggiTesto(buono);

    // Changes the first occurrence only, so an edit to an arm's entry lands in Ramo1, the section
    // named by the missing-entry message. A text that is not found is reported at once; otherwise
    // the case would quietly test an undamaged file.
    auto sostituisci = [&](const std::string& da, const std::string& a) {
        std::string t = testo;
        const auto pos = t.find(da);
        EXPECT_NE(pos, std::string::npos) << da;
        if (pos != std::string::npos) t.replace(pos, da.size(), a);
        return t;
    };
    // Puts the line right under the section's header. "LargIsola = 5" in Ramo2 thus comes before
    // the entry already there, which makes that name a duplicate.
    auto dopoSezione = [&](const std::string& sezione, const std::string& riga) {
        return sostituisci("[" + sezione + "]\n", "[" + sezione + "]\n" + riga + "\n");
    };

    struct Caso {
        const char* nome;
        // Called inside the loop. The lambdas refer to the local text and helpers, which must live
        // as long as the table.
        std::function<std::string()> contenuto; // empty: no file at all
        const char* messaggio;
    };
    // Some values fit their type and are refused all the same: 5e6 is a valid single and 1e300 a
    // valid double, so the limits are narrower than the types. 70000 exceeds 16 bits and 1e40
    // exceeds single precision. In the unclosed quotes the backslash escapes the last one, leaving
    // the text open. The huge file just gains a comment of 2 << 20 = 2097152 characters, so its
    // size alone is the reason for refusal.
    const Caso casi[] = {
        {"file mancante", nullptr, "Il file di progetto non esiste"},
        {"file vuoto", [] { return std::string(); }, "non è un progetto AnuloCAD"},
        {"altro testo", [] { return std::string("ciao\n"); }, "non è un progetto AnuloCAD"},
        {"versione futura",
         [&] { return sostituisci("AnuloCAD-progetto 1", "AnuloCAD-progetto 2"); },
         "Versione del file di progetto non supportata (2)"},
        {"versione illeggibile",
         [&] { return sostituisci("AnuloCAD-progetto 1", "AnuloCAD-progetto uno"); },
         "non è un progetto AnuloCAD"},
        {"due rami", [&] { return sostituisci("NumeroRami = 3", "NumeroRami = 2"); },
         "Numero rami non valido nel file di progetto (deve essere da 3 a 7): 2"},
        {"otto rami", [&] { return sostituisci("NumeroRami = 3", "NumeroRami = 8"); },
         "Numero rami non valido nel file di progetto (deve essere da 3 a 7): 8"},
        {"rami enormi", [&] { return sostituisci("NumeroRami = 3", "NumeroRami = 99999999999"); },
         "Numero rami non valido"},
        {"rami in lettere", [&] { return sostituisci("NumeroRami = 3", "NumeroRami = tre"); },
         "non è un numero intero"},
        {"lettere al posto di un numero",
         [&] { return sostituisci("LargIngresso = 3.3", "LargIngresso = abc"); },
         "il valore di \"LargIngresso\" non è un numero: abc"},
        {"virgola decimale",
         [&] { return sostituisci("LargIngresso = 3.3", "LargIngresso = 3,3"); },
         "non è un numero"},
        {"numero vuoto", [&] { return sostituisci("LargIngresso = 3.3", "LargIngresso ="); },
         "non è un numero"},
        {"nan", [&] { return sostituisci("LargIngresso = 3.3", "LargIngresso = nan"); },
         "non è un numero"},
        {"infinito", [&] { return sostituisci("LargIngresso = 3.3", "LargIngresso = 1e40"); },
         "fuori misura"},
        {"misura assurda",
         [&] { return sostituisci("LungSvasatura = 9999", "LungSvasatura = 5e6"); },
         "fuori misura"},
        {"corsie con decimali",
         [&] { return sostituisci("CorsieUscita = 2", "CorsieUscita = 1.5"); },
         "il valore di \"CorsieUscita\" non è un numero intero: 1.5"},
        {"corsie oltre 16 bit",
         [&] { return sostituisci("CorsieUscita = 2", "CorsieUscita = 70000"); }, "fuori misura"},
        {"coordinata assurda",
         [&] { return sostituisci("AsseY2 = 0.000000001", "AsseY2 = 1e300"); }, "fuori misura"},
        {"voce mancante", [&] { return sostituisci("RaggioUscita = 0.001\n", ""); },
         "manca la voce \"RaggioUscita\" nella sezione [Ramo1]"},
        {"sezione mancante", [&] { return testo.substr(0, testo.find("[Ramo3]")); },
         "manca la sezione [Ramo3]"},
        {"sezione di troppo", [&] { return testo + "\n[Ramo4]\nNomeRamo = \"x\"\n"; },
         "è di troppo"},
        {"voce ripetuta", [&] { return dopoSezione("Ramo2", "LargIsola = 5"); }, "ripetuta"},
        {"voce sconosciuta", [&] { return dopoSezione("Ramo2", "Colore = 3"); },
         "voce sconosciuta \"Colore\""},
        {"sezione sconosciuta", [&] { return testo + "\n[Varie]\n"; },
         "sezione sconosciuta [Varie]"},
        {"sezione ripetuta", [&] { return testo + "\n[Generale]\n"; }, "ripetuta"},
        {"testo senza virgolette",
         [&] { return sostituisci("Comune = \"Comune di Forlì\"", "Comune = Forlì"); },
         "testo non valido per \"Comune\""},
        {"sequenza sconosciuta",
         [&] { return sostituisci("Comune = \"Comune di Forlì\"", "Comune = \"a\\qb\""); },
         "testo non valido"},
        {"virgolette non chiuse",
         [&] { return sostituisci("Comune = \"Comune di Forlì\"", "Comune = \"abc\\\""); },
         "testo non valido"},
        {"non UTF-8", [&] { return sostituisci("Forlì", "Forl\xEC"); }, "UTF-8"},
        {"data impossibile", [&] { return sostituisci("2024-02-29", "2023-02-29"); },
         "data del progetto non valida"},
        {"riga senza uguale", [&] { return dopoSezione("Generale", "Localita"); },
         "riga senza \"=\""},
        {"file troncato", [&] { return testo.substr(0, testo.size() / 2); }, "danneggiato"},
        {"file enorme", [&] { return testo + "#" + std::string(2 << 20, 'x') + "\n"; },
         "troppo grande"},
    };

    ProgettoRotonda riferimento = progettoDiProva();
    // One object goes through all the cases and is not reset between them. It has four arms where
    // the files have three, so a partial load would be visible.
    ProgettoRotonda p = riferimento;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string file = (cartella / "caso.anu").string();
        // Removes the file of the case before, or the case with no contents would find it and not
        // a missing one.
        fs::remove(file);
        // An empty function means no file is written, which differs from the case that writes an
        // empty one.
        if (c.contenuto) prova::scriviTesto(file, c.contenuto());
        const auto esito = p.Carica(file);
        EXPECT_FALSE(esito.ok);
        EXPECT_NE(esito.messaggio.find(c.messaggio), std::string::npos) << esito.messaggio;
        // The message must also name the file, so the user knows which one was refused.
        EXPECT_NE(esito.messaggio.find("caso.anu"), std::string::npos) << esito.messaggio;
        EXPECT_TRUE(p == riferimento);
    }

    // The untouched file still loads: the cases above are the faults, not the harness.
    const auto esito = p.Carica(buono);
    // The same object now accepts a good file and goes from four arms to three, so the earlier
    // failures left it usable.
    EXPECT_TRUE(esito.ok) << esito.messaggio;
    EXPECT_EQ(p.NumeroRami(), 3);
}

TEST_F(Progetto, UnaCartellaNonEUnProgetto) {
    const auto cartella = prova::cartellaTemporanea("cartella");
    ProgettoRotonda p;
    // Opening a folder for reading can succeed on Linux, so it has to end as an ordinary failed
    // result, and so does an empty path.
    EXPECT_FALSE(p.Carica(cartella.string()).ok);
    EXPECT_FALSE(p.Carica("").ok);
}

TEST_F(Progetto, SalvataggioAtomico) {
    const auto cartella = prova::cartellaTemporanea("atomico");
    const std::string file = (cartella / "progetto.anu").string();
    ProgettoRotonda p = progettoDiProva();
    ASSERT_TRUE(p.Salva(file));
    const std::string prima = prova::leggiTesto(file);

    // A value the file cannot hold: refused before anything is written.
    ProgettoRotonda guasto = p;
    // Spoiled in a copy, so p stays good for the saves that follow. The text form has no infinity,
    // and the load refuses such values too.
    guasto.Ramo("Ramo2").LargIsola = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(guasto.Salva(file));
    EXPECT_FALSE(guasto.UltimoErrore().empty());
    // Checked by content: opening the target for writing before validating the values would
    // already have emptied it.
    EXPECT_EQ(prova::leggiTesto(file), prima);

    // A target that cannot be replaced, and a folder that does not exist.
    fs::create_directory(cartella / "occupato.anu");
    EXPECT_FALSE(p.Salva((cartella / "occupato.anu").string()));
    EXPECT_TRUE(fs::is_directory(cartella / "occupato.anu"));
    // The parent folder must not be created on the user's behalf, since a mistyped path would then
    // go unnoticed.
    EXPECT_FALSE(p.Salva((cartella / "manca" / "progetto.anu").string()));
    EXPECT_FALSE(fs::exists(cartella / "manca"));

    // No temporary file is left behind by any of these.
    std::set<std::string> presenti;
    for (const auto& e : fs::directory_iterator(cartella))
        presenti.insert(e.path().filename());
    // The whole listing is compared, so a leftover is caught whatever its name.
    EXPECT_EQ(presenti, (std::set<std::string>{"progetto.anu", "occupato.anu"}));

    // A good save replaces the file whole.
    p.NomeProgetto = "Nuovo";
    ASSERT_TRUE(p.Salva(file));
    ProgettoRotonda q;
    ASSERT_TRUE(q.Carica(file).ok);
    EXPECT_EQ(q.NomeProgetto, "Nuovo");
}

TEST_F(Progetto, NumeroRamiERecord) {
    ProgettoRotonda p;
    // The limits of the count and of the record names: 2 and 8 are just outside the accepted
    // range, and Ramo0 and Ramo6 just outside the five arms in use.
    p.NumeroRami(5);
    p.Ramo("Ramo5").LargIsola = 7;
    EXPECT_THROW(p.Ramo("Ramo6"), std::out_of_range);
    EXPECT_THROW(p.Ramo("Ramo0"), std::out_of_range);
    EXPECT_THROW(p.NumeroRami(2), std::invalid_argument);
    EXPECT_THROW(p.NumeroRami(8), std::invalid_argument);
    // A refused count leaves the old one in force.
    EXPECT_EQ(p.NumeroRami(), 5);

    p.NumeroRami(3);
    EXPECT_THROW(p.Ramo("Ramo4"), std::out_of_range);
    // Slots given back later start empty, not with the values of before.
    p.NumeroRami(5);
    // Ramo5 held a LargIsola of 7 before the count went down to 3. Going back to 5 must give an
    // empty record, or an arm removed earlier would return with its old measures.
    EXPECT_EQ(p.Ramo("Ramo5"), RecordRamo{});
}
