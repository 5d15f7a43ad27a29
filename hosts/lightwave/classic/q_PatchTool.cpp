// The patch tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_PatchTool.h"

#include "core/curves/Curs.h"
#include "core/mesh/BEdge.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"
#include "core/sort/Compiler.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/EditToolCallbacks.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_PatchData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

enum : int { kPatchFlat = 0, kPatchNurbs = 1 };

void DonePatch(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->elements;
    d->elements = nullptr;
    delete d;
}

const char* HelpPatch(void*, LwToolEvent*) { return LwFrame::Help(); }
int DirtyPatch(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestPatch(void* inst) { return inst ? Rec(inst)->test : 0; }

void DrawPatch(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        if (o && o->patchShowOpenEdges) d->tool->DrawHoles(viewport);
    }
    d->dirty = 0;
}

int DownPatch(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    if (!d) return 0;
    if (event && (event->flags & kLwToolFlagAltButton)) {
        d->test = kLwTestClone;
        return 1;
    }
    static LwViewport viewport;
    return LwFrame::Down(event, viewport, d->tool, d->test);
}

void UpPatch(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return;
    LwEvent* ev = LwFrame::SceneEvent();
    if (d->tool && ev && lw_scene.Obj()) d->tool->MouseUp(*ev, *lw_scene.Obj());
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

void EventPatch(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

void EndPatch(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// Step 1: the selected elements of the primary layer read again when they changed; every polygon
// becomes a flat surface, so polygon picks arrive as surface-edge picks.
void Reread(D& d, LwMeshEditOp* op)
{
    d.elements->Bind(op);
    if (!d.elements->CheckDirty()) return;
    d.snap->ResetGeom();
    d.elements->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    d.snap->Alloc(true, false, true, false, false, false);
    Polys& polys = d.snap->m_polys;
    polys.PolysToFSurf(nullptr);
    polys.pols.Reset();
    polys.polTopo.Reset();
    polys.uvMaps.Reset();
}

// New surfaces face the viewer of the last mouse event's view; without a view they keep the
// orientation their chain gives.
void Align(Surf& s)
{
    const LwEvent* ev = LwFrame::SceneEvent();
    const Viewport* v = ev ? ev->viewport.Obj() : nullptr;
    if (v) s.AlignSurf(v->m_view.K);
}

void CloneCurPicks(const Container<GeomPick<double>>& picks, Container<GeomPick<double>>& used)
{
    for (int k = 0; k < picks.Count(); ++k)
        if (picks[k] && picks[k]->IsCurI())
            if (GeomPick<double>* c = picks[k]->Clone()) used.Move(c, RefPolSurfI::kGrow);
}

// The rail segments of curves come without their points: a new corner on a curve point is
// linked to it, so the written face reuses the Modeler point.
void LinkCurvePoints(Points<double>& target, int from, const Points<double>& curvePnts)
{
    for (int k = from; k < target.Count() && k < target.elemI.m_count; ++k) {
        if (target.elemI[k] != -1) continue;
        const int j = curvePnts.FindPntPos(target.pos[k], 1e-10);
        if (j >= 0 && j < curvePnts.elemI.m_count) target.elemI[k] = curvePnts.elemI[j];
    }
}

// One flat surface bounded by the chain; true when one was added.
bool BuildFlat(D& d, Polys& target, const PatchZone& zone, int sketch)
{
    const int from = target.pnts.Count();
    Container<BaseSegment<double>> segs;
    ChainHPick::ExportRailNSeg(segs, zone.m_chain);
    FSurf* f = new (std::nothrow) FSurf(target.pnts);
    if (!f) return false;
    f->SetElemSketchMat(-1, sketch, -1);
    if (!f->AllocPatchRemap(segs, d.snap->m_polys.pnts, true)) {
        delete f;
        return false;
    }
    LinkCurvePoints(target.pnts, from, d.snap->m_curs.pnts);
    // A container that cannot grow deletes what it was handed.
    if (!target.surfs.Move(f, RefPolSurfI::kGrow)) return false;
    Align(*f);
    return true;
}

// One NURBS patch over the chain's edges, its neighbours refined; true when one was added.
bool BuildNurbs(D& d, Polys& target, const Container<GeomPick<double>>& picks, RefPolSurfI& ref, int sketch)
{
    Polys& source = d.snap->m_polys;
    Container<BEdge> edges;
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* p = picks[k];
        if (!p) continue;
        BEdge* e = nullptr;
        if (p->IsCurI()) e = CurEdge::Make(d.snap->m_curs, *p);
        else if (p->IsSurfEdgI()) e = SurfEdge::Make(target, source, *p);
        else if (p->IsPolEdg()) e = PolEdge::Make(target, source, *p);
        if (e) edges.Move(e, RefPolSurfI::kGrow);
    }
    NSurf* s = new (std::nothrow) NSurf(target.pnts);
    if (!s) return false;
    s->SetElemSketchMat(-1, sketch, -1);
    // A refused patch is deleted at once; the other chains are still built.
    if (!s->Patch(edges)) {
        delete s;
        return false;
    }
    s->RefreshNewPnt();
    if (!target.surfs.Move(s, RefPolSurfI::kGrow)) return false;
    // Edges a refinement appends are refined in the same pass.
    for (int k = 0; k < edges.Count(); ++k)
        if (edges[k]) edges[k]->RefinePolSurf(edges, ref);
    Align(*s);
    return true;
}

const char* BuildPatch(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->snap || !d->tool || !o) return nullptr;
    Reread(*d, op);
    const int type = o->patchType;
    if (d->tool->m_zones.Count() > 0 && (type == kPatchFlat || type == kPatchNurbs)) {
        if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
        Curs& curves = d->snap->m_curs;
        Polys& source = d->snap->m_polys;
        curves.pnts.IniRemap();
        source.pnts.IniRemap();
        d->tool->Refresh();
        Polys target(*d->elements);
        Container<GeomPick<double>> used;
        RefPolSurfI ref;
        const int sketch = LineOptInt(OptItemTag(Opt::kSketchColor), -1);
        for (int z = 0; z < d->tool->m_zones.Count(); ++z) {
            const PatchZone* zone = dynamic_cast<const PatchZone*>(d->tool->m_zones[z]);
            if (!zone) continue;
            Container<GeomPick<double>> picks;
            zone->ExportPicks(picks);
            const bool built =
                type == kPatchFlat ? BuildFlat(*d, target, *zone, sketch) : BuildNurbs(*d, target, picks, ref, sketch);
            // Only the curves of a chain that became a surface count as used.
            if (built) CloneCurPicks(picks, used);
        }
        // Every polygon became a flat surface, so no polygon edge was refined.
        KALDO_ASSERT(ref.IsValid() && ref.pols.m_count == 0, "patch refinement record");
        if (o->patchDeleteCurves && used.Count() > 0) {
            Curs rest(d->elements);
            DynamicArray<int> touched;
            curves.RemoveUsedPicks(rest, touched, used);
            curves.RemCurs(touched);
            if (rest.curs.Count() > 0) d->elements->WriteCurs(rest.curs, rest.pnts, "Nurbs Curve", nullptr);
        }
        source.RemNurbs(ref.surfs);
        target.FSurfToPolys();
        if (target.pols.Count() > 0) d->elements->WritePolys(target.pols, target.uvMaps, nullptr);
        if (target.surfs.Count() > 0) d->elements->DrawSurfaces(target.surfs, target.pnts);
        if (op && op->done) op->done(op->state, kLwEditOk, 1);
    }
    d->test = 0;
    return nullptr;
}

LwToolFuncs g_funcs = {&DonePatch,       &DrawPatch,  &HelpPatch,       &DirtyPatch, &CountFillet<D>,
                       &HandleFillet<D>, nullptr,     &AdjustFillet<D>, &DownPatch,  nullptr,
                       &UpPatch,         &EventPatch, &PanelPatch};
}  // namespace

int Activate_q_PatchTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestPatch, &BuildPatch, &EndPatch);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) PatchTool(*d->snap);
    }
    if (!d->tool) {
        DonePatch(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
