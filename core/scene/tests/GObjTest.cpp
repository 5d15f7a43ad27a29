/*
 * Tests the geometry object as a cell with tags, as a reader of host geometry and as the content
 * of a scene node, together with its base choice and the scene classes around it. Fake elements
 * supply the geometry, and recording scenes, nodes and undo steps write what happens to logs that
 * are compared whole, so the order of calls counts too. What an object does on refresh depends on
 * the global host build, the scene's focus, an open undo step and its own dirty flag; the tests
 * set these first and then take them away one at a time. The classes that log their destruction
 * check who owns what and in which order it goes.
 */
#include "core/cell/model/DeclaredHCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/PolPick.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "core/scene/PntPick.h"
#include "testing/cells/CellTableEnvironment.h"
#include "testing/cells/TestUVOpt.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Keys are checked at compile time, so a changed key or base class stops the build before a test
// can run.
static_assert(GObj::kShortKey == 0xe5c5a9c57e4526baULL);
static_assert(GObj::kBaseShortKey == Choice::kShortKey);
static_assert(Choice::kShortKey == 0x3a9e34b7ae983b10ULL);
static_assert(Choice::kBaseShortKey == HCell::kShortKey);
// The UV cell's key is the checksum of its class name, so renaming that class would break the link
// to it.
static_assert(GObj::kUVOptKey == Crc64OfName("UVOpt"));

namespace {

using V3 = Vec3<double>;
using Log = std::vector<std::string>;

// The full registration with the UV option cell added.
struct WithUVOpt {
    // The guard is a member and so is initialised before this body runs, although it stands below;
    // the registration therefore happens under it.
    WithUVOpt() { TestUVOpt::Register(); }
    ClassTableGuard guard{false};
};

// The host build for one test; LightWave afterwards.
struct HostBuild {
    explicit HostBuild(SysIO::e_HostBuild b) { TheTestSysIO().hostBuild = b; }
    // Sets LightWave rather than the build found before, so nested uses do not bring back the
    // outer build.
    ~HostBuild() { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
};

// A missing cell gives -1, which keeps it apart from a cell that holds 0.
int SetSuggestOf(const Choice& c) { return c.SetSuggestCell() ? c.SetSuggestCell()->Int() : -1; }

// A host of a unit square face (points 0..3), a triangle face sharing its edge 1-2 and a closed
// square polyline curve (points 4..7).
void FillHost(FakeElements& e)
{
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(3, 0, 0), V3(4, 0, 0), V3(4, 1, 0),
                        V3(3, 1, 0), V3(2, 0.5, 0)})
        e.AddPnt(p);
    e.AddElem({0, 1, 2, 3}, FakeElements::Face);
    e.AddElem({1, 8, 2}, FakeElements::Face);
    // The repeated first point closes the curve.
    e.AddElem({4, 5, 6, 7, 4}, FakeElements::NurbsCurve);
}

// Every point's incidences are exactly its occurrences in the polygon chains.
void ExpectSingleIncidences(const Polys& m)
{
    // One list per point is required before the lists are indexed below.
    ASSERT_EQ(m.polTopo.pntPolI.Count(), m.pnts.Count());
    for (int pt = 0; pt < m.pnts.Count(); ++pt) {
        // Counted afresh from the chains. Topology that was appended to instead of rebuilt would
        // hold more entries than this; a removed polygon is a null entry and is skipped.
        int uses = 0;
        for (int p = 0; p < m.pols.Count(); ++p)
            for (int k = 0; m.pols[p] && k < m.pols[p]->chain.m_count; ++k) uses += m.pols[p]->chain[k] == pt;
        EXPECT_EQ(m.polTopo.pntPolI[pt]->m_count, uses) << "point " << pt;
    }
}

}  // namespace

// ---- identity and tags ----

TEST(GObjCell, KeysAndFactories)
{
    FakeElements e;
    GObj o(e);
    EXPECT_STREQ(o.FullKey(), "GObj");
    EXPECT_EQ(o.ShortKey(), GObj::kShortKey);
    EXPECT_EQ(o.BaseShortKey(), Choice::kShortKey);
    // A geometry object needs its elements: its factory makes nothing; a choice by key is a
    // plain hierarchical cell.
    EXPECT_EQ(Cell::CreateByKey(GObj::kShortKey), nullptr);
    // The cell made under the choice's key reports the key of its base, and it belongs to the
    // caller, who deletes it.
    Cell* c = Cell::CreateByKey(Choice::kShortKey);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ShortKey(), HCell::kShortKey);
    delete c;
}

