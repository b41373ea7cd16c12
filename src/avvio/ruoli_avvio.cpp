/*
 * Handles the start in two steps, a launcher that starts the executable matching a host entry and
 * that executable checking how it was started. The check runs through two stored settings:
 * SegnaAvvioDalLanciatore sets the first, AvviatoDalLanciatore sets the second and adds them up,
 * and AzzeraStrettaDiMano puts both back to 0. AnnunciaSessione and AltraSessioneAttiva form
 * another pair: one announces a named pseudo-process, the other looks for it among those of other
 * processes.
 */
#include "avvio/ruoli_avvio.h"

#include "avvio/testi_avvio.h"
#include "data/impostazioni.h"
#include "data/numeri.h"
#include "data/stato.h"
#include "data/testi.h"
#include "platform/host/host_installation.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/processes.h"
#include "platform/os/program_end.h"

#include <filesystem>

namespace anulo {

namespace {

// A setting read as a number: its whole value, 0 for a text that is none.
double numero(const Impostazione& i) {
    const auto n = LeggiNumero(LeggiImpostazione(i));
    return n ? ArrotondaPari(*n, 0) : 0.0;
}

struct VoceEseguibile {
    const char* gettone;
    const char* eseguibile;
};

constexpr VoceEseguibile kTabellaAvvio[] = {
    {"2004", "Qv_2004.Exe"}, {"2005", "Qv_2005.Exe"}, {"2006", "Qv_2006.Exe"},
    {"2007", "Qv_2007.Exe"}, {"2008", "Qv_2008.Exe"}, {"2009", "Qv_2009.Exe"},
    {"2010", "Qv_2010.Exe"}, {"2011", "Qv_2011.Exe"}, {"2012", "Qv_2012.Exe"},
    {"2013", "Qv_2013.Exe"}, {"2014", "Qv_2014.Exe"}, {"V10", "QV_BRV10.exe"},
    {"V11", "QV_BRV11.exe"}, {"V12", "QV_BRV12.exe"}, {"V13", "QV_BRV13.exe"},
};

} // namespace

ProcessoAvviato ProcessoAvviato::Corrente(const std::vector<std::string>& argomenti) {
    ProcessoAvviato p;
    const std::filesystem::path eseguibile = os::executablePath();
    p.cartella = eseguibile.parent_path().string();
    p.nome = os::executableName();
    p.argomenti = argomenti;
    return p;
}

std::string ProcessoAvviato::RigaComando() const {
    std::string riga;
    for (const auto& a : argomenti)
        riga += (riga.empty() ? "" : " ") + a;
    return riga;
}

void SegnaAvvioDalLanciatore() {
    ScriviImpostazione(imp::Primo, "1");
}

// "Secondo" is written first because it is part of the sum: with "Primo" at 1 the sum is 2 and the
// answer true, with "Primo" at 0 it is 1 and the answer false.
bool AvviatoDalLanciatore() {
    ScriviImpostazione(imp::Secondo, "1");
    return numero(imp::Primo) + numero(imp::Secondo) != 1;
}

void AzzeraStrettaDiMano() {
    ScriviImpostazione(imp::Primo, "0");
    ScriviImpostazione(imp::Secondo, "0");
}

std::unique_ptr<os::PseudoProcess> AnnunciaSessione() {
    return std::make_unique<os::PseudoProcess>(kProcessoSessione);
}

bool AltraSessioneAttiva() {
    // Names on both sides go through processKey, so they are compared in the same form.
    const std::string sessione = os::processKey(kProcessoSessione);
    const std::string host = os::processKey(host::kHostExecutable);
    for (const auto& p : os::runningPseudoProcesses()) {
        // This process may have announced a session itself and must not take it for another's.
        if (p.pid == os::thisProcessId()) continue;
        const std::string chiave = os::processKey(p.name);
        if (chiave == sessione || chiave == host) return true;
    }
    return false;
}

std::string EseguibilePerVoce(const std::string& voce) {
    std::string scelto;
    // The loop has no break, so a later table entry overrides an earlier match. "AutoCAD 2014
    // Italiano" gives "Qv_2014.Exe"; a text that is just "V10" gives nothing, since its token
    // starts at the first character.
    for (const auto& v : kTabellaAvvio)
        if (TrovaSenzaMaiuscole(voce, v.gettone, 1) != std::string::npos) scelto = v.eseguibile;
    return scelto;
}

void AvviaEseguibilePerRilascio(const std::string& voce,
                                const std::vector<std::string>& argomenti) {
    auto& ambiente = stato().Ambiente;
    // Kept in the shared state and joined to the file name without a separator, so the setting
    // must end with one.
    ambiente.PercorsoExe = LeggiImpostazione(imp::Exe_Path);
    const std::string file = EseguibilePerVoce(voce);
    const std::string percorso = file.empty() ? std::string() : ambiente.PercorsoExe + file;
    // Only a file of the installation's own folder is started: a folder that is
    // not absolute names nothing (a relative path would be taken from anywhere).
    const bool inCartella =
        !file.empty() && std::filesystem::path(ambiente.PercorsoExe).is_absolute();
    const std::string nativo = inCartella ? os::nativeExecutablePath(percorso) : percorso;
    // The first test short-circuits: with an unknown entry or a relative folder no start is
    // attempted. A result of 0 means the process did not start.
    if (!inCartella || os::startDetached(nativo, argomenti) == 0)
        os::messageBox().show(testi::RisorsaNonTrovata(nativo),
                              os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal,
                              " Attenzione");
    os::endProgram();
}

} // namespace anulo
