// The two registry readers beside the registry-access component: LeggiRegistro,
// which finds a value in an export of its key (the fallback pass of host
// detection), and LeggiValoreRegistro, one value read directly (the profile
// storage path of the host start). Roots pass as 32-bit numbers
// (HKEY_CURRENT_USER 0x80000001, HKEY_LOCAL_MACHINE 0x80000002).
#pragma once

#include <cstdint>
#include <string>

namespace anulo {

// Exports the key (and the keys below it) with the emulated registry's own
// export into PercorsoApp + "Tmp\Tmp.Txt", which is deleted before and after,
// and returns the first exported text value named `nome` (letter case
// ignored), its escapes undone. The export is complete before it is read; no
// command is started. "" for another root, a missing key or value, a value
// that is no text, or an export file that cannot be written. A registry that
// cannot be read at all gives "Errore n° 845" and ends the program.
std::string LeggiRegistro(std::uint32_t radice, const std::string& chiave, const std::string& nome);

// The value as text: a text up to its first NUL (variables not expanded), a
// 32-bit number in decimal. "" on any failure: another root, a missing key or
// value, a value of another kind, or one longer than 1024 bytes.
std::string LeggiValoreRegistro(std::uint32_t radice, const std::string& chiave,
                                const std::string& nome);

// True for a 32-bit process on 64-bit Windows; this program never is one.
bool Is64bit();

} // namespace anulo
