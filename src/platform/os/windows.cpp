#include "platform/os/qt_windows.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <list>

namespace os {

std::optional<WindowEntry> WindowList::find(WindowHandle h) const {
    if (h == 0) return std::nullopt;
    for (auto& w : windows())
        if (w.handle == h) return w;
    return std::nullopt;
}

namespace {

// Windows a window enumeration lists; popups, tool tips and the desktop are not.
bool listed(const QWidget& w) {
    switch (w.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
    case Qt::SplashScreen:
        return true;
    default:
        return false;
    }
}

bool isTopmost(const QWidget& w) {
    return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

class QtWindowList final : public QObject, public WindowList {
public:
    struct Entry {
        WindowHandle handle = 0;
        QPointer<QWidget> widget;
        WindowRole role = WindowRole::Program;
        std::uint64_t raisedAt = 0; // 0: never shown
        WindowHandle owner = 0;
        std::function<void()> onClosed;
        bool closing = false;
        bool watchesDialog = false;
        QEventLoop* modalLoop = nullptr; // the modal showing running, if any
        bool away = false;               // set aside for a pick: the showing goes on
    };

    std::vector<WindowEntry> windows() const override {
        auto* self = const_cast<QtWindowList*>(this);
        self->watch();
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (listed(*w)) self->entryFor(*w);
        std::vector<const Entry*> live;
        for (const auto& e : entries_)
            if (e.widget && listed(*e.widget)) live.push_back(&e);
        std::sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) {
            const bool ta = isTopmost(*a->widget), tb = isTopmost(*b->widget);
            if (ta != tb) return ta;
            if (a->raisedAt != b->raisedAt) return a->raisedAt > b->raisedAt;
            return a->handle > b->handle;
        });
        std::vector<WindowEntry> out;
        for (const Entry* e : live) {
            const QWidget& w = *e->widget;
            out.push_back({e->handle, w.windowTitle().toStdString(), e->role, w.isVisible(),
                           w.isEnabled(), isTopmost(w), e->owner});
        }
        return out;
    }

    bool setEnabled(WindowHandle h, bool enabled) override {
        QWidget* w = widget(h);
        if (!w) return false;
        w->setEnabled(enabled);
        return true;
    }

    bool setTopmost(WindowHandle h, bool on) override {
        Entry* e = entry(h);
        if (!e) return false;
        QWidget& w = *e->widget;
        if (isTopmost(w) == on) return true;
        // A window on screen changes only its native flag: setting the widget's
        // flags would hide it, and hiding a dialog ends its modal loop.
        if (w.isVisible() && w.windowHandle()) {
            Qt::WindowFlags flags = w.windowFlags();
            flags.setFlag(Qt::WindowStaysOnTopHint, on);
            w.overrideWindowFlags(flags);
            w.windowHandle()->setFlags(flags);
            // Either way it comes to the top of its group, as SetWindowPos puts it.
            w.raise();
            raise(*e);
            return true;
        }
        // Otherwise the widget's own flag, which hides a window: put it back as it was.
        const bool visible = w.isVisible();
        const QRect geometry = w.geometry();
        w.setWindowFlag(Qt::WindowStaysOnTopHint, on);
        setOwner(*e, e->owner);
        if (visible) {
            w.setGeometry(geometry);
            w.show();
        }
        return true;
    }

    bool activate(WindowHandle h) override {
        Entry* e = entry(h);
        if (!e) return false;
        QWidget& w = *e->widget;
        if (w.isMinimized())
            w.showNormal();
        else
            w.show();
        w.raise();
        w.activateWindow();
        raise(*e);
        return true;
    }

    bool hide(WindowHandle h) override {
        Entry* e = entry(h);
        if (!e) return false;
        e->away = false;
        // Already out of sight, it sends no hide event: its showing ends here.
        if (e->modalLoop && !e->widget->isVisible()) e->modalLoop->quit();
        e->widget->hide();
        return true;
    }

    bool setAside(WindowHandle h) override {
        Entry* e = entry(h);
        if (!e) return false;
        e->away = true;
        e->widget->hide();
        return true;
    }

