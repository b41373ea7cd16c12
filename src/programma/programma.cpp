/*
 * Calls the registering routine of five subsystems one after another and keeps nothing itself; the
 * numbers beside the calls are the menu codes that each one covers.
 */
#include "programma/programma.h"

#include "avvio/comandi_programma.h"
#include "design/avvia_inserimento.h"
#include "design/comandi_modifica.h"
#include "signs/anulocad_computo.h"
#include "signs/comandi_archivi.h"

namespace anulo {

void RegistraComandiProgramma() {
    RegistraComandiConnessione(); // 1-3
    RegistraComandiProgetto();    // 4, 8
    RegistraComandiArchivi();     // 5, 7
    RegistraComandoComputo();     // 6
    RegistraComandiModifica();    // 9, 10
}

} // namespace anulo
