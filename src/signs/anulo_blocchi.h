// The construction-details archive AnuloCADBLOCCHI (host command 7): the
// drawings of "dwg\particolari", the preview of the one chosen, an insertion
// scale, and InserisciParticolare, which puts the chosen drawing as a block at
// one picked point on "ANULO_CAD_Particolari". A detail carries no tag: the
// sign count never counts it. The window exists once while loaded (unica());
// closing it unloads it.
#pragma once

#include "signs/controlli_archivi.h"

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace host {
class DrawingPreview;
}

namespace anulo {

inline constexpr int kColoreParticolari = 180;

// The drawing at a picked point, X, Y and Z scale the number of `scala` (read
// in the locale's notation), rotation 0, on "ANULO_CAD_Particolari" (colour 180).
// A scale that is no number or 0 is refused with a message before the host is
// asked; a host failure (Escape at the point included) is told with
// " Aggiungi PARTICOLARE: " and leaves nothing but the layer.
void InserisciParticolare(const std::string& percorso, const std::string& scala);

class AnuloCADBLOCCHI : public FinestraArchivio {
    Q_OBJECT

public:
    static AnuloCADBLOCCHI& unica();
    static bool caricata();

    explicit AnuloCADBLOCCHI(QWidget* proprietario = nullptr);

    void FileDWG_Click(int posizione); // 0-based
    void cbPrec_Click();
    void cbSucc_Click();
    void cbInserisci_Click();

    const std::vector<std::string>& file() const { return file_; }
    std::string anteprima() const; // native path previewed, "" when none
    int selezionato() const;       // -1 before any click

private:
    void Form_Load();
    void anteprimaPosizione(int posizione);

    std::vector<std::string> file_;

    QGroupBox* Frame1;
    QListWidget* FileDWG;
    QGroupBox* cornice;
    host::DrawingPreview* AvViewX1;
    QPushButton* cbPrec;
    QPushButton* cbSucc;
    QLineEdit* txt1;
    QGroupBox* Frame2;
    QLabel* Label1;
    QLineEdit* txtSCALA;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* cbInserisci;
    QPushButton* cmdHELP;
    QPushButton* cdmESCI;
};

} // namespace anulo
