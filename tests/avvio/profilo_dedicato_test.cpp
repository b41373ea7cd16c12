// The dedicated host profile: the support path list, the profile storage path
// from its sources, "Errore 27" with nothing written, an entry no row has, the
// exact registry writes of preparation and activation, and the profile to
// give back at quit.
#include "avvio/profilo_dedicato.h"

#include "avvio/riga_comando_host.h"
#include "prova_host.h"

using namespace anulo;
using os::Hive;

namespace {

// The rows are built by hand and passed straight to PreparaProfiloDedicato, so each test decides
// separately what the row says and what the registry and the settings hold.
class ProfiloDedicato : public prova::ProvaHost {
protected:
    // The base set-up has to run first, since the program's folder is read from the shared state.
    // That path must end in a separator, because the tests append "Support" and "Dwt" to it
    // directly.
    void SetUp() override {
        ProvaHost::SetUp();
        app = stato().Ambiente.PercorsoApp;
    }
    // A row as detection records an AutoCAD of that year.
    static RigaCAD riga(const std::string& anno, const std::string& k2) {
        // Every registry key derives from k2, while the year goes only into the folder and the
        // displayed name. A test can therefore pair a year with the key of another release.
        RigaCAD r;
        r.NomeExe = "Acad.Exe";
        r.ChiaveProdotto = k2;
        r.Lingua = "Italiano";
        r.CartellaInstallazione = "C:\\Programmi\\AutoCAD " + anno + "\\";
        r.ChiaveProfili = k2 + "\\Profiles\\";
        r.ProfiloCorrente = "Mio";
        r.ChiaveFixedProfile = k2 + "\\FixedProfile\\";
        r.ChiaveProfiloDedicato = k2 + "\\Profiles\\AnuloCAD2014";
        r.NomeVisualizzato = "AutoCAD " + anno + " Italiano";
        r.ProfiloDedicato = "AnuloCAD2014";
        return r;
    }
    // The host's own folders close the expected support list. Their order counts, and the last one
    // also ends in a semicolon, because the tests compare the whole string.
    static std::string cartelleHost(const std::string& anno) {
        const std::string c = "C:\\Programmi\\AutoCAD " + anno + "\\";
        return c + "Support;" + c + "Fonts;" + c + "Help;" + c + "Express;" + c + "Support\\Color;";
    }
    // Reads back what preparation wrote under the dedicated profile's General key. The same helper
    // serves the values Acad and TemplatePath when their name is passed.
    static std::string supporto(const RigaCAD& r, const char* nome = "Support") {
        return os::registry().readText(Hive::CurrentUser, r.ChiaveProfiloDedicato + "\\General",
                                       nome);
    }

    const std::string k2014 = "Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D001:410";
    const std::string k2008 = "Software\\Autodesk\\AutoCAD\\R17.1\\ACAD-6001:410";
    std::string app;
};

} // namespace

