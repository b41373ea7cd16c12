// The row of give-way triangles laid across an arm's entry, from the island
// corner towards the kerb, as insertions of the library drawing of the sign,
// each tagged with the arm it belongs to.
#pragma once

#include "platform/cad/entity.h"

#include <string>

namespace anulo {

// The library drawing, below the installation folder, as the program names it.
inline constexpr const char* kFileTriangoloPrecedenza =
    "dwg\\support\\6DARE PRECEDENZA - Fig.II 432C Art.144.dwg";

// Triangles from 0.4 m past `inizio`, one every 0.8 m while they stay at least
// 4 m short of `fine` (the first always, 100 at most), turned to face the
// direction orientamento1 -> orientamento2. `modifica` picks the wizard whose
// project name the tag takes; `ramo` is the arm being drawn. A missing library
// drawing is told once, until it is found again; any other host failure ends
// the row silently, leaving the triangles already laid.
void InserisciTriangoliRamo(const cad::Point& inizio, const cad::Point& fine,
                            const cad::Point& orientamento1, const cad::Point& orientamento2,
                            bool modifica, int ramo);

// The arm's tag on one triangle: "AnuloCAD - " and the project name of the
// design (or modification) wizard's first page, then "Ramo" and the arm.
void ScriviXDataRamo(cad::Entity& triangolo, int ramo);
void ScriviXDataRamo_MODIFICA(cad::Entity& triangolo, int ramo);

// Forgets that a missing drawing has been told, so the next miss is told again.
void AzzeraAvvisoTriangoli();

} // namespace anulo
