// The steps section of the stair panels: its rows by the two flags, their ranges, the rows that
// the step type, railing and beams enable on live options, and the stair snap in the options tree.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/gx/panel/PanIntControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

namespace {

// Group headings and empty labels are kept, so a position in this list is also a position in the
// list from Controls.
std::vector<std::string> Labels(const HCell& panel)
{
    std::vector<std::string> out;
    for (const PanelRow& r : PanelRows(panel)) out.push_back(r.control->Label().Text());
    return out;
}

// Walks the rows as Labels does but returns the controls themselves, which stay owned by the panel
// and are valid only as long as it is.
std::vector<ObjPanelControl*> Controls(const HCell& panel)
{
    std::vector<ObjPanelControl*> out;
    for (const PanelRow& r : PanelRows(panel)) out.push_back(r.control);
    return out;
}

// Fills in the path from the options tree through its "Stairs" item to the integer "Snap" inside
// it. It is passed as a function to TagPathToCell below.
void SnapPath(TagPath& p)
{
    BuildPanelPath<Opt>(p, PanelStep<Opt, StairsOpt>("Stairs"), PanelStep<StairsOpt, IntCell>("Snap"));
}

}  // namespace

TEST(StepsPanel, RowsByFlagsAndRanges)
{
    TestPanelFactoryGuard factory;
    // The full list of 19 labels, with both optional rows present. "Railing", "Beams" and "Offset"
    // each occur twice, so the tests pick rows by position and not by label.
    const std::vector<std::string> all = {"Steps",     "",
                                          "Reduce",    "Sides per Segment",
                                          "Platform",  "Step Depth",
                                          "Step Snap", "Step Height",
                                          "Thickness", "Step Offset",
                                          "Railing",   "Railing",
                                          "High",      "Low",
                                          "Offset",    "Beams",
                                          "Beams",     "Count",
                                          "Offset"};
    // Bit 0 is the platform flag and bit 1 the sides flag, so the four values cover every
    // combination; 2, for example, means sides without platform.
    for (int flags = 0; flags < 4; ++flags) {
        const bool platform = flags & 1, sides = flags & 2;
        std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
        StepsOpt::AddStepsPanel(*panel, platform, sides);
        std::vector<std::string> want;
        for (const std::string& l : all)
            if ((l != "Sides per Segment" || sides) && (l != "Platform" || platform)) want.push_back(l);
        EXPECT_EQ(Labels(*panel), want) << flags;
        // The flags count as 0 or 1, giving 17 rows with neither, 18 with one and 19 with both.
        EXPECT_EQ(int(want.size()), 17 + platform + sides);
        // Every control registered its path: all rows but the three groups.
        EXPECT_EQ(panel->TagPaths().Count(), int(want.size()) - 3);
    }
    std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
    StepsOpt::AddStepsPanel(*panel, true, true);
    // With both flags set the positions are those of the full list above: 3 is "Sides per
    // Segment", 5 "Step Depth", 7 "Step Height" and 17 the beams' "Count".
    const std::vector<ObjPanelControl*> row = Controls(*panel);
    // The casts also check the kind of control: a row of another class gives null and is caught by
    // the assertion before any range is read.
    const PanIntControl* sides = dynamic_cast<const PanIntControl*>(row[3]);
    const PanIntControl* count = dynamic_cast<const PanIntControl*>(row[17]);
    const PanDblControl* depth = dynamic_cast<const PanDblControl*>(row[5]);
    const PanDblControl* height = dynamic_cast<const PanDblControl*>(row[7]);
    ASSERT_TRUE(sides && count && depth && height);
    // Stepping up from the minimum of 2 by 2 gives 2, 4, 6, so the count stays even.
    EXPECT_EQ(sides->Minimum(), 2);
    EXPECT_EQ(sides->Maximum(), INT_MAX);
    EXPECT_EQ(sides->Step(), 2);
    EXPECT_EQ(count->Minimum(), 1);
    EXPECT_EQ(count->Maximum(), INT_MAX);
    EXPECT_EQ(count->Step(), 1);
    EXPECT_EQ(depth->Minimum(), 0.0);
    EXPECT_EQ(depth->Maximum(), std::numeric_limits<double>::max());
    // Step height may be negative, unlike step depth. The bound is lowest(), because min() of a
    // double is its smallest positive normal value.
    EXPECT_EQ(height->Minimum(), std::numeric_limits<double>::lowest());
    EXPECT_EQ(depth->Unit(), e_UnitType_Distance);
}

