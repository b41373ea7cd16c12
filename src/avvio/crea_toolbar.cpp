/*
 * Adds the program's menu and toolbar to the host's first menu group, both from the one table
 * kVociMenuBarra, and tells the user what went wrong. CreaToolbar finds the host window through
 * the session's AcadApp, so the attachment must come first. Costruzione then builds the two parts,
 * writing successes and unknown commands into a shared EsitoToolbar, while failures gather as
 * lines of text for a single message at the end.
 */
#include "avvio/crea_toolbar.h"

#include "data/impostazioni.h"
#include "data/numeri.h"
#include "data/stato.h"
#include "data/testi.h"
#include "platform/cad/host_error.h"
#include "platform/host/host_window.h"
#include "platform/host/menus.h"
#include "platform/os/message_box.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace anulo {

namespace {

using cad::ErroreHost;

// The host window of the attached application: automation reaches the menus
// and toolbars through it.
host::HostWindow& finestraHost() {
    const auto& app = stato().SessioneCAD.AcadApp;
    if (!app) throw ErroreHost("AnuloCAD non è collegato al CAD", ErroreHost::Kind::Failed);
    host::HostWindow* w = host::HostWindow::forApplication(*app);
    if (!w) throw ErroreHost("il CAD non ha una finestra aperta", ErroreHost::Kind::NotFound);
    return *w;
}

// The stored whole number, or nothing when the key holds its "not stored"
// value or no number (a damaged settings file costs the place, not the toolbar).
std::optional<int> memorizzato(const Impostazione& i) {
    // The number test comes first, so that damaged text is never read as an integer. A stored
    // value equal to the default also yields nothing, and the caller then leaves the host's own
    // placement alone.
    if (!LeggiNumero(LeggiImpostazione(i))) return std::nullopt;
    const int valore = LeggiInteroImpostazione(i);
    if (valore == std::stoi(i.predefinito)) return std::nullopt;
    return valore;
}

struct Costruzione {
    host::HostWindow& w;
    EsitoToolbar& esito;

    // An item on screen runs its command only when the host defines it.
    void conta(const char* comando) {
        // A command missing from both menu and toolbar is listed once, but one known to the host
        // counts once per item: with all ten known, the total reaches 20.
        if (w.hostCommands().find(comando)) {
            ++esito.vociFunzionanti;
        } else if (std::find(esito.comandiMancanti.begin(), esito.comandiMancanti.end(), comando) ==
                   esito.comandiMancanti.end()) {
            esito.comandiMancanti.emplace_back(comando);
        }
    }

    void menu(host::MenuGroup& gruppo) {
        host::PopupMenu m = gruppo.Menus().Add(kNomeMenuBarra);
        for (const auto& v : kVociMenuBarra) {
            if (v.separatore())
                m.AddSeparator(v.posizione);
            else
                m.AddMenuItem(v.posizione, v.etichetta, MacroComando(v.comandoMenu));
        }
        // Count() + 1 puts the menu after those already on the bar. Items are counted only after
        // this call, so a menu that never reaches the bar adds nothing to vociFunzionanti.
        m.InsertInMenuBar(w.MenuBar().Count() + 1);
        esito.menu = true;
        for (const auto& v : kVociMenuBarra)
            if (!v.separatore()) conta(v.comandoMenu);
    }

    void barra(host::MenuGroup& gruppo) {
        host::Toolbar b = gruppo.Toolbars().Add(kNomeMenuBarra);
        // Kept in the session before the remaining steps, so a toolbar left half built by a later
        // failure can still be reached through BarraAnulo.
        stato().SessioneCAD.BarraAnulo = std::make_shared<host::Toolbar>(b);
        b.Visible(true);
        if (const auto x = memorizzato(imp::Left)) b.Left(*x);
        if (const auto y = memorizzato(imp::Top)) b.Top(*y);
        const std::string cartella = stato().Ambiente.PercorsoApp;
        for (const auto& v : kVociMenuBarra) {
            if (v.separatore()) continue;
            host::ToolbarItem pulsante = b.AddToolbarButton(v.posizione, v.etichetta, v.etichetta,
                                                            MacroComando(v.comandoBarra), false);
            // Counted before the pictures are set: a button whose bitmap fails is on screen all
            // the same and runs its command.
            conta(v.comandoBarra);
            pulsante.SetBitmaps(cartella + v.bitmapPiccola, cartella + v.bitmapGrande);
        }
        // Separators follow in a second pass, in ascending order, because their positions count
        // the earlier ones: position 4 comes after three buttons and the separator at 1.
        for (const auto& v : kVociMenuBarra)
            if (v.separatore()) b.AddSeparator(v.posizione);
        esito.barra = true;
        if (const auto lato = memorizzato(imp::DockStatus)) {
            try {
                // A stored side outside the range from acToolbarDockTop to acToolbarFloating is
                // replaced by 0. The outcome is already marked as built, so a refused dock does
                // not turn it into a failure.
                b.Dock(*lato >= host::acToolbarDockTop && *lato <= host::acToolbarFloating ? *lato
                                                                                           : 0);
            } catch (const ErroreHost&) {
                // the toolbar stays where the host put it
            }
        }
    }
};

void segnala(const std::vector<std::string>& problemi, const EsitoToolbar& esito) {
    std::string testo = "AnuloCAD non è stato caricato completamente nel CAD.\r";
    for (const auto& p : problemi)
        testo += "\r" + p;
    if (!esito.comandiDisponibili()) testo += "\r\rNessun comando di AnuloCAD può essere eseguito.";
    testo += std::string("\r\r") + kConsiglioAssistenza;
    os::messageBox().show(testo, os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                          " Attenzione");
}

} // namespace

std::string MacroComando(const std::string& comandoHost) {
    // The two Ctrl+C cancel whatever command is running, and the closing blank acts as Enter on
    // the host's command line.
    return std::string("\x03\x03") + comandoHost + " ";
}

EsitoToolbar CreaToolbar() {
    EsitoToolbar esito;
    std::vector<std::string> problemi;
    const std::string nome = std::string("\"") + kNomeMenuBarra + "\"";
    try {
        host::HostWindow& w = finestraHost();
        host::MenuGroup gruppo = w.MenuGroups().Item(0);
        Costruzione c{w, esito};
        // Each part has its own catch, so a failed menu still lets the toolbar be tried. The outer
        // catch serves the steps both depend on, the window and the menu group, and reports them
        // in one line.
        try {
            c.menu(gruppo);
        } catch (const ErroreHost& e) {
            problemi.push_back("Menu " + nome + ": " + e.what() + ".");
        }
        try {
            c.barra(gruppo);
        } catch (const ErroreHost& e) {
            problemi.push_back("Barra degli strumenti " + nome + ": " + e.what() + ".");
        }
    } catch (const ErroreHost& e) {
        problemi.push_back(std::string("Menu e barra degli strumenti ") + nome + ": " + e.what() +
                           ".");
    }
    if (!esito.comandiMancanti.empty()) {
        std::string elenco;
        for (const auto& c : esito.comandiMancanti)
            elenco += (elenco.empty() ? "" : ", ") + c;
        problemi.push_back("Comandi non definiti nel CAD: " + elenco + ".");
    }
    if (!problemi.empty()) segnala(problemi, esito);
    return esito;
}

} // namespace anulo
