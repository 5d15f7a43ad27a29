// What the construction tools' panel tests share: the test panel factory, the shown rows, the
// path texts and the checks of the rows every tool lays out alike (the group, the mode, the
// depth switch and its 3D-only condition).
#pragma once

#include "core/cell/model/Tag.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/tools/CsTool.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace tool_panel_checks {

enum Kind { kGroup, kEnum, kVec3, kDbl };

inline bool IsKind(ObjPanelControl* c, Kind k)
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
inline std::vector<PanelRow> ShownRows(const HCell& panel)
{
    std::vector<PanelRow> out;
    for (const PanelRow& r : PanelRows(panel))
        if (!dynamic_cast<PanHiddenDataControl*>(r.control)) out.push_back(r);
    return out;
}

// "Name(key)->Name(key)" with the keys in lower-case hexadecimal.
inline std::string PathText(std::initializer_list<std::pair<const char*, unsigned long long>> steps)
{
    std::string out;
    char key[32];
    for (const auto& [name, k] : steps) {
        std::snprintf(key, sizeof key, "(%llx)", k);
        out += (out.empty() ? "" : "->") + std::string(name) + key;
    }
    return out;
}

// One expected row: its control's kind, label, path text and the tag path's indices.
struct Row {
    Kind kind;
    const char* label;
    std::string path;
    std::vector<int> items;
};

// Each shown row against its expected row; only the row at conditionRow has a condition.
inline void ExpectRows(const std::vector<PanelRow>& shown, const std::vector<Row>& rows, size_t conditionRow)
{
    ASSERT_LE(shown.size(), rows.size());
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
        EXPECT_EQ(c->ConditionC() != nullptr, i == conditionRow);
    }
}

// Row 0 the open group "Tool" (not kept enabled), row 1 the mode list with its three texts.
inline void ExpectGroupAndMode(const std::vector<PanelRow>& shown, const char* mode0, const char* mode1,
                               const char* mode2)
{
    ASSERT_GE(shown.size(), 2u);
    const TestGroupControl* group = dynamic_cast<TestGroupControl*>(shown[0].control);
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsKeepEnabled());
    EXPECT_TRUE(group->IsOpen());
    const TestEnumControl* mode = dynamic_cast<TestEnumControl*>(shown[1].control);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Kind(), e_EnumControlType_List);
    ASSERT_EQ(mode->Texts().m_count, 3);
    EXPECT_STREQ(mode->Texts()[0], mode0);
    EXPECT_STREQ(mode->Texts()[1], mode1);
    EXPECT_STREQ(mode->Texts()[2], mode2);
}

// The row at index the depth switch, "2D" and "3D".
inline void ExpectDepthType(const std::vector<PanelRow>& shown, size_t index)
{
    ASSERT_GT(shown.size(), index);
    const TestEnumControl* type = dynamic_cast<TestEnumControl*>(shown[index].control);
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->Texts().m_count, 2);
    EXPECT_STREQ(type->Texts()[0], "2D");
    EXPECT_STREQ(type->Texts()[1], "3D");
}

// A live panel of a new Tool from the template addRows lays out with the depth: its seven rows
// are all enabled but the last, which is enabled only while the tool's "DepthType" is 1.
template <class Tool>
void ExpectDepthEnabledOnlyIn3D(void (*addRows)(ObjPanel& panel, bool withDepth))
{
    std::unique_ptr<ObjPanel> templ(ObjPanel::Create());
    addRows(*templ, true);
    Tool tool;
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

// The fixture of every tool's panel test: the test panel factory installed.
class ToolPanelTest : public ::testing::Test {
protected:
    TestPanelFactoryGuard m_factory;
};

}  // namespace tool_panel_checks
