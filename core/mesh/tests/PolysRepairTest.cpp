// Mesh repair: welding with Join, the single-polygon repairs, the polygon-fixing tool's counters and
// report, duplicate search and exploding; UV chains checked corner by corner where corners change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/ItemObj.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V2 = Vec2<double>;
using V3 = Vec3<double>;

// Points are appended in list order, so on an empty mesh the k-th point of the list gets index k.
// The chains written out in the tests rely on that numbering.
void AddPnts(Polys& m, std::initializer_list<V3> pts)
{
    for (const V3& p : pts) m.pnts.AddPoint(p, 8);
}

// One map whose UV at every corner is the (x, y) of the corner's point.
PolysUVMap& MapXY(Polys& m)
{
    // The map starts with no chains, and the loop appends one per polygon slot, so UV chain p
    // belongs to polygon p.
    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("UV", 0));
    for (int p = 0; p < m.pols.Count(); ++p) {
        DynamicArray<int> c;
        // An empty slot still gets a chain, with no corners. Skipping it would shift the chains of
        // all later polygons by one.
        if (m.pols[p])
            for (int k = 0; k < m.pols[p]->chain.m_count; ++k) {
                const V3& q = m.pnts.pos[m.pols[p]->chain[k]];
                c.Add(map->AddUV(V2(q.x, q.y)), 4);
            }
        map->polUV.AddArray(c, 4);
    }
    return *map;
}

// Every polygon's UV chain gives the (x, y) of its corners' points.
void ExpectXY(const Polys& m)
{
    // Needs a mesh without empty slots, because each polygon is dereferenced; a caller with a null
    // slot compacts first. The exact comparison works because MapXY copied the coordinates without
    // arithmetic. A failed ASSERT leaves this helper but not the calling test.
    const PolysUVMap* map = m.uvMaps.MapAt(0);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->polUV.Count(), m.pols.Count());
    for (int p = 0; p < m.pols.Count(); ++p) {
        const DynamicArray<int>& c = m.pols[p]->chain;
        const UVChainC u = map->Chain(p);
        ASSERT_TRUE(u);
        ASSERT_EQ(u.m_count, c.m_count) << "polygon " << p;
        for (int k = 0; k < c.m_count; ++k) {
            const V3& q = m.pnts.pos[c[k]];
            EXPECT_EQ(map->uv[u[k]].x, q.x) << "polygon " << p << " corner " << k;
            EXPECT_EQ(map->uv[u[k]].y, q.y) << "polygon " << p << " corner " << k;
        }
    }
}

// Two unit quads side by side whose shared edge has its points twice: 0..3 and 4..7, 4 = 1, 7 = 2.
void TwoQuadsDuplicated(Polys& m)
{
    AddPnts(m,
            {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0)});
    m.AddPol(Ints({0, 1, 2, 3}), 4);
    m.AddPol(Ints({4, 5, 6, 7}), 4);
}

}  // namespace

TEST(PolysJoin, DuplicatedSharedPointsAreWeldedAndLeftUnreferenced)
{
    FakeElements host;
    Polys m(host);
    TwoQuadsDuplicated(m);
    // Two points are welded (4 to 1 and 7 to 2), yet the result is 1: both belong to the second
    // quad, the one chain that changes.
    EXPECT_EQ(m.Join(1e-6), 1u);
    ASSERT_EQ(m.pols.Count(), 2);
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{1, 5, 6, 2}));
    EXPECT_EQ(m.pnts.Count(), 8);  // points are never deleted
    // The incidence lists are current and name no polygon at the duplicates.
    ASSERT_EQ(m.polTopo.pntPolI.Count(), 8);
    EXPECT_EQ(m.polTopo.pntPolI[4]->m_count, 0);
    EXPECT_EQ(m.polTopo.pntPolI[7]->m_count, 0);
    // Point 1 now serves both quads. Before the join the second quad was listed at point 4
    // instead.
    EXPECT_EQ(m.polTopo.pntPolI[1]->m_count, 2);
    // Nothing left to do.
    EXPECT_EQ(m.Join(1e-6), 0u);
}

