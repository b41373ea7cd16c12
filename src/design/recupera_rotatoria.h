// The recover command (host command 10, "AnuloRecupera"): the user picks one of
// the backup circles that the modifications left on "ANULO_CAD_BAK", and the
// roundabout is erased and drawn again from its record by the modification's
// pages, driven through their forward handlers with no input from the user.
#pragma once

namespace anulo {

inline constexpr const char* kDomandaRecupero =
    "Attenzione!\nIl comando 'recupera rotatoria' consente l'annullamento di tutte le modifiche "
    "apportate all'intersezione.\n\nProcedere con il recupero della rotatoria iniziale?";
inline constexpr const char* kNessunaRotatoriaBAK =
    "Attenzione! Nel disegno corrente non ci sono rotatorie da recuperare.";
inline constexpr const char* kRotatoriaRecuperata = "Rotatoria recuperata correttamente!";
inline constexpr const char* kRecuperoNonRiuscito = "Attenzione! Rotatoria non recuperata: ";
inline constexpr const char* kDisegnoInvariato =
    "\nIl disegno è stato riportato com'era prima del comando.";

// How the command ended.
enum class EsitoRecupero {
    Rinunciato, // the user answered No
    NessunBackup,
    Recuperata,
    Fallito, // told to the user; the drawing is as it was before the command
};

// The circles of "ANULO_CAD_BAK" in the selection set "RotatorieBAK" made anew;
// false, after its message, when there is none.
bool EsisteRotatoriaBAK();

// The command. Success is told only when every step did its part; a step that
// fails is named and the drawing is put back as it was before the command, so
// no roundabout is left half drawn or drawn over one that was not erased.
EsitoRecupero RecuperaRotatoria();

} // namespace anulo
