// The key filter of the numeric fields attached to a Qt line edit: every typed
// key goes through FiltraTastoNumerico with the field's digit counts.
#pragma once

#include <QObject>

class QLineEdit;

namespace anulo {

class FiltroTastiNumerici : public QObject {
public:
    FiltroTastiNumerici(QLineEdit* campo, int cifreIntere, int cifreDecimali);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QLineEdit* campo_;
    int intere_;
    int decimali_;
};

} // namespace anulo
