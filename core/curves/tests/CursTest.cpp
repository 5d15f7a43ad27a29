// Curve sets: builders and their guards, the shared pool, ids, whole-set copies, host reading
// through a fake host, the point topology and the drag record.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "core/curves/Curs.h"
#include "core/curves/tests/CursTestUtil.h"
#include "core/curves/tests/FakeElements.h"

namespace {

using namespace curs_test;
constexpr double kPi = 3.14159265358979323846;

int SegCount(const Curs& s, int curI) { return s.curs[curI]->segs.Count(); }

// A line is put in first, then four host elements are read: two curves, one face and one with a
// single vertex. Only the curves come through, in host order, and elemI keeps each one's element
// number for removal later.
TEST(CursHost, AllocCursSharesHostPointsAndSkipsOtherPolygons)
{
    FakeElements host;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) host.AddPnt(p);
    host.AddElem({0, 1, 2}, FakeElements::OldCurve);
    host.AddElem({2, 3}, FakeElements::NurbsCurve);
    host.AddElem({0, 3}, FakeElements::Face);     // a plain polygon
    host.AddElem({1}, FakeElements::NurbsCurve);  // too few vertices
    Curs s(&host);
    // This line is here to be thrown away. The counts of 2 curves and 4 points below hold only if
    // AllocCurs empties the set before it reads the host.
    s.AddLine(V3(5, 5, 5), V3(6, 6, 6), -1, 1);
    s.AllocCurs();
    ASSERT_EQ(s.curs.Count(), 2);
    EXPECT_EQ(s.pnts.Count(), 4);  // host point 2 read once
    // Host point 2 ends the first curve and starts the second. Both segments must name the same
    // pool index; equal positions under two indices would not count as joined.
    EXPECT_EQ((*s.curs[0]->segs[1])[1], (*s.curs[1]->segs[0])[0]);
    // The pool's elemI array leads from a pool point back to its host point, so the second curve's
    // far end must answer 3.
    EXPECT_EQ(s.pnts.elemI.m_array[(*s.curs[1]->segs[0])[1]], 3);
    EXPECT_EQ(s.curs[1]->elemI, 1);
    ExpectPoolInvariant(s);

    // With no argument the host is told of both curves' elements; with a selection it is told only
    // of curve 1, which takes the running count from 2 to 3. The set keeps its own curves, as the
    // copy's count of 2 shows.
    s.RemCurs();
    ASSERT_EQ(host.removed.m_count, 2);
    EXPECT_EQ(host.removed.m_array[1], 1);
    DynamicArray<int> sel;
    sel.Add(1, 1);
    s.RemCurs(sel);
    EXPECT_EQ(host.removed.m_count, 3);

    Curs copy(s);
    EXPECT_EQ(copy.elements, &host);
    EXPECT_EQ(copy.curs.Count(), 2);
}

TEST(CursBuild, LineGuardAtPointTolerance)
{
    Curs s;
    // No coordinate differs by more than 1e-10, although the distance is 1.5e-10, so the two
    // points count as one and the line is refused. A guard that compared the distance with 1e-10
    // would let it pass. A refusal must leave neither a curve nor a stray point.
    EXPECT_EQ(s.AddLine(V3(0, 0, 0), V3(1e-10, -1e-10, 0.5e-10), -1, 1), -1);
    EXPECT_EQ(s.curs.Count(), 0);
    EXPECT_EQ(s.pnts.Count(), 0);
    // A gap of 2e-10 on one axis is enough. The returned index is 0, so the refused call used up
    // no slot, and elemI stays -1 because no host element stands behind the curve.
    EXPECT_EQ(s.AddLine(V3(0, 0, 0), V3(2e-10, 0, 0), 5, 1), 0);
    EXPECT_EQ(s.curs[0]->colour, 5);
    EXPECT_EQ(s.curs[0]->elemI, -1);
    ExpectPoolInvariant(s);
}

