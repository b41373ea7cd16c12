// Characters of UTF-8 text as a user counts them: the continuation bytes of a
// character are not characters of their own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace cad::utf8 {

inline bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

inline std::size_t countChars(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

} // namespace cad::utf8
