// The main window of the built-in CAD host: the open drawings as tabs over the
// drawing view, the command line, a status bar with the pointer's coordinates
// and the object snap switches, the File menu, and the menu group whose menus
// and toolbars run host commands through macros.
// It carries out what the program asks of the drawing window (ZoomCenter,
// ZoomExtents, Regen, SendCommand, Prompt texts), answers the prompts through
// its interactive input provider, and holds the state the program's windows
// drive through the dialog pattern (enabled or not, raised, title).
#pragma once

#include "platform/cad/application.h"
#include "platform/host/command_line_pane.h"
#include "platform/host/drawing_view.h"
#include "platform/host/host_commands.h"
#include "platform/host/interactive_input.h"
#include "platform/host/menus.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class HostWindow : public QMainWindow {
public:
    // Installs its input provider and its request listener on the application.
    explicit HostWindow(cad::Application app, QWidget* parent = nullptr);
    ~HostWindow() override;

    // The window most recently opened and still alive; null when none.
    static HostWindow* current();
    // The live window of an application (automation reaches the menus and
    // toolbars through the application); null when it has none.
    static HostWindow* forApplication(const cad::Application& app);

    cad::Application application() const { return app_; }
    DrawingView& view() { return *view_; }
    CommandLinePane& commandLine() { return *pane_; }
    std::shared_ptr<InteractiveInput> input() const { return input_; }
    QLabel& coordinates() { return *coords_; }

    // Carries out what the program queued: the active drawing, its command line
    // texts, zoom, regen and command requests. Runs by itself soon after each
    // request; tests call it to have it done at once.
    void synchronize();
    // Lets the command line show what the program wrote before a prompt, leaving
    // out the prompt text itself, which goes to the prompt row.
    void flushCommandLine(const std::string& skipTrailing);
    // A prompt of the program takes over from a host command waiting for an option.
    void dropPendingCommand();

    // ---- drawings ------------------------------------------------------------------------
    // The template a new drawing copies; without one a new drawing starts empty.
    void setTemplatePath(const std::string& nativePath) { templatePath_ = nativePath; }
    const std::string& templatePath() const { return templatePath_; }
    // Each step tells the bound listener (NewDrawing, BeginOpen) and reports its
    // own failures in a message box: a drawing that cannot be read or written
    // changes nothing. false: not done (failed, or the user chose Annulla).
    bool newDrawing();
    bool openDrawing(const std::string& path);
    bool saveDrawing(cad::Document doc); // untitled: asks where, as saveDrawingAs
    bool saveDrawingAs(cad::Document doc, const std::string& path = {});
    // Asks about unsaved changes first.
    bool closeDrawing(cad::Document doc);
    // Asks about each drawing with unsaved changes, tells the listener
    // BeginQuit, closes the drawings and the window. false: the user kept it open.
    bool quit();
    // Where to open or save: the file dialogs unless replaced (tests); "" = Annulla.
    std::function<std::string(bool forSaving, const std::string& suggested)> askPath;
    QTabBar& drawingTabs() { return *tabs_; }

    // ---- host commands, menus and toolbars --------------------------------------------
    HostCommands& hostCommands() { return commands_; }
    // A menu or toolbar macro: "^C" or character 3 cancels, then the words run as typed.
    void runMacro(const std::string& macro);
    host::MenuGroups MenuGroups() { return host::MenuGroups(this); }
    host::MenuBar MenuBar() { return host::MenuBar(this); }
    MenuGroupState& menuGroup() { return menuGroup_; }

    // ---- the dialog pattern ------------------------------------------------------------
    void setInputEnabled(bool enabled); // EnableWindow: a disabled window takes no input
    bool isInputEnabled() const { return isEnabled(); }
    void bringToFront(); // shown, restored and activated
    std::string title() const;
    // The program's windows shown over the host: owned by it, so they stay above it.
    void adopt(QWidget& window);
    std::vector<QWidget*> ownedWindows() const;

protected:
    void closeEvent(QCloseEvent*) override;

private:
    void runCommand(const QString& text);
    void sendCommand(const std::string& text);
    void updateTitle();
    void updateSnapButtons();
    void updateTabs();
    bool askToSave(cad::Document doc); // false: Annulla
    bool prepareQuit();                // the questions, BeginQuit, the drawings closed
    void report(const std::string& text);
    std::size_t& shownCount(const std::shared_ptr<cad::DocumentState>& d);

    cad::Application app_;
    DrawingView* view_;
    CommandLinePane* pane_;
    QLabel* coords_;
    QToolButton* snapSwitch_;
    std::vector<std::pair<QToolButton*, SnapMode>> snapButtons_;
    std::shared_ptr<InteractiveInput> input_;
    // How many command line texts of each drawing the pane has shown.
    std::vector<std::pair<std::weak_ptr<cad::DocumentState>, std::size_t>> shown_;
    bool syncQueued_ = false;
    std::string pendingCommand_; // a host command waiting for its option
    std::vector<QPointer<QWidget>> owned_;
    QTabBar* tabs_;
    std::string templatePath_;
    HostCommands commands_;
    MenuGroupState menuGroup_{"ACAD", {}, {}};
    bool quitting_ = false;
};

} // namespace host
