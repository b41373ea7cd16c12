/*
 * Reads and writes settings as text by section and key, through a store opened for each call; the
 * typed readers build on the text reader and turn its result into a tick or a whole number.
 */
#include "data/impostazioni.h"

#include "data/numeri.h"
#include "platform/os/settings.h"

#include <algorithm>
#include <cstdlib>

namespace anulo {

std::string LeggiImpostazione(const Impostazione& i) {
    return LeggiImpostazione(i, i.predefinito);
}

std::string LeggiImpostazione(const Impostazione& i, const std::string& predefinito) {
    return os::SettingsStore(kApplicazione).read(i.sezione, i.chiave, predefinito);
}

bool ImpostazioneSpuntata(const Impostazione& i) {
    return std::atoi(LeggiImpostazione(i).c_str()) == 1;
}

bool ScriviImpostazione(const Impostazione& i, const std::string& valore) {
    return os::SettingsStore(kApplicazione).write(i.sezione, i.chiave, valore);
}

int LeggiInteroImpostazione(const Impostazione& i) {
    const auto numero = LeggiNumero(LeggiImpostazione(i));
    const double arrotondato = numero ? ArrotondaPari(*numero, 0) : 0.0;
    // Clamping comes before the cast, so "40000" gives 32767 and the cast cannot overflow.
    return static_cast<int>(std::clamp(arrotondato, -32768.0, 32767.0));
}

} // namespace anulo
