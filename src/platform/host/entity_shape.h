// What an entity looks like, independent of painting: the lines, arcs, arrows
// and texts of dimensions and leaders, the drawable part of records read from
// other programs' files, block transforms and hatch loops, and the outline
// (lines, arcs and closed areas) that picking, snapping and selection windows
// test against. The renderer and the pick code share these, so what is seen is
// what is picked.
#pragma once

#include "platform/cad/curves.h"
#include "platform/cad/document_state.h"
#include "platform/cad/dxf_dimension.h"
#include "platform/cad/extents.h"
#include "platform/host/mtext_layout.h"
#include "platform/host/text_layout.h"

#include <QImage>
#include <QTransform>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace host {

namespace geom = cad::geom;

class DrawingLookup;

// A construction line (both ways) or a ray (one way) from its base point.
struct InfiniteLine {
    cad::Point base, direction;
    bool ray = false;
};

// Where the pixels of an image go: pixel (i, j) of a picture `width` by `height`
// pixels, row 0 at the top, covers insertion + i*u + (height - 1 - j)*v.
struct RasterPlacement {
    cad::Point insertion, u, v;
    double width = 0, height = 0;
    std::string definition; // handle of the image definition naming the file
};

// The block references a record of another kind draws: the cells of a
// multiple insert (rows and columns of one reference, the steps between them
// along the reference's own axes), or the one block a table is drawn by. Kept
// as the first cell and the counts: ten thousand cells cost what one does,
// and they are worked out where a pass needs them.
struct Lattice {
    cad::BlockReferenceData first; // row 0, column 0
    int rows = 1, columns = 1;
    double rowSpacing = 0, columnSpacing = 0;

    double cells() const { return static_cast<double>(rows) * columns; }
    // From the first cell to the next one along a column (the next row) and
    // along a row, in the owner's coordinates.
    cad::Point rowStep() const;
    cad::Point columnStep() const;
    cad::Point cellPoint(int row, int column) const; // where the cell is inserted
    cad::BlockReferenceData cell(int row, int column) const;
    // The cells at the four corners: whatever the cells hold lies within their boxes.
    std::array<cad::BlockReferenceData, 4> corners() const;
    // f(row, column) for the cells whose box overlaps `region`, given the first
    // cell's box and the steps in the region's coordinates; rows in order, each
    // from its first column on, until f gives false.
    template <class F>
    void forEachCellIn(const cad::Box& firstBox, const cad::Point& rowStep,
                       const cad::Point& columnStep, const cad::Box& region, F&& f) const;
};

// The drawable part of a record the database keeps as it came from another
// program (polylines, points, solids, ellipses, splines, multi-line texts,
// hatches the database does not model, such as those bounded by polylines).
struct ForeignShape {
    std::vector<geom::Curve> curves;
    cad::Rare<cad::HatchData> hatch;                  // drawn as the host's own hatches
    std::vector<std::vector<geom::Curve>> hatchLoops; // its loops, chained
    std::vector<std::vector<cad::Point>> polylines; // flattened curves (ellipses, splines)
    std::vector<std::vector<cad::Point>> fills;     // filled polygons
    // The filled bands of a polyline with widths: picked inside, snapped on
    // the polyline's own vertices (kept among the curves).
    std::vector<std::vector<cad::Point>> bands;
    std::vector<cad::Point> points;
    cad::Rare<cad::TextData> text;
    int textMirror = 0;         // of an attribute definition: 2 backwards, 4 upside down
    cad::Rare<MTextData> mtext; // laid out by the shape cache, which knows the styles
    // Its pieces once the cache has laid them out for the index (kept with them).
    const std::vector<TextLayout>* mtextPieces = nullptr;
    std::vector<InfiniteLine> infinite;
    std::vector<std::vector<cad::Point>> masks; // wipeouts: painted in the background colour
    cad::Rare<RasterPlacement> raster;          // an image: its frame is among the curves
    cad::Rare<Lattice> lattice;                 // the references of a multiple insert, a table
    // From the record's own plane (its extrusion) to the drawing's plan, for
    // all of the above; none for a record in the drawing's own plane.
    cad::Rare<QTransform> placement;
    bool empty() const {
        return curves.empty() && polylines.empty() && fills.empty() && bands.empty() &&
               points.empty() && !text && !mtext && hatchLoops.empty() && infinite.empty() &&
               masks.empty() && !lattice;
    }
};

