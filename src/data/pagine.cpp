/*
 * Writes the radii into their boxes through TestoNumero and holds one set of page pointers per
 * wizard, created on first use and shared by all callers.
 */
#include "data/pagine.h"

#include "data/numeri.h"

namespace anulo {

void PaginaRami::setTbRaggioIngresso(double valore) {
    setTesto(CampoRami::tbRaggioIngresso, TestoNumero(valore));
}

void PaginaRami::setTbRaggioUscita(double valore) {
    setTesto(CampoRami::tbRaggioUscita, TestoNumero(valore));
}

PagineWizard& pagineProgetto() {
    static PagineWizard pagine;
    return pagine;
}

PagineWizard& pagineModifica() {
    static PagineWizard pagine;
    return pagine;
}

} // namespace anulo
