// What the tests of host detection and of the dedicated profile share: a
// registry, settings and installation folder of the test's own (the
// installation folder holds only "Tmp", where exports are written), message
// boxes answered from a script, the end of the program seen as ProgramEnded,
// and helpers that plant host installations in the registry as the hosts'
// own setups and first runs leave them.
#pragma once

#include "data/impostazioni.h"
#include "data/stato.h"
#include "platform/os/message_box.h"
#include "platform/os/program_end.h"
#include "platform/os/registry.h"
#include "support/esegui_comando.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace prova {

inline std::filesystem::path cartellaInstallazioneReale() {
    const char* i = std::getenv("ANULO_INSTALL_DIR");
    return i ? i : "";
}

class ProvaHost : public testing::Test {
protected:
    void SetUp() override {
        const auto* t = testing::UnitTest::GetInstance()->current_test_info();
        dir = cartellaVuota(std::string("avvio/") + t->test_suite_name() + "." + t->name());
        if (const char* v = std::getenv("ANULOCAD_CONFIG_DIR")) configPrima_ = v;
        setenv("ANULOCAD_CONFIG_DIR", (dir / "config").c_str(), 1);
        anulo::AzzeraStato();
        std::filesystem::create_directories(dir / "app" / "Tmp");
        anulo::stato().Ambiente.PercorsoApp = (dir / "app").string() + "/";
    }
    void TearDown() override {
        anulo::AzzeraStato();
        setenv("ANULOCAD_CONFIG_DIR", configPrima_.c_str(), 1);
    }

    static void scrivi(os::Hive h, const std::string& chiave, const std::string& nome,
                       const std::string& testo) {
        os::registry().writeText(h, chiave, nome, testo);
    }
    static void svuotaRegistro() { std::filesystem::remove(os::Registry::defaultFile()); }
    // Every value of the key and of the keys below it, as "key | name = value"
    // (key relative to `chiave`, "@" for a default value), in name order.
    static std::vector<std::string> valori(os::Hive h, const std::string& chiave,
                                           const std::string& sotto = {}) {
        std::vector<std::string> out;
        const std::string k = sotto.empty() ? chiave : chiave + "\\" + sotto;
        for (const auto& n : os::registry().valueNames(h, k))
            out.push_back(sotto + " | " + (n.empty() ? "@" : n) + " = " +
                          os::registry().readText(h, k, n));
        for (const auto& s : os::registry().subKeys(h, k)) {
            const auto dentro = valori(h, chiave, sotto.empty() ? s : sotto + "\\" + s);
            out.insert(out.end(), dentro.begin(), dentro.end());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string contenutoRegistro() {
        const os::Registry& r = os::registry();
        return r.exportText(os::Hive::CurrentUser, "") + r.exportText(os::Hive::LocalMachine, "");
    }

    // An AutoCAD release as its setup and first run leave it; an absent
    // value is left out.
    struct AutoCADFinto {
        std::string release = "R18.0";
        std::string curVer = "ACAD-8001:410";
        std::optional<std::string> profilo = "<<Profilo senza nome>>";
        std::optional<std::string> location = "C:\\Programmi\\AutoCAD 2010";
        std::optional<std::string> acadLocation;
        std::optional<std::string> language = "Italiano";
        std::optional<std::string> productName = "AutoCAD 2010 - Italiano";
    };
    static std::string pianta(const AutoCADFinto& a) {
        const std::string k = "Software\\Autodesk\\AutoCAD\\" + a.release;
        const std::string k2 = k + "\\" + a.curVer;
        scrivi(os::Hive::CurrentUser, k, "CurVer", a.curVer);
        if (a.profilo) scrivi(os::Hive::CurrentUser, k2 + "\\Profiles", "", *a.profilo);
        const auto m = [&](const char* nome, const std::optional<std::string>& v) {
            if (v) scrivi(os::Hive::LocalMachine, k2, nome, *v);
        };
        m("Location", a.location);
        m("AcadLocation", a.acadLocation);
        m("Language", a.language);
        m("Productname", a.productName);
        return k2;
    }

    // A BricsCAD version: "CurVer" names the language subkey.
    static std::string piantaBricscad(const std::string& versione, const std::string& lingua,
                                      const std::optional<std::string>& profilo,
                                      const std::optional<std::string>& cartella) {
        const std::string k = "Software\\Bricsys\\Bricscad\\" + versione;
        const std::string k2 = k + "\\" + lingua;
        scrivi(os::Hive::CurrentUser, k, "CurVer", lingua);
        if (profilo) scrivi(os::Hive::CurrentUser, k2 + "\\Profiles", "", *profilo);
        if (cartella) scrivi(os::Hive::LocalMachine, k2, "InstallDir", *cartella);
        return k2;
    }

    std::filesystem::path dir;
    std::shared_ptr<os::ScriptedMessageBox> messaggi = std::make_shared<os::ScriptedMessageBox>();

private:
    os::ScopedMessageBox usaMessaggi_{messaggi};
    os::ScopedProgramEndThrows fine_;
    std::string configPrima_;
};

} // namespace prova
