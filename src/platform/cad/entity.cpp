/*
 * Reads and edits drawing entities through light Entity objects that point at an EntityRecord
 * belonging to a document. Reads pass through live(), which refuses a null, erased or detached
 * record; mutableRecord() adds the layer lock test and tells the document and the owner about the
 * edit before the caller has written anything. For that reason argument checks belong ahead of the
 * request for write access. The classes for lines, arcs, text, dimensions, hatches and block
 * references each work on one kind of geometry in the record. curveOf() reduces lines, arcs and
 * circles to plain curves, which intersections and hatch contours are built from.
 */
#include "platform/cad/entity.h"

#include "platform/cad/curves.h"
#include "platform/cad/document_state.h"
#include "platform/cad/extents.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace cad {

namespace {


Point scaled(const Point& p, const Point& base, double f) {
    return {base.x + (p.x - base.x) * f, base.y + (p.y - base.y) * f, base.z + (p.z - base.z) * f};
}

// The test is written as !(v > 0) rather than v <= 0 because every comparison with NaN is false,
// so NaN is refused here together with zero and negatives. Infinity passes that half and is caught
// by isfinite. The what argument becomes the subject of the message shown to the user.
void requirePositive(double v, const char* what) {
    if (!(v > 0) || !std::isfinite(v))
        throw ErroreHost(fmt::format("{} deve essere positivo", what), ErroreHost::Kind::InvalidInput);
}

// One NaN or infinite coordinate is enough to refuse the point, so setters call this before they
// store anything.
void requireFinite(const Point& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        throw ErroreHost("coordinate non valide", ErroreHost::Kind::InvalidInput);
}

} // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// type added later. The return after it covers a value outside the enumeration.
// Entity::ObjectName() builds the name of Foreign entities itself and does not use the entry here.
const char* objectNameOf(EntityType t) {
    switch (t) {
    case EntityType::Line: return "AcDbLine";
    case EntityType::Arc: return "AcDbArc";
    case EntityType::Circle: return "AcDbCircle";
    case EntityType::Text: return "AcDbText";
    case EntityType::DimAligned: return "AcDbAlignedDimension";
    case EntityType::DimAngular: return "AcDb3PointAngularDimension";
    case EntityType::DimRadial: return "AcDbRadialDimension";
    case EntityType::DimDiametric: return "AcDbDiametricDimension";
    case EntityType::Leader: return "AcDbLeader";
    case EntityType::Hatch: return "AcDbHatch";
    case EntityType::BlockReference: return "AcDbBlockReference";
    case EntityType::Foreign: return "AcDbEntity";
    }
    return "AcDbEntity";
}

const char* typeNameOf(EntityType t) {
    switch (t) {
    case EntityType::Line: return "IAcadLine";
    case EntityType::Arc: return "IAcadArc";
    case EntityType::Circle: return "IAcadCircle";
    case EntityType::Text: return "IAcadText";
    case EntityType::DimAligned: return "IAcadDimAligned";
    case EntityType::DimAngular: return "IAcadDim3PointAngular";
    case EntityType::DimRadial: return "IAcadDimRadial";
    case EntityType::DimDiametric: return "IAcadDimDiametric";
    case EntityType::Leader: return "IAcadLeader";
    case EntityType::Hatch: return "IAcadHatch";
    case EntityType::BlockReference: return "IAcadBlockReference";
    case EntityType::Foreign: return "IAcadEntity";
    }
    return "IAcadEntity";
}

// The four dimension types share one name, so the result cannot be turned back into an EntityType.
// Foreign gives an empty string because its real name is kept in the record, where
// Entity::dxfName() reads it.
const char* dxfNameOf(EntityType t) {
    switch (t) {
    case EntityType::Line: return "LINE";
    case EntityType::Arc: return "ARC";
    case EntityType::Circle: return "CIRCLE";
    case EntityType::Text: return "TEXT";
    case EntityType::DimAligned:
    case EntityType::DimAngular:
    case EntityType::DimRadial:
    case EntityType::DimDiametric: return "DIMENSION";
    case EntityType::Leader: return "LEADER";
    case EntityType::Hatch: return "HATCH";
    case EntityType::BlockReference: return "INSERT";
    case EntityType::Foreign: return "";
    }
    return "";
}

