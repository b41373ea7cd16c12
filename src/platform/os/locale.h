// The user's locale as far as numbers go: its decimal separator, how it reads a
// number typed as text and how it writes one. Tests switch it to a named locale
// ("it_IT", "en_US") so the program can be checked under both separators.
#pragma once

#include <optional>
#include <string>

namespace os {

// The locale's decimal separator ("," or "." for the locales the program knows).
std::string decimalSeparator();

// The number the locale reads in text (grouping and separator by its rules);
// empty when it reads none.
std::optional<double> readLocaleNumber(const std::string& text);

// The value with exactly `decimals` decimals and the locale's separators.
std::string writeLocaleNumber(double value, int decimals);

// A date in the locale's short form (17/12/26 in Italian) and a time of day in
// its form with seconds (09:05:00), as the program writes them in its reports.
std::string writeLocaleShortDate(int year, int month, int day);
std::string writeLocaleTime(int hour, int minute, int second);
// Today's date and the time now, in those forms.
std::string currentShortDate();
std::string currentLongTime();

// Replaces the system locale by a named one; "" goes back to the system's.
void setLocaleOverride(const std::string& name);

class ScopedLocale {
public:
    explicit ScopedLocale(const std::string& name) { setLocaleOverride(name); }
    ~ScopedLocale() { setLocaleOverride({}); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
};

} // namespace os
