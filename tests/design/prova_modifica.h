// The modification's pages offscreen on a roundabout drawn by the design
// wizard's pages 1 and 2 and the engine (ring, four arms with their axes, the
// record the arms leave on the outer circle), with scripted picks, answers and
// dialogs, in an installation folder of the test's own (its Tmp receives the
// work file).
#pragma once

#include "avvio/comandi_programma.h"
#include "data/cancella_rotatoria.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "data/progetto_rotonda.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "data/tag_entita.h"
#include "data/xdata_rotatoria.h"
#include "design/avvia_inserimento.h"
#include "design/comandi_modifica.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/procedura.h"
#include "design/prova_pagine.h"
#include "design/selezione_rotatoria.h"
#include "engine/asse_ramo.h"
#include "engine/prova_motore.h"
#include "engine/ridisegno.h"
#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"
#include "platform/os/locale.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace prova {

using namespace anulo;
namespace fs = std::filesystem;

inline constexpr cad::Point kCentro{200, 100, 0};
inline constexpr int kRami = 4;

// The layers of the pick's table, on or off, at each prompt.
class InputConLayer : public cad::InputProvider {
public:
    explicit InputConLayer(std::shared_ptr<cad::ScriptedInput> s) : script(std::move(s)) {}
    cad::PromptAnswer ask(const cad::PromptRequest& r) override {
        std::map<std::string, bool> accesi;
        if (!doc.isNull())
            for (const cad::Layer& l : doc.Layers().all())
                accesi[l.Name()] = l.LayerOn() && !l.Freeze();
        statiLayer.push_back(accesi);
        return script->ask(r);
    }
    std::shared_ptr<cad::ScriptedInput> script;
    cad::Document doc;
    std::vector<std::map<std::string, bool>> statiLayer;
};

class ProvaModifica : public prova::ProvaPagine {
protected:
    void SetUp() override {
        // An installation of the test's own: the shipped folders, a Tmp of its own.
        const fs::path reale = prova::cartellaInstallazione();
        inst = finestre.cartella / "AnuloCAD";
        fs::create_directories(inst / "Tmp");
        for (const auto& e : fs::directory_iterator(reale))
            if (e.path().filename() != "Tmp")
                fs::create_symlink(e.path(), inst / e.path().filename());
        preparaHost(inst.string(), conLayer);
        if (HasFatalFailure()) return;
        conLayer->doc = doc;
        disegnaRotatoria();
    }
    void TearDown() override {
        for (Procedura* p : {&ProceduraProgetto(), &ProceduraModifica()}) {
            p->scaricaPagina3();
            p->scaricaPagina1();
            p->scaricaPagina2();
        }
        ProceduraProgetto().ruolo().apriPaginaRami = ApriPaginaRamiProgetto;
        ProceduraModifica().ruolo().apriPaginaRami = ApriPaginaRamiModifica;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pagineProgetto() = {};
        pagineModifica() = {};
        os::setInstallationFolder(prova::cartellaInstallazione());
    }

    // The design wizard's pages 1 and 2 (name, four arms, centre), the axes
    // picked from 70 m out towards the centre, then every arm as "Fine" draws it.
    void disegnaRotatoria() {
        disegnaProgetto("Rotonda", kCentro, 90);
        if (HasFatalFailure()) return;
        cerchio = stato().EntitaAnello.CerchioEsterno;
        record = cerchio.GetXData("").values;
        ASSERT_TRUE(RecordValido(record));
        R = cerchio.Radius();
        // The user works on a layer of his own.
        doc.ActiveLayer(doc.Layers().Add("STRADE"));
        finestre.messaggi->clear();
        AzzeraRichiesteFinestraHost();
        giaChieste = input->asked().size();
        // A roundabout designed earlier in the session leaves its beta pairing behind.
        for (int i = 1; i <= 7; ++i)
            stato().DatiRamo.RamoBeta[i] = 7;
    }

