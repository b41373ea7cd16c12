#include "platform/os/locale.h"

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
    return current().toString(QDate(year, month, day), QLocale::ShortFormat).toStdString();
}

std::string writeLocaleTime(int hour, int minute, int second) {
    // The long form with its time zone taken out: hours, minutes and seconds.
    QString formato = current().timeFormat(QLocale::LongFormat);
    formato.remove(QLatin1Char('t'));
    return current().toString(QTime(hour, minute, second), formato.trimmed()).toStdString();
}

std::string currentShortDate() {
    const QDate d = QDate::currentDate();
    return writeLocaleShortDate(d.year(), d.month(), d.day());
}

std::string currentLongTime() {
    const QTime t = QTime::currentTime();
    return writeLocaleTime(t.hour(), t.minute(), t.second());
}

void setLocaleOverride(const std::string& name) {
    if (name.empty())
        override_().reset();
    else
        override_() = QLocale(QString::fromStdString(name));
}

} // namespace os
