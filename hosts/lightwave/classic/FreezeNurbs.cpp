// The Freeze NURBS tool's activation, callbacks and build.
#include "hosts/lightwave/classic/FreezeNurbs.h"

#include <algorithm>

#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_FreezeNurbsData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneFreezeNurbs(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->elements;
    delete d;
}

const char* HelpFreezeNurbs(void*, LwToolEvent*) { return LwFrame::Help(); }

// Draws no geometry of its own: it sets the sketch surfaces' colour and clears dirty.
void DrawFreezeNurbs(void* inst, LwWireDrawAccess*)
{
    D* d = Rec(inst);
    if (!d) return;
    setSketchSurfacesColor();
    d->dirty = 0;
}

int DirtyFreezeNurbs(void* inst)
{
    const D* d = Rec(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int TestFreezeNurbs(void* inst)
{
    const D* d = Rec(inst);
    return d ? d->test : kLwTestNothing;
}

int DownFreezeNurbs(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    return d ? LwFrame::RunDown(d->test, d->run) : 0;
}

const char* BuildFreezeNurbs(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->elements || !o) return nullptr;
    LwElements& e = *d->elements;
    e.Bind(op);
    if (e.CheckDirty()) e.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    Wrap* wrap = lw_wrap.Obj();
    // Building does not clear run, so each further update, such as a changed division count,
    // freezes again until EndFreezeNurbs sets it to 0. With run at 0 the selection may still be
    // read, but nothing is written.
    if (d->run == 1 && wrap) {
        e.BuildBegin(*wrap);
        const int divisions = FreezeNurbsDivisions(o->sidesPerSegment);
        {
            // Neighbours share their edges' points: the freeze goes through the surface topology,
            // after the patches' coincident points (each patch has its own) are welded.
            Polys mesh(e, false, true, false);
            mesh.Join(LwFrame::PickTolerance());
            mesh.SurfToPolys(divisions);
            // The source surfaces are removed only after their polygons exist in mesh. A negative
            // elem marks a surface with no element to remove.
            for (int s = 0; s < mesh.surfs.Count(); ++s)
                if (mesh.surfs[s] && mesh.surfs[s]->elem >= 0) e.Remove(mesh.surfs[s]->elem);
            e.WritePolys(mesh.pols, mesh.uvMaps, nullptr);
        }
        Curs curs(&e);
        curs.AllocCurs();
        Curs frozen(&e);
        DynamicArray<int> list;
        // FreezeCurs fills both the new curves and the list that RemCurs then removes, so curves
        // left off the list stay as they are.
        curs.FreezeCurs(frozen, list, divisions);
        curs.RemCurs(list);
        e.WriteCurs(frozen.curs, frozen.pnts, "Nurbs Curve", nullptr);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

// Clearing run keeps a later build from freezing whatever is selected by then; it takes a new
// press or activation to start again.
void EndFreezeNurbs(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    d->run = 0;
    if (d->elements) d->elements->Reset(true);
    d->test = kLwTestUpdate;
}

// Positional slots in the host's order. Of the mouse callbacks only down is supplied, as there is
// nothing to drag.
LwToolFuncs g_funcs = {&DoneFreezeNurbs, &DrawFreezeNurbs, &HelpFreezeNurbs, &DirtyFreezeNurbs, nullptr,
                       nullptr,          nullptr,          nullptr,          &DownFreezeNurbs,  nullptr,
                       nullptr,          nullptr,          &PanelFreezeNurbs};
}  // namespace

// Out-of-range values are pulled to the nearest limit: 0 becomes 2, 5000 becomes 1024, and 8 stays
// 8.
int FreezeNurbsDivisions(int stored) { return std::clamp(stored, 2, 1024); }

int Activate_q_FreezeNurbsTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    // Filled before the element set is allocated, so the failure branch must blank the host after
    // freeing the record.
    LwFrame::FillTool(host, d, &g_funcs, &TestFreezeNurbs, &BuildFreezeNurbs, &EndFreezeNurbs);
    d->elements = new (std::nothrow) LwElements();
    if (!d->elements) {
        DoneFreezeNurbs(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // With run at 1 and an update requested, the first build freezes the selection without waiting
    // for a click.
    d->run = 1;
    d->test = kLwTestUpdate;
    return 0;
}
