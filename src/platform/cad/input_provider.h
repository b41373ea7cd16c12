// Where the host's prompts get their answers: the user in the drawing window, or
// a script in tests. A prompt that gets Cancel throws ErroreHost (Kind::Cancelled).
#pragma once

#include "platform/cad/entity.h"
#include "platform/cad/point.h"

#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cad {

enum class PromptKind { Point, Entity, Distance, Angle, Selection };

struct PromptRequest {
    PromptKind kind = PromptKind::Point;
    std::string message;
    std::optional<Point> basePoint;  // rubber band anchor, when the prompt has one
};

struct Cancel {};

// Point: a picked point (for an entity prompt, the entity under it is taken;
// for a distance or angle prompt, measured from the base point).
// Entity: the entity picked directly. double: a typed distance, or an angle in
// radians. vector<Entity>: an on-screen selection.
using PromptAnswer = std::variant<Cancel, Point, Entity, double, std::vector<Entity>>;

class InputProvider {
public:
    virtual ~InputProvider() = default;
    virtual PromptAnswer ask(const PromptRequest& request) = 0;
};

// Answers from a queue, and records every prompt it was asked. An exhausted
// script is a fault of the test, not a user's cancel: it throws std::logic_error,
// which no skip-on-error routine swallows.
class ScriptedInput : public InputProvider {
public:
    ScriptedInput& point(Point p) { return push(p); }
    ScriptedInput& entity(Entity e) { return push(std::move(e)); }
    ScriptedInput& number(double d) { return push(d); }
    ScriptedInput& selection(std::vector<Entity> s) { return push(std::move(s)); }
    ScriptedInput& cancel() { return push(Cancel{}); }

    PromptAnswer ask(const PromptRequest& request) override;

    const std::vector<PromptRequest>& asked() const { return asked_; }
    std::size_t remaining() const { return answers_.size(); }

private:
    ScriptedInput& push(PromptAnswer a) {
        answers_.push_back(std::move(a));
        return *this;
    }
    std::deque<PromptAnswer> answers_;
    std::vector<PromptRequest> asked_;
};

} // namespace cad
