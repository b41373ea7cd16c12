// A seven-arm roundabout for the benchmarks: the pages the drawing routines
// read (seven arms, a 70 m ring) and the ring with its axes drawn into a drawing.
#pragma once

#include "data/layer_sistema.h"
#include "data/pagine.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "data/xdata_rotatoria.h"
#include "design/verifica_beta.h"
#include "engine/asse_ramo.h"
#include "engine/disegna_anello.h"
#include "engine/ridisegno.h"
#include "platform/cad/application.h"
#include "platform/cad/dxf.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "installazione_bench.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace anulo {

// Fixed answers for the general page. The setters discard what they are given, so a drawing
// routine that writes back to the page cannot change what the next iteration reads.
class Generale : public PaginaGenerale {
public:
    void setCaption(const std::string&) override {}
    std::string tbNumRami() const override { return "7"; }
    void setTbNumRami(const std::string&) override {}
    std::string tbLocalita() const override { return ""; }
    void setTbLocalita(const std::string&) override {}
    std::string tbComune() const override { return "Comune di"; }
    void setTbComune(const std::string&) override {}
    std::string tbNomeProg() const override { return "Rotonda"; }
    void setTbNomeProg(const std::string&) override {}
    std::string tbDescrRamo(int i) const override {
        // Arms count from 1: i = 1 gives "Ramo A" and i = 7 gives "Ramo G".
        return "Ramo " + std::string(1, char('A' + i - 1));
    }
    void setTbDescrRamo(int, const std::string&) override {}
};

// The ring page as text. datiRotatoria() stores the same ring as numbers, so a size changed here
// must change there too: the diameter "70" is RaggioEsterno 35, and the widths 7, 1 and 1 and the
// single lane appear in both.
class Anello : public PaginaAnello {
public:
    std::string tbDi() const override { return "70"; }
    void setTbDi(const std::string&) override {}
    std::string tbLargCorsiaAnello() const override { return "7"; }
    void setTbLargCorsiaAnello(const std::string&) override {}
    std::string tbLargFasciaVal() const override { return "1"; }
    void setTbLargFasciaVal(const std::string&) override {}
    std::string tbLargBanchina() const override { return "1"; }
    void setTbLargBanchina(const std::string&) override {}
    std::string tbNumeroCorsie() const override { return "1"; }
    void setTbNumeroCorsie(const std::string&) override {}
};

using Rami = PaginaRamiInMemoria;

// Fills the shared state with the numeric side of the roundabout: seven identical arms that differ
// just in their letter. The arm arrays are filled from index 1 to 7, and slot 0 is left as it was.
inline void datiRotatoria(const cad::Point& centro) {
    auto& s = stato();
    s.Ambiente.PercorsoApp = installazioneBench().string() + "/";
    s.Ambiente.SeparatoreDecimale = ".";
    s.DatiGenerali.NumRami = 7;
    auto& a = s.DatiAnello;
    a.CentroRotatoria = centro;
    a.RaggioEsterno = 35;
    a.LargCorsiaAnello = 7;
    a.LargFasciaVal = 1;
    a.LargBanchina = 1;
    a.NumeroCorsie = 1;
    auto& r = s.DatiRamo;
    for (int i = 1; i <= 7; ++i) {
        r.NomeRamo[i] = std::string(1, char('A' + i - 1)) + " - Ramo";
        r.LargIngresso[i] = 4.5;
        r.LargAccesso[i] = 3.5;
        r.LungSvasatura[i] = 25;
        r.RaggioIngresso[i] = 12;
        r.CorsieIngresso[i] = 1;
        r.LargUscita[i] = 4.5;
        r.LargStradaUscita[i] = 3.5;
        r.RaggioUscita[i] = 12;
        r.CorsieUscita[i] = 1;
        r.OffsetIsola[i] = 0.8;
        r.LargIsola[i] = 5;
        r.RaggioSmussoIsola[i] = 0.5;
    }
}

// The program's layers, the ring and the seven axes drawn into a drawing,
// around a centre.
inline void rotatoriaSenzaRami(cad::Document doc, const cad::Point& centro) {
    for (const char* l : layer::DelFileDiSistema)
        doc.Layers().Add(l);
    doc.TextStyles().Add(kStileTesto);
    doc.ActiveLayer(doc.Layers().Item(layer::Costruzioni));
    // DisegnaAnello() and RicostruisciAsseRamo() are given no document, so the session must
    // already point to this one when they run.
    stato().SessioneCAD.AcadDoc = doc;
    datiRotatoria(centro);
    ImpostaTagProgetto("Rotonda");
    if (!DisegnaAnello()) throw std::runtime_error("anello rifiutato");
    for (int i = 1; i <= 7; ++i) {
        // The arms are spread evenly from the top of the ring, 360 / 7 = 51.43 degrees apart: arm
        // 1 lies at 90 degrees, arm 2 at 141.43. The result is in radians for cos and sin.
        const double g = (90 + 360.0 / 7 * (i - 1)) * 3.14159265358979 / 180;
        // The axis runs from a point 70 from the centre, twice the outer radius, to the centre
        // itself. Arm 1 starts at (centro.x, centro.y + 70).
        RicostruisciAsseRamo(i, centro.x + 70 * std::cos(g), centro.y + 70 * std::sin(g),
                             centro.x, centro.y);
    }
    PreparaDatiXData();
}

// The same into a new drawing.
inline cad::Document rotatoriaSenzaRami(cad::Application& app) {
    // The drawing returned is also held in the session's AcadDoc, so a caller that closes it
    // clears that reference first, as BM_RotatoriaSetteRami does.
    cad::Document doc = app.Documents().Add();
    rotatoriaSenzaRami(doc, {0, 0, 0});
    return doc;
}

// The pages and the host the drawing routines read, for one benchmark.
struct Ambiente {
    // The members are built before this body runs, so the addresses of the three pages and the
    // application handed out here are already valid.
    Ambiente() {
        os::setInstallationFolder(installazioneBench().string());
        pagineProgetto() = {&p1, &p2, &p3};
        cad::dxf::installFileSupport(app);
        stato().SessioneCAD.AcadApp = app;
    }
    // Runs before the members are destroyed, so the shared page pointers are emptied while the
    // pages still exist.
    ~Ambiente() {
        stato().SessioneCAD.AcadDoc = {};
        pagineProgetto() = {};
    }
    // Declared first, so the scripted message box is in place before the pages and the application
    // are built and goes away after them.
    os::ScopedMessageBox scatole{std::make_shared<os::ScriptedMessageBox>()};
    Generale p1;
    Anello p2;
    Rami p3;
    cad::Application app;
};

} // namespace anulo
