/*
 * Translates the root, section and value name held in the object into a hive and key of
 * os::registry(), and converts values between ValoreRegistro and the stored kinds. posizione() is
 * the gate: with an unknown root, or with a machine set, reads fall back and writes throw. Reading
 * records the kind found in valueType_, the field that also selects the form of the next write.
 * ValueEx and the association methods set these same fields before they call Value(), so the
 * object still points at their last target afterwards.
 */
#include "data/c_registry.h"

#include "data/testi.h"
#include "platform/os/processes.h"
#include "platform/os/registry.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace anulo {

namespace {

struct Posizione {
    os::Hive hive;
    std::string chiave;
};

// The section ".abc" under HKEY_CLASSES_ROOT becomes "SOFTWARE\Classes\.abc"; an empty section
// gives "SOFTWARE\Classes" with no trailing backslash. Any root other than these three gives
// nullopt, which callers must test before using the result.
std::optional<Posizione> posizione(std::uint32_t radice, const std::string& sezione) {
    if (radice == HKEY_CURRENT_USER) return Posizione{os::Hive::CurrentUser, sezione};
    if (radice == HKEY_LOCAL_MACHINE) return Posizione{os::Hive::LocalMachine, sezione};
    if (radice == HKEY_CLASSES_ROOT)
        return Posizione{os::Hive::LocalMachine,
                         "SOFTWARE\\Classes" + (sezione.empty() ? "" : "\\" + sezione)};
    return std::nullopt;
}

// As the error texts show a root: the signed 32-bit number.
std::string numeroRadice(std::uint32_t radice) {
    // 0x80000001, for example, is shown as -2147483647.
    return std::to_string(static_cast<std::int32_t>(radice));
}

// Bytes and the empty value give an empty text.
std::string testoDi(const ValoreRegistro& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* n = std::get_if<std::int32_t>(&v)) return std::to_string(*n);
    return {};
}

