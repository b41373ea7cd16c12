// What the tests of the sign count and its exports share: the window
// environment (scripted boxes, dialogs and shell), a drawing open in the
// built-in host with scripted picks, and an installation folder of the test's
// own holding the Word templates, so CONTEGGIO.TXT and "Relazioni" are the
// test's files.
#pragma once

#include "data/stato.h"
#include "platform/cad/application.h"
#include "platform/cad/document.h"
#include "platform/cad/dxf.h"
#include "platform/cad/input_provider.h"
#include "platform/host/host_window.h"
#include "platform/os/date_time.h"
#include "platform/os/locale.h"
#include "platform/os/qt_windows.h"
#include "signs/segnaletica_orizzontale.h"
#include "support/ambiente_finestre.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace prova {

using Griglia = std::vector<std::vector<std::string>>;

class ProvaComputo : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        cad::dxf::installFileSupport(app);
        doc = app.Documents().Add();
        // The real host window, found as the host start leaves it: the count
        // hands the drawing to it and takes it back.
        host = std::make_unique<host::HostWindow>(app);
        host->synchronize();
        host->show();
        app.setInputProvider(input); // picks scripted in place of the window's
        anulo::EnumeraFinestre(anulo::CercaFinestraAutoCAD);
        ASSERT_EQ(anulo::stato().SessioneCAD.hWndAutoCAD, os::handleOf(*host));
        doc.Name("Rotatoria via Roma.dxf");
        auto& s = anulo::stato();
        s.SessioneCAD.AcadApp = app;
        s.SessioneCAD.AcadDoc = doc;
        s.SessioneCAD.TitoloAutoCAD = "CAD integrato AnuloCAD 2014 - Italiano";
        s.Ambiente.SeparatoreDecimale = ",";
        s.Ambiente.SeparatoreErrato = ".";
        installazione = amb.cartella / "AnuloCAD";
        fs::create_directories(installazione / "Support");
        const char* vera = std::getenv("ANULO_INSTALL_DIR");
        for (const char* m : {"AnuloCAD_COMPUTO.dotx", "AnuloCAD_VERIFICA_BETA.dotx"})
            fs::copy_file(fs::path(vera ? vera : ANULO_TEST_INSTALL_DIR) / "Support" / m,
                          installazione / "Support" / m);
        s.Ambiente.PercorsoApp = installazione.string() + "/";
    }

    std::filesystem::path relazioni() const { return amb.cartella / "Relazioni"; }
    std::vector<std::filesystem::path> fileRelazioni() const {
        std::vector<std::filesystem::path> v;
        if (std::filesystem::exists(relazioni()))
            for (const auto& e : std::filesystem::directory_iterator(relazioni()))
                v.push_back(e.path());
        return v;
    }

    // A block definition of this drawing (made once) inserted on `layer`;
    // tagged with `tag` unless it is empty, with another application's data
    // after the tag when `estraneo`.
    cad::BlockReference blocco(const std::string& nome, const std::string& layer,
                               const std::string& tag, bool estraneo = false) {
        cad::Block def = doc.Blocks().Add({0, 0, 0}, nome);
        if (def.Count() == 0) def.AddLine({0, 0, 0}, {1, 1, 0});
        doc.Layers().Add(layer);
        cad::BlockReference b =
            doc.ModelSpace().InsertBlock({static_cast<double>(++inseriti), 0, 0}, nome, 1, 1, 1, 0);
        b.Layer(layer);
        if (!tag.empty()) anulo::ScriviXDataSegnaletica(b, tag == "QIX" ? "NO" : tag);
        if (estraneo) b.SetXData({1001, 1000}, {cad::Value("ALTRA_APP"), cad::Value("dato")});
        return b;
    }

    static std::string leggi(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    AmbienteFinestre amb; // first: a fresh state for everything below
    cad::Application app;
    std::unique_ptr<host::HostWindow> host;
    std::shared_ptr<cad::ScriptedInput> input = std::make_shared<cad::ScriptedInput>();
    cad::Document doc;
    std::filesystem::path installazione;
    os::ScopedLocale italiano{"it_IT"};
    os::ScopedLocalNow adesso{{2014, 3, 14, 9, 5, 7}};
    int inseriti = 0;
};

} // namespace prova
