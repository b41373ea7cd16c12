// Drawings as other programs leave them (fixtures written by
// tools/genera_fixture_altri_programmi.py): binary DXF read as its ASCII form is,
// records that follow an entity saved with their links, objects whose owners are
// gone saved as a file every reader opens, and damage repaired on opening.
#include "test_dxf_support.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace cad;
using namespace dxftest;

namespace {

std::string fixture(const std::string& nome) {
    return (fixtures() / nome).string();
}

} // namespace

TEST(DxfAltriProgrammi, DxfBinarioLettoComeIlSuoTesto) {
    for (const char* versione : {"r12", "r2000", "r2018"}) {
        SCOPED_TRACE(versione);
        Disegno b, t;
        const std::string binario = fixture(fmt::format("binario_{}.dxf", versione));
        Document db = dxf::open(b.app, binario);
        Document dt = dxf::open(t.app, fixture(fmt::format("testo_{}.dxf", versione)));
        // The same drawing twice: the same database, so the same file written.
        EXPECT_EQ(describe(db), describe(dt));
        const std::string scritto = dxf::writeText(db);
        EXPECT_EQ(scritto, dxf::writeText(dt));
        EXPECT_FALSE(db.isModified());

        int testi = 0;
        for (const Entity& e : db.ModelSpace().entities())
            if (e.is<Text>()) {
                ++testi;
                EXPECT_EQ(e.as<Text>().TextString(), "Località è °");
                EXPECT_DOUBLE_EQ(e.as<Text>().Rotation(), 33.3 / 180 * std::numbers::pi);
            }
        EXPECT_EQ(testi, 1);

        // What the binary file holds comes back, for an independent reader, in our save.
        const std::string salvato =
            (artifacts() / fmt::format("da_binario_{}.dxf", versione)).string();
        spit(salvato, scritto);
        expectCleanAudit(ezdxf({"audit", salvato}), salvato);
        const Esito c = ezdxf({"compare", binario, salvato});
        ASSERT_EQ(c.status, 0) << c.all();
        const auto riepilogo = c.of("compared");
        ASSERT_EQ(riepilogo.size(), 1u) << c.all();
        EXPECT_GE(std::stoi(riepilogo[0][1]), 7);
        EXPECT_EQ(riepilogo[0][2], "0") << c.all();
    }
}

TEST(DxfAltriProgrammi, DxfBinarioTroncatoRifiutatoColByte) {
    const std::string intero = slurp(fixtures() / "binario_r2000.dxf");
    struct Caso {
        const char* nome;
        std::string dati;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"a metà di un numero",
         intero.substr(0, intero.find("AcDbLine")) + std::string("AcDbLine\0\x0a\0\x01\x02", 13),
         "DXF binario troncato"},
        {"senza il resto della sentinella", std::string("AutoCAD Binary DXF\r\n\x1a", 21),
         "DXF binario troncato"},
        {"senza fine di sezione", intero.substr(0, intero.find("ENTITIES") + 9), "manca ENDSEC"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Disegno d;
        d.ms.AddLine({0, 0, 0}, {1, 1, 0});
        const auto prima = describe(d.doc);
        try {
            dxf::readText(d.doc, c.dati, "rilievo.dxf");
            ADD_FAILURE() << "nessun errore";
        } catch (const ErroreHost& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("File \"rilievo.dxf\", byte "), std::string::npos) << m;
            EXPECT_NE(m.find(c.messaggio), std::string::npos) << m;
        }
        EXPECT_EQ(describe(d.doc), prima);
    }
}
