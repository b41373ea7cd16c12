// The per-user program settings: one INI file per application name in the
// configuration folder ("AnuloCAD 2014.ini"), sections and keys as the program
// names them, every value text. Section and key names are matched without
// regard to letter case ("ToolBar" and "Toolbar" are one section).
// The launcher and the per-release process share the file: every write reaches
// the disk before the call returns and every read looks at the file again, so a
// child process started after a write reads what was written.
#pragma once

#include <string>

namespace os {

class SettingsStore {
public:
    explicit SettingsStore(std::string application);
    // configFolder() followed by "<application>.ini".
    std::string file() const;

    // fallback when the section or the key is missing.
    std::string read(const std::string& section, const std::string& key,
                     const std::string& fallback = {}) const;
    // false when the file could not be written (the value is then not stored).
    // A damaged file (NUL bytes, lines that are no setting) is no failure: it
    // is rewritten with its readable settings and the new value.
    bool write(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string application_;
};

} // namespace os
