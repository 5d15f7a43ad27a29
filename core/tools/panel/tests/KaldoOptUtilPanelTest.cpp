/*
 * Checks the options utility's panel against a new options tree: first the layout and bindings of
 * its sixteen shown rows, then how the button-size rows follow their switch. The live panel has
 * two roots, the utility itself and the global options, and the shown rows bind to the second.
 * Both tests address rows by their index in the filtered list, so a row added or moved in the
 * description shifts the numbers used here. The fixture replaces g_opt for each test, and it must
 * do so before a utility or its panel is made.
 */
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/options/Opt.h"
#include "core/tools/KaldoOptUtil.h"
#include "core/tools/panel/ToolPanels.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

enum Kind { kGroup, kHGroup, kCombo, kBtn, kString, kBool, kInt, kVec2 };

// Decides by dynamic_cast to the test control classes, so it holds only while the test panel
// factory makes the controls. A null control matches no kind.
bool IsKind(ObjPanelControl* c, Kind k)
{
    switch (k) {
        case kGroup:
            return dynamic_cast<TestGroupControl*>(c) != nullptr;
        case kHGroup:
            return dynamic_cast<TestHGroupControl*>(c) != nullptr;
        case kCombo:
            return dynamic_cast<TestComboControl*>(c) != nullptr;
        case kBtn:
            return dynamic_cast<TestBtnControl*>(c) != nullptr;
        case kString:
            return dynamic_cast<TestStringControl*>(c) != nullptr;
        case kBool:
            return dynamic_cast<TestBoolControl*>(c) != nullptr;
        case kInt:
            return dynamic_cast<TestIntControl*>(c) != nullptr;
        case kVec2:
            return dynamic_cast<TestIntVec2Control*>(c) != nullptr;
    }
    return false;
}

// The test panel factory, the tool panels and a new options tree.
class KaldoOptUtilPanel : public ::testing::Test {
protected:
    // ExcludeObj takes the present options out of g_opt and m_prevOpt keeps the pointer, so that
    // SetObj with the new tree does not cost the old one and the destructor can put it back.
    KaldoOptUtilPanel() : m_prevOpt(g_opt.ExcludeObj()), m_installed(InstallToolPanels()) { g_opt.SetObj(new Opt()); }
    ~KaldoOptUtilPanel() override
    {
        RestoreToolPanels(m_installed);
        g_opt.SetObj(m_prevOpt);
    }
    // Looks the tag up in whatever tree g_opt holds at the call, which inside a test is the
    // fixture's new one.
    Tag* Global(const char* name) const { return g_opt->OptionTag("Global", name); }

    // The rows the description lays out (hidden data left out).
    static std::vector<PanelRow> ShownRows(const HCell& panel)
    {
        // Dropping the hidden controls keeps the order of the others, so index i here is row i of
        // the expected table: 12 is "OGL Buttons", 13 "Button Size [px]".
        std::vector<PanelRow> out;
        for (const PanelRow& r : PanelRows(panel))
            if (!dynamic_cast<PanHiddenDataControl*>(r.control)) out.push_back(r);
        return out;
    }

    TestPanelFactoryGuard m_factory;
    Opt* m_prevOpt;
    InstalledToolPanels m_installed;
};

