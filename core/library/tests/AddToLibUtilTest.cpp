// The add-to-library utility: its tags and library, the library choice reaching its tool and view,
// and the commands without collected geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/cell/model/Tag.h"
#include "core/cell/model/TagPath.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/library/AddLibTool.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/Lib.h"
#include "core/library/LibView.h"
#include "core/objects/LibOpt.h"
#include "testing/library/LibraryFixtures.h"

namespace {

Elements* MakeElements() { return new TestLibElements(); }

struct AddToLibUtilTest : ::testing::Test {
    OptionsReset options;
    LibRoot root;
    LibElementsFactory oldFactory = nullptr;

    void SetUp() override
    {
        TheTestSysIO().Reset();
        oldFactory = SetLibElementsFactory(&MakeElements);
        g_opt.Obj()->SetPresetPath(root.Root().c_str());
    }
    void TearDown() override
    {
        SetLibElementsFactory(oldFactory);
        TheTestSysIO().Reset();
    }
};

}  // namespace

TEST_F(AddToLibUtilTest, TagsLibraryAndPaths)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(AddToLibUtil::kShortKey));
    AddToLibUtil* util = dynamic_cast<AddToLibUtil*>(made.get());
    ASSERT_NE(util, nullptr);
    const char* names[] = {"SetSuggest", "AddLibT", "Lib", "Pan"};
    ASSERT_EQ(util->TagCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(util->TagAt(i)->Name().Text(), names[i]) << i;
    ASSERT_NE(util->ToolP(), nullptr);
    ASSERT_NE(util->ViewP(), nullptr);
    EXPECT_EQ(util->ToolP()->m_lib, &util->m_library);
    ASSERT_EQ(util->m_library.m_records.m_count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(util->m_library.m_records.m_array[i]->kind, 3 + i);
    EXPECT_TRUE(util->IsTool());
    EXPECT_STREQ(util->StartNote(), "Choose viewport!");
    TagPath path;
    path.SetStringPath("AddToLibUtil", AddToLibUtil::kShortKey, "Lib", AddLibView::kShortKey, "LibI",
                       ec_AddLibType::kShortKey);
    EXPECT_STREQ(path.m_text.Text(), "AddToLibUtil(41737ae689841b6d)->Lib(6ecb2a1fbfbee7da)->LibI(43f13ea57c2cbe)");
}

TEST_F(AddToLibUtilTest, TheLibraryChoiceReachesToolAndViewAndNothingSavesWithoutGeometry)
{
    AddToLibUtil util;
    util.Dirty();
    util.Refresh();
    AddLibView& view = *util.ViewP();
    Tag* libI = view.TagValueAt(AddLibView::kLibI);
    *libI->IntM() = 1;
    libI->Dirty();
    util.Refresh();
    // The door record selected: the door's buttons; the view on "DoorOpt" with the two variants.
    EXPECT_EQ(util.m_library.m_current, util.m_library.m_records.m_array[1]);
    EXPECT_EQ(util.ToolP()->m_toolButtons.m_buts.Count(), 10);
    ASSERT_NE(view.OptP(), nullptr);
    EXPECT_EQ(LibOptType(*view.OptP()), 4);
    EXPECT_EQ(view.OptP(), view.OptTag(1)->Value());

    // A variant chosen becomes the tool's.
    Tag* variant = view.TagValueAt(AddLibView::kShapeTypeI);
    *variant->IntM() = 1;
    variant->Dirty();
    util.Refresh();
    EXPECT_EQ(util.ToolP()->m_variant, 1);

    // Nothing collected (no scene): saving answers false and writes nothing.
    EXPECT_EQ(util.GeometryP(), nullptr);
    EXPECT_FALSE(util.SaveShape());
    AddToLibUtil_SaveShape save;
    EXPECT_EQ(util.Processing(save).Obj(), nullptr);
    EXPECT_TRUE(TheTestSysIO().messages.Count() == 0);
}
