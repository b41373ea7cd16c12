// Designs the pages accept, at the edges the radius search reaches: typed
// kerb radii in the thousands of metres on a long flare leave flare and island
// edge arcs of radii of 1e7 m and more, which must still give a closed island
// and fillets that touch; and an island wider than the ring, refused with the
// reason before "Parametri errati!". The values go in as a designer types them
// into the pages' boxes, "Fine" draws, and the drawing is looked at as saved.
#include "prova_motore.h"
#include "verifica_contorno.h"

#include "data/dati_pagine.h"
#include "data/dati_rami.h"
#include "engine/ridisegno.h"

#include <filesystem>
#include <map>

using namespace anulo;

namespace {

namespace fs = std::filesystem;

// The boxes of page 3 for one arm, as typed (the other boxes as the page fills them).
using Caselle = std::map<CampoRami, std::string>;

const Caselle kRamoNormale{
    {CampoRami::tbLargIngresso, "4,5"},      {CampoRami::tbLargAccesso, "3,5"},
    {CampoRami::tbLungSvasatura, "25"},      {CampoRami::tbRaggioIngresso, "12"},
    {CampoRami::tbLargUscita, "4,5"},        {CampoRami::tbLargStradaUscita, "3,5"},
    {CampoRami::tbRaggioUscita, "12"},       {CampoRami::tbOffsetIsola, "0,8"},
    {CampoRami::tbRaggioSmussoIsola, "0,5"}, {CampoRami::tbLargIsola, "5"},
};

class SvasatureQuasiRette : public prova::ProvaMotore {
protected:
    // Pages 1 and 2 typed, the ring drawn from them.
    void anello(const char* diametro, const char* corsia, const char* fascia, const char* corsie) {
        p1.nomeProg = "Rotonda";
        p1.numRami = "3";
        p2.di = diametro;
        p2.corsia = corsia;
        p2.fascia = fascia;
        p2.banchina = "1";
        p2.corsie = corsie;
        ASSERT_TRUE(MemorizzaDatiAnello(p2, p1, [] { PreparaDatiXData(); }));
        ASSERT_TRUE(RegoleAnelloFallite(stato().DatiAnello).empty());
        disegnaAnello();
    }

    // Arm i: its axis picked from `lontano` towards `verso`, its boxes typed
    // and stored as the page stores them, within the page's limits.
    void ramo(int i, const Caselle& caselle, cad::Point lontano, cad::Point verso) {
        input->point(lontano).point(verso);
        ImpostaTagRamo(i);
        ASSERT_TRUE(DefinisciAsseRamo(i));
        p3.campi = caselle;
        p3.campi[CampoRami::tbAngoloConflitto] = "30";
        p3.campi[CampoRami::tbCorsieIngresso] = "1";
        p3.campi[CampoRami::tbCorsieUscita] = "1";
        p3.ramo = i;
        ASSERT_TRUE(MemorizzaDatiRamo(p3, i, [] { PreparaDatiXData(); }));
        ASSERT_TRUE(RegoleRamoFallite(stato().DatiRamo, i).empty());
    }

    // An axis through the outer circle at `gradi`, turned `obliquo` degrees off
    // the radial line, picked from 70 m out.
    static std::pair<cad::Point, cad::Point> asseA(double gradi, double obliquo) {
        const double g = gradi * prova::kPi / 180, o = (gradi + obliquo) * prova::kPi / 180;
        const cad::Point A{70 * std::cos(g), 70 * std::sin(g), 0};
        return {A, {A.x - 70 * std::cos(o), A.y - 70 * std::sin(o), 0}};
    }

    // The drawing saved, audited by ezdxf and read back into a new drawing.
    cad::Document salvatoERiletto(const std::string& nome) {
        const fs::path file = prova::cartellaArtefatti() / nome;
        cad::dxf::write(doc, file.string());
        int esito = 0;
        for (const auto& r : prova::verificaEzdxf("verifica_rotatoria.py", file, esito))
            prova::rigaComuneEzdxf(r);
        EXPECT_EQ(esito, 0);
        cad::Document letto = app.Documents().Add();
        cad::dxf::read(letto, file.string());
        return letto;
    }
};

} // namespace

