#include "core/library/WinDoor.h"

#include "core/curves/tests/FakeElements.h"
#include "core/tools/RectTool.h"

#include <gtest/gtest.h>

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
