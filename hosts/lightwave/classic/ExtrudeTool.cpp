// The Extrude tool's activation, callbacks and build.
#include "hosts/lightwave/classic/ExtrudeTool.h"

#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_ExtrudeToolData;

// Also the cleanup path of a failed activation, so the tool may still be null here. The tool is
// deleted and its pointer nulled before the record is handed to DeleteSets, and the record goes
// last.
void DoneExtrude(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    LwFrame::DeleteSets(*d);
    delete d;
}

void DrawExtrude(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    // Without an access or a tool nothing is drawn, but dirty is still cleared below.
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, o && o->extrudeShowDimension != 0);
    }
    d->dirty = 0;
}

// Null is returned on every path, so the host is never given an error text. The early return
// leaves test as it was; a full pass sets it to nothing.
const char* BuildExtrude(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->snapElements || !d->gobj || !d->snap || !d->tool || !o) return nullptr;
    LwElements& out = *d->elements;
    LwElements& in = *d->snapElements;
    out.Bind(op);
    in.Bind(op);
    // The layers are read again only when the set reports a change, so the builds of one drag
    // reuse the same geometry. Old snap data and geometry go before the reads. The snap set takes
    // every element, from all layers when background snapping is on; the output set takes just the
    // primary layer's selection, which gobj is then allocated from.
    if (in.CheckDirty()) {
        const bool background = o->snapOptions.snapBackgroundLayers != 0;
        d->snap->FreeSnapObj();
        d->gobj->ResetGeom();
        in.AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
        out.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->gobj->Alloc(true, true, true, true, true, false);
    }
    VectorTool& tool = *d->tool;
    Wrap* wrap = lw_wrap.Obj();
    // Only a whole vector of some length extrudes.
    if (wrap && tool.IsPivot() && tool.m_dirHnd.Obj() && tool.DistValue() > 0.0) {
        out.BuildBegin(*wrap);
        const int type = LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0);
        const Vec3<double> vec = tool.CalcOffsetVec();
        // A missing freeze cell counts as 0.0, and a missing geometry option as type 0.
        const double* freeze = form_cells::DblOf(OptItemTag(Opt::kFreezeErr));
        d->gobj->Extrude(GObj::e_PolysType(type), vec, freeze ? *freeze : 0.0, 8, LwFrame::PickTolerance(),
                         o->extrudeExtendMode, get_active_UVmap_name(), o->primitiveUV);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

// The second argument is ignored, so every ending runs the same way. The record and its objects
// stay allocated, emptied for another use, until DoneExtrude frees them.
void EndExtrude(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (d->gobj) d->gobj->ResetGeom();
    if (d->snap) d->snap->ResetGeom();
    if (d->snapElements) d->snapElements->Reset(true);
    if (d->elements) d->elements->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwXPanel* PanelExtrudeTool(void* inst) { return PanelExtrude(static_cast<D*>(inst)); }

// The slots are positional, in the host's order; a null one is a callback the tool does not supply
// (start, move and up here).
LwToolFuncs g_funcs = {&DoneExtrude,
                       &DrawExtrude,
                       &PrimTool::Help,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &PrimTool::Down<D>,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelExtrudeTool};
}  // namespace

int Activate_q_ExtrudeTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    // The host is filled before the rest is allocated, so a later failure has to blank it again,
    // or it would keep a pointer to the freed record.
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildExtrude, &EndExtrude);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) VectorTool();
        made = d->tool != nullptr;
    }
    Tag* mode = made ? d->tool->TagValueAt(VectorTool::kMode) : nullptr;
    int* cell = mode ? mode->IntDirt() : nullptr;
    // One test covers three failures: sets not made, no vector tool, or no integer cell behind its
    // mode tag.
    if (!cell) {
        DoneExtrude(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    *cell = VectorTool::kModeDistance;
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
