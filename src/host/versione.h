// The program's version, from the build: major, minor and revision numbers.
#pragma once

namespace anulo::versione {

inline constexpr int kMaggiore = ANULO_VERSIONE_MAGGIORE;
inline constexpr int kMinore = ANULO_VERSIONE_MINORE;
inline constexpr int kRevisione = ANULO_VERSIONE_REVISIONE;

} // namespace anulo::versione
