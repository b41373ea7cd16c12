/*
 * Wraps calls on the active drawing, taken afresh from the shared state at each call.
 */
#include "data/servizi_host.h"

#include "data/stato.h"
#include "data/testi.h"

namespace anulo {

void MessaggioRigaComando(const std::string& testo, bool aCapo) {
    // Trimmed before the line feed is added: afterwards, blanks in front of it would no longer be
    // at the end and would stay.
    std::string t = SenzaSpazi(testo);
    if (aCapo) t += '\n';
    stato().SessioneCAD.AcadDoc.Utility().Prompt(t);
}

cad::SelectionSet CreaSelectionSet(const std::string& nome) {
    auto insiemi = stato().SessioneCAD.AcadDoc.SelectionSets();
    // The old set goes before Add, so the name is free and no earlier selection is carried over.
    for (auto& s : insiemi.all()) {
        if (s.Name() == nome) {
            s.Delete();
            break;
        }
    }
    return insiemi.Add(nome);
}

void ClickDiChiusura() {
    for (;;) {
        try {
            stato().SessioneCAD.AcadDoc.Utility().GetPoint(
                "Fare clik sull'area di disegno per uscire");
            return;
        } catch (const cad::ErroreHost& e) {
            // Escape asks again here, whereas ChiediFinoARisposta gives up on it.
            if (e.kind() != cad::ErroreHost::Kind::InvalidInput &&
                e.kind() != cad::ErroreHost::Kind::Cancelled)
                return;
        }
    }
}

int NumeroErroreHost(const cad::ErroreHost& e) {
    switch (e.kind()) {
    case cad::ErroreHost::Kind::Failed:
        return 1;
    case cad::ErroreHost::Kind::Erased:
        return 2;
    case cad::ErroreHost::Kind::Cancelled:
        return 3;
    case cad::ErroreHost::Kind::NotFound:
        return 4;
    case cad::ErroreHost::Kind::LockedLayer:
        return 5;
    case cad::ErroreHost::Kind::InvalidInput:
        return 6;
    }
    // Reached only by a value outside the listed kinds, which then counts as Failed.
    return 1;
}

} // namespace anulo