TEST(PolysJoin, SurfacesOnDuplicatedPointsAreWeldedAndTheDuplicateRemoved)
{
    FakeElements host;
    Polys m(host);
    AddPnts(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0),
                V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0)});
    // The second loop repeats the first at the same positions under other indices, so the two
    // become identical once 4 to 7 are welded to 0 to 3. The triangle on 8, 9, 10 shares no
    // position with them.
    for (const std::vector<int>& loop : {std::vector<int>{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}}) {
        FSurf* s = new FSurf(m.pnts);
        DynamicArray<int> l;
        for (int k : loop) l.Add(k, 4);
        s->AllocPolygon(l);
        // The pointer is handed over to the mesh's list and is not deleted here.
        m.surfs.Move(s, 4);
    }
    EXPECT_EQ(m.Join(1e-6), 1u);
    ASSERT_EQ(m.surfs.Count(), 2);
    // The triangle has moved from slot 2 to slot 1, which shows that the second surface went and
    // the first stayed.
    EXPECT_EQ((*m.surfs[1])[0][0]->operator[](0), 8);
    EXPECT_EQ(m.surfTopo.pntSurfI.Count(), m.pnts.Count());
    EXPECT_EQ(m.surfTopo.pntSurfI[4]->m_count, 0);
}

TEST(PolysJoin, PointsMergeOnlyStrictlyBelowTheTolerance)
{
    FakeElements host;
    Polys m(host);
    // The duplicates of the shared edge lie exactly 0.5 off along X.
    AddPnts(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(1.5, 0, 0), V3(3, 0, 0), V3(3, 1, 0),
                V3(1.5, 1, 0)});
    m.AddPol(Ints({0, 1, 2, 3}), 4);
    m.AddPol(Ints({4, 5, 6, 7}), 4);
    // The coordinates 1, 1.5 and 0.5 are exact in binary, so the gap equals the tolerance with no
    // rounding, and a gap equal to the tolerance does not weld. MergePolyPointsUV differs here: it
    // merges at exactly tol.
    EXPECT_EQ(m.Join(0.5), 0u);
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(m.Join(0.5000001), 1u);
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{1, 5, 6, 2}));
}

TEST(PolysJoin, TriangleWithCoincidentCornersGoesWithItsUVsAndLaterChainsStayAligned)
{
    FakeElements host;
    Polys m(host);
    AddPnts(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0),  // quad
                V3(5, 0, 0), V3(6, 0, 0), V3(6, 0, 0),               // triangle, corners 1 and 2 coincide
                V3(8, 0, 0), V3(9, 0, 0), V3(9, 1, 0)});             // triangle
    m.AddPol(Ints({0, 1, 2, 3}), 4);
    // Points 5 and 6 share a position, so welding leaves this triangle two distinct points and it
    // cannot remain a polygon.
    m.AddPol(Ints({4, 5, 6}), 4);
    m.AddPol(Ints({7, 8, 9}), 4);
    MapXY(m);
    // Just a lower bound is checked, so the exact count for a polygon that is both welded and
    // removed is left open.
    EXPECT_GE(m.Join(1e-6), 1u);
    ASSERT_EQ(m.pols.Count(), 2);
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{7, 8, 9}));
    // The last triangle moved from slot 2 to slot 1. Had its UV chain stayed behind, corner 0
    // would read x = 5 from the removed triangle instead of 8.
    ExpectXY(m);
    EXPECT_EQ(m.polTopo.pntPolI.Count(), m.pnts.Count());
    EXPECT_EQ(m.polTopo.pntPolI[7]->m_array[0].pol, 1);  // rebuilt after compaction
}

