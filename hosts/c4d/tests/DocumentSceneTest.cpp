// The documents' scenes, the object wraps and the host undo, with the adapter started in the
// headless Cinema 4D: wrap kinds and validity, boxes and coordinates, the synchronisation with
// several documents, the node operations, tag and mesh copies, the undo records and groups, and
// the scene commands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/objects/host/BoxObj.h"
#include "core/scene/CleanupCmd.h"
#include "core/scene/GObj.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dUndo.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {

// The tests pass these ids to Add to make plug-in objects, and CreateByClassAsOneStep compares the
// type of a wall made by class name with kWallObjId, so they have to equal the ids the plug-in
// uses.
constexpr Int32 kBoxObjId = 1037406;
constexpr Int32 kKaldoObjId = 1037423;
constexpr Int32 kWallObjId = 1037411;

// Besides its own checks, each test here ends with a leak check: once the fixture is torn down no
// scene and no host allocation may be left.
class C4dDocuments : public C4dPluginFixture {
protected:
    void TearDown() override
    {
        // The base goes first because the two counts must be read after it has let go of the
        // document and its scene; read earlier, they would still include both.
        C4dPluginFixture::TearDown();
        EXPECT_EQ(C4dScene::scenes.Count(), 0);
        EXPECT_EQ(C4dHost::LiveAllocations(), 0);
    }

    // A polygon object of the unit cube [0, 1]^3.
    PolygonObject* AddCube(const char* name)
    {
        auto* op = static_cast<PolygonObject*>(Add(Opolygon, name));
        op->ResizeObject(8, 1);
        // The three low bits of the index are the coordinates: point 5 is binary 101, so it lies
        // at (1, 0, 1).
        for (Int32 i = 0; i < 8; ++i)
            op->GetPointW()[i] = Vector{Float(i & 1), Float((i >> 1) & 1), Float((i >> 2) & 1)};
        // The face at z = 0 in ring order: (0,0,0), (1,0,0), (1,1,0), (0,1,0). In the order 0, 1,
        // 2, 3 its outline would cross itself. The other points belong to no polygon but still
        // count for the box.
        op->GetPolygonW()[0] = CPolygon{0, 1, 3, 2};
        return op;
    }

    // Does not look for an existing wrap of the object, so a second call for the same one gives a
    // duplicate, which CheckFindsBrokenLists relies on. SyncAll makes the host wraps again, so
    // don't use a returned pointer to a plain object's wrap after it.
    C4dWrap* NewWrap(BaseObject* op)
    {
        SSlave<Wrap> h = scene->MoveWrap(new C4dWrap(*scene, doc, op), 16);
        return static_cast<C4dWrap*>(h.Obj());
    }

    // Reports a failed check with its reason but lets the test go on; the answer is returned for
    // callers that want to stop.
    bool SceneOk(const C4dScene& s)
    {
        const char* why = "";
        const bool ok = C4dScene::Check(s, &why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
};

// The names in list order. An empty entry, or one whose wrap is gone, gives "-", so the result
// keeps the list's length and a dead handle shows up in the comparison.
std::vector<std::string> Names(const Container<SSlave<Wrap>>& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i] && list[i]->Obj() ? list[i]->Obj()->Name().Text() : "-");
    return out;
}

// The tag types from first to last; the tests compare the order as well as the set.
std::vector<Int32> TagTypes(const BaseObject* op)
{
    std::vector<Int32> out;
    for (BaseTag* t = op->GetFirstTag(); t; t = t->GetNext()) out.push_back(t->GetType());
    return out;
}

// Appends a tag, so the calls of a test read in the order of the tag list. Two tags given the same
// material number share one Material, which is how TagCopies sets up a texture tag that counts as
// already present.
BaseTag* AddTag(BaseObject* op, Int32 type, const char* name, Int32 material = 0, const char* restriction = "")
{
    BaseTag* t = BaseTag::Alloc(type);
    t->SetName(String(name));
    // Materials by number, made once and kept for the whole run.
    static Material* materials[8] = {};
    // Numbers 1 to 7 name a material; 0, the default, leaves the tag without one.
    if (material > 0 && material < 8) {
        if (!materials[material]) materials[material] = Material::Alloc();
        t->SetMaterial(materials[material]);
    }
    t->GetDataInstance()->SetString(TEXTURETAG_RESTRICTION, String(restriction));
    BaseTag* last = op->GetFirstTag();
    while (last && last->GetNext()) last = last->GetNext();
    // On an object without tags the predecessor is null and the new tag becomes the first.
    op->InsertTag(t, last);
    return t;
}

}  // namespace

