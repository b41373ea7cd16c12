// Line types other programs know by name (those of acad.lin), for layers and
// entities that name one the drawing does not define.
#pragma once

#include <initializer_list>
#include <string_view>

namespace cad::dxf {

struct StandardLinetype {
    std::string_view name;
    std::string_view description;
    std::initializer_list<double> pattern; // dash (+), gap (-), dot (0), drawing units
};

// Null for a name that is not among them; letter case ignored.
const StandardLinetype* standardLinetype(std::string_view name);

} // namespace cad::dxf
