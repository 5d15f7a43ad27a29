// Scene nodes: kinds, handles, undo reports, the edit system, the parent's geometry, the objects a
// change affects, collapsing, converting and cleaning up over the recording host's node tree, and
// the edit mesh's objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/mesh/CVolumes.h"
#include "core/scene/CleanupCmd.h"
#include "core/scene/EditMesh.h"
#include "core/scene/Wrap.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"

namespace {

using V3 = Vec3<double>;
using Log = std::vector<std::string>;

// For its scope the host build is host (the previous one back afterwards).
class HostBuildGuard {
public:
    explicit HostBuildGuard(SysIO::e_HostBuild host) : m_prev(TheTestSysIO().hostBuild)
    {
        TheTestSysIO().hostBuild = host;
    }
    ~HostBuildGuard() { TheTestSysIO().hostBuild = m_prev; }
    HostBuildGuard(const HostBuildGuard&) = delete;
    HostBuildGuard& operator=(const HostBuildGuard&) = delete;

private:
    SysIO::e_HostBuild m_prev;
};

// A modifier that has no geometry of its own.
class PureModifier : public TestToolObj {
public:
    bool IsBuild() const override { return false; }
    bool IsModify() const override { return true; }
};

CSys<double> Frame(const V3& origin)
{
    CSys<double> cs = CSys<double>::World();
    cs.I = V3(0, 1, 0);
    cs.J = V3(-1, 0, 0);
    cs.origin = origin;
    return cs;
}

Container<SSlave<Wrap>> Handles(std::initializer_list<Wrap*> ws)
{
    Container<SSlave<Wrap>> out;
    for (Wrap* w : ws) out.Move(new SSlave<Wrap>(w->Handle()), 4);
    return out;
}

std::vector<std::string> Names(const Container<SSlave<Wrap>>& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i] && list[i]->Obj() ? RecWrap::NameOf(*list[i]->Obj()) : "");
    return out;
}

// A triangle in a node's mesh.
void AddTriangle(FakeElements& mesh, const V3& at)
{
    const int a = mesh.AddPnt(at), b = mesh.AddPnt(at + V3(1, 0, 0)), c = mesh.AddPnt(at + V3(0, 1, 0));
    mesh.AddElem({a, b, c}, FakeElements::Face);
}

}  // namespace

TEST(Wrap, KindsHandlesAndDeletion)
{
    RecScene scene;
    {
        Wrap none(&scene);
        EXPECT_EQ(none.m_kind, 0);
        TestToolObj obj;
        TestKaldoObj kaldo;
        Wrap o(&scene, &obj), k(&scene, &kaldo);
        EXPECT_EQ(o.m_kind, 3);
        EXPECT_EQ(k.m_kind, 4);
        EXPECT_EQ(o.GObjC(), &obj);
        EXPECT_EQ(k.GObjP(), &kaldo);
        EXPECT_EQ(kaldo.m_wrap.Obj(), &k);
    }
    SSlave<Wrap> gone;
    {
        RecWrap w(&scene, "w");
        gone = w.Handle();
        EXPECT_EQ(gone.Obj(), &w);
    }
    EXPECT_EQ(gone.Obj(), nullptr);
    EXPECT_FALSE(Wrap::DeleteNode(gone));

    RecWrap* a = scene.AddNode("a");
    EXPECT_TRUE(Wrap::DeleteNode(a->Handle()));
    EXPECT_EQ(scene.undo.log, (Log{"deleted a"}));
    a->m_valid = false;
    EXPECT_FALSE(Wrap::DeleteNode(a->Handle()));
    EXPECT_EQ(scene.undo.log.size(), 1u);
}

// SetNodeCSys reports only with the step open and notify set; re-parenting reports both nodes.
TEST(Wrap, UndoReportsOfNodeChanges)
{
    struct Case {
        bool open, notify;
        size_t reports;
    } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 0}, {true, true, 1}};
    for (const Case& c : cases) {
        RecScene scene;
        RecWrap* a = scene.AddNode("a");
        if (c.open) scene.undo.Begin("Mouse", "");
        scene.undo.log.clear();
        a->SetNodeCSys(Frame(V3(1, 2, 3)), c.notify);
        size_t reports = 0;
        for (const std::string& line : scene.undo.log) reports += line == "node a";
        EXPECT_EQ(reports, c.reports) << c.open << c.notify;
        EXPECT_EQ(a->m_set_cs.origin, V3(1, 2, 3));
    }
    RecScene scene;
    RecWrap* p = scene.AddNode("p");
    RecWrap* q = scene.AddNode("q");
    RecWrap* c = scene.AddNode("c", p);
    scene.undo.Begin("Mouse", "");
    ASSERT_TRUE(c->DetachFromParent());
    ASSERT_TRUE(q->AttachChild(c));
    EXPECT_EQ(scene.undo.log, (Log{"Begin Mouse", "node c", "node p", "c Detach", "node q", "node c", "q Attach c"}));
    EXPECT_EQ(c->ParentSL().Obj(), q);
}

