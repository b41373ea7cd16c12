// The group codes of each entity the drawing database knows, declared once: the
// reader, the writer and the round-trip tests all walk these tables, so a field
// cannot be written and forgotten on read. Hatch loops, pattern lines and leader
// vertices repeat and are handled beside the tables (dxf_reader/dxf_writer).
#pragma once

#include "platform/cad/dxf_tags.h"
#include "platform/cad/entity.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace cad::dxf {

// Values the writer works out (a measurement, a span, a total) from values near
// the end of the double range would overflow; the reader refuses infinities, so
// they stop at the largest double.
inline double bounded(double v) {
    constexpr double top = std::numeric_limits<double>::max();
    return std::isnan(v) ? 0.0 : std::clamp(v, -top, top);
}

enum class FieldKind : std::uint8_t {
    Marker, // 100 subclass marker: written, skipped on read
    Real,
    Angle, // radians in the model, degrees in the file
    Integer,
    Text,
    Point,        // code, code + 10, code + 20
    Encoded,      // an integer the model holds in another form
    ComputedReal, // written for other programs, worked out again on read
    ComputedPoint,
    Default, // a DXF field the model has no place for: read only at its default
    Ignored, // accepted with any value, never written by the table
};

template <class D> struct Field {
    std::int16_t code = 0;
    FieldKind kind = FieldKind::Real;
    double D::*real = nullptr;
    Point D::*point = nullptr;
    std::string D::*text = nullptr;
    Name D::*name = nullptr; // a text held as a name (a block's)
    int D::*integer = nullptr;
    const char* marker = nullptr;
    int (*encode)(const D&) = nullptr;
    bool (*decode)(D&, int) = nullptr; // false: the model cannot hold the value
    double (*computeReal)(const D&) = nullptr;
    Point (*computePoint)(const D&) = nullptr;
    double defaultValue = 0;
    bool writeDefault = false;        // other programs expect it even at its default
    bool (*when)(const D&) = nullptr; // written only when it holds
};

template <class D> constexpr Field<D> marker(const char* m) {
    Field<D> c;
    c.code = 100;
    c.kind = FieldKind::Marker;
    c.marker = m;
    return c;
}
template <class D>
constexpr Field<D> real(std::int16_t code, double D::*m, bool (*when)(const D&) = nullptr) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::Real;
    c.real = m;
    c.when = when;
    return c;
}
template <class D>
constexpr Field<D> angle(std::int16_t code, double D::*m, bool (*when)(const D&) = nullptr) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::Angle;
    c.real = m;
    c.when = when;
    return c;
}
template <class D> constexpr Field<D> integer(std::int16_t code, int D::*m) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::Integer;
    c.integer = m;
    return c;
}
template <class D>
constexpr Field<D> text(std::int16_t code, std::string D::*m, bool (*when)(const D&) = nullptr) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::Text;
    c.text = m;
    c.when = when;
    return c;
}
template <class D> constexpr Field<D> text(std::int16_t code, Name D::*m) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::Text;
    c.name = m;
    return c;
}
template <class D>
constexpr Field<D> point(std::int16_t code, Point D::*m, bool (*when)(const D&) = nullptr) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::Point;
    c.point = m;
    c.when = when;
    return c;
}
template <class D>
constexpr Field<D> encoded(std::int16_t code, int (*enc)(const D&), bool (*dec)(D&, int)) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::Encoded;
    c.encode = enc;
    c.decode = dec;
    return c;
}
template <class D> constexpr Field<D> computedReal(std::int16_t code, double (*f)(const D&)) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::ComputedReal;
    c.computeReal = f;
    return c;
}
template <class D> constexpr Field<D> computedPoint(std::int16_t code, Point (*f)(const D&)) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::ComputedPoint;
    c.computePoint = f;
    return c;
}
template <class D>
constexpr Field<D> atDefault(std::int16_t code, double value, bool write = false,
                             bool (*when)(const D&) = nullptr) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::Default;
    c.defaultValue = value;
    c.writeDefault = write;
    c.when = when;
    return c;
}
template <class D> constexpr Field<D> ignored(std::int16_t code) {
    Field<D> c;
    c.code = code;
    c.kind = FieldKind::Ignored;
    return c;
}

