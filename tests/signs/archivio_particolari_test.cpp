// The construction-details archive offscreen: the load with the first detail
// previewed and nothing selected, previous and next, a detail inserted at a
// picked point and scale (twice), the scales refused before the host is asked,
// Escape at the point, the scale box left with its fixes, and commands 5 and 7
// run from the host's dispatch on the built-in host.
#include "prova_archivi.h"

#include "avvio/aggancio.h"
#include "avvio/prova_connessione.h"
#include "data/layer_sistema.h"
#include "platform/host/drawing_preview.h"
#include "signs/anulo_blocchi.h"
#include "signs/anulo_segnali.h"
#include "signs/casella_scala.h"
#include "signs/comandi_archivi.h"
#include "signs/libreria_segnali.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace anulo;
namespace fs = std::filesystem;
using prova::figlio;

namespace {

using ArchivioParticolari = prova::ProvaFinestraArchivio<AnuloCADBLOCCHI>;

} // namespace

// Opening the window previews the first file but selects nothing. The test then walks the
// selection with the two step buttons and checks that it stops at either end of the list.
TEST_F(ArchivioParticolari, CaricamentoPrecedenteESuccessivo) {
    AnuloCADBLOCCHI& w = apri();
    EXPECT_EQ(w.windowTitle(), "AnuloCAD 2014 - Archivio Particolari");
    const auto file =
        FileLibreria((fs::path(prova::cartellaInstallazione()) / "dwg" / "particolari").string());
    // Three files are the least this test can use: the first step forward lands on index 2.
    ASSERT_GE(file.size(), 3u);
    EXPECT_EQ(w.file(), file);
    EXPECT_EQ(figlio<QListWidget>(w, "FileDWG").count(), static_cast<int>(file.size()));
    // -1 means no choice yet, although the preview already shows file[0]. The insert button and
    // the scale box stay disabled until a file is really selected.
    EXPECT_EQ(w.selezionato(), -1);
    EXPECT_EQ(fs::path(w.anteprima()).filename(), file[0]);
    EXPECT_FALSE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
    EXPECT_FALSE(figlio<QLineEdit>(w, "txtSCALA").isEnabled());
    auto& vista = figlio<host::DrawingPreview>(w, "AvViewX1");
    EXPECT_EQ(vista.contextMenuPolicy(), Qt::PreventContextMenu);
    w.show();
    EXPECT_GT(dipinti(vista.image(), vista.renderOptions().background), 200);
    prova::salvaFinestra(w, "AnuloCADBLOCCHI");

    // With the selection still at -1 the step counts from index 1, so it lands on 2 and not on 0.
    w.cbSucc_Click(); // from "1" before any click
    EXPECT_EQ(w.selezionato(), 2);
    EXPECT_EQ(fs::path(w.anteprima()).filename(), file[2]);
    EXPECT_TRUE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
    w.cbPrec_Click();
    EXPECT_EQ(w.selezionato(), 1);
    // From 1 the first click reaches 0 and the second has nowhere to go: the index stays at 0
    // instead of falling to -1, the "nothing selected" value.
    w.cbPrec_Click();
    w.cbPrec_Click();
    EXPECT_EQ(w.selezionato(), 0);
    // The same limit at the other end: a step forward from the last file leaves the selection
    // there.
    w.FileDWG_Click(static_cast<int>(file.size()) - 1);
    w.cbSucc_Click();
    EXPECT_EQ(w.selezionato(), static_cast<int>(file.size()) - 1);
}

TEST_F(ArchivioParticolari, NomiPiuLunghiDellaListaLeggibiliPerIntero) {
    // The copy and the extra file must be in place before apri(), because the list is filled when
    // the window opens.
    const fs::path copia = copiaInstallazione();
    const std::string lungo = "POZZETTO DI RACCOLTA DELLE ACQUE METEORICHE CON GRIGLIA IN GHISA "
                              "SFERIOIDALE CLASSE D400 - pianta.dxf";
    fs::copy_file(copia / "dwg" / "particolari" / "POZZETTO DI RACCOLTA ACQUE - pianta.dxf",
                  copia / "dwg" / "particolari" / lungo);
    AnuloCADBLOCCHI& w = apri();
    w.show();
    // Lets the shown window finish its layout, so that the viewport width measured below is the
    // real one.
    QApplication::processEvents();
    auto& lista = figlio<QListWidget>(w, "FileDWG");
    ASSERT_EQ(lista.findItems(QString::fromStdString(lungo), Qt::MatchExactly).size(), 1);
    // Proves that the name is wider than the list. If it fitted on one line, the legibility check
    // below would pass without testing anything.
    EXPECT_GT(QFontMetrics(lista.font()).horizontalAdvance(QString::fromStdString(lungo)),
              lista.viewport()->width());
    for (int i = 0; i < lista.count(); ++i)
        EXPECT_TRUE(leggibileIntera(lista, *lista.item(i)));
    prova::salvaFinestra(w, "AnuloCADBLOCCHI_nome_lungo");
}