// The LightWave build's edit system is the world's whatever the node's; elsewhere the down
// system, then the edited object's own system, then the node's.
TEST(Wrap, EditSystemByBuild)
{
    RecScene scene;
    RecWrap* k = scene.AddObjNode("k", new TestKaldoObj());
    TestKaldoObj& obj = dynamic_cast<TestKaldoObj&>(*k->GObjM());
    k->m_cs = Frame(V3(5, 0, 0));
    {
        HostBuildGuard lw(SysIO::HostBuild_LightWave);
        EXPECT_EQ(k->CalcWrapCSys().origin, V3(0, 0, 0));
        EXPECT_EQ(k->CalcWrapCSys().I, V3(1, 0, 0));
    }
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    EXPECT_EQ(k->CalcWrapCSys().origin, V3(5, 0, 0));
    obj.m_hasCSys = true;
    obj.m_ownCSys.origin = V3(7, 0, 0);
    scene.SetFocus(&obj, nullptr);
    EXPECT_EQ(k->CalcWrapCSys().origin, V3(5, 0, 0));  // not being edited
    scene.FocusP()->m_mode = FOCUS_EDIT;
    EXPECT_EQ(k->CalcWrapCSys().origin, V3(7, 0, 0));
    k->EditMeshM().SetDownCSys(Frame(V3(9, 0, 0)));
    EXPECT_EQ(k->CalcWrapCSys().origin, V3(9, 0, 0));
}

// A modifier brings its building parent; the children of rebuilt objects join, a dead node is
// skipped.
TEST(Wrap, AffectedObjects)
{
    RecScene scene;
    RecWrap* p = scene.AddObjNode("p", new TestToolObj());
    RecWrap* m = scene.AddObjNode("m", new PureModifier(), p);
    RecWrap* c = scene.AddObjNode("c", new TestToolObj(), p);
    RecWrap* d = scene.AddObjNode("d", new TestToolObj(), c);
    RecWrap* e = scene.AddObjNode("e", new PureModifier(), d);
    scene.AddNode("plain", p);
    RecWrap* dead = scene.AddObjNode("dead", new TestToolObj());
    dead->m_valid = false;
    Container<SSlave<Wrap>> builds, modifs;
    const Container<SSlave<Wrap>> given = Handles({m, dead, m});
    ASSERT_TRUE(Wrap::CalcIncidBuildModif(builds, modifs, given));
    EXPECT_EQ(Names(builds), (std::vector<std::string>{"p", "c", "d"}));
    EXPECT_EQ(Names(modifs), (std::vector<std::string>{"m", "e"}));
    (void)e;
}

namespace {

// root <- p (a parametric object with a modifier m and a plain child c) and a product mesh object
// k; the world frames and materials are set apart.
struct CollapseTree {
    RecScene scene;
    RecWrap* root;
    RecWrap* p;
    RecWrap* m;
    RecWrap* c;
    RecWrap* k;
    CollapseTree()
    {
        root = scene.AddNode("root");
        p = scene.AddObjNode("p", new TestToolObj(), root);
        m = scene.AddObjNode("m", new PureModifier(), p);
        c = scene.AddNode("c", p);
        k = scene.AddObjNode("k", new TestKaldoObj());
        p->m_cs = Frame(V3(1, 2, 3));
        c->m_cs = Frame(V3(4, 5, 6));
        p->m_mesh.AddMatNameUniq("Brick", V3(0.5, 0.25, 0), 4);
        AddTriangle(p->m_mesh, V3(0, 0, 0));
        scene.undo.log.clear();
    }
    RecWrap* Named(const char* name)
    {
        for (int i = 0; i < scene.AllWrapsC().Count(); ++i) {
            RecWrap* r = dynamic_cast<RecWrap*>(scene.AllWrapsC()[i]->Obj());
            if (r && r->m_valid && r->m_name == name && r != p) return r;
        }
        return nullptr;
    }
};

}  // namespace

