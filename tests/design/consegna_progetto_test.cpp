// "Salva dati" and the hand-off to the capacity program from page 3: the save
// dialog, the project renamed after the file, the erase question by the name
// the roundabout was drawn under, the desktop opening only the project file
// just written, a failed save that stops everything, and a running capacity
// program that the user does not want ended.
#include "design/consegna_progetto.h"
#include "prova_pagina_comandi.h"

#include "data/cancella_rotatoria.h"
#include "data/dati_pagine.h"
#include "data/progetto_file.h"
#include "data/progetto_rotonda.h"
#include "support/programmi_prova.h"

#include <csignal>
#include <unistd.h>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSalvare =
    "Attenzione! Per continuare è necessario salvare il progetto. Salvare adesso?";
// Compared whole, final blank included. The failed-save test checks that this text is absent,
// which proves something only while the wording matches; the first test, which expects the
// question, keeps it so.
constexpr const char* kCancellare = "Cancellare la rotonda disegnata e passare a ANULO? ";

class ConsegnaProgettoTest : public prova::ProvaPaginaComandi {
protected:
    void SetUp() override {
        ProvaPaginaComandi::SetUp();
        DatiRotonda().NumeroRami(3);
        // Every arm as the page keeps it, so that the file saved loads back.
        for (int i = 1; i <= 3; ++i) {
            datiRamo(i);
            stato().DatiRamo.AngoloConflitto[i] = 30;
        }
        // An emptied folder for each test, named after it, so that the is_empty checks see nothing
        // but what the test itself wrote.
        cartella = prova::cartellaVuota(
            "consegna/" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Nothing of this name runs: no test ends another's program.
        programma = "capacita" + std::to_string(::getpid());
    }
    void TearDown() override {
        // Done here and not in the test, so that a program still running is ended even when an
        // assertion stops the test early.
        for (int pid : figli)
            ::kill(pid, SIGKILL);
        ProvaPaginaComandi::TearDown();
    }

    // Gives a real process under the wanted name, since the hand-off looks for running programs by
    // name. The pid is noted for TearDown.
    int avviaProgramma(const std::string& nome) {
        const int pid = prova::avviaCopiaDiSleep(nome, cartella);
        figli.push_back(pid);
        return pid;
    }
    static bool vivo(int pid) { return prova::processoVivo(pid); }
    // The project of that file as a new load reads it.
    prova::PaginaGeneraleFinta rilettura(const fs::path& file) {
        // Loaded into fresh pages and not into p1, so the name returned comes from the file. The
        // flag set below stays false afterwards.
        prova::PagineFinte f;
        stato().StatoComando.bNuovoProgetto = false;
        EXPECT_TRUE(LeggiDatiFile(file.string(), f.pagine));
        return f.p1;
    }
    // Counts the entities tagged with that project name, leaving out the backup layer. The tag
    // keeps the name used when drawing, so a renamed project is still counted under its old one.
    std::size_t delProgetto(const std::string& nome) const {
        std::size_t n = 0;
        for (const auto& e : entita())
            if (!e.GetXData(ApplicazioneProgetto(nome)).empty() && e.Layer() != layer::Bak) ++n;
        return n;
    }
    fs::path cartella;
    std::string programma;
    std::vector<int> figli;
};

} // namespace

TEST_F(ConsegnaProgettoTest, ProvaPuntoAnuRinominaIlProgettoNoTieneIlDisegnoEApreIlFile) {
    const std::size_t disegnate = delProgetto("Rotonda");
    // Without this, the later comparison could pass as 0 against 0.
    ASSERT_GT(disegnate, 0u);
    const fs::path file = cartella / "prova.anu";
    finestre.dialoghi->choose(file.string());
    // Yes to saving, No to erasing.
    messaggi->answer(os::mb::Yes).answer(os::mb::No);

    ASSERT_TRUE(ConsegnaProgetto(pagina, programma));

    // The dialog: the project's name with the project extension, in "progetti".
    ASSERT_EQ(finestre.dialoghi->asked().size(), 1u);
    const auto& r = finestre.dialoghi->asked()[0].request;
    EXPECT_EQ(finestre.dialoghi->asked()[0].kind, os::FileDialogKind::Save);
    EXPECT_EQ(r.fileName, "Rotonda.anu");
    EXPECT_EQ(r.filter, "File dati rotatoria (.anu)|*.anu");
    EXPECT_EQ(r.defaultExtension, "anu");
    EXPECT_EQ(r.initialFolder, CartellaProgetti());
    EXPECT_EQ(fs::path(r.initialFolder).filename(), "progetti");

    // The project takes the file name without its extension: prova.anu gives "prova".
    EXPECT_EQ(p1.nomeProg, "prova");
    EXPECT_EQ(pagina.titolo, "FASE 3 di 3  [prova.anu]");
    EXPECT_EQ(stato().DatiGenerali.FileProgetto, file.string());
    EXPECT_EQ(rilettura(file).nomeProg, "prova");
    // The two questions, then the success note of the save between them.
    std::vector<std::string> domande;
    for (const auto& m : messaggi->shown())
        if (m.title == "AutoCAD --> Anulo") {
            domande.push_back(m.text);
            EXPECT_EQ(m.flags, 4132);
        }
    EXPECT_EQ(domande, (std::vector<std::string>{kSalvare, kCancellare}));
    // No keeps the drawing and regenerates it; the file opens all the same.
    EXPECT_EQ(delProgetto("Rotonda"), disegnate);
    EXPECT_EQ(doc.requests().back().kind, cad::ViewRequest::Regen);
    EXPECT_EQ(finestre.shell->opened, std::vector<std::string>{file.string()});
    EXPECT_EQ(pagina.chiamate.back(), "Chiudi");
}

