// Selections by layer, window and point selections and the deletion of a layer
// look at the entities through each block's layer column, not entity by entity.
// Whatever the program does to a drawing (a layer set again, entities added,
// copied, erased by the hundred, the drawing saved and read back) must leave
// them finding what a walk over every entity finds.
#include "test_dxf_support.h"

#include "platform/cad/wildcard.h"

#include <functional>

using namespace cad;
namespace fs = std::filesystem;

namespace {

struct Layered : Disegno {
    std::vector<Entity> righe;
    Layered() {
        for (const char* n : {"A", "B", "Strade", "SPENTO", "CONGELATO"})
            doc.Layers().Add(n);
        doc.Layers().Item("SPENTO").LayerOn(false);
        doc.Layers().Item("CONGELATO").Freeze(true);
        // More than the block compacts its list at, after enough erasures.
        const char* giro[] = {"A", "B", "0", "Strade", "SPENTO", "CONGELATO"};
        for (int i = 0; i < 240; ++i) {
            Entity e = ms.AddLine({i * 1.0, 0, 0}, {i * 1.0 + 0.5, 1, 0});
            e.Layer(giro[i % 6]);
            righe.push_back(e);
        }
    }

    // The handles a selection set holds, in its order.
    std::vector<std::string> scelti(const std::function<void(SelectionSet&)>& seleziona) {
        SelectionSet s = doc.SelectionSets().Add("PROVA");
        seleziona(s);
        std::vector<std::string> out;
        for (const Entity& e : s.entities())
            out.push_back(e.Handle());
        s.Delete();
        return out;
    }

    // The walk over every entity of the model space, in drawing order.
    std::vector<std::string> attesi(const std::function<bool(const Entity&)>& prende) {
        std::vector<std::string> out;
        for (const Entity& e : ms.entities())
            if (prende(e)) out.push_back(e.Handle());
        return out;
    }

    bool visibile(const Entity& e) {
        Layer l = doc.Layers().Item(e.Layer());
        return l.LayerOn() && !l.Freeze();
    }

    void confronta() {
        for (const char* pattern : {"A", "b", "A,B", "STRADE", "*", "~A", "0", "S*", "NESSUNO"}) {
            SCOPED_TRACE(pattern);
            const WildcardPattern p(pattern);
            EXPECT_EQ(scelti([&](SelectionSet& s) { s.Select(5, {}, {}, {8}, {Value(pattern)}); }),
                      attesi([&](const Entity& e) { return p.matches(e.Layer()); }));
            // Crossing window over the whole drawing: hidden layers left out.
            EXPECT_EQ(scelti([&](SelectionSet& s) {
                          s.Select(1, {-10, -10, 0}, {1000, 10, 0}, {8}, {Value(pattern)});
                      }),
                      attesi([&](const Entity& e) { return p.matches(e.Layer()) && visibile(e); }));
        }
        // Type and layer together, and no layer condition at all.
        const WildcardPattern ab("A,B");
        EXPECT_EQ(scelti([&](SelectionSet& s) {
                      s.Select(5, {}, {}, {0, 8}, {Value("LINE"), Value("A,B")});
                  }),
                  attesi([&](const Entity& e) {
                      return e.dxfName() == "LINE" && ab.matches(e.Layer());
                  }));
        EXPECT_EQ(scelti([&](SelectionSet& s) { s.Select(5, {}, {}, {}, {}); }),
                  attesi([](const Entity&) { return true; }));
    }
};

} // namespace

