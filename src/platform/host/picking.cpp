/*
 * Turns a pointer position or a rectangle into picked entities, nearest points and snap hits.
 * Picking, box selection and snapping share one path: the spatial index yields candidate ids,
 * erased records and those on hidden layers are dropped, and the remaining ones are expanded into
 * an outline of curves and areas that is measured against the pointer or box. The nearest point on
 * a given entity skips the index and the layer test, since the caller has already chosen the
 * record. No state survives a call; each query builds its own lookup from the document passed in.
 */
#include "platform/host/picking.h"

#include "platform/cad/curves.h"
#include "platform/host/entity_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace host {

namespace {

using cad::Point;
using geom::CircularArc;
using geom::Curve;
using geom::Segment;

// A square, so its corners lie about 1.41 r away: it serves to gather candidates, and callers
// still measure the real distance.
cad::Box around(const Point& p, double r) {
    return cad::Box{{p.x - r, p.y - r, 0}, {p.x + r, p.y + r, 0}};
}

bool onVisibleLayer(DrawingLookup& look, const cad::EntityRecord& r) {
    const cad::LayerState& l = look.layer(r.layer);
    // A reference on a layer switched off may still show part of its block.
    return !l.frozen && (l.on || r.type == cad::EntityType::BlockReference);
}

Point closestOn(const Curve& c, const Point& p) {
    if (auto s = std::get_if<Segment>(&c)) {
        const double dx = s->end.x - s->start.x, dy = s->end.y - s->start.y;
        // The projection is clamped to the segment: from (0,0) to (10,0) with p at (12,3), t is
        // 1.2, cut to 1, giving the end (10,0). A segment of no length would divide by zero, so it
        // yields its start.
        const double len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0
                ? std::clamp(((p.x - s->start.x) * dx + (p.y - s->start.y) * dy) / len2, 0.0, 1.0)
                : 0.0;
        return {s->start.x + t * dx, s->start.y + t * dy, 0};
    }
    const auto& a = std::get<CircularArc>(c);
    const double d = std::hypot(p.x - a.center.x, p.y - a.center.y);
    // At the exact centre every direction is equally near; the start angle gives a point that lies
    // on the arc.
    const double ang = d > 0 ? std::atan2(p.y - a.center.y, p.x - a.center.x) : a.startAngle;
    const Point on{a.center.x + a.radius * std::cos(ang), a.center.y + a.radius * std::sin(ang), 0};
    if (a.fullCircle) return on;
    // Angle from the arc's start to p's direction. It can come out negative when the arc passes
    // over angle zero: -340 degrees becomes 20, which is within a sweep of 30.
    double rel = geom::normalizeAngle(ang) - geom::normalizeAngle(a.startAngle);
    if (rel < 0) rel += 2 * std::numbers::pi;
    if (rel <= geom::sweep(a)) return on;
    // Beyond the sweep, the nearer end is the closest point.
    const Point s = geom::curveStart(c), e = geom::curveEnd(c);
    return cad::distance(p, s) <= cad::distance(p, e) ? s : e;
}

// How far p is from the entity's outline; inside one of its areas counts as
// just within the aperture, so that any curve nearer still wins.
double distanceTo(const Outline& o, const Point& p, double aperture, double curvePenalty) {
    // Stays infinite for an outline with nothing to hit, which no aperture test accepts.
    double best = std::numeric_limits<double>::infinity();
    for (const auto& c : o.curves)
        best = std::min(best, geom::distanceToCurve(c, p) + curvePenalty);
    // With an aperture of 10 an area scores 9.9, so the polygon tests are needed only when no
    // curve has done as well already.
    if (best > aperture * 0.99)
        for (const auto& a : o.areas)
            if (a.size() >= 3 && pointInPolygon(a, p)) best = std::min(best, aperture * 0.99);
    return best;
}

// Tests the four edges only. A segment wholly inside crosses none of them, so the caller checks
// the ends first.
bool segmentCrossesBox(const Point& a, const Point& b, const cad::Box& box) {
    const Point c[4] = {box.min, {box.max.x, box.min.y, 0}, box.max, {box.min.x, box.max.y, 0}};
    for (int i = 0; i < 4; ++i)
        if (!geom::intersect(Segment{a, b}, false, Segment{c[i], c[(i + 1) % 4]}, false).empty())
            return true;
    return false;
}

bool inBox(const Point& p, const cad::Box& b) {
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

bool reachesInto(const Outline& o, const cad::Box& box) {
    const Point corners[4] = {
        box.min, {box.max.x, box.min.y, 0}, box.max, {box.min.x, box.max.y, 0}};
    for (const auto& c : o.curves) {
        if (inBox(geom::curveStart(c), box) || inBox(geom::curveEnd(c), box)) return true;
        if (auto s = std::get_if<Segment>(&c)) {
            if (segmentCrossesBox(s->start, s->end, box)) return true;
        } else {
            for (int i = 0; i < 4; ++i)
                if (!geom::intersect(c, false, Segment{corners[i], corners[(i + 1) % 4]}, false)
                         .empty())
                    return true;
        }
    }
    for (const auto& a : o.areas) {
        if (a.size() < 3) continue;
        // A box lying wholly within an area may meet none of its curves, so the corners are tested
        // against the polygon; the vertices below catch an area with a point in the box.
        for (const Point& k : corners)
            if (pointInPolygon(a, k)) return true;
        for (const Point& v : a)
            if (inBox(v, box)) return true;
    }
    return false;
}

} // namespace

std::shared_ptr<cad::EntityRecord> pickAt(const cad::DocumentState& d, const SpatialIndex& index,
                                          const Point& p, double aperture) {
    DrawingLookup look(d);
    std::vector<std::uint32_t> ids;
    index.query(around(p, aperture), ids);
    std::shared_ptr<cad::EntityRecord> best;
    double bestDist = std::numeric_limits<double>::infinity();
    // Nested blocks only where the pointer is, and only so much of them.
    OutlineScope scope;
    scope.region = around(p, aperture);
    // Later entities lie on top: on a tie the topmost is picked.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const auto& rec = index.items()[*it].record;
        if (rec->erased || !onVisibleLayer(look, *rec)) continue;
        Outline o;
        appendOutline(look, *rec, QTransform(), o, scope);
        // A hatch's boundary usually lies on lines of its own: those win.
        const double dist =
            distanceTo(o, p, aperture, rec->type == cad::EntityType::Hatch ? aperture * 0.5 : 0.0);
        if (dist <= aperture && dist < bestDist) {
            bestDist = dist;
            best = rec;
        }
    }
    return best;
}

