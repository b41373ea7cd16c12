// Page 3's drawing buttons over a drawing of three arms: the flags each one
// sets, what the arm preview and the total preview draw, the layer states of
// the visibility view, and "Fine" when every arm is drawn and when one cannot be.
#include "design/fine_progetto.h"
#include "prova_pagina_comandi.h"

#include "engine/ridisegno.h"

using namespace anulo;

namespace {

// Calls the button handlers of page 3 directly on a recording page, with scripted input in place
// of the user's clicks. A callback hung on the input runs whenever a prompt is asked, so a test
// can read flags, layers and window states while the drawing is on show and compare them with what
// is left after the handler returns. The arms, the flags and the layers live in the shared state
// and document, while messages, prompts, page calls and view requests pile up in logs. A test
// therefore clears the logs it counts from before pressing the next button.
class FineProgettoTest : public prova::ProvaPaginaComandi {
protected:
    // The three arms drawn, as a total preview leaves them.
    void tuttiIRami() {
        ASSERT_TRUE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));
        // The redraw leaves its own messages and page calls behind; dropping them lets a test
        // compare the whole log with what its button alone produced.
        messaggi->clear();
        pagina.chiamate.clear();
    }
};

// The members are filled by position, both here below and in the table of cases, so a change of
// their order has to be made in all of those places.
struct Flag {
    bool cancellaTesti, modalitaModifica, parametriErrati, anteprima, verificaVisibilita;
    bool operator==(const Flag&) const = default;
};

// Returns a copy, so a reading taken during the prompt keeps its values when the handler changes
// the flags afterwards.
Flag flagOra() {
    const auto& f = stato().StatoComando;
    return {f.bCancellaTesti, f.bModalitaModifica, f.bParametriErrati, f.bAnteprima,
            f.bVerificaVisibilita};
}

} // namespace

