// The messages of the twelve checks of an arm, as the user reads them, by
// the check's place (1..12); shared by the tests of either wizard's arm page.
#pragma once

#include <string>

namespace prova {

inline const std::string kMessaggiLimitiRamo[13] = {
    "",
    "La 'larghezza ingresso' non può essere inferiore a 3,50 m. o superiore a 16 m.",
    "La 'semi larghezza' ingresso non può essere inferiore a 1,90 m. o superiore a 12,50 m.",
    "La 'Larghezza ingresso' non può essere < della 'Semi larghezza accesso'",
    "La 'lunghezza svasatura' non può essere inferiore a 1 m. o superiore a 9999 m.",
    "'L'angolo di conflitto' non può essere inferiore a 0° o superiore a 77°",
    "La 'larghezza uscita' non può essere inferiore a 4 m. o superiore a 16 m.",
    "La 'semi larghezza' uscita non può essere inferiore a 1,90 m. o superiore a 12,50 m.",
    "'L'offset isola' non può essere inferiore a 0,1 m. o superiore a 3 m.",
    "Il 'raggio smusso' isola non può essere inferiore a 0,1 m. o superiore a 3 m.",
    "La 'larghezza isola' non può essere inferiore a 1,50 m. o superiore a 30 m.",
    "Il 'raggio uscita' non può essere inferiore a 4 m. o superiore a 9999 m.",
    "Il 'raggio di ingresso' non può essere inferiore a 4 m. o superiore a 9999 m.",
};

} // namespace prova
