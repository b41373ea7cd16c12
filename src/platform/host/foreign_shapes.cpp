/*
 * Turns raw tagged records into plain shapes in the x-y plan: curves, closed bands, filled
 * triangles, text and a block reference. The plane functions give a transform from a record's own
 * plane to the plan, or nothing when the two already agree or the normal is unusable. The band and
 * mesh functions append to vectors the caller owns. The multiline and multileader functions first
 * read the tag list into local state, then fill a ForeignShape from it. Input that doesn't parse
 * tends to end a function early or drop one piece, so callers can get a partial or empty result.
 */
#include "platform/host/foreign_shapes.h"

#include "platform/cad/dxf_kept.h"
#include "platform/cad/spline.h"
#include "platform/host/mtext_layout.h"
#include "platform/host/record_tags.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <numbers>
#include <set>

namespace host {

namespace {

using cad::Point;
using geom::CircularArc;
using geom::Curve;
using geom::Segment;

constexpr double kPi = std::numbers::pi;

bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Reads a handle as hexadecimal after skipping leading spaces, so " 1F" gives 31. Text without a
// leading hex digit, or a number too big for 64 bits, gives no handle; characters after the digits
// are ignored.
std::optional<std::uint64_t> handleOf(std::string_view s) {
    std::uint64_t h = 0;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    if (s.empty() || std::from_chars(s.data(), s.data() + s.size(), h, 16).ec != std::errc())
        return std::nullopt;
    return h;
}

} // namespace

// ---- planes ----------------------------------------------------------------------------

Point crossProduct(const Point& a, const Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero, non-finite or overflowing length falls back to the world's Z, so callers always get a
// usable direction and nothing is divided by zero.
Point unitVector(const Point& v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 && std::isfinite(l) ? Point{v.x / l, v.y / l, v.z / l} : Point{0, 0, 1};
}

std::pair<Point, Point> planeAxes(const Point& normal) {
    const Point n = unitVector(normal);
    // The arbitrary-axis rule: near the world's Z the plane's X comes from the
    // world's Y, elsewhere from the world's Z.
    const Point x = std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64
                        ? crossProduct({0, 1, 0}, n)
                        : crossProduct({0, 0, 1}, n);
    // The cross product of two unit vectors that aren't perpendicular is shorter than 1, so it is
    // scaled back before the second axis is built from it.
    const Point ax = unitVector(x);
    return {ax, unitVector(crossProduct(n, ax))};
}

// Gives the map from a plane's own coordinates to the plan, dropping the height. For the normal
// (0, 0, -1) the axes come out as (-1, 0, 0) and (0, 1, 0), so (3, 2) lands on (-3, 2), a mirror
// image.
std::optional<QTransform> planeToPlan(const Point& normal, double elevation) {
    if (!finite(normal) || !std::isfinite(elevation)) return std::nullopt;
    const double l = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (!(l > 0)) return std::nullopt;
    const Point n{normal.x / l, normal.y / l, normal.z / l};
    // A normal along +Z means plane and plan coordinates agree, so there is nothing to transform.
    // The elevation doesn't matter here, as it would only move the shape along Z.
    if (n.x == 0 && n.y == 0 && n.z > 0) return std::nullopt;
    const auto [ax, ay] = planeAxes(n);
    // QTransform takes its matrix by rows: the first pair is where the plane's X goes, the second
    // where its Y goes, the last the shift. The shift is the plan part of moving by the elevation
    // along the normal.
    return QTransform(ax.x, ax.y, ay.x, ay.y, elevation * n.x, elevation * n.y);
}

// Collects the normal and elevation in one pass. A component that is absent or doesn't parse keeps
// its RecordPlane default, and a repeated code overwrites the earlier value. The caller names the
// elevation's code.
RecordPlane recordPlane(std::span<const cad::RawTag> tags, int elevationCode) {
    RecordPlane p;
    for (const auto& t : tags) {
        if (t.code == 0 || t.code == 101) break; // what follows is not the record's own
        if (t.code != 210 && t.code != 220 && t.code != 230 && t.code != elevationCode) continue;
        const auto v = Tags::toDouble(t.value);
        if (!v) continue;
        switch (t.code) {
        case 210: p.normal.x = *v; break;
        case 220: p.normal.y = *v; break;
        case 230: p.normal.z = *v; break;
        default: p.elevation = *v; break;
        }
    }
    return p;
}

// Gives the transform for text already laid out in the plan at `insertion` and turned by
// `rotation` radians. It is empty in the same cases as planeToPlan, and the text then stays as
// laid out.
std::optional<QTransform> textPlaneToPlan(std::span<const cad::RawTag> tags,
                                          const Point& insertion, double rotation) {
    const RecordPlane plane = recordPlane(tags);
    if (!planeToPlan(plane.normal)) return std::nullopt;
    // Its direction; else its angle in its plane; else the world's X.
    Point x{0, 0, 0};
    std::optional<double> angle;
    for (const auto& tag : tags) {
        if (tag.code == 0 || tag.code == 101) break; // the columns' own points follow
        const auto v = Tags::toDouble(tag.value);
        if (!v) continue;
        if (tag.code == 11) x.x = *v;
        if (tag.code == 21) x.y = *v;
        if (tag.code == 31) x.z = *v;
        if (tag.code == 50) angle = *v;
    }
    const Point z = unitVector(plane.normal);
    if (x.x == 0 && x.y == 0 && x.z == 0) {
        if (angle) {
            // The angle, in degrees, is measured from the plane's own X, so the direction is a mix
            // of the two plane axes: 0 gives ax and 90 gives ay.
            const auto [ax, ay] = planeAxes(z);
            const double c = std::cos(*angle * kPi / 180), s = std::sin(*angle * kPi / 180);
            x = {ax.x * c + ay.x * s, ax.y * c + ay.y * s, ax.z * c + ay.z * s};
        } else {
            x = {1, 0, 0};
        }
    }
    x = unitVector(x);
    const Point y = crossProduct(z, x);
    // Laid out turned by `rotation` about its point: turned back, then onto
    // the plane's own axes.
    const double c = std::cos(rotation), s = std::sin(rotation);
    // Qt applies the left factor first, so the order matters: move the insertion point to the
    // origin, undo the rotation, apply the plane's axes, move back. The insertion point therefore
    // maps to itself, and the plane's elevation plays no part.
    return QTransform::fromTranslate(-insertion.x, -insertion.y) * QTransform(c, -s, s, c, 0, 0) *
           QTransform(x.x, x.y, y.x, y.y, 0, 0) * QTransform::fromTranslate(insertion.x, insertion.y);
}

// ---- wide polylines ---------------------------------------------------------------------

namespace {

// The two edges of a straight band: left and right of its way.
struct BandEdges {
    Point l0, l1, r0, r1;
};
// Offsets both ends by half their width along the left normal (-dy, dx). From (0, 0) to (10, 0)
// with widths 2 and 4, the left edge runs (0, 1) to (10, 2) and the right one (0, -1) to (10, -2).
// The points must differ in x or y, since the length is a divisor.
BandEdges straightBand(const WideVertex& a, const Point& b) {
    const double dx = b.x - a.p.x, dy = b.y - a.p.y, len = std::hypot(dx, dy);
    const double nx = -dy / len, ny = dx / len;
    const double h0 = a.startWidth / 2, h1 = a.endWidth / 2;
    return {{a.p.x + nx * h0, a.p.y + ny * h0, 0}, {b.x + nx * h1, b.y + ny * h1, 0},
            {a.p.x - nx * h0, a.p.y - ny * h0, 0}, {b.x - nx * h1, b.y - ny * h1, 0}};
}

// Where the lines a0-a1 and b0-b1 meet; none when (nearly) parallel.
std::optional<Point> meet(const Point& a0, const Point& a1, const Point& b0, const Point& b1) {
    const double dax = a1.x - a0.x, day = a1.y - a0.y, dbx = b1.x - b0.x, dby = b1.y - b0.y;
    const double den = dax * dby - day * dbx;
    // The determinant grows with both lengths, so the tolerance is scaled by them; what is really
    // tested is the sine of the angle between the lines.
    if (std::abs(den) < 1e-12 * std::hypot(dax, day) * std::hypot(dbx, dby)) return std::nullopt;
    // The parameter along a isn't held to 0..1, because a mitre often lies beyond the end of an
    // edge.
    const double t = ((b0.x - a0.x) * dby - (b0.y - a0.y) * dbx) / den;
    return Point{a0.x + t * dax, a0.y + t * day, 0};
}

// Samples a bulged segment into one closed outline: the outer edge from a to b, then the inner
// edge back. The width changes linearly with the angle swept. If bulgeSegment doesn't yield an
// arc, no band is added.
void arcBand(const WideVertex& a, const Point& b, std::vector<std::vector<Point>>& bands) {
    const Curve c = bulgeSegment(a.p, b, a.bulge);
    const auto* arc = std::get_if<CircularArc>(&c);
    if (!arc) return;
    // From a to b: counter-clockwise for a positive bulge.
    const double sweep = geom::sweep(*arc);
    const double from = a.bulge > 0 ? arc->startAngle : arc->endAngle;
    const double dir = a.bulge > 0 ? 1.0 : -1.0;
    // Asks for about one piece per 1/64 of a half turn, so a quarter circle needs about 32.
    const int steps = pieceCount(std::ceil(sweep / (kPi / 64)), 4, 512);
    std::vector<Point> outer, inner;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double ang = from + dir * sweep * t;
        const double h = (a.startWidth + (a.endWidth - a.startWidth) * t) / 2;
        const double c0 = std::cos(ang), s0 = std::sin(ang);
        outer.push_back({arc->center.x + (arc->radius + h) * c0,
                         arc->center.y + (arc->radius + h) * s0, 0});
        // Where the half width exceeds the radius, the inner edge stays at the centre instead of
        // crossing to the far side.
        inner.push_back({arc->center.x + std::max(arc->radius - h, 0.0) * c0,
                         arc->center.y + std::max(arc->radius - h, 0.0) * s0, 0});
    }
    // Adding the inner points in reverse makes the outline run round the band without crossing
    // itself between the edges.
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    bands.push_back(std::move(outer));
}

} // namespace

// Works in three passes: build the straight bands, join neighbouring ones at a mitre, then emit
// everything in segment order. All edges must exist before the mitres, since each joint changes
// two bands. Arcs are never mitred.
void polylineBands(const std::vector<WideVertex>& v, bool closed,
                   std::vector<std::vector<Point>>& bands) {
    const std::size_t n = v.size();
    // Closing adds a segment only with more than two vertices. For an empty list n - 1 wraps
    // round, so the size check below has to come before `segments` is used.
    const std::size_t segments = closed && n > 2 ? n : n - 1;
    if (n < 2) return;
    const auto next = [&](std::size_t i) { return (i + 1) % n; };
    // A segment gets a band if either end has a positive, finite width and its points are apart.
    // Without the distance test straightBand could divide by zero.
    const auto wide = [&](std::size_t i) {
        return (v[i].startWidth > 0 || v[i].endWidth > 0) && std::isfinite(v[i].startWidth) &&
               std::isfinite(v[i].endWidth) && cad::distance(v[i].p, v[next(i)].p) > 0;
    };
    const auto straight = [&](std::size_t i) { return std::abs(v[i].bulge) < 1e-12; };
    // The straight bands' edges, their ends moved to the mitre with the
    // straight band next to them.
    std::vector<std::optional<BandEdges>> edges(segments);
    for (std::size_t i = 0; i < segments; ++i)
        if (wide(i) && straight(i)) edges[i] = straightBand(v[i], v[next(i)].p);
    for (std::size_t i = 0; i < segments; ++i) {
        // The value `segments` stands for no following segment; a closed line's last segment is
        // followed by segment 0.
        const std::size_t j = i + 1 < segments ? i + 1 : (closed && n > 2 ? 0 : segments);
        if (j == segments || !edges[i] || !edges[j]) continue;
        BandEdges& a = *edges[i];
        BandEdges& b = *edges[j];
        // Caps the mitre at four times the greater width at the shared vertex, so a sharp corner
        // doesn't grow a long spike. Beyond it both bands keep their square ends.
        const double limit = 4 * std::max({v[i].endWidth, v[j].startWidth, 1e-12});
        const auto l = meet(a.l0, a.l1, b.l0, b.l1), r = meet(a.r0, a.r1, b.r0, b.r1);
        if (l && r && cad::distance(*l, v[j].p) < limit && cad::distance(*r, v[j].p) < limit) {
            // Both bands take the same corner points. For width 2 turning left from (0, 0)-(10, 0)
            // to (10, 0)-(10, 10), these are (9, 1) and (11, -1). Each end slides along its own
            // edge line, so an earlier mitre doesn't disturb the one at the band's other end.
            a.l1 = b.l0 = *l;
            a.r1 = b.r0 = *r;
        }
    }
    for (std::size_t i = 0; i < segments; ++i) {
        if (!wide(i)) continue;
        if (edges[i])
            bands.push_back({edges[i]->l0, edges[i]->l1, edges[i]->r1, edges[i]->r0});
        else
            arcBand(v[i], v[next(i)].p, bands);
    }
}

// ---- meshes ----------------------------------------------------------------------------

namespace {

// Each edge once, whichever face gives it first and whichever way.
class EdgeSet {
public:
    // Keeps a reference to the output, which must outlive the set. Edges already in the output
    // aren't known to it.
    explicit EdgeSet(std::vector<Curve>& out) : out_(out) {}
    void add(const std::vector<Point>& pts, int a, int b) {
        // The insertion comes last in the test, so only valid index pairs are remembered. Ordering
        // the pair makes 2-5 and 5-2 the same edge.
        if (a < 0 || b < 0 || a == b || a >= static_cast<int>(pts.size()) ||
            b >= static_cast<int>(pts.size()) || !seen_.insert({std::min(a, b), std::max(a, b)}).second)
            return;
        out_.push_back(Segment{pts[a], pts[b]});
    }

private:
    std::vector<Curve>& out_;
    std::set<std::pair<int, int>> seen_;
};

// Reads a point from three codes ten apart. x and y are required, while a missing z counts as 0.
std::optional<Point> point3(const cad::ForeignData& f, int code) {
    const Tags t(f);
    auto x = t.number(code), y = t.number(code + 10);
    if (!x || !y) return std::nullopt;
    return Point{*x, *y, t.number(code + 20).value_or(0.0)};
}

} // namespace

// Sorts the records by their flags: 128 with 64 is a position, 128 alone is a face of up to four
// indices. Edges are made only after all records are read, so a face may refer to any position.
void polyfaceEdges(const std::vector<cad::ForeignData>& vertices, std::vector<Curve>& out) {
    std::vector<Point> pts;
    std::vector<std::array<int, 4>> faces;
    for (const auto& v : vertices) {
        const Tags t(v);
        const int flags = t.integer(70, 0);
        if ((flags & 128) && (flags & 64)) {
            if (auto p = point3(v, 10)) pts.push_back(*p);
        } else if (flags & 128) {
            faces.push_back({t.integer(71, 0), t.integer(72, 0), t.integer(73, 0), t.integer(74, 0)});
        }
    }
    EdgeSet edges(out);
    for (const auto& f : faces) {
        int count = 0;
        while (count < 4 && f[count] != 0)
            ++count;
        // A negative index: the edge that starts at that vertex is hidden.
        for (int k = 0; k < count; ++k) {
            // Indices count from 1 and 0 ends the face. With 1, -2, 3, 0 the edges 1-2 and 3-1 are
            // drawn, and the one from 2 to 3 is hidden. A hidden edge isn't recorded, so a
            // neighbouring face can still show it. The wider type lets the most negative int be
            // negated without overflow.
            const long long next = f[(k + 1) % count];
            if (f[k] > 0 && next != 0 && std::llabs(next) <= static_cast<long long>(pts.size()))
                edges.add(pts, f[k] - 1, static_cast<int>(std::llabs(next)) - 1);
        }
    }
}

// Links each grid point to its next neighbour along both directions, so no edge is made twice. An
// open 3 by 2 grid gives 7 edges, and closing it in M adds 2.
void polygonMeshEdges(const std::vector<Point>& pts, int m, int n, bool closedM, bool closedN,
                      std::vector<Curve>& out) {
    // The points are stored row by row, n to a row, and a count that doesn't match would make `at`
    // read out of range. The casts come before the product so it isn't computed in int.
    if (m < 1 || n < 1 || static_cast<std::size_t>(m) * static_cast<std::size_t>(n) != pts.size())
        return;
    const auto at = [&](int i, int j) { return pts[static_cast<std::size_t>(i) * n + j]; };
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            // The closing edge needs more than two points; with two it would repeat the edge
            // already there.
            if (j + 1 < n || (closedN && n > 2)) out.push_back(Segment{at(i, j), at(i, (j + 1) % n)});
            if (i + 1 < m || (closedM && m > 2)) out.push_back(Segment{at(i, j), at((i + 1) % m, j)});
        }
}

