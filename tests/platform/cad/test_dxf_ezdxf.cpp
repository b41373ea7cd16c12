// Files we write, as an independent reader (ezdxf, run with Debian's python3)
// sees them: a clean audit, every entity and its extended data; and base plans
// written by another program come back from a load and a save unchanged.
#include "test_dxf_support.h"

#include <gtest/gtest.h>
#include <map>

using namespace cad;
using namespace dxftest;

namespace {

std::map<std::string, int> contaPerTipo(const Block& b) {
    std::map<std::string, int> n;
    for (const Entity& e : b.entities())
        ++n[e.dxfName()];
    return n;
}

std::map<std::string, int> contaPerTipo(const Esito& e, const std::string& spazio) {
    std::map<std::string, int> n;
    for (const auto& l : e.of("entity"))
        if (l[1] == spazio) ++n[l[2]];
    return n;
}

} // namespace

TEST(DxfEzdxf, DisegnoCompletoSenzaErroriNeCorrezioniConTuttiIDati) {
    Disegno d;
    disegnoCompleto(d);
    const std::string file = (artifacts() / "completo_ezdxf.dxf").string();
    dxf::write(d.doc, file);
    const Esito e = ezdxf({"audit", file});
    expectCleanAudit(e, file);

    const auto misure = e.of("measurement");
    ASSERT_EQ(misure.size(), 1u);
    EXPECT_EQ(misure[0][1], "1"); // metric
    EXPECT_EQ(misure[0][2], "6"); // metres

    EXPECT_EQ(contaPerTipo(e, "*Model_Space"), contaPerTipo(d.ms));
    for (const char* blocco : {"TRIANGOLO", "PUNTINO"})
        EXPECT_EQ(contaPerTipo(e, blocco), contaPerTipo(d.doc.Blocks().Item(blocco))) << blocco;
    int blocchiQuota = 0;
    for (const auto& l : e.of("entity"))
        blocchiQuota += l[1].starts_with("*D") && l[2] == "TEXT";
    EXPECT_EQ(blocchiQuota, 4); // each dimension shows its measurement

    // Extended data as the program wrote it, kinds and order included; the text
    // "6,5" under 1040 is the real 6.5.
    const auto entita = e.of("entity");
    ASSERT_FALSE(entita.empty());
    EXPECT_EQ(
        entita[0][4],
        R"({"AnuloCAD - Rotonda": [[1000, "Ramo1AsseRamo"], [1040, 0.1], [1070, -3], [1071, 100000], )"
        R"([1010, [1.5, -2.25, 0.0]], [1040, 6.5], [1000, "à è °"], [1002, "{"], [1000, "dentro"], )"
        R"([1002, "}"]], "AnuloCADsegnaletica": [[1000, "QIX"]]})");

    std::vector<std::string> testi;
    for (const auto& l : e.of("text"))
        if (l[1] == "*Model_Space") testi.push_back(l[3]);
    ASSERT_GE(testi.size(), 1u);
    EXPECT_EQ(testi[0], "Rotatoria di Località Pèrgola ° 2,5%");

    std::map<std::string, std::vector<std::string>> layer;
    for (const auto& l : e.of("layer"))
        layer[l[1]] = l;
    EXPECT_EQ(layer["ANULO_CAD_BAK"][3], "0"); // off
    EXPECT_EQ(layer["CONGELATO"][4], "1");     // frozen
    EXPECT_EQ(layer["ANULO_CAD_ASSI"][6], "CENTER");
    EXPECT_EQ(layer["Località è °"][2], "200");

    // Pattern lines at the pattern scale, as acadiso.pat gives them in a metric drawing.
    struct Retino {
        const char* nome;
        int linee;
        double passo;
    };
    const Retino retini[] = {{"ANSI31", 1, 3.175 * 0.2},
                             {"AR-HBONE", 2, 101.6 * std::sqrt(2.0) * 0.01},
                             {"CROSS", 2, 6.35 * std::sqrt(2.0) * 0.2},
                             {"SOLID", 0, 0}};
    const auto tratteggi = e.of("hatch");
    ASSERT_EQ(tratteggi.size(), std::size(retini));
    for (std::size_t i = 0; i < std::size(retini); ++i) {
        SCOPED_TRACE(retini[i].nome);
        EXPECT_EQ(tratteggi[i][2], retini[i].nome);
        EXPECT_EQ(std::stoi(tratteggi[i][3]), retini[i].linee);
        // ezdxf prints with a point; stod would follow the C library's locale.
        EXPECT_NEAR(cad::Value(tratteggi[i][4]).toNumber().value_or(-1), retini[i].passo, 1e-9);
    }
    EXPECT_EQ(tratteggi[1][5], "2"); // the apron between two circles
}