TEST_F(KaldoOptUtilPanel, TheRowsInOrderWithTheirBindings)
{
    struct Row {
        Kind kind;
        const char* label;
        const char* path;  // the path's text; "" for groups
    };
    const Row rows[] = {
        {kGroup, "Toolbar", ""},
        {kCombo, "Open on startup", "Global/StartupToolbar"},
        {kBtn, "Open toolbar", "Opt"},
        {kGroup, "Shape Library", ""},
        {kHGroup, "", ""},
        {kBtn, "Lib Path", "Opt"},
        {kString, "", "Global/PresetPath"},
        {kGroup, "Snapping", ""},
        {kBool, "UCS Hover", "SnapData/Hover"},
        {kInt, "Snap Size [px]", "SnapData/SnapPix"},
        {kInt, "Handle Grip Size [px]", "SnapData/GripPix"},
        {kGroup, "Tool Buttons", ""},
        {kBool, "OGL Buttons", "Global/ButtonsEnabled"},
        {kInt, "Button Size [px]", "Global/ButtonSizePix"},
        {kVec2, "Placement", "Global/ButtonCornOffset"},
        {kInt, "Button Gap [px]", "Global/ButtonGapPix"},
    };
    KaldoOptUtil u;
    ObjPanel* live = u.PanelM();
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(live->RootCount(), 2);
    EXPECT_EQ(live->RootAt(0)->m_cell.Obj(), &u);
    EXPECT_TRUE(live->RootAt(0)->m_hidden_tags);
    EXPECT_EQ(live->RootAt(1)->m_cell.Obj(), g_opt.Obj());
    EXPECT_FALSE(live->RootAt(1)->m_hidden_tags);

    const std::vector<PanelRow> shown = ShownRows(*live);
    // Has to be fatal: the loop indexes rows by shown's size, and the checks after it use fixed
    // indices up to 13.
    ASSERT_EQ(shown.size(), std::size(rows));
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + " " + rows[i].label);
        ObjPanelControl* c = shown[i].control;
        EXPECT_TRUE(IsKind(c, rows[i].kind)) << typeid(*c).name();
        EXPECT_STREQ(c->Label().Text(), rows[i].label);
        // The text names every step: "Opt(key)->Global(key)->Item(key)".
        std::string expected;
        std::string rest = rows[i].path;
        // Builds the path in the key-less form made below: "Opt" gives "Opt(", and
        // "Global/PresetPath" gives "Opt(->Global(->PresetPath(". A group's empty path stays
        // empty.
        if (!rest.empty()) {
            expected = "Opt(";
            if (rest != "Opt") {
                const size_t slash = rest.find('/');
                expected += "->" + rest.substr(0, slash) + "(";
                expected += "->" + rest.substr(slash + 1) + "(";
            }
        }
        std::string text = c->Path().m_text.Text();
        // Compare the names only: drop the keys.
        std::string names;
        // Copies up to and including each '(' and then jumps to its ')', which the loop's own
        // increment steps over. "Opt(1a)->Global(2b)" becomes "Opt(->Global(", so the check does
        // not depend on the key values.
        for (size_t k = 0; k < text.size(); ++k) {
            names += text[k];
            if (text[k] == '(') k = text.find(')', k);
        }
        EXPECT_EQ(names, expected);
    }

    // Bound to the options: the buttons target the options tree, the controls their items.
    EXPECT_EQ(dynamic_cast<TestBtnControl*>(shown[2].control)->TargetP(), g_opt.Obj());
    EXPECT_EQ(dynamic_cast<TestBtnControl*>(shown[5].control)->TargetP(), g_opt.Obj());
    TestIntControl* size = dynamic_cast<TestIntControl*>(shown[13].control);
    ASSERT_NE(size, nullptr);
    // Reading through the control must give the option's own value, which shows that the row is
    // bound to the tree and not just labelled for it.
    EXPECT_EQ(size->ValueFromData(), Global("ButtonSizePix")->Int());
}

// With "ButtonsEnabled" 0 the three button-size rows are disabled and keep their values; the
// switch itself stays enabled.
TEST_F(KaldoOptUtilPanel, ButtonSizeRowsFollowTheButtonsSwitch)
{
    KaldoOptUtil u;
    ASSERT_NE(u.PanelM(), nullptr);
    const std::vector<PanelRow> shown = ShownRows(*u.PanelM());
    ASSERT_EQ(shown.size(), 16u);
    // Taken before the switch changes, so the loop can tell a disabled row from one whose value
    // was reset.
    const int size = Global("ButtonSizePix")->Int();
    const int gap = Global("ButtonGapPix")->Int();
    // The second 1 checks that the rows come back after being disabled. No refresh is called
    // between the write and the checks, so IsEnabled has to follow the option by itself.
    for (int on : {1, 0, 1}) {
        SCOPED_TRACE(on);
        *Global("ButtonsEnabled")->IntM() = on;
        EXPECT_TRUE(shown[12].control->IsEnabled());
        for (size_t i : {13u, 14u, 15u}) EXPECT_EQ(shown[i].control->IsEnabled(), on != 0) << i;
        // Rows 9 and 10, the snap and grip sizes, are integer rows of another group and must not
        // react to this switch.
        for (size_t i : {9u, 10u}) EXPECT_TRUE(shown[i].control->IsEnabled()) << i;
        EXPECT_EQ(Global("ButtonSizePix")->Int(), size);
        EXPECT_EQ(Global("ButtonGapPix")->Int(), gap);
    }
}

}  // namespace