// Chooses by the geometry held in the record, not by its type field. The last member of
// CircularArc tells a full circle from an arc, so a circle can carry 0 for both angles without
// being read as an arc of no length. Other geometry gives nullopt, which IntersectWith() treats as
// no intersection and makeLoop() as an error.
std::optional<geom::Curve> curveOf(const EntityRecord& r) {
    if (auto l = std::get_if<LineData>(&r.geometry)) return geom::Segment{l->start, l->end};
    if (auto a = std::get_if<ArcData>(&r.geometry))
        return geom::CircularArc{a->center, a->radius, a->startAngle, a->endAngle, false};
    if (auto c = std::get_if<CircleData>(&r.geometry))
        return geom::CircularArc{c->center, c->radius, 0.0, 0.0, true};
    return std::nullopt;
}

// ---- Entity ---------------------------------------------------------------------

const EntityRecord& Entity::live() const {
    // The null test has to come first, since the next line dereferences the pointer. The two cases
    // carry different kinds, so a caller can tell an empty Entity from one whose object was
    // erased.
    if (!r_) throw ErroreHost("nessun oggetto", ErroreHost::Kind::Failed);
    // A record without a document counts as erased, which lets the code after live() use the
    // document pointer without testing it again.
    if (r_->erased || !r_->document)
        throw ErroreHost("l'oggetto è stato cancellato", ErroreHost::Kind::Erased);
    return *r_;
}

const EntityRecord& Entity::record() const { return live(); }

DocumentState& Entity::document() const { return *live().document; }

// Gate for edits: existence, then layer lock, then notification, then the new revision. The
// document and owner are notified while the record still holds its old content, so they must not
// expect the new values at that moment. Anything that may refuse the edit should run before this
// call, because afterwards the entity already counts as changed.
EntityRecord& Entity::mutableRecord() {
    live();
    if (r_->document->layerOf(*r_).locked)
        throw ErroreHost("l'oggetto si trova su un layer bloccato", ErroreHost::Kind::LockedLayer);
    r_->document->changed();
    // The owner is optional; an entity without one can still be edited, and only the document
    // hears of it.
    if (r_->owner) r_->owner->edited(r_->slot);
    ++r_->revision;
    return *r_;
}

// Announces a change without asking for write access: unlike mutableRecord() it does not test for
// erasure or a locked layer, and it does nothing on an empty Entity instead of throwing.
void Entity::touched() {
    if (!r_) return;
    ++r_->revision;
    if (r_->document) r_->document->changed();
    if (r_->owner) r_->owner->edited(r_->slot);
}

EntityType Entity::type() const { return live().type; }
std::uint64_t Entity::handleValue() const { return live().handle; }
// Upper case hexadecimal with no prefix or padding: a handle of 255 reads "FF".
std::string Entity::Handle() const { return fmt::format("{:X}", live().handle); }
std::string Entity::ObjectName() const {
    const auto& r = live();
    if (r.type == EntityType::Foreign) {
        // std::get throws if the variant holds something else, so a record of type Foreign must
        // always carry ForeignData. A dxfName of "ABC" gives "AcDbABC".
        const auto& f = std::get<ForeignData>(r.geometry);
        return "AcDb" + f.dxfName;
    }
    return objectNameOf(r.type);
}
std::string Entity::TypeName() const { return typeNameOf(live().type); }
std::string Entity::dxfName() const {
    const auto& r = live();
    if (r.type == EntityType::Foreign) return std::get<ForeignData>(r.geometry).dxfName;
    return dxfNameOf(r.type);
}

std::string Entity::Layer() const { return live().layer; }