TEST(WrapCollapse, ObjectsBecomeProductMeshObjectsInTheirPlaces)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    CollapseTree t;
    t.scene.factory = RecScene::Factory::Make;
    Container<SSlave<Wrap>> list = Handles({t.p, t.k});
    Wrap::CollapseToKaldo(list);

    // The product mesh object is rebuilt in place, neither cloned nor deleted.
    EXPECT_TRUE(t.k->m_valid);
    EXPECT_EQ(dynamic_cast<TestKaldoObj*>(t.k->GObjM())->m_tagRefreshes, 1);
    EXPECT_EQ(t.scene.calls, (Log{"factory kaldo p", "delete p", "delete m"}));

    RecWrap* n = t.Named("p");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_kind, 4);
    EXPECT_FALSE(t.p->m_valid);
    EXPECT_EQ(n->ParentSL().Obj(), t.root);
    EXPECT_EQ(t.c->ParentSL().Obj(), n);
    EXPECT_EQ(n->m_set_cs.origin, V3(1, 2, 3));
    EXPECT_EQ(t.c->m_set_cs.origin, V3(4, 5, 6));
    ASSERT_EQ(n->m_mesh.mats.Count(), 1);
    EXPECT_TRUE(n->m_mesh.mats[0]->IsEqual(*t.p->m_mesh.mats[0]));
    // The new object read the replaced node's mesh and its tags followed.
    TestKaldoObj* made = dynamic_cast<TestKaldoObj*>(n->GObjM());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_polys.pols.Count(), 1);
    EXPECT_EQ(made->m_tagRefreshes, 1);
    EXPECT_TRUE(n->m_selected);
    // World frames were restored without notice.
    for (const std::string& line : t.scene.undo.log) EXPECT_EQ(line.find("SetNodeCSys 1"), std::string::npos) << line;
}

// Without a replacement nothing is lost: the object, its children and its modifier stay.
TEST(WrapCollapse, AFailingOrAbsentFactoryLosesNothing)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    for (RecScene::Factory f : {RecScene::Factory::Fail, RecScene::Factory::Absent}) {
        CollapseTree t;
        t.scene.factory = f;
        Container<SSlave<Wrap>> list = Handles({t.p, t.c});
        Wrap::CollapseToKaldo(list);
        EXPECT_TRUE(t.p->m_valid);
        EXPECT_TRUE(t.m->m_valid);
        EXPECT_TRUE(t.c->m_valid);
        EXPECT_EQ(t.c->ParentSL().Obj(), t.p);
        EXPECT_EQ(t.m->ParentSL().Obj(), t.p);
        for (const std::string& line : t.scene.calls) EXPECT_EQ(line.find("delete"), std::string::npos) << line;
        for (const std::string& line : t.scene.undo.log) EXPECT_EQ(line.find("deleted"), std::string::npos) << line;
    }
}

TEST(WrapCollapse, ConvertReplacesByPlainMeshes)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    CollapseTree t;
    t.scene.factory = RecScene::Factory::Make;
    Container<SSlave<Wrap>> list = Handles({t.m});
    Wrap::ConvertToMesh(list);
    EXPECT_EQ(t.scene.calls, (Log{"factory mesh p", "delete p", "delete m"}));
    RecWrap* n = t.Named("p");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_kind, 2);
    EXPECT_EQ(n->ParentSL().Obj(), t.root);
    EXPECT_EQ(t.c->ParentSL().Obj(), n);
    EXPECT_TRUE(n->m_selected);
}

// A modifier that also builds (as a window does): with geometry of its own it is replaced like any
// object; without (a window without shapes) only its parent is, and it goes with the modifiers.
class BuildingModifier : public TestToolObj {
public:
    bool IsModify() const override { return true; }
};

TEST(WrapCollapse, AModifierWithoutGeometryOfItsOwnIsNotReplaced)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        for (const bool collapse : {true, false}) {
            SCOPED_TRACE(collapse);
            RecScene scene;
            scene.factory = RecScene::Factory::Make;
            RecWrap* p = scene.AddObjNode("p", new TestToolObj());
            auto* window = new BuildingModifier();
            if (own) window->m_polys.pnts.AddPoint(V3(1, 2, 3), 1);
            RecWrap* w = scene.AddObjNode("w", window, p);
            Container<SSlave<Wrap>> list = Handles({p});
            if (collapse) Wrap::CollapseToKaldo(list);
            else Wrap::ConvertToMesh(list);
            const std::string kind = collapse ? "kaldo" : "mesh";
            const Log want = own ? Log{"factory " + kind + " p", "factory " + kind + " w", "delete p", "delete w"}
                                 : Log{"factory " + kind + " p", "delete p", "delete w"};
            EXPECT_EQ(scene.calls, want);
            EXPECT_FALSE(p->m_valid);
            EXPECT_FALSE(w->m_valid);
        }
    }
}

