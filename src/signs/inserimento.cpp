#include "signs/inserimento.h"

#include "platform/cad/host_error.h"

namespace anulo {

void PassataInserimento::aggiungi(cad::Entity e, const std::string& layer) {
    entita_.push_back(e);
    e.Layer(layer);
}

void PassataInserimento::cancella() {
    for (auto& e : entita_) {
        try {
            e.Delete();
        } catch (const cad::ErroreHost&) {
            // erased meanwhile
        }
    }
    entita_.clear();
}

void PreparaLayer(cad::Document& doc, const std::string& nome, int colore) {
    doc.Layers().Add(nome).color(colore);
}

void EliminaLayer(cad::Document& doc, const std::string& nome) {
    try {
        doc.Layers().Item(nome).Delete();
    } catch (const cad::ErroreHost&) {
        // missing, current or still holding entities: it stays
    }
}

} // namespace anulo
