// The entry and exit kerbs: where the kerb circle lies, the compound flare
// that joins it to the approach line, the dimensions, and the radius search
// with its notes, notices and the radius written back to the page.
#include "data/cancella_rotatoria.h"
#include "prova_motore.h"

using namespace anulo;
using prova::distanza;

namespace {

class Cordoli : public prova::ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        disegnaAnello();
    }
    void disegna(double gradi = 0) {
        ImpostaTagRamo(1);
        asseRadiale(1, gradi);
        messaggi->clear();
        p3.scritti.clear();
        doc.state()->commandLine.clear();
        disegnaRamo(1);
    }
    std::vector<cad::Arc> archi(double raggio) const {
        std::vector<cad::Arc> v;
        for (auto& e : su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_DISEGNO"))
            if (std::fabs(e.as<cad::Arc>().Radius() - raggio) < 1e-9) v.push_back(e.as<cad::Arc>());
        return v;
    }
    // The flare arc of a side: the arc that is neither a kerb nor an island base arc.
    cad::Arc svasatura(const cad::Point& P) const {
        for (auto& e : su(conTag("Ramo1"), cad::EntityType::Arc, "ANULO_CAD_DISEGNO")) {
            const cad::Arc a = e.as<cad::Arc>();
            if (distanza(a.StartPoint(), P) < 1e-6 || distanza(a.EndPoint(), P) < 1e-6) return a;
        }
        return {};
    }
    static void vicino(const cad::Point& a, const cad::Point& b, double tol = 1e-9) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
    }
    static std::vector<std::string> testi(std::initializer_list<const char*> v) {
        return {v.begin(), v.end()};
    }
    rec::DatiRamo& d = stato().DatiRamo;
};

} // namespace

