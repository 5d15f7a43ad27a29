// The Point tool's activation, callbacks and build.
#include "hosts/lightwave/classic/PointLwTool.h"

#include <cmath>

#include "core/curves/GeomPick.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_PointData;

// Reverse creation order, the scene's engine handle released before snap.
void DonePoint(void* inst)
{
    // Activation calls this too when an allocation fails, so any member may be null here, which
    // delete accepts. Both snaps go before the element sets they were constructed over.
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    // Only snap was given to InstallSnap; outSnap is private to the record and needs no release.
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->outSnap;
    d->outSnap = nullptr;
    delete d->in;
    d->in = nullptr;
    delete d->out;
    d->out = nullptr;
    delete d;
}

// The point's cross in the viewport's own system; the tool itself is not drawn.
void DrawPoint(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        if (const Hnd* h = d->tool->m_pointHnd.Obj()) viewport.DRAW_CROSS(h->m_pos, 6, viewport.m_view, e_Brush(1));
    }
    // Cleared even when nothing could be drawn, so the same redraw request is not reported again.
    d->dirty = 0;
}

const char* BuildPoint(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->out || !d->in || !d->outSnap || !d->snap || !d->tool || !o) return nullptr;
    d->out->Bind(op);
    d->in->Bind(op);
    // The dirty state of in decides for both sets. While it is unchanged, the geometry and
    // topology of the last read serve again.
    if (d->in->CheckDirty()) {
        // The whole primary layer for the point to go into; the frame's read for snapping.
        d->snap->FreeSnapObj();
        d->outSnap->ResetGeom();
        // The background option widens only the snapping read below. The point is picked and added
        // on the primary layer alone, so it cannot be inserted into background geometry.
        d->out->AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        const bool background = o->snapOptions.snapBackgroundLayers != 0;
        d->in->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->outSnap->AllocObjectTopo(true);
        d->snap->AllocObjectTopo(true);
    }
    const Hnd* h = d->tool->m_pointHnd.Obj();
    LwEvent* ev = LwFrame::SceneEvent();
    // A NaN or infinite coordinate writes nothing, but the build still ends normally and clears
    // test.
    if (h && ev && std::isfinite(h->m_pos.x) && std::isfinite(h->m_pos.y) && std::isfinite(h->m_pos.z)) {
        if (Wrap* wrap = lw_wrap.Obj()) d->out->BuildBegin(*wrap);
        const Vec3<double> pos = h->m_pos;
        // The picks must be taken at the handle, not where the mouse last was, so the scene
        // event's position and ray origin are overwritten. The ray's direction is left as it
        // stands.
        ev->m_position = pos;
        ev->ray.origin = pos;
        Container<GeomPick<double>> picks;
        d->outSnap->PickGeom(picks, kPointPickMask, *ev);
        d->outSnap->AddPoint(pos, picks, LwFrame::PickTolerance());
    }
    d->test = kLwTestNothing;
    return nullptr;
}

// Empties the geometry but keeps the objects, so the record can build again; only DonePoint frees
// them.
void EndPoint(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (d->outSnap) d->outSnap->ResetGeom();
    if (d->out) d->out->Reset(true);
    if (d->snap) d->snap->FreeSnapObj();
    if (d->in) d->in->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DonePoint,
                       &DrawPoint,
                       &PrimTool::Help,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &PrimTool::Down<D>,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelPoint};
}  // namespace

int Activate_q_PointTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildPoint, &EndPoint);
    // Each allocation is tried only if the one before succeeded, so a null tool at the end stands
    // for a failure anywhere in the chain.
    d->out = new (std::nothrow) LwElements();
    d->in = d->out ? new (std::nothrow) LwElements() : nullptr;
    d->outSnap = d->in ? new (std::nothrow) CSnap(*d->out, o->snapOptions) : nullptr;
    d->snap = d->outSnap ? new (std::nothrow) CSnap(*d->in, o->snapOptions) : nullptr;
    if (d->snap) LwFrame::InstallSnap(d->snap);
    d->tool = d->snap ? new (std::nothrow) PointTool() : nullptr;
    if (!d->tool) {
        // FillTool has already put the record and its callbacks into host, so host is blanked
        // after the record is deleted and keeps no pointer to it.
        DonePoint(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
