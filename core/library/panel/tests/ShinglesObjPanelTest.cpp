// The shingles' panel description: its recorded paths in row order, its labels and ranges; on a
// live object the page its switch shows and the rows that the slot switches and the connector
// list enable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanHostControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/library/Lib.h"
#include "core/library/ObjectViews.h"
#include "core/library/host/ShinglesObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/library/panel/PanGxControl.h"
#include "core/objects/LibOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "testing/library/panel/TestLibPanel.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/scene/SceneFixtures.h"

namespace {

using S = ShinglesObj;

// Matches come back in row order, and a label shared by several rows gives several entries. A null
// kind skips the FullKey() filter. Callers take .at(0) from the result, so a label that is missing
// from the panel throws and fails the test.
std::vector<ObjPanelControl*> Labelled(const HCell& panel, const char* label, const char* kind = nullptr)
{
    std::vector<ObjPanelControl*> out;
    for (const PanelRow& r : PanelRows(panel))
        if (std::string(r.control->Label().Text()) == label && (!kind || std::string(r.control->FullKey()) == kind))
            out.push_back(r.control);
    return out;
}

// A preview's enable state is its first view's condition; other rows answer their own.
bool On(ObjPanelControl* c)
{
    // Previews are handled apart because their state is worked out here from the view's condition
    // and the panel the preview belongs to, not read from IsEnabled().
    const auto* preview = dynamic_cast<const PanGxControl*>(c);
    if (!preview) return c->IsEnabled();
    const ConditionBase* view = preview->ViewC(0) ? preview->ViewC(0)->m_condition.Obj() : nullptr;
    // A preview with no first view, no condition on it or no panel counts as off. The tests run
    // left to right, so the condition is evaluated only once both pointers are known to be set.
    return view && preview->PanelP() && view->Condition(*preview->PanelP());
}

// Returns the tag a row is connected to, or null for a control that is not a PanTagControl. The
// tests use it to tell apart rows with the same label.
const BTag* Bound(const ObjPanelControl* c)
{
    const PanTagControl* k = dynamic_cast<const PanTagControl*>(c);
    return k ? k->ConnectorC().TagP() : nullptr;
}

// Members are built in the order declared, so the options guard and the factory guard are in place
// before InstallLibraryPanels() runs. The destructor body runs before the members are destroyed,
// so the panels are restored while both guards still stand. Moving m_installed above the guards
// would break this nesting.
class ShinglesPanel : public ::testing::Test {
protected:
    ShinglesPanel() : m_installed(InstallLibraryPanels()) {}
    ~ShinglesPanel() override { RestoreLibraryPanels(m_installed); }

    OptionsReset m_options;
    TestLibPanelFactoryGuard m_factory;
    InstalledLibraryPanels m_installed;
};

}  // namespace

