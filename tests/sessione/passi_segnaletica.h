// The signs of the session's roundabout, as the designer adds them to arm 1
// ("Via Roma", at the top: its axis runs up from the centre, its entry lane
// lies west of the axis): from "Archivio segnaletica" the give-way sign
// on its pole beside the entry, a pedestrian crossing from kerb to kerb and a
// row of give-way triangles across the entry lane, each kept with "Si"; the
// host zoomed on them with the mouse wheel; then "Computo segnaletica", its
// grid, and its three exports read back by their own readers. The steps check
// what the drawing holds, the archive's return and the messages; the test
// body takes the pictures through the `Foto` it hands in.
#pragma once

#include "data/layer_sistema.h"
#include "platform/cad/input_provider.h"
#include "platform/host/drawing_view.h"
#include "platform/host/host_window.h"
#include "signs/anulo_segnali.h"
#include "signs/anulocad_computo.h"
#include "signs/comandi_archivi.h"
#include "signs/esporta_computo.h"
#include "signs/opzioni_pedonale.h"
#include "signs/prova_segnali.h"
#include "support/ambiente_finestre.h"
#include "support/esegui_comando.h"
#include "support/finestre_prova.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace prova::segnaletica {

using Foto = std::function<void(QWidget&)>;
using Righe = std::vector<std::vector<std::string>>;

inline constexpr const char* kPalina = "9SOSTEGNO PALINA - 003";
inline constexpr const char* kCartello = "5DARE PRECEDENZA - Fig.II 36 Art.106";
inline constexpr const char* kTriangolo = "6DARE PRECEDENZA - Fig.II 432C Art.144";
// Kerb to kerb across arm 1, 7.80 m.
inline constexpr const char* kPassaggio = "6ATTRAVERSAMENTO PEDONALE 250x780 - Fig.II 434 Art.145";
inline constexpr const char* kChiusura = "Fare click sull'area di disegno per uscire";

// The grid the count must show for what the steps insert, titles in row 0:
// one row per drawing, in the order they were inserted.
inline const Righe kComputoAtteso = {
    {"NOME BLOCCO", "RIFERIMENTO", "DESCRIZIONE", "QUANTITA'", "U.M.", "CONTEGGI"},
    {kPalina, "003", "SOSTEGNO PALINA", "1", "pz.", "1"},
    {kCartello, "Fig.II 36 Art.106", "DARE PRECEDENZA", "1", "pz.", "1"},
    {kPassaggio, "Fig.II 434 Art.145", "ATTRAVERSAMENTO PEDONALE 250x780", "1", "pz.", "1"},
    {kTriangolo, "Fig.II 432C Art.144", "DARE PRECEDENZA", "4", "pz.", "4"},
};

// Runs `agisci` once, on the window of type W when it is the modal window on
// screen (the archive coming back after an insertion).
template <class W> class AlRitornoModale {
public:
    explicit AlRitornoModale(std::function<void(W&)> agisci) : agisci_(std::move(agisci)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (volte_ > 0 || !w || !w->isVisible()) return;
            ++volte_;
            agisci_(*w);
        });
        timer_.start(5);
    }
    int volte() const { return volte_; }

private:
    std::function<void(W&)> agisci_;
    QTimer timer_;
    int volte_ = 0;
};

class PassiSegnaletica {
public:
    PassiSegnaletica(host::HostWindow& host, cad::ScriptedInput& input, AmbienteFinestre& amb,
                     std::filesystem::path installazione, cad::Point centro)
        : host_(host), input_(input), amb_(amb), installazione_(std::move(installazione)),
          c_(centro) {}

