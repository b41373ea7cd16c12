#include "platform/cad/spline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cad::geom {

namespace {

constexpr int kMaxDegree = 10;
constexpr std::size_t kMaxPoints = 200000; // a damaged file cannot ask for more

bool usable(const BSpline& s) {
    const int n = static_cast<int>(s.control.size());
    if (s.degree < 1 || s.degree > kMaxDegree || n <= s.degree ||
        static_cast<int>(s.knots.size()) != n + s.degree + 1)
        return false;
    for (std::size_t i = 0; i < s.knots.size(); ++i)
        if (!std::isfinite(s.knots[i]) || (i && s.knots[i] < s.knots[i - 1])) return false;
    for (const Point& p : s.control)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return s.knots[n] > s.knots[s.degree];
}

// The point at parameter t, by de Boor's algorithm (weighted when rational).
Point at(const BSpline& s, double t) {
    const int p = s.degree, n = static_cast<int>(s.control.size());
    int k = p;
    while (k < n - 1 && t >= s.knots[k + 1])
        ++k;
    const bool rational = s.weights.size() == s.control.size();
    std::array<std::array<double, 3>, kMaxDegree + 1> d{};
    for (int j = 0; j <= p; ++j) {
        const int c = k - p + j;
        const double w = rational && s.weights[c] > 0 ? s.weights[c] : 1.0;
        d[j] = {s.control[c].x * w, s.control[c].y * w, w};
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const int i = k - p + j;
            const double den = s.knots[i + p - r + 1] - s.knots[i];
            const double a = den > 0 ? (t - s.knots[i]) / den : 0.0;
            for (int m = 0; m < 3; ++m)
                d[j][m] = (1 - a) * d[j - 1][m] + a * d[j][m];
        }
    const double w = d[p][2] != 0 ? d[p][2] : 1.0;
    return {d[p][0] / w, d[p][1] / w, 0};
}

double offChord(const Point& a, const Point& b, const Point& m) {
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    if (l == 0) return std::hypot(m.x - a.x, m.y - a.y);
    return std::abs((m.x - a.x) * dy - (m.y - a.y) * dx) / l;
}

// From t0 (its point already out) to t1, halving while the middle strays.
void subdivide(const BSpline& s, double t0, const Point& p0, double t1, const Point& p1,
               double tolerance, int depth, std::vector<Point>& out) {
    const double tm = (t0 + t1) / 2;
    const Point pm = at(s, tm);
    if (depth > 0 && out.size() < kMaxPoints && offChord(p0, p1, pm) > tolerance) {
        subdivide(s, t0, p0, tm, pm, tolerance, depth - 1, out);
        subdivide(s, tm, pm, t1, p1, tolerance, depth - 1, out);
        return;
    }
    out.push_back(p1);
}

// The values of the basis functions i-p .. i at u, u within knot span i.
std::array<double, kMaxDegree + 1> basis(const std::vector<double>& knots, int i, int p, double u) {
    std::array<double, kMaxDegree + 1> n{}, left{}, right{};
    n[0] = 1;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - knots[i + 1 - j];
        right[j] = knots[i + j] - u;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double den = right[r + 1] + left[j - r];
            const double tmp = den != 0 ? n[r] / den : 0.0;
            n[r] = saved + right[r + 1] * tmp;
            saved = left[j - r] * tmp;
        }
        n[j] = saved;
    }
    return n;
}

Point minus(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y, 0};
}

// The directions of the curve at its ends, from five points about each
// (Akima's weighting of the chords around it).
std::pair<Point, Point> estimatedEndTangents(const std::vector<Point>& p) {
    const int n = static_cast<int>(p.size());
    if (n < 3) return {minus(p.back(), p.front()), minus(p.back(), p.front())};
    // q[k + 1] holds the chord into point k; beyond the ends, chords continued.
    std::vector<Point> q(n + 3);
    for (int k = 1; k < n; ++k)
        q[k + 1] = minus(p[k], p[k - 1]);
    const auto twice = [](const Point& a, const Point& b) {
        return Point{2 * a.x - b.x, 2 * a.y - b.y, 0};
    };
    q[1] = twice(q[2], q[3]);
    q[n + 1] = twice(q[n], q[n - 1]);
    q[n + 2] = twice(q[n + 1], q[n]);
    q[0] = twice(q[1], q[2]);
    const auto cross = [](const Point& a, const Point& b) { return std::abs(a.x * b.y - a.y * b.x); };
    const auto tangent = [&](int k) {
        const double v1 = cross(q[k], q[k + 1]), v2 = cross(q[k + 2], q[k + 3]);
        const double a = v1 + v2 > 0 ? v1 / (v1 + v2) : 0.5;
        return Point{(1 - a) * q[k + 1].x + a * q[k + 2].x, (1 - a) * q[k + 1].y + a * q[k + 2].y, 0};
    };
    return {tangent(0), tangent(n - 1)};
}

Point scaledTo(const Point& v, double length) {
    const double l = std::hypot(v.x, v.y);
    if (!(l > 0)) return {0, 0, 0};
    return {v.x / l * length, v.y / l * length, 0};
}

} // namespace

