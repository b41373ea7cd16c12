// What the drawing routines share: the active drawing's model space and utility
// object, the program's angles, the label direction rule, tagging with the
// current tag, and the error an arm raises when its own arithmetic cannot go on.
#pragma once

#include "platform/cad/document.h"
#include "platform/cad/entity.h"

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
