// Helpers of the DXF tests: folders, the independent checker run with Debian's
// python3, a drawing that holds every kind of entity, and a full description of
// a drawing to compare two of them field by field.
#pragma once

#include "fixture.h"

#include "platform/cad/document_state.h"
#include "platform/cad/dxf.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace dxftest {

namespace fs = std::filesystem;

// Follows Linux's own link to the running program, so the result does not depend on the current
// directory. read_symlink throws if the link cannot be read.
inline fs::path exeDir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

inline fs::path envDir(const char* var, const fs::path& fallback) {
    // A variable set to an empty string counts as unset: getenv then returns a pointer to the
    // terminating zero, *v is false and the fallback is used. The callers build the fallback
    // before the call, so exeDir() runs even when the variable is set.
    const char* v = std::getenv(var);
    return v && *v ? fs::path(v) : fallback;
}

// Run by ctest the folders come from the environment; run by hand, from where
// the test program lives (build/) and where this file lives.
inline fs::path artifacts() {
    // The "dxf" folder is appended to whichever base was chosen, so a folder from the environment
    // gets it too. Creating it again is harmless: create_directories accepts a folder that exists.
    fs::path p = envDir("ANULO_ARTIFACTS_DIR", exeDir() / "artifacts") / "dxf";
    fs::create_directories(p);
    return p;
}
inline fs::path fixtures() {
    // From tests/platform/cad the two steps up lead to tests, hence tests/fixtures. __FILE__ is
    // the path the compiler was given; if that was relative, this fallback is relative to the
    // current directory.
    return envDir("ANULO_FIXTURES_DIR",
                  fs::path(__FILE__).parent_path() / ".." / ".." / "fixtures");
}
inline fs::path installation() {
    return envDir("ANULO_INSTALL_DIR", exeDir() / "AnuloCAD");
}
inline std::string python() {
    const char* v = std::getenv("ANULO_PYTHON");
    return v && *v ? v : "/usr/bin/python3";
}

// Binary mode and the raw buffer copy keep every byte, the \r of CRLF endings included, which
// tests comparing whole files rely on. A file that cannot be opened gives an empty string, not an
// exception, just as an empty file does.
inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
// Replaces whatever the file held and makes its parent folders first. The stream closes on return,
// so the text can be read back at once.
inline void spit(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

struct Esito {
    // The value from pclose, which is a wait status and not a plain exit code: 0 means a normal
    // exit with code 0, while an exit code of 1 shows as 256 on Linux. It stays -1 when popen
    // could not start the command.
    int status = -1;
    std::vector<std::vector<std::string>> lines; // fields separated by tabs

    // Records whose first field is `kind`.
    std::vector<std::vector<std::string>> of(const std::string& kind) const {
        // The rows are copied whole, kind included, so their data starts at index 1. A kind that
        // never occurs gives an empty list, hence the size checks before callers index the result.
        std::vector<std::vector<std::string>> out;
        for (const auto& l : lines)
            if (!l.empty() && l[0] == kind) out.push_back(l);
        return out;
    }
    // Puts the whole output in failure messages, with " | " after each field so that the tab
    // boundaries stay visible.
    std::string all() const {
        std::string s;
        for (const auto& l : lines) {
            for (const auto& f : l)
                s += f + " | ";
            s += "\n";
        }
        return s;
    }
};

// Makes one word for the shell that popen runs. Between single quotes only the quote itself is
// special, so each one closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The checker (test_dxf_ezdxf.py beside this file) run with the given arguments.
inline Esito ezdxf(const std::vector<std::string>& args) {
    std::string cmd = quoted(python()) + " " +
                      quoted((fs::path(__FILE__).parent_path() / "test_dxf_ezdxf.py").string());
    for (const auto& a : args)
        cmd += " " + quoted(a);
    // Left unquoted because the shell must interpret it. With stderr joined to stdout, a Python
    // traceback ends up in lines and so in the message of a failed check.
    cmd += " 2>&1";
    Esito e;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return e;
    std::string out;
    char buf[4096];
    std::size_t n;
    // Reads to the end before pclose, which waits for the child: a child still writing to a full
    // pipe could not finish. Chunks may cut a line anywhere, so splitting waits until all the
    // output is in.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    e.status = pclose(p);
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Each pass takes the text before a tab; the push after the loop takes what follows the
        // last one. "audit\t0\t0" gives audit, 0, 0, a trailing tab gives a last empty field, and
        // an empty line gives one empty field.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        e.lines.push_back(std::move(fields));
    }
    return e;
}

