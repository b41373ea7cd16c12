// The about box AnuloCADInfo: the product picture, the program's version and
// the producer's panel. It exists once (finestra()); closing it hides it and
// gives the host main window back, and each activation makes it topmost and
// sets its caption.
//   From the start-up window:   AnuloCADInfo::finestra().mostraModale(&avvio);
//   From the host command 1:    MostraSopraHost(os::handleOf(AnuloCADInfo::finestra()));
//                               then the host window is disabled by the caller.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace anulo {

class AnuloCADInfo : public QDialog {
    Q_OBJECT

public:
    explicit AnuloCADInfo(QWidget* proprietario = nullptr);

    // The one about box of the program, made on first use, owned by the
    // start-up window AnuloCAD.
    static AnuloCADInfo& finestra();

    // Modal, owned by `proprietario` (null: the start-up window); returns when closed.
    void mostraModale(QWidget* proprietario = nullptr);

protected:
    bool event(QEvent* e) override;

private:
    QLabel* Image1;
    QGroupBox* Frame3;
    QLabel* lbVERSIONE;
    QGroupBox* frFlussoTraffico;
    QLabel* Image2;
    QPlainTextEdit* Text2;
    QPushButton* cmdCHIUDI;
};

} // namespace anulo
