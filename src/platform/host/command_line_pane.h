// The host window's command line: the history of what the program and the
// prompts wrote, and below it the current prompt with the field the user types
// into. Text written without a line feed stays on the current line, as on the
// command line of a CAD program ("Comando:").
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <string>

namespace host {

class CommandLinePane : public QWidget {
public:
    static inline const char* kIdlePrompt = "Comando:";

    explicit CommandLinePane(QWidget* parent = nullptr);

    // Appends to the history; '\n' (or '\r') starts a new line.
    void write(const std::string& text);
    // Ends the current history line, if it holds anything.
    void newLine();
    QString historyText() const; // every line, the current one included

    void setPrompt(const QString& prompt); // the idle prompt when empty
    QString prompt() const;
    QLineEdit* input() { return input_; }
    void typeAhead(const QString& text); // typing in the drawing goes on here

    std::function<void(const QString&)> onSubmit; // Enter or Space in the field
    std::function<void()> onEscape;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QPlainTextEdit* history_;
    QLabel* prompt_;
    QLineEdit* input_;
    QStringList lines_;
    QString current_;
};

} // namespace host
