// The redraw of all arms: every arm with its own tag, the ring-edge arcs after
// them, the record on the outer circle equal to the arm arrays, and an arm
// that cannot be drawn.
#include "engine/ridisegno.h"
#include "prova_motore.h"

#include "data/cancella_rotatoria.h"
#include "data/numeri.h"

using namespace anulo;

namespace {

class Ridisegno : public prova::ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        rotatoriaNormale();
        stato().DatiGenerali.NumRami = 3;
        disegnaAnello();
        for (int i = 1; i <= 3; ++i)
            asseRadiale(i, 90 + 120 * (i - 1));
        // The pages store their fields before they redraw.
        PreparaDatiXData();
    }
    std::vector<cad::Entity> archiAnello(const char* nomeLayer) const {
        return su(conTag("Ramo3"), cad::EntityType::Arc, nomeLayer);
    }
};

} // namespace

TEST_F(Ridisegno, TuttiIRamiPoiGliArchiEIlRecordUgualeAgliArray) {
    auto& r = stato().DatiRamo;
    r.RaggioIngresso[2] = 60; // the search settles on a smaller radius
    stato().StatoComando.bParametriErrati = true;
    stato().StatoComando.bCancellaTesti = true;
    stato().StatoComando.bModalitaModifica = true;
    ASSERT_TRUE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));
    EXPECT_FALSE(stato().StatoComando.bParametriErrati);
    EXPECT_FALSE(stato().StatoComando.bCancellaTesti);
    EXPECT_FALSE(stato().StatoComando.bModalitaModifica);
    EXPECT_LT(r.RaggioIngresso[2], 60);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const auto mio = conTag("Ramo" + std::to_string(i));
        EXPECT_EQ(su(mio, cad::EntityType::Arc, layer::AngoloBeta).size(), 2u);
        EXPECT_EQ(su(mio, cad::EntityType::DimAngular, layer::AngoloConflitto).size(), 1u);
    }
    // Three gaps, the arcs carry the last arm's tag and run from entry to exit.
    const auto archi = archiAnello(layer::Disegno);
    ASSERT_GE(archi.size(), 3u);
    const auto& e = stato().EntitaRamo;
    const cad::Arc ultimo = archi.back().as<cad::Arc>(); // gap 3 to 1
    EXPECT_NEAR(ultimo.StartAngle(), e.AngoloIngressoAnello[3], 1e-12);
    EXPECT_NEAR(ultimo.EndAngle(), e.AngoloUscitaAnello[1], 1e-12);
    EXPECT_NEAR(ultimo.Radius(), 35, 1e-12);
    EXPECT_GE(archiAnello(layer::Banchina).size(), 3u);

    // The record on the circle is the one in memory and holds what the arms settled on.
    const auto x = stato().EntitaAnello.CerchioEsterno.GetXData("AnuloCAD - Rotonda");
    ASSERT_EQ(x.values, *stato().XDataRotatoria.ValoriXDataRotatoria);
    ASSERT_EQ(x.values.size(), 70u);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const std::size_t b = 19 + 17 * (i - 1);
        const double attesi[] = {r.LargIngresso[i],
                                 r.LargAccesso[i],
                                 r.LungSvasatura[i],
                                 r.AngoloConflitto[i],
                                 r.RaggioIngresso[i],
                                 55, // page 2's diameter
                                 r.LargUscita[i],
                                 r.LargStradaUscita[i],
                                 r.RaggioUscita[i],
                                 r.OffsetIsola[i],
                                 r.RaggioSmussoIsola[i],
                                 r.LargIsola[i],
                                 double(r.CorsieUscita[i]),
                                 r.AsseX1[i],
                                 r.AsseY1[i],
                                 r.AsseX2[i],
                                 r.AsseY2[i]};
        for (std::size_t k = 0; k < 17; ++k)
            EXPECT_EQ(x.values[b + k].toNumber(), attesi[k]) << k;
        EXPECT_GT(r.AngoloConflitto[i], 0.1);
    }
}

