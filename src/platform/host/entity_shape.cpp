/*
 * Turns drawing records into plain geometry (curves, filled areas, laid-out text) and into the
 * boxes they cover. DrawingLookup resolves names for layers, styles, linetypes and blocks, and
 * works through a ShapeCache that holds laid-out shapes by record and summaries by block. A record
 * kept as DXF tags goes through foreignShape, which leaves its coordinates in the record's own
 * plane beside a placement; appendOutline and displayExtents apply that placement and the
 * transforms of enclosing blocks afterwards. Block summaries are made innermost first, so that a
 * definition finds the summaries of what it uses ready. References and pointers handed out lead
 * into the cache or the document, so they end with a clear, a forget or the removal of what they
 * point to.
 */
#include "platform/host/entity_shape.h"

#include "platform/cad/dxf_kept.h"
#include "platform/cad/dxf_linetypes.h"
#include "platform/cad/dxf_tags.h"
#include "platform/cad/spline.h"
#include "platform/host/foreign_shapes.h"
#include "platform/host/record_tags.h"
#include "platform/host/text_layout.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <charconv>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <numbers>
#include <tuple>
#include <unordered_set>

namespace host {

namespace {

using cad::Point;
using geom::CircularArc;
using geom::Curve;
using geom::Segment;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Steps k units from a along (ux, uy). The distance is k only when (ux, uy) has unit length, and
// the height of a is dropped: results lie at z = 0.
Point add(const Point& a, double ux, double uy, double k) {
    return {a.x + ux * k, a.y + uy * k, 0};
}

// A variable the program set, or else the one the drawing's file gave.
std::optional<double> variable(const cad::DocumentState& d, const char* name) {
    // A name found here ends the search, so the file's value is not consulted behind it.
    auto it = d.variables.find(name);
    if (it != d.variables.end()) return it->second.toNumber();
    if (!d.dxfKept) return std::nullopt;
    // Header variables are kept with a leading dollar sign, so LTSCALE is looked up as $LTSCALE.
    // The first tag alone is read, and a value that does not parse counts as not set.
    const cad::DxfKeptVariable* v = d.dxfKept->variable(std::string("$") + name);
    double x = 0;
    if (!v || v->tags.empty() || !cad::dxf::parseReal(v->tags.front().value, x))
        return std::nullopt;
    return x;
}

// Begins the box at the first point instead of at the origin. An optional that is still empty
// after a walk therefore means that nothing was drawn, which is different from a box of no size.
void boxInclude(std::optional<cad::Box>& b, const Point& p) {
    if (!b)
        b = cad::Box{p, p};
    else
        b->include(p);
}

// The spline a CAD puts through a spline leader's vertices.
std::vector<Point> throughPoints(const std::vector<Point>& pts) {
    // One or two points make a straight line at most, so no spline is tried.
    if (pts.size() < 3) return pts;
    if (auto sp = geom::splineThroughPoints(pts)) {
        std::vector<Point> out = geom::flattenSpline(*sp);
        if (out.size() >= 2) return out;
    }
    // Reached when no spline could be put through the points or it flattened to fewer than two;
    // the leader then shows its straight path.
    return pts;
}

} // namespace

namespace {

} // namespace

// The base lies size behind the tip and spreads size / 6 to either side, so the head is three
// times as long as wide. With the tip at (0,0), direction (1,0) and size 6, the base corners are
// (-6,1) and (-6,-1). The direction points towards the tip and need not have unit length.
Triangle arrowhead(const Point& tip, double dx, double dy, double size) {
    const double len = std::hypot(dx, dy);
    // Without a direction there is nothing to divide by. The three equal corners still make a
    // Triangle, one without area, so callers need no special case.
    if (len == 0 || size <= 0) return {tip, tip, tip};
    const double ux = dx / len, uy = dy / len;
    const Point base = add(tip, ux, uy, -size);
    const double w = size / 6;
    return {tip, Point{base.x - uy * w, base.y + ux * w, 0},
            Point{base.x + uy * w, base.y - ux * w, 0}};
}

// ---- lookups ------------------------------------------------------------------------

DrawingLookup::DrawingLookup(const cad::DocumentState& d, ShapeCache* shapes)
    : doc_(d), shapes_(shapes ? shapes : &own_) {
    // Comes before any use of the cache: shapes of another drawing or of an older revision are
    // dropped here. Without a cache passed in, own_ serves and lives as long as this lookup.
    shapes_->validate(d);
    // Zero, negative or unreadable scales leave the member at its default.
    if (auto lt = variable(d, "LTSCALE"); lt && *lt > 0) ltscale_ = *lt;
    // Clamped as a double before the cast, because converting an out-of-range or non-finite double
    // to int is undefined in C++. The finite test is needed as well: clamp passes NaN through.
    if (auto m = variable(d, "PDMODE"); m && std::isfinite(*m))
        pointMode_ = static_cast<int>(std::clamp(*m, -32768.0, 32767.0));
    // Zero and negative sizes are taken over as they are; only non-finite ones are refused.
    if (auto s = variable(d, "PDSIZE"); s && std::isfinite(*s)) pointSize_ = *s;
    if (auto m = variable(d, "MEASUREMENT")) metric_ = *m != 0;
}

// Worked out on the first request and then served from dimStyles_. The key is the name as spelled,
// so two spellings of one style are worked out twice.
const cad::dxf::DimStyle& DrawingLookup::dimensionStyle(const std::string& name) {
    auto it = dimStyles_.find(name);
    if (it != dimStyles_.end()) return it->second;
    return dimStyles_.emplace(name, cad::dxf::dimStyleOf(doc_, name)).first->second;
}

// Collects one repeat of the dash pattern and the texts set into it. A name known neither to the
// drawing nor to the standard library gets an empty pattern with period 0, and that answer is kept
// too.
const DrawingLookup::LinetypeLook& DrawingLookup::linetype(const std::string& name) {
    auto it = linetypes_.find(name);
    if (it != linetypes_.end()) return it->second;
    // The drawing's own definition first, then the standard library's.
    LinetypeLook look;
    if (auto lt = doc_.findLinetype(name)) {
        look.pattern = lt->pattern;
        double at = 0;
        // at is the distance from the start of the pattern to the end of the current element. With
        // lengths 0.5 and -0.2 and a text on the second, the text sits at 0.7; gaps are negative,
        // hence the absolute values.
        for (const auto& e : cad::dxf::linetypeElements(lt->complexTags)) {
            at += std::abs(e.length);
            // Tested after the length was added: an element without text must still push the later
            // ones along.
            if (!(e.flags & 2) || e.text.empty() || !std::isfinite(at)) continue;
            // Its style, by the handle the file gave it: unknown, it stays a gap.
            const cad::TextStyleState* style = nullptr;
            // Handle 0 means no style and must not match a style that has no handle itself. Erased
            // styles are passed over.
            for (const auto& s : doc_.textStyles)
                if (s->alive && s->handle == e.style && e.style != 0) style = s.get();
            if (!style || !(e.scale > 0) || !std::isfinite(e.scale)) continue;
            cad::TextData t;
            t.text = e.text;
            t.styleName = style->name;
            // The element's scale multiplies the style's fixed height, or 1 when the style fixes
            // none: scale 0.1 with height 2.5 gives letters 0.25 high.
            t.height = e.scale * (style->height > 0 ? style->height : 1.0);
            t.widthFactor = style->width > 0 ? style->width : 1.0;
            t.obliqueAngle = style->obliqueAngle;
            look.texts.push_back(
                {layoutText(t, style), t.height, at, e.rotation, (e.flags & 1) != 0, e.dx, e.dy});
        }
    } else if (auto std = cad::dxf::standardLinetype(name)) {
        look.pattern.assign(std->pattern.begin(), std->pattern.end());
    }
    // The period counts dashes and gaps alike, so one repeat of 0.5, -0.2 is 0.7 long.
    for (double v : look.pattern)
        look.period += std::abs(v);
    // Without a finite, positive period the pattern does not repeat, and a text has no place along
    // the line.
    if (!(look.period > 0) || !std::isfinite(look.period)) look.texts.clear();
    return linetypes_.emplace(name, std::move(look)).first->second;
}

// Gives a layer for any name: an unknown one gets the drawing's first layer, so the drawing must
// hold at least one. The pointer kept belongs to the document.
const cad::LayerState& DrawingLookup::layer(const std::string& name) {
    // Entities come in runs on one layer: the last one asked for first.
    if (lastLayer_ && name == lastLayerName_) return *lastLayer_;
    // On the first request for a name the last-layer shortcut is not set; it is set here, from the
    // second request on.
    auto it = layers_.find(name);
    if (it != layers_.end()) {
        lastLayerName_ = name;
        lastLayer_ = it->second;
        return *it->second;
    }
    auto l = doc_.findLayer(name);
    // Noted in upper case, so that different spellings of one missing name make a single entry in
    // the cache's record of names not found.
    if (!l) shapes_->missed().layers.insert(cad::upper(name));
    const cad::LayerState* p = l ? l.get() : doc_.layers.front().get();
    layers_.emplace(name, p);
    return *p;
}

// An unknown name falls back to the drawing's first text style. The result is null when the
// drawing has no text style at all, and callers hand that null on to the text layout.
const cad::TextStyleState* DrawingLookup::textStyle(const std::string& name) {
    auto it = styles_.find(name);
    if (it != styles_.end()) return it->second;
    auto s = doc_.findTextStyle(name);
    // The fallback hides the miss from the caller, so it is noted here. The styles_ entry below
    // keeps this from being repeated for the same spelling.
    if (!s) shapes_->missed().styles.insert(cad::upper(name));
    const cad::TextStyleState* p =
        s ? s.get() : (doc_.textStyles.empty() ? nullptr : doc_.textStyles.front().get());
    styles_.emplace(name, p);
    return p;
}

// Null stands for a block that is missing or erased, and there is no fallback as there is for
// layers and styles. The null is kept in blocks_, so a missing block is searched for once per
// spelling in this lookup.
const cad::BlockState* DrawingLookup::block(const std::string& name) {
    auto it = blocks_.find(name);
    if (it != blocks_.end()) return it->second;
    const std::shared_ptr<cad::BlockState> b = doc_.findBlock(name);
    // An erased definition may still be found by name; it counts as missing. The raw pointer stays
    // good only as long as the document keeps the block.
    const cad::BlockState* p = b && b->alive ? b.get() : nullptr;
    if (!p) shapes_->missed().blocks.insert(cad::upper(name));
    blocks_.emplace(name, p);
    return p;
}

// The box in the block's own coordinates, before any reference moves it. The first request
// summarizes the block and those it uses; empty means that the block draws nothing.
std::optional<cad::Box> DrawingLookup::blockExtents(const cad::BlockState& b) {
    return shapes().block(*this, b).extents;
}

// The definition an entity draws through, whichever way it names it: a reference, a dimension with
// its own block, or a multiple insert or table. ShapeCache::block relies on this to find what must
// be summarized first, so a new kind of record that draws a block has to be answered here too.
const cad::BlockState* DrawingLookup::nestedBlock(const cad::EntityRecord& r) {
    if (auto ref = std::get_if<cad::BlockReferenceData>(&r.geometry)) return block(ref->name);
    // A dimension may name a block that is gone. dimensionDrawing then builds graphics from its
    // data where it has them, and the block here is null.
    if (drawnByBlock(r)) return shapes().dimension(*this, r).block;
    if (r.type == cad::EntityType::Foreign)
        if (const auto& m = shapes().foreign(r).lattice) return block(m->first.name);
    return nullptr;
}

// ---- multiple inserts ------------------------------------------------------------------

Point Lattice::rowStep() const {
    // Rows advance along the insert's rotated y axis and columns along its rotated x axis. At a
    // rotation of 90 degrees a row spacing of 3 steps by (-3, 0). The insert's scales do not enter
    // the spacing.
    return {-rowSpacing * std::sin(first.rotation), rowSpacing * std::cos(first.rotation), 0};
}

// At a rotation of 90 degrees a column spacing of 4 steps by (0, 4).
Point Lattice::columnStep() const {
    return {columnSpacing * std::cos(first.rotation), columnSpacing * std::sin(first.rotation), 0};
}

// Rows and columns count from 0, so (0, 0) is the insertion point itself. With insertion (10,5),
// no rotation, column spacing 4 and row spacing 3, row 2 column 1 lies at (14,11).
Point Lattice::cellPoint(int row, int column) const {
    const Point r = rowStep(), k = columnStep();
    return {first.insertionPoint.x + row * r.x + column * k.x,
            first.insertionPoint.y + row * r.y + column * k.y, first.insertionPoint.z};
}

// Scales, rotation and block name are the same throughout the lattice; the insertion point alone
// differs.
cad::BlockReferenceData Lattice::cell(int row, int column) const {
    cad::BlockReferenceData c = first;
    c.insertionPoint = cellPoint(row, column);
    return c;
}

// The steps are constant, so the cells at the four corners bound the cells between them, even with
// negative spacing. displayExtents uses this to get by with four cells however many there are. In
// a lattice of one row or one column, corners coincide.
std::array<cad::BlockReferenceData, 4> Lattice::corners() const {
    return {cell(0, 0), cell(0, columns - 1), cell(rows - 1, 0), cell(rows - 1, columns - 1)};
}

// ---- dimensions and leaders ----------------------------------------------------------

namespace {

// The name of the block a dimension is drawn by, read where the record holds it.
std::string_view dimensionBlockOf(const cad::EntityRecord& r) {
    // The view returned points into the record's own text. It must not outlive the record or a
    // change of it.
    if (r.type == cad::EntityType::Foreign) {
        const auto& f = std::get<cad::ForeignData>(r.geometry);
        if (f.dxfName.size() != 9 || f.dxfName != "DIMENSION") return {};
        // The first tag with code 2 decides, even when its value is empty.
        for (const auto& t : f.tags)
            if (t.code == 2) return t.value.view();
        return {};
    }
    const auto* d = cad::geometryIf<cad::DimensionData>(&r.geometry);
    return d ? std::string_view(d->geometryBlock) : std::string_view();
}

} // namespace

// Tells that a block is named, not that it exists. Callers still have to deal with a null block.
bool drawnByBlock(const cad::EntityRecord& r) {
    return !dimensionBlockOf(r).empty();
}

std::string dimensionBlockName(const cad::EntityRecord& r) {
    return std::string(dimensionBlockOf(r));
}

// A dimension is drawn by its block when that can be found. Otherwise records are generated from
// its data and style. A dimension kept as foreign tags has no such data, so without its block the
// drawing comes back empty.
DimensionDrawing dimensionDrawing(DrawingLookup& look, const cad::EntityRecord& r) {
    DimensionDrawing out;
    const std::string& name = dimensionBlockName(r);
    if (!name.empty())
        if ((out.block = look.block(name))) return out;
    const auto* d = cad::geometryIf<cad::DimensionData>(&r.geometry);
    if (!d) return out;
    out.records = cad::dxf::dimensionGraphics(r.type, *d, look.dimensionStyle(d->styleName));
    return out;
}

// ---- shapes kept between passes ------------------------------------------------------

void ShapeCache::validate(const cad::DocumentState& d) {
    // Both must match: the address alone would keep shapes from before an edit, and the revision
    // alone could equal that of another drawing.
    if (doc_ == &d && revision_ == d.revision) return;
    // Comes before the two assignments, since clear() sets doc_ to null.
    clear();
    doc_ = &d;
    revision_ = d.revision;
}

// Drops one record from the seven maps keyed by record. foreign_ and mtexts_ go together because a
// foreign shape may hold a pointer into mtexts_. Block summaries are left as they are.
void ShapeCache::forget(const cad::EntityRecord* r) {
    dimensions_.erase(r);
    texts_.erase(r);
    foreign_.erase(r);
    mtexts_.erase(r);
    attributes_.erase(r);
    pictures_.erase(r);
    hatches_.erase(r);
}

// Takes over the new revision without clearing, where validate would throw everything away. This
// is right only when the records that changed have been forgotten; shapes still held are taken as
// current from here on. Another drawing clears the cache all the same.
void ShapeCache::advance(const cad::DocumentState& d) {
    if (doc_ != &d) {
        clear();
        doc_ = &d;
    }
    revision_ = d.revision;
}

// Moves another cache's shapes into this one. Where both hold a record, this cache's shape stays
// and the other's remains behind in the other cache.
void ShapeCache::absorb(ShapeCache& other) {
    std::vector<const cad::EntityRecord*> withText;
    // Collected before the merges, which empty other.foreign_. Records already held here are left
    // out, as their shapes are not replaced.
    for (const auto& [r, f] : other.foreign_)
        if (f.mtext && !foreign_.count(r)) withText.push_back(r);
    dimensions_.merge(other.dimensions_);
    texts_.merge(other.texts_);
    foreign_.merge(other.foreign_);
    mtexts_.merge(other.mtexts_);
    attributes_.merge(other.attributes_);
    pictures_.merge(other.pictures_);
    hatches_.merge(other.hatches_);
    missed_.layers.merge(other.missed_.layers);
    missed_.styles.merge(other.missed_.styles);
    missed_.blocks.merge(other.missed_.blocks);
    // The text pieces have now arrived in this cache as well, so the shapes that came over can
    // point at them. at() finds each record, because it was absent here before and has just been
    // merged in.
    if (!overlay())
        for (const cad::EntityRecord* r : withText)
            if (auto m = mtexts_.find(r); m != mtexts_.end())
                foreign_.at(r).mtextPieces = &m->second;
}

// Lifts a record's laid-out shape out of this cache, which no longer holds it afterwards. put() is
// the counterpart that stores it in another cache.
LaidOutShape ShapeCache::take(const cad::EntityRecord& r) {
    LaidOutShape out;
    // Extracting the node takes the entry away and lets its value be moved instead of copied.
    const auto from = [&](auto& map) {
        auto node = map.extract(&r);
        return node ? std::optional(std::move(node.mapped())) : std::nullopt;
    };
    if (auto t = from(texts_)) out.shape = std::move(*t);
    if (auto f = from(foreign_)) {
        // The pieces travel on their own in out.mtext. The old pointer would lead into a map entry
        // that is removed below.
        f->mtextPieces = nullptr;
        out.shape = std::move(*f);
    }
    if (auto a = from(attributes_)) out.shape = std::move(*a);
    if (auto m = from(mtexts_)) out.mtext = std::move(*m);
    return out;
}

// Stores what take() handed out. A shape already held for the record is kept, and the one passed
// in is dropped. The reference returned is to the stored shape.
ShapeRef ShapeCache::put(const cad::EntityRecord& r, LaidOutShape&& s) {
    if (auto* t = std::get_if<TextLayout>(&s.shape)) texts_.try_emplace(&r, std::move(*t));
    if (auto* a = std::get_if<std::vector<PreparedAttribute>>(&s.shape))
        attributes_.try_emplace(&r, std::move(*a));
    // Stored before the foreign shape, whose pointer to the pieces is looked up in mtexts_ just
    // after.
    if (s.mtext) mtexts_.try_emplace(&r, std::move(*s.mtext));
    if (auto* f = std::get_if<ForeignShape>(&s.shape)) {
        auto [it, added] = foreign_.try_emplace(&r, std::move(*f));
        if (it->second.mtext && !it->second.mtextPieces && !overlay())
            if (auto m = mtexts_.find(&r); m != mtexts_.end()) it->second.mtextPieces = &m->second;
    }
    return kept(r);
}

// Looks up without laying anything out, unlike shapeOf. An empty reference means that the record
// has not been laid out yet, or that its type has no such shape.
ShapeRef ShapeCache::kept(const cad::EntityRecord& r) const {
    switch (r.type) {
    case cad::EntityType::Foreign:
        if (auto f = held(&ShapeCache::foreign_, &r)) return ShapeRef(*f);
        break;
    case cad::EntityType::Text:
        if (auto t = held(&ShapeCache::texts_, &r)) return ShapeRef(*t);
        break;
    case cad::EntityType::BlockReference:
        if (auto a = held(&ShapeCache::attributes_, &r)) return ShapeRef(*a);
        break;
    default:
        break;
    }
    return {};
}

// The summary's references may lead into the cache it was made in, so they are made again from the
// shapes held here. The records' shapes have to be put first, or their references come out empty.
void ShapeCache::putSummary(const cad::BlockState& b, BlockSummary s) {
    s.shapes.clear();
    s.shapes.reserve(b.count());
    // One entry for each record in the order of the walk, empty ones included, so that position in
    // the list matches position in the block.
    b.forEach([&](const std::shared_ptr<cad::EntityRecord>& r) { s.shapes.push_back(kept(*r)); });
    blocks_.insert_or_assign(&b, std::move(s));
}

void ShapeCache::clear() {
    dimensions_.clear();
    texts_.clear();
    foreign_.clear();
    mtexts_.clear();
    attributes_.clear();
    pictures_.clear();
    hatches_.clear();
    blocks_.clear();
    missed_ = {};
    // Counts the clears and is not set back, so a changed number shows that shapes taken earlier
    // are gone.
    ++generation_;
    // With no drawing set, the next validate() or advance() starts afresh whatever the revision,
    // so revision_ can stay as it is.
    doc_ = nullptr;
}

// Translates a record's tags once and keeps the result. The record must hold ForeignData: std::get
// throws otherwise. doc_ is handed on, so the cache should have been validated first.
const ForeignShape& ShapeCache::foreign(const cad::EntityRecord& r) {
    if (auto v = held(&ShapeCache::foreign_, &r)) return *v;
    return foreign_.emplace(&r, foreignShape(std::get<cad::ForeignData>(r.geometry), doc_))
        .first->second;
}

// The texts a reference carries along, laid out in the coordinates the reference itself lies in. A
// reference without attributes keeps an empty list, so its tags are not read again.
const std::vector<PreparedAttribute>& ShapeCache::attributes(DrawingLookup& look,
                                                            const cad::EntityRecord& r) {
    if (auto v = held(&ShapeCache::attributes_, &r)) return *v;
    std::vector<PreparedAttribute> out;
    for (auto& a : insertAttributes(r)) {
        // The layout copies what it needs from a.text before the layer name is moved out of a
        // below.
        TextLayout l = layoutText(a.text, look.textStyle(a.text.styleName), a.mirror);
        // In a Qt product the left transform is applied first: the text is laid out in its own
        // plane, and the plane is then placed in the drawing.
        if (a.placement) l.toDrawing = l.toDrawing * *a.placement;
        out.push_back({std::move(l), std::move(a.layer), a.color});
    }
    return attributes_.emplace(&r, std::move(out)).first->second;
}

namespace {

// The picture an image definition names: at its stored path (relative to the
// drawing when not absolute), or by its file name beside the drawing.
std::optional<QImage> loadPicture(const cad::DocumentState& d, const RasterPlacement& rp) {
    // The handle is hexadecimal text, so 1A is object 26. Without a readable handle, or without
    // data kept from the file, there is no definition to look in.
    std::uint64_t handle = 0;
    const auto& h = rp.definition;
    if (!d.dxfKept || h.empty() ||
        std::from_chars(h.data(), h.data() + h.size(), handle, 16).ec != std::errc())
        return std::nullopt;
    std::string stored;
    for (const auto& o : d.dxfKept->objects)
        if (o.handle == handle && o.type == "IMAGEDEF")
            for (const auto& t : o.tags)
                if (t.code == 1) stored = t.value;
    if (stored.empty()) return std::nullopt;
    const QString path = QString::fromStdString(stored);
    // A drawing not saved yet has no folder, which leaves an absolute path as the only one that
    // can be tried.
    const QString folder = d.fullName.empty()
                               ? QString()
                               : QFileInfo(QString::fromStdString(d.fullName)).absolutePath();
    QStringList candidates;
    QString unix = path;
    // Files written on Windows hold backslashes, which other systems do not take as separators.
    // For C:\scans\plan.png the last section is plan.png, which is then looked for beside the
    // drawing.
    unix.replace('\\', '/');
    if (QFileInfo(unix).isAbsolute())
        candidates << unix;
    else if (!folder.isEmpty())
        candidates << folder + '/' + unix;
    if (!folder.isEmpty()) candidates << folder + '/' + unix.section('/', -1);
    // The order matters: the stored path comes before the file beside the drawing. A file that
    // exists but cannot be decoded does not end the search.
    for (const QString& c : candidates) {
        if (!QFileInfo(c).isFile()) continue;
        QImageReader reader(c);
        QImage img = reader.read();
        if (!img.isNull()) return img;
    }
    return std::nullopt;
}

} // namespace

// Null means that there is no picture to show. The pointer leads into the cache and ends with the
// record's entry.
const QImage* ShapeCache::picture(DrawingLookup& look, const cad::EntityRecord& r) {
    const std::optional<QImage>* img = held(&ShapeCache::pictures_, &r);
    // Two kinds of empty are kept apart: no entry means not tried yet, an empty entry means tried
    // without success. Keeping the second spares the disk a new search at each request.
    if (!img) {
        std::optional<QImage> loaded;
        if (const auto& rp = foreign(r).raster) loaded = loadPicture(look.document(), *rp);
        img = &pictures_.emplace(&r, std::move(loaded)).first->second;
    }
    return *img ? &**img : nullptr;
}

// The laid-out pieces of a multi-line text. For other foreign records the list is empty and is
// kept that way. The record must hold ForeignData, as for foreign().
const std::vector<TextLayout>& ShapeCache::mtext(DrawingLookup& look, const cad::EntityRecord& r) {
    if (auto v = held(&ShapeCache::mtexts_, &r)) return *v;
    std::vector<TextLayout> pieces;
    if (const auto& m = foreign(r).mtext) pieces = layoutMText(*m, look.textStyle(m->styleName));
    return mtexts_.emplace(&r, std::move(pieces)).first->second;
}

// For hatches the database holds as such. The loops of a HATCH kept as tags are in its
// ForeignShape.
const std::vector<std::vector<Curve>>& ShapeCache::hatch(const cad::EntityRecord& r) {
    if (auto v = held(&ShapeCache::hatches_, &r)) return *v;
    return hatches_.emplace(&r, hatchLoops(cad::geometryAs<cad::HatchData>(r.geometry))).first->second;
}

// Gives the summary of a block after making those of the blocks it reaches. If A uses B and B uses
// C, they are summarized in the order C, B, A.
const BlockSummary& ShapeCache::block(DrawingLookup& look, const cad::BlockState& root) {
    if (auto v = held(&ShapeCache::blocks_, &root)) return *v;
    // The definitions it uses first, without recursion: a file may nest blocks
    // thousands deep. A definition still open when met again is a cycle.
    struct Frame {
        // A definition whose summary is under way, with the blocks it uses and the next one to
        // look at. A block used several times appears several times in uses.
        const cad::BlockState* block;
        std::vector<const cad::BlockState*> uses;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    std::unordered_set<const cad::BlockState*> open;
    // Finds what a block uses as it is opened. nestedBlock may translate foreign records and
    // prepare dimensions here, and the summary then finds them in the cache.
    const auto push = [&](const cad::BlockState* b) {
        Frame f{b, {}};
        b->forEach([&](const std::shared_ptr<cad::EntityRecord>& r) {
            if (const cad::BlockState* u = look.nestedBlock(*r)) f.uses.push_back(u);
        });
        open.insert(b);
        stack.push_back(std::move(f));
    };
    push(&root);
    while (!stack.empty()) {
        // This reference goes stale as soon as push() grows the stack. That is why next is
        // advanced before the push and the loop starts over directly after it.
        Frame& f = stack.back();
        if (f.next < f.uses.size()) {
            const cad::BlockState* u = f.uses[f.next++];
            // Skips blocks already summarized, so a shared block costs one summary. It also skips
            // open ones: if A uses B and B uses A, B is finished without A, and then A with B.
            if (!held(&ShapeCache::blocks_, u) && !open.count(u)) push(u);
            continue;
        }
        const cad::BlockState* b = f.block;
        // Everything the block uses is now summarized or is part of a cycle. The result is stored
        // before the user further down the stack gets its turn, since that one looks it up.
        blocks_[b] = summarize(look, *b);
        open.erase(b);
        stack.pop_back();
    }
    return blocks_.at(&root);
}

// Expects the summaries of the blocks used to be held already, and does not make them. Counts what
// the block draws with nested contents, joins the extents, and lists the shapes of its records.
BlockSummary ShapeCache::summarize(DrawingLookup& look, const cad::BlockState& b) {
    BlockSummary s;
    const auto include = [&](const cad::Box& box) {
        boxInclude(s.extents, box.min);
        boxInclude(s.extents, box.max);
    };
    b.forEach([&](const std::shared_ptr<cad::EntityRecord>& r) {
        // Counts the record itself; for a reference, the contents of its block come on top.
        s.entities += 1;
        const cad::BlockState* inner = look.nestedBlock(*r);
        const BlockSummary* it = inner ? held(&ShapeCache::blocks_, inner) : nullptr;
        if (inner && !it) return; // holds this one: adds nothing
        if (auto ref = std::get_if<cad::BlockReferenceData>(&r->geometry)) {
            if (!inner) return; // its block is missing: nothing to draw
            s.entities += it->entities;
            if (const auto& e = it->extents) {
                // A rotated box no longer has its extremes in two opposite corners, so all four
                // are mapped. A unit square turned by 45 degrees gives a box about 1.41 wide.
                const QTransform t = blockTransform(*ref, *inner);
                for (const Point& c :
                     {e->min, e->max, Point{e->min.x, e->max.y, 0}, Point{e->max.x, e->min.y, 0}})
                    boxInclude(s.extents, mapPoint(t, c));
            }
            return;
        }
        if (inner) {
            // A double, because rows and columns may each be 32767: that is over a thousand
            // million cells before multiplying by the contents of each.
            double cells = 1; // a multiple insert draws its block in each
            if (r->type == cad::EntityType::Foreign)
                if (const auto& m = foreign(*r).lattice) cells = m->cells();
            s.entities += cells * it->entities;
        }
        // Finds the inner block's summary in the cache, so the extents of a lattice do not start
        // another descent.
        if (auto e = displayExtents(look, *r)) include(*e);
    });
    // A walk of its own, because the first one leaves early for some records, and those need their
    // place in the list too.
    s.shapes.reserve(b.count());
    b.forEach([&](const std::shared_ptr<cad::EntityRecord>& r) { s.shapes.push_back(shapeOf(look, *r)); });
    return s;
}

// Lays a record out if need be and refers to the result. Types without a laid-out shape give an
// empty reference and are drawn from their data.
ShapeRef ShapeCache::shapeOf(DrawingLookup& look, const cad::EntityRecord& r) {
    switch (r.type) {
    case cad::EntityType::Foreign: {
        const ForeignShape& s = foreign(r);
        if (s.mtext) {
            const std::vector<TextLayout>& pieces = mtext(look, r);
            // Found without a lookup at each frame. Not in a thread's own
            // cache: its shapes are taken elsewhere, without their places.
            if (!s.mtextPieces && !overlay())
                if (auto f = foreign_.find(&r); f != foreign_.end())
                    f->second.mtextPieces = &pieces;
        }
        return ShapeRef(s);
    }
    case cad::EntityType::Text:
        return ShapeRef(text(look, r));
    case cad::EntityType::BlockReference:
        return ShapeRef(attributes(look, r));
    default:
        return {};
    }
}

// Prepares a dimension for drawing: either its block, or generated graphics sorted into curves,
// texts and fills. With a block the record list is empty and the three lists stay so.
const PreparedAnnotation& ShapeCache::dimension(DrawingLookup& look, const cad::EntityRecord& r) {
    if (auto v = held(&ShapeCache::dimensions_, &r)) return *v;
    PreparedAnnotation a;
    DimensionDrawing drawing = dimensionDrawing(look, r);
    a.block = drawing.block;
    for (const auto& e : drawing.records) {
        if (auto c = cad::curveOf(e)) {
            a.curves.push_back(*c);
        } else if (auto t = cad::geometryIf<cad::TextData>(&e.geometry)) {
            a.texts.push_back(layoutText(*t, look.textStyle(t->styleName)));
        } else if (auto f = std::get_if<cad::ForeignData>(&e.geometry)) {
            // Generated records without a database type of their own. Their curves and fills are
            // taken over; no document is passed, as these come from the dimension and not from a
            // file.
            ForeignShape s = foreignShape(*f);
            a.curves.insert(a.curves.end(), s.curves.begin(), s.curves.end());
            for (auto& fill : s.fills)
                a.fills.push_back(std::move(fill));
        }
    }
    return dimensions_.emplace(&r, std::move(a)).first->second;
}

// Laid out at the first request, with the style looked up by name, and then served from texts_.
const TextLayout& ShapeCache::text(DrawingLookup& look, const cad::EntityRecord& r) {
    if (auto v = held(&ShapeCache::texts_, &r)) return *v;
    const auto& t = cad::geometryAs<cad::TextData>(r.geometry);
    return texts_.emplace(&r, layoutText(t, look.textStyle(t.styleName))).first->second;
}

// Types 1 and 3 are smooth and types 2 and 3 carry an arrow, so type 0 is a plain line. Fewer than
// two vertices give an empty shape.
LeaderShape leaderShape(const cad::LeaderData& l, double arrowSize) {
    LeaderShape out;
    if (l.vertices.size() < 2) return out;
    // A spline leader: a smooth curve through the vertices.
    const std::vector<Point> pts =
        l.type == 1 || l.type == 3 ? throughPoints(l.vertices) : l.vertices;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        out.curves.push_back(Segment{pts[i], pts[i + 1]});
    // The arrow points from the second vertex to the first. The given vertices are used even for a
    // smooth leader, whose flattened points are much closer together.
    if (l.type == 2 || l.type == 3)
        out.arrow = arrowhead(l.vertices[0], l.vertices[0].x - l.vertices[1].x,
                            l.vertices[0].y - l.vertices[1].y, arrowSize);
    return out;
}

// The style's overall scale multiplies its arrow size: 2.5 at scale 10 gives 25. A scale of zero
// or less counts as 1, or the arrow would vanish or turn.
double leaderArrowSize(DrawingLookup& look, const cad::LeaderData& l) {
    const auto& st = look.dimensionStyle(l.styleName);
    return st.arrowSize * (st.scale > 0 ? st.scale : 1.0);
}

// ---- records of other programs --------------------------------------------------------

geom::Curve bulgeSegment(const Point& a, const Point& b, double bulge) {
    // The bulge is the tangent of a quarter of the arc's angle, positive for counter-clockwise.
    // From (0,0) to (2,0), a bulge of 1 gives half a turn with radius 1 about (1,0). A bulge of
    // 0.4142 gives a quarter turn with radius 1.414 about (1,1).
    const double chord = cad::distance(a, b);
    // As the bulge nears zero the radius grows without bound, and with a chord of zero the unit
    // direction below would divide by zero.
    if (std::abs(bulge) < 1e-12 || chord == 0) return Segment{a, b};
    const double theta = 4 * std::atan(bulge); // signed included angle
    const double radius = chord / (2 * std::sin(std::abs(theta) / 2));
    // The centre lies on the chord's bisector, left of the chord for a
    // counter-clockwise arc under half a turn.
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double ux = (b.x - a.x) / chord, uy = (b.y - a.y) / chord;
    // Signed distance from the chord's middle to the centre. Beyond half a turn the cosine turns
    // negative and moves the centre to the other side, so large arcs need no case of their own.
    const double h = radius * std::cos(std::abs(theta) / 2) * (theta > 0 ? 1 : -1);
    const Point c{mx - uy * h, my + ux * h, 0};
    const double sa = std::atan2(a.y - c.y, a.x - c.x), sb = std::atan2(b.y - c.y, b.x - c.x);
    // Counter-clockwise from a to b for a positive bulge, from b to a otherwise.
    if (theta > 0)
        return CircularArc{c, radius, geom::normalizeAngle(sa), geom::normalizeAngle(sb), false};
    // A CircularArc runs counter-clockwise, so here its start is b and its end is a. Code that
    // follows a chain of curves must allow for an arc met at its end, as flatten() does.
    return CircularArc{c, radius, geom::normalizeAngle(sb), geom::normalizeAngle(sa), false};
}

namespace {

// The bulge belongs to the edge from this vertex to the next; the last vertex's bulge shapes the
// closing edge.
struct Vertex {
    Point p;
    double bulge = 0;
};

} // namespace

std::vector<cad::ForeignData> nestedRecords(std::span<const cad::RawTag> tags,
                                            const std::string& type) {
    // Cuts a flat run of tags into records at each code 0. Tags before the first code 0 belong to
    // the owner and are passed over, as are records of other types. Two VERTEX records followed by
    // SEQEND give two results, without their code 0 tags.
    std::vector<cad::ForeignData> out;
    bool inside = false;
    for (const auto& t : tags) {
        if (t.code == 0) {
            inside = t.value == type;
            if (inside) out.push_back(cad::ForeignData{type, {}});
            continue;
        }
        if (inside) out.back().tags.push_back(t);
    }
    return out;
}

namespace {

// Joins the horizontal and vertical alignment into one number. Values 0 to 5 are horizontal on the
// baseline; top starts at 6, middle at 9 and bottom at 12. Centre (1) with middle (2) gives 10.
// Horizontal values above 2 have no vertical variants, so v is ignored for them.
int textAlignment(int h, int v) {
    h = std::clamp(h, 0, 5);
    if (v <= 0 || v > 3 || h > 2) return h;
    return (v == 3 ? 6 : v == 2 ? 9 : 12) + h;
}

// The boundary and pattern of a HATCH record: polyline paths (with bulges) and
// edge paths of lines, arcs and ellipses. A path it cannot follow leaves the
// hatch without loops.
std::optional<cad::HatchData> foreignHatch(std::span<const cad::RawTag> tags) {
    // Reads by a cursor that moves forward only, because the codes repeat and get their meaning
    // from their position. An empty result makes the caller treat the hatch as one without loops.
    cad::HatchData h;
    h.patternName = "SOLID";
    std::size_t i = 0;
    const std::size_t n = tags.size();
    // Takes the tag at the cursor only when its code matches. Otherwise the cursor stays, which
    // lets optional tags be asked for without losing the place.
    auto number = [&](int code) -> std::optional<double> {
        if (i >= n || tags[i].code != code) return std::nullopt;
        return Tags::toDouble(tags[i++].value);
    };
    auto point = [&](int codeX) -> std::optional<Point> {
        auto x = number(codeX);
        auto y = number(codeX + 10);
        if (!x || !y) return std::nullopt;
        return Point{*x, *y, 0};
    };
    int solid = 0;
    // The header runs up to code 91, the number of paths. Code 2 gives the pattern name and code
    // 70 the solid flag, which is applied at the end.
    for (; i < n && tags[i].code != 91; ++i) {
        if (tags[i].code == 2) h.patternName = tags[i].value;
        if (tags[i].code == 70) solid = Tags::toInt(tags[i].value, 0);
    }
    if (i >= n) return std::nullopt;
    const int paths = Tags::toInt(tags[i++].value, 0);
    // The count comes from the file and is not limited. Each round either uses up tags or returns,
    // so a count that is too large ends with the tags.
    for (int k = 0; k < paths; ++k) {
        if (i >= n || tags[i].code != 92) return std::nullopt;
        const int flags = Tags::toInt(tags[i++].value, 0);
        cad::HatchLoop loop;
        loop.outer = flags & 1;
        // Bit 2 marks a path given as a polyline; otherwise it is a list of single edges.
        if (flags & 2) {
            bool closed = false;
            // Passes over what stands before the vertex count and picks up the closed flag on the
            // way.
            for (; i < n && tags[i].code != 93; ++i)
                if (tags[i].code == 73) closed = Tags::toInt(tags[i].value, 0) != 0;
            if (i >= n) return std::nullopt;
            const int count = Tags::toInt(tags[i++].value, 0);
            std::vector<Vertex> v;
            for (int m = 0; m < count; ++m) {
                auto p = point(10);
                if (!p) return std::nullopt;
                // Asked for after each vertex, since files leave the bulge out for straight edges.
                const double bulge = number(42).value_or(0.0);
                v.push_back({*p, bulge});
            }
            for (std::size_t m = 0; m + 1 < v.size(); ++m)
                loop.edges.push_back(bulgeSegment(v[m].p, v[m + 1].p, v[m].bulge));
            // A boundary is closed whether or not its flag says so.
            if (v.size() > 2 && (closed || !(v.back().p == v.front().p)))
                loop.edges.push_back(bulgeSegment(v.back().p, v.front().p, v.back().bulge));
        } else {
            if (i >= n || tags[i].code != 93) return std::nullopt;
            const int edges = Tags::toInt(tags[i++].value, 0);
            // Each edge starts with code 72: 1 is a line, 2 an arc, 3 an ellipse and 4 a spline.
            // An edge of another kind gives up the whole hatch, because its length in tags is
            // unknown and the cursor would be lost.
            for (int m = 0; m < edges; ++m) {
                if (i >= n || tags[i].code != 72) return std::nullopt;
                const int kind = Tags::toInt(tags[i++].value, 0);
                if (kind == 1) {
                    auto a = point(10), b = point(11);
                    if (!a || !b) return std::nullopt;
                    loop.edges.push_back(Segment{*a, *b});
                } else if (kind == 2 || kind == 3) {
                    auto c = point(10);
                    if (!c) return std::nullopt;
                    std::optional<Point> major;
                    if (kind == 3 && !(major = point(11))) return std::nullopt;
                    // Read in the order of the declaration, which must stay the order of the tags
                    // in the file.
                    auto r = number(40), a0 = number(50), a1 = number(51), ccw = number(73);
                    if (!r || !a0 || !a1 || !ccw) return std::nullopt;
                    // A clockwise edge keeps its angles measured the other way round.
                    double s0 = *a0 * kPi / 180, s1 = *a1 * kPi / 180;
                    // Negating turns the angles the right way round, and swapping keeps the arc
                    // counter-clockwise. A clockwise edge from 0 to 90 degrees becomes -90 to 0,
                    // which is the arc from 270 to 360.
                    if (*ccw == 0) std::swap(s0, s1), s0 = -s0, s1 = -s1;
                    // Judged on the angles as given: after normalizing, both ends of a full turn
                    // are the same angle and the arc would seem empty.
                    const bool whole = std::abs(*a1 - *a0) >= 360;
                    if (!major) {
                        loop.edges.push_back(whole ? CircularArc{*c, *r, 0, 0, true}
                                                   : CircularArc{*c, *r, geom::normalizeAngle(s0),
                                                                 geom::normalizeAngle(s1), false});
                    } else {
                        // An ellipse (r: minor to major ratio) as short lines. Its
                        // angles are those of its end points seen from the centre,
                        // not the parameters of those points.
                        const double q = *r;
                        // Turns an angle seen from the centre into the ellipse's parameter. With
                        // ratio 0.5, 45 degrees becomes 63.4. atan2 answers within one turn, so
                        // the rounding puts the result back into the turn of a: 405 degrees
                        // becomes 423.4.
                        const auto parameter = [q](double a) {
                            // A ratio of zero or less would divide by zero or mirror the angle, so
                            // the angle is used as it is.
                            if (!(q > 0)) return a;
                            const double t = std::atan2(std::sin(a) / q, std::cos(a));
                            return t + kTwoPi * std::round((a - t) / kTwoPi);
                        };
                        s0 = parameter(s0);
                        s1 = parameter(s1);
                        // Set anew after the conversion, so that the ends of a full ellipse are
                        // exactly one turn apart and the outline closes.
                        if (whole) s1 = s0 + kTwoPi;
                        while (s1 <= s0) s1 += kTwoPi;
                        // The minor axis is the major one turned left by 90 degrees and shortened
                        // by q: (mx, my) becomes (-my, mx) times q.
                        const double mx = major->x, my = major->y;
                        auto at = [&](double a) {
                            return Point{c->x + mx * std::cos(a) - my * q * std::sin(a),
                                         c->y + my * std::cos(a) + mx * q * std::sin(a), 0};
                        };
                        // Asks for 96 pieces to a full turn, so a quarter gets 24, with 8 and 4096
                        // as the limits.
                        const int steps = pieceCount(96 * (s1 - s0) / kTwoPi, 8, 4096);
                        for (int k2 = 0; k2 < steps; ++k2)
                            loop.edges.push_back(Segment{at(s0 + (s1 - s0) * k2 / steps),
                                                         at(s0 + (s1 - s0) * (k2 + 1) / steps)});
                    }
                } else if (kind == 4) {
                    // Degree, knots, control points (weighted when rational),
                    // then fit points and end tangents in newer files.
                    auto degree = number(94), rational = number(73), periodic = number(74),
                         nk = number(95), nc = number(96);
                    // Each knot and control point takes at least one tag, so a count above the
                    // number of tags cannot be right. Testing this first keeps large values away
                    // from the casts to int below.
                    if (!degree || !rational || !periodic || !nk || !nc || *nk < 0 || *nc < 0 ||
                        *nk > static_cast<double>(n) || *nc > static_cast<double>(n))
                        return std::nullopt;
                    std::vector<double> knots, weights;
                    std::vector<Point> ctrl, fit;
                    for (int k2 = 0; k2 < static_cast<int>(*nk); ++k2) {
                        auto v = number(40);
                        if (!v) return std::nullopt;
                        knots.push_back(*v);
                    }
                    for (int k2 = 0; k2 < static_cast<int>(*nc); ++k2) {
                        auto p = point(10);
                        if (!p) return std::nullopt;
                        ctrl.push_back(*p);
                        // A missing weight counts as 1, so that a rational spline has one weight
                        // for each control point.
                        if (*rational != 0) weights.push_back(number(42).value_or(1.0));
                    }
                    std::optional<Point> t0, t1;
                    if (i < n && tags[i].code == 97) {
                        const int nf = Tags::toInt(tags[i++].value, 0);
                        for (int k2 = 0; k2 < nf && k2 < static_cast<int>(n); ++k2) {
                            auto p = point(11);
                            if (!p) return std::nullopt;
                            fit.push_back(*p);
                        }
                        t0 = point(12);
                        t1 = point(13);
                    }
                    // By its control points; by its fit points when it has none
                    // that fit its knots, as a CAD draws it.
                    std::vector<Point> pts = geom::flattenSpline(
                        {static_cast<int>(std::clamp(*degree, 0.0, 11.0)), std::move(knots), std::move(ctrl),
                         std::move(weights)});
                    // The control points gave no curve, so the fit points are tried, with the end
                    // tangents where they were given.
                    if (pts.size() < 2)
                        if (auto sp = geom::splineThroughPoints(fit, t0, t1))
                            pts = geom::flattenSpline(*sp);
                    if (pts.size() < 2) return std::nullopt;
                    for (std::size_t k2 = 0; k2 + 1 < pts.size(); ++k2)
                        loop.edges.push_back(Segment{pts[k2], pts[k2 + 1]});
                } else {
                    return std::nullopt;
                }
            }
        }
        // The handles of the objects the boundary came from are not used. They are stepped over so
        // that the cursor stands on the next path's code 92.
        if (i < n && tags[i].code == 97) {
            const int sources = Tags::toInt(tags[i++].value, 0);
            for (int m = 0; m < sources && i < n && tags[i].code == 330; ++m)
                ++i;
        }
        // A path without edges would give an empty loop, so it is left out.
        if (!loop.edges.empty()) h.loops.push_back(std::move(loop));
    }
    // After the paths come the hatch type, the angle in degrees and the scale. Reading stops at
    // code 78, where the definition lines of the pattern begin.
    for (; i < n && tags[i].code != 78; ++i) {
        if (tags[i].code == 76) h.patternType = Tags::toInt(tags[i].value, 1);
        if (tags[i].code == 52) h.patternAngle = Tags::toDouble(tags[i].value).value_or(0) * kPi / 180;
        if (tags[i].code == 41) h.patternScale = Tags::toDouble(tags[i].value).value_or(1);
    }
    // The solid flag wins over whatever pattern name the header gave.
    if (solid & 1) h.patternName = "SOLID";
    if (h.loops.empty()) return std::nullopt;
    return h;
}

} // namespace

namespace {

// Like Tags::point, with the height read from codeX + 20: for code 10 that is 30. A missing height
// is 0, while a missing point stays missing.
std::optional<Point> point3(const Tags& t, int codeX) {
    auto p = t.point(codeX);
    if (p) p->z = t.number(codeX + 20).value_or(0.0);
    return p;
}

// A polyline's vertices with their widths: a lightweight one's own tags, or
// the vertex records that follow a POLYLINE (its header giving the widths a
// vertex does not).
std::vector<WideVertex> lightweightVertices(std::span<const cad::RawTag> tags, bool& wide) {
    // Code 10 opens a vertex and the codes after it fill it in, so order matters. Widths, bulges
    // and y values ahead of the first vertex have nowhere to go and are ignored.
    std::vector<WideVertex> v;
    std::optional<double> constant;
    bool ownWidths = false;
    for (const auto& t : tags) {
        // What follows a code 0 is another record and must not add vertices to this one.
        if (t.code == 0) break;
        const auto n = Tags::toDouble(t.value);
        if (!n) continue;
        switch (t.code) {
        case 10: v.push_back({{*n, 0, 0}}); break;
        case 20: if (!v.empty()) v.back().p.y = *n; break;
        case 42: if (!v.empty()) v.back().bulge = *n; break;
        case 40: if (!v.empty()) v.back().startWidth = *n, ownWidths = true; break;
        case 41: if (!v.empty()) v.back().endWidth = *n, ownWidths = true; break;
        case 43: constant = *n; break;
        default: break;
        }
    }
    // A constant width holds unless the vertices give their own.
    if (constant && *constant > 0 && !ownWidths)
        for (auto& x : v)
            x.startWidth = x.endWidth = *constant;
    // Tells the caller whether bands are to be made. Widths given by the vertices count even when
    // they are zero.
    wide = ownWidths || (constant && *constant > 0);
    return v;
}

} // namespace

// Sorts a record by its DXF name into the simple parts of a ForeignShape. A name not listed gives
// an empty shape, which draws nothing. Texts and inserts are only described here: layouts and
// block lookups need a DrawingLookup and follow later. doc may be null and is handed on for
// multilines and multileaders.
ForeignShape foreignShape(const cad::ForeignData& f, const cad::DocumentState* doc) {
    ForeignShape s;
    const Tags t(f);
    const std::string& n = f.dxfName;
    // Records whose coordinates are those of their own plane: that plane's plan.
    const auto inPlane = [&](int elevationCode) {
        // Sets the placement only when the plane gives one; without it the coordinates are used as
        // they stand. Records given in world coordinates must not call this, or they would be
        // moved a second time.
        if (auto p = recordPlane(f.tags, elevationCode).toPlan()) s.placement = *p;
    };
    if (n == "LWPOLYLINE" || n == "POLYLINE") {
        std::vector<WideVertex> v;
        int flags = 0;
        bool wide = false;
        if (n == "LWPOLYLINE") {
            v = lightweightVertices(f.tags, wide);
            flags = t.integer(70, 0);
            inPlane(38);
        } else {
            // The header's own point gives only the elevation: the vertices
            // follow as records.
            double w0 = 0, w1 = 0;
            int m = 0, nn = 0, sm = 0, sn = 0;
            for (const auto& tag : f.tags) {
                // The header ends at the first nested record. Reading on would take the widths and
                // flags of the vertices for the polyline's own.
                if (tag.code == 0) break;
                const int k = Tags::toInt(tag.value, 0);
                switch (tag.code) {
                case 70: flags = k; break;
                case 71: m = k; break;
                case 72: nn = k; break;
                case 73: sm = k; break;
                case 74: sn = k; break;
                case 40: w0 = Tags::toDouble(tag.value).value_or(0.0); break;
                case 41: w1 = Tags::toDouble(tag.value).value_or(0.0); break;
                default: break;
                }
            }
            const std::vector<cad::ForeignData> vertices = nestedRecords(f.tags, "VERTEX");
            // Returns before inPlane: the vertices are world points already.
            if (flags & 64) { // a polyface mesh, in the world
                polyfaceEdges(vertices, s.curves);
                return s;
            }
            if (flags & 16) { // a polygon mesh, M by N, in the world
                // Bit 16 on a vertex marks the control frame. The smoothed S by T points are used
                // when their number fits, then all points as M by N, and otherwise the frame. A 4
                // by 4 frame smoothed to 6 by 6 holds 16 and 36 points, and the 36 are drawn.
                std::vector<Point> all, frame, fitted;
                for (const auto& vertex : vertices)
                    if (auto p = point3(Tags(vertex), 10)) {
                        all.push_back(*p);
                        (Tags(vertex).integer(70, 0) & 16 ? frame : fitted).push_back(*p);
                    }
                // A smoothed one holds its surface's S by T points besides its frame.
                if (sm > 1 && sn > 1 && fitted.size() == static_cast<std::size_t>(sm) * sn)
                    polygonMeshEdges(fitted, sm, sn, flags & 1, flags & 32, s.curves);
                else if (all.size() == static_cast<std::size_t>(m) * nn)
                    polygonMeshEdges(all, m, nn, flags & 1, flags & 32, s.curves);
                else
                    polygonMeshEdges(frame, m, nn, flags & 1, flags & 32, s.curves);
                return s;
            }
            for (const auto& vertex : vertices) {
                const Tags vt(vertex);
                if (vt.integer(70, 0) & 16) continue; // spline frame
                auto p = vt.point(10);
                if (!p) continue;
                const auto sw = vt.number(40), ew = vt.number(41);
                // A width missing on the vertex comes from the header, while an explicit zero on
                // the vertex holds.
                v.push_back({*p, vt.number(42).value_or(0.0), sw.value_or(w0), ew.value_or(w1)});
                wide = wide || v.back().startWidth > 0 || v.back().endWidth > 0;
            }
            if (!(flags & 8)) inPlane(30); // a 3D polyline lies in the world
        }
        const bool closed = flags & 1;
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            s.curves.push_back(bulgeSegment(v[i].p, v[i + 1].p, v[i].bulge));
        if (closed && v.size() > 2)
            s.curves.push_back(bulgeSegment(v.back().p, v.front().p, v.back().bulge));
        // The bands are the filled width and come in addition to the centre line, which stays in
        // the curves.
        if (wide) polylineBands(v, closed, s.bands);
    } else if (n == "LINE") {
        // World points whatever the extrusion, which only directs a thickness.
        auto a = point3(t, 10), b = point3(t, 11);
        if (!a || !b) return s;
        s.curves.push_back(Segment{*a, *b});
        // A thickness extrudes the line along its normal. Seen from above, that shows only if the
        // normal leans out of z. With normal (1,0,0) and thickness 5 a second line appears 5 to
        // the right, joined to the first at both ends.
        const double h = t.number(39).value_or(0.0);
        const RecordPlane plane = recordPlane(f.tags);
        const double len = std::sqrt(plane.normal.x * plane.normal.x +
                                     plane.normal.y * plane.normal.y +
                                     plane.normal.z * plane.normal.z);
        // The upright normal (0,0,1) puts the second line exactly on the first, so nothing is
        // added.
        if (h != 0 && len > 0 && (plane.normal.x != 0 || plane.normal.y != 0)) {
            const double dx = plane.normal.x / len * h, dy = plane.normal.y / len * h;
            const Point a2{a->x + dx, a->y + dy, 0}, b2{b->x + dx, b->y + dy, 0};
            s.curves.push_back(Segment{a2, b2});
            s.curves.push_back(Segment{*a, a2});
            s.curves.push_back(Segment{*b, b2});
        }
    } else if (n == "POINT") {
        if (auto p = t.point(10)) s.points.push_back(*p);
    } else if (n == "SOLID" || n == "TRACE") {
        // The fourth corner is optional. When it is missing the third is used twice, which fills a
        // triangle.
        auto a = t.point(10), b = t.point(11), c = t.point(12), d = t.point(13);
        if (a && b && c)
            s.fills.push_back({*a, *b, d ? *d : *c, *c}); // the third and fourth corners cross
        inPlane(30);
    } else if (n == "3DFACE") {
        auto a = t.point(10), b = t.point(11), c = t.point(12), d = t.point(13);
        if (a && b && c) {
            std::vector<Point> p{*a, *b, *c};
            // A triangle is commonly stored with the third corner repeated as the fourth; adding
            // it would draw an edge without length.
            if (d && !(*d == *c)) p.push_back(*d);
            for (std::size_t i = 0; i < p.size(); ++i)
                s.curves.push_back(Segment{p[i], p[(i + 1) % p.size()]});
        }
    } else if (n == "ELLIPSE") {
        // World centre and major axis; the minor axis lies across the major in
        // the plane of the extrusion.
        auto c = point3(t, 10), m = point3(t, 11);
        const double ratio = t.number(40).value_or(1.0);
        double a0 = t.number(41).value_or(0.0), a1 = t.number(42).value_or(kTwoPi);
        if (c && m) {
            // An end at or before the start means that the arc runs through angle 0: from 270 to
            // 90 degrees it becomes 270 to 450.
            if (a1 <= a0) a1 += kTwoPi;
            const Point nz = unitVector(recordPlane(f.tags).normal);
            // The product has the length of the major axis, as the normal has unit length and lies
            // across it, so the ratio alone makes it the minor axis. A normal pointing down turns
            // the direction of travel round. Heights are dropped, which leaves a tilted ellipse in
            // its view from above.
            const Point across = crossProduct(nz, *m);
            const Point mi{across.x * ratio, across.y * ratio, 0};
            const int steps = pieceCount(96 * (a1 - a0) / kTwoPi, 8, 4096);
            std::vector<Point> pts;
            for (int i = 0; i <= steps; ++i) {
                const double a = a0 + (a1 - a0) * i / steps;
                const double ca = std::cos(a), sa = std::sin(a);
                pts.push_back({c->x + m->x * ca + mi.x * sa, c->y + m->y * ca + mi.y * sa, 0});
            }
            s.polylines.push_back(std::move(pts));
        }
    } else if (n == "SPLINE") {
        // Degree, knots, weights and control points; or, with no control
        // points that fit the knots, fit points and end tangents.
        geom::BSpline sp;
        // A missing degree is taken as cubic. The range keeps a damaged value from asking for a
        // spline of absurd degree.
        sp.degree = std::clamp(t.integer(71, 3), 0, 11);
        std::vector<Point> fit;
        std::optional<Point> t0, t1;
        // Points are put together from single tags: the x code opens one and the y code completes
        // the latest. The lists grow with the tags present; counts stated in the record are not
        // used.
        for (const auto& tag : f.tags) {
            if (tag.code == 0) break;
            auto v = Tags::toDouble(tag.value);
            if (!v) continue;
            switch (tag.code) {
            case 40: sp.knots.push_back(*v); break;
            case 41: sp.weights.push_back(*v); break;
            case 10: sp.control.push_back({*v, 0, 0}); break;
            case 20: if (!sp.control.empty()) sp.control.back().y = *v; break;
            case 11: fit.push_back({*v, 0, 0}); break;
            case 21: if (!fit.empty()) fit.back().y = *v; break;
            case 12: t0 = Point{*v, 0, 0}; break;
            case 22: if (t0) t0->y = *v; break;
            case 13: t1 = Point{*v, 0, 0}; break;
            case 23: if (t1) t1->y = *v; break;
            default: break;
            }
        }
        // Three attempts, each only if the one before gave fewer than two points: the control
        // points with their knots, a curve through the fit points, and last the bare control
        // points joined by lines.
        std::vector<Point> pts = geom::flattenSpline(sp);
        if (pts.size() < 2)
            if (auto through = geom::splineThroughPoints(fit, t0, t1))
                pts = geom::flattenSpline(*through);
        if (pts.size() < 2 && sp.control.size() >= 2) pts = sp.control; // knots that fit nothing
        if (pts.size() >= 2) s.polylines.push_back(std::move(pts));
    } else if (n == "MTEXT") {
        // The text is read but not laid out, since that needs its style. ShapeCache::mtext does it
        // later and keeps the pieces.
        s.mtext = readMText(f.tags);
        if (s.mtext)
            if (auto p = textPlaneToPlan(f.tags, s.mtext->insertion, s.mtext->rotation))
                s.placement = *p;
    } else if (n == "HATCH") {
        s.hatch = foreignHatch(f.tags);
        if (s.hatch) s.hatchLoops = hatchLoops(*s.hatch);
        inPlane(30);
    } else if (n == "ARC" || n == "CIRCLE") {
        auto c = t.point(10);
        const double r = t.number(40).value_or(0.0);
        // Written as a negation so that a radius that is not a number is refused together with
        // zero and negative ones.
        if (!c || !(r > 0)) return s;
        const double a0 = t.number(50).value_or(0.0), a1 = t.number(51).value_or(360.0);
        if (n == "CIRCLE")
            s.curves.push_back(CircularArc{*c, r, 0, 0, true});
        else
            s.curves.push_back(CircularArc{*c, r, geom::normalizeAngle(a0 * kPi / 180),
                                           geom::normalizeAngle(a1 * kPi / 180), false});
        inPlane(30);
    } else if (n == "XLINE" || n == "RAY") {
        auto base = t.point(10), dir = t.point(11);
        // A line without a direction cannot be drawn. Endless lines have a list of their own
        // because no segment can stand for them; outlines leave them out.
        if (base && dir && (dir->x != 0 || dir->y != 0))
            s.infinite.push_back({*base, *dir, n == "RAY"});
    } else if (n == "IMAGE" || n == "WIPEOUT") {
        auto ins = t.point(10), u = t.point(11), v = t.point(12), size = t.point(13);
        // A size of zero or less, or a corner or axis missing, leaves nothing to place the picture
        // by.
        if (!ins || !u || !v || !size || !(size->x > 0) || !(size->y > 0)) return s;
        const double w = size->x, h = size->y;
        // u and v span one pixel, starting at the lower left corner. Clip points count whole
        // numbers at pixel centres with rows running down, hence the half pixels and the turned y.
        // For height 50, (-0.5,-0.5) gives a = 0 and b = 50, the upper left corner.
        auto at = [&](double px, double py) {
            const double a = px + 0.5, b = h - 0.5 - py;
            return Point{ins->x + a * u->x + b * v->x, ins->y + a * u->y + b * v->y, 0};
        };
        // The clipping boundary, in pixels: two corners of a rectangle or a polygon.
        std::vector<Point> clip;
        int kind = 1;
        bool clipped = n == "WIPEOUT";
        for (std::size_t i = 0; i < f.tags.size(); ++i) {
            const auto& tag = f.tags[i];
            if (tag.code == 71) kind = Tags::toInt(tag.value, 1);
            // For an image the flag decides about clipping; a wipeout is clipped whatever its flag
            // says.
            if (tag.code == 280) clipped = clipped || Tags::toInt(tag.value, 0) == 1;
            // Both coordinates must stand next to each other. A lone or unreadable half is
            // skipped, so x and y cannot come from different points.
            if (tag.code == 14 && i + 1 < f.tags.size() && f.tags[i + 1].code == 24) {
                auto px = Tags::toDouble(tag.value), py = Tags::toDouble(f.tags[i + 1].value);
                if (px && py) clip.push_back({*px, *py, 0});
            }
        }
        std::vector<Point> outline;
        if (clipped && kind == 1 && clip.size() == 2)
            outline = {at(clip[0].x, clip[0].y), at(clip[1].x, clip[0].y),
                       at(clip[1].x, clip[1].y), at(clip[0].x, clip[1].y)};
        else if (clipped && clip.size() >= 3)
            for (const Point& c : clip)
                outline.push_back(at(c.x, c.y));
        else
            outline = {at(-0.5, -0.5), at(w - 0.5, -0.5), at(w - 0.5, h - 0.5), at(-0.5, h - 0.5)};
        // The outline is closed by whoever draws it, so a last point that repeats the first would
        // add an edge without length.
        if (outline.size() > 2 && outline.front() == outline.back()) outline.pop_back();
        // A wipeout covers what lies below with its outline. An image keeps its outline as a
        // frame, and the placement from which the picture is loaded when asked for.
        if (n == "WIPEOUT") {
            s.masks.push_back(std::move(outline));
        } else {
            for (std::size_t i = 0; i < outline.size(); ++i)
                s.curves.push_back(Segment{outline[i], outline[(i + 1) % outline.size()]});
            s.raster = RasterPlacement{*ins, *u, *v, w, h, t.text(340)};
        }
    } else if (n == "INSERT" || n == "ACAD_TABLE") {
        // A multiple insert (rows and columns of one block), or a table drawn by
        // its block; both as block references.
        cad::BlockReferenceData ref;
        ref.name = t.text(2);
        auto ins = t.point(10);
        if (ref.name.empty() || !ins) return s;
        ref.insertionPoint = *ins;
        if (n == "INSERT") {
            ref.xScale = t.number(41).value_or(1.0);
            ref.yScale = t.number(42).value_or(1.0);
            ref.rotation = t.number(50).value_or(0.0) * kPi / 180;
        } else if (auto dir = t.point(11); dir && (dir->x != 0 || dir->y != 0)) {
            // A table gives its direction as a vector instead of an angle.
            ref.rotation = std::atan2(dir->y, dir->x);
        }
        // A scale of zero flattens the block into a line or a point and leaves a transform without
        // inverse, so nothing is drawn.
        if (ref.xScale == 0 || ref.yScale == 0) return s;
        Lattice m;
        m.first = std::move(ref);
        if (n == "INSERT") {
            // The counts are 16-bit in the file; whatever they are, no cell is made here.
            m.columns = std::clamp(t.integer(70, 1), 1, 32767);
            m.rows = std::clamp(t.integer(71, 1), 1, 32767);
            m.columnSpacing = t.number(44).value_or(0.0);
            m.rowSpacing = t.number(45).value_or(0.0);
            // An infinite or undefined spacing would spoil the position of the cells. With 0 they
            // lie on top of each other at the insertion point instead.
            if (!std::isfinite(m.columnSpacing)) m.columnSpacing = 0;
            if (!std::isfinite(m.rowSpacing)) m.rowSpacing = 0;
        }
        s.lattice = std::move(m);
        if (n == "INSERT") inPlane(30);
    } else if (n == "ATTRIB" || n == "ATTDEF" || n == "TEXT") {
        const auto kind = n == "TEXT"     ? TextRecord::Text
                          : n == "ATTDEF" ? TextRecord::Definition
                                          : TextRecord::Attribute;
        // Text that is hidden or cannot be read leaves the shape empty.
        if (auto a = recordText(f.tags, kind); a && a->visible) {
            s.text = a->text;
            s.textMirror = a->mirror;
            if (a->placement) s.placement = *a->placement;
        }
    } else if (n == "MLINE") {
        multilineShape(f, doc, s);
    } else if (n == "MULTILEADER" || n == "MLEADER") {
        multileaderShape(f, doc, s);
    } else if (n == "MESH") {
        meshEdges(f.tags, s.curves);
    } else if (n == "LEADER") {
        // One the database could not hold: its path at least.
        std::vector<Point> v;
        // The y value completes the vertex its x opened. Tags that are not numbers are skipped,
        // and a single vertex gives no curve.
        for (const auto& tag : f.tags) {
            auto x = Tags::toDouble(tag.value);
            if (!x) continue;
            if (tag.code == 10) v.push_back({*x, 0, 0});
            if (tag.code == 20 && !v.empty()) v.back().y = *x;
        }
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            s.curves.push_back(Segment{v[i], v[i + 1]});
    }
    return s;
}

// Reads one text record into text data and the placement of its plane. Gives nothing when the
// insertion point or the text is missing. Position, height and angles are in the plane of the
// record until the placement is applied.
std::optional<AttributeText> recordText(std::span<const cad::RawTag> tags, TextRecord kind) {
    // The text's codes come before an attribute's own subclass, whose 71, 72
    // and 11 of newer files mean other things; its tag, flags and vertical
    // alignment come after. A TEXT's vertical alignment is its 73.
    const bool definition = kind == TextRecord::Definition;
    AttributeText a;
    std::optional<double> x, y, z, ax, ay, height, rotation, width, oblique;
    int h = 0, v = 0, flags = 0;
    std::string value, tag;
    bool own = false;
    cad::Point normal{0, 0, 1};
    for (const auto& t : tags) {
        if (t.code == 0 || t.code == 101) break; // a multi-line attribute's text follows
        if (t.code == 100) {
            // The prefix matches the subclass of attributes and that of their definitions. From
            // there on own holds back the codes that have changed their meaning.
            own = own || t.value.rfind("AcDbAttribute", 0) == 0;
            continue;
        }
        const auto number = [&] { return Tags::toDouble(t.value); };
        if (t.code == 2) tag = t.value;
        else if (t.code == 70) flags = Tags::toInt(t.value, 0);
        else if (t.code == 74 && kind != TextRecord::Text) v = Tags::toInt(t.value, 0);
        else if (t.code == 73 && kind == TextRecord::Text) v = Tags::toInt(t.value, 0);
        // Read before the own test, since the normal may stand behind the subclass marker as well.
        // Parts not given keep the default (0,0,1).
        if (t.code == 210 || t.code == 220 || t.code == 230)
            if (auto c = number()) (t.code == 210 ? normal.x : t.code == 220 ? normal.y : normal.z) = *c;
        if (own) continue;
        switch (t.code) {
        case 8: a.layer = t.value; break;
        // A color that is missing or cannot be read is 256, the number for the layer's color.
        case 62: a.color = std::clamp(Tags::toInt(t.value, 256), 0, 256); break;
        case 10: x = number(); break;
        case 20: y = number(); break;
        case 30: z = number(); break;
        case 11: ax = number(); break;
        case 21: ay = number(); break;
        case 40: height = number(); break;
        case 41: width = number(); break;
        case 50: rotation = number(); break;
        case 51: oblique = number(); break;
        case 7: a.text.styleName = t.value; break;
        // Keeps bits 2 and 4, the mirroring of a text left to right and upside down.
        case 71: a.mirror = Tags::toInt(t.value, 0) & 6; break;
        case 72: h = Tags::toInt(t.value, 0); break;
        case 1: value = t.value; break;
        default: break;
        }
    }
    if (!x || !y) return std::nullopt;
    cad::TextData& d = a.text;
    d.text = definition ? tag : value;
    if (d.text.empty()) return std::nullopt;
    // The layout needs a size, so a missing, zero or negative height becomes 2.5.
    d.height = height && *height > 0 ? *height : 2.5;
    if (d.styleName.empty()) d.styleName = "Standard";
    d.rotation = rotation.value_or(0.0) * kPi / 180;
    d.widthFactor = width && *width > 0 ? *width : 1.0;
    d.obliqueAngle = oblique.value_or(0.0) * kPi / 180;
    d.alignment = textAlignment(h, v);
    d.insertionPoint = {*x, *y, 0};
    // The second point is used only when both its coordinates are given. Otherwise the text is
    // aligned at its insertion point.
    d.alignmentPoint = ax && ay ? Point{*ax, *ay, 0} : d.insertionPoint;
    a.placement = planeToPlan(normal, z.value_or(0.0));
    // A definition shows its tag whatever its flags, as CAD programs show it.
    a.visible = definition || kind == TextRecord::Text || !(flags & 1);
    return a;
}

std::vector<AttributeText> insertAttributes(const cad::EntityRecord& r) {
    // The attributes to show with a reference, in the order of the file. Hidden and unreadable
    // ones are left out here, so users of the list need no test of their own.
    std::vector<AttributeText> out;
    // A reference the database holds keeps them among its tags; one it keeps
    // as it came (mirrored, multiple), among its own.
    std::span<const cad::RawTag> tags(r.keptTags.data(), r.keptTags.size());
    if (const auto* f = std::get_if<cad::ForeignData>(&r.geometry)) {
        // Other foreign records, such as a table, may be asked as well and have none.
        if (f->dxfName != "INSERT") return out;
        tags = std::span<const cad::RawTag>(f->tags.data(), f->tags.size());
    }
    if (tags.empty()) return out;
    for (const auto& rec : nestedRecords(tags, "ATTRIB"))
        if (auto a = recordText(rec.tags, TextRecord::Attribute); a && a->visible)
            out.push_back(std::move(*a));
    return out;
}

// ---- transforms and loops ---------------------------------------------------------------

QTransform blockTransform(const cad::BlockReferenceData& r, const cad::BlockState& def) {
    // Applied from left to right: the block's origin goes to zero, then scale, rotation and the
    // move to the insertion point. With origin (1,0), scale 2, rotation 90 degrees and insertion
    // (10,10), the point (2,0) goes to (1,0), (2,0), (0,2) and ends at (10,12). Another order
    // would scale or turn the insertion itself.
    const double c = std::cos(r.rotation), s = std::sin(r.rotation);
    return QTransform::fromTranslate(-def.origin.x, -def.origin.y) *
           QTransform(r.xScale, 0, 0, r.yScale, 0, 0) * QTransform(c, s, -s, c, 0, 0) *
           QTransform::fromTranslate(r.insertionPoint.x, r.insertionPoint.y);
}

// Maps in the plane; a height on the point is lost.
Point mapPoint(const QTransform& t, const Point& p) {
    const QPointF q = t.map(QPointF(p.x, p.y));
    return {q.x(), q.y(), 0};
}

// Adds the mapped curve to out. Lines stay lines, and arcs stay arcs as long as the transform
// keeps circles round. Otherwise an arc becomes a run of short lines, so one curve may add many.
void mapCurve(const Curve& c, const QTransform& t, std::vector<Curve>& out) {
    if (t.isIdentity()) {
        out.push_back(c);
        return;
    }
    if (auto s = std::get_if<Segment>(&c)) {
        out.push_back(Segment{mapPoint(t, s->start), mapPoint(t, s->end)});
        return;
    }
    const auto& a = std::get<CircularArc>(c);
    // The lengths to which the transform brings the unit x and y vectors.
    const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22());
    const double det = t.m11() * t.m22() - t.m12() * t.m21();
    // Circles stay round when both axes are stretched alike and remain at right angles. The
    // tolerances grow with the scale, so a tiny or huge block is judged like any other.
    const bool conformal = std::abs(sx - sy) <= 1e-9 * std::max(sx, sy) &&
                           std::abs(t.m11() * t.m21() + t.m12() * t.m22()) <= 1e-9 * sx * sy;
    if (conformal && det != 0) {
        const Point c2 = mapPoint(t, a.center);
        if (a.fullCircle) {
            out.push_back(CircularArc{c2, a.radius * sx, 0, 0, true});
            return;
        }
        // The new angles are taken from the mapped end points, which covers rotation and mirroring
        // together. Mirrored in x, the arc from 0 to 90 degrees has its ends at 180 and 90;
        // swapped, it runs from 90 to 180.
        const Point ps = mapPoint(t, geom::curveStart(c)), pe = mapPoint(t, geom::curveEnd(c));
        const double as = std::atan2(ps.y - c2.y, ps.x - c2.x),
                     ae = std::atan2(pe.y - c2.y, pe.x - c2.x);
        // A mirror turns the arc's direction round.
        if (det > 0)
            out.push_back(CircularArc{c2, a.radius * sx, geom::normalizeAngle(as),
                                      geom::normalizeAngle(ae), false});
        else
            out.push_back(CircularArc{c2, a.radius * sx, geom::normalizeAngle(ae),
                                      geom::normalizeAngle(as), false});
        return;
    }
    const double sweep = geom::sweep(a);
    // 64 pieces to a full turn and at least 8, so a quarter gets 16. The number does not depend on
    // the size on the screen, which is unknown here.
    const int steps = std::max(8, static_cast<int>(64 * sweep / kTwoPi));
    const double start = a.fullCircle ? 0.0 : a.startAngle;
    Point prev = mapPoint(
        t, {a.center.x + a.radius * std::cos(start), a.center.y + a.radius * std::sin(start), 0});
    for (int i = 1; i <= steps; ++i) {
        const double ang = start + sweep * i / steps;
        const Point p = mapPoint(
            t, {a.center.x + a.radius * std::cos(ang), a.center.y + a.radius * std::sin(ang), 0});
        // Starts at the very point where the last piece ended, so rounding opens no gaps.
        out.push_back(Segment{prev, p});
        prev = p;
    }
}

// Gives each boundary loop as one chain in walking order. The first edge fixes start and
// direction, and the nearest free end continues the chain. Edges that do not quite meet are still
// chained, so a small gap in the file does not break the loop. Each step looks through the
// remaining edges, so the work grows with the square of their number.
std::vector<std::vector<Curve>> hatchLoops(const cad::HatchData& h) {
    std::vector<std::vector<Curve>> loops;
    for (const auto& loop : h.loops) {
        if (loop.edges.empty()) continue;
        // Edges come in the order they were appended, each in its own direction:
        // chain them, turning an edge round when its end meets the chain's end.
        std::vector<Curve> pending = loop.edges;
        std::vector<Curve> chain;
        chain.push_back(pending.front());
        pending.erase(pending.begin());
        Point end = geom::curveEnd(chain.back());
        while (!pending.empty()) {
            std::size_t best = 0;
            bool reversed = false;
            // The comparisons below are strict: on a tie the earlier edge wins, and its start is
            // preferred to its end. If a distance is not a number nothing beats infinity, edge 0
            // is taken, and the loop still ends.
            double bestDist = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < pending.size(); ++i) {
                const double ds = cad::distance(end, geom::curveStart(pending[i]));
                const double de = cad::distance(end, geom::curveEnd(pending[i]));
                if (ds < bestDist) bestDist = ds, best = i, reversed = false;
                if (de < bestDist) bestDist = de, best = i, reversed = true;
            }
            Curve next = pending[best];
            pending.erase(pending.begin() + static_cast<long>(best));
            // The far end of the chosen edge. If the chain ends at (1,0) and the edge runs from
            // (1,1) to (1,0), it is taken reversed and the chain goes on from (1,1). Read before
            // the swap below, which would exchange the two.
            end = reversed ? geom::curveStart(next) : geom::curveEnd(next);
            // Arcs only run counter-clockwise: flatten() walks one backwards
            // when the chain reaches it at its end.
            if (auto seg = std::get_if<Segment>(&next); seg && reversed)
                std::swap(seg->start, seg->end);
            chain.push_back(next);
        }
        loops.push_back(std::move(chain));
    }
    return loops;
}

