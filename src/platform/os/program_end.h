// Ending the program at once, after a fatal message or a refusal: no unload
// handler runs and nothing more happens. Tests install a handler that throws
// ProgramEnded instead, so the routine under test stops where the program
// would have ended and the test can look at what was shown and stored.
#pragma once

#include <functional>
#include <stdexcept>

namespace os {

struct ProgramEnded : std::runtime_error {
    explicit ProgramEnded(int code) : std::runtime_error("fine del programma"), exitCode(code) {}
    int exitCode;
};

[[noreturn]] void endProgram(int exitCode = 0);

// While it lives, endProgram throws ProgramEnded.
class ScopedProgramEndThrows {
public:
    ScopedProgramEndThrows();
    ~ScopedProgramEndThrows();
    ScopedProgramEndThrows(const ScopedProgramEndThrows&) = delete;
    ScopedProgramEndThrows& operator=(const ScopedProgramEndThrows&) = delete;

private:
    bool previous_;
};

} // namespace os