TEST_F(Ridisegno, RamoCheNonSiDisegna) {
    struct Caso {
        RidisegnoRami tipo;
        bool archi;
        bool cancellaTesti; // after the call, from true
    };
    const Caso casi[] = {{RidisegnoRami::AnteprimaTotale, true, false},
                         {RidisegnoRami::Controllo, false, true},
                         {RidisegnoRami::Fine, false, false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        // A good drawing first, so the arcs would have angles to go by.
        ASSERT_TRUE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));
        stato().DatiRamo.LargIngresso[2] = 45;
        stato().StatoComando.bCancellaTesti = true;
        messaggi->clear();
        EXPECT_FALSE(RidisegnaTuttiIRami(p3, c.tipo));
        stato().DatiRamo.LargIngresso[2] = 4.5;
        EXPECT_TRUE(stato().StatoComando.bParametriErrati);
        EXPECT_EQ(stato().StatoComando.bCancellaTesti, c.cancellaTesti);
        const auto a = avvisi();
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a.back().text, "Parametri errati!");
        EXPECT_EQ(a.back().flags, 4144);
        EXPECT_EQ(a.back().title, " Informazione");
        // The arms are gone, their axes and the ring stay.
        EXPECT_TRUE(conTag("Ramo1").empty());
        EXPECT_TRUE(conTag("Ramo2").empty());
        EXPECT_EQ(conTag("Ramo2AsseRamo").size(), 4u);
        EXPECT_FALSE(conTag("R").empty());
        EXPECT_EQ(conTag("Ramo3").empty(), !c.archi);
        for (auto& e : conTag("Ramo3"))
            EXPECT_TRUE(e.Layer() == layer::Disegno || e.Layer() == layer::Banchina);
    }
}

TEST_F(Ridisegno, OgniRamoCitaIlSuoRaggioELaPaginaMostraQuelloInVista) {
    // Every entry radius too big; the page shows arm 2, as the user typed it.
    auto& r = stato().DatiRamo;
    const double digitati[] = {0, 25, 60, 40};
    for (int i = 1; i <= 3; ++i)
        r.RaggioIngresso[i] = digitati[i];
    p3.ramo = 2;
    p3.campi[CampoRami::tbRaggioIngresso] = "60";
    p3.scritti.clear();
    messaggi->clear();
    ASSERT_TRUE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));
    // Each arm's notice quotes that arm's own radius, then the one it settled on.
    std::vector<std::string> attesi;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_LT(r.RaggioIngresso[i], digitati[i]) << i;
        attesi.push_back("[Ramo " + std::to_string(i) +
                         "]: Il raggio ingresso era troppo grande ed è stato modificato da m. " +
                         TestoNumero(digitati[i]) + " a m. " + TestoNumero(r.RaggioIngresso[i]));
    }
    std::vector<std::string> avvisiRaggio;
    for (const auto& m : avvisi())
        if (m.text.find("raggio") != std::string::npos) avvisiRaggio.push_back(m.text);
    EXPECT_EQ(avvisiRaggio, attesi);
    // The page's box is written once, with the radius of the arm on show.
    EXPECT_EQ(p3.scritti, std::vector<CampoRami>{CampoRami::tbRaggioIngresso});
    EXPECT_EQ(p3.testo(CampoRami::tbRaggioIngresso), TestoNumero(r.RaggioIngresso[2]));
}

TEST_F(Ridisegno, NelRuoloDiModificaITriangoliSonoDelProgettoModificato) {
    // The modification wizard holds "Rotonda"; the design wizard another project.
    prova::PaginaGeneraleFinta p1m;
    p1m.nomeProg = "Rotonda";
    p1.nomeProg = "Altro";
    pagineModifica() = {&p1m, &p2, &p3};
    pagineProgetto() = {&p1, &p2, nullptr};
    std::size_t triangoliPrima = 0;
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        ASSERT_TRUE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));
        EXPECT_FALSE(stato().StatoComando.bModalitaModifica); // cleared when it ends
        std::size_t triangoli = 0;
        for (int i = 1; i <= 3; ++i)
            triangoli += su(conTag("Ramo" + std::to_string(i)), cad::EntityType::BlockReference,
                            layer::Segnaletica)
                             .size();
        // The triangles carry the modified project's name, so its eraser finds
        // them: the second redraw leaves as many as the first.
        EXPECT_GT(triangoli, 0u);
        if (volta == 2) {
            EXPECT_EQ(triangoli, triangoliPrima);
        }
        triangoliPrima = triangoli;
        for (const auto& e : entita())
            EXPECT_TRUE(e.GetXData("AnuloCAD - Altro").empty());
    }
}
