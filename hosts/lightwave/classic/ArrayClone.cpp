// The array clone tool's activation, callbacks and build.
#include "hosts/lightwave/classic/ArrayClone.h"

#include "core/edit/ToolTags.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/classic/CloneHost.h"

// Repeats the selected geometry over a grid laid out with a box-like tool. Activation ties the
// tool's handles to the three count options, the first click proposes sizes from the selection,
// and each build passes frame, sizes and counts to the elements, which make the copies. Two
// element sets share the work: one holds the source to be cloned, the other the mesh used for
// snapping. The source set is kept from build to build until the tool ends.
std::int64_t ArrayCloneCopies(const Vec3<int>& counts)
{
    if (counts.x < 0 || counts.y < 0 || counts.z < 0) return 0;
    // Counts are the copies added along each axis, and the final -1 takes off the original: counts
    // of 2, 1, 0 give 3 * 2 * 1 - 1 = 5.
    return (std::int64_t(counts.x) + 1) * (std::int64_t(counts.y) + 1) * (std::int64_t(counts.z) + 1) - 1;
}

bool ArrayCloneWrite(LwElements& elements, const CSys<double>& cs, const Vec3<double>& size, const Vec3<int>& counts,
                     int mode)
{
    const std::int64_t copies = ArrayCloneCopies(counts);
    // Nothing to copy is a success, and so is the refusal of too large a grid below, which reports
    // itself by a warning. False can come only from the elements' own ArrayClone.
    if (copies <= 0) return true;
    if (copies > kArrayCloneMaxCopies) {
        msg.AddMessageToQueue(Messages::kWarning, LWMakeString("Too many copies"));
        return true;
    }
    return elements.ArrayClone(cs, size, counts, mode);
}

namespace {
using D = st_ArrayCloneData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

Tag* OptTag(int position)
{
    Opt* opt = g_opt.Obj();
    return opt ? opt->TagValueAt(position) : nullptr;
}
int OptInt(int position, int fallback = 0)
{
    const Tag* t = OptTag(position);
    return t ? t->Int() : fallback;
}
void SetToolDbl(ArrayTool& tool, int position, double v)
{
    // A missing tag or a cell that is not a double leaves the tool unchanged.
    if (DblCell* c = dynamic_cast<DblCell*>(tool.TagValueAt(position) ? tool.TagValueAt(position)->Value() : nullptr)) {
        // The tag is marked dirty before the value is written through the cell, since that write
        // goes past the tag.
        tool.TagValueAt(position)->Dirty();
        c->ValueM() = v;
    }
}

void DoneArray(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    LwFrame::DeleteSets(*d);
    delete d;
}

void DrawArray(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, OptInt(Opt::kArrayCloneShowDist) != 0);
    }
    d->dirty = 0;
}