void meshEdges(std::span<const cad::RawTag> tags, std::vector<Curve>& out) {
    // Vertices (92, then points), the face list (93, then each face's size and
    // its vertices): the counts bounded by the tags there are.
    std::vector<Point> pts;
    std::size_t i = 0;
    const std::size_t n = tags.size();
    while (i < n && tags[i].code != 92)
        ++i;
    if (i >= n) return;
    const int count = std::clamp(Tags::toInt(tags[i++].value, 0), 0, static_cast<int>(n));
    for (int k = 0; k < count && i + 1 < n; ++k) {
        if (tags[i].code != 10) return;
        auto x = Tags::toDouble(tags[i].value), y = Tags::toDouble(tags[i + 1].value);
        if (!x || !y) return;
        pts.push_back({*x, *y, 0});
        // A point takes three tags if its z follows, otherwise two. The z is stepped over but not
        // kept, so the mesh is drawn flat.
        i += i + 2 < n && tags[i + 2].code == 30 ? 3 : 2;
    }
    while (i < n && tags[i].code != 93)
        ++i;
    if (i >= n) return;
    const int size = std::clamp(Tags::toInt(tags[i++].value, 0), 0, static_cast<int>(n));
    std::vector<int> list;
    // An entry that doesn't parse becomes -1, which ends the face loop if read as a size and is
    // refused by EdgeSet if read as an index.
    for (int k = 0; k < size && i < n && tags[i].code == 90; ++k)
        list.push_back(Tags::toInt(tags[i++].value, -1));
    EdgeSet edges(out);
    // Each face is its corner count followed by that many zero-based indices. The list 4 0 1 2 3 3
    // 1 4 2 is a quad and a triangle sharing edge 1-2, giving 6 edges for five or more points. A
    // count that runs past the list stops the loop, because later faces could no longer be
    // located.
    for (std::size_t k = 0; k < list.size();) {
        const int corners = list[k++];
        if (corners < 2 || k + corners > list.size()) break;
        for (int c = 0; c < corners; ++c)
            edges.add(pts, list[k + c], list[k + (c + 1) % corners]);
        k += corners;
    }
}

