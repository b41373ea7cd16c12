// What the shared routines read and write on pages 1 and 2 of either wizard
// (design or modification). Both wizards' pages implement these; tests
// implement them in a few lines. Texts are UTF-8 as the boxes show them.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace anulo {

// Page 1: general data.
class PaginaGenerale {
public:
    virtual ~PaginaGenerale() = default;
    virtual void setCaption(const std::string& testo) = 0;
    virtual std::string tbNumRami() const = 0; // the arm count as text, "3".."7"
    virtual void setTbNumRami(const std::string& testo) = 0;
    virtual std::string tbLocalita() const = 0; // the box tbLocalità
    virtual void setTbLocalita(const std::string& testo) = 0;
    virtual std::string tbComune() const = 0;
    virtual void setTbComune(const std::string& testo) = 0;
    virtual std::string tbNomeProg() const = 0;
    virtual void setTbNomeProg(const std::string& testo) = 0;
    virtual std::string tbDescrRamo(int ramo) const = 0; // tbDescrRamo1..7
    virtual void setTbDescrRamo(int ramo, const std::string& testo) = 0;
};

// Page 2: ring data, as the boxes hold them.
class PaginaAnello {
public:
    virtual ~PaginaAnello() = default;
    virtual std::string tbDi() const = 0;
    virtual void setTbDi(const std::string& testo) = 0;
    virtual std::string tbLargCorsiaAnello() const = 0;
    virtual void setTbLargCorsiaAnello(const std::string& testo) = 0;
    virtual std::string tbLargFasciaVal() const = 0;
    virtual void setTbLargFasciaVal(const std::string& testo) = 0;
    virtual std::string tbLargBanchina() const = 0;
    virtual void setTbLargBanchina(const std::string& testo) = 0;
    virtual std::string tbNumeroCorsie() const = 0;
    virtual void setTbNumeroCorsie(const std::string& testo) = 0;
};

// The numeric and integer text boxes of page 3 that the shared routines touch.
enum class CampoRami {
    tbLargUscita,
    tbLargStradaUscita,
    tbOffsetIsola,
    tbRaggioSmussoIsola,
    tbLargIsola,
    tbLargIngresso,
    tbLargAccesso,
    tbLungSvasatura,
    tbRaggioIngresso,
    tbRaggioUscita,
    tbAngoloConflitto,
    tbCorsieIngresso,
    tbCorsieUscita,
    tbAsseRamo,
    txtStepAngolo,
    tbDenominazione, // the arm's name, free text
    tbDiametroAnu,   // the ring diameter as page 2 holds it
    tbEntrata,       // the entry arm's name on the deflection tab
};

// Page 3: the arm on show and its fields.
class PaginaRami {
public:
    virtual ~PaginaRami() = default;
    virtual std::string testo(CampoRami campo) const = 0;
    virtual void setTesto(CampoRami campo, const std::string& testo) = 0;
    virtual int lbRamoNum() const = 0; // the arm on show, 1..7
    // The list index of cBoxBeta: the exit arm paired with the arm on show (0: none).
    virtual void setCBoxBetaIndice(int indice) = 0;
    virtual int cBoxBetaIndice() const = 0;

    // The kerb radius the arm builder settled on, shown with the locale's separator.
    virtual void setTbRaggioIngresso(double valore);
    virtual void setTbRaggioUscita(double valore);
    // "Considera fascia valicabile ": empty until the user touches it, which
    // counts as not ticked.
    virtual std::optional<bool> checkBoxFVAL() const = 0;
    // The frame "Opzioni asse ramo" with the axis spin buttons.
    virtual void setFrmOpzioniVisible(bool visibile) = 0;
    // The mark that the arm still needs an axis ("[Selezionare]", or "[Non
    // modificato]" on the modification page).
    virtual void setLbSelRamoVisible(bool visibile) = 0;
    virtual void setCbAntTOTEnabled(bool abilitato) = 0; // " Anteprima Totale"
    virtual void setCbAvantiEnabled(bool abilitato) = 0; // "Fine"
};

// Page 3 held in memory, for drawing without the window (benchmarks, the
// pictures of the user guide): the boxes in a map, arm 1 on show, no pairing.
class PaginaRamiInMemoria : public PaginaRami {
public:
    std::map<CampoRami, std::string> campi;

    std::string testo(CampoRami c) const override {
        const auto it = campi.find(c);
        return it == campi.end() ? std::string() : it->second;
    }
    void setTesto(CampoRami c, const std::string& t) override { campi[c] = t; }
    int lbRamoNum() const override { return 1; }
    void setCBoxBetaIndice(int) override {}
    int cBoxBetaIndice() const override { return 0; }
    std::optional<bool> checkBoxFVAL() const override { return std::nullopt; }
    void setFrmOpzioniVisible(bool) override {}
    void setLbSelRamoVisible(bool) override {}
    void setCbAntTOTEnabled(bool) override {}
    void setCbAvantiEnabled(bool) override {}
};

// The three pages of one wizard, as the routines that serve both wizards reach
// them. The wizards register their pages when they create them; a page that is
// not there reads as a fresh page would (empty boxes).
struct PagineWizard {
    PaginaGenerale* generale = nullptr;
    PaginaAnello* anello = nullptr;
    PaginaRami* rami = nullptr;

    std::string nomeProgetto() const { return generale ? generale->tbNomeProg() : std::string(); }
};

PagineWizard& pagineProgetto(); // design wizard: ufAnuGen, ufAnuGEN1, ufAnuRami
PagineWizard& pagineModifica(); // modification wizard: the _MODIFICA pages

} // namespace anulo
