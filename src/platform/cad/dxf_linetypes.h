// Line types other programs know by name (those of acad.lin), for layers and
// entities that name one the drawing does not define.
#pragma once

#include "platform/cad/tag_list.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cad::dxf {

// An element of a line type as a LTYPE record lists it: a dash, gap or dot
// and, for a complex line type, the text or shape drawn at its end.
struct LinetypeElement {
    double length = 0;       // 49: dash (+), gap (-), dot (0)
    int flags = 0;           // 74: 1 absolute rotation, 2 a text, 4 a shape
    int shape = 0;           // 75
    std::uint64_t style = 0; // 340: the text style (a shape file for shapes)
    double scale = 1;        // 46: the text's height at line type scale 1
    double rotation = 0;     // 50, radians: along the line, or absolute
    double dx = 0, dy = 0;   // 44, 45: from the element's end, along and across
    std::string text;        // 9
};
// The elements of a complex line type from the tags kept for them.
std::vector<LinetypeElement> linetypeElements(std::span<const RawTag> tags);

struct StandardLinetype {
    std::string_view name;
    std::string_view description;
    std::initializer_list<double> pattern; // dash (+), gap (-), dot (0), drawing units
};

// Null for a name that is not among them; letter case ignored.
const StandardLinetype* standardLinetype(std::string_view name);

} // namespace cad::dxf
