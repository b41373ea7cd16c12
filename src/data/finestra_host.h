// The host's main window as the shared routines reach it: brought to the front
// (AttivaAutoCAD) and enabled or disabled while a page is shown over it. The
// host connection owns the window and installs the real actions; until it does
// the calls do nothing but leave their trace, so headless runs work and tests
// can see what was asked and in which order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace anulo {

struct AzioniFinestraHost {
    std::function<void()> attiva;      // find the window again and bring it to the front
    std::function<void(bool)> abilita; // true: enable, false: disable
};

// Replaces the actions; an empty member makes that call a no-op.
void ImpostaAzioniFinestraHost(AzioniFinestraHost azioni);

void AttivaAutoCAD();
void AbilitaFinestraHost(bool abilitata);

// The calls made so far: "AttivaAutoCAD", "Abilita", "Disabilita".
const std::vector<std::string>& RichiesteFinestraHost();
void AzzeraRichiesteFinestraHost();

} // namespace anulo
