// Plans other programs wrote, opened and saved (fixtures written by
// tools/genera_fixture_piante.py): line types with texts and shapes kept whole,
// common codes wherever the writer put them, true colours, transparency,
// invisible entities and thicknesses written back, header variables the file
// declared (and only those), and the damage a CAD's recover opens.
#include "test_dxf_support.h"

#include "platform/cad/dxf_kept.h"

#include <gtest/gtest.h>
#include <map>

using namespace cad;
using namespace dxftest;

namespace {

std::string fixture(const std::string& nome) {
    return (fixtures() / nome).string();
}

// What the independent reader sees of how a file shows its entities, layers
// and line types (entity lines by handle, the others by name), and its header.
struct Aspetto {
    std::map<std::string, std::string> entita, layer, tipilinea, header;
};
Aspetto aspetto(const std::string& file) {
    const Esito e = ezdxf({"shown", file});
    EXPECT_EQ(e.status, 0) << e.all();
    Aspetto a;
    for (const auto& l : e.of("entity"))
        a.entita[l[2]] = l[1] + " " + l[3] + " " + l[4];
    for (const auto& l : e.of("layer"))
        a.layer[l[1]] = l[2] + " " + l[3] + " " + l[4];
    for (const auto& l : e.of("linetype"))
        a.tipilinea[l[1]] = l[2];
    for (const auto& l : e.of("header"))
        a.header[l[1]] = l[2];
    return a;
}

// The file opened as a user opens it, saved under the artifacts, and what
// the independent reader sees before and after.
struct Salvato {
    Disegno d;
    Document doc;
    std::string file;
    Aspetto prima, dopo;
    explicit Salvato(const std::string& nome) {
        doc = dxf::open(d.app, fixture(nome));
        file = (artifacts() / ("salvato_" + nome)).string();
        dxf::write(doc, file);
        prima = aspetto(fixture(nome));
        dopo = aspetto(file);
    }
};

} // namespace

TEST(PianteAltrui, TipiLineaConTestiEFormeTenutiInteri) {
    // GAS_LINE's element text is its code 9, not a header variable: nothing
    // repaired, nothing changed, and both line types written back element
    // for element, their styles named as before.
    Salvato s("piante_tipilinea.dxf");
    EXPECT_TRUE(s.doc.commandLine().empty()) << s.doc.commandLine().front();
    EXPECT_FALSE(s.doc.isModified());
    const auto gas = s.doc.state()->findLinetype("GAS_LINE");
    ASSERT_TRUE(gas);
    EXPECT_EQ(gas->pattern, (std::vector<double>{0.5, -0.2, -0.25}));
    for (const char* nome : {"GAS_LINE", "ZIGZAG"}) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(s.prima.tipilinea.count(nome));
        EXPECT_EQ(s.dopo.tipilinea[nome], s.prima.tipilinea[nome]);
    }
    EXPECT_NE(s.dopo.tipilinea["GAS_LINE"].find("[9, \"GAS\"]"), std::string::npos);
    EXPECT_EQ(s.dopo.entita, s.prima.entita);
    expectSavedAsRead(fixture("piante_tipilinea.dxf"), s.file, 3);
}

TEST(PianteAltrui, CodiciComuniDopoIlMarcatoreDellEntita) {
    // A title sheet whose writer put layer, colour, line type, lineweight and
    // line type scale after each entity's own subclass marker: the entities
    // are the host's own, on their layers, and are written back so.
    Salvato s("piante_codici_comuni.dxf");
    EXPECT_TRUE(s.doc.commandLine().empty());
    struct Atteso {
        const char* tipo;
        const char* layer;
        int colore;
    };
    const Atteso attese[] = {{"LINE", "BORDO", 256},
                             {"LWPOLYLINE", "BORDO", 2},
                             {"INSERT", "CARTIGLIO", 256},
                             {"TEXT", "TESTI", 256},
                             {"CIRCLE", "CARTIGLIO", 6}};
    Block ms = s.doc.ModelSpace();
    ASSERT_EQ(ms.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(attese[i].tipo);
        const Entity e = ms.Item(i);
        EXPECT_EQ(e.dxfName(), attese[i].tipo);
        EXPECT_EQ(e.Layer(), attese[i].layer);
        EXPECT_EQ(e.color(), attese[i].colore);
    }
    EXPECT_TRUE(ms.Item(0).is<Line>());
    EXPECT_EQ(ms.Item(0).Linetype(), "DASHED");
    EXPECT_EQ(ms.Item(0).record().linetypeScale, 2.0);
    EXPECT_TRUE(ms.Item(2).is<BlockReference>());
    EXPECT_TRUE(ms.Item(3).is<Text>());
    EXPECT_TRUE(ms.Item(4).is<Circle>());
    // Layer, colour, line type, lineweight and scale by handle, in model space
    // and in the block, for the independent reader.
    ASSERT_EQ(s.prima.entita.size(), 7u);
    EXPECT_EQ(s.dopo.entita, s.prima.entita);
    // One layer per entity in the file we wrote (its lines end in CR LF).
    const std::string scritto = slurp(s.file);
    const auto entita = scritto.find("ENTITIES"), fine = scritto.find("ENDSEC", entita);
    std::size_t layer = 0;
    for (auto at = scritto.find("\n  8\r\n", entita); at < fine;
         at = scritto.find("\n  8\r\n", at + 1))
        ++layer;
    EXPECT_EQ(layer, 5u);
    expectSavedAsRead(fixture("piante_codici_comuni.dxf"), s.file, 7);
}

