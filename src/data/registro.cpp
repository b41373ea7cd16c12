/*
 * Maps a 32-bit root to a hive and passes the request to the emulated registry. An unmapped root
 * and a RegistryError both end as false, so a caller cannot tell them apart.
 */
#include "data/registro.h"

#include "data/stato.h"
#include "platform/os/registry.h"

#include <optional>

namespace anulo {

namespace {

// Two roots have a hive; for another, such as HKEY_CLASSES_ROOT, the result is empty and the calls
// below return false.
std::optional<os::Hive> radiceDi(std::uint32_t radice) {
    if (radice == HKEY_CURRENT_USER) return os::Hive::CurrentUser;
    if (radice == HKEY_LOCAL_MACHINE) return os::Hive::LocalMachine;
    return std::nullopt;
}

} // namespace

bool Registro::CancellaChiave(std::uint32_t radice, const std::string& chiave) {
    const auto h = radiceDi(radice);
    try {
        // h is tested first, because dereferencing an empty optional is undefined.
        return h && os::registry().deleteKey(*h, chiave);
    } catch (const os::RegistryError&) {
        return false;
    }
}

bool Registro::ScriviValore(std::uint32_t radice, const std::string& chiave,
                            const std::string& nome, const std::string& testo) {
    const auto h = radiceDi(radice);
    if (!h) return false;
    try {
        os::registry().writeText(*h, chiave, nome, testo);
        return true;
    } catch (const os::RegistryError&) {
        return false;
    }
}

bool Registro::LeggiValore(std::uint32_t radice, const std::string& chiave, const std::string& nome,
                           std::string& testo) {
    const auto h = radiceDi(radice);
    if (!h) return false;
    try {
        const auto v = os::registry().read(*h, chiave, nome);
        if (!v) return false;
        testo = v->asText();
        return true;
    } catch (const os::RegistryError&) {
        return false;
    }
}

Registro& RegistroAnulo() {
    // The instance hangs on the shared state, so after AzzeraStato the next call makes a new one.
    auto& r = stato().Ambiente.Registro;
    if (!r) r = std::make_shared<Registro>();
    return *r;
}

} // namespace anulo
