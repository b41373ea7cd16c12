/*
 * Adapts page 3 to the interface the deflection check works through, and fills in the page's
 * deflection buttons. A button press reaches one of the lambdas at the end, which finds or creates
 * the page's adapter and runs the check on it; the check then calls back through the adapter,
 * which mostly forwards to the page or to its procedure. Host errors raised by a check are caught
 * here and do not travel on into the button handling.
 */
#include "design/deflessione_rami.h"

#include "data/progetto_file.h"
#include "design/anulocad_verifica_beta.h"
#include "design/finestre_dm.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "design/testi_verifica.h"
#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"
#include "platform/os/qt_windows.h"

namespace anulo {

namespace {

// A check that a host call broke off: the page is already back over the
// disabled host (the redraw brings it back however it ends); the user is told,
// and a result window laid out half-way goes.
void ConErroreHost(UfAnuRami& pagina, void (*verifica)(PaginaDeflessione&)) {
    // Only cad::ErroreHost is handled; any other exception passes through. The result window is
    // unloaded before the message, so it is not left half laid out behind it.
    try {
        verifica(DeflessioneRami::di(pagina));
    } catch (const cad::ErroreHost& e) {
        AnuloCADVerificaBETA::scarica();
        os::messageBox().show(testi::VerificaInterrotta(e.what()),
                              os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal,
                              testi::TitoloProgramma);
    }
}

} // namespace

// Passing the page as QObject parent gives it ownership: the adapter is deleted with the page, and
// nobody else should delete it.
DeflessioneRami::DeflessioneRami(UfAnuRami& pagina) : QObject(&pagina), pagina_(pagina) {
    setObjectName("deflessione");
}

DeflessioneRami& DeflessioneRami::di(UfAnuRami& pagina) {
    // Searches by type with an empty name, and among direct children only. The object created on
    // the first call is therefore found by later ones, and each page keeps a single adapter.
    auto* d = pagina.findChild<DeflessioneRami*>(QString(), Qt::FindDirectChildrenOnly);
    return d ? *d : *new DeflessioneRami(pagina);
}

PaginaRami& DeflessioneRami::rami() {
    return pagina_;
}
os::WindowHandle DeflessioneRami::finestra() {
    return os::handleOf(pagina_);
}
void DeflessioneRami::setLbRamoNum(int ramo) {
    pagina_.setLbRamoNum(ramo);
}
int DeflessioneRami::cBoxBetaIndice() const {
    return pagina_.cBoxBetaIndice();
}
int DeflessioneRami::cBoxBetaVoci() const {
    return pagina_.cBoxBetaVoci();
}
bool DeflessioneRami::checkBoxDM() const {
    return pagina_.checkBoxDM();
}

bool DeflessioneRami::MemorizzaDatiRamo(int ramo) {
    return pagina_.MemorizzaDatiRamo(ramo);
}

bool DeflessioneRami::VerificaDatiRamo(int ramo) {
    return pagina_.VerificaDatiRamo(ramo);
}

void DeflessioneRami::CaricaDatiRamo(int ramo) {
    pagina_.CaricaDatiRamo(ramo);
}

void DeflessioneRami::correggiSeparatori() {
    pagina_.procedura().ruolo().correggiSeparatori();
}

std::string DeflessioneRami::nomeProgetto() const {
    return pagina_.procedura().ruolo().pagine().nomeProgetto();
}

bool DeflessioneRami::salvaProgetto(const std::string& percorso) {
    Procedura& procedura = pagina_.procedura();
    PagineProgetto pagine = procedura.pagineProgetto();
    // The procedure's role picks the writer: a modification has its own, a new design uses the
    // ordinary one.
    return procedura.ruolo().modifica ? SalvaDatiFile_MODIFICA(percorso, pagine)
                                      : SalvaDatiFile(percorso, pagine);
}

void DeflessioneRami::campoErrato(int ramo) {
    (void)ramo; // already on show: the check loaded it before testing it
    pagina_.mostraRamoErrato();
}

void ImpostaAzioniDeflessione(AzioniPaginaRami& azioni) {
    // The lambdas capture nothing and receive the page at each press, so the table is not tied to
    // one page. The two checks go through ConErroreHost; the hints only open a window and need no
    // such guard.
    azioni.tbControlloDMBETA = [](UfAnuRami& p) { ConErroreHost(p, VerificaSingolaDeflessione); };
    azioni.tbControlloDMBETATot = [](UfAnuRami& p) { ConErroreHost(p, VerificaTotaleDeflessione); };
    azioni.cbSuggerimento = [](UfAnuRami& p) { MostraIndicazioniProg(p); };
}

} // namespace anulo
