// Project files and the wizard: the default project of a new design, a project
// file loaded into the pages and the arm arrays, and the pages and arrays saved
// into a project file. The project object is DatiRotonda(); the number of its
// arm records comes from the file last loaded, never from a save.
//
// A load that fails says so in a message box and leaves the pages, the arrays,
// NumRami and the project object as they were.
#pragma once

#include "data/pagine.h"

#include <functional>
#include <string>
#include <vector>

namespace anulo {

// Pages 1 and 2 of the wizard in use, and the rebuild of the roundabout record
// from them, which ends every load that changed something.
struct PagineProgetto {
    PaginaGenerale& generale;
    PaginaAnello& anello;
    std::function<void()> PreparaDatiXData;
};

class ProgettoRotonda;

// Why the place, the town and the street names of arms A, B, ... (as page 1
// holds them) cannot be kept, one reason per text, first letter capital.
// Empty when every text keeps the rule of the project's texts.
std::vector<std::string> TestiProgettoNonValidi(const std::string& localita,
                                                const std::string& comune,
                                                const std::vector<std::string>& toponimi);

// The values of a project that the pages' limits refuse, each with its rule's
// message (an arm's after "[Ramo i]: "): the texts as page 1, the ring as page
// 2 and the arms as page 3 would hold them after a load. Empty when every
// value is within limits.
std::vector<std::string> ValoriFuoriLimite(const ProgettoRotonda& progetto);

// The caption page 1 gets from a load.
std::string TitoloPaginaGenerale(const std::string& nomeProgetto);

// For a new design (bNuovoProgetto): the default project of the arm count on
// page 1, then the record. Otherwise nothing.
void AggiornaDatiDefault(PagineProgetto& pagine);

// The default project "Support\defaultN.anu" for N = page 1's arm count into
// page 2 and the arm arrays. Returns false, after its message, when it could not.
bool CaricaDefaultProgetto(PagineProgetto& pagine);

// A project file into the pages and the arm arrays (with bNuovoProgetto still
// set, the default project instead), then the record. False after its message
// when the file could not be loaded.
bool LeggiDatiFile(const std::string& percorso, PagineProgetto& pagine);

// The pages and the arm arrays into the project object, saved to `percorso`;
// the outcome is told to the user. True when the file was written.
bool SalvaDatiFile(const std::string& percorso, PagineProgetto& pagine);
// The modification wizard's entry: the same routine over its own pages.
inline bool SalvaDatiFile_MODIFICA(const std::string& percorso, PagineProgetto& pagine) {
    return SalvaDatiFile(percorso, pagine);
}

} // namespace anulo