// Checks which kind a wrap gets from its object, and that its validity follows the object: the
// wrap outlives a freed object and has to notice that by itself.
TEST_F(C4dDocuments, KindsAndValidity)
{
    BaseObject* poly = AddCube("poly");
    BaseObject* cube = Add(Ocube, "cube");
    BaseObject* circle = Add(Ocircle, "circle");
    BaseObject* null = Add(Onull, "null");
    BaseObject* box = Add(kBoxObjId, "box");
    BaseObject* kaldo = Add(kKaldoObjId, "kaldo");
    struct Case {
        BaseObject* op;
        int kind;
    } cases[] = {{poly, 2}, {cube, 1}, {circle, 0}, {null, 0}, {box, 3}, {kaldo, 4}};
    // Filled in the order of the cases, so the indices further down mean 1 the cube, 3 the null
    // and 4 the box.
    std::vector<C4dWrap*> wraps;
    for (const Case& c : cases) {
        wraps.push_back(NewWrap(c.op));
        EXPECT_EQ(wraps.back()->m_kind, c.kind) << c.op->GetName().ToUtf8();
        EXPECT_TRUE(wraps.back()->IsValid());
    }
    // 245 once for the cube: its wrap made the cache; not for the polygon or the plug-in objects.
    int cubeCommands = 0;
    for (const auto& [command, id] : m_host.modelingCommands) {
        EXPECT_EQ(command, 245);
        EXPECT_NE(id, poly->HostId());
        EXPECT_NE(id, box->HostId());
        // Adds 1 for each command run on the cube; the loop has already ruled out the polygon
        // object and the box.
        cubeCommands += id == cube->HostId();
    }
    EXPECT_EQ(cubeCommands, 1);
    // A plug-in object's wrap leads to the very core object its bridge holds, not to a copy; a
    // host object has none.
    EXPECT_EQ(wraps[4]->GObjP(), &C4dWrap::BridgeOf(box)->GObjM());
    EXPECT_EQ(wraps[1]->GObjP(), nullptr);

    // A link into the cube's cache is no valid wrap.
    C4dWrap* cacheWrap = NewWrap(cube->GetCache());
    EXPECT_FALSE(cacheWrap->IsValid());
    // Freed: invalid; kind 3 whose object plug-in is gone: invalid.
    BaseObject::Free(null);
    EXPECT_FALSE(wraps[3]->IsValid());
    // Asking a dead wrap for its name is allowed and gives an empty one.
    EXPECT_EQ(wraps[3]->Name().Count(), 0);
    // The object itself stays in the document here and loses just its plug-in data, so for kind 3
    // a live host object is not enough to be valid.
    box->DropNodeData();
    EXPECT_FALSE(wraps[4]->IsValid());
    // Invalid wraps may stay in the scene's lists; the check accepts them.
    EXPECT_TRUE(SceneOk(*scene));
}

TEST_F(C4dDocuments, BoxesAndCoordinates)
{
    C4dWrap* null = NewWrap(Add(Onull, "null"));
    // An object without geometry gives a box that is set but has no size, at the origin, so
    // callers get numbers and not an unset box.
    const BBox<double, false> none = null->BoxWorld(nullptr);
    EXPECT_TRUE(none.set);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(none.min[a], 0.0);
        EXPECT_EQ(none.max[a], 0.0);
    }

    PolygonObject* cube = AddCube("cube");
    Matrix m;  // 90 degrees about Y, at (1, 2, 3)
    m.off = Vector{1, 2, 3};
    m.v1 = Vector{0, 0, -1};
    m.v2 = Vector{0, 1, 0};
    m.v3 = Vector{1, 0, 0};
    cube->SetMg(m);
    C4dWrap* w = NewWrap(cube);
    const BBox<double, false> box = w->BoxWorld(nullptr);
    // A point (x, y, z) goes to off + x*v1 + y*v2 + z*v3 = (1 + z, 2 + y, 3 - x). With coordinates
    // from 0 to 1 that spans 1..2, 2..3 and 2..3.
    const double lo[3] = {1, 2, 2}, hi[3] = {2, 3, 3};
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(box.min[a], lo[a], 1e-12);
        EXPECT_NEAR(box.max[a], hi[a], 1e-12);
    }
    // Through the world system: the host's third axis is -Z.
    const CSys<double> world = CSys<double>::World();
    const BBox<double, false> mapped = w->BoxWorld(&world);
    // The object's placement no longer shows in this box: it is the unit cube itself with z
    // negated, so 0..1 turns into -1..0.
    const double wlo[3] = {0, 0, -1}, whi[3] = {1, 1, 0};
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(mapped.min[a], wlo[a], 1e-12);
        EXPECT_NEAR(mapped.max[a], whi[a], 1e-12);
    }

    // Neither unit length nor orthogonal, with very small, very large and negative zero parts: the
    // system must come back exactly, so any normalising or rounding on the way would fail the
    // comparison.
    CSys<double> cs;
    cs.I = Vec3<double>(0.1, 0.2, 0.3);
    cs.J = Vec3<double>(-1e-300, 7, 1.0 / 3);
    cs.K = Vec3<double>(5, -0.0, 1e300);
    cs.origin = Vec3<double>(-4, 1e-7, 2.5);
    w->SetNodeCSys(cs, false);
    EXPECT_TRUE(w->NodeCSys() == cs);
    EXPECT_EQ(cube->GetMg().v3.x, -5.0);
    EXPECT_EQ(cube->GetMg().v3.z, -1e300);
    EXPECT_EQ(cube->GetMg().v1.y, 0.2);
}

