// The area tool: the clicked face (or its connected part) cut into triangles over its own points
// and added as one 'WDIM' polygon tagged 'WARE', with the sketch colour and the unit system.
#include "hosts/lightwave/classic/q_AreaTool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/Polys.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_AreaData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The sketch colour index the dimension carries, -1 for none (an index outside the table, as a
// hand-edited options file may hold, counts as none).
int SketchColour(const OPTIONS& o, int colourMode)
{
    if (colourMode != 0) return std::rand() % kSketchColorCount;
    const int c = o.measureSketchColor;
    return c >= 0 && c < kSketchColorCount ? c : -1;
}

}  // namespace

bool DimensionAssigned(const LwElements& elements, const DynamicArray<int>& faces, LwMeshEditOp* op, std::uint32_t tag)
{
    LwElements all;
    all.Bind(op);
    all.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
    std::unordered_map<LwPolID, int> index;
    for (int i = 0; all.InPolID(i); ++i) index.emplace(all.InPolID(i), i);
    DynamicArray<int> inAll;
    for (int k = 0; k < faces.m_count; ++k) {
        const auto f = index.find(elements.InPolID(faces.m_array[k]));
        if (f != index.end()) inAll.Add(f->second, faces.m_count);
    }
    const bool assigned = inAll.m_count > 0 && all.isDimensionAssignedOnPolygons(inAll, op, tag);
    all.Bind(nullptr);
    return assigned;
}

bool WriteDimension(const LwElements& elements, const Polys& local, LwMeshEditOp* op, std::uint32_t tag, int colourMode)
{
    DynamicArray<LwPntID> ids;
    for (int k = 0; k < local.pols.Count(); ++k) {
        const Pol* p = local.pols[k];
        if (!p || p->chain.m_count != 3) continue;
        for (int i = 0; i < 3; ++i) {
            const int pnt = p->chain.m_array[i];
            const int elem = pnt >= 0 && pnt < local.pnts.elemI.m_count ? local.pnts.elemI.m_array[pnt] : -1;
            ids.Add(elements.InPntID(elem), 3 * local.pols.Count());
        }
    }
    LwPolID polygon = op && op->addPoly && ids.m_count > 0
                          ? op->addPoly(op->state, kLwTypeWDIM, nullptr, "Dimension", ids.m_count, ids.m_array)
                          : nullptr;
    if (!polygon) return false;
    const OPTIONS* o = options.Obj();
    if (op->polSetTag) {
        op->polSetTag(op->state, polygon, tag, "true");
        const int colour = o ? SketchColour(*o, colourMode) : -1;
        if (colour >= 0) op->polSetTag(op->state, polygon, kLwTagCOLR, sketchCOLOR[colour]);
        int system = 0, digits = 0;
        LwFrame::UnitsSetting(system, digits);
        system = std::clamp(system, 0, 12);
        char unit[16];
        std::snprintf(unit, sizeof unit, "%d", system);
        op->polSetTag(op->state, polygon, kLwTagUNIT, unit);
    }
    return true;
}

void TriangulateFaces(const Polys& mesh, const DynamicArray<int>& faces, Polys& local)
{
    local.pnts = mesh.pnts;
    for (int k = 0; k < faces.m_count; ++k) {
        const int f = faces.m_array[k];
        if (f >= 0 && f < mesh.pols.Count() && mesh.pols[f]) local.AddPol(mesh.pols[f]->chain, faces.m_count);
    }
    local.polTopo.AllocPntPolI();
    const double tol = LwFrame::PickTolerance();
    const int before = local.pols.Count();
    for (int k = 0; k < before; ++k) local.TriplePolygonUV(k, tol);
    local.ShrinkPolNull();
}

namespace {
// The dimension polygon over the faces (indices into the snap object's mesh); false when the
// host refused it.
bool AddDimension(D& d, const DynamicArray<int>& faces, LwMeshEditOp* op)
{
    Polys local(*d.elements);
    TriangulateFaces(d.snap->m_polys, faces, local);
    const OPTIONS* o = options.Obj();
    return WriteDimension(*d.elements, local, op, kLwTagWARE, o ? o->areaSketchColorMode : 0);
}

void Click(D& d, LwMeshEditOp* op)
{
    LwEvent* ev = LwFrame::SceneEvent();
    if (!ev || !d.snap->PickPolygon(*ev)) return;
    const SnapPnt* current = d.snap->SnapResult().Current();
    const int picked = current && current->pick ? current->pick->ItemI() : -1;
    const Polys& mesh = d.snap->m_polys;
    if (picked < 0 || picked >= mesh.pols.Count()) return;
    DynamicArray<int> faces;
    const OPTIONS* o = options.Obj();
    if (o && o->areaMode != 0) mesh.CalculateConnected_slow(faces, nullptr, picked);
    else faces.Add(picked, 1);
    DynamicArray<int> inputs;
    mesh.ExportElemPolys(inputs, faces);
    if (DimensionAssigned(*d.elements, inputs, op, kLwTagWARE)) {
        msg.AddMessageToQueue(Messages::kWarning, LWMakeString("Area dimension is already assigned!"));
        return;
    }
    if (!AddDimension(d, faces, op)) msg.AddMessageToQueue(Messages::kError, LWMakeString("Unknown error!"));
}

void DoneArea(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The snap object reads elements: it goes first.
    delete d->snap;
    delete d->elements;
    delete d;
}

void DrawArea(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    d->dirty = 0;
}

const char* HelpArea(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyArea(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
void EventArea(void* inst, int code)
{
    D* d = Rec(inst);
    if (!d || code < 0 || code > 2) return;
    d->test = kLwTestUpdate;
    d->dirty = 3;
}
int DownArea(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    if (!d) return 0;
    LwFrame::Down(event, viewport, nullptr, d->test);
    d->clicked = 1;
    // Every click ends in a build.
    d->test = kLwTestClone;
    return 1;
}
int TestArea(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildArea(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap) return nullptr;
    d->elements->Bind(op);
    if (d->elements->CheckDirty()) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        d->elements->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
    }
    if (d->clicked) Click(*d, op);
    d->clicked = 0;
    d->test = kLwTestNothing;
    return nullptr;
}

void EndArea(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
    }
    if (d->elements) d->elements->Reset(true);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneArea, &DrawArea, &HelpArea, &DirtyArea, nullptr,    nullptr,   nullptr,
                       nullptr,   &DownArea, nullptr,   nullptr,    &EventArea, &PanelArea};
}  // namespace

int Activate_q_AreaTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestArea, &BuildArea, &EndArea);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (!d->snap) {
        DoneArea(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->test = kLwTestUpdate;
    return 0;
}
