// The registry-access component: the program's reads, writes and deletions of
// registry entries (host detection, the dedicated host profile, the profile
// put back at quit), on the emulated registry. Roots pass as 32-bit numbers;
// keys have no root and no leading backslash; an empty value name is the key's
// default value. No call throws: a failure is a false result.
#pragma once

#include <cstdint>
#include <string>

namespace anulo {

inline constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002;

class Registro {
public:
    // Deletes the key and the keys below it; a key that does not exist does no
    // harm (false).
    bool CancellaChiave(std::uint32_t radice, const std::string& chiave);
    // Writes the text, creating the key and the keys above it when missing.
    bool ScriviValore(std::uint32_t radice, const std::string& chiave, const std::string& nome,
                      const std::string& testo);
    // When the value exists: its text (a number in decimal) in `testo`, true;
    // otherwise false and `testo` unchanged.
    bool LeggiValore(std::uint32_t radice, const std::string& chiave, const std::string& nome,
                     std::string& testo);
};

// The one instance (Ambiente.Registro), created on first use.
Registro& RegistroAnulo();

} // namespace anulo
