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
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// The drawable part of a record the database keeps as it came from another
// program (polylines, points, solids, ellipses, splines, multi-line texts,
// hatches the database does not model, such as those bounded by polylines).
struct ForeignShape {
    std::vector<geom::Curve> curves;
    cad::Rare<cad::HatchData> hatch;                  // drawn as the host's own hatches
    std::vector<std::vector<geom::Curve>> hatchLoops; // its loops, chained
    std::vector<std::vector<cad::Point>> polylines; // flattened curves (ellipses, splines)
    std::vector<std::vector<cad::Point>> fills;     // filled polygons
    std::vector<cad::Point> points;
    cad::Rare<cad::TextData> text;
    int textMirror = 0;         // of an attribute definition: 2 backwards, 4 upside down
    cad::Rare<MTextData> mtext; // laid out by the shape cache, which knows the styles
    // Its pieces once the cache has laid them out for the index (kept with them).
    const std::vector<TextLayout>* mtextPieces = nullptr;
    std::vector<InfiniteLine> infinite;
    std::vector<std::vector<cad::Point>> masks; // wipeouts: painted in the background colour
    cad::Rare<RasterPlacement> raster;          // an image: its frame is among the curves
    // Block references drawn by other kinds of record: each cell of a multiple
    // insert, the block of a table.
    std::vector<cad::BlockReferenceData> references;
    bool empty() const {
        return curves.empty() && polylines.empty() && fills.empty() && points.empty() && !text &&
               !mtext && hatchLoops.empty() && infinite.empty() && masks.empty() &&
               references.empty();
    }
};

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

// What a block definition amounts to: the box of its contents in its own
// coordinates, and how many entities drawing it whole visits, those of the
// references it holds included (a reference to a block that holds it adds
// nothing: such a cycle is a damaged file).
struct BlockSummary {
    std::optional<cad::Box> extents;
    double entities = 0;
    // The kept shape of each of its entities in their order (see shapeOf):
    // references drawn by the thousand look none of them up.
    std::vector<const void*> shapes;
};

// An attribute of a block reference ready for painting: its text laid out, on
// its own layer and in its own colour.
struct PreparedAttribute {
    TextLayout layout;
    std::string layer;
    int color = 256;
};

// Shapes that take time to work out (texts, dimensions, records of other
// programs, hatch loops, block summaries), kept per entity or per block
// definition while the drawing's revision stays the same. The entities of a
// block definition are shared by all its references, so each is worked out once.
class ShapeCache {
public:
    ShapeCache() = default;
    // The cache of one painting thread among several: it reads what `base`
    // holds, which must not change meanwhile, and keeps what it works out
    // itself until the base absorbs it.
    explicit ShapeCache(const ShapeCache* base) : base_(base) {}
    void absorb(ShapeCache& other); // takes what other worked out and this lacks
    bool overlay() const { return base_ != nullptr; }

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
    // What a painter takes for an entity, as the spatial index keeps it: the
    // shape of a record of another program, the layout of a text, the
    // attributes of a block reference; null for the rest.
    const void* shapeOf(DrawingLookup& look, const cad::EntityRecord& r);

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

struct LeaderShape {
    std::vector<geom::Curve> curves;
    std::optional<Triangle> arrow; // filled
};
// Leader types: 0 straight, 1 spline, 2 straight with arrow, 3 spline with arrow.
LeaderShape leaderShape(const cad::LeaderData& l, double arrowSize);
double leaderArrowSize(DrawingLookup& look, const cad::LeaderData& l);

ForeignShape foreignShape(const cad::ForeignData& f);
// Records a file nests after an entity (a polyline's vertices, an insertion's
// attributes), kept among its tags after a 0 tag naming them.
std::vector<cad::ForeignData> nestedRecords(std::span<const cad::RawTag> tags,
                                            const std::string& type);
// An attribute of a block reference (an ATTRIB following an INSERT), or an
// attribute definition outside a block, which shows its tag.
struct AttributeText {
    cad::TextData text;
    int mirror = 0; // 2: backwards, 4: upside down
    std::string layer = "0";
    int color = 256;
    bool visible = true;
};
std::optional<AttributeText> attributeText(std::span<const cad::RawTag> tags, bool definition);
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
