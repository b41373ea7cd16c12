// The fillet between two arcs that the splitter island is closed with.
#pragma once

#include "platform/cad/entity.h"

namespace anulo {

// Draws the arc of radius r that touches both arcs from outside, running
// counterclockwise from `primo` to `secondo`, and trims the start of `primo`
// and the end of `secondo` to its tangent points. Sets bErroreRaccordo: False
// with the fillet drawn, True with nothing drawn and both arcs as they were
// (an empty arc, arcs whose enlarged arcs do not meet, a host refusal).
// Host failures never leave this routine, and no trial arc stays behind.
cad::Arc RaccordoArchi(cad::Arc& primo, cad::Arc& secondo, double r);

} // namespace anulo
