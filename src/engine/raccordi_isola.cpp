// Step 7 of the arm builder: the splitter island's outline. The offset arcs of
// the two sides are filleted to each other at the tip and to the outer island
// base arc at the corners, the arcs no fillet uses are dropped and the closed
// outline is hatched. An island that cannot be filleted is removed whole and
// the arm goes on.
#include "engine/raccordi_isola.h"

#include "data/layer_sistema.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "engine/costruzione_ramo.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

#include <vector>

namespace anulo {

namespace {

void eliminaSenzaErrori(cad::Entity& e) {
    try {
        if (!e.isErased()) e.Delete();
    } catch (const cad::ErroreHost&) {
        // passed over: a construction entity that cannot go stays
    }
}

} // namespace

cad::Arc RaccordoArchi(cad::Arc& primo, cad::Arc& secondo, double r) {
    auto& errore = stato().StatoComando.bErroreRaccordo;
    errore = false;
    cad::Block ms;
    cad::Arc prova1, prova2;
    try {
        ms = motore::spazioModello();
        prova1 =
            ms.AddArc(primo.Center(), primo.Radius() + r, primo.StartAngle(), primo.EndAngle());
        AttaccaTag(prova1);
        prova2 = ms.AddArc(secondo.Center(), secondo.Radius() + r, secondo.StartAngle(),
                           secondo.EndAngle());
    } catch (const cad::ErroreHost&) {
        errore = true;
        eliminaSenzaErrori(prova1);
        return {};
    }
    try {
        AttaccaTag(prova2);
    } catch (const cad::ErroreHost&) {
        // passed over: the trial arc goes in a moment
    }

    cad::Arc raccordo;
    try {
        const cad::PointArray punti = prova1.IntersectWith(prova2, 0);
        if (punti.size() < 3) {
            errore = true;
        } else {
            const cad::Utility u = motore::utilita();
            const cad::Point X{punti[0], punti[1], 0.0};
            const cad::Point C1 = primo.Center(), C2 = secondo.Center();
            raccordo = ms.AddArc(X, r, u.AngleFromXAxis(X, C1), u.AngleFromXAxis(X, C2));
            motore::Marca(raccordo, layer::Disegno);
            const double fineSecondo = secondo.EndAngle();
            secondo.EndAngle(u.AngleFromXAxis(C2, X));
            try {
                primo.StartAngle(u.AngleFromXAxis(C1, X));
            } catch (const cad::ErroreHost&) {
                secondo.EndAngle(fineSecondo);
                throw;
            }
        }
    } catch (const cad::ErroreHost&) {
        // A fillet only half made is no fillet: the caller must not build on it.
        errore = true;
        eliminaSenzaErrori(raccordo);
        raccordo = {};
    }
    eliminaSenzaErrori(prova1);
    eliminaSenzaErrori(prova2);
    return raccordo;
}

namespace motore {

namespace {

void eliminaArco(cad::Arc& arco) {
    if (!arco.isNull()) eliminaSenzaErrori(arco);
    arco = {};
}

} // namespace

void CostruzioneRamo::RaccordiIsola() {
    auto& s = stato();
    const double r = s.DatiRamo.RaggioSmussoIsola[N];
    const bool& errore = s.StatoComando.bErroreRaccordo;
    cad::Document doc = disegno();

    // Tip: the attempts in order; the first that holds decides which offset arcs stay.
    struct Tentativo {
        cad::Arc *primo, *secondo;
        std::vector<cad::Arc*> daEliminare;
    };
    const Tentativo punta[] = {
        {&offsetNasoUscita, &offsetNasoIngresso, {&offsetBordoIngresso, &offsetBordoUscita}},
        {&offsetBordoUscita, &offsetBordoIngresso, {}},
        {&offsetNasoUscita, &offsetBordoIngresso, {&offsetBordoUscita}},
    };
    bool fatto = false;
    for (const Tentativo& t : punta) {
        raccordoPunta = RaccordoArchi(*t.primo, *t.secondo, r);
        if (!errore) {
            for (cad::Arc* a : t.daEliminare)
                eliminaArco(*a);
            fatto = true;
            break;
        }
    }
    if (!fatto) {
        raccordoPunta = RaccordoArchi(offsetBordoUscita, offsetNasoIngresso, r);
        eliminaArco(offsetBordoIngresso);
        doc.Regen(0);
        if (errore) return AbbandonaIsola();
    }

    // Entry corner.
    raccordoAngoloIngresso = RaccordoArchi(offsetNasoIngresso, arcoBaseIsolaEsterno, r);
    if (errore) {
        raccordoAngoloIngresso = RaccordoArchi(offsetBordoIngresso, arcoBaseIsolaEsterno, r);
        const bool fallito = errore;
        eliminaArco(offsetNasoIngresso);
        if (fallito) return AbbandonaIsola();
    }

    // Exit corner.
    raccordoAngoloUscita = RaccordoArchi(arcoBaseIsolaEsterno, offsetNasoUscita, r);
    if (errore) {
        raccordoAngoloUscita = RaccordoArchi(arcoBaseIsolaEsterno, offsetBordoUscita, r);
        const bool fallito = errore;
        eliminaArco(offsetNasoUscita);
        if (fallito) return AbbandonaIsola();
    }

    // The hatch of the closed outline.
    doc.Regen(0);
    std::vector<cad::Entity> contorno{arcoBaseIsolaEsterno};
    for (const cad::Arc* a :
         {&offsetNasoIngresso, &offsetBordoIngresso, &offsetNasoUscita, &offsetBordoUscita,
          &raccordoPunta, &raccordoAngoloIngresso, &raccordoAngoloUscita})
        if (!a->isNull()) contorno.push_back(*a);
    RitornoACostruzioni ritorno(doc);
    doc.ActiveLayer(doc.Layers().Item(layer::Temp));
    cad::Hatch retino = Nuova(spazioModello().AddHatch(0, "ANSI31", true));
    retino.AppendOuterLoop(contorno);
    retino.PatternScale(doc.GetVariable("measurement").toNumber() == 1.0 ? 0.2 : 3.0);
    retino.Evaluate();
    MarcaInLayer(retino, "Anulo_cad_Retino");
}

void CostruzioneRamo::AbbandonaIsola() {
    os::messageBox().show(testi::PrefissoRamo(N) + testi::RaccordiImpossibili,
                          os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                          testi::TitoloInformazione);
    for (cad::Arc* a :
         {&raccordoPunta, &raccordoAngoloIngresso, &raccordoAngoloUscita, &offsetNasoIngresso,
          &offsetBordoIngresso, &offsetNasoUscita, &offsetBordoUscita, &arcoBaseIsolaEsterno})
        eliminaArco(*a);
}

} // namespace motore

} // namespace anulo
