/*
 * Takes a command line to a running host: text into words, words into options, the named profile
 * out of the registry, then a RunningHost built from them. A malformed command line throws and no
 * host is made, while a profile, commands file, template or drawing that cannot be read becomes a
 * message shown in the active drawing. startHostProgram chooses between a host kept in this
 * process and a separate program, and the in-process one lives in a function's static until it is
 * replaced or stopped.
 */
#include "platform/host/host_start.h"

#include "platform/cad/document_state.h"

#include "platform/cad/dxf.h"
#include "platform/cad/host_error.h"
#include "platform/host/guard.h"
#include "platform/host/running_objects.h"
#include "platform/os/paths.h"
#include "platform/os/registry.h"

#include <QString>

#include <filesystem>

namespace host {

namespace {

using cad::ErroreHost;

bool isAbsolute(const std::string& p) {
    return !p.empty() && (p[0] == '/' || p[0] == '\\');
}

// "X.dwt" names the "X.dxf" the installation holds.
std::string asDxf(std::string p) {
    // The QString serves only the test without letter case; the cut is made on the bytes. Both
    // suffixes are four ASCII characters, so once one matches, size() - 4 cannot go below zero:
    // "Casa.DWT" becomes "Casa.dxf".
    const QString q = QString::fromStdString(p);
    if (q.endsWith(".dwt", Qt::CaseInsensitive) || q.endsWith(".dwg", Qt::CaseInsensitive))
        p.replace(p.size() - 4, 4, ".dxf");
    return p;
}

} // namespace

// Quotes only switch the splitting off and on and are never part of a word; there is no escape for
// them, and a backslash is an ordinary character. The line "C:\A B\x.exe" /t "", quotes included,
// gives three words: C:\A B\x.exe, /t and an empty one. A quote left open runs to the end of the
// line.
std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true; // "" is an empty word
        } else if (!quoted && (c == ' ' || c == '\t')) {
            // inWord, not the word's length, says whether there is a word to store: several blanks
            // in a row store nothing, while a pair of quotes stores an empty word.
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to store it in the loop.
    if (inWord) words.push_back(word);
    return words;
}

HostCommandLine parseHostArguments(const std::vector<std::string>& words) {
    HostCommandLine out;
    if (words.empty()) throw ErroreHost("riga di comando vuota", ErroreHost::Kind::InvalidInput);
    out.executable = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
        const QString w = QString::fromStdString(words[i]);
        // Moves the loop's own index forward, so the value is not read again as an option or a
        // file. An option at the end of the line has no value and throws.
        const auto value = [&]() -> std::string {
            if (i + 1 >= words.size())
                throw ErroreHost("manca il valore dell'opzione " + words[i],
                                 ErroreHost::Kind::InvalidInput);
            return words[++i];
        };
        // Options and absolute paths both begin with "/". One with a further slash, such as
        // "/home/a.dxf", is taken as a drawing, while an unknown "/b" throws. When an option is
        // repeated, the last value counts.
        if (w.compare("/nologo", Qt::CaseInsensitive) == 0)
            out.nologo = true;
        else if (w.compare("/t", Qt::CaseInsensitive) == 0)
            out.templatePath = value();
        else if (w.compare("/p", Qt::CaseInsensitive) == 0)
            out.profile = value();
        else if (w.startsWith('/') && w.size() > 1 && !w.mid(1).contains('/'))
            throw ErroreHost("opzione sconosciuta " + words[i], ErroreHost::Kind::InvalidInput);
        else
            out.files.push_back(words[i]);
    }
    return out;
}

HostCommandLine parseHostCommandLine(const std::string& line) {
    return parseHostArguments(splitCommandLine(line));
}

// Does not pass registry errors on: they go into the profile's problem, and the defaults below
// apply. With no profile named, the registry is not read at all.
HostProfile readHostProfile(const std::string& productKey, const std::string& profile) {
    HostProfile p;
    if (!profile.empty()) {
        const std::string general = productKey + "\\Profiles\\" + profile + "\\General";
        try {
            const os::Registry& reg = os::registry();
            for (const auto& f :
                 splitSupportPath(reg.readText(os::Hive::CurrentUser, general, "Support")))
                p.supportFolders.push_back(os::nativePath(f));
            const std::string t = reg.readText(os::Hive::CurrentUser, general, "TemplatePath");
            if (!t.empty()) p.templateFolder = os::nativePath(t);
        } catch (const os::RegistryError& e) {
            // The folders may have been read before the template's value failed. They are dropped,
            // so that a profile reported as not read is not half applied.
            p.supportFolders.clear();
            p.problem = std::string("Profilo \"") + profile + "\" non letto: " + e.what();
        }
    }
    // Also reached when the profile exists but leaves a value empty. Each default stands alone: a
    // profile with folders and no template path keeps its folders.
    if (p.supportFolders.empty()) p.supportFolders.push_back(os::nativePath("Support"));
    if (p.templateFolder.empty()) p.templateFolder = os::nativePath("Dwt");
    return p;
}

