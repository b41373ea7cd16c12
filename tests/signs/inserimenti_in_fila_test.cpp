// Insertions in a row from the window that came back: each archive (signs with
// pole, symbol for a pole, marking, triangles, crossing; details) and the
// sign count's window selection opened from the host's menu, then its button
// pressed again and again in the window that came back modal after the last
// insertion, never closed in between; "Chiudi" at the end. Every return puts
// the window above the host with the host disabled; every insertion lands in
// the drawing; once the window is closed the host window is enabled and its
// menu opens.
#include "avvio/aggancio.h"
#include "avvio/crea_toolbar.h"
#include "avvio/prova_connessione.h"
#include "platform/cad/input_provider.h"
#include "platform/host/host_window.h"
#include "prova_segnali.h"
#include "signs/anulo_blocchi.h"
#include "signs/anulo_segnali.h"
#include "signs/anulocad_computo.h"
#include "signs/comandi_archivi.h"
#include "signs/esporta_computo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <map>

using namespace anulo;
using prova::figlio;

namespace {

QAction* voceMenu(host::HostWindow& host, const QString& menu, const QString& testo) {
    for (QAction* a : host.menuBar()->actions())
        if (a->text() == menu)
            for (QAction* b : a->menu()->actions())
                if (b->text() == testo) return b;
    return nullptr;
}

// Where a window stands in the z-order of the program's windows (0: top).
int posizione(os::WindowHandle h) {
    const auto w = os::windowList().windows();
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i].handle == h) return static_cast<int>(i);
    return -1;
}

// Each time the window comes back modal, checks it stands over the disabled
// host, then presses the next button of the list in it; the last button
// should close it.
class InFila {
public:
    InFila(host::HostWindow& host, std::vector<QString> pulsanti)
        : host_(host), pulsanti_(std::move(pulsanti)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { passo(); });
        timer_.start(5);
    }
    int ritorni() const { return ritorni_; }
    // Run at each return, before the button is pressed.
    std::function<void(QWidget&, int ritorno)> alRitorno;
    ~InFila() { EXPECT_TRUE(pulsanti_.empty()) << pulsanti_.size() << " pulsanti non premuti"; }

private:
    void passo() {
        QWidget* w = QApplication::activeModalWidget();
        if (occupato_ || !w || !w->isVisible() || qobject_cast<FrmRISPOSTA*>(w)) return;
        if (pulsanti_.empty()) {
            ADD_FAILURE() << "la finestra è tornata una volta di troppo";
            w->close();
            return;
        }
        occupato_ = true;
        ++ritorni_;
        SCOPED_TRACE("ritorno " + std::to_string(ritorni_));
        EXPECT_FALSE(host_.isEnabled());
        const int finestra = posizione(os::handleOf(*w));
        const int host = posizione(os::handleOf(host_));
        EXPECT_GE(finestra, 0);
        EXPECT_LT(finestra, host) << "la finestra è tornata sotto il host";
        if (alRitorno) alRitorno(*w, ritorni_);
        const QString p = pulsanti_.front();
        pulsanti_.erase(pulsanti_.begin());
        auto& b = figlio<QPushButton>(*w, p);
        EXPECT_TRUE(b.isEnabled()) << p.toStdString();
        QTest::mouseClick(&b, Qt::LeftButton);
        occupato_ = false;
    }

    host::HostWindow& host_;
    std::vector<QString> pulsanti_;
    QTimer timer_;
    int ritorni_ = 0;
    bool occupato_ = false;
};

class InserimentiInFila : public prova::ProvaConnessione {
protected:
    void SetUp() override {
        ProvaConnessione::SetUp();
        ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
        RegistraComandiArchivi();
        RegistraComandoComputo();
        ASSERT_TRUE(CreaToolbar().menu);
        app().setInputProvider(input);
        Risposta() = 0;
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &finestra()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Risposta() = 0;
        ProvaConnessione::TearDown();
    }

    // The block references of the drawing whose name holds `parte`.
    std::size_t blocchi(const std::string& parte) {
        std::size_t n = 0;
        for (auto& e : attivo().ModelSpace().entities())
            if (e.type() == cad::EntityType::BlockReference &&
                e.as<cad::BlockReference>().Name().find(parte) != std::string::npos)
                ++n;
        return n;
    }

