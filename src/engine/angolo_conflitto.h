// The conflict angle read from its two tangent lines: the angle between the
// entry path and the ring centre line where they meet, as the dimension that
// the arm builder draws at that point shows it.
#pragma once

namespace anulo::motore {

struct MisuraConflitto {
    double gradi = 0;       // rounded to one decimal, 0 to 180
    double radianti = 0;    // the same sector, not rounded
    bool antiorario = true; // the sector runs counter-clockwise from the ring tangent
};

// Angles of the conflict tangent line and of the ring tangent, in radians as the
// host reports them. A conflict tangent that lies a little clockwise of the ring
// tangent is the same small angle measured the other way round, not an angle
// near 360 degrees: the sector is taken on the side where it is at most 180.
MisuraConflitto AngoloConflittoDaTangenti(double angoloTangenteConflitto,
                                          double angoloTangenteAnello);

} // namespace anulo::motore
