// The window list of the process, with real windows offscreen: handles, order
// (topmost first, then the last shown, raised or activated), enabled and
// topmost state, owners, closing as opposed to hiding, and modal showing.
#include "platform/os/qt_windows.h"
#include "support/finestre_prova.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using os::WindowHandle;

namespace {

class Finestre : public testing::Test {
protected:
    void SetUp() override { prova::applicazioneQt(); }

    std::unique_ptr<QWidget> finestra(const char* titolo) {
        auto w = std::make_unique<QWidget>();
        w->setWindowTitle(titolo);
        w->resize(200, 100);
        return w;
    }
    // The titles of the given windows in the list's order.
    std::vector<std::string> ordine(std::initializer_list<WindowHandle> mie) {
        std::vector<std::string> out;
        for (const auto& e : os::windowList().windows())
            if (std::find(mie.begin(), mie.end(), e.handle) != mie.end()) out.push_back(e.title);
        return out;
    }
};

// A window that refuses to close, as a form whose close handler cancels.
class NonSiChiude : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

} // namespace

TEST_F(Finestre, OrdineDallAltoInBasso) {
    auto a = finestra("A"), b = finestra("B"), c = finestra("C");
    const WindowHandle ha = os::handleOf(*a), hb = os::handleOf(*b), hc = os::handleOf(*c);
    EXPECT_NE(ha, 0u);
    EXPECT_NE(ha, hb);
    EXPECT_NE(hb, hc);
    EXPECT_EQ(os::handleOf(*a), ha); // the same for the window's life
    a->show();
    b->show();
    c->show();
    EXPECT_EQ(ordine({ha, hb, hc}), (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_TRUE(os::windowList().activate(ha));
    EXPECT_EQ(ordine({ha, hb, hc}), (std::vector<std::string>{"A", "C", "B"}));
    // A topmost window stays above the others, whichever is raised later.
    ASSERT_TRUE(os::windowList().setTopmost(hb, true));
    os::windowList().activate(hc);
    EXPECT_EQ(ordine({ha, hb, hc}), (std::vector<std::string>{"B", "C", "A"}));
    ASSERT_TRUE(os::windowList().setTopmost(hb, false));
    os::windowList().activate(ha);
    EXPECT_EQ(ordine({ha, hb, hc}), (std::vector<std::string>{"A", "B", "C"}));

    // Hidden windows are listed too; destroyed ones are not.
    c->hide();
    auto e = os::windowList().find(hc);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->visible);
    c.reset();
    EXPECT_FALSE(os::windowList().find(hc));
    EXPECT_EQ(os::widgetOf(hc), nullptr);
    EXPECT_FALSE(os::windowList().activate(hc));
    EXPECT_FALSE(os::windowList().setEnabled(hc, false));
}

TEST_F(Finestre, AbilitazioneEPrimoPianoSiLeggonoDopo) {
    auto w = finestra("Pagina");
    w->move(40, 50);
    w->show();
    const WindowHandle h = os::handleOf(*w);
    const QRect prima = w->geometry();

    ASSERT_TRUE(os::windowList().setEnabled(h, false));
    EXPECT_FALSE(os::windowList().find(h)->enabled);
    EXPECT_FALSE(w->isEnabled());
    os::windowList().setEnabled(h, true);
    EXPECT_TRUE(os::windowList().find(h)->enabled);

    ASSERT_TRUE(os::windowList().setTopmost(h, true));
    EXPECT_TRUE(os::windowList().find(h)->topmost);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), prima); // position and size never change
    os::windowList().setTopmost(h, false);
    EXPECT_FALSE(os::windowList().find(h)->topmost);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), prima);
}

TEST_F(Finestre, FinestraPrincipaleDelHostEProprietario) {
    auto host = finestra("AnuloCAD - CAD integrato - [Testo.dxf]");
    auto avvio = finestra("AnuloCAD 2014.0");
    auto pagina = finestra("FASE 1");
    os::registerHostMainWindow(*host);
    host->show();
    EXPECT_EQ(os::windowList().find(os::handleOf(*host))->role, os::WindowRole::HostMain);
    EXPECT_EQ(os::windowList().find(os::handleOf(*pagina))->role, os::WindowRole::Program);

    const WindowHandle hp = os::handleOf(*pagina), ha = os::handleOf(*avvio);
    ASSERT_TRUE(os::windowList().show(hp, os::ShowMode::Modeless, ha));
    EXPECT_TRUE(pagina->isVisible());
    EXPECT_FALSE(avvio->isVisible()); // the owner stays hidden
    EXPECT_EQ(os::windowList().find(hp)->owner, ha);
    ASSERT_NE(pagina->windowHandle(), nullptr);
    EXPECT_EQ(pagina->windowHandle()->transientParent(), avvio->windowHandle());
    // Topmost on and off keeps the owner; showing again without one keeps it too.
    os::windowList().setTopmost(hp, true);
    os::windowList().hide(hp);
    os::windowList().show(hp, os::ShowMode::Modeless, 0);
    EXPECT_EQ(pagina->windowHandle()->transientParent(), avvio->windowHandle());
    EXPECT_EQ(os::windowList().find(hp)->owner, ha);
}

