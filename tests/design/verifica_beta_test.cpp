// The deflection check on roundabouts drawn by the engine (3 and 7 arms) and
// on lines of a known angle: the single and the total check, their rows and
// the constructions they keep, the one comparison rule, the text direction,
// the self-pairing of cBoxBeta, the result window's buttons and Escape, and
// the paths where the check stops.
#include "prova_deflessione.h"

#include "data/cls_qix_2013.h"
#include "data/numeri.h"
#include "design/finestre_dm.h"
#include "design/testi_verifica.h"
#include "engine/strumenti_disegno.h"
#include "platform/os/file_dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>

using namespace anulo;
using prova::figlio;
using prova::RigaGriglia;
using prova::righeGriglia;

namespace {

// Shared fixture for the checks. A test sets up a roundabout or bare lines, puts an arm on show
// and runs a check through conFinestra(), which inspects the modal window. Messages, dimensions
// and page state are read afterwards.
class VerificaBeta : public prova::ProvaDeflessione {
protected:
    // Runs the check; `agisci` sees the result window once it is on screen and
    // closes it (a check that shows none fails the test).
    template <class Verifica>
    void conFinestra(Verifica verifica, std::function<void(AnuloCADVerificaBETA&)> agisci) {
        // The assertions in `agisci` run only if the window appears. Without this flag a check
        // that showed nothing would skip them all and still pass.
        bool vista = false;
        prova::quandoModale<AnuloCADVerificaBETA>([&](AnuloCADVerificaBETA& w) {
            vista = true;
            agisci(w);
            w.close();
        });
        // The handler has to be registered before this call, because the check does not return
        // while its modal window is open.
        verifica();
        EXPECT_TRUE(vista) << "nessuna finestra dei risultati";
    }

    // Keeps only the texts, in the order shown. Tests that also care about the title or the flags
    // read avvisi() directly.
    std::vector<std::string> testi() const {
        std::vector<std::string> v;
        for (const auto& m : avvisi())
            v.push_back(m.text);
        return v;
    }

    // The page as the user left it: arm `ramo` on show with its pairing.
    void pagina3(int ramo) {
        // The combo index is copied from the stored pairing, so page and state agree before the
        // check starts. A test must therefore fill RamoBeta before calling this.
        p3.ramo = ramo;
        p3.cBoxBeta = stato().DatiRamo.RamoBeta[ramo];
        pagina.show();
    }
};

std::string Riga(char entrata) {
    return std::string("RAMO ") + entrata;
}

} // namespace

