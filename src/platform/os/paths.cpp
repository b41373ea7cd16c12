/*
 * Turns the paths the program writes into native ones by walking their components against the
 * disk, and finds the base folders they start from. The variants for drawings, pictures, templates
 * and executables first swap or cut a suffix, then all end in nativePath, which splits the text
 * and matches part after part ignoring case. The folder set at start-up is the only state kept, so
 * it has to be set before relative paths are resolved. Disk and environment are looked at afresh
 * on every call.
 */
#include "platform/os/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <vector>

namespace os {

namespace fs = std::filesystem;

namespace {

// An empty string means that no folder was set, and installationFolder then goes on to its other
// sources.
std::string& explicitFolder() {
    static std::string folder;
    return folder;
}

// The entry of `dir` named `name` up to letter case: the exact name when it
// exists, else the first match in name order (so the choice never varies).
std::optional<std::string> findEntry(const fs::path& dir, const std::string& name) {
    // Errors are collected here instead of thrown: a folder that is missing or cannot be listed
    // simply has no match.
    std::error_code ec;
    if (fs::exists(dir / name, ec)) return name;
    const QString wanted = QString::fromStdString(name).toCaseFolded();
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // Comparison is by byte, so with "Tmp" and "TMP" both on disk a request for "tmp" yields
        // "TMP", whatever order the folder lists them in.
        if (QString::fromStdString(candidate).toCaseFolded() == wanted &&
            (!best || candidate < *best))
            best = candidate;
    }
    return best;
}

} // namespace

std::string configFolder() {
    // A variable that is set but empty counts as not set.
    if (const char* e = std::getenv("ANULOCAD_CONFIG_DIR"); e && *e) return e;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("AnuloCAD")
        .toStdString();
}

std::string installationFolder() {
    if (!explicitFolder().empty()) return explicitFolder();
    if (const char* env = std::getenv("ANULO_INSTALL_DIR"); env && *env) return env;
    // applicationDirPath needs an application object; before one exists the link in /proc gives
    // the folder, and the current folder is the last resort.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() : self.parent_path().string();
}

void setInstallationFolder(const std::string& folder) {
    std::string f = folder;
    // The size test keeps a lone "/" from being trimmed to nothing.
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\'))
        f.pop_back();
    explicitFolder() = f;
}

std::string nativePath(const std::string& path, const std::string& base) {
    const bool absolute = !path.empty() && (path.front() == '/' || path.front() == '\\');
    std::string b = base;
    while (b.size() > 1 && (b.back() == '/' || b.back() == '\\'))
        b.pop_back();
    // The base is taken as it stands; only the components of `path` are matched on disk.
    fs::path result = absolute ? fs::path("/") : fs::path(b);
    bool resolving = true;
    for (const auto& part : pathComponents(path)) {
        if (part == ".") continue;
        if (part == "..") {
            // Purely textual: the last component is dropped without following links, and at "/" it
            // stays "/".
            result = result.parent_path();
            continue;
        }
        if (resolving) {
            if (auto found = findEntry(result, part)) {
                result /= *found;
                continue;
            }
            // Nothing can exist below a missing folder, so the disk is not asked again. With only
            // "support" on disk, "Support\New\A.anu" gives "support/New/A.anu" below the base.
            resolving = false;
        }
        result /= part;
    }
    return result.string();
}

std::string nativePath(const std::string& path) {
    return nativePath(path, installationFolder());
}

namespace {

// The path with a four-character extension out of `names` replaced by `ours`.
std::string withOurExtension(const std::string& path, std::initializer_list<const char*> names,
                             const char* ours) {
    std::string p = path;
    // A path that is nothing but the four characters of an extension is left alone.
    if (p.size() > 4) {
        std::string ext = p.substr(p.size() - 4);
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The swap goes by name only and does not check that the new file exists: "Plan.DWG"
        // becomes "Plan.dxf".
        for (const char* n : names)
            if (ext == n) p.replace(p.size() - 4, 4, ours);
    }
    return nativePath(p);
}

} // namespace

std::string nativeDrawingPath(const std::string& path) {
    return withOurExtension(path, {".dwg", ".dwt"}, ".dxf");
}

std::string nativePicturePath(const std::string& path) {
    return withOurExtension(path, {".gif"}, ".png");
}

std::string nativeDocumentTemplatePath(const std::string& path) {
    return withOurExtension(path, {".dot"}, ".dotx");
}

std::string nativeExecutablePath(const std::string& path) {
    std::string p = path;
    const auto separator = p.find_last_of("/\\");
    // Index where the last component starts. For "Exe\Qv_2014.Exe" it is 4, and the length 15
    // exceeds 4 + 4, so the suffix goes; "Exe\.Exe" has length 8 and stays whole.
    const std::size_t name = separator == std::string::npos ? 0 : separator + 1;
    // ".Exe" alone is a name, not a suffix.
    if (p.size() > name + 4 && caseFolded(p.substr(p.size() - 4)) == ".exe") p.resize(p.size() - 4);
    return nativePath(p);
}

std::string caseFolded(const std::string& name) {
    // Plain ASCII names skip the conversion to QString and back; one byte above 127 sends the
    // whole name through Unicode case folding.
    if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return c < 128; })) {
        std::string out = name;
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
    return QString::fromStdString(name).toCaseFolded().toStdString();
}

std::vector<std::string> pathComponents(const std::string& path) {
    std::vector<std::string> out;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            // Doubled or leading separators find `part` empty and add nothing, so "/" alone gives
            // an empty list.
            if (!part.empty()) out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) out.push_back(part);
    return out;
}

} // namespace os
