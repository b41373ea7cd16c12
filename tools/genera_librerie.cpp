// Writes the road-sign and construction-detail libraries of the installation with
// the built-in host's own DXF writer: one drawing per sign, true shape and size in
// metres, in the colours of the Italian road code, base point at the sign's centre
// (a marking's base point on its axis, the drawing's +Y along the traffic).
//
//   genera_librerie <installation folder>
//
// File names: category digit, description, " - ", reference ending with the
// article's three digits, ".dxf". Category 6 is read by list position, so its
// descriptions begin with their two-digit place.
#include "platform/cad/dxf.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace cad;

namespace {

// Host colour indices of the road code's colours.
constexpr int kRosso = 1, kGiallo = 2, kVerde = 3, kBlu = 5, kBianco = 255, kNero = 250,
              kGrigio = 8, kMarrone = 32;

using Punti = std::vector<Point>;

// Canvas over one drawing's model space. A filled shape is stored as its boundary entities plus a
// solid hatch of the same colour. Signs are built by overlapping such shapes from back to front,
// so the order of the calls is part of the picture: a background added after its symbol would
// cover it.
class Tavola {
public:
    explicit Tavola(Block ms) : ms_(ms) {}

    // Draws the closed outline as separate lines and hands them back, so that poligono can reuse
    // them as the hatch boundary. The points must not repeat the first one at the end, since the
    // closing side is added here. An empty list draws nothing and returns an empty vector.
    std::vector<Entity> contorno(const Punti& p, int colore) {
        std::vector<Entity> lati;
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The modulo closes the ring: with four points, i = 3 joins p[3] to p[0].
            Line l = ms_.AddLine(p[i], p[(i + 1) % p.size()]);
            l.color(colore);
            lati.push_back(l);
        }
        return lati;
    }
    // bordo has to form one closed loop, either lines joined end to end or a single circle. The
    // loop is appended before Evaluate because the fill is computed from it. The boundary entities
    // stay in the drawing beside the hatch, which is why the callers give both the same colour.
    void riempi(const std::vector<Entity>& bordo, int colore) {
        Hatch h = ms_.AddHatch(1, "SOLID", false);
        h.color(colore);
        h.AppendOuterLoop(bordo);
        h.Evaluate();
    }
    void poligono(const Punti& p, int colore) { riempi(contorno(p, colore), colore); }
    // A circle is closed by itself, so it is passed alone as the whole boundary.
    void disco(Point c, double r, int colore) {
        Circle k = ms_.AddCircle(c, r);
        k.color(colore);
        riempi({k}, colore);
    }
    void cerchio(Point c, double r, int colore) { ms_.AddCircle(c, r).color(colore); }
    void linea(Point a, Point b, int colore) { ms_.AddLine(a, b).color(colore); }
    // da and a are the start and end angles in radians, swept anticlockwise, so pi to 2 pi gives
    // the lower half of the circle.
    void arco(Point c, double r, double da, double a, int colore) {
        ms_.AddArc(c, r, da, a).color(colore);
    }
    // Centred on c.
    void testo(const std::string& s, Point c, double altezza, int colore) {
        Text t = ms_.AddText(s, c, altezza);
        // The alignment is set before the point: in the AutoCAD object model, left-aligned text is
        // placed by its insertion point and its alignment point can't be set. Reversing these two
        // lines could leave the text starting at c instead of centred on it.
        t.Alignment(10);
        t.TextAlignmentPoint(c);
        t.color(colore);
    }

private:
    Block ms_;
};

// Turns p anticlockwise about the origin by a radians and flattens z to 0. A point on +Y such as
// (0, 1) goes to (-1, 0) for a = pi/2, so for the arrows a positive angle means left and a
// negative one right.
Point ruota(Point p, double a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), 0};
}

// Rotates about the origin first and translates afterwards, so d is given in the final axes and
// isn't turned by angolo. To move first and turn later, two calls are needed, as sposta0 does. p
// is a copy, so the caller's points stay unchanged.
Punti sposta(Punti p, Point d, double angolo = 0) {
    for (auto& q : p) {
        q = ruota(q, angolo);
        q.x += d.x, q.y += d.y;
    }
    return p;
}

// cx, cy is the centre, and l and h are full sizes, not halves. The corners run anticlockwise from
// the lower left.
Punti rettangolo(double cx, double cy, double l, double h) {
    return {{cx - l / 2, cy - h / 2, 0},
            {cx + l / 2, cy - h / 2, 0},
            {cx + l / 2, cy + h / 2, 0},
            {cx - l / 2, cy + h / 2, 0}};
}

