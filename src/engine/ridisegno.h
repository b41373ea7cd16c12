// The redraw of all arms that the arm pages of both wizards run: total
// preview, the deflection checks and "Fine". The pages store and check their
// fields before, and run the deflection check after.
#pragma once

#include "data/pagine.h"

namespace anulo {

enum class RidisegnoRami {
    AnteprimaTotale, // also draws the ring-edge arcs after a failed arm
    Controllo,       // single and total deflection check: bCancellaTesti left alone
    Fine,
};

// Draws in the calling page's role (bModalitaModifica set for the modification
// page, cleared again when it ends), clears bParametriErrati (and bCancellaTesti,
// except for the checks), erases the drawn arms (mode 10) and draws arms 1 to NumRami,
// each with its own tag. When an arm could not be drawn the user is told
// "Parametri errati!" and the arms are erased again. Then the ring-edge arcs.
// True when every arm was drawn. A failing host call outside the arm builder
// reaches the caller as ErroreHost.
bool RidisegnaTuttiIRami(PaginaRami& pagina, RidisegnoRami tipo);

} // namespace anulo
