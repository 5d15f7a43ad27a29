// MaxWrap: kinds, a deleted node, names, transforms at time 0 and at the current time,
// materials, hierarchy, cloning, the mesh exchange with MaxElements and the node factories.
#include "core/objects/host/BoxObj.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxMaterial.h"
#include "hosts/max/tests/MaxSceneTestSupport.h"

// At and Moved give the same pure translation in the two forms the tests need: the core's double
// coordinate system for calls on a wrap, the host's float matrix for calls on a node.
class MaxWrapTest : public MaxSceneTest {
protected:
    static CSys<double> At(double x, double y, double z)
    {
        CSys<double> cs = CSys<double>::World();
        cs.origin = Vec3<double>(x, y, z);
        return cs;
    }
    static Matrix3 Moved(float x, float y, float z)
    {
        Matrix3 m;
        m.SetRow(3, Point3(x, y, z));
        return m;
    }
};

TEST_F(MaxWrapTest, KindsOfPlainNodes)
{
    // An editable mesh is a host mesh only as the node's own object. Under a modifier the node's
    // object is the stack, which merely converts to a mesh, so the kind becomes convertible.
    const struct {
        const char* what;
        Object* object;
        int kind;
    } cases[] = {
        {"no object", nullptr, Wrap::kKindNone},
        {"an object converting to nothing", maxsim::NewPlainObject(Class_ID(7, 7), GEOMOBJECT_CLASS_ID),
         Wrap::kKindNone},
        {"a convertible object", maxsim::NewConvertibleObject(Cube()), MaxWrap::kKindConvertible},
        {"an editable mesh", maxsim::NewEditableMesh(Cube()), Wrap::kKindHostMesh},
        {"an editable mesh under a modifier", maxsim::NewModifierStack(maxsim::NewEditableMesh(Cube())),
         MaxWrap::kKindConvertible},
    };
    for (const auto& c : cases) {
        MaxWrap w(*scene, Node(L"n", c.object));
        EXPECT_EQ(w.m_kind, c.kind) << c.what;
        // Validity depends on the node having an object, not on the kind: an object that converts
        // to nothing has kind none and is still valid.
        EXPECT_EQ(w.IsValid(), c.object != nullptr) << c.what;
        EXPECT_FALSE(w.IsObjWrap()) << c.what;
        EXPECT_EQ(w.GObjP(), nullptr) << c.what;
    }
}

TEST_F(MaxWrapTest, DeletedNodeAndNames)
{
    INode* a = MeshNode(L"a", Cube());
    INode* b = MeshNode(L"b", Cube());
    MaxWrap wa(*scene, a), wb(*scene, b);
    EXPECT_FALSE(wa.IsEqual(&wb));
    EXPECT_STREQ(wa.Name().Text(), "a");
    // An empty name is ignored and the node keeps its old one.
    wa.SetName(DynamicString<char>(""));
    EXPECT_STREQ(wa.Name().Text(), "a");
    // Wrap names are UTF-8 and node names wide: the bytes c3 af are the one character U+00EF.
    wa.SetName(DynamicString<char>("na\xc3\xafve"));
    EXPECT_STREQ(a->GetName(), L"na\u00efve");

    // The wraps outlive their nodes. From here on they hold no node, and their calls must answer
    // with empty results rather than reach into the host.
    maxsim::DeleteNode(a);
    maxsim::DeleteNode(b);
    EXPECT_FALSE(wa.IsValid());
    EXPECT_EQ(wa.GetNode(), nullptr);
    EXPECT_TRUE(wa.Name().IsEmpty());
    const BBox<double, false> box = wa.BoxWorld(nullptr);
    // The box is marked as set although there is no geometry, so a caller meets a point at the
    // origin and not an unset box.
    EXPECT_TRUE(box.set);
    EXPECT_EQ(box.min, Vec3<double>(0, 0, 0));
    EXPECT_EQ(box.max, Vec3<double>(0, 0, 0));
    // Equality goes by the node, so two wraps of different deleted nodes are now equal, both
    // having none.
    EXPECT_TRUE(wa.IsEqual(&wb));
    EXPECT_FALSE(wa.IsParent());
    EXPECT_EQ(wa.ParentSL().Obj(), nullptr);
    Container<SSlave<Wrap>> children;
    wa.ChildrenSL(children);
    EXPECT_EQ(children.Count(), 0);
    // Nothing reaches a deleted node.
    wa.SetNodeCSys(At(1, 2, 3), true);
    wa.SelectNodeInScene();
    EXPECT_EQ(GetCOREInterface()->GetSelNodeCount(), 0);
    EXPECT_EQ(wa.ClonePlatfNode(1).Obj(), nullptr);

    // The host's shut-down drops the reference too.
    MaxWrap wc(*scene, MeshNode(L"c", Cube()));
    maxsim::ShutDownRefs();
    EXPECT_EQ(wc.GetNode(), nullptr);
}

