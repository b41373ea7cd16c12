// Helpers of the numeric text boxes of the wizard pages: the key filter (digits
// and one decimal separator within given digit counts), the fix of the wrong
// decimal separator, the reset of an empty field to its default, and the
// distance measured between two points picked in the drawing.
#pragma once

#include <optional>
#include <string>

namespace anulo {

// A text box as the key filter sees it.
struct CasellaNumerica {
    std::string testo;
    int selStart = 0;    // caret, 0-based
    int selLength = 0;
    int maxLength = 0;   // 0: no limit
};

// The key filter over a box and a key code: returns the key code that goes on
// (0 swallows it) and may change the box's text, caret and maximum length.
// `separatore` is the locale's decimal separator ('.' or ',').
int FiltraTasto(CasellaNumerica& casella, int tasto, int cifreIntere, int cifreDecimali, char separatore);

// The same with the separator worked out from the locale (CodSeparatoreDecimale).
int FiltraTastoNumerico(CasellaNumerica& casella, int tasto, int cifreIntere, int cifreDecimali);

// Filters the key and, when it passes, puts it into the box as the box would:
// in place of the selection, at the caret, within the maximum length.
void ApplicaTasto(CasellaNumerica& casella, int tasto, int cifreIntere, int cifreDecimali, char separatore);

// The text with every SeparatoreErrato replaced by SeparatoreDecimale.
std::string CorreggiSeparatore(const std::string& testo);
// The fix on every numeric box of the design pages, or of the modification pages.
void CorreggiSeparatoriInserimento();
void CorreggiSeparatoriModifica();

// The default when the text is exactly "", ",", ".", "0", "0," or "0."; else the text.
std::string ControllaValoreNullo(const std::string& testo, const std::string& valoreDefault);

// A point with the first prompt, then a non-zero distance from it with the
// second. A failed pick asks again; Escape ends the measurement (no value), so
// the caller leaves its field as it was.
std::optional<double> MisuraDistanza(const std::string& primoPrompt, const std::string& secondoPrompt);

} // namespace anulo
