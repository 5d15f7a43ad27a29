// The fence tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_FenceTool.h"

#include <new>

#include "core/library/Shape3D.h"
#include "core/library/host/FenceObj.h"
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
using D = st_FenceData;
using V3 = Vec3<double>;

// Runs the fence tool as host callbacks around one heap record whose pointer each callback gets
// back as inst. Activation fills the record and the callback table; the mouse callbacks edit the
// net tool's chain, and the test and dirty fields carry the requests to the host. BuildFence then
// rereads the mesh if it has changed, exports the chain, lets FenceObj make the pieces and writes
// them through the out set. The snap engine and both libraries work over the in set, so that set
// must outlive them on release. Settings come from the shared options object, and the step
// settings from tags of its fence item.
Tag* FenceOptTag(int position)
{
    Tag* fence = OptItemTag(Opt::kFence);
    HCell* cell = fence ? dynamic_cast<HCell*>(fence->Value()) : nullptr;
    return cell ? cell->TagValueAt(position) : nullptr;
}

// A position without a tag reads as 0, so in BuildFence a missing start or end tag counts as
// switched off.
int ToolInt(const NetTool& tool, int position)
{
    const Tag* t = tool.TagValueAt(position);
    return t ? t->Int() : 0;
}

// Reverse creation order: the form, the libraries (they hold in), the tool, the engine handle,
// snap, in, out.
void DoneFence(void* inst)
{
    // Activation also calls this for a record it could only partly fill; deleting a null member
    // does nothing.
    D* d = static_cast<D*>(inst);
    if (!d) return;
    ReleaseFenceForm(*d);
    delete d->columnLibrary;
    d->columnLibrary = nullptr;
    delete d->fenceLibrary;
    d->fenceLibrary = nullptr;
    delete d->tool;
    d->tool = nullptr;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->in;
    d->in = nullptr;
    delete d->out;
    d->out = nullptr;
    delete d;
}

// Draws the tool and its helpers when the host passes a draw access, then, with a phased tool and
// a scene, writes the out set's materials to the scene. The second part does not depend on the
// access.
void DrawFence(void* inst, LwWireDrawAccess* access)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        const LwEvent* ev = LwFrame::SceneEvent();
        // Bit 0 of the event's keys is the adjust state; with no scene event it counts as not set.
        const bool adjust = ev && (ev->keys & 1u) != 0;
        d->tool->DrawHelpers(viewport, adjust, o && o->fenceShowDistance != 0, o && o->fenceShowAngle != 0, false,
                             false, true);
    }
    if (d->tool && d->out && d->tool->IsPhased())
        if (Scene* scene = lw_scene.Obj()) {
            KeptColours kept(*d->out);
            LwWrap wrap(*scene);
            d->out->WriteMat(wrap);
        }
    // Cleared on every draw with a record, even if nothing could be drawn, so the flag does not
    // ask for the same redraw again.
    d->dirty = 0;
}

const char* HelpFence(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

int DirtyFence(void* inst)
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int CountFence(void* inst, LwToolEvent*)
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Count(d->tool) : 0;
}

int HandleFence(void* inst, LwToolEvent*, int i, double pos[3])
{
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Handle(d->tool, pos, i) : 0;
}

int AdjustFence(void* inst, LwToolEvent* event, int i)
{
    // Without a record the handle index goes back unchanged, so the host keeps the handle it had.
    D* d = static_cast<D*>(inst);
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}

// The frame's down, then the tool refreshed with what the down did.
int DownFence(void* inst, LwToolEvent* event)
{
    D* d = static_cast<D*>(inst);
    // Static, so the viewport's state lasts from one click to the next and is shared by every
    // instance of the tool.
    static LwViewport viewport;
    if (!d) return 0;
    // The answer is taken before the refresh and returned as it was, whatever the refresh does to
    // the tool.
    const int answer = LwFrame::Down(event, viewport, d->tool, d->test);
    if (d->tool) d->tool->Refresh();
    return answer;
}

