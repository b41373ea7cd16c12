// The locale's decimal separator as the program keeps it (SeparatoreDecimale,
// SeparatoreErrato, CodSeparatoreDecimale), worked out from the platform's
// locale the way the program always has: by what the locale makes of a number.
#pragma once

namespace anulo {

// SeparatoreDecimale "." and SeparatoreErrato "," when the locale writes 123.40
// as "123.40"; otherwise "," and ".".
void CalcolaSeparatoreDecimale();

// CodSeparatoreDecimale: 46 when the locale reads "10.5" as 10.5, else 44.
void CalcolaCodSeparatoreDecimale();

} // namespace anulo
