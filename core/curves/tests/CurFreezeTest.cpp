// Curve sets: merging straight runs, freezing, dragging, fitting, transforming, normalising
// shapes, handle positions and the thinnest axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/curves/tests/CursTestUtil.h"
#include "core/curves/tests/WorldCSys.h"

namespace {

using namespace curs_test;

// Takes the first control point and not an evaluated point, which is the curve's start for the
// clamped curves and lines built in these tests.
V3 Start(const BaseSegment<double>& s)
{
    V3 p;
    s.CalcCP(p, 0);
    return p;
}

V3 End(const BaseSegment<double>& s)
{
    V3 p;
    s.CalcCP(p, s.Count() - 1);
    return p;
}

// An S-shaped rational cubic of one span: its middle lies on the chord from (0,0) to (3,0).
int AddS(Curs& s, double scale = 1)
{
    // With weights 1, 2, 2, 1 the point at t = 0.5 is x = (0.75 + 1.5 + 0.375) / 1.75 = 1.5 and y
    // = (0.75 - 0.75) / 1.75 = 0, so it sits exactly on the chord. At t = 0.25 y is 0.36, so the
    // curve is far from straight. Both figures are for scale 1.
    Pos cps = P({{0, 0, 0}, {scale, scale, 0}, {2 * scale, -scale, 0}, {3 * scale, 0, 0}});
    DynamicArray<double> w;
    for (double v : {1.0, 2.0, 2.0, 1.0}) w.Add(v, 4);
    return s.AddNCur2(cps, &w, 3, false, 7, 1);
}

// Projects p onto the line through a and b and clamps the foot to the segment, so a point beyond
// an end is measured to that end.
double DistToSegment(const V3& p, const V3& a, const V3& b)
{
    const V3 d = b - a;
    const double l2 = d.Dot(d);
    // A segment of zero length would divide by zero here; t = 0 then measures the distance to a.
    double t = l2 > 0 ? (p - a).Dot(d) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return (p - (a + d * t)).Length();
}

// The largest distance of dense samples of src from the polyline of curve poly.
double Deviation(const BaseSegment<double>& src, const Cur& poly)
{
    // The measure goes one way, from the curve to the polyline: a polyline that strays elsewhere
    // as well is not noticed. A polyline with no segments leaves best at the largest double, so a
    // comparison with a tolerance fails.
    double worst = 0;
    const double t0 = src.StartT(), t1 = src.EndT();
    for (int k = 0; k <= 2000; ++k) {
        V3 p;
        src.CalcPnt(p, t0 + (t1 - t0) * k / 2000);
        double best = std::numeric_limits<double>::max();
        for (int j = 0; j < poly.segs.Count(); ++j)
            best = std::min(best, DistToSegment(p, Start(*poly.segs[j]), End(*poly.segs[j])));
        worst = std::max(worst, best);
    }
    return worst;
}

// Compares pool indices, not positions, so two segments that touch through separate points at the
// same place count as disconnected. The joint from the last segment back to the first is not
// looked at; closed curves are checked with IsClosed besides.
bool Connected(const Cur& c)
{
    for (int j = 1; j < c.segs.Count(); ++j) {
        const BaseSegment<double>& a = *c.segs[j - 1];
        if (a[a.Count() - 1] != (*c.segs[j])[0]) return false;
    }
    return true;
}

// ---- reducing straight runs ----

TEST(CursReduceLines, MergesCollinearRunsOnly)
{
    Curs s;
    s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), false, 3, 4);
    s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), true, 3, 4);
    Curs out;
    DynamicArray<int> reduced;
    s.ReduceLines(out, reduced, 0.001);
    // The output set and the index list take just the curves that changed. The square has a right
    // angle at each joint, so it appears in neither, while the three unit lines of curve 0 become
    // one line of length 3.
    ASSERT_EQ(reduced.m_count, 1);
    EXPECT_EQ(reduced.m_array[0], 0);
    ASSERT_EQ(out.curs.Count(), 1);
    const Cur& r = *out.curs[0];
    ASSERT_EQ(r.segs.Count(), 1);
    ExpectNear(Start(*r.segs[0]), {0, 0, 0});
    ExpectNear(End(*r.segs[0]), {3, 0, 0});
    EXPECT_EQ(r.colour, 3);
}

