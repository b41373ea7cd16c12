/*
 * Draws one arm by running a fixed table of member-function steps on a CostruzioneRamo that lives
 * for a single call. The steps share its working set and the global state, so each builds on
 * lines, arcs and angles left by earlier ones. New entities wait in a list until they are tagged;
 * when a step throws one of the three expected exceptions, those still listed are deleted and
 * bParametriErrati is set. The steps for labels, access lines and the closing record are defined
 * here too.
 */
#include "engine/disegna_ramo.h"

#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "data/xdata_rotatoria.h"
#include "engine/costruzione_ramo.h"
#include "engine/record_ramo.h"
#include "engine/strumenti_disegno.h"
#include "engine/testi_motore.h"
#include "platform/os/message_box.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace anulo {

using namespace motore;

void DisegnaRamo(int ramo, PaginaRami& pagina) {
    // Thrown outside the try block, so a bad arm number reaches the caller as an exception and
    // bParametriErrati is not touched.
    if (ramo < 1 || ramo > 7) throw std::out_of_range("DisegnaRamo: ramo fuori da 1..7");
    CostruzioneRamo costruzione(ramo, pagina);
    try {
        costruzione.Esegui();
    } catch (const UscitaAnticipata&) {
        // No notice here: whoever throws UscitaAnticipata has already shown its own message.
        costruzione.ChiudiInAnticipo();
    } catch (const cad::ErroreHost&) {
        // The arm stops at the failing call; the designer learns which part
        // was left undrawn, callers see the flag.
        costruzione.AvvisaParteMancante();
        costruzione.ChiudiInAnticipo();
    } catch (const ErroreCalcolo&) {
        // Reached, for instance, when a lane divider has no flare arc tangent to it and to its
        // lane line.
        costruzione.AvvisaParteMancante();
        costruzione.ChiudiInAnticipo();
    }
}

