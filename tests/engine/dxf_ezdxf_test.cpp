// The ring and one arm saved as DXF and read back by ezdxf, an independent
// library: the audit is clean, every entity carries its tag and lies on a
// layer of the program, and the roundabout record travels with the outer circle.
#include "platform/cad/dxf.h"
#include "prova_motore.h"
#include "support/esegui_comando.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

using namespace anulo;

namespace {

namespace fs = std::filesystem;

class DxfMotore : public prova::ProvaMotore {};

} // namespace

TEST_F(DxfMotore, AnelloERamoLettiDaEzdxf) {
    disegnaAnello();
    ImpostaTagRamo(1);
    asseRadiale(1, 30);
    disegnaRamo(1);
    ASSERT_FALSE(stato().StatoComando.bParametriErrati);

    const fs::path file = prova::cartellaArtefatti("engine") / "anello_e_ramo.dxf";
    cad::dxf::write(doc, file.string());
    int esito = 0;
    const auto righe = prova::verificaEzdxf("verifica_dxf.py", file, esito);
    ASSERT_EQ(esito, 0) << (righe.empty() ? std::string() : righe[0].at(0));

    std::map<std::string, int> perTag; // "tag type"
    int entita = 0, sciolte = 0;
    for (const auto& r : righe) {
        ASSERT_FALSE(r.empty());
        if (prova::rigaComuneEzdxf(r)) continue;
        if (r[0] == "ENT") {
            ++entita;
            const std::string& tipo = r.at(1);
            const std::string& nomeLayer = r.at(2);
            const std::string tag = r.size() > 3 ? r[3] : "";
            EXPECT_EQ(nomeLayer.rfind("ANULO_CAD_", 0), 0u) << tipo;
            if (tag.empty()) {
                ++sciolte;
            } else {
                ++perTag[tag + " " + tipo];
            }
        } else if (r[0] == "RECORD") {
            EXPECT_EQ(std::stoul(r.at(1)), stato().XDataRotatoria.ValoriXDataRotatoria->size());
        }
    }
    EXPECT_EQ(entita, static_cast<int>(doc.ModelSpace().Count()));
    EXPECT_EQ(sciolte, 0);
    const std::map<std::string, int> attesi{
        {"R CIRCLE", 6},           {"R DIMENSION", 3},        {"R HATCH", 2},
        {"Ramo1AsseRamo LINE", 2}, {"Ramo1AsseRamo TEXT", 2}, {"Ramo1 DIMENSION", 10},
        {"Ramo1 LINE", 12},        {"Ramo1 ARC", 22},         {"Ramo1 HATCH", 2},
        {"Ramo1 INSERT", 7},
    };
    EXPECT_EQ(perTag, attesi);
}

// A four-arm roundabout with everything an arm draws: every entity carries the
// tag of its arm (the give-way triangles too, on the road-sign layer), and
// nothing is left on the temporary layers.
TEST_F(DxfMotore, QuattroRamiLettiDaEzdxf) {
    p1.numRami = "4";
    stato().DatiGenerali.NumRami = 4;
    PreparaDatiXData();
    disegnaAnello();
    for (int i = 1; i <= 4; ++i) {
        ImpostaTagRamo(i);
        asseRadiale(i, 90.0 * (i - 1));
    }
    // Drawn as a total preview draws them, the page still on arm 1.
    for (int i = 1; i <= 4; ++i) {
        ImpostaTagRamo(i);
        DisegnaRamo(i, p3);
        ASSERT_FALSE(stato().StatoComando.bParametriErrati) << i;
    }

    const fs::path file = prova::cartellaArtefatti("engine") / "quattro_rami.dxf";
    cad::dxf::write(doc, file.string());
    int esito = 0;
    const auto righe = prova::verificaEzdxf("verifica_dxf.py", file, esito);
    ASSERT_EQ(esito, 0) << (righe.empty() ? std::string() : righe[0].at(0));

    std::map<std::string, int> perTag; // "tag type layer"
    int entita = 0;
    for (const auto& r : righe) {
        ASSERT_FALSE(r.empty());
        if (prova::rigaComuneEzdxf(r)) continue;
        if (r[0] == "ENT") {
            ++entita;
            const std::string &tipo = r.at(1), &nomeLayer = r.at(2);
            const std::string tag = r.size() > 3 ? r[3] : "";
            EXPECT_FALSE(tag.empty()) << tipo << " " << nomeLayer;
            EXPECT_NE(nomeLayer, "__non_utilizzare__") << tipo;
            EXPECT_NE(nomeLayer, "ANULO_CAD_TEMP") << tipo;
            EXPECT_EQ(nomeLayer.rfind("ANULO_CAD_", 0), 0u) << tipo;
            if (tipo == "INSERT") {
                EXPECT_EQ(nomeLayer, "ANULO_CAD_Segnaletica") << tag;
            }
            ++perTag[tag + " " + tipo + " " + nomeLayer];
        }
    }
    EXPECT_EQ(entita, static_cast<int>(doc.ModelSpace().Count()));
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const std::string t = "Ramo" + std::to_string(i);
        EXPECT_GT(perTag[t + " INSERT ANULO_CAD_Segnaletica"], 0);
        EXPECT_EQ(perTag[t + " HATCH ANULO_CAD_RETINO"], 1);
        EXPECT_EQ(perTag[t + " HATCH ANULO_CAD_VISIBILITA"], 1);
        EXPECT_EQ(perTag[t + " ARC ANULO_CAD_BANCHINA"], 4);
        EXPECT_EQ(perTag[t + " LINE ANULO_CAD_VISIBILITA"], 5);
        EXPECT_EQ(perTag[t + "AsseRamo LINE ANULO_CAD_ASSI"], 1);
    }
    // Every tag names the ring, an arm or an arm's axis group.
    for (const auto& [chiave, n] : perTag) {
        const std::string tag = chiave.substr(0, chiave.find(' '));
        EXPECT_TRUE(tag == "R" || (tag.rfind("Ramo", 0) == 0 && tag.size() >= 5 && tag[4] >= '1' &&
                                   tag[4] <= '4'))
            << chiave;
    }
}