TEST(PianteAltrui, ColoriVeriTrasparenzaInvisibiliSpessoriRiscritti) {
    struct Caso {
        const char* file;
        std::vector<std::string> attesi; // in the saved file, for the independent reader
    };
    const Caso casi[] = {
        {"piante_colori.dxf",
         {"\"true_color\": 33023", "\"transparency\": 33554559", "16744448", "33554559"}},
        {"piante_invisibili.dxf", {"\"invisible\": 1"}},
        {"piante_spessori.dxf", {"\"thickness\": 2.0", "\"thickness\": 1.0"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file);
        Salvato s(c.file);
        EXPECT_TRUE(s.doc.commandLine().empty());
        EXPECT_EQ(s.dopo.entita, s.prima.entita);
        EXPECT_EQ(s.dopo.layer, s.prima.layer);
        std::string tutto;
        for (const auto& [h, e] : s.dopo.entita)
            tutto += e + "\n";
        for (const auto& [n, l] : s.dopo.layer)
            tutto += l + "\n";
        for (const std::string& a : c.attesi)
            EXPECT_NE(tutto.find(a), std::string::npos) << a << "\n" << tutto;
        expectSavedAsRead(fixture(c.file), s.file, 1);
    }
    // A line and a text with a thickness are the host's own lines and texts.
    Disegno d;
    Document doc = dxf::open(d.app, fixture("piante_spessori.dxf"));
    ASSERT_EQ(doc.ModelSpace().Count(), 2);
    EXPECT_TRUE(doc.ModelSpace().Item(0).is<Line>());
    EXPECT_TRUE(doc.ModelSpace().Item(1).is<Text>());
    EXPECT_EQ(doc.ModelSpace().Item(1).as<Text>().TextString(), "QUOTA 12");
}

TEST(PianteAltrui, InvisibiliNonSiPrendonoMaRestanoNelDisegno) {
    // The program's own picks (a window, a crossing, a point) pass over what is
    // not shown; the whole drawing still holds it.
    Disegno d;
    Document doc = dxf::open(d.app, fixture("piante_invisibili.dxf"));
    SelectionSet s = doc.SelectionSets().Add("PROVA");
    s.Select(5);
    EXPECT_EQ(s.Count(), 4);
    s.Clear();
    s.Select(0, {-1, -1, 0}, {11, 6, 0});
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Item(0).color(), 7);
    s.Clear();
    s.Select(1, {4, 4, 0}, {6, 6, 0});
    EXPECT_EQ(s.Count(), 0);
    s.SelectAtPoint({5, 5, 0});
    EXPECT_EQ(s.Count(), 0);
    EXPECT_TRUE(doc.entityAt({5, 5, 0}, 0.5).isNull());
}

TEST(PianteAltrui, VariabiliDichiarateEdEsseSole) {
    // A plan without $INSUNITS is saved without it; one in millimetres stays
    // so; a drawing of the program declares metres. $PDMODE and $PDSIZE stay.
    {
        Salvato s("piante_senza_unita.dxf");
        EXPECT_EQ(s.prima.header["$INSUNITS"], "-");
        EXPECT_EQ(s.dopo.header["$INSUNITS"], "-");
        // Given a value by the program, it is declared.
        s.doc.SetVariable("INSUNITS", Value(std::int16_t{4}));
        dxf::write(s.doc, s.file);
        EXPECT_EQ(aspetto(s.file).header["$INSUNITS"], "4");
    }
    {
        const fs::path mm = artifacts() / "piante_millimetri.dxf";
        std::string t = slurp(fixture("piante_punti.dxf"));
        const std::string metri = "$INSUNITS\n 70\n6\n";
        ASSERT_NE(t.find(metri), std::string::npos);
        t.replace(t.find(metri), metri.size(), "$INSUNITS\n 70\n4\n");
        spit(mm, t);
        Disegno d;
        Document doc = dxf::open(d.app, mm.string());
        const std::string file = (artifacts() / "piante_millimetri_salvato.dxf").string();
        dxf::write(doc, file);
        const Aspetto a = aspetto(file);
        EXPECT_EQ(a.header.at("$INSUNITS"), "4");
        EXPECT_EQ(a.header.at("$PDMODE"), "35");
        EXPECT_EQ(a.header.at("$PDSIZE"), "-10.0");
    }
    {
        Disegno d;
        d.ms.AddLine({0, 0, 0}, {1, 0, 0});
        const std::string file = (artifacts() / "piante_nuovo.dxf").string();
        dxf::write(d.doc, file);
        EXPECT_EQ(aspetto(file).header.at("$INSUNITS"), "6");
    }
}

