// The window and door tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_WinDoorTool.h"

#include <string>
#include <vector>

#include "core/foundation/Log.h"
#include "core/library/Shape3D.h"
#include "core/library/WinDoor.h"
#include "core/mesh/CVolumes.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/KeptColours.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_WinDoorData;

// Null when the options object is missing or its window and door item has another type; the
// activation takes a null tag as a failure.
Tag* WinDoorOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    WinDoorObjOpt* w = opt ? dynamic_cast<WinDoorObjOpt*>(opt->Item(Opt::kWinDoor)) : nullptr;
    return w ? w->TagValueAt(position) : nullptr;
}

// Brings any index into 0 to n - 1. The remainder keeps the sign of v, hence the second step: for
// v = -1 and n = 4 it is -1, then 3, then 3. n must be above zero, which LayerShape checks before
// calling and the other callers meet with constants.
int Wrapped(int v, int n) { return ((v % n) + n) % n; }

// Also the clean-up of a failed activation, so it must cope with a record that is only partly
// filled, with fewer libraries than layers.
void DoneWinDoor(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    ReleaseWinDoorForm();
    // The libraries hold out as their elements: they go first.
    for (int j = 0; j < d->libraries.Count(); ++j) glvRelease(d->libraries[j]);
    // Emptied at once, so that the record holds no released library when it is deleted.
    d->libraries.Reset();
    LwFrame::DeleteRecord(d);
}

void DrawWinDoor(void* inst, LwWireDrawAccess* access)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, o && o->winDoorShowDimension != 0);
    }
    // While the rectangle is phased, a redraw also writes out's materials to the scene, through a
    // wrap of its own that lives only for this block. This happens even when the host passes no
    // draw access.
    if (d->tool && d->out && d->tool->IsPhased())
        if (Scene* scene = lw_scene.Obj()) {
            KeptColours kept(*d->out);
            LwWrap wrap(*scene);
            d->out->WriteMat(wrap);
        }
    d->dirty = 0;
}

const char* HelpWinDoor(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

int DirtyWinDoor(void* inst)
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int CountWinDoor(void* inst, LwToolEvent*)
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Count(d->tool) : 0;
}

int HandleWinDoor(void* inst, LwToolEvent*, int i, double pos[3])
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Handle(d->tool, pos, i) : 0;
}

// Without a record the handle index goes back unchanged, not as 0, which would name another
// handle.
int AdjustWinDoor(void* inst, LwToolEvent* event, int i)
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}

// The frame's down; with the alternate button the host keeps the window built so far and the down
// starts the next rectangle.
int DownWinDoor(void* inst, LwToolEvent* event)
{
    D* d = static_cast<D*>(inst);
    static LwViewport viewport;
    if (!d) return 0;
    // The reset precedes the frame's down, which then receives a tool without the finished
    // rectangle.
    if (d->tool && event && (event->flags & kLwToolFlagAltButton) && d->tool->IsPhased()) d->tool->Reset();
    return LwFrame::Down(event, viewport, d->tool, d->test);
}

