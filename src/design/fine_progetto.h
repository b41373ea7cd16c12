// The buttons of page 3 of the design wizard that draw: the preview of the
// arm on show, the total preview, the visibility view, and "Fine", which
// draws the finished roundabout and ends the design.
#pragma once

#include "design/comandi_pagina_rami.h"

#include <functional>

namespace anulo {

// A flag set for as long as a handler runs, cleared however it ends.
class FlagInCorso {
public:
    explicit FlagInCorso(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagInCorso() { flag_ = false; }
    FlagInCorso(const FlagInCorso&) = delete;
    FlagInCorso& operator=(const FlagInCorso&) = delete;

private:
    bool& flag_;
};

// "Anteprima": every arm erased but the axes, the arm on show drawn alone and
// zoomed on, the conflict-angle layer off, the closing click (skipped when the
// arm could not be drawn), then the page with the values the drawing reached.
void AnteprimaRamo(ComandiPaginaRami& pagina);

// " Anteprima Totale": every arm drawn with its own tag, the ring-edge arcs,
// the closing click, the page back. While the visibility view runs
// (bVerificaVisibilita) it ends after the arcs and leaves the page hidden.
void AnteprimaTotale(ComandiPaginaRami& pagina);

// "Verifica visibilità": the total preview with the visibility layer on and the
// conflict-angle and deflection layers off until the closing click; then the
// visibility and conflict-angle layers off and the deflection layer on.
void VerificaVisibilita(ComandiPaginaRami& pagina);
// The same view after the redraw of either wizard's page, run with
// bVerificaVisibilita set (the redraw leaves the page hidden when it drew).
void VistaVisibilita(ComandiPaginaRami& pagina, const std::function<void()>& ridisegno);

// "Fine": every arm drawn, the ring-edge arcs, the view on the whole drawing,
// the pages closed, the conflict-angle, deflection and visibility layers off,
// the user's layer current, "Rotatoria inserita correttamente." on the command
// line; true. An arm that cannot be drawn: "Parametri errati!", the arms
// erased (axes and ring stay), page 3 shown again; false.
bool FineProgetto(ComandiPaginaRami& pagina);

} // namespace anulo
