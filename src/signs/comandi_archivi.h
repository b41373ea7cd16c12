// The library archives in the dispatch table: code 5 the road-sign archive
// (AnuloSegnaletica), code 7 the construction-details archive
// (AnuloParticolari). Each window is loaded on first use and shown over the host.
#pragma once

namespace anulo {

// The program's start calls it once.
void RegistraComandiArchivi();

} // namespace anulo
