// The sign count: a drawing with every kind of row (pieces, areas, a row whose
// blocks mix the two, crossings, a tag after another application's data, odd
// names, untagged blocks and blocks on other layers) counted by "Conta" and by
// a window selection against a table made by hand; the name rules; the empty
// counts and their messages; CONTEGGIO.TXT against its golden file; command 6.
#include "prova_computo.h"

#include "data/numeri.h"

#include "avvio/comandi_programma.h"
#include "platform/os/qt_windows.h"
#include "signs/anulocad_computo.h"
#include "signs/computo.h"
#include "signs/esporta_computo.h"
#include "support/finestre_prova.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace anulo;
using prova::Griglia;

namespace {

constexpr const char* kDare = "6DARE PRECEDENZA - Fig.II 432C Art.144";
constexpr const char* kDare433 = "6DARE PRECEDENZA - Fig.II 433 Art.144";
constexpr const char* kStop = "2STOP - Fig.II 37 Art.107";
constexpr const char* kObliquo = "4Pass-Pedonale-Obliquo 60";
constexpr const char* kZebratura = "5ZEBRATURA - Fig.II 445 Art.150";
constexpr const char* kLimite = "3LIMITE 50 - Fig.II 50 Art.116";

const Griglia kTitoli = {
    {"NOME BLOCCO", "RIFERIMENTO", "DESCRIZIONE", "QUANTITA'", "U.M.", "CONTEGGI"}};

class Conteggio : public prova::ProvaComputo {
protected:
    // Every kind of row, in drawing order; what the whole-drawing count leaves
    // out comes last.
    void disegnaFixture() {
        const std::string S = kLayerSegnaletica;
        blocco(kDare, S, "QIX");
        blocco(kDare, S, "QIX");
        blocco(kStop, S, "QIX", true); // another application's data after the sign tag
        blocco(kDare, S, "QIX");
        blocco(kObliquo, S, "12.5");
        blocco(kZebratura, S, "QIX");
        blocco(kZebratura, S, "7.125"); // same description in square metres: a row of its own
        blocco(kObliquo, S, "3,25");
        blocco(kDare433, S, "QIX");  // same description, another reference
        blocco("SEGNALE", S, "QIX"); // no "-"
        blocco("6-X", S, "QIX");     // "-" at position 2
        blocco(kZebratura, S, "0,875");
        blocco("9CARTELLO - X", S, "abc"); // a tag that is no number: pieces
        blocco(kDare, S, "");              // untagged
        altroLayer = blocco(kLimite, "0", "QIX");
        cad::Line l = doc.ModelSpace().AddLine({0, 0, 0}, {5, 5, 0});
        l.Layer(S);
        ScriviXDataSegnaletica(l, "NO");
    }

    Griglia atteso() const {
        Griglia g = kTitoli;
        const Griglia righe = {
            {kDare, "Fig.II 432C Art.144", "DARE PRECEDENZA", "3", "pz.", "3"},
            {kStop, "Fig.II 37 Art.107", "STOP", "1", "pz.", "1"},
            {kObliquo, "01", kObliquo, "15,75", "mq", "2"},
            {kZebratura, "Fig.II 445 Art.150", "ZEBRATURA", "1", "pz.", "1"},
            {kZebratura, "Fig.II 445 Art.150", "ZEBRATURA", "8", "mq", "2"}, // 7.12 + 0.88
            {kDare433, "Fig.II 433 Art.144", "DARE PRECEDENZA", "1", "pz.", "1"},
            {"SEGNALE", "", "SEGNALE", "1", "pz.", "1"},
            {"6-X", "", "6-X", "1", "pz.", "1"},
            {"9CARTELLO - X", "X", "CARTELLO", "1", "pz.", "1"},
        };
        g.insert(g.end(), righe.begin(), righe.end());
        return g;
    }

