#include "platform/os/registry.h"

#include "platform/os/paths.h"

#include "platform/os/files.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace os {

namespace {

constexpr std::size_t kMaxFile = 64u << 20;
const char* kHeader = "Windows Registry Editor Version 5.00";

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
            return x < 128 && y < 128 && std::tolower(x) == std::tolower(y);
        }))
        return true;
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b),
                            Qt::CaseInsensitive) == 0;
}

std::string rootName(Hive h) {
    return h == Hive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}


std::string fullPath(Hive h, const std::string& key) {
    std::string p = rootName(h);
    for (const auto& c : pathComponents(key))
        p += "\\" + c;
    return p;
}

struct Key {
    std::string path; // root and components as first written
    std::vector<std::pair<std::string, RegistryValue>> values;
};

struct Tree {
    std::vector<Key> keys;

    Key* find(const std::string& path) {
        for (auto& k : keys)
            if (sameName(k.path, path)) return &k;
        return nullptr;
    }
    // Creates the key and the keys above it.
    Key& make(const std::string& path) {
        if (Key* k = find(path)) return *k;
        const auto cut = path.rfind('\\');
        if (cut != std::string::npos) make(path.substr(0, cut));
        keys.push_back(Key{path, {}});
        return keys.back();
    }
};

bool isBelow(const std::string& path, const std::string& parent) {
    return path.size() > parent.size() + 1 && path[parent.size()] == '\\' &&
           sameName(path.substr(0, parent.size()), parent);
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Reads a quoted text at s[i] (the opening quote); i ends past the closing one.
bool unquote(const std::string& s, std::size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    for (++i; i < s.size(); ++i) {
        if (s[i] == '"') {
            ++i;
            return true;
        }
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == 'n' ? '\n' : s[i];
        } else {
            out += s[i];
        }
    }
    return false;
}

// "hex:01,02" (kind 3) or "hex(N):..." (kind N, N in hex): the registry
// editor's form of every kind but text and number.
bool readHex(const std::string& s, RegistryValue& v) {
    std::size_t i = 3;
    v.kind = RegistryValue::Kind::Raw;
    v.rawType = 3;
    if (i < s.size() && s[i] == '(') {
        const auto close = s.find(')', i);
        const std::string t = close == std::string::npos ? "" : s.substr(i + 1, close - i - 1);
        if (t.empty() || t.size() > 8 || t.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        v.rawType = static_cast<std::uint32_t>(std::stoul(t, nullptr, 16));
        i = close + 1;
    }
    if (i >= s.size() || s[i] != ':') return false;
    const std::string list = s.substr(i + 1);
    if (list.empty()) return true;
    for (std::size_t b = 0;; b += 3) {
        if (b + 2 > list.size() || !std::isxdigit(static_cast<unsigned char>(list[b])) ||
            !std::isxdigit(static_cast<unsigned char>(list[b + 1])))
            return false;
        v.bytes.push_back(static_cast<std::uint8_t>(std::stoul(list.substr(b, 2), nullptr, 16)));
        if (b + 2 == list.size()) return true;
        if (list[b + 2] != ',') return false;
    }
}

std::string hexText(const RegistryValue& v) {
    std::string out = "hex";
    char buf[16];
    if (v.rawType != 3) {
        std::snprintf(buf, sizeof buf, "(%x)", v.rawType);
        out += buf;
    }
    out += ':';
    for (std::size_t i = 0; i < v.bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.bytes[i]);
        out += buf;
    }
    return out;
}