// Each open document has its own scene, made when the document is active and ActiveSceneM is asked
// for it; going back to a document finds the scene it had.
TEST_F(C4dDocuments, ScenesFollowTheDocuments)
{
    BaseDocument* second = BaseDocument::Alloc();
    InsertBaseDocument(second);
    C4dScene* other = C4dScene::ActiveSceneM();
    EXPECT_NE(other, scene);
    EXPECT_EQ(other->Document(), second);
    SetActiveDocument(doc);
    EXPECT_EQ(C4dScene::ActiveSceneM(), scene);
    // The lookup by document works although that document is not the active one.
    EXPECT_EQ(C4dScene::FindSceneDefer(second), other);
    EXPECT_EQ(C4dScene::scenes.Count(), 2);

    // Closed: the scene stays, matches nothing, and syncs to nothing.
    SetActiveDocument(second);
    // The command closes the active document, which is why the second one is made active first.
    C4dScene::CMD_CloseScene();
    EXPECT_EQ(C4dScene::scenes.Count(), 2);
    EXPECT_EQ(other->Document(), nullptr);
    other->SyncAll();
    EXPECT_EQ(other->AllWrapsC().Count(), 0);
    EXPECT_EQ(C4dScene::ActiveSceneM(), scene);
    BaseDocument* third = BaseDocument::Alloc();
    InsertBaseDocument(third);
    C4dScene* made = C4dScene::ActiveSceneM();
    // The orphaned scene is not reused for a new document. Its document link is null, so it can't
    // match the third one, and the count grows to 3.
    EXPECT_NE(made, other);
    EXPECT_EQ(C4dScene::scenes.Count(), 3);
}

// Checks what the lists take in: hiding an object leaves out its whole subtree, even a child that
// is itself switched on.
TEST_F(C4dDocuments, SyncAllAndSyncSel)
{
    BaseObject* hidden = Add(Onull, "hidden");
    hidden->SetEditorMode(MODE_OFF);
    BaseObject* under = Add(Onull, "under", hidden);
    under->SetEditorMode(MODE_ON);
    BaseObject* top = Add(Onull, "top");
    BaseObject* box = Add(kBoxObjId, "box");
    Add(Onull, "child", top);
    scene->SyncAll();
    EXPECT_TRUE(SceneOk(*scene));
    // The order is that of the object tree, parent before children: "child" was added last but
    // comes before "box".
    EXPECT_EQ(Names(scene->AllWrapsC()), (std::vector<std::string>{"top", "child", "box"}));
    // The system object's wrap came through its object plug-in.
    EXPECT_EQ(scene->ObjWrapsC().Count(), 1);
    EXPECT_EQ(scene->HostWrapsC().Count(), 2);
    EXPECT_EQ(C4dWrap::BridgeOf(box)->GObjM().m_wrap.Obj(), scene->ObjWrapsC()[0]);

    // All three are active in the host, but the selection list follows the same visibility rule as
    // the full list, so two of them drop out.
    doc->SetActiveObject(hidden, SELECTION_NEW);
    doc->SetActiveObject(under, SELECTION_ADD);
    doc->SetActiveObject(box, SELECTION_ADD);
    scene->SyncSel();
    EXPECT_TRUE(SceneOk(*scene));
    EXPECT_EQ(Names(scene->SelWrapsC()), (std::vector<std::string>{"box"}));

    // Again: the system object's wrap stays, the host wraps are made again.
    const Wrap* kept = scene->ObjWrapsC()[0];
    scene->SyncAll();
    // Handles to a plug-in object's wrap stay good across a synchronisation, as the wrap hangs on
    // the object's core object.
    EXPECT_EQ(scene->ObjWrapsC()[0], kept);
    EXPECT_EQ(scene->AllWrapsC().Count(), 3);
    EXPECT_TRUE(SceneOk(*scene));
}

