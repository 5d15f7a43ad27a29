/*
 * Plays scripted mouse input through a scene into a tool that records its calls, and checks that
 * every host branch gives the same results. Each test makes a Drive, which puts an owner object on
 * a scene node, then sends an EventScript to the owner's tool with PlayScript. The recorded calls
 * and returned answers show what reached the tool, while the owner's dirty state and built
 * elements show what the presses left behind. Other tests cover a single script step, the owner
 * lookup and the options binding. Building and drawing come after the owner has been given the
 * focus.
 */
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/tools/RectToolSize.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Stands outside the anonymous namespace, so it has external linkage and other translation units
// can call it.
void AddTestCellClasses(CellClassList& list) { AddToolFixtureClasses(list); }

namespace {

using V3 = Vec3<double>;

// One branch's scene with an owner object on a node of it; the owner's tool is the scripted tool.
struct Drive {
    // The scene is built before the body runs, so AddObjNode can take the new owner at once. Drive
    // keeps plain pointers to the owner and its node and deletes neither.
    explicit Drive(ToolBranch b) : scene(b, options.Obj()->snapOptions)
    {
        owner = new ToolOwnerObj();
        node = scene.AddObjNode("owner", owner);
    }
    // Dereferences without a null check. The constructor sets no tool, so the owner has to come
    // with one.
    ScriptedBTool& Tool() const { return *owner->ToolP(); }

    ToolTestScene scene;
    ToolOwnerObj* owner = nullptr;
    RecWrap* node = nullptr;
};

class ToolDrive : public ::testing::Test {
protected:
    // As a fixture member it is constructed before the test body and destroyed after it, so it
    // outlives every Drive a test makes.
    OptionsReset m_opts;
};

}  // namespace

TEST_F(ToolDrive, AScriptDrivesTheToolWithIdenticalCallsInBothBranches)
{
    // Points on the view planes: Top is the XZ plane, Front the XY plane, Right the YZ plane.
    EventScript script;
    script.Hover(VIEW_TOP, V3(1, 0, 2))
        .Down(VIEW_TOP, V3(1, 0, 2))
        .Drag(VIEW_TOP, V3(3, 0, 2), true)
        .Up(VIEW_TOP, V3(3, 0, 2), false, true)
        .Click(VIEW_FRONT, V3(-1, 4, 0), true, true)
        .Hover(VIEW_RIGHT, V3(0, 0.5, -2));
    // The number is 1 in Top, 2 in Front and 0 in Right, matching the index of the coordinate that
    // view drops. A Click gives two entries, a down and an up with the same point and keys.
    const std::vector<std::string> expected = {
        "hover 1 (1, 0, 2)",
        "down 1 (1, 0, 2)",
        "move 1 (3, 0, 2) shift",
        "up 1 (3, 0, 2) ctrl",
        "down 2 (-1, 4, 0) shift ctrl",
        "up 2 (-1, 4, 0) shift ctrl",
        "hover 0 (0, 0.5, -2)",
    };
    // One answer per event: 1 for a hover, 7 for a press, 9 for a drag, 10 for a release. The six
    // script calls give seven answers because the Click counts as 7 and 10.
    const std::vector<int> answers = {1, 7, 9, 10, 7, 10, 1};
    std::vector<std::vector<std::string>> recorded;
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive d(b);
        EXPECT_EQ(PlayScript(d.scene, d.Tool(), script), answers);
        EXPECT_EQ(d.Tool().m_calls, expected);
        recorded.push_back(d.Tool().m_calls);
        // Through the scene each press opened an undo step and its release closed it.
        EXPECT_EQ(d.scene.undo.BegunCount(), b == ToolBranch::LightWave ? 0 : 2);
        EXPECT_FALSE(d.scene.undo.m_open);
    }
    // Indices 0 to 2 need kToolBranches to hold at least three entries.
    EXPECT_EQ(recorded[0], recorded[2]);
    EXPECT_EQ(recorded[1], recorded[2]);
}