TEST_F(VerificaBeta, SingolaSuTreRami) {
    rotatoria(3);
    auto& d = stato().DatiRamo;
    // The index is the arm number and element 0 is unused. Here A goes to C, B has no exit chosen
    // and C goes to A, so one run covers both paired and unpaired rows.
    d.RamoBeta = {0, 3, 0, 1};
    pagina3(1);
    // Filled inside the callback and compared after it, because the window no longer exists once
    // the check has returned.
    std::vector<RigaGriglia> righe;
    conFinestra([&] { VerificaSingolaDeflessione(pagina); },
                [&](AnuloCADVerificaBETA& w) {
                    righe = righeGriglia(w.griglia());
                    EXPECT_EQ(w.windowTitle().toStdString(),
                              " AnuloCAD - Verifica singola deflessione");
                    EXPECT_EQ(figlio<QLabel>(w, "Label1_1").text().toStdString(), "RAMO B - Via 2");
                    EXPECT_TRUE(figlio<QLabel>(w, "Label1_3").text().isEmpty());
                    EXPECT_FALSE(figlio<QLabel>(w, "Picture1").pixmap().isNull());
                    prova::salvaFinestra(w, "AnuloCADVerificaBETA_singola");
                });
    ASSERT_EQ(righe.size(), 3u);
    const auto& e = stato().EntitaRamo;
    // The expected angles are worked out again from the directions of the drawn lines,
    // independently of the dimension. Entries 0 and 2 only keep the index equal to the arm number.
    const double beta[] = {
        0, prova::betaDalleDirezioni(e.LineaBetaIngresso[1], e.LineaBetaUscita[3]), 0,
        prova::betaDalleDirezioni(e.LineaBetaIngresso[3], e.LineaBetaUscita[1])};
    for (int i : {1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(d.AngoloBeta[i], beta[i], 0.01);
        EXPECT_EQ(d.AngoloBetaFile[i], static_cast<float>(d.AngoloBeta[i]));
        const bool ok = ArrotondaPari(d.AngoloBeta[i], 2) >= 45;
        const RigaGriglia attesa{{Riga(char('A' + i - 1)), Riga(i == 1 ? 'C' : 'A'),
                                  TestoNumero(ArrotondaPari(d.AngoloBeta[i], 2)),
                                  ok ? "VERIFICATA" : "NON VERIFICATA"},
                                 !ok};
        // Arms count from 1 and the collected rows from 0, so arm 3 is compared with righe[2].
        EXPECT_EQ(righe[i - 1].celle, attesa.celle);
        EXPECT_EQ(righe[i - 1].grigia, attesa.grigia);
    }
    EXPECT_EQ(righe[1].celle, (std::array<std::string, 4>{"RAMO B", "Non selezionata", "-", ""}));
    // An arm without a pairing keeps the value 0, while its row shows "-" instead of a number.
    EXPECT_EQ(d.AngoloBeta[2], 0);
    // Two dimensions; the constructions of the two pairs stay, arm B's go.
    EXPECT_EQ(quoteBeta().size(), 2u);
    for (int i : {1, 3}) {
        EXPECT_FALSE(e.ArcoBetaIngresso[i].isErased());
        EXPECT_FALSE(e.LineaBetaIngresso[i].isErased());
        EXPECT_FALSE(e.ArcoBetaUscita[i].isErased());
        EXPECT_FALSE(e.LineaBetaUscita[i].isErased());
    }
    EXPECT_TRUE(e.ArcoBetaIngresso[2].isErased());
    EXPECT_TRUE(e.LineaBetaIngresso[2].isErased());
    EXPECT_TRUE(e.ArcoBetaUscita[2].isErased());
    EXPECT_TRUE(e.LineaBetaUscita[2].isErased());
    for (const auto& q : quoteBeta())
        EXPECT_EQ(prova::tagDi(q), "Ramo3"); // drawn after the arms, with the last arm's tag
    // The page is back on screen over a disabled host, and the window was unloaded.
    EXPECT_TRUE(pagina.isVisible());
    ASSERT_FALSE(RichiesteFinestraHost().empty());
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    // Qt deletes a window scheduled with deleteLater() only when its DeferredDelete event is
    // processed. The test sends those events itself, since no event loop is running here that
    // would do it before caricata() is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AnuloCADVerificaBETA::caricata(), nullptr);
    EXPECT_EQ(pagina.passi, (std::vector<std::string>{"M1", "V1"}));
}

TEST_F(VerificaBeta, TotaleSuSetteRamiConLaGeometriaVerificataDalleDirezioni) {
    rotatoria(7);
    // Only arms 1 and 4 have a stored pairing, yet the total check must cover every ordered pair.
    // These values, and arm 4 on show, serve at the end to prove that the run left the user's
    // choices as they were.
    stato().DatiRamo.RamoBeta = {0, 2, 0, 0, 5, 0, 0, 0};
    pagina3(4);
    std::vector<RigaGriglia> righe;
    // This local hides the function of the same name brought in by the using-declaration, which is
    // why the call in the callback is written prova::righeGriglia.
    int righeGriglia = 0;
    conFinestra([&] { VerificaTotaleDeflessione(pagina); },
                [&](AnuloCADVerificaBETA& w) {
                    righe = prova::righeGriglia(w.griglia());
                    righeGriglia = w.griglia().rowCount();
                    EXPECT_EQ(w.windowTitle().toStdString(),
                              " AnuloCAD - Verifica totale deflessione");
                    prova::salvaFinestra(w, "AnuloCADVerificaBETA_totale");
                    // The rows need the vertical bar; the five columns still show whole.
                    const QTableWidget& g = w.griglia();
                    EXPECT_TRUE(g.verticalScrollBar()->isVisible());
                    EXPECT_FALSE(g.horizontalScrollBar()->isVisible());
                    // The sum is compared with the viewport, whose width excludes the vertical
                    // bar. A layout that ignored the bar would cut the last column.
                    int colonne = 0;
                    for (int c = 0; c < g.columnCount(); ++c)
                        colonne += g.columnWidth(c);
                    EXPECT_LE(colonne, g.viewport()->width());
                });
    // Seven arms with six exits each give 42 pairs. The grid has one row more for the titles,
    // which the collected rows leave out.
    EXPECT_EQ(righeGriglia, 43);
    ASSERT_EQ(righe.size(), 42u);
    const auto quote = quoteBeta();
    ASSERT_EQ(quote.size(), 42u);
    const auto& e = stato().EntitaRamo;
    // One counter indexes both the rows and the dimensions, so the two must follow the same order:
    // entry arm first, then exit arm. Pair 1-2 is 0, 1-7 is 5 and 2-1 is 6.
    std::size_t r = 0;
    for (int i = 1; i <= 7; ++i)
        for (int k = 1; k <= 7; ++k) {
            // An arm is not paired with itself. The skip comes before the increment of r,
            // otherwise every later pair would be compared with the wrong row.
            if (k == i) continue;
            SCOPED_TRACE(std::to_string(i) + "-" + std::to_string(k));
            // Measurement() is in radians, and Rtg turns it into the degrees shown in the grid.
            const double beta = ClsQix().Rtg(quote[r].Measurement());
            EXPECT_NEAR(beta,
                        prova::betaDalleDirezioni(e.LineaBetaIngresso[i], e.LineaBetaUscita[k]),
                        0.01);
            const bool ok = ArrotondaPari(beta, 2) >= 45;
            EXPECT_EQ(righe[r].celle,
                      (std::array<std::string, 4>{Riga(char('A' + i - 1)), Riga(char('A' + k - 1)),
                                                  TestoNumero(ArrotondaPari(beta, 2)),
                                                  ok ? "VERIFICATA" : "NON VERIFICATA"}));
            EXPECT_EQ(righe[r].grigia, !ok);
            ++r;
        }
    // The single check's values stay; the page shows the arm and the pairing it had.
    EXPECT_EQ(stato().DatiRamo.AngoloBeta[1], 0);
    // The run passes over the other arms, so the arm on show and its combo index must be put back
    // when it ends.
    EXPECT_EQ(p3.ramo, 4);
    EXPECT_EQ(p3.cBoxBeta, 5);
    EXPECT_EQ(stato().DatiRamo.RamoBeta[1], 2);
    EXPECT_TRUE(pagina.isVisible());
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    EXPECT_TRUE(testi().empty());
}

// Lines of a known angle: the entry line of arm 1 and the exit line of arm 2
// meet at X; beta is the angle between the entry looked back along and the exit.
class AngoloNoto : public VerificaBeta {
protected:
    // Sets only the arm count and the current tag, without drawing a roundabout. Dimensions made
    // by these tests therefore carry "Ramo3", and a total check has 3 x 2 = 6 pairs.
    void SetUp() override {
        VerificaBeta::SetUp();
        stato().DatiGenerali.NumRami = 3;
        ImpostaTagRamo(3);
    }
    // The entry line runs from `inizio` to `fine` along its direction, the exit
    // line from `inizioU` to `fineU` (distances from X, negative behind it).
    void linee(double aGradi, double betaGradi, double inizio = -40, double fine = 10,
               double inizioU = -30, double fineU = 30) {
        // With aGradi 20 and betaGradi 50 the entry looks back along 200 degrees and the exit
        // leaves at 20 + 180 - 50 = 150, so the two rays are 50 degrees apart.
        const double a = aGradi * prova::kPi / 180;
        // The exit direction at beta from the entry's backward direction.
        const double b = a + prova::kPi - betaGradi * prova::kPi / 180;
        cad::Block ms = doc.ModelSpace();
        auto punto = [&](double ang, double l) {
            return cad::Point{X.x + l * std::cos(ang), X.y + l * std::sin(ang), 0};
        };
        // Only the entry of arm 1 and the exit of arm 2 are set. Pair 1-2 is the only one that can
        // be measured, and all the others lack a tangent.
        stato().EntitaRamo.LineaBetaIngresso[1] = ms.AddLine(punto(a, inizio), punto(a, fine));
        stato().EntitaRamo.LineaBetaUscita[2] = ms.AddLine(punto(b, inizioU), punto(b, fineU));
    }
    const cad::Point X{10, 5, 0};
};

TEST_F(AngoloNoto, LaSingolaGiudicaIlValoreMisuratoLaTotaleQuelloMostrato) {
    struct Caso {
        double beta;
        const char* testo;
        bool singola, totale; // VERIFICATA in each check
    };
    // 44.996 separates the two rules. The single check compares the measured value, which is below
    // 45, and fails it. The total check compares the value rounded to two decimals, 45.00, and
    // passes it. 44.994 rounds to 44.99 and fails both.
    const Caso casi[] = {
        {44.996, "45", false, true}, // shown as 45: below 45 as measured
        {45.0, "45", true, true},
        {44.994, "44.99", false, false},
        {60.25, "60.25", true, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.beta);
        // Removes the dimensions of the previous case, so each case starts from a drawing without
        // any.
        for (auto& q : quoteBeta())
            q.Delete();
        linee(20, c.beta);
        stato().DatiRamo.RamoBeta = {0, 2, 0, 0, 0, 0, 0, 0};
        auto attesa = [&](bool ok) {
            return std::array<std::string, 4>{"RAMO A", "RAMO B", c.testo,
                                              ok ? "VERIFICATA" : "NON VERIFICATA"};
        };
        // Step 1 closes the single check and opens its window. Steps 2 and 3 belong to the total
        // check.
        conFinestra([&] { DisegnaAngoliBeta(1, pagina); },
                    [&](AnuloCADVerificaBETA& w) {
                        const auto righe = righeGriglia(w.griglia());
                        ASSERT_EQ(righe.size(), 3u);
                        EXPECT_EQ(righe[0].celle, attesa(c.singola));
                        EXPECT_EQ(righe[0].grigia, !c.singola);
                    });
        EXPECT_NEAR(stato().DatiRamo.AngoloBeta[1], c.beta, 1e-9);
        // The total check: the other pairs have no lines and get their own rows.
        linee(20, c.beta);
        // The count of messages further down must cover the total check alone, not what the single
        // check showed.
        messaggi->clear();
        // With arm 1 on show, step 3 is not yet the last one and no window is expected. The window
        // and the rows come from the second call, when the arm on show is 3, equal to NumRami.
        p3.ramo = 1;
        p3.cBoxBeta = 2;
        DisegnaAngoliBeta(3, pagina);
        p3.ramo = 3;
        conFinestra([&] { DisegnaAngoliBeta(3, pagina); },
                    [&](AnuloCADVerificaBETA& w) {
                        const auto righe = righeGriglia(w.griglia());
                        ASSERT_EQ(righe.size(), 6u);
                        EXPECT_EQ(righe[0].celle, attesa(c.totale));
                        EXPECT_EQ(righe[0].grigia, !c.totale);
                        EXPECT_EQ(righe[1].celle,
                                  (std::array<std::string, 4>{"RAMO A", "RAMO C", "-",
                                                              "Tangente mancante"}));
                        EXPECT_FALSE(righe[1].grigia);
                    });
        // One message for the five pairs without lines.
        std::string impossibili;
        // The pairs are listed in the order the check visits them, because their lines are joined
        // by newlines into one text that is compared as a whole.
        for (const auto& [i, k] :
             std::initializer_list<std::pair<int, int>>{{1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}})
            impossibili +=
                (impossibili.empty() ? "" : "\n") + std::string("[Ramo ") + std::to_string(i) +
                "]: Impossibile disegnare l'angolo BETA tra i rami: " + std::to_string(i) + " e " +
                std::to_string(k);
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_EQ(messaggi->shown()[0].text, impossibili);
        EXPECT_EQ(messaggi->shown()[0].flags, 4160);
    }
}

// Checks the text direction in two ways: against the drawn position of the dimension text, and
// against the formula that branches on the sign of d.
TEST_F(AngoloNoto, DirezioneDelTestoPerDNegativoENonNegativo) {
    // (a, beta): with a = 20 the exit's angle is larger (d < 0); with a = 200
    // it is smaller (d >= 0).
    const double casi[][2] = {{20, 50}, {200, 50}, {200, 120}, {340, 30}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c[0]);
        linee(c[0], c[1]);
        const cad::Line& in = stato().EntitaRamo.LineaBetaIngresso[1];
        const cad::Line& out = stato().EntitaRamo.LineaBetaUscita[2];
        // The angles are read back from the drawn lines rather than taken from the case, so d has
        // the sign that the code under test sees.
        const double a = in.Angle(), b = out.Angle(), d = a - b;
        const MisuraBeta m = MisuraAngoloBeta(1, 2);
        ASSERT_EQ(m.esito, EsitoBeta::Misurata);
        EXPECT_NEAR(m.beta, c[1], 1e-9);
        // The text sits on the bisector of the two rays, 6 m from X.
        const cad::Point T = quoteBeta().back().TextPosition();
        // Adding the unit vectors of the two rays gives the bisector without looking at the sign
        // of d. This makes it an independent check of the branch below.
        const double bisettrice = std::atan2(std::sin(a + prova::kPi) + std::sin(b),
                                             std::cos(a + prova::kPi) + std::cos(b));
        EXPECT_NEAR(std::hypot(T.x - X.x, T.y - X.y), 6.0, 1e-9);
        // The remainder over a full turn makes equal directions compare as equal even when their
        // angles differ by 360 degrees.
        EXPECT_NEAR(std::remainder(std::atan2(T.y - X.y, T.x - X.x) - bisettrice, 2 * prova::kPi),
                    0, 1e-9);
        // For a = 20 and b = 150, d is -130, s is 50 and t is 20 + 180 - 25 = 175, halfway between
        // the rays at 200 and 150. For a = 340 and b = 130, d is 210, s is -30 and t is 340 - 180
        // - 15 = 145, halfway between 160 and 130.
        const double s = prova::kPi - std::fabs(d);
        const double t = d < 0 ? a + prova::kPi - s / 2 : a - prova::kPi + s / 2;
        EXPECT_NEAR(std::remainder(DirezioneTestoBeta(a, b) - t, 2 * prova::kPi), 0, 1e-12);
        EXPECT_EQ(quoteBeta().back().Layer(), layer::AngoloBeta);
        EXPECT_EQ(prova::tagDi(quoteBeta().back()), "Ramo3");
    }
}