void EventFence(void* inst, int code)
{
    D* d = static_cast<D*>(inst);
    if (d) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

int TestFence(void* inst)
{
    D* d = static_cast<D*>(inst);
    return d ? d->test : 0;
}

// The shape of a library's current preset when it loads; null otherwise.
Shape3D* CurrentShape(CShapeLibrary* library)
{
    // The count is checked first, so an empty library is not asked for its current shape.
    if (!library || library->PresetCount() <= 0) return nullptr;
    Shape3D* shape = dynamic_cast<Shape3D*>(library->ShapeMP());
    return shape && shape->m_loaded ? shape : nullptr;
}

// Each chain point dropped along the tool frame's Z onto the topmost crossing of the snapping
// mesh on that line (the largest parameter); points whose line meets nothing stay.
void ProjectToTerrain(VectorArray<Vec4<double>, double>& points, const CSys<double>& cs, Polys& terrain, double tol)
{
    // A copy is normalised, which makes the ray parameter a distance in world units; a frame with
    // a zero Z axis gives no direction and leaves the points alone.
    V3 n = cs.K;
    if (n.Length() <= 0.0) return;
    n.Normalize();
    for (int k = 0; k < points.m_count; ++k) {
        Vec4<double>& p = points.m_array[k];
        V3 world;
        cs.CalcPntCsToWorld(world, p.x, p.y, p.z);
        CRay ray(world, n);
        if (ray.CutAxis(terrain, tol) <= 0 || ray.cuts.m_count <= 0) continue;
        // Starts from the first crossing and not from zero, because the crossings may all lie
        // behind the point: with parameters -5 and -2 the result is -2, and the point moves 2
        // units against the axis.
        double top = ray.cuts.m_array[0].t;
        for (int c = 1; c < ray.cuts.m_count; ++c)
            if (ray.cuts.m_array[c].t > top) top = ray.cuts.m_array[c].t;
        V3 local;
        cs.CalcPntWorldToCs(local, world + n * top);
        // Only the three coordinates are replaced; the rest of the four-component point stays as
        // the tool exported it.
        p.x = local.x;
        p.y = local.y;
        p.z = local.z;
    }
}

// The fence's pieces into the host's world, facing outwards: the fence's own frames mirror every
// shape, so the polygons turn over unless the tool's frame mirrors them back.
void OrientToHost(Polys& mesh, const CSys<double>& cs)
{
    mesh.TransfAuto(cs);
    if (cs.IsRight()) mesh.Flip();
}

// A new read of the snapping mesh; the libraries list and load their shapes again, since their
// shapes' materials live in the set read anew.
void Reread(D& d, LwMeshEditOp* op)
{
    // Both sets are bound to this build's edit before the early return, since out writes through
    // it even when the mesh needs no new read.
    d.out->Bind(op);
    d.in->Bind(op);
    if (!d.in->CheckDirty()) return;
    const OPTIONS* o = options.Obj();
    const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
    // The snap objects were built from the old contents of in, so they go before the read and are
    // made again after it.
    d.snap->FreeSnapObj();
    d.in->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
    d.snap->AllocObjectTopo(false);
    for (CShapeLibrary* library : {d.fenceLibrary, d.columnLibrary})
        if (library) library->ChangeLibIndex_LOCK(0, true);
}

// Returns null on every path, with or without a fence. The mesh is reread first because the
// terrain, the shapes and their materials used further down all come from that read.
const char* BuildFence(void* inst, LwMeshEditOp* op)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->out || !d->in || !d->snap || !d->tool || !o) return nullptr;
    Reread(*d, op);
    d->tool->Refresh();
    // Set before the chain is checked, so a chain that cannot be exported yet still settles the
    // request and does not cause another build.
    d->test = kLwTestNothing;
    NetTool& tool = *d->tool;
    VectorArray<Vec4<double>, double> points;
    SObject<VectorArray<Vec3<double>, double>> perPoint;
    CSys<double> cs;
    Wrap* wrap = lw_wrap.Obj();
    Tag* stepDist = FenceOptTag(FenceObjOpt::kFenceStepDist);
    Tag* stepOffset = FenceOptTag(FenceObjOpt::kFenceStepOffset);
    if (!wrap || !stepDist || !stepOffset || !tool.ExportChainCS(points, perPoint) || !tool.CalcToolCSys(cs))
        return nullptr;
    // Begins only after all the checks have passed, so an unfinished chain writes nothing.
    d->out->BuildBegin(*wrap);
    FenceObj fence(*d->out);
    if (tool.LockedValue() != 0 && points.m_count > 0) {
        // Copied by value because adding may move the array's storage. A locked chain A, B, C
        // becomes A, B, C, A, which gives FenceObj the closing segment.
        const Vec4<double> first = points.m_array[0];
        points.Add(first, 4);
    }
    // Comes after the closing point is added, so the repeated point is dropped onto the terrain
    // like the first one and the loop still meets.
    if (o->fenceProjectToTerrain != 0) ProjectToTerrain(points, cs, d->snap->m_polys, LwFrame::PickTolerance());
    // Null stands both for a part switched off and for a preset that is not loaded; FenceObj gets
    // the same null for either.
    Shape3D* column = o->fenceUseColumn != 0 ? CurrentShape(d->columnLibrary) : nullptr;
    Shape3D* panel = o->fenceUseFence != 0 ? CurrentShape(d->fenceLibrary) : nullptr;
    fence.AllocFence(*stepDist, *stepOffset, points, perPoint, column, panel, o->fenceColumnDepth, o->fenceDepth,
                     ToolInt(tool, NetTool::kStart) != 0, ToolInt(tool, NetTool::kEnd) != 0,
                     o->fenceLastSegmentOnly != 0, o->shapeInstances != 0 ? 1 : 0);
    // The pieces belong to the local fence object, so they have to be oriented and written before
    // this function returns.
    Polys& mesh = fence.m_polys;
    OrientToHost(mesh, cs);
    d->out->WritePolys(mesh.pols, mesh.uvMaps, nullptr);
    d->out->DrawSurfaces(mesh.surfs, mesh.pnts);
    for (int k = 0; k < mesh.insts.Count(); ++k)
        if (ShpInst* shape = mesh.insts[k]) d->out->WriteShpInst(*shape);
    return nullptr;
}

