// The angle measuring tool's form on a test tool that carries it (its record over a real
// AngleTool): the table, the hints, the colour saved at once and the tool's angle.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Path.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AngleTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
// Puts the real angle panel on a small test tool and runs the form through its conformance table.
// Activation fills the host's tool record, creates the AngleTool that the record owns, and leaves
// the done callback to free both. The test then works through two views of one state: it sets
// values through the form and reads them back from the record, the tool and the options.
// Activation has to succeed before the panel is asked for, because the panel callback comes from
// the table that activation installs.
void DoneAngleFormTest(void* inst)
{
    st_AngleData* d = static_cast<st_AngleData*>(inst);
    if (!d) return;
    delete d->tool;
    delete d;
}
int TestAngleFormTest(void* inst) { return inst ? static_cast<st_AngleData*>(inst)->test : 0; }
// Build writes no geometry: it only resets the record's test to kLwTestNothing, so the test
// callback stops reporting work, and the null result means no error.
const char* BuildAngleFormTest(void* inst, LwMeshEditOp*)
{
    if (inst) static_cast<st_AngleData*>(inst)->test = kLwTestNothing;
    return nullptr;
}
void EndAngleFormTest(void*, int) {}
// The entries are positional: the done callback comes first and the panel callback last, so an
// entry added or dropped between them would shift PanelAngle to another slot.
LwToolFuncs g_funcs = {&DoneAngleFormTest,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       &PanelAngle};

int Activate_AngleFormTest(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    st_AngleData* d = LwFrame::NewRecord<st_AngleData>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestAngleFormTest, &BuildAngleFormTest, &EndAngleFormTest);
    // The nothrow form gives null instead of an exception, which the check below turns into a
    // failed activation.
    d->tool = new (std::nothrow) AngleTool();
    if (!d->tool) {
        // FillTool has already given the host this record, so once it is freed the host's struct
        // is blanked too, or it would keep a dangling pointer. The tool pointer is null here,
        // which delete accepts.
        DoneAngleFormTest(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}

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
    ASSERT_EQ(run.Activate(&Activate_AngleFormTest), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_AngleData* d = static_cast<st_AngleData*>(run.Tool().instance);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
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
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // Thirteen names means indices 0 to 12, which is why the table has 13 refused; -1 is stored
    // all the same.
    EXPECT_EQ(form->StringList(kAngleSketchColor).size(), 13u);
    // The colour is saved at once: the next load reads it.
    int colour = 7;
    ASSERT_EQ(form->Set(kAngleSketchColor, &colour), 2);
    // Clearing the value in memory first proves that the 7 read afterwards came from the saved
    // options.
    options->measureSketchColor = 0;
    ASSERT_TRUE(LoadOptions(options, g_opt));
    EXPECT_EQ(options->measureSketchColor, 7);
    EXPECT_EQ(options.Obj()->measureSketchColor, 7);
    double angle = 1.25;
    // Earlier sets may have left dirty at 1, so it is cleared to tie the later 1 to this one set.
    d->dirty = 0;
    ASSERT_EQ(form->Set(kAngleAngle, &angle), 2);
    EXPECT_EQ(d->tool->AngleValue(), 1.25);
    EXPECT_EQ(d->dirty, 1);
    run.End(true);
    run.Done();
}
