// What one pass of a sign or marking insertion put in the drawing, so that a
// cancelled prompt takes back exactly that; "No" and "Cambia segnale" empty
// the temporary layers whole.
#pragma once

#include "platform/cad/document.h"
#include "platform/cad/entity.h"

#include <functional>
#include <string>
#include <vector>

namespace anulo {

class PassataInserimento {
public:
    // `e` goes on `layer` and is remembered.
    void aggiungi(cad::Entity e, const std::string& layer);
    // Erases what this pass inserted (what is already gone is passed over).
    void cancella();
    const std::vector<cad::Entity>& entita() const { return entita_; }

private:
    std::vector<cad::Entity> entita_;
};

// What follows the answer of frmRISPOSTA: "Si" moves each temporary layer's
// entities to the signage layer (and the leaders' to the leader layer when
// `conLeader`) and removes the temporary layer when `eliminaTemporaneo`;
// "No" and "Cambia segnale" erase every entity of the temporary layer (and of
// the leaders' one when `conLeader`), this pass's and any an earlier insertion
// left there ("Cambia" then regenerates, through `rigenera`). True when the insertion is over; after "No" the host
// window is enabled again for the next pass.
bool EsitoRisposta(int risposta, cad::Document& doc, PassataInserimento& passata, bool conLeader,
                   bool eliminaTemporaneo, const std::function<void()>& rigenera);

// The layer made (or found) with its colour set again.
void PreparaLayer(cad::Document& doc, const std::string& nome, int colore);

// The temporary layer removed once it is empty; passed over when it cannot be.
void EliminaLayer(cad::Document& doc, const std::string& nome);

} // namespace anulo
