// Whole roundabouts end to end: from each default project (3 to 7 arms), the
// ring, axes picked at even angles, every arm and the ring-edge arcs, saved as
// DXF and read by ezdxf, an independent library; then erased and read back.
// A variant with two-lane arms, skewed axes and kerb radius searches both ways.
#include "engine/asse_ramo.h"
#include "engine/ridisegno.h"
#include "prova_motore.h"
#include "support/esegui_comando.h"

#include "data/cancella_rotatoria.h"
#include "data/numeri.h"
#include "data/progetto_file.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

using namespace anulo;

namespace {

namespace fs = std::filesystem;

const cad::Point kCentro{100, 50, 0};

// Value i of the record as the checker printed it, against the one in memory.
void confronta(const std::string& codice, const std::string& testo, std::int16_t codiceAtteso,
               const cad::Value& atteso, std::size_t i) {
    EXPECT_EQ(codice, std::to_string(codiceAtteso)) << i;
    if (codiceAtteso == 1040) {
        EXPECT_EQ(LeggiNumero(testo), atteso.toNumber()) << i << " " << testo;
    } else {
        EXPECT_EQ(testo, atteso.toString()) << i;
    }
}

class RotatoriaCompleta : public prova::ProvaMotore {
protected:
    // Pages 1 and 2 of a new design with the default project of n arms, and the ring.
    void progettoEAnello(int n) {
        auto& s = stato();
        p1.numRami = std::to_string(n);
        s.StatoComando.bNuovoProgetto = true;
        PagineProgetto pagine{p1, p2, [] { PreparaDatiXData(); }};
        ASSERT_TRUE(CaricaDefaultProgetto(pagine));
        s.DatiGenerali.NumRami = static_cast<std::int16_t>(n);
        auto& a = s.DatiAnello;
        a.CentroRotatoria = kCentro;
        a.RaggioEsterno = *LeggiNumero(p2.di) / 2;
        a.LargCorsiaAnello = *LeggiNumero(p2.corsia);
        a.LargFasciaVal = *LeggiNumero(p2.fascia);
        a.LargBanchina = *LeggiNumero(p2.banchina);
        a.NumeroCorsie = static_cast<std::int16_t>(*LeggiNumero(p2.corsie));
        disegnaAnello();
    }

