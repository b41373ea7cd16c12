// Whether a path names a file the program can use.
#pragma once

#include <string>

namespace anulo {

// True for a regular file the user can read (blanks around the path ignored);
// false for folders, unreadable files and paths that do not exist. A read-only
// file is a file that exists. Never throws.
bool EsisteFile(const std::string& percorso);

} // namespace anulo
