// Horizontal road markings drawn from the library with the confirmation of
// frmRISPOSTA: a row of give-way triangles across a carriageway, or one marking
// symbol along a picked axis. Unlike the signs, they stop at the first host
// call that fails (a cancelled prompt included) and tell its number and
// description; what the pass inserted until then stays on the temporary layer.
#pragma once

#include "platform/cad/entity.h"
#include "platform/cad/document.h"
#include "data/servizi_host.h"
#include "platform/cad/host_error.h"
#include "signs/inserimento.h"

#include <functional>
#include <string>

namespace anulo {

// Row constants, in metres.
inline constexpr double kPrimoTriangolo = 0.4, kPassoTriangoli = 0.8, kMargineFila = 0.3;
inline constexpr int kMassimoTriangoliFila = 100;

// 1001 "AnuloCADsegnaletica", then 1000 "QIX" when `tag` is exactly "NO",
// `tag` itself otherwise. A failure reaches the caller.
void ScriviXDataSegnaletica(cad::Entity& blocco, const std::string& tag);

// The confirmation loop of every marking: `intestazione` writes the command
// line's heading of each pass, `passo` asks its points and inserts into the
// pass, frmRISPOSTA decides. The first host failure ends it with its message.
void ConConfermaSegnaletica(const std::function<void(cad::Document&, PassataInserimento&)>& passo,
                            const std::function<void(cad::Utility&)>& intestazione);

void InserisciTriangoliPrecedenza();
void InserisciSimboloSegnaletica(const std::string& disegno);

} // namespace anulo