TEST_F(ArchivioParticolari, InserimentoInScalaERifiuti) {
    AnuloCADBLOCCHI& w = apri();
    w.FileDWG_Click(1);
    const std::string blocco = NomeBlocco(w.file()[1]);
    auto& scala = figlio<QLineEdit>(w, "txtSCALA");

    // Two insertions at scale 2,5.
    scala.setText("2,5");
    for (const cad::Point p : {cad::Point{5, 5, 0}, cad::Point{20, 5, 0}}) {
        // The point is queued before the click because cbInserisci_Click asks for it while it
        // runs. With no point waiting, the insertion would have nothing to place the block at.
        input->point(p);
        RitornoModale<AnuloCADBLOCCHI> ritorno;
        w.cbInserisci_Click();
    }
    ASSERT_EQ(blocchi(blocco).size(), 2u);
    for (auto& b : blocchi(blocco)) {
        EXPECT_EQ(b.Layer(), layer::Particolari);
        // The comma is read as the decimal separator: "2,5" gives 2.5, not 2 or 25.
        EXPECT_EQ(b.XScaleFactor(), 2.5);
        EXPECT_EQ(b.Rotation(), 0);
        EXPECT_TRUE(b.GetXData("").values.empty()); // a detail is never counted
    }
    EXPECT_EQ(blocchi(blocco)[1].InsertionPoint(), (cad::Point{20, 5, 0}));
    EXPECT_EQ(doc.Layers().Item(layer::Particolari).color(), 180);
    ASSERT_GE(input->asked().size(), 1u);
    EXPECT_EQ(input->asked()[0].message, "Punto di inserimento particolare: ");
    EXPECT_TRUE(messaggi->shown().empty());

    // A scale of 0, however written, or none at all: refused before any pick.
    for (const char* s : {"0,0", "0", ",0", "", "x"}) {
        SCOPED_TRACE(s);
        messaggi->clear();
        // The number of prompts so far. If it is the same after the click, the scale was refused
        // without asking the host for a point. The text is set with no focus change, so the
        // refusal comes from the click itself.
        const std::size_t chiesti = input->asked().size();
        scala.setText(s);
        RitornoModale<AnuloCADBLOCCHI> ritorno;
        w.cbInserisci_Click();
        EXPECT_EQ(input->asked().size(), chiesti);
        EXPECT_EQ(messaggi->shown().size(), 1u);
        // Still the two blocks inserted at 2,5; a refused scale adds none.
        EXPECT_EQ(blocchi(blocco).size(), 2u);
    }

    // Escape at the point: the message, no block, the layer with its colour.
    doc.Layers().Item(layer::Particolari).color(3);
    messaggi->clear();
    scala.setText("1");
    input->cancel();
    RitornoModale<AnuloCADBLOCCHI> ritorno;
    w.cbInserisci_Click();
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_NE(messaggi->shown()[0].text.find(" Aggiungi PARTICOLARE: "), std::string::npos);
    EXPECT_EQ(messaggi->shown()[0].flags, os::mb::OkOnly);
    EXPECT_EQ(blocchi(blocco).size(), 2u);
    // The colour was set to 3 just before the click, so finding 180 shows that the layer is put
    // right even when the pick is cancelled.
    EXPECT_EQ(doc.Layers().Item(layer::Particolari).color(), 180);
    EXPECT_TRUE(finestra_);
}

