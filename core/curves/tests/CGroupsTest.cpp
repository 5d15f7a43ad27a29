// Curve group sets: grouping with the automatic axis, the signed and two-sided mass offsets with
// their closing ends and replaced curves, the sides in every view, and the hole-loop picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/curves/CGroups.h"

namespace {

using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;
constexpr double kTol = 1e-6;
constexpr double kEps = 1e-9;

// A point given by its two plane coordinates of view axis (depth 0).
V3 At(int axis, double u, double v)
{
    V3 p(0, 0, 0);
    p[xpaxis[axis]] = u;
    p[ypaxis[axis]] = v;
    return p;
}

int Poly(Curs& s, int axis, std::initializer_list<std::pair<double, double>> uv, bool closed = false)
{
    Pos pts;
    for (const auto& q : uv) pts.Add(At(axis, q.first, q.second), 8);
    return s.AddPolyLine(pts, closed, 1, 4);
}

DynamicArray<double> Dists(int n, double d)
{
    DynamicArray<double> a;
    for (int k = 0; k < n; ++k) a.Add(d, 8);
    return a;
}

// The box of a curve in the plane coordinates of view axis: {umin, vmin, umax, vmax}.
std::vector<double> PlaneBox(const Cur& c, int axis)
{
    const int u = xpaxis[axis], v = ypaxis[axis];
    return {c.box.min[u], c.box.min[v], c.box.max[u], c.box.max[v]};
}

void ExpectBox(const Cur& c, int axis, std::vector<double> want, double tol = 1e-9)
{
    const std::vector<double> got = PlaneBox(c, axis);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], tol) << "box entry " << k << " in view " << axis;
}

