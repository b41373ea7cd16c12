// The clock the program's pauses run on: a monotonic count of seconds (a pause
// that spans midnight or a change of the system time still lasts what it
// should), and a way to let the windows work while waiting. Tests install a
// FakeClock, whose time moves only while the program waits, so no test sleeps.
#pragma once

#include "platform/os/service.h"

#include <functional>
#include <map>
#include <memory>

namespace os {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double seconds() const = 0;
    // Runs the pending window events, waiting for new ones at most maxSeconds.
    virtual void pumpEvents(double maxSeconds) = 0;
};

// steady_clock; waits in an event loop (the thread sleeps until an event or the
// time comes, instead of spinning). Without an application object it only waits.
class SystemClock : public Clock {
public:
    double seconds() const override;
    void pumpEvents(double maxSeconds) override;
};

// For tests: time stands still until the program waits; each wait runs the
// actions that are due, Qt's pending events, and moves the time on by one step
// (at most the time asked for).
class FakeClock : public Clock {
public:
    explicit FakeClock(double start = 1000.0, double step = 0.25) : now_(start), step_(step) {}
    double seconds() const override { return now_; }
    void pumpEvents(double maxSeconds) override;

    // Runs `action` during the first wait that reaches time t.
    void at(double t, std::function<void()> action) { actions_.emplace(t, std::move(action)); }
    void advance(double s) { now_ += s; }
    int pumps() const { return pumps_; }

private:
    double now_;
    double step_;
    int pumps_ = 0;
    std::multimap<double, std::function<void()>> actions_;
};

// Runs the window events already waiting, without waiting for more and without
// moving any clock: the routines' chance to let the windows repaint mid-way.
void runPendingEvents();

// The clock in use: a SystemClock unless another was installed.
Clock& clock();
using ScopedClock = ScopedService<Clock>;

} // namespace os
