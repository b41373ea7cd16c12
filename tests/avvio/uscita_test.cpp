// The host's quit: the toolbar's place kept for the next start, the user's
// host profile made current again under the chosen host's own key (never a
// key read back from the settings file), the launch handshake reset, and the
// end of the program, each step passed over when it fails.
#include "avvio/aggancio.h"
#include "avvio/classe_eventi.h"
#include "avvio/crea_toolbar.h"
#include "data/registro.h"
#include "platform/host/host_installation.h"
#include "platform/host/menus.h"
#include "platform/os/registry.h"
#include "prova_connessione.h"
#include "support/programmi_prova.h"

using namespace anulo;

namespace {

class Uscita : public prova::ProvaConnessione {
protected:
    void SetUp() override {
        ProvaConnessione::SetUp();
        ASSERT_EQ(AgganciaAutoCAD(), Aggancio::Fatto);
        ScriviImpostazione(imp::Primo, "1");
        ScriviImpostazione(imp::Secondo, "1");
    }
    Classe_Eventi& eventi() {
        return *std::dynamic_pointer_cast<Classe_Eventi>(stato().SessioneCAD.EventiAutoCAD);
    }
    static std::string leggi(const std::string& chiave, const std::string& nome) {
        std::string t = "(assente)";
        RegistroAnulo().LeggiValore(HKEY_CURRENT_USER, chiave, nome, t);
        return t;
    }
};

} // namespace

TEST_F(Uscita, ProfiloRipristinatoPerTipoDiHost) {
    const std::string integrato = host::kHostProductKey;
    const std::string bricscad = "Software\\Bricsys\\Bricscad\\V13\\it_IT";
    struct Caso {
        TipoHost tipo;
        std::string chiave;
        const char* profiloMemorizzato; // null: never stored
        const char* nomeValore;
        const char* scritto;
        const char* profiloDopo;
    };
    const Caso casi[] = {
        {TipoHost::Integrato, integrato, "<<Profilo senza nome>>", "", "<<Profilo senza nome>>",
         "<<Profilo senza nome>>"},
        {TipoHost::Integrato, integrato, "Disegno stradale", "", "Disegno stradale",
         "Disegno stradale"},
        // The program's own profile is never given back as the user's.
        {TipoHost::AutoCAD, "Software\\Autodesk\\AutoCAD\\R19.1\\ACAD-D001:410", "AnuloCAD2014", "",
         "<<Profilo senza nome>>", "<<Profilo senza nome>>"},
        {TipoHost::BricsCAD, bricscad, "Default", "CurProfile", "Default", "Default"},
        {TipoHost::BricsCAD, bricscad, "anulocad2014", "CurProfile", "<<Profilo senza nome>>",
         "<<Profilo senza nome>>"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.chiave + " " + c.profiloMemorizzato);
        std::filesystem::remove(os::Registry::defaultFile());
        stato().SessioneCAD.TipoHostScelto = c.tipo;
        stato().SessioneCAD.ChiaveHostScelto = c.chiave;
        ScriviImpostazione(imp::ProfiloOriginale, c.profiloMemorizzato);
        // A key someone put in the settings file is not where the profile goes.
        ScriviImpostazione(imp::KeyRegistry, "Software\\Altro");
        ScriviImpostazione(imp::Primo, "1");
        ScriviImpostazione(imp::Secondo, "1");

        EXPECT_THROW(eventi().Eventi_AutoCAD_BeginQuit(), os::ProgramEnded);

        const std::string profili = c.chiave + "\\Profiles";
        EXPECT_EQ(leggi(profili, c.nomeValore), c.scritto);
        // Only the value of this kind of host is written.
        EXPECT_EQ(leggi(profili, *c.nomeValore ? "" : "CurProfile"), "(assente)");
        EXPECT_FALSE(os::registry().keyExists(os::Hive::CurrentUser, "Software\\Altro"));
        EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), c.profiloDopo);
        EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
        EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
    }
}

TEST_F(Uscita, SenzaHostSceltoNessunaScritturaNelRegistro) {
    ScriviImpostazione(imp::ProfiloOriginale, "Disegno stradale");
    ScriviImpostazione(imp::KeyRegistry, "Software\\Altro");
    std::filesystem::remove(os::Registry::defaultFile());
    EXPECT_THROW(eventi().Eventi_AutoCAD_BeginQuit(), os::ProgramEnded);
    EXPECT_FALSE(std::filesystem::exists(os::Registry::defaultFile()));
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
}

