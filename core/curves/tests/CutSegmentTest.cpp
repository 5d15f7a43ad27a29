// Cut records and plane intersection of segments: bubbles, cut recording, straight and curved
// pairs, self loops, the ray test and the joint duplicates.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/CutSegment.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using V3 = Vec3<double>;
using Cut = CutSegment<double>;

NurbsSegment<double> Bezier(std::initializer_list<Vec3<double>> pts)
{
    const int n = static_cast<int>(pts.size());
    BKnot<double> k;
    k.degree = n - 1;
    for (int j = 0; j < n; ++j) k.Add(0.0, 8);
    for (int j = 0; j < n; ++j) k.Add(1.0, 8);
    return NurbsSegment<double>(Net<double>(pts), k, nullptr);
}

// A straight degree-1 segment through n + 1 points from a to b (n iso ranges).
NurbsSegment<double> Polyline(const V3& a, const V3& b, int n)
{
    VectorArray<Vec4<double>, double> pw;
    BKnot<double> k;
    k.degree = 1;
    k.Add(0.0, n + 3);
    for (int j = 0; j <= n; ++j) {
        const V3 p = a + (b - a) * (double(j) / n);
        pw.Add(Vec4<double>(p.x, p.y, p.z, 1), n + 1);
        k.Add(double(j), n + 3);
    }
    k.Add(double(n), n + 3);
    return NurbsSegment<double>(pw, k, nullptr);
}

TEST(CutSegment, LinesAxisIntersection)
{
    const Range<double> unit{0, 1}, wide{2, 6};
    struct Case {
        V3 a0, a1, b0, b1;
        Range<double> rA;
        double tol;
        e_PAxis axis;
        bool hit;
        double sA, sB;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 5}, {1, 1, 5}, unit, 0, PAXIS_Z, true, 0.5, 0.5},
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 5}, {1, 1, 5}, wide, 0, PAXIS_Z, true, 4, 0.5},
        // Within tol of an end the fraction snaps onto it.
        {{0, 0, 0}, {2, 0, 0}, {2.001, -1, 0}, {2.001, 1, 0}, unit, 0.01, PAXIS_Z, true, 1, 0.5},
        {{0, 0, 0}, {2, 0, 0}, {2.001, -1, 0}, {2.001, 1, 0}, unit, 0, PAXIS_Z, false, 1.0005, 0.5},
        {{0, 0, 0}, {2, 0, 0}, {-0.001, -1, 0}, {-0.001, 1, 0}, unit, 0.01, PAXIS_Z, true, 0, 0.5},
        // View X works in (z, y): x is ignored.
        {{7, 0, 0}, {-3, 0, 2}, {0, -1, 1}, {9, 1, 1}, unit, 0, PAXIS_X, true, 0.5, 0.5},
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, unit, 0, PAXIS_Z, false, 0, 0},  // parallel
        {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 2, 0}, unit, 0, PAXIS_Z, false, 0.5, -1},
    };
    for (const Case& c : cases) {
        double sA = -9, sB = -9;
        EXPECT_EQ(intersectLinesAxis_roundEnds(sA, sB, c.a0, c.a1, c.b0, c.b1, c.rA, unit, c.tol, c.axis), c.hit)
            << c.sA;
        if (std::isfinite(sA) && c.sB != 0) {
            EXPECT_NEAR(sA, c.sA, 1e-12);
            EXPECT_NEAR(sB, c.sB, 1e-12);
        }
    }
}

