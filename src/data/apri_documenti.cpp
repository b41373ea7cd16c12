/*
 * Turns document names into native paths and hands them to the desktop's shell, with ApriFile as
 * the one place that checks, opens and reports. The functions for fixed documents only build a
 * path and pass it on with the caller's window. PercorsoApp is read from the shared state at each
 * call, so a change to it counts from the next opening.
 */
#include "data/apri_documenti.h"

#include "data/esiste_file.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "data/testi.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/shell_opener.h"

#include <filesystem>

namespace anulo {

namespace {

// Accepts either kind of slash as an ending and adds "/" otherwise. An empty folder becomes "/".
std::string conSeparatore(std::string cartella) {
    if (cartella.empty() || (cartella.back() != '/' && cartella.back() != '\\')) cartella += '/';
    return cartella;
}

std::string cartellaInstallazione() {
    const std::string& p = stato().Ambiente.PercorsoApp;
    return conSeparatore(p.empty() ? os::installationFolder() : p);
}

} // namespace

void ApriFile(const std::string& percorso, os::WindowHandle finestra) {
    const std::string nativo = os::nativePath(SenzaSpazi(percorso), os::installationFolder());
    if (!EsisteFile(nativo)) {
        os::messageBox().show("Il file da aprire: " + nativo +
                                  " non è stato trovato!\r\rVerificare la corretta installazione "
                                  "del software e nel caso il problema persistesse contattare il "
                                  "servizio assistenza tecnica Qix",
                              os::mb::OkOnly | os::mb::Information | os::mb::SystemModal,
                              " Informazione");
        return;
    }
    OnTop(finestra, false);
    const int esito = os::shellOpener().open(nativo);
    // By the ShellExecute convention a result above 32 means success and the rest are error codes:
    // 2 would be reported as "Errore n° 2".
    if (esito > 32) return;
    OnTop(finestra, true);
    os::messageBox().show("Errore n° " + std::to_string(esito) + "\r\rIl file '" + nativo +
                              "' non è stato trovato o non è associato ad alcun programma di "
                              "riferimento per il suo avviamento.",
                          os::mb::OkOnly | os::mb::Information, " Informazione");
}

void ApriGuidaUtente(os::WindowHandle finestra) {
    ApriFile(cartellaInstallazione() + "Help\\UserGuide.Pdf", finestra);
}

void ApriDecretoPDF(os::WindowHandle finestra) {
    ApriFile(cartellaInstallazione() + "Help\\DM19-04-06.pdf", finestra);
}

void ApriSchedaProdotto(os::WindowHandle finestra) {
    ApriFile(CartellaSopraInstallazione() + "Support\\SW_Anulo_2010.pdf", finestra);
}

void ApriPaginaRete(os::WindowHandle finestra) {
    ApriFile(cartellaInstallazione() + "Support\\Qix in rete.htm", finestra);
}

std::string CartellaSopraInstallazione() {
    std::filesystem::path p(cartellaInstallazione());
    p = p.parent_path(); // the installation folder without its trailing separator
    // "/opt/Anulo/" became "/opt/Anulo" above and gives "/opt/" here. A single relative name such
    // as "Anulo" has no parent and comes back as "Anulo/".
    return conSeparatore(p.has_parent_path() ? p.parent_path().string() : p.string());
}

} // namespace anulo
