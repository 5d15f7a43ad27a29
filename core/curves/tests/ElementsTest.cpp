// The host exchange base: materials found or added by name, resets, copies of the input and the
// order in which a host's data is freed.
#include <gtest/gtest.h>

#include <memory>

#include "core/curves/tests/FakeElements.h"

namespace {

using V3 = Vec3<double>;

// Records, when freed, whether the host's index lists and points were still there.
struct WitnessMaterial : BMaterial {
    const Elements* host = nullptr;
    bool* listsAlive = nullptr;
    WitnessMaterial(const Elements* h, bool* alive) : BMaterial("w", V3(0, 0, 0)), host(h), listsAlive(alive) {}
    ~WitnessMaterial() override
    {
        *listsAlive = host->elemPnts.Rows() > 0 && host->pntElems.Rows() > 0 && host->inPnts.m_count > 0;
    }
};

}  // namespace

TEST(BMaterial, NameColourCloneAndEquality)
{
    BMaterial none;
    EXPECT_EQ(none.colour, V3(-1, -1, -1));
    EXPECT_STREQ(none.NameP(), "");
    BMaterial a("Brick", V3(0.5, 0.25, 0));
    std::unique_ptr<BMaterial> c(a.Clone());
    ASSERT_TRUE(c);
    EXPECT_STREQ(c->NameP(), "Brick");
    EXPECT_TRUE(c->IsEqual(a));
    c->colour.x = 1;
    EXPECT_FALSE(c->IsEqual(a));
    EXPECT_FALSE(BMaterial("brick", a.colour).IsEqual(a));
    none.Copy(a);
    EXPECT_TRUE(none.IsEqual(a));

    // A list of materials copies through Clone, without the class table.
    Container<BMaterial> list;
    list.Move(new BMaterial("x", V3(1, 2, 3)), 1);
    Container<BMaterial> copy(list);
    ASSERT_NE(copy[0], nullptr);
    EXPECT_TRUE(copy[0]->IsEqual(*list[0]));
}

TEST(ElementsMaterials, FoundByExactNameElseAppended)
{
    FakeElements host;
    EXPECT_EQ(host.AddMatNameUniq("Wood", V3(1, 0, 0), 4), 0);
    EXPECT_EQ(host.AddMatRGB(DynamicString<char>("Steel"), V3(0, 0, 1), 4), 1);
    EXPECT_EQ(host.AddMatNameUniq("Wood", V3(0, 1, 0), 4), 0);
    EXPECT_EQ(host.AddMatRGBunique(DynamicString<char>("wood"), V3(0, 1, 0), 4), 2);  // case-sensitive
    EXPECT_EQ(host.AddMatNameUniq(nullptr, V3(0, 0, 0), 4), 3);
    EXPECT_EQ(host.AddMatNameUniq("", V3(0, 0, 0), 4), 3);
    ASSERT_EQ(host.mats.Count(), 4);
    EXPECT_EQ(host.mats[0]->colour, V3(1, 0, 0));
    EXPECT_EQ(host.mats[2]->colour, V3(0, 1, 0));
}

TEST(ElementsReset, InputOutputMaterialsAndCopies)
{
    FakeElements src;
    src.AddPnt(V3(1, 2, 3));
    src.AddPnt(V3(4, 5, 6));
    src.AddElem({0, 1}, FakeElements::Face);
    src.AddMatNameUniq("m", V3(1, 1, 1), 1);

    FakeElements dst;
    dst.CopyIn(src, false);
    EXPECT_EQ(dst.PntCount(), 2);
    ASSERT_EQ(dst.elemPnts.Rows(), 1);
    ASSERT_EQ(dst.elemPnts.Count(0), 2);
    EXPECT_EQ(dst.elemPnts.Row(0)[0], 0);
    EXPECT_EQ(dst.elemPnts.Row(0)[1], 1);
    ASSERT_EQ(dst.pntElems.Rows(), 2);
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(dst.pntElems.Count(p), 1);
        EXPECT_EQ(dst.pntElems.Row(p)[0], 0);
    }
    EXPECT_EQ(dst.mats.Count(), 0);
    dst.CopyIn(src, true);
    ASSERT_EQ(dst.mats.Count(), 1);
    EXPECT_NE(dst.mats[0], src.mats[0]);

    dst.Reset(false);
    EXPECT_EQ(dst.PntCount(), 0);
    EXPECT_EQ(dst.elemPnts.Rows(), 0);
    EXPECT_EQ(dst.pntElems.Rows(), 0);
    EXPECT_EQ(dst.outResets, 1);
    EXPECT_EQ(dst.mats.Count(), 1);
    dst.Reset(true);
    EXPECT_EQ(dst.mats.Count(), 0);

    DynamicArray<int> list;
    for (int i : {3, -1, 0}) list.Add(i, 4);
    dst.Remove(list);
    ASSERT_EQ(dst.removed.m_count, 3);
    EXPECT_EQ(dst.removed[1], -1);

    // The base answers of a host without surfaces or editing.
    Points<double> pnts;
    DynamicArray<int> map;
    EXPECT_EQ(dst.Elements::AcquireSurf(pnts, 0, map), nullptr);
}

TEST(ElementsLifetime, MaterialsAreFreedBeforeTheListsAndPoints)
{
    bool alive = false;
    {
        FakeElements host;
        host.AddPnt(V3(0, 0, 0));
        host.AddElem({0}, FakeElements::Face);
        host.mats.Move(new WitnessMaterial(&host, &alive), 1);
    }
    EXPECT_TRUE(alive);
}
