// The arc tool's panel rows: order, paths, settings, the depth condition and the host's labels.
#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/options/OptionCells.h"
#include "core/tools/ArcTool.h"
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

class ArcToolPanel : public ::testing::Test {
protected:
    TestPanelFactoryGuard m_factory;
};

// A host look-up with texts of its own for two of the keys.
const char* HostLookup(const char* key)
{
    if (std::string(key) == "Radius") return "Radius (host)";
    if (std::string(key) == "3 point") return "3 Punkte";
    return key;
}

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

TEST_F(ArcToolPanel, TheRowsInOrderWithTheirPathsAndSettings)
{
    struct Row {
        Kind kind;
        const char* label;
        std::string path;
        std::vector<int> items;  // the tag path's indices
    };
    const std::vector<Row> rows = {
        {kGroup, "Tool", "", {}},
        {kEnum, "", PathText({{"ArcTool", ArcTool::kShortKey}, {"Mode", ec_TArcMode::kShortKey}}), {15}},
        {kVec3, "Center", PathText({{"ArcTool", ArcTool::kShortKey}, {"ToolRayCs", RayDCell::kShortKey}}), {2}},
        {kDbl,
         "Radius",
         PathText({{"ArcTool", ArcTool::kShortKey}, {"Size", ArcToolSize::kShortKey}, {"Radius", DistCell::kShortKey}}),
         {16, 0}},
        {kDbl,
         "Angle",
         PathText({{"ArcTool", ArcTool::kShortKey}, {"Size", ArcToolSize::kShortKey}, {"Angle", DblCell::kShortKey}}),
         {16, 1}},
        {kEnum, "", PathText({{"CsTool", CsTool::kShortKey}, {"DepthType", ec_2D3D::kShortKey}}), {5}},
        {kDbl, "Depth", PathText({{"ArcTool", ArcTool::kShortKey}, {"Depth", ExTag::kShortKey}}), {13}},
    };
    for (bool withDepth : {false, true}) {
        SCOPED_TRACE(withDepth);
        std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
        ASSERT_NE(panel, nullptr);
        ArcTool::AddArcPanel(*panel, withDepth);
        const std::vector<PanelRow> shown = ShownRows(*panel);
        // Five rows without the depth, seven with it, each path registered first.
        ASSERT_EQ(shown.size(), withDepth ? 7u : 5u);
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
        EXPECT_STREQ(mode->Texts()[0], "3 point");
        EXPECT_STREQ(mode->Texts()[1], "Tangent");
        EXPECT_STREQ(mode->Texts()[2], "Angle");
        struct Range {
            size_t row;
            e_UnitType unit;
            double min;
        };
        for (const Range& r : {Range{3, e_UnitType_Distance, 0.0}, Range{4, e_UnitType_Angle, -DBL_MAX}}) {
            const TestDblControl* d = dynamic_cast<TestDblControl*>(shown[r.row].control);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->Unit(), r.unit);
            EXPECT_EQ(d->Minimum(), r.min);
            EXPECT_EQ(d->Maximum(), DBL_MAX);
        }
        if (!withDepth) continue;
        const TestEnumControl* type = dynamic_cast<TestEnumControl*>(shown[5].control);
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->Texts().m_count, 2);
        EXPECT_STREQ(type->Texts()[0], "2D");
        EXPECT_STREQ(type->Texts()[1], "3D");
        const TestDblControl* depth = dynamic_cast<TestDblControl*>(shown[6].control);
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(depth->Unit(), e_UnitType_Distance);
        EXPECT_EQ(depth->Minimum(), 0.0);
        EXPECT_EQ(depth->Maximum(), DBL_MAX);
    }
}

TEST_F(ArcToolPanel, DepthIsEnabledOnlyIn3D)
{
    std::unique_ptr<ObjPanel> templ(ObjPanel::Create());
    ArcTool::AddArcPanel(*templ, true);
    ArcTool tool;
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

TEST_F(ArcToolPanel, LabelsComeThroughTheHostLookup)
{
    // As the Cinema 4D adapter installs its look-up: the same keys, the same rows.
    const LabelLookupFn previous = SetLabelLookupHook(&HostLookup);
    std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
    ArcTool::AddArcPanel(*panel, false);
    SetLabelLookupHook(previous);
    const std::vector<PanelRow> shown = ShownRows(*panel);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_STREQ(shown[3].control->Label().Text(), "Radius (host)");
    EXPECT_STREQ(shown[4].control->Label().Text(), "Angle");
    const TestEnumControl* mode = dynamic_cast<TestEnumControl*>(shown[1].control);
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(mode->Texts()[0], "3 Punkte");
}
