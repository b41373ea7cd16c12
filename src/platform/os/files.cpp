#include "platform/os/files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace os {

bool fileExists(const std::string& nativePath) {
    const QFileInfo info(QString::fromStdString(nativePath));
    return info.exists() && info.isFile();
}

bool isReadableFile(const std::string& nativePath) {
    const QFileInfo info(QString::fromStdString(nativePath));
    return info.exists() && info.isFile() && info.isReadable();
}

FileResult readFile(const std::string& nativePath, std::size_t maxBytes) {
    FileResult r;
    QFile f(QString::fromStdString(nativePath));
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString().toStdString();
        return r;
    }
    if (static_cast<unsigned long long>(f.size()) > maxBytes) {
        r.error = "file too large";
        r.tooLarge = true;
        return r;
    }
    const QByteArray bytes = f.read(static_cast<qint64>(maxBytes) + 1);
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString().toStdString();
        return r;
    }
    if (static_cast<std::size_t>(bytes.size()) > maxBytes) {
        r.error = "file too large";
        r.tooLarge = true;
        return r;
    }
    r.content.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    r.ok = true;
    return r;
}

FileResult writeFileAtomically(const std::string& nativePath, const std::string& content) {
    FileResult r;
    QSaveFile f(QString::fromStdString(nativePath));
    if (!f.open(QIODevice::WriteOnly)) {
        r.error = f.errorString().toStdString();
        return r;
    }
    const auto size = static_cast<qint64>(content.size());
    if (f.write(content.data(), size) != size) {
        r.error = f.errorString().toStdString();
        f.cancelWriting();
        return r;
    }
    if (!f.commit()) {
        r.error = f.errorString().toStdString();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace os