// ---- text alignment: the host's 0..14 as the pair of DXF 72 and 73 ------------------

inline constexpr int kAlignH[15] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 0, 1, 2, 0, 1, 2};
inline constexpr int kAlignV[15] = {0, 0, 0, 0, 0, 0, 3, 3, 3, 2, 2, 2, 1, 1, 1};

inline bool alignFromCodes(TextData& t, int h, int v) {
    for (int i = 0; i < 15; ++i)
        if (kAlignH[i] == h && kAlignV[i] == v) {
            t.alignment = i;
            return true;
        }
    return false;
}
inline int alignH(const TextData& t) {
    return kAlignH[t.alignment < 0 || t.alignment > 14 ? 0 : t.alignment];
}
inline bool isAligned(const TextData& t) {
    return t.alignment != 0;
} // left text has no second point
inline int alignV(const TextData& t) {
    return kAlignV[t.alignment < 0 || t.alignment > 14 ? 0 : t.alignment];
}

// ---- tables -------------------------------------------------------------------------

// Fields every planar entity has in DXF and the model leaves at their default.
#define ANULO_DXF_PLANAR(D)                                                                        \
    atDefault<D>(39, 0), atDefault<D>(210, 0), atDefault<D>(220, 0), atDefault<D>(230, 1)

inline bool thick(const LineData& l) {
    return l.thickness != 0;
}
inline bool thick(const TextData& t) {
    return t.thickness != 0;
}

inline constexpr Field<LineData> kLine[] = {
    marker<LineData>("AcDbLine"),
    point(10, &LineData::start),
    point(11, &LineData::end),
    // After the points, which are read first for every tag of a line.
    real(39, &LineData::thickness, thick),
    atDefault<LineData>(210, 0),
    atDefault<LineData>(220, 0),
    atDefault<LineData>(230, 1),
};

inline constexpr Field<CircleData> kCircle[] = {
    marker<CircleData>("AcDbCircle"),
    point(10, &CircleData::center),
    real(40, &CircleData::radius),
    ANULO_DXF_PLANAR(CircleData),
};

inline constexpr Field<ArcData> kArc[] = {
    marker<ArcData>("AcDbCircle"), point(10, &ArcData::center), real(40, &ArcData::radius),
    ANULO_DXF_PLANAR(ArcData),     marker<ArcData>("AcDbArc"),  angle(50, &ArcData::startAngle),
    angle(51, &ArcData::endAngle),
};

inline constexpr Field<TextData> kText[] = {
    marker<TextData>("AcDbText"),
    point(10, &TextData::insertionPoint),
    real(40, &TextData::height),
    text(1, &TextData::text),
    angle(50, &TextData::rotation),
    real(41, &TextData::widthFactor),
    angle(51, &TextData::obliqueAngle),
    text(7, &TextData::styleName),
    atDefault<TextData>(71, 0),
    encoded<TextData>(
        72, [](const TextData& t) { return alignH(t); },
        [](TextData& t, int h) { return alignFromCodes(t, h, alignV(t)); }),
    point(11, &TextData::alignmentPoint, isAligned),
    real(39, &TextData::thickness, thick),
    atDefault<TextData>(210, 0),
    atDefault<TextData>(220, 0),
    atDefault<TextData>(230, 1),
    marker<TextData>("AcDbText"),
    encoded<TextData>(
        73, [](const TextData& t) { return alignV(t); },
        [](TextData& t, int v) { return alignFromCodes(t, alignH(t), v); }),
};

