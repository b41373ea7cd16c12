// The recover command (code 10) offscreen on the roundabout of ProvaModifica:
// backups made by real modifications (command 9, the pages, "Fine"), the
// backup picked from a script, the pages replayed, the drawing audited by ezdxf.
#include "design/fine_modifica.h"
#include "design/prova_pagina_rami_modifica.h"
#include "design/recupera_rotatoria.h"

#include <gtest/gtest.h>

using namespace anulo;
namespace fs = std::filesystem;

namespace {

using prova::kCentro;
using prova::kVoceIntegrato;

constexpr const char* kLayerTabella[] = {
    layer::Bak,    layer::AngoloBeta,  layer::AngoloConflitto, layer::Assi,  layer::Banchina,
    layer::Corsie, layer::Costruzioni, layer::Disegno,         layer::Quote, layer::Testo,
    layer::Retino, layer::RetinoFV,    "_qix_segnale",         "_qix_colore"};

class ProvaRecupero : public prova::ProvaPaginaRamiModifica {
protected:
    // A modification through the pages: the diameter on page 2, arm 1's entry
    // radius on page 3, then "Fine". The outer circle's radius afterwards.
    double modifica(double raggioPick, const std::string& diametro, const std::string& raggio) {
        ScriviImpostazione(imp::AutoCADScelto, "");
        input->point(sulCerchio(kCentro, raggioPick));
        comando9();
        ProceduraModifica().pagina1().cbAvanti_Click();
        UfAnuGEN1& p2 = ProceduraModifica().pagina2();
        ScriviImpostazione(imp::AutoCADScelto, kVoceIntegrato);
        p2.setTbDi(diametro);
        p2.cbAvanti_Click();
        UfAnuRami& p3 = ProceduraModifica().pagina3();
        p3.setTesto(CampoRami::tbRaggioIngresso, raggio);
        EXPECT_TRUE(FineModifica(p3));
        EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
        return stato().EntitaAnello.CerchioEsterno.Radius();
    }
    // Command 10 as the host's menu runs it, answering Yes and picking at `punto`.
    void comando10(const cad::Point& punto) {
        // Command 10 attaches by the chosen host entry: the built-in one as the fixture set it.
        ScriviImpostazione(imp::AutoCADScelto, "");
        RegistraComandiModifica();
        finestre.messaggi->clear();
        finestre.messaggi->answer(os::mb::Yes);
        input->point(punto);
        AzzeraRichiesteFinestraHost();
        EseguiCodiceComando(10);
    }
    std::vector<cad::Circle> cerchiBak() const {
        std::vector<cad::Circle> v;
        for (const cad::Entity& e : suLayer(layer::Bak))
            if (e.is<cad::Circle>()) v.push_back(e.as<cad::Circle>());
        return v;
    }
    cad::Circle cerchioBakDiRaggio(double r) const {
        for (const cad::Circle& c : cerchiBak())
            if (std::abs(c.Radius() - r) < 1e-9) return c;
        ADD_FAILURE() << "nessuna copia di riserva di raggio " << r;
        return {};
    }
    // The program's layers on or off (a frozen layer counts as off).
    std::map<std::string, bool> statoLayer() const {
        std::map<std::string, bool> m;
        for (const cad::Layer& l : doc.Layers().all())
            m[l.Name()] = l.LayerOn() && !l.Freeze();
        return m;
    }
    // The drawing as ezdxf reads it under build/artifacts/modifica/: a clean
    // audit; the entities of the backup layer and the record's length.
    std::pair<int, std::string> verificaDxf(const std::string& nome) {
        const fs::path file = prova::cartellaArtefatti("modifica") / nome;
        cad::dxf::write(doc, file.string());
        int esito = 0;
        const auto righe = prova::verificaEzdxf("verifica_dxf.py", file, esito);
        EXPECT_EQ(esito, 0);
        int bak = 0;
        std::string lunghezza;
        for (const auto& r : righe) {
            if (prova::rigaComuneEzdxf(r)) continue;
            if (r.at(0) == "ENT" && r.at(2) == layer::Bak) ++bak;
            if (r.at(0) == "RECORD") lunghezza = r.at(1);
        }
        return {bak, lunghezza};
    }
};

// The drawing as the user sees and the program reads it: each entity of model
// space (handle, type, layer, extended data) and each layer's state, the
// current layer last.
std::vector<std::string> descrizione(const cad::Document& doc) {
    std::vector<std::string> d;
    for (const cad::Entity& e : doc.ModelSpace().entities()) {
        std::string riga =
            e.Handle() + " " + std::to_string(static_cast<int>(e.type())) + " " + e.Layer();
        for (const cad::Value& v : e.GetXData("").values)
            riga += "|" + v.toString();
        d.push_back(riga);
    }
    for (const cad::Layer& l : doc.Layers().all())
        d.push_back(l.Name() + (l.LayerOn() ? " on" : " off") + (l.Freeze() ? " frozen" : ""));
    d.push_back(doc.ActiveLayer().Name());
    return d;
}

// Numbers as the record holds them, compared to a millimetre; texts exactly.
void recordUguali(const std::vector<cad::Value>& a, const std::vector<cad::Value>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].toNumber() && b[i].toNumber())
            EXPECT_NEAR(*a[i].toNumber(), *b[i].toNumber(), 1e-3) << "valore " << i;
        else
            EXPECT_EQ(a[i].toString(), b[i].toString()) << "valore " << i;
    }
}

