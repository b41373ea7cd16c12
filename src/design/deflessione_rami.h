// Page 3 as the deflection check sees it, and the page's deflection buttons:
// the single and the total check and "Indicazioni progettuali".
#pragma once

#include "design/verifica_beta.h"

#include <QObject>

namespace anulo {

class UfAnuRami;
struct AzioniPaginaRami;

// Lives as a child of its page, so that the result window, which keeps the
// page that asked, never outlives it.
class DeflessioneRami : public QObject, public PaginaDeflessione {
    Q_OBJECT

public:
    // The page's own, created on first use.
    static DeflessioneRami& di(UfAnuRami& pagina);

    PaginaRami& rami() override;
    os::WindowHandle finestra() override;
    void setLbRamoNum(int ramo) override;
    int cBoxBetaIndice() const override;
    int cBoxBetaVoci() const override;
    bool checkBoxDM() const override;
    bool MemorizzaDatiRamo(int ramo) override;
    void CaricaDatiRamo(int ramo) override;
    bool VerificaDatiRamo(int ramo) override;
    void correggiSeparatori() override;
    std::string nomeProgetto() const override;
    bool salvaProgetto(const std::string& percorso) override;
    void campoErrato(int ramo) override;

private:
    explicit DeflessioneRami(UfAnuRami& pagina);

    UfAnuRami& pagina_;
};

// The deflection entries of page 3's buttons: "Verifica singola deflessione",
// "Verifica Totale deflessione" and "Indicazioni progettuali". A failing host
// call ends the check with a message and the page back over the disabled host.
void ImpostaAzioniDeflessione(AzioniPaginaRami& azioni);

} // namespace anulo