TEST(GObjCell, TagsOfANewObjectAndOfAWorkingCopy)
{
    // Has to come before the objects, because the constructor already looks for the UV class when
    // it makes the tags.
    WithUVOpt uv;
    FakeElements e;
    GObj o(e);
    ASSERT_EQ(o.TagCount(), 2);
    EXPECT_STREQ(o.TagAt(0)->Name().Text(), "SetSuggest");
    EXPECT_STREQ(o.TagAt(1)->Name().Text(), "UV");
    ASSERT_NE(o.SetSuggestCell(), nullptr);
    EXPECT_EQ(o.SetSuggestCell()->ShortKey(), ec_SetSuggest::kShortKey);
    EXPECT_EQ(SetSuggestOf(o), 0);
    ASSERT_NE(o.UVCell(), nullptr);
    EXPECT_EQ(o.UVCell()->ShortKey(), GObj::kUVOptKey);
    // The UV cell hangs under its tag.
    EXPECT_EQ(o.UVCell()->Parent(), o.TagAt(1));

    // A working copy has the first tag alone. It does not take over the source's "UV" tag, so code
    // that reads the UV cell of a copy must expect null.
    GObj copy(o, true);
    ASSERT_EQ(copy.TagCount(), 1);
    EXPECT_STREQ(copy.TagAt(0)->Name().Text(), "SetSuggest");
    EXPECT_EQ(SetSuggestOf(copy), 0);
    EXPECT_EQ(copy.TagValueAt(GObj::kUV), nullptr);
    EXPECT_EQ(copy.UVCell(), nullptr);
    // Both resets have to cope with the missing tag and must not create it.
    copy.UVDefault();
    copy.DefaultTags();
    EXPECT_EQ(copy.TagCount(), 1);
    // AllocTags completes a copy with the "UV" tag, and adds nothing to a full set.
    copy.AllocTags();
    ASSERT_EQ(copy.TagCount(), 2);
    EXPECT_NE(copy.UVCell(), nullptr);
    o.AllocTags();
    EXPECT_EQ(o.TagCount(), 2);
}

// No UV class is registered here. The tag is still made, which keeps the tag count and indices the
// same, but its cell is null and DefaultTags has to step over it to reach the other one.
TEST(GObjCell, WithoutTheUVClassTheTagHoldsNoCell)
{
    FakeElements e;
    GObj o(e);
    ASSERT_EQ(o.TagCount(), 2);
    EXPECT_EQ(o.UVCell(), nullptr);
    o.DefaultTags();
    EXPECT_EQ(SetSuggestOf(o), 0);
}

TEST(GObjCell, StatTagFindNamesTheTagsOfSet568)
{
    // The search is case-sensitive and gives -1 for an unknown or null name. The set number is
    // written in all cases, also when nothing is found.
    const struct {
        const char* name;
        int index;
    } cases[] = {{"UV", 1}, {"SetSuggest", 0}, {"uv", -1}, {"Active", -1}, {"", -1}, {nullptr, -1}};
    for (const auto& c : cases) {
        int number = 0;
        EXPECT_EQ(GObj::StatTagFind568(c.name, number), c.index) << (c.name ? c.name : "null");
        EXPECT_EQ(number, 568);
    }
}

TEST(GObjCell, DefaultTagsResetsUVThenSetSuggest)
{
    WithUVOpt uv;
    FakeElements e;
    GObj o(e);
    TestUVOpt* opt = dynamic_cast<TestUVOpt*>(o.UVCell());
    ASSERT_NE(opt, nullptr);
    opt->SetSizeU(5.0);
    o.SetSuggestCell()->IntM() = 3;
    // Clears the dirty flags left by the edits above, so that the flag seen after DefaultTags must
    // come from DefaultTags.
    o.Refresh();
    ASSERT_FALSE(o.TagAt(0)->IsDirty());
    o.DefaultTags();
    EXPECT_EQ(opt->SizeU(), 1.0);
    EXPECT_EQ(SetSuggestOf(o), 0);
    EXPECT_TRUE(o.TagAt(0)->IsDirty());
    opt->SetSizeU(7.0);
    o.UVDefault();
    EXPECT_EQ(opt->SizeU(), 1.0);
}

