#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/curves/CurBoxes.h"
#include "core/curves/Curs.h"

namespace {

using V3 = Vec3<double>;

// 35 lines, line k from (k, 0, 0) to (k + 0.5, 1, 0): three blocks, the last of three curves.
Curs Row(int n = 35)
{
    Curs c;
    for (int k = 0; k < n; ++k) c.AddLine(V3(k, 0, 0), V3(k + 0.5, 1, 0), -1, n);
    return c;
}

std::vector<int> Visited(const CurBoxes& b, double lo, double hi)
{
    std::vector<int> out;
    b.ForBlocks([&](const CurBoxes::Block& k) { return k.irregular || !(k.box.min.x > hi || k.box.max.x < lo); },
                [&](int i, const CurBoxes::Item&) { out.push_back(i); });
    return out;
}

TEST(CurBoxes, BlocksOfConsecutiveCurvesWithTheirUnions)
{
    Curs set = Row();
    CurBoxes b;
    EXPECT_FALSE(b.Built());
    EXPECT_FALSE(b.Matches(set));
    ASSERT_TRUE(b.Build(set));
    EXPECT_EQ(b.Count(), 35);
    EXPECT_TRUE(b.Matches(set));
    EXPECT_TRUE(b.SetBox().set);
    EXPECT_TRUE(b.SetBox().min == V3(0, 0, 0));
    EXPECT_TRUE(b.SetBox().max == V3(34.5, 1, 0));
    // Block 1 holds curves 16 to 31 (x 16 ... 31.5), block 2 curves 32 to 34.
    std::vector<int> want;
    for (int k = 16; k < 35; ++k) want.push_back(k);
    EXPECT_EQ(Visited(b, 31.6, 40), std::vector<int>({32, 33, 34}));
    EXPECT_EQ(Visited(b, 20, 40), want);
    EXPECT_TRUE(Visited(b, 40, 50).empty());
}

TEST(CurBoxes, ACurveWithoutAValidBoxMakesItsBlockIrregular)
{
    Curs set = Row();
    set.curs[20]->box.set = false;
    set.AddEmptyCur(-1, -1, 1);
    CurBoxes b;
    ASSERT_TRUE(b.Build(set));
    EXPECT_TRUE(b.SetBox().max == V3(34.5, 1, 0));
    // Block 1 is read whatever the test; the empty curve (no segments) leaves block 2 regular.
    std::vector<int> want;
    for (int k = 16; k < 32; ++k) want.push_back(k);
    EXPECT_EQ(Visited(b, 40, 50), want);
}

TEST(CurBoxes, AChangedBoxOrCountNoLongerMatches)
{
    Curs set = Row();
    CurBoxes b;
    ASSERT_TRUE(b.Build(set));
    set.curs[3]->box.max.y = 2;
    EXPECT_FALSE(b.Matches(set));
    set.curs[3]->box.max.y = 1;
    EXPECT_TRUE(b.Matches(set));
    set.AddLine(V3(0, 0, 0), V3(1, 1, 1), -1, 1);
    EXPECT_FALSE(b.Matches(set));
    b.Reset();
    EXPECT_EQ(b.Count(), 0);
    EXPECT_FALSE(b.Built());
    // An empty set: built, no blocks, an inverted set box.
    Curs none;
    ASSERT_TRUE(b.Build(none));
    EXPECT_TRUE(b.Matches(none));
    EXPECT_FALSE(b.SetBox().IsValid());
}

}  // namespace
