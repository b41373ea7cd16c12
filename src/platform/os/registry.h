// The emulated registry: the keys and values the program and the built-in host
// exchange (host detection, profiles), kept in one text file in the per-user
// configuration folder. Two roots, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE;
// key and value names are compared without regard to letter case; a value is
// a text or a 32-bit number; the empty value name is the key's default value.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace os {

enum class Hive : std::uint32_t {
    CurrentUser = 0x80000001,  // HKEY_CURRENT_USER
    LocalMachine = 0x80000002, // HKEY_LOCAL_MACHINE
};

struct RegistryValue {
    // Raw: any other registry kind (2 text with variables, 3 bytes, 7 list of
    // texts, ...) kept as the registry editor exports it, "hex(N):" and bytes.
    enum class Kind { Text, Number, Raw };
    Kind kind = Kind::Text;
    std::string text;
    std::uint32_t number = 0;
    std::uint32_t rawType = 0;
    std::vector<std::uint8_t> bytes;
    // The value as the program's text reads take it: a number in decimal; the
    // texts of kinds 2 and 7 (those of 7 one per line); other bytes in hex.
    std::string asText() const;
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// Texts of the registry's byte values: UTF-16, two bytes a character, low first.
// The decoding keeps every character, NULs included.
std::string textFromUtf16(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> utf16FromText(const std::string& text);

// A file that cannot be read or written, or holds what this format cannot be.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Registry {
public:
    // Works on `file`; every call reads it again, so other processes' writes are seen.
    explicit Registry(std::string file);
    // ANULOCAD_CONFIG_DIR, else the user's configuration folder, followed by the file name.
    static std::string defaultFile();
    const std::string& file() const { return file_; }

    // Keys are written as "Software\Autodesk\AutoCAD" (backslashes; a leading or
    // trailing one is ignored). Reads of a missing key or value give nothing.
    std::optional<RegistryValue> read(Hive hive, const std::string& key,
                                      const std::string& name) const;
    std::string readText(Hive hive, const std::string& key, const std::string& name,
                         const std::string& fallback = {}) const;
    bool keyExists(Hive hive, const std::string& key) const;
    std::vector<std::string> subKeys(Hive hive, const std::string& key) const;
    std::vector<std::string> valueNames(Hive hive, const std::string& key) const;

    // Writes create the missing keys; the file is replaced atomically.
    void writeText(Hive hive, const std::string& key, const std::string& name,
                   const std::string& text);
    void writeNumber(Hive hive, const std::string& key, const std::string& name,
                     std::uint32_t number);
    void writeRaw(Hive hive, const std::string& key, const std::string& name, std::uint32_t type,
                  const std::vector<std::uint8_t>& bytes);
    // Creates the key and the keys above it (nothing when it exists).
    void createKey(Hive hive, const std::string& key);
    // The key with every key below it; false when there was none.
    bool deleteKey(Hive hive, const std::string& key);
    bool deleteValue(Hive hive, const std::string& key, const std::string& name);

    // The key and the keys below it in the registry editor's export form (the
    // form of the registry file itself); "" when the key does not exist.
    std::string exportText(Hive hive, const std::string& key) const;
    void exportKey(Hive hive, const std::string& key, const std::string& file) const;

private:
    std::string file_;
};

// The registry of this user (defaultFile()).
Registry& registry();

} // namespace os
