// Project files written by hand with values the pages would never accept:
// the load refuses them naming the arm and changes nothing; the buttons that
// draw every arm check every arm; the spin buttons cope with any number a
// box was given.
#include "data/dati_pagine.h"
#include "data/dati_rami.h"
#include "data/stato.h"
#include "design/fine_progetto.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "design/prova_procedura.h"
#include "platform/os/paths.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

using prova::figlio;
using prova::ProvaProcedura;

// The load and page 2 must refuse the lanes with the same words, so both tests compare with this
// one text.
constexpr const char* kCorsieAnello =
    "Il 'numero corsie anello' non può essere inferiore a 1 o superiore a 4.";

// Binary mode keeps every byte, line ends included. A file that cannot be opened gives an empty
// text, which conValore then reports as a missing section.
std::string leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `testo` with the line "chiave = ..." of section [sezione] given `valore`.
std::string conValore(std::string testo, const std::string& sezione, const std::string& chiave,
                      const std::string& valore) {
    // The key is looked for from the section header onwards, with the line break in front so that
    // only a whole key at the start of a line matches. It must really be in that section, because
    // the search does not stop at the next header.
    const std::size_t inizio = testo.find("[" + sezione + "]");
    EXPECT_NE(inizio, std::string::npos) << sezione;
    const std::size_t riga = testo.find("\n" + chiave + " = ", inizio);
    EXPECT_NE(riga, std::string::npos) << chiave;
    const std::size_t fine = testo.find('\n', riga + 1);
    // Only the text between the two line breaks is replaced, so the lines before and after stay as
    // they were and calls can be nested to change several values.
    return testo.replace(riga + 1, fine - riga - 1, chiave + " = " + valore);
}

// Adds to the page fixture what is needed to edit a project file by hand: the shipped text and a
// way to write the changed one into the test's folder.
class ProgettoFuoriLimiti : public ProvaProcedura {
protected:
    // The shipped four-arm default, as a user would start editing it.
    std::string default4() const {
        return leggi(os::nativePath("Support\\default4.anu", prova::cartellaInstallazione()));
    }
    fs::path scrivi(const std::string& nome, const std::string& testo) {
        const fs::path p = finestre.cartella / nome;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the path is returned. The same name is overwritten on each call.
        std::ofstream(p, std::ios::binary) << testo;
        return p;
    }
};

