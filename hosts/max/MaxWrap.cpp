// MaxWrap: binding a node, its node operations and the class-level creators.
#include "hosts/max/MaxWrap.h"

#include <new>

#include "core/scene/GObj.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxObject.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxText.h"

namespace {
// Carries the core's node operations over to the host scene and turns host nodes into core
// handles. A wrap finds its kind once, when built, from the node's object stack; later calls go
// through GetNode, which may have become null, and mostly test IsValid first. Product nodes are
// reached through their core object's own wrap, others through the scene's list of platform wraps.
// Meshes pass through the evaluated object in both directions, and the creators hand their results
// back as handles.
BBox<double, false> OriginBox()
{
    BBox<double, false> box;
    box.min = Vec3<double>(0, 0, 0);
    box.max = Vec3<double>(0, 0, 0);
    box.set = true;
    return box;
}

// Narrows to float, so a system sent through ToMatrix and back by ToCSys can differ in the low
// digits: 16777217 comes back as 16777216.
Point3 ToPoint(const Vec3<double>& v) { return Point3(float(v.x), float(v.y), float(v.z)); }
Vec3<double> ToVec(const Point3& p) { return Vec3<double>(p.x, p.y, p.z); }

// The core object of the product object at the bottom of node's stack; null for none.
GObj* CoreObjectOf(INode* node)
{
    MaxObject* obj = MaxObjectOf(MaxWrap::BaseObjectOf(node));
    return obj ? &obj->GObjM() : nullptr;
}
}  // namespace

// Looks the base and product object up once for the other constructor, which does the work.
MaxWrap::MaxWrap(MaxScene& scene, INode* node)
    : MaxWrap(scene, node, BaseObjectOf(node), MaxObjectOf(BaseObjectOf(node)))
{
}

MaxWrap::MaxWrap(MaxScene& scene, INode* node, Object* base, MaxObject* obj)
    : Wrap(&scene, obj ? &obj->GObjM() : nullptr)
{
    // The node is held through a weak reference maker, so the wrap does not keep it alive and
    // GetNode turns null when it goes.
    m_node.SetAutoDropRefOnShutdown(true);
    m_node.SetRef(node);
    if (IsObjWrap()) {
        // A handle rather than a pointer: IsValid and DirtyPlatfObj can then see that the object
        // has gone.
        if (obj) m_maxobj = *obj->ThisSL();
        return;
    }
    Object* ref = node ? node->GetObjectRef() : nullptr;
    if (!ref) return;
    // The test is on the top of the stack, not on base. An editable mesh under a modifier has a
    // derived object on top, so it misses this test and becomes convertible instead.
    if (ref->ClassID() == EDITTRIOBJ_CLASS_ID) m_kind = kKindHostMesh;
    else if (base && base->CanConvertToType(triObjectClassID)) m_kind = kKindConvertible;
}

MaxWrap::~MaxWrap() { m_node.DeleteAllRefs(); }

INode* MaxWrap::GetNode() const { return static_cast<INode*>(m_node.GetRef()); }

MaxScene* MaxWrap::SceneMax() const { return dynamic_cast<MaxScene*>(m_scene); }

Object* MaxWrap::BaseObjectOf(INode* node)
{
    Object* o = node ? node->GetObjectRef() : nullptr;
    // Goes down one derived object at a time: node, derived, derived, mesh gives the mesh. A
    // derived object with nothing below it, or one that fails the cast, ends the walk with null.
    while (o && o->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        auto* d = dynamic_cast<IDerivedObject*>(o);
        o = d ? d->GetObjRef() : nullptr;
    }
    return o;
}

INode* MaxWrap::NodeOfWrap(Wrap& wrap)
{
    auto* w = dynamic_cast<MaxWrap*>(&wrap);
    return w ? w->GetNode() : nullptr;
}

Matrix3 MaxWrap::ToMatrix(const CSys<double>& cs)
{
    Matrix3 m;
    m.SetRow(0, ToPoint(cs.I));
    m.SetRow(1, ToPoint(cs.J));
    m.SetRow(2, ToPoint(cs.K));
    m.SetRow(3, ToPoint(cs.origin));
    return m;
}

CSys<double> MaxWrap::ToCSys(const Matrix3& m)
{
    CSys<double> cs;
    cs.I = ToVec(m.GetRow(0));
    cs.J = ToVec(m.GetRow(1));
    cs.K = ToVec(m.GetRow(2));
    cs.origin = ToVec(m.GetRow(3));
    return cs;
}

