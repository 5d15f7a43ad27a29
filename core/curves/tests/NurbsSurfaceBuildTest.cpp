// NURBS surface construction: control grids, interpolation, ruled and Coons patches, lofts and
// offset copies.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/tests/SurfaceTestUtil.h"

namespace {

// Builds NURBS surfaces in the ways the library offers and checks shape, knots and pool indices of
// the results. The surfaces of a test are all constructed on the fixture's one pool; GoogleTest
// makes a new fixture per test, so each starts with an empty pool. PoolGrid or AddPntPos puts
// points into the pool and hands back indices, a builder turns them into Pw, knotU, knotV and
// pntIdx, and ExpectPoolConsistent compares the net with the pool again. Closed grids are
// expressed by repeating indices, not merely by equal positions.
class SurfaceBuild : public ::testing::Test {
protected:
    Points<double> pool;

    GridArray<int> PoolGrid(int rows, int cols, const std::function<Vec3<double>(int, int)>& f)
    {
        GridArray<int> g;
        g.Alloc(rows, cols);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                // The index is read before the append, so k is the new point's position in the
                // pool and also its id.
                const int k = pool.Count();
                pool.AddPoint(f(i, j), k, 16);
                g(i, j) = k;
            }
        return g;
    }
    // Every boundary control point of s lies on the pool point its index names.
    void ExpectPoolConsistent(const NurbsSurface<double>& s)
    {
        for (int i = 0; i < s.pntIdx.nRows; ++i)
            for (int j = 0; j < s.pntIdx.nCols; ++j) {
                const int k = s.pntIdx(i, j);
                // A negative index means the control point has no pool point, so there is nothing
                // to compare.
                if (k < 0) continue;
                EXPECT_LT(Dist(s.Pw(i, j).Cartesian(), pool.pos[k]), 1e-12) << i << ", " << j;
            }
    }
};

TEST_F(SurfaceBuild, AddCPBezierAndClosedRows)
{
    NurbsSurface<double> s(pool);
    GridArray<int> g = PoolGrid(4, 4, Wavy);
    // Four points each way give degree 3 with no interior knot, a single Bézier patch; without a
    // weight grid the weights are left to AddCP.
    ASSERT_TRUE(s.AddCP(g, nullptr));
    ExpectValues<double>(s.knotU, {0, 0, 0, 0, 1, 1, 1, 1}, 0);
    ExpectValues<double>(s.knotV, {0, 0, 0, 0, 1, 1, 1, 1}, 0);
    EXPECT_EQ(s.pntIdx(2, 3), g(2, 3));
    ExpectPoolConsistent(s);

    // 3 × 5 with equal first and last rows: closed in u, degree 2, 4 rows.
    GridArray<int> c = PoolGrid(3, 5, Wavy);
    // The last row reuses the first row's indices, which is what tells AddCP that the grid closes
    // in u.
    for (int j = 0; j < 5; ++j) c(2, j) = c(0, j);
    GridArray<double> w;
    w.Alloc(3, 5);
    w.Set(2.0);
    NurbsSurface<double> t(pool);
    ASSERT_TRUE(t.AddCP(c, &w));
    // Two distinct rows plus a wrap of degree 2 make four rows, and those need 4 + 2 + 1 = 7
    // knots.
    EXPECT_EQ(t.Pw.nRows, 4);
    EXPECT_EQ(t.knotU.degree, 2);
    EXPECT_FALSE(t.knotU.IsClampedStart());
    ExpectValues<double>(t.knotU, {-2, -1, 0, 1, 2, 3, 4}, 0);
    for (int j = 0; j < 5; ++j) {
        // The wrap repeats the indices as well as the positions: row 2 is row 0 again and row 3 is
        // row 1.
        EXPECT_EQ(t.pntIdx(2, j), c(0, j));
        EXPECT_EQ(t.pntIdx(3, j), c(1, j));
    }
    EXPECT_DOUBLE_EQ(t.Pw(1, 1).w, 2.0);
    ExpectPoolConsistent(t);
}

