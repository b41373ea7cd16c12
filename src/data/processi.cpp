/*
 * Answers whether a named program runs and, if the user agrees, ends it. Both functions rely on
 * the process list of the os layer, and names are compared by their processKey.
 */
#include "data/processi.h"

#include "data/finestra_host.h"
#include "platform/os/message_box.h"
#include "platform/os/processes.h"

namespace anulo {

namespace {

bool stessoNome(const os::ProcessInfo& p, const std::string& chiave) {
    // An empty key matches nothing, so an empty name can never select a process to end.
    return !chiave.empty() && os::processKey(p.name) == chiave;
}

} // namespace

// The process list reports its own failures as an empty list: nothing here throws.
bool ProcessoAttivo(const std::string& nome) {
    if (!os::isProcessRunning(nome)) return false;
    EnumeraFinestre(CercaFinestraAutoCAD);
    return true;
}

bool TerminaProcesso(const std::string& nome) {
    const std::string chiave = os::processKey(nome);
    for (const auto& p : os::runningProcesses(nome)) {
        if (p.pid == os::thisProcessId() || !stessoNome(p, chiave)) continue;
        const int risposta = os::messageBox().show(
            "Il programma \"" + p.name +
                "\" è in esecuzione e sarà chiuso: i dati non "
                "salvati andranno persi.\r\rChiudere il programma?",
            os::mb::YesNo | os::mb::Question | os::mb::DefaultButton2 | os::mb::SystemModal,
            " Richiesta");
        // Returning inside the loop limits the question to the first match; endProcess runs only
        // after a Yes.
        return risposta == os::mb::Yes && os::endProcess(p.pid);
    }
    return false;
}

} // namespace anulo
