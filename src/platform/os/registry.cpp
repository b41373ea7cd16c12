/*
 * Emulates a registry in one text file written in the registry editor's format. Reading and
 * writing calls alike load the whole file into a Tree and look the key up there; a call that
 * changes something then writes the whole tree back, and no tree survives the call. Names are
 * matched through caseFolded but keep the spelling they were first written with. A missing file is
 * an empty registry, while one that cannot be read, parsed or written raises RegistryError.
 */
#include "platform/os/registry.h"

#include "platform/os/paths.h"

#include "platform/os/files.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <unordered_map>
#include <utility>

namespace os {

namespace {

// 64 MiB, passed to readFile as the limit for a registry file.
constexpr std::size_t kMaxFile = 64u << 20;
const char* kHeader = "Windows Registry Editor Version 5.00";
// The position in this list is the hive number used throughout: 0 for the user, 1 for the machine.
// rootIndex, the roots of Tree and rootPresent all depend on this order.
const char* kRoots[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

std::size_t rootIndex(Hive h) {
    return h == Hive::LocalMachine ? 1 : 0;
}

// One key with its sub-keys and values. The vectors keep the order of creation and the maps give
// the lookup by folded name, so both have to change together: `children` and `childByName` hold
// the same keys, and `valueByName` holds positions in `values`. An empty value name is the default
// value, written as "@".
struct Key {
    std::string name; // as first written
    Key* parent = nullptr;
    std::vector<Key*> children; // in the order they were made
    std::unordered_map<std::string, Key*> childByName;
    std::vector<std::pair<std::string, RegistryValue>> values;
    std::unordered_map<std::string, std::size_t> valueByName;

    Key* child(const std::string& n) const {
        auto it = childByName.find(caseFolded(n));
        return it == childByName.end() ? nullptr : it->second;
    }
    const RegistryValue* value(const std::string& n) const {
        auto it = valueByName.find(caseFolded(n));
        return it == valueByName.end() ? nullptr : &values[it->second].second;
    }
    void set(const std::string& n, const RegistryValue& v) {
        // The current size is the position the new value is about to take. If the name is already
        // there, emplace changes nothing and the position found is used: setting "PATH" after
        // "Path" replaces the data but keeps the name "Path" and its place.
        auto [it, added] = valueByName.emplace(caseFolded(n), values.size());
        if (added)
            values.emplace_back(n, v);
        else
            values[it->second].second = v;
    }
    bool erase(const std::string& n) {
        auto it = valueByName.find(caseFolded(n));
        if (it == valueByName.end()) return false;
        values.erase(values.begin() + static_cast<long>(it->second));
        // Removing a value moves the later ones down by one, so the positions are counted anew:
        // after erasing position 1 of 3, the last value moves from 2 to 1.
        valueByName.clear();
        for (std::size_t i = 0; i < values.size(); ++i)
            valueByName.emplace(caseFolded(values[i].first), i);
        return true;
    }
};

// Keys indexed by name at every level, built and walked without recursion: a
// file may hold a key tens of thousands of levels deep.
struct Tree {
    // A deque, because adding at its end leaves the addresses of existing keys valid, and parents
    // and children point at each other. Moving a Tree keeps those addresses too, but a copy would
    // still point into the keys of its source.
    std::deque<Key> keys; // owns every key; the roots come first
    // Tells a root that is absent from one that is present but empty; only present roots are found
    // and saved.
    bool rootPresent[2] = {false, false};

    // The roots have to be the first two keys, since root() reaches them by position.
    Tree() {
        for (const char* r : kRoots)
            keys.emplace_back().name = r;
    }
    Key& root(std::size_t i) { return keys[i]; }
    const Key& root(std::size_t i) const { return keys[i]; }

    const Key* find(std::size_t hive, const std::vector<std::string>& parts) const {
        if (!rootPresent[hive]) return nullptr;
        const Key* k = &root(hive);
        // An empty list of parts skips the loop and yields the root itself.
        for (const auto& p : parts)
            if (!(k = k->child(p))) return nullptr;
        return k;
    }
    Key* find(std::size_t hive, const std::vector<std::string>& parts) {
        return const_cast<Key*>(std::as_const(*this).find(hive, parts));
    }
    // Makes the key and the keys above it.
    Key& make(std::size_t hive, const std::vector<std::string>& parts) {
        rootPresent[hive] = true;
        Key* k = &root(hive);
        for (const auto& p : parts) {
            // One lookup serves both cases: an empty slot is put in first and filled below only if
            // the name was new. An existing key keeps its spelling.
            auto [it, added] = k->childByName.emplace(caseFolded(p), nullptr);
            if (added) {
                Key& made = keys.emplace_back();
                made.name = p;
                made.parent = k;
                it->second = &made;
                k->children.push_back(it->second);
            }
            k = it->second;
        }
        return *k;
    }
    void detach(Key& k) {
        // A root has a fixed place in the deque, so it is emptied and marked absent instead of
        // being unlinked.
        if (!k.parent) {
            rootPresent[&k == &root(1) ? 1 : 0] = false;
            k.children.clear();
            k.childByName.clear();
            k.values.clear();
            k.valueByName.clear();
            return;
        }
        Key& parent = *k.parent;
        // Unlinking from the parent is enough: the key and everything below it stay in the deque
        // until the tree is destroyed, but no walk from a root reaches them, so they are not
        // saved.
        parent.childByName.erase(caseFolded(k.name));
        std::erase(parent.children, &k);
    }
};

std::string fullPath(const Key& k) {
    std::vector<const Key*> chain;
    // Climbs from the key to its root, so the names are joined in reverse, as in
    // "HKEY_CURRENT_USER\Software\X".
    for (const Key* p = &k; p; p = p->parent)
        chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '\\';
        out += (*it)->name;
    }
    return out;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Doubling the backslash keeps the text "C:\new" from being read back with a line break in
        // it. A real line break has to be written as \n because load takes the file line by line.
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
            // Only n after a backslash has a special meaning; other escaped characters, such as
            // the quote and the backslash, stand for themselves.
            out += s[i] == 'n' ? '\n' : s[i];
        } else {
            out += s[i];
        }
    }
    // The text ended before a closing quote was found.
    return false;
}

