// The drag and weight tool's activation, callbacks and build: the picks of the DragTool dragged by
// Curs::Drag and Polys::Drag, the results written over the curves and surfaces they replace.
#include "hosts/lightwave/classic/q_DragTool.h"

#include "core/mesh/surfaces/Surf.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_DragData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

bool ShiftHeld()
{
    const LwEvent* ev = LwFrame::SceneEvent();
    return ev && (ev->keys & BEvent::kKeyShift) != 0;
}

// The snapping surfaces of snap that came from the host polygons of the picked surfaces: the
// dragged geometry does not snap to itself. Their slots stay (null) so that indices hold.
void DropPickedFromSnap(D& d)
{
    const Container<Surf>& picked = d.editSnap->m_polys.surfs;
    Container<Surf>& snapping = d.snap->m_polys.surfs;
    DynamicArray<int> drop;
    for (int k = 0; k < d.tool->m_surfPicks.Count(); ++k) {
        const GeomPick<double>* pick = d.tool->m_surfPicks[k];
        const int s = pick ? pick->ItemI() : -1;
        const Surf* surf = s >= 0 && s < picked.Count() ? picked[s] : nullptr;
        const LwPolID pol = surf ? d.out->InPolID(surf->elem) : nullptr;
        if (!pol) continue;
        for (int j = 0; j < snapping.Count(); ++j)
            if (snapping[j] && d.in->InPolID(snapping[j]->elem) == pol) drop.Add(j, 4);
    }
    if (drop.m_count > 0) snapping.SetNull(drop);
}

// When in reports a change: in and snap read again, out with the selection, editSnap holding only
// its curves and surfaces.
void Read(D& d, LwMeshEditOp* op)
{
    d.out->Bind(op);
    d.in->Bind(op);
    if (!d.in->CheckDirty()) return;
    const OPTIONS* o = options.Obj();
    const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
    d.snap->FreeSnapObj();
    d.snap->ResetGeom();
    d.in->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
    d.snap->AllocObjectTopo(false);
    d.editSnap->FreeSnapObj();
    d.editSnap->ResetGeom();
    d.out->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    d.editSnap->Alloc(OBJ_ALLOC_CURS | OBJ_ALLOC_POLYS | OBJ_ALLOC_TOPO);
    Polys& mesh = d.editSnap->m_polys;
    mesh.PolysToFSurf(nullptr);
    mesh.pols.Reset();
    mesh.polTopo.Reset();
    while (mesh.uvMaps.Count() > 0) mesh.uvMaps.DeleteLast();
}

// The drag written into out: the dragged curves in place of theirs, the dragged surfaces' points
// moved and their source polygons replaced.
void WriteDrag(D& d)
{
    Wrap* wrap = lw_wrap.Obj();
    if (!wrap) return;
    d.out->BuildBegin(*wrap);
    d.resultCurs->RemCurs();
    d.tool->m_curModif.Reset();
    d.resultPolys->surfs.Reset();
    d.resultPolys->pols.Reset();
    d.tool->m_surfModif.Reset();
    const LwEvent* ev = LwFrame::SceneEvent();
    const e_PAxis axis = ev ? ev->m_pAxis : PAXIS_NONE;
    const Vec3<double> offset = d.tool->DragOffset(axis);
    const double value = d.tool->DragVal();
    const bool shift = ShiftHeld();
    if (d.tool->m_curPicks.Count() > 0) {
        DynamicArray<int> removed;
        d.editSnap->m_curs.Drag(removed, *d.resultCurs, d.tool->m_curModif, d.tool->m_curPicks, offset, value, shift);
        d.editSnap->m_curs.RemCurs(removed);
        d.out->WriteCurs(d.resultCurs->curs, d.resultCurs->pnts, "Nurbs Curve", nullptr);
    }
    if (d.tool->m_surfPicks.Count() > 0) {
        DynamicArray<int> dragged;
        d.editSnap->m_polys.Drag(dragged, *d.resultPolys, d.tool->m_surfModif, d.tool->m_surfPicks, offset, value,
                                 shift);
        Points<double>& pnts = d.resultPolys->pnts;
        for (int i = 0; i < pnts.Count(); ++i)
            if (i < pnts.elemI.m_count && pnts.elemI.m_array[i] >= 0)
                d.out->MovePnt(pnts.elemI.m_array[i], pnts.pos[i]);
        d.resultPolys->FSurfToPolys();
        DynamicArray<int> sources;
        for (int k = 0; k < d.resultPolys->surfs.Count(); ++k)
            if (const Surf* s = d.resultPolys->surfs[k]; s && s->elem >= 0) sources.Add(s->elem, 4);
        d.out->Remove(sources);
        d.out->DrawSurfaces(d.resultPolys->surfs, d.resultPolys->pnts);
    }
}

