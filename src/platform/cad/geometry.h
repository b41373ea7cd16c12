// Plane geometry of lines, arcs and circles: what the host's IntersectWith
// and the point-on-entity checks are built on. Everything works in X/Y; Z is
// ignored on input and is 0 on every returned point.
#pragma once

#include <variant>
#include <vector>

#include "platform/cad/point.h"

namespace cad::geom {

// A line from start to end.
struct Segment {
    Point start;
    Point end;
};

// Angles in radians. The arc runs counter-clockwise from startAngle to
// endAngle; with fullCircle set it is the whole circle and the angles are
// ignored.
struct CircularArc {
    Point center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool fullCircle = false;
};

using Curve = std::variant<Segment, CircularArc>;

// Into [0, 2*pi).
double normalizeAngle(double a);

// CCW sweep from start to end, in (0, 2*pi]. A full circle is 2*pi, and so is
// a non-full arc with start == end (the hosts draw it as a whole turn).
double sweep(const CircularArc& arc);

// True when p lies on the curve within tol (planar distance). End points are
// part of the curve. Degenerate curves (zero-length segment, radius <= 0)
// contain no point.
bool onCurve(const Curve& c, const Point& p, double tol);

// Intersection points of a and b. An extended segment is its infinite line;
// an extended arc is its whole circle.
//
// Tolerance: eps = 1e-9 * max(1, largest coordinate of what is drawn of a and
// of b) + 16 units in the last place of their largest coordinate or radius.
// What is drawn of a segment is its ends, of a full circle its centre and
// radius, of an arc (extended or not) the points of the arc itself: an arc of
// radius 1e9 drawn over a few metres counts by those metres. A segment no
// longer than its own eps has no direction and meets nothing.
// Points within eps of a curve's end count as on it (two segments meeting at
// a shared end give that point, an arc ending on a line gives the point).
// Crossings are found in differences that keep their digits at any radius:
// from the smaller circle's centre, with r^2 - x^2 taken as (r - x)(r + x).
//
// Results (z = 0), in this order; callers rely on the first point:
//  - segment x segment: at most one point. Parallel lines give none, except
//    two non-extended collinear segments that touch only at an end, which
//    give that end. Collinear overlapping segments give none.
//  - segment x arc/circle, in either call order: ordered along the segment,
//    by ascending parameter from its start towards its end (also beyond the
//    ends when the segment is extended).
//  - arc/circle x arc/circle: ordered on a (the first curve). For a non-full,
//    non-extended arc by the CCW sweep from its start angle; for a full
//    circle or an arc extended to its circle by the CCW angle from +X in
//    [0, 2*pi). A point within eps of the start (or of +X) counts as 0, so it
//    comes first rather than last.
//  - Tangency gives exactly one point: a line whose distance from the centre
//    is within eps of the radius touches at the foot of the perpendicular;
//    two circles whose centre distance is within eps of r1 + r2 or |r1 - r2|
//    touch on the line of centres.
//  - No point from concentric circles (coincident or not), zero-length
//    segments (see above), radius <= 0 or non-finite input.
std::vector<Point> intersect(const Curve& a, bool extendA, const Curve& b, bool extendB);

// The host's IntersectWith on `self` with `other`. Modes: 0 = extend none,
// 1 = extend self, 2 = extend other, 3 = extend both. Any other mode throws
// std::invalid_argument.
std::vector<Point> intersectWith(const Curve& self, const Curve& other, int mode);

} // namespace cad::geom