// The layer is looked up before write access is requested, so an unknown name leaves the entity
// unmarked. The lock test inside mutableRecord() looks at the layer the entity is leaving, since
// r.layer still has the old value then.
void Entity::Layer(const std::string& name) {
    auto l = document().findLayer(name);
    if (!l) throw ErroreHost(fmt::format("layer \"{}\" inesistente", name), ErroreHost::Kind::NotFound);
    EntityRecord& r = mutableRecord();
    // Stores the name as the found layer has it, not as the caller typed it, and does so before
    // relayer(), which receives the record with its new layer.
    r.layer = l->name;
    if (r.owner) r.owner->relayer(r);
}

int Entity::color() const { return live().color; }
void Entity::color(int aci) {
    // Both ends of the range are accepted: 0 and 256 pass, -1 and 257 are refused.
    if (aci < 0 || aci > 256) throw ErroreHost("colore non valido", ErroreHost::Kind::InvalidInput);
    EntityRecord& r = mutableRecord();
    r.color = aci;
    r.shown &= ~EntityRecord::kTrueColour; // an index given now is the colour shown
}
std::string Entity::Linetype() const { return live().linetype; }
void Entity::Linetype(const std::string& name) { mutableRecord().linetype = name; }

// Asking for write access first means that an entity on a locked layer cannot be deleted, and that
// the owner hears of the edit before the document erases the record.
void Entity::Delete() {
    EntityRecord& r = mutableRecord();
    r.document->erase(r);
}

// Duplicates the whole record, extended data included, and appends the duplicate to the owner of
// the source. Only live() is used on the source, so copying does not test the layer lock and does
// not raise the revision of the original.
Entity Entity::Copy() const {
    const EntityRecord& r = live();
    if (!r.owner) throw ErroreHost("oggetto senza proprietario");
    auto copy = std::make_shared<EntityRecord>(r);
    // The duplicate must not keep the handle of the source, or two records would answer to the
    // same one.
    copy->handle = 0;
    r.document->track(copy);
    r.owner->append(copy);
    r.document->changed();
    return Entity(copy);
}