TEST_F(MaxWrapTest, TransformsAndBox)
{
    INode* node = MeshNode(L"m", Cube());
    Matrix3 later = Moved(5, 0, 0);
    node->SetNodeTM(100, later);
    MaxWrap w(*scene, node);
    w.SetNodeCSys(At(1, 2, 3), false);
    EXPECT_EQ(w.NodeCSys().origin, Vec3<double>(1, 2, 3));
    GetCOREInterface()->SetTime(100);
    // NodeCSys follows the current time: moving it to 100 turns (1, 2, 3) into (5, 0, 0).
    EXPECT_EQ(w.NodeCSys().origin, Vec3<double>(5, 0, 0));
    // The box is of time 0.
    const BBox<double, false> box = w.BoxWorld(nullptr);
    // The unit cube at (1, 2, 3) reaches to (2, 3, 4). The current time is still 100, where the
    // node stands at (5, 0, 0), and that must not show here.
    EXPECT_EQ(box.min, Vec3<double>(1, 2, 3));
    EXPECT_EQ(box.max, Vec3<double>(2, 3, 4));
    // Kind 0: the point box at the origin.
    MaxWrap plain(*scene, Node(L"p", maxsim::NewPlainObject(Class_ID(7, 7), GEOMOBJECT_CLASS_ID)));
    EXPECT_EQ(plain.BoxWorld(nullptr).max, Vec3<double>(0, 0, 0));
}

TEST_F(MaxWrapTest, CopyMaterials)
{
    MultiMtl* multi = NewDefaultMultiMtl();
    multi->SetNumSubMtls(2);
    StdMat* sub = NewDefaultStdMat();
    multi->SetSubMtlAndName(0, sub, L"first");
    INode* source = MeshNode(L"s", Cube());
    source->SetMtl(multi);
    INode* target = MeshNode(L"t", Cube());
    MaxWrap ws(*scene, source), wt(*scene, target);
    wt.CopyMaterials(ws);
    auto* copy = dynamic_cast<MultiMtl*>(target->GetMtl());
    ASSERT_NE(copy, nullptr);
    // A multi-material is copied one level deep: the container is new, its sub-materials are the
    // same objects. Slot changes on the target therefore leave the source alone, while edits to a
    // sub-material show on both.
    EXPECT_NE(copy, multi);
    EXPECT_EQ(copy->NumSubMtls(), 2);
    EXPECT_EQ(copy->GetSubMtl(0), sub);
    EXPECT_STREQ(copy->GetSubMtlSlotName(0).data(), L"first");
    EXPECT_EQ(copy->GetSubMtl(1), nullptr);
    // A plain material is shared; a source that is not valid gives nothing.
    source->SetMtl(sub);
    wt.CopyMaterials(ws);
    EXPECT_EQ(target->GetMtl(), sub);
    source->SetMtl(multi);
    maxsim::DeleteNode(source);
    wt.CopyMaterials(ws);
    // The deleted source is not valid, so the target keeps the material it had instead of losing
    // it.
    EXPECT_EQ(target->GetMtl(), sub);
}