// ---- validity and identity ----
bool MaxWrap::IsValid() const
{
    INode* node = GetNode();
    Object* base = node ? BaseObjectOf(node) : nullptr;
    if (!base) return false;
    // A platform wrap needs no more than a node with a base object; the remaining tests concern
    // product objects.
    if (!IsObjWrap()) return true;
    return m_obj.Obj() && m_maxobj.Obj() && MaxPluginDescTable::Get().IsInstanceOfMaxObject(base->ClassID());
}

bool MaxWrap::IsParent() const
{
    if (!IsValid()) return false;
    INode* parent = GetNode()->GetParentNode();
    return parent && !parent->IsRootNode();
}

bool MaxWrap::IsEqual(const Wrap* other) const
{
    // A null other, or a wrap of another class, fails the cast and compares unequal.
    auto* o = dynamic_cast<const MaxWrap*>(other);
    return o && o->GetNode() == GetNode();
}

bool MaxWrap::IsHidden() const { return IsValid() && GetNode()->IsHidden() != 0; }

// ---- name and place ----
DynamicString<char> MaxWrap::Name() const
{
    return IsValid() ? Utf8OfWide(GetNode()->GetName()) : DynamicString<char>();
}

void MaxWrap::SetName(const DynamicString<char>& name)
{
    // Tests the first character too, so a text that holds just its terminator counts as empty and
    // the node keeps its name.
    if (name.IsEmpty() || name.Text()[0] == '\0' || !IsValid()) return;
    GetNode()->SetName(WideOfUtf8(name.Text()).Text());
}

void MaxWrap::SetNodeCSys(const CSys<double>& cs, bool notify)
{
    if (!IsValid()) return;
    // The undo keeps the transform before the change (for a revert within one mouse step).
    if (BUndo* undo = notify && m_scene ? m_scene->UndoM() : nullptr) undo->WrapNodeWillBeModified(*this);
    Matrix3 m = ToMatrix(cs);
    GetNode()->SetNodeTM(0, m);
}

CSys<double> MaxWrap::NodeCSys() const
{
    INode* node = GetNode();
    Interface* ip = GetCOREInterface();
    return node && ip ? ToCSys(node->GetNodeTM(ip->GetTime())) : CSys<double>::World();
}

BBox<double, false> MaxWrap::BoxWorld(const CSys<double>*) const
{
    if (!IsValid() || m_kind == kKindNone) return OriginBox();
    Box3 b;
    BaseObjectOf(GetNode())->GetWorldBoundBox(0, GetNode(), nullptr, b);
    // An object without geometry can leave the box empty, with no usable corners; callers get the
    // point box at the origin in its place.
    if (b.IsEmpty()) return OriginBox();
    BBox<double, false> box;
    box.min = ToVec(b.Min());
    box.max = ToVec(b.Max());
    box.set = true;
    return box;
}

// ---- materials, copies, selection ----
void MaxWrap::CopyMaterials(Wrap& source)
{
    auto* src = dynamic_cast<MaxWrap*>(&source);
    INode* node = GetNode();
    if (!src || !src->IsValid() || !node) return;
    Mtl* m = src->GetNode()->GetMtl();
    if (!m) return;
    // A plain material is shared by both nodes, so a later edit of it shows on both.
    if (!m->IsMultiMtl()) {
        node->SetMtl(m);
        return;
    }
    // The new multi-material has slots of its own, so putting another material in one node's slot
    // leaves the other node alone. The sub-materials themselves stay shared.
    MultiMtl* copy = NewDefaultMultiMtl();
    if (!copy) return;
    auto* multi = dynamic_cast<MultiMtl*>(m);
    const int n = m->NumSubMtls();
    copy->SetNumSubMtls(n);
    // Empty source slots are skipped and keep what SetNumSubMtls left there. The copy goes onto
    // the node once it is filled.
    for (int i = 0; i < n; ++i)
        if (Mtl* sub = m->GetSubMtl(i)) copy->SetSubMtlAndName(i, sub, multi ? multi->GetSubMtlSlotName(i) : WStr());
    node->SetMtl(copy);
}

