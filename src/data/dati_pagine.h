// What pages 1 and 2 of both wizards store and check: the general data and the
// ring data, with the limits of the ring that hold for the whole program, and
// the folder the project dialogs start in.
#pragma once

#include "data/pagine.h"
#include "data/stato.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace anulo {

// The arm count a page 1 holds: a whole number written in digits, else empty.
std::optional<int> NumeroRamiScritto(const std::string& testo);

// The arm count of the project: the loaded project's after a load
// (bNuovoProgetto false), else page 1's. Both pages store this one.
int NumeroRamiProgetto(const PaginaGenerale& pagina);

// The tag of the project ("AnuloCAD - " and the name as typed, value "R"),
// NumRami, the seven arm names ("A - " .. "G - " and the toponyms) and then the
// record (`preparaRecord`). False, after a message, when the arm count is not a
// number from 3 to 7: nothing is stored.
bool MemorizzaDatiGenerali(const PaginaGenerale& pagina, const std::function<void()>& preparaRecord);

// The ring boxes into DatiAnello, NumRami as above, then the record. A box that
// holds no number is refused with a message naming it and nothing is stored.
bool MemorizzaDatiAnello(const PaginaAnello& anello, const PaginaGenerale& generale,
                         const std::function<void()>& preparaRecord);

inline constexpr const char* kMessaggioCorsieAnello =
    "Il 'numero corsie anello' non può essere inferiore a 1 o superiore a 4.";

// The messages of the ring rules that `a` fails, in order: the five of the
// page, then the ring lanes (1 to 4). Empty: all hold.
std::vector<std::string> RegoleAnelloFallite(const rec::DatiAnello& a);

// The ring rules on DatiAnello, one message for each that fails; true when all hold.
bool VerificaDatiAnello();

// "progetti" beside the installation folder (its real parent), created when missing.
std::string CartellaProgetti();

} // namespace anulo