    // "Dare precedenza" of the tab "Precedenza" on its pole, beside arm 1's
    // entry, seen by the drivers coming down the arm; the symbol west of the
    // road at the end of its leader.
    void cartelloDarePrecedenza(const Foto& foto) {
        anulo::AnuloCADSEGNALI* w = apriArchivio();
        ASSERT_NE(w, nullptr);
        scegli(*w, 5, "DARE PRECEDENZA - Fig.II 36 Art.106");
        foto(*w);
        input_
            .point(p(-7.5, 40)) // the pole, on the verge before the give-way line
            .point(p(-7.5, 65)) // where the sign is seen from: up the arm
            .point(p(-12, 45))  // the leader's bend
            .point(p(-16, 45)); // the symbol's side
        inserisci(*w, [](anulo::AnuloCADSEGNALI& a) {
            // Back with the sign options, as for any tab but the markings'.
            EXPECT_TRUE(figlio<QWidget>(a, "FrameOpzSEGNALE").isVisible());
            EXPECT_FALSE(figlio<QWidget>(a, "txtMASK").isVisible());
        });
        verificaInseriti({{kPalina, 1}, {kCartello, 1}});
        // The pole turned to face the drivers, the leader confirmed with it.
        const auto pali = bloccoNelDisegno(kPalina);
        ASSERT_EQ(pali.size(), 1u);
        EXPECT_NEAR(pali[0].Rotation(), M_PI, 1e-9);
        EXPECT_EQ(pali[0].InsertionPoint(), p(-7.5, 40));
        EXPECT_EQ(entitaSuLayer(anulo::layer::Leader), 1u);
    }

