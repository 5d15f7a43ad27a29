// maxsim: the node tree, the scene's objects (triangle meshes, editable meshes, convertible and
// plain objects, modifier stacks), the selection, time, cloning and the utility panel.
#include "standins/max/MaxHold.h"
#include "standins/max/MaxMouse.h"
#include "standins/max/MaxMtl.h"
#include "standins/max/MaxSim.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

// Simulates the scene: a tree of SimNode under one root, the objects the nodes refer to, the
// selection, the time and counters of panel and command calls, all kept in the single state behind
// Nodes(). Objects enter through Adopt, which makes the scene their owner, and leave through
// FreeUnreferenced or the reset. While theHold is recording, DeleteNode moves a node to limbo
// instead of deleting it, and a NodeRecord carries it in and out of the tree on undo and redo.
// ResetNodes deletes the nodes first and their objects after.
class SimNode final : public INode {
public:
    explicit SimNode(SimNode* parent);
    ~SimNode() override;
    // The node is a dependent of the object it refers to.
    void Refer(Object* object)
    {
        // Changes only the pointer and the dependent links; it neither adopts the new object nor
        // frees the old one. SetObjectRef adds both of these.
        if (m_object == object) return;
        if (m_object) m_object->RemoveDependent(this);
        m_object = object;
        if (m_object) m_object->AddDependent(this);
    }
    // The node-handle message: its handle into the 32-bit word the part points at.
    RefResult NotifyRefChanged(const Interval&, ReferenceTarget*, PartID& part, RefMessage message, BOOL) override
    {
        // When several nodes share the object, NotifyDependents calls them in turn on the same
        // word, so the last dependent's handle remains.
        if (message == REFMSG_GET_NODE_HANDLE && part) *reinterpret_cast<ULONG*>(part) = m_handle;
        return REF_SUCCEED;
    }
    INode* GetParentNode() override { return m_parent; }
    int IsRootNode() override { return m_parent == nullptr; }
    Object* GetObjectRef() override { return m_object; }
    void SetObjectRef(Object* object) override;
    Mtl* GetMtl() override { return m_mtl; }
    // A node's material is one of the scene's materials.
    void SetMtl(Mtl* mtl) override
    {
        // Clearing with null leaves the previous material in the library.
        m_mtl = mtl;
        if (mtl) maxsim::SceneMtls()->Add(mtl);
    }
    const MCHAR* GetName() override { return m_name.data(); }
    void SetName(const MCHAR* name) override { m_name = name ? name : L""; }
    Matrix3 GetNodeTM(TimeValue t) override
    {
        // Keys hold their value until the next one, without interpolation, and the first also
        // covers earlier times. With keys at 0 and 100, time 50 gives key 0, time 100 gives key
        // 100 and time -5 gives key 0.
        if (m_keys.empty()) return Matrix3();
        auto it = m_keys.upper_bound(t);
        return it == m_keys.begin() ? it->second : std::prev(it)->second;
    }
    void SetNodeTM(TimeValue t, Matrix3& tm) override { m_keys[t] = tm; }
    int NumberOfChildren() override { return int(m_children.size()); }
    INode* GetChildNode(int i) override
    {
        return i >= 0 && i < NumberOfChildren() ? m_children[std::size_t(i)] : nullptr;
    }
    void AttachChild(INode* child, int keepPos) override;
    void Detach(TimeValue t, int keepPos) override;
    int IsHidden(unsigned long, BOOL) override { return m_hidden ? 1 : 0; }
    void Hide(BOOL onOff) override { m_hidden = onOff != FALSE; }
    int Selected() override;
    ULONG GetHandle() override { return m_handle; }
    ObjectState EvalWorldState(TimeValue t, BOOL evalHidden) override;

    SimNode* m_parent;
    std::vector<SimNode*> m_children;
    Object* m_object = nullptr;
    Mtl* m_mtl = nullptr;
    WStr m_name;
    std::map<TimeValue, Matrix3> m_keys;
    bool m_hidden = false;
    ULONG m_handle = 0;
    // Fixed at construction, because a null m_parent later means either the root or a node that
    // Unlink took out of the tree.
    bool m_tracked;
};

