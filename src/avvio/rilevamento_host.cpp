/*
 * Finds installed CAD hosts under known registry keys and turns each accepted one into a row of
 * Tabella. Rileva drives the run: a detector clears the working fields, gets the installation key
 * from chiaveInstallazione, fills in folder, language and product, and hands over to registra,
 * which builds the row. The working fields and the shared CartellaCAD carry the values between
 * these steps, so they must be cleared before an installation is examined. Contatore follows the
 * size of the table and decides whether the fallback pass runs and whether the program ends with a
 * message.
 */
#include "avvio/rilevamento_host.h"

#include "avvio/lettura_registro.h"
#include "data/impostazioni.h"
#include "data/registro.h"
#include "data/testi.h"
#include "platform/cad/utf8.h"
#include "platform/host/host_installation.h"
#include "platform/os/message_box.h"
#include "platform/os/program_end.h"
#include "platform/os/registry.h"

#include <optional>
#include <utility>

namespace anulo {

namespace {

std::string leggi(std::uint32_t radice, const std::string& chiave, const std::string& nome) {
    std::string testo;
    RegistroAnulo().LeggiValore(radice, chiave, nome, testo);
    return testo;
}

// The current profile: the default value of K2 + "\Profiles", which must be read.
bool leggiProfilo(const std::string& k2, std::string& profilo) {
    return RegistroAnulo().LeggiValore(HKEY_CURRENT_USER, k2 + "\\Profiles", "", profilo);
}

// For these hosts the name found in "CurVer" is itself a locale, so the language comes from the
// key and not from a stored value.
std::string linguaBricscad(const std::string& versione) {
    if (versione == "it_IT") return "Italiano";
    if (versione == "en_US") return "English";
    return "Altra lingua";
}

// The text less its last n characters (UTF-8); nothing when it has fewer.
std::optional<std::string> senzaUltimi(std::string s, std::size_t n) {
    // One round removes one character: first its continuation bytes from the back, then its lead
    // byte. An "è" therefore costs two bytes but one count.
    for (; n > 0; --n) {
        // Tested before removing, so a text of exactly n characters gives an empty string and only
        // a shorter one gives nothing.
        if (s.empty()) return std::nullopt;
        while (!s.empty() && cad::utf8::isContinuation(s.back()))
            s.pop_back();
        if (!s.empty()) s.pop_back();
    }
    return s;
}


// Newest first; the rows enter the table in this order.
constexpr std::pair<const char*, const char*> kReleaseAutoCAD[] = {
    {"R19.1", "2014"}, {"R19.0", "2013"}, {"R18.2", "2012"}, {"R18.1", "2011"},
    {"R18.0", "2010"}, {"R17.2", "2009"}, {"R17.1", "2008"}, {"R17.0", "2007"},
    {"R16.2", "2006"}, {"R16.1", "2005"}, {"R16.0", "2004"},
};

} // namespace

std::string NomeVisualizzatoAutoCAD(const std::string& prodotto, const std::string& lingua) {
    // "AutoCAD 2014 - Italiano" with "Italiano" loses 8 + 3 = 11 characters and is shown as
    // "AutoCAD 2014 Italiano". An empty language would match any product; registraAutoCAD rules
    // that out before calling.
    if (prodotto.ends_with(lingua))
        // A product name too short to hold " - " before the word is shown whole.
        if (auto resto = senzaUltimi(prodotto, cad::utf8::countChars(lingua) + 3))
            return *resto + " " + lingua;
    return prodotto + " " + lingua;
}

void MemorizzaProfiloOriginale(const std::string& profiloCorrente) {
    if (UgualiSenzaMaiuscole(profiloCorrente, kProfiloDedicato)) return;
    ScriviImpostazione(imp::ProfiloOriginale, profiloCorrente);
}

// A leftover language would keep RilevaAutoCAD from reading the next installation's own.
// ProfiloCAD is not cleared: chiaveInstallazione reads it anew, and a failed read stops the
// detector before a row is made.
void RilevamentoHost::azzera() {
    LinguaCAD.clear();
    ProdottoCAD.clear();
    VersioneCAD.clear();
    stato().Ambiente.CartellaCAD.clear();
}

// The installation's key from the version its "CurVer" names, when the
// host's current profile can be read there; "" otherwise.
std::string RilevamentoHost::chiaveInstallazione(const std::string& k, std::string versione) {
    // VersioneCAD and ProfiloCAD are set here as a side effect; the detectors and registra use
    // them afterwards.
    VersioneCAD = std::move(versione);
    if (VersioneCAD.empty()) return {};
    const std::string k2 = k + "\\" + VersioneCAD;
    return leggiProfilo(k2, ProfiloCAD) ? k2 : std::string();
}

// The fields every detector fills alike, the profile deletion, and the next row.
void RilevamentoHost::registra(const std::string& k2, const std::string& nomeExe,
                               const std::string& nomeVisualizzato, TipoHost tipo) {
    // Works on a copy, so the shared folder keeps the form in which it was read. The closing
    // backslash lets later steps append file and folder names directly.
    std::string cartella = stato().Ambiente.CartellaCAD;
    if (cartella.empty() || (cartella.back() != '\\' && cartella.back() != '/')) cartella += '\\';
    RigaCAD r;
    r.NomeExe = nomeExe;
    r.ChiaveProdotto = k2;
    r.Lingua = LinguaCAD;
    r.CartellaInstallazione = cartella;
    // These two keys end with a backslash, unlike ChiaveProdotto; code that appends a subkey
    // depends on the difference.
    r.ChiaveFixedProfile = k2 + "\\FixedProfile\\";
    r.ChiaveProfili = k2 + "\\Profiles\\";
    r.ProfiloCorrente = ProfiloCAD;
    r.ProfiloDedicato = kProfiloDedicato;
    r.ChiaveProfiloDedicato = r.ChiaveProfili + r.ProfiloDedicato;
    r.NomeVisualizzato = nomeVisualizzato;
    r.Tipo = tipo;
    // Applies to each installation as it is recorded, not just to the host later chosen.
    // PreparaProfiloDedicato writes the chosen host's profile values again afterwards.
    if (LeggiImpostazione(imp::AzzeraProfilo) == "1")
        RegistroAnulo().CancellaChiave(HKEY_CURRENT_USER, r.ChiaveProfiloDedicato);
    // The row is moved away here, so the deletion that needs its key has to come first.
    Tabella.push_back(std::move(r));
    stato().Contatori.Contatore = static_cast<std::int16_t>(Tabella.size());
}

// An AutoCAD row needs a language and a product whose name begins with "AUTOCAD".
void RilevamentoHost::registraAutoCAD(const std::string& k2) {
    // The first seven characters are compared in upper case, so the spelling of the product name
    // does not matter.
    if (ProdottoCAD.empty() || LinguaCAD.empty() ||
        Maiuscole(ProdottoCAD.substr(0, 7)) != "AUTOCAD")
        return;
    registra(k2, "Acad.Exe", NomeVisualizzatoAutoCAD(ProdottoCAD, LinguaCAD), TipoHost::AutoCAD);
}

// Version and current profile come from the user's hive; folder, language and product come from
// the machine's. Lacking one of them, the host gets no row.
void RilevamentoHost::RilevaCADIntegrato() {
    azzera();
    const std::string k = host::kHostReleaseKey;
    const std::string k2 = chiaveInstallazione(k, leggi(HKEY_CURRENT_USER, k, "CurVer"));
    if (k2.empty()) return;
    // A reference into the shared state: assigning to it sets the folder registra will read.
    std::string& cartella = stato().Ambiente.CartellaCAD;
    cartella = leggi(HKEY_LOCAL_MACHINE, k2, "InstallDir");
    if (cartella.empty()) return;
    LinguaCAD = leggi(HKEY_LOCAL_MACHINE, k2, "Language");
    ProdottoCAD = leggi(HKEY_LOCAL_MACHINE, k2, "ProductName");
    if (LinguaCAD.empty() || ProdottoCAD.empty()) return;
    registra(k2, host::kHostExecutable, ProdottoCAD + " - " + LinguaCAD, TipoHost::Integrato);
}

// Tries two folder values first and then works the folder out from a path the host stored for the
// user. In that second case language and product are derived as well, not read.
void RilevamentoHost::RilevaAutoCAD(const std::string& prodotto, const std::string& release,
                                    const std::string& anno) {
    azzera();
    const std::string k = "Software\\Autodesk\\" + prodotto + "\\" + release;
    const std::string k2 = chiaveInstallazione(k, leggi(HKEY_CURRENT_USER, k, "CurVer"));
    if (k2.empty()) return;
    std::string& cartella = stato().Ambiente.CartellaCAD;
    cartella = leggi(HKEY_LOCAL_MACHINE, k2, "Location");
    if (cartella.empty()) cartella = leggi(HKEY_LOCAL_MACHINE, k2, "AcadLocation");
    if (cartella.empty()) {
        // No folder recorded: the graphics driver's or the help's path, below it.
        const std::string gs = k2 + "\\3DGS Configuration";
        // Selects the folder mark searched for below, so it must agree with the value read next: a
        // driver path for R19.0 and R19.1, a help path for the earlier releases.
        const bool driver = release == "R19.0" || release == "R19.1";
        const std::string percorso =
            release == "R19.1" ? leggi(HKEY_CURRENT_USER, gs, "CustomHeidiDriverPath")
            : release == "R19.0"
                ? leggi(HKEY_CURRENT_USER, gs + "\\GSHEIDI10", "CustomHeidiDriverPath")
                : leggi(HKEY_CURRENT_USER, gs + "\\GSHEIDI10", "Help");
        if (!percorso.empty()) {
            // A path without its folder mark names no installation folder.
            const std::size_t p = TrovaSenzaMaiuscole(percorso, driver ? "\\Drv\\" : "\\Help\\");
            // "C:\CAD\Drv\x" is cut to "C:\CAD"; registra adds the closing backslash.
            if (p != std::string::npos) cartella = percorso.substr(0, p);
            // A version ending in "410" with the year 2014 gives "Italiano" and "AutoCAD 2014".
            // They are set even when the folder mark is missing, but the empty folder then stops
            // the detector.
            LinguaCAD = VersioneCAD.ends_with("410") ? "Italiano" : "English";
            ProdottoCAD = prodotto + " " + anno;
        }
    }
    if (cartella.empty()) return;
    // Skipped when the language was derived above. The product is read only after the language
    // was, so a failed read leaves both empty and registraAutoCAD makes no row.
    if (LinguaCAD.empty() &&
        RegistroAnulo().LeggiValore(HKEY_LOCAL_MACHINE, k2, "Language", LinguaCAD) &&
        ProdottoCAD.empty())
        ProdottoCAD = leggi(HKEY_LOCAL_MACHINE, k2, "Productname");
    registraAutoCAD(k2);
}

void RilevamentoHost::RilevaBriscad(const std::string& prodotto, const std::string& versione) {
    azzera();
    const std::string k = "Software\\Bricsys\\" + prodotto + "\\" + versione;
    const std::string k2 = chiaveInstallazione(k, leggi(HKEY_CURRENT_USER, k, "CurVer"));
    if (k2.empty()) return;
    std::string& cartella = stato().Ambiente.CartellaCAD;
    cartella = leggi(HKEY_LOCAL_MACHINE, k2, "InstallDir");
    if (cartella.empty()) return;
    // An unknown locale does not reject the host: it is listed with "Altra lingua".
    LinguaCAD = linguaBricscad(VersioneCAD);
    registra(k2, "Bricscad.Exe", prodotto + " " + versione + " - " + LinguaCAD, TipoHost::BricsCAD);
}

// The values come from LeggiRegistro, but chiaveInstallazione still reads the current profile
// through RegistroAnulo; an installation whose profile cannot be read there gets no row. No folder
// is derived from other paths here.
void RilevamentoHost::RilevaAutoCADReg(const std::string& prodotto, const std::string& release) {
    azzera();
    const std::string k = "Software\\Autodesk\\" + prodotto + "\\" + release;
    const std::string k2 = chiaveInstallazione(k, LeggiRegistro(HKEY_CURRENT_USER, k, "CurVer"));
    if (k2.empty()) return;
    std::string& cartella = stato().Ambiente.CartellaCAD;
    cartella = LeggiRegistro(HKEY_LOCAL_MACHINE, k2, "Location");
    if (cartella.empty()) cartella = LeggiRegistro(HKEY_LOCAL_MACHINE, k2, "AcadLocation");
    if (cartella.empty()) return;
    LinguaCAD = LeggiRegistro(HKEY_LOCAL_MACHINE, k2, "Language");
    if (!LinguaCAD.empty()) ProdottoCAD = LeggiRegistro(HKEY_LOCAL_MACHINE, k2, "Productname");
    registraAutoCAD(k2);
}

void RilevamentoHost::RilevaBRICSCADReg(const std::string& versione) {
    azzera();
    const std::string k = "Software\\Bricsys\\Bricscad\\" + versione;
    const std::string curVer = LeggiRegistro(HKEY_CURRENT_USER, k, "CURVER");
    if (curVer.empty()) return;
    const std::string profili = k + "\\" + curVer + "\\Profiles";
    // Read before anything is written: an installation without its folder is
    // not recorded, and nothing of the host's keys is touched for it.
    const std::string installata =
        LeggiRegistro(HKEY_LOCAL_MACHINE, k + "\\" + curVer, "InstallDir");
    // Read directly, because chiaveInstallazione would reject a host without a profile before the
    // default below could be written.
    const std::string profilo = leggi(HKEY_CURRENT_USER, profili, "");
    if (!profilo.empty()) {
        MemorizzaProfiloOriginale(profilo);
    } else if (!installata.empty() && !os::registry().keyExists(os::Hive::CurrentUser, profili)) {
        // A host that has never made its profiles gets the one it would make;
        // an existing profiles key is the host's own and stays as it is.
        RegistroAnulo().ScriviValore(HKEY_CURRENT_USER, profili, "", "Default");
    }
    // Has to follow the write above: the "Default" just stored is what lets the profile read
    // succeed for a host that has made no profiles.
    const std::string k2 = chiaveInstallazione(k, curVer);
    if (k2.empty()) return;
    stato().Ambiente.CartellaCAD = installata;
    if (installata.empty()) return;
    LinguaCAD = linguaBricscad(VersioneCAD);
    registra(k2, "bricscad.exe", "Bricscad " + versione + " - " + LinguaCAD, TipoHost::BricsCAD);
}

void RilevamentoHost::Rileva() {
    Tabella.clear();
    // A reference, so the tests below see the count registra keeps up to date.
    auto& contatore = stato().Contatori.Contatore;
    contatore = 0;
    RilevaCADIntegrato();
    for (const char* v : {"V10", "V11", "V12", "V13", "V14", "V14x64"})
        RilevaBriscad("Bricscad", v);
    for (const auto& [release, anno] : kReleaseAutoCAD)
        RilevaAutoCAD("AutoCAD", release, anno);
    // One row from the first pass is enough to skip the fallback, which thus cannot list an
    // installation twice.
    if (contatore == 0) {
        for (const char* v : {"V10", "V11", "V12", "V13"})
            RilevaBRICSCADReg(v);
        for (const auto& [release, anno] : kReleaseAutoCAD)
            RilevaAutoCADReg("AutoCAD", release);
    }
    // Returning here means Tabella holds at least one row.
    if (contatore != 0) return;
    os::messageBox().show(
        "Non è stato possibile rilevare alcun AutoCAD (2004-2014) presente ed installato nel "
        "sistema.\r\rAccertarsi di aver avviato il proprio AutoCAD almeno una volta dopo la sua "
        "installazione.\r\rSi precisa che AnuloCAD non è compatibile con AutoCAD Lt.\r\r"
        "Verificare la corretta installazione del software e nel caso il problema persistesse "
        "contattare il servizio assistenza tecnica Qix",
        os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal,
        " AnuloCAD - AutoCAD non rilevato nel sistema.");
    os::endProgram();
}

} // namespace anulo