// ---- the choice's base answers ----

TEST(ChoiceBase, OneTagAndTheBaseAnswers)
{
    Choice c;
    ASSERT_EQ(c.TagCount(), 1);
    EXPECT_STREQ(c.TagAt(0)->Name().Text(), "SetSuggest");
    EXPECT_EQ(SetSuggestOf(c), 0);
    c.SetSuggestCell()->IntM() = 2;
    c.DefaultTags();
    EXPECT_EQ(SetSuggestOf(c), 0);
    c.AllocTags();
    EXPECT_EQ(c.TagCount(), 1);

    EXPECT_EQ(c.CalcSuggestSelMethod(), 0);
    BBox2D<double, false> box;
    // Filled with recognisable values to show that the answer false leaves the caller's box as it
    // was.
    box.set = true;
    box.min = Vec2<double>(1, 2);
    RecViewport v;
    EXPECT_FALSE(c.CalcVptBox(box, v));
    EXPECT_TRUE(box.set);
    EXPECT_EQ(box.min, Vec2<double>(1, 2));
    EXPECT_FALSE(c.IsSuggestNecessary());
    EXPECT_FALSE(c.IsTool());
    EXPECT_EQ(c.StartNote(), nullptr);
    EXPECT_STREQ(c.SuggestNoteA(), "Parent Object must be linked!");
    EXPECT_EQ(c.SuggestNoteB(), nullptr);
    EXPECT_EQ(c.Tool(), nullptr);
    EXPECT_EQ(c.ToolM(), nullptr);
    EXPECT_EQ(c.PanelM(), nullptr);
    RecScene scene;
    EXPECT_EQ(c.Mouse(scene), 0);
}

TEST(ChoiceBase, OnlyNoParentIsAValidSuggestion)
{
    Choice c;
    SSlave<Wrap> none;
    EXPECT_TRUE(c.IsSuggestValid(none));
    // This handle outlives its node. The node empties its handles when it goes, so afterwards it
    // counts as no parent, just like the one never set.
    SSlave<Wrap> gone;
    {
        Wrap node;
        SSlave<Wrap> live = node.Handle();
        EXPECT_FALSE(c.IsSuggestValid(live));
        gone = node.Handle();
    }
    EXPECT_TRUE(c.IsSuggestValid(gone));
}

// ---- reading the host ----

TEST(GObjAlloc, GroupsNeedCurvesAndTopologyNeedsPolygons)
{
    FakeElements e;
    FillHost(e);
    GObj o(e);
    // Asks for groups and topology without the curves and polygons they are made from. Nothing is
    // read on their behalf, so the object stays empty.
    o.Alloc(false, true, false, false, true, false);
    EXPECT_EQ(o.m_curs.curs.Count(), 0);
    EXPECT_EQ(o.m_groups.groups.Count(), 0);
    EXPECT_EQ(o.m_polys.pols.Count(), 0);
    EXPECT_EQ(o.m_polys.polTopo.pntPolI.Count(), 0);
    EXPECT_TRUE(o.IsEmpty());
    // The flag form under the same bits.
    o.Alloc(OBJ_ALLOC_GROUPS | OBJ_ALLOC_TOPO);
    EXPECT_EQ(o.m_groups.groups.Count(), 0);
    EXPECT_EQ(o.m_polys.polTopo.pntPolI.Count(), 0);
    EXPECT_TRUE(o.IsEmpty());

    o.Alloc(OBJ_ALLOC_CURS | OBJ_ALLOC_GROUPS);
    EXPECT_EQ(o.m_curs.curs.Count(), 1);
    EXPECT_EQ(o.m_groups.groups.Count(), 1);
    EXPECT_EQ(o.m_polys.pols.Count(), 0);
    EXPECT_FALSE(o.IsEmpty());
    // Curves read again replace the groups of the old ones.
    o.Alloc(OBJ_ALLOC_CURS | OBJ_ALLOC_GROUPS);
    EXPECT_EQ(o.m_curs.curs.Count(), 1);
    EXPECT_EQ(o.m_groups.groups.Count(), 1);
    // Reading curves without asking for groups still drops the old groups, which would otherwise
    // refer to the replaced curves.
    o.Alloc(OBJ_ALLOC_CURS);
    EXPECT_EQ(o.m_groups.groups.Count(), 0);
}