// An object that converts to a triangle mesh (a temporary copy of its mesh).
class SimGeomObject final : public Object {
public:
    explicit SimGeomObject(const Mesh& m) : mesh(m) {}
    Class_ID ClassID() override { return Class_ID(0x10, 0); }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    int CanConvertToType(Class_ID type) override { return type == triObjectClassID ? 1 : 0; }
    Object* ConvertToType(TimeValue, Class_ID type) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box) override;
    Mesh mesh;
};

// An object of any class and super-class that converts to nothing.
class SimPlainObject final : public Object {
public:
    SimPlainObject(Class_ID id, SClass_ID sid) : m_id(id), m_sid(sid) {}
    Class_ID ClassID() override { return m_id; }
    SClass_ID SuperClassID() override { return m_sid; }
    Class_ID m_id;
    SClass_ID m_sid;
};

// The scene lets an object go as the host does: its references first, then DeleteThis.
struct LetGo {
    void operator()(Object* o) const
    {
        // Runs while the object is still whole: DeleteAllRefsFromMe relies on the virtual NumRefs
        // and GetReference, which no longer reach the derived class once the base destructor runs.
        o->DeleteAllRefsFromMe();
        o->DeleteThis();
    }
};

struct NodeState {
    SimNode root{nullptr};
    std::unordered_map<Object*, std::unique_ptr<Object, LetGo>> objects;  // every object the scene took
    std::vector<INode*> selection;
    TimeValue time = 0;
    // Starts at 1, so 0 stays the root's handle and never names a created node.
    ULONG nextHandle = 1;
    int cloneExtra = 0;
    int commandModePops = 0;
    int utilityCloses = 0;
    ClassDesc* openedUtility = nullptr;
    int utilityOpens = 0;
    ClassDesc* creatingFrom = nullptr;
    int creationStarts = 0;
    int temporaries = 0;
    // Nodes made or deleted while the hold recorded them, out of the tree (their records can bring
    // them back); they and their objects go at the reset.
    std::vector<SimNode*> limbo;
    // Every node not deleted yet, and the resets so far: an undo record acts only on its own node.
    std::unordered_set<SimNode*> live;
    unsigned generation = 0;
};

NodeState& Nodes()
{
    static NodeState state;
    return state;
}

// The root (no parent) lives as long as the scene's state and is not tracked.
SimNode::SimNode(SimNode* parent) : m_parent(parent), m_tracked(parent != nullptr)
{
    // The root is built while the static in Nodes() is still being initialised, so calling Nodes()
    // for it would re-enter that initialisation, which is undefined behaviour.
    if (m_tracked) Nodes().live.insert(this);
}
SimNode::~SimNode()
{
    Refer(nullptr);
    if (m_tracked) Nodes().live.erase(this);
}

Object* Adopt(Object* o)
{
    // An object may be taken more than once. Without the count check, the second unique_ptr would
    // fail to enter the map and delete the object the first one owns.
    if (o && !Nodes().objects.count(o)) Nodes().objects.emplace(o, std::unique_ptr<Object, LetGo>(o));
    return o;
}

void WalkBoxOfMesh(const Mesh& m, const Matrix3& tm, Box3& box)
{
    for (int i = 0; i < m.getNumVerts(); ++i) box += tm.PointTransform(m.getVert(i));
}

// Searches n and its subtree, following each node's object down through its modifier stacks, so a
// mesh under two stacked modifiers still counts as referred to.
bool Refers(SimNode* n, Object* o)
{
    for (Object* p = n->m_object; p;) {
        if (p == o) return true;
        auto* d = dynamic_cast<IDerivedObject*>(p);
        p = d ? d->GetObjRef() : nullptr;
    }
    for (SimNode* c : n->m_children)
        if (Refers(c, o)) return true;
    return false;
}

