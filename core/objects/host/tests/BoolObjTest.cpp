// The boolean object base: its keys and tags, its options, its answers by mode, the parent it
// accepts, the first-click fallback, the parent rebuilt on a mode change (not in LightWave).
#include <gtest/gtest.h>

#include <memory>

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/objects/BoolObjOpt.h"
#include "core/objects/host/BoolObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

// These comparisons run at compile time, so a changed key or tag index stops the build before any
// test runs. The tests below use the same indices with TagValueAt and the same keys with
// Cell::CreateByKey. Each base key that is compared with a class constant ties the link to that
// class, so WallObj hangs under BoolObj and BoolObj under UcsObj.
static_assert(BoolObj::kShortKey == 0xeec31021eed7862eULL);
static_assert(BoolObj::kBaseShortKey == UcsObj::kShortKey && UcsObj::kShortKey == 0x86c8da3802f4ec93ULL);
static_assert(BoolObjOpt::kShortKey == 0xb132622c912f5f54ULL && BoolObjOpt::kBaseShortKey == HCell::kShortKey);
static_assert(WallObj::kShortKey == 0x5c1ed0408b2e4e42ULL && WallObj::kBaseShortKey == BoolObj::kShortKey);
static_assert(ec_BoolMode::kShortKey == 0xac193ca9147a4c53ULL && ec_BoolMode::kBaseShortKey == EnumICell::kShortKey);
static_assert(BoolObj::kBoolOpt == 2 && BoolObjOpt::kBoolMode == 0 && BoolObjOpt::kReduce == 1);

