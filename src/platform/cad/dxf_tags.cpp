/*
 * Reads and writes DXF group codes and their values, in text and binary form, with the number,
 * angle and text conversions both directions share. The reader hands out tags whose values are
 * text, so binary values are first turned into the same text a text file would hold, and one set
 * of parsers serves both. Text values are views into the caller's file buffer, which must outlive
 * the tags; converted binary values live in blocks the reader holds. The writer collects output in
 * one buffer and, once a sink is set, passes it on between tags. Malformed input ends in an
 * ErroreHost that names the file and place.
 */
#include "platform/cad/dxf_tags.h"

#include "platform/cad/host_error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <type_traits>

namespace cad::dxf {

namespace {

// Both factors are kept in long double: appendAngle multiplies by the first and checks the way
// back with the second, so they must stay reciprocal to that precision.
constexpr long double kDegPerRad = 57.295779513082320876798154814105170332L;
constexpr long double kRadPerDeg = 0.017453292519943295769236907684886127134L;

// The carriage return is dropped only at the back, where a line cut at its line feed would leave
// one. One at the front stays and makes the number parsers refuse the value.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Code page 1252, bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Gives -1 for a character the code page cannot hold. Zero entries of the table are skipped, and
// the index gives the byte: U+2122 stands at index 25, so it becomes 0x80 + 25 = 0x99.
int cp1252Byte(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    if (c >= 0xA0 && c <= 0xFF) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] && kCp1252High[i] == c) return 0x80 + i;
    return -1;
}

// A byte without a character in the table, such as 0x81, falls through to the code point of the
// same number, so no input byte is lost.
char32_t fromCp1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80]) return kCp1252High[b - 0x80];
    return b;
}

// Expects a code point that is already checked: surrogates and values above 0x10FFFF are not
// refused here. U+00E9 takes the two-byte branch and becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character of UTF-8 at s[i]; an invalid byte stands for itself (Latin-1).
char32_t nextUtf8(std::string_view s, std::size_t& i) {
    // The number of continuation bytes follows from the lead byte. 0xC0, 0xC1 and 0xF5 upwards get
    // 0 because they can start no valid sequence.
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b >= 0xF0 && b < 0xF5   ? 3
                          : b >= 0xE0 && b < 0xF0 ? 2
                          : b >= 0xC2 && b < 0xE0 ? 1
                                                  : 0;
    // The last continuation byte is s[i + n], so a sequence cut off by the end of the text is not
    // read but treated as a stray byte.
    if (n > 0 && i + n < s.size()) {
        // The mask keeps the payload bits of the lead byte: 0x1F for one continuation byte, 0x0F
        // for two, 0x07 for three.
        char32_t c = b & (0x3F >> n);
        bool ok = true;
        for (std::size_t k = 1; k <= n && ok; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        // A value below the minimum for its length is an overlong form. 0xE0 0x80 0x80 would give
        // 0 in three bytes and is refused, as are surrogates.
        const char32_t min = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
        if (ok && c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
            i += n + 1;
            return c;
        }
    }
    // Exactly one byte is consumed on failure. validUtf8 and decodeText rely on this: a real
    // character above 0x7F moves i by at least two, so a step of one marks a stray byte.
    ++i;
    return b;
}

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t before = i;
        char32_t c = nextUtf8(s, i);
        if (i == before + 1 && c == b) return false;
    }
    return true;
}

// Returns -1 for anything that is not a hexadecimal digit, which 0 could not signal.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Replaces \U+XXXX escapes and ^X control characters.
std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Seven characters are needed: the backslash, the letter, the plus sign and four digits.
        // An escape that is cut short or has a bad digit is copied literally, character by
        // character.
        if (c == '\\' && i + 7 <= s.size() && (s[i + 1] == 'U' || s[i + 1] == 'u') &&
            s[i + 2] == '+') {
            int v = 0;
            bool ok = true;
            for (int k = 3; k < 7; ++k) {
                int h = hexDigit(s[i + k]);
                if (h < 0) {
                    ok = false;
                    break;
                }
                v = v * 16 + h;
            }
            if (ok && !(v >= 0xD800 && v <= 0xDFFF)) { // a lone surrogate is no character
                appendUtf8(out, static_cast<char32_t>(v));
                // Six here and one from the loop step pass over all seven characters of the
                // escape.
                i += 6;
                continue;
            }
        }
        if (c == '^' && i + 1 < s.size()) {
            const char n = s[i + 1];
            // A caret followed by a space is how appendEncoded writes a literal caret, so the
            // space is swallowed with it.
            if (n == ' ') {
                out += '^';
                ++i;
                continue;
            }
            // Subtracting 0x40 yields the control character: "^J" gives 0x4A - 0x40 = 0x0A, a line
            // feed. Any other character after the caret, a lower-case letter for instance, leaves
            // both as they are.
            if (n >= 0x40 && n <= 0x5F) {
                out += static_cast<char>(n - 0x40);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void appendHex4(std::string& out, unsigned v) {
    static const char* digits = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(v >> shift) & 0xF];
}

} // namespace

