/*
 * Checks the data and selection side of drawing entities: extended data kept per application, the
 * number a value denotes, wildcard matching, and selection sets filtered by type and layer.
 * Extended data and filters travel the same way, as a vector of codes and a vector of values
 * paired by position. Most selection tests start from one mixed drawing of eight entities, and
 * their expected counts follow from what its constructor adds and in which order. The later tests
 * erase entities while sets still hold them, since the sets must shrink at once.
 */
#include "fixture.h"

#include "platform/cad/wildcard.h"
#include "support/locale_c.h"

#include <gtest/gtest.h>

using namespace cad;

namespace {

// The iterator pair converts each int to 16 bits, so the tests can write plain literals. Nothing
// checks the range: a code must fit in an int16_t.
std::vector<std::int16_t> codici(std::initializer_list<int> l) {
    return std::vector<std::int16_t>(l.begin(), l.end());
}

// Leader is left out of this list, so the mixed drawing holds one entity that the type filter must
// drop.
const char* kTipiRotatoria = "Line,Arc,Circle,Dimension,Hatch,Text,Insert";

} // namespace

TEST(DatiEstesi, SostituzioneSulPostoOrdineETipi) {
    Disegno d;
    Circle c = d.ms.AddCircle({0, 0, 0}, 20);
    EXPECT_TRUE(c.GetXData("").empty());
    c.SetXData(codici({1001, 1000}), {Value("AnuloCAD - Rotonda"), Value("R")});
    c.SetXData(codici({1001, 1000}), {Value("ALTRA"), Value("x")});
    // The record replaces the tag of the same application in place, ahead of ALTRA.
    c.SetXData(codici({1001, 1000, 1040, 1040, 1070, 1040}),
               {Value("AnuloCAD - Rotonda"), Value("R"), Value(6.5), Value("6,5"), Value(std::int16_t{2}),
                Value(std::int16_t{3})});
    XData tutto = c.GetXData("");
    // Six codes from the replaced record come first, then the two of ALTRA, which makes index 6
    // the name of the second application.
    ASSERT_EQ(tutto.codes, codici({1001, 1000, 1040, 1040, 1070, 1040, 1001, 1000}));
    EXPECT_EQ(tutto.values[0], Value("AnuloCAD - Rotonda"));
    EXPECT_EQ(tutto.values[6], Value("ALTRA"));
    // Values keep the kind they were given, even a text or an integer under 1040.
    EXPECT_TRUE(tutto.values[2].isDouble());
    EXPECT_TRUE(tutto.values[3].isString());
    EXPECT_TRUE(tutto.values[4].isInt16());
    EXPECT_TRUE(tutto.values[5].isInt16());
    // and every reader of the record gets the number they denote.
    EXPECT_EQ(tutto.values[3].toNumber(), 6.5);
    EXPECT_EQ(tutto.values[5].toNumber(), 3.0);
    // One application by name, letter case ignored.
    XData altra = c.GetXData("altra");
    EXPECT_EQ(altra.codes, codici({1001, 1000}));
    EXPECT_TRUE(c.GetXData("NESSUNA").empty());
    // A name alone removes that application's data.
    c.SetXData(codici({1001}), {Value("ALTRA")});
    // Eight codes less the two of ALTRA.
    EXPECT_EQ(c.GetXData("").codes.size(), 6u);
    auto app = d.doc.registeredApplications();
    // The test never registers the name itself: writing the data has to do it.
    EXPECT_NE(std::find(app.begin(), app.end(), "AnuloCAD - Rotonda"), app.end());
}

