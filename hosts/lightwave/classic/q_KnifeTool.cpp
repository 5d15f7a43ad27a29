// The Knife tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_KnifeTool.h"

#include "core/curves/CGroups.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_KnifeData;
// Cuts the selected geometry with knife curves along a vector the user drags, using host callbacks
// that share one record. Mouse callbacks move the tool's handles and set the test and dirty
// fields, which ask for a build or a redraw. BuildKnife rereads a changed mesh, regroups the knife
// curves and passes both handle positions to GObj::Knife. The knife curves stay in the record
// between reads, while the geometry to be cut is made anew for each cut.
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneKnife(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The tool goes before the sets, and the record holding all the pointers goes last; activation
    // uses this same path when it fails.
    delete d->tool;
    d->tool = nullptr;
    LwFrame::DeleteSets(d->cutElements, d->snapElements, d->gobj, d->snap);
    delete d;
}

void DrawKnife(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false);
    }
    // Cleared even when there was nothing to draw on, so one request leads to one redraw.
    d->dirty = 0;
}

const char* HelpKnife(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyKnife(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountKnife(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleKnife(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
// Every button moves the end, the alternate one included.
int AdjustKnife(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
// The alternate button commits the cut and begins a new edit (test 4).
int DownKnife(void* inst, LwToolEvent* event)
{
    // Static, so the viewport's state is kept from click to click and shared by all instances.
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventKnife(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestKnife(void* inst) { return inst ? Rec(inst)->test : 0; }

// The knife curves: the inner loops of the planar groups of the selected curves, in group order.
void RegroupKnifeCurves(D& d)
{
    Curs& curs = d.gobj->m_curs;
    // The axis is found from the curves themselves and handed to the grouping, together with the
    // same pick tolerance the cut uses.
    CGroups groups(curs, e_PAxis(curs.CheckAxis()), LwFrame::PickTolerance());
    // Emptied as a read empties it: Curs::RemCurs would remove the host's polygons.
    d.knifeCurs.curs.Reset();
    // The position, element and remap counts are reset together, because their entries describe
    // the same points.
    d.knifeCurs.pnts.pos.m_count = 0;
    d.knifeCurs.pnts.elemI.m_count = 0;
    d.knifeCurs.pnts.remap.m_count = 0;
    groups.ExportIloops(d.knifeCurs);
}

const char* BuildKnife(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->cutElements || !d->snapElements || !d->gobj || !d->snap || !d->tool || !o) return nullptr;
    LwElements& cut = *d->cutElements;
    LwElements& in = *d->snapElements;
    // Bound on every build, since the edit belongs to this call even if the last read is still
    // good.
    cut.Bind(op);
    in.Bind(op);
    // Tells whether this build has just allocated the volumes. The first build after a change
    // allocates them once during the read; a second build from the same read finds this false and
    // allocates them again before cutting.
    bool fresh = false;
    if (in.CheckDirty()) {
        const bool background = o->snapOptions.snapBackgroundLayers != 0;
        d->snap->FreeSnapObj();
        d->gobj->ResetGeom();
        in.AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        cut.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
        d->gobj->AllocVolumesUV(true, true);
        // Follows the allocation because it groups the curves held by the geometry object. It runs
        // only after a read, so later cuts reuse the same knife curves.
        RegroupKnifeCurves(*d);
        fresh = true;
    }
    VectorTool& tool = *d->tool;
    const Hnd* start = tool.PivotHnd();
    const Hnd* end = tool.m_dirHnd.Obj();
    Wrap* wrap = lw_wrap.Obj();
    // Without both handles there is no vector to cut along; the mesh has still been read by then,
    // and the request is settled below.
    if (start && end && wrap) {
        // The cut changes the volumes and curves in place: every cutting build starts from the read.
        if (!fresh) d->gobj->AllocVolumesUV(true, true);
        cut.BuildBegin(*wrap);
        d->gobj->Knife(start->m_pos, end->m_pos, d->knifeCurs, LwFrame::PickTolerance(), PrimTool::WorkPlane(tool));
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndKnife(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    // The frame gets every part but the knife curves, which keep their contents until the next
    // read regroups them.
    LwFrame::End(d->gobj, d->snap, d->snapElements, d->cutElements, d->tool, d->test);
}

// The form is installed with the form of this tool.
LwToolFuncs g_funcs = {&DoneKnife,   &DrawKnife, &HelpKnife, &DirtyKnife, &CountKnife, &HandleKnife, nullptr,
                       &AdjustKnife, &DownKnife, nullptr,    nullptr,     &EventKnife, &PanelKnife};
}  // namespace

int Activate_q_KnifeTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestKnife, &BuildKnife, &EndKnife);
    bool made = LwFrame::CreateSets(d->cutElements, d->snapElements, d->gobj, d->snap);
    if (made) {
        // The knife curves refer to the cut set without owning it; DoneKnife frees that set
        // through its own pointer.
        d->knifeCurs.elements = d->cutElements;
        d->tool = new (std::nothrow) VectorTool();
        made = d->tool != nullptr;
    }
    // A failed allocation, a missing mode tag and a tag without an integer all end as a null cell,
    // so one test below covers them.
    Tag* mode = made ? d->tool->TagValueAt(VectorTool::kMode) : nullptr;
    int* cell = mode ? mode->IntDirt() : nullptr;
    if (!cell) {
        DoneKnife(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    *cell = VectorTool::kModeCentre;
    // Comes after the mode is set, so the setup is completed with the centre mode in place.
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