TEST(CursBuild, LineSegSeedIsReplaced)
{
    Curs s;
    const int c = s.AddEmptyCur(-1, -1, 1);
    // An empty curve has no end to draw from, so the first point makes a seed segment that only
    // holds the start.
    EXPECT_EQ(s.AddLineSeg(c, V3(0, 0, 0), 1), 0);
    EXPECT_EQ(SegCount(s, c), 1);
    // The second point replaces the seed instead of following it: the index is 0 again and the
    // count stays 1. Were the seed kept, the curve would begin with a segment of no length.
    EXPECT_EQ(s.AddLineSeg(c, V3(1, 0, 0), 1), 0);
    ASSERT_EQ(SegCount(s, c), 1);
    ExpectNear(s.curs[c]->segs[0]->StartCP(), V3(0, 0, 0));
    ExpectNear(s.curs[c]->segs[0]->EndCP(), V3(1, 0, 0));
    EXPECT_EQ(s.AddLineSeg(c, V3(9, 9, 9), V3(1, 1, 0), 1), 1);  // starts at the curve's end
    ExpectNear(s.curs[c]->segs[1]->StartCP(), V3(1, 0, 0));
    ExpectPoolInvariant(s);
}

// Four points give 3 segments when open and 4 when closed, the fourth running from the last point
// back to the first. Closing means that both ends hold the same pool index.
TEST(CursBuild, PolyLineAndPolygonCloseByIndex)
{
    Curs s;
    const Pos pts = P({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    const int a = s.AddPolyLine(pts, false, -1, 1);
    EXPECT_EQ(SegCount(s, a), 3);
    EXPECT_FALSE(s.curs[a]->IsClosed());
    const int b = s.AddPolyLine(pts, true, -1, 1);
    EXPECT_EQ(SegCount(s, b), 4);
    EXPECT_TRUE(s.curs[b]->IsClosed());
    DynamicArray<int> sel;
    for (int i : {0, 1, 2}) sel.Add(i, 3);
    // The closed flag makes no difference to the outcome here: three picked points give a triangle
    // of 3 segments in both rounds.
    for (bool closed : {false, true}) {
        const int c = s.AddPolygon(pts, sel, closed, -1, 1);
        ASSERT_EQ(SegCount(s, c), 3);
        EXPECT_TRUE(s.curs[c]->IsClosed());
        // The last segment must end on the very index the first one starts with, as a second point
        // at the same place would leave the curve open.
        EXPECT_EQ((*s.curs[c]->segs[2])[1], (*s.curs[c]->segs[0])[0]);
    }
    ExpectPoolInvariant(s);
}

// Short of memory at each allocation in turn: no segment names a point that was not added, and
// once nothing fails the curve is whole.
TEST(CursBuild, PolyLineAndPolygonShortOfMemory)
{
    const Pos pts = P({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    DynamicArray<int> sel;
    for (int i : {0, 2, 3}) sel.Add(i, 3);
    for (bool polygon : {false, true}) {
        bool whole = false;
        // Here k is the number of allocations allowed before one fails, so each round gets one
        // step further into the builder. The limit of 64 ends the loop even if the builder never
        // succeeds.
        for (int k = 0; k < 64 && !whole; ++k) {
            Curs s;
            SetAllocFailAfter(k);
            const int c = polygon ? s.AddPolygon(pts, sel, true, -1, 1) : s.AddPolyLine(pts, true, -1, 1);
            // Failing is switched off before the checks, so that they do not run short themselves.
            // The answer is read as zero or more when the allowance was not used up, which makes
            // this the round where nothing failed.
            whole = SetAllocFailAfter(-1) >= 0;
            // The curves left in the set are walked whatever c is, because a half-built curve may
            // remain after a failure and its segments must still name points that exist.
            for (int j = 0; j < s.curs.Count(); ++j)
                for (int g = 0; g < s.curs[j]->segs.Count(); ++g)
                    for (int e = 0; e < 2; ++e) {
                        const int i = (*s.curs[j]->segs[g])[e];
                        EXPECT_TRUE(i >= 0 && i < s.pnts.pos.m_count) << polygon << " " << k;
                    }
            if (whole) {
                ASSERT_GE(c, 0);
                // The polygon joins the three picked points with 3 segments; the closed polyline
                // joins all four points with 4.
                EXPECT_EQ(SegCount(s, c), polygon ? 3 : 4);
            }
        }
        EXPECT_TRUE(whole) << polygon;
    }
}

TEST(CursBuild, ArcByRadiusAndAngle)
{
    struct Case {
        double angle;
        int pieces;
        V3 end;
    };
    const double r = 2;
    // An angle of 3.0 still fits one piece but kPi needs two. The middle control point of a
    // one-piece arc lies at r / cos(angle / 2) from the centre, which grows without limit as the
    // angle nears kPi.
    const Case cases[] = {{kPi, 2, V3(-r, 0, 0)},
                          {3.0, 1, V3(r * std::cos(3.0), r * std::sin(3.0), 0)},
                          {-kPi / 2, 1, V3(0, -r, 0)},
                          {1.0, 1, V3(r * std::cos(1.0), r * std::sin(1.0), 0)}};
    for (const Case& k : cases) {
        Curs s;
        const int c = s.AddArc(r, k.angle, -1, 1);
        ASSERT_EQ(c, 0) << k.angle;
        ASSERT_EQ(SegCount(s, c), k.pieces) << k.angle;
        // Whatever the sign of the angle, an arc starts on the positive X axis at (r, 0, 0). The
        // sign only sets the way it turns, so -kPi / 2 ends at (0, -r, 0).
        ExpectNear(s.curs[c]->segs[0]->StartCP(), V3(r, 0, 0));
        ExpectNear(s.curs[c]->segs[k.pieces - 1]->EndCP(), k.end);
        EXPECT_FALSE(s.curs[c]->IsClosed());
        ExpectPoolInvariant(s);
        // Every point of the arc lies on the circle.
        for (int j = 0; j < k.pieces; ++j) {
            const BaseSegment<double>& g = *s.curs[c]->segs[j];
            // Nine parameters with both ends included. Right control points with wrong weights
            // would still meet the ends but leave the circle in between, so the inner samples test
            // the weights.
            for (int q = 0; q <= 8; ++q) {
                V3 p;
                g.CalcPnt(p, g.StartT() + (g.EndT() - g.StartT()) * q / 8.0);
                EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-9);
            }
        }
    }
    // Clockwise: the middle of the quarter lies below the X axis.
    Curs cw;
    cw.AddArc(1, -kPi / 2, -1, 1);
    V3 m;
    const BaseSegment<double>& g = *cw.curs[0]->segs[0];
    g.CalcPnt(m, (g.StartT() + g.EndT()) / 2);
    EXPECT_LT(m.y, 0);

    Curs full;
    // An angle 1e-11 short of a full turn is taken as a whole circle and closed by index. Its
    // first quarter ends at (1, 0, 0) and its last at (0, -1, 0), so it starts at the bottom, as
    // AddCircle does, and not on the X axis like the partial arcs.
    const int f = full.AddArc(1, 2 * kPi - 1e-11, -1, 1);
    ASSERT_EQ(SegCount(full, f), 4);
    EXPECT_TRUE(full.curs[f]->IsClosed());
    ExpectNear(full.curs[f]->segs[0]->EndCP(), V3(1, 0, 0));
    ExpectNear(full.curs[f]->segs[3]->EndCP(), V3(0, -1, 0));

    Curs refused;
    // A radius or an angle of 1e-11 is too small for an arc. Each alone is enough for -1, and no
    // curve is left behind.
    EXPECT_EQ(refused.AddArc(1e-11, 1.0, -1, 1), -1);
    EXPECT_EQ(refused.AddArc(1.0, 1e-11, -1, 1), -1);
    EXPECT_EQ(refused.curs.Count(), 0);
}

TEST(CursBuild, SmallArcKeepsItsCorner)
{
    Curs s;
    // The ends of this arc are only about 1e-7 apart and their tangents are almost parallel, so a
    // corner found by crossing the tangents could easily be lost or fall onto an end.
    const int c = s.AddArc(1e-4, 1e-3, -1, 1);
    ASSERT_EQ(c, 0);
    const BaseSegment<double>& g = *s.curs[c]->segs[0];
    V3 corner;
    g.CalcCP(corner, 1);
    EXPECT_NEAR(corner.x, 1e-4, 1e-9);
    // The corner lies above the start by r * tan(angle / 2), here 1e-4 * tan(5e-4), or about 5e-8.
    // The tolerance of 1e-12 is far below that, so a corner that fell back onto the start would
    // fail.
    EXPECT_NEAR(corner.y, 1e-4 * std::tan(5e-4), 1e-12);
    ExpectPoolInvariant(s);
}

TEST(CursBuild, CircleLeavesFirstPointUnused)
{
    Curs s;
    const int c = s.AddCircle(1, -1, 1);
    ASSERT_EQ(c, 0);
    // Four quarters of 3 control points make 12 uses. The 4 joints are each used twice, which
    // leaves 8 different points, and the ninth is the unused point at index 0.
    EXPECT_EQ(s.pnts.Count(), 9);
    ASSERT_EQ(SegCount(s, c), 4);
    EXPECT_TRUE(s.curs[c]->IsClosed());
    int used[9] = {};
    // Marks the pool points that segments name, so a shared joint is marked once and the sum below
    // counts different points.
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 3; ++k) used[(*s.curs[c]->segs[j])[k]] = 1;
    EXPECT_EQ(used[0], 0);
    int n = 0;
    for (int u : used) n += u;
    EXPECT_EQ(n, 8);
    for (int j = 0; j < 4; ++j) {
        // The weights are read from pw, which needs the concrete segment type; a null result means
        // that the quarter is not a NURBS segment at all.
        const NurbsSegment<double>* g = dynamic_cast<const NurbsSegment<double>*>(s.curs[c]->segs[j]);
        ASSERT_NE(g, nullptr);
        // The middle weight of a quarter circle is the cosine of half its angle, cos(45 degrees).
        // It is what keeps the quarter round between its ends.
        EXPECT_DOUBLE_EQ(g->pw.m_array[1].w, 0.7071067811865476);
    }
    ExpectNear(s.curs[c]->segs[0]->StartCP(), V3(0, -1, 0));
    ExpectPoolInvariant(s);
    EXPECT_EQ(s.AddCircle(1e-11, -1, 1), -1);

    Curs e;
    // The radii are 2 along X and 1 along Y. The quarters run anticlockwise from the bottom, so
    // the first ends at (2, 0, 0) and the second at (0, 1, 0).
    e.AddEllipse(2, 1, -1, 1);
    ExpectNear(e.curs[0]->segs[0]->EndCP(), V3(2, 0, 0));
    ExpectNear(e.curs[0]->segs[1]->EndCP(), V3(0, 1, 0));
    ExpectPoolInvariant(e);
}

TEST(CursBuild, SpringSamplesAndControlPoints)
{
    Curs s;
    // The angle 2 * kPi makes one full turn: x and y come back to their start while z rises from 0
    // to 1. The whole spring is one segment of 21 control points, with its ends held to 1e-6.
    const int c = s.AddSpring(1, 1, 2 * kPi, 1, -1, 1);
    ASSERT_EQ(c, 0);
    ASSERT_EQ(SegCount(s, c), 1);
    EXPECT_EQ(s.curs[c]->segs[0]->Count(), 21);
    ExpectNear(s.curs[c]->segs[0]->StartCP(), V3(1, 0, 0), 1e-6);
    ExpectNear(s.curs[c]->segs[0]->EndCP(), V3(1, 0, 1), 1e-6);
    ExpectPoolInvariant(s);
    // A first argument or an angle of 1e-11 is refused with -1, like the tiny circle and arc.
    EXPECT_EQ(s.AddSpring(1e-11, 1, 1, 1, -1, 1), -1);
    EXPECT_EQ(s.AddSpring(1, 1, 1e-11, 1, -1, 1), -1);
}

TEST(CursBuild, NurbsSegmentReusesTheCurveEnd)
{
    Curs t;
    // Seven filler points push the curve's own points up to indices 6 and 7, so a mix-up between
    // pool indices and control point numbers cannot pass by luck.
    for (int k = 0; k < 7; ++k) t.pnts.AddPoint(V3(k, 5, 0), 8);
    const int e = t.AddEmptyCur(-1, -1, 1);
    t.curs[e]->AddLineSeg(6, t.pnts.AddPoint(V3(1, 0, 0), 1), 1);
    ASSERT_EQ((*t.curs[e]->segs[0])[1], 7);
    // The curve already ends at pool point 7, so the first point given, (50, 50, 50), is dropped
    // and point 7 takes its place. Only the other two are added, which takes the pool from 8
    // points to 10.
    const int segI = t.AddNCur2Seg(e, P({V3(50, 50, 50), V3(2, 1, 0), V3(3, 0, 0)}), nullptr, 2, false, 1);
    ASSERT_EQ(segI, 1);
    EXPECT_EQ((*t.curs[e]->segs[1])[0], 7);
    ExpectNear(t.curs[e]->segs[1]->StartCP(), V3(1, 0, 0));
    EXPECT_EQ(t.pnts.Count(), 10);
    ExpectPoolInvariant(t);
}

TEST(CursBuild, InterpolationDropsDoubledPoints)
{
    Curs s;
    // The doubled (1, 1, 0) has no length to its neighbour. Parameters spaced by distance would
    // give both copies the same value and leave the fit without a solution, so one copy has to go
    // first.
    Pos pts = P({V3(0, 0, 0), V3(1, 1, 0), V3(1, 1, 0), V3(2, 0, 0), V3(3, 1, 0)});
    const int c = s.AddGICur2(pts, 3, false, -1, 1);
    ASSERT_EQ(c, 0);
    const BaseSegment<double>& g = *s.curs[c]->segs[0];
    for (int q = 0; q <= 16; ++q) {
        V3 p;
        g.CalcPnt(p, g.StartT() + (g.EndT() - g.StartT()) * q / 16.0);
        // A fit that went wrong could still have correct end points, so 17 places along the curve
        // are tested for values that are not finite.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    ExpectNear(g.StartCP(), V3(0, 0, 0));
    ExpectNear(g.EndCP(), V3(3, 1, 0));
    ExpectPoolInvariant(s);
    // These two points are 1e-11 apart and count as one, which is too few for a curve. The call
    // answers -1 and the set keeps only the first curve.
    Pos one = P({V3(1, 1, 1), V3(1, 1, 1 + 1e-11)});
    EXPECT_EQ(s.AddGICur2(one, 3, false, -1, 1), -1);
    EXPECT_EQ(s.curs.Count(), 1);
}

TEST(CursIds, SetIdAndUniqueIds)
{
    Curs s;
    s.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}), false, -1, 1);
    // An empty curve between two full ones checks that the numbering passes over curves without
    // segments and still records the right curve index after it.
    s.AddEmptyCur(-1, -1, 1);
    s.AddPolyLine(P({V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)}), false, -1, 1);
    s.SetId(4);
    // An id of -1 changes nothing: all the segments still have id 4 afterwards.
    s.SetId(-1);
    for (int i : {0, 2})
        for (int j = 0; j < SegCount(s, i); ++j) EXPECT_EQ(s.curs[i]->segs[j]->id, 4);
    DynamicArray<int> segCur;
    // Segments are numbered through the whole set, and segCur gives the curve for each id. With 3,
    // 0 and 2 segments the ids run from 0 to 4, the list reads 0, 0, 0, 2, 2, and the last segment
    // of curve 2 gets id 4.
    s.SetUniqueSegID(segCur);
    ASSERT_EQ(segCur.m_count, 5);
    const int want[] = {0, 0, 0, 2, 2};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(segCur.m_array[k], want[k]);
    EXPECT_EQ(s.curs[2]->segs[1]->id, 4);
    EXPECT_EQ(s.curs[0]->segs[2]->id, 2);
}

