/*
 * Wires the widgets of the main window to the application and carries work both ways. User actions
 * from menus, tabs and buttons run inside guarded, while typed text goes to the running prompt, or
 * to runCommand when none waits. Program requests raise onWindowRequest, which queues one
 * synchronize call; that call moves the view to the active drawing, writes its new command line
 * texts and runs its zoom, regen and command requests in order. The constructor puts an input
 * provider and a listener into the shared application state, and the destructor has to take them
 * out, since they point back to the window.
 */
#include "platform/host/host_window.h"

#include "platform/os/file_dialogs.h"
#include "platform/os/qt_windows.h"

#include "platform/cad/document_state.h"
#include "platform/host/guard.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace host {

namespace {

// The destructor clears this only when it still names the dying window, so closing an older window
// leaves the newer one current.
HostWindow* g_current = nullptr;
std::vector<HostWindow*> g_windows; // every live window, oldest first

// Upper-casing happens on the QString, before the conversion to UTF-8, so accented letters are
// raised too.
std::string upperTrimmed(const QString& s) {
    return s.trimmed().toUpper().toStdString();
}

const char* kZoomOptions = "Specificare un'opzione [Estensioni]: ";

} // namespace

HostWindow::HostWindow(cad::Application app, QWidget* parent)
    : QMainWindow(parent), app_(std::move(app)) {
    setObjectName("CADIntegrato");
    // The open drawings as tabs above the one view that shows the active drawing.
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabs_ = new QTabBar(centre);
    tabs_->setObjectName("schedeDisegni");
    tabs_->setDocumentMode(true);
    tabs_->setExpanding(false);
    tabs_->setTabsClosable(true);
    view_ = new DrawingView(app_, centre);
    column->addWidget(tabs_);
    column->addWidget(view_, 1);
    setCentralWidget(centre);
    // The tab index is used directly as an index into Documents().all(), so the tabs must keep the
    // order of that list. Qt reports -1 when the last tab goes, hence the lower bound.
    QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        guarded("schede", [&] {
            const auto docs = app_.Documents().all();
            if (i >= 0 && i < static_cast<int>(docs.size())) app_.ActiveDocument(docs[i]);
            synchronize();
        });
    });
    QObject::connect(tabs_, &QTabBar::tabCloseRequested, this, [this](int i) {
        guarded("chiudi", [&] {
            const auto docs = app_.Documents().all();
            if (i >= 0 && i < static_cast<int>(docs.size())) closeDrawing(docs[i]);
        });
    });

    pane_ = new CommandLinePane(this);
    auto* dock = new QDockWidget("Riga di comando", this);
    dock->setObjectName("dockRigaComando");
    // The closable feature is left out, so the user can move or float the command line but not
    // close it.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(pane_);
    pane_->setMinimumHeight(110);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    resizeDocks({dock}, {130}, Qt::Vertical);

    coords_ = new QLabel(this);
    coords_->setObjectName("coordinate");
    coords_->setMinimumWidth(260);
    statusBar()->addWidget(coords_);
    snapSwitch_ = new QToolButton(this);
    snapSwitch_->setObjectName("snapAdOggetto");
    snapSwitch_->setText("SNAP");
    snapSwitch_->setToolTip("Snap ad oggetto (F3)");
    snapSwitch_->setCheckable(true);
    statusBar()->addPermanentWidget(snapSwitch_);
    QObject::connect(snapSwitch_, &QToolButton::toggled, this,
                     [this](bool on) { guarded("snap", [&] { view_->setSnapsOn(on); }); });
    const std::pair<const char*, SnapMode> modes[] = {{"Fine", SnapEndpoint},
                                                      {"Medio", SnapMidpoint},
                                                      {"Centro", SnapCenter},
                                                      {"Intersezione", SnapIntersection},
                                                      {"Vicino", SnapNearest}};
    for (const auto& [label, mode] : modes) {
        auto* b = new QToolButton(this);
        b->setText(label);
        b->setObjectName(QString("snap") + label);
        b->setCheckable(true);
        statusBar()->addPermanentWidget(b);
        // The lambda outlives the loop and its local array, so it captures its own copy of the
        // mode.
        const SnapMode m = mode;
        QObject::connect(b, &QToolButton::toggled, this, [this, m](bool on) {
            guarded("snap", [&] {
                // Sets or clears this button's bit only; the other snap modes stay as they are.
                view_->setSnapModes(on ? view_->snapModes() | m : view_->snapModes() & ~m);
            });
        });
        snapButtons_.emplace_back(b, mode);
    }
    // Snap settings changed in the view itself come back to the buttons here, so both show the
    // same state.
    view_->onSnapSettingsChanged = [this] { updateSnapButtons(); };
    updateSnapButtons();

    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Nuovo", QKeySequence::New, this,
                    [this] { guarded("nuovo", [&] { newDrawing(); }); });
    file->addAction("&Apri...", QKeySequence::Open, this, [this] {
        guarded("apri", [&] {
            // The actions read askPath when they are triggered, so it may be assigned after the
            // menu is built, and replaced later.
            const std::string path = askPath(false, {});
            if (!path.empty()) openDrawing(path);
        });
    });
    file->addAction("&Salva", QKeySequence::Save, this,
                    [this] { guarded("salva", [&] { saveDrawing(app_.ActiveDocument()); }); });
    file->addAction("Salva &con nome...", QKeySequence::SaveAs, this, [this] {
        guarded("salva con nome", [&] { saveDrawingAs(app_.ActiveDocument()); });
    });
    file->addAction("C&hiudi", QKeySequence::Close, this,
                    [this] { guarded("chiudi", [&] { closeDrawing(app_.ActiveDocument()); }); });
    file->addSeparator();
    file->addAction("&Esci", QKeySequence::Quit, this,
                    [this] { guarded("esci", [&] { quit(); }); });
    askPath = [this](bool forSaving, const std::string& suggested) {
        os::FileDialogRequest r;
        r.title = forSaving ? "Salva disegno con nome" : "Apri disegno";
        r.filter = "Disegni DXF (*.dxf)|*.dxf";
        r.defaultExtension = "dxf";
        r.initialFolder = suggested;
        r.fileName = suggested;
        r.owner = os::handleOf(*this);
        return forSaving ? os::fileDialogs().saveFile(r) : os::fileDialogs().openFile(r);
    };

    QMenu* viewMenu = menuBar()->addMenu("&Visualizza");
    viewMenu->addAction("Zoom &estensioni", this,
                        [this] { guarded("zoom", [&] { view_->zoomExtents(); }); });
    viewMenu->addAction("&Rigenera", this,
                        [this] { guarded("rigenera", [&] { view_->regen(); }); });

    // Pointer, keys and typing reach the prompt when one is running, else the
    // command line's own commands.
    view_->onPointerMoved = [this](const cad::Point& p) {
        // The third figure is a constant: a pointer at (12.5, 3) shows as "12.5000, 3.0000,
        // 0.0000".
        coords_->setText(QString::asprintf("%.4f, %.4f, %.4f", p.x, p.y, 0.0));
    };
    view_->onEscape = [this] {
        // A running prompt writes its own "*Annulla*" when cancelled, so the lines below are only
        // for the idle command line.
        if (input_->active()) return input_->cancel();
        pendingCommand_.clear();
        pane_->setPrompt({});
        pane_->write("*Annulla*\n");
    };
    view_->onEnter = [this] {
        // The text is taken and the input line cleared before anything runs, so the line is
        // already empty whatever the command then does.
        const QString typed = pane_->input()->text();
        pane_->input()->clear();
        if (input_->active()) {
            if (typed.trimmed().isEmpty())
                input_->enter();
            else
                input_->submit(typed);
        } else {
            runCommand(typed);
        }
    };
    view_->onTyping = [this](const QString& t) { pane_->typeAhead(t); };
    pane_->onSubmit = [this](const QString& typed) {
        if (!input_->active()) return runCommand(typed);
        if (typed.trimmed().isEmpty())
            input_->enter();
        else
            input_->submit(typed);
    };
    pane_->onEscape = [this] { view_->onEscape(); };

    // The callbacks above use input_ without a null check, so it has to exist before the window
    // handles its first event.
    input_ = std::make_shared<InteractiveInput>(*this);
    app_.setInputProvider(input_);
    if (auto s = app_.state()) {
        s->onWindowRequest = [this] {
            // A burst of requests queues a single call. It runs from the event loop, after the
            // program code that asked has returned, and Qt drops it if the window is destroyed
            // first.
            if (syncQueued_) return;
            syncQueued_ = true;
            QMetaObject::invokeMethod(
                this, [this] { guarded("richieste", [&] { synchronize(); }); },
                Qt::QueuedConnection);
        };
    }
    resize(1280, 800);
    g_current = this;
    g_windows.push_back(this);
    // The host search finds this window whatever drawing its title names.
    os::registerHostMainWindow(*this);
    // Gives the new window its title, tabs and any texts already written, without waiting for a
    // first request.
    synchronize();
}

