#include "platform/host/spatial_index.h"

#include "platform/host/entity_shape.h"
#include "platform/host/worker_pool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_set>

namespace host {

namespace {

constexpr std::uint32_t kFanout = 16;

double cx(const cad::Box& b) {
    return b.min.x + b.max.x;
}
double cy(const cad::Box& b) {
    return b.min.y + b.max.y;
}

void grow(cad::Box& a, const cad::Box& b) {
    a.include(b.min);
    a.include(b.max);
}

// Sort-tile-recursive order: vertical slices by X, each sorted by Y, so that
// consecutive runs of kFanout boxes lie close together.
template <class Box> void strOrder(std::vector<std::uint32_t>& ids, Box boxOf) {
    std::sort(ids.begin(), ids.end(), [&](auto a, auto b) { return cx(boxOf(a)) < cx(boxOf(b)); });
    const std::size_t leaves = (ids.size() + kFanout - 1) / kFanout;
    const std::size_t slices =
        static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
    const std::size_t perSlice = slices * kFanout;
    for (std::size_t s = 0; s < ids.size(); s += perSlice) {
        auto end = ids.begin() + static_cast<long>(std::min(ids.size(), s + perSlice));
        std::sort(ids.begin() + static_cast<long>(s), end,
                  [&](auto a, auto b) { return cy(boxOf(a)) < cy(boxOf(b)); });
    }
}

// ---- fingerprints ----------------------------------------------------------------------

struct Hash {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    void mix(std::uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    void add(double d) { mix(std::bit_cast<std::uint64_t>(d)); }
    void add(int i) { mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(i))); }
    void add(bool b) { mix(b ? 1 : 2); }
    void add(std::uint64_t v) { mix(v); }
    void add(std::string_view s) { mix(std::hash<std::string_view>{}(s)); }
    void add(const std::string& s) { add(std::string_view(s)); }
    void add(const cad::Point& p) {
        add(p.x);
        add(p.y);
        add(p.z);
    }
};

// The tables the items were made with. Layers: only their names and order
// (an item keeps its layer; colours and states are read as each picture is
// painted). Text styles and the kept tables of a file: any change lays out
// everything again. Block definitions: each on its own, so that one added
// (a sign inserted from its file) touches only the references that name it.
std::uint64_t layerFingerprint(const cad::LayerState* l) {
    Hash h;
    h.add(l->name);
    return h.h;
}

std::uint64_t styleFingerprint(const cad::TextStyleState* s) {
    Hash h;
    h.add(s->name);
    h.add(s->fontFile);
    h.add(s->bigFontFile);
    h.add(s->height);
    h.add(s->width);
    h.add(s->obliqueAngle);
    h.add(s->flags);
    h.add(s->generation);
    h.add(s->alive);
    return h.h;
}

// A definition's contents by their stamp, which every record added, changed
// or taken out moves on.
std::uint64_t blockFingerprint(const cad::BlockState& b) {
    Hash h;
    h.add(b.name);
    h.add(b.origin);
    h.add(b.alive);
    h.add(b.contentStamp());
    return h.h;
}

} // namespace

namespace {

void prefetchApart(const cad::EntityGeometry& g) {
    if (auto t = std::get_if<cad::Apart<cad::TextData>>(&g))
        __builtin_prefetch(&t->get());
    else if (auto d = std::get_if<cad::Apart<cad::DimensionData>>(&g))
        __builtin_prefetch(&d->get());
    else if (auto h = std::get_if<cad::Apart<cad::HatchData>>(&g))
        __builtin_prefetch(&h->get());
}

// Whether the entity draws through a block of the set (upper-case names).
bool namesBlock(const cad::EntityRecord& r, const std::unordered_set<std::string>& names,
                ShapeCache& shapes) {
    if (auto ref = cad::geometryIf<cad::BlockReferenceData>(&r.geometry))
        return names.count(cad::upper(ref->name)) != 0;
    if (const std::string& dim = dimensionBlockName(r); !dim.empty())
        return names.count(cad::upper(dim)) != 0;
    if (r.type != cad::EntityType::Foreign) return false;
    const auto& m = shapes.foreign(r).lattice;
    return m && names.count(cad::upper(m->first.name));
}

// Whether the entity's texts use a style of the set (upper-case names): its
// own, a multi-line text's or an attribute's (group 7), a dimension's.
bool namesStyle(const cad::EntityRecord& r, const std::unordered_set<std::string>& names) {
    if (auto t = cad::geometryIf<cad::TextData>(&r.geometry))
        return names.count(cad::upper(t->styleName));
    if (cad::holdsGeometry<cad::DimensionData>(r.geometry)) return true;
    const auto tagged = [&](std::span<const cad::RawTag> tags) {
        for (const auto& t : tags)
            if (t.code == 7 && names.count(cad::upper(std::string(t.value.view())))) return true;
        return false;
    };
    if (auto f = cad::geometryIf<cad::ForeignData>(&r.geometry); f && tagged(f->tags)) return true;
    return tagged(r.keptTags);
}

} // namespace

