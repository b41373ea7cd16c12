// What the tests of page 3's drawing, save and hand-off buttons share: a
// roundabout of three arms with their axes over the program's layers, the
// host's main window on screen, and the page as a real window around the arm
// page fake, which counts what the buttons asked of it. The closing click is
// answered by a prompt watcher that notes the state of the moment.
#pragma once

#include "data/finestra_host.h"
#include "data/layer_sistema.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "design/comandi_pagina_rami.h"
#include "engine/prova_motore.h"
#include "platform/host/host_window.h"
#include "platform/os/message_box.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace prova {

// The page as the buttons drive it: a real window (hidden and shown by the
// dialog pattern) and the arm page fake of the engine tests.
class PaginaComandiFinta : public anulo::ComandiPaginaRami {
public:
    PaginaComandiFinta(PaginaRamiFinta& rami, PaginaGeneraleFinta& p1, PaginaAnelloFinta& p2)
        : rami_(rami), p1_(p1), p2_(p2) {
        finestra_.setWindowTitle("ufAnuRami");
        finestra_.resize(200, 100);
    }

    anulo::PaginaRami& rami() override { return rami_; }
    os::WindowHandle finestra() override { return os::handleOf(finestra_); }
    bool MemorizzaDatiRamo(int ramo) override {
        chiamate.push_back("Memorizza " + std::to_string(ramo));
        anulo::ImpostaTagRamo(ramo);
        return true;
    }
    // A limit broken: its message, as the page's check shows it.
    bool VerificaDatiRamo(int ramo) override {
        chiamate.push_back("Verifica " + std::to_string(ramo));
        if (!fuoriLimite) return true;
        os::messageBox().show("Larghezza ingresso fuori dai limiti", 4144, " Informazione");
        return false;
    }
    // The other arms hold what the fixture gave them: only the arm on show is checked here.
    bool VerificaAltriRami(int) override { return true; }
    void CaricaDatiRamo(int ramo) override { chiamate.push_back("Carica " + std::to_string(ramo)); }
    void aggiornaTitolo() override {
        titolo = "FASE 3 di 3  [" + p1_.tbNomeProg() + ".anu]";
        chiamate.push_back("Titolo");
    }
    anulo::PagineProgetto pagineProgetto() override {
        return anulo::PagineProgetto{p1_, p2_, [] { anulo::PreparaDatiXData(); }};
    }
    void chiudi() override {
        chiamate.push_back("Chiudi");
        finestra_.hide();
    }

    QWidget& widget() { return finestra_; }
    bool chiusa() const {
        for (const auto& c : chiamate)
            if (c == "Chiudi") return true;
        return false;
    }

    bool fuoriLimite = false;
    std::vector<std::string> chiamate;
    std::string titolo;

private:
    PaginaRamiFinta& rami_;
    PaginaGeneraleFinta& p1_;
    PaginaAnelloFinta& p2_;
    QWidget finestra_;
};

// Answers the prompts from a script and notes, at each one, what the test asks to see.
class RichiesteOsservate : public cad::InputProvider {
public:
    cad::PromptAnswer ask(const cad::PromptRequest& r) override {
        richieste.push_back(r.message);
        if (osserva) osserva(r);
        return copione.ask(r);
    }
    cad::ScriptedInput copione;
    std::function<void(const cad::PromptRequest&)> osserva;
    std::vector<std::string> richieste;
};

inline constexpr const char* kChiusura = "Fare clik sull'area di disegno per uscire";

class ProvaPaginaComandi : public ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        app.setInputProvider(osservate);
        // The host's main window on screen, as the host start leaves it.
        hostWindow = std::make_unique<host::HostWindow>(appHost);
        appHost.Documents().Add();
        hostWindow->synchronize();
        hostWindow->show();
        anulo::EnumeraFinestre(anulo::CercaFinestraAutoCAD);
        ASSERT_NE(anulo::stato().SessioneCAD.hWndAutoCAD, 0u);

        rotatoriaNormale();
        anulo::stato().DatiGenerali.NumRami = 3;
        anulo::stato().DatiAnello.CentroRotatoria = {100, 50, 0};
        disegnaAnello();
        for (int i = 1; i <= 3; ++i)
            asseRadiale(i, 90 + 120 * (i - 1));
        anulo::PreparaDatiXData();
        // The user's own layer, kept when the design started.
        utente = doc.Layers().Add("STRADE");
        anulo::stato().SessioneCAD.LayerCorrente = utente;
        // The page on show over a disabled host window.
        anulo::TornaDalDisegno(pagina.finestra());
        anulo::AzzeraRichiesteFinestraHost();
        doc.clearRequests();
        messaggi->clear();
    }
    void TearDown() override {
        pagina.widget().hide();
        ProvaMotore::TearDown();
    }

    std::vector<std::string> testi() const {
        std::vector<std::string> t;
        for (const auto& m : avvisi())
            t.push_back(m.text);
        return t;
    }
    bool layerAcceso(const char* nome) const { return doc.Layers().Item(nome).LayerOn(); }
    std::size_t conTagDelProgetto() const {
        std::size_t n = 0;
        for (const auto& e : entita())
            if (!tagDi(e).empty()) ++n;
        return n;
    }
    int richiesteChiusura() const {
        int n = 0;
        for (const auto& r : osservate->richieste)
            if (r == kChiusura) ++n;
        return n;
    }
    bool notaFinale() const {
        for (const auto& l : doc.commandLine())
            if (l.find("Rotatoria inserita correttamente.") != std::string::npos) return true;
        return false;
    }

    AmbienteFinestre finestre;
    cad::Application appHost;
    std::unique_ptr<host::HostWindow> hostWindow;
    std::shared_ptr<RichiesteOsservate> osservate = std::make_shared<RichiesteOsservate>();
    PaginaComandiFinta pagina{p3, p1, p2};
    cad::Layer utente;
};

} // namespace prova