TEST_F(AngoloNoto, LeLineeSiIncontranoOltreLaFineODietroLInizio) {
    // Tangents to one circle often meet far out: beyond the exit line's end or
    // behind the entry line's start. Beta is the same angle wherever they meet.
    struct Caso {
        double inizio, fine, inizioU, fineU;
    };
    // In order: X lies inside both lines; beyond the end of both; behind the start of the entry
    // and inside the exit; behind the start of the entry and beyond the end of the exit.
    const Caso casi[] = {
        {-40, 10, -30, 30}, {-40, -20, -60, -25}, {15, 40, -30, 30}, {20, 50, -50, -10}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.inizio * 1000 + c.fineU);
        // Acute and obtuse values are both needed. A measure taken on the neighbouring sector
        // would give 150 for 30 and 127.5 for 52.5.
        for (double beta : {30.0, 52.5, 150.0}) {
            linee(200, beta, c.inizio, c.fine, c.inizioU, c.fineU);
            const MisuraBeta m = MisuraAngoloBeta(1, 2);
            ASSERT_EQ(m.esito, EsitoBeta::Misurata);
            EXPECT_NEAR(m.beta, beta, 1e-9);
        }
    }
}

TEST_F(AngoloNoto, LineeCheNonSiIncontranoOMancanti) {
    const cad::Point P{0, 0, 0};
    cad::Block ms = doc.ModelSpace();
    auto& e = stato().EntitaRamo;
    e.LineaBetaIngresso[1] = ms.AddLine(P, {10, 0, 0});
    e.LineaBetaUscita[2] = ms.AddLine({0, 5, 0}, {10, 5, 0}); // parallel
    // The arc plays no part in the measure. It is there to show that a failed pair loses its whole
    // construction, not just the line.
    e.ArcoBetaIngresso[1] = ms.AddArc(P, 5, 0, 1);
    stato().DatiRamo.RamoBeta = {0, 2, 0, 0, 0, 0, 0, 0};
    conFinestra([&] { DisegnaAngoliBeta(1, pagina); },
                [&](AnuloCADVerificaBETA& w) {
                    const auto righe = righeGriglia(w.griglia());
                    EXPECT_EQ(righe[0].celle, (std::array<std::string, 4>{"RAMO A", "RAMO B", "-",
                                                                          "Nessuna intersezione"}));
                });
    EXPECT_EQ(testi(), std::vector<std::string>{
                           "[Ramo 1]: Impossibile disegnare l'angolo BETA tra i rami: 1 e 2"});
    EXPECT_TRUE(e.LineaBetaIngresso[1].isErased());
    EXPECT_TRUE(e.ArcoBetaIngresso[1].isErased());
    EXPECT_EQ(stato().DatiRamo.AngoloBeta[1], 0);
    EXPECT_TRUE(quoteBeta().empty());
    // The lines were erased by the failed check, so the same pair now reports a missing tangent
    // instead of no intersection. An erased reference counts as no line.
    EXPECT_EQ(MisuraAngoloBeta(1, 2).esito, EsitoBeta::TangenteMancante);
}

