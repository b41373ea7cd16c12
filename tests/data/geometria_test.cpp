// Plane geometry: direction angle, polar point and the inner common tangent.
#include "data/geometria.h"

#include "data/prova_dati.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace anulo;

// These tests exercise the plane-geometry routines, some through the value they return and some
// through the points they leave in stato().Geometria. PuntoPolare and TangenteComune write to that
// shared state, so a test must read or copy the points before the next call replaces them. For
// tangents, controllaTangente takes the stored points and checks them against the geometric
// definition, which lets arbitrary circles be tested without expected coordinates. The fixture
// itself adds nothing to its base.
class Geometria : public prova::ProvaDati {};

TEST_F(Geometria, AngoloDirezioneNelleOttoDirezioni) {
    struct Caso {
        double x2, y2;
        double atteso;
        bool esatto;
    };
    // The axis directions must come out exact, the diagonals only within a tolerance. The last row
    // is the degenerate one: coincident points have no direction and give 0.
    const Caso casi[] = {
        {1, 0, 0, true},      {0, 1, 90, true},    {-1, 0, 180, true},
        {0, -1, 270, true},   {1, 1, 45, false},   {-1, 1, 135, false},
        {-1, -1, 225, false}, {1, -1, 315, false}, {0, 0, 0, true},
    };
    // From the origin and from a point elsewhere: only the difference counts.
    for (const cad::Point da : {cad::Point{0, 0, 0}, cad::Point{-120.5, 43.25, 0}}) {
        for (const auto& c : casi) {
            SCOPED_TRACE(testing::Message() << "da (" << da.x << "," << da.y << ") verso (" << c.x2
                                            << "," << c.y2 << ")");
            // Both starting points are exact in binary and so are the shifted ends (-120.5 + 1 =
            // -119.5), so the subtraction loses nothing and the exact rows still hold away from
            // the origin.
            const double a = AngoloDirezione(da.x, da.y, da.x + c.x2, da.y + c.y2);
            if (c.esatto)
                EXPECT_EQ(a, c.atteso);
            else
                EXPECT_NEAR(a, c.atteso, 1e-9);
        }
    }
}

TEST_F(Geometria, AngoloDirezioneRestaSottoTrecentosessanta) {
    // Just below the +X axis the angle comes to 360 and is brought back to 0.
    const double a = AngoloDirezione(0, 0, 1, -1e-300);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 360);
    // A larger offset must not be folded to 0 as well: this one stays near 359.9427.
    EXPECT_NEAR(AngoloDirezione(0, 0, 1, -1e-3), 360 - 0.0572957, 1e-6);
}

// The arguments are the start, the distance and the angle in degrees: from (1, 2), 10 units at 90
// lead to (1, 12). The tolerance absorbs the residue that cosine and sine leave at right angles.
TEST_F(Geometria, PuntoPolare) {
    PuntoPolare(1, 2, 10, 90);
    EXPECT_NEAR(stato().Geometria.XPolare, 1, 1e-12);
    EXPECT_NEAR(stato().Geometria.YPolare, 12, 1e-12);
    PuntoPolare(1, 2, 10, 180);
    EXPECT_NEAR(stato().Geometria.XPolare, -9, 1e-12);
    EXPECT_NEAR(stato().Geometria.YPolare, 2, 1e-12);
}

TEST_F(Geometria, DistanzeIgnoranoZ) {
    // The sides 3 and 4 give 5; if the Z difference of 12 were counted, the result would be 13.
    EXPECT_EQ(Distanza2P({1, 1, 9}, {4, 5, -3}), 5);
    EXPECT_EQ(DistanzaXY(4, 5, 1, 1), 5);
    EXPECT_NEAR(RadiantiGradi(3.14159265358979 / 2), 90, 1e-12);
}

namespace {

// The points found lie on their circles and the line through them touches both
// circles and crosses the segment between the centres.
void controllaTangente(double x1, double y1, double r1, double x2, double y2, double r2) {
    const cad::Point p1 = stato().Geometria.PuntoTangente1;
    const cad::Point p2 = stato().Geometria.PuntoTangente2;
    EXPECT_NEAR(std::hypot(p1.x - x1, p1.y - y1), r1, 1e-9);
    EXPECT_NEAR(std::hypot(p2.x - x2, p2.y - y2), r2, 1e-9);
    const double tx = p2.x - p1.x, ty = p2.y - p1.y;
    const double l = std::hypot(tx, ty);
    // The dot product of the tangent and the radius, divided by both lengths, is the cosine of
    // their angle; 0 means the line touches the circle at a right angle to the radius.
    EXPECT_NEAR((tx * (p1.x - x1) + ty * (p1.y - y1)) / (l * r1), 0, 1e-9);
    EXPECT_NEAR((tx * (p2.x - x2) + ty * (p2.y - y2)) / (l * r2), 0, 1e-9);
    // Opposite sides of the line of centres.
    const double cx = x2 - x1, cy = y2 - y1;
    // The sign of each cross product tells the side of the line of centres. An outer tangent would
    // have both points on the same side and a positive product.
    const double s1 = cx * (p1.y - y1) - cy * (p1.x - x1);
    const double s2 = cx * (p2.y - y1) - cy * (p2.x - x1);
    EXPECT_LT(s1 * s2, 0);
    EXPECT_EQ(p1.z, 0);
    EXPECT_EQ(p2.z, 0);
}

} // namespace

