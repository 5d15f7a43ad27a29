/*
 * Checks how a UV mapping utility settles its map name and materials, refuses nodes it cannot edit
 * and draws outlines, with a subclass that records the mapping calls it gets. The fixture sets up
 * test material factories, reset options and a scene whose material list a test can fill. Most
 * tests select nodes, bind the utility with IniScene, which gathers map names and materials from
 * the scene, and then call Modify, which reaches ModifyUV once per editable mesh. A name changed
 * after the binding joins the map list at the next Dirty and Refresh, so the tests call that pair
 * before they read the list.
 */
#include "core/cell/model/Tag.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/ContCell.h"
#include "core/curves/MaterialsCell.h"
#include "core/curves/tests/TestHostMaterial.h"
#include "core/edit/UVUtil.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The key is pinned at compile time, so changing it stops the build instead of failing a test.
static_assert(UVUtil::kShortKey == 0x42bfe55d202805d1ull);
static_assert(UVUtil::kBaseShortKey == Util::kShortKey);

namespace {

using V3 = Vec3<double>;

// The UV utility at its base: each mapping records the wrap and the map, and creates the map on
// the edited object as a subclass writes it.
class RecUVUtil : public UVUtil {
public:
    void IniPanel() override {}
    int ModifyFlag() override { return kFlagPolysUv; }
    void ModifyUV(SSlave<GObj> obj, Wrap& wrap, const char* map) override
    {
        GObj* o = obj.Obj();
        // A null result is written into the record, so a test that expects plain "m1:Tex" also
        // checks that the map could be created on the edited object.
        const bool created = o && o->m_polys.uvMaps.AddEmptyMapDefer(map, 0) != nullptr;
        calls.push_back(RecWrap::NameOf(wrap) + std::string(":") + map + (created ? "" : " (not created)"));
    }
    std::vector<std::string> calls;
};

class UVUtilTest : public ::testing::Test {
protected:
    UVUtilTest() : build(SysIO::HostBuild_Cinema4D) {}

