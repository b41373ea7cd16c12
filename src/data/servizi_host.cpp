#include "data/servizi_host.h"

#include "data/stato.h"

namespace anulo {

void MessaggioRigaComando(const std::string& testo, bool aCapo) {
    const auto b = testo.find_first_not_of(' ');
    std::string t = b == std::string::npos ? std::string()
                                           : testo.substr(b, testo.find_last_not_of(' ') - b + 1);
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