// A 2 x 1 rectangle split by a middle wall at u = 1, in the plane of view axis.
void SplitRectangle(Curs& s, int axis)
{
    Poly(s, axis, {{1, 0}, {0, 0}, {0, 1}, {1, 1}});
    Poly(s, axis, {{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    Poly(s, axis, {{1, 0}, {1, 1}});
}

int SegTotal(const Curs& s)
{
    int n = 0;
    for (int i = 0; i < s.curs.Count(); ++i) n += s.curs[i]->segs.Count();
    return n;
}

TEST(CGroups, AutomaticAxisOfAPlanInXYIsView2)
{
    Curs s;
    SplitRectangle(s, PAXIS_Z);
    CGroups cg(s, static_cast<e_PAxis>(6), kTol);
    ASSERT_EQ(cg.groups.Count(), 1);
    EXPECT_EQ(cg.groups[0]->axis, PAXIS_Z);
    // Source segments numbered in curve order, with their curves.
    ASSERT_EQ(cg.segCur.m_count, 7);
    const int want[7] = {0, 0, 0, 1, 1, 1, 2};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(cg.segCur.m_array[k], want[k]);
    EXPECT_EQ(s.curs[2]->segs[0]->id, 6);

    Curs none;
    CGroups noAxis(s, static_cast<e_PAxis>(-1), kTol);
    EXPECT_EQ(noAxis.groups.Count(), 0);
    CGroups empty(none, PAXIS_Z, kTol);
    EXPECT_EQ(empty.groups.Count(), 0);
}

// Mode 0 on one closed 4 x 4 square: +1 grows the outline, -1 shrinks the inner loop; the other
// loop's distances are zeroed and give nothing. Views 2 and 5 mirror the plane differently.
TEST(CGroups, SignedOffsetOfASquare)
{
    for (int axis : {PAXIS_Z, PAXIS_NZ, PAXIS_Y}) {
        for (bool clockwise : {false, true}) {
            Curs s;
            if (clockwise) Poly(s, axis, {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true);
            else Poly(s, axis, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
            CGroups cg(s, static_cast<e_PAxis>(axis), kTol);
            ASSERT_EQ(cg.groups.Count(), 1);
            for (double d : {1.0, -1.0}) {
                Curs out;
                DynamicArray<double> dists = Dists(4, d);
                EXPECT_TRUE(cg.MassOffset(out, nullptr, OFFSET_SIGNED, false, dists, 0, kEps));
                ASSERT_EQ(out.curs.Count(), 1) << "view " << axis << " d " << d;
                if (d > 0) ExpectBox(*out.curs[0], axis, {-1, -1, 5, 5});
                else ExpectBox(*out.curs[0], axis, {1, 1, 3, 3});
                EXPECT_TRUE(out.curs[0]->IsClosed());
            }
        }
    }
}

TEST(CGroups, BothSidesOfAPolylineWithAndWithoutClosedEnds)
{
    for (bool closeEnds : {true, false}) {
        Curs s;
        Poly(s, PAXIS_Z, {{0, 0}, {4, 0}, {4, 4}});
        CGroups cg(s, PAXIS_Z, kTol);
        Curs out;
        DynamicArray<double> dists = Dists(2, 1);
        EXPECT_TRUE(cg.MassOffset(out, nullptr, OFFSET_BOTH, closeEnds, dists, 0, kEps));
        ASSERT_EQ(out.curs.Count(), closeEnds ? 4 : 2);
        ExpectBox(*out.curs[0], PAXIS_Z,
                  {0, -1, 5, 4});  // orient 1 first: outside the corner in the mirrored system of view 2
        ExpectBox(*out.curs[1], PAXIS_Z, {0, 1, 3, 4});
        if (!closeEnds) continue;
        // The end lines join the two sides' starts and their ends, each 2 long.
        for (int k = 2; k < 4; ++k) {
            ASSERT_EQ(out.curs[k]->segs.Count(), 1);
            EXPECT_NEAR(out.curs[k]->segs[0]->CalcLength(), 2.0, 1e-9);
        }
        ExpectBox(*out.curs[2], PAXIS_Z, {0, -1, 0, 1});
        ExpectBox(*out.curs[3], PAXIS_Z, {3, 4, 5, 4});
    }
}

TEST(CGroups, OtherModesAndZeroDistancesOffsetNothing)
{
    Curs s;
    Poly(s, PAXIS_Z, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    Poly(s, PAXIS_Z, {{10, 0}, {14, 0}});
    CGroups cg(s, PAXIS_Z, kTol);
    ASSERT_EQ(cg.groups.Count(), 2);
    Curs out;
    DynamicArray<double> ones = Dists(5, 1), zeros = Dists(5, 0);
    EXPECT_TRUE(cg.MassOffset(out, nullptr, static_cast<OffsetMode>(2), true, ones, 0, kEps));
    EXPECT_EQ(out.curs.Count(), 0);
    DynamicArray<int> replaced;
    EXPECT_TRUE(cg.MassOffset(out, &replaced, OFFSET_BOTH, true, zeros, 0, kEps));
    EXPECT_EQ(out.curs.Count(), 0);
    EXPECT_EQ(replaced.m_count, 0);
}

TEST(CGroups, ReplacedCurveKeepsItsUnoffsetSegment)
{
    Curs s;
    Poly(s, PAXIS_Z, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    Poly(s, PAXIS_Z, {{30, 0}, {40, 0}});
    DynamicArray<double> dists;
    for (double d : {2.0, 0.0, 2.0, 0.0}) dists.Add(d, 4);
    CGroups cg(s);
    cg.AllocOffset(dists, PAXIS_Z, kTol);
    ASSERT_EQ(cg.groups.Count(), 2);  // the two offset runs of curve 0
    Curs out;
    DynamicArray<int> replaced;
    EXPECT_TRUE(cg.MassOffset(out, &replaced, OFFSET_BOTH, false, dists, 0, kEps));
    ASSERT_EQ(replaced.m_count, 1);
    EXPECT_EQ(replaced.m_array[0], 0);
    ASSERT_EQ(out.curs.Count(), 5);  // two sides of each run, then the middle segment
    const Cur& middle = *out.curs[4];
    ASSERT_EQ(middle.segs.Count(), 1);
    V3 a, b;
    middle.segs[0]->CalcCP(a, 0);
    middle.segs[0]->CalcCP(b, 1);
    EXPECT_NEAR((a - V3(10, 0, 0)).Length(), 0, 1e-12);
    EXPECT_NEAR((b - V3(10, 10, 0)).Length(), 0, 1e-12);
    EXPECT_EQ(out.pnts.pos.m_array[(*middle.segs[0])[0]].x, 10);
}

// Both sides of the split rectangle in every view: the outline moves out, the inner loops in, and
// nothing overlaps.
TEST(CGroups, BothSidesOfTheSplitRectangleInEveryView)
{
    for (int axis : {PAXIS_X, PAXIS_Y, PAXIS_Z, PAXIS_NX, PAXIS_NY, PAXIS_NZ}) {
        Curs s;
        SplitRectangle(s, axis);
        CGroups cg(s, static_cast<e_PAxis>(axis), kTol);
        ASSERT_EQ(cg.groups.Count(), 1);
        Curs out;
        DynamicArray<double> dists = Dists(SegTotal(s), 0.1);
        cg.MassOffset(out, nullptr, OFFSET_BOTH, false, dists, 0, kEps);
        ASSERT_EQ(out.curs.Count(), 3) << "view " << axis;
        ExpectBox(*out.curs[0], axis, {-0.1, -0.1, 2.1, 1.1});
        std::vector<double> h0 = PlaneBox(*out.curs[1], axis), h1 = PlaneBox(*out.curs[2], axis);
        if (h0[0] > h1[0]) std::swap(h0, h1);
        const std::vector<double> w0 = {0.1, 0.1, 0.9, 0.9}, w1 = {1.1, 0.1, 1.9, 0.9};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(h0[k], w0[k], 1e-9) << "view " << axis;
            EXPECT_NEAR(h1[k], w1[k], 1e-9) << "view " << axis;
        }
    }
}

TEST(CGroups, ExportsCopyEveryGroupsLoops)
{
    Curs s;
    SplitRectangle(s, PAXIS_Z);
    Poly(s, PAXIS_Z, {{5, 0}, {6, 0}, {6, 1}}, true);
    CGroups cg(s, PAXIS_Z, kTol);
    ASSERT_EQ(cg.groups.Count(), 2);
    Curs o, i;
    cg.ExportOloops(o);
    cg.ExportIloops(i);
    EXPECT_EQ(o.curs.Count(), 2);
    EXPECT_EQ(i.curs.Count(), 3);
    EXPECT_EQ(o.curs[0]->segs.Count(), 6);
    EXPECT_EQ(o.curs[1]->segs.Count(), 3);
}

TEST(CGroups, HoleLoopsThroughTheMiddleEdgeGiveBothSquares)
{
    Curs s;
    SplitRectangle(s, PAXIS_Z);
    CGroups cg(s, PAXIS_Z, kTol);
    Container<GeomPick<double>> picks;
    EXPECT_FALSE(cg.CalculateHoleLoop(picks, nullptr));
    CurPick<double> noSeg(2, -1, -1, GeomPick<double>::kNoT);
    EXPECT_FALSE(cg.CalculateHoleLoop(picks, &noSeg));
    EXPECT_EQ(picks.Count(), 0);

    CurPick<double> middle(2, 0, -1, GeomPick<double>::kNoT);
    ASSERT_TRUE(cg.CalculateHoleLoop(picks, &middle));
    ASSERT_EQ(picks.Count(), 8);
    std::vector<std::pair<int, int>> loops[2];
    for (int k = 0; k < 8; ++k) {
        const GeomPick<double>& p = *picks[k];
        EXPECT_TRUE(p.IsCurPick());
        EXPECT_EQ(p.EdgPntI(), 0);
        EXPECT_EQ(p.EdgT(), GeomPick<double>::kNoT);
        loops[k / 4].push_back({p.ItemI(), p.EdgI()});
    }
    for (auto& l : loops) std::sort(l.begin(), l.end());
    std::sort(loops, loops + 2);
    const std::vector<std::pair<int, int>> left = {{0, 0}, {0, 1}, {0, 2}, {2, 0}};
    const std::vector<std::pair<int, int>> right = {{1, 0}, {1, 1}, {1, 2}, {2, 0}};
    EXPECT_EQ(loops[0], left);
    EXPECT_EQ(loops[1], right);

    // An outer edge lies in one inner loop only.
    Container<GeomPick<double>> one;
    CurPick<double> outer(1, 1, -1, GeomPick<double>::kNoT);
    ASSERT_TRUE(cg.CalculateHoleLoop(one, &outer));
    EXPECT_EQ(one.Count(), 4);
}

}  // namespace

// A loop longer than the square of its segment count fits an int still walks whole, out and in.
TEST(CGroups, ALoopOfMoreThan46340SegmentsIsWalkedWhole)
{
    const int n = 46341;
    Pos pts;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * VEC_PI * k / n;
        pts.Add(V3(1000 * std::cos(t), 1000 * std::sin(t), 0), n);
    }
    Curs s;
    s.AddPolyLine(pts, true, 1, 1);
    CGroups cg(s, PAXIS_Z, kTol);
    ASSERT_EQ(cg.groups.Count(), 1);
    Curs o, i;
    cg.ExportOloops(o);
    cg.ExportIloops(i);
    ASSERT_EQ(o.curs.Count(), 1);
    ASSERT_EQ(i.curs.Count(), 1);
    EXPECT_EQ(o.curs[0]->segs.Count(), n);
    EXPECT_EQ(i.curs[0]->segs.Count(), n);
    EXPECT_TRUE(o.curs[0]->IsClosed());
}