    // A selected mesh node of one unit quad whose input elements carry maps of these names.
    RecWrap* AddMesh(const char* name, std::initializer_list<const char*> maps)
    {
        RecWrap* w = scene.AddMeshNode(name);
        const int a = w->m_mesh.AddPnt(V3(0, 0, 0)), b = w->m_mesh.AddPnt(V3(1, 0, 0));
        const int c = w->m_mesh.AddPnt(V3(1, 1, 0)), d = w->m_mesh.AddPnt(V3(0, 1, 0));
        w->m_mesh.AddElem({a, b, c, d}, FakeElements::Face);
        QuadElem* in = dynamic_cast<QuadElem*>(w->EditMeshM().ElemInDefer());
        // EXPECT and not ASSERT, because ASSERT needs a function returning void; the test of in
        // within the loop then keeps a failed cast from being dereferenced.
        EXPECT_NE(in, nullptr);
        for (const char* m : maps)
            if (in) in->inMaps.Move(new QuadMap<double>(DynamicString<char>(m)), 4);
        w->m_selected = true;
        scene.SyncSel();
        return w;
    }
    SSlave<Scene> SceneHandle()
    {
        SSlave<Scene> h;
        h = &scene;
        return h;
    }
    static std::vector<std::string> Names(const ContCell& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(list.Name(i));
        return out;
    }
    static Tag* Option(int position)
    {
        UVUtilOpt* uv = dynamic_cast<UVUtilOpt*>(g_opt->Item(Opt::kUtilUV));
        return uv ? uv->TagValueAt(position) : nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the material factories of host
    // are in place before the options and the scene exist and are put back after both are gone.
    TestHostReset sysReset;
    MaterialHost host;
    OptionsReset opts;
    UtilHostBuildGuard build;
    MaterialScene scene;
};

TEST_F(UVUtilTest, TagsInOrderAndAbstractFactory)
{
    // The key of the abstract base makes no object, so the tests work on the recording subclass.
    EXPECT_EQ(Cell::CreateByKey(UVUtil::kShortKey), nullptr);
    RecUVUtil u;
    const char* names[] = {"SetSuggest", "UvMapPointer", "UvMaps", "Apply", "Only", "ApplyMat", "OnlyMat", "Materials"};
    ASSERT_EQ(u.TagCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(u.TagValueAt(i)->Name().Text(), names[i]) << i;
    EXPECT_NE(u.Materials(), nullptr);
    EXPECT_NE(dynamic_cast<TestHostMaterial*>(u.ApplyMat()), nullptr);
    // This is the colour the fixture's empty material factory gives, so it shows that the choice
    // was made through that factory.
    EXPECT_EQ(u.ApplyMat()->colour, V3(-1, -1, -1));
    EXPECT_STREQ(u.OnlyMat()->NameP(), "");
    // A second allocation must leave the tags as they are: 8 stay 8, not 16.
    u.AllocTags();
    EXPECT_EQ(u.TagCount(), 8);
}

// The five choices take the options' values and hand their changes back to them.
TEST_F(UVUtilTest, ChoicesLinkedWithTheOptions)
{
    // The options are filled before the utility is constructed, because it takes their values
    // while it is being built; no IniScene is called here.
    Option(UVUtilOpt::kUvMapPointer)->Value()->Copy(StringCell("Tex"));
    Option(UVUtilOpt::kApply)->Value()->Copy(BoolCell(true));
    Option(UVUtilOpt::kOnlyMat)->Value()->Copy(BMaterial("Wood", V3(1, 0, 0)));
    RecUVUtil u;
    EXPECT_STREQ(u.UvMapPointer()->Text(), "Tex");
    EXPECT_TRUE(u.ApplyCell()->Value());
    EXPECT_STREQ(u.OnlyMat()->NameP(), "Wood");
    // Refreshing clears the dirty flags left by the copies above, so the flags checked below can
    // come only from the two hand-back calls.
    for (int position : {UVUtilOpt::kUvMapPointer, UVUtilOpt::kApplyMat}) Option(position)->Refresh();
    EXPECT_FALSE(Option(UVUtilOpt::kUvMapPointer)->IsDirty());
    u.UvMapPointerDirtSynap();
    u.ApplyMatDirtSynap();
    EXPECT_TRUE(Option(UVUtilOpt::kUvMapPointer)->IsDirty());
    EXPECT_TRUE(Option(UVUtilOpt::kApplyMat)->IsDirty());
    EXPECT_EQ(Option(UVUtilOpt::kApplyMat)->Links()->Count(), 1);
}

// Names from all selected meshes are merged: B, A from the first and A, "" from the second give A,
// B, with the duplicate listed once and the empty name left out.
TEST_F(UVUtilTest, MapNamesGatheredSortedAndNeverRemoved)
{
    AddMesh("m1", {"B", "A"});
    AddMesh("m2", {"A", ""});
    RecUVUtil u;
    u.IniScene(SceneHandle());
    EXPECT_EQ(Names(*u.UvMaps()), (std::vector<std::string>{"A", "B"}));
    EXPECT_STREQ(u.UvMapPointer()->Text(), "A");  // an empty current name takes the first

    // A later binding where only C is present keeps A and B.
    for (Wrap* w : {scene.SelWrapsC()[0]->Obj(), scene.SelWrapsC()[1]->Obj()})
        static_cast<RecWrap*>(w)->m_selected = false;
    // AddMesh syncs the selection itself, so from here m1 and m2 no longer count as selected and C
    // is the only name the next binding can find.
    AddMesh("m3", {"C"});
    scene.SyncSel();
    u.IniScene(SceneHandle());
    EXPECT_EQ(Names(*u.UvMaps()), (std::vector<std::string>{"A", "B", "C"}));
}

// The current name "Tex" is on neither mesh, yet it is sorted in between A and Z. Modify then
// writes that name alone, once per mesh, also on m2, which had no maps.
TEST_F(UVUtilTest, CurrentNameJoinsTheListAndIsWrittenOnEveryMesh)
{
    AddMesh("m1", {"Z", "A"});
    AddMesh("m2", {});
    RecUVUtil u;
    u.UvMapPointer()->ValueM() = DynamicString<char>("Tex");
    u.IniScene(SceneHandle());
    EXPECT_EQ(Names(*u.UvMaps()), (std::vector<std::string>{"A", "Tex", "Z"}));
    u.Modify();
    EXPECT_EQ(u.calls, (std::vector<std::string>{"m1:Tex", "m2:Tex"}));
}

// With no current name and no map to take one from, binding leaves both empty; it is Modify that
// settles on "1", since the mapping needs some name to write to.
TEST_F(UVUtilTest, EmptyNameWithEmptyListBecomesOne)
{
    AddMesh("m1", {});
    RecUVUtil u;
    u.IniScene(SceneHandle());
    EXPECT_EQ(u.UvMaps()->Count(), 0);
    u.Modify();
    EXPECT_EQ(u.calls, (std::vector<std::string>{"m1:1"}));
    EXPECT_STREQ(u.UvMapPointer()->Text(), "1");
    // Modify set the current name, and this refresh brings it into the list.
    u.Dirty();
    u.Refresh();
    EXPECT_EQ(Names(*u.UvMaps()), (std::vector<std::string>{"1"}));
}

// A new map name from the dialog joins the list; a cancelled dialog falls back to the first map.
TEST_F(UVUtilTest, NewMapNameFromTheDialog)
{
    AddMesh("m1", {"B", "A"});
    RecUVUtil u;
    u.IniScene(SceneHandle());
    // The answers are queued before the calls and used in order: the first dialog is confirmed
    // with "New", the second is cancelled.
    TheTestSysIO().AddAnswer(true, "New");
    TheTestSysIO().AddAnswer(false, nullptr);
    EXPECT_FALSE(u.Processing(UVUtil_NewUvMap()));
    u.Dirty();
    u.Refresh();
    EXPECT_STREQ(u.UvMapPointer()->Text(), "New");
    EXPECT_EQ(Names(*u.UvMaps()), (std::vector<std::string>{"A", "B", "New"}));
    EXPECT_FALSE(u.Processing(UVUtil_NewUvMap()));
    // Cancelling empties the current name at once. The refresh below then fills it with the first
    // name in sorted order, A, and not with the earlier choice "New".
    EXPECT_STREQ(u.UvMapPointer()->Text(), "");
    u.Dirty();
    u.Refresh();
    EXPECT_STREQ(u.UvMapPointer()->Text(), "A");
}

// Choices are matched by name and take over the scene's colour: Wood goes from (1, 0, 0) to (0, 1,
// 0). Glass is not in the scene, so it becomes Ash, which is first after sorting although it was
// given last.
TEST_F(UVUtilTest, MaterialChoicesMatchTheSceneList)
{
    scene.hostMaterials = {{"Wood", V3(0, 1, 0)}, {"Brick", V3(1, 0.5, 0)}, {"Ash", V3(0.5, 0.5, 0.5)}};
    RecUVUtil u;
    u.ApplyMat()->Copy(BMaterial("Wood", V3(1, 0, 0)));
    u.OnlyMat()->Copy(BMaterial("Glass", V3(0, 0, 1)));
    u.IniScene(SceneHandle());
    EXPECT_EQ(Names(*u.Materials()), (std::vector<std::string>{"Ash", "Brick", "Wood"}));
    EXPECT_STREQ(u.ApplyMat()->NameP(), "Wood");
    EXPECT_EQ(u.ApplyMat()->colour, V3(0, 1, 0));
    EXPECT_STREQ(u.OnlyMat()->NameP(), "Ash");  // unmatched: the first listed material
    EXPECT_EQ(u.OnlyMat()->colour, V3(0.5, 0.5, 0.5));
    // Matching must keep the host's material type, not replace it with the plain BMaterial copied
    // in above.
    EXPECT_NE(dynamic_cast<TestHostMaterial*>(u.OnlyMat()), nullptr);

    // Rescanning rebuilds the list only; an empty list then empties both names at the next match.
    scene.hostMaterials.clear();
    EXPECT_FALSE(u.Processing(UVUtil_RescanMaterials()));
    EXPECT_EQ(u.Materials()->Count(), 0);
    EXPECT_STREQ(u.ApplyMat()->NameP(), "Wood");
    // Dirtying one material tag is enough to have both choices matched again: the names of
    // ApplyMat and OnlyMat are both emptied below.
    u.TagValueAt(UVUtil::kApplyMat)->Dirty();
    u.Dirty();
    u.Refresh();
    EXPECT_STREQ(u.ApplyMat()->NameP(), "");
    EXPECT_STREQ(u.OnlyMat()->NameP(), "");
    EXPECT_EQ(u.ApplyMat()->colour, V3(0, 1, 0));  // the colours stay
}

// Both nodes are selected but hold no editable mesh, so two nodes over two calls of Modify give
// four refusals, no mapping call and still a single message.
TEST_F(UVUtilTest, MeshErrorOncePerUseAndNoEditOfOtherKinds)
{
    RecWrap* plain = scene.AddNode("plain");
    RecWrap* other = scene.AddNode("other");
    plain->m_selected = other->m_selected = true;
    scene.SyncSel();
    RecUVUtil u;
    u.IniScene(SceneHandle());
    u.Modify();
    u.Modify();
    EXPECT_TRUE(u.calls.empty());
    ASSERT_EQ(TheTestSysIO().messages.Count(), 1);
    EXPECT_EQ(TheTestSysIO().messages[0]->kind, TestSysIO::Error);
    EXPECT_STREQ(TheTestSysIO().messages[0]->text.Text(), "Mesh is not editable!");
    EXPECT_STREQ(TheTestSysIO().messages[0]->text2.Text(),
                 "UV mapping works only with Editable Mesh or Kaldo Objects!");
}

TEST_F(UVUtilTest, DefaultTagsResetsOnlyTheSwitches)
{
    RecUVUtil u;
    u.ApplyCell()->ValueM() = true;
    u.OnlyCell()->ValueM() = true;
    u.UvMapPointer()->ValueM() = DynamicString<char>("Keep");
    u.ApplyMat()->Copy(BMaterial("Wood", V3(1, 0, 0)));
    // Clears the tag's dirty flag, so the flag checked after DefaultTags shows that the reset
    // itself marked the change.
    u.TagValueAt(UVUtil::kApply)->Refresh();
    u.DefaultTags();
    EXPECT_FALSE(u.ApplyCell()->Value());
    EXPECT_FALSE(u.OnlyCell()->Value());
    EXPECT_TRUE(u.TagValueAt(UVUtil::kApply)->IsDirty());
    EXPECT_STREQ(u.UvMapPointer()->Text(), "Keep");
    EXPECT_STREQ(u.ApplyMat()->NameP(), "Wood");
}

// Outlines of 3 and 2 points stored one after the other, each drawn closed on its own points.
TEST_F(UVUtilTest, DrawsEachOutlineClosed)
{
    RecUVUtil u;
    u.IniScene(SceneHandle());
    const V3 tri[] = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0)};
    const V3 seg[] = {V3(5, 0, 0), V3(5, 1, 0)};
    u.m_outlines.Add(tri, 3);
    u.m_outlines.Add(seg, 2);
    ASSERT_EQ(u.m_outlines.Count(), 2);
    EXPECT_EQ(u.m_outlines.Size(0), 3);
    EXPECT_EQ(u.m_outlines.Size(1), 2);
    EXPECT_TRUE(u.m_outlines.IsValid());
    // Drops what was recorded before, so that only the lines of this Draw are counted.
    scene.viewport.m_calls.clear();
    u.Draw(scene.viewport, scene);
    const std::vector<RecCall> lines = scene.viewport.Of(RecCall::Line);
    // Each outline has as many lines as points, the last going back to its own first point: 3 for
    // the triangle and 2 for the segment, there and back, 5 in all. A mix-up of the offsets would
    // join (2, 1, 0) to (5, 0, 0).
    const V3 ends[][2] = {{tri[0], tri[1]}, {tri[1], tri[2]}, {tri[2], tri[0]}, {seg[0], seg[1]}, {seg[1], seg[0]}};
    ASSERT_EQ(lines.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(lines[k].a, ends[k][0]) << k;
        EXPECT_EQ(lines[k].b, ends[k][1]) << k;
        EXPECT_EQ(lines[k].brush, 2) << k;
    }
    // Emptied, the store draws nothing and takes new outlines from the start.
    u.m_outlines.Reset();
    u.m_outlines.Add(seg, 2);
    EXPECT_EQ(u.m_outlines.Count(), 1);
    // Outline 0 was the triangle, whose second point is (2, 0, 0); reading (5, 1, 0) here shows
    // that the segment has taken its place.
    EXPECT_EQ(u.m_outlines.Pnts(0)[1], seg[1]);
}

}  // namespace