SpatialIndex::Tables SpatialIndex::tablesOf(const cad::DocumentState& d) {
    Tables t;
    t.layers.reserve(d.layers.size());
    for (const auto& l : d.layers)
        t.layers.emplace_back(l.get(), layerFingerprint(l.get()));
    t.styles.reserve(d.textStyles.size());
    for (const auto& s : d.textStyles)
        t.styles.emplace_back(s.get(), styleFingerprint(s.get()));
    for (const auto& b : d.blocks)
        if (!b->modelSpace) t.blocks.emplace_back(b.get(), blockFingerprint(*b));
    return t;
}

void SpatialIndex::clear() {
    items_.clear();
    leafItems_.clear();
    unbounded_.clear();
    loose_.clear();
    nodes_.clear();
    root_ = -1;
    live_ = 0;
    doc_ = nullptr;
    tables_ = {};
    model_ = nullptr;
    kept_ = nullptr;
    shapes_.clear();
    shapesGeneration_ = shapes_.generation();
}

SpatialIndex::Item SpatialIndex::makeItem(DrawingLookup& look,
                                          const std::shared_ptr<cad::EntityRecord>& r) const {
    Item item;
    item.record = r;
    item.layer = &look.layer(r->layer);
    item.revision = r->revision;
    if (r->invisible()) { // found by no query, counted in no extents
        item.shown = item.placed = false;
        return item;
    }
    auto b = displayExtents(look, *r);
    if (!b) {
        // Nothing to draw: its position still counts for the drawing's extents.
        item.shown = false;
        if (auto p = positionOf(*r)) b = cad::Box{*p, *p};
    }
    if (!b || !std::isfinite(b->min.x) || !std::isfinite(b->min.y) || !std::isfinite(b->max.x) ||
        !std::isfinite(b->max.y)) {
        item.placed = false;
        return item;
    }
    item.box = *b;
    item.unbounded = unbounded(*r);
    item.shape = look.shapes().shapeOf(look, *r);
    return item;
}

namespace {

// Work shared among a few threads, each in a cache of its own laid over the
// index's, which they only read: what each lays out is handed back by entity
// and kept by the index's thread.
struct Shares {
    std::size_t count;
    std::vector<ShapeCache> own;
    Shares(std::size_t n, ShapeCache& shared) : count(n) {
        own.reserve(n);
        for (std::size_t k = 0; k < n; ++k)
            own.emplace_back(&shared);
    }
    // f(look, i) for i in 0..n, each share a run of them, looking up in its own cache.
    template <class F> void over(const cad::DocumentState& d, std::size_t n, F&& f) {
        const std::size_t per = (n + count - 1) / count;
        parallelFor(
            count,
            [&](std::size_t k) {
                DrawingLookup look(d, &own[k]);
                for (std::size_t i = k * per; i < std::min(n, (k + 1) * per); ++i)
                    f(look, i);
            },
            2);
    }
    // What they laid out besides, kept by the thread of the shared cache.
    void handBack(ShapeCache& shared) {
        for (ShapeCache& c : own)
            shared.absorb(c);
    }
};

} // namespace

