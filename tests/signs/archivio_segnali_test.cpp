// The road-sign archive offscreen over a drawing with scripted picks and
// answers: the load, each tab with its list, preview and road-code article
// (a picture of each), the previous and next buttons past the list's end and
// on an empty category, the options saved and read back in two locales, the
// scale boxes typed and left, and the insertion each tab and list position
// starts.
#include "prova_archivi.h"

#include "data/impostazioni.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "platform/host/drawing_preview.h"
#include "signs/anulo_segnali.h"
#include "signs/casella_scala.h"
#include "signs/libreria_segnali.h"
#include "signs/opzioni_pedonale.h"
#include "signs/opzioni_segnaletica.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

using namespace anulo;
namespace fs = std::filesystem;
using prova::figlio;
using prova::Risposte;

namespace {

const char* const kSchede[] = {"",           "Divieto",     "Obbligo", "Pericolo", "Indicazione",
                               "Precedenza", "Orizzontale", "Altri"};

class ArchivioSegnali : public prova::ProvaFinestraArchivio<AnuloCADSEGNALI> {
protected:
    std::vector<std::string> elenco(int tab) const {
        return VociCategoria(
            FileLibreria(os::nativePath(stato().Ambiente.PercorsoApp + "dwg\\segnali")), tab);
    }
    std::string nativo(int tab, const std::string& voce) const {
        return os::nativeDrawingPath(PercorsoVoce(stato().Ambiente.PercorsoApp, tab, voce));
    }
    static QString elementoLista(AnuloCADSEGNALI& w, int i) {
        return figlio<QListWidget>(w, "listDWG").item(i)->text();
    }
};

} // namespace

TEST_F(ArchivioSegnali, CaricamentoSchedeAnteprimaECodice) {
    AnuloCADSEGNALI& w = apri();
    EXPECT_EQ(w.windowTitle(), "AnuloCAD 2014");
    EXPECT_EQ(w.width(), 9165 / 15);
    EXPECT_TRUE(doc.Layers().contains(layer::Disegno)); // the system drawing came in
    EXPECT_EQ(figlio<QLineEdit>(w, "txtHtesto").text(), "8");
    EXPECT_EQ(figlio<QLineEdit>(w, "txtSCALA").text(), "5");
    EXPECT_TRUE(figlio<QRadioButton>(w, "Option02").isChecked());
    EXPECT_EQ(w.txtOPTdirettrice(), "2");
    EXPECT_FALSE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
    EXPECT_FALSE(figlio<QPushButton>(w, "cmdCDS").isEnabled());
    EXPECT_FALSE(figlio<QLineEdit>(w, "txtHtesto").isEnabled());
    EXPECT_EQ(figlio<QListWidget>(w, "ListBoxPASS").count(), 5);
    // The first entry is previewed although none is selected.
    ASSERT_EQ(w.voci(), elenco(1));
    EXPECT_EQ(w.anteprima(), nativo(1, elenco(1).front()));
    EXPECT_TRUE(figlio<QListWidget>(w, "listDWG").selectedItems().isEmpty());

    w.show();
    for (int t = 1; t <= 7; ++t) {
        SCOPED_TRACE(t);
        w.TabStrip1_Click(t);
        const auto voci = elenco(t);
        ASSERT_EQ(w.voci(), voci);
        ASSERT_FALSE(voci.empty());
        EXPECT_EQ(elementoLista(w, 0).toStdString(), voci[0]);
        EXPECT_EQ(figlio<QGroupBox>(w, "frameLIBRERIA").title().toStdString(),
                  std::string("Libreria segnaletica ") + kSchede[t]);
        EXPECT_FALSE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
        // Tab 6's first entry is the crossing: the second shows a marking.
        const int scelta = t == 6 ? 1 : 0;
        w.listDWG_Click(scelta);
        EXPECT_EQ(w.anteprima(), nativo(t, voci[scelta]));
        EXPECT_EQ(w.indirizzoCodice(), stato().Ambiente.PercorsoApp +
                                           "Help\\DPR_16-12-1992_n.495.htm#" +
                                           AncoraCodice(voci[scelta]));
        EXPECT_EQ(figlio<QTextBrowser>(w, "WebBrowser1").source().fragment().toStdString(),
                  AncoraCodice(voci[scelta]));
        EXPECT_TRUE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
        EXPECT_EQ(figlio<QPushButton>(w, "cmdAGGpalina").isEnabled(), t != 6);
        EXPECT_EQ(figlio<QLineEdit>(w, "txtMASK").isVisible(), t == 6);
        auto& vista = figlio<host::DrawingPreview>(w, "AvViewX1");
        EXPECT_TRUE(vista.isVisible());
        EXPECT_GT(dipinti(vista.image(), vista.renderOptions().background), 200);
        prova::salvaFinestra(w, "AnuloCADSEGNALI_scheda" + std::to_string(t));
    }
    // The road-code pane widens the window to show the article.
    w.cmdCDS_Click();
    EXPECT_EQ(w.width(), 1000);
    EXPECT_TRUE(figlio<QGroupBox>(w, "FrameCDS").isVisible());
    EXPECT_EQ(figlio<QPushButton>(w, "cmdCDS").text(), "<< &Codice della Strada");
    EXPECT_NE(figlio<QTextBrowser>(w, "WebBrowser1").toPlainText().indexOf("Art. 147"), -1);
    prova::salvaFinestra(w, "AnuloCADSEGNALI_codice");
    w.cmdCDS_Click();
    EXPECT_EQ(w.width(), 611);
    EXPECT_FALSE(figlio<QGroupBox>(w, "FrameCDS").isVisible());
    // The crossing entry: its panel and picture take the place of options and preview.
    w.TabStrip1_Click(6);
    w.listDWG_Click(0);
    EXPECT_TRUE(figlio<QWidget>(w, "frameOpzPEDONALE").isVisible());
    EXPECT_FALSE(figlio<QWidget>(w, "FrameOpzSEGNALE").isVisible());
    EXPECT_TRUE(figlio<QLabel>(w, "ImagePassPed").isVisible());
    EXPECT_FALSE(figlio<QLabel>(w, "ImagePassPed").pixmap().isNull());
    EXPECT_FALSE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
    w.pannelloPedonale().optObliquo_Click();
    EXPECT_TRUE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
    prova::salvaFinestra(w, "frameOpzPEDONALE");
}

