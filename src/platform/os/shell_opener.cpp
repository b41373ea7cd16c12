/*
 * Opens an existing path through a file URL and reports a shell code.
 */
#include "platform/os/shell_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace os {

int DesktopShellOpener::open(const std::string& nativePath) {
    const QString p = QString::fromStdString(nativePath);
    // Tested first, so a missing path gives 2, not 31.
    if (!QFileInfo::exists(p)) return shell::kFileNotFound;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(p)) ? shell::kOpened
                                                             : shell::kNoAssociation;
}

// Don't keep the reference: installing another opener may destroy this one.
ShellOpener& shellOpener() {
    return currentService<ShellOpener, DesktopShellOpener>();
}

} // namespace os
