// The start-up window offscreen in both roles, over an installation folder of
// the test's own: the load's outcomes (the refusals, the handshake, the
// installation check, detection and the host list, the direct start), the
// separators under two locales, the options toggle, the direct-start and reset
// questions, the local page, the closing, and its pictures at real size.
#include "avvio/anulo_opzioni.h"
#include "avvio/anulocad.h"
#include "avvio/anulocad_info.h"
#include "data/impostazioni.h"
#include "data/stato.h"
#include "platform/os/files.h"
#include "platform/os/locale.h"
#include "platform/os/paths.h"
#include "platform/os/processes.h"
#include "platform/os/qt_windows.h"
#include "platform/os/registry.h"
#include "platform/os/settings.h"
#include "support/ambiente_finestre.h"
#include "support/file_immutabile.h"
#include "support/programmi_prova.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace anulo;

namespace {

// The real installation, given at build time. Tests only read from it: the machine keys and the
// local page are copied into the test's own folder, the pictures are reached through a link.
const fs::path kInstallazioneReale = ANULO_TEST_INSTALL_DIR;

// Creates the parent folders too, so a caller can name a file in a folder that does not exist yet;
// without a text the file is empty. The ASSERT leaves only this helper when the write fails: the
// calling test records the failure and goes on.
void tocca(const fs::path& p, const std::string& testo = {}) {
    fs::create_directories(p.parent_path());
    ASSERT_TRUE(os::writeFileAtomically(p.string(), testo)) << p;
}

// Gives each test an installation folder under the temporary folder of amb and replaces the start
// of the host with a recorder. A test writes settings and registry keys, builds the window in one
// of the two roles with finestra(), calls Form_Load and then reads the messages, settings and
// state it left. A load that ends the program throws os::ProgramEnded, one that goes on returns
// with the window shown or the host start recorded.
class FinestraAnuloCAD : public testing::Test {
public: // the cases of a table reach the fixture through a reference
    // Declared first, so it is built before the other members and destroyed after them; the folder
    // and the scripted message box they use outlive them.
    prova::AmbienteFinestre amb;
    fs::path inst; // the installation folder of the test
    std::unique_ptr<AnuloCAD> w;
    // One entry for each start of the host. The pointers own nothing and serve to count the starts
    // and to tell which window asked for them.
    std::vector<AnuloCAD*> avviiHost;
    bool visibileAllAvvio = false;
    std::unique_ptr<os::SingleRun> primoLanciatore; // another launcher's run
    std::unique_ptr<os::PseudoProcess> hostInEsecuzione;
    // Zero until altroProcesso() has started it; TearDown uses the same zero to know that there is
    // nothing to end.
    int altro = 0; // a process of this user, not this one

    // Starts the process at the first request and gives the same id afterwards, so the cases of a
    // table share one. It has to be a real process other than the test's, because a session
    // announced under it must count as somebody else's.
    int altroProcesso() {
        if (altro == 0) altro = prova::avviaCopiaDiSleep("altra_sessione", amb.cartella / "bin");
        return altro;
    }

    void SetUp() override {
        preparaInstallazione();
        // Hosts announced by this test only.
        if (const char* r = std::getenv("ANULO_RUNTIME_DIR")) runtimePrima_ = r;
        // The old value is read before this line replaces it, since TearDown has to put it back.
        // From here on the hosts and sessions announced by the test live in its own folder.
        setenv("ANULO_RUNTIME_DIR", (amb.cartella / "runtime").c_str(), 1);
        // The recorder captures this, so it must not outlive the fixture: TearDown replaces it
        // with an empty one. Visibility is noted during the call, since a check made after
        // Form_Load would miss a window shown for a moment and then hidden.
        ImpostaAvvioHost([this](AnuloCAD& f) {
            avviiHost.push_back(&f);
            visibileAllAvvio = f.isVisible();
        });
    }
    // The launcher's file, the built-in host's machine keys and the pictures
    // of the real installation; the other folders empty.
    void preparaInstallazione() {
        // Runs again before each case of the refusals table, so every step bears being repeated:
        // it puts back the launcher's file or the machine keys that the previous case removed and
        // leaves alone what is already there.
        inst = amb.cartella / "AnuloCAD";
        if (!fs::exists(inst / "AnuloCAD 2014")) tocca(inst / "AnuloCAD 2014");
        fs::create_directories(inst / "Exe");
        fs::create_directories(inst / "Tmp");
        fs::create_directories(inst / "CAD integrato");
        // Overwriting is asked for because a second run usually finds the copy already there, and
        // copy_file would otherwise throw. It is a copy, not a link, so that a case may delete it
        // without touching the real installation.
        fs::copy_file(kInstallazioneReale / "CAD integrato" / "installazione.reg",
                      inst / "CAD integrato" / "installazione.reg",
                      fs::copy_options::overwrite_existing);
        if (!fs::exists(inst / "Image"))
            fs::create_directory_symlink(kInstallazioneReale / "Image", inst / "Image");
    }
    // The window goes first, while the recorder, the installation folder and the runtime folder it
    // was built with are still in place. Only then are the simulated host, the launcher lock and
    // the helper process released and the process-wide settings put back.
    void TearDown() override {
        w.reset();
        hostInEsecuzione.reset();
        primoLanciatore.reset();
        if (altro) os::endProcess(altro);
        ImpostaAvvioHost({});
        os::setInstallationFolder("");
        setenv("ANULO_RUNTIME_DIR", runtimePrima_.c_str(), 1);
    }

