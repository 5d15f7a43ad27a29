// The offset tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_OffsetTool.h"

#include <cmath>

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/mesh/HndParam.h"
#include "core/mesh/Polys.h"
#include "core/mesh/SMesh.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/EditToolCallbacks.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Turns distances dragged on curve segments and surface edges into offset geometry. The callbacks
// share one record: mouse and event callbacks drive the tool and set test and dirty, and the build
// that follows reads the layer again if it changed, exports the tool's distances, and offsets
// curves first, then edges. The snap object is built on the elements and the tool on the snap
// object, so they are made in that order and freed in reverse.
void (*offsetCallRecorder)(const OffsetCallArgs&) = nullptr;

// Starts from defaults that hold when there is no scene event or no options: no axis, signed mode,
// approximation 0 and the pick tolerance.
OffsetCallArgs OffsetArgs()
{
    OffsetCallArgs a{PAXIS_NONE, OFFSET_SIGNED, 0.0, LwFrame::PickTolerance()};
    const LwEvent* ev = LwFrame::SceneEvent();
    const Viewport* v = ev ? ev->viewport.Obj() : nullptr;
    // A view type outside this range leaves the axis at PAXIS_NONE.
    if (v && v->m_viewType >= PAXIS_X && v->m_viewType <= PAXIS_NZ) a.axis = v->m_viewType;
    if (const OPTIONS* o = options.Obj()) {
        // The remainder of a negative number is negative or zero in C++, so 2 is added and the
        // remainder taken again: -1 gives -1, then 1, then 1, while 3 gives 1. The mode is thus 0
        // or 1 whatever the option holds.
        a.mode = ((o->offsetMode % 2) + 2) % 2;
        if (o->offsetApproximation && std::isfinite(o->offsetTolerance)) a.approximation = o->offsetTolerance;
    }
    return a;
}

