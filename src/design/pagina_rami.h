// Page 3 of the wizard, ufAnuRami ("FASE 3 di 3"): one arm at a time, its
// fields walked from the arm table, the arm's axis picked in the drawing, tilted
// and turned; "Fine", the previews and the checks open once every arm has an
// axis. The same page serves the modification wizard in its role.
#pragma once

#include "data/dati_rami.h"
#include "data/pagine.h"

#include "design/comandi_pagina_rami.h"
#include "design/pagina_procedura.h"

#include <initializer_list>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace anulo {

class UfAnuRami : public PaginaProcedura, public PaginaRami, public ComandiPaginaRami {
    Q_OBJECT

public:
    explicit UfAnuRami(Procedura& procedura);
    ~UfAnuRami() override;

    // PaginaRami
    std::string testo(CampoRami campo) const override;
    void setTesto(CampoRami campo, const std::string& testo) override;
    int lbRamoNum() const override;
    void setCBoxBetaIndice(int indice) override;
    int cBoxBetaIndice() const override;
    std::optional<bool> checkBoxFVAL() const override;
    void setFrmOpzioniVisible(bool visibile) override;
    void setLbSelRamoVisible(bool visibile) override;
    void setCbAntTOTEnabled(bool abilitato) override;
    void setCbAvantiEnabled(bool abilitato) override;

    void UserForm_Initialize();
    void UserForm_Activate();
    // Shown modeless over the host, topmost, refreshed.
    void mostra();

    // ComandiPaginaRami: the arm on show (lbRamoNum) stored into its arrays,
    // the record with it; false after a message when a box holds no number.
    bool MemorizzaDatiRamo(int ramo) override;
    bool VerificaDatiRamo(int ramo) override;
    bool VerificaAltriRami(int mostrato) override;
    void CaricaDatiRamo(int ramo) override;
    PaginaRami& rami() override { return *this; }
    os::WindowHandle finestra() override;
    void aggiornaTitolo() override { caption(); }
    PagineProgetto pagineProgetto() override;
    // Unloaded with pages 1 and 2, as closing it does.
    void chiudi() override;
    void InizializzacBoxBeta();
    // What the deflection check reads and drives beyond the arm fields.
    void setLbRamoNum(int ramo);
    int cBoxBetaVoci() const;
    bool checkBoxDM() const;
    // The arm on show after a check stopped on one of its fields: its data tab
    // in front, its axis state.
    void mostraRamoErrato();

    void Casella_Exit(CampoRami campo);
    void Casella_MouseDown(CampoRami campo);
    void Misura_Click(CampoRami campo);
    void SelCorsie_SpinUp();
    void SelCorsie_SpinDown();
    void SelCorsie2_SpinUp();
    void SelCorsie2_SpinDown();
    void cbDM_Click();
    void CmdDM_Click();
    void cbHelp_Click();
    void cmdBLOCCA_Click();
    void CheckBoxDM_Click();
    void cBoxBeta_Change();

    void cbPrec_Click();
    void cbSucc_Click();
    void cbAsseRamo_Click();
    void SpinButtonAngolo_SpinDown();
    void SpinButtonAngolo_SpinUp();
    void SpinButtonRotazione_SpinDown();
    void SpinButtonRotazione_SpinUp();
    void SpinButton1_SpinDown();
    void SpinButton1_SpinUp();
    void MultiPage1_Click();
    void InfoR1_Click();
    void InfoR2_Click();
    void cbAnnulla_Click();

    // The picture each hint image shows ("...Image\1.gif"), for the tests.
    const std::string& immagineRami(int scheda) const { return immagini_[scheda]; }

    // Every arm has an axis of the type the chosen host names: "Fine", total
    // preview, checks and the check tabs. The one gate of every button that
    // opens them (axis pick, and the total preview of either role).
    void abilitaConTuttiGliAssi();

    // The modification role (ufAnuRami_MODIFICA).
    // The mark of the arm: "[Modificato]" in green once its axis was changed in
    // this modification, "[Non modificato]" in red before.
    void marcaRamo(int ramo);
    // The previous (-1) or next (+1) arm, once the shown one is stored.
    void vaiAlRamo(int verso);
    std::string lbSelRamo() const;
    // The cover of the axis options until a total preview has run.
    void setLabelMaskOpzRamoVisible(bool visibile);
    // "Anteprima": the arm on show drawn alone, on its changed axis or on the
    // one rebuilt from its stored points.
    void anteprimaRamoModifica();
    // An arm whose axis was not changed, on the axis rebuilt from its stored
    // points; the copy an earlier preview or redraw left goes first. False when
    // the user cancelled the new axis the rebuild asked for.
    bool ricostruisciAsseNonModificato(int ramo);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    // Escape on the page is "Annulla".
    void reject() override;

private:
    void creaSchedaIngresso(QWidget* scheda);
    void creaSchedaUscita(QWidget* scheda);
    // The rest of a data tab: the lane row with its spin under the frames, the hint image beside
    // them.
    void completaScheda(QWidget* scheda, int indice, std::initializer_list<QWidget*> cornici,
                        CampoRami corsie, const char* spin, void (UfAnuRami::*su)(),
                        void (UfAnuRami::*giu)());
    QWidget* creaSchedaDeflessione();
    QWidget* creaSchedaVisibilita();
    // A row of the field table: label, box, unit and measuring button.
    void rigaCampo(QGridLayout* griglia, int riga, const CampoRamo& campo);
    void caption();
    void mostraImmagine(int scheda, const std::string& file);
    void mostraImmagini(const std::string& file);
    // The arm on show has an axis, or not: the note, the arm preview and the options.
    void statoAsse();
    void spin(bool rotazione, const char* segno);
    void spinCorsie(CampoRami campo, int passo, const char* domanda);
    void azione(const std::function<void(UfAnuRami&)>& a);
    // The modification role's look: name, mark, options cover, arm preview.
    void creaRuoloModifica();

    std::map<CampoRami, QLineEdit*> caselle_;
    std::vector<QWidget*> rigaAsse_;
    QLabel* lbRamoNum_;
    QLabel* lbSelRamo_;
    QLabel* labelMASK_;
    QLabel* labelMaskOpzRamo_ = nullptr; // modification only
    QGroupBox* frmOpzioni_;
    QTabWidget* MultiPage1_;
    QLabel* ImageRami_[2];
    QLabel* ImageDM_;
    QLabel* ImageAnuDM_;
    QGroupBox* FrameDM_;
    QCheckBox* CheckBoxDM_;
    QCheckBox* CheckBoxFVAL_;
    QComboBox* cBoxBeta_;
    QToolButton* cmdBLOCCA_;
    QToolButton* cmdSBLOCCA_;
    QPushButton* cbAnteprima_;
    QPushButton* cbAntTOT_;
    QPushButton* cbAvanti_;
    QPushButton* cbSuggerimento_;
    QPushButton* tbControlloDMBETA_;
    QPushButton* tbControlloDMBETATot_;
    std::string immagini_[2];
    bool fvalToccato_ = false;
};

} // namespace anulo
