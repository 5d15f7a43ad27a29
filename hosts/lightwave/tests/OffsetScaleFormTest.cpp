// The offset form on the offset tool and the scale form on a test tool that carries it: the tables, the distance on
// every zone of a segment tool that is not refreshed, the tolerance floor, the scale factor from a
// typed distance and the factor kept when the reference distance is about nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/curves/NurbsCurve.h"
#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/q_OffsetTool.h"
#include "hosts/lightwave/classic/q_ScaleTool.h"
#include "hosts/lightwave/tests/FormTestTools.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {

// A segment tool that counts its refreshes.
class CountingSegTool : public SegTool {
public:
    explicit CountingSegTool(Snap& snap) : SegTool(snap) {}
    void Refresh() override
    {
        ++refreshes;
        SegTool::Refresh();
    }
    int refreshes = 0;
};

class OffsetScaleForm : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    LwHost m_host;
    Path<char> m_record, m_tree;
};
}  // namespace

TEST_F(OffsetScaleForm, OffsetConformsAndSetsEveryZone)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_OffsetTool), 0);
    OPTIONS* o = options.Obj();
    o->offsetApproximation = 0;
    o->offsetShowHandles = 0;
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_OffsetData* d = static_cast<st_OffsetData*>(run.Tool().instance);
    using S = XPanelSet;
    const XPanelTable table{
        "offset",
        {{kOffsetMode, "Mode", "iChoice", "integer"},
         {kOffsetDistance, "Offset <shift>", "distance", "distance"},
         {kOffsetApprox, "Approximation", "iBoolean", "integer"},
         {kOffsetTolerance, "Offset Tolerance", "distance", "distance"},
         {kOffsetShowHandles, "Show Handles", "iBoolean", "integer"},
         {kOffsetShowDist, "Show Distance", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDivider},
        // No zone, no approximation, no handles.
        {kOffsetDistance, kOffsetTolerance, kOffsetShowDist, 0x8003},
        {
            {kOffsetMode, S::Int, {2}, 2, {0}, true, 1, 1},
            {kOffsetMode, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kOffsetApprox, S::Int, {1}, 2, {1}, true, 1, 1},
            {kOffsetTolerance, S::Double, {0}, 2, {1.5873015873015872e-05}, true, 1, 1},
            {kOffsetTolerance, S::Double, {0.05}, 2, {0.05}, true, 1, 1},
            {kOffsetTolerance, S::Double, {INFINITY}, 0, {0}, false, 0, 0},
            {kOffsetShowHandles, S::Int, {1}, 2, {1}, true, 1, 1},
            {kOffsetShowDist, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8003, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    for (const std::string& diff :
         XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kOffsetMode), (std::vector<std::string>{"single", "double"}));

    // A segment tool of two zones over a polyline: the typed distance on both, no refresh.
    LwElements elements;
    CSnap snap(elements, o->snapOptions);
    VectorArray<Vec3<double>, double> line;
    for (double x : {0.0, 1.0, 2.0, 3.0}) line.Add(Vec3<double>(x, 0, 0), 4);
    snap.m_curs.AddPolyLine(line, false, 1, 4);
    delete d->tool;
    CountingSegTool* tool = new CountingSegTool(snap);
    d->tool = tool;
    double v = 0.2;
    EXPECT_EQ(form->Set(kOffsetDistance, &v), 2) << "no zone: every zone (none) takes it";
    EXPECT_EQ(form->Get(kOffsetDistance), nullptr);
    ASSERT_EQ(tool->AddPick(CurPick<double>(0, 0, -1, 0.5), 1), 0);
    ASSERT_EQ(tool->AddPick(CurPick<double>(0, 2, -1, 0.5), 1), 1);
    tool->refreshes = 0;
    ASSERT_EQ(form->Set(kOffsetDistance, &v), 2);
    for (int z = 0; z < 2; ++z) EXPECT_EQ(static_cast<const SegValZone*>(tool->m_zones[z])->Offset(), 0.2) << z;
    ASSERT_NE(form->Get(kOffsetDistance), nullptr);
    EXPECT_EQ(*static_cast<const double*>(form->Get(kOffsetDistance)), 0.2);
    EXPECT_EQ(tool->refreshes, 0);
    // The tool goes before the snap it is built over.
    delete d->tool;
    d->tool = nullptr;
    run.End(false);
    run.Done();
}

TEST_F(OffsetScaleForm, ScaleConformsAndTypedDistancesSetTheFactor)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ScaleFormTest), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_ScaleData* d = static_cast<st_ScaleData*>(run.Tool().instance);
    ASSERT_NE(d->tool, nullptr);
    d->tool->DistDirtSynap()->ValueM() = 2;
    using S = XPanelSet;
    const XPanelTable table{
        "scale",
        {{kScaleMode, "Mode", "iChoice", "integer"},
         {kScaleFactor, "Factor", "percent", "percent"},
         {kScaleDistance, "Distance", "distance", "distance"},
         {kScaleShowDist, "Show Distance", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDivider},
        // No scale handle yet.
        {kScaleDistance, 0x8004},
        {
            {kScaleMode, S::Int, {4}, 2, {1}, true, 1, 1},
            {kScaleMode, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kScaleFactor, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kScaleFactor, S::Double, {NAN}, 0, {0}, false, 0, 0},
            {kScaleDistance, S::Double, {NAN}, 0, {0}, false, 0, 0},
            {kScaleShowDist, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8004, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    for (const std::string& diff :
         XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kScaleMode), (std::vector<std::string>{"1D", "2D", "3D"}));
    // With "Dist" 2 a distance of 3 is a factor of 1.5, read back as the distance once the scale
    // handle exists.
    double v = 3;
    ASSERT_EQ(form->Set(kScaleDistance, &v), 2);
    EXPECT_EQ(d->tool->ScaleValue(), 1.5);
    EXPECT_EQ(*static_cast<const double*>(form->Get(kScaleFactor)), 1.5);
    ASSERT_TRUE(d->tool->ChangeMode(VectorTool::kModeScale));
    ASSERT_NE(form->Get(kScaleDistance), nullptr);
    EXPECT_EQ(*static_cast<const double*>(form->Get(kScaleDistance)), 3.0);
    // A reference distance of about nothing keeps the factor.
    d->tool->DistDirtSynap()->ValueM() = 0;
    v = 5;
    EXPECT_EQ(form->Set(kScaleDistance, &v), 0);
    EXPECT_EQ(d->tool->ScaleValue(), 1.5);
    run.End(false);
    run.Done();
}
