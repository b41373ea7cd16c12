#include "fixture.h"

#include "platform/cad/document_state.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace cad;

namespace {
constexpr double kPi = 3.14159265358979;
double rad(double deg) { return deg / 180 * kPi; }
} // namespace

TEST(Arco, AngoliAntiorariEAmpiezza) {
    Disegno d;
    struct Caso {
        double start, end;   // degrees, as given to AddArc
        double startN, endN; // expected normalised degrees
        double total;        // expected sweep
    };
    const Caso casi[] = {
        {0, 90, 0, 90, 90},
        {350, 10, 350, 10, 20},      // crosses the X axis counter-clockwise
        {270, 90, 270, 90, 180},
        {-90, 90, 270, 90, 180},     // negative start normalised
        {90, 450, 90, 90, 360},      // equal angles: a whole turn
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.start);
        Arc a = d.ms.AddArc({1, 2, 0}, 5, rad(c.start), rad(c.end));
        EXPECT_NEAR(a.StartAngle(), rad(c.startN), 1e-12);
        EXPECT_NEAR(a.EndAngle(), rad(c.endN), 1e-12);
        EXPECT_NEAR(a.TotalAngle(), rad(c.total), 1e-12);
        EXPECT_NEAR(a.StartPoint().x, 1 + 5 * std::cos(rad(c.start)), 1e-12);
        EXPECT_NEAR(a.EndPoint().y, 2 + 5 * std::sin(rad(c.end)), 1e-12);
    }
}

TEST(Arco, ModificaAngoliERaggio) {
    Disegno d;
    Arc a = d.ms.AddArc({0, 0, 0}, 10, 0, rad(90));
    a.EndAngle(rad(-45));  // now runs from 0 counter-clockwise to 315
    EXPECT_NEAR(a.TotalAngle(), rad(315), 1e-12);
    EXPECT_NEAR(a.ArcLength(), 10 * rad(315), 1e-9);
    EXPECT_THROW(a.Radius(0), ErroreHost);
    EXPECT_DOUBLE_EQ(a.Radius(), 10);
}

TEST(Linea, AngoloELunghezza) {
    Disegno d;
    struct Caso {
        Point a, b;
        double angolo, lunghezza;
    };
    const Caso casi[] = {
        {{0, 0, 0}, {10, 0, 0}, 0, 10},
        {{0, 0, 0}, {0, 5, 0}, 90, 5},
        {{0, 0, 0}, {-3, -3, 0}, 225, std::sqrt(18.0)},
        {{1, 1, 0}, {1, -1, 0}, 270, 2},
    };
    for (const auto& c : casi) {
        Line l = d.ms.AddLine(c.a, c.b);
        EXPECT_NEAR(l.Angle(), rad(c.angolo), 1e-12);
        EXPECT_NEAR(l.Length(), c.lunghezza, 1e-12);
    }
}

TEST(IntersectWith, ArrayPiattoOrdineEModi) {
    Disegno d;
    Circle anello = d.ms.AddCircle({0, 0, 0}, 20);
    Line asse = d.ms.AddLine({60, 0, 0}, {25, 0, 0});
    // The segment stops short of the ring: nothing unless the line is extended.
    EXPECT_TRUE(asse.IntersectWith(anello, 0).empty());
    EXPECT_TRUE(asse.IntersectWith(anello, 2).empty());
    PointArray v = asse.IntersectWith(anello, 1);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0], 20, 1e-9);   // first along the line from its start
    EXPECT_NEAR(v[3], -20, 1e-9);
    EXPECT_EQ(v[2], 0.0);
    // Seen from the circle, the same two points in the circle's order.
    PointArray w = anello.IntersectWith(asse, 2);
    ASSERT_EQ(w.size(), 6u);
    EXPECT_NEAR(w[0], 20, 1e-9);
    EXPECT_NEAR(w[3], -20, 1e-9);
    EXPECT_THROW(asse.IntersectWith(anello, 4), ErroreHost);
    EXPECT_THROW(asse.IntersectWith(anello, -1), ErroreHost);
    // Entities that are no curves meet nothing.
    Text t = d.ms.AddText("x", {0, 0, 0}, 1);
    EXPECT_TRUE(t.IntersectWith(anello, 3).empty());
}

