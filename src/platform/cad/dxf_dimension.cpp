/*
 * Turns a dimension entity into its measured value, its label and the lines, arc, arrowheads and
 * text that show it. The measurement feeds the label, and the label is placed by the graphics
 * builder together with sizes from a style, which is looked up in the DIMSTYLE table kept from a
 * DXF file and falls back to built-in defaults. Geometry is worked out in the XY plane, with z
 * carried along from the starting point. The functions share no state and depend only on their
 * arguments. The last few adapt the same calculations to the DXF field tables.
 */
#include "platform/cad/dxf_dimension.h"

#include "platform/cad/curves.h"
#include "platform/cad/document_state.h"
#include "platform/cad/dxf_fields.h"
#include "platform/cad/dxf_kept.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace cad::dxf {

namespace {

constexpr double kPi = std::numbers::pi;

struct V {
    double x, y;
};
V sub(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y};
}
Point add(const Point& p, V v, double k = 1) {
    return {p.x + v.x * k, p.y + v.y * k, p.z};
}
double len(V v) {
    return std::hypot(v.x, v.y);
}
// Coincident points give a zero vector with no direction; the fallback avoids dividing by zero, so
// a zero-length dimension is laid out along +X.
V unit(V v, V fallback = {1, 0}) {
    const double l = len(v);
    return l > 0 ? V{v.x / l, v.y / l} : fallback;
}
V dir(double a) {
    return {std::cos(a), std::sin(a)};
}
double dot(V a, V b) {
    return a.x * b.x + a.y * b.y;
}

// Texts read from left to right or from below.
double readable(double a) {
    a = geom::normalizeAngle(a);
    if (a > kPi / 2 + 1e-9 && a <= 3 * kPi / 2 + 1e-9) a -= kPi;
    return geom::normalizeAngle(a);
}

// Layer "0", colour 0 and line type ByBlock let the elements take their look from the dimension
// that shows the block.
EntityRecord record(EntityType t, EntityGeometry g) {
    EntityRecord r;
    r.type = t;
    r.layer = "0";
    r.color = 0;
    r.linetype = "ByBlock";
    r.geometry = std::move(g);
    return r;
}

// Sizes and points near the end of the double range overflow on the way: such
// an element is left out rather than written as a value no reader takes.
bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void line(std::vector<EntityRecord>& out, const Point& a, const Point& b) {
    if (finite(a) && finite(b)) out.push_back(record(EntityType::Line, LineData{a, b}));
}

// A filled arrowhead with its tip at `tip`, its tail towards `tail`.
void arrow(std::vector<EntityRecord>& out, const Point& tip, V tail, double size) {
    const V n{-tail.y, tail.x};
    const Point b = add(tip, tail, size);
    const Point b1 = add(b, n, size / 6), b2 = add(b, n, -size / 6);
    if (!finite(tip) || !finite(b1) || !finite(b2)) return;
    ForeignData f;
    f.dxfName = "SOLID";
    // One subclass marker plus four points of three coordinates.
    f.tags.reserve(13);
    f.tags.push_back({100, "AcDbTrace"});
    auto pt = [&](int code, const Point& p) {
        for (double v : {p.x, p.y, p.z}) {
            std::string text;
            appendReal(text, v);
            f.tags.push_back({code, text});
            code += 10;
        }
    };
    pt(10, tip);
    pt(11, b1);
    pt(12, b2);
    // A SOLID has four corners; repeating the third one makes it a triangle.
    pt(13, b2);
    out.push_back(record(EntityType::Foreign, std::move(f)));
}

void text(std::vector<EntityRecord>& out, const std::string& s, const Point& at, double rotation,
          int alignment, const DimStyle& st) {
    TextData t;
    t.text = s;
    t.styleName = st.textStyle;
    t.height = st.textHeight * st.scale;
    t.rotation = rotation;
    t.alignment = alignment;
    t.insertionPoint = at;
    // Both points are set because any alignment other than 0 is written with its second point as
    // well.
    t.alignmentPoint = at;
    if (!finite(at) || !std::isfinite(t.height) || !std::isfinite(rotation)) return;
    out.push_back(record(EntityType::Text, std::move(t)));
}

std::string number(double v, int decimals, char separator) {
    std::string s = fmt::format("{:.{}f}", v, decimals < 0 ? 0 : decimals > 8 ? 8 : decimals);
    // Small negatives round to "-0.00"; when only zeros remain the sign is erased. The erase count
    // is the comparison itself, so 0 or 1 characters go.
    if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos) s.erase(0, s.front() == '-');
    for (char& c : s)
        if (c == '.') c = separator;
    return s;
}

} // namespace

double measurementOf(EntityType type, const DimensionData& d) {
    switch (type) {
    case EntityType::DimAligned:
        return distance(d.extLine1, d.extLine2);
    case EntityType::DimAngular:
        return geom::angularMeasurement(d.vertex, d.extLine1, d.extLine2, d.textPosition);
    case EntityType::DimRadial:
    case EntityType::DimDiametric:
        // For a diametric dimension `center` holds the first chord point, so this distance is
        // already the full diameter.
        return distance(d.center, d.chordPoint);
    default:
        return 0;
    }
}

