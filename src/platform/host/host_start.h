// The built-in host started as the platform's process starter starts a CAD
// host: from its command line
//     "<folder><exe>" /nologo /t "<template>" /p <profile>
// with the profile's support path and template folder read from the emulated
// registry. The running host is registered under its automation identifier
// (attachment reads it) and announced as a pseudo-process (process queries see it).
#pragma once

#include "platform/host/host_installation.h"
#include "platform/host/host_window.h"
#include "platform/os/processes.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

// The identifier of the release the built-in host answers for.
inline constexpr const char* kHostAutomationId = "AutoCAD.Application.19.1";

struct HostCommandLine {
    std::string executable;
    bool nologo = false;
    std::string templatePath; // as given: Windows or native, ".dwt" or ".dxf"
    std::string profile;
    std::vector<std::string> files; // drawings to open after the template
};

// Words as a Windows command line separates them: blanks apart, except inside
// double quotes, which are dropped ("C:\Program Files\x" is one word). A
// backslash is an ordinary character, so a quoted folder may end with one.
std::vector<std::string> splitCommandLine(const std::string& line);
// Switches ignore letter case; /t and /p take the next word. A switch without
// its word or an unknown switch throws ErroreHost.
HostCommandLine parseHostArguments(const std::vector<std::string>& words);
HostCommandLine parseHostCommandLine(const std::string& line);

struct HostProfile {
    std::vector<std::string> supportFolders; // native
    std::string templateFolder;              // native
    std::string problem; // why the registry could not be read ("" when it could)
};
// "<productKey>\Profiles\<profile>\General": "Support" (a list, ';' after each
// folder) and "TemplatePath". Without a profile, or values, or with a registry
// that cannot be read, the installation's Support and Dwt folders.
HostProfile readHostProfile(const std::string& productKey, const std::string& profile);

struct HostStartOptions {
    std::string productKey = kHostProductKey;
    std::string automationId = kHostAutomationId;
    bool show = true;
};

// A running built-in host: its application, its window and its registrations,
// which end with it.
class RunningHost {
public:
    RunningHost(cad::Application app, const HostCommandLine& line, const HostProfile& profile,
                const HostStartOptions& options);
    ~RunningHost();
    RunningHost(const RunningHost&) = delete;
    RunningHost& operator=(const RunningHost&) = delete;

    cad::Application application() const { return app_; }
    HostWindow& window() { return *window_; }
    const HostProfile& profile() const { return profile_; }
    // What could not be loaded at start (definitions files, the template).
    const std::vector<std::string>& startMessages() const { return messages_; }

private:
    cad::Application app_;
    HostProfile profile_;
    std::string automationId_;
    std::unique_ptr<HostWindow> window_;
    std::unique_ptr<os::PseudoProcess> process_;
    std::vector<std::string> messages_;
};

// Parses the command line and starts the host. A bad command line throws
// ErroreHost; a template that cannot be read leaves an empty drawing and a
// message on the host's command line.
std::unique_ptr<RunningHost> startHost(const std::string& commandLine,
                                       const HostStartOptions& options = {});
std::unique_ptr<RunningHost> startHost(const HostCommandLine& line,
                                       const HostStartOptions& options = {});

// The process starter of a CAD host's command line: the built-in host's
// executable ("...\CAD integrato.Exe", letter case ignored) is started inside
// this process and kept until stopInProcessHost; any other program is started
// on its own. False when it could not start (a bad command line, a missing file).
bool startHostProgram(const std::string& commandLine);
// The built-in host started by startHostProgram; null when none runs.
RunningHost* inProcessHost();
void stopInProcessHost();

} // namespace host
