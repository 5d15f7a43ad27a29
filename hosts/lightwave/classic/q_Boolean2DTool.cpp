// The Boolean 2D tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_Boolean2DTool.h"

#include <algorithm>
#include <cmath>

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"

namespace {
using D = st_Boolean2DData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

enum : int { kSelfIntersect = 0, kOutline = 1 };

// Also serves as the cleanup of a failed activation, where gobj and perhaps in are still null;
// deleting a null pointer does nothing.
void DoneBoolean2D(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseBoolean2DForm();
    // gobj was built over *in, so it goes while the elements it refers to still exist.
    delete d->gobj;
    delete d->in;
    delete d;
}

void DrawBoolean2D(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        for (int k = 0; k < d->cuts.m_count; ++k) viewport.DRAW_PNT(d->cuts.m_array[k], BRUSHSIZE_2, e_Brush(1));
    }
    // Cleared even when there was no access to draw with, so the same change is not reported again
    // by DirtyBoolean2D.
    d->dirty = 0;
}

const char* HelpBoolean2D(void*, LwToolEvent*) { return LwFrame::Help(); }
int DirtyBoolean2D(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestBoolean2D(void* inst) { return inst ? Rec(inst)->test : 0; }

void EndBoolean2D(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    // The curves lie over the elements, so they are dropped before in is reset. The crossings go
    // too, or a later draw would still mark those of the finished edit.
    if (d->gobj) d->gobj->ResetGeom();
    if (d->in) d->in->Reset(true);
    d->cuts.m_count = 0;
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The threshold of a build: the custom one, never below the working tolerance.
double Threshold(const OPTIONS& o)
{
    const double tol = LwFrame::PickTolerance();
    // With a tolerance of 0.001, a custom 0.0005 gives 0.001 and a custom 0.01 stays 0.01; with
    // the mode at 0 the custom value is ignored.
    return o.boolean2dThresholdMode != 0 ? std::max(o.boolean2dThreshold, tol) : tol;
}

// The copy's curves cut at their crossings and split there into result; the crossings kept.
void SelfIntersect(D& d, Curs& copy, Curs& result, double thr)
{
    Container<Index> cuts;
    copy.CutCurs(cuts, thr, e_PAxis(copy.CheckAxis()));
    d.cuts.m_count = 0;
    copy.ExportCutPoints(d.cuts, nullptr);
    copy.DivideCutCurs(result, false, true, thr);
}

// Twice the area the control polygon of a closed curve encloses across the axis (0 to 2).
double ControlArea2(const Curs& set, const Cur& cur, int axis)
{
    // The two coordinates other than the axis, in cyclic order: axis 2 gives u 0 and v 1, axis 1
    // gives u 2 and v 0.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    double sum = 0;
    for (int s = 0; s < cur.segs.Count(); ++s) {
        const BaseSegment<double>* seg = cur.segs[s];
        for (int j = 0; seg && j + 1 < seg->Count(); ++j) {
            const Vec3<double>& a = set.pnts.pos.m_array[(*seg)[j]];
            const Vec3<double>& b = set.pnts.pos.m_array[(*seg)[j + 1]];
            // The shoelace sum. The square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2,
            // twice its area; walked the other way it gives -2, and a path there and back cancels
            // to 0.
            sum += a[u] * b[v] - b[u] * a[v];
        }
    }
    return sum;
}

// The outline loop of every group of result appended to out. A group of open curves bounds no
// region: its outline walks every curve there and back, enclosing nothing, and is left out.
void OutlineLoops(Curs& result, Curs& out, double thr)
{
    const int axis = result.CheckAxis();
    // Without an axis nothing is appended, so the build finds no outline and leaves the source
    // curves in place.
    if (axis < 0) return;
    CGroups groups(result, e_PAxis(axis), thr);
    Curs all(out.elements);
    groups.ExportOloops(all);
    all.pnts.IniRemap();
    for (int k = 0; k < all.curs.Count(); ++k) {
        const Cur* c = all.curs[k];
        // The sign only tells the direction of the loop, so the size is compared. With thr 0.01 a
        // loop must exceed 0.0001 here, that is, enclose more than 0.00005.
        if (c && c->IsClosed() && std::abs(ControlArea2(all, *c, axis % 3)) > thr * thr)
            out.AddCurEx(*all.curs[k], true, all.curs.Count());
    }
}

const char* BuildBoolean2D(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->in || !d->gobj || !o) return nullptr;
    LwElements& e = *d->in;
    e.Bind(op);
    // The layer is read again only when the elements report a change; the old curves are reset
    // first because they refer to the arrays about to be refilled.
    if (e.CheckDirty()) {
        d->gobj->ResetGeom();
        e.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->gobj->AllocObjectTopo(false);
    }
    const int operation = o->boolean2dOperation;
    d->cuts.m_count = 0;
    if (operation == kSelfIntersect || operation == kOutline) {
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        const double thr = Threshold(*o);
        // The cutting works on a copy, so the source curves are still whole if the operation
        // yields nothing.
        Curs copy(d->gobj->m_curs);
        Curs result(&e);
        SelfIntersect(*d, copy, result, thr);
        Curs outlines(&e);
        if (operation == kOutline) OutlineLoops(result, outlines, thr);
        Curs& out = operation == kOutline ? outlines : result;
        // The sources go only when something replaces them.
        if (out.curs.Count() > 0) {
            // An index of -1 ties the point to no element that was read, so WriteCurs makes new
            // points instead of reusing those of the sources, which are removed next.
            for (int k = 0; k < out.pnts.elemI.m_count; ++k) out.pnts.elemI.m_array[k] = -1;
            e.WriteCurs(out.curs, out.pnts, "Nurbs Curve", nullptr);
            d->gobj->m_curs.RemCurs();
        }
    }
    // The crossings may have changed, so a redraw is asked for; test goes to nothing because this
    // build has answered the request.
    d->dirty = 3;
    d->test = kLwTestNothing;
    return nullptr;
}

LwToolFuncs g_funcs = {&DoneBoolean2D, &DrawBoolean2D, &HelpBoolean2D, &DirtyBoolean2D, nullptr,
                       nullptr,        nullptr,        nullptr,        nullptr,         nullptr,
                       nullptr,        nullptr,        &PanelBoolean2D};
}  // namespace

int Activate_q_Boolean2DTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host || !options.Obj()) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestBoolean2D, &BuildBoolean2D, &EndBoolean2D);
    d->in = new (std::nothrow) LwElements();
    if (d->in) d->gobj = new (std::nothrow) GObj(*d->in);
    // One test covers both allocations, since gobj is tried only once in exists. It relies on the
    // new record starting with null pointers.
    if (!d->gobj) {
        // The record is freed here, so the host's table is emptied as well; otherwise it would
        // keep callbacks and a pointer to a deleted record.
        DoneBoolean2D(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->test = kLwTestUpdate;
    return 0;
}
