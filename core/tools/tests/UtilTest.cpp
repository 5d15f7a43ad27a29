/*
 * Runs a recording utility through the work that Util does for its descendants: calling Modify()
 * for the selected nodes or the node under the work UCS, keeping host copies of nodes, and
 * drawing. A typical test builds a ToolTestScene for a host branch, hands it to the utility with
 * IniScene(), selects nodes and then triggers Modify() or Draw(). Modify() also sizes the table of
 * clones, so RefreshWrapClones() has entries to fill only after it. Results are read from the call
 * lists that the utility, wraps, tool and viewport keep.
 */
#include "core/cell/model/Tag.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/EventPick.h"
#include "core/scene/Ucs.h"
#include "core/tools/Util.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The keys are pinned at compile time, so a changed key stops the build instead of failing in a
// run.
static_assert(Util::kShortKey == 0xd1edf351e03028f6ULL);
static_assert(Util::kBaseShortKey == Choice::kShortKey);
static_assert(Choice::kShortKey == 0x3a9e34b7ae983b10ULL);

namespace {

using V3 = Vec3<double>;

// A utility that records every Modify(wrap, index) as "<node> <index>" and may carry a tool (which
// makes it a tool utility, as the utilities with a construction tool are).
class RecUtil : public Util {
    KALDO_CELL_KEYS(RecUtil, Util)
public:
    using Util::Modify;
    void IniPanel() override {}
    // This overload would hide the inherited Modify() without arguments, which the using above
    // brings back into view. The index is kept as passed: a selection position, or -1 for the node
    // under the work UCS.
    void Modify(Wrap& wrap, int index, Scene&) override
    {
        m_calls.push_back(std::string(RecWrap::NameOf(wrap)) + " " + std::to_string(index));
    }
    void ResetDrawBuff() override { m_calls.push_back("ResetDrawBuff"); }
    bool IsTool() const override { return m_tool.Obj() != nullptr; }
    const SceneTool* Tool() const override { return m_tool.Obj(); }
    SceneTool* ToolM() override { return m_tool.Obj(); }

    SObject<SceneTool> m_tool;
    std::vector<std::string> m_calls;
};

// A node whose host copies it: each clone is a new node "<name>'<k>" of its scene, and the counts
// asked for are kept.
class CloningWrap : public RecWrap {
public:
    CloningWrap(RecScene& scene, const char* name) : RecWrap(&scene, name), m_recScene(scene) {}
    // The suffix counts the calls so far, starting at 1, and not the copies asked for: two calls
    // with count 2 give a'1 and a'2, and a following one with count 1 gives a'3.
    SSlave<Wrap> ClonePlatfNode(int count) override
    {
        m_asked.push_back(count);
        const std::string name = m_name + "'" + std::to_string(m_asked.size());
        return m_recScene.AddNode(name.c_str())->Handle();
    }
    RecScene& m_recScene;
    std::vector<int> m_asked;
};

SSlave<Scene> SceneSL(Scene& scene)
{
    SSlave<Scene> h;
    h = &scene;
    return h;
}

void Select(Scene& scene, std::initializer_list<Wrap*> wraps)
{
    Container<SSlave<Wrap>>& sel = scene.SelWrapsM();
    sel.Reset();
    // A null wrap stands for a selected node that is gone: an empty handle.
    for (Wrap* w : wraps) sel.Move(new SSlave<Wrap>(w ? w->Handle() : SSlave<Wrap>()), 4);
}

std::vector<std::string> NamesOf(const Container<SSlave<Wrap>>& clones)
{
    std::vector<std::string> out;
    for (int k = 0; k < clones.Count(); ++k) {
        // A null entry and a handle without a node both read as "-", so empty entries still count
        // in the result.
        const Wrap* w = clones[k] ? clones[k]->Obj() : nullptr;
        out.push_back(w ? RecWrap::NameOf(*w) : "-");
    }
    return out;
}

class UtilTest : public ::testing::Test {
protected:
    void SetUcsMode(int mode) { *m_opts.Snap("Mode")->IntM() = mode; }

    // The utility gets a construction tool whose work UCS stands on a polygon of node's snap copy.
    TestCsTool& PutUcsOnPolygon(RecUtil& util, Wrap& node)
    {
        VectorArray<V3, double> pos;
        for (const V3& p : {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0)}) pos.Add(p, 4);
        m_snapObj.m_polys.pols.Move(new Pol(m_snapObj.m_polys.pnts, pos), 1);
        TestCsTool* tool = new TestCsTool();
        util.m_tool.SetObj(tool);
        Ucs* u = tool->WorkUcsM();
        u->m_csys = CSys<double>::World();
        u->m_defined = true;
        WrapPick* w = new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), SSlave<Wrap>());
        // The pick refers to the fixture's snap object, which outlives the utility of the test,
        // and names the node that Modify() will be run on.
        w->m_obj = &m_snapObj;
        w->m_wrap = node.Handle();
        u->m_pick.SetObj(w);
        return *tool;
    }

    OptionsReset m_opts;
    FakeElements m_snapHost;
    GObj m_snapObj{m_snapHost};
};

}  // namespace

