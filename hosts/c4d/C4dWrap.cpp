// C4dWrap: binding a host object, its node operations, the class-level creation, deletion and
// copies, and the object plug-in's wrap step.
#include "hosts/c4d/C4dWrap.h"

#include <cstring>

#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dScene.h"

namespace {
GObj* BridgeGObj(BaseObject* op)
{
    C4dObject* bridge = C4dWrap::BridgeOf(op);
    return bridge ? &bridge->GObjM() : nullptr;
}

BBox<double, false> ZeroBox()
{
    BBox<double, false> box;
    box.min = Vec3<double>(0, 0, 0);
    box.max = Vec3<double>(0, 0, 0);
    box.set = true;
    return box;
}

Vec3<double> ToVec(const Vector& v) { return Vec3<double>(v.x, v.y, v.z); }
Vector FromVec(const Vec3<double>& v) { return Vector{v.x, v.y, v.z}; }

bool SameRestriction(const BaseTag* a, const BaseTag* b)
{
    return a->GetDataInstance()->GetString(TEXTURETAG_RESTRICTION) ==
           b->GetDataInstance()->GetString(TEXTURETAG_RESTRICTION);
}
}  // namespace

C4dObject* C4dWrap::BridgeOf(BaseObject* op)
{
    if (!op || !C4dPluginDescTable::IsInstanceOfC4dObject(op->GetType())) return nullptr;
    return dynamic_cast<C4dObject*>(op->GetNodeData());
}

C4dWrap::C4dWrap(Scene& scene, BaseDocument* doc, BaseObject* op)
    : Wrap(&scene, BridgeGObj(op)), m_link(BaseLink::Alloc())
{
    if (m_link) m_link->SetLink(op);
    if (IsObjWrap()) {
        if (C4dObject* bridge = BridgeOf(op)) m_bridge = *bridge->ThisSL();
        return;
    }
    if (!op) return;
    if (op->GetType() == Opolygon) {
        m_kind = kKindHostMesh;
        return;
    }
    if (!op->GetCache()) {
        ModelingCommandData cmd;
        cmd.doc = doc;
        cmd.op = op;
        if (!SendModelingCommand(MCOMMAND_CURRENTSTATETOOBJECT, cmd)) return;
    }
    if (BaseObject* cache = op->GetCache(); cache && cache->GetType() == Opolygon) m_kind = kKindCache;
}

C4dWrap::~C4dWrap()
{
    m_bridge = static_cast<const C4dObject*>(nullptr);
    BaseLink::Free(m_link);
}

C4dScene* C4dWrap::SceneC4() const { return dynamic_cast<C4dScene*>(m_scene); }

BaseDocument* C4dWrap::DocC4() const
{
    C4dScene* s = SceneC4();
    return s ? s->Document() : nullptr;
}

BaseObject* C4dWrap::HostObject() const
{
    BaseDocument* doc = DocC4();
    return m_link && doc ? static_cast<BaseObject*>(m_link->GetLink(doc, Obase)) : nullptr;
}

C4dObject* C4dWrap::NodeObjM() const { return BridgeOf(HostObject()); }

bool C4dWrap::IsValid() const
{
    if (!HostObject() || m_link->IsCacheLink()) return false;
    return !IsObjWrap() || m_bridge.Obj() != nullptr;
}

// ---- coordinates ----
Matrix C4dWrap::ToMatrix(const CSys<double>& cs)
{
    Matrix m;
    m.off = FromVec(cs.origin);
    m.v1 = FromVec(cs.I);
    m.v2 = FromVec(cs.J);
    m.v3 = FromVec(cs.K * -1.0);
    return m;
}

CSys<double> C4dWrap::ToCSys(const Matrix& m)
{
    CSys<double> cs;
    cs.origin = ToVec(m.off);
    cs.I = ToVec(m.v1);
    cs.J = ToVec(m.v2);
    cs.K = ToVec(m.v3) * -1.0;
    return cs;
}

CSys<double> C4dWrap::NodeCSys() const
{
    BaseObject* op = HostObject();
    return op ? ToCSys(op->GetMg()) : CSys<double>::World();
}

void C4dWrap::SetNodeCSys(const CSys<double>& cs, bool notify)
{
    if (!IsValid()) return;
    Wrap::SetNodeCSys(cs, notify);
    HostObject()->SetMg(ToMatrix(cs));
}