TEST(PianteAltrui, DanniCheUnRecuperoApre) {
    struct Caso {
        const char* file;
        const char* riga; // the one repair line, "" for none
        int entita;
    };
    const Caso casi[] = {
        {"recupero_sano.dxf", "", 2},
        {"recupero_endsec_doppio.dxf",
         "Disegno riparato: fine di sezione in più ignorata: ENDSEC (riga ", 2},
        {"recupero_tabella_senza_table.dxf",
         "Disegno riparato: tabelle senza la riga 0 TABLE ricostruite: LAYER (riga ", 2},
        {"recupero_tabella_senza_testa.dxf",
         "Disegno riparato: tabelle senza la riga 0 TABLE ricostruite: LAYER (riga ", 2},
        {"recupero_entita_fuori.dxf",
         "Disegno riparato: oggetti fuori da ogni sezione aggiunti al modello: LINE (riga ", 3},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file);
        Disegno d;
        Document doc = dxf::open(d.app, fixture(c.file));
        const auto& righe = doc.commandLine();
        if (*c.riga == 0) {
            EXPECT_TRUE(righe.empty()) << righe.front();
            EXPECT_FALSE(doc.isModified());
        } else {
            ASSERT_EQ(righe.size(), 1u);
            EXPECT_EQ(righe[0].substr(0, std::strlen(c.riga)), c.riga) << righe[0];
            EXPECT_TRUE(doc.isModified());
        }
        // Nothing the file held is lost: its entities, its layer and its colour.
        EXPECT_EQ(doc.ModelSpace().Count(), c.entita);
        ASSERT_TRUE(doc.state()->findLayer("STRADA"));
        EXPECT_EQ(doc.Layers().Item("STRADA").color(), 1);
        for (const Entity& e : doc.ModelSpace().entities())
            EXPECT_EQ(e.Layer(), "STRADA");
        // Saved, a file that audits clean and opens with no repair.
        const std::string salvato = (artifacts() / ("salvato_" + std::string(c.file))).string();
        dxf::write(doc, salvato);
        expectCleanAudit(ezdxf({"audit", salvato}), salvato);
        Disegno di;
        Document riletto = dxf::open(di.app, salvato);
        EXPECT_TRUE(riletto.commandLine().empty());
        EXPECT_EQ(riletto.ModelSpace().Count(), c.entita);
    }
    // A file of entities alone, without sections or an end: taken, and said.
    {
        const fs::path solo = artifacts() / "recupero_solo_entita.dxf";
        spit(solo, "0\nLINE\n8\nSTRADA\n10\n0\n20\n0\n11\n4\n21\n3\n"
                   "0\nCIRCLE\n8\nSTRADA\n10\n0\n20\n0\n40\n2\n");
        Disegno d;
        Document doc = dxf::open(d.app, solo.string());
        ASSERT_EQ(doc.commandLine().size(), 1u);
        EXPECT_NE(doc.commandLine()[0].find("LINE (riga 1), CIRCLE (riga 13)"), std::string::npos)
            << doc.commandLine()[0];
        ASSERT_EQ(doc.ModelSpace().Count(), 2);
        EXPECT_DOUBLE_EQ(doc.ModelSpace().Item(0).as<Line>().Length(), 5);
        EXPECT_DOUBLE_EQ(doc.ModelSpace().Item(1).as<Circle>().Radius(), 2);
    }
    // Variables after the header's end with an ENDSEC of their own: both
    // repairs said, each in its line, and the variable not taken.
    Disegno d;
    Document doc = dxf::open(d.app, fixture("recupero_variabili_dopo_header.dxf"));
    const auto& righe = doc.commandLine();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].substr(0, 67),
              "Disegno riparato: variabili fuori dalla sezione HEADER ignorate: $U");
    EXPECT_EQ(righe[1].substr(0, 48), "Disegno riparato: fine di sezione in più ignora");
    EXPECT_EQ(doc.GetVariable("USERI1"), Value(std::int16_t{0}));
    EXPECT_EQ(doc.ModelSpace().Count(), 2);
}
