#include "data/schema_finestre.h"

#include "data/finestra_host.h"
#include "data/stato.h"
#include "platform/cad/host_error.h"
#include "platform/os/clock.h"

#include <exception>
#include <string>

namespace anulo {

namespace {

os::WindowHandle& finestraAvvio() {
    static os::WindowHandle h = 0;
    return h;
}

// Lets the window system handle what is pending, as the program does before it shows a window.
void eventiInSospeso() {
    os::clock().pumpEvents(0);
}

// The first steps of a pick: the window hidden, the host enabled and in
// front, its command cancelled (pages only), then the pick. What the pick
// threw comes back, so the window can return first.
std::exception_ptr consegnaIlDisegno(os::WindowHandle finestra, bool annullaComando,
                                     const std::function<void()>& scelta) {
    // Set aside, not hidden: an archive that came back modal keeps its showing.
    os::windowList().setAside(finestra);
    AbilitaFinestraHost(true);
    try {
        AttivaAutoCAD();
        if (annullaComando) AnnullaComandoHost();
        scelta();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

void OnTop(os::WindowHandle finestra, bool valore) {
    os::windowList().setTopmost(finestra, valore);
}

bool OnTop(os::WindowHandle) {
    return true;
}

void SenzaPrimoPiano(os::WindowHandle finestra, const std::function<void()>& azione) {
    OnTop(finestra, false);
    try {
        azione();
    } catch (...) {
        OnTop(finestra, true);
        throw;
    }
    OnTop(finestra, true);
}

void ImpostaFinestraAvvio(os::WindowHandle finestra) {
    finestraAvvio() = finestra;
}

os::WindowHandle FinestraAvvio() {
    return finestraAvvio();
}

void RiabilitaHostAllaChiusura(os::WindowHandle finestra) {
    os::windowList().whenClosed(finestra, [] { AbilitaFinestraHost(true); });
}

void MostraSopraHost(os::WindowHandle finestra) {
    OnTop(finestra, true);
    eventiInSospeso();
    RiabilitaHostAllaChiusura(finestra);
    os::windowList().show(finestra, os::ShowMode::Modeless, FinestraAvvio());
}

void MostraModale(os::WindowHandle finestra, os::WindowHandle proprietario) {
    os::windowList().show(finestra, os::ShowMode::Modal,
                          proprietario ? proprietario : FinestraAvvio());
}

void AnnullaComandoHost() {
    cad::Document& doc = stato().SessioneCAD.AcadDoc;
    if (doc.isNull()) return;
    try {
        doc.SendCommand(std::string(1, '\x1b'));
        doc.SendCommand(std::string(1, '\x1b'));
    } catch (const cad::ErroreHost&) {
        // a drawing closed meanwhile has no command to end
    }
}

void SceltaNelDisegno(os::WindowHandle pagina, const std::function<void()>& scelta) {
    const std::exception_ptr errore = consegnaIlDisegno(pagina, true, scelta);
    // The page always comes back, whatever the pick did.
    TornaDalDisegno(pagina);
    if (errore) std::rethrow_exception(errore);
}

void LasciaPerIlDisegno(os::WindowHandle pagina) {
    if (const std::exception_ptr errore = consegnaIlDisegno(pagina, true, [] {}))
        std::rethrow_exception(errore);
}

void TornaDalDisegno(os::WindowHandle pagina) {
    os::windowList().show(pagina, os::ShowMode::Modeless, 0);
    AbilitaFinestraHost(false);
    OnTop(pagina, true);
}

void SceltaNelDisegnoModale(os::WindowHandle finestra, const std::function<void()>& scelta) {
    const std::exception_ptr errore = consegnaIlDisegno(finestra, false, scelta);
    AbilitaFinestraHost(false);
    os::windowList().show(finestra, os::ShowMode::Modal, FinestraAvvio());
    if (errore) std::rethrow_exception(errore);
}

} // namespace anulo