void Unlink(SimNode* node)
{
    if (!node->m_parent) return;
    auto& sib = node->m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), node), sib.end());
    node->m_parent = nullptr;
}

bool InLimbo(SimNode* node)
{
    const auto& l = Nodes().limbo;
    return std::find(l.begin(), l.end(), node) != l.end();
}
// Only the node itself is listed; children still attached stay below it and travel with it.
void ToLimbo(SimNode* node)
{
    Unlink(node);
    if (!InLimbo(node)) Nodes().limbo.push_back(node);
}
// node back under parent at index (its end when past it); nothing unless node is out of the tree
// and parent in it.
void FromLimbo(SimNode* node, SimNode* parent, std::size_t index)
{
    auto& l = Nodes().limbo;
    if (!InLimbo(node) || !parent || InLimbo(parent)) return;
    l.erase(std::remove(l.begin(), l.end(), node), l.end());
    node->m_parent = parent;
    auto& sib = parent->m_children;
    // The index is clamped because siblings may have gone meanwhile: index 5 among 3 siblings
    // appends at position 3.
    sib.insert(sib.begin() + std::ptrdiff_t(std::min(index, sib.size())), node);
}

// A node made (made true) or deleted while holding: undo takes it out of the tree, respectively
// puts it back where it was, and redo the reverse.
class NodeRecord final : public RestoreObj {
public:
    // Copies both handles and the generation as well as the pointers, because a later node may be
    // allocated at the address of a deleted one.
    NodeRecord(SimNode* node, SimNode* parent, std::size_t index, bool made)
        : m_node(node),
          m_parent(parent),
          m_handle(node->m_handle),
          m_parentHandle(parent->m_handle),
          m_index(index),
          m_generation(Nodes().generation),
          m_made(made)
    {
    }
    void Restore(int) override { m_made ? Out() : In(); }
    void Redo() override { m_made ? In() : Out(); }
    WStr Description() override { return WStr(m_made ? L"node made" : L"node deleted"); }

private:
    static bool Alive(SimNode* n, ULONG handle)
    {
        // The lookup in live must come first: it compares only the pointer value, and m_handle is
        // read only when that node still exists.
        return n == &Nodes().root || (Nodes().live.count(n) && n->m_handle == handle);
    }
    bool Valid() const
    {
        // The generation is needed besides the handles, since a reset restarts them at 1 and a new
        // node could match both address and handle.
        return m_generation == Nodes().generation && Alive(m_node, m_handle) && Alive(m_parent, m_parentHandle);
    }
    void Out()
    {
        if (Valid() && !InLimbo(m_node)) ToLimbo(m_node);
    }
    void In()
    {
        if (Valid()) FromLimbo(m_node, m_parent, m_index);
    }
    SimNode* m_node;
    SimNode* m_parent;
    ULONG m_handle;
    ULONG m_parentHandle;
    std::size_t m_index;
    unsigned m_generation;
    bool m_made;
};

// The object chain of o that no node refers to any more goes.
void FreeUnreferenced(Object* o)
{
    // Goes from the top of the chain down and reads the next link before erasing. It stops at the
    // first object still in use, as what lies under that one is then in use too: for a stack over
    // a mesh that another node shares, the stack goes and the mesh stays.
    while (o) {
        auto* d = dynamic_cast<IDerivedObject*>(o);
        Object* below = d ? d->GetObjRef() : nullptr;
        if (Refers(&Nodes().root, o)) return;
        Nodes().objects.erase(o);
        o = below;
    }
}

Object* CopyObject(Object* o)
{
    if (!o) return nullptr;
    // Recurses so that each modifier layer gets its own copy over a copy of what lies below, down
    // to the base object.
    if (auto* d = dynamic_cast<IDerivedObject*>(o)) return Adopt(new IDerivedObject(CopyObject(d->GetObjRef())));
    if (auto* t = dynamic_cast<TriObject*>(o)) {
        // Keeps the class ID, so a copied editable mesh stays an editable mesh. Channel validity
        // and change counts start afresh.
        auto* c = new TriObject(t->ClassID());
        c->mesh = t->mesh;
        return Adopt(c);
    }
    if (auto* g = dynamic_cast<SimGeomObject*>(o)) return Adopt(new SimGeomObject(g->mesh));
    if (auto* p = dynamic_cast<SimPlainObject*>(o)) return Adopt(new SimPlainObject(p->m_id, p->m_sid));
    return o;  // another library's object: an instance
}

