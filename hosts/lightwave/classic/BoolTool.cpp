// The Bool tool's activation, callbacks and build.
#include "hosts/lightwave/classic/BoolTool.h"

#include <algorithm>

#include "core/mesh/CVolumes.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Turns the stored choice into the core's code: 0 gives 6 mod 5 = 1 (add), 1 gives 2 (sub) and 2
// gives 3 (int). Code 0 (off) cannot come out, so a click always asks for a real operation.
e_RTBOOL BoolToolCode(int boolean)
{
    // A stored 3 would give 4 (cut) and a negative value a code below 0.
    const int b = std::clamp(boolean, 0, 2);
    return e_RTBOOL((b + 6) % 5);
}

namespace {
using D = st_BoolData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneBool(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The snap engine was constructed on *elements, so it goes first. Null parts are fine, which
    // lets activation call this after a failed allocation.
    delete d->snap;
    delete d->elements;
    delete d;
}

void DrawBool(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    // Cleared whether or not something was drawn, so that DirtyBool stops asking for the same
    // redraw.
    d->dirty = 0;
}

const char* HelpBool(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyBool(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }

// A click does no boolean itself. It leaves the click flag for BuildBool, which holds the
// operation that can write geometry.
int DownBool(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    if (!d) return 0;
    LwFrame::Down(event, viewport, nullptr, d->test);
    d->click = 1;
    // Set after LwFrame::Down, which is given test as well, so that the clone request is the one
    // that stands. Cloning on each click keeps the results of earlier clicks.
    d->test = kLwTestClone;
    return 1;
}

void EventBool(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, nullptr, d->test, d->dirty);
}
int TestBool(void* inst) { return inst ? Rec(inst)->test : 0; }

// The curve boolean's plane: the event's view, or the UCS (axis 6) without one or in perspective.
bool CutPlane(const LwEvent& ev, CSys<double>& cs, e_PAxis& axis)
{
    // The view's own system goes together with its axis, while the UCS goes with PAXIS_NONE.
    // Without a usable view and without a UCS the result is false, cs and axis stay untouched, and
    // the caller shows the cut plane warning.
    const Viewport* v = ev.viewport.Obj();
    if (v && ev.NewPAxis() != PAXIS_NONE) {
        cs = v->m_view;
        axis = ev.NewPAxis();
        return true;
    }
    const Ucs* ucs = lw_ucs.Obj();
    if (!ucs) return false;
    cs = ucs->CSysC();
    axis = PAXIS_NONE;
    return true;
}

const char* BuildBool(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap) return nullptr;
    d->elements->Bind(op);
    // The selection is read again only after a change. The snap objects and geometry of the last
    // read are dropped before the new mesh is added, and the volumes are built from what was just
    // read.
    if (d->elements->CheckDirty()) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        d->elements->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocVolumesUV(true, true);
        // The pick's box trees with the read, not on the click.
        if (d->snap->m_volumes) d->snap->m_volumes->BuildTrees();
    }
    const OPTIONS* o = options.Obj();
    LwEvent* ev = LwFrame::SceneEvent();
    Wrap* wrap = lw_wrap.Obj();
    // A build without a click, such as one after an option change, gets past the read but performs
    // no boolean.
    if (d->click && o && ev && wrap) {
        d->elements->BuildBegin(*wrap);
        const e_RTBOOL code = BoolToolCode(o->boolOperation);
        // Curves have priority over volumes. Once a curve is picked the volume branch is not
        // tried, even if the curve boolean fails, so one click performs at most one operation.
        if (o->boolCurves && d->snap->PickCurve(*ev)) {
            const SnapPnt* at = d->snap->res.Current();
            // The current snap point may carry a pick of another type. The cast then gives null,
            // which leads to the same warning as a missing plane or a failed BoolCurs.
            const auto* pick = at ? dynamic_cast<const CurPick<double>*>(at->pick.Obj()) : nullptr;
            CSys<double> cs;
            e_PAxis axis = PAXIS_NONE;
            if (!pick || !CutPlane(*ev, cs, axis) ||
                !d->snap->BoolCurs(*pick, code, LwFrame::PickTolerance(), cs, axis)) {
                msg.AddMessageToQueue(Messages::kWarning, LWMakeString("Cannot recognize cut plane!"));
                msg.DrawMessages();
            }
        } else if (o->boolPolygons && d->snap->PickObject(*ev)) {
            const SnapPnt* at = d->snap->res.Current();
            const auto* pick = at ? dynamic_cast<const PolObjPick<double>*>(at->pick.Obj()) : nullptr;
            // Volumes use a fixed tolerance of 1e-6, while curves use the pick tolerance. A pick
            // that is not a polygon object is passed over without a message.
            if (pick) d->snap->BoolVolumes(pick->obj, code, o->boolKeepCutObject, 1e-6);
        }
    }
    // The click is spent here whatever happened above, so a miss or a failed boolean is not
    // repeated by the next build.
    d->click = 0;
    d->test = kLwTestNothing;
    return nullptr;
}

// Geometry and elements are emptied and the options saved. The record itself stays alive until
// DoneBool, so test is set for a possible next use.
void EndBool(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// Positional table in the host's order. Move and up stay empty because the tool acts on the press
// of the button and does not follow a drag.
LwToolFuncs g_funcs = {&DoneBool, &DrawBool, &HelpBool, &DirtyBool, nullptr,    nullptr,   nullptr,
                       nullptr,   &DownBool, nullptr,   nullptr,    &EventBool, &PanelBool};
}  // namespace

int Activate_q_BoolTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    // The options are required before anything is allocated, because the snap engine is
    // constructed on their snapOptions.
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestBool, &BuildBool, &EndBool);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    // Covers a failure of either allocation, since snap stays null when elements could not be
    // made. The host structure is already filled by then and must be emptied after the record is
    // deleted.
    if (!d->snap) {
        DoneBool(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->test = kLwTestUpdate;
    return 0;
}
