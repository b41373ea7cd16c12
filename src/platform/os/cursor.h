// The busy pointer, as the program's routines reach it.
#pragma once

namespace os {

// The hourglass for the length of a scope, or until end(); nothing without a
// widget application (a console run has no pointer).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    void end();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_ = false;
};

} // namespace os
