#include "data/esiste_file.h"

#include "platform/os/files.h"

namespace anulo {

bool EsisteFile(const std::string& percorso) {
    const auto b = percorso.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    return os::isReadableFile(percorso.substr(b, percorso.find_last_not_of(' ') - b + 1));
}

} // namespace anulo
