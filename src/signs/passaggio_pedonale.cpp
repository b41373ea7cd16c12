/*
 * Turns the panel's texts into a marking in three stages: the values are checked as whole
 * centimetres and degrees, the geometry is computed in metres in a frame of its own, and the
 * result becomes a block definition that is inserted at the picked point. The checks run before
 * the confirmation loop starts, so a refused value comes before the first prompt. Each pass of the
 * loop asks for two new points and keeps the same checked values. The block name joins the stages:
 * it carries the values that shape the geometry, and a definition already present under that name
 * is inserted without being drawn again.
 */
#include "signs/passaggio_pedonale.h"

#include "data/geometria.h"
#include "data/layer_sistema.h"
#include "data/numeri.h"
#include "platform/cad/document.h"
#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"
#include "signs/casella_scala.h"
#include "signs/inserimento.h"
#include "signs/segnaletica_orizzontale.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace anulo {

namespace {

constexpr int kBianco = 255;
constexpr const char* kRiferimento = " - Fig.II 434 Art.145";
constexpr const char* kRiferimentoCiclabile = " - Fig.II 434 Art.146";
// The markings' category digit leads the name, as in the library's file names:
// the count takes the description from the second character on.
constexpr const char* kCategoria = "6";

// How many pieces of `pezzo` with `intervallo` between them fit in `lunghezza`,
// and the margin that centres them.
std::pair<int, double> fila(double lunghezza, double pezzo, double intervallo) {
    // n pieces need only n - 1 intervals, hence the interval added to the length. For 5 m with 0.5
    // and 0.5 this is floor(5.5) = 5 pieces and a margin of (5 - 2.5 - 2) / 2 = 0.25 m. The 1e-9
    // keeps an exact fit from losing its last piece to rounding.
    const int n =
        static_cast<int>(std::floor((lunghezza + intervallo) / (pezzo + intervallo) + 1e-9));
    if (n <= 0) return {0, 0};
    return {n, (lunghezza - n * pezzo - (n - 1) * intervallo) / 2};
}

// A band across the carriageway from x0 to x1 between y0 and y1 on the road,
// slid along the road by `scorrimento` per metre across.
Quadrilatero banda(double x0, double x1, double y0, double y1, double scorrimento) {
    return {cad::Point{x0, y0 + x0 * scorrimento, 0}, cad::Point{x1, y0 + x1 * scorrimento, 0},
            cad::Point{x1, y1 + x1 * scorrimento, 0}, cad::Point{x0, y1 + x0 * scorrimento, 0}};
}

std::optional<int> intero(const std::string& testo) {
    const auto n = LeggiNumero(testo);
    // The upper limit keeps the cast within int; a fraction is refused rather than cut off.
    if (!n || *n != std::floor(*n) || *n < 1 || *n > 99999) return std::nullopt;
    return static_cast<int>(*n);
}

bool rifiuta(const std::string& etichetta) {
    os::messageBox().show(std::string(kValoreNonValido) + "\n" + etichetta,
                          os::mb::OkOnly | os::mb::Critical | os::mb::SystemModal, "AnuloCAD 2014");
    return false;
}

void disegnaQuadrilatero(cad::Block& b, const Quadrilatero& q) {
    std::vector<cad::Entity> lati;
    for (std::size_t i = 0; i < q.size(); ++i) {
        // The modulo joins the last corner back to the first: the hatch needs the four sides as a
        // closed loop, appended before it is evaluated.
        cad::Line l = b.AddLine(q[i], q[(i + 1) % q.size()]);
        l.color(kBianco);
        lati.push_back(l);
    }
    cad::Hatch h = b.AddHatch(1, "SOLID", false);
    h.color(kBianco);
    h.AppendOuterLoop(lati);
    h.Evaluate();
}

} // namespace

