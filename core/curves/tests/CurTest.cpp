// Single curves: offsets over the distance list, subdivision at equal arc lengths, cropping,
// freezing, end extension, end contact, the inside test and the colour and element rules.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "core/curves/Cur.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using V3 = Vec3<double>;

// Tests refer to points by their position in this list, so inserting or reordering points changes
// the curves built from it.
Points<double> Pool(std::initializer_list<V3> pts)
{
    Points<double> pool;
    for (const V3& p : pts) pool.AddPoint(p, 8);
    return pool;
}

// A polyline through pool points first … first + n - 1, closed back to first when asked.
void Poly(Cur& c, int first, int n, bool closed)
{
    // n points give n - 1 open segments. A failed ASSERT returns from this helper only; the
    // calling test carries on with a partly built curve.
    for (int j = 0; j + 1 < n; ++j) ASSERT_GE(c.AddLineSeg(first + j, first + j + 1, n), 0);
    if (closed) {
        // The closing segment runs from the last point back to the first, so Poly(c, 0, 4, true)
        // gives 0-1, 1-2, 2-3 and 3-0.
        ASSERT_GE(c.AddLineSeg(first + n - 1, first, n), 0);
    }
}

// A 4 x 2 rectangle, anticlockwise, with colour 7 and element 3. pool must stay declared before c,
// because members are constructed in that order and c is built from pool.
struct CurRectangle : ::testing::Test {
    Points<double> pool = Pool({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
    Cur c{pool, 7, 3};
    void SetUp() override { Poly(c, 0, 4, true); }
};

TEST_F(CurRectangle, OffsetOutwardsMovesEveryCornerAlongBothEdges)
{
    const double d = 0.5;
    Container<Cur> out;
    // Without a distance list every side takes d. The loop runs anticlockwise, so ORIENT_CW
    // selects the outer side: the corner (4, 0) goes to (4.5, -0.5).
    ASSERT_EQ(c.OffsetCurve(out, pool, d, nullptr, ORIENT_CW, WorldCSys(), 0, 1e-9), 1);
    ASSERT_EQ(out.Count(), 1);
    const Cur& o = *out[0];
    EXPECT_EQ(o.colour, 7);
    // The offset curve inherits the colour but not the element: 3 becomes -1.
    EXPECT_EQ(o.elemI, -1);
    ASSERT_EQ(o.segs.Count(), 4);
    EXPECT_TRUE(o.IsClosed());
    const V3 corners[4] = {{-d, -d, 0}, {4 + d, -d, 0}, {4 + d, 2 + d, 0}, {-d, 2 + d, 0}};
    for (int j = 0; j < 4; ++j) {
        ExpectNear3(StartOf(*o.segs[j]), corners[j], 1e-12);
        // The segment's own index must lead to the same corner, which shows that the new points
        // went into the caller's pool.
        ExpectNear3(pool.pos[(*o.segs[j])[0]], corners[j], 1e-12);
    }
}

TEST_F(CurRectangle, DistanceListByIdWithUnknownIdsTakingTheDistance)
{
    // The segments have no ids (-1): every one takes dist.
    DynamicArray<double> dists = Values<double>({0, 0});
    Container<Cur> out;
    EXPECT_EQ(c.OffsetCurve(out, pool, 0.5, &dists, ORIENT_CW, WorldCSys(), 0, 1e-9), 1);
    // With ids, the zero entries give no offset there: curves over the runs only.
    for (int j = 0; j < 4; ++j) c.segs[j]->id = j;
    // Entries are looked up by segment id: sides 0 and 2 move by 0.5, sides 1 and 3 do not, and
    // the fifth entry matches no segment. Sides 0 and 2 do not touch, yet one curve is expected.
    DynamicArray<double> some = Values<double>({0.5, 0, 0.5, 0, 9});
    Container<Cur> runs;
    EXPECT_EQ(c.OffsetCurve(runs, pool, 0.5, &some, ORIENT_CW, WorldCSys(), 0, 1e-9), 1);
    ASSERT_EQ(runs.Count(), 1);
    // Everything zero: nothing.
    DynamicArray<double> none = Values<double>({0, 0, 0, 0});
    Container<Cur> empty;
    EXPECT_EQ(c.OffsetCurve(empty, pool, 0.5, &none, ORIENT_CW, WorldCSys(), 0, 1e-9), 0);
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(CurRectangle, OffsetCurExplodeGivesTheNonZeroRuns)
{
    for (int j = 0; j < 4; ++j) c.segs[j]->id = j;
    c.segs[3]->id = -1;  // outside the list: no offset
    DynamicArray<double> d = Values<double>({1, 0, 1});
    DynamicArray<int> ids;
    Container<Cur> out;
    // There is no fallback distance here, so id -1 means no offset, whereas OffsetCurve gives such
    // a segment dist. Sides 0 and 2 are separated by side 1 on one way round and side 3 on the
    // other, hence two runs of one segment.
    c.OffsetCurExplode(out, d, ids);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0]->segs.Count(), 1);
    EXPECT_EQ(out[1]->segs.Count(), 1);
    // Unlike the result of OffsetCurve, a run keeps the element of its source curve.
    EXPECT_EQ(out[1]->elemI, 3);
}

TEST(CurTest, SubDivideGivesEqualParts)
{
    Points<double> pool = Pool({{0, 0, 0}, {3, 0, 0}, {3, 6, 0}});
    Cur c(pool, 1, 2);
    Poly(c, 0, 3, false);
    pool.IniRemap();
    Container<Cur> out;
    // The count applies to each segment, not to the whole curve: the legs of length 3 and 6 give
    // three parts of 1 and three of 2, not three parts of 3.
    c.SubDivide(out, pool, 3);
    ASSERT_EQ(out.Count(), 1);
    const Cur& d = *out[0];
    ASSERT_EQ(d.segs.Count(), 6);
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(d.segs[j]->CalcLength(), j < 3 ? 1.0 : 2.0, 1e-9) << j;
    ExpectNear3(EndOf(*d.segs[5]), {3, 6, 0}, 1e-12);
    // The cut lists are dropped, the record kept.
    ASSERT_TRUE(c.cuts);
    // A non-null cuts therefore does not mean that the curve has cuts; CutsCount has to be asked.
    EXPECT_EQ(c.CutsCount(), 0);

    Container<Cur> none;
    // A zero or negative count adds no curve.
    c.SubDivide(none, pool, 0);
    c.SubDivide(none, pool, -2);
    EXPECT_EQ(none.Count(), 0);
}

TEST(CurTest, EndsConnect)
{
    Points<double> pool = Pool({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {5, 5, 0}});
    Cur a(pool), startOnly(pool), endOnly(pool), both(pool);
    Poly(a, 0, 3, false);  // (0,0) → (2,0)
    ASSERT_GE(startOnly.AddLineSeg(3, 0, 1), 0);
    ASSERT_GE(endOnly.AddLineSeg(2, 3, 1), 0);
    ASSERT_GE(both.AddLineSeg(0, 3, 1), 0);
    ASSERT_GE(both.AddLineSeg(3, 2, 1), 0);
    // The result is a bit mask over the ends of a, not of the argument: 1 for a's start, 2 for a's
    // end. startOnly runs from (1, 1) to (0, 0), so it is its end that touches a's start.
    EXPECT_EQ(a.IsCurEndsConnectBB(startOnly, 1e-9), 1);
    EXPECT_EQ(a.IsCurEndsConnectBB(endOnly, 1e-9), 2);
    EXPECT_EQ(a.IsCurEndsConnectBB(both, 1e-9), 3);
    Cur far(pool);
    ASSERT_GE(far.AddLineSeg(3, 4, 1), 0);
    EXPECT_EQ(a.IsCurEndsConnectBB(far, 1e-9), 0);
    EXPECT_TRUE(a.IsCurSegEndsConnectBB(endOnly, 1e-9));
    EXPECT_FALSE(a.IsCurSegEndsConnectBB(far, 1e-9));
}

TEST(CurTest, ExtendCurveAlongTheTangentAndToARay)
{
    Points<double> pool = Pool({{0, 0, 0}, {1, 0, 0}});
    Cur c(pool);
    Poly(c, 0, 2, false);
    c.ExtendCurve(0.5, true, true);
    ExpectNear3(StartOf(*c.segs[0]), {-0.5, 0, 0}, 1e-12);
    ExpectNear3(EndOf(*c.segs[0]), {1.5, 0, 0}, 1e-12);
    // To the line x = 3.
    c.ExtendCurve(BRay<double>(V3(3, 5, 0), V3(0, 1, 0)), false, true, PAXIS_Z);
    ExpectNear3(EndOf(*c.segs[0]), {3, 0, 0}, 1e-12);
    // A ray parallel to the tangent leaves the curve as it is.
    const int before = pool.pos.m_count;
    c.ExtendCurve(BRay<double>(V3(0, 1, 0), V3(1, 0, 0)), true, true, PAXIS_Z);
    ExpectNear3(StartOf(*c.segs[0]), {-0.5, 0, 0}, 1e-12);
    ExpectNear3(EndOf(*c.segs[0]), {3, 0, 0}, 1e-12);
    // The call without an intersection must not leave unused points in the pool either.
    EXPECT_EQ(pool.pos.m_count, before);
}

TEST(CurTest, InsideLoop)
{
    Points<double> pool = Pool({{0, 0, 0},
                                {4, 0, 0},
                                {4, 4, 0},
                                {0, 4, 0},
                                {1, 1, 0},
                                {2, 1, 0},
                                {5, 1, 0},
                                {6, 1, 0},
                                {20, 20, 0},
                                {21, 20, 0}});
    Cur loop(pool);
    Poly(loop, 0, 4, true);
    Cur in(pool), across(pool), out(pool);
    ASSERT_GE(in.AddLineSeg(4, 5, 1), 0);
    // This segment lies wholly right of the square, but at a height between its bottom and top, so
    // the height alone cannot rule it out. The next one is clear of the square in both directions.
    ASSERT_GE(across.AddLineSeg(6, 7, 1), 0);
    ASSERT_GE(out.AddLineSeg(8, 9, 1), 0);
    EXPECT_TRUE(in.IsCurveInsideLoop(loop, 1e-9, PAXIS_Z));
    EXPECT_FALSE(across.IsCurveInsideLoop(loop, 1e-9, PAXIS_Z));
    EXPECT_FALSE(out.IsCurveInsideLoop(loop, 1e-9, PAXIS_Z));
    EXPECT_EQ(loop.CutsCount(), 0);
}

// Points near each side of a comb and round a wide circle, in the Front and Top planes: the probe
// leaves by the nearest side of the loop's box and still counts every tooth it passes; near the
// top of the circle it no longer runs along it.
TEST(CurTest, InsideLoopFromEverySide)
{
    const struct {
        double u, v;
        bool inComb;
    } comb[] = {
        {0.3, 5, true},  {4.5, 5.8, true}, {8.8, 3, true},   {6.5, 0.2, true},  {2.5, 0.5, true}, {6.5, 5.5, false},
        {2.5, 3, false}, {6.5, 3, false},  {-0.5, 3, false}, {4.5, 6.5, false}, {9.5, 3, false},  {4.5, -0.5, false},
    };
    // A base of height 1 carries teeth over u = 0 to 1, 4 to 5 and 8 to 9, rising to 6. A point
    // such as (2.5, 3) is inside the box but in a gap, so it is outside the loop.
    const double combCorners[][2] = {{0, 0}, {9, 0}, {9, 6}, {8, 6}, {8, 1}, {5, 1},
                                     {5, 6}, {4, 6}, {4, 1}, {1, 1}, {1, 6}, {0, 6}};
    const double r = 30, kPi = 3.141592653589793;
    for (e_PAxis axis : {PAXIS_Z, PAXIS_Y}) {
        // The table is written in (u, v) and mapped to the two coordinates of the plane seen along
        // axis, so both views test the same shapes.
        const int x = xpaxis[axis], y = ypaxis[axis];
        const auto at = [&](double u, double v) {
            V3 p(0, 0, 0);
            p[x] = u;
            p[y] = v;
            return p;
        };
        // A short probe curve across (u, v).
        const auto inside = [&](Cur& loop, Points<double>& pool, double u, double v) {
            // The half width of 0.05 is below the smallest clearance in the table, 0.2, so the
            // short curve stays on one side of the loop. Its points are appended, which leaves the
            // loop's indices valid.
            const int a = pool.AddPoint(at(u - 0.05, v), 8), b = pool.AddPoint(at(u + 0.05, v), 8);
            Cur c(pool);
            EXPECT_GE(c.AddLineSeg(a, b, 1), 0);
            return c.IsCurveInsideLoop(loop, 1e-6, axis);
        };
        Points<double> pool;
        Cur loop(pool);
        for (const auto& q : combCorners) pool.AddPoint(at(q[0], q[1]), 16);
        Poly(loop, 0, 12, true);
        for (const auto& c : comb)
            EXPECT_EQ(inside(loop, pool, c.u, c.v), c.inComb) << c.u << " " << c.v << " " << axis;
        EXPECT_EQ(loop.CutsCount(), 0);

        // The circle as a 256-gon; points 0.3 inside and outside it all round.
        Points<double> ring;
        Cur circle(ring);
        for (int k = 0; k < 256; ++k)
            ring.AddPoint(at(r * std::cos(2 * kPi * k / 256), r * std::sin(2 * kPi * k / 256)), 256);
        Poly(circle, 0, 256, true);
        for (int k = 0; k < 36; ++k) {
            // The angles are 2.5, 12.5, 22.5 degrees and so on. The sides of the 256-gon dip only
            // about 0.002 inside the true circle, so a 0.3 margin decides each case clearly.
            const double a = 2 * kPi * (k + 0.25) / 36;
            EXPECT_TRUE(inside(circle, ring, (r - 0.3) * std::cos(a), (r - 0.3) * std::sin(a))) << k << " " << axis;
            EXPECT_FALSE(inside(circle, ring, (r + 0.3) * std::cos(a), (r + 0.3) * std::sin(a))) << k << " " << axis;
        }
        EXPECT_EQ(circle.CutsCount(), 0);
    }
}

TEST(CurTest, CropCloneAndFreezeKeepTheElement)
{
    Points<double> pool = Pool({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    Cur c(pool, 4, 9);
    Poly(c, 0, 3, false);
    Container<Cur> out;
    // The parameters are relative to the segment: 0.25 and 0.75 of the leg from x = 0 to x = 2
    // give 0.5 and 1.5.
    c.CropSegment(out, pool, 0, 0.25, 0.75);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0]->elemI, 9);
    EXPECT_EQ(out[0]->colour, 4);
    ExpectNear3(StartOf(*out[0]->segs[0]), {0.5, 0, 0}, 1e-12);
    ExpectNear3(pool.pos[(*out[0]->segs[0])[1]], {1.5, 0, 0}, 1e-12);
    // The caller owns the clone and deletes it. Cloned into the same pool, its second segment
    // still ends at index 2, so the points are shared.
    Cur* k = c.Clone(pool);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->elemI, 9);
    EXPECT_EQ((*k->segs[1])[1], 2);
    delete k;
    // A polyline does not freeze.
    EXPECT_FALSE(c.Freeze(out, pool, 4, 4));
    EXPECT_EQ(c.CalculateCPDrawPosition(0, 1, 0.1).x, 2 - 0.1);
    EXPECT_TRUE(c.IsCurveOnCS(WorldCSys(), 1e-12));
    // An open curve has an orientation too: this one turns left at (2, 0).
    EXPECT_EQ(c.CalculateCurveACWOrient(WorldCSys()), ORIENT_ACW);
}