TEST_F(ToolDrive, AStepSetsTheViewTheKeysAndTheHostPoint)
{
    struct Case {
        RecView view;
        V3 world;
        bool shift, constrain;
        uint32_t keys;
        V3 cursor;  // the world point with the view's depth dropped
    };
    // Shift contributes 1 to the keys and constrain 2, so both give 3. Top turns (1, 5, 2) into
    // (1, 0, 2); the last row's y is already 0, so its point stays as it is.
    const Case cases[] = {
        {VIEW_TOP, V3(1, 5, 2), false, false, 0, V3(1, 0, 2)},
        {VIEW_FRONT, V3(1, 5, 2), true, false, 1, V3(1, 5, 0)},
        {VIEW_RIGHT, V3(1, 5, 2), false, true, 2, V3(0, 5, 2)},
        {VIEW_TOP, V3(-3, 0, 0.25), true, true, 3, V3(-3, 0, 0.25)},
    };
    // The event and viewport are shared by all the cases, so each step must overwrite the old
    // state: keys left at 1 by the second case would spoil the 2 expected in the third.
    RecEvent ev;
    RecViewport v;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " keys " << c.keys);
        ScriptStep step;
        step.type = MOUSE_DOWN;
        step.view = c.view;
        step.world = c.world;
        step.shift = c.shift;
        step.constrain = c.constrain;
        SetScriptEvent(ev, v, step);
        EXPECT_EQ(ev.type, MOUSE_DOWN);
        EXPECT_EQ(v.m_viewType, int(c.view));
        EXPECT_EQ(ev.viewport.Obj(), &v);
        EXPECT_EQ(ev.keys, c.keys);
        EXPECT_EQ(ev.ray.origin, c.cursor);
        EXPECT_EQ(ev.outPnt, c.cursor);
        ASSERT_NE(ev.downRay.Obj(), nullptr);
        EXPECT_EQ(ev.downRay.Obj()->origin, c.cursor);
    }
    // A release drops the press ray.
    ScriptStep up;
    // The event still holds the press ray from the last case, so the null below shows that the
    // release cleared it.
    up.type = MOUSE_UP;
    SetScriptEvent(ev, v, up);
    EXPECT_EQ(ev.downRay.Obj(), nullptr);
}

TEST_F(ToolDrive, OnlyTheLightWaveSceneHoldsASnappingEngineOnItsEvent)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive d(b);
        const bool lw = b == ToolBranch::LightWave;
        EXPECT_EQ(d.scene.SnapEngine() != nullptr, lw);
        EXPECT_EQ(TheTestSysIO().hostBuild, lw                     ? SysIO::HostBuild_LightWave
                                            : b == ToolBranch::Max ? SysIO::HostBuild_Max
                                                                   : SysIO::HostBuild_Cinema4D);
        // Engine() is dereferenced only here, since the other branches are expected to have no
        // engine. The engine must point at the scene's own event, not at a copy.
        if (lw) {
            EXPECT_EQ(d.scene.Engine()->EventC(), &d.scene.event);
        }
    }
}

TEST_F(ToolDrive, TheToolFindsItsOwnerThroughItsTag)
{
    Drive d(ToolBranch::Cinema4D);
    EXPECT_EQ(d.Tool().ParentChoiceM(), d.owner);
    EXPECT_EQ(static_cast<const ScriptedBTool&>(d.Tool()).ParentChoiceC(), d.owner);
    EXPECT_EQ(d.owner->Tool(), &d.Tool());
    // A tool in no tag has no owner, and Cinema 4D cannot focus one for it.
    ScriptedBTool loose;
    EXPECT_EQ(loose.ParentChoiceM(), nullptr);
    EXPECT_EQ(static_cast<const ScriptedBTool&>(loose).ParentChoiceC(), nullptr);
    EventScript script;
    script.Click(VIEW_TOP, V3(0, 0, 0));
    // Passes only if the statement raises exactly one non-fatal failure containing this text,
    // although the click holds both a press and a release.
    EXPECT_NONFATAL_FAILURE(PlayScript(d.scene, loose, script), "no choice");
    EXPECT_TRUE(loose.m_calls.empty());
}

