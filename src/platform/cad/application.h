// The built-in host's application object: its documents (one active), the
// requests for the drawing window, the input provider of the prompts and the
// listener of host events.
#pragma once

#include "platform/cad/document.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cad {

// Receiver of the application's events. One listener at a time: binding another
// replaces it.
class ApplicationEvents {
public:
    virtual ~ApplicationEvents() = default;
    virtual void SysVarChanged(const std::string& /*name*/, const Value& /*value*/) {}
    virtual void BeginOpen(const std::string& /*fileName*/) {}
    virtual void NewDrawing() {}
    virtual void BeginQuit() {}
};

class Documents;

class Application {
public:
    Application();
    explicit Application(std::shared_ptr<ApplicationState> s) : s_(std::move(s)) {}

    std::string Name() const;
    std::string Version() const;
    std::string Path() const;            // the host's own folder
    void setPath(const std::string&);

    Document ActiveDocument() const;     // fails when no drawing is open
    void ActiveDocument(const Document&);
    cad::Documents Documents() const;

    void ZoomCenter(const Point& center, double magnification);
    void ZoomExtents();
    void ZoomAll();

    void setInputProvider(std::shared_ptr<InputProvider> p);
    std::shared_ptr<InputProvider> inputProvider() const;

    void bindEvents(std::shared_ptr<ApplicationEvents> listener);
    std::shared_ptr<ApplicationEvents> events() const;

    std::shared_ptr<ApplicationState> state() const { return s_; }

private:
    std::shared_ptr<ApplicationState> s_;
};

class Documents {
public:
    explicit Documents(std::shared_ptr<ApplicationState> s) : s_(std::move(s)) {}
    Document Add();                      // a new empty drawing, made active
    Document Item(int index) const;
    int Count() const;
    std::vector<Document> all() const;
    void close(const Document&);         // its entities become erased for every handle

private:
    std::shared_ptr<ApplicationState> s_;
};

} // namespace cad
