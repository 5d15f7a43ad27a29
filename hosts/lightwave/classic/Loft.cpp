// The loft tool's activation, callbacks and build.
#include "hosts/lightwave/classic/Loft.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/FlagsCell.h"
#include "core/curves/Curs.h"
#include "core/mesh/BEdge.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/EditToolCallbacks.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"

namespace {
using D = st_LoftData;
// Null passes through unchanged, so callers test the result and not inst.
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Reverse creation order: the form's button record, the tool, the engine, the elements.
void DoneLoft(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The form's "Flip" button works on this record, so it is detached before anything the button
    // could reach is freed.
    ReleaseLoftForm();
    delete d->tool;
    d->tool = nullptr;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->in;
    d->in = nullptr;
    delete d;
}

const char* HelpLoft(void*, LwToolEvent*) { return LwFrame::Help(); }
int DirtyLoft(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestLoft(void* inst) { return inst ? Rec(inst)->test : 0; }

void DrawLoft(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport, o && o->loftDrawFlag != 0);
    }
    d->dirty = 0;
}

int DownLoft(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    if (!d) return 0;
    static LwViewport viewport;
    return LwFrame::Down(event, viewport, d->tool, d->test);
}

void UpLoft(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return;
    LwEvent* ev = LwFrame::SceneEvent();
    if (d->tool && ev && lw_scene.Obj()) d->tool->MouseUp(*ev, *lw_scene.Obj());
    // Set whether or not MouseUp ran, so every button release asks for a new build and a redraw.
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

void EventLoft(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

// Empties the geometry and the picks but keeps the objects, which DoneLoft frees. The host's code
// is ignored, so every way of ending the edit is handled alike.
void EndLoft(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->in) d->in->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// Step 1: the selection read again when it changed; polygons become free-form surfaces, so only
// curves and surfaces remain as sources.
void Reread(D& d, LwMeshEditOp* op)
{
    // The operation is bound on every build, even when the selection is unchanged, because the
    // later writes go through d.in.
    d.in->Bind(op);
    if (!d.in->CheckDirty()) return;
    // The old geometry is dropped before the new read, so the snap engine never mixes two
    // selections.
    d.snap->ResetGeom();
    d.in->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    d.snap->Alloc(true, false, true, false, false, false);
    Polys& polys = d.snap->m_polys;
    polys.PolysToFSurf(nullptr);
    // The surfaces just made stay in polys.surfs. Polygons, topology and UV maps are cleared
    // together, so none of them refers to entries that are gone.
    polys.pols.Reset();
    polys.polTopo.Reset();
    polys.uvMaps.Reset();
}

// The sections' edges in click order; picks of other kinds are skipped.
void MakeEdges(D& d, Polys& target, const Container<GeomPick<double>>& picks, Container<BEdge>& edges)
{
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* p = picks[k];
        if (!p) continue;
        BEdge* e = nullptr;
        if (p->IsCurI()) e = CurEdge::Make(d.snap->m_curs, *p);
        else if (p->IsSurfEdgI()) e = SurfEdge::Make(target, d.snap->m_polys, *p);
        else if (p->IsPolEdg()) e = PolEdge::Make(target, d.snap->m_polys, *p);
        // A pick that yields no edge is left out, so edges can be shorter than picks and their
        // indices need not match. The container takes the edge over; nothing here deletes it.
        if (e) edges.Move(e, RefPolSurfI::kGrow);
    }
}

// A closed loop needs curve sections at both ends: with an end surface edge the flag is ignored.
bool ClosedLoft(const LoftTool& tool)
{
    // Only the first section's type is read here; the other end is covered by IsEndSurf(). Without
    // sections first is null and that test is skipped.
    const Zone* first = tool.m_zones.Count() > 0 ? tool.m_zones[0] : nullptr;
    return tool.m_closed && !(first && first->Type() == ZONE_EDG) && !tool.IsEndSurf();
}

// Step 8: the picked curve segments deleted, every other segment of their curves written back
// as a curve of its own.
void DeleteUsedCurves(D& d, Container<GeomPick<double>>& picks)
{
    // rest collects the pieces that were not picked and touched the curves they came from. For a
    // curve of three segments with the middle one picked, the whole curve is removed and the first
    // and third segments come back as two curves.
    Curs rest(d.in);
    DynamicArray<int> touched;
    d.snap->m_curs.RemoveUsedPicks(rest, touched, picks);
    d.snap->m_curs.RemCurs(touched);
    // The pieces carry element indices from the curves just removed; -1 cuts that tie before they
    // are written.
    for (int k = 0; k < rest.pnts.elemI.m_count; ++k) rest.pnts.elemI.m_array[k] = -1;
    if (rest.curs.Count() > 0) d.in->WriteCurs(rest.curs, rest.pnts, "Nurbs Curve", nullptr);
}

const char* BuildLoft(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->in || !d->snap || !d->tool || !o) return nullptr;
    Reread(*d, op);
    LoftTool& tool = *d->tool;
    if (o->loftEdgeNormals) tool.EnableRays();
    else tool.DisableRays();
    Container<GeomPick<double>> picks;
    for (int z = 0; z < tool.m_zones.Count(); ++z)
        if (tool.m_zones[z]) tool.m_zones[z]->ExportPicks(picks);
    // One section cannot span a surface. Leaving before BuildBegin means nothing has been started
    // yet.
    if (picks.Count() < 2) {
        d->test = kLwTestNothing;
        return nullptr;
    }
    if (Wrap* wrap = lw_wrap.Obj()) d->in->BuildBegin(*wrap);
    Curs& curves = d->snap->m_curs;
    Polys& source = d->snap->m_polys;
    // The remap tables must be ready before MakeEdges, which carries sections from these two sets
    // over to target.
    curves.pnts.IniRemap();
    source.pnts.IniRemap();
    // The result is built in a set of its own, so the source geometry in the snap engine stays
    // separate from what is written.
    Polys target(*d->in);
    RefPolSurfI ref;
    Container<BEdge> edges;
    MakeEdges(*d, target, picks, edges);
    // Both stay 0 unless edge normals are on, so Loft always gets defined values.
    double start = 0, end = 0;
    if (o->loftEdgeNormals) tool.ExportStartEndRayHndValue(start, end);
    // Constructed on target's points, because the surface is moved into target.surfs below and
    // shares that point set.
    NSurf* s = new (std::nothrow) NSurf(target.pnts);
    // A refused loft changes nothing: the sections stay and no edit is committed.
    if (!s || !s->Loft(edges, ClosedLoft(tool), start, end)) {
        delete s;
        d->test = kLwTestNothing;
        return nullptr;
    }
    s->RefreshNewPnt();
    if (!target.surfs.Move(s, RefPolSurfI::kGrow)) {
        d->test = kLwTestNothing;
        return nullptr;
    }
    // Edges a refinement appends are refined in the same pass.
    for (int k = 0; k < edges.Count(); ++k)
        if (edges[k]) edges[k]->RefinePolSurf(edges, ref);
    // Held back until the loft has succeeded: the sections were taken from these curves, and the
    // refused exits above must leave them in place.
    if (o->loftDeleteCurves) DeleteUsedCurves(*d, picks);
    // Removes the source surfaces listed in ref during the refinement, so they do not remain
    // beside their refined versions in target.
    source.RemNurbs(ref.surfs);
    target.FSurfToPolys();
    if (target.pols.Count() > 0) d->in->WritePolys(target.pols, target.uvMaps, nullptr);
    if (target.surfs.Count() > 0) d->in->DrawSurfaces(target.surfs, target.pnts);
    // Reached only after a complete build, so the early returns above report no finished edit.
    // Both op and its done callback may be absent.
    if (op && op->done) op->done(op->state, kLwEditOk, 1);
    d->test = kLwTestNothing;
    return nullptr;
}

