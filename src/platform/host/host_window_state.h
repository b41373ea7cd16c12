// The built-in host's main window as the program's windows reach it through
// the dialog pattern: EnableWindow on the host window, AttivaAutoCAD (bring it
// to the front and read its title) and the OnTop property every window of the
// program carries. Each call works on the host window currently open and does
// nothing (or answers "no window") when there is none.
#pragma once

#include <string>

class QWidget;

namespace host {

bool hostWindowOpen();
std::string hostWindowTitle(); // "" without a window
bool isHostWindowEnabled();
void enableHostWindow(bool enable); // a disabled host window takes no input
void activateHostWindow();          // shown, restored, raised and activated

// OnTop: the window stays above every other (or stops doing so); its position,
// size and visibility do not change.
void setTopmost(QWidget& window, bool on);
bool isTopmost(const QWidget& window);

// A window of the program shown over the host: owned by the host window, so it
// stays above it, and not disabled with it.
void showOverHost(QWidget& window);

} // namespace host
