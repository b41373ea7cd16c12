// The custom menu file of the start-up options ("Carica Menu Custom",
// "Path Menu Custom"): the built-in host loads no menu file of another
// program, so its start says, on the host's command line, which file it
// leaves out instead of passing over the user's choice in silence.
#pragma once

#include <string>

namespace anulo {

// The note for the menu file the options ask to load; "" when they ask none
// (box clear or no file named).
std::string NotaMenuSupplementare();

// Writes the note, one line, on the command line of the active drawing when
// the host started is the built-in one and the note is not empty.
void AvvisaMenuSupplementare();

} // namespace anulo
