/*
 * Computes distances, directions and tangent points in the XY plane for the drawing of the arms.
 * TangenteComune builds on the others: AngoloDirezione and DistanzaXY place the two circles
 * relative to each other, then PuntoPolare turns each radius and angle into a point. PuntoPolare
 * answers through XPolare and YPolare in the shared state, so each result must be copied before
 * the next call overwrites it.
 */
#include "data/geometria.h"

#include "data/numeri.h"

#include "data/cls_qix_2013.h"
#include "data/stato.h"
#include "platform/cad/geometry.h"

#include <cmath>

namespace anulo {

double Distanza2P(const cad::Point& p1, const cad::Point& p2) {
    return DistanzaXY(p1.x, p1.y, p2.x, p2.y);
}

double DistanzaXY(double x1, double y1, double x2, double y2) {
    const double dx = std::fabs(x1 - x2);
    const double dy = std::fabs(y1 - y2);
    return std::sqrt(dx * dx + dy * dy);
}

double RadiantiGradi(double radianti) {
    return radianti * 180 / kPiProgramma;
}

double GradiInteri(double radianti) {
    return ArrotondaPari(RadiantiGradi(radianti), 0);
}

std::optional<double> DirezioneAsseRamo(const cad::Point& P, const cad::Point& Q,
                                        const cad::Point& centro, double raggio) {
    const cad::geom::Segment asse{P, Q};
    const cad::geom::CircularArc cerchio{centro, raggio, 0, 0, true};
    std::vector<cad::Point> v = cad::geom::intersectWith(asse, cerchio, 0);
    if (v.empty()) v = cad::geom::intersectWith(asse, cerchio, 1);
    if (v.empty()) return std::nullopt;
    cad::Point anello = v[0];
    // Of two meetings the one nearer to P counts: with radius 10 about the origin, P (30, 0) and Q
    // (-20, 0), the ring point is (10, 0) and the direction 0.
    if (v.size() > 1 && Distanza2P(v[0], P) > Distanza2P(v[1], P)) anello = v[1];
    const cad::Point& fine = Distanza2P(P, centro) > Distanza2P(Q, centro) ? P : Q;
    return cad::geom::normalizeAngle(std::atan2(fine.y - anello.y, fine.x - anello.x));
}

void PuntoPolare(double x, double y, double distanza, double angoloGradi) {
    auto& g = stato().Geometria;
    g.XPolare = x + distanza * std::cos(angoloGradi * kPiProgramma / 180);
    g.YPolare = y + distanza * std::sin(angoloGradi * kPiProgramma / 180);
}

// The differences run from point 2 to point 1, so their signs are opposite to the direction
// wanted. From (0, 0) to (-1, 1), dx is 1 and dy is -1: the arctangent gives -45, and adding 180
// makes 135. Directions along an axis are set apart, which keeps dx = 0 out of the division.
double AngoloDirezione(double x1, double y1, double x2, double y2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    double angolo = 0;
    if (dx != 0 && dy != 0) {
        angolo = std::atan(dy / dx) * 180 / kPiProgramma;
        if (dx > 0 && dy < 0) angolo += 180;
        if (dx > 0 && dy > 0) angolo += 180;
        if (dx < 0 && dy > 0) angolo += 360;
    } else {
        if (dx == 0 && dy < 0) angolo = 90;
        if (dx == 0 && dy > 0) angolo = 270;
        if (dy == 0 && dx < 0) angolo = 0;
        if (dy == 0 && dx > 0) return 180;
    }
    // A tiny negative angle plus 360 can round to 360 itself; this brings it back to 0.
    if (angolo >= 360) angolo -= 360;
    if (angolo <= -360) angolo += 360;
    return angolo;
}

bool TangenteComune(double x1, double y1, double r1, double x2, double y2, double r2,
                    const std::string& lato) {
    auto& g = stato().Geometria;
    // Cleared before any check, so a refused call cannot leave the points of an earlier tangent.
    g.PuntoTangente1 = cad::Point{};
    g.PuntoTangente2 = cad::Point{};
    for (double v : {x1, y1, r1, x2, y2, r2})
        if (!std::isfinite(v)) return false;
    // Two points or a negative radius are no circles: no tangent, rather than a
    // division by zero in the middle of an arm's drawing.
    if (r1 < 0 || r2 < 0 || r1 + r2 <= 0) return false;

    const double a = AngoloDirezione(x1, y1, x2, y2);
    const double d = DistanzaXY(x1, y1, x2, y2);
    // The tangent crosses the line of the centres where it divides in the ratio of the radii:
    // radii 1 and 3 at distance 8 give d1 = 2 and d2 = 6.
    const double d1 = d * r1 / (r1 + r2);
    const double d2 = d - d1;
    // A single zero radius also stops here, its share of the distance being 0, so the divisions by
    // r1 and r2 below do not meet a zero.
    if (d1 <= r1 || d2 <= r2) return false;

    const double t1 = std::sqrt(d1 * d1 - r1 * r1);
    const double t2 = std::sqrt(d2 * d2 - r2 * r2);
    // The angle at each centre between the line of the centres and the radius to the tangent
    // point; in the example above both are about 60 degrees. With a = 0, "Ingresso" then gives 60
    // on circle 1 and -120 on circle 2, two opposite radii.
    const double a1 = std::atan(t1 / r1) * 180 / kPiProgramma;
    const double a2 = std::atan(t2 / r2) * 180 / kPiProgramma;
    double angolo1, angolo2;
    if (lato == "Ingresso") {
        angolo1 = a + a1;
        angolo2 = a + a2 - 180;
    } else {
        angolo1 = a - a1;
        angolo2 = a - a2 - 180;
    }
    PuntoPolare(x1, y1, r1, angolo1);
    g.PuntoTangente1 = cad::Point{g.XPolare, g.YPolare, 0};
    PuntoPolare(x2, y2, r2, angolo2);
    g.PuntoTangente2 = cad::Point{g.XPolare, g.YPolare, 0};
    return true;
}

} // namespace anulo
