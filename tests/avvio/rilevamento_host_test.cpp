// Host detection on registries planted as the hosts' setups leave them: the
// rows each detector accepts and refuses, the display names, the order of the
// passes, "Azzera Profilo", the fallback pass and its keys left alone, and
// the end of the program when no host is found.
#include "avvio/rilevamento_host.h"

#include "data/testi.h"
#include "prova_host.h"

#include <vector>

using namespace anulo;
using os::Hive;

namespace {

// Runs each test on a fresh detector over the base fixture's own registry. The tests plant keys,
// call either the whole detection or a single detector, then compare the rows left in the table.
class Rilevamento : public prova::ProvaHost {
protected:
    // Keeps the table's order, so comparing the result with a list checks which rows exist and
    // also the order they were added in.
    std::vector<std::string> nomi() const {
        std::vector<std::string> n;
        for (const auto& r : ril.Tabella)
            n.push_back(r.NomeVisualizzato);
        return n;
    }
    // The single detectors add to the table they find, while Rileva() starts it over: two runs in
    // one test give two rows, not four. A test that calls a detector repeatedly must therefore
    // clear the table or count the rows already there.
    RilevamentoHost ril;
};

} // namespace

// When the product name ends with " - " and the language, that tail gives way to a space and the
// language. Otherwise the language is simply appended. "AutoCAD 2010 - Italiano" has 23
// characters; the 11 of " - Italiano" go, leaving "AutoCAD 2010", and " Italiano" follows.
TEST(NomeVisualizzato, RegolaDelleRigheAutoCAD) {
    struct Caso {
        const char* prodotto;
        const char* lingua;
        const char* atteso;
    };
    // The tail must match in letter case too, so "italiano" stays and the language is added after
    // it. "Français" is 8 characters but 9 bytes in UTF-8, so a length counted in bytes would cut
    // in the wrong place. With "AutoCAD" twice, the tail would need 10 characters and the product
    // has 7.
    const Caso casi[] = {
        {"AutoCAD 2010 - Italiano", "Italiano", "AutoCAD 2010 Italiano"},
        {"AutoCAD 2010", "Italiano", "AutoCAD 2010 Italiano"},
        {"AutoCAD 2014 - Français", "Français", "AutoCAD 2014 Français"}, // characters, not bytes
        {"AutoCAD 2010 - italiano", "Italiano", "AutoCAD 2010 - italiano Italiano"},
        {"AutoCAD", "AutoCAD", "AutoCAD AutoCAD"}, // too short to lose " - " and the word
    };
    for (const auto& c : casi)
        EXPECT_EQ(NomeVisualizzatoAutoCAD(c.prodotto, c.lingua), c.atteso) << c.prodotto;
}

