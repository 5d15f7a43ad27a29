// The round tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_RoundTool.h"

#include <cmath>

#include "core/cell/values/EnumCells.h"
#include "core/curves/Curs.h"
#include "core/mesh/HndParam.h"
#include "core/mesh/Polys.h"
#include "core/mesh/SMesh.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/EditToolCallbacks.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Rounds curve ends, curve corners and surface edges through callbacks that share one
// st_FilletData record. A build rereads the mesh if it changed, which turns the selected picks
// into the tool's zones, then rounds curves first and edges second, writing both through the
// record's elements. Mouse callbacks feed the tool and set test and dirty, which the host polls; a
// build clears test and a draw clears dirty. Settings come from the option tree through this
// lookup, which gives null when the tree or its round item is absent, so callers must check.
Tag* RoundOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    RoundObjOpt* r = opt ? dynamic_cast<RoundObjOpt*>(opt->Item(Opt::kRound)) : nullptr;
    return r ? r->TagValueAt(position) : nullptr;
}

namespace {
using D = st_FilletData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

enum : int { kRoundFillet = 0, kRoundChamfer = 1, kRoundBlend = 2 };

// The fallback is used when the tree, the tag or its int value is absent, so a caller gets a
// usable setting even before options exist.
int RoundInt(int position, int fallback)
{
    Tag* t = RoundOptTag(position);
    const int* v = t ? t->IntM() : nullptr;
    return v ? *v : fallback;
}

// Deletes in reverse order of construction, since the tool is built over snap and snap over
// elements. The snap is released from the frame before it is deleted, because activation installed
// it there. Null members are accepted, so activation also calls this on a half-made record.
void DoneFillet(void* inst)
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

const char* HelpFillet(void*, LwToolEvent*) { return LwFrame::Help(); }
int DirtyFillet(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestFillet(void* inst) { return inst ? Rec(inst)->test : 0; }

void DrawFillet(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport, RoundInt(RoundObjOpt::kShowRadius, 0) != 0);
        // These rails stay in the record between builds, so they are drawn again on each redraw
        // until EndFillet empties them.
        for (int k = 0; k < d->rails.Count(); ++k)
            if (d->rails[k]) viewport.DRAW_NSEG(*d->rails[k], e_Brush(1));
    }
    d->dirty = 0;
}

int DownFillet(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    if (!d) return 0;
    // A press with Alt is answered here with the clone state and does not reach the tool.
    if (event && (event->flags & kLwToolFlagAltButton)) {
        d->test = kLwTestClone;
        return 1;
    }
    static LwViewport viewport;
    return LwFrame::Down(event, viewport, d->tool, d->test);
}

