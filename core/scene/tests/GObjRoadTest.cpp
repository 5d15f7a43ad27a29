#include "core/scene/tests/GObjEditHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace gobj_test;

namespace {

// Middle x of a written curve's points.
double MidX(const std::vector<WSeg>& c)
{
    double lo = 1e30, hi = -1e30;
    for (const WSeg& s : c) {
        lo = std::min({lo, s.a.x, s.b.x});
        hi = std::max({hi, s.a.x, s.b.x});
    }
    return 0.5 * (lo + hi);
}

struct RoadArgs {
    int mode = 0;
    double linesSpace = 0.6;
    int line1 = 0, line2 = 0;
    double width = 0.2, length = 1.0, dashSpace = 1.0, dotSpace = 0.5, dashDotSpace = 0.5;
    double tol = 1e-6;
};

void Road(RecElements& host, double L, const RoadArgs& a)
{
    GObj obj(host);
    Curs road(&host);
    AddOpen(road, {V3(0, 0, 0), V3(L, 0, 0)});
    obj.buildRoadLines(road, a.mode, 0.0, a.linesSpace, a.line1, a.line2, a.width, a.length, a.dashSpace, a.dotSpace,
                       a.dashDotSpace, PAXIS_Z, a.tol);
}

// A crosswalk of the given pattern along X from the origin, width 4, as curves.
struct Walk {
    int mode = 1, fit = 0, align = 0, geom = 0;
    double width = 4, barW = 0.5, barS = 0.5, zebra = 0, sideLen = 1, sideW = 0.5, sideS = 0.5;
    V3 e1{0, 0, 0}, e2{0, 0, 0};
};

void Cross(RecElements& host, double L, Walk& w)
{
    GObj obj(host);
    CSys<double> cs = PlaneXY();
    obj.buildCrossWalk(w.geom, V3(0, 0, 0), V3(L, 0, 0), w.e1, w.e2, w.mode, w.fit, w.align, w.width, w.barW, w.barS,
                       w.zebra, w.sideLen, w.sideW, w.sideS, cs, 7, 1e-6);
}

}  // namespace

TEST(GObjRoadLines, DashDotAndDashDotPieces)
{
    // Dashes of 1 with spaces of 1 on a road of 10: dashes start at 1, 3, 5 and 7; each gets its
    // width as an outline of four curves (two sides, two ends).
    RecElements dash;
    RoadArgs a;
    a.line1 = 1;
    Road(dash, 10, a);
    ASSERT_EQ(dash.curves.size(), 16u);
    int perDash[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < dash.curves.size(); ++k) {
        EXPECT_EQ(dash.kinds[k], "Road Lines");
        const double m = MidX(dash.curves[k]);
        const int j = int(std::floor((m - 1) / 2 + 0.25));
        ASSERT_TRUE(j >= 0 && j < 4) << m;
        EXPECT_GE(m, 1 + 2 * j - 0.1 - 1e-9);
        EXPECT_LE(m, 2 + 2 * j + 0.1 + 1e-9);
        ++perDash[j];
    }
    for (int n : perDash) EXPECT_EQ(n, 4);

    // Dots of the width 0.5 with spaces of 0.5: starts 0.5 .. 8.5 (9 dots; 9.5 is not below 9.5).
    RecElements dot;
    a.line1 = 2;
    a.width = 0.5;
    Road(dot, 10, a);
    EXPECT_EQ(dot.curves.size(), 4u * 9u);

    // A road shorter than one dash plus its leading space has no dash.
    RecElements shortRoad;
    a.line1 = 1;
    a.dashSpace = 0.5;
    Road(shortRoad, 1.2, a);
    EXPECT_TRUE(shortRoad.curves.empty());
}

TEST(GObjRoadLines, SolidSingleAndDoubleLines)
{
    RecElements single;
    RoadArgs a;
    Road(single, 10, a);
    ASSERT_EQ(single.curves.size(), 4u);
    EXPECT_EQ(single.kinds[0], "Road Lines");

    // Double: h = |(0.6 + 0.2) / 2| = 0.4; two lines only when tol is below h.
    RecElements dbl, tooCoarse, atH;
    a.mode = 1;
    Road(dbl, 10, a);
    EXPECT_EQ(dbl.curves.size(), 8u);
    double lo = 1e30, hi = -1e30;
    for (const auto& c : dbl.curves)
        for (const WSeg& g : c) {
            lo = std::min(lo, g.a.y);
            hi = std::max(hi, g.a.y);
        }
    // Lines at +-0.4, each 0.2 wide.
    EXPECT_NEAR(lo, -0.5, 1e-9);
    EXPECT_NEAR(hi, 0.5, 1e-9);
    a.tol = 0.4;
    Road(atH, 10, a);
    EXPECT_TRUE(atH.curves.empty());
    a.tol = 0.5;
    Road(tooCoarse, 10, a);
    EXPECT_TRUE(tooCoarse.curves.empty());
}

TEST(GObjCrossWalk, BarCountWithoutFitToLength)
{
    // Bars 0.5 and spaces 0.5: n = floor(L); one more when L > n + 0.5 + 0.25 (strictly).
    struct Row {
        double L;
        int bars;
    };
    for (const Row& r : {Row{2.8, 3}, Row{2.7, 2}, Row{2.75, 2}, Row{3.0, 3}}) {
        RecElements host;
        Walk w;
        w.mode = 2;  // continental: bars only
        Cross(host, r.L, w);
        EXPECT_EQ(int(host.curves.size()), r.bars) << r.L;
        for (const std::string& k : host.kinds) EXPECT_EQ(k, "CrossWalk");
    }
}