TEST(CursReduceLines, ClosedWalkStartsAfterTheMergingJoint)
{
    Curs s;
    // The list starts in the middle of the bottom side, so the mergeable joint is the closing one
    // at (1, 0). The last segment (0,0)-(1,0) and the first (1,0)-(2,0) must join across the seam,
    // which takes five segments to four.
    s.AddPolyLine(P({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}}), true, -1, 1);
    Curs out;
    DynamicArray<int> reduced;
    s.ReduceLines(out, reduced, 0.001);
    ASSERT_EQ(out.curs.Count(), 1);
    const Cur& r = *out.curs[0];
    ASSERT_EQ(r.segs.Count(), 4);
    // The walk begins at (2, 0), the first joint after the merge, so the merged side comes out
    // last. Starting at the old first point would leave that side in two halves.
    const V3 want[4][2] = {
        {{2, 0, 0}, {2, 1, 0}}, {{2, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}, {{0, 0, 0}, {2, 0, 0}}};
    for (int j = 0; j < 4; ++j) {
        ExpectNear(Start(*r.segs[j]), want[j][0]);
        ExpectNear(End(*r.segs[j]), want[j][1]);
    }
    EXPECT_TRUE(r.IsClosed());
    EXPECT_TRUE(Connected(r));
}

TEST(CursReduceLines, InPlaceKeepsOrderAndIgnoresItsArgument)
{
    // The three arguments must give identical results. The third polyline bends by about 0.01 rad,
    // so if 0.5 or 3.0 were used as the angle tolerance its two segments would merge and the count
    // of 2 below would fail.
    for (double x : {0.0, 0.5, 3.0}) {
        Curs s;
        s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), false, 1, 4);
        s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), false, 2, 4);
        // A joint at 0.01 rad merges only above the fixed tolerance of 0.001.
        s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {2, 0.01, 0}}), false, 3, 4);
        s.ReduceLines(x);
        ASSERT_EQ(s.curs.Count(), 3) << x;
        // The curve that was reduced moves to the back and the untouched ones close up in their
        // old order: colours 1, 2, 3 become 2, 3, 1. Indices held from before the call are
        // therefore not valid after it.
        EXPECT_EQ(s.curs[0]->colour, 2);
        EXPECT_EQ(s.curs[1]->colour, 3);
        EXPECT_EQ(s.curs[1]->segs.Count(), 2);
        EXPECT_EQ(s.curs[2]->colour, 1);
        EXPECT_EQ(s.curs[2]->segs.Count(), 1);
    }
}

TEST(CursReduceLines, CurvedNeighbourNeverMerges)
{
    Curs s;
    const int c = s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), false, -1, 1);
    // The quadratic leaves (2, 0) along x, in line with the two segments before it, so the angle
    // at the joint alone would allow a merge. The two lines become one and the curve keeps its
    // three control points.
    s.AddNCur2Seg(c, P({{2, 0, 0}, {3, 0, 0}, {4, 1, 0}}), nullptr, 2, false, 1);
    Curs out;
    DynamicArray<int> reduced;
    s.ReduceLines(out, reduced, 0.001);
    ASSERT_EQ(out.curs.Count(), 1);
    ASSERT_EQ(out.curs[0]->segs.Count(), 2);
    EXPECT_EQ(out.curs[0]->segs[1]->Count(), 3);
    ExpectNear(End(*out.curs[0]->segs[1]), {4, 1, 0});
}

// ---- freezing ----