TEST_F(SurfaceBuild, InterpolationPassesThroughTheGrid)
{
    // Open both ways, closed in u, closed in v.
    for (int kind = 0; kind < 3; ++kind) {
        const int R = 6, C = 7;
        GridArray<int> g = PoolGrid(R, C, [&](int i, int j) {
            // The angles reach a full turn at the last row or column, so the closed shapes return
            // to their start there.
            const double a = 2 * M_PI * i / (R - 1), b = 2 * M_PI * j / (C - 1);
            if (kind == 1) return Vec3<double>((2 + std::cos(a)) * 1.0, std::sin(a), 0.3 * j);
            if (kind == 2) return Vec3<double>(0.4 * i, (2 + std::cos(b)), std::sin(b) + 0.1 * i * i);
            return Wavy(i, j);
        });
        // In floating point sin(2π) is not exactly 0, so equal positions cannot be relied on;
        // sharing the index makes the seam exact.
        if (kind == 1)
            for (int j = 0; j < C; ++j) g(R - 1, j) = g(0, j);
        if (kind == 2)
            for (int i = 0; i < R; ++i) g(i, C - 1) = g(i, 0);
        NurbsSurface<double> s(pool);
        ASSERT_TRUE(s.AddInterp(g)) << kind;
        EXPECT_EQ(s.IsClosedU(), kind == 1);
        EXPECT_EQ(s.IsClosedV(), kind == 2);
        // Through every data point at its averaged parameters: check by the nearest point.
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                DistCut2<double> cut;
                const Vec3<double> Q = pool.pos[g(i, j)];
                // The search covers the whole domain and practically any distance, because
                // AddInterp does not hand back the parameters of the data points.
                s.IteratePnt(cut, Q, Vec2<double>(s.UMin(), s.VMin()), Vec2<double>(s.UMax(), s.VMax()),
                             Range<double>{0, 1e30});
                EXPECT_LT(cut.dist, 1e-9) << kind << ": " << i << ", " << j;
            }
        ExpectPoolConsistent(s);
        // Interpolation gives inner control points a pool point too, so no index may be left at
        // -1.
        for (int i = 0; i < s.pntIdx.nRows; ++i)
            for (int j = 0; j < s.pntIdx.nCols; ++j) EXPECT_GE(s.pntIdx(i, j), 0);
        if (kind == 0) {
            // A corner control point coincides with its data point and reuses that index.
            EXPECT_EQ(s.pntIdx(s.LastRow(), s.LastCol()), g(R - 1, C - 1));
        }
    }
    // 2 × 2: the bilinear patch on the grid's own points.
    GridArray<int> q = PoolGrid(2, 2, [](int i, int j) { return Vec3<double>(i, j, i * j); });
    const int count = pool.Count();
    NurbsSurface<double> b(pool);
    ASSERT_TRUE(b.AddInterp(q));
    // A 2 × 2 grid already is the control net, so no new pool points may appear.
    EXPECT_EQ(pool.Count(), count);
    ExpectValues<double>(b.knotU, {0, 0, 1, 1}, 0);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(b.pntIdx(i, j), q(i, j));
    Vec3<double> M;
    b.CalcPnt(M, 0.5, 0.5);
    // The corner heights are 0, 0, 0 and 1, so the centre lies at their mean, 0.25.
    ExpectNear3(M, {0.5, 0.5, 0.25}, 1e-15);
    // Closed both ways: nothing.
    GridArray<int> t = PoolGrid(3, 3, Wavy);
    for (int j = 0; j < 3; ++j) t(2, j) = t(0, j);
    // Running after the row copy, this leaves the four corners with one common index and the grid
    // closed both ways.
    for (int i = 0; i < 3; ++i) t(i, 2) = t(i, 0);
    NurbsSurface<double> none(pool);
    EXPECT_FALSE(none.AddInterp(t));
    // A refused build must leave the surface empty.
    EXPECT_EQ(none.Pw.nRows, 0);
}

