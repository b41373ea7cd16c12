// Running processes by executable name, as the start-up checks ("is a host
// running?") and the hand-off to the sibling program ("end it first") ask.
// Names are compared as base names without extension and letter case: "Acad"
// finds "acad.exe" and "ACAD", never "acadlt" nor "Lacad". The built-in host
// counts by its pseudo-process.
#pragma once

#include <string>

namespace anulo {

// True when a process of this user with that name runs; the top-level windows
// are then searched once with CercaFinestraAutoCAD (hWndAutoCAD and
// TitoloAutoCAD are set when a host window is open; they are not reset first).
// Every error gives false.
bool ProcessoAttivo(const std::string& nome);

// The first process of this user with that name (never this process itself):
// the user is asked first ("No" ends nothing), then it is ended. True when it
// was ended; false when none runs, the user said no, or it could not be ended.
bool TerminaProcesso(const std::string& nome);

} // namespace anulo