TEST_F(UtilTest, RegisteredAbstractOnChoiceWithChoiceTagsAndItsScene)
{
    const s_CellDescriptor* d = Cell::FindDescriptor(Util::kShortKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->BaseShortKeyStat(), Choice::kShortKey);
    // The class is registered, yet it cannot be created from its key because it is abstract; hence
    // the tests use RecUtil.
    EXPECT_EQ(Cell::CreateByKey(Util::kShortKey), nullptr);

    RecUtil u;
    ASSERT_EQ(u.TagCount(), 1);
    EXPECT_EQ(u.TagAt(0)->Name(), DynamicString<char>("SetSuggest"));
    EXPECT_FALSE(static_cast<const Util&>(u).Util::IsTool());
    EXPECT_EQ(u.SceneP(), nullptr);
    EXPECT_EQ(u.ActiveWrap().Obj(), nullptr);
    EXPECT_EQ(u.ClonesC().Count(), 0);

    RecScene scene;
    u.IniScene(SceneSL(scene));
    EXPECT_EQ(u.SceneP(), &scene);
}

TEST_F(UtilTest, UtilModeIsTheSharedOption)
{
    RecUtil u;
    EXPECT_EQ(u.UtilMode(), 0);
    *g_opt->TagValueAt(Opt::kUtilMode)->IntM() = 1;
    EXPECT_EQ(u.UtilMode(), 1);
    // Made after the option was changed, and still answers 1: the mode is not kept per utility.
    RecUtil other;
    EXPECT_EQ(other.UtilMode(), 1);
}

// Which objects Modify() works on, in both branches that run it.
TEST_F(UtilTest, ModifyRunsOverTheSelectionInOrderSkippingGoneNodesAndIgnoringTheUcsPolygon)
{
    for (ToolBranch b : {ToolBranch::Cinema4D, ToolBranch::Max}) {
        SCOPED_TRACE(int(b));
        ToolTestScene scene(b, options.Obj()->snapOptions);
        RecWrap* a = scene.AddNode("a");
        RecWrap* c = scene.AddNode("c");
        RecWrap* dead = scene.AddNode("dead");
        RecWrap* under = scene.AddNode("under");
        // This handle still leads to a node, but the node reports itself as invalid; the null in
        // the selection is the other way of being gone.
        dead->m_valid = false;
        RecUtil u;
        u.IniScene(SceneSL(scene));
        PutUcsOnPolygon(u, *under);
        SetUcsMode(1);
        // Makes sure the node under the UCS would be a candidate, so that its absence from the
        // calls below is due to the selection.
        ASSERT_TRUE(u.IsUcsPol());

        Select(scene, {c, nullptr, a, dead});
        EXPECT_EQ(u.ActiveWrap().Obj(), nullptr);
        // The scene's Modify reaches the focused utility.
        scene.SetFocus(&u, nullptr);
        scene.Modify();
        // The selection is c, none, a, dead: a keeps its position 2 although the entry before it
        // is skipped, so an index matches its entry in the clones table.
        EXPECT_EQ(u.m_calls, (std::vector<std::string>{"ResetDrawBuff", "c 0", "a 2"}));
        // One entry per selection position, the gone ones too.
        EXPECT_EQ(u.ClonesC().Count(), 4);
    }
}

