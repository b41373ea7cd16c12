// A drawing written and read back is the same drawing; the file is stable.
#include "test_dxf_support.h"

#include "platform/cad/dxf_tags.h"
#include "support/locale_c.h"

#include <bit>
#include <gtest/gtest.h>
#include <random>

using namespace cad;
using namespace dxftest;

namespace {

Document rilette(Disegno& d, const std::string& testo) {
    Document doc = d.app.Documents().Add();
    dxf::readText(doc, testo, "rilette.dxf");
    return doc;
}

} // namespace

TEST(DxfAndataRitorno, OgniEntitaProprietaEDatiEstesiTornanoUguali) {
    Disegno d;
    disegnoCompleto(d);
    const std::string file = (artifacts() / "completo.dxf").string();
    dxf::write(d.doc, file);

    Disegno altro;
    dxf::read(altro.doc, file);
    const auto prima = describe(d.doc), dopo = describe(altro.doc);
    ASSERT_EQ(prima.size(), dopo.size());
    for (std::size_t i = 0; i < prima.size(); ++i)
        EXPECT_EQ(prima[i], dopo[i]);
    EXPECT_EQ(altro.doc.registeredApplications(), d.doc.registeredApplications());
    // Line types named by layers and entities came back defined.
    for (const char* lt : {"CENTER", "DASHED"})
        EXPECT_TRUE(altro.doc.state()->findLinetype(lt)) << lt;
    EXPECT_EQ(altro.doc.FullName(), file);
    EXPECT_FALSE(altro.doc.isModified());

    // Saving what was read gives the same file, byte for byte.
    const std::string dueVolte = (artifacts() / "completo_2.dxf").string();
    dxf::write(altro.doc, dueVolte);
    EXPECT_EQ(slurp(file), slurp(dueVolte));
}

TEST(DxfAndataRitorno, LeQuoteLetteRestanoLegateAlBloccoFincheNonCambiano) {
    Disegno d;
    DimAligned q = d.ms.AddDimAligned({0, 0, 0}, {10, 0, 0}, {5, 2, 0});
    (void)q;
    Document letto = rilette(d, dxf::writeText(d.doc));
    auto quota = letto.ModelSpace().Item(0).as<DimAligned>();
    const std::string blocco = cad::geometryAs<DimensionData>(quota.record().geometry).geometryBlock;
    ASSERT_TRUE(blocco.starts_with("*D"));
    EXPECT_TRUE(letto.Blocks().contains(blocco));
    // Moving the text makes the block stale: the next file draws a new one.
    quota.TextPosition({5, 4, 0});
    EXPECT_EQ(cad::geometryAs<DimensionData>(quota.record().geometry).geometryBlock, "");
    Document ancora = rilette(d, dxf::writeText(letto));
    const std::string nuovo =
        cad::geometryAs<DimensionData>(ancora.ModelSpace().Item(0).record().geometry).geometryBlock;
    EXPECT_NE(nuovo, blocco);
    // The new block's lines sit where the moved dimension line now is.
    bool lineaSpostata = false;
    for (const Entity& e : ancora.Blocks().Item(nuovo).entities())
        if (e.is<Line>() && std::abs(e.as<Line>().StartPoint().y - 4) < 1e-12 &&
            std::abs(e.as<Line>().EndPoint().y - 4) < 1e-12)
            lineaSpostata = true;
    EXPECT_TRUE(lineaSpostata);
}