TEST_F(AngoloNoto, DoppioClicSullaRigaDiUnRamoSenzaUscita) {
    linee(20, 50);
    stato().DatiRamo.RamoBeta = {0, 2, 0, 0, 0, 0, 0, 0};
    conFinestra([&] { DisegnaAngoliBeta(1, pagina); },
                [&](AnuloCADVerificaBETA& w) {
                    // The argument is the grid row, with the titles at 0, so 2 is arm B. It has no
                    // exit, and the message is still built, with the exit name and the verdict
                    // left empty.
                    w.Dettagli(2);
                    w.Dettagli(1);
                });
    const auto t = testi();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "Verifica deflessione manovra di attraversamento \n Da:  ' Via 2'\n A : ''\n"
                    " Valore angolo 'beta' = -°\n Manovra !");
    EXPECT_EQ(t[1],
              "Verifica deflessione manovra di attraversamento \n Da:  ' Via 1'\n A : ' Via 2'\n"
              " Valore angolo 'beta' = 50°\n Manovra VERIFICATA!");
    // 4144 is OK with the exclamation icon, system modal. The notices about pairs that cannot be
    // drawn use 4160, the information icon.
    EXPECT_EQ(avvisi()[0].flags, 4144);
    EXPECT_EQ(avvisi()[0].title, " Informazione");
}

