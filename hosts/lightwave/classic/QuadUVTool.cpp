// The quad mapper UV tool's activation, callbacks and build.
#include "hosts/lightwave/classic/QuadUVTool.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/edit/QuadUVUtil.h"
#include "core/foundation/ArrayFunction.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/CommandWrites.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/UvToolOptions.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

SObject<LwWrap> quaduv_node;

void ReleaseQuadUVNode() { quaduv_node.ResetObj(); }

// The copy of snap's polygons that the builds over one read map, made at the first of them: each
// later build puts back what the writes change (the host indices of its points and polygons,
// the polygons' surfaces, the UV maps), so that it maps the copy a fresh one would be.
struct QuadUVCopy {
    QuadUVCopy(const Polys& read, bool dense) : polys(*read.elem), dense(dense)
    {
        polys.Copy(read, false, !dense);
        polys.polTopo.AllocPntPolI();
        const DynamicArray<int>& e = polys.pnts.elemI;
        pntElems.assign(e.m_array, e.m_array + e.m_count);
        polElems.resize(std::size_t(polys.pols.Count()), -1);
        polMats.resize(std::size_t(polys.pols.Count()), -1);
        for (int k = 0; k < polys.pols.Count(); ++k)
            if (const Pol* pol = polys.pols[k]) {
                polElems[std::size_t(k)] = pol->elemI;
                polMats[std::size_t(k)] = pol->matI;
            }
    }
    // False when the copy no longer has the shape it was made with.
    bool Restore(const Polys& read)
    {
        DynamicArray<int>& e = polys.pnts.elemI;
        if (std::size_t(e.m_count) != pntElems.size() || std::size_t(polys.pols.Count()) != polElems.size())
            return false;
        std::copy(pntElems.begin(), pntElems.end(), e.m_array);
        for (int k = 0; k < polys.pols.Count(); ++k)
            if (Pol* pol = polys.pols[k]) {
                pol->elemI = polElems[std::size_t(k)];
                pol->matI = polMats[std::size_t(k)];
            }
        polys.uvMaps.Reset();
        for (int j = 0; j < read.uvMaps.Count(); ++j)
            if (const PolysUVMap* m = read.uvMaps.MapAt(j)) polys.uvMaps.Move(m->Clone(), read.uvMaps.Count());
        return true;
    }
    // The surfaces as materials of the elements, kept after the first build's read: a later build
    // of the same read finds the host rolled back to it (and the elements' materials unchanged).
    void KeepSurfaces(LwElements& out)
    {
        if (surfacesKept) return;
        LwCommandWrites::KeepSurfaces(out, polys);
        for (int k = 0; k < polys.pols.Count(); ++k)
            if (const Pol* pol = polys.pols[k]) polMats[std::size_t(k)] = pol->matI;
        surfacesKept = true;
    }
    Polys polys;
    bool dense;  // snap has no empty slots: the copy's polygon i is snap's
    bool surfacesKept = false;
    std::vector<int> pntElems, polElems, polMats;
};

namespace {
// A copy put back is read's again: the same points and host indices, one polygon per polygon of
// read (slot for slot when dense) with its corners and host index, read's maps with their pools.
[[maybe_unused]] bool CheckCopy(const QuadUVCopy& c, const Polys& read, const char** why)
{
    const auto fail = [why](const char* text) { return (*why = text), false; };
    const Polys& p = c.polys;
    if (!CheckPolys(p, why)) return false;
    const int n = read.pnts.Count();
    if (p.pnts.Count() != n || p.pnts.elemI.m_count != n) return fail("the copy's points are not read's");
    for (int k = 0; k < n; ++k)
        if (!(p.pnts.pos[k] == read.pnts.pos[k]) ||
            (read.pnts.elemI.m_count >= n && p.pnts.elemI.m_array[k] != read.pnts.elemI.m_array[k]))
            return fail("a point of the copy is not read's");
    int at = 0;
    for (int k = 0; k < read.pols.Count(); ++k) {
        const Pol* src = read.pols[k];
        if (!src) continue;
        const Pol* pol = at < p.pols.Count() ? p.pols[at] : nullptr;
        if (c.dense && at != k) return fail("a dense copy's slots are not read's");
        if (!pol || pol->elemI != src->elemI || pol->chain.m_count != src->chain.m_count)
            return fail("a polygon of the copy is not read's");
        for (int j = 0; j < src->chain.m_count; ++j)
            if (pol->chain.m_array[j] != src->chain.m_array[j]) return fail("a corner of the copy is not read's");
        ++at;
    }
    if (at != p.pols.Count()) return fail("the copy has polygons read has not");
    if (p.uvMaps.Count() != read.uvMaps.Count()) return fail("the copy's maps are not read's");
    for (int j = 0; j < read.uvMaps.Count(); ++j) {
        const PolysUVMap* a = p.uvMaps.MapAt(j);
        const PolysUVMap* b = read.uvMaps.MapAt(j);
        if (!a != !b || (a && a->uv.m_count != b->uv.m_count)) return fail("a map of the copy is not read's");
    }
    return true;
}

using D = st_QuadUVData;
using QP = QuadPolygon<double>;

D* Rec(void* inst) { return static_cast<D*>(inst); }

void DropCopy(D& d)
{
    delete d.copy;
    d.copy = nullptr;
}

void DoneQuadUV(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseQuadUVNode();
    DropCopy(*d);
    // The form may outlive the record: it forgets it.
    panelQuadUV = nullptr;
    delete d->tool;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->out;
    delete d;
}

void DrawQuadUV(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport);
    }
    d->dirty = 0;
}

