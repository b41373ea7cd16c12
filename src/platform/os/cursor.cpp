/*
 * Pushes Qt's wait cursor on construction and pops it once, at end() or destruction, whichever
 * comes first.
 */
#include "platform/os/cursor.h"

#include <QApplication>

namespace os {

namespace {

bool widgetApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

WaitCursor::WaitCursor() {
    if (!widgetApplication()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    active_ = true;
}

WaitCursor::~WaitCursor() {
    end();
}

void WaitCursor::end() {
    // active_ keeps a second call from popping an override cursor pushed elsewhere.
    if (active_ && widgetApplication()) QApplication::restoreOverrideCursor();
    active_ = false;
}

} // namespace os
