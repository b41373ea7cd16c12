/*
 * Starts a new design and connects the design commands to the host. The design state is reset
 * before the system file is loaded, and the drawing's layer is dealt with before page 1 appears.
 * Without an open document the layer step is skipped and the page is still shown.
 */
#include "design/avvia_inserimento.h"

#include "avvio/avvio_host.h"
#include "avvio/comandi_programma.h"
#include "data/layer_sistema.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "design/frm_verifiche.h"
#include "design/pagina_generale.h"
#include "design/procedura.h"
#include "platform/cad/host_error.h"
#include "platform/os/clock.h"
#include "platform/os/qt_windows.h"

#include <optional>

namespace anulo {

void AvviaInserimento() {
    auto& s = stato();
    ReimpostaNuovoProgetto();
    CaricaFileSistema(kFileSistema, 1);
    cad::Document doc = s.SessioneCAD.AcadDoc;
    if (!doc.isNull()) {
        // The user's layer is stored before the current one changes, otherwise it could not be
        // restored.
        s.SessioneCAD.LayerCorrente = doc.ActiveLayer();
        if (s.SessioneCAD.LayerCorrente.Name() != layer::Costruzioni) {
            cad::Layers layers = doc.Layers();
            for (int i = 0; i < layers.Count(); ++i) {
                cad::Layer l = layers.Item(i);
                if (l.Name() != layer::Costruzioni) continue;
                // The host refuses to make a frozen layer current, so it is thawed first.
                l.Freeze(false);
                doc.ActiveLayer(l);
            }
        }
    }
    os::runPendingEvents();
    UfAnuGen& pagina = ProceduraProgetto().pagina1();
    const auto h = os::handleOf(pagina);
    OnTop(h, true);
    os::runPendingEvents();
    MostraSopraHost(h);
}

void RegistraComandiProgetto() {
    RegistraComando(4, AvviaInserimento);
    RegistraComandoVerifiche();
    // A project named on the per-release executable's command line opens in a new design.
    ImpostaNuovoProgetto([]() -> PagineProgetto* {
        // Static because the caller gets a pointer to it; each new call replaces the contents.
        static std::optional<PagineProgetto> pagine;
        AvviaInserimento();
        pagine.emplace(ProceduraProgetto().pagineProgetto());
        return &*pagine;
    });
}

} // namespace anulo