TEST(CursCopy, AddCursShiftsIndices)
{
    Curs src;
    src.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), true, 2, 1);
    Curs dst;
    // Ten points are already in the target, so each copied index must grow by 10: source point 0
    // becomes 10, and the pool ends with 13 points.
    for (int k = 0; k < 10; ++k) dst.pnts.AddPoint(V3(k, 9, 9), 10);
    dst.AddCurs(src);
    ASSERT_EQ(dst.curs.Count(), 1);
    EXPECT_EQ(dst.pnts.Count(), 13);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 2; ++k) EXPECT_EQ((*dst.curs[0]->segs[j])[k], (*src.curs[0]->segs[j])[k] + 10);
    EXPECT_EQ(dst.curs[0]->colour, 2);
    EXPECT_TRUE(dst.curs[0]->IsClosed());
    ExpectPoolInvariant(dst);

    Curs empty;
    // Adding an empty set must leave the target as it was.
    dst.AddCurs(empty);
    EXPECT_EQ(dst.pnts.Count(), 13);
}

TEST(CursCopy, RemappedCopiesSharePointsFreshCopiesDoNot)
{
    Curs src;
    src.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0)}), false, -1, 1);
    const int c = src.AddEmptyCur(-1, -1, 1);
    // The second curve starts at pool index 1, the end of the first, so the two share a point by
    // index.
    src.curs[c]->AddLineSeg(1, src.pnts.AddPoint(V3(1, 1, 0), 1), 1);
    Curs dst;
    // The remap table remembers which source points have been copied and where to, so it has to be
    // set up before the first copy and kept through the group. The shared point is then copied
    // once, giving 3 points instead of 4.
    src.pnts.IniRemap();
    dst.AddCurEx(*src.curs[0], true, 1);
    dst.AddCurEx(*src.curs[1], true, 1);
    EXPECT_EQ(dst.pnts.Count(), 3);
    EXPECT_EQ((*dst.curs[0]->segs[0])[1], (*dst.curs[1]->segs[0])[0]);
    ExpectPoolInvariant(dst);

    Curs fresh;
    // Without the remap each curve brings its own points, so the joint between the two is copied
    // twice and the pool holds 4.
    fresh.AddCurEx(*src.curs[0], false, 1);
    fresh.AddCurEx(*src.curs[1], false, 1);
    EXPECT_EQ(fresh.pnts.Count(), 4);
    ExpectPoolInvariant(fresh);

    Curs ring;
    src.AddCircle(1, -1, 1);
    // A fresh copy gives up sharing between curves but not within one: the quarters of the circle
    // must still meet by index, or the copy would no longer be closed.
    ring.AddCurEx(*src.curs[2], false, 1);
    EXPECT_TRUE(ring.curs[0]->IsClosed());
    ExpectPoolInvariant(ring);
}

