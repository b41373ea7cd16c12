// The host's prompts answered by the user in the host window. A prompt runs a
// nested event loop until it has its answer, so the program's code reads as a
// straight line of calls: GetPoint (with a rubber band from its base point),
// GetEntity (pick box), GetDistance, GetAngle and on-screen selection (picks,
// window and crossing). Clicks take the object snap point; the command line
// takes typed coordinates, distances and angles. Escape, and a command of
// Escape characters from the program, cancel the prompt; then the host call
// throws ErroreHost (Cancelled).
#pragma once

#include "platform/cad/input_provider.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace host {

class HostWindow;
class PromptSession;

class InteractiveInput : public cad::InputProvider {
public:
    explicit InteractiveInput(HostWindow& window);
    ~InteractiveInput() override;

    cad::PromptAnswer ask(const cad::PromptRequest& request) override;

    bool active() const { return session_ != nullptr; }
    const cad::PromptRequest* current() const;
    // What the user typed and confirmed with Enter (empty: Enter alone).
    void submit(const QString& typed);
    // Enter without typing, or a right click.
    void enter();
    void cancel();
    // The last point a prompt returned: "@" refers to it when there is no base point.
    std::optional<cad::Point> lastPoint() const { return lastPoint_; }

private:
    QPointer<HostWindow> window_;
    PromptSession* session_ = nullptr;
    std::optional<cad::Point> lastPoint_;
};

} // namespace host
