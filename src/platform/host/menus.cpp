/*
 * Carries out automation calls on menus and toolbars directly on the window's Qt widgets, with no
 * second model beside them. A handle first goes through its checked(), which turns a dead window
 * or widget into ErroreHost, and then reads or changes the QAction, QMenu or QToolBar itself.
 * Macros, help texts, picture paths and wished positions travel as dynamic properties on those
 * objects, so handles to the same item see the same values. Menus and toolbars added here are also
 * listed in the window's menuGroup(), and Count() sweeps destroyed ones out of that list before an
 * index is used.
 */
#include "platform/host/menus.h"

#include "platform/cad/host_error.h"
#include "platform/host/guard.h"
#include "platform/host/host_window.h"
#include "platform/os/paths.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace host {

namespace {

using cad::ErroreHost;

// Keys of the dynamic properties. Writer and reader must share the constant: Qt answers an unknown
// key with an invalid QVariant and no error.
const char* kMacro = "anuloMacro";
const char* kHelp = "anuloHelp";
const char* kSmall = "anuloSmallBitmap";
const char* kLarge = "anuloLargeBitmap";
// The position asked for through Left, Top or Float. Dock tests whether it is set before it floats
// a toolbar.
const char* kLeft = "anuloLeft";
const char* kTop = "anuloTop";

// The QPointer turns null when the window is destroyed, so a handle kept too long ends in an
// exception and not in a dangling reference.
HostWindow& windowOf(const QPointer<HostWindow>& w) {
    if (!w) throw ErroreHost("la finestra del CAD non è più aperta", ErroreHost::Kind::Erased);
    return *w;
}

[[noreturn]] void refuse(const std::string& what) {
    throw ErroreHost(what, ErroreHost::Kind::Failed);
}

// For insertions only, where an index past the end is valid and appends. The Item calls test both
// ends themselves.
int checkedIndex(int index) {
    if (index < 0) refuse("indice non valido");
    return index;
}

// The action that runs a macro through the window, whatever it throws.
QAction* macroAction(HostWindow& w, const std::string& label, const std::string& macro) {
    // Made without a parent: insertAt gives it one, so each caller has to pass the action on to
    // it.
    auto* a = new QAction(QString::fromStdString(label));
    a->setProperty(kMacro, QString::fromStdString(macro));
    QPointer<HostWindow> pw(&w);
    // The window is the context object, so the connection ends with it. The macro that runs is the
    // copy captured here; the property only serves to read it back.
    QObject::connect(a, &QAction::triggered, &w, [pw, macro] {
        guarded("macro", [&] {
            if (pw) pw->runMacro(macro);
        });
    });
    return a;
}

// With three actions, index 1 places the new one before the second, and 3 or more appends it.
// Separators count as positions.
void insertAt(QWidget& owner, int index, QAction* a) {
    const auto list = owner.actions();
    if (index < list.size())
        owner.insertAction(list.at(index), a);
    else
        owner.addAction(a);
    // Adding an action to a widget does not hand over ownership. With this parent it dies with its
    // menu or toolbar, and the handles' QPointers turn null.
    a->setParent(&owner);
}

// A property never set gives an empty string, so a button without pictures answers "" and does not
// throw.
std::string text(const QVariant& v) {
    return v.toString().toStdString();
}

// Loads a BMP file named as the program names it.
QPixmap bitmap(const std::string& path) {
    const QString native = QString::fromStdString(os::nativePath(path));
    QImageReader reader(native, "bmp");
    QImage img = reader.read();
    // The message names the file as this system writes it, not as the caller spelt it.
    if (img.isNull()) refuse("immagine bitmap non leggibile: \"" + native.toStdString() + "\"");
    return QPixmap::fromImage(img);
}

// The reverse of DockStatus for the docked sides. Floating would fall into the default, so Dock
// deals with it before calling this.
Qt::ToolBarArea areaOf(int side) {
    switch (side) {
    case acToolbarDockBottom:
        return Qt::BottomToolBarArea;
    case acToolbarDockLeft:
        return Qt::LeftToolBarArea;
    case acToolbarDockRight:
        return Qt::RightToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

// Qt's own state is asked and no flag is kept, so a toolbar the user dragged off the window counts
// as well.
bool floating(const QToolBar& t) {
    return t.isWindow();
}

} // namespace

// ---- menu items ------------------------------------------------------------------------

QAction& PopupMenuItem::checked() const {
    // The window is tested first: its children die with it, and the caller should then hear that
    // the window is closed, not that an item was deleted.
    windowOf(w_);
    if (!a_) throw ErroreHost("voce di menu eliminata", ErroreHost::Kind::Erased);
    return *a_;
}
std::string PopupMenuItem::Label() const {
    return checked().text().toStdString();
}
std::string PopupMenuItem::Macro() const {
    return text(checked().property(kMacro));
}
bool PopupMenuItem::isSeparator() const {
    return checked().isSeparator();
}

// ---- pull-down menus -------------------------------------------------------------------

QMenu& PopupMenu::checked() const {
    windowOf(w_);
    if (!m_) throw ErroreHost("menu eliminato", ErroreHost::Kind::Erased);
    return *m_;
}

std::string PopupMenu::Name() const {
    return checked().title().toStdString();
}
int PopupMenu::Count() const {
    return static_cast<int>(checked().actions().size());
}

PopupMenuItem PopupMenu::Item(int index) const {
    const auto list = checked().actions();
    if (index < 0 || index >= list.size())
        throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    return PopupMenuItem(w_, list.at(index));
}

PopupMenuItem PopupMenu::AddMenuItem(int index, const std::string& label,
                                     const std::string& macro) {
    // Every check comes before the action is made, so a refused call leaves the menu as it was.
    QMenu& m = checked();
    checkedIndex(index);
    if (label.empty()) refuse("etichetta della voce vuota");
    QAction* a = macroAction(*w_, label, macro);
    insertAt(m, index, a);
    return PopupMenuItem(w_, a);
}

PopupMenuItem PopupMenu::AddSeparator(int index) {
    QMenu& m = checked();
    checkedIndex(index);
    auto* a = new QAction(&m);
    a->setSeparator(true);
    insertAt(m, index, a);
    return PopupMenuItem(w_, a);
}

void PopupMenu::InsertInMenuBar(int index) {
    QMenu& m = checked();
    checkedIndex(index);
    // Qt would quietly move a menu that is already on the bar, so this case is caught beforehand.
    if (OnMenuBar()) refuse("il menu è già nella barra dei menu");
    QMenuBar* bar = w_->menuBar();
    const auto list = bar->actions();
    if (index < list.size())
        bar->insertMenu(list.at(index), &m);
    else
        bar->addMenu(&m);
}

void PopupMenu::RemoveFromMenuBar() {
    QMenu& m = checked();
    if (!OnMenuBar()) refuse("il menu non è nella barra dei menu");
    // Only the menu's action leaves the bar. The QMenu lives on and can be inserted again.
    w_->menuBar()->removeAction(m.menuAction());
}

bool PopupMenu::OnMenuBar() const {
    QMenu& m = checked();
    return w_->menuBar()->actions().contains(m.menuAction());
}

PopupMenu PopupMenus::Add(const std::string& name) {
    HostWindow& w = windowOf(w_);
    if (QString::fromStdString(name).trimmed().isEmpty()) refuse("nome del menu vuoto");
    // The window owns the menu and the group's list merely watches it. It shows nowhere until
    // InsertInMenuBar puts it on the bar.
    auto* m = new QMenu(QString::fromStdString(name), &w);
    m->setObjectName(QString::fromStdString(name));
    w.menuGroup().menus.emplace_back(m);
    return PopupMenu(w_, m);
}

int PopupMenus::Count() const {
    // Const for the handle, yet it trims the shared list, and later indexes close up. If the
    // second of three menus was destroyed, the answer is 2 and the third menu is now at index 1.
    auto& menus = windowOf(w_).menuGroup().menus;
    std::erase_if(menus, [](const QPointer<QMenu>& m) { return !m; });
    return static_cast<int>(menus.size());
}

PopupMenu PopupMenus::Item(int index) const {
    // Must come before the list is indexed, as it removes the null entries.
    const int n = Count();
    if (index < 0 || index >= n)
        throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    return PopupMenu(w_, windowOf(w_).menuGroup().menus[index]);
}

// ---- toolbar buttons -------------------------------------------------------------------

QAction& ToolbarItem::checked() const {
    windowOf(w_);
    if (!a_) throw ErroreHost("pulsante eliminato", ErroreHost::Kind::Erased);
    return *a_;
}
std::string ToolbarItem::Name() const {
    return checked().text().toStdString();
}
std::string ToolbarItem::HelpString() const {
    return text(checked().property(kHelp));
}
std::string ToolbarItem::Macro() const {
    return text(checked().property(kMacro));
}
bool ToolbarItem::isSeparator() const {
    return checked().isSeparator();
}
std::string ToolbarItem::smallBitmap() const {
    return text(checked().property(kSmall));
}
std::string ToolbarItem::largeBitmap() const {
    return text(checked().property(kLarge));
}

void ToolbarItem::SetBitmaps(const std::string& smallBitmap, const std::string& largeBitmap) {
    QAction& a = checked();
    if (a.isSeparator()) refuse("un separatore non ha immagini");
    // Both files are loaded before anything is set, so an unreadable one leaves the old icon and
    // paths in place.
    const QPixmap small = bitmap(smallBitmap);
    const QPixmap large = bitmap(largeBitmap);
    // The buttons are small: the large picture joins only at a size of its own, as a
    // large one of the same size would take the small one's place (Modifica and Recupera
    // would show Inserisci's picture).
    QIcon icon(small);
    if (large.size() != small.size()) icon.addPixmap(large);
    a.setIcon(icon);
    // Kept as the program spelt them, so the getters do not answer with the native path.
    a.setProperty(kSmall, QString::fromStdString(smallBitmap));
    a.setProperty(kLarge, QString::fromStdString(largeBitmap));
}

// ---- toolbars --------------------------------------------------------------------------

QToolBar& Toolbar::checked() const {
    windowOf(w_);
    if (!t_) throw ErroreHost("barra degli strumenti eliminata", ErroreHost::Kind::Erased);
    return *t_;
}

std::string Toolbar::Name() const {
    return checked().windowTitle().toStdString();
}
int Toolbar::Count() const {
    return static_cast<int>(checked().actions().size());
}

ToolbarItem Toolbar::Item(int index) const {
    const auto list = checked().actions();
    if (index < 0 || index >= list.size())
        throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    return ToolbarItem(w_, list.at(index));
}

ToolbarItem Toolbar::AddToolbarButton(int index, const std::string& name,
                                      const std::string& helpString, const std::string& macro,
                                      bool flyout) {
    QToolBar& t = checked();
    checkedIndex(index);
    if (flyout) refuse("pulsanti a comparsa non disponibili");
    if (name.empty()) refuse("nome del pulsante vuoto");
    QAction* a = macroAction(*w_, name, macro);
    a->setToolTip(QString::fromStdString(name));
    a->setStatusTip(QString::fromStdString(helpString));
    // HelpString() reads this property and not the status tip, so the two have to be set together.
    a->setProperty(kHelp, QString::fromStdString(helpString));
    insertAt(t, index, a);
    return ToolbarItem(w_, a);
}

ToolbarItem Toolbar::AddSeparator(int index) {
    QToolBar& t = checked();
    checkedIndex(index);
    auto* a = new QAction(&t);
    a->setSeparator(true);
    insertAt(t, index, a);
    return ToolbarItem(w_, a);
}

bool Toolbar::Visible() const {
    // Not isVisible(), which is also false for a toolbar nobody hid while the window itself is not
    // shown.
    return !checked().isHidden();
}
void Toolbar::Visible(bool on) {
    checked().setVisible(on);
}

int Toolbar::Left() const {
    QToolBar& t = checked();
    // A floating toolbar is a window, so pos() is in screen coordinates. A docked one is measured
    // from the main window's corner.
    if (floating(t)) return t.pos().x();
    return t.mapTo(w_.data(), QPoint()).x();
}

int Toolbar::Top() const {
    QToolBar& t = checked();
    if (floating(t)) return t.pos().y();
    return t.mapTo(w_.data(), QPoint()).y();
}

void Toolbar::Left(int x) {
    QToolBar& t = checked();
    t.setProperty(kLeft, x);
    // A docked toolbar stays put, since the window's layout decides its place.
    if (floating(t)) t.move(x, t.pos().y());
}

void Toolbar::Top(int y) {
    QToolBar& t = checked();
    t.setProperty(kTop, y);
    if (floating(t)) t.move(t.pos().x(), y);
}

int Toolbar::DockStatus() const {
    QToolBar& t = checked();
    if (floating(t)) return acToolbarFloating;
    switch (w_->toolBarArea(&t)) {
    case Qt::BottomToolBarArea:
        return acToolbarDockBottom;
    case Qt::LeftToolBarArea:
        return acToolbarDockLeft;
    case Qt::RightToolBarArea:
        return acToolbarDockRight;
    default:
        return acToolbarDockTop;
    }
}

void Toolbar::Dock(int side) {
    QToolBar& t = checked();
    // Relies on the DockSide values running from 0 to 4 without a gap.
    if (side < acToolbarDockTop || side > acToolbarFloating) refuse("lato di aggancio non valido");
    if (side == acToolbarFloating) {
        // Each coordinate falls back on its own. With only Left set to 200 and the toolbar's
        // corner at screen position (50, 80), it floats at left 200, top 80. Float takes the top
        // first.
        const QVariant l = t.property(kLeft), tp = t.property(kTop);
        const QPoint at = t.mapToGlobal(QPoint());
        return Float(tp.isValid() ? tp.toInt() : at.y(), l.isValid() ? l.toInt() : at.x());
    }
    // Read before setWindowFlags, which hides the widget; the last line of this method restores
    // the state.
    const bool visible = !t.isHidden();
    if (floating(t)) t.setWindowFlags(Qt::Widget);
    w_->addToolBar(areaOf(side), &t);
    t.setOrientation(side == acToolbarDockLeft || side == acToolbarDockRight ? Qt::Vertical
                                                                             : Qt::Horizontal);
    t.setVisible(visible);
}

void Toolbar::Float(int top, int left) {
    QToolBar& t = checked();
    // Where no screen is any more (a monitor taken away, a place typed by hand)
    // the toolbar would be out of reach: it floats at the main screen's corner.
    if (!QGuiApplication::screenAt(QPoint(left, top)))
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The available geometry leaves out areas the system reserves, such as a task bar.
            left = screen->availableGeometry().left();
            top = screen->availableGeometry().top();
        }
    const bool visible = !t.isHidden();
    if (!floating(t)) {
        // The window's layout has to let go of the toolbar before it becomes a tool window. It
        // remains the main window's child and is destroyed with it. setParent hides it, hence the
        // state saved above.
        w_->removeToolBar(&t);
        t.setParent(w_.data(), Qt::Tool);
    }
    // Records the place really used, even when it was moved to the screen's corner, so floating
    // again after docking returns there unless Left or Top changes it.
    t.setProperty(kLeft, left);
    t.setProperty(kTop, top);
    t.setOrientation(Qt::Horizontal);
    t.move(left, top);
    t.setVisible(visible);
}

Toolbar Toolbars::Add(const std::string& name) {
    HostWindow& w = windowOf(w_);
    if (QString::fromStdString(name).trimmed().isEmpty()) refuse("nome della barra vuoto");
    auto* t = new QToolBar(QString::fromStdString(name), &w);
    t->setObjectName(QString::fromStdString(name));
    w.addToolBar(Qt::TopToolBarArea, t);
    t->show(); // a new toolbar is on screen, as in the host it stands for
    w.menuGroup().toolbars.emplace_back(t);
    return Toolbar(w_, t);
}

int Toolbars::Count() const {
    // Sweeps the list as PopupMenus::Count does, so Item has to call this before it indexes.
    auto& bars = windowOf(w_).menuGroup().toolbars;
    std::erase_if(bars, [](const QPointer<QToolBar>& t) { return !t; });
    return static_cast<int>(bars.size());
}

Toolbar Toolbars::Item(int index) const {
    const int n = Count();
    if (index < 0 || index >= n)
        throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    return Toolbar(w_, windowOf(w_).menuGroup().toolbars[index]);
}

// ---- groups and the menu bar -----------------------------------------------------------

std::string MenuGroup::Name() const {
    return windowOf(w_).menuGroup().name;
}

int MenuGroups::Count() const {
    // Called for its exception alone: a closed window has no count to give.
    windowOf(w_);
    return 1;
}

MenuGroup MenuGroups::Item(int index) const {
    windowOf(w_);
    if (index != 0) throw ErroreHost("gruppo di menu inesistente", ErroreHost::Kind::NotFound);
    return MenuGroup(w_);
}

// Actions without a submenu are passed over. Item filters the same way, and the two must stay
// alike for its indexes to match this count.
int MenuBar::Count() const {
    const auto list = windowOf(w_).menuBar()->actions();
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](QAction* a) { return a->menu() != nullptr; }));
}

PopupMenu MenuBar::Item(int index) const {
    std::vector<QMenu*> menus;
    for (QAction* a : windowOf(w_).menuBar()->actions())
        if (a->menu()) menus.push_back(a->menu());
    if (index < 0 || index >= static_cast<int>(menus.size()))
        throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    // The bar is read and not the group's list, so menus that PopupMenus::Add did not make are
    // reached too.
    return PopupMenu(w_, menus[index]);
}

} // namespace host
