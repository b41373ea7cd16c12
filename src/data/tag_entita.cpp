/*
 * Keeps the current tag in the shared state and copies it onto entities. ImpostaTagProgetto fills
 * both slots; the arm and axis routines rewrite slot 1 alone, so the project's name carries over
 * between arms.
 */
#include "data/tag_entita.h"

#include "data/stato.h"

namespace anulo {

std::string ApplicazioneProgetto(const std::string& nomeProgetto) { return "AnuloCAD - " + nomeProgetto; }

void ImpostaTagProgetto(const std::string& nomeProgetto) {
    auto& t = stato().XDataEntita;
    t.TipiXData = {1001, 1000};
    t.ValoriXData = {cad::Value(ApplicazioneProgetto(nomeProgetto)), cad::Value("R")};
}

void ImpostaTagRamo(int ramo) {
    auto& t = stato().XDataEntita;
    t.TipiXData[1] = 1000;
    t.ValoriXData[1] = cad::Value("Ramo" + std::to_string(ramo));
}

void AggiungiTagAsse() {
    auto& t = stato().XDataEntita;
    t.TipiXData[1] = 1000;
    // Builds on the standing tag: "Ramo3" becomes "Ramo3AsseRamo", and a second call would append
    // the suffix again.
    t.ValoriXData[1] = cad::Value(t.ValoriXData[1].toString() + "AsseRamo");
}

void ImpostaTagAsseRamo(int ramo) {
    auto& t = stato().XDataEntita;
    t.TipiXData[1] = 1000;
    t.ValoriXData[1] = cad::Value("Ramo" + std::to_string(ramo) + "AsseRamo");
}

void AttaccaTag(cad::Entity& entita) {
    const auto& t = stato().XDataEntita;
    entita.SetXData({t.TipiXData[0], t.TipiXData[1]}, {t.ValoriXData[0], t.ValoriXData[1]});
}

} // namespace anulo
