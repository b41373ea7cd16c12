#include "platform/cad/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace cad::geom {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRelTol = 1e-9;
// How many units in the last place of the largest number involved an
// intersection may be off by, after the few operations that find it.
constexpr double kRoundingUnits = 16.0;
// Sine of the angle under which two lines count as parallel; beyond it the
// crossing point is well defined even if far away.
constexpr double kParallelSin = 1e-12;

struct Vec {
    double x;
    double y;
};

Vec operator-(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y};
}
Point operator+(const Point& p, const Vec& v) {
    return {p.x + v.x, p.y + v.y, 0.0};
}
Vec operator*(double k, const Vec& v) {
    return {k * v.x, k * v.y};
}
double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y;
}
double cross(const Vec& a, const Vec& b) {
    return a.x * b.y - a.y * b.x;
}
double norm(const Vec& v) {
    return std::hypot(v.x, v.y);
}

Point flat(const Point& p) {
    return {p.x, p.y, 0.0};
}

Point pointAt(const CircularArc& c, double angle) {
    return {c.center.x + c.radius * std::cos(angle), c.center.y + c.radius * std::sin(angle), 0.0};
}

double angleOf(const CircularArc& c, const Point& p) {
    return std::atan2(p.y - c.center.y, p.x - c.center.x);
}

bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool finite(const Curve& c) {
    if (const auto* s = std::get_if<Segment>(&c)) return finite(s->start) && finite(s->end);
    const auto& a = std::get<CircularArc>(c);
    return finite(a.center) && std::isfinite(a.radius) &&
           (a.fullCircle || (std::isfinite(a.startAngle) && std::isfinite(a.endAngle)));
}

double sizeOf(const Curve& c) {
    if (const auto* s = std::get_if<Segment>(&c))
        return std::max(
            {std::abs(s->start.x), std::abs(s->start.y), std::abs(s->end.x), std::abs(s->end.y)});
    const auto& a = std::get<CircularArc>(c);
    return std::max({std::abs(a.center.x), std::abs(a.center.y), std::abs(a.radius)});
}

// The largest coordinate of what is drawn of the curve: an arc of a huge
// radius drawn over a few metres counts by those metres, not by its centre.
double drawnSizeOf(const Curve& c) {
    const auto* a = std::get_if<CircularArc>(&c);
    if (!a || a->fullCircle) return sizeOf(c);
    double m = 0.0;
    auto take = [&](double angle) {
        const Point p = pointAt(*a, angle);
        m = std::max({m, std::abs(p.x), std::abs(p.y)});
    };
    take(a->startAngle);
    take(a->endAngle);
    const double from = normalizeAngle(a->startAngle);
    for (int q = 0; q < 4; ++q) {
        const double extreme = q * (kTwoPi / 4);
        if (normalizeAngle(extreme - from) <= sweep(*a)) take(extreme);
    }
    return m;
}

// The arc's angular range, or the end points within tol: the computed angle of
// a point sitting on an end can fall a hair outside the sweep.
bool withinSweep(const CircularArc& c, const Point& p, double tol) {
    if (c.fullCircle) return true;
    if (normalizeAngle(angleOf(c, p) - c.startAngle) <= sweep(c)) return true;
    return distance(p, pointAt(c, c.startAngle)) <= tol ||
           distance(p, pointAt(c, c.endAngle)) <= tol;
}

// Sort key of a point on the first curve of a circle pair.
double keyOnCircle(const CircularArc& c, bool extended, const Point& p, double eps) {
    const bool whole = c.fullCircle || extended;
    const double base = whole ? 0.0 : c.startAngle;
    const double key = normalizeAngle(angleOf(c, p) - base);
    // A point just before the start (or just below +X) belongs at the front;
    // the margin is loose enough to cover the chord of a tolerance-sized step.
    if (kTwoPi - key <= 2.0 * eps / c.radius) return key - kTwoPi;
    return key;
}

