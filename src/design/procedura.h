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
};

class Procedura {
public:
    explicit Procedura(RuoloProcedura ruolo) : ruolo_(std::move(ruolo)) {}

    const RuoloProcedura& ruolo() const { return ruolo_; }
    RuoloProcedura& ruolo() { return ruolo_; }

    // Created on first reference (page 2 with it: page 1's defaults fill it).
    UfAnuGen& pagina1();
    UfAnuGEN1& pagina2();
    bool pagina1Caricata() const { return !pagina1_.isNull(); }
    bool pagina2Caricata() const { return !pagina2_.isNull(); }
    void scaricaPagina1();
    void scaricaPagina2();
    // "Annulla" of either page: the host window enabled, the user's layer
    // current again, both pages unloaded. What was drawn stays.
    void annulla();

    // Pages 1 and 2 as the project loaders and writers take them.
    PagineProgetto pagineProgetto();

private:
    RuoloProcedura ruolo_;
    QPointer<UfAnuGen> pagina1_;
    QPointer<UfAnuGEN1> pagina2_;
};

// The design wizard: ufAnuGen, ufAnuGEN1 and the design pages' services.
Procedura& ProceduraProgetto();

} // namespace anulo
