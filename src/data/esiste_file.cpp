/*
 * Answers whether a path names a readable file, trimming it first and refusing an empty one.
 */
#include "data/esiste_file.h"

#include "data/testi.h"
#include "platform/os/files.h"

namespace anulo {

bool EsisteFile(const std::string& percorso) {
    const std::string p = SenzaSpazi(percorso);
    return !p.empty() && os::isReadableFile(p);
}

} // namespace anulo
