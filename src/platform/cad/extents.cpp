/*
 * Works out the axis-aligned box, in x and y, that an entity record occupies. extentsOf hands the
 * record to unboundedExtentsOf, which picks a rule by the geometry held, then clamps the corners
 * it gets back. Lines, arcs and circles go through curveBox, and so does each boundary edge of a
 * hatch. Other kinds start from a box of one point and grow it with include. An empty result means
 * there is nothing to measure, so callers must test it before use.
 */
#include "platform/cad/extents.h"

#include "platform/cad/curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cad {

namespace {
constexpr double kHalfPi = 1.5707963267948966192313216916398;
}

// Grows x and y only; z keeps the value the box began with.
void Box::include(const Point& p) {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
}

static Box boxOf(const Point& p) { return Box{p, p}; }

Box curveBox(const geom::Curve& c) {
    if (auto s = std::get_if<geom::Segment>(&c)) {
        Box b = boxOf(s->start);
        b.include(s->end);
        return b;
    }
    const auto& a = std::get<geom::CircularArc>(c);
    // A full circle is settled first, as its end points say nothing about its extent.
    if (a.fullCircle)
        return Box{{a.center.x - a.radius, a.center.y - a.radius, 0},
                   {a.center.x + a.radius, a.center.y + a.radius, 0}};
    Box b = boxOf(geom::curveStart(c));
    b.include(geom::curveEnd(c));
    // Add the quadrant points the arc passes through.
    const double start = geom::normalizeAngle(a.startAngle);
    const double sw = geom::sweep(a);
    for (int q = 0; q < 4; ++q) {
        // Angle from the arc's start counter-clockwise to this quadrant, brought to zero or more.
        // With start 300° and sweep 90°, quadrant 0 gives -300 + 360 = 60 and is included;
        // quadrant 1 gives 150 and is not.
        double rel = q * kHalfPi - start;
        while (rel < 0) rel += 4 * kHalfPi;
        if (rel <= sw)
            b.include({a.center.x + a.radius * std::cos(q * kHalfPi),
                       a.center.y + a.radius * std::sin(q * kHalfPi), 0});
    }
    return b;
}

namespace {

std::optional<Box> unboundedExtentsOf(const EntityRecord& r) {
    if (auto c = curveOf(r)) return curveBox(*c);
    if (auto t = cad::geometryIf<TextData>(&r.geometry)) {
        // Approximate the text box from its height; good enough for selection.
        const Point o = t->alignment ? t->alignmentPoint : t->insertionPoint;
        // Height 2, width factor 1 and 10 bytes of text give 14.
        const double w = 0.7 * t->height * t->widthFactor * static_cast<double>(t->text.size());
        Box b = boxOf(o);
        const double c = std::cos(t->rotation), s = std::sin(t->rotation);
        // Offsets go to both sides of the point because the alignment is not examined; each is
        // turned by the rotation before it is added.
        for (auto [dx, dy] : {std::pair{w, 0.0}, {0.0, t->height}, {w, t->height}, {-w, 0.0},
                              {-w, t->height}, {0.0, -t->height}})
            b.include({o.x + dx * c - dy * s, o.y + dx * s + dy * c, 0});
        return b;
    }
    if (auto d = cad::geometryIf<DimensionData>(&r.geometry)) {
        Box b = boxOf(d->textPosition);
        // All dimension kinds share one struct, so the type decides which points count; including
        // the others would stretch the box to unrelated places.
        if (r.type == EntityType::DimAligned || r.type == EntityType::DimAngular) {
            b.include(d->extLine1);
            b.include(d->extLine2);
        }
        if (r.type == EntityType::DimAngular) b.include(d->vertex);
        if (r.type == EntityType::DimRadial || r.type == EntityType::DimDiametric) {
            b.include(d->center);
            b.include(d->chordPoint);
        }
        return b;
    }
    if (auto l = std::get_if<LeaderData>(&r.geometry)) {
        Box b = boxOf(l->vertices.front());
        for (const auto& p : l->vertices) b.include(p);
        return b;
    }
    if (auto h = cad::geometryIf<HatchData>(&r.geometry)) {
        // Starts empty rather than at a default box, so a hatch without edges yields no extents.
        std::optional<Box> b;
        for (const auto& loop : h->loops)
            for (const auto& e : loop.edges) {
                Box eb = curveBox(e);
                if (!b) {
                    b = eb;
                } else {
                    b->include(eb.min);
                    b->include(eb.max);
                }
            }
        return b;
    }
    // Only the insertion point: the block's contents and scales play no part.
    if (auto i = std::get_if<BlockReferenceData>(&r.geometry)) return boxOf(i->insertionPoint);
    return std::nullopt;
}

} // namespace

std::optional<Box> extentsOf(const EntityRecord& r) {
    auto b = unboundedExtentsOf(r);
    // Values near the end of the double range overflow on the way (a radius added
    // to a centre): the box stops at the largest double instead.
    if (b) {
        constexpr double top = std::numeric_limits<double>::max();
        for (double* v : {&b->min.x, &b->min.y, &b->min.z, &b->max.x, &b->max.y, &b->max.z})
            *v = std::clamp(*v, -top, top);
    }
    return b;
}

} // namespace cad