    // The launcher's role comes from the exact executable name, here in the root of the
    // installation. The same name in small letters is taken as a per-release executable, as the
    // refusals table shows.
    ProcessoAvviato lanciatore(std::vector<std::string> argomenti = {}) const {
        return {inst.string(), "AnuloCAD 2014", std::move(argomenti)};
    }
    // A per-release executable lies in the Exe subfolder. Its load takes the installation folder
    // from the stored AnuloCAD_Path, so a test that wants it to get past the checks must write
    // that setting first.
    ProcessoAvviato perRilascio(std::vector<std::string> argomenti = {}) const {
        return {(inst / "Exe").string(), "Qv_2014", std::move(argomenti)};
    }
    // The new window is built before the old one is destroyed, so for a moment both exist.
    // References returned by earlier calls dangle afterwards: a loop that calls this again must
    // not keep the previous one.
    AnuloCAD& finestra(const ProcessoAvviato& p) {
        w = std::make_unique<AnuloCAD>(p);
        return *w;
    }
    // The launcher's load, shown to the user.
    AnuloCAD& lanciatoreAperto() {
        AnuloCAD& f = finestra(lanciatore());
        f.Form_Load();
        EXPECT_TRUE(f.isVisible());
        return f;
    }
    // Registry keys of an installed 2010 host: CurVer names the subkey ACAD-8001:410, which holds
    // the profiles in the user's hive and location, language and product name in the machine's.
    // Detection must turn them into the list entry "AutoCAD 2010 Italiano", without the dash of
    // the product name.
    static void autocad2010() {
        const std::string k = "Software\\Autodesk\\AutoCAD\\R18.0";
        const std::string k2 = k + "\\ACAD-8001:410";
        os::registry().writeText(os::Hive::CurrentUser, k, "CurVer", "ACAD-8001:410");
        os::registry().writeText(os::Hive::CurrentUser, k2 + "\\Profiles", "", "<<Senza nome>>");
        os::registry().writeText(os::Hive::LocalMachine, k2, "Location", "C:\\AutoCAD 2010");
        os::registry().writeText(os::Hive::LocalMachine, k2, "Language", "Italiano");
        os::registry().writeText(os::Hive::LocalMachine, k2, "Productname",
                                 "AutoCAD 2010 - Italiano");
    }
    // Null when nothing was shown; the tests therefore assert the number of messages before they
    // read through it.
    const os::ScriptedMessageBox::Shown* ultimoMessaggio() const {
        return amb.messaggi->shown().empty() ? nullptr : &amb.messaggi->shown().back();
    }

private:
    std::string runtimePrima_;
};

// Expected when the launcher's file is missing from the installation folder, in either role. It
// differs from the next text in the number and in a single final exclamation mark, so the two must
// not be merged.
constexpr const char* kErrore002 =
    "Errore n° 002\r\rIl file eseguibile di AnuloCAD (AnuloCAD 2014.Exe) non è stato rilevato!";

// Expected when a per-release executable finds no sign that the launcher ran before it, that is
// with "Primo" not set to 1.
constexpr const char* kErrore001 =
    "Errore n° 001\r\rIl file eseguibile di AnuloCAD (AnuloCAD 2014.Exe) non è stato rilevato!!";

} // namespace

TEST_F(FinestraAnuloCAD, IlLanciatoreSiMostraConGliStrumentiRilevati) {
    autocad2010();
    // Set before the load and expected empty after it: the request is consumed once and must not
    // come back at the next start.
    ScriviImpostazione(imp::AzzeraProfilo, "1");
    AnuloCAD& f = lanciatoreAperto();

    EXPECT_EQ(f.windowTitle().toStdString(), "AnuloCAD 2014.0");
    EXPECT_TRUE(amb.messaggi->shown().empty());
    EXPECT_FALSE(f.ProgrammaTerminato());
    EXPECT_TRUE(avviiHost.empty());
    const auto& s = stato();
    EXPECT_EQ(s.Ambiente.PercorsoApp, inst.string() + "/");
    EXPECT_EQ(s.Ambiente.PercorsoExe, inst.string() + "/Exe/");
    // Compared as paths, where a doubled separator makes no difference but a trailing one does:
    // this folder is kept without the final "/" that PercorsoApp and the stored settings carry.
    EXPECT_EQ(fs::path(os::installationFolder()), inst);
    EXPECT_EQ(LeggiImpostazione(imp::AnuloCAD_Path), inst.string() + "/");
    EXPECT_EQ(LeggiImpostazione(imp::Exe_Path), inst.string() + "/Exe/");
    // The launcher's half of the handshake. It stays at 1 after the load, because the per-release
    // process started later looks for it.
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::AzzeraProfilo), "");
    // The start values of the load.
    EXPECT_TRUE(s.StatoComando.bNuovoProgetto);
    EXPECT_FALSE(s.StatoComando.bAnteprima);
    EXPECT_EQ(s.XDataEntita.TipiXData[0], 1001);
    EXPECT_EQ(s.XDataEntita.ValoriXData[0].toString(), "AnuloCAD");
    // The list: every row of the host table, the built-in host first and chosen.
    ASSERT_EQ(f.Tabella().size(), 2u);
    EXPECT_EQ(s.Contatori.Contatore, 2);
    ASSERT_EQ(f.CmbAcad->count(), 2);
    EXPECT_EQ(f.CmbAcad->itemText(0).toStdString(), "CAD integrato AnuloCAD 2014 - Italiano");
    EXPECT_EQ(f.CmbAcad->itemText(1).toStdString(), "AutoCAD 2010 Italiano");
    // No choice is stored in this test, so the first row is the one selected, even with a second
    // host detected.
    EXPECT_EQ(f.VoceScelta(), "CAD integrato AnuloCAD 2014 - Italiano");
    // No caption and no entry of the list is cut.
    for (QWidget* c : std::initializer_list<QWidget*>{f.LblInfo1, f.LblInfo2, f.ChkDiretto,
                                                      f.CmbAcad, f.Frame2, f.FrameOpzioni})
        EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString();
    // Options hidden, 7500 twips wide; the owner of later windows.
    EXPECT_EQ(f.width(), 500);
    EXPECT_FALSE(f.FrameOpzioni->isVisible());
    EXPECT_TRUE(f.img_apri->isVisible());
    EXPECT_FALSE(f.img_chiudi->isVisible());
    EXPECT_FALSE(f.ChkDiretto->isChecked());
    EXPECT_EQ(FinestraAvvio(), f.Finestra());
    EXPECT_EQ(AnuloCAD::Corrente(), &f);
    // These buttons are hidden and the pictures do their work on screen. Later tests still press
    // them with click(), which works on a hidden button as long as it is enabled.
    for (QPushButton* b :
         {f.BtnAvvia, f.BtnChiudi, f.BtnOpzioni, f.BtnInfo, f.CmdGuida, f.CmdPref, f.CmdReset})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    // Every picture of the installation is on its control, at its size.
    EXPECT_FALSE(f.Image1->pixmap().isNull());
    EXPECT_EQ(f.Image1->pixmap().size(), QSize(192, 192));
    for (QToolButton* b : {f.Image2, f.Image3, f.img_apri, f.img_chiudi, f.Image9, f.Image8,
                           f.Image7, f.Image6, f.Image5}) {
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        // A button larger or smaller than its icon would show a border or a cut picture, so the
        // two sizes must agree.
        EXPECT_EQ(b->size(), b->iconSize()) << b->objectName().toStdString();
    }
    prova::salvaFinestra(f, "AnuloCAD");
}