// The designer's example: the exit flare comes out nearly straight (radius
// near 1e8 m) and the entry island edge of radius 12,178 m meets it at the
// tip. The fillets there used to miss the edge by 1e-4 m, the host refused
// the hatch's outline and the design ended in a bare "Parametri errati!".
TEST_F(SvasatureQuasiRette, LIsolaSiChiudeEIRaccordiToccano) {
    anello("46,17", "11,91", "0,67", "2");
    if (HasFatalFailure()) return;
    const Caselle ramo2{
        {CampoRami::tbLargIngresso, "4,22"},     {CampoRami::tbLargAccesso, "3,36"},
        {CampoRami::tbLungSvasatura, "547,1"},   {CampoRami::tbRaggioIngresso, "1799,53"},
        {CampoRami::tbLargUscita, "4,40"},       {CampoRami::tbLargStradaUscita, "6,40"},
        {CampoRami::tbRaggioUscita, "2583,37"},  {CampoRami::tbOffsetIsola, "1,58"},
        {CampoRami::tbRaggioSmussoIsola, "1,3"}, {CampoRami::tbLargIsola, "28,54"},
    };
    const auto [A1, B1] = asseA(90, 0);
    const auto [A3, B3] = asseA(330, 0);
    ramo(1, kRamoNormale, A1, B1);
    ramo(2, ramo2, {-60.62, -35, 0}, {-0.185, 0.32, 0});
    ramo(3, kRamoNormale, A3, B3);
    if (HasFatalFailure()) return;
    p3.ramo = 2;
    messaggi->clear();
    ASSERT_TRUE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));
    for (const auto& m : messaggi->shown())
        EXPECT_EQ(m.text.find("Parametri errati!"), std::string::npos);
    // The radii the search settled on, as the designer saw them.
    EXPECT_EQ(stato().DatiRamo.RaggioIngresso[2], 118.83);
    EXPECT_EQ(stato().DatiRamo.RaggioUscita[2], 405.77);

    const cad::Document letto = salvatoERiletto("svasatura-quasi-retta.dxf");
    std::vector<cad::Entity> ramo2Letto;
    for (auto& e : letto.ModelSpace().entities())
        if (prova::tagDi(e) == "Ramo2") ramo2Letto.push_back(e);
    // The near-straight arcs stay arcs: the exit flare and its island edge.
    double raggioMassimo = 0;
    for (auto& e : su(ramo2Letto, cad::EntityType::Arc, layer::Disegno))
        raggioMassimo = std::max(raggioMassimo, e.as<cad::Arc>().Radius());
    EXPECT_GT(raggioMassimo, 1e7);

    const auto retini = su(ramo2Letto, cad::EntityType::Hatch, "ANULO_CAD_RETINO");
    ASSERT_EQ(retini.size(), 1u);
    const auto esito = prova::verificaContorno(retini[0].as<cad::Hatch>(), [&](std::uint64_t h) {
        for (auto& e : ramo2Letto)
            if (e.handleValue() == h && e.type() == cad::EntityType::Arc) return e.as<cad::Arc>();
        return cad::Arc{};
    });
    ASSERT_TRUE(esito.trovato) << esito.difetto;
    // Eight elements: the outer base arc, both noses and edges, three fillets.
    EXPECT_EQ(esito.giunti.size(), 8u);
    for (const auto& g : esito.giunti) {
        EXPECT_LE(g.scarto, 1e-9L * g.raggioMinore + g.arrotondamento)
            << static_cast<double>(g.scarto);
        EXPECT_LE(g.tangenza, 1e-9L * g.raggioMinore + g.arrotondamento)
            << static_cast<double>(g.tangenza);
    }
    std::printf("contorno dell'isola: scarto massimo %.3Lg m\n", esito.scartoMassimo());
}

// Below a 60 m diameter the page lets the island be wider than the ring: the
// arm says so, naming the values, and "Fine" ends in "Parametri errati!".
TEST_F(SvasatureQuasiRette, IsolaPiuLargaDellaRotatoriaRifiutataConIlMotivo) {
    stato().Ambiente.SeparatoreDecimale = ",";
    anello("28", "5", "0,5", "1");
    if (HasFatalFailure()) return;
    Caselle larga = kRamoNormale;
    larga[CampoRami::tbLargIsola] = "29,5";
    for (int i = 1; i <= 3; ++i) {
        const auto [A, B] = asseA(90 + 120 * (i - 1), 0);
        ramo(i, i == 2 ? larga : kRamoNormale, A, B);
    }
    if (HasFatalFailure()) return;
    messaggi->clear();
    EXPECT_FALSE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));
    std::vector<std::string> testi;
    for (const auto& m : messaggi->shown())
        if (m.text.find("angolo di conflitto") == std::string::npos) testi.push_back(m.text);
    ASSERT_EQ(testi.size(), 2u);
    EXPECT_EQ(testi[0],
              "[Ramo 2]: La 'larghezza isola' (29,5 m) supera il diametro della rotatoria (28 m).\r"
              "Non è stato possibile disegnare l'isola spartitraffico con questi parametri.\r"
              "Ridurre la 'larghezza isola' o aumentare il 'diametro inscritto'.");
    EXPECT_EQ(messaggi->shown().back().text, "Parametri errati!");
    // Nothing of the arms stays; their axes do.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(conTag("Ramo" + std::to_string(i)).empty()) << i;
}
