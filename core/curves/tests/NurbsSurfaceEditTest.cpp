// NURBS surface refinement, degree elevation, iso segments, flipping, control-point moves and
// pool-point sharing.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/tests/SurfaceTestUtil.h"

namespace {

// Checks operations that change a surface or derive curves from it. Refinement, elevation and
// flipping are compared with a copy taken beforehand, by shape and by pool index. The dragging and
// sharing tests depend on the link between the net Pw and the pool: pntIdx ties a net point to a
// pool point, -1 means it has none, and after pool points move, RefreshPwBox has to run before the
// surface is evaluated again.
class SurfaceEdit : public ::testing::Test {
protected:
    Points<double> pool;
    NurbsSurface<double> s{pool};

    // The largest distance between the surfaces over a sample grid of the domain.
    static double Deviation(const NurbsSurface<double>& a, const NurbsSurface<double>& b)
    {
        // Samples 9 by 9 parameters, both ends included. The domain of a is used for both
        // surfaces, so b must match in parameters as well as in shape: the same surface with a
        // rescaled domain would count as different.
        double worst = 0;
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                const double u = a.UMin() + (a.UMax() - a.UMin()) * i / 8.0;
                const double v = a.VMin() + (a.VMax() - a.VMin()) * j / 8.0;
                Vec3<double> P, Q;
                a.CalcPnt(P, u, v);
                b.CalcPnt(Q, u, v);
                worst = std::max(worst, Dist(P, Q));
            }
        return worst;
    }
};

TEST_F(SurfaceEdit, InsertKnotIntoBezierKeepsBoundaryRows)
{
    FillNet<double>(s, Clamped<double>(3, 4), Clamped<double>(3, 4), 4, 4, Wavy, WavyW);
    // The copy carries the same pool indexes as s, which the row checks below compare against.
    NurbsSurface<double> before(pool, s, false);
    KnotInsert<double> ins;
    // With nothing to insert the call returns false, so false does not have to mean an error.
    EXPECT_FALSE(s.InsertKnotU(ins));
    ins.Add(0.5, 1);
    ASSERT_TRUE(s.InsertKnotU(ins));
    ASSERT_EQ(s.Pw.nRows, 5);
    ExpectValues<double>(s.knotU, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, 0);
    for (int j = 0; j < 4; ++j) {
        // The end rows keep their position, so they keep their pool points. The three inner rows
        // are newly computed, belong to no pool point and get -1.
        EXPECT_EQ(s.pntIdx(0, j), before.pntIdx(0, j));
        EXPECT_EQ(s.pntIdx(4, j), before.pntIdx(3, j));
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.pntIdx(i, j), -1);
    }
    // Works despite the -1 entries because evaluation reads Pw and not the pool.
    EXPECT_LT(Deviation(before, s), 1e-14);
    // In v too.
    KnotInsert<double> iv;
    iv.Add(0.25, 2);
    iv.Add(0.25, 2);
    // The two added knots take the columns from 4 to 6, and the index grid has to grow with the
    // net.
    ASSERT_TRUE(s.InsertKnotV(iv));
    EXPECT_EQ(s.Pw.nCols, 6);
    EXPECT_EQ(s.pntIdx.nCols, 6);
    EXPECT_LT(Deviation(before, s), 1e-14);
}

TEST_F(SurfaceEdit, InsertKnotWithOneClampFlagDropsTheRowsBeyondThatEnd)
{
    // Closed in u: seven rows, unclamped; clamping the start drops the first three rows.
    FillNet<double>(s, Unclamped<double>(3, 7), Clamped<double>(2, 3), 7, 3, Wavy, nullptr, 3, 0);
    NurbsSurface<double> before(pool, s, false);
    KnotInsert<double> ins;
    ins.clampStart = true;
    // The domain starts at knotU[3], which is already there once. Three more make it four-fold,
    // degree + 1, which is what a clamped start needs. That gives 7 + 3 rows, and dropping three
    // leaves 7; the knots go from 11 to 14 and back to 11.
    for (int k = 0; k < 3; ++k) ins.Add(s.knotU[3], 4);
    ASSERT_TRUE(s.InsertKnotU(ins));
    EXPECT_EQ(s.Pw.nRows, 7);
    EXPECT_EQ(s.pntIdx.nRows, 7);
    EXPECT_EQ(s.knotU.Count(), 11);
    EXPECT_TRUE(s.knotU.IsClampedStart());
    EXPECT_DOUBLE_EQ(s.UMin(), before.UMin());
    EXPECT_DOUBLE_EQ(s.UMax(), before.UMax());
    EXPECT_LT(Deviation(before, s), 1e-13);
    // Both flags: the net is returned whole.
    KnotInsert<double> both;
    both.AddKinks(before.knotU, DynamicArray<double>());
    GridArray<Vec4<double>> Qw;
    GridArray<int> idx;
    BKnot<double> U;
    // This overload writes to the three outputs and leaves the surface as it is. With nothing
    // dropped, the row count is 7 plus the knots inserted.
    ASSERT_TRUE(before.InsertKnotU(Qw, idx, U, both));
    EXPECT_EQ(Qw.nRows, 7 + both.Count());
}