Object* BaseOf(Object* o)
{
    while (auto* d = dynamic_cast<IDerivedObject*>(o)) o = d->GetObjRef();
    return o;
}

}  // namespace

void SimNode::SetObjectRef(Object* object)
{
    Object* old = m_object;
    Refer(Adopt(object));
    // Runs after Refer, or this node would itself still count as a user. If the new object is a
    // modifier stack over the old one, Refers finds the old one through the stack and it is kept.
    if (old && old != m_object) FreeUnreferenced(old);
}

void SimNode::AttachChild(INode* child, int)
{
    auto* c = static_cast<SimNode*>(child);
    if (!c || c == this) return;
    // The check comes before Unlink, so a refused attach leaves the tree as it was.
    for (SimNode* p = this; p; p = p->m_parent)
        if (p == c) return;  // a node never goes below itself
    Unlink(c);
    c->m_parent = this;
    m_children.push_back(c);
}

void SimNode::Detach(TimeValue, int)
{
    // A child of the root is already detached; the root and nodes out of the tree have no parent
    // and are left alone.
    if (!m_parent || m_parent == &Nodes().root) return;
    Nodes().root.AttachChild(this, 1);
}

int SimNode::Selected()
{
    const auto& s = Nodes().selection;
    return std::find(s.begin(), s.end(), this) != s.end() ? 1 : 0;
}

ObjectState SimNode::EvalWorldState(TimeValue, BOOL evalHidden)
{
    ObjectState os;
    if (m_hidden && !evalHidden) return os;
    // Yields the object at the bottom of the modifier stack; the modifiers have no effect on it. A
    // hidden node gives an empty state unless evalHidden is set.
    os.obj = BaseOf(m_object);
    return os;
}

Object* SimGeomObject::ConvertToType(TimeValue, Class_ID type)
{
    if (type != triObjectClassID) return nullptr;
    // The result is new and not adopted, so the scene will not free it. TriObject::ConvertToType
    // returns the object itself instead, so a caller must compare the result with its source
    // before deleting it.
    auto* t = new TriObject();
    t->mesh = mesh;
    return t;
}

void SimGeomObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    // The box is replaced, not extended, and then grows by each vertex in world space, or in
    // object space when there is no node.
    box = Box3();
    WalkBoxOfMesh(mesh, node ? node->GetNodeTM(t) : Matrix3(), box);
}

Object::~Object() = default;
int Object::CanConvertToType(Class_ID) { return 0; }
Object* Object::ConvertToType(TimeValue, Class_ID) { return nullptr; }
void Object::GetWorldBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box = Box3(); }

IDerivedObject::~IDerivedObject() = default;
SClass_ID IDerivedObject::SuperClassID() { return GEN_DERIVOB_CLASS_ID; }
Object* IDerivedObject::GetObjRef() { return m_obj; }
int IDerivedObject::CanConvertToType(Class_ID type) { return m_obj ? m_obj->CanConvertToType(type) : 0; }
Object* IDerivedObject::ConvertToType(TimeValue t, Class_ID type)
{
    return m_obj ? m_obj->ConvertToType(t, type) : nullptr;
}

