// Moving an arm whose axis is drawn without picking it again: the tilt turns
// the axis about its ring point, the turn carries the arm around the ring
// centre keeping its skew to the radial direction and its length. Both rebuild
// the axis and redraw the arm on it.
#pragma once

#include "data/pagine.h"

#include <string>

namespace anulo {

// sign "+" adds the step (counter-clockwise), any other text subtracts it;
// step in degrees. An arm without axis (or whose axis was erased): nothing
// happens and bParametriErrati keeps its value. Afterwards, when the
// arm was drawn, the page shows the axis direction in whole degrees; when it
// could not be drawn (bParametriErrati) the user is told, the page marks the
// arm as needing an axis and forbids the redraws of all arms, and the arm goes
// with its axis. A failing host call reaches the caller as ErroreHost.
void VariaAngoloRamo(PaginaRami& pagina, int ramo, const std::string& segno, double passo);
void RuotaRamo(PaginaRami& pagina, int ramo, const std::string& segno, double passo);

} // namespace anulo