// Scales a copy of the geometry, checks the numbers that came out, and only then stores it. An
// overflow, an unsupported type or a locked layer therefore leaves the record as it was. The layer
// lock is tested last, inside mutableRecord().
void Entity::ScaleEntity(const Point& base, double factor) {
    requirePositive(factor, "il fattore di scala");
    requireFinite(base);
    const double f = factor;
    // Worked out on a copy: a result beyond the double range changes nothing.
    EntityGeometry geometry = live().geometry;
    // Starts true and can only fall to false, so one bad value anywhere in the geometry decides
    // the result.
    bool finite = true;
    const auto check = [&](std::initializer_list<double> values) {
        for (double v : values)
            finite = finite && std::isfinite(v);
    };
    const auto checkPoint = [&](const Point& p) { check({p.x, p.y, p.z}); };
    // First pass: positions are scaled about base, while lengths and factors are only multiplied
    // by f. Angles are left alone because uniform scaling keeps them. A circle with center.x 4 and
    // radius 3, scaled by 2 about the origin, gets center.x 8 and radius 6.
    cad::visitGeometry(
        [&](auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineData>) {
                g.start = scaled(g.start, base, f);
                g.end = scaled(g.end, base, f);
            } else if constexpr (std::is_same_v<G, ArcData> || std::is_same_v<G, CircleData>) {
                g.center = scaled(g.center, base, f);
                g.radius *= f;
            } else if constexpr (std::is_same_v<G, TextData>) {
                g.insertionPoint = scaled(g.insertionPoint, base, f);
                g.alignmentPoint = scaled(g.alignmentPoint, base, f);
                g.height *= f;
            } else if constexpr (std::is_same_v<G, DimensionData>) {
                // All six points are scaled whatever the kind of dimension, so those that the kind
                // does not use are moved too, and the check further down covers the same six.
                for (Point* p : {&g.extLine1, &g.extLine2, &g.vertex, &g.center, &g.chordPoint,
                                 &g.textPosition})
                    *p = scaled(*p, base, f);
                g.leaderLength *= f;
                // Emptied as in the setters of Dimension, so that the block named for the old
                // geometry is not kept with the new one.
                g.geometryBlock.clear();
            } else if constexpr (std::is_same_v<G, LeaderData>) {
                for (auto& p : g.vertices) p = scaled(p, base, f);
            } else if constexpr (std::is_same_v<G, HatchData>) {
                for (auto& loop : g.loops)
                    for (auto& e : loop.edges) e = geom::scaleCurve(e, base, f);
                g.patternScale *= f;
            } else if constexpr (std::is_same_v<G, BlockReferenceData>) {
                g.insertionPoint = scaled(g.insertionPoint, base, f);
                g.xScale *= f;
                g.yScale *= f;
                g.zScale *= f;
            } else {
                // Geometry not listed above, such as ForeignData, ends here. The exception leaves
                // the visitor before anything is written to the record.
                throw ErroreHost("oggetto non scalabile");
            }
        },
        geometry);
    // Second pass: a finite factor and a finite base can still overflow, for example a radius of
    // 1e200 scaled by 1e200. A kind of geometry added to the first pass needs its branch here as
    // well, because this chain has no final else and would let it through unchecked.
    cad::visitGeometry(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineData>) {
                checkPoint(g.start);
                checkPoint(g.end);
            } else if constexpr (std::is_same_v<G, ArcData> || std::is_same_v<G, CircleData>) {
                checkPoint(g.center);
                check({g.radius});
            } else if constexpr (std::is_same_v<G, TextData>) {
                checkPoint(g.insertionPoint);
                checkPoint(g.alignmentPoint);
                check({g.height});
            } else if constexpr (std::is_same_v<G, DimensionData>) {
                for (const Point* p : {&g.extLine1, &g.extLine2, &g.vertex, &g.center,
                                       &g.chordPoint, &g.textPosition})
                    checkPoint(*p);
                check({g.leaderLength});
            } else if constexpr (std::is_same_v<G, LeaderData>) {
                for (const auto& p : g.vertices)
                    checkPoint(p);
            } else if constexpr (std::is_same_v<G, HatchData>) {
                for (const auto& loop : g.loops)
                    for (const auto& e : loop.edges) {
                        // An edge may be a segment or an arc, so its bounding box is tested
                        // instead of the members of each kind.
                        const Box b = curveBox(e);
                        checkPoint(b.min);
                        checkPoint(b.max);
                    }
                check({g.patternScale});
            } else if constexpr (std::is_same_v<G, BlockReferenceData>) {
                checkPoint(g.insertionPoint);
                check({g.xScale, g.yScale, g.zScale});
            }
        },
        geometry);
    if (!finite)
        throw ErroreHost("il fattore di scala porta l'oggetto fuori dai limiti del disegno",
                         ErroreHost::Kind::InvalidInput);
    mutableRecord().geometry = std::move(geometry);
}

// Returns the points as one flat list of x, y, z, so two intersections give six numbers. Both
// entities and the mode are checked before the geometry, which means a bad mode throws even for a
// pair that could never intersect. If either entity has no curve the list is empty, the same
// answer as for curves that do not meet.
PointArray Entity::IntersectWith(const Entity& other, int mode) const {
    const EntityRecord& a = live();
    const EntityRecord& b = other.live();
    if (mode < 0 || mode > 3)
        throw ErroreHost("opzione di estensione non valida", ErroreHost::Kind::InvalidInput);
    PointArray out;
    auto ca = curveOf(a);
    auto cb = curveOf(b);
    if (!ca || !cb) return out;
    for (const Point& p : geom::intersectWith(*ca, *cb, mode)) {
        out.push_back(p.x);
        out.push_back(p.y);
        out.push_back(p.z);
    }
    return out;
}

