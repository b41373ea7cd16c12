/*
 * Gives typed access to the variant a Value holds. The strict accessors throw ErroreHost when
 * another type is stored, while toNumber also parses text and returns nullopt when that fails. It
 * hands stored numbers to asDouble, so integers widen the same way in both. toString visits the
 * variant and has a text for each alternative.
 */
#include "platform/cad/value.h"

#include "platform/cad/host_error.h"

#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <system_error>

namespace cad {

const std::string& Value::asString() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    throw ErroreHost("valore non di tipo testo");
}

double Value::asDouble() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<std::int16_t>(&v_)) return *p;
    if (auto p = std::get_if<std::int32_t>(&v_)) return *p;
    throw ErroreHost("valore non numerico");
}

// A stored double is refused even when whole: 2.0 throws and is not cut to 2.
std::int32_t Value::asInteger() const {
    if (auto p = std::get_if<std::int16_t>(&v_)) return *p;
    if (auto p = std::get_if<std::int32_t>(&v_)) return *p;
    throw ErroreHost("valore non intero");
}

const Point& Value::asPoint() const {
    if (auto p = std::get_if<Point>(&v_)) return *p;
    throw ErroreHost("valore non di tipo punto");
}

std::optional<double> Value::toNumber() const {
    if (isNumber()) return asDouble();
    const auto* s = std::get_if<std::string>(&v_);
    if (!s) return std::nullopt;
    // Trim blanks, accept one decimal separator of either kind, nothing else.
    std::size_t b = s->find_first_not_of(" \t");
    std::size_t e = s->find_last_not_of(" \t");
    // Past this check t has at least one character, so *first below can be read.
    if (b == std::string::npos) return std::nullopt;
    std::string t = s->substr(b, e - b + 1);
    int separators = 0;
    for (char& c : t) {
        if (c == ',' || c == '.') {
            c = '.';
            ++separators;
        } else if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' ||
                     c == 'e' || c == 'E')) {
            // This also refuses "inf" and "nan", which from_chars would accept.
            return std::nullopt;
        }
    }
    // "3,5" has become "3.5"; "1.234,5" counts two separators and is refused, so digit grouping is
    // not understood.
    if (separators > 1) return std::nullopt;
    // from_chars reads the point whatever the C library's locale (an Italian
    // session has a comma there); it takes no plus sign, so one is skipped here.
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // Without the sign test "+-5" would be read as -5.
    if (*first == '+' && ++first != last && (*first == '+' || *first == '-')) return std::nullopt;
    double d = 0;
    const auto r = std::from_chars(first, last, d);
    // "1-2" stops before the end, "1e999" is out of range, a lone "+" leaves nothing to read.
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return d;
}

std::string Value::toString() const {
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        // The shortest digits that read back as the same double.
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(std::int16_t i) const { return std::to_string(i); }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(const Point& p) const {
            return fmt::format("{},{},{}", p.x, p.y, p.z);
        }
    };
    return std::visit(V{}, v_);
}

} // namespace cad
