// The reference windows offscreen: the decree table with its chart and the
// decree document, the design hints, and the checks window of command code 8
// with its three panels, the table over it and the host given back when it
// closes; a missing figure or page.
#include "avvio/comandi_programma.h"
#include "data/finestra_host.h"
#include "data/prova_dati.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "design/avvia_inserimento.h"
#include "design/finestre_dm.h"
#include "design/frm_verifiche.h"
#include "design/procedura.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>

using namespace anulo;
using prova::figlio;
namespace fs = std::filesystem;

namespace {

// Opens the reference windows against a recording shell, message box and window list, so that
// documents, messages, owners and topmost states can be read back. A modal window blocks the call
// that opens it, so its checks are registered beforehand as a callback, which must also close the
// window for the call to return. The checks window is not modal, and the test works on it directly
// between clicks. The installation path in the shared state decides where figures and pages are
// looked for, and an unshown widget plays the start window that owns the checks window.
class FinestreDM : public ::testing::Test {
protected:
    void SetUp() override {
        os::setInstallationFolder(prova::cartellaInstallazione());
        // The path is kept with its closing slash; the test with the empty installation replaces
        // it in the same form.
        stato().Ambiente.PercorsoApp = prova::cartellaInstallazione() + "/";
        ImpostaAzioniFinestraHost({});
        avvio.setWindowTitle("AnuloCAD 2014.0");
        ImpostaFinestraAvvio(os::handleOf(avvio));
    }
    void TearDown() override {
        // A test may end with the checks window still open, as the one with missing files does. It
        // is deleted here so that the next test does not find it loaded.
        if (frmVERIFICHE* w = frmVERIFICHE::caricata()) delete w;
        // Objects released with deleteLater are destroyed only when this event is delivered, and
        // no event loop runs between tests to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window must already be in the list, because the entry found is used without a test.
    bool inPrimoPiano(QWidget& w) { return os::windowList().find(os::handleOf(w))->topmost; }
    std::vector<std::string> aperti() const { return finestre.shell->opened; }

    prova::AmbienteFinestre finestre;
    QWidget avvio;
};

// Keeps the last part of the path, so the comparisons do not depend on the installation folder.
std::string nomeFile(const std::string& percorso) {
    return fs::path(percorso).filename().string();
}

} // namespace

TEST_F(FinestreDM, TabellaDelDecreto) {
    QWidget chiamante;
    chiamante.show();
    prova::quandoModale<AnuloCADDMtabella>([&](AnuloCADDMtabella& t) {
        EXPECT_EQ(t.windowTitle().toStdString(),
                  "AnuloCAD 2014 - Parametri geometrici D.M. 19.04.06");
        const QLabel& grafico = figlio<QLabel>(t, "Image1");
        ASSERT_FALSE(grafico.pixmap().isNull());
        EXPECT_EQ(grafico.pixmap().width(), 622);
        EXPECT_EQ(os::windowList().find(os::handleOf(t))->owner, os::handleOf(chiamante));
        prova::salvaFinestra(t, "AnuloCADDMtabella");
        // Opening the document leaves the table open; the second click is what ends the modal
        // call.
        figlio<QPushButton>(t, "cmdDM").click();
        figlio<QPushButton>(t, "cmdCHIUDI").click();
    });
    MostraTabellaDM(chiamante);
    ASSERT_EQ(aperti().size(), 1u);
    EXPECT_EQ(nomeFile(aperti()[0]), "DM19-04-06.pdf");
    // The shell only records the path, so the presence of the document has to be checked
    // separately.
    EXPECT_TRUE(fs::exists(aperti()[0]));
    // The design wizard's pages show it from their "DM" buttons, over the page.
    const auto& tabellaDM = ProceduraProgetto().ruolo().tabellaDM;
    ASSERT_TRUE(tabellaDM);
    // Stays false if the hook opens no table, and then the check after the call fails.
    bool mostrata = false;
    // Registered again for the second opening, which this time is ended by closing the window
    // instead of by its button.
    prova::quandoModale<AnuloCADDMtabella>([&](AnuloCADDMtabella& t) {
        mostrata = os::windowList().find(os::handleOf(t))->owner == os::handleOf(chiamante);
        t.close();
    });
    tabellaDM(chiamante);
    EXPECT_TRUE(mostrata);
}

TEST_F(FinestreDM, IndicazioniProgettuali) {
    QWidget chiamante;
    chiamante.show();
    prova::quandoModale<AnuloCADindicazioniProg>([&](AnuloCADindicazioniProg& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "AnuloCAD 2014");
        EXPECT_EQ(figlio<QGroupBox>(w, "Frame1").title().toStdString(), "Indicazioni progettuali");
        EXPECT_EQ(
            figlio<QLabel>(w, "Label1").text().toStdString(),
            "In caso di angolo \"Beta\" < 45° procedere con una o più delle seguenti operazioni:");
        EXPECT_EQ(figlio<QLabel>(w, "Label7").text().toStdString(),
                  " - Creare fascia vlicabile \"fittizia\"");
        // Topmost whenever it is activated.
        OnTop(os::handleOf(w), false);
        // The topmost state was dropped just above, so only the handling of this event can bring
        // it back. sendEvent delivers it at once, and the next line can already read the result.
        QEvent attivazione(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &attivazione);
        EXPECT_TRUE(inPrimoPiano(w));
        prova::salvaFinestra(w, "AnuloCADindicazioniProg");
        figlio<QPushButton>(w, "cmdHELP").click();
        w.close();
    });
    MostraIndicazioniProg(chiamante);
    ASSERT_EQ(aperti().size(), 1u);
    EXPECT_EQ(nomeFile(aperti()[0]), "UserGuide.Pdf");
}