TEST_F(ProvaRecupero, NoOppureNessunaCopiaDiRiservaNonCambianoNulla) {
    RegistraComandiModifica();
    const auto prima = descrizione(doc);
    const auto layerPrima = statoLayer();

    // No: only the question.
    finestre.messaggi->answer(os::mb::No);
    EseguiCodiceComando(10);
    ASSERT_EQ(finestre.messaggi->shown().size(), 1u);
    EXPECT_EQ(finestre.messaggi->shown()[0].text, kDomandaRecupero);
    EXPECT_EQ(finestre.messaggi->shown()[0].flags, os::mb::YesNo | 4144);
    EXPECT_EQ(finestre.messaggi->shown()[0].title, " Informazione");
    EXPECT_TRUE(stato().SelezioneRotatoria.bRecupero);

    // Yes, in a drawing with no backup: its message, no prompt, no layer changed.
    finestre.messaggi->clear();
    finestre.messaggi->answer(os::mb::Yes);
    EseguiCodiceComando(10);
    EXPECT_EQ(testiMostrati(), (std::vector<std::string>{kDomandaRecupero, kNessunaRotatoriaBAK}));
    EXPECT_EQ(finestre.messaggi->shown()[1].flags, 4144);
    EXPECT_TRUE(richieste().empty());
    EXPECT_EQ(statoLayer(), layerPrima);
    EXPECT_EQ(descrizione(doc), prima);
    EXPECT_EQ(RichiesteFinestraHost().back(), "Abilita");
    EXPECT_EQ(doc.GetVariable("USERI1").toNumber(), 0);
}