template <class F>
void Lattice::forEachCellIn(const cad::Box& firstBox, const cad::Point& rowStep,
                            const cad::Point& columnStep, const cad::Box& region, F&& f) const {
    // Along a row a cell's box moves by the column step: the columns that
    // overlap the region, on each axis, are one interval.
    const auto columnsWhere = [&](double lo, double hi, double step, double from, double to,
                                  double& first, double& last) {
        if (step == 0) {
            if (hi < from || lo > to) last = -1;
            return;
        }
        const double a = (from - hi) / step, b = (to - lo) / step;
        first = std::max(first, std::ceil(std::min(a, b)));
        last = std::min(last, std::floor(std::max(a, b)));
    };
    for (int i = 0; i < rows; ++i) {
        const double dx = i * rowStep.x, dy = i * rowStep.y;
        double first = 0, last = columns - 1;
        columnsWhere(firstBox.min.x + dx, firstBox.max.x + dx, columnStep.x, region.min.x,
                     region.max.x, first, last);
        columnsWhere(firstBox.min.y + dy, firstBox.max.y + dy, columnStep.y, region.min.y,
                     region.max.y, first, last);
        if (!(first <= last)) continue;
        for (int j = static_cast<int>(first); j <= static_cast<int>(last); ++j)
            if (!f(i, j)) return;
    }
}

// How many pieces a curve is drawn in: `n` kept within lo..hi before it becomes
// an int (a huge or non-finite count from a file's numbers would not fit one).
inline int pieceCount(double n, int lo, int hi) {
    if (!(n >= lo)) return lo;
    return n > hi ? hi : static_cast<int>(n);
}

// A dimension made ready for painting: its elements as curves, filled arrowheads
// and laid-out texts, or the block a DXF file drew it with.
struct PreparedAnnotation {
    const cad::BlockState* block = nullptr;
    std::vector<geom::Curve> curves;
    std::vector<std::vector<cad::Point>> fills;
    std::vector<TextLayout> texts;
};

// An attribute of a block reference ready for painting: its text laid out, on
// its own layer and in its own colour.
struct PreparedAttribute {
    TextLayout layout;
    std::string layer;
    int color = 256;
};

// What a painter takes for an entity, as a ShapeCache keeps it: the layout of
// a text, the shape of a record of another program, the attributes of a block
// reference; none for the other kinds. Valid while that cache keeps the
// entity's shapes: until it forgets the entity or is cleared.
class ShapeRef {
public:
    ShapeRef() = default;
    explicit ShapeRef(const TextLayout& t) : p_(tagged(&t, kText)) {}
    explicit ShapeRef(const ForeignShape& f) : p_(tagged(&f, kForeign)) {}
    explicit ShapeRef(const std::vector<PreparedAttribute>& a) : p_(tagged(&a, kAttributes)) {}
    explicit operator bool() const { return p_ != 0; }
    const TextLayout* text() const { return as<TextLayout>(kText); }
    const ForeignShape* foreign() const { return as<ForeignShape>(kForeign); }
    const std::vector<PreparedAttribute>* attributes() const {
        return as<std::vector<PreparedAttribute>>(kAttributes);
    }
    friend bool operator==(ShapeRef, ShapeRef) = default;

private:
    // The kind in the two low bits of the address, which they leave free.
    static constexpr std::uintptr_t kText = 1, kForeign = 2, kAttributes = 3, kKind = 3;
    static std::uintptr_t tagged(const void* p, std::uintptr_t kind) {
        return reinterpret_cast<std::uintptr_t>(p) | kind;
    }
    template <class T> const T* as(std::uintptr_t kind) const {
        static_assert(alignof(T) > kKind);
        return (p_ & kKind) == kind ? reinterpret_cast<const T*>(p_ & ~kKind) : nullptr;
    }
    std::uintptr_t p_ = 0;
};

// What a block definition amounts to: the box of its contents in its own
// coordinates, and how many entities drawing it whole visits, those of the
// references it holds included (a reference to a block that holds it adds
// nothing: such a cycle is a damaged file).
struct BlockSummary {
    std::optional<cad::Box> extents;
    double entities = 0;
    // The kept shape of each of its entities in their order, in the cache that
    // keeps the summary: references drawn by the thousand look none of them up.
    std::vector<ShapeRef> shapes;
};

// An entity's shape as a thread laid it out in a cache of its own, taken from
// there to be kept in the cache it works for (see ShapeCache::take and put).
struct LaidOutShape {
    std::variant<std::monostate, TextLayout, ForeignShape, std::vector<PreparedAttribute>> shape;
    std::optional<std::vector<TextLayout>> mtext; // a foreign record's pieces
};