// Turns a chain into points whose lines stray from the arcs by about the tolerance, as long as the
// piece limits allow. Expects the curves in walking order, as hatchLoops gives them. The last
// point is not dropped where it repeats the first.
std::vector<Point> flatten(const std::vector<Curve>& chain, double tolerance) {
    std::vector<Point> pts;
    tolerance = std::max(tolerance, 1e-12);
    for (const Curve& c : chain) {
        if (auto s = std::get_if<Segment>(&c)) {
            // The start is left out when the chain already stands there. Across a real gap it is
            // added, which bridges the gap with a line.
            if (pts.empty() || cad::distance(pts.back(), s->start) > tolerance)
                pts.push_back(s->start);
            pts.push_back(s->end);
            continue;
        }
        const auto& a = std::get<CircularArc>(c);
        const double sweep = geom::sweep(a);
        // A chord over the angle s leaves the arc by r(1 - cos(s/2)), and this is solved for s.
        // Radius 100 with tolerance 1 gives steps of 0.283, so a full circle takes 23 pieces. An
        // arc no larger than the tolerance is taken in one step, which the lower limit raises to
        // two pieces.
        const double step =
            a.radius > tolerance ? 2 * std::acos(std::max(-1.0, 1 - tolerance / a.radius)) : sweep;
        const int n = pieceCount(std::ceil(sweep / std::max(step, 1e-6)), 2, 4096);
        const double start = a.fullCircle ? 0.0 : a.startAngle;
        std::vector<Point> arc;
        for (int i = 0; i <= n; ++i) {
            const double ang = start + sweep * i / n;
            arc.push_back(
                {a.center.x + a.radius * std::cos(ang), a.center.y + a.radius * std::sin(ang), 0});
        }
        // The chain may reach this arc at its end: walk it the other way.
        if (!pts.empty() &&
            cad::distance(pts.back(), arc.back()) < cad::distance(pts.back(), arc.front()))
            std::reverse(arc.begin(), arc.end());
        // The joint is already in pts, so the arc's own copy of it is removed.
        if (!pts.empty() && cad::distance(pts.back(), arc.front()) <= tolerance)
            arc.erase(arc.begin());
        pts.insert(pts.end(), arc.begin(), arc.end());
    }
    return pts;
}