// Modified twice, then the older backup recovered: the first design again, both
// backups kept; recovering the same backup again gives the same drawing.
TEST_F(ProvaRecupero, DueModificheEIlRecuperoDellaPiuVecchiaRidannoIlPrimoProgetto) {
    const auto primoDisegno = perTagELayer();
    const auto primoRecord = record;
    const double R1 = modifica(R, "60", "25");
    ASSERT_GT(std::abs(R1 - R), 1);
    verificaDxf("prima_modifica.dxf");
    const auto secondoRecord = stato().EntitaAnello.CerchioEsterno.GetXData("").values;
    const double R2 = modifica(R1, "80", "30");
    ASSERT_GT(std::abs(R2 - R1), 1);
    EXPECT_EQ(verificaDxf("seconda_modifica.dxf").first, 4);
    ASSERT_EQ(cerchiBak().size(), 2u);
    EXPECT_EQ(cerchioBakDiRaggio(R).GetXData("").values, primoRecord);
    EXPECT_EQ(cerchioBakDiRaggio(R1).GetXData("").values, secondoRecord);

    // The older backup, picked where only the backup layer shows.
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        comando10(sulCerchio(kCentro, R));
        EXPECT_EQ(testiMostrati(),
                  (std::vector<std::string>{kDomandaRecupero, kRotatoriaRecuperata}));
        EXPECT_EQ(finestre.messaggi->shown().back().flags, 4144);
        ASSERT_FALSE(conLayer->statiLayer.empty());
        const auto& alPrompt = conLayer->statiLayer.back();
        for (const char* nome : kLayerTabella)
            if (alPrompt.count(nome)) {
                EXPECT_EQ(alPrompt.at(nome), nome == std::string(layer::Bak)) << nome;
            }
        EXPECT_TRUE(alPrompt.at("STRADE"));
        EXPECT_TRUE(stato().SelezioneRotatoria.bCerchioBAK);

        // The first design: its record on the new outer circle, the same entities by tag and layer.
        const cad::Circle esterno = stato().EntitaAnello.CerchioEsterno;
        ASSERT_FALSE(esterno.isErased());
        EXPECT_NE(esterno.Layer(), layer::Bak);
        EXPECT_NEAR(esterno.Radius(), R, 1e-9);
        recordUguali(esterno.GetXData("").values, primoRecord);
        EXPECT_EQ(perTagELayer(), primoDisegno);
        // Both backups as they were; no new one.
        ASSERT_EQ(cerchiBak().size(), 2u);
        EXPECT_EQ(suLayer(layer::Bak).size(), 4u);
        EXPECT_EQ(cerchioBakDiRaggio(R).GetXData("").values, primoRecord);
        EXPECT_EQ(cerchioBakDiRaggio(R1).GetXData("").values, secondoRecord);

        // The layers after the redraw, the user's layer, no page left, the host enabled.
        const auto dopo = statoLayer();
        for (const char* nome : {layer::Assi, layer::Banchina, layer::Corsie, layer::Costruzioni,
                                 layer::Disegno, layer::Quote, layer::Testo})
            EXPECT_TRUE(dopo.at(nome)) << nome;
        for (const char* nome : {layer::Bak, layer::AngoloBeta, layer::AngoloConflitto})
            if (dopo.count(nome)) {
                EXPECT_FALSE(dopo.at(nome)) << nome;
            }
        EXPECT_EQ(doc.ActiveLayer().Name(), "STRADE");
        EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
        EXPECT_FALSE(ProceduraModifica().pagina3Caricata());
        EXPECT_EQ(RichiesteFinestraHost().back(), "Abilita");
        EXPECT_EQ(doc.GetVariable("USERI1").toNumber(), 0);
        const auto [bak, lunghezza] = verificaDxf("recupero_" + std::to_string(volta) + ".dxf");
        EXPECT_EQ(bak, 4);
        EXPECT_EQ(lunghezza, std::to_string(primoRecord.size()));
    }
}

