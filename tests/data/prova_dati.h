// What the data tests share: a fresh shared state per test, scripted message
// boxes, a locale chosen by the test, a scratch folder under the artifacts and
// page fakes that remember what was read and written.
#pragma once

#include "data/pagine.h"
#include "data/progetto_file.h"
#include "data/stato.h"
#include "platform/cad/application.h"
#include "platform/cad/document_state.h"
#include "platform/cad/dxf.h"
#include "platform/os/locale.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "support/esegui_comando.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace prova {

// The build puts the tests beside the installation folder and the artifacts;
// the environment names them when the test runner passes it on.
inline std::filesystem::path cartellaBuild() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

inline std::string cartellaInstallazione() {
    const char* e = std::getenv("ANULO_INSTALL_DIR");
    return e && *e ? std::string(e) : (cartellaBuild() / "AnuloCAD").string();
}

// A fresh, empty folder for one test's files.
inline std::filesystem::path cartellaTemporanea(const std::string& nome) {
    return cartellaVuota("test_data/" + nome);
}

inline std::string leggiTesto(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void scriviTesto(const std::filesystem::path& p, const std::string& testo) {
    std::ofstream f(p, std::ios::binary);
    f << testo;
}

class PaginaGeneraleFinta : public anulo::PaginaGenerale {
public:
    std::string caption = "(nessun titolo)";
    std::string numRami = "3";
    std::string localita = "Località prima";
    std::string comune = "Comune di prima";
    std::string nomeProg = "Progetto_prima";
    std::array<std::string, 8> descr{"",       "Ramo A", "Ramo B", "Ramo C",
                                     "Ramo D", "Ramo E", "Ramo F", "Ramo G"};
    std::set<int> descrToccati; // arms whose toponym box was read or written

    void setCaption(const std::string& t) override { caption = t; }
    std::string tbNumRami() const override { return numRami; }
    void setTbNumRami(const std::string& t) override { numRami = t; }
    std::string tbLocalita() const override { return localita; }
    void setTbLocalita(const std::string& t) override { localita = t; }
    std::string tbComune() const override { return comune; }
    void setTbComune(const std::string& t) override { comune = t; }
    std::string tbNomeProg() const override { return nomeProg; }
    void setTbNomeProg(const std::string& t) override { nomeProg = t; }
    std::string tbDescrRamo(int i) const override {
        const_cast<PaginaGeneraleFinta*>(this)->descrToccati.insert(i);
        return descr.at(static_cast<std::size_t>(i));
    }
    void setTbDescrRamo(int i, const std::string& t) override {
        descrToccati.insert(i);
        descr.at(static_cast<std::size_t>(i)) = t;
    }
    bool operator==(const PaginaGeneraleFinta& o) const {
        return caption == o.caption && numRami == o.numRami && localita == o.localita &&
               comune == o.comune && nomeProg == o.nomeProg && descr == o.descr;
    }
};

class PaginaAnelloFinta : public anulo::PaginaAnello {
public:
    std::string di = "55", corsia = "8", fascia = "1,5", banchina = "0,5", corsie = "2";

    std::string tbDi() const override { return di; }
    void setTbDi(const std::string& t) override { di = t; }
    std::string tbLargCorsiaAnello() const override { return corsia; }
    void setTbLargCorsiaAnello(const std::string& t) override { corsia = t; }
    std::string tbLargFasciaVal() const override { return fascia; }
    void setTbLargFasciaVal(const std::string& t) override { fascia = t; }
    std::string tbLargBanchina() const override { return banchina; }
    void setTbLargBanchina(const std::string& t) override { banchina = t; }
    std::string tbNumeroCorsie() const override { return corsie; }
    void setTbNumeroCorsie(const std::string& t) override { corsie = t; }
    bool operator==(const PaginaAnelloFinta& o) const {
        return di == o.di && corsia == o.corsia && fascia == o.fascia && banchina == o.banchina &&
               corsie == o.corsie;
    }
};

// Pages 1 and 2 with a counter in place of the record rebuild.
struct PagineFinte {
    PaginaGeneraleFinta p1;
    PaginaAnelloFinta p2;
    int recordRicostruiti = 0;
    anulo::PagineProgetto pagine{p1, p2, [this] { ++recordRicostruiti; }};

    PagineFinte() = default;
    PagineFinte(const PagineFinte&) = delete;
};

class PaginaRamiFinta : public anulo::PaginaRami {
public:
    std::map<anulo::CampoRami, std::string> campi;
    int ramo = 1;
    std::optional<bool> fval; // empty, as when the page opens
    bool frmOpzioniVisibile = true;
    bool lbSelRamoVisibile = false;
    bool cbAntTOTAbilitato = true;
    bool cbAvantiAbilitato = true;
    std::vector<anulo::CampoRami> scritti; // boxes written, in order

    std::string testo(anulo::CampoRami c) const override {
        auto it = campi.find(c);
        return it == campi.end() ? std::string() : it->second;
    }
    void setTesto(anulo::CampoRami c, const std::string& t) override {
        campi[c] = t;
        scritti.push_back(c);
    }
    int lbRamoNum() const override { return ramo; }
    int cBoxBeta = -1;
    void setCBoxBetaIndice(int i) override { cBoxBeta = i; }
    int cBoxBetaIndice() const override { return cBoxBeta; }
    std::optional<bool> checkBoxFVAL() const override { return fval; }
    void setFrmOpzioniVisible(bool v) override { frmOpzioniVisibile = v; }
    void setLbSelRamoVisible(bool v) override { lbSelRamoVisibile = v; }
    void setCbAntTOTEnabled(bool v) override { cbAntTOTAbilitato = v; }
    void setCbAvantiEnabled(bool v) override { cbAvantiAbilitato = v; }
};

// Each data test starts from the process-start state with scripted boxes and
// the installation folder as PercorsoApp.
class ProvaDati : public ::testing::Test {
protected:
    void SetUp() override {
        anulo::AzzeraStato();
        os::setInstallationFolder(cartellaInstallazione());
        messaggi = std::make_shared<os::ScriptedMessageBox>();
        scatole = std::make_unique<os::ScopedMessageBox>(messaggi);
        anulo::stato().Ambiente.PercorsoApp = cartellaInstallazione() + "/";
        anulo::stato().Ambiente.SeparatoreDecimale = ".";
        anulo::stato().Ambiente.SeparatoreErrato = ",";
    }
    void TearDown() override {
        scatole.reset();
        anulo::pagineProgetto() = {};
        anulo::pagineModifica() = {};
        anulo::AzzeraStato();
    }

    std::shared_ptr<os::ScriptedMessageBox> messaggi;
    std::unique_ptr<os::ScopedMessageBox> scatole;
};

// A data test with a drawing open in the built-in host and scripted picks.
class ProvaDisegno : public ProvaDati {
protected:
    void SetUp() override {
        ProvaDati::SetUp();
        app.setInputProvider(input);
        // Drawings named by the program resolve as the installed program resolves them.
        app.state()->resolveDrawingPath = [](const std::string& p) { return os::nativeDrawingPath(p); };
        cad::dxf::installFileSupport(app);
        doc = app.Documents().Add();
        anulo::stato().SessioneCAD.AcadApp = app;
        anulo::stato().SessioneCAD.AcadDoc = doc;
    }

    cad::Application app;
    std::shared_ptr<cad::ScriptedInput> input = std::make_shared<cad::ScriptedInput>();
    cad::Document doc;
};

} // namespace prova