TEST_F(FinestraAnuloCAD, LaSceltaMemorizzataOLaPrimaRiga) {
    autocad2010();
    const std::pair<const char*, const char*> casi[] = {
        {"AutoCAD 2010 Italiano", "AutoCAD 2010 Italiano"},
        {"AutoCAD 2014 Italiano", "CAD integrato AnuloCAD 2014 - Italiano"}, // not installed
        {"autocad 2010 italiano", "CAD integrato AnuloCAD 2014 - Italiano"}, // exact text only
    };
    for (const auto& [scelto, mostrato] : casi) {
        SCOPED_TRACE(scelto);
        ScriviImpostazione(imp::AutoCADScelto, scelto);
        // Each load leaves "Primo" at 1; resetting the handshake makes every round start from the
        // same point.
        AzzeraStrettaDiMano();
        EXPECT_EQ(lanciatoreAperto().VoceScelta(), mostrato);
        // The window may show another entry than the stored one, as with a host no longer
        // installed, yet merely opening it must not overwrite the user's choice.
        EXPECT_EQ(LeggiImpostazione(imp::AutoCADScelto), scelto); // stored only by the start
    }
}

TEST_F(FinestraAnuloCAD, IlCaricamentoCheFinisce) {
    // One refusal per row. prepara sets up the obstacle and runs before processo describes the
    // executable; both take the fixture, whose folders exist only at run time. impostazioniDopo
    // lists the settings expected after the refusal, and so shows how far the load got before it
    // stopped.
    struct Caso {
        const char* perche;
        std::function<void(FinestraAnuloCAD&)> prepara;
        std::function<ProcessoAvviato(FinestraAnuloCAD&)> processo;
        std::string testo;
        int flags;
        const char* titolo;
        std::vector<std::pair<Impostazione, const char*>> impostazioniDopo;
    };
    const auto lanc = [](FinestraAnuloCAD& t) { return t.lanciatore(); };
    const auto aMano = [](FinestraAnuloCAD& t) { return t.perRilascio(); };
    const Caso casi[] = {
        {"a launcher named in another letter case is a per-release executable",
         [](FinestraAnuloCAD&) {},
         [](FinestraAnuloCAD& t) {
             // Right folder, wrong letter case: the load goes the per-release way, which is why
             // "Secondo" is set and the refusal is number 001 instead of 002.
             return ProcessoAvviato{t.inst.string(), "anulocad 2014", {}};
         },
         kErrore001,
         4112,
         "Errore fatale.",
         {{imp::Secondo, "1"}, {imp::AnuloCAD_Path, ""}}},
        {"a per-release executable started by hand",
         [](FinestraAnuloCAD&) {},
         aMano,
         kErrore001,
         4112,
         "Errore fatale.",
         {{imp::Secondo, "1"}}},
        {"the launcher's file is not in its folder",
         [](FinestraAnuloCAD& t) { fs::remove(t.inst / "AnuloCAD 2014"); },
         lanc,
         kErrore002,
         4112,
         "Errore fatale.",
         {{imp::AnuloCAD_Path, ""}, {imp::Primo, "1"}}},
        {"installed at the root: no second separator, and no launcher there",
         [](FinestraAnuloCAD&) {},
         [](FinestraAnuloCAD&) {
             // The root already ends with a separator, so the Exe folder must come out as "/Exe/"
             // and not "//Exe/". The paths of other installations get the separator added, as in
             // inst + "/".
             return ProcessoAvviato{"/", "AnuloCAD 2014", {}};
         },
         kErrore002,
         4112,
         "Errore fatale.",
         {{imp::AnuloCAD_Path, ""}, {imp::Exe_Path, "/Exe/"}}},
        {"from the launcher, but the installation folder was emptied",
         [](FinestraAnuloCAD&) { ScriviImpostazione(imp::Primo, "1"); },
         aMano,
         kErrore002,
         4112,
         "Errore fatale.",
         {{imp::Primo, "1"}, {imp::Secondo, "1"}}},
        {"a BricsCAD host runs",
         [](FinestraAnuloCAD& t) {
             // Kept in a fixture member because the simulated process must still exist when
             // Form_Load looks for it, after this lambda has returned. The name comes with a
             // Windows path here and bare, in capitals, in the next row: both forms must be
             // recognised.
             t.hostInEsecuzione = std::make_unique<os::PseudoProcess>("C:\\Bricsys\\bricscad.exe");
         },
         lanc,
         "Nel sistema è già in esecuzione una sessione di BRICSCAD!\r\rChiudere BRICSCAD e "
         "riavviare AnuloCAD.",
         4112,
         " Informazione",
         {{imp::Primo, "0"}, {imp::AnuloCAD_Path, ""}}},
        {"an AutoCAD host runs",
         [](FinestraAnuloCAD& t) {
             t.hostInEsecuzione = std::make_unique<os::PseudoProcess>("ACAD.EXE");
         },
         aMano,
         "Nel sistema è già in esecuzione una sessione di AutoCAD!\r\rChiudere AutoCAD e "
         "riavviare AnuloCAD.",
         4112,
         " Informazione",
         {{imp::Secondo, "0"}}},
        {"the built-in host of another session runs",
         [](FinestraAnuloCAD& t) {
             // Announced under the other process's id, since a host of this same process would not
             // stand for another session. The message is the one used for a full host.
             prova::annunciaPerConto(t.altroProcesso(),
                                     "/opt/AnuloCAD/CAD integrato/CAD integrato.Exe");
         },
         lanc,
         "Nel sistema è già in esecuzione una sessione di AutoCAD!\r\rChiudere AutoCAD e "
         "riavviare AnuloCAD.",
         4112,
         " Informazione",
         {{imp::Primo, "0"}, {imp::AnuloCAD_Path, ""}}},
        {"another per-release session is starting its host",
         [](FinestraAnuloCAD& t) {
             // Both halves of the handshake belong to the session already at work, so this refusal
             // must leave them at 1. In the rows above, where a host runs but no such session is
             // starting, the refusal leaves the caller's half at 0.
             ScriviImpostazione(imp::Primo, "1");
             ScriviImpostazione(imp::Secondo, "1");
             prova::annunciaPerConto(t.altroProcesso(), "Sessione AnuloCAD");
         },
         aMano,
         "Nel sistema è già in esecuzione una sessione di AutoCAD!\r\rChiudere AutoCAD e "
         "riavviare AnuloCAD.",
         4112,
         " Informazione",
         {{imp::Primo, "1"}, {imp::Secondo, "1"}}},
        {"a second launcher of the same installation",
         [](FinestraAnuloCAD& t) {
             // The first one holds the installation's launcher lock while it runs.
             t.primoLanciatore =
                 std::make_unique<os::SingleRun>("lanciatore", (t.inst / "AnuloCAD 2014").string());
             // Without the lock in its hands the case would prove nothing, as the load would find
             // it free. In a lambda the ASSERT returns only from the lambda, but it still marks
             // the test as failed.
             ASSERT_TRUE(t.primoLanciatore->acquired());
         },
         lanc,
         "L'applicazione AnuloCAD è già in esecuzione!",
         4112,
         " Informazione",
         {{imp::Primo, "0"}, {imp::AnuloCAD_Path, ""}}},
        {"no host is installed",
         [](FinestraAnuloCAD& t) { fs::remove(t.inst / "CAD integrato" / "installazione.reg"); },
         lanc,
         "Non è stato possibile rilevare alcun AutoCAD (2004-2014) presente ed installato nel "
         "sistema.\r\rAccertarsi di aver avviato il proprio AutoCAD almeno una volta dopo la "
         "sua installazione.\r\rSi precisa che AnuloCAD non è compatibile con AutoCAD Lt.\r\r"
         "Verificare la corretta installazione del software e nel caso il problema persistesse "
         "contattare il servizio assistenza tecnica Qix",
         4112,
         " AnuloCAD - AutoCAD non rilevato nel sistema.",
         {{imp::Primo, "1"}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        // Each case from a fresh configuration and state.
        hostInEsecuzione.reset();
        primoLanciatore.reset();
        // The settings file disappears with its folder, so values left by the previous case cannot
        // satisfy the expectations of this one.
        fs::remove_all(amb.cartella / "config");
        // The helper process is still running between cases, so its announcements would stay
        // valid; removing the folder is what takes them away.
        fs::remove_all(amb.cartella / "runtime");
        preparaInstallazione();
        AzzeraStato();
        amb.messaggi->clear();
        // Must come after the resets, which would undo it, and before the window is built and
        // loaded.
        c.prepara(*this);
        AnuloCAD& f = finestra(c.processo(*this));
        // The end of the program is an exception here, so the test survives it and can inspect
        // what the load left behind.
        EXPECT_THROW(f.Form_Load(), os::ProgramEnded);
        // Exactly one: a load that went on after a refusal would add a second message. The ASSERT
        // also protects the reads through ultimoMessaggio() below.
        ASSERT_EQ(amb.messaggi->shown().size(), 1u);
        EXPECT_EQ(ultimoMessaggio()->text, c.testo);
        EXPECT_EQ(ultimoMessaggio()->flags, c.flags);
        EXPECT_EQ(ultimoMessaggio()->title, c.titolo);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(avviiHost.empty());
        for (const auto& [chiave, valore] : c.impostazioniDopo)
            EXPECT_EQ(LeggiImpostazione(chiave), valore) << chiave.chiave;
        // Destroys the window while the case's surroundings still exist; f must not be used after
        // this.
        w.reset();
    }
}

TEST_F(FinestraAnuloCAD, ImpostazioniNonScrivibiliDetteSubito) {
    // The configuration folder lies below a file: nothing can be stored there,
    // neither the handshake nor the built-in host's first keys.
    tocca(amb.cartella / "un file");
    // A path below a regular file cannot be created by anyone, so the case also holds when the
    // tests run as root, where permission bits would not stop the write.
    const fs::path config = amb.cartella / "un file" / "config";
    setenv("ANULOCAD_CONFIG_DIR", config.c_str(), 1);
    AnuloCAD& f = finestra(lanciatore());
    EXPECT_THROW(f.Form_Load(), os::ProgramEnded);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(ultimoMessaggio()->text,
              "Il file delle impostazioni " + (config / "AnuloCAD 2014.ini").string() +
                  " non può essere scritto.\r\rAnuloCAD non può avviarsi senza le proprie "
                  "impostazioni: verificare che la cartella sia accessibile in scrittura e "
                  "riavviare AnuloCAD.");
    EXPECT_EQ(ultimoMessaggio()->flags, 4112);
    EXPECT_EQ(ultimoMessaggio()->title, "Errore fatale.");
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(avviiHost.empty());
}

TEST_F(FinestraAnuloCAD, ImpostazioniRovinateNonSonoUnErroreDiScrittura) {
    // The settings file as a crash or a hand left it: the launcher rewrites it
    // without the bad lines and goes on.
    const std::string file = os::SettingsStore(kApplicazione).file();
    // Binary mode and truncation put exactly these bytes in the file. The folder is created first
    // because nothing may have been stored yet.
    const auto scriviAMano = [&](const std::string& testo) {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << testo;
    };
    const std::string intatto =
        "[StartUp]\nAutoCAD Scelto=CAD integrato AnuloCAD 2014 - Italiano\n";
    // The zero bytes are built with the counted constructor, since a literal would end at the
    // first one. The second text joins a line without "=", bytes that are not text and a section
    // header never closed.
    const std::pair<const char*, std::string> casi[] = {
        {"una riga di NUL", intatto + std::string(24, '\0') + "\n"},
        {"righe senza senso",
         intatto + "nessun uguale in questa riga\n\xff\xfe\x01\x02\n[ToolBar\n"},
    };
    for (const auto& [nome, testo] : casi) {
        SCOPED_TRACE(nome);
        amb.messaggi->clear();
        scriviAMano(testo);
        AnuloCAD& f = finestra(lanciatore());
        // Unreadable lines must not be mistaken for a failed write, which would end the program
        // here.
        ASSERT_NO_THROW(f.Form_Load());
        for (const auto& m : amb.messaggi->shown())
            ADD_FAILURE() << m.text;
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(LeggiImpostazione(imp::AnuloCAD_Path), inst.string() + "/");
        EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
        EXPECT_EQ(f.VoceScelta(), "CAD integrato AnuloCAD 2014 - Italiano");
        std::ifstream letto(file, std::ios::binary);
        const std::string ora((std::istreambuf_iterator<char>(letto)), {});
        // The string is filled from stream iterators and keeps embedded zero bytes, so this search
        // would find them. The load stores its own settings, and the rewritten file must no longer
        // carry the damage.
        EXPECT_EQ(ora.find('\0'), std::string::npos);
        EXPECT_EQ(ora.find("nessun uguale"), std::string::npos);
        w.reset();
    }

    // Damaged and really not writable: the message all the same.
    amb.messaggi->clear();
    scriviAMano(intatto + std::string(24, '\0') + "\n");
    // Made only after the damaged text is written, since the file accepts no change from then on.
    // Where the file system does not support this, the test is skipped after the cases above have
    // already been checked.
    prova::FileImmutabile blocco(file);
    if (!blocco.bloccato()) GTEST_SKIP() << "the file system cannot make the file immutable";
    AnuloCAD& f = finestra(lanciatore());
    EXPECT_THROW(f.Form_Load(), os::ProgramEnded);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_TRUE(ultimoMessaggio()->text.starts_with("Il file delle impostazioni " + file +
                                                    " non può essere scritto."))
        << ultimoMessaggio()->text;
    EXPECT_EQ(ultimoMessaggio()->title, "Errore fatale.");
    EXPECT_FALSE(f.isVisible());
    w.reset();
}

TEST_F(FinestraAnuloCAD, IlPerRilascioAvviatoDalLanciatoreAvviaIlCADNascosto) {
    autocad2010();
    // These two settings are what the launcher leaves to the process it starts: where the
    // installation is, and that the launcher has run. Without the second the load would stop with
    // error 001.
    ScriviImpostazione(imp::AnuloCAD_Path, inst.string() + "/");
    ScriviImpostazione(imp::Primo, "1");
    ScriviImpostazione(imp::AutoCADScelto, "AutoCAD 2010 Italiano");
    // The direct start is off on purpose: the per-release process must start the host at once all
    // the same, because the user has already pressed the start in the launcher.
    ScriviImpostazione(imp::AvvioDiretto, "0");
    AnuloCAD& f = finestra(perRilascio({"/progetti/rotatoria", "nord.anu"}));
    f.Form_Load();

    EXPECT_TRUE(amb.messaggi->shown().empty());
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
    const auto& a = stato().Ambiente;
    EXPECT_EQ(a.PercorsoApp, inst.string() + "/");
    // The arguments are joined with one space, "/progetti/rotatoria" and "nord.anu" giving a
    // single path, so an unquoted file name containing a space still reaches its file.
    EXPECT_EQ(a.FileDaAprire, "/progetti/rotatoria nord.anu");
    EXPECT_EQ(fs::path(os::installationFolder()), inst);
    // The start pressed at once, the window never shown, kept as the owner.
    ASSERT_EQ(avviiHost.size(), 1u);
    EXPECT_EQ(avviiHost[0], &f);
    EXPECT_FALSE(visibileAllAvvio);
    EXPECT_FALSE(f.isVisible());
    // Though never shown, the window has to stay alive and registered, because later windows take
    // it as their owner.
    EXPECT_EQ(FinestraAvvio(), f.Finestra());
    EXPECT_EQ(f.VoceScelta(), "AutoCAD 2010 Italiano");
    EXPECT_EQ(LeggiImpostazione(imp::AutoCADScelto), "AutoCAD 2010 Italiano");
    EXPECT_EQ(LeggiImpostazione(imp::Prodotto), "AutoCAD 2010 Italiano");
    EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "0");
    EXPECT_FALSE(f.ProgrammaTerminato());
}

TEST_F(FinestraAnuloCAD, APerManoDopoUnLanciatoreFinitoConUnMessaggio) {
    // The launcher ended through a message after it had set "Primo" (no host
    // installed, say): the settings file holds what it left, written here by hand.
    const fs::path file = amb.cartella / "config" / "AnuloCAD 2014.ini";
    // Written as raw text, not through the settings functions, to fix the form found on disk: the
    // space in the key is escaped as %20, while the value keeps its own.
    tocca(file, "[StartUp]\nAnuloCAD_Path=" + inst.string() +
                    "/\nPrimo=1\nSecondo=0\nAutoCAD%20Scelto=CAD integrato AnuloCAD 2014 - "
                    "Italiano\n");
    AnuloCAD& f = finestra(perRilascio());
    f.Form_Load();
    for (const auto& m : amb.messaggi->shown())
        ADD_FAILURE() << "unexpected message: " << m.text;
    EXPECT_FALSE(f.ProgrammaTerminato());
    // The load looks only at "Primo", so a process started by hand passes as if the launcher had
    // started it. With the setting absent, the same start ends with error 001 in the refusals
    // table.
    ASSERT_EQ(avviiHost.size(), 1u); // the host start pressed at once
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
}

TEST_F(FinestraAnuloCAD, AvvioDirettoDelLanciatore) {
    // The per-release executable of the stored entry, a witness of how it was started.
    autocad2010();
    const fs::path uscita = amb.cartella / "avviato.txt";
    // A shell script takes the place of the executable and writes its arguments to a file, without
    // a final newline. Its name must be Qv_2010, the executable the launcher picks for the stored
    // 2010 entry.
    tocca(inst / "Exe" / "Qv_2010", "#!/bin/sh\nprintf '%s' \"$*\" > '" + uscita.string() + "'\n");
    ::chmod((inst / "Exe" / "Qv_2010").c_str(), 0755);
    ScriviImpostazione(imp::AvvioDiretto, "1");
    ScriviImpostazione(imp::AutoCADScelto, "AutoCAD 2010 Italiano");

    AnuloCAD& f = finestra(lanciatore({"/progetti/nord.anu"}));
    // With the direct start on, the launcher's load starts the other process and ends the program
    // itself, so leaving by exception is the success here.
    EXPECT_THROW(f.Form_Load(), os::ProgramEnded);
    EXPECT_TRUE(amb.messaggi->shown().empty()); // no question, no message
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.ChkDiretto->isChecked());
    EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "1");
    EXPECT_EQ(LeggiImpostazione(imp::Prodotto), "AutoCAD 2010 Italiano");
    // The script runs on its own time, so the file is polled: at most 500 pauses of 10 ms, about 5
    // seconds. The loop waits for ".anu" and not just for the file, which the shell creates empty
    // before printf writes to it.
    std::string letto;
    for (int i = 0; i < 500 && letto.find(".anu") == std::string::npos; ++i) {
        ::usleep(10000);
        if (const auto r = os::readFile(uscita.string(), 4096)) letto = r.content;
    }
    EXPECT_EQ(letto, "/progetti/nord.anu");
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1"); // for the process just started
}

