// RecUndo, RecScene, RecWrap: the recording doubles of the scene.
#include "testing/scene/RecScene.h"

#include "core/mesh/QuadElem.h"
#include "core/scene/Choice.h"
#include "core/scene/GObj.h"

#include <new>

// These doubles play a host's undo, scene and nodes, keeping the state in plain fields and the
// calls in lists of strings. Nodes made by RecScene write to the undo's log, so node operations
// and undo announcements stand there in the order they happened, while the scene's own calls go to
// a separate list. RecUndo copies a node's state when the node is announced, so a change must be
// announced before it is made for Revert to bring the old state back.
const char* RecWrap::NameOf(const Wrap& w)
{
    const RecWrap* r = dynamic_cast<const RecWrap*>(&w);
    return r ? r->m_name.c_str() : "?";
}

namespace {
// A mesh of the test host copied whole, as ImportPlatfMeshFromElemOut takes one.
void CopyMesh(FakeElements& to, const FakeElements& from)
{
    to.Reset(false);
    to.CopyIn(from, false);
    to.kinds = from.kinds;
    to.sketch = from.sketch;
    to.matIs = from.matIs;
}
}  // namespace

RecUndo::RecUndo() = default;

RecUndo::~RecUndo() = default;

// Finds the record by the identity of the node and adds an empty one when there is none. The
// pointer leads into the vector, so it holds only until the next record is added.
RecUndo::Kept* RecUndo::KeptOf(Wrap& w)
{
    for (Kept& k : kept)
        if (k.wrap.Obj() == &w) return &k;
    kept.emplace_back();
    kept.back().wrap = w.Handle();
    return &kept.back();
}

void RecUndo::Revert()
{
    log.push_back("Revert");
    for (Kept& k : kept) {
        RecWrap* r = dynamic_cast<RecWrap*>(k.wrap.Obj());
        if (!r) continue;
        // Written straight to the field, so a revert leaves no SetNodeCSys line in the log and
        // m_set_cs still tells the last system asked for.
        if (k.hasCs) r->m_cs = k.cs;
        if (k.mesh) CopyMesh(r->m_mesh, *k.mesh);
    }
}

void RecUndo::Begin(const char* name, const char* text)
{
    // Records are dropped here and not in End or Cancel, so a step can still be reverted after it
    // has ended.
    kept.clear();
    BUndo::Begin(name, text);
    log.push_back(std::string("Begin ") + (name ? name : ""));
}

void RecUndo::End(const char* text)
{
    BUndo::End(text);
    log.push_back(std::string("End ") + (text ? text : ""));
}

void RecUndo::Cancel()
{
    BUndo::Cancel();
    log.push_back("Cancel");
}

void RecUndo::WrapWillBeDeleted(Wrap& w) { log.push_back(std::string("deleted ") + RecWrap::NameOf(w)); }
void RecUndo::WrapNodeWillBeModified(Wrap& w)
{
    log.push_back(std::string("node ") + RecWrap::NameOf(w));
    const RecWrap* r = dynamic_cast<const RecWrap*>(&w);
    Kept* k = r ? KeptOf(w) : nullptr;
    // Only the first announcement in a step counts: a node announced at A, moved to B, announced
    // again and moved to C goes back to A.
    if (k && !k->hasCs) {
        k->hasCs = true;
        k->cs = r->m_cs;
    }
}

void RecUndo::WrapMeshWillBeModified(Wrap& w)
{
    log.push_back(std::string("mesh ") + RecWrap::NameOf(w));
    const RecWrap* r = dynamic_cast<const RecWrap*>(&w);
    Kept* k = r ? KeptOf(w) : nullptr;
    // System and mesh are kept independently in one record, so a node announced for its mesh alone
    // gets only the mesh back.
    if (k && !k->mesh) {
        k->mesh = std::make_unique<FakeElements>();
        CopyMesh(*k->mesh, r->m_mesh);
    }
}

void RecScene::SetFocus(Choice* choice, Wrap* suggest)
{
    if (!m_focus) m_focus.SetObj(new Focus(0));
    m_focus->m_choice = choice;
    m_focus->m_suggest = suggest;
}

CSys<double> RecWrap::Identity() { return CSys<double>::World(); }

void RecWrap::SetNodeCSys(const CSys<double>& cs, bool notify)
{
    Wrap::SetNodeCSys(cs, notify);
    m_set_cs = cs;
    m_cs = cs;
    if (m_log) m_log->push_back(m_name + " SetNodeCSys " + (notify ? "1" : "0"));
}

