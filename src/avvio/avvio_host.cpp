/*
 * Brings the host up in one straight sequence: settings, dedicated profile, launch, two timed
 * waits, attachment, toolbar and finally the project to open. The steps share stato(): the window
 * wait leaves the host's window handle there and the later steps use the session kept in it. A
 * failed launch or attachment, or a No to a wait's question, ends the program on the spot, so each
 * step can count on the ones before it.
 */
#include "avvio/avvio_host.h"

#include "avvio/aggancio.h"
#include "avvio/anulo_splash.h"
#include "avvio/anulocad.h"
#include "avvio/crea_toolbar.h"
#include "avvio/domanda_riprova.h"
#include "avvio/menu_supplementare.h"
#include "avvio/profilo_dedicato.h"
#include "avvio/riga_comando_host.h"
#include "data/esiste_file.h"
#include "data/finestra_host.h"
#include "data/impostazioni.h"
#include "data/processi.h"
#include "data/stato.h"
#include "data/testi.h"
#include "platform/host/host_installation.h"
#include "platform/host/host_start.h"
#include "platform/os/clipboard.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/processes.h"
#include "platform/os/program_end.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace anulo {

namespace {

constexpr int kDomandaProcesso = 341;
constexpr int kDomandaFinestra = 342;
constexpr double kPausaProcesso = 2;

// A function static is built on first use, so the callback can be installed at any moment; until
// then it is empty and must be tested before it is called.
NuovoProgetto& nuovoProgetto() {
    static NuovoProgetto n;
    return n;
}

void pompa() {
    os::clock().pumpEvents(0);
}

// Strips blanks only, not tabs, and gives "" for a string of nothing but blanks. For "  a b " the
// first other character is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters remain: "a b".
std::string togliSpazi(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Only the files of the installation's own "Tmp" (beside the folder "Exe" of
// the per-release executables), whatever the settings say the installation
// is; a "Tmp" that is a link to elsewhere is left alone. Failures are ignored.
void svuotaTmp(const AnuloCAD& finestra) {
    const fs::path tmp = fs::path(finestra.Processo().cartella).parent_path() / "Tmp";
    std::error_code ec;
    if (fs::is_symlink(tmp, ec) || !fs::is_directory(tmp, ec)) return;
    for (fs::directory_iterator it(tmp, ec), fine; !ec && it != fine; it.increment(ec)) {
        // A separate code for each entry: a file that cannot be removed must not set ec, which
        // would end the loop.
        std::error_code e;
        // symlink_status() does not follow links, so a link is removed itself and its target
        // stays. Subfolders are left in place.
        const auto tipo = it->symlink_status(e).type();
        if (tipo == fs::file_type::regular || tipo == fs::file_type::symlink)
            fs::remove(it->path(), e);
    }
}

} // namespace

// The outer loop runs once for each attempt, the inner one looks for the process until the time is
// up. The process is looked for before the time is checked, so even 0 seconds gives one search.
void AttendiProcessoHost(int secondi) {
    os::Clock& orologio = os::clock();
    for (;;) {
        double inizio = stato().Ambiente.InizioAttesa = orologio.seconds();
        pompa();
        for (;;) {
            if (ProcessoAttivo(ProcessoDelHost())) return;
            if (orologio.seconds() - inizio > secondi) break;
            Attendi(kPausaProcesso);
            // The time is counted from the local inizio; the shared copy is set to it again after
            // the pause, whatever ran meanwhile.
            stato().Ambiente.InizioAttesa = inizio;
            pompa();
        }
        if (!ChiediNuovoTentativo(kDomandaProcesso, kAttesaProcesso, secondi)) os::endProgram();
    }
}

void AttendiFinestraHost(int secondi) {
    os::Clock& orologio = os::clock();
    auto& s = stato().SessioneCAD;
    s.hWndAutoCAD = 0;
    double inizio = stato().Ambiente.InizioAttesa = orologio.seconds();
    pompa();
    // The search after a Yes that finds the window ends the wait: with no time
    // granted ("0", "-1") every search is late, and asking again would never end.
    bool riprova = false;
    while (s.hWndAutoCAD == 0) {
        AttendiAutoCAD();
        // With secondi = 0 the first search is late and the question comes. After a Yes the next
        // search skips this test: a window found then ends the loop.
        if (!riprova && orologio.seconds() - inizio > secondi) {
            if (!ChiediNuovoTentativo(kDomandaFinestra, kAttesaProcesso, secondi)) os::endProgram();
            // The late search may have found the window; without clearing the handle the loop
            // would end here instead of searching again.
            s.hWndAutoCAD = 0;
            inizio = stato().Ambiente.InizioAttesa = orologio.seconds();
            riprova = true;
            pompa();
            continue;
        }
        // The exemption covers one search only; if it found nothing, the next is judged by the
        // time again.
        riprova = false;
        pompa();
    }
}

namespace {

void messaggio(const std::string& testo, int flags, const std::string& titolo) {
    os::messageBox().show(testo, flags, titolo);
}

} // namespace

void ImpostaNuovoProgetto(NuovoProgetto avvia) {
    nuovoProgetto() = std::move(avvia);
}

std::string ProcessoDelHost() {
    switch (stato().SessioneCAD.TipoHostScelto) {
    case TipoHost::Integrato:
        return host::kHostExecutable;
    case TipoHost::BricsCAD:
        return "bricscad";
    case TipoHost::AutoCAD:
        break;
    }
    // Also the answer for a kind that no case lists.
    return "Acad";
}

std::string ProgettoDaRigaComando(const std::string& rigaComando) {
    std::string p = togliSpazi(rigaComando);
    // The size test keeps out a lone quote, which is both front and back and would make size() - 2
    // wrap around. Blanks inside the quotes are removed too.
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"')
        p = togliSpazi(p.substr(1, p.size() - 2));
    if (p == "/Pqv") return {};
    return p;
}

void ApriProgettoDaRigaComando(const std::string& rigaComando) {
    const std::string file = ProgettoDaRigaComando(rigaComando);
    if (file.empty()) return;
    // The first pair of parentheses fetches the callback and the second runs it; calling an empty
    // one would throw. The design is started before the file is looked for, so a missing file
    // still leaves it open.
    PagineProgetto* pagine = nuovoProgetto() ? nuovoProgetto()() : nullptr;
    stato().StatoComando.bNuovoProgetto = false;
    if (EsisteFile(file)) {
        if (pagine) LeggiDatiFile(file, *pagine);
        return;
    }
    messaggio("Il file da aprire: " + file + " non è stato trovato!\r\r" + kConsiglioAssistenza,
              os::mb::OkOnly | os::mb::Information | os::mb::SystemModal, " Informazione");
}

void AvviaHostPerRilascio(AnuloCAD& finestra) {
    // C1
    const std::string modoCarico = LeggiImpostazione(imp::LoadMode);
    // Read once here and used again further down, so the splash is hidden under the same condition
    // that showed it.
    const std::string intro = LeggiImpostazione(imp::Intro);
    const std::string appunti = LeggiImpostazione(imp::Clipboard);
    const std::string modale = LeggiImpostazione(imp::Modale);
    ScriviImpostazione(imp::LoadMode, modoCarico);
    ScriviImpostazione(imp::Intro, intro);
    ScriviImpostazione(imp::Clipboard, appunti);
    ScriviImpostazione(imp::Modale, modale);
    // C2, C3
    finestra.hide();
    pompa();
    if (intro == "1") MostraSplash();
    // C4 to C8
    const RigaCAD riga = PreparaProfiloDedicato(finestra.Tabella(), finestra.VoceScelta());
    const std::string riga_comando = RigaComandoHost(riga);
    svuotaTmp(finestra);
    AttivaProfiloDedicato(riga);
    // An entry with "Italiano" in any letter case counts as Italian, and every other entry as
    // English, whatever language it names.
    const bool italiano = ContieneSenzaMaiuscole(finestra.VoceScelta(), "Italiano");
    ScriviImpostazione(imp::LinguaAutoCAD, italiano ? "Italiano" : "Inglese");
    // C9
    if (!host::startHostProgram(riga_comando)) {
        messaggio("Attenzione, AnuloCAD non è riuscito ad avviare l'AutoCAD selezionato.",
                  os::mb::OkOnly | os::mb::Critical, " Informazione");
        os::endProgram();
    }
    // C10
    if (appunti == "1") {
        os::copyToClipboard(riga_comando);
    }
    // C11 to C14
    const int secondi = LeggiInteroImpostazione(imp::TempoAttesa);
    ScriviImpostazione(imp::TempoAttesa, std::to_string(secondi));
    // Each wait gets the full time: with 60 seconds, about two minutes can pass before the
    // window's question appears.
    AttendiProcessoHost(secondi);
    AttendiFinestraHost(secondi);
    // Not zero here, since the wait returns only with a window found.
    ScriviImpostazione(imp::hWndAcad, std::to_string(stato().SessioneCAD.hWndAutoCAD));
    // C15 to C19
    AttivaAutoCAD();
    if (AgganciaAutoCAD() != Aggancio::Fatto) os::endProgram();
    const EsitoToolbar barra = CreaToolbar();
    if (intro == "1") NascondiSplash();
    pompa();
    AttivaAutoCAD();
    AvvisaMenuSupplementare();
    // C20: only when a command of the program can be reached.
    if (barra.comandiDisponibili())
        stato().SessioneCAD.AcadDoc.Utility().Prompt("AnuloCAD caricato correttamente.\nComando:");
    // C21
    ApriProgettoDaRigaComando(stato().Ambiente.FileDaAprire);
}

} // namespace anulo