TEST_F(FineProgettoTest, IFlagDiOgniPulsanteMentreDisegnaEDopo) {
    struct Caso {
        const char* nome;
        std::function<void(ComandiPaginaRami&)> pulsante;
        // The flags before the press, while the closing click is awaited, and after the return.
        // "Anteprima" shows why the last two differ: bAnteprima is true only during the wait,
        // while bCancellaTesti is still true afterwards.
        Flag prima, alClick, dopo;
    };
    // Each case starts from the opposite of what the button sets.
    const Caso casi[] = {
        {"Anteprima",
         AnteprimaRamo,
         {false, true, false, false, false},
         {true, false, false, true, false},
         {true, false, false, false, false}},
        {"Anteprima Totale",
         AnteprimaTotale,
         {true, true, true, false, false},
         {false, false, false, false, false},
         {false, false, false, false, false}},
        {"Verifica visibilità",
         VerificaVisibilita,
         {true, true, true, false, false},
         {false, false, false, false, true},
         {false, false, false, false, false}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto& f = stato().StatoComando;
        // Only these three flags are taken from the starting row. The other two are false there
        // and are expected to be false already, as each case must end with them cleared.
        f.bCancellaTesti = c.prima.cancellaTesti;
        f.bModalitaModifica = c.prima.modalitaModifica;
        f.bParametriErrati = c.prima.parametriErrati;
        std::vector<Flag> visti;
        osservate->osserva = [&](const cad::PromptRequest&) { visti.push_back(flagOra()); };
        // One point only: the visibility view's own total preview waits for none.
        osservate->copione.point({0, 0, 0});
        c.pulsante(pagina);
        // Stops the test here if no prompt came, since the next line reads the first element.
        ASSERT_EQ(visti.size(), 1u) << "one closing click";
        EXPECT_EQ(visti[0], c.alClick);
        EXPECT_EQ(flagOra(), c.dopo);
        EXPECT_EQ(osservate->richieste.back(), prova::kChiusura);
        // A fresh script and an empty prompt log keep the next case from using this one's
        // leftovers.
        osservate->copione = cad::ScriptedInput();
        osservate->richieste.clear();
    }
    // "Fine" draws with the three flags cleared.
    auto& f = stato().StatoComando;
    // Set to true first, so that finding them false afterwards shows that "Fine" cleared them.
    f.bCancellaTesti = f.bModalitaModifica = f.bParametriErrati = true;
    ASSERT_TRUE(FineProgetto(pagina));
    EXPECT_EQ(flagOra(), (Flag{false, false, false, false, false}));
    EXPECT_EQ(richiesteChiusura(), 0);
}

TEST_F(FineProgettoTest, LAnteprimaDiUnRamoCancellaGliAltriMaNonGliAssi) {
    tuttiIRami();
    p3.ramo = 2;
    // Both start at the value the test does not expect, so the checks also fail if the callback
    // never runs.
    bool visibileAlClick = true, hostAbilitato = false;
    osservate->osserva = [&](const cad::PromptRequest&) {
        visibileAlClick = pagina.widget().isVisible();
        hostAbilitato = hostWindow->isEnabled();
    };
    // Two answers make two prompts: the cancel is followed by the same request, and the point ends
    // it. Hence the count of 2 below.
    osservate->copione.cancel().point({0, 0, 0}); // Escape only asks again
    AnteprimaRamo(pagina);
    EXPECT_EQ(richiesteChiusura(), 2);
    EXPECT_FALSE(visibileAlClick);
    EXPECT_TRUE(hostAbilitato);
    // The tag is matched whole: "Ramo1" finds nothing here while "Ramo1AsseRamo" still finds the
    // four entities of that arm's axis.
    EXPECT_TRUE(conTag("Ramo1").empty());
    EXPECT_TRUE(conTag("Ramo3").empty());
    EXPECT_FALSE(su(conTag("Ramo2"), cad::EntityType::Arc, layer::Disegno).empty());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(conTag("Ramo" + std::to_string(i) + "AsseRamo").size(), 4u) << i;
    EXPECT_FALSE(layerAcceso(layer::AngoloConflitto));
    // Zoomed on the arm, then the page shows what the drawing settled on.
    bool zoom = false;
    for (const auto& r : richiesteApp())
        zoom = zoom || r.kind == cad::ViewRequest::ZoomCenter;
    EXPECT_TRUE(zoom);
    // The full list in order: the fields are stored and checked before drawing, and loaded again
    // at the end. The 2 is the arm set as current above.
    EXPECT_EQ(pagina.chiamate, (std::vector<std::string>{"Memorizza 2", "Verifica 2", "Carica 2"}));
    EXPECT_TRUE(pagina.widget().isVisible());
    EXPECT_FALSE(hostWindow->isEnabled());
}

// Arrays of arm data are indexed from 1, so this spoils the current arm. The failed preview sets
// the error flag, skips the wait and still reloads and shows the page.
TEST_F(FineProgettoTest, UnRamoCheNonSiDisegnaInAnteprimaNonAspettaIlClick) {
    stato().DatiRamo.LargIngresso[1] = 45;
    AnteprimaRamo(pagina);
    EXPECT_TRUE(stato().StatoComando.bParametriErrati);
    EXPECT_EQ(richiesteChiusura(), 0);
    EXPECT_EQ(pagina.chiamate.back(), "Carica 1");
    EXPECT_TRUE(pagina.widget().isVisible());
}

TEST_F(FineProgettoTest, UnCampoFuoriLimiteMostraIlMessaggioENonDisegnaNulla) {
    // "Fine" is wrapped in a lambda because it returns a result, which must be false here; the two
    // previews return nothing to check.
    const std::pair<const char*, std::function<void(ComandiPaginaRami&)>> pulsanti[] = {
        {"Anteprima", AnteprimaRamo},
        {"Anteprima Totale", AnteprimaTotale},
        {"Fine", [](ComandiPaginaRami& p) { EXPECT_FALSE(FineProgetto(p)); }},
    };
    pagina.fuoriLimite = true;
    const std::size_t prima = entita().size();
    for (const auto& [nome, pulsante] : pulsanti) {
        SCOPED_TRACE(nome);
        messaggi->clear();
        pulsante(pagina);
        // Compares the whole list, so a second message would fail too. The list is cleared at the
        // start of each pass.
        EXPECT_EQ(testi(), std::vector<std::string>{"Larghezza ingresso fuori dai limiti"});
        EXPECT_EQ(entita().size(), prima);
        EXPECT_TRUE(osservate->richieste.empty());
        EXPECT_TRUE(pagina.widget().isVisible());
        EXPECT_FALSE(hostWindow->isEnabled());
        EXPECT_TRUE(RichiesteFinestraHost().empty()) << "the page never left";
    }
    EXPECT_FALSE(pagina.chiusa());
}

// One click closes the preview of all three arms, and each arm's angle entities must carry its own
// tag, although arm 3 is the current one.
TEST_F(FineProgettoTest, LAnteprimaTotaleDaACiascunRamoIlSuoNumero) {
    osservate->copione.point({0, 0, 0});
    p3.ramo = 3;
    AnteprimaTotale(pagina);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const auto mio = conTag("Ramo" + std::to_string(i));
        EXPECT_EQ(su(mio, cad::EntityType::DimAngular, layer::AngoloConflitto).size(), 1u);
        EXPECT_EQ(su(mio, cad::EntityType::Arc, layer::AngoloBeta).size(), 2u);
    }
    EXPECT_EQ(richiesteChiusura(), 1);
    // Only the current arm is stored and checked, and unlike the single preview nothing is loaded
    // back into the page.
    EXPECT_EQ(pagina.chiamate, (std::vector<std::string>{"Memorizza 3", "Verifica 3"}));
    EXPECT_TRUE(pagina.widget().isVisible());
    EXPECT_FALSE(hostWindow->isEnabled());

    // An arm that cannot be drawn: one message, the arms gone, no click.
    stato().DatiRamo.LargIngresso[2] = 45;
    messaggi->clear();
    AnteprimaTotale(pagina);
    EXPECT_EQ(testi().back(), "Parametri errati!");
    // The prompt log was not cleared since the first preview, so a count still at 1 means that the
    // second asked for no click.
    EXPECT_EQ(richiesteChiusura(), 1);
    // Arm 1 has unchanged data, yet it goes as well: one bad arm removes the whole preview.
    EXPECT_TRUE(conTag("Ramo1").empty());
    EXPECT_TRUE(conTag("Ramo2").empty());
    EXPECT_TRUE(pagina.widget().isVisible());
}

