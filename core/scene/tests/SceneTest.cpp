#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SysIO.h"
#include "core/scene/BUndo.h"
#include "core/scene/Choice.h"
#include "core/scene/EditMesh.h"
#include "core/scene/Focus.h"
#include "core/scene/Scene.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

void AddTestCellClasses(CellClassList& list) { AddSceneFixtureClasses(list); }

namespace {

// Injected ticks: each call gives the next value, the last one repeated.
std::vector<double> g_ticks;
size_t g_tick = 0;
double NextTick()
{
    if (g_ticks.empty()) return 0.0;
    const double t = g_ticks[g_tick < g_ticks.size() ? g_tick : g_ticks.size() - 1];
    ++g_tick;
    return t;
}

// Fresh options, the Cinema 4D build (the scene's parent links), ticks and messages under the
// test's control; all put back afterwards.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_prevTicks = SysIO::SetTicksSource(&NextTick);
        g_ticks = {0.0};
        g_tick = 0;
        TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
        TheTestSysIO().messages.Reset();
    }
    void TearDown() override
    {
        SysIO::SetTicksSource(m_prevTicks);
        TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
        TheTestSysIO().messages.Reset();
    }

    // A focus on the test object class and a new object in its node begun in mode 1.
    TestToolObj* BeginObject(RecScene& scene, const char* name = "obj")
    {
        scene.ReAllocFocus(TestToolObj::kShortKey);
        TestToolObj* obj = new TestToolObj();
        scene.AddObjNode(name, obj);
        EXPECT_TRUE(scene.BeginChoice(FOCUS_CREATE, ChoiceSL(obj)));
        return obj;
    }
    static void SetState(Choice& c, int s) { c.SetSuggestCell()->IntM() = s; }
    static std::string Joined(const std::vector<std::string>& v)
    {
        std::string out;
        for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
        return out;
    }

    OptionsReset m_opts;
    SysIO::TicksSource m_prevTicks = nullptr;
};

// ---- the mouse dispatch ----

