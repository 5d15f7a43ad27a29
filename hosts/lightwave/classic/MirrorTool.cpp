// The mirror tool's activation, callbacks and build.
#include "hosts/lightwave/classic/MirrorTool.h"

#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Mirrors the selected polygons across a plane spanned by a drawn line and the work plane's
// normal. Activation builds the element sets, clone and snap, then a vector tool set to its centre
// mode, whose two handles define the line. The mouse callbacks move those handles and raise the
// test value, and the build reads the mesh if it changed, then writes the image through the clone
// into the out set. This counter rises once for each build that reaches that write.
int mirrorToolImages = 0;

namespace {
using D = st_MirrorData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Serves both the host's Done call and a failed activation, where the record may be only partly
// filled.
void DoneMirror(void* inst)
{
    D* d = Rec(inst);
    LwFrame::DeleteRecord(d);
}
void DrawMirror(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false);
    }
    d->dirty = 0;
}
const char* HelpMirror(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyMirror(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountMirror(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleMirror(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustMirror(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
int DownMirror(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventMirror(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestMirror(void* inst) { return inst ? Rec(inst)->test : 0; }

// On a change in: in reads every element, out the selection, snap its topology and the clone
// the selection's polygons (the scene as its source).
void Read(D& d, LwMeshEditOp* op)
{
    d.out->Bind(op);
    d.in->Bind(op);
    // The in set alone decides whether to read, and both sets are then refilled together, so the
    // snap geometry and the selection describe the same mesh.
    if (!d.in->CheckDirty()) return;
    const OPTIONS* o = options.Obj();
    // Background layers widen only what can be snapped to; the out set below still reads the
    // selection of the primary layer, so nothing from another layer is mirrored.
    const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
    // The snap objects and the clone's old geometry are dropped before the sets they were built
    // from are refilled.
    d.snap->FreeSnapObj();
    d.gobj->ResetGeom();
    d.in->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
    d.out->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    d.snap->AllocObjectTopo(false);
    d.gobj->m_library = nullptr;
    d.gobj->Alloc(OBJ_ALLOC_POLYS);
}

// With both handles and a length the image is added; with "Cloned" off the selection goes, but
// only when a plane exists (a line along the work plane's normal mirrors nothing and so removes
// nothing).
const char* BuildMirror(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->out || !d->in || !d->gobj || !d->snap || !d->tool) return nullptr;
    Read(*d, op);
    VectorTool& tool = *d->tool;
    const Ucs* ucs = tool.WorkUcsC();
    if (ucs && tool.IsPivot() && tool.m_dirHnd.Obj() && tool.DistValue() > 0.0) {
        const Vec3<double> a = tool.m_pivotHnd->m_pos, b = tool.m_dirHnd->m_pos;
        // The cross product is perpendicular to both the line and K, so its length tells whether
        // the two span a plane. With K = (0,0,1), a line of (2,0,0) gives (0,-2,0), length 2, and
        // passes; a line of (0,0,3) gives length 0 and is skipped.
        if ((b - a).Cross(ucs->CSysC().K).Length() > Clone::kZeroLen) {
            // Begins the write on the out set before Mirror adds anything to it.
            if (Wrap* wrap = lw_wrap.Obj()) d->out->BuildBegin(*wrap);
            d->gobj->Mirror(a, b, *ucs);
            // Comes after Mirror and inside the plane test, so the originals are removed only once
            // the image has been made. A missing option reads as 0 and counts as "Cloned" off.
            if (LineOptInt(OptItemTag(Opt::kMirrorClone), 0) == 0) d->out->RemoveAll();
            ++mirrorToolImages;
        }
    }
    // Set even when nothing was mirrored, so a line that is too short does not leave the host
    // asking for the same build.
    d->test = kLwTestNothing;
    return nullptr;
}
void EndMirror(void* inst, int)
{
    if (D* d = Rec(inst)) LwFrame::End(*d);
}

// Matched to LwToolFuncs by position. There is no callback for mouse up, so the last change to
// test comes from the press, the drag or an event.
LwToolFuncs g_funcs = {&DoneMirror,   &DrawMirror, &HelpMirror, &DirtyMirror, &CountMirror, &HandleMirror, nullptr,
                       &AdjustMirror, &DownMirror, nullptr,     nullptr,      &EventMirror, &PanelMirror};
}  // namespace

int Activate_q_MirrorTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestMirror, &BuildMirror, &EndMirror);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) VectorTool();
        made = d->tool != nullptr;
    }
    // The test of made must stay first: it keeps d->tool from being used when the sets or the tool
    // could not be allocated. A mode that cannot be stored also fails the activation.
    if (!made || !form_cells::StoreDirt(d->tool->TagValueAt(VectorTool::kMode), VectorTool::kModeCentre)) {
        DoneMirror(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
