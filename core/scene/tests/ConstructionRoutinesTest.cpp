// The small routines the tools share: compacting a list of handle slaves, crossing two lines in a
// principal plane, the control points a dragged curve point moves, and a planar segment's count.
#include "core/curves/BaseSegment2.h"
#include "core/curves/SegmentGeometry.h"
#include "core/foundation/Container.h"
#include "core/scene/Hnd.h"
#include "core/scene/tests/SnapTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using V3 = Vec3<double>;
using snaptest::HeldHnd;

TEST(HndList, ShrinkKeepsTheLiveHandlesInOrder)
{
    HeldHnd h1(new Hnd()), h2(new Hnd()), h3(new Hnd());
    Container<SSlave<Hnd>> list;
    for (const HeldHnd* h : {&h1, &h2, &h3}) list.Move(new SSlave<Hnd>(*h), 4);

    EXPECT_FALSE(ShrinkContEmpty(list));  // all live: nothing changes
    ASSERT_EQ(list.m_count, 3);
    EXPECT_EQ(list.m_array[1]->Obj(), h2.Obj());

    h2.hnd.reset();  // the tool deletes the middle handle
    EXPECT_TRUE(ShrinkContEmpty(list));
    ASSERT_EQ(list.m_count, 2);
    EXPECT_EQ(list.m_array[0]->Obj(), h1.Obj());
    EXPECT_EQ(list.m_array[1]->Obj(), h3.Obj());
    EXPECT_EQ(h1.Count(), 3);  // the handle itself, this slave and the kept one share one block
}

TEST(PlaneLines, CrossingSeenInAPrincipalPlane)
{
    struct Case {
        V3 p1, p2, q1, q2;
        int plane;
        bool crosses;
        V3 out;
    };
    const V3 untouched(7, 7, 7);
    const Case cases[] = {
        {V3(0, 0, 0), V3(1, 0, 0), V3(0.5, -1, 0), V3(0.5, 1, 0), 2, true, V3(0.5, 0, 0)},
        {V3(0, 0, 0), V3(1, 0, 0), V3(0.5, -1, 0), V3(0.5, 1, 0), 5, true, V3(0.5, 0, 0)},
        // Planes 0 and 3 see (z, y): both lines run along y there.
        {V3(0, 0, 0), V3(1, 0, 0), V3(0.5, -1, 0), V3(0.5, 1, 0), 0, false, untouched},
        {V3(0, 0, 0), V3(1, 0, 0), V3(0.5, -1, 0), V3(0.5, 1, 0), 3, false, untouched},
        // The height comes from the first line.
        {V3(0, 0, 0), V3(1, 0, 1), V3(0.5, -1, 7), V3(0.5, 1, 7), 2, true, V3(0.5, 0, 0.5)},
    };
    for (const Case& c : cases) {
        V3 out = untouched;
        EXPECT_EQ(intersectStraightLinesAxis(out, c.p1, c.p2, c.q1, c.q2, c.plane), c.crosses) << c.plane;
        EXPECT_EQ(out, c.out) << c.plane;
    }
}

template <class T>
struct DraggedPoints : testing::Test {
};
using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(DraggedPoints, Precisions);

TYPED_TEST(DraggedPoints, StrongestControlPointWithItsStrongerNeighbour)
{
    struct Case {
        std::initializer_list<double> values;
        int span, nCtrl;
        int ctrl0, ctrl1, basis0, basis1;
    };
    const Case cases[] = {
        {{0.1, 0.6, 0.3}, 5, 10, 4, 5, 1, 2},  // m = 1, f = 4, values[2] > values[0]
        {{0.1, 0.6, 0.3}, 5, 2, 0, 1, 0, 1},   // two control points: both, whatever the values
        {{0.9, 0.1}, 1, 2, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        DynamicArray<TypeParam> values;
        for (double v : c.values) values.Add(TypeParam(v), 4);
        DynamicArray<int> ctrl, basis;
        ctrl.Add(9, 1);  // earlier contents are replaced
        FindRepositionP12bestIndexes(ctrl, basis, values, c.span, c.nCtrl);
        ASSERT_EQ(ctrl.m_count, 2);
        ASSERT_EQ(basis.m_count, 2);
        EXPECT_EQ(ctrl[0], c.ctrl0);
        EXPECT_EQ(ctrl[1], c.ctrl1);
        EXPECT_EQ(basis[0], c.basis0);
        EXPECT_EQ(basis[1], c.basis1);
    }
}

TEST(PlanarSegment, CountIsTheControlPointCount)
{
    NurbsSegment2D<double> s;
    EXPECT_EQ(s.Count(), 0);
    for (int i = 0; i < 4; ++i) s.pw.Add(Vec3<double>(i, 0, 1), 4);
    EXPECT_EQ(s.Count(), 4);
    Vec2<double> end;
    s.CalcCP(end, s.Count() - 1);  // the end control point
    EXPECT_EQ(end, Vec2<double>(3, 0));
}

}  // namespace
