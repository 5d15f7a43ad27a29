// The Modeler host of a clone object, shared by the clone-to-point and clone-to-radial tools:
// no framework tool of its own, the mouse goes to the clone's Choice::Mouse, handles and resets
// to the clone's tool, the build to CloneObj::AllocClone. Each tool's file instantiates these
// over its record (members snapElements, snap, elements, gobj, clone, test, dirty) inside its
// own unnamed namespace.
#pragma once

#include <new>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/SObject.h"
#include "core/library/host/CloneObj.h"
#include "core/scene/Scene.h"
#include "core/tools/BTool.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace CloneHost {

// The warning of a build whose source left the mesh.
inline constexpr const char* kSourceGone = "Clone source changed: select it again";

// The clone refreshes the builds made, in order: a count the tests read.
inline int buildRefreshes = 0;

// A switch cell of the tool marked dirty and set (nothing without a switch there).
inline void SetSwitch(HCell& cell, int position, bool on)
{
    Tag* t = cell.TagValueAt(position);
    BoolCell* b = t ? dynamic_cast<BoolCell*>(t->Value()) : nullptr;
    if (!b) return;
    t->Dirty();
    b->ValueM() = on;
}

// The clone's tool as a framework tool (null without one).
inline BTool* ToolOf(CloneObj* clone) { return clone ? dynamic_cast<BTool*>(clone->ToolM()) : nullptr; }

// The clone's library as the forms' library slot holds it (null without one).
inline CShapeLibrary* FormLibrary(CloneObj* clone)
{
    return clone ? dynamic_cast<CShapeLibrary*>(clone->LibraryP()) : nullptr;
}

// A record member as a plain pointer, whether the record holds it plainly or in an SObject.
template <class T>
T* Raw(T* p)
{
    return p;
}
template <class T>
T* Raw(const SObject<T>& p)
{
    return p.Obj();
}

// The four library blocks registered 1D, 2D, 3D and the block without folder (indexes 0 to 3),
// the root taken, and the current block: the library type while the source is the library, else
// the block without folder.
void IniLibrary(CloneObj& clone, Elements& elements);

// Whether every host id of a read source is still in the mesh (true when nothing was read).
bool SourceLive(const LwElements& elements, LwMeshEditOp* op);

// The current shape index wrapped into the folder's shapes and stored back; the elements'
// materials written while that shape is valid.
void WrapShapeAndMaterials(CloneObj& clone, Elements& elements);

// The up callback's body: a private viewport, the scene event from the up as a down, type up,
// the clone's mouse; test 1, dirty 3.
void Up(LwToolEvent* event, CloneObj* clone, int& test, int& dirty);

template <class D>
void Done(D* d)
{
    if (!d) return;
    glvRelease(FormLibrary(d->clone));
    delete d->clone;
    d->clone = nullptr;
    LwFrame::DeleteSets(*d);
    delete d;
}

template <class D>
void Draw(D* d, LwWireDrawAccess* access)
{
    if (!d) return;
    if (access && d->clone) {
        LwViewport viewport;
        viewport.RefreshDraw(access, Raw(d->snap));
        WrapShapeAndMaterials(*d->clone, *LwFrame::OutSet(*d));
        if (LwScene* scene = lw_scene.Obj()) d->clone->Draw(viewport, *scene);
    }
    d->dirty = 0;
}

template <class D>
int Adjust(D* d, LwToolEvent* event, int i)
{
    if (!d) return i;
    LwEvent* ev = LwFrame::SceneEvent();
    if (event && ev && d->clone) {
        ev->Adjust(event);
        d->clone->Mouse(*lw_scene.Obj());
    }
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
    return i;
}

template <class D>
int Down(D* d, LwToolEvent* event, LwViewport& viewport)
{
    if (!d) return 0;
    const int answer = LwFrame::Down(event, viewport, nullptr, d->test);
    if (event && LwFrame::SceneEvent() && d->clone) d->clone->Mouse(*lw_scene.Obj());
    return answer;
}

