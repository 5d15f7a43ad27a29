// The random point functions with exact draws, the spray over a disc and a picked surface (with
// its cache), and the copies along a rail.
#include "core/curves/Cur.h"
#include "core/curves/Curs.h"
#include "core/edit/Clone.h"
#include "core/edit/RandDraw.h"
#include "core/edit/tests/FedDraws.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/scene/Ucs.h"
#include "core/scene/tests/GObjEditHost.h"
#include "testing/scene/TestGObj.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using V3 = Vec3<double>;
using gobj_test::RecElements;

void ExpectNear(const V3& a, const V3& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

bool AllFinite(const std::vector<V3>& pts)
{
    for (const V3& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

DynamicArray<double> Areas(std::initializer_list<double> a)
{
    DynamicArray<double> out;
    for (double v : a) out.Add(v, 4);
    return out;
}

// A host with the given points, all in one face (none for an empty list), and a clone over it.
struct SceneClone {
    RecElements host;
    Clone clone{host};
    explicit SceneClone(const std::vector<V3>& pts)
    {
        for (const V3& p : pts) host.AddPnt(p);
        if (pts.size() == 1) host.AddElem({0}, FakeElements::Face);
        if (pts.size() == 3) host.AddElem({0, 1, 2}, FakeElements::Face);
    }
};

Ucs WorldUcs()
{
    Ucs u;
    u.m_csys = CSys<double>::World();
    return u;
}

}  // namespace

TEST(CloneRandom, TriangleIndexFollowsTheCumulativeAreas)
{
    // Draws r of 0 .. 6 with maximum 6 give v = r on the areas (1, 3, 6).
    DynamicArray<double> cum = Areas({1, 3, 6});
    const int want[] = {0, 1, 1, 2, 2, 2, 2};
    for (int r = 0; r <= 6; ++r) {
        FedDraws d({{r, 6}});
        EXPECT_EQ(BRand<double>::RandTriIndex(cum), want[r]) << r;
    }
    // One entry: taken even at the full draw; area 0 or no entry: none.
    FedDraws full({{2147483647, 2147483647}});
    DynamicArray<double> one = Areas({5}), zero = Areas({0}), none;
    EXPECT_EQ(BRand<double>::RandTriIndex(one), 0);
    EXPECT_EQ(BRand<double>::RandTriIndex(zero), -1);
    EXPECT_EQ(BRand<double>::RandTriIndex(none), -1);
}

TEST(CloneRandom, TriangleIndexThroughTheTableMatchesThePlainSearch)
{
    // Unit areas: draw r of maximum n lands on entry r (the last at the total), across blocks.
    {
        DynamicArray<double> cum;
        for (int k = 1; k <= 130; ++k) cum.Add(k, 130);
        RandTriTable<double> table;
        table.Build(cum);
        ASSERT_TRUE(table.IsValid(cum));
        EXPECT_EQ(table.last.m_count, 3);
        for (int r = 0; r <= 130; ++r) {
            FedDraws d({{r, 130}});
            EXPECT_EQ(BRand<double>::RandTriIndex(cum, table), r < 130 ? r : 129) << r;
        }
    }
    // Seeded integer areas with ties and zero-area runs (leading, inside, trailing, all zero): every
    // draw r of maximum total gives the plain search's index.
    std::mt19937 gen(77);
    const double steps[] = {0, 0, 0, 1, 1, 2, 5};
    for (int n : {1, 2, 3, 63, 64, 65, 128, 129, 200, 1000}) {
        for (int variant = 0; variant < 4; ++variant) {
            DynamicArray<double> cum;
            double sum = 0;
            for (int k = 0; k < n; ++k) {
                const bool zero = variant == 1 ? k < n / 2 : variant == 2 ? k >= n / 2 : variant == 3;
                if (!zero) sum += steps[gen() % 7];
                cum.Add(sum, n);
            }
            RandTriTable<double> table;
            table.Build(cum);
            ASSERT_TRUE(table.IsValid(cum)) << n;
            const long long total = static_cast<long long>(sum);
            for (long long r = 0; r <= total; ++r) {
                FedDraws d({{r, total}, {r, total}});
                const int want = BRand<double>::RandTriIndex(cum);
                ASSERT_EQ(BRand<double>::RandTriIndex(cum, table), want) << n << " " << variant << " " << r;
            }
        }
    }
    // A table of another array is not used: the plain search answers.
    DynamicArray<double> cum = Areas({1, 3, 6}), other = Areas({1, 2});
    RandTriTable<double> stale;
    stale.Build(other);
    EXPECT_FALSE(stale.IsValid(cum));
    FedDraws d({{2, 6}});
    EXPECT_EQ(BRand<double>::RandTriIndex(cum, stale), 1);
}

TEST(CloneRandom, TrianglePointsStayInsideAndRejectedPairsAreDrawnAgain)
{
    const V3 pts[3] = {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)};
    Vec3<int> tri(0, 1, 2);
    EXPECT_DOUBLE_EQ(AreaTriangle(pts, tri), 0.5);
    {
        // (0.8, 0.5) lies beyond the diagonal and is thrown away, not mirrored; (0.25, 0.5) is used.
        FedDraws d({{16, 20}, {10, 20}, {5, 20}, {10, 20}});
        V3 p;
        BRand<double>::RandTrianglePnt(p, pts, tri);
        EXPECT_EQ(FedDraws::Taken(), 4u);
        ExpectNear(p, V3(0.5, 0, 0) * 1.0 + V3(0, 0.25, 0));
    }
    std::mt19937 gen(77);
    std::vector<RandDraw> draws;
    for (int k = 0; k < 4000; ++k) draws.push_back({static_cast<long long>(gen() % 2147483648u), 2147483647});
    FedDraws d(draws);
    for (int k = 0; k < 1000; ++k) {
        V3 p;
        BRand<double>::RandTrianglePnt(p, pts, tri);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.y <= 1 + 1e-12) << k;
    }
    // The disc: the angle from the first draw, the radius sqrt(R^2 u) from the second.
    FedDraws disc({{0, 3}, {1, 3}});
    V3 c;
    BRand<double>::RandCirclePnt(c, 2.0);
    ExpectNear(c, V3(1, 0, 0));
}

