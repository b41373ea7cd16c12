// Opening a document or a folder with the desktop's default application, as
// the program asks the shell to "open" a path. The result follows the
// convention the program tests: above 32 is success; 2 the file is not there;
// 31 no application could be started for it. Tests install a
// RecordingShellOpener, which opens nothing and keeps the paths it was given.
#pragma once

#include "platform/os/service.h"

#include <string>
#include <vector>

namespace os {

namespace shell {
inline constexpr int kOpened = 42;
inline constexpr int kFileNotFound = 2;
inline constexpr int kNoAssociation = 31;
} // namespace shell

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual int open(const std::string& nativePath) = 0;
};

// QDesktopServices: the desktop's default application for the file's type.
class DesktopShellOpener : public ShellOpener {
public:
    int open(const std::string& nativePath) override;
};

class RecordingShellOpener : public ShellOpener {
public:
    int open(const std::string& nativePath) override {
        opened.push_back(nativePath);
        return result;
    }
    std::vector<std::string> opened;
    int result = shell::kOpened; // what every open answers
};

// The opener in use: a DesktopShellOpener unless another was installed.
ShellOpener& shellOpener();
using ScopedShellOpener = ScopedService<ShellOpener>;

} // namespace os
