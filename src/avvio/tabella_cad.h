// The host table: one row per CAD host installation that detection found, in
// detection order (the built-in host first, then BricsCAD, then AutoCAD from
// the newest release to the oldest). The start-up window lists the rows by
// display name; the host start takes the chosen row's executable, folder,
// registry keys and profile names from it.
#pragma once

#include "data/stato.h"

#include <string>
#include <vector>

namespace anulo {

struct RigaCAD {
    std::string NomeExe;               // "Acad.Exe", "Bricscad.Exe", the built-in host's
    std::string ChiaveProdotto;        // the installation's key (K2), under both roots
    std::string Lingua;                // "Italiano", "English", "Altra lingua", ...
    std::string CartellaInstallazione; // ends with a separator
    std::string ChiaveProfili;         // ChiaveProdotto + "\Profiles\"
    std::string ProfiloCorrente;       // the host's current profile when detection ran
    std::string ChiaveFixedProfile;    // ChiaveProdotto + "\FixedProfile\"
    std::string ChiaveProfiloDedicato; // ChiaveProfili + ProfiloDedicato
    std::string NomeVisualizzato;      // the text of the host list
    std::string ProfiloDedicato;       // "AnuloCAD2014"
    // How the host's process and main window are recognised once it runs.
    TipoHost Tipo = TipoHost::AutoCAD;
};

using TabellaCAD = std::vector<RigaCAD>;

inline constexpr const char* kProfiloDedicato = "AnuloCAD2014";

} // namespace anulo