TEST_F(SceneTest, MouseRunsTheParentPickStatesAndTheUndoStep)
{
    struct Case {
        int state;
        e_MouseEventType type;
        int newState;
        const char* tool;  // what the tool saw
        int answer;
        bool warned;
    };
    // The tool answers 7; a pending parent pick answers 6 and hides the event from it.
    const Case cases[] = {
        {0, MOUSE_DOWN, 2, "down", 7, false},      {2, MOUSE_DRAG, 2, "move", 7, false},
        {2, MOUSE_UP, 0, "up", 7, false},          {1, MOUSE_HOVER, 1, "", 6, false},
        {1, MOUSE_DOWN, 3, "", 6, true},           {3, MOUSE_DRAG, 3, "", 0, false},
        {3, MOUSE_UP, 0, "up", 7, false},          {0, MOUSE_HOVER, 0, "hover", 7, false},
        {9, MOUSE_DOWN, 2, "down", 7, false},      {-1, MOUSE_DOWN, 2, "down", 7, false},
        {0, e_MouseEventType(4), 0, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " type " << c.type);
        TheTestSysIO().messages.Reset();
        RecScene scene;
        TestToolObj* obj = BeginObject(scene);
        obj->m_necessary = true;
        SetState(*obj, c.state);
        SetEventAt(scene.event, scene.viewport, c.type, 1, 2);
        EXPECT_EQ(scene.Mouse(), c.answer);
        EXPECT_EQ(obj->SetSuggestValue(), c.newState);
        EXPECT_EQ(Joined(obj->ToolP()->m_log), c.tool);
        ASSERT_EQ(TheTestSysIO().messages.Count(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(TheTestSysIO().messages[0]->kind, TestSysIO::Warning);
            EXPECT_STREQ(TheTestSysIO().messages[0]->text.Text(), "Parent Object must be linked!");
        }
        // A down opens the step; nothing else does.
        const bool down = c.type == MOUSE_DOWN;
        EXPECT_EQ(scene.undo.BegunCount(), down ? 1 : 0);
        EXPECT_EQ(scene.undo.m_open, down);
        if (down) {
            EXPECT_STREQ(scene.undo.Step(0)->name.Text(), "Mouse");
            EXPECT_STREQ(scene.undo.Step(0)->description.Text(), "FEATURE DISABLED IN RELEASE!");
        }
    }
}

TEST_F(SceneTest, AnUpClosesTheStepAndRelinksUnderTheSuggestedParent)
{
    RecScene scene;
    RecWrap* parent = scene.AddNode("p");
    TestToolObj* obj = BeginObject(scene);
    obj->m_linkMe = true;
    obj->m_accept = {"p"};
    scene.FocusP()->m_suggest = parent->Handle();

    SetEventAt(scene.event, scene.viewport, MOUSE_DOWN, 1, 2);
    EXPECT_EQ(scene.Mouse(), 7);
    SetEventAt(scene.event, scene.viewport, MOUSE_DRAG, 1, 3);
    EXPECT_EQ(scene.Mouse(), 7);
    EXPECT_TRUE(scene.undo.m_open);
    SetEventAt(scene.event, scene.viewport, MOUSE_UP, 1, 3);
    EXPECT_EQ(scene.Mouse(), 7);
    EXPECT_EQ(obj->SetSuggestValue(), 0);
    EXPECT_EQ(Joined(obj->ToolP()->m_log), "down,move,up");
    EXPECT_FALSE(scene.undo.m_open);
    EXPECT_EQ(Joined(scene.undo.log), "Begin Mouse,node p,node obj,p Attach obj,End KALDO tool adjusted");
    EXPECT_STREQ(scene.undo.Step(0)->state.Text(), "E");
}

TEST_F(SceneTest, WithoutAFocusEveryEventAnswersZeroAndTouchesNoUndo)
{
    RecScene scene;
    for (e_MouseEventType t : {MOUSE_DOWN, MOUSE_DRAG, MOUSE_UP, MOUSE_HOVER}) {
        SetEventAt(scene.event, scene.viewport, t, 0, 0);
        EXPECT_EQ(scene.Mouse(), 0) << t;
    }
    EXPECT_EQ(scene.undo.BegunCount(), 0);
    EXPECT_TRUE(scene.undo.log.empty());
}

TEST_F(SceneTest, AFocusResetInTheMiddleOfADragLeavesNoStepOpen)
{
    RecScene scene;
    BeginObject(scene);
    SetEventAt(scene.event, scene.viewport, MOUSE_DOWN, 1, 2);
    scene.Mouse();
    ASSERT_TRUE(scene.undo.m_open);
    scene.ResetFocus();
    EXPECT_FALSE(scene.undo.m_open);
    EXPECT_EQ(Joined(scene.undo.log), "Begin Mouse,End KALDO tool adjusted");
    // The late up meets no focus and no step.
    SetEventAt(scene.event, scene.viewport, MOUSE_UP, 1, 2);
    EXPECT_EQ(scene.Mouse(), 0);
    EXPECT_EQ(scene.undo.log.size(), 2u);
}

TEST_F(SceneTest, HoverWithoutAChoiceRemakesTheHoverUcsOnlyForAutoCsTools)
{
    struct Case {
        bool hover;
        int mode;
        bool csTool;
        bool made;
    };
    const Case cases[] = {
        {true, 1, true, true},  {false, 1, true, false}, {true, 0, true, false},
        {true, 2, true, false}, {true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hover << " mode " << c.mode << " cs " << c.csTool);
        *m_opts.Snap("Hover")->IntM() = c.hover ? 1 : 0;
        *m_opts.Snap("Mode")->IntM() = c.mode;
        RecScene scene;
        scene.ReAllocFocus(c.csTool ? TestToolObj::kShortKey : TestPlainToolObj::kShortKey);
        // The old hover UCS is marked: a new one (which may reuse its memory) is not.
        scene.HoverUcsM().SetObj(new Ucs());
        *scene.HoverUcsM()->TagValueAt(Ucs::kUcsPol)->IntM() = 1;
        SetEventAt(scene.event, scene.viewport, MOUSE_HOVER, 1, 2);
        EXPECT_EQ(scene.Mouse(), 0);
        Ucs* now = scene.HoverUcsM().Obj();
        EXPECT_EQ(now != nullptr, c.made);
        if (now) {
            EXPECT_EQ(now->UcsPolValue(), 0);
            EXPECT_TRUE(now->m_defined);
        }
        // The focus went back to idle.
        EXPECT_EQ(scene.FocusP()->m_mode, FOCUS_IDLE);
    }
}

// ---- the focus switch and choices ----

TEST_F(SceneTest, ReAllocFocusSynchronisesByClassAndPause)
{
    struct Case {
        const char* what;
        unsigned long long key;
        bool existing;  // a focus is replaced directly
        std::vector<double> ticks;
        const char* calls;
    };
    const Case cases[] = {
        {"object 0.11 s after the reset", TestToolObj::kShortKey, false, {1.0, 1.11}, "SyncAll,SyncSel"},
        {"object 0.09 s after the reset", TestToolObj::kShortKey, false, {1.0, 1.09}, "SyncSel"},
        {"object replacing a focus in 0.2 s", TestToolObj::kShortKey, true, {1.0, 1.2}, "SyncAll,SyncSel"},
        {"object replacing a focus at once", TestToolObj::kShortKey, true, {1.0, 1.0}, "SyncSel"},
        {"utility", TestUtil::kShortKey, false, {1.0, 5.0}, "SyncSel"},
        {"neither", TestPlainChoice::kShortKey, false, {1.0, 5.0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecScene scene;
        if (c.existing) scene.ReAllocFocus(TestPlainChoice::kShortKey);
        g_ticks = c.ticks;
        g_tick = 0;
        // The reset (the scene's own when a focus exists) stamps the first tick.
        if (!c.existing) scene.ResetFocus();
        scene.calls.clear();
        scene.ReAllocFocus(c.key);
        EXPECT_EQ(scene.FocusResetTime(), 1.0);
        EXPECT_EQ(Joined(scene.calls), c.calls);
        ASSERT_NE(scene.FocusP(), nullptr);
        EXPECT_EQ(scene.FocusP()->m_key, c.key);
        EXPECT_NE(scene.FocusP()->PrototypeP(), nullptr);
    }
}

TEST_F(SceneTest, BeginChoiceCountsRefusalsAndAsksForAMissingParent)
{
    RecScene scene;
    TestToolObj obj;
    EXPECT_FALSE(scene.BeginChoice(FOCUS_CREATE, ChoiceSL(&obj)));
    scene.ReAllocFocus(TestPlainChoice::kShortKey);
    EXPECT_FALSE(scene.BeginChoice(FOCUS_CREATE, ChoiceSL(&obj)));
    EXPECT_EQ(scene.ChoiceCount(), 2);
    EXPECT_EQ(scene.FocusChoice(), nullptr);

    scene.ReAllocFocus(TestToolObj::kShortKey);
    obj.m_necessary = true;
    EXPECT_TRUE(scene.BeginChoice(FOCUS_CREATE, ChoiceSL(&obj)));
    EXPECT_EQ(scene.ChoiceCount(), 3);
    EXPECT_EQ(scene.FocusChoice(), &obj);
    EXPECT_EQ(obj.SetSuggestValue(), 2);
    EXPECT_TRUE(obj.TagValueAt(Choice::kSetSuggest)->IsDirty());
    scene.EndChoice();
}

TEST_F(SceneTest, AUtilityBeginsOnTheSelectionAndEndsResettingIt)
{
    RecScene scene;
    RecWrap* a = scene.AddNode("a");
    RecWrap* b = scene.AddNode("b");
    a->m_selected = true;
    a->m_cs.origin = Vec3<double>(1, 2, 3);
    b->m_valid = false;
    b->m_selected = true;
    scene.ReAllocFocus(TestUtil::kShortKey);
    TestUtil util;
    scene.calls.clear();
    EXPECT_TRUE(scene.BeginChoice(FOCUS_UTIL, ChoiceSL(&util)));
    EXPECT_EQ(Joined(scene.calls), "SyncAll,SyncSel");
    // SyncAll emptied the host wraps: the selection of the host has nothing left to read.
    EXPECT_EQ(scene.HostWrapsC().Count(), 0);
    EXPECT_EQ(scene.FocusP()->m_mode, FOCUS_UTIL);

    // With nodes that stay: the down system of each valid selected node, then its reset.
    RecWrap* c = scene.AddObjNode("c", new TestToolObj());
    c->m_selected = true;
    c->m_cs.origin = Vec3<double>(4, 5, 6);
    scene.SyncSel();
    scene.EndChoice();
    EXPECT_TRUE(scene.BeginChoice(FOCUS_UTIL, ChoiceSL(&util)));
    ASSERT_NE(c->EditMeshM().m_downCSys.Obj(), nullptr);
    EXPECT_EQ(c->EditMeshM().m_downCSys->origin, Vec3<double>(4, 5, 6));
    scene.Modify();
    EXPECT_EQ(util.m_modifies, 1);
    const int resets = util.m_resets;
    scene.EndChoice();
    EXPECT_EQ(util.m_resets, resets + 1);
    EXPECT_EQ(c->EditMeshM().m_downCSys.Obj(), nullptr);
    EXPECT_EQ(scene.FocusChoice(), nullptr);
    EXPECT_EQ(scene.FocusP()->m_mode, FOCUS_IDLE);
}

namespace {
// A utility that shifts its node by (1, 0, 0) from where it is, at every Modify.
class ShiftUtil : public TestUtil {
public:
    void Modify() override
    {
        ++m_modifies;
        CSys<double> cs = node->NodeCSys();
        cs.origin.x += 1;
        node->SetNodeCSys(cs, true);
    }
    RecWrap* node = nullptr;
};
}  // namespace

// One press acts once: within a mouse step every Modify after the first starts from the state at
// the press; the Modify after the release is the step's last, and one outside any step reverts
// nothing.
TEST_F(SceneTest, ModifyRevertsTheStepBeforeEachRepeatWithinOneMouseStep)
{
    RecScene scene;
    ShiftUtil util;
    util.node = scene.AddObjNode("n", new TestToolObj());  // object nodes outlive SyncAll
    scene.ReAllocFocus(TestUtil::kShortKey);
    ASSERT_TRUE(scene.BeginChoice(FOCUS_UTIL, ChoiceSL(&util)));
    auto event = [&](e_MouseEventType t) {
        SetEventAt(scene.event, scene.viewport, t, 1, 2);
        scene.Mouse();
        scene.Modify();
    };
    auto reverts = [&] {
        int n = 0;
        for (const std::string& line : scene.undo.log) n += line == "Revert";
        return n;
    };
    event(MOUSE_DOWN);
    for (int i = 0; i < 10; ++i) event(MOUSE_DRAG);
    event(MOUSE_UP);
    EXPECT_EQ(util.m_modifies, 12);
    EXPECT_EQ(reverts(), 11);
    EXPECT_EQ(util.node->m_cs.origin, Vec3<double>(1, 0, 0));
    EXPECT_FALSE(scene.undo.m_open);

    // Outside a mouse step (a typed value): applied on the current state.
    scene.Modify();
    EXPECT_EQ(reverts(), 11);
    EXPECT_EQ(util.node->m_cs.origin, Vec3<double>(2, 0, 0));
    // The hosts run Modify on presses, drags and releases only; the next press starts a step of
    // its own.
    SetEventAt(scene.event, scene.viewport, MOUSE_HOVER, 1, 2);
    scene.Mouse();
    event(MOUSE_DOWN);
    event(MOUSE_DRAG);
    event(MOUSE_UP);
    EXPECT_EQ(reverts(), 13);
    EXPECT_EQ(util.node->m_cs.origin, Vec3<double>(3, 0, 0));

    // A drag cut short by a focus change: what follows is no repeat of its step.
    event(MOUSE_DOWN);
    event(MOUSE_DRAG);
    EXPECT_EQ(reverts(), 14);
    scene.ResetFocus();
    scene.ReAllocFocus(TestUtil::kShortKey);
    ASSERT_TRUE(scene.BeginChoice(FOCUS_UTIL, ChoiceSL(&util)));
    scene.Modify();
    EXPECT_EQ(reverts(), 14);
    EXPECT_EQ(util.node->m_cs.origin, Vec3<double>(5, 0, 0));
    scene.EndChoice();
}

// The test host's undo keeps what a node was when first announced in a step (system and mesh)
// and puts it back on Revert; a new step keeps afresh, a node gone since is skipped.
TEST_F(SceneTest, RecUndoRevertsTheNodesAndMeshesAnnouncedInTheStep)
{
    RecScene scene;
    RecWrap* m = scene.AddMeshNode("m");
    m->m_mesh.AddPnt(Vec3<double>(0, 0, 0));
    scene.undo.Begin("Mouse", "");
    scene.undo.WrapNodeWillBeModified(*m);
    scene.undo.WrapMeshWillBeModified(*m);
    m->m_cs.origin = Vec3<double>(5, 0, 0);
    m->m_mesh.AddPnt(Vec3<double>(1, 0, 0));
    scene.undo.WrapNodeWillBeModified(*m);  // a second notice keeps the first state
    m->m_cs.origin = Vec3<double>(6, 0, 0);
    scene.undo.Revert();
    EXPECT_EQ(m->m_cs.origin, Vec3<double>(0, 0, 0));
    EXPECT_EQ(m->m_mesh.PntCount(), 1);
    scene.undo.End("");
    m->m_cs.origin = Vec3<double>(7, 0, 0);
    scene.undo.Begin("Mouse", "");
    scene.undo.Revert();  // nothing announced in this step
    EXPECT_EQ(m->m_cs.origin, Vec3<double>(7, 0, 0));
    scene.undo.WrapNodeWillBeModified(*m);
    m->m_valid = false;
    scene.SyncAll();  // the host wrap goes
    scene.undo.Revert();
    EXPECT_EQ(scene.undo.log.back(), "Revert");
    // The base undo records nothing to bring back.
    BUndo base;
    base.Begin("Mouse", "");
    base.Revert();
    EXPECT_EQ(base.StepCount(), 1);
}

// The message latch a utility's error set is cleared by every new choice, also a refused one.
TEST_F(SceneTest, BeginChoiceClearsTheMessageLatch)
{
    RecScene scene;
    TestUtil util;
    TestSysIO& io = TheTestSysIO();
    io.ClearMessageLatch();
    for (bool focused : {true, false}) {
        if (focused) scene.ReAllocFocus(TestUtil::kShortKey);
        else scene.ReAllocFocus(TestPlainChoice::kShortKey);
        EXPECT_TRUE(io.MessageErrorLatched("Mesh is not editable!", ""));
        EXPECT_FALSE(io.MessageErrorLatched("Mesh is not editable!", ""));
        EXPECT_EQ(scene.BeginChoice(FOCUS_UTIL, ChoiceSL(&util)), focused);
        EXPECT_FALSE(io.IsMessageLatched());
        scene.EndChoice();
    }
    EXPECT_EQ(io.messages.Count(), 2);
}

TEST_F(SceneTest, EndChoiceKeepsOnlyAComputedWorkUcs)
{
    for (bool computed : {false, true}) {
        SCOPED_TRACE(computed ? "computed" : "never computed");
        RecScene scene;
        TestToolObj* obj = BeginObject(scene);
        Ucs& work = obj->CsToolP()->m_workUcs;
        work.m_csys.origin = Vec3<double>(7, 0, 0);
        work.m_defined = computed;
        obj->m_wrap->EditMeshM().SetDownCSys(CSys<double>::World());
        scene.FocusP()->m_suggest = scene.AddNode("s")->Handle();
        scene.EndChoice();
        if (computed) {
            ASSERT_NE(scene.PrevUcsP(), nullptr);
            EXPECT_NE(scene.PrevUcsP(), &work);
            EXPECT_TRUE(scene.PrevUcsP()->m_defined);
            EXPECT_EQ(scene.PrevUcsP()->m_csys.origin.x, 7);
        } else {
            EXPECT_EQ(scene.PrevUcsP(), nullptr);
        }
        EXPECT_EQ(obj->m_wrap->EditMeshM().m_downCSys.Obj(), nullptr);
        EXPECT_EQ(scene.FocusChoice(), nullptr);
        EXPECT_EQ(scene.SuggestWrap(), nullptr);
        EXPECT_EQ(scene.FocusP()->m_mode, FOCUS_IDLE);
    }
}

// ---- the focus ----

TEST_F(SceneTest, FocusRefreshByMode)
{
    RecScene scene;
    RecWrap* top = scene.AddNode("top");
    RecWrap* mid = scene.AddNode("mid", top);
    RecWrap* sel = scene.AddNode("sel", mid);
    sel->m_selected = true;
    scene.SyncSel();

    Focus f(TestToolObj::kShortKey);
    auto* proto = static_cast<TestToolObj*>(f.PrototypeP());
    ASSERT_NE(proto, nullptr);
    // Mode 0 answers false even when it suggests: the prototype takes the selection's parent.
    proto->m_method = 1;
    proto->m_accept = {"mid"};
    EXPECT_FALSE(f.Refresh(FOCUS_IDLE, SSlave<Choice>(), scene));
    EXPECT_EQ(f.SuggestP(), mid);

    // Mode 1 climbs from the selected node to the first accepted ancestor.
    TestToolObj obj;
    obj.m_method = 1;
    obj.m_accept = {"top"};
    EXPECT_TRUE(f.Refresh(FOCUS_CREATE, ChoiceSL(&obj), scene));
    EXPECT_EQ(f.SuggestP(), top);
    // No ancestor accepted: an empty suggestion, which the choice accepts.
    obj.m_accept.clear();
    EXPECT_TRUE(f.Refresh(FOCUS_CREATE, ChoiceSL(&obj), scene));
    EXPECT_EQ(f.SuggestP(), nullptr);

    // Mode 2 starts at the parent of the object's own node.
    TestToolObj* edited = new TestToolObj();
    scene.AddObjNode("edited", edited, sel);
    edited->m_accept = {"mid"};
    EXPECT_TRUE(f.Refresh(FOCUS_EDIT, ChoiceSL(edited), scene));
    EXPECT_EQ(f.SuggestP(), mid);

    // Mode 3 answers whether something is selected.
    TestUtil util;
    EXPECT_TRUE(f.Refresh(FOCUS_UTIL, ChoiceSL(&util), scene));
    sel->m_selected = false;
    scene.SyncSel();
    EXPECT_FALSE(f.Refresh(FOCUS_UTIL, ChoiceSL(&util), scene));
    EXPECT_FALSE(f.Refresh(e_FocusMode(7), ChoiceSL(&util), scene));
}

TEST_F(SceneTest, AClimbOverACyclicParentChainEnds)
{
    RecScene scene;
    RecWrap* a = scene.AddNode("a");
    RecWrap* b = scene.AddNode("b", a);
    a->m_parent = b->Handle();
    Focus f(TestToolObj::kShortKey);
    TestToolObj obj;
    f.m_suggest = a->Handle();
    EXPECT_TRUE(f.RefreshSuggest(0, obj, scene));
    EXPECT_EQ(f.SuggestP(), nullptr);
}

TEST_F(SceneTest, AnUnregisteredFocusClassHasNoPrototypeAndNoNote)
{
    RecScene scene;
    Focus f(Crc64OfName("NoSuchChoice"));
    EXPECT_EQ(f.PrototypeP(), nullptr);
    EXPECT_FALSE(f.Refresh(FOCUS_IDLE, SSlave<Choice>(), scene));
    SetEventAt(scene.event, scene.viewport, MOUSE_HOVER, 1, 2);
    f.Draw(scene.viewport, scene);
    EXPECT_TRUE(scene.viewport.m_calls.empty());
    // A registered class that makes no choice has none either.
    Focus g(GObj::kShortKey);
    EXPECT_EQ(g.PrototypeP(), nullptr);
}

// A recording node's box starts unset at the origin whatever its memory held before: the focus
// tests draw the parent link between two such boxes and expect it to have no length.
TEST(RecWrapTest, ANewNodesBoxIsTheUnsetOriginOnDirtyMemory)
{
    RecScene scene;
    alignas(RecWrap) unsigned char buf[sizeof(RecWrap)];
    std::memset(buf, 0x5a, sizeof buf);
    RecWrap* w = new (buf) RecWrap(&scene, "w");
    const BBox<double, false> box = w->BoxWorld(nullptr);
    EXPECT_FALSE(box.set);
    EXPECT_EQ(box.min, Vec3<double>(0, 0, 0));
    EXPECT_EQ(box.max, Vec3<double>(0, 0, 0));
    w->~RecWrap();
}

TEST_F(SceneTest, FocusDrawsFramesAndTheNoteAboveTheCursor)
{
    RecScene scene;
    RecWrap* parent = scene.AddNode("p");
    RecWrap* other = scene.AddNode("q");
    TestToolObj* obj = new TestToolObj();
    RecWrap* own = scene.AddObjNode("o", obj);
    SetEventAt(scene.event, scene.viewport, MOUSE_HOVER, 1, 2);
    Focus f(TestToolObj::kShortKey);

    auto texts = [&] {
        std::vector<std::string> out;
        for (const RecCall& c : scene.viewport.Of(RecCall::TextPix))
            out.push_back(c.text + "/" + std::to_string(c.brush));
        return Joined(out);
    };

    // A pending parent pick: the candidate's frame and "Pick Parent" 30 pixels above the cursor.
    f.Refresh(FOCUS_CREATE, ChoiceSL(obj), scene);
    f.m_suggest = other->Handle();
    SetState(*obj, 1);
    f.Draw(scene.viewport, scene);
    const std::vector<RecCall> notes = scene.viewport.Of(RecCall::TextPix);
    ASSERT_FALSE(notes.empty());
    const RecCall& note = notes.back();
    EXPECT_EQ(note.text, "Pick Parent");
    EXPECT_EQ(note.pa, Vec2<int>(1100, 770));
    EXPECT_EQ(note.brush, 2);
    EXPECT_EQ(note.anchor, 4);
    EXPECT_EQ(texts(), "q/2,Pick Parent/2");
    EXPECT_EQ(Joined(obj->ToolP()->m_log), "draw");

    // Editing: the node's own parent in brush 5, else the suggestion in brush 1; no note.
    SetState(*obj, 0);
    scene.viewport.m_calls.clear();
    f.Draw(scene.viewport, scene);
    EXPECT_EQ(texts(), "Suggested Parent :q/1");
    own->m_parent = parent->Handle();
    scene.viewport.m_calls.clear();
    f.Draw(scene.viewport, scene);
    EXPECT_EQ(texts(), "Parent :p/5");

    // Idle: the suggestion with its name in brush 2 and the prototype's start note.
    static_cast<TestToolObj*>(f.PrototypeP())->m_startNote = "Create Wall";
    f.m_mode = FOCUS_IDLE;
    scene.viewport.m_calls.clear();
    f.Draw(scene.viewport, scene);
    EXPECT_EQ(texts(), "q/2,Create Wall/2");
    // A suggested node gone from the host draws nothing.
    f.m_suggest = static_cast<const Wrap*>(nullptr);
    static_cast<TestToolObj*>(f.PrototypeP())->m_startNote = nullptr;
    scene.viewport.m_calls.clear();
    f.Draw(scene.viewport, scene);
    EXPECT_TRUE(scene.viewport.m_calls.empty());
}

TEST_F(SceneTest, PhaseAndInheritanceOfTheCurrentChoice)
{
    Focus f(TestToolObj::kShortKey);
    RecScene scene;
    EXPECT_FALSE(f.IsChoicePhased());
    EXPECT_FALSE(f.IsChoiceInherited(GObj::kShortKey));
    TestToolObj obj;
    f.Refresh(FOCUS_CREATE, ChoiceSL(&obj), scene);
    EXPECT_FALSE(f.IsChoicePhased());
    obj.ToolP()->m_phased = true;
    EXPECT_TRUE(f.IsChoicePhased());
    obj.UseNoTool();
    EXPECT_TRUE(f.IsChoicePhased());
    EXPECT_TRUE(f.IsChoiceInherited(GObj::kShortKey));
    EXPECT_TRUE(f.IsChoiceInherited(Choice::kShortKey));
    EXPECT_FALSE(f.IsChoiceInherited(TestUtil::kShortKey));
    scene.ReAllocFocus(TestModifierObj::kShortKey);
    EXPECT_TRUE(scene.IsFocusInherited(TestToolObj::kShortKey));
    EXPECT_TRUE(scene.IsFocusInherited(GObj::kShortKey));
    EXPECT_FALSE(scene.IsFocusInherited(TestUtil::kShortKey));
}

// ---- the choice ----

TEST_F(SceneTest, ChoiceForwardsToItsToolAndTakesTheParentPickMessage)
{
    TestToolObj obj;
    Choice_SetSuggest message;
    for (int s : {0, 2, 3}) {
        SetState(obj, s);
        obj.TagValueAt(Choice::kSetSuggest)->Refresh();
        EXPECT_EQ(obj.Processing(message).Obj(), nullptr);
        EXPECT_EQ(obj.SetSuggestValue(), 1) << s;
        EXPECT_TRUE(obj.TagValueAt(Choice::kSetSuggest)->IsDirty());
    }
    obj.Reset();
    RecViewport v;
    RecScene scene;
    obj.Draw(v, scene);
    EXPECT_EQ(Joined(obj.ToolP()->m_log), "reset,draw");

    // Tool kinds by key: the construction tool's class derives from "CsTool"'s key.
    EXPECT_TRUE(obj.IsToolCast(Crc64OfName("CsTool")));
    EXPECT_TRUE(obj.IsToolCast(ScriptedTool::kShortKey) == false);
    obj.UsePlainTool();
    EXPECT_FALSE(obj.IsToolCast(Crc64OfName("CsTool")));
    EXPECT_TRUE(obj.IsToolCast(ScriptedTool::kShortKey));
    obj.UseNoTool();
    EXPECT_FALSE(obj.IsTool());
    EXPECT_FALSE(obj.IsToolCast(HCell::kShortKey));
    SetEventAt(scene.event, scene.viewport, MOUSE_DOWN, 0, 0);
    EXPECT_EQ(obj.Mouse(scene), 0);
}

TEST_F(SceneTest, Is2dAsksTheConstructionToolsDepth)
{
    TestToolObj obj;
    EXPECT_FALSE(obj.Is2d());
    obj.CsToolP()->m_depthZero = true;
    EXPECT_TRUE(obj.Is2d());
    obj.UsePlainTool();
    EXPECT_FALSE(obj.Is2d());
}

// ---- undo ----

TEST(BUndoLog, TheLatestTenStepsWithTheirStatesAndNotices)
{
    BUndo undo;
    Wrap w;
    // An empty log: End makes an "error" step and marks it.
    undo.End("x");
    ASSERT_EQ(undo.StepCount(), 1);
    EXPECT_STREQ(undo.Step(0)->name.Text(), "error");
    EXPECT_STREQ(undo.Step(0)->description.Text(), "error");
    EXPECT_STREQ(undo.Step(0)->state.Text(), "E");
    EXPECT_EQ(undo.BegunCount(), 0);

    for (int i = 0; i < 12; ++i) {
        undo.Begin(("step " + std::to_string(i)).c_str(), "text");
        EXPECT_STREQ(undo.Step(undo.StepCount() - 1)->state.Text(), "");
        if (i == 11) undo.Cancel();
        else undo.End("KALDO tool adjusted");
    }
    EXPECT_EQ(undo.BegunCount(), 12);
    ASSERT_EQ(undo.StepCount(), 10);
    EXPECT_STREQ(undo.StepName(0), "step 2");
    EXPECT_STREQ(undo.Step(9)->description.Text(), "text");
    EXPECT_STREQ(undo.Step(8)->state.Text(), "E");
    EXPECT_STREQ(undo.Step(9)->state.Text(), "C");

    // Notices after the step ended count on it.
    undo.WrapMeshWillBeModified(w);
    undo.WrapNodeWillBeModified(w);
    undo.WrapNodeWillBeModified(w);
    undo.WrapWillBeDeleted(w);
    const StatUndoOp* last = undo.Step(9);
    EXPECT_EQ(last->meshesModified, 1);
    EXPECT_EQ(last->nodesModified, 2);
    EXPECT_EQ(last->nodesDeleted, 1);
    EXPECT_EQ(undo.Step(8)->nodesModified, 0);
}

// ---- wraps, selection, statistics and the commands ----

TEST_F(SceneTest, WrapsGoToTheirListsAndSyncAllDropsWhatIsGone)
{
    RecScene scene;
    RecWrap* host = scene.AddNode("h");
    RecWrap* obj = scene.AddObjNode("o", new TestToolObj());
    RecWrap* gone = scene.AddObjNode("g", new TestToolObj());
    EXPECT_EQ(scene.HostWrapsC().Count(), 1);
    EXPECT_EQ(scene.ObjWrapsC().Count(), 2);
    ASSERT_EQ(scene.AllWrapsC().Count(), 3);
    EXPECT_EQ(scene.AllWrapsC()[0]->Obj(), host);
    EXPECT_EQ(scene.AllWrapsC()[2]->Obj(), gone);
    EXPECT_EQ(scene.MoveWrap(nullptr, 4).Obj(), nullptr);

    gone->m_valid = false;
    scene.SyncAll();
    EXPECT_EQ(scene.HostWrapsC().Count(), 0);
    ASSERT_EQ(scene.ObjWrapsC().Count(), 1);
    EXPECT_EQ(scene.ObjWrapsC()[0], obj);
    ASSERT_EQ(scene.AllWrapsC().Count(), 1);
    EXPECT_EQ(scene.AllWrapsC()[0]->Obj(), obj);
}

// A scene whose wrap lists a test can break.
class BreakableScene : public RecScene {
public:
    void DropHandles() { m_all_wraps.Reset(); }
    void AddHandle(Wrap& w) { m_all_wraps.Move(new SSlave<Wrap>(w.Handle()), 4); }
};

TEST_F(SceneTest, TheValidatorNamesTheFirstBrokenWrapListRule)
{
    const char* why = "";
    BreakableScene scene;
    EXPECT_TRUE(Scene::CheckScene(scene, &why));
    RecWrap* a = scene.AddNode("a");
    scene.AddObjNode("b", new TestToolObj());
    EXPECT_TRUE(Scene::CheckScene(scene, &why));
    // Two handles on one wrap.
    scene.AddHandle(*a);
    EXPECT_FALSE(Scene::CheckScene(scene, &why));
    EXPECT_STREQ(why, "a wrap is not named by exactly one all-wraps handle");
    // Wraps that no handle names.
    scene.DropHandles();
    EXPECT_FALSE(Scene::CheckScene(scene, &why));
    // A handle on a wrap the scene does not hold; a handle that reads nothing is fine.
    BreakableScene other;
    RecWrap stray(&other, "stray");
    other.AddHandle(stray);
    EXPECT_FALSE(Scene::CheckScene(other, &why));
    EXPECT_STREQ(why, "an all-wraps handle reads a wrap the scene does not hold");
    BreakableScene third;
    {
        RecWrap gone(&third, "gone");
        third.AddHandle(gone);
    }
    EXPECT_TRUE(Scene::CheckScene(third, &why));
}

TEST_F(SceneTest, SelectionShrinksAndStatisticsNameWhatIsGone)
{
    RecScene scene;
    RecWrap* a = scene.AddNode("a");
    RecWrap* b = scene.AddObjNode("b", new TestToolObj());
    RecWrap* c = scene.AddObjNode("c", new TestToolObj());
    c->m_valid = false;
    {
        Wrap gone(&scene);
        scene.SelWrapsM().Move(new SSlave<Wrap>(gone.Handle()), 4);
    }
    scene.SelWrapsM().Move(new SSlave<Wrap>(a->Handle()), 4);

    Container<DynamicString<char>> names, hostNames, allNames, selNames;
    scene.CalcStatsTexts(names, hostNames, allNames, selNames);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_STREQ(names[0]->Text(), "b");
    ASSERT_EQ(hostNames.Count(), 1);
    EXPECT_STREQ(hostNames[0]->Text(), "a");
    EXPECT_EQ(allNames.Count(), 3);
    ASSERT_EQ(selNames.Count(), 2);
    EXPECT_STREQ(selNames[0]->Text(), "empty SL");
    EXPECT_STREQ(selNames[1]->Text(), "a");

    EXPECT_EQ(scene.CalcSelObj().Obj(), a);
    EXPECT_EQ(scene.SelWrapsC().Count(), 1);

    // SelectAll brings the wraps in step (the invalid object and the host nodes go), selects every
    // valid node left and reads the selection back.
    scene.SelectAll();
    ASSERT_EQ(scene.AllWrapsC().Count(), 1);
    EXPECT_TRUE(b->m_selected);
    ASSERT_EQ(scene.SelWrapsC().Count(), 1);
    EXPECT_EQ(scene.SelWrapsC()[0]->Obj(), b);
    EXPECT_EQ(scene.CalcPickObj().Obj(), nullptr);
}

TEST_F(SceneTest, CreateGObjNeedsARegisteredObjectClassAndAHostNode)
{
    struct Case {
        const char* className;
        RecScene::Factory factory;
        bool made;
        const char* calls;
    };
    const Case cases[] = {
        {"TestToolObj", RecScene::Factory::Make, true, "factory wall"},
        {"NoSuchClass", RecScene::Factory::Make, false, ""},
        {"GObj", RecScene::Factory::Make, false, ""},
        {"TestPlainChoice", RecScene::Factory::Make, false, ""},
        {nullptr, RecScene::Factory::Make, false, ""},
        {"TestToolObj", RecScene::Factory::Fail, false, "factory wall"},
        {"TestToolObj", RecScene::Factory::Absent, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className ? c.className : "null");
        RecScene scene;
        scene.factory = c.factory;
        EXPECT_EQ(Scene::CMD_CreateGObj(scene, "wall", c.className), c.made);
        EXPECT_EQ(Joined(scene.calls), c.calls);
        ASSERT_EQ(scene.undo.StepCount(), 1);
        EXPECT_STREQ(scene.undo.Step(0)->name.Text(), "CMD_CreateGObj");
        EXPECT_STREQ(scene.undo.Step(0)->description.Text(), c.className ? c.className : "");
        EXPECT_FALSE(scene.undo.m_open);
        if (c.made) {
            EXPECT_EQ(scene.undo.log.back(), "End Object created");
            ASSERT_EQ(scene.ObjWrapsC().Count(), 1);
            const auto* node = static_cast<const RecWrap*>(scene.ObjWrapsC()[0]);
            EXPECT_EQ(node->m_name, "wall");
            auto* obj = dynamic_cast<TestToolObj*>(node->GObjM());
            ASSERT_NE(obj, nullptr);
            EXPECT_EQ(obj->m_syncModes, std::vector<int>{2});
        } else {
            EXPECT_EQ(scene.undo.log.back(), "Cancel");
            EXPECT_EQ(scene.ObjWrapsC().Count(), 0);
        }
    }
}

// The statistics overlay is drawn last, with or without a focus.
std::vector<std::string>* g_drawn = nullptr;
void RecordStats(Viewport&, Scene&)
{
    if (g_drawn) g_drawn->push_back("stats");
}

TEST_F(SceneTest, DrawEndsWithTheStatisticsOverlay)
{
    std::vector<std::string> drawn;
    g_drawn = &drawn;
    const Stats::DrawHook before = Stats::SetDrawHook(&RecordStats);
    RecScene scene;
    scene.Draw(scene.viewport);
    EXPECT_EQ(Joined(drawn), "stats");
    TestToolObj* obj = BeginObject(scene);
    scene.Draw(scene.viewport);
    EXPECT_EQ(Joined(obj->ToolP()->m_log), "draw");
    EXPECT_EQ(Joined(drawn), "stats,stats");
    EXPECT_EQ(Stats::SetDrawHook(before), &RecordStats);
    g_drawn = nullptr;
}

TEST_F(SceneTest, DrawShowsTheWorkUcsOrTheStoredOneByMode)
{
    struct Case {
        int mode;
        bool workComputed;
        bool hover;
        bool prev;
        int brush;  // of the drawn UCS's lines; -1 none
    };
    const Case cases[] = {
        {1, true, true, true, 1},  {1, false, true, true, 0},   {1, false, false, true, -1}, {2, true, true, true, 5},
        {2, false, true, true, 5}, {2, false, true, false, -1}, {0, true, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " work " << c.workComputed);
        *m_opts.Snap("Mode")->IntM() = c.mode;
        RecScene scene;
        TestToolObj* obj = BeginObject(scene);
        SetEventAt(scene.event, scene.viewport, MOUSE_HOVER, 1, 2);
        auto front = [&] {
            Ucs u;
            u.m_axis = scene.viewport.m_viewType;
            u.m_csys = scene.viewport.m_view;
            u.m_defined = true;
            return u;
        };
        Ucs& work = obj->CsToolP()->m_workUcs;
        work.Copy(front());
        work.m_defined = c.workComputed;
        if (c.hover) scene.HoverUcsM().SetObj(front().Clone());
        if (c.prev) scene.PrevUcsDefer()->Copy(front());
        scene.event.ResetSnap();
        scene.Draw(scene.viewport);
        std::vector<int> brushes;
        for (const RecCall& call : scene.viewport.m_calls)
            if (call.kind == RecCall::Line || call.kind == RecCall::LinePix) brushes.push_back(call.brush);
        if (c.brush < 0) {
            EXPECT_TRUE(brushes.empty());
        } else {
            ASSERT_FALSE(brushes.empty());
            EXPECT_EQ(brushes.front(), c.brush);
        }
    }
}

}  // namespace

namespace {

// Stand-ins for two panels: the scene never looks inside one, it only hands the pointer on.
char g_panelSlots[2];
ObjPanel* PanelSlot(int k) { return reinterpret_cast<ObjPanel*>(&g_panelSlots[k]); }
std::vector<unsigned long long> g_askedKeys;

ObjPanel* FirstPanels(unsigned long long key)
{
    g_askedKeys.push_back(key);
    return key == 1 ? PanelSlot(0) : nullptr;
}

ObjPanel* SecondPanels(unsigned long long key) { return key == 2 ? PanelSlot(1) : nullptr; }

}  // namespace

TEST(ChoiceNumPanelHook, GivesThePreviousHookAndHandsTheClassKeyOn)
{
    const Choice::NumPanelHook before = Choice::SetNumPanelHook(nullptr);
    EXPECT_EQ(Choice::GetNumPanel(1), nullptr);

    g_askedKeys.clear();
    EXPECT_EQ(Choice::SetNumPanelHook(&FirstPanels), nullptr);
    EXPECT_EQ(Choice::GetNumPanel(1), PanelSlot(0));
    EXPECT_EQ(Choice::GetNumPanel(0xd1edf351e03028f6ULL), nullptr);
    EXPECT_EQ(g_askedKeys, (std::vector<unsigned long long>{1, 0xd1edf351e03028f6ULL}));

    EXPECT_EQ(Choice::SetNumPanelHook(&SecondPanels), &FirstPanels);
    EXPECT_EQ(Choice::GetNumPanel(2), PanelSlot(1));
    EXPECT_EQ(Choice::GetNumPanel(1), nullptr);

    EXPECT_EQ(Choice::SetNumPanelHook(before), &SecondPanels);
}