    // The same with the axes picked from 70 m out towards the centre, then "Fine".
    void disegnaRotatoria(int n) {
        progettoEAnello(n);
        if (HasFatalFailure()) return;
        for (int i = 1; i <= n; ++i) {
            const double g = (90 + 360.0 / n * (i - 1)) * prova::kPi / 180;
            input->point({kCentro.x + 70 * std::cos(g), kCentro.y + 70 * std::sin(g), 0})
                .point(kCentro);
            ImpostaTagRamo(i);
            ASSERT_TRUE(DefinisciAsseRamo(i));
        }
        PreparaDatiXData();
        ASSERT_TRUE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));
    }

    // The drawing saved as DXF and read by ezdxf: its audit clean, every entity
    // tagged and on the program's layers, the record as in memory; the file
    // read back gives the same record; then the project is erased but for its backup.
    void verificaRotatoria(int n, const std::string& nomeFile) {
        const auto& s = stato();
        const auto& record = *s.XDataRotatoria.ValoriXDataRotatoria;
        ASSERT_EQ(record.size(), static_cast<std::size_t>(19 + 17 * n));

        const fs::path file = prova::cartellaArtefatti() / nomeFile;
        cad::dxf::write(doc, file.string());
        int esito = 0;
        const auto righe = prova::verificaEzdxf("verifica_rotatoria.py", file, esito);
        ASSERT_EQ(esito, 0) << (righe.empty() ? std::string() : righe[0].at(0));

        std::size_t entitaLette = 0, valore = 0;
        std::map<std::string, int> perTipo;
        for (const auto& r : righe) {
            ASSERT_FALSE(r.empty());
            if (prova::rigaComuneEzdxf(r)) continue;
            if (r[0] == "ENT") {
                ++entitaLette;
                const std::string& nomeLayer = r.at(2);
                const std::string tag = r.size() > 3 ? r[3] : "";
                EXPECT_EQ(nomeLayer.rfind("ANULO_CAD_", 0), 0u) << r[1];
                EXPECT_FALSE(tag.empty()) << r[1] << " " << nomeLayer;
                ++perTipo[tag.rfind("Ramo", 0) == 0 && tag.find("AsseRamo") == std::string::npos
                              ? "ramo " + r[1] + " " + nomeLayer
                              : tag];
            } else if (r[0] == "REC") {
                ASSERT_LT(valore, record.size());
                confronta(r.at(1), r.size() > 2 ? r[2] : "",
                          s.XDataRotatoria.TipiXDataRotatoria[valore], record[valore], valore);
                ++valore;
            }
        }
        EXPECT_EQ(entitaLette, static_cast<std::size_t>(doc.ModelSpace().Count()));
        EXPECT_EQ(valore, record.size());
        // What every roundabout has: the record, per arm its conflict
        // dimension and beta arcs, and a ring-edge and shoulder arc per gap.
        EXPECT_TRUE(RecordValido(record));
        EXPECT_EQ(perTipo["ramo DIMENSION ANULO_CAD_ANGOLOCONFLITTO"], n);
        EXPECT_EQ(perTipo["ramo ARC ANULO_CAD_ANGOLOBETA"], 2 * n);
        EXPECT_EQ(perTipo["ramo LINE ANULO_CAD_ANGOLOBETA"], 2 * n);
        EXPECT_EQ(perTipo["R"] > 0, true);
        EXPECT_EQ(
            su(conTag("Ramo" + std::to_string(n)), cad::EntityType::Arc, layer::Banchina).size() >=
                static_cast<std::size_t>(n),
            true);
        // The record holds the arrays: each arm's settled values and its axis.
        const auto letto = LeggiRecordRotatoria(record);
        ASSERT_TRUE(letto);
        const auto& d = s.DatiRamo;
        for (int i = 1; i <= n; ++i) {
            SCOPED_TRACE(testing::Message() << "ramo " << i);
            const double attesi[] = {d.LargIngresso[i],
                                     d.LargAccesso[i],
                                     d.LungSvasatura[i],
                                     d.AngoloConflitto[i],
                                     d.RaggioIngresso[i],
                                     letto->diametro,
                                     d.LargUscita[i],
                                     d.LargStradaUscita[i],
                                     d.RaggioUscita[i],
                                     d.OffsetIsola[i],
                                     d.RaggioSmussoIsola[i],
                                     d.LargIsola[i],
                                     double(d.CorsieUscita[i]),
                                     d.AsseX1[i],
                                     d.AsseY1[i],
                                     d.AsseX2[i],
                                     d.AsseY2[i]};
            for (std::size_t k = 0; k < 17; ++k)
                EXPECT_EQ(letto->rami[i].valori[k], attesi[k]) << k;
            EXPECT_GT(d.AngoloConflitto[i], 0.1);
            EXPECT_LE(d.AngoloConflitto[i], 77);
        }
        EXPECT_EQ(letto->diametro, 2 * s.DatiAnello.RaggioEsterno);

        // Loading the file again gives the same record on its outer circle.
        cad::Document copia = app.Documents().Add();
        cad::dxf::read(copia, file.string());
        std::vector<cad::XData> records;
        for (auto& e : copia.ModelSpace().entities())
            if (e.type() == cad::EntityType::Circle && RecordValido(e.GetXData("").values))
                records.push_back(e.GetXData(""));
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(records[0].values.size(), record.size());
        for (std::size_t i = 0; i < record.size(); ++i)
            confronta(std::to_string(records[0].codes[i]), records[0].values[i].toString(),
                      s.XDataRotatoria.TipiXDataRotatoria[i], record[i], i);
        app.ActiveDocument(doc);

        // Erasing the project (texts included, as the previews set it) leaves
        // only its backups: here a copy of the outer circle, record and all, on
        // the backup layer, as the modification command keeps one.
        cad::Entity copiaCerchio = stato().EntitaAnello.CerchioEsterno.Copy();
        copiaCerchio.Layer(layer::Bak);
        stato().StatoComando.bCancellaTesti = true;
        CancellaRotatoria(9, 0);
        const auto resto = entita();
        ASSERT_EQ(resto.size(), 1u);
        EXPECT_EQ(resto[0], copiaCerchio);
    }
};

} // namespace

TEST_F(RotatoriaCompleta, DaTreASetteRami) {
    for (int n = 3; n <= 7; ++n) {
        SCOPED_TRACE(testing::Message() << n << " rami");
        for (auto& e : entita())
            e.Delete();
        messaggi->clear();
        disegnaRotatoria(n);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(avvisi().empty()) << avvisi().front().text;
        verificaRotatoria(n, "rotatoria-" + std::to_string(n) + ".dxf");
        if (HasFatalFailure()) return;
    }
}