TEST(CutSegment, BubblesAndPieces)
{
    BBubble<double> b;
    b.Set2PntAxis(V3(0, 0, 0), V3(3, 4, 10), PAXIS_Z);
    EXPECT_EQ(b.radius, 2.5);
    ExpectNear3(b.center, V3(1.5, 2, 5), 0);
    const Pair<double, double> lh = b.CalcDistMinMax2D(V3(7.5, 10, -3));
    EXPECT_DOUBLE_EQ(lh.first, 10 - 2.5);
    EXPECT_DOUBLE_EQ(lh.second, 10 + 2.5);
    b.Set2Pnt(V3(0, 0, 0), V3(2, 3, 6), PAXIS_NONE);
    EXPECT_EQ(b.radius, 3.5);
    EXPECT_EQ(b.axis, PAXIS_NONE);

    // The sphere-box test by the number of coordinates outside the box.
    const V3 mn(0, 0, 0), mx(1, 1, 1);
    EXPECT_TRUE(BBubble<double>::IsBoxColl(V3(1.5, 0.5, 0.5), 0.6, mn, mx));
    EXPECT_FALSE(BBubble<double>::IsBoxColl(V3(1.7, 0.5, 0.5), 0.6, mn, mx));
    EXPECT_TRUE(BBubble<double>::IsBoxColl(V3(1.4, 1.4, 0.5), 0.6, mn, mx));
    EXPECT_FALSE(BBubble<double>::IsBoxColl(V3(1.5, 1.5, 0.5), 0.6, mn, mx));

    // Halving: the new piece is the second half; minR falls to the smaller radius.
    Bubble2Pnt<double> p(0, 1, V3(0, 0, 0), V3(4, 0, 0), PAXIS_Z);
    double minR = p.radius;
    Bubble2Pnt<double>* q = p.Divide(V3(1, 0, 0), 0.5, minR);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(p.t1, 0.5);
    EXPECT_EQ(q->t0, 0.5);
    EXPECT_EQ(q->t1, 1);
    EXPECT_EQ(p.radius, 0.5);
    EXPECT_EQ(q->radius, 1.5);
    EXPECT_EQ(minR, 0.5);
    delete q;

    // Halving a range keeps the first halves in order, then the second halves; sorting merges
    // pieces that meet within 1e-4 into runs.
    NurbsSegment<double> s = Bezier({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    Cut c(s);
    ASSERT_EQ(c.ranges.m_count, 2);
    c.InitializeBubles2D(0, PAXIS_Z);
    c.DivideBubbles(0, PAXIS_Z);
    c.DivideBubbles(0, PAXIS_Z);
    Cut::Bubbles& list = *c.bubbles[0];
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0]->t0, 0);
    EXPECT_EQ(list[1]->t0, 0.25);
    EXPECT_EQ(list[2]->t0, 0.125);
    EXPECT_EQ(list[3]->t0, 0.375);
    list.Delete(1);  // the piece [0.25, 0.375]
    c.SortBubbles(0, PAXIS_Z);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->t1, 0.25);
    EXPECT_EQ(list[1]->t0, 0.375);
    EXPECT_EQ(list[1]->t1, 0.5);
}

TEST(CutSegment, RecordingSnapsAndMerges)
{
    LineSegment<double> s(V3(0, 0, 0), V3(10, 0, 0), -1);
    Cut c(s);
    EXPECT_EQ(c.AddCutThresh(DistCut<double>(V3(5, 0, 0), 0.5), 0.01), 0);
    EXPECT_EQ(c.AddCutThresh(DistCut<double>(V3(2, 0, 0), 0.2), 0.01), 0);
    // Near the end: moved exactly onto it, appended last.
    EXPECT_EQ(c.AddCutThresh(DistCut<double>(V3(9.995, 0.004, 0), 0.9995), 0.01), 2);
    EXPECT_EQ(c.cuts[2]->t, 1);
    ExpectNear3(*c.cuts[2]->point, V3(10, 0, 0), 0);
    // Near the start: inserted first, and only once.
    EXPECT_EQ(c.AddCutThresh(DistCut<double>(V3(0.01, 0, 0), 0.001), 0.01), 0);
    EXPECT_EQ(c.AddCutThresh(DistCut<double>(V3(0.005, 0, 0), 0.0005), 0.01), 0);
    EXPECT_EQ(c.cuts[0]->t, 0);
    ASSERT_EQ(c.cuts.Count(), 4);
    // A repeat within tol and 1e-4 merges into the earlier cut; farther in t it is a new cut.
    EXPECT_EQ(c.AddCutThresh(DistCut<double>(V3(5.005, 0, 0), 0.50005), 0.01), 2);
    EXPECT_EQ(c.cuts.Count(), 4);
    EXPECT_EQ(c.AddCutThresh(DistCut<double>(V3(5.005, 0, 0), 0.5002), 0.01), 3);
    EXPECT_EQ(c.AddCutThresh(0.7, 0.01), 4);
    ASSERT_EQ(c.cuts.Count(), 6);
    for (int j = 1; j < c.cuts.Count(); ++j) EXPECT_LE(c.cuts[j - 1]->t, c.cuts[j]->t);
    ExpectNear3(*c.cuts[4]->point, V3(7, 0, 0), 1e-12);

    c.AddCutRaw(0.1, 4);
    EXPECT_FALSE(c.cuts[6]->point);
    EXPECT_EQ(c.cuts[6]->dist, DistCut<double>::kNoDist);
}