TEST_F(SurfaceEdit, DegreeElevation)
{
    FillNet<double>(s, Clamped<double>(1, 2), Clamped<double>(1, 2), 2, 2,
                    [](int i, int j) { return Vec3<double>(i, j, i * j); });
    NurbsSurface<double> before(pool, s, false);
    // One span of degree 3 needs four rows. Rows 0 and 3 are the old rows 0 and 1 and keep their
    // pool points; the rows between are new.
    ASSERT_TRUE(s.DegreeElevateU(3));
    EXPECT_EQ(s.Pw.nRows, 4);
    EXPECT_EQ(s.knotU.degree, 3);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(s.pntIdx(0, j), before.pntIdx(0, j));
        EXPECT_EQ(s.pntIdx(3, j), before.pntIdx(1, j));
        EXPECT_EQ(s.pntIdx(1, j), -1);
    }
    EXPECT_LT(Deviation(before, s), 1e-14);
    ASSERT_TRUE(s.DegreeElevateV(2));
    EXPECT_EQ(s.Pw.nCols, 3);
    EXPECT_LT(Deviation(before, s), 1e-14);
    // Not above the current degree: refused, nothing changes.
    EXPECT_FALSE(s.DegreeElevateV(2));
    EXPECT_EQ(s.Pw.nCols, 3);
    // A closed direction is refused.
    NurbsSurface<double> c(pool);
    FillNet<double>(c, Unclamped<double>(2, 5), Clamped<double>(1, 2), 5, 2, Wavy, nullptr, 2, 0);
    // The refusal must come before any change, so the degree and the five rows are checked
    // afterwards.
    EXPECT_FALSE(c.DegreeElevateU(3));
    EXPECT_EQ(c.knotU.degree, 2);
    EXPECT_EQ(c.Pw.nRows, 5);
}

TEST_F(SurfaceEdit, IsoSegmentsFollowTheSurface)
{
    BKnot<double> U = Knots<double>(3, {0, 0, 0, 0, 1, 2, 2, 2, 2});
    FillNet<double>(s, U, Clamped<double>(2, 4), 5, 4, Wavy, WavyW);
    // Takes in both ends, the inside of both spans and the inner knot 1 itself, where the choice
    // of span matters.
    const double us[] = {0.0, 0.3, 1.0, 1.7, 2.0};
    for (double u : us) {
        NurbsSegment<double> seg;
        ASSERT_TRUE(s.CalcIsoSeg_tUfix(seg, u));
        ASSERT_EQ(seg.Count(), 4);
        for (int k = 0; k <= 6; ++k) {
            const double v = 2.0 * k / 6;
            Vec3<double> P, Q;
            s.CalcPnt(P, u, v);
            // The segment is evaluated at the surface's own v, so it must keep the v range 0 to 2
            // and not be rescaled to 0 to 1.
            seg.CalcPnt(Q, v);
            EXPECT_LT(Dist(P, Q), 1e-13) << "u " << u << " v " << v;
        }
    }
    NurbsSegment<double> a, b, c;
    EXPECT_EQ(s.CalcIsoSeg(a, 2, 0.3), 0);
    // Edge 2 runs backwards, so its 0.3 is u = 2 - 0.3 = 1.7, the same line that edge 0 reaches at
    // 1.7. The return value is 0 when u is held, 1 when v is held and -1 for an unknown edge.
    EXPECT_EQ(s.CalcIsoSeg(b, 0, s.UMin() + s.UMax() - 0.3), 0);
    ASSERT_EQ(a.Count(), b.Count());
    for (int k = 0; k < a.Count(); ++k) EXPECT_EQ(a.pw[k], b.pw[k]);
    EXPECT_EQ(s.CalcIsoSeg(c, 3, 0.5), 1);
    EXPECT_EQ(c.Count(), 5);
    Vec3<double> P, Q;
    // t = 0.5 on the backward edge 3 means v = 2 - 0.5 = 1.5.
    s.CalcPnt(P, 0.8, s.VMin() + s.VMax() - 0.5);
    c.CalcPnt(Q, 0.8);
    EXPECT_LT(Dist(P, Q), 1e-13);
    NurbsSegment<double> d;
    EXPECT_EQ(s.CalcIsoSeg(d, 4, 0.5), -1);
}

