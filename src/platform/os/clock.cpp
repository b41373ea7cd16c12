/*
 * Implements waiting in real and simulated time: SystemClock lets Qt's event loop run for a
 * moment, while FakeClock moves its own count on and fires the actions that are due.
 */
#include "platform/os/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace os {

double SystemClock::seconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::pumpEvents(double maxSeconds) {
    // One call waits about 100 ms at most: 0.25 s gives 250, cut to 100, so longer pauses need
    // repeated calls.
    const int ms = std::clamp(static_cast<int>(maxSeconds * 1000.0), 0, 100);
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void FakeClock::pumpEvents(double maxSeconds) {
    ++pumps_;
    now_ += std::max(0.0, std::min(step_, maxSeconds));
    while (!actions_.empty() && actions_.begin()->first <= now_) {
        auto action = std::move(actions_.begin()->second);
        // Erased before it runs, so an action that itself waits is not started twice.
        actions_.erase(actions_.begin());
        action();
    }
    runPendingEvents();
}

void runPendingEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

Clock& clock() {
    return currentService<Clock, SystemClock>();
}

} // namespace os
