// A host window for the tests of drawings, menus and host commands: the
// message boxes answered from a script, a listener that records the events it
// hears, and a folder of its own under the build's artifacts.
#pragma once

#include "platform/cad/application.h"
#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"
#include "platform/os/message_box.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Ascoltatore : cad::ApplicationEvents {
    std::vector<std::string> eventi; // "SysVarChanged USERI1=4", "BeginQuit", ...
    void SysVarChanged(const std::string& name, const cad::Value& v) override {
        eventi.push_back("SysVarChanged " + name + "=" + v.toString());
    }
    void BeginOpen(const std::string& f) override { eventi.push_back("BeginOpen " + f); }
    void NewDrawing() override { eventi.push_back("NewDrawing"); }
    void BeginQuit() override { eventi.push_back("BeginQuit"); }
};

inline std::filesystem::path cartellaProva(const std::string& gruppo) {
    const char* a = std::getenv("ANULO_ARTIFACTS_DIR");
    const auto dir = std::filesystem::path(a && *a ? a : "/tmp") / gruppo /
                     testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::filesystem::path installazione() {
    const char* i = std::getenv("ANULO_INSTALL_DIR");
    return i ? i : "";
}

class FinestraHost : public testing::Test {
protected:
    cad::Application app;
    std::shared_ptr<os::ScriptedMessageBox> messaggi = std::make_shared<os::ScriptedMessageBox>();
    os::ScopedMessageBox usaMessaggi{messaggi};
    std::shared_ptr<Ascoltatore> ascolta = std::make_shared<Ascoltatore>();
    std::unique_ptr<host::HostWindow> w;
    std::filesystem::path dir;

    void SetUp() override {
        dir = cartellaProva("finestra_host");
        cad::dxf::installFileSupport(app);
        w = std::make_unique<host::HostWindow>(app);
        w->askPath = [](bool, const std::string&) -> std::string {
            ADD_FAILURE() << "file dialog not expected";
            return {};
        };
        app.bindEvents(ascolta);
    }
    void TearDown() override { w.reset(); }

    // The host commands of the program's own definitions file.
    void caricaComandi() {
        w->hostCommands().addText("AnuloInserisci = USERI1 4\nAnuloRecupera = USERI1 10\n"
                                  "AnuloRipristina = USERI1 10\n",
                                  "prova");
    }
};