void EventWinDoor(void* inst, int code)
{
    D* d = static_cast<D*>(inst);
    if (d) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

int TestWinDoor(void* inst)
{
    D* d = static_cast<D*>(inst);
    return d ? d->test : 0;
}

// Layer j's shape: its library's preset index wrapped into the preset count (and stored back),
// the shape when that preset loads; null for an inactive layer or an empty library.
Shape3D* LayerShape(D& d, const OPTIONS& o, int j)
{
    // j must be below kWinDoorLayers, as the active flag is read before the library count is
    // compared.
    if (!o.winDoorLayerActive[j] || j >= d.libraries.Count()) return nullptr;
    CShapeLibrary* library = d.libraries[j];
    const int n = library ? library->PresetCount() : 0;
    if (n <= 0) return nullptr;
    // With 5 presets a stored index of 5 becomes 0 and -1 becomes 4, so stepping past either end
    // goes round.
    library->SetCurPreset(Wrapped(library->CurPreset(), n));
    if (!library->IsPresetValid(library->CurPreset())) return nullptr;
    Shape3D* shape = library->ShapeM();
    return shape && shape->m_loaded ? shape : nullptr;
}

// The opening cut out of the wall volume the builder found behind the rectangle: the wall's faces
// the boolean consumed removed, its new faces written and selected.
void CutWall(D& d, const WinDoor& builder, const Polys& drill, double tol)
{
    // No wall at the builder's index is not an error: the cut is skipped and BuildWinDoor still
    // writes the window.
    CVolumes* walls = d.gobj->m_volumes;
    const int wall = builder.m_nearVol;
    if (!walls || wall < 0 || wall >= walls->objs.Count() || !walls->objs[wall]) return;
    CVolumes volumes(*d.out, false, false);
    if (!volumes.AddObject(*walls->objs[wall], false, 1, nullptr)) return;
    Polys result(*d.out);
    DynamicArray<int> removed;
    // The boolean works on a copy in its own volume set and fills result and removed. When it
    // fails, the return comes before out is touched, so the wall stays whole.
    if (!volumes.BooleanRT_UV(result, &removed, drill, nullptr, RTBOOL_SUB, tol)) return;
    d.out->Remove(removed);
    // Counted after the removal and before the write, so it is the index of the first new face:
    // with 40 before and 46 after, faces 40 to 45 are selected.
    const int first = d.out->OutPolCount();
    d.out->WritePolys(result.pols, result.uvMaps, nullptr);
    // The wall's new faces stay selected as its old ones were: the next window reads the wall.
    LwMeshEditOp* edit = d.out->MeshEdit();
    if (edit && edit->polSelect)
        for (int i = first; i < d.out->OutPolCount(); ++i)
            if (LwPolID face = d.out->OutPolID(i)) edit->polSelect(edit->state, face, 1);
}

// Rereads the mesh if needed, collects one shape per layer, lets the builder make the window and
// the drill, cuts the wall with the drill and writes polygons, instances and materials. Each early
// return gives null, so a rectangle that is not ready simply builds nothing.
const char* BuildWinDoor(void* inst, LwMeshEditOp* op)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->out || !d->tool || !o) return nullptr;
    // A new read of the mesh empties out's materials, which the loaded shapes' polygons index:
    // the libraries list their folders again and load their shapes anew.
    if (LwFrame::Reread(*d->out, *d->in, *d->gobj, *d->snap, op, kLwTypeFACE, true, false))
        for (int j = 0; j < d->libraries.Count() && j < kWinDoorLayers; ++j)
            d->libraries[j]->ChangeLibIndex_LOCK(o->winDoorLayerLibraryType[j], true);
    d->tool->Refresh();
    // Set ahead of the returns below, so a build that makes nothing also leaves no update pending.
    d->test = kLwTestNothing;
    const double tol = LwFrame::PickTolerance();
    RectTool& tool = *d->tool;
    RectCorn* corner = tool.CornP();
    Wrap* wrap = lw_wrap.Obj();
    // Written as a negated "greater than" so that a size that is not a number is refused along
    // with one that is too small.
    if (!(tool.SizeXValue() > tol && tool.SizeYValue() > tol) || !tool.IsPhased() || !corner || !wrap) return nullptr;
    DynamicArray<Shape3D*> shapes;
    double offsets[kWinDoorLayers];
    int turns[kWinDoorLayers];
    // An inactive or unloaded layer still adds its null shape, which keeps shapes, offsets and
    // turns matched by layer. Quarter turns wrap to 0 to 3: 5 becomes 1 and -1 becomes 3.
    for (int j = 0; j < kWinDoorLayers; ++j) {
        offsets[j] = o->winDoorOffset[j];
        turns[j] = Wrapped(o->winDoorRotate90[j], 4);
        shapes.Add(LayerShape(*d, *o, j), kWinDoorLayers);
    }
    // A shorter list means an entry could not be added, and the shapes might no longer match the
    // offsets and turns.
    if (shapes.m_count != kWinDoorLayers) return nullptr;
    // Taken once the shapes have loaded their materials and before the build writes: only the
    // surfaces this build makes take the shapes' colours.
    KeptColours kept(*d->out);
    d->out->BuildBegin(*wrap);
    WinDoor builder(*d->out, d->gobj, *corner, shapes, offsets, turns);
    // Cleared before the steps that can fail, so the cage of an earlier drill does not outlast a
    // build that stops here.
    tool.ClearGizmoCage();
    CSys<double> cs;
    if (!tool.CalcTransfCS(cs, false)) return nullptr;
    // Any stored value other than 1 counts as 0.
    builder.m_instanceMode = o->shapeInstances == 1 ? 1 : 0;
    builder.m_drillMode = o->winDoorDrillMode;
    builder.m_drillDepth = o->winDoorDepth;

    SObject<Polys> drill;
    if (!builder.CreateWinDoor(drill, cs, tol)) return nullptr;
    // The builder can succeed without a drill; then the wall is left alone and the tool gets no
    // cage.
    if (const Polys* cutter = drill.Obj()) {
        CutWall(*d, builder, *cutter, tol);
        tool.AddGizmoCage(*cutter);
    }
    d->out->WritePolys(builder.m_polys.pols, builder.m_polys.uvMaps, nullptr);
    for (int k = 0; k < builder.m_polys.insts.Count(); ++k)
        if (ShpInst* shape = builder.m_polys.insts[k]) d->out->WriteShpInst(*shape);
    d->out->WriteMat(*wrap);
    return nullptr;
}