TEST_F(Cordoli, GeometriaDiIngressoEUscita) {
    d.RaggioIngresso[1] = 15;
    d.RaggioUscita[1] = 18;
    disegna(0);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);
    ASSERT_TRUE(note().empty());
    const cad::Point O{0, 0, 0}, angoloIn{19.595917942265423, 4, 0},
        angoloOut{19.595917942265423, -4, 0};

    // Entry: kerb circle outside the ring touching it, 4 m (entry width) from the corner.
    const auto kerbIn = archi(15);
    ASSERT_EQ(kerbIn.size(), 1u);
    const cad::Point Ci = kerbIn[0].Center();
    EXPECT_NEAR(distanza(Ci, O), 35, 1e-9);
    EXPECT_NEAR(distanza(Ci, angoloIn), 19, 1e-9);
    EXPECT_GT(Ci.y, 0);
    EXPECT_NEAR(distanza(kerbIn[0].StartPoint(), O), 20, 1e-9); // on the ring
    EXPECT_NEAR(stato().EntitaRamo.AngoloIngressoAnello[1],
                std::atan2(kerbIn[0].StartPoint().y, kerbIn[0].StartPoint().x), 1e-12);
    // The flare ends on the approach line's end and holds the kerb circle inside, touching it.
    const cad::Arc flareIn = svasatura({60, 3.5, 0});
    ASSERT_FALSE(flareIn.isNull());
    vicino(flareIn.EndPoint(), {60, 3.5, 0}, 1e-6);
    vicino(flareIn.Center(), {60, 3.5 + flareIn.Radius(), 0}, 1e-6);
    EXPECT_NEAR(distanza(flareIn.Center(), Ci), flareIn.Radius() - 15, 1e-6);
    vicino(kerbIn[0].EndPoint(), flareIn.StartPoint(), 1e-6);
    EXPECT_LT(kerbIn[0].TotalAngle(), prova::kPi);
    EXPECT_LT(flareIn.TotalAngle(), prova::kPi);

    // Exit: the mirror image on the other side.
    const auto kerbOut = archi(18);
    ASSERT_EQ(kerbOut.size(), 1u);
    const cad::Point Co = kerbOut[0].Center();
    EXPECT_NEAR(distanza(Co, O), 38, 1e-9);
    EXPECT_NEAR(distanza(Co, angoloOut), 22.5, 1e-9);
    EXPECT_LT(Co.y, 0);
    EXPECT_NEAR(distanza(kerbOut[0].EndPoint(), O), 20, 1e-9);
    EXPECT_NEAR(stato().EntitaRamo.AngoloUscitaAnello[1],
                std::atan2(kerbOut[0].EndPoint().y, kerbOut[0].EndPoint().x) + 2 * prova::kPi,
                1e-12);
    const cad::Arc flareOut = svasatura({60, -3.5, 0});
    ASSERT_FALSE(flareOut.isNull());
    vicino(flareOut.StartPoint(), {60, -3.5, 0}, 1e-6);
    EXPECT_NEAR(distanza(flareOut.Center(), Co), flareOut.Radius() - 18, 1e-6);
    vicino(kerbOut[0].StartPoint(), flareOut.EndPoint(), 1e-6);

    // Width lines from the kerb to the corners, their dimensions and the radius dimensions.
    std::vector<cad::Line> larghezze;
    for (auto& e : su(conTag("Ramo1"), cad::EntityType::Line, "ANULO_CAD_COSTRUZIONI")) {
        const cad::Line l = e.as<cad::Line>();
        if (distanza(l.EndPoint(), angoloIn) < 1e-9 || distanza(l.EndPoint(), angoloOut) < 1e-9)
            larghezze.push_back(l);
    }
    ASSERT_EQ(larghezze.size(), 2u);
    EXPECT_NEAR(larghezze[0].Length(), 4, 1e-9);
    EXPECT_NEAR(larghezze[1].Length(), 4.5, 1e-9);
    EXPECT_NEAR(distanza(larghezze[0].StartPoint(), Ci), 15, 1e-9);
    const auto radiali = su(conTag("Ramo1"), cad::EntityType::DimRadial, "ANULO_CAD_QUOTE");
    ASSERT_EQ(radiali.size(), 2u);
    EXPECT_NEAR(radiali[0].as<cad::Dimension>().Measurement(), 15, 1e-9);
    EXPECT_NEAR(radiali[1].as<cad::Dimension>().Measurement(), 18, 1e-9);
    const auto& rq = cad::geometryAs<cad::DimensionData>(radiali[0].record().geometry);
    EXPECT_EQ(rq.center, Ci);
    EXPECT_EQ(rq.leaderLength, -1.0);
    const auto allineate = su(conTag("Ramo1"), cad::EntityType::DimAligned, "ANULO_CAD_QUOTE");
    ASSERT_EQ(allineate.size(), 6u);
    // Entry width text 2 m to the left of the width line, exit width 2 m to its right.
    const auto& qIn = cad::geometryAs<cad::DimensionData>(allineate[3].record().geometry);
    const double aIn = larghezze[0].Angle();
    vicino(qIn.textPosition,
           {larghezze[0].StartPoint().x + 2 * std::cos(aIn + prova::kPi / 2),
            larghezze[0].StartPoint().y + 2 * std::sin(aIn + prova::kPi / 2), 0},
           1e-9);
    const auto& qOut = cad::geometryAs<cad::DimensionData>(allineate[4].record().geometry);
    const double aOut = larghezze[1].Angle();
    vicino(qOut.textPosition,
           {larghezze[1].StartPoint().x + 2 * std::cos(aOut - prova::kPi / 2),
            larghezze[1].StartPoint().y + 2 * std::sin(aOut - prova::kPi / 2), 0},
           1e-9);
    // Island base width: exit corner to entry corner, text 2 m towards the ring.
    const auto& qBase = cad::geometryAs<cad::DimensionData>(allineate[5].record().geometry);
    vicino(qBase.extLine1, angoloOut);
    vicino(qBase.extLine2, angoloIn);
    vicino(qBase.textPosition, {angoloOut.x - 2, -4, 0});
}

