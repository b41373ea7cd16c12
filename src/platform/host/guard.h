// The edges where what is thrown stops: every Qt event handler and slot of the
// host window, and every open, save or new drawing the user asked for.
#pragma once

#include "platform/cad/host_error.h"

#include <QtGlobal>

#include <exception>
#include <new>
#include <string>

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

// Why an open, a save or a new drawing failed, in the words the user reads:
// the host's own reason, or what else stopped it (memory above all: a drawing
// too large for what is left must not end the program with the others open).
template <class F> bool failsWith(std::string& why, F&& f) {
    try {
        f();
        return false;
    } catch (const cad::ErroreHost& e) {
        why = e.what();
    } catch (const std::bad_alloc&) {
        why = "memoria insufficiente";
    } catch (const std::exception& e) {
        why = std::string("errore imprevisto: ") + e.what();
    } catch (...) {
        why = "errore imprevisto";
    }
    return true;
}

} // namespace host
