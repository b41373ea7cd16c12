/*
 * Writes the project to a file and, for the hand-off, passes that file on to another program. Both
 * entry points first store and check the arm on show, then ask for a path, then save, and each
 * step that fails or is cancelled returns false before the next begins. The hand-off goes further:
 * it renames the project after the chosen file, records the path in the shared state, offers to
 * erase the drawn roundabout, opens the file through the desktop and closes the pages. Its order
 * matters, because the name used for erasing must be read before the rename.
 */
#include "design/consegna_progetto.h"

#include "data/cancella_rotatoria.h"
#include "data/dati_pagine.h"
#include "data/processi.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "platform/cad/host_error.h"
#include "platform/os/file_dialogs.h"
#include "platform/os/message_box.h"
#include "platform/os/shell_opener.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace anulo {

namespace {

constexpr const char* kTitoloConsegna = "AutoCAD --> Anulo";
constexpr const char* kSalvareAdesso =
    "Attenzione! Per continuare è necessario salvare il progetto. Salvare adesso?";
constexpr const char* kCancellareRotonda = "Cancellare la rotonda disegnata e passare a ANULO? ";
constexpr int kDomanda = os::mb::YesNo | os::mb::Question | os::mb::SystemModal;

// Compares the last four characters without regard to case, so "Nord.ANU" passes. The length test
// must come first: for a shorter string size() - 4 would wrap round and substr would throw. The
// lambda takes unsigned char because tolower is undefined for negative values, which accented
// letters can give.
bool FinisceInAnu(const std::string& percorso) {
    if (percorso.size() < 4) return false;
    std::string coda = percorso.substr(percorso.size() - 4);
    std::transform(coda.begin(), coda.end(), coda.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return coda == ".anu";
}

} // namespace

std::string DialogoSalvaProgetto(const std::string& nomeProgetto, os::WindowHandle proprietario) {
    os::FileDialogRequest r;
    r.title = "Salva progetto rotatoria";
    r.filter = "File dati rotatoria (.anu)|*.anu";
    r.defaultExtension = "anu";
    r.fileName = nomeProgetto + ".anu";
    r.initialFolder = CartellaProgetti();
    r.owner = proprietario;
    // An empty result means the user cancelled and stays empty, so callers can test for it.
    // Otherwise "Nord" becomes "Nord.anu" and "Nord.txt" becomes "Nord.txt.anu".
    std::string percorso = os::fileDialogs().saveFile(r);
    // Only project files are written, and only they reach the desktop's opener.
    if (!percorso.empty() && !FinisceInAnu(percorso)) percorso += ".anu";
    return percorso;
}

bool SalvaProgetto(ComandiPaginaRami& pagina) {
    // Runs before the dialog, so bad arm data stops the save before a path is asked for.
    // Cancelling the dialog later does not undo what was stored.
    if (!MemorizzaEVerifica(pagina)) return false;
    PagineProgetto pagine = pagina.pagineProgetto();
    const std::string percorso =
        DialogoSalvaProgetto(pagine.generale.tbNomeProg(), pagina.finestra());
    if (percorso.empty()) return false;
    return SalvaDatiFile(percorso, pagine);
}

bool ConsegnaProgetto(ComandiPaginaRami& pagina, const std::string& programma) {
    if (os::messageBox().show(kSalvareAdesso, kDomanda, kTitoloConsegna) != os::mb::Yes)
        return false;
    if (!MemorizzaEVerifica(pagina)) return false;
    PagineProgetto pagine = pagina.pagineProgetto();
    PaginaGenerale& generale = pagine.generale;
    const std::string percorso = DialogoSalvaProgetto(generale.tbNomeProg(), pagina.finestra());
    if (percorso.empty()) return false;

    // The roundabout in the drawing carries the name it was drawn under.
    const std::string nomeDisegnato = generale.tbNomeProg();
    const std::string nomeFile = std::filesystem::path(percorso).filename().string();
    // Cutting four characters is sound because DialogoSalvaProgetto returns only paths ending in
    // ".anu", in either case: "Nord.ANU" gives the name "Nord". The rename comes before the save,
    // so the pages passed to SalvaDatiFile already carry the new name.
    generale.setTbNomeProg(nomeFile.substr(0, nomeFile.size() - 4));
    pagina.aggiornaTitolo();
    if (!SalvaDatiFile(percorso, pagine) || !std::filesystem::is_regular_file(percorso)) {
        // Its message was shown; nothing was handed over, so the project keeps its name.
        generale.setTbNomeProg(nomeDisegnato);
        pagina.aggiornaTitolo();
        return false;
    }
    auto& s = stato();
    // Reached only once the file exists, so a failed save leaves the earlier path in place.
    s.DatiGenerali.FileProgetto = percorso;
    TerminaProcesso(programma);
    if (os::messageBox().show(kCancellareRotonda, kDomanda, kTitoloConsegna) == os::mb::Yes) {
        // Takes the name saved before the rename, since tbNomeProg now holds the file's name.
        CancellaRotatoriaProgetto(nomeDisegnato, 9, 0);
    } else {
        PassaOltre([&] { s.SessioneCAD.AcadDoc.Regen(0); });
    }
    // Whether an application took the file is not the wizard's concern: it closes all the same.
    os::shellOpener().open(percorso);
    // Closing comes after every other use of the page.
    pagina.chiudi();
    return true;
}

} // namespace anulo
