// The options dialog AnuloOpzioni: the start-up preferences of the section
// "StartUp" on four pages. Every showing starts from the stored settings;
// "&Applica" stores them and closes, "&Chiudi" closes without storing, and
// closing it in any way gives the host main window back.
// The template chosen on the second page is the one the host opens
// (RigaComandoHost reads it). The additional menu and the ribbon are stored
// like the rest, though the built-in host loads no menu file and has no
// ribbon: the page says so, and the host start notes the menu file it skips.
//   From the start-up window:   AnuloOpzioni opzioni(&avvio); opzioni.mostraModale();
//   From the host command 2:    MostraSopraHost(os::handleOf(*opzioni)); then the
//                               caller disables the host window.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace anulo {

class AnuloOpzioni : public QDialog {
    Q_OBJECT

public:
    explicit AnuloOpzioni(QWidget* proprietario = nullptr);

    // Modal, owned by `proprietario` (null: the window given at construction,
    // else the start-up window); returns when closed.
    void mostraModale(QWidget* proprietario = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // A page part that names one file: its box, the file's text box with its
    // "..." button and two labels, and what the file picker asks.
    struct ParteFile {
        QCheckBox* casella;
        QLineEdit* testo;
        QPushButton* scegli;
        std::array<QLabel*, 2> etichette;
        const char* titolo;
        const char* estensione;
        const char* filtro;
    };
    ParteFile menu();
    ParteFile modello();

    void carica();
    bool visibileAllUtente() const;
    void abilita(const ParteFile& p);
    void casellaCliccata(const ParteFile& p);
    void scegli(const ParteFile& p);

    void ChkAvvioDiretto_Click();
    void ChkDwt_Click();
    void CmdDwtAdd_Click();
    void ChkMenuAdd_Click();
    void CmdMenuAdd_Click();
    void ChkRibbon_Click();
    void CmdSelPath_Click(int indice);
    void BtnApplica_Click();

    QTabWidget* SSTab1;
    std::array<QFrame*, 4> Line1;
    QCheckBox* ChkAvvioDiretto;
    QCheckBox* ChkDwt;
    std::array<QLabel*, 4> LblMenuAdd;
    QLineEdit* TxtDwtAdd;
    QPushButton* CmdDwtAdd;
    QLabel* LblNotaModello;
    QCheckBox* ChkMenuAdd;
    QLineEdit* TxtMenuAdd;
    QPushButton* CmdMenuAdd;
    QCheckBox* ChkRibbon;
    QLabel* LblNotaMenu;
    std::array<QLabel*, 5> Label5;
    std::array<QLineEdit*, 4> PathAddizionali;
    std::array<QPushButton*, 4> CmdSelPath;
    QPushButton* BtnApplica;
    QPushButton* BtnChiudi;
    bool caricando_ = false;
};

} // namespace anulo