    // A roundabout drawn as above: project `nome` at `centro`, arm 1 pointing out at `primoRamo` degrees.
    void disegnaProgetto(const std::string& nome, const cad::Point& centro, double primoRamo) {
        AvviaInserimento();
        UfAnuGen& p1 = ProceduraProgetto().pagina1();
        p1.setTbNomeProg(nome);
        p1.setTbNumRami(std::to_string(rami));
        p1.setTbLocalita("Borgo");
        p1.cbAvanti_Click();
        input->point(centro);
        ProceduraProgetto().pagina2().cbPuntoCentrale_Click();
        for (int i = 1; i <= rami; ++i) {
            const double g = (primoRamo + 360.0 / rami * (i - 1)) * prova::kPi / 180;
            input->point({centro.x + 70 * std::cos(g), centro.y + 70 * std::sin(g), 0})
                .point(centro);
            ImpostaTagRamo(i);
            ASSERT_TRUE(DefinisciAsseRamo(i));
        }
        PreparaDatiXData();
        p3.campi[CampoRami::tbRaggioIngresso] = "20";
        p3.campi[CampoRami::tbRaggioUscita] = "20";
        pagineProgetto().rami = &p3;
        ASSERT_TRUE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));
        pagineProgetto().rami = nullptr;
        ProceduraProgetto().scaricaPagina1();
        ProceduraProgetto().scaricaPagina2();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The drawing saved to `nome` and opened by a program started afresh: the
    // pages unloaded, the shared state and the project object as a start leaves
    // them, the drawing read back from its file into a new document.
    void riapriInUnProgrammaNuovo(const std::string& nome) {
        const fs::path file = finestre.cartella / nome;
        cad::dxf::write(doc, file.string());
        for (Procedura* p : {&ProceduraProgetto(), &ProceduraModifica()}) {
            p->scaricaPagina3();
            p->scaricaPagina1();
            p->scaricaPagina2();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pagineProgetto() = {};
        pagineModifica() = {};
        AzzeraStato();
        DatiRotonda() = ProgettoRotonda();
        ImpostaValoriAvvio();
        auto& s = stato();
        s.Ambiente.PercorsoApp = inst.string() + "/";
        s.Ambiente.SeparatoreDecimale = ".";
        s.Ambiente.SeparatoreErrato = ",";
        app.Documents().close(doc);
        doc = app.Documents().Add();
        cad::dxf::read(doc, file.string());
        conLayer->doc = doc;
        s.SessioneCAD.AcadApp = app;
        s.SessioneCAD.AcadDoc = doc;
        s.SessioneCAD.AcadAppGlobale = app;
        EnumeraFinestre(CercaFinestraAutoCAD);
        ASSERT_NE(s.SessioneCAD.hWndAutoCAD, 0u);
        finestre.messaggi->clear();
        giaChieste = input->asked().size();
    }

    // A point of the outer circle between two arms.
    cad::Point sulCerchio(const cad::Point& c, double r) const {
        return {c.x + r * std::cos(prova::kPi / 4), c.y + r * std::sin(prova::kPi / 4), 0};
    }
    // Command 9 as the host's menu runs it.
    void comando9() {
        RegistraComandiModifica();
        EseguiCodiceComando(9);
    }
    std::vector<cad::Entity> suLayer(const char* nome) const {
        std::vector<cad::Entity> v;
        for (const cad::Entity& e : doc.ModelSpace().entities())
            if (e.Layer() == nome) v.push_back(e);
        return v;
    }
    // The roundabout's entities outside the backup layer, by tag kind.
    int entitaDelProgetto(const std::string& inizioTag) const {
        int n = 0;
        for (const cad::Entity& e : doc.ModelSpace().entities())
            if (e.Layer() != layer::Bak && prova::tagDi(e).rfind(inizioTag, 0) == 0 &&
                !prova::tagDi(e).empty())
                ++n;
        return n;
    }
    // The prompts since the drawing was made.
    std::vector<std::string> richieste() const {
        std::vector<std::string> v;
        for (std::size_t i = giaChieste; i < input->asked().size(); ++i)
            v.push_back(input->asked()[i].message);
        return v;
    }
    fs::path fileDiLavoro() const { return inst / "Tmp" / "TEMP_.anu"; }
    // The modification up to page 2.
    UfAnuGEN1& finoAPagina2() {
        input->point(sulCerchio(kCentro, R));
        comando9();
        ProceduraModifica().pagina1().cbAvanti_Click();
        return ProceduraModifica().pagina2();
    }

    // The arms of the roundabout drawn (a fixture's constructor may change it).
    int rami = kRami;
    fs::path inst;
    std::shared_ptr<InputConLayer> conLayer = std::make_shared<InputConLayer>(input);
    prova::PaginaRamiFinta p3;
    cad::Circle cerchio;
    std::vector<cad::Value> record;
    double R = 0;
    std::size_t giaChieste = 0;
};

} // namespace prova
