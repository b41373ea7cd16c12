// What one pass of a sign or marking insertion put in the drawing, so that "No",
// "Cambia segnale" and a cancelled prompt take back exactly that and never an
// entity an earlier insertion left on the temporary layer.
#pragma once

#include "platform/cad/document.h"
#include "platform/cad/entity.h"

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

// The layer made (or found) with its colour set again.
void PreparaLayer(cad::Document& doc, const std::string& nome, int colore);

// The temporary layer removed once it is empty; passed over when it cannot be.
void EliminaLayer(cad::Document& doc, const std::string& nome);

} // namespace anulo