TEST_F(C4dDocuments, NodeOperations)
{
    BaseObject* parent = Add(kBoxObjId, "parent");
    BaseObject* child = Add(kWallObjId, "child", parent);
    BaseObject* plain = Add(Onull, "plain");
    C4dWrap* p = NewWrap(parent);
    C4dWrap* n = NewWrap(plain);

    // IsHidden is false just when the object is both visible and active.
    EXPECT_TRUE(n->IsHidden());  // visible, not active
    doc->SetActiveObject(plain);
    EXPECT_FALSE(n->IsHidden());
    plain->SetEditorMode(MODE_OFF);
    EXPECT_TRUE(n->IsHidden());
    plain->SetEditorMode(MODE_UNDEF);

    // An empty name is ignored and the old one stays.
    n->SetName(DynamicString<char>(""));
    EXPECT_EQ(plain->GetName().ToUtf8(), "plain");
    // The name ends in a two-byte UTF-8 character, which must survive the way into the host's
    // string and back.
    n->SetName(DynamicString<char>("renamed \xc3\xa9"));
    EXPECT_EQ(std::string(n->Name().Text()), "renamed \xc3\xa9");

    // An object already at the top level has nothing to be detached from: the answer is false and
    // the order in the document is unchanged.
    EXPECT_FALSE(n->DetachFromParent());
    EXPECT_EQ(doc->GetFirstObject(), parent);
    EXPECT_EQ(plain->GetUp(), nullptr);

    // The child plug-in object has no wrap yet: ChildrenSL makes it.
    Container<SSlave<Wrap>> children;
    p->ChildrenSL(children);
    ASSERT_EQ(children.Count(), 1);
    Wrap* c = children[0]->Obj();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_kind, 3);
    EXPECT_EQ(C4dWrap::BridgeOf(child)->GObjM().m_wrap.Obj(), c);
    EXPECT_EQ(c->ParentSL().Obj(), p);
    EXPECT_TRUE(c->IsParent());
    EXPECT_TRUE(c->IsEqual(children[0]->Obj()));
    EXPECT_FALSE(c->IsEqual(p));

    // Attaching also takes the object away from its former parent, so no detach is needed first.
    EXPECT_TRUE(n->AttachChild(c));
    EXPECT_EQ(child->GetUp(), plain);
    EXPECT_EQ(c->ParentSL().Obj(), n);  // a plain parent: its host wrap
    EXPECT_TRUE(c->DetachFromParent());
    // A detached object goes to the front of the top level, ahead of its former parent.
    EXPECT_EQ(doc->GetFirstObject(), child);

    n->DirtyPlatfObj();
    EXPECT_EQ(plain->dirtyFlags, std::vector<Int32>{20});
    // A plain object has no UCS of its own to offer, so the scene's is given.
    EXPECT_EQ(n->NodeUcsDefer(), scene->PrevUcsDefer());

    SSlave<Wrap> copy = n->ClonePlatfNode(4);
    ASSERT_NE(copy.Obj(), nullptr);
    EXPECT_EQ(doc->GetFirstObject()->GetName().ToUtf8(), "renamed \xc3\xa9");
    EXPECT_TRUE(C4dUtilObj::m_ignore_sel_change);
    // Cloning leaves this static flag set. It outlives the test, so it is put back by hand;
    // otherwise later tests would start with it on.
    C4dUtilObj::m_ignore_sel_change = false;
    EXPECT_TRUE(SceneOk(*scene));
}

// The last argument of CopyC4dTags is a mask of tag groups: 1 takes the UVW tags, 8 the texture
// tags and 15 those and the selection tags. Tags outside the mask, like the one of type 5600, are
// left alone.
TEST_F(C4dDocuments, TagCopies)
{
    BaseObject* src = Add(Onull, "src");
    BaseObject* dst = Add(Onull, "dst");
    AddTag(src, Tuvw, "uv1");
    AddTag(src, Tpolyselect, "sel1");
    AddTag(src, Tuvw, "uv2");
    AddTag(src, Ttexture, "tex", 7, "sel1");

    // 8 with a texture tag of the same material and restriction: none added.
    AddTag(dst, Ttexture, "old tex", 7, "sel1");
    AddTag(dst, 5600, "phong");
    C4dWrap::CopyC4dTags(dst, src, 8);
    EXPECT_EQ(TagTypes(dst), (std::vector<Int32>{Ttexture, 5600}));
    EXPECT_EQ(dst->GetFirstTag()->GetDataInstance()->GetString(TEXTURETAG_RESTRICTION).ToUtf8(), "sel1");
    // Another restriction: a copy at the insertion point (the front without a UVW tag).
    dst->GetFirstTag()->GetDataInstance()->SetString(TEXTURETAG_RESTRICTION, String("other"));
    C4dWrap::CopyC4dTags(dst, src, 8);
    EXPECT_EQ(TagTypes(dst), (std::vector<Int32>{Ttexture, Ttexture, 5600}));
    // Both texture tags have the same type, so the name tells that the copy is in front of "old
    // tex".
    EXPECT_EQ(dst->GetFirstTag()->GetName().ToUtf8(), "tex");

    // 15: every UVW, selection and texture tag replaced; the copies first in the source's order.
    AddTag(dst, Tuvw, "old uv");
    AddTag(dst, Tpolyselect, "old sel");
    C4dWrap::CopyC4dTags(dst, src, 15);
    // The texture copy lands right behind the first UVW tag, so the source's uv1, sel1, uv2, tex
    // arrives as uv1, tex, sel1, uv2. The four old tags of these groups are gone.
    EXPECT_EQ(TagTypes(dst), (std::vector<Int32>{Tuvw, Ttexture, Tpolyselect, Tuvw, 5600}));
    std::vector<std::string> names;
    for (BaseTag* t = dst->GetFirstTag(); t; t = t->GetNext()) names.push_back(t->GetName().ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"uv1", "tex", "sel1", "uv2", "phong"}));

    // Three UVW tags in a row all go.
    BaseObject* three = Add(Onull, "three");
    // Neighbouring tags of one type catch a removal loop that steps past the successor of a
    // removed tag: it would leave "b" behind.
    for (const char* n : {"a", "b", "c"}) AddTag(three, Tuvw, n);
    AddTag(three, 5600, "keep");
    // The source has no tags, so the old UVW tags go and nothing replaces them.
    C4dWrap::CopyC4dTags(three, Add(Onull, "empty"), 1);
    EXPECT_EQ(TagTypes(three), std::vector<Int32>{5600});

    // Through the wraps: CopyMaterials merges only the textures.
    C4dWrap* a = NewWrap(three);
    C4dWrap* b = NewWrap(src);
    a->CopyMaterials(*b);
    EXPECT_EQ(TagTypes(three), (std::vector<Int32>{Ttexture, 5600}));
}

