// The built-in host found by detection as an installation: its record made
// from the installation folder's machine keys and the first start's per-user
// keys, listed first, prepared and activated like any host, and started with
// the host command line of its row, reading the profile just written.
#include "avvio/profilo_dedicato.h"
#include "avvio/riga_comando_host.h"
#include "avvio/rilevamento_host.h"
#include "data/testi.h"
#include "platform/cad/document_state.h"
#include "platform/cad/dxf.h"
#include "platform/host/host_installation.h"
#include "platform/host/host_start.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "prova_host.h"
#include "support/finestre_prova.h"

#include <QString>

using namespace anulo;
using os::Hive;
namespace fs = std::filesystem;

namespace {

class CADIntegrato : public prova::ProvaHost {
protected:
    const fs::path installazione = prova::cartellaInstallazioneReale();
    RilevamentoHost ril;
};

} // namespace

TEST_F(CADIntegrato, LaPrimaRigaSuUnaConfigurazioneNuova) {
    // Another host installed beside it comes after it.
    pianta(AutoCADFinto{});
    const host::InstallationRecord rec = host::recordInstallation(installazione.string());
    EXPECT_TRUE(rec.machineKeys) << rec.problem;
    EXPECT_TRUE(rec.userKeysWritten);
    EXPECT_TRUE(rec.problem.empty()) << rec.problem;

    ril.Rileva();
    ASSERT_EQ(ril.Tabella.size(), 2u);
    const RigaCAD& r = ril.Tabella[0];
    EXPECT_EQ(r.NomeVisualizzato, "CAD integrato AnuloCAD 2014 - Italiano");
    EXPECT_EQ(ril.Tabella[1].NomeVisualizzato, "AutoCAD 2010 Italiano");
    // It says what it is, and carries the release token of the tables that
    // choose executable, automation identifier and axis type, past its first character.
    EXPECT_FALSE(ContieneSenzaMaiuscole(r.NomeVisualizzato, "AutoCAD"));
    EXPECT_FALSE(ContieneSenzaMaiuscole(r.NomeVisualizzato, "Bricscad"));
    EXPECT_NE(r.NomeVisualizzato.find("2014", 1), std::string::npos);
    EXPECT_EQ(r.Tipo, TipoHost::Integrato);
    EXPECT_EQ(r.NomeExe, host::kHostExecutable);
    EXPECT_EQ(r.ChiaveProdotto, host::kHostProductKey);
    EXPECT_EQ(r.Lingua, "Italiano");
    EXPECT_EQ(r.ProfiloCorrente, host::kHostFirstProfile);
    EXPECT_TRUE(fs::equivalent(r.CartellaInstallazione, installazione / "CAD integrato"));
    EXPECT_TRUE(r.CartellaInstallazione.ends_with("/"));
    EXPECT_TRUE(messaggi->shown().empty());
}

TEST_F(CADIntegrato, LeChiaviDelleInstallazioneEDellUtente) {
    const auto machine = [](const char* nome) {
        return os::registry().readText(Hive::LocalMachine, host::kHostProductKey, nome);
    };
    ASSERT_TRUE(host::recordInstallation(installazione.string()).machineKeys);
    const auto utente = valori(Hive::CurrentUser, host::kHostReleaseKey);
    EXPECT_EQ(machine("ProductName"), "CAD integrato AnuloCAD 2014");
    const std::string cartellaUtente = host::hostUserFolder();
    EXPECT_TRUE(fs::is_directory(cartellaUtente + "Support"));
    EXPECT_EQ(utente, (std::vector<std::string>{
                          " | CurVer = it_IT",
                          "it_IT | LocalRootFolder = " + cartellaUtente,
                          "it_IT | RoamableRootFolder = " + cartellaUtente,
                          "it_IT\\FixedProfile\\General | ProfileStorage = " + cartellaUtente +
                              "Support/Profiles/FixedProfile.aws",
                          "it_IT\\Profiles | @ = <<Profilo senza nome>>",
                      }));

    // Later starts leave the user's keys as the user (or the program) left them,
    // and bring back the machine keys the installation holds.
    const std::string profili = std::string(host::kHostProductKey) + "\\Profiles";
    scrivi(Hive::CurrentUser, profili, "", "AnuloCAD2014");
    scrivi(Hive::LocalMachine, host::kHostProductKey, "InstallDir", "/altrove/");
    os::registry().deleteValue(Hive::LocalMachine, host::kHostProductKey, "Language");
    const host::InstallationRecord di_nuovo = host::recordInstallation(installazione.string());
    EXPECT_TRUE(di_nuovo.machineKeys);
    EXPECT_FALSE(di_nuovo.userKeysWritten);
    EXPECT_EQ(os::registry().readText(Hive::CurrentUser, profili, ""), "AnuloCAD2014");
    EXPECT_TRUE(fs::equivalent(machine("InstallDir"), installazione / "CAD integrato"));
    EXPECT_EQ(machine("Language"), "Italiano");
    // Nothing that differs: the registry file is not written again.
    const auto scritto = fs::last_write_time(os::Registry::defaultFile());
    const std::string prima = contenutoRegistro();
    host::recordInstallation(installazione.string());
    EXPECT_EQ(contenutoRegistro(), prima);
    EXPECT_EQ(fs::last_write_time(os::Registry::defaultFile()), scritto);
}

