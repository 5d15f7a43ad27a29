// Wrap: a scene node's kind and object, its undo reports, its edit system, the parent's geometry,
// the objects a change affects, and collapsing, converting and cleaning up nodes.
#include "core/scene/Wrap.h"

#include "core/cell/model/Cell.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/QuadElem.h"
#include "core/scene/BUndo.h"
#include "core/scene/Focus.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"

#include <cmath>

namespace {
// The scene's undo when a step is open, else null.
BUndo* OpenUndo(const Wrap& w)
{
    BUndo* undo = w.m_scene ? w.m_scene->UndoM() : nullptr;
    return undo && undo->m_open ? undo : nullptr;
}

// Also true when there is no system object; CalcWrapCSys then answers the world system and
// CleanupModifiers deletes nothing.
bool IsLightWave()
{
    SysIO* s = sys.ObjDefer();
    return !s || s->HostBuild() == SysIO::HostBuild_LightWave;
}

// The live, valid wrap a handle reads; null otherwise.
Wrap* LiveValid(const SSlave<Wrap>* h)
{
    Wrap* w = h ? h->Obj() : nullptr;
    return w && w->IsValid() ? w : nullptr;
}

// Two different wraps can stand for one host node, so IsEqual is asked when the pointers differ.
// Handles whose wrap is gone match nothing.
bool Holds(const Container<SSlave<Wrap>>& list, const Wrap* w)
{
    for (int i = 0; i < list.Count(); ++i) {
        const Wrap* e = list[i] ? list[i]->Obj() : nullptr;
        if (e && (e == w || e->IsEqual(w))) return true;
    }
    return false;
}

// Appends a handle on w unless the list holds it; false when the list could not grow.
bool AddOnce(Container<SSlave<Wrap>>& list, const Wrap* w, int step)
{
    // A duplicate counts as success, so callers can read false as a shortage of memory and nothing
    // else.
    if (Holds(list, w)) return true;
    SSlave<Wrap>* h = new (std::nothrow) SSlave<Wrap>(w->Handle());
    return h && list.Move(h, step);
}

// The host deletes the node (after the core's notice).
void DeleteThroughHost(Wrap& w)
{
    // Without a scene there is no undo to tell and no host to ask, so the static DeleteNode only
    // checks the node.
    if (w.m_scene) w.m_scene->DeleteNode(w.Handle());
    else Wrap::DeleteNode(w.Handle());
}

// What a collapse or a conversion makes of one build entry.
enum class Made { Nothing, InPlace, Replaced, Kept };

// The common tail of collapse and conversion: the entries replaced and the modifiers go, but no
// modifier hanging under an entry that was kept.
void DeleteReplaced(const Container<SSlave<Wrap>>& builds, const DynamicArray<Made>& made,
                    const Container<SSlave<Wrap>>& modifs)
{
    // The kept entries are collected before anything is deleted, because the modifier pass below
    // compares parents with them.
    Container<SSlave<Wrap>> kept;
    for (int i = 0; i < builds.Count() && i < made.m_count; ++i)
        if (made.m_array[i] == Made::Kept)
            if (Wrap* w = LiveValid(builds[i])) AddOnce(kept, w, builds.Count());
    // Handles are read again at each step, so a node that is already gone or invalid by its turn
    // is passed over.
    for (int i = 0; i < builds.Count() && i < made.m_count; ++i)
        if (made.m_array[i] == Made::Replaced)
            if (Wrap* w = LiveValid(builds[i])) DeleteThroughHost(*w);
    for (int i = 0; i < modifs.Count(); ++i) {
        Wrap* m = LiveValid(modifs[i]);
        if (!m) continue;
        SSlave<Wrap> parent = m->ParentSL();
        // With entry A replaced and entry B kept, a modifier under B stays, since B still depends
        // on it, while one that hung under A is deleted.
        if (parent.Obj() && Holds(kept, parent.Obj())) continue;
        DeleteThroughHost(*m);
    }
}

// Puts clone in w's place and makes it the latest new node (Replaced); Kept without a clone.
Made TakePlace(SSlave<Wrap> clone, Wrap& w, SSlave<Wrap>& last)
{
    if (!clone.Obj()) return Made::Kept;
    // The clone takes over the place and the children while w still exists. Deleting w is left to
    // the caller and must come after this, or its parent and children could no longer be read.
    Wrap::Reconnect(*clone.Obj(), w);
    last = clone;
    return Made::Replaced;
}

// A modifier without geometry of its own (a window without shapes: only its opening in the
// parent): its replacement would be an empty node, so collapse and conversion only delete it.
bool ModifiesOnly(GObj& obj)
{
    if (!obj.IsModify()) return false;
    // The object is refreshed before it is asked whether it is empty, so the answer does not rest
    // on an earlier state.
    obj.Refresh();
    return obj.IsEmpty();
}

}  // namespace

