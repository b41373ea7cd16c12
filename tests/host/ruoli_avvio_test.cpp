// The two roles: the launch table, the handshake with the launcher's mark, and
// the launcher's start of the per-release executable as a process of its own.
#include "data/impostazioni.h"
#include "host/ruoli_avvio.h"
#include "platform/os/files.h"
#include "platform/os/processes.h"
#include "prova_host.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

class RuoliAvvio : public prova::ProvaHost {};

} // namespace

TEST(TabellaAvvio, EseguibileDellaVoce) {
    const std::pair<const char*, const char*> casi[] = {
        {"CAD integrato AnuloCAD 2014 - Italiano", "Qv_2014.Exe"},
        {"AutoCAD 2010 Italiano", "Qv_2010.Exe"},
        {"AutoCAD 2004 English", "Qv_2004.Exe"},
        {"Bricscad V13 - English", "QV_BRV13.exe"},
        {"bricscad v12 - Altra lingua", "QV_BRV12.exe"}, // letter case ignored
        {"Bricscad V14 - Italiano", ""},                 // no executable for V14
        {"Bricscad V14x64 - Italiano", ""},
        {"2010 AutoCAD", ""},                 // a token at the first character does not count
        {"X2010", "Qv_2010.Exe"},             // from the second on it does
        {"AutoCAD 2013 V10", "QV_BRV10.exe"}, // several: the last of the table wins,
        {"X V11 2005", "QV_BRV11.exe"},       // whatever their order in the text
        {"V11 2005", "Qv_2005.Exe"},          // V11 at the first character does not count
        {"", ""},
    };
    for (const auto& [voce, atteso] : casi)
        EXPECT_EQ(EseguibilePerVoce(voce), atteso) << voce;
}

TEST_F(RuoliAvvio, StrettaDiManoColSegnoDelLanciatore) {
    struct Caso {
        const char* primo;
        const char* secondo;
        const char* segnoSalvato;
        const char* segnoProcesso;
        bool passa;
        const char* perche;
    };
    const Caso casi[] = {
        {"1", "0", "T", "T", true, "started by the launcher"},
        {"1", "1", "T", "T", true, "Secondo left at 1 by an earlier run"},
        {"0", "0", "", "", false, "started by hand"},
        {"1", "0", "T", "", false, "by hand after a launcher that ended on an error"},
        {"1", "1", "T", "", false, "the same with both values left at 1"},
        {"1", "0", "T", "U", false, "the mark of another run"},
        {"1", "0", "", "", false, "a 1 without any mark"},
        {"0", "0", "T", "T", false, "the launcher's window was closed meanwhile"},
        {"abc", "0", "T", "T", false, "Primo that is no number counts 0"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        ScriviImpostazione(imp::Primo, c.primo);
        ScriviImpostazione(imp::Secondo, c.secondo);
        ScriviImpostazione(imp::Lanciatore, c.segnoSalvato);
        EXPECT_EQ(AvviatoDalLanciatore(c.segnoProcesso), c.passa);
        EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
        EXPECT_EQ(LeggiImpostazione(imp::Primo), c.primo);
        // A mark passes once: it is used up by the process that matched it.
        EXPECT_EQ(LeggiImpostazione(imp::Lanciatore), c.passa ? "" : c.segnoSalvato);
        if (c.passa) {
            EXPECT_FALSE(AvviatoDalLanciatore(c.segnoProcesso));
        }
    }
}

TEST_F(RuoliAvvio, IlLanciatoreSegnaLaSuaCorsaEChiudendoLaToglie) {
    const std::string a = NuovoGettoneLanciatore();
    const std::string b = NuovoGettoneLanciatore();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.starts_with(std::to_string(::getpid()) + "-")) << a;
    SegnaAvvioDalLanciatore(a);
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
    EXPECT_EQ(LeggiImpostazione(imp::Lanciatore), a);
    AzzeraStrettaDiMano();
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Lanciatore), "");
    EXPECT_FALSE(AvviatoDalLanciatore(a));
}

TEST_F(RuoliAvvio, IlLanciatoreAvviaLEseguibileDellaVoceEFinisce) {
    // A witness in the executable's place: it writes down how it was started.
    const fs::path exe = dir / "app" / "Exe";
    const fs::path uscita = dir / "avviato.txt";
    fs::create_directories(exe);
    ASSERT_TRUE(os::writeFileAtomically((exe / "Qv_2010").string(),
                                        "#!/bin/sh\nprintf '%s|%s|%s' \"$" +
                                            std::string(kVariabileLanciatore) +
                                            "\" \"$#\" \"$1\" > '" + uscita.string() + "'\n"));
    ::chmod((exe / "Qv_2010").c_str(), 0755);
    ScriviImpostazione(imp::Exe_Path, exe.string() + "/");

    EXPECT_THROW(AvviaEseguibilePerRilascio("AutoCAD 2010 Italiano",
                                            {"/progetti/la mia rotatoria.anu"}, "42-7"),
                 os::ProgramEnded);
    EXPECT_TRUE(messaggi->shown().empty());
    std::string letto;
    for (int i = 0; i < 500 && letto.find(".anu") == std::string::npos; ++i) {
        ::usleep(10000);
        if (const auto r = os::readFile(uscita.string(), 4096)) letto = r.content;
    }
    // The command line passed on unchanged, as one word; the mark in the environment.
    EXPECT_EQ(letto, "42-7|1|/progetti/la mia rotatoria.anu");
    EXPECT_EQ(stato().Ambiente.PercorsoExe, exe.string() + "/");
}

TEST_F(RuoliAvvio, SenzaEseguibileIlLanciatoreLoDiceEFinisce) {
    const std::string exe = (dir / "app" / "Exe").string() + "/";
    fs::create_directories(exe);
    struct Caso {
        const char* voce;
        std::string exePath;
        std::string percorsoMostrato;
    };
    const Caso casi[] = {
        {"Bricscad V14 - Italiano", exe, ""},                   // the table has none
        {"AutoCAD 2012 Italiano", exe, exe + "Qv_2012"},        // not installed
        {"AutoCAD 2012 Italiano", "", "Qv_2012.Exe"},           // no folder stored
        {"AutoCAD 2012 Italiano", "Exe\\", "Exe\\Qv_2012.Exe"}, // nor a folder in full
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.voce + (" in '" + c.exePath + "'"));
        messaggi->clear();
        ScriviImpostazione(imp::Exe_Path, c.exePath);
        EXPECT_THROW(AvviaEseguibilePerRilascio(c.voce, {}, "1-1"), os::ProgramEnded);
        ASSERT_EQ(messaggi->shown().size(), 1u);
        EXPECT_EQ(messaggi->shown()[0].text,
                  "Il file di risorsa " + c.percorsoMostrato +
                      " non è stato trovato.\r\rVerificare la corretta installazione del software "
                      "e nel caso il problema persistesse contattare il servizio assistenza "
                      "tecnica Qix");
        EXPECT_EQ(messaggi->shown()[0].flags, 4112);
        EXPECT_EQ(messaggi->shown()[0].title, " Attenzione");
    }
}