// "hex:01,02" (kind 3) or "hex(N):..." (kind N, N in hex): the registry
// editor's form of every kind but text and number.
bool readHex(const std::string& s, RegistryValue& v) {
    // Starts just after "hex", which the caller has already matched.
    std::size_t i = 3;
    v.kind = RegistryValue::Kind::Raw;
    v.rawType = 3;
    if (i < s.size() && s[i] == '(') {
        const auto close = s.find(')', i);
        const std::string t = close == std::string::npos ? "" : s.substr(i + 1, close - i - 1);
        // At most 8 hex digits, so the number fits in 32 bits. A missing ")" also ends here
        // through the empty text, before `close` is used.
        if (t.empty() || t.size() > 8 ||
            t.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        v.rawType = static_cast<std::uint32_t>(std::stoul(t, nullptr, 16));
        i = close + 1;
    }
    if (i >= s.size() || s[i] != ':') return false;
    const std::string list = s.substr(i + 1);
    // "hex:" with nothing after it is a valid value of zero bytes.
    if (list.empty()) return true;
    // Each step takes two digits and a comma. In "01,02" the pair at 0 is followed by a comma, and
    // the pair at 3 ends exactly at length 5, which succeeds; "01," fails because no pair follows.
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
    // Kind 3 is written without a number because readHex assumes it when there is none; kind 2
    // comes out as "hex(2):".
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
    if (!r) throw RegistryError("Impossibile leggere il registro \"" + file + "\": " + r.error);
    Key* current = nullptr;
    std::size_t lineNo = 0, start = 0;
    const std::string& text = r.content;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Files with Windows line ends are accepted as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto bad = [&] {
            return RegistryError("Il registro \"" + file + "\" è danneggiato (riga " +
                                 std::to_string(lineNo) + ").");
        };
        if (line.empty() || line[0] == ';' || line == kHeader) {
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') throw bad();
            auto parts = pathComponents(line.substr(1, line.size() - 2));
            if (parts.empty()) throw bad();
            const std::string root = caseFolded(parts[0]);
            // Only the two full root names are known, in any letter case; another one counts as
            // damage.
            std::size_t hive = 0;
            if (root == caseFolded(kRoots[1]))
                hive = 1;
            else if (root != caseFolded(kRoots[0]))
                throw bad();
            parts.erase(parts.begin());
            // A section that appears again continues the same key. Making it also marks its root
            // as present.
            current = &t.make(hive, parts);
        } else {
            // A value line before the first section belongs to no key.
            if (!current) throw bad();
            std::string name;
            std::size_t i = 0;
            // From here `i` is the position just after the name, where the "=" has to stand.
            if (line[0] == '@')
                i = 1;
            else if (!unquote(line, i, name))
                throw bad();
            if (i >= line.size() || line[i] != '=') throw bad();
            ++i;
            RegistryValue v;
            if (line.compare(i, 6, "dword:") == 0) {
                const std::string hex = line.substr(i + 6);
                // Up to 8 digits fit in 32 bits: "dword:0000000a" gives 10, and a ninth digit is
                // refused.
                if (hex.empty() || hex.size() > 8 ||
                    hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    throw bad();
                v.kind = RegistryValue::Kind::Number;
                v.number = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
            } else if (line.compare(i, 3, "hex") == 0) {
                if (!readHex(line.substr(i), v)) throw bad();
            } else {
                // Text left over after the closing quote is damage too.
                if (!unquote(line, i, v.text) || i != line.size()) throw bad();
            }
            // When a name is repeated within a key, the last line wins.
            current->set(name, v);
        }
        if (end == text.size()) break;
    }
    return t;
}

// The registry editor's form. A key is written when it holds values or has no
// keys below it: the keys above a written key are made again when it is read,
// so a key many levels deep takes one line, not one line per level.
std::string serialize(const std::vector<const Key*>& tops) {
    std::vector<std::pair<QString, const Key*>> written;
    // Reversed, so that the first key is on top of the stack; the children are pushed in reverse
    // for the same reason. The stack replaces recursion, which a very deep key could exhaust.
    std::vector<const Key*> stack(tops.rbegin(), tops.rend());
    while (!stack.empty()) {
        const Key* k = stack.back();
        stack.pop_back();
        // An exported key gets its own line even if it only holds sub-keys. With a value only in
        // A\B, a save writes just the line for A\B, while exporting A writes A and A\B.
        const bool top = std::find(tops.begin(), tops.end(), k) != tops.end() && k->parent;
        if (top || !k->values.empty() || k->children.empty())
            written.emplace_back(QString::fromStdString(fullPath(*k)), k);
        for (auto it = k->children.rbegin(); it != k->children.rend(); ++it)
            stack.push_back(*it);
    }
    // The paths are sorted, so the file order does not depend on the order of creation. The next
    // load makes the keys in that order, and subKeys reports them so.
    std::stable_sort(written.begin(), written.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [path, k] : written) {
        out += "\n[" + path.toStdString() + "]\n";
        for (const auto& [name, v] : k->values) {
            out += name.empty() ? std::string("@") : quoted(name);
            out += '=';
            if (v.kind == RegistryValue::Kind::Number) {
                char hex[16];
                // Eight digits with leading zeros, so 10 is written as "dword:0000000a".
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

std::string serialize(const Tree& t) {
    std::vector<const Key*> roots;
    for (std::size_t i = 0; i < 2; ++i)
        if (t.rootPresent[i]) roots.push_back(&t.root(i));
    return serialize(roots);
}

void save(const std::string& file, const Tree& t) {
    const std::string out = serialize(t);
    std::error_code ec;
    // An error here is not reported by itself: if the folder is missing, the write below fails and
    // throws.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    const FileResult r = writeFileAtomically(file, out);
    if (!r) throw RegistryError("Impossibile scrivere il registro \"" + file + "\": " + r.error);
}

} // namespace

std::string textFromUtf16(const std::vector<std::uint8_t>& bytes) {
    std::u16string u;
    // Low byte first: 41 00 gives "A". A single byte left at the end is ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        u += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    // The length is passed explicitly, so NULs inside the text survive; asText needs them to
    // separate the entries of a list.
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size())).toStdString();
}

std::vector<std::uint8_t> utf16FromText(const std::string& text) {
    std::vector<std::uint8_t> out;
    // A character beyond the 16-bit range gives two units and so four bytes. No closing NUL is
    // added; a caller that needs one has to append it.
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
        // The closing NULs go first, so that only those between entries become line breaks: "a",
        // NUL, "b", NUL, NUL gives "a" and "b" on two lines.
        while (!t.empty() && t.back() == '\0')
            t.pop_back();
        for (char& c : t)
            if (c == '\0') c = '\n';
        return t;
    }
    // Other kinds are shown as their bytes in hex, such as "01,ff".
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        out += (i ? "," : "") + std::string(buf);
    }
    return out;
}

