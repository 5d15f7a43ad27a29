// The small parts of the segment code: drag point choice, view-plane lines, bubbles, picks and
// cuts, and the remaining members every segment kind shares.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using V3 = Vec3<double>;

TEST(SegmentParts, DraggedControlPoints)
{
    // N holds the degree + 1 basis values that are nonzero on the span. g and l name the same two
    // control points, g in the whole segment and l within N, so g = span - degree + l: with four
    // values, span 6 and l = 0 this gives 3. Equal pairs mean that one point takes the whole move.
    struct Case {
        std::initializer_list<double> N;
        int span, count;
        int g0, g1, l0, l1;
    };
    const Case cases[] = {
        {{1, 0}, 1, 2, 0, 1, 0, 1},                 // a straight segment moves both
        {{0.9, 0.1, 0, 0}, 3, 6, 1, 1, 1, 1},       // the first control point: its neighbour
        {{0, 0, 0.1, 0.9}, 5, 6, 4, 4, 2, 2},       // the last: its neighbour
        {{0.2, 0.7, 0.1, 0}, 3, 6, 1, 2, 1, 2},     // control point 1
        {{0, 0.1, 0.8, 0.1}, 5, 6, 3, 4, 1, 2},     // control point count - 2
        {{0.5, 0.3, 0.2, 0}, 6, 10, 3, 4, 0, 1},    // first of the span
        {{0.1, 0.5, 0.3, 0.1}, 6, 10, 4, 5, 1, 2},  // the next value is larger
        {{0.3, 0.5, 0.1, 0.1}, 6, 10, 3, 4, 0, 1},  // the previous one is
    };
    for (const Case& c : cases) {
        DynamicArray<int> g, l;
        FindRepositionP12bestIndexes(g, l, Values<double>(c.N), c.span, c.count);
        ASSERT_EQ(g.m_count, 2);
        EXPECT_EQ(g[0], c.g0);
        EXPECT_EQ(g[1], c.g1);
        EXPECT_EQ(l[0], c.l0);
        EXPECT_EQ(l[1], c.l1);
    }
    // A tie goes to the first maximum, and an empty array gives -1 instead of an index.
    EXPECT_EQ(ArrayFindMax(Values<double>({1, 3, 3, 2})), 1);
    EXPECT_EQ(ArrayFindMax(DynamicArray<double>()), -1);
}

TEST(SegmentParts, ViewPlaneLinesAndTurns)
{
    V3 out(7, 7, 7);
    // Axis 2 drops z, so the lines cross at (1, 1). The height comes from the first line, halfway
    // between 0 and 4, although the second lies at 0.
    EXPECT_TRUE(intersectStraightLinesAxis(out, {0, 0, 0}, {2, 2, 4}, {0, 2, 0}, {2, 0, 0}, 2));
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 1);
    EXPECT_EQ(out.z, 2);
    out = V3(7, 7, 7);
    // Both directions are (1, 1) in the view plane. The differing heights do not help, and a
    // failed call leaves the output as it was.
    EXPECT_FALSE(intersectStraightLinesAxis(out, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 5}, 2));
    EXPECT_EQ(out.x, 7);

    EXPECT_EQ(CheckACWpAxis(V3(1, 0, 0), V3(0, 1, 0), 2), ORIENT_ACW);
    EXPECT_EQ(CheckACWpAxis(V3(0, 1, 0), V3(1, 0, 0), 2), ORIENT_CW);
    // The vectors differ in z but are parallel in the view plane, so there is no turn.
    EXPECT_EQ(CheckACWpAxis(V3(1, 1, 0), V3(2, 2, 9), 2), ORIENT_NONE);
    EXPECT_EQ(CheckACWpAxis(V3(0, 0, 1), V3(0, 1, 0), 0), ORIENT_ACW);  // the (z, y) plane
}