SSlave<Wrap> MaxWrap::ClonePlatfNode(int growth)
{
    INode* node = GetNode();
    Interface* ip = GetCOREInterface();
    MaxScene* scene = SceneMax();
    if (!node || !ip || !scene) return SSlave<Wrap>();
    INodeTab nodes{node}, made;
    Point3 offset(0, 0, 0);
    ip->CloneNodes(nodes, offset, false, NODE_COPY, nullptr, &made);
    // The handle stands for one node, so a result of none or several is answered as empty.
    if (made.size() != 1 || !made[0]) return SSlave<Wrap>();
    SSlave<Wrap> handle = scene->MoveWrap(new (std::nothrow) MaxWrap(*scene, made[0]), growth);
    // The 0 keeps the current selection and adds the copy; SelectNodeInScene passes 1 to clear it
    // first.
    ip->SelectNode(made[0], 0);
    return handle;
}

void MaxWrap::SelectNodeInScene()
{
    Interface* ip = GetCOREInterface();
    if (INode* node = GetNode(); node && ip) ip->SelectNode(node, 1);
}

// ---- hierarchy ----
bool MaxWrap::AttachChild(Wrap* child)
{
    // The base class may refuse, and the host's hierarchy is changed after it has agreed.
    if (!Wrap::AttachChild(child)) return false;
    auto* c = dynamic_cast<MaxWrap*>(child);
    if (INode* node = c ? c->GetNode() : nullptr) GetNode()->AttachChild(node, 1);
    return true;
}

bool MaxWrap::DetachFromParent()
{
    if (!Wrap::DetachFromParent()) return false;
    // Fetched before Detach, because ParentSL asks the host for the current parent; afterwards
    // that is the root and the handle would be empty.
    SSlave<Wrap> parent = ParentSL();
    GetNode()->Detach(0, 1);
    // A product object that loses a child is marked dirty; a platform parent has no core object to
    // mark.
    if (Wrap* p = parent.Obj(); p && p->IsObjWrap())
        if (GObj* obj = p->GObjM()) obj->Dirty();
    return true;
}

SSlave<Wrap> MaxWrap::ParentSL() const
{
    // IsParent also covers validity, so the node and its parent are non-null below.
    if (!IsParent()) return SSlave<Wrap>();
    INode* parent = GetNode()->GetParentNode();
    // A product object's node is reached through its core object's wrap, never a platform one.
    if (GObj* obj = CoreObjectOf(parent)) return obj->m_wrap;
    MaxScene* scene = SceneMax();
    return scene ? scene->FindPlatfWrap(parent) : SSlave<Wrap>();
}

void MaxWrap::ChildrenSL(Container<SSlave<Wrap>>& out) const
{
    MaxScene* scene = SceneMax();
    if (!IsValid() || !scene) return;
    INode* node = GetNode();
    const int n = node->NumberOfChildren();
    for (int i = 0; i < n; ++i) {
        INode* child = node->GetChildNode(i);
        if (!child) continue;
        SSlave<Wrap> handle;
        // A product child's handle is passed on as its core object holds it; no second wrap is
        // made for that node.
        if (GObj* obj = CoreObjectOf(child)) {
            handle = obj->m_wrap;
        } else {
            handle = scene->FindPlatfWrap(child);
            // The scene takes over the new wrap, so a later call finds it through FindPlatfWrap.
            // The child count serves as the growth step here and for out.
            if (!handle.Obj()) handle = scene->MoveWrap(new (std::nothrow) MaxWrap(*scene, child), n);
        }
        if (auto* h = new (std::nothrow) SSlave<Wrap>(handle)) out.Move(h, n);
    }
}

// ---- meshes ----
bool MaxWrap::ImportPlatfMeshFromElemOut(Elements& out)
{
    if (!Wrap::ImportPlatfMeshFromElemOut(out) || !IsValid()) return false;
    auto* e = dynamic_cast<MaxElements*>(&out);
    Object* evaluated = GetNode()->EvalWorldState(0, TRUE).obj;
    // ConvertToType answers the object itself when it already is a triangle mesh, and a new object
    // otherwise. A parametric box therefore ends in the refusal below, an editable mesh goes on to
    // the copy.
    Object* converted = e && evaluated ? evaluated->ConvertToType(0, triObjectClassID) : nullptr;
    if (!converted) return false;
    if (converted != evaluated) {
        // A temporary: what is written into it never reaches the node.
        delete converted;
        return false;
    }
    auto* tri = dynamic_cast<TriObject*>(converted);
    if (!tri) return false;
    tri->GetMesh().DeepCopy(&e->mesh, kImportChannels);
    return true;
}