TEST_F(FinestraAnuloCAD, SeparatoriSecondoLaLinguaDellUtente) {
    // errato is the separator a user may type by mistake, the other one of the pair; codice is the
    // character code of the right one, 44 for the comma and 46 for the point.
    struct Caso {
        const char* locale;
        const char* separatore;
        const char* errato;
        int codice;
    };
    const Caso casi[] = {{"it_IT", ",", ".", 44}, {"en_US", ".", ",", 46}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.locale);
        // In force for one round only, and set before the load, which is when the separators are
        // taken from the locale.
        os::ScopedLocale lingua(c.locale);
        AzzeraStrettaDiMano();
        lanciatoreAperto();
        const auto& a = stato().Ambiente;
        EXPECT_EQ(a.SeparatoreDecimale, c.separatore);
        EXPECT_EQ(a.SeparatoreErrato, c.errato);
        EXPECT_EQ(a.CodSeparatoreDecimale, c.codice);
    }
}

TEST_F(FinestraAnuloCAD, OpzioniConLeFigureEColPulsante) {
    AnuloCAD& f = lanciatoreAperto();
    // Checks together everything that depends on the toggle, so that no path can leave the frame,
    // the width, the two pictures and the button's caption in disagreement.
    const auto aperte = [&f](bool si) {
        EXPECT_EQ(f.FrameOpzioni->isVisible(), si);
        // At 15 twips to the pixel, 7500 twips make 500 pixels; the open window is 120 pixels
        // wider, that is 9300 twips.
        EXPECT_EQ(f.width(), si ? 620 : 500);
        EXPECT_EQ(f.img_apri->isVisible(), !si);
        EXPECT_EQ(f.img_chiudi->isVisible(), si);
        EXPECT_EQ(f.BtnOpzioni->text().toStdString(), si ? "<< &Opzioni" : "&Opzioni >>");
        EXPECT_EQ(f.BtnOpzioni->toolTip().toStdString(),
                  si ? " Nasconde le opzioni software disponibili "
                     : " Visualizza le opzioni software disponibili ");
    };
    QTest::mouseClick(f.img_apri, Qt::LeftButton);
    aperte(true);
    // The frame lies beyond 7500 twips: only the wider window uncovers it.
    EXPECT_GE(f.FrameOpzioni->x(), 500);
    EXPECT_LE(f.FrameOpzioni->geometry().right(), 620);
    prova::salvaFinestra(f, "AnuloCAD_opzioni");
    QTest::mouseClick(f.img_chiudi, Qt::LeftButton);
    aperte(false);
    f.BtnOpzioni->click();
    aperte(true);
    f.BtnOpzioni->click();
    aperte(false);
    // A picture and the button one after the other agree on what is shown.
    QTest::mouseClick(f.img_apri, Qt::LeftButton);
    // The picture opened the options, so the button must now close them. If each kept its own idea
    // of the state, this click would open them a second time.
    f.BtnOpzioni->click();
    aperte(false);
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

TEST_F(FinestraAnuloCAD, LaDomandaDellAvvioDiretto) {
    AnuloCAD& f = lanciatoreAperto();
    const auto domanda =
        "Attivando questa opzione AnuloCAD ed AutoCAD saranno avviati direttamente evitando il "
        "dialog di avvio iniziale.\r\rPer attivare nuovamente il dialog di avvio iniziale "
        "bisognerà disabilitare l'opzione nelle \"Preferenze\" di  AnuloCAD.\r\rSi desidera "
        "continuare?";
    // The answer is queued before the click, because the question is asked and answered inside it.
    amb.messaggi->answer(os::mb::No);
    QTest::mouseClick(f.ChkDiretto, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(ultimoMessaggio()->text, domanda);
    EXPECT_EQ(ultimoMessaggio()->flags, 292);
    EXPECT_EQ(ultimoMessaggio()->title, " Informazione");
    // The click ticks the box before the question is asked, so a No has to take the tick back.
    // That must not raise a second question, and the stored value must be 0.
    EXPECT_FALSE(f.ChkDiretto->isChecked());
    EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "0");

    amb.messaggi->answer(os::mb::Yes);
    QTest::mouseClick(f.ChkDiretto, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi->shown().size(), 2u);
    EXPECT_TRUE(f.ChkDiretto->isChecked());
    EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "1");

    // Unchecking asks nothing.
    QTest::mouseClick(f.ChkDiretto, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi->shown().size(), 2u);
    EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "0");
}