TEST(DxfAndataRitorno, UnaQuotaCambiataDopoUnSalvataggioSiRidisegna) {
    // What a save drew for a dimension serves the next save only while the
    // dimension is as it was: after each change, the text is that of a drawing
    // saved for the first time with the changed dimension.
    struct Caso {
        const char* nome;
        void (*cambia)(Dimension&);
    };
    const Caso casi[] = {
        {"testo sostituito", [](Dimension& q) { q.TextOverride("<> m"); }},
        {"testo spostato",
         [](Dimension& q) {
             q.TextPosition({5, 4, 0});
         }},
        {"quota scalata",
         [](Dimension& q) {
             q.ScaleEntity({0, 0, 0}, 2);
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Disegno salvato, nuovo;
        Dimension a = salvato.ms.AddDimAligned({0, 0, 0}, {10, 0, 0}, {5, 2, 0});
        Dimension b = nuovo.ms.AddDimAligned({0, 0, 0}, {10, 0, 0}, {5, 2, 0});
        const std::string prima = dxf::writeText(salvato.doc);
        EXPECT_EQ(dxf::writeText(salvato.doc), prima); // unchanged: the same drawing
        c.cambia(a);
        c.cambia(b);
        const std::string dopo = dxf::writeText(salvato.doc);
        EXPECT_NE(dopo, prima);
        EXPECT_EQ(dopo, dxf::writeText(nuovo.doc));
    }
}

TEST(DxfAndataRitorno, DatiEstesiPrendonoIlTipoDelCodice) {
    struct Caso {
        std::int16_t codice;
        Value dato;
        std::int16_t codiceLetto;
        Value letto;
    };
    const Caso casi[] = {
        {1040, Value("6,5"), 1040, Value(6.5)}, // comma separator
        {1040, Value("6.5"), 1040, Value(6.5)},
        {1040, Value(" 2,25 "), 1040, Value(2.25)},
        {1040, Value(std::int16_t{3}), 1040, Value(3.0)},
        {1040, Value(std::int32_t{70000}), 1040, Value(70000.0)},
        {1040, Value("Ramo1"), 1000, Value("Ramo1")}, // no number: kept as a text
        {1040, Value(""), 1000, Value("")},
        {1070, Value("12"), 1070, Value(std::int16_t{12})},
        {1070, Value(2.6), 1070, Value(std::int16_t{3})},
        {1071, Value(123456.0), 1071, Value(std::int32_t{123456})},
        {1000, Value(6.5), 1000, Value("6.5")},
        {1010, Value(Point{1, 2, 3}), 1010, Value(Point{1, 2, 3})},
        {1005, Value("1A"), 1005, Value("1A")},
    };
    Disegno d;
    for (const auto& c : casi) {
        Line l = d.ms.AddLine({0, 0, 0}, {1, 0, 0});
        l.SetXData({1001, c.codice}, {Value("PROVA"), c.dato});
    }
    // Written and read in an Italian session too: the file's numbers keep their point.
    for (const char* locale : {"C", LocaleC::kItaliano}) {
        LocaleC l(locale);
        Document letto = rilette(d, dxf::writeText(d.doc));
        for (std::size_t i = 0; i < std::size(casi); ++i) {
            SCOPED_TRACE(
                fmt::format("{} caso {}: {} {}", locale, i, casi[i].codice, value(casi[i].dato)));
            XData x = letto.ModelSpace().Item(static_cast<int>(i)).GetXData("PROVA");
            ASSERT_EQ(x.codes.size(), 2u);
            EXPECT_EQ(x.codes[1], casi[i].codiceLetto);
            EXPECT_EQ(value(x.values[1]), value(casi[i].letto));
        }
    }
}

TEST(DxfAndataRitorno, AngoliTornanoAlRadianteEsatto) {
    // Radians through degrees and back: a double in degrees cannot always carry
    // one; every angle must still read back to the same bits.
    std::mt19937_64 rng(20140419);
    std::uniform_real_distribution<double> giro(0, 2 * kPi);
    int lunghe = 0;
    for (int i = 0; i < 200000; ++i) {
        double a = giro(rng);
        if (i % 4 == 0) a = rad(static_cast<double>(rng() % 3600) / 10); // Gtr of a typed angle
        std::string s;
        dxf::appendAngle(s, a);
        double b = -1;
        ASSERT_TRUE(dxf::parseAngle(s, b)) << s;
        ASSERT_EQ(a, b) << s;
        lunghe += s.size() > 20;
    }
    EXPECT_GT(lunghe, 0); // the extended form was needed, so it was exercised
    double v = 0;
    ASSERT_TRUE(dxf::parseAngle("90", v));
    EXPECT_EQ(v, 1.5707963267948966); // another program's 90 degrees is the nearest double
}

TEST(DxfAndataRitorno, TestiNelCodicePaginaEConEscape) {
    struct Caso {
        const char* testo;
        const char* nelFile; // what the file holds, in code page 1252
    };
    const Caso casi[] = {
        {"Località", "Localit\xE0"},
        {"90°", "90\xB0"},
        {"è €", "\xE8 \x80"},
        {"≥ 45", "\\U+2265 45"},
        {"Ω", "\\U+03A9"},
        {"a\tb", "a^Ib"},
        {"x^2", "x^2"},
        {"^A", "^ A"},
        {"fine^", "fine^"},
    };
    Disegno d;
    for (const auto& c : casi)
        d.ms.AddText(c.testo, {0, 0, 0}, 1);
    const std::string testo = dxf::writeText(d.doc);
    Document letto = rilette(d, testo);
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        SCOPED_TRACE(casi[i].testo);
        EXPECT_NE(testo.find(std::string("\r\n") + casi[i].nelFile + "\r\n"), std::string::npos);
        EXPECT_EQ(letto.ModelSpace().Item(static_cast<int>(i)).as<Text>().TextString(),
                  casi[i].testo);
    }
}

TEST(DxfAndataRitorno, LeggeTestiUtf8ECodicePagina) {
    struct Caso {
        const char* versione;
        const char* nelFile;
        const char* atteso;
    };
    const Caso casi[] = {
        {"AC1015", "Citt\xE0", "Città"}, // code page of the file
        {"AC1015", "Citt\xC3\xA0",
         "Città"}, // UTF-8 written by a program that ignores the code page
        {"AC1015", "\\U+00E0 \\u+2265", "à ≥"},
        {"AC1032", "Citt\xC3\xA0 \\U+00B0", "Città °"},
        {"AC1009", "\x80 5", "€ 5"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nelFile);
        const std::string dxf = fmt::format(
            "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n{}\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
            "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n{}\n0\nENDSEC\n0\nEOF\n",
            c.versione, c.nelFile);
        Disegno d;
        dxf::readText(d.doc, dxf, "testi.dxf");
        EXPECT_EQ(d.doc.ModelSpace().Item(0).as<Text>().TextString(), c.atteso);
    }
}

TEST(DxfAndataRitorno, NumeriScrittiTornanoUguali) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 100000; ++i) {
        double v = std::bit_cast<double>(rng());
        if (!std::isfinite(v)) continue;
        std::string s;
        dxf::appendReal(s, v);
        double back = 0;
        ASSERT_TRUE(dxf::parseReal(s, back)) << s;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(back)) << s;
    }
    std::string intero;
    dxf::appendReal(intero, 12);
    EXPECT_EQ(intero, "12.0");
}
