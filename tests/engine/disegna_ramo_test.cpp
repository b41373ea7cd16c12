// The arm builder's frame: the axis cut to the flare length and its labels, the
// approach lines and their dimensions, the island base, the end (record,
// preview zoom, host window), and every way an arm ends early: what it leaves,
// the flag, the page's axis options.
#include "data/cancella_rotatoria.h"
#include "data/cls_qix_2013.h"
#include "prova_motore.h"

#include <functional>
#include <map>

using namespace anulo;
using prova::distanza;

namespace {

class Ramo : public prova::ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        // The arm is built on the ring: its axis starts on the outer circle, and the finished
        // arm's record is attached to that circle.
        disegnaAnello();
    }
    // The axis of arm 1 at `gradi`, then a clean slate for what the arm does.
    void preparaAsse(double gradi, int ramo = 1) {
        // The arm's tag is set before its axis is drawn. The logs are emptied only afterwards, so
        // that the requests, boxes and page writes a test counts come from the arm alone.
        ImpostaTagRamo(ramo);
        asseRadiale(ramo, gradi);
        doc.clearRequests();
        app.state()->requests.clear();
        messaggi->clear();
        AzzeraRichiesteFinestraHost();
        p3.scritti.clear();
    }
    // What an arm left, by interface and layer.
    std::map<std::string, int> inventario(const std::string& tag = "Ramo1") const {
        // The axis labels carry the tag Ramo1AsseRamo, not Ramo1, and therefore do not appear in
        // these counts.
        std::map<std::string, int> m;
        for (auto& e : conTag(tag))
            ++m[e.TypeName() + " " + e.Layer()];
        return m;
    }
    std::vector<cad::Entity> senzaTag() const { return conTag(""); }
    // Before an arm is finished the outer circle carries at most two values; the whole record is
    // longer. The size is thus enough to tell whether the arm got to its end.
    bool recordAttaccato() const {
        return stato().EntitaAnello.CerchioEsterno.GetXData("").values.size() > 2;
    }
    static void vicino(const cad::Point& a, const cad::Point& b, double tol = 1e-9) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
    }
    // Brings an angle into the range from -pi to pi, so that two directions a whole turn apart
    // differ by 0 and not by 2 pi.
    static double normale(double a) { return std::remainder(a, 2 * prova::kPi); }
    static const cad::DimensionData& dati(const cad::Entity& quota) {
        return cad::geometryAs<cad::DimensionData>(quota.record().geometry);
    }
};

using Inventario = std::map<std::string, int>;
// These are keys of inventario: type name, one space, layer name. The map compares them exactly,
// including the mixed case of ANULO_CAD_Segnaletica.
const std::string QA = "IAcadDimAligned ANULO_CAD_QUOTE", QR = "IAcadDimRadial ANULO_CAD_QUOTE",
                  LC = "IAcadLine ANULO_CAD_COSTRUZIONI", AD = "IAcadArc ANULO_CAD_DISEGNO",
                  AB = "IAcadArc ANULO_CAD_BANCHINA",
                  TR = "IAcadBlockReference ANULO_CAD_Segnaletica",
                  RI = "IAcadHatch ANULO_CAD_RETINO", LV = "IAcadLine ANULO_CAD_VISIBILITA",
                  QV = "IAcadDimAligned ANULO_CAD_VISIBILITA",
                  RV = "IAcadHatch ANULO_CAD_VISIBILITA";

} // namespace