TEST_F(ArchivioParticolari, ScalaNegativaIncollataRifiutata) {
    AnuloCADBLOCCHI& w = apri();
    w.FileDWG_Click(1);
    auto& scala = figlio<QLineEdit>(w, "txtSCALA");
    // The keys cannot type a "-"; the context menu's paste can.
    scala.clear();
    // insert() goes through the box's validation as a paste does, while setText() would bypass it.
    scala.insert("-5");
    QFocusEvent uscita(QEvent::FocusOut);
    QCoreApplication::sendEvent(&scala, &uscita);
    input->point({5, 5, 0});
    {
        RitornoModale<AnuloCADBLOCCHI> ritorno;
        w.cbInserisci_Click();
    }
    // Refused before the pick: no mirrored detail in the drawing.
    EXPECT_EQ(input->remaining(), 1u);
    EXPECT_TRUE(blocchi().empty());
    // The messages are not cleared between leaving the box and the click, so the user sees a
    // single message for the two together.
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(messaggi->shown()[0].text,
              "Il valore di \"Scala inserimento\" non è valido: inserire un numero maggiore di "
              "zero.");
}

TEST_F(ArchivioParticolari, CasellaScalaLasciata) {
    os::ScopedLocale lingua("it_IT");
    AnuloCADBLOCCHI& w = apri();
    w.FileDWG_Click(0);
    auto& scala = figlio<QLineEdit>(w, "txtSCALA");
    struct Caso {
        const char* testo;
        const char* dopo;
        bool messaggio;
    };
    // Text typed, text after leaving the box, and whether a message appears. A leading comma gains
    // its zero silently: ",25" becomes "0,25", and ",0" becomes "0,0". That last zero is still
    // refused at insertion, as the test above checks.
    const Caso casi[] = {
        {",25", "0,25", false}, {"0", "0", true}, {"0,0", "0,0", true}, {",0", "0,0", false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        messaggi->clear();
        scala.setText(c.testo);
        QFocusEvent uscita(QEvent::FocusOut);
        QCoreApplication::sendEvent(&scala, &uscita);
        EXPECT_EQ(scala.text().toStdString(), c.dopo);
        EXPECT_EQ(messaggi->shown().size(), c.messaggio ? 1u : 0u);
    }
}

namespace {

// Connects to the host and registers the archive commands before each test. An assertion that ends
// a test early can leave an archive window loaded, so TearDown deletes those still loaded before
// the base class takes down the connection.
class CodiciArchivi : public prova::ProvaConnessione {
protected:
    void SetUp() override {
        ProvaConnessione::SetUp();
        ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
        RegistraComandiArchivi();
    }
    void TearDown() override {
        if (AnuloCADSEGNALI::caricata()) delete &AnuloCADSEGNALI::unica();
        if (AnuloCADBLOCCHI::caricata()) delete &AnuloCADBLOCCHI::unica();
        ProvaConnessione::TearDown();
    }
};

} // namespace

TEST_F(CodiciArchivi, Codice5E7ApronoGliArchiviSulHost) {
    // The window is reached through functions, not a stored pointer, because it does not exist yet
    // when the table is built.
    struct Caso {
        int codice;
        std::function<bool()> caricata;
        std::function<QWidget*()> finestra;
    };
    const Caso casi[] = {
        {5, [] { return AnuloCADSEGNALI::caricata(); },
         []() -> QWidget* { return &AnuloCADSEGNALI::unica(); }},
        {7, [] { return AnuloCADBLOCCHI::caricata(); },
         []() -> QWidget* { return &AnuloCADBLOCCHI::unica(); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        ASSERT_FALSE(c.caricata());
        // Clears the requests left by the previous code, so that back() below can only see those
        // of this one.
        AzzeraRichiesteFinestraHost();
        // USERI1 carries the command code; the dispatch must leave it at 0, as checked below.
        attivo().SetVariable("USERI1", cad::Value(std::int16_t(c.codice)));
        EseguiCodiceComando(c.codice);
        ASSERT_TRUE(c.caricata());
        QWidget* w = c.finestra();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->parentWidget(), &avvio); // owned by the start-up window
        EXPECT_EQ(useri1(), 0);
        EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
        // The library drawings of the host's own drawing: the system layers came in.
        EXPECT_TRUE(attivo().Layers().contains(layer::Disegno));
        // Shown again, the same window; closed, it is unloaded and gives the host back.
        EseguiCodiceComando(c.codice);
        EXPECT_EQ(c.finestra(), w);
        w->close();
        // Closing only schedules the window's deletion, and no event loop runs here to carry it
        // out. Without this call caricata() would still be true; after it, w must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(c.caricata());
        EXPECT_EQ(RichiesteFinestraHost().back(), "Abilita");
    }
}
