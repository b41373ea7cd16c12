// The end of a modification on page 3 (ufAnuRami_MODIFICA): the full redraw
// of " Anteprima Totale" and "Fine". Every arm is drawn again, a changed axis
// as it stands and any other on the axis rebuilt from its stored points; the
// record is renewed after each arm, then the ring-edge arcs are drawn. Four
// callers share the redraw and differ only in what follows it.
#pragma once

namespace anulo {

class UfAnuRami;

enum class ChiamanteRidisegno {
    Pulsante,   // " Anteprima Totale": the closing click, then the page back
    Fine,       // "Fine": the layers off, the view on the drawing, page 3 closed
    Visibilita, // "Verifica visibilità": the page stays hidden, the view goes on
    Recupero,   // the recover command: the page back at once, no click
};

enum class EsitoRidisegno {
    Completato,       // every arm and the arcs drawn
    DatiFuoriLimite,  // the arm on show broke a limit (its message shown): nothing erased or drawn
    RamoNonDisegnato, // arm `ramo` could not be drawn: the arms before it stay, it is erased,
                      // the page shows it and "Fine" is disabled
    ErroreHost,       // a host call outside the arm builder failed: the page is back
};

struct RisultatoRidisegno {
    EsitoRidisegno esito = EsitoRidisegno::Completato;
    int ramo = 0; // the arm that could not be drawn
};

// The full redraw for `chiamante` (the flags bFineModifica, bVerificaVisibilita
// and bCerchioBAK are the callers' own; the caller kind decides what follows).
// After a completed redraw "Fine", the checks and their tabs open when every
// arm has an axis of the chosen host's type, and the axis options are
// uncovered. Under Fine a completed redraw ends with page 3 closed (the pages
// unloaded, the host window enabled, the user's layer current): the page must
// not be used afterwards.
RisultatoRidisegno cbAntTOT_Click(UfAnuRami& pagina, ChiamanteRidisegno chiamante);

// "Fine" (cbAvanti_Click): the redraw, then the conflict-angle, deflection and
// visibility layers off and the user's layer current. When the redraw stops
// (a limit broken, an arm not drawn) the wizard stays open and nothing of the
// finishing happens: no layer is switched and bFineModifica is cleared. True
// when the modification was drawn and the wizard closed.
bool FineModifica(UfAnuRami& pagina);

// "Verifica visibilità" of the modification page: the redraw for the view,
// then the view as the design page has it.
void VerificaVisibilitaModifica(UfAnuRami& pagina);

} // namespace anulo