TEST_F(Geometria, TangenteComuneTraDueCerchiSeparati) {
    // With centres 10 apart and radii adding up to 5, the cosine is 5/10, so the radii stand at 60
    // degrees: the points are (1, 1.732) and (8.5, -2.598).
    ASSERT_TRUE(TangenteComune(0, 0, 2, 10, 0, 3, "Ingresso"));
    const cad::Point in1 = stato().Geometria.PuntoTangente1;
    const cad::Point in2 = stato().Geometria.PuntoTangente2;
    EXPECT_GT(in1.y, 0); // counter-clockwise from the direction to circle 2
    EXPECT_LT(in2.y, 0);
    controllaTangente(0, 0, 2, 10, 0, 3);
    // The inner tangents cross the centre line at d1 = 4 from centre 1.
    const double t = in1.y / (in1.y - in2.y);
    // Here t is 1.732 / 4.330 = 0.4, and 1 + 0.4 * 7.5 = 4, which is also 10 * 2 / 5.
    EXPECT_NEAR(in1.x + t * (in2.x - in1.x), 4, 1e-9);

    ASSERT_TRUE(TangenteComune(0, 0, 2, 10, 0, 3, "Uscita"));
    const cad::Point out1 = stato().Geometria.PuntoTangente1;
    const cad::Point out2 = stato().Geometria.PuntoTangente2;
    // The exit tangent is the entry one mirrored in the line of centres, here the X axis, so only
    // the Y values change sign.
    EXPECT_NEAR(out1.x, in1.x, 1e-9);
    EXPECT_NEAR(out1.y, -in1.y, 1e-9);
    EXPECT_NEAR(out2.x, in2.x, 1e-9);
    EXPECT_NEAR(out2.y, -in2.y, 1e-9);

    // Any side text other than exactly "Ingresso" is the exit side.
    ASSERT_TRUE(TangenteComune(0, 0, 2, 10, 0, 3, "ingresso"));
    EXPECT_LT(stato().Geometria.PuntoTangente1.y, 0);
}

TEST_F(Geometria, TangenteComuneInOgniDirezione) {
    struct Caso {
        double x1, y1, r1, x2, y2, r2;
    };
    // In each row the centres lie farther apart than the sum of the radii, as an inner tangent
    // requires; the first row is vertical, with distance 10 against 5.
    const Caso casi[] = {
        {1, 1, 1, 1, 11, 4},
        {5, 5, 3, -20, -7, 9},
        {0, 0, 0.5, -3, 0.1, 0.7},
        {100, -50, 12, 160, -20, 15},
    };
    for (const auto& c : casi) {
        for (const char* lato : {"Ingresso", "Uscita"}) {
            SCOPED_TRACE(testing::Message() << lato << " (" << c.x1 << "," << c.y1 << ")");
            ASSERT_TRUE(TangenteComune(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, lato));
            controllaTangente(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2);
        }
    }
}

TEST_F(Geometria, TangenteComuneImpossibile) {
    struct Caso {
        const char* nome;
        double x1, y1, r1, x2, y2, r2;
    };
    // Touching circles are refused too: distance 2 equals 1 + 1. The negative radius needs a check
    // of its own, since -1 + 3 = 2 is well below the distance 10, and NaN makes ordinary
    // comparisons false.
    const Caso casi[] = {
        {"cerchi tangenti", 0, 0, 1, 2, 0, 1},
        {"cerchi sovrapposti", 0, 0, 2, 1, 0, 2},
        {"centri coincidenti", 3, 3, 1, 3, 3, 2},
        {"raggi entrambi nulli", 0, 0, 0, 10, 0, 0},
        {"un raggio nullo", 0, 0, 0, 10, 0, 2},
        {"raggio negativo", 0, 0, -1, 10, 0, 3},
        {"coordinata non numerica", 0, std::nan(""), 1, 10, 0, 3},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Recognisable values go in first, so that a failure which left old points behind would
        // show; a refused call must reset both to the default point.
        stato().Geometria.PuntoTangente1 = {7, 7, 7};
        stato().Geometria.PuntoTangente2 = {8, 8, 8};
        EXPECT_FALSE(TangenteComune(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, "Ingresso"));
        EXPECT_EQ(stato().Geometria.PuntoTangente1, cad::Point{});
        EXPECT_EQ(stato().Geometria.PuntoTangente2, cad::Point{});
    }
}