TEST(CutSegment, StraightPairs)
{
    // Two crossing lines: one cut each, one shared record; a repeat adds nothing.
    LineSegment<double> a(V3(0, 0, 0), V3(4, 4, 0), -1), b(V3(0, 4, 1), V3(4, 0, 1), -1);
    Cut ca(a), cb(b);
    Container<Index> out;
    EXPECT_EQ(ca.IntersectSeg2D(out, cb, false, PAXIS_Z, 1e-6), 1);
    ASSERT_EQ(out.Count(), 1);
    ASSERT_EQ(ca.cuts.Count(), 1);
    ASSERT_EQ(cb.cuts.Count(), 1);
    EXPECT_EQ(ca.cuts[0]->link.Obj(), out[0]);
    EXPECT_EQ(cb.cuts[0]->link.Obj(), out[0]);
    EXPECT_EQ(out[0]->m_value, -1);
    EXPECT_DOUBLE_EQ(ca.cuts[0]->t, 0.5);
    ExpectNear3(*cb.cuts[0]->point, V3(2, 2, 1), 1e-12);
    EXPECT_EQ(ca.IntersectSeg2D(out, cb, false, PAXIS_Z, 1e-6), 1);
    EXPECT_EQ(out.Count(), 1);
    EXPECT_EQ(ca.cuts.Count(), 1);
    EXPECT_EQ(cb.cuts.Count(), 1);
    // The view matters: seen along y the two lines are one.
    Cut cy(a), cby(b);
    EXPECT_EQ(cy.IntersectSeg2D(out, cby, false, PAXIS_Y, 1e-6), 0);
    // Only orthographic views intersect.
    for (int axis : {-1, 6, 7}) EXPECT_EQ(cy.IntersectSeg2D(out, cby, false, static_cast<e_PAxis>(axis), 1e-6), 0);
    EXPECT_EQ(out.Count(), 1);

    // A shared pool point is a joint, not a crossing; with sameCurve equal ends are enough.
    LineSegment<double> j0(V3(0, 0, 0), V3(1, 0, 0), 4, 7, -1), j1(V3(1, 0, 0), V3(1, 1, 0), 7, 8, -1);
    Cut c0(j0), c1(j1);
    EXPECT_EQ(c0.IntersectSeg2D(out, c1, false, PAXIS_Z, 1e-6), 0);
    EXPECT_EQ(c0.IntersectSeg2D(out, c1, true, PAXIS_Z, 1e-6), 0);
    LineSegment<double> k0(V3(0, 0, 0), V3(1, 0, 0), -1), k1(V3(1, 0, 0), V3(1, 1, 0), -1);
    Cut d0(k0), d1(k1);
    EXPECT_EQ(d0.IntersectSeg2D(out, d1, true, PAXIS_Z, 1e-6), 0);
    EXPECT_EQ(d0.IntersectSeg2D(out, d1, false, PAXIS_Z, 1e-6), 1);
    EXPECT_EQ(d0.cuts[0]->t, 1);
    EXPECT_EQ(d1.cuts[0]->t, 0);

    // Nearly parallel lines record nothing, even overlapping.
    LineSegment<double> p0(V3(0, 0, 0), V3(10, 0, 0), -1), p1(V3(0, 0, 0), V3(10, 5e-4, 0), -1),
        p2(V3(10, 0, 0), V3(0, 5e-4, 0), -1);
    Cut e0(p0), e1(p1), e2(p2);
    EXPECT_EQ(e0.IntersectSeg2D(out, e1, false, PAXIS_Z, 1e-6), 0);
    EXPECT_EQ(e0.IntersectSeg2D(out, e2, false, PAXIS_Z, 1e-6), 0);
    EXPECT_EQ(e0.cuts.Count(), 0);
}

