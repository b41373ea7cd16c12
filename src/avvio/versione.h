// The program's version as the build gives it (the project version of
// CMakeLists.txt): shown by the about box and the splash, and the minor number
// in the start-up window's caption.
#pragma once

#include <string>

namespace anulo {

struct Versione {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};

Versione VersioneProgramma();
// Major, minor and revision joined by ".": "2014.0.0".
std::string TestoVersione();

} // namespace anulo
