// The ring drawn again from page 2 of either wizard: the project's entities
// erased first (backups kept), then the ring at CentroRotatoria, the viewport
// regenerated and the view centred on it at twice the outer diameter.
#pragma once

#include <functional>

namespace anulo {

// `cancella` is the wizard's eraser (mode, arm). False when the ring was refused.
bool RidisegnaAnello(const std::function<void(int, int)>& cancella);

// The view centred on CentroRotatoria at twice the outer circle's diameter;
// ErroreHost when no host is attached or there is no ring.
void ZoomSullAnello();

} // namespace anulo