Wrap::Wrap(Scene* scene, GObj* obj) : m_self(this, kOwnMaster), m_scene(scene)
{
    // Holds only until WrapObj, which always sets 0, 3 or 4; a host constructor that wants another
    // kind must set it afterwards.
    m_kind = kKindConstructing;
    WrapObj(obj);
}

Wrap::~Wrap()
{
    // The master lets go first, so handles on this wrap read null before the object is unbound.
    // The object's back handle is then cleared along with this wrap's own.
    m_self.DetachObj();
    if (GObj* held = m_obj.Obj()) held->m_wrap = static_cast<const Wrap*>(nullptr);
    m_obj = static_cast<const GObj*>(nullptr);
}

void Wrap::WrapObj(GObj* obj)
{
    // The object held before loses its back handle first. Binding the same object again also
    // works, since the handle is cleared here and set again below.
    if (GObj* held = m_obj.Obj()) held->m_wrap = static_cast<const Wrap*>(nullptr);
    m_obj = obj;
    if (obj) obj->m_wrap = this;
    if (!obj) m_kind = kKindNone;
    else m_kind = Cell::IsInherited(obj->ShortKey(), kKaldoObjKey) ? kKindKaldoObj : kKindObject;
}

const GObj* Wrap::GObjC() const { return m_obj.Obj(); }
GObj* Wrap::GObjP() const { return m_obj.Obj(); }
GObj* Wrap::GObjM() const { return m_obj.Obj(); }

void Wrap::SetNodeCSys(const CSys<double>&, bool notify)
{
    // The undo has to see the node before it moves, so a host override calls this version first
    // and changes the node afterwards.
    if (BUndo* undo = notify ? OpenUndo(*this) : nullptr) undo->WrapNodeWillBeModified(*this);
}