TEST_F(FineProgettoTest, LaVistaDiVisibilitaAccendeESpegneIComuniLayer) {
    struct Stato {
        bool visibilita, conflitto, beta;
        bool operator==(const Stato&) const = default;
    };
    const auto ora = [&] {
        return Stato{layerAcceso(layer::Visibilita), layerAcceso(layer::AngoloConflitto),
                     layerAcceso(layer::AngoloBeta)};
    };
    // Whatever they were before.
    for (const Stato prima : {Stato{false, true, false}, Stato{true, false, true}}) {
        doc.Layers().Item(layer::Visibilita).LayerOn(prima.visibilita);
        doc.Layers().Item(layer::AngoloConflitto).LayerOn(prima.conflitto);
        doc.Layers().Item(layer::AngoloBeta).LayerOn(prima.beta);
        std::vector<Stato> visti;
        bool paginaNascosta = false;
        osservate->osserva = [&](const cad::PromptRequest&) {
            visti.push_back(ora());
            paginaNascosta = !pagina.widget().isVisible();
        };
        osservate->copione.cancel().point({0, 0, 0});
        // Without this, a regeneration requested in the first pass would satisfy the check in the
        // second.
        doc.clearRequests();
        VerificaVisibilita(pagina);
        ASSERT_EQ(visti.size(), 2u); // Escape asked again
        EXPECT_EQ(visti[1], (Stato{true, false, false}));
        EXPECT_TRUE(paginaNascosta);
        // The layers end in a fixed state and are not put back as they were: a start of {false,
        // true, false} ends as {false, false, true}.
        EXPECT_EQ(ora(), (Stato{false, false, true}));
        EXPECT_FALSE(stato().StatoComando.bVerificaVisibilita);
        bool rigenera = false;
        for (const auto& r : doc.requests())
            rigenera = rigenera || (r.kind == cad::ViewRequest::Regen && r.regenMode == 0);
        EXPECT_TRUE(rigenera);
        EXPECT_TRUE(pagina.widget().isVisible());
        EXPECT_FALSE(hostWindow->isEnabled());
        osservate->richieste.clear();
    }
    // An arm that cannot be drawn: the view shows the drawing without waiting.
    stato().DatiRamo.LargIngresso[2] = 45;
    // The failed drawing must leave the same layer state as a completed view, without any prompt.
    VerificaVisibilita(pagina);
    EXPECT_EQ(richiesteChiusura(), 0);
    EXPECT_EQ(ora(), (Stato{false, false, true}));
    EXPECT_TRUE(pagina.widget().isVisible());
}

