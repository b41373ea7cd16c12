// The two roles: the launch table, the handshake read from the settings, and
// the launcher's start of the per-release executable as a process of its own.
#include "avvio/ruoli_avvio.h"
#include "data/impostazioni.h"
#include "platform/os/files.h"
#include "platform/os/processes.h"
#include "prova_host.h"

#include <chrono>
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

TEST_F(RuoliAvvio, StrettaDiManoLettaDalFileDelleImpostazioni) {
    // The settings file as the user's machine may hold it, written by hand;
    // a missing key reads as 0.
    struct Caso {
        const char* righe; // the "StartUp" section's lines
        bool passa;
        const char* perche;
    };
    const Caso casi[] = {
        {"Primo=1\nSecondo=0\n", true,
         "from the launcher, or by hand after a launcher that ended through a message"},
        {"Primo=1\nSecondo=1\n", true, "Secondo left at 1 by an earlier run"},
        {"Primo=1\n", true, "Secondo never written"},
        {"Primo=0\nSecondo=0\n", false, "started by hand"},
        {"", false, "nothing stored yet"},
        {"Primo=abc\nSecondo=0\n", false, "Primo that is no number counts 0"},
        {"Primo=2\nSecondo=0\n", true, "any sum but 1 passes"},
        {"Primo=0\nSecondo=5\n", false, "Secondo is written (1) before it is read"},
    };
    const fs::path file = fs::path(std::getenv("ANULOCAD_CONFIG_DIR")) / "AnuloCAD 2014.ini";
    int modifica = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(os::writeFileAtomically(file.string(), std::string("[StartUp]\n") + c.righe));
        // Edited later than the program last wrote it, as a user's edit is (the
        // store looks again at a file whose time or size changed).
        fs::last_write_time(file,
                            fs::file_time_type::clock::now() + std::chrono::seconds(++modifica));
        EXPECT_EQ(AvviatoDalLanciatore(), c.passa);
        EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
    }
}

TEST_F(RuoliAvvio, IlLanciatoreSegnaLaCorsaEChiudendoLaToglie) {
    SegnaAvvioDalLanciatore();
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
    EXPECT_TRUE(AvviatoDalLanciatore());
    AzzeraStrettaDiMano();
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
    EXPECT_FALSE(AvviatoDalLanciatore());
}

TEST_F(RuoliAvvio, IlLanciatoreAvviaLEseguibileDellaVoceEFinisce) {
    // A witness in the executable's place: it writes down how it was started.
    const fs::path exe = dir / "app" / "Exe";
    const fs::path uscita = dir / "avviato.txt";
    fs::create_directories(exe);
    ASSERT_TRUE(os::writeFileAtomically((exe / "Qv_2010").string(),
                                        "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" +
                                            uscita.string() + "'\n"));
    ::chmod((exe / "Qv_2010").c_str(), 0755);
    ScriviImpostazione(imp::Exe_Path, exe.string() + "/");

    EXPECT_THROW(
        AvviaEseguibilePerRilascio("AutoCAD 2010 Italiano", {"/progetti/la mia rotatoria.anu"}),
        os::ProgramEnded);
    EXPECT_TRUE(messaggi->shown().empty());
    std::string letto;
    for (int i = 0; i < 500 && letto.find(".anu") == std::string::npos; ++i) {
        ::usleep(10000);
        if (const auto r = os::readFile(uscita.string(), 4096)) letto = r.content;
    }
    // The command line passed on unchanged, as one word.
    EXPECT_EQ(letto, "1|/progetti/la mia rotatoria.anu");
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
        EXPECT_THROW(AvviaEseguibilePerRilascio(c.voce, {}), os::ProgramEnded);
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