TEST_F(MaxWrapTest, Hierarchy)
{
    INode* parent = MeshNode(L"p", Cube());
    INode* hidden = MeshNode(L"h", Cube(), parent);
    hidden->Hide(TRUE);
    INode* other = MeshNode(L"o", Cube());
    Matrix3 away = Moved(7, 0, 0);
    other->SetNodeTM(0, away);
    scene->SyncAll();
    // SyncAll wrapped the two visible nodes only; the hidden one is not in the list yet.
    ASSERT_EQ(scene->HostWrapsC().Count(), 2);
    MaxWrap* wp = WrapOf(parent);
    MaxWrap* wo = WrapOf(other);
    // A hidden child gets its platform wrap from ChildrenSL.
    Container<SSlave<Wrap>> children;
    wp->ChildrenSL(children);
    ASSERT_EQ(children.Count(), 1);
    ASSERT_NE(children[0]->Obj(), nullptr);
    EXPECT_EQ(MaxWrap::NodeOfWrap(*children[0]->Obj()), hidden);
    // Asking for children is not a pure read: the missing wrap was added to the scene's list,
    // which grows from 2 to 3.
    EXPECT_EQ(scene->HostWrapsC().Count(), 3);
    EXPECT_EQ(children[0]->Obj()->ParentSL().Obj(), wp);
    EXPECT_TRUE(children[0]->Obj()->IsParent());

    // Under the root: no parent, and detaching changes nothing.
    const int steps = scene->UndoM()->StepCount();
    EXPECT_FALSE(wp->IsParent());
    EXPECT_FALSE(wp->DetachFromParent());
    // A refused detach leaves no undo step behind.
    EXPECT_EQ(scene->UndoM()->StepCount(), steps);
    EXPECT_EQ(parent->GetParentNode(), maxsim::RootNode());

    // Attach and detach keep the world position.
    ASSERT_TRUE(wp->AttachChild(wo));
    EXPECT_EQ(other->GetParentNode(), parent);
    EXPECT_EQ(wo->NodeCSys().origin, Vec3<double>(7, 0, 0));
    EXPECT_EQ(wo->ParentSL().Obj(), wp);
    ASSERT_TRUE(wo->DetachFromParent());
    EXPECT_EQ(other->GetParentNode(), maxsim::RootNode());
    EXPECT_EQ(wo->NodeCSys().origin, Vec3<double>(7, 0, 0));
}

TEST_F(MaxWrapTest, CloneAndSelection)
{
    INode* a = MeshNode(L"a", Cube());
    INode* b = MeshNode(L"b", Cube());
    scene->SyncAll();
    WrapOf(a)->SelectNodeInScene();
    SSlave<Wrap> copy = WrapOf(b)->ClonePlatfNode(4);
    ASSERT_NE(copy.Obj(), nullptr);
    Interface* ip = GetCOREInterface();
    // The clone joins the selection after a, instead of replacing it as SelectNodeInScene does.
    ASSERT_EQ(ip->GetSelNodeCount(), 2);
    EXPECT_EQ(ip->GetSelNode(0), a);
    INode* made = MaxWrap::NodeOfWrap(*copy.Obj());
    EXPECT_EQ(ip->GetSelNode(1), made);
    EXPECT_NE(made, b);
    EXPECT_STREQ(made->GetName(), L"b");
    // The clone has a mesh object of its own under the same name, so editing one does not touch
    // the other.
    EXPECT_NE(MeshOf(made), MeshOf(b));
    EXPECT_EQ(copy.Obj()->m_kind, Wrap::kKindHostMesh);
    EXPECT_EQ(scene->HostWrapsC().Count(), 3);
    // The host makes two nodes: no wrap.
    maxsim::SetCloneExtraNodes(1);
    EXPECT_EQ(WrapOf(b)->ClonePlatfNode(4).Obj(), nullptr);
    EXPECT_EQ(scene->HostWrapsC().Count(), 3);
    // SelectNodeInScene clears the selection.
    WrapOf(b)->SelectNodeInScene();
    EXPECT_EQ(ip->GetSelNodeCount(), 1);
}