TEST(PolysJoin, IdenticalQuadFromAnyStartCornerIsRemovedAReversedOneStays)
{
    // The four rotations of one cycle: the same corners in the same direction, differing just in
    // where the chain starts.
    const std::vector<std::vector<int>> seconds = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}};
    for (const std::vector<int>& second : seconds) {
        FakeElements host;
        Polys m(host);
        AddPnts(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
        m.AddPol(Ints({0, 1, 2, 3}), 4);
        m.AddPol(second.data(), 4, 4);
        EXPECT_EQ(m.Join(1e-6), 1u) << second[0];
        ASSERT_EQ(m.pols.Count(), 1);
        EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 1, 2, 3}));
    }
    FakeElements host;
    Polys m(host);
    AddPnts(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    m.AddPol(Ints({0, 1, 2, 3}), 4);
    // The same four points in the opposite direction face the other way, so this quad does not
    // count as a duplicate.
    m.AddPol(Ints({0, 3, 2, 1}), 4);
    EXPECT_EQ(m.Join(1e-6), 0u);
    EXPECT_EQ(m.pols.Count(), 2);
}

TEST(PolysRepair, MergePolyPointsUV)
{
    struct Case {
        const char* name;
        std::vector<V3> pts;
        double tol;
        int result;
        std::vector<int> chain;
    };
    // The result is the number of corners removed, not of corners changed: in the second case
    // corner 2 takes point 0, giving 0, 1, 0, 3, and the result is still 0. In the first case
    // corners 3 and 0 are neighbours across the end of the chain, so one is removed.
    const Case cases[] = {
        {"first and last coincide: the last goes",
         {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0)},
         1e-6,
         1,
         {0, 1, 2}},
        {"corners 0 and 2 coincide: re-indexed, nothing removed",
         {V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 0), V3(0, 1, 0)},
         1e-6,
         0,
         {0, 1, 0, 3}},
        {"neighbours exactly tol apart: not above tol, removed",
         {V3(0, 0, 0), V3(0.5, 0, 0), V3(2, 0, 0), V3(2, 2, 0)},
         0.5,
         1,
         {0, 2, 3}},
        {"neighbours just over tol apart stay",
         {V3(0, 0, 0), V3(0.5, 0, 0), V3(2, 0, 0), V3(2, 2, 0)},
         0.4999,
         0,
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        FakeElements host;
        Polys m(host);
        for (const V3& p : c.pts) m.pnts.AddPoint(p, 4);
        m.AddPol(Ints({0, 1, 2, 3}), 4);
        MapXY(m);
        // The incidence lists are built beforehand so that the check below can see them dropped.
        // They must go even when a corner is merely re-indexed and the result is 0, since they
        // would still name the old point.
        m.polTopo.AllocPntPolI();
        EXPECT_EQ(m.MergePolyPointsUV(0, c.tol), c.result) << c.name;
        EXPECT_EQ(Vec(m.pols[0]->chain), c.chain) << c.name;
        ExpectXY(m);
        if (c.chain != std::vector<int>{0, 1, 2, 3}) {
            EXPECT_EQ(m.polTopo.pntPolI.Count(), 0) << c.name;
        }
    }
}

// A long chain (swept for near corners first) of 40 corners on a circle of 10 m: with no two
// corners within tol it stays as it was; a corner moved onto its neighbour goes, one moved onto a
// far corner takes that corner's point, and either way the others stay.
TEST(PolysRepair, MergePolyPointsUVOnALongChain)
{
    struct Case {
        const char* name;
        int moved, onto;  // corner moved onto another (-1: none), offset by 1e-7
        int result;
        int gone, reindexed;  // chain position removed, or re-indexed to onto's point (-1: none)
    } const cases[] = {
        {"no corners near", -1, -1, 0, -1, -1},
        {"a corner on its neighbour", 8, 7, 1, 8, -1},
        {"a corner on a far one", 30, 5, 0, -1, 30},
        {"the last on the first", 39, 0, 1, 39, -1},
    };
    const int n = 40;
    for (const Case& c : cases) {
        FakeElements host;
        Polys m(host);
        std::vector<int> chain;
        for (int k = 0; k < n; ++k) {
            // Neighbouring corners lie about 1.57 apart (20 sin(pi / 40)), far above the tolerance
            // of 1e-6, so no corners are near unless a case moves one.
            const double t = 2 * 3.141592653589793 * k / n;
            m.pnts.AddPoint(V3(10 * std::cos(t), 10 * std::sin(t), 0), n);
            chain.push_back(k);
        }
        if (c.moved >= 0) m.pnts.pos[c.moved] = m.pnts.pos[c.onto] + V3(1e-7, 0, 0);
        m.AddPol(chain.data(), n, 4);
        EXPECT_EQ(m.MergePolyPointsUV(0, 1e-6), c.result) << c.name;
        std::vector<int> want;
        // For 30 moved onto 5 all 40 entries remain and position 30 reads 5. For 39 moved onto 0
        // the last entry is left out, as it neighbours the first across the end.
        for (int k = 0; k < n; ++k)
            if (k != c.gone) want.push_back(k == c.reindexed ? c.onto : k);
        EXPECT_EQ(Vec(m.pols[0]->chain), want) << c.name;
    }
}

