// The per-release executable started without the launcher, as the launcher
// would start it, with the built-in host inside the test's process: an
// installation folder of the test's own (the real Support, Dwt, Image, Help and
// dwg folders linked in), the handshake written, the host's start and the
// program's commands of the connection installed. Everything goes back at the end.
#pragma once

#include "avvio/anulocad.h"
#include "avvio/avvio_host.h"
#include "avvio/comandi_programma.h"
#include "avvio/prova_connessione.h"
#include "data/impostazioni.h"
#include "data/stato.h"
#include "platform/host/host_start.h"
#include "platform/os/paths.h"
#include "support/ambiente_finestre.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace prova {

inline const std::filesystem::path kInstallazioneReale = ANULO_TEST_INSTALL_DIR;

// The drawing's command line, its lines run together.
inline std::string righeComando(const cad::Document& d) {
    std::string tutto;
    for (const auto& r : d.commandLine())
        tutto += r;
    return tutto;
}

class ProvaAvvioPerRilascio : public testing::Test {
protected:
    AmbienteFinestre amb;
    std::filesystem::path inst;
    std::unique_ptr<anulo::AnuloCAD> w;
    std::string runtimePrima_;

    void SetUp() override {
        using namespace anulo;
        preparaInstallazione();
        ScriviImpostazione(imp::AnuloCAD_Path, inst.string() + "/");
        ScriviImpostazione(imp::AutoCADScelto, kVoceIntegrato);
        ScriviImpostazione(imp::Intro, "0");
    }
    // The installation folder, the start of the built-in host and the
    // connection's commands; no setting written.
    void preparaInstallazione() {
        namespace fs = std::filesystem;
        using namespace anulo;
        inst = amb.cartella / "AnuloCAD";
        fs::create_directories(inst / "Exe");
        fs::create_directories(inst / "Tmp");
        fs::create_directories(inst / "CAD integrato");
        fs::copy_file(kInstallazioneReale / "CAD integrato" / "installazione.reg",
                      inst / "CAD integrato" / "installazione.reg");
        for (const char* c : {"Image", "Support", "Dwt", "Help", "dwg"})
            fs::create_directory_symlink(kInstallazioneReale / c, inst / c);
        std::ofstream(inst / "AnuloCAD 2014") << "";
        if (const char* r = std::getenv("ANULO_RUNTIME_DIR")) runtimePrima_ = r;
        setenv("ANULO_RUNTIME_DIR", (amb.cartella / "runtime").c_str(), 1);
        ImpostaAvvioHost(AvviaHostPerRilascio);
        RegistraComandiConnessione();
    }
    void TearDown() override {
        using namespace anulo;
        svuotaComandi();
        ImpostaNuovoProgetto({});
        stato().SessioneCAD = {};
        host::stopInProcessHost();
        w.reset();
        ImpostaAvvioHost({});
        os::setInstallationFolder("");
        setenv("ANULO_RUNTIME_DIR", runtimePrima_.c_str(), 1);
    }
    // The per-release executable as the launcher starts it, loaded: its load
    // presses the start button.
    anulo::AnuloCAD& avvia(std::vector<std::string> argomenti = {}) {
        using namespace anulo;
        ScriviImpostazione(imp::Primo, "1");
        return avviaPerRilascio(std::move(argomenti));
    }
    // The same with the handshake as the settings hold it.
    anulo::AnuloCAD& avviaPerRilascio(std::vector<std::string> argomenti = {}) {
        using namespace anulo;
        w = std::make_unique<AnuloCAD>(
            ProcessoAvviato{(inst / "Exe").string(), "Qv_2014", std::move(argomenti)});
        w->Form_Load();
        return *w;
    }
    host::RunningHost* cad() { return host::inProcessHost(); }
};

} // namespace prova
