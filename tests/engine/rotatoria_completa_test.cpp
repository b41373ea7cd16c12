// Whole roundabouts end to end: from each default project (3 to 7 arms), the
// ring, axes picked at even angles, every arm and the ring-edge arcs, saved as
// DXF and read by ezdxf, an independent library; then erased and read back.
#include "engine/asse_ramo.h"
#include "engine/ridisegno.h"
#include "prova_motore.h"
#include "support/esegui_comando.h"

#include "data/cancella_rotatoria.h"
#include "data/numeri.h"
#include "data/progetto_file.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

using namespace anulo;

namespace {

namespace fs = std::filesystem;

const cad::Point kCentro{100, 50, 0};

class RotatoriaCompleta : public prova::ProvaMotore {
protected:
    // Pages 1 and 2 of a new design with the default project of n arms, the
    // ring, the axes picked from 70 m out towards the centre, then "Fine".
    void disegnaRotatoria(int n) {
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
};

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
        const auto& s = stato();
        const auto& record = *s.XDataRotatoria.ValoriXDataRotatoria;
        ASSERT_EQ(record.size(), static_cast<std::size_t>(19 + 17 * n));

        const fs::path file =
            prova::cartellaArtefatti() / ("rotatoria-" + std::to_string(n) + ".dxf");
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
}
