#include "data/finestra_host.h"

#include <utility>

namespace anulo {

namespace {

AzioniFinestraHost& azioni() {
    static AzioniFinestraHost a;
    return a;
}

std::vector<std::string>& richieste() {
    static std::vector<std::string> r;
    return r;
}

} // namespace

void ImpostaAzioniFinestraHost(AzioniFinestraHost a) {
    azioni() = std::move(a);
}

void AttivaAutoCAD() {
    richieste().push_back("AttivaAutoCAD");
    if (azioni().attiva) azioni().attiva();
}

void AbilitaFinestraHost(bool abilitata) {
    richieste().push_back(abilitata ? "Abilita" : "Disabilita");
    if (azioni().abilita) azioni().abilita(abilitata);
}

const std::vector<std::string>& RichiesteFinestraHost() {
    return richieste();
}

void AzzeraRichiesteFinestraHost() {
    richieste().clear();
}

} // namespace anulo