TEST(IntersectWith, ArcoConArcoEsteso) {
    Disegno d;
    // Two quarter arcs that only meet once both become circles.
    Arc a = d.ms.AddArc({0, 0, 0}, 10, 0, rad(10));
    Arc b = d.ms.AddArc({10, 0, 0}, 10, rad(170), rad(180));
    EXPECT_TRUE(a.IntersectWith(b, 0).empty());
    PointArray v = a.IntersectWith(b, 3);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0], 5, 1e-9);
    EXPECT_NEAR(v[1], std::sqrt(75.0), 1e-9);  // 60 degrees comes before 300
    EXPECT_NEAR(v[4], -std::sqrt(75.0), 1e-9);
}

TEST(Entita, HandleSopravviveAllaCancellazione) {
    Disegno d;
    Line l = d.ms.AddLine({0, 0, 0}, {1, 0, 0});
    Line copia = l;  // a second handle on the same entity
    l.Delete();
    EXPECT_TRUE(copia.isErased());
    // Every kind of call on an erased entity throws the host error, none crashes.
    EXPECT_THROW(copia.Angle(), ErroreHost);
    EXPECT_THROW(copia.StartPoint({1, 1, 0}), ErroreHost);
    EXPECT_THROW(copia.Delete(), ErroreHost);
    EXPECT_THROW(copia.GetXData(""), ErroreHost);
    EXPECT_THROW(copia.SetXData({1001}, {Value("APP")}), ErroreHost);
    EXPECT_THROW(copia.Layer(), ErroreHost);
    EXPECT_THROW(copia.Copy(), ErroreHost);
    EXPECT_THROW(copia.IntersectWith(d.ms.AddCircle({0, 0, 0}, 1), 0), ErroreHost);
    try {
        copia.Length();
        FAIL();
    } catch (const ErroreHost& e) {
        EXPECT_EQ(e.kind(), ErroreHost::Kind::Erased);
    }
    EXPECT_EQ(d.ms.Count(), 1);  // only the circle
    Entity vuota;
    EXPECT_THROW(vuota.Layer(), ErroreHost);
}

TEST(Entita, ChiusuraDelDisegnoInvalidaGliHandle) {
    Disegno d;
    Circle c = d.ms.AddCircle({0, 0, 0}, 3);
    d.app.Documents().close(d.doc);
    EXPECT_THROW(c.Radius(), ErroreHost);
    EXPECT_THROW(d.doc.ModelSpace(), ErroreHost);
    EXPECT_THROW(d.app.ActiveDocument(), ErroreHost);
}

