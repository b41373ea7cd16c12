// The deflection result window AnuloCADVerificaBETA: the grid GRID of the
// manoeuvres (also the source of the Word report, so its layout is fixed:
// row 0 and column 0 fixed, columns 1 to 4 "Inizio manovra", "Fine manovra",
// "'Beta'", "Note"), the legend of the arms, the hints, the scheme, and the
// buttons to save the project, export, open the decree table and the guide.
// One window for the process, created by the first check that needs it and
// unloaded by "Chiudi".
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;

namespace anulo {

class PaginaDeflessione;

class AnuloCADVerificaBETA : public QDialog {
    Q_OBJECT

public:
    // The window, created on first use for the page that asks for the check.
    static AnuloCADVerificaBETA& finestra(PaginaDeflessione& pagina);
    static AnuloCADVerificaBETA* caricata(); // null when not loaded
    static void scarica();

    // Mode 1: single check of n rows; any other: total check; modes 1 and 2
    // also lay out the grid (caption only for 3 and 4).
    void SetUpGrid(int modo);
    // A data row (1..): columns 1 to 4; a grey row is a manoeuvre not verified.
    void scriviRiga(int riga, const std::string& entrata, const std::string& uscita,
                    const std::string& beta, const std::string& nota, bool grigia);
    // OnTop, then shown modally over the page that asked; returns when closed.
    void mostra();

    // Double click on a row of GRID: the manoeuvre's details.
    void Dettagli(int riga);
    void cmdSALVA_Click();
    void cmdEXPORT_Click();
    void cmdDM_Click();
    void cmdHELP_Click();

    QTableWidget& griglia() { return *GRID; }

protected:
    // Escape presses the export button, the window's cancel button.
    void keyPressEvent(QKeyEvent* e) override;

private:
    explicit AnuloCADVerificaBETA(PaginaDeflessione& pagina);

    PaginaDeflessione& pagina_;
    QTableWidget* GRID;
    QLabel* schema_;
    QPushButton* cmdEXPORT_;
};

// The Word report of the grid, put in place by the subsystem that writes it;
// until then the export says it is not available and changes nothing.
using EsportazioneBetaWord = std::function<void(const QTableWidget& grid)>;
void ImpostaEsportazioneBetaWord(EsportazioneBetaWord esporta);
void EsportaVerificaBetaWORD(const QTableWidget& grid);

} // namespace anulo
