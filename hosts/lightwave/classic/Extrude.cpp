// The Extrude tool's activation, callbacks and build.
#include "hosts/lightwave/classic/Extrude.h"

#include "core/cell/values/ValueCells.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_ExtrudeData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Teardown runs against the order of construction: the tool refers to the snap object, which
// refers to the elements. The snap object is also withdrawn from the frame before it is deleted.
// Activation calls this after a failed allocation, so any of the three may be null.
void DoneExtrude(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->elements;
    ReleaseExtrudeForm();
    delete d;
}

void DrawExtrude(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        // Dimensions are drawn only when the option exists and is non-zero.
        const Tag* dim = ExtrudeOptTag(ExtrudeOpt::kShowDim);
        d->tool->Draw(viewport, dim && dim->Int() != 0);
    }
    d->dirty = 0;
}

const char* HelpExtrude(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyExtrude(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountExtrude(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleExtrude(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustExtrude(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    // Without a record the handle index goes back unchanged.
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
int DownExtrude(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void UpExtrude(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    LwEvent* ev = LwFrame::SceneEvent();
    if (!d) return;
    // The release is passed to the tool before the update is requested, so the build that follows
    // sees the zones as the click left them.
    if (d->tool && ev) d->tool->MouseUp(*ev, *lw_scene.Obj());
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}
void EventExtrude(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestExtrude(void* inst) { return inst ? Rec(inst)->test : 0; }
LwXPanel* PanelExtrudeOf(void* inst) { return PanelExtrude(Rec(inst)); }

// The snap object's geometry read again: every polygon and surface as a free-form surface, the
// polygons themselves dropped; the selected surfaces' edges picked into the tool's zones.
void ReadMesh(D& d, LwMeshEditOp* op)
{
    d.snap->FreeSnapObj();
    d.snap->ResetGeom();
    d.elements->AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
    d.snap->Alloc(true, false, true, false, false, false);
    Polys& mesh = d.snap->m_polys;
    mesh.PolysToFSurf(nullptr);
    mesh.NSurfToFSurf(1e-10);
    // The polygons now exist as surfaces, so the originals and their maps are emptied; otherwise
    // the same faces would be held twice.
    mesh.pols.Reset();
    mesh.uvMaps.Reset();
    // The surfaces moved: their topology is found again.
    mesh.ReAllocEdgSeg();
    mesh.surfTopo.Reset();
    // The surfaces around each point are tabulated before the edges are allocated.
    mesh.surfTopo.AllocPntSurfI();
    mesh.surfTopo.AllocEdges();
    Container<GeomPick<double>> picks;
    d.snap->CalcSelSurfEdgPics(picks);
    d.tool->ProcessingPicks(picks, 3);
}

// Takes the zones the tool has gathered, thickens the surfaces of each by its own distance, and
// replaces those surfaces with the resulting polygons. The mesh is read again only when the
// elements report a change.
const char* BuildExtrude(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->snap || !d->tool || !o) return nullptr;
    LwElements& elements = *d->elements;
    elements.Bind(op);
    if (elements.CheckDirty()) ReadMesh(*d, op);
    SurfTool& tool = *d->tool;
    Wrap* wrap = lw_wrap.Obj();
    // Without zones nothing is written or removed, but the edit is still closed below.
    if (tool.m_zones.Count() > 0 && wrap) {
        elements.BuildBegin(*wrap);
        tool.EnableSubHnds(o->extrudeBuildFlag != 0);
        Polys& mesh = d->snap->m_polys;
        Polys out(elements);
        DynamicArray<int> pntMap, used;
        // The zones share the thickening's tables: each zone then costs what it holds.
        Polys::ExtrudeWork work;
        pntMap.ReAlloc(mesh.pnts.Count());
        // -1 marks a point with no entry yet, as 0 is a valid index. The one map is handed to
        // every zone's extrusion.
        for (int k = 0; k < pntMap.m_count; ++k) pntMap[k] = -1;
        const Tag* thickness = ExtrudeOptTag(ExtrudeOpt::kThickness);
        int mode = Polys::THICKNESS_CAPS_ALWAYS;
        // A missing option counts as choice 1, and the stored number is folded into three choices
        // before the cast to the thickness mode.
        LwFrame::FoldChoice(thickness ? thickness->Int() : 1, 3, mode);
        for (int z = 0; z < tool.m_zones.Count(); ++z) {
            const SurfZone* zone = dynamic_cast<const SurfZone*>(tool.m_zones[z]);
            const Tag* value = zone ? zone->TagValueAt(SurfZone::kValue) : nullptr;
            const DblCell* cell = value ? dynamic_cast<const DblCell*>(value->Value()) : nullptr;
            const double distance = cell ? cell->Value() : 0.0;
            // This also guards the next lines: a zone of another type, or one without a value
            // cell, ends up with distance 0 and is skipped before zone is used. A skipped zone's
            // surfaces are not listed in used, so they remain in the mesh.
            if (distance == 0.0) continue;
            DynamicArray<int> list;
            zone->CalcTouchSurfI(list);
            if (list.m_count == 0) continue;
            // The surfaces are collected and removed after the loop, because the lists of later
            // zones index into the same mesh and an earlier removal would shift them.
            for (int k = 0; k < list.m_count; ++k) used.Add(list[k], 8);
            mesh.ExtrudeNurbs(out, pntMap, list, Polys::e_ThicknessMode(mode), distance, work);
        }
        // The results are turned back into polygons before they are written out.
        out.FSurfToPolys();
        mesh.RemNurbs(used);
        elements.WritePolys(out.pols, out.uvMaps, nullptr);
        elements.DrawSurfaces(out.surfs, out.pnts);
    }
    // This build closes its edit itself, and does so whether or not any zone was extruded.
    LwFrame::EndCommandEdit(op, 1);
    d->test = kLwTestNothing;
    return nullptr;
}

// Geometry, elements and zones are emptied but the objects stay allocated, so the next edit starts
// from a fresh read without a new activation. The end code is ignored.
void EndExtrude(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneExtrude,   &DrawExtrude,  &HelpExtrude,   &DirtyExtrude, &CountExtrude,
                       &HandleExtrude, nullptr,       &AdjustExtrude, &DownExtrude,  nullptr,
                       &UpExtrude,     &EventExtrude, &PanelExtrudeOf};
}  // namespace

// Null when the options or their extrude entry are missing, so callers test the result before
// reading it.
Tag* ExtrudeOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    ExtrudeOpt* e = opt ? dynamic_cast<ExtrudeOpt*>(opt->Item(Opt::kExtrude)) : nullptr;
    return e ? e->TagValueAt(position) : nullptr;
}

int Activate_q_Extrude(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    // The options are required here because the snap object is constructed with their snap
    // settings.
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestExtrude, &BuildExtrude, &EndExtrude);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        // The snap object is installed before the tool is built over it; DoneExtrude undoes this
        // with ReleaseSnap.
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) SurfTool(*d->snap, 1);
    }
    // The tool exists only if the elements and the snap object do, so this one test covers all
    // three.
    if (!d->tool) {
        DoneExtrude(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Connects the tool's own grouping tag to the stored option; if either is missing, the tool
    // keeps its tag unconnected and activation still succeeds.
    if (Tag* grouping = d->tool->TagValueAt(SurfTool::kGroupping), *option = ExtrudeOptTag(ExtrudeOpt::kGroupping);
        grouping && option)
        grouping->ConnectOptRecur(*option);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
