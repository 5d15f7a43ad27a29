#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/tools/RectTool.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

enum Kind { kGroup, kEnum, kVec3, kDbl };

bool IsKind(ObjPanelControl* c, Kind k)
{
    switch (k) {
        case kGroup:
            return dynamic_cast<TestGroupControl*>(c) != nullptr;
        case kEnum:
            return dynamic_cast<TestEnumControl*>(c) != nullptr;
        case kVec3:
            return dynamic_cast<TestDblVec3Control*>(c) != nullptr;
        case kDbl:
            return dynamic_cast<TestDblControl*>(c) != nullptr;
    }
    return false;
}

// The rows a panel shows (hidden data left out).
std::vector<PanelRow> ShownRows(const HCell& panel)
{
    std::vector<PanelRow> out;
    for (const PanelRow& r : PanelRows(panel))
        if (!dynamic_cast<PanHiddenDataControl*>(r.control)) out.push_back(r);
    return out;
}

class RectToolPanel : public ::testing::Test {
protected:
    TestPanelFactoryGuard m_factory;
};

// "Name(key)->Name(key)" with the keys in lower-case hexadecimal.
std::string PathText(std::initializer_list<std::pair<const char*, unsigned long long>> steps)
{
    std::string out;
    char key[32];
    for (const auto& [name, k] : steps) {
        std::snprintf(key, sizeof key, "(%llx)", k);
        out += (out.empty() ? "" : "->") + std::string(name) + key;
    }
    return out;
}

}  // namespace

TEST_F(RectToolPanel, TheRowsInOrderWithTheirPathsAndSettings)
{
    struct Row {
        Kind kind;
        const char* label;
        std::string path;
        std::vector<int> items;  // the tag path's indices
    };
    const std::vector<Row> rows = {
        {kGroup, "Tool", "", {}},
        {kEnum, "", PathText({{"RectTool", RectTool::kShortKey}, {"Mode", ec_TRectMode::kShortKey}}), {15}},
        {kVec3, "Center", PathText({{"RectTool", RectTool::kShortKey}, {"ToolRayCs", RayDCell::kShortKey}}), {2}},
        {kDbl,
         "Size X",
         PathText({{"RectTool", RectTool::kShortKey}, {"Size", RectToolSize::kShortKey}, {"X", DistCell::kShortKey}}),
         {16, 0}},
        {kDbl,
         "Size Y",
         PathText({{"RectTool", RectTool::kShortKey}, {"Size", RectToolSize::kShortKey}, {"Y", DistCell::kShortKey}}),
         {16, 1}},
        {kEnum, "", PathText({{"CsTool", CsTool::kShortKey}, {"DepthType", ec_2D3D::kShortKey}}), {5}},
        {kDbl, "Height", PathText({{"CsTool", CsTool::kShortKey}, {"Depth", ExTag::kShortKey}}), {13}},
    };
    for (bool withDepth : {false, true}) {
        SCOPED_TRACE(withDepth);
        std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
        ASSERT_NE(panel, nullptr);
        RectTool::AddRectPanel(*panel, withDepth);
        const std::vector<PanelRow> shown = ShownRows(*panel);
        // Five rows without the depth, seven with it.
        ASSERT_EQ(shown.size(), withDepth ? 7u : 5u);
        // Every row's path registered first.
        EXPECT_EQ(panel->TagPaths().Count(), int(shown.size()));
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(std::to_string(i) + " " + rows[i].label);
            ObjPanelControl* c = shown[i].control;
            EXPECT_TRUE(IsKind(c, rows[i].kind)) << typeid(*c).name();
            EXPECT_STREQ(c->Label().Text(), rows[i].label);
            const char* text = c->Path().m_text.Text();
            EXPECT_EQ(std::string(text ? text : ""), rows[i].path);
            ASSERT_EQ(c->Path().Count(), int(rows[i].items.size()));
            for (size_t k = 0; k < rows[i].items.size(); ++k)
                EXPECT_EQ(c->Path()[int(k)]->m_index.m_value, rows[i].items[k]);
            // Only the height has a condition.
            EXPECT_EQ(c->ConditionC() != nullptr, i == 6);
        }
        const TestGroupControl* group = dynamic_cast<TestGroupControl*>(shown[0].control);
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->IsKeepEnabled());
        EXPECT_TRUE(group->IsOpen());
        const TestEnumControl* mode = dynamic_cast<TestEnumControl*>(shown[1].control);
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->Kind(), e_EnumControlType_List);
        ASSERT_EQ(mode->Texts().m_count, 3);
        EXPECT_STREQ(mode->Texts()[0], "Center");
        EXPECT_STREQ(mode->Texts()[1], "Corner");
        EXPECT_STREQ(mode->Texts()[2], "Rotate");
        for (size_t i : {3u, 4u}) {
            const TestDblControl* size = dynamic_cast<TestDblControl*>(shown[i].control);
            ASSERT_NE(size, nullptr);
            EXPECT_EQ(size->Unit(), e_UnitType_Distance);
            EXPECT_EQ(size->Minimum(), 0.0);
            EXPECT_EQ(size->Maximum(), DBL_MAX);
        }
        if (!withDepth) continue;
        const TestEnumControl* type = dynamic_cast<TestEnumControl*>(shown[5].control);
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->Texts().m_count, 2);
        EXPECT_STREQ(type->Texts()[0], "2D");
        EXPECT_STREQ(type->Texts()[1], "3D");
        const TestDblControl* height = dynamic_cast<TestDblControl*>(shown[6].control);
        ASSERT_NE(height, nullptr);
        EXPECT_EQ(height->Unit(), e_UnitType_Distance);
        EXPECT_EQ(height->Minimum(), -DBL_MAX);
        EXPECT_EQ(height->Maximum(), DBL_MAX);
    }
}

TEST_F(RectToolPanel, HeightIsEnabledOnlyIn3D)
{
    std::unique_ptr<ObjPanel> templ(ObjPanel::Create());
    RectTool::AddRectPanel(*templ, true);
    RectTool tool;
    std::unique_ptr<ObjPanel> live(ObjPanel::Create());
    live->AddTagsRootPath(tool, false);
    live->Ini(*templ);
    const std::vector<PanelRow> shown = ShownRows(*live);
    ASSERT_EQ(shown.size(), 7u);
    // A new tool's "DepthType" is -1; then 2D, 3D, back to 2D.
    for (int type : {-1, 0, 1, 0}) {
        SCOPED_TRACE(type);
        if (type >= 0) *tool.TagValueAt(CsTool::kDepthType)->IntDirt() = type;
        live->RefreshEnable();
        EXPECT_EQ(shown[6].control->IsEnabled(), type == 1);
        for (size_t i = 1; i < 6; ++i) EXPECT_TRUE(shown[i].control->IsEnabled()) << i;
    }
}
