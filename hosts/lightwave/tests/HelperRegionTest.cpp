// The helper-region pick: the segment crossing count of an outline and the region under the
// cursor in the orthographic views and in perspective.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/mesh/geometry_common.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwToolHost.h"

namespace {
using V2 = Vec2<double>;
using V3 = Vec3<double>;

TEST(HelperRegion, CrossingsOfTheUnitSquareCountASharedVertexOnce)
{
    const V2 square[4] = {V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)};
    struct Case {
        V2 a, b;
        int crossings;
    };
    const Case cases[] = {
        {V2(0.5, 0.5), V2(2, 0.5 + 1 / M_PI), 1},
        {V2(-1, 0.5), V2(2, 0.5), 2},
        {V2(-1, -1), V2(2, 2), 2},  // in at corner 0, out at corner 2
        {V2(-1, 0), V2(2, 0), 2},   // along edge 0: its ends through edges 1 and 3
        {V2(2, 2), V2(-1, -1), 2},
        {V2(0.5, -1), V2(0.5, 0.5), 1},
        {V2(2, 0), V2(3, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(intersectEdgePoly2DLite(c.a, c.b, square, 4), c.crossings) << c.a.x << ", " << c.a.y;
    EXPECT_EQ(intersectEdgePoly2DLite(V2(-1, 0.5), V2(2, 0.5), square, 0), 0);
    EXPECT_EQ(intersectEdgePoly2DLite(V2(-1, 0.5), V2(2, 0.5), nullptr, 4), 0);
}

// The unit square at depth d along axis a, spanning the view's two coordinates 0 .. 1.
std::vector<V3> Square(int a, double d)
{
    std::vector<V3> out;
    for (const V2& c : {V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)}) {
        V3 p(0, 0, 0);
        p[a] = d;
        p[xaxis[a]] = c.x;
        p[yaxis[a]] = c.y;
        out.push_back(p);
    }
    return out;
}

// An orthographic event at view coordinates (u, v).
LwToolEvent Ortho(int a, double u, double v, bool flip = false)
{
    LwVec3 at = {0, 0, 0};
    at[std::size_t(xaxis[a])] = u;
    at[std::size_t(yaxis[a])] = v;
    LwToolEvent ev = LwEventBuilder::Ortho(a, at, 0.01);
    if (flip)
        for (double& c : ev.viewAxis) c = -c;
    return ev;
}

TEST(HelperRegion, OrthographicViewsPickByDepthAlongTheViewAxis)
{
    for (int a : {kLwAxisTop, kLwAxisFront, kLwAxisSide}) {
        SCOPED_TRACE(a);
        std::vector<V3> near = Square(a, 0), far = Square(a, 1);
        st_HREGION regions[2] = {{near.data(), 4}, {far.data(), 4}};
        LwToolEvent ev = Ortho(a, 0.5, 0.5);
        ASSERT_GT(ev.viewAxis[a], 0.0);
        EXPECT_EQ(isSnapHREGION(regions, 2, &ev), 1);
        ev = Ortho(a, 0.5, 0.5, true);
        EXPECT_EQ(isSnapHREGION(regions, 2, &ev), 0);
        ev = Ortho(a, 1, 1);
        EXPECT_EQ(isSnapHREGION(regions, 2, &ev), -1) << "a corner point";
        ev = Ortho(a, 1.5, 0.5);
        EXPECT_EQ(isSnapHREGION(regions, 2, &ev), -1);
        ev = Ortho(a, 0.5, 0.5);
        EXPECT_EQ(isSnapHREGION(regions, 0, &ev), -1);
        EXPECT_EQ(isSnapHREGION(regions + 1, 1, &ev), 0);
        // Equal depth: the earlier stays.
        st_HREGION same[2] = {{near.data(), 4}, {near.data(), 4}};
        EXPECT_EQ(isSnapHREGION(same, 2, &ev), 0);
    }
}

TEST(HelperRegion, BrokenRegionsAreNeverPicked)
{
    std::vector<V3> good = Square(kLwAxisTop, 0), bad = Square(kLwAxisTop, 1);
    bad[2].x = std::numeric_limits<double>::quiet_NaN();
    std::vector<V3> inf = Square(kLwAxisTop, 2);
    inf[0].z = std::numeric_limits<double>::infinity();
    st_HREGION regions[5] = {{good.data(), 4}, {bad.data(), 4}, {nullptr, 4}, {good.data(), 2}, {inf.data(), 4}};
    LwToolEvent ev = Ortho(kLwAxisTop, 0.5, 0.5);
    EXPECT_EQ(isSnapHREGION(regions, 5, &ev), 0);
    EXPECT_EQ(isSnapHREGION(regions + 1, 4, &ev), -1);
    EXPECT_EQ(isSnapHREGION(regions, -3, &ev), -1);
    EXPECT_EQ(isSnapHREGION(nullptr, 2, &ev), -1);
    EXPECT_EQ(isSnapHREGION(regions, 1, nullptr), -1);
}

TEST(HelperRegion, APassByATipOutsideTheBoundsIsNoPick)
{
    // The test segment from (0, 0) runs to (6, 3 / pi) and passes just above the triangle's tip
    // at x 1: it cuts both tip edges within 1e-4 of the tip, which the vertex rule counts once.
    const double tipZ = 1 / (2 * M_PI) - 1e-6;
    const V2 outline[3] = {V2(1, tipZ), V2(3, 2), V2(2, 3)};
    EXPECT_EQ(intersectEdgePoly2DLite(V2(0, 0), V2(6, 3 / M_PI), outline, 3), 1);
    std::vector<V3> tri = {V3(1, 0, tipZ), V3(3, 0, 2), V3(2, 0, 3)};
    st_HREGION region{tri.data(), 3};
    LwToolEvent ev = Ortho(kLwAxisTop, 0, 0);
    EXPECT_EQ(isSnapHREGION(&region, 1, &ev), -1) << "the cursor lies outside the region's bounds";
    ev = Ortho(kLwAxisTop, 2.2, 2);
    EXPECT_EQ(isSnapHREGION(&region, 1, &ev), 0);
}

// Perspective picks project from the eye of the scene event's viewport.
class HelperRegionPerspective : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        ASSERT_TRUE(lw_scene.Obj());
        lw_scene.Obj()->m_lwEvent.viewport = viewport.m_self;
    }
    void TearDown() override
    {
        if (lw_scene.Obj()) lw_scene.Obj()->m_lwEvent.viewport = SSlave<Viewport>();
        LwModuleTest::TearDown();
    }
    // The cursor's ray from eye through the point, on a camera looking along forward.
    LwToolEvent Through(const LwVec3& eye, const LwVec3& forward, const LwVec3& up, const LwVec3& point)
    {
        viewport.m_eye = BRay<double>(V3(eye[0], eye[1], eye[2]), V3(forward[0], forward[1], forward[2]));
        LwVec3 dir = {point[0] - eye[0], point[1] - eye[1], point[2] - eye[2]};
        const double l = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        for (double& c : dir) c /= l;
        return LwEventBuilder::Perspective(eye, forward, up, 0.001, 100, dir);
    }