TEST_F(ProgettoFuoriLimiti, CaricaDatiRifiutaIlFileNominandoIlRamoENonCambiaNulla) {
    // The base has its own name, so a load that gets through shows on page 1 as "A mano" in place
    // of "Mia".
    const std::string base = conValore(default4(), "Generale", "NomeProgetto", "\"A mano\"");
    struct Caso {
        const char* perche;
        std::string testo;
        std::vector<std::string> attesi; // lines of the message
    };
    // Ring faults come first, then those of the arms: "4,5" reads as 4.5, below 5, and precedes
    // arm 4. The overlong name with a slash reports only its length, one fault per text. The NUL
    // case passes the length 8 because a plain literal would end at the NUL; in the TAB and line
    // break cases the file holds a backslash and a letter, which the load turns into the control
    // character.
    const Caso casi[] = {
        {"ring lanes 32767",
         conValore(base, "Generale", "NumeroCorsie", "\"32767\""),
         {kCorsieAnello}},
        {"ring lanes not a number",
         conValore(base, "Generale", "NumeroCorsie", "\"due\""),
         {"Il valore NumeroCorsie non è un numero: \"due\""}},
        {"exit lanes -5 on arm 3",
         conValore(base, "Ramo3", "CorsieUscita", "-5"),
         {"[Ramo 3]: Il 'numero corsie uscita' non può essere inferiore a 1 o superiore a 2."}},
        {"exit lanes 32767 on arm 1",
         conValore(base, "Ramo1", "CorsieUscita", "32767"),
         {"[Ramo 1]: Il 'numero corsie uscita' non può essere inferiore a 1 o superiore a 2."}},
        {"conflict angle 1e6 on arm 2",
         conValore(base, "Ramo2", "AngoloConflitto", "1000000"),
         {"[Ramo 2]: 'L'angolo di conflitto' non può essere inferiore a 0° o superiore a 77°"}},
        {"negative exit half-width on arm 4 and a narrow ring",
         conValore(conValore(base, "Ramo4", "LargStradaUscita", "-1.5"), "Generale",
                   "LargCorsiaAnello", "\"4,5\""),
         {"La 'larghezza anello' non può essere inferiore a 5 m. o superiore a 12 m.",
          "[Ramo 4]: La 'semi larghezza' uscita non può essere inferiore a 1,90 m. o superiore "
          "a 12,50 m."}},
        {"inscribed diameter 500",
         conValore(base, "Ramo1", "DiametroInscritto", "500"),
         {"Il 'dimetro inscritto' non può essere inferiore a 14 m. o superiore a 200 m."}},
        // Texts page 1 would show, by the rules page 1 and the drawing's record keep.
        {"a project name of a million characters, a slash among them",
         conValore(base, "Generale", "NomeProgetto",
                   "\"" + std::string(500000, 'x') + "/" + std::string(499999, 'y') + "\""),
         {"Il nome del progetto è più lungo di 64 caratteri"}},
        {"a NUL in the project name",
         conValore(base, "Generale", "NomeProgetto", std::string("\"A\0mano\"", 8)),
         {"Il nome del progetto contiene caratteri di controllo"}},
        {"a TAB in the project name",
         conValore(base, "Generale", "NomeProgetto", "\"A\\tmano\""),
         {"Il nome del progetto contiene caratteri di controllo"}},
        {"a place of 65 characters and a town with a line break",
         conValore(conValore(base, "Generale", "Localita", "\"" + std::string(65, 'l') + "\""),
                   "Generale", "Comune", "\"Comune\\ndi\""),
         {"Il nome della località è più lungo di 64 caratteri",
          "Il nome del comune contiene caratteri di controllo"}},
        {"a street name of a million characters on arm B",
         conValore(base, "Ramo2", "NomeRamo", "\"" + std::string(1000000, 'v') + "\""),
         {"Il nome dell'ingresso B è più lungo di 64 caratteri"}},
    };
    // Name, place and the five arms all differ from the four-arm file, so anything taken from it
    // would show in the checks below.
    UfAnuGen& p1 = avvia("Mia", "5");
    p1.setTbLocalita("Borgo");
    const QString titolo = p1.windowTitle();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.perche);
        const fs::path file = scrivi("fuori_limiti.anu", c.testo);
        // Copies taken before each load, so a partial change is caught in the very case that
        // caused it.
        const auto ramiPrima = stato().DatiRamo;
        const auto anelloPrima = stato().DatiAnello;
        const std::string di = ProceduraProgetto().pagina2().tbDi();
        finestre.messaggi->clear();
        finestre.dialoghi->choose(file.string());
        p1.cbCaricaDati_Click();

        // However many values are wrong, one box lists them all, each on its own line under the
        // file's path.
        ASSERT_EQ(testiMostrati().size(), 1u);
        std::string atteso = "Impossibile caricare i dati della rotatoria.\nIl file di progetto " +
                             file.string() + " contiene valori fuori dai limiti:";
        for (const std::string& r : c.attesi)
            atteso += "\n" + r;
        EXPECT_EQ(testiMostrati()[0], atteso);
        // Nothing of the file reached the pages or the arrays.
        EXPECT_EQ(p1.tbNomeProg(), "Mia");
        EXPECT_EQ(p1.windowTitle(), titolo);
        EXPECT_EQ(p1.tbNumRami(), "5");
        EXPECT_EQ(p1.tbLocalita(), "Borgo");
        EXPECT_EQ(p1.tbDescrRamo(2), "Ramo B");
        EXPECT_EQ(ProceduraProgetto().pagina2().tbDi(), di);
        EXPECT_TRUE(stato().DatiRamo == ramiPrima);
        EXPECT_EQ(stato().DatiGenerali.NumRami, 5);
        EXPECT_EQ(stato().DatiAnello.NumeroCorsie, anelloPrima.NumeroCorsie);
        EXPECT_TRUE(stato().StatoComando.bNuovoProgetto);
    }
    // The same file within the limits loads.
    finestre.messaggi->clear();
    finestre.dialoghi->choose(scrivi("nei_limiti.anu", base).string());
    p1.cbCaricaDati_Click();
    EXPECT_EQ(testiMostrati(), std::vector<std::string>{});
    EXPECT_EQ(p1.tbNomeProg(), "A mano");
    EXPECT_EQ(p1.tbNumRami(), "4");
}

// Page 2's "Avanti >" checks the ring lanes with the other ring rules.
TEST_F(ProgettoFuoriLimiti, AvantiDellaPagina2ControllaLeCorsieDellAnello) {
    avvia().cbAvanti_Click();
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    struct Caso {
        const char* corsie;
        bool rifiutate;
    };
    // 0 and 5 lie just outside the range, 1 and 4 on its edges. The accepted rows come last, so
    // they also show that a refusal does not stick.
    for (const Caso& c : {Caso{"0", true}, Caso{"5", true}, Caso{"32767", true}, Caso{"4", false},
                          Caso{"1", false}}) {
        SCOPED_TRACE(c.corsie);
        finestre.messaggi->clear();
        p2.setTbNumeroCorsie(c.corsie);
        p2.cbAvanti_Click();
        EXPECT_EQ(testiMostrati(), c.rifiutate ? std::vector<std::string>{kCorsieAnello}
                                               : std::vector<std::string>{});
    }
}

