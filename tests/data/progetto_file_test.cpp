// Loading and saving a project between files, pages and arm arrays.
#include "data/progetto_file.h"

#include "data/cls_qix_2013.h"
#include "data/progetto_rotonda.h"

#include "data/prova_dati.h"

#include <gtest/gtest.h>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

// Flags expected on the single message of a refused load or save. The constant after it is what a
// successful save shows, so a test can tell the two outcomes apart without reading the text.
constexpr int kErrore = 4112;
constexpr int kAvviso = 4144;

// Arrays full of values no file holds, to see what a load replaces.
void riempiRami() {
    // Slots 1 to 7 are used and slot 0 is left alone, matching the arm numbers. This is a
    // reference, so the writes go straight into the shared state.
    auto& d = stato().DatiRamo;
    for (int i = 1; i <= 7; ++i) {
        d.NomeRamo[i] = "vecchio " + std::to_string(i);
        // 99 differs from the widths, radii and angles in the test files. A slot still at 99 was
        // skipped by the load, and a slot that changed was written.
        d.LargIngresso[i] = d.LargAccesso[i] = d.LungSvasatura[i] = 99;
        d.RaggioIngresso[i] = d.AngoloConflitto[i] = d.LargUscita[i] = 99;
        d.LargStradaUscita[i] = d.OffsetIsola[i] = d.RaggioSmussoIsola[i] = 99;
        d.LargIsola[i] = d.RaggioUscita[i] = 99;
        d.CorsieIngresso[i] = 2;
        d.CorsieUscita[i] = 9;
        // 6 and -5 are also absent from the three-arm file, which has 3 as partner and 100, 200,
        // 300 as first abscissas. If a load began to copy the partner or the axis, these would
        // change.
        d.RamoBeta[i] = 6;
        d.AsseX1[i] = d.AsseY1[i] = d.AsseX2[i] = d.AsseY2[i] = -5;
    }
}

// A three-arm project file with values that show the load's conversions.
std::string fileTreRami(const fs::path& cartella) {
    ProgettoRotonda p;
    // The count comes first because Ramo() throws for a name beyond it.
    p.NumeroRami(3);
    p.DataProgetto = std::chrono::year(2020) / 5 / 17;
    p.NomeProgetto = "Incrocio Est";
    p.Comune = "Comune di Cesena";
    p.Localita = "Ponte Vecchio";
    // The ring measures are texts, not numbers: a comma typed by the user is stored and later
    // shown as it stands.
    p.LargCorsiaAnello = "6,5";
    p.LargFasciaVal = "1,2";
    p.LargBanchina = "0,8";
    p.NumeroCorsie = "1";
    for (int i = 1; i <= 3; ++i) {
        RecordRamo& r = p.Ramo("Ramo" + std::to_string(i));
        r.NomeRamo = "Via " + std::to_string(i);
        // 24.3 has no exact single-precision form, so the ring page shows "24,3" only if the load
        // formats it back to short decimals.
        r.DiametroInscritto = 24.3f;
        r.LargIngresso = 5.3f;
        r.LargAccesso = 2.6f;
        r.LungSvasatura = 4.125f; // an exact half at the third decimal
        r.RaggioIngresso = 4.375f;
        r.AngoloConflitto = 33.3f;
        r.LargUscita = 4.1f;
        r.LargStradaUscita = 3.7f;
        r.RaggioUscita = 15.55f;
        r.CorsieUscita = 2;
        r.OffsetIsola = 0.9f;
        r.LargIsola = 6.2f;
        r.RaggioSmussoIsola = 0.4f;
        r.RamoBeta = 3;
        r.AngoloBeta = 50;
        // Abscissas differ from arm to arm (100, 200, 300) and from the -5 that riempiRami()
        // leaves.
        r.AsseX1 = 100 * i;
        r.AsseY1 = 1;
        r.AsseX2 = 2;
        r.AsseY2 = 3;
    }
    const std::string file = (cartella / "tre_rami.anu").string();
    // EXPECT, not ASSERT: gtest's fatal checks return without a value, so they don't compile in a
    // function that returns a string. A failed save is reported here and the caller then fails on
    // the missing file.
    EXPECT_TRUE(p.Salva(file));
    return file;
}

