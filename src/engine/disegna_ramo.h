// The arm builder: one call draws one complete arm of the roundabout from the
// shared design state, in a fixed order of steps, and ends by attaching the
// roundabout record to the outer circle and bringing the host window to the front.
#pragma once

#include "data/pagine.h"

namespace anulo {

// Draws arm `ramo` (1..7) on its axis, reading and writing the calling arm
// page (design or modification wizard). The caller learns of a failure only
// from bParametriErrati: every early end (a kerb that cannot be found, a failing
// host call, a construction that has no value) sets it, hides the page's axis
// options, leaves the tagged entities drawn so far and removes the untagged
// construction entities. A preview (bAnteprima) clears the flag first.
void DisegnaRamo(int ramo, PaginaRami& pagina);

} // namespace anulo