TEST_F(UtilTest, ModifyWithoutSelectionWorksOnTheNodeUnderTheWorkUcsOnlyInAUcsMode)
{
    struct Case {
        int ucsMode;
        bool onPolygon;
        std::vector<std::string> calls;
    };
    // Both conditions are needed: a UCS mode other than 0 and a work UCS standing on a polygon.
    // Index -1 marks a node that does not come from the selection.
    const Case cases[] = {
        {0, true, {"ResetDrawBuff"}},
        {1, true, {"ResetDrawBuff", "under -1"}},
        {2, true, {"ResetDrawBuff", "under -1"}},
        {1, false, {"ResetDrawBuff"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ucsMode * 10 + k.onPolygon);
        ToolTestScene scene(ToolBranch::Cinema4D, options.Obj()->snapOptions);
        RecWrap* under = scene.AddNode("under");
        RecUtil u;
        u.IniScene(SceneSL(scene));
        TestCsTool& tool = PutUcsOnPolygon(u, *under);
        if (!k.onPolygon) tool.WorkUcsM()->m_pick.ResetObj();
        SetUcsMode(k.ucsMode);
        static_cast<Choice&>(u).Modify();
        EXPECT_EQ(u.m_calls, k.calls);
        // The object under the work UCS works on entry 0: the table never has fewer entries.
        ASSERT_EQ(u.ClonesC().Count(), 1);
        EXPECT_EQ(u.ActiveWrap().Obj(), k.calls.size() > 1 ? under : nullptr);
    }
}

TEST_F(UtilTest, ModifyDoesNothingWithoutASceneOrInLightWave)
{
    {
        // A Cinema 4D scene sets the branch; the utility knows no scene.
        ToolTestScene other(ToolBranch::Cinema4D, options.Obj()->snapOptions);
        RecUtil u;
        static_cast<Choice&>(u).Modify();
        // Without a scene the draw buffer is still reset before the work ends; in LightWave below
        // not even that happens.
        EXPECT_EQ(u.m_calls, (std::vector<std::string>{"ResetDrawBuff"}));
        EXPECT_EQ(u.ClonesC().Count(), 0);
    }
    ToolTestScene scene(ToolBranch::LightWave, options.Obj()->snapOptions);
    RecWrap* a = scene.AddNode("a");
    RecUtil u;
    u.IniScene(SceneSL(scene));
    Select(scene, {a});
    static_cast<Choice&>(u).Modify();
    EXPECT_TRUE(u.m_calls.empty());
    EXPECT_EQ(u.ClonesC().Count(), 0);
}

TEST_F(UtilTest, RefreshWrapClonesKeepsTheWantedNumberOfHostCopies)
{
    ToolTestScene scene(ToolBranch::Cinema4D, options.Obj()->snapOptions);
    CloningWrap* a = new CloningWrap(scene, "a");
    scene.MoveWrap(a, 4);
    RecUtil u;
    u.IniScene(SceneSL(scene));
    // Before the table exists every entry is outside it.
    EXPECT_EQ(u.RefreshWrapClones(*a, 0, 2, scene), 0);
    EXPECT_TRUE(a->m_asked.empty());

    Select(scene, {a, nullptr});
    static_cast<Choice&>(u).Modify();
    ASSERT_EQ(u.ClonesC().Count(), 2);

    struct Step {
        int entry, count, answer;
        std::vector<std::string> entry0, entry1;
        std::vector<int> asked;            // counts handed to ClonePlatfNode, all calls so far
        std::vector<std::string> deleted;  // nodes the host deleted, all so far
    };
    // The steps build on each other, so their order matters. The host is called once per missing
    // copy, each time with the full count: asking for 2 gives the counts {2, 2}. Going from 2
    // copies to 1 does not trim the entry; both old copies are deleted and a new one, a'4, is
    // made.
    const Step steps[] = {
        {0, 2, 2, {"a'1", "a'2"}, {}, {2, 2}, {}},
        // The same count again changes nothing.
        {0, 2, 2, {"a'1", "a'2"}, {}, {2, 2}, {}},
        {1, 1, 1, {"a'1", "a'2"}, {"a'3"}, {2, 2, 1}, {}},
        // -1 is entry 0 (the object under the work UCS).
        {-1, 1, 1, {"a'4"}, {"a'3"}, {2, 2, 1, 1}, {"delete a'1", "delete a'2"}},
        // Negative counts clear the entry, and again change nothing.
        {0, -3, 0, {}, {"a'3"}, {2, 2, 1, 1}, {"delete a'1", "delete a'2", "delete a'4"}},
        {0, -1, 0, {}, {"a'3"}, {2, 2, 1, 1}, {"delete a'1", "delete a'2", "delete a'4"}},
        // Outside the table: nothing.
        {2, 3, 0, {}, {"a'3"}, {2, 2, 1, 1}, {"delete a'1", "delete a'2", "delete a'4"}},
        {-2, 3, 0, {}, {"a'3"}, {2, 2, 1, 1}, {"delete a'1", "delete a'2", "delete a'4"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.entry) + " " + std::to_string(s.count));
        EXPECT_EQ(u.RefreshWrapClones(*a, s.entry, s.count, scene), s.answer);
        EXPECT_EQ(NamesOf(*u.ClonesC()[0]), s.entry0);
        EXPECT_EQ(NamesOf(*u.ClonesC()[1]), s.entry1);
        EXPECT_EQ(a->m_asked, s.asked);
        // Picks the deletions out of the scene's whole call list, which is not cleared between
        // steps, so each step expects those of earlier steps too.
        std::vector<std::string> deleted;
        for (const std::string& c : scene.calls)
            if (c.rfind("delete", 0) == 0) deleted.push_back(c);
        EXPECT_EQ(deleted, s.deleted);
    }

    // Reset resets the tool and empties the table (the clones stay in the scene: the host owns them).
    ScriptedBTool* tool = new ScriptedBTool();
    u.m_tool.SetObj(tool);
    u.Reset();
    EXPECT_EQ(tool->m_calls, std::vector<std::string>{"reset"});
    EXPECT_EQ(u.ClonesC().Count(), 0);
}

TEST_F(UtilTest, RefreshWrapClonesInLightWaveKeepsEmptyEntriesAndAsksTheHostNothing)
{
    ToolTestScene scene(ToolBranch::Cinema4D, options.Obj()->snapOptions);
    CloningWrap* a = new CloningWrap(scene, "a");
    scene.MoveWrap(a, 4);
    RecUtil u;
    u.IniScene(SceneSL(scene));
    Select(scene, {a});
    // Done while the branch is Cinema 4D, because Modify() in LightWave would leave the table
    // empty and RefreshWrapClones() without an entry.
    static_cast<Choice&>(u).Modify();
    ASSERT_EQ(u.RefreshWrapClones(*a, 0, 1, scene), 1);

    TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
    // The answer is the number of handles, not of nodes: three empty handles replace the one real
    // copy, which is not deleted, and the host gets no new request.
    EXPECT_EQ(u.RefreshWrapClones(*a, 0, 3, scene), 3);
    EXPECT_EQ(NamesOf(*u.ClonesC()[0]), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(a->m_asked, std::vector<int>{1});
    for (const std::string& c : scene.calls) EXPECT_NE(c.rfind("delete", 0), 0u) << c;
    // Count 0 empties the list of entry 0; the entry itself stays in the table.
    EXPECT_EQ(u.RefreshWrapClones(*a, 0, 0, scene), 0);
    EXPECT_EQ(u.ClonesC()[0]->Count(), 0);
}

TEST_F(UtilTest, DrawsTheToolThenACrossAtEveryValidSelectedNodeExceptInLightWave)
{
    for (ToolBranch b : {ToolBranch::Cinema4D, ToolBranch::Max, ToolBranch::LightWave}) {
        SCOPED_TRACE(int(b));
        ToolTestScene scene(b, options.Obj()->snapOptions);
        BBox2D<double, false> box;
        box.set = true;
        box.min = Vec2<double>(-10, -10);
        box.max = Vec2<double>(10, 10);
        scene.viewport.SetOrtho(VIEW_TOP, 0.01, box);
        RecWrap* a = scene.AddNode("a");
        RecWrap* dead = scene.AddNode("dead");
        RecWrap* c = scene.AddNode("c");
        a->m_cs.origin = V3(1, 2, 3);
        c->m_cs.origin = V3(-4, 0, 0.5);
        dead->m_valid = false;
        RecUtil u;
        ScriptedBTool* tool = new ScriptedBTool();
        u.m_tool.SetObj(tool);
        u.IniScene(SceneSL(scene));
        // c comes before a although a was created first, so the order of the crosses tells that
        // the selection decides. The two gone entries draw nothing.
        Select(scene, {c, nullptr, dead, a});

        u.Draw(scene.viewport, scene);
        const std::vector<RecCall> lines = scene.viewport.Of(RecCall::Line);
        if (b == ToolBranch::LightWave) {
            EXPECT_TRUE(tool->m_calls.empty());
            EXPECT_TRUE(scene.viewport.m_calls.empty());
            continue;
        }
        EXPECT_EQ(tool->m_calls, std::vector<std::string>{"draw"});
        // Six pixels of 0.01 along the view's axes, brush 6.
        const V3 x = scene.viewport.m_view.I * 0.06, y = scene.viewport.m_view.J * 0.06;
        const V3 at[] = {c->m_cs.origin, a->m_cs.origin};
        ASSERT_EQ(lines.size(), 4u);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(lines[2 * k].a, at[k] + x);
            EXPECT_EQ(lines[2 * k].b, at[k] - x);
            EXPECT_EQ(lines[2 * k + 1].a, at[k] + y);
            EXPECT_EQ(lines[2 * k + 1].b, at[k] - y);
            EXPECT_EQ(lines[2 * k].brush, 6);
            EXPECT_EQ(lines[2 * k + 1].brush, 6);
        }
        EXPECT_EQ(scene.viewport.m_calls.size(), 4u);
    }
}