TEST(CutSegment, EndsAndDepths)
{
    // A crossing within tol of an end lands exactly on it.
    LineSegment<double> a(V3(0, 0, 0), V3(2, 0, 0), -1), b(V3(2.004, -1, 0), V3(2.004, 1, 0), -1);
    Cut ca(a), cb(b);
    Container<Index> out;
    ASSERT_EQ(ca.IntersectSeg2D(out, cb, false, PAXIS_Z, 0.01), 1);
    EXPECT_EQ(ca.cuts[0]->t, a.EndT());
    ExpectNear3(*ca.cuts[0]->point, V3(2, 0, 0), 0);

    // Depths within tol share one point; farther apart each cut keeps its own.
    struct Case {
        double depth;
        bool shared;
    } cases[] = {{0.005, true}, {0.02, false}};
    for (const Case& c : cases) {
        LineSegment<double> l0(V3(0, 0, 0), V3(2, 2, 0), -1), l1(V3(0, 2, c.depth), V3(2, 0, c.depth), -1);
        Cut m0(l0), m1(l1);
        ASSERT_EQ(m0.IntersectSeg2D(out, m1, false, PAXIS_Z, 0.01), 1);
        EXPECT_EQ(*m0.cuts[0]->point == *m1.cuts[0]->point, c.shared) << c.depth;
        EXPECT_EQ(m1.cuts[0]->point->z, c.shared ? 0 : c.depth);
    }
}

// The crossings of two segments by dense sampling in the view plane (each sign change of the
// signed distance of the second to the chords of the first).
template <class S>
int CountByChords(const S& a, const S& b, int n)
{
    int hits = 0;
    V3 p0, p1, q0, q1;
    for (int i = 0; i < n; ++i) {
        a.CalcPnt(p0, a.StartT() + (a.EndT() - a.StartT()) * i / n);
        a.CalcPnt(p1, a.StartT() + (a.EndT() - a.StartT()) * (i + 1) / n);
        for (int k = 0; k < n; ++k) {
            b.CalcPnt(q0, b.StartT() + (b.EndT() - b.StartT()) * k / n);
            b.CalcPnt(q1, b.StartT() + (b.EndT() - b.StartT()) * (k + 1) / n);
            double sA, sB;
            if (intersectLinesAxis_roundEnds(sA, sB, p0, p1, q0, q1, Range<double>{0, 1}, Range<double>{0, 1}, 0.0,
                                             PAXIS_Z) &&
                sA < 1 && sB < 1)
                ++hits;
        }
    }
    return hits;
}

