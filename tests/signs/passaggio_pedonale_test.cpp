// The pedestrian-crossing panel and the crossing it draws: the stripes of a
// given length (count, width, spacing, the cycle crossing's squares, the
// oblique slide), the three kinds drawn from the archive with scripted picks
// through the confirmation and written to DXF for ezdxf, the panel's presets,
// kinds, limits and key filter, and the values refused before any pick.
#include "prova_archivi.h"

#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "platform/cad/dxf.h"
#include "signs/anulo_segnali.h"
#include "signs/computo.h"
#include "signs/opzioni_pedonale.h"
#include "signs/passaggio_pedonale.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <map>
#include <numbers>

using namespace anulo;
namespace fs = std::filesystem;
using prova::figlio;
using prova::Risposte;

namespace {

double xMin(const Quadrilatero& q) {
    return std::min({q[0].x, q[1].x, q[2].x, q[3].x});
}
double xMax(const Quadrilatero& q) {
    return std::max({q[0].x, q[1].x, q[2].x, q[3].x});
}

// The archive on the crossing entry (tab 6, first entry), its panel on show.
class PassaggioPedonale : public prova::ProvaFinestraArchivio<AnuloCADSEGNALI> {
protected:
    AnuloCADSEGNALI& apri() {
        AnuloCADSEGNALI& w = ProvaFinestraArchivio::apri();
        w.TabStrip1_Click(6);
        w.listDWG_Click(0);
        return w;
    }
};

} // namespace

TEST(GeometriaPassaggio, StrisceDelCodiceSullaLunghezza) {
    struct Caso {
        int lunghezza; // cm
        int strisce;
        double primo; // m from the edge: the stripes centred on the length
    };
    const Caso casi[] = {{600, 6, 0.25},  {500, 5, 0.25}, {550, 6, 0.0}, {50, 1, 0.0},
                         {149, 1, 0.495}, {150, 2, 0.0},  {49, 0, 0},    {1, 0, 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.lunghezza);
        const auto g = GeometriaPassaggioPedonale(1, 250, c.lunghezza, 0, 1, 90);
        if (c.strisce == 0) {
            EXPECT_FALSE(g);
            continue;
        }
        ASSERT_TRUE(g);
        ASSERT_EQ(g->strisce.size(), static_cast<std::size_t>(c.strisce));
        EXPECT_NEAR(xMin(g->strisce[0]), c.primo, 1e-9);
        for (std::size_t k = 0; k < g->strisce.size(); ++k) {
            const auto& q = g->strisce[k];
            EXPECT_NEAR(xMax(q) - xMin(q), 0.5, 1e-9);
            if (k > 0) {
                EXPECT_NEAR(xMin(q) - xMin(g->strisce[k - 1]), 1.0, 1e-9);
            }
            // Each stripe runs the crossing's width along the road, centred on the walk.
            EXPECT_NEAR(q[0].y, -1.25, 1e-9);
            EXPECT_NEAR(q[3].y, 1.25, 1e-9);
        }
        EXPECT_LE(xMax(g->strisce.back()), c.lunghezza / 100.0 + 1e-9);
        EXPECT_NEAR(g->area, c.lunghezza / 100.0 * 2.5, 1e-9);
        EXPECT_EQ(g->nomeBlocco, "6ATTRAVERSAMENTO PEDONALE 250x" + std::to_string(c.lunghezza) +
                                     " - Fig.II 434 Art.145");
    }
    // The cycle crossing on each side: two rows of squares inside its lane.
    struct Lato {
        int lato;
        double y0, y1;
        const char* nome;
    };
    const Lato lati[] = {
        {1, -2.25, -1.25, "LATO DX"}, {3, 1.25, 2.25, "LATO SX"}, {2, -0.5, 0.5, "IN ASSE"}};
    for (const auto& l : lati) {
        SCOPED_TRACE(l.nome);
        const auto g = GeometriaPassaggioPedonale(2, 250, 500, 100, l.lato, 90);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->quadrotti.size(), 10u);
        for (const auto& q : g->quadrotti) {
            EXPECT_GE(q[0].y, l.y0 - 1e-9);
            EXPECT_LE(q[3].y, l.y1 + 1e-9);
            EXPECT_NEAR(q[3].y - q[0].y, 0.5, 1e-9);
        }
        // On the axis the zebra is split around the lane.
        EXPECT_EQ(g->strisce.size(), l.lato == 2 ? 10u : 5u);
        EXPECT_NEAR(g->area, 5 * 3.5, 1e-9);
        EXPECT_NE(g->nomeBlocco.find(l.nome), std::string::npos);
    }
    // Oblique at 45°: each stripe slides along the road by its distance across.
    const auto g = GeometriaPassaggioPedonale(3, 250, 600, 0, 1, 45);
    ASSERT_TRUE(g);
    for (const auto& q : g->strisce)
        EXPECT_NEAR(q[0].y, -1.25 + q[0].x, 1e-9);
    EXPECT_EQ(g->nomeBlocco, "Pass-Pedonale-Obliquo 250x600 A45");
    EXPECT_NEAR(g->area, 15.0, 1e-9);
}

