// The custom menu file of the start-up options at a start of the built-in
// host, which loads no menu file: one line on its command line names the file
// it leaves out, only when the options ask for one.
#include "avvio/menu_supplementare.h"
#include "platform/host/command_line_pane.h"
#include "platform/host/host_window.h"
#include "prova_avvio.h"
#include "support/finestre_prova.h"

#include <gtest/gtest.h>

using namespace anulo;

namespace {

constexpr const char* kInizioNota =
    "Il CAD integrato non carica il file di menu supplementare indicato nelle opzioni di "
    "AnuloCAD: ";

class MenuSupplementare : public prova::ProvaAvvioPerRilascio {
protected:
    // How many times `testo` is on the host's command line, and where first.
    std::pair<int, std::size_t> cerca(const std::string& testo) {
        const std::string tutto = prova::righeComando(cad()->application().ActiveDocument());
        int volte = 0;
        for (auto p = tutto.find(testo); p != std::string::npos; p = tutto.find(testo, p + 1))
            ++volte;
        return {volte, tutto.find(testo)};
    }
};

} // namespace

TEST_F(MenuSupplementare, LaNotaSoloPerUnFileChiesto) {
    struct Caso {
        const char* carica;
        const char* percorso;
        std::string nota;
    };
    const Caso casi[] = {
        {"1", "/home/progettista/menu/strade.mns",
         std::string(kInizioNota) + "/home/progettista/menu/strade.mns"},
        {"1", "  /menu/con spazi.cui  ", std::string(kInizioNota) + "/menu/con spazi.cui"},
        {"0", "/home/progettista/menu/strade.mns", ""}, // named, not asked for
        {"", "/home/progettista/menu/strade.mns", ""},
        {"1", "", ""}, // asked for, none named
        {"1", "   ", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.carica) + "|" + c.percorso);
        ScriviImpostazione(imp::CaricaMenuCustom, c.carica);
        ScriviImpostazione(imp::PathMenuCustom, c.percorso);
        EXPECT_EQ(NotaMenuSupplementare(), c.nota);
    }
}

TEST_F(MenuSupplementare, UnaRigaAllAvvioDelCADIntegrato) {
    ScriviImpostazione(imp::CaricaMenuCustom, "1");
    ScriviImpostazione(imp::PathMenuCustom, "/home/progettista/menu/strade.mns");
    AnuloCAD& f = avvia();
    ASSERT_FALSE(f.ProgrammaTerminato());
    ASSERT_NE(cad(), nullptr);
    const auto [volte, dove] =
        cerca(std::string(kInizioNota) + "/home/progettista/menu/strade.mns\n");
    EXPECT_EQ(volte, 1);
    // Before the loaded note, so that the host's prompt stays last.
    const auto [caricato, doveCaricato] = cerca("AnuloCAD caricato correttamente.\nComando:");
    EXPECT_EQ(caricato, 1);
    EXPECT_LT(dove, doveCaricato);
    EXPECT_TRUE(amb.messaggi->shown().empty());
    // The line the user reads in the host's window.
    QCoreApplication::processEvents();
    EXPECT_TRUE(cad()->window().commandLine().historyText().contains(
        "menu/strade.mns\nAnuloCAD caricato correttamente."))
        << cad()->window().commandLine().historyText().toStdString();
    prova::salvaFinestra(cad()->window(), "host_nota_menu_supplementare");
}

TEST_F(MenuSupplementare, NessunaRigaSenzaFileDiMenu) {
    ScriviImpostazione(imp::CaricaMenuCustom, "0");
    ScriviImpostazione(imp::PathMenuCustom, "/home/progettista/menu/strade.mns");
    AnuloCAD& f = avvia();
    ASSERT_FALSE(f.ProgrammaTerminato());
    ASSERT_NE(cad(), nullptr);
    EXPECT_EQ(cerca("menu supplementare").first, 0);
    EXPECT_EQ(cerca("AnuloCAD caricato correttamente.").first, 1);
}
