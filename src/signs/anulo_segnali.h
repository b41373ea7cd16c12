// The road-sign archive AnuloCADSEGNALI (host command 5): the sign library by
// category on seven tabs, the preview of the drawing chosen, the road-code
// article that governs it, the sign options of the settings section
// "Segnaletica", and the insertion of a sign (with pole and leader, or the
// symbol alone), a marking, a row of give-way triangles or a pedestrian
// crossing. The window exists once while loaded (unica()); closing it
// unloads it, and the next command loads it again.
//
// The handlers keep the program's names and are public, so the tests reach
// them as the user's clicks do.
#pragma once

#include "signs/mod_blocchi.h"

#include "signs/controlli_archivi.h"

#include <array>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QToolButton;

namespace host {
class DrawingPreview;
}

namespace anulo {

class FrameOpzPedonale;

class AnuloCADSEGNALI : public FinestraArchivio, public ControlliSegnale {
    Q_OBJECT

public:
    // The loaded window, loaded (Form_Load) when it is not; owned by AnuloCAD.
    static AnuloCADSEGNALI& unica();
    static bool caricata();

    explicit AnuloCADSEGNALI(QWidget* proprietario = nullptr);

    // ControlliSegnale: what the insertions read.
    std::string txtHtesto() const override;
    std::string txtSCALA() const override;
    std::string txtOPTdirettrice() const override;
    os::WindowHandle finestra() const override;

    void TabStrip1_Click(int tab);     // 1..7
    void listDWG_Click(int posizione); // 0-based; past the end selects nothing
    void cbPrec_Click();
    void cbSucc_Click();
    void cmdCDS_Click();
    void Option_Click(int modello); // 1..4
    void su01_Click();
    void giu01_Click();
    void su02_Click();
    void giu02_Click();
    void cmdSALVAdefault_Click();
    void cbInserisci_Click();
    void cmdAGGpalina_Click();
    void Form_Activate();
    // The preview of a drawing (the program's path, ".dwg" as it names it).
    void VVdwg(const std::string& percorso);

    int tabSelezionato() const { return tab_; }
    // The entries listed for the tab shown.
    std::vector<std::string> voci() const;
    // The path of the drawing previewed (native), "" when none is.
    std::string anteprima() const;
    // The road-code page and anchor last shown ("" before any entry was chosen).
    std::string indirizzoCodice() const { return indirizzo_; }
    FrameOpzPedonale& pannelloPedonale() { return *frameOpzPEDONALE; }

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void elencaCategoria();
    void selezionaPosizione(int posizione);
    void mostraImmagine(int numero);
    void mostraAnteprima(bool disegno);
    std::string percorsoSelezionato() const;
    void spin(QLineEdit* casella, double passo);
    void dopoInserimento();

    std::vector<std::string> file_; // the library folder's drawings (FileDWG)
    int tab_ = 1;
    std::string indirizzo_;

    QWidget* TabStrip1;
    QButtonGroup* schede_;
    std::array<QToolButton*, 8> scheda_{};
    QGroupBox* frameLIBRERIA;
    QListWidget* listDWG;
    QGroupBox* FrameOpzSEGNALE;
    QLabel* Label1;
    QLineEdit* txtHtesto_;
    QPushButton* su01;
    QPushButton* giu01;
    QLabel* Label5;
    QLineEdit* txtSCALA_;
    QPushButton* su02;
    QPushButton* giu02;
    QLabel* Label6;
    std::array<QRadioButton*, 5> Option_{};
    QLineEdit* txtOPTdirettrice_;
    QPushButton* cmdSALVAdefault;
    QLineEdit* txtMASK;
    FrameOpzPedonale* frameOpzPEDONALE;
    QGroupBox* cornice; // the preview frame
    host::DrawingPreview* AvViewX1;
    QLabel* ImagePassPed;
    QPushButton* cbPrec;
    QPushButton* cbSucc;
    QLineEdit* txt1;
    QLabel* Label2;
    QGroupBox* FrameCDS;
    QTextBrowser* WebBrowser1;
    QPushButton* cbInserisci;
    QPushButton* cmdAGGpalina;
    QPushButton* cmdHELP;
    QPushButton* cdmESCI;
    QPushButton* cmdCDS;
};

} // namespace anulo