Tree load(const std::string& file) {
    Tree t;
    if (!fileExists(file)) return t;
    const FileResult r = readFile(file, kMaxFile);
    if (!r) throw ErroreRegistro("Impossibile leggere il registro \"" + file + "\": " + r.error);
    Key* current = nullptr;
    std::size_t lineNo = 0, start = 0;
    const std::string& text = r.content;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto bad = [&] {
            return ErroreRegistro("Il registro \"" + file + "\" è danneggiato (riga " +
                                  std::to_string(lineNo) + ").");
        };
        if (line.empty() || line[0] == ';' || line == kHeader) {
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') throw bad();
            const std::string path = line.substr(1, line.size() - 2);
            const auto parts = pathComponents(path);
            if (parts.empty() || (!sameName(parts[0], "HKEY_CURRENT_USER") &&
                                  !sameName(parts[0], "HKEY_LOCAL_MACHINE")))
                throw bad();
            std::string p = sameName(parts[0], "HKEY_LOCAL_MACHINE") ? "HKEY_LOCAL_MACHINE"
                                                                     : "HKEY_CURRENT_USER";
            for (std::size_t k = 1; k < parts.size(); ++k)
                p += "\\" + parts[k];
            current = &t.make(p);
        } else {
            if (!current) throw bad();
            std::string name;
            std::size_t i = 0;
            if (line[0] == '@')
                i = 1;
            else if (!unquote(line, i, name))
                throw bad();
            if (i >= line.size() || line[i] != '=') throw bad();
            ++i;
            RegistryValue v;
            if (line.compare(i, 6, "dword:") == 0) {
                const std::string hex = line.substr(i + 6);
                if (hex.empty() || hex.size() > 8 ||
                    hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    throw bad();
                v.kind = RegistryValue::Kind::Number;
                v.number = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
            } else if (line.compare(i, 3, "hex") == 0) {
                if (!readHex(line.substr(i), v)) throw bad();
            } else {
                if (!unquote(line, i, v.text) || i != line.size()) throw bad();
            }
            auto& vals = current->values;
            auto it = std::find_if(vals.begin(), vals.end(),
                                   [&](const auto& e) { return sameName(e.first, name); });
            if (it != vals.end())
                it->second = v;
            else
                vals.emplace_back(name, v);
        }
        if (end == text.size()) break;
    }
    return t;
}

std::string serialize(const Tree& t) {
    std::string out = std::string(kHeader) + "\n";
    std::vector<const Key*> keys;
    for (const auto& k : t.keys)
        keys.push_back(&k);
    std::stable_sort(keys.begin(), keys.end(), [](const Key* a, const Key* b) {
        return QString::compare(QString::fromStdString(a->path), QString::fromStdString(b->path),
                                Qt::CaseInsensitive) < 0;
    });
    for (const Key* k : keys) {
        out += "\n[" + k->path + "]\n";
        for (const auto& [name, v] : k->values) {
            out += name.empty() ? std::string("@") : quoted(name);
            out += '=';
            if (v.kind == RegistryValue::Kind::Number) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "dword:%08x", v.number);
                out += hex;
            } else if (v.kind == RegistryValue::Kind::Raw) {
                out += hexText(v);
            } else {
                out += quoted(v.text);
            }
            out += '\n';
        }
    }
    return out;
}

void save(const std::string& file, const Tree& t) {
    const std::string out = serialize(t);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    const FileResult r = writeFileAtomically(file, out);
    if (!r) throw ErroreRegistro("Impossibile scrivere il registro \"" + file + "\": " + r.error);
}

const RegistryValue* findValue(const Key& k, const std::string& name) {
    for (const auto& [n, v] : k.values)
        if (sameName(n, name)) return &v;
    return nullptr;
}

} // namespace

std::string textFromUtf16(const std::vector<std::uint8_t>& bytes) {
    std::u16string u;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        u += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size())).toStdString();
}

std::vector<std::uint8_t> utf16FromText(const std::string& text) {
    std::vector<std::uint8_t> out;
    for (const char16_t c : QString::fromStdString(text).toStdU16String()) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

std::string RegistryValue::asText() const {
    if (kind == Kind::Number) return std::to_string(number);
    if (kind == Kind::Text) return text;
    if (rawType == 1 || rawType == 2 || rawType == 7) {
        // Texts each ended by a NUL; a list ends with one more.
        std::string t = textFromUtf16(bytes);
        while (!t.empty() && t.back() == '\0')
            t.pop_back();
        for (char& c : t)
            if (c == '\0') c = '\n';
        return t;
    }
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        out += (i ? "," : "") + std::string(buf);
    }
    return out;
}

Registry::Registry(std::string file) : file_(std::move(file)) {}

std::string Registry::defaultFile() {
    return (std::filesystem::path(configFolder()) / "registro.reg").string();
}

std::optional<RegistryValue> Registry::read(Hive hive, const std::string& key,
                                            const std::string& name) const {
    Tree t = load(file_);
    const Key* k = t.find(fullPath(hive, key));
    if (!k) return std::nullopt;
    if (const RegistryValue* v = findValue(*k, name)) return *v;
    return std::nullopt;
}

std::string Registry::readText(Hive hive, const std::string& key, const std::string& name,
                               const std::string& fallback) const {
    const auto v = read(hive, key, name);
    return v ? v->asText() : fallback;
}