HostWindow::~HostWindow() {
    // Ends a waiting prompt while the command line pane still exists, because cancelling writes to
    // it. The code that waits in ask resumes later and checks whether the window is still there.
    input_->cancel();
    if (auto s = app_.state()) {
        s->onWindowRequest = nullptr;
        // The provider is removed only if it is this window's own; one installed since by another
        // window stays.
        if (s->input == input_) s->input = nullptr;
    }
    if (g_current == this) g_current = nullptr;
    std::erase(g_windows, this);
}

HostWindow* HostWindow::current() {
    return g_current;
}

HostWindow* HostWindow::forApplication(const cad::Application& app) {
    // Without this check an application with no state would match any window whose application has
    // none either.
    if (!app.state()) return nullptr;
    // The newest first: a window opened later for the same application serves it.
    for (auto it = g_windows.rbegin(); it != g_windows.rend(); ++it)
        if ((*it)->app_.state() == app.state()) return *it;
    return nullptr;
}

// ---- what the program asked -----------------------------------------------------------

std::size_t& HostWindow::shownCount(const std::shared_ptr<cad::DocumentState>& d) {
    // Entries of closed drawings are dropped first. The reference returned points into the vector,
    // so it holds only until the next call, which may erase or add entries.
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(),
                                [](const auto& e) { return e.first.expired(); }),
                 shown_.end());
    for (auto& e : shown_)
        if (e.first.lock() == d) return e.second;
    // A drawing seen for the first time starts at zero, so the texts written before it was shown
    // appear as well.
    shown_.emplace_back(d, 0);
    return shown_.back().second;
}