TEST_F(FineProgettoTest, FineDisegnaTuttoChiudeLePagineERidaIlLayerDellUtente) {
    // Switched on beforehand, so that finding it off below is the work of "Fine".
    doc.Layers().Item(layer::Visibilita).LayerOn(true);
    ASSERT_TRUE(FineProgetto(pagina));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(conTag("Ramo" + std::to_string(i)).empty()) << i;
    EXPECT_FALSE(su(conTag("Ramo3"), cad::EntityType::Arc, layer::Disegno).empty())
        << "ring-edge arcs";
    // All three go off here, whereas the visibility view leaves the AngoloBeta layer on.
    for (const char* l : {layer::AngoloConflitto, layer::AngoloBeta, layer::Visibilita})
        EXPECT_FALSE(layerAcceso(l)) << l;
    EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
    EXPECT_TRUE(pagina.chiusa());
    EXPECT_TRUE(hostWindow->isEnabled());
    EXPECT_TRUE(notaFinale());
    EXPECT_EQ(doc.commandLine().back(), "Rotatoria inserita correttamente.\n");
    EXPECT_EQ(richiesteChiusura(), 0);
    // The zoom on the ring first, the view of the whole drawing after the arcs.
    const auto& viste = richiesteApp();
    // At least two requests are needed for the first and the last to be different ones.
    ASSERT_GE(viste.size(), 2u);
    EXPECT_EQ(viste.front().kind, cad::ViewRequest::ZoomCenter);
    EXPECT_NEAR(viste.front().center.x, 100, 1e-9);
    EXPECT_NEAR(viste.front().center.y, 50, 1e-9);
    EXPECT_NEAR(viste.front().magnification, 140, 1e-9);
    EXPECT_EQ(viste.back().kind, cad::ViewRequest::ZoomExtents);
    // The document keeps its own request log, apart from the application's. The mode is 1 here,
    // against 0 after the visibility view.
    EXPECT_EQ(doc.requests().back().kind, cad::ViewRequest::Regen);
    EXPECT_EQ(doc.requests().back().regenMode, 1);
    // The record on the outer circle is the one the arms left.
    EXPECT_EQ(stato().EntitaAnello.CerchioEsterno.GetXData("AnuloCAD - Rotonda").values,
              *stato().XDataRotatoria.ValoriXDataRotatoria);
    const auto& host = RichiesteFinestraHost();
    EXPECT_EQ(host.back(), "AttivaAutoCAD");
}

// Starts with all arms drawn, to show that a failed "Fine" removes even those that stood before.
// The axes stay, the page remains open and the host stays disabled.
TEST_F(FineProgettoTest, FineConUnRamoCheNonSiDisegnaTornaAllaPagina) {
    tuttiIRami();
    stato().DatiRamo.LargIngresso[2] = 45;
    EXPECT_FALSE(FineProgetto(pagina));
    int errati = 0;
    for (const auto& t : testi())
        errati += t == "Parametri errati!";
    // Counts this one text instead of comparing the list, so other messages may be present, but
    // the error must not be repeated for each arm.
    EXPECT_EQ(errati, 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(conTag("Ramo" + std::to_string(i)).empty()) << i;
        EXPECT_EQ(conTag("Ramo" + std::to_string(i) + "AsseRamo").size(), 4u) << i;
    }
    EXPECT_FALSE(conTag("R").empty());
    EXPECT_FALSE(notaFinale());
    EXPECT_FALSE(pagina.chiusa());
    EXPECT_TRUE(pagina.widget().isVisible());
    EXPECT_FALSE(hostWindow->isEnabled());
}