SSlave<Wrap> RecWrap::ClonePlatfNode(int)
{
    RecScene* scene = dynamic_cast<RecScene*>(m_scene);
    if (!scene || scene->factory == RecScene::Factory::Absent) return SSlave<Wrap>();
    scene->calls.push_back("clone " + m_name);
    if (scene->factory == RecScene::Factory::Fail) return SSlave<Wrap>();
    const std::string name = m_name + " clone";
    RecWrap* parent = dynamic_cast<RecWrap*>(m_parent.Obj());
    // A parent that is missing or not a RecWrap comes out of the cast as null, and the clone
    // becomes a root.
    RecWrap* c =
        m_kind == kKindHostMesh ? scene->AddMeshNode(name.c_str(), parent) : scene->AddNode(name.c_str(), parent);
    // Selection, box and last received system are not carried over; they start at their defaults.
    c->m_cs = m_cs;
    c->m_hidden = m_hidden;
    if (m_kind == kKindHostMesh) {
        c->m_mesh.Elements::CopyIn(m_mesh, true);
        c->m_mesh.kinds = m_mesh.kinds;
        c->m_mesh.sketch = m_mesh.sketch;
        c->m_mesh.matIs = m_mesh.matIs;
    }
    return c->Handle();
}

bool RecWrap::AttachChild(Wrap* child)
{
    if (!Wrap::AttachChild(child)) return false;
    // There is no list of children: ChildrenSL finds them by this field, so setting it is what
    // makes the child appear under this node.
    if (RecWrap* r = dynamic_cast<RecWrap*>(child)) r->m_parent = this;
    if (m_log) m_log->push_back(m_name + " Attach " + NameOf(*child));
    return true;
}

bool RecWrap::DetachFromParent()
{
    if (!Wrap::DetachFromParent()) return false;
    m_parent = static_cast<const Wrap*>(nullptr);
    if (m_log) m_log->push_back(m_name + " Detach");
    return true;
}

void RecWrap::CopyMaterials(Wrap& from)
{
    if (const RecWrap* r = dynamic_cast<const RecWrap*>(&from)) m_mesh.mats = r->m_mesh.mats;
}

bool RecWrap::ImportPlatfMeshFromElemOut(Elements& elem)
{
    if (!Wrap::ImportPlatfMeshFromElemOut(elem)) return false;
    // The cast to a reference throws std::bad_cast for elements that are not a QuadElem, whereas
    // the export below accepts them.
    const QuadElem& q = dynamic_cast<const QuadElem&>(elem);
    FakeElements mesh;
    // All output points go in, in order, so the corners of the quads serve as indices unchanged.
    for (int i = 0; i < q.outPnts.m_count; ++i) mesh.AddPnt(q.outPnts.m_array[i]);
    for (int f = 0; f < q.outQuads.m_count; ++f) {
        const Quad& quad = q.outQuads.m_array[f];
        const int* c = quad.pnt;
        // Faces with any other number of corners are skipped, so an element's position can be
        // lower than that of its output quad.
        if (quad.Corners() == 4) mesh.AddElem({c[0], c[1], c[2], c[3]}, FakeElements::Face, -1, quad.matI);
        else if (quad.Corners() == 3) mesh.AddElem({c[0], c[1], c[2]}, FakeElements::Face, -1, quad.matI);
    }
    m_mesh.Reset(false);
    m_mesh.CopyIn(mesh, false);
    m_mesh.kinds = mesh.kinds;
    m_mesh.sketch = mesh.sketch;
    m_mesh.matIs = mesh.matIs;
    if (m_log) m_log->push_back(m_name + " Import");
    return true;
}

void RecWrap::ExportPlatfMeshToElemIn(Elements& elem)
{
    elem.ResetIn();
    elem.Elements::CopyIn(m_mesh, true);
    // A quad host's input lists its faces too (one per face element of three or four corners),
    // so that a build keeps the faces it does not remove, as the host's mesh keeps them.
    QuadElem* q = dynamic_cast<QuadElem*>(&elem);
    if (!q) return;
    for (int e = 0; e < m_mesh.PolCount(); ++e) {
        const int n = m_mesh.elemPnts.Count(e);
        const int* row = m_mesh.elemPnts.Row(e);
        if (!m_mesh.IsFace(e) || (n != 3 && n != 4) || !row) {
            // Elements without a usable face still get an empty row, so that row e belongs to
            // element e. A triangle, a pentagon and a quad give the rows {0}, {} and {1}, with two
            // entries in inQuads.
            q->elemQuads.AddRowOf(nullptr, 0);
            continue;
        }
        Quad f;
        f.n = n;
        for (int k = 0; k < n; ++k) {
            f.pnt[k] = row[k];
            f.edgVis[k] = 1;
        }
        f.matI = m_mesh.MatI(e);
        f.elemI = e;
        // Taken before Add raises the count, so it is the index of the new quad.
        const int at = q->inQuads.m_count;
        q->inQuads.Add(f, 8);
        q->elemQuads.AddRowOf(&at, 1);
    }
}