// The count reads description and reference from the block's name as from a
// library name: every kind of crossing shows whole in its row.
TEST(GeometriaPassaggio, ContatoSottoLaSuaDescrizione) {
    struct Caso {
        int tipo, lato;
        const char* tag;
        const char* riferimento;
        const char* descrizione;
    };
    const Caso casi[] = {
        {1, 1, "QIX", "Fig.II 434 Art.145", "ATTRAVERSAMENTO PEDONALE 250x600"},
        {2, 3, "QIX", "Fig.II 434 Art.146",
         "ATTRAVERSAMENTO PEDONALE E CICLABILE LATO SX 250x600 P100"},
        {3, 1, "15", "01", "Pass-Pedonale-Obliquo 250x600 A60"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.descrizione);
        const auto g = GeometriaPassaggioPedonale(c.tipo, 250, 600, 100, c.lato, 60);
        ASSERT_TRUE(g);
        const cad::Value tag{std::string(c.tag)};
        const Computo conto =
            ContaBlocchi({BloccoLetto{g->nomeBlocco, {}, layer::Segnaletica, &tag}}, RegoleNome{});
        ASSERT_EQ(conto.righe.size(), 1u);
        EXPECT_EQ(conto.righe[0].descrizione, c.descrizione);
        EXPECT_EQ(conto.righe[0].riferimento, c.riferimento);
    }
}

