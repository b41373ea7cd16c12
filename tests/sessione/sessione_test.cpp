// A road designer's session through the real windows, as a new user runs it:
// the launcher with a fresh configuration, the per-release program started
// with the built-in host, a base plan made by another program opened from the
// host's File menu, "Inserisci rotatoria" for five arms placed on the plan,
// the deflection checks, the project and the drawing saved, "Modifica
// rotatoria", "Recupera rotatoria", signs from "Archivio segnaletica", their
// count and its three exports, the host's quit with its save question.
// Scripted only where a person clicks or types: the picks in the drawing, the
// file dialogs, the answers to the questions. Each step leaves its picture in
// build/artifacts/sessione/ and prints its wall-clock time.
#include "avvio/prova_avvio.h"
#include "avvio/ruoli_avvio.h"
#include "data/impostazioni.h"
#include "data/layer_sistema.h"
#include "data/progetto_file.h"
#include "data/stato.h"
#include "data/xdata_rotatoria.h"
#include "design/anulocad_verifica_beta.h"
#include "design/avvia_inserimento.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "design/prova_deflessione.h"
#include "design/prova_menu_host.h"
#include "design/recupera_rotatoria.h"
#include "engine/prova_motore.h"
#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"
#include "programma/programma.h"
#include "support/finestre_prova.h"

#include "passi_segnaletica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

using namespace anulo;
namespace fs = std::filesystem;
using prova::figlio;
using prova::numero;

namespace {

constexpr int kRami = 5;

// The steps of the session: each one's picture and wall-clock time.
class Passi {
public:
    Passi() : cartella_(prova::cartellaVuota("sessione")) {}
    void fatto(const std::string& nome, QWidget& finestra) {
        QCoreApplication::processEvents();
        const std::string file = (cartella_ / (nome + ".png")).string();
        EXPECT_TRUE(finestra.grab().save(QString::fromStdString(file))) << file;
        segna(nome);
    }
    // A step with nothing on screen to show (the files read back).
    void segna(const std::string& nome) {
        const auto ora = std::chrono::steady_clock::now();
        std::printf("[sessione] %-32s %7.3f s\n", nome.c_str(), secondi(inizioPasso_, ora));
        inizioPasso_ = ora;
    }
    void fine() const {
        std::printf("[sessione] %-32s %7.3f s\n", "totale",
                    secondi(inizio_, std::chrono::steady_clock::now()));
    }

private:
    static double secondi(std::chrono::steady_clock::time_point a,
                          std::chrono::steady_clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    }
    fs::path cartella_;
    std::chrono::steady_clock::time_point inizio_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point inizioPasso_ = inizio_;
};

class Sessione : public prova::ProvaAvvioPerRilascio {
protected:
    // A configuration never used before: nothing written in it.
    void SetUp() override { preparaInstallazione(); }
    void TearDown() override {
        AnuloCADVerificaBETA::scarica();
        ProceduraProgetto().annulla();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pagineProgetto() = {};
        ProvaAvvioPerRilascio::TearDown();
    }
};

// The rows of the deflection window and its picture, shown by `pulsante`.
std::vector<prova::RigaGriglia> verificaDeflessione(QPushButton& pulsante, Passi& passi,
                                                    const std::string& nome) {
    std::vector<prova::RigaGriglia> righe;
    bool vista = false;
    prova::quandoModale<AnuloCADVerificaBETA>([&](AnuloCADVerificaBETA& w) {
        vista = true;
        righe = prova::righeGriglia(w.griglia());
        passi.fatto(nome, w);
        w.close();
    });
    pulsante.click();
    EXPECT_TRUE(vista) << "nessuna finestra dei risultati";
    return righe;
}

// The base plan's entities against those of `disegno`, as ezdxf reads them.
struct ConfrontoPianta {
    std::size_t nellaPianta = 0, nelDisegno = 0;
    std::vector<std::string> cambiate; // entities of the plan not found unchanged
};
ConfrontoPianta confrontaPianta(const fs::path& disegno) {
    ConfrontoPianta c;
    int esito = 0;
    const auto righe = prova::eseguiRecord(
        prova::python() + " '" + (fs::path(__FILE__).parent_path() / "confronta_pianta.py").string() +
            "' '" + (fs::path(ANULO_TEST_FIXTURES_DIR) / "pianta_ezdxf_r2018.dxf").string() +
            "' '" + disegno.string() + "' 2>&1",
        esito);
    EXPECT_EQ(esito, 0);
    for (const auto& r : righe) {
        if (prova::rigaComuneEzdxf(r)) continue;
        if (r[0] == "PIANTA") c.nellaPianta = std::stoul(r.at(1));
        if (r[0] == "DISEGNO") c.nelDisegno = std::stoul(r.at(1));
        if (r[0] == "MANCA") c.cambiate.push_back(r.at(1) + " " + r.at(2));
    }
    return c;
}

// The roundabout's record on the drawing saved at `disegno`, as ezdxf reads
// it; empty, with a failure, when it is missing or not valid.
std::optional<RecordRotatoria> recordSulDisco(const fs::path& disegno) {
    int esito = 0;
    const auto letto = prova::verificaEzdxf("verifica_rotatoria.py", disegno, esito);
    EXPECT_EQ(esito, 0);
    std::vector<cad::Value> record;
    for (const auto& r : letto)
        if (!prova::rigaComuneEzdxf(r) && r[0] == "REC") record.push_back(prova::valoreRecord(r));
    EXPECT_TRUE(RecordValido(record));
    if (!RecordValido(record)) return std::nullopt;
    return LeggiRecordRotatoria(record);
}

// The drawing saved at `disegno`: every entity of the base plan there
// unchanged beside the roundabout, and the roundabout's record.
std::optional<RecordRotatoria> disegnoSalvato(const fs::path& disegno) {
    const auto c = confrontaPianta(disegno);
    EXPECT_EQ(c.nellaPianta, 14u);
    EXPECT_TRUE(c.cambiate.empty()) << c.cambiate.front();
    EXPECT_GT(c.nelDisegno, c.nellaPianta + 100);
    return recordSulDisco(disegno);
}

} // namespace