std::optional<Point> nearestPointOn(const cad::DocumentState& d, const cad::EntityRecord& r,
                                    const Point& p) {
    DrawingLookup look(d);
    Outline o;
    // No region is given here, as p may be far from the entity. Only curves are measured: an
    // outline without them gives no point.
    appendOutline(look, r, QTransform(), o);
    std::optional<Point> best;
    double bestDist = std::numeric_limits<double>::infinity();
    for (const auto& c : o.curves) {
        const Point q = closestOn(c, p);
        if (const double dd = cad::distance(p, q); dd < bestDist) bestDist = dd, best = q;
    }
    return best;
}

std::vector<std::shared_ptr<cad::EntityRecord>> selectInBox(const cad::DocumentState& d,
                                                            const SpatialIndex& index,
                                                            const cad::Box& box, bool crossing) {
    DrawingLookup look(d);
    std::vector<std::uint32_t> ids;
    index.query(box, ids);
    std::vector<std::shared_ptr<cad::EntityRecord>> out;
    OutlineScope scope;
    scope.region = box;
    for (auto id : ids) {
        const auto& item = index.items()[id];
        if (item.record->erased || !onVisibleLayer(look, *item.record)) continue;
        // An entity whose bounds fit in the box is taken in both modes, without the cost of
        // building its outline.
        if (item.box.inside(box)) {
            out.push_back(item.record);
            continue;
        }
        // From here on the entity is at most partly inside, which counts only for a crossing
        // selection.
        if (!crossing) continue;
        Outline o;
        appendOutline(look, *item.record, QTransform(), o, scope);
        if (reachesInto(o, box)) out.push_back(item.record);
    }
    return out;
}

