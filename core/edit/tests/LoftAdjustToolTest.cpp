// The loft tool on the LightWave snapping engine (curve segments and open surface edges become its
// zones) and the adjust tool driven by event scripts.
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/SurfPick.h"
#include "core/edit/AdjustTool.h"
#include "core/edit/LoftTool.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "core/scene/CSnap.h"
#include "core/scene/ValType.h"
#include "core/tools/SegTool.h"
#include "core/tools/SurfTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

static_assert(LoftTool::kPickMask == 528);
static_assert(LoftTool::kRayValType == 2 && LoftTool::kTagCount == 3);

namespace {

using V3 = Vec3<double>;

// The LightWave engine holding unit squares [x, x + 1] x [0, 1] on z = 0 (neighbours sharing their
// common edge) and two open curves of one segment 2 long, at y = -z for z = 1 and 2.
struct LoftToolTest : ::testing::Test {
    OptionsReset m_opts;
    ToolTestScene scene{ToolBranch::LightWave, options.Obj()->snapOptions};
    CSnap& snap = *scene.Engine();

    void Build(std::initializer_list<int> xs)
    {
        AddUnitSquareSurfs(snap, xs);
        for (double z : {1.0, 2.0}) snap.m_curs.AddLine(V3(0, -z, z), V3(2, -z, z), 1, 4);
    }
    // Edge e of surface s at parameter t; segment 0 of curve c at t.
    static SurfPick<double> Edge(int s, int e, double t = 0.25) { return SurfPick<double>(s, 0, e, t); }
    static CurPick<double> Seg(int c, double t = 0.3) { return CurPick<double>(c, 0, -1, t); }
    static double RayValType(const LoftTool& t, int position)
    {
        const HCell* v = dynamic_cast<const HCell*>(t.TagValueAt(LoftTool::kRayValType)->Value());
        return v->TagValueAt(position)->Int();
    }
};

}  // namespace

TEST_F(LoftToolTest, EdgesAndSegmentsBecomeZonesUntilASurfaceEdgeEndsTheList)
{
    Build({0, 1});
    LoftTool tool(snap);
    EXPECT_EQ(tool.PickMask(), 528u);
    EXPECT_STREQ(tool.TagAt(LoftTool::kRayValType)->Name().Text(), "RayValType");
    // "RayValType" is (1, 0, 1), written without a dirty mark.
    EXPECT_EQ(RayValType(tool, ValType::kType), 1);
    EXPECT_EQ(RayValType(tool, ValType::kAdjust), 0);
    EXPECT_EQ(RayValType(tool, ValType::kRange), 1);

    // The edge two surfaces share is refused; so are a pick off any parameter and a missing edge.
    EXPECT_EQ(tool.AddPick(Edge(0, 1), 4), -1);
    EXPECT_EQ(tool.AddPick(SurfPick<double>(0, 0, 0, SurfPick<double>::kNoT), 4), -1);
    EXPECT_EQ(tool.AddPick(Edge(0, 9), 4), -1);
    EXPECT_EQ(tool.m_zones.Count(), 0);

    // A surface edge first, then two segments: three zones.
    EXPECT_EQ(tool.AddPick(Edge(0, 0), 4), 0);
    EXPECT_EQ(tool.AddPick(Seg(0), 4), 1);
    EXPECT_EQ(tool.AddPick(Seg(1, 0.8), 4), 2);
    ASSERT_EQ(tool.m_zones.Count(), 3);
    EXPECT_EQ(tool.m_zones[0]->Type(), ZONE_EDG);
    EXPECT_EQ(tool.m_zones[1]->Type(), ZONE_SEG);
    EXPECT_FALSE(tool.IsEndSurf());
    // The surface zone's ray starts at half its edge; the segment picks are aligned to an end.
    const EdgZone& first = *static_cast<const EdgZone*>(tool.m_zones[0]);
    EXPECT_DOUBLE_EQ(first.RayVal(), 0.5);
    const SegZone& seg = *static_cast<const SegZone*>(tool.m_zones[2]);
    EXPECT_NE(seg.Pick()->EdgPntI(), -1);
    // With only a start surface edge the end keeps what the caller gave.
    double start = -1, end = -1;
    tool.ExportStartEndRayHndValue(start, end);
    EXPECT_DOUBLE_EQ(start, 0.5);
    EXPECT_DOUBLE_EQ(end, -1);

    // A second surface edge ends the list: every later pick is refused.
    EXPECT_EQ(tool.AddPick(Edge(1, 2), 4), 3);
    EXPECT_TRUE(tool.IsEndSurf());
    EXPECT_EQ(tool.AddPick(Seg(0), 4), -1);
    EXPECT_EQ(tool.AddPick(Edge(0, 3), 4), -1);
    EXPECT_EQ(tool.m_zones.Count(), 4);
    start = end = 0;
    tool.ExportStartEndRayHndValue(start, end);
    EXPECT_DOUBLE_EQ(start, 0.5);
    EXPECT_DOUBLE_EQ(end, 0.5);

    // The rays of the surface zones only are disabled and enabled again.
    tool.DisableRays();
    EXPECT_FALSE(first.m_rayHnd->m_enabled);
    EXPECT_FALSE(static_cast<const EdgZone*>(tool.m_zones[3])->m_rayHnd->m_enabled);
    tool.EnableRays();
    EXPECT_TRUE(first.m_rayHnd->m_enabled);

    // Reset: no zones, the closed flag cleared.
    tool.m_closed = true;
    tool.Reset();
    EXPECT_EQ(tool.m_zones.Count(), 0);
    EXPECT_FALSE(tool.m_closed);
}

