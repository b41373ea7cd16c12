/*
 * Rounds numbers and converts them to and from text without going through binary arithmetic on the
 * fraction. Rounding takes the shortest decimal digits of the value, cuts and carries them as
 * characters, and parses the result back. The narrowing functions build range checks around this
 * and return empty instead of overflowing. Writing uses the separator kept in stato(), while
 * reading accepts comma and point alike.
 */
#include "data/numeri.h"

#include "data/stato.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace anulo {

namespace {

// The shortest scientific form of a finite positive double, as digits and the
// decimal exponent of the first digit.
void cifre(double v, std::string& digits, int& exp10) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    const auto e = s.find('e');
    // For 12.25 the text is "1.225e+01", which gives the digits "1225" and the exponent 1.
    exp10 = std::atoi(s.c_str() + e + 1);
    digits.clear();
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
}

template <class T> std::string shortestFixed(T v) {
    // Fixed notation is long at the extremes: 1e308 alone takes 309 digits.
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc()) return "0";
    std::string s(buf, res.ptr);
    if (s == "-0") s = "0";
    const std::string sep = stato().Ambiente.SeparatoreDecimale.empty()
                                ? std::string(".")
                                : stato().Ambiente.SeparatoreDecimale;
    if (const auto p = s.find('.'); p != std::string::npos) s.replace(p, 1, sep);
    return s;
}

} // namespace

double ArrotondaPari(double value, int decimals) {
    if (!std::isfinite(value) || value == 0.0) return value;
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    const bool negative = value < 0;
    std::string digits;
    int exp10 = 0;
    cifre(std::fabs(value), digits, exp10);
    // digits[0] has weight 10^exp10; keep those with weight >= 10^-decimals.
    const int keep = exp10 + decimals + 1;
    // Example: 12.25 to one decimal has exponent 1, so keep is 3 of the 4 digits; "122" is kept
    // and "5" dropped, an exact half. The last kept digit is even, so the result is 12.2.
    if (keep >= static_cast<int>(digits.size())) return value; // nothing to drop
    std::string kept = keep > 0 ? digits.substr(0, static_cast<std::size_t>(keep)) : std::string();
    // Decide on the dropped part: above, below or exactly half.
    int cmp; // -1 below half, 0 half, 1 above
    if (keep < 0) {
        // Example: 0.04 to no decimals has exponent -2, so keep is -1. With keep at 0, as for 0.5,
        // the first digit still decides below.
        cmp = -1; // the first kept weight is below the first digit: less than half
    } else {
        const std::string rest = digits.substr(static_cast<std::size_t>(keep));
        if (rest[0] > '5')
            cmp = 1;
        else if (rest[0] < '5')
            cmp = -1;
        else
            cmp = rest.find_first_not_of('0', 1) == std::string::npos ? 0 : 1;
    }
    bool up = cmp > 0;
    if (cmp == 0) {
        const int last = kept.empty() ? 0 : kept.back() - '0';
        up = (last % 2) == 1;
    }
    // Work on the kept digits as a decimal integer string.
    if (kept.empty()) kept = "0";
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        // The carry runs left through the nines: 9.96 to one decimal keeps "99", turns it into
        // "00" and puts a 1 in front, so "100e-1" reads back as 10.
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    // kept holds the value times 10^decimals.
    std::string text = kept + "e-" + std::to_string(decimals);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    // A negative value that rounds away, such as -0.4, gives plain zero and not minus zero.
    if (result == 0) return 0.0;
    return negative ? -result : result;
}

std::optional<short> InteroPari(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = ArrotondaPari(value, 0);
    // Tested after rounding: 32767.4 fits, while 32767.5 goes to the even 32768 and gives empty.
    if (r < std::numeric_limits<short>::min() || r > std::numeric_limits<short>::max())
        return std::nullopt;
    return static_cast<short>(r);
}

int NumeroDelPulsante(const std::string& text, int seNessuno, int minimo, int massimo) {
    const std::optional<double> v = LeggiNumero(text);
    if (!v || std::isnan(*v)) return seNessuno;
    // The cast cuts toward zero, so "2,9" within 1..7 gives 2. minimo must not exceed massimo, as
    // std::clamp requires.
    return static_cast<int>(
        std::clamp(*v, static_cast<double>(minimo), static_cast<double>(massimo)));
}

std::optional<float> InSingolaPrecisione(double value) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

std::string TestoNumero(double value) {
    return shortestFixed(value);
}
std::string TestoNumero(float value) {
    return shortestFixed(value);
}

std::optional<double> LeggiNumero(const std::string& text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    const auto e = text.find_last_not_of(' ');
    std::string t = text.substr(b, e - b + 1);
    int separators = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char& c = t[i];
        if (c == ',' || c == '.') {
            // from_chars knows only the point, whatever the locale.
            c = '.';
            ++separators;
        } else if (!(c >= '0' && c <= '9') && !(i == 0 && (c == '-' || c == '+'))) {
            return std::nullopt;
        }
    }
    if (separators > 1) return std::nullopt;
    const char* first = t.data();
    // from_chars accepts a leading minus but no plus.
    if (*first == '+') ++first;
    double d = 0;
    auto res = std::from_chars(first, t.data() + t.size(), d, std::chars_format::fixed);
    // The whole text must be consumed; a lone sign or separator passes the loop above and is
    // refused here.
    if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace anulo
