/*
 * Matches text against comma-separated wildcard patterns without regard to letter case. The
 * constructor splits the pattern once into alternatives and strips a leading '~' into a flag;
 * matches then tries them in order through matchOne and stops at the first that accepts. matchOne
 * walks text and pattern side by side and returns to the last '*' when an element fails.
 * wildcardMatch builds a pattern for a single use, so a caller with many names does better to keep
 * a WildcardPattern.
 */
#include "platform/cad/wildcard.h"

#include <cctype>
#include <vector>

namespace cad {

namespace {

char fold(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// One alternative, without commas. Iterative with backtracking on the last '*'.
bool matchOne(const std::string& t, const std::string& p) {
    // Returns how many pattern characters the element at pi spans, and whether t[ti] matches it.
    auto element = [&](std::size_t pi, std::size_t ti, bool& ok) -> std::size_t {
        const char c = p[pi];
        const char x = fold(t[ti]);
        const unsigned char ux = static_cast<unsigned char>(t[ti]);
        switch (c) {
        case '?': ok = true; return 1;
        case '#': ok = std::isdigit(ux) != 0; return 1;
        case '@': ok = std::isalpha(ux) != 0; return 1;
        case '.': ok = !std::isalnum(ux); return 1;
        case '`':
            if (pi + 1 < p.size()) {
                ok = fold(p[pi + 1]) == x;
                return 2;
            }
            ok = x == '`';
            return 1;
        case '[': {
            std::size_t j = pi + 1;
            bool negate = j < p.size() && p[j] == '~';
            if (negate) ++j;
            bool found = false;
            std::size_t start = j;
            // A ']' directly after '[' or '[~' is a member and not the end, so "[]a]" accepts ']'
            // or 'a'.
            while (j < p.size() && (p[j] != ']' || j == start)) {
                char lo = fold(p[j]);
                // A '-' just before the closing bracket is an ordinary member: "[a-]" accepts 'a'
                // or '-'.
                if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
                    char hi = fold(p[j + 2]);
                    if (x >= lo && x <= hi) found = true;
                    j += 3;
                } else {
                    if (x == lo) found = true;
                    ++j;
                }
            }
            if (j >= p.size()) {  // no closing bracket: a literal '['
                ok = x == '[';
                return 1;
            }
            ok = negate ? !found : found;
            // The span takes in both brackets: "[~ab]" at pi 0 ends with j at 4 and spans 5.
            return j - pi + 1;
        }
        default: ok = fold(c) == x; return 1;
        }
    };

    std::size_t ti = 0, pi = 0;
    std::size_t starP = std::string::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starT = ti;
            continue;
        }
        if (pi < p.size()) {
            bool ok = false;
            std::size_t span = element(pi, ti, ok);
            if (ok) {
                pi += span;
                ++ti;
                continue;
            }
        }
        if (starP == std::string::npos) return false;
        pi = starP + 1;
        // The last '*' swallows one more character and the rest is tried again. With "*ac" on
        // "abac", 'b' fails against 'c', so the retries start at 'b' and then at the second 'a',
        // which matches.
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

} // namespace

WildcardPattern::WildcardPattern(const std::string& pattern) {
    // Split on commas that are not escaped or inside brackets.
    std::vector<std::string> alternatives;
    std::string cur;
    int depth = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '`' && i + 1 < pattern.size()) {
            // The escape sign stays in the text because matchOne interprets it; "a`,b" remains one
            // alternative.
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == '[') depth = 1;
        if (c == ']') depth = 0;
        if (c == ',' && depth == 0) {
            alternatives.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece has no comma after it. An empty pattern thus gives one empty alternative,
    // which matches only empty text.
    alternatives.push_back(cur);
    for (auto& alt : alternatives) {
        if (!alt.empty() && alt[0] == '~')
            alternatives_.push_back({true, alt.substr(1)});
        else
            alternatives_.push_back({false, std::move(alt)});
    }
}

bool WildcardPattern::matches(const std::string& text) const {
    for (const auto& alt : alternatives_)
        if (matchOne(text, alt.pattern) != alt.negated) return true;
    return false;
}

bool wildcardMatch(const std::string& text, const std::string& pattern) {
    return WildcardPattern(pattern).matches(text);
}

} // namespace cad