// Polygons pile up over repeated reads while curves are replaced. The topology must be rebuilt for
// the whole list each time: two reads of two faces give 4 polygons, and each point is still listed
// once per use.
TEST(GObjAlloc, RepeatedAllocationKeepsSingleIncidences)
{
    FakeElements e;
    FillHost(e);
    for (bool flagForm : {false, true}) {
        SCOPED_TRACE(flagForm ? "flags" : "six flags");
        GObj o(e);
        for (int run = 0; run < 2; ++run) {
            if (flagForm) o.Alloc(OBJ_ALLOC_POLYS | OBJ_ALLOC_TOPO);
            else o.Alloc(false, false, true, false, true, false);
        }
        // Each read appends the host's faces again.
        EXPECT_EQ(o.m_polys.pols.Count(), 4);
        ExpectSingleIncidences(o.m_polys);
    }
    // A fresh object, since the helper would otherwise append to the polygons already read.
    GObj o(e);
    EXPECT_TRUE(o.AllocObjectTopo(false));
    EXPECT_EQ(o.m_curs.curs.Count(), 1);
    EXPECT_EQ(o.m_polys.pols.Count(), 2);
    ExpectSingleIncidences(o.m_polys);
    // The square and the triangle meet at points 1 and 2.
    const int p1 = 1;
    EXPECT_EQ(o.m_polys.polTopo.pntPolI[p1]->m_count, 2);
}

namespace {
// Volumes that count what was built and freed.
struct VolumeLog {
    static int& Built()
    {
        static int n = 0;
        return n;
    }
    static int& Freed()
    {
        static int n = 0;
        return n;
    }
    // The "volumes" are really an int behind a cast pointer. That works as long as nothing looks
    // inside, and Free has to cast back to int before the delete.
    static CVolumes* Alloc(Elements&, bool) { return reinterpret_cast<CVolumes*>(new int(++Built())); }
    static void Free(CVolumes* v)
    {
        ++Freed();
        delete reinterpret_cast<int*>(v);
    }
    static int Count(const CVolumes&) { return 1; }
};
}  // namespace

TEST(GObjAlloc, VolumesResetGeomAndTheDestructor)
{
    // The counters live as long as the program, so they are reset in case the test runs more than
    // once.
    VolumeLog::Built() = VolumeLog::Freed() = 0;
    // Returns the functions in place before, which are put back at the end.
    const GObj::VolumesFns prev = GObj::SetVolumesFns({&VolumeLog::Alloc, &VolumeLog::Free, &VolumeLog::Count});
    FakeElements e;
    FillHost(e);
    {
        GObj o(e);
        // With both flags off the volumes are built without reading curves; volumes alone are
        // enough for the object not to be empty.
        EXPECT_TRUE(o.AllocVolumesUV(false, false));
        EXPECT_EQ(o.VolumeCount(), 1);
        EXPECT_EQ(o.m_curs.curs.Count(), 0);
        EXPECT_FALSE(o.IsEmpty());
        // Built again: the old volumes go first.
        EXPECT_TRUE(o.AllocVolumesUV(true, true));
        EXPECT_EQ(VolumeLog::Freed(), 1);
        EXPECT_EQ(o.m_curs.curs.Count(), 1);

        o.Alloc(true, true, true, false, true, false);
        o.ResetGeom();
        EXPECT_EQ(VolumeLog::Freed(), 2);
        // ResetGeom frees the second volumes and clears all geometry, but the two tags stay, so
        // the object can be filled again.
        EXPECT_TRUE(o.IsEmpty());
        EXPECT_EQ(o.m_curs.pnts.Count(), 0);
        EXPECT_EQ(o.m_groups.groups.Count(), 0);
        EXPECT_EQ(o.m_groups.segCur.m_count, 0);
        EXPECT_EQ(o.TagCount(), 2);
        o.Alloc(OBJ_ALLOC_VOLUMES);
        EXPECT_EQ(VolumeLog::Built(), 3);
    }
    // Three built, three freed: one by the rebuild, one by ResetGeom and one by the destructor.
    EXPECT_EQ(VolumeLog::Freed(), 3);
    GObj::SetVolumesFns(prev);
}

// ---- the node: parent system, refresh, parent links ----

