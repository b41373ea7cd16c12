// The pictures of the deflection check, the decree table and the checks
// window: names in the installation's "Image" folder and the size of the
// control that shows each (the build draws them at exactly that size,
// tools/genera_documenti.cpp), and the content of the decree's chart, which
// the chart picture and the decree document both show.
#pragma once

#include "avvio/immagini.h"

namespace anulo::immagini {

// Image1 of AnuloCADDMtabella: the chart, 9330 x 6615 twips.
constexpr Immagine kTabellaDM{"tabella_dm.png", 9330, 6615};
// ImgDEFLESSIONE and ImgVISIBILITA of frmVERIFICHE ("Image\beta.gif",
// "Image\visibilita.gif"), the size of the panel's picture.
constexpr Immagine kBeta{"beta.png", 4650, 3150};
constexpr Immagine kVisibilita{"visibilita.png", 4650, 3150};
// Image3 (logo) and ImgANULO of the capacity panel.
constexpr Immagine kLogoCapacita{"logo_capacita.png", 720, 720};
constexpr Immagine kCapacita{"capacita.png", 2400, 1800};

// The scheme of the result window's Frame3 is the page 1 scheme ("Image\_n_.gif"),
// shown in a picture box of 2775 x 2535 twips.
constexpr int kLarghezzaSchemaBeta = 2775;
constexpr int kAltezzaSchemaBeta = 2535;

} // namespace anulo::immagini

namespace anulo::decreto {

// One column of the chart: a range of outer diameters.
struct ColonnaDM {
    const char* diametri;
    const char* categoria;
    const char* isola;
    const char* uscita;
    const char* anelloUnaCorsia;
    const char* anelloDueCorsie;
};

inline constexpr ColonnaDM kColonne[] = {
    {"14 - 18 m", "MINI", "completamente sormontabile", "4,00 m", "7,00 - 8,00 m", "8,50 - 9,00 m"},
    {"18 - 25 m", "MINI", "fascia sormontabile", "4,00 m", "7,00 - 8,00 m", "8,50 - 9,00 m"},
    {"25 - 40 m", "COMPATTE", "non sormontabile (cordolo)", "4,50 m", "7,00 m", "8,50 - 9,00 m"},
    {"40 - 50 m", "CONVENZIONALI", "non sormontabile (cordolo)", "4,50 m", "6,00 m", "9,00 m"},
};
inline constexpr const char* kIngresso = "3,50 m con una corsia, 6,00 m con due corsie";
inline constexpr const char* kRighe[] = {"Diametro esterno",
                                         "Tipo di rotatoria",
                                         "Isola centrale",
                                         "Larghezza corsia uscita",
                                         "Anello, ingresso a una corsia",
                                         "Anello, ingresso a due corsie",
                                         "Larghezza ingresso"};

} // namespace anulo::decreto