TEST(WrapCollapse, CleanupDeletesStrayModifiersButNotInLightWave)
{
    for (SysIO::e_HostBuild host : {SysIO::HostBuild_LightWave, SysIO::HostBuild_Cinema4D}) {
        HostBuildGuard guard(host);
        RecScene scene;
        RecWrap* stray = scene.AddObjNode("stray", new PureModifier());
        RecWrap* b = scene.AddObjNode("b", new TestToolObj());
        RecWrap* under = scene.AddObjNode("under", new PureModifier(), b);
        Container<SSlave<Wrap>> list = Handles({stray, b, under});
        Wrap::CleanupModifiers(list);
        EXPECT_EQ(scene.calls, host == SysIO::HostBuild_LightWave ? Log{} : Log{"delete stray"});
    }
}

// The parent's geometry in this node's system, with a tolerance from the parent's box that never
// falls below 1e-10.
TEST(Wrap, ParentGeometryAndItsTolerance)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    struct Case {
        bool set;
        V3 min, max;
        double tol;
    } cases[] = {
        {false, V3(0, 0, 0), V3(0, 0, 0), 1e-10},  // no box
        {true, V3(1, 1, 1), V3(1, 1, 1), 1e-10},   // a point
        {true, V3(0, 0, 0), V3(3, 4, 0), 5e-4},
        {true, V3(0, 0, 0), V3(1.7976931348623157e308, 1.7976931348623157e308, 0), 1e-10},  // not finite
    };
    for (const Case& c : cases) {
        RecScene scene;
        RecWrap* parent = scene.AddMeshNode("parent");
        RecWrap* child = scene.AddObjNode("child", new TestToolObj(), parent);
        AddTriangle(parent->m_mesh, V3(0, 0, 0));
        parent->m_cs = CSys<double>::World();
        parent->m_cs.origin = V3(1, 0, 0);
        child->m_cs = CSys<double>::World();
        parent->m_box.set = c.set;
        parent->m_box.min = c.min;
        parent->m_box.max = c.max;
        SObject<GObj> out;
        double tol = -1;
        child->CalcParentGObjCs_npol(out, true, tol);
        EXPECT_DOUBLE_EQ(tol, c.tol);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->m_polys.pols.Count(), 1);
        EXPECT_EQ(out->m_polys.pnts.pos[0], V3(1, 0, 0));  // carried from the parent's system
    }
    // Without a parent nothing changes.
    RecScene scene;
    RecWrap* lone = scene.AddObjNode("lone", new TestToolObj());
    SObject<GObj> out;
    double tol = -1;
    lone->CalcParentGObjCs_npol(out, true, tol);
    EXPECT_EQ(tol, -1);
    EXPECT_FALSE(out);
}

// A separate snap object only for a node without an object, or a builder holding a live
// modifier's result; otherwise the node's own object.
TEST(EditMesh, SnapObjectByKind)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    RecScene scene;
    RecWrap* mesh = scene.AddMeshNode("mesh");
    AddTriangle(mesh->m_mesh, V3(0, 0, 0));
    RecWrap* b = scene.AddObjNode("b", new TestToolObj());
    RecWrap* mod = scene.AddObjNode("mod", new PureModifier(), b);

    GObj* snap = mesh->EditMeshM().SnapObjDefer().Obj();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(&snap->m_elem, mesh->EditMeshM().m_elem.Obj());
    EXPECT_EQ(snap->m_polys.pols.Count(), 1);
    EXPECT_EQ(mesh->EditMeshM().SnapObjDefer().Obj(), snap);

    EXPECT_EQ(b->EditMeshM().SnapObjDefer().Obj(), b->GObjM());
    EXPECT_EQ(mod->EditMeshM().SnapObjDefer().Obj(), mod->GObjM());
    b->GObjM()->m_modifier = mod->GObjM();
    GObj* own = b->EditMeshM().SnapObjDefer().Obj();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, b->GObjM());
    // A modifier's link on a non-builder changes nothing.
    mod->GObjM()->m_modifier = b->GObjM();
    EXPECT_EQ(mod->EditMeshM().SnapObjDefer().Obj(), mod->GObjM());
}