TEST_F(Cordoli, RicercaCheRiduceDa20A13e4) {
    stato().Ambiente.SeparatoreDecimale = ",";
    d.LargAccesso[1] = 5.515;
    d.LargIngresso[1] = 3.5;
    disegna();
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(d.RaggioIngresso[1], 13.4);
    // One note per retry: the coarse run, back, the middle run, back, the fine run.
    EXPECT_EQ(raggiNote(true), testi({" 15", " 10", " 15", " 14", " 13", " 14", " 13.9", " 13.8",
                                      " 13.7", " 13.6", " 13.5", " 13.4"}));
    EXPECT_EQ(note().back(), "Raggio di ingresso ricalcolato al valore:  13.4\n");
    ASSERT_EQ(avvisi().size(), 1u);
    EXPECT_EQ(
        avvisi()[0].text,
        "[Ramo 1]: Il raggio ingresso era troppo grande ed è stato modificato da m. 20 a m. 13,4");
    EXPECT_EQ(avvisi()[0].flags, 4144);
    EXPECT_EQ(avvisi()[0].title, " Informazione");
    EXPECT_EQ(p3.testo(CampoRami::tbRaggioIngresso), "13,4");
    EXPECT_EQ(p3.scritti, std::vector<CampoRami>{CampoRami::tbRaggioIngresso});
    // Only the kerb of the settled radius is left.
    EXPECT_EQ(archi(13.4).size(), 1u);
    EXPECT_TRUE(raggiNote(false).empty());
}

TEST_F(Cordoli, RicercaLungaNonTroncata) {
    d.LargAccesso[1] = 5.515;
    d.LargIngresso[1] = 3.5;
    d.RaggioIngresso[1] = 9999;
    disegna();
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(d.RaggioIngresso[1], 13.4);
    EXPECT_GT(raggiNote(true).size(), 1990u);
}

TEST_F(Cordoli, TreDecimaliDiventanoDue) {
    d.LargAccesso[1] = 5.515;
    d.LargIngresso[1] = 3.5;
    d.RaggioIngresso[1] = 20.123;
    p3.campi[CampoRami::tbRaggioIngresso] = "20.123";
    disegna();
    const auto n = raggiNote(true);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n[0], " 15.12");
    EXPECT_EQ(d.RaggioIngresso[1], 13.42);
    ASSERT_EQ(avvisi().size(), 1u);
    EXPECT_EQ(avvisi()[0].text, "[Ramo 1]: Il raggio ingresso era troppo grande ed è "
                                         "stato modificato da m. 20.123 a m. 13.42");
}

