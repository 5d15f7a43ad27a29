// The automatic roof's slope graph: corner slopes, the queries and attach operations, the
// elimination step by step against the graph's invariant, the export of faces, and the hand
// fixtures through AllocRoofLoop and the polygon conversion in both plan frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/foundation/Log.h"

#include "core/curves/LineSegment.h"
#include "core/objects/tests/RoofFamilies.h"
#include "core/objects/tests/RoofFixtures.h"

using namespace roof_test;

namespace {

constexpr double k45 = 0.25 * VEC_PI;
constexpr double k30 = VEC_PI / 6;

// Outlines listed in plan coordinates of the driver's frame, clockwise seen from up there; the
// floor takes them mirrored (x -> -x), which is the same loop in world coordinates.
std::vector<V2> World(std::vector<V2> plan)
{
    for (V2& p : plan) p.x = -p.x;
    return plan;
}

const std::vector<V2> kSquare = {V2(0, 0), V2(0, 1), V2(1, 1), V2(1, 0)};
const std::vector<V2> kRect = {V2(0, 0), V2(0, 1), V2(2, 1), V2(2, 0)};
const std::vector<V2> kL = {V2(0, 0), V2(0, 2), V2(1, 2), V2(1, 1), V2(2, 1), V2(2, 0)};
const std::vector<V2> kT = {V2(0, 2), V2(-1, 2), V2(-1, 3.2), V2(2, 3.2), V2(2, 2), V2(1, 2), V2(1, 0), V2(0, 0)};
const std::vector<V2> kSplit = {V2(0, 0), V2(0, 1), V2(2, 1), V2(2, 0), V2(1, 0)};

// A graph made by hand as the driver makes it: a surface per edge of the world loop (given
// clockwise seen from +z), corner slopes, no elimination yet.
struct Graph {
    Points<double> pool;
    Container<BaseSegment<double>> edges;
    Container<RoofSurf> surfs;
    Container<RoofSlope> slopes;
    Container<RoofPnt> pnts;
    CSys<double> cs;
    double tol = 1e-9;

    Graph(const std::vector<V2>& cwWorld, bool leftHanded, double angle = k45, e_Orient orient = ORIENT_ACW)
        : cs(Frame(leftHanded))
    {
        const int n = int(cwWorld.size());
        for (const V2& p : cwWorld) pool.AddPoint(V3(p.x, p.y, 0), 8);
        for (int i = 0; i < n; ++i) edges.Move(new LineSegment<double>(pool.pos, i, (i + 1) % n), n);
        for (int i = 0; i < n; ++i) surfs.Move(new RoofSurf(i, *edges[i], angle, orient, cs.K), n);
        for (int j = 0; j < n; ++j) slopes.Move(new RoofSlope(j, pnts, *surfs[j], *surfs[(j + 1) % n], cs), 64);
    }
    bool Step() { return RoofSlope::Eliminate(slopes, pnts, pool, cs, tol); }
    bool Valid(std::string* why)
    {
        const char* w = "";
        const bool ok = CheckRoofGraph(surfs, slopes, pnts, &w);
        if (why != nullptr) *why = w;
        return ok;
    }
};

SSlave<RoofSlope> H(RoofSlope* s)
{
    SSlave<RoofSlope> h;
    h = s;
    return h;
}
SSlave<RoofSurf> H(RoofSurf* s)
{
    SSlave<RoofSurf> h;
    h = s;
    return h;
}
SSlave<RoofPnt> H(RoofPnt* p)
{
    SSlave<RoofPnt> h;
    h = p;
    return h;
}

int CountIn(const RoofSlopeList& list, const RoofSlope* s)
{
    int n = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] != nullptr && list[i]->Obj() == s) ++n;
    return n;
}

std::vector<V2> RegularGon(int n, double r)
{
    std::vector<V2> v;
    for (int k = 0; k < n; ++k) v.push_back(V2(r * std::cos(-VEC_2PI * k / n), r * std::sin(-VEC_2PI * k / n)));
    return v;  // clockwise
}

// Mesh index of the point at p used by the faces, and how many faces use it; -1 when no face or
// more than one point is there.
std::pair<int, int> SharedCorner(const Polys& m, const V3& p, double tol)
{
    int index = -1, faces = 0;
    for (int f = 0; f < m.pols.Count(); ++f) {
        const DynamicArray<int>& c = m.pols[f]->chain;
        bool uses = false;
        for (int k = 0; k < c.m_count; ++k) {
            if ((Pnt(m, c.m_array[k]) - p).Length() > tol) continue;
            if (index != -1 && index != c.m_array[k]) return {-1, 0};
            index = c.m_array[k];
            uses = true;
        }
        faces += uses ? 1 : 0;
    }
    return {index, faces};
}

