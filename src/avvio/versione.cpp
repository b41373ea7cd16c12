/*
 * Packs the build's three version macros into a Versione and derives the dotted text from that
 * same value.
 */
#include "avvio/versione.h"

#include <string>

namespace anulo {

Versione VersioneProgramma() {
    return {ANULO_VERSIONE_MAJOR, ANULO_VERSIONE_MINOR, ANULO_VERSIONE_REVISION};
}

std::string TestoVersione() {
    const Versione v = VersioneProgramma();
    return std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." +
           std::to_string(v.Revision);
}

} // namespace anulo
