// The arm axis: picked from two points or rebuilt from stored ones, met with the
// outer circle, turned to run outwards from the ring point, labelled beyond the
// far point, and the pick's ways out (a miss, a bad answer, Escape).
#include "data/cls_qix_2013.h"
#include "data/geometria.h"
#include "prova_motore.h"

using namespace anulo;

namespace {

class Asse : public prova::ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        disegnaAnello();
        doc.clearRequests();
        messaggi->clear();
    }
    // As the axis button does before the pick: the arm's tag, the old group erased.
    bool pick(int ramo) {
        ImpostaTagRamo(ramo);
        return DefinisciAsseRamo(ramo);
    }
    static void vicino(const cad::Point& a, const cad::Point& b) {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
    }
    static double normale(double a) { return std::remainder(a, 2 * prova::kPi); }
    const auto& e() const { return stato().EntitaRamo; }
    const auto& d() const { return stato().DatiRamo; }
};

} // namespace

TEST_F(Asse, CasiDelPick) {
    struct Caso {
        const char* nome;
        cad::Point P, Q;
        cad::Point inizio, fine; // of the axis line afterwards
        cad::Point L1, L2;       // label anchors
        const char* numero;
        int allineamento;
    };
    const Caso casi[] = {
        // Both picks outside: the ring point nearer the far end.
        {"fuori",
         {60, 0, 0},
         {25, 0, 0},
         {20, 0, 0},
         {60, 0, 0},
         {80, 0, 0},
         {80, 2, 0},
         "< : Ramo 1",
         11},
        // The same picked the other way: same axis, labels inside the ring until the arm places
        // them.
        {"invertiti",
         {25, 0, 0},
         {60, 0, 0},
         {20, 0, 0},
         {60, 0, 0},
         {5, 0, 0},
         {5, 2, 0},
         "Ramo 1 : >",
         9},
        {"al centro",
         {60, 0, 0},
         {0, 0, 0},
         {20, 0, 0},
         {60, 0, 0},
         {80, 0, 0},
         {80, 2, 0},
         "< : Ramo 1",
         11},
        // Across the ring, both ends equally far: the second point stays the end.
        {"attraverso",
         {60, 0, 0},
         {-60, 0, 0},
         {20, 0, 0},
         {-60, 0, 0},
         {80, 0, 0},
         {80, 2, 0},
         "< : Ramo 1",
         11},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        input->point(c.P).point(c.Q);
        ASSERT_TRUE(pick(1));
        const cad::Line asse = e().LineaAsseRamo[1];
        vicino(asse.StartPoint(), c.inizio);
        vicino(asse.EndPoint(), c.fine);
        EXPECT_EQ(asse.Layer(), "ANULO_CAD_ASSI");
        // The direction a modification shows for these points, read from a record, is the
        // direction of the axis the pick drew.
        const auto direzione = DirezioneAsseRamo(c.P, c.Q, stato().DatiAnello.CentroRotatoria,
                                                 stato().DatiAnello.RaggioEsterno);
        ASSERT_TRUE(direzione);
        EXPECT_NEAR(*direzione, asse.Angle(), 1e-9);
        const cad::Line radiale = e().LineaRadialeRamo[1];
        vicino(radiale.StartPoint(), {0, 0, 0});
        vicino(radiale.EndPoint(), c.inizio);
        EXPECT_EQ(radiale.Layer(), "ANULO_CAD_COSTRUZIONI");
        EXPECT_EQ(d().AsseX1[1], c.P.x);
        EXPECT_EQ(d().AsseY1[1], c.P.y);
        EXPECT_EQ(d().AsseX2[1], c.Q.x);
        EXPECT_EQ(d().AsseY2[1], c.Q.y);
        const cad::Text numero = e().TestoRamo[1], nome = e().TestoNomeRamo[1];
        EXPECT_EQ(numero.TextString(), c.numero);
        EXPECT_EQ(numero.Alignment(), c.allineamento);
        EXPECT_EQ(nome.Alignment(), c.allineamento);
        vicino(numero.TextAlignmentPoint(), c.L1);
        vicino(nome.TextAlignmentPoint(), c.L2);
        EXPECT_NEAR(normale(numero.Rotation()), 0, 1e-9); // both read left to right
        EXPECT_EQ(numero.Height(), 2.0);
        EXPECT_EQ(nome.Height(), 1.0);
        EXPECT_EQ(numero.StyleName(), "AnuloCAD");
        EXPECT_EQ(nome.TextString(), "A - Via 1");
        for (const cad::Entity& x :
             {cad::Entity(asse), cad::Entity(radiale), cad::Entity(numero), cad::Entity(nome)})
            EXPECT_EQ(prova::tagDi(x), "Ramo1AsseRamo");
        EXPECT_EQ(numero.Layer(), "ANULO_CAD_TESTO");
        // The next pick starts from a fresh tag, as the page sets it.
        for (const cad::Entity& x : conTag("Ramo1AsseRamo"))
            cad::Entity(x).Delete();
    }
    EXPECT_EQ(input->remaining(), 0u);
    EXPECT_TRUE(messaggi->shown().empty());
}