// The frame's end, with out emptied without its materials: the libraries' shapes keep theirs.
void EndWinDoor(void* inst, int)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    LwFrame::End(d->gobj, d->snap, d->in, static_cast<LwElements*>(nullptr), d->tool, d->test);
    if (d->out) d->out->Reset(false);
}

LwToolFuncs g_funcs = {&DoneWinDoor,   &DrawWinDoor,  &HelpWinDoor,   &DirtyWinDoor, &CountWinDoor,
                       &HandleWinDoor, nullptr,       &AdjustWinDoor, &DownWinDoor,  nullptr,
                       nullptr,        &EventWinDoor, &PanelWinDoor};
}  // namespace

// The stored layer may lie outside the range; it is wrapped for the caller but not written back.
// Without options it is layer 0.
int WinDoorLayer()
{
    const OPTIONS* o = options.Obj();
    return o ? Wrapped(o->winDoorLayer, kWinDoorLayers) : 0;
}

// Null when the record holds fewer libraries than the current layer needs.
CShapeLibrary* WinDoorCurrentLibrary(st_WinDoorData& d)
{
    const int j = WinDoorLayer();
    return j < d.libraries.Count() ? d.libraries[j] : nullptr;
}

// Fills the host's table first, then makes the sets, the tool and one library per layer, and
// connects them to the options only once everything exists. Returns 0 on success and 1 on any
// failure.
int Activate_q_WinDoorTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    // Refreshed before the libraries exist, since each one is given this root below.
    const char* root = RefreshClassicLibraryRoot();
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestWinDoor, &BuildWinDoor, &EndWinDoor);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) RectTool();
        made = d->tool != nullptr;
    }
    st_LIB_OPTIONS* windows[kWinDoorLayers] = {&o->windowLayer0, &o->windowLayer1, &o->windowLayer2};
    st_LIB_OPTIONS* doors[kWinDoorLayers] = {&o->doorLayer0, &o->doorLayer1, &o->doorLayer2};
    // The first failure clears made, which ends the loop and leads to the common clean-up below.
    for (int j = 0; made && j < kWinDoorLayers; ++j) {
        CShapeLibrary* library = new (std::nothrow) CShapeLibrary();
        made = library && d->libraries.Move(library, kWinDoorLayers);
    }
    Tag* mode = WinDoorOptTag(WinDoorObjOpt::kMode);
    Tag* orient = WinDoorOptTag(WinDoorObjOpt::kOrientHV);
    Tag* size = OptItemTag(Opt::kRectSize);
    Tag* fix = OptItemTag(Opt::kFix);
    // The tool may be null when an earlier step failed, so its corner is asked for only when made
    // holds.
    RectCorn* corner = made ? d->tool->CornP() : nullptr;
    Tag* enabled = corner ? corner->TagValueAt(RectCorn::kEnabled) : nullptr;
    // All tags are checked together here because the code below dereferences them without further
    // tests.
    if (!made || !mode || !orient || !size || !fix || !enabled) {
        // Frees whatever was made; the host's table is then cleared, as it still refers to the
        // deleted record.
        DoneWinDoor(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniModeSize(*mode, false, *size);
    for (int j = 0; j < kWinDoorLayers; ++j) {
        CShapeLibrary* library = d->libraries[j];
        library->IniElemRootPathNotify(d->out, root, SSlave<Cell>());
        // The window options go in before the door options, and both before the library index is
        // chosen, so the choice finds its records in place.
        library->m_records.Add(windows[j], 16);
        library->m_records.Add(doors[j], 16);
        library->ChangeLibIndex_LOCK(o->winDoorLayerLibraryType[j], true);
    }
    d->tool->SetOrientHV(*orient);
    d->tool->m_library = d->libraries[0];
    d->tool->IniDefBut();
    d->tool->IniFix(*fix);
    if (int* v = enabled->IntDirt()) *v = 1;
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