TEST_F(ArchivioSegnali, VociPiuLungheDellaListaLeggibiliPerIntero) {
    // A sign whose name is far wider than the list: its article, at the end,
    // must still be within reach, as for every entry of every tab.
    const fs::path copia = copiaInstallazione();
    const std::string lunga =
        "DARE PRECEDENZA ALLA CIRCOLAZIONE PROVENIENTE DA SINISTRA NELLA ROTATORIA - Fig.II 36 "
        "Art.106";
    fs::copy_file(copia / "dwg" / "segnali" / "5DARE PRECEDENZA - Fig.II 36 Art.106.dxf",
                  copia / "dwg" / "segnali" / ("5" + lunga + ".dxf"));
    AnuloCADSEGNALI& w = apri();
    w.show();
    auto& lista = figlio<QListWidget>(w, "listDWG");
    bool vista = false;
    for (int t = 1; t <= 7; ++t) {
        SCOPED_TRACE(t);
        w.TabStrip1_Click(t);
        QApplication::processEvents();
        for (int i = 0; i < lista.count(); ++i) {
            EXPECT_TRUE(leggibileIntera(lista, *lista.item(i)));
            vista = vista || lista.item(i)->text().toStdString() == lunga;
        }
    }
    EXPECT_TRUE(vista);
    EXPECT_GT(QFontMetrics(lista.font()).horizontalAdvance(QString::fromStdString(lunga)),
              lista.viewport()->width());
}

TEST_F(ArchivioSegnali, PrecedenteESuccessivoOltreLaFineENellaCategoriaVuota) {
    const fs::path copia = copiaInstallazione();
    for (const auto& f : fs::directory_iterator(copia / "dwg" / "segnali"))
        if (f.path().filename().string()[0] == '7') fs::remove(f.path());
    AnuloCADSEGNALI& w = apri();
    auto& lista = figlio<QListWidget>(w, "listDWG");
    // Before any click ">" goes from position 1 to 2, "<" from 2 to 1.
    w.cbSucc_Click();
    EXPECT_EQ(lista.currentRow(), 2);
    w.cbPrec_Click();
    EXPECT_EQ(lista.currentRow(), 1);
    // Position 16 of the markings, then the eight give-way signs.
    w.TabStrip1_Click(6);
    w.listDWG_Click(16);
    w.TabStrip1_Click(5);
    ASSERT_EQ(lista.count(), 8);
    w.cbSucc_Click(); // never past the last entry
    EXPECT_EQ(lista.currentRow(), 7);
    w.TabStrip1_Click(6);
    w.listDWG_Click(16);
    w.TabStrip1_Click(5);
    w.cbPrec_Click(); // 15 lies beyond the list: nothing is selected, nothing previewed
    EXPECT_TRUE(lista.selectedItems().isEmpty());
    EXPECT_TRUE(w.anteprima().empty());
    EXPECT_FALSE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
    // An empty category lists nothing and previews nothing, whatever is pressed.
    w.TabStrip1_Click(7);
    EXPECT_EQ(lista.count(), 0);
    EXPECT_TRUE(w.anteprima().empty());
    w.cbSucc_Click();
    w.cbPrec_Click();
    w.listDWG_Click(0);
    EXPECT_TRUE(w.anteprima().empty());
    EXPECT_FALSE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
    EXPECT_TRUE(messaggi->shown().empty());
}

