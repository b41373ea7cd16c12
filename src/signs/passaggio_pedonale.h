// The pedestrian crossing drawn from the crossing panel of the road-sign
// archive: zebra stripes of the road code (50 cm wide, 50 cm apart) parallel to
// the road, across the carriageway from a picked edge point in a picked
// direction. Kinds: 1 orthogonal; 2 orthogonal with a cycle crossing (two rows
// of 50 cm squares) on the right of the walking direction, on the crossing's
// axis or on its left; 3 oblique, the walk inclined to the road.
//
// The crossing is one block of the drawing, named after its kind and sizes as
// the library names a marking ("6<description> - <reference>"), inserted on
// the temporary layer with the marking tag and confirmed in frmRISPOSTA like
// every marking. The oblique crossing's block name contains
// "Pass-Pedonale-Obliquo" and its tag holds its area in square metres, which
// the sign count adds up.
#pragma once

#include "platform/cad/point.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace anulo {

inline constexpr double kLarghezzaStriscia = 0.5; // m, across the carriageway
inline constexpr double kIntervalloStrisce = 0.5; // m between two stripes
inline constexpr double kLatoQuadrotto = 0.5;     // m, squares of the cycle crossing
inline constexpr int kInclinazioneMinima = 10, kInclinazioneMassima = 80;

// The panel's values as the boxes hold them.
struct DatiPassaggio {
    std::string tipo = "1";             // txtOPT: "1", "2", "3"
    std::string larghezza = "250";      // txtLargPASS, cm along the road
    std::string lunghezza = "500";      // txtLungPASS, cm across the carriageway
    std::string larghezzaPista = "250"; // txtLargPassCICLA, cm
    std::string angolo = "60";          // txtAngolo, degrees between walk and road
    std::string latoPista = "1";        // txtPassCicloScelto: "1" right, "2" axis, "3" left
    bool calcola = false;               // chCALCOLA: length from the two points
};

using Quadrilatero = std::array<cad::Point, 4>;

// The crossing in its own frame: x across the carriageway from the first point
// (0..lunghezza), y along the road, +y on the left of the walk.
struct GeometriaPassaggio {
    std::vector<Quadrilatero> strisce;
    std::vector<Quadrilatero> quadrotti; // the cycle crossing's squares
    double area = 0;                     // m², stripes' band (and the cycle lane)
    std::string nomeBlocco;
};

// Sizes in whole centimetres; `inclinazione` in degrees (kind 3 only).
// Empty when the length holds no stripe.
std::optional<GeometriaPassaggio> GeometriaPassaggioPedonale(int tipo, int larghezzaCm,
                                                             int lunghezzaCm, int pistaCm,
                                                             int latoPista, int inclinazione);

// Reads and checks the panel's values (a refused value is told and nothing is
// drawn), asks the two points, and inserts the crossing with the confirmation.
void DisegnaPassaggioPedonale(const DatiPassaggio& dati);

} // namespace anulo