BBox<double, false> C4dWrap::BoxWorld(const CSys<double>* cs) const
{
    BaseObject* op = IsValid() ? HostObject() : nullptr;
    if (!op || !ClonePolygonObject(op)) return ZeroBox();
    const Matrix m = cs ? ToMatrix(*cs) : op->GetMg();
    const Vector mp = op->GetMp(), rad = op->GetRad();
    BBox<double, false> box;
    for (int k = 0; k < 8; ++k) {
        const double x = mp.x + (k & 1 ? rad.x : -rad.x);
        const double y = mp.y + (k & 2 ? rad.y : -rad.y);
        const double z = mp.z + (k & 4 ? rad.z : -rad.z);
        const Vec3<double> p(x * m.v1.x + y * m.v2.x + z * m.v3.x + m.off.x,
                             x * m.v1.y + y * m.v2.y + z * m.v3.y + m.off.y,
                             x * m.v1.z + y * m.v2.z + z * m.v3.z + m.off.z);
        if (!box.set) {
            box.min = box.max = p;
            box.set = true;
        } else {
            box.AddPnt(p);
        }
    }
    return box;
}

// ---- the node ----
DynamicString<char> C4dWrap::Name() const
{
    return IsValid() ? C4dToUtf8(HostObject()->GetName()) : DynamicString<char>();
}

void C4dWrap::SetName(const DynamicString<char>& name)
{
    if (!IsValid() || name.IsEmpty() || name.Text()[0] == '\0') return;
    HostObject()->SetName(String(name.Text()));
}

void C4dWrap::CopyMaterials(Wrap& source)
{
    auto* src = dynamic_cast<C4dWrap*>(&source);
    BaseObject* op = HostObject();
    if (src && src->IsValid() && op) CopyC4dTags(op, src->HostObject(), C4dCopyTags_TexMerge);
}

SSlave<Wrap> C4dWrap::ClonePlatfNode(int growth)
{
    BaseObject* op = IsValid() ? HostObject() : nullptr;
    BaseDocument* doc = DocC4();
    C4dScene* scene = SceneC4();
    BaseObject* copy = op ? op->GetClone(0) : nullptr;
    if (!copy) return SSlave<Wrap>();
    C4dUtilObj::m_ignore_sel_change = true;
    scene->C4dUndoM().ObjectWasCreatedPlatf(copy);
    doc->InsertObject(copy, nullptr, nullptr);
    if (C4dObject* bridge = BridgeOf(copy)) return bridge->GObjM().m_wrap;
    return scene->MoveWrap(new (std::nothrow) C4dWrap(*scene, doc, copy), growth);
}

void C4dWrap::DirtyPlatfObj()
{
    if (IsValid()) HostObject()->SetDirty(20);
}

bool C4dWrap::IsParent() const { return IsValid() && HostObject()->GetUp() != nullptr; }

bool C4dWrap::IsEqual(const Wrap* other) const
{
    auto* o = dynamic_cast<const C4dWrap*>(other);
    if (!o) return false;
    BaseDocument* doc = DocC4();
    BaseObject* op = HostObject();
    return doc && doc == o->DocC4() && op && op == o->HostObject();
}

bool C4dWrap::IsHidden() const
{
    if (!IsValid()) return false;
    BaseObject* op = HostObject();
    if (!CheckEditorVisibility(op)) return true;
    return !op->GetBit(BIT_ACTIVE);
}

void C4dWrap::SelectNodeInScene()
{
    BaseObject* op = HostObject();
    BaseDocument* doc = DocC4();
    C4dScene* scene = SceneC4();
    if (op && doc && scene) doc->SetActiveObject(op, scene->NextSelectMode());
}

bool C4dWrap::AttachChild(Wrap* child)
{
    if (!Wrap::AttachChild(child)) return false;
    auto* c = dynamic_cast<C4dWrap*>(child);
    BaseObject* childOp = c ? c->HostObject() : nullptr;
    if (childOp) childOp->InsertUnder(HostObject());
    return true;
}

bool C4dWrap::MoveNextTo(Wrap& sibling)
{
    auto* s = dynamic_cast<C4dWrap*>(&sibling);
    BaseObject* op = IsValid() ? HostObject() : nullptr;
    BaseObject* at = s && s->IsValid() ? s->HostObject() : nullptr;
    BaseDocument* doc = DocC4();
    if (!op || !at || op == at || !doc || at->GetDocument() != doc) return false;
    for (const BaseObject* up = at->GetUp(); up; up = up->GetUp())
        if (up == op) return false;  // never under itself
    BUndo* undo = m_scene ? m_scene->UndoM() : nullptr;
    // The parent first, as AttachChild: undone last, its recorded place then holds again.
    if (undo && undo->m_open) {
        if (SSlave<Wrap> parent = s->ParentSL(); Wrap* p = parent.Obj()) undo->WrapNodeWillBeModified(*p);
        undo->WrapNodeWillBeModified(*this);
    }
    op->Remove();
    doc->InsertObject(op, at->GetUp(), at);
    return true;
}

