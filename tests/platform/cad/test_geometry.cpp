/*
 * Checks the flat curve functions behind the CAD entities: angle normalisation, arc sweep,
 * point-on-curve tests and curve intersection. Small builders make segments, circles and arcs in
 * the z = 0 plane, and tables pair them with results worked out by hand. The intersection tables
 * all feed one parameterised test body, which compares points one by one, so the order of the
 * result is checked as strictly as its contents. The last tests call the lower-level intersect
 * directly to pin down when a near touch counts as one point, two or none, and check that a mode
 * outside 0 to 3 throws.
 */
#include "platform/cad/geometry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace cad::geom {
namespace {

constexpr double kPi = std::numbers::pi;

// Takes degrees and returns radians, so deg(350) is about 6.109. The curve builders expect
// radians.
double deg(double d) {
    return d * kPi / 180.0;
}

// Fixes z at 0, which is why the z_ignored row has to spell out its segments by hand.
Segment seg(double x1, double y1, double x2, double y2) {
    return {{x1, y1, 0.0}, {x2, y2, 0.0}};
}
// The final true marks a full circle. The two zero angles are fillers: sweep gives 2*pi for such a
// curve whatever they hold.
CircularArc circle(double cx, double cy, double r) {
    return {{cx, cy, 0.0}, r, 0.0, 0.0, true};
}
// Angles are in radians and run counter-clockwise from the first to the second, so swapping them
// gives the complementary arc: 350 to 10 degrees covers 20 degrees, 10 to 350 covers 340.
CircularArc arc(double cx, double cy, double r, double from, double to) {
    return {{cx, cy, 0.0}, r, from, to, false};
}

// --- angles -----------------------------------------------------------------

TEST(GeometryAngles, NormalizeAngleLandsInHalfOpenTurn) {
    struct Case {
        double in;
        double want;
    };
    // Covers both signs and more than one turn: 5*pi has to lose two whole turns to reach pi, and
    // -4*pi has to gain two to reach 0.
    const Case cases[] = {
        {0.0, 0.0},      {-kPi / 2, 3 * kPi / 2}, {2 * kPi, 0.0},       {5 * kPi, kPi},
        {-4 * kPi, 0.0}, {deg(370), deg(10)},     {-deg(10), deg(350)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // The comparison does not wrap, so a result just under 2*pi fails a row that wants 0 even
        // though both name the same direction.
        EXPECT_NEAR(normalizeAngle(c.in), c.want, 1e-12);
    }
    // Rounding of a tiny negative angle must not produce 2*pi itself.
    const double tiny = normalizeAngle(-1e-18);
    EXPECT_GE(tiny, 0.0);
    // Doubles near 2*pi are about 9e-16 apart, so -1e-18 + 2*pi rounds to exactly 2*pi. The strict
    // comparison catches that.
    EXPECT_LT(tiny, 2 * kPi);
}

TEST(GeometryAngles, SweepIsCounterClockwiseFromStart) {
    struct Case {
        const char* name;
        CircularArc a;
        double want;
    };
    // The unnormalized row runs from -90 to 450 degrees, a raw difference of 540. Normalised, that
    // is 270 to 90, hence half a turn. Going from 0 to 2*pi leaves two equal angles, which must
    // read as a full turn and not as an empty arc.
    const Case cases[] = {
        {"wraps through 0", arc(0, 0, 1, 3 * kPi / 2, kPi / 2), kPi},
        {"plain", arc(0, 0, 1, kPi / 2, 3 * kPi / 2), kPi},
        {"350 to 10 degrees", arc(0, 0, 1, deg(350), deg(10)), deg(20)},
        {"unnormalized input", arc(0, 0, 1, -kPi / 2, 5 * kPi / 2), kPi},
        {"start == end is a full turn", arc(0, 0, 1, 1.0, 1.0), 2 * kPi},
        {"0 to 2pi is a full turn", arc(0, 0, 1, 0.0, 2 * kPi), 2 * kPi},
        {"full circle ignores angles", CircularArc{{0, 0, 0}, 1, 0.3, 0.4, true}, 2 * kPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(sweep(c.a), c.want, 1e-12);
    }
}

// --- onCurve ----------------------------------------------------------------

TEST(GeometryOnCurve, PointsOnAndOffCurves) {
    struct Case {
        const char* name;
        Curve c;
        Point p;
        bool want;
    };
    // Tolerance handed to onCurve. The row at x = -0.5e-6 overshoots the segment start by half of
    // it and still counts.
    const double t = 1e-6;
    // The arc rows use the 3-4-5 triangle: (3, 4) lies at distance 5 and 53.13 degrees, inside the
    // quarter arc. (-3, 4) has the right distance but lies at 126.87 degrees, and (3.1, 4) has a
    // fitting angle but a distance of about 5.06. Zero-length segments and zero-radius circles
    // hold no point, not even their own position.
    const Case cases[] = {
        {"segment interior", seg(0, 0, 10, 0), {4, 0, 0}, true},
        {"segment end", seg(0, 0, 10, 0), {10, 0, 0}, true},
        {"segment start within tol", seg(0, 0, 10, 0), {-0.5e-6, 0, 0}, true},
        {"beyond segment end", seg(0, 0, 10, 0), {10.1, 0, 0}, false},
        {"beside segment", seg(0, 0, 10, 0), {5, 0.01, 0}, false},
        {"zero-length segment", seg(3, 3, 3, 3), {3, 3, 0}, false},
        {"arc interior", arc(0, 0, 5, 0, kPi / 2), {3, 4, 0}, true},
        {"arc end", arc(0, 0, 5, 0, kPi / 2), {0, 5, 0}, true},
        {"arc outside sweep", arc(0, 0, 5, 0, kPi / 2), {-3, 4, 0}, false},
        {"off the radius", arc(0, 0, 5, 0, kPi / 2), {3.1, 4, 0}, false},
        {"350 to 10 holds +X", arc(0, 0, 5, deg(350), deg(10)), {5, 0, 0}, true},
        {"10 to 350 skips +X", arc(0, 0, 5, deg(10), deg(350)), {5, 0, 0}, false},
        {"full circle", circle(0, 0, 5), {-3, -4, 0}, true},
        {"zero radius", circle(1, 1, 0), {1, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(onCurve(c.c, c.p, t), c.want);
    }
}

// --- intersectWith ------------------------------------------------------------

struct Case {
    std::string name;
    Curve self;
    Curve other;
    // Says which curve may be extended: 0 neither, 1 self, 2 other, 3 both.
    int mode;
    // Expected points in the exact order of the result. An empty list means the curves must not
    // meet.
    std::vector<Point> want;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the row's name instead of
// a byte dump of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Carries no state. It exists so that the suites below can share one test body.
class IntersectWithCases : public ::testing::TestWithParam<Case> {};

TEST_P(IntersectWithCases, PointsAndOrder) {
    const Case& c = GetParam();
    const auto got = intersectWith(c.self, c.other, c.mode);
    // Has to be an ASSERT: the loop indexes both lists by the size of the first, so a length
    // mismatch must stop the test here.
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, c.want[i].x, 1e-9);
        EXPECT_NEAR(got[i].y, c.want[i].y, 1e-9);
        // Compared exactly, because results are flat by rule: the z_ignored row feeds in heights 7
        // and -2 and still wants 0.
        EXPECT_EQ(got[i].z, 0.0);
    }
}

// Builds the test name from the row's name. Names must stay unique within a suite after the
// replacement, so "a b" and "a-b" would clash as "a_b".
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n = info.param.name;
    // The cast to unsigned char is needed because std::isalnum is undefined for negative char
    // values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

const Point P55{5, 5, 0};

// In the short_self rows self ends at (4, 4), before the crossing at (5, 5), so modes 1 and 3 find
// it while 0 and 2 do not. Collinear segments share either a stretch, which gives no points, or a
// single end, which gives one. Extending self turns that single end into a stretch, so the same
// pair gives nothing in mode 1.
INSTANTIATE_TEST_SUITE_P(
    SegmentSegment, IntersectWithCases,
    ::testing::Values(
        Case{"cross", seg(0, 0, 10, 10), seg(0, 10, 10, 0), 0, {P55}},
        // self stops short of the crossing
        Case{"short_self_mode0", seg(0, 0, 4, 4), seg(0, 10, 10, 0), 0, {}},
        Case{"short_self_mode1", seg(0, 0, 4, 4), seg(0, 10, 10, 0), 1, {P55}},
        Case{"short_self_mode2", seg(0, 0, 4, 4), seg(0, 10, 10, 0), 2, {}},
        Case{"short_self_mode3", seg(0, 0, 4, 4), seg(0, 10, 10, 0), 3, {P55}},
        // other stops short of the crossing
        Case{"short_other_mode1", seg(0, 0, 10, 10), seg(0, 10, 4, 6), 1, {}},
        Case{"short_other_mode2", seg(0, 0, 10, 10), seg(0, 10, 4, 6), 2, {P55}},
        Case{"parallel", seg(0, 0, 10, 0), seg(0, 1, 10, 1), 3, {}},
        Case{"collinear_overlap", seg(0, 0, 10, 0), seg(5, 0, 15, 0), 0, {}},
        Case{"collinear_end_to_end", seg(0, 0, 10, 0), seg(10, 0, 20, 0), 0, {{10, 0, 0}}},
        Case{"collinear_end_to_end_reversed", seg(10, 0, 20, 0), seg(10, 0, 0, 0), 0, {{10, 0, 0}}},
        Case{"collinear_end_to_end_extended", seg(0, 0, 10, 0), seg(10, 0, 20, 0), 1, {}},
        Case{"collinear_gap", seg(0, 0, 10, 0), seg(11, 0, 20, 0), 0, {}},
        Case{"shared_end", seg(0, 0, 10, 0), seg(10, 0, 10, 10), 0, {{10, 0, 0}}},
        Case{"end_on_interior", seg(0, 0, 10, 0), seg(5, 7, 5, 0), 0, {{5, 0, 0}}},
        Case{"zero_length", seg(3, 3, 3, 3), seg(0, 0, 10, 10), 3, {}},
        Case{"z_ignored",
             Segment{{0, 0, 7}, {10, 10, 7}},
             Segment{{0, 10, -2}, {10, 0, -2}},
             0,
             {P55}}),
    caseName);

// Measure position along the segment as 0 at its start and 1 at its end. From 60 to 25, x = 20
// sits at 1.14 and x = -20 at 2.29, so 20 comes first. From 25 to 60 they sit at -0.14 and -1.29,
// so -20 comes first although it is farther from the start. A tangent gives one point, and segment
// ends lying on the circle count, as both do in the diagonal row.
INSTANTIATE_TEST_SUITE_P(
    SegmentCircle, IntersectWithCases,
    ::testing::Values(
        // Ordered along the segment, also beyond its ends once extended.
        Case{"outside_mode0", seg(60, 0, 25, 0), circle(0, 0, 20), 0, {}},
        Case{"outside_mode1", seg(60, 0, 25, 0), circle(0, 0, 20), 1, {{20, 0, 0}, {-20, 0, 0}}},
        Case{"outside_mode2", seg(60, 0, 25, 0), circle(0, 0, 20), 2, {}},
        Case{"outside_reversed_mode3",
             seg(25, 0, 60, 0),
             circle(0, 0, 20),
             3,
             {{-20, 0, 0}, {20, 0, 0}}},
        Case{"through", seg(-30, 0, 30, 0), circle(0, 0, 20), 0, {{-20, 0, 0}, {20, 0, 0}}},
        Case{
            "through_reversed", seg(30, 0, -30, 0), circle(0, 0, 20), 0, {{20, 0, 0}, {-20, 0, 0}}},
        Case{"from_inside", seg(0, 0, 30, 0), circle(0, 0, 20), 0, {{20, 0, 0}}},
        Case{"from_inside_extended",
             seg(0, 0, 30, 0),
             circle(0, 0, 20),
             1,
             {{-20, 0, 0}, {20, 0, 0}}},
        Case{"end_on_circle", seg(20, 0, 40, 0), circle(0, 0, 20), 0, {{20, 0, 0}}},
        Case{"tangent", seg(-30, 20, 30, 20), circle(0, 0, 20), 0, {{0, 20, 0}}},
        Case{"miss", seg(-30, 25, 30, 25), circle(0, 0, 20), 3, {}},
        Case{"diagonal", seg(0, -10, 10, 0), circle(0, 0, 10), 0, {{0, -10, 0}, {10, 0, 0}}}),
    caseName);

// Upper half of the circle r = 5; the line y = 3 cuts the circle at x = +-4.
const CircularArc kUpper = arc(0, 0, 5, 0, kPi);
// Angle of the point (4, 3), about 36.87 degrees. kPi - kA34 is the angle of its mirror image (-4,
// 3).
const double kA34 = std::atan2(3.0, 4.0);

// The line y = -3 cuts the full circle at 216.87 and 323.13 degrees, both outside the upper half,
// so extending the segment does not help and extending the arc does. Shortening an arc of radius 5
// by 1e-12 radians moves its end by 5e-12, which must not lose the point.
INSTANTIATE_TEST_SUITE_P(
    SegmentArc, IntersectWithCases,
    ::testing::Values(
        Case{"both_on_arc", seg(-10, 3, 10, 3), kUpper, 0, {{-4, 3, 0}, {4, 3, 0}}},
        Case{"below_arc_mode0", seg(-10, -3, 10, -3), kUpper, 0, {}},
        Case{"below_arc_mode1", seg(-10, -3, 10, -3), kUpper, 1, {}},
        Case{"below_arc_mode2", seg(-10, -3, 10, -3), kUpper, 2, {{-4, -3, 0}, {4, -3, 0}}},
        Case{"arc_ends_on_line", seg(-10, 3, 10, 3), arc(0, 0, 5, 0, kA34), 0, {{4, 3, 0}}},
        Case{"arc_ends_within_tol_of_line",
             seg(-10, 3, 10, 3),
             arc(0, 0, 5, 0, kA34 - 1e-12),
             0,
             {{4, 3, 0}}},
        Case{"arc_starts_on_line",
             seg(-10, 3, 10, 3),
             arc(0, 0, 5, kPi - kA34, kPi),
             0,
             {{-4, 3, 0}}},
        Case{"arc_350_to_10", seg(0, 0, 30, 0), arc(0, 0, 20, deg(350), deg(10)), 0, {{20, 0, 0}}},
        Case{"arc_10_to_350", seg(0, 0, 30, 0), arc(0, 0, 20, deg(10), deg(350)), 0, {}},
        Case{"arc_10_to_350_extended",
             seg(0, 0, 30, 0),
             arc(0, 0, 20, deg(10), deg(350)),
             2,
             {{20, 0, 0}}}),
    caseName);

// Swapping the roles swaps the modes: extending the arc is now mode 1, and mode 2 lengthens the
// segment. The short segment from x = 1 to 2 lies wholly inside the circle, so it reaches x = -4
// and 4 when it is extended.
INSTANTIATE_TEST_SUITE_P(
    ArcSegment, IntersectWithCases,
    ::testing::Values(
        // Still ordered along the segment, although the arc is self.
        Case{"order_follows_segment", kUpper, seg(10, 3, -10, 3), 0, {{4, 3, 0}, {-4, 3, 0}}},
        Case{"order_follows_segment_rev", kUpper, seg(-10, 3, 10, 3), 0, {{-4, 3, 0}, {4, 3, 0}}},
        Case{"below_mode1", kUpper, seg(10, -3, -10, -3), 1, {{4, -3, 0}, {-4, -3, 0}}},
        Case{"below_mode2", kUpper, seg(10, -3, -10, -3), 2, {}},
        Case{"short_segment_mode0", kUpper, seg(1, 3, 2, 3), 0, {}},
        Case{"short_segment_mode2", kUpper, seg(1, 3, 2, 3), 2, {{-4, 3, 0}, {4, 3, 0}}},
        Case{"circle_self", circle(0, 0, 5), seg(0, 3, 10, 3), 0, {{4, 3, 0}}}),
    caseName);

// Circles r = 5 about (0,0) and (0,8) meet at (3,4) and (-3,4):
// seen from (0,0) at 53.13 and 126.87 degrees, from (0,8) at 233.13 and 306.87.
const Point kR{3, 4, 0};
const Point kL{-3, 4, 0};

// Tangency shows in the centre distance: 10 = 5 + 5 touches from outside, 4 = 10 - 6 from inside,
// and each gives one point whichever circle is self. Coincident circles give nothing, like
// overlapping segments. A zero or negative radius gives nothing even with its centre on the other
// circle.
INSTANTIATE_TEST_SUITE_P(
    CircleCircle, IntersectWithCases,
    ::testing::Values(
        Case{"order_by_angle_on_self", circle(0, 0, 5), circle(0, 8, 5), 0, {kR, kL}},
        Case{"order_by_angle_on_other_self", circle(0, 8, 5), circle(0, 0, 5), 0, {kL, kR}},
        Case{"point_on_plus_x_first", circle(0, 0, 5), circle(5, 5, 5), 0, {{5, 0, 0}, {0, 5, 0}}},
        // One point a hair below +X: it counts as angle 0, not as almost 2*pi.
        Case{"point_just_below_x_first",
             circle(0, 0, 5),
             circle(5 * std::cos(1e-12), 5 - 5 * std::sin(1e-12), 5),
             0,
             {{5, 0, 0}, {0, 5, 0}}},
        Case{"external_tangent", circle(0, 0, 5), circle(10, 0, 5), 0, {{5, 0, 0}}},
        Case{"internal_tangent_big_self", circle(0, 0, 10), circle(4, 0, 6), 0, {{10, 0, 0}}},
        Case{"internal_tangent_small_self", circle(4, 0, 6), circle(0, 0, 10), 0, {{10, 0, 0}}},
        Case{"coincident", circle(1, 1, 5), circle(1, 1, 5), 3, {}},
        Case{"concentric", circle(1, 1, 5), circle(1, 1, 3), 3, {}},
        Case{"apart", circle(0, 0, 5), circle(20, 0, 5), 3, {}},
        Case{"nested", circle(0, 0, 10), circle(1, 0, 2), 3, {}},
        Case{"zero_radius", circle(0, 0, 5), circle(5, 0, 0), 3, {}},
        Case{"negative_radius", circle(0, 0, 5), circle(5, 0, -2), 3, {}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    ArcArc, IntersectWithCases,
    ::testing::Values(
        // Self runs 90 -> 60 degrees, so 126.87 comes before 53.13 on it;
        // extended, it is a circle and the order goes from +X.
        Case{"order_by_sweep_on_self",
             arc(0, 0, 5, deg(90), deg(60)),
             arc(0, 8, 5, deg(180), deg(360)),
             0,
             {kL, kR}},
        Case{"extended_self_orders_from_x",
             arc(0, 0, 5, deg(90), deg(60)),
             arc(0, 8, 5, deg(180), deg(360)),
             1,
             {kR, kL}},
        Case{"other_holds_one", kUpper, arc(0, 8, 5, deg(180), deg(270)), 0, {kL}},
        Case{"other_holds_one_extended", kUpper, arc(0, 8, 5, deg(180), deg(270)), 2, {kR, kL}},
        Case{"sweeps_miss_mode0",
             arc(0, 0, 5, deg(180), deg(360)),
             arc(0, 8, 5, 0, deg(180)),
             0,
             {}},
        Case{"sweeps_miss_mode1",
             arc(0, 0, 5, deg(180), deg(360)),
             arc(0, 8, 5, 0, deg(180)),
             1,
             {}},
        Case{"sweeps_miss_mode3",
             arc(0, 0, 5, deg(180), deg(360)),
             arc(0, 8, 5, 0, deg(180)),
             3,
             {kR, kL}},
        Case{"self_starts_on_other",
             arc(0, 0, 5, std::atan2(4.0, 3.0), deg(90)),
             arc(0, 8, 5, deg(270), deg(360)),
             0,
             {kR}},
        Case{"self_ends_on_other",
             arc(0, 0, 5, 0, std::atan2(4.0, 3.0)),
             arc(0, 8, 5, deg(270), deg(360)),
             0,
             {kR}}),
    caseName);

// Rotates an end point by far less than the tolerance.
const double kHair = 1e-12;

// Self r = 20 from 350 to 10 degrees; a circle r = 1 about (20,0) cuts it at
// x = 799/40, y = -+sqrt(400 - x^2): by sweep the lower point comes first.
const double kX = 799.0 / 40.0;
// Half the distance between the two cuts, about 0.9997. They lie some 2.87 degrees either side of
// +X, well inside the arc's 10.
const double kY = std::sqrt(400.0 - kX * kX);

// In the 350 to 10 rows the lower point, at about 357.13 degrees, is 7.13 into the sweep and the
// upper one 12.87, so the lower comes first. Extended, self is ordered by angle from +X and the
// upper point at 2.87 leads.
INSTANTIATE_TEST_SUITE_P(
    ArcCircle, IntersectWithCases,
    ::testing::Values(
        Case{"arc_holds_one", arc(0, 0, 5, 0, deg(90)), circle(0, 8, 5), 0, {kR}},
        Case{"arc_extended", arc(0, 0, 5, 0, deg(90)), circle(0, 8, 5), 1, {kR, kL}},
        Case{"circle_self_arc_other", circle(0, 8, 5), arc(0, 0, 5, 0, deg(90)), 0, {kR}},
        Case{"circle_self_arc_other_mode2", circle(0, 8, 5), arc(0, 0, 5, 0, deg(90)), 2, {kL, kR}},
        Case{"arc_starts_on_circle",
             arc(0, 0, 5, std::atan2(4.0, 3.0), deg(130)),
             circle(0, 8, 5),
             0,
             {kR, kL}},
        // Start a hair past the point: still on the arc, and it sorts first
        // rather than after a whole turn.
        Case{"arc_starts_within_tol",
             arc(0, 0, 5, std::atan2(4.0, 3.0) + kHair, deg(130)),
             circle(0, 8, 5),
             0,
             {kR, kL}},
        Case{"arc_ends_within_tol",
             arc(0, 0, 5, 0, std::atan2(4.0, 3.0) - kHair),
             circle(0, 8, 5),
             0,
             {kR}},
        Case{"arc_350_to_10_by_sweep",
             arc(0, 0, 20, deg(350), deg(10)),
             circle(20, 0, 1),
             0,
             {{kX, -kY, 0}, {kX, kY, 0}}},
        Case{"arc_350_to_10_extended",
             arc(0, 0, 20, deg(350), deg(10)),
             circle(20, 0, 1),
             1,
             {{kX, kY, 0}, {kX, -kY, 0}}}),
    caseName);

// --- tangency tolerance -------------------------------------------------------

// Far from the origin an absolute tolerance would split a touch into two
// points or lose it; the tolerance must grow with the coordinates.
TEST(GeometryTangency, NearTouchGivesExactlyOnePoint) {
    struct Tc {
        const char* name;
        Curve a;
        Curve b;
        Point touch;
    };
    const double c = 1e6;
    const double r = 500;
    const double nudge = 1e-5; // far above 1e-9, well below 1e-9 * 1e6
    // Solved exactly, two circles of radius 500 overlapping by 1e-5 meet at points about 0.14
    // apart, so the single point has to come from the tolerance and not from rounding.
    const Tc cases[] = {
        {"line just outside",
         seg(c - 1000, c + r + nudge, c + 1000, c + r + nudge),
         circle(c, c, r),
         {c, c + r + nudge, 0}},
        {"line just inside",
         seg(c - 1000, c + r - nudge, c + 1000, c + r - nudge),
         circle(c, c, r),
         {c, c + r - nudge, 0}},
        {"circles just apart", circle(c, c, r), circle(c + 2 * r + nudge, c, r), {c + r, c, 0}},
        {"circles just overlapping",
         circle(c, c, r),
         circle(c + 2 * r - nudge, c, r),
         {c + r, c, 0}},
        {"small inside big", circle(c, c, r), circle(c + r - 100 + nudge, c, 100), {c + r, c, 0}},
        {"small origin circles", circle(0, 0, 1), circle(2 + 1e-10, 0, 1), {1, 0, 0}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const auto got = intersect(t.a, true, t.b, true);
        ASSERT_EQ(got.size(), 1u);
        // Finer than the nudge, so it also fixes where the point lies: on the line for a line and
        // a circle, and on the first circle for two circles. A midpoint between separated circles
        // would be 5e-6 off and fail.
        EXPECT_NEAR(got[0].x, t.touch.x, 1e-6);
        EXPECT_NEAR(got[0].y, t.touch.y, 1e-6);
    }
}

TEST(GeometryTangency, ClearMissAndClearCutStayApart) {
    // Just past the tolerance the answer must change, at small coordinates too.
    EXPECT_TRUE(intersect(circle(0, 0, 1), false, circle(2 + 1e-6, 0, 1), false).empty());
    // An overlap of 1e-6 between unit circles already puts the points about 0.002 apart, because
    // the chord grows with the square root of the overlap.
    EXPECT_EQ(intersect(circle(0, 0, 1), false, circle(2 - 1e-6, 0, 1), false).size(), 2u);
    EXPECT_TRUE(intersect(seg(-5, 1 + 1e-6, 5, 1 + 1e-6), false, circle(0, 0, 1), false).empty());
    EXPECT_EQ(intersect(seg(-5, 1 - 1e-6, 5, 1 - 1e-6), false, circle(0, 0, 1), false).size(), 2u);
}

// --- modes --------------------------------------------------------------------

TEST(GeometryIntersectWith, ModeOutsideRangeThrows) {
    // -1 and 4 sit right next to the valid range, so an off-by-one in the check shows up.
    for (int mode : {-1, 4, 100}) {
        SCOPED_TRACE(mode);
        // The segments cross at (0.5, 0.5), so the mode is the sole reason to throw. Masking the
        // low two bits instead would quietly treat 4 as mode 0.
        EXPECT_THROW(intersectWith(seg(0, 0, 1, 1), seg(0, 1, 1, 0), mode), std::invalid_argument);
    }
}

} // namespace
} // namespace cad::geom
