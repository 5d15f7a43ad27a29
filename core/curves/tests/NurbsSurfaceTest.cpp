// NURBS surface representation and evaluation, in both precisions.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/tests/SurfaceTestUtil.h"

namespace {

// Checks how a surface is evaluated and kept in step with its point pool. The typed tests run in
// both precisions: they fill a small net, evaluate points, normals, frames or sample grids, and
// compare them with hand-worked values or with single-point evaluation. Two of them collapse a row
// onto one pool point, where the usual normal vanishes. The plain tests at the end cover
// refreshing the net from the pool, cloning, and a checksum that must not depend on the precision.
template <class T>
class SurfaceEval : public ::testing::Test {
protected:
    Points<T> pool;
    NurbsSurface<T> s{pool};

    // P(i, j) = (i, j, 0): corners 0 .. 3 at (0,0,0), (1,0,0), (1,1,0), (0,1,0).
    void Bilinear()
    {
        FillNet<T>(s, Clamped<T>(1, 2), Clamped<T>(1, 2), 2, 2, [](int i, int j) { return Vec3<double>(i, j, 0); });
    }
};
TYPED_TEST_SUITE(SurfaceEval, Precisions);

TYPED_TEST(SurfaceEval, BilinearPatchMiddleNormalAndFrame)
{
    using T = TypeParam;
    this->Bilinear();
    Vec3<T> c, n;
    this->s.CalcCenter(c);
    ExpectNear3(c, {0.5, 0.5, 0}, Tol<T>());
    EXPECT_TRUE(this->s.CalcNorm(n));
    ExpectNear3(n, {0, 0, -1}, Tol<T>());
    CSys<T> cs;
    EXPECT_TRUE(this->s.CalcPntCSys(cs, T(0.5), T(0.5)));
    ExpectNear3(cs.I, {1, 0, 0}, Tol<T>());
    ExpectNear3(cs.J, {0, 1, 0}, Tol<T>());
    ExpectNear3(cs.K, {0, 0, -1}, Tol<T>());
    ExpectNear3(cs.origin, {0.5, 0.5, 0}, Tol<T>());
}

TYPED_TEST(SurfaceEval, ConeApexHasLimitNormal)
{
    using T = TypeParam;
    // Row 0 is one pool point: the apex (0, 0, 1) at u = umin.
    FillNet<T>(this->s, Clamped<T>(1, 2), Clamped<T>(2, 3), 2, 3, [](int i, int j) {
        if (i == 0) return Vec3<double>(0, 0, 1);
        return j == 0 ? Vec3<double>(1, 0, 0) : (j == 1 ? Vec3<double>(1, 1, 0) : Vec3<double>(0, 1, 0));
    });
    // Equal coordinates are not enough: the shared pool index marks row 0 as one point.
    for (int j = 1; j < 3; ++j) this->s.pntIdx(0, j) = this->s.pntIdx(0, 0);
    Vec3<T> n;
    // At the apex the derivative along v is zero, so the cross product has no direction. CalcNorm
    // reports that, while CalcPntNorm finds a substitute from the rest of the net.
    EXPECT_FALSE(this->s.CalcNorm(n, T(0), T(0.5)));
    BRay<T> r;
    EXPECT_TRUE(this->s.CalcPntNorm(r, T(0), T(0.5)));
    ExpectNear3(r.origin, {0, 0, 1}, Tol<T>());
    // This is the normal of the plane x + y + z = 1, which holds the apex and the two outer points
    // of row 1.
    const double k = -1 / std::sqrt(3.0);
    ExpectNear3(r.direction, {k, k, k}, Tol<T>());
    // Same side as the normals next to the apex.
    EXPECT_TRUE(this->s.CalcNorm(n, T(0.01), T(0.5)));
    // At v = 0.5 the nearby normal is along (-1, -1, -1.5), which gives about 0.98 here. A
    // substitute with the wrong sign would give -0.98.
    EXPECT_GT(double(n.Dot(r.direction)), 0.5);
    // The frame there: X along the generator, Z the limit normal.
    CSys<T> cs;
    EXPECT_TRUE(this->s.CalcPntCSys(cs, T(0), T(0.5)));
    ExpectNear3(cs.K, {k, k, k}, Tol<T>());
    // J must not vanish along with the derivative in v.
    EXPECT_GT(double(cs.J.Length2()), 0.1);
}

TYPED_TEST(SurfaceEval, PoleOfSurfaceClosedByRepeatedColumnHasUnitNormal)
{
    using T = TypeParam;
    // A four-sided fan around the pole (0, 0, 1); the last column is the first one again.
    const Vec3<double> ring[5] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    FillNet<T>(
        this->s, Clamped<T>(1, 2), Clamped<T>(2, 5), 2, 5,
        [&](int i, int j) { return i == 0 ? Vec3<double>(0, 0, 1) : ring[j]; }, nullptr, 0, 1);
    for (int j = 1; j < 5; ++j) this->s.pntIdx(0, j) = this->s.pntIdx(0, 0);
    BRay<T> r;
    EXPECT_TRUE(this->s.CalcPntNorm(r, T(0), T(1)));
    // Normalising a zero vector would give NaN, so this is checked before the length.
    EXPECT_TRUE(std::isfinite(double(r.direction.x)));
    EXPECT_NEAR(double(r.direction.Length2()), 1, Tol<T>());
    Vec3<T> n;
    EXPECT_TRUE(this->s.CalcNorm(n, T(0.05), T(0.1)));
    EXPECT_GT(double(n.Dot(r.direction)), 0);
    // A row collapsed everywhere has no direction at all.
    for (int j = 0; j < 5; ++j) {
        // Index and net point are both set, so the surface really is one point and not merely
        // marked as one.
        this->s.pntIdx(1, j) = this->s.pntIdx(0, 0);
        this->s.Pw(1, j) = this->s.Pw(0, 0);
    }
    EXPECT_FALSE(this->s.CalcPntNorm(r, T(0), T(1)));
    ExpectNear3(r.direction, {0, 0, 0}, 0);
}

TYPED_TEST(SurfaceEval, SpanGridCountsAndValues)
{
    using T = TypeParam;
    FillNet<T>(this->s, Clamped<T>(3, 4), Clamped<T>(3, 4), 4, 4, Wavy, WavyW);
    VectorArray<Vec3<T>, T> pts, nrms;
    // One span cut into 3 steps has 4 samples in each direction, counting both ends.
    const Vec2<int> d = this->s.CalcSpanPntDiv(pts, &nrms, 3);
    EXPECT_EQ(d.x, 4);
    EXPECT_EQ(d.y, 4);
    ASSERT_EQ(pts.Count(), 16);
    ASSERT_EQ(nrms.Count(), 16);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            Vec3<T> P;
            this->s.CalcPnt(P, T(i / 3.0), T(j / 3.0));
            // The samples are stored with u running fastest: sample (i, j) is at j * 4 + i.
            EXPECT_LT(Dist(pts[j * 4 + i], P), 10 * Tol<T>());
            EXPECT_NEAR(double(nrms[j * 4 + i].Length2()), 1, 10 * Tol<T>());
        }
    // Closed in u: seven rows, four spans, the end sample left out.
    NurbsSurface<T> c(this->pool);
    FillNet<T>(c, Unclamped<T>(3, 7), Clamped<T>(3, 4), 7, 4, Wavy, nullptr, 3, 0);
    // Emptied so that the count below covers this call alone.
    pts.m_count = 0;
    const Vec2<int> e = c.CalcSpanPntDiv(pts, nullptr, 3);
    // In the closed direction the end sample would repeat the first, so 4 spans of 3 steps give 12
    // and not 13. The clamped v direction keeps its end: 3 + 1 = 4, and 12 * 4 = 48.
    EXPECT_EQ(e.x, 12);
    EXPECT_EQ(e.y, 4);
    EXPECT_EQ(pts.Count(), 48);
}

