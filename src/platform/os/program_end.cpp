#include "platform/os/program_end.h"

#include <cstdio>
#include <cstdlib>

namespace os {

namespace {
bool& throws() {
    static bool t = false;
    return t;
}
} // namespace

void endProgram(int exitCode) {
    if (throws()) throw ProgramEnded(exitCode);
    // Settings and the registry are written through at every write, so nothing
    // is lost; static destructors are not run while windows still exist.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

ScopedProgramEndThrows::ScopedProgramEndThrows() : previous_(throws()) {
    throws() = true;
}

ScopedProgramEndThrows::~ScopedProgramEndThrows() {
    throws() = previous_;
}

} // namespace os
