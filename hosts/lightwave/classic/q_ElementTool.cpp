// The element tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_ElementTool.h"

#include <new>

#include "core/library/Shape3D.h"
#include "core/mesh/Polys.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/KeptColours.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_ElementData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneElement(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseElementForm(d);
    delete d->library;
    d->library = nullptr;
    delete d->tool;
    d->tool = nullptr;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->in;
    d->in = nullptr;
    delete d;
}

const char* HelpElement(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int CountElement(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleElement(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustElement(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
int DownElement(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventElement(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int DirtyElement(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestElement(void* inst) { return inst ? Rec(inst)->test : 0; }

// The tool and its guides; with a valid current item (its index wrapped into the folder's items
// and stored back) and the tool placed, the element's surfaces made where missing, existing ones
// keeping their colour.
void DrawElement(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false);
    }
    // The surfaces are written only while a placement's edit is open.
    if (d->library && d->in && PrimTool::WrapPreset(*d->library) && d->tool && d->tool->IsPhased())
        if (Scene* scene = lw_scene.Obj()) {
            KeptColours kept(*d->in);
            LwWrap wrap(*scene);
            d->in->WriteMat(wrap);
        }
    d->dirty = 0;
}

// While the tool is not placed, its mode follows the current shape's kind (0 or 1: one point, 2:
// two points), so that the next clicks make the handles the shape needs.
void SyncMode(D& d)
{
    if (!d.tool || !d.library || d.tool->IsPhased()) return;
    const Shape3D* shape = PrimTool::WrapPreset(*d.library) ? d.library->ShapeM() : nullptr;
    if (!shape || shape->m_kind < 0 || shape->m_kind > 2) return;
    const int mode = shape->m_kind == 2 ? VectorTool::kModeCentre : VectorTool::kModePoint;
    if (d.tool->ModeValue() != mode) form_cells::StoreDirt(d.tool->TagValueAt(VectorTool::kMode), mode);
}

// The current shape placed by its kind: 0 or 1 at the start point, 2 from the start to the end
// point (nothing at a zero distance); any other kind places nothing.
void Place(D& d, Shape3D& shape, Polys& out, int mode)
{
    VectorTool& tool = *d.tool;
    const CSys<double> plane = PrimTool::WorkPlane(tool);
    switch (shape.m_kind) {
        case 0:
        case 1:
            tool.ChangeMode(VectorTool::kModePoint);
            if (tool.IsPhased() && tool.IsPivot()) shape._TransfElement1P(out, tool.m_pivotHnd->m_pos, plane, mode);
            break;
        case 2:
            tool.ChangeMode(VectorTool::kModeCentre);
            if (tool.IsPhased() && tool.IsPivot() && tool.m_dirHnd.Obj() && tool.DistValue() > 0.0)
                shape._TransfElement2P(out, tool.m_pivotHnd->m_pos, tool.m_dirHnd->m_pos, plane, mode);
            break;
        default:
            break;
    }
}

// The mesh read again on a change (no selection read); with a valid current item and the tool
// placed, the element written as polygons or as one instance.
const char* BuildElement(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->in || !d->snap || !d->tool || !d->library || !o) return nullptr;
    d->in->Bind(op);
    if (d->in->CheckDirty()) {
        d->snap->FreeSnapObj();
        const bool background = o->snapOptions.snapBackgroundLayers != 0;
        d->in->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
    }
    d->test = kLwTestNothing;
    if (!PrimTool::WrapPreset(*d->library) || !d->tool->IsPhased()) {
        SyncMode(*d);
        return nullptr;
    }
    d->tool->Refresh();
    Shape3D* shape = d->library->ShapeM();
    if (!shape) return nullptr;
    Wrap* wrap = lw_wrap.Obj();
    if (!wrap) return nullptr;
    // Taken once the shape has loaded its materials and before the writes: only the surfaces this
    // build makes take the shape's colours. The output begins on in before anything is written.
    KeptColours kept(*d->in);
    d->in->BuildBegin(*wrap);
    Polys out(*d->in);
    Place(*d, *shape, out, o->shapeInstances == 1 ? 1 : 0);
    d->in->WritePolys(out.pols, out.uvMaps, nullptr);
    for (int k = 0; k < out.insts.Count(); ++k)
        if (ShpInst* si = out.insts[k]) d->in->WriteShpInst(*si);
    d->in->WriteMat(*wrap);
    return nullptr;
}

// The read emptied (the next build reads again), the tool reset to the current shape's mode, the
// options saved.
void EndElement(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->FreeSnapObj();
    if (d->in) d->in->Reset(false);
    if (d->tool) d->tool->Reset();
    SyncMode(*d);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneElement,   &DrawElement,  &HelpElement,   &DirtyElement, &CountElement,
                       &HandleElement, nullptr,       &AdjustElement, &DownElement,  nullptr,
                       nullptr,        &EventElement, &PanelElement};
}  // namespace

int Activate_q_ElementTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    RefreshClassicLibraryRoot();
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestElement, &BuildElement, &EndElement);
    d->in = new (std::nothrow) LwElements();
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) VectorTool();
    }
    if (d->tool) {
        HCell* made = BShapeLibrary::Create();
        d->library = dynamic_cast<CShapeLibrary*>(made);
        if (!d->library) delete made;
    }
    if (!d->library || !form_cells::StoreDirt(d->tool->TagValueAt(VectorTool::kMode), VectorTool::kModeCentre)) {
        DoneElement(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->in, ClassicLibraryRoot(), SSlave<Cell>());
    d->library->m_records.Add(&o->elementLibrary, 1);
    d->library->ChangeLibIndex_LOCK(0, true);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