// The checker's audit of a file we wrote: no error, no fix, R2000 in the code page.
inline void expectCleanAudit(const Esito& e, const std::string& file) {
    // Checked first, since the rows mean little if the checker failed. A failed ASSERT leaves only
    // this function; the caller carries on.
    ASSERT_EQ(e.status, 0) << file << "\n" << e.all();
    const auto audit = e.of("audit");
    // Exactly one row is required before audit[0] is read. The two counts below are EXPECTs, so a
    // file with both errors and fixes reports both.
    ASSERT_EQ(audit.size(), 1u) << e.all();
    EXPECT_EQ(audit[0][1], "0") << "errori: " << e.all();
    EXPECT_EQ(audit[0][2], "0") << "correzioni: " << e.all();
    const auto version = e.of("version");
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(version[0][1], "AC1015");
    EXPECT_EQ(version[0][2], "ANSI_1252");
}

// Our save of `originale` audited clean and, for the checker, holding the same
// entities: at least `almeno` compared, none different.
inline void expectSavedAsRead(const std::string& originale, const std::string& salvato,
                              int almeno) {
    // The audit looks at our file alone; the comparison that follows sets it against the original.
    // If the audit fails, the comparison still runs and reports its own result.
    expectCleanAudit(ezdxf({"audit", salvato}), salvato);
    const Esito c = ezdxf({"compare", originale, salvato});
    ASSERT_EQ(c.status, 0) << c.all();
    const auto riepilogo = c.of("compared");
    ASSERT_EQ(riepilogo.size(), 1u) << c.all();
    // The lower bound keeps an empty comparison from passing: 0 compared with 0 different would
    // satisfy the next check alone.
    EXPECT_GE(std::stoi(riepilogo[0][1]), almeno) << c.all();
    EXPECT_EQ(riepilogo[0][2], "0") << c.all();
}

// ---- a drawing with every kind of entity ----------------------------------------------

constexpr double kPi = 3.14159265358979;
inline double rad(double deg) {
    return deg / 180 * kPi;
}

// Builds the record by hand and adds it through addRecord, for entity types that have no Add
// method used here. The tags are kept as code and text in the given order; whatever is not set
// here keeps the record's defaults. The layer PIANTA is named, not created, so the drawing should
// already have it.
inline cad::Entity foreign(cad::Block b, const std::string& name, std::vector<cad::RawTag> tags) {
    cad::EntityRecord r;
    r.type = cad::EntityType::Foreign;
    r.layer = "PIANTA";
    r.geometry = cad::ForeignData{name, std::move(tags)};
    return b.addRecord(std::move(r));
}