// Adds nothing to its base. The name of its own is what groups these tests in gtest.
class FileProgetto : public prova::ProvaDati {};

} // namespace

// With the new-project flag set, the count typed on page 1 picks the default project: "3" loads
// the one for three arms. The test then raises the count to 5 and saves, to see that arrays,
// object and file follow.
TEST_F(FileProgetto, NuovoProgettoCaricaIlDefaultDelNumeroDiRami) {
    prova::PagineFinte f;
    riempiRami();
    // This flag is the switch: when true the default is loaded, when false the same call does
    // nothing, as the next test shows.
    stato().StatoComando.bNuovoProgetto = true;
    f.p1.numRami = "3";
    AggiornaDatiDefault(f.pagine);

    // A reference to the live arrays, so the check on arm 5 after the second load sees the new
    // values without fetching them again.
    const auto& d = stato().DatiRamo;
    EXPECT_EQ(stato().DatiGenerali.NumRami, 3);
    EXPECT_EQ(f.p1.caption,
              "ANULO CAD - Disegno assistito rotatorie   FASE 1 di 3  [Progetto_.anu]");
    EXPECT_EQ(f.p2.di, "70");
    EXPECT_EQ(f.p2.corsia, "7");
    EXPECT_EQ(f.p2.fascia, "1");
    EXPECT_EQ(f.p2.banchina, "1");
    EXPECT_EQ(f.p2.corsie, "1");
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // The letter is picked by index, so i = 2 gives 'B' and the expected name "Ramo B".
        EXPECT_EQ(d.NomeRamo[i], std::string("Ramo ") + "ABC"[i - 1]);
        EXPECT_EQ(d.LargIngresso[i], 4.5);
        // Widened directly, 0.8f would be about 0.800000012 and this exact comparison would fail,
        // so the load has to round.
        EXPECT_EQ(d.OffsetIsola[i], 0.8); // the single 0.8 comes back as 0.8
        EXPECT_EQ(d.CorsieIngresso[i], 1);
        EXPECT_EQ(d.CorsieUscita[i], 1);
    }
    // Slots beyond the loaded count must keep what they had, here the 99 of riempiRami().
    for (int i = 4; i <= 7; ++i)
        EXPECT_EQ(d.LargIngresso[i], 99) << i;
    // Page 1's boxes are the user's: only the caption changes.
    EXPECT_EQ(f.p1.nomeProg, "Progetto_prima");
    EXPECT_TRUE(f.p1.descrToccati.empty());
    // One successful load rebuilds the record once. After the second load below the counter stands
    // at 2.
    EXPECT_EQ(f.recordRicostruiti, 1);
    EXPECT_TRUE(messaggi->shown().empty());

    // Changing the count to 5 loads the five-arm project, and a save writes five records.
    f.p1.numRami = "5";
    // The count is read from page 1 at the call, so changing the box is enough to get the other
    // default.
    AggiornaDatiDefault(f.pagine);
    EXPECT_EQ(stato().DatiGenerali.NumRami, 5);
    EXPECT_EQ(d.NomeRamo[5], "Ramo E");
    EXPECT_EQ(f.recordRicostruiti, 2);

    const auto cartella = prova::cartellaTemporanea("nuovo_cinque");
    const std::string file = (cartella / "cinque.anu").string();
    ASSERT_TRUE(SalvaDatiFile(file, f.pagine));
    // A separate object reads the file back, so the checks concern what was written to disk and
    // not what is still in memory.
    ProgettoRotonda letto;
    ASSERT_TRUE(letto.Carica(file).ok);
    EXPECT_EQ(letto.NumeroRami(), 5);
    EXPECT_EQ(letto.Ramo("Ramo5").NomeRamo, "Ramo E");
}

