// The scale boxes of the road-sign archive, read once at the start of an
// insertion: a box that is empty, not a number, 0 or negative is refused with a
// message before anything is drawn (a symbol at scale 0 would be inserted
// invisible, one at a negative scale mirrored).
#pragma once

#include <optional>
#include <string>

namespace anulo {

inline constexpr const char* kEtichettaHtesto = "Altezza testo segnale [mm]";
inline constexpr const char* kEtichettaScala = "Scala simbolo palina";

// The number of the box labelled `etichetta`; empty after the message.
std::optional<double> LeggiScala(const std::string& testo, const std::string& etichetta);

} // namespace anulo