void RecWrap::ChildrenSL(Container<SSlave<Wrap>>& out) const
{
    if (!m_scene) return;
    const Container<SSlave<Wrap>>& all = m_scene->AllWrapsC();
    for (int i = 0; i < all.Count(); ++i) {
        const RecWrap* r = all[i] ? dynamic_cast<const RecWrap*>(all[i]->Obj()) : nullptr;
        // A deleted node is left out at once, even while its wrap is still in the scene's list.
        if (r && r->m_valid && r->m_parent.Obj() == this) out.Move(new SSlave<Wrap>(r->Handle()), 4);
    }
}

// Members are built before this body runs, so the base receives pointers to finished objects.
RecScene::RecScene() { SetHostIO(&event, &viewport); }

SSlave<Wrap> RecScene::CreateKaldoObjNode(const char* name, int flags)
{
    // The factories share this order: Absent leaves the call to the base without logging it, while
    // Fail logs it and then returns an empty handle.
    if (factory == Factory::Absent) return Scene::CreateKaldoObjNode(name, flags);
    calls.push_back(std::string("factory kaldo ") + (name ? name : ""));
    if (factory == Factory::Fail) return SSlave<Wrap>();
    return AddObjNode(name, new TestKaldoObj())->Handle();
}

SSlave<Wrap> RecScene::CreatePlatfMeshNode(const char* name, Elements& elem, int flags)
{
    if (factory == Factory::Absent) return Scene::CreatePlatfMeshNode(name, elem, flags);
    calls.push_back(std::string("factory mesh ") + (name ? name : ""));
    if (factory == Factory::Fail) return SSlave<Wrap>();
    RecWrap* w = AddMeshNode(name);
    w->m_mesh.Elements::CopyIn(elem, true);
    return w->Handle();
}

bool RecScene::DeleteNode(SSlave<Wrap> w)
{
    if (!Scene::DeleteNode(w)) return false;
    RecWrap* r = dynamic_cast<RecWrap*>(w.Obj());
    calls.push_back(std::string("delete ") + (r ? r->m_name : "?"));
    // Set only once the base has agreed to the deletion; a refused one is neither logged nor
    // marked.
    if (r) r->m_valid = false;
    return true;
}

RecWrap* RecScene::AddMeshNode(const char* name, RecWrap* parent)
{
    RecWrap* w = AddNode(name, parent);
    // Replaces the kind AddNode has set; ClonePlatfNode goes by it to decide whether to copy a
    // mesh.
    w->m_kind = Wrap::kKindHostMesh;
    return w;
}

RecScene::~RecScene()
{
    // The focus may hold choices of the nodes; nodes go with the base.
    m_focus.ResetObj();
}

void RecScene::SyncAll()
{
    calls.push_back("SyncAll");
    Scene::SyncAll();
}

void RecScene::SyncSel()
{
    calls.push_back("SyncSel");
    Scene::SyncSel();
    for (int i = 0; i < m_all_wraps.Count(); ++i) {
        const RecWrap* r = m_all_wraps[i] ? dynamic_cast<const RecWrap*>(m_all_wraps[i]->Obj()) : nullptr;
        // Selection is read from the nodes' own flags, which nothing here clears, so a node
        // selected once comes back at each sync until its flag is reset.
        if (r && r->m_selected) m_sel_wraps.Move(new SSlave<Wrap>(r->Handle()), 4);
    }
}

SSlave<Wrap> RecScene::CreateGObjNode(const char* name, unsigned long long key)
{
    if (factory == Factory::Absent) return Scene::CreateGObjNode(name, key);
    calls.push_back(std::string("factory ") + (name ? name : ""));
    if (factory == Factory::Fail) return SSlave<Wrap>();
    Cell* made = Cell::CreateByKey(key);
    GObj* obj = dynamic_cast<GObj*>(made);
    if (!obj) {
        // The key may name a class that is no GObj; such a cell has no owner yet and is deleted
        // here. A null one takes the same way out, as deleting null does nothing.
        delete made;
        return SSlave<Wrap>();
    }
    return AddObjNode(name, obj)->Handle();
}

RecWrap* RecScene::AddNode(const char* name, RecWrap* parent)
{
    RecWrap* w = new RecWrap(this, name, &undo.log);
    w->m_kind = 1;
    if (parent) w->m_parent = parent->Handle();
    MoveWrap(w, 4);
    return w;
}

RecWrap* RecScene::AddObjNode(const char* name, GObj* obj, RecWrap* parent)
{
    RecWrap* w = new RecWrap(this, name, &undo.log);
    // The node takes ownership of obj, so the caller must not delete it.
    w->m_ownedObj.SetObj(obj);
    w->WrapObj(obj);
    if (parent) w->m_parent = parent->Handle();
    MoveWrap(w, 4);
    return w;
}