TEST_F(FileProgetto, DopoUnCaricamentoIlNumeroDiRamiNonRicaricaIDefault) {
    prova::PagineFinte f;
    riempiRami();
    stato().StatoComando.bNuovoProgetto = false;
    // Plain auto makes a copy. A reference would compare the state with itself and pass whatever
    // the call did.
    const auto prima = stato().DatiRamo;
    AggiornaDatiDefault(f.pagine);
    EXPECT_TRUE(stato().DatiRamo == prima);
    EXPECT_EQ(f.p1.caption, "(nessun titolo)");
    EXPECT_EQ(f.recordRicostruiti, 0);
}

TEST_F(FileProgetto, LeggiDatiFile) {
    const auto cartella = prova::cartellaTemporanea("leggi");
    const std::string file = fileTreRami(cartella);
    prova::PagineFinte f;
    riempiRami();
    // Each box has its own text, so the check can tell which ones were written. Entry 0 is unused,
    // since arms count from 1.
    f.p1.descr = {"", "x1", "x2", "x3", "x4", "x5", "x6", "x7"};
    // A count that disagrees with the file: it must become 3, and the load must go by the file's
    // count and not by the 7 found here.
    stato().DatiGenerali.NumRami = 7;
    stato().StatoComando.bNuovoProgetto = false;
    // The diameter is a number in the file and is formatted with this separator: 24.3 becomes
    // "24,3". The other ring measures are already texts and pass unchanged.
    stato().Ambiente.SeparatoreDecimale = ",";

    ASSERT_TRUE(LeggiDatiFile(file, f.pagine));

    EXPECT_EQ(stato().DatiGenerali.NumRami, 3);
    EXPECT_EQ(f.p1.caption,
              "ANULO CAD - Disegno assistito rotatorie   FASE 1 di 3  [Incrocio Est.anu]");
    EXPECT_EQ(f.p1.numRami, "3");
    EXPECT_EQ(f.p1.localita, "Ponte Vecchio");
    EXPECT_EQ(f.p1.comune, "Comune di Cesena");
    EXPECT_EQ(f.p1.nomeProg, "Incrocio Est");
    EXPECT_EQ(f.p2.di, "24,3"); // the single shown with the locale's separator
    EXPECT_EQ(f.p2.corsia, "6,5");
    EXPECT_EQ(f.p2.fascia, "1,2");
    EXPECT_EQ(f.p2.banchina, "0,8");
    EXPECT_EQ(f.p2.corsie, "1");
    // A three-arm project leaves the boxes of arms 4 to 7 alone.
    EXPECT_EQ(f.p1.descr,
              (std::array<std::string, 8>{"", "Via 1", "Via 2", "Via 3", "x4", "x5", "x6", "x7"}));
    // The set records which description boxes were reached: the load stops at the third arm and
    // doesn't write empty texts into the rest.
    EXPECT_EQ(f.p1.descrToccati, (std::set<int>{1, 2, 3}));

    const auto& d = stato().DatiRamo;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.NomeRamo[i], "Via " + std::to_string(i)); // bare toponym
        EXPECT_EQ(d.LargIngresso[i], 5.3);                    // not 5.3000001907
        EXPECT_EQ(d.LargAccesso[i], 2.6);
        EXPECT_EQ(d.LungSvasatura[i], 4.12); // half to even
        // Also an exact half, but here the even neighbour is above: 4.375 goes to 4.38, while
        // 4.125 goes down to 4.12. Rounding half up would give 4.13 for the other, and cutting
        // digits would give 4.37 here.
        EXPECT_EQ(d.RaggioIngresso[i], 4.38);
        EXPECT_EQ(d.AngoloConflitto[i], 33.3);
        EXPECT_EQ(d.LargUscita[i], 4.1);
        EXPECT_EQ(d.LargStradaUscita[i], 3.7);
        EXPECT_EQ(d.RaggioUscita[i], 15.55);
        EXPECT_EQ(d.OffsetIsola[i], 0.9);
        EXPECT_EQ(d.LargIsola[i], 6.2);
        EXPECT_EQ(d.RaggioSmussoIsola[i], 0.4);
        EXPECT_EQ(d.CorsieUscita[i], 2);
        // fileTreRami() sets no number of entry lanes. The load puts 1 over the 2 left by
        // riempiRami().
        EXPECT_EQ(d.CorsieIngresso[i], 1);
        // Beta partner and axis points are not read.
        EXPECT_EQ(d.RamoBeta[i], 6);
        EXPECT_EQ(d.AsseX1[i], -5);
    }
    for (int i = 4; i <= 7; ++i) {
        EXPECT_EQ(d.NomeRamo[i], "vecchio " + std::to_string(i));
        EXPECT_EQ(d.LargIngresso[i], 99);
        // Still 2: the entry lanes are set to 1 just for the arms of the project, not for all
        // seven slots.
        EXPECT_EQ(d.CorsieIngresso[i], 2);
    }
    EXPECT_EQ(f.recordRicostruiti, 1);
    EXPECT_TRUE(messaggi->shown().empty());
}