bool PolHasCorner(const Polys& m, int f, const V2& plan)
{
    const DynamicArray<int>& c = m.pols[f]->chain;
    for (int k = 0; k < c.m_count; ++k) {
        const V3 q = Pnt(m, c.m_array[k]);
        if (std::fabs(q.x - plan.x) < 1e-9 && std::fabs(q.y - plan.y) < 1e-9 && std::fabs(q.z) < 1e-9) return true;
    }
    return false;
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------

TEST(AutoRoofGraph, CornerSlopesOfConvexOutlinesStartAtTheirCornerAlongTheInwardBisector)
{
    const std::vector<std::vector<V2>> outlines = {
        kSquare, kRect, RegularGon(7, 2.0), {V2(0, 0), V2(1, 3), V2(4, 2), V2(3, -1)}};
    for (const auto& plan : outlines)
        for (int lh = 0; lh < 2; ++lh) {
            const std::vector<V2> loop = plan;  // clockwise seen from +z
            Graph g(loop, lh == 1);
            const int n = int(loop.size());
            ASSERT_EQ(g.slopes.Count(), n);
            ASSERT_EQ(g.pnts.Count(), n);
            EXPECT_TRUE(g.Valid(nullptr));
            for (int j = 0; j < n; ++j) {
                const RoofSlope& s = *g.slopes[j];
                const V2 corner = loop[size_t((j + 1) % n)];
                const V2 in = loop[size_t(j)] - corner, out = loop[size_t((j + 2) % n)] - corner;
                V2 bis = in / in.Length() + out / out.Length();
                bis /= bis.Length();
                V2 planCorner;
                g.cs.CalcPntWorldToCs(planCorner, V3(corner.x, corner.y, 0));
                V3 b3(bis.x, bis.y, 0);
                V2 planBis(g.cs.I.Dot(b3), g.cs.J.Dot(b3));
                ASSERT_TRUE(s.startPnt);
                EXPECT_EQ(s.startPnt->pntI, (j + 1) % n);
                EXPECT_EQ(s.startPnt->pos, V3(corner.x, corner.y, 0));
                EXPECT_NEAR((s.ray.origin - planCorner).Length(), 0, 1e-15);
                EXPECT_NEAR((s.ray.direction - planBis).Length(), 0, 1e-12) << j;
                EXPECT_EQ(s.type, RoofSlope::TYPE_RISING);
                EXPECT_FALSE(s.endPnt);
                int right = 0, left = 0;
                for (int k = 0; k < n; ++k) {
                    right += CountIn(g.surfs[k]->rightSlopes, &s);
                    left += CountIn(g.surfs[k]->leftSlopes, &s);
                }
                EXPECT_EQ(right, 1);
                EXPECT_EQ(left, 1);
                EXPECT_EQ(CountIn(g.surfs[j]->rightSlopes, &s), 1);
                EXPECT_EQ(CountIn(g.surfs[(j + 1) % n]->leftSlopes, &s), 1);
                // The plane rises into the outline at the slope angle.
                const RoofSurf& f = *g.surfs[j];
                EXPECT_NEAR(f.plane.direction.Angle(g.cs.K), k45, 1e-12);
                EXPECT_NEAR(f.plane.direction.Dot(f.norm), -std::sqrt(0.5), 1e-12);
            }
        }
}

TEST(AutoRoofGraph, OrientationZeroReversesTheEaveCloneEveryOtherValueKeepsIt)
{
    Points<double> pool;
    pool.AddPoint(V3(0, 0, 0), 4);
    pool.AddPoint(V3(1, 0, 0), 4);
    LineSegment<double> edge(pool.pos, 0, 1);
    const struct {
        int orient;
        int first;
    } cases[] = {{ORIENT_CW, 1}, {ORIENT_ACW, 0}, {ORIENT_NONE, 0}, {7, 0}};
    for (const auto& c : cases) {
        RoofSurf s(3, edge, k45, e_Orient(c.orient), V3(0, 0, 1));
        ASSERT_TRUE(s.seg);
        EXPECT_EQ((*s.seg)[0], c.first) << c.orient;
        EXPECT_EQ(s.index, 3);
        EXPECT_FALSE(s.isExported);
        // n = t × up: the edge along +x has its inside at -y, the reversed one at +y.
        EXPECT_NEAR(s.norm.y, c.first == 0 ? -1.0 : 1.0, 1e-15);
        EXPECT_EQ(s.plane.origin, c.first == 0 ? V3(0, 0, 0) : V3(1, 0, 0));
    }
    // Slope angles 0 and pi/2 give a horizontal and a vertical plane.
    RoofSurf flat(0, edge, 0.0, ORIENT_ACW, V3(0, 0, 1));
    EXPECT_NEAR(flat.plane.direction.z, 1.0, 1e-12);
    RoofSurf wall(0, edge, 0.5 * VEC_PI, ORIENT_ACW, V3(0, 0, 1));
    EXPECT_NEAR(wall.plane.direction.z, 0.0, 1e-12);
    EXPECT_NEAR(wall.plane.direction.y, 1.0, 1e-12);
}

// ---- queries ------------------------------------------------------------------------------------

TEST(AutoRoofGraph, QueriesAtTheirEdgeCases)
{
    Graph g(kSquare, true);
    // Close slope 0 by hand at a point in the middle of its line, 1 unit long.
    RoofSlope* s = g.slopes[0];
    RoofSlope* other = g.slopes[1];
    const V2 mid = s->ray.origin + s->ray.direction;
    RoofPnt* e = new RoofPnt(V3(0, 0, 0), mid, -1);
    ASSERT_TRUE(g.pnts.Move(e, 4));
    SSlave<RoofSlope> hs = H(s);
    ASSERT_TRUE(e->ConnectEndPntSlope(hs));
    EXPECT_TRUE(g.Valid(nullptr));

    // Neither end: no surface on either side.
    EXPECT_FALSE(s->CalcPntSurfCw(H(g.pnts[2])));
    EXPECT_FALSE(s->CalcPntSurfAcw(H(g.pnts[2])));
    EXPECT_EQ(s->CalcPntSurfCw(s->startPnt).Obj(), s->surfB.Obj());
    EXPECT_EQ(s->CalcPntSurfAcw(s->startPnt).Obj(), s->surfA.Obj());
    EXPECT_EQ(s->CalcPntSurfCw(H(e)).Obj(), s->surfA.Obj());
    EXPECT_EQ(s->CalcPntSurfAcw(H(e)).Obj(), s->surfB.Obj());
    EXPECT_FALSE(s->CalcPntSurfCw(SSlave<RoofPnt>()));

    // IsPntTouchingInside: a probe point moved along the slope's line.
    RoofPnt* probe = new RoofPnt(V3(0, 0, 0), mid, -1);
    ASSERT_TRUE(g.pnts.Move(probe, 4));
    const double tol = g.tol;
    const struct {
        double t, off;
        bool inside;
    } along[] = {{0.5, 0, true},         {0.5, 0.5 * tol, true}, {0.5, 2 * tol, false},
                 {0.5 * tol, 0, false},  {2 * tol, 0, true},     {1 - 0.5 * tol, 0, false},
                 {1 - 2 * tol, 0, true}, {1.5, 0, false},        {-0.5, 0, false}};
    const V2 side(-s->ray.direction.y, s->ray.direction.x);
    for (const auto& c : along) {
        probe->pos2D = s->ray.origin + s->ray.direction * c.t + side * c.off;
        EXPECT_EQ(s->IsPntTouchingInside(H(probe), tol), c.inside) << c.t << " " << c.off;
    }
    EXPECT_FALSE(s->IsPntTouchingInside(s->startPnt, tol));
    EXPECT_FALSE(s->IsPntTouchingInside(H(e), tol));
    probe->pos2D = other->ray.origin + other->ray.direction * 0.5;
    EXPECT_FALSE(other->IsPntTouchingInside(H(probe), tol));  // open slope
    // The form with an end of its own: open slopes too, the start point never.
    EXPECT_TRUE(other->IsPntTouchingInside(H(probe), other->ray.origin + other->ray.direction, tol));
    EXPECT_FALSE(other->IsPntTouchingInside(other->startPnt, other->ray.origin + other->ray.direction, tol));

    // IsRayIntersectingInside against the closed slope 0, crossing it at its middle.
    const V2 half = s->ray.origin + s->ray.direction * 0.5;
    g.slopes[2]->ray = BRay2<double>(half - side * 0.5, side);
    EXPECT_TRUE(g.slopes[2]->IsRayIntersectingInside(1.0, hs, tol));
    EXPECT_FALSE(g.slopes[2]->IsRayIntersectingInside(0.5, hs, tol));        // crosses at its length
    EXPECT_FALSE(g.slopes[2]->IsRayIntersectingInside(1.0, H(other), tol));  // open

    // Forward chains: slope 0 ends at e, from which nothing leaves yet.
    EXPECT_EQ(s->FindLastSlopeFwd().Obj(), s);
    EXPECT_TRUE(s->IsInBranchFwd(hs));
    EXPECT_FALSE(s->IsInBranchFwd(H(other)));
    EXPECT_EQ(e->CalcFwdSlopeCount(), 0);
    EXPECT_FALSE(e->FindSlopeFwd());
    EXPECT_EQ(g.pnts[0]->CalcFwdSlopeCount(), 1);

    // CalcOpenEdges with one incoming slope pairs it with itself; it qualifies, its surfaces differ.
    SSlave<RoofSlope> a, b;
    ASSERT_TRUE(e->CalcOpenEdges(a, b));
    EXPECT_EQ(a.Obj(), s);
    EXPECT_EQ(b.Obj(), s);
    EXPECT_FALSE(g.pnts[1]->CalcOpenEdges(a, b));  // only a leaving slope
}

TEST(AutoRoofGraph, SurfaceEqualityFollowsLinksAndOpenSlopeSearchesStopOnEmptySides)
{
    Graph g(RegularGon(6, 1), true);
    SSlave<RoofSurf> s0 = H(g.surfs[0]), s1 = H(g.surfs[1]), s2 = H(g.surfs[2]), s3 = H(g.surfs[3]);
    EXPECT_TRUE(RoofSurf::RoofSurfIsEqual(s0, s0));
    EXPECT_FALSE(RoofSurf::RoofSurfIsEqual(s0, SSlave<RoofSurf>()));
    EXPECT_FALSE(RoofSurf::RoofSurfIsEqual(SSlave<RoofSurf>(), s0));
    EXPECT_FALSE(RoofSurf::RoofSurfIsEqual(s0, s1));
    // Links 1 -> 0 and 2 -> 1 (each the left surface of its link): a chain of three.
    RoofPnt& at = *g.pnts[0];
    ASSERT_TRUE(at.connects.Move(new RoofConnect(s0, s1), 4));
    g.surfs[1]->leftConnect = at.connects[0];
    g.surfs[0]->rightConnect = at.connects[0];
    ASSERT_TRUE(at.connects.Move(new RoofConnect(s1, s2), 4));
    g.surfs[2]->leftConnect = at.connects[1];
    g.surfs[1]->rightConnect = at.connects[1];
    for (auto [x, y] : {std::pair{s0, s1}, {s1, s0}, {s0, s2}, {s2, s0}, {s2, s1}})
        EXPECT_TRUE(RoofSurf::RoofSurfIsEqual(x, y));
    EXPECT_FALSE(RoofSurf::RoofSurfIsEqual(s0, s3));
    // A loop of links that does not return to the start still ends.
    g.surfs[0]->leftConnect = at.connects[1];
    EXPECT_FALSE(RoofSurf::RoofSurfIsEqual(s2, s3));
    g.surfs[0]->leftConnect = SSlave<RoofConnect>();

    // Open slope searches: the innermost slope of a side, along the links; an empty side has none.
    EXPECT_EQ(g.surfs[3]->CalcLeftOpenSlope().Obj(), g.slopes[2]);
    EXPECT_EQ(g.surfs[3]->CalcRightOpenSlope().Obj(), g.slopes[3]);
    RoofSlopeList keep;
    g.surfs[3]->leftSlopes.Swap(keep);
    EXPECT_FALSE(g.surfs[3]->CalcLeftOpenSlope());
    g.surfs[3]->leftSlopes.Swap(keep);
    // Surface 1's right side closed: the search goes on to surface 2 through its right link;
    // surface 3, closed on that side and without a link, has none.
    RoofPnt* e = new RoofPnt(V3(0, 0, 1), V2(0, 0), -1);
    ASSERT_TRUE(g.pnts.Move(e, 4));
    SSlave<RoofSlope> h1 = H(g.slopes[1]), h3 = H(g.slopes[3]);
    ASSERT_TRUE(e->ConnectEndPntSlope(h1));
    ASSERT_TRUE(e->ConnectEndPntSlopeAcw(h1, h3));
    EXPECT_EQ(g.surfs[1]->CalcRightOpenSlope().Obj(), g.slopes[2]);
    EXPECT_EQ(g.surfs[2]->CalcRightOpenSlope().Obj(), g.slopes[2]);
    EXPECT_FALSE(g.surfs[3]->CalcRightOpenSlope());
    EXPECT_TRUE(g.Valid(nullptr));
}

TEST(AutoRoofGraph, RefreshParallelLinksCoplanarSurfacesAndRelinksOnASecondCall)
{
    // Collinear edges 0 and 1 of the split rectangle (world, clockwise from +z).
    Graph g({V2(0, 0), V2(1, 0), V2(2, 0), V2(2, -1), V2(0, -1)}, true);
    // No single point of three planes among two coplanar ones.
    V3 P;
    V2 P2;
    EXPECT_FALSE(RoofSlope::CalcIntersectPnt(P, P2, H(g.slopes[4]), H(g.slopes[0]), g.cs, g.tol));
    RoofPnt* p = new RoofPnt(V3(1, -0.5, 0.5), V2(0, 0), -1);
    ASSERT_TRUE(g.pnts.Move(p, 4));
    // Two incoming slopes: slope 4 (surfB = surface 0) then slope 1 (surfA = surface 1).
    SSlave<RoofSlope> a = H(g.slopes[4]), b = H(g.slopes[1]);
    ASSERT_TRUE(p->ConnectEndPntSlope(a));
    ASSERT_TRUE(p->ConnectEndPntSlopeAcw(a, b));
    p->RefreshParallel(g.tol);
    ASSERT_EQ(p->connects.Count(), 1);
    EXPECT_EQ(g.surfs[0]->leftConnect.Obj(), p->connects[0]);
    EXPECT_EQ(g.surfs[1]->rightConnect.Obj(), p->connects[0]);
    EXPECT_EQ(p->connects[0]->leftSurf.Obj(), g.surfs[1]);
    EXPECT_EQ(p->connects[0]->rightSurf.Obj(), g.surfs[0]);
    EXPECT_TRUE(RoofSurf::RoofSurfIsEqual(H(g.surfs[0]), H(g.surfs[1])));
    p->RefreshParallel(g.tol);
    ASSERT_EQ(p->connects.Count(), 2);
    EXPECT_EQ(g.surfs[0]->leftConnect.Obj(), p->connects[1]);
    EXPECT_EQ(g.surfs[1]->rightConnect.Obj(), p->connects[1]);
}

TEST(AutoRoofGraph, CalcIntersectPntReusesAnEndPointOnBothPlanesAndSkipsVerticalPlanes)
{
    for (int lh = 0; lh < 2; ++lh) {
        Graph g(kSquare, lh == 1);
        // Slopes 3 and 0 bound surface 0; they meet above the square's centre.
        V3 P;
        V2 P2;
        ASSERT_TRUE(RoofSlope::CalcIntersectPnt(P, P2, H(g.slopes[3]), H(g.slopes[0]), g.cs, g.tol));
        EXPECT_NEAR((P - V3(0.5, 0.5, 0.5)).Length(), 0, 1e-15);
        // An end point of s1 near that point, on both of s2's planes within tol, is returned itself.
        RoofPnt* e = new RoofPnt(V3(0.5 + 0.3 * g.tol, 0.5, 0.5), V2(7, 7), -1);
        ASSERT_TRUE(g.pnts.Move(e, 4));
        SSlave<RoofSlope> s3 = H(g.slopes[3]);
        e->ConnectEndPntSlope(s3);
        ASSERT_TRUE(RoofSlope::CalcIntersectPnt(P, P2, H(g.slopes[3]), H(g.slopes[0]), g.cs, g.tol));
        EXPECT_EQ(P, e->pos);
        EXPECT_EQ(P2, V2(7, 7));
        // Too far from one plane: the three planes are solved again.
        e->pos = V3(0.5 + 3 * g.tol, 0.5, 0.5);
        ASSERT_TRUE(RoofSlope::CalcIntersectPnt(P, P2, H(g.slopes[3]), H(g.slopes[0]), g.cs, g.tol));
        EXPECT_NEAR((P - V3(0.5, 0.5, 0.5)).Length(), 0, 1e-15);
    }
    // Vertical planes (slope pi/2): the vertical line through an end point meets none of them, so
    // the end point is not taken for being on them.
    Graph w(kSquare, true, 0.5 * VEC_PI);
    RoofPnt* e = new RoofPnt(V3(0, 0, 0), V2(0, 0), -1);
    ASSERT_TRUE(w.pnts.Move(e, 4));
    SSlave<RoofSlope> s3 = H(w.slopes[3]);
    e->ConnectEndPntSlope(s3);
    V3 P(9, 9, 9);
    V2 P2(9, 9);
    EXPECT_FALSE(RoofSlope::CalcIntersectPnt(P, P2, H(w.slopes[3]), H(w.slopes[0]), w.cs, w.tol));
}

// ---- the elimination ----------------------------------------------------------------------------

TEST(AutoRoofElimination, EveryHandledEventLeavesEachSlopeInExactlyItsFourLists)
{
    const std::vector<std::vector<V2>> plans = {
        kSquare,
        kRect,
        kL,
        kT,
        kSplit,
        RegularGon(9, 3),
        {V2(0, 0), V2(0, 3), V2(1, 3), V2(1, 1), V2(2, 1), V2(2, 3), V2(3, 3), V2(3, 0)}};
    for (const auto& plan : plans)
        for (int lh = 0; lh < 2; ++lh)
            for (int start = 0; start < int(plan.size()); ++start) {
                std::vector<V2> loop;
                for (size_t k = 0; k < plan.size(); ++k) loop.push_back(plan[(k + size_t(start)) % plan.size()]);
                Graph g(loop, lh == 1);
                g.tol = TolOf(loop);
                int steps = 0;
                std::string why;
                while (steps < 200 && g.Step()) {
                    ++steps;
                    ASSERT_TRUE(g.Valid(&why)) << why << " after step " << steps;
                }
                ASSERT_LT(steps, 200);
                // Every slope is closed now, and a further call finds nothing.
                for (int k = 0; k < g.slopes.Count(); ++k)
                    EXPECT_TRUE(g.slopes[k] == nullptr || !g.slopes[k]->IsOpen());
                EXPECT_FALSE(g.Step());
            }
}

TEST(AutoRoofElimination, TheRectangleMeetsInALevelRidgeAndAnEmptyGraphHasNoEvent)
{
    for (int lh = 0; lh < 2; ++lh) {
        Graph g(kRect, lh == 1);
        while (g.Step()) {}
        int level = 0;
        for (int k = 0; k < g.slopes.Count(); ++k) {
            const RoofSlope* s = g.slopes[k];
            if (s == nullptr || s->type != RoofSlope::TYPE_LEVEL) continue;
            ++level;
            ASSERT_TRUE(s->startPnt && s->endPnt);
            const V3 a = s->startPnt->pos, b = s->endPnt->pos;
            EXPECT_NEAR(a.z, 0.5, 1e-12);
            EXPECT_NEAR(b.z, 0.5, 1e-12);
            EXPECT_NEAR((a - b).Length(), 1.0, 1e-12);
        }
        EXPECT_EQ(level, 1);
    }
    Container<RoofSlope> none;
    Container<RoofPnt> pnts;
    Points<double> pool;
    EXPECT_FALSE(RoofSlope::Eliminate(none, pnts, pool, Frame(true), 1e-9));
}

TEST(AutoRoofElimination, ASlopeWithoutAStartPointStaysOutOfTheSearch)
{
    Graph g(kSquare, true);
    // Slope 0 loses its start point: neither it nor its partner across a face can meet it.
    SSlave<RoofPnt> p0 = g.slopes[0]->startPnt;
    g.slopes[0]->startPnt = SSlave<RoofPnt>();
    p0->slopes.Reset();
    p0->fwdCount = 0;
    ASSERT_TRUE(g.Valid(nullptr));
    SSlave<RoofPnt> pnt;
    EXPECT_FALSE(RoofSlope::EliminateLeftRight(pnt, H(g.slopes[3]), H(g.slopes[0]), g.slopes, g.pnts, g.cs, g.tol));
    EXPECT_FALSE(RoofSlope::EliminateLeftRight(pnt, H(g.slopes[0]), H(g.slopes[1]), g.slopes, g.pnts, g.cs, g.tol));
    EXPECT_FALSE(pnt);
    int steps = 0;
    while (steps < 50 && g.Step()) ++steps;
    EXPECT_LT(steps, 50);
    EXPECT_TRUE(g.slopes[0]->IsOpen());
}

TEST(AutoRoofElimination, APointsCountsMatchItsListOrTheValidatorSaysWhich)
{
    Graph g(kSquare, true);
    ASSERT_TRUE(g.Step());  // slopes 0 and 1 meet at the centre, a ridge leaves it
    RoofPnt* centre = g.slopes[0]->endPnt.Obj();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->CalcFwdSlopeCount(), 1);
    EXPECT_EQ(centre->FindSlopeFwd().Obj(), g.slopes[4]);
    struct Case {
        int fwd, holes;
        const char* why;
    };
    for (const Case& c : {Case{0, 0, "a point's count of slopes leaving it is wrong"},
                          Case{1, 1, "a point's count of deleted slopes in its list is wrong"}}) {
        centre->fwdCount = c.fwd;
        centre->holes = c.holes;
        std::string why;
        EXPECT_FALSE(g.Valid(&why));
        EXPECT_EQ(why, c.why);
    }
    centre->fwdCount = 1;
    centre->holes = 0;
    EXPECT_TRUE(g.Valid(nullptr));
    // Deleting the ridge leaves the centre with no slope leaving it and no hole once compacted.
    RoofPnt::DestroyPathFwd(H(centre), false, g.slopes, g.pnts);
    EXPECT_EQ(centre->CalcFwdSlopeCount(), 0);
    EXPECT_FALSE(centre->FindSlopeFwd());
    EXPECT_EQ(centre->holes, 0);
    EXPECT_TRUE(g.Valid(nullptr));
}