TEST(GObjNode, ParentCSysOfAFreeAWrappedAndAChildObject)
{
    FakeElements e;
    GObj o(e);
    // Without a node the object answers a ground system in which J is the Z axis and K the Y axis.
    const CSys<double> ground = o.ParentCSys();
    EXPECT_EQ(ground.I, V3(1, 0, 0));
    EXPECT_EQ(ground.J, V3(0, 0, 1));
    EXPECT_EQ(ground.K, V3(0, 1, 0));
    EXPECT_EQ(ground.origin, V3(0, 0, 0));

    RecScene scene;
    RecWrap node(&scene, "obj"), parent(&scene, "parent"), root(&scene, "root");
    // Wrapping links both ways: the object knows its node and the node its object.
    node.WrapObj(&o);
    EXPECT_EQ(o.m_wrap.Obj(), &node);
    EXPECT_EQ(node.GObjM(), &o);
    EXPECT_EQ(node.m_kind, 3);
    // A node without a parent answers with its own system.
    node.m_cs.origin = V3(5, 5, 5);
    EXPECT_EQ(o.ParentCSys().origin, V3(5, 5, 5));
    // Node systems are world systems: the parent's is taken as it is, not carried through its own
    // parent.
    parent.m_cs.origin = V3(1, 2, 3);
    parent.m_cs.I = V3(0, 1, 0);
    parent.m_cs.J = V3(-1, 0, 0);
    // This shift of 10 must not turn up in the result. If the parent were carried through the
    // root, the x of 1 would move by it.
    root.m_cs.origin = V3(10, 0, 0);
    parent.m_parent = root.Handle();
    node.m_parent = parent.Handle();
    const CSys<double> cs = o.ParentCSys();
    EXPECT_EQ(cs.origin, V3(1, 2, 3));
    EXPECT_EQ(cs.I, V3(0, 1, 0));
    EXPECT_EQ(cs.J, V3(-1, 0, 0));
    // Unwrapping has to clear the object's link as well, or it would go on asking a node that no
    // longer holds it.
    node.WrapObj(nullptr);
    EXPECT_EQ(o.m_wrap.Obj(), nullptr);
    EXPECT_EQ(node.m_kind, 0);
}

TEST(GObjNode, AnObjectLeavesWithItsNode)
{
    FakeElements e;
    GObj o(e);
    // Declared outside the block so that it can be looked at after the node is gone. The node does
    // not own the object, which lives on without a node.
    SSlave<Wrap> handle;
    {
        Wrap node;
        node.WrapObj(&o);
        handle = node.Handle();
        EXPECT_EQ(handle.Obj(), &node);
        EXPECT_EQ(node.ThisSM(), node.ThisSL());
    }
    EXPECT_EQ(handle.Obj(), nullptr);
    EXPECT_EQ(o.m_wrap.Obj(), nullptr);
}

namespace {

// An object that links itself to the suggested parent, or whose node takes the parent's system.
class LinkObj : public GObj {
public:
    LinkObj(Elements& e, bool linkMe, int owner) : GObj(e), m_link(linkMe), m_owner(owner) {}
    bool IsLinkMe() const override { return m_link; }
    int CSysOwner() const override { return m_owner; }
    bool m_link;
    int m_owner;
};

// A focused object in a wrap under a scene, with a suggested parent and an old parent.
struct Linked : ::testing::Test {
    // Members are made in this order and destroyed in reverse: the scene and the log come first
    // because the nodes use them, and the elements come before the objects built on them.
    RecScene scene;
    Log log;
    RecWrap node{&scene, "obj", &log}, suggest{&scene, "suggest", &log}, old{&scene, "old", &log};
    FakeElements e;
    LinkObj obj{e, true, 2};
    GObj other{e};
    void SetUp() override
    {
        node.WrapObj(&obj);
        suggest.WrapObj(&other);
        scene.SetFocus(&obj, &suggest);
        // Linking needs an open undo step. The log is emptied afterwards, so the tests see just
        // the entries of their own actions.
        scene.undo.Begin("Mouse", "");
        scene.undo.log.clear();
    }
};

}  // namespace

