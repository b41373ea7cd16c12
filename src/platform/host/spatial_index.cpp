#include "platform/host/spatial_index.h"

#include "platform/host/entity_shape.h"

#include <algorithm>
#include <cmath>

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

} // namespace

void SpatialIndex::clear() {
    items_.clear();
    leafItems_.clear();
    unbounded_.clear();
    nodes_.clear();
    root_ = -1;
    doc_ = nullptr;
}

void SpatialIndex::build(const cad::DocumentState& d, ShapeCache* shapes) {
    clear();
    doc_ = &d;
    revision_ = d.revision;
    DrawingLookup look(d, shapes);
    items_.reserve(d.modelSpace().count());
    d.modelSpace().forEach([&](const std::shared_ptr<cad::EntityRecord>& r) {
        auto b = displayExtents(look, *r);
        bool shown = true;
        if (!b) {
            // Nothing to draw: its position still counts for the drawing's extents.
            auto p = positionOf(*r);
            if (!p) return;
            b = cad::Box{*p, *p};
            shown = false;
        }
        if (!std::isfinite(b->min.x) || !std::isfinite(b->min.y) || !std::isfinite(b->max.x) ||
            !std::isfinite(b->max.y))
            return;
        const bool endless = unbounded(*r);
        if (endless) unbounded_.push_back(static_cast<std::uint32_t>(items_.size()));
        items_.push_back({*b, r, endless, shown});
    });
    if (items_.empty()) return;

    std::vector<std::uint32_t> ids(items_.size());
    for (std::uint32_t i = 0; i < ids.size(); ++i)
        ids[i] = i;
    strOrder(ids, [&](std::uint32_t i) -> const cad::Box& { return items_[i].box; });
    leafItems_ = ids;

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

std::optional<cad::Box> SpatialIndex::bounds() const {
    if (root_ < 0) return std::nullopt;
    return nodes_[static_cast<std::size_t>(root_)].box;
}

void SpatialIndex::query(const cad::Box& box, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (root_ < 0) return;
    const Node& root = nodes_[static_cast<std::size_t>(root_)];
    if (root.box.inside(box)) {
        // The whole drawing is in view: everything, already in order.
        out.resize(items_.size());
        for (std::uint32_t i = 0; i < out.size(); ++i)
            out[i] = i;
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
                if (items_[id].box.overlaps(box)) out.push_back(id);
            }
        } else {
            for (std::uint32_t k = 0; k < n.count; ++k)
                stack.push_back(n.first + k);
        }
    }
    for (auto id : unbounded_)
        if (!items_[id].box.overlaps(box)) out.push_back(id);
    std::sort(out.begin(), out.end());
}

} // namespace host