TEST_F(AngoloNoto, IlDoppioClicSulleIntestazioniNonMostraDettagli) {
    linee(20, 50);
    stato().DatiRamo.RamoBeta = {0, 2, 0, 0, 0, 0, 0, 0};
    conFinestra([&] { DisegnaAngoliBeta(1, pagina); },
                [&](AnuloCADVerificaBETA& w) {
                    // The titles, then the manoeuvre below them.
                    QTableWidget& g = w.griglia();
                    // Row 0 holds the titles and row 1 the first manoeuvre. The signal is emitted
                    // directly for both, and the single message expected below proves that the
                    // titles row gave none.
                    for (int riga : {0, 1})
                        emit g.cellDoubleClicked(riga, 3);
                });
    EXPECT_EQ(testi(), std::vector<std::string>{
                           "Verifica deflessione manovra di attraversamento \n Da:  ' Via 1'\n"
                           " A : ' Via 2'\n Valore angolo 'beta' = 50°\n Manovra VERIFICATA!"});
}

TEST_F(AngoloNoto, CheckBoxDMNonSpuntata) {
    // The single check still measures and stores beta with the box unticked. Only the results
    // window is replaced by a notice.
    pagina.dm = false;
    linee(20, 50);
    stato().DatiRamo.RamoBeta = {0, 2, 0, 0, 0, 0, 0, 0};
    DisegnaAngoliBeta(1, pagina);
    EXPECT_EQ(AnuloCADVerificaBETA::caricata(), nullptr);
    EXPECT_EQ(testi(),
              std::vector<std::string>{
                  "[Progetto Rotonda]: Verifica deflessione - D.M. 19.04.06 non eseguita!"});
    EXPECT_EQ(avvisi()[0].flags, 4160);
    // The dimension stays drawn.
    EXPECT_EQ(quoteBeta().size(), 1u);
    EXPECT_NEAR(stato().DatiRamo.AngoloBeta[1], 50, 1e-9);
    // A total step does nothing at all.
    p3.ramo = 1;
    // Both total steps are tried with the box still unticked. The dimension count must stay at the
    // one left by the single check.
    p3.cBoxBeta = 2;
    DisegnaAngoliBeta(3, pagina);
    DisegnaAngoliBeta(2, pagina);
    EXPECT_EQ(AnuloCADVerificaBETA::caricata(), nullptr);
    EXPECT_EQ(quoteBeta().size(), 1u);
}