// Counts how often a ray to the right crosses the boundary; an odd number means inside. In the
// square from 0 to 2, the point (1,1) crosses the right side only. The polygon may be open or
// repeat its first point. An empty one gives false, as the loop does not run.
bool pointInPolygon(const std::vector<Point>& poly, const Point& p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        // One end must lie above p and the other not, so a corner level with p counts for one side
        // only. Level edges are passed over too, so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// ---- outlines and extents ---------------------------------------------------------------

namespace {

// A text counts as the rectangle around it: four edges to snap and pick by, and the inside as an
// area. Mapped corner by corner, it stays right when rotated or mirrored.
void appendLayout(const TextLayout& l, const QTransform& t, Outline& out) {
    if (l.empty()) return;
    auto corners = textCorners(l);
    std::vector<Point> area;
    for (const Point& c : corners)
        area.push_back(mapPoint(t, c));
    for (std::size_t i = 0; i < 4; ++i)
        out.curves.push_back(Segment{area[i], area[(i + 1) % 4]});
    out.areas.push_back(std::move(area));
}

void appendText(DrawingLookup& look, const cad::TextData& td, int mirror, const QTransform& t,
                Outline& out) {
    // Laid out anew at each call, unlike texts that have a place in the cache. It is meant for the
    // single text of a foreign shape.
    appendLayout(layoutText(td, look.textStyle(td.styleName), mirror), t, out);
}

} // namespace

namespace {

// The contents of a definition drawn through a reference or a dimension: left
// out when they lie outside the scope's region, when the definition is already
// being walked (a cycle), or when the budget is spent.
void appendContents(DrawingLookup& look, const cad::BlockState& def, const QTransform& t,
                    Outline& out, OutlineScope& scope, int depth, bool layerChecks) {
    // chain holds the definitions being walked at the moment. It stops a block inside itself but
    // not the same block used twice side by side.
    if (depth >= kMaxBlockDepth || scope.budget <= 0 ||
        std::find(scope.chain.begin(), scope.chain.end(), &def) != scope.chain.end())
        return;
    if (scope.region) {
        // Tested on the block's box before its contents are walked, which is what makes a search
        // in a small region cheap. A block without extents draws nothing.
        const auto e = look.blockExtents(def);
        if (!e) return;
        std::optional<cad::Box> shown;
        for (const Point& c :
             {e->min, e->max, Point{e->min.x, e->max.y, 0}, Point{e->max.x, e->min.y, 0}})
            boxInclude(shown, mapPoint(t, c));
        if (!shown->overlaps(*scope.region)) return;
    }
    scope.chain.push_back(&def);
    def.forEach([&](const std::shared_ptr<cad::EntityRecord>& e) {
        if (scope.budget <= 0) return;
        // Dimension blocks are walked without this test. Otherwise a frozen layer hides an entity,
        // and so does one switched off, except that layer 0 inside a block is not hidden by being
        // off.
        if (layerChecks) {
            const cad::LayerState& l = look.layer(e->layer);
            if (l.frozen || (!l.on && e->layer != "0")) return;
        }
        // Taken off before descending, so that the nested contents are counted against what is
        // left.
        scope.budget -= 1;
        appendOutline(look, *e, t, out, scope, depth + 1);
    });
    // Matches the push before the walk. Without it a second reference to the same block would be
    // taken for a cycle.
    scope.chain.pop_back();
}

// The cells of a multiple insert in the scope's region, each one counted
// against its budget: a lattice of a million cells is walked no further than
// the budget allows, and cells off the region are not walked at all.
void appendLattice(DrawingLookup& look, const Lattice& m, const QTransform& t, Outline& out,
                   OutlineScope& scope, int depth) {
    const cad::BlockState* def = look.block(m.first.name);
    const auto e = def ? look.blockExtents(*def) : std::nullopt;
    if (!e) return;
    // The first cell's box is worked out once. The other cells are that box moved by whole steps,
    // which is all forEachCellIn needs to choose them.
    const QTransform first = blockTransform(m.first, *def) * t;
    std::optional<cad::Box> box;
    for (const Point& c :
         {e->min, e->max, Point{e->min.x, e->max.y, 0}, Point{e->max.x, e->min.y, 0}})
        boxInclude(box, mapPoint(first, c));
    // Steps are directions, but mapping moves them as points. Subtracting the mapped origin takes
    // the translation out again.
    const Point o = mapPoint(t, {0, 0, 0}), r = mapPoint(t, m.rowStep()),
                k = mapPoint(t, m.columnStep());
    constexpr double kFar = std::numeric_limits<double>::max();
    // Without a region the widest finite box stands in, so every cell with finite coordinates lies
    // inside and the budget alone ends the walk.
    const cad::Box region =
        scope.region ? *scope.region : cad::Box{{-kFar, -kFar, 0}, {kFar, kFar, 0}};
    cad::BlockReferenceData cell = m.first;
    m.forEachCellIn(*box, {r.x - o.x, r.y - o.y, 0}, {k.x - o.x, k.y - o.y, 0}, region,
                    [&](int i, int j) {
                        // Returning false ends the walk. A cell costs one by itself, so that many
                        // cells of an empty or hidden block use up the budget too.
                        if (scope.budget <= 0) return false;
                        scope.budget -= 1;
                        cell.insertionPoint = m.cellPoint(i, j);
                        appendContents(look, *def, blockTransform(cell, *def) * t, out, scope,
                                       depth, true);
                        return true;
                    });
}

// A hatch's loops as its outline: the boundary curves, and the inside as areas.
void appendHatchOutline(const std::vector<std::vector<Curve>>& loops, const QTransform& t,
                        Outline& out) {
    for (const auto& loop : loops) {
        std::vector<Curve> mapped;
        for (const auto& c : loop)
            mapCurve(c, t, mapped);
        out.curves.insert(out.curves.end(), mapped.begin(), mapped.end());
        std::optional<cad::Box> b;
        for (const auto& c : mapped) {
            const cad::Box cb = cad::curveBox(c);
            boxInclude(b, cb.min);
            boxInclude(b, cb.max);
        }
        // The points may stray by a thousandth of the loop's larger side: 0.2 for a loop 200 wide.
        // Tying it to the size gives small and large hatches about the same detail.
        const double size = b ? std::max(b->max.x - b->min.x, b->max.y - b->min.y) : 1.0;
        out.areas.push_back(flatten(mapped, size * 1e-3));
    }
}

// What a record of another program's file draws, as its outline: its
// references' contents when asked for, its attributes, and the rest in its
// own plane.
void appendForeign(DrawingLookup& look, const cad::EntityRecord& r, const ForeignShape& s,
                   const QTransform& toDrawing, Outline& out, OutlineScope& scope, int depth,
                   bool references) {
    // The record's own plane comes first, then whatever encloses it. Parts that are already in the
    // drawing's coordinates use toDrawing instead.
    const QTransform t = s.placement ? *s.placement * toDrawing : toDrawing;
    if (references && s.lattice) appendLattice(look, *s.lattice, t, out, scope, depth);
    // Each in its own plane already.
    if (s.lattice)
        for (const auto& a : look.shapes().attributes(look, r))
            appendLayout(a.layout, toDrawing, out);
    // A filled area: its inside, and its edges unless they are a band's.
    const auto area = [&](const std::vector<Point>& pts, bool edges) {
        std::vector<Point> a;
        for (const Point& p : pts)
            a.push_back(mapPoint(t, p));
        // The edge list closes the shape from the last point back to the first.
        for (std::size_t i = 0; edges && i < a.size(); ++i)
            out.curves.push_back(Segment{a[i], a[(i + 1) % a.size()]});
        out.areas.push_back(std::move(a));
    };
    for (const auto& m : s.masks)
        area(m, true);
    appendHatchOutline(s.hatchLoops, t, out);
    for (const auto& c : s.curves)
        mapCurve(c, t, out.curves);
    for (const auto& pl : s.polylines)
        for (std::size_t i = 0; i + 1 < pl.size(); ++i)
            out.curves.push_back(Segment{mapPoint(t, pl[i]), mapPoint(t, pl[i + 1])});
    for (const auto& fill : s.fills)
        area(fill, true);
    for (const auto& band : s.bands)
        area(band, false);
    for (const Point& p : s.points) {
        const Point q = mapPoint(t, p);
        // A segment without length, so that a point takes part in picking and in the box like a
        // curve does.
        out.curves.push_back(Segment{q, q});
    }
    // A definition inside a block shows in no reference.
    if (s.text && !(depth > 0 && std::get<cad::ForeignData>(r.geometry).dxfName == "ATTDEF"))
        appendText(look, *s.text, s.textMirror, t, out);
    // Empty for records other than MTEXT, so no test of the type is needed.
    for (const auto& piece : look.shapes().mtext(look, r))
        appendLayout(piece, t, out);
}

} // namespace

void appendOutline(DrawingLookup& look, const cad::EntityRecord& r, const QTransform& t,
                   Outline& out) {
    // For callers without a region or budget of their own: the scope keeps its defaults and lasts
    // for this one call.
    OutlineScope everywhere;
    appendOutline(look, r, t, out, everywhere);
}

// Adds what an entity shows to out, through t. Blocks within blocks come back here by way of
// appendContents, with the same scope and a greater depth. Laid-out shapes come from the cache, so
// repeated calls cost little more than the mapping.
void appendOutline(DrawingLookup& look, const cad::EntityRecord& r, const QTransform& t,
                   Outline& out, OutlineScope& scope, int depth) {
    if (r.invisible()) return; // neither drawn nor picked
    if (auto c = cad::curveOf(r)) {
        mapCurve(*c, t, out.curves);
        return;
    }
    if (cad::holdsGeometry<cad::TextData>(r.geometry)) {
        appendLayout(look.shapes().text(look, r), t, out);
    } else if (cad::holdsGeometry<cad::DimensionData>(r.geometry) ||
               drawnByBlock(r)) {
        const PreparedAnnotation& a = look.shapes().dimension(look, r);
        // The block goes in without layer checks. Generated curves, fills and texts follow, and
        // those lists are empty when there is a block.
        if (a.block) appendContents(look, *a.block, t, out, scope, depth, false);
        for (const auto& c : a.curves)
            mapCurve(c, t, out.curves);
        for (const auto& f : a.fills) {
            std::vector<Point> area;
            for (const Point& q : f)
                area.push_back(mapPoint(t, q));
            out.areas.push_back(std::move(area));
        }
        for (const auto& l : a.texts)
            appendLayout(l, t, out);
    } else if (auto l = std::get_if<cad::LeaderData>(&r.geometry)) {
        // Not kept in the cache: a leader is worked out again at each call.
        const LeaderShape shape = leaderShape(*l, leaderArrowSize(look, *l));
        for (const auto& c : shape.curves)
            mapCurve(c, t, out.curves);
        if (shape.arrow)
            out.areas.push_back({mapPoint(t, (*shape.arrow)[0]), mapPoint(t, (*shape.arrow)[1]),
                                 mapPoint(t, (*shape.arrow)[2])});
    } else if (cad::holdsGeometry<cad::HatchData>(r.geometry)) {
        appendHatchOutline(look.shapes().hatch(r), t, out);
    } else if (auto ref = std::get_if<cad::BlockReferenceData>(&r.geometry)) {
        const cad::BlockState* def = look.block(ref->name);
        if (!def) return;
        // The block's transform comes before t: its contents go into the reference's coordinates
        // first and from there to wherever the reference lies.
        appendContents(look, *def, blockTransform(*ref, *def) * t, out, scope, depth, true);
        // Attributes lie in the reference's own coordinates, not the block's.
        for (const auto& a : look.shapes().attributes(look, r))
            appendLayout(a.layout, t, out);
    } else if (std::holds_alternative<cad::ForeignData>(r.geometry)) {
        appendForeign(look, r, look.shapes().foreign(r), t, out, scope, depth, true);
    }
}

// Decided by the name alone, without translating the record, so it is cheap enough to ask of many
// records.
bool unbounded(const cad::EntityRecord& r) {
    const auto* f = std::get_if<cad::ForeignData>(&r.geometry);
    return f && (f->dxfName == "XLINE" || f->dxfName == "RAY");
}

// A rough place for a record, found without laying anything out. For foreign records it is the
// first readable point among the tags, in the record's own plane; for others it is the lower left
// corner of the extents.
std::optional<Point> positionOf(const cad::EntityRecord& r) {
    if (const auto* f = std::get_if<cad::ForeignData>(&r.geometry)) {
        for (std::size_t i = 0; i + 1 < f->tags.size(); ++i)
            if (f->tags[i].code == 10 && f->tags[i + 1].code == 20) {
                // An unreadable pair does not end the search; the next one is tried.
                auto x = Tags::toDouble(f->tags[i].value), y = Tags::toDouble(f->tags[i + 1].value);
                if (x && y) return Point{*x, *y, 0};
            }
        return std::nullopt;
    }
    if (auto b = cad::extentsOf(r)) return b->min;
    return std::nullopt;
}

namespace {

// Widens b by the box of an outline's curves and areas.
void includeOutline(const Outline& o, std::optional<cad::Box>& b) {
    // An area's points are included beside the curves, since some areas, such as bands and arrows,
    // have no edges among the curves.
    for (const auto& c : o.curves) {
        const cad::Box cb = cad::curveBox(c);
        boxInclude(b, cb.min);
        boxInclude(b, cb.max);
    }
    for (const auto& a : o.areas)
        for (const Point& p : a)
            boxInclude(b, p);
}

// Widens b by the box a reference's block covers where the reference puts it
// (then `place` puts that); false when the block is missing or holds nothing
// to draw.
bool includeReference(DrawingLookup& look, const cad::BlockReferenceData& ref,
                      std::optional<cad::Box>& b, const QTransform& place = QTransform()) {
    // The block's box is enough here and its contents are not walked. The result can be larger
    // than the drawn contents when the reference is rotated, but not smaller.
    const cad::BlockState* def = look.block(ref.name);
    auto inner = def ? look.blockExtents(*def) : std::nullopt;
    if (!inner) return false;
    const QTransform t = blockTransform(ref, *def) * place;
    for (const Point& c : {inner->min, inner->max, Point{inner->min.x, inner->max.y, 0},
                           Point{inner->max.x, inner->min.y, 0}})
        boxInclude(b, mapPoint(t, c));
    return true;
}

} // namespace

// The box used to find an entity, in drawing coordinates. It may be wider than what is drawn, and
// is empty when nothing shows. Where possible it comes from the data or from block summaries, as a
// full outline costs much more.
std::optional<cad::Box> displayExtents(DrawingLookup& look, const cad::EntityRecord& r) {
    if (r.invisible()) return std::nullopt;
    if (r.type == cad::EntityType::Foreign) {
        const ForeignShape& s = look.shapes().foreign(r);
        // An endless line has no box, so its base point stands for it. Code that must find such
        // lines elsewhere asks unbounded().
        if (!s.infinite.empty()) return cad::Box{s.infinite.front().base, s.infinite.front().base};
        if (s.lattice) {
            // The cells from the corner cells' block extents, the rest (a
            // multileader's lines, a reference's attributes) from its outline.
            std::optional<cad::Box> b;
            // The four cells share one block, so if the first cannot be placed the others cannot
            // either.
            for (const auto& ref : s.lattice->corners())
                if (!includeReference(look, ref, b, s.placement ? *s.placement : QTransform()))
                    break;
            Outline o;
            OutlineScope none;
            // References are left out, as the corner cells have covered them. What is left is the
            // shape's own curves, texts and attributes.
            appendForeign(look, r, s, QTransform(), o, none, 0, false);
            includeOutline(o, b);
            return b;
        }
    }
    switch (r.type) {
    case cad::EntityType::Line:
    case cad::EntityType::Arc:
    case cad::EntityType::Circle:
    case cad::EntityType::Hatch:
        return cad::extentsOf(r);
    case cad::EntityType::DimAligned:
    case cad::EntityType::DimAngular:
    case cad::EntityType::DimRadial:
    case cad::EntityType::DimDiametric: {
        // From the data, not the drawn elements: laying out every dimension of a large
        // drawing would hold up the index. The margin covers arrows and text.
        const auto& d = cad::geometryAs<cad::DimensionData>(r.geometry);
        // Drawn by its block, so data and style say nothing about its size. The outline at the end
        // of the function measures it.
        if (!d.geometryBlock.empty()) break;
        auto b = cad::extentsOf(r);
        if (!b) return b;
        // The dimension arc lies about the vertex at the distance of the text. The whole circle is
        // included, which is more than the arc needs but holds wherever it runs.
        if (r.type == cad::EntityType::DimAngular) {
            const double radius = cad::distance(d.vertex, d.textPosition);
            if (radius > 0) {
                const cad::Box arc = cad::curveBox(CircularArc{d.vertex, radius, 0, 0, true});
                b->include(arc.min);
                b->include(arc.max);
            }
        }
        const auto& st = look.dimensionStyle(d.styleName);
        const double k = st.scale > 0 ? st.scale : 1.0;
        // Added on all four sides. With text height 2.5, gap 0.625, arrow 2.5, extension 1.25,
        // offset 0.625 and scale 1, the margin is 10 + 5 = 15.
        const double m =
            (4 * st.textHeight + st.textGap + st.arrowSize + st.extBeyond + st.extOffset) * k;
        return cad::Box{{b->min.x - m, b->min.y - m, 0}, {b->max.x + m, b->max.y + m, 0}};
    }
    case cad::EntityType::BlockReference: {
        const auto& ref = std::get<cad::BlockReferenceData>(r.geometry);
        std::optional<cad::Box> b;
        // A block of attribute definitions alone shows only the attributes.
        for (const auto& a : look.shapes().attributes(look, r))
            if (!a.layout.empty())
                for (const Point& c : textCorners(a.layout))
                    boxInclude(b, c);
        // Widens the box already begun by the attributes. Its answer is not needed: with nothing
        // to draw in the block the attributes' box remains, or none.
        includeReference(look, ref, b);
        return b;
    }
    default:
        break;
    }
    // Everything without a shorter way, such as texts, leaders and most foreign records, is
    // measured by its full outline. An outline that stays empty gives no box.
    Outline o;
    appendOutline(look, r, QTransform(), o);
    std::optional<cad::Box> b;
    includeOutline(o, b);
    return b;
}

} // namespace host