TEST(SegmentParts, Bubbles)
{
    BBubble<double> a, b;
    EXPECT_FALSE(a.IsSet());
    a.Set2PntAxis({0, 0, 0}, {2, 0, 5}, PAXIS_Z);
    EXPECT_EQ(a.radius, 1);
    EXPECT_EQ(a.center.z, 2.5);
    b.Set2Pnt({3, 0, 0}, {5, 0, 0}, PAXIS_Z);
    // The centres are 3 apart in the plane, at x = 1 and x = 4; taking off both radii of 1 leaves
    // 1.
    EXPECT_EQ(a.CalcDist2D(b), 1);
    const Pair<double, double> mm = a.CalcDistMinMax2D({1, 3, 0});
    EXPECT_EQ(mm.first, 2);
    EXPECT_EQ(mm.second, 4);
    // Without an axis the height counts too: half the length of (2, 0, 5) is the root of 1 + 6.25.
    b.Set2Pnt({0, 0, 0}, {2, 0, 5}, PAXIS_NONE);
    EXPECT_EQ(b.axis, PAXIS_NONE);
    EXPECT_NEAR(b.radius, std::sqrt(1 + 6.25), 1e-15);
    BBox<double, false> box;
    box.Set2Pnt({0, 0, 0}, {2, 4, 6});
    b.SetBox(box, PAXIS_Z);
    // The half extents in the plane are 1 and 2, so the squared radius is 1 + 4; the half height
    // of 3 is left out.
    EXPECT_EQ(b.radius2, 5);

    struct Case {
        V3 c;
        double r;
        bool hit;
    };
    // The distance to the nearest box point decides. From (2, 2, 0.5) that is (1, 1, 0.5), about
    // 1.414 away, so radius 1 misses and 1.5 hits. A centre inside the box hits with a small
    // radius too.
    const Case cases[] = {{{2, 2, 0.5}, 1, false},   {{2, 2, 0.5}, 1.5, true},     {{1.5, 0.5, 0.5}, 0.6, true},
                          {{3, 0.5, 0.5}, 1, false}, {{0.5, 0.5, 0.5}, 0.1, true}, {{2, 2, 2}, 1.7, false}};
    for (const Case& c : cases)
        EXPECT_EQ(BBubble<double>::IsBoxColl(c.c, c.r, {0, 0, 0}, {1, 1, 1}), c.hit) << c.c.x << " " << c.r;
}

TEST(SegmentParts, PicksAndCuts)
{
    SurfPick<double> p;
    EXPECT_EQ(p.ItemI(), -1);
    EXPECT_FALSE(p.IsEdgT());
    EXPECT_FALSE(p.IsCurPick());
    EXPECT_FALSE(p.IsSurfCP());
    p.m_item = 4;
    p.m_ih = p.m_edg = 0;
    p.SetEdgT(0.25);
    // The clone is a separate object that the caller must delete.
    GeomPick<double>* c = p.Clone();
    EXPECT_TRUE(c->IsEdgT());
    EXPECT_EQ(c->EdgT(), 0.25);
    EXPECT_TRUE(c->IsEqualItem(p));
    delete c;

    Index shared(12);
    DistCut<double> a(V3(1, 2, 3), 0.5);
    EXPECT_EQ(a.dist, 3.4028234663852886e38);
    EXPECT_EQ(DistCut<float>::kNoDist, 3.4028234663852886e38f);
    EXPECT_EQ(a.LinkIndex(), -1);
    // The link refers to the shared index and does not copy its value, so the later change to 13
    // shows through the cut. The point is different: copying a cut duplicates it, and setting b
    // leaves a's point alone.
    a.link = shared.ThisSL()->Obj();
    DistCut<double> b(a);
    EXPECT_EQ(b.LinkIndex(), 12);
    shared.m_value = 13;
    EXPECT_EQ(a.LinkIndex(), 13);
    EXPECT_NE(a.point.Obj(), b.point.Obj());
    EXPECT_EQ(b.point->y, 2);
    b.Set(V3(0, 0, 0), 0.75, 2);
    EXPECT_EQ(a.point->y, 2);
    EXPECT_EQ(b.dist, 2);
}

