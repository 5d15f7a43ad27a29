// The circle tool's panel rows: order, paths, settings and the two enable conditions.
#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanDblVec3Control.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/options/OptionCells.h"
#include "testing/panel/PanelFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the rows that CircTool::AddCircPanel lays out, once as a plain description and once bound
// to a tool. The first test compares the controls with a table of expected kinds, labels, paths
// and ranges, with and without the depth rows. The second fills a live panel from a template,
// changes the tool's mode and depth type, and reads which rows are enabled. Both rely on the
// fixture's factory guard being in place before a panel is created.
class CircToolPanel : public ::testing::Test {
protected:
    // Googletest makes a new fixture for each test, so the guard lives exactly as long as one test
    // body.
    TestPanelFactoryGuard m_factory;
};

enum Kind { kGroup, kEnum, kVec3, kDbl };

// The check is by dynamic_cast, so a class derived from the expected one also passes, and a null
// control gives false.
bool IsKind(ObjPanelControl* c, Kind k)
{
    switch (k) {
        case kGroup:
            return dynamic_cast<PanGroupControl*>(c) != nullptr;
        case kEnum:
            return dynamic_cast<PanEnumControl*>(c) != nullptr;
        case kVec3:
            return dynamic_cast<PanDblVec3Control*>(c) != nullptr;
        case kDbl:
            return dynamic_cast<PanDblControl*>(c) != nullptr;
    }
    // Reached only by a value outside the enumerators, since the switch has no default.
    return false;
}

// A path without text yields a null pointer, which must not be given to std::string; the empty
// string also matches the group's expected path.
std::string PathTextOf(const TagPath& p) { return p.m_text.Text() ? p.m_text.Text() : ""; }

// "Name(key)" with the key in unpadded lower-case hexadecimal.
std::string Step(const char* name, unsigned long long key)
{
    // The longest result is 16 hexadecimal digits, two brackets and the terminator, 19 characters,
    // so 32 are enough.
    char text[32];
    std::snprintf(text, sizeof text, "(%llx)", key);
    return name + std::string(text);
}

}  // namespace

// Goes through the controls and the table side by side, so a row added, dropped or moved in
// AddCircPanel must be changed here at the same position.
TEST_F(CircToolPanel, TheRowsInOrderWithTheirPathsAndSettings)
{
    // The items are the index values along the path, one per step below the root: "Radius A" with
    // {16, 0} goes through index 16 for "Size" and then 0 for "RadiusA". The min field is compared
    // only for number rows.
    struct Row {
        Kind kind;
        const char* label;
        std::string path;
        std::vector<int> items;
        std::vector<const char*> texts;  // the list's texts, or the range of a number
        double min;
        bool conditional;
    };
    // The two depth rows must stay last, because the run without depth compares only the first
    // five entries.
    const std::vector<Row> rows = {
        {kGroup, "Tool", "", {}, {}, 0.0, false},
        {kEnum,
         "",
         "CircTool(162b9400784276bc)->Mode(c8c194bbfbf7aeb6)",
         {15},
         {"Radius", "Diameter", "3 points", "Elliptic"},
         0.0,
         false},
        {kVec3, "Center", "CircTool(162b9400784276bc)->" + Step("ToolRayCs", RayDCell::kShortKey), {2}, {}, 0.0, false},
        {kDbl,
         "Radius A",
         "CircTool(162b9400784276bc)->Size(349eed6e7eb7f77)->RadiusA(c192119123276a27)",
         {16, 0},
         {},
         0.0,
         false},
        {kDbl,
         "Radius B",
         "CircTool(162b9400784276bc)->Size(349eed6e7eb7f77)->RadiusB(c192119123276a27)",
         {16, 1},
         {},
         0.0,
         true},
        {kEnum,
         "",
         "CsTool(b7ac79c6e1e21463)->" + Step("DepthType", ec_2D3D::kShortKey),
         {5},
         {"2D", "3D"},
         0.0,
         false},
        {kDbl, "Depth", "CsTool(b7ac79c6e1e21463)->Depth(c192119123276a27)", {13}, {}, -DBL_MAX, true},
    };
    for (bool withDepth : {false, true}) {
        SCOPED_TRACE(withDepth);
        std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
        ASSERT_NE(panel, nullptr);
        CircTool::AddCircPanel(*panel, withDepth);
        const std::vector<PanelRow> shown = PanelRows(*panel);
        // Five rows and four paths without the depth, seven and six with it.
        ASSERT_EQ(shown.size(), withDepth ? 7u : 5u);
        // This count is fixed before the loop, which reads a recorded path for every row after the
        // group.
        ASSERT_EQ(panel->TagPaths().Count(), withDepth ? 6 : 4);
        for (size_t i = 0; i < shown.size(); ++i) {
            const Row& r = rows[i];
            SCOPED_TRACE(std::to_string(i) + " " + r.label);
            ObjPanelControl* c = shown[i].control;
            EXPECT_TRUE(IsKind(c, r.kind));
            EXPECT_STREQ(c->Label().Text(), r.label);
            const std::string text = PathTextOf(c->Path());
            EXPECT_EQ(text, r.path);
            // An assertion, not an expectation: with a wrong count the next loop would index past
            // the end of the path.
            ASSERT_EQ(c->Path().Count(), int(r.items.size()));
            for (size_t k = 0; k < r.items.size(); ++k) EXPECT_EQ(c->Path()[int(k)]->m_index.m_value, r.items[k]);
            // Only the presence of a condition is checked here; what it does is left to the second
            // test.
            EXPECT_EQ(c->ConditionC() != nullptr, r.conditional);
            // The paths are recorded in row order (the group records none).
            if (i > 0) {
                // The group shifts the numbering by one: row 1 matches recorded path 0, and row 6
                // matches path 5.
                EXPECT_EQ(PathTextOf(*panel->TagPaths()[int(i) - 1]), text);
            }
            if (const PanEnumControl* e = dynamic_cast<PanEnumControl*>(c)) {
                EXPECT_EQ(e->Kind(), e_EnumControlType_List);
                // Stops the test on a wrong number of texts before the loop indexes them.
                ASSERT_EQ(e->Texts().m_count, int(r.texts.size()));
                for (size_t k = 0; k < r.texts.size(); ++k) EXPECT_STREQ(e->Texts()[int(k)], r.texts[k]);
            }
            if (const PanDblControl* d = dynamic_cast<PanDblControl*>(c)) {
                EXPECT_EQ(d->Unit(), e_UnitType_Distance);
                // The radii start at 0, while the depth may be negative down to -DBL_MAX; the
                // upper limit is the same for these rows.
                EXPECT_EQ(d->Minimum(), r.min);
                EXPECT_EQ(d->Maximum(), DBL_MAX);
            }
            if (const PanGroupControl* g = dynamic_cast<PanGroupControl*>(c)) {
                EXPECT_FALSE(g->IsKeepEnabled());
                EXPECT_TRUE(g->IsOpen());
            }
        }
    }
}

