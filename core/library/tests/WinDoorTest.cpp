#include "core/library/WinDoor.h"

#include "core/curves/tests/FakeElements.h"
#include "core/library/Shape3D.h"
#include "core/mesh/CVolumes.h"
#include "core/tools/RectTool.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/library/WallOpening.h"
#include "testing/scene/MeshChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

TEST(WinDoor, QuarterTurnsMapFractionsAndReduceTheCount)
{
    double u = 0.2, v = 0.7;
    WinDoor::TurnFraction(u, v, 1);
    EXPECT_DOUBLE_EQ(u, 0.3);
    EXPECT_DOUBLE_EQ(v, 0.2);

    // 6 acts as 2 and -1 as 3.
    const int cases[][2] = {{6, 2}, {-1, 3}, {4, 0}, {-6, 2}};
    for (const auto& c : cases) {
        double a = 0.2, b = 0.7, ea = 0.2, eb = 0.7;
        WinDoor::TurnFraction(a, b, c[0]);
        WinDoor::TurnFraction(ea, eb, c[1]);
        EXPECT_EQ(WinDoor::ReduceTurns(c[0]), c[1]);
        EXPECT_DOUBLE_EQ(a, ea) << c[0];
        EXPECT_DOUBLE_EQ(b, eb) << c[0];
    }
    u = 0.2;
    v = 0.7;
    WinDoor::TurnFraction(u, v, 2);
    EXPECT_DOUBLE_EQ(u, 0.8);
    EXPECT_DOUBLE_EQ(v, 1.0 - 0.7);
}

TEST(WinDoor, DrillOffsetKeptWithinTheDepthAndSmallestPositiveDepth)
{
    EXPECT_DOUBLE_EQ(WinDoor::ClampDrillOffset(-0.05, 0.3), -0.05);
    EXPECT_DOUBLE_EQ(WinDoor::ClampDrillOffset(-0.5, 0.3), -0.3);
    EXPECT_DOUBLE_EQ(WinDoor::ClampDrillOffset(0.1, 0.3), 0.0);

    DynamicArray<double> samples;
    EXPECT_EQ(WinDoor::SmallestPositive(samples), 0.0);
    for (double s : {0.5, 0.0, -1.0, 0.3, 0.4}) samples.Add(s);
    EXPECT_DOUBLE_EQ(WinDoor::SmallestPositive(samples), 0.3);
}

namespace {

RayObjCut Hit(int elem, double t, Vec3<double> n)
{
    RayObjCut h;
    h.objI = 0;
    h.elemI = elem;
    h.t = t;
    h.norm = n;
    return h;
}

}  // namespace

TEST(WinDoor, RayHitsGiveNearFacesAndTheFirstFarFace)
{
    const Vec3<double> z(0.0, 0.0, 1.0);
    DynamicArray<int> nearElems, farElems;
    DynamicArray<double> samples;
    DynamicArray<RayObjCut> hits;
    // Unsorted: a second far face behind the first, an oblique face and a zero normal are passed over.
    hits.Add(Hit(11, 0.5, {0.0, 0.0, -1.0}));
    hits.Add(Hit(9, 0.3, {0.0, 0.0, -1.0}));
    hits.Add(Hit(5, 0.0, {0.0, 0.0, 1.0}));
    hits.Add(Hit(7, 0.1, {0.0, 0.7071067811865476, 0.7071067811865476}));
    hits.Add(Hit(8, 0.2, {0.0, 0.0, 0.0}));
    WinDoor::WalkRayHits(hits, z, nearElems, farElems, samples);
    ASSERT_EQ(nearElems.Count(), 1);
    EXPECT_EQ(nearElems[0], 5);
    ASSERT_EQ(farElems.Count(), 1);
    EXPECT_EQ(farElems[0], 9);
    ASSERT_EQ(samples.Count(), 1);
    EXPECT_DOUBLE_EQ(samples[0], 0.3);

    // A ray through a hole meets only the near face: no sample.
    DynamicArray<RayObjCut> hole;
    hole.Add(Hit(5, 0.0, {0.0, 0.0, 1.0}));
    WinDoor::WalkRayHits(hole, z, nearElems, farElems, samples);
    EXPECT_EQ(nearElems.Count(), 2);
    EXPECT_EQ(farElems.Count(), 1);
    EXPECT_EQ(samples.Count(), 1);
}

