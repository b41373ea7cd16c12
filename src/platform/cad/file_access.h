// Whole-file reads and atomic saves for every file the program keeps: drawings,
// project files, the registry. Below Qt, so the drawing database's DXF files
// and the platform's services share one routine, and with it one set of
// reasons, in Italian, for what went wrong.
//
// A save goes to a temporary file beside the target, written, synced, given the
// target's permissions and renamed over it; the folder is synced after. A
// symbolic link is saved through to the file it names; a file marked read-only
// is refused; a temporary file an earlier save of ours left (the process was
// killed) is removed at the next save of the same file.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace cad::files {

// Failures of our own beside errno's.
inline constexpr int kNotAFile = -1; // a folder, a pipe, a device
inline constexpr int kReadOnly = -2; // a file marked read-only
inline constexpr int kTooLarge = -3; // beyond the limit the caller gave

// Why an operation failed ("disco pieno", "sola lettura", "permesso negato", ...):
// errno values and the codes above.
std::string reason(int error);

struct Outcome {
    bool ok = false;
    int error = 0;       // errno or one of the codes above
    std::string content; // what was read (reads only)
    std::string reason() const { return files::reason(error); }
    explicit operator bool() const { return ok; }
};

// A regular file, read at its size. Folders, pipes and devices are refused at
// once, without waiting on them; so is a file larger than maxBytes.
Outcome readRegularFile(const std::string& path, std::size_t maxBytes);

// The bytes of a whole file, for a reader that goes through them once. A large
// file is mapped, not copied: reading a plan of 150 MB into memory would first
// have the system clear and hand over 150 MB of fresh pages. A small one is read
// into a buffer the read itself fills.
class Bytes {
public:
    Bytes() = default;
    ~Bytes();
    Bytes(Bytes&& o) noexcept;
    Bytes& operator=(Bytes&& o) noexcept;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;

    std::string_view view() const { return {data_, size_}; }
    bool mapped() const { return guard_ >= 0; } // a mapping always has its guard
    // Another program cut the file short while it was mapped: what lay past its
    // new end reads as zeros, so what was read from it is not the file.
    bool cutShort() const;
    // A page of the mapping could not be read, the file whole: the disk failed
    // to give it. What was read is not the file either.
    bool readFailed() const;

private:
    friend Outcome readRegularFile(const std::string&, std::size_t, Bytes&);
    void reset();
    bool faulted() const;
    bool shorterNow() const;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::unique_ptr<char[]> owned_; // the bytes read, when not mapped
    int guard_ = -1;                // the mapping's place among the guarded ones
    int fd_ = -1;                   // of the file mapped
};
// The same read into `out`; the Outcome carries no content.
Outcome readRegularFile(const std::string& path, std::size_t maxBytes, Bytes& out);

// Told of each file mapped, before anything reads it: where a test plays the
// other program that cuts the file short, at a moment it knows.
void observeMapping(std::function<void(const std::string& path)> f);

Outcome saveAtomically(const std::string& path, std::initializer_list<std::string_view> parts);

// The same save, for a file written as it is produced: the temporary file is
// made at once, takes the parts as they come, and replaces the target only at
// commit(). A failure is kept (later writes do nothing) and given by commit();
// dropped without commit, the temporary file goes and the target stays as it was.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool write(std::string_view part);
    Outcome commit();
    int error() const { return error_; } // a failure so far, 0 if none

private:
    std::string target_, folder_, temporary_;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace cad::files