// ---- kinds of group codes ----------------------------------------------------------

namespace {
// The order of the first tests matters, as they have only an upper bound. Codes in the gaps
// between ranges, such as 80 to 89 or 100, fall through to Text, and so would a negative code.
constexpr Kind kindByRanges(int c) {
    if (c < 10) return Kind::Text;
    if (c < 60) return Kind::Real;
    if (c < 80) return Kind::Int16;
    if (c >= 90 && c <= 99) return Kind::Int32;
    if (c == 105) return Kind::Handle;
    if (c >= 110 && c <= 149) return Kind::Real;
    if (c >= 160 && c <= 169) return Kind::Int64;
    if (c >= 170 && c <= 179) return Kind::Int16;
    if (c >= 210 && c <= 239) return Kind::Real;
    if (c >= 270 && c <= 289) return Kind::Int16;
    if (c >= 290 && c <= 299) return Kind::Bool;
    if (c >= 310 && c <= 319) return Kind::Binary;
    if (c >= 320 && c <= 369) return Kind::Handle;
    if (c >= 370 && c <= 389) return Kind::Int16;
    if (c >= 390 && c <= 399) return Kind::Handle;
    if (c >= 400 && c <= 409) return Kind::Int16;
    if (c >= 420 && c <= 429) return Kind::Int32;
    if (c >= 440 && c <= 459) return Kind::Int32;
    if (c >= 460 && c <= 469) return Kind::Real;
    if (c == 480 || c == 481) return Kind::Handle;
    if (c == 1004) return Kind::Binary;
    if (c == 1005) return Kind::Handle;
    if (c >= 1010 && c <= 1059) return Kind::Real;
    if (c >= 1060 && c <= 1070) return Kind::Int16;
    if (c == 1071) return Kind::Int32;
    return Kind::Text;
}
} // namespace

// Asked for every tag read: one look-up, not a walk through the ranges.
constexpr std::array<Kind, kCodes> kKindOfCode = [] {
    // Filled at compile time from kindByRanges, so a change to the ranges there is enough and the
    // table cannot drift from it.
    std::array<Kind, kCodes> k{};
    for (int c = 0; c < kCodes; ++c)
        k[static_cast<std::size_t>(c)] = kindByRanges(c);
    return k;
}();

// ---- numbers -------------------------------------------------------------------------

void appendReal(std::string& out, double v) {
    char buf[32];
    // Below 1e15 the value fits a long long, so the cast is exact. Negative zero is left out
    // because the cast would lose its sign; it goes through the general path and comes out as
    // "-0.0".
    if (std::fabs(v) < 1e15 && v == std::trunc(v) &&
        !(v == 0 && std::signbit(v))) { // whole numbers, often
        out.append(buf,
                   static_cast<std::size_t>(
                       std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr - buf));
        out += ".0";
        return;
    }
    // Large whole numbers arrive here too: 1e15 becomes "1e+15" and, having an exponent, gets no
    // ".0" added. The 'n' in the search below covers "nan" and "inf".
    auto r = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back the same
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
    // "12" would read back as well, but other programs expect a real to look like one.
    if (std::find_if(buf, r.ptr, [](char c) { return c == '.' || c == 'e' || c == 'n'; }) == r.ptr)
        out += ".0";
}