// Takes two parallel arrays in which each 1001 opens the data of an application and the following
// codes belong to it. Codes 1001, 1000, 1070, 1001 give two lists: the first with two items, the
// second empty, which removes the stored data of its application. Applications not named in the
// call keep theirs.
void Entity::SetXData(const std::vector<std::int16_t>& codes, const std::vector<Value>& values) {
    live();
    if (codes.size() != values.size() || codes.empty())
        throw ErroreHost("dati estesi non validi", ErroreHost::Kind::InvalidInput);
    // This also guarantees that a list exists before the first item is added, so lists.back() in
    // the loop below is never called on an empty vector.
    if (codes.front() != 1001)
        throw ErroreHost("i dati estesi devono iniziare con il nome dell'applicazione",
                         ErroreHost::Kind::InvalidInput);
    // Validate everything before touching the entity: a refused call changes nothing.
    std::vector<XDataList> lists;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int c = codes[i];
        if (c == 1001) {
            if (!values[i].isString() || values[i].asString().empty())
                throw ErroreHost("nome di applicazione non valido", ErroreHost::Kind::InvalidInput);
            lists.push_back({Name(values[i].asString()), {}});
            continue;
        }
        if (c < 1000 || c > 1071)
            throw ErroreHost(fmt::format("codice di gruppo {} non ammesso nei dati estesi", c),
                             ErroreHost::Kind::InvalidInput);
        // Only points are tied to particular codes, 1010 to 1013. Other kinds of value are not
        // compared with their code.
        if (values[i].isPoint() && !(c >= 1010 && c <= 1013))
            throw ErroreHost("valore non ammesso nei dati estesi", ErroreHost::Kind::InvalidInput);
        lists.back().items.push_back({codes[i], values[i]});
    }
    EntityRecord& r = mutableRecord();
    for (auto& l : lists) {
        r.document->registerApplication(l.application);
        // The match ignores case, so a name typed differently replaces the existing entry instead
        // of adding a second one, and the spelling stored first stays. If one call names an
        // application twice, the later list wins.
        auto it = std::find_if(r.xdata.begin(), r.xdata.end(), [&](const XDataList& x) {
            return equalsNoCase(x.application, l.application);
        });
        if (l.items.empty()) {
            if (it != r.xdata.end()) r.xdata.erase(it);  // an application with no values drops its data
        } else if (it != r.xdata.end()) {
            it->items = std::move(l.items);
        } else {
            r.xdata.push_back(std::move(l));
        }
    }
}

// Rebuilds the layout that SetXData() accepts, putting the 1001 entry back in front of each list.
// An empty name selects every application; a name that is not found gives two empty arrays, not an
// error.
XData Entity::GetXData(const std::string& application) const {
    const EntityRecord& r = live();
    XData out;
    for (const auto& l : r.xdata) {
        if (!application.empty() && !equalsNoCase(application, l.application)) continue;
        out.codes.push_back(1001);
        out.values.emplace_back(l.application);
        for (const auto& it : l.items) {
            out.codes.push_back(it.code);
            out.values.push_back(it.value);
        }
    }
    return out;
}

// ---- Line ---------------------------------------------------------------------------

Point Line::StartPoint() const { return data<LineData>().start; }
void Line::StartPoint(const Point& p) {
    requireFinite(p);
    mutableData<LineData>().start = p;
}
Point Line::EndPoint() const { return data<LineData>().end; }
void Line::EndPoint(const Point& p) {
    requireFinite(p);
    mutableData<LineData>().end = p;
}
double Line::Length() const {
    const auto& l = data<LineData>();
    return std::hypot(l.end.x - l.start.x, l.end.y - l.start.y, l.end.z - l.start.z);
}
// Direction of the projection on the XY plane; z plays no part. A line from (0,0,0) to (0,0,5) has
// no such direction and reports 0, although its Length() is 5.
double Line::Angle() const {
    const auto& l = data<LineData>();
    if (l.end.x == l.start.x && l.end.y == l.start.y) return 0.0;
    return geom::normalizeAngle(std::atan2(l.end.y - l.start.y, l.end.x - l.start.x));
}