// r is the distance from the centre to a vertex, not to a side, and partenza is the angle of the
// first vertex. For example, regolare(0.30, 4, 0) starts at (0.30, 0) and gives a square standing
// on its corner.
Punti regolare(double r, int lati, double partenza) {
    Punti p;
    for (int i = 0; i < lati; ++i) {
        const double a = partenza + 2 * std::numbers::pi * i / lati;
        p.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return p;
}

// An arrow along +Y from y = 0 to y = lunghezza, shaft and head widths given.
Punti freccia(double lunghezza, double fusto, double testa, double punta) {
    // y is where the shaft ends and the head begins, punta being the head's length along the axis.
    // A length of 0.40 with a punta of 0.13 gives a shaft up to 0.27. punta must stay below
    // lunghezza, or the shaft folds back behind the base.
    const double y = lunghezza - punta;
    return {{-fusto / 2, 0, 0}, {fusto / 2, 0, 0},  {fusto / 2, y, 0}, {testa / 2, y, 0},
            {0, lunghezza, 0},  {-testa / 2, y, 0}, {-fusto / 2, y, 0}};
}

// ---- the plates -------------------------------------------------------------

constexpr double kDisco = 0.30;     // discs: 60 cm, normal size
constexpr double kTriangolo = 0.90; // triangles: 90 cm side

// The red ring is what the smaller disc leaves uncovered: radius 0.30 against 0.24, so 6 cm.
// Symbols drawn afterwards have to fit within 0.24 of the centre to stay clear of the ring.
void discoDivieto(Tavola& t, int fondo = kBianco) {
    t.disco({0, 0, 0}, kDisco, kRosso);
    t.disco({0, 0, 0}, kDisco - 0.06, fondo);
}

// Same layering as discoDivieto, but the uncovered rim is white and 1 cm wide, which leaves a blue
// field of radius 0.29.
void discoObbligo(Tavola& t) {
    t.disco({0, 0, 0}, kDisco, kBianco);
    t.disco({0, 0, 0}, kDisco - 0.01, kBlu);
}

// Apex up (danger) or down (give way), centred on the centroid.
void triangolo(Tavola& t, bool giu, int fondo = kBianco) {
    // regolare wants the centre-to-vertex distance, which for an equilateral triangle is side /
    // sqrt(3): 0.90 gives about 0.52.
    const double r = kTriangolo / std::sqrt(3.0);
    const double inizio = giu ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    t.poligono(regolare(r, 3, inizio), kRosso);
    // In an equilateral triangle the sides lie at r / 2 from the centroid, so the radius must
    // shrink by twice the border width. Taking 0.14 off r moves each side in from about 0.26 to
    // 0.19, leaving a 7 cm border.
    t.poligono(regolare(r - 2 * 0.07, 3, inizio), fondo);
}

// The border is the rim left by a second rectangle 0.03 smaller in both sizes, so 1.5 cm on each
// side: 0.60 becomes 0.57. The background colour is passed before the border colour, although the
// border is drawn first.
void pannello(Tavola& t, double l, double h, int fondo, int bordo) {
    t.poligono(rettangolo(0, 0, l, h), bordo);
    t.poligono(rettangolo(0, 0, l - 0.03, h - 0.03), fondo);
}

// ---- the libraries ------------------------------------------------------------

struct Voce {
    std::string nome; // file name without extension
    // Runs only when scrivi calls it, after the function that built the list has returned. The
    // stored lambdas must therefore capture helpers and parameters by value; a reference to a
    // local of that function would dangle.
    std::function<void(Tavola&)> disegna;
};

// Builds the list without drawing anything; each entry pairs a file name with the closure that
// will draw it. The first character of the name is the category digit, so a new entry has to carry
// the digit of its group.
std::vector<Voce> segnali() {
    std::vector<Voce> v;
    auto limite = [](const char* n, double altezza = 0.24) {
        // n is copied as a pointer, not as text, which works because the callers pass string
        // literals. The text isn't fitted to the disc: a longer legend needs a smaller altezza, as
        // \"3,5t\" does with 0.14.
        return [n, altezza](Tavola& t) {
            discoDivieto(t);
            t.testo(n, {0, 0, 0}, altezza, kNero);
        };
    };
    // 1 Divieto
    v.push_back({"1DIVIETO DI TRANSITO - Fig.II 46 Art.116", [](Tavola& t) { discoDivieto(t); }});
    v.push_back({"1SENSO VIETATO - Fig.II 47 Art.116", [](Tavola& t) {
                     // The red disc is drawn directly rather than through discoDivieto because
                     // this sign has no inner field: the white bar lies straight on the red.
                     t.disco({0, 0, 0}, kDisco, kRosso);
                     t.poligono(rettangolo(0, 0, 0.42, 0.10), kBianco);
                 }});
    v.push_back({"1DIVIETO DI SORPASSO - Fig.II 48 Art.116", [](Tavola& t) {
                     discoDivieto(t);
                     t.poligono(rettangolo(-0.09, 0, 0.12, 0.22), kRosso);
                     t.poligono(rettangolo(0.09, 0, 0.12, 0.22), kNero);
                 }});
    v.push_back({"1LIMITE MASSIMO DI VELOCITA 30 - Fig.II 50 Art.116", limite("30")});
    v.push_back({"1LIMITE MASSIMO DI VELOCITA 50 - Fig.II 50 Art.116", limite("50")});
    v.push_back({"1LIMITE MASSIMO DI VELOCITA 70 - Fig.II 50 Art.116", limite("70")});
    v.push_back(
        {"1TRANSITO VIETATO AI VEICOLI OLTRE 3,5 t - Fig.II 60 Art.117", limite("3,5t", 0.14)});
    // The band is 0.48 long, the diameter of the blue field (2 x 0.24), so its ends meet the red
    // ring. If the ring width in discoDivieto changes, this length has to follow, here and in the
    // next sign.
    v.push_back({"1DIVIETO DI SOSTA - Fig.II 74 Art.120", [](Tavola& t) {
                     discoDivieto(t, kBlu);
                     t.poligono(
                         sposta(rettangolo(0, 0, 0.48, 0.06), {0, 0, 0}, std::numbers::pi / 4),
                         kRosso);
                 }});
    v.push_back({"1DIVIETO DI FERMATA - Fig.II 75 Art.120", [](Tavola& t) {
                     discoDivieto(t, kBlu);
                     for (double a : {std::numbers::pi / 4, -std::numbers::pi / 4})
                         t.poligono(sposta(rettangolo(0, 0, 0.48, 0.06), {0, 0, 0}, a), kRosso);
                 }});
    // 2 Obbligo
    auto sposta0 = [](Punti p, double dy, double a) {
        // Moves along Y first and turns about the origin afterwards, the reverse of a single
        // sposta call. With dy = -0.20 an arrow 0.40 long is centred on the origin and so turns
        // about its middle: its tip at (0, 0.20) goes to (0.20, 0) for -pi/2.
        return sposta(sposta(p, {0, dy, 0}), {0, 0, 0}, a);
    };
    v.push_back({"2DIREZIONE OBBLIGATORIA DIRITTO - Fig.II 80a Art.122", [=](Tavola& t) {
                     discoObbligo(t);
                     t.poligono(sposta0(freccia(0.40, 0.07, 0.20, 0.13), -0.20, 0), kBianco);
                 }});
    v.push_back({"2DIREZIONE OBBLIGATORIA A DESTRA - Fig.II 80b Art.122", [=](Tavola& t) {
                     discoObbligo(t);
                     t.poligono(
                         sposta0(freccia(0.40, 0.07, 0.20, 0.13), -0.20, -std::numbers::pi / 2),
                         kBianco);
                 }});
    v.push_back({"2DIREZIONE OBBLIGATORIA A SINISTRA - Fig.II 80c Art.122", [=](Tavola& t) {
                     discoObbligo(t);
                     t.poligono(
                         sposta0(freccia(0.40, 0.07, 0.20, 0.13), -0.20, std::numbers::pi / 2),
                         kBianco);
                 }});
    // Turning +Y by -135 degrees points the arrow down to the right, with its tip at about (0.14,
    // -0.14). The left-hand version uses the opposite angle.
    v.push_back({"2PASSAGGIO OBBLIGATORIO A DESTRA - Fig.II 82a Art.122", [=](Tavola& t) {
                     discoObbligo(t);
                     t.poligono(
                         sposta0(freccia(0.40, 0.07, 0.20, 0.13), -0.20, -3 * std::numbers::pi / 4),
                         kBianco);
                 }});
    v.push_back({"2PASSAGGIO OBBLIGATORIO A SINISTRA - Fig.II 82b Art.122", [=](Tavola& t) {
                     discoObbligo(t);
                     t.poligono(
                         sposta0(freccia(0.40, 0.07, 0.20, 0.13), -0.20, 3 * std::numbers::pi / 4),
                         kBianco);
                 }});
    v.push_back({"2PASSAGGI CONSENTITI - Fig.II 83 Art.122", [=](Tavola& t) {
                     discoObbligo(t);
                     // With a shift of only -0.02 the arrows turn about a point near their tails,
                     // not their middles, so the two tails overlap at the centre and the tips part
                     // to about (0.17, -0.17) and (-0.17, -0.17).
                     for (double a : {-3 * std::numbers::pi / 4, 3 * std::numbers::pi / 4})
                         t.poligono(sposta0(freccia(0.26, 0.06, 0.15, 0.10), -0.02, a), kBianco);
                 }});
    v.push_back({"2ROTATORIA - Fig.II 84 Art.122", [=](Tavola& t) {
                     discoObbligo(t);
                     // three arrows turning anticlockwise round the centre
                     for (int k = 0; k < 3; ++k) {
                         const double a = 2 * std::numbers::pi * k / 3;
                         // The arrow is first placed at x = 0.16 with y from -0.11 to 0.11, hence
                         // tangent to a circle of radius 0.16 and heading anticlockwise. The turn
                         // about the origin on the next line then carries it round that circle in
                         // steps of 120 degrees.
                         Punti f = sposta(freccia(0.22, 0.06, 0.14, 0.09), {0.16, -0.11, 0});
                         t.poligono(sposta(f, {0, 0, 0}, a), kBianco);
                     }
                 }});
    v.push_back({"2LIMITE MINIMO DI VELOCITA 30 - Fig.II 85 Art.122", [](Tavola& t) {
                     discoObbligo(t);
                     t.testo("30", {0, 0, 0}, 0.24, kBianco);
                 }});
    // 3 Pericolo: centroid at the origin, apex up
    auto pericolo = [](std::function<void(Tavola&)> simbolo, int fondo = kBianco) {
        // Wraps a symbol into a complete sign. simbolo is held by value because the closure
        // outlives this call, and it runs after the triangle so that it lies on top of the
        // background.
        return [simbolo, fondo](Tavola& t) {
            triangolo(t, false, fondo);
            simbolo(t);
        };
    };
    // The bar spans y from -0.06 to 0.14 and the dot from -0.15 to -0.09, leaving a gap of 3 cm.
    // The temporary danger sign of category 7 uses the same symbol on yellow.
    auto esclamativo = [](Tavola& t) {
        t.poligono(rettangolo(0, 0.04, 0.05, 0.20), kNero);
        t.disco({0, -0.12, 0}, 0.03, kNero);
    };
    v.push_back({"3ALTRI PERICOLI - Fig.II 35 Art.103", pericolo(esclamativo)});
    // The lamps are 0.09 apart with a radius of 0.035, so 2 cm of black shows between them. The
    // housing is centred on the middle lamp at y = -0.01 and must be drawn first.
    v.push_back({"3SEMAFORO VERTICALE - Fig.II 31a Art.100", pericolo([](Tavola& t) {
                     t.poligono(rettangolo(0, -0.01, 0.10, 0.27), kNero);
                     t.disco({0, 0.08, 0}, 0.035, kRosso);
                     t.disco({0, -0.01, 0}, 0.035, kGiallo);
                     t.disco({0, -0.10, 0}, 0.035, kVerde);
                 })});
    v.push_back(
        {"3INTERSEZIONE CON PRECEDENZA A DESTRA - Fig.II 9 Art.086", pericolo([](Tavola& t) {
             t.poligono(rettangolo(0, -0.01, 0.05, 0.30), kNero);
             t.poligono(rettangolo(0, 0.02, 0.26, 0.05), kNero);
         })});
    v.push_back({"3CIRCOLAZIONE ROTATORIA - Fig.II 10d Art.086", pericolo([](Tavola& t) {
                     for (int k = 0; k < 3; ++k) {
                         const double a = 2 * std::numbers::pi * k / 3;
                         Punti f = sposta(freccia(0.12, 0.03, 0.08, 0.05), {0.08, -0.06, 0});
                         // The inner sposta turns the arrow about the origin and the outer one
                         // lowers the whole ring by 2 cm. Merging that shift into the placement of
                         // f would turn it with each arrow and break the symmetry.
                         t.poligono(sposta(sposta(f, {0, 0, 0}, a), {0, -0.02, 0}), kNero);
                     }
                 })});
    v.push_back({"3DOPPIO SENSO DI CIRCOLAZIONE - Fig.II 22 Art.093", pericolo([](Tavola& t) {
                     t.poligono(sposta(freccia(0.26, 0.04, 0.10, 0.07), {-0.05, -0.14, 0}), kNero);
                     // Turned by pi, the arrow hangs from its offset: the tail is at y = 0.12 and
                     // the tip at -0.14. It thus covers the same height as the upward arrow beside
                     // it, which starts at -0.14.
                     t.poligono(
                         sposta(freccia(0.26, 0.04, 0.10, 0.07), {0.05, 0.12, 0}, std::numbers::pi),
                         kNero);
                 })});
    v.push_back({"3STRETTOIA SIMMETRICA - Fig.II 14 Art.090", pericolo([](Tavola& t) {
                     t.poligono({{-0.12, -0.14, 0},
                                 {-0.09, -0.14, 0},
                                 {-0.09, -0.02, 0},
                                 {-0.04, 0.04, 0},
                                 {-0.04, 0.14, 0},
                                 {-0.07, 0.14, 0},
                                 {-0.07, 0.05, 0},
                                 {-0.12, -0.01, 0}},
                                kNero);
                     // Mirror image of the polygon above, with x negated and the vertices listed
                     // the other way round. The space between them narrows from 0.18 at the bottom
                     // to 0.08 at the top; a change to one side has to be repeated on the other.
                     t.poligono({{0.12, -0.14, 0},
                                 {0.12, -0.01, 0},
                                 {0.07, 0.05, 0},
                                 {0.07, 0.14, 0},
                                 {0.04, 0.14, 0},
                                 {0.04, 0.04, 0},
                                 {0.09, -0.02, 0},
                                 {0.09, -0.14, 0}},
                                kNero);
                 })});
    v.push_back({"3CURVA PERICOLOSA A DESTRA - Fig.II 2 Art.085", pericolo([](Tavola& t) {
                     t.poligono({{-0.06, -0.15, 0},
                                 {-0.01, -0.15, 0},
                                 {-0.01, 0.02, 0},
                                 {0.06, 0.07, 0},
                                 {0.07, 0.03, 0},
                                 {0.12, 0.12, 0},
                                 {0.02, 0.13, 0},
                                 {0.04, 0.10, 0},
                                 {-0.06, 0.04, 0}},
                                kNero);
                 })});
    // The figure uses the same coordinates as pedone below at scale 1, so a change to its shape
    // has to be made in both places.
    v.push_back({"3ATTRAVERSAMENTO PEDONALE - Fig.II 13 Art.088", pericolo([](Tavola& t) {
                     t.disco({0.01, 0.10, 0}, 0.025, kNero);
                     t.poligono({{-0.02, 0.07, 0},
                                 {0.04, 0.07, 0},
                                 {0.03, -0.03, 0},
                                 {0.07, -0.14, 0},
                                 {0.04, -0.14, 0},
                                 {0.0, -0.05, 0},
                                 {-0.05, -0.14, 0},
                                 {-0.08, -0.14, 0},
                                 {-0.02, -0.03, 0}},
                                kNero);
                     t.poligono(rettangolo(0, -0.19, 0.30, 0.02), kNero);
                 })});
    // 4 Indicazione
    auto pedone = [](Tavola& t, double s, Point c, int colore) {
        // Maps the figure's own coordinates to the plate, scaling first and then shifting by c.
        // With s = 1.2 and c = (0, 0.15) the head's centre (0.01, 0.10) lands on (0.012, 0.27).
        // Only points pass through q, so the head's radius is scaled separately.
        auto q = [&](double x, double y) { return Point{c.x + s * x, c.y + s * y, 0}; };
        t.disco(q(0.01, 0.10), 0.025 * s, colore);
        t.poligono({q(-0.02, 0.07), q(0.04, 0.07), q(0.03, -0.03), q(0.07, -0.14), q(0.04, -0.14),
                    q(0.0, -0.05), q(-0.05, -0.14), q(-0.08, -0.14), q(-0.02, -0.03)},
                   colore);
    };
    v.push_back(
        {"4ATTRAVERSAMENTO PEDONALE - Fig.II 303 Art.135", [=](Tavola& t) {
             pannello(t, 0.60, 0.60, kBlu, kBianco);
             // Converts a side of 0.46 to the centre-to-vertex radius that regolare expects, about
             // 0.27.
             const double r = 0.46 / std::sqrt(3.0);
             t.poligono(sposta(regolare(r, 3, std::numbers::pi / 2), {0, 0.02, 0}), kBianco);
             pedone(t, 0.75, {0, -0.01, 0}, kNero);
             for (int i = 0; i < 4; ++i)
                 t.poligono(rettangolo(-0.09 + 0.06 * i, -0.105, 0.03, 0.02), kNero);
         }});
    v.push_back({"4PARCHEGGIO - Fig.II 76 Art.120", [](Tavola& t) {
                     pannello(t, 0.60, 0.60, kBlu, kBianco);
                     t.testo("P", {0, 0, 0}, 0.40, kBianco);
                 }});
    v.push_back({"4STRADA SENZA USCITA - Fig.II 310 Art.135", [](Tavola& t) {
                     pannello(t, 0.60, 0.60, kBlu, kBianco);
                     t.poligono(rettangolo(0, -0.06, 0.12, 0.30), kBianco);
                     t.poligono(rettangolo(0, 0.12, 0.30, 0.08), kRosso);
                 }});
    v.push_back({"4OSPEDALE - Fig.II 306 Art.135", [](Tavola& t) {
                     pannello(t, 0.60, 0.60, kBlu, kBianco);
                     t.testo("H", {0, 0, 0}, 0.40, kBianco);
                 }});
    v.push_back({"4SENSO UNICO PARALLELO - Fig.II 348 Art.135", [](Tavola& t) {
                     pannello(t, 0.90, 0.25, kBlu, kBianco);
                     // sposta turns before it moves, so the offset of -0.38 acts along the final X
                     // axis: the arrow, 0.76 long, runs from x = -0.38 to 0.38, centred on the
                     // plate.
                     t.poligono(sposta(freccia(0.76, 0.06, 0.16, 0.14), {-0.38, 0, 0},
                                       -std::numbers::pi / 2),
                                kBianco);
                 }});
    v.push_back({"4FERMATA AUTOBUS - Fig.II 322 Art.136", [](Tavola& t) {
                     pannello(t, 0.60, 0.60, kBlu, kBianco);
                     t.testo("BUS", {0, 0, 0}, 0.18, kBianco);
                 }});
    v.push_back({"4AREA PEDONALE - Fig.II 320 Art.135", [=](Tavola& t) {
                     pannello(t, 0.60, 0.90, kBianco, kNero);
                     // The disc and the figure share the centre (0, 0.15), above the middle of the
                     // plate, which leaves the lower part free for the text. They have to be moved
                     // together.
                     t.disco({0, 0.15, 0}, 0.24, kBlu);
                     pedone(t, 1.2, {0, 0.15, 0}, kBianco);
                     t.testo("AREA PEDONALE", {0, -0.27, 0}, 0.045, kNero);
                 }});
    v.push_back({"4INIZIO CENTRO ABITATO - Fig.II 274 Art.131", [](Tavola& t) {
                     pannello(t, 1.00, 0.50, kBianco, kNero);
                     t.testo("CENTRO ABITATO", {0, 0, 0}, 0.08, kNero);
                 }});
    v.push_back({"4PREAVVISO DI ROTATORIA - Fig.II 251 Art.127", [](Tavola& t) {
                     pannello(t, 0.90, 1.20, kBlu, kBianco);
                     t.cerchio({0, 0.15, 0}, 0.18, kBianco);
                     t.cerchio({0, 0.15, 0}, 0.14, kBianco);
                     t.poligono(rettangolo(0, -0.25, 0.07, 0.42), kBianco);
                     t.poligono(sposta(freccia(0.26, 0.07, 0.18, 0.11), {0.18, 0.15, 0}), kBianco);
                     // The side arrows start at 0.15 from the centre line, between the radii 0.14
                     // and 0.18 of the two circles, so they join the ring. Their tips reach 0.41,
                     // inside the blue field that ends at 0.435.
                     t.poligono(sposta(freccia(0.26, 0.07, 0.18, 0.11), {0.15, 0.15, 0},
                                       -std::numbers::pi / 2),
                                kBianco);
                     t.poligono(sposta(freccia(0.26, 0.07, 0.18, 0.11), {-0.15, 0.15, 0},
                                       std::numbers::pi / 2),
                                kBianco);
                 }});
    // 5 Precedenza
    v.push_back({"5DARE PRECEDENZA - Fig.II 36 Art.106", [](Tavola& t) { triangolo(t, true); }});
    v.push_back({"5FERMARSI E DARE PRECEDENZA - Fig.II 37 Art.107", [](Tavola& t) {
                     // 0.30 is the distance from the centre to a side; dividing by cos(pi/8) gives
                     // the vertex radius, about 0.325, so the plate measures 0.60 across its
                     // flats. Starting at pi/8 sets a flat side at the top and at the bottom.
                     const double r = 0.30 / std::cos(std::numbers::pi / 8);
                     t.poligono(regolare(r, 8, std::numbers::pi / 8), kBianco);
                     t.poligono(regolare(r - 0.015, 8, std::numbers::pi / 8), kRosso);
                     t.testo("STOP", {0, 0, 0}, 0.16, kBianco);
                 }});
    v.push_back({"5PREAVVISO DI DARE PRECEDENZA - Fig.II 38 Art.106", [](Tavola& t) {
                     triangolo(t, true);
                     Tavola& u = t;
                     // The distance plate is added below without moving the origin, so the base
                     // point stays on the triangle's centroid. White 0.58 x 0.20 over black 0.60 x
                     // 0.22 leaves a rim of 1 cm.
                     u.poligono(rettangolo(0, -0.50, 0.60, 0.22), kNero);
                     u.poligono(rettangolo(0, -0.50, 0.58, 0.20), kBianco);
                     u.testo("150 m", {0, -0.50, 0}, 0.10, kNero);
                 }});
    v.push_back({"5PREAVVISO DI FERMARSI E DARE PRECEDENZA - Fig.II 39 Art.107", [](Tavola& t) {
                     triangolo(t, true);
                     t.testo("STOP", {0, 0.06, 0}, 0.09, kNero);
                     t.poligono(rettangolo(0, -0.50, 0.60, 0.22), kNero);
                     t.poligono(rettangolo(0, -0.50, 0.58, 0.20), kBianco);
                     t.testo("150 m", {0, -0.50, 0}, 0.10, kNero);
                 }});
    v.push_back({"5DARE PRECEDENZA NEL SENSO UNICO ALTERNATO - Fig.II 41 Art.108", [](Tavola& t) {
                     discoDivieto(t);
                     t.poligono(sposta(freccia(0.32, 0.04, 0.10, 0.08), {-0.06, -0.16, 0}), kNero);
                     t.poligono(
                         sposta(freccia(0.32, 0.04, 0.10, 0.08), {0.06, 0.16, 0}, std::numbers::pi),
                         kRosso);
                 }});
    v.push_back(
        {"5DIRITTO DI PRECEDENZA NEL SENSO UNICO ALTERNATO - Fig.II 45 Art.110", [](Tavola& t) {
             pannello(t, 0.60, 0.60, kBlu, kBianco);
             t.poligono(sposta(freccia(0.36, 0.05, 0.12, 0.09), {-0.07, -0.18, 0}), kBianco);
             t.poligono(sposta(freccia(0.36, 0.05, 0.12, 0.09), {0.07, 0.18, 0}, std::numbers::pi),
                        kRosso);
         }});
    v.push_back({"5DIRITTO DI PRECEDENZA - Fig.II 43a Art.109", [](Tavola& t) {
                     // 0.30 is half the diagonal, so the side is about 0.42. With the first vertex
                     // at angle 0 the corners lie on the axes, and the square stands on its point
                     // without a separate rotation.
                     const Punti q = regolare(0.30, 4, 0);
                     t.poligono(q, kNero);
                     t.poligono(regolare(0.28, 4, 0), kBianco);
                     t.poligono(regolare(0.18, 4, 0), kGiallo);
                 }});
    v.push_back({"5FINE DEL DIRITTO DI PRECEDENZA - Fig.II 44 Art.109", [](Tavola& t) {
                     t.poligono(regolare(0.30, 4, 0), kNero);
                     t.poligono(regolare(0.28, 4, 0), kBianco);
                     t.poligono(regolare(0.18, 4, 0), kGiallo);
                     // d offsets each strip before the turn, so after 45 degrees the three stay
                     // parallel and 0.06 apart, measured across their length. Putting d in the
                     // second argument of sposta would slide them along the X axis instead.
                     for (double d : {-0.06, 0.0, 0.06})
                         t.poligono(
                             sposta(rettangolo(d, 0, 0.02, 0.36), {0, 0, 0}, std::numbers::pi / 4),
                             kNero);
                 }});
    // 7 Altri
    auto integrativo = [](const char* s, double larghezza = 0.60) {
        // The letter height is fixed at 0.09 and nothing fits the text to the plate, so a longer
        // legend has to come with its own larghezza, as the 1.0 and 1.2 below do.
        return [s, larghezza](Tavola& t) {
            pannello(t, larghezza, 0.25, kBianco, kNero);
            t.testo(s, {0, 0, 0}, 0.09, kNero);
        };
    };
    v.push_back({"7PANNELLO INTEGRATIVO DISTANZA - Mod.II 1 Art.083", integrativo("150 m")});
    v.push_back({"7PANNELLO INTEGRATIVO ESTESA - Mod.II 2 Art.083", integrativo("500 m")});
    v.push_back(
        {"7PANNELLO INTEGRATIVO ECCETTO BUS - Mod.II 6 Art.083", integrativo("ECCETTO BUS", 1.0)});
    v.push_back({"7PANNELLO INTEGRATIVO ZONA RIMOZIONE - Mod.II 6m Art.083",
                 integrativo("ZONA RIMOZIONE", 1.2)});
    v.push_back({"7DELINEATORE MODULARE DI CURVA - Fig.II 467 Art.174", [](Tavola& t) {
                     pannello(t, 0.60, 0.60, kRosso, kBianco);
                     t.poligono({{-0.08, 0.20, 0},
                                 {0.02, 0.20, 0},
                                 {0.16, 0, 0},
                                 {0.02, -0.20, 0},
                                 {-0.08, -0.20, 0},
                                 {0.06, 0, 0}},
                                kBianco);
                 }});
    v.push_back({"7PERICOLO TEMPORANEO - Fig.II 393 Art.031", [=](Tavola& t) {
                     triangolo(t, false, kGiallo);
                     esclamativo(t);
                 }});
    v.push_back({"7BARRIERA DI CANTIERE - Fig.II 392 Art.032", [](Tavola& t) {
                     t.poligono(rettangolo(0, 0, 1.50, 0.25), kBianco);
                     // The stripes are 0.15 wide at a pitch of 0.30 and lean 0.12 to the right.
                     // The last one, i = 4, starts at 0.45 and its top corner reaches 0.72, still
                     // inside the board's end at 0.75.
                     for (int i = 0; i < 5; ++i)
                         t.poligono({{-0.75 + 0.30 * i, -0.125, 0},
                                     {-0.60 + 0.30 * i, -0.125, 0},
                                     {-0.60 + 0.30 * i + 0.12, 0.125, 0},
                                     {-0.75 + 0.30 * i + 0.12, 0.125, 0}},
                                    kRosso);
                     // The outline comes last because the stripes touch the board's top and bottom
                     // edges and would otherwise cover it.
                     t.contorno(rettangolo(0, 0, 1.50, 0.25), kNero);
                 }});
    v.push_back({"7CONO - Fig.II 396 Art.034", [](Tavola& t) {
                     // Seen from above. The discs must go from largest to smallest, as each covers
                     // the middle of the one before it and leaves a ring 5 cm wide.
                     t.poligono(rettangolo(0, 0, 0.38, 0.38), kNero);
                     t.disco({0, 0, 0}, 0.15, kRosso);
                     t.disco({0, 0, 0}, 0.10, kBianco);
                     t.disco({0, 0, 0}, 0.05, kRosso);
                 }});
    // 9 the pole seen from above: the post on the base point, the plate in front
    // of it, across local X (the insertion turns local -Y towards the viewer).
    v.push_back({"9SOSTEGNO PALINA - 003", [](Tavola& t) {
                     t.disco({0, 0, 0}, 0.03, kGrigio);
                     t.poligono(rettangolo(0, -0.05, 0.60, 0.02), kNero);
                     t.linea({0, -0.04, 0}, {0, 0, 0}, kGrigio);
                 }});
    return v;
}

// Horizontal markings, white, at 1:1 in metres: base point on the axis, +Y the
// direction of the traffic, so the insertion turns them along the picked axis.
std::vector<Voce> orizzontale() {
    std::vector<Voce> v;
    auto frecce = [](std::vector<double> angoli) {
        return [angoli](Tavola& t) {
            // The shaft shared by all the heads, from y = 0 to 2.5. The straight arrow continues
            // from its end up to 4.5; a turn leaves at y = 2.2, below the end, so that it joins
            // the shaft's side: for -pi/2 its tip is at (1.6, 2.2).
            t.poligono(rettangolo(0, 1.25, 0.15, 2.5), kBianco);
            for (double a : angoli) {
                // The exact comparison holds because the callers write the straight direction as a
                // literal 0, not as a computed angle.
                if (a == 0)
                    t.poligono(sposta(freccia(2.0, 0.15, 0.50, 1.0), {0, 2.5, 0}), kBianco);
                else
                    t.poligono(sposta(freccia(1.6, 0.15, 0.50, 0.8), {0, 2.2, 0}, a), kBianco);
            }
        };
    };
    auto scritta = [](const char* s) {
        // The text is centred at half its height, so it stands on the base point and covers about
        // y = 0 to 1.6.
        return [s](Tavola& t) { t.testo(s, {0, 0.8, 0}, 1.6, kBianco); };
    };
    const double d = std::numbers::pi / 2;
    v.push_back({"601 ATTRAVERSAMENTO PEDONALE - Fig.II 434 Art.145", [](Tavola& t) {
                     // -2.75 is the crossing's left edge and 0.25 half a stripe, so the centres
                     // run from -2.5 to 2.5 and the six stripes end at 2.75, symmetric about the
                     // axis.
                     for (int i = 0; i < 6; ++i)
                         t.poligono(rettangolo(-2.75 + 1.0 * i + 0.25, 1.25, 0.5, 2.5), kBianco);
                 }});
    v.push_back({"602 FRECCIA DIRITTA - Fig.II 439 Art.147", frecce({0})});
    v.push_back({"603 FRECCIA A DESTRA - Fig.II 439 Art.147", frecce({-d})});
    v.push_back({"604 FRECCIA A SINISTRA - Fig.II 439 Art.147", frecce({d})});
    v.push_back({"605 FRECCIA DIRITTA E A DESTRA - Fig.II 439 Art.147", frecce({0, -d})});
    v.push_back({"606 FRECCIA DIRITTA E A SINISTRA - Fig.II 439 Art.147", frecce({0, d})});
    v.push_back({"607 FRECCIA DI RIENTRO - Fig.II 440 Art.147", [](Tavola& t) {
                     // 0.2 is in radians, about 11.5 degrees to the left: the tail stays on the
                     // base point and the tip lands near (-0.89, 4.41).
                     t.poligono(sposta(freccia(4.5, 0.15, 0.60, 1.2), {0, 0, 0}, 0.2), kBianco);
                 }});
    v.push_back({"608 LINEA DI ARRESTO - Fig.II 431 Art.144",
                 [](Tavola& t) { t.poligono(rettangolo(0, 0.25, 3.5, 0.5), kBianco); }});
    v.push_back({"609 LINEA DI DARE PRECEDENZA - Fig.II 432A Art.144", [](Tavola& t) {
                     for (int i = 0; i < 3; ++i)
                         t.poligono(rettangolo(-1.25 + 1.25 * i, 0.25, 0.5, 0.5), kBianco);
                 }});
    v.push_back({"610 SCRITTA STOP - Fig.II 441 Art.148", scritta("STOP")});
    v.push_back({"611 SCRITTA BUS - Fig.II 443 Art.148", scritta("BUS")});
    v.push_back({"612 SCRITTA TAXI - Fig.II 443 Art.148", scritta("TAXI")});
    v.push_back({"613 SCRITTA SCUOLA - Fig.II 443 Art.148", scritta("SCUOLA")});
    v.push_back({"614 ZEBRATURA - Fig.II 445 Art.150", [](Tavola& t) {
                     // At height y the outline is y / 6 wide on each side of the axis. Band i
                     // starts at 1.2 * i with a half width of 0.15 * i against the outline's 0.2 *
                     // i, so it stays inside: for i = 4, 0.60 against 0.80.
                     const Punti bordo{{0, 0, 0}, {1.0, 6.0, 0}, {-1.0, 6.0, 0}};
                     t.contorno(bordo, kBianco);
                     for (int i = 1; i <= 4; ++i)
                         t.poligono(sposta({{-0.15 * i, 0, 0},
                                            {0.15 * i, 0, 0},
                                            {0.15 * i, 0.3, 0},
                                            {-0.15 * i, 0.3, 0}},
                                           {0, 1.2 * i, 0}),
                                    kBianco);
                 }});
    v.push_back({"615 DARE PRECEDENZA TRIANGOLO - Fig.II 432C Art.144", [](Tavola& t) {
                     // The tip lies at negative Y, so the triangle points against the traffic,
                     // with its base on the base point.
                     t.poligono({{-0.25, 0, 0}, {0.25, 0, 0}, {0, -0.60, 0}}, kBianco);
                 }});
    v.push_back({"616 SCRITTA LENTO - Fig.II 443 Art.148", scritta("LENTO")});
    v.push_back({"617 LIMITE DI VELOCITA 30 - Fig.II 444 Art.148", scritta("30")});
    return v;
}

// Construction details at 1:1 in metres, drawn in section or in plan.
std::vector<Voce> particolari() {
    std::vector<Voce> v;
    auto cordolo = [](double base, double altezza, double smusso, const char* nota) {
        return [=](Tavola& t) {
            // The profile is only outlined, with its lower left corner on the origin and the
            // chamfer cut from the upper right corner. smusso must be smaller than both base and
            // altezza, or the outline crosses itself.
            t.contorno({{0, 0, 0},
                        {base, 0, 0},
                        {base, altezza - smusso, 0},
                        {base - smusso, altezza, 0},
                        {0, altezza, 0}},
                       kGrigio);
            // The foundation lies below y = 0, 0.20 deep, and projects 0.10 on both sides: for a
            // base of 0.12 it runs from x = -0.10 to 0.22.
            t.contorno(rettangolo(base / 2, -0.10, base + 0.20, 0.20), kGrigio);
            t.testo(nota, {base / 2, altezza + 0.08, 0}, 0.04, kNero);
        };
    };
    v.push_back({"CORDOLO STRADALE 12x25 - sezione",
                 cordolo(0.12, 0.25, 0.02, "Cordolo in cls 12x25 su fondazione in cls")});
    v.push_back({"CORDOLO STRADALE 15x25 - sezione",
                 cordolo(0.15, 0.25, 0.03, "Cordolo in cls 15x25 su fondazione in cls")});
    v.push_back(
        {"CORDOLO SORMONTABILE ANELLO - sezione", [](Tavola& t) {
             t.contorno({{0, 0, 0}, {0.50, 0, 0}, {0.50, 0.06, 0}, {0, 0.03, 0}}, kGrigio);
             t.contorno(rettangolo(0.25, -0.10, 0.70, 0.20), kGrigio);
             t.testo("Fascia sormontabile in masselli di porfido", {0.25, 0.15, 0}, 0.04, kNero);
         }});
    v.push_back({"PAVIMENTAZIONE ISOLA CENTRALE - pianta", [](Tavola& t) {
                     // Ten squares of 0.2 need eleven lines each way, hence <=. The line ends at
                     // 2.0 are written out separately and must change with the count or the pitch.
                     for (int i = 0; i <= 10; ++i) {
                         t.linea({0, 0.2 * i, 0}, {2.0, 0.2 * i, 0}, kMarrone);
                         t.linea({0.2 * i, 0, 0}, {0.2 * i, 2.0, 0}, kMarrone);
                     }
                     t.testo("Masselli autobloccanti 20x20 cm", {1.0, 2.15, 0}, 0.08, kNero);
                 }});
    v.push_back({"PAVIMENTAZIONE STRADALE - sezione", [](Tavola& t) {
                     // Thickness and caption are paired by index, and the loop's bound of 4 has to
                     // match both arrays.
                     const double strati[] = {0.04, 0.06, 0.10, 0.30};
                     const char* nomi[] = {"Tappeto d'usura 4 cm", "Binder 6 cm",
                                           "Base bitumata 10 cm", "Fondazione in misto 30 cm"};
                     // y is the top of the current layer, moving down from the surface at 0. The
                     // first layer spans 0 to -0.04, the second starts there, and the last ends at
                     // -0.50.
                     double y = 0;
                     for (int i = 0; i < 4; ++i) {
                         t.contorno(rettangolo(1.0, y - strati[i] / 2, 2.0, strati[i]), kGrigio);
                         t.testo(nomi[i], {2.6, y - strati[i] / 2, 0}, 0.03, kNero);
                         y -= strati[i];
                     }
                 }});
    v.push_back({"POZZETTO DI RACCOLTA ACQUE - pianta", [](Tavola& t) {
                     t.contorno(rettangolo(0, 0, 0.60, 0.60), kGrigio);
                     t.contorno(rettangolo(0, 0, 0.50, 0.50), kGrigio);
                     // Nine bars from x = -0.20 to 0.20; their ends at 0.22 stay inside the inner
                     // frame, which reaches 0.25.
                     for (int i = -4; i <= 4; ++i)
                         t.linea({0.05 * i, -0.22, 0}, {0.05 * i, 0.22, 0}, kNero);
                     t.testo("Caditoia in ghisa 50x50", {0, 0.40, 0}, 0.04, kNero);
                 }});
    v.push_back(
        {"CANALETTA DI DRENAGGIO - sezione", [](Tavola& t) {
             t.contorno({{0, 0, 0},
                         {0.40, 0, 0},
                         {0.40, 0.30, 0},
                         {0.30, 0.30, 0},
                         {0.30, 0.08, 0},
                         {0.10, 0.08, 0},
                         {0.10, 0.30, 0},
                         {0, 0.30, 0}},
                        kGrigio);
             // The lower half circle touches the channel's walls at x = 0.10 and 0.30 and its
             // floor at y = 0.08, rounding the bottom of the rectangular outline.
             t.arco({0.20, 0.18, 0}, 0.10, std::numbers::pi, 2 * std::numbers::pi, kGrigio);
             t.testo("Canaletta in cls con griglia carrabile", {0.20, 0.40, 0}, 0.03, kNero);
         }});
    return v;
}

// Each entry gets a new document, so nothing carries over from one drawing to the next. The units
// are set and the drawing function is run before the write, which has to come last to include
// them.
void scrivi(Application& app, const Voce& voce, const std::filesystem::path& file) {
    Document d = app.Documents().Add();
    d.SetVariable("MEASUREMENT", Value(std::int16_t{1}));
    // 6 stands for metres in INSUNITS, matching the coordinates, so that a host which scales by
    // units inserts the sign at true size. DXF stores this variable and MEASUREMENT (1 is metric)
    // as 16-bit integers, hence the explicit type.
    d.SetVariable("INSUNITS", Value(std::int16_t{6}));
    Tavola t(d.ModelSpace());
    voce.disegna(t);
    dxf::write(d, file.string());
}

} // namespace

