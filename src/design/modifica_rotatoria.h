// The modify command (host command 9, "AnuloModifica"): the roundabout the user
// picks (selezione_rotatoria) opens in the modification wizard.
#pragma once

namespace anulo {

// bRecupero false, the host in front, two Escapes, the user's layer kept, the
// pick, and page 1 on screen, or the failed-pick message.
void ModificaRotatoria();

} // namespace anulo
