// Processes as the program asks about them: "is a host running?", answered from
// the real processes of /proc and from the pseudo-processes that a program
// running inside another one (the built-in host) announces through a file in
// the per-user runtime folder. Names are compared without extension and
// without regard to letter case ("acad.exe" and "ACAD" are one name).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLockFile;

namespace os {

struct ProcessInfo {
    int pid = 0;
    std::string name; // as announced, or the executable's file name
    bool pseudo = false;
};

// ANULO_RUNTIME_DIR, else $XDG_RUNTIME_DIR/anulocad, else a folder of this user
// under the temporary folder.
std::string runtimeFolder();

// One running copy of a program file for this user, even for two started at the
// same moment: a lock "<kind>-<hash of the file>.lock" in the runtime folder,
// held while the object lives. A lock left by a process that died is taken over.
class SingleRun {
public:
    SingleRun(const std::string& kind, const std::string& programFile);
    ~SingleRun();
    SingleRun(const SingleRun&) = delete;
    SingleRun& operator=(const SingleRun&) = delete;
    // False only when another running process holds the lock; a lock that
    // cannot be made at all refuses nothing.
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = true;
};

// "C:\Programmi\Acad.Exe" -> "acad": the name the comparisons use.
std::string processKey(const std::string& exeName);

// Announces a pseudo-process of this process for as long as the object lives.
class PseudoProcess {
public:
    explicit PseudoProcess(const std::string& name);
    ~PseudoProcess();
    PseudoProcess(const PseudoProcess&) = delete;
    PseudoProcess& operator=(const PseudoProcess&) = delete;
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// The processes of this user: real ones (ended ones waiting to be reaped are
// not running) and live pseudo-processes. Files left by pseudo-processes whose
// process has ended are removed on the way.
std::vector<ProcessInfo> runningProcesses();
// Only those of that name (compared as processKey does).
std::vector<ProcessInfo> runningProcesses(const std::string& exeName);
// Only the live pseudo-processes (no look at /proc beyond their own pids).
std::vector<ProcessInfo> runningPseudoProcesses();
bool isProcessRunning(const std::string& exeName);

int thisProcessId();

// The running program's file name without folder and extension ("AnuloCAD 2014",
// "Qv_2014"), as it was started: a hard link keeps its own name.
std::string executableName();

// The running program's own file, native and absolute, under the name it was
// started by (a hard link keeps its own name).
std::string executablePath();

// The processes of this user, this one included, that run the executable file
// at that path (the very file: another installation's copy is another program).
std::vector<int> processesRunning(const std::string& executablePath);

// Ends a process of this user: asked to end, then forced after a few seconds.
// Refuses (false) this process itself and processes of other users; true once
// the process is gone.
bool endProcess(int pid);

// Starts a program on its own (it outlives this process); its pid, 0 when it
// could not start. It inherits this process's environment, with `environment`
// (name, value) added.
int startDetached(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder = {},
                  const std::vector<std::pair<std::string, std::string>>& environment = {});

} // namespace os
