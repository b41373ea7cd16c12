// The built-in host's installation record in the emulated registry, kept as a
// host installation keeps its own, so that host detection finds it like any
// other: machine keys that come with the installation folder (a file in the
// registry editor's export form that the build writes beside the host's
// folder) and per-user keys that the host writes the first time it runs for a
// user. Its profiles live under its product key, where the program writes the
// dedicated profile and where the host reads it at start.
#pragma once

#include <string>

namespace host {

// The release key and the current-version subkey named by its "CurVer".
inline constexpr const char* kHostReleaseKey = "Software\\AnuloCAD\\CAD integrato\\R19.1";
inline constexpr const char* kHostVersion = "it_IT";
// The product key: the release key followed by the current version.
inline constexpr const char* kHostProductKey = "Software\\AnuloCAD\\CAD integrato\\R19.1\\it_IT";
// The executable the host command line names, in the folder "InstallDir" gives.
inline constexpr const char* kHostExecutable = "CAD integrato.Exe";
// The profile the host makes for itself at its first run.
inline constexpr const char* kHostFirstProfile = "<<Profilo senza nome>>";
// The host's own folder, below the installation folder, and its machine keys there.
inline constexpr const char* kHostFolder = "CAD integrato";
inline constexpr const char* kMachineKeysFile = "CAD integrato/installazione.reg";

// The host's per-user folder (roaming and local root), ending with a separator:
// the configuration folder followed by "CAD integrato/".
std::string hostUserFolder();

struct InstallationRecord {
    bool machineKeys = false;     // the installation's machine keys are in the registry
    bool userKeysWritten = false; // this call wrote the per-user keys (a first run)
    std::string problem;          // why the record could not be made, in Italian
};

// Brings the machine keys of the installation's file into the registry where
// they are missing or differ (only the host's own key is taken from the file),
// and writes the per-user keys when the release key has no "CurVer" yet.
// "InstallDir" always names the host's folder below `installationFolder`, the
// folder the program runs from, whatever folder the file was written in: a
// copied or moved installation registers itself, not the one it came from.
// Never throws: a missing or damaged file, or a registry that cannot be
// written, is told in `problem`.
InstallationRecord recordInstallation(const std::string& installationFolder);
InstallationRecord recordInstallation();

} // namespace host
