// The pick of a drawn roundabout that the modify and the recover command share:
// the user picks the outer circle of a roundabout drawn by the program, its
// record is checked and laid over the default project of its arm count,
// written as the work file "Tmp\TEMP_.anu", the circle is kept on
// "ANULO_CAD_BAK" as a backup (unless it is one), and page 1 of the
// modification wizard opens on the work file.
#pragma once

#include <string>

namespace anulo {

struct PagineProgetto;

// How the pick ended. Both failures leave bErroreSelezione true: nothing of the
// modification goes on and the host window is given back.
enum class EsitoSelezione {
    Accettata,
    Fallita,    // five failed picks in a row
    Interrotta, // no backup could be made or the work file not written (the user was told)
};

inline constexpr const char* kPromptSelezione =
    "Seleziona la circonferenza più esterna della rotatoria che si intende modificare.";
inline constexpr const char* kEntitaNonCorretta =
    "Attenzione! Entità grafica selezionata non corretta";
inline constexpr const char* kErroreRipetuto =
    "Attenzione! Errore ripetuto nella selezione: comando terminato.";
// "Annulla" once page 2 has erased the old roundabout.
inline constexpr const char* kAvvisoRotatoriaCancellata =
    "Attenzione! La rotatoria originale è stata cancellata dal disegno e la modifica non è stata "
    "completata.\n\n"
    "La sua copia di riserva resta sul layer \"ANULO_CAD_BAK\": il comando 'recupera rotatoria' la "
    "ripristina.";

// The work file and the default project of n arms, as the program names them.
inline constexpr const char* kFileDiLavoro = "Tmp\\TEMP_.anu";
std::string FileDefault(int numRami);

// The pick shared by the modify and recover commands (bRecupero must be set):
// pick cycles, record check, the record into the state and the project object,
// the backup and the work file.
EsitoSelezione SelezionaRotatoria();

// Fresh pages loaded from the work file and page 1 shown over the host; false
// (its message shown, the pages closed) when the work file could not be read.
bool MostraPagina1Modifica();

// Page 1's load of the work file into pages 1 and 2 and the arm arrays. The
// beta pairing comes from the work file too, within 0..NumRami. False, after
// its message, when the file could not be read: the pages must not go on.
bool LeggiDatiFileANU_MODIFICA(PagineProgetto& pagine);

// The recover command's layers: before its pick the backup layer alone of the
// program's layers on; after its redraw the design layers on, the backup and
// check layers off, the sign layers untouched.
void ImpostaLayerRecupero(bool primaDellaScelta);

} // namespace anulo
