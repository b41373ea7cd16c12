// Small text helpers the program's routines share.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace anulo {

// The text without the blanks at either end (only blanks: tabs and line
// breaks are kept, as the program's Trim keeps them).
inline std::string SenzaSpazi(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Comparisons "without regard to letter case", as the program makes them on
// registry names, release tokens and paths: the letters A-Z and a-z are one.
inline char MaiuscolaAscii(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

inline std::string Maiuscole(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), MaiuscolaAscii);
    return s;
}

inline bool UgualiSenzaMaiuscole(const std::string& a, const std::string& b) {
    return Maiuscole(a) == Maiuscole(b);
}

// Where `cercato` first occurs in `testo` from `da` on; npos when it does not.
inline std::size_t TrovaSenzaMaiuscole(const std::string& testo, const std::string& cercato,
                                       std::size_t da = 0) {
    return Maiuscole(testo).find(Maiuscole(cercato), da);
}

inline bool ContieneSenzaMaiuscole(const std::string& testo, const std::string& cercato) {
    return TrovaSenzaMaiuscole(testo, cercato) != std::string::npos;
}

} // namespace anulo
