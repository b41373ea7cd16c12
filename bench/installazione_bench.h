// The installation folder the build assembles beside the benchmarks (or the
// one ANULO_INSTALL_DIR names).
#pragma once

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path installazioneBench() {
    if (const char* d = std::getenv("ANULO_INSTALL_DIR"); d && *d) return d;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "AnuloCAD";
}
