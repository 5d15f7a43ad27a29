// The Furniture tool's activation, callbacks and build.
#include "hosts/lightwave/classic/FurnitureTool.h"

#include <cmath>

#include "core/library/Shape3D.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_FurnitureData;
using V3 = Vec3<double>;

Tag* RectOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    RectObjOpt* r = opt ? dynamic_cast<RectObjOpt*>(opt->Item(Opt::kRect)) : nullptr;
    return r ? r->TagValueAt(position) : nullptr;
}

void DoneFurniture(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    ReleaseFurnitureForm(d);
    delete d->library;
    d->library = nullptr;
    delete d->tool;
    d->tool = nullptr;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->elements;
    d->elements = nullptr;
    delete d;
}

const char* HelpFurniture(void*, LwToolEvent*) { return LwFrame::Help(); }

void DrawFurniture(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, o && o->furnitureShowDimension != 0);
    }
    if (d->tool && d->elements && d->tool->IsPhased())
        if (Scene* scene = lw_scene.Obj()) {
            LwWrap wrap(*scene);
            d->elements->WriteMat(wrap);
        }
    d->dirty = 0;
}

void EndFurniture(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (d->snap) d->snap->FreeSnapObj();
    if (d->elements) d->elements->Reset(false);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The box's frame with unit (or zero) axes and the axes' lengths as the size; false unless the
// rectangle tool gives one.
bool BoxFrame(RectTool& tool, CSys<double>& frame, V3& size)
{
    if (!tool.CalcTransfCS(frame, false)) return false;
    V3* axes[3] = {&frame.I, &frame.J, &frame.K};
    double* lengths[3] = {&size.x, &size.y, &size.z};
    for (int k = 0; k < 3; ++k) {
        const double l = axes[k]->Length();
        *lengths[k] = l;
        *axes[k] = l > 0.0 && std::isfinite(l) ? *axes[k] * (1.0 / l) : V3(0, 0, 0);
    }
    return true;
}

const char* BuildFurniture(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->snap || !d->tool || !d->library || !o) return nullptr;
    d->elements->Bind(op);
    if (d->elements->CheckDirty()) {
        d->snap->FreeSnapObj();
        const bool background = o->snapOptions.snapBackgroundLayers != 0;
        d->elements->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
    }
    d->test = kLwTestNothing;
    RectTool& tool = *d->tool;
    const double tol = LwFrame::PickTolerance();
    if (!(std::fabs(tool.SizeXValue()) > tol && std::fabs(tool.SizeYValue()) > tol) || !tool.IsPhased()) return nullptr;
    if (!PrimTool::WrapPreset(*d->library)) return nullptr;
    if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
    CSys<double> frame;
    V3 size(0, 0, 0);
    if (!BoxFrame(tool, frame, size)) return nullptr;
    Shape3D* shape = dynamic_cast<Shape3D*>(d->library->GetPresetMP());
    if (!shape) return nullptr;
    Polys out(*d->elements);
    // Room for the preset's polygons: their copies are made side by side in slots, not one allocation each.
    out.ReservePols(shape->m_mesh.pols.Count());
    shape->_TransfShape(out, frame, size, o->shapeInstances);
    d->elements->WritePolys(out.pols, out.uvMaps, nullptr);
    for (int k = 0; k < out.insts.Count(); ++k)
        if (ShpInst* inst = out.insts[k]) d->elements->WriteShpInst(*inst);
    return nullptr;
}

LwToolFuncs g_funcs = {&DoneFurniture,
                       &DrawFurniture,
                       &HelpFurniture,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &PrimTool::Down<D>,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelFurniture};
}  // namespace

int Activate_q_FurnitureTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    const char* root = RefreshClassicLibraryRoot();
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildFurniture, &EndFurniture);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) RectTool();
    }
    if (d->tool) d->library = new (std::nothrow) CShapeLibrary();
    Tag* mode = OptItemTag(Opt::kFurnitureMode);
    Tag* rectSize = OptItemTag(Opt::kRectSize);
    Tag* depthType = PrimOptTag(PrimOpt::kDepthType);
    Tag* depth = PrimOptTag(PrimOpt::kDepth);
    Tag* orient = RectOptTag(RectObjOpt::kOrientHV);
    Tag* fix = OptItemTag(Opt::kFix);
    if (!d->library || !mode || !rectSize || !depthType || !depth || !orient || !fix) {
        DoneFurniture(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniModeSize(*mode, false, *rectSize);
    d->tool->IniDepthType(*depthType, *depth);
    d->library->IniElemRootPathNotify(d->elements, root, SSlave<Cell>());
    d->library->m_records.Add(&o->furnitureLibrary, 1);
    d->library->ChangeLibIndex_LOCK(0, true);
    d->tool->SetOrientHV(*orient);
    d->tool->m_library = d->library;
    d->tool->IniDefBut();
    d->tool->IniFix(*fix);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
