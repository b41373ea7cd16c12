// The eraser over one drawing holding two projects, axis groups, a backup
// circle, texts, a dimension whose data begin with the host's own application,
// a sign block and entities of other applications and layers.
#include "data/cancella_rotatoria.h"
#include "data/tag_entita.h"
#include "prova_dati.h"

#include <map>
#include <set>

using namespace anulo;

namespace {

// The application names under which the entities carry their data: a fixed prefix followed by the
// project name. Page 1 says "Rotonda", so A is the current project and B the one that must survive
// every mode limited to a project.
const std::string A = "AnuloCAD - Rotonda";
const std::string B = "AnuloCAD - Altra";

// Keeps a handle to each entity under a short name, so that a test can compare the exact set of
// erased names. An entity wrongly erased fails the comparison just as one wrongly spared does.
class Cancellatore : public prova::ProvaDisegno {
protected:
    void SetUp() override {
        ProvaDisegno::SetUp();
        p1.nomeProg = "Rotonda";
        pagineProgetto() = {&p1, nullptr, nullptr};
        for (const char* l : {"ANULO_CAD_COSTRUZIONI", "ANULO_CAD_BAK", "ANULO_CAD_DISEGNO", "ANULO_CAD_ASSI",
                              "ANULO_CAD_TESTO", "ANULO_CAD_QUOTE", "ANULO_CAD_Segnaletica", "PIANTA"})
            doc.Layers().Add(l);
        doc.TextStyles().Add("AnuloCAD");
        cad::Block ms = doc.ModelSpace();
        // Seventy values, of which only slots 0, 1 and 6 are text; the rest stay real numbers. The
        // second value is "R", the same tag as the ring, so the record goes together with the ring
        // circle.
        std::vector<cad::Value> record(70, cad::Value(1.0));
        record[0] = cad::Value(A);
        record[1] = cad::Value("R");
        record[6] = cad::Value("Rotonda");
        metti("anello", ms.AddCircle({0, 0, 0}, 30), "ANULO_CAD_COSTRUZIONI", {A, "R"});
        metti("record", ms.AddCircle({0, 0, 0}, 35), "ANULO_CAD_COSTRUZIONI", record);
        // Same geometry and data as the record, on the backup layer: modes 8 and 11 erase it,
        // while mode 9 leaves it in place.
        metti("bak", ms.AddCircle({0, 0, 0}, 35), "ANULO_CAD_BAK", record);
        metti("r1_arco", ms.AddArc({0, 0, 0}, 40, 0, 1), "ANULO_CAD_DISEGNO", {A, "Ramo1"});
        metti("r1_asse", ms.AddLine({35, 0, 0}, {80, 0, 0}), "ANULO_CAD_ASSI", {A, "Ramo1AsseRamo"});
        metti("r1_etichetta", ms.AddText("Ramo 1 : >", {40, 0, 0}, 2), "ANULO_CAD_TESTO", {A, "Ramo1AsseRamo"});
        metti("r2_linea", ms.AddLine({0, 35, 0}, {0, 80, 0}), "ANULO_CAD_DISEGNO", {A, "Ramo2"});
        metti("r2_testo", ms.AddText("A - Nord", {0, 40, 0}, 1), "ANULO_CAD_TESTO", {A, "Ramo2"});
        cad::Entity quota = ms.AddDimAligned({0, 0, 0}, {0, 30, 0}, {2, 15, 0});
        metti("r2_quota", quota, "ANULO_CAD_QUOTE", {"ACAD", "DSTYLE"});
        // Extended data are kept by application, so this second call adds a group behind "ACAD"
        // instead of replacing it. Modes 2, 9 and 10 must look past the first group to find the
        // arm.
        quota.SetXData({1001, 1000}, {cad::Value(A), cad::Value("Ramo2")});  // after the host's own data
        metti("r3_asse", ms.AddLine({-35, 0, 0}, {-80, 0, 0}), "ANULO_CAD_ASSI", {A, "Ramo3AsseRamo"});
        metti("b_r1", ms.AddArc({200, 0, 0}, 40, 0, 1), "ANULO_CAD_DISEGNO", {B, "Ramo1"});
        metti("b_anello", ms.AddCircle({200, 0, 0}, 30), "ANULO_CAD_COSTRUZIONI", {B, "R"});
        doc.Blocks().Add({0, 0, 0}, "CARTELLO").AddCircle({0, 0, 0}, 0.3);
        // The sign carries no project name, so only mode 8 is expected to take it.
        metti("segnale", ms.InsertBlock({10, 10, 0}, "CARTELLO", 1, 1, 1, 0), "ANULO_CAD_Segnaletica",
              {"AnuloCADsegnaletica", "QIX"});
        // Three entities that every mode must spare: the right tag on a layer outside the
        // program's, a program layer without data, and an arm tag under another application.
        metti("altro_layer", ms.AddLine({0, 0, 0}, {1, 1, 0}), "PIANTA", {A, "Ramo1"});
        metti("senza_dati", ms.AddLine({0, 0, 0}, {2, 2, 0}), "ANULO_CAD_DISEGNO", {});
        metti("altra_app", ms.AddLine({0, 0, 0}, {3, 3, 0}), "ANULO_CAD_DISEGNO", {"ALTRAAPP", "Ramo1"});
        // Layer, application and tag all match arm 1, yet no expected set names this polyline: an
        // entity of a foreign type stays even when its data match.
        cad::EntityRecord poli;
        poli.type = cad::EntityType::Foreign;
        poli.geometry = cad::ForeignData{"LWPOLYLINE", {{90, "2"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}}};
        poli.layer = "ANULO_CAD_DISEGNO";
        poli.xdata.push_back({cad::Name(A), {{1000, cad::Value("Ramo1")}}});
        entita["polilinea"] = ms.addRecord(poli);
    }

