// The built-in host as the per-release process has it once started: the host
// window on screen (offscreen) with the template drawing and the program's
// host commands, registered under its automation identifier, found as the
// host main window; the hidden start-up window; "AutoCAD Scelto" naming the
// built-in host; settings, registry, message boxes, shell and clock of the
// test's own (prova::AmbienteFinestre). The dispatch table starts empty and is
// emptied again at the end, since registrations outlive a test.
#pragma once

#include "avvio/comandi_programma.h"
#include "data/finestra_host.h"
#include "data/impostazioni.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "platform/host/host_start.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace prova {

inline constexpr const char* kVoceIntegrato = "CAD integrato AnuloCAD 2014 - Italiano";

inline void svuotaComandi() {
    for (int c = anulo::kPrimoCodiceComando; c <= anulo::kUltimoCodiceComando; ++c)
        anulo::RimuoviComando(c);
}

class ProvaConnessione : public testing::Test {
protected:
    AmbienteFinestre amb;
    std::filesystem::path installazione = std::getenv("ANULO_INSTALL_DIR");
    std::unique_ptr<host::RunningHost> avviato;
    QWidget avvio; // AnuloCAD, hidden for the life of the process

    void SetUp() override {
        svuotaComandi();
        anulo::stato().Ambiente.PercorsoApp = installazione.string() + "/";
        anulo::ScriviImpostazione(anulo::imp::AutoCADScelto, kVoceIntegrato);
        const std::string cartella = installazione.string();
        avviato =
            host::startHost("\"" + cartella + "/CAD integrato/CAD integrato.Exe\" /nologo /t \"" +
                            cartella + "/Dwt\\AnuloCAD 2014.Dwt\"");
        ASSERT_TRUE(avviato->startMessages().empty()) << avviato->startMessages().front();
        QApplication::processEvents();
        avvio.setWindowTitle("AnuloCAD 2014.0");
        anulo::ImpostaFinestraAvvio(os::handleOf(avvio));
        anulo::EnumeraFinestre(anulo::CercaFinestraAutoCAD);
        ASSERT_EQ(anulo::stato().SessioneCAD.hWndAutoCAD, os::handleOf(finestra()));
    }
    void TearDown() override {
        svuotaComandi();
        avviato.reset();
    }

    host::HostWindow& finestra() { return avviato->window(); }
    cad::Application app() { return avviato->application(); }
    cad::Document attivo() { return app().ActiveDocument(); }
    int useri1() { return attivo().GetVariable("USERI1").asInteger(); }
};

} // namespace prova