TEST(CursCopy, SegmentFromAnotherSet)
{
    Curs src;
    src.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, -1, 1);
    Curs dst;
    const int c = dst.AddEmptyCur(-1, -1, 1);
    // The fifth argument turns the segment round. Segment 1 runs from (1, 0, 0) to (1, 1, 0), so
    // its copy starts at (1, 1, 0).
    EXPECT_EQ(dst.AddCurSeg(c, src, 0, 1, true, 1), 0);
    ExpectNear(dst.curs[c]->segs[0]->StartCP(), V3(1, 1, 0));
    // Segment 0 turned round starts at (1, 0, 0), where the curve now ends. It takes over that
    // pool point, so two segments need 3 points and not 4.
    EXPECT_EQ(dst.AddCurSeg(c, src, 0, 0, true, 1), 1);
    EXPECT_EQ((*dst.curs[c]->segs[1])[0], (*dst.curs[c]->segs[0])[1]);
    EXPECT_EQ(dst.pnts.Count(), 3);
    ExpectPoolInvariant(dst);
    // The source curve has no segment 5, so the call answers -1.
    EXPECT_EQ(dst.AddCurSeg(c, src, 0, 5, false, 1), -1);
}

TEST(CursWhole, TransformsRefreshCurves)
{
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
    // Positions are held twice, in the pool and in the segments' control points. A move has to
    // reach both: EndCP reads the segment, and the pool check compares the two.
    s.TranfsAddCursPoints(V3(0, 0, 2));
    ExpectNear(s.curs[0]->segs[0]->EndCP(), V3(1, 0, 2));
    BBox<double, false> box;
    s.CalcBox(box);
    EXPECT_DOUBLE_EQ(box.min.z, 2);
    EXPECT_DOUBLE_EQ(box.max.x, 1);
    ExpectPoolInvariant(s);
}

