// Drawings inserted from files, the names the program gives them (.dwg, .dwt,
// Windows separators), and the drawings the installation ships.
#include "test_dxf_support.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>

using namespace cad;
using namespace dxftest;

namespace {

// A library drawing: its own layers (one also in the drawing, in another
// colour), a text style, a nested block, a dimension and a leader.
fs::path libreria() {
    Disegno d;
    d.doc.Layers().Add("_qix_segnale").color(1);
    d.doc.Layers().Add("ANULO_CAD_DISEGNO").color(5);
    TextStyle st = d.doc.TextStyles().Add("Cartelli");
    st.fontFile("DejaVuSans.ttf");
    Block palo = d.doc.Blocks().Add({0, 0, 0}, "PALO");
    palo.AddLine({0, 0, 0}, {0, 2.5, 0});
    Text t = d.ms.AddText("STOP", {0, 3, 0}, 0.2);
    t.StyleName("Cartelli");
    t.Layer("_qix_segnale");
    BlockReference p = d.ms.InsertBlock({0, 0, 0}, "PALO", 1, 1, 1, 0);
    d.ms.AddDimAligned({0, 0, 0}, {0, 2.5, 0}, {1, 1, 0});
    d.ms.AddLeader({{2, 2, 0}, {0, 0, 0}}, p, 2);
    const fs::path file = artifacts() / "Libreria" / "segnale prova.dxf";
    fs::create_directories(file.parent_path());
    dxf::write(d.doc, file.string());
    return file;
}

// Case-insensitive lookup of each component, as the platform's path layer does.
std::string risolvi(const fs::path& base, const std::string& nome) {
    std::string rel = dxf::defaultDrawingPath(nome);
    fs::path p = rel.starts_with('/') ? fs::path("/") : base;
    std::size_t start = 0;
    while (start <= rel.size()) {
        const std::size_t slash = rel.find('/', start);
        const std::string parte =
            rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? rel.size() + 1 : slash + 1;
        if (parte.empty()) continue;
        fs::path trovato = p / parte;
        if (fs::exists(p))
            for (const auto& e : fs::directory_iterator(p))
                if (equalsNoCase(e.path().filename().string(), parte)) trovato = e.path();
        p = trovato;
    }
    return p.string();
}

struct ConFile : Disegno {
    int risoluzioni = 0;
    ConFile() {
        dxf::installFileSupport(app);
        doc = app.Documents().Add(); // a document made after the support is installed
        ms = doc.ModelSpace();
        app.state()->resolveDrawingPath = [this](const std::string& n) {
            ++risoluzioni;
            return risolvi(installation(), n);
        };
    }
};

} // namespace

TEST(DxfInserimento, IlFileDiventaUnBloccoConLayerStiliEBlocchiAnnidati) {
    const fs::path file = libreria();
    Disegno d;
    dxf::installFileSupport(d.app); // also reaches the document already open
    d.doc.Layers().Add("ANULO_CAD_DISEGNO").color(7);
    // The program's way of naming it: Windows separators and .dwg.
    const std::string nome = (file.parent_path() / "segnale prova.DWG").string();
    const std::string conBarre = nome.substr(0, nome.rfind('/')) + "\\segnale prova.DWG";
    BlockReference r = d.ms.InsertBlock({10, 0, 0}, conBarre, 2, 2, 2, 0);
    EXPECT_EQ(r.Name(), "segnale prova");
    Block b = d.doc.Blocks().Item("segnale prova");
    ASSERT_EQ(b.Count(), 4); // text, insertion of PALO, dimension, leader
    EXPECT_EQ(b.Item(1).as<BlockReference>().Name(), "PALO");
    EXPECT_EQ(d.doc.Blocks().Item("PALO").Count(), 1);
    EXPECT_EQ(d.doc.Layers().Item("_qix_segnale").color(), 1);
    EXPECT_EQ(d.doc.Layers().Item("ANULO_CAD_DISEGNO").color(), 7); // the drawing's own wins
    EXPECT_TRUE(d.doc.TextStyles().contains("Cartelli"));
    // The leader still points at the insertion it annotates, under its new handle.
    const auto& leader = std::get<LeaderData>(b.Item(3).record().geometry);
    EXPECT_EQ(leader.annotation, b.Item(1).handleValue());
    // The dimension's block came along under a name of the drawing's own.
    const auto& quota = cad::geometryAs<DimensionData>(b.Item(2).record().geometry);
    EXPECT_TRUE(d.doc.Blocks().contains(quota.geometryBlock));

    // Later insertions reuse the definition: the file is not read again.
    fs::remove(file);
    const int blocchi = d.doc.Blocks().Count();
    BlockReference r2 = d.ms.InsertBlock({20, 0, 0}, conBarre, 1, 1, 1, 0);
    EXPECT_EQ(r2.Name(), "segnale prova");
    EXPECT_EQ(d.doc.Blocks().Count(), blocchi);

    // The drawing with the inserted file saves and reads back whole.
    const std::string salvato = (artifacts() / "con_libreria.dxf").string();
    dxf::write(d.doc, salvato);
    Disegno letto;
    dxf::read(letto.doc, salvato);
    EXPECT_EQ(describe(letto.doc), describe(d.doc));
}

