// Menus and toolbars of the host window as automation reaches them: the menu
// groups, each with its pull-down menus and toolbars, and the menu bar. Items
// run macros ("^C^CAnuloInserisci ": cancel twice, then the host command).
// The objects are handles: they stay valid to hold, and any call after the
// window or the item is gone throws ErroreHost, as does any refused call.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

#include <memory>
#include <string>
#include <vector>

namespace host {

class HostWindow;

// What DockStatus answers and Dock takes.
enum DockSide : int {
    acToolbarDockTop = 0,
    acToolbarDockBottom = 1,
    acToolbarDockLeft = 2,
    acToolbarDockRight = 3,
    acToolbarFloating = 4,
};

// The menus and toolbars a window's menu group holds, in the order they were added.
struct MenuGroupState {
    std::string name;
    std::vector<QPointer<QMenu>> menus;
    std::vector<QPointer<QToolBar>> toolbars;
};

class PopupMenuItem {
public:
    PopupMenuItem(QPointer<HostWindow> w, QPointer<QAction> a) : w_(w), a_(a) {}
    std::string Label() const;
    std::string Macro() const;
    bool isSeparator() const;
    QAction* action() const { return a_; }

private:
    QAction& checked() const;
    QPointer<HostWindow> w_;
    QPointer<QAction> a_;
};

class PopupMenu {
public:
    PopupMenu(QPointer<HostWindow> w, QPointer<QMenu> m) : w_(w), m_(m) {}
    std::string Name() const;
    int Count() const;
    PopupMenuItem Item(int index) const;
    // An index past the last item appends; a negative one is refused.
    PopupMenuItem AddMenuItem(int index, const std::string& label, const std::string& macro);
    PopupMenuItem AddSeparator(int index);
    // Puts the menu into the window's menu bar before the menu at index (past
    // the last one: at the end); refused when the menu is there already.
    void InsertInMenuBar(int index);
    void RemoveFromMenuBar();
    bool OnMenuBar() const;
    QMenu* menu() const { return m_; }

private:
    QMenu& checked() const;
    QPointer<HostWindow> w_;
    QPointer<QMenu> m_;
};

class PopupMenus {
public:
    explicit PopupMenus(QPointer<HostWindow> w) : w_(w) {}
    PopupMenu Add(const std::string& name);
    int Count() const;
    PopupMenu Item(int index) const;

private:
    QPointer<HostWindow> w_;
};

class ToolbarItem {
public:
    ToolbarItem(QPointer<HostWindow> w, QPointer<QAction> a) : w_(w), a_(a) {}
    std::string Name() const;
    std::string HelpString() const;
    std::string Macro() const;
    bool isSeparator() const;
    // Small and large picture of the button: BMP files (Windows or native paths).
    void SetBitmaps(const std::string& smallBitmap, const std::string& largeBitmap);
    std::string smallBitmap() const;
    std::string largeBitmap() const;
    QAction* action() const { return a_; }

private:
    QAction& checked() const;
    QPointer<HostWindow> w_;
    QPointer<QAction> a_;
};

class Toolbar {
public:
    Toolbar(QPointer<HostWindow> w, QPointer<QToolBar> t) : w_(w), t_(t) {}
    std::string Name() const;
    int Count() const;
    ToolbarItem Item(int index) const;
    // An index past the last item appends; a negative one is refused. Flyouts
    // are not offered: a flyout button is refused.
    ToolbarItem AddToolbarButton(int index, const std::string& name, const std::string& helpString,
                                 const std::string& macro, bool flyout);
    ToolbarItem AddSeparator(int index);

    bool Visible() const;
    void Visible(bool);
    // Position in pixels: on the screen while floating, in the window while
    // docked. Set while docked, it is where the toolbar goes when it floats.
    int Left() const;
    void Left(int);
    int Top() const;
    void Top(int);
    int DockStatus() const; // DockSide
    void Dock(int side);    // 0 to 3 dock on that side, 4 floats; others refused
    void Float(int top, int left);
    QToolBar* toolbar() const { return t_; }

private:
    QToolBar& checked() const;
    QPointer<HostWindow> w_;
    QPointer<QToolBar> t_;
};

class Toolbars {
public:
    explicit Toolbars(QPointer<HostWindow> w) : w_(w) {}
    Toolbar Add(const std::string& name);
    int Count() const;
    Toolbar Item(int index) const;

private:
    QPointer<HostWindow> w_;
};

class MenuGroup {
public:
    explicit MenuGroup(QPointer<HostWindow> w) : w_(w) {}
    std::string Name() const;
    PopupMenus Menus() const { return PopupMenus(w_); }
    host::Toolbars Toolbars() const { return host::Toolbars(w_); }

private:
    QPointer<HostWindow> w_;
};

class MenuGroups {
public:
    explicit MenuGroups(QPointer<HostWindow> w) : w_(w) {}
    int Count() const;
    MenuGroup Item(int index) const; // the host has one group, "ACAD"

private:
    QPointer<HostWindow> w_;
};

class MenuBar {
public:
    explicit MenuBar(QPointer<HostWindow> w) : w_(w) {}
    int Count() const; // the pull-down menus on the window's menu bar
    PopupMenu Item(int index) const;

private:
    QPointer<HostWindow> w_;
};

} // namespace host