// The build: both sets bound to op, the scene read again on a change (the source only while
// empty), nothing written once the source left the mesh; with the clone's tool phased the
// copies made and written. refreshFirst: the clone refreshed before its reset too; prepare(*d)
// runs after the build began, before any refresh or reset.
struct NoPrepare {
    template <class D>
    void operator()(D&) const
    {
    }
};
template <class D, class Prepare = NoPrepare>
const char* Build(D* d, LwMeshEditOp* op, bool refreshFirst, Prepare prepare = {})
{
    if (!d || !LwFrame::OutSet(*d) || !LwFrame::InSet(*d) || !d->clone) return nullptr;
    LwElements& out = *LwFrame::OutSet(*d);
    LwElements& in = *LwFrame::InSet(*d);
    out.Bind(op);
    in.Bind(op);
    if (!SourceLive(out, op)) {
        msg.AddMessageToQueue(Messages::kWarning, LWMakeString(kSourceGone));
        d->test = kLwTestNothing;
        return nullptr;
    }
    if (in.CheckDirty()) {
        const OPTIONS* o = options.Obj();
        const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
        d->snap->FreeSnapObj();
        in.AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
        if (out.inPnts.m_count == 0 && !out.InPolID(0))
            out.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    }
    BTool* tool = ToolOf(Raw(d->clone));
    if (tool && tool->IsPhased()) {
        if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
        prepare(*d);
        if (refreshFirst) {
            d->clone->Refresh();
            ++buildRefreshes;
        }
        d->clone->ResetGeom();
        d->clone->Refresh();
        ++buildRefreshes;
        d->clone->AllocClone(Raw(d->snap), LwFrame::PickTolerance());
        CSys<double> cs;
        if (d->clone->CalcObjCSys(cs)) {
            d->clone->m_curs.TransfPointsCsToWorld(cs);
            d->clone->m_polys.TransfRightCStoPlatfCS(cs);
            d->clone->m_refs.TransfCStoWORLD(cs);
        }
        d->clone->Write();
    }
    d->test = kLwTestNothing;
    return nullptr;
}

template <class D>
void End(D* d)
{
    if (!d) return;
    if (d->snap) d->snap->FreeSnapObj();
    if (LwFrame::InSet(*d)) LwFrame::InSet(*d)->Reset(true);
    if (BTool* tool = ToolOf(Raw(d->clone))) tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The activation's part after the frame's common steps: the sets, the clone made by make (on
// elements and a new library), initialised, its library set up, its cells focused; false when
// memory ran short (done deletes what was made).
template <class D, class Make>
bool Activate(D& d, Make make)
{
    if (!LwFrame::CreateSets(d)) return false;
    CShapeLibrary* library = new (std::nothrow) CShapeLibrary();
    if (!library) return false;
    d.clone = make(*d.elements, library);
    if (!d.clone) {
        delete library;
        return false;
    }
    d.clone->IniObj();
    IniLibrary(*d.clone, *d.elements);
    d.clone->FocusOptTags();
    d.test = kLwTestUpdate;
    return true;
}

// The members of a record that owns them (out, gobj over out, in, snap over in and the options'
// snap block, installed as the scene's engine, then the clone made by make on out and a new
// library it owns); false when memory ran short (the record's done frees what was made).
template <class D, class Make>
bool CreateOwned(D& d, OPTIONS& o, Make make)
{
    if (!d.out.Alloc()) return false;
    d.gobj.SetObj(new (std::nothrow) GObj(*d.out));
    if (!d.gobj || !d.in.Alloc()) return false;
    d.snap.SetObj(new (std::nothrow) CSnap(*d.in, o.snapOptions));
    if (!d.snap) return false;
    LwFrame::InstallSnap(d.snap.Obj());
    CShapeLibrary* library = new (std::nothrow) CShapeLibrary();
    if (!library) return false;
    d.clone.SetObj(make(*d.out, library));
    if (!d.clone) delete library;
    return bool(d.clone);
}

}  // namespace CloneHost