TEST(DxfInserimento, FileMancanteOIllegibileNonCambiaNulla) {
    ConFile d;
    spit(artifacts() / "rotto.dxf",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nuno\n0\nENDSEC\n0\nEOF\n");
    struct Caso {
        std::string nome;
        const char* messaggio;
    };
    const Caso casi[] = {
        {(artifacts() / "manca.dwg").string(), "impossibile aprire il file"},
        {(artifacts() / "rotto.dwg").string(), "riga 7: atteso un numero"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto prima = describe(d.doc);
        const int blocchi = d.doc.Blocks().Count();
        try {
            d.ms.InsertBlock({0, 0, 0}, c.nome, 1, 1, 1, 0);
            ADD_FAILURE();
        } catch (const ErroreHost& e) {
            EXPECT_NE(std::string(e.what()).find(c.messaggio), std::string::npos) << e.what();
        }
        EXPECT_EQ(describe(d.doc), prima);
        EXPECT_EQ(d.doc.Blocks().Count(), blocchi);
    }
}

TEST(DxfPercorsi, DisegniDelProgrammaDiventanoFileDxf) {
    struct Caso {
        const char* nome;
        const char* file;
    };
    const Caso casi[] = {
        {"C:\\AnuloCAD\\support\\_000_AnuloCAD_sys.dwg",
         "C:/AnuloCAD/support/_000_AnuloCAD_sys.dxf"},
        {"dwg\\support\\6DARE PRECEDENZA - Fig.II 432C Art.144.dwg",
         "dwg/support/6DARE PRECEDENZA - Fig.II 432C Art.144.dxf"},
        {"Dwt\\AnuloCAD 2014.Dwt", "Dwt/AnuloCAD 2014.dxf"},
        {"/opt/x/Libreria.DWG", "/opt/x/Libreria.dxf"},
        {"pianta.dxf", "pianta.dxf"},
        {"cartella.dwg\\senza_estensione", "cartella.dwg/senza_estensione"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(dxf::defaultDrawingPath(c.nome), c.file) << c.nome;
}

TEST(DxfDisegniInstallati, DisegnoDiSistemaPortaLayerEStile) {
    ConFile d;
    // As the system-drawing loader does: insert at the origin, scale 1, then erase
    // the reference; the definitions stay.
    BlockReference r = d.ms.InsertBlock({0, 0, 0}, "support\\_000_AnuloCAD_sys.dwg", 1, 1, 1, 0);
    r.Delete();
    EXPECT_EQ(d.risoluzioni, 1);
    EXPECT_EQ(d.ms.Count(), 0);
    const char* strati[] = {"ANULO_CAD_DISEGNO",    "ANULO_CAD_COSTRUZIONI",
                            "ANULO_CAD_ASSI",       "ANULO_CAD_TESTO",
                            "ANULO_CAD_QUOTE",      "ANULO_CAD_CORSIE",
                            "ANULO_CAD_BANCHINA",   "ANULO_CAD_ANGOLOCONFLITTO",
                            "ANULO_CAD_ANGOLOBETA", "ANULO_CAD_VISIBILITA",
                            "ANULO_CAD_RETINO",     "ANULO_CAD_RETINO_FV",
                            "ANULO_CAD_TEMP",       "ANULO_CAD_BAK"};
    std::vector<std::string> nomi;
    for (const Layer& l : d.doc.Layers().all())
        nomi.push_back(l.Name());
    for (const char* s : strati)
        EXPECT_NE(std::find(nomi.begin(), nomi.end(), s), nomi.end())
            << s << ": manca o non è in maiuscolo";
    EXPECT_EQ(nomi.size(), std::size(strati) + 1); // and layer 0
    EXPECT_EQ(d.doc.Layers().Item("ANULO_CAD_ASSI").Linetype(), "CENTER");
    EXPECT_FALSE(d.doc.Layers().Item("ANULO_CAD_BAK").LayerOn());
    EXPECT_EQ(d.doc.TextStyles().Item("AnuloCAD").fontFile(), "DejaVuSans.ttf");
    EXPECT_TRUE(d.doc.state()->findLinetype("CENTER"));
    // Inserting it again, as every new design does, adds nothing.
    const auto prima = describe(d.doc);
    d.ms.InsertBlock({0, 0, 0}, "support\\_000_AnuloCAD_sys.dwg", 1, 1, 1, 0).Delete();
    EXPECT_EQ(describe(d.doc), prima);
}

TEST(DxfDisegniInstallati, TriangoloDarePrecedenzaGuardaChiArriva) {
    ConFile d;
    const std::string nome = "dwg\\support\\6DARE PRECEDENZA - Fig.II 432C Art.144.dwg";
    // The arm builder's rotation: A2 (the direction of the entering traffic) less 90 degrees.
    for (double a2 : {0.0, 30.0, 135.0, 250.0}) {
        SCOPED_TRACE(a2);
        BlockReference r = d.ms.InsertBlock({10, 20, 0}, nome, 1, 1, 1, rad(a2) - rad(90));
        const Block def = d.doc.Blocks().Item(r.Name());
        // Corners of the outline in the block, then in the drawing.
        double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
        Point apice{};
        for (const Entity& e : def.entities()) {
            if (!e.is<Line>()) continue;
            for (const Point& p : {e.as<Line>().StartPoint(), e.as<Line>().EndPoint()}) {
                xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
                ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
                if (std::abs(p.x) < 1e-12) apice = p;
            }
        }
        EXPECT_NEAR(xmax - xmin, 0.50, 1e-12); // base
        EXPECT_NEAR(ymax - ymin, 0.60, 1e-12); // height
        EXPECT_NEAR(ymax, 0.0, 1e-12);         // the base lies on the row, through the base point
        const double rot = r.Rotation();
        const Point mondo{apice.x * std::cos(rot) - apice.y * std::sin(rot),
                          apice.x * std::sin(rot) + apice.y * std::cos(rot), 0};
        // The apex points back along the entering traffic, towards the driver.
        const double verso = std::atan2(mondo.y, mondo.x);
        EXPECT_NEAR(std::cos(verso - rad(a2 + 180)), 1.0, 1e-12);
        bool pieno = false;
        for (const Entity& e : def.entities())
            pieno = pieno || (e.is<Hatch>() && e.as<Hatch>().PatternName() == "SOLID");
        EXPECT_TRUE(pieno);
    }
    EXPECT_EQ(d.risoluzioni, 1);
}

TEST(DxfDisegniInstallati, ModelloMetricoVuoto) {
    Disegno d;
    const std::string file = risolvi(installation(), "Dwt\\AnuloCAD 2014.Dwt");
    Document nuovo = dxf::newFromTemplate(d.app, file);
    EXPECT_EQ(nuovo.GetVariable("MEASUREMENT"), Value(std::int16_t{1}));
    EXPECT_EQ(nuovo.GetVariable("INSUNITS"), Value(std::int16_t{6}));
    EXPECT_EQ(nuovo.ModelSpace().Count(), 0);
    ASSERT_EQ(nuovo.Layers().Count(), 1);
    EXPECT_EQ(nuovo.Layers().Item(0).Name(), "0");
    EXPECT_EQ(nuovo.FullName(), ""); // a new drawing, not the template itself
    EXPECT_TRUE(nuovo.Name().starts_with("Disegno"));
    EXPECT_EQ(d.app.ActiveDocument(), nuovo);
}

TEST(DxfInserimento, BloccoInternoConIlNomeDelFile) {
    // A library drawing saved with a block of its own name inside (a frequent way
    // of making one): inserted, the two must not share the name.
    {
        Disegno lib;
        lib.doc.Blocks().Add({0, 0, 0}, "CARTELLO").AddCircle({0, 0, 0}, 0.3);
        lib.ms.InsertBlock({0, 0, 0}, "CARTELLO", 1, 1, 1, 0);
        dxf::write(lib.doc, (artifacts() / "CARTELLO.dxf").string());
    }
    Disegno d;
    dxf::installFileSupport(d.app);
    d.ms.InsertBlock({5, 5, 0}, (artifacts() / "CARTELLO.dwg").string(), 1, 1, 1, 0);
    std::set<std::string> nomi;
    for (const Block& b : d.doc.Blocks().all()) EXPECT_TRUE(nomi.insert(upper(b.Name())).second) << b.Name();
    const Block file = d.doc.Blocks().Item("CARTELLO");
    ASSERT_EQ(file.Count(), 1);
    const std::string interno = file.Item(0).as<BlockReference>().Name();
    EXPECT_NE(upper(interno), "CARTELLO");
    EXPECT_EQ(d.doc.Blocks().Item(interno).Item(0).dxfName(), "CIRCLE");
    const std::string salvato = (artifacts() / "con_cartello.dxf").string();
    dxf::write(d.doc, salvato);
    const Esito e = ezdxf({"audit", salvato});
    ASSERT_EQ(e.of("audit").size(), 1u) << e.all();
    EXPECT_EQ(e.of("audit")[0][1], "0") << e.all();
    EXPECT_EQ(e.of("audit")[0][2], "0") << e.all();
}
