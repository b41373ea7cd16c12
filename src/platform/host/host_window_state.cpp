/*
 * Forwards the dialog pattern's calls to the current host window, looked up afresh on each call so
 * no pointer is kept past its life.
 */
#include "platform/host/host_window_state.h"

#include "platform/host/host_window.h"
#include "platform/os/qt_windows.h"

namespace host {

bool hostWindowOpen() {
    return HostWindow::current() != nullptr;
}

std::string hostWindowTitle() {
    HostWindow* w = HostWindow::current();
    return w ? w->title() : std::string();
}

bool isHostWindowEnabled() {
    HostWindow* w = HostWindow::current();
    return w && w->isInputEnabled();
}

void enableHostWindow(bool enable) {
    if (HostWindow* w = HostWindow::current()) w->setInputEnabled(enable);
}

void activateHostWindow() {
    if (HostWindow* w = HostWindow::current()) w->bringToFront();
}

void setTopmost(QWidget& window, bool on) {
    os::windowList().setTopmost(os::handleOf(window), on);
}

bool isTopmost(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void showOverHost(QWidget& window) {
    // Adopted before it is shown, so it first appears already riding over the host. Without a host
    // window it is simply shown.
    if (HostWindow* w = HostWindow::current()) w->adopt(window);
    window.show();
}

} // namespace host