TEST(Entita, NomiDelTipoETipoSbagliato) {
    Disegno d;
    Entity e = d.ms.AddLine({0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(e.ObjectName(), "AcDbLine");
    EXPECT_EQ(e.TypeName(), "IAcadLine");
    EXPECT_EQ(d.ms.AddText("a", {}, 1).ObjectName(), "AcDbText");
    EXPECT_EQ(d.ms.AddCircle({}, 1).ObjectName(), "AcDbCircle");
    EXPECT_TRUE(e.is<Line>());
    EXPECT_FALSE(e.is<Arc>());
    EXPECT_THROW(e.as<Circle>(), ErroreHost);
}

TEST(Entita, CopiaEScala) {
    Disegno d;
    d.doc.Layers().Add("COPIE");
    Circle c = d.ms.AddCircle({2, 0, 0}, 1);
    c.Layer("COPIE");
    c.SetXData({1001, 1000}, {Value("APP"), Value("R")});
    Circle k = c.Copy().as<Circle>();
    EXPECT_FALSE(k == c);
    EXPECT_NE(k.Handle(), c.Handle());
    EXPECT_EQ(k.Layer(), "COPIE");
    EXPECT_EQ(k.GetXData("APP").values.at(1), Value("R"));
    k.ScaleEntity({0, 0, 0}, 3);
    EXPECT_DOUBLE_EQ(k.Radius(), 3);
    EXPECT_DOUBLE_EQ(k.Center().x, 6);
    EXPECT_DOUBLE_EQ(c.Radius(), 1);  // the original is untouched
    Line l = d.ms.AddLine({0, 0, 0}, {10, 0, 0});
    l.ScaleEntity({10, 0, 0}, 1.1);  // about its end point, as the lengthening passes do
    EXPECT_NEAR(l.StartPoint().x, -1, 1e-12);
    EXPECT_NEAR(l.EndPoint().x, 10, 1e-12);
    EXPECT_THROW(l.ScaleEntity({0, 0, 0}, 0), ErroreHost);
}

TEST(Layer, RicercaSenzaMaiuscoleEStati) {
    Disegno d;
    Layers layers = d.doc.Layers();
    Layer a = layers.Add("ANULO_CAD_ASSI");
    EXPECT_EQ(layers.Add("anulo_cad_assi"), a);  // Add returns the existing layer
    EXPECT_EQ(layers.Item("Anulo_Cad_Assi").Name(), "ANULO_CAD_ASSI");
    EXPECT_THROW(layers.Item("NON_ESISTE"), ErroreHost);
    EXPECT_THROW(layers.Add("a*b"), ErroreHost);
    a.color(3);
    EXPECT_EQ(a.color(), 3);
    EXPECT_THROW(a.color(0), ErroreHost);
    // The current layer cannot be frozen, a frozen layer cannot become current.
    d.doc.ActiveLayer(a);
    EXPECT_THROW(a.Freeze(true), ErroreHost);
    Layer b = layers.Add("B");
    b.Freeze(true);
    EXPECT_THROW(d.doc.ActiveLayer(b), ErroreHost);
    EXPECT_EQ(d.doc.ActiveLayer(), a);
    // New entities land on the current layer; Layer() moves them only to layers that exist.
    Line l = d.ms.AddLine({}, {1, 0, 0});
    EXPECT_EQ(l.Layer(), "ANULO_CAD_ASSI");
    EXPECT_THROW(l.Layer("MANCANTE"), ErroreHost);
    l.Layer("b");
    EXPECT_EQ(l.Layer(), "B");
}

TEST(Layer, BloccatoRifiutaModificheECancellazione) {
    Disegno d;
    Layer bak = d.doc.Layers().Add("ANULO_CAD_BAK");
    Circle c = d.ms.AddCircle({0, 0, 0}, 5);
    c.Layer("ANULO_CAD_BAK");
    bak.Lock(true);
    try {
        c.Delete();
        FAIL();
    } catch (const ErroreHost& e) {
        EXPECT_EQ(e.kind(), ErroreHost::Kind::LockedLayer);
    }
    EXPECT_THROW(c.Radius(7), ErroreHost);
    EXPECT_DOUBLE_EQ(c.Radius(), 5);  // reading still works
    bak.Lock(false);
    c.Delete();
    EXPECT_TRUE(c.isErased());
}

TEST(Testo, AllineamentoEPunti) {
    Disegno d;
    Text t = d.ms.AddText("Ramo 1 : >", {5, 0, 0}, 2.0);
    EXPECT_EQ(t.Alignment(), 0);
    EXPECT_THROW(t.TextAlignmentPoint({1, 1, 0}), ErroreHost);  // not with left alignment
    t.Alignment(9);
    EXPECT_EQ(t.TextAlignmentPoint(), (Point{5, 0, 0}));  // the text stays where it stood
    t.TextAlignmentPoint({20, 3, 0});
    EXPECT_EQ(t.TextAlignmentPoint(), (Point{20, 3, 0}));
    EXPECT_THROW(t.Alignment(15), ErroreHost);
    EXPECT_THROW(t.StyleName("AnuloCAD"), ErroreHost);  // no such style yet
    d.doc.TextStyles().Add("AnuloCAD");
    t.StyleName("anulocad");
    EXPECT_EQ(t.StyleName(), "AnuloCAD");
    t.Rotation(rad(360 + 30));
    EXPECT_NEAR(t.Rotation(), rad(30), 1e-12);
}

TEST(Quote, Misure) {
    Disegno d;
    EXPECT_NEAR(d.ms.AddDimAligned({0, 0, 0}, {3, 4, 0}, {1, 1, 0}).Measurement(), 5, 1e-12);
    EXPECT_NEAR(d.ms.AddDimRadial({0, 0, 0}, {0, 7, 0}, 2).Measurement(), 7, 1e-12);
    EXPECT_NEAR(d.ms.AddDimDiametric({-4, 0, 0}, {4, 0, 0}, 2).Measurement(), 8, 1e-12);
    // The angular dimension measures the sector that holds its text.
    struct Caso {
        Point testo;
        double atteso;
    };
    const Caso casi[] = {{{5, 1, 0}, 30}, {{-5, -1, 0}, 330}, {{1, 5, 0}, 330}};
    for (const auto& c : casi) {
        DimAngular a = d.ms.AddDimAngular({0, 0, 0}, {10, 0, 0},
                                          {10 * std::cos(rad(30)), 10 * std::sin(rad(30)), 0}, c.testo);
        EXPECT_NEAR(a.Measurement(), rad(c.atteso), 1e-9);
    }
}

TEST(Retino, ContorniChiusiEInterni) {
    Disegno d;
    Circle esterno = d.ms.AddCircle({0, 0, 0}, 10);
    Circle isola = d.ms.AddCircle({0, 0, 0}, 4);
    Hatch h = d.ms.AddHatch(1, "AR-HBONE", true);
    EXPECT_THROW(h.AppendInnerLoop({isola}), ErroreHost);  // the outer loop comes first
    h.AppendOuterLoop({esterno});
    h.AppendInnerLoop({isola});
    h.PatternScale(0.5);
    h.Evaluate();
    EXPECT_EQ(h.NumberOfLoops(), 2);
    // A loop of a line and an arc that close, given in any order.
    Arc a = d.ms.AddArc({0, 0, 0}, 5, 0, kPi);
    Line l = d.ms.AddLine({5, 0, 0}, {-5, 0, 0});
    Hatch h2 = d.ms.AddHatch(0, "ANSI31", true);
    h2.AppendOuterLoop({l, a});
    // An open chain is refused and leaves the hatch as it was.
    Line aperta = d.ms.AddLine({-5, 0, 0}, {0, -3, 0});
    Hatch h3 = d.ms.AddHatch(0, "CROSS", true);
    EXPECT_THROW(h3.AppendOuterLoop({a, aperta}), ErroreHost);
    EXPECT_EQ(h3.NumberOfLoops(), 0);
    EXPECT_THROW(h3.AppendOuterLoop({d.ms.AddText("t", {}, 1)}), ErroreHost);
    EXPECT_THROW(h.PatternScale(-1), ErroreHost);
}

TEST(Inserimento, BloccoDefinitoEFileSenzaLettore) {
    Disegno d;
    Block def = d.doc.Blocks().Add({0, 0, 0}, "TRIANGOLO");
    def.AddLine({0, 0, 0}, {1, 0, 0});
    BlockReference r = d.ms.InsertBlock({5, 5, 0}, "triangolo", 1, 1, 1, rad(90));
    EXPECT_EQ(r.Name(), "TRIANGOLO");
    EXPECT_EQ(r.ObjectName(), "AcDbBlockReference");
    EXPECT_THROW(d.ms.InsertBlock({}, "NESSUNO", 1, 1, 1, 0), ErroreHost);
    // A drawing file needs the file reader of the drawing module.
    EXPECT_THROW(d.ms.InsertBlock({}, "C:\\dwg\\support\\x.dwg", 1, 1, 1, 0), ErroreHost);
    EXPECT_THROW(d.ms.InsertBlock({}, "TRIANGOLO", 0, 1, 1, 0), ErroreHost);
}

TEST(Input, PromptDalCopioneEAnnulla) {
    Disegno d;
    Circle c = d.ms.AddCircle({0, 0, 0}, 10);
    d.input->point({1, 2, 0}).cancel().number(2.5).point({10, 0, 0}).entity(c).point({0, 10.2, 0}).point({3, 4, 0});
    Utility u = d.doc.Utility();
    EXPECT_EQ(u.GetPoint("Centro rotatoria: "), (Point{1, 2, 0}));
    try {
        u.GetPoint(Point{1, 2, 0}, "Secondo punto: ");
        FAIL();
    } catch (const ErroreHost& e) {
        EXPECT_EQ(e.kind(), ErroreHost::Kind::Cancelled);
    }
    EXPECT_DOUBLE_EQ(u.GetDistance(), 2.5);
    EXPECT_DOUBLE_EQ(u.GetDistance(Point{4, 0, 0}, "Distanza: "), 6);
    EXPECT_EQ(u.GetEntity("Selezionare: ").entity, c);
    EXPECT_EQ(u.GetEntity("Selezionare: ").entity, c);  // a pick near the circle takes it
    EXPECT_NEAR(u.GetAngle(Point{0, 0, 0}, "Angolo: "), std::atan2(4.0, 3.0), 1e-12);
    ASSERT_EQ(d.input->asked().size(), 7u);
    EXPECT_EQ(d.input->asked()[1].basePoint, (Point{1, 2, 0}));
    EXPECT_EQ(d.input->asked()[1].message, "Secondo punto: ");
    // An exhausted script is the test's fault and is not swallowed as a cancel.
    EXPECT_THROW(u.GetPoint(), std::logic_error);
}

TEST(Utility, PuntoPolareEAngolo) {
    Disegno d;
    Utility u = d.doc.Utility();
    Point p = u.PolarPoint({1, 1, 0}, rad(90), 5);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 6, 1e-12);
    EXPECT_NEAR(u.AngleFromXAxis({0, 0, 0}, {-1, -1, 0}), rad(225), 1e-12);
    EXPECT_EQ(u.AngleFromXAxis({2, 2, 0}, {2, 2, 0}), 0.0);
    u.Prompt("AnuloCAD caricato correttamente.");
    EXPECT_EQ(d.doc.commandLine().back(), "AnuloCAD caricato correttamente.");
}

namespace {
struct Ascoltatore : ApplicationEvents {
    std::vector<std::pair<std::string, Value>> visti;
    void SysVarChanged(const std::string& n, const Value& v) override { visti.emplace_back(n, v); }
};
} // namespace

TEST(Variabili, TipiENotifica) {
    Disegno d;
    auto primo = std::make_shared<Ascoltatore>();
    auto secondo = std::make_shared<Ascoltatore>();
    d.app.bindEvents(primo);
    d.app.bindEvents(secondo);  // binding again replaces the first listener
    d.doc.SetVariable("useri1", Value(std::int16_t{4}));
    EXPECT_EQ(d.doc.GetVariable("USERI1"), Value(std::int16_t{4}));
    d.doc.SetVariable("USERI1", Value(9.0));  // a whole real is taken as an integer
    EXPECT_EQ(d.doc.GetVariable("USERI1").asInteger(), 9);
    EXPECT_THROW(d.doc.SetVariable("USERI1", Value("4")), ErroreHost);
    EXPECT_THROW(d.doc.SetVariable("USERI1", Value(4.5)), ErroreHost);
    EXPECT_THROW(d.doc.SetVariable("MEASUREMENT", Value(std::int16_t{2})), ErroreHost);
    EXPECT_THROW(d.doc.GetVariable("NONESISTE"), ErroreHost);
    EXPECT_EQ(d.doc.GetVariable("measurement").asInteger(), 1);
    EXPECT_TRUE(primo->visti.empty());
    ASSERT_EQ(secondo->visti.size(), 2u);
    EXPECT_EQ(secondo->visti[0].first, "USERI1");
    EXPECT_EQ(secondo->visti[1].second.asInteger(), 9);
    // CLAYER follows the current layer.
    d.doc.Layers().Add("X");
    d.doc.SetVariable("CLAYER", Value("x"));
    EXPECT_EQ(d.doc.ActiveLayer().Name(), "X");
}

TEST(Richieste, ZoomERegenRegistrati) {
    Disegno d;
    d.app.ZoomCenter({1, 2, 0}, 80);
    d.app.ZoomExtents();
    d.doc.Regen(1);
    d.doc.SendCommand("\x1b\x1b");
    EXPECT_EQ(d.app.state()->requests.size(), 2u);
    EXPECT_EQ(d.app.state()->requests[0].magnification, 80);
    ASSERT_EQ(d.doc.requests().size(), 2u);
    EXPECT_EQ(d.doc.requests()[1].command, "\x1b\x1b");
    EXPECT_THROW(d.app.ZoomCenter({}, 0), ErroreHost);
}
