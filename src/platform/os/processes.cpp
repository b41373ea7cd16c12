/*
 * Tells which programs run for this user, starts and ends them, and keeps a program file to one
 * running copy. Name queries reduce the name with processKey and collect matches from two sources
 * into one list: the entries of /proc and the announcement files that PseudoProcess writes in the
 * runtime folder. The state letter in /proc decides whether a process still runs, both for the
 * queries and for endProcess. The lock files of SingleRun share the runtime folder, and the scan
 * for announcements passes over them by their suffix.
 */
#include "platform/os/processes.h"

#include "platform/os/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {

namespace {

// Compared with path::extension(), so it has to start with its only dot.
const char* kSuffix = ".processo";

// The state letter of /proc/<pid>/stat ('Z' for an ended process not yet
// reaped); 0 when the process is gone.
char processState(const fs::path& procDir) {
    std::ifstream f(procDir / "stat");
    std::string line;
    if (!std::getline(f, line)) return 0;
    // In "42 (my app) S 1" the letter stands two places after the bracket; searching from the
    // right copes with a ")" inside the name.
    const auto close = line.rfind(')'); // the name in brackets may hold anything
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

bool ownedByMe(const fs::path& procDir) {
    // A process that has gone has no folder, so stat fails and the answer is false.
    struct stat st {};
    return ::stat(procDir.c_str(), &st) == 0 && st.st_uid == ::getuid();
}

bool ended(char state) {
    return state == 0 || state == 'Z' || state == 'X';
}

bool gone(int pid) {
    return ended(processState(fs::path("/proc") / std::to_string(pid)));
}

// An ended process that nobody has reaped yet (its parent gone, an init that
// does not reap) still answers kill(0): it runs no more all the same.
bool alive(int pid) {
    // Signal 0 sends nothing and only tests for existence; EPERM means the process exists but
    // belongs to someone else. The test for a positive pid comes first because kill takes 0 and
    // negative numbers as process groups.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM) && !gone(pid);
}

} // namespace

std::string runtimeFolder() {
    if (const char* e = std::getenv("ANULO_RUNTIME_DIR"); e && *e) return e;
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x)
        return (fs::path(x) / "anulocad").string();
    // The user id keeps the folders of different users apart in the shared temporary folder.
    return (fs::temp_directory_path() / ("anulocad-" + std::to_string(::getuid()))).string();
}

std::string processKey(const std::string& exeName) {
    std::string n = exeName;
    if (const auto cut = n.find_last_of("/\\"); cut != std::string::npos) n.erase(0, cut + 1);
    // Only the last extension goes, and a leading dot is part of the name. Apply this once per
    // name: "tool.v2.exe" gives "tool.v2", which a second pass would cut to "tool".
    if (const auto dot = n.rfind('.'); dot != std::string::npos && dot > 0) n.erase(dot);
    return QString::fromStdString(n).toLower().toStdString();
}

PseudoProcess::PseudoProcess(const std::string& name) {
    const fs::path dir = runtimeFolder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    ::chmod(dir.c_str(), 0700);
    const std::string pid = std::to_string(::getpid());
    // Pid and key together keep different processes, and different names within one process, in
    // separate files. The content is the pid on the first line and the name as given on the
    // second, which is what pseudoProcesses parses.
    file_ = (dir / (pid + "-" + processKey(name) + kSuffix)).string();
    // A failure only leaves the pseudo-process unseen; the program runs on.
    writeFileAtomically(file_, pid + "\n" + name + "\n");
}

PseudoProcess::~PseudoProcess() {
    // A removal that fails is ignored; once this process has ended, the next scan clears the file
    // away.
    std::error_code ec;
    fs::remove(file_, ec);
}

namespace {

// `wanted` empty: every process; otherwise only those whose processKey is it.
// The name is read first (one link), so a question about one name does not
// look at the owner and state of every process of the machine.
void realProcesses(const std::string& wanted, std::vector<ProcessInfo>& out,
                   bool firstOnly = false) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string n = e.path().filename().string();
        // Only the folders of /proc whose names are all digits are processes.
        if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code le;
        const fs::path exe = fs::read_symlink(e.path() / "exe", le);
        std::string name = le ? std::string() : exe.filename().string();
        // The link cannot be read for kernel threads and for many processes of other users; comm
        // still gives a name, cut by the kernel to 15 characters.
        if (name.empty()) {
            std::ifstream comm(e.path() / "comm");
            std::getline(comm, name);
        }
        if (!wanted.empty() && processKey(name) != wanted) continue;
        if (!ownedByMe(e.path()) || ended(processState(e.path()))) continue;
        out.push_back({std::stoi(n), name, false});
        if (firstOnly) return;
    }
}

void pseudoProcesses(const std::string& wanted, std::vector<ProcessInfo>& out) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(runtimeFolder(), ec)) {
        if (e.path().extension() != kSuffix) continue;
        const FileResult r = readFile(e.path().string(), 4096);
        if (!r) continue;
        const auto nl = r.content.find('\n');
        // Stays 0 when the first line is not a number; alive(0) is false, so an unreadable
        // announcement is removed just like one whose process has ended.
        int pid = 0;
        try {
            pid = std::stoi(r.content.substr(0, nl));
        } catch (const std::exception&) {
        }
        if (!alive(pid)) {
            std::error_code re;
            fs::remove(e.path(), re);
            continue;
        }
        std::string name = nl == std::string::npos ? std::string() : r.content.substr(nl + 1);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        // Tested after the clean-up above, so a question about one name also clears the dead
        // announcements of other names.
        if (!wanted.empty() && processKey(name) != wanted) continue;
        out.push_back({pid, name, true});
    }
}

} // namespace

