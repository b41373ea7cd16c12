// The test environment of the program's windows and of the routines that deal
// with the host window: a fresh shared state, settings and registry in a
// folder of the test's own, message boxes and file dialogs answered from a
// script, the shell opener recording instead of opening, a fake clock (no
// test waits for real seconds), the end of the program seen as ProgramEnded,
// and the real host-window actions installed, as a program connected to a
// host has them. Everything is put back when it goes.
#pragma once

#include "data/finestra_host.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "platform/os/clock.h"
#include "platform/os/file_dialogs.h"
#include "platform/os/message_box.h"
#include "platform/os/program_end.h"
#include "platform/os/shell_opener.h"
#include "support/esegui_comando.h"
#include "support/finestre_prova.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace prova {

struct AmbienteFinestre {
    std::shared_ptr<os::ScriptedMessageBox> messaggi = std::make_shared<os::ScriptedMessageBox>();
    std::shared_ptr<os::ScriptedFileDialogs> dialoghi = std::make_shared<os::ScriptedFileDialogs>();
    std::shared_ptr<os::RecordingShellOpener> shell = std::make_shared<os::RecordingShellOpener>();
    std::shared_ptr<os::FakeClock> orologio = std::make_shared<os::FakeClock>();
    std::filesystem::path cartella; // the test's own: settings, registry, files

    AmbienteFinestre()
        : usaMessaggi_(messaggi), usaDialoghi_(dialoghi), usaShell_(shell), usaOrologio_(orologio) {
        applicazioneQt();
        const auto* t = testing::UnitTest::GetInstance()->current_test_info();
        cartella = cartellaVuota(std::string("finestre/") + t->test_suite_name() + "." + t->name());
        if (const char* v = std::getenv("ANULOCAD_CONFIG_DIR")) vecchiaConfigurazione_ = v;
        setenv("ANULOCAD_CONFIG_DIR", (cartella / "config").c_str(), 1);
        anulo::AzzeraStato();
        anulo::AzzeraRichiesteFinestraHost();
        anulo::ImpostaAzioniFinestraHost(anulo::AzioniFinestraHostReali());
        anulo::ImpostaFinestraAvvio(0);
    }
    ~AmbienteFinestre() {
        anulo::ImpostaAzioniFinestraHost({});
        anulo::AzzeraRichiesteFinestraHost();
        anulo::ImpostaFinestraAvvio(0);
        anulo::AzzeraStato();
        if (vecchiaConfigurazione_.empty())
            unsetenv("ANULOCAD_CONFIG_DIR");
        else
            setenv("ANULOCAD_CONFIG_DIR", vecchiaConfigurazione_.c_str(), 1);
    }
    AmbienteFinestre(const AmbienteFinestre&) = delete;
    AmbienteFinestre& operator=(const AmbienteFinestre&) = delete;

private:
    os::ScopedMessageBox usaMessaggi_;
    os::ScopedFileDialogs usaDialoghi_;
    os::ScopedShellOpener usaShell_;
    os::ScopedClock usaOrologio_;
    os::ScopedProgramEndThrows fine_;
    std::string vecchiaConfigurazione_;
};

} // namespace prova