TYPED_TEST(SurfaceEval, SpanGridNormalsOfThePlane)
{
    using T = TypeParam;
    this->Bilinear();
    VectorArray<Vec3<T>, T> pts, nrms;
    const Vec2<int> d = this->s.CalcSpanPntDiv(pts, &nrms, 8);
    EXPECT_EQ(d.x * d.y, 4);  // degree 1: one step per span
    for (int k = 0; k < nrms.Count(); ++k) ExpectNear3(nrms[k], {0, 0, -1}, Tol<T>());
}

TYPED_TEST(SurfaceEval, IsoPoints)
{
    using T = TypeParam;
    // Degree 1 in v with three spans: the two ends only.
    FillNet<T>(this->s, Clamped<T>(3, 4), Clamped<T>(1, 4), 4, 4, Wavy);
    VectorArray<Vec3<T>, T> out;
    this->s.EvaluateIsoUPoints(out, T(0.5), 4);
    ASSERT_EQ(out.Count(), 2);
    Vec3<T> P;
    // The v range is 0 to 3, so the second point belongs to its far end.
    this->s.CalcPnt(P, T(0.5), T(3));
    EXPECT_LT(Dist(out[1], P), 10 * Tol<T>());
    // Along u (degree 3, one span): div + 1 points; a div below 1 counts as 1.
    out.m_count = 0;
    this->s.EvaluateIsoVPoints(out, T(1), 4);
    EXPECT_EQ(out.Count(), 5);
    out.m_count = 0;
    this->s.EvaluateIsoVPoints(out, T(1), 0);
    ASSERT_EQ(out.Count(), 2);
    // A div of 0 used as a divisor would show up here as a value that is not finite.
    EXPECT_TRUE(std::isfinite(double(out[1].x)));
}