void SpatialIndex::summarizeBlocks(const cad::DocumentState& d) {
    // The shapes of what the definitions hold, laid out by a few threads.
    std::vector<const cad::EntityRecord*> held;
    for (const auto& b : d.blocks)
        if (!b->modelSpace)
            b->forEach(
                [&](const std::shared_ptr<cad::EntityRecord>& r) { held.push_back(r.get()); });
    Shares laying(held.size() < threadsFrom ? 1 : 4, shapes_);
    std::vector<LaidOutShape> laid(held.size());
    laying.over(d, held.size(), [&](DrawingLookup& look, std::size_t i) {
        look.shapes().shapeOf(look, *held[i]);
        laid[i] = look.shapes().take(*held[i]);
    });
    for (std::size_t i = 0; i < held.size(); ++i)
        shapes_.put(*held[i], std::move(laid[i]));
    laying.handBack(shapes_);
    // Then what each definition amounts to, a share of them each, reading the
    // shapes just kept; the summaries are kept here, pointing at these shapes.
    std::vector<const cad::BlockState*> blocks;
    for (const auto& b : d.blocks)
        if (!b->modelSpace && !shapes_.hasSummary(*b)) blocks.push_back(b.get());
    Shares summing(held.size() < threadsFrom ? 1 : 4, shapes_);
    std::vector<BlockSummary> summaries(blocks.size());
    summing.over(d, blocks.size(), [&](DrawingLookup& look, std::size_t i) {
        summaries[i] = look.shapes().block(look, *blocks[i]);
    });
    for (std::size_t i = 0; i < blocks.size(); ++i)
        shapes_.putSummary(*blocks[i], std::move(summaries[i]));
    summing.handBack(shapes_);
}

void SpatialIndex::build(const cad::DocumentState& d) {
    clear(); // built whole: nothing laid out before is trusted
    doc_ = &d;
    revision_ = d.revision;
    model_ = &d.modelSpace();
    modelStamp_ = d.modelSpace().contentStamp();
    tables_ = tablesOf(d);
    kept_ = d.dxfKept.get();
    shapes_.advance(d);
    shapesGeneration_ = shapes_.generation();
    summarizeBlocks(d);
    // Room for what the program draws next: growing the list of a large
    // drawing moves every item and holds up the first change after opening it.
    const cad::BlockState& ms = d.modelSpace();
    items_.reserve(ms.count() + ms.count() / 8 + 256);
    // The texts of a plan are laid out to know where they lie: a few threads
    // take a share of the list each.
    Shares shares(ms.count() < threadsFrom ? 1 : 4, shapes_);
    const std::size_t per = (ms.places() + shares.count - 1) / shares.count;
    // Each share's items written in their place in the list.
    std::vector<std::size_t> at(shares.count + 1, 0);
    for (std::size_t k = 0; k < shares.count; ++k) {
        std::size_t n = 0;
        ms.forEachIn(k * per, (k + 1) * per, [&](const auto&) { ++n; });
        at[k + 1] = at[k] + n;
    }
    items_.resize(at[shares.count]);
    std::vector<LaidOutShape> laid(items_.size());
    parallelFor(
        shares.count,
        [&](std::size_t k) {
            DrawingLookup look(d, &shares.own[k]);
            std::size_t i = at[k];
            ms.forEachIn(k * per, (k + 1) * per, [&](const std::shared_ptr<cad::EntityRecord>& r) {
                items_[i] = makeItem(look, r);
                laid[i] = shares.own[k].take(*r);
                ++i;
            });
        },
        2);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const ShapeRef kept = shapes_.put(*items_[i].record, std::move(laid[i]));
        if (items_[i].shape) items_[i].shape = kept;
    }
    shares.handBack(shapes_);
    pack();
}

