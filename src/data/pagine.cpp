#include "data/pagine.h"

namespace anulo {

PagineWizard& pagineProgetto() {
    static PagineWizard pagine;
    return pagine;
}

PagineWizard& pagineModifica() {
    static PagineWizard pagine;
    return pagine;
}

} // namespace anulo