TEST_F(ConsegnaProgettoTest, SiCancellaLaRotondaColNomeConCuiEraDisegnata) {
    // A backup of the project is never erased.
    cad::Circle bak = doc.ModelSpace().AddCircle({0, 0, 0}, 30);
    bak.Layer(layer::Bak);
    // Tagged like the rest of the project, so its layer is what spares it from the erasing.
    AttaccaTag(bak);
    // A name unlike the drawn one: by the time of the erase question the page already says
    // "Incrocio Nord", and a search by that name would find nothing to erase.
    finestre.dialoghi->choose((cartella / "Incrocio Nord.anu").string());
    messaggi->answer(os::mb::Yes).answer(os::mb::Yes);

    ASSERT_TRUE(ConsegnaProgetto(pagina, programma));
    EXPECT_EQ(p1.nomeProg, "Incrocio Nord");
    EXPECT_EQ(delProgetto("Rotonda"), 0u);
    // Checked on its own because delProgetto does not count the backup layer.
    EXPECT_FALSE(bak.GetXData(ApplicazioneProgetto("Rotonda")).empty());
    EXPECT_EQ(finestre.shell->opened.size(), 1u);
}

TEST_F(ConsegnaProgettoTest, UnAltraEstensioneDiventaUnFileDiProgetto) {
    finestre.dialoghi->choose((cartella / "prova.txt").string());
    messaggi->answer(os::mb::Yes).answer(os::mb::No);
    ASSERT_TRUE(ConsegnaProgetto(pagina, programma));
    // The project extension is added, not swapped in, and the project name then drops only that
    // last part: prova.txt.anu gives "prova.txt".
    const fs::path scritto = cartella / "prova.txt.anu";
    EXPECT_TRUE(fs::is_regular_file(scritto));
    EXPECT_FALSE(fs::exists(cartella / "prova.txt"));
    EXPECT_EQ(p1.nomeProg, "prova.txt");
    EXPECT_EQ(finestre.shell->opened, std::vector<std::string>{scritto.string()});
}

TEST_F(ConsegnaProgettoTest, UnSalvataggioFallitoFermaTuttoERidaIlNome) {
    const std::size_t disegnate = delProgetto("Rotonda");
    // The folder "manca" is never created, so the file cannot be written.
    const fs::path file = cartella / "manca" / "prova.anu";
    finestre.dialoghi->choose(file.string());
    messaggi->answer(os::mb::Yes);
    // A value set beforehand, so that a path left over from the failed save would show.
    stato().DatiGenerali.FileProgetto = "prima.anu";

    EXPECT_FALSE(ConsegnaProgetto(pagina, programma));
    ASSERT_FALSE(messaggi->shown().empty());
    EXPECT_NE(messaggi->shown().back().text.find("Errore durante il salvataggio dei dati!"),
              std::string::npos)
        << messaggi->shown().back().text;
    // The one answer queued went to the save question; the erase question must not come up, as the
    // loop below checks.
    EXPECT_EQ(messaggi->remaining(), 0u);
    for (const auto& m : messaggi->shown())
        EXPECT_NE(m.text, kCancellare);
    // The name and the title go back to what they were, and the page stays open for another try.
    EXPECT_EQ(p1.nomeProg, "Rotonda");
    EXPECT_EQ(pagina.titolo, "FASE 3 di 3  [Rotonda.anu]");
    EXPECT_EQ(stato().DatiGenerali.FileProgetto, "prima.anu");
    EXPECT_EQ(delProgetto("Rotonda"), disegnate);
    EXPECT_TRUE(finestre.shell->opened.empty());
    EXPECT_FALSE(pagina.chiusa());
    EXPECT_TRUE(pagina.widget().isVisible());
}