SpatialIndex::Changes SpatialIndex::update(const cad::DocumentState& d, bool recheck) {
    Changes out;
    if (upToDate(d) && !recheck) return out;
    const auto whole = [&] {
        build(d);
        out.whole = true;
        return out;
    };
    if (doc_ != &d || d.dxfKept.get() != kept_ || !shapesCurrent()) return whole();
    // Styles, block definitions and layers as before, and perhaps some more
    // after them: one changed or gone, and any text or reference may differ;
    // new ones, only the texts and references that name them.
    Tables now = tablesOf(d);
    const auto appended = [](const auto& before, const auto& after) {
        if (after.size() < before.size()) return false;
        return std::equal(before.begin(), before.end(), after.begin());
    };
    if (!appended(tables_.styles, now.styles) || !appended(tables_.blocks, now.blocks) ||
        !appended(tables_.layers, now.layers))
        return whole();
    // Only a name some lookup missed can change what was resolved; without the
    // shapes' record of misses, any new name might.
    const auto newNames = [&](const auto& before, const auto& after,
                              const std::unordered_set<std::string>* missed) {
        std::unordered_set<std::string> names;
        for (std::size_t i = before.size(); i < after.size(); ++i) {
            std::string n = cad::upper(after[i].first->name);
            if (!missed || missed->count(n)) names.insert(std::move(n));
        }
        return names;
    };
    const ShapeCache::Missed* missed = &shapes_.missed();
    const auto newStyles = newNames(tables_.styles, now.styles, missed ? &missed->styles : nullptr);
    const auto newBlocks = newNames(tables_.blocks, now.blocks, missed ? &missed->blocks : nullptr);
    const bool relayer =
        !newNames(tables_.layers, now.layers, missed ? &missed->layers : nullptr).empty();
    const auto names = [&](const cad::EntityRecord& r) {
        return (!newBlocks.empty() && namesBlock(r, newBlocks, shapes_)) ||
               (!newStyles.empty() && namesStyle(r, newStyles));
    };
    if (!newBlocks.empty() || !newStyles.empty()) {
        // A definition whose contents name a new one: its summary is out of date.
        bool nested = false;
        for (std::size_t i = 0; i < tables_.blocks.size() && !nested; ++i)
            tables_.blocks[i].first->forEach(
                [&](const std::shared_ptr<cad::EntityRecord>& r) { nested = nested || names(*r); });
        if (nested) return whole();
    }
    tables_ = std::move(now);
    // Each item against its record, over a few threads: gone once the record
    // left the model space, changed when it draws otherwise. The program only
    // appends, so the kept records must still lie in the items' order, and the
    // new ones come after the last kept one.
    const cad::BlockState& ms = d.modelSpace();
    // When the model space says no record kept here changed or left since the
    // last look (only some appended), nothing kept is compared. A regen
    // compares anyway: a record may have been written without notice.
    std::optional<std::uint32_t> appendedOnly;
    if (!recheck && &ms == model_)
        if (const auto low = ms.lowestEditSince(modelStamp_))
            for (std::size_t k = items_.size(); k-- > 0;)
                if (const cad::EntityRecord* rec = items_[k].record.get()) {
                    if (*low > rec->slot && rec->owner == &ms) appendedOnly = rec->slot;
                    break;
                }
    struct Run {
        std::vector<std::uint32_t> gone, changed;
        std::size_t firstSlot = 0, lastSlot = 0;
        bool any = false, ordered = true;
    };
    const std::size_t n = items_.size();
    const std::size_t runs = appendedOnly ? 0 : n < 20000 ? 1 : 4;
    std::vector<Run> run(runs);
    parallelFor(
        runs,
        [&](std::size_t c) {
            Run& out = run[c];
            const std::size_t end = std::min(n, (c + 1) * ((n + runs - 1) / runs));
            for (std::size_t k = c * ((n + runs - 1) / runs); k < end; ++k) {
                // The records lie all over the heap: ask for the next ones
                // early, and for the data a text or a dimension holds apart.
                if (k + 16 < end)
                    if (const cad::EntityRecord* ahead = items_[k + 16].record.get())
                        for (std::size_t line = 0; line < sizeof(cad::EntityRecord); line += 64)
                            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + line);
                if (k + 8 < end)
                    if (const cad::EntityRecord* ahead = items_[k + 8].record.get())
                        prefetchApart(ahead->geometry);
                const Item& item = items_[k];
                const cad::EntityRecord* rec = item.record.get();
                if (!rec) continue;
                if (rec->owner != &ms) {
                    out.gone.push_back(static_cast<std::uint32_t>(k));
                    continue;
                }
                if (out.any && rec->slot <= out.lastSlot) out.ordered = false;
                if (!out.any) out.firstSlot = rec->slot;
                out.any = true;
                out.lastSlot = rec->slot;
                if (rec->revision != item.revision)
                    out.changed.push_back(static_cast<std::uint32_t>(k));
            }
        },
        2);
    std::vector<std::uint32_t> gone, changed;
    std::optional<std::size_t> lastKept;
    if (appendedOnly) lastKept = *appendedOnly;
    for (const Run& r : run) {
        if (!r.ordered || (r.any && lastKept && r.firstSlot <= *lastKept)) return whole();
        if (r.any) lastKept = r.lastSlot;
        gone.insert(gone.end(), r.gone.begin(), r.gone.end());
        changed.insert(changed.end(), r.changed.begin(), r.changed.end());
    }
    if (!newBlocks.empty() || !newStyles.empty()) {
        std::vector<std::uint32_t> naming;
        std::size_t c = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
            while (c < changed.size() && changed[c] < k)
                ++c;
            const auto& rec = items_[k].record;
            if (rec && rec->owner == &ms && !(c < changed.size() && changed[c] == k) && names(*rec))
                naming.push_back(k);
        }
        if (!naming.empty()) {
            changed.insert(changed.end(), naming.begin(), naming.end());
            std::sort(changed.begin(), changed.end());
        }
    }
    std::vector<std::shared_ptr<cad::EntityRecord>> added;
    ms.forEachFrom(lastKept ? *lastKept + 1 : 0,
                   [&](const std::shared_ptr<cad::EntityRecord>& r) { added.push_back(r); });
    // The shapes of the others stay as they were laid out.
    for (auto id : gone)
        shapes_.forget(items_[id].record.get());
    for (auto id : changed)
        shapes_.forget(items_[id].record.get());
    // Anything laid out for a new one before it was indexed may be older than it.
    for (const auto& r : added)
        shapes_.forget(r.get());
    // A summary of the model space (a damaged file inserts it) points at them.
    shapes_.forgetSummary(ms);
    shapes_.advance(d);
    DrawingLookup look(d, &shapes_);
    const auto damage = [&](const Item& item) {
        if (item.placed && item.shown) out.boxes.push_back(item.box);
    };
    bool endless = false;
    if (relayer) {
        // A layer added under a name that was missing: each kept item finds its layer again.
        for (Item& item : items_)
            if (item.record) {
                const cad::LayerState* l = &look.layer(item.record->layer);
                if (l != item.layer) {
                    damage(item);
                    item.layer = l;
                }
            }
    }
    for (auto id : gone) {
        Item& item = items_[id];
        damage(item);
        endless |= item.unbounded;
        item.record.reset();
        --live_;
    }
    for (auto id : changed) {
        Item& item = items_[id];
        damage(item);
        endless |= item.unbounded;
        item = makeItem(look, item.record);
        damage(item);
        endless |= item.unbounded;
        if (item.placed) loose_.push_back(id);
    }
    for (const auto& r : added) {
        const auto id = static_cast<std::uint32_t>(items_.size());
        items_.push_back(makeItem(look, r));
        ++live_;
        damage(items_.back());
        endless |= items_.back().unbounded;
        if (items_.back().placed) loose_.push_back(id);
    }
    revision_ = d.revision;
    model_ = &ms;
    modelStamp_ = ms.contentStamp();
    std::sort(loose_.begin(), loose_.end());
    loose_.erase(std::unique(loose_.begin(), loose_.end()), loose_.end());
    std::erase_if(loose_, [&](std::uint32_t id) { return !items_[id].record; });
    if (endless) {
        out.everywhere = true;
        unbounded_.clear();
        for (std::uint32_t i = 0; i < items_.size(); ++i)
            if (items_[i].record && items_[i].placed && items_[i].unbounded)
                unbounded_.push_back(i);
    }
    // Beside the tree, a query looks at every one of them: past a few
    // thousand the tree is packed again (the shapes are kept).
    if (loose_.size() > std::max<std::size_t>(4096, live_ / 16) || items_.size() > 2 * live_ + 64)
        pack();
    return out;
}