// The box of the curves is valid once a curve is in it, as a mesh's box is; empty curves give none.
TEST(CursWhole, BoxIsValidWithACurveOnly)
{
    Curs s;
    BBox<double, false> box;
    s.CalcBox(box);
    EXPECT_FALSE(box.IsValid());
    s.AddLine(V3(0, 0, 0), V3(1, 0, 2), -1, 1);
    s.CalcBox(box);
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box.min, V3(0, 0, 0));
    EXPECT_EQ(box.max, V3(1, 0, 2));
}

// ---- topology ----

TEST(CursTopo, FlagsAndPaths)
{
    Curs s;
    // Closed curve of one segment on point p.
    const int one = s.AddEmptyCur(-1, -1, 1);
    const int p = s.pnts.AddPoint(V3(0, 0, 0), 1);
    const int q = s.pnts.AddPoint(V3(1, 1, 0), 1);
    DynamicArray<int> idx;
    // Index p at both ends closes the curve with a single segment; q is only its middle control
    // point.
    for (int i : {p, q, p}) idx.Add(i, 3);
    DynamicArray<double> w;
    ASSERT_GE(s.curs[one]->AddCurSeg(idx, w, 2, false, 1), 0);
    // Closed curve of two segments.
    const int two = s.AddEmptyCur(-1, -1, 1);
    const int a = s.pnts.AddPoint(V3(5, 0, 0), 1), b = s.pnts.AddPoint(V3(6, 0, 0), 1);
    s.curs[two]->AddArcSeg(a, s.pnts.AddPoint(V3(5.5, 1, 0), 1), b, 1);
    s.curs[two]->AddLineSeg(b, a, 1);
    // Closed triangle.
    const int tri = s.AddPolyLine(P({V3(0, 5, 0), V3(1, 5, 0), V3(1, 6, 0)}), true, -1, 1);
    CurTopo<Cur, BaseSegment<double>> topo(s.curs, s.pnts.Count());
    EXPECT_EQ(topo.pntFlags.m_array[p], e_PntLoop);
    // One segment touches p with both of its ends, so p is listed twice. The middle point q is no
    // end of a segment and gets no flag.
    EXPECT_EQ(topo.pntSegs[p]->m_count, 2);
    EXPECT_EQ(topo.pntFlags.m_array[q], e_PntNone);
    EXPECT_EQ(topo.pntFlags.m_array[a], e_PntLoop);
    EXPECT_EQ(topo.pntFlags.m_array[b], e_PntLoop);
    DynamicArray<Interval1D> paths;
    ASSERT_TRUE(topo.CalculatePaths(paths, two));
    ASSERT_EQ(paths.m_count, 2);
    // An interval holds the first segment and the number of segments. Both points of this curve
    // are loop points, so it falls apart into segment 0 alone and segment 1 alone.
    EXPECT_EQ(paths.m_array[0], (Interval1D{0, 1}));
    EXPECT_EQ(paths.m_array[1], (Interval1D{1, 1}));
    const int t0 = (*s.curs[tri]->segs[0])[0];
    EXPECT_EQ(topo.pntFlags.m_array[t0], e_PntSegJoin);
    DynamicArray<Interval1D> none;
    // The triangle's corners only join segments of one curve, so there is nowhere to split it. A
    // curve of one segment has nothing to split either. Both answer false and add nothing to the
    // list.
    EXPECT_FALSE(topo.CalculatePaths(none, tri));
    EXPECT_FALSE(topo.CalculatePaths(none, one));
    EXPECT_EQ(none.m_count, 0);

    // A third end on a triangle corner makes a branch that splits the triangle.
    const int mid = (*s.curs[tri]->segs[1])[0];
    const int spur = s.AddEmptyCur(-1, -1, 1);
    s.curs[spur]->AddLineSeg(mid, s.pnts.AddPoint(V3(3, 3, 0), 1), 1);
    // The spur added a point and a segment after topo was made for the old point count, so a new
    // CurTopo is made for the present state.
    CurTopo<Cur, BaseSegment<double>> t2(s.curs, s.pnts.Count());
    EXPECT_EQ(t2.pntFlags.m_array[mid], e_PntBranch);
    DynamicArray<Interval1D> split;
    ASSERT_TRUE(t2.CalculatePaths(split, tri));
    ASSERT_EQ(split.m_count, 2);
    // The branch is at the start of segment 1. The first path is segment 0, and the second starts
    // at segment 1 and takes 2 segments.
    EXPECT_EQ(split.m_array[0], (Interval1D{0, 1}));
    EXPECT_EQ(split.m_array[1], (Interval1D{1, 2}));

    // Two curves meeting; removing one leaves an open end.
    Curs m;
    m.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
    const int c2 = m.AddEmptyCur(-1, -1, 1);
    m.curs[c2]->AddLineSeg(1, m.pnts.AddPoint(V3(2, 0, 0), 1), 1);
    CurTopo<Cur, BaseSegment<double>> t3(m.curs, m.pnts.Count());
    EXPECT_EQ(t3.pntFlags.m_array[1], e_PntCurJoin);
    // The argument names curve 0, segment 0, end 1. The other end of that segment is pool point 0.
    EXPECT_EQ(t3.CalculateOppositeSegPnt(CurSegPntI{0, 0, 1}), 0);
    // The removal updates the flags in place: point 1 loses one of its two ends and becomes an
    // open end, while point 2 was used by the removed curve alone and is left with no flag.
    t3.RemoveCur(c2, true);
    EXPECT_EQ(t3.pntFlags.m_array[1], e_PntEnd);
    EXPECT_EQ(t3.pntFlags.m_array[2], e_PntNone);
}

