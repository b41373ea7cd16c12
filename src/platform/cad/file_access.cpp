#include "platform/cad/file_access.h"
#include "platform/cad/utf8.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <random>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace cad::files {

namespace {

// An open descriptor, closed on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

Outcome failure(int error) {
    Outcome o;
    o.error = error ? error : EIO;
    return o;
}

int notAFile(const struct stat& st) {
    return S_ISDIR(st.st_mode) ? EISDIR : kNotAFile;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (it need not exist yet).
bool followLinks(std::string& path, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return true; // a file about to be made
            error = errno;
            return false;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            error = errno;
            return false;
        }
        target.resize(static_cast<std::size_t>(n));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
    error = ELOOP;
    return false;
}

// Temporary names: "." + the start of the file's name + a hash of all of it +
// a random part, well within the file-name limit whatever the name's length.
// The fixed part tells the temporary files of one target apart from others'.
std::string temporaryPrefix(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    std::size_t keep = std::min<std::size_t>(name.size(), 60);
    while (keep > 0 && utf8::isContinuation(name[keep]))
        --keep; // not inside a UTF-8 character
    char hex[17];
    for (int i = 15; i >= 0; --i, hash >>= 4)
        hex[i] = "0123456789abcdef"[hash & 15];
    hex[16] = '\0';
    return "." + name.substr(0, keep) + "." + hex + ".salva-";
}
constexpr std::size_t kRandomLength = 8;
constexpr const char* kTemporarySuffix = ".tmp";

// A temporary file of ours that no running save holds (its save locks it until
// the rename) is what a killed process left: removed.
void removeLeftovers(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::size_t length = prefix.size() + kRandomLength + std::strlen(kTemporarySuffix);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() != length || !name.starts_with(prefix) || !name.ends_with(kTemporarySuffix))
            continue;
        const std::string path = folder + "/" + std::string(name);
        Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        struct stat held, named;
        if (::fstat(fd.get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            S_ISREG(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Creates and locks a new temporary file; the descriptor, or -1 with errno set.
int createTemporary(const std::string& folder, const std::string& prefix, mode_t mode,
                    std::string& path) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (std::size_t i = 0; i < kRandomLength; ++i)
            name += kChars[random() % (sizeof kChars - 1)];
        name += kTemporarySuffix;
        path = folder + "/" + name;
        Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Locked before anyone may take it for a leftover; a cleaner that got in
        // first removed the name, so it is made again.
        if (::flock(fd.get(), LOCK_EX) != 0) {
            const int error = errno;
            ::unlink(path.c_str());
            errno = error;
            return -1;
        }
        struct stat held, named;
        if (::fstat(fd.get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            return fd.release();
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view data, int& error) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string reason(int error) {
    switch (error) {
    case ENOSPC:
        return "disco pieno";
    case EDQUOT:
        return "spazio su disco esaurito per questo utente";
    case EROFS:
        return "disco di sola lettura";
    case kReadOnly:
        return "file di sola lettura";
    case EACCES:
    case EPERM:
        return "permesso negato";
    case ENOENT:
        return "file o cartella inesistente";
    case ENOTDIR:
        return "un elemento del percorso non è una cartella";
    case EISDIR:
        return "è una cartella, non un file";
    case kNotAFile:
        return "non è un file (è un dispositivo o una pipe)";
    case ENAMETOOLONG:
        return "nome del file troppo lungo";
    case ELOOP:
        return "troppi collegamenti simbolici nel percorso";
    case EFBIG:
    case kTooLarge:
        return "file troppo grande";
    case EIO:
        return "errore di lettura o scrittura sul disco";
    case EMFILE:
    case ENFILE:
        return "troppi file aperti";
    case EBUSY:
    case ETXTBSY:
        return "file in uso";
    case ENOMEM:
        return "memoria insufficiente";
    case EEXIST:
        return "impossibile creare un file temporaneo";
    default:
        return "errore di sistema " + std::to_string(error);
    }
}

namespace {

// Opens a regular file for reading and gives its size now. Looked at before
// opening: opening a pipe waits for a writer, a device may never end.
Outcome openRegular(const std::string& path, std::size_t maxBytes, Fd& fd, std::size_t& size) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return failure(errno);
    if (!S_ISREG(st.st_mode)) return failure(notAFile(st));
    fd.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return failure(errno);
    if (::fstat(fd.get(), &st) != 0) return failure(errno);
    if (!S_ISREG(st.st_mode)) return failure(notAFile(st)); // swapped since
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return failure(kTooLarge);
    size = static_cast<std::size_t>(st.st_size);
    Outcome o;
    o.ok = true;
    return o;
}

// Reads an open file into a buffer grown by `grow(size)`, which keeps what it
// holds; gives the bytes read.
template <class Grow>
Outcome readAll(int fd, std::size_t size, std::size_t maxBytes, char*& buffer,
                std::size_t& capacity, std::size_t& have, Grow grow) {
    // The size it has now, and more if it grows while read (files of /proc say 0).
    grow(size + 1);
    have = 0;
    while (true) {
        if (have == capacity) {
            if (have > maxBytes) return failure(kTooLarge);
            grow(std::min(have * 2 + 4096, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, buffer + have, capacity - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure(errno);
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > maxBytes) return failure(kTooLarge);
    Outcome o;
    o.ok = true;
    return o;
}

// Mapped files another program cuts short. Touching a page past the new end
// raises SIGBUS, which would end the program with every drawing it holds; the
// handler puts a page of zeros there instead and notes it, so the read ends
// with an error the reader reports. Signals it is not meant for go where they
// would have gone without it: to the handler it found, or to the default.
//
// A slot is free, being filled, or on, with a count of its changes beside: the
// handler reads a range only between two equal looks at the slot, and one
// store frees it.
struct Guarded {
    static constexpr std::uint64_t kFree = 0, kFilling = 1, kOn = 2, kState = 3;
    std::atomic<std::uint64_t> state{kFree};
    std::atomic<std::uintptr_t> begin{0}, end{0};
    std::atomic<bool> hit{false};
};
constexpr int kGuarded = 32;
Guarded guarded[kGuarded];
std::uintptr_t pageSize = 4096;
struct sigaction previousBus; // whoever had SIGBUS before the guard last took it
std::mutex installing;

void onBusError(int sig, siginfo_t* info, void* context);

bool ours(const struct sigaction& a) {
    return (a.sa_flags & SA_SIGINFO) && a.sa_sigaction == onBusError;
}

// The handler a signal goes to without the guard: the one found when the guard
// took SIGBUS, with its mask and flags, or the default action.
void forward(int sig, siginfo_t* info, void* context) {
    const bool sent = info->si_code <= 0; // by kill, raise, sigqueue: not a fault
    const struct sigaction prev = previousBus;
    const bool handler = (prev.sa_flags & SA_SIGINFO)
                             ? prev.sa_sigaction != nullptr
                             : prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN;
    if (handler) {
        if (prev.sa_flags & SA_RESETHAND) {
            previousBus = {};
            previousBus.sa_handler = SIG_DFL;
        }
        sigset_t mask, before;
        mask = prev.sa_mask;
        if (!(prev.sa_flags & SA_NODEFER)) ::sigaddset(&mask, sig);
        ::pthread_sigmask(SIG_BLOCK, &mask, &before);
        if (prev.sa_flags & SA_SIGINFO)
            prev.sa_sigaction(sig, info, context);
        else
            prev.sa_handler(sig);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return;
    }
    if (sent && prev.sa_handler == SIG_IGN) return;
    // The default action, as it would have come: a fault comes again on return,
    // a signal sent is sent again.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGBUS, &dfl, nullptr);
    if (sent) ::raise(sig);
}

void onBusError(int sig, siginfo_t* info, void* context) {
    if (info->si_code > 0) {
        const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
        for (Guarded& g : guarded) {
            const std::uint64_t seen = g.state.load();
            if ((seen & Guarded::kState) != Guarded::kOn) continue;
            const std::uintptr_t begin = g.begin.load(), end = g.end.load();
            if (g.state.load() != seen || at < begin || at >= end) continue;
            void* page = reinterpret_cast<void*>(at & ~(pageSize - 1));
            if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                       0) != MAP_FAILED) {
                g.hit.store(true);
                return;
            }
        }
    }
    forward(sig, info, context);
}

// The guard's handler on SIGBUS, installed again when another took its place
// since (that one is then the handler signals go on to).
bool install() {
    const std::lock_guard g(installing);
    struct sigaction now {};
    if (::sigaction(SIGBUS, nullptr, &now) != 0) return false;
    if (ours(now)) return true;
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction sa {};
    sa.sa_sigaction = onBusError;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    ::sigemptyset(&sa.sa_mask);
    previousBus = now;
    return ::sigaction(SIGBUS, &sa, nullptr) == 0;
}

int guard(const char* data, std::size_t length) {
    if (!install()) return -1;
    for (int i = 0; i < kGuarded; ++i) {
        Guarded& g = guarded[i];
        std::uint64_t s = g.state.load();
        if ((s & Guarded::kState) != Guarded::kFree) continue;
        const std::uint64_t count = (s >> 2) + 1;
        if (!g.state.compare_exchange_strong(s, count << 2 | Guarded::kFilling)) continue;
        g.hit.store(false);
        g.begin.store(reinterpret_cast<std::uintptr_t>(data));
        g.end.store(reinterpret_cast<std::uintptr_t>(data) + length);
        g.state.store(count << 2 | Guarded::kOn);
        return i;
    }
    return -1;
}

void unguard(int i) {
    Guarded& g = guarded[i];
    g.state.store(((g.state.load() >> 2) + 1) << 2 | Guarded::kFree);
}

std::function<void(const std::string&)>& mappedObserver() {
    static std::function<void(const std::string&)> f;
    return f;
}

// Smaller files cost less to read than to map.
constexpr std::size_t kMapFrom = std::size_t{1} << 20;

} // namespace

Outcome readRegularFile(const std::string& path, std::size_t maxBytes) {
    Fd fd;
    std::size_t size = 0;
    Outcome o = openRegular(path, maxBytes, fd, size);
    if (!o) return o;
    std::string content;
    char* buffer = nullptr;
    std::size_t capacity = 0, have = 0;
    o = readAll(fd.get(), size, maxBytes, buffer, capacity, have, [&](std::size_t n) {
        content.resize(n);
        buffer = content.data();
        capacity = n;
    });
    if (!o) return o;
    content.resize(have);
    o.content = std::move(content);
    return o;
}

Outcome readRegularFile(const std::string& path, std::size_t maxBytes, Bytes& out) {
    out.reset();
    Fd fd;
    std::size_t size = 0;
    Outcome o = openRegular(path, maxBytes, fd, size);
    if (!o) return o;
    if (size >= kMapFrom) {
        // Every page mapped at once: no fault per page as the reader goes on.
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
        if (p != MAP_FAILED) {
            const int g = guard(static_cast<const char*>(p), size);
            if (g >= 0) {
                out.data_ = static_cast<const char*>(p);
                out.size_ = size;
                out.guard_ = g;
                out.fd_ = fd.release(); // to tell a cut from a failing disk afterwards
                if (mappedObserver()) mappedObserver()(path);
                return o;
            }
            ::munmap(p, size); // without a guard, a file cut short would end the program
        }
    }
    std::unique_ptr<char[]> data;
    char* buffer = nullptr;
    std::size_t capacity = 0, have = 0;
    o = readAll(fd.get(), size, maxBytes, buffer, capacity, have, [&](std::size_t n) {
        std::unique_ptr<char[]> bigger(new char[n]); // not cleared: the read fills it
        if (have) std::memcpy(bigger.get(), data.get(), have);
        data = std::move(bigger);
        buffer = data.get();
        capacity = n;
    });
    if (!o) return o;
    out.owned_ = std::move(data);
    out.data_ = out.owned_.get();
    out.size_ = have;
    return o;
}

Bytes::~Bytes() { reset(); }

Bytes::Bytes(Bytes&& o) noexcept { *this = std::move(o); }

Bytes& Bytes::operator=(Bytes&& o) noexcept {
    if (this != &o) {
        reset();
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        owned_ = std::move(o.owned_);
        guard_ = std::exchange(o.guard_, -1);
        fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
}

bool Bytes::faulted() const {
    return mapped() && guarded[guard_].hit.load();
}

bool Bytes::shorterNow() const {
    struct stat st;
    return ::fstat(fd_, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < size_;
}

bool Bytes::cutShort() const {
    return faulted() && shorterNow();
}

bool Bytes::readFailed() const {
    return faulted() && !shorterNow();
}

void Bytes::reset() {
    if (mapped()) {
        // No longer ours before the pages go: a fault in between is not taken for a cut.
        unguard(guard_);
        ::munmap(const_cast<char*>(data_), size_);
        ::close(fd_);
    }
    owned_.reset();
    data_ = nullptr;
    size_ = 0;
    guard_ = -1;
    fd_ = -1;
}

void observeMapping(std::function<void(const std::string& path)> f) {
    mappedObserver() = std::move(f);
}

AtomicFile::AtomicFile(const std::string& path) {
    if (path.empty()) {
        error_ = ENOENT;
        return;
    }
    target_ = path;
    if (!followLinks(target_, error_)) return;

    struct stat st;
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        error_ = errno;
        return;
    }
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            error_ = notAFile(st);
            return;
        }
        // No write permission for anyone is the read-only mark; checked by its
        // bits, as even an administrator's save must respect it.
        if ((st.st_mode & 0222) == 0) {
            error_ = kReadOnly;
            return;
        }
        if (::access(target_.c_str(), W_OK) != 0) {
            error_ = errno;
            return;
        }
    }

    folder_ = folderOf(target_);
    const std::string prefix = temporaryPrefix(nameOf(target_));
    removeLeftovers(folder_, prefix);

    // A new file gets the usual permissions (the process's mask applies); a
    // replaced one keeps its own.
    fd_ = createTemporary(folder_, prefix, exists ? 0600 : 0666, temporary_);
    if (fd_ < 0) {
        error_ = errno ? errno : EIO;
        return;
    }
    if (exists) {
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
            // Only an administrator may give a file away; the owner stays ours.
        }
        if (::fchmod(fd_, st.st_mode & 07777) != 0) error_ = errno ? errno : EIO;
    }
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        ::unlink(temporary_.c_str());
        ::close(fd_);
    }
}

bool AtomicFile::write(std::string_view part) {
    if (error_ || fd_ < 0) return false;
    return writeAll(fd_, part, error_);
}

Outcome AtomicFile::commit() {
    if (fd_ < 0) return failure(error_);
    bool ok = error_ == 0;
    if (ok && ::fsync(fd_) != 0) {
        ok = false;
        error_ = errno;
    }
    // Renamed while still locked, so no other save takes it for a leftover.
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        error_ = errno;
    }
    if (!ok) {
        ::unlink(temporary_.c_str());
        ::close(fd_);
        fd_ = -1;
        return failure(error_);
    }
    ::close(fd_);
    fd_ = -1;
    // The rename lives in the folder: synced too, or a crash may bring back the old file.
    Fd dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir && ::fsync(dir.get()) != 0 && errno != EINVAL) return failure(errno);
    Outcome o;
    o.ok = true;
    return o;
}

Outcome saveAtomically(const std::string& path, std::initializer_list<std::string_view> parts) {
    AtomicFile f(path);
    for (std::string_view part : parts)
        if (!f.write(part)) break;
    return f.commit();
}

} // namespace cad::files
