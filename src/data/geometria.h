// Plane geometry shared by the engine and the pages. X and Y only; Z is ignored
// on input and 0 on output. Angles in degrees unless the name says radians, and
// every conversion uses the program's constant (kPiProgramma). PuntoPolare and
// TangenteComune leave their results in the shared state (Geometria), where the
// caller reads them right after the call.
#pragma once

#include "platform/cad/point.h"

#include <optional>
#include <string>

namespace anulo {

double Distanza2P(const cad::Point& p1, const cad::Point& p2);
double DistanzaXY(double x1, double y1, double x2, double y2);

double RadiantiGradi(double radianti);
// An axis direction as the arm pages show it: whole degrees, a half to the even neighbour.
double GradiInteri(double radianti);

// The direction (radians, 0 up to 2 pi) of the axis that a pick of the far
// point P and then Q draws on the circle (centro, raggio): from the ring point,
// the meeting nearer to P (on the segment when it reaches the circle, else on
// the line), to whichever of P and Q lies farther from the centre (Q when
// equally far). Nothing when the line misses the circle.
std::optional<double> DirezioneAsseRamo(const cad::Point& P, const cad::Point& Q,
                                        const cad::Point& centro, double raggio);

// XPolare, YPolare = the point at `distanza` from (x, y) in direction `angoloGradi`.
void PuntoPolare(double x, double y, double distanza, double angoloGradi);

// Direction from point 1 towards point 2 in degrees, 0 <= result < 360:
// +X is 0, +Y 90, -X 180, -Y 270; two equal points give 0.
double AngoloDirezione(double x1, double y1, double x2, double y2);

// The inner common tangent of two circles (the one crossing the line of the
// centres). lato "Ingresso" takes the tangent whose point on circle 1 lies
// counter-clockwise from the direction to circle 2; any other text the mirror
// one. Sets PuntoTangente1 (on circle 1) and PuntoTangente2 (on circle 2) and
// returns true; returns false, with both points at (0, 0, 0), when the circles
// touch or overlap, and also when there is no pair of circles to speak of
// (both radii 0, a negative radius, a value that is no finite number).
bool TangenteComune(double x1, double y1, double r1, double x2, double y2, double r2,
                    const std::string& lato);

} // namespace anulo