TEST(CutSegment, CurvedPairs)
{
    const double tol = 1e-7;
    struct Case {
        NurbsSegment<double> a, b;
        int crossings;
    };
    Case cases[] = {
        // S curve against a line through its middle: three crossings.
        {Bezier({{0, 0, 0}, {1, 3, 0}, {2, -3, 0}, {3, 0, 0}}), Bezier({{-0.5, 0.05, 0}, {3.5, -0.05, 0}}), 3},
        // Two cubics crossing twice, at different depths.
        {Bezier({{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}}),
         Bezier({{0, 1.5, 2}, {1, -0.5, 2}, {2, -0.5, 2}, {3, 1.5, 2}}), 2},
        // A quadratic and a cubic that miss each other.
        {Bezier({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), Bezier({{0, 2, 0}, {1, 1.2, 0}, {2, 1.2, 0}, {3, 2, 0}}), 0},
    };
    for (const Case& c : cases) {
        Cut ca(c.a), cb(c.b);
        Container<Index> out;
        EXPECT_EQ(ca.IntersectSeg2D(out, cb, false, PAXIS_Z, tol), c.crossings);
        EXPECT_EQ(CountByChords(c.a, c.b, 400), c.crossings);
        EXPECT_EQ(out.Count(), c.crossings);
        ASSERT_EQ(ca.cuts.Count(), c.crossings);
        ASSERT_EQ(cb.cuts.Count(), c.crossings);
        for (int j = 0; j < c.crossings; ++j) {
            const V3 pa = *ca.cuts[j]->point;
            EXPECT_EQ(ca.cuts[j]->link.Obj(), cb.cuts[j]->link.Obj());
            V3 q;
            c.a.CalcPnt(q, ca.cuts[j]->t);
            ExpectNear3(q, pa, 1e-12);
            c.b.CalcPnt(q, cb.cuts[j]->t);
            EXPECT_NEAR(q.x, pa.x, 10 * tol);
            EXPECT_NEAR(q.y, pa.y, 10 * tol);
            if (j > 0) {
                EXPECT_LT(ca.cuts[j - 1]->t, ca.cuts[j]->t);
            }
        }
        // A repeat adds neither cuts nor records.
        ca.IntersectSeg2D(out, cb, false, PAXIS_Z, tol);
        EXPECT_EQ(out.Count(), c.crossings);
        EXPECT_EQ(ca.cuts.Count(), c.crossings);
    }

    // Equal segments, forwards or backwards, are no crossings.
    NurbsSegment<double> s = Bezier({{0, 0, 0}, {1, 2, 0}, {2, -2, 0}, {3, 0, 0}});
    NurbsSegment<double> r = Bezier({{3, 0, 0}, {2, -2, 0}, {1, 2, 0}, {0, 0, 0}});
    Cut cs(s), cr(r);
    Container<Index> out;
    EXPECT_EQ(cs.IntersectSeg2D(out, cr, false, PAXIS_Z, 1e-6), 0);

    // A piece at a segment end whose end point is far from the other segment is tried whole: the
    // long polyline's pieces are already below tol, so the line stays one piece from its start.
    NurbsSegment<double> poly = Polyline(V3(0, -5, 0), V3(0, 5, 0), 100);
    NurbsSegment<double> line(V3(-5, 0.03, 0), V3(5, 0.03, 0));
    Cut cp(poly), cl(line);
    ASSERT_EQ(cp.IntersectSeg2D(out, cl, false, PAXIS_Z, 0.06), 1);
    ExpectNear3(*cp.cuts[0]->point, V3(0, 0.03, 0), 1e-9);
    ExpectNear3(*cl.cuts[0]->point, V3(0, 0.03, 0), 1e-9);
}

TEST(CutSegment, SelfLoops)
{
    Container<Index> out;
    // A loop of one cubic: its crossing lies in the first and last of its three ranges.
    NurbsSegment<double> loop = Bezier({{0, 0, 0}, {3, 2, 0}, {-1, 2, 0}, {2, 0, 0}});
    Cut cl(loop);
    ASSERT_EQ(cl.ranges.m_count, 3);
    EXPECT_EQ(cl.IntersectSeg2D(out, cl, true, PAXIS_Z, 1e-7), 1);
    ASSERT_EQ(cl.cuts.Count(), 2);
    ExpectNear3(*cl.cuts[0]->point, *cl.cuts[1]->point, 1e-6);
    EXPECT_EQ(cl.cuts[0]->link.Obj(), cl.cuts[1]->link.Obj());
    EXPECT_NE(cl.cuts[0]->link.Obj(), nullptr);

    // A loop whose crossing lies in neighbouring ranges, and a smooth curve without one: their
    // shared ends are no crossings.
    NurbsSegment<double> tight = Bezier({{0, 0, 0}, {3, 2, 0}, {2, 0, 0}, {-2, 1, 0}});
    Cut ct(tight);
    EXPECT_EQ(ct.IntersectSeg2D(out, ct, true, PAXIS_Z, 1e-7), 1);
    ASSERT_EQ(ct.cuts.Count(), 2);
    const double t0 = ct.cuts[0]->t, t1 = ct.cuts[1]->t;
    int r0 = 0, r1 = 0;
    for (int i = 0; i < ct.ranges.m_count; ++i) {
        if (t0 >= ct.ranges.m_array[i].start && t0 <= ct.ranges.m_array[i].end) r0 = i;
        if (t1 >= ct.ranges.m_array[i].start && t1 <= ct.ranges.m_array[i].end) r1 = i;
    }
    EXPECT_EQ(r1 - r0, 1);
    ExpectNear3(*ct.cuts[0]->point, *ct.cuts[1]->point, 1e-6);

    NurbsSegment<double> smooth = Bezier({{0, 0, 0}, {1, 2, 0}, {2, -2, 0}, {3, 0, 0}});
    Cut cs(smooth);
    EXPECT_EQ(cs.IntersectSeg2D(out, cs, true, PAXIS_Z, 1e-7), 0);
    EXPECT_EQ(cs.cuts.Count(), 0);

    // A closed segment reports none.
    NurbsSegment<double> closed(Net<double>({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}}),
                                Knots<double>(2, {0, 1, 2, 3, 4, 5, 6, 7, 8}), nullptr);
    ASSERT_TRUE(closed.IsClosed());
    Cut cc(closed);
    EXPECT_EQ(cc.IntersectSeg2D(out, cc, true, PAXIS_Z, 1e-7), 0);
}

