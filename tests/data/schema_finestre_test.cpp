// The dialog pattern with real windows offscreen and the real built-in host
// window: a command window shown topmost, modeless and owned by the hidden
// start-up window, closing that gives the host back, and the pick in the
// drawing with its steps in order, also when the pick fails.
#include "data/schema_finestre.h"
#include "platform/cad/application.h"
#include "platform/cad/host_error.h"
#include "platform/host/host_window.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace anulo;

namespace {

class SchemaFinestre : public testing::Test {
protected:
    prova::AmbienteFinestre amb;
    cad::Application app;
    std::unique_ptr<host::HostWindow> host;
    cad::Application appDisegno; // the drawing the program talks to
    QWidget avvio, pagina;

    void SetUp() override {
        host = std::make_unique<host::HostWindow>(app);
        app.Documents().Add();
        host->synchronize();
        host->show();
        stato().SessioneCAD.AcadDoc = appDisegno.Documents().Add();
        avvio.setWindowTitle("AnuloCAD 2014.0"); // stays hidden
        ImpostaFinestraAvvio(os::handleOf(avvio));
        pagina.setWindowTitle("FASE 3");
        pagina.resize(300, 200);
        EnumeraFinestre(CercaFinestraAutoCAD); // as the host start leaves it
        ASSERT_EQ(stato().SessioneCAD.hWndAutoCAD, hHost());
    }
    // The first window the user can see.
    os::WindowHandle davanti() {
        for (const auto& f : os::windowList().windows())
            if (f.visible) return f.handle;
        return 0;
    }
    os::WindowHandle hPagina() { return os::handleOf(pagina); }
    os::WindowHandle hHost() { return os::handleOf(*host); }
    // The Escape characters sent to the drawing's command line.
    int escape() {
        int n = 0;
        for (const auto& r : stato().SessioneCAD.AcadDoc.requests())
            n += r.kind == cad::ViewRequest::Command && r.command == "\x1b";
        return n;
    }
};

} // namespace

TEST_F(SchemaFinestre, FinestraDiComandoSopraIlHostEChiusuraCheLoRida) {
    MostraSopraHost(hPagina());
    AbilitaFinestraHost(false); // the caller's own step after showing
    EXPECT_TRUE(pagina.isVisible());
    EXPECT_FALSE(avvio.isVisible());
    const auto f = os::windowList().find(hPagina());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->topmost);
    EXPECT_EQ(f->owner, os::handleOf(avvio));
    EXPECT_EQ(pagina.windowHandle()->transientParent(), avvio.windowHandle());
    EXPECT_EQ(davanti(), hPagina());
    EXPECT_FALSE(host->isInputEnabled());
    EXPECT_EQ(amb.orologio->pumps(), 1); // pending events ran before the show

    // OnTop reads True whatever it was set to; the real state is the list's.
    OnTop(hPagina(), false);
    EXPECT_TRUE(OnTop(hPagina()));
    EXPECT_FALSE(os::windowList().find(hPagina())->topmost);
    OnTop(hPagina(), true);

    pagina.close();
    EXPECT_TRUE(host->isInputEnabled());
    EXPECT_EQ(RichiesteFinestraHost(), (std::vector<std::string>{"Disabilita", "Abilita"}));
}

TEST_F(SchemaFinestre, SceltaNelDisegnoPassiInOrdine) {
    MostraSopraHost(hPagina());
    AbilitaFinestraHost(false);
    AzzeraRichiesteFinestraHost();
    bool scelto = false;
    SceltaNelDisegno(hPagina(), [&] {
        scelto = true;
        // Steps 1 to 4 are done: page hidden, host enabled, in front, command cancelled.
        EXPECT_FALSE(pagina.isVisible());
        EXPECT_TRUE(host->isInputEnabled());
        EXPECT_EQ(stato().SessioneCAD.hWndAutoCAD, hHost());
        EXPECT_EQ(davanti(), hHost());
        EXPECT_EQ(escape(), 2);
        EXPECT_EQ(RichiesteFinestraHost(), (std::vector<std::string>{"Abilita", "AttivaAutoCAD"}));
    });
    EXPECT_TRUE(scelto);
    // Steps 6 to 8: the page back, modeless, the host disabled, the page topmost.
    EXPECT_TRUE(pagina.isVisible());
    EXPECT_FALSE(pagina.isModal());
    EXPECT_FALSE(host->isInputEnabled());
    EXPECT_TRUE(os::windowList().find(hPagina())->topmost);
    EXPECT_EQ(os::windowList().find(hPagina())->owner, os::handleOf(avvio)); // still owned
    EXPECT_EQ(RichiesteFinestraHost(),
              (std::vector<std::string>{"Abilita", "AttivaAutoCAD", "Disabilita"}));
    EXPECT_EQ(escape(), 2);
}

TEST_F(SchemaFinestre, UnaSceltaAnnullataRiportaComunqueLaPagina) {
    MostraSopraHost(hPagina());
    OnTop(hPagina(), false);
    EXPECT_THROW(SceltaNelDisegno(
                     hPagina(),
                     [] { throw cad::ErroreHost("annullato", cad::ErroreHost::Kind::Cancelled); }),
                 cad::ErroreHost);
    EXPECT_TRUE(pagina.isVisible());
    EXPECT_FALSE(host->isInputEnabled());
    EXPECT_TRUE(os::windowList().find(hPagina())->topmost);
}

TEST_F(SchemaFinestre, SenzaDisegnoNessunEscape) {
    stato().SessioneCAD.AcadDoc = cad::Document();
    AnnullaComandoHost(); // nothing to send to, nothing thrown
    MostraSopraHost(hPagina());
    int chiamate = 0;
    SceltaNelDisegno(hPagina(), [&] { ++chiamate; });
    EXPECT_EQ(chiamate, 1);
}

TEST_F(SchemaFinestre, ArchivioTornaModaleDopoLaScelta) {
    QWidget archivio;
    archivio.setWindowTitle("Archivio segnaletica");
    const os::WindowHandle h = os::handleOf(archivio);
    MostraSopraHost(h);
    AbilitaFinestraHost(false);
    AzzeraRichiesteFinestraHost();
    bool modale = false;
    SceltaNelDisegnoModale(h, [&] {
        EXPECT_FALSE(archivio.isVisible());
        EXPECT_TRUE(host->isInputEnabled());
        QTimer::singleShot(0, [&] {
            modale = archivio.isVisible() && QApplication::activeModalWidget() == &archivio;
            EXPECT_FALSE(host->isInputEnabled());
            archivio.hide(); // the archive's own button ends its modal show
        });
    });
    EXPECT_TRUE(modale);
    EXPECT_EQ(escape(), 0); // the archives send no Escape
    EXPECT_EQ(os::windowList().find(h)->owner, os::handleOf(avvio));
    EXPECT_EQ(RichiesteFinestraHost(),
              (std::vector<std::string>{"Abilita", "AttivaAutoCAD", "Disabilita"}));
}

TEST_F(SchemaFinestre, ModaleDiProprietàDellaFinestraCheLaApre) {
    QWidget tabella;
    tabella.setWindowTitle("Tabella D.M. 19.04.06");
    MostraSopraHost(hPagina());
    AbilitaFinestraHost(false);
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &tabella);
        tabella.close();
    });
    MostraModale(os::handleOf(tabella), hPagina());
    EXPECT_EQ(os::windowList().find(os::handleOf(tabella))->owner, hPagina());
    EXPECT_FALSE(host->isInputEnabled()); // a reference window does not give the host back
    EXPECT_TRUE(pagina.isVisible());
}
