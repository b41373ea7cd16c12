// Hatch patterns the program draws with ("ANSI31", "AR-HBONE", "CROSS"), as a DXF
// HATCH carries them: one family of parallel lines per definition line, already
// scaled by the pattern scale and turned by the pattern angle, so other programs
// show the hatch without a pattern file of their own.
#pragma once

#include "platform/cad/point.h"

#include <string_view>
#include <vector>

namespace cad::dxf {

struct PatternLine {
    double angle = 0;           // radians, the line's own angle plus the pattern's
    Point base;                 // a point the first line passes through
    Point offset;               // from one line of the family to the next
    std::vector<double> dashes; // dash (+), gap (-), dot (0); empty for a solid line
};

bool isKnownPattern(std::string_view name);

// Lengths of acad.pat in a drawing whose MEASUREMENT is 0, of acadiso.pat (25.4
// times as long) when it is 1, as the hosts pick them. Unknown names give no lines.
std::vector<PatternLine> patternLines(std::string_view name, double scale, double angle,
                                      bool metric);

} // namespace cad::dxf
