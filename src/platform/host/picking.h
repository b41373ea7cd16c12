// What lies under the pointer and inside a selection window: the queries of the
// host's prompts (entity pick, window and crossing selection, object snaps),
// made on the spatial index and the entities' outlines. Only entities on layers
// that are on and thawed take part.
#pragma once

#include "platform/cad/document_state.h"
#include "platform/host/spatial_index.h"

#include <memory>
#include <optional>
#include <vector>

namespace host {

// The entity nearest to the point within the aperture (drawing units); a line
// right under the point wins over the inside of a text or a hatch.
std::shared_ptr<cad::EntityRecord> pickAt(const cad::DocumentState& d, const SpatialIndex& index,
                                          const cad::Point& p, double aperture);

// The point of the entity nearest to p (a picked point moved onto what was picked).
std::optional<cad::Point> nearestPointOn(const cad::DocumentState& d, const cad::EntityRecord& r,
                                         const cad::Point& p);

// Window: entities wholly inside the box. Crossing: also those the box's edges
// cross or that reach into it.
std::vector<std::shared_ptr<cad::EntityRecord>> selectInBox(const cad::DocumentState& d,
                                                            const SpatialIndex& index,
                                                            const cad::Box& box, bool crossing);

enum SnapMode : unsigned {
    SnapEndpoint = 1,
    SnapMidpoint = 2,
    SnapCenter = 4,
    SnapIntersection = 8,
    SnapNearest = 16,
    SnapAll = 31,
};

struct SnapHit {
    cad::Point point;
    SnapMode mode = SnapEndpoint;
};

// The snap point for the pointer: the end, middle, centre or crossing point
// nearest to it within the aperture; else the centre of a circle or arc under
// it; else the nearest point of the curve under it. Only the modes given count.
std::optional<SnapHit> findSnap(const cad::DocumentState& d, const SpatialIndex& index,
                                const cad::Point& p, double aperture, unsigned modes);

} // namespace host