    cad::BlockReference altroLayer;
};

// Acts on the count window each time it comes back modal (the events that
// run during the count come first, so a single-shot timer would fire too soon).
class QuandoModale {
public:
    explicit QuandoModale(std::function<void(AnuloCAD_COMPUTO&)> agisci)
        : agisci_(std::move(agisci)) {
        prova::applicazioneQt();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* w = qobject_cast<AnuloCAD_COMPUTO*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible()) return;
            ++volte;
            agisci_(*w);
        });
        timer_.start(5);
    }
    int volte = 0;

private:
    std::function<void(AnuloCAD_COMPUTO&)> agisci_;
    QTimer timer_;
};

QString testo(QWidget& w, const char* nome) {
    if (auto* l = w.findChild<QLabel*>(nome)) return l->text();
    return {};
}

} // namespace

TEST(NomeBlocco, DescrizioneERiferimento) {
    struct Caso {
        const char* nome;
        const char* descrizione;
        const char* riferimento;
    };
    const Caso casi[] = {
        {"6DARE PRECEDENZA - Fig.II 432C Art.144", "DARE PRECEDENZA", "Fig.II 432C Art.144"},
        {"1ATTENZIONE ÀNCORA - Fig.II 1", "ATTENZIONE ÀNCORA", "Fig.II 1"}, // characters, not bytes
        {"6 - X", "", "X"},                                                 // "-" at position 3
        {"6A-", "", ""},
        {"SEGNALE", "SEGNALE", ""}, // no "-": the whole name
        {"6-X", "6-X", ""},         // "-" at position 2
        {"-X", "-X", ""},           // "-" at position 1
        {"", "", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DescrizioneBlocco(c.nome), c.descrizione);
        EXPECT_EQ(RiferimentoBlocco(c.nome), c.riferimento);
    }
}

TEST(NomeBlocco, RegoleDelTitoloDelHost) {
    // A dynamic block: own name "*U12", effective name the library's.
    const cad::Value qix("QIX");
    const std::vector<BloccoLetto> b = {{"*U12", kDare, "X", &qix}};
    struct Caso {
        const char* titolo;
        bool intero;
        const char* colonna0;
        const char* descrizione;
    };
    const Caso casi[] = {
        {"AutoCAD 2014 - [Disegno1.dwg]", true, kDare, "DARE PRECEDENZA"},
        {"AutoCAD 2005 - [Disegno1.dwg]", false, "*U12", "*U12"},
        {"BricsCAD V13 - [Disegno1.dwg]", true, kDare, "*U12"},
        {"bricscad V13 - [Disegno1.dwg]", false, kDare, "DARE PRECEDENZA"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.titolo);
        const Computo r = ContaBlocchi(b, RegoleDaTitolo(c.titolo, c.intero));
        ASSERT_EQ(r.righe.size(), 1u);
        EXPECT_EQ(r.righe[0].nomeBlocco, c.colonna0);
        EXPECT_EQ(r.righe[0].descrizione, c.descrizione);
    }
}

TEST(NomeBlocco, CentesimiComeLArrotondamentoScritto) {
    // Hundredths worked out without writing the number give what rounding
    // the written number gives: halves as written (2.675, 1.005, 0.125) go
    // to the even neighbour, whatever side of the half their double lies.
    struct Caso {
        double valore;
        std::int64_t centesimi;
    };
    const Caso casi[] = {{2.675, 268}, {1.005, 100}, {0.125, 12}, {0.135, 14},  {-0.125, -12},
                         {-2.675, -268}, {12.5, 1250}, {3.25, 325}, {0.875, 88}, {7.125, 712},
                         {0.29, 29},   {1e-9, 0},    {0.004999, 0}, {0.005000001, 1}, {0, 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.valore);
        EXPECT_EQ(CentesimiPari(c.valore), c.centesimi);
        EXPECT_EQ(static_cast<double>(CentesimiPari(c.valore)) / 100.0, ArrotondaPari(c.valore, 2));
    }
    // Every value of three decimals up to 1000, and others of many digits.
    for (int k = -1000000; k <= 1000000; k += 7) {
        const double v = k / 1000.0;
        ASSERT_EQ(static_cast<double>(CentesimiPari(v)) / 100.0, ArrotondaPari(v, 2)) << v;
    }
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const double v = static_cast<double>(x % 100000000000ull) / 1e7 - 5000;
        ASSERT_EQ(static_cast<double>(CentesimiPari(v)) / 100.0, ArrotondaPari(v, 2)) << v;
    }
}