// ---- Arc ------------------------------------------------------------------------------

Point Arc::Center() const { return data<ArcData>().center; }
void Arc::Center(const Point& p) {
    requireFinite(p);
    mutableData<ArcData>().center = p;
}
double Arc::Radius() const { return data<ArcData>().radius; }
void Arc::Radius(double r) {
    requirePositive(r, "il raggio");
    mutableData<ArcData>().radius = r;
}
double Arc::StartAngle() const { return data<ArcData>().startAngle; }
void Arc::StartAngle(double a) {
    if (!std::isfinite(a)) throw ErroreHost("angolo non valido", ErroreHost::Kind::InvalidInput);
    // The angle is normalized before it is stored. The end angle stays as it is, so moving the
    // start changes the sweep and the length of the arc.
    mutableData<ArcData>().startAngle = geom::normalizeAngle(a);
}
double Arc::EndAngle() const { return data<ArcData>().endAngle; }
void Arc::EndAngle(double a) {
    if (!std::isfinite(a)) throw ErroreHost("angolo non valido", ErroreHost::Kind::InvalidInput);
    mutableData<ArcData>().endAngle = geom::normalizeAngle(a);
}
// The sweep is left to the geometry code rather than taken as end minus start, because that
// difference is negative for an arc that crosses angle zero.
double Arc::TotalAngle() const {
    const auto& a = data<ArcData>();
    return geom::sweep(geom::CircularArc{a.center, a.radius, a.startAngle, a.endAngle, false});
}
// Angles are in radians and the arc lies in a plane parallel to XY, so z is that of the center.
// Center (1,2,0), radius 2 and start angle 0 give (3,2,0).
Point Arc::StartPoint() const {
    const auto& a = data<ArcData>();
    return {a.center.x + a.radius * std::cos(a.startAngle),
            a.center.y + a.radius * std::sin(a.startAngle), a.center.z};
}
Point Arc::EndPoint() const {
    const auto& a = data<ArcData>();
    return {a.center.x + a.radius * std::cos(a.endAngle), a.center.y + a.radius * std::sin(a.endAngle),
            a.center.z};
}
// Radius times sweep holds because the sweep is in radians: radius 2 over a quarter turn gives
// about 3.14.
double Arc::ArcLength() const { return Radius() * TotalAngle(); }

// ---- Circle ---------------------------------------------------------------------------

Point Circle::Center() const { return data<CircleData>().center; }
void Circle::Center(const Point& p) {
    requireFinite(p);
    mutableData<CircleData>().center = p;
}
double Circle::Radius() const { return data<CircleData>().radius; }
void Circle::Radius(double r) {
    requirePositive(r, "il raggio");
    mutableData<CircleData>().radius = r;
}
double Circle::Diameter() const { return 2.0 * Radius(); }
// The diameter is not stored. A value of 10 becomes radius 5, and the validation is the one in
// Radius().
void Circle::Diameter(double d) { Radius(d / 2.0); }

// ---- Text -----------------------------------------------------------------------------

