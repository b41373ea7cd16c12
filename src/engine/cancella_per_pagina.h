// The eraser of the wizard a page belongs to: the modification wizard's arm
// page erases by the project name of the modification pages, any other page
// by the design pages'.
#pragma once

#include "data/pagine.h"

namespace anulo {

// True for the modification wizard's arm page: arms drawn for it are drawn in
// the modification role (bModalitaModifica).
bool PaginaDiModifica(const PaginaRami& pagina);

void CancellaPerPagina(const PaginaRami& pagina, int modo, int ramo = 0);

} // namespace anulo