TEST_F(ProfiloDedicato, ListaDeiPercorsiDiSupporto) {
    struct Caso {
        const char* cosa;
        std::array<const char*, 4> utente; // UserPath1..4
        const char* profileStorage;        // in the fixed profile; nullptr: none
        // Each non-empty user path is followed by a semicolon, then comes the Support folder taken
        // from the profile storage with a semicolon of its own. That last semicolon stays when
        // there is no such folder: with D:\Uno alone the piece is "D:\Uno;;".
        std::string atteso;                // between the program's folder and the host's
    };
    // The storage path is cut after a folder called Support in any letter case, and the result is
    // spelled "Support": "...\ita\SUPPORT\Profiles\FixedProfile.aws" gives "...\ita\Support".
    // Forward slashes work too. The name must be a whole folder, so C:\MySupport\x.aws yields
    // nothing.
    const Caso casi[] = {
        {"nulla", {"", "", "", ""}, nullptr, ";"},
        {"un vuoto",
         {"D:\\Uno", "", "D:\\Tre", "D:\\Quattro"},
         nullptr,
         "D:\\Uno;D:\\Tre;D:\\Quattro;;"},
        {"cartella dell'utente",
         {"", "", "", ""},
         "C:\\Utenti\\u\\AppData\\Roaming\\Autodesk\\AutoCAD 2008\\R17.1\\ita\\SUPPORT\\"
         "Profiles\\FixedProfile.aws",
         "C:\\Utenti\\u\\AppData\\Roaming\\Autodesk\\AutoCAD 2008\\R17.1\\ita\\Support;"},
        {"cartella nativa",
         {"", "", "", ""},
         "/home/u/.config/CAD/Support/Profili.aws",
         "/home/u/.config/CAD/Support;"},
        {"senza Support", {"D:\\Uno", "", "", ""}, "C:\\Profili\\FixedProfile.aws", "D:\\Uno;;"},
        {"Support solo dentro un nome", {"", "", "", ""}, "C:\\MySupport\\x.aws", ";"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        // The registry is emptied on each pass, otherwise a ProfileStorage written by one case
        // would still be found by the next case that has none.
        svuotaRegistro();
        // Empty user paths are written as well, so that they replace the values the previous case
        // stored.
        ScriviImpostazione(imp::UserPath1, c.utente[0]);
        ScriviImpostazione(imp::UserPath2, c.utente[1]);
        ScriviImpostazione(imp::UserPath3, c.utente[2]);
        ScriviImpostazione(imp::UserPath4, c.utente[3]);
        ScriviImpostazione(imp::AutoCADScelto, "AutoCAD 2008 Italiano");
        const RigaCAD r = riga("2008", k2008);
        // With nullptr the value is left absent, which is different from storing an empty text.
        if (c.profileStorage)
            scrivi(Hive::CurrentUser, k2008 + "\\FixedProfile\\General", "ProfileStorage",
                   c.profileStorage);
        PreparaProfiloDedicato({r}, r.NomeVisualizzato);
        const std::string lista = app + "Support;" + c.atteso + cartelleHost("2008");
        EXPECT_EQ(supporto(r), lista);
        // Acad carries the same list as Support, while TemplatePath is the program's Dwt folder
        // without a closing separator.
        EXPECT_EQ(supporto(r, "Acad"), lista);
        EXPECT_EQ(supporto(r, "TemplatePath"), app + "Dwt");
        EXPECT_TRUE(messaggi->shown().empty());
    }
}

// ProfileStorage is looked up in the fixed profile first and then in the user's current profile.
// What ends up in the settings is the path with its placeholder already expanded.
TEST_F(ProfiloDedicato, LeFontiDelPercorsoDelProfilo) {
    setenv("USERPROFILE", "C:\\Utenti\\Anna", 1);
    const std::string fisso = k2014 + "\\FixedProfile\\General";
    // "Mio" has to match the ProfiloCorrente that riga() fills in, since the second source is the
    // profile named by the row.
    const std::string corrente = k2014 + "\\Profiles\\Mio\\General";
    struct Caso {
        const char* cosa;
        const char* nelFisso;
        const char* nelCorrente;
        const char* atteso;
    };
    // The %UserProfile% placeholder is replaced in any letter case and at each occurrence. The
    // last case is not a usable path; it has two placeholders to show that replacement does not
    // stop at the first.
    const Caso casi[] = {
        {"il profilo fisso prima", "C:\\F\\Support\\f.aws", "C:\\C\\Support\\c.aws",
         "C:\\F\\Support\\f.aws"},
        {"poi il profilo corrente", nullptr, "C:\\C\\Support\\c.aws", "C:\\C\\Support\\c.aws"},
        {"segnaposto in minuscole", "%userprofile%\\AppData\\Support\\f.aws", nullptr,
         "C:\\Utenti\\Anna\\AppData\\Support\\f.aws"},
        {"segnaposto due volte", "%UserProfile%\\a;%USERPROFILE%\\Support", nullptr,
         "C:\\Utenti\\Anna\\a;C:\\Utenti\\Anna\\Support"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        svuotaRegistro();
        ScriviImpostazione(imp::AutoCADScelto, "AutoCAD 2014 Italiano");
        if (c.nelFisso) scrivi(Hive::CurrentUser, fisso, "ProfileStorage", c.nelFisso);
        if (c.nelCorrente) scrivi(Hive::CurrentUser, corrente, "ProfileStorage", c.nelCorrente);
        // The two root folders sit directly under the product key, not under a profile.
        scrivi(Hive::CurrentUser, k2014, "RoamableRootFolder", "C:\\R\\");
        scrivi(Hive::CurrentUser, k2014, "LocalRootFolder", "C:\\L\\");
        const RigaCAD r = riga("2014", k2014);
        PreparaProfiloDedicato({r}, r.NomeVisualizzato);
        EXPECT_EQ(LeggiImpostazione(imp::ProfileStorage), c.atteso);
        EXPECT_EQ(LeggiImpostazione(imp::RoamableRootFolder), "C:\\R\\");
        EXPECT_EQ(LeggiImpostazione(imp::LocalRootFolder), "C:\\L\\");
        // The TemplatePath setting is the local root plus "Template", so "C:\L\" gives
        // "C:\L\Template". It is distinct from the registry value of the same name in the
        // dedicated profile, which points to the program's Dwt folder.
        EXPECT_EQ(LeggiImpostazione(imp::TemplatePath), "C:\\L\\Template");
        EXPECT_TRUE(messaggi->shown().empty());
    }
    // The environment belongs to the whole process, so the variable would otherwise reach the
    // tests that run afterwards.
    unsetenv("USERPROFILE");
}

TEST_F(ProfiloDedicato, Errore27PerAnnoSenzaScrivereNulla) {
    for (const char* anno : {"2010", "2011", "2012", "2013", "2014"}) {
        SCOPED_TRACE(anno);
        svuotaRegistro();
        messaggi->clear();
        // The stored settings live here, apart from the registry. Without removing them, values
        // from an earlier pass would spoil the check for absent settings below.
        std::filesystem::remove_all(dir / "config");
        const std::string k2 = std::string("Software\\Autodesk\\AutoCAD\\R\\") + anno;
        scrivi(Hive::CurrentUser, k2 + "\\Profiles", "", "Mio");
        ScriviImpostazione(imp::AutoCADScelto, std::string("AutoCAD ") + anno + " Italiano");
        // Taken after the test's own writes and before the call, so that any difference found
        // later comes from the preparation.
        const std::string registro = contenutoRegistro();
        const RigaCAD r = riga(anno, k2);
        EXPECT_THROW(PreparaProfiloDedicato({r}, r.NomeVisualizzato), os::ProgramEnded);
        // An assertion that stops the test, because the next lines index the first message.
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_EQ(messaggi->shown()[0].text,
                  std::string("Errore 27. Non è stato possibile rilevare AutoCAD ") + anno +
                      "\r\rAvviare AutoCAD " + anno +
                      ", chiuderlo e riprovare ad avviare nuovamente AnuloCAD\r\rVerificare la "
                      "corretta installazione del software e nel caso il problema persistesse "
                      "contattare il servizio assistenza tecnica Qix");
        EXPECT_EQ(messaggi->shown()[0].flags, 4112);
        EXPECT_EQ(messaggi->shown()[0].title, " Informazione");
        EXPECT_EQ(contenutoRegistro(), registro);
        // The default "assente" tells a setting that was never written from one stored as empty,
        // which a plain read could not do.
        for (const auto& i :
             {imp::SupportPathBricscad, imp::Locale, imp::PathAutoCAD, imp::KeyRegistry,
              imp::Registry, imp::RegistryGeneral, imp::ProfileStorage})
            EXPECT_EQ(LeggiImpostazione(i, "assente"), "assente") << i.chiave;
    }
    // Without a stored choice every year's default names its year: 2010 is first.
    std::filesystem::remove_all(dir / "config");
    messaggi->clear();
    // The row and the requested entry both say 2012, yet the message names 2010: the year comes
    // from the stored AutoCADScelto, not from the row.
    const RigaCAD r = riga("2012", k2014);
    EXPECT_THROW(PreparaProfiloDedicato({r}, r.NomeVisualizzato), os::ProgramEnded);
    ASSERT_EQ(messaggi->shown().size(), 1u);
    EXPECT_TRUE(messaggi->shown()[0].text.starts_with(
        "Errore 27. Non è stato possibile rilevare AutoCAD 2010\r"));
}

// For these entries a missing storage path is no error. ProfileStorage is overwritten with an
// empty text, while the two root folders and TemplatePath keep what was stored before.
TEST_F(ProfiloDedicato, SenzaPercorsoPrima2010EBricscadNessunMessaggio) {
    ScriviImpostazione(imp::RoamableRootFolder, "vecchio R");
    ScriviImpostazione(imp::LocalRootFolder, "vecchio L");
    ScriviImpostazione(imp::TemplatePath, "vecchio T");
    ScriviImpostazione(imp::ProfileStorage, "vecchio P");
    for (const char* voce : {"AutoCAD 2008 Italiano", "Bricscad V13 - Italiano"}) {
        SCOPED_TRACE(voce);
        ScriviImpostazione(imp::AutoCADScelto, voce);
        RigaCAD r = riga("2008", k2008);
        // Only the displayed name changes between the passes; the keys remain those of the 2008
        // row.
        r.NomeVisualizzato = voce;
        PreparaProfiloDedicato({r}, voce);
        EXPECT_TRUE(messaggi->shown().empty());
        EXPECT_EQ(LeggiImpostazione(imp::ProfileStorage, "assente"), "");
        EXPECT_EQ(LeggiImpostazione(imp::RoamableRootFolder), "vecchio R");
        EXPECT_EQ(LeggiImpostazione(imp::LocalRootFolder), "vecchio L");
        EXPECT_EQ(LeggiImpostazione(imp::TemplatePath), "vecchio T");
    }
}

// The entry is matched against NomeVisualizzato before anything is written, so a failed match
// leaves both the registry and the stored original profile as they were.
TEST_F(ProfiloDedicato, VoceSenzaRigaNonAvvia) {
    const RigaCAD r = riga("2010", "Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:410");
    ScriviImpostazione(imp::ProfiloOriginale, "Mio");
    const std::string registro = contenutoRegistro();
    // Letter case counts; an empty table has no row at all.
    for (const TabellaCAD& t : {TabellaCAD{r}, TabellaCAD{}}) {
        // Cleared on each pass so that the count of one refers to this call alone.
        messaggi->clear();
        EXPECT_THROW(PreparaProfiloDedicato(t, "autocad 2010 italiano"), os::ProgramEnded);
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_EQ(messaggi->shown()[0].text,
                  "Attenzione, AnuloCAD non è riuscito ad avviare l'AutoCAD selezionato.");
        EXPECT_EQ(messaggi->shown()[0].flags, 16);
        EXPECT_EQ(messaggi->shown()[0].title, " Informazione");
        EXPECT_EQ(contenutoRegistro(), registro);
        EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), "Mio");
        EXPECT_EQ(LeggiImpostazione(imp::KeyRegistry, "assente"), "assente");
    }
}