inline constexpr Field<BlockReferenceData> kInsert[] = {
    marker<BlockReferenceData>("AcDbBlockReference"),
    ignored<BlockReferenceData>(66), // attributes follow: the writer knows from the kept tags
    text(2, &BlockReferenceData::name),
    point(10, &BlockReferenceData::insertionPoint),
    real(41, &BlockReferenceData::xScale),
    real(42, &BlockReferenceData::yScale),
    real(43, &BlockReferenceData::zScale),
    angle(50, &BlockReferenceData::rotation),
    atDefault<BlockReferenceData>(70, 1),
    atDefault<BlockReferenceData>(71, 1),
    atDefault<BlockReferenceData>(44, 0),
    atDefault<BlockReferenceData>(45, 0),
    atDefault<BlockReferenceData>(210, 0),
    atDefault<BlockReferenceData>(220, 0),
    atDefault<BlockReferenceData>(230, 1),
};

// Dimensions: what the four kinds share, then each kind's own points. The block
// name (2) is the one the writer chose; on read it names the block that shows the
// dimension in the file.
Point dimensionLinePoint(
    const DimensionData& d); // aligned: on the dimension line, by the second point
double alignedMeasurementOf(const DimensionData& d);
double angularMeasurementOf(const DimensionData& d);
double radialMeasurementOf(const DimensionData& d);

inline bool hasTextOverride(const DimensionData& d) {
    return !d.textOverride.empty();
}
inline bool isDimensionType(int v, int kind) {
    return (v & 7) == kind && (v & ~(7 | 32 | 128)) == 0;
}

#define ANULO_DXF_DIM_HEAD()                                                                       \
    marker<DimensionData>("AcDbDimension"), atDefault<DimensionData>(280, 0),                      \
        text(2, &DimensionData::geometryBlock)
#define ANULO_DXF_DIM_TAIL(TYPE, MEASURE)                                                          \
    point(11, &DimensionData::textPosition),                                                       \
        encoded<DimensionData>(                                                                    \
            70, [](const DimensionData&) { return TYPE | 32 | 128; },                              \
            [](DimensionData&, int v) { return isDimensionType(v, TYPE); }),                       \
        atDefault<DimensionData>(71, 5, true), atDefault<DimensionData>(72, 1),                    \
        atDefault<DimensionData>(41, 1), computedReal<DimensionData>(42, MEASURE),                 \
        text(1, &DimensionData::textOverride, hasTextOverride), atDefault<DimensionData>(53, 0),   \
        atDefault<DimensionData>(51, 0), atDefault<DimensionData>(210, 0),                         \
        atDefault<DimensionData>(220, 0), atDefault<DimensionData>(230, 1),                        \
        text(3, &DimensionData::styleName)

inline constexpr Field<DimensionData> kDimAligned[] = {
    ANULO_DXF_DIM_HEAD(),
    computedPoint<DimensionData>(10, dimensionLinePoint),
    ANULO_DXF_DIM_TAIL(1, alignedMeasurementOf),
    marker<DimensionData>("AcDbAlignedDimension"),
    point(13, &DimensionData::extLine1),
    point(14, &DimensionData::extLine2),
    atDefault<DimensionData>(50, 0),
    atDefault<DimensionData>(52, 0),
};

inline constexpr Field<DimensionData> kDimAngular[] = {
    ANULO_DXF_DIM_HEAD(),
    computedPoint<DimensionData>(10, [](const DimensionData& d) { return d.textPosition; }),
    ANULO_DXF_DIM_TAIL(5, angularMeasurementOf),
    marker<DimensionData>("AcDb3PointAngularDimension"),
    point(13, &DimensionData::extLine1),
    point(14, &DimensionData::extLine2),
    point(15, &DimensionData::vertex),
};

inline constexpr Field<DimensionData> kDimRadial[] = {
    ANULO_DXF_DIM_HEAD(),
    point(10, &DimensionData::center),
    ANULO_DXF_DIM_TAIL(4, radialMeasurementOf),
    marker<DimensionData>("AcDbRadialDimension"),
    point(15, &DimensionData::chordPoint),
    real(40, &DimensionData::leaderLength),
};