TEST_F(SurfaceEdit, FlipNormalTwiceRestores)
{
    FillNet<double>(s, Clamped<double>(3, 5), Clamped<double>(2, 3), 5, 3, Wavy, WavyW);
    NurbsSurface<double> before(pool, s, false);
    Vec3<double> n0, n1;
    s.CalcNorm(n0, 0.4, 0.6);
    s.FlipNormal();
    // The flip exchanges u and v: 5 by 3 becomes 3 by 5, and the degrees swap as well.
    EXPECT_EQ(s.Pw.nRows, 3);
    EXPECT_EQ(s.knotU.degree, 2);
    // The parameters are exchanged too, so this is the same point as before, with the normal
    // reversed.
    s.CalcNorm(n1, 0.6, 0.4);
    ExpectNear3(n1, {-n0.x, -n0.y, -n0.z}, 1e-12);
    s.FlipNormal();
    ASSERT_EQ(s.Pw.nRows, 5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) {
            // Exact equality holds because a flip moves values around without computing new ones.
            EXPECT_EQ(s.Pw(i, j), before.Pw(i, j));
            EXPECT_EQ(s.pntIdx(i, j), before.pntIdx(i, j));
        }
    ExpectValues<double>(s.knotU, {0, 0, 0, 0, 1, 2, 2, 2, 2}, 0);
}

TEST_F(SurfaceEdit, ReposCPMovesACornerOntoItsTarget)
{
    FillNet<double>(s, Clamped<double>(3, 4), Clamped<double>(2, 3), 4, 3, Wavy, WavyW);
    const Vec3<double> target(-1, 2, 3);
    // Row 3 at the end of u and column 0 at the start of v name a corner. On a clamped net the
    // surface passes through that point, so moving it by the full distance reaches the target.
    const IdxItem<double> iu{3, s.UMax()}, iv{0, s.VMin()};
    Vec3<double> P;
    s.CalcPnt(P, s.UMax(), s.VMin());
    // The return value is the distance before the move. The repeated call below therefore returns
    // the tiny remainder left by the first one.
    EXPECT_DOUBLE_EQ(s.ReposCP(target, iu, iv, Vec2<int>(4, 3)), Dist(P, target));
    s.CalcPnt(P, s.UMax(), s.VMin());
    EXPECT_LT(Dist(P, target), 1e-14);
    EXPECT_DOUBLE_EQ(s.Pw(3, 0).w, WavyW(3, 0));
    EXPECT_DOUBLE_EQ(s.ReposCP(target, iu, iv, Vec2<int>(4, 3)), Dist(P, target));
}

TEST_F(SurfaceEdit, FootPointDrag)
{
    FillNet<double>(s, Clamped<double>(3, 6), Clamped<double>(3, 6), 6, 6, Wavy, WavyW);
    const double u = 1.3, v = 1.6;
    Vec3<double> foot, after;
    s.CalcPnt(foot, u, v);
    Vec3<double> target = foot + Vec3<double>(0.1, -0.2, 0.3);
    DynamicArray<int> changed;
    ASSERT_TRUE(s.ReposFootPnt(changed, pool, target, foot, u, v, false, false));
    EXPECT_GE(changed.Count(), 1);
    // At most two rows by two columns take part in a drag.
    EXPECT_LE(changed.Count(), 4);
    // The drag marks a point it has moved by setting its id to -1.
    EXPECT_EQ(pool.elemI[changed[0]], -1);
    // The drag moves pool points, so Pw still holds the old net until this refresh.
    s.RefreshPwBox();
    s.CalcPnt(after, u, v);
    EXPECT_LT(Dist(after, target), 1e-12);
    // The moved points carry id -1 now: a second drag through them is refused.
    DynamicArray<int> again;
    EXPECT_FALSE(s.ReposFootPnt(again, pool, foot, target, u, v, false, false));
    EXPECT_EQ(again.Count(), 0);
}

TEST_F(SurfaceEdit, FootPointDragAtAClampedBoundaryStaysFinite)
{
    FillNet<double>(s, Clamped<double>(3, 5), Clamped<double>(3, 5), 5, 5, Wavy, nullptr);
    Vec3<double> foot;
    s.CalcPnt(foot, s.UMin(), 1.0);
    Vec3<double> target = foot + Vec3<double>(0, 0, 1);
    DynamicArray<int> changed;
    // The boundary rows do not move and the next row has no share at the boundary.
    EXPECT_FALSE(s.ReposFootPnt(changed, pool, target, foot, s.UMin(), 1.0, false, false));
    for (int k = 0; k < pool.Count(); ++k) {
        // Dividing by the zero share of a row would put infinities or NaN into the pool. The id
        // check shows that the refused drag marked no point as moved.
        EXPECT_TRUE(std::isfinite(pool.pos[k].x) && std::isfinite(pool.pos[k].y) && std::isfinite(pool.pos[k].z));
        EXPECT_NE(pool.elemI[k], -1);
    }
    // With u fixed the boundary row itself moves.
    EXPECT_TRUE(s.ReposFootPnt(changed, pool, target, foot, s.UMin(), 1.0, true, false));
    s.RefreshPwBox();
    Vec3<double> after;
    s.CalcPnt(after, s.UMin(), 1.0);
    EXPECT_LT(Dist(after, target), 1e-12);
}