// Long chains that meet points again, as bridged chains meet their jumpers' ends, with corners
// moved next to their neighbours or onto far ones, and the last one on the first: the merge leaves
// and changes what the plain pass over every pair of corners does, corner by corner.
TEST(PolysRepair, MergePolyPointsUVOnChainsMeetingPointsAgain)
{
    // The reference result, working on point indices in place. Two corners are near when each
    // coordinate differs by at most tol, which is a box test with the limit included, not a
    // distance.
    auto plain = [](std::vector<int>& c, const VectorArray<V3, double>& pos, double tol) {
        int removed = 0;
        auto near = [&](int a, int b) {
            const V3 d = pos[a] - pos[b];
            return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol;
        };
        for (size_t j = 0; j < c.size(); ++j)
            for (size_t k = j + 1; k < c.size();) {
                // A near corner directly after j is erased and k stays put, because the next
                // corner has slid into that position; a run 1, 1, 1 thus collapses to a single 1.
                // A near corner further on takes j's point and keeps its place.
                if (!near(c[j], c[k])) ++k;
                else if (k - j < 2) c.erase(c.begin() + long(k)), ++removed;
                else c[k] = c[j], ++k;
            }
        // Comparing indices is enough here: a last corner near the first was already given the
        // first one's point by the pass with j = 0.
        if (c.size() > 1 && c.front() == c.back()) c.pop_back(), ++removed;
        return removed;
    };
    std::uint64_t s = 12345;
    // A fixed linear congruential sequence, so each run draws the same numbers; the unsigned
    // product wraps by definition. The state carries over from one seed to the next, so adding,
    // removing or reordering a draw changes all later chains. The argument must be positive.
    auto next = [&s](int n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return int((s >> 33) % std::uint64_t(n));
    };
    for (int seed = 0; seed < 200; ++seed) {
        FakeElements host;
        Polys m(host);
        // Between 33 and 152 points. Even at 152 the neighbours are about 0.41 apart, so nearness
        // comes from repeated indices or from the moves below.
        const int n = 33 + next(120);
        for (int k = 0; k < n; ++k) {
            const double t = 2 * 3.141592653589793 * k / n;
            m.pnts.AddPoint(V3(10 * std::cos(t), 10 * std::sin(t), 0), n);
        }
        std::vector<int> chain;
        for (int k = 0; k < n; ++k) {
            chain.push_back(k);
            // The drawn index may be k itself, which puts the same point twice in a row; otherwise
            // the chain returns to an earlier point.
            if (next(6) == 0) chain.push_back(next(k + 1));  // a point met again
        }
        // Kind 0 leaves the chain as drawn. The others close it on its first corner, double a
        // corner in place, move one random point onto another, or put point 7 next to its
        // neighbour 8.
        const int kind = seed % 5;
        if (kind == 1) chain.push_back(chain.front());
        if (kind == 2) chain.insert(chain.begin() + 5, chain[5]);
        // The right side is evaluated first, so the first draw picks the target and the second the
        // point that moves. If both are equal, the point just shifts by 1e-7.
        if (kind == 3) m.pnts.pos[next(n)] = m.pnts.pos[next(n)] + V3(1e-7, 0, 0);
        if (kind == 4) m.pnts.pos[7] = m.pnts.pos[8] + V3(0, 1e-7, 0);
        m.AddPol(chain.data(), int(chain.size()), 4);
        // Taken after AddPol, which collapses direct repeats, and before the merge changes the
        // chain. Starting from the raw list would count corners the polygon no longer has.
        std::vector<int> want = Vec(m.pols[0]->chain);  // as the polygon holds it
        const int removed = plain(want, m.pnts.pos, 1e-6);
        EXPECT_EQ(m.MergePolyPointsUV(0, 1e-6), removed) << "seed " << seed;
        EXPECT_EQ(Vec(m.pols[0]->chain), want) << "seed " << seed;
    }
}

