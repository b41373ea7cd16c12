// A file that nobody, the administrator included, can replace or change while
// the guard lives: the file system's immutable flag. Tests run as root, where
// permissions stop no write. Where the flag cannot be set (another file
// system, no privilege) `bloccato()` is false and the caller skips.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace prova {

class FileImmutabile {
public:
    explicit FileImmutabile(std::string file) : file_(std::move(file)) {
        bloccato_ = imposta(true);
    }
    ~FileImmutabile() {
        if (bloccato_) imposta(false);
    }
    FileImmutabile(const FileImmutabile&) = delete;
    FileImmutabile& operator=(const FileImmutabile&) = delete;
    bool bloccato() const { return bloccato_; }

private:
    bool imposta(bool si) const {
        const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flag = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0;
        if (ok) {
            flag = si ? (flag | FS_IMMUTABLE_FL) : (flag & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
        }
        ::close(fd);
        return ok;
    }
    std::string file_;
    bool bloccato_ = false;
};

} // namespace prova