void MaxWrap::ExportTo(Elements& in, INode* materialNode) const
{
    auto* e = dynamic_cast<MaxElements*>(&in);
    INode* node = GetNode();
    Object* evaluated = e && node ? node->EvalWorldState(0, TRUE).obj : nullptr;
    Object* converted = evaluated ? evaluated->ConvertToType(0, triObjectClassID) : nullptr;
    if (!converted) return;
    // The geometry comes from this wrap's node and the material from materialNode, which may be
    // another node or null. The mesh is handed over before a temporary is deleted, since it lives
    // inside that object.
    if (auto* tri = dynamic_cast<TriObject*>(converted)) e->AddMeshMax(materialNode, tri->GetMesh());
    if (converted != evaluated) delete converted;
}

void MaxWrap::ExportPlatfMeshToElemIn(Elements& in) { ExportTo(in, GetNode()); }

void MaxWrap::ExportPlatfMeshToElemIn(GObj& productObj)
{
    Wrap* own = productObj.m_wrap.Obj();
    // Without a wrap of its own the product object still receives the mesh, with a null material
    // node.
    ExportTo(productObj.m_elem, own ? NodeOfWrap(*own) : nullptr);
}

// ---- the core object ----
const GObj* MaxWrap::GObjC() const { return GObjP(); }
// A platform wrap answers null here, and so do GObjC and GObjM, which both come through this
// method.
GObj* MaxWrap::GObjP() const { return IsObjWrap() ? m_obj.Obj() : nullptr; }
GObj* MaxWrap::GObjM() const { return GObjP(); }

// ---- class-level ----
void MaxWrap::DirtyPlatfObj()
{
    if (!IsValid()) return;
    if (MaxObject* obj = m_maxobj.Obj()) obj->TouchRefresh();
}

SSlave<Wrap> MaxWrap::CreateNode(MaxScene&, const char* name, unsigned long long key, int growth)
{
    // Only the entries of object classes make nodes: not 0 (the helper's), a command or a utility.
    const MaxPluginDescTable& table = MaxPluginDescTable::Get();
    if (key == 0 || !table.IsObjectAt(table.FindByCellSKey(key))) return SSlave<Wrap>();
    MaxObject* obj = AsMaxObject(table.CreatePluginObject(key));
    Interface* ip = GetCOREInterface();
    if (!obj) return SSlave<Wrap>();
    INode* node = ip ? ip->CreateObjectNode(obj) : nullptr;
    if (!node) {
        // No node took the object, so it is still this method's to remove: its references first,
        // then itself.
        obj->DeleteAllRefsFromMe();
        obj->DeleteThis();
        return SSlave<Wrap>();
    }
    node->SetName(WideOfUtf8(name ? name : "").Text());
    obj->creating = false;
    // Binds the object to its node and fills m_wrap, which the return below reads; before this
    // call there is no handle to give back.
    obj->RefreshWrap(node, growth);
    return obj->GObjM().m_wrap;
}

SSlave<Wrap> MaxWrap::CreateMeshObj(MaxScene& scene, Elements& elements, const char* name, int growth)
{
    auto* e = dynamic_cast<MaxElements*>(&elements);
    Interface* ip = GetCOREInterface();
    if (!e || !ip) return SSlave<Wrap>();
    TriObject* tri = CreateNewTriObject();
    if (!tri) return SSlave<Wrap>();
    INode* node = ip->CreateObjectNode(tri);
    if (!node) {
        // Until a node holds the object it belongs to this method; after CreateObjectNode succeeds
        // it is the node's.
        delete tri;
        return SSlave<Wrap>();
    }
    node->SetName(WideOfUtf8(name ? name : "").Text());
    tri->GetMesh() = e->mesh;
    // The topology and geometry just written hold for all times, so the host need not evaluate
    // them again when the time changes.
    tri->SetChannelValidity(TOPO_CHAN_NUM, FOREVER);
    tri->SetChannelValidity(GEOM_CHAN_NUM, FOREVER);
    return scene.MoveWrap(new (std::nothrow) MaxWrap(scene, node), growth);
}

bool MaxWrap::DeleteNode(SSlave<Wrap> wrap)
{
    // The notice goes out while the node still exists. A refusal leaves the scene untouched.
    if (!Wrap::DeleteNode(wrap)) return false;
    INode* node = NodeOfWrap(*wrap.Obj());
    if (Interface* ip = GetCOREInterface(); ip && node) ip->DeleteNode(node, TRUE, FALSE);
    return true;
}