namespace {

// Modes named as the boolean names them.
enum : int { kOff = RTBOOL_OFF, kAdd = RTBOOL_ADD, kSub = RTBOOL_SUB, kInt = RTBOOL_INT };

// Sets the host build in the shared test SysIO for one scope, and puts it back even when an ASSERT
// leaves the test early. The destructor writes LightWave, not the value it found, so a guard
// nested inside another would leave LightWave behind for the rest of the outer scope.
struct HostBuildGuard {
    explicit HostBuildGuard(SysIO::e_HostBuild host) { TheTestSysIO().hostBuild = host; }
    ~HostBuildGuard() { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
};

// A boolean object drawn with a scripted construction tool (its first click answers 7).
class ScriptedBoolObj : public BoolObj {
public:
    // Both accessors below return this one tool, so a test can change m_answer through m_tool and
    // Mouse meets the same object.
    ScriptedBoolObj() { m_tool.SetObj(new ScriptedCsTool()); }
    const SceneTool* Tool() const override { return m_tool.Obj(); }
    SceneTool* ToolM() override { return m_tool.Obj(); }
    SObject<ScriptedCsTool> m_tool;
};

// Copies the value into the tag's cell and makes no Dirty call of its own. A test that needs
// Refresh to treat this as a mode change dirties the tag itself afterwards.
void SetMode(BoolObj& obj, int mode) { obj.BoolModeTag()->Value()->Copy(ec_BoolMode(mode)); }

int ModeOf(const HCell& boolOpt) { return boolOpt.TagValueAt(BoolObjOpt::kBoolMode)->Int(); }

}  // namespace

TEST(BoolObj, TagsLookupsAndRegistry)
{
    BoolObj obj;
    // The constructor has already allocated the tags: SetSuggest, UV and BoolOpt at 0, 1 and 2.
    ASSERT_EQ(obj.TagCount(), 3);
    EXPECT_STREQ(obj.TagValueAt(BoolObj::kBoolOpt)->Name().Text(), "BoolOpt");
    // AllocTags must be repeatable. If it appended a second set, the count would grow past 3 here
    // and past 2 for the nested options below.
    obj.AllocTags();
    obj.AllocTags();
    EXPECT_EQ(obj.TagCount(), 3);
    BoolObjOpt& opt = *obj.BoolOptP();
    EXPECT_EQ(opt.TagCount(), 2);
    opt.AllocTags();
    EXPECT_EQ(opt.TagCount(), 2);

    // The wall keeps the base's indices 0 to 2 and adds its own from 3, so code written against
    // BoolObj's indices also works on a wall. Unknown, empty and null names give -1. "BoolMode"
    // gives -1 too, because it belongs to the nested options and not to the object.
    struct Case {
        const char* name;
        int bool_obj, wall;
    } const cases[] = {{"SetSuggest", 0, 0}, {"UV", 1, 1},         {"BoolOpt", 2, 2},   {"NetT", -1, 3},
                       {"CustSurf", -1, 4},  {"RightSurf", -1, 5}, {"LeftSurf", -1, 6}, {"Height", -1, 7},
                       {"Pan", -1, 8},       {"BoolMode", -1, -1}, {"", -1, -1},        {nullptr, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(BoolObj::StatTagFind(c.name), c.bool_obj) << (c.name ? c.name : "null");
        EXPECT_EQ(WallObj::StatTagFind(c.name), c.wall) << (c.name ? c.name : "null");
    }
    int scratch = 0;
    EXPECT_EQ(BoolObjOpt::StatTagFind("BoolMode", scratch), 0);
    EXPECT_EQ(BoolObjOpt::StatTagFind("Reduce", scratch), 1);
    // The options do not find the name of the tag that holds them, just as the object does not
    // find theirs.
    EXPECT_EQ(BoolObjOpt::StatTagFind("BoolOpt", scratch), -1);

    // The base's factory makes nothing; the mode made by key is unset until imported.
    EXPECT_EQ(Cell::CreateByKey(BoolObj::kShortKey), nullptr);
    std::unique_ptr<Cell> mode(Cell::CreateByKey(ec_BoolMode::kShortKey));
    ASSERT_NE(dynamic_cast<ec_BoolMode*>(mode.get()), nullptr);
    // Unset is -1, a value of its own apart from Off; the count is already 4, one for each mode in
    // the enum above.
    EXPECT_EQ(static_cast<ec_BoolMode&>(*mode).Int(), -1);
    EXPECT_EQ(static_cast<ec_BoolMode&>(*mode).Count(), 4);
}

TEST(BoolObj, ANewObjectIsOrdinaryUnlessTheOptionsSayOtherwise)
{
    OptionsReset options;
    BoolObj fresh;
    EXPECT_EQ(fresh.BoolModeValue(), kOff);
    EXPECT_EQ(fresh.ReduceValue(), 1);

    // The tree's last settings reach the object when it is initialised, and the two stay linked.
    HCell& tree = *dynamic_cast<HCell*>(g_opt->TagValueAt(Opt::kBoolOpt)->Value());
    *tree.TagValueAt(BoolObjOpt::kBoolMode)->IntM() = kSub;
    *tree.TagValueAt(BoolObjOpt::kReduce)->IntM() = 0;
    BoolObj obj;
    obj.IniObj();
    // Both expected values differ from the ones the fresh object showed (Off and 1), so they can
    // only have come from the tree.
    EXPECT_EQ(obj.BoolModeValue(), kSub);
    EXPECT_EQ(obj.ReduceValue(), 0);
    ASSERT_EQ(obj.BoolModeTag()->LinkCount(), 1);
    // The link is compared by address: it must lead to the tree's own mode tag, not to another tag
    // with an equal value. The next check shows that initialising left the tree's mode as it was.
    EXPECT_EQ(obj.BoolModeTag()->Links()->Target(0), tree.TagValueAt(BoolObjOpt::kBoolMode));
    EXPECT_EQ(ModeOf(tree), kSub);

    // The defaults: "Reduce" 1 and the mode "Off", each tag dirtied.
    obj.Refresh();
    // The object still holds kSub and 0 from the tree here, so both checks below see a real change
    // back to the defaults.
    obj.DefaultTags();
    EXPECT_EQ(obj.BoolModeValue(), kOff);
    EXPECT_EQ(obj.ReduceValue(), 1);
    EXPECT_TRUE(obj.BoolModeTag()->IsDirty());
    EXPECT_TRUE(obj.BoolOptP()->TagValueAt(BoolObjOpt::kReduce)->IsDirty());
}

TEST(BoolObj, AnswersByMode)
{
    OptionsReset options;
    *dynamic_cast<HCell*>(g_opt->TagValueAt(Opt::kBoolAutoParent)->Value())->TagValueAt(0)->IntM() = 2;
    BoolObj obj;
    for (int mode : {kOff, kAdd, kSub, kInt}) {
        SetMode(obj, mode);
        // The four answers depend on one question, whether the mode is Off. Off means the object
        // builds itself; add, subtract and intersect all modify a parent, so they ask for a link
        // and a suggestion.
        const bool modifies = mode != kOff;
        EXPECT_EQ(obj.IsBuild(), !modifies) << mode;
        EXPECT_EQ(obj.IsModify(), modifies) << mode;
        EXPECT_EQ(obj.IsLinkMe(), modifies) << mode;
        EXPECT_EQ(obj.IsSuggestNecessary(), modifies) << mode;
    }
    // The 2 is the value written to the tree's BoolAutoParent above, so the selection method is
    // read from the global options and not from the object.
    EXPECT_EQ(obj.CalcSuggestSelMethod(), 2);
    EXPECT_STREQ(obj.SuggestNoteB(), "Or disable Boolean Mode!");
    EXPECT_STREQ(obj.SuggestNoteA(), "Parent Object must be linked!");
}

TEST(BoolObj, AcceptsNoParentOrAnObjectThatBuildsItself)
{
    RecScene scene;
    BoolObj* building = new BoolObj();
    BoolObj* modifier = new BoolObj();
    SetMode(*modifier, kSub);
    // An empty handle stands for no parent, which is accepted.
    SSlave<Wrap> none;
    SSlave<Wrap> builds = scene.AddObjNode("builds", building)->Handle();
    SSlave<Wrap> modifies = scene.AddObjNode("modifies", modifier)->Handle();
    SSlave<Wrap> host = scene.AddMeshNode("host mesh")->Handle();
    const BoolObj obj;
    EXPECT_TRUE(obj.IsSuggestValid(none));
    EXPECT_TRUE(obj.IsSuggestValid(builds));
    // The two object nodes differ in mode alone: the one left at Off builds itself and is
    // accepted, the one set to kSub is refused. A node added as a plain mesh is refused as well.
    EXPECT_FALSE(obj.IsSuggestValid(modifies));
    EXPECT_FALSE(obj.IsSuggestValid(host));
}

TEST(BoolObj, AFirstClickWithoutAParentTurnsAModifierOff)
{
    HostBuildGuard guard(SysIO::HostBuild_Cinema4D);
    RecScene scene;
    RecWrap* parent = scene.AddNode("parent");
    // The fallback needs three things at once: a modifying mode, no suggested parent and the
    // tool's answer 7. The first row has all three and ends at Off. The second has a parent, the
    // third answers 9, and the fourth is Off already, so their modes stay.
    struct Case {
        int mode;
        bool suggested;
        int answer;
        int after;
    } const cases[] = {
        {kSub, false, 7, kOff},
        {kAdd, true, 7, kAdd},
        {kInt, false, 9, kInt},
        {kOff, false, 7, kOff},
    };
    for (const Case& c : cases) {
        ScriptedBoolObj obj;
        SetMode(obj, c.mode);
        // Refresh comes before the click so that the dirty check at the end speaks of what Mouse
        // did, not of the setup.
        obj.Refresh();
        obj.m_tool->m_answer = c.answer;
        scene.SetFocus(&obj, c.suggested ? parent : nullptr);
        SetEventAt(scene.event, scene.viewport, MOUSE_DOWN, 0, 0);
        // Mouse passes the tool's answer on unchanged, even in the row where it also switches the
        // mode off.
        EXPECT_EQ(obj.Mouse(scene), c.answer);
        EXPECT_EQ(obj.BoolModeValue(), c.after) << c.mode << " " << c.suggested;
        EXPECT_EQ(obj.BoolModeTag()->IsDirty(), c.after != c.mode);
    }
    // The focus was given the address of an object local to the loop, which is gone by now, while
    // the scene lives on to the end of the test.
    scene.SetFocus(nullptr, nullptr);
}

TEST(BoolObj, AMouseUpStartsTheNextEditFromFreshMeshes)
{
    RecScene scene;
    RecWrap* parent = scene.AddNode("parent");
    ScriptedBoolObj* obj = new ScriptedBoolObj();
    RecWrap* node = scene.AddObjNode("child", obj, parent);
    node->m_parent = parent->Handle();
    // Both meshes get elements to hold, so that their release can be seen.
    node->EditMeshM().m_elem.SetObj(new TestQuadElements());
    parent->EditMeshM().m_elem.SetObj(new TestQuadElements());
    SetEventAt(scene.event, scene.viewport, MOUSE_DRAG, 0, 0);
    obj->Mouse(scene);
    // A drag is still part of the same edit, so both meshes keep their elements. The mouse up
    // below drops them on the object's node and on its parent alike.
    EXPECT_TRUE(node->EditMeshM().m_elem && parent->EditMeshM().m_elem);
    SetEventAt(scene.event, scene.viewport, MOUSE_UP, 0, 0);
    obj->Mouse(scene);
    EXPECT_FALSE(node->EditMeshM().m_elem);
    EXPECT_FALSE(parent->EditMeshM().m_elem);
}

TEST(BoolObj, AModeChangeRebuildsTheParentExceptInLightWave)
{
    for (SysIO::e_HostBuild host : {SysIO::HostBuild_Cinema4D, SysIO::HostBuild_Max, SysIO::HostBuild_LightWave}) {
        // Declared before the scene, so the scene is destroyed while this host build is still in
        // force.
        HostBuildGuard guard(host);
        const bool live = host != SysIO::HostBuild_LightWave;
        RecScene scene;
        BoolObj* parentObj = new BoolObj();
        RecWrap* parent = scene.AddObjNode("parent", parentObj);
        BoolObj* obj = new BoolObj();
        RecWrap* node = scene.AddObjNode("child", obj, parent);
        node->m_parent = parent->Handle();
        parentObj->Refresh();
        obj->Refresh();
        // After the first Refresh the object is no longer dirty, except in LightWave, where it
        // stays dirty. The last check of the loop relies on this starting point.
        ASSERT_EQ(obj->IsDirty(), !live);
        // The setup may already have dirtied the parent, so the checks below count from here.
        const int before = parent->m_dirtied;

        // Another value goes the plain dirty way: the parent stays as it was.
        obj->BoolOptP()->TagValueAt(BoolObjOpt::kReduce)->Dirty();
        obj->Refresh();
        EXPECT_EQ(parent->m_dirtied, before) << host;

        SetMode(*obj, kSub);
        obj->BoolModeTag()->Dirty();
        obj->Refresh();
        // One mode change dirties the parent exactly once in the other hosts and not at all in
        // LightWave.
        EXPECT_EQ(parent->m_dirtied, before + (live ? 1 : 0)) << host;
        EXPECT_EQ(parentObj->IsDirty(), live || parentObj->IsDirty()) << host;
        if (live) {
            // The parent's own mode tag is dirtied too, while the child that caused it comes out
            // of its Refresh no longer dirty.
            EXPECT_TRUE(parentObj->BoolModeTag()->IsDirty());
            EXPECT_FALSE(obj->IsDirty());
        }
    }
}

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells, options, panel, gx, curves, scene, tools, tools_host, edit, objects
    // and objects_host, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 12);
    // The expected number comes from the linked lists themselves, so this check carries no class
    // count to keep up to date.
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