TEST(StepsPanel, LiveOptionsEnableRowsAndTheSnapIsTheTreesItem)
{
    TestPanelFactoryGuard factory;
    // The owning object registers its own options and the options tree as the panel's roots.
    Opt tree;
    // The options and the tree are declared before the panels, so they are destroyed after them
    // and outlast the panel that has them as roots.
    StepsOpt steps;
    std::unique_ptr<ObjPanel> tmpl(ObjPanel::Create());
    StepsOpt::AddStepsPanel(*tmpl, false, false);
    std::unique_ptr<ObjPanel> panel(ObjPanel::Create());
    // Both roots are registered before Ini brings in the template's rows: the steps options for
    // the section's own values, and the tree for the snap, which lives there.
    panel->AddTagsRootPath(steps, false);
    panel->AddTagsRootPath(tree, false);
    panel->Ini(*tmpl);
    const std::vector<ObjPanelControl*> row = Controls(*panel);
    // The fixed positions used below go up to 16, so the row count has to be exactly 17.
    ASSERT_EQ(row.size(), 17u);
    // Thickness, Step Offset, High, Low, Offset, Beams, Count, Offset.
    const int at[8] = {6, 7, 10, 11, 12, 14, 15, 16};
    // The last array follows the order of the positions above. Thickness, Step Offset and the
    // Beams choice need type 2; High, Low and the railing's Offset need a nonzero rail; the beams'
    // Count and Offset need type 2 and beam 1 together. The first case has beam 1 but type 0, so
    // they stay off, and the third has type 2 but beam 0, so only the choice is on.
    struct Case {
        int type, rail, beam;
        bool on[8];
    } const cases[] = {
        {0, 0, 1, {false, false, false, false, false, false, false, false}},
        {1, 2, 2, {false, false, true, true, true, false, false, false}},
        {2, 0, 0, {true, true, false, false, false, true, false, false}},
        {2, 1, 1, {true, true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // All three values are set for each case, so nothing carries over from the previous one.
        steps.SetIntAt(StepsOpt::kType, c.type);
        steps.SetIntAt(StepsOpt::kRail, c.rail);
        steps.SetIntAt(StepsOpt::kBeam, c.beam);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(row[size_t(at[k])]->IsEnabled(), c.on[k]) << row[size_t(at[k])]->Label().Text() << " " << c.type;
        // These rows don't depend on the three settings. Position 9 is the railing choice itself,
        // which stays enabled even when rail is 0; the group headings at 0, 8 and 13 are not
        // checked.
        for (int k : {1, 2, 3, 4, 5, 9}) EXPECT_TRUE(row[size_t(k)]->IsEnabled()) << k;
    }
    const Tag* stairs = tree.TagValueAt(Opt::kStairs);
    const HCell* stairsOpt = dynamic_cast<const HCell*>(stairs->Value());
    ASSERT_NE(stairsOpt, nullptr);
    // Compares addresses: the path must lead to the very cell held in the tree, not to one with an
    // equal value.
    EXPECT_EQ(&panel->TagPathToCell(&SnapPath), stairsOpt->TagValueAt(StairsOpt::kSnap)->Value());
    EXPECT_STREQ(row[4]->Label().Text(), "Step Snap");
    // Row 4 has path 3 because one row before it, the "Steps" heading, registers no path.
    EXPECT_STREQ(row[4]->Path().m_text.Text(), panel->TagPaths()[3]->m_text.Text());
}
