// The crossing panel frameOpzPEDONALE of the road-sign archive ("Opzioni
// passaggio pedonale"): the kind of crossing, a size preset or the user's own
// sizes, the side of the cycle lane, the inclination of an oblique crossing and
// whether the length comes from two points. Its values live in its controls
// for as long as the archive is loaded; "Inserisci" draws from dati().
#pragma once

#include "signs/passaggio_pedonale.h"

#include <QGroupBox>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace anulo {

class FrameOpzPedonale : public QGroupBox {
public:
    // What the panel does to its window: enable "Inserisci", show picture 1..5.
    FrameOpzPedonale(std::function<void(bool)> abilitaInserisci,
                     std::function<void(int)> mostraImmagine, QWidget* parent = nullptr);

    // The window's load: the five start presets.
    void caricaListaIniziale();

    void optOrto_Click();
    void optPista_Click();
    void optObliquo_Click();
    void ListBoxPASS_Click(int posizione);
    void chCALCOLA_Click();
    void cmdGIU_Click();
    void cmdSU_Click();
    // Fills the four boxes and locks width, length and inclination.
    void cliklistPASS(int larghezza, int lunghezza, int larghezzaPista, int inclinazione);

    DatiPassaggio dati() const;

private:
    void passoInclinazione(int passo);
    void mostraInclinazione(bool visibile);
    void riempiLista(const std::vector<const char*>& voci);
    void adattaCarattereLista();

    std::function<void(bool)> abilitaInserisci_;
    std::function<void(int)> mostraImmagine_;
    QListWidget* ListBoxPASS;
    QCheckBox* chCALCOLA;
    QGroupBox* Frame3;
    QRadioButton* optOrto;
    QRadioButton* optPista;
    QRadioButton* optObliquo;
    QLineEdit* txtOPT;
    QGroupBox* Frame4;
    QLabel* Label3;
    QLineEdit* txtLargPASS;
    QLabel* Label4;
    QLineEdit* txtLungPASS;
    QLabel* LabelPistaCiclabile;
    QLineEdit* txtLargPassCICLA;
    QLabel* LabelINCLINAZIONE;
    QLineEdit* txtAngolo;
    QPushButton* cmdGIU;
    QPushButton* cmdSU;
    QLineEdit* txtPassCicloScelto;
};

} // namespace anulo
