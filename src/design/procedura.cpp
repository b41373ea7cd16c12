/*
 * Builds the wizard's three pages on demand, unloads them, and sets up the two long-lived wizards,
 * design and modification, which differ only in the role each is given. Asking for page 3 brings
 * in page 1, and building page 1 brings in page 2. The role is a table of functions and texts, so
 * the same page classes serve both wizards. Unloading a page also clears its pointer in the role's
 * shared page set.
 */
#include "design/procedura.h"

#include "data/campi_numerici.h"
#include "data/cancella_rotatoria.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/stato.h"
#include "data/xdata_rotatoria.h"
#include "design/consegna_progetto.h"
#include "design/deflessione_rami.h"
#include "design/fine_modifica.h"
#include "design/fine_progetto.h"
#include "design/finestre_dm.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/pagina_rami.h"
#include "design/selezione_rotatoria.h"
#include "platform/os/message_box.h"

namespace anulo {

namespace {

// Deletion waits for the event loop because the unload can start in one of the page's own
// handlers. The pointer is emptied at once, so the next reference builds a fresh page even while
// the old one still awaits deletion.
template <class P> void scarica(QPointer<P>& pagina) {
    if (!pagina) return;
    pagina->hide();
    pagina->deleteLater();
    pagina = nullptr;
}

} // namespace

// The pointer is stored before initialisation, so a call to pagina1() made meanwhile finds this
// page instead of building a second one. Page 2 must exist before UserForm_Initialize writes the
// defaults into it.
UfAnuGen& Procedura::pagina1() {
    if (!pagina1_) {
        auto* p1 = new UfAnuGen(*this);
        pagina1_ = p1;
        pagina2();
        p1->UserForm_Initialize();
    }
    return *pagina1_;
}

UfAnuGEN1& Procedura::pagina2() {
    if (!pagina2_) {
        auto* p2 = new UfAnuGEN1(*this);
        pagina2_ = p2;
        p2->UserForm_Initialize();
    }
    return *pagina2_;
}

UfAnuRami& Procedura::pagina3() {
    if (!pagina3_) {
        pagina1();
        auto* p3 = new UfAnuRami(*this);
        pagina3_ = p3;
        p3->UserForm_Initialize();
    }
    return *pagina3_;
}

// The shared set holds a plain pointer that would dangle after the deletion, so it is cleared
// first.
void Procedura::scaricaPagina3() {
    if (pagina3_) ruolo_.pagine().rami = nullptr;
    scarica(pagina3_);
}

void Procedura::scaricaPagina1() {
    if (pagina1_) ruolo_.pagine().generale = nullptr;
    scarica(pagina1_);
}

void Procedura::scaricaPagina2() {
    if (pagina2_) ruolo_.pagine().anello = nullptr;
    scarica(pagina2_);
}

// Page 2 knows whether the old roundabout was erased, so the warning has to come before the
// unloading. The message box lets events run, and a second close arriving then stops at
// annullando_.
void Procedura::annulla() {
    if (annullando_ || (!pagina1_ && !pagina2_ && !pagina3_)) return;
    const FlagInCorso fine(annullando_);
    // The old roundabout is gone and no page will draw it again: the user is
    // told where it is kept.
    if (ruolo_.modifica && pagina2_ && pagina2_->rotatoriaCancellata()) {
        pagina2_->hide();
        os::messageBox().show(kAvvisoRotatoriaCancellata, os::mb::Exclamation | os::mb::SystemModal,
                              " Informazione");
    }
    AbilitaFinestraHost(true);
    RipristinaLayerCorrente();
    // Pages 2 and 3 are of no use without page 1, which holds the project's texts.
    scaricaPagina3();
    scaricaPagina2();
    scaricaPagina1();
    AttivaAutoCAD();
}

// Braces evaluate left to right: page 1 is built first if absent, and page 2 with it.
PagineProgetto Procedura::pagineProgetto() {
    return PagineProgetto{pagina1(), pagina2(), ruolo_.preparaRecord};
}

Procedura& ProceduraProgetto() {
    static Procedura procedura([] {
        // The values follow the field order of RuoloProcedura. The empty braces are recordRami, so
        // storing an arm prepares the whole record.
        RuoloProcedura r{
            "AnuloCAD 2014 - Disegno assistito rotatorie", pagineProgetto, CancellaRotatoria,
            CorreggiSeparatoriInserimento, [] { PreparaDatiXData(); }, ApriPaginaRamiProgetto,
            MostraTabellaDM, {},
            AzioniPaginaRami{.cbAnteprima = AnteprimaRamo,
                             .cbAntTOT = AnteprimaTotale,
                             .CommandButton3 = VerificaVisibilita,
                             .cbAvanti = [](UfAnuRami& p) { FineProgetto(p); },
                             .btSalva = [](UfAnuRami& p) { SalvaProgetto(p); },
                             .cmdLinkANULO = [](UfAnuRami& p) { ConsegnaProgetto(p); }}};
        // The two deflection checks and the design hints.
        ImpostaAzioniDeflessione(r.azioniRami);
        return r;
    }());
    return procedura;
}

bool ApriPaginaRamiProgetto() {
    ProceduraProgetto().pagina3().mostra();
    return true;
}

Procedura& ProceduraModifica() {
    static Procedura procedura([] {
        // The plain function pointers have no default value, so each must be assigned below.
        RuoloProcedura r;
        r.titolo = "AnuloCAD 2014 - Modifica rotatoria";
        r.pagine = pagineModifica;
        r.cancella = CancellaRotatoria_MODIFICA;
        r.correggiSeparatori = CorreggiSeparatoriModifica;
        r.preparaRecord = [] { PreparaDatiXData_MODIFICA(); };
        r.apriPaginaRami = ApriPaginaRamiModifica;
        r.tabellaDM = MostraTabellaDM;
        // The arm blocks renewed; the fixed part stays as the picked record had it.
        r.recordRami = [] { AggiornaDatiRamiXData(); };
        r.azioniRami.cbAnteprima = [](UfAnuRami& p) { p.anteprimaRamoModifica(); };
        r.azioniRami.cbAntTOT = [](UfAnuRami& p) { cbAntTOT_Click(p, ChiamanteRidisegno::Pulsante); };
        r.azioniRami.cbAvanti = [](UfAnuRami& p) { FineModifica(p); };
        r.azioniRami.CommandButton3 = VerificaVisibilitaModifica;
        // The design's save and hand-off over this wizard's pages; the drawn
        // roundabout carries the same project tag.
        r.azioniRami.btSalva = [](UfAnuRami& p) { SalvaProgetto(p); };
        r.azioniRami.cmdLinkANULO = [](UfAnuRami& p) { ConsegnaProgetto(p); };
        // Must precede the loop, which wraps the two checks stored here.
        ImpostaAzioniDeflessione(r.azioniRami);
        // A check ends any finishing left half-way: its redraw is an ordinary one.
        for (auto* verifica : {&r.azioniRami.tbControlloDMBETA, &r.azioniRami.tbControlloDMBETATot})
            *verifica = [v = *verifica](UfAnuRami& p) {
                stato().StatoComando.bFineModifica = false;
                v(p);
            };
        r.modifica = true;
        return r;
    }());
    return procedura;
}

bool ApriPaginaRamiModifica() {
    ProceduraModifica().pagina3().mostra();
    return true;
}

} // namespace anulo