// Returns 0 on success, 1 when an exception stops the run and 2 when the argument count is wrong.
// The run ends at the first exception, and drawings already written stay on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_librerie <cartella di installazione>\n");
        return 2;
    }
    const std::filesystem::path base(argv[1]);
    try {
        Application app;
        const auto cartellaSegnali = base / "dwg" / "segnali";
        const auto cartellaParticolari = base / "dwg" / "particolari";
        // Creates any missing parent folders too, and an existing folder isn't an error, so the
        // program can be run again on the same installation.
        std::filesystem::create_directories(cartellaSegnali);
        std::filesystem::create_directories(cartellaParticolari);
        // The extension is appended to the string because the names contain dots:
        // replace_extension would take \".116\" in \"Art.116\" for the extension and drop the
        // article number.
        for (const auto& v : segnali())
            scrivi(app, v, cartellaSegnali / (v.nome + ".dxf"));
        // The markings go into the same folder as the signs, so a name must be unique across both
        // lists; two equal names would point to the same file.
        for (const auto& v : orizzontale())
            scrivi(app, v, cartellaSegnali / (v.nome + ".dxf"));
        for (const auto& v : particolari())
            scrivi(app, v, cartellaParticolari / (v.nome + ".dxf"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "genera_librerie: %s\n", e.what());
        return 1;
    }
    return 0;
}
