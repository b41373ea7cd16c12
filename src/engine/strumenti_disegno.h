// What the drawing routines share: the active drawing's model space and utility
// object, the program's angles, the label direction rule, tagging with the
// current tag, and the error an arm raises when its own arithmetic cannot go on.
#pragma once

#include "platform/cad/document.h"
#include "platform/cad/entity.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace anulo::motore {

// An arm's formula has no value (a square root of a negative number, an
// intersection the construction needs that is not there). It ends the arm like
// a failing host call.
class ErroreCalcolo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

cad::Document disegno(); // the active drawing; ErroreHost when there is none
cad::Block spazioModello();
cad::Utility utilita();

double Gtr(double gradi);

// The labels' test "points right": |a - 180°| > 90° and |a - 180°| < 270°,
// worked out with the program's constant. For the host's angles (0 to 2 pi) an
// axis straight up does not count, one straight down does.
bool PuntaADestra(double angolo);

// The first point of an intersection result; ErroreCalcolo when it holds none.
cad::Point primoPunto(const cad::PointArray& punti);

// The flare of a kerb or lane divider: the circle that touches the road line at
// its end point Q and touches the circle of radius R1. From the fit lines: b is
// how far the circle's centre lies from the road line, a how far along that
// line from Q to the foot of the perpendicular from the centre, plus R1. The
// radius comes signed: positive with the centre beyond the road line (the flare
// holds the circle inside, or lies inside it), negative with the centre on the
// road side (the flare touches from outside a circle that reaches across the
// line). Empty when there is none: the circle only touches the line, or Q lies
// on the circle.
std::optional<double> RaggioSvasatura(double a, double b, double R1);

// The current entity tag, then the layer.
void Marca(cad::Entity& entita, const char* nomeLayer);

// Makes "ANULO_CAD_COSTRUZIONI" the active layer when it goes out of scope,
// however the work on the temporary layer ended.
class RitornoACostruzioni {
public:
    explicit RitornoACostruzioni(cad::Document doc) : doc_(std::move(doc)) {}
    RitornoACostruzioni(const RitornoACostruzioni&) = delete;
    RitornoACostruzioni& operator=(const RitornoACostruzioni&) = delete;
    ~RitornoACostruzioni();

private:
    cad::Document doc_;
};

// A number as the command line shows it: a point as separator, a blank before
// a value that is not negative (" 13.4", " 15").
std::string TestoInvariante(double valore);

} // namespace anulo::motore
