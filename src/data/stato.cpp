/*
 * Holds the process-wide state and the routines that reset all or part of it.
 */
#include "data/stato.h"

#include "data/separatori.h"

namespace anulo {

namespace {
void assiVuoti() {
    for (auto& asse : stato().EntitaRamo.LineaAsseRamo)
        asse = cad::Line();
}
void etichettaIniziale() {
    // Slot 1 is left alone, so a tag value set earlier outlasts ReimpostaNuovoProgetto.
    auto& x = stato().XDataEntita;
    x.TipiXData[0] = 1001;
    x.ValoriXData[0] = cad::Value("AnuloCAD");
}
} // namespace

StatoAnulo& stato() {
    static StatoAnulo s;
    return s;
}

void AzzeraStato() {
    // Assigned in place: references obtained from stato() stay valid and see the emptied values.
    stato() = StatoAnulo{};
}

void ImpostaValoriAvvio() {
    auto& s = stato();
    CalcolaSeparatoreDecimale();
    s.StatoComando.bNuovoProgetto = true;
    s.StatoComando.bAnteprima = false;
    s.StatoComando.bErroreRaccordo = false;
    CalcolaCodSeparatoreDecimale();
    assiVuoti();
    etichettaIniziale();
    s.Contatori.Contatore = 0;
}

void ReimpostaNuovoProgetto() {
    auto& s = stato();
    s.StatoComando.bNuovoProgetto = true;
    s.StatoComando.bCancellaTesti = true;
    // One empty value, not an empty optional: has_value() is now true, unlike after AzzeraStato.
    s.XDataRotatoria.ValoriXDataRotatoria = std::vector<cad::Value>(1);
    CalcolaCodSeparatoreDecimale();
    assiVuoti();
    s.StatoComando.bAnteprima = false;
    s.StatoComando.bErroreRaccordo = false;
    etichettaIniziale();
}

} // namespace anulo