TEST(PolysRepair, FixDegeneratePolyUVRotatesToAWorkingCornerOrAsksForDeletion)
{
    FakeElements host;
    Polys m(host);
    // Corner 0 lies between its neighbours 4 and 1 on one line.
    AddPnts(m, {V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0), V3(0, 0, 0), V3(3, 0, 0)});
    m.AddPol(Ints({0, 1, 2, 3, 4}), 4);
    m.AddPol(Ints({4, 0, 1, 5}), 4);  // every corner on the X axis
    m.AddPol(Ints({1, 2, 3}), 4);
    MapXY(m);
    // Preset to true so that the first call has to clear the flag itself.
    bool remove = true;
    // At corner 0 the edges to (0, 0, 0) and (2, 0, 0) are parallel and give no normal. After one
    // rotation the chain starts at (2, 0, 0), where the edges meet at a right angle.
    EXPECT_TRUE(m.FixDegeneratePolyUV(0, remove));
    EXPECT_FALSE(remove);
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{1, 2, 3, 4, 0}));  // the first corner to the end
    // The corners lie at x = 0, 1, 2, 3 on one line, so no starting corner works. The result is
    // false because nothing was repaired; the flag carries the request to delete.
    EXPECT_FALSE(m.FixDegeneratePolyUV(1, remove));
    EXPECT_TRUE(remove);
    // False again, but now because the triangle is sound. The flag, still true from the call
    // before, must be reset, so a caller has to read both values.
    EXPECT_FALSE(m.FixDegeneratePolyUV(2, remove));
    EXPECT_FALSE(remove);
    EXPECT_EQ(Vec(m.pols[2]->chain), (std::vector<int>{1, 2, 3}));
    ExpectXY(m);
}

TEST(PolysRepair, FixPolygonCracksUVDropsRepeatsAndSpikesWithTheirUVs)
{
    FakeElements host;
    Polys m(host);
    AddPnts(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0.5, 0)});
    m.AddPol(Ints({0, 1, 2, 3}), 4);
    // The chain is replaced before MapXY runs, so the UV chain also has five entries, the repeat
    // included.
    m.pols[0]->chain = Ints({0, 1, 1, 2, 3});  // a repeat (AddPol would collapse it)
    m.AddPol(Ints({0, 1, 4, 1, 2, 3}), 4);     // a spike out to 4 and back
    m.pols.Move(nullptr, 4);
    MapXY(m);
    EXPECT_EQ(m.FixPolygonCracksUV(0), 1);
    // Taking out the tip 4 leaves 0, 1, 1, 2, 3, and the repeated 1 goes as well, hence two
    // corners.
    EXPECT_EQ(m.FixPolygonCracksUV(1), 2);
    EXPECT_EQ(m.FixPolygonCracksUV(2), 0);  // empty slot
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{0, 1, 2, 3}));
    // The polygon list and the map both mark slot 2 before compaction, so that they shrink
    // together. ExpectXY could not read the mesh with the empty slot in it.
    m.pols.SetNull(Ints({2}));
    m.uvMaps.SetPolNull(2);
    m.ShrinkPolNull();
    ExpectXY(m);
}