TEST(DatiEstesi, ChiamateRifiutateNonCambianoNulla) {
    Disegno d;
    Line l = d.ms.AddLine({}, {1, 0, 0});
    l.SetXData(codici({1001, 1000}), {Value("A"), Value("Ramo1")});
    struct Caso {
        const char* perche;
        std::vector<std::int16_t> codes;
        std::vector<Value> values;
    };
    // All cases run on the same line, so a refused call that had written something would show in
    // the check right after it. The case with code 8 is the strictest: its first two pairs are
    // valid and name application A again, so storing pairs before checking them all would turn
    // Ramo1 into v.
    const Caso casi[] = {
        {"first code is not an application", codici({1000, 1000}), {Value("x"), Value("y")}},
        {"lengths differ", codici({1001, 1000}), {Value("A")}},
        {"empty", {}, {}},
        {"code outside extended data", codici({1001, 1000, 8}), {Value("A"), Value("v"), Value("L")}},
        {"application name not a text", codici({1001, 1000}), {Value(1.0), Value("v")}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        EXPECT_THROW(l.SetXData(c.codes, c.values), ErroreHost);
        EXPECT_EQ(l.GetXData("").values, (std::vector<Value>{Value("A"), Value("Ramo1")}));
    }
}

TEST(Valore, NumeroDaTesto) {
    struct Caso {
        Value v;
        std::optional<double> atteso;
    };
    // Comma and point both serve as the decimal separator, but only one may appear. Blanks around
    // the number and a leading plus are accepted, a second sign is not. 1e999 exceeds the range of
    // a double and gives no number rather than infinity.
    const Caso casi[] = {
        {Value("6,5"), 6.5},           {Value("6.5"), 6.5},
        {Value(" 12 "), 12.0},         {Value("1,2,3"), std::nullopt},
        {Value("abc"), std::nullopt},  {Value(""), std::nullopt},
        {Value(std::int16_t{7}), 7.0}, {Value(), std::nullopt},
        {Value("+2,5"), 2.5},          {Value("+-2"), std::nullopt},
        {Value("1e3"), 1000.0},        {Value("1e999"), std::nullopt},
    };
    // The same in an Italian session, whose C library reads a comma only.
    for (const char* locale : {"C", LocaleC::kItaliano}) {
        // A named object, so that it lives through the whole inner loop; a temporary would be gone
        // before the first conversion.
        LocaleC l(locale);
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(locale) + " " + c.v.toString());
            // Optionals are compared, so a text that is no number cannot pass as 0.
            EXPECT_EQ(c.v.toNumber(), c.atteso);
        }
    }
}

TEST(Wildcard, Tabella) {
    struct Caso {
        const char* testo;
        const char* modello;
        bool atteso;
    };
    // The pattern must cover the whole text: LWPOLYLINE does not match Line. A comma separates
    // alternatives, # takes a digit, @ a letter, a point a character such as the hyphen, and a
    // backquote makes the next character literal. A tilde negates the pattern when it leads it, or
    // the set when it stands just inside the brackets.
    const Caso casi[] = {
        {"ANULO_CAD_ASSI", "ANULO_CAD_*", true},
        {"anulo_cad_assi", "ANULO_CAD_*", true},   // letter case ignored
        {"ANULO_CADX", "ANULO_CAD_*", false},
        {"0", "ANULO_CAD_*", false},
        {"LINE", "Line,Arc,Circle", true},
        {"CIRCLE", "Line,Arc,Circle", true},
        {"LWPOLYLINE", "Line,Arc,Circle", false},
        {"Ramo3", "Ramo#", true},
        {"RamoX", "Ramo#", false},
        {"A1", "@#", true},
        {"B", "[ABC]", true},
        {"D", "[A-C]", false},
        {"D", "[~A-C]", true},
        {"ANULO_CAD_BAK", "~ANULO_CAD_BAK", false},
        {"ANULO_CAD_TESTO", "~ANULO_CAD_BAK", true},
        {"A*B", "A`*B", true},
        {"AXB", "A`*B", false},
        {"A-B", "A.B", true},
        {"", "*", true},
        {"ABC", "A?C", true},
        {"ABBBC", "A*B*C", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.testo) + " ~ " + c.modello);
        EXPECT_EQ(wildcardMatch(c.testo, c.modello), c.atteso);
    }
}