TEST(CursFreeze, SegmentPieceBelowTheLimitAddsNothing)
{
    Curs s;
    const int c = AddS(s);
    const int line = s.AddNCur2(P({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), nullptr, 2, false, -1, 1);
    const int dst = s.AddEmptyCur(-1, -1, 1);
    // The last argument is a squared distance, so 1e-12 stands for 1e-6. A piece just 5e-6 wide in
    // the parameter leaves the target curve empty even with so fine a tolerance.
    s.FreezeCurSeg(dst, c, 0, 0.3, 0.3 + 5e-6, 1e-12);
    EXPECT_EQ(s.curs[dst]->segs.Count(), 0);
    // A quadratic with its control points on one line is not a line segment by type, yet it
    // freezes to a single line from end to end.
    s.FreezeCurSeg(dst, line, 0, 0, 1, 1e-6);
    ASSERT_EQ(s.curs[dst]->segs.Count(), 1);
    ExpectNear(Start(*s.curs[dst]->segs[0]), {0, 0, 0});
    ExpectNear(End(*s.curs[dst]->segs[0]), {2, 0, 0});
}

TEST(CursFreeze, SShapeWhoseMiddleLiesOnTheChordIsSplit)
{
    Curs s;
    const int c = AddS(s);
    const int dst = s.AddEmptyCur(-1, -1, 1);
    // The tolerance is passed squared, and the deviation below is compared with its root, 0.01.
    s.FreezeCurSeg(dst, c, 0, 0, 1, 0.01 * 0.01);
    // A flatness test at the middle alone would find distance 0 at (1.5, 0) and accept the whole
    // chord, although the humps stand about 0.36 off it. Each half therefore has to be examined
    // and split further.
    EXPECT_GT(s.curs[dst]->segs.Count(), 2);
    EXPECT_LE(Deviation(*s.curs[c]->segs[0], *s.curs[dst]), 0.01);
}

TEST(CursFreeze, AdaptiveStaysWithinTolAtEveryScale)
{
    for (double scale : {1.0, 100.0}) {
        for (double tol : {0.1, 0.01, 0.001}) {
            Curs s;
            AddS(s, scale);
            // Freezing replaces the curve within the set, so the smooth original must be copied
            // first to have something to measure against.
            Curs ref(s);
            // Here the tolerance is a plain distance, unlike the squared one of FreezeCurSeg. It
            // grows with the curve: at scale 100 a tol of 0.1 allows 10 on a chord of 300.
            s.FreezeCurs(tol * scale);
            ASSERT_EQ(s.curs.Count(), 1);
            const Cur& f = *s.curs[0];
            EXPECT_TRUE(f.IsPolyLine());
            EXPECT_TRUE(Connected(f));
            EXPECT_EQ(f.colour, 7);
            EXPECT_LE(Deviation(*ref.curs[0]->segs[0], f), tol * scale) << scale << " " << tol;
            ExpectNear(Start(*f.segs[0]), {0, 0, 0});
            ExpectNear(End(*f.segs[f.segs.Count() - 1]), {3 * scale, 0, 0});
        }
    }
}

TEST(CursFreeze, ZeroTolStopsTwelveLevelsBelowEachHalfSpan)
{
    Curs s;
    AddS(s);
    s.FreezeCurs(0.0);
    ASSERT_EQ(s.curs.Count(), 1);
    // No curved piece meets a tolerance of zero, so the depth limit ends the splitting: two
    // halves, each halved twelve times, give 2 * 2^12 = 8192 lines.
    EXPECT_EQ(s.curs[0]->segs.Count(), 2 * 4096);
}

TEST(CursFreeze, StraightSegmentsKeepTheirPoolPoints)
{
    Curs s;
    s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), true, 5, 1);
    const int c = s.AddPolyLine(P({{4, 0, 0}, {5, 0, 0}}), false, 6, 1);
    s.AddNCur2Seg(c, P({{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}), nullptr, 2, false, 1);
    // Records the pool indices of the triangle's segment ends, two for each segment, so end i of
    // segment j is at 2 * j + i. Comparing indices shows that the points were reused; equal
    // positions would not.
    std::vector<int> before;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) before.push_back((*s.curs[0]->segs[j])[i]);
    const int linePnt1 = (*s.curs[1]->segs[0])[1];
    s.FreezeCurs(0.01);
    ASSERT_EQ(s.curs.Count(), 2);
    const Cur& sq = *s.curs[0];
    ASSERT_EQ(sq.segs.Count(), 3);
    EXPECT_EQ(sq.colour, 5);
    EXPECT_TRUE(sq.IsClosed());
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) EXPECT_EQ((*sq.segs[j])[i], before[static_cast<size_t>(2 * j + i)]);
    const Cur& mixed = *s.curs[1];
    EXPECT_EQ(mixed.colour, 6);
    // The line stays as it is and the quadratic turns into at least two more, which must hang on
    // to the line through shared pool points for Connected to hold.
    EXPECT_GT(mixed.segs.Count(), 2);
    EXPECT_TRUE(mixed.IsPolyLine());
    EXPECT_TRUE(Connected(mixed));
    EXPECT_EQ((*mixed.segs[0])[1], linePnt1);
}

