// Pages 1 and 2 serve the design wizard and, in another role, the modification
// wizard. The role states what differs; the wizard holds its pages, creates
// them on first reference and unloads them.
#pragma once

#include "data/pagine.h"
#include "data/progetto_file.h"

#include <QPointer>

class QWidget;

#include <functional>
#include <string>

namespace anulo {

class UfAnuGen;
class UfAnuGEN1;
class UfAnuRami;

// Page 3's buttons whose actions are built elsewhere (previews, checks, "Fine",
// save, hand-off); an empty one leaves its button without effect.
struct AzioniPaginaRami {
    // Each starts empty: a role sets only the buttons it acts on.
    std::function<void(UfAnuRami&)> cbAnteprima{}, cbAntTOT{}, CommandButton3{}, cbAvanti{},
        btSalva{}, cmdLinkANULO{}, cbSuggerimento{}, tbControlloDMBETA{}, tbControlloDMBETATot{};
};

struct RuoloProcedura {
    std::string titolo; // "AnuloCAD 2014 - Disegno assistito rotatorie"
    PagineWizard& (*pagine)();
    void (*cancella)(int modo, int ramo);
    void (*correggiSeparatori)();
    void (*preparaRecord)();
    // Page 3 with arm 1 on show; false while the wizard has no arm page.
    std::function<bool()> apriPaginaRami;
    // The decree's table, modal over the page (none: the button does nothing).
    std::function<void(QWidget& proprietario)> tabellaDM;
    // The record after an arm is stored (none: `preparaRecord`, the whole record).
    std::function<void()> recordRami;
    AzioniPaginaRami azioniRami;
    // The modification wizard: the pages show the roundabout picked in the
    // drawing (work file, fixed name and arm count, its old centre kept until
    // a new one is picked); false for the design wizard.
    bool modifica = false;
};

class Procedura {
public:
    explicit Procedura(RuoloProcedura ruolo) : ruolo_(std::move(ruolo)) {}

    const RuoloProcedura& ruolo() const { return ruolo_; }
    RuoloProcedura& ruolo() { return ruolo_; }

    // Created on first reference (page 2 with it: page 1's defaults fill it).
    UfAnuGen& pagina1();
    UfAnuGEN1& pagina2();
    // Created on first reference, on arm 1 (pages 1 and 2 with it).
    UfAnuRami& pagina3();
    bool pagina1Caricata() const { return !pagina1_.isNull(); }
    bool pagina2Caricata() const { return !pagina2_.isNull(); }
    bool pagina3Caricata() const { return !pagina3_.isNull(); }
    void scaricaPagina1();
    void scaricaPagina2();
    void scaricaPagina3();
    // "Annulla" of any page: the host window enabled, the user's layer
    // current again, the pages unloaded. What was drawn stays. Runs once
    // however the pages are closed: with no page loaded, or while it runs, it
    // does nothing.
    void annulla();

    // Pages 1 and 2 as the project loaders and writers take them.
    PagineProgetto pagineProgetto();

private:
    RuoloProcedura ruolo_;
    QPointer<UfAnuGen> pagina1_;
    QPointer<UfAnuGEN1> pagina2_;
    QPointer<UfAnuRami> pagina3_;
    bool annullando_ = false;
};

// The design wizard: ufAnuGen, ufAnuGEN1, ufAnuRami and the design pages' services.
Procedura& ProceduraProgetto();
// The modification wizard: the same pages as ufAnuGen_MODIFICA and
// ufAnuGEN1_MODIFICA, with the modification's eraser, separator fix and record.
Procedura& ProceduraModifica();

// The design role's step from page 2 to page 3: page 3 shown over the host.
bool ApriPaginaRamiProgetto();
// The modification role's: ufAnuRami_MODIFICA shown over the host.
bool ApriPaginaRamiModifica();

} // namespace anulo
