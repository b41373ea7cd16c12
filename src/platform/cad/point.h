// A point of the drawing: three doubles, Z = 0 for everything the program draws.
#pragma once

#include <cmath>

namespace cad {

struct Point {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const Point&, const Point&) = default;
};

inline double distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace cad