TEST(CursFreeze, ByDivisionsReplacesInPlaceOrIntoAnotherSet)
{
    Curs s;
    s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}}), false, 1, 1);
    AddS(s);
    Curs out;
    DynamicArray<int> frozen;
    // The integer is a number of divisions, whereas a double in the one-argument call is a
    // tolerance. This form writes the frozen curves to out, lists their source indices and leaves
    // the source set alone; the straight curve 0 is skipped.
    s.FreezeCurs(out, frozen, 4);
    ASSERT_EQ(frozen.m_count, 1);
    EXPECT_EQ(frozen.m_array[0], 1);
    ASSERT_EQ(out.curs.Count(), 1);
    EXPECT_TRUE(out.curs[0]->IsPolyLine());
    EXPECT_FALSE(s.curs[1]->IsPolyLine());

    // The literal must stay an int: 4.0 would select freezing by tolerance. In place, the frozen
    // curve keeps its position and colour, and its segment count matches that of the copy made
    // above.
    s.FreezeCurs(4);
    ASSERT_EQ(s.curs.Count(), 2);
    EXPECT_EQ(s.curs[0]->colour, 1);
    EXPECT_EQ(s.curs[1]->colour, 7);
    EXPECT_TRUE(s.curs[1]->IsPolyLine());
    EXPECT_EQ(s.curs[1]->segs.Count(), out.curs[0]->segs.Count());
}

// ---- dragging ----