// The file is not touched until the first read or write.
Registry::Registry(std::string file) : file_(std::move(file)) {}

std::string Registry::defaultFile() {
    return (std::filesystem::path(configFolder()) / "registro.reg").string();
}

std::optional<RegistryValue> Registry::read(Hive hive, const std::string& key,
                                            const std::string& name) const {
    const Tree t = load(file_);
    const Key* k = t.find(rootIndex(hive), pathComponents(key));
    if (!k) return std::nullopt;
    // Returned as a copy, because the tree it lies in ends with this call.
    if (const RegistryValue* v = k->value(name)) return *v;
    return std::nullopt;
}

std::string Registry::readText(Hive hive, const std::string& key, const std::string& name,
                               const std::string& fallback) const {
    const auto v = read(hive, key, name);
    // The fallback covers a missing key or value only; a damaged file still throws.
    return v ? v->asText() : fallback;
}

bool Registry::keyExists(Hive hive, const std::string& key) const {
    const auto parts = pathComponents(key);
    // An empty key means the root itself, which counts as existing even without a file.
    return parts.empty() || load(file_).find(rootIndex(hive), parts) != nullptr;
}

std::vector<std::string> Registry::subKeys(Hive hive, const std::string& key) const {
    const Tree t = load(file_);
    std::vector<std::string> out;
    if (const Key* k = t.find(rootIndex(hive), pathComponents(key)))
        for (const Key* c : k->children)
            out.push_back(c->name);
    return out;
}