// ---- multilines ------------------------------------------------------------------------

namespace {

// The flags of a multiline style (caps, mitres) found by its handle.
int multilineStyleFlags(const cad::DocumentState* d, std::string_view handle) {
    const auto h = handleOf(handle);
    if (!d || !d->dxfKept || !h) return 0;
    for (const auto& o : d->dxfKept->objects)
        if (o.handle == *h && o.type == "MLINESTYLE")
            for (const auto& t : o.tags)
                if (t.code == 70) return Tags::toInt(t.value, 0);
    return 0;
}

} // namespace

void multilineShape(const cad::ForeignData& f, const cad::DocumentState* d, ForeignShape& s) {
    // Per vertex: its point (11), direction (12) and mitre (13), then for each
    // element its parameters (74, then 41...) and its fill's (75, then 42...).
    // An element's line passes its first parameter along the mitre from the vertex.
    struct Vertex {
        Point p, dir, miter;
        std::vector<double> offsets;
    };
    std::vector<Vertex> vs;
    int flags = 0;
    std::string_view style;
    const auto& tags = f.tags;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const int code = tags[i].code;
        if (code == 0) break;
        if (code == 71) flags = Tags::toInt(tags[i].value, 0);
        if (code == 340) style = tags[i].value.view();
        if ((code == 11 || code == 12 || code == 13) && i + 1 < tags.size()) {
            auto x = Tags::toDouble(tags[i].value), y = Tags::toDouble(tags[i + 1].value);
            if (!x || !y) return;
            // Code 11 opens a new vertex; 12 and 13 fill in the latest one, so either of them
            // before the first 11 rejects the record.
            if (code == 11) vs.push_back({});
            if (vs.empty()) return;
            (code == 11 ? vs.back().p : code == 12 ? vs.back().dir : vs.back().miter) = {*x, *y, 0};
        }
        if (code == 74 && !vs.empty()) {
            const int count = Tags::toInt(tags[i].value, 0);
            const auto first = i + 1 < tags.size() && tags[i + 1].code == 41 && count > 0
                                   ? Tags::toDouble(tags[i + 1].value)
                                   : std::optional<double>(0.0);
            // Adds one offset per element even if its parameters are absent, so that position in
            // the list identifies the element at every vertex. Further parameters of the element
            // aren't used.
            vs.back().offsets.push_back(first.value_or(0.0));
        }
    }
    if (vs.size() < 2) return;
    const std::size_t elements = vs.front().offsets.size();
    // `at` indexes every vertex with the same element number, so vertices with differing counts
    // would read out of range.
    for (const auto& v : vs)
        if (v.offsets.size() != elements) return;
    if (elements == 0) return;
    // With vertex (0, 0), mitre (0, 1) and offset 0.5, the element passes through (0, 0.5).
    const auto at = [&](const Vertex& v, std::size_t e) {
        return Point{v.p.x + v.miter.x * v.offsets[e], v.p.y + v.miter.y * v.offsets[e], 0};
    };
    const bool closed = flags & 2;
    for (std::size_t e = 0; e < elements; ++e) {
        for (std::size_t k = 0; k + 1 < vs.size(); ++k)
            s.curves.push_back(Segment{at(vs[k], e), at(vs[k + 1], e)});
        if (closed) s.curves.push_back(Segment{at(vs.back(), e), at(vs.front(), e)});
    }
    if (closed) return;
    // The outermost elements, by their place along the mitre at the start.
    std::size_t top = 0, bottom = 0;
    for (std::size_t e = 0; e < elements; ++e) {
        if (vs.front().offsets[e] > vs.front().offsets[top]) top = e;
        if (vs.front().offsets[e] < vs.front().offsets[bottom]) bottom = e;
    }
    const int styleFlags = multilineStyleFlags(d, style);
    const auto cap = [&](const Vertex& v, bool square, bool round, bool atStart) {
        const Point a = at(v, top), b = at(v, bottom);
        if (square) s.curves.push_back(Segment{a, b});
        if (round && cad::distance(a, b) > 0) {
            // A half circle on the outside of the end, from one outer line to the other.
            const Point c{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
            const double r = cad::distance(a, b) / 2;
            // The direction points along the line, so it is reversed at the start to face
            // outwards. For a start heading along +X the arc runs from 90 to 270 degrees, bulging
            // towards -X.
            const double out = std::atan2(v.dir.y, v.dir.x) + (atStart ? kPi : 0);
            s.curves.push_back(CircularArc{c, r, geom::normalizeAngle(out - kPi / 2),
                                           geom::normalizeAngle(out + kPi / 2), false});
        }
    };
    // The record's own flags 4 and 8 suppress the start and end caps, whatever the style asks for.
    if (!(flags & 4)) cap(vs.front(), styleFlags & 16, styleFlags & 64, true);
    if (!(flags & 8)) cap(vs.back(), styleFlags & 256, styleFlags & 1024, false);
    if (styleFlags & 2) // the joints shown
        for (std::size_t k = 1; k + 1 < vs.size(); ++k)
            s.curves.push_back(Segment{at(vs[k], top), at(vs[k], bottom)});
}