TEST(CurTest, DivideFromCutsAndExportCutPoints)
{
    Points<double> pool = Pool({{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}});
    Cur a(pool, 2, 5), b(pool);
    Poly(a, 0, 2, false);
    Poly(b, 2, 2, false);
    // Both curves need their cut records before CutCurveBB, which works on the two objects held in
    // cuts.
    a.IniCutCur();
    b.IniCutCur();
    Container<Index> links;
    a.cuts.Obj()->CutCurveBB(links, *b.cuts.Obj(), PAXIS_Z, 1e-9);
    VectorArray<V3, double> pts;
    Container<CurPick<double>> picks;
    // The curves cross once, at (1, 0). The pick holds the index of its point in pts, so the two
    // outputs belong together.
    EXPECT_EQ(a.ExportCutPoints(pts, 0, &picks), 1);
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_EQ(picks[0]->EdgPntI(), 0);
    ExpectNear3(pts[0], {1, 0, 0}, 1e-12);
    pool.IniRemap();
    Container<Cur> out;
    // The single cut at x = 1 splits the segment in two. The pieces keep colour 2 but lose element
    // 5, unlike cropped or cloned curves.
    EXPECT_TRUE(a.DivideFromCuts(out, pool, true, 1e-9));
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0]->colour, 2);
    EXPECT_EQ(out[0]->elemI, -1);
}

}  // namespace