TEST_F(VerificaBeta, TotaleSenzaCheckBoxDMAvvisaENonMostraNulla) {
    rotatoria(3);
    pagina.dm = false;
    pagina3(1);
    VerificaTotaleDeflessione(pagina);
    EXPECT_EQ(AnuloCADVerificaBETA::caricata(), nullptr);
    // Unlike the single step above, which keeps its dimension, the total check stops before
    // drawing any when the box is unticked.
    EXPECT_TRUE(quoteBeta().empty());
    EXPECT_EQ(testi(),
              std::vector<std::string>{
                  "[Progetto Rotonda]: Verifica deflessione - D.M. 19.04.06 non eseguita!"});
    EXPECT_TRUE(pagina.isVisible());
}

TEST_F(VerificaBeta, TotaleFermatoDaUnCampoErratoRimostraLaPagina) {
    rotatoria(3);
    // Arm 2 is in the middle of the run: arm 1 goes through, arm 2 stops it and arm 3 is never
    // reached.
    pagina.ramiErrati = {2};
    pagina3(1);
    VerificaTotaleDeflessione(pagina);
    EXPECT_EQ(pagina.campiErrati, std::vector<int>{2});
    EXPECT_EQ(testi(), std::vector<std::string>{"Valore fuori dai limiti"});
    // The wizard never disappears: the page is back, the host disabled, the arm in error on show.
    EXPECT_TRUE(pagina.isVisible());
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
    EXPECT_EQ(p3.ramo, 2);
    // The pairs are dimensioned only at the last step: none; no window is left loaded.
    EXPECT_EQ(quoteBeta().size(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AnuloCADVerificaBETA::caricata(), nullptr);
    // The order of the steps is fixed. The log ends with arm 2 and holds nothing for arm 3, so the
    // run stopped at the wrong field.
    EXPECT_EQ(pagina.passi, (std::vector<std::string>{"M1", "C1", "M1", "V1", "C2", "M2", "V2"}));
}

TEST_F(VerificaBeta, UnRamoCheNonSiDisegnaFermaLeVerifiche) {
    rotatoria(3);
    // This entry width is one that arm 2 cannot be drawn with. The page fields are accepted, so
    // the failure comes from the drawing and not from the field check.
    stato().DatiRamo.LargIngresso[2] = 45;
    stato().DatiRamo.RamoBeta = {0, 2, 3, 1};
    pagina3(1);
    VerificaSingolaDeflessione(pagina);
    VerificaTotaleDeflessione(pagina);
    const auto t = testi();
    // Each of the two checks must report the failure once. Counting this text leaves room for
    // other messages in between.
    EXPECT_EQ(std::count(t.begin(), t.end(), "Parametri errati!"), 2);
    EXPECT_EQ(AnuloCADVerificaBETA::caricata(), nullptr);
    EXPECT_TRUE(quoteBeta().empty());
    EXPECT_TRUE(pagina.isVisible());
    EXPECT_EQ(RichiesteFinestraHost().back(), "Disabilita");
}

TEST_F(VerificaBeta, UnCampoErratoDelRamoInVistaNonAvviaLaSingola) {
    rotatoria(3);
    pagina.ramiErrati = {1};
    pagina3(1);
    VerificaSingolaDeflessione(pagina);
    // The field check comes before the page is hidden, so the host window gets no request at all.
    // In the tests where the run had started, the last request is "Disabilita".
    EXPECT_TRUE(RichiesteFinestraHost().empty()); // the page never left the screen
    EXPECT_TRUE(quoteBeta().empty());
    EXPECT_TRUE(conTag("Ramo1").empty()); // nothing drawn
}

TEST_F(VerificaBeta, IlRamoInVistaNonSiAccoppiaConSeStesso) {
    struct Caso {
        int ramo, indice, indiceDopo, ramoBetaDopo;
    };
    // Choosing the arm itself resets both the index and the stored pairing to 0. Another arm is
    // kept. Index 0 on arm 1 leaves the stored 3 alone, which is why each case first stores 3.
    const Caso casi[] = {{2, 2, 0, 0}, {2, 3, 3, 3}, {1, 0, 0, 3}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ramo * 10 + c.indice);
        stato().DatiRamo.RamoBeta[c.ramo] = 3;
        p3.ramo = c.ramo;
        p3.cBoxBeta = c.indice;
        CambioCBoxBeta(pagina);
        EXPECT_EQ(p3.cBoxBeta, c.indiceDopo);
        EXPECT_EQ(stato().DatiRamo.RamoBeta[c.ramo], c.ramoBetaDopo);
    }
    p1.descr[2] = "Via Roma";
    // The prompt takes position 0, so the index of an entry equals its arm number. An arm with its
    // own description shows that, the others "Ramo" and their letter.
    EXPECT_EQ(VociCBoxBeta(&p1, 4),
              (std::vector<std::string>{"-SELEZIONARE-", "A - Ramo A", "B - Via Roma", "C - Ramo C",
                                        "D - Ramo D"}));
}

