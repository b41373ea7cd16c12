// The built-in host started from a host command line: the line parsed with
// quotes and blanks, the profile read from the emulated registry, the template
// as first drawing, the host commands of the support path, and the automation
// and process registrations that live as long as the host.
#include "host_prova.h"

#include "platform/cad/document_state.h"
#include "platform/cad/host_error.h"
#include "platform/host/host_start.h"
#include "platform/host/running_objects.h"
#include "platform/os/files.h"
#include "platform/os/processes.h"
#include "platform/os/registry.h"

namespace fs = std::filesystem;

TEST(RigaDiComandoHost, VirgoletteESpazi) {
    // modello and profilo are empty strings when their switch is absent, and file collects the
    // words after the executable that belong to no switch.
    struct Caso {
        const char* riga;
        const char* exe;
        bool nologo;
        const char* modello;
        const char* profilo;
        std::vector<std::string> file;
    };
    const Caso casi[] = {
        {"\"/opt/Anulo CAD/Exe/acad\" /nologo /t \"/opt/Anulo CAD/Dwt\\AnuloCAD 2014.Dwt\" /p "
         "AnuloCAD2014",
         "/opt/Anulo CAD/Exe/acad",
         true,
         "/opt/Anulo CAD/Dwt\\AnuloCAD 2014.Dwt",
         "AnuloCAD2014",
         {}},
        // Switches in any case, a quoted profile, blanks repeated, a drawing after.
        {"acad  /T modello.dwt   /P \"Il mio profilo\" \"/tmp/una pianta.dxf\"",
         "acad",
         false,
         "modello.dwt",
         "Il mio profilo",
         {"/tmp/una pianta.dxf"}},
        // Quotes inside a word join its parts.
        {"\"C:\\Program Files\\x\\\"acad.exe /t C:\\\"Modelli Nuovi\"\\a.dwt",
         "C:\\Program Files\\x\\acad.exe",
         false,
         "C:\\Modelli Nuovi\\a.dwt",
         "",
         {}},
        // A quoted folder ending with a backslash ends at its quote.
        {"acad /p \"C:\\Profili\\\" /t x.dwt", "acad", false, "x.dwt", "C:\\Profili\\", {}},
        {"acad", "acad", false, "", "", {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga);
        const host::HostCommandLine l = host::parseHostCommandLine(c.riga);
        EXPECT_EQ(l.executable, c.exe);
        EXPECT_EQ(l.nologo, c.nologo);
        EXPECT_EQ(l.templatePath, c.modello);
        EXPECT_EQ(l.profile, c.profilo);
        EXPECT_EQ(l.files, c.file);
    }
    // A pair of quotes with nothing between them still makes a word, so an argument given as empty
    // is kept and the ones after it do not move up.
    EXPECT_EQ(host::splitCommandLine("a \"\" b"), (std::vector<std::string>{"a", "", "b"}));
    // The first two lines hold no executable, the next two end where /t and /p need a value, and
    // the last has an unknown switch. Each must throw instead of yielding a half-filled result.
    for (const char* male : {"", "   ", "acad /t", "acad /nologo /p", "acad /x"}) {
        SCOPED_TRACE(male);
        EXPECT_THROW(host::parseHostCommandLine(male), cad::ErroreHost);
    }
}

namespace {

// Unlike the tests on FinestraHost, these have no window ready: startHost builds it from a command
// line. The fixture only prepares what startHost reads, so the folders, the registry values and
// the options have to be in place before that call.
class AvvioHost : public testing::Test {
protected:
    void SetUp() override {
        dir = cartellaProva("avvio_host");
        // Both variables point into this test's own folder, so the emulated registry and the
        // run-time registrations do not touch those of the user running the tests.
        setenv("ANULOCAD_CONFIG_DIR", (dir / "config").c_str(), 1);
        setenv("ANULO_RUNTIME_DIR", (dir / "run").c_str(), 1);
        opzioni.show = false;
        opzioni.automationId = "AutoCAD.Application.Prova";
    }
    // The environment belongs to the whole process, so the variables are removed again before
    // other tests run in it.
    void TearDown() override {
        unsetenv("ANULOCAD_CONFIG_DIR");
        unsetenv("ANULO_RUNTIME_DIR");
    }
    // Writes the two values of the profile AnuloCAD2014 under the current user. The profile name
    // is part of the key, so only a command line with /p AnuloCAD2014 picks them up, and only if
    // this runs before startHost.
    void profilo(const std::string& support, const std::string& modelli) {
        const std::string chiave =
            std::string(host::kHostProductKey) + "\\Profiles\\AnuloCAD2014\\General";
        os::registry().writeText(os::Hive::CurrentUser, chiave, "Support", support);
        os::registry().writeText(os::Hive::CurrentUser, chiave, "TemplatePath", modelli);
    }

    fs::path dir;
    host::HostStartOptions opzioni;
    std::shared_ptr<os::ScriptedMessageBox> messaggi = std::make_shared<os::ScriptedMessageBox>();
    // Declared after messaggi because it is built from it; members are destroyed in reverse order,
    // so the replacement ends before the fixture lets go of the scripted box.
    os::ScopedMessageBox usaMessaggi{messaggi};
};

} // namespace

TEST_F(AvvioHost, ConIlProfiloDelRegistro) {
    // A folder of the user's before the installation's, and the template named
    // relative to the profile's template folder, as ".dwt".
    fs::create_directories(dir / "utente");
    ASSERT_TRUE(os::writeFileAtomically((dir / "utente" / "miei.comandi").string(),
                                        "MioComando = USERI2 7\n"));
    // The two empty entries at the end of the support path must be skipped without a notice, since
    // startMessages() is expected to be empty.
    profilo((dir / "utente").string() + ";" + (installazione() / "Support").string() + ";;",
            (installazione() / "Dwt").string());
    // The folder name has a blank, so the path must be quoted in the command line. No such file is
    // created: the process query further down finds the name because the host registers it, not
    // because a program of that name runs.
    const std::string exe = (dir / "Exe Host" / "acad.exe").string();
    auto h = host::startHost("\"" + exe + "\" /nologo /t \"AnuloCAD 2014.Dwt\" /p AnuloCAD2014",
                             opzioni);

    cad::Application app = h->application();
    ASSERT_EQ(app.Documents().Count(), 1);
    EXPECT_NE(app.ActiveDocument().state()->dxfKept, nullptr); // a copy of the template
    EXPECT_TRUE(app.ActiveDocument().FullName().empty());
    // The command line says "AnuloCAD 2014.Dwt" with no folder. The window must end up with the
    // .dxf of the same name inside the profile's template folder.
    EXPECT_EQ(h->window().templatePath(), (installazione() / "Dwt" / "AnuloCAD 2014.dxf").string());
    EXPECT_TRUE(h->startMessages().empty());
    EXPECT_EQ(h->window().drawingTabs().count(), 1);
    // One command comes from the user's folder and the next from the installation's, so both
    // entries of the support path were read.
    EXPECT_TRUE(h->window().hostCommands().find("MioComando"));
    EXPECT_EQ(h->window().hostCommands().find("AnuloInserisci")->value, 4);

    // Attachment finds it by identifier, in any case; process queries see it.
    EXPECT_EQ(host::getActiveObject("autocad.application.prova").state(), app.state());
    EXPECT_TRUE(os::isProcessRunning("ACAD.EXE"));

    // The program's menu item, through the attached application, reaches its listener.
    auto ascolta = std::make_shared<Ascoltatore>();
    host::getActiveObject("AutoCAD.Application.Prova").bindEvents(ascolta);
    // The literal is split because a hex escape takes in every hex digit that follows it: written
    // in one piece, the A of AnuloInserisci would become part of the second \x03.
    h->window().runMacro("\x03\x03"
                         "AnuloInserisci ");
    EXPECT_EQ(ascolta->eventi, std::vector<std::string>{"SysVarChanged USERI1=4"});

    // app is still held at this point, and yet both registrations must disappear. They follow the
    // life of the host object and not that of the application handles given out by it.
    h.reset();
    EXPECT_THROW(host::getActiveObject("AutoCAD.Application.Prova"), cad::ErroreHost);
    EXPECT_FALSE(os::isProcessRunning("acad.exe"));
}

TEST_F(AvvioHost, SenzaProfiloUsaLeCartelleDellInstallazione) {
    // A profile name with no entry in the registry is not an error: the support and template
    // folders of the installation are used. The paths are compared with fs::equivalent because the
    // same folder may be spelled in different ways.
    const host::HostProfile p = host::readHostProfile(host::kHostProductKey, "Sconosciuto");
    ASSERT_EQ(p.supportFolders.size(), 1u);
    EXPECT_TRUE(fs::equivalent(p.supportFolders[0], installazione() / "Support"));
    EXPECT_TRUE(fs::equivalent(p.templateFolder, installazione() / "Dwt"));

    auto h = host::startHost("acad /t \"AnuloCAD 2014.dwt\" /p Sconosciuto", opzioni);
    // Eleven is the number of commands in the program's own file, so the fallback support folder
    // was really loaded.
    EXPECT_EQ(h->window().hostCommands().all().size(), 11u);
    EXPECT_NE(h->application().ActiveDocument().state()->dxfKept, nullptr);

    // The system drawing as the program names it: Windows separators, another
    // letter case for the folder, ".dwg".
    cad::Document doc = h->application().ActiveDocument();
    doc.ModelSpace().InsertBlock(
        {0, 0, 0}, installazione().string() + "\\support\\_000_AnuloCAD_sys.dwg", 1, 1, 1, 0);
    // The layer and the text style come with the inserted file, so finding them shows that the
    // path was resolved and the content read.
    EXPECT_TRUE(doc.Layers().contains("ANULO_CAD_DISEGNO"));
    EXPECT_TRUE(doc.TextStyles().contains("AnuloCAD"));
}

// A missing template does not stop the start: the host opens one empty drawing, recognised by the
// null dxfKept, and gives the same notice both in startMessages() and on the command line.
TEST_F(AvvioHost, UnModelloMancanteLasciaUnDisegnoVuotoEUnAvviso) {
    auto h = host::startHost("acad /t \"" + (dir / "non c'è.dwt").string() + "\" /p AnuloCAD2014",
                             opzioni);
    cad::Application app = h->application();
    ASSERT_EQ(app.Documents().Count(), 1);
    EXPECT_EQ(app.ActiveDocument().state()->dxfKept, nullptr);
    ASSERT_EQ(h->startMessages().size(), 1u);
    EXPECT_NE(h->window().commandLine().historyText().indexOf("Modello non aperto"), -1);
}

TEST_F(AvvioHost, UnRegistroDanneggiatoLasciaLeCartelleDellInstallazioneEUnAvviso) {
    fs::create_directories(dir / "config");
    // The key header is not closed, so the registry file cannot be parsed. It has to be on disk
    // before startHost, which reads the profile while it starts.
    ASSERT_TRUE(os::writeFileAtomically((dir / "config" / "registro.reg").string(), "[rotto\n"));
    auto h = host::startHost("acad /t \"AnuloCAD 2014.dwt\" /p AnuloCAD2014", opzioni);
    EXPECT_EQ(h->window().hostCommands().all().size(), 11u);
    EXPECT_NE(h->application().ActiveDocument().state()->dxfKept, nullptr);
    ASSERT_EQ(h->startMessages().size(), 1u);
    EXPECT_NE(h->startMessages()[0].find("Profilo \"AnuloCAD2014\" non letto"), std::string::npos);
    EXPECT_NE(h->window().commandLine().historyText().indexOf("danneggiato"), -1);
}

TEST_F(AvvioHost, IDisegniDellaRigaDiComandoSonoQuelliIndicati) {
    // The user's "pianta.dxf"; "Pianta.dxf" and "pianta.dwg" name other files.
    cad::Application altra;
    cad::Document d = altra.Documents().Add();
    d.ModelSpace().AddLine({0, 0, 0}, {1, 0, 0});
    const std::string pianta = (dir / "pianta.dxf").string();
    cad::dxf::write(d, pianta);
    // Drawings named on the command line must match exactly. Template names and program paths are
    // looser and accept another letter case or extension, but here a near match would open a
    // drawing the user did not name.
    for (const char* nome : {"Pianta.dxf", "pianta.dwg"}) {
        SCOPED_TRACE(nome);
        // This host is destroyed at the end of each round, so its automation identifier is free
        // again when the next one starts with the same options.
        auto h = host::startHost("acad /t \"AnuloCAD 2014.dwt\" /p AnuloCAD2014 \"" +
                                     (dir / nome).string() + "\"",
                                 opzioni);
        EXPECT_EQ(h->application().Documents().Count(), 1); // the template only
        ASSERT_EQ(h->startMessages().size(), 1u);
        EXPECT_NE(h->startMessages()[0].find("Disegno non aperto"), std::string::npos);
    }
    auto h = host::startHost("acad /t \"AnuloCAD 2014.dwt\" /p AnuloCAD2014 \"" + pianta + "\"",
                             opzioni);
    // The template counts as the first drawing and pianta.dxf as the second, and the one opened
    // last is active.
    ASSERT_EQ(h->application().Documents().Count(), 2);
    EXPECT_EQ(h->application().ActiveDocument().FullName(), pianta);
    EXPECT_TRUE(h->startMessages().empty());
}