// Layers in every state, a text style, line types by name, nested blocks, paper
// space, and each entity type with non-default properties and extended data of
// every kind. Texts carry the letters of Italian words and characters outside
// the code page.
inline void disegnoCompleto(Disegno& d) {
    using namespace cad;
    Document doc = d.doc;
    doc.Layers().Add("ANULO_CAD_DISEGNO").color(3);
    Layer assi = doc.Layers().Add("ANULO_CAD_ASSI");
    assi.color(1);
    assi.Linetype("CENTER");
    // Off and frozen are separate flags, and describe prints both, so one saved as the other would
    // show up.
    doc.Layers().Add("ANULO_CAD_BAK").LayerOn(false);
    doc.Layers().Add("CONGELATO").Freeze(true);
    doc.Layers().Add("PIANTA");
    doc.Layers().Add("Località è °").color(200);
    // Set directly on the layer's state, after the Add above that makes findLayer able to find it.
    doc.state()->findLayer("PIANTA")->lineweight = 35;
    TextStyle st = doc.TextStyles().Add("AnuloCAD");
    st.fontFile("DejaVuSans.ttf");
    st.Width(0.9);
    // The Value types matter: describe writes this one as i16:7 and the next as d:1.5, so a change
    // of type shows even when the number is the same.
    doc.SetVariable("USERI1", Value(std::int16_t{7}));
    doc.SetVariable("USERR2", Value(1.5));

    // Blocks are defined before they are inserted: PUNTINO goes inside TRIANGOLO, and TRIANGOLO
    // into model space further down. TRIANGOLO has an origin away from zero, so a lost origin
    // would be seen.
    Block puntino = doc.Blocks().Add({0, 0, 0}, "PUNTINO");
    puntino.AddCircle({0, 0, 0}, 0.05);
    Block tri = doc.Blocks().Add({1, 2, 0}, "TRIANGOLO");
    tri.AddLine({-0.25, 0, 0}, {0.25, 0, 0});
    tri.InsertBlock({0, -0.3, 0}, "PUNTINO", 1, 1, 1, 0);

    Block ms = d.ms;
    Line asse = ms.AddLine({0, 0, 0}, {60.125, -3.5, 0});
    asse.Layer("ANULO_CAD_ASSI");
    // Codes and values are parallel lists, eleven each, matched by position. 1001 names the
    // application and comes first; 1070 takes a 16-bit integer and 1071 a 32-bit one, here 100000,
    // which would not fit in 16 bits; the 1002 braces must balance.
    asse.SetXData({1001, 1000, 1040, 1070, 1071, 1010, 1040, 1000, 1002, 1000, 1002},
                  {Value("AnuloCAD - Rotonda"), Value("Ramo1AsseRamo"), Value(0.1),
                   Value(std::int16_t{-3}), Value(std::int32_t{100000}),
                   Value(Point{1.5, -2.25, 0}), Value(6.5), Value("à è °"), Value("{"),
                   Value("dentro"), Value("}")});
    // Extended data of a second application on the same line; the record holds one entry per
    // application, and describe prints each.
    asse.SetXData({1001, 1000}, {Value("AnuloCADsegnaletica"), Value("QIX")});
    // Starts at 350 degrees and ends just past 10, so it crosses zero with a start greater than
    // its end: a sweep of about 20 degrees, not 340. The long decimals show any loss of precision.
    Arc arco = ms.AddArc({5, 5, 0}, 12.75, rad(350), rad(10.123456789));
    arco.Layer("ANULO_CAD_DISEGNO");
    Circle esterno = ms.AddCircle({0, 0, 0}, 20);
    esterno.Layer("ANULO_CAD_DISEGNO");
    Circle isola = ms.AddCircle({0, 0, 0}, 8);
    Text t1 = ms.AddText("Rotatoria di Località Pèrgola ° 2,5%", {1, 2, 0}, 2.5);
    t1.StyleName("AnuloCAD");
    t1.Rotation(rad(33.3));
    // € exists in code page 1252 but ≥ does not, so it needs an escape in the file. ^J is also how
    // DXF writes a line feed, yet here it is a literal caret and J that must come back as such.
    Text t2 = ms.AddText("Ramo 1 : > ≥ € ^J", {3, 4, 0}, 1.25);
    t2.Alignment(11);
    // Placed far from the insertion point at x = 3, so that swapping the two points would be
    // noticed. describe prints this point because the alignment is not 0.
    t2.TextAlignmentPoint({80, 0, 0});
    Text t3 = ms.AddText("riga\tcon tab", {0, -5, 0}, 1);
    t3.Alignment(5);
    // In a dimension's text, <> stands for the measured value, so this override adds a unit and
    // does not replace the number.
    ms.AddDimAligned({0, 0, 0}, {10, 3, 0}, {5, 6, 0}).TextOverride("<> m");
    ms.AddDimAngular({1, 1, 0}, {11, 1, 0}, {1, 11, 0}, {6, 6, 0});
    ms.AddDimRadial({0, 0, 0}, {20, 0, 0}, 5);
    ms.AddDimDiametric({20, 0, 0}, {-20, 0, 0}, -4);
    // Unequal scales on x and y and a rotation make a swapped or dropped factor visible. The first
    // leader below is then attached to this insertion.
    BlockReference segnale = ms.InsertBlock({30, 1, 0}, "TRIANGOLO", 2, 2.5, 1, rad(120));
    segnale.SetXData({1001, 1000}, {Value("AnuloCADsegnaletica"), Value("QIX")});
    ms.AddLeader({{0, 0, 0}, {5, 5, 0}, {10, 5, 0}}, segnale, 3);
    // An empty Entity makes a leader without annotation, the counterpart of the one above.
    ms.AddLeader({{1, 0, 0}, {2, 5, 0}}, Entity(), 0);
    Hatch centrale = ms.AddHatch(1, "ANSI31", true);
    // The circle isola bounds this hatch and is also the hole of the next one, so one entity is
    // the source of loops in two hatches. Each loop is appended before Evaluate computes the
    // hatch.
    centrale.AppendOuterLoop({isola});
    centrale.PatternScale(0.2);
    centrale.Evaluate();
    Hatch fascia = ms.AddHatch(1, "AR-HBONE", true);
    fascia.AppendOuterLoop({esterno});
    fascia.AppendInnerLoop({isola});
    fascia.PatternScale(0.01);
    fascia.PatternAngle(rad(15));
    fascia.Evaluate();
    Line l1 = ms.AddLine({40, 0, 0}, {50, 0, 0});
    Line l2 = ms.AddLine({50, 0, 0}, {45, 8, 0});
    Arc a3 = ms.AddArc({45, 0, 0}, 5, rad(0), rad(180));
    // Lies exactly over l1 but belongs to no loop: two coincident lines must remain two entities.
    Line l4 = ms.AddLine({40, 0, 0}, {50, 0, 0});
    (void)l4;
    Hatch visibilita = ms.AddHatch(0, "CROSS", true);
    // The line runs from (40,0) to (50,0) and the arc, centred at (45,0) with radius 5, goes from
    // (50,0) back to (40,0), so the two close a half disc.
    visibilita.AppendOuterLoop({l1, a3});
    visibilita.PatternScale(0.2);
    visibilita.Evaluate();
    Hatch pieno = ms.AddHatch(1, "SOLID", false);
    // The line made in place closes the triangle: (40,0) to (50,0), to (45,8), and back to (40,0).
    // It is an ordinary entity of model space too.
    pieno.AppendOuterLoop({l1, l2, ms.AddLine({45, 8, 0}, {40, 0, 0})});
    pieno.Evaluate();
    Line colorata = ms.AddLine({0, 10, 0}, {5, 10, 0});
    colorata.color(1);
    colorata.Linetype("DASHED");
    colorata.mutableRecord().linetypeScale = 2.5;
    // Code 90 gives the number of vertices and must agree with the two 10/20 pairs that follow.
    // Order matters, because repeated codes are told apart only by position.
    foreign(ms, "LWPOLYLINE",
            {{100, "AcDbPolyline"},
             {90, "2"},
             {70, "0"},
             {43, "0.0"},
             {10, "0.0"},
             {20, "1.0"},
             {10, "3.5"},
             {20, "1.0"}});
    doc.Blocks().Item("*Paper_Space").AddLine({0, 0, 0}, {297, 210, 0});
}

