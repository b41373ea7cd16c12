/*
 * Implements the application and its document list as light handles over one shared
 * ApplicationState, so copies of an Application and the Documents taken from it see the same
 * drawings. Methods that use the state first pass a check that turns an empty handle into
 * ErroreHost. Changes that concern the window are written to the state before notifyWindow is
 * called.
 */
#include "platform/cad/application.h"

#include "platform/cad/document_state.h"

#include <algorithm>
#include <fmt/format.h>

namespace cad {

namespace {

ApplicationState& checked(const std::shared_ptr<ApplicationState>& s) {
    if (!s) throw ErroreHost("applicazione non disponibile");
    return *s;
}

} // namespace

Application::Application() : s_(std::make_shared<ApplicationState>()) {}

std::string Application::Name() const { return "AnuloCAD - CAD integrato"; }
std::string Application::Version() const { return "1.0"; }
std::string Application::Path() const { return checked(s_).path; }
void Application::setPath(const std::string& p) { checked(s_).path = p; }

Document Application::ActiveDocument() const {
    auto& s = checked(s_);
    if (!s.active) throw ErroreHost("nessun disegno aperto", ErroreHost::Kind::NotFound);
    return Document(s.active);
}

void Application::ActiveDocument(const Document& d) {
    auto& s = checked(s_);
    auto st = d.state();
    // Drawings are compared by identity, not by name. Refusing empty handles and closed drawings
    // here keeps the active one a member of the list.
    if (!st || std::find(s.documents.begin(), s.documents.end(), st) == s.documents.end())
        throw ErroreHost("disegno non aperto in questa applicazione", ErroreHost::Kind::NotFound);
    s.active = st;
    s.notifyWindow();
}

cad::Documents Application::Documents() const {
    // Called only for its throw, so an empty state fails here and not at the first use of the
    // returned list.
    checked(s_);
    return cad::Documents(s_);
}

void Application::ZoomCenter(const Point& center, double magnification) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(magnification > 0))
        throw ErroreHost("ingrandimento non valido", ErroreHost::Kind::InvalidInput);
    auto& s = checked(s_);
    // The zoom is not carried out here: a request joins the queue and the window is told.
    s.requests.push_back(ViewRequest{ViewRequest::ZoomCenter, center, magnification, 0, {}});
    s.notifyWindow();
}

void Application::ZoomExtents() {
    auto& s = checked(s_);
    s.requests.push_back(ViewRequest{ViewRequest::ZoomExtents, {}, 0, 0, {}});
    s.notifyWindow();
}

void Application::ZoomAll() { ZoomExtents(); }

void Application::setInputProvider(std::shared_ptr<InputProvider> p) { checked(s_).input = std::move(p); }
std::shared_ptr<InputProvider> Application::inputProvider() const { return checked(s_).input; }

void Application::bindEvents(std::shared_ptr<ApplicationEvents> listener) {
    checked(s_).events = std::move(listener);
}
std::shared_ptr<ApplicationEvents> Application::events() const { return checked(s_).events; }

// ---- Documents ------------------------------------------------------------------

Document Documents::Add() {
    auto& s = checked(s_);
    auto d = std::make_shared<DocumentState>(s_);
    Document doc(d);
    // The counter only goes up here, so closing Disegno2.dxf does not free its name: the next
    // drawing is Disegno3.dxf.
    doc.Name(fmt::format("Disegno{}.dxf", ++s.untitled));
    // Cleared after the naming, so the drawing starts as unmodified even if setting the name marks
    // it.
    d->modified = false;
    s.documents.push_back(d);
    s.active = d;
    // The hook runs when the drawing is already listed and active, but before the window is told.
    if (s.onNewDocument) s.onNewDocument(*d);
    s.notifyWindow();
    return doc;
}

Document Documents::Item(int index) const {
    auto& s = checked(s_);
    if (index < 0 || index >= static_cast<int>(s.documents.size()))
        throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    return Document(s.documents[index]);
}

int Documents::Count() const { return static_cast<int>(checked(s_).documents.size()); }

std::vector<Document> Documents::all() const {
    std::vector<Document> out;
    for (const auto& d : checked(s_).documents) out.emplace_back(d);
    return out;
}

void Documents::close(const Document& doc) {
    auto& s = checked(s_);
    auto st = doc.state();
    auto it = std::find(s.documents.begin(), s.documents.end(), st);
    if (it == s.documents.end()) throw ErroreHost("disegno non aperto", ErroreHost::Kind::NotFound);
    // The local pointer st keeps the drawing's state alive past the removal from the list, so it
    // can still be compared with the active one.
    st->close();
    s.documents.erase(it);
    // Closing the active drawing hands over to the last in the list: with A, B and C open and A
    // active, C takes over. Closing another one leaves the active drawing unchanged, and closing
    // the last leaves none.
    if (s.active == st) s.active = s.documents.empty() ? nullptr : s.documents.back();
    s.notifyWindow();
}

} // namespace cad
