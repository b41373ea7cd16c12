// Two thin helpers over the active drawing (SessioneCAD.AcadDoc): a note on the
// host's command line and a named selection set made afresh. Host failures go
// to the caller as ErroreHost.
#pragma once

#include "platform/cad/document.h"

#include <string>

namespace anulo {

// Writes the text without its leading and trailing blanks, followed by one line
// feed when aCapo is true.
void MessaggioRigaComando(const std::string& testo, bool aCapo);

// Deletes the drawing's set of exactly this name (letter case counts), if any,
// and returns a new, empty set of that name.
cad::SelectionSet CreaSelectionSet(const std::string& nome);

} // namespace anulo