TriObject::~TriObject() = default;
Class_ID TriObject::ClassID() { return m_id; }
SClass_ID TriObject::SuperClassID() { return GEOMOBJECT_CLASS_ID; }
int TriObject::CanConvertToType(Class_ID type) { return type == triObjectClassID ? 1 : 0; }
Object* TriObject::ConvertToType(TimeValue, Class_ID type) { return type == triObjectClassID ? this : nullptr; }
void TriObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    box = Box3();
    WalkBoxOfMesh(mesh, node ? node->GetNodeTM(t) : Matrix3(), box);
}
// Any channel other than GEOM_CHAN_NUM is stored as topology validity.
void TriObject::SetChannelValidity(int channel, Interval valid)
{
    (channel == GEOM_CHAN_NUM ? m_geom : m_topo) = valid;
}
void TriObject::TopologyChanged() { ++m_topoChanges; }
void TriObject::GeometryChanged() { ++m_geomChanges; }
// The scene does not own the result until Take, CreateObjectNode or SetObjectRef adopts it.
TriObject* CreateNewTriObject() { return new TriObject(); }

INode::~INode() = default;
INode* INode::GetParentNode() { return nullptr; }
int INode::IsRootNode() { return 0; }
Object* INode::GetObjectRef() { return nullptr; }
void INode::SetObjectRef(Object*) {}
Mtl* INode::GetMtl() { return nullptr; }
void INode::SetMtl(Mtl*) {}
const MCHAR* INode::GetName() { return L""; }
void INode::SetName(const MCHAR*) {}
Matrix3 INode::GetNodeTM(TimeValue) { return Matrix3(); }
void INode::SetNodeTM(TimeValue, Matrix3&) {}
int INode::NumberOfChildren() { return 0; }
INode* INode::GetChildNode(int) { return nullptr; }
void INode::AttachChild(INode*, int) {}
void INode::Detach(TimeValue, int) {}
int INode::IsHidden(unsigned long, BOOL) { return 0; }
void INode::Hide(BOOL) {}
int INode::Selected() { return 0; }
ULONG INode::GetHandle() { return 0; }
ObjectState INode::EvalWorldState(TimeValue, BOOL) { return ObjectState(); }

namespace {
// Visits a node before its children. With nested false only the direct children are seen, and
// TREE_ABORT at any depth ends the whole walk.
int Walk(SimNode* n, ITreeEnumProc* proc, bool nested)
{
    // A copy: the callback may change the tree.
    const std::vector<SimNode*> children = n->m_children;
    for (SimNode* c : children) {
        if (proc->callback(c) == TREE_ABORT) return TREE_ABORT;
        if (nested && Walk(c, proc, nested) == TREE_ABORT) return TREE_ABORT;
    }
    return TREE_CONTINUE;
}
}  // namespace

IScene::~IScene() = default;
int IScene::EnumTree(ITreeEnumProc* proc, bool, bool nested)
{
    // The result tells only whether there was a callback: an aborted walk returns 1 as well.
    if (!proc) return 0;
    Walk(&Nodes().root, proc, nested);
    return 1;
}

FPInterface::~FPInterface() = default;
IUtilityPanel::~IUtilityPanel() = default;
bool IUtilityPanel::OpenUtility(ClassDesc* desc)
{
    Nodes().openedUtility = desc;
    ++Nodes().utilityOpens;
    return true;
}
void Interface7::StartCreatingObject(ClassDesc* desc)
{
    Nodes().creatingFrom = desc;
    ++Nodes().creationStarts;
}
void IUtilityPanel::CloseUtility() { ++Nodes().utilityCloses; }
FPInterface* GetCOREInterface(Interface_ID id)
{
    static IUtilityPanel panel;
    return id == UTILITYPANEL_INTERFACE ? &panel : nullptr;
}