// The plus sign is removed because from_chars does not accept one. The whole text must be used up,
// and "inf" and "nan", which from_chars does accept, are refused at the end. After a false result
// v may already have been overwritten, so callers must not use it.
bool parseReal(std::string_view s, double& v) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool isReal(std::string_view s) {
    // What parseReal takes, told without working out the value: a plain decimal
    // ([-]digits[.digits]) always reads as a finite double once it has fewer than
    // 309 digits before the point; an exponent, or more digits, is worked out.
    const std::string_view whole = s;
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t intStart = i;
    while (i < s.size() && static_cast<unsigned char>(s[i] - '0') < 10)
        ++i;
    const std::size_t intDigits = i - intStart;
    std::size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < s.size() && static_cast<unsigned char>(s[i] - '0') < 10)
            ++i;
        fracDigits = i - fracStart;
    }
    // The text ended as a plain decimal. One digit on either side of the point is enough, so "5."
    // and ".5" pass while "-" and "." do not.
    if (i == s.size()) {
        if (intDigits + fracDigits == 0) return false;
        if (intDigits < 309) return true;
    } else if (s[i] != 'e' && s[i] != 'E') {
        return false; // the number would end before the text does, or is not finite
    }
    double v;
    return parseReal(whole, v);
}

namespace {

// Multiplies in extended precision and rounds to double once, at the end. Writer and reader both
// use this function, so an angle checked in appendAngle is judged by the same arithmetic that
// later reads it.
double degreesToRadians(long double deg) {
    return static_cast<double>(deg * kRadPerDeg);
}

// Long form of a number of degrees: nineteen significant digits, read back in
// extended precision, for the angles whose double in degrees would not bring the
// same radians back.
void appendLongDegrees(std::string& out, long double d) {
    if (d == 0) {
        out += "0.0";
        return;
    }
    if (d < 0) {
        out += '-';
        d = -d;
    }
    // The exponent comes from a logarithm in double, which can be one off close to a power of ten.
    // The two branches below correct it so that scaled lies from 1e18 up to 1e19 and has nineteen
    // digits before the point.
    int e10 = static_cast<int>(std::floor(std::log10(static_cast<double>(d))));
    long double scaled = d * std::pow(10.0L, 18 - e10);
    if (scaled >= 1e19L) {
        ++e10;
        scaled = d * std::pow(10.0L, 18 - e10);
    } else if (scaled < 1e18L) {
        --e10;
        scaled = d * std::pow(10.0L, 18 - e10);
    }
    // For 45 degrees e10 is 1, scaled is 45 * 10^17 and m is 4500000000000000000, which is written
    // as "4.500000000000000000e1".
    const auto m = static_cast<unsigned long long>(std::roundl(scaled)); // below 1e19 < 2^64
    std::string digits = std::to_string(m);
    int exp = e10;
    if (digits.size() > 19) { // rounding carried into a twentieth digit
        // The digit dropped is a zero: rounding up can reach 1e19 exactly but not pass it.
        digits.pop_back();
        ++exp;
    }
    // All nineteen digits stay, trailing zeros too: the count is what tells the reader.
    out += digits.substr(0, 1) + "." + digits.substr(1);
    out += 'e';
    out += std::to_string(exp);
}

// Collects up to nineteen significant digits as an integer and tracks the power of ten apart from
// it, so the digits themselves are taken in without rounding. Nineteen digits stay below 2^64, so
// m cannot overflow.
bool parseLongDecimal(std::string_view s, long double& v) {
    bool neg = false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    unsigned long long m = 0;
    int digits = 0, exp = 0;
    bool any = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (digits < 19) {
                // Leading zeros do not use up the nineteen digits, but after the point they still
                // lower the exponent: "0.05" ends with m = 5 and exp = -2.
                if (m != 0 || c != '0') ++digits;
                m = m * 10 + static_cast<unsigned>(c - '0');
                if (point) --exp;
            } else if (!point) {
                // A digit beyond the nineteenth is dropped. Before the point its place must still
                // count, so the exponent rises; after the point it changes nothing.
                ++exp;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        int e = 0;
        // The sum steps over the 'e' and over a plus sign if there is one, since from_chars takes
        // a minus but no plus.
        auto r = std::from_chars(s.data() + i + 1 + (i + 1 < s.size() && s[i + 1] == '+'),
                                 s.data() + s.size(), e);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
        exp += e;
    } else if (i != s.size()) {
        return false;
    }
    if (exp > 4000 || exp < -4000) return false;
    long double x = static_cast<long double>(m);
    // Negative exponents divide by a positive power of ten, because a negative power of ten has no
    // exact binary form. "4.500000000000000000e1" has exp = -18 + 1 = -17, so 4.5e18 / 1e17 gives
    // 45 again.
    x = exp >= 0 ? x * std::pow(10.0L, exp) : x / std::pow(10.0L, -exp);
    v = neg ? -x : x;
    return std::isfinite(static_cast<double>(v));
}

} // namespace

