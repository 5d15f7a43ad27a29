// Wrap: a scene node's binding to its geometry object, its system and the node operations' undo reports.
#include "core/scene/Wrap.h"

#include "core/scene/BUndo.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"

// Without a host node factory (the LightWave build) there is nothing to create or delete: the
// node operations of the hosts come with their scene nodes.
void Wrap::CollapseToKaldo(Container<SSlave<Wrap>>&) {}
void Wrap::ConvertToMesh(Container<SSlave<Wrap>>&) {}
void Wrap::CleanupModifiers(Container<SSlave<Wrap>>&) {}

namespace {
// The scene's undo when a step is open, else null.
BUndo* OpenUndo(const Wrap& w)
{
    BUndo* undo = w.m_scene ? w.m_scene->UndoM() : nullptr;
    return undo && undo->m_open ? undo : nullptr;
}

}  // namespace

Wrap::Wrap(Scene* scene) : m_self(this, kOwnMaster), m_editMesh(*this), m_scene(scene) { m_kind = 0; }

Wrap::~Wrap()
{
    m_self.DetachObj();
    m_obj = static_cast<const GObj*>(nullptr);
}

void Wrap::WrapObj(GObj* obj)
{
    if (GObj* held = m_obj.Obj()) held->m_wrap = static_cast<const Wrap*>(nullptr);
    m_obj = obj;
    if (obj) obj->m_wrap = this;
    m_kind = obj ? 3 : 0;
}

GObj* Wrap::GObjM() const { return m_obj.Obj(); }

void Wrap::SetNodeCSys(const CSys<double>&, bool notify)
{
    if (BUndo* undo = notify ? OpenUndo(*this) : nullptr) undo->WrapNodeWillBeModified(*this);
}

bool Wrap::AttachChild(Wrap* child)
{
    if (!child || !IsValid() || !child->IsValid()) return false;
    if (BUndo* undo = OpenUndo(*this)) {
        undo->WrapNodeWillBeModified(*this);
        undo->WrapNodeWillBeModified(*child);
    }
    return true;
}

bool Wrap::DetachFromParent()
{
    SSlave<Wrap> parent = ParentSL();
    if (!parent || !IsValid()) return false;
    if (BUndo* undo = OpenUndo(*this)) {
        undo->WrapNodeWillBeModified(*this);
        undo->WrapNodeWillBeModified(*parent.Obj());
    }
    return true;
}

CSys<double> Wrap::NodeCSys() const { return CSys<double>::World(); }

BBox<double, false> Wrap::BoxWorld(const CSys<double>*) const { return BBox<double, false>(); }

CSys<double> Wrap::CalcWrapCSys() const
{
    CSys<double> cs = NodeCSys();
    // A cycle of parents (a broken host) ends the walk after this many steps.
    constexpr int kMaxDepth = 1024;
    SSlave<Wrap> parent = ParentSL();
    for (int depth = 0; parent && depth < kMaxDepth; ++depth) {
        parent->NodeCSys().CalcCSysCsToWorld(cs);
        parent = parent->ParentSL();
    }
    return cs;
}
