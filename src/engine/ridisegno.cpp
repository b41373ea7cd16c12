#include "engine/ridisegno.h"

#include "data/stato.h"
#include "data/tag_entita.h"
#include "engine/archi_anello.h"
#include "engine/cancella_per_pagina.h"
#include "engine/disegna_ramo.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

namespace anulo {

namespace {

// The role of the calling page while its arms are drawn; cleared when the
// redraw ends, however it ends, as the modification page's handlers clear it.
class RuoloDellaPagina {
public:
    explicit RuoloDellaPagina(const PaginaRami& pagina) {
        stato().StatoComando.bModalitaModifica = PaginaDiModifica(pagina);
    }
    ~RuoloDellaPagina() { stato().StatoComando.bModalitaModifica = false; }
    RuoloDellaPagina(const RuoloDellaPagina&) = delete;
    RuoloDellaPagina& operator=(const RuoloDellaPagina&) = delete;
};

} // namespace

bool RidisegnaTuttiIRami(PaginaRami& pagina, RidisegnoRami tipo) {
    auto& s = stato();
    auto& flag = s.StatoComando;
    const RuoloDellaPagina ruolo(pagina);
    flag.bParametriErrati = false;
    if (tipo != RidisegnoRami::Controllo) flag.bCancellaTesti = false;
    CancellaPerPagina(pagina, 10);
    const int n = s.DatiGenerali.NumRami;
    for (int i = 1; i <= n && i <= 7; ++i) {
        ImpostaTagRamo(i);
        DisegnaRamo(i, pagina);
    }
    if (flag.bParametriErrati) {
        os::messageBox().show(testi::ParametriErrati,
                              os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                              testi::TitoloInformazione);
        CancellaPerPagina(pagina, 10);
        // Arcs closing gaps between arms that are no longer drawn would only
        // mislead; the total preview draws them all the same, as it always has.
        if (tipo != RidisegnoRami::AnteprimaTotale) return false;
    }
    DisegnaArchiAnello();
    return !flag.bParametriErrati;
}

} // namespace anulo
