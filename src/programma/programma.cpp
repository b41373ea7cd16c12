#include "programma/programma.h"

#include "design/avvia_inserimento.h"
#include "design/modifica_rotatoria.h"
#include "host/comandi_programma.h"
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