TEST_F(FinestreDM, FinestraVerificheDalComando8) {
    // The code must be registered before it is run; the assertion after it stops the test if it is
    // not.
    RegistraComandiProgetto();
    ASSERT_TRUE(ComandoRegistrato(8));
    EseguiCodiceComando(8);
    frmVERIFICHE* w = frmVERIFICHE::caricata();
    // caricata() gives null when no checks window is loaded, so the pointer is tested before use.
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(inPrimoPiano(*w));
    EXPECT_EQ(os::windowList().find(os::handleOf(*w))->owner, os::handleOf(avvio));
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    EXPECT_EQ(w->windowTitle().toStdString(), "AnuloCAD 2014 - Verifiche D.M. 19.04.2006");
    // Until a panel is chosen the browser holds the blank page.
    EXPECT_EQ(nomeFile(w->paginaMostrata()), "vuoto.htm");
    EXPECT_FALSE(figlio<QLabel>(*w, "ImgDEFLESSIONE").pixmap().isNull());
    EXPECT_FALSE(figlio<QLabel>(*w, "ImgVISIBILITA").pixmap().isNull());

    // One row ties a button to its frame, page and word: cmdVISIBILITA must show Frame2 alone,
    // load visibilita.htm and display text containing "visibilità".
    struct Pannello {
        const char* pulsante;
        const char* visibile;
        const char* pagina;
        const char* parola; // of the decree's extract the page shows
    };
    const Pannello pannelli[] = {
        {"cmdDEFLESSIONE", "Frame1", "beta.htm", "deflessione"},
        {"cmdVISIBILITA", "Frame2", "visibilita.htm", "visibilità"},
        {"cmdCAPACITA", "Frame3", "capacita.htm", "capacità"},
    };
    // The menu's captions with room to their border, the column one width.
    const int colonna = figlio<QPushButton>(*w, "cmdDEFLESSIONE").width();
    for (const auto& p : pannelli) {
        SCOPED_TRACE(p.pulsante);
        figlio<QPushButton>(*w, p.pulsante).click();
        // Looks at all three frames each time, so a panel left visible by the previous click is
        // caught.
        for (const char* f : {"Frame1", "Frame2", "Frame3"})
            EXPECT_EQ(figlio<QGroupBox>(*w, f).isVisible(), std::string(f) == p.visibile) << f;
        EXPECT_EQ(nomeFile(w->paginaMostrata()), p.pagina);
        const QString testo = figlio<QTextBrowser>(*w, "WebBrowser1").toPlainText();
        // The words contain accented letters, hence the conversion from UTF-8. A result of -1
        // means not found.
        EXPECT_NE(testo.indexOf(QString::fromUtf8(p.parola), 0, Qt::CaseInsensitive), -1)
            << testo.toStdString();
        prova::salvaFinestra(*w, std::string("frmVERIFICHE_") + p.visibile);
    }

    for (const char* nome : {"cmdDEFLESSIONE", "cmdVISIBILITA", "cmdCAPACITA", "cdSuggerimento",
                             "cmDMpdf"}) {
        const auto& b = figlio<QPushButton>(*w, nome);
        EXPECT_EQ(b.width(), colonna) << nome;
        // Leaves at least 8 pixels on each side of the text: a caption 100 pixels wide needs a
        // button of 116 or more.
        EXPECT_GE(b.width(), b.fontMetrics().horizontalAdvance(b.text()) + 2 * 8) << nome;
    }

    // "Geometria": not topmost while the table is open, topmost again after.
    bool durante = true;
    prova::quandoModale<AnuloCADDMtabella>([&](AnuloCADDMtabella& t) {
        durante = inPrimoPiano(*w);
        EXPECT_EQ(os::windowList().find(os::handleOf(t))->owner, os::handleOf(*w));
        figlio<QPushButton>(t, "cmdCHIUDI").click();
    });
    // The click returns only when the table has been closed, so the line that reads the topmost
    // state again sees the restored one.
    figlio<QPushButton>(*w, "cdSuggerimento").click();
    EXPECT_FALSE(durante);
    EXPECT_TRUE(inPrimoPiano(*w));

    // The documents: decree, brochure, guide.
    figlio<QPushButton>(*w, "cmDMpdf").click();
    figlio<QPushButton>(*w, "cbINFOANULO").click();
    figlio<QPushButton>(*w, "cbHelp").click();
    // The three documents come in click order; neither the panels nor the table opened any
    // document before them.
    ASSERT_EQ(aperti().size(), 3u);
    EXPECT_EQ(nomeFile(aperti()[0]), "DM19-04-06.pdf");
    EXPECT_EQ(nomeFile(aperti()[1]), "SW_Anulo_2010.pdf");
    EXPECT_EQ(nomeFile(aperti()[2]), "UserGuide.Pdf");
    for (const auto& a : aperti())
        EXPECT_TRUE(fs::exists(a)) << a;
    EXPECT_TRUE(finestre.messaggi->shown().empty());

    // "Chiudi" closes only this window and gives the host back.
    figlio<QPushButton>(*w, "cbAnnulla").click();
    EXPECT_EQ(RichiesteFinestraHost().back(), "Abilita");
    // The loaded window is forgotten as soon as it closes, without waiting for posted events.
    EXPECT_EQ(frmVERIFICHE::caricata(), nullptr);
    EXPECT_TRUE(avvio.isHidden());
}

TEST_F(FinestreDM, FiguraOPaginaMancantiNonFermanoLaFinestra) {
    const fs::path vuota = prova::cartellaVuota("installazione_vuota");
    // Set before the window is created, because its first figure is looked for by the time it is
    // shown.
    stato().Ambiente.PercorsoApp = vuota.string() + "/";
    frmVERIFICHE& w = frmVERIFICHE::finestra();
    w.show();
    EXPECT_TRUE(figlio<QLabel>(w, "ImgDEFLESSIONE").pixmap().isNull());
    figlio<QPushButton>(w, "cmdVISIBILITA").click();
    EXPECT_TRUE(figlio<QLabel>(w, "ImgVISIBILITA").pixmap().isNull());
    // A missing page is reported inside the browser itself, and a missing figure leaves its label
    // empty. The panel still changes and no message box appears.
    EXPECT_NE(figlio<QTextBrowser>(w, "WebBrowser1").toPlainText().indexOf("Pagina non trovata"),
              -1);
    EXPECT_TRUE(figlio<QGroupBox>(w, "Frame2").isVisible());
    EXPECT_TRUE(finestre.messaggi->shown().empty());
}