TEST(AutoRoofElimination, DestroyPathFwdDeletesWhatLeavesAPointAndEndsOnACycle)
{
    Graph g(kSquare, true);
    ASSERT_TRUE(g.Step());  // slopes 0 and 1 meet at the centre, a ridge leaves it
    ASSERT_FALSE(g.slopes[0]->IsOpen());
    ASSERT_FALSE(g.slopes[1]->IsOpen());
    ASSERT_EQ(g.slopes.Count(), 5);
    SSlave<RoofPnt> centre = g.slopes[0]->endPnt;
    ASSERT_EQ(g.slopes[4]->startPnt.Obj(), centre.Obj());
    // The point survives when asked to, keeping the slopes that arrive there.
    RoofPnt::DestroyPathFwd(centre, false, g.slopes, g.pnts);
    EXPECT_EQ(g.slopes[4], nullptr);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->slopes.Count(), 2);
    EXPECT_TRUE(g.Valid(nullptr));
    // From slope 1's corner: slope 1 goes, the centre with it, and slope 0 is open again.
    RoofPnt::DestroyPathFwd(g.slopes[1]->startPnt, false, g.slopes, g.pnts);
    EXPECT_EQ(g.slopes[1], nullptr);
    EXPECT_FALSE(centre);
    EXPECT_TRUE(g.slopes[0]->IsOpen());
    EXPECT_EQ(g.pnts[1]->slopes.Count(), 0);  // slope 1's corner stays, empty
    EXPECT_TRUE(g.Valid(nullptr));

    // A forward path that comes back to its start: two slopes between two points, each leaving
    // one and ending at the other. The deletion, the chain and the branch test all end.
    Graph c(kSquare, true);
    RoofPnt* a = c.pnts[0];
    RoofPnt* b = c.pnts[1];
    SSlave<RoofSlope> s0 = H(c.slopes[0]), s1 = H(c.slopes[1]);
    ASSERT_TRUE(b->ConnectEndPntSlope(s0));
    ASSERT_TRUE(a->ConnectEndPntSlope(s1));
    EXPECT_TRUE(c.slopes[0]->FindLastSlopeFwd());
    EXPECT_FALSE(c.slopes[0]->IsInBranchFwd(H(c.slopes[2])));
    EXPECT_TRUE(c.slopes[0]->IsInBranchFwd(s1));
    RoofPnt::DestroyPathFwd(H(a), true, c.slopes, c.pnts);
    EXPECT_FALSE(s0);
    EXPECT_FALSE(s1);
    EXPECT_TRUE(c.Valid(nullptr));
}

