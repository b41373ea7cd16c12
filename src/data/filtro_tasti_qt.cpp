/*
 * Puts FiltraTastoNumerico between the keyboard and a line edit. The event filter copies the box's
 * text and selection into a CasellaNumerica, has it judged, then carries the length limit, text
 * and cursor back. Returning true swallows the key; false lets the line edit insert it.
 */
#include "data/filtro_tasti_qt.h"

#include "data/campi_numerici.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace anulo {

FiltroTastiNumerici::FiltroTastiNumerici(QLineEdit* campo, int intere, int decimali)
    : QObject(campo), campo_(campo), intere_(intere), decimali_(decimali) {
    campo->installEventFilter(this);
}

bool FiltroTastiNumerici::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != campo_ || evento->type() != QEvent::KeyPress) return false;
    auto* tasto = static_cast<QKeyEvent*>(evento);
    const QString testo = tasto->text();
    // Navigation, editing and shortcut keys are the line edit's own business.
    if (testo.size() != 1 || testo[0].unicode() <= 31 || (tasto->modifiers() & Qt::ControlModifier)) return false;
    const int codice = testo[0].unicode() < 128 ? testo[0].unicode() : 0x7F;
    CasellaNumerica c;
    c.testo = campo_->text().toStdString();
    c.selStart = campo_->hasSelectedText() ? campo_->selectionStart() : campo_->cursorPosition();
    c.selLength = static_cast<int>(campo_->selectedText().size());
    const int passa = FiltraTastoNumerico(c, codice, intere_, decimali_);
    // With no limit from the filter, Qt's default of 32767 returns, so an earlier key's limit does
    // not linger.
    campo_->setMaxLength(c.maxLength > 0 ? c.maxLength : 32767);
    // Rewritten only on a change, because setText drops the selection that the typed key should
    // replace.
    if (QString::fromStdString(c.testo) != campo_->text()) {
        campo_->setText(QString::fromStdString(c.testo));
        campo_->setCursorPosition(c.selStart);
    }
    if (passa == 0) return true;
    if (passa != codice) {
        // "." typed under a "," locale goes in as ",".
        campo_->insert(QString(QChar(passa)));
        return true;
    }
    return false;
}

} // namespace anulo
