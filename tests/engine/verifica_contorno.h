// An independent look at a splitter island's outline as the drawing holds it:
// the arcs its hatch was given, their ends chained in long double from their
// stored centres, radii and angles, how far each end lies from the next, and
// how well the two arcs at each joint touch (their centres and radii).
#pragma once

#include "platform/cad/entity.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace prova {

struct GiuntoContorno {
    long double scarto = 0;   // distance between the two ends that meet, m
    long double tangenza = 0; // |centre distance - (r1 + r2)| or - |r1 - r2|, the nearer, m
    long double raggioMinore = 0;
    long double arrotondamento = 0; // what doubles can place of the two arcs' ends, m
};

struct EsitoContorno {
    bool trovato = false;               // one island hatch, every element an arc of the drawing
    std::vector<GiuntoContorno> giunti; // one per joint, the last closes the loop
    std::string difetto;                // what kept the look from being made

    // The worst gap, and the worst gap and touch error over the smaller
    // radius at its joint, beyond the rounding of the arcs' own coordinates.
    long double scartoMassimo() const {
        long double m = 0;
        for (const auto& g : giunti)
            m = std::max(m, g.scarto);
        return m;
    }
    long double erroreRelativo() const {
        long double m = 0;
        for (const auto& g : giunti)
            m = std::max(m, (std::max(g.scarto, g.tangenza) - g.arrotondamento) / g.raggioMinore);
        return m;
    }
};

namespace contorno_detail {

struct ArcoLD {
    long double cx, cy, r, a0, a1, arrotondamento;
    long double x(long double a) const { return cx + r * std::cos(a); }
    long double y(long double a) const { return cy + r * std::sin(a); }
};

inline long double distanzaLD(long double x0, long double y0, long double x1, long double y1) {
    return std::hypot(x1 - x0, y1 - y0);
}

} // namespace contorno_detail

// `arcoDiHandle` gives the live arc a hatch source names (a null arc for none).
template <class Trova>
EsitoContorno verificaContorno(const cad::Hatch& retino, Trova arcoDiHandle) {
    using contorno_detail::ArcoLD;
    using contorno_detail::distanzaLD;
    EsitoContorno esito;
    const auto& loops = cad::geometryAs<cad::HatchData>(retino.record().geometry).loops;
    if (loops.empty()) {
        esito.difetto = "retino senza contorno";
        return esito;
    }
    std::vector<ArcoLD> archi;
    for (auto h : loops[0].sources) {
        const cad::Arc a = arcoDiHandle(h);
        if (a.isNull()) {
            esito.difetto = "elemento del contorno che non è un arco";
            return esito;
        }
        const cad::Point c = a.Center();
        const long double r = a.Radius();
        // What doubles can place of an arc's end: the last digits of its
        // centre, of its radius, and of an angle up to 2 pi times the radius,
        // each rounded once or twice on the way.
        const long double grandezza = std::max({std::fabs(c.x), std::fabs(c.y)}) + r;
        archi.push_back({c.x, c.y, r, a.StartAngle(), a.EndAngle(), 4 * DBL_EPSILON * grandezza});
    }
    if (archi.size() < 2) {
        esito.difetto = "contorno di un solo elemento";
        return esito;
    }
    // Chain from the end of the first arc, always to the nearest free end.
    std::vector<bool> usato(archi.size(), false);
    usato[0] = true;
    std::size_t corrente = 0;
    bool allaFine = true; // the chain leaves the current arc at its end
    auto giunto = [&](std::size_t i, bool fineI, std::size_t j, bool fineJ) {
        const ArcoLD &p = archi[i], &q = archi[j];
        const long double ai = fineI ? p.a1 : p.a0, aj = fineJ ? q.a1 : q.a0;
        GiuntoContorno g;
        g.scarto = distanzaLD(p.x(ai), p.y(ai), q.x(aj), q.y(aj));
        const long double d = distanzaLD(p.cx, p.cy, q.cx, q.cy);
        g.tangenza = std::min(std::fabs(d - (p.r + q.r)), std::fabs(d - std::fabs(p.r - q.r)));
        g.raggioMinore = std::min(p.r, q.r);
        g.arrotondamento = p.arrotondamento + q.arrotondamento;
        esito.giunti.push_back(g);
    };
    for (std::size_t passo = 1; passo < archi.size(); ++passo) {
        const ArcoLD& p = archi[corrente];
        const long double a = allaFine ? p.a1 : p.a0;
        std::size_t migliore = archi.size();
        bool allaPartenza = true;
        long double minima = INFINITY;
        for (std::size_t j = 0; j < archi.size(); ++j) {
            if (usato[j]) continue;
            for (bool inizio : {true, false}) {
                const long double aj = inizio ? archi[j].a0 : archi[j].a1;
                const long double d = distanzaLD(p.x(a), p.y(a), archi[j].x(aj), archi[j].y(aj));
                if (d < minima) {
                    minima = d;
                    migliore = j;
                    allaPartenza = inizio;
                }
            }
        }
        giunto(corrente, allaFine, migliore, !allaPartenza);
        usato[migliore] = true;
        corrente = migliore;
        allaFine = allaPartenza;
    }
    giunto(corrente, allaFine, 0, false);
    esito.trovato = true;
    return esito;
}

} // namespace prova
