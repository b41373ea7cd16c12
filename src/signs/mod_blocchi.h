// Road signs put into the drawing from the sign library, each confirmed by the
// user in frmRISPOSTA before it joins the drawing: the symbol alone, or the
// complete sign with its pole and a leader. What waits for the answer lies on
// the temporary layers; "Si" moves it to the signage layers.
#pragma once

#include "data/layer_sistema.h"
#include "platform/cad/entity.h"
#include "platform/os/windows.h"

#include <string>

namespace anulo {

// The sign tag by which the count finds signs and markings.
inline constexpr const char* kApplicazioneSegnaletica = "AnuloCADsegnaletica";
inline constexpr const char* kTagSegnale = "QIX";

inline constexpr const char* kFilePalina = "dwg\\segnali\\9SOSTEGNO PALINA - 003.dwg";
inline constexpr const char* kFileAttraversamento =
    "dwg\\segnali\\4ATTRAVERSAMENTO PEDONALE - Fig.II 303 Art.135.dwg";

// What the insertions read of the road-sign archive window.
class ControlliSegnale {
public:
    virtual ~ControlliSegnale() = default;
    virtual std::string txtHtesto() const = 0;        // "Altezza testo segnale [mm]"
    virtual std::string txtSCALA() const = 0;         // "Scala simbolo palina"
    virtual std::string txtOPTdirettrice() const = 0; // leader model "1".."4"
    virtual os::WindowHandle finestra() const = 0;    // AnuloCADSEGNALI
};

// The host's leader type of a leader model: "1" spline, "2" spline with arrow,
// "3" straight, "4" straight with arrow; anything else straight without arrow.
int TipoLeader(const std::string& modello);

// Attaches 1001 "AnuloCADsegnaletica", 1000 "QIX"; a failure reaches the caller.
void ScriviXDataSegnale(cad::Entity& blocco);

// The symbol alone at one picked point, scale txtHtesto.
void InserisciSimboloSegnale(const std::string& disegno, const ControlliSegnale& archivio);

// Pole (two back to back for the pedestrian-crossing sign) at a picked point,
// turned towards the viewpoint, the symbol beside the leader's end and the leader.
void InserisciSegnalePalina(const std::string& disegno, const ControlliSegnale& archivio);

} // namespace anulo
