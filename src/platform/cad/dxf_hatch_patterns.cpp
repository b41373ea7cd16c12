/*
 * Turns a pattern name into the line families of a hatch by scaling and turning a small built-in
 * table. Both public functions share one lookup, and each definition line is converted on its own.
 * The DXF reader compares a hatch's lines with this result, so changing the table or the
 * arithmetic changes which hatches it can model.
 */
#include "platform/cad/dxf_hatch_patterns.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace cad::dxf {

namespace {

// A line of a .pat file: angle in degrees, origin, offset (along the line, across
// it) and dashes, in inches.
struct PatLine {
    double angle, x, y, dx, dy;
    std::initializer_list<double> dashes;
};

struct Pattern {
    std::string_view name;
    std::initializer_list<PatLine> lines;
};

const Pattern kPatterns[] = {
    {"ANSI31", {{45, 0, 0, 0, 0.125, {}}}},
    {"AR-HBONE", {{45, 0, 0, 4, 4, {12, -4}}, {135, 2.828427125, 2.828427125, 4, -4, {12, -4}}}},
    {"CROSS",
     {{0, 0, 0, 0.25, 0.25, {0.125, -0.375}}, {90, 0.0625, -0.0625, 0.25, 0.25, {0.125, -0.375}}}},
};

const Pattern* find(std::string_view name) {
    for (const auto& p : kPatterns) {
        if (p.name.size() != name.size()) continue;
        bool same = true;
        // Only the name asked for is folded to upper case, so entries of the table must be written
        // in capitals.
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = (name[i] >= 'a' && name[i] <= 'z' ? name[i] - 32 : name[i]) == p.name[i];
        if (same) return &p;
    }
    return nullptr;
}

} // namespace

bool isKnownPattern(std::string_view name) {
    return find(name) != nullptr;
}

std::vector<PatternLine> patternLines(std::string_view name, double scale, double angle,
                                      bool metric) {
    std::vector<PatternLine> out;
    const Pattern* p = find(name);
    if (!p) return out;
    const double k = scale * (metric ? 25.4 : 1.0);
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (const PatLine& d : p->lines) {
        PatternLine l;
        l.angle = d.angle * std::numbers::pi / 180.0 + angle;
        l.base = {(d.x * ca - d.y * sa) * k, (d.x * sa + d.y * ca) * k, 0};
        const double c = std::cos(l.angle), s = std::sin(l.angle);
        // The base turns by the pattern angle alone, the offset by the line's whole angle. ANSI31
        // at scale 1, angle 0, metric: (0, 0.125) turned 45 degrees and times 25.4 gives about
        // (-2.245, 2.245).
        l.offset = {(d.dx * c - d.dy * s) * k, (d.dx * s + d.dy * c) * k, 0};
        for (double dash : d.dashes)
            l.dashes.push_back(dash * k);
        out.push_back(std::move(l));
    }
    return out;
}

} // namespace cad::dxf