// Looks for a double in degrees that reads back as exactly the same radians, so that saving and
// loading does not make angles drift. It tries the nearest double first, then one and two steps
// away on either side, and turns to the long form only if none of the five fits.
void appendAngle(std::string& out, double radians) {
    const long double exact = static_cast<long double>(radians) * kDegPerRad;
    const double d = static_cast<double>(exact);
    double up = d, down = d;
    for (int step = 0; step < 3; ++step) {
        for (double c : {up, down})
            if (degreesToRadians(c) == radians) {
                appendReal(out, c);
                return;
            }
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, -INFINITY);
    }
    appendLongDegrees(out, exact);
}

bool parseAngle(std::string_view s, double& radians) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Counts the digits of the mantissa from the first non-zero one, trailing zeros included. This
    // count alone chooses the precision used for reading, which is why the long form keeps its
    // zeros.
    int significant = 0;
    bool leading = true;
    for (char c : s) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++significant;
    }
    // Up to seventeen digits the text is read as a double first, the same way appendAngle tested
    // its candidates. With more digits, rounding to a double in degrees would lose what the long
    // form was written to keep.
    if (significant <= 17) {
        double d;
        if (!parseReal(s, d)) return false;
        radians = degreesToRadians(d);
        return std::isfinite(radians);
    }
    long double d;
    if (!parseLongDecimal(s, d)) return false;
    radians = degreesToRadians(d);
    return std::isfinite(radians);
}

bool parseInteger(std::string_view s, std::int64_t& v) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Falls through for "1.0", where parsing stops at the point, and for values that overflow 64
    // bits.
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return true;
    // Some programs write integers as reals ("1.0").
    double d;
    // "1.5" is refused because of its fraction. The limit lies just under 2^63, about 9.223e18, so
    // the cast below cannot overflow.
    if (!parseReal(s, d) || d != std::trunc(d) || std::fabs(d) > 9.2e18) return false;
    v = static_cast<std::int64_t>(d);
    return true;
}

// Sixteen hexadecimal digits are exactly 64 bits, hence the length limit. Either letter case is
// accepted, but no sign and no "0x" prefix.
bool parseHandle(std::string_view s, std::uint64_t& h) {
    s = trim(s);
    if (s.empty() || s.size() > 16) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), h, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// ---- text ------------------------------------------------------------------------------

void appendEncoded(std::string& out, std::string_view s) {
    // Most of the work is avoided for text that needs no change: only control characters, bytes
    // from 0x80 up, carets and backslashes lead to the slow loop.
    bool plain = true;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x80 || c == '^' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out.append(s);
        return;
    }
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            if (b < 0x20) {
                out += '^';
                // The reverse of the caret rule in unescape: a line feed, 0x0A, becomes "^J".
                // Written raw it would end the value's line too early.
                out += static_cast<char>(b + 0x40);
            } else if (b == '^' && i < s.size() &&
                       (s[i] == ' ' || (s[i] >= 0x40 && s[i] <= 0x5F))) {
                out += "^ "; // a caret that would read as a control character
            } else {
                out += static_cast<char>(b);
            }
            continue;
        }
        const char32_t c = nextUtf8(s, i);
        // Output is single-byte code page text, with an escape for what the page lacks: U+20AC is
        // written as byte 0x80, U+03A9 as "\U+03A9".
        const int byte = cp1252Byte(c);
        if (byte >= 0 && !(c >= 0x80 && c < 0xA0)) {
            out += static_cast<char>(byte);
        } else if (c <= 0xFFFF) {
            out += "\\U+";
            appendHex4(out, static_cast<unsigned>(c));
        } else {
            out += '?'; // no escape reaches beyond the 16-bit plane
        }
    }
}

std::string decodeText(std::string_view raw, Encoding e) {
    bool high = false, special = false;
    for (char c : raw) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) high = true;
        if (c == '\\' || c == '^') special = true;
    }
    // Plain ASCII without a backslash or caret needs neither conversion nor unescaping and is
    // returned at once.
    if (!high && !special) return std::string(raw);
    std::string utf8;
    // A file of an older version may still hold UTF-8 (some programs write it);
    // text that is valid UTF-8 is taken as such, anything else as the code page.
    // In UTF-8 text a stray byte stands for its code page character, as the
    // writer takes it, so the text reads the same after a save.
    if (!high || validUtf8(raw)) {
        utf8.assign(raw);
    } else if (e == Encoding::Utf8) {
        utf8.reserve(raw.size() + 8);
        for (std::size_t i = 0; i < raw.size();) {
            const std::size_t before = i;
            const char32_t c = nextUtf8(raw, i);
            appendUtf8(
                utf8, i == before + 1 && c >= 0x80 ? fromCp1252(static_cast<unsigned char>(c)) : c);
        }
    } else {
        utf8.reserve(raw.size() + 8);
        for (char c : raw)
            appendUtf8(utf8, fromCp1252(static_cast<unsigned char>(c)));
    }
    // Unescaping comes after the conversion because it adds UTF-8 itself; done earlier, those
    // bytes would be converted a second time. Backslash and caret are ASCII and cannot occur
    // inside a multi-byte character, so the search for them is reliable.
    return special ? unescape(utf8) : utf8;
}

