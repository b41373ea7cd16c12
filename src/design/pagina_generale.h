// Page 1 of the wizard, ufAnuGen ("FASE 1 di 3"): project name, municipality,
// locality, arm count 3..7 with the scheme of the roundabout and the toponym
// of each arm. Its forward button stores the general data and passes to page 2.
// The handlers keep the program's names and are public so that the host
// events and the tests reach them as the user's clicks do.
#pragma once

#include "data/pagine.h"

#include "design/pagina_procedura.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace anulo {

class UfAnuGen : public PaginaProcedura, public PaginaGenerale {
    Q_OBJECT

public:
    explicit UfAnuGen(Procedura& procedura);
    ~UfAnuGen() override;

    // PaginaGenerale
    void setCaption(const std::string& testo) override;
    std::string tbNumRami() const override;
    void setTbNumRami(const std::string& testo) override;
    std::string tbLocalita() const override;
    void setTbLocalita(const std::string& testo) override;
    std::string tbComune() const override;
    void setTbComune(const std::string& testo) override;
    std::string tbNomeProg() const override;
    void setTbNomeProg(const std::string& testo) override;
    std::string tbDescrRamo(int ramo) const override;
    void setTbDescrRamo(int ramo, const std::string& testo) override;

    void UserForm_Initialize();
    void cbAvanti_Click();
    void cbCaricaDati_Click();
    void cbAnnulla_Click();
    void cbHelp_Click();
    void SelRami_SpinUp();
    void SelRami_SpinDown();

    // The picture file ImageAnu shows (the program's ".gif" name).
    const std::string& immagineMostrata() const { return immagine_; }
    // False when the modification's work file could not be loaded: the page
    // must not be shown.
    bool datiCaricati() const { return datiCaricati_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void tbNumRami_Change();
    void AbilitaCampiRami();
    void impostaTitolo();
    bool testiValidi();

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QLineEdit* tbNumRami_;
    QToolButton* SelRamiSu;
    QToolButton* SelRamiGiu;
    QLineEdit* tbLocalita_;
    QLineEdit* tbComune_;
    QLineEdit* tbNomeProg_;
    QLabel* ImageAnu;
    std::array<QLabel*, 8> lbRamo{};
    std::array<QLineEdit*, 8> tbDescrRamo_{};
    QPushButton* cbCaricaDati;
    QPushButton* cbAnnulla;
    QPushButton* cbHelp;
    QPushButton* cbAvanti;
    std::string immagine_;
    std::string ultimoNumRami_ = "3"; // the last count that was a number
    bool datiCaricati_ = true;
};

} // namespace anulo
