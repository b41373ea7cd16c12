// The axis of an arm: picked by the user (two points, the far one first) or
// rebuilt from two given points, drawn with its two labels, met with the outer
// ring circle and given its radial line. Afterwards the axis line runs from the
// ring point outwards, which is what the arm builder draws from. All four
// entities carry the tag "Ramo" N "AsseRamo".
#pragma once

namespace anulo {

// The caller has set the tag to "Ramo" N, erased the arm's old axis group and
// brought the host window to the front. The prompts ask again after an answer
// that is no point; an axis that misses the ring is told, removed and asked for
// again. Escape ends the pick with nothing drawn and the arm without an axis:
// false. True once the axis stands.
bool DefinisciAsseRamo(int ramo);

// The same from A (the far point) and B, without asking. When the axis misses
// the ring even extended, the user is told and defines it by hand with the pick
// (AsseModificato set); false when that pick is cancelled. A failing host call
// reaches the caller as ErroreHost.
bool RicostruisciAsseRamo(int ramo, double xA, double yA, double xB, double yB);

} // namespace anulo
