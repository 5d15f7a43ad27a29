// The Extend tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_ExtendTool.h"

#include "core/curves/Curs.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"

void resetExtend(st_ExtendData* d)
{
    // Disarmed, a build still refreshes the mesh but extends nothing.
    if (d) d->armed = 0;
}

bool ExtendPlane(const LwEvent* ev, CSys<double>& cs)
{
    // A view of any type but 6 supplies its own system; type 6, a missing event or a missing
    // viewport falls back to the UCS. On false cs is left untouched and the caller must not use
    // it.
    const Viewport* v = ev ? ev->viewport.Obj() : nullptr;
    if (v && v->m_viewType != 6) {
        cs = v->m_view;
        return true;
    }
    // A UCS never computed holds no system.
    const Ucs* ucs = lw_ucs.Obj();
    if (!ucs || !ucs->m_defined) return false;
    cs = ucs->CSysC();
    return true;
}

namespace {
using D = st_ExtendData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneExtend(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The snap engine was built over elements, so it goes first. Activation also calls this when
    // only part of the record exists.
    delete d->snap;
    delete d->elements;
    delete d;
}

void DrawExtend(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    d->dirty = 0;
}

const char* HelpExtend(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyExtend(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestExtend(void* inst) { return inst ? Rec(inst)->test : 0; }

int DownExtend(void* inst, LwToolEvent* event)
{
    // Static, since the event receives its address and the later build still reads the event's
    // viewport.
    static LwViewport viewport;
    D* d = Rec(inst);
    if (!d) return 0;
    if (LwEvent* ev = LwFrame::SceneEvent(); ev && event) ev->Down(event, &viewport);
    d->test = kLwTestUpdate;
    // The click only arms the tool; the pick and the extension happen in BuildExtend.
    d->armed = 1;
    d->dirty = 3;
    return 1;
}

void UpExtend(void*, LwToolEvent*) {}

void EventExtend(void* inst, int code)
{
    D* d = Rec(inst);
    if (!d || code < 0 || code > 2) return;
    d->test = kLwTestUpdate;
    // Code 2 arms the tool, 0 and 1 disarm it; all three ask for a build, and other codes change
    // nothing.
    d->armed = code == 2 ? 1 : 0;
    d->dirty = 3;
}

const char* BuildExtend(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap) return nullptr;
    LwElements& e = *d->elements;
    e.Bind(op);
    if (e.CheckDirty()) {
        // The order matters: the old snap objects and geometry go before the new read, and the
        // curves are indexed only once they and their topology are there.
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        e.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
        // The engine's curves stay as read until the next refill: picks and extensions read their
        // boxes from one snapshot.
        d->snap->IndexCurves();
    }
    const OPTIONS* o = options.Obj();
    LwEvent* ev = LwFrame::SceneEvent();
    CSys<double> plane;
    // Evaluated from left to right: PickCurve leaves its result in snap->res, which is read just
    // below, and ExtendPlane fills plane. If one fails, nothing is written.
    if (d->armed && o && ev && d->snap->PickCurve(*ev) && ExtendPlane(ev, plane)) {
        const SnapPnt* at = d->snap->res.Current();
        // The cast gives null when the current snap result is not a pick on a curve, and the build
        // then writes nothing.
        const auto* pick = at ? dynamic_cast<const CurPick<double>*>(at->pick.Obj()) : nullptr;
        Curs& source = d->snap->m_curs;
        Curs local(&e);
        const bool reduce = o->extendReduce != 0;
        if (pick && source.Extend(local, reduce, *pick, plane, LwFrame::PickTolerance(), d->snap->CurveBoxes())) {
            const int curI = pick->m_item;
            // With reduce set the new curves replace the picked one; otherwise it stays in the
            // mesh beside them.
            if (reduce && curI >= 0 && curI < source.curs.Count() && source.curs[curI])
                e.Remove(source.curs[curI]->elemI);
            // Every written point is new: the source's points may just have gone.
            for (int k = 0; k < local.pnts.elemI.m_count; ++k) local.pnts.elemI.m_array[k] = -1;
            e.WriteCurs(local.curs, local.pnts, "Nurbs Curve", nullptr);
        }
    }
    // Set whether or not a curve was extended, so a click that hits nothing also ends its edit.
    d->test = kLwTestAccept;
    return nullptr;
}

void EndExtend(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    // Without disarming, a later build could extend again from the last event without a new click.
    resetExtend(d);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneExtend, &DrawExtend, &HelpExtend, &DirtyExtend, nullptr,      nullptr,     nullptr,
                       nullptr,     &DownExtend, nullptr,     &UpExtend,    &EventExtend, &PanelExtend};
}  // namespace

int Activate_q_ExtendTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestExtend, &BuildExtend, &EndExtend);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    // One test covers both allocations, since snap is only made when elements exists.
    if (!d->snap) {
        DoneExtend(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Nothing is requested at the start: the tool waits for a click or an event to arm it.
    d->test = kLwTestNothing;
    d->armed = 0;
    return 0;
}
