// The thin host seams: the scene, both wraps, the panel, the elements' curve, the material, the
// control and the developer command.
#include <gtest/gtest.h>

#include "core/cell/values/ParamCell.h"
#include "core/curves/BMaterial.h"
#include "core/scene/BetaTestCmd.h"
#include "hosts/lightwave/LwControl.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwGObj.h"
#include "hosts/lightwave/LwNumPanel.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/PythPlatf.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"

namespace {
// A child that counts its refreshes.
class CountingCell : public HCell {
public:
    // Counts first and then calls the base, so the cell still refreshes as a plain HCell would.
    void Refresh() override
    {
        ++m_refreshes;
        HCell::Refresh();
    }
    int m_refreshes = 0;
};

void ExpectFixedFrame(const CSys<double>& cs)
{
    EXPECT_EQ(cs.I.x, 1.0);
    EXPECT_EQ(cs.I.y + cs.I.z, 0.0);
    EXPECT_EQ(cs.J.z, 1.0);
    EXPECT_EQ(cs.J.x + cs.J.y, 0.0);
    EXPECT_EQ(cs.K.y, 1.0);
    EXPECT_EQ(cs.K.x + cs.K.z, 0.0);
    EXPECT_EQ(cs.origin.x + cs.origin.y + cs.origin.z, 0.0);
}
}  // namespace

// Calls the panel's slots one after another and checks the counts once at the end, so a slot that
// left a child or a tag behind would show there.
TEST_F(LwModuleTest, PanelSlotsAddNothing)
{
    LwNumPanel panel;
    const TagPath path;
    const ConditionWrapper always;
    panel.AddGroup(path, false, "g", true);
    panel.AddSeparator();
    panel.AddIntControl(path, IntParamCell(), "i", always);
    panel.AddDblControl(path, e_UnitType(0), DblParamCell(), "d", always);
    panel.AddStringControl(path, "s", always);
    panel.AddBoolControl(path, "b", always);
    panel.AddLibViewControl(path, "l", always);
    panel.AddIntVec2Control(path, 0, "v2", always);
    panel.AddDblVec3Control(path, 0, "v3", always);
    panel.AddDblVec4Control(path, 0, "v4", always);
    panel.AddGxControl(path, "gx", always);
    panel.AddHiddenDataControl(path);
    panel.AddHiddenDataControlDyn(path);
    panel.AddStaticTextControl("t", always);
    panel.BeginHGroup();
    panel.EndHGroup();
    panel.ForceWriteToParamMap();
    EXPECT_EQ(panel.ChildCount(), 0);
    EXPECT_EQ(panel.TagCount(), 0);
    EXPECT_FALSE(panel.IsPlatfPanelActive());
    EXPECT_TRUE(panel.IsConnectable(0));
}

// Two children are used so that a refresh that stops after the first, or visits one twice, shows
// up in the counters.
TEST_F(LwModuleTest, PanelRefreshesOnlyWhenDirtyAndEachChildOnce)
{
    LwNumPanel panel;
    CountingCell* a = new CountingCell();
    CountingCell* b = new CountingCell();
    // The test never deletes the cells; it keeps the raw pointers just to read the counters while
    // the panel is alive.
    panel.ConnectAdd(a);
    panel.ConnectAdd(b);
    ASSERT_EQ(panel.ChildCount(), 2);
    // Marks the panel explicitly, so the first Refresh has work to do whatever state adding the
    // children left.
    panel.Dirty();
    panel.Refresh();
    EXPECT_FALSE(panel.IsDirty());
    EXPECT_EQ(a->m_refreshes, 1);
    EXPECT_EQ(b->m_refreshes, 1);
    // The panel is no longer dirty, so this call must not reach the children and both counters
    // stay at 1.
    panel.Refresh();
    EXPECT_EQ(a->m_refreshes, 1);
    EXPECT_EQ(b->m_refreshes, 1);
}

TEST_F(LwModuleTest, PanelIniClonesTheChildrenAndCopiesTheInt)
{
    LwNumPanel source;
    source.ConnectAdd(new HCell());
    source.ConnectAdd(new HCell());
    source.m_value = 7;
    LwNumPanel live;
    live.Ini(source);
    ASSERT_EQ(live.ChildCount(), 2);
    // A different address shows a clone; sharing the cell would leave one child with two panels as
    // its parent.
    EXPECT_NE(live.ChildAt(0), source.ChildAt(0));
    EXPECT_EQ(live.ChildAt(1)->Parent(), &live);
    EXPECT_EQ(live.m_value, 7);
    // Cloning must not move the children out of the source.
    EXPECT_EQ(source.ChildCount(), 2);
    // Initializing a panel from itself must keep both children. An Ini that emptied the panel
    // before reading the source would leave none.
    live.Ini(live);
    EXPECT_EQ(live.ChildCount(), 2);
}

