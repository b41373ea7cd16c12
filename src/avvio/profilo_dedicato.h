// The dedicated host profile "AnuloCAD2014": before every host start the
// per-release executable writes its support-file search path and template
// folder into the host's per-user registry (preparation), then sets the
// host's fixed-profile start values and makes it current (activation). The
// host reads those values when it starts with " /p AnuloCAD2014". The settings
// also keep what the quit needs to give the user's profile back.
#pragma once

#include "avvio/tabella_cad.h"

#include <string>

namespace anulo {

// Finds the row whose display name is `voce` (the text of the host list,
// letter case counting) and returns it for the later steps of the start, keeping its kind and
// installation key in SessioneCAD; composes the support path list and writes the profile and the
// settings. Ends the program with a message, writing nothing of
// the profile, when no row has that name or, for an entry naming 2010 to 2014, when no profile
// storage path is found ("Errore 27").
RigaCAD PreparaProfiloDedicato(const TabellaCAD& tabella, const std::string& voce);

// "StartUp" and "StartAr" = "0" in the fixed profile's "General", and the
// dedicated profile as the host's current profile.
void AttivaProfiloDedicato(const RigaCAD& riga);

// The support path list: PercorsoApp "Support", the user's extra folders that
// are not empty, the user's own support folder (an empty item when there is
// none), and the host's "Support", "Fonts", "Help", "Express", "Support\Color";
// each followed by ";".
std::string ListaPercorsiSupporto(const std::string& cartellaUtente,
                                  const std::string& cartellaHost);

// The user's support folder in a profile storage path: everything up to the
// first "\Support" (or "/Support"; letter case ignored) followed by "Support";
// "" when the path has none.
std::string CartellaSupportoUtente(const std::string& profileStorage);

} // namespace anulo
