// Steps 5 and 6 of the arm builder, their kerb work: the kerb circle that
// touches the outer circle and keeps the entry (exit) width from the island
// corner, the search that corrects the typed kerb radius until the kerb fits
// between the ring and the approach road, the compound flare arc that joins the
// kerb to the approach (exit-road) line, and the width and radius dimensions.
#include "data/cls_qix_2013.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "engine/costruzione_ramo.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

namespace anulo::motore {

namespace {

// No kerb radius below this is drawn.
constexpr double kRaggioMinimo = 4.0;

double dec2(double x) {
    return ArrotondaPari(x, 2);
}

} // namespace

// Step 5.
void CostruzioneRamo::DisegnaIngresso() {
    Cordolo(true);
    parteInCorso = testi::ParteBordoIngresso;
    BordoIsola(true);
    passo = passoGrosso;
    faseRiduzione = 0;
    faseAumento = 0;
    primaDelPavimento.reset();
}

// Step 6.
void CostruzioneRamo::DisegnaUscita() {
    Cordolo(false);
    const cad::Line& asse = stato().EntitaRamo.LineaAsseRamo[N];
    cad::DimAligned quotaBase = Nuova(spazioModello().AddDimAligned(
        lineaLavoro.EndPoint(), angoloIsolaIngresso,
        utilita().PolarPoint(angoloIsolaUscita, asse.Angle() - Gtr(180), 2.0)));
    MarcaInLayer(quotaBase, layer::Quote);
    parteInCorso = testi::ParteBordoUscita;
    BordoIsola(false);
}

double& CostruzioneRamo::Raggio(bool ingresso) {
    auto& d = stato().DatiRamo;
    return ingresso ? d.RaggioIngresso[N] : d.RaggioUscita[N];
}

// The passes of one side until one goes on. The search is deterministic, so a
// state met again means it would go round for ever; that, and too many passes,
// end the arm as a kerb that cannot be found.
void CostruzioneRamo::Cordolo(bool ingresso) {
    raggioCitato = Raggio(ingresso);
    std::set<std::tuple<double, double, int, int, bool, bool, double>> visti;
    for (int passata = 1;; ++passata) {
        const auto stato_ =
            std::make_tuple(Raggio(ingresso), passo, int(faseRiduzione), int(faseAumento),
                            raggioRidotto, raggioAumentato, primaDelPavimento.value_or(-1.0));
        if (passata > kMassimoPassateCordolo || !visti.insert(stato_).second)
            NessunRaggio(ingresso);
        if (PassataCordolo(ingresso) == Esito::Prosegui) return;
    }
}

CostruzioneRamo::Esito CostruzioneRamo::PassataCordolo(bool ingresso) {
    auto& s = stato();
    const auto& d = s.DatiRamo;
    const cad::Point O = s.DatiAnello.CentroRotatoria;
    const double R = s.DatiAnello.RaggioEsterno;
    const cad::Line& asse = s.EntitaRamo.LineaAsseRamo[N];
    cad::Block ms = spazioModello();
    cad::Utility u = utilita();
    const double mezzo = Gtr(180), quarto = Gtr(90);
    const double rho = s.EntitaRamo.LineaRadialeRamo[N].Angle();
    const double r = Raggio(ingresso);
    const double larghezza = ingresso ? d.LargIngresso[N] : d.LargUscita[N];
    const cad::Point angoloIsola = ingresso ? angoloIsolaIngresso : angoloIsolaUscita;
    cad::Arc& cordolo = ingresso ? arcoCordoloIngresso : arcoCordoloUscita;
    cad::Arc& svasatura = ingresso ? arcoSvasaturaIngresso : arcoSvasaturaUscita;
    cad::Point& C = ingresso ? centroIngresso : centroUscita;

    // 1.
    if (ingresso && !lineaCentroIngresso.isNull()) Elimina(lineaCentroIngresso);
    // 2. The kerb circle touches the outer circle from outside and keeps the
    // width from the island corner, on this side of the radial line.
    const double da = ingresso ? rho : rho + mezzo, a = ingresso ? rho + mezzo : rho;
    arcoLocalizza1 = Nuova(ms.AddArc(O, R + r, da, a));
    arcoLocalizza2 = Nuova(ms.AddArc(angoloIsola, larghezza + r, da, a));
    C = primoPunto(arcoLocalizza1.IntersectWith(arcoLocalizza2, 0));
    // 3.
    const cad::Point inizioAsse = asse.StartPoint();
    cordolo =
        Nuova(ingresso ? ms.AddArc(C, r, u.AngleFromXAxis(C, O), u.AngleFromXAxis(C, inizioAsse))
                       : ms.AddArc(C, r, u.AngleFromXAxis(C, inizioAsse), u.AngleFromXAxis(C, O)));
    // 4, 5.
    if (ingresso) {
        lineaCentroIngresso = Nuova(ms.AddLine(C, O));
        s.EntitaRamo.AngoloIngressoAnello[N] = u.AngleFromXAxis(O, cordolo.StartPoint());
    } else {
        s.EntitaRamo.AngoloUscitaAnello[N] = u.AngleFromXAxis(O, cordolo.EndPoint());
    }
    // 6.
    Elimina(arcoLocalizza1);
    Elimina(arcoLocalizza2);
    // 7. Fit lines: b is how far the kerb centre lies from the approach kerb
    // line, a how far along that line from P to the foot of the perpendicular, plus R1.
    const double theta = asse.Angle();
    const cad::Point P = (ingresso ? approccio : stradaUscita).EndPoint();
    lineaAdatta1 = Nuova(ms.AddLine(P, u.PolarPoint(P, theta + mezzo, 10.0)));
    const cad::Point E = u.PolarPoint(C, theta + mezzo, cordolo.Radius());
    lineaAdatta2 = Nuova(ms.AddLine(E, u.PolarPoint(E, theta - quarto, 10.0)));
    cad::Point X = primoPunto(lineaAdatta1.IntersectWith(lineaAdatta2, 3));
    X.z = 0.0;
    lineaAdatta1.EndPoint(X);
    lineaAdatta2.EndPoint(X);
    const double la = lineaAdatta1.Length(), lb = lineaAdatta2.Length();
    // 8. Too big: the kerb circle reaches across the approach kerb line.
    if (Raggio(ingresso) > lb) {
        Riduci(ingresso);
        return Esito::Riprova;
    }
    if (raggioRidotto && ChiudiRiduzione(ingresso) == Esito::Riprova) return Esito::Riprova;
    if (ingresso && faseAumento == 0) passo = passoGrosso;
    // 9. The flare circle touches the approach kerb line at P and, the kerb
    // circle staying off that line, holds it inside. A kerb circle that only
    // touches the line has none.
    const auto r2s = RaggioSvasatura(la, lb, cordolo.Radius());
    if (!r2s || *r2s <= 0) NessunRaggio(ingresso);
    const double r2 = *r2s;
    const cad::Point F = u.PolarPoint(P, ingresso ? theta + quarto : theta - quarto, r2);
    svasatura = Nuova(ingresso ? ms.AddArc(F, r2, theta + mezzo, theta - quarto)
                               : ms.AddArc(F, r2, theta + quarto, theta - mezzo));
    // 10. Both arcs meet on the line through the two centres.
    const double j = u.AngleFromXAxis(F, C);
    if (ingresso) {
        cordolo.EndAngle(j);
        svasatura.StartAngle(j);
    } else {
        cordolo.StartAngle(j);
        svasatura.EndAngle(j);
    }
    // 11.
    Elimina(lineaAdatta1);
    Elimina(lineaAdatta2);
    // 12. Too small: the kerb arc does not reach the width line.
    const cad::Point Q = u.PolarPoint(C, u.AngleFromXAxis(C, angoloIsola), Raggio(ingresso));
    lineaLavoro = Nuova(ms.AddLine(Q, angoloIsola));
    if (cordolo.IntersectWith(lineaLavoro, 2).size() < 3) {
        Aumenta(ingresso);
        return Esito::Riprova;
    }
    if (raggioAumentato && ChiudiAumento(ingresso) == Esito::Riprova) return Esito::Riprova;
    // 13.
    const cad::Point inizio = lineaLavoro.StartPoint(), fine = lineaLavoro.EndPoint();
    cad::DimAligned quotaLarghezza = Nuova(ms.AddDimAligned(
        inizio, fine,
        u.PolarPoint(inizio, ingresso ? lineaLavoro.Angle() + quarto : lineaLavoro.Angle() - quarto,
                     2.0)));
    MarcaInLayer(quotaLarghezza, layer::Quote);
    cad::DimRadial quotaRaggio =
        Nuova(ms.AddDimRadial(C, u.PolarPoint(C, lineaLavoro.Angle(), cordolo.Radius()), -1.0));
    MarcaInLayer(quotaRaggio, layer::Quote);
    // 14.
    MarcaInLayer(lineaLavoro, layer::Costruzioni);
    MarcaInLayer(cordolo, layer::Disegno);
    MarcaInLayer(svasatura, layer::Disegno);
    // 15.
    if (cordolo.TotalAngle() > mezzo || svasatura.TotalAngle() > mezzo) NessunRaggio(ingresso);
    return Esito::Prosegui;
}

// Reducing branch of the search.
void CostruzioneRamo::Riduci(bool ingresso) {
    double& r = Raggio(ingresso);
    const double prima = r;
    r = dec2(r - passo);
    raggioRidotto = true;
    Elimina(ingresso ? arcoCordoloIngresso : arcoCordoloUscita);
    Elimina(lineaAdatta1);
    Elimina(lineaAdatta2);
    if (r < kRaggioMinimo) {
        if (!(prima > kRaggioMinimo)) {
            r = kRaggioMinimo;
            Pavimento(ingresso);
        }
        // The floor itself is tried before the search gives up.
        primaDelPavimento = prima;
        r = kRaggioMinimo;
    } else {
        primaDelPavimento.reset();
    }
    Nota(ingresso);
}

CostruzioneRamo::Esito CostruzioneRamo::ChiudiRiduzione(bool ingresso) {
    double& r = Raggio(ingresso);
    if (faseRiduzione < 2) {
        // Back to the last radius that was too big, then on in a finer step.
        r = primaDelPavimento ? *primaDelPavimento : dec2(r + passo);
        primaDelPavimento.reset();
        passo = faseRiduzione == 0 ? passoMedio : passoFine;
        Nota(ingresso);
        ++faseRiduzione;
        Elimina(ingresso ? arcoCordoloIngresso : arcoCordoloUscita);
        Elimina(lineaAdatta1);
        Elimina(lineaAdatta2);
        return Esito::Riprova;
    }
    primaDelPavimento.reset();
    Avviso(ingresso, true);
    raggioRidotto = false;
    return Esito::Prosegui;
}

// Enlarging branch of the search; it has no upper bound of its own.
void CostruzioneRamo::Aumenta(bool ingresso) {
    double& r = Raggio(ingresso);
    r = dec2(r + passo);
    raggioAumentato = true;
    Elimina(lineaLavoro);
    Elimina(ingresso ? arcoCordoloIngresso : arcoCordoloUscita);
    Elimina(ingresso ? arcoSvasaturaIngresso : arcoSvasaturaUscita);
    Nota(ingresso);
}

CostruzioneRamo::Esito CostruzioneRamo::ChiudiAumento(bool ingresso) {
    double& r = Raggio(ingresso);
    if (faseAumento < 2) {
        r = dec2(r - passo);
        passo = faseAumento == 0 ? passoMedio : passoFine;
        Elimina(lineaLavoro);
        Elimina(ingresso ? arcoCordoloIngresso : arcoCordoloUscita);
        Elimina(ingresso ? arcoSvasaturaIngresso : arcoSvasaturaUscita);
        ++faseAumento;
        Nota(ingresso);
        return Esito::Riprova;
    }
    Avviso(ingresso, false);
    raggioAumentato = false;
    return Esito::Prosegui;
}

void CostruzioneRamo::Nota(bool ingresso) {
    MessaggioRigaComando(
        std::string(ingresso ? testi::NotaRaggioIngresso : testi::NotaRaggioUscita) +
            TestoInvariante(Raggio(ingresso)),
        true);
}

void CostruzioneRamo::Avviso(bool ingresso, bool troppoGrande) {
    const double r = Raggio(ingresso);
    const char* frase =
        ingresso ? (troppoGrande ? testi::IngressoTroppoGrande : testi::IngressoTroppoPiccolo)
                 : (troppoGrande ? testi::UscitaTroppoGrande : testi::UscitaTroppoPiccolo);
    // The page's boxes are those of the arm on show; another arm (a redraw of
    // all arms) keeps its radius in the arrays and quotes its own old value.
    const bool inMostra = pagina.lbRamoNum() == N;
    const std::string vecchio =
        inMostra ? pagina.testo(ingresso ? CampoRami::tbRaggioIngresso : CampoRami::tbRaggioUscita)
                 : TestoNumero(raggioCitato);
    os::messageBox().show(
        testi::PrefissoRamo(N) + frase + vecchio + testi::AModificato + TestoNumero(r),
        os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal, testi::TitoloInformazione);
    raggioCitato = r;
    if (!inMostra) return;
    // Written once the user has closed the notice, which shows the old text.
    if (ingresso)
        pagina.setTbRaggioIngresso(r);
    else
        pagina.setTbRaggioUscita(r);
}

void CostruzioneRamo::Pavimento(bool ingresso) {
    os::messageBox().show(
        testi::PrefissoRamo(N) + (ingresso ? testi::PavimentoIngresso : testi::PavimentoUscita),
        os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal, testi::TitoloAttenzione);
    throw UscitaAnticipata{};
}

void CostruzioneRamo::NessunRaggio(bool ingresso) {
    os::messageBox().show(testi::PrefissoRamo(N) + ClsQix().msgANULO_CAD(ingresso ? 3 : 5),
                          os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal,
                          testi::TitoloInformazione);
    throw UscitaAnticipata{};
}

} // namespace anulo::motore
