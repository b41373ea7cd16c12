// The Qt side of the window list: how a window of the program gets its handle
// and how the built-in host's main window is made known. A window class calls
// handleOf(*this) and passes the handle to the routines of the dialog pattern;
// it does not change its own flags, owner or modality itself.
#pragma once

#include "platform/os/windows.h"

class QWidget;

namespace os {

// The handle of the window the widget belongs to, assigned on first use.
WindowHandle handleOf(QWidget& widget);
// The window of a handle; null when it names none (or the window was destroyed).
QWidget* widgetOf(WindowHandle h);
// The built-in host registers its main window: the host search takes it
// whatever drawing its title names.
void registerHostMainWindow(QWidget& window);

} // namespace os