std::string Text::TextString() const { return data<TextData>().text; }
void Text::TextString(const std::string& s) { mutableData<TextData>().text = s; }
std::string Text::StyleName() const { return data<TextData>().styleName; }
void Text::StyleName(const std::string& s) {
    auto st = document().findTextStyle(s);
    if (!st) throw ErroreHost(fmt::format("stile di testo \"{}\" inesistente", s), ErroreHost::Kind::NotFound);
    // Keeps the spelling of the style that was found, as Layer() does for layers.
    mutableData<TextData>().styleName = st->name;
}
int Text::Alignment() const { return data<TextData>().alignment; }
void Text::Alignment(int a) {
    if (a < 0 || a > 14) throw ErroreHost("allineamento non valido", ErroreHost::Kind::InvalidInput);
    auto& t = mutableData<TextData>();
    // Leaving the left alignment keeps the text where it stands.
    if (t.alignment == 0 && a != 0) t.alignmentPoint = t.insertionPoint;
    t.alignment = a;
}
double Text::Height() const { return data<TextData>().height; }
void Text::Height(double h) {
    requirePositive(h, "l'altezza del testo");
    mutableData<TextData>().height = h;
}
double Text::Rotation() const { return data<TextData>().rotation; }
void Text::Rotation(double a) {
    if (!std::isfinite(a)) throw ErroreHost("angolo non valido", ErroreHost::Kind::InvalidInput);
    mutableData<TextData>().rotation = geom::normalizeAngle(a);
}
Point Text::InsertionPoint() const { return data<TextData>().insertionPoint; }
void Text::InsertionPoint(const Point& p) {
    requireFinite(p);
    auto& t = mutableData<TextData>();
    // Moves the alignment point by the same offset as the insertion point, so the text shifts as a
    // whole. The offset is taken from the old insertion point, which is why that is overwritten
    // last: insertion (2,0), alignment (5,0) and p (3,1) give alignment (6,1).
    if (t.alignment != 0) {
        t.alignmentPoint.x += p.x - t.insertionPoint.x;
        t.alignmentPoint.y += p.y - t.insertionPoint.y;
        t.alignmentPoint.z += p.z - t.insertionPoint.z;
    }
    t.insertionPoint = p;
}
// With alignment 0 the stored point has no meaning and may be left over from an earlier alignment,
// so a default Point is returned instead.
Point Text::TextAlignmentPoint() const {
    const auto& t = data<TextData>();
    return t.alignment == 0 ? Point{} : t.alignmentPoint;
}
void Text::TextAlignmentPoint(const Point& p) {
    requireFinite(p);
    // Read through data() first, so a refused call does not request write access and the entity is
    // not marked as edited.
    if (data<TextData>().alignment == 0)
        throw ErroreHost("punto di allineamento non ammesso per testo allineato a sinistra",
                         ErroreHost::Kind::InvalidInput);
    auto& t = mutableData<TextData>();
    // The shift uses the old alignment point, so these lines must stay ahead of the assignment
    // that replaces it.
    t.insertionPoint.x += p.x - t.alignmentPoint.x;
    t.insertionPoint.y += p.y - t.alignmentPoint.y;
    t.alignmentPoint = p;
}

// ---- Dimension ----------------------------------------------------------------------

double Dimension::Measurement() const {
    const EntityRecord& r = live();
    const auto& d = cad::geometryAs<DimensionData>(r.geometry);
    switch (r.type) {
    case EntityType::DimAligned: return distance(d.extLine1, d.extLine2);
    case EntityType::DimRadial: return distance(d.center, d.chordPoint);
    case EntityType::DimDiametric: return distance(d.center, d.chordPoint);
    case EntityType::DimAngular: return geom::angularMeasurement(d.vertex, d.extLine1, d.extLine2, d.textPosition);
    default: return 0;
    }
}
Point Dimension::TextPosition() const { return data<DimensionData>().textPosition; }
void Dimension::TextPosition(const Point& p) {
    requireFinite(p);
    auto& d = mutableData<DimensionData>();
    d.textPosition = p;
    // The block name goes with the previous look of the dimension, so each setter here empties it
    // after changing a value.
    d.geometryBlock.clear();
}
std::string Dimension::TextOverride() const { return data<DimensionData>().textOverride; }
void Dimension::TextOverride(const std::string& s) {
    auto& d = mutableData<DimensionData>();
    d.textOverride = s;
    d.geometryBlock.clear();
}
std::string Dimension::StyleName() const { return data<DimensionData>().styleName; }

// ---- Leader ---------------------------------------------------------------------------

std::vector<Point> Leader::Coordinates() const { return data<LeaderData>().vertices; }
int Leader::Type() const { return data<LeaderData>().type; }

// ---- Hatch ----------------------------------------------------------------------------