TEST_F(Rilevamento, RigheAutoCAD) {
    using A = AutoCADFinto;
    struct Caso {
        const char* cosa;
        A autocad;
        const char* anno;
        std::optional<std::string> nome; // nothing: no row
        std::string cartella;
        bool percorsiGrafici = false; // the driver's and the help's folders recorded
    };
    // Starts from the complete default installation and changes only what the case is about, so a
    // missing row can be put down to that one change.
    const auto con = [](auto modifica) {
        A a;
        modifica(a);
        return a;
    };
    // Removes both the folder and the language, which forces the detector onto its other sources.
    // The product name is a decoy: if it were read, it would show up in the row's name. The
    // expected names instead carry the year passed in and a language that goes with the end of the
    // CurVer, Italiano for ":410" and English for ":409".
    const auto senzaCartella = [](A& a, const char* release, const char* curVer) {
        a.release = release;
        a.curVer = curVer;
        a.location.reset();
        a.productName = "Da non leggere";
        a.language.reset();
    };
    const Caso casi[] = {
        {"completa", A{}, "2010", "AutoCAD 2010 Italiano", "C:\\Programmi\\AutoCAD 2010\\"},
        {"solo AcadLocation", con([](A& a) {
             a.location.reset();
             a.acadLocation = "D:\\Acad\\";
         }),
         "2010", "AutoCAD 2010 Italiano", "D:\\Acad\\"},
        {"profilo corrente illeggibile", con([](A& a) { a.profilo.reset(); }), "2010", {}, ""},
        {"prodotto non AutoCAD",
         con([](A& a) { a.productName = "Civil 3D 2010 - Italiano"; }),
         "2010",
         {},
         ""},
        {"prodotto in minuscole", con([](A& a) {
             a.productName = "autocad 2010 - English";
             a.language = "English";
         }),
         "2010", "autocad 2010 English", "C:\\Programmi\\AutoCAD 2010\\"},
        {"senza lingua", con([](A& a) { a.language.reset(); }), "2010", {}, ""},
        {"senza cartella", con([](A& a) { a.location.reset(); }), "2010", {}, ""},
        {"2014 dal driver grafico", con([&](A& a) { senzaCartella(a, "R19.1", "ACAD-D001:410"); }),
         "2014", "AutoCAD 2014 Italiano", "C:\\Programmi\\Autodesk\\AutoCAD 2014\\", true},
        {"2013 dal driver grafico", con([&](A& a) { senzaCartella(a, "R19.0", "ACAD-B001:409"); }),
         "2013", "AutoCAD 2013 English", "C:\\Programmi\\Autodesk\\AutoCAD 2013\\", true},
        {"2012 dalla guida", con([&](A& a) { senzaCartella(a, "R18.2", "ACAD-A001:410"); }), "2012",
         "AutoCAD 2012 Italiano", "C:\\AutoCAD 2012\\", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        // Without this, the release planted by the previous case would still be readable and could
        // give a row to a case that expects none.
        svuotaRegistro();
        const std::string k2 = pianta(c.autocad);
        // The folders of the graphics driver and of the help, below the release.
        if (c.percorsiGrafici) {
            // All three paths are planted for every case that needs them, each with a different
            // folder, so the expected folder also proves which source was read: this value for
            // R19.1, the one in GSHEIDI10 for R19.0 and "Help" for R18.2. The folder is what comes
            // before "\drv\" or "\HELP\", and "drv" and "Drv" both count: "C:\AutoCAD
            // 2012\HELP\acad.chm" gives "C:\AutoCAD 2012\".
            scrivi(Hive::CurrentUser, k2 + "\\3DGS Configuration", "CustomHeidiDriverPath",
                   "C:\\Programmi\\Autodesk\\AutoCAD 2014\\drv\\heidi.hdi");
            scrivi(Hive::CurrentUser, k2 + "\\3DGS Configuration\\GSHEIDI10",
                   "CustomHeidiDriverPath",
                   "C:\\Programmi\\Autodesk\\AutoCAD 2013\\Drv\\heidi.hdi");
            scrivi(Hive::CurrentUser, k2 + "\\3DGS Configuration\\GSHEIDI10", "Help",
                   "C:\\AutoCAD 2012\\HELP\\acad.chm");
        }
        ril.Tabella.clear();
        ril.RilevaAutoCAD("AutoCAD", c.autocad.release, c.anno);
        if (!c.nome) {
            EXPECT_TRUE(ril.Tabella.empty());
            continue;
        }
        // Stops the test here if the row is missing, since the next line takes a reference to the
        // first element.
        ASSERT_EQ(ril.Tabella.size(), 1u);
        const RigaCAD& r = ril.Tabella[0];
        EXPECT_EQ(r.NomeVisualizzato, *c.nome);
        EXPECT_EQ(r.CartellaInstallazione, c.cartella);
        EXPECT_EQ(r.NomeExe, "Acad.Exe");
        EXPECT_EQ(r.ChiaveProdotto, k2);
        // The profiles and FixedProfile keys end with a backslash, while the product key and the
        // dedicated profile's key do not. Code that joins names to them depends on that
        // difference.
        EXPECT_EQ(r.ChiaveProfili, k2 + "\\Profiles\\");
        EXPECT_EQ(r.ChiaveFixedProfile, k2 + "\\FixedProfile\\");
        EXPECT_EQ(r.ChiaveProfiloDedicato, k2 + "\\Profiles\\AnuloCAD2014");
        EXPECT_EQ(r.ProfiloDedicato, "AnuloCAD2014");
        EXPECT_EQ(r.ProfiloCorrente, "<<Profilo senza nome>>");
        EXPECT_EQ(r.Tipo, TipoHost::AutoCAD);
        // The counter is not reset between cases and still reads 1 each time, so it has to follow
        // the rows in the table rather than add up over calls.
        EXPECT_EQ(stato().Contatori.Contatore, 1);
    }
}

TEST_F(Rilevamento, UnPercorsoSenzaIlSegnoDellaCartellaNonDàRighe) {
    AutoCADFinto a;
    a.release = "R19.1";
    a.location.reset();
    const std::string k2 = pianta(a);
    // A driver path is present, but it has no "\drv\" part at which to cut the installation
    // folder. Product and language are readable here, so the folder alone decides that there is no
    // row.
    scrivi(Hive::CurrentUser, k2 + "\\3DGS Configuration", "CustomHeidiDriverPath",
           "C:\\Heidi\\heidi.hdi");
    ril.RilevaAutoCAD("AutoCAD", "R19.1", "2014");
    EXPECT_TRUE(ril.Tabella.empty());
}

TEST_F(Rilevamento, RigheBricscad) {
    // Planted out of version order on purpose: the rows must come out as V12, V14, V14x64. The
    // three language keys cover the two named languages and "Altra lingua", which is what de_DE
    // becomes.
    piantaBricscad("V14", "it_IT", "Predefinito", "C:\\Bricsys\\V14");
    piantaBricscad("V14x64", "en_US", "Predefinito", "C:\\Bricsys\\V14x64\\");
    piantaBricscad("V12", "de_DE", "Standard", "C:\\Bricsys\\V12");
    piantaBricscad("V11", "it_IT", std::nullopt, "C:\\Bricsys\\V11"); // profile unreadable
    piantaBricscad("V10", "it_IT", "Predefinito", std::nullopt);      // no folder
    ril.Rileva();
    EXPECT_EQ(nomi(),
              (std::vector<std::string>{"Bricscad V12 - Altra lingua", "Bricscad V14 - Italiano",
                                        "Bricscad V14x64 - English"}));
    EXPECT_EQ(stato().Contatori.Contatore, 3);
    const RigaCAD& v14 = ril.Tabella[1];
    EXPECT_EQ(v14.NomeExe, "Bricscad.Exe");
    EXPECT_EQ(v14.Lingua, "Italiano");
    // V14 was planted without a final backslash and gains one; V14x64 already had it and must not
    // get a second.
    EXPECT_EQ(v14.CartellaInstallazione, "C:\\Bricsys\\V14\\");
    EXPECT_EQ(ril.Tabella[2].CartellaInstallazione, "C:\\Bricsys\\V14x64\\");
    EXPECT_EQ(v14.ChiaveProdotto, "Software\\Bricsys\\Bricscad\\V14\\it_IT");
    EXPECT_EQ(v14.Tipo, TipoHost::BricsCAD);
    EXPECT_TRUE(messaggi->shown().empty());
}

TEST_F(Rilevamento, OrdineDelPassaggioPrincipale) {
    // The older release is planted first and BricsCAD last, so the expected order can't come from
    // the order of planting: BricsCAD rows come first, then AutoCAD from the newest release to the
    // oldest.
    AutoCADFinto vecchio;
    vecchio.release = "R16.0";
    vecchio.curVer = "ACAD-201:409";
    vecchio.productName = "AutoCAD 2004";
    vecchio.language = "English";
    pianta(vecchio);
    AutoCADFinto nuovo;
    nuovo.release = "R19.1";
    nuovo.curVer = "ACAD-D001:410";
    nuovo.productName = "AutoCAD 2014 - Italiano";
    pianta(nuovo);
    piantaBricscad("V13", "it_IT", "Predefinito", "C:\\Bricsys\\V13");
    ril.Rileva();
    EXPECT_EQ(nomi(), (std::vector<std::string>{"Bricscad V13 - Italiano", "AutoCAD 2014 Italiano",
                                                "AutoCAD 2004 English"}));
}

TEST_F(Rilevamento, AzzeraProfiloCancellaIProfiliDelleRigheRegistrate) {
    const std::string registrata = pianta(AutoCADFinto{});
    AutoCADFinto scartata;
    scartata.release = "R17.2";
    scartata.curVer = "ACAD-7001:410";
    // This name does not start with AutoCAD, so the release gets no row, and its profile must
    // survive the reset.
    scartata.productName = "Map 3D 2009";
    const std::string nonRegistrata = pianta(scartata);
    const std::string bricscad = piantaBricscad("V13", "it_IT", "Predefinito", "C:\\B");
    // The value sits in a subkey of the dedicated profile, so the check made through this subkey
    // passes only if the deletion also takes what lies below the profile.
    for (const auto& k : {registrata, nonRegistrata, bricscad})
        scrivi(Hive::CurrentUser, k + "\\Profiles\\AnuloCAD2014\\General", "Support", "x;");
    const auto profilo = [](const std::string& k) {
        return os::registry().keyExists(Hive::CurrentUser, k + "\\Profiles\\AnuloCAD2014\\General");
    };

    // With the setting at "0" detection must leave all three profiles alone. This also proves that
    // they were there before the second run.
    ScriviImpostazione(imp::AzzeraProfilo, "0");
    ril.Rileva();
    EXPECT_TRUE(profilo(registrata) && profilo(nonRegistrata) && profilo(bricscad));

    ScriviImpostazione(imp::AzzeraProfilo, "1");
    ril.Rileva();
    EXPECT_EQ(ril.Tabella.size(), 2u); // recorded all the same
    EXPECT_FALSE(profilo(registrata));
    EXPECT_FALSE(profilo(bricscad));
    EXPECT_TRUE(profilo(nonRegistrata));
    // The profiles key itself stays: only the dedicated profile goes.
    EXPECT_EQ(os::registry().readText(Hive::CurrentUser, registrata + "\\Profiles", ""),
              "<<Profilo senza nome>>");
}

TEST_F(Rilevamento, IlPassaggioDiRiservaSoloQuandoIlPrincipaleNonTrovaNulla) {
    std::string v13, v12, v11;
    // Used twice, the second time on an emptied registry, and it fills in the product keys that
    // the checks at the end read.
    const auto piantaRiserva = [&] {
        // Never run: no profiles key. V13 and V14 alike, but V14 is not in the fallback.
        v13 = piantaBricscad("V13", "it_IT", std::nullopt, "C:\\Bricsys\\V13");
        piantaBricscad("V14", "it_IT", std::nullopt, "C:\\Bricsys\\V14");
        // Profiles the host made, without a current one: its key stays as it is.
        v12 = piantaBricscad("V12", "en_US", std::nullopt, "C:\\Bricsys\\V12");
        // Creating a named profile makes the Profiles key exist with no default value. That is
        // enough for the fallback to leave V12 out, although it has a folder.
        os::registry().createKey(Hive::CurrentUser, v12 + "\\Profiles\\Mio");
        // No folder: not an installation, nothing written for it.
        v11 = piantaBricscad("V11", "it_IT", std::nullopt, std::nullopt);
    };

    // With a host of the primary pass the fallback does not run and writes nothing.
    pianta(AutoCADFinto{});
    piantaRiserva();
    // The text of both hives is compared whole, so a value written anywhere by the fallback would
    // show, not only one under the keys planted here.
    const std::string prima = contenutoRegistro();
    ril.Rileva();
    EXPECT_EQ(nomi(), std::vector<std::string>{"AutoCAD 2010 Italiano"});
    EXPECT_EQ(contenutoRegistro(), prima);

    svuotaRegistro();
    piantaRiserva();
    ril.Rileva();
    ASSERT_EQ(nomi(), std::vector<std::string>{"Bricscad V13 - Italiano"});
    const RigaCAD& r = ril.Tabella[0];
    EXPECT_EQ(r.NomeExe, "bricscad.exe");
    EXPECT_EQ(r.ProfiloCorrente, "Default");
    EXPECT_EQ(r.CartellaInstallazione, "C:\\Bricsys\\V13\\");
    // The fallback writes the current profile that the host never had, and the row reports the
    // same name.
    EXPECT_EQ(os::registry().readText(Hive::CurrentUser, v13 + "\\Profiles", ""), "Default");
    EXPECT_FALSE(os::registry().read(Hive::CurrentUser, v12 + "\\Profiles", ""));
    EXPECT_FALSE(os::registry().keyExists(Hive::CurrentUser, v11 + "\\Profiles"));
    EXPECT_FALSE(os::registry().keyExists(Hive::CurrentUser,
                                          "Software\\Bricsys\\Bricscad\\V14\\it_IT\\Profiles"));
    EXPECT_TRUE(messaggi->shown().empty());
    // The exports went through the installation's Tmp and left nothing there.
    EXPECT_FALSE(std::filesystem::exists(dir / "app" / "Tmp" / "Tmp.Txt"));
}

TEST_F(Rilevamento, GemelliDiRiserva) {
    // AutoCAD through exports: the same row as the primary detector's.
    const std::string k2 = pianta(AutoCADFinto{});
    // These detectors are called directly and the table is never cleared, so the sizes checked
    // below are running totals: 1 after this call, still 1 after both R19.1 attempts, then 2 and 3
    // with BricsCAD.
    ril.RilevaAutoCADReg("AutoCAD", "R18.0");
    ASSERT_EQ(nomi(), std::vector<std::string>{"AutoCAD 2010 Italiano"});
    EXPECT_EQ(ril.Tabella[0].ChiaveProdotto, k2);
    EXPECT_EQ(ril.Tabella[0].CartellaInstallazione, "C:\\Programmi\\AutoCAD 2010\\");
    // No "3DGS Configuration" route and no product without a language.
    AutoCADFinto senza;
    senza.release = "R19.1";
    senza.curVer = "ACAD-D001:410";
    senza.language.reset();
    const std::string k2b = pianta(senza);
    scrivi(Hive::CurrentUser, k2b + "\\3DGS Configuration", "CustomHeidiDriverPath",
           "C:\\A\\Drv\\h.hdi");
    // First attempt: only the driver path could give a folder, and this detector does not use it.
    // The folder is then put back, so that on the second attempt the missing language is the only
    // reason for having no row.
    os::registry().deleteValue(Hive::LocalMachine, k2b, "Location");
    ril.RilevaAutoCADReg("AutoCAD", "R19.1");
    EXPECT_EQ(ril.Tabella.size(), 1u);
    scrivi(Hive::LocalMachine, k2b, "Location", "C:\\A");
    ril.RilevaAutoCADReg("AutoCAD", "R19.1");
    EXPECT_EQ(ril.Tabella.size(), 1u);

    // BricsCAD: its current profile becomes "Profilo Originale", except the
    // program's own one left current by a start that did not end.
    piantaBricscad("V12", "it_IT", "Mio profilo", "C:\\B12");
    ril.RilevaBRICSCADReg("V12");
    EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), "Mio profilo");
    // The second host already has the program's profile as current. Storing that name would lose
    // "Mio profilo", the one to give back to the user, so the setting must stay unchanged while
    // the row still reports what is current.
    piantaBricscad("V13", "en_US", "AnuloCAD2014", "C:\\B13");
    ril.RilevaBRICSCADReg("V13");
    EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), "Mio profilo");
    ASSERT_EQ(ril.Tabella.size(), 3u);
    EXPECT_EQ(ril.Tabella[2].NomeVisualizzato, "Bricscad V13 - English");
    EXPECT_EQ(ril.Tabella[2].ProfiloCorrente, "AnuloCAD2014");
}