std::optional<GeometriaPassaggio> GeometriaPassaggioPedonale(int tipo, int larghezzaCm,
                                                             int lunghezzaCm, int pistaCm,
                                                             int latoPista, int inclinazione) {
    const double W = larghezzaCm / 100.0, L = lunghezzaCm / 100.0, C = pistaCm / 100.0;
    const auto [n, margine] = fila(L, kLarghezzaStriscia, kIntervalloStrisce);
    if (n == 0) return std::nullopt;
    GeometriaPassaggio g;
    // The cotangent of the walk's angle: at 60° a stripe's edge 5 m across lies about 2.89 m
    // further along the road. The caller keeps the angle within 10..80, so the tangent is never
    // zero here.
    const double scorrimento =
        tipo == 3 ? 1 / std::tan(inclinazione / 180.0 * std::numbers::pi) : 0;

    // The zebra's bands along the road, and the cycle lane's.
    std::vector<std::pair<double, double>> zebra{{-W / 2, W / 2}};
    std::optional<std::pair<double, double>> pista;
    if (tipo == 2) {
        if (latoPista == 1) pista = {{-W / 2 - C, -W / 2}};
        if (latoPista == 3) pista = {{W / 2, W / 2 + C}};
        // On the axis the zebra splits into two halves of W / 2 around the lane, so its total
        // width stays W. With W = C = 2.5 the halves run from -2.5 to -1.25 and from 1.25 to 2.5.
        if (latoPista == 2) {
            zebra = {{-W / 2 - C / 2, -C / 2}, {C / 2, W / 2 + C / 2}};
            pista = {{-C / 2, C / 2}};
        }
    }
    for (int k = 0; k < n; ++k) {
        const double x0 = margine + k * (kLarghezzaStriscia + kIntervalloStrisce);
        for (const auto& [y0, y1] : zebra)
            g.strisce.push_back(banda(x0, x0 + kLarghezzaStriscia, y0, y1, scorrimento));
    }
    if (pista) {
        // Squares and gaps have the same size, so the pitch is twice the side. The two rows lie
        // against the inner edges of the lane; at the smallest accepted width, 100 cm, they touch
        // without overlapping.
        const auto [m, bordo] = fila(L, kLatoQuadrotto, kLatoQuadrotto);
        for (int k = 0; k < m; ++k) {
            const double x0 = bordo + k * 2 * kLatoQuadrotto;
            g.quadrotti.push_back(
                banda(x0, x0 + kLatoQuadrotto, pista->first, pista->first + kLatoQuadrotto, 0));
            g.quadrotti.push_back(
                banda(x0, x0 + kLatoQuadrotto, pista->second - kLatoQuadrotto, pista->second, 0));
        }
    }
    // The whole band counts, gaps included. Sliding the stripes along the road does not change it,
    // so the oblique kind needs no correction: 250x500 gives 12.5 m² at any angle.
    g.area = L * (W + (pista ? C : 0));

    const std::string misure = fmt::format("{}x{}", larghezzaCm, lunghezzaCm);
    switch (tipo) {
    case 2: {
        const char* lato = latoPista == 1 ? "LATO DX" : latoPista == 3 ? "LATO SX" : "IN ASSE";
        // Side, sizes and lane width all enter the name, as in "LATO DX 250x500 P250". A new value
        // that changes the drawing must enter it too, or an older definition with other sizes
        // would be reused.
        g.nomeBlocco = fmt::format("{}ATTRAVERSAMENTO PEDONALE E CICLABILE {} {} P{}{}", kCategoria,
                                   lato, misure, pistaCm, kRiferimentoCiclabile);
        break;
    }
    case 3:
        g.nomeBlocco = fmt::format("Pass-Pedonale-Obliquo {} A{}", misure, inclinazione);
        break;
    default:
        g.nomeBlocco = kCategoria + ("ATTRAVERSAMENTO PEDONALE " + misure) + kRiferimento;
        break;
    }
    return g;
}

void DisegnaPassaggioPedonale(const DatiPassaggio& dati) {
    // An unknown kind or side counts as 1. Below, a box is read only when the kind or the length
    // mode uses it, so a bad text left in an unused box does not block the drawing.
    const int tipo = dati.tipo == "2" ? 2 : dati.tipo == "3" ? 3 : 1;
    const int lato = dati.latoPista == "2" ? 2 : dati.latoPista == "3" ? 3 : 1;
    const auto W = intero(dati.larghezza);
    if (!W) return (void)rifiuta("Larghezza [cm]");
    std::optional<int> L;
    if (!dati.calcola) {
        L = intero(dati.lunghezza);
        if (!L) return (void)rifiuta("Lunghezza [cm]");
    }
    int C = 0;
    if (tipo == 2) {
        const auto c = intero(dati.larghezzaPista);
        // Two rows of squares must fit side by side.
        if (!c || *c < 2 * kLatoQuadrotto * 100)
            return (void)rifiuta("Larghezza Pista Ciclabile [cm]");
        C = *c;
    }
    int alfa = 90;
    if (tipo == 3) {
        const auto a = intero(dati.angolo);
        if (!a || *a < kInclinazioneMinima || *a > kInclinazioneMassima)
            return (void)rifiuta("Inclinazione [°]");
        alfa = *a;
    }

    ConConfermaSegnaletica(
        [&](cad::Document& doc, PassataInserimento& passata) {
            cad::Utility u = doc.Utility();
            const cad::Point P1 =
                u.GetPoint("Punto iniziale del passaggio pedonale sul bordo della carreggiata: ");
            const cad::Point P2 = u.GetPoint(
                dati.calcola ? "Punto finale del passaggio pedonale sul bordo opposto: "
                             : "Direzione del passaggio pedonale attraverso la carreggiata: ");
            // A measured length is brought to whole centimetres because both the geometry and the
            // block name take it so. With a typed length the second point gives the direction
            // alone.
            const int lunghezza =
                dati.calcola ? static_cast<int>(ArrotondaPari(Distanza2P(P1, P2) * 100, 0)) : *L;
            const auto g = GeometriaPassaggioPedonale(tipo, *W, lunghezza, C, lato, alfa);
            // Nothing to draw: the pass ends with the marking's error message.
            if (!g)
                throw cad::ErroreHost("Il passaggio pedonale è più corto di una striscia (50 cm).",
                                      cad::ErroreHost::Kind::InvalidInput);
            // One definition per kind and size, made the first time.
            if (!doc.Blocks().contains(g->nomeBlocco)) {
                cad::Block b = doc.Blocks().Add({0, 0, 0}, g->nomeBlocco);
                for (const auto& q : g->strisce)
                    disegnaQuadrilatero(b, q);
                for (const auto& q : g->quadrotti)
                    disegnaQuadrilatero(b, q);
            }
            // The definition's origin is the first edge point and its x axis the way across, so
            // inserting at P1 with the angle from P1 to P2 puts it in place at scale 1.
            cad::Entity blocco =
                doc.ModelSpace().InsertBlock(P1, g->nomeBlocco, 1, 1, 1, u.AngleFromXAxis(P1, P2));
            passata.aggiungi(blocco, layer::NonUtilizzare);
            // Only the oblique kind carries its area in the tag; "NO" stands for the standard tag
            // of the other markings.
            ScriviXDataSegnaletica(blocco,
                                   tipo == 3 ? TestoNumero(ArrotondaPari(g->area, 2)) : "NO");
        },
        [](cad::Utility& u) {
            u.Prompt("\n");
            u.Prompt("*Passaggio pedonale");
            u.Prompt("\n");
        });
}

} // namespace anulo