int DownQuadUV(void* inst, LwToolEvent* event)
{
    const int answer = PrimTool::Down<D>(inst, event);
    if (D* d = Rec(inst))
        if (d->tool) d->tool->Refresh();
    return answer;
}

// Whether the options turn or flip the grid.
bool Turned()
{
    return uv_tool::IntOf(Opt::kRectUV, RectUVOpt::kOrientHV) == 1 ||
           uv_tool::IntOf(Opt::kQuadUV, QuadUVOpt::kFlipU) != 0 || uv_tool::IntOf(Opt::kQuadUV, QuadUVOpt::kFlipV) != 0;
}

// The grid's copy turned and flipped as the options say, each cell's corners with it.
void TurnAndFlip(Container2D<QP>& grid)
{
    const auto each = [&](auto&& f) {
        for (int j = 0; j < grid.Rows(); ++j)
            for (int k = 0; k < grid.Cols(); ++k)
                if (QP* q = grid(j, k)) f(*q);
    };
    if (uv_tool::IntOf(Opt::kRectUV, RectUVOpt::kOrientHV) == 1) {
        each([](QP& q) { std::rotate(q.corn, q.corn + 1, q.corn + 4); });
        grid.rows = rotateContainer2D_90(grid.rows, grid.nRows, grid.nCols, true);
    }
    if (uv_tool::IntOf(Opt::kQuadUV, QuadUVOpt::kFlipU) != 0) {
        each([](QP& q) {
            std::swap(q.corn[0], q.corn[1]);
            std::swap(q.corn[2], q.corn[3]);
        });
        ReverseMasterArray2D(grid.rows, grid.nRows);
    }
    if (uv_tool::IntOf(Opt::kQuadUV, QuadUVOpt::kFlipV) != 0) {
        each([](QP& q) {
            std::swap(q.corn[1], q.corn[2]);
            std::swap(q.corn[3], q.corn[0]);
        });
        ReverseSlaveArray2D(grid.rows, grid.nRows, grid.nCols);
    }
}