TEST_F(SurfaceBuild, GlobalSurfInterpHitsEveryPointAtItsParameters)
{
    GridArray<Vec3<double>> Q;
    Q.Alloc(5, 6);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 6; ++j) Q(i, j) = Wavy(i, j) + Vec3<double>(0.05 * i * j, 0, 0);
    // The extra term makes the spacing differ from row to row, so averaging the chord lengths over
    // the grid matters.
    BKnot<double> U, V;
    GridArray<Vec4<double>> Pw;
    ASSERT_TRUE(GlobalSurfInterp(Q, 3, 3, false, false, U, V, Pw));
    EXPECT_EQ(Pw.nRows, 5);
    EXPECT_EQ(Pw.nCols, 6);
    // The parameters: averaged chord lengths, as the knots were made from.
    DynamicArray<double> uk, vl;
    BKnot<double> U2, V2;
    // Fills uk with the parameters and U2 with the knots made from them; the parameters are needed
    // below to evaluate at each data point.
    U2.CalculateAveragedUKnot(uk, 3, false, 0, 0, Q);
    V2.CalculateAveragedVKnot(vl, 3, false, 0, 0, Q);
    ASSERT_EQ(U.Count(), U2.Count());
    // Exact equality is intended: both routes must do the same arithmetic, not just come close.
    for (int k = 0; k < U.Count(); ++k) EXPECT_EQ(U[k], U2[k]);
    for (int k = 0; k < V.Count(); ++k) EXPECT_EQ(V[k], V2[k]);
    // The one-sweep parameters are those of the knot vector's own averaging, closed too.
    for (int closed = 0; closed < 2; ++closed)
        for (int dir = 0; dir < 2; ++dir) {
            DynamicArray<double> a, b;
            BKnot<double> K1, K2;
            // The last argument picks the direction, true for u and false for v.
            ASSERT_TRUE(surf_detail::AveragedKnot(K1, a, 2, closed, Q, dir == 0));
            if (dir == 0) K2.CalculateAveragedUKnot(b, 2, closed, 0, 0, Q);
            else K2.CalculateAveragedVKnot(b, 2, closed, 0, 0, Q);
            ASSERT_EQ(a.Count(), b.Count());
            for (int k = 0; k < a.Count(); ++k) EXPECT_EQ(a[k], b[k]);
            ASSERT_EQ(K1.Count(), K2.Count());
            for (int k = 0; k < K1.Count(); ++k) EXPECT_EQ(K1[k], K2[k]);
        }
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 6; ++j) {
            Vec3<double> S;
            // SurfacePoint takes the highest row and column index, not the counts: 4 for 5 rows
            // and 5 for 6 columns.
            SurfacePoint(4, U, 5, V, Pw.rows, uk[i], vl[j], S);
            EXPECT_LT(Dist(S, Q(i, j)), 1e-10);
        }
    GridArray<Vec3<double>> one;
    one.Alloc(1, 3);
    // A single row gives no second point to interpolate in u. The call comes last because U, V and
    // Pw are its outputs.
    EXPECT_FALSE(GlobalSurfInterp(one, 1, 2, false, false, U, V, Pw));
}

TEST_F(SurfaceBuild, RuledAndTensorSurfaces)
{
    VectorArray<Vec3<double>, double> a = Points3<double>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    DynamicArray<int> ia, ib;
    pool.AddPntPos(ia, a);
    VectorArray<Vec3<double>, double> b = Points3<double>({{0, 0, 1}, {1, 1, 1}, {2, 0, 1}});
    pool.AddPntPos(ib, b);
    NurbsSegment<double> s1(pool.pos, ia, DynamicArray<double>(), 2, false);
    NurbsSegment<double> s2(pool.pos, ib, DynamicArray<double>(), 2, false);
    NurbsSurface<double> r(pool);
    // The segments run along u and become the two columns; v is linear between them, hence the
    // knots {0, 0, 1, 1}.
    r.Add2SegU(s1, s2, true);
    EXPECT_EQ(r.Pw.nRows, 3);
    EXPECT_EQ(r.Pw.nCols, 2);
    ExpectValues<double>(r.knotV, {0, 0, 1, 1}, 0);
    EXPECT_EQ(r.pntIdx(1, 1), ib[1]);
    Vec3<double> P, Q;
    r.CalcPnt(P, 0.3, 0.25);
    s1.CalcPnt(Q, 0.3);
    // s2 is s1 raised by 1, so at v = 0.25 the point lies above s1's point at height 0.25.
    ExpectNear3(P, {Q.x, Q.y, 0.25}, 1e-14);
    NurbsSurface<double> v(pool);
    // The same surface with the directions exchanged: each segment is now a row.
    v.Add2SegV(s1, s2, true);
    EXPECT_EQ(v.Pw.nRows, 2);
    EXPECT_EQ(v.pntIdx(1, 2), ib[2]);
    NurbsSurface<double> t(pool);
    // Uses only the segments' end points, so the middle control points drop out and the centre has
    // y = 0 where the curves themselves have 0.5.
    t.Add2SegUTensor(s1, s2, true);
    EXPECT_EQ(t.pntIdx(1, 0), ia[2]);
    EXPECT_EQ(t.pntIdx(0, 1), ib[0]);
    t.CalcPnt(P, 0.5, 0.5);
    ExpectNear3(P, {1, 0, 0.5}, 1e-15);
}