// When the flag is still set, the default for the count on page 1 wins over the file named in the
// call. The file has three arms and the page says 4, so arrays, object and boxes must all end up
// with the four-arm default.
TEST_F(FileProgetto, LeggiDatiFileConNuovoProgettoCaricaIlDefault) {
    const auto cartella = prova::cartellaTemporanea("leggi_nuovo");
    const std::string file = fileTreRami(cartella);
    prova::PagineFinte f;
    riempiRami();
    stato().StatoComando.bNuovoProgetto = true;
    f.p1.numRami = "4";
    ASSERT_TRUE(LeggiDatiFile(file, f.pagine));
    EXPECT_EQ(stato().DatiGenerali.NumRami, 4);
    EXPECT_EQ(stato().DatiRamo.NomeRamo[4], "Ramo D");
    EXPECT_EQ(stato().DatiRamo.LargIngresso[1], 4.5);
    EXPECT_EQ(f.p1.nomeProg, "Progetto_prima");
    EXPECT_EQ(f.p2.di, "70");
    // Two projects are read in this call, yet the record is rebuilt once, at the end.
    EXPECT_EQ(f.recordRicostruiti, 1);
    EXPECT_EQ(DatiRotonda().NumeroRami(), 4);
}

// Each case makes a load fail at a different point and then checks that one message was shown and
// that pages, arrays and counters are as before. A half-done load would leave the pages and the
// project object describing different roundabouts.
TEST_F(FileProgetto, CaricamentoFallitoNonCambiaNulla) {
    const auto cartella = prova::cartellaTemporanea("fallito");
    const std::string danneggiato = (cartella / "rotto.anu").string();
    // The header is good but 9 is outside the accepted 3 to 7 arms, so the refusal comes from the
    // contents and not from the file type.
    prova::scriviTesto(danneggiato, "AnuloCAD-progetto 1\n[Generale]\nNumeroRami = 9\n");
    const std::string buono = fileTreRami(cartella);
    // An installation folder with nothing in it: looking for a default project there must fail.
    const auto vuota = prova::cartellaTemporanea("fallito_installazione");
    // A default project for four arms edited to hold three.
    const auto modificata = prova::cartellaTemporanea("fallito_default_modificato");
    fs::create_directories(modificata / "Support");
    // A well-formed project whose own count, 3, contradicts the 4 in its name. Only a comparison
    // of the count read with the count asked for can catch it.
    fs::copy_file(os::nativePath("Support\\default3.anu", prova::cartellaInstallazione()),
                  modificata / "Support" / "default4.anu");

    struct Caso {
        const char* nome;
        // Goes into the new-project flag, so it decides whether a default is loaded after the
        // file.
        bool nuovoProgetto;
        std::string file;        // for LeggiDatiFile; empty: the default load
        std::string percorsoApp; // empty: the real installation folder
        std::string numRami;
        // A fragment looked for inside the message, so the rest of the wording may vary.
        const char* messaggio;
    };
    const Caso casi[] = {
        {"file mancante", false, (cartella / "manca.anu").string(), "", "3", "non esiste"},
        {"file danneggiato", false, danneggiato, "", "3", "è danneggiato"},
        {"default mancante", true, "", vuota.string() + "/", "4", "default4.anu"},
        {"default mancante dopo un file buono", true, buono, vuota.string() + "/", "4",
         "default4.anu"},
        {"default con tre rami per quattro", true, "", modificata.string() + "/", "4",
         "contiene 3 rami invece di 4"},
        {"numero rami illeggibile", true, "", "", "tre", "Numero rami non valido"},
        {"numero rami fuori intervallo", true, "", "", "9", "Numero rami non valido"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Fresh pages and a full reset of the shared state on each turn: without it a case could
        // pass or fail because of what the previous one left.
        prova::PagineFinte f;
        f.p1.numRami = c.numRami;
        riempiRami();
        // 5 is neither the file's 3 nor the default's 4, so any count stored by a failed load
        // shows. The object gets the same 5 to start coherent.
        stato().DatiGenerali.NumRami = 5;
        DatiRotonda().NumeroRami(5);
        DatiRotonda().NomeProgetto = "in memoria";
        stato().StatoComando.bNuovoProgetto = c.nuovoProgetto;
        // Both branches give a folder ending in a slash, the same form used where other tests set
        // this path.
        stato().Ambiente.PercorsoApp =
            c.percorsoApp.empty() ? prova::cartellaInstallazione() + "/" : c.percorsoApp;
        // These four are copies taken after the setup and just before the load.
        const auto ramiPrima = stato().DatiRamo;
        const ProgettoRotonda progettoPrima = DatiRotonda();
        const prova::PaginaGeneraleFinta p1Prima = f.p1;
        const prova::PaginaAnelloFinta p2Prima = f.p2;
        messaggi->clear();

        const bool ok =
            c.file.empty() ? CaricaDefaultProgetto(f.pagine) : LeggiDatiFile(c.file, f.pagine);
        EXPECT_FALSE(ok);
        // Exactly one message: a failure deep in the load must not be reported again by its
        // caller. ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(messaggi->shown().size(), 1u);
        const auto& m = messaggi->shown().front();
        EXPECT_NE(m.text.find(c.messaggio), std::string::npos) << m.text;
        EXPECT_EQ(m.flags, kErrore);
        EXPECT_EQ(m.title, " Informazione");
        EXPECT_TRUE(stato().DatiRamo == ramiPrima);
        EXPECT_TRUE(f.p1 == p1Prima);
        EXPECT_TRUE(f.p2 == p2Prima);
        EXPECT_EQ(f.recordRicostruiti, 0);
        // The case is recognised by its label, so renaming it in the table means renaming it here.
        // The std::string makes this a comparison of text and not of pointers.
        if (std::string(c.nome) != "default mancante dopo un file buono") {
            EXPECT_EQ(stato().DatiGenerali.NumRami, 5);
            EXPECT_TRUE(DatiRotonda() == progettoPrima);
        } else {
            // The file itself was loaded: object and count agree, so a save stays coherent.
            EXPECT_EQ(stato().DatiGenerali.NumRami, DatiRotonda().NumeroRami());
        }
    }
}

// The lookup of shipped files ignores case in both the folder and the file name. On a
// case-sensitive file system the exact name would not be found here.
TEST_F(FileProgetto, IlDefaultSiTrovaQualunqueSiaLaCapitalizzazioneDelleCartelle) {
    // The program names "Support\\default4.anu"; the installation holds it otherwise.
    const auto installazione = prova::cartellaTemporanea("installazione_minuscola");
    fs::create_directories(installazione / "support");
    fs::copy_file(os::nativePath("Support\\default4.anu", prova::cartellaInstallazione()),
                  installazione / "support" / "DEFAULT4.ANU");
    stato().Ambiente.PercorsoApp = installazione.string() + "/";
    prova::PagineFinte f;
    f.p1.numRami = "4";
    ASSERT_TRUE(CaricaDefaultProgetto(f.pagine));
    EXPECT_EQ(stato().DatiGenerali.NumRami, 4);
    EXPECT_EQ(stato().DatiRamo.NomeRamo[4], "Ramo D");
    EXPECT_TRUE(messaggi->shown().empty());
}

TEST_F(FileProgetto, SalvaDatiFileScriveLePagineEGliArray) {
    const auto cartella = prova::cartellaTemporanea("salva");
    prova::PagineFinte f;
    stato().StatoComando.bNuovoProgetto = true;
    f.p1.numRami = "3";
    AggiornaDatiDefault(f.pagine);
    // The outer blanks are deliberate: they must reach the file, and they explain the double space
    // in the expected message.
    f.p1.nomeProg = " Rotonda Sud ";
    f.p1.comune = "Comune di Imola";
    f.p1.localita = "Zona industriale";
    f.p1.descr[1] = "Via Emilia";
    // Arm 4 is beyond the three of this project, so its text must not reach the file.
    f.p1.descr[4] = "non salvato";
    // The two boxes are treated differently: the diameter is parsed, so "70,5" becomes 70.5 in the
    // arm records, while the lane width is kept as the text "7,25".
    f.p2.di = "70,5";
    f.p2.corsia = "7,25";
    auto& d = stato().DatiRamo;
    d.LargIngresso[2] = 5.3;
    d.CorsieUscita[2] = 2;
    d.RamoBeta[2] = 3;
    d.AngoloBetaFile[2] = 47.25f;
    d.AngoloBeta[2] = 12; // the double is not what the file keeps
    // More digits than single precision can hold, so the axis has to travel as a double all the
    // way to the file.
    d.AsseX1[3] = 1492345.678901234;
    // Emptied so that the check after the save sees just the boxes the save itself reaches.
    f.p1.descrToccati.clear();

    const std::string file = (cartella / "rotonda sud.anu").string();
    ASSERT_TRUE(SalvaDatiFile(file, f.pagine));
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(messaggi->shown()[0].text,
              "[Progetto  Rotonda Sud ]: Dati rotonda salvati in: " + file);
    EXPECT_EQ(messaggi->shown()[0].flags, kAvviso);
    EXPECT_EQ(messaggi->shown()[0].title, " Informazione");
    EXPECT_EQ(f.p1.descrToccati, (std::set<int>{1, 2, 3}));

    ProgettoRotonda p;
    ASSERT_TRUE(p.Carica(file).ok);
    EXPECT_EQ(p.NumeroRami(), 3);
    EXPECT_EQ(p.NomeProgetto, " Rotonda Sud ");
    EXPECT_EQ(p.Comune, "Comune di Imola");
    EXPECT_EQ(p.Localita, "Zona industriale");
    EXPECT_EQ(p.LargCorsiaAnello, "7,25"); // as the box holds it
    const auto t = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day oggi{t};
    // A day of tolerance: "oggi" is the UTC date, which can differ from the local one, and
    // midnight may pass between the save and this line.
    EXPECT_LE(std::chrono::abs(std::chrono::sys_days(p.DataProgetto) - std::chrono::sys_days(oggi)),
              std::chrono::days(1));
    // The page has one diameter box but the file keeps the diameter per arm, so the save repeats
    // it in each record.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(p.Ramo("Ramo" + std::to_string(i)).DiametroInscritto, 70.5f);
    EXPECT_EQ(p.Ramo("Ramo1").NomeRamo, "Via Emilia");
    EXPECT_EQ(p.Ramo("Ramo2").LargIngresso, 5.3f);
    EXPECT_EQ(p.Ramo("Ramo2").CorsieUscita, 2);
    EXPECT_EQ(p.Ramo("Ramo2").RamoBeta, 3);
    EXPECT_EQ(p.Ramo("Ramo2").AngoloBeta, 47.25f);
    EXPECT_EQ(p.Ramo("Ramo3").AsseX1, 1492345.678901234);
    // The raw text is searched because a loaded object with three arms could not show a fourth
    // section.
    EXPECT_EQ(prova::leggiTesto(file).find("[Ramo4]"), std::string::npos);

    // Loaded back through the pages: the values the user had.
    prova::PagineFinte g;
    // Cleared first: it is still true from the start of the test, and the load would then finish
    // with a default project instead of this file.
    stato().StatoComando.bNuovoProgetto = false;
    ASSERT_TRUE(LeggiDatiFile(file, g.pagine));
    EXPECT_EQ(stato().DatiRamo.LargIngresso[2], 5.3);
    EXPECT_EQ(stato().DatiRamo.CorsieUscita[2], 2);
    // Typed as "70,5" and shown as "70.5": the box is rebuilt from the number with the separator
    // in force, which is the point here.
    EXPECT_EQ(g.p2.di, "70.5");
    EXPECT_EQ(g.p1.descr[1], "Via Emilia");
}

TEST_F(FileProgetto, SalvataggiRifiutati) {
    const auto cartella = prova::cartellaTemporanea("salva_rifiutato");
    const std::string treRami = fileTreRami(cartella);

    struct Caso {
        const char* nome;
        // Run after a good load, to spoil one thing in the pages or in the shared state.
        std::function<void(prova::PagineFinte&)> prepara;
        std::string file;
        std::string testo;
        int flags;
    };
    // The numeric cases rest on the single-precision limit, about 3.4e38: 1e300 and forty nines
    // (about 1e40) are valid doubles that don't fit. The last must be refused like a text that is
    // no number, with the typed text quoted in full.
    const Caso casi[] = {
        // Page 1's count changed after a file was loaded, before page 2 stored it.
        {"rami non coerenti", [](prova::PagineFinte&) { stato().DatiGenerali.NumRami = 5; },
         (cartella / "incoerente.anu").string(),
         "Numero rami non coerente con quelli presenti nell'oggetto Rotonda!", kErrore},
        {"cartella inesistente", [](prova::PagineFinte&) {},
         (cartella / "manca" / "x.anu").string(),
         "[Progetto Incrocio Est]: Errore durante il salvataggio dei dati!\nImpossibile scrivere "
         "\"" +
             (cartella / "manca" / "x.anu").string() + "\": file o cartella inesistente",
         kErrore},
        {"valore che non sta in singola precisione",
         [](prova::PagineFinte&) { stato().DatiRamo.LargIsola[2] = 1e300; },
         (cartella / "enorme.anu").string(),
         "[Progetto Incrocio Est]: Errore durante il salvataggio dei dati!\nvalore fuori misura in "
         "LargIsola di Ramo2",
         kErrore},
        {"diametro non numerico", [](prova::PagineFinte& f) { f.p2.di = "settanta"; },
         (cartella / "diametro.anu").string(),
         "[Progetto Incrocio Est]: Il 'diametro inscritto' non è un numero valido: \"settanta\"",
         kErrore},
        {"diametro oltre la singola precisione",
         [](prova::PagineFinte& f) { f.p2.di = std::string(40, '9'); },
         (cartella / "diametro_enorme.anu").string(),
         "[Progetto Incrocio Est]: Il 'diametro inscritto' non è un numero valido: \"" +
             std::string(40, '9') + "\"",
         kErrore},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        prova::PagineFinte f;
        stato().StatoComando.bNuovoProgetto = false;
        // Loading again on each turn also undoes the previous case: it puts the count back to 3
        // and replaces the 1e300. It must come before prepara(), which it would otherwise
        // overwrite.
        ASSERT_TRUE(LeggiDatiFile(treRami, f.pagine));
        c.prepara(f);
        messaggi->clear();
        const ProgettoRotonda prima = DatiRotonda();

        EXPECT_FALSE(SalvaDatiFile(c.file, f.pagine));
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_EQ(messaggi->shown()[0].text, c.testo);
        EXPECT_EQ(messaggi->shown()[0].flags, c.flags);
        EXPECT_EQ(messaggi->shown()[0].title, " Informazione");
        EXPECT_FALSE(fs::exists(c.file));
        // Refused before any change, unless the file itself could not be written.
        if (std::string(c.nome) != "cartella inesistente") {
            EXPECT_TRUE(DatiRotonda() == prima);
        }
    }
    // Ties the literal in the table above to message 11, so the two texts cannot drift apart.
    EXPECT_EQ(ClsQix().msgANULO_CAD(11),
              "Numero rami non coerente con quelli presenti nell'oggetto Rotonda!");
}

// Renaming a new file over an old one needs write permission on the folder, not on the file. A
// save done that way would replace a read-only file unless it looks at the file's own mode first.
TEST_F(FileProgetto, SalvataggioSuFileDiSolaLetturaDiceIlMotivoENonLoTocca) {
    const auto cartella = prova::cartellaTemporanea("salva_sola_lettura");
    const std::string treRami = fileTreRami(cartella);
    const fs::path file = cartella / "consegnato.anu";
    fs::copy_file(treRami, file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string prima = prova::leggiTesto(file.string());
    prova::PagineFinte f;
    stato().StatoComando.bNuovoProgetto = false;
    // Loaded from the writable twin, so the project is sound and the refusal can only come from
    // the target.
    ASSERT_TRUE(LeggiDatiFile(treRami, f.pagine));
    f.p1.nomeProg = "Altro nome";
    messaggi->clear();

    EXPECT_FALSE(SalvaDatiFile(file.string(), f.pagine));
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(messaggi->shown()[0].text,
              "[Progetto Altro nome]: Errore durante il salvataggio dei dati!\nImpossibile "
              "scrivere \"" +
                  file.string() + "\": file di sola lettura");
    EXPECT_EQ(prova::leggiTesto(file.string()), prima);
    // The mode is checked too: a save that lifted the protection and then failed would leave the
    // bytes equal but the file writable.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(FileProgetto, DueInsiemiDiPagineUnaSolaProcedura) {
    // The modification wizard saves its own pages through the same routine.
    const auto cartella = prova::cartellaTemporanea("salva_modifica");
    prova::PagineFinte progetto, modifica;
    stato().StatoComando.bNuovoProgetto = true;
    // Fills the shared object and arrays through the first set of pages. The second set is never
    // loaded and just supplies its texts to the save.
    AggiornaDatiDefault(progetto.pagine);
    modifica.p1.nomeProg = "Dalla modifica";
    modifica.p2.di = "88";
    const std::string file = (cartella / "m.anu").string();
    ASSERT_TRUE(SalvaDatiFile_MODIFICA(file, modifica.pagine));
    ProgettoRotonda p;
    ASSERT_TRUE(p.Carica(file).ok);
    EXPECT_EQ(p.NomeProgetto, "Dalla modifica");
    // 88 is in the second set, while the default load put 70 in the first, so this shows which
    // pages were read.
    EXPECT_EQ(p.Ramo("Ramo1").DiametroInscritto, 88);
    EXPECT_EQ(messaggi->shown().back().text,
              "[Progetto Dalla modifica]: Dati rotonda salvati in: " + file);
}
