// The start-up window AnuloCAD: the program's entry in both roles. Its load
// runs the whole start-up (locale, refusals beside a running host, the role's
// handshake, the installation check, host detection, the host list); the
// launcher then shows it so the user can choose a host and the start-up
// options, or presses the start button at once (direct start); a per-release
// executable presses it at once and keeps the window loaded and hidden, as the
// owner of every window the host commands open (FinestraAvvio()).
#pragma once

#include "avvio/rilevamento_host.h"
#include "avvio/ruoli_avvio.h"
#include "platform/os/windows.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace os {
class PseudoProcess;
class SingleRun;
} // namespace os

namespace anulo {

class AnuloCAD;

// The per-release role's host start, which the start button runs after storing
// the choice (a per-release executable presses it at the end of its load).
// The host connection installs it; until then the start button of a
// per-release executable stores the choice and does nothing more. It runs
// with the window, hidden, and returns once the host is started; ending the
// program on a failure is its own business.
using AvvioHost = std::function<void(AnuloCAD&)>;
void ImpostaAvvioHost(AvvioHost avvio);

class AnuloCAD : public QWidget {
public:
    // Sizes of the window, in twips (15 to a pixel).
    static constexpr int kLarghezzaChiusa = 7500; // options hidden
    static constexpr int kLarghezzaAperta = 9300; // options shown
    static constexpr int kAltezza = 5700;

    explicit AnuloCAD(ProcessoAvviato processo, QWidget* parent = nullptr);
    ~AnuloCAD() override;

    // The window of this process while it exists (either role); null otherwise.
    static AnuloCAD* Corrente();

    // ---- handlers -------------------------------------------------------------------------
    // The start-up sequence; it may end the program (after its message) or, in
    // the launcher, show the window.
    void Form_Load();
    // "Primo" and "Secondo" back to "0" unless another session runs, then the end.
    void Form_Unload();
    // Stores "Avvio Diretto", "AutoCAD Scelto" and "Prodotto"; the launcher then
    // starts the per-release executable of the chosen entry and ends; a
    // per-release executable runs the host start (ImpostaAvvioHost).
    void BtnAvvia_Click();
    void BtnChiudi_Click();
    void BtnOpzioni_Click();
    void img_apri_Click();
    void img_chiudi_Click();
    void BtnInfo_Click();
    void CmdPref_Click();
    void CmdGuida_Click();
    void Image6_Click();
    void ChkDiretto_Click();
    void CmdReset_Click();

    // ---- what the host start reads ----------------------------------------------------------
    const ProcessoAvviato& Processo() const { return processo_; }
    // The detection run of this start and its host table (TabellaCAD).
    RilevamentoHost& Rilevamento() { return rilevamento_; }
    const TabellaCAD& Tabella() const { return rilevamento_.Tabella; }
    // The text of the host list: the chosen entry.
    std::string VoceScelta() const;
    bool AvvioDiretto() const;
    os::WindowHandle Finestra() const { return finestra_; }

    // The exit code of an end of the program that a handler reached while the
    // end throws (tests); empty while the program has not ended.
    std::optional<int> ProgrammaTerminato() const { return terminato_; }

    // ---- controls (objectName as the program names them) ----------------------------------
    QFrame* Shape1;
    QFrame* Line1;
    QFrame* Line2;
    QLabel* LblInfo1;
    QLabel* LblInfo2;
    QLabel* Image1;
    QGroupBox* Frame2;
    QComboBox* CmbAcad;
    QCheckBox* ChkDiretto;
    QToolButton* Image2;
    QToolButton* Image3;
    QToolButton* img_apri;
    QToolButton* img_chiudi;
    QGroupBox* FrameOpzioni;
    QToolButton* Image9;
    QToolButton* Image8;
    QToolButton* Image7;
    QToolButton* Image6;
    QToolButton* Image5;
    QPushButton* BtnAvvia;
    QPushButton* BtnChiudi;
    QPushButton* BtnOpzioni;
    QPushButton* BtnInfo;
    QPushButton* CmdGuida;
    QPushButton* CmdPref;
    QPushButton* CmdReset;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The edge of every event handler: nothing thrown reaches Qt's event loop.
    void gestore(const char* dove, const std::function<void()>& azione) noexcept;
    void costruisci();
    void caricaImmagini();
    void mostraOpzioni(bool mostra);
    void impostaLarghezza(int twips);
    void riempiElencoHost();

    ProcessoAvviato processo_;
    RilevamentoHost rilevamento_;
    os::WindowHandle finestra_ = 0;
    std::unique_ptr<os::SingleRun> blocco_;       // the launcher's run, held while it lives
    std::unique_ptr<os::PseudoProcess> sessione_; // a per-release session, announced
    std::optional<int> terminato_;
};

} // namespace anulo