TEST(NomeBlocco, ContatoriOltreI16Bit) {
    const cad::Value qix("QIX"), area("0,5");
    std::vector<BloccoLetto> b(40000, BloccoLetto{kDare, {}, kLayerSegnaletica, &qix});
    b.insert(b.end(), 40000, BloccoLetto{kDare, {}, "altro", &area});
    const Computo c = ContaBlocchi(b, {}, "anulo_cad_segnaletica"); // layer case ignored
    ASSERT_EQ(c.righe.size(), 1u);
    EXPECT_EQ(c.righe[0].conteggi, 40000);
    EXPECT_EQ(c.esaminati, 40000);
    EXPECT_EQ(TestiComputo(c)[1][3], "40000");
    const Computo tutti = ContaBlocchi(b, {});
    ASSERT_EQ(tutti.righe.size(), 2u);
    EXPECT_EQ(tutti.righe[1].quantita, 20000);
    EXPECT_EQ(tutti.blocchi, 80000);
}

TEST_F(Conteggio, InteroDisegnoComeLaTabellaFattaAMano) {
    disegnaFixture();
    AnuloCAD_COMPUTO w;
    auto& combo = prova::figlio<QComboBox>(w, "comboCONTA");
    combo.setCurrentIndex(1); // "Conta" counts the whole drawing whatever the mode
    w.cmdCONTA_Click();
    EXPECT_EQ(TestiGriglia(w.griglia()), atteso());
    EXPECT_EQ(testo(w, "lbRisultato"),
              QString::fromUtf8("Trovati n° 9 blocchi segnali stradali.")); // the rows
    EXPECT_TRUE(prova::figlio<QPushButton>(w, "cmdEXPORT").isEnabled());
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(amb.messaggi->shown().empty());
    // The hidden columns stay hidden; no text of the others is cut, and they fit the grid.
    EXPECT_TRUE(w.griglia().isColumnHidden(0));
    EXPECT_TRUE(w.griglia().isColumnHidden(5));
    int larghezza = 0;
    for (int k = 1; k <= 4; ++k)
        larghezza += w.griglia().columnWidth(k);
    EXPECT_LE(larghezza, w.griglia().width());
    for (int r = 0; r < w.griglia().rowCount(); ++r)
        for (int k = 1; k <= 4; ++k) {
            const QTableWidgetItem* i = w.griglia().item(r, k);
            const QFont f = i->data(Qt::FontRole).isValid() ? i->font() : w.griglia().font();
            EXPECT_LT(QFontMetrics(f).horizontalAdvance(i->text()), w.griglia().columnWidth(k))
                << i->text().toStdString();
        }
    w.show();
    // The tip's icon stands clear of the caption's first word: the caption
    // drawn alone begins at least two pixels right of the icon.
    auto& cornice = prova::figlio<QGroupBox>(w, "Frame3");
    auto& icona = prova::figlio<QLabel>(cornice, "Image2");
    icona.hide();
    // The caption's line only: the frame's border runs below it.
    const QImage soloTitolo =
        cornice.grab(QRect(0, 0, cornice.width(), cornice.fontMetrics().height())).toImage();
    icona.show();
    const QRgb sfondo = soloTitolo.pixel(soloTitolo.width() - 1, 0);
    int inizioTesto = soloTitolo.width();
    for (int y = 0; y < soloTitolo.height(); ++y)
        for (int x = 0; x < inizioTesto; ++x)
            if (soloTitolo.pixel(x, y) != sfondo) inizioTesto = x;
    EXPECT_GE(icona.x(), 0);
    EXPECT_LE(icona.geometry().right() + 2, inizioTesto);
    prova::salvaFinestra(w, "AnuloCAD_COMPUTO");
}