// ---- a drawing written out in full -------------------------------------------------------

inline std::string num(double v) {
    // fmt's default form is the shortest text that reads back as the same double: 0.1 prints as
    // 0.1, yet two different finite values never print alike.
    return fmt::format("{}", v);
}
inline std::string pt(const cad::Point& p) {
    return fmt::format("({},{},{})", p.x, p.y, p.z);
}

// The prefix keeps the type in the text: 7 as a 16-bit integer, a 32-bit integer and a double
// gives i16:7, i32:7 and d:7. A new kind of value needs its own overload here.
inline std::string value(const cad::Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return "vuoto"; }
        std::string operator()(const std::string& s) const { return "s:" + s; }
        std::string operator()(double x) const { return "d:" + num(x); }
        std::string operator()(std::int16_t i) const { return fmt::format("i16:{}", i); }
        std::string operator()(std::int32_t i) const { return fmt::format("i32:{}", i); }
        std::string operator()(const cad::Point& p) const { return "p:" + pt(p); }
    };
    return std::visit(V{}, v.storage());
}

inline std::string curve(const cad::geom::Curve& c) {
    if (auto s = std::get_if<cad::geom::Segment>(&c)) return "seg" + pt(s->start) + pt(s->end);
    // Whatever is not a segment is taken as an arc; std::get throws if the variant holds something
    // else.
    const auto& a = std::get<cad::geom::CircularArc>(c);
    return fmt::format("arc{} r={} {}..{} full={}", pt(a.center), num(a.radius), num(a.startAngle),
                       num(a.endAngle), a.fullCircle);
}