TEST_F(FinestraAnuloCAD, IlRipristinoRiportaLeOpzioniAiValoriOriginali) {
    AnuloCAD& f = lanciatoreAperto();
    amb.messaggi->answer(os::mb::Yes); // the direct start ticked by the user
    QTest::mouseClick(f.ChkDiretto, Qt::LeftButton);
    // Start options and toolbar position together, each written with a value of the user's, to
    // show that the reset covers more than what this window displays.
    const std::pair<Impostazione, const char*> scelte[] = {
        {imp::Ribbon, "1"},        {imp::CaricaTemplate, "1"}, {imp::PathTemplate, "/m/a.dwt"},
        {imp::UserPath2, "/dati"}, {imp::Intro, "0"},          {imp::TempoAttesa, "90"},
        {imp::Left, "120"},        {imp::DockStatus, "2"},
    };
    for (const auto& [chiave, valore] : scelte)
        ScriviImpostazione(chiave, valore);
    // Kept to prove later that the reset leaves the installation path alone: it is no option, and
    // without it a per-release executable would not find its installation.
    const std::string percorso = LeggiImpostazione(imp::AnuloCAD_Path);

    // No: nothing changes.
    amb.messaggi->clear();
    amb.messaggi->answer(os::mb::No);
    QTest::mouseClick(f.Image8, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(ultimoMessaggio()->text,
              "Confermate il ripristino di tutti i parametri software ai valori originali ?");
    EXPECT_EQ(ultimoMessaggio()->flags, 4388);
    EXPECT_EQ(ultimoMessaggio()->title, " Richiesta");
    EXPECT_EQ(LeggiImpostazione(imp::Ribbon), "1");
    EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "1");

    // Yes: the options are back to their defaults and the user is told; the
    // window stays, and what is no option stays as it was.
    amb.messaggi->answer(os::mb::Yes);
    // The No went through the picture and the Yes goes through the button, so both ways to the
    // reset are covered.
    f.CmdReset->click();
    // Three since the list was cleared: the question answered No, the question answered Yes, and
    // the final notice.
    ASSERT_EQ(amb.messaggi->shown().size(), 3u);
    EXPECT_EQ(ultimoMessaggio()->text,
              "Le opzioni di avvio e la posizione della barra degli strumenti di AnuloCAD sono "
              "state riportate ai valori originali.");
    EXPECT_EQ(ultimoMessaggio()->flags, 4160);
    // The expected values come from the keys themselves, so a changed default needs no change
    // here.
    for (const auto& [chiave, valore] : scelte)
        EXPECT_EQ(LeggiImpostazione(chiave), chiave.predefinito) << chiave.chiave;
    EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "0");
    // The tick must follow the stored value at once; otherwise the open window would show a direct
    // start that is no longer set.
    EXPECT_FALSE(f.ChkDiretto->isChecked());
    EXPECT_FALSE(f.ProgrammaTerminato());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(LeggiImpostazione(imp::AnuloCAD_Path), percorso);
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
}