// Points a record may hold that no sensible pick gives: the direction worked
// out from them is still the one of the axis the pick draws.
TEST_F(Asse, LaDirezioneDaiPuntiEQuellaDellAsseDisegnato) {
    const std::pair<cad::Point, cad::Point> casi[] = {
        {{10, 0, 0}, {5, 0, 0}},      // both inside: the axis runs from the ring inwards
        {{5, 0, 0}, {10, 0, 0}},      // the same the other way
        {{-15, 0, 0}, {60, 0, 0}},    // the far point inside, across the centre
        {{60, 30, 0}, {-20, -10, 0}}, // a slanting line across the ring
        {{30, -40, 0}, {0, 0, 0}},
    };
    for (const auto& [P, Q] : casi) {
        SCOPED_TRACE(testing::Message() << P.x << "," << P.y << " -> " << Q.x << "," << Q.y);
        input->point(P).point(Q);
        ASSERT_TRUE(pick(2));
        const auto direzione = DirezioneAsseRamo(P, Q, stato().DatiAnello.CentroRotatoria,
                                                 stato().DatiAnello.RaggioEsterno);
        ASSERT_TRUE(direzione);
        EXPECT_NEAR(*direzione, e().LineaAsseRamo[2].Angle(), 1e-9);
        for (const cad::Entity& x : conTag("Ramo2AsseRamo"))
            cad::Entity(x).Delete();
    }
    // A line that misses the ring has no axis to show.
    EXPECT_FALSE(DirezioneAsseRamo({60, 30, 0}, {50, 30, 0}, {0, 0, 0}, 20));
}

TEST_F(Asse, PromptZoomERecord) {
    input->point({60, 0, 0}).point({25, 0, 0});
    ASSERT_TRUE(pick(3));
    ASSERT_EQ(input->asked().size(), 2u);
    EXPECT_EQ(input->asked()[0].message, "Primo punto asse ingresso 3: ");
    EXPECT_FALSE(input->asked()[0].basePoint);
    EXPECT_EQ(input->asked()[1].message, "Secondo punto asse ingresso 3: ");
    EXPECT_EQ(input->asked()[1].basePoint, (cad::Point{60, 0, 0}));
    ASSERT_FALSE(richiesteApp().empty());
    EXPECT_EQ(richiesteApp().front().kind, cad::ViewRequest::ZoomCenter);
    EXPECT_EQ(richiesteApp().front().center, (cad::Point{0, 0, 0}));
    EXPECT_EQ(richiesteApp().front().magnification, 80);
    // The record in memory holds the new axis points of arm 3.
    const auto& v = *stato().XDataRotatoria.ValoriXDataRotatoria;
    EXPECT_EQ(v.at(kInizioRami + 2 * kBloccoRamo + 13), cad::Value(60.0));
    EXPECT_EQ(v.at(kInizioRami + 2 * kBloccoRamo + 15), cad::Value(25.0));
    EXPECT_EQ(conTag("Ramo3AsseRamo").size(), 4u);
}

TEST_F(Asse, MancatoPoiNuovoPick) {
    input->point({60, 30, 0}).point({50, 30, 0}).point({60, 0, 0}).point({25, 0, 0});
    ASSERT_TRUE(pick(1));
    ASSERT_EQ(messaggi->shown().size(), 1u);
    const auto& m = messaggi->shown()[0];
    EXPECT_EQ(m.text, "[Ramo 1]: L'asse non interseca la circonferenza esterna della rotatoria!");
    EXPECT_EQ(m.flags, 4112);
    EXPECT_EQ(m.title, " Informazione");
    // Only the second axis remains, and the zoom was not repeated.
    EXPECT_EQ(conTag("Ramo1AsseRamo").size(), 4u);
    vicino(e().LineaAsseRamo[1].StartPoint(), {20, 0, 0});
    EXPECT_EQ(d().AsseY1[1], 0);
    int zoom = 0;
    for (const auto& r : richiesteApp())
        zoom += r.kind == cad::ViewRequest::ZoomCenter;
    EXPECT_EQ(zoom, 1);
    EXPECT_EQ(stato().XDataEntita.ValoriXData[1], cad::Value("Ramo1AsseRamo"));
}

