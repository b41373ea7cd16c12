/*
 * Runs every marking through one loop that prepares the layers, lets a callback ask its points and
 * insert, and then asks for confirmation. Triangles and symbols differ only in their callbacks,
 * which insert library drawings through a shared helper that records each block in the current
 * pass. The pass is what the answer acts on, so a block has to be added to it to be covered by the
 * confirmation. Errors are not handled in the callbacks: they rise to the loop's single handler.
 */
#include "signs/segnaletica_orizzontale.h"

#include "data/cls_qix_2013.h"
#include "data/entita_layer.h"
#include "data/finestra_host.h"
#include "data/geometria.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "engine/strumenti_disegno.h"
#include "engine/triangoli.h"
#include "platform/cad/document.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "signs/frm_risposta.h"
#include "signs/inserimento.h"
#include "signs/mod_blocchi.h"

#include <functional>

namespace anulo {

namespace {

constexpr int kColoreSegnaletica = 41, kColoreTemporaneo = 10;

cad::Entity inserisci(cad::Document& doc, PassataInserimento& passata, const cad::Point& p,
                      const std::string& disegno, double rotazione) {
    cad::Entity b =
        doc.ModelSpace().InsertBlock(p, os::nativeDrawingPath(disegno), 1, 1, 1, rotazione);
    // Remembered at once, so that a failing tag still leaves it to "No".
    passata.aggiungi(b, layer::NonUtilizzare);
    ScriviXDataSegnaletica(b, "NO");
    return b;
}

} // namespace

void ConConfermaSegnaletica(const std::function<void(cad::Document&, PassataInserimento&)>& passo,
                 const std::function<void(cad::Utility&)>& intestazione) {
    try {
        cad::Document doc = motore::disegno();
        PreparaLayer(doc, layer::Segnaletica, kColoreSegnaletica);
        PreparaLayer(doc, layer::NonUtilizzare, kColoreTemporaneo);
        cad::Utility u = doc.Utility();
        // Each turn starts with an empty pass, so an answer concerns the blocks of that turn
        // alone. The drawing is regenerated before the question, and the loop goes on until
        // EsitoRisposta returns true.
        for (;;) {
            PassataInserimento passata;
            intestazione(u);
            passo(doc, passata);
            doc.Regen(0);
            const int risposta = ChiediRisposta(FinestraAvvio());
            AttivaAutoCAD();
            if (EsitoRisposta(risposta, doc, passata, false, true, [&] { doc.Regen(0); })) return;
        }
    } catch (const cad::ErroreHost& e) {
        // The handler stands outside the loop, so a host failure ends the command instead of
        // starting another pass.
        os::messageBox().show("Errore n° " + std::to_string(NumeroErroreHost(e)) + "\r" + e.what(),
                              os::mb::OkOnly | os::mb::Critical, "AnuloCAD 2014");
    }
}

void ScriviXDataSegnaletica(cad::Entity& blocco, const std::string& tag) {
    blocco.SetXData({1001, 1000}, {cad::Value(kApplicazioneSegnaletica),
                                   cad::Value(tag == "NO" ? std::string(kTagSegnale) : tag)});
}

void InserisciTriangoliPrecedenza() {
    const std::string triangolo = stato().Ambiente.PercorsoApp + kFileTriangoloPrecedenza;
    const Cls_QIX_2013& q = ClsQix();
    ConConfermaSegnaletica(
        [&](cad::Document& doc, PassataInserimento& passata) {
            cad::Utility u = doc.Utility();
            const cad::Point F1 =
                u.GetPoint("Direzione flusso traffico - Primo punto asse carreggiata: ");
            const cad::Point F2 =
                u.GetPoint("Direzione flusso traffico - Secondo punto asse carreggiata: ");
            const cad::Point S = u.GetPoint("Punto Iniziale segnaletica: ");
            const cad::Point E = u.GetPoint("Punto Finale segnaletica: ");
            const double fila = u.AngleFromXAxis(S, E);
            const double flusso = u.AngleFromXAxis(F1, F2);
            const double lunghezza = Distanza2P(S, E);
            double d = kPrimoTriangolo;
            // The limit is tested after the insertion, so a row gets its first triangle however
            // short it is. A 5 m row has its limit at 4.7: triangles go at 0.4, 1.2, 2.0, 2.8, 3.6
            // and 4.4, and 5.2 ends it. The cap of 100 puts the last possible one 79.6 m from S.
            for (int i = 1; i <= kMassimoTriangoliFila; ++i) {
                // The row sets the position and the traffic flow the rotation, so a row oblique to
                // the road keeps its triangles aligned with the traffic. The quarter turn taken
                // off brings the drawing's y axis onto the flow.
                inserisci(doc, passata, u.PolarPoint(S, fila, d), triangolo, flusso - q.Gtr(90));
                d += kPassoTriangoli;
                // A position on the limit itself is laid: the running sum must
                // not lose it to rounding (1.2 for a 1.5 m row).
                if (d > lunghezza - kMargineFila + 1e-9) break;
            }
        },
        [](cad::Utility& u) {
            u.Prompt("\n");
            u.Prompt("*Triangoli dare precedenza");
            u.Prompt("\n");
        });
}

void InserisciSimboloSegnaletica(const std::string& disegno) {
    const Cls_QIX_2013& q = ClsQix();
    ConConfermaSegnaletica(
        [&](cad::Document& doc, PassataInserimento& passata) {
            cad::Utility u = doc.Utility();
            const cad::Point P1 = u.GetPoint("Punto Iniziale asse simbolo segnaletica ");
            // This point gives the direction alone: the symbol goes at P1 at scale 1, whatever the
            // distance between the two.
            const cad::Point P2 = u.GetPoint("Punto Finale asse simbolo segnaletica ");
            inserisci(doc, passata, P1, disegno, u.AngleFromXAxis(P1, P2) - q.Gtr(90));
        },
        [](cad::Utility&) {});
}

} // namespace anulo
