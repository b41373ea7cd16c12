// Documents opened through the shell opener (recorded, never opened): the
// native path each opener builds, the folder above the installation whatever
// it is called, the missing-document message, and the shell's failure giving
// the calling window its OnTop back.
#include "data/apri_documenti.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace anulo;

namespace {

// Each test gets a fresh tree of one-byte documents, an installation path pointing into it, and a
// page window already on top. The tests then compare what the fake shell recorded, the messages
// shown and the window's topmost flag.
class ApriDocumenti : public testing::Test {
protected:
    // Declared before the page, so it is constructed first and destroyed after it.
    prova::AmbienteFinestre amb;
    fs::path sopra, installazione;
    QWidget pagina;

    void SetUp() override {
        // Any folder name: not the 13 characters of "AnuloCAD 2014".
        sopra = amb.cartella / "Programmi";
        installazione = sopra / "AnuloCAD Lite";
        crea(installazione / "Help" / "UserGuide.pdf"); // letter case of the disk
        crea(installazione / "Help" / "dm19-04-06.PDF");
        // On a case-sensitive disk this is a second folder beside "Help", so a path built with the
        // wrong letter case would miss the PDFs.
        crea(installazione / "help" / "1.htm"); // the help pages' folder beside it
        crea(installazione / "Support" / "Qix in rete.htm");
        crea(sopra / "Support" / "SW_Anulo_2010.pdf");
        // The trailing slash is part of the value. With ".../Programmi/AnuloCAD Lite/" the guide
        // is expected under that folder, but the product sheet under ".../Programmi/Support".
        stato().Ambiente.PercorsoApp = installazione.string() + "/";
        pagina.setWindowTitle("Verifiche D.M. 19.04.06");
        pagina.show();
        // Starting on top gives the later checks a meaning: a refused document must leave this
        // flag as it is, and a successful opening must clear it.
        OnTop(os::handleOf(pagina), true);
    }
    static void crea(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    bool inPrimoPiano() { return os::windowList().find(os::handleOf(pagina))->topmost; }
};

} // namespace

TEST_F(ApriDocumenti, OgniDocumentoColSuoPercorsoNativo) {
    struct Caso {
        void (*apri)(os::WindowHandle);
        fs::path atteso;
    };
    const Caso casi[] = {
        {ApriGuidaUtente, installazione / "Help" / "UserGuide.pdf"},
        {ApriDecretoPDF, installazione / "Help" / "dm19-04-06.PDF"},
        {ApriSchedaProdotto, sopra / "Support" / "SW_Anulo_2010.pdf"},
        {ApriPaginaRete, installazione / "Support" / "Qix in rete.htm"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso.string());
        amb.shell->opened.clear();
        // The opener of the previous case has released the window, so it goes back on top before
        // each call; otherwise the check after it would pass without proving anything.
        OnTop(os::handleOf(pagina), true);
        c.apri(os::handleOf(pagina));
        // Comparing the whole list also proves that the shell was called exactly once, with the
        // letter case of the disk.
        EXPECT_EQ(amb.shell->opened, (std::vector<std::string>{c.atteso.string()}));
        EXPECT_FALSE(inPrimoPiano()); // released so the viewer can come in front
    }
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

TEST_F(ApriDocumenti, DocumentoMancanteSegnalatoENienteAperto) {
    fs::remove(sopra / "Support" / "SW_Anulo_2010.pdf");
    ApriSchedaProdotto(os::handleOf(pagina));
    // An existing folder is no document, even with blanks around its path. This call is covered by
    // the count of two messages and by the empty list of openings.
    ApriFile("  " + (installazione / "Help").string() + "  ", os::handleOf(pagina)); // a folder
    EXPECT_TRUE(amb.shell->opened.empty());
    EXPECT_TRUE(inPrimoPiano());
    ASSERT_EQ(amb.messaggi->shown().size(), 2u);
    const auto& m = amb.messaggi->shown()[0];
    EXPECT_EQ(m.text, "Il file da aprire: " + (sopra / "Support" / "SW_Anulo_2010.pdf").string() +
                          " non è stato trovato!\r\rVerificare la corretta installazione del "
                          "software e nel caso il problema persistesse contattare il servizio "
                          "assistenza tecnica Qix");
    EXPECT_EQ(m.flags, 4160);
    EXPECT_EQ(m.title, " Informazione");
}

TEST_F(ApriDocumenti, UnFileDiSolaLetturaSiApre) {
    const fs::path guida = installazione / "Help" / "UserGuide.pdf";
    // The permissions replace the old ones, so nobody keeps the write bit; an existence check that
    // opened the file for writing would be refused here.
    fs::permissions(guida, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ApriGuidaUtente(os::handleOf(pagina));
    EXPECT_EQ(amb.shell->opened, (std::vector<std::string>{guida.string()}));
}

TEST_F(ApriDocumenti, FallimentoDellaShellRiportaLaFinestraInPrimoPiano) {
    amb.shell->result = os::shell::kNoAssociation;
    const fs::path decreto = installazione / "Help" / "dm19-04-06.PDF";
    ApriDecretoPDF(os::handleOf(pagina));
    // Unlike a missing document, the file did reach the shell: the attempt is recorded even though
    // it fails.
    EXPECT_EQ(amb.shell->opened.size(), 1u);
    EXPECT_TRUE(inPrimoPiano());
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text,
              "Errore n° 31\r\rIl file '" + decreto.string() +
                  "' non è stato trovato o non è associato ad alcun programma di riferimento per "
                  "il suo avviamento.");
    EXPECT_EQ(amb.messaggi->shown()[0].flags, 64);
    EXPECT_EQ(amb.messaggi->shown()[0].title, " Informazione");
}

// These folders are not created by the test, so the result must come from the text of the path
// alone. It ends with a separator, with or without one on the input.
TEST(CartellaSopraInstallazione, LaCartellaVeraSopraQualunqueNome) {
    const std::pair<const char*, const char*> casi[] = {
        {"/opt/AnuloCAD 2014/", "/opt/"},
        {"/home/u/Programmi/AnuloCAD/", "/home/u/Programmi/"},
        {"/home/u/x/", "/home/u/"},
        {"/home/u/installazione", "/home/u/"}, // no trailing separator
        {"/ab/", "/"},                         // shorter than 14 characters
        {"/", "/"},                            // the root has no folder above
    };
    for (const auto& [app, atteso] : casi) {
        stato().Ambiente.PercorsoApp = app;
        EXPECT_EQ(CartellaSopraInstallazione(), atteso) << app;
    }
    // The state is shared by the whole program, so the last path is not left behind for later
    // tests.
    stato().Ambiente.PercorsoApp.clear();
}
