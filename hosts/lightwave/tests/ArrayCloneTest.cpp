// The array clone tool in the headless Modeler: the grid of copies by counts, sizes and mode in
// the tool's frame, the copy limit, the depth by the third count, and the first click's sizing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/edit/ToolTags.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/classic/ArrayClone.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using V3 = Vec3<double>;

// The assertion leaves only this helper: on a null tag nothing is written, the failure is recorded
// and the calling test carries on.
void SetOpt(int position, int v)
{
    Tag* t = g_opt->TagValueAt(position);
    ASSERT_NE(t, nullptr);
    *t->IntDirt() = v;
}

// The centres of the 8-point groups of the live points (each cube's own points), in order.
std::vector<V3> CubeCentres(const LwHost& host)
{
    std::vector<V3> out;
    const std::vector<const LwCorePoint*> points = host.polygons.LivePoints();
    // Relies on the points being listed cube by cube, the original first and then the copies as
    // written. 24 points give 3 centres; a remainder of fewer than 8 is ignored.
    for (size_t k = 0; k + 8 <= points.size(); k += 8) {
        V3 sum(0, 0, 0);
        for (size_t j = k; j < k + 8; ++j) sum = sum + V3(points[j]->xyz[0], points[j]->xyz[1], points[j]->xyz[2]);
        out.push_back(sum * (1.0 / 8));
    }
    return out;
}
}  // namespace

class ArrayCloneTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        // Held by pointer so that a test can swap in a fresh host for each of its cases.
        m_host = std::make_unique<LwHost>();
        m_host->MakeCurrent();
    }
    void SelectedBox(const LwMeshBuilder::P3& lo, const LwMeshBuilder::P3& hi)
    {
        LwMeshBuilder b(m_host->polygons);
        for (LwPolygonHandle f : b.Box(lo, hi)) b.SelectPolygon(f);
    }
    std::unique_ptr<LwHost> m_host;
};

// Mode 0 takes a size as the step between copies, so count 2 with size 2 gives 2 and 4; mode 1
// takes it as the whole span, so 10 over 4 copies steps by 2.5. The third axis varies fastest in
// the writing order. A negative count yields no copies even beside a count of 2, and 1001 * 1001 *
// 2 - 1 = 2004001 copies exceed the limit, so only the warning results.
TEST_F(ArrayCloneTest, CopiesByCountsSizesAndMode)
{
    struct Case {
        int cx, cy, cz, mode;
        V3 size;
        std::vector<V3> offsets;  // in the tool's frame, in writing order
        bool warned;
    } cases[] = {
        {2, 0, 0, 0, {2, 2, 2}, {{2, 0, 0}, {4, 0, 0}}, false},
        {1, 1, 1, 0, {2, 3, 4}, {{0, 0, 4}, {0, 3, 0}, {0, 3, 4}, {2, 0, 0}, {2, 0, 4}, {2, 3, 0}, {2, 3, 4}}, false},
        {4, 0, 0, 1, {10, 2, 2}, {{2.5, 0, 0}, {5, 0, 0}, {7.5, 0, 0}, {10, 0, 0}}, false},
        {0, -1, 2, 0, {2, 2, 2}, {}, false},
        {1000, 1000, 1, 0, {2, 2, 2}, {}, true},
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure, such as 2000 for the first and 1011 for the
        // second.
        SCOPED_TRACE(c.cx * 1000 + c.cy * 10 + c.cz);
        m_host = std::make_unique<LwHost>();
        m_host->MakeCurrent();
        SelectedBox({0, 0, 0}, {1, 1, 1});
        LwToolRun run(*m_host);
        ASSERT_EQ(run.Activate(&Activate_ArrayClone), 0);
        EXPECT_NE(run.Tool().tool->panel, nullptr);
        st_ArrayCloneData* d = static_cast<st_ArrayCloneData*>(run.Tool().instance);
        SetOpt(Opt::kArrayCloneCountX, c.cx);
        SetOpt(Opt::kArrayCloneCountY, c.cy);
        SetOpt(Opt::kArrayCloneCountZ, c.cz);
        SetOpt(Opt::kModifySegFull, c.mode);
        SetTagDblAt(*d->tool, ArrayTool::kSizeX, c.size.x, true);
        SetTagDblAt(*d->tool, ArrayTool::kSizeY, c.size.y, true);
        SetTagDblAt(*d->tool, ArrayTool::kSizeZ, c.size.z, true);
        run.Build();
        // Drops whatever is queued up to the build, so the count checked below tells of the click
        // alone.
        while (msg.GetMessage()) {}
        run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        EXPECT_EQ(d->test, 0);
        EXPECT_EQ(d->tool->TagValueAt(CsTool::kDepthType)->Int(), c.cz != 0 ? 1 : 0);
        // The frame is taken while the tool is still placed; the offsets are compared in it after
        // the run has ended.
        CSys<double> cs;
        ASSERT_TRUE(d->tool->CalcToolCSys(cs));
        EXPECT_EQ(msg.Count() > 0, c.warned);
        if (c.warned) {
            // The type is read first because GetMessage takes the message off the queue, which the
            // draining loop above depends on.
            EXPECT_EQ(msg.GetMessageType(), Messages::kWarning);
            EXPECT_STREQ(msg.GetMessage(), "Too many copies");
        }
        run.End(true);
        run.Done();
        const std::vector<V3> centres = CubeCentres(*m_host);
        // The extra one is the original cube at index 0. A wrong count stops here, before the loop
        // can index past the end.
        ASSERT_EQ(centres.size(), c.offsets.size() + 1);
        for (size_t k = 0; k < c.offsets.size(); ++k) {
            const V3 step = centres[k + 1] - centres[0];
            // Projecting the world step on the frame's axes keeps the expected offsets independent
            // of how the Top view orients the tool.
            const V3 local(step.Dot(cs.I), step.Dot(cs.J), step.Dot(cs.K));
            EXPECT_LE((local - c.offsets[k]).Length(), 1e-9)
                << k << ": " << local.x << " " << local.y << " " << local.z;
        }
    }
}

