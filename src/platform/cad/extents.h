// Bounding boxes of entities, for window selection, picking and zoom extents.
#pragma once

#include "platform/cad/entity.h"

#include <optional>

namespace cad {

struct Box {
    Point min, max;
    void include(const Point& p);
    bool overlaps(const Box& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
    }
    bool inside(const Box& o) const {
        return min.x >= o.min.x && max.x <= o.max.x && min.y >= o.min.y && max.y <= o.max.y;
    }
};

Box curveBox(const geom::Curve& c);
// Empty for an entity whose extents the database cannot tell (foreign records).
std::optional<Box> extentsOf(const EntityRecord& r);

} // namespace cad
