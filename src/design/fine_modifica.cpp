#include "design/fine_modifica.h"

#include "data/dati_rami.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "data/xdata_rotatoria.h"
#include "design/deflessione_rami.h"
#include "design/fine_progetto.h"
#include "design/pagina_anello.h"
#include "design/pagina_procedura.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "engine/archi_anello.h"
#include "engine/disegna_ramo.h"
#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"

namespace anulo {

namespace {

constexpr const char* kAnelloMancante = "Attenzione! L'anello della rotatoria non è presente nel "
                                        "disegno: impossibile disegnare i rami.";

// Arm `ramo` could not be drawn: told, taken away with its axis group, and
// shown on the page with its mark.
void RamoNonDisegnato(UfAnuRami& pagina, int ramo) {
    auto& s = stato();
    os::messageBox().show("[Ramo " + std::to_string(ramo) + "]: Parametri errati!",
                          os::mb::OkOnly | os::mb::Exclamation | os::mb::SystemModal,
                          " Informazione");
    PassaOltre([&] { pagina.procedura().ruolo().cancella(ramo, 0); });
    PassaOltre([&] { s.SessioneCAD.AcadDoc.Regen(0); });
    pagina.setCbAvantiEnabled(false);
    pagina.CaricaDatiRamo(ramo);
    pagina.setLbRamoNum(ramo);
    pagina.marcaRamo(ramo);
}

// The arms 1 to NumRami drawn with their own tags; 0 when all were drawn,
// else the first that could not be.
int DisegnaRami(UfAnuRami& pagina) {
    auto& s = stato();
    const auto& ruolo = pagina.procedura().ruolo();
    const int n = s.DatiGenerali.NumRami;
    for (int i = 1; i <= n && i <= 7; ++i) {
        // A changed axis is drawn on as it stands; an unchanged one, or a
        // changed one that is gone (erased with its arm), comes back from the
        // points stored for it, which are the user's for a changed axis.
        if (!s.DatiRamo.AsseModificato[i] || s.EntitaRamo.LineaAsseRamo[i].isErased())
            pagina.ricostruisciAsseNonModificato(i);
        ImpostaTagRamo(i);
        DisegnaRamo(i, pagina);
        if (s.StatoComando.bParametriErrati) return i;
        ruolo.preparaRecord();
        AggiornaDatiRamiXData();
    }
    return 0;
}

// The finishing branch of "Fine": nothing is asked, the pages close.
void ChiudiModifica(UfAnuRami& pagina) {
    auto& s = stato();
    DisegnaAngoliBeta(2, DeflessioneRami::di(pagina));
    AccendiLayer(layer::Visibilita, false);
    AccendiLayer(layer::AngoloConflitto, false);
    AccendiLayer(layer::AngoloBeta, false);
    PassaOltre([&] {
        if (s.SessioneCAD.AcadApp) s.SessioneCAD.AcadApp->ZoomExtents();
    });
    // The roundabout is drawn again: closing is no longer a cancelled modification.
    Procedura& procedura = pagina.procedura();
    if (procedura.pagina2Caricata()) procedura.pagina2().modificaConclusa();
    pagina.chiudi();
}

} // namespace

RisultatoRidisegno cbAntTOT_Click(UfAnuRami& pagina, ChiamanteRidisegno chiamante) {
    auto& s = stato();
    auto& flag = s.StatoComando;
    const auto& ruolo = pagina.procedura().ruolo();
    ruolo.correggiSeparatori();
    // "Fine" open again (after an arm that failed) under the one gate of the
    // axis pick: every arm with an axis of the chosen host's type.
    pagina.abilitaConTuttiGliAssi();
    // bModalitaModifica is set while this page draws and cleared on every way out.
    const FlagInCorso modalita(stato().StatoComando.bModalitaModifica);
    flag.bCancellaTesti = true;
    flag.bParametriErrati = false;
    const int k = pagina.lbRamoNum();
    const std::optional<double> svasatura = LeggiNumero(pagina.testo(CampoRami::tbLungSvasatura));
    const bool svasaturaCambiata =
        k >= 1 && k <= 7 && svasatura && *svasatura != s.DatiRamo.LungSvasatura[k];
    if (!pagina.MemorizzaDatiRamo(k) || !pagina.VerificaDatiRamo(k) || !pagina.VerificaAltriRami(k))
        return {EsitoRidisegno::DatiFuoriLimite, 0};
    // Every arm ends by writing the record on the outer circle: never on a
    // backup's, nor on a circle that is gone.
    const cad::Circle& anello = s.EntitaAnello.CerchioEsterno;
    if (anello.isErased() || anello.Layer() == layer::Bak) {
        os::messageBox().show(kAnelloMancante,
                              os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal,
                              " Informazione");
        return {EsitoRidisegno::AnelloMancante, 0};
    }

    const os::WindowHandle h = pagina.finestra();
    LasciaPerIlDisegno(h);
    RisultatoRidisegno esito;
    try {
        // Only once the arm passed its limits: a refused arm leaves the drawing as it was.
        if (svasaturaCambiata) PassaOltre([&] { ruolo.cancella(k, 0); });
        PassaOltre([&] { ruolo.cancella(10, 0); });
        if (const int errato = DisegnaRami(pagina)) {
            RamoNonDisegnato(pagina, errato);
            esito = {EsitoRidisegno::RamoNonDisegnato, errato};
        } else {
            pagina.abilitaConTuttiGliAssi();
            DisegnaArchiAnello();
            if (chiamante == ChiamanteRidisegno::Fine) {
                ChiudiModifica(pagina);
                return esito;
            }
            if (chiamante == ChiamanteRidisegno::Visibilita) return esito;
            if (chiamante == ChiamanteRidisegno::Pulsante) AttendiClicDiChiusura();
        }
    } catch (const cad::ErroreHost&) {
        esito = {EsitoRidisegno::ErroreHost, 0};
    }
    TornaDalDisegno(h);
    pagina.setLabelMaskOpzRamoVisible(false);
    return esito;
}

bool FineModifica(UfAnuRami& pagina) {
    auto& flag = stato().StatoComando;
    flag.bFineModifica = true;
    flag.bModalitaModifica = true;
    const bool disegnata =
        cbAntTOT_Click(pagina, ChiamanteRidisegno::Fine).esito == EsitoRidisegno::Completato;
    flag.bModalitaModifica = false;
    if (!disegnata) {
        // The wizard stays open: the next redraw is an ordinary one.
        flag.bFineModifica = false;
        return false;
    }
    AccendiLayer(layer::AngoloConflitto, false);
    AccendiLayer(layer::AngoloBeta, false);
    AccendiLayer(layer::Visibilita, false);
    RipristinaLayerCorrente();
    return true;
}

void VerificaVisibilitaModifica(UfAnuRami& pagina) {
    VistaVisibilita(pagina, [&] { cbAntTOT_Click(pagina, ChiamanteRidisegno::Visibilita); });
}

} // namespace anulo
