/*
 * Puts UTF-8 text on Qt's clipboard, which needs a QGuiApplication to exist already.
 */
#include "platform/os/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace os {

void copyToClipboard(const std::string& text) {
    QClipboard* c = QGuiApplication::clipboard();
    c->clear();
    c->setText(QString::fromStdString(text));
}

} // namespace os
