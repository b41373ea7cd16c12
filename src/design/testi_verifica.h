// The texts of the deflection check, its result window and the reference
// windows, exactly as the user reads them.
#pragma once

#include <string>

namespace anulo::testi {

inline constexpr const char* TitoloProgramma = "AnuloCAD 2014";
// Caption that Informa gives its message boxes; the leading space is part of the text.
inline constexpr const char* TitoloInformazione = " Informazione";

// Deflection check.
inline constexpr const char* BetaImpossibile = "Impossibile disegnare l'angolo BETA tra i rami: ";
// Arms appear here as numbers, not as the grid's letters: (2, 3) gives "[Ramo 2]: ... tra i rami:
// 2 e 3". There is no trailing newline because the total check joins several of these into one
// message.
inline std::string BetaImpossibileTra(int entrata, int uscita) {
    return "[Ramo " + std::to_string(entrata) + "]: " + BetaImpossibile + std::to_string(entrata) +
           " e " + std::to_string(uscita);
}
// Shown in place of the result grid when checkBoxDM is off; the angles are drawn all the same.
inline std::string VerificaNonEseguita(const std::string& progetto) {
    return "[Progetto " + progetto + "]: " + "Verifica deflessione - D.M. 19.04.06 non eseguita!";
}
inline constexpr const char* ParametriErrati = "Parametri errati!";
inline std::string VerificaInterrotta(const std::string& causa) {
    return "Verifica deflessione interrotta: " + causa;
}

// The result grid.
inline constexpr const char* IntestazioneInizio = "Inizio manovra";
inline constexpr const char* IntestazioneFine = "Fine manovra";
inline constexpr const char* IntestazioneBeta = "'Beta'";
inline constexpr const char* IntestazioneNote = "Note";
// Fills the exit column in the single check when the arm's RamoBeta is outside 1..NumRami.
inline constexpr const char* NonSelezionata = "Non selezionata";
inline constexpr const char* NessunaIntersezione = "Nessuna intersezione";
// The entry or exit line is erased, so no intersection was attempted.
inline constexpr const char* TangenteMancante = "Tangente mancante";
// The single check compares the raw angle with 45°, the total check the angle rounded to two
// decimals: 44.996 passes only the latter.
inline constexpr const char* Verificata = "VERIFICATA";
inline constexpr const char* NonVerificata = "NON VERIFICATA";
inline constexpr const char* Trattino = "-";
// Takes the letter, so callers convert first: arm 3 becomes 'C'. The std::string matters, since
// adding a char to a literal would only move the pointer.
inline std::string Ramo(char lettera) {
    return std::string("RAMO ") + lettera;
}
inline constexpr const char* TitoloSingola = " AnuloCAD - Verifica singola deflessione";
inline constexpr const char* TitoloTotale = " AnuloCAD - Verifica totale deflessione";
inline constexpr const char* EsportazioneNonDisponibile =
    "L'esportazione in formato DOC della verifica della deflessione non è ancora disponibile.";

// The design hints, also on the result window.
inline constexpr const char* Indicazioni[] = {
    "In caso di angolo \"Beta\" < 45° procedere con una o più delle seguenti operazioni:",
    " - Ridurre Larghezza isola",
    " - Ridurre Raggio Ingresso",
    " - Aumentare Diametro esterno",
    " - Aumentare Larghezza fascia valicabile",
    " - Ridurre Raggio Uscita",
    " - Creare fascia vlicabile \"fittizia\"",
};

} // namespace anulo::testi
