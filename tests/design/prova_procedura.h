// The design wizard's pages offscreen over a drawing of the built-in host, with
// the host's main window and the hidden start-up window as the host start
// leaves them, scripted picks, answers and file dialogs.
#pragma once

#include "data/finestra_host.h"
#include "data/impostazioni.h"
#include "data/layer_sistema.h"
#include "data/schema_finestre.h"
#include "data/stato.h"
#include "design/avvia_inserimento.h"
#include "design/pagina_anello.h"
#include "design/pagina_generale.h"
#include "design/pagina_rami.h"
#include "design/procedura.h"
#include "design/prova_pagine.h"
#include "engine/prova_motore.h"
#include "platform/cad/dxf.h"
#include "platform/host/host_window.h"
#include "platform/os/paths.h"
#include "platform/os/qt_windows.h"
#include "support/ambiente_finestre.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace prova {

using namespace anulo;

class ProvaProcedura : public ProvaPagine {
protected:
    void SetUp() override { preparaHost(cartellaInstallazione()); }
    void TearDown() override {
        ProceduraProgetto().scaricaPagina1();
        ProceduraProgetto().scaricaPagina2();
        ProceduraProgetto().scaricaPagina3();
        ProceduraProgetto().ruolo().apriPaginaRami = ApriPaginaRamiProgetto;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pagineProgetto() = {};
    }

    // AvviaInserimento, and page 1 named `nome` with `rami` arms.
    UfAnuGen& avvia(const std::string& nome = "Rotonda", const std::string& rami = "4") {
        AvviaInserimento();
        UfAnuGen& p1 = ProceduraProgetto().pagina1();
        p1.setTbNomeProg(nome);
        p1.setTbNumRami(rami);
        return p1;
    }
    // Pages 1 and 2 with the default ring and the centre picked at `centro`.
    UfAnuGEN1& finoAlCentro(cad::Point centro) {
        avvia().cbAvanti_Click();
        UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
        input->point(centro);
        p2.cbPuntoCentrale_Click();
        return p2;
    }
    // Pages 1 and 2 with `rami` arms, the centre at the origin (ring radius
    // 35), then "Avanti >": page 3 on arm 1.
    UfAnuRami& finoAiRami(const std::string& rami = "5", const std::string& voce = kVoceIntegrato) {
        ScriviImpostazione(imp::AutoCADScelto, voce);
        avvia("Rotonda", rami).cbAvanti_Click();
        UfAnuGEN1& p2 = ProceduraProgetto().pagina2();
        input->point({0, 0, 0});
        p2.cbPuntoCentrale_Click();
        p2.cbAvanti_Click();
        return ProceduraProgetto().pagina3();
    }
    // The axis of the arm shown picked from outside towards the ring, pointing out at `gradi`.
    void scegliAsse(UfAnuRami& p3, double gradi) {
        const double a = gradi / 180 * M_PI;
        input->point({100 * std::cos(a), 100 * std::sin(a), 0})
            .point({40 * std::cos(a), 40 * std::sin(a), 0});
        p3.cbAsseRamo_Click();
    }
    // The outer circles of the project's rings outside the backup layer.
    int cerchiEsterniDelProgetto() const {
        int n = 0;
        for (const cad::Entity& e : doc.ModelSpace().entities())
            if (tagDi(e) == "R" && e.ObjectName() == "AcDbCircle" && e.Layer() != layer::Bak &&
                std::abs(e.as<cad::Circle>().Radius() - stato().DatiAnello.RaggioEsterno) < 1e-9)
                ++n;
        return n;
    }
    // The centres of every ring circle of the project.
    std::set<std::pair<double, double>> centriAnello() const { return prova::centriAnello(doc); }
};

} // namespace prova
