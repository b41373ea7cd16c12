/*
 * Hands out queued answers in order, recording each request first, so even one that finds the
 * queue empty shows in asked().
 */
#include "platform/cad/input_provider.h"

#include <stdexcept>

namespace cad {

PromptAnswer ScriptedInput::ask(const PromptRequest& request) {
    asked_.push_back(request);
    if (answers_.empty())
        throw std::logic_error("risposte del copione esaurite alla richiesta: " + request.message);
    PromptAnswer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

} // namespace cad
