#include "platform/os/settings.h"

#include "platform/os/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <filesystem>

namespace os {

namespace {

// The name already in the file for `wanted`, up to letter case; `wanted` when none.
QString existingName(const QStringList& names, const std::string& wanted) {
    const QString w = QString::fromStdString(wanted);
    for (const QString& n : names)
        if (n.compare(w, Qt::CaseInsensitive) == 0) return n;
    return w;
}

// Opens the file and enters the section, with the names the file already uses.
QString enter(QSettings& s, const std::string& section, const std::string& key) {
    s.beginGroup(existingName(s.childGroups(), section));
    return existingName(s.childKeys(), key);
}

} // namespace

SettingsStore::SettingsStore(std::string application) : application_(std::move(application)) {}

std::string SettingsStore::file() const {
    return (std::filesystem::path(configFolder()) / (application_ + ".ini")).string();
}

std::string SettingsStore::read(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    QSettings s(QString::fromStdString(file()), QSettings::IniFormat);
    s.sync(); // another process may have written since this one last looked
    const QVariant v = s.value(enter(s, section, key));
    if (!v.isValid()) return fallback;
    // A value with commas written by hand reads as a list: it is still one text.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(", ").toStdString();
    return v.toString().toStdString();
}

bool SettingsStore::write(const std::string& section, const std::string& key,
                          const std::string& value) {
    QDir().mkpath(QString::fromStdString(configFolder()));
    QSettings s(QString::fromStdString(file()), QSettings::IniFormat);
    s.sync();
    const QString name = enter(s, section, key);
    // The value already stored as text: the file would come out the same, and
    // the start writes many values back unchanged. A file that can no longer
    // be written is still reported.
    const QVariant stored = s.value(name);
    if (stored.typeId() == QMetaType::QString && stored.toString().toStdString() == value &&
        QFileInfo(QString::fromStdString(file())).isWritable())
        return s.status() == QSettings::NoError;
    s.setValue(name, QString::fromStdString(value));
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace os
