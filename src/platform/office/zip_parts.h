// The parts of an Office Open XML package (a zip archive of named files), read
// whole and written whole in memory with libzip.
#pragma once

#include <string>
#include <vector>

namespace office {

struct Part {
    std::string name;    // "word/document.xml"
    std::string content; // bytes
};

// The parts in the archive's order; throws OfficeError (kFileNotFound) for a
// missing or unreadable archive.
std::vector<Part> readZip(const std::string& nativePath);

// The archive's bytes, parts in the given order, deflated. Throws OfficeError.
std::string writeZip(const std::vector<Part>& parts);

} // namespace office
