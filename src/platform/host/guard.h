// The edge of every Qt event handler and slot of the host window: nothing
// thrown inside may reach Qt's event loop.
#pragma once

#include <QtGlobal>

#include <exception>

namespace host {

template <class F> void guarded(const char* where, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("CAD integrato, %s: %s", where, e.what());
    } catch (...) {
        qWarning("CAD integrato, %s: errore imprevisto", where);
    }
}

} // namespace host
