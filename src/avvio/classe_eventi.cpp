#include "avvio/classe_eventi.h"

#include "avvio/comandi_programma.h"
#include "avvio/ruoli_avvio.h"
#include "avvio/tabella_cad.h"
#include "data/finestra_host.h"
#include "data/impostazioni.h"
#include "data/registro.h"
#include "data/stato.h"
#include "data/testi.h"
#include "platform/host/menus.h"
#include "platform/os/program_end.h"

#include <QtGlobal>

#include <exception>
#include <functional>

namespace anulo {

namespace {

// The quit's skip-on-error rule: a step that fails is passed over.
void passo(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The section the quit writes; the store matches it with "ToolBar".
constexpr Impostazione kToolbarLeft{"Toolbar", "Left", "-999"};
constexpr Impostazione kToolbarTop{"Toolbar", "Top", "-999"};
constexpr Impostazione kToolbarDockStatus{"Toolbar", "DockStatus", "-1"};

} // namespace

std::optional<cad::Application> Classe_Eventi::Eventi_AutoCAD() const {
    if (auto s = app_.lock()) return cad::Application(s);
    return std::nullopt;
}

void Classe_Eventi::Lega(const cad::Application& app) {
    if (auto prima = app_.lock(); prima && prima != app.state()) {
        cad::Application precedente(prima);
        if (precedente.events().get() == this) precedente.bindEvents(nullptr);
    }
    cad::Application(app).bindEvents(shared_from_this());
    app_ = app.state();
}

void Classe_Eventi::Eventi_AutoCAD_BeginOpen(const std::string&) {
    AttivaAutoCAD();
}

void Classe_Eventi::Eventi_AutoCAD_NewDrawing() {
    AttivaAutoCAD();
}

void Classe_Eventi::Eventi_AutoCAD_SysVarChanged(const std::string& nome,
                                                 const cad::Value& valore) {
    if (!UgualiSenzaMaiuscole(nome, "USERI1") || !valore.isNumber()) return;
    const double v = valore.asDouble();
    for (int codice = kPrimoCodiceComando; codice <= kUltimoCodiceComando; ++codice) {
        if (v != codice) continue;
        // The edge of the event: the commands report their own failures, and
        // nothing goes back into the host that raised it.
        try {
            EseguiCodiceComando(codice);
        } catch (const os::ProgramEnded&) {
            throw;
        } catch (const std::exception& e) {
            qWarning("AnuloCAD, comando %d: %s", codice, e.what());
        }
        return;
    }
}

void Classe_Eventi::Eventi_AutoCAD_BeginQuit() {
    auto& s = stato().SessioneCAD;
    if (const auto barra = s.BarraAnulo) {
        passo([&] { ScriviImpostazione(kToolbarLeft, std::to_string(barra->Left())); });
        passo([&] { ScriviImpostazione(kToolbarTop, std::to_string(barra->Top())); });
        passo([&] { ScriviImpostazione(kToolbarDockStatus, std::to_string(barra->DockStatus())); });
    }
    // Another session still runs on the program's profile and counts on the
    // handshake: the last one to quit puts them back.
    bool altraSessione = false;
    passo([&] { altraSessione = AltraSessioneAttiva(); });
    if (altraSessione) os::endProgram();
    std::string profilo;
    passo([&] {
        profilo = LeggiImpostazione(imp::ProfiloOriginale, "");
        if (UgualiSenzaMaiuscole(profilo, kProfiloDedicato)) {
            profilo = "<<Profilo senza nome>>";
            ScriviImpostazione(imp::ProfiloOriginale, profilo);
        }
    });
    // Under the key of the row the start chose, never a key read back from the
    // settings file, which anyone can edit.
    passo([&] {
        if (s.ChiaveHostScelto.empty()) return;
        const char* valore = s.TipoHostScelto == TipoHost::BricsCAD ? "CurProfile" : "";
        RegistroAnulo().ScriviValore(HKEY_CURRENT_USER, s.ChiaveHostScelto + "\\Profiles", valore,
                                     profilo);
    });
    passo([] { ScriviImpostazione(imp::Primo, "0"); });
    passo([] { ScriviImpostazione(imp::Secondo, "0"); });
    os::endProgram();
}

cad::Document Classe_Eventi_Documento::Eventi_Documento_AutoCAD() const {
    return cad::Document(doc_.lock());
}

void Classe_Eventi_Documento::Lega(const cad::Document& doc) {
    doc_ = doc.state();
}

} // namespace anulo
