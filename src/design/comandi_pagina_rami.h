// Page 3 of the wizard as its drawing, save and hand-off buttons drive it:
// its fields, the arm on show stored, checked and loaded back, the window
// itself, its caption, pages 1 and 2 for the project file, and its closing.
// The page implements it; tests implement it in a few lines.
#pragma once

#include "data/pagine.h"
#include "data/progetto_file.h"
#include "platform/os/windows.h"

namespace anulo {

class ComandiPaginaRami {
public:
    virtual ~ComandiPaginaRami() = default;
    virtual PaginaRami& rami() = 0;
    virtual os::WindowHandle finestra() = 0;
    // The boxes into the arm's arrays (the tag becomes "Ramo" and the arm);
    // false after a message when a box holds no number.
    virtual bool MemorizzaDatiRamo(int ramo) = 0;
    // The arm's limits; false after the message of each one broken.
    virtual bool VerificaDatiRamo(int ramo) = 0;
    // The limits of every other arm of the project; false after one message per
    // arm that breaks one, naming it.
    virtual bool VerificaAltriRami(int mostrato) = 0;
    virtual void CaricaDatiRamo(int ramo) = 0;
    // The caption set again, with the project name page 1 now holds.
    virtual void aggiornaTitolo() = 0;
    // Pages 1 and 2 as the project writer takes them.
    virtual PagineProgetto pagineProgetto() = 0;
    // Unloads the page; its closing runs "Annulla" (host enabled, the user's
    // layer current, the three pages unloaded, the host in front). The page
    // must not be used afterwards.
    virtual void chiudi() = 0;
};

// The first step of every button that draws or writes: the arm on show stored,
// then checked alone. False: the button ends, the messages having been shown.
bool MemorizzaEVerifica(ComandiPaginaRami& pagina);
// The same, then every other arm checked: the first step of the buttons that
// draw every arm. False after the messages, each naming its arm.
bool MemorizzaEVerificaTutti(ComandiPaginaRami& pagina);

} // namespace anulo