TEST(AutoRoofElimination, MergeTwoPntAcwMovesEverySlopeAndKeepsTheAngularOrder)
{
    // from lists slopes 0 and 3, to lists 2 and 1, all ending there. With surface 3, the last
    // slope of from having it clockwise (its surfA) is at 1, so from's list turns by one; the
    // first of to having it anticlockwise (its surfB) is at 0, so the slopes go in at 1.
    Graph g(kSquare, true);
    RoofPnt* from = new RoofPnt(V3(0, 0, 0), V2(0, 0), -1);
    RoofPnt* to = new RoofPnt(V3(0, 0, 0), V2(0, 0), -1);
    ASSERT_TRUE(g.pnts.Move(from, 4));
    ASSERT_TRUE(g.pnts.Move(to, 4));
    SSlave<RoofSlope> s0 = H(g.slopes[0]), s1 = H(g.slopes[1]), s2 = H(g.slopes[2]), s3 = H(g.slopes[3]);
    ASSERT_TRUE(from->ConnectEndPntSlope(s0));
    ASSERT_TRUE(from->ConnectEndPntSlope(s3));
    ASSERT_TRUE(to->ConnectEndPntSlope(s2));
    ASSERT_TRUE(to->ConnectEndPntSlope(s1));
    ASSERT_TRUE(RoofPnt::MergeTwoPntAcw(H(from), H(to), SSlave<RoofSurf>(), H(g.surfs[3]), g.pnts));
    EXPECT_EQ(from->slopes.Count(), 0);
    ASSERT_EQ(to->slopes.Count(), 4);
    const RoofSlope* want[] = {g.slopes[2], g.slopes[3], g.slopes[0], g.slopes[1]};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(to->slopes[k]->Obj(), want[k]) << k;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(g.slopes[k]->endPnt.Obj(), to);
    EXPECT_NE(g.pnts.FindSL(H(from)), -1);  // the emptied point stays
    // No slope with the surface: a = -1 turns the list by count - 1, and it goes in at the front.
    RoofPnt* again = new RoofPnt(V3(0, 0, 0), V2(0, 0), -1);
    ASSERT_TRUE(g.pnts.Move(again, 4));
    ASSERT_TRUE(RoofPnt::MergeTwoPntAcw(H(to), H(again), SSlave<RoofSurf>(), SSlave<RoofSurf>(), g.pnts));
    ASSERT_EQ(again->slopes.Count(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(again->slopes[k]->Obj(), want[(k + 1) % 4]) << k;
}

// ---- the export ---------------------------------------------------------------------------------

TEST(AutoRoofExport, AFaceOfTheSquareIsTheTriangleApexEaveStartEaveEnd)
{
    Graph g(kSquare, true);
    RoofResult r;
    for (int k = 0; k < g.pool.pos.m_count; ++k) r.mesh.pnts.AddPoint(g.pool.pos.m_array[k], 8);
    while (g.Step()) {}
    for (int k = 0; k < g.pnts.Count(); ++k)
        if (g.pnts[k] != nullptr && g.pnts[k]->pntI == -1) g.pnts[k]->pntI = r.mesh.pnts.AddPoint(g.pnts[k]->pos, 8);
    ASSERT_EQ(g.surfs[0]->ExportSurface(r.mesh, g.cs.K), ROOF_EXPORT_ADDED);
    EXPECT_EQ(g.surfs[0]->ExportSurface(r.mesh, g.cs.K), ROOF_EXPORT_NONE);  // already exported
    ASSERT_EQ(r.mesh.surfs.Count(), 1);
    const FSurf& f = static_cast<const FSurf&>(*r.mesh.surfs[0]);
    ASSERT_EQ(f.loops.Count(), 1);
    const Container<BaseSegment<double>>& segs = f.loops[0]->segs;
    ASSERT_EQ(segs.Count(), 3);
    // Written apex, eave start, eave end (clockwise seen from up), then turned to face up: the
    // loop reads apex, eave end, eave start.
    const int start = (*g.surfs[0]->seg)[0], end = (*g.surfs[0]->seg)[1];
    int apex = -1;
    for (int k = 0; k < 3; ++k)
        if ((*segs[k])[0] != start && (*segs[k])[0] != end) apex = k;
    ASSERT_NE(apex, -1);
    EXPECT_NEAR((r.mesh.pnts.pos.m_array[(*segs[apex])[0]] - V3(0.5, 0.5, 0.5)).Length(), 0, 1e-15);
    EXPECT_EQ((*segs[(apex + 1) % 3])[0], end);
    EXPECT_EQ((*segs[(apex + 2) % 3])[0], start);
    for (int k = 0; k < 3; ++k) EXPECT_EQ((*segs[k])[1], (*segs[(k + 1) % 3])[0]);
    V3 nrm;
    ASSERT_TRUE(f.CalcNorm(nrm));
    EXPECT_GT(nrm.z, 0);
}

TEST(AutoRoofExport, AnOpenSlopeDropsItsFacesAndLinkedSurfacesExportAsOneFace)
{
    // The square after its first event only: the faces on both sides of the open slopes drop, the
    // face closed by the two slopes of the event is exported.
    RoofResult r;
    Graph g(kSquare, true);
    for (int k = 0; k < g.pool.pos.m_count; ++k) r.mesh.pnts.AddPoint(g.pool.pos.m_array[k], 8);
    ASSERT_TRUE(g.Step());
    for (int k = 0; k < g.pnts.Count(); ++k)
        if (g.pnts[k] != nullptr && g.pnts[k]->pntI == -1) g.pnts[k]->pntI = r.mesh.pnts.AddPoint(g.pnts[k]->pos, 8);
    int added = 0, open = 0;
    for (int k = 0; k < 4; ++k) {
        const e_RoofExport e = g.surfs[k]->ExportSurface(r.mesh, g.cs.K);
        added += e == ROOF_EXPORT_ADDED;
        open += e == ROOF_EXPORT_OPEN;
    }
    EXPECT_EQ(added, 1);
    EXPECT_EQ(open, 3);
    EXPECT_EQ(r.mesh.surfs.Count(), 1);

    // The split rectangle closed: its two coplanar surfaces are linked and make one face, in
    // either order of the calls, the second adding nothing.
    for (int order = 0; order < 2; ++order) {
        Graph s({V2(0, 0), V2(1, 0), V2(2, 0), V2(2, -1), V2(0, -1)}, true);
        RoofResult m;
        for (int k = 0; k < s.pool.pos.m_count; ++k) m.mesh.pnts.AddPoint(s.pool.pos.m_array[k], 8);
        while (s.Step()) {}
        for (int k = 0; k < s.pnts.Count(); ++k)
            if (s.pnts[k] != nullptr && s.pnts[k]->pntI == -1)
                s.pnts[k]->pntI = m.mesh.pnts.AddPoint(s.pnts[k]->pos, 8);
        const bool linked = s.surfs[0]->leftConnect || s.surfs[0]->rightConnect;
        if (!linked) {
            // Joined through the slope between them instead: two faces, each exported.
            EXPECT_EQ(s.surfs[0]->ExportSurface(m.mesh, s.cs.K), ROOF_EXPORT_ADDED);
            EXPECT_EQ(s.surfs[1]->ExportSurface(m.mesh, s.cs.K), ROOF_EXPORT_ADDED);
            continue;
        }
        RoofSurf* first = s.surfs[order];
        RoofSurf* second = s.surfs[1 - order];
        EXPECT_EQ(first->ExportSurface(m.mesh, s.cs.K), ROOF_EXPORT_ADDED);
        EXPECT_EQ(second->ExportSurface(m.mesh, s.cs.K), ROOF_EXPORT_NONE);
        ASSERT_EQ(m.mesh.surfs.Count(), 1);
    }
}

// ---- the hand fixtures --------------------------------------------------------------------------

TEST(AutoRoofLoop, HandFixturesFromEveryStartInBothFramesAtBothSlopes)
{
    struct Fixture {
        const char* name;
        std::vector<V2> plan;
        double volume45;            // at 45°; times tan(a) at a
        std::vector<double> areas;  // plan areas of the faces, sorted
        double ridge45;             // highest roof point at 45°
        std::vector<V2> sharedBy4;  // plan points one mesh index in four faces
    };
    const std::vector<Fixture> fixtures = {
        {"square", kSquare, 1.0 / 6, {0.25, 0.25, 0.25, 0.25}, 0.5, {V2(0.5, 0.5)}},
        {"rectangle", kRect, 5.0 / 12, {0.25, 0.25, 0.75, 0.75}, 0.5, {}},
        {"L", kL, 2.0 / 3, {0.25, 0.25, 0.5, 0.5, 0.75, 0.75}, 0.5, {V2(0.5, 0.5)}},
        {"T", kT, 1.436, {0.25, 0.36, 0.36, 1, 1, 1.19, 1.44}, 0.6, {}},
        {"split", kSplit, 5.0 / 12, {0.25, 0.25, 0.25, 0.5, 0.75}, 0.5, {}},
    };
    for (const Fixture& fx : fixtures)
        for (double a : {k45, k30})
            for (int lh = 0; lh < 2; ++lh)
                for (int start = 0; start < int(fx.plan.size()); ++start) {
                    const std::string where = std::string(fx.name) + " at " + std::to_string(a * 180 / VEC_PI) +
                                              (lh ? " left" : " right") + " from " + std::to_string(start);
                    const std::vector<V2> outline = World(fx.plan);
                    const double tol = TolOf(outline);
                    RoofResult r;
                    RunRoof(r, outline, start, Frame(lh == 1), a, tol);
                    EXPECT_TRUE(r.ok) << where;
                    EXPECT_TRUE(r.report.IsClean()) << where;
                    if (!r.converted) {
                        ADD_FAILURE() << where << ": nothing converted";
                        continue;
                    }
                    std::string why;
                    EXPECT_TRUE(IsClosed(r.mesh, &why)) << where << ": " << why;
                    const double t = std::tan(a);
                    EXPECT_NEAR(Volume(r.mesh), fx.volume45 * t, 1e-12) << where;
                    // Faces: the floor is the polygon that faces down.
                    std::vector<double> areas;
                    double floorArea = 0, top = 0;
                    for (int f = 0; f < r.mesh.pols.Count(); ++f) {
                        const double pa = PlanArea(r.mesh, f);
                        if (pa < 0) floorArea += pa;
                        else areas.push_back(pa);
                        EXPECT_LT(PlaneDeviation(r.mesh, f), tol) << where << " face " << f;
                        const DynamicArray<int>& c = r.mesh.pols[f]->chain;
                        for (int k = 0; k < c.m_count; ++k) top = std::fmax(top, Pnt(r.mesh, c.m_array[k]).z);
                    }
                    std::sort(areas.begin(), areas.end());
                    double total = 0;
                    for (double x : areas) total += x;
                    EXPECT_NEAR(total, -floorArea, 1e-12) << where;
                    EXPECT_EQ(areas.size(), fx.areas.size()) << where;
                    for (size_t k = 0; k < areas.size() && areas.size() == fx.areas.size(); ++k) {
                        EXPECT_NEAR(areas[k], fx.areas[k], 1e-12) << where;
                    }
                    EXPECT_NEAR(top, fx.ridge45 * t, 1e-12) << where;
                    EXPECT_EQ(r.report.facesExported, int(areas.size())) << where;
                    for (const V2& q : fx.sharedBy4) {
                        const auto [index, faces] = SharedCorner(r.mesh, V3(-q.x, q.y, 0.5 * t), 1e-9);
                        EXPECT_NE(index, -1) << where;
                        EXPECT_EQ(faces, 4) << where;
                    }
                    if (std::string(fx.name) == "T") {
                        // The two bar-bottom eaves (on y = 2) make one face.
                        EXPECT_EQ(areas.size(), 7u) << where;
                        int both = 0;
                        for (int f = 0; f < r.mesh.pols.Count(); ++f) {
                            if (PlanArea(r.mesh, f) < 0 || !PolHasCorner(r.mesh, f, V2(0, 2)) ||
                                !PolHasCorner(r.mesh, f, V2(-1, 2)) || !PolHasCorner(r.mesh, f, V2(-2, 2)) ||
                                !PolHasCorner(r.mesh, f, V2(1, 2)))
                                continue;
                            ++both;
                            EXPECT_NEAR(PlanArea(r.mesh, f), 1.19, 1e-12) << where;
                        }
                        EXPECT_EQ(both, 1) << where;
                    }
                    if (std::string(fx.name) == "split") {
                        // The two faces on the split side share the corner (1, 0) and one plane.
                        std::vector<int> side;
                        for (int f = 0; f < r.mesh.pols.Count(); ++f)
                            if (PlanArea(r.mesh, f) > 0 && PolHasCorner(r.mesh, f, V2(-1, 0))) side.push_back(f);
                        ASSERT_EQ(side.size(), 2u) << where;
                        V3 n0 = AreaVector(r.mesh, r.mesh.pols[side[0]]->chain);
                        V3 n1 = AreaVector(r.mesh, r.mesh.pols[side[1]]->chain);
                        ASSERT_TRUE(n0.Normalize() && n1.Normalize());
                        EXPECT_NEAR((n0 - n1).Length(), 0, 1e-12) << where;
                        EXPECT_NEAR(PlanArea(r.mesh, side[0]) + PlanArea(r.mesh, side[1]), 0.75, 1e-12) << where;
                    }
                }
}

namespace {

// The log's lines written while it lives (the log sent to a file of its own).
class LogCapture {
public:
    LogCapture() : m_old(g_log_path.Text())
    {
        char name[] = "/tmp/kaldo-roof-logXXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        m_path = name;
        g_log_path.SetString(m_path.c_str());
    }
    ~LogCapture()
    {
        g_log_path.SetString(m_old.c_str());
        std::remove(m_path.c_str());
    }
    std::string Text() const
    {
        std::ifstream in(m_path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    std::string m_old, m_path;
};

// The outline's loop made the driver's surfaces from start: the listed loop is clockwise seen
// from +z, the floor polygon runs the other way from the same corner.
std::vector<V2> FloorFrom(const std::vector<V2>& cw, int start)
{
    const int m = int(cw.size());
    std::vector<V2> poly;
    for (int k = 0; k < m; ++k) poly.push_back(cw[size_t((start - k + m) % m)]);
    return poly;
}

}  // namespace

TEST(AutoRoofLoop, KnownCasesKeepTheirReports)
{
    struct Known {
        const char* name;
        std::vector<V2> cw;
        std::vector<double> areas;  // plan areas of the faces, sorted
        int eliminationsFrom0;      // Eliminate calls that answered true, from the first corner
    };
    // Both close from every start as the straight skeleton does (the CGAL comparison checks them
    // face by face). The plus's coplanar arm sides meet only in the centre, the T's two bar-bottom
    // faces only in the point where the stem's ridge meets the bar's: each is a face of its own.
    const std::vector<Known> corpus = {
        {"plus",
         {V2(1, 0), V2(1, 1), V2(0, 1), V2(0, 2), V2(1, 2), V2(1, 3), V2(2, 3), V2(2, 2), V2(3, 2), V2(3, 1), V2(2, 1),
          V2(2, 0)},
         {0.25, 0.25, 0.25, 0.25, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
         -1},
        // From (2, 2) too, where a cycle of events could run to the iteration limit: 8 eliminations.
        {"T of equal widths",
         {V2(2, 2), V2(1, 2), V2(1, 0), V2(0, 0), V2(0, 2), V2(-1, 2), V2(-1, 3), V2(2, 3)},
         {0.25, 0.25, 0.25, 0.5, 0.5, 1, 1, 1.25},
         8},
    };
    for (const Known& k : corpus)
        for (int lh = 0; lh < 2; ++lh)
            for (int start = 0; start < int(k.cw.size()); ++start) {
                const std::string where =
                    std::string(k.name) + (lh ? " left" : " right") + " from " + std::to_string(start);
                LogCapture log;
                RoofResult r;
                RunRoof(r, FloorFrom(k.cw, start), 0, Frame(lh == 1), k45, 1e-9);
                EXPECT_TRUE(r.ok) << where;
                EXPECT_TRUE(r.report.IsClean()) << where;
                EXPECT_EQ(r.report.facesExported, int(k.cw.size())) << where;
                if (start == 0 && k.eliminationsFrom0 >= 0) {
                    EXPECT_EQ(r.report.eliminations, k.eliminationsFrom0) << where;
                }
                std::string why;
                EXPECT_TRUE(IsClosed(r.mesh, &why)) << where << ": " << why;
                EXPECT_NEAR(Volume(r.mesh), 7.0 / 6, 1e-12) << where;
                std::vector<double> areas;
                for (int f = 0; f < r.mesh.pols.Count(); ++f)
                    if (PlanArea(r.mesh, f) > 0) areas.push_back(PlanArea(r.mesh, f));
                std::sort(areas.begin(), areas.end());
                ASSERT_EQ(areas.size(), k.areas.size()) << where;
                for (size_t f = 0; f < areas.size(); ++f) EXPECT_NEAR(areas[f], k.areas[f], 1e-12) << where;
                EXPECT_EQ(log.Text(), "") << where;
            }
}

TEST(AutoRoofLoop, CombsCloseWithEachGapFaceOnItsOwn)
{
    // The gap bottoms of a comb lie on one line: their faces are coplanar and two of them meet in
    // one point under a tooth, where the bar's long face arrives at the same height. The link made
    // there no longer joins them once that face lies between; the faces are exported one by one.
    const struct {
        int teeth;
        double gap, depth;
        double volume;  // at 45°; 0: not listed
    } combs[] = {{2, 1, 1, 0},       {2, 0.6, 2, 0},          {3, 1, 1, 0}, {3, 0.6, 2, 0},
                 {4, 1, 1, 8.0 / 3}, {4, 0.6, 2, 101.0 / 30}, {5, 1, 1, 0}, {6, 0.6, 2, 0}};
    for (const auto& c : combs) {
        const Outline outline = Comb(c.teeth, 1, c.gap, c.depth);
        const int m = int(outline.size());
        for (int lh = 0; lh < 2; ++lh)
            for (int start = 0; start < m; ++start) {
                const std::string where = "comb " + std::to_string(c.teeth) + " gap " + std::to_string(c.gap) +
                                          (lh ? " left" : " right") + " from " + std::to_string(start);
                const double tol = TolOf(outline);
                LogCapture log;
                RoofResult r;
                RunRoof(r, outline, start, Frame(lh == 1), k45, tol);
                EXPECT_TRUE(r.ok) << where;
                EXPECT_TRUE(r.report.IsClean()) << where;
                EXPECT_EQ(r.report.facesExported, m) << where;
                std::string why;
                EXPECT_TRUE(IsClosed(r.mesh, &why)) << where << ": " << why;
                double roof = 0, floor = 0;
                for (int f = 0; f < r.mesh.pols.Count(); ++f) {
                    (PlanArea(r.mesh, f) > 0 ? roof : floor) += PlanArea(r.mesh, f);
                    EXPECT_LT(PlaneDeviation(r.mesh, f), tol) << where << " face " << f;
                }
                EXPECT_NEAR(roof, -floor, 1e-12) << where;
                if (c.volume > 0) {
                    EXPECT_NEAR(Volume(r.mesh), c.volume, 1e-12) << where;
                }
                EXPECT_EQ(log.Text(), "") << where;
            }
    }
}

TEST(AutoRoofLoop, JitteredPolygonsCloseAtTheObjectsToleranceAsAtAFinerOne)
{
    // Regular polygons of edges about 1 m with radii jittered by a few millimetres: their skeleton
    // points lie closer together than the object's tolerance (1e-4 of the diagonal). Taken as one,
    // they left slopes open (10 corners ran into the iteration limit); the roof must close and be
    // the one a hundred times finer tolerance gives.
    const struct {
        int n;
        double jitter;  // metres
        uint64_t seed;
    } cases[] = {{10, 0.001, 12}, {12, 0.001, 14}, {10, 0.005, 15}, {32, 0.01, 38}, {64, 0.005, 67}};
    for (const auto& c : cases)
        for (int lh = 0; lh < 2; ++lh) {
            const std::string where =
                std::to_string(c.n) + " corners, jitter " + std::to_string(c.jitter) + (lh ? " left" : " right");
            const double radius = c.n / VEC_2PI;
            std::vector<V2> outline;
            for (const V2& p : JitteredStar(c.n, c.jitter / radius, c.seed)) outline.push_back(p * radius);
            LogCapture log;
            RoofResult r, fine;
            RunRoof(r, outline, 0, Frame(lh == 1), k45, TolOf(outline));
            RunRoof(fine, outline, 0, Frame(lh == 1), k45, 1e-2 * TolOf(outline));
            EXPECT_TRUE(r.ok) << where;
            EXPECT_TRUE(r.report.IsClean()) << where;
            EXPECT_EQ(r.report.facesExported, c.n) << where;
            std::string why;
            EXPECT_TRUE(IsClosed(r.mesh, &why)) << where << ": " << why;
            EXPECT_GT(Volume(r.mesh), 0) << where;
            EXPECT_EQ(HashFaces(r.mesh), HashFaces(fine.mesh)) << where;
            EXPECT_EQ(log.Text(), "") << where;
        }
}

TEST(AutoRoofLoop, ARegularRingWhoseCornersAreAllNearlyStraightCloses)
{
    // Every corner of a regular ring of more than 6,283 corners turns by less than 0.001 rad, too
    // little for the floor to make its frame or normal at any corner: its orientation was unknown,
    // the eaves were taken the wrong way round and no event was found; and the meetings of nearly
    // parallel neighbours round by more than 1e-8 of the outline (beyond about 4,000 corners), so
    // the events about the centre split and stopped the elimination. Edges of about 1 m. Minutes
    // under the sanitizers: a long run (the benchmark takes 10,000 corners).
    const char* longRuns = std::getenv("KALDO_LONG_TESTS");
    if (longRuns == nullptr || *longRuns == 0 || std::string(longRuns) == "0")
        GTEST_SKIP() << "a long run (KALDO_LONG_TESTS=1)";
    const int n = 6400;
    const double radius = n / VEC_2PI;
    std::vector<V2> outline;
    for (const V2& p : RegularPolygon(n)) outline.push_back(p * radius);
    LogCapture log;
    RoofResult r;
    RunRoof(r, outline, 0, Frame(true), k45, TolOf(outline), 4 * n);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.report.IsClean());
    EXPECT_EQ(r.report.facesExported, n);
    std::string why;
    EXPECT_TRUE(IsClosed(r.mesh, &why)) << why;
    const double area = 0.5 * n * radius * radius * std::sin(VEC_2PI / n), inradius = radius * std::cos(VEC_PI / n);
    EXPECT_NEAR(Volume(r.mesh), area * inradius / 3, 1e-6 * area * inradius);
    EXPECT_EQ(log.Text(), "");
}

TEST(AutoRoofLoop, LargeRegularAndJitteredOutlinesCloseAtAnyTolerance)
{
    // All corner slopes of a regular outline meet in one point; told apart at a tolerance of 0 or
    // 1e-10 they split by their rounding and left most slopes open. The roof is the pyramid of
    // the polygon's area times its inradius over 3 (45 degrees).
    for (int n : {700})
        for (double tol : {0.0, 1e-10}) {
            const std::string where = std::to_string(n) + " corners, tol " + std::to_string(tol);
            const std::vector<V2> outline = RegularPolygon(n);
            RoofResult r;
            RunRoof(r, outline, 0, Frame(true), k45, tol);
            EXPECT_TRUE(r.ok) << where;
            EXPECT_TRUE(r.report.IsClean()) << where;
            std::string why;
            EXPECT_TRUE(IsClosed(r.mesh, &why)) << where << ": " << why;
            const double area = 0.5 * n * std::sin(VEC_2PI / n), inradius = std::cos(VEC_PI / n);
            EXPECT_NEAR(Volume(r.mesh), area * inradius / 3, 1e-9) << where;
        }
    // 300 edges of about 1 m, radii jittered by +-0.05 m, at the object's tolerance (the benchmark
    // takes 1,000 and 10,000).
    const double radius = 300 / VEC_2PI;
    std::vector<V2> jittered;
    for (const V2& p : JitteredStar(300, 0.05 / radius, 307)) jittered.push_back(p * radius);
    RoofResult r;
    RunRoof(r, jittered, 0, Frame(false), k45, TolOf(jittered));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.report.IsClean());
    EXPECT_EQ(r.report.facesExported, 300);
    std::string why;
    EXPECT_TRUE(IsClosed(r.mesh, &why)) << why;
    EXPECT_GT(Volume(r.mesh), 0);
}

TEST(AutoRoofLoop, JitteredRingsOfAThousandAndTenThousandCornersClose)
{
    // Edges of about 1 m, radii jittered by +-0.05 m, at the object's tolerance: 1,000 corners took
    // 68 s and 2,000 did not end in 200 s. 10,000 corners take three minutes under the sanitizers: a
    // long run (the benchmark times both in the release build).
    const char* longRuns = std::getenv("KALDO_LONG_TESTS");
    const bool all = longRuns != nullptr && *longRuns != 0 && std::string(longRuns) != "0";
    for (int n : {1000, 10000}) {
        if (n > 1000 && !all) continue;
        const double radius = n / VEC_2PI;
        std::vector<V2> outline;
        for (const V2& p : JitteredStar(n, 0.05 / radius, 7 + uint64_t(n))) outline.push_back(p * radius);
        LogCapture log;
        RoofResult r;
        RunRoof(r, outline, 0, Frame(true), k45, TolOf(outline), 4 * n);
        EXPECT_TRUE(r.ok) << n;
        EXPECT_TRUE(r.report.IsClean()) << n;
        EXPECT_EQ(r.report.facesExported, n);
        std::string why;
        EXPECT_TRUE(IsClosed(r.mesh, &why)) << n << ": " << why;
        EXPECT_GT(Volume(r.mesh), 0) << n;
        EXPECT_EQ(log.Text(), "") << n;
    }
}

TEST(AutoRoofLoop, ARoofBuiltAgainOnTheSameThreadIsTheSameAndOutsideNodesOutliveIt)
{
    // A ring of 1,000 corners, built three times on one thread: the later builds reuse what the
    // first gave back. A point made outside the builder is deleted after the roofs.
    auto* outside = new RoofPnt(V3(0, 0, 0), V2(0, 0), -1);
    const double radius = 1000 / VEC_2PI;
    std::vector<V2> outline;
    for (const V2& p : JitteredStar(1000, 0.05 / radius, 1007)) outline.push_back(p * radius);
    for (int run = 0; run < 3; ++run) {
        RoofResult r;
        RunRoof(r, outline, 0, Frame(true), k45, TolOf(outline));
        ASSERT_TRUE(r.ok) << run;
        EXPECT_EQ(r.report.facesExported, 1000) << run;
        // The roof benchmark's hash of this ring.
        EXPECT_EQ(HashFaces(r.mesh), 0x67f81d4437745cc0ull) << run;
    }
    EXPECT_EQ(outside->pntI, -1);
    delete outside;
}

TEST(AutoRoofLoop, AFailedAllocationAddsNothingOfTheRoofAndSaysSo)
{
    // Each allocation of the run fails in turn: the graph, the elimination (with its links and
    // merges on the T), the points and the export. The centre of the regular 100-gon ends every
    // slope: the slope grid keeps them by angle there (a hub), with buckets of their own.
    std::vector<V2> ring;
    for (const V2& p : RegularPolygon(100)) ring.push_back(p * 16.0);
    for (const std::vector<V2>& outline : {World(kT), World(kSplit), ring}) {
        const int m = int(outline.size());
        const double tol = TolOf(outline);
        auto floorOnly = [&](RoofResult& r) {
            DynamicArray<int> chain;
            for (int k = 0; k < m; ++k)
                chain.Add(r.mesh.pnts.AddPoint(V3(outline[size_t(k)].x, outline[size_t(k)].y, 0), 8), m);
            r.mesh.AddPol(chain, 4);
            r.mesh.PolysToFSurf(nullptr);
            r.mesh.pols.Reset();
            return r.mesh.surfs.Count() == 1;
        };
        int used = 0;
        {
            RoofResult r;
            ASSERT_TRUE(floorOnly(r));
            SetAllocFailAfter(1 << 30);
            const bool ok =
                AllocRoofLoop(r.mesh, static_cast<FSurf&>(*r.mesh.surfs[0]), k45, 10000, Frame(true), tol, r.report);
            used = (1 << 30) - SetAllocFailAfter(-1);
            ASSERT_TRUE(ok);
            ASSERT_GT(used, 20);
        }
        for (int k = 0; k <= used; ++k) {
            LogCapture log;
            RoofResult r;
            ASSERT_TRUE(floorOnly(r));
            SetAllocFailAfter(k);
            r.ok = AllocRoofLoop(r.mesh, static_cast<FSurf&>(*r.mesh.surfs[0]), k45, 10000, Frame(true), tol, r.report);
            const bool failed = SetAllocFailAfter(-1) == -1;
            ASSERT_EQ(failed, k < used) << k;
            if (!failed) {
                EXPECT_TRUE(r.ok);
                break;
            }
            EXPECT_FALSE(r.ok) << k;
            EXPECT_EQ(r.report.eliminations, 0) << k;
            EXPECT_EQ(r.report.facesExported, 0) << k;
            EXPECT_EQ(r.mesh.surfs.Count(), 1) << k;
            EXPECT_EQ(r.mesh.pnts.pos.m_count, m) << k;
            EXPECT_EQ(r.mesh.pnts.elemI.m_count, m) << k;
            // The floor alone converts back, turned to face down.
            ASSERT_TRUE(r.mesh.FSurfToPolys()) << k;
            ASSERT_EQ(r.mesh.pols.Count(), 1) << k;
            EXPECT_EQ(r.mesh.pols[0]->chain.m_count, m) << k;
            EXPECT_LT(PlanArea(r.mesh, 0), 0) << k;
            // One line: the stamp, then the text.
            const std::string text = log.Text();
            const std::string line = "] Roof not built: out of memory, nothing was added.\n";
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << k << ": " << text;
            EXPECT_EQ(text.size(), 20 + line.size()) << k << ": " << text;
            EXPECT_EQ(text.rfind(line), 20u) << k << ": " << text;
            EXPECT_EQ(text[0], '[') << k;
        }
    }
}

TEST(AutoRoofLoop, AnIterationLimitThatRunsOutExportsWhatClosedAndSaysSo)
{
    const std::vector<V2> outline = World(kT);
    const struct {
        int maxIter;
        int exported;
    } cases[] = {{0, 0}, {1, 1}, {3, -1}};
    for (const auto& c : cases) {
        LogCapture log;
        RoofResult r;
        RunRoof(r, outline, 0, Frame(true), k45, TolOf(outline), c.maxIter);
        EXPECT_FALSE(r.ok) << c.maxIter;
        EXPECT_TRUE(r.converted) << c.maxIter;  // the floor at least
        EXPECT_TRUE(r.report.limitReached) << c.maxIter;
        EXPECT_EQ(r.report.eliminations, c.maxIter);
        EXPECT_GT(r.report.openSlopes, 0) << c.maxIter;
        EXPECT_GT(r.report.facesDropped, 0) << c.maxIter;
        EXPECT_TRUE(c.exported < 0 || r.report.facesExported == c.exported)
            << c.maxIter << " " << r.report.facesExported;
        // What was exported is whole: floor and faces use every edge at most once each way.
        EXPECT_EQ(r.mesh.pols.Count(), 1 + r.report.facesExported);
        char line[160];
        std::snprintf(
            line, sizeof line,
            "Roof not closed: %d eliminations (MaxIter reached), %d open slopes, %d faces exported, %d dropped.",
            c.maxIter, r.report.openSlopes, r.report.facesExported, r.report.facesDropped);
        const std::string text = log.Text();
        EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    // The same outline with room enough: clean, and nothing logged.
    LogCapture log;
    RoofResult r;
    RunRoof(r, outline, 0, Frame(true), k45, TolOf(outline), 100);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(log.Text(), "");
}