TEST_F(ArrayCloneTest, TotalModeWithZeroCountsStaysFinite)
{
    SelectedBox({0, 0, 0}, {1, 1, 1});
    LwToolRun run(*m_host);
    ASSERT_EQ(run.Activate(&Activate_ArrayClone), 0);
    st_ArrayCloneData* d = static_cast<st_ArrayCloneData*>(run.Tool().instance);
    SetOpt(Opt::kArrayCloneCountX, 4);
    // With a count of 0 there is nothing to divide the total size of 3 by; a division all the same
    // would put infinities or NaN into the points.
    SetOpt(Opt::kArrayCloneCountY, 0);
    SetOpt(Opt::kArrayCloneCountZ, 0);
    SetOpt(Opt::kModifySegFull, 1);
    SetTagDblAt(*d->tool, ArrayTool::kSizeX, 8, true);
    SetTagDblAt(*d->tool, ArrayTool::kSizeY, 3, true);
    SetTagDblAt(*d->tool, ArrayTool::kSizeZ, 3, true);
    run.Build();
    run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    run.End(true);
    run.Done();
    // The original and 4 copies, with 8 points each.
    EXPECT_EQ(m_host->polygons.LivePoints().size(), 5u * 8u);
    for (const LwCorePoint* p : m_host->polygons.LivePoints())
        EXPECT_TRUE(std::isfinite(p->xyz[0]) && std::isfinite(p->xyz[1]) && std::isfinite(p->xyz[2]));
}

TEST_F(ArrayCloneTest, FirstClickSizesTheZeroSizesFromTheSelection)
{
    // 2 along the frame's first axis, 1 along its second, flat along its third.
    SelectedBox({0, 0, 0}, {2, 0, 1});
    LwToolRun run(*m_host);
    ASSERT_EQ(run.Activate(&Activate_ArrayClone), 0);
    st_ArrayCloneData* d = static_cast<st_ArrayCloneData*>(run.Tool().instance);
    // With all counts at 0 the click makes no copies, yet it still has to fill in the sizes.
    SetOpt(Opt::kArrayCloneCountX, 0);
    SetOpt(Opt::kArrayCloneCountY, 0);
    SetOpt(Opt::kArrayCloneCountZ, 0);
    run.Build();
    run.Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    // An unset size becomes 1.5 times the selection's extent on that axis: 2 gives 3, 1 gives 1.5
    // and the flat axis stays at exactly 0.
    EXPECT_NEAR(d->tool->SizeXValue(), 3, 1e-12);
    EXPECT_NEAR(d->tool->SizeYValue(), 1.5, 1e-12);
    EXPECT_EQ(d->tool->SizeZValue(), 0.0);
    run.End(false);
    run.Done();
}

TEST_F(ArrayCloneTest, CopyCountIn64Bits)
{
    // The product of the counts, each raised by one, less the original: 3 * 1 * 1 - 1 = 2.
    EXPECT_EQ(ArrayCloneCopies({2, 0, 0}), 2);
    EXPECT_EQ(ArrayCloneCopies({1, 1, 1}), 7);
    EXPECT_EQ(ArrayCloneCopies({9, 9, 99}), 9999);
    // 2151685170 is just above the largest 32-bit signed value, 2147483647, so 32-bit arithmetic
    // would overflow here.
    EXPECT_EQ(ArrayCloneCopies({1290, 1290, 1290}), 1291LL * 1291 * 1291 - 1);
    // The bare formula would give 1 * 0 * 1 - 1 = -1; a negative count has to come out as 0
    // copies.
    EXPECT_EQ(ArrayCloneCopies({0, -1, 0}), 0);
}