std::vector<std::string> Registry::valueNames(Hive hive, const std::string& key) const {
    const Tree t = load(file_);
    std::vector<std::string> out;
    if (const Key* k = t.find(rootIndex(hive), pathComponents(key)))
        for (const auto& v : k->values)
            out.push_back(v.first);
    return out;
}

namespace {

void put(const std::string& file, Hive hive, const std::string& key, const std::string& name,
         const RegistryValue& v) {
    const auto parts = pathComponents(key);
    // Values cannot be written directly into a root.
    if (parts.empty()) throw RegistryError("Chiave del registro non valida.");
    Tree t = load(file);
    // A value written again as it stands leaves the file as it is: the host
    // start writes the dedicated profile at every start.
    if (const Key* k = t.find(rootIndex(hive), parts)) {
        const RegistryValue* old = k->value(name);
        if (old && *old == v) return;
    }
    // Also makes the keys above that are missing.
    t.make(rootIndex(hive), parts).set(name, v);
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
    // The kind number is stored as given; a kind that asText treats as text needs its bytes in
    // UTF-16, as utf16FromText makes them.
    v.rawType = type;
    v.bytes = bytes;
    put(file_, hive, key, name, v);
}

void Registry::createKey(Hive hive, const std::string& key) {
    const auto parts = pathComponents(key);
    if (parts.empty()) throw RegistryError("Chiave del registro non valida.");
    Tree t = load(file_);
    // An existing key is success, and the file is left unwritten.
    if (t.find(rootIndex(hive), parts)) return;
    t.make(rootIndex(hive), parts);
    save(file_, t);
}

bool Registry::deleteKey(Hive hive, const std::string& key) {
    const auto parts = pathComponents(key);
    // An empty key would name the root, so a whole hive cannot be deleted here.
    if (parts.empty()) return false;
    Tree t = load(file_);
    Key* k = t.find(rootIndex(hive), parts);
    if (!k) return false;
    // The sub-keys go with it. A parent left with neither values nor sub-keys is still saved, with
    // a line of its own.
    t.detach(*k);
    save(file_, t);
    return true;
}

bool Registry::deleteValue(Hive hive, const std::string& key, const std::string& name) {
    Tree t = load(file_);
    Key* k = t.find(rootIndex(hive), pathComponents(key));
    // When there was nothing to erase, the file is not written.
    if (!k || !k->erase(name)) return false;
    save(file_, t);
    return true;
}

std::string Registry::exportText(Hive hive, const std::string& key) const {
    const Tree t = load(file_);
    const Key* k = t.find(rootIndex(hive), pathComponents(key));
    // For a key that exists the text holds at least the header line, so an empty result means only
    // that the key is missing; exportKey relies on this.
    return k ? serialize(std::vector<const Key*>{k}) : std::string();
}

void Registry::exportKey(Hive hive, const std::string& key, const std::string& file) const {
    const std::string text = exportText(hive, key);
    if (text.empty()) throw RegistryError("La chiave del registro \"" + key + "\" non esiste.");
    const FileResult r = writeFileAtomically(file, text);
    if (!r) throw RegistryError("Impossibile scrivere \"" + file + "\": " + r.error);
}

Registry& registry() {
    // The folder is looked up again on each call: tests change ANULOCAD_CONFIG_DIR.
    static Registry r(Registry::defaultFile());
    // Callers share one object: a reference kept from an earlier call also moves to the new file.
    r = Registry(Registry::defaultFile());
    return r;
}

} // namespace os