TEST_F(MaxWrapTest, MeshExchangeWithElements)
{
    // A 1 x 2 x 3 box built into elements.
    BoxObj box;
    st_UV_OPTIONS uv;
    uv.Active = 1;
    box.AllocBox(0, 0, 1, 2, 3, 4, nullptr, uv);
    // The node starts with an empty editable mesh, which is a host mesh, and can therefore take
    // the import; the convertible object further down cannot.
    INode* target = MeshNode(L"t", Mesh());
    MaxWrap wt(*scene, target);
    MaxElements& built = box.MaxElementsM();
    // BuildBegin, WritePolys and BuildEnd belong together in this order; the mesh is read only
    // after BuildEnd reports success.
    built.BuildBegin(wt);
    built.WritePolys(box.m_polys.pols, box.m_polys.uvMaps, nullptr);
    ASSERT_TRUE(built.BuildEnd());
    ASSERT_EQ(built.mesh.getNumFaces(), 12);
    ASSERT_TRUE(wt.ImportPlatfMeshFromElemOut(built));
    EXPECT_TRUE(SameVerts(MeshOf(target)->mesh, built.mesh));
    // A deep copy: the built mesh changing later leaves the node's.
    built.mesh.setVert(0, 9, 9, 9);
    EXPECT_FALSE(SameVerts(MeshOf(target)->mesh, built.mesh));
    // An object that converts only into a temporary takes nothing.
    INode* convertible = Node(L"c", maxsim::NewConvertibleObject(Cube()));
    MaxWrap wc(*scene, convertible);
    EXPECT_FALSE(wc.ImportPlatfMeshFromElemOut(built));

    // Export: the evaluated mesh (a temporary of the conversion, deleted) with the node's material.
    StdMat* red = NewDefaultStdMat();
    red->SetName(L"red");
    convertible->SetMtl(red);
    MaxElements in;
    wc.ExportPlatfMeshToElemIn(in);
    EXPECT_EQ(in.inPnts.m_count, 8);
    MaxElements direct;
    direct.AddMeshMax(convertible, Cube());
    EXPECT_EQ(in.PolCount(), direct.PolCount());
    ASSERT_GE(in.mats.Count(), 1);
    auto* m = dynamic_cast<MaxMaterial*>(in.mats[in.mats.Count() - 1]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMtl(), red);
    // Counted after the first export, so the second one shows whether the conversion's temporary
    // is deleted: the number must not grow.
    const int live = maxsim::LiveObjects();
    wc.ExportPlatfMeshToElemIn(in);
    EXPECT_EQ(maxsim::LiveObjects(), live);
}

TEST_F(MaxWrapTest, NodeFactories)
{
    BoxObj box;
    st_UV_OPTIONS uv;
    box.AllocBox(0, 0, 1, 1, 1, 4, nullptr, uv);
    MaxElements& built = box.MaxElementsM();
    // A wrap without a node is enough for building, as the mesh stays in the elements until a node
    // is made from them.
    MaxWrap any(*scene, nullptr);
    built.BuildBegin(any);
    built.WritePolys(box.m_polys.pols, box.m_polys.uvMaps, nullptr);
    ASSERT_TRUE(built.BuildEnd());
    SSlave<Wrap> made = scene->CreatePlatfMeshNode("mesh", built, 1);
    ASSERT_NE(made.Obj(), nullptr);
    INode* node = MaxWrap::NodeOfWrap(*made.Obj());
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->GetName(), L"mesh");
    auto* tri = dynamic_cast<TriObject*>(node->GetObjectRef());
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->ClassID(), triObjectClassID);
    EXPECT_EQ(tri->mesh.getNumFaces(), 12);
    EXPECT_EQ(tri->ChannelValidity(GEOM_CHAN_NUM).end, FOREVER.end);
    // The node's object is a plain TriObject and not an editable mesh, so its kind is convertible
    // and not host mesh.
    EXPECT_EQ(made.Obj()->m_kind, MaxWrap::kKindConvertible);
    EXPECT_EQ(scene->HostWrapsC().Count(), 1);
    Elements* elements = scene->NewHostElements();
    EXPECT_NE(dynamic_cast<MaxElements*>(elements), nullptr);
    // NewHostElements hands ownership to the caller.
    delete elements;

    // Deletion: the core's notice, then the node goes; the wrap stays until SyncAll.
    EXPECT_TRUE(scene->DeleteNode(made));
    EXPECT_EQ(scene->UndoM()->Step(scene->UndoM()->StepCount() - 1)->nodesDeleted, 1);
    ASSERT_NE(made.Obj(), nullptr);
    // Deleting the node leaves the wrap alive but not valid, so a second DeleteNode answers false.
    // SyncAll is what removes the wrap, and the slave reference then turns null.
    EXPECT_FALSE(made.Obj()->IsValid());
    EXPECT_FALSE(scene->DeleteNode(made));
    scene->SyncAll();
    EXPECT_EQ(made.Obj(), nullptr);
}