TimeValue Interface::GetTime() { return Nodes().time; }
void Interface::SetTime(TimeValue t, BOOL) { Nodes().time = t; }
INode* Interface::GetRootNode() { return maxsim::RootNode(); }
int Interface::GetSelNodeCount() { return int(Nodes().selection.size()); }
INode* Interface::GetSelNode(int i)
{
    return i >= 0 && i < GetSelNodeCount() ? Nodes().selection[std::size_t(i)] : nullptr;
}
void Interface::SelectNode(INode* node, int clearSel)
{
    if (clearSel) Nodes().selection.clear();
    // Keeps the selection free of duplicates. IsRootNode tests for a missing parent, so a node out
    // of the tree is turned away along with the root.
    if (node && !node->IsRootNode() && !node->Selected()) Nodes().selection.push_back(node);
}
void Interface::ClearNodeSelection(BOOL) { Nodes().selection.clear(); }
INode* Interface::CreateObjectNode(Object* object) { return maxsim::NewNode(nullptr, Adopt(object)); }
void Interface::DeleteNode(INode* node, BOOL, BOOL) { maxsim::DeleteNode(node); }
INode* Interface::GetINodeByHandle(ULONG handle)
{
    // Searches only the tree, so a node deleted under a hold is not found until undo brings it
    // back.
    std::vector<SimNode*> stack{&Nodes().root};
    while (!stack.empty()) {
        SimNode* n = stack.back();
        stack.pop_back();
        if (n->m_handle == handle && n != &Nodes().root) return n;
        for (SimNode* c : n->m_children) stack.push_back(c);
    }
    return nullptr;
}
bool Interface::CloneNodes(INodeTab& nodes, Point3& offset, bool, CloneType cloneType, INodeTab* resultSource,
                           INodeTab* resultTarget)
{
    bool any = false;
    // Iterates over a copy because the caller may pass the same tab as a result, and push_back
    // would then disturb the loop.
    for (INode* in : INodeTab(nodes)) {
        auto* src = static_cast<SimNode*>(in);
        if (!src || src == &Nodes().root) continue;
        // One copy is always made, plus cloneExtra more: 3 sources with cloneExtra 2 give 9
        // copies. The two result tabs stay parallel, so each source appears three times in
        // resultSource.
        for (int k = 0; k <= Nodes().cloneExtra; ++k) {
            // Only NODE_COPY duplicates the object; the other clone types share it with the
            // source.
            Object* obj = cloneType == NODE_COPY ? CopyObject(src->m_object) : src->m_object;
            auto* copy = static_cast<SimNode*>(maxsim::NewNode(src->m_parent, obj));
            copy->m_name = src->m_name;
            copy->m_mtl = src->m_mtl;
            copy->m_keys = src->m_keys;
            // Row 3 is the translation, so every key moves by the offset and the animation keeps
            // its shape.
            for (auto& key : copy->m_keys) key.second.row[3] = key.second.row[3] + offset;
            if (resultSource) resultSource->push_back(src);
            if (resultTarget) resultTarget->push_back(copy);
            any = true;
        }
    }
    return any;
}
BOOL Interface::OkMtlForScene(MtlBase* m) { return m != nullptr; }
void Interface::PopCommandMode()
{
    ++Nodes().commandModePops;
    if (CommandMode* mode = m_mode) {
        // Cleared before ExitMode, so a pop made from inside ExitMode does not leave the same mode
        // twice.
        m_mode = nullptr;
        mode->ExitMode();
    }
}

IScene* Interface7::GetScene()
{
    static IScene scene;
    return &scene;
}

namespace maxsim {

INode* RootNode() { return &Nodes().root; }

INode* NewNode(INode* parent, Object* object)
{
    auto* p = static_cast<SimNode*>(parent ? parent : RootNode());
    auto* node = new SimNode(p);
    // Refers without adopting, so an object meant to belong to the scene must already have gone
    // through Adopt, as CreateObjectNode does.
    node->Refer(object);
    node->m_handle = Nodes().nextHandle++;
    p->m_children.push_back(node);
    // Comes after the handle is assigned and the node is linked, since the record copies the
    // handle and the index, here the last position.
    if (theHold.Holding()) theHold.Put(new NodeRecord(node, p, p->m_children.size() - 1, true));
    return node;
}

void DeleteNode(INode* node)
{
    auto* n = static_cast<SimNode*>(node);
    if (!n || n == RootNode()) return;
    // Sent while the node is still whole and in the tree, and for a parent before its children.
    BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE, node);
    while (!n->m_children.empty()) DeleteNode(n->m_children.back());
    auto& sel = Nodes().selection;
    sel.erase(std::remove(sel.begin(), sel.end(), node), sel.end());
    if (theHold.Holding() && n->m_parent) {
        // Kept out of the tree with its object: the step's undo puts it back.
        SimNode* parent = n->m_parent;
        auto& sib = parent->m_children;
        // Must be read before ToLimbo unlinks the node. Children are deleted from the back and
        // before their parent, so undoing in reverse order restores the parent first and then
        // children 0, 1, 2 at their own indices.
        const auto index = std::size_t(std::find(sib.begin(), sib.end(), n) - sib.begin());
        ToLimbo(n);
        theHold.Put(new NodeRecord(n, parent, index, false));
        return;
    }
    Unlink(n);
    // The object is remembered and freed last, when this node has left the tree and no longer
    // counts as one of its users.
    Object* obj = n->m_object;
    n->Refer(nullptr);
    delete n;
    FreeUnreferenced(obj);
}