// Shapes that take time to work out (texts, dimensions, records of other
// programs, hatch loops, block summaries), kept per entity or per block
// definition while the drawing's revision stays the same. The entities of a
// block definition are shared by all its references, so each is worked out once.
//
// One thread writes a cache. Threads that share a job each work in a cache of
// their own laid over the shared one, which they only read meanwhile; what
// they laid out goes into the shared one afterwards, by the thread that owns
// it (take and put, absorb). A block's summary points at shapes of the cache
// that made it, so a summary stays with its cache and is never taken over.
class ShapeCache {
public:
    ShapeCache() = default;
    // The cache of one thread among several: it reads what `base` holds,
    // which must not change meanwhile, and keeps what it works out itself.
    explicit ShapeCache(const ShapeCache* base) : base_(base) {}
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;
    ShapeCache(ShapeCache&&) = default;
    // Takes the shapes other worked out and this lacks, but not its block
    // summaries: they point at shapes left in other.
    void absorb(ShapeCache& other);
    bool overlay() const { return base_ != nullptr; }
    // What this cache (not its base) laid out for r, which it forgets.
    LaidOutShape take(const cad::EntityRecord& r);
    // r's shape kept here, unless one is kept already; the one kept.
    ShapeRef put(const cad::EntityRecord& r, LaidOutShape&& s);
    // r's kept shape, if this cache holds one.
    ShapeRef kept(const cad::EntityRecord& r) const;
    // A summary worked out elsewhere, kept with the shapes this cache holds.
    void putSummary(const cad::BlockState& b, BlockSummary s);
    bool hasSummary(const cad::BlockState& b) const { return held(&ShapeCache::blocks_, &b); }
    void forgetSummary(const cad::BlockState& b) { blocks_.erase(&b); }

    void validate(const cad::DocumentState& d); // forgets all when the drawing changed
    bool current(const cad::DocumentState& d) const {
        return doc_ == &d && revision_ == d.revision;
    }
    void clear();
    // What one entity's shapes were, for an index that knows which changed; then
    // advance() takes the drawing's revision as seen, keeping the rest.
    void forget(const cad::EntityRecord* r);
    void advance(const cad::DocumentState& d);
    // Names looked up and not found since the last clear (upper case): a layer,
    // style or block added later under one of them changes what fell back to
    // the default; one under another name changes nothing already laid out.
    struct Missed {
        std::unordered_set<std::string> layers, styles, blocks;
    };
    Missed& missed() { return missed_; }
    // Moves on at each clear: shapes taken before another generation are gone.
    std::uint64_t generation() const { return generation_; }
    const PreparedAnnotation& dimension(DrawingLookup& look, const cad::EntityRecord& r);
    const TextLayout& text(DrawingLookup& look, const cad::EntityRecord& r); // a Text record
    const ForeignShape& foreign(const cad::EntityRecord& r);                 // a Foreign record
    // The visible attributes of a block reference, laid out.
    const std::vector<PreparedAttribute>& attributes(DrawingLookup& look, const cad::EntityRecord& r);
    // The picture of an image record, from the file its definition names, found
    // at that path or beside the drawing; null when neither holds a picture.
    const QImage* picture(DrawingLookup& look, const cad::EntityRecord& r);
    // The pieces of a Foreign record's multi-line text; empty when it has none.
    const std::vector<TextLayout>& mtext(DrawingLookup& look, const cad::EntityRecord& r);
    const std::vector<std::vector<geom::Curve>>& hatch(const cad::EntityRecord& r);
    const BlockSummary& block(DrawingLookup& look, const cad::BlockState& b);
    // What a painter takes for an entity, laid out when not yet kept.
    ShapeRef shapeOf(DrawingLookup& look, const cad::EntityRecord& r);

private:
    BlockSummary summarize(DrawingLookup& look, const cad::BlockState& b);
    template <class K, class V> const V* held(std::unordered_map<K, V> ShapeCache::*m, K k) const {
        if (auto it = (this->*m).find(k); it != (this->*m).end()) return &it->second;
        if (base_)
            if (auto it = (base_->*m).find(k); it != (base_->*m).end()) return &it->second;
        return nullptr;
    }

    const ShapeCache* base_ = nullptr;

    const cad::DocumentState* doc_ = nullptr;
    std::uint64_t revision_ = 0;
    std::unordered_map<const cad::EntityRecord*, PreparedAnnotation> dimensions_;
    std::unordered_map<const cad::EntityRecord*, TextLayout> texts_;
    std::unordered_map<const cad::EntityRecord*, ForeignShape> foreign_;
    std::unordered_map<const cad::EntityRecord*, std::vector<TextLayout>> mtexts_;
    std::unordered_map<const cad::EntityRecord*, std::vector<PreparedAttribute>> attributes_;
    std::unordered_map<const cad::EntityRecord*, std::optional<QImage>> pictures_;
    std::unordered_map<const cad::EntityRecord*, std::vector<std::vector<geom::Curve>>> hatches_;
    std::unordered_map<const cad::BlockState*, BlockSummary> blocks_;
    Missed missed_;
    std::uint64_t generation_ = 0;
};