// Every field of a record (the block a dimension was read with aside), with
// doubles in full, so two descriptions are equal exactly when the records are.
inline std::string describe(const cad::EntityRecord& r) {
    using namespace cad;
    // The handle is part of the text, so a drawing read back matches only if its entities kept
    // their handles.
    std::string s =
        fmt::format("{} h={:X} layer={} color={} lt={} lts={}", static_cast<int>(r.type), r.handle,
                    r.layer, r.color, r.linetype, num(r.linetypeScale));
    // Opacity and trueColour enter the description only when shown is not zero.
    if (r.shown)
        s += fmt::format(" shown={} opacity={} rgb={:06X}", r.shown, r.opacity, r.trueColour);
    cad::visitGeometry(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            // The branches must be if constexpr, since each names fields that the other types
            // lack. A geometry type with no branch still compiles but adds nothing to the text, so
            // a new type needs one here.
            if constexpr (std::is_same_v<G, LineData>) {
                s += " " + pt(g.start) + pt(g.end);
                if (g.thickness != 0) s += " th=" + num(g.thickness);
            } else if constexpr (std::is_same_v<G, ArcData>) {
                s += fmt::format(" {} r={} {}..{}", pt(g.center), num(g.radius), num(g.startAngle),
                                 num(g.endAngle));
            } else if constexpr (std::is_same_v<G, CircleData>) {
                s += fmt::format(" {} r={}", pt(g.center), num(g.radius));
            } else if constexpr (std::is_same_v<G, TextData>) {
                s += fmt::format(" \"{}\" style={} h={} rot={} wf={} obl={} al={} ins={}", g.text,
                                 g.styleName, num(g.height), num(g.rotation), num(g.widthFactor),
                                 num(g.obliqueAngle), g.alignment, pt(g.insertionPoint));
                if (g.thickness != 0) s += " th=" + num(g.thickness);
                // The alignment point is left out when the alignment is 0, so a difference there
                // does not count.
                if (g.alignment != 0) s += " alp=" + pt(g.alignmentPoint);
            } else if constexpr (std::is_same_v<G, DimensionData>) {
                s += fmt::format(" e1={} e2={} v={} c={} ch={} t={} ll={} ovr=\"{}\" style={}",
                                 pt(g.extLine1), pt(g.extLine2), pt(g.vertex), pt(g.center),
                                 pt(g.chordPoint), pt(g.textPosition), num(g.leaderLength),
                                 g.textOverride, g.styleName);
            } else if constexpr (std::is_same_v<G, LeaderData>) {
                s += fmt::format(" type={} style={} ann={:X}", g.type, g.styleName, g.annotation);
                for (const auto& p : g.vertices)
                    s += pt(p);
            } else if constexpr (std::is_same_v<G, HatchData>) {
                s += fmt::format(" {} type={} assoc={} scale={} angle={} eval={}", g.patternName,
                                 g.patternType, g.associative, num(g.patternScale),
                                 num(g.patternAngle), g.evaluated);
                for (const auto& l : g.loops) {
                    s += l.outer ? " [outer" : " [inner";
                    for (const auto& e : l.edges)
                        s += " " + curve(e);
                    // The handles of the boundary entities are compared as well as the edges, so a
                    // hatch that keeps its shape but loses its sources is different.
                    for (auto h : l.sources)
                        s += fmt::format(" src={:X}", h);
                    s += "]";
                }
            } else if constexpr (std::is_same_v<G, BlockReferenceData>) {
                s += fmt::format(" {} {} {} {} {} rot={}", g.name, pt(g.insertionPoint),
                                 num(g.xScale), num(g.yScale), num(g.zScale), num(g.rotation));
            } else if constexpr (std::is_same_v<G, ForeignData>) {
                s += " " + g.dxfName;
                for (const auto& t : g.tags)
                    s += fmt::format(" {}={}", t.code, t.value);
            }
        },
        r.geometry);
    // Applications and their items are written in stored order, so the same data in another order
    // gives another text.
    for (const auto& x : r.xdata) {
        s += " {" + x.application;
        for (const auto& it : x.items)
            s += fmt::format(" {}:{}", it.code, value(it.value));
        s += "}";
    }
    return s;
}

// The drawing as lines of text: layers, styles, line types, variables, and the
// blocks with their entities (anonymous dimension blocks left out).
inline std::vector<std::string> describe(const cad::Document& doc) {
    using namespace cad;
    const DocumentState& d = *doc.state();
    std::vector<std::string> out;
    for (const auto& l : d.layers)
        out.push_back(fmt::format("layer {} color={} frozen={} on={} locked={} lt={} lw={}",
                                  l->name, l->color, l->frozen, l->on, l->locked, l->linetype,
                                  l->lineweight));
    for (const auto& s : d.textStyles)
        out.push_back(fmt::format("style {} font={} h={} w={} obl={}", s->name, s->fontFile,
                                  num(s->height), num(s->width), num(s->obliqueAngle)));
    // Only these variables are compared; a new one that must survive a save has to be added to the
    // list.
    for (const char* v : {"MEASUREMENT", "INSUNITS", "USERI1", "USERR2", "CLAYER", "TEXTSTYLE"})
        out.push_back(fmt::format("var {}={}", v, value(d.variables.at(v))));
    for (const auto& b : d.blocks) {
        // A test on the prefix alone: *Paper_Space passes and is described like any named block.
        if (b->name.starts_with("*D")) continue;
        out.push_back(fmt::format("block {} origin={}", b->name, pt(b->origin)));
        // Entities follow in the block's own order, so a changed drawing order counts as a
        // difference. The indent sets them apart from the block's line.
        b->forEach(
            [&](const std::shared_ptr<EntityRecord>& r) { out.push_back("  " + describe(*r)); });
    }
    return out;
}

} // namespace dxftest