// A harder roundabout: five arms of two lanes each way on a wide entry, axes
// skewed 8 degrees off the radial one way and the other, and typed kerb
// radii that the searches reduce and enlarge on both sides. Besides the
// checks of every roundabout: each lane divider meets its flare with a common
// tangent, and each entry's visibility point V1 lies on the entry.
TEST_F(RotatoriaCompleta, DueCorsieAssiObliquiERicercheDelRaggio) {
    constexpr int n = 5;
    const double ingresso[] = {0, 40, 20, 5, 12, 40}, uscita[] = {0, 12, 5, 12, 40, 12};
    progettoEAnello(n);
    if (HasFatalFailure()) return;
    auto& s = stato();
    auto& d = s.DatiRamo;
    for (int i = 1; i <= n; ++i) {
        d.CorsieIngresso[i] = d.CorsieUscita[i] = 2;
        d.LargIngresso[i] = d.LargUscita[i] = 7.5;
        d.LargAccesso[i] = d.LargStradaUscita[i] = 7.0;
        d.RaggioIngresso[i] = ingresso[i];
        d.RaggioUscita[i] = uscita[i];
        const double g = (90 + 360.0 / n * (i - 1)) * prova::kPi / 180;
        const double obliquo = (i % 2 ? 8 : -8) * prova::kPi / 180;
        const cad::Point lontano{kCentro.x + 60 * std::cos(g), kCentro.y + 60 * std::sin(g), 0};
        input->point(lontano).point(
            {lontano.x - 60 * std::cos(g + obliquo), lontano.y - 60 * std::sin(g + obliquo), 0});
        ImpostaTagRamo(i);
        ASSERT_TRUE(DefinisciAsseRamo(i));
    }
    // Arm 2's entry is wide for a narrow approach: its path is shorter than 5 m
    // and the 5 m circle about V0 misses the flare and crosses the kerb twice.
    d.LargIngresso[2] = 5.5;
    d.LargAccesso[2] = 3.5;
    // The page shows arm 1 as typed.
    p3.ramo = 1;
    p3.campi[CampoRami::tbRaggioIngresso] = "40";
    p3.campi[CampoRami::tbRaggioUscita] = "12";
    PreparaDatiXData();
    messaggi->clear();
    ASSERT_TRUE(RidisegnaTuttiIRami(p3, RidisegnoRami::Fine));

    // Searches both ways, on entries and on exits.
    std::set<std::string> ricerche;
    for (const auto& m : avvisi())
        for (const char* frase :
             {"raggio ingresso era troppo grande", "raggio ingresso era troppo piccolo",
              "raggio uscita era troppo grande", "raggio uscita era troppo piccolo"})
            if (m.text.find(frase) != std::string::npos) ricerche.insert(frase);
    EXPECT_EQ(ricerche.size(), 4u);

    const double R = s.DatiAnello.RaggioEsterno;
    int dallaStrada = 0;
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(testing::Message() << "ramo " << i);
        const auto mio = conTag("Ramo" + std::to_string(i));
        // Lane dividers: entry divider and flare, then the exit's.
        std::vector<cad::Arc> corsie;
        for (auto& e : su(mio, cad::EntityType::Arc, layer::Corsie))
            corsie.push_back(e.as<cad::Arc>());
        ASSERT_EQ(corsie.size(), 4u);
        for (int lato = 0; lato < 2; ++lato) {
            const cad::Arc div = corsie[2 * lato], svas = corsie[2 * lato + 1];
            prova::verificaGiunto(div, svas, lato == 0);
            EXPECT_NEAR(prova::distanza(lato == 0 ? div.StartPoint() : div.EndPoint(), kCentro), R,
                        1e-6);
            // Flares met from the road side (the divider reaches across its lane
            // line) touch the divider from outside.
            dallaStrada += std::fabs(prova::distanza(svas.Center(), div.Center()) - svas.Radius() -
                                     div.Radius()) < 1e-6;
        }
        // The entry kerb (starting on the outer circle), its flare (starting
        // where the kerb ends) and V1, the end of the first visibility segment.
        cad::Arc cordolo, svasatura;
        for (auto& e : su(mio, cad::EntityType::Arc, layer::Disegno)) {
            const cad::Arc arco = e.as<cad::Arc>();
            if (arco.Radius() == d.RaggioIngresso[i] &&
                std::fabs(prova::distanza(arco.Center(), kCentro) - R - arco.Radius()) < 1e-6 &&
                std::fabs(prova::distanza(arco.StartPoint(), kCentro) - R) < 1e-6)
                cordolo = arco;
        }
        ASSERT_FALSE(cordolo.isNull());
        for (auto& e : su(mio, cad::EntityType::Arc, layer::Disegno))
            if (prova::distanza(e.as<cad::Arc>().StartPoint(), cordolo.EndPoint()) < 1e-6)
                svasatura = e.as<cad::Arc>();
        ASSERT_FALSE(svasatura.isNull());
        const auto visibilita = su(mio, cad::EntityType::Line, layer::Visibilita);
        ASSERT_FALSE(visibilita.empty());
        prova::verificaV1SullIngresso(visibilita[0].as<cad::Line>().EndPoint(), cordolo, svasatura,
                                      d.LargIngresso[i], kCentro, R);
    }
    EXPECT_GT(dallaStrada, 0);

    verificaRotatoria(n, "rotatoria-due-corsie.dxf");
}