// Positional like the other tools' tables, but with the mouse-up slot filled, since this tool
// finishes a pick on release.
LwToolFuncs g_funcs = {&DoneLoft,        &DrawLoft, &HelpLoft, &DirtyLoft, &CountFillet<D>, &HandleFillet<D>, nullptr,
                       &AdjustFillet<D>, &DownLoft, nullptr,   &UpLoft,    &EventLoft,      &PanelLoft};

// Sections drawn with their numbers and direction arrows.
bool SetZoneFlags(LoftTool& tool)
{
    Tag* zoneFlag = tool.TagValueAt(EditTool::kDrawZoneFlag);
    FlagsCell* flag = zoneFlag ? dynamic_cast<FlagsCell*>(zoneFlag->Value()) : nullptr;
    if (!flag) return false;
    // UIntM() gives direct access to the stored flags, so the tag is marked as changed explicitly.
    zoneFlag->Dirty();
    flag->UIntM() = DRAW_ZONE_NUMBER | DRAW_ZONE_ARROW;
    return true;
}
}  // namespace

int Activate_q_LoftTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestLoft, &BuildLoft, &EndLoft);
    d->in = new (std::nothrow) LwElements();
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    if (d->snap) {
        // The engine is installed before the tool is constructed on it.
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) LoftTool(*d->snap);
    }
    // The null test comes first, so SetZoneFlags never dereferences a missing tool. A tool without
    // the flags cell is refused in the same way as a failed allocation.
    if (!d->tool || !SetZoneFlags(*d->tool)) {
        DoneLoft(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