// A backup under a roundabout with its record at the same place (the copy the
// pick leaves when a modification is abandoned on page 1): the backup picked is
// the one recovered, and its record is never written.
TEST_F(ProvaRecupero, LaCopiaDiRiservaSceltaVinceSulCerchioCheLeStaSopra) {
    input->point(sulCerchio(kCentro, R));
    comando9();
    ProceduraModifica().pagina1().close();
    ASSERT_EQ(cerchio.Layer(), layer::Bak);
    // The backup's record told apart from the copy's, which lies over it.
    auto x = cerchio.GetXData("");
    x.values[4] = cad::Value("Altrove");
    cerchio.SetXData(x.codes, x.values);
    const auto recordBak = cerchio.GetXData("").values;
    cad::Entity copia;
    for (const cad::Entity& e : suLayer(layer::Costruzioni))
        if (e.is<cad::Circle>() && e.GetXData("").values == record) copia = e;
    ASSERT_FALSE(copia.isNull());
    // A point of the circle where the copy is what the layers shown after the
    // pick (all but the backup's) give first.
    std::optional<cad::Point> punto;
    for (int g = 0; g < 360 && !punto; g += 5) {
        const double a = g * prova::kPi / 180;
        const cad::Point p{kCentro.x + R * std::cos(a), kCentro.y + R * std::sin(a), 0};
        if (doc.entityAt(p, 0.01) == copia) punto = p;
    }
    ASSERT_TRUE(punto);

    comando10(*punto);
    EXPECT_EQ(testiMostrati(), (std::vector<std::string>{kDomandaRecupero, kRotatoriaRecuperata}));
    EXPECT_EQ(stato().EntitaAnello.CerchioEsterno.GetXData("").values.at(4).toString(), "Altrove");
    EXPECT_EQ(cerchio.GetXData("").values, recordBak);
    EXPECT_EQ(cerchio.Layer(), layer::Bak);
    EXPECT_EQ(suLayer(layer::Bak).size(), 2u);
    verificaDxf("recupero_sotto_copia.dxf");
}

// A backup whose data the pages refuse, or whose arm cannot be drawn: the
// step is named, and the drawing, the backup among it, is as before the command.
TEST_F(ProvaRecupero, UnPassoCheNonRiesceLasciaIlDisegnoComEraEDiceCosa) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<std::size_t, double>> valori;
        std::string avviso; // part of a message shown on the way
        std::string passo;  // the step that failed; empty: the backup refused at the pick
    };
    const std::vector<Caso> casi = {
        {"anello",
         {{9, 4}},
         "\nLa 'larghezza banchina' non può essere inferiore a 0,10 m. o superiore a 3 m.",
         ""},
        {"ramo1",
         {{19 + 11, 31}},
         "\n[Ramo 1]: La 'larghezza isola' non può essere inferiore a 1,50 m. o superiore a 30 m.",
         ""},
        {"ramo3",
         {{53 + 11, 30}, {53 + 2, 1}},
         "[Ramo 3]: Parametri errati!",
         "il ramo 3 non può essere disegnato"},
    };
    input->point(sulCerchio(kCentro, R));
    comando9();
    ProceduraModifica().pagina1().close();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto x = cerchio.GetXData("");
        auto valori = record;
        for (const auto& [i, v] : c.valori)
            valori[i] = cad::Value(v);
        cerchio.SetXData(x.codes, valori);
        const auto prima = descrizione(doc);

        ScriviImpostazione(imp::AutoCADScelto, "");
        RegistraComandiModifica();
        finestre.messaggi->clear();
        finestre.messaggi->answer(os::mb::Yes);
        input->point(sulCerchio(kCentro, R));
        // A backup beyond the limits is refused at the pick: the user gives up.
        if (c.passo.empty())
            for (int i = 0; i < 5; ++i)
                input->cancel();
        EseguiCodiceComando(10);
        const auto testi = testiMostrati();
        ASSERT_GE(testi.size(), 3u);
        EXPECT_EQ(testi.front(), kDomandaRecupero);
        EXPECT_EQ(std::count_if(
                      testi.begin(), testi.end(),
                      [&](const std::string& t) { return t.find(c.avviso) != std::string::npos; }),
                  1);
        EXPECT_EQ(testi.back(), c.passo.empty() ? std::string(kErroreRipetuto)
                                                : std::string(kRecuperoNonRiuscito) + c.passo +
                                                      "." + kDisegnoInvariato);
        EXPECT_EQ(finestre.messaggi->shown().back().flags, 4112);
        EXPECT_EQ(std::count(testi.begin(), testi.end(), std::string(kRotatoriaRecuperata)), 0);
        EXPECT_EQ(std::count(testi.begin(), testi.end(), std::string(kAvvisoRotatoriaCancellata)),
                  0);
        EXPECT_EQ(descrizione(doc), prima);
        // The backup, read again from the drawing put back.
        const auto bak = cerchiBak();
        ASSERT_EQ(bak.size(), 1u);
        recordUguali(bak[0].GetXData("").values, valori);
        EXPECT_FALSE(ProceduraModifica().pagina1Caricata());
        EXPECT_FALSE(ProceduraModifica().pagina3Caricata());
        EXPECT_EQ(RichiesteFinestraHost().back(), "Abilita");
        verificaDxf(std::string("recupero_fallito_") + c.nome + ".dxf");
        cerchio = bak[0];
    }
}