TYPED_TEST(SurfaceEval, DerivativesAgreeWithDifferences)
{
    using T = TypeParam;
    FillNet<T>(this->s, Clamped<T>(3, 5), Clamped<T>(2, 4), 5, 4, Wavy, WavyW);
    Vec3<T> S, Su, Sv, a, b;
    // The step is wider for float because the difference of two close points loses digits, and
    // dividing by a small h magnifies that loss. Both steps stay clear of the inner knot at 1, so
    // the two samples lie in the same span.
    const T u = T(0.7), v = T(1.3), h = std::is_same_v<T, float> ? T(1e-2) : T(1e-5);
    this->s.CalcDer(S, Su, Sv, u, v);
    this->s.CalcPnt(a, u + h, v);
    this->s.CalcPnt(b, u - h, v);
    const double tol = std::is_same_v<T, float> ? 1e-2 : 1e-7;
    // Central difference: the points at u + h and u - h are 2h apart.
    ExpectNear3((a - b) / (T(2) * h), {double(Su.x), double(Su.y), double(Su.z)}, tol);
    this->s.CalcPnt(a, u, v + h);
    this->s.CalcPnt(b, u, v - h);
    ExpectNear3((a - b) / (T(2) * h), {double(Sv.x), double(Sv.y), double(Sv.z)}, tol);
}

TEST(SurfaceRefresh, RefreshKeepsWeightsAndClonesShareOrCreatePoints)
{
    Points<double> pool;
    NurbsSurface<double> s(pool);
    FillNet<double>(s, Clamped<double>(2, 3), Clamped<double>(2, 3), 3, 3, Wavy, WavyW);
    // Changes the pool behind the surface's back; Pw and box are out of date until RefreshPwBox.
    pool.pos[s.pntIdx(1, 1)] = Vec3<double>(5, 6, 7);
    s.AllocEdgSeg();
    s.RefreshPwBox();
    // The refresh drops the edge segments, which were built from the old net, so AllocEdgSeg has
    // to be called again before edges are used.
    EXPECT_EQ(s.edges.Count(), 0);
    // The pool holds no weights, so the refresh must take the weight from the old Pw and multiply
    // the new position by it.
    EXPECT_DOUBLE_EQ(s.Pw(1, 1).w, WavyW(1, 1));
    ExpectNear3(s.Pw(1, 1).Cartesian(), {5, 6, 7}, 1e-14);
    EXPECT_DOUBLE_EQ(s.box.max.z, 7);

    std::unique_ptr<NurbsSurface<double>> same(s.Clone(pool));
    // A clone into the same pool shares its points, so moving one affects both surfaces once they
    // are refreshed.
    EXPECT_EQ(same->pntIdx(2, 2), s.pntIdx(2, 2));

    // Closed in u with p = 2: only the (n + 1 - 2)(m + 1) distinct points are created.
    NurbsSurface<double> c(pool);
    FillNet<double>(c, Unclamped<double>(2, 5), Clamped<double>(2, 3), 5, 3, Wavy, nullptr, 2, 0);
    Points<double> other;
    std::unique_ptr<NurbsSurface<double>> fresh(c.CloneNewPnt(other));
    // The clone for another pool starts without pool points; RefreshNewPnt creates them.
    EXPECT_EQ(fresh->pntIdx(0, 0), -1);
    fresh->RefreshNewPnt();
    EXPECT_EQ(other.Count(), (5 - 2) * 3);
    // Wrapped rows must share points, row 3 with 0 and row 4 with 1, or the surface could be
    // pulled open at the seam.
    EXPECT_EQ(fresh->pntIdx(3, 1), fresh->pntIdx(0, 1));
    EXPECT_EQ(fresh->pntIdx(4, 2), fresh->pntIdx(1, 2));
    VectorArray<Vec3<double>, double> cp;
    fresh->ExportCP(cp);
    // The export covers the full net of 5 by 3, repeated rows included, although the pool received
    // 9 points.
    EXPECT_EQ(cp.Count(), 15);
}

TEST(SurfaceRefresh, ChecksumIsTheSameInBothPrecisions)
{
    Points<double> pd;
    Points<float> pf;
    NurbsSurface<double> d(pd);
    NurbsSurface<float> f(pf);
    // The coordinates are multiples of 0.25 and the weights are 1 or 1.5. Float holds these and
    // their products exactly, so both surfaces carry identical values; a number such as 0.1 would
    // differ between the precisions.
    auto grid = [](int i, int j) { return Vec3<double>(0.5 * i, 0.25 * j, i == j ? 1.0 : 0.0); };
    auto w = [](int i, int j) { return 1.0 + 0.5 * ((i + j) % 2); };
    FillNet<double>(d, Clamped<double>(2, 4), Clamped<double>(2, 3), 4, 3, grid, w);
    FillNet<float>(f, Clamped<float>(2, 4), Clamped<float>(2, 3), 4, 3, grid, w);
    // The sum is updated in place, so both runs need the same starting value. The third run below
    // starts from 7 again for the same reason.
    unsigned a = 7, b = 7;
    d.WangSumF32(a);
    f.WangSumF32(b);
    EXPECT_EQ(a, b);
    d.Pw(2, 1).z += 1;
    unsigned c = 7;
    d.WangSumF32(c);
    EXPECT_NE(a, c);
}

}  // namespace
