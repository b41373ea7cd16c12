// The pictures of the design wizard's pages: the roundabout schemes (one per
// arm count), the hints of the four ring measures and of the arm's measures,
// the blank hint, the deflection angle and the axis options' explanations. The program
// names them ".gif"; the build draws them as ".png" (tools/genera_schemi.cpp)
// at the size of the control that shows them.
#pragma once

#include "avvio/immagini.h"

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

// ImageRami1 and ImageRami2 of page 3: the arm's hints, the blank one and the
// two explanations of the axis options.
constexpr int kLatoRamo = 3000;
constexpr Immagine kSuggerimentiRamo[] = {
    {"1.png", kLatoRamo, kLatoRamo},  {"2.png", kLatoRamo, kLatoRamo},  {"3.png", kLatoRamo, kLatoRamo},
    {"4.png", kLatoRamo, kLatoRamo},  {"7.png", kLatoRamo, kLatoRamo},  {"1a.png", kLatoRamo, kLatoRamo},
    {"2a.png", kLatoRamo, kLatoRamo}, {"3a.png", kLatoRamo, kLatoRamo}, {"4a.png", kLatoRamo, kLatoRamo},
    {"5a.png", kLatoRamo, kLatoRamo}, {"6a.png", kLatoRamo, kLatoRamo}};
constexpr Immagine kVuota{"vuota.png", kLatoRamo, kLatoRamo};
constexpr Immagine kInfoInclina{"R1.png", kLatoRamo, kLatoRamo};
constexpr Immagine kInfoRuota{"R2.png", kLatoRamo, kLatoRamo};
// ImageDM of the deflection tab: the angle between the entry and the exit path.
constexpr Immagine kBeta{"beta2.png", 2400, 1350};
// ImageAnuDM shows the scheme of page 1 at this size.
constexpr int kLatoSchemaDM = 2400;

} // namespace anulo::immagini
