#include "avvio/lettura_registro.h"

#include "data/registro.h"
#include "data/stato.h"
#include "data/testi.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/program_end.h"
#include "platform/os/registry.h"

#include <filesystem>
#include <optional>

namespace anulo {

namespace {

constexpr std::size_t kMassimoEsportazione = 64u << 20;
constexpr std::size_t kBufferValore = 1024;

std::optional<os::Hive> radiceDi(std::uint32_t radice) {
    if (radice == HKEY_CURRENT_USER) return os::Hive::CurrentUser;
    if (radice == HKEY_LOCAL_MACHINE) return os::Hive::LocalMachine;
    return std::nullopt;
}

std::string fileEsportazione() {
    const std::string& app = stato().Ambiente.PercorsoApp;
    return os::nativePath(app.empty() ? os::installationFolder() + "/Tmp/Tmp.Txt"
                                      : app + "Tmp\\Tmp.Txt");
}

void cancella(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// The quoted text that ends a value line ("..."), its escapes undone; nothing
// when the value is of another kind (dword:, hex:).
std::optional<std::string> testoQuotato(const std::string& v) {
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        if (v[i] == '\\' && i + 2 < v.size() && (v[i + 1] == '\\' || v[i + 1] == '"')) ++i;
        out += v[i];
    }
    return out;
}

// The value named `nome` in the first section of an export (the key itself,
// not the keys below it): the line must name it whole, so "InstallDirOld" is
// never taken for "InstallDir".
std::string valoreEsportato(const std::string& testo, const std::string& nome) {
    bool sezione = false;
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        std::size_t fine = testo.find('\n', inizio);
        if (fine == std::string::npos) fine = testo.size();
        std::string riga = testo.substr(inizio, fine - inizio);
        inizio = fine + 1;
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        if (!riga.empty() && riga.front() == '[') {
            if (sezione) break;
            sezione = true;
            continue;
        }
        const std::size_t n = nome.size();
        if (!sezione || riga.size() < n + 3 || riga[0] != '"' || riga[n + 1] != '"' ||
            riga[n + 2] != '=' || !UgualiSenzaMaiuscole(riga.substr(1, n), nome))
            continue;
        return testoQuotato(riga.substr(n + 3)).value_or("");
    }
    return {};
}

} // namespace

std::string LeggiRegistro(std::uint32_t radice, const std::string& chiave,
                          const std::string& nome) {
    const std::string file = fileEsportazione();
    cancella(file);
    const auto h = radiceDi(radice);
    if (!h) return {};
    std::string esportato;
    try {
        esportato = os::registry().exportText(*h, SenzaSpazi(chiave));
    } catch (const os::RegistryError& e) {
        // The reason names the registry file: there is no RegEdit.Exe to blame here,
        // and a damaged file stops every later start until it is mended.
        os::messageBox().show(
            std::string("Errore n° 845 - Lettura dei registri (RegEdit.Exe) non avvenuta!\r\r") +
                e.what(),
            os::mb::OkOnly | os::mb::SystemModal, " Informazione");
        os::endProgram();
    }
    // The export is read back only once it is whole: a missing key writes no file.
    if (esportato.empty() || !os::writeFileAtomically(file, esportato)) return {};
    const os::FileResult letto = os::readFile(file, kMassimoEsportazione);
    cancella(file);
    return letto ? valoreEsportato(letto.content, nome) : std::string();
}

std::string LeggiValoreRegistro(std::uint32_t radice, const std::string& chiave,
                                const std::string& nome) {
    const auto h = radiceDi(radice);
    if (!h) return {};
    try {
        const auto v = os::registry().read(*h, chiave, nome);
        if (!v) return {};
        std::string testo;
        switch (v->kind) {
        case os::RegistryValue::Kind::Number:
            return std::to_string(v->number);
        case os::RegistryValue::Kind::Text:
            testo = v->text;
            break;
        case os::RegistryValue::Kind::Raw:
            if (v->rawType == 4 && v->bytes.size() == 4)
                return std::to_string(std::uint32_t(v->bytes[0]) | std::uint32_t(v->bytes[1]) << 8 |
                                      std::uint32_t(v->bytes[2]) << 16 |
                                      std::uint32_t(v->bytes[3]) << 24);
            if (v->rawType != 1 && v->rawType != 2) return {};
            testo = os::textFromUtf16(v->bytes);
            break;
        }
        // The text and its closing NUL must fit the buffer.
        if (testo.size() + 1 > kBufferValore) return {};
        return testo.substr(0, testo.find('\0'));
    } catch (const os::RegistryError&) {
        return {};
    }
}

bool Is64bit() {
    return false;
}

} // namespace anulo