std::optional<std::int32_t> interoDi(const ValoreRegistro& v) {
    if (const auto* n = std::get_if<std::int32_t>(&v)) return *n;
    if (const auto* s = std::get_if<std::string>(&v)) {
        // stoll throws on text that does not start with a number and on one too large for long
        // long; both end as nullopt.
        try {
            std::size_t fine = 0;
            const long long n = std::stoll(*s, &fine);
            // The whole text must be used up, so "12x" is refused. The range covers signed and
            // unsigned 32-bit numbers: "4294967295" is accepted and becomes -1.
            if (fine == s->size() && n >= INT32_MIN && n <= UINT32_MAX)
                return static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

// Two "%" with at least one character between them: a text with variables.
bool haVariabili(const std::string& t) {
    const auto a = t.find('%');
    // Searching from a + 2 skips a "%" directly after the first, so "%%" does not count and "%A%"
    // does.
    return a != std::string::npos && t.find('%', a + 2) != std::string::npos;
}

// %NAME% replaced by the variable's value; unknown names stay as written.
std::string espandi(const std::string& t) {
    std::string out;
    for (std::size_t i = 0; i < t.size();) {
        // In "%%TEMP%" the first "%" finds its partner right beside it, encloses no name and is
        // copied; the second then encloses TEMP.
        const auto fine = t[i] == '%' ? t.find('%', i + 1) : std::string::npos;
        if (fine != std::string::npos && fine > i + 1) {
            if (const char* v = std::getenv(t.substr(i + 1, fine - i - 1).c_str())) {
                out += v;
                // Resumes after the closing "%", so the inserted value is not itself searched for
                // variables.
                i = fine + 1;
                continue;
            }
        }
        out += t[i++];
    }
    return out;
}

std::int32_t daByte(std::vector<std::uint8_t> b, bool grandeFinale) {
    // Missing bytes count as zero and those after the fourth are dropped.
    b.resize(4, 0);
    std::uint32_t n = 0;
    // The loop builds the number from its highest byte down. Bytes 1,0,0,0 in little-endian order
    // take b[3] first and b[0] last, giving 1; 0,0,0,1 gives 1 when grandeFinale is set.
    for (std::size_t i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(b[grandeFinale ? i : 3 - i]) << (8 * (3 - i));
    return static_cast<std::int32_t>(n);
}

} // namespace

// The base class is initialised before the members, so it copies d before descrizione moves from
// it.
ErroreCRegistry::ErroreCRegistry(std::int32_t n, std::string d)
    : std::runtime_error(d), numero(n), sorgente(os::executableName() + ".cRegistry"),
      descrizione(std::move(d)) {}

void cRegistry::Machine(const std::string& nome) {
    // An empty or short name is also the way back to the local registry.
    if (nome.size() < 3)
        machine_.clear();
    else
        machine_ = nome.starts_with("\\\\") ? nome : "\\\\" + nome;
}

bool cRegistry::KeyExists() const {
    const auto p = posizione(classKey_, sectionKey_);
    if (!machine_.empty() || !p) return false;
    // An empty section means the root itself, which counts as existing without asking the
    // registry.
    if (sectionKey_.empty()) return true;
    try {
        return os::registry().keyExists(p->hive, p->chiave);
    } catch (const os::RegistryError&) {
        return false;
    }
}

bool cRegistry::CreateKey() {
    const auto p = posizione(classKey_, sectionKey_);
    try {
        if (machine_.empty() && p) {
            // For the root itself there is nothing to create, and the call succeeds. A set
            // machine, an unknown root and a registry error all end at the throw below.
            if (!sectionKey_.empty()) os::registry().createKey(p->hive, p->chiave);
            return true;
        }
    } catch (const os::RegistryError&) {
    }
    throw ErroreCRegistry(kErroreCRegistry, "Failed to create registry Key: '" + sectionKey_);
}

bool cRegistry::DeleteKey() {
    const auto p = posizione(classKey_, sectionKey_);
    try {
        // The order matters: p is tested before it is used, and the search for subkeys comes
        // before the deletion. An empty section is refused, so a whole root cannot be deleted
        // here.
        if (machine_.empty() && p && !sectionKey_.empty() &&
            os::registry().subKeys(p->hive, p->chiave).empty() &&
            os::registry().deleteKey(p->hive, p->chiave))
            return true;
    } catch (const os::RegistryError&) {
    }
    throw ErroreCRegistry(kErroreCRegistry, "Failed to delete registry Key: '" +
                                                numeroRadice(classKey_) + "',Section: '" +
                                                sectionKey_);
}

bool cRegistry::DeleteValue() {
    if (!KeyExists())
        throw ErroreCRegistry(kErroreCRegistry, "Failed to open key '" + numeroRadice(classKey_) +
                                                    "',Section: '" + sectionKey_ +
                                                    "' for delete access");
    // KeyExists() returned true, so no machine is set and the root is known; p therefore holds a
    // value and needs no test of its own.
    const auto p = posizione(classKey_, sectionKey_);
    try {
        if (os::registry().deleteValue(p->hive, p->chiave, valueKey_)) return true;
    } catch (const os::RegistryError&) {
    }
    throw ErroreCRegistry(kErroreCRegistry, "Failed to delete registry Key: '" +
                                                numeroRadice(classKey_) + "',Section: '" +
                                                sectionKey_ + "',Key: '" + valueKey_);
}

ValoreRegistro cRegistry::Value() {
    const auto p = posizione(classKey_, sectionKey_);
    if (!machine_.empty() || !p) return default_;
    std::optional<os::RegistryValue> v;
    try {
        v = os::registry().read(p->hive, p->chiave, valueKey_);
    } catch (const os::RegistryError&) {
    }
    // When the default is returned, valueType_ keeps the kind it had before the call.
    if (!v) return default_;
    switch (v->kind) {
    case os::RegistryValue::Kind::Text:
        valueType_ = REG_SZ;
        return v->text;
    case os::RegistryValue::Kind::Number:
        valueType_ = REG_DWORD;
        // Numbers above 2147483647 come back negative: 4294967295 gives -1.
        return static_cast<std::int32_t>(v->number);
    case os::RegistryValue::Kind::Raw:
        break;
    }
    // Only raw values get here; their bytes are decoded below according to the stored kind number.
    valueType_ = static_cast<std::int32_t>(v->rawType);
    switch (valueType_) {
    case REG_SZ:
    case REG_MULTI_SZ:
    case REG_EXPAND_SZ: {
        std::string t = os::textFromUtf16(v->bytes);
        // Removes one closing null at most, so any others in a REG_MULTI_SZ text stay in the
        // result.
        if (!t.empty() && t.back() == '\0') t.pop_back();
        // The caller gets the expanded text. Writing it back stores the variables' current values
        // in place of their names.
        return valueType_ == REG_EXPAND_SZ ? espandi(t) : t;
    }
    case REG_DWORD:
        return daByte(v->bytes, false);
    case REG_DWORD_BIG_ENDIAN:
        return daByte(v->bytes, true);
    default:
        return v->bytes;
    }
}

void cRegistry::erroreScrittura() const {
    throw ErroreCRegistry(kErroreCRegistry, "Failed to set registry value Key: '" +
                                                numeroRadice(classKey_) + "',Section: '" +
                                                sectionKey_ + "',Key: '" + valueKey_ +
                                                "' to value: '" + testoDi(ultimoScritto_) + "'");
}

void cRegistry::Value(const ValoreRegistro& valore) {
    const auto p = posizione(classKey_, sectionKey_);
    // erroreScrittura() does not return, so p can be used without a further test below.
    if (!machine_.empty() || !p) erroreScrittura();
    try {
        auto& reg = os::registry();
        if (!reg.keyExists(p->hive, p->chiave)) reg.createKey(p->hive, p->chiave);
        switch (valueType_) {
        case REG_SZ:
        // The text decides the stored kind, not valueType_: "%TEMP%\x" is written as REG_EXPAND_SZ
        // even when REG_SZ was asked for, and a text without variables is written as plain text. A
        // number is stored as its decimal digits.
        case REG_EXPAND_SZ: {
            if (!std::holds_alternative<std::string>(valore) &&
                !std::holds_alternative<std::int32_t>(valore))
                erroreScrittura();
            const std::string t = testoDi(valore);
            if (haVariabili(t)) {
                auto byte = os::utf16FromText(t);
                // Adds the UTF-16 terminator, two zero bytes, which Value() takes off again when
                // reading.
                byte.insert(byte.end(), {0, 0});
                reg.writeRaw(p->hive, p->chiave, valueKey_, REG_EXPAND_SZ, byte);
            } else {
                reg.writeText(p->hive, p->chiave, valueKey_, t);
            }
            break;
        }
        case REG_BINARY: {
            const auto* byte = std::get_if<std::vector<std::uint8_t>>(&valore);
            if (!byte) erroreScrittura();
            reg.writeRaw(p->hive, p->chiave, valueKey_, REG_BINARY, *byte);
            break;
        }
        case REG_DWORD:
        // Both kinds go through the same writeNumber call, which is given no byte order. A text is
        // accepted if interoDi can read all of it as a number.
        case REG_DWORD_BIG_ENDIAN: {
            const auto n = interoDi(valore);
            if (!n) erroreScrittura();
            reg.writeNumber(p->hive, p->chiave, valueKey_, static_cast<std::uint32_t>(*n));
            break;
        }
        default: // a kind this class cannot write is not written silently either
            erroreScrittura();
        }
    } catch (const os::RegistryError&) {
        // The errors thrown inside the block are ErroreCRegistry, not os::RegistryError, so they
        // pass this handler unchanged.
        erroreScrittura();
    }
    // Reached only after a successful write.
    ultimoScritto_ = valore;
}

void cRegistry::imposta(std::uint32_t radice, const std::string& sezione, const std::string& nome,
                        std::int32_t tipo, const ValoreRegistro& predefinito) {
    // machine_ is not reset here, so a machine set earlier still blocks both forms of ValueEx.
    classKey_ = radice;
    sectionKey_ = sezione;
    valueKey_ = nome;
    valueType_ = tipo;
    default_ = predefinito;
}

ValoreRegistro cRegistry::ValueEx(std::uint32_t radice, const std::string& sezione,
                                  const std::string& nome, std::int32_t tipo,
                                  const ValoreRegistro& predefinito) {
    imposta(radice, sezione, nome, tipo, predefinito);
    return Value();
}

void cRegistry::ValueEx(std::uint32_t radice, const std::string& sezione, const std::string& nome,
                        std::int32_t tipo, const ValoreRegistro& predefinito,
                        const ValoreRegistro& valore) {
    imposta(radice, sezione, nome, tipo, predefinito);
    const auto* testo = std::get_if<std::string>(&valore);
    // An empty text written as REG_SZ is replaced by the default's text: a default of 5 stores
    // "5". With any other kind the empty text goes to Value() as it is.
    if (tipo == REG_SZ && testo && testo->empty())
        Value(ValoreRegistro(testoDi(predefinito)));
    else
        Value(valore);
}

// The names that `elenca` gives for the key, indexed from 1; none when the key
// cannot be reached.
bool cRegistry::enumera(std::vector<std::string>& nomi, std::int32_t& conteggio,
                        std::vector<std::string> (os::Registry::*elenca)(os::Hive,
                                                                         const std::string&)
                            const) const {
    std::vector<std::string> trovati;
    const auto p = posizione(classKey_, sectionKey_);
    try {
        if (machine_.empty() && p) trovati = (os::registry().*elenca)(p->hive, p->chiave);
    } catch (const os::RegistryError&) {
    }
    // Counted before the unused slot 0 is added: for keys A and B, conteggio is 2 and nomi holds
    // "", "A", "B". On failure the caller's old list is still replaced, by slot 0 alone.
    conteggio = static_cast<std::int32_t>(trovati.size());
    trovati.insert(trovati.begin(), std::string());
    nomi = std::move(trovati);
    return true;
}

bool cRegistry::EnumerateValues(std::vector<std::string>& nomi, std::int32_t& conteggio) const {
    return enumera(nomi, conteggio, &os::Registry::valueNames);
}

bool cRegistry::EnumerateSections(std::vector<std::string>& nomi, std::int32_t& conteggio) const {
    return enumera(nomi, conteggio, &os::Registry::subKeys);
}

// One write serves HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE\SOFTWARE\Classes:
// in the emulated registry they are the same key.
void cRegistry::scriviClasse(const std::string& sezione, const std::string& testo) {
    classKey_ = HKEY_CLASSES_ROOT;
    sectionKey_ = sezione;
    // The empty name selects the key's default value, where file types keep their class, caption
    // and command.
    valueKey_.clear();
    valueType_ = REG_SZ;
    Value(testo);
}

bool cRegistry::CreateEXEAssociation(const std::string& percorsoEseguibile,
                                     const std::string& classe, const std::string& descrizione,
                                     const std::string& estensione, const std::string& testoApri,
                                     bool stampa, const std::string& testoStampa, bool nuovo,
                                     const std::string& testoNuovo, bool installa,
                                     const std::string& testoInstalla, std::int32_t icona) {
    std::string eseguibile = SenzaSpazi(percorsoEseguibile);
    // Adds only the quotes that are missing. The size test below covers an empty path, where the
    // single quote just added would otherwise pass as the closing one too.
    if (!eseguibile.starts_with('"')) eseguibile = '"' + eseguibile;
    if (eseguibile.size() < 2 || !eseguibile.ends_with('"')) eseguibile += '"';

    // Writes the verb's caption and then its command line. For print the command has the form
    // "C:\A.exe" /p "%1", where the shell puts the document's name in place of %1.
    const auto verbo = [&](const std::string& nome, const std::string& testo,
                           const std::string& opzione) {
        scriviClasse(classe + "\\shell\\" + nome, testo);
        scriviClasse(classe + "\\shell\\" + nome + "\\command", eseguibile + opzione + " \"%1\"");
    };
    // estensione is expected without its dot: "abc" writes the key ".abc".
    scriviClasse("." + estensione, classe);
    scriviClasse(classe, descrizione);
    verbo("open", testoApri.empty() ? "&Open" : testoApri, "");
    if (stampa) verbo("print", testoStampa.empty() ? "&Print" : testoStampa, " /p");
    if (installa)
        verbo("add", testoInstalla.empty() ? "&Install " + estensione : testoInstalla, " /a");
    if (nuovo) verbo("new", testoNuovo.empty() ? "&New" : testoNuovo, " /n");
    // The default of -1 writes no icon; 0 or more gives the quoted path followed by a comma and
    // the number.
    if (icona >= 0)
        scriviClasse(classe + "\\DefaultIcon", eseguibile + "," + std::to_string(icona));
    // A failed write leaves by exception instead, and the keys written before it remain.
    return true;
}

void cRegistry::CreateAdditionalEXEAssociations(const std::string& classe,
                                                const std::vector<std::string>& elenco) {
    if (elenco.size() % 3 != 0)
        throw ErroreCRegistry(kErroreElencoAssociazioni,
                              "Invalid parameter list passed to CreateAdditionalEXEAssociations - "
                              "expected Name/Text/Command");
    // KeyExists() works on the object's fields, so they are set to the class first. Without this
    // check scriviClasse would create the missing class key by itself.
    classKey_ = HKEY_CLASSES_ROOT;
    sectionKey_ = classe;
    if (!KeyExists())
        throw ErroreCRegistry(kErroreClasseMancante,
                              "Error - attempt to create additional associations before class "
                              "defined.");
    for (std::size_t i = 0; i < elenco.size(); i += 3) {
        scriviClasse(classe + "\\shell\\" + elenco[i], elenco[i + 1]);
        // The command is stored as the caller gives it: unlike CreateEXEAssociation, this adds no
        // quotes and no "%1".
        scriviClasse(classe + "\\shell\\" + elenco[i] + "\\command", elenco[i + 2]);
    }
}

} // namespace anulo