Object* Take(Object* object) { return Adopt(object); }

TriObject* NewEditableMesh(const Mesh& m)
{
    auto* t = new TriObject(EDITTRIOBJ_CLASS_ID);
    t->mesh = m;
    Adopt(t);
    return t;
}

Object* NewConvertibleObject(const Mesh& m) { return Adopt(new SimGeomObject(m)); }

Object* NewPlainObject(Class_ID id, SClass_ID superClass) { return Adopt(new SimPlainObject(id, superClass)); }

IDerivedObject* NewModifierStack(Object* modified)
{
    return static_cast<IDerivedObject*>(Adopt(new IDerivedObject(modified)));
}

int LiveObjects() { return int(Nodes().objects.size()); }

void SetCloneExtraNodes(int extra) { Nodes().cloneExtra = extra < 0 ? 0 : extra; }
int CommandModePops() { return Nodes().commandModePops; }
int UtilityCloses() { return Nodes().utilityCloses; }
ClassDesc* OpenedUtility() { return Nodes().openedUtility; }
int UtilityOpens() { return Nodes().utilityOpens; }
ClassDesc* CreationStartedFrom() { return Nodes().creatingFrom; }
int CreationStarts() { return Nodes().creationStarts; }

void ForgetMtlInNodes(Mtl* mtl)
{
    // Covers the root as well as its descendants, and must run before the material is deleted.
    std::vector<SimNode*> stack{&Nodes().root};
    while (!stack.empty()) {
        SimNode* n = stack.back();
        stack.pop_back();
        if (n->m_mtl == mtl) n->m_mtl = nullptr;
        for (SimNode* c : n->m_children) stack.push_back(c);
    }
}

void ResetNodes();

void ResetScene()
{
    // ResetNodes sets the time to 0, so a plain scene reset saves it and puts it back.
    const TimeValue time = Nodes().time;
    ResetNodes();
    Nodes().time = time;
}

void ResetNodes()
{
    NodeState& s = Nodes();
    s.selection.clear();
    // Out-of-tree nodes go before the objects they refer to.
    for (SimNode* n : s.limbo) {
        s.root.m_children.push_back(n);
        n->m_parent = &s.root;
    }
    s.limbo.clear();
    // Turns undo records from before the reset into no-ops.
    ++s.generation;
    while (!s.root.m_children.empty()) {
        SimNode* n = s.root.m_children.back();
        std::vector<SimNode*> stack{n};
        Unlink(n);
        while (!stack.empty()) {
            SimNode* m = stack.back();
            stack.pop_back();
            // The children are pushed before the delete because m_children goes with the node.
            for (SimNode* c : m->m_children) stack.push_back(c);
            delete m;
        }
    }
    s.root.m_mtl = nullptr;
    // Must follow the deletion of the nodes: ~SimNode calls RemoveDependent on its object, which
    // therefore still has to exist.
    s.objects.clear();
    s.time = 0;
    s.nextHandle = 1;
    s.cloneExtra = 0;
    s.commandModePops = 0;
    s.utilityCloses = 0;
    s.openedUtility = s.creatingFrom = nullptr;
    s.utilityOpens = s.creationStarts = 0;
}

}  // namespace maxsim
