// Wildcard patterns as CAD hosts match names and types: '*' any run, '?' any one
// character, '#' a digit, '@' a letter, '.' a character that is neither,
// '[..]' one of, '[~..]' none of, '~' at the start negates, '`' escapes, and
// ',' separates alternatives. Letter case is ignored.
#pragma once

#include <string>
#include <vector>

namespace cad {

// A pattern split once into its alternatives, to match many names.
class WildcardPattern {
public:
    explicit WildcardPattern(const std::string& pattern);
    bool matches(const std::string& text) const;

private:
    struct Alternative {
        bool negated;
        std::string pattern;
    };
    std::vector<Alternative> alternatives_;
};

bool wildcardMatch(const std::string& text, const std::string& pattern);

} // namespace cad