TEST_F(SurfaceEdit, SharingPoolPoints)
{
    // Two bilinear patches side by side without pool points on their shared edge.
    NurbsSurface<double> a(pool), b(pool);
    FillNet<double>(a, Clamped<double>(1, 2), Clamped<double>(1, 2), 2, 2,
                    [](int i, int j) { return Vec3<double>(i, j, 0); });
    FillNet<double>(b, Clamped<double>(1, 2), Clamped<double>(1, 2), 2, 2,
                    [](int i, int j) { return Vec3<double>(1 + i, j, 0.2); });
    a.pntIdx(1, 0) = a.pntIdx(1, 1) = -1;  // edge 1 of a
    b.pntIdx(0, 0) = b.pntIdx(0, 1) = -1;  // edge 3 of b, running the other way
    const int before = pool.Count();
    // The true flag pairs the edges in opposite directions: a(1, 0) with b(0, 0) and a(1, 1) with
    // b(0, 1). As neither side has a pool point, two are created halfway between the patches, at z
    // = (0 + 0.2) / 2 = 0.1.
    NurbsSurface<double>::ConnectSurfToSurf(a, EDG4_1, b, EDG4_3, true);
    EXPECT_EQ(pool.Count(), before + 2);
    EXPECT_EQ(a.pntIdx(1, 0), b.pntIdx(0, 0));
    EXPECT_EQ(a.pntIdx(1, 1), b.pntIdx(0, 1));
    ExpectNear3(pool.pos[a.pntIdx(1, 0)], {1, 0, 0.1}, 1e-15);
    // b's index wins where both are set.
    NurbsSurface<double>::ConnectSurfToSurf(a, EDG4_3, b, EDG4_1, true);
    EXPECT_EQ(a.pntIdx(0, 1), b.pntIdx(1, 1));
    EXPECT_EQ(a.pntIdx(0, 0), b.pntIdx(1, 0));

    EXPECT_DOUBLE_EQ(a.FindPntWeight(a.pntIdx(0, 0)), 1.0);
    // An index that does not occur in the net gives weight 0.
    EXPECT_DOUBLE_EQ(a.FindPntWeight(12345), 0.0);

    // Merge from a segment: coinciding pool points take the segment's index.
    NurbsSurface<double> c(pool);
    FillNet<double>(c, Clamped<double>(1, 2), Clamped<double>(1, 2), 2, 2,
                    [](int i, int j) { return Vec3<double>(i, j, 5); });
    const int p0 = pool.AddPoint(Vec3<double>(0, 0, 5 + 1e-9), 1000, 4);
    const int p1 = pool.AddPoint(Vec3<double>(1, 0, 5), 1001, 4);
    NurbsSegment<double> seg(pool.pos, p0, p1);
    // The return value counts the points that changed index. The first pair is 1e-9 apart, well
    // inside the tolerance of 1e-6, and c also takes over the position of the segment's point.
    EXPECT_EQ(NurbsSurface<double>::Merge(pool, c, seg, 1e-6), 2);
    EXPECT_EQ(c.pntIdx(0, 0), p0);
    EXPECT_EQ(c.pntIdx(1, 0), p1);
    ExpectNear3(c.Pw(0, 0).Cartesian(), {0, 0, 5 + 1e-9}, 1e-15);
    // The indexes are already equal, so a repeated merge has nothing to count.
    EXPECT_EQ(NurbsSurface<double>::Merge(pool, c, seg, 1e-6), 0);
    // And the reverse.
    NurbsSegment<double> seg2(pool.pos, pool.AddPoint(Vec3<double>(0, 1, 5), 4),
                              pool.AddPoint(Vec3<double>(9, 9, 9), 4));
    // The last argument keeps its indexes and the one before it adopts them. The end at (9, 9, 9)
    // is near no corner of c, hence 1.
    EXPECT_EQ(NurbsSurface<double>::Merge(pool, seg2, c, 1e-6), 1);
    EXPECT_EQ(seg2[0], c.pntIdx(0, 1));
    // A segment onto an edge.
    NurbsSegment<double> seg3(Vec3<double>(0, 3, 0), Vec3<double>(1, 3, 0));
    // The segment lies at y = 3, away from the edge, but takes its indexes without a distance
    // check, in the same direction because the flag is false.
    c.ConnectSegToSurf(EDG4_0, seg3, false);
    EXPECT_EQ(seg3[0], p0);
    EXPECT_EQ(seg3[1], p1);
}

}  // namespace
