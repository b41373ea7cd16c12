/*
 * Enters the modify and recover routines for a drawn roundabout in the host command table.
 */
#include "design/comandi_modifica.h"

#include "avvio/comandi_programma.h"
#include "design/modifica_rotatoria.h"
#include "design/recupera_rotatoria.h"

namespace anulo {

void RegistraComandiModifica() {
    RegistraComando(9, ModificaRotatoria);
    RegistraComando(10, [] { RecuperaRotatoria(); });
}

} // namespace anulo