TEST_F(Rilevamento, NessunHostTermina) {
    pianta([] {
        AutoCADFinto a;
        a.productName = "AutoCAD LT 2010 - Italiano"; // an LT release is still "AUTOCAD"...
        a.location.reset();                           // ...but without a folder it is nothing
        return a;
    }());
    // The fixture turns the end of the program into an exception, which lets the test go on and
    // inspect the counter and the message shown before it.
    EXPECT_THROW(ril.Rileva(), os::ProgramEnded);
    EXPECT_EQ(stato().Contatori.Contatore, 0);
    ASSERT_EQ(messaggi->shown().size(), 1u);
    const auto& m = messaggi->shown()[0];
    EXPECT_EQ(m.title, " AnuloCAD - AutoCAD non rilevato nel sistema.");
    EXPECT_EQ(m.flags, 4112);
    EXPECT_EQ(m.text,
              "Non è stato possibile rilevare alcun AutoCAD (2004-2014) presente ed installato "
              "nel sistema.\r\rAccertarsi di aver avviato il proprio AutoCAD almeno una volta "
              "dopo la sua installazione.\r\rSi precisa che AnuloCAD non è compatibile con "
              "AutoCAD Lt.\r\rVerificare la corretta installazione del software e nel caso il "
              "problema persistesse contattare il servizio assistenza tecnica Qix");
}
