// Small text helpers the program's routines share.
#pragma once

#include "platform/os/paths.h"

#include <string>

namespace anulo {

// The advice that closes the messages about a faulty installation.
inline constexpr const char* kConsiglioAssistenza =
    "Verificare la corretta installazione del software e nel caso il problema persistesse "
    "contattare il servizio assistenza tecnica Qix";

// The text without the blanks at either end (only blanks: tabs and line
// breaks are kept, as the program's Trim keeps them).
inline std::string SenzaSpazi(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Comparisons "without regard to letter case", as the program makes them on
// registry names, release tokens, profile names and paths.
inline bool UgualiSenzaMaiuscole(const std::string& a, const std::string& b) {
    return os::caseFolded(a) == os::caseFolded(b);
}

inline bool ContieneSenzaMaiuscole(const std::string& testo, const std::string& cercato) {
    return os::caseFolded(testo).find(os::caseFolded(cercato)) != std::string::npos;
}

// The letters a-z in capitals, every other character as it is, so that a
// position in the result is the same position in the text.
inline std::string Maiuscole(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Where `cercato` (plain ASCII: a folder mark, a placeholder) first occurs in
// `testo` from `da` on, letter case ignored; npos when it does not.
inline std::size_t TrovaSenzaMaiuscole(const std::string& testo, const std::string& cercato,
                                       std::size_t da = 0) {
    return Maiuscole(testo).find(Maiuscole(cercato), da);
}

} // namespace anulo