TEST_F(Conteggio, TagLettoComePrimoDatoEtichettaDelleRighe) {
    // Three pieces of one sign make one row, and the label counts rows. A
    // block whose extended data begins with another application is passed
    // over, though it carries the sign tag after it.
    for (int i = 0; i < 3; ++i)
        blocco(kDare, kLayerSegnaletica, "QIX");
    cad::BlockReference altrui = blocco(kStop, kLayerSegnaletica, "");
    altrui.SetXData({1001, 1000}, {cad::Value("ALTRA_APP"), cad::Value("dato")});
    ScriviXDataSegnaletica(altrui, "NO");
    ASSERT_EQ(altrui.GetXData("").values.at(0).toString(), "ALTRA_APP");
    const Griglia attesa = {kTitoli[0], {kDare, "Fig.II 432C Art.144", "DARE PRECEDENZA", "3",
                                         "pz.", "3"}};

    AnuloCAD_COMPUTO w;
    w.cmdCONTA_Click();
    EXPECT_EQ(TestiGriglia(w.griglia()), attesa);
    EXPECT_EQ(testo(w, "lbRisultato"),
              QString::fromUtf8("Trovati n° 1 blocchi segnali stradali."));

    // The window count reads the tag the same way.
    input->selection(doc.ModelSpace().entities());
    QuandoModale modale([](AnuloCAD_COMPUTO& m) { m.hide(); });
    w.cmdSELfinestra_Click();
    EXPECT_EQ(TestiGriglia(w.griglia()), attesa);
    EXPECT_EQ(testo(w, "lbRisultato"),
              QString::fromUtf8("Trovati n° 1 blocchi segnali stradali."));
}

TEST_F(Conteggio, SelezioneUtenteContaAncheGliAltriLayer) {
    disegnaFixture();
    const auto tutti = doc.ModelSpace().entities();
    input->selection({tutti[0], altroLayer});
    AnuloCAD_COMPUTO w;
    w.show();
    QuandoModale modale([&](AnuloCAD_COMPUTO& m) {
        EXPECT_TRUE(prova::figlio<QPushButton>(m, "cmdSELfinestra").isVisible());
        m.hide();
    });
    w.cmdSELfinestra_Click();
    EXPECT_EQ(modale.volte, 1);
    Griglia g = kTitoli;
    g.push_back({kDare, "Fig.II 432C Art.144", "DARE PRECEDENZA", "1", "pz.", "1"});
    g.push_back({kLimite, "Fig.II 50 Art.116", "LIMITE 50", "1", "pz.", "1"});
    EXPECT_EQ(TestiGriglia(w.griglia()), g);
    EXPECT_EQ(prova::figlio<QComboBox>(w, "comboCONTA").currentIndex(), 1);
    // A second window count starts from an empty "Selezione" set.
    input->selection({});
    w.cmdSELfinestra_Click();
    EXPECT_EQ(modale.volte, 2);
    EXPECT_EQ(TestiGriglia(w.griglia()), kTitoli);
}

