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

std::string currentShortDate() {
    return current().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

std::string currentLongTime() {
    return current().toString(QTime::currentTime(), QLocale::LongFormat).toStdString();
}

void setLocaleOverride(const std::string& name) {
    if (name.empty())
        override_().reset();
    else
        override_() = QLocale(QString::fromStdString(name));
}

} // namespace os
