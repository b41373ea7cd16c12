// The geometry of the entry visibility construction that can be checked on its
// own: the tangent from a point to a circle, the choice between the two points
// where a line through a circle's centre crosses it, and the points ahead
// along the entry.
#pragma once

#include "platform/cad/entity.h"

#include <optional>

namespace anulo::motore {

struct Tangente {
    double t = 0;     // from the point to the tangent point
    double alfa = 0;  // degrees between the direction to the centre and the tangent
    cad::Point punto; // tangent point, counterclockwise of the direction to the centre
};

// The tangent from P to the circle (C, r) that touches it on the left seen from
// P towards C. A point on or inside the circle has none: ErroreCalcolo.
Tangente TangenteDaPunto(const cad::Point& P, const cad::Point& C, double r);

// Of the points of an intersection result, the one nearest to `verso`;
// ErroreCalcolo when there is none.
cad::Point PuntoPiuVicino(const cad::PointArray& punti, const cad::Point& verso);

// Of the points of an intersection result, in their order, the first that lies
// ahead of `da` along the entry: counter-clockwise of it about the kerb centre,
// the way the entry path runs from the outer circle. A circle about `da` may
// cross a kerb or island arc twice, once behind towards the ring; that point is
// never the one the construction means. Empty when none lies ahead.
std::optional<cad::Point> PrimoAvanti(const cad::PointArray& punti, const cad::Point& centro,
                                      const cad::Point& da);

} // namespace anulo::motore