TEST(CutSegment, Overlap)
{
    // A stretch of one curve lying on another: halving stops at the piece cap instead of running
    // away, whatever it records.
    NurbsSegment<double> line = Bezier({{-1, 0, 0}, {4, 0, 0}});
    NurbsSegment<double> half = Bezier({{0, 0, 0}, {1.5, 0, 0}, {3, 0, 0}});
    Cut ch(half), cl(line);
    Container<Index> out;
    ch.IntersectCurSegRange2D(out, cl, false, 0, 0, PAXIS_Z, 1e-9);
    EXPECT_LE(ch.bubbles[0]->Count(), 2 * Cut::kMaxPieces);
    EXPECT_LE(cl.bubbles[0]->Count(), 2 * Cut::kMaxPieces);
}

TEST(CutSegment, RayTest)
{
    // A U shape crossed twice by a ray along x.
    NurbsSegment<double> u = Bezier({{0, 2, 0}, {0, -2, 0}, {4, -2, 0}, {4, 2, 0}});
    Cut c(u, PAXIS_Z);
    EXPECT_EQ(u.bubble.axis, PAXIS_Z);
    c.AddCutThresh(0.5, 1e-6);
    ASSERT_EQ(c.cuts.Count(), 1);
    const DistCut<double>* before = c.cuts[0];

    V3 hit(9, 9, 9);
    BRay<double> ray(V3(-5, 0, 0), V3(1, 0, 0));
    EXPECT_TRUE(c.IntersectRay2D(hit, ray, ORIENT_NONE, PAXIS_Z, 1e-6));
    EXPECT_LT(hit.x, 2);
    EXPECT_NEAR(hit.y, 0, 1e-6);
    // The test leaves the record as it was.
    ASSERT_EQ(c.cuts.Count(), 1);
    EXPECT_EQ(c.cuts[0], before);
    EXPECT_FALSE(c.cuts[0]->link);

    // Sides: at the first crossing the curve runs downwards (-y) and the origin lies at -x, to
    // its right.
    EXPECT_TRUE(c.IntersectRay2D(hit, ray, ORIENT_CW, PAXIS_Z, 1e-6));
    EXPECT_FALSE(c.IntersectRay2D(hit, ray, ORIENT_ACW, PAXIS_Z, 1e-6));
    EXPECT_FALSE(c.IntersectRay2D(hit, ray, static_cast<e_Orient>(5), PAXIS_Z, 1e-6));
    EXPECT_EQ(c.cuts.Count(), 1);

    // A ray that misses the bubble, or any view but the six orthographic ones, finds nothing.
    V3 none(7, 7, 7);
    BRay<double> miss(V3(-5, 10, 0), V3(1, 0, 0));
    EXPECT_FALSE(c.IntersectRay2D(none, miss, ORIENT_NONE, PAXIS_Z, 1e-6));
    EXPECT_FALSE(c.IntersectRay2D(none, ray, ORIENT_NONE, PAXIS_NONE, 1e-6));
    ExpectNear3(none, V3(7, 7, 7), 0);
    EXPECT_EQ(c.cuts.Count(), 1);

    // A record whose cut already sits at the crossing keeps that cut and its link.
    Cut d(u, PAXIS_Z);
    EXPECT_TRUE(d.IntersectRay2D(hit, ray, ORIENT_NONE, PAXIS_Z, 1e-6));
    DistCut<double> at;
    ASSERT_TRUE(u.IteratePntAxis(at, hit, PAXIS_Z, 1, 1e-12));
    d.AddCutThresh(at, 1e-6);
    EXPECT_TRUE(d.IntersectRay2D(hit, ray, ORIENT_NONE, PAXIS_Z, 1e-6));
    ASSERT_EQ(d.cuts.Count(), 1);
    EXPECT_FALSE(d.cuts[0]->link.IsBound());
}

