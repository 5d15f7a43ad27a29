// NURBS surface edges, edge parameters, frames and spots, and the point and ray searches.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/tests/SurfaceTestUtil.h"

namespace {

// Checks the edges of a surface and the searches for its nearest point or ray crossing. A test
// fills the net of a surface bound to a fresh point pool, then compares what the edge methods
// return with the surface at the same place. Edges 0 and 2 run along u, 1 and 3 along v, with 2
// and 3 going backwards, so an edge parameter must be mapped before it serves as u or v. The
// search tests pick a parameter, build a point or ray from it and expect the search to return it.
class SurfaceEdges : public ::testing::Test {
protected:
    // Must stay declared before s: members are built in declaration order, and s is bound to the
    // pool when it is constructed.
    Points<double> pool;
    NurbsSurface<double> s{pool};

    void Plane(int rows, int cols)
    {
        // The degree is 3 or, for a small net, one less than the point count. With 4 by 4 points
        // the even spacing 0, 1/3, 2/3, 1 makes S(u, v) = (u, v, 0), which the frame test relies
        // on. Both counts must be at least 2, or the spacing divides by zero.
        FillNet<double>(s, Clamped<double>(rows > 3 ? 3 : rows - 1, rows),
                        Clamped<double>(cols > 3 ? 3 : cols - 1, cols), rows, cols,
                        [&](int i, int j) { return Vec3<double>(double(i) / (rows - 1), double(j) / (cols - 1), 0); });
    }
};

TEST_F(SurfaceEdges, EdgeSegmentsRunAroundTheNet)
{
    // The inner knot 1 splits the u range 0 to 3 unevenly, so an edge that runs backwards with
    // unreversed knots would miss the surface.
    FillNet<double>(s, Knots<double>(2, {0, 0, 0, 1, 3, 3, 3}), Clamped<double>(3, 5), 4, 5, Wavy, WavyW);
    s.AllocEdgSeg();
    ASSERT_EQ(s.edges.Count(), 4);
    const double ts[] = {0.0, 0.4, 1.7, 3.0};
    for (int e = 0; e < 4; ++e) {
        ASSERT_NE(s.edges[e], nullptr);
        EXPECT_TRUE(s.IsEdgOuter(e));
        EXPECT_TRUE(s.IsEdgOuterNotSing(e));
        EXPECT_FALSE(s.IsEdgSingular(e));
        const BaseSegment<double>& seg = *s.edges[e];
        for (double f : ts) {
            // Scales f from 0..3 to the range of the segment, so 0 and 3 land on its two ends. On
            // a range of 0 to 2, f = 1.7 gives t of about 1.133.
            const double t = seg.StartT() + (seg.EndT() - seg.StartT()) * f / 3.0;
            Vec3<double> P, Q;
            seg.CalcPnt(P, t);
            s.CalcPnt(Q, s.CalcEdgT_tU(e, t), s.CalcEdgT_tV(e, t));
            EXPECT_LT(Dist(P, Q), 1e-13) << "edge " << e << " t " << t;
        }
        EXPECT_EQ(seg[0], s.pntIdx.EdgPnt(e_Edg4(e), 0));
    }
    EXPECT_EQ(s.ExtractEdgFromPw(4), nullptr);
    // Writing an edge back moves only the net.
    std::unique_ptr<NurbsSegment<double>> e2(s.ExtractEdgFromPw2());
    // Edge 2 runs from the last row back to the first, so its point 1 of four is row 3 - 1 = 2, in
    // the last column, 4.
    e2->pw[1] = Vec4<double>(1, 2, 3, 1);
    const int idx = s.pntIdx(2, 4);
    s.SetEdgPw(2, *e2);
    EXPECT_EQ(s.Pw(2, 4), Vec4<double>(1, 2, 3, 1));
    EXPECT_EQ(s.pntIdx(2, 4), idx);
}

TEST_F(SurfaceEdges, ClosedDirectionHasNoEdgesAcrossIt)
{
    // Rows 3 and 4 repeat rows 0 and 1, so the surface has no boundary at either end of u, and
    // edges 1 and 3 do not exist.
    FillNet<double>(s, Unclamped<double>(2, 5), Clamped<double>(1, 2), 5, 2, Wavy, nullptr, 2, 0);
    EXPECT_EQ(s.ExtractEdgFromPw1(), nullptr);
    EXPECT_EQ(s.ExtractEdgFromPw3(), nullptr);
    s.AllocEdgSeg();
    // The list keeps four slots with null entries, so a slot number still equals the edge number.
    ASSERT_EQ(s.edges.Count(), 4);
    EXPECT_NE(s.edges[0], nullptr);
    EXPECT_EQ(s.edges[1], nullptr);
    EXPECT_NE(s.edges[2], nullptr);
    EXPECT_EQ(s.edges[3], nullptr);
    EXPECT_TRUE(s.edges[0]->IsClosed());
    EXPECT_FALSE(s.IsEdgOuter(1));
    s.SetEdgPw(1, *s.edges[0]);  // ignored
    // Row 4 is the wrapped copy of row 1. Had the write gone through, the two would differ and the
    // surface would no longer close.
    EXPECT_EQ(s.Pw(4, 0), s.Pw(1, 0));
}

TEST_F(SurfaceEdges, EdgeParameters)
{
    // The u range 2 to 5 does not start at zero, so a reversal must be min + max - t = 7 - t; max
    // - t alone would fail. In v the sum is 0 and the reversal is just -t.
    FillNet<double>(s, Knots<double>(1, {2, 2, 3, 5, 5}), Knots<double>(1, {-1, -1, 1, 1}), 3, 2, Wavy);
    for (double t : {2.0, 2.5, 4.75}) {
        EXPECT_DOUBLE_EQ(s.CalcSurCutUV_EdgT(2, Vec2<double>(s.CalcEdgT_tU(2, t), 0)), t);
        EXPECT_DOUBLE_EQ(s.CalcEdgT_tU(2, s.CalcSurCutUV_EdgT(2, Vec2<double>(t, 0))), t);
        EXPECT_DOUBLE_EQ(s.CalcOpposEdgT(0, t), 7 - t);
    }
    EXPECT_DOUBLE_EQ(s.CalcEdgT_tU(1, 0.3), 5);
    EXPECT_DOUBLE_EQ(s.CalcEdgT_tV(1, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(s.CalcEdgT_tV(3, 0.25), -0.25);
    // An edge number outside 0 to 3 gives -1 here, while the reverse mapping in the next check
    // gives 0.
    EXPECT_DOUBLE_EQ(s.CalcEdgT_tU(7, 0.25), -1);
    EXPECT_DOUBLE_EQ(s.CalcSurCutUV_EdgT(7, Vec2<double>(1, 1)), 0);
    EXPECT_DOUBLE_EQ(s.CalcOpposEdgT(3, 0.5), -0.5);
    DynamicArray<double> iso;
    s.CalcEdgIsoT(iso, 0);
    // The doubled end knots appear once in the list.
    ExpectValues<double>(iso, {2, 3, 5}, 0);

    Vec2<double> uv;
    Vec2<bool> fixed(false, false);
    EXPECT_TRUE(s.CalcEdg_tUVfix(uv, fixed, SurfPick<double>(0, 2, 2.5)));
    // Edge 2 runs backwards, so t = 2.5 lies at u = 7 - 2.5 = 4.5, and v is held at its maximum,
    // 1.
    EXPECT_DOUBLE_EQ(uv.x, 4.5);
    EXPECT_DOUBLE_EQ(uv.y, 1);
    EXPECT_TRUE(fixed.y);
    EXPECT_FALSE(fixed.x);
    // The same flags are passed in again, so the call has to clear fixed.y, left set by the edge
    // pick, as well as set fixed.x.
    EXPECT_TRUE(s.CalcEdg_tUVfix(uv, fixed, IsoSurfPick<double>::OnIsoU(0, 1, 3.5, 0.5)));
    EXPECT_DOUBLE_EQ(uv.x, 3.5);
    EXPECT_TRUE(fixed.x);
    EXPECT_FALSE(fixed.y);
}

TEST_F(SurfaceEdges, FramesTangentsAndSpots)
{
    Plane(4, 4);
    CSys<double> cs;
    s.CalcEdgCSys(cs, 1, 0.5);
    ExpectNear3(cs.I, {0, 1, 0}, 1e-12);
    ExpectNear3(cs.J, {-1, 0, 0}, 1e-12);
    ExpectNear3(cs.K, {0, 0, -1}, 1e-12);
    ExpectNear3(cs.origin, {1, 0.5, 0}, 1e-12);
    s.CalcEdgCSys(cs, 2, 0.25);
    ExpectNear3(cs.I, {-1, 0, 0}, 1e-12);
    // t = 0.25 on the backward edge 2 is u = 0.75.
    ExpectNear3(cs.origin, {0.75, 1, 0}, 1e-12);
    s.CalcEdgCSys(cs, 3, 0.25);
    ExpectNear3(cs.I, {0, -1, 0}, 1e-12);
    ExpectNear3(cs.J, {1, 0, 0}, 1e-12);

    Vec3<double> t;
    EXPECT_TRUE(s.CalcEdgStartTan(t, 2));
    ExpectNear3(t, {-1, 0, 0}, 1e-15);
    EXPECT_TRUE(s.CalcEdgEndTan(t, 3));
    ExpectNear3(t, {0, -1, 0}, 1e-15);

    Container<EdgSpot<double>> spots;
    s.CalcEdgSpots(spots, 0, &s);
    ASSERT_EQ(spots.Count(), 4);
    for (int k = 0; k < 4; ++k) {
        // Just the two end spots touch a neighbouring edge, so the inner ones carry no direction.
        EXPECT_EQ(spots[k]->hasDir, k == 0 || k == 3) << k;
        ExpectNear3(spots[k]->tan, {1, 0, 0}, 1e-12);
        ExpectNear3(spots[k]->norm, {0, 0, -1}, 1e-12);
    }
    EXPECT_DOUBLE_EQ(spots[1]->t, 1.0 / 3);
    ExpectNear3(spots[0]->dir, {0, -1, 0}, 1e-15);  // end of edge 3
    ExpectNear3(spots[3]->dir, {0, 1, 0}, 1e-15);   // start of edge 1
    Container<EdgSpot<double>> plain;
    s.CalcEdgSpots(plain, 1, nullptr);
    ASSERT_EQ(plain.Count(), 4);
    EXPECT_FALSE(plain[0]->hasDir);

    // Next to a collapsed edge the tangent comes from the neighbour.
    NurbsSurface<double> o(pool);
    // This patch meets s along y = 0. Its edge 3 runs from (1, 0, 0) to the shared corner at the
    // origin, which matches the -x expected below.
    FillNet<double>(o, Clamped<double>(1, 2), Clamped<double>(1, 2), 2, 2,
                    [](int i, int j) { return Vec3<double>(j, -i, 0); });
    // The collapse is made in the index grid alone; Pw keeps its spread-out points. It has to be
    // recognised by equal pool indexes, not by coordinates.
    for (int j = 0; j < 4; ++j) s.pntIdx(0, j) = s.pntIdx(0, 0);  // edge 3
    Container<EdgSpot<double>> n;
    s.CalcEdgSpots(n, 0, &o);
    ExpectNear3(n[0]->dir, {-1, 0, 0}, 1e-15);
}

TEST_F(SurfaceEdges, IsoSearchOnARuledSurface)
{
    // Two columns: the iso lines u = const are straight.
    FillNet<double>(s, Clamped<double>(2, 3), Clamped<double>(1, 2), 3, 2,
                    [](int i, int j) { return Vec3<double>(i, 2.0 * j, 0.5 * i * i); });
    const double u = 0.7;
    Vec3<double> P;
    s.CalcPnt(P, u, 0.5);
    const BRay<double> ray(P + Vec3<double>(0, 0, 3), Vec3<double>(0, 0, -1));
    DistCut<double> cut;
    EXPECT_TRUE(s.IterateFootPntIsoU(cut, ray, 0.25, 0.75, u, 1e-6));
    // On this surface y = 2v, so the ray at y = 1 meets the iso line at v = 0.5.
    EXPECT_NEAR(cut.t, 0.5, 1e-12);
    EXPECT_NEAR(cut.dist, 0, 1e-12);
    ASSERT_TRUE(cut.point);
    ExpectNear3(*cut.point, {P.x, P.y, P.z}, 1e-12);
    // Beyond the bracket: clamped to its end, too far for maxDist.
    const BRay<double> far(P + Vec3<double>(0, 5, 3), Vec3<double>(0, 0, -1));
    DistCut<double> c2;
    EXPECT_FALSE(s.IterateFootPntIsoU(c2, far, 0.25, 0.75, u, 1e-6));
    // The ray at y = 6 would need v = 3. The search stops at 0.75, where y = 1.5, leaving a gap of
    // 4.5, and still writes t although it returns false.
    EXPECT_NEAR(c2.t, 0.75, 1e-12);
    // In a view plane.
    DistCut<double> c3;
    // Distance is measured across the view axis, so the height of 7 above the surface does not
    // count.
    EXPECT_TRUE(s.IterateFootPntAxisIsoU(c3, P + Vec3<double>(0, 0, 7), PAXIS_Z, 0, 1, u, 1e-9));
    EXPECT_NEAR(c3.t, 0.5, 1e-12);
}

TEST_F(SurfaceEdges, IsoSearchOnACurvedLine)
{
    FillNet<double>(s, Clamped<double>(3, 5), Clamped<double>(3, 5), 5, 5, Wavy, WavyW);
    // The names are swapped against the surface: 0.8 goes in as its first parameter and 1.2 as its
    // second. The search holds 1.2 and has to return 0.8.
    const double u = 1.2, v = 0.8;
    Vec3<double> P, S, Su, Sv;
    s.CalcDer(S, Su, Sv, v, u);
    s.CalcPnt(P, v, u);
    // A ray through S(v, u) across the iso line v = const.
    Vec3<double> d = Sv.Cross(Su);
    d.Normalize();
    DistCut<double> cut;
    // The origin is already past P and the ray leads away from it, so the crossing is found behind
    // the origin: the ray counts as a full line.
    EXPECT_TRUE(s.IterateFootPntIsoV(cut, BRay<double>(P + d, d), 0, 2, u, 1e-3));
    EXPECT_NEAR(cut.t, v, 1e-7);
    EXPECT_LT(cut.dist, 1e-7);
    DistCut<double> none;
    EXPECT_FALSE(
        s.IterateFootPntIsoV(none, BRay<double>(P + Vec3<double>(0, 0, 50), Vec3<double>(1, 0, 0)), 0, 2, u, 1e-3));
    EXPECT_FALSE(none.point);
    DistCut<double> ax;
    EXPECT_TRUE(s.IterateFootPntAxisIsoV(ax, P + Vec3<double>(0, 0, 9), PAXIS_Z, 0, 2, u, 1e-6));
    EXPECT_NEAR(ax.t, v, 1e-7);
}

TEST_F(SurfaceEdges, NearestPointAndRayOnTheWholeSurface)
{
    FillNet<double>(s, Clamped<double>(3, 5), Clamped<double>(2, 4), 5, 4, Wavy, WavyW);
    const Vec2<double> lo(s.UMin(), s.VMin()), hi(s.UMax(), s.VMax());
    const double u = 0.9, v = 1.1;
    Vec3<double> S, Su, Sv;
    s.CalcDer(S, Su, Sv, u, v);
    Vec3<double> n = Sv.Cross(Su);
    n.Normalize();
    DistCut2<double> cut;
    const Range<double> any{0, 1e30};
    // A step along the unit normal keeps the foot point at (u, v), so the distance found must
    // equal the step, 0.05.
    ASSERT_TRUE(s.IteratePnt(cut, S + n * 0.05, lo, hi, any));
    EXPECT_NEAR(cut.uv.x, u, 1e-7);
    EXPECT_NEAR(cut.uv.y, v, 1e-7);
    EXPECT_NEAR(cut.dist, 0.05, 1e-9);
    // A range that excludes every distance fails, the centre sample still written.
    DistCut2<double> none;
    EXPECT_FALSE(s.IteratePnt(none, S + n * 50.0, lo, hi, Range<double>{0, 1}));
    EXPECT_GT(none.dist, 1);

    DistCut2<double> r;
    ASSERT_TRUE(s.IterateRay(r, BRay<double>(S + n * 2.0, -n), lo, hi, 1e-3));
    EXPECT_NEAR(r.uv.x, u, 1e-6);
    EXPECT_NEAR(r.uv.y, v, 1e-6);
    EXPECT_LT(r.dist, 1e-9);
}

TEST(SurfaceSearchHelpers, DragRowChoiceAndProjection)
{
    // The first four fields are the input; the ri and re fields are the expected pairs after the
    // call.
    struct Case {
        int i1, e1, count;
        bool fixed;
        int ri1, re1, ri2, re2;
    };
    // A fixed direction repeats the given pair. Two rows give rows 0 and 1. Otherwise an end row
    // moves one inwards, as 5 of 6 becomes 4, and a middle row gets a second one: 2 of 6 pairs
    // with 3, and 3 of 7 with 2.
    const Case cases[] = {
        {3, 2, 6, true, 3, 2, 3, 2},  {1, 1, 2, false, 0, 0, 1, 1}, {0, 0, 2, false, 0, 0, 1, 1},
        {0, 0, 6, false, 1, 1, 1, 1}, {5, 3, 6, false, 4, 2, 4, 2}, {1, 2, 6, false, 1, 2, 1, 2},
        {4, 0, 6, false, 4, 0, 4, 0}, {2, 1, 6, false, 2, 1, 3, 2}, {3, 2, 7, false, 2, 1, 3, 2},
    };
    for (const Case& c : cases) {
        // The -9 shows up in the checks if the call leaves an output unwritten.
        int i1 = c.i1, e1 = c.e1, i2 = -9, e2 = -9;
        FindRepositionP12bestIndexes_legacy<double>(i1, e1, i2, e2, c.count, c.fixed);
        EXPECT_EQ(i1, c.ri1);
        EXPECT_EQ(e1, c.re1);
        EXPECT_EQ(i2, c.ri2);
        EXPECT_EQ(e2, c.re2);
    }
    const Vec3<double> a(1, 1, 1), b(3, 1, 1);
    // Offsets across the line drop out: (1.5 - 1) / (3 - 1) = 0.25. Two equal line points give 0
    // rather than a division by zero.
    EXPECT_DOUBLE_EQ(ProjectionPntToLine2PntORTHO(Vec3<double>(1.5, 7, -2), a, b, 0, 1), 0.25);
    EXPECT_DOUBLE_EQ(ProjectionPntToLine2PntORTHO(Vec3<double>(1.5, 7, -2), a, a, 0, 1), 0);

    SurfPick<double> sp(1, 2, 0.5);
    EXPECT_TRUE(sp.IsSurfPick());
    EXPECT_TRUE(sp.IsSurfEdgT());
    EXPECT_FALSE(sp.IsSurfIsoPick());
    // The marker kNoT in place of a parameter turns the pick into the edge as a whole.
    SurfPick<double> no(1, 2, GeomPick<double>::kNoT);
    EXPECT_TRUE(no.IsSurfEdgI());
    EXPECT_FALSE(no.IsSurfEdgT());
    IsoSurfPick<double> ip = IsoSurfPick<double>::OnCP(1, 2, 3);
    EXPECT_TRUE(ip.IsSurfCP());
    std::unique_ptr<GeomPick<double>> c(ip.Clone());
    EXPECT_TRUE(c->IsSurfIsoPick());
    // Reading cpV through the derived type is valid only because Clone keeps the derived type
    // behind the base pointer.
    EXPECT_EQ(static_cast<IsoSurfPick<double>*>(c.get())->cpV, 3);
}

}  // namespace