TEST(DxfEzdxf, PianteDiAltriProgrammiSalvateNonPerdonoNulla) {
    for (const char* nome : {"pianta_ezdxf_r2018.dxf", "pianta_ezdxf_r12.dxf"}) {
        SCOPED_TRACE(nome);
        Disegno d;
        const std::string originale = (fixtures() / nome).string();
        Document doc = dxf::open(d.app, originale);
        const std::string salvato = (artifacts() / (std::string("risalvata_") + nome)).string();
        dxf::write(doc, salvato);
        expectSavedAsRead(originale, salvato, 13);
    }
}

TEST(DxfEzdxf, PiantaR2018LettaNelModelloEConservata) {
    Disegno d;
    Document doc = dxf::open(d.app, (fixtures() / "pianta_ezdxf_r2018.dxf").string());
    std::map<std::string, EntityType> tipi;
    for (const Entity& e : doc.ModelSpace().entities())
        tipi.emplace(e.dxfName(), e.type());
    for (const char* conservato : {"LWPOLYLINE", "MTEXT", "SPLINE", "ELLIPSE", "POINT"})
        EXPECT_EQ(tipi[conservato], EntityType::Foreign) << conservato;
    EXPECT_EQ(tipi["LINE"], EntityType::Line);
    EXPECT_EQ(tipi["TEXT"], EntityType::Text);
    EXPECT_EQ(tipi["INSERT"], EntityType::BlockReference);
    // The nested block: ESTERNO holds an insertion of INTERNO.
    const auto esterno = doc.Blocks().Item("ESTERNO").entities();
    ASSERT_EQ(esterno.size(), 2u);
    EXPECT_EQ(esterno[1].as<BlockReference>().Name(), "INTERNO");
    EXPECT_EQ(doc.Blocks().Item("ESTERNO").Origin(), (Point{1, 1, 0}));
    // UTF-8 of R2018 read as such.
    bool testo = false;
    for (const Entity& e : doc.ModelSpace().entities())
        if (e.is<Text>()) testo = e.as<Text>().TextString() == "Località Müller 90°";
    EXPECT_TRUE(testo);
    EXPECT_FALSE(doc.Layers().Item("NASCOSTO").LayerOn());
    EXPECT_TRUE(doc.Layers().Item("NASCOSTO").Lock());
    // Extended data of the other program, with its kinds.
    for (const Entity& e : doc.ModelSpace().entities()) {
        XData x = e.GetXData("RILIEVO");
        if (x.empty()) continue;
        ASSERT_EQ(x.values.size(), 4u);
        EXPECT_EQ(x.values[2], Value(12.5));
        EXPECT_EQ(x.values[3], Value(std::int16_t{3}));
    }
}

TEST(DxfEzdxf, CancellareOggettiDiUnaPiantaNonLasciaRiferimentiRotti) {
    Disegno d;
    Document doc = dxf::open(d.app, (fixtures() / "pianta_ezdxf_r2018.dxf").string());
    // Erased: the line with an extension dictionary and a group, the dimension
    // whose block stays, the attributed insertion.
    for (Entity e : doc.ModelSpace().entities())
        if (e.dxfName() == "LINE" || e.dxfName() == "DIMENSION" || e.dxfName() == "INSERT")
            e.Delete();
    const std::string file = (artifacts() / "pianta_sfoltita.dxf").string();
    dxf::write(doc, file);
    const Esito e = ezdxf({"audit", file});
    expectCleanAudit(e, file);
    EXPECT_EQ(contaPerTipo(e, "*Model_Space"), contaPerTipo(doc.ModelSpace()));
}

TEST(DxfEzdxf, DisegniInstallatiSenzaErroriNeCorrezioni) {
    for (const char* nome :
         {"Support/_000_AnuloCAD_sys.dxf", "dwg/support/6DARE PRECEDENZA - Fig.II 432C Art.144.dxf",
          "Dwt/AnuloCAD 2014.dxf"}) {
        SCOPED_TRACE(nome);
        const std::string file = (installation() / nome).string();
        ASSERT_TRUE(fs::exists(file));
        expectCleanAudit(ezdxf({"audit", file}), file);
    }
}