// ---- binary DXF ----------------------------------------------------------------------------

namespace {

// The length is given explicitly because the last character is a zero, where a plain C string
// would stop.
constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

enum class BinKind { Text, Double, Int16, Int32, Int64, Byte, Chunk };

// How a binary file stores the value of a group code; handles are text there.
BinKind binKind(int c) {
    // Values in a binary file follow each other without separators, so the kind chosen here also
    // decides where the next tag starts. A wrong width would make everything after it unreadable.
    if ((c >= 310 && c <= 319) || c == 1004) return BinKind::Chunk;
    if (c >= 290 && c <= 299) return BinKind::Byte;
    if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) ||
        (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || (c >= 1060 && c <= 1070))
        return BinKind::Int16;
    if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459) || c == 1071)
        return BinKind::Int32;
    if (c >= 160 && c <= 169) return BinKind::Int64;
    if ((c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) ||
        (c >= 460 && c <= 469) || (c >= 1010 && c <= 1059))
        return BinKind::Double;
    return BinKind::Text;
}

// Builds the value from the highest byte down, so the result does not depend on the byte order of
// the machine. Signed types go through their unsigned twin: the bytes FE FF give 0xFFFE, which
// becomes -2 as a 16-bit integer.
template <class T> T little(const unsigned char* p) {
    std::uint64_t v = 0;
    for (std::size_t k = sizeof(T); k-- > 0;)
        v = (v << 8) | p[k];
    T out;
    if constexpr (std::is_same_v<T, double>) {
        std::memcpy(&out, &v, sizeof out);
    } else {
        using U = std::make_unsigned_t<T>;
        out = static_cast<T>(static_cast<U>(v));
    }
    return out;
}

} // namespace

bool isBinaryDxf(std::string_view data) {
    // Only the first eighteen characters are compared. A file with the right name but a damaged
    // rest thus still counts as binary, and the constructor reports it instead of reading it as
    // text.
    return data.substr(0, 18) == kBinarySentinel.substr(0, 18);
}

// Copies a value into blocks of at least 64 KiB. A full block is left behind and never resized, so
// views handed out earlier stay valid when a new one is added.
std::string_view TagReader::keepText(std::string_view v) {
    if (v.size() > keptLeft_) {
        const std::size_t size = std::max<std::size_t>(std::size_t{1} << 16, v.size());
        kept_.emplace_back(new char[size]);
        keptAt_ = kept_.back().get();
        keptLeft_ = size;
    }
    // An empty value needs no block, so there may be no memory to copy to yet; memcpy must not be
    // given a null pointer even for zero bytes.
    if (!v.empty()) std::memcpy(keptAt_, v.data(), v.size());
    const std::string_view out(keptAt_, v.size());
    keptAt_ += v.size();
    keptLeft_ -= v.size();
    return out;
}