TEST_F(Linked, TheSuggestedParentReplacesTheOldOne)
{
    // The LightWave build refreshes without linking, so another build has to be set.
    HostBuild c4d(SysIO::HostBuild_Cinema4D);
    node.m_parent = old.Handle();
    obj.Dirty();
    obj.Refresh();
    // The old parent is left before the new one is joined. Each of the two moves reports both
    // nodes it touches to the undo step: obj and old, then suggest and obj.
    EXPECT_EQ(log, (Log{"obj Detach", "suggest Attach obj"}));
    EXPECT_EQ(scene.undo.log, (Log{"node obj", "node old", "node suggest", "node obj"}));
    EXPECT_EQ(node.m_parent.Obj(), &suggest);
    EXPECT_FALSE(obj.IsDirty());

    // Under the suggested parent already (equal node): nothing changes.
    log.clear();
    obj.Dirty();
    // True means that there is nothing left to do, not that something was changed.
    EXPECT_TRUE(obj.RefreshLinkToParent());
    EXPECT_TRUE(log.empty());
    // Without a parent the node is attached.
    node.m_parent = static_cast<const Wrap*>(nullptr);
    EXPECT_TRUE(obj.RefreshLinkToParent());
    EXPECT_EQ(log, (Log{"suggest Attach obj"}));
}

TEST_F(Linked, NoLinkWithoutDirtFocusUndoOrWish)
{
    HostBuild c4d(SysIO::HostBuild_Cinema4D);
    // Refreshing with the wish switched off makes the object clean without linking it.
    obj.m_link = false;
    obj.Refresh();
    obj.m_link = true;
    // False means that a condition is missing: dirt, an open step or the focus. True comes back
    // when the conditions hold but there is no suggestion or no wish to link.
    EXPECT_FALSE(obj.RefreshLinkToParent());  // clean
    obj.Dirty();
    scene.undo.End("");
    EXPECT_FALSE(obj.RefreshLinkToParent());  // no open step
    // Opens a step again, so that the next case fails for the focus alone.
    scene.undo.Begin("Mouse", "");
    scene.SetFocus(&other, &suggest);
    EXPECT_FALSE(obj.RefreshLinkToParent());  // not focused
    scene.SetFocus(&obj, nullptr);
    EXPECT_TRUE(obj.RefreshLinkToParent());  // no suggestion: nothing to do
    scene.SetFocus(&obj, &suggest);
    obj.m_link = false;
    EXPECT_TRUE(obj.RefreshLinkToParent());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(node.m_parent.Obj(), nullptr);
}

TEST_F(Linked, TheLightWaveBuildAndAnUnwrappedObjectRefreshLikeAPlainCell)
{
    // Owner 1 and an old parent are set so that a refresh taking the wrong path would leave an
    // entry in the log.
    obj.m_owner = 1;
    node.m_parent = old.Handle();
    // The wrapped case has to run first, since the second one takes the object out of its node for
    // good.
    for (bool wrapped : {true, false}) {
        SCOPED_TRACE(wrapped ? "LightWave" : "unwrapped");
        HostBuild build(wrapped ? SysIO::HostBuild_LightWave : SysIO::HostBuild_Cinema4D);
        if (!wrapped) node.WrapObj(nullptr);
        // Marks the tags dirty too. The plain refresh has to clean them along with the object.
        obj.DirtyRecur();
        ASSERT_TRUE(obj.TagAt(0)->IsDirty());
        obj.Refresh();
        EXPECT_FALSE(obj.IsDirty());
        EXPECT_FALSE(obj.TagAt(0)->IsDirty());
        EXPECT_FALSE(obj.RefreshLinkToParent());
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(scene.undo.log.empty());
        EXPECT_EQ(node.m_parent.Obj(), &old);
    }
}

TEST_F(Linked, AFocusedObjectOwnedByItsParentTakesTheParentsSystem)
{
    HostBuild max(SysIO::HostBuild_Max);
    // Linking is switched off, so the single log entry comes from the system being passed on.
    obj.m_link = false;
    obj.m_owner = 1;
    node.m_parent = old.Handle();
    old.m_cs.origin = V3(4, 5, 6);
    obj.Dirty();
    obj.Refresh();
    // The node gets the parent's system through the host call, and the 0 is that call's second
    // argument, false.
    EXPECT_EQ(log, (Log{"obj SetNodeCSys 0"}));
    EXPECT_EQ(node.m_set_cs.origin, V3(4, 5, 6));
    // Owner 2 (nobody), or not focused: the node keeps its system.
    log.clear();
    obj.m_owner = 2;
    obj.Dirty();
    obj.Refresh();
    obj.m_owner = 1;
    scene.SetFocus(&other, nullptr);
    obj.Dirty();
    obj.Refresh();
    EXPECT_TRUE(log.empty());
}

