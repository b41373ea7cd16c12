// The host commands that menus, toolbars and the command line run by name,
// read from definitions files of our own form on the support path. One command
// a line, "Name = VARIABLE value": the command sets that integer system
// variable of the active drawing, which reports the change to the listener.
//
//   ; AnuloCAD 2014
//   AnuloInserisci = USERI1 4
//
// Blank lines and lines starting with ';' or '#' are ignored.
#pragma once

#include "platform/cad/application.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

struct HostCommand {
    std::string name;
    std::string variable; // upper case
    int value = 0;
};

class HostCommands {
public:
    static inline const char* kExtension = ".comandi";
    static constexpr std::size_t kMaxFileSize = 1u << 20; // a few hundred bytes in practice

    // Parses one file's text; a line that is not a definition throws ErroreHost
    // naming the file and the line, and nothing of the text is kept.
    void addText(const std::string& text, const std::string& fileName);
    void addFile(const std::string& path);
    // Every "*.comandi" file of each folder, in the folders' order; a later
    // definition of a name replaces an earlier one. Returns the messages of the
    // files that could not be read (the other files are kept).
    std::vector<std::string> loadFromSupportPath(const std::vector<std::string>& folders);

    // Letter case ignored.
    std::optional<HostCommand> find(const std::string& name) const;
    const std::vector<HostCommand>& all() const { return commands_; }

    // Sets the command's variable on the active drawing.
    static void run(const HostCommand& c, cad::Application& app);

private:
    std::vector<HostCommand> commands_;
    std::unordered_map<std::string, std::size_t> index_; // case-folded name -> command
};

// "C:\A;;Support;" -> {"C:\A", "Support"}: the folders of a support path list.
std::vector<std::string> splitSupportPath(const std::string& list);

} // namespace host
