#include "engine/disegna_anello.h"

#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

namespace anulo {

using namespace motore;

namespace {

// The visibility construction needs its circle 2.5 m inside the island edge.
constexpr double kMargineVisibilita = 2.5;

bool MisuraMetrica(const cad::Document& doc) {
    const auto m = doc.GetVariable("measurement").toNumber();
    return m && *m == 1;
}

} // namespace

bool DisegnaAnello() {
    auto& s = stato();
    const auto& a = s.DatiAnello;
    const double R = a.RaggioEsterno, W = a.LargCorsiaAnello, F = a.LargFasciaVal;
    const int corsie = a.NumeroCorsie;

    if (!(R - W - F - kMargineVisibilita > 0)) {
        // Drawing on would stop at the visibility circle with the ring half drawn
        // and the old visibility circle still referenced.
        s.EntitaAnello = {};
        os::messageBox().show(testi::AnelloSenzaVisibilita(TestoNumero(kMargineVisibilita)),
                              os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                              testi::TitoloAttenzione);
        return false;
    }

    cad::Document doc = disegno();
    cad::Block ms = doc.ModelSpace();
    cad::Utility u = doc.Utility();
    const cad::Point O = a.CentroRotatoria;
    auto polare = [&](double gradi, double distanza) {
        return u.PolarPoint(O, Gtr(gradi), distanza);
    };

    // 1. Outer circle.
    s.EntitaAnello.CerchioEsterno = ms.AddCircle(O, R);
    Marca(s.EntitaAnello.CerchioEsterno, layer::Costruzioni);
    // 2. Diameter.
    cad::DimDiametric diametro = ms.AddDimDiametric(polare(45, R), polare(225, R), 0);
    Marca(diametro, layer::Quote);
    // 3. Inner edge of the carriageway.
    cad::Circle bordoInterno = ms.AddCircle(O, R - W);
    Marca(bordoInterno, layer::Disegno);
    // 4. Carriageway centre line.
    s.EntitaAnello.CerchioMezzeriaAnello = ms.AddCircle(O, R - W / 2);
    Marca(s.EntitaAnello.CerchioMezzeriaAnello, layer::AngoloConflitto);
    // 5. Carriageway width.
    cad::DimAligned quotaCorsia =
        ms.AddDimAligned(polare(315, R - W), polare(315, R), polare(315, R - W / 2));
    Marca(quotaCorsia, layer::Quote);
    // 6. Edge of the central island.
    cad::Circle isola = ms.AddCircle(O, R - W - F);
    Marca(isola, layer::Disegno);
    // 7. Visibility circle.
    s.EntitaAnello.CerchioVisibilita = ms.AddCircle(O, R - W - F - kMargineVisibilita);
    Marca(s.EntitaAnello.CerchioVisibilita, layer::Visibilita);
    // 8.
    doc.Regen(1);
    // 9. Apron width, its text in the middle of the apron.
    cad::DimAligned quotaFascia =
        ms.AddDimAligned(polare(315, R - W - F), polare(315, R - W), polare(315, R - W - F / 2));
    Marca(quotaFascia, layer::Quote);
    // 10. Lane dividers.
    for (int i = 1; i < corsie; ++i) {
        cad::Circle divisore = ms.AddCircle(O, R - (W / corsie) * i);
        divisore.Layer(layer::Corsie);
        AttaccaTag(divisore);
        doc.Regen(1);
    }
    // 11. Central island hatch.
    cad::Hatch retinoIsola = ms.AddHatch(1, "ANSI31", true);
    retinoIsola.PatternScale(MisuraMetrica(doc) ? 0.2 : 5.0);
    retinoIsola.AppendOuterLoop({isola});
    retinoIsola.Evaluate();
    Marca(retinoIsola, layer::Retino);
    // 12. Apron hatch.
    cad::Hatch retinoFascia = ms.AddHatch(1, "AR-HBONE", true);
    retinoFascia.AppendOuterLoop({bordoInterno});
    retinoFascia.AppendInnerLoop({isola});
    retinoFascia.PatternScale(MisuraMetrica(doc) ? 0.01 : 0.5);
    retinoFascia.Evaluate();
    Marca(retinoFascia, layer::RetinoFV);
    return true;
}

} // namespace anulo