// Compares the whole recorded path list by position, so adding, removing or moving a row in the
// description means changing the names table and the count with it.
TEST_F(ShinglesPanel, SixtyOnePathsInRowOrder)
{
    ASSERT_TRUE(m_installed.installed);
    // The auto-parent option adds its own paths ahead of the shingles' rows. Adding the same
    // option to a separate panel measures how many there are, and that count is the offset at
    // which the comparison starts.
    TestLibPanel autoParent(S::kShortKey);
    dynamic_cast<AutoParentOpt*>(g_opt->TagValueAt(Opt::kPickAutoParent)->Value())->AddPanel(autoParent);
    const int before = autoParent.TagPaths().Count();

    ObjPanel* panel = ShinglesObj_GetNumPanel();
    ASSERT_NE(panel, nullptr);
    // A second call must give the same pointer: the description is shared between callers, not
    // built anew for each.
    EXPECT_EQ(ShinglesObj_GetNumPanel(), panel);
    const Container<TagPath>& paths = panel->TagPaths();
    const std::vector<std::string> names = {
        "PresetLib", "", "", "", "", "", "ShingleShapeLib", "ShingleEnabled", "ShingleShapeLib",
        // Left-right: the graphic's three paths, the list, the switch, the two pages.
        "LeftRightSwitch", "LeftShapeLib", "RightShapeLib", "LeftRightSwitch", "LeftRightSwitch", "LeftEnabled",
        "LeftShapeLib", "RightEnabled", "RightShapeLib", "SlopeSwitch", "SlopeShapeLib", "SlopeEndShapeLib",
        "SlopeSwitch", "SlopeSwitch", "SlopeEnabled", "SlopeShapeLib", "SlopeEndEnabled", "SlopeEndShapeLib",
        "TopSwitch", "TopShapeLib", "TopStartShapeLib", "TopEndShapeLib", "TopSwitch", "TopSwitch", "TopEnabled",
        "TopShapeLib", "TopStartEnabled", "TopStartShapeLib", "TopEndEnabled", "TopEndShapeLib",
        // Connectors: the graphic, the combo and its items, "Add", "Delete", the browser.
        "ConnectorShapeLib", "ConnectorListAct", "ConnectorList", "", "", "ConnectorShapeLib", "Scaling", "OverlayYFix",
        "OverlayX", "DriftX", "OverhangX", "OverlayY", "OverhangY", "OverlayTop", "OverhangTop", "OffsetTop",
        "OverlaySlope", "OffsetSlope", "OverlayBarge", "OverhangBarge", "OffsetBarge", "InnerOffset"};
    ASSERT_EQ(names.size(), 61u);
    // Both sizes are asserted before the loop, because it indexes names and paths up to 60 without
    // further checks.
    ASSERT_EQ(paths.Count() - before, 61);
    for (int i = 0; i < 61; ++i) {
        // A path either ends at the object itself, and its text is then just the owner's name and
        // key, or it goes on through tags, each of which must have an index of zero or more.
        const TagPath& p = *paths[before + i];
        EXPECT_EQ(std::string(p.m_name), names[size_t(i)]) << i;
        // Every tag is found by its owner: no step of an unknown name.
        if (names[size_t(i)].empty()) EXPECT_EQ(std::string(p.m_text.Text()), "ShinglesObj(d80d4c2c85d0f1fa)");
        else
            for (int k = 0; k < p.Count(); ++k) EXPECT_GE(p[k]->m_index.m_value, 0) << names[size_t(i)];
    }
    EXPECT_EQ(std::string(paths[before]->m_text.Text()), "ShinglesObj(d80d4c2c85d0f1fa)->PresetLib(9f7d0e96324b3c38)");
    // The last step's key is taken from DistCell, so the expected text follows that class's
    // constant. A 64-bit value needs at most 16 hex digits, which fits in the buffer with its
    // terminator.
    char key[24];
    std::snprintf(key, sizeof key, "%llx", DistCell::kShortKey);
    // Entry 49 of the table is "OverhangX". It is a parameter one level down, so its text must
    // show the step through "Param" between the object and the value.
    EXPECT_EQ(std::string(paths[before + 49]->m_text.Text()),
              "ShinglesObj(d80d4c2c85d0f1fa)->Param(bf89f0a188b04baa)->OverhangX(" + std::string(key) + ")");

    // Graphics labelled with their (first view's) tag name; the connector's "$small".
    for (const char* g : {"ShingleShapeLib", "LeftShapeLib", "SlopeShapeLib", "TopShapeLib", "$small"})
        EXPECT_FALSE(Labelled(*panel, g).empty()) << g;

    // "Horiz Drift" a fraction of 0 to 1; the lengths without limits.
    const auto* drift = dynamic_cast<const PanDblControl*>(Labelled(*panel, "Horiz Drift").at(0));
    // A failed cast gives null, so the test stops here rather than reading the unit and range
    // through it.
    ASSERT_NE(drift, nullptr);
    EXPECT_EQ(drift->Unit(), e_UnitType_Percent);
    EXPECT_EQ(drift->Minimum(), 0.0);
    EXPECT_EQ(drift->Maximum(), 1.0);
    for (const char* l : {"Horiz Overlay", "Vert Overhang", "Inner Offset"}) {
        const auto* d = dynamic_cast<const PanDblControl*>(Labelled(*panel, l).at(0));
        ASSERT_NE(d, nullptr) << l;
        EXPECT_EQ(d->Unit(), e_UnitType_Distance) << l;
        // "Without limits" is stored as the whole range of a double. The lower end is lowest(),
        // since min() would be the smallest positive normal value and would shut out zero and
        // negative lengths.
        EXPECT_EQ(d->Minimum(), std::numeric_limits<double>::lowest()) << l;
        EXPECT_EQ(d->Maximum(), std::numeric_limits<double>::max()) << l;
    }
}