// The target starts with other counts and an edge selection of its own, so the test shows that the
// copy replaces the old contents instead of adding to them.
TEST_F(C4dDocuments, MeshCopy)
{
    PolygonObject* src = AddCube("src");
    src->ResizeObject(8, 2);
    src->GetPolygonW()[1] = CPolygon{4, 5, 6, 6};  // a triangle
    // An edge's index is 4 * polygon + side: 1 is side 1 of polygon 0, while 4 and 6 are sides 0
    // and 2 of polygon 1.
    src->EdgeSelection(EDGESELECTIONTYPE_SELECTION).Select(1);
    src->EdgeSelection(EDGESELECTIONTYPE_HIDDEN).Select(4);
    src->EdgeSelection(EDGESELECTIONTYPE_PHONG).Select(6);
    auto* dst = static_cast<PolygonObject*>(Add(Opolygon, "dst"));
    dst->ResizeObject(3, 5);
    // 19 = 4 * 4 + 3 is the last edge of five polygons. After the copy there are two polygons,
    // with edges 0 to 7, so a leftover 19 would point past the mesh.
    dst->EdgeSelection(EDGESELECTIONTYPE_HIDDEN).Select(19);
    C4dWrap::CopyC4dMesh(dst, src);
    // The host's threads must be stopped before the mesh is written, as they may be reading it;
    // once per copy is enough.
    EXPECT_EQ(m_host.stopAllThreadsCalls, 1);
    ASSERT_EQ(dst->GetPointCount(), 8);
    ASSERT_EQ(dst->GetPolygonCount(), 2);
    for (Int32 i = 0; i < 8; ++i) EXPECT_EQ(dst->GetPointR()[i].y, src->GetPointR()[i].y);
    EXPECT_EQ(dst->GetPolygonR()[1].c, 6);
    EXPECT_EQ(dst->GetPolygonR()[1].d, 6);
    for (Int32 t = 0; t < 3; ++t) EXPECT_EQ(dst->EdgeSelection(t).Items(), src->EdgeSelection(t).Items()) << t;
    EXPECT_EQ(dst->messages, std::vector<Int32>{MSG_UPDATE});
    // For a polygon object the function hands back its argument and makes no new object, so the
    // caller must not free the result as a separate one.
    EXPECT_EQ(C4dWrap::ClonePolygonObject(dst), dst);
    EXPECT_EQ(C4dWrap::ClonePolygonObject(nullptr), nullptr);
}