TEST_F(Conteggio, NessunBloccoEdEsportazioneDisabilitata) {
    struct Caso {
        const char* caso;
        bool finestra;
        std::vector<std::string> messaggi;
    };
    const std::string nulla = "Attenzione! non ci sono blocchi nel disegno.";
    const std::string nullaAnulo = "Attenzione! non ci sono blocchi 'AnuloCAD' nel disegno.";
    // Untagged blocks only on the signage layer.
    blocco(kDare, kLayerSegnaletica, "");
    const Caso casi[] = {
        {"Conta, blocchi senza segno", false, {nullaAnulo}},
        {"selezione annullata", true, {nullaAnulo, nulla}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        amb.messaggi->clear();
        AnuloCAD_COMPUTO w;
        w.show();
        if (c.finestra) {
            input->cancel();
            QuandoModale modale([](AnuloCAD_COMPUTO& m) { m.hide(); });
            w.cmdSELfinestra_Click();
            EXPECT_EQ(modale.volte, 1);
        } else {
            w.cmdCONTA_Click();
        }
        std::vector<std::string> visti;
        for (const auto& m : amb.messaggi->shown()) {
            visti.push_back(m.text);
            EXPECT_EQ(m.title, " Informazione");
            EXPECT_EQ(m.flags, os::mb::Critical | os::mb::SystemModal);
        }
        EXPECT_EQ(visti, c.messaggi);
        EXPECT_FALSE(prova::figlio<QPushButton>(w, "cmdEXPORT").isEnabled());
        EXPECT_EQ(testo(w, "lbRisultato"), "Impostare le Opzioni per eseguire il computo");
    }
    // An empty signage layer: the first message alone.
    for (auto& e : doc.ModelSpace().entities())
        e.Delete();
    amb.messaggi->clear();
    AnuloCAD_COMPUTO w;
    w.cmdCONTA_Click();
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text, nulla);
}

TEST_F(Conteggio, TestoUgualeAlFileCampione) {
    disegnaFixture();
    AnuloCAD_COMPUTO w;
    w.cmdCONTA_Click();
    prova::figlio<QComboBox>(w, "comboESPORTA").setCurrentIndex(0);
    w.cmdEXPORT_Click();
    const auto file = installazione / "Tmp" / "CONTEGGIO.TXT";
    const std::string campione =
        leggi(std::filesystem::path(ANULO_TEST_FIXTURES_DIR) / "CONTEGGIO.TXT");
    ASSERT_FALSE(campione.empty());
    EXPECT_EQ(leggi(file), campione);
    ASSERT_EQ(amb.shell->opened.size(), 1u);
    EXPECT_EQ(amb.shell->opened[0], file.string());
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

TEST_F(Conteggio, TestoNonScrivibileUnSoloMessaggio) {
    blocco(kDare, kLayerSegnaletica, "QIX");
    std::filesystem::create_directories(installazione);
    { std::ofstream f(installazione / "Tmp"); } // a file where the folder should be
    AnuloCAD_COMPUTO w;
    w.cmdCONTA_Click();
    w.cmdEXPORT_Click();
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text.rfind("75 Salva file: ", 0), 0u)
        << amb.messaggi->shown()[0].text;
    EXPECT_EQ(amb.messaggi->shown()[0].flags, os::mb::OkOnly);
    EXPECT_TRUE(amb.shell->opened.empty());
}

TEST_F(Conteggio, Comando6MostraLaFinestraSopraIlHost) {
    RegistraComandoComputo();
    EseguiCodiceComando(6);
    auto& w = AnuloCAD_COMPUTO::finestra();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "AnuloCAD 2014 - Computo segnaletica");
    EXPECT_EQ(w.size(), QSize(9945 / 15, 5475 / 15));
    EXPECT_FALSE(prova::figlio<QPushButton>(w, "cmdEXPORT").isEnabled());
    EXPECT_FALSE(prova::figlio<QPushButton>(w, "cmdSELfinestra").isVisible());
    const auto voce = os::windowList().find(os::handleOf(w));
    ASSERT_TRUE(voce);
    EXPECT_TRUE(voce->topmost);
    // Choosing "Selezione utente" shows the window button.
    prova::figlio<QComboBox>(w, "comboCONTA").setCurrentIndex(1);
    EXPECT_TRUE(prova::figlio<QPushButton>(w, "cmdSELfinestra").isVisible());
    AzzeraRichiesteFinestraHost();
    prova::figlio<QPushButton>(w, "cmd").click();
    const auto& r = RichiesteFinestraHost();
    EXPECT_NE(std::find(r.begin(), r.end(), "Abilita"), r.end());
    EXPECT_NE(std::find(r.begin(), r.end(), "AttivaAutoCAD"), r.end());
    RimuoviComando(6);
}
