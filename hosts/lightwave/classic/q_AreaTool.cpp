// The area tool: the clicked face (or its connected part) cut into triangles over its own points
// and added as one 'WDIM' polygon tagged 'WARE', with the sketch colour and the unit system.
#include "hosts/lightwave/classic/q_AreaTool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/FetchAhead.h"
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

namespace {
// The 'WDIM' polygons of the primary layer that have `start` among their vertices: ids and
// vertices, gathered by one polygon scan.
struct DimensionsAt {
    LwPntID start = nullptr;
    bool failed = false;
    DynamicArray<LwPolID> pols;
    DynamicArray<int> ends;  // pols' vertex runs in verts end here
    DynamicArray<LwPntID> verts;
};

int ScanDimensionsAt(void* data, const LwPolygonInfo* info)
{
    DimensionsAt& d = *static_cast<DimensionsAt*>(data);
    if (!info || info->type != kLwTypeWDIM || info->numPnts <= 0 || !info->points) return 0;
    if (std::find(info->points, info->points + info->numPnts, d.start) == info->points + info->numPnts) return 0;
    const int n = d.verts.m_count;
    d.verts.ReAlloc(n + info->numPnts);
    if (d.verts.m_count != n + info->numPnts) {
        d.failed = true;
        return 1;
    }
    std::copy(info->points, info->points + info->numPnts, d.verts.m_array + n);
    d.pols.Add(info->pol, 8);
    d.ends.Add(d.verts.m_count, 8);
    d.failed = d.pols.m_count != d.ends.m_count;
    return d.failed ? 1 : 0;
}

// A comparison the sort and the searches inline (through a function pointer they did not).
struct IdLess {
    bool operator()(LwPntID a, LwPntID b) const { return std::less<LwPntID>()(a, b); }
};

// The host ids of the set's points, each once (a point of many faces is marked by its index), in
// ascending order; false when memory is short.
bool SortedSetIds(const LwElements& elements, const DynamicArray<int>& faces, DynamicArray<LwPntID>& used)
{
    const int np = elements.PntCount();
    DynamicArray<unsigned char> seen;
    seen.ReAlloc(np);
    used.ReAllocMem(np + 1);
    if (np > 0 && (seen.m_count != np || used.m_capacity < np + 1)) return false;
    std::fill(seen.m_array, seen.m_array + seen.m_count, static_cast<unsigned char>(0));
    bool outside = false;  // an index no point has: its id reads as null, kept once
    for (int k = 0; k < faces.m_count; ++k) {
        const int f = faces.m_array[k];
        const std::uint32_t type = elements.InPolType(f);
        if (!elements.InPolID(f) || (type != kLwTypeFACE && type != kLwTypeWDIM)) continue;
        const int* row = elements.elemPnts.Row(f);
        for (int i = 0, n = elements.elemPnts.Count(f); i < n; ++i) {
            const int pnt = row[i];
            const bool inside = pnt >= 0 && pnt < np;
            if (inside ? seen.m_array[pnt] != 0 : outside) continue;
            if (inside) seen.m_array[pnt] = 1;
            else outside = true;
            used.Add(elements.InPntID(pnt), np + 1);
        }
    }
    std::sort(used.m_array, used.m_array + used.m_count, IdLess{});
    return true;
}
}  // namespace

// A dimension counts when it has the faces' first point and each of its points is a point of a
// face or dimension of the set. Only the dimensions at that point are gathered from the host;
// the set's points are sorted only when there is one to check.
bool DimensionAssigned(const LwElements& elements, const DynamicArray<int>& faces, LwMeshEditOp* op, std::uint32_t tag)
{
    if (!op || !op->state || !op->polyScan || !op->polyTag) return false;
    int first = -1;
    for (int k = 0; k < faces.m_count && first < 0; ++k)
        if (elements.InPolID(faces.m_array[k])) first = faces.m_array[k];
    if (first < 0 || elements.elemPnts.Count(first) == 0) return false;
    DimensionsAt at;
    at.start = elements.InPntID(elements.elemPnts.Row(first)[0]);
    op->polyScan(op->state, &ScanDimensionsAt, &at, kLwLayerPrimary);
    if (at.failed || at.pols.m_count == 0) return false;
    DynamicArray<LwPntID> used;
    bool sorted = false;
    for (int c = 0; c < at.pols.m_count; ++c) {
        if (!op->polyTag(op->state, at.pols.m_array[c], tag)) continue;
        if (!sorted && !SortedSetIds(elements, faces, used)) return false;
        sorted = true;
        bool attached = true;
        for (int k = c > 0 ? at.ends.m_array[c - 1] : 0; attached && k < at.ends.m_array[c]; ++k)
            attached = std::binary_search(used.m_array, used.m_array + used.m_count, at.verts.m_array[k], IdLess{});
        if (attached) return true;
    }
    return false;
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
    return WriteDimensionIds(ids, op, tag, colourMode);
}

bool WriteDimensionIds(const DynamicArray<LwPntID>& ids, LwMeshEditOp* op, std::uint32_t tag, int colourMode)
{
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
    local.ReservePols(faces.m_count);
    bool cut = false;
    for (int k = 0; k < faces.m_count; ++k) {
        // The faces come in search order, scattered over the heap.
        FetchListedAhead(mesh.pols, faces.m_array, k, faces.m_count);
        const int f = faces.m_array[k];
        if (f < 0 || f >= mesh.pols.Count() || !mesh.pols[f]) continue;
        local.AddPol(mesh.pols[f]->chain, faces.m_count);
        cut = cut || mesh.pols[f]->chain.m_count > 3;
    }
    // Triangles are left as they are: the incidences are wanted only when a face is cut.
    if (!cut) return;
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