namespace {

// A small drawing with entities of every filtered type on several layers.
struct DisegnoMisto : Disegno {
    DisegnoMisto() {
        for (const char* l : {"ANULO_CAD_DISEGNO", "ANULO_CAD_TESTO", "ANULO_CAD_QUOTE", "ALTRO",
                              "anulo_cad_minuscolo", "ANULO_CAD_CONGELATO"})
            doc.Layers().Add(l);
        // The entity is passed by value and the results below are dropped, so the layer change
        // must reach the drawing through the handle.
        auto su = [](Entity e, const char* layer) {
            e.Layer(layer);
            return e;
        };
        su(ms.AddLine({0, 0, 0}, {10, 0, 0}), "ANULO_CAD_DISEGNO");
        su(ms.AddArc({0, 0, 0}, 5, 0, 1), "ANULO_CAD_DISEGNO");
        su(ms.AddCircle({0, 0, 0}, 5), "anulo_cad_minuscolo");
        su(ms.AddText("Ramo 1", {0, 0, 0}, 2), "ANULO_CAD_TESTO");
        su(ms.AddDimAligned({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), "ANULO_CAD_QUOTE");
        su(ms.AddLine({0, 0, 0}, {0, 10, 0}), "ALTRO");
        su(ms.AddLeader({{0, 0, 0}, {1, 1, 0}}, Entity(), 1), "ANULO_CAD_DISEGNO");  // not in the type list
        // Keep this one last: the selection of the last entity relies on it lying on the frozen
        // layer.
        su(ms.AddCircle({50, 50, 0}, 1), "ANULO_CAD_CONGELATO");
        doc.Layers().Item("ANULO_CAD_CONGELATO").Freeze(true);
    }
};

} // namespace

TEST(Selezione, FiltriPerTipoELayer) {
    DisegnoMisto d;
    struct Caso {
        const char* tipi;   // nullptr: no type condition
        const char* layer;  // nullptr: no layer condition
        int attesi;
    };
    // The first row counts 6: of the eight entities it loses the leader by type and the line on
    // ALTRO by layer. The second row also loses the text, hence 5.
    const Caso casi[] = {
        {kTipiRotatoria, "ANULO_CAD_*", 6}, // texts included
        {"Line,Arc,Circle,Dimension,Hatch,Insert", "ANULO_CAD_*", 5},
        {"line", nullptr, 2}, // type names ignore case
        {nullptr, "ALTRO", 1},
        {nullptr, nullptr, 8}, // the whole drawing, frozen layers too
        {nullptr, "ANULO_CAD_CONGELATO", 1},
        {"LEADER", "ANULO_CAD_*", 1},
        {"Hatch,Insert", nullptr, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipi ? c.tipi : "-") + " / " + (c.layer ? c.layer : "-"));
        SelectionSet s = d.doc.SelectionSets().Add("PROVA");
        std::vector<std::int16_t> codes;
        std::vector<Value> values;
        if (c.tipi) {
            codes.push_back(0);
            values.emplace_back(c.tipi);
        }
        if (c.layer) {
            codes.push_back(8);
            values.emplace_back(c.layer);
        }
        s.Select(5, {}, {}, codes, values);
        EXPECT_EQ(s.Count(), c.attesi);
        // Frees the name for the next case, since a name already in use is refused.
        s.Delete();
        EXPECT_THROW(s.Count(), ErroreHost);
    }
}

TEST(Selezione, NomiDeiGruppiEFinestre) {
    DisegnoMisto d;
    SelectionSets sets = d.doc.SelectionSets();
    SelectionSet s = sets.Add("CancellaRotatoria");
    EXPECT_THROW(sets.Add("cancellarotatoria"), ErroreHost);  // the name is taken
    EXPECT_EQ(sets.Item("CANCELLAROTATORIA").Name(), "CancellaRotatoria");
    EXPECT_THROW(s.Select(2), ErroreHost);
    EXPECT_THROW(s.Select(5, {}, {}, codici({99}), {Value("x")}), ErroreHost);
    // Window: only what lies wholly inside; crossing: what touches it.
    s.Select(0, {-1, -1, 0}, {11, 0.5, 0});
    // The window stops at y = 0.5, so the vertical line, 10 high, and the circle of radius 5 reach
    // outside it.
    EXPECT_EQ(s.Count(), 1);  // the horizontal line
    s.Clear();
    s.Select(1, {-1, -1, 0}, {11, 0.5, 0});
    // Both lines, the arc, the circle and the leader touch the window by their geometry alone,
    // which makes five. The bound is a minimum so that the extents of text and dimension do not
    // matter.
    EXPECT_GE(s.Count(), 5);
    s.Clear();
    s.Select(4);
    EXPECT_EQ(s.Count(), 0);  // the last entity lies on a frozen layer
    d.doc.Layers().Item("ANULO_CAD_CONGELATO").Freeze(false);
    s.Select(4);
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Item(0).Layer(), "ANULO_CAD_CONGELATO");
    s.Clear();
    // The point is 0.1 from the line and about 3 from the circle of radius 5.
    s.SelectAtPoint({8, 0.1, 0});  // the line is nearest
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Item(0).ObjectName(), "AcDbLine");
}

