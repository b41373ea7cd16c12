// A general registry class beside Registro: keys and values of every kind,
// their enumeration, and file types with their shell verbs, on the emulated
// registry. HKEY_CLASSES_ROOT is the emulated registry's
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes: the desktop's own file types are never
// touched. Another computer's registry cannot be reached: with Machine set,
// reads give Default (enumerations nothing) and every write or deletion raises
// error 26001. No window or command of the program creates one.
#pragma once

#include "data/registro.h"
#include "platform/os/registry.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace anulo {

// Value kinds as the registry numbers them.
inline constexpr std::int32_t REG_SZ = 1;
inline constexpr std::int32_t REG_EXPAND_SZ = 2;
inline constexpr std::int32_t REG_BINARY = 3;
inline constexpr std::int32_t REG_DWORD = 4;
inline constexpr std::int32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr std::int32_t REG_MULTI_SZ = 7;

// Empty, a text, a 32-bit number or bytes.
using ValoreRegistro =
    std::variant<std::monostate, std::string, std::int32_t, std::vector<std::uint8_t>>;

// A numbered error; the source is the executable's name followed by ".cRegistry".
class ErroreCRegistry : public std::runtime_error {
public:
    ErroreCRegistry(std::int32_t numero, std::string descrizione);
    std::int32_t numero;
    std::string sorgente;
    std::string descrizione;
};

inline constexpr std::int32_t kErroreCRegistry = 26001;
inline constexpr std::int32_t kErroreElencoAssociazioni = static_cast<std::int32_t>(0x800469AC);
inline constexpr std::int32_t kErroreClasseMancante = static_cast<std::int32_t>(0x800469AD);

class cRegistry {
public:
    // Shorter than 3 characters: none; otherwise with "\\" in front when missing.
    const std::string& Machine() const { return machine_; }
    void Machine(const std::string& nome);

    std::uint32_t ClassKey() const { return classKey_; }
    void ClassKey(std::uint32_t radice) { classKey_ = radice; }
    const std::string& SectionKey() const { return sectionKey_; }
    void SectionKey(const std::string& chiave) { sectionKey_ = chiave; }
    const std::string& ValueKey() const { return valueKey_; }
    void ValueKey(const std::string& nome) { valueKey_ = nome; }
    std::int32_t ValueType() const { return valueType_; }
    void ValueType(std::int32_t tipo) { valueType_ = tipo; }
    const ValoreRegistro& Default() const { return default_; }
    void Default(const ValoreRegistro& v) { default_ = v; }

    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey(); // refuses a key that has keys below it, as the registry does
    bool DeleteValue();

    // Read: the value as its kind gives it (ValueType takes the kind read);
    // Default when it cannot be read.
    ValoreRegistro Value();
    // Write by ValueType, creating the key when missing.
    void Value(const ValoreRegistro& valore);
    ValoreRegistro ValueEx(std::uint32_t radice, const std::string& sezione,
                           const std::string& nome, std::int32_t tipo,
                           const ValoreRegistro& predefinito);
    void ValueEx(std::uint32_t radice, const std::string& sezione, const std::string& nome,
                 std::int32_t tipo, const ValoreRegistro& predefinito,
                 const ValoreRegistro& valore);

    // The names indexed 1..conteggio (slot 0 unused); true also when the key
    // cannot be opened (conteggio 0).
    bool EnumerateValues(std::vector<std::string>& nomi, std::int32_t& conteggio) const;
    bool EnumerateSections(std::vector<std::string>& nomi, std::int32_t& conteggio) const;

    bool CreateEXEAssociation(const std::string& percorsoEseguibile, const std::string& classe,
                              const std::string& descrizione, const std::string& estensione,
                              const std::string& testoApri = "", bool stampa = false,
                              const std::string& testoStampa = "", bool nuovo = false,
                              const std::string& testoNuovo = "", bool installa = false,
                              const std::string& testoInstalla = "", std::int32_t icona = -1);
    // Name, text and command, repeated.
    void CreateAdditionalEXEAssociations(const std::string& classe,
                                         const std::vector<std::string>& elenco);

private:
    std::string machine_;
    std::uint32_t classKey_ = 0;
    std::string sectionKey_;
    std::string valueKey_;
    std::int32_t valueType_ = REG_SZ;
    ValoreRegistro default_;
    ValoreRegistro ultimoScritto_;

    [[noreturn]] void erroreScrittura() const;
    void imposta(std::uint32_t radice, const std::string& sezione, const std::string& nome,
                 std::int32_t tipo, const ValoreRegistro& predefinito);
    bool enumera(std::vector<std::string>& nomi, std::int32_t& conteggio,
                 std::vector<std::string> (os::Registry::*elenca)(os::Hive, const std::string&)
                     const) const;
    void scriviClasse(const std::string& sezione, const std::string& testo);
};

} // namespace anulo
