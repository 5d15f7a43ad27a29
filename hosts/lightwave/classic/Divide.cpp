// The Divide tool's activation, callbacks and build.
#include "hosts/lightwave/classic/Divide.h"

#include <algorithm>

#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_CurDivideData;
// Null passes through the cast, so callbacks test the result before using it.
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The geometry object is built on the elements and is therefore deleted before them. Either may be
// null when activation failed halfway.
void DoneCurDivide(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->gobj;
    delete d->elements;
    delete d;
}

const char* HelpCurDivide(void*, LwToolEvent*) { return LwFrame::Help(); }

// The tool has no handles or preview of its own; the draw only refreshes the viewport and clears
// the dirty flag.
void DrawCurDivide(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    d->dirty = 0;
}

int DirtyCurDivide(void* inst)
{
    const D* d = Rec(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int TestCurDivide(void* inst)
{
    const D* d = Rec(inst);
    return d ? d->test : kLwTestNothing;
}

void EventCurDivide(void*, int) {}

const char* BuildCurDivide(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->gobj || !o) return nullptr;
    LwElements& e = *d->elements;
    GObj& gobj = *d->gobj;
    e.Bind(op);
    // The selection is read again only when the mesh has changed; otherwise the geometry kept from
    // an earlier build is used, as when only the count changed.
    if (e.CheckDirty()) {
        gobj.ResetGeom();
        e.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        gobj.AllocObjectTopo(false);
        // SubDivideNurbs below works on surfaces, so the polygons that were read are converted
        // here, once per reading.
        gobj.m_polys.PolysToFSurf(nullptr);
    }
    Wrap* wrap = lw_wrap.Obj();
    if (wrap) {
        e.BuildBegin(*wrap);
        const int count = CurDivideCount(o->curveDivideCount);
        const double tol = LwFrame::PickTolerance();
        Curs& curs = gobj.m_curs;
        // Each build divides the curves as read: the cuts of a build before are not kept.
        curs.ResetCuts();
        // The lengths must be there before CutSubdivide, which places its cuts at equal lengths: a
        // count of 4 makes four pieces of each segment.
        curs.ReAllocLength();
        curs.CutSubdivide(count, true);
        DynamicArray<int> cut;
        // The list of cut curves is taken before the pieces are made, and the originals are
        // removed only afterwards, because DivideCutCurs still reads them.
        curs.ExportCutsCurI(cut);
        Curs pieces(&e);
        // Every piece a curve of its own.
        curs.DivideCutCurs(pieces, true, true, tol);
        curs.RemCurs(cut);
        e.WriteCurs(pieces.curs, pieces.pnts, "Nurbs Curve", nullptr);

        Polys& polys = gobj.m_polys;
        Polys out(e);
        DynamicArray<int> divided;
        polys.SubDivideNurbs(out, divided, count, tol);
        // Faceted surfaces go back to polygons and are written as such; the surfaces left in out
        // are handed to DrawSurfaces.
        out.FSurfToPolys();
        polys.RemNurbs(divided);
        e.WritePolys(out.pols, out.uvMaps, nullptr);
        e.DrawSurfaces(out.surfs, out.pnts);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

// Only the geometry is released; the objects themselves stay until DoneCurDivide. The options are
// saved whatever the end code.
void EndCurDivide(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->gobj) d->gobj->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    SaveOptions(options, g_opt);
}

// No count, handle, adjust, down, move or up: the tool takes no mouse press.
LwToolFuncs g_funcs = {&DoneCurDivide, &DrawCurDivide,  &HelpCurDivide, &DirtyCurDivide, nullptr,
                       nullptr,        nullptr,         nullptr,        nullptr,         nullptr,
                       nullptr,        &EventCurDivide, &PanelCurDivide};
}  // namespace

// A value outside the range is moved to the nearest end: 0 becomes 2 and 5000 becomes 1024.
int CurDivideCount(int stored) { return std::clamp(stored, 2, 1024); }

int Activate_q_CurDivide(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestCurDivide, &BuildCurDivide, &EndCurDivide);
    d->elements = new (std::nothrow) LwElements();
    // Tried only when the elements exist, so the single test of gobj below covers both
    // allocations.
    if (d->elements) d->gobj = new (std::nothrow) GObj(*d->elements);
    if (!d->gobj) {
        DoneCurDivide(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Asks for the first build at once, since no mouse press will ever start one.
    d->test = kLwTestUpdate;
    return 0;
}
