// The cross walk tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_CrossWalk.h"

#include <new>

#include "core/options/Opt.h"
#include "core/scene/GObj.h"
#include "core/scene/Hnd.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_CrossWalkData;
using V3 = Vec3<double>;

// Activation calls this too when a part could not be made, so the record may be incomplete.
void DoneCrossWalk(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    // The snap is released from the frame before it is deleted, undoing InstallSnap, and it goes
    // before out because it was built on those elements.
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->out;
    d->out = nullptr;
    delete d;
    // The form's globals outlive the record, so they are cleared with it; a form left there would
    // refer to a deleted tool.
    xpanfCrossWalk = nullptr;
    panelCrossWalk = nullptr;
}

const char* HelpCrossWalk(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

int CountCrossWalk(void* inst, LwToolEvent*)
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Count(d->tool) : 0;
}

int CrossWalkHandle(void* inst, LwToolEvent*, int i, double pos[3])
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Handle(d->tool, pos, i) : 0;
}

// The direction of the edge or curve the engine snapped to into dir; zero without a current snap
// result; kept for any other snap.
void TakeSnapDir(CSnap& snap, V3& dir)
{
    if (!snap.SnapResult().Current()) {
        dir = V3(0, 0, 0);
        return;
    }
    // The query gets a copy, so a failed call or a result with an infinite or NaN component leaves
    // dir as it was.
    V3 found = dir;
    if (snap.GetGeomSnapNorm(found) && std::isfinite(found.x) && std::isfinite(found.y) && std::isfinite(found.z))
        dir = found;
}

int AdjustCrossWalk(void* inst, LwToolEvent* event, int i)
{
    D* d = static_cast<D*>(inst);
    if (!d) return i;
    // The frame moves the handle first; the active handle and the snap result are read afterwards,
    // so they belong to this drag step.
    LwFrame::Adjust(event, i, d->tool, d->test, d->dirty);
    if (d->tool && d->snap) {
        const Hnd* active = d->tool->m_activeHnd.Obj();
        // The pivot is the start of the crossing and the direction handle its end, so each drag
        // updates the direction at its own end. Any other handle leaves both directions alone.
        if (d->tool->IsPivot() && active == d->tool->PivotHnd()) TakeSnapDir(*d->snap, d->startDir);
        else if (active && active == d->tool->m_dirHnd.Obj()) TakeSnapDir(*d->snap, d->endDir);
    }
    // Set whatever the frame's Adjust left in test and dirty, so every drag step leads to a new
    // build and a redraw.
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
    return i;
}

// The guide across the crossing's end at p: p + d w/2 to p - d w/2, d made unit (zero stays zero).
void Guide(LwWireDrawAccess& access, const V3& p, V3 d, double w)
{
    if (!access.moveTo || !access.lineTo) return;
    // A zero direction is not normalised, as that would divide by zero; both ends then fall on p.
    if (d.Length() > 0) d.Normalize();
    // With p at the origin, d = (0, 2, 0) and w = 3, d becomes (0, 1, 0) and the guide runs from
    // (0, 1.5, 0) to (0, -1.5, 0).
    const V3 a = p + d * (w / 2), b = p - d * (w / 2);
    const float fa[3] = {float(a.x), float(a.y), float(a.z)};
    const float fb[3] = {float(b.x), float(b.y), float(b.z)};
    access.moveTo(access.data, fa, 0);
    access.lineTo(access.data, fb, 0);
}

void DrawCrossWalk(void* inst, LwWireDrawAccess* access)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, o && o->crossWalkShowDimensions != 0);
        // The guides show the directions used for alignment, so they are left out when alignment
        // is off, and in mode 4.
        if (o && o->crossWalkAlignToSidewalk != 0 && o->crossWalkMode != 4) {
            if (const Hnd* pivot = d->tool->PivotHnd()) Guide(*access, pivot->m_pos, d->startDir, o->crossWalkWidth);
            if (const Hnd* end = d->tool->m_dirHnd.Obj()) Guide(*access, end->m_pos, d->endDir, o->crossWalkWidth);
        }
    }
    d->dirty = 0;
}

int DirtyCrossWalk(void* inst)
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