TEST_F(Ramo, RamoCompletoSenzaRicerca) {
    preparaAsse(0);
    disegnaRamo(1);
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_TRUE(p3.frmOpzioniVisibile);
    EXPECT_TRUE(avvisi().empty());
    EXPECT_TRUE(note().empty());
    // The given radii already fit, so no search runs and nothing is written back to the page.
    EXPECT_TRUE(p3.scritti.empty());
    EXPECT_EQ(inventario(), (Inventario{{QA, 6},
                                        {QR, 2},
                                        {LC, 4},
                                        {AD, 15},
                                        {AB, 4},
                                        {TR, 7},
                                        {RI, 1},
                                        {LV, 5},
                                        {QV, 2},
                                        {RV, 1},
                                        {"IAcadArc ANULO_CAD_ANGOLOCONFLITTO", 1},
                                        {"IAcadLine ANULO_CAD_ANGOLOCONFLITTO", 1},
                                        {"IAcadArc ANULO_CAD_ANGOLOBETA", 2},
                                        {"IAcadLine ANULO_CAD_ANGOLOBETA", 2}}));
    // Nothing untagged stays: the entry centre line went with the shoulders.
    EXPECT_TRUE(senzaTag().empty());
    // Every entity is on one of the program's layers.
    for (auto& e : entita())
        EXPECT_EQ(e.Layer().rfind("ANULO_CAD_", 0), 0u) << e.TypeName();
    EXPECT_EQ(doc.ActiveLayer().Name(), "ANULO_CAD_COSTRUZIONI");
    // The end: the whole record on the outer circle, the host window in front
    // (after the triangle row, and at the end), no zoom.
    const cad::XData x = stato().EntitaAnello.CerchioEsterno.GetXData("");
    // The values on the circle must equal the program's own copy of the record, one by one;
    // recordAttaccato only looks at their number.
    EXPECT_EQ(x.values, *stato().XDataRotatoria.ValoriXDataRotatoria);
    EXPECT_EQ(RichiesteFinestraHost(),
              (std::vector<std::string>{"AttivaAutoCAD", "AttivaAutoCAD"}));
    EXPECT_TRUE(richiesteApp().empty());
}