TEST(CutSegment, JointDuplicates)
{
    LineSegment<double> a(V3(0, 0, 0), V3(1, 0, 0), -1), b(V3(1, 0, 0), V3(2, 0, 0), -1);
    Cut ca(a), cb(b);
    EXPECT_FALSE(cb.ReduceDupliciteStartEndCuts(&ca, nullptr));
    ca.AddCutThresh(1, 1e-6);
    cb.AddCutThresh(0, 1e-6);
    cb.AddCutThresh(0.5, 1e-6);
    EXPECT_FALSE(ca.ReduceDupliciteStartEndCuts(nullptr, nullptr));
    EXPECT_TRUE(cb.ReduceDupliciteStartEndCuts(&ca, nullptr));
    ASSERT_EQ(cb.cuts.Count(), 1);
    EXPECT_EQ(cb.cuts[0]->t, 0.5);
    EXPECT_FALSE(cb.ReduceDupliciteStartEndCuts(&ca, nullptr));
    cb.AddCutThresh(0, 1e-6);
    EXPECT_TRUE(ca.ReduceDupliciteStartEndCuts(nullptr, &cb));
    EXPECT_EQ(ca.cuts.Count(), 0);
}

TEST(CutSegment, SinglePrecision)
{
    NurbsSegment<float> s(Net<float>({{0, 0, 0}, {1, 3, 0}, {2, -3, 0}, {3, 0, 0}}),
                          Knots<float>(3, {0, 0, 0, 0, 1, 1, 1, 1}), nullptr);
    NurbsSegment<float> l(Vec3<float>(-0.5f, 0.05f, 0), Vec3<float>(3.5f, -0.05f, 0));
    CutSegment<float> cs(s), cl(l);
    Container<Index> out;
    EXPECT_EQ(cs.IntersectSeg2D(out, cl, false, PAXIS_Z, 1e-4f), 3);
    EXPECT_EQ(out.Count(), 3);
    for (int j = 0; j < cs.cuts.Count(); ++j) EXPECT_EQ(cs.cuts[j]->link.Obj(), cl.cuts[j]->link.Obj());
}

}  // namespace
