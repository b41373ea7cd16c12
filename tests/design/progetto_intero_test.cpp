// A whole design through the real windows: the per-release program started with
// the built-in host (no launcher), "Inserisci rotatoria" from the program's
// menu in the host, pages 1 to 3 for a roundabout of four arms with the centre
// and the axes picked in the drawing, "Salva dati", "Fine". The drawing is
// saved and read by ezdxf, the project file read back.
#include "avvio/prova_avvio.h"
#include "data/layer_sistema.h"
#include "data/progetto_file.h"
#include "data/stato.h"
#include "data/xdata_rotatoria.h"
#include "design/avvia_inserimento.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "design/prova_menu_host.h"
#include "engine/prova_motore.h"
#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"
#include "support/finestre_prova.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <map>

using namespace anulo;
namespace fs = std::filesystem;
using prova::figlio;
using prova::numero;

namespace {

class ProgettoIntero : public prova::ProvaAvvioPerRilascio {
protected:
    void TearDown() override {
        ProceduraProgetto().annulla();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pagineProgetto() = {};
        ProvaAvvioPerRilascio::TearDown();
    }
};

// The boxes of an arm that the drawing never changes, as the page shows them.
constexpr CampoRami kCampiUtente[] = {
    CampoRami::tbLargIngresso,      CampoRami::tbLargAccesso,      CampoRami::tbLungSvasatura,
    CampoRami::tbLargUscita,        CampoRami::tbLargStradaUscita, CampoRami::tbOffsetIsola,
    CampoRami::tbRaggioSmussoIsola, CampoRami::tbLargIsola,        CampoRami::tbCorsieUscita};
// Their places in an arm's block of the record.
constexpr int kPostoNelRecord[] = {0, 1, 2, 6, 7, 9, 10, 11, 12};

} // namespace

