// The two helpers over the active drawing: the command-line note and the
// selection set made afresh.
#include "data/servizi_host.h"

#include "data/prova_dati.h"

#include "platform/cad/application.h"

#include <gtest/gtest.h>

using namespace anulo;

namespace {

// Checks MessaggioRigaComando and CreaSelectionSet against a fresh drawing. Neither helper takes a
// drawing as argument: both work on the one in stato().SessioneCAD, so the fixture must fill that
// in first. The fixture's doc refers to the same drawing, which is how the tests see what the
// helpers did.
class ServiziHost : public prova::ProvaDati {
protected:
    void SetUp() override {
        ProvaDati::SetUp();
        doc = app.Documents().Add();
        stato().SessioneCAD.AcadApp = app;
        stato().SessioneCAD.AcadDoc = doc;
    }
    cad::Application app;
    cad::Document doc;
};

} // namespace

TEST_F(ServiziHost, MessaggioRigaComando) {
    struct Caso {
        const char* testo;
        bool aCapo;
        const char* scritto;
    };
    // Blanks at both ends go first and the newline is added afterwards, so three blanks with aCapo
    // give "\n" and not an empty line.
    const Caso casi[] = {
        {"  Il raggio ingresso del RAMO 2 è stato ricalcolato  ", true,
         "Il raggio ingresso del RAMO 2 è stato ricalcolato\n"},
        {"  Rotatoria inserita correttamente.  ", false, "Rotatoria inserita correttamente."},
        {"nessun blank", false, "nessun blank"},
        {"   ", true, "\n"},
        {"", false, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        MessaggioRigaComando(c.testo, c.aCapo);
        ASSERT_FALSE(doc.commandLine().empty());
        // Even the empty text writes an entry: without one, back() would still be the "\n" of the
        // case before.
        EXPECT_EQ(doc.commandLine().back(), c.scritto);
    }
}

TEST_F(ServiziHost, SenzaDisegnoLErroreVaAlChiamante) {
    stato().SessioneCAD.AcadDoc = cad::Document();
    EXPECT_THROW(MessaggioRigaComando("x", true), cad::ErroreHost);
    EXPECT_THROW(CreaSelectionSet("CancellaRotatoria"), cad::ErroreHost);
}

TEST_F(ServiziHost, CreaSelectionSetRestituisceUnInsiemeVuoto) {
    auto ms = doc.ModelSpace();
    auto vecchio = doc.SelectionSets().Add("CancellaRotatoria");
    // Filled on purpose, so that a count of 0 below proves a new set and not the old one returned.
    vecchio.AddItems({ms.AddLine({0, 0, 0}, {1, 0, 0}), ms.AddCircle({0, 0, 0}, 5)});
    doc.SelectionSets().Add("RotatorieBAK").AddItems({ms.AddLine({0, 0, 0}, {0, 1, 0})});

    cad::SelectionSet nuovo = CreaSelectionSet("CancellaRotatoria");
    EXPECT_EQ(nuovo.Name(), "CancellaRotatoria");
    EXPECT_EQ(nuovo.Count(), 0);
    // Two before and two after: one set replaced, plus RotatorieBAK.
    EXPECT_EQ(doc.SelectionSets().Count(), 2);
    EXPECT_THROW(vecchio.Count(), cad::ErroreHost);                 // the old set is gone
    EXPECT_EQ(doc.SelectionSets().Item("RotatorieBAK").Count(), 1); // others untouched
    EXPECT_EQ(ms.Count(), 3); // deleting a set erases no entity

    // A name not in use simply gives a new set.
    cad::SelectionSet segni = CreaSelectionSet("SelezionaBlocchiSEGNALETICA");
    EXPECT_EQ(segni.Count(), 0);
    EXPECT_EQ(doc.SelectionSets().Count(), 3);
}