bool C4dWrap::DetachFromParent()
{
    if (!Wrap::DetachFromParent()) return false;
    BaseObject* op = HostObject();
    op->Remove();
    DocC4()->InsertObject(op, nullptr, nullptr);
    return true;
}

SSlave<Wrap> C4dWrap::ParentSL() const
{
    if (!IsValid() || !IsParent()) return SSlave<Wrap>();
    BaseObject* parent = HostObject()->GetUp();
    if (C4dObject* bridge = BridgeOf(parent)) return bridge->GObjM().m_wrap;
    C4dScene* scene = SceneC4();
    return scene ? scene->FindPlatfWrap(parent) : SSlave<Wrap>();
}

void C4dWrap::ChildrenSL(Container<SSlave<Wrap>>& out) const
{
    BaseObject* op = IsValid() ? HostObject() : nullptr;
    C4dScene* scene = SceneC4();
    if (!op || !scene) return;
    for (BaseObject* child = op->GetDown(); child; child = child->GetNext()) {
        SSlave<Wrap> handle;
        if (C4dObject* bridge = BridgeOf(child)) {
            if (!bridge->GObjM().m_wrap.Obj()) bridge->RefreshWrap(child, 16);
            handle = bridge->GObjM().m_wrap;
        } else {
            handle = scene->FindPlatfWrap(child);
            if (!handle.Obj()) handle = scene->MoveWrap(new (std::nothrow) C4dWrap(*scene, DocC4(), child), 16);
        }
        if (auto* h = new (std::nothrow) SSlave<Wrap>(handle)) out.Move(h, 256);
    }
}

const GObj* C4dWrap::GObjC() const { return GObjP(); }

GObj* C4dWrap::GObjP() const
{
    C4dObject* bridge = IsObjWrap() ? m_bridge.Obj() : nullptr;
    return bridge ? bridge->GObjP() : nullptr;
}

GObj* C4dWrap::GObjM() const { return GObjP(); }

Ucs* C4dWrap::NodeUcsDefer() { return m_scene ? m_scene->PrevUcsDefer() : nullptr; }

// ---- class-level ----
SSlave<Wrap> C4dWrap::CreateGObj(C4dScene& scene, const char* name, unsigned long long key, int growth)
{
    BaseObject* op = C4dPluginDescTable::CreatePluginObject(scene.Document(), key);
    C4dObject* bridge = BridgeOf(op);
    if (!bridge) return SSlave<Wrap>();
    op->SetName(String(name ? name : ""));
    bridge->RefreshWrap(op, growth);
    return bridge->GObjM().m_wrap;
}

SSlave<Wrap> C4dWrap::CreateMeshObj(C4dScene& scene, const Elements& elements, const char* name, int growth)
{
    const auto* e = dynamic_cast<const C4dElements*>(&elements);
    BaseDocument* doc = scene.Document();
    if (!e || !e->Built() || !doc) return SSlave<Wrap>();
    BaseObject* copy = e->Built()->GetClone(COPYFLAGS_NO_HIERARCHY);
    if (!copy) return SSlave<Wrap>();
    copy->SetName(String(name ? name : ""));
    scene.C4dUndoM().ObjectWasCreatedPlatf(copy);
    doc->InsertObject(copy, nullptr, nullptr);
    copy->Message(MSG_MENUPREPARE);
    return scene.MoveWrap(new C4dWrap(scene, doc, copy), growth);
}

bool C4dWrap::ImportPlatfMeshFromElemOut(Elements& out)
{
    if (!Wrap::ImportPlatfMeshFromElemOut(out) || !IsValid()) return false;
    auto* e = dynamic_cast<C4dElements*>(&out);
    BaseObject* op = HostObject();
    if (!e || !e->Built() || !op || op->GetType() != Opolygon) return false;
    CopyC4dMesh(static_cast<PolygonObject*>(op), e->Built());
    CopyC4dTags(op, e->Built(), 15);
    return true;
}

void C4dWrap::ExportPlatfMeshToElemIn(Elements& in)
{
    auto* e = dynamic_cast<C4dElements*>(&in);
    BaseObject* op = IsValid() ? HostObject() : nullptr;
    BaseObject* geometry = op ? ClonePolygonObject(op) : nullptr;
    if (!e || !geometry || geometry->GetType() != Opolygon) return;
    e->AddMeshC4d(DocC4(), op, static_cast<PolygonObject*>(geometry));
}

