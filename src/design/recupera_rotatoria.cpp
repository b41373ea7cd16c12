#include "design/recupera_rotatoria.h"

#include "avvio/testi_finestre.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/xdata_rotatoria.h"
#include "design/fine_modifica.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "design/selezione_rotatoria.h"
#include "platform/cad/dxf.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"

#include <cmath>

namespace anulo {

namespace {

constexpr int kAvviso = os::mb::Exclamation | os::mb::SystemModal; // 4144
constexpr int kCritico = os::mb::Critical | os::mb::SystemModal;   // 4112

// The drawing as the command found it (layers, entities, records): a step that
// fails puts it back, so that nothing is left half erased or half drawn.
class Istantanea {
public:
    explicit Istantanea(const cad::Document& doc)
        : doc_(doc), testo_(cad::dxf::writeText(doc)), modificato_(doc.isModified()) {}

    void ripristina() {
        cad::dxf::readText(doc_, testo_, doc_.Name());
        doc_.setModified(modificato_);
        // The handles the pages kept point into the drawing just replaced.
        auto& s = stato();
        s.EntitaAnello.CerchioEsterno = {};
        for (auto& linea : s.EntitaRamo.LineaAsseRamo)
            linea = {};
        PassaOltre([&] { s.SessioneCAD.LayerCorrente = doc_.ActiveLayer(); });
        PassaOltre([&] { doc_.Regen(1); });
    }

private:
    cad::Document doc_;
    std::string testo_;
    bool modificato_;
};

// A roundabout of another project where the backup would be drawn: the pages
// erase only the backup's own project, so it would be drawn over.
std::optional<std::string> altroProgettoSovrapposto(const cad::Document& doc,
                                                    const cad::Circle& backup) {
    const cad::Point c = backup.Center();
    const double r = backup.Radius();
    std::string applicazione;
    PassaOltre([&] { applicazione = backup.GetXData("").values.at(0).toString(); });
    for (const cad::Entity& e : doc.ModelSpace().entities()) {
        if (!e.is<cad::Circle>() || e.Layer() == layer::Bak) continue;
        const std::vector<cad::Value> v = e.GetXData("").values;
        if (!RecordValido(v) || v[0].toString() == applicazione) continue;
        const cad::Circle altroCerchio = e.as<cad::Circle>();
        const cad::Point a = altroCerchio.Center();
        if (std::hypot(a.x - c.x, a.y - c.y) < r + altroCerchio.Radius()) return v[6].toString();
    }
    return std::nullopt;
}

// The pages' replay: page 1 on the work file, its forward, page 2's forward
// (the old roundabout erased, the ring drawn), page 3's full redraw. The step
// that did not do its part, or nothing when every one did.
std::optional<std::string> ripetiPagine() {
    auto& s = stato();
    os::runPendingEvents();
    if (!MostraPagina1Modifica()) return "il file di lavoro non è stato letto";
    Procedura& procedura = ProceduraModifica();
    procedura.pagina1().cbAvanti_Click();
    if (!procedura.pagina2Caricata() || !procedura.pagina2().isVisible())
        return "i dati generali della copia di riserva non sono stati accettati";
    procedura.pagina2().cbAvanti_Click();
    if (!procedura.pagina3Caricata() || procedura.pagina2().isVisible())
        return "i dati dell'anello della copia di riserva non rispettano i limiti";
    // Page 3 writes its record on the outer circle: never on the backup's.
    bool anelloNuovo = false;
    PassaOltre([&] {
        const cad::Circle& c = s.EntitaAnello.CerchioEsterno;
        anelloNuovo = !c.isErased() && c.Layer() != layer::Bak;
    });
    if (!anelloNuovo) return "l'anello non è stato ridisegnato";
    const RisultatoRidisegno r = cbAntTOT_Click(procedura.pagina3(), ChiamanteRidisegno::Recupero);
    switch (r.esito) {
    case EsitoRidisegno::Completato:
        break;
    case EsitoRidisegno::DatiFuoriLimite:
        return "i dati del ramo 1 non rispettano i limiti";
    case EsitoRidisegno::RamoNonDisegnato:
        return "il ramo " + std::to_string(r.ramo) + " non può essere disegnato";
    case EsitoRidisegno::ErroreHost:
        return "il disegno dei rami non è stato completato";
    case EsitoRidisegno::AnelloMancante:
        return "l'anello non è stato ridisegnato";
    }
    for (int i = 1; i <= s.DatiGenerali.NumRami; ++i) {
        const cad::Line& asse = s.EntitaRamo.LineaAsseRamo[i];
        if (asse.isNull() || asse.isErased())
            return "il ramo " + std::to_string(i) + " non ha l'asse";
    }
    return std::nullopt;
}

// Page 3 unloaded with the other two (the host enabled, the user's layer current).
// No page tells of an erased roundabout: it is drawn again, or put back.
void chiudiPagine() {
    Procedura& procedura = ProceduraModifica();
    if (procedura.pagina2Caricata()) procedura.pagina2().modificaConclusa();
    procedura.annulla();
}

} // namespace

bool EsisteRotatoriaBAK() {
    cad::SelectionSet insieme = CreaSelectionSet("RotatorieBAK");
    insieme.Clear();
    insieme.Select(5, {}, {}, {0, 8}, {cad::Value("Circle"), cad::Value(layer::Bak)});
    if (insieme.Count() > 0) return true;
    os::messageBox().show(kNessunaRotatoriaBAK, kAvviso, " Informazione");
    return false;
}

EsitoRecupero RecuperaRotatoria() {
    auto& s = stato();
    auto& sel = s.SelezioneRotatoria;
    sel.bRecupero = true;
    if (os::messageBox().show(kDomandaRecupero, os::mb::YesNo | kAvviso, " Informazione") !=
        os::mb::Yes)
        return EsitoRecupero::Rinunciato;
    cad::Document doc = s.SessioneCAD.AcadDoc;
    std::optional<Istantanea> prima;
    // Whatever failed, the pages are closed and the drawing is put back.
    const auto fallito = [&](const std::string& testo, int stile = kCritico,
                             const char* titolo = " Informazione") {
        chiudiPagine();
        if (prima) prima->ripristina();
        os::messageBox().show(testo, stile, titolo);
        AbilitaFinestraHost(true);
        os::runPendingEvents();
        return EsitoRecupero::Fallito;
    };
    try {
        AnnullaComandoHost();
        if (!EsisteRotatoriaBAK()) return EsitoRecupero::NessunBackup;
        prima.emplace(doc);
        ImpostaLayerRecupero(true);
        AbilitaFinestraHost(true);
        PassaOltre([&] { s.SessioneCAD.LayerCorrente = doc.ActiveLayer(); });
        AttivaAutoCAD();
        const EsitoSelezione esito = SelezionaRotatoria();
        if (esito == EsitoSelezione::Fallita) return fallito(kErroreRipetuto);
        if (esito != EsitoSelezione::Accettata)
            return fallito(std::string(kRecuperoNonRiuscito) +
                           "la copia di riserva non è stata letta." + kDisegnoInvariato);
        if (const auto altro = altroProgettoSovrapposto(doc, s.EntitaAnello.CerchioEsterno))
            return fallito(std::string(kRecuperoNonRiuscito) +
                           "nel punto della copia di riserva è "
                           "disegnata la rotatoria del progetto \"" +
                           *altro + "\", che il recupero non cancellerebbe." + kDisegnoInvariato);
        if (const auto errore = ripetiPagine())
            return fallito(std::string(kRecuperoNonRiuscito) + *errore + "." + kDisegnoInvariato);
        chiudiPagine();
        ImpostaLayerRecupero(false);
        PassaOltre([&] { doc.Regen(1); });
        os::messageBox().show(kRotatoriaRecuperata, kAvviso, " Informazione");
        return EsitoRecupero::Recuperata;
    } catch (const cad::ErroreHost& e) {
        return fallito(std::to_string(NumeroErroreHost(e)) + " Recupera Rotatoria: " + e.what() +
                           (prima ? kDisegnoInvariato : ""),
                       os::mb::OkOnly, testi::kTitoloProgramma);
    }
}

} // namespace anulo
