/*
 * Copies three settled values of one arm from the arm arrays into the roundabout record in memory,
 * doing nothing while no record exists.
 */
#include "engine/record_ramo.h"

#include "data/stato.h"
#include "data/xdata_rotatoria.h"

namespace anulo::motore {

void ScriviValoriAssestati(int ramo) {
    auto& x = stato().XDataRotatoria;
    if (!x.ValoriXDataRotatoria || ramo < 1 || ramo > 7) return;
    auto& v = *x.ValoriXDataRotatoria;
    const auto& d = stato().DatiRamo;
    // Arm 1 starts at kInizioRami itself, arm 3 two blocks of kBloccoRamo further on.
    const std::size_t b = kInizioRami + static_cast<std::size_t>(kBloccoRamo * (ramo - 1));
    const std::pair<std::size_t, double> valori[] = {
        {3, d.AngoloConflitto[ramo]}, {4, d.RaggioIngresso[ramo]}, {8, d.RaggioUscita[ramo]}};
    for (const auto& [k, valore] : valori) {
        const std::size_t i = b + k;
        if (i >= v.size() || i >= x.TipiXDataRotatoria.size()) return;
        x.TipiXDataRotatoria[i] = 1040;
        v[i] = cad::Value(valore);
    }
}

} // namespace anulo::motore
