// Wildcard patterns as CAD hosts match names and types: '*' any run, '?' any one
// character, '#' a digit, '@' a letter, '.' a character that is neither,
// '[..]' one of, '[~..]' none of, '~' at the start negates, '`' escapes, and
// ',' separates alternatives. Letter case is ignored.
#pragma once

#include <string>

namespace cad {

bool wildcardMatch(const std::string& text, const std::string& pattern);

} // namespace cad