void DoneDrag(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The tool before the sets it works on; then the reverse of their creation order.
    delete d->tool;
    delete d->resultPolys;
    delete d->resultCurs;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->editSnap;
    delete d->in;
    delete d->out;
    delete d;
}
void DrawDrag(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, ShiftHeld());
    }
    d->dirty = 0;
}
const char* HelpDrag(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyDrag(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int HandleDrag(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustDrag(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    if (!d) return 0;
    LwFrame::Adjust(event, i, d->tool, d->test, d->dirty);
    return 0;
}
int DownDrag(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    if (!d) return 0;
    LwFrame::Down(event, viewport, d->tool, d->test);
    if (d->tool && d->snap && d->editSnap && d->in && d->out) DropPickedFromSnap(*d);
    d->test = kLwTestUpdate;
    return 1;
}
void UpDrag(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return;
    LwEvent* ev = LwFrame::SceneEvent();
    if (d->tool && ev) d->tool->MouseUp(*ev, *lw_scene.Obj());
    if (d->tool) d->tool->Reset();
    // The host keeps what the last build wrote and opens a new edit.
    d->test = kLwTestClone;
    d->dirty = 1;
}
void EventDrag(void* inst, int code)
{
    D* d = Rec(inst);
    if (!d) return;
    // A drop only while something is picked; a reset and an activation always.
    const bool phased = d->tool && d->tool->IsPhased();
    if (code != kLwToolEventReset && code != kLwToolEventActivate && !(code == kLwToolEventDrop && phased)) return;
    if (d->tool) d->tool->Reset();
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}
int TestDrag(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildDrag(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->out || !d->in || !d->editSnap || !d->snap || !d->tool || !d->resultCurs || !d->resultPolys)
        return nullptr;
    Read(*d, op);
    if (d->tool->m_activeHnd.Obj()) WriteDrag(*d);
    d->test = kLwTestNothing;
    return nullptr;
}

void EndDrag(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->editSnap) d->editSnap->FreeSnapObj();
    if (d->snap) d->snap->FreeSnapObj();
    if (d->in) d->in->Reset(true);
    if (d->out) d->out->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// No count, no start, no move; the form slot stays empty until the drag form comes.
LwToolFuncs g_funcs = {&DoneDrag,   &DrawDrag, &HelpDrag, &DirtyDrag, nullptr,    &HandleDrag, nullptr,
                       &AdjustDrag, &DownDrag, nullptr,   &UpDrag,    &EventDrag, &PanelDrag};
}  // namespace

int Activate_q_DragTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestDrag, &BuildDrag, &EndDrag);
    d->out = new (std::nothrow) LwElements();
    d->in = new (std::nothrow) LwElements();
    if (d->out && d->in) {
        d->editSnap = new (std::nothrow) CSnap(*d->out, o->snapOptions);
        d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    }
    if (d->editSnap && d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->resultCurs = new (std::nothrow) Curs(d->out);
        d->resultPolys = new (std::nothrow) Polys(*d->out);
    }
    if (d->resultCurs && d->resultPolys)
        d->tool = new (std::nothrow) DragTool(*d->editSnap, *d->resultCurs, *d->resultPolys);
    if (!d->tool) {
        DoneDrag(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
