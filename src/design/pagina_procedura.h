// What the wizard's pages share: their wizard, closing with the title-bar
// button as "Annulla", and the small controls they are made of.
#pragma once

#include <QDialog>

#include <string>

class QToolButton;

namespace anulo {

class Procedura;

class PaginaProcedura : public QDialog {
public:
    explicit PaginaProcedura(Procedura& procedura) : procedura_(procedura) {}

protected:
    // The title-bar button is "Annulla".
    void closeEvent(QCloseEvent* e) override;

    Procedura& procedura_;
};

QString TestoQt(const std::string& s);

// A spin button: two arrow buttons one above the other, in a widget named `nome`.
QWidget* PulsanteRotante(const char* nome, const char* suggerimento, QToolButton*& su, QToolButton*& giu);

} // namespace anulo
