// Straight segments and the members every segment kind shares.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using V3 = Vec3<double>;
using Line = LineSegment<double>;
using Seg = BaseSegment<double>;

// Checks lines through their end points, their pool indices and the functions of the base segment,
// mostly on axis-aligned segments whose results can be worked out by hand. This helper builds the
// segments: i0 and i1 are the pool indices read back as s[0] and s[1], and -1 stands for an end
// without a pool point. Tests that leave the indices out are purely geometric; the others follow
// how indices are shared, replaced or dropped.
Line L(V3 a, V3 b, int i0 = -1, int i1 = -1, int id = -1) { return Line(a, b, i0, i1, id); }

// Compares without a tolerance, which works because the expected coordinates are small integers or
// binary fractions such as 0.25. A NaN coordinate fails, since NaN never equals itself.
void ExpectExact(const V3& a, const V3& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

TEST(LineSegmentTest, RectAndPolyLine)
{
    Container<Seg> rect;
    Line::RectCS(rect, 2);
    ASSERT_EQ(rect.Count(), 4);
    const V3 c[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        const Seg& s = *rect[i];
        ExpectExact(s.StartCP(), c[i]);
        // The modulo wraps the fourth side back to corner 0, so the outline has to close exactly.
        ExpectExact(s.EndCP(), c[(i + 1) % 4]);
        EXPECT_EQ(s[0], -1);
        EXPECT_EQ(s[1], -1);
        EXPECT_EQ(s.id, -1);
        EXPECT_TRUE(s.box.IsValid());
    }

    Container<Seg> poly;
    VectorArray<V3, double> pts = Points3<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // With the closing flag, three points give three segments, the last running from (1, 1, 0)
    // back to the origin. A single point gives none, even when closed.
    Line::PolyLine(poly, pts, true);
    ASSERT_EQ(poly.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(poly[i]->id, i);
    ExpectExact(poly[2]->EndCP(), V3(0, 0, 0));
    Container<Seg> one;
    Line::PolyLine(one, Points3<double>({{0, 0, 0}}), true);
    EXPECT_EQ(one.Count(), 0);
}

TEST(LineSegmentTest, LockAndAlignByPoolIndex)
{
    Line a = L({0, 0, 0}, {1, 0, 0}, 3, 7), b = L({1, 0, 0}, {2, 0, 0}, -1, 4);
    // Lock makes the end of the first segment and the start of the second share one index. Here
    // b's unset start takes 7 and the result is true; the repeated call finds 7 on both sides,
    // changes nothing and returns false.
    EXPECT_TRUE(Seg::Lock(a, b));
    EXPECT_EQ(b[0], 7);
    EXPECT_FALSE(Seg::Lock(a, b));
    Line c = L({0, 0, 0}, {1, 0, 0}, 3, -1), d = L({1, 0, 0}, {2, 0, 0}, 7, 4);
    EXPECT_TRUE(Seg::Lock(c, d));
    EXPECT_EQ(c[1], 7);
    Line e = L({0, 0, 0}, {1, 0, 0}, 3, 7), f = L({1, 0, 0}, {2, 0, 0}, 9, 4);
    // Both ends are set but differ, 7 against 9: the first segment's index wins.
    EXPECT_TRUE(Seg::Lock(e, f));
    EXPECT_EQ(f[0], 7);
    EXPECT_EQ(e[1], 7);

    Line g = L({0, 0, 0}, {1, 0, 0}, 3, 5), h = L({0, 0, 0}, {2, 0, 0}, 3, 8);
    // Both lines start at pool point 3, so g is turned round to run 5 to 3 and its end meets h's
    // start. Without a common index, as with i and j below, nothing is changed.
    EXPECT_TRUE(Seg::Align(g, h));
    EXPECT_EQ(g[0], 5);
    EXPECT_EQ(g[1], 3);
    EXPECT_EQ(h[0], 3);
    EXPECT_EQ(h[1], 8);
    Line i = L({0, 0, 0}, {1, 0, 0}, 1, 2), j = L({0, 0, 0}, {2, 0, 0}, 3, 4);
    EXPECT_FALSE(Seg::Align(i, j));
    EXPECT_EQ(i[0], 1);
}

TEST(LineSegmentTest, GeometricEqualityIsStrictForLinesOnly)
{
    const double tol = 0.5;
    Line a = L({0, 0, 0}, {1, 0, 0}), b = L({0, 0, 0}, {1.5, 0, 0}), c = L({0, 0, 0}, {1.25, 0, 0});
    // The ends lie exactly 0.5 apart, equal to the tolerance, and a line refuses that; 0.25 apart
    // passes. All these values are exact in binary, so the limit itself is tested.
    EXPECT_FALSE(Seg::IsEqualFwd(a, b, tol));
    EXPECT_TRUE(Seg::IsEqualFwd(a, c, tol));
    Line r = L({1.25, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(Seg::IsEqualRev(a, r, tol));

    auto pw1 = Net<double>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    auto pw2 = Net<double>({{0, 0, 0}, {1, 1.5, 0}, {2, 0, 0}});
    NurbsSegment<double> n1(pw1, Knots<double>(2, {0, 0, 0, 1, 1, 1}), nullptr);
    NurbsSegment<double> n2(pw2, Knots<double>(2, {0, 0, 0, 1, 1, 1}), nullptr);
    // The middle control points also differ by exactly 0.5, yet NURBS segments accept a distance
    // equal to the tolerance.
    EXPECT_TRUE(Seg::IsEqualFwd(n1, n2, tol));
    EXPECT_FALSE(Seg::IsEqualFwd(n1, n2, 0.25));
}

TEST(LineSegmentTest, ExtendMoveKAndTeleport)
{
    struct Case {
        int end;
        V3 start, finish;
    };
    const Case cases[] = {{0, {0, 0, 0}, {3, 0, 0}}, {1, {-1, 0, 0}, {2, 0, 0}}, {2, {0, 0, 0}, {2, 0, 0}}};
    for (const Case& k : cases) {
        Line s = L({0, 0, 0}, {2, 0, 0});
        // Extending by 1 moves the finish from 2 to 3 for order 0 and the start from 0 to -1 for
        // order 1; order 2 leaves the line as it was.
        s.Extend(1, e_Order(k.end));
        ExpectExact(s.StartCP(), k.start);
        ExpectExact(s.EndCP(), k.finish);
    }

    Line m = L({0, 0, 0}, {4, 0, 0});
    m.MoveK({0, 0, 1}, 0, 2);
    ExpectExact(m.StartCP(), {0, 0, 0});
    ExpectExact(m.EndCP(), {4, 0, 2});

    Line t = L({0, 0, 0}, {1, 0, 0}, 4, 5);
    t.Teleport2Pnt({5, 5, 0}, {5, 7, 0}, {0, 0, 1});
    ExpectExact(t.StartCP(), {5, 5, 0});
    ExpectExact(t.EndCP(), {5, 7, 0});
    // The moved end no longer lies at its old pool point, so the index is dropped. The refused
    // move below keeps index 4.
    EXPECT_EQ(t[0], -1);

    // Coincident ends, or an up vector along the chord: unchanged.
    Line z = L({1, 1, 1}, {1, 1, 1}, 4, 5);
    z.Teleport2Pnt({5, 5, 0}, {5, 7, 0}, {0, 0, 1});
    ExpectExact(z.StartCP(), {1, 1, 1});
    EXPECT_EQ(z[0], 4);
    Line u = L({0, 0, 0}, {0, 0, 1});
    u.Teleport2Pnt({5, 5, 0}, {5, 7, 0}, {0, 0, 1});
    ExpectExact(u.EndCP(), {0, 0, 1});
    EXPECT_FALSE(u.IsNaN());
}

TEST(LineSegmentTest, EndMatchingLimitsAndFrames)
{
    Line s = L({0, 0, 0}, {1, 0, 0});
    // The result is 0 when the two points match start and end in order, 1 when they match swapped
    // and -1 when they do not match.
    EXPECT_EQ(s.IsEqualEndCP({1, 0, 0}, {0, 0, 0}, PAXIS_NONE, 1e-9), 1);
    EXPECT_EQ(s.IsEqualEndCP({0, 0, 0}, {1, 0, 0}, PAXIS_NONE, 1e-9), 0);
    EXPECT_EQ(s.IsEqualEndCP({0, 0, 5}, {1, 0, -3}, PAXIS_NONE, 1e-9), -1);
    // Along PAXIS_Z the z offsets 5 and -3 are ignored, so the points that failed above now match.
    EXPECT_EQ(s.IsEqualEndCP({0, 0, 5}, {1, 0, -3}, PAXIS_Z, 1e-9), 0);

    EXPECT_EQ(s.CalcLimitT(-0.5), 0);
    EXPECT_EQ(s.CalcLimitT(0.3), 0.3);
    EXPECT_EQ(s.CalcLimitT(7), 1);
    V3 p;
    // CalcPnt does not clamp: t = 1.5 runs on past the end, where CalcLimitT would have stopped at
    // 1.
    s.CalcPnt(p, 1.5);
    ExpectExact(p, {1.5, 0, 0});

    BRay<double> r;
    r.direction = V3(9, 9, 9);
    s.CalcPerpOffsetCS(r, 0, 2, ORIENT_ACW, nullptr);
    ExpectExact(r.origin, {0, 2, 0});
    ExpectExact(r.direction, {1, 0, 0});

    VectorArray<V3, double> out;
    // A straight piece needs just its two limits, however many divisions are asked for.
    s.CalcSpanDivPoints(out, 0.25, 0.75, 8);
    ASSERT_EQ(out.m_count, 2);
    ExpectExact(out.m_array[0], {0.25, 0, 0});
    ExpectExact(out.m_array[1], {0.75, 0, 0});

    SurfPick<double> pick(0, 0, 0, GeomPick<double>::kNoT);
    // A pick without a parameter goes to end 0. With one, the nearer end is taken, and the tie at
    // 0.5 goes to end 1.
    s.CalcPickAlignToEnd(pick);
    EXPECT_EQ(pick.EdgPntI(), 0);
    pick.SetEdgT(0.5);
    s.CalcPickAlignToEnd(pick);
    EXPECT_EQ(pick.EdgPntI(), 1);
    pick.SetEdgT(0.49);
    s.CalcPickAlignToEnd(pick);
    EXPECT_EQ(pick.EdgPntI(), 0);

    Container<EdgSpot<double>> spots;
    s.CalcEdgSpots(spots, {0, 0, 1});
    ASSERT_EQ(spots.Count(), 2);
    ExpectExact(spots[1]->pos, {1, 0, 0});
    ExpectExact(spots[1]->tan, {1, 0, 0});
    // The side is tangent cross up: (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
    ExpectExact(spots[1]->side, {0, -1, 0});
    EXPECT_FALSE(spots[1]->hasDir);
}

TEST(LineSegmentTest, SearchesClampToTheSegment)
{
    Line s = L({0, 0, 0}, {2, 0, 0});
    DistCut<double> cut;
    // The unclamped foot would be at t = 3/2, so the answer is the end at t = 1, sqrt(1 + 1) away.
    // The same search with a reach of 1 fails because 1.414 is beyond it.
    ASSERT_TRUE(s.IteratePnt(cut, {3, 1, 0}, 10, 1e-10));
    EXPECT_EQ(cut.t, 1);
    ExpectExact(*cut.point, {2, 0, 0});
    EXPECT_NEAR(cut.dist, std::sqrt(2.0), 1e-15);
    EXPECT_FALSE(s.IteratePnt(cut, {3, 1, 0}, 1, 1e-10));
    ASSERT_TRUE(s.IteratePntAxis(cut, {-1, 1, 7}, PAXIS_Z, 10, 1e-10));
    EXPECT_EQ(cut.t, 0);
    EXPECT_FALSE(s.IteratePntAxis(cut, {1, 1, 0}, PAXIS_X, 10, 1e-10));  // seen end-on

    Container<DistCut<double>> feet;
    // The foot is at t = 1.5/2 = 0.75. This search does not clamp: x = 5 lies off the segment, so
    // the second call returns false and leaves the earlier result in the container.
    ASSERT_TRUE(s.CalcNearPerp(feet, {}, BRay<double>({1.5, 3, 0}, {0, 0, -1}), PAXIS_Z));
    ASSERT_EQ(feet.Count(), 1);
    EXPECT_EQ(feet[0]->t, 0.75);
    ExpectExact(*feet[0]->point, {1.5, 0, 0});
    EXPECT_FALSE(s.CalcNearPerp(feet, {}, BRay<double>({5, 3, 0}, {0, 0, -1}), PAXIS_Z));
    EXPECT_EQ(feet.Count(), 1);
}

TEST(LineSegmentTest, DivideTakesTheCutsPoolIndices)
{
    Line s = L({0, 0, 0}, {3, 0, 0}, 10, 11, 6);
    Container<DistCut<double>> cuts;
    Index i1(20), i2(-5);
    cuts.Move(new DistCut<double>(V3(1, 0, 0), 1.0 / 3), 2);
    cuts.Move(new DistCut<double>(V3(2, 0, 0), 2.0 / 3), 2);
    cuts[0]->link = i1.ThisSL()->Obj();
    // A negative linked index counts as no pool point: -5 arrives as -1 on both pieces that meet
    // at this cut.
    cuts[1]->link = i2.ThisSL()->Obj();
    Container<Seg> out;
    s.Divide(out, cuts, SEGDIV_EXACT);
    ASSERT_EQ(out.Count(), 3);
    const int idx[3][2] = {{10, 20}, {20, -1}, {-1, 11}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out[k]->id, 6);
        EXPECT_EQ((*out[k])[0], idx[k][0]);
        EXPECT_EQ((*out[k])[1], idx[k][1]);
    }
    ExpectExact(out[1]->StartCP(), {1, 0, 0});
    ExpectExact(out[1]->EndCP(), {2, 0, 0});
}

TEST(LineSegmentTest, ChainPoolPointsShareTheJoints)
{
    Container<Seg> chain;
    Line::RectCS(chain, 2);
    Points<double> pool;
    Seg::RefreshNewPnt(pool, chain, true);
    // Eight segment ends share four pool points, because each joint, including the closing one, is
    // added once.
    EXPECT_EQ(pool.Count(), 4);
    for (int j = 0; j < 4; ++j) {
        const Seg& s = *chain[j];
        EXPECT_EQ(s[1], (*chain[(j + 1) % 4])[0]);
        for (int i = 0; i < 2; ++i) {
            V3 c;
            s.CalcCP(c, i);
            ExpectExact(pool.pos.m_array[s[i]], c);
        }
    }
    EXPECT_TRUE(Seg::IsClosed(chain, 1e-9));

    VectorArray<V3, double> cps;
    Seg::ExportCP(cps, chain, true);
    EXPECT_EQ(cps.m_count, 4);
    VectorArray<V3, double> div;
    Seg::CalcIsoDivPoints(div, chain, 1, true, true);
    EXPECT_EQ(div.m_count, 4);

    // Dragging moves each selected pool point once.
    for (int k = 0; k < pool.Count(); ++k) pool.elemI.m_array[k] = k;
    const V3 d(0, 0, 1);
    Pair<int, int> r = chain[0]->ReposFootPnt(pool, d, V3(0, 0, 0), 0.5);
    EXPECT_EQ(r.first, (*chain[0])[0]);
    // This side shares (1, -1, 0) with the one just dragged. Moving a point resets its elemI entry
    // to -1, so the second call skips it and its z ends at 1, not 2.
    chain[1]->ReposFootPnt(pool, d, V3(0, 0, 0), 0.5);
    ExpectExact(pool.pos.m_array[(*chain[1])[0]], {1, -1, 1});
    ExpectExact(pool.pos.m_array[(*chain[1])[1]], {1, 1, 1});
    EXPECT_EQ(pool.elemI.m_array[(*chain[1])[0]], -1);
}

TEST(LineSegmentTest, MergeAndLengths)
{
    Points<double> pool;
    pool.AddPoint({0, 0, 0}, 1);
    pool.AddPoint({1, 0, 0}, 1);
    pool.AddPoint({1, 1e-12, 0}, 1);
    Line s(pool.pos, 0, 2);
    DynamicArray<int> cand = Values<int>({1});
    // Pool point 2 lies 1e-12 from candidate 1, within the tolerance. The segment takes over index
    // 1 and also its exact position, so the stray 1e-12 in y disappears.
    EXPECT_EQ(Seg::Merge(pool, s, cand, 1e-9), 1);
    EXPECT_EQ(s[1], 1);
    ExpectExact(s.EndCP(), {1, 0, 0});

    Line t = L({0, 0, 0}, {4, 0, 0});
    DynamicArray<double> ts;
    // Four equal parts give only the three inner parameters; 0 and 1 are not listed.
    t.CalculateSegLengthSubDivT(ts, 4);
    ExpectValues<double>(ts, {0.25, 0.5, 0.75}, 1e-15);
    Container<Seg> pieces;
    t.SubDivide(pieces, 4, SEGDIV_EXACT);
    ASSERT_EQ(pieces.Count(), 4);
    ExpectExact(pieces[3]->StartCP(), {3, 0, 0});
}

}  // namespace
