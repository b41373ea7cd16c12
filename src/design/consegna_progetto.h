// The project file written from page 3: "Salva dati" and "ANULO", the hand-off
// of the saved project to the sibling capacity program, which the desktop
// opens on the file through its default action for project files.
#pragma once

#include "design/comandi_pagina_rami.h"

#include <string>

namespace anulo {

// The sibling capacity program, ended (after asking) before its file is opened.
inline constexpr const char* kProgrammaCapacita = "Anulo 2014.exe";

// The save dialog of the project pages: "File dati rotatoria (.anu)", the
// project name followed by ".anu", in "progetti" beside the installation.
// The chosen path always ends in ".anu" (added to any other name); "" when
// the user cancelled.
std::string DialogoSalvaProgetto(const std::string& nomeProgetto, os::WindowHandle proprietario);

// "Salva dati": the arm on show stored and checked, the dialog, the project
// written; the project name and FileProgetto stay as they are. True when written.
bool SalvaProgetto(ComandiPaginaRami& pagina);

// "ANULO": asked first; the arm stored and checked; the dialog; the project
// renamed after the file and written. Only once the file is written:
// FileProgetto, the running capacity program ended if the user agrees, the
// question whether to erase the drawn roundabout (found by the name it was
// drawn under), the file opened by the desktop and the pages closed. A failed
// save gives the project its name back and stops there. True when the file
// was handed to the desktop.
bool ConsegnaProgetto(ComandiPaginaRami& pagina, const std::string& programma = kProgrammaCapacita);

} // namespace anulo