// With true, the value goes from 0 to 1 if the focused object has no usable suggestion; other
// values are kept. With false it goes back to 0. Without focus, or in the LightWave build, neither
// form changes it.
TEST_F(Linked, RefreshSetSuggest)
{
    HostBuild c4d(SysIO::HostBuild_Cinema4D);
    // A suggestion that wraps an object: stays 0.
    obj.RefreshSetSuggest(true);
    EXPECT_EQ(SetSuggestOf(obj), 0);
    // No suggestion, or one that wraps nothing: 1, the tag left clean.
    for (bool emptyNode : {false, true}) {
        obj.SetSuggestCell()->IntM() = 0;
        scene.SetFocus(&obj, emptyNode ? &old : nullptr);
        // Cleans the tag after the reset to 0, so the check below shows that the step to 1 does
        // not make it dirty.
        obj.Refresh();
        obj.RefreshSetSuggest(true);
        EXPECT_EQ(SetSuggestOf(obj), 1);
        EXPECT_FALSE(obj.TagAt(0)->IsDirty());
    }
    obj.SetSuggestCell()->IntM() = 2;
    obj.RefreshSetSuggest(true);
    EXPECT_EQ(SetSuggestOf(obj), 2);
    obj.RefreshSetSuggest(false);
    EXPECT_EQ(SetSuggestOf(obj), 0);
    // Unlike the step to 1, the way back to 0 marks the tag as changed.
    EXPECT_TRUE(obj.TagAt(0)->IsDirty());
    // Not focused: nothing.
    scene.SetFocus(&other, nullptr);
    obj.RefreshSetSuggest(true);
    EXPECT_EQ(SetSuggestOf(obj), 0);
    // LightWave: nothing at all.
    HostBuild lw(SysIO::HostBuild_LightWave);
    scene.SetFocus(&obj, nullptr);
    obj.RefreshSetSuggest(true);
    EXPECT_EQ(SetSuggestOf(obj), 0);
    obj.SetSuggestCell()->IntM() = 3;
    obj.RefreshSetSuggest(false);
    EXPECT_EQ(SetSuggestOf(obj), 3);
}

// ---- scene plumbing ----

TEST(ScenePlumbing, SyncSelEmptiesTheSelectionAndCounts)
{
    RecScene scene;
    Wrap a(&scene);
    scene.SelWrapsM().Move(new SSlave<Wrap>(a.Handle()), 1);
    // Counts the node's own handle and the one in the selection.
    EXPECT_EQ(a.ThisSLC()->Count(), 2);
    scene.SyncSel();
    EXPECT_EQ(scene.SelWrapsC().Count(), 0);
    // Emptying the selection also destroyed the handle it owned.
    EXPECT_EQ(a.ThisSLC()->Count(), 1);
    scene.SyncSel();
    EXPECT_EQ(scene.SelCount(), 2);
}

TEST(ScenePlumbing, UndoFlagAndTheTenLatestSteps)
{
    BUndo undo;
    EXPECT_FALSE(undo.m_open);
    // Twelve steps are begun and ten are kept, so steps 0 and 1 fall out and index 0 is "step 2".
    // Cancelled steps, the even ones, stay in the list like the finished ones.
    for (int i = 0; i < 12; ++i) {
        undo.Begin(("step " + std::to_string(i)).c_str(), "");
        EXPECT_TRUE(undo.m_open);
        if (i % 2) undo.End("KALDO tool adjusted");
        else undo.Cancel();
        EXPECT_FALSE(undo.m_open);
    }
    ASSERT_EQ(undo.StepCount(), 10);
    EXPECT_STREQ(undo.StepName(0), "step 2");
    EXPECT_STREQ(undo.StepName(9), "step 11");
    // An index past the last step gives null.
    EXPECT_EQ(undo.StepName(10), nullptr);
}

