// The question that closes each wait of the host start once its time ("Tempo
// Attesa") has run out: retry, or give up and end the program.
#pragma once

#include <string>

namespace anulo {

// What each wait waits for, as the question names it.
inline constexpr const char* kAttesaProcesso = "di rilevamento del processo AutoCAD";
inline constexpr const char* kAttesaCollegamento = "del collegamento con AutoCAD";

// "Errore n° <numero>", the wait that ran out after `secondi` seconds, the
// advice and "Desiderate riprovare a stabilire un collegamento con AutoCAD ?"
// (system-modal question, Yes and No, " Attenzione"). true: Yes.
bool ChiediNuovoTentativo(int numero, const std::string& attesa, int secondi);

} // namespace anulo
