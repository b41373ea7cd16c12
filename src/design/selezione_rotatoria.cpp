#include "design/selezione_rotatoria.h"

#include "avvio/testi_finestre.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/progetto_file.h"
#include "data/progetto_rotonda.h"
#include "data/schema_finestre.h"
#include "data/servizi_host.h"
#include "data/stato.h"
#include "data/xdata_rotatoria.h"
#include "design/pagina_generale.h"
#include "design/procedura.h"
#include "platform/cad/host_error.h"
#include "platform/os/clock.h"
#include "platform/os/locale.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"

#include <cmath>
#include <filesystem>

namespace anulo {

namespace {

constexpr int kCritico = os::mb::Critical | os::mb::SystemModal; // 4112

// The layers the pick and the recover command set, and whether each is on
// while the user picks a roundabout to modify (only axes, shoulders and
// construction lines, where the outer circle lies). After the pick all are on
// but the backup layer. The recover command shows the backup layer alone while
// its user picks; after its redraw the design layers are on, the backup and
// the check layers off, the sign layers as they were.
struct LayerSelezione {
    const char* nome;
    bool accesoDurante;
    std::optional<bool> accesoDopoRecupero;
};
constexpr LayerSelezione kLayerSelezione[] = {
    {layer::Assi, true, true},
    {layer::Banchina, true, true},
    {layer::Costruzioni, true, true},
    {layer::AngoloBeta, false, false},
    {layer::AngoloConflitto, false, false},
    {layer::Corsie, false, true},
    {layer::Disegno, false, true},
    {layer::Quote, false, true},
    {layer::Testo, false, true},
    {layer::Retino, false, true},
    {layer::RetinoFV, false, true},
    {"_qix_segnale", false, std::nullopt},
    {"_qix_colore", false, std::nullopt},
    {layer::Bak, false, false},
};

enum class Momento { Durante, Dopo, PrimaRecupero, DopoRecupero };

void impostaLayer(cad::Document& doc, Momento momento) {
    std::vector<cad::Layer> layers;
    PassaOltre([&] { layers = doc.Layers().all(); });
    for (cad::Layer& l : layers) {
        std::string nome;
        PassaOltre([&] { nome = l.Name(); });
        for (const LayerSelezione& s : kLayerSelezione) {
            if (nome != s.nome) continue;
            const bool backup = nome == layer::Bak;
            std::optional<bool> acceso;
            switch (momento) {
            case Momento::Durante:
                acceso = s.accesoDurante;
                break;
            case Momento::Dopo:
                acceso = !backup;
                break;
            case Momento::PrimaRecupero:
                acceso = backup;
                break;
            case Momento::DopoRecupero:
                acceso = s.accesoDopoRecupero;
                break;
            }
            if (acceso) PassaOltre([&] { l.LayerOn(*acceso); });
            // Backups can be neither seen nor picked while the user picks a roundabout to modify.
            if (backup && (momento == Momento::Durante || momento == Momento::Dopo))
                PassaOltre([&] { l.Freeze(momento == Momento::Durante); });
        }
    }
}

// The entity the selection set "SS01" takes at the picked point, when it is a
// circle; otherwise, or when the picked one is to be kept, the circle picked.
cad::Circle cerchioAlPunto(cad::Document& doc, const cad::Point& punto, const cad::Circle& scelto,
                           bool tieniScelto) {
    cad::Circle cerchio = scelto;
    PassaOltre([&] {
        cad::SelectionSets insiemi = doc.SelectionSets();
        for (cad::SelectionSet s : insiemi.all())
            if (s.Name() == "SS01") {
                s.Clear();
                s.Delete();
            }
        cad::SelectionSet ss = insiemi.Add("SS01");
        ss.SelectAtPoint(punto);
        if (!tieniScelto && ss.Count() > 0 && ss.Item(0).is<cad::Circle>())
            cerchio = ss.Item(0).as<cad::Circle>();
    });
    return cerchio;
}

std::vector<cad::Value> datiEstesi(const cad::Circle& c) {
    std::vector<cad::Value> v;
    PassaOltre([&] { v = c.GetXData("").values; });
    return v;
}

// Another roundabout of the same project outside the backup layer: its outer
// circle (a valid record under the same application name) lies elsewhere. The
// modification erases by name, so it would erase both.
std::optional<cad::Point> altraRotatoriaStessoNome(cad::Document& doc,
                                                   const std::string& applicazione,
                                                   const cad::Circle& scelto) {
    const cad::Point centro = scelto.Center();
    std::optional<cad::Point> altra;
    PassaOltre([&] {
        for (const cad::Entity& e : doc.ModelSpace().entities()) {
            if (!e.is<cad::Circle>() || e.Layer() == layer::Bak) continue;
            const std::vector<cad::Value> v = e.GetXData("").values;
            if (!RecordValido(v) || v[0].toString() != applicazione) continue;
            const cad::Point c = e.as<cad::Circle>().Center();
            if (std::hypot(c.x - centro.x, c.y - centro.y) > 1e-6) {
                altra = c;
                return;
            }
        }
    });
    return altra;
}

void rifiuta(const std::string& perche) {
    os::messageBox().show(perche.empty() ? std::string(kEntitaNonCorretta)
                                         : std::string(kEntitaNonCorretta) + "\n\n" + perche,
                          kCritico, testi::kTitoloProgramma);
}

// Arm block values 0..12 as the project's arm record holds them (single precision).
constexpr float RecordRamo::*kBloccoSingolo[13] = {
    &RecordRamo::LargIngresso,    &RecordRamo::LargAccesso,       &RecordRamo::LungSvasatura,
    &RecordRamo::AngoloConflitto, &RecordRamo::RaggioIngresso,    &RecordRamo::DiametroInscritto,
    &RecordRamo::LargUscita,      &RecordRamo::LargStradaUscita,  &RecordRamo::RaggioUscita,
    &RecordRamo::OffsetIsola,     &RecordRamo::RaggioSmussoIsola, &RecordRamo::LargIsola,
    &RecordRamo::CorsieUscita,
};
constexpr double RecordRamo::*kBloccoDoppio[4] = {&RecordRamo::AsseX1, &RecordRamo::AsseY1,
                                                  &RecordRamo::AsseX2, &RecordRamo::AsseY2};

std::string chiaveRamo(int i) {
    return "Ramo" + std::to_string(i);
}

// The record laid over the default project: what the record names replaces it,
// the rest (the beta pairing among it) stays the default's.
void recordNelProgetto(const RecordRotatoria& r, ProgettoRotonda& p) {
    p.NumeroRami(static_cast<std::int16_t>(r.numRami));
    p.Localita = r.localita;
    p.Comune = r.comune;
    p.NomeProgetto = r.nomeProgetto;
    p.LargCorsiaAnello = TestoNumero(r.largCorsiaAnello);
    p.LargFasciaVal = TestoNumero(r.largFasciaVal);
    p.LargBanchina = TestoNumero(r.largBanchina);
    p.NumeroCorsie = TestoNumero(r.numeroCorsie);
    p.Ramo("Ramo1").DiametroInscritto = static_cast<float>(r.diametro);
    for (int i = 1; i <= r.numRami; ++i)
        p.Ramo(chiaveRamo(i)).NomeRamo = r.nomiRami[i];
    for (int i = 1; i <= r.numRami; ++i) {
        RecordRamo& ramo = p.Ramo(chiaveRamo(i));
        const auto& v = r.rami[i].valori;
        for (std::size_t k = 0; k < 13; ++k)
            ramo.*kBloccoSingolo[k] = static_cast<float>(v[k]);
        for (std::size_t k = 0; k < 4; ++k)
            ramo.*kBloccoDoppio[k] = v[13 + k];
    }
}

// The backup of the picked circle: a copy stays in place, the circle with its
// record goes to "ANULO_CAD_BAK" with a text naming the project and the moment.
// False when the circle could not be moved: the copy is taken away again, or
// the redraw would erase the roundabout with no backup left.
bool copiaDiRiserva(cad::Document& doc, cad::Circle& cerchio, const std::string& nomeProgetto,
                    const cad::Point& centro) {
    // A circle on a locked layer cannot be moved, and its copy could not be taken away again.
    bool bloccato = false;
    PassaOltre([&] { bloccato = doc.Layers().Item(cerchio.Layer()).Lock(); });
    if (bloccato) return false;
    cad::Entity copia;
    PassaOltre([&] { copia = cerchio.Copy(); });
    PassaOltre([&] { doc.Layers().Item(layer::Bak).Lock(false); });
    bool spostato = false;
    PassaOltre([&] {
        cerchio.Layer(layer::Bak);
        spostato = true;
    });
    if (!spostato) {
        PassaOltre([&] {
            if (!copia.isNull()) copia.Delete();
        });
        return false;
    }
    PassaOltre([&] {
        cad::Text testo =
            doc.ModelSpace().AddText("Nome progetto: " + nomeProgetto + "**" +
                                         os::currentShortDate() + "**" + os::currentLongTime(),
                                     centro, 1.0);
        PassaOltre([&] { testo.StyleName(kStileTesto); });
        PassaOltre([&] { testo.Layer(layer::Bak); });
    });
    return true;
}

void interrompi(const std::string& testo) {
    os::messageBox().show(testo, kCritico, " Informazione");
}

} // namespace

std::string FileDefault(int numRami) {
    return "Support\\default" + std::to_string(numRami) + ".anu";
}

EsitoSelezione SelezionaRotatoria() {
    auto& s = stato();
    auto& sel = s.SelezioneRotatoria;
    sel.bErroreSelezione = false;
    cad::Document doc = s.SessioneCAD.AcadDoc;
    cad::Circle cerchio;
    std::optional<RecordRotatoria> record;
    while (!record) {
        // A recovery shows the backups alone at every prompt, after a refusal too.
        impostaLayer(doc, sel.bRecupero ? Momento::PrimaRecupero : Momento::Durante);
        PassaOltre([&] { doc.Regen(0); });
        AttivaAutoCAD();
        int fallite = 0;
        cad::Point punto;
        for (;;) {
            try {
                const cad::Utility::Picked scelto = doc.Utility().GetEntity(kPromptSelezione);
                if (scelto.entity.is<cad::Circle>()) {
                    cerchio = scelto.entity.as<cad::Circle>();
                    punto = scelto.point;
                    break;
                }
            } catch (const cad::ErroreHost&) {
                // Nothing picked, or the prompt cancelled: a failed pick.
            }
            if (++fallite == 5) {
                sel.bErroreSelezione = true;
                impostaLayer(doc, Momento::Dopo);
                return EsitoSelezione::Fallita;
            }
        }
        impostaLayer(doc, Momento::Dopo);
        PassaOltre([&] { doc.Regen(0); });

        // A circle of the ring other than the outermost carries the two-value tag:
        // the selection at the point is tried again, up to five times.
        // A recovery takes the backup circle picked: once the layers are back on, the
        // selection at the point would take the roundabout drawn over it (the copy left in
        // place, or a ring redrawn with its record) instead.
        std::string stratoScelto;
        PassaOltre([&] { stratoScelto = cerchio.Layer(); });
        const bool backupScelto = sel.bRecupero && stratoScelto == layer::Bak;
        if (sel.bRecupero && !backupScelto) {
            rifiuta("Selezionare una circonferenza di riserva sul layer \"" +
                    std::string(layer::Bak) + "\".");
            continue;
        }
        std::vector<cad::Value> valori;
        for (int k = 1;; ++k) {
            cerchio = cerchioAlPunto(doc, punto, cerchio, backupScelto);
            valori = datiEstesi(cerchio);
            if (valori.size() == 2 && k < 5) continue;
            break;
        }
        if (valori.empty() || (valori[0].isString() && valori[0].asString().empty()) ||
            valori.size() < static_cast<std::size_t>(kValoriMinimiRecord) ||
            !RecordValido(valori)) {
            rifiuta({});
            continue;
        }
        // A record is outside input: what the pages and the files cannot take is refused here,
        // before anything changes.
        std::string motivo;
        record = LeggiRecordRotatoria(valori, &motivo);
        if (!record) {
            rifiuta("Il record della rotatoria non è valido: " + motivo + ".");
            continue;
        }
        {
            ProgettoRotonda letto;
            recordNelProgetto(*record, letto);
            if (const auto fuori = ValoriFuoriLimite(letto); !fuori.empty()) {
                std::string testo = "Il record della rotatoria contiene valori fuori dai limiti:";
                for (const std::string& r : fuori)
                    testo += "\n" + r;
                rifiuta(testo);
                record.reset();
                continue;
            }
        }
        // A recovery replaces the roundabout of the backup's project wherever it lies.
        if (const auto altra = backupScelto
                                   ? std::nullopt
                                   : altraRotatoriaStessoNome(doc, record->applicazione, cerchio)) {
            const cad::Point c = cerchio.Center();
            rifiuta("Nel disegno c'è un'altra rotatoria del progetto \"" + record->nomeProgetto +
                    "\" (centro " + TestoNumero(ArrotondaPari(altra->x, 3)) + "; " +
                    TestoNumero(ArrotondaPari(altra->y, 3)) +
                    ") oltre a quella selezionata (centro " + TestoNumero(ArrotondaPari(c.x, 3)) +
                    "; " + TestoNumero(ArrotondaPari(c.y, 3)) +
                    ").\nLa modifica cancellerebbe anche l'altra: cancellare una delle due "
                    "rotatorie, o "
                    "ridisegnarla con un altro nome, prima di modificarla.");
            record.reset();
            continue;
        }
        s.XDataRotatoria.ValoriXDataRotatoria = valori;
    }

    const int n = record->numRami;
    s.XDataRotatoria.TipiXDataRotatoria.assign(s.XDataRotatoria.ValoriXDataRotatoria->size(), 0);
    s.DatiGenerali.NumRami = static_cast<std::int16_t>(n);
    // A default project that is missing or damaged: the record alone, with no
    // beta pairing (never the pairing of whatever project was in memory).
    ProgettoRotonda progetto;
    if (!progetto.Carica(os::nativePath(FileDefault(n), s.Ambiente.PercorsoApp)))
        progetto = ProgettoRotonda();
    s.EntitaAnello.CerchioEsterno = cerchio;
    PassaOltre([&] { sel.CentroSelezionato = cerchio.Center(); });
    recordNelProgetto(*record, progetto);
    for (int i = 1; i <= n; ++i)
        s.DatiRamo.AsseModificato[i] = false;
    s.XDataRotatoria.UltimoIndiceXData = UltimoIndicePerRami(n);

    std::string strato;
    PassaOltre([&] { strato = cerchio.Layer(); });
    sel.bCerchioBAK = strato == layer::Bak;
    if (!sel.bCerchioBAK && !copiaDiRiserva(doc, cerchio, record->nomeProgetto,
                                            sel.CentroSelezionato.value_or(cad::Point{}))) {
        interrompi("Attenzione! Impossibile spostare la circonferenza selezionata sul layer \"" +
                   std::string(layer::Bak) +
                   "\": la copia di riserva non è stata creata e il comando è terminato.");
        sel.bErroreSelezione = true;
        return EsitoSelezione::Interrotta;
    }
    PassaOltre([&] { doc.Layers().Item(layer::Bak).LayerOn(false); });

    DatiRotonda() = progetto;
    // The pages read the work file: one that is not written now must not be
    // taken for this roundabout (an older one may lie there).
    const std::string file = os::nativePath(kFileDiLavoro, s.Ambiente.PercorsoApp);
    std::error_code e;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), e);
    if (!DatiRotonda().Salva(file)) {
        interrompi("Attenzione! Impossibile scrivere il file di lavoro " + file +
                   ": comando terminato.\n" + DatiRotonda().UltimoErrore());
        sel.bErroreSelezione = true;
        return EsitoSelezione::Interrotta;
    }
    return EsitoSelezione::Accettata;
}

