// The Pipe tool in the headless Modeler: a square pipe along two clicks, offset to one side or
// through the clicks, a locked frame, the slice button with a zero offset, no values drawn on a
// straight rail and the corner radii on a round one, and the scene nodes released at end and done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/tools/UcsBut.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PipeTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
using form_cells::StoreDblDirt;
using form_cells::StoreDirt;
}  // namespace

class PipeToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // Square, "Line", polygons, no boolean, no offset.
        ASSERT_TRUE(StoreDirt(OptItemTag(Opt::kPolygonsNurbs), 0));
        ASSERT_TRUE(StoreDirt(form_cells::BoolOptTag(BoolObjOpt::kBoolMode), 0));
        ASSERT_TRUE(StoreDirt(form_cells::BoolOptTag(BoolObjOpt::kReduce), 0));
        ASSERT_TRUE(StoreDirt(PipeOptTag(PipeObjOpt::kMode), 0));
        ASSERT_TRUE(StoreDirt(PipeOptTag(PipeObjOpt::kShapeType), 0));
        ASSERT_TRUE(StoreDblDirt(PipeOptTag(PipeObjOpt::kWidth), 0.1));
        ASSERT_TRUE(StoreDirt(PipeOptTag(PipeObjOpt::kOfsMode), 0));
        ASSERT_TRUE(StoreDblDirt(PipeOptTag(PipeObjOpt::kOffset), 0.5));
    }
    st_PipeData* Record(LwToolRun& run) { return static_cast<st_PipeData*>(run.Tool().instance); }
    // The activation reads the options file: what a test asks for is typed into the form.
    void Activate(LwToolRun& run, const std::vector<std::pair<std::uint32_t, int>>& typed = {})
    {
        ASSERT_EQ(run.Activate(&Activate_q_PipeTool), 0);
        ASSERT_NE(run.Panel(), nullptr);
        for (auto [id, v] : typed) ASSERT_EQ(run.Set(id, &v), 2) << std::hex << id;
    }
    // The clicks in the Top view after the values typed, locked when asked, built.
    void Rail(LwToolRun& run, const std::vector<LwVec3>& clicks, bool locked = false,
              const std::vector<std::pair<std::uint32_t, int>>& typed = {})
    {
        Activate(run, typed);
        for (const LwVec3& c : clicks) run.Down("Top", c);
        if (locked) {
            Tag* lock = Record(run)->tool->TagValueAt(NetTool::kLocked);
            ASSERT_TRUE(StoreDirt(lock, 1));
            Record(run)->test = kLwTestUpdate;
        }
        run.Step();
    }
    MeshReport Mesh(V3& lo, V3& hi) const
    {
        std::vector<std::vector<V3>> loops;
        lo = V3(1e300, 1e300, 1e300);
        hi = V3(-1e300, -1e300, -1e300);
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                const V3 v(q->xyz[0], q->xyz[1], q->xyz[2]);
                loop.push_back(v);
                lo = V3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
                hi = V3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
            }
            loops.push_back(loop);
        }
        return CheckMesh(FacesOf(loops));
    }

    LwHost m_host;
};

TEST_F(PipeToolTest, ASquarePipeAlongTwoClicksThroughOrBesideThem)
{
    for (int ofsMode : {0, 1}) {
        m_host.polygons.Clear();
        LwToolRun run(m_host);
        Rail(run, {{0, 0, 0}, {4, 0, 0}}, false, {{kPipeOffsetMode, ofsMode}});
        EXPECT_EQ(*static_cast<const int*>(run.Get(kPipeOffsetMode)), ofsMode);
        run.End(true);
        run.Done();
        EXPECT_FALSE(PipeNodesHeld()) << "done releases the scene nodes";
        V3 lo, hi;
        const MeshReport r = Mesh(lo, hi);
        EXPECT_TRUE(r.Solid()) << ofsMode << " " << r.Text();
        EXPECT_NEAR(r.volume, 0.04, 1e-9) << ofsMode << " " << r.Text();
        EXPECT_NEAR(hi.x - lo.x, 4, 1e-9);
        EXPECT_NEAR(hi.y - lo.y, 0.1, 1e-9);
        EXPECT_NEAR(hi.z - lo.z, 0.1, 1e-9);
        EXPECT_NEAR(lo.x, 0, 1e-9);
        // Off: about the rail. "Offset" moves the rail along the clicks' normals, clicked in empty
        // space the work plane's: 0.5 to one side of the Top plane.
        EXPECT_NEAR((lo.y + hi.y) / 2, ofsMode == 0 ? 0 : 0.5, 1e-9) << ofsMode;
        EXPECT_NEAR((lo.z + hi.z) / 2, 0, 1e-9) << ofsMode;
    }
}

TEST_F(PipeToolTest, ALockedSquareIsAClosedFrame)
{
    LwToolRun run(m_host);
    Rail(run, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true);
    EXPECT_NE(Record(run)->tool->LockedValue(), 0);
    EXPECT_TRUE(PipeNodesHeld());
    run.End(true);
    EXPECT_FALSE(PipeNodesHeld()) << "end releases the scene nodes";
    run.Done();
    V3 lo, hi;
    const MeshReport r = Mesh(lo, hi);
    EXPECT_TRUE(r.Solid()) << r.Text();
    EXPECT_EQ(r.genus, 1) << r.Text();
    EXPECT_NEAR(r.volume, 0.01 * 8, 1e-9) << r.Text();
}

TEST_F(PipeToolTest, AZeroOffsetShowsTheSliceButton)
{
    LwMeshBuilder b(m_host.polygons);
    for (LwPolygonHandle f : b.Box({10, -1, 10}, {12, 1, 12})) b.SelectPolygon(f);
    LwToolRun run(m_host);
    Activate(run, {{kPipeOffsetMode, 1}});
    double zero = 0.0;
    ASSERT_EQ(run.Set(kPipeOffset, &zero), 2);
    run.Down("Top", {0, 0, 0});
    run.Down("Top", {4, 0, 0});
    run.Step();
    const AutoBool_pol& buttons = Record(run)->autoBool;
    int slc = 0, add = 0;
    for (int i = 0; i < AutoBool_pol::kButtons; ++i) {
        const UcsBut* but = buttons.Button(i);
        ASSERT_NE(but, nullptr);
        const std::string text = but->m_text.Text() ? but->m_text.Text() : "";
        if (text == "SLC") slc += but->m_shown;
        if (text == "ADD") add += but->m_shown;
    }
    EXPECT_EQ(slc, 1);
    EXPECT_EQ(add, 0);
    run.End(false);
    run.Done();
}

TEST_F(PipeToolTest, TheLineRailDrawsNoValues)
{
    const auto texts = [this](int rail, int showWeight, int showRadius) {
        LwToolRun run(m_host);
        Rail(run, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}}, false,
             {{kPipeRailMode, rail}, {kPipeShowWght, showWeight}, {kPipeShowRad, showRadius}});
        EXPECT_EQ(PipeOptTag(PipeObjOpt::kShowRad)->Int(), showRadius);
        LwRecWireDraw draw;
        run.Draw(draw);
        run.End(false);
        run.Done();
        return draw.Count(LwRecWireDraw::Text);
    };
    const int line = texts(0, 0, 0);
    EXPECT_EQ(texts(0, 1, 1), line) << "rail \"Line\" draws no values";
    // Rail "Round": "show radius" draws each point's corner radius, "show weight" nothing more.
    const int round = texts(2, 0, 0);
    EXPECT_EQ(texts(2, 1, 0), round);
    EXPECT_EQ(texts(2, 0, 1), round + 3) << "a radius at each of the three points";
}
