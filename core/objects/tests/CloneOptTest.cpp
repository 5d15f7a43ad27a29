// The clone option cells: the rail's alignment as made and defaulted, the items that keep their
// values through DefaultTags, the source's pivot default, and enumeration values read from a
// stream too short for them.
#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/MemBlock.h"
#include "core/objects/PipeObjOpt.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fetches the value cell at tag index i as type C. It gives null when there is no tag there or the
// dynamic_cast finds another type. The tests dereference the result directly, so the index and C
// must match the cell.
template <class C>
C* At(HCell& h, int i)
{
    Tag* t = h.TagValueAt(i);
    return t ? dynamic_cast<C*>(t->Value()) : nullptr;
}

}  // namespace

TEST(CloneOpt, RailAlignIsUcsMadeAndDefaulted)
{
    CloneRailOpt o;
    // ASSERT rather than EXPECT: a different tag count ends the test before any cell is reached by
    // index.
    ASSERT_EQ(o.TagCount(), 6);
    EXPECT_EQ(At<EnumICell>(o, CloneRailOpt::kSpacing)->Int(), 0);
    EXPECT_EQ(At<EnumICell>(o, CloneRailOpt::kPriority)->Int(), 0);
    EXPECT_EQ(At<EnumICell>(o, CloneRailOpt::kAlign)->Int(), 1);
    EXPECT_EQ(o.FindTag("Align"), CloneRailOpt::kAlign);
    // Both cells are moved off their defaults, align 1 to 0 and count 3 to 9, so the checks after
    // DefaultTags can pass only if it rewrote them.
    At<EnumICell>(o, CloneRailOpt::kAlign)->IntM() = 0;
    *At<IntCell>(o, CloneRailOpt::kCount)->IntM() = 9;
    o.DefaultTags();
    EXPECT_EQ(At<EnumICell>(o, CloneRailOpt::kAlign)->Int(), 1);
    EXPECT_EQ(At<IntCell>(o, CloneRailOpt::kCount)->Int(), 3);
}

TEST(CloneOpt, DefaultTagsKeepsInstanceAndPos)
{
    CloneSrcOpt src;
    ASSERT_EQ(src.TagCount(), 6);
    const Vec3<double> pivot = At<Vec3DCell>(src, CloneSrcOpt::kPivot)->Value();
    EXPECT_EQ(pivot.x, 0.5);
    EXPECT_EQ(pivot.y, 0.5);
    EXPECT_EQ(pivot.z, 0.0);
    EXPECT_EQ(At<IntCell>(src, CloneSrcOpt::kNurbsDiv)->Int(), 16);
    *At<IntCell>(src, CloneSrcOpt::kInstance)->IntM() = 1;
    At<Vec3DCell>(src, CloneSrcOpt::kPivot)->ValueM() = Vec3<double>(1, 1, 1);
    At<DblCell>(src, CloneSrcOpt::kScale)->ValueM() = 4;
    At<EnumICell>(src, CloneSrcOpt::kType)->IntM() = 1;
    // Of the four cells changed above, instance must stay 1, while pivot x returns from 1 to 0.5,
    // scale from 4 to 1 and type from 1 to 0.
    src.DefaultTags();
    EXPECT_EQ(At<IntCell>(src, CloneSrcOpt::kInstance)->Int(), 1);
    EXPECT_EQ(At<Vec3DCell>(src, CloneSrcOpt::kPivot)->Value().x, 0.5);
    EXPECT_EQ(At<DblCell>(src, CloneSrcOpt::kScale)->Value(), 1.0);
    EXPECT_EQ(At<EnumICell>(src, CloneSrcOpt::kType)->Int(), 0);

    CloneRandOpt rand;
    At<Vec3DCell>(rand, CloneRandOpt::kPos)->ValueM() = Vec3<double>(1, 2, 3);
    *At<IntCell>(rand, CloneRandOpt::kEnabled)->IntM() = 1;
    // Position must survive the reset, yet enabled must drop from 1 to 0, which shows the reset
    // did run.
    rand.DefaultTags();
    const Vec3<double> pos = At<Vec3DCell>(rand, CloneRandOpt::kPos)->Value();
    EXPECT_EQ(pos.x, 1.0);
    EXPECT_EQ(pos.y, 2.0);
    EXPECT_EQ(pos.z, 3.0);
    EXPECT_EQ(At<IntCell>(rand, CloneRandOpt::kEnabled)->Int(), 0);
}

TEST(CloneOpt, EnumerationFromTwoBytesFails)
{
    const std::unique_ptr<EnumICell> cells[] = {
        std::make_unique<ec_SceneLib>(),   std::make_unique<ec_CloneSpacing>(), std::make_unique<ec_ClonePriority>(),
        std::make_unique<ec_CloneAlign>(), std::make_unique<ec_CloneColl>(),    std::make_unique<ec_CollType>(),
        std::make_unique<ec_ValAdjust>(),
    };
    for (const std::unique_ptr<EnumICell>& e : cells) {
        // The stream bytes are zeros, so starting from 1 exposes a failed Import that still stores
        // what it read: the value would become 0.
        e->IntM() = 1;
        MemBlock block;
        {
            // The inner scope ends the writer's life before a reader opens the same block.
            MemBlockWriter w(block);
            const unsigned char two[2] = {0, 0};
            ASSERT_TRUE(w.AddRaw(two, 2));
        }
        MemBlockReader r(block);
        EXPECT_FALSE(e->Import(r, 0, nullptr)) << e->FullKey();
        EXPECT_EQ(e->Int(), 1) << e->FullKey();
    }
    EXPECT_EQ(ec_CollType().Count(), 4);
}