bool C4dWrap::DeleteNode(SSlave<Wrap> wrap)
{
    if (!Wrap::DeleteNode(wrap)) return false;
    C4dUtilObj::m_ignore_sel_change = true;
    auto* w = dynamic_cast<C4dWrap*>(wrap.Obj());
    BaseObject* op = w ? w->HostObject() : nullptr;
    BaseObject::Free(op);
    return true;
}

void C4dWrap::CopyC4dMesh(PolygonObject* target, PolygonObject* source)
{
    if (!target || !source || target == source) return;
    StopAllThreads();
    const Int32 pcnt = source->GetPointCount(), vcnt = source->GetPolygonCount();
    if (!target->ResizeObject(pcnt, vcnt, 0, 2)) return;
    if (pcnt > 0) std::memcpy(target->GetPointW(), source->GetPointR(), sizeof(Vector) * std::size_t(pcnt));
    if (vcnt > 0) std::memcpy(target->GetPolygonW(), source->GetPolygonR(), sizeof(CPolygon) * std::size_t(vcnt));
    Neighbor nt, ns;
    nt.Init(pcnt, target->GetPolygonR(), vcnt);
    ns.Init(pcnt, source->GetPolygonR(), vcnt);
    for (Int32 type : {EDGESELECTIONTYPE_HIDDEN, EDGESELECTIONTYPE_PHONG, EDGESELECTIONTYPE_SELECTION}) {
        BaseSelect edges;
        if (source->GetSelectedEdges(ns, type, edges)) target->SetSelectedEdges(nt, edges, type);
    }
    target->Message(MSG_UPDATE);
}

void C4dWrap::CopyC4dTags(BaseObject* target, BaseObject* source, int flags)
{
    if (!target || !source || target == source) return;
    auto removed = [flags](Int32 type) {
        return (type == Tuvw && (flags & C4dCopyTags_Uvw)) || (type == Tpolyselect && (flags & C4dCopyTags_PolySel)) ||
               (type == Ttexture && (flags & C4dCopyTags_TexRemove));
    };
    // The next tag is taken before the current one goes.
    for (BaseTag* t = target->GetFirstTag(); t;) {
        BaseTag* next = t->GetNext();
        if (removed(t->GetType())) target->KillTag(t->GetType());
        t = next;
    }
    BaseTag* pred = nullptr;
    for (BaseTag* s = source->GetFirstTag(); s; s = s->GetNext()) {
        const bool copied = (s->GetType() == Tuvw && (flags & C4dCopyTags_Uvw)) ||
                            (s->GetType() == Tpolyselect && (flags & C4dCopyTags_PolySel));
        if (!copied) continue;
        if (BaseTag* c = s->GetClone(0)) {
            target->InsertTag(c, pred);
            pred = c;
        }
    }
    if ((flags & C4dCopyTags_TexMerge) == 0) return;
    BaseTag* at = target->GetTag(Tuvw);
    for (BaseTag* s = source->GetFirstTag(); s; s = s->GetNext()) {
        if (s->GetType() != Ttexture) continue;
        const BaseMaterial* material = s->GetMaterial();
        BaseTag* same = nullptr;
        for (BaseTag* t = target->GetFirstTag(); t && !same; t = t->GetNext())
            if (t->GetType() == Ttexture && t->GetMaterial() == material && SameRestriction(t, s)) same = t;
        if (same) {
            same->GetDataInstance()->SetString(TEXTURETAG_RESTRICTION,
                                               s->GetDataInstance()->GetString(TEXTURETAG_RESTRICTION));
            at = same;
        } else if (BaseTag* c = s->GetClone(0)) {
            target->InsertTag(c, at);
            at = c;
        }
    }
}

BaseObject* C4dWrap::ClonePolygonObject(BaseObject* op)
{
    if (!op) return nullptr;
    if (op->GetType() == Opolygon) return op;
    if (!op->GetCache()) {
        ModelingCommandData cmd;
        cmd.doc = op->GetDocument();
        cmd.op = op;
        if (!SendModelingCommand(MCOMMAND_CURRENTSTATETOOBJECT, cmd)) return nullptr;
    }
    BaseObject* cache = op->GetCache();
    return cache && cache->GetType() == Opolygon ? cache : nullptr;
}

// ---- the object plug-in's wrap ----
void C4dObject::RefreshWrap(BaseObject* op, int growth)
{
    if (GObjM().m_wrap.Obj()) return;
    BaseDocument* doc = op ? op->GetDocument() : nullptr;
    if (!doc) return;
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    scene->MoveWrap(new (std::nothrow) C4dWrap(*scene, doc, op), growth);
}
