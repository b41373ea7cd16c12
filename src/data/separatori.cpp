/*
 * Probes the locale by writing one number and reading another, and keeps the answers in
 * stato().Ambiente.
 */
#include "data/separatori.h"

#include "data/stato.h"
#include "platform/os/locale.h"

namespace anulo {

void CalcolaSeparatoreDecimale() {
    auto& a = stato().Ambiente;
    if (os::writeLocaleNumber(123.40, 2) == "123.40") {
        a.SeparatoreErrato = ",";
        a.SeparatoreDecimale = ".";
    } else {
        a.SeparatoreErrato = ".";
        a.SeparatoreDecimale = ",";
    }
}

void CalcolaCodSeparatoreDecimale() {
    // No number, or a different one such as 105, gives 44.
    const auto n = os::readLocaleNumber("10.5");
    stato().Ambiente.CodSeparatoreDecimale = (n && *n == 10.5) ? 46 : 44;
}

} // namespace anulo
