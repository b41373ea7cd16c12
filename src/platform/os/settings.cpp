#include "platform/os/settings.h"

#include "platform/os/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <sys/stat.h>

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

// What tells one version of the file from another: a rewrite replaces it
// (another inode) or at least changes its time.
struct Stamp {
    std::uintmax_t inode = 0;
    std::int64_t modified = 0;
    std::int64_t size = -1;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {static_cast<std::uintmax_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_size)};
}

// A value with commas written by hand reads as a list: it is still one text.
std::string text(const QVariant& v) {
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(", ").toStdString();
    return v.toString().toStdString();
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
    return v.isValid() ? text(v) : fallback;
}

bool SettingsStore::write(const std::string& section, const std::string& key,
                          const std::string& value) {
    QDir().mkpath(QString::fromStdString(configFolder()));
    const QString path = QString::fromStdString(file());
    QSettings s(path, QSettings::IniFormat);
    s.sync();
    const QString name = enter(s, section, key);
    const QVariant before = s.value(name);
    // The value already stored as text in a sound file: the file would come out
    // the same, and the start writes many values back unchanged. A file that can
    // no longer be written is still reported; a damaged one is rewritten clean.
    if (s.status() == QSettings::NoError && before.typeId() == QMetaType::QString &&
        before.toString().toStdString() == value && QFileInfo(path).isWritable())
        return true;
    const Stamp onDisk = stampOf(path);
    s.setValue(name, QString::fromStdString(value));
    s.sync();
    bool written = s.status() == QSettings::NoError;
    // Lines the file could not parse (NUL bytes, garbage) are dropped when it is
    // rewritten, but the error they raised stays and hides whether the rewrite
    // itself worked (an error of access is not reported after it): the file
    // itself tells, replaced or not.
    if (s.status() == QSettings::FormatError) written = stampOf(path) != onDisk;
    if (written) return true;
    // Later reads of this process share the store's cache: they must find what
    // the file holds, not the value that did not reach it.
    if (before.isValid())
        s.setValue(name, before);
    else
        s.remove(name);
    return false;
}

} // namespace os
