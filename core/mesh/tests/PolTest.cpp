// The mesh polygon as the surface bodies use it: the loop and simple constructors, loop separation,
// alignment and the index-list shrink.
#include <gtest/gtest.h>

#include <vector>

#include "core/mesh/Pol.h"
#include "core/mesh/ShrinkArray.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;

TEST(ShrinkArray, RepeatsAndWrap)
{
    struct Case {
        std::vector<int> in, out;
    };
    const Case cases[] = {
        {{4, 4, 7, 7, 7, 9}, {4, 7, 9}},
        {{4, 4}, {4}},
        {{1, 2, 3, 1}, {1, 2, 3}},
        {{1, 1, 2, 2, 1, 1}, {1, 2}},
        {{5}, {5}},
        {{}, {}},
        {{0, 1, 2, 3}, {0, 1, 2, 3}},
        {{3, 3, 2, 3}, {3, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> v = c.in;
        int n = static_cast<int>(v.size());
        ShrinkArray(v.data(), n);
        v.resize(static_cast<size_t>(n));
        EXPECT_EQ(v, c.out);
    }
}

// A 4 x 4 square with a centred 2 x 2 hole, points 0..3 outer, 4..7 hole.
struct SquareWithHole : ::testing::Test {
    Points<double> pnts;
    void SetUp() override
    {
        const V3 p[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
        for (const V3& q : p) pnts.AddPoint(q, 8);
    }
    Container<DynamicArray<int>> Loops(bool holeSameWay)
    {
        Container<DynamicArray<int>> l;
        l.Move(new DynamicArray<int>(Ints({0, 1, 2, 3})), 2);
        l.Move(new DynamicArray<int>(holeSameWay ? Ints({4, 5, 6, 7}) : Ints({4, 7, 6, 5})), 2);
        return l;
    }
};

TEST_F(SquareWithHole, ConstructorsAndAttributes)
{
    Pol simple(pnts, Ints({0, 0, 1, 2, 2, 3}));
    EXPECT_EQ(Vec(simple.chain), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(simple.elemI, -1);
    EXPECT_EQ(simple.polGroup, -1);
    EXPECT_EQ(simple.box.max.x, 4);
    Pol one(pnts, Ints({4, 4}));
    EXPECT_EQ(Vec(one.chain), (std::vector<int>{4}));
    Pol none(pnts, Ints({4}));
    EXPECT_EQ(none.Count(), 0);
    simple.SetElemSketchMat(1, 2, 3, 0);
    Pol copy(pnts, simple);
    EXPECT_EQ(copy.elemI, 1);
    EXPECT_EQ(copy.sketchColor, 2);
    EXPECT_EQ(copy.matI, 3);
    EXPECT_EQ(copy.polGroup, 0);
}

TEST_F(SquareWithHole, SeparateIhGivesOuterThenOppositeHole)
{
    for (bool same : {true, false}) {
        Container<DynamicArray<int>> loops = Loops(same);
        Pol pol(pnts, loops, 1e-10);
        ASSERT_EQ(pol.Count(), 10);
        pol.Alloc2d();
        Container<DynamicArray<int>> out;
        pol.SeparateIh(out, false, false);
        ASSERT_EQ(out.Count(), 2);
        ASSERT_EQ(out[0]->m_count, 4);
        ASSERT_EQ(out[1]->m_count, 4);
        // The outer loop keeps its cyclic order, the hole runs opposite to it.
        std::vector<int> o = Vec(*out[0]);
        int s = 0;
        while (o[static_cast<size_t>(s)] != 0) ++s;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(o[static_cast<size_t>((s + k) % 4)], k);
        std::vector<int> h = Vec(*out[1]);
        s = 0;
        while (h[static_cast<size_t>(s)] != 4) ++s;
        EXPECT_EQ(h[static_cast<size_t>((s + 1) % 4)], 7);
        EXPECT_EQ(h[static_cast<size_t>((s + 2) % 4)], 6);

        Container<DynamicArray<int>> closed, pos;
        pol.SeparateIh(closed, true, false);
        ASSERT_EQ(closed.Count(), 2);
        EXPECT_EQ(closed[0]->m_count, 5);
        EXPECT_EQ((*closed[0])[4], (*closed[0])[0]);
        pol.SeparateIh(pos, false, true);
        ASSERT_EQ(pos.Count(), 2);
        for (int l = 0; l < 2; ++l)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(pol.chain[(*pos[l])[k]], (*out[l])[k]);
    }
}

TEST_F(SquareWithHole, SeparateIhWithoutRepeatsAndWithoutProjection)
{
    Pol pol(pnts, Ints({0, 1, 2, 3}));
    Container<DynamicArray<int>> out;
    pol.SeparateIh(out, true, false);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(Vec(*out[0]), (std::vector<int>{0, 1, 2, 3, 0}));
    // A bridged chain without its projection gets one for the call.
    Container<DynamicArray<int>> loops = Loops(false);
    Pol holed(pnts, loops, 1e-10);
    ASSERT_EQ(holed.pol2D.Obj(), nullptr);
    Container<DynamicArray<int>> sep;
    holed.SeparateIh(sep, false, false);
    EXPECT_EQ(sep.Count(), 2);
}

TEST_F(SquareWithHole, AlignPol)
{
    Pol pol(pnts, Ints({0, 1, 2, 3}));
    EXPECT_TRUE(pol.AlignPol(V3(0, 0, -1)));
    V3 n;
    ASSERT_TRUE(CalculatePolNormTempl(pnts.pos, pol.chain, n));
    EXPECT_LT(n.z, 0);
    EXPECT_TRUE(pol.AlignPol(V3(0, 0, 1)));
    ASSERT_TRUE(CalculatePolNormTempl(pnts.pos, pol.chain, n));
    EXPECT_GT(n.z, 0);
    Pol two(pnts, Ints({0, 1}));
    EXPECT_FALSE(two.AlignPol(V3(0, 0, 1)));
    EXPECT_EQ(Vec(two.chain), (std::vector<int>{0, 1}));
    // A start on a straight corner moves to a corner with a normal.
    Points<double> p;
    for (const V3& q : {V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0), V3(0, 0, 0)}) p.AddPoint(q, 8);
    Pol bent(p, Ints({0, 1, 2, 3, 4}));
    EXPECT_TRUE(bent.AlignPol(V3(0, 0, 1)));
    ASSERT_TRUE(CalculatePolNormTempl(p.pos, bent.chain, n));
    EXPECT_GT(n.z, 0.99);
}

}  // namespace