void EventCrossWalk(void* inst, int code)
{
    D* d = static_cast<D*>(inst);
    if (d) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

int DownCrossWalk(void* inst, LwToolEvent* event)
{
    D* d = static_cast<D*>(inst);
    // Static, so the same viewport object serves every click, and every instance of the tool,
    // instead of being made anew each time.
    static LwViewport viewport;
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}

int TestCrossWalk(void* inst)
{
    D* d = static_cast<D*>(inst);
    return d ? d->test : 0;
}

const char* BuildCrossWalk(void* inst, LwMeshEditOp* op)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->out || !d->snap || !d->tool || !o) return nullptr;
    d->out->Bind(op);
    if (d->out->CheckDirty()) {
        // The snap's objects refer to the elements, so they are freed before the read refills them
        // and their topology is rebuilt after it.
        d->snap->FreeSnapObj();
        // Unselected geometry is read as well, since it serves for snapping; the option decides
        // whether the other layers join the primary one.
        d->out->AddLwMesh(LwElements::kReadAll, 0,
                          o->snapOptions.snapBackgroundLayers != 0 ? kLwLayerAll : kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
    }
    // Cleared ahead of the early return below, so a tool with nothing to build yet does not keep
    // asking for an update.
    d->test = kLwTestNothing;
    VectorTool& tool = *d->tool;
    const Hnd* pivot = tool.PivotHnd();
    const Hnd* end = tool.m_dirHnd.Obj();
    Wrap* wrap = lw_wrap.Obj();
    // Until the tool is phased there are no two ends to build between. The read above has been
    // done by then, so snapping already has geometry to work on.
    if (!tool.IsPhased() || !pivot || !end || !wrap) return nullptr;
    // The writers write into a begun build.
    d->out->BuildBegin(*wrap);
    const Ucs* ucs = tool.WorkUcsC();
    // Without a work system of its own the crossing is laid out in the ground system.
    CSys<double> cs = ucs ? ucs->CSysC() : Ucs::GroundCSys();
    // The builder turns the directions it is given; the record keeps the snapped ones until the
    // next drag sets them.
    V3 startDir = d->startDir, endDir = d->endDir;
    // A temporary object over out: what it builds goes into the elements bound to this edit, so it
    // need not outlive the call.
    GObj crossing(*d->out);
    crossing.buildCrossWalk(o->crossWalkGeometryType, pivot->m_pos, end->m_pos, startDir, endDir, o->crossWalkMode,
                            o->crossWalkFitToLength, o->crossWalkAlignToSidewalk, o->crossWalkWidth,
                            o->crossWalkLineWidth, o->crossWalkLineSpace, o->crossWalkZebraOffset,
                            o->crossWalkSideLineLength, o->crossWalkSideLineWidth, o->crossWalkSideLineSpace, cs,
                            LineOptInt(OptItemTag(Opt::kSketchColor), 0), LwFrame::PickTolerance());
    return nullptr;
}

void EndCrossWalk(void* inst, int)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    // Snap objects first, then the elements they refer to. The two snapped directions stay in the
    // record, so the next edit begins with them until a drag replaces them.
    if (d->snap) d->snap->FreeSnapObj();
    if (d->out) d->out->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneCrossWalk,   &DrawCrossWalk,  &HelpCrossWalk,   &DirtyCrossWalk, &CountCrossWalk,
                       &CrossWalkHandle, nullptr,         &AdjustCrossWalk, &DownCrossWalk,  nullptr,
                       nullptr,          &EventCrossWalk, &PanelCrossWalk};
}  // namespace

int Activate_q_CrossWalk(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestCrossWalk, &BuildCrossWalk, &EndCrossWalk);
    d->out = new (std::nothrow) LwElements();
    // Each part is made only if the one before it exists, so a failure anywhere ends in a null
    // cell and the single test below catches it.
    d->snap = d->out ? new (std::nothrow) CSnap(*d->out, o->snapOptions) : nullptr;
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) VectorTool();
    }
    Tag* mode = d->tool ? d->tool->TagValueAt(VectorTool::kMode) : nullptr;
    int* cell = mode ? mode->IntDirt() : nullptr;
    if (!cell) {
        // Frees whatever was made, the record included; the host's table is then emptied so that
        // it holds no pointer to it.
        DoneCrossWalk(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    *cell = VectorTool::kModeDistance;
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