namespace motore {

void CostruzioneRamo::Esegui() {
    // Each step with what it draws, as a refusal names it.
    struct Passo {
        void (CostruzioneRamo::*esegui)();
        const char* parte;
    };
    // The order is binding: the labels step fixes the axis end from which the access lines start,
    // the kerbs need those lines, the lane dividers replace the kerb arcs, and the beta
    // construction starts from whichever arc was left last.
    static constexpr Passo passi[] = {
        {&CostruzioneRamo::InizioRamo, testi::ParteAsse},
        {&CostruzioneRamo::EtichetteRamo, testi::ParteAsse},
        {&CostruzioneRamo::QuoteAccesso, testi::ParteAccesso},
        {&CostruzioneRamo::BaseIsola, testi::ParteBaseIsola},
        {&CostruzioneRamo::DisegnaIngresso, testi::ParteIngresso}, // then the island entry edge
        {&CostruzioneRamo::DisegnaUscita, testi::ParteUscita},     // then the island exit edge
        {&CostruzioneRamo::RaccordiIsola, testi::ParteRaccordiIsola},
        {&CostruzioneRamo::Banchine, testi::ParteBanchine},
        {&CostruzioneRamo::Visibilita, testi::ParteVisibilita},
        {&CostruzioneRamo::LineeCorsieIngresso, testi::ParteCorsieIngresso},
        {&CostruzioneRamo::LineeCorsieUscita, testi::ParteCorsieUscita},
        {&CostruzioneRamo::CalcoloAngoloConflitto, testi::ParteAngoloConflitto},
        {&CostruzioneRamo::CostruzioneAngoloBeta, testi::ParteAngoloBeta},
        {&CostruzioneRamo::ValoriAssestati, testi::ParteRecord},
        {&CostruzioneRamo::FineRamo, testi::ParteRecord},
    };
    for (const Passo& passo : passi) {
        // Set before the call so that a throwing step finds its own part named; the entry and exit
        // steps change it themselves when they pass on to the island edge.
        parteInCorso = passo.parte;
        (this->*passo.esegui)();
    }
}

// The record attached next holds what this arm settled on.
void CostruzioneRamo::ValoriAssestati() {
    ScriviValoriAssestati(N);
}

void CostruzioneRamo::AvvisaParteMancante() {
    os::messageBox().show(testi::PrefissoRamo(N) + testi::ParteNonDisegnata(parteInCorso),
                          os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                          testi::TitoloAttenzione);
}

void CostruzioneRamo::ChiudiInAnticipo() {
    // Outside a preview InizioRamo leaves this flag alone, so in a run over several arms a failure
    // stays visible after later arms succeed.
    stato().StatoComando.bParametriErrati = true;
    // The entry centre line is among the untagged entities.
    for (cad::Entity& e : nonMarcate_) {
        // Guarded one by one, so that an entity the host refuses to delete does not keep the rest
        // from being removed.
        try {
            if (!e.isErased()) e.Delete();
        } catch (const cad::ErroreHost&) {
            // what cannot be removed stays; the arm has ended anyway
        }
    }
    nonMarcate_.clear();
    lineaCentroIngresso = {};
    pagina.setFrmOpzioniVisible(false);
}

// Tagging comes before forgetting: if Marca throws, the entity is still listed and the early end
// deletes it. Once forgotten, it stays in the drawing even if a later step fails.
void CostruzioneRamo::MarcaInLayer(cad::Entity& entita, const char* nomeLayer) {
    Marca(entita, nomeLayer);
    Dimentica(entita);
}

void CostruzioneRamo::Dimentica(const cad::Entity& entita) {
    // Removes every entry equal to the entity; one that is not listed changes nothing.
    nonMarcate_.erase(std::remove(nonMarcate_.begin(), nonMarcate_.end(), entita),
                      nonMarcate_.end());
}

// Step 1.
void CostruzioneRamo::InizioRamo() {
    raggioRidotto = false;
    raggioAumentato = false;
    // A preview starts clean; the other callers clear the flag themselves.
    if (stato().StatoComando.bAnteprima) stato().StatoComando.bParametriErrati = false;
    passo = passoGrosso;
    faseRiduzione = 0;
    faseAumento = 0;
}

// Step 2: the axis cut to the flare length and its labels placed again beyond its end.
void CostruzioneRamo::EtichetteRamo() {
    auto& s = stato();
    cad::Line& asse = s.EntitaRamo.LineaAsseRamo[N];
    cad::Text& numero = s.EntitaRamo.TestoRamo[N];
    cad::Text& nome = s.EntitaRamo.TestoNomeRamo[N];
    cad::Utility u = utilita();

    // Measured from the axis start, which stays put, so the axis keeps its direction and may grow
    // or shrink to the flare length.
    const cad::Point E = u.PolarPoint(asse.StartPoint(), asse.Angle(), s.DatiRamo.LungSvasatura[N]);
    asse.EndPoint(E);
    const cad::Point P1 = u.PolarPoint(E, asse.Angle(), 20.0);
    // The name sits 2 units from the number, a quarter turn counterclockwise from the text
    // direction in both cases. With PuntaADestra true at 30 degrees, the text turns to 390, that
    // is 30, and the offset points to 120; with it false at 150, the text turns to 330 and the
    // offset to 60.
    const cad::Point P2 = u.PolarPoint(
        P1, PuntaADestra(asse.Angle()) ? asse.Angle() + Gtr(90) : asse.Angle() - Gtr(90), 2.0);
    numero.Alignment(9);
    numero.StyleName(kStileTesto);
    numero.Height(2.0);
    nome.Alignment(9);
    nome.StyleName(kStileTesto);
    nome.Height(1.0);
    if (PuntaADestra(asse.Angle())) {
        numero.Rotation(asse.Angle() + Gtr(180) + Gtr(180));
        numero.TextString(testi::EtichettaFrecciaPrima(N));
        numero.Alignment(11);
        nome.Rotation(asse.Angle() + Gtr(180) + Gtr(180));
        nome.TextString(s.DatiRamo.NomeRamo[N]);
        nome.Alignment(11);
    } else {
        numero.Rotation(asse.Angle() + Gtr(180));
        numero.TextString(testi::EtichettaFrecciaDopo(N));
        nome.Rotation(asse.Angle() + Gtr(180));
        nome.TextString(s.DatiRamo.NomeRamo[N]);
    }
    numero.Layer(layer::Testo);
    nome.Layer(layer::Testo);
    // Placed only after the alignment is final, because AutoCAD positions text aligned this way by
    // its alignment point.
    numero.TextAlignmentPoint(P1);
    nome.TextAlignmentPoint(P2);
    disegno().Regen(0);
}

// Step 3: flare-length dimension, approach and exit-road lines with their dimensions.
void CostruzioneRamo::QuoteAccesso() {
    auto& s = stato();
    const auto& d = s.DatiRamo;
    const cad::Line& asse = s.EntitaRamo.LineaAsseRamo[N];
    cad::Block ms = spazioModello();
    cad::Utility u = utilita();
    const cad::Point S = asse.StartPoint(), E = asse.EndPoint();

    // The dimension line clears the axis by 2 plus both widths: an entry of 4 and an island of 6
    // put it 12 away.
    cad::DimAligned svasatura = Nuova(ms.AddDimAligned(
        S, E, u.PolarPoint(S, asse.Angle() - Gtr(90), 2.0 + d.LargIngresso[N] + d.LargIsola[N])));
    MarcaInLayer(svasatura, layer::Quote);

    // The far end of this line, and of the exit-road line below, is where the kerb's flare arc
    // later touches the road edge.
    approccio = Nuova(ms.AddLine(E, u.PolarPoint(E, asse.Angle() + Gtr(90), d.LargAccesso[N])));
    MarcaInLayer(approccio, layer::Costruzioni);
    // Turning back a quarter from the approach line gives the axis direction again, so the
    // dimension lies 2 units beyond the axis end. The exit side turns the other way for the same
    // result.
    cad::DimAligned quotaApproccio = Nuova(
        ms.AddDimAligned(approccio.StartPoint(), approccio.EndPoint(),
                         u.PolarPoint(approccio.StartPoint(), approccio.Angle() - Gtr(90), 2.0)));
    MarcaInLayer(quotaApproccio, layer::Quote);

    stradaUscita =
        Nuova(ms.AddLine(E, u.PolarPoint(E, asse.Angle() - Gtr(90), d.LargStradaUscita[N])));
    MarcaInLayer(stradaUscita, layer::Costruzioni);
    cad::DimAligned quotaUscita = Nuova(ms.AddDimAligned(
        stradaUscita.StartPoint(), stradaUscita.EndPoint(),
        u.PolarPoint(stradaUscita.StartPoint(), stradaUscita.Angle() + Gtr(90), 2.0)));
    MarcaInLayer(quotaUscita, layer::Quote);
}

// Step 14.
void CostruzioneRamo::FineRamo() {
    auto& s = stato();
    const cad::Line& asse = s.EntitaRamo.LineaAsseRamo[N];
    if (s.StatoComando.bAnteprima) {
        auto& sessione = s.SessioneCAD;
        if (!sessione.AcadAppGlobale) {
            // Throwing here ends the arm before the record is attached, and the notice then names
            // the record as the missing part.
            if (!sessione.AcadApp)
                throw cad::ErroreHost("nessuna applicazione collegata",
                                      cad::ErroreHost::Kind::Failed);
            sessione.AcadAppGlobale = sessione.AcadApp;
        }
        // The view is centred on the axis start and three axis lengths high: a 40 m flare gives
        // 120 m.
        sessione.AcadAppGlobale->ZoomCenter(asse.StartPoint(), 3.0 * asse.Length());
        disegno().Regen(0);
    }
    // Last of the drawing work, so an arm that ended early does not get this far and attaches no
    // record from here.
    AttaccaRecordRotatoria(s.EntitaAnello.CerchioEsterno);
    AttivaAutoCAD();
}

} // namespace motore

} // namespace anulo
