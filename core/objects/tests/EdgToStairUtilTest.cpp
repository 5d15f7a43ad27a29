// The edge-to-stair utility: its keys and tags, its steps linked to the options tree's "Steps",
// the defaults of its steps and tool, and a utility that changes nothing and names no object.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/cell/model/Tag.h"
#include "core/objects/EdgToStairUtil.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "core/tools/SegTool.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/objects/ExtrudeBenchObj.h"
#include "testing/objects/ObjectBench.h"

// A change to either key stops the build here. CreateByKey below makes the utility from the first
// of them.
static_assert(EdgToStairUtil::kShortKey == 0x9e11eb1a2853dda1ull &&
              EdgToStairUtil::kBaseShortKey == 0xd1edf351e03028f6ull);

namespace {

// Every integer tag of the tool, in order.
std::vector<int> Ints(const HCell& h)
{
    // Two tools can be compared by position: a tag whose IntM() is null adds -12345 in its place,
    // so a tag that changes kind shows up as a difference. Absent tags add nothing.
    std::vector<int> out;
    for (int i = 0; i < h.TagCount(); ++i)
        if (Tag* t = const_cast<HCell&>(h).TagValueAt(i)) out.push_back(t->IntM() ? t->Int() : -12345);
    return out;
}

}  // namespace

TEST(EdgToStairUtil, TagsKeysAndLinks)
{
    ObjectBench bench;
    // The tree's steps as the utility is made show in it.
    ASSERT_TRUE(ObjectBench::SetDouble(*g_opt.Obj(), "Steps/RailHigh", 1.25));
    // 1.25 and 3 differ from 0.86 and 1, which DefaultTags gives in the next test, so reading them
    // back below shows that they came from the tree. They have to be set before CreateByKey runs.
    ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "Steps/BeamCount", 3));
    std::unique_ptr<Cell> made(Cell::CreateByKey(EdgToStairUtil::kShortKey));
    EdgToStairUtil* util = dynamic_cast<EdgToStairUtil*>(made.get());
    ASSERT_NE(util, nullptr);
    const char* const names[] = {"SetSuggest", "EdgT", "Steps", "Pan"};
    ASSERT_EQ(util->TagCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(util->TagValueAt(i)->Name().Text(), names[i]) << i;
        EXPECT_EQ(EdgToStairUtil::StatTagFind(names[i]), i) << names[i];
    }
    // The lookup covers the utility's own four tags and does not descend: "RailHigh" is a tag
    // inside "Steps".
    EXPECT_EQ(EdgToStairUtil::StatTagFind("RailHigh"), -1);
    // The tags exist already, so a further AllocTags must not append a second set.
    util->AllocTags();
    EXPECT_EQ(util->TagCount(), 4);
    EXPECT_STREQ(util->FullKey(), "EdgToStairUtil");
    EXPECT_STREQ(util->StartNote(), "Edg To Stair");
    EXPECT_TRUE(util->IsTool());
    ASSERT_NE(util->ToolP(), nullptr);
    EXPECT_EQ(util->Tool(), util->ToolP());
    EXPECT_EQ(util->ToolM(), util->ToolP());
    ASSERT_NE(util->StepsP(), nullptr);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());

    EXPECT_EQ(util->StepsP()->DistAt(StepsOpt::kRailHigh), 1.25);
    EXPECT_EQ(util->StepsP()->IntAt(StepsOpt::kBeamCount), 3);
    // Each steps tag is linked with the tree's tag of the same name.
    HCell* tree = dynamic_cast<HCell*>(g_opt->TagValueAt(Opt::kSteps)->Value());
    ASSERT_NE(tree, nullptr);
    // One index walks both cells, so the check relies on both holding their tags in the same
    // order. Dirtying the utility's tag must show on the tree's tag.
    for (int i = 0; i < util->StepsP()->TagCount(); ++i) {
        Tag* mine = util->StepsP()->TagValueAt(i);
        mine->Dirty();
        EXPECT_TRUE(tree->TagValueAt(i)->IsDirty()) << mine->Name().Text();
        tree->TagValueAt(i)->Refresh();
        mine->Refresh();
    }
}

TEST(EdgToStairUtil, DefaultsOfStepsAndTool)
{
    ObjectBench bench;
    EdgToStairUtil util;
    SegTool fresh;
    fresh.DefaultTags();
    ASSERT_TRUE(util.StepsP()->SetDistAt(StepsOpt::kRailHigh, 2.0));
    ASSERT_TRUE(util.StepsP()->SetIntAt(StepsOpt::kBeamCount, 5));
    SegTool& tool = *util.ToolP();
    // Overwrites the integer tags with 7, so that a tag DefaultTags passes over keeps the 7 and
    // differs from the fresh tool.
    for (int i = 0; i < tool.TagCount(); ++i)
        if (Tag* t = tool.TagValueAt(i); t && t->IntM()) *t->IntM() = 7;
    // One call on the utility has to reach both nested cells, the steps and the tool.
    util.DefaultTags();
    EXPECT_EQ(util.StepsP()->DistAt(StepsOpt::kRailHigh), 0.86);
    EXPECT_EQ(util.StepsP()->IntAt(StepsOpt::kBeamCount), 1);
    EXPECT_EQ(Ints(tool), Ints(fresh));
}

TEST(EdgToStairUtil, ModifiesNothingAndNamesNoObject)
{
    ObjectBench bench;
    EdgToStairUtil util;
    GObj* obj = bench.Make(ExtrudeBenchObj::kShortKey, "solid");
    ASSERT_NE(obj, nullptr);
    bench.Play(*obj, EventScript()
                         .Click(VIEW_FRONT, Vec3<double>(0, 0, 0))
                         .Click(VIEW_FRONT, Vec3<double>(3, 0, 0))
                         .Click(VIEW_FRONT, Vec3<double>(3, 2, 0)));
    ASSERT_TRUE(bench.Build(*obj));
    const MeshFaces before = ObjectBench::Output(*obj);
    // Without this, two empty meshes would compare equal below and prove nothing.
    ASSERT_FALSE(before.faces.empty());
    // Neither 0 nor -1 as the second argument may alter the built mesh, which is compared exactly,
    // points and faces.
    util.Modify(*obj->m_wrap.Obj(), 0, bench.scene);
    util.Modify(*obj->m_wrap.Obj(), -1, bench.scene);
    const MeshFaces after = ObjectBench::Output(*obj);
    EXPECT_EQ(after.points, before.points);
    EXPECT_EQ(after.faces, before.faces);
    EXPECT_EQ(util.ActiveWrap().Obj(), nullptr);
}
