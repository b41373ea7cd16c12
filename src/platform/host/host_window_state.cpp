#include "platform/host/host_window_state.h"

#include "platform/host/host_window.h"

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
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    // Changing a window flag hides the window: put it back where it was.
    const bool visible = window.isVisible();
    const QRect geometry = window.geometry();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        window.setGeometry(geometry);
        window.show();
    }
}

bool isTopmost(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void showOverHost(QWidget& window) {
    if (HostWindow* w = HostWindow::current()) w->adopt(window);
    window.show();
}

} // namespace host