std::string dimensionText(EntityType type, const DimensionData& d, const DimStyle& s) {
    const double m = measurementOf(type, d);
    std::string value;
    switch (type) {
    case EntityType::DimAngular:
        value = number(m * 180 / kPi, s.angleDecimals, s.separator) + "°";
        break;
    case EntityType::DimRadial:
        value = "R" + number(m, s.decimals, s.separator);
        break;
    case EntityType::DimDiametric:
        value = "Ø" + number(m, s.decimals, s.separator);
        break;
    default:
        value = number(m, s.decimals, s.separator);
        break;
    }
    if (d.textOverride.empty()) return value;
    std::string t = d.textOverride;
    // Only the first "<>" is replaced: "ca. <>" gives "ca. 12,50". An override without it hides
    // the measurement entirely.
    if (auto p = t.find("<>"); p != std::string::npos) t.replace(p, 2, value);
    return t;
}

std::vector<EntityRecord> dimensionGraphics(EntityType type, const DimensionData& d,
                                            const DimStyle& s) {
    std::vector<EntityRecord> out;
    out.reserve(8);
    const double k = s.scale > 0 ? s.scale : 1.0;
    const double asz = s.arrowSize * k, exo = s.extOffset * k, exe = s.extBeyond * k;
    const double gap = s.textGap * k, th = s.textHeight * k;
    const std::string label = dimensionText(type, d, s);

    switch (type) {
    case EntityType::DimAligned: {
        const Point p1 = d.extLine1, p2 = d.extLine2;
        const V u = unit(sub(p2, p1));
        const V n{-u.y, u.x};
        // Signed distance of the dimension line from the measured points, positive to the left of
        // p1 to p2. With p1 (0,0), p2 (10,0) and text at (4,2), h is 2 and the dimension line runs
        // from (0,2) to (10,2).
        const double h = dot(sub(d.textPosition, p1), n);
        const double side = h >= 0 ? 1 : -1;
        const Point d1 = add(p1, n, h), d2 = add(p2, n, h);
        for (const auto& [p, q] : {std::pair{p1, d1}, std::pair{p2, d2}}) {
            // When the dimension line is closer than the offset, starting at the offset would
            // overshoot it, so the extension line starts at the measured point.
            const Point from = std::fabs(h) > exo ? add(p, n, side * exo) : p;
            line(out, from, add(q, n, side * exe));
        }
        line(out, d1, d2);
        // Below 2.5 arrow lengths (0.875 at the default sizes) the arrowheads would crowd each
        // other, so their tails point outwards instead.
        const bool inside = distance(d1, d2) >= 2.5 * asz;
        arrow(out, d1, inside ? u : V{-u.x, -u.y}, asz);
        arrow(out, d2, inside ? V{-u.x, -u.y} : u, asz);
        const double rot = readable(std::atan2(u.y, u.x));
        const V up{-std::sin(rot), std::cos(rot)};
        // The text position is projected onto the dimension line, then the label is raised by the
        // gap and half its height, because alignment 10 is centred both ways.
        const Point foot = add(d1, u, dot(sub(d.textPosition, d1), u));
        text(out, label, add(foot, up, gap + th / 2), rot, 10, s);
        break;
    }
    case EntityType::DimAngular: {
        const Point v = d.vertex;
        const double a1 = std::atan2(d.extLine1.y - v.y, d.extLine1.x - v.x);
        const double a2 = std::atan2(d.extLine2.y - v.y, d.extLine2.x - v.x);
        const double ta = std::atan2(d.textPosition.y - v.y, d.textPosition.x - v.x);
        double r = distance(v, d.textPosition);
        // Text placed on the vertex gives no radius, so the farther measured point sets it; if
        // that is zero too, nothing is drawn.
        if (r <= 0) r = std::max(distance(v, d.extLine1), distance(v, d.extLine2));
        if (r <= 0) break;
        // Arcs run counterclockwise, so the ends are ordered to make the arc pass through the
        // text. With sides at 0° and 90°, text at 45° gives 0° to 90°, and text at 180° gives 90°
        // round to 0°.
        const bool first = geom::normalizeAngle(ta - a1) <= geom::normalizeAngle(a2 - a1);
        const double start = geom::normalizeAngle(first ? a1 : a2);
        const double end = geom::normalizeAngle(first ? a2 : a1);
        if (std::isfinite(r)) out.push_back(record(EntityType::Arc, ArcData{v, r, start, end}));
        for (const auto& [p, a] : {std::pair{d.extLine1, a1}, std::pair{d.extLine2, a2}}) {
            const double ri = distance(v, p);
            // Extension lines only run outwards: a measured point too far beyond the arc gets
            // none.
            if (ri + exo < r + exe) line(out, add(v, dir(a), ri + exo), add(v, dir(a), r + exe));
        }
        // The tails follow the tangents into the arc, counterclockwise from the start and
        // clockwise from the end.
        arrow(out, add(v, dir(start), r), V{-std::sin(start), std::cos(start)}, asz);
        arrow(out, add(v, dir(end), r), V{std::sin(end), -std::cos(end)}, asz);
        text(out, label, add(v, dir(ta), r + gap + th / 2), readable(ta - kPi / 2), 10, s);
        break;
    }
    case EntityType::DimRadial:
    case EntityType::DimDiametric: {
        // Radial: centre and chord point; diametric: first and far chord point.
        const Point c = d.center, p = d.chordPoint, t = d.textPosition;
        const Point near = type == EntityType::DimRadial ? p : c;
        if (type == EntityType::DimDiametric) {
            const V w = unit(sub(p, c));
            line(out, p, c);
            arrow(out, c, w, asz);
            arrow(out, p, V{-w.x, -w.y}, asz);
        }
        if (distance(near, t) > 0) line(out, near, t);
        if (type == EntityType::DimRadial) {
            // With the text outside the circle the arrow's tail points towards the text, otherwise
            // towards the centre.
            const V back = distance(t, c) > distance(p, c) ? unit(sub(t, p)) : unit(sub(c, p));
            arrow(out, p, back, asz);
        }
        // Alignment 9 is left-middle and 11 is right-middle, so the label grows away from the
        // leader on either side.
        const bool right = t.x >= near.x;
        text(out, label, {t.x + (right ? gap : -gap), t.y, t.z}, 0, right ? 9 : 11, s);
        break;
    }
    default:
        break;
    }
    return out;
}