TEST_F(Cordoli, PavimentoProvatoPrimaDiArrendersi) {
    struct Caso {
        const char* nome;
        double accesso, raggio;
        std::vector<std::string> note;
        double finale;
    };
    const Caso casi[] = {
        // 6 is too big and 6 - 5 falls below the floor: 4 itself is tried, fits,
        // and the search goes back to 6 in 1 m steps.
        {"dal 6", 7.2, 6,
         testi({" 4", " 6", " 5", " 6", " 5.9", " 5.8", " 5.7", " 5.6", " 5.5", " 5.4", " 5.3",
                " 5.2", " 5.1", " 5"}),
         5},
        // A reduction that lands on exactly 4 is tried like any other radius,
        // and the step back is the ordinary one.
        {"esattamente 4", 7.0, 9,
         testi({" 4", " 9", " 8", " 7", " 6", " 7", " 6.9", " 6.8", " 6.7", " 6.6", " 6.5", " 6.4",
                " 6.3", " 6.2"}),
         6.2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        datiRamo(1);
        d.LargAccesso[1] = c.accesso;
        d.LargIngresso[1] = 3.5;
        d.RaggioIngresso[1] = c.raggio;
        disegna();
        EXPECT_FALSE(stato().StatoComando.bParametriErrati);
        EXPECT_EQ(d.RaggioIngresso[1], c.finale);
        EXPECT_EQ(raggiNote(true), c.note);
        CancellaRotatoriaProgetto("Rotonda", 1, 1);
    }
}

TEST_F(Cordoli, RicercaCheIngrandisce) {
    d.LargIngresso[1] = 6;
    d.RaggioIngresso[1] = 4;
    p3.campi[CampoRami::tbRaggioIngresso] = "4";
    disegna();
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(raggiNote(true),
              testi({" 9", " 14", " 19", " 24", " 19", " 20", " 19", " 19.1", " 19.2"}));
    EXPECT_EQ(d.RaggioIngresso[1], 19.2);
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(
        messaggi->shown()[0].text,
        "[Ramo 1]: Il raggio ingresso era troppo piccolo ed è stato modificato da m. 4 a m. 19.2");
    EXPECT_EQ(p3.testo(CampoRami::tbRaggioIngresso), "19.2");
}

TEST_F(Cordoli, LUscitaRiparteDalPassoGrosso) {
    // The entry settles first; its search state is reset before the exit.
    d.LargAccesso[1] = 5.515;
    d.LargIngresso[1] = 3.5;
    d.LargUscita[1] = 3.5;
    d.RaggioUscita[1] = 40;
    p3.campi[CampoRami::tbRaggioUscita] = "40";
    disegna();
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(d.RaggioIngresso[1], 13.4);
    EXPECT_EQ(raggiNote(false), testi({" 35", " 30", " 25", " 20", " 25", " 24", " 23", " 22",
                                       " 21", " 22", " 21.9", " 21.8", " 21.7", " 21.6"}));
    EXPECT_EQ(note().back(), "Raggio di uscita ricalcolato al valore:  21.6\n");
    ASSERT_EQ(avvisi().size(), 2u);
    EXPECT_EQ(
        avvisi()[1].text,
        "[Ramo 1]: Il raggio uscita era troppo grande ed è stato modificato da m. 40 a m. 21.6");
    EXPECT_EQ(p3.testo(CampoRami::tbRaggioUscita), "21.6");
}

TEST_F(Cordoli, LUscitaIngrandisceAPassiDiUnDecimo) {
    // After a completed reducing search of the exit the step stays 0.1: the
    // radius one step up is the one the search found too big, so the search
    // would go back and forth for ever; it stops at the second round.
    d.LargIsola[1] = 9.5;
    d.LungSvasatura[1] = 42.5;
    d.LargStradaUscita[1] = 3;
    d.LargUscita[1] = 7;
    d.RaggioUscita[1] = 41;
    disegna();
    const auto n = raggiNote(false);
    ASSERT_GE(n.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(n.end() - 3, n.end()),
              testi({" 103.3", " 103.4", " 103.3"}));
    EXPECT_TRUE(stato().StatoComando.bParametriErrati);
    ASSERT_EQ(messaggi->shown().size(), 2u);
    EXPECT_EQ(messaggi->shown()[0].text.rfind("[Ramo 1]: Il raggio uscita era troppo grande", 0),
              0u);
    EXPECT_EQ(messaggi->shown()[1].text,
              "[Ramo 1]: Impossibile trovare un raggio di uscita con questi parametri");
}

TEST_F(Cordoli, QuasiTangenteSiDisegna) {
    // A hair further from the kerb line than tangency: a very large flare, yet a flare.
    d.LargAccesso[1] = 7.0399;
    d.RaggioIngresso[1] = 10;
    disegna();
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_TRUE(messaggi->shown().empty());
    const cad::Arc flare = svasatura({60, 7.0399, 0});
    ASSERT_FALSE(flare.isNull());
    EXPECT_GT(flare.Radius(), 1e4);
}