TEST(GObjCrossWalk, PatternsAndTheirPieces)
{
    struct Row {
        int mode, fit;
        double L;
        size_t pieces;
    };
    const Row rows[] = {
        {0, 0, 3.0, 1},  // solid
        {1, 0, 3.0, 2},  // standard: two side lines
        {2, 1, 0.8, 0},  // continental, fitted, shorter than one bar and space: no bar
        {5, 1, 0.8, 2},  // ladder, same: its side lines only
        {5, 1, 3.0, 5},  // ladder: side lines and three bars
        {4, 1, 0.8, 2},  // zebra, fitted, no bar: the side lines
        {4, 0, 3.0, 5},  // zebra without offset: three straight bars and the side lines
        {3, 0, 3.0, 4},  // dashed: floor((3 + 1) / 1.5) = 2 dashes per side
        {6, 0, 3.0, 0},  // no such pattern
    };
    for (const Row& r : rows) {
        RecElements host;
        Walk w;
        w.mode = r.mode;
        w.fit = r.fit;
        Cross(host, r.L, w);
        EXPECT_EQ(host.curves.size(), r.pieces) << r.mode << " " << r.L;
        for (const auto& c : host.curves) EXPECT_EQ(c.size(), 4u) << r.mode;
    }
}

TEST(GObjCrossWalk, StandardSideLinesOfHalfTheWidthMeetInTheMiddle)
{
    RecElements host;
    Walk w;
    w.sideW = 2;  // half of the width 4
    Cross(host, 3, w);
    ASSERT_EQ(host.curves.size(), 2u);
    for (const auto& c : host.curves) {
        double lo = 1e30, hi = -1e30;
        for (const WSeg& s : c) {
            lo = std::min(lo, s.a.y);
            hi = std::max(hi, s.a.y);
        }
        EXPECT_NEAR(hi - lo, 2.0, 1e-12);
        EXPECT_TRUE(std::fabs(lo) < 1e-12 || std::fabs(hi) < 1e-12);
    }
}

TEST(GObjCrossWalk, SkewedAndAlignedEnds)
{
    // e1 at 60 degrees to d: the width across d stays 4.
    RecElements host;
    Walk w;
    w.mode = 0;
    w.align = 1;
    const double c = std::cos(std::numbers::pi / 3), s = std::sin(std::numbers::pi / 3);
    w.e1 = V3(c, s, 0);
    Cross(host, 5, w);
    ASSERT_EQ(host.curves.size(), 1u);
    double lo = 1e30, hi = -1e30;
    for (const WSeg& g : host.curves[0]) {
        lo = std::min(lo, g.a.y);
        hi = std::max(hi, g.a.y);
    }
    EXPECT_NEAR(hi - lo, 4.0, 1e-12);
    // The zero e2 became Z x d = (0, 1, 0).
    EXPECT_NEAR(w.e2.y, 1.0, 1e-15);

    // An e1 pointing to -Y: the zero e2 becomes Z x d, then reversed to face e1.
    RecElements away;
    Walk v;
    v.mode = 0;
    v.align = 1;
    v.e1 = V3(0.5, -s, 0);
    Cross(away, 5, v);
    EXPECT_NEAR(v.e2.x, 0.0, 1e-15);
    EXPECT_NEAR(v.e2.y, -1.0, 1e-15);

    // An end running along the crossing is put across it: finite corners.
    RecElements along;
    Walk a;
    a.mode = 0;
    a.align = 1;
    a.e1 = V3(1, 0, 0);
    a.e2 = V3(0, 1, 0);
    Cross(along, 5, a);
    EXPECT_NEAR(a.e1.y, 1.0, 1e-15);
    ASSERT_EQ(along.curves.size(), 1u);
    for (const WSeg& g : along.curves[0]) {
        EXPECT_TRUE(std::isfinite(g.a.x) && std::isfinite(g.a.y) && std::isfinite(g.a.z));
        EXPECT_LE(std::fabs(g.a.y), 2.0 + 1e-12);
    }
}

TEST(GObjCrossWalk, ZebraBarsStayBetweenTheEndLines)
{
    RecElements host;
    Walk w;
    w.mode = 4;
    w.zebra = 0.7;
    w.align = 1;  // ignored by zebra
    w.e1 = V3(1, 1, 0);
    Cross(host, 3, w);
    ASSERT_GT(host.curves.size(), 2u);
    for (const auto& c : host.curves)
        for (const WSeg& s : c) {
            EXPECT_GE(s.a.x, -1e-9);
            EXPECT_LE(s.a.x, 3.0 + 1e-9);
        }
    EXPECT_NEAR(w.e1.x, 0.0, 1e-15);
    EXPECT_NEAR(w.e1.y, 1.0, 1e-15);
}

TEST(GObjCrossWalk, PolygonsTakeTheCrossWalkMaterialOnce)
{
    RecElements host;
    GObj obj(host);
    CSys<double> cs = PlaneXY();
    V3 e1(0, 0, 0), e2(0, 0, 0);
    for (int k = 0; k < 2; ++k)
        obj.buildCrossWalk(1, V3(0, 0, 0), V3(3, 0, 0), e1, e2, 1, 0, 0, 4, 0.5, 0.5, 0, 1, 0.5, 0.5, cs, 7, 1e-6);
    ASSERT_EQ(host.mats.Count(), 1);
    EXPECT_STREQ(host.mats[0]->Text(), "CrossWalk");
    EXPECT_EQ(host.mats[0]->colour.x, 1.0);
    EXPECT_EQ(host.mats[0]->colour.y, 1.0);
    EXPECT_EQ(host.mats[0]->colour.z, 1.0);
    EXPECT_EQ(host.polWrites, 2);
    ASSERT_EQ(host.polMats.size(), 4u);
    for (int m : host.polMats) EXPECT_EQ(m, 0);
    EXPECT_TRUE(host.curves.empty());
}