TEST(WinDoor, DepthAndFacesFromTheRaysAndTheCornerOffset)
{
    FakeElements host;
    RectCorn corner;
    DynamicArray<Shape3D*> shapes;
    double offsets[1] = {0.0};
    int turns[1] = {0};
    WinDoor builder(host, nullptr, corner, shapes, offsets, turns);
    EXPECT_EQ(builder.m_drillMode, 0);
    EXPECT_EQ(builder.m_nearElem, -1);

    DynamicArray<int> nearElems, farElems;
    DynamicArray<double> samples;
    for (int e : {3, 4, 4, 3, 3}) nearElems.Add(e);
    for (double s : {0.4, 0.3, 0.5}) samples.Add(s);
    farElems.Add(8);
    builder.SetDepthAndFaces(nearElems, farElems, samples, nullptr);
    EXPECT_DOUBLE_EQ(builder.m_depth, 0.3);
    EXPECT_EQ(builder.m_nearElem, 4);  // the first of the two longest runs
    EXPECT_EQ(builder.m_nearVol, -1);
    EXPECT_EQ(builder.m_farElem, 8);

    builder.m_drillMode = 2;
    builder.m_drillDepth = 0.1;
    builder.SetDepthAndFaces(DynamicArray<int>(), DynamicArray<int>(), samples, nullptr);
    EXPECT_DOUBLE_EQ(builder.m_depth, 0.1);
    EXPECT_EQ(builder.m_nearElem, -1);
    EXPECT_EQ(builder.m_farElem, -1);

    // Without a near face there is no corner shift; with one, cot(pi / 4) * -0.05.
    EXPECT_EQ(builder.FindCornerOffset(2, -0.05, 1.5707963267948966), 0.0);
    builder.m_nearElem = 4;
    EXPECT_NEAR(builder.FindCornerOffset(2, -0.05, 1.5707963267948966), -0.05, 1e-15);
    EXPECT_EQ(builder.FindCornerOffset(-1, -0.05, 1.5707963267948966), 0.0);
    EXPECT_EQ(builder.FindCornerOffset(2, -0.05, 0.0), 0.0);
}

// ---- the builder on a wall -------------------------------------------------------------------

namespace {

using V3 = Vec3<double>;
constexpr double kHalfPi = 1.5707963267948966;

// The depths into the wall (-y) at which the drill's faces have corners, rounded to 1e-9.
std::set<double> DrillLevels(const Polys& drill)
{
    std::set<double> depths;
    for (int p = 0; p < drill.pols.Count(); ++p)
        for (int k = 0; drill.pols[p] && k < drill.pols[p]->chain.m_count; ++k)
            depths.insert(std::round(-drill.pnts.pos[drill.pols[p]->chain[k]].y * 1e9) / 1e9 + 0.0);
    return depths;
}

}  // namespace

TEST(WinDoorOnWall, TheFixtureWallLiesBehindItsFrontFace)
{
    OpeningWall w;
    ASSERT_TRUE(w.Ready()) << w.Why();
    BBox<double, false> box;
    w.volumes.m_volumes->CalcBox(box);
    EXPECT_NEAR(box.min.x, 0, 1e-12);
    EXPECT_NEAR(box.max.x, 4, 1e-12);
    EXPECT_NEAR(box.min.y, -0.3, 1e-12);
    EXPECT_NEAR(box.max.y, 0, 1e-12);
    EXPECT_NEAR(box.max.z, 2.5, 1e-12);
}