// Relative to what is drawn of the curve, and never finer than the rounding
// of the numbers it is made of.
double toleranceOf(const Curve& c) {
    return kRelTol * std::max(1.0, drawnSizeOf(c)) +
           kRoundingUnits * std::numeric_limits<double>::epsilon() * sizeOf(c);
}

std::vector<Point> segmentSegment(const Segment& a, bool extA, const Segment& b, bool extB,
                                  double eps) {
    const Vec da = a.end - a.start;
    const Vec db = b.end - b.start;
    const double la = norm(da);
    const double lb = norm(db);
    const Vec w = b.start - a.start;
    const double den = cross(da, db);

    if (std::abs(den) <= kParallelSin * la * lb) {
        // Only two plain segments end to end on one line share a single point;
        // anything longer is an overlap, which has no answer.
        if (extA || extB) return {};
        const Vec ua = (1.0 / la) * da;
        if (std::abs(cross(ua, w)) > eps || std::abs(cross(ua, b.end - a.start)) > eps) return {};
        const double s0 = dot(ua, w);
        const double s1 = dot(ua, b.end - a.start);
        const double lo = std::max(0.0, std::min(s0, s1));
        const double hi = std::min(la, std::max(s0, s1));
        if (std::abs(hi - lo) > eps) return {};
        const double endA = (lo + hi) * 0.5 < la * 0.5 ? 0.0 : la;
        return {flat(a.start + (endA / la) * da)};
    }

    const double t = cross(w, db) / den;
    const double u = cross(w, da) / den;
    if (!extA && (t * la < -eps || (t - 1.0) * la > eps)) return {};
    if (!extB && (u * lb < -eps || (u - 1.0) * lb > eps)) return {};
    return {a.start + t * da};
}

std::vector<Point> segmentCircle(const Segment& s, bool extS, const CircularArc& c, bool extC,
                                 double eps) {
    const Vec d = s.end - s.start;
    const double len = norm(d);
    const Vec u = (1.0 / len) * d;
    const Vec w = c.center - s.start;
    const double foot = dot(w, u);
    const double off = std::abs(cross(u, w));
    const double r = c.radius;
    if (off > r + eps) return {};

    // Distances along the segment from its start, ascending.
    std::vector<double> along;
    if (std::abs(off - r) <= eps) {
        along.push_back(foot);
    } else {
        // r^2 - off^2 as a product: the difference of two huge squares would
        // lose the chord of a nearly straight arc.
        const double half = std::sqrt((r - off) * (r + off));
        along.push_back(foot - half);
        along.push_back(foot + half);
    }

    std::vector<Point> out;
    for (double t : along) {
        if (!extS && (t < -eps || t > len + eps)) continue;
        const Point p = s.start + t * u;
        if (!extC && !withinSweep(c, p, eps)) continue;
        out.push_back(p);
    }
    return out;
}

