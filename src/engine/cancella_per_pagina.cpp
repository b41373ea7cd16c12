/*
 * Chooses between the two erase routines by which page object it is handed, passing mode and arm
 * number through unchanged.
 */
#include "engine/cancella_per_pagina.h"

#include "data/cancella_rotatoria.h"

namespace anulo {

bool PaginaDiModifica(const PaginaRami& pagina) {
    // Compared by address, so a copy of that page does not match.
    return &pagina == pagineModifica().rami;
}

void CancellaPerPagina(const PaginaRami& pagina, int modo, int ramo) {
    if (PaginaDiModifica(pagina))
        CancellaRotatoria_MODIFICA(modo, ramo);
    else
        CancellaRotatoria(modo, ramo);
}

} // namespace anulo
