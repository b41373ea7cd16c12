// Intersections with nearly straight arcs: radii from 1 m to 1e10 m drawn over
// a few hundred metres, crossing or touching a small circle, another huge arc
// or a line. Every figure is built so that its answer is exact: the curves
// pass through P along Pythagorean directions with radii whose products with
// them are exact doubles, so the centres are exact and the second crossing is
// the mirror image of P in the line of centres, found in long double.
#include "platform/cad/curves.h"
#include "platform/cad/geometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace cad::geom {
namespace {

// A unit vector as a Pythagorean triple: (x, y) / h.
struct Direzione {
    double x, y, h;
};
constexpr Direzione kU{3, 4, 5};    // from P to the first centre
constexpr Direzione kV{-5, 12, 13}; // a clear crossing, 53 degrees off
constexpr Direzione kW{20, 21, 29}; // a shallow one, 7 degrees off

const Point kP{30, 40, 0};

// Radii that times 3/5, 4/5, 5/13, 12/13, 20/29 and 21/29 stay exact doubles.
double raggio65(int dueAlla) {
    return std::ldexp(65.0, dueAlla);
}
double raggio29(int dueAlla) {
    return std::ldexp(29.0, dueAlla);
}

// r x / h is exact: the product is, and so is the quotient.
Point centro(double r, Direzione u, double verso = 1.0) {
    return {kP.x + verso * (r * u.x) / u.h, kP.y + verso * (r * u.y) / u.h, 0.0};
}

// The circle of radius r through P about its centre, drawn 200 m each side of
// P, or whole when it is smaller than that.
CircularArc curvaPerP(const Point& c, double r) {
    if (r < 1000) return {c, r, 0.0, 0.0, true};
    const double a = std::atan2(kP.y - c.y, kP.x - c.x), mezzo = 200.0 / r;
    return {c, r, a - mezzo, a + mezzo, false};
}

// P mirrored in the line through a and b.
Point specchio(const Point& a, const Point& b) {
    const long double vx = (long double)b.x - a.x, vy = (long double)b.y - a.y;
    const long double t =
        (((long double)kP.x - a.x) * vx + ((long double)kP.y - a.y) * vy) / (vx * vx + vy * vy);
    const long double fx = a.x + t * vx, fy = a.y + t * vy;
    return {static_cast<double>(2 * fx - kP.x), static_cast<double>(2 * fy - kP.y), 0.0};
}

// How far doubles can place a point built from these numbers: the last digits
// of the largest of them, a few times over.
double arrotondamento(std::initializer_list<double> grandezze) {
    double m = 0;
    for (double g : grandezze)
        m = std::max(m, std::fabs(g));
    return 1e-12 + 8 * DBL_EPSILON * m;
}

void confronta(const std::vector<Point>& ottenuti, const std::vector<Point>& attesi, double tol) {
    ASSERT_EQ(ottenuti.size(), attesi.size());
    for (const Point& a : attesi) {
        double migliore = INFINITY;
        for (const Point& o : ottenuti)
            migliore = std::min(migliore, std::hypot(o.x - a.x, o.y - a.y));
        EXPECT_LE(migliore, tol) << "atteso (" << a.x << ", " << a.y << ")";
    }
}

TEST(GeometryNearStraight, CerchiEArchiQuasiRetti) {
    enum class Figura { Secanti, TangentiFuori, TangentiDentro };
    struct Caso {
        const char* nome;
        double r1;
        double r2;
        Direzione u2; // from P to the second centre (secant) or along kU (touching)
        Figura figura;
    };
    const Caso casi[] = {
        {"1 m e 1 m", raggio65(-6), raggio65(-6), kV, Figura::Secanti},
        {"1e3 m e 1 m", raggio65(4), raggio65(-6), kV, Figura::Secanti},
        {"1e6 m e 1 m", raggio65(14), raggio65(-6), kV, Figura::Secanti},
        {"1e8 m e 1 m", raggio65(21), raggio65(-6), kV, Figura::Secanti},
        {"1e10 m e 1 m", raggio65(27), raggio65(-6), kV, Figura::Secanti},
        {"1e10 m e 1 m, radente", raggio65(27), raggio29(-5), kW, Figura::Secanti},
        {"1e8 m e 1e4 m", raggio65(21), raggio65(8), kV, Figura::Secanti},
        {"1e10 m e 1e9 m", raggio65(27), raggio65(24), kV, Figura::Secanti},
        {"1 m e 1 m, fuori", raggio65(-6), raggio65(-6), kU, Figura::TangentiFuori},
        {"1e6 m e 1 m, fuori", raggio65(14), raggio65(-6), kU, Figura::TangentiFuori},
        {"1e10 m e 1 m, fuori", raggio65(27), raggio65(-6), kU, Figura::TangentiFuori},
        {"1e10 m e 1e9 m, fuori", raggio65(27), raggio65(24), kU, Figura::TangentiFuori},
        {"1e3 m e 1 m, dentro", raggio65(4), raggio65(-6), kU, Figura::TangentiDentro},
        {"1e10 m e 1 m, dentro", raggio65(27), raggio65(-6), kU, Figura::TangentiDentro},
        {"1e10 m e 1e9 m, dentro", raggio65(27), raggio65(24), kU, Figura::TangentiDentro},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Point c1 = centro(c.r1, kU);
        const Point c2 = centro(c.r2, c.u2, c.figura == Figura::TangentiFuori ? -1.0 : 1.0);
        const CircularArc a = curvaPerP(c1, c.r1), b = curvaPerP(c2, c.r2);
        const double tol = arrotondamento({c1.x, c1.y, c2.x, c2.y, c.r1, c.r2});
        std::vector<Point> attesi{kP};
        if (c.figura == Figura::Secanti) attesi.push_back(specchio(c1, c2));
        // Both circles whole: every crossing, in either order of the curves.
        for (bool scambiati : {false, true}) {
            SCOPED_TRACE(scambiati ? "b con a" : "a con b");
            confronta(scambiati ? intersect(b, true, a, true) : intersect(a, true, b, true), attesi,
                      tol);
        }
        // As drawn: only P lies on both within 200 m of it, unless both are whole.
        if (c.figura == Figura::Secanti && (!a.fullCircle || !b.fullCircle)) {
            const Point q = attesi[1];
            const bool qSuEntrambi = std::hypot(q.x - kP.x, q.y - kP.y) < 200;
            if (!qSuEntrambi) attesi.pop_back();
        }
        confronta(intersect(a, false, b, false), attesi, tol);
    }
}

TEST(GeometryNearStraight, RettaEArcoQuasiRetto) {
    struct Caso {
        const char* nome;
        double r;
        bool tangente;
    };
    const Caso casi[] = {
        {"1 m, secante", raggio65(-6), false},    {"1e3 m, secante", raggio65(4), false},
        {"1e6 m, secante", raggio65(14), false},  {"1e8 m, secante", raggio65(21), false},
        {"1e10 m, secante", raggio65(27), false}, {"1 m, tangente", raggio65(-6), true},
        {"1e6 m, tangente", raggio65(14), true},  {"1e10 m, tangente", raggio65(27), true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const Point cc = centro(c.r, kU);
        const CircularArc arco = curvaPerP(cc, c.r);
        // Along x through P (the second crossing 1.2 r further on), or square to
        // the radius at P: the tangent there.
        const Segment retta = c.tangente
                                  ? Segment{{kP.x + 80, kP.y - 60, 0}, {kP.x - 80, kP.y + 60, 0}}
                                  : Segment{{kP.x - 150, kP.y, 0}, {kP.x + 150, kP.y, 0}};
        const double tol = arrotondamento({cc.x, cc.y, c.r});
        std::vector<Point> attesi{kP};
        if (!c.tangente) attesi.push_back({kP.x + (6 * c.r) / 5, kP.y, 0});
        confronta(intersect(retta, true, arco, true), attesi, tol);
        confronta(intersect(arco, true, retta, true), attesi, tol);
        // As drawn: the second crossing lies beyond the segment's end.
        if (!c.tangente && (6 * c.r) / 5 > 150) attesi.pop_back();
        confronta(intersect(retta, false, arco, false), attesi, tol);
    }
}

// A hatch outline of a nearly straight arc and its chord, the chord's ends
// where the arc truly ends (long double, then rounded as any point is): closed,
// however far the centre (here up to 1e11 m away). A real gap of 1 mm at one
// end is not.
TEST(GeometryNearStraight, ContornoChiusoConArcoQuasiRetto) {
    for (int dueAlla : {4, 14, 21, 27, 31}) {
        const double r = raggio65(dueAlla);
        SCOPED_TRACE(r);
        const Point c = centro(r, kU);
        const CircularArc arco = curvaPerP(c, r);
        auto estremo = [&](double angolo, double spostamento) {
            return Point{static_cast<double>(c.x + r * std::cos(static_cast<long double>(angolo))) +
                             spostamento,
                         static_cast<double>(c.y + r * std::sin(static_cast<long double>(angolo))),
                         0.0};
        };
        const Point inizio = estremo(arco.startAngle, 0), fine = estremo(arco.endAngle, 0);
        EXPECT_TRUE(formsClosedLoop({arco, Segment{fine, inizio}}));
        EXPECT_FALSE(formsClosedLoop({arco, Segment{fine, estremo(arco.startAngle, 1e-3)}}));
    }
}

} // namespace
} // namespace cad::geom