bool Registry::keyExists(Hive hive, const std::string& key) const {
    Tree t = load(file_);
    return pathComponents(key).empty() || t.find(fullPath(hive, key)) != nullptr;
}

std::vector<std::string> Registry::subKeys(Hive hive, const std::string& key) const {
    Tree t = load(file_);
    const std::string parent = fullPath(hive, key);
    std::vector<std::string> out;
    for (const auto& k : t.keys)
        if (isBelow(k.path, parent) && k.path.find('\\', parent.size() + 1) == std::string::npos)
            out.push_back(k.path.substr(parent.size() + 1));
    return out;
}

std::vector<std::string> Registry::valueNames(Hive hive, const std::string& key) const {
    Tree t = load(file_);
    std::vector<std::string> out;
    if (const Key* k = t.find(fullPath(hive, key)))
        for (const auto& v : k->values)
            out.push_back(v.first);
    return out;
}

namespace {

void put(const std::string& file, Hive hive, const std::string& key, const std::string& name,
         const RegistryValue& v) {
    if (pathComponents(key).empty()) throw ErroreRegistro("Chiave del registro non valida.");
    Tree t = load(file);
    Key& k = t.make(fullPath(hive, key));
    auto it = std::find_if(k.values.begin(), k.values.end(),
                           [&](const auto& e) { return sameName(e.first, name); });
    if (it != k.values.end())
        it->second = v;
    else
        k.values.emplace_back(name, v);
    save(file, t);
}

} // namespace

void Registry::writeText(Hive hive, const std::string& key, const std::string& name,
                         const std::string& text) {
    RegistryValue v;
    v.text = text;
    put(file_, hive, key, name, v);
}

void Registry::writeNumber(Hive hive, const std::string& key, const std::string& name,
                           std::uint32_t number) {
    RegistryValue v;
    v.kind = RegistryValue::Kind::Number;
    v.number = number;
    put(file_, hive, key, name, v);
}

void Registry::writeRaw(Hive hive, const std::string& key, const std::string& name,
                        std::uint32_t type, const std::vector<std::uint8_t>& bytes) {
    RegistryValue v;
    v.kind = RegistryValue::Kind::Raw;
    v.rawType = type;
    v.bytes = bytes;
    put(file_, hive, key, name, v);
}

void Registry::createKey(Hive hive, const std::string& key) {
    if (pathComponents(key).empty()) throw ErroreRegistro("Chiave del registro non valida.");
    Tree t = load(file_);
    const std::string path = fullPath(hive, key);
    if (t.find(path)) return;
    t.make(path);
    save(file_, t);
}

bool Registry::deleteKey(Hive hive, const std::string& key) {
    if (pathComponents(key).empty()) return false;
    Tree t = load(file_);
    const std::string path = fullPath(hive, key);
    const auto before = t.keys.size();
    std::erase_if(t.keys,
                  [&](const Key& k) { return sameName(k.path, path) || isBelow(k.path, path); });
    if (t.keys.size() == before) return false;
    save(file_, t);
    return true;
}

bool Registry::deleteValue(Hive hive, const std::string& key, const std::string& name) {
    Tree t = load(file_);
    Key* k = t.find(fullPath(hive, key));
    if (!k) return false;
    const auto before = k->values.size();
    std::erase_if(k->values, [&](const auto& e) { return sameName(e.first, name); });
    if (k->values.size() == before) return false;
    save(file_, t);
    return true;
}

std::string Registry::exportText(Hive hive, const std::string& key) const {
    Tree t = load(file_);
    const std::string path = fullPath(hive, key);
    Tree part;
    for (const auto& k : t.keys)
        if (sameName(k.path, path) || isBelow(k.path, path)) part.keys.push_back(k);
    return part.keys.empty() ? std::string() : serialize(part);
}

void Registry::exportKey(Hive hive, const std::string& key, const std::string& file) const {
    const std::string text = exportText(hive, key);
    if (text.empty()) throw ErroreRegistro("La chiave del registro \"" + key + "\" non esiste.");
    const FileResult r = writeFileAtomically(file, text);
    if (!r) throw ErroreRegistro("Impossibile scrivere \"" + file + "\": " + r.error);
}

Registry& registry() {
    // The folder is looked up again on each call: tests change ANULOCAD_CONFIG_DIR.
    static Registry r(Registry::defaultFile());
    r = Registry(Registry::defaultFile());
    return r;
}

} // namespace os
