// The distance tool's activation, callbacks and build: a vector tool in distance mode over the
// snapped mesh, and at each build with "permanent dimension" on a two-point 'WDIM' polygon on
// "Dimension" tagged with the sketch colour and the unit system.
#include "hosts/lightwave/classic/q_DistanceTool.h"

#include <cstdio>

#include "core/gx/viewport/BMaterial.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

void DistanceUnitText(int system, char (&out)[8])
{
    std::snprintf(out, sizeof out, "%d", system >= 0 && system <= 12 ? system : 0);
}

namespace {
using D = st_DistanceData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The measurement as a dimension polygon (pivot first); nothing without both handles, a distance
// above 0 or a host that takes points and polygons.
void WriteMeasure(const VectorTool& tool, LwMeshEditOp* op)
{
    const Hnd* pivot = tool.m_pivotHnd.Obj();
    const Hnd* end = tool.m_dirHnd.Obj();
    if (!pivot || !end || !(tool.DistValue() > 0) || !op || !op->addPoint || !op->addPoly) return;
    double a[3] = {pivot->m_pos.x, pivot->m_pos.y, pivot->m_pos.z};
    double b[3] = {end->m_pos.x, end->m_pos.y, end->m_pos.z};
    LwPntID ids[2] = {op->addPoint(op->state, a), op->addPoint(op->state, b)};
    if (!ids[0] || !ids[1]) return;
    LwPolID polygon = op->addPoly(op->state, kLwTypeWDIM, nullptr, "Dimension", 2, ids);
    if (!polygon || !op->polSetTag) return;
    const OPTIONS* o = options.Obj();
    // Only an index of the colour table names a colour; -1 (and any other value) writes none.
    const int colour = o ? o->measureSketchColor : -1;
    if (colour >= 0 && colour < kSketchColorCount) op->polSetTag(op->state, polygon, kLwTagCOLR, sketchCOLOR[colour]);
    int system = 0, digits = 0;
    LwFrame::UnitsSetting(system, digits);
    char unit[8];
    DistanceUnitText(system, unit);
    op->polSetTag(op->state, polygon, kLwTagUNIT, unit);
}

void DoneDistance(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseDistanceForm();
    // Reverse creation order: the tool, the engine, then the mesh it reads.
    delete d->tool;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->in;
    delete d;
}
void DrawDistance(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        const OPTIONS* o = options.Obj();
        // The label only while the measurement is not kept in the mesh.
        d->tool->DrawHelpers(viewport, o && o->distancePermanentDimension == 0);
    }
    d->dirty = 0;
}
const char* HelpDistance(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyDistance(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountDistance(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleDistance(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustDistance(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
int DownDistance(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventDistance(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestDistance(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildDistance(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->in || !d->snap || !d->tool) return nullptr;
    d->in->Bind(op);
    if (d->in->CheckDirty()) {
        const OPTIONS* o = options.Obj();
        const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        d->in->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
    }
    const OPTIONS* o = options.Obj();
    if (o && o->distancePermanentDimension != 0) WriteMeasure(*d->tool, op);
    d->test = kLwTestNothing;
    return nullptr;
}

void EndDistance(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->FreeSnapObj();
    if (d->in) d->in->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneDistance,   &DrawDistance,  &HelpDistance,   &DirtyDistance, &CountDistance,
                       &HandleDistance, nullptr,        &AdjustDistance, &DownDistance,  nullptr,
                       nullptr,         &EventDistance, &PanelDistance};
}  // namespace

int Activate_q_DistanceTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestDistance, &BuildDistance, &EndDistance);
    d->in = new (std::nothrow) LwElements();
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) VectorTool();
    }
    if (!d->tool || !form_cells::StoreDirt(d->tool->TagValueAt(VectorTool::kMode), int(VectorTool::kModeDistance))) {
        DoneDistance(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
