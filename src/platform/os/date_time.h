// The local date and time of day the program writes into its documents (the
// count's text, workbook and reports, the reports' dated names). Tests fix it.
#pragma once

#include <optional>

namespace os {

struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// The system's local time unless a test fixed one.
LocalDateTime localNow();
void setLocalNow(std::optional<LocalDateTime> fixed);

class ScopedLocalNow {
public:
    explicit ScopedLocalNow(LocalDateTime t) { setLocalNow(t); }
    ~ScopedLocalNow() { setLocalNow(std::nullopt); }
    ScopedLocalNow(const ScopedLocalNow&) = delete;
    ScopedLocalNow& operator=(const ScopedLocalNow&) = delete;
};

} // namespace os
