/*
 * Ties host commands 5 and 7 to their archive windows, each obtained through unica() only when its
 * command runs.
 */
#include "signs/comandi_archivi.h"

#include "avvio/comandi_programma.h"
#include "platform/os/qt_windows.h"
#include "signs/anulo_blocchi.h"
#include "signs/anulo_segnali.h"

namespace anulo {

void RegistraComandiArchivi() {
    RegistraFinestraComando(5, [] { return os::handleOf(AnuloCADSEGNALI::unica()); });
    RegistraFinestraComando(7, [] { return os::handleOf(AnuloCADBLOCCHI::unica()); });
}

} // namespace anulo