TEST_F(Uscita, LaBarraTornaDoveLUtenteLaLascia) {
    ASSERT_TRUE(CreaToolbar().barra);
    host::Toolbar barra = *stato().SessioneCAD.BarraAnulo;
    barra.Dock(host::acToolbarDockLeft);
    QApplication::processEvents();
    const int x = barra.Left(), y = barra.Top();
    EXPECT_THROW(eventi().Eventi_AutoCAD_BeginQuit(), os::ProgramEnded);
    EXPECT_EQ(LeggiImpostazione(imp::Left), std::to_string(x));
    EXPECT_EQ(LeggiImpostazione(imp::Top), std::to_string(y));
    EXPECT_EQ(LeggiImpostazione(imp::DockStatus), "2");

    // The next start puts it back on the left.
    delete barra.toolbar();
    QApplication::processEvents();
    ASSERT_TRUE(CreaToolbar().barra);
    EXPECT_EQ(stato().SessioneCAD.BarraAnulo->DockStatus(), host::acToolbarDockLeft);

    // Floating, then the quit: the next start floats it at the same place.
    stato().SessioneCAD.BarraAnulo->Float(70, 30);
    EXPECT_THROW(eventi().Eventi_AutoCAD_BeginQuit(), os::ProgramEnded);
    EXPECT_EQ(LeggiImpostazione(imp::DockStatus), "4");
    delete stato().SessioneCAD.BarraAnulo->toolbar();
    QApplication::processEvents();
    ASSERT_TRUE(CreaToolbar().barra);
    EXPECT_EQ(stato().SessioneCAD.BarraAnulo->DockStatus(), host::acToolbarFloating);
    EXPECT_EQ(stato().SessioneCAD.BarraAnulo->Left(), 30);
    EXPECT_EQ(stato().SessioneCAD.BarraAnulo->Top(), 70);
}

TEST_F(Uscita, BarraMancanteLasciaLeChiaviEIlRestoProsegue) {
    ScriviImpostazione(imp::Left, "15");
    ScriviImpostazione(imp::DockStatus, "3");
    stato().SessioneCAD.ChiaveHostScelto = host::kHostProductKey;
    ScriviImpostazione(imp::ProfiloOriginale, "Disegno stradale");
    // The toolbar was never made, or the host took it away.
    EXPECT_THROW(eventi().Eventi_AutoCAD_BeginQuit(), os::ProgramEnded);
    ASSERT_TRUE(CreaToolbar().barra);
    delete stato().SessioneCAD.BarraAnulo->toolbar();
    QApplication::processEvents();
    EXPECT_THROW(eventi().Eventi_AutoCAD_BeginQuit(), os::ProgramEnded);
    EXPECT_EQ(LeggiImpostazione(imp::Left), "15");
    EXPECT_EQ(LeggiImpostazione(imp::DockStatus), "3");
    EXPECT_EQ(leggi(std::string(host::kHostProductKey) + "\\Profiles", ""), "Disegno stradale");
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
}

TEST_F(Uscita, ChiudendoIlHost) {
    stato().SessioneCAD.ChiaveHostScelto = host::kHostProductKey;
    ScriviImpostazione(imp::ProfiloOriginale, "Disegno stradale");
    ASSERT_TRUE(CreaToolbar().barra);
    // The host tells the listener as it quits (the program's end stays on the host's side here).
    ASSERT_TRUE(finestra().quit());
    EXPECT_EQ(leggi(std::string(host::kHostProductKey) + "\\Profiles", ""), "Disegno stradale");
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::DockStatus), "0");
}

TEST_F(Uscita, UnAltraSessioneTieneStrettaDiManoEProfilo) {
    // A session of another process (its built-in host, or its per-release
    // process still starting one) runs on the program's profile.
    const int altro = prova::avviaCopiaDiSleep("altra_sessione", amb.cartella / "bin");
    const char* annunci[] = {"/opt/AnuloCAD/CAD integrato/CAD integrato.Exe", "Sessione AnuloCAD"};
    const std::string profili = std::string(host::kHostProductKey) + "\\Profiles";
    for (const char* annuncio : annunci) {
        SCOPED_TRACE(annuncio);
        std::filesystem::remove_all(os::runtimeFolder());
        prova::annunciaPerConto(altro, annuncio);
        RegistroAnulo().ScriviValore(HKEY_CURRENT_USER, profili, "", "AnuloCAD2014");
        stato().SessioneCAD.ChiaveHostScelto = host::kHostProductKey;
        ScriviImpostazione(imp::ProfiloOriginale, "Disegno stradale");
        ScriviImpostazione(imp::Primo, "1");
        ScriviImpostazione(imp::Secondo, "1");
        ASSERT_TRUE(CreaToolbar().barra);
        ScriviImpostazione(imp::DockStatus, "-1");

        EXPECT_THROW(eventi().Eventi_AutoCAD_BeginQuit(), os::ProgramEnded);
        EXPECT_EQ(leggi(profili, ""), "AnuloCAD2014");
        EXPECT_EQ(LeggiImpostazione(imp::ProfiloOriginale), "Disegno stradale");
        EXPECT_EQ(LeggiImpostazione(imp::Primo), "1");
        EXPECT_EQ(LeggiImpostazione(imp::Secondo), "1");
        EXPECT_EQ(LeggiImpostazione(imp::DockStatus), "0"); // this session's toolbar, kept
    }
    // Once the other session has ended, this quit is the last one and puts all back.
    os::endProcess(altro);
    EXPECT_THROW(eventi().Eventi_AutoCAD_BeginQuit(), os::ProgramEnded);
    EXPECT_EQ(leggi(profili, ""), "Disegno stradale");
    EXPECT_EQ(LeggiImpostazione(imp::Primo), "0");
    EXPECT_EQ(LeggiImpostazione(imp::Secondo), "0");
}
