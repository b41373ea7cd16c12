// What the wizard's pages share: their wizard, closing with the title-bar
// button as "Annulla", and the small controls they are made of.
#pragma once

#include <QDialog>
#include <QIcon>

#include <string>

class QLineEdit;
class QToolButton;

namespace anulo {

class Procedura;

class PaginaProcedura : public QDialog {
public:
    explicit PaginaProcedura(Procedura& procedura) : procedura_(procedura) {}

    Procedura& procedura() { return procedura_; }

protected:
    // The title-bar button is "Annulla".
    void closeEvent(QCloseEvent* e) override;
    // The decree's table modal over the page, which stops being topmost meanwhile.
    void mostraTabellaDM();
    // A distance measured in the drawing with the two prompts, rounded to two
    // decimals, into the box; Escape leaves the box as it was.
    void misuraInCasella(QLineEdit& casella, const char* primoPunto, const char* secondoPunto);

    Procedura& procedura_;
};

QString TestoQt(const std::string& s);

// The closing click after a preview or a move: the drawing is the user's until
// a point is picked there (the point is not used).
void AttendiClicDiChiusura();

// The small picture of the measuring and pick buttons: a cross-hair.
QIcon Mirino();

// A spin button: two arrow buttons one above the other, in a widget named `nome`.
QWidget* PulsanteRotante(const char* nome, const char* suggerimento, QToolButton*& su, QToolButton*& giu);

} // namespace anulo