TEST_F(CADIntegrato, SenzaLeChiaviDellInstallazioneNonCè) {
    const fs::path vuota = dir / "installazione senza chiavi";
    fs::create_directories(vuota / "CAD integrato");
    const host::InstallationRecord rec = host::recordInstallation(vuota.string());
    EXPECT_FALSE(rec.machineKeys);
    EXPECT_TRUE(rec.userKeysWritten);
    EXPECT_NE(rec.problem.find("non è stato trovato"), std::string::npos) << rec.problem;
    // A file without the host's key gives no machine keys either.
    ASSERT_TRUE(os::writeFileAtomically(
        (vuota / host::kMachineKeysFile).string(),
        "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Altro]\n"
        "\"InstallDir\"=\"/x/\"\n"));
    EXPECT_FALSE(host::recordInstallation(vuota.string()).machineKeys);
    EXPECT_FALSE(os::registry().keyExists(Hive::LocalMachine, "Software\\Altro"));

    EXPECT_THROW(ril.Rileva(), os::ProgramEnded);
    EXPECT_TRUE(ril.Tabella.empty());
    EXPECT_EQ(messaggi->shown().size(), 1u);
}

TEST_F(CADIntegrato, SiAvviaColProfiloPreparato) {
    prova::applicazioneQt();
    stato().Ambiente.PercorsoApp = installazione.string() + "/";
    host::recordInstallation(installazione.string());
    // A folder of the user's own, and a command in each folder the profile names.
    const fs::path extra = dir / "comandi miei";
    fs::create_directories(extra);
    ASSERT_TRUE(
        os::writeFileAtomically((extra / "extra.comandi").string(), "ComandoExtra = USERI2 3\n"));
    ASSERT_TRUE(os::writeFileAtomically(host::hostUserFolder() + "Support/utente.comandi",
                                        "ComandoUtente = USERI2 5\n"));
    ScriviImpostazione(imp::UserPath2, extra.string());

    ril.Rileva();
    ASSERT_FALSE(ril.Tabella.empty());
    const std::string voce = ril.Tabella[0].NomeVisualizzato;
    ScriviImpostazione(imp::AutoCADScelto, voce);
    const RigaCAD riga = PreparaProfiloDedicato(ril.Tabella, voce);
    AttivaProfiloDedicato(riga);
    EXPECT_TRUE(messaggi->shown().empty()); // nothing to configure on a fresh machine
    EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), host::kHostFirstProfile);

    const std::string comando = RigaComandoHost(riga);
    EXPECT_EQ(comando, "\"" + riga.CartellaInstallazione + "CAD integrato.Exe\" /nologo /t \"" +
                           installazione.string() + "/Dwt\\AnuloCAD 2014.Dwt\" /p AnuloCAD2014");
    host::HostStartOptions opzioni;
    opzioni.show = false;
    auto h = host::startHost(comando, opzioni);

    EXPECT_TRUE(h->startMessages().empty());
    EXPECT_TRUE(
        fs::equivalent(h->window().templatePath(), installazione / "Dwt" / "AnuloCAD 2014.dxf"));
    ASSERT_EQ(h->application().Documents().Count(), 1);
    EXPECT_NE(h->application().ActiveDocument().state()->dxfKept, nullptr); // the template's copy
    EXPECT_TRUE(fs::equivalent(h->profile().templateFolder, installazione / "Dwt"));
    // The profile's support path, in its order: the program's folder, the
    // user's extra one, the user's own, the host's (missing ones are skipped).
    const auto& cartelle = h->profile().supportFolders;
    ASSERT_EQ(cartelle.size(), 8u);
    EXPECT_TRUE(fs::equivalent(cartelle[0], installazione / "Support"));
    EXPECT_TRUE(fs::equivalent(cartelle[1], extra));
    EXPECT_TRUE(fs::equivalent(cartelle[2], host::hostUserFolder() + "Support"));
    EXPECT_EQ(fs::path(cartelle[3]), installazione / "CAD integrato" / "Support");
    EXPECT_EQ(fs::path(cartelle[7]), installazione / "CAD integrato" / "Support" / "Color");
    for (const char* c : {"AnuloInserisci", "ComandoExtra", "ComandoUtente"})
        EXPECT_TRUE(h->window().hostCommands().find(c)) << c;

    // The next detection finds the program's profile current; the user's stays
    // the one to give back at quit.
    RilevamentoHost dopo;
    dopo.Rileva();
    EXPECT_EQ(dopo.Tabella[0].ProfiloCorrente, "AnuloCAD2014");
    PreparaProfiloDedicato(dopo.Tabella, voce);
    EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), host::kHostFirstProfile);
}

