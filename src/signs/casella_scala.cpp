/*
 * Filters what is typed into a scale box and checks its text when the focus leaves. FiltroScala
 * watches the box's events and leaves the decisions to the free functions, which work on plain
 * text and a separator. The separator is worked out again for each decision, so a change of locale
 * takes effect at once.
 */
#include "signs/casella_scala.h"

#include "data/numeri.h"
#include "data/separatori.h"
#include "data/stato.h"
#include "platform/os/message_box.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace anulo {

namespace {

constexpr int kBackspace = 8;

} // namespace

bool TastoScalaAmmesso(const std::string& testo, int tasto, char separatore) {
    if (tasto == kBackspace) return true;
    if (tasto >= '0' && tasto <= '9') return true;
    // With ',' as separator, a second comma in "1,5" is refused, and so is a point.
    return tasto == separatore && testo.find(separatore) == std::string::npos;
}

bool ValidaScala(std::string& testo, char separatore) {
    if (!testo.empty() && testo[0] == separatore) {
        testo = "0" + testo;
        return true;
    }
    const auto n = LeggiNumero(testo);
    return n && *n != 0;
}

bool TastoDiMovimento(int tastoQt) {
    switch (tastoQt) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

char SeparatoreScala() {
    CalcolaSeparatoreDecimale();
    const std::string& s = stato().Ambiente.SeparatoreDecimale;
    return s.empty() ? '.' : s[0];
}

// The box is also the parent, so the filter is destroyed with it and callers need not keep it.
FiltroScala::FiltroScala(QLineEdit* casella) : QObject(casella), casella_(casella) {
    casella->installEventFilter(this);
}

bool FiltroScala::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != casella_) return false;
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (TastoDiMovimento(k->key())) return false;
        const QString t = k->text();
        // Keys giving no single character become 0, which TastoScalaAmmesso refuses.
        const int tasto = t.size() == 1 ? t[0].unicode() : 0;
        // What replaces the selection does not count as held.
        QString resto = casella_->text();
        // Typing ',' while all of "1,5" is selected leaves resto empty, so the comma is accepted.
        if (casella_->hasSelectedText())
            resto.remove(casella_->selectionStart(), casella_->selectedText().size());
        // Returning true swallows the key before the box sees it.
        return !TastoScalaAmmesso(resto.toStdString(), tasto, SeparatoreScala());
    }
    if (evento->type() == QEvent::FocusOut) {
        std::string testo = casella_->text().toStdString();
        if (ValidaScala(testo, SeparatoreScala())) {
            casella_->setText(QString::fromStdString(testo));
            return false;
        }
        os::messageBox().show(kValoreNonValido,
                              os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal,
                              "AnuloCAD 2014");
        // Focus is still moving during this event, so taking it back waits for the event loop;
        // with the box as context, the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, casella_, [c = casella_] { c->setFocus(); });
    }
    return false;
}

} // namespace anulo