TEST_F(C4dDocuments, UndoRecords)
{
    C4dUndo& undo = scene->C4dUndoM();
    BaseObject* a = Add(Onull, "a");
    BaseObject* b = Add(Onull, "b");
    C4dWrap* wa = NewWrap(a);
    C4dWrap* wb = NewWrap(b);

    struct Expect {
        Int32 type;
        Int32 arg;
    };
    // The (type, argument) pairs of the host's undo records from a given position on. Each part
    // stores the log's size before its step, so earlier records don't matter.
    auto last = [&](std::size_t from) {
        std::vector<std::pair<Int32, Int32>> out;
        for (std::size_t i = from; i < doc->undoLog.size(); ++i)
            out.emplace_back(doc->undoLog[i].type, doc->undoLog[i].arg);
        return out;
    };

    std::size_t at = doc->undoLog.size();
    undo.Begin("move", "");
    wa->SetNodeCSys(CSys<double>::World(), true);
    undo.End("moved");
    EXPECT_EQ(last(at), (std::vector<std::pair<Int32, Int32>>{{40, 1}}));
    // The last index is the step just ended. Its counters are kept by the core, apart from the
    // host's records, and the two are checked side by side.
    EXPECT_EQ(undo.Step(undo.StepCount() - 1)->nodesModified, 1);

    at = doc->undoLog.size();
    undo.Begin("delete", "");
    EXPECT_TRUE(scene->DeleteNode(wb->Handle()));
    undo.End("deleted");
    EXPECT_EQ(last(at), (std::vector<std::pair<Int32, Int32>>{{45, 0}}));
    EXPECT_FALSE(wb->IsValid());
    // Only "a" is left at the top level.
    EXPECT_EQ(doc->GetFirstObject()->GetNext(), nullptr);
    // The host's undo brings the object back, with the wrap's link.
    EXPECT_TRUE(doc->DoUndo(false));
    EXPECT_TRUE(wb->IsValid());
    // The wrap is valid or not as its object enters and leaves the document. The redo also leaves
    // wb invalid, which the last part of this test needs.
    EXPECT_TRUE(doc->DoRedo());
    EXPECT_FALSE(wb->IsValid());

    at = doc->undoLog.size();
    undo.Begin("copy", "");
    wa->ClonePlatfNode(1);
    undo.End("copied");
    EXPECT_EQ(last(at), (std::vector<std::pair<Int32, Int32>>{{44, 0}}));
    EXPECT_EQ(undo.Step(undo.StepCount() - 1)->nodesCreated, 1);

    // An invalid wrap: counted, no record.
    at = doc->undoLog.size();
    undo.Begin("invalid", "");
    undo.WrapNodeWillBeModified(*wb);
    undo.WrapMeshWillBeModified(*wb);
    undo.WrapWillBeDeleted(*wb);
    undo.End("none");
    EXPECT_EQ(doc->undoLog.size(), at);
    EXPECT_EQ(undo.Step(undo.StepCount() - 1)->nodesModified, 1);
    EXPECT_EQ(undo.Step(undo.StepCount() - 1)->meshesModified, 1);
    EXPECT_EQ(undo.Step(undo.StepCount() - 1)->nodesDeleted, 1);
}

// Making an object by class name has to be one undo group in the host, so that a single undo takes
// it back, and a failed attempt must leave no group behind.
TEST_F(C4dDocuments, CreateByClassAsOneStep)
{
    C4dUndo& undo = scene->C4dUndoM();
    const Int32 groups = doc->UndoGroupCount();
    ASSERT_TRUE(C4dScene::CMD_CreateGObj(DynamicString<char>("W1"), DynamicString<char>("WallObj")));
    EXPECT_EQ(doc->UndoGroupCount(), groups + 1);
    const StatUndoOp* step = undo.Step(undo.StepCount() - 1);
    EXPECT_EQ(std::string(step->name.Text()), "CMD_CreateGObj");
    EXPECT_EQ(std::string(step->description.Text()), "WallObj");
    // "E" marks a step that was ended; the cancelled one further down has "C".
    EXPECT_EQ(std::string(step->state.Text()), "E");
    EXPECT_EQ(step->nodesCreated, 1);
    BaseObject* wall = doc->GetFirstObject();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetType(), kWallObjId);
    EXPECT_EQ(wall->GetName().ToUtf8(), "W1");
    EXPECT_EQ(wall->messages, std::vector<Int32>{MSG_MENUPREPARE});
    EXPECT_EQ(scene->ObjWrapsC().Count(), 1);
    EXPECT_TRUE(SceneOk(*scene));
    // One undo removes it.
    EXPECT_TRUE(doc->DoUndo(false));
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    scene->SyncAll();
    EXPECT_EQ(scene->AllWrapsC().Count(), 0);

    // An unknown class: the step opens and closes, nothing is made, the previous step stays.
    EXPECT_TRUE(doc->DoRedo());
    // The redo above put the wall back, so a cancel that wrongly undid the group before it would
    // be seen in the missing wall.
    const int begun = undo.BegunCount();
    EXPECT_FALSE(C4dScene::CMD_CreateGObj(DynamicString<char>("X"), DynamicString<char>("NoSuchObj")));
    EXPECT_EQ(undo.BegunCount(), begun + 1);
    EXPECT_EQ(std::string(undo.Step(undo.StepCount() - 1)->state.Text()), "C");
    EXPECT_FALSE(doc->IsUndoOpen());
    EXPECT_EQ(doc->GetFirstObject(), wall);
    EXPECT_EQ(doc->UndoGroupCount(), groups + 1);

    // The box: "CMD"/"BoxObj" at the top.
    BoxObj::CMD_CreateBox(*C4dScene::ActiveSceneM());
    // The new box goes in front of the wall, so it is now the first object.
    ASSERT_NE(doc->GetFirstObject(), nullptr);
    EXPECT_EQ(doc->GetFirstObject()->GetType(), kBoxObjId);
    EXPECT_EQ(doc->GetFirstObject()->GetName().ToUtf8(), "BoxObj");
    EXPECT_EQ(std::string(undo.Step(undo.StepCount() - 1)->name.Text()), "CMD");
    EXPECT_EQ(std::string(undo.Step(undo.StepCount() - 1)->description.Text()), "BoxObj");
    EXPECT_EQ(doc->UndoGroupCount(), groups + 2);
}

