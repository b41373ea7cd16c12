// Random designs spread over the pages' limits, drawn arm by arm as "Fine"
// draws them, each looked at afterwards: an arm that could not be drawn must
// have told the designer why, and an island that was drawn must be closed and
// its fillets must touch. Slow: not part of the suite; run it with
//   ANULO_PROGETTI=2000 ANULO_SEME=1 test_engine --gtest_also_run_disabled_tests
//     --gtest_filter='ProgettiCasuali.*'
// It writes what it found to build/artifacts/progetti_casuali.txt.
#include "prova_motore.h"
#include "verifica_contorno.h"

#include "data/numeri.h"
#include "data/xdata_rotatoria.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

using namespace anulo;

namespace {

// Lets one test body go through many designs: the framework builds the fixture once for the whole
// test, so each round has to renew the drawing and the state itself.
class ProgettiCasuali : public prova::ProvaMotore {
protected:
    // A fresh start, as a new design in a new drawing.
    void nuovoProgetto() {
        // TearDown comes first because SetUp has already run once, either the framework's or the
        // previous round's. The calls stay paired, and the framework's own TearDown closes the
        // last design.
        TearDown();
        SetUp();
    }
};

// To the nearest hundredth, so 7.4567 becomes 7.46. Two different draws can round to the same
// value, which is why the redraw loops below test with strict comparisons.
double arrotonda(double x) {
    return std::round(x * 100) / 100;
}

// A message that is only a notice: the arm goes on after it.
bool soloAvviso(const std::string& t) {
    // The phrases are pieces of the engine's own messages, matched anywhere in the text because
    // numbers surround them. If the engine's wording changes, the notice is taken for a refusal's
    // reason.
    for (const char* frase :
         {"ed è stato modificato da m.", "angolo di conflitto", "Impossibile eseguire i raccordi"})
        if (t.find(frase) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(ProgettiCasuali, DISABLED_Campagna) {
    const char* quanti = std::getenv("ANULO_PROGETTI");
    const char* seme = std::getenv("ANULO_SEME");
    const int progetti = quanti ? std::atoi(quanti) : 200;
    // One generator feeds every draw, so design k depends on all the draws before it: repeat it
    // with the same seed and at least k + 1 designs. Adding or moving a draw changes everything
    // that follows.
    std::mt19937_64 caso(seme ? std::strtoull(seme, nullptr, 10) : 1);
    auto tra = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(caso);
    };
    // Lengths and radii over orders of magnitude, as designers type them.
    auto logTra = [&](double a, double b) { return std::exp(tra(std::log(a), std::log(b))); };
    auto intero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(caso); };

    std::ofstream rapporto(prova::cartellaArtefatti() / "progetti_casuali.txt");
    // Holds counts per design and counts per arm side by side. The reasons' keys begin with two
    // spaces, so they sort ahead of the rest.
    std::map<std::string, int> conti;
    long double peggioreRelativo = 0, peggioreScarto = 0;
    for (int k = 0; k < progetti; ++k) {
        nuovoProgetto();
        auto& s = stato();
        auto& a = s.DatiAnello;
        const int n = intero(3, 7);
        std::ostringstream descrizione;
        // Seventeen digits bring a double back exactly, so a reported design can be rebuilt with
        // the same values.
        descrizione.precision(17);
        // Ring: page 2's limits and its own check of the central island.
        do {
            // The diameter is what gets rounded, then halved: 14.01 gives a radius of 7.005. A
            // radius of 7 with a lane of 5 and a band of 3 leaves no island (8 is not below 7),
            // and all three are drawn again.
            a.RaggioEsterno = arrotonda(tra(14, 200)) / 2;
            a.LargCorsiaAnello = arrotonda(tra(5, 12));
            a.LargFasciaVal = arrotonda(tra(0.1, 3));
        } while (!(a.LargFasciaVal + a.LargCorsiaAnello < a.RaggioEsterno));
        a.LargBanchina = arrotonda(tra(0.1, 3));
        a.NumeroCorsie = static_cast<std::int16_t>(intero(1, 4));
        a.CentroRotatoria = {0, 0, 0};
        // The count goes both to the page and to the state, since SetUp left the page at 3 arms.
        p1.numRami = std::to_string(n);
        s.DatiGenerali.NumRami = static_cast<std::int16_t>(n);
        descrizione << "progetto " << k << ": rami " << n << " D " << 2 * a.RaggioEsterno
                    << " anello " << a.LargCorsiaAnello << " fascia " << a.LargFasciaVal
                    << " banchina " << a.LargBanchina << " corsie " << a.NumeroCorsie << "\n";
        auto& d = s.DatiRamo;
        for (int i = 1; i <= n; ++i) {
            do {
                d.LargIngresso[i] = arrotonda(tra(3.5, 16));
                d.LargAccesso[i] = arrotonda(tra(1.9, 12.5));
            } while (!(d.LargIngresso[i] > d.LargAccesso[i]));
            // On a logarithmic scale about half of these lengths fall below 100, where an even
            // draw would put nearly all of them in the hundreds and thousands.
            d.LungSvasatura[i] = arrotonda(logTra(1, 9999));
            d.RaggioIngresso[i] = arrotonda(logTra(4, 9999));
            d.RaggioUscita[i] = arrotonda(logTra(4, 9999));
            d.LargUscita[i] = arrotonda(tra(4, 16));
            d.LargStradaUscita[i] = arrotonda(tra(1.9, 12.5));
            d.OffsetIsola[i] = arrotonda(tra(0.1, 3));
            d.RaggioSmussoIsola[i] = arrotonda(tra(0.1, 3));
            d.LargIsola[i] = arrotonda(tra(1.5, 30));
            d.CorsieIngresso[i] = static_cast<std::int16_t>(intero(1, 2));
            d.CorsieUscita[i] = static_cast<std::int16_t>(intero(1, 2));
            d.AngoloConflitto[i] = 10;
        }
        PreparaDatiXData();
        ImpostaTagProgetto("Rotonda");
        // A refused ring is an accepted outcome: it is counted and the design ends here, before
        // its axes are drawn from the generator.
        if (!DisegnaAnello()) {
            ++conti["anello rifiutato dalla pagina 2"];
            continue;
        }
        const double R = a.RaggioEsterno;
        for (int i = 1; i <= n; ++i) {
            // Even spacing from 90 degrees, moved by up to 0.3 of half a gap. With 4 arms that is
            // 13.5 degrees either way, so neighbours stay at least 63 degrees apart.
            const double g =
                (90 + 360.0 / n * (i - 1) + tra(-0.3, 0.3) * 180.0 / n) * prova::kPi / 180;
            // Skewed up to 25 degrees, as far as the axis still crosses the ring well inside.
            const double obliquo =
                tra(-1, 1) * std::min(25 * prova::kPi / 180, std::asin(0.8 * R / (R + 60)));
            const cad::Point lontano{(R + 60) * std::cos(g), (R + 60) * std::sin(g), 0};
            // The axis line passes the centre at (R + 60) * sin(obliquo), at most 0.8 R: for R = 7
            // the cap is about 4.8 degrees and 5.6 m. Without skew this end lies on the outer
            // circle.
            const cad::Point verso{lontano.x - 60 * std::cos(g + obliquo),
                                   lontano.y - 60 * std::sin(g + obliquo), 0};
            ImpostaTagRamo(i);
            asse(i, lontano, verso);
            // Written before the arms are drawn, because the radius search can overwrite the radii
            // in these arrays and the report needs the ones first given.
            descrizione << "  ramo " << i << " asse " << lontano.x << " " << lontano.y << " "
                        << verso.x << " " << verso.y << " ingresso " << d.LargIngresso[i]
                        << " accesso " << d.LargAccesso[i] << " svasatura " << d.LungSvasatura[i]
                        << " raggi " << d.RaggioIngresso[i] << " " << d.RaggioUscita[i]
                        << " uscita " << d.LargUscita[i] << " strada " << d.LargStradaUscita[i]
                        << " offset " << d.OffsetIsola[i] << " smusso " << d.RaggioSmussoIsola[i]
                        << " isola " << d.LargIsola[i] << " corsie " << d.CorsieIngresso[i] << " "
                        << d.CorsieUscita[i] << "\n";
        }
        p3.ramo = 1;
        p3.campi[CampoRami::tbRaggioIngresso] = TestoNumero(d.RaggioIngresso[1]);
        p3.campi[CampoRami::tbRaggioUscita] = TestoNumero(d.RaggioUscita[1]);
        // Packed a second time because the record also holds the axes, which did not exist at the
        // first call.
        PreparaDatiXData();

        // Arm by arm, as "Fine" draws them, with the flag read after each.
        bool rifiutato = false, senzaMotivo = false;
        for (int i = 1; i <= n; ++i) {
            // Flag and messages are cleared for each arm; otherwise one refusal would be charged
            // to the arms after it.
            s.StatoComando.bParametriErrati = false;
            messaggi->clear();
            disegnaRamo(i);
            const std::string prefisso = "[Ramo " + std::to_string(i) + "]: ";
            std::string motivo;
            // Keeps the last message that opens with this arm's prefix and is no mere notice.
            for (const auto& m : messaggi->shown())
                if (m.text.rfind(prefisso, 0) == 0 && !soloAvviso(m.text)) motivo = m.text;
            if (s.StatoComando.bParametriErrati) {
                rifiutato = true;
                if (motivo.empty()) {
                    senzaMotivo = true;
                    descrizione << "  ramo " << i << ": senza motivo\n";
                    continue;
                }
                // The reason's first sentence, its numbers left out.
                std::string frase = motivo.substr(prefisso.size());
                frase = frase.substr(0, frase.find_first_of("\r\n"));
                std::string senzaNumeri;
                for (char c : frase)
                    if (!std::isdigit(static_cast<unsigned char>(c))) senzaNumeri += c;
                // Without digits, refusals that differ only in their figures share one count; the
                // decimal separators stay in the key.
                ++conti["  motivo: " + senzaNumeri];
                continue;
            }
            // The island as drawn, if it was.
            std::vector<cad::Hatch> retini;
            // The tag is compared whole, so the axis entities, tagged "Ramo1AsseRamo" and the
            // like, are not among these.
            const auto mio = conTag("Ramo" + std::to_string(i));
            for (auto& e : su(mio, cad::EntityType::Hatch, "ANULO_CAD_RETINO"))
                retini.push_back(e.as<cad::Hatch>());
            if (retini.empty()) {
                ++conti["isola abbandonata (ramo disegnato)"];
                continue;
            }
            // The outline refers to its arcs by handle; a handle that is no arc of this arm yields
            // an empty Arc.
            const auto esito = prova::verificaContorno(retini[0], [&](std::uint64_t h) {
                for (auto& e : mio)
                    if (e.handleValue() == h && e.type() == cad::EntityType::Arc)
                        return e.as<cad::Arc>();
                return cad::Arc{};
            });
            if (!esito.trovato) {
                ++conti["contorno illeggibile: " + esito.difetto];
                continue;
            }
            // Taken before the threshold is applied, so even a passing run shows how close the
            // worst island came.
            peggioreRelativo = std::max(peggioreRelativo, esito.erroreRelativo());
            peggioreScarto = std::max(peggioreScarto, esito.scartoMassimo());
            if (esito.erroreRelativo() > 1e-9L) {
                ++conti["isola non chiusa o raccordi non tangenti"];
                descrizione << "  ramo " << i << ": errore relativo "
                            << static_cast<double>(esito.erroreRelativo()) << "\n";
            }
        }
        ++conti[!rifiutato    ? "disegnati"
                : senzaMotivo ? "rifiutati senza motivo"
                              : "rifiutati con il motivo"];
        // The words "errore relativo" in the description mark a bad island, so they must match the
        // text added above.
        if (senzaMotivo || descrizione.str().find("errore relativo") != std::string::npos)
            rapporto << descrizione.str();
    }
    rapporto << "\n";
    for (const auto& [voce, quante] : conti) {
        rapporto << voce << ": " << quante << "\n";
        std::printf("%s: %d\n", voce.c_str(), quante);
    }
    std::printf("scarto massimo del contorno %.3Lg m, errore relativo massimo %.3Lg\n",
                peggioreScarto, peggioreRelativo);
    rapporto << "scarto massimo " << static_cast<double>(peggioreScarto) << " errore relativo "
             << static_cast<double>(peggioreRelativo) << "\n";
    // A missing key reads as 0, so these strings must equal the ones counted above, or the check
    // would pass whatever happened.
    EXPECT_EQ(conti["rifiutati senza motivo"], 0);
    EXPECT_EQ(conti["isola non chiusa o raccordi non tangenti"], 0);
}