TEST_F(FinestraAnuloCAD, IlRipristinoCheNonPuoScrivereLoDice) {
    AnuloCAD& f = lanciatoreAperto();
    // The settings file made unwritable (a folder in its place).
    const std::string file = (amb.cartella / "config" / "AnuloCAD 2014.ini").string();
    // A folder with the file's name makes the write fail for root too. It is put there after the
    // load, which needs a working settings file to get this far.
    fs::remove(file);
    fs::create_directories(file);
    amb.messaggi->answer(os::mb::Yes);
    f.CmdReset->click();
    // The question and then the failure. The notice of success must not appear, since nothing was
    // stored.
    ASSERT_EQ(amb.messaggi->shown().size(), 2u);
    EXPECT_EQ(ultimoMessaggio()->text,
              "Il ripristino dei parametri software non è riuscito: il file delle impostazioni " +
                  file + " non può essere scritto.");
    EXPECT_EQ(ultimoMessaggio()->flags, 4112);
}

TEST_F(FinestraAnuloCAD, LaPaginaLocaleEIlManuale) {
    AnuloCAD& f = lanciatoreAperto();
    QTest::mouseClick(f.img_apri, Qt::LeftButton);
    // Missing page: the message, nothing opened.
    QTest::mouseClick(f.Image6, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi->shown().size(), 1u);
    EXPECT_EQ(ultimoMessaggio()->text,
              "Attenzione!\r\nFile non trovato.\r\nUna nuova installazione dovrebbe risolvere il "
              "problema, altrimenti contattare il rivenditore.");
    EXPECT_EQ(ultimoMessaggio()->flags, 4112);
    EXPECT_EQ(ultimoMessaggio()->title, "Informazione");
    // The shell only records what it is asked to open, so an empty list means that no request was
    // made for the missing page.
    EXPECT_TRUE(amb.shell->opened.empty());

    // The installation's page (the folder's letter case does not matter).
    fs::create_directories(inst / "support");
    // The source folder is "Support" and the copy lies in "support": the page must be found under
    // the name the disk really has, and that is the path passed on.
    fs::copy_file(kInstallazioneReale / "Support" / "Qix in rete.htm",
                  inst / "support" / "Qix in rete.htm");
    QTest::mouseClick(f.Image6, Qt::LeftButton);
    ASSERT_EQ(amb.shell->opened.size(), 1u);
    EXPECT_EQ(fs::path(amb.shell->opened[0]), inst / "support" / "Qix in rete.htm");
    EXPECT_EQ(amb.messaggi->shown().size(), 1u);

    // The user guide through the opener of the documents.
    tocca(inst / "Help" / "UserGuide.Pdf", "%PDF");
    // The picture and the button open the same guide, which brings the list from one entry to
    // three, the last two equal.
    QTest::mouseClick(f.Image5, Qt::LeftButton);
    f.CmdGuida->click();
    ASSERT_EQ(amb.shell->opened.size(), 3u);
    EXPECT_EQ(fs::path(amb.shell->opened[1]), inst / "Help" / "UserGuide.Pdf");
    EXPECT_EQ(amb.shell->opened[2], amb.shell->opened[1]);
}

