// What the tests of the wizards' pages share: the program's state pointed at an
// installation folder, a drawing of the built-in host answering prompts from a
// script, and the host's main window on screen with the hidden start-up
// window, as the host start leaves them.
#pragma once

#include "avvio/prova_connessione.h"
#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "engine/prova_motore.h"
#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace prova {

class ProvaPagine : public ::testing::Test {
protected:
    // The pages run from `installazione`; the prompts go to `risposte` (the
    // script `input` when none is given).
    void preparaHost(const std::string& installazione,
                     std::shared_ptr<cad::InputProvider> risposte = nullptr) {
        os::setInstallationFolder(installazione);
        auto& s = anulo::stato();
        s.Ambiente.PercorsoApp = installazione + "/";
        s.Ambiente.SeparatoreDecimale = ".";
        s.Ambiente.SeparatoreErrato = ",";
        app.setInputProvider(risposte ? risposte : input);
        app.state()->resolveDrawingPath = [](const std::string& p) {
            return os::nativeDrawingPath(p);
        };
        cad::dxf::installFileSupport(app);
        doc = app.Documents().Add();
        s.SessioneCAD.AcadApp = app;
        s.SessioneCAD.AcadDoc = doc;
        s.SessioneCAD.AcadAppGlobale = app;
        hostWindow = std::make_unique<host::HostWindow>(appHost);
        appHost.Documents().Add();
        hostWindow->synchronize();
        hostWindow->show();
        avvio.setWindowTitle("AnuloCAD 2014.0");
        anulo::ImpostaFinestraAvvio(os::handleOf(avvio));
        anulo::EnumeraFinestre(anulo::CercaFinestraAutoCAD);
        ASSERT_NE(s.SessioneCAD.hWndAutoCAD, 0u);
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> testiMostrati() const {
        std::vector<std::string> t;
        for (const auto& m : finestre.messaggi->shown())
            t.push_back(m.text);
        return t;
    }

    AmbienteFinestre finestre;
    cad::Application appHost;
    std::unique_ptr<host::HostWindow> hostWindow;
    QWidget avvio;
    cad::Application app;
    std::shared_ptr<cad::ScriptedInput> input = std::make_shared<cad::ScriptedInput>();
    cad::Document doc;
};

// The centres of the ring circles of the project "Rotonda" outside the backup layer.
inline std::set<std::pair<double, double>> centriAnello(const cad::Document& doc) {
    std::set<std::pair<double, double>> c;
    for (const cad::Entity& e : doc.ModelSpace().entities())
        if (tagDi(e) == "R" && e.is<cad::Circle>() && e.Layer() != anulo::layer::Bak)
            c.insert({e.as<cad::Circle>().Center().x, e.as<cad::Circle>().Center().y});
    return c;
}

} // namespace prova