TEST(CloneSpray, ADiscSprayPlacesTheSourcesBottomCentreAndCountsByDensity)
{
    Ucs ucs = WorldUcs();
    {
        // The triangle's bottom centre (0, 0.5, 0) lands at centre + (1, 0, 0).
        SceneClone s({V3(-1, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
        FedDraws d({{0, 3}, {1, 3}});
        s.clone.Spray(V3(5, 5, 0), 2.0, 0, 1, 0, 0, 1, 1, Clone::CLONE_AREA_DISC, nullptr, ucs);
        ASSERT_EQ(s.host.drawnPnts.size(), 3u);
        ExpectNear(s.host.drawnPnts[0], V3(5, 4.5, 0));
        ExpectNear(s.host.drawnPnts[2], V3(6, 5.5, 0));
    }
    {
        // Turned by the third draw (a quarter of the way down: -pi / 2), scaled by the fourth.
        SceneClone s({V3(-1, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
        FedDraws d({{0, 3}, {0, 3}, {1, 3}, {3, 3}});
        s.clone.Spray(V3(0, 0, 0), 2.0, 0, 1, 1, 1, 1, 3, Clone::CLONE_AREA_DISC, nullptr, ucs);
        ASSERT_EQ(s.host.drawnPnts.size(), 3u);
        ExpectNear(s.host.drawnPnts[1], V3(0, -3, -0) + V3(-1.5, 0, 0));
    }
    {
        // 10 per square meter on a disc of radius 1: int(10 pi) = 31 attempts.
        SceneClone s({V3(-1, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
        FedDraws d({{1, 7}});
        s.clone.Spray(V3(0, 0, 0), 1.0, 1, 10, 0, 0, 1, 1, Clone::CLONE_AREA_DISC, nullptr, ucs);
        EXPECT_EQ(s.host.oldPntMaps.size(), 31u);
        EXPECT_EQ(FedDraws::Taken(), 62u);
    }
    {
        // A density whose count overflows 32 bits stops at a million attempts.
        SceneClone s({});
        FedDraws d({{1, 7}});
        s.clone.Spray(V3(0, 0, 0), 1000.0, 1, 2147483647, 0, 0, 1, 1, Clone::CLONE_AREA_DISC, nullptr, ucs);
        EXPECT_EQ(FedDraws::Taken(), 2u * Clone::kMaxSprayCount);
    }
}

TEST(CloneSpray, ASurfaceSprayKeepsItsCacheForTheSamePickAndArea)
{
    RecElements surfHost;
    TestGObj surf(surfHost);
    VectorArray<V3, double> sq;
    for (const V3& p : {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0)}) sq.Add(p, 4);
    DynamicArray<int> idx;
    for (int k = 0; k < 4; ++k) idx.Add(k, 4);
    surf.m_polys.AddPol(sq, idx, 4);
    SSlave<GObj> obj;
    obj = static_cast<const GObj*>(&surf);
    Ucs ucs = WorldUcs();
    SceneClone s({V3(0, 0, 0)});
    // Without a polygon pick the cache stays empty and every surface attempt is skipped.
    s.clone.Spray(V3(0, 0, 0), 1.0, 0, 5, 0, 0, 1, 1, Clone::CLONE_AREA_POL, &surf, ucs);
    EXPECT_TRUE(s.host.drawnPnts.empty());
    EXPECT_EQ(s.clone.m_surfArea, -1);

    ucs.SetObjPick(obj, PolPick<double>(0, V3(1, 0.5, 0)));
    ASSERT_TRUE(ucs.IsPickPol());
    FedDraws d({{1, 2}, {1, 4}, {1, 4}});
    s.clone.Spray(V3(0, 0, 0), 1.0, 1, 3, 0, 0, 1, 1, Clone::CLONE_AREA_POL, &surf, ucs);
    ASSERT_EQ(s.clone.m_surfAreas.m_count, 2);
    EXPECT_DOUBLE_EQ(s.clone.m_surfAreas.m_array[1], 2.0);
    EXPECT_TRUE(s.clone.m_surfTable.IsValid(s.clone.m_surfAreas));
    // Density 3 on an area of 2: six copies, each at a barycentric point of a triangle of the square.
    ASSERT_EQ(s.host.drawnPnts.size(), 6u);
    for (const V3& p : s.host.drawnPnts) EXPECT_TRUE(p.x >= 0 && p.x <= 2 && p.y >= 0 && p.y <= 1 && p.z == 0);
    // The same pick and area keep the cache; another area rebuilds it; ResetGeom drops it.
    s.clone.m_surfAreas.m_array[1] = 7.0;
    s.clone.UpdateCloneSurf(Clone::CLONE_AREA_POL, &surf, ucs);
    EXPECT_DOUBLE_EQ(s.clone.m_surfAreas.m_array[1], 7.0);
    s.clone.UpdateCloneSurf(Clone::CLONE_AREA_CONNECTED, &surf, ucs);
    EXPECT_EQ(s.clone.m_surfArea, Clone::CLONE_AREA_CONNECTED);
    EXPECT_DOUBLE_EQ(s.clone.m_surfAreas.m_array[1], 2.0);
    EXPECT_TRUE(s.clone.m_surfTable.IsValid(s.clone.m_surfAreas));
    s.clone.ResetGeom();
    EXPECT_EQ(s.clone.m_surfArea, -1);
    EXPECT_EQ(s.clone.m_surfPick.Obj(), nullptr);
    EXPECT_EQ(s.clone.m_surfAreas.m_count, 0);
    EXPECT_TRUE(s.clone.m_surfTable.IsValid(s.clone.m_surfAreas));
}

TEST(CloneRail, CopiesSpreadEvenlyAlongClosedAndOpenRails)
{
    Curs rails;
    VectorArray<V3, double> square, line;
    for (const V3& p : {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0), V3(0, 3, 0)}) square.Add(p, 4);
    rails.AddPolyLine(square, true, 1, 4);
    line.Add(V3(0, 0, 0), 4);
    line.Add(V3(12, 0, 0), 4);
    rails.AddPolyLine(line, false, 1, 4);
    ASSERT_EQ(rails.curs.Count(), 2);
    ASSERT_NEAR(rails.curs[0]->CalcLength(), 12.0, 1e-12);
    struct Case {
        int rail, count;
        std::vector<V3> at;
    };
    const Case cases[] = {
        {0, 4, {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0), V3(0, 3, 0)}},
        {1, 4, {V3(0, 0, 0), V3(4, 0, 0), V3(8, 0, 0), V3(12, 0, 0)}},
        {1, 1, {V3(0, 0, 0)}},
        {1, 0, {V3(0, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rail " << c.rail << " count " << c.count);
        // A point at the reference is carried onto each place, its elements removed before each copy;
        // start shifts the rail's start onto it.
        SceneClone s({V3(7, 7, 7)});
        s.clone.Rail(rails.curs[c.rail], V3(7, 7, 7), Vec2<double>(0, 0), V3(0, 0, 1), true, c.count, nullptr);
        ASSERT_EQ(s.host.drawnPnts.size(), c.at.size());
        for (size_t k = 0; k < c.at.size(); ++k) ExpectNear(s.host.drawnPnts[k], c.at[k] + V3(0, 0, 1));
        EXPECT_EQ(s.host.Removed(), std::vector<int>(c.at.size(), 0));
    }
}

TEST(CloneRail, AlignedCopiesFollowTheTangentInTheViewPlane)
{
    Curs rails;
    VectorArray<V3, double> line;
    line.Add(V3(0, 0, 0), 4);
    line.Add(V3(3, 4, 0), 4);
    rails.AddPolyLine(line, false, 1, 4);
    Cur& rail = *rails.curs[0];
    RecViewport top;
    top.SetOrtho(1, 0.01, BBox2D<double, false>());
    ASSERT_EQ(top.m_viewType, 1);
    const V3 ref(0, 0, 0);
    // A point one unit along the source frame's first axis lands one tangent from the copy's place.
    struct Case {
        Viewport* vp;
        bool align;
        V3 firstAxis;
    };
    const Case cases[] = {
        {&top, true, V3(0.6, 0, 0)},  // the top view looks along Y: the tangent loses Y
        {&top, false, top.m_view.I},
        {nullptr, true, V3(1, 0, 0)},  // no viewport: world axes, nothing aligned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vp ? "top" : "none") << " align " << c.align);
        const CSys<double> src = c.vp ? c.vp->m_view : CSys<double>::World();
        SceneClone s({ref + src.I});
        s.clone.Rail(&rail, ref, Vec2<double>(0, 0), V3(0, 0, 0), c.align, 2, c.vp);
        ASSERT_EQ(s.host.drawnPnts.size(), 2u);
        ExpectNear(s.host.drawnPnts[0], c.firstAxis);
        ExpectNear(s.host.drawnPnts[1], V3(3, 4, 0) + c.firstAxis);
    }
    // The points carried from a to b: moved without alignment, turned onto the start tangent with it.
    SceneClone s({V3(1, 0, 0), V3(2, 0, 0), V3(1, 1, 0)});
    VectorArray<V3, double> out;
    s.clone.RailObjPnts(out, V3(1, 0, 0), V3(5, 5, 5), false, rail, CurPick<double>(), nullptr);
    ASSERT_EQ(out.m_count, 3);
    ExpectNear(out.m_array[2], V3(5, 6, 5));
    out.m_count = 0;
    s.clone.RailObjPnts(out, V3(1, 0, 0), V3(5, 5, 5), true, rail, CurPick<double>(), nullptr);
    ExpectNear(out.m_array[1], V3(6, 5, 5));
    std::vector<V3> all(out.m_array, out.m_array + out.m_count);
    EXPECT_TRUE(AllFinite(all));
}