TEST_F(SurfaceBuild, CoonsPatchReproducesItsBoundaries)
{
    // A unit square whose edge at v = vmin bulges (degree 3, one interior knot).
    VectorArray<Vec3<double>, double> bottom =
        Points3<double>({{0, 0, 0}, {0.2, -0.3, 0.1}, {0.5, 0.2, 0.3}, {0.8, -0.2, 0}, {1, 0, 0}});
    DynamicArray<int> ib;
    pool.AddPntPos(ib, bottom);
    const int c2 = pool.AddPoint(Vec3<double>(1, 1, 0), 4), c3 = pool.AddPoint(Vec3<double>(0, 1, 0), 4);
    NurbsSegment<double> s1(pool.pos, ib, DynamicArray<double>(), 3, false);
    // s1 and s2 run along u, s3 and s4 along v from s1 to s2. The corners are shared by pool
    // index, so the four sides meet exactly.
    NurbsSegment<double> s2(pool.pos, c3, c2);
    NurbsSegment<double> s3(pool.pos, ib[0], c3);
    NurbsSegment<double> s4(pool.pos, ib[4], c2);
    // The boundaries of one direction share knots: raise s2 to s1's degree and knots.
    NurbsSurface<double> lift(pool);
    lift.Add2SegV(s2, s2, false);
    // Add2SegV put s2 along v; after the flip it runs along u, where the next steps work on it.
    lift.FlipNormal();
    ASSERT_TRUE(lift.DegreeElevateU(3));
    lift.knotU.ScaleParamRange(s1.StartT(), s1.EndT());
    KnotInsert<double> ins;
    // Collects the knots that s1 has and the lifted side lacks. Degree and range have to be
    // matched first, or the two vectors would not be comparable. One interior knot takes the cubic
    // from 4 to 5 control points.
    ins.AddKnot(lift.knotU, s1.knot);
    ASSERT_TRUE(lift.InsertKnotU(ins));
    VectorArray<Vec4<double>, double> pw2;
    DynamicArray<int> i2;
    for (int i = 0; i < lift.Pw.nRows; ++i) {
        // Both columns are copies of s2, so column 0 alone gives the refined side.
        pw2.Add(lift.Pw(i, 0), 8);
        i2.Add(lift.pntIdx(i, 0), 8);
    }
    NurbsSegment<double> s2c(pw2, lift.knotU, &i2);
    ASSERT_EQ(s2c.Count(), s1.Count());

    NurbsSurface<double> p(pool);
    ASSERT_TRUE(p.Patch(s1, s2c, s3, s4, nullptr));
    ASSERT_EQ(p.Pw.nRows, 5);
    // s3 and s4 are straight, so v stays linear and two columns are enough.
    ASSERT_EQ(p.Pw.nCols, 2);
    for (int k = 0; k <= 10; ++k) {
        const double t = k / 10.0;
        Vec3<double> P, Q;
        p.CalcPnt(P, t * p.UMax(), p.VMin());
        s1.CalcPnt(Q, t * s1.EndT());
        EXPECT_LT(Dist(P, Q), 1e-14);
        p.CalcPnt(P, t * p.UMax(), p.VMax());
        // Raising the degree and inserting knots change neither shape nor parameter, so the
        // straight side is still passed at uniform speed.
        ExpectNear3(P, {t, 1, 0}, 1e-14);
        p.CalcPnt(P, p.UMin(), t * p.VMax());
        ExpectNear3(P, {0, t, 0}, 1e-14);
        p.CalcPnt(P, p.UMax(), t * p.VMax());
        ExpectNear3(P, {1, t, 0}, 1e-14);
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.pntIdx(i, 0), ib[i]);
    EXPECT_EQ(p.pntIdx(0, 1), c3);
    EXPECT_EQ(p.pntIdx(4, 1), c2);
    ExpectPoolConsistent(p);

    // Four straight sides: the bilinear surface.
    NurbsSegment<double> b1(pool.pos, ib[0], ib[4]);
    NurbsSurface<double> q(pool);
    ASSERT_TRUE(q.Patch(b1, s2, s3, s4, nullptr));
    EXPECT_EQ(q.Pw.nRows, 2);
    EXPECT_EQ(q.Pw.nCols, 2);
    Vec3<double> M;
    q.CalcPnt(M, 0.5, 0.5);
    ExpectNear3(M, {0.5, 0.5, 0}, 1e-15);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_GE(q.pntIdx(i, j), 0);

    // With tangent lists the ruled parts become lofts; the indices of the boundary still hold.
    Container<VectorArray<Vec3<double>, double>> tans;
    // One list per side, owned by the container; lists left empty set no tangent for their side.
    for (int e = 0; e < 4; ++e) tans.Move(new VectorArray<Vec3<double>, double>(), 4);
    // Two vectors, one for each control point of the straight side b1.
    for (int i = 0; i < 2; ++i) tans[0]->Add(Vec3<double>(0, 0.2, 0), 4);
    NurbsSurface<double> tp(pool);
    ASSERT_TRUE(tp.Patch(b1, s2, s3, s4, &tans));
    // Two sections and one row of tangents are three conditions across v, which gives degree 2.
    EXPECT_EQ(tp.knotV.degree, 2);
    tp.CalcPnt(M, tp.UMin(), tp.VMin());
    ExpectNear3(M, {0, 0, 0}, 1e-14);
    tp.CalcPnt(M, tp.UMax(), tp.VMax());
    ExpectNear3(M, {1, 1, 0}, 1e-14);
}

