// Layer preparation, the system drawing, moving a layer's entities, and the file check.
#include "data/entita_layer.h"
#include "data/esiste_file.h"
#include "data/layer_sistema.h"
#include "prova_dati.h"

#include <sys/stat.h>

using namespace anulo;

namespace {

// These tests run the layer routines on a drawing held by the fixture, and the file check on real
// files. Stato holds a layer's frozen, locked and on flags, in that order, so that a whole state
// can be set with poni, read back with di and compared at once. The routines report through the
// drawing, through the recorded messages or, for EsisteFile, by a returned value. Each test
// prepares its layers, entities or files first, calls the routine, then looks at what changed and
// at what had to stay as it was.
struct Stato {
    bool congelato, bloccato, acceso;
    friend bool operator==(const Stato&, const Stato&) = default;
};

class Layer : public prova::ProvaDisegno {
protected:
    void poni(const char* nome, Stato s) {
        // Add also has to serve for a layer already present: the ContrLayer test sets
        // ANULO_CAD_VISIBILITA a second time this way.
        cad::Layer l = doc.Layers().Add(nome);
        l.Freeze(s.congelato);
        l.Lock(s.bloccato);
        l.LayerOn(s.acceso);
    }
    Stato di(const char* nome) {
        cad::Layer l = doc.Layers().Item(nome);
        return {l.Freeze(), l.Lock(), l.LayerOn()};
    }
};

} // namespace

TEST_F(Layer, ContrLayerSuLayerInOgniStato) {
    // This is the opposite of a usable layer in all three flags, so a flag that ContrLayer forgets
    // to reset shows up in the comparison.
    const Stato tutto{true, true, false};  // frozen, locked, off
    struct Caso {
        const char* nome;
        Stato prima, dopo;
    };
    const Caso casi[] = {
        {"ANULO_CAD_DISEGNO", tutto, {false, false, true}},
        {"ANULO_CAD_ANGOLOBETA", tutto, {false, false, true}},
        {"ANULO_CAD_ANGOLOCONFLITTO", tutto, {false, false, true}},
        {"ANULO_CAD_ASSI", tutto, {false, false, true}},
        {"ANULO_CAD_BANCHINA", tutto, {false, false, true}},
        {"ANULO_CAD_CORSIE", tutto, {false, false, true}},
        {"ANULO_CAD_QUOTE", tutto, {false, false, true}},
        {"ANULO_CAD_TESTO", tutto, {false, false, true}},
        {"ANULO_CAD_COSTRUZIONI", tutto, {true, false, true}},   // stays frozen
        {"ANULO_CAD_VISIBILITA", {false, false, true}, {false, false, false}},  // on by the user: off
        {"ANULO_CAD_RETINO", tutto, tutto},                      // not touched
        {"ANULO_CAD_BAK", tutto, tutto},
        {"anulo_cad_minuscolo", tutto, tutto},                   // names compared exactly
    };
    // All layers are in place before the single call, so one pass has to apply a different rule to
    // each name.
    for (const auto& c : casi) poni(c.nome, c.prima);
    poni("anulo_cad_disegno_altro", tutto);
    ContrLayer();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(di(c.nome), c.dopo);
    }
    // Frozen and locked visibility layer: thawed and unlocked, but off.
    poni("ANULO_CAD_VISIBILITA", tutto);
    ContrLayer();
    // Off again, although it was off before the call: the layer is forced off, not toggled.
    EXPECT_EQ(di("ANULO_CAD_VISIBILITA"), (Stato{false, false, false}));
}

TEST_F(Layer, ContrLayerSenzaLayerDelProgramma) {
    ContrLayer();
    // ContrLayer adjusts only layers it finds and creates none, so the drawing keeps just its
    // layer "0", still usable.
    EXPECT_EQ(doc.Layers().Count(), 1);
    EXPECT_EQ(di("0"), (Stato{false, false, true}));
}

TEST_F(Layer, FileDiSistemaMancanteDueMessaggi) {
    // Pointing the installation folder at one without the system file makes the load fail.
    stato().Ambiente.PercorsoApp = prova::cartellaTemporanea("senza_sistema").string() + "/";
    CaricaFileSistema(kFileSistema, 1);
    // Both messages are recorded and the call then returns, although the second one says that the
    // program must end.
    ASSERT_EQ(messaggi->shown().size(), 2u);
    EXPECT_EQ(messaggi->shown()[0].flags, 4160);
    EXPECT_EQ(messaggi->shown()[0].title, " Informazione");
    // Searching backwards from position 0 can match only at the start, so this compares the
    // opening of the text and leaves the rest open.
    EXPECT_EQ(messaggi->shown()[0].text.rfind("Il file di sistema non è stato trovato!\r\rVerificare", 0), 0u);
    EXPECT_EQ(messaggi->shown()[1].flags, 4112);
    EXPECT_EQ(messaggi->shown()[1].text,
              "Il programma deve essere terminato! Potrebbero verificarsi gravi errori di funzionamento\r");
    EXPECT_EQ(doc.ModelSpace().Count(), 0);
}

