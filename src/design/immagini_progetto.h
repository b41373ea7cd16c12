// The pictures of the design wizard's pages 1 and 2: the roundabout schemes
// (one per arm count) and the hints of the four ring measures. The program
// names them ".gif"; the build draws them as ".png" (tools/genera_schemi.cpp)
// at the size of the control that shows them.
#pragma once

#include "host/immagini.h"

#include <string>

namespace anulo::immagini {

// ImageAnu of page 1 and ImageRami3 of page 2: 3600 x 3600 twips.
constexpr int kLatoSchema = 3600;

constexpr Immagine kSchemi[] = {
    {"_3_.png", kLatoSchema, kLatoSchema}, {"_4_.png", kLatoSchema, kLatoSchema},
    {"_5_.png", kLatoSchema, kLatoSchema}, {"_6_.png", kLatoSchema, kLatoSchema},
    {"_7_.png", kLatoSchema, kLatoSchema}};

// Diameter, ring carriageway, apron, shoulder.
constexpr Immagine kSuggerimentiAnello[] = {
    {"0c.png", kLatoSchema, kLatoSchema}, {"1c.png", kLatoSchema, kLatoSchema},
    {"2c.png", kLatoSchema, kLatoSchema}, {"3c.png", kLatoSchema, kLatoSchema}};

} // namespace anulo::immagini