TEST_F(ArchivioSegnali, OpzioniSalvateERilette) {
    struct Caso {
        const char* locale;
        const char* mostrato;
    };
    {
        os::ScopedLocale lingua("it_IT");
        AnuloCADSEGNALI& w = apri();
        w.listDWG_Click(0);
        auto& h = figlio<QLineEdit>(w, "txtHtesto");
        h.setText("8");
        w.giu01_Click(); // ">" adds one
        h.setText(h.text() + ",5");
        EXPECT_EQ(h.text(), "9,5");
        w.Option_Click(4);
        w.cmdSALVAdefault_Click();
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_EQ(messaggi->shown()[0].text, "Parametri memorizzati correttamente.");
        EXPECT_EQ(LeggiImpostazione(imp::Htesto), "9.5");
        EXPECT_EQ(LeggiImpostazione(imp::ModelloLeader), "4");
        delete finestra_.data();
    }
    const Caso casi[] = {{"en_US", "9.5"}, {"it_IT", "9,5"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.locale);
        os::ScopedLocale lingua(c.locale);
        AnuloCADSEGNALI& w = apri();
        EXPECT_EQ(figlio<QLineEdit>(w, "txtHtesto").text().toStdString(), c.mostrato);
        EXPECT_TRUE(figlio<QRadioButton>(w, "Option04").isChecked());
        EXPECT_EQ(w.txtOPTdirettrice(), "4");
        // What the insertions read: 9.5 whatever the locale.
        EXPECT_EQ(LeggiNumero(w.txtHtesto()), 9.5);
        delete finestra_.data();
    }
    // A model the window does not know leaves "Spline + Freccia", and saving writes "2".
    ScriviImpostazione(imp::ModelloLeader, "7");
    AnuloCADSEGNALI& w = apri();
    EXPECT_TRUE(figlio<QRadioButton>(w, "Option02").isChecked());
    w.cmdSALVAdefault_Click();
    EXPECT_EQ(LeggiImpostazione(imp::ModelloLeader), "2");
}

TEST_F(ArchivioSegnali, AltezzaNegativaIncollataNonSalvataNeInserita) {
    ScriviImpostazione(imp::Htesto, "8");
    AnuloCADSEGNALI& w = apri();
    w.show();
    w.TabStrip1_Click(2);
    w.listDWG_Click(0);
    auto& h = figlio<QLineEdit>(w, "txtHtesto");
    h.clear();
    h.insert("-8"); // pasted: the keys cannot type a "-"
    const std::string rifiuto =
        "Il valore di \"Altezza testo segnale [mm]\" non è valido: inserire un numero maggiore "
        "di zero.";
    // Saving names the box, not a settings store that cannot be written.
    w.cmdSALVAdefault_Click();
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(messaggi->shown()[0].text, rifiuto);
    EXPECT_EQ(LeggiImpostazione(imp::Htesto), "8");
    // Inserting draws no mirrored symbol.
    messaggi->clear();
    input->point({100, 100, 0}); // the closing click
    {
        RitornoModale<AnuloCADSEGNALI> ritorno;
        w.cmdAGGpalina_Click();
    }
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(messaggi->shown()[0].text, rifiuto);
    EXPECT_TRUE(blocchi().empty());
}

TEST_F(ArchivioSegnali, CaselleDigitateELasciate) {
    os::ScopedLocale lingua("it_IT");
    AnuloCADSEGNALI& w = apri();
    w.show();
    w.listDWG_Click(0);
    auto& h = figlio<QLineEdit>(w, "txtHtesto");
    ASSERT_TRUE(h.isEnabled());
    struct Caso {
        const char* tasti;
        const char* testo;
    };
    const Caso casi[] = {{"1.5", "15"}, {"1,5", "1,5"}, {"1,5,2", "1,52"}, {"a7-", "7"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tasti);
        h.clear();
        QTest::keyClicks(&h, c.tasti);
        EXPECT_EQ(h.text().toStdString(), c.testo);
    }
    auto lascia = [&](const char* testo) {
        h.setText(testo);
        QFocusEvent uscita(QEvent::FocusOut);
        QCoreApplication::sendEvent(&h, &uscita);
        return h.text().toStdString();
    };
    EXPECT_EQ(lascia(",5"), "0,5");
    EXPECT_TRUE(messaggi->shown().empty());
    EXPECT_EQ(lascia("0,0"), "0,0"); // kept, with the message
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(messaggi->shown()[0].text, kValoreNonValido);
    EXPECT_EQ(messaggi->shown()[0].title, "AnuloCAD 2014");
    // The spins work on the locale's form.
    h.setText("1,5");
    w.su01_Click();
    EXPECT_EQ(h.text(), "1");
    figlio<QLineEdit>(w, "txtSCALA").setText("100");
    w.giu02_Click();
    EXPECT_EQ(figlio<QLineEdit>(w, "txtSCALA").text(), "100");
}