// Depth and drill by mode and offset, the first layer's shape placed: (mode, user depth, variant,
// offset) -> (depth, drill volume or 0 for none, the drill's depths, the placed shape's depths).
TEST(WinDoorOnWall, DepthDrillAndShapeByModeAndOffset)
{
    OpeningWall w;
    ASSERT_TRUE(w.Ready()) << w.Why();
    struct Case {
        const char* name;
        int mode;
        double userDepth;
        int variant;
        double offset;
        double depth;
        double volume;
        std::set<double> levels;
        double shapeIn0, shapeIn1;
    };
    const Case cases[] = {
        {"Auto", 1, 0.0, kFrontWall, 0.0, 0.3, 0.36, {0.0, 0.3}, 0.0, 0.06},
        {"User 0.1", 2, 0.1, kFrontWall, 0.0, 0.1, 0.12, {0.0, 0.1}, 0.0, 0.06},
        {"Off, Front-Back Wall", 0, 0.0, kFrontBackWall, 0.0, 0.3, 0.0, {}, 0.0, 0.3},
        {"offset -0.05: two stages", 1, 0.0, kFrontWall, -0.05, 0.3, 0.36, {0.0, 0.05, 0.3}, 0.05, 0.11},
        {"offset -0.5: no fold", 1, 0.0, kFrontWall, -0.5, 0.3, 0.36, {0.0, 0.3}, 0.5, 0.56},
        {"Front-Back Wall keeps its place", 1, 0.0, kFrontBackWall, -0.05, 0.3, 0.36, {0.0, 0.05, 0.3}, 0.0, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpeningBuilder o(&w.volumes, {{c.variant, c.offset, 0}});
        o.builder->m_drillMode = c.mode;
        o.builder->m_drillDepth = c.userDepth;
        ASSERT_TRUE(o.Create(FaceRect(2.5)));
        const WinDoor& b = *o.builder;
        EXPECT_NEAR(b.m_depth, c.depth, 1e-12);
        EXPECT_NE(b.m_nearElem, -1);
        EXPECT_NE(b.m_farElem, -1);
        EXPECT_NE(b.m_nearElem, b.m_farElem);
        EXPECT_GE(b.m_nearVol, 0);
        EXPECT_GE(b.m_farPol, 0);
        // The outline: four corners without the closing point.
        EXPECT_EQ(b.m_outline.Count(), 4);
        if (c.volume == 0.0) {
            EXPECT_EQ(o.drill.Obj(), nullptr);
        } else {
            ASSERT_NE(o.drill.Obj(), nullptr);
            const MeshReport r = CheckMesh(FacesOf(*o.drill.Obj()));
            EXPECT_TRUE(r.Solid()) << r.Text();
            EXPECT_NEAR(r.volume, c.volume, 1e-9);
            EXPECT_EQ(DrillLevels(*o.drill.Obj()), c.levels);
            // The front carries the near face's element; a first stage's sides the far face's.
            int nearCount = 0, farCount = 0;
            for (int p = 0; p < o.drill.Obj()->pols.Count(); ++p) {
                nearCount += o.drill.Obj()->pols[p]->elemI == b.m_nearElem;
                farCount += o.drill.Obj()->pols[p]->elemI == b.m_farElem;
            }
            EXPECT_EQ(farCount, c.offset < 0 ? 4 : 0);
            EXPECT_EQ(nearCount + farCount, o.drill.Obj()->pols.Count());
        }
        ASSERT_EQ(b.m_polys.pols.Count(), 6);
        V3 lo, hi;
        o.PlacedBox(lo, hi);
        EXPECT_NEAR(lo.x, 1.5, 1e-9);
        EXPECT_NEAR(hi.x, 2.5, 1e-9);
        EXPECT_NEAR(lo.z, 0.5, 1e-9);
        EXPECT_NEAR(hi.z, 1.7, 1e-9);
        EXPECT_NEAR(lo.y, -c.shapeIn1, 1e-9);
        EXPECT_NEAR(hi.y, -c.shapeIn0, 1e-9);
        const MeshReport placed = CheckMesh(FacesOf(b.m_polys));
        EXPECT_TRUE(placed.Solid()) << placed.Text();
    }
}

// The rectangle's left side on the wall's end edge at x = 4, the right one on x = 0: the corner
// angles, flags and mitres by the corner settings; a Front Wall shape 0.05 into the wall.
TEST(WinDoorOnWall, SidesOnTheWallsOuterCorners)
{
    OpeningWall w;
    ASSERT_TRUE(w.Ready()) << w.Why();
    struct Case {
        const char* name;
        double left0;
        int enabled, left, right;
        double leftAngle, rightAngle;
        double volume;
        double shapeX0, shapeX1;
    };
    // Mitred along the bisector, the drill's section narrows from 1 to 0.7 over the 0.3 depth.
    const double mitred = 1.2 * 0.3 * (1.0 + 0.7) / 2;
    const Case cases[] = {
        {"left, mitred", 4.0, 1, 1, 0, kHalfPi, 0, mitred, 3.0, 4.05},
        {"left found, not used", 4.0, 1, 0, 0, kHalfPi, 0, 0.36, 3.0, 4.0},
        {"corners off", 4.0, 0, 1, 1, 0, 0, 0.36, 3.0, 4.0},
        {"right, mitred", 1.0, 1, 0, 1, 0, kHalfPi, mitred, -0.05, 1.0},
        {"no corner at the sides", 2.5, 1, 1, 1, 0, 0, 0.36, 1.5, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpeningBuilder o(&w.volumes, {{kFrontWall, -0.05, 0}});
        o.Corners(c.enabled, c.left, c.right);
        ASSERT_TRUE(o.Create(FaceRect(c.left0)));
        const WinDoor& b = *o.builder;
        EXPECT_NEAR(b.m_leftAngle, c.leftAngle, 1e-9);
        EXPECT_NEAR(b.m_rightAngle, c.rightAngle, 1e-9);
        EXPECT_EQ(o.corner.m_foundLeft, c.leftAngle != 0);
        EXPECT_EQ(o.corner.m_foundRight, c.rightAngle != 0);
        ASSERT_NE(o.drill.Obj(), nullptr);
        const MeshReport r = CheckMesh(FacesOf(*o.drill.Obj()));
        EXPECT_TRUE(r.Solid()) << r.Text();
        EXPECT_NEAR(r.volume, c.volume, 1e-9);
        // The shape's front, 0.05 into the wall (its ends cut to the corner angle further in).
        double x0 = 1e300, x1 = -1e300;
        const Polys& placed = b.m_polys;
        for (int i = 0; i < placed.pnts.Count(); ++i)
            if (std::fabs(placed.pnts.pos[i].y + 0.05) < 1e-9) {
                x0 = std::min(x0, placed.pnts.pos[i].x);
                x1 = std::max(x1, placed.pnts.pos[i].x);
            }
        EXPECT_NEAR(x0, c.shapeX0, 1e-9);
        EXPECT_NEAR(x1, c.shapeX1, 1e-9);
        V3 lo, hi;
        o.PlacedBox(lo, hi);
        EXPECT_NEAR(hi.y, -0.05, 1e-9);
    }
}

// A marker box at the shape's (0, 0) corner shows the frame: one quarter turn puts the origin at
// the rectangle's (1, 0) corner with X up its side; counts reduce modulo 4, negative ones too.
TEST(WinDoorOnWall, QuarterTurnsMoveTheFrame)
{
    OpeningWall w;
    ASSERT_TRUE(w.Ready()) << w.Why();
    struct Case {
        int turns;
        V3 lo, hi;   // the marker's box
        V3 firstUV;  // the outline's first point, turned
    };
    // The marker covers a quarter of the shape's width and of its height.
    const Case cases[] = {
        {0, {2.25, -0.06, 0.5}, {2.5, 0, 0.8}, {0, 0, 0}},   //
        {1, {1.5, -0.06, 0.5}, {1.75, 0, 0.8}, {1, 0, 0}},   //
        {2, {1.5, -0.06, 1.4}, {1.75, 0, 1.7}, {1, 1, 0}},   //
        {3, {2.25, -0.06, 1.4}, {2.5, 0, 1.7}, {0, 1, 0}},   //
        {6, {1.5, -0.06, 1.4}, {1.75, 0, 1.7}, {1, 1, 0}},   //
        {-1, {2.25, -0.06, 1.4}, {2.5, 0, 1.7}, {0, 1, 0}},  //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        OpeningBuilder o(&w.volumes, {{kFrontWall, 0.0, c.turns}});
        AddShapeBox(*o.list[0], V3(0, 0, -1), V3(0.25, 0.25, 0));
        o.Corners(1, 1, 1);  // no corner here: the side angles stay 0 whatever the turn
        ASSERT_TRUE(o.Create(FaceRect(2.5)));
        const WinDoor& b = *o.builder;
        ASSERT_GE(b.m_outlineUV.Count(), 1);
        EXPECT_NEAR(b.m_outlineUV[0].x, c.firstUV.x, 1e-12);
        EXPECT_NEAR(b.m_outlineUV[0].y, c.firstUV.y, 1e-12);
        ASSERT_EQ(b.m_polys.pols.Count(), 12);
        V3 lo, hi;
        o.PlacedBox(lo, hi, 6, 11);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.lo[a], 1e-9) << a;
            EXPECT_NEAR(hi[a], c.hi[a], 1e-9) << a;
        }
    }
}