TEST(SegmentParts, SharedMembers)
{
    using Line = LineSegment<double>;
    using Seg = BaseSegment<double>;
    Line s(V3(0, 0, 0), V3(2, 0, 0), 3, 4, -1);
    // The start moves by 1 and the end by 3 along the direction. The moved ends no longer match
    // the pool points 3 and 4, so the clone's index reads -1.
    Seg* m = s.CloneMove(V3(0, 0, 1), 1, 3);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->StartCP().z, 1, 1e-15);
    EXPECT_NEAR(m->EndCP().z, 3, 1e-15);
    EXPECT_NEAR(m->EndCP().x, 2, 1e-15);
    EXPECT_EQ((*m)[0], -1);
    delete m;

    Line t(V3(0, 2, 0), V3(2, 2, 0), 5, 6, -1);
    Line avg(V3(0, 0, 0), V3(2, 0, 0), 3, 4, -1);
    // The result overwrites the first segment, which gives up its pool index because its points
    // are now its own.
    EXPECT_TRUE(Seg::AverageCP(avg, t, 0.5, 0.5));
    EXPECT_EQ(avg.StartCP().y, 1);
    EXPECT_EQ(avg[0], -1);

    Line up(V3(2, 0, 0), V3(2, 1, 0), -1);
    EXPECT_NEAR(Seg::CalcConnectAngle(s, up), VEC_PI / 2, 1e-15);
    // A segment of zero length has no direction, and the angle is then reported as pi.
    Line dot(V3(2, 0, 0), V3(2, 0, 0), -1);
    EXPECT_EQ(Seg::CalcConnectAngle(s, dot), VEC_PI);

    V3 c(0, 0, 0);
    s.CalcCenter(c, VectorArray<V3, double>(), 1e-9);
    EXPECT_EQ(c.x, 1);

    CSys<double> cs;
    cs.origin = V3(1, 2, 3);
    cs.I = V3(1, 0, 0);
    cs.J = V3(0, 1, 0);
    cs.K = V3(0, 0, 1);
    Line w(V3(0, 0, 0), V3(1, 0, 0), 8, 9, -1);
    // The end (1, 0, 0) lands on (2, 2, 3). The indices are dropped as the points leave their pool
    // positions, and the box afterwards fits the moved points.
    w.TransfCsToWorld(cs);
    EXPECT_EQ(w.EndCP().z, 3);
    EXPECT_EQ(w[1], -1);
    EXPECT_TRUE(w.box.IsValid());
    EXPECT_EQ(w.box.max.x, 2);

    NurbsSegment<double> q(Net<double>({{0, 0, 0}, {1, 3, 0}, {3, 0, 0}}), Knots<double>(2, {0, 0, 0, 1, 1, 1}),
                           nullptr);
    // The middle control point goes where the two end tangents meet: y = 0 and the line through
    // (4, 2) along (1, 1) cross at (2, 0).
    q.FixEndNormals(BRay<double>(V3(0, 0, 0), V3(1, 0, 0)), BRay<double>(V3(4, 2, 0), V3(1, 1, 0)));
    q.CalcCP(c, 1);
    EXPECT_NEAR(c.x, 2, 1e-15);
    EXPECT_NEAR(c.y, 0, 1e-15);

    VectorArray<V3, double> pos = Points3<double>({{0, 0, 0}, {1, 1, 1}, {5, 5, 5}});
    // The clone keeps the three control points of q but places them all on pool point 2.
    Seg* single = q.CloneSingular(pos, 2);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->Count(), 3);
    EXPECT_TRUE(single->IsSingularPnt(2));
    EXPECT_TRUE(single->IsSingularP(0));
    delete single;

    // Remapping carries the indices into another pool, copying each point once.
    Points<double> src;
    for (int k = 0; k < 3; ++k) src.AddPoint(pos.m_array[k], 10 + k, 3);
    NurbsSegment<double> r(src.pos, Values<int>({2, 0, 2}), DynamicArray<double>(), 2, false);
    Points<double> dst;
    dst.AddPoint(V3(9, 9, 9), 1);
    // The map has one entry per source point, with -1 for not copied yet. Indices 2, 0, 2 become
    // 1, 2, 1: slot 0 of the target is taken, the second 2 finds its entry filled, and source
    // point 1 is not copied.
    DynamicArray<int> map = Values<int>({-1, -1, -1});
    r.RemapPnt(dst, map, src);
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 2);
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(dst.Count(), 3);
    EXPECT_EQ(dst.elemI[1], 12);
    // The indices differ, so this is not a single pool point, yet the positions lie about 8.66
    // apart and count as one within a tolerance of 10.
    EXPECT_FALSE(r.IsSingularPnt());
    EXPECT_TRUE(r.IsSingularP(10));
}

}  // namespace