// Lookups made for every entity of a pass, cached: layers, text styles and block
// definitions by name (the host ignores letter case), block extents, and the
// shapes of the cache it is given (its own when none).
class DrawingLookup {
public:
    explicit DrawingLookup(const cad::DocumentState& d, ShapeCache* shapes = nullptr);
    ShapeCache& shapes() { return *shapes_; }

    const cad::DocumentState& document() const { return doc_; }
    const cad::LayerState& layer(const std::string& name); // layer "0" when missing
    // A record's own name: its text is held once for good, so its address
    // stands for it and the last one asked for is known without comparing.
    const cad::LayerState& layer(const cad::Name& name) {
        if (&name.str() != lastNamed_) {
            lastNamed_ = &name.str();
            lastNamedLayer_ = &layer(name.str());
        }
        return *lastNamedLayer_;
    }
    const cad::TextStyleState* textStyle(const std::string& name);
    const cad::BlockState* block(const std::string& name);
    const cad::BlockState* block(const cad::Name& name) {
        if (auto it = blocksByName_.find(&name.str()); it != blocksByName_.end()) return it->second;
        const cad::BlockState* b = block(name.str());
        blocksByName_.emplace(&name.str(), b);
        return b;
    }
    const cad::dxf::DimStyle& dimensionStyle(const std::string& name);
    // Dashes (+), gaps (-) and dots (0) in drawing units; empty for continuous.
    const std::vector<double>& linetypePattern(const std::string& name) {
        return linetype(name).pattern;
    }
    // A line type as drawn: its pattern, and the texts a complex one puts
    // along it (its shapes are left to the dashes: the host has no shape files).
    struct LinetypeText {
        TextLayout layout; // at line type scale 1, its origin where it stands
        double height = 0; // at line type scale 1
        double at = 0;     // from the pattern's start: the end of its element
        double rotation = 0;
        bool absolute = false;
        double dx = 0, dy = 0;
    };
    struct LinetypeLook {
        std::vector<double> pattern;
        std::vector<LinetypeText> texts;
        double period = 0;
    };
    const LinetypeLook& linetype(const std::string& name);
    double linetypeScale() const { return ltscale_; }
    // How points are shown ($PDMODE: 0 a dot, 1 nothing, 2 a cross, 3 an X,
    // 4 a tick, plus 32 a circle, 64 a square) and their size ($PDSIZE: in
    // drawing units; below 0, a share of the view's height; 0, five per cent).
    int pointMode() const { return pointMode_; }
    double pointSize() const { return pointSize_; }
    bool metric() const { return metric_; }
    // Extents of a definition's contents in its own coordinates.
    std::optional<cad::Box> blockExtents(const cad::BlockState& b);
    // The definitions a record draws through: a reference's block, a dimension's block.
    const cad::BlockState* nestedBlock(const cad::EntityRecord& r);

private:
    const cad::DocumentState& doc_;
    std::unordered_map<std::string, const cad::LayerState*> layers_;
    std::string lastLayerName_;
    const cad::LayerState* lastLayer_ = nullptr;
    const std::string* lastNamed_ = nullptr; // the last name asked for, by its address
    const cad::LayerState* lastNamedLayer_ = nullptr;
    std::unordered_map<std::string, const cad::TextStyleState*> styles_;
    std::unordered_map<std::string, const cad::BlockState*> blocks_;
    std::unordered_map<const std::string*, const cad::BlockState*> blocksByName_;
    std::unordered_map<std::string, cad::dxf::DimStyle> dimStyles_;
    std::unordered_map<std::string, LinetypeLook> linetypes_;
    double ltscale_ = 1.0;
    int pointMode_ = 0;
    double pointSize_ = 0;
    bool metric_ = true;
    ShapeCache own_;
    ShapeCache* shapes_;
};

constexpr int kMaxBlockDepth = 16; // nesting beyond this is a cycle in a damaged file

using Triangle = std::array<cad::Point, 3>;

