#include "avvio/comandi_programma.h"

#include "avvio/aggancio.h"
#include "avvio/anulo_opzioni.h"
#include "avvio/anulocad.h"
#include "avvio/anulocad_info.h"
#include "data/apri_documenti.h"
#include "data/finestra_host.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "platform/cad/host_error.h"
#include "platform/os/clock.h"
#include "platform/os/program_end.h"
#include "platform/os/qt_windows.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace anulo {

namespace {

// How a code leaves USERI1 and the host main window after its command.
enum class Dopo {
    Usuale,      // events, USERI1 0, host disabled: the command's window is on screen
    Guida,       // events, USERI1 0, AttivaAutoCAD
    TieneCodice, // host disabled; USERI1 keeps the code (page 1 of the wizard is on screen)
    Modifica,    // events, USERI1 0, host enabled only when the pick failed
    Recupero,    // events, USERI1 0, host enabled
};

struct Protocollo {
    bool aggancia; // attach again first, so the command works on the drawing active now
    Dopo dopo;
};

// Indexed by code; slot 0 is never used.
constexpr std::array<Protocollo, kUltimoCodiceComando + 1> kProtocollo = {{
    {false, Dopo::Usuale},
    {false, Dopo::Usuale},     // 1 about box
    {false, Dopo::Usuale},     // 2 start-up options
    {false, Dopo::Guida},      // 3 user guide
    {true, Dopo::TieneCodice}, // 4 new roundabout
    {true, Dopo::Usuale},      // 5 sign archive
    {true, Dopo::Usuale},      // 6 sign count
    {true, Dopo::Usuale},      // 7 details archive
    {false, Dopo::Usuale},     // 8 checks window
    {true, Dopo::Modifica},    // 9 modify
    {true, Dopo::Recupero},    // 10 recover
}};

std::array<AzioneComando, kUltimoCodiceComando + 1>& azioni() {
    static std::array<AzioneComando, kUltimoCodiceComando + 1> a;
    return a;
}

bool valido(int codice) {
    return codice >= kPrimoCodiceComando && codice <= kUltimoCodiceComando;
}

void eventiInSospeso() {
    os::clock().pumpEvents(0);
}

// A drawing closed meanwhile keeps no code to reset.
void azzeraUSERI1() {
    try {
        stato().SessioneCAD.AcadDoc.SetVariable("Useri1", cad::Value(std::int16_t{0}));
    } catch (const cad::ErroreHost&) {
    }
}

void concludi(Dopo dopo) {
    if (dopo == Dopo::TieneCodice) return AbilitaFinestraHost(false);
    eventiInSospeso();
    azzeraUSERI1();
    switch (dopo) {
    case Dopo::Usuale:
        AbilitaFinestraHost(false);
        break;
    case Dopo::Guida:
        AttivaAutoCAD();
        break;
    case Dopo::Modifica:
        AbilitaFinestraHost(stato().SelezioneRotatoria.bErroreSelezione);
        break;
    case Dopo::Recupero:
        AbilitaFinestraHost(true);
        break;
    case Dopo::TieneCodice:
        break;
    }
}

} // namespace

void RegistraComando(int codice, AzioneComando azione) {
    if (!valido(codice))
        throw std::invalid_argument("codice di comando fuori dal protocollo: " +
                                    std::to_string(codice));
    azioni()[codice] = std::move(azione);
}

void RegistraFinestraComando(int codice, FinestraComando finestra) {
    RegistraComando(codice, [finestra = std::move(finestra)] { MostraSopraHost(finestra()); });
}

void RimuoviComando(int codice) {
    if (valido(codice)) azioni()[codice] = nullptr;
}

bool ComandoRegistrato(int codice) {
    return valido(codice) && azioni()[codice] != nullptr;
}

void RegistraComandiConnessione() {
    RegistraFinestraComando(1, [] { return os::handleOf(AnuloCADInfo::finestra()); });
    RegistraFinestraComando(2, [] {
        // Owned by the start-up window, and unloaded when closed: each opening
        // is a window loaded anew (stored settings, first page), as from the
        // start-up window.
        static QPointer<AnuloOpzioni> opzioni;
        if (!opzioni) {
            opzioni = new AnuloOpzioni(AnuloCAD::Corrente());
            opzioni->setAttribute(Qt::WA_DeleteOnClose);
        }
        return os::handleOf(*opzioni);
    });
    RegistraComando(3, [] {
        AbilitaFinestraHost(false);
        try {
            ApriGuidaUtente(FinestraAvvio());
        } catch (...) {
            AbilitaFinestraHost(true);
            throw;
        }
        AbilitaFinestraHost(true);
    });
}

void EseguiCodiceComando(int codice) {
    if (!ComandoRegistrato(codice)) return;
    const Protocollo& p = kProtocollo[codice];
    // A failed attachment has been reported: the command does not run on a
    // drawing that is not the active one, and the host stays usable.
    if (p.aggancia && AgganciaAutoCAD() == Aggancio::Fallito) {
        azzeraUSERI1();
        AbilitaFinestraHost(true);
        return;
    }
    // The command may replace its own entry while it runs: run a copy.
    const AzioneComando azione = azioni()[codice];
    std::exception_ptr errore;
    try {
        azione();
    } catch (const os::ProgramEnded&) {
        throw;
    } catch (...) {
        errore = std::current_exception();
    }
    concludi(p.dopo);
    if (errore) std::rethrow_exception(errore);
}

} // namespace anulo