bool MostraPagina1Modifica() {
    // Every modification starts from fresh pages loaded from the work file.
    Procedura& procedura = ProceduraModifica();
    procedura.scaricaPagina2();
    procedura.scaricaPagina1();
    os::runPendingEvents();
    UfAnuGen& pagina = procedura.pagina1();
    if (!pagina.datiCaricati()) {
        procedura.annulla();
        return false;
    }
    const auto h = os::handleOf(pagina);
    OnTop(h, true);
    os::runPendingEvents();
    MostraSopraHost(h);
    return true;
}

bool LeggiDatiFileANU_MODIFICA(PagineProgetto& pagine) {
    auto& s = stato();
    // The data come from a file: a change of the arm count loads no defaults.
    s.StatoComando.bNuovoProgetto = false;
    if (!LeggiDatiFile(os::nativePath(kFileDiLavoro, s.Ambiente.PercorsoApp), pagine)) return false;
    const ProgettoRotonda& p = DatiRotonda();
    const int n = p.NumeroRami();
    auto& r = s.DatiRamo;
    // Each arm is rebuilt on the axis this roundabout's record kept, never on
    // whatever axis an earlier roundabout left in memory.
    for (int i = 1; i <= n; ++i) {
        const RecordRamo& ramo = p.Ramo(chiaveRamo(i));
        r.AsseX1[i] = ramo.AsseX1;
        r.AsseY1[i] = ramo.AsseY1;
        r.AsseX2[i] = ramo.AsseX2;
        r.AsseY2[i] = ramo.AsseY2;
    }
    // The exit pairing is not the record's: the work file's is the default
    // project's, and a pairing left by an earlier roundabout would name arms
    // this one may not have. The modification starts with none.
    for (int i = 1; i <= 7; ++i) {
        r.RamoBeta[i] = 0;
        r.AngoloBeta[i] = 0;
        r.AngoloBetaFile[i] = 0;
    }
    return true;
}

void ImpostaLayerRecupero(bool primaDellaScelta) {
    cad::Document doc = stato().SessioneCAD.AcadDoc;
    impostaLayer(doc, primaDellaScelta ? Momento::PrimaRecupero : Momento::DopoRecupero);
}

} // namespace anulo