TEST(PolysRepair, FixPolysUVCountsListsAndReports)
{
    FakeElements host;
    Polys m(host);
    AddPnts(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(1, 0, 0), V3(3, 0, 0)});
    m.AddPol(Ints({0, 1}), 4);           // 2 points
    m.AddPol(Ints({0, 1, 4, 2, 3}), 4);  // 4 coincides with its neighbour 1
    m.AddPol(Ints({0, 1, 2, 3}), 4);     // fine
    m.AddPol(Ints({0, 1, 5}), 4);        // all on one line
    MapXY(m);
    DynamicArray<int> toDelete, repaired;
    // The stale entries, and the counter set to 7 below, show that FixPolysUV starts its outputs
    // afresh instead of adding to what the caller passes in.
    toDelete.Add(99, 4);
    repaired.Add(99, 4);
    Polys::st_FIXPOLYS c;
    c.crackPolys = 7;
    EXPECT_EQ(m.FixPolysUV(toDelete, repaired, c, Polys::kFixPolysTol), 0);
    EXPECT_EQ(c.twoPointPolys, 1);
    EXPECT_EQ(c.mergedPointPolys, 1);
    EXPECT_EQ(c.crackPolys, 0);
    EXPECT_EQ(c.degenerateDeletedPolys, 1);
    EXPECT_EQ(c.zeroPointPolys + c.onePointPolys + c.degenerateFixedPolys, 0);
    // Polygon 0 has too few points and polygon 3 has its corners at x = 0, 1, 3 on one line. Both
    // are just listed; removing them is left to the caller.
    EXPECT_EQ(Vec(toDelete), (std::vector<int>{0, 3}));
    EXPECT_EQ(Vec(repaired), (std::vector<int>{1}));
    EXPECT_EQ(m.pols.Count(), 4);  // nothing removed
    ExpectXY(m);

    EXPECT_EQ(Polys::kFixPolysTol, 1.5873015873015873e-6);
    DynamicString<char> report;
    Polys::FixPolysReport(report, c);
    const std::string stops(45, '.');
    // The total is the sum of the counters, 1 + 1 + 1. Each counter line ends in a space before
    // its line break, and the closing row of dots has no line break after it.
    EXPECT_EQ(std::string(report.Text()), "Total result: 3 problem(s) fixed\n" + stops +
                                              "\n"
                                              "Remove 0 point polygon: 0 \n"
                                              "Remove 1 point polygon: 0 \n"
                                              "Remove 2 point polygon: 1 \n"
                                              "Delete redundant points: 1 \n"
                                              "Fix scratch polygon: 0 \n"
                                              "Fix degenerate polygon: 0 \n"
                                              "Delete degenerate polygon: 1 \n" +
                                              stops);
    // The same string is used again, so the size also shows that the text is replaced, not
    // appended: 33 for the total line, 46 for the dots with their break, 190 for the seven counter
    // lines and 45 for the last dots make 314.
    Polys::FixPolysReport(report, Polys::st_FIXPOLYS{});
    EXPECT_EQ(std::string(report.Text()).size(), 314u);
}

// A corner given an earlier, non-neighbouring corner's point is a change: counted and listed.
TEST(PolysRepair, FixPolysUVCountsAReindexedCorner)
{
    FakeElements host;
    Polys m(host);
    // Point 4 lies 1e-6 from point 1, inside kFixPolysTol of about 1.587e-6. The two corners are
    // three places apart in the chain, so corner 4 is re-indexed and not removed.
    AddPnts(m, {V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), V3(2, 2, 0), V3(1 + 1e-6, 1, 0), V3(0, 2, 0)});
    m.AddPol(Ints({0, 1, 2, 3, 4, 5}), 4);
    MapXY(m);
    DynamicArray<int> toDelete, repaired;
    Polys::st_FIXPOLYS c;
    EXPECT_EQ(m.FixPolysUV(toDelete, repaired, c, Polys::kFixPolysTol), 0);
    EXPECT_EQ(c.mergedPointPolys, 1);
    EXPECT_EQ(c.Total(), 1);
    EXPECT_EQ(Vec(toDelete), std::vector<int>{});
    EXPECT_EQ(Vec(repaired), std::vector<int>{0});
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 1, 2, 3, 1, 5}));
}