TEST_F(AngoloNoto, EscEsportaESalvaChiedeDiSovrascrivere) {
    linee(20, 50);
    stato().DatiRamo.RamoBeta = {0, 2, 0, 0, 0, 0, 0, 0};
    int esportazioni = 0;
    // conFinestra() is not used here because it would close the window itself, and this test has
    // to see "Chiudi" do it.
    prova::quandoModale<AnuloCADVerificaBETA>([&](AnuloCADVerificaBETA& w) {
        // Without the report: a notice, nothing else.
        figlio<QPushButton>(w, "cmdEXPORT").click();
        ImpostaEsportazioneBetaWord([&](const QTableWidget& g) {
            ++esportazioni;
            EXPECT_EQ(&g, &w.griglia());
        });
        figlio<QPushButton>(w, "cmdEXPORT").click();
        // Save: the project's name in the projects folder, asking before overwriting.
        finestre.dialoghi->cancel().choose("/tmp/x.anu");
        figlio<QPushButton>(w, "cmdSALVA").click();
        figlio<QPushButton>(w, "cmdSALVA").click();
        // Escape presses the export button, the window's cancel button: the window stays.
        QTest::keyClick(&w, Qt::Key_Escape);
        // One export comes from the click after the handler was set and one from Escape. The first
        // click of all, with no handler yet, only showed the notice.
        EXPECT_EQ(esportazioni, 2);
        EXPECT_TRUE(w.isVisible());
        figlio<QPushButton>(w, "CmdCHIUDI").click();
    });
    DisegnaAngoliBeta(1, pagina);
    EXPECT_EQ(esportazioni, 2);
    EXPECT_EQ(testi(), std::vector<std::string>{testi::EsportazioneNonDisponibile});
    ASSERT_EQ(finestre.dialoghi->asked().size(), 2u);
    const auto& r = finestre.dialoghi->asked()[0].request;
    EXPECT_EQ(r.fileName, "Rotonda.anu");
    EXPECT_EQ(r.filter, "File dati rotatoria (.anu)|*.anu");
    EXPECT_EQ(r.defaultExtension, "anu");
    EXPECT_TRUE(r.confirmOverwrite);
    EXPECT_EQ(std::filesystem::path(r.initialFolder).filename(), "progetti");
    EXPECT_EQ(pagina.salvati, std::vector<std::string>{"/tmp/x.anu"});
    // "Chiudi" unloaded the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AnuloCADVerificaBETA::caricata(), nullptr);
}

TEST_F(AngoloNoto, LaTabellaDMDallaFinestraAbbassaIlPrimoPiano) {
    linee(20, 50);
    stato().DatiRamo.RamoBeta = {0, 2, 0, 0, 0, 0, 0, 0};
    // Starts as true so that the final check fails if the table never opens and the inner callback
    // never runs.
    bool inPrimoPiano = true;
    prova::quandoModale<AnuloCADVerificaBETA>([&](AnuloCADVerificaBETA& w) {
        prova::quandoModale<AnuloCADDMtabella>([&](AnuloCADDMtabella& t) {
            // Read while the table is open, since the results window gives up its topmost place
            // only for that time. Once the table is closed it must be topmost again.
            inPrimoPiano = os::windowList().find(os::handleOf(w))->topmost;
            t.close();
        });
        figlio<QPushButton>(w, "cmdDM").click();
        EXPECT_TRUE(os::windowList().find(os::handleOf(w))->topmost);
        w.close();
    });
    DisegnaAngoliBeta(1, pagina);
    EXPECT_FALSE(inPrimoPiano);
}