// Starts from the defaults and overwrites only what the first entry of that name, ignoring case,
// defines with a usable value. The result keeps the requested name even when no entry matches.
DimStyle dimStyleOf(const DocumentState& d, const std::string& name) {
    DimStyle s;
    s.name = name.empty() ? "Standard" : name;
    if (!d.dxfKept) return s;
    const DxfKeptTable* t = d.dxfKept->table("DIMSTYLE");
    if (!t) return s;
    for (const auto& e : t->entries) {
        std::string entryName;
        for (const auto& tag : e.tags)
            if (tag.code == 2) entryName = tag.value;
        if (!equalsNoCase(entryName, s.name)) continue;
        for (const auto& tag : e.tags) {
            double v = 0;
            std::int64_t i = 0;
            switch (tag.code) {
            case 40:
                if (parseReal(tag.value, v) && v > 0) s.scale = v;
                break;
            case 41:
                if (parseReal(tag.value, v) && v >= 0) s.arrowSize = v;
                break;
            case 42:
                if (parseReal(tag.value, v)) s.extOffset = v;
                break;
            case 44:
                if (parseReal(tag.value, v)) s.extBeyond = v;
                break;
            case 140:
                if (parseReal(tag.value, v) && v > 0) s.textHeight = v;
                break;
            case 147:
                // A negative DIMGAP asks for a frame around the text; only its size matters here.
                if (parseReal(tag.value, v)) s.textGap = std::fabs(v);
                break;
            case 271:
                if (parseInteger(tag.value, i)) s.decimals = static_cast<int>(i);
                break;
            case 179:
                if (parseInteger(tag.value, i)) s.angleDecimals = static_cast<int>(i);
                break;
            case 278:
                // The separator is stored as a character code, 44 for a comma; only printable
                // ASCII other than the space is accepted, so 0 keeps the default.
                if (parseInteger(tag.value, i) && i > 32 && i < 127)
                    s.separator = static_cast<char>(i);
                break;
            case 340: {
                std::uint64_t h = 0;
                // The style refers to its text style by handle; one that matches no text style of
                // the document leaves "Standard".
                if (parseHandle(tag.value, h))
                    for (const auto& st : d.textStyles)
                        if (st->handle == h) s.textStyle = st->name;
                break;
            }
            default:
                break;
            }
        }
        break;
    }
    return s;
}

} // namespace cad::dxf

namespace cad::dxf {

// Gives the same point as the second end of the dimension line in dimensionGraphics, (10,2) in the
// example there, and must stay in step with it.
Point dimensionLinePoint(const DimensionData& d) {
    const V u = unit(sub(d.extLine2, d.extLine1));
    const V n{-u.y, u.x};
    return add(d.extLine2, n, dot(sub(d.textPosition, d.extLine1), n));
}
double alignedMeasurementOf(const DimensionData& d) {
    return measurementOf(EntityType::DimAligned, d);
}
// Stays in radians: the field table writes it as a plain real, without the conversion to degrees
// that angle fields get.
double angularMeasurementOf(const DimensionData& d) {
    return measurementOf(EntityType::DimAngular, d);
}
// Serves the diametric table too, since both kinds measure from `center` to `chordPoint`.
double radialMeasurementOf(const DimensionData& d) {
    return measurementOf(EntityType::DimRadial, d);
}

} // namespace cad::dxf