TEST_F(Ramo, AsseAllaLunghezzaDiSvasatura) {
    for (double lunghezza : {25.0, 40.0, 70.0}) {
        SCOPED_TRACE(lunghezza);
        // The length is set before the axis is drawn. The start must stay on the outer circle and
        // the direction must hold, so only the outer end may move to reach the new length.
        stato().DatiRamo.LungSvasatura[1] = lunghezza;
        preparaAsse(30);
        const cad::Line asse = stato().EntitaRamo.LineaAsseRamo[1];
        const cad::Point inizio = asse.StartPoint();
        disegnaRamo(1);
        EXPECT_EQ(asse.StartPoint(), inizio);
        EXPECT_NEAR(asse.Length(), lunghezza, 1e-9);
        EXPECT_NEAR(asse.Angle(), ClsQix().Gtr(30), 1e-12);
        // The arm is erased before the next length, because the same arm number and tag are used
        // again.
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

TEST_F(Ramo, EtichetteAllaFineDellAsse) {
    // Axis outwards at 0, 90 and 270 degrees; 270 counts as pointing right.
    struct Caso {
        double gradi;
        cad::Point P1, P2;
        const char* numero;
        int allineamento;
        double oltre; // rotation beyond the axis angle
    };
    const double mezzo = ClsQix().Gtr(180);
    // The flare is 40 m, so the axis ends 60 m from the centre and the labels stand 20 m beyond
    // it, at 80. The name lies 2 m from the number in the text's own upward direction: the arm at
    // 90 degrees is turned by half a turn to 270, whose upward side is +x, hence {2, 80}.
    const Caso casi[] = {
        {0, {80, 0, 0}, {80, 2, 0}, "< : Ramo 1", 11, 2 * mezzo},
        {90, {0, 80, 0}, {2, 80, 0}, "Ramo 1 : >", 9, mezzo},
        {270, {0, -80, 0}, {2, -80, 0}, "< : Ramo 1", 11, 2 * mezzo},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.gradi);
        preparaAsse(c.gradi);
        disegnaRamo(1);
        const cad::Text numero = stato().EntitaRamo.TestoRamo[1],
                        nome = stato().EntitaRamo.TestoNomeRamo[1];
        const double A = cad::Line(stato().EntitaRamo.LineaAsseRamo[1]).Angle();
        EXPECT_EQ(numero.TextString(), c.numero);
        EXPECT_EQ(nome.TextString(), "A - Via 1");
        EXPECT_EQ(numero.Alignment(), c.allineamento);
        EXPECT_EQ(nome.Alignment(), c.allineamento);
        vicino(numero.TextAlignmentPoint(), c.P1);
        vicino(nome.TextAlignmentPoint(), c.P2);
        // The difference is reduced by whole turns first, so the 2 * mezzo of the arms at 0 and
        // 270 degrees counts as no extra rotation.
        EXPECT_NEAR(normale(numero.Rotation() - (A + c.oltre)), 0, 1e-9);
        EXPECT_NEAR(normale(nome.Rotation() - numero.Rotation()), 0, 1e-12);
        EXPECT_EQ(numero.Height(), 2.0);
        EXPECT_EQ(nome.Height(), 1.0);
        EXPECT_EQ(nome.Layer(), "ANULO_CAD_TESTO");
        // Still the axis group's labels.
        EXPECT_EQ(prova::tagDi(numero), "Ramo1AsseRamo");
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

TEST_F(Ramo, LineeDiAccessoEQuote) {
    // The exit road differs from the 3.5 m of the approach, so that swapped sides or widths show
    // up in the end points and in the measurements.
    stato().DatiRamo.LargStradaUscita[1] = 4.25;
    preparaAsse(0);
    disegnaRamo(1);
    std::vector<cad::Line> linee;
    for (auto& e : su(conTag("Ramo1"), cad::EntityType::Line, "ANULO_CAD_COSTRUZIONI"))
        linee.push_back(e.as<cad::Line>());
    // The layer also holds lines drawn later in the arm; the two road lines are the first ones,
    // and the checks below rely on that order.
    ASSERT_GE(linee.size(), 2u);
    // Approach line to the entry side, exit-road line to the other, both from the axis end.
    vicino(linee[0].StartPoint(), {60, 0, 0});
    vicino(linee[0].EndPoint(), {60, 3.5, 0});
    vicino(linee[1].StartPoint(), {60, 0, 0});
    vicino(linee[1].EndPoint(), {60, -4.25, 0});
    const auto quote = su(conTag("Ramo1"), cad::EntityType::DimAligned, "ANULO_CAD_QUOTE");
    ASSERT_GE(quote.size(), 3u);
    // Flare length on the exit side beyond entry and island widths; the other
    // two texts 2 m outwards from the axis end.
    vicino(dati(quote[0]).extLine1, {20, 0, 0});
    vicino(dati(quote[0]).extLine2, {60, 0, 0});
    // The text stands at y = -14: 2 m plus the 4 m entry width plus the 8 m island width.
    vicino(dati(quote[0]).textPosition, {20, -(2.0 + 4.0 + 8.0), 0});
    vicino(dati(quote[1]).textPosition, {62, 0, 0});
    EXPECT_NEAR(quote[1].as<cad::Dimension>().Measurement(), 3.5, 1e-9);
    vicino(dati(quote[2]).textPosition, {62, 0, 0});
    EXPECT_NEAR(quote[2].as<cad::Dimension>().Measurement(), 4.25, 1e-9);
}

TEST_F(Ramo, BaseIsola) {
    // R 20, island 8 wide, offset 0.5; the axis at 0 and at 100 degrees.
    for (double gradi : {0.0, 100.0}) {
        SCOPED_TRACE(gradi);
        preparaAsse(gradi);
        disegnaRamo(1);
        const double rho = ClsQix().Gtr(gradi);
        std::vector<cad::Arc> base;
        for (auto& e : su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_DISEGNO")) {
            const cad::Arc a = e.as<cad::Arc>();
            // Other arcs of the arm share this layer. The two base arcs are picked out by their
            // centre, which is the ring's own; the comparison is exact.
            if (a.Center() == cad::Point{0, 0, 0}) base.push_back(a);
        }
        ASSERT_EQ(base.size(), 2u);
        EXPECT_EQ(base[0].Radius(), 20);
        EXPECT_EQ(base[1].Radius(), 21);
        // The arc spans a chord as long as the island is wide: 2 * asin(4 / 20) = 0.4027158. The
        // chord's midpoint lies sqrt(20 * 20 - 4 * 4) = 19.5959 from the centre.
        EXPECT_NEAR(base[0].TotalAngle(), 0.4027158, 1e-7); // 23.0739 degrees
        EXPECT_NEAR(normale(base[0].StartAngle() - (rho - 0.4027158 / 2)), 0, 1e-7);
        // The outer one is trimmed at both ends by the island's corner fillets.
        EXPECT_GT(base[1].TotalAngle(), 0.1);
        EXPECT_LT(base[1].TotalAngle(), 0.4027158);
        // The start angle has moved inwards, past the island's edge on the exit side; the shorter
        // total angle alone would not show which end was cut.
        EXPECT_GT(normale(base[1].StartAngle() - (rho - 0.4027158 / 2)), 0);
        // The corners: 4 m each side of the chord midpoint 19.595917942 m out.
        const cad::Point M{19.595917942 * std::cos(rho), 19.595917942 * std::sin(rho), 0};
        // Arcs run counterclockwise, so the end point is the entry corner and the start point the
        // exit corner. At 0 degrees they are (19.596, 4) and (19.596, -4).
        const cad::Point ingresso = base[0].EndPoint(), uscita = base[0].StartPoint();
        EXPECT_NEAR(distanza(ingresso, M), 4, 1e-8);
        EXPECT_NEAR(distanza(uscita, M), 4, 1e-8);
        EXPECT_NEAR(distanza(ingresso, uscita), 8, 1e-9);
        // The entry corner lies counterclockwise of the radial line.
        EXPECT_GT(std::cos(rho) * ingresso.y - std::sin(rho) * ingresso.x, 0);
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

TEST_F(Ramo, AnteprimaZoomaEAzzeraIlFlag) {
    stato().StatoComando.bAnteprima = true;
    stato().StatoComando.bParametriErrati = true; // left by an earlier failed arm
    preparaAsse(0);
    disegnaRamo(1);
    // In a preview the arm clears the flag itself. SenzaAnteprimaIlFlagResta below checks that
    // without a preview it stays as it was.
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    ASSERT_TRUE(stato().SessioneCAD.AcadAppGlobale);
    // Drawing in preview also fills the global application reference; comparing the shared state
    // shows that it is the fixture's application.
    EXPECT_EQ(stato().SessioneCAD.AcadAppGlobale->state(), app.state());
    ASSERT_EQ(richiesteApp().size(), 1u);
    EXPECT_EQ(richiesteApp()[0].kind, cad::ViewRequest::ZoomCenter);
    // The zoom is centred on the axis start on the outer circle, not on the ring's centre.
    vicino(richiesteApp()[0].center, {20, 0, 0});
    EXPECT_NEAR(richiesteApp()[0].magnification, 120, 1e-9);
    EXPECT_EQ(doc.requests().back().kind, cad::ViewRequest::Regen);
    EXPECT_EQ(doc.requests().back().regenMode, 0);
    EXPECT_TRUE(recordAttaccato());
}

TEST_F(Ramo, SenzaAnteprimaIlFlagResta) {
    stato().StatoComando.bParametriErrati = true;
    preparaAsse(0);
    disegnaRamo(1);
    // The arm succeeds, as the attached record shows, and the old flag is still up. Outside a
    // preview the caller has to lower it before drawing, or an earlier failure looks like a new
    // one.
    EXPECT_TRUE(stato().StatoComando.bParametriErrati);
    EXPECT_TRUE(recordAttaccato());
    EXPECT_TRUE(richiesteApp().empty());
}

TEST_F(Ramo, UsciteAnticipate) {
    struct Caso {
        const char* nome;
        // Each change is made once the axis exists, so it is the arm builder that meets the
        // unusual value, not the drawing of the axis.
        std::function<void()> prepara;     // after the axis is drawn
        std::vector<std::string> messaggi; // beginnings of the boxes shown, in order
        Inventario resta;
        int finestra = 0; // the triangle row brings the host window forward
    };
    // The inventories follow the order of the steps, each containing the one before. The road
    // lines come first, then two base arcs; the entry kerb adds two dimensions, a line and two
    // arcs; the entry's island side adds four arcs; the exit kerb adds the same as the entry kerb.
    // What is left tells where the arm stopped.
    const Inventario accessi{{QA, 3}, {LC, 2}};
    const Inventario base{{QA, 3}, {LC, 2}, {AD, 2}};
    const Inventario conCordolo{{QA, 4}, {QR, 1}, {LC, 3}, {AD, 4}};
    // With its island edge, nose and their offsets.
    const Inventario conIngresso{{QA, 4}, {QR, 1}, {LC, 3}, {AD, 8}};
    const Inventario conUscita{{QA, 5}, {QR, 2}, {LC, 4}, {AD, 10}};
    const std::string nessunIngresso =
        "[Ramo 1]: Impossibile trovare un raggio di ingresso con questi parametri";
    const std::string nessunaUscita =
        "[Ramo 1]: Impossibile trovare un raggio di uscita con questi parametri";
    auto& d = stato().DatiRamo;
    // For the 45 m entry below, the kerb centre would have to lie 20 + R from the ring's centre
    // and 45 + R from the island's entry corner. Those two points are only 20 m apart while the
    // distances differ by 25, so no radius gives an intersection.
    const Caso casi[] = {
        {"pavimento ingresso",
         [&] {
             // Even at the 4 m floor the kerb does not clear the road line. Its centre is 24 m
             // from the ring's centre and 7.5 m from the entry corner (19.596, 4), so at y =
             // 11.34, and the kerb comes down to 7.34, below the half-width of 8.
             d.LargAccesso[1] = 8;
             d.LargIngresso[1] = 3.5;
             d.RaggioIngresso[1] = 6;
         },
         {"[Ramo 1]: Il raggio di ingresso anche se ricalcolato non può essere inferiore a 4 m.\r"},
         base},
        {"pavimento uscita",
         [&] {
             // The entry keeps its fitting values and is complete by the time the exit is refused,
             // hence conIngresso and not base.
             d.LargStradaUscita[1] = 9;
             d.LargUscita[1] = 3.5;
         },
         {"[Ramo 1]: Il raggio di uscita anche se ricalcolato non può essere inferiore a 4 m.\r"},
         conIngresso},
        {"mezzo giro ingresso",
         [&] {
             // With a 20 m radius the kerb centre is at y = 32.8 and the kerb comes down only to
             // 12.8, far above the road line at 0.5. The kerb and its dimensions are already drawn
             // when the arm gives up, so they stay.
             d.LargAccesso[1] = 0.5;
             d.LargIngresso[1] = 9;
         },
         {nessunIngresso},
         conCordolo},
        {"mezzo giro uscita dopo la ricerca",
         [&] {
             // Here the search first enlarges the radius and says so in a box, and the refusal
             // follows in a second one. The exit kerb stays beside the finished entry.
             d.LargStradaUscita[1] = 2;
             d.LargUscita[1] = 8;
         },
         {"[Ramo 1]: Il raggio uscita era troppo piccolo", nessunaUscita},
         conUscita},
        {"cordolo tangente alla linea di accesso",
         [&] {
             // The half-width at which the kerb circle just touches the approach kerb line.
             d.LargAccesso[1] = 7.03999999999988;
             // The kerb centre is 30 m from the ring's centre and 14 m from the entry corner
             // (19.596, 4), which puts it at y = 17.04. The lowest point of the kerb is then 17.04
             // - 10 = 7.04, on the road line itself.
             d.RaggioIngresso[1] = 10;
         },
         {nessunIngresso},
         base},
        {"ricerca che gira in tondo",
         [&] {
             // No radius passes both tests: the search would alternate for ever.
             d.LargIsola[1] = 3.12;
             // The search reports a reduced radius twice before the refusal ends it. Nothing of
             // the entry is drawn in the meantime, so only the base remains.
             d.LungSvasatura[1] = 34.82;
             d.LargAccesso[1] = 2.93;
             d.LargIngresso[1] = 8.82;
             d.RaggioIngresso[1] = 80;
         },
         {"[Ramo 1]: Il raggio ingresso era troppo grande",
          "[Ramo 1]: Il raggio ingresso era troppo grande", nessunIngresso},
         base},
        {"troppe passate",
         [&] {
             d.LargAccesso[1] = 5.515;
             d.LargIngresso[1] = 3.5;
             // From so large a radius the search gives up before settling on a value: no box
             // reports a new radius, only the refusal appears.
             d.RaggioIngresso[1] = 20000;
         },
         {nessunIngresso},
         base},
        // A step that gives up names the part it could not draw.
        {"archi di posizione senza intersezione",
         [&] { d.LargIngresso[1] = 45; },
         {"[Ramo 1]: Non è stato possibile disegnare l'ingresso con questi parametri.\r"
          "Verificare i dati geometrici e la posizione dell'asse ingresso."},
         base},
        {"isola più larga della rotatoria",
         [&] { d.LargIsola[1] = 45; },
         {"[Ramo 1]: La 'larghezza isola' (45 m) supera il diametro della rotatoria (40 m).\r"},
         accessi},
        {"ramo senza asse",
         [&] {
             // The entity is erased and the reference emptied as well, so the arm has no axis to
             // start from and must leave nothing.
             cad::Line(stato().EntitaRamo.LineaAsseRamo[1]).Delete();
             stato().EntitaRamo.LineaAsseRamo[1] = {};
         },
         {"[Ramo 1]: Non è stato possibile disegnare l'asse e le sue etichette con questi "
          "parametri."},
         {}},
        // The visibility construction needs the outer circle: the arm ends there.
        {"cerchio esterno cancellato",
         [&] { cad::Circle(stato().EntitaAnello.CerchioEsterno).Delete(); },
         {"[Ramo 1]: Non è stato possibile disegnare la costruzione della visibilità"},
         {{QA, 6}, {QR, 2}, {LC, 4}, {AD, 15}, {AB, 4}, {TR, 7}, {RI, 1}},
         1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases change widths, and the search overwrites radii, so the data of all seven arms
        // is restored before each case.
        for (int i = 1; i <= 7; ++i)
            datiRamo(i);
        preparaAsse(0);
        c.prepara();
        // Both values are set to the opposite of what is expected, so that the checks prove the
        // arm changed them. Without a preview the arm would not lower the flag itself.
        p3.frmOpzioniVisibile = true;
        stato().StatoComando.bParametriErrati = false;
        disegnaRamo(1);
        EXPECT_TRUE(stato().StatoComando.bParametriErrati);
        EXPECT_FALSE(p3.frmOpzioniVisibile);
        ASSERT_EQ(messaggi->shown().size(), c.messaggi.size());
        // Only the beginning of each text is compared, since rfind from position 0 can match
        // nowhere else; the full wording is checked in MessaggiDelPavimento.
        for (std::size_t i = 0; i < c.messaggi.size(); ++i)
            EXPECT_EQ(messaggi->shown()[i].text.rfind(c.messaggi[i], 0), 0u)
                << messaggi->shown()[i].text;
        EXPECT_EQ(inventario(), c.resta);
        EXPECT_TRUE(senzaTag().empty());
        EXPECT_EQ(RichiesteFinestraHost().size(), std::size_t(c.finestra));
        // When the case has erased the outer circle there is no record to ask for, and the ring is
        // drawn again so that a following arm would find it.
        if (stato().EntitaAnello.CerchioEsterno.isErased()) {
            disegnaAnello();
        } else {
            EXPECT_FALSE(recordAttaccato());
        }
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

TEST_F(Ramo, MessaggiDelPavimento) {
    const auto& d = stato().DatiRamo;
    struct Caso {
        bool ingresso;
        const char* testo;
    };
    const Caso casi[] = {
        {true,
         "[Ramo 1]: Il raggio di ingresso anche se ricalcolato non può essere inferiore a 4 m.\r"
         "Non è stato possibile disegnare l'ingresso con questi parametri.\r"
         "Verificare i dati geometrici e la posizione dell'asse ingresso."},
        {false,
         "[Ramo 1]: Il raggio di uscita anche se ricalcolato non può essere inferiore a 4 m.\r"
         "Non è stato possibile disegnare l'uscita con questi parametri.\r"
         "Verificare i dati geometrici e la posizione dell'asse ingresso."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ingresso);
        datiRamo(1);
        auto& dd = stato().DatiRamo;
        if (c.ingresso) {
            dd.LargAccesso[1] = 8;
            dd.LargIngresso[1] = 3.5;
            // From 20 m the search goes down in steps of 5 and stops at the floor: 15, 10, 5, then
            // 4 in place of 0. These are the values expected in the notes below.
            dd.RaggioIngresso[1] = 20;
        } else {
            dd.LargStradaUscita[1] = 9;
            dd.LargUscita[1] = 3.5;
            dd.RaggioUscita[1] = 20;
        }
        preparaAsse(0);
        disegnaRamo(1);
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_EQ(messaggi->shown()[0].text, c.testo);
        EXPECT_EQ(messaggi->shown()[0].flags, 4144);
        EXPECT_EQ(messaggi->shown()[0].title, " Attenzione");
        // The radius is left at the floor, the page keeps its text.
        EXPECT_EQ(c.ingresso ? d.RaggioIngresso[1] : d.RaggioUscita[1], 4.0);
        EXPECT_EQ(raggiNote(c.ingresso), (std::vector<std::string>{" 15", " 10", " 5", " 4"}));
        // After a refusal the page and the stored data differ on purpose of the test: the field
        // still reads 20 while the radius in DatiRamo is 4.
        EXPECT_EQ(p3.testo(c.ingresso ? CampoRami::tbRaggioIngresso : CampoRami::tbRaggioUscita),
                  "20");
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

TEST_F(Ramo, MessaggioDelMezzoGiro) {
    stato().DatiRamo.LargAccesso[1] = 0.5;
    stato().DatiRamo.LargIngresso[1] = 9;
    preparaAsse(0);
    disegnaRamo(1);
    ASSERT_EQ(messaggi->shown().size(), 1u);
    // The refusal of a half turn comes as an information box, with other flags and another title
    // than the warning shown at the radius floor.
    EXPECT_EQ(messaggi->shown()[0].flags, 4112);
    EXPECT_EQ(messaggi->shown()[0].title, " Informazione");
    // The last radius tried stays.
    EXPECT_EQ(stato().DatiRamo.RaggioIngresso[1], 20);
}
