#include "data/servizi_host.h"

#include "data/stato.h"
#include "data/testi.h"

namespace anulo {

void MessaggioRigaComando(const std::string& testo, bool aCapo) {
    std::string t = SenzaSpazi(testo);
    if (aCapo) t += '\n';
    stato().SessioneCAD.AcadDoc.Utility().Prompt(t);
}

cad::SelectionSet CreaSelectionSet(const std::string& nome) {
    auto insiemi = stato().SessioneCAD.AcadDoc.SelectionSets();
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
            if (e.kind() != cad::ErroreHost::Kind::InvalidInput &&
                e.kind() != cad::ErroreHost::Kind::Cancelled)
                return;
        }
    }
}

} // namespace anulo