// Begin and End around one rebuild: a product mesh object refreshes its tags and its panel map;
// the LightWave build edits nothing through the edit mesh.
TEST(EditMesh, BeginAndEndOfAProductMeshObject)
{
    {
        HostBuildGuard lw(SysIO::HostBuild_LightWave);
        RecScene scene;
        RecWrap* k = scene.AddObjNode("k", new TestKaldoObj());
        EXPECT_EQ(k->EditMeshM().ElemInDefer(), nullptr);
        EXPECT_EQ(k->EditMeshM().Begin(OBJ_ALLOC_POLYS).Obj(), nullptr);
        k->EditMeshM().End();
        EXPECT_EQ(dynamic_cast<TestKaldoObj*>(k->GObjM())->m_mapWrites, 0);
    }
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    RecScene scene;
    RecWrap* k = scene.AddObjNode("k", new TestKaldoObj());
    AddTriangle(k->m_mesh, V3(0, 0, 0));
    TestKaldoObj* obj = dynamic_cast<TestKaldoObj*>(k->GObjM());
    ASSERT_NE(k->EditMeshM().ElemInDefer(), nullptr);
    EXPECT_EQ(k->EditMeshM().Begin(OBJ_ALLOC_POLYS).Obj(), obj);
    EXPECT_EQ(obj->m_polys.pols.Count(), 1);
    EXPECT_EQ(k->EditMeshM().m_edited.Obj(), obj);
    k->EditMeshM().End();
    EXPECT_EQ(obj->m_tagRefreshes, 1);
    EXPECT_EQ(obj->m_mapWrites, 1);
    EXPECT_EQ(k->EditMeshM().m_edited.Obj(), nullptr);

    // A host polygon node edits a new object on its input.
    RecWrap* mesh = scene.AddMeshNode("mesh");
    AddTriangle(mesh->m_mesh, V3(0, 0, 0));
    GObj* edit = mesh->EditMeshM().Begin(OBJ_ALLOC_POLYS).Obj();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit, mesh->EditMeshM().m_editObj.Obj());
    EXPECT_EQ(edit->m_polys.pols.Count(), 1);
    // Plain nodes have nothing to edit.
    EXPECT_EQ(scene.AddNode("plain")->EditMeshM().Begin(OBJ_ALLOC_POLYS).Obj(), nullptr);
}

namespace {

// A unit cube of quads at the origin.
void AddCube(FakeElements& mesh)
{
    for (int i = 0; i < 8; ++i) mesh.AddPnt(V3(i & 1, (i >> 1) & 1, (i >> 2) & 1));
    mesh.AddElem({0, 2, 3, 1}, FakeElements::Face);
    mesh.AddElem({4, 5, 7, 6}, FakeElements::Face);
    mesh.AddElem({0, 1, 5, 4}, FakeElements::Face);
    mesh.AddElem({2, 6, 7, 3}, FakeElements::Face);
    mesh.AddElem({0, 4, 6, 2}, FakeElements::Face);
    mesh.AddElem({1, 3, 7, 5}, FakeElements::Face);
}

// A quad host whose writes never complete.
class FailingQuadElements : public TestQuadElements {
public:
    bool BuildEnd() override
    {
        QuadElem::BuildEnd();
        return false;
    }
};

class FailingWriteScene : public RecScene {
public:
    Elements* NewHostElements() const override { return new FailingQuadElements(); }
};

}  // namespace

// The parent's volumes, carried from its system into the node's.
TEST(Wrap, ParentVolumesInThisNodesSystem)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    RecScene scene;
    RecWrap* parent = scene.AddMeshNode("parent");
    RecWrap* child = scene.AddObjNode("child", new TestToolObj(), parent);
    AddCube(parent->m_mesh);
    parent->m_cs = CSys<double>::World();
    parent->m_cs.origin = V3(1, 0, 0);
    child->m_cs = CSys<double>::World();
    GObj& target = *child->GObjM();
    for (bool transform : {false, true}) {
        ASSERT_TRUE(child->CalcParent_nvol(target, true, transform));
        ASSERT_EQ(target.VolumeCount(), 1);
        BBox<double, false> box;
        target.m_volumes->CalcBox(box);
        ASSERT_TRUE(box.IsValid());
        EXPECT_NEAR(box.min.x, transform ? 1 : 0, 1e-12) << transform;
        EXPECT_NEAR(box.max.x, transform ? 2 : 1, 1e-12) << transform;
    }
    RecWrap* lone = scene.AddObjNode("lone", new TestToolObj());
    EXPECT_FALSE(lone->CalcParent_nvol(*lone->GObjM(), true, true));
}

