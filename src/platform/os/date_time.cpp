/*
 * Reads the system's local time, or returns a fixed value held in one process-wide optional until
 * setLocalNow is given nullopt.
 */
#include "platform/os/date_time.h"

#include <QDateTime>

namespace os {

namespace {
std::optional<LocalDateTime>& fixedNow() {
    static std::optional<LocalDateTime> t;
    return t;
}
} // namespace

LocalDateTime localNow() {
    if (fixedNow()) return *fixedNow();
    // Read once, so date and time belong to the same instant even at midnight.
    const QDateTime n = QDateTime::currentDateTime();
    return {n.date().year(), n.date().month(),  n.date().day(),
            n.time().hour(), n.time().minute(), n.time().second()};
}

void setLocalNow(std::optional<LocalDateTime> fixed) {
    fixedNow() = fixed;
}

} // namespace os
