// Whole-file reads and atomic writes. A write goes to a temporary file beside
// the target and is renamed over it only when complete, so a failed save never
// leaves a partial file and never destroys the previous one; links, permissions
// and the read-only mark are kept as the drawings' saves keep them (one routine:
// platform/cad/file_access.h).
#pragma once

#include <cstddef>
#include <string>

namespace os {

struct FileResult {
    bool ok = false;
    std::string content; // what was read (reads only)
    std::string error;   // why it failed, in Italian ("disco pieno", "sola lettura", ...)
    bool tooLarge = false;
    explicit operator bool() const { return ok; }
};

bool fileExists(const std::string& nativePath);

// A regular file this user can read (read-only ones included); never throws.
bool isReadableFile(const std::string& nativePath);

// Refuses files larger than maxBytes without reading them, and folders, pipes
// and devices without waiting on them.
FileResult readFile(const std::string& nativePath, std::size_t maxBytes);

FileResult writeFileAtomically(const std::string& nativePath, const std::string& content);

} // namespace os