// ---- multileaders ----------------------------------------------------------------------

namespace {

// An empty name means no block was found, and multileaderShape then leaves the block out.
std::string blockNamed(const cad::DocumentState* d, std::string_view handle) {
    const auto h = handleOf(handle);
    if (!d || !h) return {};
    for (const auto& b : d->blocks)
        if (b->recordHandle == *h) return b->name;
    return {};
}

std::string styleNamed(const cad::DocumentState* d, std::string_view handle) {
    const auto h = handleOf(handle);
    if (d && h)
        for (const auto& st : d->textStyles)
            if (st->handle == *h) return st->name;
    return "Standard";
}

} // namespace

// Reads the tags with a small state machine, then builds the leaders, the text and the block.
// Nothing is added to the shape until reading ends, because the settings outside the context can
// follow the leaders they affect.
void multileaderShape(const cad::ForeignData& f, const cad::DocumentState* d, ForeignShape& s) {
    // The context data (300 CONTEXT_DATA{ ... 301 }) holds what is drawn: its
    // content, and per leader (302 LEADER{ ... 303 }) the landing point and
    // direction, and its lines (304 LEADER_LINE{ ... 305 }). The entity's own
    // codes after it say whether the lines and landing show.
    const auto& tags = f.tags;
    const std::size_t n = tags.size();
    struct Leader {
        std::optional<Point> landing, dogleg;
        double doglegLength = 0;
        std::vector<std::vector<Point>> lines;
    };
    std::vector<Leader> leaders;
    double arrowSize = 0, textHeight = 0, blockRotation = 0;
    std::optional<Point> textAt, textDir, blockAt, blockScale;
    std::string contents, blockRecord, textStyle;
    int alignment = 1;
    bool hasText = false, hasBlock = false;
    int lineType = 1;
    bool landing = true, dogleg = true;
    int depth = 0; // 1: in the context, 2: in a leader, 3: in a leader line
    // Takes a point only if the next tag is the matching y code, so a lone x isn't paired with an
    // unrelated value.
    const auto point = [&](std::size_t i) -> std::optional<Point> {
        if (i + 1 >= n || tags[i + 1].code != tags[i].code + 10) return std::nullopt;
        auto x = Tags::toDouble(tags[i].value), y = Tags::toDouble(tags[i + 1].value);
        if (!x || !y) return std::nullopt;
        return Point{*x, *y, 0};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const int code = tags[i].code;
        const std::string_view v = tags[i].value.view();
        if (code == 0) break;
        if (code == 300) depth = 1;
        else if (code == 302 && depth >= 1) depth = 2, leaders.emplace_back();
        else if (code == 304 && depth == 2 && v.find('{') != std::string_view::npos)
            depth = 3, leaders.back().lines.emplace_back();
        else if (code == 305 && depth == 3) depth = 2;
        else if (code == 303 && depth == 2) depth = 1;
        else if (code == 301 && depth == 1) depth = 0;
        else if (depth == 3 && code == 10) {
            if (auto p = point(i)) leaders.back().lines.back().push_back(*p);
        } else if (depth == 2) {
            if (code == 10) leaders.back().landing = point(i);
            if (code == 11) leaders.back().dogleg = point(i);
            if (code == 40) leaders.back().doglegLength = Tags::toDouble(v).value_or(0.0);
        } else if (depth == 1) {
            switch (code) {
            case 140: arrowSize = Tags::toDouble(v).value_or(0.0); break;
            case 41: textHeight = Tags::toDouble(v).value_or(0.0); break;
            case 290: hasText = Tags::toInt(v, 0) != 0; break;
            case 296: hasBlock = Tags::toInt(v, 0) != 0; break;
            case 304: contents = v; break;
            case 12: textAt = point(i); break;
            case 13: textDir = point(i); break;
            case 340: textStyle = v; break;
            case 171: alignment = std::clamp(Tags::toInt(v, 1), 1, 3); break;
            case 341: blockRecord = v; break;
            case 15: blockAt = point(i); break;
            case 16: blockScale = point(i); break;
            case 46: blockRotation = Tags::toDouble(v).value_or(0.0); break;
            default: break;
            }
        } else if (depth == 0) {
            if (code == 170) lineType = Tags::toInt(v, 1);
            if (code == 290) landing = Tags::toInt(v, 1) != 0;
            if (code == 291) dogleg = Tags::toInt(v, 1) != 0;
        }
    }
    for (const Leader& l : leaders)
        for (const auto& line : l.lines) {
            std::vector<Point> pts = line;
            if (l.landing) pts.push_back(*l.landing);
            // The dogleg extends the line past the landing point by its length, along its
            // normalised direction. Landing (10, 5), direction (2, 0) and length 3 add the point
            // (13, 5).
            if (l.landing && landing && dogleg && l.dogleg && l.doglegLength > 0) {
                const double dl = std::hypot(l.dogleg->x, l.dogleg->y);
                if (dl > 0)
                    pts.push_back({l.landing->x + l.dogleg->x / dl * l.doglegLength,
                                   l.landing->y + l.dogleg->y / dl * l.doglegLength, 0});
            }
            // Skipping here also drops the arrowhead, which needs two points for its direction.
            if (pts.size() < 2 || lineType == 0) continue;
            if (lineType == 2) {
                // A spline leader through its vertices, leaving the arrowhead straight.
                const Point t0{pts[0].x - pts[1].x, pts[0].y - pts[1].y, 0};
                // The end tangents follow the first and last chords. If no spline can be made the
                // curve is left out, but the arrowhead is still added.
                if (auto sp = geom::splineThroughPoints(
                        pts, Point{-t0.x, -t0.y, 0},
                        Point{pts.back().x - pts[pts.size() - 2].x,
                              pts.back().y - pts[pts.size() - 2].y, 0}))
                    s.polylines.push_back(geom::flattenSpline(*sp));
            } else {
                for (std::size_t k = 0; k + 1 < pts.size(); ++k)
                    s.curves.push_back(Segment{pts[k], pts[k + 1]});
            }
            // The arrow sits on the line's first point and faces away from the second.
            const Triangle a =
                arrowhead(pts[0], pts[0].x - pts[1].x, pts[0].y - pts[1].y, arrowSize);
            if (arrowSize > 0) s.fills.push_back({a[0], a[1], a[2]});
        }
    // All three are needed: the switch, a position and some contents. A missing or zero height
    // becomes 2.5, and the runs are parsed with that same height as their base.
    if (hasText && textAt && !contents.empty()) {
        MTextData m;
        m.insertion = *textAt;
        m.height = textHeight > 0 ? textHeight : 2.5;
        if (textDir && (textDir->x != 0 || textDir->y != 0))
            m.rotation = std::atan2(textDir->y, textDir->x);
        m.attachment = alignment;
        m.styleName = styleNamed(d, textStyle);
        MTextFormat base;
        base.height = m.height;
        m.runs = parseMTextContents(QString::fromStdString(contents), base);
        s.mtext = std::move(m);
    }
    if (hasBlock && blockAt) {
        cad::BlockReferenceData ref;
        ref.name = blockNamed(d, blockRecord);
        ref.insertionPoint = *blockAt;
        // A scale with a zero in x or y would flatten the block, so the reference keeps its
        // default scale instead.
        if (blockScale && blockScale->x != 0 && blockScale->y != 0)
            ref.xScale = blockScale->x, ref.yScale = blockScale->y;
        ref.rotation = blockRotation;
        if (!ref.name.empty()) {
            // The shape carries a block reference as a lattice, so a single block is wrapped as
            // the first item of one.
            Lattice one;
            one.first = std::move(ref);
            s.lattice = std::move(one);
        }
    }
}

} // namespace host