// Cancel closes the step and takes its changes back; Revert takes them back but leaves the step
// open for more changes, as a drag does on each new mouse position.
TEST_F(C4dDocuments, CancelAndRevert)
{
    C4dUndo& undo = scene->C4dUndoM();
    ASSERT_TRUE(C4dScene::CMD_CreateGObj(DynamicString<char>("kept"), DynamicString<char>("BoxObj")));
    const Int32 groups = doc->UndoGroupCount();
    undo.Begin("empty", "");
    // This step recorded nothing, so the host's undo must not run: it would take back the group
    // before it and remove "kept".
    undo.Cancel();
    EXPECT_EQ(doc->UndoGroupCount(), groups);
    ASSERT_NE(doc->GetFirstObject(), nullptr);
    EXPECT_EQ(doc->GetFirstObject()->GetName().ToUtf8(), "kept");

    // A cancelled step with a record is undone.
    C4dWrap* w = NewWrap(Add(Onull, "moved"));
    undo.Begin("moving", "");
    CSys<double> far = CSys<double>::World();
    far.origin = Vec3<double>(9, 9, 9);
    w->SetNodeCSys(far, true);
    undo.Cancel();
    EXPECT_EQ(w->NodeCSys().origin, CSys<double>::World().origin);
    EXPECT_EQ(doc->UndoGroupCount(), groups);

    // Revert after two notices: both back as at Begin, the step still open.
    C4dWrap* v = NewWrap(Add(Onull, "other"));
    CSys<double> start = CSys<double>::World();
    start.origin = Vec3<double>(1, 2, 3);
    // Moved before the step begins, so (1, 2, 3) is the state the revert has to restore, not the
    // world system.
    v->SetNodeCSys(start, false);
    undo.Begin("drag", "");
    w->SetNodeCSys(far, true);
    v->SetNodeCSys(far, true);
    undo.Revert();
    EXPECT_EQ(w->NodeCSys().origin, CSys<double>::World().origin);
    EXPECT_EQ(v->NodeCSys().origin, start.origin);
    EXPECT_TRUE(doc->IsUndoOpen());
    // The revert has used up the earlier records, so this change needs a new one. The host's undo
    // below shows that it was made: w goes back to the origin.
    w->SetNodeCSys(far, true);
    undo.End("dragged");
    EXPECT_TRUE(doc->DoUndo(false));
    EXPECT_EQ(w->NodeCSys().origin, CSys<double>::World().origin);
    EXPECT_EQ(v->NodeCSys().origin, start.origin);
}

TEST_F(C4dDocuments, SelectAllSaveAndLoad)
{
    Add(Onull, "one");
    Add(Onull, "two");
    BaseObject* three = Add(kBoxObjId, "three");
    Matrix m;
    m.off = Vector{1.5, -2, 1e10};
    three->SetMg(m);
    // The command sets the host's selection and also brings the scene's list up to date; no
    // SyncSel is called here.
    C4dScene::CMD_SelectAll();
    AtomArray selection;
    doc->GetSelection(selection);
    EXPECT_EQ(selection.GetCount(), 3);
    EXPECT_EQ(scene->SelWrapsC().Count(), 3);
    EXPECT_TRUE(SceneOk(*scene));
    // SelectNodeInScene alone keeps one object active.
    scene->AllWrapsC()[0]->Obj()->SelectNodeInScene();
    doc->GetSelection(selection);
    EXPECT_EQ(selection.GetCount(), 1);

    const std::string path = m_home / "scene.c4d";
    ASSERT_TRUE(C4dScene::CMD_SaveScene(DynamicString<char>(path.c_str())));
    ASSERT_TRUE(C4dScene::CMD_LoadScene(DynamicString<char>(path.c_str())));
    BaseDocument* loaded = GetActiveDocument();
    ASSERT_NE(loaded, doc);
    C4dScene* ls = C4dScene::ActiveSceneM();
    // Loading opens a new document and makes it active, so it gets a scene of its own and the old
    // one stays with the first document.
    EXPECT_NE(ls, scene);
    ls->SyncAll();
    EXPECT_EQ(Names(ls->AllWrapsC()), (std::vector<std::string>{"one", "two", "three"}));
    // The third object at the top level, as the order is kept through the file.
    BaseObject* t = loaded->GetFirstObject()->GetNext()->GetNext();
    EXPECT_EQ(t->GetType(), kBoxObjId);
    EXPECT_EQ(t->GetMg().off.z, 1e10);
    EXPECT_EQ(t->GetMg().off.x, 1.5);

    // A failed load must not disturb the active document; an empty path is refused the same way.
    EXPECT_FALSE(C4dScene::CMD_LoadScene(DynamicString<char>((path + ".missing").c_str())));
    EXPECT_EQ(GetActiveDocument(), loaded);
    EXPECT_FALSE(C4dScene::CMD_LoadScene(DynamicString<char>("")));
}

