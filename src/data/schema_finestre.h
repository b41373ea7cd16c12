// The dialog pattern every window of the program follows, written once: how a
// window is shown over the host, how it lets the user pick in the drawing and
// comes back, and how closing it gives the host back. A window passes its
// handle (os::handleOf(*this)) and never changes its own flags, owner or
// modality, nor enables or disables the host window, itself.
#pragma once

#include "platform/os/windows.h"

#include <functional>

namespace anulo {

// The OnTop property of every window: true keeps it above all others, false
// releases it; position and size never change. Reading it always yields true,
// as the program's windows always answered (the real state is in the window list).
void OnTop(os::WindowHandle finestra, bool valore);
bool OnTop(os::WindowHandle finestra);

// `azione` (a modal window over this one, a document, an export) with the
// window not topmost; topmost again afterwards, however the action ended.
void SenzaPrimoPiano(os::WindowHandle finestra, const std::function<void()>& azione);

// The hidden start-up window AnuloCAD, owner of the windows the host commands
// open (0 until the start-up window registers itself).
void ImpostaFinestraAvvio(os::WindowHandle finestra);
os::WindowHandle FinestraAvvio();

// From now on closing the window (not hiding it) enables the host main window.
void RiabilitaHostAllaChiusura(os::WindowHandle finestra);

// A window opened by a host command, or page 1 of a wizard: OnTop true, the
// pending events run, then shown modeless, owned by AnuloCAD; closing it
// enables the host main window again. Disabling the host window afterwards is
// the caller's step (it comes after the caller's own bookkeeping).
void MostraSopraHost(os::WindowHandle finestra);

// A modal window (about box and options from the start-up window, reference
// windows, answer box, folder picker), owned by `proprietario` (0: AnuloCAD).
// Returns when it is closed.
void MostraModale(os::WindowHandle finestra, os::WindowHandle proprietario = 0);

// Two Escape characters, one at a time, to the drawing's command line: ends a
// host command still running. Passed over when there is no drawing.
void AnnullaComandoHost();

// A page's pick in the drawing, in this order: hide the page; enable the host
// main window; AttivaAutoCAD; AnnullaComandoHost; `scelta` (the prompts and
// whatever the button draws); show the page again, modeless; disable the host
// main window; OnTop true. The last three steps run even when `scelta` throws,
// and the exception then goes on to the caller.
void SceltaNelDisegno(os::WindowHandle pagina, const std::function<void()>& scelta);

// The two halves of that pick, for the buttons whose page may stay hidden
// when the drawing is done: the first four steps, and the last three.
void LasciaPerIlDisegno(os::WindowHandle pagina);
void TornaDalDisegno(os::WindowHandle pagina);

// The same for the road-sign and details archives and the sign count: hide;
// enable the host; AttivaAutoCAD; `scelta` (no Escapes); disable the host; show
// the window again modal, owned by AnuloCAD. The window comes back even when
// `scelta` throws. Called from the window's first modeless showing, it
// returns when the window is closed, and the exception then reaches the
// caller; called from the modal showing that came back (the next insertion),
// the window returns to that same showing and the call returns at once, so
// any number of insertions in a row nest no further.
void SceltaNelDisegnoModale(os::WindowHandle finestra, const std::function<void()>& scelta);

} // namespace anulo
