// The top-level windows of the program's process as the program's routines
// see them: each with a 32-bit handle that stays the same for the window's
// life (0 is no window), its title, and whether it is the built-in host's main
// window. Listed in z-order, the top one first: topmost windows above the
// others, and among each group the window shown, raised or activated last on
// top. Hidden windows are listed too, as a window enumeration lists them.
// The program's windows register themselves through qt_windows.h; the routines
// that show, hide, enable and raise them work on handles only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace os {

using WindowHandle = std::uint32_t;

enum class WindowRole {
    Program,  // a window of this program (pages, dialogs, message boxes)
    HostMain, // the built-in host's main window
    Foreign,  // a window of another process (a list of this process never holds one)
};

struct WindowEntry {
    WindowHandle handle = 0;
    std::string title;
    WindowRole role = WindowRole::Program;
    bool visible = false;
    bool enabled = true;
    bool topmost = false;
    WindowHandle owner = 0;
};

enum class ShowMode { Modeless, Modal };

// Every call on a handle that names no window does nothing and returns false.
class WindowList {
public:
    virtual ~WindowList() = default;
    virtual std::vector<WindowEntry> windows() const = 0;
    std::optional<WindowEntry> find(WindowHandle h) const;

    // A disabled window takes no input (EnableWindow).
    virtual bool setEnabled(WindowHandle h, bool enabled) = 0;
    // Above every other window, or not any more; position and size stay.
    virtual bool setTopmost(WindowHandle h, bool on) = 0;
    // Shown (restored when minimised), raised and made the active window.
    virtual bool activate(WindowHandle h) = 0;
    // Hidden for good: a modal showing of the window ends.
    virtual bool hide(WindowHandle h) = 0;
    // Hidden while the user works in another window (a pick in the drawing):
    // a modal showing of the window goes on, and takes it back when it is
    // shown again.
    virtual bool setAside(WindowHandle h) = 0;
    // Shows the window owned by `owner` (0: the owner it already has, if any):
    // it stays above its owner.
    // Modal: the call returns when the window is closed or hidden again, and
    // the program's other windows take no input meanwhile. A window whose
    // modal showing is already running (it was set aside from inside it) is
    // shown again in that showing and the call returns at once: showings of
    // one window never nest.
    virtual bool show(WindowHandle h, ShowMode mode, WindowHandle owner) = 0;
    // `action` runs each time the window is closed (by the user, by close() or,
    // for a dialog, by its buttons); hiding it is not closing it. Replaces the
    // action set before.
    virtual bool whenClosed(WindowHandle h, std::function<void()> action) = 0;
};

// The windows of this process (needs the application object; without one the
// list is empty).
WindowList& windowList();

} // namespace os