// A quadratic NURBS curve and a polyline that meets it at (2, 0, 0), with host ids on every point.
struct DragSet {
    Curs s;
    DragSet()
    {
        s.AddNCur2(P({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), nullptr, 2, false, -1, 2);
        const int c = s.AddEmptyCur(-1, -1, 2);
        // The line is built on the pool index of the curve's last control point, not on a copy of
        // its position. The two curves thus share point 2, which the drag tests rely on.
        const int shared = (*s.curs[0]->segs[0])[2];
        s.pnts.AddPoint({3, 0, 0}, 4);
        s.curs[c]->AddLineSeg(shared, s.pnts.Count() - 1, 1);
        // Runs after the pool is complete, so points 0 to 3 get the ids 10 to 13; the shared joint
        // has 12.
        for (int k = 0; k < s.pnts.Count(); ++k) s.pnts.elemI.m_array[k] = 10 + k;
    }
};

TEST(CursDrag, TwoPicksOnOneCurveMakeOneCopy)
{
    DragSet d;
    Container<CurPick<double>> picks;
    // A pick holds curve, segment, control point and parameter; kNoT goes with picks of a control
    // point. Both picks name curve 0, so they must share one output copy and one entry in mods,
    // with pickI telling which pick each part came from.
    picks.Move(new CurPick<double>(0, 0, 1, CurPick<double>::kNoT), 2);
    picks.Move(new CurPick<double>(0, 0, 0, CurPick<double>::kNoT), 2);
    Curs out;
    Container<ModifData<double>> mods;
    DynamicArray<int> sel;
    d.s.Drag(sel, out, mods, picks, V3(0, 1, 0), 1, false);
    ASSERT_EQ(out.curs.Count(), 1);
    ASSERT_EQ(mods.Count(), 1);
    ASSERT_EQ(sel.m_count, 1);
    EXPECT_EQ(sel.m_array[0], 0);
    ASSERT_EQ(mods[0]->Count(), 2);
    EXPECT_EQ((*mods[0])[0]->pickI, 0);
    EXPECT_EQ((*mods[0])[1]->pickI, 1);
    const BaseSegment<double>& g = *out.curs[0]->segs[0];
    ExpectNear(out.pnts.pos.m_array[g[1]], {1, 2, 0});
    ExpectNear(Start(g), {0, 1, 0});
    // A moved point loses its host id, since it no longer lies where the host's point does. The
    // end that stayed keeps 12.
    EXPECT_EQ(out.pnts.elemI.m_array[g[1]], -1);
    EXPECT_EQ(out.pnts.elemI.m_array[g[2]], 12);
    ExpectNear(d.s.pnts.pos.m_array[1], {1, 1, 0});  // the source is untouched
}

TEST(CursDrag, RepeatedPickMovesOnceAndSharedPointsStayShared)
{
    DragSet d;
    Container<CurPick<double>> picks;
    // Picks the joint twice. If each pick applied the offset, the joint would land at z = 4 and
    // not at 2.
    picks.Move(new CurPick<double>(1, 0, 0, CurPick<double>::kNoT), 3);
    picks.Move(new CurPick<double>(1, 0, 0, CurPick<double>::kNoT), 3);
    picks.Move(new CurPick<double>(0, 0, 0, CurPick<double>::kNoT), 3);
    Curs out;
    Container<ModifData<double>> mods;
    DynamicArray<int> sel;
    d.s.Drag(sel, out, mods, picks, V3(0, 0, 2), 1, false);
    ASSERT_EQ(out.curs.Count(), 2);
    ASSERT_EQ(sel.m_count, 2);
    // The output follows the order in which curves are first picked, so curve 1 comes before curve
    // 0.
    EXPECT_EQ(sel.m_array[0], 1);
    EXPECT_EQ(sel.m_array[1], 0);
    const int joint = (*out.curs[0]->segs[0])[0];
    // Curve 0 was picked at its other end, yet its end at the joint moves too, because the copies
    // share that point just as the sources do. Copying the points curve by curve would tear the
    // joint open.
    EXPECT_EQ((*out.curs[1]->segs[0])[2], joint);
    ExpectNear(out.pnts.pos.m_array[joint], {2, 0, 2});
    ExpectNear(End(*out.curs[1]->segs[0]), {2, 0, 2});
    ASSERT_EQ(mods[0]->Count(), 2);
    EXPECT_EQ((*mods[0])[0]->pntIs.m_count, 1);
    EXPECT_EQ((*mods[0])[0]->pntIs.m_array[0], joint);
}

TEST(CursDrag, WeightPickChangesOnlyTheWeight)
{
    DragSet d;
    Container<CurPick<double>> picks;
    picks.Move(new CurPick<double>(0, 0, 1, CurPick<double>::kNoT), 1);
    Curs out;
    Container<ModifData<double>> mods;
    DynamicArray<int> sel;
    // With the last argument true the pick sets the weight to 3 and the offset (5, 5, 5) has no
    // effect on positions.
    d.s.Drag(sel, out, mods, picks, V3(5, 5, 5), 3, true);
    ASSERT_EQ(out.curs.Count(), 1);
    const BaseSegment<double>& g = *out.curs[0]->segs[0];
    EXPECT_DOUBLE_EQ(g.Weight(1), 3);
    EXPECT_DOUBLE_EQ(g.Weight(0), 1);
    const V3 want[3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        ExpectNear(out.pnts.pos.m_array[g[i]], want[i]);
        // The pool position and the control point read through the segment must agree, so the
        // weight must not leak into the coordinates that CalcCP returns.
        V3 cp;
        g.CalcCP(cp, i);
        ExpectNear(cp, want[i]);
    }
    V3 mid;
    g.CalcPnt(mid, 0.5);
    // With weights 1, 3, 1 the middle is at y = 1.5 / 2 = 0.75, against 0.5 with equal weights.
    EXPECT_GT(mid.y, 0.5 + 1e-3);  // pulled towards the heavier point
}

TEST(CursDrag, ParameterPickMovesTheFootOntoTheTarget)
{
    DragSet d;
    Container<CurPick<double>> picks;
    // Control point -1 marks a pick by parameter. The point at t = 0.5 is (1, 0.5, 0), so the
    // offset (0, 1, 0) must take it to (1, 1.5, 0). Which control points share the move is left
    // open; at least one must be reported.
    picks.Move(new CurPick<double>(0, 0, -1, 0.5), 1);
    Curs out;
    Container<ModifData<double>> mods;
    DynamicArray<int> sel;
    d.s.Drag(sel, out, mods, picks, V3(0, 1, 0), 1, false);
    ASSERT_EQ(out.curs.Count(), 1);
    V3 foot;
    out.curs[0]->segs[0]->CalcPnt(foot, 0.5);
    ExpectNear(foot, {1, 1.5, 0}, 1e-9);
    ASSERT_EQ(mods[0]->Count(), 1);
    EXPECT_GE((*mods[0])[0]->pntIs.m_count, 1);
}

// ---- fitting and transforming ----

TEST(CursFitCurveToLine, TurnsAndScalesIntoTheLine)
{
    Curs s;
    s.AddLine({0, 0, 0}, {1, 0, 0}, -1, 1);
    // Start to end maps onto the given line: a quarter turn from x to y and a scale of 2 / 1.
    s.FitCurveToLine(WorldCSys(), 0, {0, 0, 0}, {0, 2, 0});
    ExpectNear(Start(*s.curs[0]->segs[0]), {0, 0, 0});
    ExpectNear(End(*s.curs[0]->segs[0]), {0, 2, 0});

    Curs q;
    q.AddNCur2(P({{0, 0, 0}, {1, 1, 3}, {2, 0, 0}}), nullptr, 2, false, -1, 1);
    // A target of zero length gives scale 0, so each point falls onto (1, 1, 1), including the
    // middle one that was off the plane at z = 3.
    q.FitCurveToLine(WorldCSys(), 0, {1, 1, 1}, {1, 1, 1});
    for (int i = 0; i < 3; ++i) ExpectNear(q.pnts.pos.m_array[(*q.curs[0]->segs[0])[i]], {1, 1, 1});
}

TEST(CursFitCurveToLine, CoincidentEndsChangeNothing)
{
    Curs s;
    // A closed curve has no chord to turn or scale by, as its length would be the divisor. The
    // call must leave the points exactly as they were, hence the tolerance of 0 below.
    s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), true, -1, 1);
    s.FitCurveToLine(WorldCSys(), 0, {5, 5, 0}, {6, 5, 0});
    const V3 want[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    for (int k = 0; k < 3; ++k) ExpectNear(s.pnts.pos.m_array[k], want[k], 0);
}