std::vector<Point> circleCircle(const CircularArc& a, bool extA, const CircularArc& b, bool extB,
                                double eps) {
    const Vec dc = b.center - a.center;
    const double d = norm(dc);
    if (d <= eps) return {};

    // Everything from the smaller circle's centre and in differences that stay
    // small: beside a nearly straight arc (radius 1e9) the squares of d and of
    // its radius agree in all their digits, and the chord would be lost.
    const bool aSmall = a.radius <= b.radius;
    const CircularArc& small = aSmall ? a : b;
    const double rs = small.radius;
    const double rl = aSmall ? b.radius : a.radius;
    const Vec ab = (1.0 / d) * dc;
    const Vec ex = aSmall ? ab : -1.0 * ab; // towards the big centre
    const Vec ey = {-ex.y, ex.x};
    const double past = d - rl;      // the small centre beyond the big circle
    const double apart = rs - past;  // 0 at an external touch: d = rl + rs
    const double inside = rs + past; // 0 at an internal touch: d = rl - rs
    if (apart < -eps || inside < -eps) return {};

    std::vector<Point> cand;
    if (std::abs(apart) <= eps) {
        cand.push_back(a.center + a.radius * ab);
    } else if (std::abs(inside) <= eps) {
        // Internal touch: on the far side of the bigger circle's centre.
        cand.push_back(a.center + (aSmall ? -a.radius : a.radius) * ab);
    } else {
        // The chord's midpoint and half-length from the small centre:
        // along = (d^2 + rs^2 - rl^2) / 2d, h^2 = rs^2 - along^2 as products.
        const double along = (past * (d + rl) + rs * rs) / (2.0 * d);
        const double h =
            std::sqrt(std::max(0.0, apart * inside * (d + rl - rs) * (d + rl + rs))) / (2.0 * d);
        const Point mid = small.center + along * ex;
        cand.push_back(mid + h * ey);
        cand.push_back(mid + (-h) * ey);
    }

    std::vector<std::pair<double, Point>> keyed;
    for (const Point& p : cand) {
        if (!extA && !withinSweep(a, p, eps)) continue;
        if (!extB && !withinSweep(b, p, eps)) continue;
        keyed.emplace_back(keyOnCircle(a, extA, p, eps), p);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<Point> out;
    for (const auto& k : keyed)
        out.push_back(k.second);
    return out;
}

} // namespace

double normalizeAngle(double a) {
    double r = std::fmod(a, kTwoPi);
    if (r < 0.0) r += kTwoPi;
    // A tiny negative angle rounds up to exactly 2*pi after the addition.
    if (r >= kTwoPi) r = 0.0;
    return r;
}

double sweep(const CircularArc& arc) {
    if (arc.fullCircle) return kTwoPi;
    double s = normalizeAngle(arc.endAngle) - normalizeAngle(arc.startAngle);
    if (s <= 0.0) s += kTwoPi;
    return s;
}

bool onCurve(const Curve& c, const Point& p, double tol) {
    if (!finite(c) || !finite(p)) return false;
    tol = std::max(tol, 0.0);
    if (const auto* s = std::get_if<Segment>(&c)) {
        const Vec d = s->end - s->start;
        const double len2 = dot(d, d);
        if (len2 == 0.0) return false;
        const double t = std::clamp(dot(p - s->start, d) / len2, 0.0, 1.0);
        return distance(p, s->start + t * d) <= tol;
    }
    const auto& a = std::get<CircularArc>(c);
    if (a.radius <= 0.0) return false;
    return std::abs(distance(p, a.center) - a.radius) <= tol && withinSweep(a, p, tol);
}

std::vector<Point> intersect(const Curve& a, bool extendA, const Curve& b, bool extendB) {
    if (!finite(a) || !finite(b)) return {};
    // A segment is too short to have a direction by its own measure: a line
    // ten metres long is one even beside a line to a centre 1e10 m away.
    for (const Curve* c : {&a, &b}) {
        if (const auto* s = std::get_if<Segment>(c)) {
            if (distance(s->start, s->end) <= toleranceOf(*c)) return {};
        } else if (std::get<CircularArc>(*c).radius <= 0.0) {
            return {};
        }
    }
    const double eps = std::max(toleranceOf(a), toleranceOf(b));

    const auto* sa = std::get_if<Segment>(&a);
    const auto* sb = std::get_if<Segment>(&b);
    if (sa && sb) return segmentSegment(*sa, extendA, *sb, extendB, eps);
    if (sa) return segmentCircle(*sa, extendA, std::get<CircularArc>(b), extendB, eps);
    if (sb) return segmentCircle(*sb, extendB, std::get<CircularArc>(a), extendA, eps);
    return circleCircle(std::get<CircularArc>(a), extendA, std::get<CircularArc>(b), extendB, eps);
}

std::vector<Point> intersectWith(const Curve& self, const Curve& other, int mode) {
    if (mode < 0 || mode > 3)
        throw std::invalid_argument("IntersectWith: extend mode must be 0..3");
    return intersect(self, (mode & 1) != 0, other, (mode & 2) != 0);
}

} // namespace cad::geom
