/*
 * Carries the start handshake between two processes: the launcher stores a mark in the settings
 * and starts the chosen executable with the same mark in its environment, and the started process
 * compares the two. The settings are the shared state, so SegnaAvvioDalLanciatore has to store the
 * mark before AvviaEseguibilePerRilascio starts the process that will look for it.
 */
#include "host/ruoli_avvio.h"

#include "data/impostazioni.h"
#include "data/numeri.h"
#include "data/stato.h"
#include "data/testi.h"
#include "host/testi_avvio.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/processes.h"
#include "platform/os/program_end.h"

#include <cstdlib>
#include <filesystem>
#include <random>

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
    // getenv gives null when the variable is not set; gettone then stays empty, which
    // AvviatoDalLanciatore refuses.
    if (const char* g = std::getenv(kVariabileLanciatore)) p.gettone = g;
    return p;
}

std::string ProcessoAvviato::RigaComando() const {
    std::string riga;
    for (const auto& a : argomenti)
        riga += (riga.empty() ? "" : " ") + a;
    return riga;
}

// The random part keeps two runs apart even when the system gives both the same process number.
std::string NuovoGettoneLanciatore() {
    std::random_device caso;
    return std::to_string(os::thisProcessId()) + "-" + std::to_string(caso()) +
           std::to_string(caso());
}

void SegnaAvvioDalLanciatore(const std::string& gettone) {
    ScriviImpostazione(imp::Lanciatore, gettone);
    ScriviImpostazione(imp::Primo, "1");
}

bool AvviatoDalLanciatore(const std::string& gettone) {
    ScriviImpostazione(imp::Secondo, "1");
    // "Secondo" has just been set to 1, so the sum is 1 exactly when "Primo" reads as 0: "Primo"
    // at "1" gives 2 and goes on, at "0" it gives 1 and is refused.
    if (numero(imp::Primo) + numero(imp::Secondo) == 1) return false;
    // The emptiness test is needed besides the comparison: a process without a mark would
    // otherwise match a setting that holds none.
    if (gettone.empty() || LeggiImpostazione(imp::Lanciatore) != gettone) return false;
    // Used once: a second process started by hand with the same mark gets no further.
    ScriviImpostazione(imp::Lanciatore, "");
    return true;
}

void AzzeraStrettaDiMano() {
    ScriviImpostazione(imp::Primo, "0");
    ScriviImpostazione(imp::Secondo, "0");
    ScriviImpostazione(imp::Lanciatore, "");
}

std::string EseguibilePerVoce(const std::string& voce) {
    std::string scelto;
    // The loop does not stop at a match, so later rows overwrite earlier ones: "CAD 2010 V12" ends
    // with QV_BRV12.exe. A bare "2014" finds nothing, because its first character is skipped.
    for (const auto& v : kTabellaAvvio)
        if (TrovaSenzaMaiuscole(voce, v.gettone, 1) != std::string::npos) scelto = v.eseguibile;
    return scelto;
}

void AvviaEseguibilePerRilascio(const std::string& voce, const std::vector<std::string>& argomenti,
                                const std::string& gettone) {
    auto& ambiente = stato().Ambiente;
    ambiente.PercorsoExe = LeggiImpostazione(imp::Exe_Path);
    const std::string file = EseguibilePerVoce(voce);
    // An entry matching no row leaves the path empty, so the folder alone is never taken for a
    // file. Exe_Path must end with a separator.
    const std::string percorso = file.empty() ? std::string() : ambiente.PercorsoExe + file;
    // Only a file of the installation's own folder is started: a folder that is
    // not absolute names nothing (a relative path would be taken from anywhere).
    const bool inCartella =
        !file.empty() && std::filesystem::path(ambiente.PercorsoExe).is_absolute();
    const std::string nativo = inCartella ? os::nativeExecutablePath(percorso) : percorso;
    // A result of 0 from startDetached counts as a failed start. The folder test comes first, so
    // nothing is started when it fails.
    if (!inCartella ||
        os::startDetached(nativo, argomenti, {}, {{kVariabileLanciatore, gettone}}) == 0)
        os::messageBox().show(testi::RisorsaNonTrovata(nativo),
                              os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal,
                              " Attenzione");
    os::endProgram();
}

} // namespace anulo