TEST_F(SurfaceBuild, LoftDegreeRuleAndCollapsedRow)
{
    auto section = [&](double z, int apex) {
        VectorArray<Vec3<double>, double> pts = Points3<double>({{0, 0, z}, {1, 0.5, z}, {2, 0, z}});
        DynamicArray<int> idx;
        pool.AddPntPos(idx, pts);
        if (apex >= 0) {
            // The section starts on the shared pool point. This has to happen before the segment
            // is built, since the constructor takes its positions from the pool.
            idx[0] = apex;
            pool.pos[apex] = Vec3<double>(0, 0, 0);
        }
        return new NurbsSegment<double>(pool.pos, idx, DynamicArray<double>(), 2, false);
    };
    const VectorArray<Vec3<double>, double> none;
    Container<NurbsSegment<double>> two;
    two.Move(section(0, -1), 2);
    NurbsSurface<double> s(pool);
    // A single section spans no surface, so the loft refuses until a second one is added.
    EXPECT_FALSE(s._LoftRu(two, none, none, false, false));
    two.Move(section(1, -1), 2);
    ASSERT_TRUE(s._LoftRu(two, none, none, false, false));
    EXPECT_EQ(s.knotV.degree, 1);
    EXPECT_EQ(s.pntIdx(1, 0), two[0]->pnt[1]);
    EXPECT_EQ(s.pntIdx(2, 1), two[1]->pnt[2]);
    VectorArray<Vec3<double>, double> tan;
    for (int i = 0; i < 3; ++i) tan.Add(Vec3<double>(0, 0, 0.5), 4);
    NurbsSurface<double> t(pool);
    // One start tangent adds a control column to the two sections, giving 3 columns and degree 2.
    ASSERT_TRUE(t._LoftRu(two, tan, none, false, false));
    EXPECT_EQ(t.knotV.degree, 2);
    EXPECT_EQ(t.Pw.nCols, 3);
    // The tangent vector is itself the step from the first control column to the second, without
    // any scaling by the degree.
    ExpectNear3(t.Pw(1, 1).Cartesian() - t.Pw(1, 0).Cartesian(), {0, 0, 0.5}, 1e-12);
    Container<NurbsSegment<double>> three;
    const int apex = pool.AddPoint(Vec3<double>(0, 0, 0), 77, 4);
    three.Move(section(0, apex), 3);
    three.Move(section(1, -1), 3);
    three.Move(section(2, apex), 3);
    NurbsSurface<double> u(pool);
    ASSERT_TRUE(u._LoftRu(three, none, none, false, false));
    EXPECT_EQ(u.knotV.degree, 2);
    // The middle section starts at (0, 0, 1) on a point of its own, yet the row collapses because
    // the outer two sections share the apex.
    for (int j = 0; j < u.Pw.nCols; ++j) EXPECT_EQ(u.pntIdx(0, j), apex);  // same id at both ends
    Vec3<double> P;
    u.CalcPnt(P, u.UMax(), 0.5 * (u.VMin() + u.VMax()));
    // Only row 0 collapses; the opposite edge still runs from z = 0 to z = 2 and is at 1 halfway.
    EXPECT_NEAR(P.z, 1, 1e-12);
}