// Partly beyond the wall's end the outer rays meet nothing: the others give the depth.
TEST(WinDoorOnWall, RaysPastTheWallGiveNoSample)
{
    OpeningWall w;
    ASSERT_TRUE(w.Ready()) << w.Why();
    OpeningBuilder o(&w.volumes, {{kFrontWall, 0.0, 0}});
    ASSERT_TRUE(o.Create(FaceRect(4.5)));
    EXPECT_NEAR(o.builder->m_depth, 0.3, 1e-12);
    EXPECT_NE(o.builder->m_nearElem, -1);
    ASSERT_NE(o.drill.Obj(), nullptr);
    EXPECT_NEAR(CheckMesh(FacesOf(*o.drill.Obj())).volume, 0.36, 1e-9);
}

// The first layer with a shape measures and drills; every layer with one is placed, as polygons
// or as instances. No shape: nothing; no wall: the layers alone.
TEST(WinDoorOnWall, LayersWithoutShapesWallsAndInstances)
{
    OpeningWall w;
    ASSERT_TRUE(w.Ready()) << w.Why();
    {
        OpeningBuilder o(&w.volumes, {{-1, 0.0, 0}, {kFrontWall, -0.05, 0}, {kFrontBackWall, -0.2, 1}});
        ASSERT_TRUE(o.Create(FaceRect(2.5)));
        ASSERT_NE(o.drill.Obj(), nullptr);
        EXPECT_EQ(DrillLevels(*o.drill.Obj()), (std::set<double>{0.0, 0.05, 0.3}));
        EXPECT_EQ(o.builder->m_polys.pols.Count(), 12);
        o.builder->m_polys.Reset();
        o.builder->m_instanceMode = 1;
        ASSERT_TRUE(o.Create(FaceRect(2.5)));
        EXPECT_EQ(o.builder->m_polys.pols.Count(), 0);
        EXPECT_EQ(o.builder->m_polys.insts.Count(), 2);
    }
    {
        OpeningBuilder o(&w.volumes, {{-1, 0.0, 0}, {-1, 0.0, 0}});
        EXPECT_FALSE(o.Create(FaceRect(2.5)));
        EXPECT_EQ(o.drill.Obj(), nullptr);
        EXPECT_EQ(o.builder->m_polys.pols.Count(), 0);
    }
    for (int mode : {1, 2}) {
        OpeningBuilder o(nullptr, {{kFrontWall, 0.0, 0}});
        o.builder->m_drillMode = mode;
        o.builder->m_drillDepth = 0.1;
        ASSERT_TRUE(o.Create(FaceRect(2.5)));
        EXPECT_EQ(o.builder->m_depth, mode == 2 ? 0.1 : 0.0);
        EXPECT_EQ(o.builder->m_nearElem, -1);
        EXPECT_EQ(o.drill.Obj(), nullptr);
        EXPECT_EQ(o.builder->m_polys.pols.Count(), 6);
    }
}