TEST(CursTransfCurve, EveryPoolPointOnce)
{
    Curs s;
    s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), true, -1, 1);
    s.AddPolyLine(P({{0, 0, 0}, {2, 0, 0}}), false, -1, 1);
    CSys<double> cs = WorldCSys();
    cs.origin = V3(1, 2, 3);
    // Adjacent segments share their corner points, so moving points segment by segment would shift
    // each corner of the triangle twice. (1, 0, 0) must end at (2, 2, 3), not (3, 4, 6). Pool
    // points 3 and 4 belong to the other curve and wait for the second call.
    s.TransfCurve(cs, 0);
    s.TransfCurve(cs, 1);
    const V3 want[5] = {{1, 2, 3}, {2, 2, 3}, {2, 3, 3}, {1, 2, 3}, {3, 2, 3}};
    for (int k = 0; k < 5; ++k) ExpectNear(s.pnts.pos.m_array[k], want[k]);
    ExpectNear(s.curs[0]->box.max, {2, 3, 3});
}

// ---- offsetting the whole set ----

TEST(CursOffsetCurs, EverySegmentGetsTheDistance)
{
    Curs s;
    s.AddPolyLine(P({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}), true, 4, 2);
    s.AddPolyLine(P({{10, 0, 0}, {14, 0, 0}, {14, 4, 0}}), false, 5, 2);
    Curs out;
    s.OffsetCurs(out, 1, 0, OFFSET_BOTH, false, PAXIS_Z, 1e-9);
    // The square's outline and inner loop, and both sides of the polyline.
    ASSERT_EQ(out.curs.Count(), 4);
    int full = 0;
    for (int i = 0; i < out.curs.Count(); ++i) {
        const Cur& c = *out.curs[i];
        if (c.IsClosed()) {
            EXPECT_EQ(c.segs.Count(), 4);
            // The order of the loops is not fixed by the test, so the outer one is told by its
            // box: offsetting the 0 to 4 square by 1 gives -1 to 5 outside and 1 to 3 inside.
            const bool outer = c.box.min.x < 0;
            ExpectNear(c.box.min, outer ? V3(-1, -1, 0) : V3(1, 1, 0));
            ExpectNear(c.box.max, outer ? V3(5, 5, 0) : V3(3, 3, 0));
            ++full;
        } else {
            EXPECT_EQ(c.segs.Count(), 2);
            EXPECT_GE(c.box.min.x, 9 - 1e-9);
        }
    }
    EXPECT_EQ(full, 2);
    EXPECT_EQ(s.curs.Count(), 2);  // the source stays
}

