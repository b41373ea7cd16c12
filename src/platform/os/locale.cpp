#include "platform/os/locale.h"

#include "platform/os/date_time.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace os {

namespace {
std::optional<QLocale>& override_() {
    static std::optional<QLocale> l;
    return l;
}
QLocale current() {
    return override_() ? *override_() : QLocale::system();
}
} // namespace

std::string decimalSeparator() {
    return current().decimalPoint().toStdString();
}

std::optional<double> readLocaleNumber(const std::string& text) {
    bool ok = false;
    const double d = current().toDouble(QString::fromStdString(text).trimmed(), &ok);
    if (!ok) return std::nullopt;
    return d;
}

std::string writeLocaleNumber(double value, int decimals) {
    return current().toString(value, 'f', decimals).toStdString();
}

std::string writeLocaleShortDate(int year, int month, int day) {
    // The locale's order and separators with the year in full, as a desktop's
    // short date shows it (Qt's own short forms keep two digits: "17/12/26").
    QString pattern = current().dateFormat(QLocale::ShortFormat);
    if (!pattern.contains(QLatin1String("yyyy")))
        pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return current().toString(QDate(year, month, day), pattern).toStdString();
}

std::string writeLocaleTime(int hour, int minute, int second) {
    // The long form with its time zone taken out: hours, minutes and seconds.
    QString pattern = current().timeFormat(QLocale::LongFormat);
    pattern.remove(QLatin1Char('t'));
    return current().toString(QTime(hour, minute, second), pattern.trimmed()).toStdString();
}

// Through localNow, so that a test that fixes the time fixes these too.
std::string currentShortDate() {
    const LocalDateTime t = localNow();
    return writeLocaleShortDate(t.year, t.month, t.day);
}

std::string currentLongTime() {
    const LocalDateTime t = localNow();
    return writeLocaleTime(t.hour, t.minute, t.second);
}

void setLocaleOverride(const std::string& name) {
    if (name.empty())
        override_().reset();
    else
        override_() = QLocale(QString::fromStdString(name));
}

} // namespace os
