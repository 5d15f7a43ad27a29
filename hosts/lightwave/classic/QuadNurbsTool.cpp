// The quad-to-NURBS tool's activation, callbacks and build.
#include "hosts/lightwave/classic/QuadNurbsTool.h"

#include "core/curves/NurbsSurface.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_QuadNurbsData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneQuadNurbs(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->snap;
    delete d->elements;
    delete d;
}

void DrawQuadNurbs(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    setSketchSurfacesColor();
    d->dirty = 0;
}

const char* HelpQuadNurbs(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyQuadNurbs(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestQuadNurbs(void* inst) { return inst ? Rec(inst)->test : 0; }

int DownQuadNurbs(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return 0;
    d->armed = 1;
    d->test = kLwTestUpdate;
    return 1;
}

// One surface per grid; the faces of the grids whose surface was made go to done. Faces in no
// grid, and grids that give no surface, keep their faces. A net of control points takes the source
// points as they are; an interpolated one adds points, so it is made over a copy of them.
void MakeSurfaces(Polys& src, Polys& target, bool interpolate, DynamicArray<int>& done)
{
    DynamicArray<int> quads;
    Container<GridArray<int>> polGrids, pntGrids;
    CalculateQuadGrids(src, quads, polGrids, pntGrids);
    if (interpolate) target.pnts = src.pnts;
    Points<double>& pool = interpolate ? target.pnts : src.pnts;
    done.ReAllocMem(quads.m_count);
    for (int g = 0; g < pntGrids.Count() && g < polGrids.Count(); ++g) {
        const GridArray<int>* pnts = pntGrids[g];
        const GridArray<int>* pols = polGrids[g];
        if (!pnts || !pols || pols->nRows <= 0 || pols->nCols <= 0) continue;
        NSurf* s = new (std::nothrow) NSurf(pool);
        if (!s || !s->surface) {
            delete s;
            continue;
        }
        const Pol* first = src.pols[pols->rows[0][0]];
        s->SetElemSketchMat(-1, first ? first->sketchColor : -1, -1);
        const bool made = interpolate ? s->surface->AddInterp(*pnts) : s->surface->AddCP(*pnts, nullptr);
        if (!made) {
            delete s;
            continue;
        }
        s->surface->AllocEdgSeg();
        const int before = target.surfs.Count();
        target.surfs.Move(s, 8);
        if (target.surfs.Count() == before) continue;
        for (int j = 0; j < pols->nRows; ++j)
            for (int k = 0; k < pols->nCols; ++k)
                done.m_array = AddItemRefToArray(done.m_array, done.m_count, done.m_capacity, pols->rows[j][k], 16);
    }
}

// The surfaces written; used[i] tells whether read point i is a point of a written net: the host
// keeps such a point whatever face of the read goes, so it is not offered for removal. Whether
// every read point is one.
bool WriteSurfaces(LwElements& e, Container<Surf>& surfs, Points<double>& pool, const Points<double>& src,
                   DynamicArray<bool>& used)
{
    const int n = e.PntCount();
    used.ReAlloc(n);
    if (used.m_count != n) return false;
    for (int i = 0; i < n; ++i) used.m_array[i] = false;
    for (int k = 0; k < surfs.Count(); ++k) {
        auto* s = dynamic_cast<NSurf*>(surfs[k]);
        if (!s || !e.DrawNSurf(pool, *s)) continue;
        const GridArray<int>& idx = s->surface->pntIdx;
        for (int r = 0; r < idx.nRows; ++r)
            for (int c = 0; c < idx.nCols; ++c) {
                const int p = idx.rows[r][c];
                const int at = p >= 0 && p < src.elemI.m_count ? src.elemI.m_array[p] : -1;
                if (at >= 0 && at < n) used.m_array[at] = true;
            }
    }
    int count = 0;
    for (int i = 0; i < n; ++i) count += used.m_array[i] ? 1 : 0;
    return count == n;
}

// Whether every corner of the face is a read point that a written net uses.
bool CornersKept(const Pol& pol, const Points<double>& src, const DynamicArray<bool>& used)
{
    for (int c = 0; c < pol.chain.m_count; ++c) {
        const int p = pol.chain.m_array[c];
        const int at = p >= 0 && p < src.elemI.m_count ? src.elemI.m_array[p] : -1;
        if (at < 0 || at >= used.m_count || !used.m_array[at]) return false;
    }
    return true;
}

// Whether the grids took every face of the read and every point read lies on one of them: then
// the whole read goes at once, without asking point by point who else still uses it.
bool TakesWholeRead(const Polys& src, const Elements& e, const DynamicArray<int>& done)
{
    if (done.m_count != e.PolCount() || done.m_count != src.pols.Count()) return false;
    DynamicArray<bool> seen;
    seen.ReAlloc(done.m_count);
    if (seen.m_count != done.m_count) return false;
    for (int k = 0; k < seen.m_count; ++k) seen.m_array[k] = false;
    for (int k = 0; k < done.m_count; ++k) {
        const int i = done.m_array[k];
        if (i < 0 || i >= seen.m_count || seen.m_array[i]) return false;
        seen.m_array[i] = true;
    }
    for (int i = 0, n = e.PntCount(); i < n; ++i)
        if (e.pntElems.Count(i) <= 0) return false;
    return true;
}

// The faces in done removed, their points with them where no written net holds them.
void RemoveFaces(LwElements& e, const Polys& src, const DynamicArray<int>& done, const DynamicArray<bool>& used,
                 bool allUsed)
{
    if (TakesWholeRead(src, e, done)) {
        if (!allUsed) {
            e.RemoveAll();
            return;
        }
        for (int p = 0, n = e.PolCount(); p < n; ++p) e.RemovePolygon(p);
        return;
    }
    for (int k = 0; k < done.m_count; ++k) {
        const int i = done.m_array[k];
        const Pol* pol = i >= 0 && i < src.pols.Count() ? src.pols[i] : nullptr;
        if (!pol) continue;
        if (CornersKept(*pol, src.pnts, used)) e.RemovePolygon(pol->elemI);
        else e.Remove(pol->elemI);
    }
}

const char* BuildQuadNurbs(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap) return nullptr;
    d->elements->Bind(op);
    Polys& src = d->snap->m_polys;
    if (d->elements->CheckDirty()) {
        d->snap->ResetGeom();
        d->elements->AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
        src.AddFromElem(true, true, false, false);
        src.polTopo.AllocPntPolI();
    }
    const OPTIONS* o = options.Obj();
    Wrap* wrap = lw_wrap.Obj();
    if (d->armed != 1 || !o || !wrap) return nullptr;
    d->elements->BuildBegin(*wrap);
    Polys target(*d->elements);
    DynamicArray<int> done;
    const bool interpolate = o->quadNurbsConversionMode != 0;
    MakeSurfaces(src, target, interpolate, done);
    // The surfaces first, then only the faces they replace, so no point is left unused.
    DynamicArray<bool> used;
    const bool allUsed =
        WriteSurfaces(*d->elements, target.surfs, interpolate ? target.pnts : src.pnts, src.pnts, used);
    RemoveFaces(*d->elements, src, done, used, allUsed);
    return nullptr;
}

void EndQuadNurbs(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    d->armed = 0;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneQuadNurbs, &DrawQuadNurbs, &HelpQuadNurbs, &DirtyQuadNurbs, nullptr,
                       nullptr,        nullptr,        nullptr,        &DownQuadNurbs,  nullptr,
                       nullptr,        nullptr,        &PanelQuadNurbs};
}  // namespace

int Activate_q_QuadNurbsTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestQuadNurbs, &BuildQuadNurbs, &EndQuadNurbs);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (!d->snap) {
        DoneQuadNurbs(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->armed = 1;
    d->test = kLwTestUpdate;
    return 0;
}
