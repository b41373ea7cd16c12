// Moving or erasing every entity of one layer, through the drawing's reusable
// selection set "adBlockSS". Failures are passed over: a missing or empty layer
// changes nothing.
#pragma once

#include <string>

namespace anulo {

void SpostaEntitaLayer(const std::string& layerOrigine, const std::string& layerDestinazione);
void CancellaEntitaLayer(const std::string& layer);

} // namespace anulo
