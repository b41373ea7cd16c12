// Erasing a project's entities by their tag: the program keeps no list of what it
// drew, so whatever must be drawn again is first found in the drawing by tag and
// erased. Modes: 1..7 arm N with its axis group; 8 every entity of any project of
// the program; 9 the project except its backups on "ANULO_CAD_BAK"; 10 all arms
// but their axis groups (backups kept); 11 the project's entities of no arm;
// 12 the axis labels of the given arm; any other mode erases nothing.
#pragma once

#include "platform/cad/entity.h"

#include <string>
#include <vector>

namespace anulo {

// The project name comes from page 1 of the design wizard.
void CancellaRotatoria(int modo, int ramo);
// The same for the modification wizard's page 1.
void CancellaRotatoria_MODIFICA(int modo, int ramo);

// The routine both serve, for a given project name.
void CancellaRotatoriaProgetto(const std::string& nomeProgetto, int modo, int ramo);
// The entities the mode would erase now, left in place: a caller that must
// wait for the user before erasing them erases these and nothing drawn since.
std::vector<cad::Entity> EntitaDaCancellare(const std::string& nomeProgetto, int modo, int ramo);
// True when the drawing holds entities of the project that mode 9 would erase
// (a roundabout of that name, backups aside).
bool RotatoriaNelDisegno(const std::string& nomeProgetto);

} // namespace anulo