TEST_F(ProgettoIntero, QuattroRamiDallAvvioAlDisegnoSalvatoEAlProgettoRiletto) {
    RegistraComandiProgetto();
    AnuloCAD& f = avvia();
    ASSERT_FALSE(f.ProgrammaTerminato());
    ASSERT_NE(cad(), nullptr);
    host::HostWindow& host = cad()->window();
    cad::Document d = cad()->application().ActiveDocument();
    auto input = std::make_shared<cad::ScriptedInput>();
    cad()->application().setInputProvider(input);
    const std::string layerUtente = d.ActiveLayer().Name();

    // "Inserisci rotatoria" from the program's menu in the host: command code 4;
    // page 1, the project and its four arms.
    const char* vie[] = {"", "Via Roma", "Via Milano", "Via Torino", "Via Napoli"};
    UfAnuGen* pagina1 = prova::paginaUnoDalMenu(host, *amb.orologio, "Rotonda", 4, vie);
    ASSERT_NE(pagina1, nullptr);
    UfAnuGen& p1 = *pagina1;
    figlio<QPushButton>(p1, "cbAvanti").click();

    // Page 2: the default ring, its centre picked.
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    ASSERT_TRUE(p2.isVisible());
    const cad::Point centro{200, 100, 0};
    input->point(centro);
    figlio<QToolButton>(p2, "cbPuntoCentrale").click();
    figlio<QPushButton>(p2, "cbAvanti").click();

    // Page 3: each arm's axis picked from outside towards the ring; the user's
    // own entry width on arm 2.
    ASSERT_TRUE(ProceduraProgetto().pagina3Caricata());
    UfAnuRami& p3 = ProceduraProgetto().pagina3();
    ASSERT_TRUE(p3.isVisible());
    for (int k = 1; k <= 4; ++k) {
        ASSERT_EQ(p3.lbRamoNum(), k);
        if (k == 2) {
            auto& larghezza = figlio<QLineEdit>(p3, "tbLargIngresso");
            larghezza.clear();
            QTest::keyClicks(&larghezza, "5");
        }
        const double a = (90 + 90 * (k - 1)) / 180.0 * M_PI;
        input->point({centro.x + 100 * std::cos(a), centro.y + 100 * std::sin(a), 0})
            .point({centro.x + 40 * std::cos(a), centro.y + 40 * std::sin(a), 0});
        figlio<QToolButton>(p3, "cbAsseRamo").click();
        ASSERT_TRUE(p3.isVisible());
        if (k < 4) figlio<QPushButton>(p3, "cbSucc").click();
    }
    ASSERT_TRUE(figlio<QPushButton>(p3, "cbAvanti").isEnabled());
    prova::salvaFinestra(p3, "ufAnuRami_fine_abilitato");

    // What the pages show, arm by arm.
    std::map<int, std::map<CampoRami, std::string>> mostrati;
    for (int k = 4; k >= 1; --k) {
        ASSERT_EQ(p3.lbRamoNum(), k);
        for (CampoRami c : kCampiUtente)
            mostrati[k][c] = p3.testo(c);
        if (k > 1) figlio<QPushButton>(p3, "cbPrec").click();
    }
    EXPECT_EQ(numero(mostrati[2][CampoRami::tbLargIngresso]), 5);
    const std::string diametro = p2.tbDi();

    // "Salva dati": the project file in "progetti" beside the installation.
    const fs::path progetto = amb.cartella / "progetti" / "Rotonda.anu";
    amb.dialoghi->choose(progetto.string());
    figlio<QPushButton>(p3, "btSalva").click();
    ASSERT_TRUE(fs::is_regular_file(progetto));
    ASSERT_EQ(amb.dialoghi->asked().size(), 1u);
    EXPECT_EQ(amb.dialoghi->asked()[0].request.fileName, "Rotonda.anu");
    EXPECT_EQ(fs::path(amb.dialoghi->asked()[0].request.initialFolder), amb.cartella / "progetti");

    // "Fine".
    figlio<QPushButton>(p3, "cbAvanti").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ProceduraProgetto().pagina1Caricata());
    EXPECT_FALSE(ProceduraProgetto().pagina2Caricata());
    EXPECT_FALSE(ProceduraProgetto().pagina3Caricata());
    EXPECT_TRUE(host.isEnabled());
    EXPECT_EQ(d.ActiveLayer().Name(), layerUtente);
    std::string righe;
    for (const auto& r : d.commandLine())
        righe += r;
    EXPECT_NE(righe.find("Rotatoria inserita correttamente.\n"), std::string::npos);
    for (const auto& m : amb.messaggi->shown())
        EXPECT_EQ(m.text.find("Parametri errati!"), std::string::npos) << m.text;
    QCoreApplication::processEvents();
    prova::salvaFinestra(host, "host_rotatoria_4_rami");

    // The drawing as ezdxf reads it.
    const fs::path file = prova::cartellaArtefatti() / "progetto-4-rami.dxf";
    cad::dxf::write(d, file.string());
    int esito = 0;
    const auto letto = prova::verificaEzdxf("verifica_rotatoria.py", file, esito);
    ASSERT_EQ(esito, 0);
    std::vector<cad::Value> record;
    std::map<std::string, std::string> statoLayer;
    std::size_t entita = 0;
    for (const auto& r : letto) {
        if (prova::rigaComuneEzdxf(r)) continue;
        if (r[0] == "LAYER") statoLayer[r.at(1)] = r.at(2);
        if (r[0] == "ENT") {
            ++entita;
            EXPECT_EQ(r.at(2).rfind("ANULO_CAD_", 0), 0u) << r[1];
            EXPECT_FALSE(r.size() < 4 || r[3].empty()) << r[1] << " " << r[2];
        }
        if (r[0] == "REC") record.push_back(prova::valoreRecord(r));
    }
    EXPECT_GT(entita, 100u);
    for (const char* l : {layer::AngoloConflitto, layer::AngoloBeta, layer::Visibilita})
        EXPECT_EQ(statoLayer[l], "off") << l;
    EXPECT_EQ(statoLayer[layer::Disegno], "on");
    ASSERT_TRUE(RecordValido(record));
    const auto rec = LeggiRecordRotatoria(record);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->nomeProgetto, "Rotonda");
    EXPECT_EQ(rec->numRami, 4);
    EXPECT_EQ(rec->localita, "Borgo Nuovo");
    EXPECT_EQ(rec->comune, "Comune di Prova");
    EXPECT_EQ(rec->diametro, numero(diametro));
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rec->nomiRami[k], vie[k]);
        for (std::size_t c = 0; c < std::size(kCampiUtente); ++c)
            EXPECT_EQ(rec->rami[k].valori[kPostoNelRecord[c]], numero(mostrati[k][kCampiUtente[c]]))
                << static_cast<int>(kCampiUtente[c]);
        // The radii and the conflict angle the drawing settled on.
        const auto& r = stato().DatiRamo;
        EXPECT_EQ(rec->rami[k].valori[4], r.RaggioIngresso[k]);
        EXPECT_EQ(rec->rami[k].valori[8], r.RaggioUscita[k]);
        EXPECT_EQ(rec->rami[k].valori[3], r.AngoloConflitto[k]);
    }

    // The project written by "Salva dati", loaded back field for field.
    prova::PagineFinte riletti;
    stato().StatoComando.bNuovoProgetto = false;
    ASSERT_TRUE(LeggiDatiFile(progetto.string(), riletti.pagine));
    EXPECT_EQ(riletti.p1.nomeProg, "Rotonda");
    EXPECT_EQ(riletti.p1.numRami, "4");
    EXPECT_EQ(riletti.p1.localita, "Borgo Nuovo");
    EXPECT_EQ(riletti.p1.comune, "Comune di Prova");
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(riletti.p1.descr[static_cast<std::size_t>(k)], vie[k]) << k;
    EXPECT_EQ(numero(riletti.p2.di), numero(diametro));
    const auto& r = stato().DatiRamo;
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const double letti[] = {
            r.LargIngresso[k],      r.LargAccesso[k],      r.LungSvasatura[k],
            r.LargUscita[k],        r.LargStradaUscita[k], r.OffsetIsola[k],
            r.RaggioSmussoIsola[k], r.LargIsola[k],        double(r.CorsieUscita[k])};
        for (std::size_t c = 0; c < std::size(kCampiUtente); ++c)
            EXPECT_FLOAT_EQ(letti[c], numero(mostrati[k][kCampiUtente[c]]))
                << static_cast<int>(kCampiUtente[c]);
    }
}
