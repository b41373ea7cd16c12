// The per-release role's host start (the start button of a per-release
// executable): the dedicated profile, the host started with the program's
// template, the waits for its process and its main window, the attachment,
// the program's menu and toolbar, the loaded note on the host's command line
// and the project named on the command line opened in a new design. Then the
// program lives on host events (Classe_Eventi).
#pragma once

#include "data/progetto_file.h"

#include <functional>
#include <string>

namespace anulo {

class AnuloCAD;

// Runs the start with the window of this process; every failure ends the
// program after its message.
void AvviaHostPerRilascio(AnuloCAD& finestra);

// The new design a project of the command line is opened in: starts it
// (page 1 of the design wizard) and gives its pages; null when none opened.
// The design subsystem installs it; until then no design opens.
using NuovoProgetto = std::function<PagineProgetto*()>;
void ImpostaNuovoProgetto(NuovoProgetto avvia);

// The project file the command line names: blanks around removed, then one
// pair of double quotes around the whole (a file association passes the path
// quoted); "" for no project (nothing, or the switch "/Pqv").
std::string ProgettoDaRigaComando(const std::string& rigaComando);

// Opens the command line's project in a new design: the file's data when it
// is there, otherwise page 1 as it starts and the message naming the file.
void ApriProgettoDaRigaComando(const std::string& rigaComando);

// The waits of the start, each granted `secondi` ("Tempo Attesa") before its
// question (341: the host process, 342: its main window): Yes counts again, No
// ends the program. The window's question follows each search that ended late.
void AttendiProcessoHost(int secondi);
void AttendiFinestraHost(int secondi);

// The process name the wait looks for with the chosen host's kind: the
// built-in host's executable, "bricscad", or "Acad".
std::string ProcessoDelHost();

} // namespace anulo