TEST_F(LoftToolTest, OneSurfaceZoneExportsNothing)
{
    Build({0});
    LoftTool tool(snap);
    ASSERT_EQ(tool.AddPick(Edge(0, 2, 0.5), 4), 0);
    double start = 7, end = 8;
    tool.ExportStartEndRayHndValue(start, end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 8);
    // A lone surface edge does not end the list.
    EXPECT_FALSE(tool.IsEndSurf());
    EXPECT_EQ(tool.AddPick(Seg(0), 4), 1);
}

TEST_F(LoftToolTest, ClicksOnTheEngineGeometryPickTheEdges)
{
    Build({0, 1});
    LoftTool tool(snap);
    // In the front view (looking along Z): the open bottom edge of the first square, the edge both
    // squares share (refused), then the first curve's segment.
    PlayScript(scene, tool, EventScript().Click(VIEW_FRONT, V3(0.5, 0, 0)));
    ASSERT_EQ(tool.m_zones.Count(), 1);
    EXPECT_EQ(tool.m_zones[0]->Type(), ZONE_EDG);
    PlayScript(scene, tool, EventScript().Click(VIEW_FRONT, V3(1, 0.5, 0)));
    EXPECT_EQ(tool.m_zones.Count(), 1);
    PlayScript(scene, tool, EventScript().Click(VIEW_FRONT, V3(1.5, -2, 2)));
    ASSERT_EQ(tool.m_zones.Count(), 2);
    EXPECT_EQ(tool.m_zones[1]->Type(), ZONE_SEG);
}

TEST(AdjustTool, StartsAtTheFirstClickAndHasNoFrameOfItsOwn)
{
    OptionsReset opts;
    ToolTestScene scene(ToolBranch::LightWave, options.Obj()->snapOptions);
    AdjustTool tool;
    EXPECT_EQ(tool.TagCount(), CsTool::kTagCount);
    EXPECT_FALSE(tool.IsStarted());
    EXPECT_FALSE(tool.IsPivot());
    // A move that concerns no button and no handle answers 9.
    const std::vector<int> hover = PlayScript(scene, tool, EventScript().Hover(VIEW_TOP, V3(1, 0, 1)));
    EXPECT_FALSE(tool.IsStarted());
    const std::vector<int> steps =
        PlayScript(scene, tool, EventScript().Down(VIEW_TOP, V3(1, 0, 1)).Drag(VIEW_TOP, V3(2, 0, 1)));
    EXPECT_TRUE(tool.IsStarted());
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1], 9);
    // Always the ground frame, and false.
    for (int pass = 0; pass < 2; ++pass) {
        CSys<double> f = CSys<double>::World();
        f.origin = V3(5, 5, 5);
        EXPECT_FALSE(tool.CalcToolCSys(f));
        EXPECT_EQ(f.origin, V3(0, 0, 0));
        EXPECT_EQ(f.I, V3(1, 0, 0));
        EXPECT_EQ(f.J, V3(0, 0, 1));
        EXPECT_EQ(f.K, V3(0, 1, 0));
    }
    tool.Reset();
    EXPECT_FALSE(tool.IsStarted());
    (void)hover;
}
