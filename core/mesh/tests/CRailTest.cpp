// Frames along polyline rails, sizes from handles, and the swept tube with its caps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/CRail.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

// Compares per axis, so tol bounds the error of x, y and z separately, not the distance. A tol of
// 0 demands equal values, as for the frame origins, which must be the pool points unrounded.
void ExpectNear(const V3& a, const V3& b, double tol, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// False for NaN as well as for either infinity; EXPECT_NEAR on a single value would need a known
// answer, which the degenerate rails do not have.
bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A polyline rail over pool points; closing it reuses point 0 as the last vertex.
struct Rail {
    Points<double> pool;
    // Must stay declared after pool: members are initialised in declaration order, and cur is
    // built from pool. Destruction runs backwards, so pool outlives cur.
    Cur cur{pool};
    CRail rail;

    // Points first, then segments, then frames: the segments index into pool.pos, and
    // AllocCoordSys reads the finished curve. No sizes are set here, so a test that sweeps has to
    // call SetDimAll or SetDimAngleFromHnd itself.
    Rail(std::initializer_list<V3> pts, bool closedRail)
    {
        for (const V3& p : pts) pool.AddPoint(p, 8);
        const int n = pool.pos.m_count;
        // For an empty list n is 0 and segs is -1, so the loop below does not run and the modulo
        // by n is never evaluated.
        const int segs = closedRail ? n : n - 1;
        // The modulo matters only for the closing segment: four closed points give 0-1, 1-2, 2-3
        // and 3-0, while an open rail stops at 2-3.
        for (int i = 0; i < segs; ++i) cur.MoveSegBB(new LineSegment<double>(pool.pos, i, (i + 1) % n), true, false, 4);
        rail.AllocCoordSys(cur, 0);
    }
};

// The unit square around the origin, anticlockwise.
VectorArray<V2, double> Square(double h = 0.5) { return mesh_test::Pts2<double>({{-h, -h}, {h, -h}, {h, h}, {-h, h}}); }

TEST(CRail, StraightJointHasNoMiterAndStartXFromWorldY)
{
    Rail r({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    ASSERT_EQ(r.rail.FrameCount(), 3);
    EXPECT_FALSE(r.rail.closed);
    for (int i = 0; i < 3; ++i) {
        // Exact comparison: at a joint with no turn the miter has to be the zero vector itself,
        // not merely a short one.
        EXPECT_EQ(r.rail.miters[i], V3(0, 0, 0)) << i;
        ExpectNear(r.rail.frames[i].I, V3(0, 1, 0), 1e-15, "X");  // |Z.x| >= 0.707
        // J completes a right-handed frame, K x I: (1,0,0) x (0,1,0) = (0,0,1).
        ExpectNear(r.rail.frames[i].J, V3(0, 0, 1), 1e-15, "Y");
        ExpectNear(r.rail.frames[i].K, V3(1, 0, 0), 1e-15, "Z");
        ExpectNear(r.rail.frames[i].origin, V3(i, 0, 0), 0, "origin");
    }
    // Along Y the seed is world X.
    Rail y({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, false);
    ExpectNear(y.rail.frames[0].I, V3(1, 0, 0), 1e-15, "X along Y");
}

TEST(CRail, RightAngleBendBisectsAndKeepsTheWalls)
{
    Rail r({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    ASSERT_EQ(r.rail.FrameCount(), 3);
    const double s = std::sqrt(0.5);
    // The joint's K halves the turn: (1,0,0) + (0,1,0) normalised is (s, s, 0).
    ExpectNear(r.rail.frames[1].K, V3(s, s, 0), 1e-15, "bisecting Z");
    // For a wall to stay 0.5 from both legs, its corner at the joint must lie 0.5 * 1.41421 =
    // 0.70711 out along the miter direction, which is the offset (-0.5, 0.5).
    EXPECT_NEAR(r.rail.miters[1].Length(), 1.4142135623730951, 1e-15);
    ExpectNear(r.rail.miters[1] / r.rail.miters[1].Length(), V3(-s, s, 0), 1e-15, "miter direction");
    // Seeded from the bend plane: X = Z0 x Z1, and carried through the bend.
    ExpectNear(r.rail.frames[0].I, V3(0, 0, 1), 1e-15, "start X");
    // The end frame has no second leg to bisect with, so its K is the direction of the last leg
    // alone.
    ExpectNear(r.rail.frames[2].K, V3(0, 1, 0), 1e-15, "end Z");
    ExpectNear(r.rail.frames[2].I, V3(0, 0, 1), 1e-15, "end X");

    FakeElements host;
    Polys out(host);
    GridArray<int> grid;
    DynamicArray<PlanarUVCS<double>> caps;
    r.rail.SetDimAll(V2(1, 1));
    EXPECT_TRUE(r.rail.ExtrudeShapePnts(out, grid, caps, Square(), true, V2(0, 0), false, true));
    ASSERT_EQ(grid.nRows, 3);
    // A closed shape of 4 points takes 5 columns, the last repeating the first so that the fourth
    // side can be built like the others.
    ASSERT_EQ(grid.nCols, 5);
    const VectorArray<V3, double>& p = out.pnts.pos;
    for (int k = 0; k < 4; ++k) {
        // The walls run parallel to each leg: into the joint along X, out of it along Y.
        const V3 a = p[grid.rows[1][k]] - p[grid.rows[0][k]];
        const V3 b = p[grid.rows[2][k]] - p[grid.rows[1][k]];
        EXPECT_NEAR(a.y, 0, 1e-14) << k;
        EXPECT_NEAR(a.z, 0, 1e-14) << k;
        EXPECT_NEAR(b.x, 0, 1e-14) << k;
        EXPECT_NEAR(b.z, 0, 1e-14) << k;
        // So the section keeps its half-width 0.5 from each leg.
        EXPECT_NEAR(std::fabs(p[grid.rows[1][k]].z), 0.5, 1e-14) << k;
        EXPECT_NEAR(std::fabs(p[grid.rows[2][k]].x - 1), 0.5, 1e-14) << k;
    }
    // The repeated column holds the same point index, not a copy of the point. That is why 3 rows
    // of 5 columns need just 12 points, and the tube is joined along its seam.
    EXPECT_EQ(grid.rows[1][4], grid.rows[1][0]);
    EXPECT_EQ(out.pnts.pos.m_count, 12);
    // Two spans between three frames, four sides each, and no caps because the flag before the
    // last is false. The last flag is true here and puts the polygons in group 8; the sweeps that
    // pass false get group 1.
    ASSERT_EQ(out.pols.Count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out.pols[i]->polGroup, 8);
}

TEST(CRail, FrameRotations)
{
    CSys<double> prev = mesh_test::FrameXY();
    CSys<double> out = prev;
    out.origin = V3(5, 6, 7);
    // The turn that takes the first vector to the second is applied to the axes of prev. The
    // second has length 2, so the lengths of the vectors do not matter.
    CRail::rotCOORDSYS(out, prev, V3(1, 0, 0), V3(0, 2, 0));  // a quarter turn about Z
    ExpectNear(out.I, V3(0, 1, 0), 1e-15, "I");
    ExpectNear(out.J, V3(-1, 0, 0), 1e-15, "J");
    ExpectNear(out.K, V3(0, 0, 1), 1e-15, "K");
    // Only the axes come from prev; out keeps the origin it had, so a caller can place the frame
    // before turning it.
    EXPECT_EQ(out.origin, V3(5, 6, 7));

    CRail::rotCOORDSYS(out, prev, V3(1, 0, 0), V3(-1, 0.0005, 0));  // a half-turn
    EXPECT_EQ(out.I, V3(-1, 0, 0));
    EXPECT_EQ(out.K, V3(0, 0, -1));
    CRail::rotCOORDSYS(out, prev, V3(1, 0, 0), V3(1, 0.0005, 0));  // below 0.001 rad
    EXPECT_EQ(out.I, V3(1, 0, 0));
    // A zero vector has no direction and so no angle. Dividing by its length would give NaN, which
    // the exact comparison below would catch, since NaN equals nothing.
    CRail::rotCOORDSYS(out, prev, V3(1, 0, 0), V3(0, 0, 0));  // a zero vector
    EXPECT_EQ(out.J, V3(0, 1, 0));

    // Three angles: about rot's X, then Y, then Z.
    const double q = std::numbers::pi / 2;
    const double xThenZ[3] = {q, 0, q};
    CRail::rotCOORDSYS(out, prev, prev, 0, xThenZ);
    ExpectNear(out.I, V3(0, 1, 0), 1e-15, "I");
    ExpectNear(out.J, V3(0, 0, 1), 1e-15, "J");
    ExpectNear(out.K, V3(1, 0, 0), 1e-15, "K");
}

// Parallel arrays: one index names a handle's position, size and angle, so they must grow
// together, as Add does. The index lists passed to SetDimAngleFromHnd refer to these positions.
struct Handles {
    VectorArray<V3, double> pos;
    VectorArray<V2, double> dim;
    DynamicArray<double> angle;
    void Add(const V3& p, const V2& d, double a)
    {
        pos.Add(p, 4);
        dim.Add(d, 4);
        angle.Add(a, 4);
    }
};

TEST(CRail, HandleSizesInterpolateAndFillUnreachedFrames)
{
    // The frames lie at x = 0 to 4, so a handle's x is also the number of the frame it sits on.
    Rail r({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, false);
    Handles h;
    h.Add({0, 0, 0}, {1, 1}, 0);    // 0
    h.Add({4, 0, 0}, {5, 9}, 0.4);  // 1
    h.Add({1, 0, 0}, {2, 2}, 0.1);  // 2
    h.Add({9, 0, 0}, {7, 7}, 0.7);  // 3: on no frame
    h.Add({3, 0, 0}, {3, 3}, 0.3);  // 4
    struct Case {
        const char* what;
        // Mode 1 spans from the first to the last listed handle and passes over those between:
        // with {0, 2, 1}, dy at frame 1 is 1 + 8/4 = 3, not the 2 of handle 2. Mode 0 uses the
        // listed handles in turn.
        int mode;
        std::vector<int> idx;
        // Expected width, height and angle per frame. For {2, 4} in mode 0 the handles sit on
        // frames 1 and 3: frame 2 gets (2 + 3) / 2 = 2.5, and frames 0 and 4, outside the span,
        // take the nearest handle's 2 and 3.
        std::vector<double> dx, dy, ang;
    } cases[] = {
        {"mode 1: first and last", 1, {0, 2, 1}, {1, 2, 3, 4, 5}, {1, 3, 5, 7, 9}, {0, 0.1, 0.2, 0.3, 0.4}},
        {"mode 0: in list order", 0, {2, 4}, {2, 2, 2.5, 3, 3}, {2, 2, 2.5, 3, 3}, {0.1, 0.1, 0.2, 0.3, 0.3}},
        {"a handle on no frame ends the matching",
         0,
         {2, 3, 4},
         {2, 2, 2, 2, 2},
         {2, 2, 2, 2, 2},
         {0.1, 0.1, 0.1, 0.1, 0.1}},
        {"one handle sets all", 0, {3}, {7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}, {0.7, 0.7, 0.7, 0.7, 0.7}},
        {"none matched: the first listed", 0, {3, 1}, {7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}, {0.7, 0.7, 0.7, 0.7, 0.7}},
        {"another mode: the first listed", 2, {4, 0}, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, {0.3, 0.3, 0.3, 0.3, 0.3}},
    };
    for (const Case& c : cases) {
        // One rail serves all the cases, so each call has to replace the sizes and angles of the
        // one before; anything left over would show up in the next case.
        r.rail.SetDimAngleFromHnd(c.mode, h.pos, h.dim, h.angle, c.idx.data(), static_cast<int>(c.idx.size()));
        // ASSERT, not EXPECT, because the loop below indexes five entries.
        ASSERT_EQ(r.rail.dims.m_count, 5) << c.what;
        ASSERT_EQ(r.rail.angles.m_count, 5) << c.what;
        for (int j = 0; j < 5; ++j) {
            EXPECT_NEAR(r.rail.dims[j].x, c.dx[j], 1e-15) << c.what << " frame " << j;
            EXPECT_NEAR(r.rail.dims[j].y, c.dy[j], 1e-15) << c.what << " frame " << j;
            EXPECT_NEAR(r.rail.angles[j], c.ang[j], 1e-15) << c.what << " frame " << j;
        }
    }
}

TEST(CRail, ClosedRailSpansOverTheEnd)
{
    Rail r({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    ASSERT_TRUE(r.rail.closed);
    ASSERT_EQ(r.rail.FrameCount(), 4);
    Handles h;
    h.Add({4, 0, 0}, {2, 2}, 0);
    h.Add({4, 4, 0}, {4, 4}, 0);
    const int idx[2] = {0, 1};
    // The handles sit on frames 1 and 2, with widths 2 and 4. The way back from 2 to 1 has three
    // equal steps of -2/3: 4, then 10/3 at frame 3, 8/3 at frame 0 and 2 at frame 1.
    r.rail.SetDimAngleFromHnd(0, h.pos, h.dim, h.angle, idx, 2);
    // From frame 2 over frames 3 and 0 back to frame 1.
    const double want[4] = {8.0 / 3, 2, 4, 10.0 / 3};
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(r.rail.dims[j].x, want[j], 1e-15) << j;
    // Mode 1 on a closed rail uses the first handle only.
    r.rail.SetDimAngleFromHnd(1, h.pos, h.dim, h.angle, idx, 2);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(r.rail.dims[j].x, 2) << j;
}

// Frames and miters of a and b the same bit for bit.
bool SameFrames(const CRail& a, const CRail& b)
{
    // The counts must agree before the memcmp below, which reads n entries from both rails.
    if (a.FrameCount() != b.FrameCount() || a.closed != b.closed) return false;
    const std::size_t n = std::size_t(a.FrameCount());
    // With no frames the arrays may have no storage, so memcmp is not reached. Comparing bits is
    // stricter than ==, as 0.0 and -0.0 differ, and it lets equal NaN patterns match.
    return n == 0 || (std::memcmp(a.frames.m_array, b.frames.m_array, n * sizeof(CSys<double>)) == 0 &&
                      std::memcmp(a.miters.m_array, b.miters.m_array, n * sizeof(V3)) == 0);
}

TEST(CRail, RefreshCoordSysMakesTheFramesAgainOnlyWhenTheRailMoved)
{
    for (bool shut : {false, true}) {
        SCOPED_TRACE(shut);
        Rail r({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0.5), V3(0, 2, 1)}, shut);
        // Starts without frames, so the first refresh has nothing to keep and must build them.
        CRail kept;
        kept.RefreshCoordSys(r.cur);
        EXPECT_TRUE(SameFrames(kept, r.rail));
        // Unmoved, the frames are kept as they are (the mark shows it).
        kept.frames[1].origin.x = 123;
        kept.RefreshCoordSys(r.cur);
        EXPECT_EQ(kept.frames[1].origin.x, 123);
        // A moved vertex makes them again, as a fresh rail would.
        Rail moved({V3(0, 0, 0), V3(1, 0, 0), V3(1.25, 1, 0.5), V3(0, 2, 1)}, shut);
        kept.RefreshCoordSys(moved.cur);
        const CRail& fresh = moved.rail;
        EXPECT_TRUE(SameFrames(kept, fresh));
        // Vertex 1 is the same in both curves, yet its frame is written anew: one moved vertex
        // renews the whole rail, not just the frames beside it.
        EXPECT_NE(kept.frames[1].origin.x, 123);
        // Marked again before going back to the first curve, which shows that the comparison is
        // with the curve last used, not with the one the rail began with.
        kept.frames[1].origin.x = 123;
        kept.RefreshCoordSys(r.cur);
        EXPECT_TRUE(SameFrames(kept, r.rail));
        // AllocCoordSys always makes them again.
        kept.frames[1].origin.x = 123;
        // The curve is the one just used, so a refresh would have left the mark in place.
        kept.AllocCoordSys(r.cur, 0);
        EXPECT_TRUE(SameFrames(kept, r.rail));
        // Another rail of fewer segments.
        Rail shorter({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0.5)}, false);
        // Four frames shrink to three, and when shut is true the rail also goes from closed to
        // open; SameFrames checks both.
        kept.RefreshCoordSys(shorter.cur);
        EXPECT_TRUE(SameFrames(kept, shorter.rail));
    }
}

TEST(CRail, RefreshCoordSysOverNurbsSegmentsComparesTheirKnotsAndPoints)
{
    const V3 at[4] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0.5), V3(0, 2, 1)};
    Points<double> pool;
    Cur cur{pool};
    for (int i = 0; i < 3; ++i) cur.MoveSegBB(new NurbsSegment<double>(at[i], at[i + 1]), true, false, 4);
    // The cast holds because the loop above put nothing but NurbsSegment objects into cur.
    auto* mid = static_cast<NurbsSegment<double>*>(cur.segs[1]);
    // Two control points of degree 1 need 2 + 1 + 1 = 4 knots. Both asserts come before the
    // changes below, which write to knot and to pw[0] and pw[1] through raw arrays.
    ASSERT_GE(mid->knot.m_count, 4);
    ASSERT_EQ(mid->pw.m_count, 2);
    CRail kept;
    kept.RefreshCoordSys(cur);
    {
        CRail fresh;
        fresh.AllocCoordSys(cur, 0);
        EXPECT_TRUE(SameFrames(kept, fresh));
    }
    // Unchanged, the frames stay (the mark shows it); after each change, to a point, a weight or
    // only the knots, they are those a fresh rail makes.
    const std::function<void()> changes[] = {
        [&] { mid->pw.m_array[1].x += 0.25; },
        [&] {
            // Scaling the knots together keeps the ratios of their spans, so the curve traces the
            // same path though its stored knots differ.
            for (int k = 0; k < mid->knot.m_count; ++k) mid->knot.m_array[k] *= 2;
        },
        [&] { mid->pw.m_array[0].w = 2; },
    };
    // The changes add up: each is made on the curve the earlier ones left, and the fresh rail is
    // built from that same state.
    for (const auto& change : changes) {
        const double x = kept.frames[2].origin.x;
        kept.frames[2].origin.x = 123;
        kept.RefreshCoordSys(cur);
        EXPECT_EQ(kept.frames[2].origin.x, 123);
        // The true value goes back before the curve is changed, so the mark cannot spoil the
        // comparison with the fresh rail.
        kept.frames[2].origin.x = x;
        change();
        kept.RefreshCoordSys(cur);
        CRail fresh;
        fresh.AllocCoordSys(cur, 0);
        EXPECT_TRUE(SameFrames(kept, fresh));
    }
}

TEST(CRail, ClosedRailRepeatsItsFirstRowAndGetsNoCaps)
{
    Rail r({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    // Vertex 0 gets a full miter too, since the closing segment meets the first one there in a
    // right angle like the other three.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.rail.miters[i].Length(), std::sqrt(2.0), 1e-14) << i;
    FakeElements host;
    Polys out(host);
    GridArray<int> grid;
    DynamicArray<PlanarUVCS<double>> caps;
    r.rail.SetDimAll(V2(1, 1));
    EXPECT_TRUE(r.rail.ExtrudeShapePnts(out, grid, caps, Square(), true, V2(0, 0), true, false));
    // Four frames and a fifth row that repeats the indices of row 0, so the last span joins the
    // first without new points: 4 * 4 = 16 points and 4 spans * 4 sides = 16 polygons.
    ASSERT_EQ(grid.nRows, 5);
    for (int k = 0; k < grid.nCols; ++k) EXPECT_EQ(grid.rows[4][k], grid.rows[0][k]) << k;
    EXPECT_EQ(out.pnts.pos.m_count, 16);
    EXPECT_EQ(out.pols.Count(), 16);
    EXPECT_EQ(caps.m_count, 0);
    for (int i = 0; i < out.pols.Count(); ++i) EXPECT_EQ(out.pols[i]->polGroup, 1);
}

TEST(CRail, CapsOnlyForAClosedShapeOnAnOpenRail)
{
    Rail r({{0, 0, 0}, {0, 0, 2}}, false);
    r.rail.SetDimAll(V2(2, 3));
    const VectorArray<V2, double> shape = Square();
    {
        FakeElements host;
        Polys out(host);
        GridArray<int> grid;
        DynamicArray<PlanarUVCS<double>> caps;
        // Caps are requested, but the shape is passed as open, and an open outline bounds no area
        // to fill.
        EXPECT_TRUE(r.rail.ExtrudeShapePnts(out, grid, caps, shape, false, V2(0, 0), true, false));
        EXPECT_EQ(caps.m_count, 0);
        EXPECT_EQ(grid.nCols, 4);
        EXPECT_EQ(out.pols.Count(), 3);  // an open shape: no side closes it
    }
    FakeElements host;
    Polys out(host);
    GridArray<int> grid;
    DynamicArray<PlanarUVCS<double>> caps;
    EXPECT_TRUE(r.rail.ExtrudeShapePnts(out, grid, caps, shape, true, V2(0, 0), true, false));
    // One span of 4 sides comes first, then the start cap and the end cap, so the caps are
    // polygons 4 and 5.
    ASSERT_EQ(out.pols.Count(), 6);
    ASSERT_EQ(caps.m_count, 2);
    const CSys<double>& f0 = r.rail.frames[0];
    const CSys<double>& f1 = r.rail.frames[1];
    // Outward is against K at the start and along K at the end, so the two caps must run round the
    // section in opposite senses.
    const V3 dirs[2] = {-f0.K, f1.K};
    for (int e = 0; e < 2; ++e) {
        const PlanarUVCS<double>& c = caps[e];
        ASSERT_EQ(c.pol, 4 + e);
        const Pol& cap = *out.pols[c.pol];
        EXPECT_EQ(cap.polGroup, 1);
        EXPECT_EQ(cap.Count(), 4);
        V3 nrm;
        ASSERT_TRUE(CalculatePolNormTempl(out.pnts.pos, cap.chain, nrm));
        EXPECT_GT(nrm.Dot(dirs[e]), 0.99) << "cap " << e << " faces away from the rail";
        const CSys<double>& f = e == 0 ? f0 : f1;
        ExpectNear(c.origin, f.origin - f.I - f.J * 1.5, 1e-15, "UV origin");
        ExpectNear(c.uPnt, c.origin + f.I * 2, 1e-15, "U point");
        ExpectNear(c.vPnt, c.origin + f.J * 3, 1e-15, "V point");
    }
    // The shape is scaled about the pivot and turned by the frame's angle.
    r.rail.angles[0] = std::numbers::pi / 2;
    GridArray<int> g2;
    Polys o2(host);
    EXPECT_TRUE(r.rail.ExtrudeShapePnts(o2, g2, caps, shape, true, V2(0.5, 0.5), false, false));
    // Point 0 is (-0.5, -0.5); less the pivot (0.5, 0.5) it is (-1, -1), sized by (2, 3) it is
    // (-2, -3), and the quarter turn (x, y) to (-y, x) makes it (3, -2). The pivot itself lands on
    // the frame's origin.
    ExpectNear(o2.pnts.pos[g2.rows[0][0]], f0.origin + f0.I * 3 - f0.J * 2, 1e-15, "pivot and angle");
}

// The walls face out of the tube whichever way the shape runs.
TEST(CRail, WallsFollowTheShapesOrientation)
{
    Rail r({{0, 0, 0}, {0, 0, 1}}, false);
    r.rail.SetDimAll(V2(1, 1));
    const VectorArray<V2, double> acw = Square();
    // The same four corners from the same start, run the other way round.
    const VectorArray<V2, double> cw = mesh_test::Pts2<double>({{-0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}});
    for (const VectorArray<V2, double>* shape : {&acw, &cw}) {
        FakeElements host;
        Polys out(host);
        GridArray<int> grid;
        DynamicArray<PlanarUVCS<double>> caps;
        ASSERT_TRUE(r.rail.ExtrudeShapePnts(out, grid, caps, *shape, true, V2(0, 0), false, false));
        ASSERT_EQ(out.pols.Count(), 4);
        for (int i = 0; i < 4; ++i) {
            V3 nrm, c;
            const Pol& p = *out.pols[i];
            ASSERT_TRUE(CalculatePolNormTempl(out.pnts.pos, p.chain, nrm));
            p.CalculatePolCenter(c);
            // The rail is the Z axis, so a wall's centre without its z points straight out of the
            // tube, and a positive product means that the normal does too.
            EXPECT_GT(nrm.Dot(V3(c.x, c.y, 0)), 0) << (shape == &acw ? "acw " : "cw ") << i;
        }
    }
}

TEST(CRail, DegenerateRailsStayFinite)
{
    // Straight back on itself: a zero miter and the previous frame's axes.
    Rail u({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, false);
    ASSERT_EQ(u.rail.FrameCount(), 3);
    // The directions (1,0,0) and (-1,0,0) add up to zero, which leaves no bisector to normalise.
    EXPECT_EQ(u.rail.miters[1], V3(0, 0, 0));
    EXPECT_EQ(u.rail.frames[1].I, u.rail.frames[0].I);
    EXPECT_EQ(u.rail.frames[1].J, u.rail.frames[0].J);
    EXPECT_EQ(u.rail.frames[1].K, u.rail.frames[0].K);
    FakeElements host;
    Polys out(host);
    GridArray<int> grid;
    DynamicArray<PlanarUVCS<double>> caps;
    u.rail.SetDimAll(V2(1, 1));
    EXPECT_TRUE(u.rail.ExtrudeShapePnts(out, grid, caps, Square(), true, V2(0, 0), true, false));
    for (int i = 0; i < out.pnts.pos.m_count; ++i) EXPECT_TRUE(Finite(out.pnts.pos[i])) << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Finite(u.rail.frames[i].I) && Finite(u.rail.frames[i].J) && Finite(u.rail.frames[i].K)) << i;
        EXPECT_TRUE(Finite(u.rail.miters[i])) << i;
    }

    // No segments: no frames, and nothing is swept.
    Rail none({}, false);
    EXPECT_EQ(none.rail.FrameCount(), 0);
    none.rail.SetDimAll(V2(1, 1));
    Polys o2(host);
    // Returns false and adds no points, so a caller can tell an empty rail from a sweep by the
    // result alone.
    EXPECT_FALSE(none.rail.ExtrudeShapePnts(o2, grid, caps, Square(), true, V2(0, 0), false, false));
    EXPECT_EQ(o2.pnts.pos.m_count, 0);

    // Sizes never set, or a shape of one point: nothing is swept.
    Rail fresh({{0, 0, 0}, {1, 0, 0}}, false);
    EXPECT_FALSE(fresh.rail.ExtrudeShapePnts(o2, grid, caps, Square(), true, V2(0, 0), false, false));
    // With the sizes set, the next refusal can come only from the one-point shape.
    fresh.rail.SetDimAll(V2(1, 1));
    EXPECT_FALSE(
        fresh.rail.ExtrudeShapePnts(o2, grid, caps, mesh_test::Pts2<double>({{0, 0}}), false, V2(0, 0), false, false));
    // o2 was passed to three refused sweeps in a row, so a count of 0 shows that none of them left
    // points behind.
    EXPECT_EQ(o2.pnts.pos.m_count, 0);
}

}  // namespace