void HostWindow::flushCommandLine(const std::string& skipTrailing) {
    auto doc = view_->document();
    if (!doc) return;
    std::size_t& shown = shownCount(doc);
    const auto& lines = doc->commandLine;
    std::size_t end = lines.size();
    // Only a last text not yet shown can be left out. With 5 texts, 3 shown and the fifth equal to
    // skipTrailing, end becomes 4 and just the fourth is written.
    if (!skipTrailing.empty() && end > shown && lines[end - 1] == skipTrailing) --end;
    for (; shown < end; ++shown)
        pane_->write(lines[shown]);
    // The text left out counts as shown too, otherwise the next synchronize would write it into
    // the history.
    shown = lines.size();
}

void HostWindow::dropPendingCommand() {
    pendingCommand_.clear();
    pane_->setPrompt({});
}

void HostWindow::synchronize() {
    // Lowered before the work starts, so a request made while this runs queues another call
    // instead of being lost.
    syncQueued_ = false;
    // Comes first: the texts and requests below are read from the drawing the view shows.
    view_->syncDocument();
    // Texts written while a prompt waits belong to the history above it.
    if (!input_->active())
        flushCommandLine({});
    else if (auto doc = view_->document()) {
        std::size_t& shown = shownCount(doc);
        for (; shown < doc->commandLine.size(); ++shown)
            pane_->write(doc->commandLine[shown]);
    }
    std::vector<cad::ViewRequest> requests;
    // Swapping empties the shared list at once. Requests made while these are carried out land in
    // the empty list and wait for the next call, and the loop below walks a local list nobody else
    // changes.
    if (auto s = app_.state()) requests.swap(s->requests);
    if (auto doc = view_->document()) {
        requests.insert(requests.end(), doc->requests.begin(), doc->requests.end());
        // Cleared before the requests run, so those added meanwhile are not wiped.
        doc->requests.clear();
    }
    // Regens asked for one after another are one regen.
    bool regenPending = false;
    // The order between regens and other requests is kept: Regen, Regen, ZoomExtents, Regen
    // becomes one regen, the zoom, then the regen after the loop.
    for (const auto& r : requests) {
        if (r.kind == cad::ViewRequest::Regen) {
            regenPending = true;
            continue;
        }
        if (regenPending) view_->regen();
        regenPending = false;
        switch (r.kind) {
        // Not reached, since regens are taken out above; it keeps the switch complete over the
        // request kinds.
        case cad::ViewRequest::Regen:
            break;
        case cad::ViewRequest::ZoomCenter:
            view_->zoomCenter(r.center, r.magnification);
            break;
        case cad::ViewRequest::ZoomExtents:
            view_->zoomExtents();
            break;
        case cad::ViewRequest::Command:
            sendCommand(r.command);
            break;
        }
    }
    if (regenPending) view_->regen();
    // Title and tabs come last, so they reflect what the requests did.
    updateTitle();
    updateTabs();
}