TEST_F(FinestraAnuloCAD, InformazioniEPreferenzeModaliDiProprietaDellaFinestra) {
    AnuloCAD& f = lanciatoreAperto();
    QTest::mouseClick(f.img_apri, Qt::LeftButton);
    std::vector<std::string> aperte;
    // The modal window on screen, owned by the start-up window; then closed.
    const auto verifica = [&](QDialog& d) {
        aperte.push_back(d.objectName().toStdString());
        const auto voce = os::windowList().find(os::handleOf(d));
        // An unknown handle gives no entry, so the check on voce must come before the reads
        // through it. The owner has to be the start-up window, or the modal window could end up
        // behind it.
        EXPECT_TRUE(voce && voce->visible && voce->owner == f.Finestra());
        EXPECT_TRUE(d.isModal());
        // Needed for the test to go on: the click that opened a modal window returns only when
        // that window is closed.
        d.close();
    };
    // Set before each click, because once the modal window is open the test's own lines do not run
    // until it closes.
    prova::quandoModale<AnuloCADInfo>(verifica);
    QTest::mouseClick(f.Image9, Qt::LeftButton);
    prova::quandoModale<AnuloOpzioni>(verifica);
    QTest::mouseClick(f.Image7, Qt::LeftButton);
    prova::quandoModale<AnuloCADInfo>(verifica);
    f.BtnInfo->click();
    prova::quandoModale<AnuloOpzioni>(verifica);
    f.CmdPref->click();
    EXPECT_EQ(aperte, (std::vector<std::string>{"AnuloCADInfo", "AnuloOpzioni", "AnuloCADInfo",
                                                "AnuloOpzioni"}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

TEST_F(FinestraAnuloCAD, ChiudereAzzeraLaStrettaDiManoEFinisce) {
    const std::function<void(AnuloCAD&)> modi[] = {
        [](AnuloCAD& f) { QTest::mouseClick(f.Image3, Qt::LeftButton); },
        [](AnuloCAD& f) { f.BtnChiudi->click(); },
        [](AnuloCAD& f) { QTest::keyClick(&f, Qt::Key_Escape); },
        [](AnuloCAD& f) { f.close(); }, // the window's close box
    };
    for (const auto& chiudi : modi) {
        // The launcher's load does not set this half. Writing 1 beforehand makes sure that the 0
        // found later comes from the closing.
        ScriviImpostazione(imp::Secondo, "1");
        AnuloCAD& f = lanciatoreAperto();
        ASSERT_EQ(LeggiImpostazione(imp::Primo), "1");
        chiudi(f);
        // Closing ends the program with code 0 without throwing, unlike a refused load, so the
        // window can still be questioned. Other tests expect this same result to be false while
        // the program runs on.
        EXPECT_EQ(f.ProgrammaTerminato(), 0);
        EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
        EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
    }
    EXPECT_TRUE(amb.messaggi->shown().empty());
}

TEST_F(FinestraAnuloCAD, ChiudereMentreUnAltraSessioneLavoraLasciaLaStrettaDiMano) {
    AnuloCAD& f = lanciatoreAperto();
    // Meanwhile a per-release executable, started by hand, passed the handshake.
    ScriviImpostazione(imp::Secondo, "1");
    // This announcement is the difference from the test above: with another session at work,
    // closing the launcher must not clear the handshake that session relies on.
    prova::annunciaPerConto(altroProcesso(), "Sessione AnuloCAD");
    f.BtnChiudi->click();
    EXPECT_EQ(f.ProgrammaTerminato(), 0);
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
}

TEST_F(FinestraAnuloCAD, InvioOLaFiguraAvviano) {
    // The launcher's start: the stored entry has no executable in this installation.
    const std::function<void(AnuloCAD&)> modi[] = {
        [](AnuloCAD& f) { QTest::mouseClick(f.Image2, Qt::LeftButton); },
        [](AnuloCAD& f) { QTest::keyClick(&f, Qt::Key_Return); },
    };
    for (const auto& avvia : modi) {
        amb.messaggi->clear();
        // The previous round left "Primo" at 1, as each launcher load does.
        AzzeraStrettaDiMano();
        AnuloCAD& f = lanciatoreAperto();
        avvia(f);
        EXPECT_EQ(f.ProgrammaTerminato(), 0);
        ASSERT_EQ(amb.messaggi->shown().size(), 1u);
        // The Exe folder of the fixture is empty, so the start looks for Qv_2014, the executable
        // of the built-in 2014 entry, and reports its full path. Only the beginning of the message
        // is compared.
        EXPECT_TRUE(ultimoMessaggio()->text.starts_with("Il file di risorsa " + inst.string() +
                                                        "/Exe/Qv_2014 non è stato trovato."))
            << ultimoMessaggio()->text;
        // The choice is stored even though the start failed, so the next launch proposes the same
        // entry.
        EXPECT_EQ(LeggiImpostazione(imp::AutoCADScelto), "CAD integrato AnuloCAD 2014 - Italiano");
        EXPECT_EQ(LeggiImpostazione(imp::AvvioDiretto), "0");
    }
}

TEST_F(FinestraAnuloCAD, SenzaFigureLaFinestraFunzionaConLeDidascalie) {
    // Removes only the link made by the fixture: fs::remove does not follow it, and the real
    // pictures stay where they are.
    fs::remove(inst / "Image");
    AnuloCAD& f = lanciatoreAperto();
    EXPECT_TRUE(f.Image1->pixmap().isNull());
    // Without its picture a button falls back on a caption, so the user can still tell what it
    // does.
    EXPECT_EQ(f.Image2->text().toStdString(), "Avvia");
    EXPECT_TRUE(f.Image2->icon().isNull());
    QTest::mouseClick(f.img_apri, Qt::LeftButton);
    EXPECT_TRUE(f.FrameOpzioni->isVisible());
}
