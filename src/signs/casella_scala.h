// The scale boxes of the two library archives (sign text height, pole symbol
// scale, detail scale): digits and one decimal separator of the locale typed,
// a leading separator given its "0" on leaving, and 0 refused on leaving with
// "Attenzione! Valore non valido!" and the focus back in the box.
#pragma once

#include <QObject>

#include <string>

class QLineEdit;

namespace anulo {

inline constexpr const char* kValoreNonValido = "Attenzione! Valore non valido!";

// Whether the key goes into the box: Backspace always; a digit; the locale's
// separator once. Any other key (the other separator, letters, control keys) is dropped.
bool TastoScalaAmmesso(const std::string& testo, int tasto, char separatore);

// The check on leaving the box: ",5" becomes "0,5" (nothing else tested);
// false for a text that is no number or reads as 0 (the box keeps it).
bool ValidaScala(std::string& testo, char separatore);

// Keys that move the caret, delete or leave the box (Qt key codes): never typing.
bool TastoDiMovimento(int tastoQt);

// The locale's separator worked out afresh (SeparatoreDecimale), as each key
// and each check of the boxes does.
char SeparatoreScala();

// Attaches the filter and the check to a box.
class FiltroScala : public QObject {
public:
    explicit FiltroScala(QLineEdit* casella);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QLineEdit* casella_;
};

} // namespace anulo
