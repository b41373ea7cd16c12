#include "design/fine_progetto.h"

#include "data/campi_numerici.h"
#include "data/dati_rami.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "engine/anello_progetto.h"
#include "engine/cancella_per_pagina.h"
#include "engine/disegna_ramo.h"
#include "engine/ridisegno.h"
#include "platform/cad/host_error.h"
#include "platform/os/clock.h"

namespace anulo {

namespace {

constexpr const char* kRotatoriaInserita = "Rotatoria inserita correttamente.";

void Rigenera(int modo) {
    PassaOltre([&] { stato().SessioneCAD.AcadDoc.Regen(modo); });
}

// The drawing handed to the user with the page hidden; the page comes back
// however `disegno` ends, unless it asks to stay hidden (returns false).
void NelDisegno(ComandiPaginaRami& pagina, const std::function<bool()>& disegno) {
    const os::WindowHandle h = pagina.finestra();
    LasciaPerIlDisegno(h);
    bool ritorno = true;
    try {
        ritorno = disegno();
    } catch (...) {
        TornaDalDisegno(h);
        throw;
    }
    if (ritorno) TornaDalDisegno(h);
}

void PuliscoFlagDisegno() {
    auto& flag = stato().StatoComando;
    flag.bCancellaTesti = false;
    flag.bModalitaModifica = false;
    flag.bParametriErrati = false;
}

} // namespace

bool MemorizzaEVerifica(ComandiPaginaRami& pagina) {
    const int ramo = pagina.rami().lbRamoNum();
    return pagina.MemorizzaDatiRamo(ramo) && pagina.VerificaDatiRamo(ramo);
}

bool MemorizzaEVerificaTutti(ComandiPaginaRami& pagina) {
    // The arms not on show may come from a project file: they are drawn too.
    return MemorizzaEVerifica(pagina) && pagina.VerificaAltriRami(pagina.rami().lbRamoNum());
}

void AnteprimaRamo(ComandiPaginaRami& pagina) {
    if (!MemorizzaEVerifica(pagina)) return;
    auto& flag = stato().StatoComando;
    const int ramo = pagina.rami().lbRamoNum();
    NelDisegno(pagina, [&] {
        {
            const FlagInCorso anteprima(flag.bAnteprima);
            flag.bCancellaTesti = true;
            flag.bModalitaModifica = false;
            CancellaPerPagina(pagina.rami(), 10);
            DisegnaRamo(ramo, pagina.rami());
            AccendiLayer(layer::AngoloConflitto, false);
            if (!flag.bParametriErrati) ClickDiChiusura();
        }
        // The radii and the conflict angle the drawing settled on.
        pagina.CaricaDatiRamo(ramo);
        return true;
    });
}

void AnteprimaTotale(ComandiPaginaRami& pagina) {
    CorreggiSeparatoriInserimento();
    PuliscoFlagDisegno();
    if (!MemorizzaEVerificaTutti(pagina)) return;
    const auto& flag = stato().StatoComando;
    NelDisegno(pagina, [&] {
        RidisegnaTuttiIRami(pagina.rami(), RidisegnoRami::AnteprimaTotale);
        // The visibility view goes on with the page hidden.
        if (flag.bVerificaVisibilita) return false;
        if (!flag.bParametriErrati) ClickDiChiusura();
        return true;
    });
}

void VerificaVisibilita(ComandiPaginaRami& pagina) {
    VistaVisibilita(pagina, [&] { AnteprimaTotale(pagina); });
}

void VistaVisibilita(ComandiPaginaRami& pagina, const std::function<void()>& ridisegno) {
    auto& flag = stato().StatoComando;
    const FlagInCorso visibilita(flag.bVerificaVisibilita);
    // A check that fails ends the preview only: the view goes on over what is drawn.
    ridisegno();
    try {
        NelDisegno(pagina, [&] {
            AccendiLayer(layer::Visibilita, true);
            AccendiLayer(layer::AngoloConflitto, false);
            AccendiLayer(layer::AngoloBeta, false);
            Rigenera(0);
            if (!flag.bParametriErrati) ClickDiChiusura();
            return true;
        });
    } catch (...) {
        AccendiLayer(layer::Visibilita, false);
        AccendiLayer(layer::AngoloBeta, true);
        throw;
    }
    AccendiLayer(layer::Visibilita, false);
    AccendiLayer(layer::AngoloConflitto, false);
    AccendiLayer(layer::AngoloBeta, true);
}

bool FineProgetto(ComandiPaginaRami& pagina) {
    CorreggiSeparatoriInserimento();
    PuliscoFlagDisegno();
    if (!MemorizzaEVerificaTutti(pagina)) return false;
    auto& s = stato();
    const os::WindowHandle h = pagina.finestra();
    // The host window stays disabled while the roundabout is drawn.
    os::windowList().hide(h);
    bool disegnata = false;
    try {
        // no ring to zoom on: the view stays where it is
        PassaOltre([] { ZoomSullAnello(); });
        disegnata = RidisegnaTuttiIRami(pagina.rami(), RidisegnoRami::Fine);
    } catch (...) {
        TornaDalDisegno(h);
        throw;
    }
    if (!disegnata) {
        // The user corrects the data: the pages stay loaded.
        TornaDalDisegno(h);
        return false;
    }
    PassaOltre([&] {
        if (s.SessioneCAD.AcadApp) s.SessioneCAD.AcadApp->ZoomExtents();
    });
    pagina.chiudi();
    AccendiLayer(layer::AngoloConflitto, false);
    AccendiLayer(layer::AngoloBeta, false);
    AccendiLayer(layer::Visibilita, false);
    RipristinaLayerCorrente();
    AbilitaFinestraHost(true);
    os::clock().pumpEvents(0);
    Rigenera(1);
    AttivaAutoCAD();
    MessaggioRigaComando(kRotatoriaInserita, true);
    return true;
}

} // namespace anulo
