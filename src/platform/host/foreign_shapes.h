// What records of other programs' files draw beyond plain curves: the plane a
// record lies in (its extrusion, by the arbitrary-axis rule) and what the plan
// shows of it, polylines with widths as filled bands, meshes by their edges,
// multilines from their vertices' parameters, multileaders from their context
// data. foreignShape (entity_shape.h) hands these records over.
#pragma once

#include "platform/host/entity_shape.h"

#include <QTransform>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace host {

cad::Point crossProduct(const cad::Point& a, const cad::Point& b);
cad::Point unitVector(const cad::Point& v); // (0, 0, 1) for no vector

// The X and Y axes of the plane with this normal, in the world.
std::pair<cad::Point, cad::Point> planeAxes(const cad::Point& normal);

// From the coordinates of the plane with this normal, `elevation` along it,
// to the drawing's plan; none for the drawing's own plane (or no normal).
std::optional<QTransform> planeToPlan(const cad::Point& normal, double elevation = 0);

// A record's extrusion (210/220/230) and elevation (the code given: 30 for
// most, 38 for a lightweight polyline), from its own tags, not those of the
// records that follow it.
struct RecordPlane {
    cad::Point normal{0, 0, 1};
    double elevation = 0;
    std::optional<QTransform> toPlan() const { return planeToPlan(normal, elevation); }
};
RecordPlane recordPlane(std::span<const cad::RawTag> tags, int elevationCode = 30);

// A multi-line text's plane, for its pieces laid out turned by `rotation`
// about `insertion`: its point and direction are the world's, its extrusion
// turns it over when seen from below. None in the drawing's own plane.
std::optional<QTransform> textPlaneToPlan(std::span<const cad::RawTag> tags,
                                          const cad::Point& insertion, double rotation);

// A polyline vertex with the widths of the segment that starts at it.
struct WideVertex {
    cad::Point p;
    double bulge = 0, startWidth = 0, endWidth = 0;
};
// The filled bands of the segments that have a width, joined with mitres
// where two straight ones meet.
void polylineBands(const std::vector<WideVertex>& v, bool closed,
                   std::vector<std::vector<cad::Point>>& bands);

// The edges a mesh shows: of a polyface mesh (its vertices and faces, the
// records that follow a POLYLINE of flag 64), of an M by N polygon mesh (flag
// 16), of a MESH record.
void polyfaceEdges(const std::vector<cad::ForeignData>& vertices, std::vector<geom::Curve>& out);
void polygonMeshEdges(const std::vector<cad::Point>& vertices, int m, int n, bool closedM,
                      bool closedN, std::vector<geom::Curve>& out);
void meshEdges(std::span<const cad::RawTag> tags, std::vector<geom::Curve>& out);

// A multiline's element lines, from the parameters at its vertices, with the
// caps its style gives (found in the drawing when there is one).
void multilineShape(const cad::ForeignData& f, const cad::DocumentState* d, ForeignShape& s);

// A multileader's leader lines with their arrowheads and landings, and its
// text or its block (named through the drawing).
void multileaderShape(const cad::ForeignData& f, const cad::DocumentState* d, ForeignShape& s);

} // namespace host
