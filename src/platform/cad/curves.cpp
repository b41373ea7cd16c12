/*
 * Geometry on a Curve, a variant that holds a line segment or a circular arc; the functions try
 * the segment first and then take the arc. curveStart and curveEnd turn an arc's centre, radius
 * and angles into points, and both the loop test and the distance to an arc build on them. Angles
 * are in radians, and a negative difference of two angles is raised by one turn before it is
 * compared.
 */
#include "platform/cad/curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cad::geom {

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

Point scaled(const Point& p, const Point& b, double f) {
    return {b.x + (p.x - b.x) * f, b.y + (p.y - b.y) * f, b.z + (p.z - b.z) * f};
}

Point polar(const Point& c, double r, double a) {
    return {c.x + r * std::cos(a), c.y + r * std::sin(a), 0.0};
}

} // namespace

Curve scaleCurve(const Curve& c, const Point& base, double f) {
    if (auto s = std::get_if<Segment>(&c)) return Segment{scaled(s->start, base, f), scaled(s->end, base, f)};
    auto a = std::get<CircularArc>(c);
    // For a positive factor the arc's angles hold as they are, so centre and radius are all that
    // change.
    a.center = scaled(a.center, base, f);
    a.radius *= f;
    return a;
}

Point curveStart(const Curve& c) {
    if (auto s = std::get_if<Segment>(&c)) return s->start;
    const auto& a = std::get<CircularArc>(c);
    return polar(a.center, a.radius, a.fullCircle ? 0.0 : a.startAngle);
}

Point curveEnd(const Curve& c) {
    if (auto s = std::get_if<Segment>(&c)) return s->end;
    const auto& a = std::get<CircularArc>(c);
    return polar(a.center, a.radius, a.fullCircle ? 0.0 : a.endAngle);
}

bool formsClosedLoop(const std::vector<Curve>& edges) {
    if (edges.empty()) return false;
    if (edges.size() == 1) {
        if (auto a = std::get_if<CircularArc>(&edges[0])) return a->fullCircle && a->radius > 0;
        return false;
    }
    // A full circle has no free end to chain to, so beside other edges it rules a loop out.
    for (const auto& e : edges)
        if (auto a = std::get_if<CircularArc>(&e); a && a->fullCircle) return false;
    double size = 1.0;
    // The ends of an arc are placed from its centre and radius: a nearly
    // straight arc (radius 1e9) places them only to the last digits of those.
    double rounding = 0.0;
    for (const auto& e : edges) {
        for (const Point& p : {curveStart(e), curveEnd(e)})
            size = std::max({size, std::abs(p.x), std::abs(p.y)});
        if (auto a = std::get_if<CircularArc>(&e))
            rounding = std::max(rounding, std::max(std::abs(a->center.x), std::abs(a->center.y)) +
                                              std::abs(a->radius));
    }
    // With ends up to 1000 the first part is 1e-6; an arc of centre 1e9 and radius 1e9 has
    // rounding 2e9 and adds about 3.6e-6.
    const double tol =
        std::max(1e-6, size * 1e-9) + 8.0 * std::numeric_limits<double>::epsilon() * rounding;
    std::vector<bool> used(edges.size(), false);
    used[0] = true;
    const Point first = curveStart(edges[0]);
    Point at = curveEnd(edges[0]);
    // Each pass uses up one edge, walked backwards when its end is what touches. Segments
    // (0,0)-(1,0), (1,1)-(1,0), (1,1)-(0,0) lead to (1,0), (1,1), then (0,0), which equals first.
    for (std::size_t n = 1; n < edges.size(); ++n) {
        bool found = false;
        for (std::size_t i = 0; i < edges.size() && !found; ++i) {
            if (used[i]) continue;
            if (distance(curveStart(edges[i]), at) <= tol) {
                at = curveEnd(edges[i]);
                found = true;
            } else if (distance(curveEnd(edges[i]), at) <= tol) {
                at = curveStart(edges[i]);
                found = true;
            }
            if (found) used[i] = true;
        }
        if (!found) return false;
    }
    return distance(at, first) <= tol;
}

double distanceToCurve(const Curve& c, const Point& p) {
    if (auto s = std::get_if<Segment>(&c)) {
        const double dx = s->end.x - s->start.x, dy = s->end.y - s->start.y;
        const double len2 = dx * dx + dy * dy;
        // A segment of no length gives t = 0, the distance to its start, and avoids dividing by
        // zero.
        double t = len2 > 0 ? ((p.x - s->start.x) * dx + (p.y - s->start.y) * dy) / len2 : 0.0;
        // Past an end the nearest point is that end: for (0,0)-(10,0) and p (13,4), t drops from
        // 1.3 to 1 and the distance is 5.
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p.x - (s->start.x + t * dx), p.y - (s->start.y + t * dy));
    }
    const auto& a = std::get<CircularArc>(c);
    const double d = std::hypot(p.x - a.center.x, p.y - a.center.y);
    if (a.fullCircle) return std::abs(d - a.radius);
    const double ang = normalizeAngle(std::atan2(p.y - a.center.y, p.x - a.center.x));
    // Measured from the arc's start so that arcs across angle 0 work: start 350°, p at 10° gives
    // -340°, then 20°, which is held against the sweep.
    double rel = ang - normalizeAngle(a.startAngle);
    if (rel < 0) rel += kTwoPi;
    if (rel <= sweep(a)) return std::abs(d - a.radius);
    return std::min(distance(p, curveStart(c)), distance(p, curveEnd(c)));
}

double angularMeasurement(const Point& v, const Point& first, const Point& second, const Point& text) {
    const double a1 = normalizeAngle(std::atan2(first.y - v.y, first.x - v.x));
    const double a2 = normalizeAngle(std::atan2(second.y - v.y, second.x - v.x));
    double s = a2 - a1;
    if (s < 0) s += kTwoPi;
    // Text on the vertex points nowhere, so the smaller sector is taken.
    if (text.x == v.x && text.y == v.y) return std::min(s, kTwoPi - s);
    double t = normalizeAngle(std::atan2(text.y - v.y, text.x - v.x)) - a1;
    if (t < 0) t += kTwoPi;
    // With rays at 0° and 90°, text at 45° gives 90° and text at 200° gives 270°.
    return t <= s ? s : kTwoPi - s;
}

} // namespace cad::geom
