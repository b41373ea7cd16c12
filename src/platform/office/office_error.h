// A failure while an office document is read or written: the number the
// program shows in its message and an Italian description.
#pragma once

#include <stdexcept>
#include <string>

namespace office {

// The numbers follow the program's run-time errors for the same faults.
inline constexpr int kInvalidCall = 5;   // a template without the expected structure
inline constexpr int kFileNotFound = 53; // a template missing or unreadable
inline constexpr int kFileAccess = 75;   // a document that cannot be written

class OfficeError : public std::runtime_error {
public:
    OfficeError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

} // namespace office