    LwViewport viewport;
};

TEST_F(HelperRegionPerspective, TheRayPicksTheNearestCentroidByItsFullDistance)
{
    // Looking down -Y from (0, 5, 0) on squares at y 0 and y 1: region 1 covers 0 .. 1.25 at y 0.
    std::vector<V3> low = Square(kLwAxisTop, 0), high = Square(kLwAxisTop, 1);
    st_HREGION regions[2] = {{low.data(), 4}, {high.data(), 4}};
    const LwVec3 eye = {0, 5, 0}, down = {0, -1, 0}, up = {0, 0, 1};
    struct Case {
        double x, z;
        int pick;
    };
    for (const Case& c : {Case{0.5, 0.5, 1}, Case{1.1, 0.5, 1}, Case{1.3, 0.5, -1}, Case{-0.1, 0.5, -1}}) {
        LwToolEvent ev = Through(eye, down, up, {c.x, 0, c.z});
        EXPECT_EQ(isSnapHREGION(regions, 2, &ev), c.pick) << c.x;
    }
    LwToolEvent ev = Through(eye, down, up, {0.5, 0, 0.5});
    EXPECT_EQ(isSnapHREGION(regions, 1, &ev), 0);

    // Looking down -Z from (0, 0, 5): both centroids are sqrt(0.5) away in x and y; the full
    // distance picks the near square.
    std::vector<V3> back = Square(kLwAxisFront, 0), front = Square(kLwAxisFront, 1);
    st_HREGION along[2] = {{back.data(), 4}, {front.data(), 4}};
    ev = Through({0, 0, 5}, {0, 0, -1}, {0, 1, 0}, {0.5, 0.5, 0});
    EXPECT_EQ(isSnapHREGION(along, 2, &ev), 1);

    // No viewport in the scene event: no eye, no pick.
    lw_scene.Obj()->m_lwEvent.viewport = SSlave<Viewport>();
    EXPECT_EQ(isSnapHREGION(along, 2, &ev), -1);
}
}  // namespace