TEST(ModelloAvvio, QuelloDelleOpzioniSoloSeScelto) {
    struct Caso {
        const char* carica;
        const char* percorso;
        std::string atteso;
    };
    const std::string proprio = "/anulo/Dwt\\AnuloCAD 2014.Dwt";
    const Caso casi[] = {
        {nullptr, nullptr, proprio},
        {"1", "", proprio},
        {"1", "   ", proprio},
        {"0", "/modelli/mio.dwt", proprio},
        {"1", " /modelli/mio.dwt ", "/modelli/mio.dwt"},
    };
    const fs::path config = prova::cartellaVuota("avvio/ModelloAvvio");
    const std::string configPrima = std::getenv("ANULOCAD_CONFIG_DIR");
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.carica ? c.carica : "-") + (c.percorso ? c.percorso : "-"));
        fs::remove_all(config);
        setenv("ANULOCAD_CONFIG_DIR", config.c_str(), 1);
        AzzeraStato();
        stato().Ambiente.PercorsoApp = "/anulo/";
        if (c.carica) ScriviImpostazione(imp::CaricaTemplate, c.carica);
        if (c.percorso) ScriviImpostazione(imp::PathTemplate, c.percorso);
        EXPECT_EQ(ModelloAvvio(), c.atteso);
    }
    AzzeraStato();
    setenv("ANULOCAD_CONFIG_DIR", configPrima.c_str(), 1);
}

TEST_F(CADIntegrato, ModelloECartellaSceltiNelleOpzioni) {
    prova::applicazioneQt();
    stato().Ambiente.PercorsoApp = installazione.string() + "/";
    host::recordInstallation(installazione.string());
    // The user's template, named as the options' picker names it (".Dwt"),
    // with the ".dxf" the built-in host reads beside it.
    const fs::path cartellaModelli = dir / "Modelli Utente";
    fs::create_directories(cartellaModelli);
    {
        cad::Application scrittore;
        cad::Document d = scrittore.Documents().Add();
        d.Layers().Add("STRADE_UTENTE");
        cad::dxf::write(d, (cartellaModelli / "Mio Modello.dxf").string());
    }
    // A support folder as the picker leaves it: in lower case.
    const fs::path extra = dir / "Comandi Miei";
    fs::create_directories(extra);
    ASSERT_TRUE(
        os::writeFileAtomically((extra / "extra.comandi").string(), "ComandoExtra = USERI2 3\n"));
    ScriviImpostazione(imp::UserPath1, QString::fromStdString(extra.string()).toLower().toStdString());
    ScriviImpostazione(imp::CaricaTemplate, "1");
    ScriviImpostazione(imp::PathTemplate, (cartellaModelli / "Mio Modello.Dwt").string());

    ril.Rileva();
    ASSERT_FALSE(ril.Tabella.empty());
    const RigaCAD riga = PreparaProfiloDedicato(ril.Tabella, ril.Tabella[0].NomeVisualizzato);
    AttivaProfiloDedicato(riga);
    const std::string comando = RigaComandoHost(riga);
    EXPECT_NE(comando.find("/t \"" + (cartellaModelli / "Mio Modello.Dwt").string() + "\""),
              std::string::npos);
    host::HostStartOptions opzioni;
    opzioni.show = false;
    auto h = host::startHost(comando, opzioni);

    EXPECT_TRUE(h->startMessages().empty());
    EXPECT_TRUE(fs::equivalent(h->window().templatePath(), cartellaModelli / "Mio Modello.dxf"));
    ASSERT_EQ(h->application().Documents().Count(), 1);
    EXPECT_NO_THROW(h->application().ActiveDocument().Layers().Item("STRADE_UTENTE"));
    // The lower-case folder is the folder on disk, and its commands are there.
    EXPECT_TRUE(fs::equivalent(h->profile().supportFolders.at(1), extra));
    EXPECT_TRUE(h->window().hostCommands().find("ComandoExtra"));
}