void SpatialIndex::pack() {
    std::erase_if(items_, [](const Item& i) { return !i.record; });
    live_ = items_.size();
    leafItems_.clear();
    unbounded_.clear();
    loose_.clear();
    nodes_.clear();
    root_ = -1;
    std::vector<std::uint32_t> ids;
    ids.reserve(items_.size());
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        item.inTree = item.placed;
        if (!item.placed) continue;
        ids.push_back(i);
        if (item.unbounded) unbounded_.push_back(i);
    }
    if (ids.empty()) return;
    strOrder(ids, [&](std::uint32_t i) -> const cad::Box& { return items_[i].box; });
    leafItems_ = std::move(ids);

    // Leaves, then each level of parents over runs of the level below.
    std::vector<Node> level;
    for (std::uint32_t s = 0; s < leafItems_.size(); s += kFanout) {
        Node n;
        n.leaf = true;
        n.first = s;
        n.count =
            std::min<std::uint32_t>(kFanout, static_cast<std::uint32_t>(leafItems_.size()) - s);
        n.box = items_[leafItems_[s]].box;
        for (std::uint32_t k = 1; k < n.count; ++k)
            grow(n.box, items_[leafItems_[s + k]].box);
        level.push_back(n);
    }
    while (true) {
        std::vector<std::uint32_t> order(level.size());
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        if (level.size() > 1)
            strOrder(order, [&](std::uint32_t i) -> const cad::Box& { return level[i].box; });
        const auto offset = static_cast<std::uint32_t>(nodes_.size());
        for (auto i : order)
            nodes_.push_back(level[i]);
        if (level.size() == 1) {
            root_ = offset;
            break;
        }
        std::vector<Node> parents;
        for (std::uint32_t s = 0; s < order.size(); s += kFanout) {
            Node p;
            p.first = offset + s;
            p.count =
                std::min<std::uint32_t>(kFanout, static_cast<std::uint32_t>(order.size()) - s);
            p.box = nodes_[p.first].box;
            for (std::uint32_t k = 1; k < p.count; ++k)
                grow(p.box, nodes_[p.first + k].box);
            parents.push_back(p);
        }
        level = std::move(parents);
    }
}

