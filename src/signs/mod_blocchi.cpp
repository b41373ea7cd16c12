/*
 * Runs the two interactive insertions as loops in which each turn is one attempt. A turn prompts
 * for points, inserts blocks on the temporary layers while recording them in a PassataInserimento,
 * regenerates the drawing and asks for confirmation. EsitoRisposta then moves or erases the
 * entities and says whether the loop ends. Failed host calls are skipped, except at prompts, where
 * they become PromptAnnullato, undo the pass and leave the function.
 */
#include "signs/mod_blocchi.h"

#include "data/cls_qix_2013.h"
#include "data/entita_layer.h"
#include "data/finestra_host.h"
#include "data/numeri.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "platform/cad/document.h"
#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "signs/frm_risposta.h"
#include "signs/inserimento.h"
#include "signs/scala_segnale.h"

#include <functional>
#include <optional>

namespace anulo {

namespace {

constexpr int kColoreSegnali = 41;

// Skip-on-error: a host call that fails is passed over.
template <class F> void salta(F&& f) {
    try {
        f();
    } catch (const cad::ErroreHost&) {
    }
}

// A prompt that the user cancels (or that fails) ends the insertion.
struct PromptAnnullato {};

// Turns a host error into a separate type, so that the insertion loops can tell an abandoned
// prompt, which ends everything, from a failed drawing step, which salta swallows.
template <class F> auto chiedi(F&& f) {
    try {
        return f();
    } catch (const cad::ErroreHost&) {
        throw PromptAnnullato{};
    }
}

// Inserts a block of the library, puts it on the temporary layer and tags it;
// each step that fails is passed over.
cad::Entity inserisci(cad::Document& doc, PassataInserimento& passata, const cad::Point& p,
                      const std::string& disegno, double scala, double rotazione) {
    // Stays null unless InsertBlock succeeds; a null result tells the caller that nothing was
    // added to the drawing or to the pass.
    cad::Entity blocco;
    salta([&] {
        blocco = doc.ModelSpace().InsertBlock(p, os::nativeDrawingPath(disegno), scala, scala,
                                              scala, rotazione);
    });
    if (blocco.isNull()) return blocco;
    // aggiungi records the entity before it sets the layer, so a block whose layer change fails
    // can still be erased by the pass.
    salta([&] { passata.aggiungi(blocco, layer::NonUtilizzare); });
    salta([&] { ScriviXDataSegnale(blocco); });
    return blocco;
}

void rigenera(cad::Document& doc) {
    salta([&] { doc.Regen(0); });
}

} // namespace

// The models do not follow the host's numbering, in which 1 stands for a spline and 2 for an
// arrow, added together: model "2", a spline with arrow, becomes 3.
int TipoLeader(const std::string& modello) {
    if (modello == "1") return 1;
    if (modello == "2") return 3;
    if (modello == "3") return 0;
    if (modello == "4") return 2;
    return 0;
}

void ScriviXDataSegnale(cad::Entity& blocco) {
    // The two lists run in parallel: code 1001 carries the application name and has to come first,
    // and 1000 is a string belonging to that application.
    blocco.SetXData({1001, 1000}, {cad::Value(kApplicazioneSegnaletica), cad::Value(kTagSegnale)});
}

void InserisciSimboloSegnale(const std::string& disegno, const ControlliSegnale& archivio) {
    // The scale is read before the drawing is touched: without one, no layer is made and no prompt
    // appears.
    const std::optional<double> HT = LeggiScala(archivio.txtHtesto(), kEtichettaHtesto);
    if (!HT) return;
    cad::Document doc = stato().SessioneCAD.AcadDoc;
    if (doc.isNull()) return; // no drawing to put a sign in
    salta([&] { PreparaLayer(doc, layer::Segnaletica, kColoreSegnali); });
    salta([&] { PreparaLayer(doc, layer::NonUtilizzare, kColoreSegnali); });
    cad::Utility u = doc.Utility();
    // "No" makes EsitoRisposta return false and starts another turn with an empty pass; "Si",
    // "Cambia segnale" and a cancelled prompt all leave.
    for (;;) {
        PassataInserimento passata;
        salta([&] {
            u.Prompt("\n");
            u.Prompt("*Simbolo segnale ");
            u.Prompt("\n");
        });
        try {
            const cad::Point P = chiedi(
                [&] { return u.GetPoint("Selezionare il punto di inserimento del segnale. "); });
            inserisci(doc, passata, P, disegno, *HT, 0);
        } catch (const PromptAnnullato&) {
            passata.cancella();
            return;
        }
        rigenera(doc);
        const int risposta = ChiediRisposta(archivio.finestra());
        AttivaAutoCAD();
        // No leader is made here, so the leader layers are left alone. After "Si" the temporary
        // layer is deleted, which can work only once its entities have moved.
        if (EsitoRisposta(risposta, doc, passata, false, true, [&] { rigenera(doc); })) return;
    }
}

void InserisciSegnalePalina(const std::string& disegno, const ControlliSegnale& archivio) {
    const std::string palina = stato().Ambiente.PercorsoApp + kFilePalina;
    const std::optional<double> HT = LeggiScala(archivio.txtHtesto(), kEtichettaHtesto);
    if (!HT) return;
    const std::optional<double> SC = LeggiScala(archivio.txtSCALA(), kEtichettaScala);
    if (!SC) return;
    cad::Document doc = stato().SessioneCAD.AcadDoc;
    if (doc.isNull()) return; // no drawing to put a sign in
    for (const char* nome :
         {layer::Segnaletica, layer::NonUtilizzare, layer::Leader, layer::NonUtilizzareLeader})
        salta([&] { PreparaLayer(doc, nome, kColoreSegnali); });
    cad::Utility u = doc.Utility();
    salta([&] {
        u.Prompt("\n");
        u.Prompt("*Simbolo segnale + palina e freccia direttrice");
        u.Prompt("\n");
    });
    // Exactly this path, letter case included, is the crossing sign.
    const bool attraversamento = disegno == stato().Ambiente.PercorsoApp + kFileAttraversamento;
    const Cls_QIX_2013& q = ClsQix();
    for (;;) {
        PassataInserimento passata;
        try {
            const cad::Point P1 = chiedi([&] {
                return u.GetPoint("Selezionare il punto di inserimento della palina segnale. ");
            });
            const double A = chiedi([&] {
                return u.GetAngle(P1,
                                  "Inserire punto di vista dal quale viene osservato il segnale: ");
            });
            const double R1 = A + q.Gtr(90);
            const double R2 = R1 + q.Gtr(180);
            // The poles go in before the next two prompts, so cancelling at either of them has to
            // erase blocks already drawn; the catch below does that through the pass. With A at 0
            // the first pole is turned by 90 degrees and the second, for the crossing sign, by
            // 270.
            inserisci(doc, passata, P1, palina, *SC, R1);
            if (attraversamento) inserisci(doc, passata, P1, palina, *SC, R2);
            const cad::Point P2 =
                chiedi([&] { return u.GetPoint("Punto inserimento n°2(punto intermedio): "); });
            const cad::Point P3 = chiedi(
                [&] { return u.GetPoint("Punto inserimento n°3(posizione simbolo segnale): "); });
            // The symbol stands beyond the leader's end, away from the pole.
            cad::Point P4;
            // A pole to the left of P3 gives a negative difference and angle 0, so the symbol
            // moves right; otherwise, equal x included, it moves left. A height of 100 shifts it
            // by 80.
            salta([&] { P4 = u.PolarPoint(P3, P1.x - P3.x < 0 ? 0 : q.Gtr(180), 0.8 * *HT); });
            const int tipo = TipoLeader(archivio.txtOPTdirettrice());
            // The symbol comes before the leader because AddLeader takes it as an argument.
            const cad::Entity simbolo = inserisci(doc, passata, P4, disegno, *HT, 0);
            salta([&] {
                cad::Entity leader = doc.ModelSpace().AddLeader({P1, P2, P3}, simbolo, tipo);
                // The leader waits on a temporary layer of its own, so that "Si" can send it to a
                // different final layer from the blocks.
                passata.aggiungi(leader, layer::NonUtilizzareLeader);
            });
        } catch (const PromptAnnullato&) {
            passata.cancella();
            rigenera(doc);
            return;
        }
        rigenera(doc);
        const int risposta = ChiediRisposta(FinestraAvvio());
        AttivaAutoCAD();
        // Both temporary layers stay in the drawing, empty.
        if (EsitoRisposta(risposta, doc, passata, true, false, [&] { rigenera(doc); })) return;
    }
}

} // namespace anulo
