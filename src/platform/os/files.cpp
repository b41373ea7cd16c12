/*
 * Answers questions about files through QFileInfo, and hands whole-file reads and saves to
 * cad::files, turning each Outcome into a FileResult so callers need not know that type.
 */
#include "platform/os/files.h"

#include "platform/cad/file_access.h"

#include <QFileInfo>

namespace os {

bool fileExists(const std::string& nativePath) {
    const QFileInfo info(QString::fromStdString(nativePath));
    // Links are followed, so a link to a file counts, while a folder or a broken link does not.
    return info.exists() && info.isFile();
}

bool isReadableFile(const std::string& nativePath) {
    const QFileInfo info(QString::fromStdString(nativePath));
    return info.exists() && info.isFile() && info.isReadable();
}

FileResult readFile(const std::string& nativePath, std::size_t maxBytes) {
    cad::files::Outcome o = cad::files::readRegularFile(nativePath, maxBytes);
    FileResult r;
    r.ok = o.ok;
    r.content = std::move(o.content);
    // Stays empty on success.
    if (!o) r.error = o.reason();
    r.tooLarge = o.error == cad::files::kTooLarge;
    return r;
}

FileResult writeFileAtomically(const std::string& nativePath, const std::string& content) {
    const cad::files::Outcome o = cad::files::saveAtomically(nativePath, {content});
    FileResult r;
    r.ok = o.ok;
    if (!o) r.error = o.reason();
    return r;
}

} // namespace os
