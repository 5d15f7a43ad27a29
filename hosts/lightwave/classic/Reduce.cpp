// The Reduce tool's activation, callbacks and build.
#include "hosts/lightwave/classic/Reduce.h"

#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_ReduceData;
// Simplifies the surfaces and curves of the primary layer in a single pass, without handles to
// drag. Activation sets run to 1 and asks for an update; a build then reads the layer if it is
// dirty, reduces it and writes the results in place of what they replace. The run flag separates a
// build that reduces from one that merely reads, and it is shared by activation, the mouse press
// and the end callback. Ending clears it, empties the geometry and saves the options.
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneReduce(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // gobj was constructed on the elements, so it is deleted before them.
    delete d->gobj;
    delete d->elements;
    delete d;
}

const char* HelpReduce(void*, LwToolEvent*) { return LwFrame::Help(); }

void DrawReduce(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    d->dirty = 0;
}

int DirtyReduce(void* inst)
{
    const D* d = Rec(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int TestReduce(void* inst)
{
    const D* d = Rec(inst);
    return d ? d->test : kLwTestNothing;
}

void EventReduce(void*, int) {}

int DownReduce(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    return d ? LwFrame::RunDown(d->test, d->run) : 0;
}

// The layer as surfaces only: every polygon a free-form twin, every NURBS patch free-form, then
// the polygons dropped and the surface topology built with its unique edges.
void ReadSurfaces(Polys& mesh)
{
    // The polygons must have their surface twins before pols is reset, or their shapes would be
    // lost. Their topology and UV maps go with them, as both describe polygons that no longer
    // exist.
    mesh.PolysToFSurf(nullptr);
    mesh.NSurfToFSurf(1e-10);
    mesh.pols.Reset();
    mesh.polTopo.Reset();
    mesh.uvMaps.Reset();
    mesh.ReAllocEdgSeg();
    mesh.surfTopo.Reset();
    mesh.surfTopo.AllocPntSurfI();
    mesh.surfTopo.AllocEdges();
}

const char* BuildReduce(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->gobj || !o) return nullptr;
    LwElements& e = *d->elements;
    GObj& gobj = *d->gobj;
    e.Bind(op);
    if (e.CheckDirty()) {
        // Clears the previous read first, so that the layer is not added to old geometry.
        gobj.ResetGeom();
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        gobj.AllocObjectTopo(false);
        ReadSurfaces(gobj.m_polys);
    }
    Wrap* wrap = lw_wrap.Obj();
    // Without a run or a wrap the build ends after the read, and test still goes to nothing.
    if (d->run == 1 && wrap) {
        e.BuildBegin(*wrap);
        // A negative threshold becomes 0: -5 gives 0, while 0.3 stays 0.3. NaN also gives 0,
        // because its comparison is false.
        const double angle = o->reduceAngleThreshold > 0.0 ? o->reduceAngleThreshold : 0.0;
        Polys& polys = gobj.m_polys;
        Polys out(e);
        DynamicArray<int> sel, used;
        // The selected surfaces are listed first because the edge marks are derived from that
        // list; the reduction takes both.
        polys.ExportSelSurfI(sel);
        DynamicArray<bool> marks;
        polys.surfTopo.ExportEdgSel(marks, sel);
        polys.ReduceNurbs(out, used, sel, marks, o->reduceSurfaces != 0, o->reducePoints != 0, angle,
                          LwFrame::PickTolerance());
        out.FSurfToPolys();
        // Just the surfaces listed in used are removed, since out holds their replacements; the
        // others stay as they were.
        polys.RemNurbs(used);
        e.WritePolys(out.pols, out.uvMaps, nullptr);
        e.DrawSurfaces(out.surfs, out.pnts);

        // Curves of the whole layer, selected or not.
        Curs& curs = gobj.m_curs;
        Curs reduced(&e);
        DynamicArray<int> changed;
        // Curves follow the same pattern as surfaces: the replacements collect in reduced, the
        // replaced ones are listed in changed and removed, and then the new ones are written.
        curs.ReduceLines(reduced, changed, angle);
        curs.RemCurs(changed);
        e.WriteCurs(reduced.curs, reduced.pnts, "Nurbs Curve", nullptr);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndReduce(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    d->run = 0;
    if (d->gobj) d->gobj->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    SaveOptions(options, g_opt);
}

// The count, handle and adjust slots are null because this tool has no handles.
LwToolFuncs g_funcs = {&DoneReduce, &DrawReduce, &HelpReduce, &DirtyReduce, nullptr,      nullptr,     nullptr,
                       nullptr,     &DownReduce, nullptr,     nullptr,      &EventReduce, &PanelReduce};
}  // namespace

int Activate_q_Reduce(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestReduce, &BuildReduce, &EndReduce);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->gobj = new (std::nothrow) GObj(*d->elements);
    // One test covers both allocations, as gobj is attempted only when the elements exist.
    if (!d->gobj) {
        DoneReduce(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->run = 1;
    d->test = kLwTestUpdate;
    return 0;
}