const char* HelpArray(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyArray(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountArray(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleArray(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}

// The drag without a refresh of the tool.
int AdjustArray(void* inst, LwToolEvent* event, int i)
{
    // The index is handed back unchanged on every path, so a drag keeps hold of the same handle.
    D* d = Rec(inst);
    if (!d) return i;
    LwEvent* ev = LwFrame::SceneEvent();
    if (event && ev && d->tool) {
        ev->Adjust(event);
        d->tool->MouseMove(*ev, *lw_scene.Obj());
    }
    // Set even when no event arrived or the tool is missing, so every call with a record asks for
    // a new build and redraw.
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
    return i;
}

// The first click of a grid sizes each zero size to 1.5 times the selection's extent in the frame.
int DownArray(void* inst, LwToolEvent* event)
{
    // Static because the event is given its address, so the viewport outlives this call. It is
    // shared by all instances of the tool.
    static LwViewport viewport;
    D* d = Rec(inst);
    LwEvent* ev = LwFrame::SceneEvent();
    if (!d || !event || !ev) return d ? 1 : 0;
    ev->Down(event, &viewport);
    CSys<double> cs;
    // The order of the tests matters: the frame is computed after MouseDown has taken the click.
    if (d->tool && d->tool->MouseDown(*ev, *lw_scene.Obj()) == 7 && d->tool->CalcToolCSys(cs)) {
        // The box is measured along the tool's axes, not the world's, so the extents match the
        // sizes they fill in.
        const BBox<double, false> box = d->elements->CalcPntsBoxCS(cs);
        if (box.IsValid()) {
            const Vec3<double> extent = box.max - box.min;
            const int at[3] = {ArrayTool::kSizeX, ArrayTool::kSizeY, ArrayTool::kSizeZ};
            const double e[3] = {extent.x, extent.y, extent.z};
            // A size already set is kept. An extent of 2 gives a size of 3, while a selection flat
            // along an axis gives 1.5 * 0 and leaves that size at zero.
            for (int k = 0; k < 3; ++k)
                if (TagDblAt(*d->tool, at[k]) == 0.0) SetToolDbl(*d->tool, at[k], 1.5 * e[k]);
        }
    }
    // With the Alt button the press asks for a clone instead of an update.
    d->test = (event->flags & kLwToolFlagAltButton) ? kLwTestClone : kLwTestUpdate;
    return 1;
}

void UpClone(void* inst, LwToolEvent* event)
{
    if (D* d = Rec(inst)) CloneHost::Up(event, nullptr, d->test, d->dirty);
}

void EventArray(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

int TestArray(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildArray(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->tool) return nullptr;
    // Both sets are bound to this edit operation before anything is read or written through them.
    d->elements->Bind(op);
    d->snapElements->Bind(op);
    // Cleared before the source check, so a vanished source gives one warning and no standing
    // request to build again.
    d->test = kLwTestNothing;
    if (!CloneHost::SourceLive(*d->elements, op)) {
        msg.AddMessageToQueue(Messages::kWarning, LWMakeString(CloneHost::kSourceGone));
        return nullptr;
    }
    if (d->snapElements->CheckDirty()) {
        const OPTIONS* o = options.Obj();
        const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
        // The snap object is freed before the mesh under it is read again, and its topology is
        // built once the new mesh is in.
        d->snap->FreeSnapObj();
        d->snapElements->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
        // The selection is read only while the source set is empty. Later rereads for snapping
        // therefore do not replace what is being cloned.
        if (d->elements->inPnts.m_count == 0 && !d->elements->InPolID(0))
            d->elements->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    }
    const Vec3<int> counts(OptInt(Opt::kArrayCloneCountX), OptInt(Opt::kArrayCloneCountY),
                           OptInt(Opt::kArrayCloneCountZ));
    // The depth type follows the Z count: 0 copies along Z switch it to 0, any other count to 1.
    // It has to be set before the Refresh below.
    if (Tag* depth = d->tool->TagValueAt(CsTool::kDepthType)) {
        if (int* v = depth->IntDirt()) *v = counts.z != 0 ? 1 : 0;
    }
    d->tool->Refresh();
    CSys<double> cs;
    if (d->tool->IsPhased() && d->tool->CalcToolCSys(cs)) {
        const Vec3<double> size(d->tool->SizeXValue(), d->tool->SizeYValue(), d->tool->SizeZValue());
        ArrayCloneWrite(*d->elements, cs, size, counts, OptInt(Opt::kModifySegFull));
    }
    return nullptr;
}

// Ends the operation but keeps the record and the tool, which are reset for another use; DoneArray
// is what frees them. The emptied source set makes the next build read the selection afresh.
void EndArray(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->FreeSnapObj();
    if (d->snapElements) d->snapElements->Reset(true);
    if (d->elements) d->elements->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The table is filled by position, so the null entries must stay where they are.
LwToolFuncs g_funcs = {&DoneArray,   &DrawArray, &HelpArray, &DirtyArray, &CountArray, &HandleArray,    nullptr,
                       &AdjustArray, &DownArray, nullptr,    &UpClone,    &EventArray, &PanelArrayClone};
}  // namespace

int Activate_ArrayClone(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestArray, &BuildArray, &EndArray);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) ArrayTool();
        made = d->tool != nullptr;
    }
    Tag* cx = OptTag(Opt::kArrayCloneCountX);
    Tag* cy = OptTag(Opt::kArrayCloneCountY);
    Tag* cz = OptTag(Opt::kArrayCloneCountZ);
    // The counts are tested because their tags are bound to the handles by reference below. On
    // failure the host's structure is blanked after the record it points to is gone.
    if (!made || !cx || !cy || !cz) {
        DoneArray(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // The grid's Z size doubles as the tool's depth, so pulling the depth handle sets the extent
    // along Z.
    if (Tag* sizeZ = d->tool->TagValueAt(ArrayTool::kSizeZ)) d->tool->SetDepth(*sizeZ);
    CloneHost::SetSwitch(*d->tool, CsTool::kDepthButt, false);
    d->tool->IniHandlesButtons(*cx, *cy, *cz);
    d->test = kLwTestUpdate;
    return 0;
}
