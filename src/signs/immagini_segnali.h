// The pictures of the road-sign archive: the seven category tabs (ImageList1),
// the five pedestrian-crossing pictures (ImageList2) and the tip's bulb. The
// build draws them (tools/genera_immagini_segnali.cpp) at the size of the
// control that shows them, into the installation's "Image" folder.
#pragma once

#include "avvio/immagini.h"

namespace anulo::immagini {

// One per tab, in tab order: Divieto, Obbligo, Pericolo, Indicazione,
// Precedenza, Orizzontale, Altri.
constexpr int kLatoTab = 360;
constexpr Immagine kTabSegnali[] = {
    {"tab_divieto.png", kLatoTab, kLatoTab},    {"tab_obbligo.png", kLatoTab, kLatoTab},
    {"tab_pericolo.png", kLatoTab, kLatoTab},   {"tab_indicazione.png", kLatoTab, kLatoTab},
    {"tab_precedenza.png", kLatoTab, kLatoTab}, {"tab_orizzontale.png", kLatoTab, kLatoTab},
    {"tab_altri.png", kLatoTab, kLatoTab}};

// ImagePassPed, in place of the preview: 1 orthogonal crossing, 2 oblique
// crossing, 3 cycle lane on the crossing's axis, 4 on the left, 5 on the right.
constexpr int kLarghezzaPassaggio = 2400, kAltezzaPassaggio = 4440;
constexpr Immagine kPassaggi[] = {
    {"passaggio_ortogonale.png", kLarghezzaPassaggio, kAltezzaPassaggio},
    {"passaggio_obliquo.png", kLarghezzaPassaggio, kAltezzaPassaggio},
    {"passaggio_pista_asse.png", kLarghezzaPassaggio, kAltezzaPassaggio},
    {"passaggio_pista_sx.png", kLarghezzaPassaggio, kAltezzaPassaggio},
    {"passaggio_pista_dx.png", kLarghezzaPassaggio, kAltezzaPassaggio}};

// Image2 of the "Sapevi che..." frame of both archives.
constexpr Immagine kSapeviChe{"sapevi_che.png", 480, 480};

} // namespace anulo::immagini