TEST(PolysRepair, FixPOlygonsRemovesSmallPolygonsAndCompacts)
{
    FakeElements host;
    Polys m(host);
    AddPnts(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    m.AddPol(Ints({0, 1}), 4);
    m.AddPol(Ints({0, 1, 2}), 4);
    m.AddPol(Ints({2, 3}), 4);
    m.AddPol(Ints({0, 2, 3}), 4);
    MapXY(m);
    // The chains with two points go, and slots 1 and 3 become 0 and 1. The UV chains have to move
    // by the same steps for ExpectXY to hold.
    m.FixPOlygons();
    ASSERT_EQ(m.pols.Count(), 2);
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Vec(m.pols[1]->chain), (std::vector<int>{0, 2, 3}));
    ExpectXY(m);
}

TEST(PolysRepair, DeleteItemOccurContMovesTheLastEntryIntoEachHole)
{
    DynamicArray<PolPntI> l;
    for (const PolPntI& e : {PolPntI{1, 0}, PolPntI{2, 0}, PolPntI{1, 3}, PolPntI{3, 1}, PolPntI{1, 2}}) l.Add(e, 4);
    // Entries match on the polygon alone: position 9 occurs nowhere, yet all three entries of
    // polygon 1 go. The entry moved into a hole must be tested too: {1, 2} lands in slot 0,
    // matches again and is replaced by {3, 1}, which leaves {3, 1}, {2, 0}.
    DeleteItemOccurCont<DynamicArray<PolPntI>, PolPntI>(l, PolPntI{1, 9});
    ASSERT_EQ(l.m_count, 2);
    EXPECT_EQ(l[0].pol, 3);
    EXPECT_EQ(l[0].pos, 1);
    EXPECT_EQ(l[1].pol, 2);
}

TEST(PolysRepair, CalculateRedundantPolListsEqualNeighboursOnly)
{
    FakeElements host;
    Polys m(host);
    AddPnts(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, 0)});
    m.AddPol(Ints({0, 1, 2, 3}), 4);
    m.AddPol(Ints({1, 4, 2}), 4);     // a neighbour
    m.AddPol(Ints({2, 3, 0, 1}), 4);  // the same quad
    m.AddPol(Ints({3, 0, 1, 2}), 4);  // and again
    // The incidence lists are built after the last polygon is added, so that they cover all four.
    m.polTopo.AllocPntPolI();
    DynamicArray<int> out;
    m.CalculateRedundantPol(out, 0);
    // Sorted because the order of the found polygons is not part of what is checked. Polygon 0,
    // the one asked about, is not in its own list.
    std::vector<int> got = Vec(out);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{2, 3}));
}

TEST(PolysExplode, TwoTrianglesOnOneEdgeGetPointsOfTheirOwn)
{
    FakeElements host;
    Polys m(host);
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(5, 5, 0), V3(6, 5, 0), V3(5, 6, 0)})
        m.pnts.AddPoint(p, m.pnts.Count(), 8);  // host indices 0..6
    m.AddPol(Ints({0, 1, 2}), 4);
    m.AddPol(Ints({1, 3, 2}), 4);
    m.AddPol(Ints({4, 5, 6}), 4);  // alone
    MapXY(m);
    Polys out(host);
    DynamicArray<int> pols, surfs;
    // The result counts the exploded polygons, not the points made. The third triangle shares no
    // point with another, so it is neither listed nor copied.
    EXPECT_EQ(m.Explode(out, pols, surfs), 2);
    EXPECT_EQ(Vec(pols), (std::vector<int>{0, 1}));
    EXPECT_EQ(surfs.m_count, 0);
    ASSERT_EQ(out.pnts.Count(), 6);
    // The new points carry -1 instead of the host indices 0 to 6 of their sources, so none of them
    // is tied to a host point.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(out.pnts.elemI[k], -1);
    ASSERT_EQ(out.pols.Count(), 2);
    EXPECT_EQ(Vec(out.pols[0]->chain), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Vec(out.pols[1]->chain), (std::vector<int>{3, 4, 5}));
    // Corner 0 of the second triangle, a copy of source point 1. The first triangle has its own
    // copy at index 1.
    EXPECT_EQ(out.pnts.pos[3], V3(1, 0, 0));
    ExpectXY(out);
    // This mesh is unchanged.
    EXPECT_EQ(m.pols.Count(), 3);
    EXPECT_EQ(m.pnts.Count(), 7);
}
