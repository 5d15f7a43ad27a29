#include "core/cell/model/Tag.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using V3 = Vec3<double>;

// One branch's scene with a chain owner on a node of it; each step is followed by the owner's
// refresh, as the host's cell cycle runs it after an event.
template <class Owner>
struct Drive : OwnerDrive<Owner> {
    using OwnerDrive<Owner>::OwnerDrive;
    std::vector<int> Play(const EventScript& s)
    {
        std::vector<int> answers;
        for (const ScriptStep& step : s.steps) {
            EventScript one;
            one.steps.push_back(step);
            answers.push_back(PlayScript(this->scene, this->Tool(), one).at(0));
            this->owner->Refresh();
        }
        return answers;
    }
};

class NetToolOwner : public ::testing::Test {
protected:
    void SetAutoLock(int v) { *g_opt.Obj()->TagValueAt(Opt::kAutoLock)->IntDirt() = v; }
    OptionsReset m_opts;
};

// Four points in the Top view (the plane y = 0), away from one another's axes; the last dragged to
// within the grip (0.15 on each axis) of the first lands on it.
const V3 kP0(0.5, 0, 0.25), kP1(4.25, 0, 0.75), kP2(4.75, 0, 3.5), kP3(1.25, 0, 3.75);

EventScript DrawClosed()
{
    EventScript s;
    for (const V3& p : {kP0, kP1, kP2, kP3}) s.Click(VIEW_TOP, p);
    const V3 near = kP0 + V3(0.1, 0, -0.14);
    s.Down(VIEW_TOP, kP3).Drag(VIEW_TOP, near).Up(VIEW_TOP, near);
    return s;
}

}  // namespace

// The wall's set-up: chain mode, side and width following the owner's options, the tangent and
// the three side buttons; drawn closed with "AutoLock" on, it builds the three corners.
TEST_F(NetToolOwner, AWallDrawsAClosedChainAndBuildsFromItsExport)
{
    SetAutoLock(1);
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive<WallOwnerObj> d(b);
        NetTool& tool = d.Tool();
        EXPECT_EQ(tool.ModeValue(), 1);
        EXPECT_NE(tool.m_tangentBut.Obj(), nullptr);
        ASSERT_NE(d.owner->m_rightBut.Obj(), nullptr);
        EXPECT_STREQ(d.owner->m_rightBut.Obj()->m_text.Text(), "right");

        d.Play(DrawClosed());
        EXPECT_EQ(tool.LockedValue(), 1);
        ASSERT_EQ(tool.PointCount(), 3);
        ASSERT_NE(tool.m_widthHnd.Obj(), nullptr);  // side and width are bound
        EXPECT_TRUE(tool.m_widthHnd.Obj()->m_enabled);
        EXPECT_EQ(tool.WidthValue(), 0.25);

        d.scene.SetFocus(d.owner, nullptr);
        d.owner->Dirty();
        ASSERT_TRUE(d.scene.Build());
        CSys<double> cs;
        ASSERT_TRUE(tool.CalcToolCSys(cs));
        const TestQuadElements& e = d.owner->Elem();
        ASSERT_EQ(e.outPnts.m_count, 3);
        const V3 corners[] = {kP0, kP1, kP2};
        for (int i = 0; i < 3; ++i) {
            V3 local;
            cs.CalcPntWorldToCs(local, corners[i]);
            EXPECT_NEAR((e.outPnts[i] - local).Length(), 0.0, 1e-12) << i;
        }
        EXPECT_EQ(d.owner->m_values.m_count, 3);
        EXPECT_EQ(d.owner->m_ends.m_count, 0);
    }
}

// The pipe's chain: line mode, open; it builds through the clicked points in world coordinates,
// with one normal per point: plain handles (the UCS mode off) take their pick's, the Top view's
// plane where the scene snapped the click (Cinema 4D, 3ds Max), none where LightWave's engine,
// holding no geometry here, picked nothing.
TEST_F(NetToolOwner, APipeBuildsThroughItsOpenChain)
{
    SetAutoLock(1);
    *m_opts.Snap("Mode")->IntDirt() = 0;
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive<PipeOwnerObj> d(b);
        NetTool& tool = d.Tool();
        EXPECT_EQ(tool.ModeValue(), 0);
        EventScript s;
        for (const V3& p : {kP0, kP1, kP2, kP3}) s.Click(VIEW_TOP, p);
        d.Play(s);
        EXPECT_EQ(tool.LockedValue(), 0);
        ASSERT_EQ(tool.PointCount(), 4);
        EXPECT_EQ(tool.m_widthHnd.Obj(), nullptr);

        d.scene.SetFocus(d.owner, nullptr);
        d.owner->Dirty();
        ASSERT_TRUE(d.scene.Build());
        const TestQuadElements& e = d.owner->Elem();
        ASSERT_EQ(e.outPnts.m_count, 4);
        const V3 clicked[] = {kP0, kP1, kP2, kP3};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(e.outPnts[i], clicked[i]) << i;
            EXPECT_EQ(d.owner->m_normals.m_array[i], b == ToolBranch::LightWave ? V3(0, 0, 0) : V3(0, 1, 0)) << i;
        }
    }
}

// The owner's drawing adds the chain's helpers: with the scene drawing the focused owner (Cinema 4D,
// 3ds Max) or the owner drawn by its classic tool (LightWave), the closed chain shows its three
// segments in brush 6 and its three angles.
TEST_F(NetToolOwner, TheOwnersDrawingShowsTheClosedChain)
{
    SetAutoLock(1);
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive<WallOwnerObj> d(b);
        d.Play(DrawClosed());
        NetTool& tool = d.Tool();
        ASSERT_EQ(tool.LockedValue(), 1);
        ASSERT_EQ(tool.m_pntHnds.Count(), 3);
        d.scene.viewport.m_calls.clear();
        if (b == ToolBranch::LightWave) {
            d.owner->Draw(d.scene.viewport, d.scene);
        } else {
            d.scene.SetFocus(d.owner, nullptr);
            d.scene.Draw(d.scene.viewport);
        }
        int segments = 0;
        for (const RecCall& c : d.scene.viewport.Of(RecCall::Line))
            for (int j = 0; j < 3; ++j)
                if (c.brush == BRUSH_GREY && c.a == tool.m_pntHnds[j]->m_pos &&
                    c.b == tool.m_pntHnds[(j + 1) % 3]->m_pos)
                    ++segments;
        EXPECT_EQ(segments, 3);
        int angleTexts = 0;
        for (const RecCall& c : d.scene.viewport.m_calls)
            if ((c.kind == RecCall::Text || c.kind == RecCall::TextPix) && c.brush == BRUSH_DARK_GREEN) ++angleTexts;
        EXPECT_EQ(angleTexts, 3);
    }
}