std::optional<SnapHit> findSnap(const cad::DocumentState& d, const SpatialIndex& index,
                                const Point& p, double aperture, unsigned modes) {
    if (!modes) return std::nullopt;
    DrawingLookup look(d);
    std::vector<std::uint32_t> ids;
    index.query(around(p, aperture), ids);
    std::vector<Curve> curves;
    OutlineScope scope;
    scope.region = around(p, aperture);
    for (auto id : ids) {
        const auto& rec = index.items()[id].record;
        if (rec->erased || !onVisibleLayer(look, *rec)) continue;
        Outline o;
        appendOutline(look, *rec, QTransform(), o, scope);
        // Only curves passing within the aperture go on, which also keeps down the pairs to
        // intersect later.
        for (auto& c : o.curves)
            if (geom::distanceToCurve(c, p) <= aperture) curves.push_back(std::move(c));
    }
    std::optional<SnapHit> best;
    // Starting at the aperture rejects farther points. An equal distance replaces the earlier hit,
    // so an intersection, considered last, wins over an endpoint at the same distance.
    double bestDist = aperture;
    auto consider = [&](const Point& q, SnapMode m) {
        if (!(modes & m)) return;
        const double dd = cad::distance(p, q);
        if (dd <= bestDist) {
            bestDist = dd;
            best = SnapHit{{q.x, q.y, 0}, m};
        }
    };
    for (const auto& c : curves) {
        if (auto s = std::get_if<Segment>(&c)) {
            consider(s->start, SnapEndpoint);
            consider(s->end, SnapEndpoint);
            if (!(s->start == s->end))
                consider(cad::Point{(s->start.x + s->end.x) / 2, (s->start.y + s->end.y) / 2, 0},
                         SnapMidpoint);
        } else {
            const auto& a = std::get<CircularArc>(c);
            consider(a.center, SnapCenter);
            if (!a.fullCircle) {
                consider(geom::curveStart(c), SnapEndpoint);
                consider(geom::curveEnd(c), SnapEndpoint);
                // Half the sweep is added to the start because averaging the end angles fails
                // across zero: 350 to 20 degrees gives 365, that is 5, not 185.
                const double mid = a.startAngle + geom::sweep(a) / 2;
                consider({a.center.x + a.radius * std::cos(mid),
                          a.center.y + a.radius * std::sin(mid), 0},
                         SnapMidpoint);
            }
        }
    }
    if (modes & SnapIntersection) {
        // Pairs grow with the square of the count; 64 curves already make 2016. Curves past the
        // limit still offer their other points.
        const std::size_t n = std::min<std::size_t>(curves.size(), 64);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                for (const Point& q : geom::intersect(curves[i], false, curves[j], false))
                    consider(q, SnapIntersection);
    }
    if (best) return best;
    // Nothing near enough: the centre of the circle or arc under the pointer,
    // else the nearest point of the curve under it.
    const Curve* under = nullptr;
    double underDist = std::numeric_limits<double>::infinity();
    for (const auto& c : curves)
        if (const double dd = geom::distanceToCurve(c, p); dd < underDist)
            underDist = dd, under = &c;
    if (!under) return std::nullopt;
    // This centre lies farther off than the aperture, or it would have been found above: pointing
    // at the rim of a circle of radius 50 snaps 50 units away.
    if ((modes & SnapCenter) && std::holds_alternative<CircularArc>(*under))
        return SnapHit{std::get<CircularArc>(*under).center, SnapCenter};
    if (modes & SnapNearest) return SnapHit{closestOn(*under, p), SnapNearest};
    return std::nullopt;
}

} // namespace host