    // The crossing of tab "Orizzontale", first entry: orthogonal, 2.50 m wide,
    // its length taken from the two kerbs picked across arm 1.
    void passaggioPedonale(const Foto& foto) {
        anulo::AnuloCADSEGNALI* w = apriArchivio();
        ASSERT_NE(w, nullptr);
        scegli(*w, 6, "01 ATTRAVERSAMENTO PEDONALE - Fig.II 434 Art.145");
        auto& pannello = w->pannelloPedonale();
        ASSERT_TRUE(pannello.isVisible());
        auto& preset = figlio<QListWidget>(*w, "ListBoxPASS");
        ASSERT_EQ(preset.item(1)->text(), "ORTOGONALE: L=250 cm");
        QTest::mouseClick(preset.viewport(), Qt::LeftButton, {},
                          preset.visualItemRect(preset.item(1)).center());
        figlio<QCheckBox>(*w, "chCALCOLA").click();
        EXPECT_EQ(figlio<QLineEdit>(*w, "txtLargPASS").text(), "250");
        EXPECT_TRUE(figlio<QPushButton>(*w, "cbInserisci").isEnabled());
        foto(*w);
        input_.point(p(-3.9, 51)).point(p(3.9, 51)); // the west kerb, then the east one
        inserisci(*w, [](anulo::AnuloCADSEGNALI& a) {
            // Back with the crossing panel: its entry is still the one chosen.
            EXPECT_TRUE(figlio<QWidget>(a, "frameOpzPEDONALE").isVisible());
            EXPECT_FALSE(figlio<QWidget>(a, "FrameOpzSEGNALE").isVisible());
        });
        verificaInseriti({{kPassaggio, 1}});
        const auto b = bloccoNelDisegno(kPassaggio);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].InsertionPoint(), p(-3.9, 51));
        EXPECT_NEAR(b[0].Rotation(), 0, 1e-9);
    }

    // The row of give-way triangles (tab "Orizzontale", position 15) across
    // the entry lane of arm 1, 3.40 m from the kerb to the island, turned by
    // the traffic coming down the arm.
    void triangoliPrecedenza(const Foto& foto) {
        anulo::AnuloCADSEGNALI* w = apriArchivio();
        ASSERT_NE(w, nullptr);
        scegli(*w, 6, "15 DARE PRECEDENZA TRIANGOLO - Fig.II 432C Art.144");
        foto(*w);
        input_.point(p(-3, 57))
            .point(p(-3, 43))      // the flow, down the arm
            .point(p(-5.1, 39.5))  // the row, from the kerb
            .point(p(-1.7, 39.5)); // to the island
        inserisci(*w, [](anulo::AnuloCADSEGNALI& a) {
            // Back with the sign options masked, as for a marking of the tab.
            EXPECT_TRUE(figlio<QWidget>(a, "FrameOpzSEGNALE").isVisible());
            EXPECT_TRUE(figlio<QWidget>(a, "txtMASK").isVisible());
        });
        verificaInseriti({{kTriangolo, 4}});
        // At 0.4, 1.2, 2.0 and 2.8 m from the kerb, turned by the flow.
        const auto t = nuovi(kTriangolo);
        ASSERT_EQ(t.size(), 4u);
        for (std::size_t k = 0; k < t.size(); ++k) {
            EXPECT_NEAR(t[k].InsertionPoint().x, c_.x - 5.1 + 0.4 + 0.8 * k, 1e-9) << k;
            EXPECT_NEAR(t[k].InsertionPoint().y, c_.y + 39.5, 1e-9) << k;
            EXPECT_NEAR(std::abs(t[k].Rotation()), M_PI, 1e-9) << k;
        }
    }

    // The drawing window zoomed on arm 1 as a user does it: the middle button
    // drags the signs to the middle, the wheel brings them close.
    void inquadraRamo1() {
        host::DrawingView& vista = host_.view();
        const QPointF centro = QRectF(vista.rect()).center();
        QTest::mousePress(&vista, Qt::MiddleButton, {}, vista.toScreen(p(-12, 43)).toPoint());
        QTest::mouseMove(&vista, centro.toPoint());
        QTest::mouseRelease(&vista, Qt::MiddleButton, {}, centro.toPoint());
        // About 48 m across the window: from the symbol to the far kerb, the
        // arm's own triangles to the crossing.
        const double scala = vista.width() / 48.0 * vista.pixelsToUnits(1);
        const int scatti = static_cast<int>(std::lround(std::log(scala) / std::log(1.2)));
        QWheelEvent rotella(centro, vista.mapToGlobal(centro), {}, {0, 120 * scatti}, Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&vista, &rotella);
        EXPECT_NEAR(vista.pixelsToUnits(vista.width()), 48, 8);
        for (const cad::Point& q :
             {p(-22, 45), p(3.9, 51), p(-5, 39.5)}) // symbol, crossing, triangles
            EXPECT_TRUE(QRectF(vista.rect()).contains(vista.toScreen(q))) << q.x << " " << q.y;
        // The pointer leaves the drawing: no crosshair in the picture.
        QEvent via(QEvent::Leave);
        QApplication::sendEvent(&vista, &via);
    }

    // "Computo segnaletica" from the menu and "Conta": the grid of what the
    // steps inserted, the roundabout's own triangles (tagged with their arm)
    // left out. The window stays open for the exports.
    void computo(const Foto& foto) {
        amb_.messaggi->clear();
        QAction* voce = voceMenu(host_, "AnuloCAD 2014", "Computo segnaletica");
        ASSERT_NE(voce, nullptr);
        voce->trigger();
        anulo::AnuloCAD_COMPUTO& w = anulo::AnuloCAD_COMPUTO::finestra();
        ASSERT_TRUE(w.isVisible());
        EXPECT_FALSE(host_.isEnabled());
        // Each arm's own triangles lie on the signage layer too, tagged with
        // their arm: the count must leave them out.
        std::map<std::string, int> deiRami;
        for (auto& b : bloccoNelDisegno(kTriangolo)) {
            const auto tag = b.GetXData("").values;
            if (tag.at(0).toString() != "AnuloCADsegnaletica") ++deiRami[tag.at(1).toString()];
        }
        EXPECT_EQ(deiRami.size(), 5u);
        figlio<QPushButton>(w, "cmdCONTA").click();
        EXPECT_EQ(anulo::TestiGriglia(w.griglia()), kComputoAtteso);
        EXPECT_EQ(figlio<QLabel>(w, "lbRisultato").text().toStdString(),
                  "Trovati n° 4 blocchi segnali stradali."); // one per row
        EXPECT_TRUE(figlio<QPushButton>(w, "cmdEXPORT").isEnabled());
        nessunMessaggio();
        foto(w);
    }

    // The three formats of "Esporta", one after the other, each read back:
    // CONTEGGIO.TXT line by line, the workbook by openpyxl, the report by
    // python-docx. Then "Chiudi".
    void esportazioni() {
        anulo::AnuloCAD_COMPUTO& w = anulo::AnuloCAD_COMPUTO::finestra();
        ASSERT_TRUE(w.isVisible());
        auto& formato = figlio<QComboBox>(w, "comboESPORTA");
        auto& esporta = figlio<QPushButton>(w, "cmdEXPORT");
        Righe attese; // the four exported columns
        for (const auto& r : kComputoAtteso)
            attese.push_back({r[1], r[2], r[3], r[4]});

        amb_.shell->opened.clear();
        formato.setCurrentIndex(0);
        esporta.click();
        nessunMessaggio();
        const std::filesystem::path testo = installazione_ / "Tmp" / "CONTEGGIO.TXT";
        ASSERT_EQ(amb_.shell->opened.size(), 1u);
        EXPECT_TRUE(std::filesystem::equivalent(amb_.shell->opened[0], testo));
        const std::vector<std::string> righe = righeTesto(testo);
        ASSERT_EQ(righe.size(), 5 + attese.size() + 1);
        EXPECT_EQ(righe[0], "NOME FILE  : pianta.dxf");
        EXPECT_EQ(righe[1].rfind("DATA       : ", 0), 0u);
        EXPECT_EQ(righe[2].rfind("ORA        : ", 0), 0u);
        Righe lette;
        for (std::size_t r = 5; r + 1 < righe.size(); ++r)
            lette.push_back(celleTesto(righe[r]));
        EXPECT_EQ(lette, attese);
        EXPECT_EQ(righe.back(), "--------------");

        formato.setCurrentIndex(1);
        const std::string foglio = esportaInRelazioni(esporta);
        ASSERT_FALSE(foglio.empty());
        std::map<std::string, std::string> celle;
        for (const auto& r : leggiDocumento("xlsx", foglio))
            if (r.size() >= 3 && r[0] == "CELL") celle[r[1]] = r[2];
        EXPECT_EQ(celle["B1"], "pianta.dxf");
        Righe nelFoglio;
        for (std::size_t r = 0; r < attese.size(); ++r) {
            nelFoglio.emplace_back();
            for (char col : std::string("ABCD"))
                nelFoglio.back().push_back(celle[col + std::to_string(r + 5)]);
        }
        EXPECT_EQ(nelFoglio, attese);
        EXPECT_EQ(celle.count("A" + std::to_string(attese.size() + 5)), 0u);

        formato.setCurrentIndex(2);
        const std::string relazione = esportaInRelazioni(esporta);
        ASSERT_FALSE(relazione.empty());
        Righe tabella;
        bool disegno = false;
        for (const auto& r : leggiDocumento("docx", relazione)) {
            if (r.size() >= 2 && r[0] == "PAR") disegno = disegno || r[1] == "Disegno: pianta.dxf";
            if (r.size() >= 2 && r[0] == "ROW") tabella.emplace_back(r.begin() + 2, r.end());
        }
        EXPECT_TRUE(disegno);
        EXPECT_EQ(tabella, attese);

        figlio<QPushButton>(w, "cmd").click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(host_.isEnabled());
    }