// Uses one tool and one live panel for the whole run, so a case starts from the values the
// previous case left behind.
TEST_F(CircToolPanel, RadiusBOnlyInEllipticModeDepthOnlyIn3D)
{
    std::unique_ptr<ObjPanel> templ(ObjPanel::Create());
    CircTool::AddCircPanel(*templ, true);
    CircTool tool;
    std::unique_ptr<ObjPanel> live(ObjPanel::Create());
    // The tool is given to the live panel as its root before the rows are taken over from the
    // template, so the conditions have a tool to read.
    live->AddTagsRootPath(tool, false);
    live->Ini(*templ);
    // The controls are fetched once and read again after every refresh, so RefreshEnable has to
    // update these same objects.
    const std::vector<PanelRow> shown = PanelRows(*live);
    ASSERT_EQ(shown.size(), 7u);
    struct Case {
        int mode;
        int depthType;
    };
    // A new tool's "DepthType" is -1.
    for (const Case& c : {Case{0, -1}, Case{3, 0}, Case{1, 1}, Case{3, 1}, Case{2, 0}}) {
        // The trace number joins both values: mode 3 with depth type 1 shows as 31, and the first
        // case, 0 with -1, as -1.
        SCOPED_TRACE(c.mode * 10 + c.depthType);
        *tool.TagValueAt(CircTool::kMode)->IntDirt() = c.mode;
        // A negative depth type means leave the tool's value alone. That works only because this
        // case comes first, before another case has written the cell.
        if (c.depthType >= 0) *tool.TagValueAt(CsTool::kDepthType)->IntDirt() = c.depthType;
        live->RefreshEnable();
        // Index 4 is "Radius B" and index 6 is "Depth". The cases {3, 0} and {1, 1} enable one
        // without the other, which shows that the two conditions are independent; {3, 1} enables
        // both.
        EXPECT_EQ(shown[4].control->IsEnabled(), c.mode == 3);
        EXPECT_EQ(shown[6].control->IsEnabled(), c.depthType == 1);
        // The remaining rows must stay enabled in each case. Index 0, the group, is not checked.
        for (size_t i : {1u, 2u, 3u, 5u}) EXPECT_TRUE(shown[i].control->IsEnabled()) << i;
    }
}
