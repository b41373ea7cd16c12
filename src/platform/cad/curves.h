// Operations on curves that the database needs besides intersections: scaling,
// end points, closure of hatch boundaries, distance for picking, and the angle an
// angular dimension measures.
#pragma once

#include "platform/cad/geometry.h"

#include <vector>

namespace cad::geom {

Curve scaleCurve(const Curve& c, const Point& base, double factor);

// Start and end of a curve (both the same point on a full circle).
Point curveStart(const Curve& c);
Point curveEnd(const Curve& c);

// True when the edges, in any order and direction, chain into one closed loop
// (a single full circle is closed). Ends must meet within max(1e-6, 1e-9 x the
// largest end coordinate), widened by what doubles can place of an arc's ends
// (8 units in the last place of its centre's coordinates plus its radius).
bool formsClosedLoop(const std::vector<Curve>& edges);

double distanceToCurve(const Curve& c, const Point& p);

// The angle an angular dimension shows: the sector between the rays vertex->first
// and vertex->second that holds the text position (radians, 0..2*pi).
double angularMeasurement(const Point& vertex, const Point& first, const Point& second,
                          const Point& textPosition);

} // namespace cad::geom
