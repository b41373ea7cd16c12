#include "data/impostazioni.h"

#include "platform/os/settings.h"

namespace anulo {

std::string LeggiImpostazione(const Impostazione& i) {
    return LeggiImpostazione(i, i.predefinito);
}

std::string LeggiImpostazione(const Impostazione& i, const std::string& predefinito) {
    return os::SettingsStore(kApplicazione).read(i.sezione, i.chiave, predefinito);
}

bool ScriviImpostazione(const Impostazione& i, const std::string& valore) {
    return os::SettingsStore(kApplicazione).write(i.sezione, i.chiave, valore);
}

} // namespace anulo
