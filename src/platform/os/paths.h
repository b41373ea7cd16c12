// Paths as the program writes them ("Support\default3.anu", the installation
// folder followed by "Tmp\TEMP_.anu") turned into native paths. Each component
// that exists on disk is matched without regard to letter case, so "support"
// and "Support" are one folder; the components from the first one that does
// not exist on are kept as written (a file about to be created).
// Only paths the program itself names go through here: a path the user chose
// (a dialog, the command line) is native and used exactly as given, so a file
// is never taken for another that differs in letter case and a backslash stays
// part of a name.
#pragma once

#include <string>
#include <vector>

namespace os {

// The installation folder (native, no trailing separator): the one set by the
// start-up, else ANULO_INSTALL_DIR, else the folder of the running program.
std::string installationFolder();
void setInstallationFolder(const std::string& folder);

// The per-user configuration folder of the program (settings store, emulated
// registry): ANULOCAD_CONFIG_DIR, else the user's configuration folder
// followed by "AnuloCAD". Looked up on each call (tests change the variable).
std::string configFolder();

// Backslashes and slashes both separate components. A relative path lies below
// `base`; the one-argument form takes the installation folder as base.
std::string nativePath(const std::string& path, const std::string& base);
std::string nativePath(const std::string& path);

// The components of a path or registry key, split at backslashes and slashes,
// without empty ones ("\\Software\\X\\" gives "Software", "X").
std::vector<std::string> pathComponents(const std::string& path);

// A name compared without regard to letter case (a folder, a registry key or
// value, a host command), in the form to index it by.
std::string caseFolded(const std::string& name);

// A drawing the program names as ".dwg" or ".dwt" (letter case ignored) is kept
// in our installation under the same name with ".dxf": the one place where that
// mapping is made. Other paths are only made native.
std::string nativeDrawingPath(const std::string& path);
// The same for pictures: the ".gif" files the program names are drawn by our
// build as ".png" under the same name.
std::string nativePicturePath(const std::string& path);
// And for the Word templates: the ".dot" names are our ".dotx" files.
std::string nativeDocumentTemplatePath(const std::string& path);

// An executable the program names the Windows way ("Exe\Qv_2014.Exe",
// "QV_BRV10.exe") is installed under the same name without the suffix (letter
// case ignored): the one place where that mapping is made. The result is made
// native as nativePath does.
std::string nativeExecutablePath(const std::string& path);

} // namespace os