// The parent's outward cube read by a child whose system turns the same or the other way (y
// mirrored): the volumes stay one closed, outward solid in the child's system, where the cube's
// centre lies inside.
TEST(Wrap, ParentVolumesThroughAMirrorStayOutward)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    CSys<double> mirrored = CSys<double>::World();
    mirrored.J = V3(0, -1, 0);
    const struct Case {
        const char* name;
        bool parentMirrored, childMirrored;
    } cases[] = {{"both right", false, false},
                 {"parent mirrored", true, false},
                 {"child mirrored", false, true},
                 {"both mirrored", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecScene scene;
        RecWrap* parent = scene.AddMeshNode("parent");
        RecWrap* child = scene.AddObjNode("child", new TestToolObj(), parent);
        AddCube(parent->m_mesh);
        parent->m_cs = c.parentMirrored ? mirrored : CSys<double>::World();
        child->m_cs = c.childMirrored ? mirrored : CSys<double>::World();
        GObj& target = *child->GObjM();
        ASSERT_TRUE(child->CalcParent_nvol(target, true, true));
        ASSERT_EQ(target.VolumeCount(), 1);
        CVolumes& v = *target.m_volumes;
        double volume = 0;
        EXPECT_TRUE(IsClosedSolid(*v.objs[0], 1e-9, &volume));
        EXPECT_NEAR(volume, 1.0, 1e-12);
        EXPECT_TRUE(v.IsObjVolume(0));
        const double y = c.parentMirrored == c.childMirrored ? 0.5 : -0.5;
        EXPECT_TRUE(v.CalcPointInside(0, V3(0.5, y, 0.5), 1e-9));
        EXPECT_FALSE(v.CalcPointInside(0, V3(0.5, -y, 0.5), 1e-9));
    }
}

// A write that the host could not complete leaves the node's mesh as it was.
TEST(EditMesh, AnIncompleteWriteChangesNoMesh)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    FailingWriteScene failing;
    RecScene fine;
    for (RecScene* scene : {static_cast<RecScene*>(&failing), &fine}) {
        RecWrap* mesh = scene->AddMeshNode("mesh");
        AddTriangle(mesh->m_mesh, V3(0, 0, 0));
        ASSERT_NE(mesh->EditMeshM().Begin(OBJ_ALLOC_POLYS).Obj(), nullptr);
        scene->undo.log.clear();
        mesh->EditMeshM().End();
        const bool imported = !scene->undo.log.empty() && scene->undo.log.back() == "mesh Import";
        EXPECT_EQ(imported, scene == &fine);
        if (scene == &failing) {
            EXPECT_EQ(mesh->m_mesh.PolCount(), 1);
        }
    }
}

// The collapse command runs as one undo step over the host's selection; the next SyncAll drops the
// wraps of the deleted nodes.
TEST(WrapCollapse, TheCommandCollapsesTheSelectionAsOneStep)
{
    HostBuildGuard c4d(SysIO::HostBuild_Cinema4D);
    CollapseTree t;
    t.scene.factory = RecScene::Factory::Make;
    t.p->m_selected = true;
    CollapseCmd collapse;
    ExecuteSceneCmd(collapse, t.scene);
    const Log& log = t.scene.undo.log;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Begin Cmd");
    EXPECT_EQ(log.back(), "End Collapse");
    EXPECT_NE(std::find(log.begin(), log.end(), "deleted p"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "deleted m"), log.end());
    const int objWraps = t.scene.ObjWrapsC().Count();
    t.scene.SyncAll();
    EXPECT_EQ(t.scene.ObjWrapsC().Count(), objWraps - 2);
    t.scene.SyncSel();
    // The new node alone is selected: the replaced one went with its wrap.
    ASSERT_EQ(t.scene.SelWrapsC().Count(), 1);
    const Wrap* selected = t.scene.SelWrapsC()[0]->Obj();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->m_kind, 4);
    EXPECT_STREQ(RecWrap::NameOf(*selected), "p");
}
