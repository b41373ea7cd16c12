// Deleting a layer, as the host does: layer "0", the current layer and a layer
// that entities (of model space or of a block) lie on stay; an empty one goes,
// and its handle is dead afterwards.
#include "fixture.h"

#include <gtest/gtest.h>

TEST(LayerEliminato, SoloVuotoENonCorrente) {
    Disegno d;
    cad::Layer vuoto = d.doc.Layers().Add("VUOTO");
    cad::Layer conLinea = d.doc.Layers().Add("CON_LINEA");
    d.ms.AddLine({0, 0, 0}, {1, 0, 0}).Layer("CON_LINEA");
    cad::Layer inBlocco = d.doc.Layers().Add("IN_BLOCCO");
    d.doc.Blocks().Add({0, 0, 0}, "B").AddCircle({0, 0, 0}, 1).Layer("in_blocco");
    cad::Layer corrente = d.doc.Layers().Add("CORRENTE");
    d.doc.ActiveLayer(corrente);

    for (cad::Layer l : {d.doc.Layers().Item("0"), conLinea, inBlocco, corrente})
        EXPECT_THROW(l.Delete(), cad::ErroreHost) << l.Name();
    EXPECT_EQ(d.doc.Layers().Count(), 5);

    vuoto.Delete();
    EXPECT_FALSE(d.doc.Layers().contains("VUOTO"));
    EXPECT_THROW(vuoto.Name(), cad::ErroreHost);
    // The name can be made again.
    EXPECT_EQ(d.doc.Layers().Add("VUOTO").color(), 7);
}
