// Documents opened with the desktop's default application: the user guide,
// the decree, the product sheet and the local web page of the installation,
// or any file. The calling window (any window of the program) only lends its
// OnTop: released while the document opens, so the viewer can come in front.
#pragma once

#include "platform/os/windows.h"

#include <string>

namespace anulo {

// The path (the program's form or native; blanks around it ignored) is made
// native below the installation folder's letter case. A missing or unusable
// file is reported and nothing opens; otherwise the window stops being
// topmost and the shell opens the file; if the shell fails the window is
// topmost again and the failure is reported with the shell's code.
void ApriFile(const std::string& percorso, os::WindowHandle finestra);

// PercorsoApp + "Help\UserGuide.Pdf"
void ApriGuidaUtente(os::WindowHandle finestra);
// PercorsoApp + "Help\DM19-04-06.pdf"
void ApriDecretoPDF(os::WindowHandle finestra);
// The folder above the installation folder + "Support\SW_Anulo_2010.pdf"
void ApriSchedaProdotto(os::WindowHandle finestra);
// PercorsoApp + "Support\Qix in rete.htm"
void ApriPaginaRete(os::WindowHandle finestra);

// The folder that holds the installation folder, with a trailing separator
// (the installation folder itself when it is the root).
std::string CartellaSopraInstallazione();

} // namespace anulo
