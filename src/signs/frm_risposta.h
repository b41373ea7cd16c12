// The answer window frmRISPOSTA of the sign and marking insertions: "Si" keeps
// what was drawn, "No" places it again, "Cambia segnale" goes back to the
// archive. Made anew at each showing; closing it, however, gives the host main
// window back.
#pragma once

#include "platform/os/windows.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace anulo {

// Risposta of modBLOCCHI: the last answer given by a button, for the whole run.
inline constexpr int kRispostaSi = 1, kRispostaNo = 2, kRispostaCambia = 3;
int& Risposta();

class FrmRISPOSTA : public QDialog {
    Q_OBJECT

public:
    explicit FrmRISPOSTA(QWidget* proprietario = nullptr);

    // The button pressed in this showing; 0 when the window was closed otherwise.
    int risposta() const { return risposta_; }

private:
    void rispondi(int valore);

    QLabel* Image1;
    QLabel* Label1;
    QPushButton* cmdSI;
    QPushButton* cmdNO;
    QPushButton* cmdCAMBIA;
    int risposta_ = 0;
};

// Disables the host main window, shows a new frmRISPOSTA modal and topmost,
// owned by `proprietario` (0: the start-up window AnuloCAD), and returns the
// answer of this showing. The close box is "No": it never brings back an answer
// given in an earlier showing.
int ChiediRisposta(os::WindowHandle proprietario);

} // namespace anulo
