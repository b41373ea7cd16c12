// A drawing saved by one program and opened by another started afresh: the
// modification and the recovery rebuild every arm on the axis its own record
// keeps, whatever roundabout the program handled before.
#include "design/fine_modifica.h"
#include "design/prova_pagina_rami_modifica.h"
#include "design/recupera_rotatoria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

using namespace anulo;

namespace {

using prova::figlio;
using prova::kCentro;
using prova::kVoceIntegrato;

constexpr cad::Point kAltroCentro{450, 100, 0};

std::string numero(double v) {
    if (std::abs(v) < 5e-7) v = 0; // no "-0.000000"
    char b[48];
    std::snprintf(b, sizeof b, "%.6f", v);
    return b;
}
std::string punto(const cad::Point& p) {
    return numero(p.x) + "," + numero(p.y);
}

// Each entity of project `nome` outside the backup layer as one line: kind,
// layer, geometry to a micrometre and its extended data.
std::multiset<std::string> disegnoDelProgetto(const cad::Document& doc, const std::string& nome) {
    const std::string applicazione = "AnuloCAD - " + nome;
    std::multiset<std::string> m;
    for (const cad::Entity& e : doc.ModelSpace().entities()) {
        if (e.Layer() == layer::Bak) continue;
        const cad::XData x = e.GetXData("");
        bool delProgetto = false;
        std::string dati;
        for (const cad::Value& v : x.values) {
            delProgetto = delProgetto || v.toString() == applicazione;
            // A number the pages keep as their text ("7") is the number the file holds.
            const auto n = v.toNumber();
            dati += "|" + (n ? numero(*n) : v.toString());
        }
        if (!delProgetto) continue;
        std::string r = e.dxfName() + " " + e.Layer() + " ";
        if (e.is<cad::Line>()) {
            const auto l = e.as<cad::Line>();
            r += punto(l.StartPoint()) + " " + punto(l.EndPoint());
        } else if (e.is<cad::Arc>()) {
            const auto a = e.as<cad::Arc>();
            r += punto(a.StartPoint()) + " " + punto(a.EndPoint()) + " " + numero(a.Radius());
        } else if (e.is<cad::Circle>()) {
            const auto c = e.as<cad::Circle>();
            r += punto(c.Center()) + " " + numero(c.Radius());
        } else if (e.is<cad::Text>()) {
            const auto t = e.as<cad::Text>();
            r += t.TextString() + " " + punto(t.InsertionPoint()) + " " + numero(t.Rotation());
        } else if (e.is<cad::Dimension>()) {
            const auto d = e.as<cad::Dimension>();
            r += numero(d.Measurement()) + " " + punto(d.TextPosition());
        } else if (e.is<cad::Hatch>()) {
            r += e.as<cad::Hatch>().PatternName();
        } else if (e.is<cad::BlockReference>()) {
            const auto b = e.as<cad::BlockReference>();
            r += b.Name() + " " + punto(b.InsertionPoint()) + " " + numero(b.Rotation());
        }
        m.insert(r + dati);
    }
    return m;
}

std::vector<std::string> differenze(const std::multiset<std::string>& prima,
                                    const std::multiset<std::string>& dopo) {
    std::vector<std::string> d;
    std::set_symmetric_difference(prima.begin(), prima.end(), dopo.begin(), dopo.end(),
                                  std::back_inserter(d));
    return d;
}

class ModificaDopoRiavvio : public prova::ProvaPaginaRamiModifica {
protected:
    // Command 9 on the roundabout whose outer circle has radius `raggio` at
    // `centro`, every page forward with the data as loaded, then "Fine".
    void modificaSenzaCambiare(const cad::Point& centro, double raggio) {
        ScriviImpostazione(imp::AutoCADScelto, "");
        input->point(sulCerchio(centro, raggio));
        comando9();
        ASSERT_TRUE(ProceduraModifica().pagina1Caricata());
        ProceduraModifica().pagina1().cbAvanti_Click();
        ScriviImpostazione(imp::AutoCADScelto, kVoceIntegrato);
        ProceduraModifica().pagina2().cbAvanti_Click();
        ASSERT_TRUE(ProceduraModifica().pagina3Caricata());
        EXPECT_TRUE(FineModifica(ProceduraModifica().pagina3()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Roundabout "Piazza" drawn by the designer through the three pages: three
    // arms whose axes are picked pointing out at 45, 165 and 285 degrees, each
    // shown in turn with ">", then "Fine".
    void disegnaPiazzaConLePagine() {
        ScriviImpostazione(imp::AutoCADScelto, kVoceIntegrato);
        AvviaInserimento();
        UfAnuGen& p1 = ProceduraProgetto().pagina1();
        p1.setTbNomeProg("Piazza");
        p1.setTbNumRami("3");
        p1.cbAvanti_Click();
        input->point(kAltroCentro);
        ProceduraProgetto().pagina2().cbPuntoCentrale_Click();
        ProceduraProgetto().pagina2().cbAvanti_Click();
        ASSERT_TRUE(ProceduraProgetto().pagina3Caricata());
        UfAnuRami& p3 = ProceduraProgetto().pagina3();
        const double gradi[] = {45, 165, 285};
        for (int i = 1; i <= 3; ++i) {
            vaiAlRamo(p3, i);
            const double a = gradi[i - 1] / 180 * prova::kPi;
            input->point({kAltroCentro.x + 70 * std::cos(a), kAltroCentro.y + 70 * std::sin(a), 0})
                .point(kAltroCentro);
            p3.cbAsseRamo_Click();
            ASSERT_EQ(p3.testo(CampoRami::tbAsseRamo), TestoNumero(gradi[i - 1]));
        }
        vaiAlRamo(p3, 1);
        figlio<QPushButton>(p3, "cbAvanti").click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(ProceduraProgetto().pagina3Caricata()) << "\"Fine\" did not end the design";
    }
    // Page 3 of the modification, arm by arm as ">" shows them: the axis angle box.
    std::vector<std::string> angoliMostrati(UfAnuRami& p3) {
        std::vector<std::string> v;
        for (int i = 1; i <= stato().DatiGenerali.NumRami; ++i) {
            vaiAlRamo(p3, i);
            v.push_back(p3.testo(CampoRami::tbAsseRamo));
        }
        return v;
    }
    // Since the drawing was opened: the pick of the circle alone was asked, no message shown.
    void soloLaSceltaDelCerchio() {
        const auto chieste = richieste();
        EXPECT_EQ(chieste.size(), 1u) << (chieste.empty() ? "" : chieste.back());
        EXPECT_EQ(testiMostrati(), std::vector<std::string>{});
    }

    // Two roundabouts in one drawing, modified one after the other without
    // changing anything: each keeps its arms, entity for entity. `riavvio`:
    // the drawing saved and opened by a new program first; else the program
    // that drew them goes on (the second one drawn last).
    void dueRotatorieUnaDopoLAltra(bool riavvio) {
        // The second one turned by 30 degrees: arms on another roundabout's axes would show.
        disegnaProgetto("Piazza", kAltroCentro, 120);
        ASSERT_FALSE(HasFatalFailure());
        if (riavvio) riapriInUnProgrammaNuovo("due_rotatorie.dxf");
        ASSERT_FALSE(HasFatalFailure());
        finestre.messaggi->clear();
        giaChieste = input->asked().size();
        const auto rotondaPrima = disegnoDelProgetto(doc, "Rotonda");
        const auto piazzaPrima = disegnoDelProgetto(doc, "Piazza");
        ASSERT_GT(rotondaPrima.size(), 100u);
        ASSERT_GT(piazzaPrima.size(), 100u);

        modificaSenzaCambiare(kCentro, R);
        soloLaSceltaDelCerchio();
        EXPECT_EQ(differenze(rotondaPrima, disegnoDelProgetto(doc, "Rotonda")),
                  std::vector<std::string>{});
        giaChieste = input->asked().size();
        modificaSenzaCambiare(kAltroCentro, R);
        soloLaSceltaDelCerchio();
        EXPECT_EQ(differenze(piazzaPrima, disegnoDelProgetto(doc, "Piazza")),
                  std::vector<std::string>{});
        EXPECT_EQ(differenze(rotondaPrima, disegnoDelProgetto(doc, "Rotonda")),
                  std::vector<std::string>{});
    }
};

TEST_F(ModificaDopoRiavvio, DueRotatorieInUnProgrammaNuovoTengonoIRamiCheAvevano) {
    dueRotatorieUnaDopoLAltra(true);
}

TEST_F(ModificaDopoRiavvio, DueRotatorieNelloStessoProgrammaTengonoIRamiCheAvevano) {
    dueRotatorieUnaDopoLAltra(false);
}

// "Rotonda" (arms out at 90, 180, 270 and 0 degrees) drawn, then "Piazza"
// through the pages: modifying "Rotonda" shows on page 3, arm by arm, the
// direction of its own axes, in the same program and in one started afresh.
TEST_F(ModificaDopoRiavvio, LaPagina3MostraLAngoloDegliAssiDellaRotatoriaScelta) {
    disegnaPiazzaConLePagine();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> attesi = {"90", "180", "270", "0"};
    for (const bool riavvio : {false, true}) {
        SCOPED_TRACE(riavvio ? "a new program" : "the same program");
        if (riavvio) riapriInUnProgrammaNuovo("rotonda_e_piazza.dxf");
        ASSERT_FALSE(HasFatalFailure());
        ScriviImpostazione(imp::AutoCADScelto, "");
        input->point(sulCerchio(kCentro, R));
        comando9();
        ASSERT_TRUE(ProceduraModifica().pagina1Caricata());
        ProceduraModifica().pagina1().cbAvanti_Click();
        ProceduraModifica().pagina2().cbAvanti_Click();
        ASSERT_TRUE(ProceduraModifica().pagina3Caricata());
        UfAnuRami& p3 = ProceduraModifica().pagina3();
        EXPECT_EQ(angoliMostrati(p3), attesi);
        // The arm that has been shown keeps its angle when shown again.
        vaiAlRamo(p3, 1);
        EXPECT_EQ(p3.testo(CampoRami::tbAsseRamo), "90");
        if (riavvio) prova::salvaFinestra(p3, "ufAnuRami_MODIFICA_angolo_asse");
        p3.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The recovery fills the same pages without the user: page 3 opens on the
// backup's own axis angles, whatever roundabout was handled before.
TEST_F(ModificaDopoRiavvio, IlRecuperoApreLaPagina3SugliAngoliDellaCopiaDiRiserva) {
    ScriviImpostazione(imp::AutoCADScelto, "");
    input->point(sulCerchio(kCentro, R));
    comando9();
    ProceduraModifica().pagina1().cbAvanti_Click();
    ProceduraModifica().pagina2().cbAvanti_Click();
    ProceduraModifica().pagina3().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    disegnaPiazzaConLePagine();
    ASSERT_FALSE(HasFatalFailure());

    std::vector<std::string> mostrati;
    auto& apri = ProceduraModifica().ruolo().apriPaginaRami;
    apri = [&] {
        const bool aperta = ApriPaginaRamiModifica();
        UfAnuRami& p3 = ProceduraModifica().pagina3();
        mostrati.push_back(p3.testo(CampoRami::tbAsseRamo));
        for (int i = 2; i <= stato().DatiGenerali.NumRami; ++i) {
            const cad::Value& v = stato().DatiRamo.AngoloAsseRamo[i];
            mostrati.push_back(v.isEmpty() ? std::string() : v.toString());
        }
        return aperta;
    };
    ScriviImpostazione(imp::AutoCADScelto, "");
    RegistraComandiModifica();
    finestre.messaggi->clear();
    finestre.messaggi->answer(os::mb::Yes);
    input->point(sulCerchio(kCentro, R));
    EseguiCodiceComando(10);
    EXPECT_EQ(testiMostrati(), (std::vector<std::string>{kDomandaRecupero, kRotatoriaRecuperata}));
    EXPECT_EQ(mostrati, (std::vector<std::string>{"90", "180", "270", "0"}));
}

// A modified roundabout saved; a new program recovers the backup: the arms of
// the roundabout before the modification, on their axes, with no point asked.
TEST_F(ModificaDopoRiavvio, IlRecuperoInUnProgrammaNuovoRidaIRamiDellaCopiaDiRiserva) {
    const auto originale = disegnoDelProgetto(doc, "Rotonda");
    // A new diameter: every arm moves with the ring.
    ScriviImpostazione(imp::AutoCADScelto, "");
    input->point(sulCerchio(kCentro, R));
    comando9();
    ProceduraModifica().pagina1().cbAvanti_Click();
    ScriviImpostazione(imp::AutoCADScelto, kVoceIntegrato);
    ProceduraModifica().pagina2().setTbDi("60");
    ProceduraModifica().pagina2().cbAvanti_Click();
    ASSERT_TRUE(FineModifica(ProceduraModifica().pagina3()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(differenze(originale, disegnoDelProgetto(doc, "Rotonda")),
              std::vector<std::string>{});

    riapriInUnProgrammaNuovo("dopo_la_modifica.dxf");
    ASSERT_FALSE(HasFatalFailure());
    ScriviImpostazione(imp::AutoCADScelto, "");
    RegistraComandiModifica();
    finestre.messaggi->answer(os::mb::Yes);
    input->point(sulCerchio(kCentro, R));
    EseguiCodiceComando(10);
    // The backup picked, and nothing else asked.
    EXPECT_EQ(richieste().size(), 1u);
    EXPECT_EQ(testiMostrati(), (std::vector<std::string>{kDomandaRecupero, kRotatoriaRecuperata}));
    EXPECT_EQ(differenze(originale, disegnoDelProgetto(doc, "Rotonda")),
              std::vector<std::string>{});
}

} // namespace