// Translates macro characters into what sendCommand understands. "^C^C_ZOOM;E" becomes two
// cancels, "_ZOOM", a line end and "E": sendCommand cancels, starts ZOOM, then passes "E" as its
// option.
void HostWindow::runMacro(const std::string& macro) {
    // "^C" in a macro is Ctrl+C, as character 3 is: both cancel what runs.
    std::string text;
    for (std::size_t i = 0; i < macro.size(); ++i) {
        // A "^" at the end of the macro or before another letter is kept as an ordinary character.
        if (macro[i] == '^' && i + 1 < macro.size() &&
            (macro[i + 1] == 'C' || macro[i + 1] == 'c')) {
            text += '\x03';
            ++i;
        } else if (macro[i] == ';') {
            text += '\n';
        } else {
            text += macro[i];
        }
    }
    sendCommand(text);
}

// Feeds the text word by word as if typed: blanks and line ends both finish a word, so "ZOOM E" is
// a command followed by its option.
void HostWindow::sendCommand(const std::string& text) {
    std::string pending;
    bool escaped = false;
    // A run of cancels with nothing running says so once, where it stands in
    // the text: a macro's "^C^C" before the command it leads.
    const auto saidCancelled = [&] {
        // Says nothing when a prompt was running, because the prompt has reported its own
        // cancellation.
        if (escaped && !input_->active()) pane_->write("*Annulla*\n");
        escaped = false;
    };
    for (char c : text) {
        // The first character after a run of cancels writes the message, so it appears above the
        // echo of the command that follows.
        if (c != 27 && c != 3) saidCancelled();
        if (c == 27 || c == 3) {
            // Escape cancels a running prompt, as a key press would.
            pending.clear();
            if (input_->active()) {
                input_->cancel();
            } else {
                escaped = true;
                pendingCommand_.clear();
                pane_->setPrompt({});
            }
        } else if (c == '\n' || c == '\r' || c == ' ') {
            // Two separators in a row hand over an empty word, which runCommand ignores.
            runCommand(QString::fromStdString(pending));
            pending.clear();
        } else {
            // Bytes are collected one at a time, yet UTF-8 letters stay whole, because the
            // separators and cancels are ASCII and never occur inside a multi-byte letter.
            pending += c;
        }
    }
    saidCancelled();
    // The last word runs even without a line end after it.
    if (!pending.empty()) runCommand(QString::fromStdString(pending));
}