TEST(Selezione, CancellareRimuoveDaOgniGruppo) {
    DisegnoMisto d;
    SelectionSet a = d.doc.SelectionSets().Add("A");
    SelectionSet b = d.doc.SelectionSets().Add("B");
    a.Select(5, {}, {}, codici({0}), {Value("LINE")});
    b.Select(5);
    ASSERT_EQ(a.Count(), 2);
    const int inB = b.Count();
    // Both handles are taken before the erase, because it shifts the positions in the set.
    Entity prima = a.Item(0);
    Entity seconda = a.Item(1);
    prima.Delete();
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(a.Item(0), seconda);  // the next entity moves into the freed position
    EXPECT_EQ(b.Count(), inB - 1);
    for (const auto& e : b.entities()) EXPECT_FALSE(e == prima);
}

TEST(Selezione, PercorsoCheCancellaEsaminaOgniEntitaUnaVolta) {
    // The eraser's walk: index from 0, count read again at every step, one step
    // back after each erase. Every entity must be examined exactly once.
    Disegno d;
    d.doc.Layers().Add("ANULO_CAD_DISEGNO");
    // New lines land on the active layer, so the loop below sets none.
    d.doc.ActiveLayer(d.doc.Layers().Item("ANULO_CAD_DISEGNO"));
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        Line l = d.ms.AddLine({double(i), 0, 0}, {double(i), 1, 0});
        l.SetXData(codici({1001, 1000}), {Value("AnuloCAD - P"), Value(i % 3 == 0 ? "Ramo1" : "Ramo2")});
    }
    SelectionSet s = d.doc.SelectionSets().Add("W");
    s.Select(5, {}, {}, codici({0, 8}), {Value(kTipiRotatoria), Value("ANULO_CAD_*")});
    // One counter per line, found again from its start x, which equals the index it was created
    // with.
    std::vector<int> esaminate(n, 0);
    int cancellate = 0;
    // At i = 0 the line is Ramo1 and is erased; i drops to -1 and the loop brings it back to 0,
    // where the line created second now stands. Without the step back that line would be skipped,
    // and with a count read only once the index would run past the end.
    for (int i = 0; i < s.Count(); ++i) {
        Line l = s.Item(i).as<Line>();
        esaminate[static_cast<int>(l.StartPoint().x)]++;
        if (l.GetXData("").values[1] == Value("Ramo1")) {
            l.Delete();
            ++cancellate;
            --i;
        }
    }
    EXPECT_EQ(cancellate, n / 3);
    // Counting the ones catches both faults: a skipped line leaves 0, a repeated one leaves 2.
    EXPECT_EQ(std::count(esaminate.begin(), esaminate.end(), 1), n);
    EXPECT_EQ(d.ms.Count(), n - n / 3);
    EXPECT_EQ(s.Count(), n - n / 3);
}

TEST(Selezione, SullaSchermataDalCopione) {
    DisegnoMisto d;
    auto tutte = d.ms.entities();
    // Queues two answers, used up in order: the first SelectOnScreen gets all the entities and its
    // filter keeps the one text, the second gets the cancel and throws.
    d.input->selection(tutte).cancel();
    SelectionSet s = d.doc.SelectionSets().Add("S");
    s.SelectOnScreen(codici({0}), {Value("TEXT")});
    EXPECT_EQ(s.Count(), 1);
    EXPECT_THROW(s.SelectOnScreen(), ErroreHost);
    EXPECT_EQ(d.input->asked().back().kind, PromptKind::Selection);
}