    // The window of the menu entry, shown over the disabled host.
    template <class W> W* dalMenu(const char* voce) {
        QAction* a = voceMenu(finestra(), kNomeMenuBarra, voce);
        if (!a) {
            ADD_FAILURE() << voce << " manca nel menu";
            return nullptr;
        }
        a->trigger();
        W* w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<W*>(t); x && x->isVisible()) w = x;
        EXPECT_NE(w, nullptr) << voce;
        EXPECT_FALSE(finestra().isEnabled());
        return w;
    }

    // The tab clicked, then the entry of the list.
    static void scegli(AnuloCADSEGNALI& w, int scheda, const QString& voce) {
        QTest::mouseClick(&figlio<QWidget>(w, "Tab" + QString::number(scheda)), Qt::LeftButton);
        auto& lista = figlio<QListWidget>(w, "listDWG");
        const auto trovate = lista.findItems(voce, Qt::MatchExactly);
        ASSERT_EQ(trovate.size(), 1) << voce.toStdString();
        lista.scrollToItem(trovate[0]);
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {},
                          lista.visualItemRect(trovate[0]).center());
    }

    // After "Chiudi": the window gone, the host enabled, its menu opening on a click.
    void hostUsabile() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(finestra().isEnabled());
        QMenuBar* barra = finestra().menuBar();
        QAction* menu = barra->actions().value(0);
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(menu).center());
        auto* aperto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(aperto, nullptr) << "il menu del host non si apre";
        if (aperto) aperto->close();
    }

    std::shared_ptr<cad::ScriptedInput> input = std::make_shared<cad::ScriptedInput>();
};

} // namespace