void HostWindow::runCommand(const QString& text) {
    // Checked before anything else, so blank text neither answers a prompt nor uses up a pending
    // option.
    if (text.trimmed().isEmpty()) return;
    // Order of precedence: a prompt of the program takes the text first, then a host command
    // waiting for its option, and only then is it read as a new command.
    if (input_->active()) {
        input_->submit(text);
        return;
    }
    // The host's own commands, with or without the language-neutral prefixes.
    auto word = [](std::string w) {
        // Strips any mix of leading prefixes: "_.ZOOM" and "-ZOOM" both become "ZOOM".
        while (!w.empty() && (w.front() == '_' || w.front() == '.' || w.front() == '-'))
            w.erase(0, 1);
        return w;
    };
    const std::string typed = text.trimmed().toStdString();
    pane_->newLine();
    if (!pendingCommand_.empty()) {
        // The option of a command that asked for one.
        const std::string command = pendingCommand_;
        // Cleared before the option is judged, so an invalid one also ends the command and the
        // next text is a new command.
        pendingCommand_.clear();
        // The prompt is read for the echo before it is cleared, so the history keeps the question
        // together with its answer.
        pane_->write(pane_->prompt().toStdString() + typed + "\n");
        pane_->setPrompt({});
        const std::string option = word(upperTrimmed(text));
        if (command == "ZOOM" && (option == "E" || option == "ESTENSIONI" || option == "EXTENTS"))
            view_->zoomExtents();
        else
            pane_->write("Opzione non valida.\n");
        return;
    }
    pane_->write(std::string(CommandLinePane::kIdlePrompt) + " " + typed + "\n");
    const std::string cmd = word(upperTrimmed(text));
    if (cmd == "REGEN" || cmd == "RIGEN" || cmd == "RE") {
        view_->regen();
    } else if (cmd == "ZOOM" || cmd == "Z") {
        // ZOOM does nothing yet: the next text reaches the pending branch above, where only the
        // extents option is accepted.
        pendingCommand_ = "ZOOM";
        pane_->setPrompt(kZoomOptions);
    } else if (const auto hc = commands_.find(cmd)) {
        // A host command's own failure becomes a line in the history; other exceptions pass on to
        // the caller.
        try {
            HostCommands::run(*hc, app_);
        } catch (const cad::ErroreHost& e) {
            pane_->write(std::string("Comando non eseguito: ") + e.what() + ".\n");
        }
    } else {
        // Shows the word as typed, with its prefix and letter case, not the form used for the
        // lookup.
        pane_->write("Comando sconosciuto \"" + typed + "\".\n");
    }
}

void HostWindow::updateTitle() {
    std::string t = app_.Name();
    if (auto doc = view_->document()) t += " - [" + doc->name + "]";
    // The comparison avoids setting an unchanged title on each synchronize.
    if (windowTitle().toStdString() != t) setWindowTitle(QString::fromStdString(t));
}

void HostWindow::updateSnapButtons() {
    // Signals are blocked while the buttons follow the view; otherwise setChecked would fire
    // toggled and write the settings back into the view.
    const QSignalBlocker block(snapSwitch_);
    snapSwitch_->setChecked(view_->snapsOn());
    for (auto& [b, m] : snapButtons_) {
        const QSignalBlocker bb(b);
        b->setChecked(view_->snapModes() & m);
    }
}

// ---- the dialog pattern -------------------------------------------------------------------

void HostWindow::setInputEnabled(bool enabled) {
    setEnabled(enabled);
}

void HostWindow::bringToFront() {
    // show alone would leave a minimized window minimized, while showNormal on any window would
    // undo a maximized one.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

std::string HostWindow::title() const {
    return windowTitle().toStdString();
}

void HostWindow::adopt(QWidget& w) {
    // Owned through the window system, not as a Qt child: disabling the host
    // must not disable the windows that ride over it.
    w.setAttribute(Qt::WA_NativeWindow);
    // Asking for the id forces the native window to be created; windowHandle may be null before
    // that. The host's own id is requested below for the same reason.
    w.winId();
    if (QWindow* h = w.windowHandle()) {
        winId();
        h->setTransientParent(windowHandle());
    }
    for (const auto& o : owned_)
        if (o == &w) return;
    // Held as a QPointer, which turns null when the window is deleted; ownedWindows skips such
    // entries.
    owned_.emplace_back(&w);
}

std::vector<QWidget*> HostWindow::ownedWindows() const {
    std::vector<QWidget*> out;
    for (const auto& o : owned_)
        if (o) out.push_back(o);
    return out;
}

void HostWindow::closeEvent(QCloseEvent* e) {
    // Closed by the window system: the same questions as Esci.
    bool go = false;
    guarded("chiusura", [&] { go = prepareQuit(); });
    if (go)
        e->accept();
    else
        e->ignore();
}

} // namespace host
