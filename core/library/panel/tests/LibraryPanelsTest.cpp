// The add-to-library utility's panel description: its rows after the snap rows, in order, with
// their paths and commands, made on the first call and gone with the install.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/IntCell.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/library/AddToLibUtil.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "testing/library/panel/TestLibPanel.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/scene/SceneFixtures.h"

namespace {

std::string Hex(unsigned long long k)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", k);
    return buf;
}

const char* const kUtil = "AddToLibUtil(41737ae689841b6d)";
const std::string kLib = std::string(kUtil) + "->Lib(6ecb2a1fbfbee7da)";

}  // namespace

TEST(LibraryPanels, TheAddToLibraryUtilitysThirteenRowsInOrder)
{
    OptionsReset options;
    TestLibPanelFactoryGuard factory;
    TestLibPanel snap(Ucs::kShortKey);
    Ucs::AddSnapPanel(snap, true, true);
    const size_t snapRows = PanelRows(snap).size();
    const int snapPaths = snap.TagPaths().Count();
    ASSERT_GT(snapRows, 0u);

    const InstalledLibraryPanels installed = InstallLibraryPanels();
    ASSERT_TRUE(installed.installed);
    EXPECT_FALSE(InstallLibraryPanels().installed);
    EXPECT_FALSE(IsLibraryPanelMade(AddToLibUtil::kShortKey));
    ObjPanel* panel = AddToLibUtil_GetNumPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsLibraryPanelMade(AddToLibUtil::kShortKey));
    EXPECT_EQ(AddToLibUtil_GetNumPanel(), panel);

    struct Row {
        const char* kind;
        const char* label;
        std::string path;
    };
    const Row expected[] = {
        {"TestGroupControl", "Lib Type", ""},
        {"TestEnumControl", "", kLib + "->LibI(43f13ea57c2cbe)"},
        {"TestComboControl", "Shape Type", kLib + "->ShapeTypeI(" + Hex(IntCell::kShortKey) + ")"},
        {"TestGroupControl", "Add to Lib", ""},
        {"TestSeparatorControl", "", ""},
        {"TestGxControl", "", ""},  // a one-view preview: the view holds the path
        {"TestLibViewControl", "", kLib},
        {"TestBtnControl", "Save Shape", kUtil},
        {"TestBtnControl", "Delete Shape", kUtil},
        {"TestBtnControl", "New Dir", kUtil},
        {"TestBtnControl", "Delete Dir", kUtil},
    };
    const std::vector<PanelRow> rows = PanelRows(*panel);
    ASSERT_EQ(rows.size(), snapRows + 11);
    for (size_t i = 0; i < 11; ++i) {
        const ObjPanelControl& c = *rows[snapRows + i].control;
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[snapRows + i].depth, 0);
        EXPECT_STREQ(c.FullKey(), expected[i].kind);
        EXPECT_STREQ(c.Label().Text(), expected[i].label);
        EXPECT_EQ(std::string(c.Path().m_text.Text()), expected[i].path);
        EXPECT_EQ(c.ConditionC(), nullptr);
    }

    const auto* open = dynamic_cast<const PanGroupControl*>(rows[snapRows].control);
    const auto* closed = dynamic_cast<const PanGroupControl*>(rows[snapRows + 3].control);
    ASSERT_TRUE(open && closed);
    EXPECT_TRUE(open->IsOpen());
    EXPECT_FALSE(closed->IsOpen());

    const auto* lib = dynamic_cast<const PanEnumControl*>(rows[snapRows + 1].control);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->Kind(), e_EnumControlType_List);
    const char* const types[] = {"Window", "Door", "Fence", "Column", "Shingle", "Element"};
    ASSERT_EQ(lib->Texts().m_count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(lib->Texts().m_array[i], types[i]);

    const auto* shapeType = dynamic_cast<const PanComboControl*>(rows[snapRows + 2].control);
    ASSERT_NE(shapeType, nullptr);
    EXPECT_EQ(std::string(shapeType->ItemsPath().m_text.Text()),
              kLib + "->ShapeTypeList(" + Hex(StringContCell::kShortKey) + ")");

    const auto* preview = dynamic_cast<const PanGxControl*>(rows[snapRows + 5].control);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->ViewCount(), 1);
    EXPECT_EQ(std::string(preview->ViewC(0)->m_path.m_text.Text()), kLib);

    const unsigned long long commands[] = {AddToLibUtil_SaveShape::kShortKey, AddToLibUtil_DelShape::kShortKey,
                                           AddToLibUtil_AddDir::kShortKey, AddToLibUtil_DelDir::kShortKey};
    for (int i = 0; i < 4; ++i) {
        const auto* button = dynamic_cast<const PanBtnControl*>(rows[snapRows + 7 + i].control);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->Script().Count(), 1);
        ASSERT_NE(button->Script().EntryAt(0), nullptr);
        EXPECT_EQ(button->Script().EntryAt(0)->first, commands[i]);
    }

    // The recorded paths: the snap rows', then LibI, the variant and its list, the preview, the
    // browser and the four buttons.
    ASSERT_EQ(panel->TagPaths().Count(), snapPaths + 9);
    EXPECT_EQ(std::string(panel->TagPaths()[snapPaths]->m_text.Text()), kLib + "->LibI(43f13ea57c2cbe)");
    EXPECT_EQ(std::string(panel->TagPaths()[snapPaths + 2]->m_text.Text()),
              std::string(shapeType->ItemsPath().m_text.Text()));

    RestoreLibraryPanels(installed);
    EXPECT_FALSE(IsLibraryPanelMade(AddToLibUtil::kShortKey));
    EXPECT_EQ(AddToLibUtil_GetNumPanel(), nullptr);
}
