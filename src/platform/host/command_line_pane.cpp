/*
 * Builds a command line from a read-only history, a prompt label and an input field, and passes
 * what is typed to callbacks. Written text gathers in current_ until a line end moves it to
 * lines_, and refresh shows both. Keys reach the field through eventFilter first, which takes
 * Enter, Space and Escape for itself and leaves the others to the field.
 */
#include "platform/host/command_line_pane.h"

#include "platform/host/guard.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace host {

namespace {
constexpr int kHistoryLimit = 2000; // lines kept
}

CommandLinePane::CommandLinePane(QWidget* parent) : QWidget(parent) {
    setObjectName("rigaComando");
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    history_ = new QPlainTextEdit(this);
    history_->setObjectName("cronologiaComandi");
    history_->setReadOnly(true);
    // Without focus the history never takes the keyboard away from the input field.
    history_->setFocusPolicy(Qt::NoFocus);
    history_->setFont(mono);
    history_->setMaximumBlockCount(kHistoryLimit);
    history_->setStyleSheet(
        "QPlainTextEdit { background: #1e2329; color: #d8dde3; border: none; }");
    prompt_ = new QLabel(this);
    prompt_->setObjectName("promptComando");
    prompt_->setFont(mono);
    input_ = new QLineEdit(this);
    input_->setObjectName("inputComando");
    input_->setFont(mono);
    input_->setFrame(false);
    input_->installEventFilter(this);
    input_->setStyleSheet("QLineEdit { background: #2b323a; color: #ffffff; }");
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 0, 4, 2);
    row->setSpacing(4);
    row->addWidget(prompt_);
    row->addWidget(input_, 1);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(history_, 1);
    col->addLayout(row);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet("QWidget#rigaComando { background: #2b323a; }"
                  "QLabel#promptComando { color: #ffffff; background: #2b323a; }");
    setPrompt({});
}

void CommandLinePane::write(const std::string& text) {
    const QString t = QString::fromStdString(text);
    for (QChar c : t) {
        if (c == '\n' || c == '\r') {
            lines_.push_back(current_);
            current_.clear();
        } else {
            current_ += c;
        }
    }
    // The widget's own block limit does not shorten lines_, so the oldest entries are dropped here
    // as well; historyText would otherwise grow without end.
    while (lines_.size() > kHistoryLimit)
        lines_.removeFirst();
    refresh();
}

void CommandLinePane::newLine() {
    // With nothing pending there is no line to end, so repeated calls add no blank lines.
    if (current_.isEmpty()) return;
    lines_.push_back(current_);
    current_.clear();
    refresh();
}

QString CommandLinePane::historyText() const {
    QStringList all = lines_;
    if (!current_.isEmpty()) all.push_back(current_);
    return all.join('\n');
}

void CommandLinePane::refresh() {
    history_->setPlainText(historyText());
    // setPlainText replaces the whole text and loses the scroll position, so the view is moved
    // back to the newest line.
    history_->verticalScrollBar()->setValue(history_->verticalScrollBar()->maximum());
}

void CommandLinePane::setPrompt(const QString& p) {
    prompt_->setText(p.isEmpty() ? QString(kIdlePrompt) : p);
}

QString CommandLinePane::prompt() const {
    return prompt_->text();
}

void CommandLinePane::typeAhead(const QString& text) {
    // This focus reason does not select the field's content, so the insertion adds to what is
    // already typed instead of replacing it.
    input_->setFocus(Qt::OtherFocusReason);
    input_->insert(text);
}

bool CommandLinePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != input_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    bool handled = false;
    guarded("riga di comando", [&] {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            const QString text = input_->text();
            // The text is taken and the field emptied before the callback runs, so the callback
            // finds an empty field and whatever it puts there stays.
            input_->clear();
            handled = true;
            if (onSubmit) onSubmit(text);
            break;
        }
        case Qt::Key_Escape:
            input_->clear();
            handled = true;
            if (onEscape) onEscape();
            break;
        default:
            break;
        }
    });
    // True keeps the key from the field: a space submits and is not inserted.
    return handled;
}

} // namespace host