TEST(CursModif, PointsOncePerPick)
{
    ModifData<double> d;
    d.AddModifPick(3);
    d.AddModifPick(5);
    d.AddModifPnt(5, 7);
    // Pick 5 already holds point 7, so only 8 is added. The list reads 7, 8 with no repeat, and
    // pick 3 stays in place with an empty list.
    d.AddModifPnt2(5, 7, 8);
    d.AddModifPnt(9, 1);  // no such pick
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d[0]->pntIs.m_count, 0);
    ASSERT_EQ(d[1]->pntIs.m_count, 2);
    EXPECT_EQ(d[1]->pntIs.m_array[0], 7);
    EXPECT_EQ(d[1]->pntIs.m_array[1], 8);
    EXPECT_EQ(d[1]->values.m_count, 0);
}

}  // namespace

namespace {

CSys<double> World()
{
    CSys<double> cs;
    cs.I = V3(1, 0, 0);
    cs.J = V3(0, 1, 0);
    cs.K = V3(0, 0, 1);
    cs.origin = V3(0, 0, 0);
    return cs;
}

TEST(CursCopy, OnlyCurvesOnThePlaneKeepSharedPoints)
{
    Curs src;
    src.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
    const int c = src.AddEmptyCur(-1, -1, 1);
    src.curs[c]->AddLineSeg(1, src.pnts.AddPoint(V3(1, 1, 0), 1), 1);
    // This line runs from z = 5 to z = 6, well off the plane, so it must be left out together with
    // its two points.
    src.AddLine(V3(0, 0, 5), V3(1, 0, 6), -1, 1);
    CSys<double> cs = World();
    // The two curves on the plane share the point (1, 0, 0). It must stay one point in the new
    // set, giving 3 points and not 4; ExportCursOnCS has to give the same counts.
    Curs on(src, cs, 1e-6);
    ASSERT_EQ(on.curs.Count(), 2);
    EXPECT_EQ(on.pnts.Count(), 3);
    ExpectPoolInvariant(on);
    Curs dst;
    src.ExportCursOnCS(dst, cs, 1e-6);
    EXPECT_EQ(dst.curs.Count(), 2);
    EXPECT_EQ(dst.pnts.Count(), 3);

    Container<Index> cuts;
    Curs x;
    x.AddLine(V3(0, 0, 0), V3(2, 2, 0), -1, 1);
    // This line lies on the same diagonal as the first but starts beyond its end, so it meets
    // neither of the others. The first and third cross at (1, 1, 0), which makes curves 0 and 2
    // cut and curve 1 uncut.
    x.AddLine(V3(5, 5, 0), V3(6, 6, 0), -1, 1);
    x.AddLine(V3(0, 2, 0), V3(2, 0, 0), -1, 1);
    x.CutCurs(cuts, 1e-6, PAXIS_Z);
    DynamicArray<int> cut, uncut;
    x.ExportCutsCurI(cut);
    x.ExportUnCutsCurI(uncut);
    ASSERT_EQ(cut.m_count, 2);
    EXPECT_EQ(cut.m_array[1], 2);
    ASSERT_EQ(uncut.m_count, 1);
    EXPECT_EQ(uncut.m_array[0], 1);
    // The cuts are kept on the curves themselves, so they have to be cleared there; the count on
    // curve 0 goes back to 0.
    x.ResetCuts();
    EXPECT_EQ(x.curs[0]->CutsCount(), 0);
}

}  // namespace