TEST_F(ToolDrive, TheOwnerTakesItsBoundTagsFromTheOptions)
{
    Tag* option = g_opt.Obj()->TagValueAt(g_opt.Obj()->FindTag("RectSize"));
    ASSERT_NE(option, nullptr);
    HCell* stored = dynamic_cast<HCell*>(option->Value());
    ASSERT_NE(stored, nullptr);
    // Changed before the owner exists, so the 1.0 read below shows that a new owner does not pick
    // up the stored 3.0 until BindOptions runs.
    static_cast<DblCell*>(stored->TagValueAt(RectToolSize::kX)->Value())->ValueM() = 3.0;
    Drive d(ToolBranch::Cinema4D);
    Tag* own = d.owner->TagValueAt(d.owner->m_sizeTag);
    ASSERT_NE(own, nullptr);
    const HCell* size = dynamic_cast<const HCell*>(own->Value());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(static_cast<const DblCell*>(size->TagValueAt(RectToolSize::kX)->Value())->Value(), 1.0);
    d.owner->BindOptions(*g_opt.Obj());
    // Reads through the pointer taken before the binding, so BindOptions must write into the
    // existing size cell and not replace it.
    EXPECT_EQ(static_cast<const DblCell*>(size->TagValueAt(RectToolSize::kX)->Value())->Value(), 3.0);
    // The option now reads from the focused owner's tag.
    EXPECT_EQ(option->Source(), own);
}

TEST_F(ToolDrive, SceneBuildWritesTheGeometryThePressesMade)
{
    // A unit square pressed corner by corner in Top, then a fifth corner.
    EventScript square;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)}) square.Click(VIEW_TOP, p);
    EventScript fifth;
    fifth.Click(VIEW_TOP, V3(0.5, 0, 1.5));
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive d(b);
        PlayScript(d.scene, d.Tool(), square);
        d.scene.SetFocus(d.owner, nullptr);
        ASSERT_TRUE(d.scene.Build());
        // This reference is read again after the second build, so the owner must keep the same
        // element object.
        const TestQuadElements& e = d.owner->Elem();
        ASSERT_EQ(e.outPnts.m_count, 4);
        EXPECT_EQ(e.outPnts[0], V3(0, 0, 0));
        EXPECT_EQ(e.outPnts[2], V3(1, 0, 1));
        EXPECT_EQ(e.outQuads.m_count, 2);
        // Clean, a build writes nothing again; the next press dirties the owner through its tag.
        EXPECT_FALSE(d.owner->IsDirty());
        PlayScript(d.scene, d.Tool(), fifth);
        EXPECT_TRUE(d.owner->IsDirty());
        ASSERT_TRUE(d.scene.Build());
        // Five points, not nine: the second build replaces the first four instead of appending to
        // them. The quad count is the point count less two in both checks.
        EXPECT_EQ(e.outPnts.m_count, 5);
        EXPECT_EQ(e.outQuads.m_count, 3);
    }
}

TEST_F(ToolDrive, EachBranchDrawsTheToolIntoTheViewport)
{
    EventScript script;
    script.Click(VIEW_FRONT, V3(0, 0, 0)).Click(VIEW_FRONT, V3(2, 0, 0)).Click(VIEW_FRONT, V3(2, 1, 0));
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive d(b);
        PlayScript(d.scene, d.Tool(), script);
        d.scene.SetFocus(d.owner, nullptr);
        // The three clicks left six entries here, a down and an up each. Both recordings are
        // emptied so that only the drawing is compared.
        d.Tool().m_calls.clear();
        d.scene.viewport.m_calls.clear();
        DrawTool(d.scene, d.Tool());
        EXPECT_EQ(d.Tool().m_calls, std::vector<std::string>{"draw"});
        const std::vector<RecCall> lines = d.scene.viewport.Of(RecCall::Line);
        // Three points give two segments, with no line closing back to the first. The assertion
        // also guards the indexing below.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].a, V3(0, 0, 0));
        EXPECT_EQ(lines[0].b, V3(2, 0, 0));
        EXPECT_EQ(lines[1].a, V3(2, 0, 0));
        EXPECT_EQ(lines[1].b, V3(2, 1, 0));
        EXPECT_EQ(lines[1].brush, BRUSH_WHITE);
    }
}