private:
    cad::Point p(double dx, double dy) const { return {c_.x + dx, c_.y + dy, 0}; }

    cad::Document disegno() const { return host_.application().ActiveDocument(); }

    // "Archivio segnaletica" from the menu: the archive over the host, the
    // host window disabled. Null, with a failure, when it does not come.
    anulo::AnuloCADSEGNALI* apriArchivio() {
        amb_.messaggi->clear();
        prima_.clear();
        for (auto& e : disegno().ModelSpace().entities())
            prima_.insert(e.Handle());
        QAction* voce = voceMenu(host_, "AnuloCAD 2014", "Archivio segnaletica");
        if (!voce) {
            ADD_FAILURE() << "\"Archivio segnaletica\" manca nel menu";
            return nullptr;
        }
        voce->trigger();
        if (!anulo::AnuloCADSEGNALI::caricata()) {
            ADD_FAILURE() << "l'archivio non è comparso";
            return nullptr;
        }
        anulo::AnuloCADSEGNALI& w = anulo::AnuloCADSEGNALI::unica();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(host_.isEnabled());
        return &w;
    }

    // The tab clicked, then the entry of the list.
    void scegli(anulo::AnuloCADSEGNALI& w, int scheda, const std::string& voce) {
        QTest::mouseClick(&figlio<QWidget>(w, "Tab" + QString::number(scheda)), Qt::LeftButton);
        ASSERT_EQ(w.tabSelezionato(), scheda);
        auto& lista = figlio<QListWidget>(w, "listDWG");
        const auto trovate = lista.findItems(QString::fromStdString(voce), Qt::MatchExactly);
        ASSERT_EQ(trovate.size(), 1) << voce;
        lista.scrollToItem(trovate[0]); // as the user scrolls down to it
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {},
                          lista.visualItemRect(trovate[0]).center());
        EXPECT_EQ(lista.currentItem(), trovate[0]);
        EXPECT_TRUE(figlio<QPushButton>(w, "cbInserisci").isEnabled() || scheda == 6);
    }

    // "Inserisci": the picks already queued, "Si" in the answer window, the
    // closing click. The archive comes back modal with the host window
    // disabled; `alRitorno` checks its panels, then "Chiudi" closes it.
    void inserisci(anulo::AnuloCADSEGNALI& w,
                   const std::function<void(anulo::AnuloCADSEGNALI&)>& alRitorno) {
        input_.point(c_); // the closing click
        {
            Risposte risposte({"cmdSI"});
            AlRitornoModale<anulo::AnuloCADSEGNALI> ritorno([&](anulo::AnuloCADSEGNALI& a) {
                EXPECT_EQ(&a, &w);
                EXPECT_FALSE(host_.isEnabled());
                alRitorno(a);
                figlio<QPushButton>(a, "cdmESCI").click();
            });
            figlio<QPushButton>(w, "cbInserisci").click();
            EXPECT_EQ(risposte.mostrate(), 1);
            EXPECT_EQ(ritorno.volte(), 1) << "l'archivio non è tornato";
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(anulo::AnuloCADSEGNALI::caricata());
        EXPECT_TRUE(host_.isEnabled());
        EXPECT_EQ(input_.remaining(), 0u);
        ASSERT_FALSE(input_.asked().empty());
        EXPECT_EQ(input_.asked().back().message, kChiusura);
        nessunMessaggio();
    }

    // The blocks this insertion added: on the signage layer, with the sign
    // tag, so many of each name; nothing left on the temporary layers.
    void verificaInseriti(const std::map<std::string, std::size_t>& attesi) {
        std::map<std::string, std::size_t> trovati;
        for (const auto& b : nuovi()) {
            ++trovati[b.Name()];
            EXPECT_EQ(b.Layer(), anulo::layer::Segnaletica) << b.Name();
            const auto tag = b.GetXData("").values;
            ASSERT_EQ(tag.size(), 2u) << b.Name();
            EXPECT_EQ(tag[0].toString(), "AnuloCADsegnaletica");
            EXPECT_EQ(tag[1].toString(), "QIX");
        }
        EXPECT_EQ(trovati, attesi);
        EXPECT_EQ(entitaSuLayer(anulo::layer::NonUtilizzare), 0u);
        EXPECT_EQ(entitaSuLayer(anulo::layer::NonUtilizzareLeader), 0u);
    }

    // The block references the insertion added (named `nome`, when given), in drawing order.
    std::vector<cad::BlockReference> nuovi(const std::string& nome = {}) const {
        std::vector<cad::BlockReference> v;
        for (auto& e : disegno().ModelSpace().entities())
            if (!prima_.count(e.Handle()) && e.type() == cad::EntityType::BlockReference &&
                (nome.empty() || e.as<cad::BlockReference>().Name() == nome))
                v.push_back(e.as<cad::BlockReference>());
        return v;
    }

    std::vector<cad::BlockReference> bloccoNelDisegno(const std::string& nome) const {
        std::vector<cad::BlockReference> v;
        for (auto& e : disegno().ModelSpace().entities())
            if (e.type() == cad::EntityType::BlockReference &&
                e.as<cad::BlockReference>().Name() == nome)
                v.push_back(e.as<cad::BlockReference>());
        return v;
    }

    std::size_t entitaSuLayer(const std::string& layer) const {
        std::size_t n = 0;
        for (auto& e : disegno().ModelSpace().entities())
            if (e.Layer() == layer) ++n;
        return n;
    }

    void nessunMessaggio() {
        for (const auto& m : amb_.messaggi->shown())
            ADD_FAILURE() << "messaggio inatteso: " << m.text;
    }

    // An export written to "Relazioni": the one message gives its path, which
    // the desktop is asked to open.
    std::string esportaInRelazioni(QPushButton& esporta) {
        amb_.messaggi->clear();
        amb_.shell->opened.clear();
        esporta.click();
        if (amb_.shell->opened.size() != 1) {
            ADD_FAILURE() << "nessun documento aperto";
            return {};
        }
        const std::string file = amb_.shell->opened[0];
        EXPECT_EQ(std::filesystem::path(file).parent_path(), amb_.cartella / "Relazioni");
        EXPECT_EQ(std::filesystem::path(file).filename().string().rfind("Computo segnaletica_", 0),
                  0u);
        const auto& m = amb_.messaggi->shown();
        if (m.size() != 1) {
            ADD_FAILURE() << m.size() << " messaggi";
            return file;
        }
        EXPECT_EQ(m[0].text, "Il computo della segnaletica è stato salvato nel file:\r" + file);
        return file;
    }

    static std::vector<std::string> righeTesto(const std::filesystem::path& file) {
        std::ifstream f(file, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        const std::string t = ss.str();
        std::vector<std::string> righe;
        std::size_t da = 0;
        for (std::size_t a; (a = t.find("\r\n", da)) != std::string::npos; da = a + 2)
            righe.push_back(t.substr(da, a - da));
        EXPECT_EQ(da, t.size()) << "l'ultima riga non finisce con CR LF";
        return righe;
    }

    // A row of CONTEGGIO.TXT: its cells without the blanks that pad them.
    static std::vector<std::string> celleTesto(const std::string& riga) {
        std::vector<std::string> celle;
        std::istringstream in(riga);
        for (std::string c; std::getline(in, c, '\t');)
            celle.push_back(c.substr(0, c.find_last_not_of(' ') + 1));
        return celle;
    }

    static Righe leggiDocumento(const std::string& tipo, const std::string& file) {
        const std::string script = (std::filesystem::path(__FILE__).parent_path().parent_path() /
                                    "signs" / "verifica_documenti.py")
                                       .string();
        int esito = 0;
        const Righe righe =
            eseguiRecord(python() + " '" + script + "' " + tipo + " '" + file + "' 2>&1", esito);
        EXPECT_EQ(esito, 0) << (righe.empty() || righe[0].empty() ? "" : righe[0][0]);
        return righe;
    }

    host::HostWindow& host_;
    cad::ScriptedInput& input_;
    AmbienteFinestre& amb_;
    std::filesystem::path installazione_;
    cad::Point c_;
    std::set<std::string> prima_; // model space's handles before the insertion
};

} // namespace prova::segnaletica