// Another project's roundabout where the backup lies: the pages would erase
// only the backup's project and draw over it, so nothing is done.
TEST_F(ProvaRecupero, NonDisegnaSopraUnaRotatoriaDiUnAltroProgetto) {
    input->point(sulCerchio(kCentro, R));
    comando9();
    ProceduraModifica().pagina1().close();
    // The outer circle of another project's roundabout, a metre inside the backup.
    auto x = cerchio.GetXData("");
    x.values[0] = cad::Value("AnuloCAD - Altra");
    x.values[6] = cad::Value("Altra");
    cad::Circle altra = doc.ModelSpace().AddCircle(kCentro, R - 1);
    altra.Layer(layer::Costruzioni);
    altra.SetXData(x.codes, x.values);
    const auto prima = descrizione(doc);
    comando10(sulCerchio(kCentro, R));
    ASSERT_EQ(testiMostrati().size(), 2u) << testiMostrati().back();
    EXPECT_NE(testiMostrati()[1].find("del progetto \"Altra\""), std::string::npos);
    EXPECT_EQ(descrizione(doc), prima);
}

// A circle of the backup layer without a record is refused and the backups are
// shown alone again for the next pick; five failed picks end the command with
// the drawing as before.
TEST_F(ProvaRecupero, UnaSceltaRifiutataRimostraLeCopieDiRiservaECinqueFalliteNonCambianoNulla) {
    input->point(sulCerchio(kCentro, R));
    comando9();
    ProceduraModifica().pagina1().close();
    cad::Circle vuoto = doc.ModelSpace().AddCircle({kCentro.x + 300, kCentro.y, 0}, 10);
    vuoto.Layer(layer::Bak);

    const std::size_t prompt = conLayer->statiLayer.size();
    input->point({kCentro.x + 310, kCentro.y, 0});
    comando10(sulCerchio(kCentro, R));
    ASSERT_EQ(conLayer->statiLayer.size(), prompt + 2);
    for (std::size_t i = prompt; i < prompt + 2; ++i) {
        EXPECT_TRUE(conLayer->statiLayer[i].at(layer::Bak)) << i;
        EXPECT_FALSE(conLayer->statiLayer[i].at(layer::Costruzioni)) << i;
    }
    EXPECT_EQ(testiMostrati(), (std::vector<std::string>{kDomandaRecupero, kEntitaNonCorretta,
                                                         kRotatoriaRecuperata}));

    const auto prima = descrizione(doc);
    RegistraComandiModifica();
    finestre.messaggi->clear();
    finestre.messaggi->answer(os::mb::Yes);
    for (int i = 0; i < 5; ++i)
        input->cancel();
    AzzeraRichiesteFinestraHost();
    EseguiCodiceComando(10);
    EXPECT_EQ(testiMostrati(), (std::vector<std::string>{kDomandaRecupero, kErroreRipetuto}));
    EXPECT_EQ(finestre.messaggi->shown().back().flags, 4112);
    EXPECT_EQ(descrizione(doc), prima);
    EXPECT_EQ(RichiesteFinestraHost().back(), "Abilita");
}

} // namespace