TEST_F(PassaggioPedonale, TreTipiDisegnatiConConferma) {
    struct Caso {
        const char* file;
        std::function<void(AnuloCADSEGNALI&, FrameOpzPedonale&)> scegli;
        cad::Point P2;
        std::size_t strisce; // solid hatches in the definition
        std::string nome;
        std::string tag;
    };
    const Caso casi[] = {
        {"passaggio_ortogonale",
         [](AnuloCADSEGNALI&, FrameOpzPedonale& p) { p.ListBoxPASS_Click(2); }, // L=300 cm
         {10, 20, 0},
         6,
         "6ATTRAVERSAMENTO PEDONALE 300x600 - Fig.II 434 Art.145",
         "QIX"},
        {"passaggio_pista_sx",
         [](AnuloCADSEGNALI& w, FrameOpzPedonale& p) {
             p.optPista_Click();
             p.ListBoxPASS_Click(2); // PISTA LATO SX
             figlio<QLineEdit>(w, "txtLargPassCICLA").setText("200");
         },
         {10, 20, 0},
         5 + 10,
         "6ATTRAVERSAMENTO PEDONALE E CICLABILE LATO SX 250x500 P200 - Fig.II 434 Art.146",
         "QIX"},
        {"passaggio_obliquo",
         [](AnuloCADSEGNALI& w, FrameOpzPedonale& p) {
             p.optObliquo_Click();
             p.cmdSU_Click();                           // 61°
             figlio<QCheckBox>(w, "chCALCOLA").click(); // the length from the two points
         },
         {10, 17.5, 0},
         8,
         "Pass-Pedonale-Obliquo 250x750 A61",
         ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file);
        cad::Application a;
        a.state()->resolveDrawingPath = [](const std::string& p) {
            return os::nativeDrawingPath(p);
        };
        cad::dxf::installFileSupport(a);
        doc = a.Documents().Add();
        doc.SetVariable("INSUNITS", cad::Value(std::int16_t{6}));
        a.setInputProvider(input = std::make_shared<cad::ScriptedInput>());
        stato().SessioneCAD.AcadApp = a;
        stato().SessioneCAD.AcadDoc = doc;
        AnuloCADSEGNALI& w = apri();
        c.scegli(w, w.pannelloPedonale());
        ASSERT_TRUE(figlio<QPushButton>(w, "cbInserisci").isEnabled());
        // "No" once: the first pass is taken back and the points asked again.
        input->point({10, 10, 0}).point(c.P2).point({10, 10, 0}).point(c.P2).point({50, 50, 0});
        {
            Risposte r({"cmdNO", "cmdSI"});
            RitornoModale<AnuloCADSEGNALI> ritorno;
            w.cbInserisci_Click();
        }
        EXPECT_EQ(input->remaining(), 0u);
        const auto b = blocchi();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].Name(), c.nome);
        EXPECT_EQ(b[0].Layer(), layer::Segnaletica);
        EXPECT_EQ(b[0].InsertionPoint(), (cad::Point{10, 10, 0}));
        // Across the carriageway: the block's X along the picked direction.
        EXPECT_NEAR(b[0].Rotation(), std::numbers::pi / 2, 1e-9);
        EXPECT_FALSE(doc.Layers().contains(layer::NonUtilizzare));
        const auto t = tag(b[0]);
        EXPECT_EQ(t.first, "AnuloCADsegnaletica");
        if (c.tag.empty()) {
            EXPECT_EQ(LeggiNumero(t.second), 7.5 * 2.5); // the oblique crossing's area, m²
        } else {
            EXPECT_EQ(t.second, c.tag);
        }
        delete finestra_.data();

        const fs::path file = prova::cartellaArtefatti() / (std::string(c.file) + ".dxf");
        cad::dxf::write(doc, file.string());
        int esito = 0;
        const auto righe = prova::eseguiRecord(
            prova::python() + " '" +
                (fs::path(__FILE__).parent_path() / "verifica_passaggi.py").string() + "' '" +
                file.string() + "' 2>&1",
            esito);
        ASSERT_EQ(esito, 0) << (righe.empty() ? "" : righe[0][0]);
        std::vector<std::pair<double, double>> strisce; // x from and to, of the zebra's stripes
        int inserimenti = 0;
        for (const auto& r : righe) {
            if (r.at(0) == "AUDIT") {
                EXPECT_EQ(r.at(1), "0");
                EXPECT_EQ(r.at(2), "0");
            } else if (r.at(0) == "INSERT") {
                ++inserimenti;
                EXPECT_EQ(r.at(1), c.nome);
                EXPECT_EQ(r.at(2), layer::Segnaletica);
                EXPECT_EQ(r.at(3), t.second);
                EXPECT_EQ(r.at(4), std::to_string(c.strisce));
            } else if (r.at(0) == "STRIPE") {
                // Read whatever the C library's locale (the script writes a point).
                const auto n = [&](int i) { return LeggiNumero(r.at(i)).value_or(-1); };
                if (n(5) - n(4) > 0.6) strisce.emplace_back(n(2), n(3));
            } else {
                ADD_FAILURE() << r.at(0) << " " << (r.size() > 1 ? r[1] : "");
            }
        }
        EXPECT_EQ(inserimenti, 1);
        // The zebra read back: stripes 50 cm wide, 1 m from start to start.
        std::sort(strisce.begin(), strisce.end());
        ASSERT_GE(strisce.size(), 5u);
        for (std::size_t k = 0; k < strisce.size(); ++k) {
            EXPECT_NEAR(strisce[k].second - strisce[k].first, 0.5, 1e-3);
            if (k > 0) {
                EXPECT_NEAR(strisce[k].first - strisce[k - 1].first, 1.0, 1e-3);
            }
        }
    }
    EXPECT_TRUE(messaggi->shown().empty());
}

