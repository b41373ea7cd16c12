// The host window's drawings: new from the template, open, save, save as,
// close and quit, with the questions about unsaved changes and the events the
// bound listener hears.
#include "platform/cad/document_state.h"
#include "platform/cad/dxf.h"
#include "platform/host/guard.h"
#include "platform/host/host_window.h"
#include "platform/os/message_box.h"

#include <QFileInfo>

#include <filesystem>

namespace host {

namespace {

// The listener is the program's code: whatever it throws stays on this side.
template <class F> void tell(const cad::Application& app, F&& f) {
    // With no listener bound, f is not called at all; otherwise guarded() logs an exception and
    // the caller goes on as if the event had been heard.
    if (auto l = app.events()) guarded("evento", [&] { f(*l); });
}

// Compares the files on disk, so two spellings of one path match. With an error code, equivalent()
// returns false for a file it cannot find instead of throwing. An empty name, as a drawing not yet
// saved has, matches nothing.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

} // namespace

void HostWindow::report(const std::string& text) {
    os::messageBox().show(text, os::mb::OkOnly | os::mb::Critical, app_.Name());
}

// Returns false after telling the user why. The listener hears NewDrawing only when a drawing was
// really made, and after synchronize().
bool HostWindow::newDrawing() {
    std::string why;
    if (failsWith(why, [&] {
            if (templatePath_.empty())
                app_.Documents().Add();
            else
                cad::dxf::newFromTemplate(app_, templatePath_);
        })) {
        report("Impossibile creare un nuovo disegno dal modello \"" + templatePath_ + "\".\n\n" +
               why);
        return false;
    }
    synchronize();
    tell(app_, [](cad::ApplicationEvents& l) { l.NewDrawing(); });
    return true;
}

bool HostWindow::openDrawing(const std::string& path) {
    // Sent before the path is checked, so the listener hears it also when the drawing turns out to
    // be open already or cannot be read.
    tell(app_, [&](cad::ApplicationEvents& l) { l.BeginOpen(path); });
    // A drawing already open is brought forward rather than read twice.
    for (const auto& d : app_.Documents().all()) {
        if (sameFile(d.FullName(), path)) {
            app_.ActiveDocument(d);
            synchronize();
            return true;
        }
    }
    std::string why;
    if (failsWith(why, [&] { cad::dxf::open(app_, path); })) {
        report("Impossibile aprire il disegno \"" + path + "\".\n\n" + why);
        return false;
    }
    synchronize();
    return true;
}

bool HostWindow::saveDrawing(cad::Document doc) {
    const std::string path = doc.FullName();
    // A drawing without a full name has never had a file, so the user is asked for one; otherwise
    // it is written over its own file with no question.
    if (path.empty()) return saveDrawingAs(doc);
    return saveDrawingAs(doc, path);
}

bool HostWindow::saveDrawingAs(cad::Document doc, const std::string& where) {
    std::string path = where;
    if (path.empty()) {
        const std::string suggested = doc.FullName().empty() ? doc.Name() : doc.FullName();
        // With no askPath function set, the path stays empty and counts as a cancelled choice:
        // nothing is written and no message is shown.
        path = askPath ? askPath(true, suggested) : std::string();
        if (path.empty()) return false;
        // Applies only to a path the user was asked for. "casa" becomes "casa.dxf", while "casa.1"
        // already has the suffix "1" and stays as typed.
        if (QFileInfo(QString::fromStdString(path)).suffix().isEmpty()) path += ".dxf";
    }
    std::string why;
    if (failsWith(why, [&] { cad::dxf::write(doc, path); })) {
        report("Impossibile salvare il disegno \"" + path + "\".\n\n" + why);
        return false;
    }
    // Name and modified flag change only after the write succeeded. A failed save leaves the
    // drawing under its old name and still marked as modified, so closing it asks again.
    doc.FullName(path);
    doc.setModified(false);
    synchronize();
    return true;
}

// True means the caller may go on and drop the drawing: it had no changes, the user answered No,
// or answered Yes and the save succeeded. Cancel, a failed save and a path not chosen all give
// false, which stops the close or the quit.
bool HostWindow::askToSave(cad::Document doc) {
    if (!doc.isModified()) return true;
    const int answer =
        os::messageBox().show("Salvare le modifiche apportate a \"" + doc.Name() + "\"?",
                              os::mb::YesNoCancel | os::mb::Exclamation, app_.Name());
    if (answer == os::mb::Cancel) return false;
    if (answer == os::mb::Yes) return saveDrawing(doc);
    return true;
}

bool HostWindow::closeDrawing(cad::Document doc) {
    if (!askToSave(doc)) return false;
    // Any input in progress is cancelled while its drawing still exists; this comes after the
    // question, so a user who cancels the close keeps the input running.
    if (input_->active()) input_->cancel();
    app_.Documents().close(doc);
    synchronize();
    return true;
}

bool HostWindow::prepareQuit() {
    if (quitting_) return true;
    // Every drawing is asked about before the first is closed. A Cancel at the third leaves all of
    // them open, though those answered Yes have been saved by then.
    for (const auto& d : app_.Documents().all())
        if (!askToSave(d)) return false;
    // From here on a second call returns true at once, without repeating the questions or
    // BeginQuit.
    quitting_ = true;
    tell(app_, [](cad::ApplicationEvents& l) { l.BeginQuit(); });
    input_->cancel();
    for (const auto& d : app_.Documents().all())
        app_.Documents().close(d);
    synchronize();
    return true;
}

bool HostWindow::quit() {
    if (!prepareQuit()) return false;
    close();
    return true;
}

void HostWindow::updateTabs() {
    // Removing tabs and setting the current one would emit the tab bar's signals as if the user
    // had clicked; they are held back until this function returns.
    const QSignalBlocker block(tabs_);
    const auto docs = app_.Documents().all();
    const auto active = app_.state() ? app_.state()->active : nullptr;
    // Tabs are matched by number alone, not by drawing: the bar is cut or extended to the right
    // length, then the loop below relabels tab i for docs[i].
    while (tabs_->count() > static_cast<int>(docs.size()))
        tabs_->removeTab(tabs_->count() - 1);
    while (tabs_->count() < static_cast<int>(docs.size()))
        tabs_->addTab({});
    for (int i = 0; i < static_cast<int>(docs.size()); ++i) {
        const QString text =
            QString::fromStdString(docs[i].Name()) + (docs[i].isModified() ? "*" : "");
        if (tabs_->tabText(i) != text) tabs_->setTabText(i, text);
        tabs_->setTabToolTip(i, QString::fromStdString(docs[i].FullName()));
        // The drawing is recognised by its state pointer, since two drawings could show the same
        // name.
        if (docs[i].state() == active) tabs_->setCurrentIndex(i);
    }
}

} // namespace host