RunningHost::RunningHost(cad::Application app, const HostCommandLine& line,
                         const HostProfile& profile, const HostStartOptions& options)
    : app_(std::move(app)), profile_(profile), automationId_(options.automationId) {
    // Drawings the program names ("support\X.dwg") are found as the installation holds them.
    app_.state()->resolveDrawingPath = [](const std::string& p) {
        return os::nativeDrawingPath(p);
    };
    cad::dxf::installFileSupport(app_);
    const std::filesystem::path exe(line.executable);
    // A bare executable name has no folder to give, so the program's path falls back to the
    // installation folder.
    app_.setPath(exe.has_parent_path() ? exe.parent_path().string() : os::installationFolder());
    // Made before the commands and the template are read, because the window holds both the
    // command table and the template's path.
    window_ = std::make_unique<HostWindow>(app_);

    if (!profile_.problem.empty()) messages_.push_back(profile_.problem);
    for (auto& m : window_->hostCommands().loadFromSupportPath(profile_.supportFolders))
        messages_.push_back(std::move(m));
    // A relative template is looked for in the profile's template folder. The path is set on the
    // window before the opening is tried, so later new drawings use it even if this first one
    // fails.
    if (!line.templatePath.empty()) {
        const std::string t = asDxf(line.templatePath);
        window_->setTemplatePath(isAbsolute(t) ? os::nativePath(t)
                                               : os::nativePath(t, profile_.templateFolder));
        if (std::string why;
            failsWith(why, [&] { cad::dxf::newFromTemplate(app_, window_->templatePath()); }))
            messages_.push_back("Modello non aperto: " + why);
    }
    // The user's drawings are opened as named, relative to the current folder.
    for (const auto& f : line.files) {
        // Each drawing has its own attempt: one that cannot be opened leaves a message and the
        // next is still tried.
        if (std::string why; failsWith(why, [&] { cad::dxf::open(app_, f); }))
            messages_.push_back("Disegno non aperto: " + why);
    }
    // The messages below are prompted in the active drawing, so there must be one even when the
    // template and every file failed or none was named.
    if (app_.Documents().Count() == 0) app_.Documents().Add();
    for (const auto& m : messages_)
        app_.ActiveDocument().Utility().Prompt(m + "\n");
    window_->synchronize();

    // Registered only now, so that a program finding the host by its identifier meets it with its
    // drawings already loaded.
    registerActiveObject(automationId_, app_);
    process_ = std::make_unique<os::PseudoProcess>(line.executable.empty() ? std::string("AnuloCAD")
                                                                           : line.executable);
    if (options.show) window_->show();
}

RunningHost::~RunningHost() {
    // Only this host's own entry: another may have taken the identifier since.
    try {
        // The same application is recognised by its shared state pointer. An ErroreHost from the
        // lookup is swallowed, since an exception leaving a destructor would end the program.
        if (getActiveObject(automationId_).state() == app_.state())
            revokeActiveObject(automationId_);
    } catch (const ErroreHost&) {
    }
}

std::unique_ptr<RunningHost> startHost(const HostCommandLine& line,
                                       const HostStartOptions& options) {
    return std::make_unique<RunningHost>(
        cad::Application(), line, readHostProfile(options.productKey, line.profile), options);
}

std::unique_ptr<RunningHost> startHost(const std::string& commandLine,
                                       const HostStartOptions& options) {
    return startHost(parseHostCommandLine(commandLine), options);
}

namespace {

// Built at the first call and empty until startHostProgram fills it.
std::unique_ptr<RunningHost>& hostInProcess() {
    static std::unique_ptr<RunningHost> h;
    return h;
}

// Both separators are accepted, and only what follows the last one is compared, without letter
// case: "C:\Prog\cad integrato.exe" is the built-in host whatever its folder.
bool builtInExecutable(const std::string& path) {
    const auto sep = path.find_last_of("\\/");
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    return QString::fromStdString(name).compare(kHostExecutable, Qt::CaseInsensitive) == 0;
}

} // namespace

bool startHostProgram(const std::string& commandLine) {
    std::vector<std::string> words;
    try {
        words = splitCommandLine(commandLine);
    } catch (const ErroreHost&) {
        return false;
    }
    if (words.empty()) return false;
    if (!builtInExecutable(words.front())) {
        const std::string program = os::nativePath(words.front());
        // The first word is the program, so only the others are passed on as arguments. A zero
        // result is taken as a failed start.
        return os::startDetached(program, {words.begin() + 1, words.end()}) != 0;
    }
    try {
        // The new host is complete before the assignment destroys the old one, so a start that
        // throws leaves the old host running. If both use the same identifier, the new one has
        // registered it by the time the old destructor runs, which then finds another state there
        // and leaves the entry alone.
        hostInProcess() = startHost(parseHostArguments(words));
    } catch (const ErroreHost&) {
        return false;
    }
    return true;
}

RunningHost* inProcessHost() {
    // Null when no host was started in this process or it has been stopped. The pointer stays
    // owned here and is valid only until the next successful start or stop.
    return hostInProcess().get();
}

void stopInProcessHost() {
    // Destroys the host with its window and withdraws its registration; with no host it does
    // nothing.
    hostInProcess().reset();
}

} // namespace host