TEST_F(PassaggioPedonale, ValoriRifiutatiPrimaDeiPunti) {
    struct Caso {
        const char* casella;
        const char* testo;
        bool obliquo;
    };
    const Caso casi[] = {{"txtLargPASS", "", false},
                         {"txtLungPASS", "0", false},
                         {"txtAngolo", "abc", true},
                         {"txtAngolo", "85", true},
                         {"txtLargPASS", "0", true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.casella) + " '" + c.testo + "'");
        messaggi->clear();
        AnuloCADSEGNALI& w = apri();
        if (c.obliquo)
            w.pannelloPedonale().optObliquo_Click();
        else
            w.pannelloPedonale().ListBoxPASS_Click(0);
        figlio<QLineEdit>(w, c.casella).setText(c.testo);
        input = std::make_shared<cad::ScriptedInput>();
        app.setInputProvider(input);
        input->point({50, 50, 0}); // only the closing click
        RitornoModale<AnuloCADSEGNALI> ritorno;
        w.cbInserisci_Click();
        EXPECT_EQ(input->asked().size(), 1u);
        EXPECT_TRUE(blocchi().empty());
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_EQ(messaggi->shown()[0].text.rfind("Attenzione! Valore non valido!", 0), 0u);
        delete finestra_.data();
    }
    // Two points closer than one stripe: the marking's error, nothing left.
    AnuloCADSEGNALI& w = apri();
    w.pannelloPedonale().optObliquo_Click();
    figlio<QCheckBox>(w, "chCALCOLA").click();
    messaggi->clear();
    input = std::make_shared<cad::ScriptedInput>();
    app.setInputProvider(input);
    input->point({0, 0, 0}).point({0, 0.3, 0}).point({50, 50, 0});
    RitornoModale<AnuloCADSEGNALI> ritorno;
    w.cbInserisci_Click();
    EXPECT_EQ(input->remaining(), 0u);
    EXPECT_TRUE(blocchi().empty());
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_NE(messaggi->shown()[0].text.find("più corto di una striscia"), std::string::npos);
}