TEST_F(InserimentiInFila, ArchivioSegnali) {
    const cad::Point chiusura{0, 0, 0};
    struct Caso {
        const char* nome;
        int scheda;
        const char* voce;
        std::function<void(AnuloCADSEGNALI&)> prepara; // options chosen before the first insertion
        std::vector<QString> pulsanti;                  // the first press, then one per return
        std::function<void(cad::ScriptedInput&, const QString&)> punti; // picks of one press
        std::map<std::string, std::size_t> attesi;
    };
    const auto palina = [&](cad::ScriptedInput& in, const QString& pulsante) {
        if (pulsante == "cbInserisci") // pole, viewpoint, bend, symbol
            in.point({0, 0, 0}).point({0, 10, 0}).point({5, 5, 0}).point({10, 5, 0});
        else
            in.point({20, 5, 0}); // the symbol alone
        in.point(chiusura);
    };
    const Caso casi[] = {
        {"cartello, palina, cartello", 5, "DARE PRECEDENZA - Fig.II 36 Art.106", nullptr,
         {"cbInserisci", "cmdAGGpalina", "cbInserisci", "cdmESCI"}, palina,
         {{"9SOSTEGNO PALINA - 003", 2}, {"5DARE PRECEDENZA - Fig.II 36 Art.106", 3}}},
        {"tre volte il cartello", 1, "SENSO VIETATO - Fig.II 47 Art.116", nullptr,
         {"cbInserisci", "cbInserisci", "cbInserisci", "cdmESCI"}, palina,
         {{"9SOSTEGNO PALINA - 003", 3}, {"1SENSO VIETATO - Fig.II 47 Art.116", 3}}},
        {"simbolo della segnaletica", 6, "02 FRECCIA DIRITTA - Fig.II 439 Art.147", nullptr,
         {"cbInserisci", "cbInserisci", "cbInserisci", "cdmESCI"},
         [&](cad::ScriptedInput& in, const QString&) {
             in.point({0, 0, 0}).point({0, 5, 0}).point(chiusura);
         },
         {{"602 FRECCIA DIRITTA", 3}}},
        {"triangoli", 6, "15 DARE PRECEDENZA TRIANGOLO - Fig.II 432C Art.144", nullptr,
         {"cbInserisci", "cbInserisci", "cdmESCI"},
         [&](cad::ScriptedInput& in, const QString&) {
             in.point({0, 10, 0}).point({0, 0, 0}).point({-2, 0, 0}).point({2, 0, 0});
             in.point(chiusura);
         },
         {{"6DARE PRECEDENZA - Fig.II 432C Art.144", 10}}},
        {"passaggio pedonale", 6, "01 ATTRAVERSAMENTO PEDONALE - Fig.II 434 Art.145",
         [](AnuloCADSEGNALI& w) {
             auto& preset = figlio<QListWidget>(w, "ListBoxPASS");
             QTest::mouseClick(preset.viewport(), Qt::LeftButton, {},
                               preset.visualItemRect(preset.item(1)).center());
             figlio<QCheckBox>(w, "chCALCOLA").click();
         },
         {"cbInserisci", "cbInserisci", "cbInserisci", "cdmESCI"},
         [&](cad::ScriptedInput& in, const QString&) {
             in.point({0, 0, 0}).point({7, 0, 0}).point(chiusura);
         },
         {{"ATTRAVERSAMENTO PEDONALE 250x700", 3}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto* w = dalMenu<AnuloCADSEGNALI>("Archivio segnaletica");
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        scegli(*w, c.scheda, c.voce);
        if (c.prepara) c.prepara(*w);
        std::map<std::string, std::size_t> prima;
        for (const auto& [nome, n] : c.attesi)
            prima[nome] = blocchi(nome);
        std::vector<std::string> si;
        for (std::size_t k = 0; k + 1 < c.pulsanti.size(); ++k) {
            c.punti(*input, c.pulsanti[k]);
            si.push_back("cmdSI");
        }
        {
            prova::Risposte risposte(si);
            InFila fila(finestra(), {c.pulsanti.begin() + 1, c.pulsanti.end()});
            QTest::mouseClick(&figlio<QPushButton>(*w, c.pulsanti[0]), Qt::LeftButton);
            EXPECT_EQ(fila.ritorni(), static_cast<int>(c.pulsanti.size()) - 1);
        }
        EXPECT_EQ(input->remaining(), 0u);
        for (const auto& [nome, n] : c.attesi)
            EXPECT_EQ(blocchi(nome) - prima[nome], n) << nome;
        hostUsabile();
        EXPECT_FALSE(AnuloCADSEGNALI::caricata());
    }
}

TEST_F(InserimentiInFila, ArchivioParticolariEComputo) {
    // Three details in a row.
    auto* p = dalMenu<AnuloCADBLOCCHI>("Archivio particolari");
    ASSERT_NE(p, nullptr);
    auto& lista = figlio<QListWidget>(*p, "FileDWG");
    const auto voce = lista.findItems("POZZETTO DI RACCOLTA ACQUE - pianta.dxf", Qt::MatchExactly);
    ASSERT_EQ(voce.size(), 1);
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, lista.visualItemRect(voce[0]).center());
    input->point({0, 0, 0}).point({10, 0, 0}).point({20, 0, 0});
    {
        InFila fila(finestra(), {"cbInserisci", "cbInserisci", "cdmESCI"});
        QTest::mouseClick(&figlio<QPushButton>(*p, "cbInserisci"), Qt::LeftButton);
        EXPECT_EQ(fila.ritorni(), 3);
    }
    EXPECT_EQ(blocchi("POZZETTO DI RACCOLTA ACQUE"), 3u);
    hostUsabile();
    EXPECT_FALSE(AnuloCADBLOCCHI::caricata());

    // The count of the details' drawing by window selection, twice in a row:
    // two signs inserted first, one selected each time.
    auto* s = dalMenu<AnuloCADSEGNALI>("Archivio segnaletica");
    ASSERT_NE(s, nullptr);
    scegli(*s, 6, "02 FRECCIA DIRITTA - Fig.II 439 Art.147");
    input->point({0, 0, 0}).point({0, 5, 0}).point({0, 0, 0});
    input->point({30, 0, 0}).point({30, 5, 0}).point({0, 0, 0});
    {
        prova::Risposte risposte({"cmdSI", "cmdSI"});
        InFila fila(finestra(), {"cbInserisci", "cdmESCI"});
        QTest::mouseClick(&figlio<QPushButton>(*s, "cbInserisci"), Qt::LeftButton);
    }
    std::vector<cad::Entity> frecce;
    for (auto& e : attivo().ModelSpace().entities())
        if (e.type() == cad::EntityType::BlockReference &&
            e.as<cad::BlockReference>().Name().starts_with("602 FRECCIA"))
            frecce.push_back(e);
    ASSERT_EQ(frecce.size(), 2u);

    auto* c = dalMenu<AnuloCAD_COMPUTO>("Computo segnaletica");
    ASSERT_NE(c, nullptr);
    figlio<QComboBox>(*c, "comboCONTA").setCurrentIndex(1);
    input->selection({frecce[0]}).selection(frecce);
    {
        InFila fila(finestra(), {"cmdSELfinestra", "cmd"});
        // One arrow selected the first time, both the second.
        fila.alRitorno = [&](QWidget&, int ritorno) {
            const auto righe = TestiGriglia(c->griglia());
            ASSERT_EQ(righe.size(), 2u);
            EXPECT_EQ(righe[1][3], ritorno == 1 ? "1" : "2");
        };
        QTest::mouseClick(&figlio<QPushButton>(*c, "cmdSELfinestra"), Qt::LeftButton);
        EXPECT_EQ(fila.ritorni(), 2);
    }
    EXPECT_EQ(input->remaining(), 0u);
    hostUsabile();
}
