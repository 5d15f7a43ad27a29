// The Trim tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_TrimTool.h"

#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_ExtendTool.h"
#include "hosts/lightwave/startup.h"

namespace {
using D = st_TrimData;
// Trims a picked curve at a mouse press. The press only sets a flag and asks for a build; the
// build refreshes the mesh copy if needed, picks under the mouse, trims, and clears the flag. All
// callbacks work on one record, which owns the element store and the snap object built on it.
// Activation creates both, and the done callback frees them.
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneTrim(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The snap object was built on the elements, so it is deleted before them.
    delete d->snap;
    delete d->in;
    delete d;
}

void DrawTrim(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    d->dirty = 0;
}

const char* HelpTrim(void*, LwToolEvent*) { return nullptr; }
int DirtyTrim(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestTrim(void* inst) { return inst ? Rec(inst)->test : 0; }

// Whatever the button, a press trims at the next build, which the host runs at once (test 4).
int DownTrim(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    if (!d) return 0;
    if (LwEvent* ev = LwFrame::SceneEvent(); ev && event) ev->Down(event, &viewport);
    d->click = 1;
    d->test = kLwTestClone;
    return 1;
}

void EventTrim(void* inst, int code)
{
    D* d = Rec(inst);
    // Codes outside 0 to 2 are ignored; the three accepted ones all ask for an update and a
    // redraw.
    if (!d || code < 0 || code > 2) return;
    d->test = kLwTestUpdate;
    d->dirty = 3;
}

void EndTrim(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    // The cached geometry is dropped but the record stays, since DoneTrim is what frees it.
    if (d->snap) d->snap->ResetGeom();
    if (d->in) d->in->Reset(true);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The clicked curve trimmed in the click's plane; "Cannot recognize cut plane!" when the pick is
// no curve pick or no plane is known.
void TrimAtClick(D& d, LwEvent& ev)
{
    CSys<double> plane;
    const SnapPnt* at = d.snap->res.Current();
    const auto* pick = at ? dynamic_cast<const CurPick<double>*>(at->pick.Obj()) : nullptr;
    // The tests run left to right, so a plane is sought only for a curve pick. A trim that returns
    // false also ends in the warning.
    if (pick && ExtendPlane(&ev, plane) && d.snap->TrimCurve(*pick, plane, LwFrame::PickTolerance())) return;
    msg.AddMessageToQueue(Messages::kWarning, LWMakeString("Cannot recognize cut plane!"));
    msg.DrawMessages();
}

const char* BuildTrim(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->in || !d->snap || !o) return nullptr;
    LwElements& e = *d->in;
    e.Bind(op);
    if (e.CheckDirty()) {
        // Snap objects and geometry from the previous read are released before the mesh is read
        // again, then the topology is rebuilt on the new elements.
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        e.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(true);
    }
    LwEvent* ev = LwFrame::SceneEvent();
    if (d->click && ev) {
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        // Curves take precedence: a polygon pick is tried only when curve trimming is off or no
        // curve was picked.
        if (o->trimCurves && d->snap->PickCurve(*ev)) TrimAtClick(*d, *ev);
        // A polygon is only picked: trimming polygons changes nothing.
        else if (o->trimPolygons) d->snap->PickPolygon(*ev);
    }
    // The press is used up even if nothing was picked, so a later build does not trim again
    // without a new one.
    d->click = 0;
    d->test = kLwTestNothing;
    return nullptr;
}

LwToolFuncs g_funcs = {&DoneTrim, &DrawTrim, &HelpTrim, &DirtyTrim, nullptr,    nullptr,   nullptr,
                       nullptr,   &DownTrim, nullptr,   nullptr,    &EventTrim, &PanelTrim};
}  // namespace

int Activate_q_TrimTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestTrim, &BuildTrim, &EndTrim);
    d->in = new (std::nothrow) LwElements();
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    // This one test covers both allocations, because snap is created only if the elements were.
    // The tool table was already filled with the record, so it is blanked once the record is
    // freed.
    if (!d->snap) {
        DoneTrim(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->click = 0;
    d->test = kLwTestUpdate;
    return 0;
}