// out emptied without its materials (the libraries' shapes index them), the snap objects freed,
// in emptied the same way, the tool reset, the options saved.
void EndFence(void* inst, int)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    if (d->out) d->out->Reset(false);
    // The snap objects go before the in set they were built from is emptied.
    if (d->snap) d->snap->FreeSnapObj();
    if (d->in) d->in->Reset(false);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneFence,   &DrawFence, &HelpFence, &DirtyFence, &CountFence, &HandleFence, nullptr,
                       &AdjustFence, &DownFence, nullptr,    nullptr,     &EventFence, &PanelFence};

// The sets and the engine in creation order; false when memory runs short (what was made stays
// for done).
bool CreateSets(D& d)
{
    OPTIONS* o = options.Obj();
    if (!o) return false;
    // Each allocation is tried only if the one before succeeded, so the single test of snap covers
    // all three, and the engine is installed only when its set exists.
    d.out = new (std::nothrow) LwElements();
    d.in = d.out ? new (std::nothrow) LwElements() : nullptr;
    d.snap = d.in ? new (std::nothrow) CSnap(*d.in, o->snapOptions) : nullptr;
    if (!d.snap) return false;
    LwFrame::InstallSnap(d.snap);
    return true;
}
}  // namespace

int Activate_q_FenceTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    const char* root = RefreshClassicLibraryRoot();
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    // From here the host's structure points at the record, so a later failure has to clear that
    // structure as well as free the record.
    LwFrame::FillTool(host, d, &g_funcs, &TestFence, &BuildFence, &EndFence);
    bool made = CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) NetTool();
        made = d->tool != nullptr;
    }
    // The tags belong to the options, not to the record; a missing one makes activation fail,
    // because SetStepSnap and SetStepOffset take them by reference.
    Tag* step = FenceOptTag(FenceObjOpt::kFenceStep);
    Tag* stepDist = FenceOptTag(FenceObjOpt::kFenceStepDist);
    Tag* stepOffset = FenceOptTag(FenceObjOpt::kFenceStepOffset);
    if (made) {
        d->fenceLibrary = new (std::nothrow) CShapeLibrary();
        d->columnLibrary = d->fenceLibrary ? new (std::nothrow) CShapeLibrary() : nullptr;
        made = d->columnLibrary != nullptr;
    }
    if (!made || !step || !stepDist || !stepOffset) {
        DoneFence(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniMode(1);
    d->tool->SetStepSnap(*step, *stepDist, Vec2<int>(1, 2));
    d->tool->SetStepOffset(*stepOffset);
    d->tool->IniStartEnd();
    d->tool->IniTangent();
    // Pairs each library with its own view options so both are set up in the same order: root path
    // and element set, then the view record, then the first listing.
    const struct {
        CShapeLibrary* library;
        st_LIB_OPTIONS* view;
    } libraries[] = {{d->fenceLibrary, &o->fenceShapeLibrary}, {d->columnLibrary, &o->fenceColumnLibrary}};
    for (const auto& l : libraries) {
        l.library->IniElemRootPathNotify(d->in, root, SSlave<Cell>());
        l.library->m_records.Add(l.view, 16);
        l.library->ChangeLibIndex_LOCK(0, true);
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