std::optional<cad::Box> SpatialIndex::drawnBounds() const {
    std::optional<cad::Box> drawn, placed;
    for (const Item& item : items_) {
        if (!item.record || !item.placed || item.layer->frozen) continue;
        std::optional<cad::Box>& box = item.shown ? drawn : placed;
        if (!box)
            box = item.box;
        else
            grow(*box, item.box);
    }
    return drawn ? drawn : placed;
}

std::optional<cad::Box> SpatialIndex::bounds() const {
    std::optional<cad::Box> box;
    if (root_ >= 0) box = nodes_[static_cast<std::size_t>(root_)].box;
    for (auto id : loose_) {
        if (!box)
            box = items_[id].box;
        else
            grow(*box, items_[id].box);
    }
    return box;
}

namespace {

// Ids back in drawing order. A view of a plan finds tens of thousands: three
// passes of counting on 11 bits each take a fraction of a comparison sort.
void inOrder(std::vector<std::uint32_t>& ids) {
    if (ids.size() < 4096) {
        std::sort(ids.begin(), ids.end());
        return;
    }
    std::vector<std::uint32_t> other(ids.size());
    for (int shift = 0; shift < 32; shift += 11) {
        std::array<std::size_t, 2049> at{};
        for (std::uint32_t id : ids)
            ++at[((id >> shift) & 2047) + 1];
        if (at[1] == ids.size()) continue; // every id has this digit nought
        for (std::size_t d = 1; d < at.size(); ++d)
            at[d] += at[d - 1];
        for (std::uint32_t id : ids)
            other[at[(id >> shift) & 2047]++] = id;
        ids.swap(other);
    }
}

} // namespace

void SpatialIndex::query(const cad::Box& box, std::vector<std::uint32_t>& out) const {
    out.clear();
    const auto wanted = [&](std::uint32_t id) {
        const Item& i = items_[id];
        return i.inTree && i.record && i.box.overlaps(box);
    };
    if (root_ >= 0) {
        const Node& root = nodes_[static_cast<std::size_t>(root_)];
        if (root.box.inside(box) && loose_.empty() && live_ == items_.size()) {
            // The whole drawing is in view: everything placed, already in order.
            out.reserve(leafItems_.size());
            for (std::uint32_t i = 0; i < items_.size(); ++i)
                if (items_[i].placed) out.push_back(i);
            return;
        }
        std::vector<std::uint32_t> stack{static_cast<std::uint32_t>(root_)};
        while (!stack.empty()) {
            const Node& n = nodes_[stack.back()];
            stack.pop_back();
            if (!n.box.overlaps(box)) continue;
            if (n.leaf) {
                for (std::uint32_t k = 0; k < n.count; ++k) {
                    const std::uint32_t id = leafItems_[n.first + k];
                    if (wanted(id)) out.push_back(id);
                }
            } else {
                for (std::uint32_t k = 0; k < n.count; ++k)
                    stack.push_back(n.first + k);
            }
        }
    }
    for (auto id : loose_)
        if (items_[id].box.overlaps(box)) out.push_back(id);
    for (auto id : unbounded_)
        if (items_[id].record && items_[id].unbounded && !items_[id].box.overlaps(box))
            out.push_back(id);
    inOrder(out);
}

} // namespace host