TEST_F(Layer, FileDiSistemaPortaLayerEStileSenzaRiferimento) {
    // PercorsoApp is the installation folder; the program names the file .dwg.
    CaricaFileSistema(kFileSistema, 1);
    EXPECT_TRUE(messaggi->shown().empty());
    EXPECT_EQ(doc.ModelSpace().Count(), 0);  // the reference is erased again
    for (const char* nome : layer::DelFileDiSistema) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(doc.Layers().contains(nome));
        // The name is read back from the layer so that its spelling is compared, not just its
        // presence.
        EXPECT_EQ(doc.Layers().Item(nome).Name(), nome);  // exact upper case
    }
    EXPECT_EQ(doc.TextStyles().Item(kStileTesto).Name(), kStileTesto);
    ASSERT_FALSE(doc.requests().empty());
    EXPECT_EQ(doc.requests().back().regenMode, 1);
    // A second load (every new design does one) adds nothing twice.
    const int layers = doc.Layers().Count();
    CaricaFileSistema(kFileSistema, 1);
    EXPECT_EQ(doc.Layers().Count(), layers);
    EXPECT_EQ(doc.ModelSpace().Count(), 0);
}

TEST_F(Layer, SpostaEntitaLayerRiusaIlGruppo) {
    doc.Layers().Add("__non_utilizzare__");
    doc.Layers().Add("ANULO_CAD_Segnaletica");
    doc.Layers().Add("ALTRO");
    cad::Block ms = doc.ModelSpace();
    std::vector<cad::Entity> sul;
    for (int i = 0; i < 3; ++i) {
        sul.push_back(ms.AddCircle({double(i), 0, 0}, 1));
        sul.back().Layer("__non_utilizzare__");
    }
    // This entity on a third layer is the control: neither the move nor the deletion below may
    // reach it.
    cad::Entity altro = ms.AddLine({0, 0, 0}, {1, 0, 0});
    altro.Layer("ALTRO");
    SpostaEntitaLayer("__non_utilizzare__", "ANULO_CAD_Segnaletica");
    for (auto& e : sul) EXPECT_EQ(e.Layer(), "ANULO_CAD_Segnaletica");
    EXPECT_EQ(altro.Layer(), "ALTRO");
    // The selection set stays in the drawing under its name but emptied, so the next call does not
    // pick up entities from this one.
    EXPECT_EQ(doc.SelectionSets().Item("adBlockSS").Count(), 0);
    // A second call finds the set again; a missing layer changes nothing and raises nothing.
    SpostaEntitaLayer("NON_ESISTE", "ALTRO");
    // Here the source layer has entities but the destination does not exist; they must keep their
    // layer rather than end up on an undefined one.
    SpostaEntitaLayer("ANULO_CAD_Segnaletica", "MANCANTE");
    for (auto& e : sul) EXPECT_EQ(e.Layer(), "ANULO_CAD_Segnaletica");
    // Three moves have run, yet there is one set: each reuses it instead of adding another.
    EXPECT_EQ(doc.SelectionSets().Count(), 1);
    CancellaEntitaLayer("ANULO_CAD_Segnaletica");
    for (auto& e : sul) EXPECT_TRUE(e.isErased());
    EXPECT_FALSE(altro.isErased());
}

TEST(EsisteFile, Tabella) {
    const auto base = prova::cartellaTemporanea("esiste_file");
    prova::scriviTesto(base / "normale.txt", "x");
    prova::scriviTesto(base / "sola_lettura.txt", "x");
    ::chmod((base / "sola_lettura.txt").c_str(), 0444);
    prova::scriviTesto(base / "illeggibile.txt", "x");
    ::chmod((base / "illeggibile.txt").c_str(), 0000);
    // Permission bits do not stop root from reading, so the expected result for the file with mode
    // 0000 depends on who runs the tests.
    const bool root = ::geteuid() == 0;  // root reads everything
    struct Caso {
        std::string percorso;
        bool atteso;
    };
    // A file counts only if it can be read; write permission is not needed. Spaces around the path
    // are ignored, while a folder gives false even though it exists, as does an empty path.
    const Caso casi[] = {
        {(base / "normale.txt").string(), true},
        {"  " + (base / "normale.txt").string() + " ", true},
        {(base / "sola_lettura.txt").string(), true},
        {(base / "illeggibile.txt").string(), root},
        {base.string(), false},
        {(base / "manca.txt").string(), false},
        {"", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.percorso);
        EXPECT_EQ(EsisteFile(c.percorso), c.atteso);
    }
}