TEST_F(ConsegnaProgettoTest, IlProgrammaDiCalcoloSiChiudeSoloSeLUtenteVuole) {
    // The capacity program by the very name the hand-off ends.
    const int pid = avviaProgramma("Anulo 2014");
    ASSERT_TRUE(vivo(pid));
    finestre.dialoghi->choose((cartella / "prova.anu").string());
    // In order: save, end the running program, erase the drawing. The second run changes just the
    // middle answer to Yes, and that alone decides whether the process survives.
    messaggi->answer(os::mb::Yes).answer(os::mb::No).answer(os::mb::No);

    ASSERT_TRUE(ConsegnaProgetto(pagina));
    bool chiesto = false;
    for (const auto& m : messaggi->shown())
        chiesto = chiesto || m.text.find("\"Anulo 2014\" è in esecuzione") != std::string::npos;
    EXPECT_TRUE(chiesto);
    EXPECT_TRUE(vivo(pid));
    // Leaving the program running does not hold the file back.
    EXPECT_EQ(finestre.shell->opened.size(), 1u);

    // Agreed: it ends before the file is opened.
    pagina.widget().show();
    finestre.dialoghi->choose((cartella / "seconda.anu").string());
    messaggi->answer(os::mb::Yes).answer(os::mb::Yes).answer(os::mb::No);
    ASSERT_TRUE(ConsegnaProgetto(pagina));
    EXPECT_FALSE(vivo(pid));
    // The list of opened files runs on from the first hand-off, hence 2.
    EXPECT_EQ(finestre.shell->opened.size(), 2u);
}

TEST_F(ConsegnaProgettoTest, NoAllaPrimaDomandaOAnnullaNelDialogoNonFannoNulla) {
    messaggi->answer(os::mb::No);
    EXPECT_FALSE(ConsegnaProgetto(pagina, programma));
    // A No ends the matter before any dialog; the single dialog counted further down therefore
    // belongs to the second attempt.
    EXPECT_TRUE(finestre.dialoghi->asked().empty());
    EXPECT_TRUE(pagina.chiamate.empty());

    finestre.dialoghi->cancel();
    messaggi->answer(os::mb::Yes);
    EXPECT_FALSE(ConsegnaProgetto(pagina, programma));
    EXPECT_EQ(finestre.dialoghi->asked().size(), 1u);
    EXPECT_EQ(p1.nomeProg, "Rotonda");
    // Cancelling leaves no file behind, not even an empty one.
    EXPECT_TRUE(fs::is_empty(cartella));
    EXPECT_TRUE(finestre.shell->opened.empty());
    EXPECT_FALSE(pagina.chiusa());
}

TEST_F(ConsegnaProgettoTest, UnCampoFuoriLimiteNonSalvaNeConsegna) {
    pagina.fuoriLimite = true;
    EXPECT_FALSE(SalvaProgetto(pagina));
    // Yes is queued so that the refusal comes from the field out of range and not from the user's
    // answer.
    messaggi->answer(os::mb::Yes);
    EXPECT_FALSE(ConsegnaProgetto(pagina, programma));
    EXPECT_TRUE(finestre.dialoghi->asked().empty());
    EXPECT_TRUE(fs::is_empty(cartella));
    EXPECT_FALSE(pagina.chiusa());
}

TEST_F(ConsegnaProgettoTest, SalvaDatiScriveSenzaCambiareNomeNeFileProgetto) {
    const fs::path file = cartella / "copia.anu";
    finestre.dialoghi->choose(file.string());
    stato().DatiGenerali.FileProgetto = "prima.anu";
    ASSERT_TRUE(SalvaProgetto(pagina));
    // The file holds the project's own name although it is called copia.anu; in a hand-off the
    // name would have become "copia".
    EXPECT_EQ(rilettura(file).nomeProg, "Rotonda");
    EXPECT_EQ(p1.nomeProg, "Rotonda");
    EXPECT_EQ(stato().DatiGenerali.FileProgetto, "prima.anu");
    EXPECT_EQ(messaggi->shown().back().text,
              "[Progetto Rotonda]: Dati rotonda salvati in: " + file.string());
    EXPECT_TRUE(finestre.shell->opened.empty());
    EXPECT_FALSE(pagina.chiusa());
}