TEST_F(PassaggioPedonale, PannelloTipiPresetLimitiETasti) {
    AnuloCADSEGNALI& w = apri();
    FrameOpzPedonale& p = w.pannelloPedonale();
    auto testo = [&](const char* n) { return figlio<QLineEdit>(w, n).text().toStdString(); };
    auto abilitato = [&](const char* n) { return figlio<QWidget>(w, n).isEnabled(); };
    auto nascosto = [&](const char* n) { return figlio<QWidget>(w, n).isHidden(); };
    auto& inserisci = figlio<QPushButton>(w, "cbInserisci");

    // Presets: width, length 600, cycle lane 300, inclination 30, locked. The
    // start list has four; "Ortogonale" brings six.
    EXPECT_EQ(figlio<QListWidget>(w, "ListBoxPASS").count(), 5);
    p.optOrto_Click();
    struct Preset {
        int posizione;
        const char* larghezza;
    };
    for (const Preset pr : {Preset{2, "300"}, Preset{6, "500"}}) {
        p.ListBoxPASS_Click(pr.posizione);
        EXPECT_EQ(testo("txtLargPASS"), pr.larghezza);
        EXPECT_EQ(testo("txtLungPASS"), "600");
        EXPECT_EQ(testo("txtLargPassCICLA"), "300");
        EXPECT_EQ(testo("txtAngolo"), "30");
        EXPECT_FALSE(abilitato("txtLargPASS"));
        EXPECT_FALSE(abilitato("txtLungPASS"));
        EXPECT_FALSE(abilitato("txtAngolo"));
        EXPECT_TRUE(inserisci.isEnabled());
    }
    p.ListBoxPASS_Click(0); // "Utente : H x L" unlocks the four boxes
    for (const char* n : {"txtLargPASS", "txtLungPASS", "txtLargPassCICLA", "txtAngolo"})
        EXPECT_TRUE(abilitato(n)) << n;

    // Kinds: the orthogonal ones wait for a preset, the oblique one does not.
    p.optPista_Click();
    EXPECT_FALSE(inserisci.isEnabled());
    EXPECT_EQ(figlio<QListWidget>(w, "ListBoxPASS").count(), 3);
    p.ListBoxPASS_Click(1); // PISTA ASSE PASSAGGIO
    EXPECT_TRUE(nascosto("txtLargPassCICLA"));
    EXPECT_EQ(figlio<QLabel>(w, "ImagePassPed").property("immagine").toInt(), 3);
    p.ListBoxPASS_Click(0); // PISTA LATO DX
    EXPECT_FALSE(nascosto("txtLargPassCICLA"));
    EXPECT_EQ(figlio<QLabel>(w, "ImagePassPed").property("immagine").toInt(), 5);
    EXPECT_EQ(p.dati().latoPista, "1");
    p.optOrto_Click();
    EXPECT_FALSE(inserisci.isEnabled());
    EXPECT_EQ(figlio<QListWidget>(w, "ListBoxPASS").count(), 7);
    EXPECT_TRUE(nascosto("txtLargPassCICLA"));
    {
        // Every preset whole in the narrow list, " cm" included: no sideways scrolling.
        auto& lista = figlio<QListWidget>(w, "ListBoxPASS");
        w.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(lista.horizontalScrollBar()->isVisible());
        for (int i = 0; i < lista.count(); ++i)
            EXPECT_LE(lista.visualItemRect(lista.item(i)).left() +
                          QFontMetrics(lista.font()).horizontalAdvance(lista.item(i)->text()),
                      lista.viewport()->width())
                << lista.item(i)->text().toStdString();
        prova::salvaFinestra(w, "AnuloCADSEGNALI_ortogonale");
    }
    p.optObliquo_Click();
    EXPECT_TRUE(inserisci.isEnabled());
    EXPECT_EQ(figlio<QListWidget>(w, "ListBoxPASS").count(), 0);
    EXPECT_EQ(p.dati().tipo, "3");
    EXPECT_EQ(figlio<QLabel>(w, "ImagePassPed").property("immagine").toInt(), 2);
    w.show();
    prova::salvaFinestra(w, "AnuloCADSEGNALI_obliquo");

    // The inclination stays within 10..80.
    figlio<QLineEdit>(w, "txtAngolo").setText("80");
    p.cmdSU_Click();
    EXPECT_EQ(testo("txtAngolo"), "80");
    figlio<QLineEdit>(w, "txtAngolo").setText("10");
    p.cmdGIU_Click();
    EXPECT_EQ(testo("txtAngolo"), "10");
    figlio<QLineEdit>(w, "txtAngolo").setText("gradi");
    p.cmdSU_Click();
    EXPECT_EQ(testo("txtAngolo"), "80");

    // Two points: length and inclination cannot be typed.
    figlio<QCheckBox>(w, "chCALCOLA").click();
    EXPECT_FALSE(abilitato("txtLungPASS"));
    EXPECT_FALSE(abilitato("txtAngolo"));
    EXPECT_FALSE(abilitato("cmdSU"));
    figlio<QCheckBox>(w, "chCALCOLA").click();
    EXPECT_TRUE(abilitato("txtLungPASS"));

    // Sizes take digits only; the first digit typed into an empty box is taken.
    auto& larghezza = figlio<QLineEdit>(w, "txtLargPASS");
    larghezza.clear();
    QTest::keyClicks(&larghezza, "3a,.-00");
    EXPECT_EQ(larghezza.text(), "300");
    QTest::keyClicks(&larghezza, "1234");
    EXPECT_EQ(larghezza.text(), "30012"); // five digits at most
    EXPECT_TRUE(messaggi->shown().empty());
}
