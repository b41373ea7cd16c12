// Reading the tags a record of another program's file keeps: numbers as the
// file writes them whatever the C library's locale, points, flags and texts.
#pragma once

#include "platform/cad/dxf_tags.h"
#include "platform/cad/entity.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Tags {
public:
    explicit Tags(const cad::ForeignData& f) : f_(f) {}
    std::optional<double> number(int code) const {
        for (const auto& t : f_.tags)
            if (t.code == code) return toDouble(t.value);
        return std::nullopt;
    }
    std::string text(int code) const {
        for (const auto& t : f_.tags)
            if (t.code == code) return t.value.str();
        return {};
    }
    std::optional<cad::Point> point(int codeX) const {
        auto x = number(codeX), y = number(codeX + 10);
        if (!x || !y) return std::nullopt;
        return cad::Point{*x, *y, 0};
    }
    // Numbers as the file writes them, with a point whatever the C library's locale.
    static std::optional<double> toDouble(std::string_view s) {
        double v = 0;
        if (!cad::dxf::parseReal(s, v)) return std::nullopt;
        return v;
    }
    // Flags and counts: a value that is no whole number within an int counts as `def`.
    static int toInt(std::string_view s, int def) {
        std::int64_t v = 0;
        if (!cad::dxf::parseInteger(s, v) || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max())
            return def;
        return static_cast<int>(v);
    }
    int integer(int code, int def) const {
        for (const auto& t : f_.tags)
            if (t.code == code) return toInt(t.value, def);
        return def;
    }
    const cad::ForeignData& f_;
};

} // namespace host
