// A packed R-tree over the model space of a drawing, for culling what is off
// screen and for finding what lies under the pointer. Rebuilt whenever the
// drawing's revision moves on.
#pragma once

#include "platform/cad/document_state.h"
#include "platform/cad/extents.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace host {

class ShapeCache;

class SpatialIndex {
public:
    struct Item {
        cad::Box box;
        std::shared_ptr<cad::EntityRecord> record;
        bool unbounded = false; // runs on without end: found by every query
        bool shown = true;      // false: nothing to draw, only its position counts
    };

    // Texts and dimensions laid out on the way go into `shapes` when given.
    void build(const cad::DocumentState& d, ShapeCache* shapes = nullptr);
    bool upToDate(const cad::DocumentState& d) const {
        return doc_ == &d && revision_ == d.revision;
    }
    void clear();

    const std::vector<Item>& items() const { return items_; } // in drawing order
    std::optional<cad::Box> bounds() const;
    // Items whose boxes overlap the box, and the unbounded ones, in drawing order.
    void query(const cad::Box& box, std::vector<std::uint32_t>& out) const;

private:
    struct Node {
        cad::Box box;
        std::uint32_t first = 0; // first child node, or first entry of leafItems_
        std::uint32_t count = 0;
        bool leaf = false;
    };
    std::vector<Item> items_;
    std::vector<std::uint32_t> leafItems_;
    std::vector<std::uint32_t> unbounded_;
    std::vector<Node> nodes_;
    std::int64_t root_ = -1;
    const cad::DocumentState* doc_ = nullptr;
    std::uint64_t revision_ = 0;
};

} // namespace host
