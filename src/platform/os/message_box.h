// Message boxes as the program asks for them: one text, one title and the flag
// word of the program (buttons + icon + default button + modality), answered with
// the number of the button pressed. The Qt implementation shows a real dialog;
// tests install a scripted one. Every routine of the program goes through
// messageBox(), so the choice is made in one place.
#pragma once

#include "platform/os/service.h"

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace os {

// The program's flag values.
namespace mb {
enum Flag : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
    ApplicationModal = 0,
    SystemModal = 4096,
};
enum Answer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

constexpr int buttonsOf(int flags) {
    return flags & 0x0F;
}
constexpr int iconOf(int flags) {
    return flags & 0xF0;
}
constexpr int defaultIndexOf(int flags) {
    return (flags & 0xF00) >> 8;
} // 0-based
constexpr bool isSystemModal(int flags) {
    return (flags & SystemModal) != 0;
}

// The answers a box with these flags can give, in the order its buttons show.
std::vector<int> answersOf(int flags);
// The answer of the default button (the first one unless the flags choose another).
int defaultAnswerOf(int flags);
} // namespace mb

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Shows the box modally and returns the answer (mb::Answer).
    virtual int show(const std::string& text, int flags, const std::string& title) = 0;
};

// A real dialog. Without a QApplication (a headless tool) it cannot show
// anything: it writes the text on standard error and gives the default answer.
class QtMessageBox : public MessageBox {
public:
    int show(const std::string& text, int flags, const std::string& title) override;
};

// For tests: records every box and answers from a script. Boxes with a single
// OK button are answered OK without using the script; a box that offers a choice
// takes the next scripted answer, and asking one with the script empty is a
// fault of the test (std::logic_error), as is an answer the box cannot give.
class ScriptedMessageBox : public MessageBox {
public:
    struct Shown {
        std::string text;
        int flags = 0;
        std::string title;
    };

    ScriptedMessageBox& answer(int a) {
        answers_.push_back(a);
        return *this;
    }
    int show(const std::string& text, int flags, const std::string& title) override;

    const std::vector<Shown>& shown() const { return shown_; }
    std::size_t remaining() const { return answers_.size(); }
    void clear() {
        shown_.clear();
        answers_.clear();
    }

private:
    std::deque<int> answers_;
    std::vector<Shown> shown_;
};

// The message boxes in use: a QtMessageBox unless another was installed.
MessageBox& messageBox();
// Installs mb (null: back to the Qt one) and returns the one it replaces.
std::shared_ptr<MessageBox> setMessageBox(std::shared_ptr<MessageBox> mb);

// Installs a box for the life of a scope, then puts the previous one back.
using ScopedMessageBox = ScopedService<MessageBox>;

} // namespace os
