// Splines as DXF files give them: a B-spline from its degree, knots, control
// points and weights, and the cubic a CAD puts through fit points when a file
// gives those alone (chord-length parameters, its end tangents given or
// estimated, the tangents as long as the chord polygon).
#pragma once

#include "platform/cad/point.h"

#include <optional>
#include <vector>

namespace cad::geom {

struct BSpline {
    int degree = 3;
    std::vector<double> knots;
    std::vector<Point> control;
    std::vector<double> weights; // empty, or one per control point
};

// Points along the spline close enough to it that no chord strays from it by
// more than `tolerance`; empty when its knots do not fit its control points.
std::vector<Point> flattenSpline(const BSpline& s, double tolerance);

// The cubic through the fit points. Tangents may be of any length (only their
// direction counts); a missing one is estimated from the points near its end.
std::optional<BSpline> splineThroughPoints(const std::vector<Point>& fit,
                                           std::optional<Point> startTangent = std::nullopt,
                                           std::optional<Point> endTangent = std::nullopt);

// Points along a spline at its own scale: a chord strays at most a
// thousandth of the size of the curve.
std::vector<Point> flattenSpline(const BSpline& s);

} // namespace cad::geom