TEST_F(ArchivioSegnali, InserimentoPerSchedaEPosizione) {
    // Two more markings, so that positions past 17 exist.
    const fs::path copia = copiaInstallazione();
    const fs::path segnali = copia / "dwg" / "segnali";
    fs::copy_file(segnali / "602 FRECCIA DIRITTA - Fig.II 439 Art.147.dxf",
                  segnali / "618 PROVA - Fig.II 439 Art.147.dxf");
    fs::copy_file(segnali / "602 FRECCIA DIRITTA - Fig.II 439 Art.147.dxf",
                  segnali / "619 PROVA - Fig.II 439 Art.147.dxf");
    AnuloCADSEGNALI& w = apri();
    w.show();
    const cad::Point uscita{100, 100, 0};
    struct Caso {
        int tab;
        int posizione;
        bool palina; // "Aggiungi a palina" instead of "Inserisci"
        std::function<void(cad::ScriptedInput&)> punti;
        std::vector<std::string> risposte;
        std::string blocco; // a part of the name of what is inserted
        std::size_t quanti; // blocks with that part
    };
    const auto segnaleConPalina = [](cad::ScriptedInput& i) {
        i.point({10, 10, 0}).number(0).point({12, 14, 0}).point({20, 14, 0});
    };
    const auto asse = [](cad::ScriptedInput& i) { i.point({0, 0, 0}).point({0, 5, 0}); };
    const auto fila = [](cad::ScriptedInput& i) {
        i.point({0, 0, 0}).point({0, 10, 0}).point({-2.5, 3, 0}).point({2.5, 3, 0});
    };
    const Caso casi[] = {
        {1, 0, false, segnaleConPalina, {"cmdSI"}, "9SOSTEGNO PALINA", 1},
        {3, 2, false, segnaleConPalina, {"cmdSI"}, elenco(3)[2], 1},
        {2,
         0,
         true,
         [](cad::ScriptedInput& i) {
             i.point({30, 30, 0});
         },
         {"cmdSI"},
         elenco(2)[0],
         1},
        {6, 1, false, asse, {"cmdSI"}, "602 FRECCIA DIRITTA", 1},
        {6, 16, false, asse, {"cmdSI"}, "617 LIMITE DI VELOCITA 30", 1},
        {6, 14, false, fila, {"cmdSI"}, "6DARE PRECEDENZA", 6},
        {6, 17, false, [](cad::ScriptedInput&) {}, {}, "618 PROVA", 0}, // past 17: nothing
        {6, 18, false, [](cad::ScriptedInput&) {}, {}, "619 PROVA", 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.posizione));
        for (auto& e : doc.ModelSpace().entities())
            e.Delete();
        doc.clearRequests();
        input = std::make_shared<cad::ScriptedInput>();
        app.setInputProvider(input);
        c.punti(*input);
        input->point(uscita); // the closing click
        w.TabStrip1_Click(c.tab);
        w.listDWG_Click(c.posizione);
        {
            Risposte r(c.risposte);
            RitornoModale<AnuloCADSEGNALI> ritorno;
            if (c.palina)
                w.cmdAGGpalina_Click();
            else
                w.cbInserisci_Click();
        }
        EXPECT_EQ(input->remaining(), 0u);
        ASSERT_FALSE(input->asked().empty());
        EXPECT_EQ(input->asked().back().message, "Fare click sull'area di disegno per uscire");
        EXPECT_EQ(blocchiCon(c.blocco).size(), c.quanti);
        for (auto& b : blocchi())
            EXPECT_EQ(b.Layer(), layer::Segnaletica) << b.Name();
        if (c.quanti == 0) {
            EXPECT_TRUE(blocchi().empty());
        }
        // The drawing was regenerated before the closing click.
        bool rigenerato = false;
        for (const auto& q : doc.requests())
            rigenerato = rigenerato || q.kind == cad::ViewRequest::Regen;
        EXPECT_TRUE(rigenerato);
        // The window came back (modal, hidden again by the test) with the panels of its entry.
        EXPECT_TRUE(finestra_);
        EXPECT_EQ(figlio<QLineEdit>(w, "txtMASK").isHidden(), c.tab != 6);
    }
    EXPECT_TRUE(messaggi->shown().empty());
}