TEST_F(Finestre, ChiudereNonENascondere) {
    int chiusure = 0;
    auto w = finestra("Opzioni");
    const WindowHandle h = os::handleOf(*w);
    ASSERT_TRUE(os::windowList().whenClosed(h, [&] { ++chiusure; }));
    w->show();
    os::windowList().hide(h); // a pick hides the window: not a close
    EXPECT_EQ(chiusure, 0);
    w->show();
    w->close();
    EXPECT_EQ(chiusure, 1);
    EXPECT_FALSE(w->isVisible());

    // A close that the window refuses is not a close.
    NonSiChiude rifiuta;
    rifiuta.setWindowTitle("Rifiuta");
    os::windowList().whenClosed(os::handleOf(rifiuta), [&] { ++chiusure; });
    rifiuta.show();
    rifiuta.close();
    EXPECT_TRUE(rifiuta.isVisible());
    QCoreApplication::processEvents();
    rifiuta.hide();
    EXPECT_EQ(chiusure, 1);

    // A dialog closed by its buttons.
    QDialog d;
    os::windowList().whenClosed(os::handleOf(d), [&] { ++chiusure; });
    d.show();
    d.reject();
    EXPECT_EQ(chiusure, 2);
}

TEST_F(Finestre, MostrataModaleTornaQuandoSiChiude) {
    auto w = finestra("Tabella D.M.");
    auto altra = finestra("Pagina");
    altra->show();
    const WindowHandle h = os::handleOf(*w);
    bool modale = false;
    QTimer::singleShot(0, [&] {
        modale = w->isVisible() && QApplication::activeModalWidget() == w.get();
        w->close();
    });
    ASSERT_TRUE(os::windowList().show(h, os::ShowMode::Modal, os::handleOf(*altra)));
    EXPECT_TRUE(modale);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowModality(), Qt::NonModal); // modal only while shown so
}

TEST_F(Finestre, PrimoPianoSuUnDialogoModaleNonLoChiude) {
    // A modal dialog on screen made topmost and back (its activation, or the
    // document opener releasing it) stays open, in its modal loop, where it was.
    QDialog d;
    d.setWindowTitle("Modale");
    d.resize(200, 100);
    const WindowHandle h = os::handleOf(d);
    bool aperta = false, primoPiano = false, ritorno = true;
    QRect prima, dopo;
    QTimer::singleShot(0, [&] {
        prima = d.geometry();
        os::windowList().setTopmost(h, true);
        QTimer::singleShot(0, [&] {
            primoPiano = os::windowList().find(h)->topmost;
            os::windowList().setTopmost(h, false);
            ritorno = os::windowList().find(h)->topmost;
            QTimer::singleShot(0, [&] {
                aperta = d.isVisible() && QApplication::activeModalWidget() == &d;
                dopo = d.geometry();
                d.reject();
            });
        });
    });
    os::windowList().show(h, os::ShowMode::Modal, 0);
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(primoPiano);
    EXPECT_FALSE(ritorno);
    EXPECT_EQ(dopo, prima);
}

TEST_F(Finestre, MessaDaParteETornataNellaStessaMostraModale) {
    // An archive after an insertion: set aside for the pick from inside its
    // modal showing, then shown modal again, three times. Each return is the
    // same showing (the call comes back at once, the window modal on screen);
    // closing the window ends it, once. Dialogs and plain windows alike.
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> crea;
    };
    const Caso casi[] = {
        {"dialogo", [] { return std::unique_ptr<QWidget>(new QDialog); }},
        {"finestra", [] { return std::make_unique<QWidget>(); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<QWidget> w = c.crea();
        w->resize(200, 100);
        const WindowHandle h = os::handleOf(*w);
        int ritorniSubito = 0, uscite = 0;
        std::function<void(int)> inserisci = [&](int volta) {
            os::windowList().setAside(h);
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // the drawing takes input
            QApplication::processEvents(); // the pick's own events
            os::windowList().show(h, os::ShowMode::Modal, 0);
            ++ritorniSubito;
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), w.get());
            if (volta < 3)
                QTimer::singleShot(0, [&, volta] { inserisci(volta + 1); });
            else
                QTimer::singleShot(0, [&] { w->close(); });
        };
        QTimer::singleShot(0, [&] { inserisci(1); });
        os::windowList().show(h, os::ShowMode::Modal, 0);
        ++uscite;
        EXPECT_EQ(ritorniSubito, 3);
        EXPECT_EQ(uscite, 1);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->windowModality(), Qt::NonModal);
    }
}

TEST_F(Finestre, NascostaMentreEraDaParteFinisceLaMostraModale) {
    QDialog d;
    const WindowHandle h = os::handleOf(d);
    QTimer::singleShot(0, [&] {
        os::windowList().setAside(h);
        QTimer::singleShot(0, [&] { os::windowList().hide(h); });
    });
    os::windowList().show(h, os::ShowMode::Modal, 0);
    EXPECT_FALSE(d.isVisible());
}