std::string Hatch::PatternName() const { return data<HatchData>().patternName; }
int Hatch::PatternType() const { return data<HatchData>().patternType; }
bool Hatch::AssociativeHatch() const { return data<HatchData>().associative; }
double Hatch::PatternScale() const { return data<HatchData>().patternScale; }
void Hatch::PatternScale(double s) {
    requirePositive(s, "la scala del retino");
    mutableData<HatchData>().patternScale = s;
}
double Hatch::PatternAngle() const { return data<HatchData>().patternAngle; }
void Hatch::PatternAngle(double a) {
    if (!std::isfinite(a)) throw ErroreHost("angolo non valido", ErroreHost::Kind::InvalidInput);
    mutableData<HatchData>().patternAngle = geom::normalizeAngle(a);
}

namespace {

// Copies the curves of the given entities into a loop, so later edits to those entities do not
// alter its edges. Edges and source handles are filled together and keep the same order: four
// lines give four edges and four handles. Only lines, arcs and circles are accepted, and an erased
// entity throws from record().
HatchLoop makeLoop(const std::vector<Entity>& loop, bool outer) {
    if (loop.empty()) throw ErroreHost("contorno vuoto", ErroreHost::Kind::InvalidInput);
    HatchLoop l;
    l.outer = outer;
    for (const Entity& e : loop) {
        const EntityRecord& r = e.record();
        auto c = curveOf(r);
        if (!c) throw ErroreHost("oggetto non ammesso in un contorno", ErroreHost::Kind::InvalidInput);
        l.edges.push_back(*c);
        l.sources.push_back(r.handle);
    }
    // Closure depends on the edges as a set, so it can be tested only once all of them have been
    // collected.
    if (!geom::formsClosedLoop(l.edges))
        throw ErroreHost("il contorno non è chiuso", ErroreHost::Kind::InvalidInput);
    return l;
}

} // namespace

void Hatch::AppendOuterLoop(const std::vector<Entity>& loop) {
    // The loop is built and checked before the hatch is opened for writing, so an open or empty
    // contour leaves the hatch untouched.
    HatchLoop l = makeLoop(loop, true);
    mutableData<HatchData>().loops.push_back(std::move(l));
}

void Hatch::AppendInnerLoop(const std::vector<Entity>& loop) {
    HatchLoop l = makeLoop(loop, false);
    auto& h = mutableData<HatchData>();
    // An inner loop needs at least one outer loop already present, so outer loops have to be
    // appended first. The test asks only that one exists, not that the new loop lies inside it.
    if (std::none_of(h.loops.begin(), h.loops.end(), [](const HatchLoop& x) { return x.outer; }))
        throw ErroreHost("manca il contorno esterno", ErroreHost::Kind::InvalidInput);
    h.loops.push_back(std::move(l));
}

int Hatch::NumberOfLoops() const { return static_cast<int>(data<HatchData>().loops.size()); }

void Hatch::Evaluate() { mutableData<HatchData>().evaluated = true; }

// ---- BlockReference -------------------------------------------------------------------

std::string BlockReference::Name() const { return data<BlockReferenceData>().name; }
Point BlockReference::InsertionPoint() const { return data<BlockReferenceData>().insertionPoint; }
void BlockReference::InsertionPoint(const Point& p) {
    requireFinite(p);
    mutableData<BlockReferenceData>().insertionPoint = p;
}
double BlockReference::Rotation() const { return data<BlockReferenceData>().rotation; }
// Normalizes like the other angle setters, so angles that differ by whole turns are stored as the
// same rotation, apart from rounding.
void BlockReference::Rotation(double a) {
    if (!std::isfinite(a)) throw ErroreHost("angolo non valido", ErroreHost::Kind::InvalidInput);
    mutableData<BlockReferenceData>().rotation = geom::normalizeAngle(a);
}
double BlockReference::XScaleFactor() const { return data<BlockReferenceData>().xScale; }
double BlockReference::YScaleFactor() const { return data<BlockReferenceData>().yScale; }
double BlockReference::ZScaleFactor() const { return data<BlockReferenceData>().zScale; }

} // namespace cad
