// The sign options of the road-sign archive kept in the settings section
// "Segnaletica": leader model, sign text height, pole symbol scale. The numbers
// are stored with a point whatever the locale and shown in the locale's form,
// so that "8,5" saved in an Italian session never reads back as 85 elsewhere.
#pragma once

#include "data/impostazioni.h"

#include <optional>
#include <string>

namespace anulo {

inline constexpr const char* kSezioneSegnaletica = "Segnaletica";

namespace imp {
inline constexpr Impostazione ModelloLeader{kSezioneSegnaletica, "ModelloLeader", "2"};
inline constexpr Impostazione Htesto{kSezioneSegnaletica, "Htesto", "8"};
inline constexpr Impostazione ScalaSimbolo{kSezioneSegnaletica, "ScalaSimbolo", "5"};
} // namespace imp

struct OpzioniSegnale {
    std::string modello = "2"; // "1".."4"; anything else leaves "2"
    std::string htesto = "8";  // in the locale's form
    std::string scala = "5";
};

// The three keys as the window shows them: a stored number in the locale's
// form (either separator accepted on read), a missing or unreadable one as its default.
OpzioniSegnale LeggiOpzioniSegnale();

// Writes the three keys, the numbers with a point (the caller has checked them
// with LeggiScala: a text that is no number is refused and nothing written).
// False when the settings could not be written.
bool ScriviOpzioniSegnale(const OpzioniSegnale& o);

// The spins of the two boxes: the number plus `passo`, kept within 1..100,
// in the locale's form; empty for a text that is no number.
std::optional<std::string> PassoSpin(const std::string& testo, double passo);

} // namespace anulo