TEST(SelezionePerLayer, TrovaCioCheTrovaUnGiroSuOgniEntitaDopoOgniCambio) {
    Layered d;
    struct Caso {
        const char* cosa;
        std::function<void()> cambia;
    };
    const Caso casi[] = {
        {"disegno appena fatto", [] {}},
        {"layer cambiato", [&] { d.righe[0].Layer("B"); }},
        {"layer cambiato e rimesso",
         [&] {
             d.righe[1].Layer("A");
             d.righe[1].Layer("B");
         }},
        {"layer scritto con altre maiuscole", [&] { d.righe[2].Layer("strade"); }},
        {"da un layer congelato a uno visibile", [&] { d.righe[5].Layer("A"); }},
        {"da un layer visibile a uno spento", [&] { d.righe[6].Layer("SPENTO"); }},
        {"entità aggiunte sul layer corrente",
         [&] {
             d.doc.ActiveLayer(d.doc.Layers().Item("B"));
             for (int i = 0; i < 5; ++i)
                 d.ms.AddCircle({i * 10.0, 5, 0}, 1);
         }},
        {"copia di un'entità", [&] { d.righe[8].Copy().Layer("A"); }},
        {"record aggiunto già con il suo layer",
         [&] {
             EntityRecord r;
             r.type = EntityType::Line;
             r.geometry = LineData{{0, 2, 0}, {3, 2, 0}};
             r.layer = "Strade";
             d.ms.addRecord(std::move(r));
         }},
        {"entità cancellate",
         [&] {
             d.righe[9].Delete();
             d.righe[10].Delete();
         }},
        {"cancellate a centinaia, poi un layer cambiato",
         [&] {
             // Enough erased that the list is packed again: each survivor keeps its layer.
             for (std::size_t i = 11; i < d.righe.size(); ++i)
                 if (i % 7 != 0) d.righe[i].Delete();
             d.righe[14].Layer("CONGELATO");
             d.righe[21].Layer("0");
         }},
        {"layer congelato sgelato", [&] { d.doc.Layers().Item("CONGELATO").Freeze(false); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        c.cambia();
        d.confronta();
    }
    ASSERT_LT(d.ms.Count(), 120); // the erasures above did pack the list

    // Saved and read back into the same drawing: what the file holds is indexed again.
    const fs::path file = dxftest::artifacts() / "selezione_per_layer.dxf";
    fs::create_directories(file.parent_path());
    const std::vector<std::string> prima =
        d.attesi([](const Entity& e) { return e.Layer() == "B"; });
    dxf::write(d.doc, file.string());
    dxf::read(d.doc, file.string());
    d.ms = d.doc.ModelSpace();
    SCOPED_TRACE("disegno salvato e riletto");
    EXPECT_EQ(d.attesi([](const Entity& e) { return e.Layer() == "B"; }), prima);
    d.confronta();
    d.ms.entities().front().Layer("A");
    d.confronta();
}

// A point pick sees only what lies on a shown layer, the layer an entity is on now.
TEST(SelezionePerLayer, PuntoSoloSuLayerVisibili) {
    Layered d;
    const auto alPunto = [&](double x) {
        return d.scelti([&](SelectionSet& s) { s.SelectAtPoint({x, 0.5, 0}); });
    };
    const std::string congelata = d.righe[5].Handle(); // from x = 5 to 5.5
    EXPECT_TRUE(alPunto(5.25).empty());
    d.righe[5].Layer("A");
    EXPECT_EQ(alPunto(5.25), std::vector<std::string>{congelata});
    d.righe[5].Layer("SPENTO");
    EXPECT_TRUE(alPunto(5.25).empty());
    d.doc.Layers().Item("SPENTO").LayerOn(true);
    EXPECT_EQ(alPunto(5.25), std::vector<std::string>{congelata});
}

// A layer can be deleted once nothing lies on it any more, wherever its
// entities were (model space or a block) and however they left.
TEST(SelezionePerLayer, LayerEliminabileQuandoLeSueEntitaSeNeSonoAndate) {
    Disegno d;
    d.doc.Layers().Add("PASSAGGIO");
    d.doc.Layers().Add("DI_BLOCCO");
    Entity linea = d.ms.AddLine({0, 0, 0}, {1, 0, 0});
    Block b = d.doc.Blocks().Add({0, 0, 0}, "POZZETTO");
    Entity cerchio = b.AddCircle({0, 0, 0}, 1);

    linea.Layer("PASSAGGIO");
    cerchio.Layer("di_blocco");
    EXPECT_THROW(d.doc.Layers().Item("PASSAGGIO").Delete(), ErroreHost);
    EXPECT_THROW(d.doc.Layers().Item("DI_BLOCCO").Delete(), ErroreHost);

    linea.Layer("0"); // moved away
    cerchio.Delete(); // erased
    d.doc.Layers().Item("PASSAGGIO").Delete();
    d.doc.Layers().Item("DI_BLOCCO").Delete();
    EXPECT_FALSE(d.doc.Layers().contains("PASSAGGIO"));
    EXPECT_FALSE(d.doc.Layers().contains("DI_BLOCCO"));

    // A layer an entity was moved onto holds it.
    d.doc.Layers().Add("ARRIVO");
    linea.Layer("ARRIVO");
    EXPECT_THROW(d.doc.Layers().Item("ARRIVO").Delete(), ErroreHost);

    // A drawing inserted from its file: its entities hold the layers they came on.
    Disegno lib;
    lib.doc.Layers().Add("PALI");
    lib.ms.AddLine({0, 0, 0}, {0, 2, 0}).Layer("PALI");
    const fs::path file = dxftest::artifacts() / "palo_su_layer.dxf";
    fs::create_directories(file.parent_path());
    dxf::write(lib.doc, file.string());
    dxf::installFileSupport(d.app);
    d.ms.InsertBlock({5, 5, 0}, file.string(), 1, 1, 1, 0);
    ASSERT_TRUE(d.doc.Layers().contains("PALI"));
    EXPECT_THROW(d.doc.Layers().Item("PALI").Delete(), ErroreHost);
    d.doc.Blocks().Item("palo_su_layer").entities().front().Layer("0");
    d.doc.Layers().Item("PALI").Delete();
    EXPECT_FALSE(d.doc.Layers().contains("PALI"));
}