    // Sets the layer and attaches the data with the group codes they need: 1001 for the
    // application name in front, 1040 for real numbers, 1000 for text. An empty list attaches
    // nothing. Reusing a name replaces the old handle; since SetUp does not clear the map, an
    // entity must be put again after each new SetUp, or its name would still point into the former
    // drawing.
    void metti(const std::string& nome, cad::Entity e, const char* layer, const std::vector<cad::Value>& dati) {
        e.Layer(layer);
        if (!dati.empty()) {
            std::vector<std::int16_t> codici(dati.size(), 1000);
            codici[0] = 1001;
            for (std::size_t i = 1; i < dati.size(); ++i)
                if (dati[i].isDouble()) codici[i] = 1040;
            e.SetXData(codici, dati);
        }
        entita[nome] = e;
    }

    std::set<std::string> cancellate() const {
        std::set<std::string> out;
        for (const auto& [nome, e] : entita)
            if (e.isErased()) out.insert(nome);
        return out;
    }

    prova::PaginaGeneraleFinta p1;
    std::map<std::string, cad::Entity> entita;
};

using Insieme = std::set<std::string>;

} // namespace

TEST_F(Cancellatore, OgniModoConEsenzaTesti) {
    struct Caso {
        int modo, ramo;
        bool testi;
        Insieme attese;
    };
    const Insieme progettoSenzaBak{"anello", "record", "r1_arco", "r1_asse", "r1_etichetta",
                                   "r2_linea", "r2_testo", "r2_quota", "r3_asse"};
    // Modes 1 to 7 take one arm with its axis group, mode 10 the arms without their axis groups,
    // mode 11 the ring circles with the backup, and mode 12 the axis texts of the arm in the
    // second argument. Mode 8 ignores the project, yet leaves the dimension, whose first
    // application is "ACAD". Without the text flag the texts stay, so mode 12 erases nothing.
    const Caso casi[] = {
        {1, 0, true, {"r1_arco", "r1_asse", "r1_etichetta"}},
        {1, 0, false, {"r1_arco", "r1_asse"}},
        {2, 0, true, {"r2_linea", "r2_testo", "r2_quota"}},  // the dimension found past "ACAD"
        {3, 0, true, {"r3_asse"}},
        {4, 0, true, {}},
        {7, 0, true, {}},
        {8, 0, true, {"anello", "record", "bak", "r1_arco", "r1_asse", "r1_etichetta", "r2_linea",
                      "r2_testo", "r3_asse", "b_r1", "b_anello", "segnale"}},
        {8, 0, false, {"anello", "record", "bak", "r1_arco", "r1_asse", "r2_linea", "r3_asse", "b_r1",
                       "b_anello", "segnale"}},
        {9, 0, true, progettoSenzaBak},
        {10, 0, true, {"r1_arco", "r2_linea", "r2_testo", "r2_quota"}},
        {10, 0, false, {"r1_arco", "r2_linea", "r2_quota"}},
        {11, 0, true, {"anello", "record", "bak"}},
        {12, 1, true, {"r1_etichetta"}},
        {12, 1, false, {}},
        {12, 3, true, {}},  // arm 3's axis group holds no text
        {0, 0, true, {}},
        {13, 0, true, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE("modo " + std::to_string(c.modo) + " ramo " + std::to_string(c.ramo) +
                     (c.testi ? " con testi" : " senza testi"));
        // Erasures last, so each case needs a new drawing. The framework has already run SetUp
        // once, hence the TearDown first; the SetUp of the last case is matched by the framework's
        // own TearDown.
        TearDown();
        SetUp();
        stato().StatoComando.bCancellaTesti = c.testi;
        CancellaRotatoria(c.modo, c.ramo);
        EXPECT_EQ(cancellate(), c.attese);
        // The set is left in the drawing, empty.
        EXPECT_EQ(doc.SelectionSets().Item("CancellaRotatoria").Count(), 0);
    }
}

TEST_F(Cancellatore, UnLayerCongelatoNonSalvaLeSueEntita) {
    // The construction layer stays frozen while the program draws (ContrLayer
    // keeps it so): its entities must still go with their project or arm.
    struct Caso {
        int modo;
        Insieme attese;
    };
    // The two added lines tell the modes apart: mode 10 takes the one tagged "Ramo1" and leaves
    // the radial line of the axis group, while modes 1 and 9 take both.
    const Caso casi[] = {
        {9,
         {"anello", "record", "r1_arco", "r1_asse", "r1_etichetta", "r2_linea", "r2_testo",
          "r2_quota", "r3_asse", "r1_costruzione", "r1_radiale"}},
        {10, {"r1_arco", "r2_linea", "r2_testo", "r2_quota", "r1_costruzione"}},
        {1, {"r1_arco", "r1_asse", "r1_etichetta", "r1_costruzione", "r1_radiale"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE("modo " + std::to_string(c.modo));
        TearDown();
        SetUp();
        cad::Block ms = doc.ModelSpace();
        metti("r1_costruzione", ms.AddLine({30, 0, 0}, {30, 5, 0}), "ANULO_CAD_COSTRUZIONI",
              {A, "Ramo1"});
        metti("r1_radiale", ms.AddLine({0, 0, 0}, {35, 0, 0}), "ANULO_CAD_COSTRUZIONI",
              {A, "Ramo1AsseRamo"});
        // Frozen only after the entities are on it, so the eraser meets them already hidden.
        doc.Layers().Item("ANULO_CAD_COSTRUZIONI").Freeze(true);
        stato().StatoComando.bCancellaTesti = true;
        CancellaRotatoria(c.modo, 0);
        EXPECT_EQ(cancellate(), c.attese);
    }
}

TEST_F(Cancellatore, IlGemelloLeggeLaPaginaDellaModifica) {
    prova::PaginaGeneraleFinta m1;
    m1.nomeProg = "Altra";
    pagineModifica() = {&m1, nullptr, nullptr};
    stato().StatoComando.bCancellaTesti = true;
    // The design page still says "Rotonda" while the modification page says "Altra". Only project
    // B goes, which proves which page was read.
    CancellaRotatoria_MODIFICA(9, 0);
    EXPECT_EQ(cancellate(), (Insieme{"b_r1", "b_anello"}));
}

TEST_F(Cancellatore, LayerBloccatoNonBloccaIlPercorso) {
    doc.Layers().Item("ANULO_CAD_TESTO").Lock(true);
    stato().StatoComando.bCancellaTesti = true;
    CancellaRotatoria(1, 0);  // must return: the refused label is passed, not examined forever
    EXPECT_EQ(cancellate(), (Insieme{"r1_arco", "r1_asse"}));
    EXPECT_FALSE(entita["r1_etichetta"].isErased());
    // Modes 8 and 11 hand the refusal to the caller.
    doc.Layers().Item("ANULO_CAD_COSTRUZIONI").Lock(true);
    EXPECT_THROW(CancellaRotatoria(11, 0), cad::ErroreHost);
}

TEST_F(Cancellatore, DisegnoSenzaEntitaDelProgramma) {
    // Empties the drawing, so the eraser has nothing to select and must still leave its empty set
    // behind.
    for (auto& [nome, e] : entita)
        if (!e.isErased()) e.Delete();
    stato().StatoComando.bCancellaTesti = true;
    CancellaRotatoria(9, 0);
    EXPECT_EQ(doc.SelectionSets().Item("CancellaRotatoria").Count(), 0);
}

TEST_F(Cancellatore, TagCorrenteAttaccatoInvariato) {
    ImpostaTagProgetto("Rotonda");
    cad::Entity c = doc.ModelSpace().AddCircle({0, 0, 0}, 1);
    AttaccaTag(c);
    ImpostaTagRamo(3);
    cad::Entity l = doc.ModelSpace().AddLine({0, 0, 0}, {1, 0, 0});
    AttaccaTag(l);
    AggiungiTagAsse();
    cad::Entity a = doc.ModelSpace().AddLine({0, 0, 0}, {0, 1, 0});
    AttaccaTag(a);
    // Checked after the tag has moved on to "Ramo3" and "Ramo3AsseRamo": each entity keeps the
    // values current when it was tagged, so the circle still says "R".
    EXPECT_EQ(c.GetXData("").values, (std::vector<cad::Value>{cad::Value(A), cad::Value("R")}));
    EXPECT_EQ(l.GetXData("").values[1], cad::Value("Ramo3"));
    EXPECT_EQ(a.GetXData("").values[1], cad::Value("Ramo3AsseRamo"));
    // Before page 1 is confirmed the tag has no value: the host refuses it.
    AzzeraStato();
    ImpostaValoriAvvio();
    cad::Entity n = doc.ModelSpace().AddLine({0, 0, 0}, {0, 2, 0});
    EXPECT_THROW(AttaccaTag(n), cad::ErroreHost);
}