namespace {
using D = st_OffsetData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Also the cleanup of a failed activation, so some of the parts may not have been made.
void DoneOffset(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    // Undoes InstallSnap, and has to come before the delete while the pointer is still valid.
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->elements;
    d->elements = nullptr;
    delete d;
}

const char* HelpOffset(void*, LwToolEvent*) { return LwFrame::Help(); }
int DirtyOffset(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestOffset(void* inst) { return inst ? Rec(inst)->test : 0; }

void DrawOffset(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        d->tool->Draw(viewport, o && o->offsetShowDistance != 0);
    }
    // Cleared even when nothing could be drawn, so one change asks for one redraw.
    d->dirty = 0;
}

int DownOffset(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    if (!d) return 0;
    // With Alt held the press only requests a clone from the host; the tool never sees it, so its
    // handles stay as they are.
    if (event && (event->flags & kLwToolFlagAltButton)) {
        d->test = kLwTestClone;
        return 1;
    }
    static LwViewport viewport;
    return LwFrame::Down(event, viewport, d->tool, d->test);
}

void UpOffset(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return;
    LwEvent* ev = LwFrame::SceneEvent();
    if (d->tool && ev && lw_scene.Obj()) d->tool->MouseUp(*ev, *lw_scene.Obj());
    // Set even if the tool could not take the release, so the host builds again after every mouse
    // up.
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

void EventOffset(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

void EndOffset(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    // The snap geometry was derived from the elements, so it is dropped before they are reset. The
    // objects themselves stay in the record, which only DoneOffset frees.
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// Step 1: the primary layer read again, its polygons as flat surfaces, the selected curve
// segments and surface edges handed to the tool.
void Reread(D& d, LwMeshEditOp* op)
{
    d.elements->Bind(op);
    // An unchanged layer keeps the snap geometry and the picks already handed to the tool.
    if (!d.elements->CheckDirty()) return;
    d.snap->ResetGeom();
    d.elements->AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
    d.snap->Alloc(true, false, true, false, false, false);
    Polys& polys = d.snap->m_polys;
    // Once the surfaces exist the polygons, their topology and UV maps are emptied. The edge picks
    // below must come after this, since they are taken from the surfaces.
    polys.PolysToFSurf(nullptr);
    polys.pols.Reset();
    polys.polTopo.Reset();
    polys.uvMaps.Reset();
    Container<GeomPick<double>> picks;
    d.snap->CalcSelCurSegPics(picks);
    d.snap->CalcSelSurfEdgPics(picks);
    d.tool->ProcessingPicks(picks, 3);
}

// A dragged distance that is not a number offsets nothing: its segment keeps 0 and its edge is
// dropped. True when anything is left to offset.
bool DropNonFinite(DynamicArray<double>& offsets, Container<HndParam>& params)
{
    bool curves = false;
    for (int i = 0; i < offsets.Count(); ++i) {
        // Zeroed in place, not removed, so the later distances keep their index. For example 2,
        // NaN, 0 becomes 2, 0, 0 and still counts as work, while a lone NaN leaves no curve to
        // offset.
        if (!std::isfinite(offsets[i])) offsets[i] = 0.0;
        curves = curves || offsets[i] != 0.0;
    }
    // Runs from the end so that a deletion does not shift entries still to be checked.
    for (int i = params.Count() - 1; i >= 0; --i)
        if (params[i] && !std::isfinite(params[i]->value)) params.Delete(i);
    return curves || params.Count() > 0;
}

// Step 4: the curves offset as groups in the view's plane; the source curves go only when the
// offset answered.
void OffsetCurves(D& d, DynamicArray<double>& offsets, const OffsetCallArgs& a)
{
    Curs& source = d.snap->m_curs;
    if (source.curs.Count() == 0) return;
    CGroups groups(source);
    groups.AllocOffset(offsets, e_PAxis(a.axis), a.tolerance);
    Curs out(d.elements);
    DynamicArray<int> replaced;
    // On failure nothing is removed or written, so the source curves stay in the mesh.
    if (!groups.MassOffset(out, &replaced, OffsetMode(a.mode), true, offsets, a.approximation, a.tolerance)) return;
    source.RemCurs(replaced);
    if (out.curs.Count() > 0) d.elements->WriteCurs(out.curs, out.pnts, "Nurbs Curve", nullptr);
}

// Step 5: the surfaces around the edges rebuilt offset; what they replace goes only with a result.
void OffsetEdges(D& d, Container<HndParam>& params, const OffsetCallArgs& a)
{
    if (params.Count() == 0) return;
    Polys& source = d.snap->m_polys;
    SMesh mesh(source);
    DynamicArray<int> used;
    // Fills used with the surfaces the edges belong to, which RemNurbs takes out once there is a
    // result.
    mesh.AllocFromEdges(used, params);
    Polys target(*d.elements);
    mesh.Offset(target, OffsetMode(a.mode), a.approximation, a.tolerance);
    if (target.surfs.Count() == 0) return;
    source.RemNurbs(used);
    // The reverse of the conversion in Reread: results that can be polygons are written as such,
    // and the surfaces left over go through DrawSurfaces.
    target.FSurfToPolys();
    if (target.pols.Count() > 0) d.elements->WritePolys(target.pols, target.uvMaps, nullptr);
    if (target.surfs.Count() > 0) d.elements->DrawSurfaces(target.surfs, target.pnts);
}

const char* BuildOffset(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->snap || !d->tool || !o) return nullptr;
    Reread(*d, op);
    const OffsetCallArgs a = OffsetArgs();
    DynamicArray<int> ids;
    DynamicArray<double> offsets;
    Container<HndParam> params;
    // DropNonFinite edits offsets and params in place, so both steps below see the cleaned values.
    // It runs only if the export succeeded.
    if (d->tool->ExportOffsetParam(ids, offsets, params, a.tolerance) && DropNonFinite(offsets, params)) {
        if (o->offsetShowHandles) d->tool->EnableSubHnds(true);
        if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
        // Called only when something will be offset, and before the mesh is changed.
        if (offsetCallRecorder) offsetCallRecorder(a);
        OffsetCurves(*d, offsets, a);
        OffsetEdges(*d, params, a);
    }
    // The tool ends its own edit, whether or not anything was offset; the selection is cleared.
    if (op && op->done) op->done(op->state, kLwEditOk, 1);
    // No further build is requested until a callback sets test again.
    d->test = 0;
    return nullptr;
}

// The slots are positional. The Fillet callbacks are templates shared with other tools and work on
// this record's type.
LwToolFuncs g_funcs = {&DoneOffset,      &DrawOffset,  &HelpOffset,      &DirtyOffset, &CountFillet<D>,
                       &HandleFillet<D>, nullptr,      &AdjustFillet<D>, &DownOffset,  nullptr,
                       &UpOffset,        &EventOffset, &PanelOffset};
}  // namespace

int Activate_q_OffsetTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    // The options are required here because the snap object is constructed from their snap
    // settings.
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestOffset, &BuildOffset, &EndOffset);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) SegTool(*d->snap);
    }
    // Each step runs only if the one before succeeded, so a missing tool stands for a failure at
    // any of them. The host's struct was already filled, so it is emptied once the record it
    // points to is freed.
    if (!d->tool) {
        DoneOffset(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