TEST_F(SurfaceBuild, ExtrudedCopyIsTranslatedInTwoPasses)
{
    NurbsSurface<double> src(pool);
    FillNet<double>(src, Clamped<double>(1, 2), Clamped<double>(1, 2), 2, 2,
                    [](int i, int j) { return Vec3<double>(i, j, 0.3 * i * j); });
    DynamicArray<BRay<double>> rays;
    // One ray for each pool point, in pool order, with its direction pointing to where that point
    // has to go.
    for (int k = 0; k < pool.Count(); ++k) rays.Add(BRay<double>(pool.pos[k], Vec3<double>(0, 0, 1)), 4);
    // The source's edge segments have to exist before AddExtruded is called with it.
    src.AllocEdgSeg();
    NurbsSurface<double> e(pool);
    EXPECT_EQ(e.AddExtruded(rays, src, 2.0), 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The copy owns no pool points at first; RefreshNewPnt below adds one for each of its
            // four control points.
            EXPECT_EQ(e.pntIdx(i, j), -1);
            const Vec3<double> P = e.Pw(i, j).Cartesian(), Q = src.Pw(i, j).Cartesian();
            ExpectNear3(P, {Q.x, Q.y, Q.z + 2}, 1e-14);
        }
    // Without a ray for every iso point nothing is built.
    NurbsSurface<double> no(pool);
    EXPECT_EQ(no.AddExtruded(DynamicArray<BRay<double>>(), src, 2.0), 0);
    EXPECT_EQ(no.Pw.nRows, 0);
    const int before = pool.Count();
    e.RefreshNewPnt();
    EXPECT_EQ(pool.Count(), before + 4);

    // A curved source: every iso point reaches its target, the curved edges keep their end
    // directions.
    NurbsSurface<double> c(pool);
    FillNet<double>(c, Clamped<double>(2, 3), Clamped<double>(2, 3), 3, 3, Wavy, WavyW);
    // The pool has grown since the first list was made, so the rays are built again over its full
    // length.
    rays.m_count = 0;
    for (int k = 0; k < pool.Count(); ++k) rays.Add(BRay<double>(pool.pos[k], Vec3<double>(0.2, 0.1, 1)), 4);
    c.AllocEdgSeg();
    NurbsSurface<double> d(pool);
    EXPECT_GT(d.AddExtruded(rays, c, 0.5), 1);
    Vec3<double> P, Q;
    d.CalcPnt(P, d.UMax(), d.VMax());
    c.CalcPnt(Q, c.UMax(), c.VMax());
    // The ray direction is scaled but not normalised: 0.5 × (0.2, 0.1, 1) = (0.1, 0.05, 0.5).
    ExpectNear3(P - Q, {0.1, 0.05, 0.5}, 1e-9);
}

}  // namespace
