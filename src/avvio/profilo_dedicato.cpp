/*
 * Points a host's dedicated profile at AnuloCAD's own folders and makes it the current one.
 * PreparaProfiloDedicato picks the row of the host table, keeps its kind and key in SessioneCAD,
 * saves the user's current profile, derives the support list from the profile storage path and
 * writes registry and settings. AttivaProfiloDedicato works on the row that call returns, so it
 * comes second. Failures that rule out a start end the program from inside the preparation.
 */
#include "avvio/profilo_dedicato.h"

#include "avvio/lettura_registro.h"
#include "avvio/rilevamento_host.h"
#include "data/impostazioni.h"
#include "data/registro.h"
#include "data/stato.h"
#include "data/testi.h"
#include "platform/os/message_box.h"
#include "platform/os/program_end.h"

#include <cstdlib>

namespace anulo {

namespace {

std::string leggi(const std::string& chiave, const std::string& nome) {
    std::string testo;
    RegistroAnulo().LeggiValore(HKEY_CURRENT_USER, chiave, nome, testo);
    return testo;
}

void scrivi(const std::string& chiave, const std::string& nome, const std::string& testo) {
    RegistroAnulo().ScriviValore(HKEY_CURRENT_USER, chiave, nome, testo);
}

// USERPROFILE is Windows' name for the user's home; here HOME stands for it.
std::string cartellaUtenteSistema() {
    // An empty USERPROFILE counts as unset and leaves the answer to HOME.
    if (const char* v = std::getenv("USERPROFILE"); v && *v) return v;
    if (const char* v = std::getenv("HOME")) return v;
    return {};
}

std::string senzaSegnaposto(std::string percorso) {
    static const std::string segnaposto = "%USERPROFILE%";
    const std::string valore = cartellaUtenteSistema();
    // The search resumes behind the inserted text, so a home folder that itself held the
    // placeholder could not keep the loop running. With the home C:\Users\a, "%userprofile%\X"
    // becomes "C:\Users\a\X".
    for (std::size_t p = TrovaSenzaMaiuscole(percorso, segnaposto); p != std::string::npos;
         p = TrovaSenzaMaiuscole(percorso, segnaposto, p + valore.size()))
        percorso.replace(p, segnaposto.size(), valore);
    return percorso;
}

[[noreturn]] void fine(const std::string& testo, int flag) {
    os::messageBox().show(testo, flag, " Informazione");
    os::endProgram();
}

// The profile storage path: the fixed profile's, else the current profile's,
// else (entries naming 2010 to 2014) the direct read, without which such a
// host cannot be started.
std::string profileStorage(const RigaCAD& r) {
    // ChiaveFixedProfile already ends with a backslash, while ChiaveProdotto below needs one
    // added.
    std::string percorso = leggi(r.ChiaveFixedProfile + "General", "ProfileStorage");
    if (percorso.empty())
        percorso = leggi(r.ChiaveProdotto + "\\Profiles\\" + r.ProfiloCorrente + "\\General",
                         "ProfileStorage");
    for (const char* anno : {"2010", "2011", "2012", "2013", "2014"}) {
        // Tested on each round, so a path found by the reads above or for an earlier year ends the
        // search.
        if (!percorso.empty()) break;
        const std::string predefinito = std::string("AutoCAD ") + anno + " Italiano";
        // An entry naming another year, such as 2009, passes through the whole loop and leaves the
        // path empty without a message.
        if (!ContieneSenzaMaiuscole(LeggiImpostazione(imp::AutoCADScelto, predefinito), anno))
            continue;
        // The same key as the first read, reached this time through LeggiValoreRegistro. If it is
        // empty too, fine does not return.
        percorso = LeggiValoreRegistro(
            HKEY_CURRENT_USER, r.ChiaveProdotto + "\\FixedProfile\\General", "ProfileStorage");
        if (percorso.empty())
            fine(std::string("Errore 27. Non è stato possibile rilevare AutoCAD ") + anno +
                     "\r\rAvviare AutoCAD " + anno +
                     ", chiuderlo e riprovare ad avviare nuovamente AnuloCAD\r\r" +
                     kConsiglioAssistenza,
                 os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal);
    }
    // Whichever read found it: a path with the placeholder names no folder.
    return senzaSegnaposto(percorso);
}

} // namespace

std::string CartellaSupportoUtente(const std::string& profileStorage) {
    // A hit counts only right after a separator: in "C:\MySupport\Support\Profiles" the first one
    // follows a "y" and is skipped, and the result is "C:\MySupport\Support". The last word is
    // written anew, so its letter case is normalised.
    for (std::size_t p = TrovaSenzaMaiuscole(profileStorage, "Support"); p != std::string::npos;
         p = TrovaSenzaMaiuscole(profileStorage, "Support", p + 1))
        if (p > 0 && (profileStorage[p - 1] == '\\' || profileStorage[p - 1] == '/'))
            return profileStorage.substr(0, p) + "Support";
    return {};
}

std::string ListaPercorsiSupporto(const std::string& cartellaUtente,
                                  const std::string& cartellaHost) {
    // PercorsoApp and cartellaHost are joined to the names without a separator, so both must end
    // with one; registra sees to that for the host's folder.
    std::string lista = stato().Ambiente.PercorsoApp + "Support;";
    for (const auto& chiave : {imp::UserPath1, imp::UserPath2, imp::UserPath3, imp::UserPath4})
        if (const std::string p = LeggiImpostazione(chiave); !p.empty()) lista += p + ";";
    lista += cartellaUtente + ";";
    for (const char* c : {"Support", "Fonts", "Help", "Express", "Support\\Color"})
        lista += cartellaHost + c + ";";
    return lista;
}

RigaCAD PreparaProfiloDedicato(const TabellaCAD& tabella, const std::string& voce) {
    // Only the rows there are: an entry no row has cannot be started.
    const RigaCAD* trovata = nullptr;
    // With two rows of the same name the first one wins.
    for (const auto& r : tabella)
        if (r.NomeVisualizzato == voce) {
            trovata = &r;
            break;
        }
    // fine does not return, so the dereference below is reached only with a row found.
    if (!trovata)
        fine("Attenzione, AnuloCAD non è riuscito ad avviare l'AutoCAD selezionato.",
             os::mb::OkOnly | os::mb::Critical);
    const RigaCAD& r = *trovata;
    // The rest of the session knows the host by this row: its window by the
    // kind, the key of its profiles (for the quit) by the installation key.
    stato().SessioneCAD.TipoHostScelto = r.Tipo;
    stato().SessioneCAD.ChiaveHostScelto = r.ChiaveProdotto;
    // Must come before AttivaProfiloDedicato replaces the host's current profile, or the user's
    // own choice would be lost.
    MemorizzaProfiloOriginale(r.ProfiloCorrente);

    // This call may end the program, so it stands ahead of the writes to the dedicated profile.
    const std::string percorso = profileStorage(r);
    ScriviImpostazione(imp::SupportPathBricscad, "");
    ScriviImpostazione(imp::Locale, r.Lingua);
    std::string cartellaUtente;
    // Without a storage path the three folder settings keep their earlier values and the support
    // list gets an empty item for the user's folder.
    if (!percorso.empty()) {
        cartellaUtente = CartellaSupportoUtente(percorso);
        ScriviImpostazione(imp::RoamableRootFolder, leggi(r.ChiaveProdotto, "RoamableRootFolder"));
        const std::string locale = leggi(r.ChiaveProdotto, "LocalRootFolder");
        ScriviImpostazione(imp::LocalRootFolder, locale);
        ScriviImpostazione(imp::TemplatePath, locale + "Template");
    }

    const std::string lista = ListaPercorsiSupporto(cartellaUtente, r.CartellaInstallazione);
    const std::string generale = r.ChiaveProfiloDedicato + "\\General";
    // Both values receive the same list.
    scrivi(generale, "Support", lista);
    scrivi(generale, "Acad", lista);
    scrivi(generale, "TemplatePath", stato().Ambiente.PercorsoApp + "Dwt");

    // No separator is added: the row's folder already ends with one.
    ScriviImpostazione(imp::PathAutoCAD, r.CartellaInstallazione + r.NomeExe);
    ScriviImpostazione(imp::KeyRegistry, r.ChiaveProdotto);
    ScriviImpostazione(imp::Registry, r.ChiaveProfiloDedicato);
    ScriviImpostazione(imp::RegistryGeneral, r.ChiaveFixedProfile);
    ScriviImpostazione(imp::ProfileStorage, percorso);
    return r;
}

void AttivaProfiloDedicato(const RigaCAD& riga) {
    scrivi(riga.ChiaveFixedProfile + "General", "StartUp", "0");
    scrivi(riga.ChiaveFixedProfile + "General", "StartAr", "0");
    // The empty name addresses the key's default value, the one detection reads back as the
    // current profile.
    scrivi(riga.ChiaveProfili, "", riga.ProfiloDedicato);
}

} // namespace anulo