bool TagReader::nextBinary(Tag& t) {
    // A tag that was put back comes first, without moving pos_.
    if (hasBack_) {
        hasBack_ = false;
        t = back_;
        return true;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(text_.data());
    const std::size_t n = text_.size();
    for (;;) {
        if (pos_ >= n) return false;
        // Offsets are worked out in i, and pos_ changes only once the whole tag has been read, so
        // an error can name the byte where the tag began.
        const std::size_t start = pos_;
        std::size_t i = pos_;
        auto truncated = [&] {
            throw ErroreHost(fmt::format("File \"{}\", byte {}: DXF binario troncato o danneggiato",
                                         fileName_, start),
                             ErroreHost::Kind::InvalidInput);
        };
        int code;
        if (shortCodes_) {
            // With one-byte codes, 255 announces a two-byte code: FF E8 03 is 0x03E8, group code
            // 1000.
            if (b[i] == 255) {
                if (i + 3 > n) truncated();
                code = b[i + 1] | (b[i + 2] << 8);
                i += 3;
            } else {
                code = b[i++];
            }
        } else {
            if (i + 2 > n) truncated();
            code = static_cast<std::int16_t>(b[i] | (b[i + 1] << 8));
            i += 2;
        }
        auto need = [&](std::size_t k) {
            if (i + k > n) truncated();
        };
        char num[32];
        // The digits are formatted in the local buffer, which the next tag does not share, so they
        // must be copied before the view is returned.
        const auto number = [&](auto v) {
            return keepText(std::string_view(
                num, static_cast<std::size_t>(std::to_chars(num, num + sizeof num, v).ptr - num)));
        };
        std::string_view value;
        switch (binKind(code)) {
        case BinKind::Text: {
            const void* z = std::memchr(b + i, 0, n - i);
            if (!z) truncated();
            const std::size_t len =
                static_cast<std::size_t>(static_cast<const unsigned char*>(z) - (b + i));
            // Taken as a view of the file without copying; only a value with line ends is rebuilt
            // below. unescape later turns "^J" and "^M" back into the characters.
            value = text_.substr(i, len);
            // A line end inside a value would split it when written: the control escape.
            if (value.find_first_of("\r\n") != std::string_view::npos) {
                scratch_.clear();
                for (char c : value)
                    scratch_ += c == '\n' ? "^J" : c == '\r' ? "^M" : std::string(1, c);
                value = keepText(scratch_);
            }
            i += len + 1;
            break;
        }
        case BinKind::Chunk: {
            need(1);
            // The length is a single byte, so a chunk holds at most 255 bytes. Each becomes two
            // hexadecimal digits: 0A FF is passed on as "0AFF".
            const std::size_t len = b[i++];
            need(len);
            static const char* digits = "0123456789ABCDEF";
            scratch_.clear();
            for (std::size_t k = 0; k < len; ++k) {
                scratch_ += digits[b[i + k] >> 4];
                scratch_ += digits[b[i + k] & 15];
            }
            value = keepText(scratch_);
            i += len;
            break;
        }
        case BinKind::Byte:
            need(1);
            value = number(static_cast<int>(b[i++]));
            break;
        case BinKind::Int16:
            need(2);
            value = number(little<std::int16_t>(b + i));
            i += 2;
            break;
        case BinKind::Int32:
            need(4);
            value = number(little<std::int32_t>(b + i));
            i += 4;
            break;
        case BinKind::Int64:
            need(8);
            value = number(little<std::int64_t>(b + i));
            i += 8;
            break;
        case BinKind::Double: {
            need(8);
            // Goes through the shortest text that reads back the same, so parsing it again yields
            // the same double.
            const double v = little<double>(b + i);
            scratch_.clear();
            if (std::isfinite(v))
                appendReal(scratch_, v);
            else
                scratch_ = "nan"; // refused by the reader with its place
            value = keepText(scratch_);
            i += 8;
            break;
        }
        }
        // The position must move before a comment is skipped, or the loop would read the same
        // comment forever. The place is stored as offset plus one, which leaves 0 for nothing
        // read; where takes the one off again.
        pos_ = i;
        line_ = start + 1;
        if (code == 999) continue; // comment
        t = Tag{code, value, start + 1};
        return true;
    }
}

// ---- reading -----------------------------------------------------------------------------

TagReader::TagReader(std::string_view file, std::string fileName)
    : text_(file), fileName_(std::move(fileName)), binary_(isBinaryDxf(file)) {
    if (!binary_) return;
    const std::size_t n = file.size(), i = kBinarySentinel.size();
    // isBinaryDxf has checked only the start, so the full sentinel is checked here, before any tag
    // is read.
    if (n < i || file.substr(0, i) != kBinarySentinel)
        throw ErroreHost(fmt::format("File \"{}\", byte {}: DXF binario troncato o danneggiato",
                                     fileName_, std::min(n, i)),
                         ErroreHost::Kind::InvalidInput);
    // The first tag is 0 SECTION: its code takes one byte up to R12, two after.
    shortCodes_ = i + 1 < n && file[i] == 0 && file[i + 1] != 0;
    pos_ = i;
}

std::string TagReader::where(std::size_t line) const {
    if (binary_) return fmt::format("byte {}", line ? line - 1 : 0);
    return fmt::format("riga {}", line);
}

void TagReader::fail(std::size_t line, const std::string& message) const {
    throw ErroreHost(fmt::format("File \"{}\", {}: {}", fileName_, where(line), message),
                     ErroreHost::Kind::InvalidInput);
}

void TagReader::failAtEnd(const std::string& message) const {
    // Reports the last place reached. If nothing has been read line_ is 0, and the first line or
    // byte is named instead.
    throw ErroreHost(
        fmt::format("File \"{}\", {}: {}", fileName_, where(line_ ? line_ : 1), message),
        ErroreHost::Kind::InvalidInput);
}

// Reads a tag from a text file, a line for the code and a line for the value, and handles what
// plainCode does not accept: blank last lines, padding, signs, errors.
bool TagReader::nextTheLongWay(Tag& t) {
    if (hasBack_) {
        hasBack_ = false;
        t = back_;
        return true;
    }
    for (;;) {
        if (pos_ >= text_.size()) return false;
        int code = 0;
        if (!plainCode(code)) {
            std::string_view codeText = trim(nextLine());
            if (codeText.empty() && pos_ >= text_.size()) return false; // blank last line
            // Four digits at most, so the sum below cannot overflow.
            bool digits = !codeText.empty() && codeText.size() <= 4;
            for (std::size_t k = 0; digits && k < codeText.size(); ++k) {
                const char c = codeText[k];
                digits = c >= '0' && c <= '9';
                code = code * 10 + (c - '0');
            }
            if (!digits) {
                // Second try for codes with leading zeros beyond four characters or a minus sign.
                // "-5" is then refused as an invalid code with its number shown, not as text that
                // is no code.
                auto r = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
                if (r.ec == std::errc() && r.ptr == codeText.data() + codeText.size()) digits = true;
            }
            if (!digits) {
                std::string shown(codeText.substr(0, 40));
                // Control characters are masked so that they cannot break up the error message.
                for (char& c : shown)
                    if (static_cast<unsigned char>(c) < 0x20) c = '?';
                fail(line_, fmt::format("atteso un codice di gruppo, trovato \"{}\"", shown));
            }
            if (code < 0 || code > 1071)
                fail(line_, fmt::format("codice di gruppo {} non valido", code));
        }
        // Remembered before the value is read, because the tag and its errors refer to the line of
        // the code, not that of the value.
        const std::size_t codeLine = line_;
        // A code without a value line is a truncated file, even for a comment, unlike a blank last
        // line, which simply ends the reading.
        if (pos_ >= text_.size())
            fail(codeLine,
                 fmt::format("file troncato: manca il valore del codice di gruppo {}", code));
        std::string_view value = nextLine();
        if (code == 999) continue; // comment
        t = Tag{code, value, codeLine};
        return true;
    }
}

// There is room for one tag only: putting back a second before the first is read again replaces
// it. Its line stays in the tag, and line_ is not turned back.
void TagReader::putBack(const Tag& t) {
    back_ = t;
    hasBack_ = true;
}

// fail throws, so v is returned only after parsing has succeeded; integer64, handle and angle rely
// on the same.
double TagReader::real(const Tag& t) const {
    double v;
    if (!parseReal(t.value, v))
        fail(t.line, fmt::format("atteso un numero per il codice di gruppo {}, trovato \"{}\"",
                                 t.code, trim(t.value).substr(0, 40)));
    return v;
}

void TagReader::checkReal(const Tag& t) const {
    // The quick test decides alone for good values; the full parse is run only to throw the error
    // with its message.
    if (!isReal(t.value)) real(t); // names the fault
}

std::int64_t TagReader::integer64(const Tag& t) const {
    std::int64_t v;
    if (!parseInteger(t.value, v))
        fail(t.line,
             fmt::format("atteso un numero intero per il codice di gruppo {}, trovato \"{}\"",
                         t.code, trim(t.value).substr(0, 40)));
    return v;
}

int TagReader::integer(const Tag& t) const {
    const std::int64_t v = integer64(t);
    const Kind k = kindOfCode(t.code);
    // Accepts both the signed and the unsigned reading of a field, as 65535 and -1 can stand for
    // the same sixteen bits. The wide range works likewise: 4294967295 passes and the cast returns
    // it as -1.
    const bool fits = k == Kind::Int16 || k == Kind::Bool ? (v >= -32768 && v <= 65535)
                                                          : (v >= INT32_MIN && v <= UINT32_MAX);
    if (!fits)
        fail(t.line,
             fmt::format("valore {} fuori intervallo per il codice di gruppo {}", v, t.code));
    return static_cast<int>(v);
}

std::uint64_t TagReader::handle(const Tag& t) const {
    std::uint64_t h;
    if (!parseHandle(t.value, h))
        fail(t.line, fmt::format("handle non valido per il codice di gruppo {}: \"{}\"", t.code,
                                 trim(t.value).substr(0, 40)));
    return h;
}

double TagReader::angle(const Tag& t) const {
    double v;
    if (!parseAngle(t.value, v))
        fail(t.line, fmt::format("atteso un angolo per il codice di gruppo {}, trovato \"{}\"",
                                 t.code, trim(t.value).substr(0, 40)));
    return v;
}

// Validates without keeping the value; a bad one throws. Text, handles and binary data are let
// through unchecked.
void TagReader::check(const Tag& t) const {
    switch (kindOfCode(t.code)) {
    case Kind::Real:
        real(t);
        break;
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Bool:
        integer(t);
        break;
    case Kind::Int64:
        integer64(t);
        break;
    default:
        break;
    }
}

std::string TagReader::text(std::string_view raw) const {
    return decodeText(raw, encoding_);
}

// ---- writing -----------------------------------------------------------------------------

namespace {

// Group code lines, right-aligned in three columns as AutoCAD writes them.
struct CodeLines {
    char text[1072][8];
    unsigned char size[1072];
    // Built once so that writing a code is a plain copy. Code 5 is stored as two spaces, "5" and
    // the line end, five bytes; the longest, 1071, takes six of the eight.
    CodeLines() {
        for (int c = 0; c < 1072; ++c) {
            char* p = text[c];
            if (c < 10) *p++ = ' ';
            if (c < 100) *p++ = ' ';
            p = std::to_chars(p, text[c] + 6, c).ptr;
            *p++ = '\r';
            *p++ = '\n';
            size[c] = static_cast<unsigned char>(p - text[c]);
        }
    }
};
const CodeLines kCodeLines;

} // namespace

// Until this is called the whole output stays in out_. The extra 64 KiB leave room for the tag
// that crosses the chunk size, so the buffer need not grow for it.
void TagWriter::streamTo(std::function<void(std::string_view)> sink, std::size_t chunk) {
    sink_ = std::move(sink);
    chunk_ = chunk;
    out_.reserve(chunk + 64 * 1024);
}

// code calls this when the buffer is full, but the rest after the last tag leaves only when the
// caller flushes. The sink must use or copy the data during the call, as the buffer is cleared
// right after.
void TagWriter::flush() {
    if (!sink_ || out_.empty()) return;
    sink_(out_);
    out_.clear();
}

void TagWriter::code(int c) {
    // Each tag starts here: a full buffer goes on before the next one is added.
    if (sink_ && out_.size() >= chunk_) flush();
    if (c >= 0 && c < 1072) {
        out_.append(kCodeLines.text[c], kCodeLines.size[c]);
        return;
    }
    out_ += std::to_string(c);
    out_ += "\r\n";
}

void TagWriter::text(int c, std::string_view utf8) {
    code(c);
    appendEncoded(out_, utf8);
    out_ += "\r\n";
}

// The value is copied unchanged, so it must already be encoded and free of line ends. Text that is
// still UTF-8 belongs in text instead.
void TagWriter::raw(int c, std::string_view value) {
    code(c);
    out_.append(value);
    out_ += "\r\n";
}

void TagWriter::real(int c, double v) {
    code(c);
    appendReal(out_, v);
    out_ += "\r\n";
}

void TagWriter::integer(int c, long long v) {
    code(c);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
    out_ += "\r\n";
}

void TagWriter::handle(int c, std::uint64_t h) {
    code(c);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    // to_chars gives lower-case digits; handles are written in upper case without leading zeros,
    // so 0x2f becomes "2F".
    for (char* p = buf; p != r.ptr; ++p)
        if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
    out_.append(buf, static_cast<std::size_t>(r.ptr - buf));
    out_ += "\r\n";
}

void TagWriter::angle(int c, double radians) {
    // The angle comes in radians and is written in degrees, in the form that brings the same
    // radians back through parseAngle.
    code(c);
    appendAngle(out_, radians);
    out_ += "\r\n";
}

void TagWriter::point(int c, const Point& p) {
    // The coordinates of a point lie ten codes apart: for c = 10 x goes to 10, y to 20 and z to
    // 30. Z is written even when it is zero.
    real(c, p.x);
    real(c + 10, p.y);
    real(c + 20, p.z);
}

} // namespace cad::dxf