TEST_F(Sessione, DalLanciatoreAllUscitaConRotatoriaSegnaleticaEComputo) {
    Passi passi;
    RegistraComandiProgramma();

    // The launcher with a fresh configuration: the start-up window lists the
    // built-in host first and chosen. In the per-release executable's place a
    // witness writes down the arguments the launcher starts it with.
    const fs::path avviato = amb.cartella / "avviato.txt";
    {
        std::ofstream(inst / "Exe" / "Qv_2014")
            << "#!/bin/sh\nprintf '|%s' \"$*\" > '"
            << avviato.string() << "'\n";
        fs::permissions(inst / "Exe" / "Qv_2014", fs::perms::owner_all);
        AnuloCAD lanciatore(ProcessoAvviato{inst.string(), "AnuloCAD 2014", {}});
        lanciatore.Form_Load();
        ASSERT_TRUE(lanciatore.isVisible());
        ASSERT_GE(lanciatore.CmbAcad->count(), 1);
        EXPECT_EQ(lanciatore.CmbAcad->itemText(0).toStdString(), prova::kVoceIntegrato);
        EXPECT_EQ(lanciatore.VoceScelta(), prova::kVoceIntegrato);
        EXPECT_TRUE(amb.messaggi->shown().empty());
        passi.fatto("01-finestra-iniziale", lanciatore);
        QTest::keyClick(&lanciatore, Qt::Key_Return); // "Avvia", the default button
        EXPECT_EQ(lanciatore.ProgrammaTerminato(), 0);
    }
    std::string letto;
    for (int i = 0; i < 500 && letto.find('|') == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(avviato) >> letto;
    }
    const auto barra = letto.find('|');
    ASSERT_NE(barra, std::string::npos) << "il lanciatore non ha avviato Qv_2014";
    EXPECT_EQ(letto.substr(barra + 1), ""); // no project named
    EXPECT_EQ(LeggiImpostazione(imp::AutoCADScelto), prova::kVoceIntegrato);

    // The per-release executable as the launcher left the handshake: the
    // built-in host with the program's menu.
    AnuloCAD& f = avviaPerRilascio();
    ASSERT_FALSE(f.ProgrammaTerminato());
    for (const auto& m : amb.messaggi->shown())
        ADD_FAILURE() << "messaggio inatteso: " << m.text;
    ASSERT_NE(cad(), nullptr);
    host::HostWindow& host = cad()->window();
    ASSERT_TRUE(host.isVisible());
    ASSERT_NE(prova::voceMenu(host, "AnuloCAD 2014", "Inserisci rotatoria"), nullptr);
    EXPECT_NE(prova::righeComando(cad()->application().ActiveDocument()).find("caricato correttamente"),
              std::string::npos);
    passi.fatto("02-avvio", host);

    // The base plan made by ezdxf, opened from File > Apri.
    const fs::path pianta = amb.cartella / "pianta.dxf";
    fs::copy_file(fs::path(ANULO_TEST_FIXTURES_DIR) / "pianta_ezdxf_r2018.dxf", pianta);
    QAction* apri = prova::voceMenu(host, "&File", "&Apri...");
    ASSERT_NE(apri, nullptr);
    amb.dialoghi->choose(pianta.string());
    apri->trigger();
    cad::Document d = cad()->application().ActiveDocument();
    ASSERT_EQ(d.Name(), "pianta.dxf");
    EXPECT_EQ(d.ModelSpace().entities().size(), 14u);
    EXPECT_TRUE(amb.messaggi->shown().empty());
    auto input = std::make_shared<cad::ScriptedInput>();
    cad()->application().setInputProvider(input);
    const std::string layerUtente = d.ActiveLayer().Name();
    passi.fatto("03-pianta-aperta", host);

    // "Inserisci rotatoria": page 1, the project and its five arms.
    const char* vie[] = {"", "Via Roma", "Via Milano", "Via Torino", "Via Napoli", "Via Genova"};
    UfAnuGen* pagina1 = prova::paginaUnoDalMenu(host, *amb.orologio, "Rotonda", kRami, vie);
    ASSERT_NE(pagina1, nullptr);
    UfAnuGen& p1 = *pagina1;
    passi.fatto("04-pagina-1", p1);
    figlio<QPushButton>(p1, "cbAvanti").click();

    // Page 2: the default ring, its centre picked in the middle of the plan.
    UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
    ASSERT_TRUE(p2.isVisible());
    const cad::Point centro{16, 5, 0};
    input->point(centro);
    figlio<QToolButton>(p2, "cbPuntoCentrale").click();
    passi.fatto("05-pagina-2", p2);
    figlio<QPushButton>(p2, "cbAvanti").click();

    // Page 3: each arm's axis picked from outside towards the ring, every
    // entry paired with the exit two arms on.
    ASSERT_TRUE(ProceduraProgetto().pagina3Caricata());
    UfAnuRami& p3 = ProceduraProgetto().pagina3();
    ASSERT_TRUE(p3.isVisible());
    auto& combo = figlio<QComboBox>(p3, "cBoxBeta");
    for (int k = 1; k <= kRami; ++k) {
        ASSERT_EQ(p3.lbRamoNum(), k);
        const double a = (90 + 72 * (k - 1)) / 180.0 * M_PI;
        input->point({centro.x + 100 * std::cos(a), centro.y + 100 * std::sin(a), 0})
            .point({centro.x + 40 * std::cos(a), centro.y + 40 * std::sin(a), 0});
        figlio<QToolButton>(p3, "cbAsseRamo").click();
        ASSERT_TRUE(p3.isVisible());
        combo.setCurrentIndex((k + 1) % kRami + 1);
        if (k < kRami) figlio<QPushButton>(p3, "cbSucc").click();
    }
    ASSERT_TRUE(figlio<QPushButton>(p3, "cbAvanti").isEnabled());
    for (const auto& m : amb.messaggi->shown())
        ADD_FAILURE() << "messaggio inatteso: " << m.text;
    passi.fatto("06-pagina-3", p3);

    // The deflection checks on the page's deflection tab: arm 5's alone, then all.
    figlio<QTabWidget>(p3, "MultiPage1").setCurrentIndex(2);
    figlio<QCheckBox>(p3, "CheckBoxDM").click();
    const auto singola =
        verificaDeflessione(figlio<QPushButton>(p3, "tbControlloDMBETA"), passi, "07-deflessione-ramo");
    ASSERT_EQ(singola.size(), static_cast<std::size_t>(kRami));
    const auto& dr = stato().DatiRamo;
    EXPECT_EQ(singola[4].celle[0], "RAMO E");
    EXPECT_EQ(singola[4].celle[1], "RAMO B");
    EXPECT_EQ(dr.RamoBeta[5], 2);
    const auto totale = verificaDeflessione(figlio<QPushButton>(p3, "tbControlloDMBETATot"), passi,
                                            "08-deflessione-totale");
    // Every entry with every other exit, in order; the five arms evenly spaced
    // give one angle per step round the ring, under 45 degrees only to the next arm.
    ASSERT_EQ(totale.size(), static_cast<std::size_t>(kRami * (kRami - 1)));
    const char lettere[] = "ABCDE";
    std::map<int, std::string> betaPerPasso;
    std::size_t riga = 0;
    for (int k = 0; k < kRami; ++k)
        for (int j = 0; j < kRami; ++j) {
            if (j == k) continue;
            SCOPED_TRACE(std::to_string(k) + "-" + std::to_string(j));
            const auto& r = totale[riga++].celle;
            EXPECT_EQ(r[0], std::string("RAMO ") + lettere[k]);
            EXPECT_EQ(r[1], std::string("RAMO ") + lettere[j]);
            const int passo = (j - k + kRami) % kRami;
            if (!betaPerPasso.count(passo)) betaPerPasso[passo] = r[2];
            EXPECT_EQ(r[2], betaPerPasso[passo]);
            EXPECT_EQ(r[3], passo == 1 ? "NON VERIFICATA" : "VERIFICATA");
            EXPECT_EQ(r[3] == "VERIFICATA", numero(r[2]) >= 45) << r[2];
        }
    EXPECT_TRUE(p3.isVisible());
    EXPECT_EQ(p3.lbRamoNum(), kRami);

    // "Salva dati" into "progetti", then "Fine".
    const fs::path progetto = amb.cartella / "progetti" / "Rotonda.anu";
    amb.dialoghi->choose(progetto.string());
    figlio<QPushButton>(p3, "btSalva").click();
    ASSERT_TRUE(fs::is_regular_file(progetto));
    const std::string diametro = p2.tbDi();
    figlio<QPushButton>(p3, "cbAvanti").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ProceduraProgetto().pagina1Caricata());
    EXPECT_FALSE(ProceduraProgetto().pagina3Caricata());
    EXPECT_TRUE(host.isEnabled());
    EXPECT_EQ(d.ActiveLayer().Name(), layerUtente);
    EXPECT_NE(prova::righeComando(d).find("Rotatoria inserita correttamente.\n"), std::string::npos);
    for (const auto& m : amb.messaggi->shown())
        EXPECT_EQ(m.text.find("Parametri errati!"), std::string::npos) << m.text;
    passi.fatto("09-fine", host);

    // The drawing saved from File > Salva, over the plan's own file.
    QAction* salva = prova::voceMenu(host, "&File", "&Salva");
    ASSERT_NE(salva, nullptr);
    salva->trigger();
    EXPECT_FALSE(d.isModified());
    passi.fatto("10-disegno-salvato", host);

    // The plan's entities all there unchanged, as ezdxf reads the two files;
    // the roundabout's record on the saved drawing, valid, with the design's values.
    const auto rec = disegnoSalvato(pianta);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->nomeProgetto, "Rotonda");
    EXPECT_EQ(rec->numRami, kRami);
    for (int k = 1; k <= kRami; ++k)
        EXPECT_EQ(rec->nomiRami[k], vie[k]) << k;

    // The project file read back.
    prova::PagineFinte riletti;
    stato().StatoComando.bNuovoProgetto = false;
    ASSERT_TRUE(LeggiDatiFile(progetto.string(), riletti.pagine));
    EXPECT_EQ(riletti.p1.nomeProg, "Rotonda");
    EXPECT_EQ(riletti.p1.numRami, std::to_string(kRami));
    EXPECT_EQ(riletti.p2.di, diametro);
    passi.segna("(disegno e progetto riletti)");

    // "Modifica rotatoria": the roundabout picked on its outer circle between
    // arms 5 and 1, the diameter changed on page 2, the total preview, "Fine".
    const cad::Circle primo = stato().EntitaAnello.CerchioEsterno;
    const double R = primo.Radius();
    const std::vector<cad::Value> primoRecord = primo.GetXData("").values;
    amb.messaggi->clear();
    input->point({centro.x + R * std::cos(M_PI / 4), centro.y + R * std::sin(M_PI / 4), 0});
    QAction* modifica = prova::voceMenu(host, "AnuloCAD 2014", "Modifica rotatoria");
    ASSERT_NE(modifica, nullptr);
    modifica->trigger();
    ASSERT_TRUE(ProceduraModifica().pagina1Caricata()) << (amb.messaggi->shown().empty() ? "" : amb.messaggi->shown()[0].text);
    UfAnuGen& m1 = ProceduraModifica().pagina1();
    ASSERT_TRUE(m1.isVisible());
    EXPECT_EQ(figlio<QLineEdit>(m1, "tbNomeProg").text(), "Rotonda");
    passi.fatto("11-modifica-pagina-1", m1);
    figlio<QPushButton>(m1, "cbAvanti").click();
    UfAnuGEN1& m2 = ProceduraModifica().pagina2();
    ASSERT_TRUE(m2.isVisible());
    EXPECT_EQ(numero(m2.tbDi()), numero(diametro));
    auto& di = figlio<QLineEdit>(m2, "tbDi");
    di.clear();
    QTest::keyClicks(&di, "60");
    passi.fatto("12-modifica-pagina-2", m2);
    figlio<QPushButton>(m2, "cbAvanti").click();
    ASSERT_TRUE(ProceduraModifica().pagina3Caricata());
    UfAnuRami& m3 = ProceduraModifica().pagina3();
    ASSERT_TRUE(m3.isVisible());
    input->point({0, 0, 0}); // the click that ends the preview
    figlio<QPushButton>(m3, "cbAntTOT").click();
    ASSERT_TRUE(figlio<QPushButton>(m3, "cbAvanti").isEnabled());
    passi.fatto("13-modifica-pagina-3", m3);
    figlio<QPushButton>(m3, "cbAvanti").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
    EXPECT_FALSE(ProceduraModifica().pagina3Caricata());
    EXPECT_TRUE(host.isEnabled());
    for (const auto& m : amb.messaggi->shown())
        ADD_FAILURE() << "messaggio inatteso: " << m.text;
    const cad::Circle modificato = stato().EntitaAnello.CerchioEsterno;
    EXPECT_NEAR(modificato.Radius(), 30, 1e-9);
    const auto nuovoRecord = modificato.GetXData("").values;
    ASSERT_TRUE(RecordValido(nuovoRecord));
    EXPECT_EQ(LeggiRecordRotatoria(nuovoRecord)->diametro, 60);
    // The first design kept on the backup layer, its record as it was.
    EXPECT_EQ(primo.Layer(), layer::Bak);
    EXPECT_EQ(primo.GetXData("").values, primoRecord);
    passi.fatto("14-modifica-fine", host);

    // "Recupera rotatoria": Yes to the question, the first design's circle
    // picked on the backup layer; the first design drawn again.
    amb.messaggi->clear();
    amb.messaggi->answer(os::mb::Yes);
    input->point({centro.x + R * std::cos(M_PI / 4), centro.y + R * std::sin(M_PI / 4), 0});
    QAction* recupera = prova::voceMenu(host, "AnuloCAD 2014", "Recupera rotatoria");
    ASSERT_NE(recupera, nullptr);
    recupera->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<std::string> testi;
    for (const auto& m : amb.messaggi->shown())
        testi.push_back(m.text);
    EXPECT_EQ(testi, (std::vector<std::string>{kDomandaRecupero, kRotatoriaRecuperata}));
    const cad::Circle recuperato = stato().EntitaAnello.CerchioEsterno;
    ASSERT_FALSE(recuperato.isErased());
    EXPECT_NE(recuperato.Layer(), layer::Bak);
    EXPECT_NEAR(recuperato.Radius(), R, 1e-9);
    const auto recordRecuperato = LeggiRecordRotatoria(recuperato.GetXData("").values);
    ASSERT_TRUE(recordRecuperato);
    EXPECT_EQ(recordRecuperato->diametro, numero(diametro));
    EXPECT_EQ(recordRecuperato->numRami, kRami);
    for (int k = 1; k <= kRami; ++k)
        EXPECT_EQ(recordRecuperato->nomiRami[k], vie[k]) << k;
    EXPECT_TRUE(host.isEnabled());
    EXPECT_EQ(d.ActiveLayer().Name(), layerUtente);
    QAction* estensioni = prova::voceMenu(host, "&Visualizza", "Zoom &estensioni");
    ASSERT_NE(estensioni, nullptr);
    estensioni->trigger();
    passi.fatto("15-recupero", host);

    // "Archivio segnaletica" three times on arm 1, then "Computo segnaletica".
    prova::segnaletica::PassiSegnaletica segni(host, *input, amb, inst, centro);
    const auto foto = [&](const char* nome) {
        return [&passi, nome](QWidget& w) { passi.fatto(nome, w); };
    };
    ASSERT_NO_FATAL_FAILURE(segni.cartelloDarePrecedenza(foto("16-archivio-dare-precedenza")));
    ASSERT_NO_FATAL_FAILURE(segni.passaggioPedonale(foto("17-archivio-passaggio-pedonale")));
    ASSERT_NO_FATAL_FAILURE(segni.triangoliPrecedenza(foto("18-archivio-triangoli")));
    segni.inquadraRamo1();
    passi.fatto("19-segnaletica", host);
    ASSERT_NO_FATAL_FAILURE(segni.computo(foto("20-computo")));
    segni.esportazioni();
    passi.segna("(esportazioni rilette)");


    // The host's File > Esci with the drawing changed: Yes to the save
    // question, the drawing saved over the plan's file, the program ends.
    ASSERT_TRUE(d.isModified());
    amb.messaggi->clear();
    amb.messaggi->answer(os::mb::Yes);
    QAction* esci = prova::voceMenu(host, "&File", "&Esci");
    ASSERT_NE(esci, nullptr);
    // The program's end reached from the host's quit event stops at the host's
    // edge in a test (it throws here instead of ending the process); the host
    // then closes its drawings and its window.
    QPointer<host::HostWindow> finestraHost(&host);
    esci->trigger();
    EXPECT_TRUE(!finestraHost || !finestraHost->isVisible());
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(amb.messaggi->shown()[0].text, "Salvare le modifiche apportate a \"pianta.dxf\"?");
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
    passi.segna("(uscita)");

    // The drawing left on disk: the plan unchanged, the recovered roundabout's record valid.
    const auto recordFinale = disegnoSalvato(pianta);
    ASSERT_TRUE(recordFinale);
    EXPECT_EQ(recordFinale->diametro, numero(diametro));
    passi.segna("(disegno finale riletto)");
    passi.fine();
}