std::vector<Point> flattenSpline(const BSpline& s, double tolerance) {
    if (!usable(s)) return {};
    tolerance = std::max(tolerance, 1e-12);
    const int p = s.degree, n = static_cast<int>(s.control.size());
    std::vector<Point> out;
    out.push_back(at(s, s.knots[p]));
    // Each knot span on its own, in halves at least: a span may turn back on
    // itself between its ends and middle.
    for (int k = p; k < n; ++k) {
        const double a = s.knots[k], b = s.knots[k + 1];
        if (!(b > a)) continue;
        double t0 = a;
        Point p0 = out.back();
        for (int q = 1; q <= 2; ++q) {
            const double t1 = a + (b - a) * q / 2;
            const Point p1 = at(s, t1);
            subdivide(s, t0, p0, t1, p1, tolerance, 12, out);
            t0 = t1;
            p0 = p1;
        }
        if (out.size() >= kMaxPoints) break;
    }
    out.shrink_to_fit(); // kept for as long as the drawing is shown
    return out;
}

std::vector<Point> flattenSpline(const BSpline& s) {
    if (!usable(s)) return {};
    // Its size from its points at its knots: the control polygon of a curve
    // through fit points reaches far out along its end tangents.
    const int p = s.degree, n = static_cast<int>(s.control.size());
    const Point first = at(s, s.knots[p]);
    double x0 = first.x, x1 = x0, y0 = first.y, y1 = y0;
    for (int k = p; k < n; ++k) {
        const Point c = at(s, (s.knots[k] + s.knots[k + 1]) / 2), e = at(s, s.knots[k + 1]);
        x0 = std::min({x0, c.x, e.x}), x1 = std::max({x1, c.x, e.x});
        y0 = std::min({y0, c.y, e.y}), y1 = std::max({y1, c.y, e.y});
    }
    return flattenSpline(s, std::hypot(x1 - x0, y1 - y0) * 1e-3);
}

std::optional<BSpline> splineThroughPoints(const std::vector<Point>& given,
                                           std::optional<Point> startTangent,
                                           std::optional<Point> endTangent) {
    // Points repeated in a row give nothing to pass through twice.
    std::vector<Point> q;
    for (const Point& p : given) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        if (q.empty() || p.x != q.back().x || p.y != q.back().y) q.push_back({p.x, p.y, 0});
    }
    if (q.size() < 2) return std::nullopt;
    const int n = static_cast<int>(q.size()) - 1; // the last fit point's index
    std::vector<double> u(n + 1, 0.0);
    double total = 0;
    for (int k = 1; k <= n; ++k)
        u[k] = total += std::hypot(q[k].x - q[k - 1].x, q[k].y - q[k - 1].y);
    if (!(total > 0) || !std::isfinite(total)) return std::nullopt;
    for (double& v : u)
        v /= total;
    u[n] = 1;

    auto [d0, d1] = estimatedEndTangents(q);
    if (startTangent && (startTangent->x != 0 || startTangent->y != 0)) d0 = *startTangent;
    if (endTangent && (endTangent->x != 0 || endTangent->y != 0)) d1 = *endTangent;
    d0 = scaledTo(d0, total);
    d1 = scaledTo(d1, total);

    BSpline s;
    s.degree = 3;
    s.knots.assign(4, 0.0);
    for (int k = 1; k < n; ++k)
        s.knots.push_back(u[k]);
    s.knots.insert(s.knots.end(), 4, 1.0);
    s.control.assign(n + 3, Point{});
    s.control[0] = q[0];
    s.control[n + 2] = q[n];
    const double a = s.knots[4] / 3, b = (1 - s.knots[n + 2]) / 3;
    s.control[1] = {q[0].x + a * d0.x, q[0].y + a * d0.y, 0};
    s.control[n + 1] = {q[n].x - b * d1.x, q[n].y - b * d1.y, 0};
    // The fit points between the ends: each row touches three control points,
    // P[k] .. P[k + 2], of which P[1] and P[n + 1] are known.
    const int m = n - 1;
    if (m > 0) {
        std::vector<double> lo(m), mid(m), hi(m);
        std::vector<Point> rhs(m);
        for (int k = 1; k <= n - 1; ++k) {
            const auto v = basis(s.knots, k + 3, 3, u[k]);
            double l = v[0], c = v[1], h = v[2];
            Point r = q[k];
            if (k == 1) r = {r.x - l * s.control[1].x, r.y - l * s.control[1].y, 0}, l = 0;
            if (k == n - 1)
                r = {r.x - h * s.control[n + 1].x, r.y - h * s.control[n + 1].y, 0}, h = 0;
            lo[k - 1] = l, mid[k - 1] = c, hi[k - 1] = h, rhs[k - 1] = r;
        }
        // Thomas' algorithm: the rows are diagonally dominant.
        for (int i = 1; i < m; ++i) {
            if (mid[i - 1] == 0) return std::nullopt;
            const double w = lo[i] / mid[i - 1];
            mid[i] -= w * hi[i - 1];
            rhs[i] = {rhs[i].x - w * rhs[i - 1].x, rhs[i].y - w * rhs[i - 1].y, 0};
        }
        if (mid[m - 1] == 0) return std::nullopt;
        std::vector<Point> x(m);
        x[m - 1] = {rhs[m - 1].x / mid[m - 1], rhs[m - 1].y / mid[m - 1], 0};
        for (int i = m - 2; i >= 0; --i)
            x[i] = {(rhs[i].x - hi[i] * x[i + 1].x) / mid[i],
                    (rhs[i].y - hi[i] * x[i + 1].y) / mid[i], 0};
        for (int i = 0; i < m; ++i)
            s.control[i + 2] = x[i];
    }
    return s;
}

} // namespace cad::geom
