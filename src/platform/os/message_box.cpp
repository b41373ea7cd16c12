/*
 * Shows a message and returns the answer given. The flags drive it: answersOf turns them into an
 * ordered list of answers, from which the default, the Qt buttons and the meaning of a closed
 * window are derived. QtMessageBox opens a real dialog, or prints to stderr when there is no
 * widget application; ScriptedMessageBox records each message and takes its answers from a queue,
 * checked against the same list.
 */
#include "platform/os/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace os {

namespace mb {

// The order matters: defaultAnswerOf indexes into it, the buttons are added in it, and its last
// entry is the fallback when a box without Cancel or No is closed.
std::vector<int> answersOf(int flags) {
    switch (buttonsOf(flags)) {
    case OkCancel:
        return {Ok, Cancel};
    case AbortRetryIgnore:
        return {Abort, Retry, Ignore};
    case YesNoCancel:
        return {Yes, No, Cancel};
    case YesNo:
        return {Yes, No};
    case RetryCancel:
        return {Retry, Cancel};
    default:
        return {Ok};
    }
}

int defaultAnswerOf(int flags) {
    const auto answers = answersOf(flags);
    const auto i = static_cast<std::size_t>(defaultIndexOf(flags));
    // An index past the end falls back to the first answer: index 2 picks Cancel among Yes, No,
    // Cancel, but OK when there are only OK and Cancel.
    return i < answers.size() ? answers[i] : answers.front();
}

} // namespace mb

namespace {

// Each answer's button, with its text in Italian (Qt's own texts are English
// without a translation installed).
struct Button {
    int answer;
    QMessageBox::StandardButton qt;
    const char* text;
};
const Button kButtons[] = {
    {mb::Ok, QMessageBox::Ok, "OK"},
    {mb::Cancel, QMessageBox::Cancel, "Annulla"},
    {mb::Abort, QMessageBox::Abort, "Interrompi"},
    {mb::Retry, QMessageBox::Retry, "Riprova"},
    {mb::Ignore, QMessageBox::Ignore, "Ignora"},
    {mb::Yes, QMessageBox::Yes, "Sì"},
    {mb::No, QMessageBox::No, "No"},
};

const Button& buttonFor(int answer) {
    for (const auto& b : kButtons)
        if (b.answer == answer) return b;
    return kButtons[0];
}

QMessageBox::Icon iconFor(int flags) {
    switch (mb::iconOf(flags)) {
    case mb::Critical:
        return QMessageBox::Critical;
    case mb::Question:
        return QMessageBox::Question;
    case mb::Exclamation:
        return QMessageBox::Warning;
    case mb::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int QtMessageBox::show(const std::string& text, int flags, const std::string& title) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // There is no window to click in, so the text goes to stderr and the default answer is
        // returned at once.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return mb::defaultAnswerOf(flags);
    }
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    box.setIcon(iconFor(flags));
    const auto answers = mb::answersOf(flags);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int a : answers) {
        // The box owns the buttons; the pairs kept here only map a click back to its answer.
        QAbstractButton* b = box.addButton(buttonFor(a).qt);
        b->setText(QString::fromUtf8(buttonFor(a).text));
        buttons.emplace_back(b, a);
    }
    const int def = mb::defaultAnswerOf(flags);
    for (auto& [b, a] : buttons)
        if (a == def) box.setDefaultButton(qobject_cast<QPushButton*>(b));
    box.setWindowModality(Qt::ApplicationModal);
    // A system-modal box must not hide behind the host's window or a topmost page.
    if (mb::isSystemModal(flags)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (auto& [b, a] : buttons)
        if (b == clicked) return a;
    // Closed without a button: what Escape means for these buttons.
    if (std::find(answers.begin(), answers.end(), int(mb::Cancel)) != answers.end())
        return mb::Cancel;
    if (std::find(answers.begin(), answers.end(), int(mb::No)) != answers.end()) return mb::No;
    // Only the single OK box and Abort/Retry/Ignore get here, giving OK and Ignore.
    return answers.back();
}

int ScriptedMessageBox::show(const std::string& text, int flags, const std::string& title) {
    shown_.push_back({text, flags, title});
    const auto answers = mb::answersOf(flags);
    // A single button leaves no choice, so the script is not consulted and no answer is used up.
    if (answers.size() == 1) return answers.front();
    if (answers_.empty())
        throw std::logic_error("message box with a choice and no scripted answer: " + text);
    const int a = answers_.front();
    answers_.pop_front();
    // A scripted Cancel for a Yes/No box throws, so a test cannot go on with an answer those
    // buttons do not offer.
    if (std::find(answers.begin(), answers.end(), a) == answers.end())
        throw std::logic_error("scripted answer the box cannot give: " + text);
    return a;
}

MessageBox& messageBox() {
    return currentService<MessageBox, QtMessageBox>();
}

std::shared_ptr<MessageBox> setMessageBox(std::shared_ptr<MessageBox> mb) {
    return installService(std::move(mb));
}

} // namespace os
