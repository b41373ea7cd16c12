// A packed R-tree over the model space of a drawing, for culling what is off
// screen and for finding what lies under the pointer. When the drawing changes,
// update() looks again only at the entities added, erased or changed: they
// leave the tree and are kept in a short list beside it until there are
// enough of them to pack the tree again. Layers are resolved once per entity
// here, so that painting never looks one up by name.
#pragma once

#include "platform/cad/document_state.h"
#include "platform/cad/extents.h"
#include "platform/host/entity_shape.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace host {

class SpatialIndex {
public:
    struct Item {
        cad::Box box;
        std::shared_ptr<cad::EntityRecord> record; // null once the entity is gone
        const cad::LayerState* layer = nullptr;    // its layer, layer "0" when missing
        std::uint32_t revision = 0;                // the record's when indexed
        bool unbounded = false; // runs on without end: found by every query
        bool shown = true;      // false: nothing to draw, only its position counts
        bool placed = true;     // false: no position at all, never found
        bool inTree = false;    // false: in the list beside the tree
        // Its shape in the index's shapes, laid out on the way: a text's
        // layout, a reference's attributes, a foreign record's shape.
        ShapeRef shape;
    };

    // What an update found: the boxes of the entities added, erased or changed
    // (before and after), or that everything was indexed again.
    struct Changes {
        bool whole = false;
        bool everywhere = false; // an endless entity came or went: all in view may differ
        std::vector<cad::Box> boxes;
    };

    void build(const cad::DocumentState& d);
    // Entities from which a build shares the work among a few threads.
    std::size_t threadsFrom = 20000;
    // Up to date with the drawing again; builds whole when the tables (layers,
    // styles, blocks, variables) changed or the entities' order is not as kept.
    // `recheck` looks at every entity even when the revision is the one indexed
    // (a regen).
    Changes update(const cad::DocumentState& d, bool recheck = false);
    bool upToDate(const cad::DocumentState& d) const {
        return doc_ == &d && revision_ == d.revision;
    }
    void clear();
    // The shapes laid out while indexing, and by whoever paints the items
    // after: the items' shapes are there, and stay while the cache does not
    // start again (a painter given a drawing the index has not caught up with).
    ShapeCache& shapes() const { return shapes_; }
    bool shapesCurrent() const { return shapesGeneration_ == shapes_.generation(); }

    // In drawing order; an item whose record is null or that is not placed is
    // never returned by a query.
    const std::vector<Item>& items() const { return items_; }
    std::optional<cad::Box> bounds() const;
    // What zoom extents frames: the entities that draw something, on layers
    // not frozen; when nothing is drawn, the positions of every entity.
    std::optional<cad::Box> drawnBounds() const;
    // Items whose boxes overlap the box, and the unbounded ones, in drawing order.
    void query(const cad::Box& box, std::vector<std::uint32_t>& out) const;

private:
    struct Node {
        cad::Box box;
        std::uint32_t first = 0; // first child node, or first entry of leafItems_
        std::uint32_t count = 0;
        bool leaf = false;
    };
    void pack();
    Item makeItem(DrawingLookup& look, const std::shared_ptr<cad::EntityRecord>& r) const;
    // What every block definition amounts to, worked out before the items.
    void summarizeBlocks(const cad::DocumentState& d);

    std::vector<Item> items_;
    std::vector<std::uint32_t> leafItems_;
    std::vector<std::uint32_t> unbounded_;
    std::vector<std::uint32_t> loose_; // placed items outside the tree, ascending
    std::vector<Node> nodes_;
    std::int64_t root_ = -1;
    std::size_t live_ = 0; // items with a record
    const cad::DocumentState* doc_ = nullptr;
    std::uint64_t revision_ = 0;
    // The model space and its stamp when the items last matched it.
    const cad::BlockState* model_ = nullptr;
    std::uint64_t modelStamp_ = 0;
    // The tables the items were made with: each layer (its name), text style
    // and block definition with a fingerprint of its own.
    struct Tables {
        std::vector<std::pair<const cad::LayerState*, std::uint64_t>> layers;
        std::vector<std::pair<const cad::TextStyleState*, std::uint64_t>> styles;
        std::vector<std::pair<const cad::BlockState*, std::uint64_t>> blocks;
    };
    Tables tablesOf(const cad::DocumentState& d);
    Tables tables_;
    const void* kept_ = nullptr; // the kept tables of the file read (dimension styles)
    mutable ShapeCache shapes_;
    std::uint64_t shapesGeneration_ = 0;
};

} // namespace host