std::vector<ProcessInfo> runningProcesses() {
    std::vector<ProcessInfo> out;
    realProcesses({}, out);
    // Appended without merging: a process that announces itself is listed twice under one pid,
    // once as real and once as pseudo.
    pseudoProcesses({}, out);
    return out;
}

std::vector<ProcessInfo> runningProcesses(const std::string& exeName) {
    std::vector<ProcessInfo> out;
    const std::string key = processKey(exeName);
    // The helpers take an empty key as "every process", so a name that reduces to nothing has to
    // stop here.
    if (key.empty()) return out;
    realProcesses(key, out);
    pseudoProcesses(key, out);
    return out;
}

std::vector<ProcessInfo> runningPseudoProcesses() {
    std::vector<ProcessInfo> out;
    pseudoProcesses({}, out);
    return out;
}

int thisProcessId() {
    return static_cast<int>(::getpid());
}

std::string executableName() {
    std::error_code ec;
    std::string n = fs::read_symlink("/proc/self/exe", ec).filename().string();
    if (ec || n.empty()) {
        std::ifstream comm("/proc/self/comm");
        std::getline(comm, n);
    }
    // Same cut as in processKey, but the letter case is kept.
    if (const auto dot = n.rfind('.'); dot != std::string::npos && dot > 0) n.erase(dot);
    return n;
}

std::string executablePath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::vector<int> processesRunning(const std::string& executablePath) {
    std::vector<int> out;
    std::error_code ec;
    // /proc names the file by its absolute path with the links of its folders resolved.
    const fs::path wanted = fs::weakly_canonical(executablePath, ec);
    // An empty path names no file and gets an empty list.
    if (ec || executablePath.empty()) return out;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string n = e.path().filename().string();
        if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!ownedByMe(e.path()) || ended(processState(e.path()))) continue;
        std::error_code le;
        // The link is read on the left of &&, so `le` is already set when it is tested.
        if (fs::read_symlink(e.path() / "exe", le) == wanted && !le) out.push_back(std::stoi(n));
    }
    return out;
}

bool endProcess(int pid) {
    const fs::path dir = fs::path("/proc") / std::to_string(pid);
    // kill would take 0 or a negative pid as a process group. A pid with no entry in /proc fails
    // the owner test, so a process already gone before the call gives false.
    if (pid <= 0 || pid == ::getpid() || !ownedByMe(dir)) return false;
    // The signal may fail because the process ended just after the owner test; that counts as
    // success.
    if (::kill(pid, SIGTERM) != 0) return gone(pid);
    // A program that does not end when asked is stopped.
    for (int i = 0; i < 150; ++i) {
        // 150 looks, 20 ms apart, give the program about 3 seconds to end by itself.
        if (gone(pid)) return true;
        ::usleep(20000);
    }
    // The owner is tested again because the pid may meanwhile have been freed and given to a
    // process of another user.
    if (ownedByMe(dir)) ::kill(pid, SIGKILL);
    // About one more second for the kernel to take the process down.
    for (int i = 0; i < 50; ++i) {
        if (gone(pid)) return true;
        ::usleep(20000);
    }
    return gone(pid);
}

int startDetached(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder,
                  const std::vector<std::pair<std::string, std::string>>& environment) {
    QStringList args;
    for (const auto& a : arguments)
        args << QString::fromStdString(a);
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(args);
    process.setWorkingDirectory(QString::fromStdString(workingFolder));
    if (!environment.empty()) {
        // setProcessEnvironment replaces the whole environment, so it starts from a copy of the
        // current one; a name already present gets the new value.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : environment)
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        process.setProcessEnvironment(env);
    }
    qint64 pid = 0;
    if (!process.startDetached(&pid)) return 0;
    return static_cast<int>(pid);
}

bool isProcessRunning(const std::string& exeName) {
    const std::string key = processKey(exeName);
    if (key.empty()) return false;
    // The announcements first: a few files, where /proc may hold thousands of entries.
    std::vector<ProcessInfo> found;
    pseudoProcesses(key, found);
    // /proc is searched only when no announcement matched, and the search stops at the first hit.
    if (found.empty()) realProcesses(key, found, true);
    return !found.empty();
}

SingleRun::SingleRun(const std::string& kind, const std::string& programFile) {
    // A path cannot serve as a file name, so the first 16 hex digits of its hash stand for it. The
    // text is hashed as given: two spellings of one path give two locks, so callers have to agree
    // on the spelling.
    const QByteArray key =
        QCryptographicHash::hash(QByteArray::fromStdString(programFile), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    const QString folder = QString::fromStdString(runtimeFolder());
    // The lock file can only be made in a folder that exists.
    QDir().mkpath(folder);
    lock_ = std::make_unique<QLockFile>(folder + "/" + QString::fromStdString(kind) + "-" + key +
                                        ".lock");
    lock_->setStaleLockTime(0); // stale only when its process is gone, however long it ran
    // A wait of 0 answers at once. LockFailedError means that someone else holds the lock; other
    // errors, such as a folder without write permission, let the program run.
    acquired_ = lock_->tryLock(0) || lock_->error() != QLockFile::LockFailedError;
}

// Defined here, where QLockFile is a complete type, since the header only declares it; destroying
// the lock object releases the lock.
SingleRun::~SingleRun() = default;

} // namespace os