TEST_F(Asse, RispostaNonValidaRichiedeSoloQuelPunto) {
    input->number(5).point({60, 0, 0}).number(7).point({25, 0, 0});
    ASSERT_TRUE(pick(1));
    ASSERT_EQ(input->asked().size(), 4u);
    EXPECT_EQ(input->asked()[1].message, "Primo punto asse ingresso 1: ");
    EXPECT_EQ(input->asked()[2].message, "Secondo punto asse ingresso 1: ");
    EXPECT_EQ(input->asked()[3].message, "Secondo punto asse ingresso 1: ");
    EXPECT_EQ(input->asked()[3].basePoint, (cad::Point{60, 0, 0}));
    vicino(e().LineaAsseRamo[1].EndPoint(), {60, 0, 0});
}

TEST_F(Asse, EscInterrompeIlPick) {
    struct Caso {
        const char* nome;
        std::function<void(cad::ScriptedInput&)> copione;
    };
    const Caso casi[] = {
        {"primo punto", [](cad::ScriptedInput& s) { s.cancel(); }},
        {"secondo punto",
         [](cad::ScriptedInput& s) {
             s.point({60, 0, 0}).cancel();
         }},
        {"dopo un mancato",
         [](cad::ScriptedInput& s) {
             s.point({60, 30, 0}).point({50, 30, 0}).cancel();
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // An axis the page erased before the pick.
        input->point({60, 0, 0}).point({25, 0, 0});
        ASSERT_TRUE(pick(1));
        for (const cad::Entity& x : conTag("Ramo1AsseRamo"))
            cad::Entity(x).Delete();
        c.copione(*input);
        EXPECT_FALSE(pick(1));
        EXPECT_EQ(input->remaining(), 0u);
        EXPECT_TRUE(conTag("Ramo1AsseRamo").empty());
        EXPECT_TRUE(e().LineaAsseRamo[1].isNull());
        EXPECT_TRUE(e().TestoRamo[1].isNull());
        EXPECT_TRUE(e().TestoNomeRamo[1].isNull());
        EXPECT_TRUE(e().LineaRadialeRamo[1].isNull());
    }
}

TEST_F(Asse, SenzaInputIlPickFinisce) {
    // Asking again cannot help when there is no one to answer.
    app.setInputProvider(nullptr);
    EXPECT_FALSE(pick(1));
    EXPECT_TRUE(conTag("Ramo1AsseRamo").empty());
}

TEST_F(Asse, EtichetteA0A90EA270Gradi) {
    // The direction from the far point towards the ring decides the form; at
    // exactly 270 degrees the axis counts as pointing right.
    struct Caso {
        const char* nome;
        cad::Point P, Q, L1, L2;
        const char* numero;
        int allineamento;
        double rotazione; // beyond the axis angle
    };
    const double mezzo = ClsQix().Gtr(180);
    const Caso casi[] = {
        {"0", {-60, 0, 0}, {-25, 0, 0}, {-80, 0, 0}, {-80, 2, 0}, "Ramo 1 : >", 9, 2 * mezzo},
        {"90", {0, -60, 0}, {0, -25, 0}, {0, -80, 0}, {2, -80, 0}, "< : Ramo 1", 11, mezzo},
        {"270", {0, 60, 0}, {0, 25, 0}, {0, 80, 0}, {2, 80, 0}, "Ramo 1 : >", 9, 2 * mezzo},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ImpostaTagRamo(1);
        ASSERT_TRUE(RicostruisciAsseRamo(1, c.P.x, c.P.y, c.Q.x, c.Q.y));
        const cad::Text numero = e().TestoRamo[1], nome = e().TestoNomeRamo[1];
        EXPECT_EQ(numero.TextString(), c.numero);
        EXPECT_EQ(numero.Alignment(), c.allineamento);
        EXPECT_EQ(nome.Alignment(), c.allineamento);
        vicino(numero.TextAlignmentPoint(), c.L1);
        vicino(nome.TextAlignmentPoint(), c.L2);
        const double a =
            cad::Line(e().LineaAsseRamo[1]).Angle(); // now outwards: the first direction + 180
        EXPECT_NEAR(normale(numero.Rotation() - (a - mezzo + c.rotazione)), 0, 1e-9);
        EXPECT_NEAR(normale(nome.Rotation() - numero.Rotation()), 0, 1e-12);
        for (const cad::Entity& x : conTag("Ramo1AsseRamo"))
            cad::Entity(x).Delete();
    }
}

TEST_F(Asse, RicostruzioneDaiPuntiMemorizzati) {
    stato().DatiAnello.CentroRotatoria = {5, 5, 0}; // stale: the rebuild reads the circle
    stato().DatiAnello.RaggioEsterno = 3;
    stato().StatoComando.bCancellaTesti = false;
    ImpostaTagProgetto("Rotonda"); // the tag of the ring: the rebuild sets its own
    ASSERT_TRUE(RicostruisciAsseRamo(3, 0, 60, 0, 25)); // reaches the ring only extended
    EXPECT_EQ(stato().DatiAnello.CentroRotatoria, (cad::Point{0, 0, 0}));
    EXPECT_EQ(stato().DatiAnello.RaggioEsterno, 20);
    EXPECT_TRUE(stato().StatoComando.bCancellaTesti);
    EXPECT_EQ(stato().Geometria.PuntoAsseA, (cad::Point{0, 60, 0}));
    EXPECT_EQ(stato().Geometria.PuntoAsseB, (cad::Point{0, 25, 0}));
    EXPECT_EQ(conTag("Ramo3AsseRamo").size(), 4u);
    const auto& dd = d();
    EXPECT_EQ(dd.AsseX1[3], 0);
    EXPECT_EQ(dd.AsseY1[3], 60);
    EXPECT_EQ(dd.AsseY2[3], 25);
    const cad::Point inizio = e().LineaAsseRamo[3].StartPoint(),
                     fine = e().LineaAsseRamo[3].EndPoint();
    vicino(inizio, {0, 20, 0});
    vicino(fine, {0, 60, 0});

    // A second rebuild from what was stored draws the same axis.
    for (const cad::Entity& x : conTag("Ramo3AsseRamo"))
        cad::Entity(x).Delete();
    ASSERT_TRUE(RicostruisciAsseRamo(3, dd.AsseX1[3], dd.AsseY1[3], dd.AsseX2[3], dd.AsseY2[3]));
    EXPECT_EQ(e().LineaAsseRamo[3].StartPoint(), inizio);
    EXPECT_EQ(e().LineaAsseRamo[3].EndPoint(), fine);
    EXPECT_TRUE(messaggi->shown().empty());
    EXPECT_TRUE(input->asked().empty());
}

TEST_F(Asse, RicostruzioneMancataPassaAlPick) {
    input->point({0, -60, 0}).point({0, -25, 0});
    ASSERT_TRUE(RicostruisciAsseRamo(2, 60, 30, 50, 30));
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_EQ(messaggi->shown()[0].text,
              "[Ramo 2]: L'asse non interseca più la circonferenza esterna della rotatoria!\n"
              "E' necessario ridefinire la posizione dell'asse ramo.");
    EXPECT_EQ(messaggi->shown()[0].flags, 4112);
    EXPECT_EQ(RichiesteFinestraHost(), (std::vector<std::string>{"AttivaAutoCAD"}));
    EXPECT_TRUE(d().AsseModificato[2]);
    EXPECT_EQ(input->asked().size(), 2u);
    // Only the picked axis stands, tagged like any axis group, and its points are the ones kept.
    const auto gruppo = conTag("Ramo2AsseRamo");
    EXPECT_EQ(gruppo.size(), 4u);
    EXPECT_EQ(entita().size(), 11u + 4u);
    vicino(e().LineaAsseRamo[2].StartPoint(), {0, -20, 0});
    EXPECT_EQ(d().AsseY1[2], -60);
    EXPECT_EQ(stato().Geometria.PuntoAsseA, (cad::Point{0, -60, 0}));
    EXPECT_EQ(stato().Geometria.PuntoAsseB, (cad::Point{0, -25, 0}));
}

TEST_F(Asse, RicostruzioneMancataEPickAnnullato) {
    input->cancel();
    EXPECT_FALSE(RicostruisciAsseRamo(2, 60, 30, 50, 30));
    EXPECT_TRUE(d().AsseModificato[2]);
    EXPECT_TRUE(conTag("Ramo2AsseRamo").empty());
    EXPECT_TRUE(e().LineaAsseRamo[2].isNull());
    // The stored points are those of before.
    EXPECT_EQ(d().AsseX1[2], 0);
}

TEST_F(Asse, RicostruzioneSenzaAnelloVaAlChiamante) {
    stato().EntitaAnello.CerchioEsterno.Delete();
    EXPECT_THROW(RicostruisciAsseRamo(1, 60, 0, 25, 0), cad::ErroreHost);
}