TEST(CursOffsetCurs, SignedGrowsTheOutlineAndZeroDoesNothing)
{
    Curs s;
    s.AddPolyLine(P({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}), true, 4, 1);
    Curs out;
    s.OffsetCurs(out, 1, 0, OFFSET_SIGNED, false, PAXIS_NONE, 1e-9);
    ASSERT_EQ(out.curs.Count(), 1);
    EXPECT_EQ(out.curs[0]->segs.Count(), 4);
    ExpectNear(out.curs[0]->box.min, {-1, -1, 0});
    ExpectNear(out.curs[0]->box.max, {5, 5, 0});
    // Distances below the tolerance of 1e-9 count as zero in either sign. NaN needs its own
    // handling, since it compares false with everything and would slip past a plain "smaller than
    // tolerance" test.
    for (double d : {0.0, 1e-11, -1e-10, std::nan("")}) {
        Curs none;
        s.OffsetCurs(none, d, 0, OFFSET_BOTH, false, PAXIS_Z, 1e-9);
        EXPECT_EQ(none.curs.Count(), 0) << d;
    }
}

// ---- normalising ----

TEST(CursNormalizeShape, SquareFillsTheUnitSquare)
{
    Curs s;
    s.AddPolyLine(P({{10, 10, 0}, {14, 10, 0}, {14, 14, 0}, {10, 14, 0}}), true, -1, 1);
    V3 size;
    ASSERT_TRUE(s.NormalizeShape2d(size, 0, PAXIS_NONE));
    // The size is the extent before scaling. Each point then becomes its offset from the box's low
    // corner over that extent, so (14, 10) goes to (4 / 4, 0 / 4) = (1, 0).
    ExpectNear(size, {4, 4, 0}, 0);
    const V3 want[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < 4; ++k) ExpectNear(s.pnts.pos.m_array[k], want[k]);
    ExpectNear(s.curs[0]->box.min, {0, 0, 0});
    ExpectNear(s.curs[0]->box.max, {1, 1, 0});
}

TEST(CursNormalizeShape, FigureEightLeavesTheSetUnchanged)
{
    Curs s;
    // The sides (0,0)-(2,2) and (2,0)-(0,2) cross at (1, 1), so this is no simple outline. The
    // height of 5 makes any flattening or shift left over from a failed attempt show up in the
    // exact comparison.
    const Pos pts = P({{0, 0, 5}, {2, 2, 5}, {2, 0, 5}, {0, 2, 5}});
    s.AddPolyLine(pts, true, -1, 1);
    V3 size(-1, -1, -1);
    EXPECT_FALSE(s.NormalizeShape2d(size, 0, PAXIS_NONE));
    for (int k = 0; k < 4; ++k) ExpectNear(s.pnts.pos.m_array[k], pts.m_array[k], 0);
    ExpectNear(Start(*s.curs[0]->segs[1]), {2, 2, 5}, 0);
    // Cuts found while looking for self-crossings must not stay on the curve after the call fails.
    EXPECT_EQ(s.curs[0]->CutsCount(), 0);
}

TEST(CursNormalizeShape, OneDimensionalChordEndsOnTheUnitX)
{
    Curs s;
    // The chord runs from (3, 3) to (3, 9), so reaching (0, 0)-(1, 0) takes a shift, a quarter
    // turn and a scale of 1 / 6.
    s.AddNCur2(P({{3, 3, 0}, {3, 5, 0}, {5, 7, 0}, {3, 9, 0}}), nullptr, 3, false, -1, 1);
    V3 size;
    ASSERT_TRUE(s.NormalizeShape1d(size, 0, PAXIS_NONE));
    EXPECT_GT(size.x, 0);
    const BaseSegment<double>& g = *s.curs[0]->segs[0];
    ExpectNear(Start(g), {0, 0, 0});
    ExpectNear(End(g), {1, 0, 0});

    Curs closed;
    closed.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), true, -1, 1);
    // A closed curve has no chord to lay along x, and below a set with two curves is refused even
    // though index 0 exists.
    EXPECT_FALSE(closed.NormalizeShape1d(size, 0, PAXIS_NONE));
    Curs two;
    two.AddLine({0, 0, 0}, {1, 0, 0}, -1, 2);
    two.AddLine({0, 1, 0}, {1, 1, 0}, -1, 2);
    EXPECT_FALSE(two.NormalizeShape1d(size, 0, PAXIS_NONE));
}

