// The host's main window as the program's routines reach it: found among the
// top-level windows (CercaFinestraAutoCAD), waited for (AttendiAutoCAD),
// brought to the front (AttivaAutoCAD) and enabled or disabled while a window
// of the program is shown over it.
//
// AttivaAutoCAD and AbilitaFinestraHost leave a trace of every call and run
// the actions installed with ImpostaAzioniFinestraHost. A program connected to
// a host installs AzioniFinestraHostReali(); until then (headless runs, tests
// of the drawing routines) the calls only leave their trace.
#pragma once

#include "data/stato.h"
#include "platform/os/windows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace anulo {

struct AzioniFinestraHost {
    std::function<void()> attiva;      // find the window again and bring it to the front
    std::function<void(bool)> abilita; // true: enable, false: disable
};

// Replaces the actions; an empty member makes that call a no-op.
void ImpostaAzioniFinestraHost(AzioniFinestraHost azioni);

// attiva: AttendiAutoCAD, then the window found is brought to the front and
// made active (a failure is ignored). abilita: EnableWindow on hWndAutoCAD
// (nothing while no window was found).
AzioniFinestraHost AzioniFinestraHostReali();

void AttivaAutoCAD();
void AbilitaFinestraHost(bool abilitata);

// The calls made so far: "AttivaAutoCAD", "Abilita", "Disabilita".
const std::vector<std::string>& RichiesteFinestraHost();
void AzzeraRichiesteFinestraHost();

// Whether a top-level window is the main window of a host of this kind:
// - the built-in host: its registered main window, whatever drawing its title
//   names; no other window, whatever its title says;
// - AutoCAD and BricsCAD: a window of another process whose title's product
//   part (before " - ", or before a run of blanks) is the product's name,
//   optionally after "Autodesk", with no word "TEXT" or "TESTO" (the text
//   window), followed by a drawing ("[...]" or a .dwg/.dxf/.dwt name) or, with
//   no drawing, by a release ("2014", "V13"). A drawing's own name ("Testo.dwg",
//   a folder "Text") is never read, and a browser or a dialog that only
//   mentions the product is not taken.
bool FinestraDelHost(TipoHost tipo, const os::WindowEntry& finestra);

// The window-enumeration callback (the parameter is not used): on the first
// window that FinestraDelHost accepts for TipoHostScelto, stores its handle in
// hWndAutoCAD and its title (blanks around it removed) in TitoloAutoCAD and
// returns false to stop; true to go on.
bool CercaFinestraAutoCAD(os::WindowHandle finestra, std::int32_t parametro);

// EnumWindows: the callback for each top-level window in z-order, top first,
// until it returns false.
void EnumeraFinestre(const std::function<bool(os::WindowHandle, std::int32_t)>& richiamo,
                     std::int32_t parametro = 0);

// Waits for the host main window: "Secondi di attesa eseguibile" (default "20")
// rounded to a whole number (not a number: 0) is the limit, written back; each
// round searches, pauses a second and, past the limit, shows the critical
// message and ends the program at once; otherwise pauses another second.
void AttendiAutoCAD();

// A pause that keeps the windows alive: pumps events on the clock in use until
// the given seconds have passed since InizioAttesa, which it sets.
void Attendi(double secondi);

} // namespace anulo
