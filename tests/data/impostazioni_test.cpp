// The program's settings keys: each read with its reader's default, stored as
// text in the application's file, "ToolBar" and "Toolbar" one section.
#include "data/impostazioni.h"
#include "platform/os/settings.h"
#include "support/esegui_comando.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace anulo;

TEST(Impostazioni, PredefinitiScritturaESezioneToolbar) {
    const auto dir = prova::cartellaVuota("impostazioni_programma");
    setenv("ANULOCAD_CONFIG_DIR", dir.c_str(), 1);
    const std::pair<Impostazione, const char*> predefiniti[] = {
        {imp::SecondiAttesaEseguibile, "20"},
        {imp::TempoAttesa, "30"},
        {imp::Intro, "1"},
        {imp::Primo, "0"},
        {imp::AvvioDiretto, "0"},
        {imp::AutoCADScelto, ""},
        {imp::Left, "-999"},
        {imp::Top, "-999"},
        {imp::DockStatus, "-1"},
    };
    for (const auto& [i, v] : predefiniti)
        EXPECT_EQ(LeggiImpostazione(i), v) << i.chiave;
    EXPECT_EQ(LeggiImpostazione(imp::Clipboard, "x"), "x"); // a reader's own default

    ASSERT_TRUE(ScriviImpostazione(imp::AutoCADScelto, "CAD integrato AnuloCAD 2014"));
    ASSERT_TRUE(ScriviImpostazione(imp::Left, "125"));
    // The quit handler writes the section as "Toolbar": the same section.
    const os::SettingsStore store(kApplicazione);
    ASSERT_TRUE(os::SettingsStore(kApplicazione).write("Toolbar", "DockStatus", "2"));
    EXPECT_EQ(LeggiImpostazione(imp::DockStatus), "2");
    EXPECT_EQ(store.read("TOOLBAR", "left"), "125");
    EXPECT_EQ(store.read("StartUp", "AutoCAD Scelto"), "CAD integrato AnuloCAD 2014");
    EXPECT_EQ(store.file(), (dir / "AnuloCAD 2014.ini").string());
    unsetenv("ANULOCAD_CONFIG_DIR");
}
