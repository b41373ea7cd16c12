/*
 * Turns the chosen host entry into an automation identifier by a table lookup, then polls for a
 * host under it until both the application and its active drawing are obtained. AcadApp and
 * AcadDoc are assigned once that pair is complete, and the two event receivers are then bound to
 * it. Waiting is a loop of a try, a short pause and, when the time runs out, a question, with
 * window events handled before each try. An ErroreHost means another try while waiting, and a
 * message to the user while binding.
 */
#include "avvio/aggancio.h"

#include "avvio/classe_eventi.h"
#include "avvio/domanda_riprova.h"
#include "data/finestra_host.h"
#include "data/impostazioni.h"
#include "data/stato.h"
#include "data/testi.h"
#include "platform/cad/host_error.h"
#include "platform/host/running_objects.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"

#include <utility>

namespace anulo {

namespace {

struct Identificatore {
    const char* token;
    const char* id;
};

// Searched from the top, and the first token found in the entry wins: "AutoCAD 2007" gives
// "AutoCAD.application.17". Two tokens may share an identifier, as 2004 and 2005 do.
constexpr Identificatore kIdentificatori[] = {
    {"2004", "AutoCAD.application.16"},          {"2005", "AutoCAD.application.16"},
    {"2006", "AutoCAD.application.16.1"},        {"2007", "AutoCAD.application.17"},
    {"2008", "AutoCAD.application.17.1"},        {"2009", "AutoCAD.application.17.2"},
    {"2010", "AutoCAD.application.18"},          {"2011", "AutoCAD.application.18.1"},
    {"2012", "AutoCAD.application.18.2"},        {"2013", "AutoCAD.application.19"},
    {"2014", "AutoCAD.application.19.1"},        {"V10", "BricscadApp.AcadApplication.10.0"},
    {"V11", "BricscadApp.AcadApplication.11.0"}, {"V12", "BricscadApp.AcadApplication.12.0"},
    {"V13", "BricscadApp.AcadApplication.13.0"}, {"V14", "BricscadApp.AcadApplication.14.0"},
};

constexpr int kNumeroDomandaCollegamento = 343;
// Only after a try that found nothing: the windows keep working and the
// processor rests, and a host that answers meanwhile is taken at once.
constexpr double kPausaTentativi = 0.05;

// The running host and its active drawing, or nothing while it does not answer.
std::optional<std::pair<cad::Application, cad::Document>> chiediHost(const std::string& id) {
    // An ErroreHost from either call gives nullopt, so a host that is found but cannot name its
    // active drawing is tried again like one that is absent.
    try {
        cad::Application app = host::getActiveObject(id);
        cad::Document doc = app.ActiveDocument();
        return std::make_pair(std::move(app), std::move(doc));
    } catch (const cad::ErroreHost&) {
        return std::nullopt;
    }
}

void segnala(const std::string& testo) {
    os::messageBox().show(testo, os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal,
                          " Attenzione");
}

} // namespace

std::string IdentificatoreAutomazione(const std::string& voce) {
    for (const auto& r : kIdentificatori)
        if (ContieneSenzaMaiuscole(voce, r.token)) return r.id;
    return {};
}

Aggancio AgganciaAutoCAD() {
    const std::string voce = LeggiImpostazione(imp::AutoCADScelto);
    if (voce.empty()) return Aggancio::NessunaScelta;
    const std::string id = IdentificatoreAutomazione(voce);
    if (id.empty()) {
        segnala("AnuloCAD non sa collegarsi al CAD selezionato \"" + voce +
                "\": il nome non indica una versione riconosciuta (2004-2014, V10-V14).\r\r" +
                kConsiglioAssistenza);
        return Aggancio::Fallito;
    }
    AbilitaFinestraHost(true);

    os::Clock& orologio = os::clock();
    const int attesa = LeggiInteroImpostazione(imp::TempoAttesa);
    std::optional<std::pair<cad::Application, cad::Document>> trovato;
    for (double inizio = orologio.seconds();;) {
        orologio.pumpEvents(0);
        if ((trovato = chiediHost(id))) break;
        // Tested after a failed try, so the host is asked at least once even with a wait of 0.
        // With a wait of 30 the question appears at the first failed try past 30 seconds.
        if (orologio.seconds() - inizio > attesa) {
            if (!ChiediNuovoTentativo(kNumeroDomandaCollegamento, kAttesaCollegamento, attesa))
                return Aggancio::Fallito;
            // The count restarts after the answer, so the time the question stayed open is not
            // taken from the new wait.
            inizio = orologio.seconds();
            continue;
        }
        Attendi(kPausaTentativi);
    }

    auto& s = stato().SessioneCAD;
    s.AcadApp = trovato->first;
    s.AcadDoc = trovato->second;
    try {
        // An existing listener is bound again rather than replaced. The cast gives null when the
        // session holds none or one of another type, and just then a new one is created and
        // stored.
        auto eventi = std::dynamic_pointer_cast<Classe_Eventi>(s.EventiAutoCAD);
        if (!eventi) s.EventiAutoCAD = eventi = std::make_shared<Classe_Eventi>();
        eventi->Lega(*s.AcadApp);
        if (!s.EventiDocumento) s.EventiDocumento = std::make_shared<Classe_Eventi_Documento>();
        s.EventiDocumento->Lega(s.AcadDoc);
    } catch (const cad::ErroreHost& e) {
        segnala(std::string("AnuloCAD non riceve i comandi dal CAD: ") + e.what() +
                ".\r\rI comandi del menu e della barra di AnuloCAD non avranno effetto.");
        return Aggancio::Fallito;
    }
    return Aggancio::Fatto;
}

} // namespace anulo
