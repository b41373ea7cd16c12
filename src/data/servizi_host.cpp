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

} // namespace anulo
