/*
 * Reads command definitions into a vector, with a map from each trimmed, case-folded name to its
 * position there. Loading goes from folders to files, from a file to its text and from the text to
 * its lines, and a text's commands are merged only once its last line has parsed. Lookups fold the
 * name as the merge does, so both meet on the same key. Running a command does not touch the
 * table: it writes the value to the active drawing.
 */
#include "platform/host/host_commands.h"

#include "platform/cad/host_error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QString>

#include <algorithm>

namespace host {

namespace {

std::string trimmed(const std::string& s) {
    return QString::fromStdString(s).trimmed().toStdString();
}

std::string folded(const std::string& s) {
    return os::caseFolded(trimmed(s));
}

// The lambda takes unsigned char because std::isalnum is undefined for negative values, which a
// plain char can hold for bytes above 127.
bool isName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

} // namespace

void HostCommands::addText(const std::string& text, const std::string& fileName) {
    std::vector<HostCommand> read;
    std::size_t start = 0;
    int lineNo = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        // For a last line without a newline, end is text.size(), so start passes the size and the
        // loop stops. "A\n" has size 2: end is 1, start becomes 2, and no empty second line is
        // read.
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that the number in an error is
        // the one an editor shows.
        ++lineNo;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        const auto bad = [&](const std::string& why) {
            return cad::ErroreHost("File dei comandi \"" + fileName + "\", riga " +
                                       std::to_string(lineNo) + ": " + why + ".",
                                   cad::ErroreHost::Kind::InvalidInput);
        };
        // Only the first "=" separates. A second one stays on the right and spoils the count of
        // parts: "A = B = 4" leaves "B", "=", "4", three parts instead of two.
        const auto eq = line.find('=');
        if (eq == std::string::npos) throw bad("manca il segno \"=\"");
        HostCommand c;
        c.name = trimmed(line.substr(0, eq));
        if (!isName(c.name)) throw bad("nome del comando non valido");
        const QStringList parts =
            QString::fromStdString(line.substr(eq + 1)).split(' ', Qt::SkipEmptyParts);
        if (parts.size() != 2) throw bad("attesi una variabile e un valore");
        c.variable = parts[0].toUpper().toStdString();
        if (!isName(c.variable)) throw bad("nome della variabile non valido");
        bool ok = false;
        const int v = parts[1].toInt(&ok);
        // The range of a 16-bit integer, which lets run() narrow the value to std::int16_t without
        // changing it: 32767 passes, 32768 is refused.
        if (!ok || v < -32768 || v > 32767) throw bad("valore intero non valido");
        c.value = v;
        read.push_back(c);
    }
    for (auto& c : read) {
        // The position offered is the one a push_back would fill. When the name is already known,
        // emplace leaves the map as it was and the command is overwritten in its old place, so the
        // other positions stay valid and the order of all() does not shift.
        auto [it, added] = index_.emplace(folded(c.name), commands_.size());
        if (added)
            commands_.push_back(std::move(c));
        else
            commands_[it->second] = std::move(c);
    }
}

void HostCommands::addFile(const std::string& path) {
    const os::FileResult r = os::readFile(path, kMaxFileSize);
    if (!r)
        throw cad::ErroreHost("Impossibile leggere il file dei comandi \"" + path +
                                  "\": " + r.error + (r.tooLarge ? " (più di 1 MiB)" : ""),
                              cad::ErroreHost::Kind::NotFound);
    addText(r.content, path);
}

std::vector<std::string>
HostCommands::loadFromSupportPath(const std::vector<std::string>& folders) {
    std::vector<std::string> errors;
    for (const auto& f : folders) {
        const QDir dir(QString::fromStdString(os::nativePath(f)));
        if (!dir.exists()) continue;
        const QStringList files =
            dir.entryList({QString("*") + kExtension}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            // The try is inside the loop, so a file that fails costs only its own commands. Files
            // come sorted by name, which decides the winner when two in one folder define the same
            // command.
            try {
                addFile(dir.filePath(name).toStdString());
            } catch (const cad::ErroreHost& e) {
                errors.emplace_back(e.what());
            }
        }
    }
    return errors;
}

std::optional<HostCommand> HostCommands::find(const std::string& name) const {
    auto it = index_.find(folded(name));
    if (it == index_.end()) return std::nullopt;
    return commands_[it->second];
}

void HostCommands::run(const HostCommand& c, cad::Application& app) {
    app.ActiveDocument().SetVariable(c.variable, cad::Value(static_cast<std::int16_t>(c.value)));
}

std::vector<std::string> splitSupportPath(const std::string& list) {
    std::vector<std::string> out;
    for (const QString& p : QString::fromStdString(list).split(';', Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        // SkipEmptyParts drops what is between ";;", but a part made of blanks is empty only after
        // trimming and is dropped here.
        if (!t.isEmpty()) out.push_back(t.toStdString());
    }
    return out;
}

} // namespace host
