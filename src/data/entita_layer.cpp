#include "data/entita_layer.h"

#include "data/stato.h"

#include <functional>

namespace anulo {

namespace {

// Selects every entity of the layer into "adBlockSS" (made when missing), acts
// on each, and leaves the set empty in the drawing for the next call.
void PerOgniEntitaDelLayer(const std::string& layer, const std::function<void(cad::Entity&)>& azione) {
    try {
        cad::Document doc = stato().SessioneCAD.AcadDoc;
        cad::SelectionSet insieme;
        try {
            insieme = doc.SelectionSets().Item("adBlockSS");
        } catch (const cad::ErroreHost&) {
            insieme = doc.SelectionSets().Add("adBlockSS");
        }
        insieme.Clear();
        insieme.Select(5, {}, {}, {8}, {cad::Value(layer)});
        for (cad::Entity e : insieme.entities()) {
            try {
                azione(e);
            } catch (const cad::ErroreHost&) {
                // passed over: the next entity is moved all the same
            }
        }
        insieme.Clear();
    } catch (const cad::ErroreHost&) {
        // passed over, as the callers expect
    }
}

} // namespace

void SpostaEntitaLayer(const std::string& origine, const std::string& destinazione) {
    PerOgniEntitaDelLayer(origine, [&](cad::Entity& e) { e.Layer(destinazione); });
}

void CancellaEntitaLayer(const std::string& layer) {
    PerOgniEntitaDelLayer(layer, [](cad::Entity& e) { e.Delete(); });
}

} // namespace anulo
