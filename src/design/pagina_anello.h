// Page 2 of the wizard, ufAnuGEN1 ("FASE 2 di 3"): the ring's diameter and
// widths, the ring lanes and the centre picked in the drawing; the ring is
// drawn when the centre is picked and on request as a preview.
#pragma once

#include "data/pagine.h"

#include "design/pagina_procedura.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace anulo {

class UfAnuGEN1 : public PaginaProcedura, public PaginaAnello {
    Q_OBJECT

public:
    explicit UfAnuGEN1(Procedura& procedura);
    ~UfAnuGEN1() override;

    // The four length boxes, in the order of their table.
    enum Misura { Di, LargCorsiaAnello, LargFasciaVal, LargBanchina };

    // PaginaAnello
    std::string tbDi() const override;
    void setTbDi(const std::string& testo) override;
    std::string tbLargCorsiaAnello() const override;
    void setTbLargCorsiaAnello(const std::string& testo) override;
    std::string tbLargFasciaVal() const override;
    void setTbLargFasciaVal(const std::string& testo) override;
    std::string tbLargBanchina() const override;
    void setTbLargBanchina(const std::string& testo) override;
    std::string tbNumeroCorsie() const override;
    void setTbNumeroCorsie(const std::string& testo) override;

    void UserForm_Initialize();
    void UserForm_Activate();
    // Shown modeless over the host after page 1 or the back button.
    void mostra();

    void Casella_Exit(Misura m);
    void Casella_MouseDown(Misura m);
    void Misura_Click(Misura m);
    void cbPuntoCentrale_Click();
    void cbAnteprima_Click();
    void SelCorsie_SpinUp();
    void SelCorsie_SpinDown();
    void cbDM_Click();
    void btSalva_Click();
    void cbHelp_Click();
    void cbIndietro_Click();
    void cbAnnulla_Click();
    void cbAvanti_Click();

    const std::string& immagineMostrata() const { return immagine_; }
    // Modification: page 2 erased the old roundabout (centre pick, preview or
    // forward) and the wizard has not finished.
    bool rotatoriaCancellata() const { return rotatoriaCancellata_; }
    // The modification finished with the roundabout drawn again.
    void modificaConclusa() { rotatoriaCancellata_ = false; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool memorizzaEVerifica();
    void mostraImmagine(const std::string& file);
    void mostraSchema();
    // The modification's centre pick, ring preview and forward step.
    void puntoCentraleModifica();
    void ridisegnaAnelloModifica();
    void avantiModifica();

    std::array<QLineEdit*, 4> caselle_{};
    std::array<QToolButton*, 4> misure_{};
    QLineEdit* tbNumeroCorsie_;
    QToolButton* SelCorsieSu;
    QToolButton* SelCorsieGiu;
    QLabel* ImageRami3;
    QLabel* lbSelCentro;
    QLabel* lbNOTA = nullptr; // modification only
    QToolButton* cbPuntoCentrale;
    QPushButton* btSalva;
    QPushButton* cbAnteprima;
    QPushButton* cbAnnulla;
    QPushButton* cbHelp;
    QPushButton* cbDM;
    QPushButton* cbIndietro;
    QPushButton* cbAvanti;
    std::string immagine_;
    bool rotatoriaCancellata_ = false;
};

} // namespace anulo
