// The start of a new design (host command 4, "Inserisci rotatoria") and the
// registration of the design subsystem's commands in the dispatch table.
#pragma once

namespace anulo {

// Resets the design state, brings the program's layers into the drawing, keeps
// the user's layer and makes the construction layer current, and shows page 1
// modeless, topmost and owned by the start-up window.
void AvviaInserimento();

// Code 4 -> AvviaInserimento, code 8 -> the checks window. The program's start calls it once.
void RegistraComandiProgetto();

} // namespace anulo