// The box filled from a file with a number far beyond an int: the buttons
// bring it back within their range (before, the conversion was undefined).
TEST_F(ProgettoFuoriLimiti, IPulsantiDelleCorsieRiportanoNeiLimitiQualunqueNumero) {
    UfAnuRami& p3 = finoAiRami("4");
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    // Twenty digits, more than even a 64-bit integer can hold.
    const std::string enorme = "99999999999999999999";
    struct Caso {
        const char* nome;
        std::function<void()> premi;
        std::function<std::string()> leggi;
        std::function<void(const std::string&)> scrivi;
        const char* atteso;
    };
    // Down expects the same as up for the huge number: it is first brought to the upper limit, 4
    // for the ring and 2 for the exit, and not one below it. The negative number ends at the lower
    // limit, 1.
    const Caso casi[] = {
        {"anello su", [&] { p2.SelCorsie_SpinUp(); }, [&] { return p2.tbNumeroCorsie(); },
         [&](const std::string& t) { p2.setTbNumeroCorsie(t); }, "4"},
        {"anello giù", [&] { p2.SelCorsie_SpinDown(); }, [&] { return p2.tbNumeroCorsie(); },
         [&](const std::string& t) { p2.setTbNumeroCorsie(t); }, "4"},
        {"uscita su", [&] { p3.SelCorsie2_SpinUp(); },
         [&] { return p3.testo(CampoRami::tbCorsieUscita); },
         [&](const std::string& t) { p3.setTesto(CampoRami::tbCorsieUscita, t); }, "2"},
        {"uscita giù", [&] { p3.SelCorsie2_SpinDown(); },
         [&] { return p3.testo(CampoRami::tbCorsieUscita); },
         [&](const std::string& t) { p3.setTesto(CampoRami::tbCorsieUscita, t); }, "2"},
        {"ingresso giù, negativo", [&] { p3.SelCorsie_SpinDown(); },
         [&] { return p3.testo(CampoRami::tbCorsieIngresso); },
         [&](const std::string& t) { p3.setTesto(CampoRami::tbCorsieIngresso, t); }, "1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Raising the ring lanes can bring up a question, so an answer is ready before each press.
        finestre.messaggi->answer(os::mb::No);
        // The word "negativo" in the row's name is what puts the minus sign in front, so renaming
        // that row changes the test.
        c.scrivi(std::string(c.nome).find("negativo") != std::string::npos ? "-" + enorme : enorme);
        c.premi();
        EXPECT_EQ(c.leggi(), c.atteso);
    }
}

// An arm not on show with values beyond the limits (as a project file read by
// an earlier program could leave it): "Anteprima Totale" and "Fine" name it
// and draw nothing.
TEST_F(ProgettoFuoriLimiti, AnteprimaTotaleEFineControllanoOgniRamo) {
    UfAnuRami& p3 = finoAiRami("4");
    // Gives each arm an axis, at 90, 180, 270 and 360 degrees, so that values out of range are
    // what the buttons stumble on.
    for (int i = 1; i <= 4; ++i) {
        while (p3.lbRamoNum() < i)
            p3.cbSucc_Click();
        scegliAsse(p3, 90.0 * i);
    }
    // Goes back to arm 1, so the faulty arm 3 is not the one on the page.
    while (p3.lbRamoNum() > 1)
        p3.cbPrec_Click();
    // Written straight into the arrays after the last change of arm, which keeps the page's own
    // checks out of the way.
    stato().DatiRamo.AngoloConflitto[3] = 1e6;
    stato().DatiRamo.LargStradaUscita[3] = -1.5;
    // Two faults of one arm share a single "[Ramo 3]" in front of the first line.
    const std::string atteso =
        "[Ramo 3]: 'L'angolo di conflitto' non può essere inferiore a 0° o superiore a 77°\n"
        "La 'semi larghezza' uscita non può essere inferiore a 1,90 m. o superiore a 12,50 m.";
    for (const char* pulsante : {"cbAntTOT", "cbAvanti"}) {
        SCOPED_TRACE(pulsante);
        finestre.messaggi->clear();
        // Entities and prompts are counted before the click. Equal counts afterwards show that the
        // check ran before anything was drawn or asked.
        const int entita = doc.ModelSpace().Count();
        const std::size_t chieste = input->asked().size();
        figlio<QPushButton>(p3, pulsante).click();
        EXPECT_EQ(testiMostrati(), std::vector<std::string>{atteso});
        EXPECT_EQ(doc.ModelSpace().Count(), entita);
        EXPECT_EQ(input->asked().size(), chieste);
        // The page must still be loaded, for "Fine" too, so that the user can correct the arm.
        EXPECT_TRUE(ProceduraProgetto().pagina3Caricata());
    }
}

} // namespace