    bool show(WindowHandle h, ShowMode mode, WindowHandle owner) override {
        Entry* e = entry(h);
        if (!e) return false;
        if (owner != 0) setOwner(*e, owner);
        e->away = false;
        QPointer<QWidget> w = e->widget;
        const auto toFront = [&] {
            w->show();
            w->raise();
            w->activateWindow();
            if (Entry* again = entry(h)) raise(*again);
        };
        if (mode == ShowMode::Modeless) {
            toFront();
            return true;
        }
        // Shown modal from inside its own modal showing (an insertion started
        // from the window that came back): that showing takes it back. A
        // second loop would nest one more level at every insertion, and a
        // dialog refuses a second exec.
        if (e->modalLoop) {
            w->setWindowModality(Qt::ApplicationModal);
            toFront();
            return true;
        }
        if (w->isVisible()) w->hide();
        w->setWindowModality(Qt::ApplicationModal);
        // Our own loop for dialogs too: QDialog::exec ends when the dialog is
        // hidden, even when it is only set aside for a pick.
        QEventLoop loop;
        e->modalLoop = &loop;
        QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        toFront();
        loop.exec(QEventLoop::DialogExec);
        for (auto& x : entries_)
            if (x.modalLoop == &loop) {
                x.modalLoop = nullptr;
                x.away = false;
            }
        if (w) w->setWindowModality(Qt::NonModal);
        return true;
    }

    bool whenClosed(WindowHandle h, std::function<void()> action) override {
        Entry* e = entry(h);
        if (!e) return false;
        e->onClosed = std::move(action);
        if (auto* d = qobject_cast<QDialog*>(e->widget.data()); d && !e->watchesDialog) {
            e->watchesDialog = true;
            QObject::connect(d, &QDialog::finished, this, [this, h] { closed(h); });
        }
        return true;
    }

    Entry& entryFor(QWidget& w) {
        for (auto& e : entries_)
            if (e.widget == &w) return e;
        std::erase_if(entries_, [](const Entry& e) { return !e.widget; });
        Entry e;
        e.handle = next_;
        next_ += 4;
        e.widget = &w;
        entries_.push_back(std::move(e));
        return entries_.back();
    }

    QWidget* widget(WindowHandle h) {
        Entry* e = entry(h);
        return e ? e->widget.data() : nullptr;
    }

    // Installed once there is an application to watch.
    void watch() {
        if (!filtering_ && QCoreApplication::instance()) {
            QCoreApplication::instance()->installEventFilter(this);
            filtering_ = true;
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* ev) override {
        const auto type = ev->type();
        if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Close &&
            type != QEvent::Hide)
            return false;
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !listed(*w)) return false;
        Entry& e = entryFor(*w);
        if (type == QEvent::Show || type == QEvent::WindowActivate) {
            raise(e);
        } else if (type == QEvent::Close) {
            // An accepted close hides the window at once; a refused one does not,
            // so the mark is dropped when the events of this round are done.
            e.closing = true;
            const WindowHandle h = e.handle;
            QMetaObject::invokeMethod(
                this,
                [this, h] {
                    if (Entry* x = entry(h)) x->closing = false;
                },
                Qt::QueuedConnection);
        } else { // Hide
            if (e.modalLoop && !e.away) e.modalLoop->quit();
            if (e.closing && !qobject_cast<QDialog*>(w)) { // Hide after Close
                e.closing = false;
                closed(e.handle);
            }
        }
        return false;
    }

private:
    Entry* entry(WindowHandle h) {
        if (h == 0) return nullptr;
        for (auto& e : entries_)
            if (e.handle == h) return e.widget ? &e : nullptr;
        return nullptr;
    }

    void raise(Entry& e) { e.raisedAt = ++counter_; }

    void setOwner(Entry& e, WindowHandle owner) {
        QWidget* o = owner == e.handle ? nullptr : widget(owner);
        e.owner = o ? owner : 0;
        e.widget->winId();
        QWindow* wh = e.widget->windowHandle();
        if (!wh) return;
        if (o) o->winId();
        wh->setTransientParent(o ? o->windowHandle() : nullptr);
    }

    void closed(WindowHandle h) {
        Entry* e = entry(h);
        if (!e || !e->onClosed) return;
        const auto action = e->onClosed; // the action may replace itself
        // Runs inside Qt's event delivery: nothing may escape to the event loop.
        try {
            action();
        } catch (...) {
        }
    }

    std::list<Entry> entries_; // a list: entries stay where they are while others come and go
    WindowHandle next_ = 0x10010;
    std::uint64_t counter_ = 0;
    bool filtering_ = false;
};

QtWindowList& qtList() {
    // Never destroyed: windows may outlive static destruction order.
    static auto* list = new QtWindowList;
    list->watch();
    return *list;
}

} // namespace

WindowList& windowList() {
    return qtList();
}

WindowHandle handleOf(QWidget& widget) {
    return qtList().entryFor(*widget.window()).handle;
}

QWidget* widgetOf(WindowHandle h) {
    return qtList().widget(h);
}

void registerHostMainWindow(QWidget& window) {
    qtList().entryFor(*window.window()).role = WindowRole::HostMain;
}

} // namespace os
