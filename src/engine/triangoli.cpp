/*
 * Lays the row of give-way triangles of one arm, each an insertion of the same drawing file,
 * tagged with project and arm. The row runs from inizio towards fine, while a second pair of
 * points alone decides how the triangles are turned. The file is looked for before the first
 * insertion; when it is missing the row is skipped and the arm goes on. Host failures end here as
 * well, so the caller gets no sign of a short row.
 */
#include "engine/triangoli.h"

#include "data/entita_layer.h"
#include "data/esiste_file.h"
#include "data/finestra_host.h"
#include "data/geometria.h"
#include "data/layer_sistema.h"
#include "data/pagine.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

namespace anulo {

namespace {

// Row constants, in metres.
constexpr double kPrimo = 0.4, kPasso = 0.8, kMargineFinale = 4.0;
// Caps the row: the hundredth triangle stands at 0.4 + 99 * 0.8 = 79.6 m.
constexpr int kMassimoTriangoli = 100;
constexpr int kColoreSegnaletica = 41;

// A missing drawing is told once: every arm of a redraw would tell it again.
bool avvisoDato = false;

// Code 1001 names the application and has to come before the 1000 string stored under it, "Ramo3"
// for arm 3.
void scriviTag(cad::Entity& triangolo, const std::string& progetto, int ramo) {
    triangolo.SetXData({1001, 1000}, {cad::Value(ApplicazioneProgetto(progetto)),
                                      cad::Value("Ramo" + std::to_string(ramo))});
}

} // namespace

void AzzeraAvvisoTriangoli() {
    avvisoDato = false;
}

void ScriviXDataRamo(cad::Entity& triangolo, int ramo) {
    scriviTag(triangolo, pagineProgetto().nomeProgetto(), ramo);
}

void ScriviXDataRamo_MODIFICA(cad::Entity& triangolo, int ramo) {
    scriviTag(triangolo, pagineModifica().nomeProgetto(), ramo);
}

void InserisciTriangoliRamo(const cad::Point& inizio, const cad::Point& fine,
                            const cad::Point& orientamento1, const cad::Point& orientamento2,
                            bool modifica, int ramo) {
    const std::string file = stato().Ambiente.PercorsoApp + kFileTriangoloPrecedenza;
    try {
        cad::Document doc = motore::disegno();
        doc.Layers().Add(layer::Segnaletica).color(kColoreSegnaletica);
        const std::string percorso = os::nativeDrawingPath(file);
        if (!EsisteFile(percorso)) {
            if (!avvisoDato) {
                avvisoDato = true;
                os::messageBox().show(testi::TriangoliMancanti(file),
                                      os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                                      testi::TitoloInformazione);
            }
            return;
        }
        // Finding the file rearms the notice, so a later disappearance is told again.
        avvisoDato = false;
        cad::Utility u = doc.Utility();
        cad::Block ms = doc.ModelSpace();
        const double A1 = u.AngleFromXAxis(inizio, fine);
        const double A2 = u.AngleFromXAxis(orientamento1, orientamento2);
        const double lunghezza = Distanza2P(inizio, fine);
        double d = kPrimo;
        for (int i = 1; i <= kMassimoTriangoli; ++i) {
            // The quarter turn is taken off the orientation angle: points aligned at 90 degrees
            // insert the block unrotated.
            cad::BlockReference t = ms.InsertBlock(u.PolarPoint(inizio, A1, d), percorso, 1, 1, 1,
                                                   A2 - motore::Gtr(90));
            if (modifica)
                ScriviXDataRamo_MODIFICA(t, ramo);
            else
                ScriviXDataRamo(t, ramo);
            t.Layer(layer::Segnaletica);
            d += kPasso;
            // Tested after the insertion, so even a very short row gets one triangle. At 9 m the
            // limit is 5: triangles stand at 0.4 to 4.4, six in all, and 5.2 ends the loop.
            if (d > lunghezza - kMargineFinale) break;
        }
        doc.Regen(0);
        AttivaAutoCAD();
        SpostaEntitaLayer(layer::NonUtilizzare, layer::Segnaletica);
        doc.Regen(0);
    } catch (const cad::ErroreHost&) {
        // the row ends at its first failure; what was laid stays
    }
}

} // namespace anulo
