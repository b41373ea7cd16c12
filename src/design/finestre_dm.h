// The reference windows of the decree D.M. 19.04.06: the table of geometric
// parameters (AnuloCADDMtabella) and the design hints (AnuloCADindicazioniProg),
// both modal over the window that asks, created when shown and unloaded when
// closed.
#pragma once

#include <QDialog>

class QWidget;

namespace anulo {

class AnuloCADDMtabella : public QDialog {
    Q_OBJECT

public:
    AnuloCADDMtabella();
    void cmdDM_Click();
    // Nothing calls it: the window topmost.
    void ImpostaPrimoPiano();
};

class AnuloCADindicazioniProg : public QDialog {
    Q_OBJECT

public:
    AnuloCADindicazioniProg();
    void cmdHELP_Click();

protected:
    // Above the topmost windows each time it is activated, page 3 included.
    bool event(QEvent* evento) override;
};

// Shown modally, owned by `proprietario`; returns when closed. The caller
// lowers and raises its own OnTop around the call.
void MostraTabellaDM(QWidget& proprietario);
void MostraIndicazioniProg(QWidget& proprietario);

} // namespace anulo