// Diametric: the model keeps the first chord point in `center`, the far one in
// `chordPoint`.
inline constexpr Field<DimensionData> kDimDiametric[] = {
    ANULO_DXF_DIM_HEAD(),
    point(10, &DimensionData::chordPoint),
    ANULO_DXF_DIM_TAIL(3, radialMeasurementOf),
    marker<DimensionData>("AcDbDiametricDimension"),
    point(15, &DimensionData::center),
    real(40, &DimensionData::leaderLength),
};

// Leader: 0 straight, 1 spline, 2 straight with arrow, 3 spline with arrow. The
// creation flag (73, from the annotation), the vertices (76, 10...) and the
// annotation (340) come between the three parts.
inline constexpr Field<LeaderData> kLeaderHead[] = {
    marker<LeaderData>("AcDbLeader"),
    text(3, &LeaderData::styleName),
    encoded<LeaderData>(
        71, [](const LeaderData& l) { return l.type >= 2 ? 1 : 0; },
        [](LeaderData& l, int v) {
            l.type = (l.type & 1) | (v ? 2 : 0);
            return v == 0 || v == 1;
        }),
    encoded<LeaderData>(
        72, [](const LeaderData& l) { return l.type & 1; },
        [](LeaderData& l, int v) {
            l.type = (l.type & 2) | (v ? 1 : 0);
            return v == 0 || v == 1;
        }),
};
inline constexpr Field<LeaderData> kLeaderMid[] = {
    atDefault<LeaderData>(74, 0, true),
    atDefault<LeaderData>(75, 0, true),
    atDefault<LeaderData>(40, 0),
    atDefault<LeaderData>(41, 0),
};
inline constexpr Field<LeaderData> kLeaderTail[] = {
    atDefault<LeaderData>(77, 256), atDefault<LeaderData>(210, 0), atDefault<LeaderData>(220, 0),
    atDefault<LeaderData>(230, 1),  atDefault<LeaderData>(211, 1), atDefault<LeaderData>(221, 0),
    atDefault<LeaderData>(231, 0),  atDefault<LeaderData>(212, 0), atDefault<LeaderData>(222, 0),
    atDefault<LeaderData>(232, 0),  atDefault<LeaderData>(213, 0), atDefault<LeaderData>(223, 0),
    atDefault<LeaderData>(233, 0),
};

// Hatch: the head before the boundary loops (91...) and the tail before the
// pattern lines (78...).
inline constexpr Field<HatchData> kHatchHead[] = {
    marker<HatchData>("AcDbHatch"),
    atDefault<HatchData>(10, 0, true),
    atDefault<HatchData>(20, 0, true),
    atDefault<HatchData>(30, 0, true),
    atDefault<HatchData>(210, 0, true),
    atDefault<HatchData>(220, 0, true),
    atDefault<HatchData>(230, 1, true),
    text(2, &HatchData::patternName),
    encoded<HatchData>(
        70, [](const HatchData& h) { return h.patternName == "SOLID" ? 1 : 0; },
        [](HatchData& h, int v) { return v == (h.patternName == "SOLID" ? 1 : 0); }),
    encoded<HatchData>(
        71, [](const HatchData& h) { return h.associative ? 1 : 0; },
        [](HatchData& h, int v) {
            h.associative = v != 0;
            return v == 0 || v == 1;
        }),
};

inline bool hasPatternLines(const HatchData& h) {
    return h.patternName != "SOLID";
}

inline constexpr Field<HatchData> kHatchTail[] = {
    atDefault<HatchData>(75, 0, true),
    integer(76, &HatchData::patternType),
    angle(52, &HatchData::patternAngle, hasPatternLines),
    real(41, &HatchData::patternScale, hasPatternLines),
    atDefault<HatchData>(77, 0, true, hasPatternLines),
};