TEST_F(ProfiloDedicato, ScrittureDiPreparazioneEAttivazione) {
    const std::string fisso = k2014 + "\\FixedProfile\\General";
    scrivi(Hive::CurrentUser, k2014 + "\\Profiles", "", "Mio");
    scrivi(Hive::CurrentUser, fisso, "ProfileStorage", "C:\\U\\Support\\f.aws");
    // Starts at 1 so that both halves of the test can be told apart: preparation must leave it,
    // activation must turn it to 0.
    scrivi(Hive::CurrentUser, fisso, "StartUp", "1");
    scrivi(Hive::CurrentUser, k2014, "RoamableRootFolder", "C:\\R\\");
    scrivi(Hive::CurrentUser, k2014, "LocalRootFolder", "C:\\L\\");
    ScriviImpostazione(imp::AutoCADScelto, "AutoCAD 2014 Italiano");
    ScriviImpostazione(imp::UserPath3, "D:\\Mie");
    // Placed first in the table, so the right row can only be found by its name and not by its
    // position.
    const RigaCAD altra = riga("2010", "Software\\Autodesk\\AutoCAD\\R18.0\\ACAD-8001:410");
    const RigaCAD r = riga("2014", k2014);

    const RigaCAD trovata = PreparaProfiloDedicato({altra, r}, "AutoCAD 2014 Italiano");
    EXPECT_EQ(trovata.ChiaveProdotto, k2014);
    // User paths 1, 2 and 4 are unset and leave no gap, and "C:\U\Support\f.aws" is cut to
    // "C:\U\Support".
    const std::string lista = app + "Support;D:\\Mie;C:\\U\\Support;" + cartelleHost("2014");
    // Preparation: the dedicated profile's three values and nothing else.
    EXPECT_EQ(valori(Hive::CurrentUser, k2014),
              (std::vector<std::string>{
                  " | LocalRootFolder = C:\\L\\",
                  " | RoamableRootFolder = C:\\R\\",
                  "FixedProfile\\General | ProfileStorage = C:\\U\\Support\\f.aws",
                  "FixedProfile\\General | StartUp = 1",
                  "Profiles | @ = Mio",
                  "Profiles\\AnuloCAD2014\\General | Acad = " + lista,
                  "Profiles\\AnuloCAD2014\\General | Support = " + lista,
                  "Profiles\\AnuloCAD2014\\General | TemplatePath = " + app + "Dwt",
              }));
    struct Atteso {
        Impostazione chiave;
        std::string valore;
    };
    // Registry holds the key of the dedicated profile and RegistryGeneral that of the fixed
    // profile, with its closing backslash. SupportPathBricscad must be stored even though it is
    // empty.
    const Atteso impostazioni[] = {
        {imp::ProfiloOriginale, "Mio"},
        {imp::SupportPathBricscad, ""},
        {imp::Locale, "Italiano"},
        {imp::RoamableRootFolder, "C:\\R\\"},
        {imp::LocalRootFolder, "C:\\L\\"},
        {imp::TemplatePath, "C:\\L\\Template"},
        {imp::PathAutoCAD, "C:\\Programmi\\AutoCAD 2014\\Acad.Exe"},
        {imp::KeyRegistry, k2014},
        {imp::Registry, k2014 + "\\Profiles\\AnuloCAD2014"},
        {imp::RegistryGeneral, k2014 + "\\FixedProfile\\"},
        {imp::ProfileStorage, "C:\\U\\Support\\f.aws"},
    };
    for (const auto& a : impostazioni)
        EXPECT_EQ(LeggiImpostazione(a.chiave, "assente"), a.valore) << a.chiave.chiave;

    // Activation: the start values of the fixed profile and the current profile.
    AttivaProfiloDedicato(trovata);
    const auto valore = [](const std::string& k, const char* n) {
        return os::registry().readText(Hive::CurrentUser, k, n, "assente");
    };
    EXPECT_EQ(valore(fisso, "StartUp"), "0");
    EXPECT_EQ(valore(fisso, "StartAr"), "0");
    // The unnamed value of Profiles names the current profile. Activation overwrites "Mio" here,
    // which is why preparation has to save it in ProfiloOriginale beforehand.
    EXPECT_EQ(valore(k2014 + "\\Profiles", ""), "AnuloCAD2014");
    // StartAr is created by activation and so comes last, and ProfileStorage is left in place.
    EXPECT_EQ(os::registry().valueNames(Hive::CurrentUser, fisso),
              (std::vector<std::string>{"ProfileStorage", "StartUp", "StartAr"}));

    // The template path is quoted because its file name contains a space; the profile name follows
    // /p without quotes.
    EXPECT_EQ(RigaComandoHost(trovata), "\"C:\\Programmi\\AutoCAD 2014\\Acad.Exe\" /nologo /t \"" +
                                            app + "Dwt\\AnuloCAD 2014.Dwt\" /p AnuloCAD2014");
}

TEST_F(ProfiloDedicato, ProfiloOriginaleDopoUnaChiusuraNonRegolare) {
    ScriviImpostazione(imp::AutoCADScelto, "AutoCAD 2008 Italiano");
    RigaCAD r = riga("2008", k2008);
    PreparaProfiloDedicato({r}, r.NomeVisualizzato);
    EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), "Mio");
    // The program's profile still current: the user's profile stored before stays.
    for (const char* lasciato : {"AnuloCAD2014", "anulocad2014"}) {
        // After an irregular exit the row reports the program's own profile as current. Storing
        // that name would lose the user's profile for good, so it is recognised in any letter case
        // and skipped.
        r.ProfiloCorrente = lasciato;
        PreparaProfiloDedicato({r}, r.NomeVisualizzato);
        EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), "Mio");
    }
    // Any other name is a real choice of the user and replaces the stored one.
    r.ProfiloCorrente = "Altro";
    PreparaProfiloDedicato({r}, r.NomeVisualizzato);
    EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), "Altro");
}