TEST(ScenePlumbing, NodeOperationsReportToAnOpenStep)
{
    RecScene scene;
    RecWrap a(&scene, "a"), b(&scene, "b");
    Wrap plain(&scene);
    // A base node stands for no host node.
    EXPECT_FALSE(a.AttachChild(&plain));
    EXPECT_FALSE(plain.DetachFromParent());
    EXPECT_TRUE(a.IsEqual(&a));
    EXPECT_FALSE(a.IsEqual(&b));
    // No step is open yet, so the call leaves no entry in the log.
    a.SetNodeCSys(RecWrap::Identity(), true);
    EXPECT_TRUE(scene.undo.log.empty());
    scene.undo.Begin("Mouse", "");
    a.SetNodeCSys(RecWrap::Identity(), false);
    a.SetNodeCSys(RecWrap::Identity(), true);
    EXPECT_TRUE(a.AttachChild(&b));
    EXPECT_TRUE(b.DetachFromParent());
    // The node has no parent any more: the call answers false and reports nothing, so the log
    // below ends with the first detaching.
    EXPECT_FALSE(b.DetachFromParent());
    EXPECT_EQ(scene.undo.log, (Log{"Begin Mouse", "node a", "node a", "node b", "node b", "node a"}));
}

namespace {
// Elements and objects that log their destruction.
struct DyingElements : FakeElements {
    // Must be set before the object dies, because the destructor writes through it without a
    // check.
    Log* log = nullptr;
    ~DyingElements() override { log->push_back("elements"); }
};
struct DyingObj : GObj {
    DyingObj(Elements& e, Log& l, const char* n) : GObj(e), log(l), name(n) {}
    // Runs before the base destructor, so the entry marks the start of the object's end.
    ~DyingObj() override { log.push_back(name); }
    Log& log;
    const char* name;
};
}  // namespace

// The snapshot and the edited object are built on the input elements and refer to them, so the
// elements have to go last.
TEST(ScenePlumbing, EditMeshDeletesInItsOrder)
{
    Log log;
    FakeElements hostOfShared;
    GObj shared(hostOfShared);
    Wrap node;
    {
        EditMesh edit(node);
        EXPECT_EQ(edit.SnapObjDefer().Obj(), nullptr);  // no input elements yet (LightWave makes none)
        DyingElements* in = new DyingElements();
        in->log = &log;
        edit.m_elem.SetObj(in);
        edit.m_downCSys.SetObj(new CSys<double>(RecWrap::Identity()));
        edit.m_editObj.SetObj(new DyingObj(*in, log, "edit"));
        // A link rather than ownership: it raises the count of shared to 2, and the edit leaves
        // shared alive when it ends.
        edit.m_edited = &shared;
        // The snapshot is made on the first request, over the input elements, and kept: the next
        // request returns the same object.
        GObj* snap = edit.SnapObjDefer().Obj();
        ASSERT_NE(snap, nullptr);
        EXPECT_EQ(&snap->m_elem, in);
        EXPECT_EQ(edit.SnapObjDefer().Obj(), snap);
        // Replaces the snapshot just made by one that logs its end.
        edit.m_snapObj.SetObj(new DyingObj(*in, log, "snap"));
        EXPECT_EQ(shared.ThisSLC()->Count(), 2);
    }
    EXPECT_EQ(log, (Log{"snap", "edit", "elements"}));
    EXPECT_EQ(shared.ThisSLC()->Count(), 1);
}

TEST(ScenePlumbing, APointPickHasOnlyItsItem)
{
    PntPick<double> p(4);
    const PolPick<double> src(7, 2, 1, 0.5);
    // The source has item 7, so the 4 below proves that nothing was taken over.
    p.Copy(src);  // another family: nothing changes
    EXPECT_EQ(p.ItemI(), 4);
    p.Copy(PntPick<double>(7));
    EXPECT_EQ(p.ItemI(), 7);
    EXPECT_EQ(p.m_ih, -1);
    EXPECT_EQ(p.EdgI(), -1);
    // A point pick has no edge, so both setters are ignored and the getters keep their unset
    // values: -1 for the point and the largest double for the parameter.
    p.SetEdgPntI(1);
    p.SetEdgT(0.25);
    EXPECT_EQ(p.EdgPntI(), -1);
    EXPECT_EQ(p.EdgT(), 1.7976931348623157e308);
    EXPECT_FALSE(p.IsEdgPntI());
    EXPECT_FALSE(p.IsEdgT());
    EXPECT_TRUE(p.IsPntPick());
    // The clone is a new object, owned and deleted by the holder.
    SObject<GeomPick<double>> c(p.Clone());
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->IsPntPick());
    EXPECT_EQ(c->ItemI(), 7);
    EXPECT_TRUE(p.IsEqualItem(*c));
    // Both have item 7, but a polygon and a point are never the same item.
    EXPECT_FALSE(p.IsEqualItem(src));
}
