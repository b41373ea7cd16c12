// Entities of the drawing database and the handles the program holds them by.
//
// A handle is cheap to copy and never dangles: it keeps the entity's record
// alive, and every call on an entity that has been erased (or whose document
// was closed) throws ErroreHost. Members keep the names of the host automation
// model the program was written against (StartPoint, IntersectWith, SetXData...).
#pragma once

#include "platform/cad/geometry.h"
#include "platform/cad/host_error.h"
#include "platform/cad/name.h"
#include "platform/cad/tag_list.h"
#include "platform/cad/point.h"
#include "platform/cad/value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace cad {

class DocumentState;
class BlockState;

enum class EntityType : std::uint8_t {
    Line,
    Arc,
    Circle,
    Text,
    DimAligned,
    DimAngular,
    DimRadial,
    DimDiametric,
    Leader,
    Hatch,
    BlockReference,
    Foreign,  // read from another program's file; kept as it came and written back
};

// The data of a kind of entity that is large and comparatively rare (texts,
// dimensions, hatches) is held in a block of its own, so that the record of a
// line or a block reference is sized for what it holds, not for a dimension.
template <class T> class Apart {
public:
    Apart() : p_(std::make_unique<T>()) {}
    Apart(const T& v) : p_(std::make_unique<T>(v)) {}
    Apart(T&& v) : p_(std::make_unique<T>(std::move(v))) {}
    Apart(const Apart& o) : p_(std::make_unique<T>(*o.p_)) {}
    Apart(Apart&& o) noexcept = default;
    Apart& operator=(const Apart& o) {
        if (this != &o) p_ = std::make_unique<T>(*o.p_);
        return *this;
    }
    Apart& operator=(Apart&& o) noexcept = default;
    T& get() { return *p_; }
    const T& get() const { return *p_; }

private:
    std::unique_ptr<T> p_;
};

