#include "data/esiste_file.h"

#include <filesystem>
#include <unistd.h>

namespace anulo {

bool EsisteFile(const std::string& percorso) {
    const auto b = percorso.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    const std::string p = percorso.substr(b, percorso.find_last_not_of(' ') - b + 1);
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && !ec && ::access(p.c_str(), R_OK) == 0;
}

} // namespace anulo