// The elements a dimension is drawn with: the block a DXF file gave it, or the
// lines, arcs, texts and arrowheads its data and style make. They lie on
// layer "0" with colour and line type by block: they take the dimension's.
struct DimensionDrawing {
    const cad::BlockState* block = nullptr;
    std::vector<cad::EntityRecord> records;
};
DimensionDrawing dimensionDrawing(DrawingLookup& look, const cad::EntityRecord& r);
// The block a dimension is drawn with: its own, or the one a dimension of
// another program's file names (empty for none).
std::string dimensionBlockName(const cad::EntityRecord& r);
// Whether it names one: asked for every entity painted, without a copy.
bool drawnByBlock(const cad::EntityRecord& r);

// A closed filled arrowhead: its tip at `tip`, pointing along (dx, dy),
// `size` long and a third of that wide.
Triangle arrowhead(const cad::Point& tip, double dx, double dy, double size);

struct LeaderShape {
    std::vector<geom::Curve> curves;
    std::optional<Triangle> arrow; // filled
};
// Leader types: 0 straight, 1 spline, 2 straight with arrow, 3 spline with arrow.
LeaderShape leaderShape(const cad::LeaderData& l, double arrowSize);
double leaderArrowSize(DrawingLookup& look, const cad::LeaderData& l);

// `d`: the drawing it belongs to, where a record names a block or a style by
// its handle (a multileader's block, a multiline's style); may be null.
ForeignShape foreignShape(const cad::ForeignData& f, const cad::DocumentState* d = nullptr);
// Records a file nests after an entity (a polyline's vertices, an insertion's
// attributes), kept among its tags after a 0 tag naming them.
std::vector<cad::ForeignData> nestedRecords(std::span<const cad::RawTag> tags,
                                            const std::string& type);
// A text of another program's file: a TEXT, an attribute of a block
// reference (an ATTRIB following an INSERT), or an attribute definition
// outside a block, which shows its tag.
struct AttributeText {
    cad::TextData text;
    int mirror = 0; // 2: backwards, 4: upside down
    std::string layer = "0";
    int color = 256;
    bool visible = true;
    std::optional<QTransform> placement; // from its own plane to the plan
};
enum class TextRecord { Text, Attribute, Definition };
std::optional<AttributeText> recordText(std::span<const cad::RawTag> tags, TextRecord kind);
// The visible attributes a block reference read from a file carries.
std::vector<AttributeText> insertAttributes(const cad::EntityRecord& r);

// The arc a polyline segment with a bulge (tangent of a quarter of its angle) runs on.
geom::Curve bulgeSegment(const cad::Point& a, const cad::Point& b, double bulge);

// From a block definition's coordinates to those of the reference's owner.
QTransform blockTransform(const cad::BlockReferenceData& r, const cad::BlockState& def);

// A curve under an affine map: lines and arcs stay so under rotation, uniform
// scale and mirroring; otherwise arcs become chains of short lines.
void mapCurve(const geom::Curve& c, const QTransform& t, std::vector<geom::Curve>& out);
cad::Point mapPoint(const QTransform& t, const cad::Point& p);

// The boundary loops of a hatch, each chained end to end.
std::vector<std::vector<geom::Curve>> hatchLoops(const cad::HatchData& h);
// Points along a chain of curves; arcs are split so that no chord strays more
// than tolerance from the arc.
std::vector<cad::Point> flatten(const std::vector<geom::Curve>& chain, double tolerance);

struct Outline {
    std::vector<geom::Curve> curves;
    std::vector<std::vector<cad::Point>> areas; // their inside counts as the entity
};
// Where an outline is wanted and how much of it: the contents of a block
// reference that lie outside the region are left out, a block inside itself
// adds nothing, and no more entities inside references are visited than the
// budget allows, however deep and wide the nesting.
struct OutlineScope {
    std::optional<cad::Box> region; // drawing coordinates; none: everywhere
    double budget = 200000;
    std::vector<const cad::BlockState*> chain; // the definitions being walked
};
// Appends the outline of r, mapped by toDrawing (identity in model space).
void appendOutline(DrawingLookup& look, const cad::EntityRecord& r, const QTransform& toDrawing,
                   Outline& out, OutlineScope& scope, int depth = 0);
void appendOutline(DrawingLookup& look, const cad::EntityRecord& r, const QTransform& toDrawing,
                   Outline& out);

// The box an entity covers when drawn; empty for records with nothing to draw.
// A construction line or ray gives its base point (see unbounded()).
std::optional<cad::Box> displayExtents(DrawingLookup& look, const cad::EntityRecord& r);
// Whether the entity runs on without end (construction lines, rays): drawn
// wherever the view is.
bool unbounded(const cad::EntityRecord& r);
// Where an entity lies when it has nothing to draw: its first point.
std::optional<cad::Point> positionOf(const cad::EntityRecord& r);

bool pointInPolygon(const std::vector<cad::Point>& poly, const cad::Point& p);

} // namespace host
