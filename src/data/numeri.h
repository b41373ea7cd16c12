// Numbers as the program rounds, writes and reads them. Rounding works on the
// decimal the value stands for (the shortest text that gives the double back),
// so 12.25 to one decimal is 12.2 and a single 3.3 widened to double still
// rounds to 3.3; an exact half goes to the even neighbour.
#pragma once

#include <optional>
#include <string>

namespace anulo {

// Rounds to `decimals` decimals (0..15), halves to the even neighbour.
// Non-finite values come back unchanged.
double ArrotondaPari(double value, int decimals);

// Rounds to a whole number the same way and checks that it fits 16 bits.
std::optional<short> InteroPari(double value);

// The value narrowed to single precision; empty when it is not finite or lies
// beyond the single's range, where the narrowing itself would be undefined.
std::optional<float> InSingolaPrecisione(double value);

// The value in its shortest form with the locale's decimal separator
// (SeparatoreDecimale), never in exponent form: 70, 24,3, 0,8.
std::string TestoNumero(double value);
// The same for a single-precision value, shortest as a single (24.3, not 24.2999...).
std::string TestoNumero(float value);

// A number typed in a box: blanks around it ignored, either separator accepted,
// no grouping. Empty for anything else (empty text, letters, two separators).
std::optional<double> LeggiNumero(const std::string& text);

// The number a spin button's box holds, brought within [minimo, massimo] before
// it becomes an int (a box filled from a file may hold any number); `seNessuno`
// when the box holds none. The fraction is dropped, as the buttons always did.
int NumeroDelPulsante(const std::string& text, int seNessuno, int minimo, int massimo);

} // namespace anulo
