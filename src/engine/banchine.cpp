// Step 8 of the arm builder: the shoulders, the kerb and flare arcs drawn again
// the shoulder width towards their centres, and the give-way triangles across
// the entry, from the island corner to where the entry centre line meets the
// entry kerb's shoulder.
#include "data/layer_sistema.h"
#include "data/stato.h"
#include "engine/costruzione_ramo.h"
#include "engine/strumenti_disegno.h"
#include "engine/triangoli.h"

namespace anulo::motore {

void CostruzioneRamo::Banchine() {
    auto& s = stato();
    const double banchina = s.DatiAnello.LargBanchina;
    cad::Block ms = spazioModello();
    auto banchinaDi = [&](const cad::Arc& arco) {
        cad::Arc b = Nuova(
            ms.AddArc(arco.Center(), arco.Radius() - banchina, arco.StartAngle(), arco.EndAngle()));
        MarcaInLayer(b, layer::Banchina);
        return b;
    };

    const cad::Arc banchinaIngresso = banchinaDi(arcoCordoloIngresso);
    cad::Point S = primoPunto(lineaCentroIngresso.IntersectWith(banchinaIngresso, 0));
    S.z = 0.0;
    InserisciTriangoliRamo(angoloIsolaIngresso, S, s.EntitaRamo.LineaAsseRamo[N].EndPoint(),
                           arcoCordoloIngresso.StartPoint(), s.StatoComando.bModalitaModifica, N);
    Elimina(lineaCentroIngresso);
    banchinaDi(arcoSvasaturaIngresso);
    banchinaDi(arcoCordoloUscita);
    banchinaDi(arcoSvasaturaUscita);
}

} // namespace anulo::motore
