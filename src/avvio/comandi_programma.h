// The command dispatch: host command code (the value the program's host
// commands put in USERI1) -> the program command. What happens around each
// command (whether the listener attaches again first, and how USERI1 and the
// host main window are left afterwards) is the protocol's and is fixed here;
// the command itself is registered by the subsystem that owns it, so this
// folder never includes the windows of the design, modification or sign
// subsystems. A code with no command registered yet does nothing at all.
//
//   code  host command                       attaches  afterwards
//    1    AnuloInfo          about box          no     usual ending
//    2    AnuloOpzioni       start-up options   no     usual ending
//    3    AnuloPdf           user guide         no     USERI1 0, host window in front
//    4    AnuloInserisci     new roundabout     yes    host disabled, USERI1 stays 4
//    5    AnuloSegnaletica   sign archive       yes    usual ending
//    6    AnuloComputo       sign count         yes    usual ending
//    7    AnuloParticolari   details archive    yes    usual ending
//    8    AnuloVerifiche     checks window      no     usual ending
//    9    AnuloModifica      modify             yes    USERI1 0, host enabled after a failed pick
//   10    AnuloRecupera, AnuloRipristina  recover  yes  USERI1 0, host enabled
// The usual ending: pending events run, USERI1 0, the host main window
// disabled (the window the command left on screen gives it back when it closes).
#pragma once

#include "platform/os/windows.h"

#include <functional>

namespace anulo {

inline constexpr int kPrimoCodiceComando = 1;
inline constexpr int kUltimoCodiceComando = 10;

using AzioneComando = std::function<void()>;
// The window of a command, created on first use; the dispatcher shows it over
// the host (MostraSopraHost: topmost, modeless, owned by AnuloCAD).
using FinestraComando = std::function<os::WindowHandle()>;

// Registers (or replaces) the command of a code 1..10; another code is a fault
// of the caller (std::invalid_argument).
void RegistraComando(int codice, AzioneComando azione);
void RegistraFinestraComando(int codice, FinestraComando finestra);
void RimuoviComando(int codice);
bool ComandoRegistrato(int codice);

// The codes this subsystem owns: 1, the about box; 2, the start-up options;
// 3, the user guide (ApriGuidaUtente with the start-up window, the host window
// disabled meanwhile).
void RegistraComandiConnessione();

// Runs the code as the protocol says; a code outside 1..10 or with no command
// does nothing. Whatever the command throws comes back to the caller once
// USERI1 and the host window are left as the code leaves them.
void EseguiCodiceComando(int codice);

} // namespace anulo
