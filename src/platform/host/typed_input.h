// What the user types at a prompt on the command line: "x,y" (or "x,y,z"),
// "@dx,dy" relative to the reference point, "d<a" and "@d<a" by distance and
// angle in degrees, a bare number (a distance, an angle, or a distance along
// the rubber band), and "<a" for an angle. Numbers use a point as decimal
// separator, as on every CAD command line.
#pragma once

#include "platform/cad/point.h"

#include <optional>
#include <string>

namespace host {

struct TypedInput {
    enum Kind { Invalid, Empty, Point, Number, Angle } kind = Invalid;
    cad::Point point;  // Point
    double number = 0; // Number; Angle in degrees
};

// reference: the base point of the prompt, or the last point given; "@" without
// one is taken from the origin.
TypedInput parseTyped(const std::string& text, const std::optional<cad::Point>& reference);

} // namespace host
