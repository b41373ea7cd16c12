/*
 * Reads one typed entry and classifies it as empty, point, number or angle. The tests run in a
 * fixed order: "@", then "<", then a comma, then a bare number, so a later form is reached only
 * when the earlier marks are absent. The result starts as Invalid, and a part that fails to parse
 * returns it unchanged.
 */
#include "platform/host/typed_input.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

namespace host {

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The whole trimmed text must be a finite number: "12" passes, while "12m" stops before the end
// and "inf" parses but is refused.
std::optional<double> number(const std::string& raw) {
    std::string s = trim(raw);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    if (s.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

TypedInput parseTyped(const std::string& text, const std::optional<cad::Point>& reference) {
    TypedInput out;
    std::string s = trim(text);
    if (s.empty()) {
        out.kind = TypedInput::Empty;
        return out;
    }
    bool relative = false;
    if (s.front() == '@') {
        relative = true;
        s = trim(s.substr(1));
    }
    // Absolute entries add their values to the origin, so both kinds share the arithmetic below.
    const cad::Point from = relative && reference ? *reference : cad::Point{};
    if (relative && s.empty()) {
        // "@" alone: the reference point itself.
        out.kind = TypedInput::Point;
        out.point = from;
        return out;
    }
    if (auto lt = s.find('<'); lt != std::string::npos) {
        auto angle = number(s.substr(lt + 1));
        if (!angle) return out;
        if (lt == 0 && !relative) {
            out.kind = TypedInput::Angle;
            out.number = *angle;
            return out;
        }
        // With reference (5,5), "@10<90" gives about (5,15). "@<90" has an empty distance and
        // stays Invalid.
        auto dist = number(s.substr(0, lt));
        if (!dist) return out;
        const double a = *angle * std::numbers::pi / 180;
        out.kind = TypedInput::Point;
        out.point = {from.x + *dist * std::cos(a), from.y + *dist * std::sin(a), 0};
        return out;
    }
    if (s.find(',') != std::string::npos) {
        std::vector<double> parts;
        std::size_t start = 0;
        while (true) {
            const auto comma = s.find(',', start);
            // An empty part, as in "1,,2", makes the entry Invalid.
            auto v = number(
                s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (!v) return out;
            parts.push_back(*v);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (parts.size() < 2 || parts.size() > 3) return out;
        out.kind = TypedInput::Point;
        out.point = {from.x + parts[0], from.y + parts[1], 0};
        return out;
    }
    // "@5" has neither angle nor second coordinate, so it is not a number.
    if (relative) return out;
    if (auto v = number(s)) {
        out.kind = TypedInput::Number;
        out.number = *v;
    }
    return out;
}

} // namespace host