// Two kinds of change are covered: a page switch, which needs a Refresh() before the rows are read
// again, and enable conditions, which are evaluated on each query and need none.
TEST_F(ShinglesPanel, ALiveObjectShowsItsPagesAndEnablesItsRows)
{
    S obj;
    obj.IniObj();
    ObjPanel& panel = *obj.PanelM();
    panel.Refresh();

    // The left-right page follows "LeftRightSwitch".
    auto pageTags = [&] {
        // "Enabled" labels rows of several sections, so the label alone does not tell which page
        // is shown. The list of bound tags does, and it is collected afresh on each call because a
        // refresh can replace the rows.
        std::vector<const BTag*> out;
        for (ObjPanelControl* c : Labelled(panel, "Enabled")) out.push_back(Bound(c));
        return out;
    };
    auto shows = [&](int tag) {
        const std::vector<const BTag*> t = pageTags();
        return std::find(t.begin(), t.end(), obj.TagValueAt(tag)) != t.end();
    };
    // A newly initialised object starts on the left page, before the switch has been touched.
    EXPECT_TRUE(shows(S::kLeftEnabled));
    EXPECT_FALSE(shows(S::kRightEnabled));
    *obj.TagValueAt(S::kLeftRightSwitch)->IntM() = 1;
    // The order is write, mark dirty, refresh. The new value 1 must be in the tag before the panel
    // rebuilds its page from it.
    obj.TagValueAt(S::kLeftRightSwitch)->Dirty();
    panel.Refresh();
    EXPECT_TRUE(shows(S::kRightEnabled));
    EXPECT_FALSE(shows(S::kLeftEnabled));
    // The shingle's own row is on neither switched page, so it stays through the change.
    EXPECT_TRUE(shows(S::kShingleEnabled));

    // The shingle's graphic and browser follow its switch; the switch itself is always enabled.
    ObjPanelControl* enabled = nullptr;
    for (ObjPanelControl* c : Labelled(panel, "Enabled"))
        if (Bound(c) == obj.TagValueAt(S::kShingleEnabled)) enabled = c;
    ASSERT_NE(enabled, nullptr);
    const std::vector<ObjPanelControl*> shingle = Labelled(panel, "ShingleShapeLib");
    // The two rows are the graphic and the browser. The exact count guards the loops below, which
    // would pass without checking anything on an empty list.
    ASSERT_EQ(shingle.size(), 2u);
    for (ObjPanelControl* c : shingle) EXPECT_FALSE(On(c));
    EXPECT_TRUE(On(enabled));
    // No refresh follows: the control pointers collected above stay in use, and On() reads the
    // changed value through their conditions.
    dynamic_cast<BoolCell*>(obj.TagValueAt(S::kShingleEnabled)->Value())->ValueM() = true;
    for (ObjPanelControl* c : shingle) EXPECT_TRUE(On(c));

    // Without connectors the graphic, "Delete" and the browser are off, "Add" on.
    ObjPanelControl* add = Labelled(panel, "Add").at(0);
    // The connector graphic is labelled "$small", so the label "ConnectorShapeLib" finds the
    // browser row.
    std::vector<ObjPanelControl*> needSelection = {Labelled(panel, "$small").at(0), Labelled(panel, "Delete").at(0),
                                                   Labelled(panel, "ConnectorShapeLib").at(0)};
    EXPECT_TRUE(On(add));
    for (ObjPanelControl* c : needSelection) EXPECT_FALSE(On(c)) << c->Label().Text();
    // The connector view's library choice gets its folder and file before AddConnector() is
    // called, so a shape is already chosen when the connector is added.
    LibOpt& choice = *obj.ViewP(S::kConnectorShapeLib)->OptP();
    SetLibOptText(choice, LibOpt::kDir, "a");
    SetLibOptText(choice, LibOpt::kFile, "c.s3d");
    obj.AddConnector();
    for (ObjPanelControl* c : needSelection) EXPECT_TRUE(On(c)) << c->Label().Text();
    // Only one connector was added, so deleting it empties the list again and the three rows must
    // go back to off.
    obj.DeleteConnector();
    for (ObjPanelControl* c : needSelection) EXPECT_FALSE(On(c)) << c->Label().Text();
}