void UpFillet(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return;
    LwEvent* ev = LwFrame::SceneEvent();
    if (d->tool && ev && lw_scene.Obj()) d->tool->MouseUp(*ev, *lw_scene.Obj());
    // Set even when no event or scene was there to pass on, so a mouse release still asks for an
    // update and a redraw.
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

void EventFillet(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

// Empties the objects but does not delete them: the record stays usable after an end, and
// DoneFillet frees it.
void EndFillet(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    if (d->tool) d->tool->Reset();
    d->rails.Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// Step 1: the primary layer read again, polygons and flat NURBS surfaces as flat surfaces, the
// selected curve segments and surface edges handed to the tool.
void Reread(D& d, LwMeshEditOp* op)
{
    d.elements->Bind(op);
    // With an unchanged mesh the zones are left alone, so handle edits made since the last read
    // survive into this build.
    if (!d.elements->CheckDirty()) return;
    d.snap->ResetGeom();
    d.elements->AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
    d.snap->Alloc(true, false, true, false, false, false);
    Polys& polys = d.snap->m_polys;
    polys.PolysToFSurf(nullptr);
    polys.NSurfToFSurf(1e-10);
    // The polygons now exist as flat surfaces; keeping the polygon lists as well would hold the
    // same faces twice.
    polys.pols.Reset();
    polys.polTopo.Reset();
    polys.uvMaps.Reset();
    Container<GeomPick<double>> picks;
    d.snap->CalcSelCurSegPics(picks);
    d.snap->CalcSelSurfEdgPics(picks);
    d.tool->ProcessingPicks(picks, 3);
}

const CurPick<double>* CurOf(const GeomPick<double>* p) { return dynamic_cast<const CurPick<double>*>(p); }

// A two-curve zone by the mode; false when its fillet or chamfer failed (the zone is then gone).
bool JoinEnds(D& d, Curs& out, RoundZone& z, int mode, const ec_RoundMode& m)
{
    const CurPick<double>* a0 = CurOf(z.First());
    const CurPick<double>* b0 = CurOf(z.Second());
    // A zone lacking a curve pick on either side is skipped but counts as success, so RoundCurves
    // keeps it.
    if (!a0 || !b0) return true;
    // Working copies: the calls below cannot alter the zone's own picks through them.
    CurPick<double> a = *a0, b = *b0;
    Hnd* radius = z.m_radiusHnd.Obj();
    if (mode == kRoundFillet || mode == kRoundChamfer) {
        if (radius) radius->Enable();
        Vec3<double> corner;
        double tA = 0, tB = 0;
        const double r = z.Radius();
        // A radius that is not a number joins nothing.
        if (!std::isfinite(r) || !d.snap->m_curs.Fillet(out, corner, tA, tB, a, b, r, m)) return false;
        // The fillet reports where it landed, and the handles follow: the radius handle moves to
        // the corner, with its press position kept equal, and the ray handles take tA and tB.
        if (radius) radius->m_pos = radius->m_downPos = corner;
        if (Hnd* h = z.m_rayHnd0.Obj()) h->SetValue(tA);
        if (Hnd* h = z.m_rayHnd1.Obj()) h->SetValue(tB);
    } else if (mode == kRoundBlend) {
        const Hnd* h0 = z.m_rayHnd0.Obj();
        const Hnd* h1 = z.m_rayHnd1.Obj();
        // Here the ray handles are input, not output: their positions shape the blend. No radius
        // takes part, so that handle is disabled until a fillet or chamfer enables it again.
        if (h0 && h1) d.snap->m_curs.Blend(out, a, b, h0->m_pos, h1->m_pos);
        if (radius) radius->Disable();
    }
    return true;
}

// Step 4: the curve zones, then the corners; the rounded source curves replaced by the result.
void RoundCurves(D& d, int mode, double tol)
{
    Curs& source = d.snap->m_curs;
    if (source.curs.Count() == 0) return;
    const ec_RoundMode& m = d.tool->Mode();
    Curs out(d.elements);
    Container<DynamicArray<double>> radii;
    for (int c = 0; c < source.curs.Count(); ++c) {
        // One array per curve with one radius per segment, starting at 0. Curves of 3 and 2
        // segments give {0,0,0} and {0,0}; a corner zone of radius 0.5 on curve 1, segment 0 makes
        // the second {0.5,0}. A null curve still gets an empty array, so that index c means the
        // same curve in both containers.
        DynamicArray<double>* r = new (std::nothrow) DynamicArray<double>();
        if (!r) return;
        const int n = source.curs[c] ? source.curs[c]->segs.Count() : 0;
        for (int s = 0; s < n; ++s) r->Add(0.0, n);
        if (!radii.Move(r, source.curs.Count())) return;
    }
    // A failed zone is deleted and the zone that takes its place is walked next.
    for (int i = 0; i < d.tool->m_zones.Count();) {
        Zone* zone = d.tool->m_zones[i];
        RoundZone* z = zone && zone->Type() == ZONE_ROUND ? static_cast<RoundZone*>(zone) : nullptr;
        if (z && z->m_kind == FILLET_HND_CORNER) {
            const CurPick<double>* before = CurOf(z->First());
            const double r = z->Radius();
            if (before && std::isfinite(r) && r > 0) {
                const int c = before->ItemI(), s = before->EdgI();
                // Both indices come from the pick, so they are checked against the curve and
                // segment counts before the write.
                if (c >= 0 && c < radii.Count() && radii[c] && s >= 0 && s < radii[c]->m_count)
                    radii[c]->m_array[s] = r;
            }
        } else if (z && z->m_kind == FILLET_HND_ENDS && !JoinEnds(d, out, *z, mode, m)) {
            d.tool->m_zones.Delete(i);
            continue;
        }
        ++i;
    }
    DynamicArray<int> rounded;
    // Adds the rounded corners to out, which already holds the joined ends, and lists the source
    // curves it replaced. Those indices refer to source as it stands, so the removal comes
    // afterwards.
    source.RoundCorn(out, &rounded, radii, m, tol);
    source.RemCurs(rounded);
    if (out.curs.Count() > 0) d.elements->WriteCurs(out.curs, out.pnts, "Nurbs Curve", nullptr);
}

// Step 5: the surface edges rounded; what they replace goes only with a result and a known
// geometry type.
void RoundEdges(D& d, const OPTIONS& o, double tol)
{
    Container<HndParam> params;
    if (!d.tool->ExportFillet(params, tol)) return;
    // Walked from the back, so a deletion shifts only entries already checked: removing index 1 of
    // 3 moves index 2 down, and the walk goes on at 0.
    for (int i = params.Count() - 1; i >= 0; --i)
        if (params[i] && !std::isfinite(params[i]->value)) params.Delete(i);
    // 0 writes polygons and 1 keeps surfaces; any other value leaves before the source is touched.
    const int geometry = LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0);
    if (params.Count() == 0 || (geometry != 0 && geometry != 1)) return;
    Polys& source = d.snap->m_polys;
    SMesh mesh(source);
    DynamicArray<int> used;
    mesh.AllocFromEdges(used, params);
    Polys target(*d.elements);
    mesh.Round(target, d.tool->Mode(), d.rails, tol);
    // Tested before RemNurbs, so a rounding without result leaves the original surfaces in place.
    if (target.surfs.Count() == 0) return;
    source.RemNurbs(used);
    if (geometry == 0) {
        for (int k = 0; k < target.surfs.Count(); ++k)
            if (target.surfs[k]) target.surfs[k]->ReAllocEdgSeg();
        // The edge segments were just reallocated, so the topology is discarded and rebuilt,
        // points before edges, ahead of the conversion to polygons.
        target.surfTopo.Reset();
        target.surfTopo.AllocPntSurfI();
        target.surfTopo.AllocEdges();
        // Clamped to 2..1024: a setting of 0 gives 2 and 5000 gives 1024.
        const int divisions = o.sidesPerSegment < 2 ? 2 : o.sidesPerSegment > 1024 ? 1024 : o.sidesPerSegment;
        target.SurfToPolys(divisions);
        if (target.pols.Count() > 0) d.elements->WritePolys(target.pols, target.uvMaps, nullptr);
    } else {
        // Surfaces that can become polygons are written as such; whatever remains in surfs is
        // drawn as surfaces.
        target.FSurfToPolys();
        if (target.pols.Count() > 0) d.elements->WritePolys(target.pols, target.uvMaps, nullptr);
        if (target.surfs.Count() > 0) d.elements->DrawSurfaces(target.surfs, target.pnts);
    }
}

const char* BuildFillet(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->snap || !d->tool || !o) return nullptr;
    Reread(*d, op);
    // Without zones nothing is written, but test is cleared all the same. BuildBegin precedes both
    // rounding steps because each may write to elements.
    if (d->tool->m_zones.Count() > 0) {
        if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
        d->tool->Refresh();
        if (RoundInt(RoundObjOpt::kShowHnd, 0)) d->tool->EnableSubHnds(true);
        const double tol = LwFrame::PickTolerance();
        RoundCurves(*d, RoundInt(RoundObjOpt::kMode, kRoundFillet), tol);
        RoundEdges(*d, *o, tol);
    }
    d->test = 0;
    return nullptr;
}

LwToolFuncs g_funcs = {&DoneFillet,      &DrawFillet,  &HelpFillet,      &DirtyFillet, &CountFillet<D>,
                       &HandleFillet<D>, nullptr,      &AdjustFillet<D>, &DownFillet,  nullptr,
                       &UpFillet,        &EventFillet, &PanelFillet};
}  // namespace

int Activate_q_RoundTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestFillet, &BuildFillet, &EndFillet);
    d->elements = new (std::nothrow) LwElements();
    // Each object is made only if the one before it exists, so the single tool test below catches
    // a failure at any stage. This relies on NewRecord returning null pointers.
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) RoundTool(*d->snap);
    }
    if (!d->tool) {
        // The host was already given this record, so its struct is blanked once the record is
        // gone.
        DoneFillet(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // The tool's options are Opt.Round's.
    if (Tag* data = d->tool->TagValueAt(RoundTool::kData), *round = OptItemTag(Opt::kRound); data && round)
        data->ConnectOptRecur(*round);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
