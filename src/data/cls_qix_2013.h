// The utility class shared by the engine, the eraser, the project writers and
// the pages: the angle conversions with the program's constant, the distance of
// two points and the numbered message catalogue. It has no state; the program
// holds one instance, created on first use (ClsQix()).
#pragma once

#include "platform/cad/point.h"

#include <cstdint>
#include <string>

namespace anulo {

// Every degree/radian conversion of the program uses this constant as written,
// not the full-precision pi: drawings and records depend on it.
inline constexpr double kPiProgramma = 3.14159265358979;

class Cls_QIX_2013 {
public:
    double Gtr(double gradi) const { return gradi / 180 * kPiProgramma; }
    double Rtg(double radianti) const { return radianti * 180 / kPiProgramma; }
    // X and Y only; Z is ignored.
    double distanza(const cad::Point& p1, const cad::Point& p2) const;
    // The text of message 1..52; the empty string for any other number.
    std::string msgANULO_CAD(std::int16_t numero) const;
};

// The single instance, kept in the shared state (Servizi.ClsQix).
Cls_QIX_2013& ClsQix();

} // namespace anulo
