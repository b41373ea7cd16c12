// Small text helpers the program's routines share.
#pragma once

#include <string>

namespace anulo {

// The text without the blanks at either end (only blanks: tabs and line
// breaks are kept, as the program's Trim keeps them).
inline std::string SenzaSpazi(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace anulo
