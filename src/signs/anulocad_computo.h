// The sign count window AnuloCAD_COMPUTO ("Computo segnaletica", host command
// code 6): counts the tagged sign and marking blocks of the whole drawing
// (those on the signage layer) or of a selection made on screen, shows them
// grouped in the grid gridBL (titles in row 0) and exports the grid as text,
// Excel workbook or Word report. One window for the process, made on first
// use; closing it unloads it and gives the host window back.
#pragma once

#include "signs/computo.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace anulo {

class AnuloCAD_COMPUTO : public QWidget {
    Q_OBJECT

public:
    explicit AnuloCAD_COMPUTO(QWidget* proprietario = nullptr);

    // The window of the process, made (and loaded) when there is none.
    static AnuloCAD_COMPUTO& finestra();

    void InizializzaComputo();
    void cmdCONTA_Click();
    void cmdSELfinestra_Click();
    void cmdEXPORT_Click();

    const QTableWidget& griglia() const { return *gridBL; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void comboCONTA_Click(int indice);
    // Steps after the blocks of either count: the grid, the label, the export.
    void concludiConteggio(const Computo& c);
    void nessunBlocco();
    void adattaColonne();

    QGroupBox* Frame1;
    QTableWidget* gridBL;
    QLabel* lbRisultato;
    QGroupBox* Frame2;
    QLabel* Label1;
    QComboBox* comboCONTA;
    QPushButton* cmdSELfinestra;
    QLabel* Label2;
    QComboBox* comboESPORTA;
    QPushButton* cmdCONTA;
    QPushButton* cmdEXPORT;
    QPushButton* cmdHELP;
    QPushButton* cmd;
    QGroupBox* Frame3;
    QLabel* Image2;
    QPlainTextEdit* Text1;
};

// Code 6 -> the count window over the host, and the Word report behind the
// deflection result window's export. The program's start calls it once.
void RegistraComandoComputo();

} // namespace anulo