// A part that few records have, held apart and absent by default (unlike
// Apart): the common records stay small, and a plan holds hundreds of
// thousands of them.
template <class T> class Rare {
public:
    Rare() = default;
    Rare(const Rare& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
    Rare(Rare&&) noexcept = default;
    Rare& operator=(const Rare& o) {
        if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
        return *this;
    }
    Rare& operator=(Rare&&) noexcept = default;
    Rare& operator=(T v) {
        p_ = std::make_unique<T>(std::move(v));
        return *this;
    }
    Rare& operator=(std::optional<T> v) {
        p_ = v ? std::make_unique<T>(std::move(*v)) : nullptr;
        return *this;
    }
    void reset() { p_.reset(); }
    explicit operator bool() const { return p_ != nullptr; }
    const T& operator*() const { return *p_; }
    T& operator*() { return *p_; }
    const T* operator->() const { return p_.get(); }
    T* operator->() { return p_.get(); }
    const T* get() const { return p_.get(); }

private:
    std::unique_ptr<T> p_;
};

// ---- geometry held by each kind of entity --------------------------------

struct LineData {
    Point start, end;
    double thickness = 0; // along Z: seen from above, the line itself
};
struct ArcData {
    Point center;
    double radius = 0, startAngle = 0, endAngle = 0;
};
struct CircleData {
    Point center;
    double radius = 0;
};
struct TextData {
    std::string text;
    std::string styleName = "Standard";
    double height = 0;
    double rotation = 0;
    double widthFactor = 1.0;
    double obliqueAngle = 0;
    int alignment = 0;       // the host's acAlignment values 0..14
    Point insertionPoint;    // first alignment point (left, baseline)
    Point alignmentPoint;    // second alignment point; used by every alignment but left
    double thickness = 0;    // along Z: seen from above, the text itself
};
struct DimensionData {
    Point extLine1, extLine2;   // aligned: measured points; angular: the two end points
    Point vertex;               // angular: the angle's vertex
    Point center, chordPoint;   // radial: centre and chord point; diametric: both chord points
    Point textPosition;
    double leaderLength = 0;
    std::string textOverride;   // "" shows the measurement
    std::string styleName = "Standard";
    // The block that shows it, as read from a DXF file; "" when it is drawn from
    // the data above. Any change to the dimension clears it.
    std::string geometryBlock;
};
// What a leader read from a file holds beyond the model's fields (its text's
// size, hook line, directions, offsets), as it came: the codes before its
// vertices and those after, written back in their place.
struct LeaderKept {
    TagList before, after;
};
struct LeaderData {
    std::vector<Point> vertices;
    int type = 1;               // 0 straight, 1 spline, 2 straight with arrow, 3 spline with arrow
    Name styleName = "Standard";
    std::uint64_t annotation = 0;  // handle of the annotation entity, 0 = none
    Rare<LeaderKept> asRead;       // none for a leader the program drew
};
struct HatchLoop {
    bool outer = true;
    std::vector<geom::Curve> edges;          // boundary as it was appended
    std::vector<std::uint64_t> sources;      // handles of the boundary entities
};
struct HatchData {
    int patternType = 1;        // 0 user defined, 1 predefined, 2 custom
    std::string patternName;
    bool associative = false;
    double patternScale = 1.0;
    double patternAngle = 0;
    std::vector<HatchLoop> loops;
    bool evaluated = false;
};
struct BlockReferenceData {
    Name name; // the same few blocks referenced thousands of times
    Point insertionPoint;
    double xScale = 1, yScale = 1, zScale = 1;
    double rotation = 0;
};
struct ForeignData {
    std::string dxfName;          // e.g. "LWPOLYLINE"
    TagList tags;                 // everything after the common properties
};

using EntityGeometry =
    std::variant<LineData, ArcData, CircleData, Apart<TextData>, Apart<DimensionData>, LeaderData,
                 Apart<HatchData>, BlockReferenceData, ForeignData>;

// Reaching the data of an entity whatever way it is held: as std::get, get_if,
// holds_alternative and visit, with the data types themselves.
template <class D> struct HeldAs {
    using type = D;
};
template <> struct HeldAs<TextData> {
    using type = Apart<TextData>;
};
template <> struct HeldAs<DimensionData> {
    using type = Apart<DimensionData>;
};
template <> struct HeldAs<HatchData> {
    using type = Apart<HatchData>;
};
template <class D> constexpr bool kHeldApart = !std::is_same_v<typename HeldAs<D>::type, D>;

template <class D> D& geometryAs(EntityGeometry& g) {
    if constexpr (kHeldApart<D>)
        return std::get<Apart<D>>(g).get();
    else
        return std::get<D>(g);
}
template <class D> const D& geometryAs(const EntityGeometry& g) {
    if constexpr (kHeldApart<D>)
        return std::get<Apart<D>>(g).get();
    else
        return std::get<D>(g);
}
template <class D> D* geometryIf(EntityGeometry* g) {
    if constexpr (kHeldApart<D>) {
        auto* a = std::get_if<Apart<D>>(g);
        return a ? &a->get() : nullptr;
    } else {
        return std::get_if<D>(g);
    }
}
template <class D> const D* geometryIf(const EntityGeometry* g) {
    if constexpr (kHeldApart<D>) {
        auto* a = std::get_if<Apart<D>>(g);
        return a ? &a->get() : nullptr;
    } else {
        return std::get_if<D>(g);
    }
}
template <class D> bool holdsGeometry(const EntityGeometry& g) {
    return std::holds_alternative<typename HeldAs<D>::type>(g);
}
namespace detail {
template <class T> T& unwrapped(T& v) {
    return v;
}
template <class T> T& unwrapped(Apart<T>& v) {
    return v.get();
}
template <class T> const T& unwrapped(const Apart<T>& v) {
    return v.get();
}
} // namespace detail
// std::visit with the visitor given the data itself (a TextData, not its holder).
template <class F, class G> decltype(auto) visitGeometry(F&& f, G&& g) {
    return std::visit([&](auto& held) -> decltype(auto) { return f(detail::unwrapped(held)); },
                      std::forward<G>(g));
}

struct XDataItem {
    std::int16_t code = 0;
    Value value;
    friend bool operator==(const XDataItem&, const XDataItem&) = default;
};
struct XDataList {
    Name application;              // as first registered; the same few on every entity
    std::vector<XDataItem> items;  // without the 1001 item
};

// The extended data of a record. Most entities of a drawing from another
// program have none: an empty list costs a pointer, not a vector.
class XDataLists {
public:
    XDataLists() = default;
    XDataLists(std::vector<XDataList>&& v) { *this = std::move(v); }
    XDataLists& operator=(std::vector<XDataList>&& v) {
        if (v.empty())
            p_.reset();
        else
            p_ = std::move(v);
        return *this;
    }

    bool empty() const { return !p_ || p_->empty(); }
    std::size_t size() const { return p_ ? p_->size() : 0; }
    const XDataList* data() const { return p_ ? p_->data() : nullptr; }
    // Where the lists' own vector lies (null when none): for a read asked ahead.
    const void* holder() const { return p_.get(); }
    XDataList* begin() { return p_ ? p_->data() : nullptr; }
    XDataList* end() { return p_ ? p_->data() + p_->size() : nullptr; }
    const XDataList* begin() const { return data(); }
    const XDataList* end() const { return p_ ? p_->data() + p_->size() : nullptr; }
    const XDataList& front() const { return p_->front(); }
    XDataList& front() { return p_->front(); }
    void push_back(XDataList l) {
        if (!p_) p_ = std::vector<XDataList>();
        p_->push_back(std::move(l));
    }
    void erase(const XDataList* at) {
        p_->erase(p_->begin() + (at - p_->data()));
        if (p_->empty()) p_.reset();
    }

private:
    Rare<std::vector<XDataList>> p_;
};

// The names every new record starts with, interned once.
inline Name layerZeroName() {
    static const Name n("0");
    return n;
}
inline Name byLayerName() {
    static const Name n("ByLayer");
    return n;
}

// The record behind a handle.
struct EntityRecord {
    std::uint64_t handle = 0;
    Name layer = layerZeroName();
    Name linetype = byLayerName();
    double linetypeScale = 1.0;
    EntityGeometry geometry;
    XDataLists xdata;
    // DXF tags of another program that the model does not hold (application
    // groups, true colour, attributes of an insertion...), written back as read.
    TagList keptTags;
    BlockState* owner = nullptr;           // block holding it; null once erased
    DocumentState* document = nullptr;     // valid while not erased
    std::uint32_t slot = 0;                // position in the owner's list
    int color = 256;                       // 256 = by layer, 0 = by block, 1..255 index
    EntityType type = EntityType::Line;
    bool erased = false;
    // How a file says it is shown (DXF 60, 420, 440): flags of kShown, the
    // transparency's opacity and the true colour. In the record's padding.
    std::uint8_t shown = 0;
    std::uint8_t opacity = 255;   // with kOwnTransparency: 0 clear .. 255 opaque
    std::uint32_t trueColour = 0; // 0xRRGGBB with kTrueColour; it wins over `color`
    // Moves on with every change made through a handle, the erasure included:
    // a cache that keeps the record with its revision knows when to look again.
    std::uint32_t revision = 0;

    enum Shown : std::uint8_t {
        kInvisible = 1, // not drawn, picked or counted in the extents; kept
        kTrueColour = 2,
        kOwnTransparency = 4,
        kTransparencyByBlock = 8, // without either: the layer's
    };
    bool invisible() const { return shown & kInvisible; }
};

// The flat array the host's IntersectWith returns: three doubles per point.
using PointArray = std::vector<double>;

// Extended data as GetXData returns it: group codes and values, each
// application's name (code 1001) followed by its values.
struct XData {
    std::vector<std::int16_t> codes;
    std::vector<Value> values;
    bool empty() const { return codes.empty(); }
};

class Entity {
public:
    Entity() = default;
    explicit Entity(std::shared_ptr<EntityRecord> r) : r_(std::move(r)) {}

    bool isNull() const { return !r_; }
    explicit operator bool() const { return r_ != nullptr; }
    bool isErased() const { return !r_ || r_->erased; }
    // Same entity (not same geometry).
    friend bool operator==(const Entity& a, const Entity& b) { return a.r_ == b.r_; }

    EntityType type() const;
    std::string Handle() const;           // hex, as in the DXF file
    std::uint64_t handleValue() const;
    std::string ObjectName() const;       // "AcDbLine", "AcDbText", ...
    std::string TypeName() const;         // "IAcadLine", "IAcadText", ...
    std::string dxfName() const;          // "LINE", "TEXT", "DIMENSION", ...

    std::string Layer() const;
    void Layer(const std::string& name);  // the layer must exist
    int color() const;
    void color(int aci);
    std::string Linetype() const;
    void Linetype(const std::string& name);

    void Delete();
    Entity Copy() const;
    void ScaleEntity(const Point& base, double factor);
    // Points where this entity meets the other: mode 0 none extended, 1 this one,
    // 2 the other, 3 both. Order: see geometry.h.
    PointArray IntersectWith(const Entity& other, int mode) const;

    void SetXData(const std::vector<std::int16_t>& codes, const std::vector<Value>& values);
    XData GetXData(const std::string& application) const;

    // For the platform's own readers and writers (DXF, drawing view).
    const EntityRecord& record() const;
    EntityRecord& mutableRecord();        // checked: not erased, layer not locked
    std::shared_ptr<EntityRecord> shared() const { return r_; }
    DocumentState& document() const;

    template <class T> T as() const;      // typed handle; throws if the type differs
    template <class T> bool is() const { return !isNull() && T::accepts(r_->type); }

protected:
    const EntityRecord& live() const;     // throws when erased
    template <class D> const D& data() const { return geometryAs<D>(live().geometry); }
    template <class D> D& mutableData() { return geometryAs<D>(mutableRecord().geometry); }
    void touched();                       // tells the document the entity changed

    std::shared_ptr<EntityRecord> r_;
};

class Line : public Entity {
public:
    using Entity::Entity;
    static bool accepts(EntityType t) { return t == EntityType::Line; }
    Point StartPoint() const;
    void StartPoint(const Point&);
    Point EndPoint() const;
    void EndPoint(const Point&);
    double Length() const;
    double Angle() const;  // [0, 2*pi)
};

class Arc : public Entity {
public:
    using Entity::Entity;
    static bool accepts(EntityType t) { return t == EntityType::Arc; }
    Point Center() const;
    void Center(const Point&);
    double Radius() const;
    void Radius(double);
    double StartAngle() const;
    void StartAngle(double);
    double EndAngle() const;
    void EndAngle(double);
    double TotalAngle() const;  // counter-clockwise sweep from start to end
    Point StartPoint() const;
    Point EndPoint() const;
    double ArcLength() const;
};

class Circle : public Entity {
public:
    using Entity::Entity;
    static bool accepts(EntityType t) { return t == EntityType::Circle; }
    Point Center() const;
    void Center(const Point&);
    double Radius() const;
    void Radius(double);
    double Diameter() const;
    void Diameter(double);
};

class Text : public Entity {
public:
    using Entity::Entity;
    static bool accepts(EntityType t) { return t == EntityType::Text; }
    std::string TextString() const;
    void TextString(const std::string&);
    std::string StyleName() const;
    void StyleName(const std::string&);  // the style must exist
    int Alignment() const;
    void Alignment(int);                  // 0..14
    double Height() const;
    void Height(double);
    double Rotation() const;
    void Rotation(double);
    Point InsertionPoint() const;
    void InsertionPoint(const Point&);
    Point TextAlignmentPoint() const;
    void TextAlignmentPoint(const Point&);  // refused while the alignment is left (0)
};

class Dimension : public Entity {
public:
    using Entity::Entity;
    static bool accepts(EntityType t) {
        return t == EntityType::DimAligned || t == EntityType::DimAngular ||
               t == EntityType::DimRadial || t == EntityType::DimDiametric;
    }
    // Length in drawing units, or the angle in radians for an angular dimension.
    double Measurement() const;
    Point TextPosition() const;
    void TextPosition(const Point&);
    std::string TextOverride() const;
    void TextOverride(const std::string&);
    std::string StyleName() const;
};
class DimAligned : public Dimension {
public:
    using Dimension::Dimension;
    static bool accepts(EntityType t) { return t == EntityType::DimAligned; }
};
class DimAngular : public Dimension {
public:
    using Dimension::Dimension;
    static bool accepts(EntityType t) { return t == EntityType::DimAngular; }
};
class DimRadial : public Dimension {
public:
    using Dimension::Dimension;
    static bool accepts(EntityType t) { return t == EntityType::DimRadial; }
};
class DimDiametric : public Dimension {
public:
    using Dimension::Dimension;
    static bool accepts(EntityType t) { return t == EntityType::DimDiametric; }
};

class Leader : public Entity {
public:
    using Entity::Entity;
    static bool accepts(EntityType t) { return t == EntityType::Leader; }
    std::vector<Point> Coordinates() const;
    int Type() const;
};

class Hatch : public Entity {
public:
    using Entity::Entity;
    static bool accepts(EntityType t) { return t == EntityType::Hatch; }
    std::string PatternName() const;
    int PatternType() const;
    bool AssociativeHatch() const;
    double PatternScale() const;
    void PatternScale(double);
    double PatternAngle() const;
    void PatternAngle(double);
    // Loops are made of lines, arcs and circles that together close.
    void AppendOuterLoop(const std::vector<Entity>& loop);
    void AppendInnerLoop(const std::vector<Entity>& loop);
    int NumberOfLoops() const;
    void Evaluate();
};

class BlockReference : public Entity {
public:
    using Entity::Entity;
    static bool accepts(EntityType t) { return t == EntityType::BlockReference; }
    std::string Name() const;
    Point InsertionPoint() const;
    void InsertionPoint(const Point&);
    double Rotation() const;
    void Rotation(double);
    double XScaleFactor() const;
    double YScaleFactor() const;
    double ZScaleFactor() const;
};

template <class T> T Entity::as() const {
    if (!r_) throw ErroreHost("oggetto nullo", ErroreHost::Kind::Failed);
    if (!T::accepts(r_->type)) throw ErroreHost("tipo di oggetto non corrispondente");
    return T(r_);
}

// Names the host gives each kind of entity.
const char* objectNameOf(EntityType t);
const char* typeNameOf(EntityType t);
const char* dxfNameOf(EntityType t);

// The curve of a line, arc or circle; empty for other entities.
std::optional<geom::Curve> curveOf(const EntityRecord& r);

} // namespace cad