#undef ANULO_DXF_PLANAR
#undef ANULO_DXF_DIM_HEAD
#undef ANULO_DXF_DIM_TAIL

// ---- walking a table ---------------------------------------------------------------

enum class FieldResult { Taken, Unknown, Unrepresentable };

// Fields met so far, three marks per field (one per axis of a point).
using SeenFields = std::bitset<128>;

// Applies one tag to the data. A field met twice is something the model cannot hold.
template <class D>
FieldResult readField(std::span<const Field<D>> tab, D& d, const Tag& t, const TagReader& in,
                      SeenFields& seen) {
    for (std::size_t i = 0; i < tab.size(); ++i) {
        const Field<D>& c = tab[i];
        int axis = 0;
        if (c.kind == FieldKind::Point || c.kind == FieldKind::ComputedPoint) {
            if (t.code != c.code && t.code != c.code + 10 && t.code != c.code + 20) continue;
            axis = (t.code - c.code) / 10;
        } else if (t.code != c.code || c.kind == FieldKind::Marker) {
            continue;
        }
        const std::size_t bit = i * 3 + static_cast<std::size_t>(axis);
        if (seen.test(bit)) return FieldResult::Unrepresentable;
        seen.set(bit);
        switch (c.kind) {
        case FieldKind::Real:
            d.*c.real = in.real(t);
            break;
        case FieldKind::Angle:
            d.*c.real = in.angle(t);
            break;
        case FieldKind::Integer:
            d.*c.integer = in.integer(t);
            break;
        case FieldKind::Text:
            if (c.name)
                d.*c.name = Name(in.text(t.value));
            else
                d.*c.text = in.text(t.value);
            break;
        case FieldKind::Point: {
            Point& p = d.*c.point;
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = in.real(t);
            break;
        }
        case FieldKind::Encoded:
            if (!c.decode(d, in.integer(t))) return FieldResult::Unrepresentable;
            break;
        case FieldKind::Default:
            if (in.real(t) != c.defaultValue) return FieldResult::Unrepresentable;
            break;
        case FieldKind::ComputedReal:
        case FieldKind::ComputedPoint:
            in.check(t);
            break;
        case FieldKind::Ignored:
            in.check(t);
            break;
        case FieldKind::Marker:
            break;
        }
        return FieldResult::Taken;
    }
    return FieldResult::Unknown;
}

template <class D> void writeFields(TagWriter& w, std::span<const Field<D>> tab, const D& d) {
    for (const Field<D>& c : tab) {
        if (c.when && !c.when(d)) continue;
        switch (c.kind) {
        case FieldKind::Marker:
            w.raw(100, c.marker);
            break;
        case FieldKind::Real:
            w.real(c.code, d.*c.real);
            break;
        case FieldKind::Angle:
            w.angle(c.code, d.*c.real);
            break;
        case FieldKind::Integer:
            w.integer(c.code, d.*c.integer);
            break;
        case FieldKind::Text:
            w.text(c.code, c.name ? (d.*c.name).str() : d.*c.text);
            break;
        case FieldKind::Point:
            w.point(c.code, d.*c.point);
            break;
        case FieldKind::Encoded:
            w.integer(c.code, c.encode(d));
            break;
        case FieldKind::ComputedReal:
            w.real(c.code, bounded(c.computeReal(d)));
            break;
        case FieldKind::ComputedPoint: {
            const Point p = c.computePoint(d);
            w.point(c.code, {bounded(p.x), bounded(p.y), bounded(p.z)});
            break;
        }
        case FieldKind::Default:
            if (c.writeDefault) {
                if (kindOfCode(c.code) == Kind::Real)
                    w.real(c.code, c.defaultValue);
                else
                    w.integer(c.code, static_cast<long long>(c.defaultValue));
            }
            break;
        case FieldKind::Ignored:
            break;
        }
    }
}

} // namespace cad::dxf
