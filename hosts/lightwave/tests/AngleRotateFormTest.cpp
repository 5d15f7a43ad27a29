// The angle and rotate tools' forms on test tools that carry them (records over a real
// AngleTool): the tables, the hints, the colour saved at once, the tool's angle and the copies.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/tools/CsArea.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AngleTool.h"
#include "hosts/lightwave/classic/q_RotTool.h"
#include "hosts/lightwave/tests/FormTestTools.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {

// Checks the angle and rotate forms, each on a test tool with a real tool object behind its
// record. Both tests follow one path: activate, open the panel, run the conformance table against
// the form and the record's test and dirty fields, then set single values and read them from the
// tool or the options. The rotate test also depends on two clone cells, enabled and cloned, which
// decide whether the copy fields are offered. Its table rows share that state, so they work only
// in the order given.
class AngleForm : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    LwHost m_host;
};
}  // namespace

TEST_F(AngleForm, ConformsToItsTableAndSetsTheToolsAngle)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_AngleFormTest), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_AngleData* d = static_cast<st_AngleData*>(run.Tool().instance);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // A refused set is expected to return 0 and an accepted one 2. NaN is refused for the angle,
    // and 0x8009 is none of the form's three ids.
    const XPanelTable table{
        "angle",
        {{kAngleSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kAngleAngle, "Angle", "angle", "angle"},
         {kAnglePermanent, "permanent dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDivider, kLwXpDivider},
        {},
        {
            {kAngleSketchColor, S::Int, {7}, 2, {7}, true, 1, 1},
            {kAngleSketchColor, S::Int, {-1}, 2, {-1}, true, 1, 1},
            {kAngleSketchColor, S::Int, {13}, 0, {0}, false},
            {kAngleAngle, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kAngleAngle, S::Double, {NAN}, 0, {0}, false},
            {kAnglePermanent, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8009, S::Int, {1}, 0, {0}, false},
        },
    };
    // Each string returned describes one mismatch and is reported as its own failure, so a single
    // run shows them all. The record's test and dirty are passed by address because the sets
    // change them while the table runs.
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kAngleSketchColor).size(), 13u);
    // The colour is saved at once: the next load reads it.
    int colour = 7;
    ASSERT_EQ(form->Set(kAngleSketchColor, &colour), 2);
    // Without this reset the check after the load would pass on the value still in memory.
    options->measureSketchColor = 0;
    ASSERT_TRUE(LoadOptions(options, g_opt));
    EXPECT_EQ(options->measureSketchColor, 7);
    EXPECT_EQ(options.Obj()->measureSketchColor, 7);
    double angle = 1.25;
    d->dirty = 0;
    ASSERT_EQ(form->Set(kAngleAngle, &angle), 2);
    EXPECT_EQ(d->tool->AngleValue(), 1.25);
    EXPECT_EQ(d->dirty, 1);
    run.End(true);
    run.Done();
}

TEST_F(AngleForm, RotateFormConformsAndOffersTheCopiesOnlyWhileOn)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_RotFormTest), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_RotData* d = static_cast<st_RotData*>(run.Tool().instance);
    // The clone area belongs to the tool. The two cells are set by hand, enabled but not cloned,
    // so that the table starts with the copy fields withheld.
    CsCloned* clone = d->tool->CloneP();
    ASSERT_NE(clone, nullptr);
    *clone->TagValueAt(CsCloned::kEnabled)->IntM() = 1;
    *clone->TagValueAt(CsCloned::kCloned)->IntM() = 0;
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // Row order matters. Count 4 and mode 1 are refused while Cloned is 0; the later row that sets
    // Cloned to 1 makes the same two ids settable. From there -3 reads back as 1 and 5 as 5, and
    // the modes 3 and -1 both read back as 1, while 0 stays 0. Moving the Cloned row up would
    // break the two refused rows.
    const XPanelTable table{
        "rotate",
        {{kRotAngle, "Angle", "angle", "angle"},
         {kRotCloned, "Cloned <ShiftKey>", "iBoolean", "integer"},
         {kRotCloneCount, "Clone Count", "integer", "integer"},
         {kRotCloneMode, "Clone Mode", "iChoice", "integer"},
         {kRotShowAngle, "Show Angle", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDivider, kLwXpDivider},
        {kRotCloneCount, kRotCloneMode},
        {
            {kRotAngle, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kRotCloneCount, S::Int, {4}, 0, {0}, false},
            {kRotCloneMode, S::Int, {1}, 0, {0}, false},
            {kRotShowAngle, S::Int, {0}, 2, {0}, true, 1, 1},
            {kRotCloned, S::Int, {1}, 2, {1}, true, 1, 1},
            // Stored as 0; the clone area's refresh then raises an enabled count to 1.
            {kRotCloneCount, S::Int, {-3}, 2, {1}, true, 1, 1},
            {kRotCloneCount, S::Int, {5}, 2, {5}, true, 1, 1},
            {kRotCloneMode, S::Int, {3}, 2, {1}, true, 1, 1},
            {kRotCloneMode, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kRotCloneMode, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8009, S::Int, {1}, 0, {0}, false},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kRotCloneMode), (std::vector<std::string>{"Segment", "Full"}));
    // The table's last Show Angle row set 0, and this confirms that it reached the shared options
    // and not just the form.
    EXPECT_EQ(options->rotateShowAngle, 0);
    // Not enabled: no copies offered even while on.
    *clone->TagValueAt(CsCloned::kEnabled)->IntM() = 0;
    // Cloned is still 1 from the table, so the null results show that enabled is needed as well.
    EXPECT_EQ(form->Get(kRotCloneCount), nullptr);
    EXPECT_EQ(form->Get(kRotCloneMode), nullptr);
    double angle = 0.75;
    // Dirty is cleared so that the 1 checked below can only come from setting the angle.
    d->dirty = 0;
    ASSERT_EQ(form->Set(kRotAngle, &angle), 2);
    EXPECT_EQ(d->tool->AngleValue(), 0.75);
    EXPECT_EQ(d->dirty, 1);
    run.End(true);
    run.Done();
}
