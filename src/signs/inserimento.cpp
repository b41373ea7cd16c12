#include "signs/inserimento.h"

#include "data/entita_layer.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "platform/cad/host_error.h"
#include "signs/frm_risposta.h"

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

bool EsitoRisposta(int risposta, cad::Document& doc, PassataInserimento& passata, bool conLeader,
                   bool eliminaTemporaneo, const std::function<void()>& rigenera) {
    if (risposta == kRispostaSi) {
        SpostaEntitaLayer(layer::NonUtilizzare, layer::Segnaletica);
        if (conLeader) SpostaEntitaLayer(layer::NonUtilizzareLeader, layer::Leader);
        if (eliminaTemporaneo) EliminaLayer(doc, layer::NonUtilizzare);
        return true;
    }
    // The temporary layers hold nothing confirmed: whatever lies there goes,
    // also what an insertion that ended without an answer left behind.
    CancellaEntitaLayer(layer::NonUtilizzare);
    if (conLeader) CancellaEntitaLayer(layer::NonUtilizzareLeader);
    passata.cancella(); // what never reached its layer
    if (risposta == kRispostaCambia) {
        rigenera();
        return true;
    }
    AbilitaFinestraHost(true);
    return false;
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