// The tool's grid mapped on a copy of snap's polygons; the grid's polygons written back.
void MapQuadGridUV(D& d, OPTIONS& o, LwMeshEditOp* op)
{
    LwElements& out = *d.out;
    CSnap& snap = *d.snap;
    if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
    if (d.copy) {
        if (d.copy->Restore(snap.m_polys)) KALDO_ASSERT_VALID(CheckCopy, *d.copy, snap.m_polys);
        else DropCopy(d);
    }
    if (!d.copy) {
        // Without empty slots in snap the copy's polygon i is snap's: the copy takes no
        // projections and the interpolation reads snap's, which they would clone.
        bool dense = true;
        for (int k = 0; k < snap.m_polys.pols.Count() && dense; ++k) dense = snap.m_polys.pols[k] != nullptr;
        d.copy = new (std::nothrow) QuadUVCopy(snap.m_polys, dense);
        if (!d.copy) return;
    }
    Polys& copy = d.copy->polys;
    const bool dense = d.copy->dense;
    const std::string surface = uv_tool::ApplySurface();
    PolysUVMap* map = uv_tool::ActiveMap(copy);
    if (!map) return;
    o.rectangleUV.Active = 1;
    o.rectangleUV.RealWorld = 1;
    o.rectangleUV.StretchMode.SetValue(
        QuadUVUtil::StretchMode(uv_tool::IntOf(Opt::kQuadUV, QuadUVOpt::kStretchU) != 0,
                                uv_tool::IntOf(Opt::kQuadUV, QuadUVOpt::kStretchV) != 0));
    Container2D<QP>& own = d.tool->grid;
    if (own.IsEmpty()) return;
    // A cell naming no polygon of the copy is left out of the mapping and the writes.
    const auto named = [&](const QP* q) { return q->pol >= 0 && q->pol < copy.pols.Count() && copy.pols[q->pol]; };
    bool whole = !Turned();
    for (int j = 0; j < own.Rows() && whole; ++j)
        for (int k = 0; k < own.Cols() && whole; ++k)
            if (const QP* q = own(j, k)) whole = named(q);
    // The tool's grid is read as it is unless a cell goes or the layout turns it.
    std::optional<Container2D<QP>> turned;
    if (!whole) {
        turned.emplace(own);
        if (turned->IsEmpty()) return;
        for (int j = 0; j < turned->Rows(); ++j)
            for (int k = 0; k < turned->Cols(); ++k)
                if (const QP* q = (*turned)(j, k); q && !named(q)) turned->Set(j, k, nullptr);
        TurnAndFlip(*turned);
    }
    Container2D<QP>& grid = whole ? own : *turned;
    const int mode = uv_tool::IntOf(Opt::kQuadUV, QuadUVOpt::kMode);
    GridArray<int> pnts;
    CalculatePntGridFromQuadGrid(pnts, grid);
    GridArray<Vec2<double>> dist;
    Container<DynamicArray<double>> edgeDist;
    GridArray<Vec4<int>> quadEdges;
    CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, copy.pnts.pos, grid, mode, 0, 0);
    map->MapQuadGrid(pnts, dist, &grid, copy, o.rectangleUV);
    map->InterpolateQuadGrid(edgeDist, quadEdges, grid, copy, mode, dense ? snap.m_polys : copy);
    DynamicArray<int> list;
    ExportPolIfromQuadGrid(list, grid);
    int kept = 0;
    for (int i = 0; i < list.m_count; ++i)
        if (list.m_array[i] >= 0) list.m_array[kept++] = list.m_array[i];
    list.m_count = kept;
    if (list.m_count == 0) return;
    d.copy->KeepSurfaces(out);
    snap.m_polys.RemPolys(list);
    const int first = out.OutPolCount();
    out.WritePolys(copy.pols, copy.uvMaps, &list);
    uv_tool::ApplySurfaceTo(out, op, copy, list, first, surface);
}

const char* BuildQuadUV(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->out || !d->snap || !d->tool || !o) return nullptr;
    LwElements& out = *d->out;
    out.Bind(op);
    if (out.CheckDirty()) {
        // A grid grown on a plane not picked from a polygon goes with the mesh it was grown on.
        const Ucs* ucs = d->tool->WorkUcsC();
        if (!ucs || !ucs->IsPickPol()) d->tool->Reset();
        DropCopy(*d);
        d->snap->FreeSnapObj();
        out.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(true);
        d->snap->m_polys.Alloc2d();
        if (LwScene* scene = lw_scene.Obj()) quaduv_node.SetObj(new (std::nothrow) LwWrap(*scene, *d->snap));
    }
    if (d->tool->grid.Rows() > 0) MapQuadGridUV(*d, *o, op);
    // The tool stays in update after every build; the host asks test only after a callback.
    d->test = kLwTestUpdate;
    return nullptr;
}

void EndQuadUV(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    DropCopy(*d);
    if (d->snap) d->snap->FreeSnapObj();
    if (d->out) d->out->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 3;
}

LwToolFuncs g_funcs = {&DoneQuadUV,
                       &DrawQuadUV,
                       &PrimTool::Help,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &DownQuadUV,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelQuadUV};
}  // namespace

int Activate_q_QuadUVTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildQuadUV, &EndQuadUV);
    d->out = new (std::nothrow) LwElements();
    if (d->out) d->snap = new (std::nothrow) CSnap(*d->out, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) QuadTool();
    }
    Tag* mode = uv_tool::OptTag(Opt::kQuadUV, QuadUVOpt::kMode);
    Tag* orient = uv_tool::OptTag(Opt::kRectUV, RectUVOpt::kOrientHV);
    Tag* own = d->tool ? d->tool->TagValueAt(QuadTool::kMode) : nullptr;
    if (!own || !mode || !orient) {
        DoneQuadUV(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    own->ConnectOptRecur(*mode);
    d->tool->SetOrientHV(*orient);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