// ---- handles and the thinnest axis ----

TEST(CursCheckAxis, ThinnestExtentWithTiesToTheLowerAxis)
{
    struct Case {
        V3 extent;
        int axis;
    };
    // Equal extents go to the lower axis: {5, 1, 1} gives y and {0, 3, 3} gives x. An extent of
    // zero is a valid thinnest one, as in {4, 4, 0}.
    for (const Case& c : {Case{{2, 2, 2}, 0}, Case{{5, 1, 1}, 1}, Case{{5, 3, 1}, 2}, Case{{1, 5, 3}, 0},
                          Case{{4, 4, 0}, 2}, Case{{0, 3, 3}, 0}}) {
        Curs s;
        s.AddLine({0, 0, 0}, c.extent * 0.5, -1, 2);
        s.AddLine(c.extent * 0.5, c.extent, -1, 2);
        EXPECT_EQ(s.CheckAxis(), c.axis) << c.extent.x << " " << c.extent.y << " " << c.extent.z;
    }
    Curs empty;
    // A set with no curves answers -1, unlike a set whose curves have no box, which answers 2;
    // callers must be ready for -1 before using it as an index.
    EXPECT_EQ(empty.CheckAxis(), -1);
    // A curve without a stored box does not start the box; with none at all the XY view is taken.
    Curs s;
    s.AddEmptyCur(-1, -1, 2);
    EXPECT_EQ(s.CheckAxis(), 2);
    s.AddLine({0, 0, 0}, {1, 5, 3}, -1, 2);
    EXPECT_EQ(s.CheckAxis(), 0);
}

TEST(CursCalculateCursHndPos, OpenThenClosedCurve)
{
    Curs s;
    s.AddPolyLine(P({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), false, -1, 2);
    s.AddPolyLine(P({{0, 5, 0}, {1, 5, 0}, {1, 6, 0}, {0, 6, 0}}), true, -1, 2);
    Pos pos;
    // The outputs are filled with leftovers on purpose: pos, curHnds and hndCur must be emptied by
    // the call, while joints is appended to and keeps its 99.
    pos.Add({9, 9, 9}, 1);
    DynamicArray2D<int, 1, 1> curHnds;
    curHnds.Add(3, 42);
    DynamicArray<int> hndCur, joints;
    hndCur.Add(9, 1);
    joints.Add(99, 1);
    s.CalculateCursHndPos(pos, curHnds, hndCur, joints);
    ASSERT_EQ(pos.m_count, 8);
    {
        // An open curve lists its inner handles 1 and 2 and leaves out both ends. The closed one
        // lists 5, 6 and 7 but not its first handle 4, and the closing point gets no second
        // handle.
        const int wantJoints[] = {99, 1, 2, 5, 6, 7};
        ASSERT_EQ(joints.m_count, 6);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(joints.m_array[k], wantJoints[k]);
        const int wantCur[] = {0, 0, 0, 0, 1, 1, 1, 1};
        ASSERT_EQ(hndCur.m_count, 8);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(hndCur.m_array[k], wantCur[k]);
    }
    EXPECT_EQ(curHnds.Rows(), 2);
    // Row 3, which held 42 before the call, must read as empty even though it now lies past the
    // last row.
    EXPECT_EQ(curHnds.Count(3), 0);
    for (int r = 0; r < 2; ++r) {
        ASSERT_EQ(curHnds.Count(r), 4);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(curHnds.Row(r)[k], 4 * r + k);
    }
    const V3 want[8] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 5, 0}, {1, 5, 0}, {1, 6, 0}, {0, 6, 0}};
    for (int k = 0; k < 8; ++k) ExpectNear(pos.m_array[k], want[k], 0);
}

}  // namespace
