#include "engine/cancella_per_pagina.h"

#include "data/cancella_rotatoria.h"

namespace anulo {

void CancellaPerPagina(const PaginaRami& pagina, int modo, int ramo) {
    if (&pagina == pagineModifica().rami)
        CancellaRotatoria_MODIFICA(modo, ramo);
    else
        CancellaRotatoria(modo, ramo);
}

} // namespace anulo