TEST_F(C4dDocuments, DropActiveChoice)
{
    scene->DropActiveChoice();
    // Without a focus there is nothing to drop, so the host's action is not touched.
    EXPECT_EQ(doc->GetAction(), 0);
    scene->ReAllocFocus(BoxObj::kShortKey);
    if (!scene->FocusP()) GTEST_SKIP() << "no focus for the box";
    scene->DropActiveChoice();
    EXPECT_EQ(doc->GetAction(), 200000083);
    // A scene command drops the choice first, then runs as one step.
    doc->SetAction(0);
    // The action was put back to 0, so the value seen afterwards comes from this call and not from
    // the drop above.
    CleanupCmd cleanup;
    C4dScene::ExecuteSceneCommand(cleanup, *scene);
    EXPECT_EQ(doc->GetAction(), 200000083);
    const BUndo* undo = scene->UndoC();
    EXPECT_EQ(std::string(undo->StepName(undo->StepCount() - 1)), "Cmd");
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    scene->ResetFocus();
}

TEST_F(C4dDocuments, FuzzSeedsAreDocuments)
{
    const std::string dir = std::string(KALDO_C4D_SOURCE_DIR) + "/fuzz/corpus/C4dWrapFuzz/";
    for (const char* name :
         {"sync_hidden_and_plugin", "kinds", "tags", "nan_huge_names", "bad_indices", "empty", "cut"}) {
        const std::string bytes = ReadTestFile(dir + name);
        ASSERT_FALSE(bytes.empty()) << name;
        BaseDocument* d = ReadDocumentBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        // "cut" is the one seed that must fail to read; the others have to give a document,
        // however odd their contents.
        EXPECT_EQ(d != nullptr, std::string(name) != "cut") << name;
        if (!d) continue;
        // Inserting makes the document the active one, so ActiveSceneM gives its scene. Earlier
        // documents stay open during the loop.
        InsertBaseDocument(d);
        C4dScene* s = C4dScene::ActiveSceneM();
        s->SyncAll();
        s->SyncSel();
        EXPECT_TRUE(SceneOk(*s)) << name;
        // A wrap count is known for two of the seeds; -1 skips the count for the rest, where the
        // scene check alone decides.
        const int wraps = std::string(name) == "sync_hidden_and_plugin" ? 4 : std::string(name) == "kinds" ? 5 : -1;
        if (wraps >= 0) {
            EXPECT_EQ(s->AllWrapsC().Count(), wraps) << name;
        }
    }
}

TEST_F(C4dDocuments, CheckFindsBrokenLists)
{
    BaseObject* op = Add(Onull, "twice");
    NewWrap(op);
    const char* why = "";
    EXPECT_TRUE(C4dScene::Check(*scene, &why));
    // A second wrap of the same object breaks the rule that an object has at most one valid wrap
    // in a scene.
    NewWrap(op);
    EXPECT_FALSE(C4dScene::Check(*scene, &why));
    EXPECT_STREQ(why, "two valid wraps of one object");
    // Synchronised again: one wrap per object.
    scene->SyncAll();
    EXPECT_TRUE(C4dScene::Check(*scene, &why)) << why;
    EXPECT_EQ(scene->AllWrapsC().Count(), 1);
}

TEST_F(C4dDocuments, ChildrenOfAPlainObjectAreWrappedOnce)
{
    BaseObject* top = Add(Onull, "top");
    Add(Opolygon, "mesh", top);
    Add(Onull, "null", top);
    scene->SyncAll();
    ASSERT_EQ(scene->AllWrapsC().Count(), 3);
    // The parent comes first in the list, so index 0 is "top".
    Wrap* w = scene->AllWrapsC()[0]->Obj();
    Container<SSlave<Wrap>> first, again;
    w->ChildrenSL(first);
    w->ChildrenSL(again);
    EXPECT_EQ(Names(first), (std::vector<std::string>{"mesh", "null"}));
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again[0]->Obj(), first[0]->Obj());
    EXPECT_EQ(first[0]->Obj()->m_kind, 2);
    // SyncAll had wrapped both children already; asking for them finds those wraps and adds none.
    EXPECT_EQ(scene->AllWrapsC().Count(), 3);
    EXPECT_TRUE(SceneOk(*scene));
}

TEST_F(C4dDocuments, RevertBringsBackWhatTheStepDeleted)
{
    C4dUndo& undo = scene->C4dUndoM();
    BaseObject* clone = Add(Onull, "clone");
    BaseObject* keep = Add(Onull, "keep");
    C4dWrap* w = NewWrap(clone);
    undo.Begin("drag", "");
    EXPECT_TRUE(scene->DeleteNode(w->Handle()));
    EXPECT_EQ(doc->GetFirstObject(), keep);
    undo.Revert();
    // The very same object is back in its old place before "keep", not a copy, so the wrap's link
    // leads to it again.
    EXPECT_EQ(doc->GetFirstObject(), clone);
    EXPECT_TRUE(w->IsValid());
    undo.End("dragged");
    EXPECT_TRUE(SceneOk(*scene));
}