TEST(LwElementsTest, CurveOfThreePointsAddsThreePointsAndOneCurve)
{
    LwHost host;
    LwElements elements;
    VectorArray<Vec3<double>, double> points;
    points.Add(Vec3<double>(1, 2, 3), 4);
    points.Add(Vec3<double>(-1, 0, 0.5), 4);
    points.Add(Vec3<double>(0, 7, -2), 4);

    EXPECT_EQ(elements.DrawLWCur(points), nullptr);  // no operation yet
    EXPECT_EQ(host.polygons.PointCount(), 0);

    // From here on the elements draw into the host's open edit; the same call that returned null
    // above now succeeds.
    elements.SetMeshEdit(host.BeginEdit());
    EXPECT_NE(elements.DrawLWCur(points), nullptr);
    ASSERT_EQ(host.polygons.PointCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Exact comparison works because all these coordinates, 0.5 included, have exact binary
        // values.
        EXPECT_EQ(host.polygons.Point(i)->xyz[0], points[i].x);
        EXPECT_EQ(host.polygons.Point(i)->xyz[1], points[i].y);
        EXPECT_EQ(host.polygons.Point(i)->xyz[2], points[i].z);
    }
    ASSERT_EQ(host.polygons.Live().size(), 1u);
    const LwCorePolygon* c = host.polygons.Live()[0];
    EXPECT_EQ(c->surface, nullptr);
    // The curve refers to the points by position in the order they were added, so the order of the
    // input is kept.
    EXPECT_EQ(c->points, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(c->curveFlags, 0);
    // A single point goes through the same edit and raises the count from three to four.
    EXPECT_NE(elements.DrawPnt(Vec3<double>(0, 0, 0)), nullptr);
    EXPECT_EQ(host.polygons.PointCount(), 4);
    // A finished edit adds nothing.
    host.EndEdit();
    // The elements were not given a new edit after it ended, so they have to notice that the one
    // they hold is finished.
    EXPECT_EQ(elements.DrawPnt(Vec3<double>(0, 0, 0)), nullptr);
    EXPECT_EQ(elements.DrawLWCur(points), nullptr);
    EXPECT_EQ(host.polygons.PointCount(), 4);
}

TEST_F(LwModuleTest, WrapsKeepTheFixedFrame)
{
    LwScene& scene = *lw_scene.Obj();
    LwGObj obj;
    LwWrap bound(scene, obj);
    EXPECT_TRUE(bound.IsValid());
    EXPECT_EQ(bound.GObjP(), &obj);
    ExpectFixedFrame(bound.NodeCSys());
    // The world frame is offered and must be ignored; the check that follows expects the same axes
    // as before.
    bound.SetNodeCSys(CSys<double>::World(), true);
    ExpectFixedFrame(bound.NodeCSys());

    LwWrap empty(scene);
    EXPECT_FALSE(empty.IsValid());
    // The casts make the calls go through the base class, as the core would make them, for a wrap
    // with an object and for one without.
    for (Wrap* w : {static_cast<Wrap*>(&bound), static_cast<Wrap*>(&empty)}) {
        EXPECT_FALSE(w->IsParent());
        // A wrap is not equal even to itself, so callers can't use IsEqual to find a wrap again.
        EXPECT_FALSE(w->IsEqual(w));
        EXPECT_FALSE(w->IsHidden());
        EXPECT_FALSE(w->AttachChild(&empty));
        EXPECT_FALSE(w->DetachFromParent());
        EXPECT_FALSE(w->BoxWorld(nullptr).IsValid());
        EXPECT_EQ(w->Name().Count(), 0);
    }
}

TEST_F(LwModuleTest, SceneMaterialControlAndCommand)
{
    LwScene& scene = *lw_scene.Obj();
    EXPECT_EQ(scene.SnapEngine(), nullptr);
    EXPECT_NE(scene.UndoM(), nullptr);
    EXPECT_EQ(scene.UndoC(), scene.UndoM());

    const CMaterial m("Brick", Vec3<double>(0.5, 0.25, 1));
    // The clone is held by the base type, so the cast below proves that Clone kept the derived
    // class and not just the base part.
    SObject<BMaterial> copy(m.Clone());
    ASSERT_NE(dynamic_cast<CMaterial*>(copy.Obj()), nullptr);
    EXPECT_TRUE(copy->IsEqual(m));

    LwControl control(3, TagPath(), "label", ConditionWrapper());
    // The event carries the control's own id, 3. These calls have no result to check; the test
    // asks only that they return.
    ObjPanelEvent event(ObjPanelEvent::kValueChanged, 3);
    control.ProcessPanelEvent(event);
    control.Refresh();
    EXPECT_EQ(LwControl::Create(), nullptr);

    // The core's developer command runs the build's script through the runner Startup installed.
    BetaTestCmd cmd;
    EXPECT_TRUE(cmd.IsEnabled());
    EXPECT_FALSE(cmd.IsActive());
    EXPECT_STREQ(LwBetaTestScriptPath(), "");
    // SetScriptRunner returns the runner it replaces, so the installed one is read by putting null
    // in its place. The next line has to restore it at once, because RunScript and Execute below
    // depend on it.
    const BetaTestCmd::ScriptRunner runner = BetaTestCmd::SetScriptRunner(nullptr);
    BetaTestCmd::SetScriptRunner(runner);
    EXPECT_EQ(runner, &RunLwBetaTestScript);
    EXPECT_FALSE(BetaTestCmd::RunScript());
    cmd.Execute(scene);
    EXPECT_FALSE(ExecutePythonScript(Path<char>("/any/beta_tests.py")));
}