bool Wrap::AttachChild(Wrap* child)
{
    if (!child || !IsValid() || !child->IsValid()) return false;
    // Nothing is reported unless both nodes passed the test above, so a refused attach leaves no
    // trace in the undo.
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

bool Wrap::ImportPlatfMeshFromElemOut(Elements& elem)
{
    // Elements of any other class than QuadElem answer false.
    const QuadElem* q = dynamic_cast<const QuadElem*>(&elem);
    return q && q->IsOutQuadValid();
}

// Forwards to the virtual overload for elements, so a host that overrides that one serves product
// objects too.
void Wrap::ExportPlatfMeshToElemIn(GObj& productObj) { ExportPlatfMeshToElemIn(productObj.m_elem); }

CSys<double> Wrap::NodeCSys() const { return CSys<double>::World(); }

BBox<double, false> Wrap::BoxWorld(const CSys<double>*) const { return BBox<double, false>(); }

CSys<double> Wrap::CalcWrapCSys() const
{
    if (IsLightWave()) return CSys<double>::World();
    // m_editMesh is tested directly and not through EditMeshM, which would create an edit state
    // merely by being asked.
    if (const CSys<double>* down = m_editMesh ? m_editMesh->m_downCSys.Obj() : nullptr) return *down;
    GObj* obj = IsObjWrap() ? GObjM() : nullptr;
    const Focus* focus = m_scene ? m_scene->FocusP() : nullptr;
    if (obj && focus && focus->m_mode == FOCUS_EDIT && focus->ChoiceP() == obj) {
        CSys<double> cs;
        // An object that cannot give a system of its own falls through to the node's system.
        if (obj->CalcObjCSys(cs)) return cs;
    }
    return NodeCSys();
}

bool Wrap::DeleteNode(SSlave<Wrap> w)
{
    Wrap* node = LiveValid(&w);
    if (!node) return false;
    // The undo is told here whether or not a step is open, unlike the reports that go through
    // OpenUndo. The node itself is not removed.
    if (BUndo* undo = node->m_scene ? node->m_scene->UndoM() : nullptr) undo->WrapWillBeDeleted(*node);
    return true;
}

// The order matters: the polygons are built from the input elements, so the input may be emptied
// only after Alloc, and the tags are refreshed once the new geometry stands. Callers must fill the
// input beforehand.
void Wrap::AllocKaldoObjMeshFromInElem()
{
    GObj* obj = GObjM();
    if (!obj) return;
    obj->ResetGeom();
    obj->Alloc(OBJ_ALLOC_POLYS | OBJ_ALLOC_UV);
    obj->ResetInElem();
    obj->RefreshTagsFromGeom();
    // The host keeps the mesh in the object's container: a copy is made from it.
    obj->ForceWriteToParamMap();
}

SSlave<Wrap> Wrap::CloneKaldoObj(int flags)
{
    if (!m_scene || !IsValid()) return SSlave<Wrap>();
    // The name is kept in a local because Text() points into it for the length of the factory
    // call.
    const DynamicString<char> name = Name();
    SSlave<Wrap> made = m_scene->CreateKaldoObjNode(name.Text(), flags);
    Wrap* w = LiveValid(&made);
    GObj* obj = w ? w->GObjM() : nullptr;
    if (!obj) return SSlave<Wrap>();
    w->SetNodeCSys(CalcWrapCSys(), false);
    w->CopyMaterials(*this);
    // Fills the new object's input with this node's mesh, which the next call turns into polygons
    // and then empties.
    ExportPlatfMeshToElemIn(*obj);
    w->AllocKaldoObjMeshFromInElem();
    return made;
}

// Needs an object on this node, since the mesh comes from that object's elements; a plain host
// node gives an empty handle.
SSlave<Wrap> Wrap::ClonePlatfMesh(int flags)
{
    GObj* own = GObjM();
    if (!m_scene || !IsValid() || !own) return SSlave<Wrap>();
    const DynamicString<char> name = Name();
    SSlave<Wrap> made = m_scene->CreatePlatfMeshNode(name.Text(), own->m_elem, flags);
    Wrap* w = LiveValid(&made);
    if (!w) return SSlave<Wrap>();
    w->SetNodeCSys(CalcWrapCSys(), false);
    w->CopyMaterials(*this);
    return made;
}

bool Wrap::CalcParent_nvol(GObj& target, bool copyMats, bool transform)
{
    SSlave<Wrap> ph = ParentSL();
    Wrap* parent = LiveValid(&ph);
    if (!parent) return false;
    // The input is emptied even when the parent has no elements to copy, so volumes from an
    // earlier parent cannot remain. The result is still true in that case.
    target.m_elem.ResetIn();
    if (Elements* in = parent->EditMeshM().ElemInDefer()) target.m_elem.CopyIn(*in, copyMats);
    target.Alloc(OBJ_ALLOC_VOLUMES | OBJ_ALLOC_UV);
    if (transform) target.TransfVolumes(parent->NodeCSys(), NodeCSys());
    return true;
}

void Wrap::CalcParentGObjCs_npol(SObject<GObj>& out, bool copyMats, double& tol)
{
    SSlave<Wrap> ph = ParentSL();
    Wrap* parent = LiveValid(&ph);
    GObj* own = GObjM();
    if (!parent || !own) return;
    tol = GObj::BoxTolerance(parent->BoxWorld(nullptr));
    own->m_elem.ResetIn();
    if (Elements* in = parent->EditMeshM().ElemInDefer()) own->m_elem.CopyIn(*in, copyMats);
    GObj* g = new (std::nothrow) GObj(own->m_elem);
    // Set before the null test, so after a failed allocation out holds null and not an older
    // object; tol has already been written by then.
    out.SetObj(g);
    if (!g) return NoteAllocFailure();
    g->Alloc(OBJ_ALLOC_POLYS | OBJ_ALLOC_UV);
    const CSys<double> from = parent->NodeCSys(), to = NodeCSys();
    // Goes by way of the world: with unrotated systems, a point at x = 2 under a parent at x = 10
    // is at 12 in the world, and at 1 in a node placed at x = 11.
    g->m_polys.TransfCStoWORLD(from);
    g->m_polys.TransfWORLDtoCS(to);
    // Carried through a mirror, the polygons are turned over to stay outward.
    if (from.IsOtherHand(to)) g->m_polys.FlipPolysUV();
}

// Works in three passes: the given nodes, the building parents of the modifiers, then the children
// of everything that builds. Choosing one window in a wall thus brings in the wall and its other
// modifiers. An object that both builds and modifies enters both lists.
bool Wrap::CalcIncidBuildModif(Container<SSlave<Wrap>>& builds, Container<SSlave<Wrap>>& modifs,
                               const Container<SSlave<Wrap>>& nodes)
{
    const int step = nodes.Count() > 0 ? nodes.Count() : 1;
    bool ok = true;
    for (int i = 0; i < nodes.Count(); ++i) {
        Wrap* w = LiveValid(nodes[i]);
        GObj* obj = w && w->IsObjWrap() ? w->GObjM() : nullptr;
        if (!obj) continue;
        // AddOnce stands before ok, so that an earlier failure does not stop later entries from
        // being added.
        if (obj->IsBuild()) ok = AddOnce(builds, w, step) && ok;
        if (obj->IsModify()) ok = AddOnce(modifs, w, step) && ok;
    }
    for (int i = 0; i < modifs.Count(); ++i) {
        Wrap* m = LiveValid(modifs[i]);
        SSlave<Wrap> ph = m ? m->ParentSL() : SSlave<Wrap>();
        Wrap* parent = LiveValid(&ph);
        GObj* obj = parent && parent->IsObjWrap() ? parent->GObjM() : nullptr;
        if (obj && obj->IsBuild()) ok = AddOnce(builds, parent, step) && ok;
    }
    // Count() is read anew each time because the body appends to builds, which carries the search
    // down to deeper levels. It ends because AddOnce refuses nodes already listed. Modifiers found
    // here need no parent lookup, as their parent is the entry being visited.
    for (int i = 0; i < builds.Count(); ++i) {
        Wrap* b = LiveValid(builds[i]);
        if (!b) continue;
        Container<SSlave<Wrap>> children;
        b->ChildrenSL(children);
        for (int k = 0; k < children.Count(); ++k) {
            Wrap* c = LiveValid(children[k]);
            GObj* obj = c && c->IsObjWrap() ? c->GObjM() : nullptr;
            if (!obj) continue;
            if (obj->IsBuild()) ok = AddOnce(builds, c, step) && ok;
            if (obj->IsModify()) ok = AddOnce(modifs, c, step) && ok;
        }
    }
    return ok;
}

void Wrap::Reconnect(Wrap& replacement, Wrap& replaced)
{
    if (!replacement.IsValid() || !replaced.IsValid()) return;
    // Read before any move, for the fallback below.
    SSlave<Wrap> ph = replaced.ParentSL();
    // A new parent can change where a node stands, so its world system is saved before the move
    // and put back after it; the children below get the same treatment.
    const CSys<double> cs = replacement.NodeCSys();
    if (replacement.MoveNextTo(replaced)) {
        replacement.SetNodeCSys(cs, false);
    } else if (Wrap* parent = LiveValid(&ph)) {
        if (parent->AttachChild(&replacement)) replacement.SetNodeCSys(cs, false);
    }
    // The children are gathered into a list of their own first, since attaching them elsewhere
    // changes the set being walked.
    Container<SSlave<Wrap>> children;
    replaced.ChildrenSL(children);
    for (int k = 0; k < children.Count(); ++k) {
        Wrap* c = LiveValid(children[k]);
        if (!c) continue;
        const CSys<double> cs = c->NodeCSys();
        if (replacement.AttachChild(c)) c->SetNodeCSys(cs, false);
    }
}

// Objects and plain host nodes take separate paths, because only objects have builders and
// modifiers to follow. The lists are completed before any node is touched, so a shortage of memory
// up to that point leaves the scene unchanged.
void Wrap::CollapseToKaldo(Container<SSlave<Wrap>>& wraps)
{
    Container<SSlave<Wrap>> objs, others;
    const int step = wraps.Count() > 0 ? wraps.Count() : 1;
    for (int i = 0; i < wraps.Count(); ++i) {
        Wrap* w = LiveValid(wraps[i]);
        // Wraps without an object, or still constructing, are ignored.
        if (!w || w->m_kind <= kKindNone) continue;
        if (!AddOnce(w->IsObjWrap() ? objs : others, w, step)) return;
    }
    Container<SSlave<Wrap>> builds, modifs;
    if (!CalcIncidBuildModif(builds, modifs, objs)) return;
    DynamicArray<Made> made;
    made.ReAlloc(builds.Count());
    if (made.m_count != builds.Count()) return;
    SSlave<Wrap> last;
    for (int i = 0; i < builds.Count(); ++i) {
        made.m_array[i] = Made::Nothing;
        Wrap* w = LiveValid(builds[i]);
        GObj* obj = w ? w->GObjM() : nullptr;
        if (!obj) continue;
        if (w->m_kind == kKindKaldoObj) {
            // The output quads become the input again, since the rebuild below starts from the
            // input elements.
            if (QuadElem* q = dynamic_cast<QuadElem*>(&obj->m_elem)) q->QuadElemOutToIn();
            w->AllocKaldoObjMeshFromInElem();
            made.m_array[i] = Made::InPlace;
            continue;
        }
        // Left as Nothing, so only the modifier pass of DeleteReplaced can remove it.
        if (ModifiesOnly(*obj)) continue;
        made.m_array[i] = TakePlace(w->CloneKaldoObj(0), *w, last);
    }
    // Deletion waits until every entry has been handled, so the clones are made while the
    // modifiers still exist.
    DeleteReplaced(builds, made, modifs);
    for (int i = 0; i < others.Count(); ++i) {
        Wrap* w = LiveValid(others[i]);
        if (!w) continue;
        // These nodes are in neither list, so each is deleted here as soon as its clone has taken
        // its place; without a clone it stays.
        if (TakePlace(w->CloneKaldoObj(0), *w, last) == Made::Replaced) DeleteThroughHost(*w);
    }
    // Rebuilding in place does not set last, so if nothing was replaced the selection is left
    // alone.
    if (Wrap* w = LiveValid(&last)) w->SelectNodeInScene();
}

// Only object wraps are converted, as CalcIncidBuildModif passes over plain host nodes. Product
// mesh objects have no in-place case here: they are cloned and replaced like the others.
void Wrap::ConvertToMesh(Container<SSlave<Wrap>>& wraps)
{
    Container<SSlave<Wrap>> builds, modifs;
    if (!CalcIncidBuildModif(builds, modifs, wraps)) return;
    DynamicArray<Made> made;
    made.ReAlloc(builds.Count());
    if (made.m_count != builds.Count()) return;
    SSlave<Wrap> last;
    for (int i = 0; i < builds.Count(); ++i) {
        made.m_array[i] = Made::Nothing;
        Wrap* w = LiveValid(builds[i]);
        if (!w) continue;
        if (GObj* obj = w->IsObjWrap() ? w->GObjM() : nullptr; obj && ModifiesOnly(*obj)) continue;
        made.m_array[i] = TakePlace(w->ClonePlatfMesh(0), *w, last);
    }
    if (Wrap* w = LiveValid(&last)) w->SelectNodeInScene();
    DeleteReplaced(builds, made, modifs);
}

void Wrap::CleanupModifiers(Container<SSlave<Wrap>>& wraps)
{
    if (IsLightWave()) return;
    // Nodes are marked first and deleted afterwards, so running out of memory while marking
    // deletes nothing.
    Container<SSlave<Wrap>> marked;
    for (int i = 0; i < wraps.Count(); ++i) {
        Wrap* w = LiveValid(wraps[i]);
        GObj* obj = w && w->IsObjWrap() ? w->GObjM() : nullptr;
        // A modifier under a parent still has something to act on and is spared, as is any object
        // that builds.
        if (obj && !w->IsParent() && !obj->IsBuild())
            if (!AddOnce(marked, w, wraps.Count())) return;
    }
    for (int i = 0; i < marked.Count(); ++i)
        if (Wrap* w = LiveValid(marked[i])) DeleteThroughHost(*w);
}
