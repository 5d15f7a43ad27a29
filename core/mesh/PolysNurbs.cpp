// NURBS surfaces in a mesh: conversions between polygons and free-form surfaces, merging of
// coplanar surface groups (CoplanarMerge), thickening, hole loops and the export of what lies on a
// plane.
#include <algorithm>
#include <cmath>
#include <new>

#include "core/curves/CutCurve.h"
#include "core/curves/Elements.h"
#include "core/foundation/ArrayFunction.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/sort/Compiler.h"
#include "core/sort/Sort.h"

namespace {

using V3 = Vec3<double>;
using V4 = Vec4<double>;

// A flag per entry, all set to value; false when the block cannot be had.
bool Flags(DynamicArray<bool>& f, int n, bool value)
{
    f.m_count = 0;
    if (n <= 0) return true;
    f.ReAlloc(n);
    if (f.m_count != n) return false;
    for (int k = 0; k < n; ++k) f[k] = value;
    return true;
}

bool Ints(DynamicArray<int>& a, int n, int value)
{
    a.m_count = 0;
    if (n <= 0) return true;
    a.ReAlloc(n);
    if (a.m_count != n) return false;
    for (int k = 0; k < n; ++k) a[k] = value;
    return true;
}

bool IsSet(const SurfEdgI* e)
{
    return e && e->surf >= 0 && e->ih >= 0 && e->edg >= 0 && (e->order == ORDER_FWD || e->order == ORDER_REV);
}

// Curve a lies inside closed curve b seen along Z: a's first point is inside b's region.
bool IsCurveInside(const NurbsCurve<double>& a, NurbsCurve<double>& b, double tol)
{
    if (a.segs.Count() == 0 || !a.segs[0] || a.segs[0]->Count() < 1) return false;
    V3 p;
    a.segs[0]->CalcPnt(p, a.segs[0]->StartT());
    CutCurve<double> cut(b);
    return cut.IsPntInsideBB(p, static_cast<e_PAxis>(2), tol);
}

bool BoxesOverlapXY(const BBox<double, false>& a, const BBox<double, false>& b, double tol)
{
    return !(a.min.x - tol > b.max.x || b.min.x - tol > a.max.x || a.min.y - tol > b.max.y || b.min.y - tol > a.max.y);
}

bool BoxesEqual(const BBox<double, false>& a, const BBox<double, false>& b) { return a.min == b.min && a.max == b.max; }

// Inside-test of curve a in b with the box filter of the hole search.
bool IsHoleInside(const NurbsCurve<double>& a, NurbsCurve<double>& b, double tol)
{
    if (!a.box.IsValid() || !b.box.IsValid()) return false;
    if (!BoxesOverlapXY(a.box, b.box, tol) || BoxesEqual(a.box, b.box)) return false;
    return IsCurveInside(a, b, tol);
}

// Rebuilds both per-point lists and the unique edges of the surface topology.
void RebuildSurfTopo(SurfTopoD& topo)
{
    topo.Reset();
    topo.AllocPntSurfI();
    topo.AllocEdges();
}

}  // namespace

// ---- polygons and free-form surfaces ------------------------------------------------------

void Polys::PolysToFSurf(DynamicArray<int>* newSurfs)
{
    AllocMissing2D();
    ReAllocEdgSeg();
    if (surfTopo.pntSurfI.Count() != pnts.Count()) {
        surfTopo.pntSurfI.Reset();
        surfTopo.AllocPntSurfI();
    }
    if (surfTopo.pntEdgI.Count() != pnts.Count()) {
        surfTopo.pntEdgI.Reset();
        surfTopo.edges.m_count = 0;
        surfTopo.AllocEdges();
    }
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol* p = pols[i];
        if (!p || p->chain.m_count <= 2) continue;
        FSurf* s = new (std::nothrow) FSurf(pnts);
        if (!s) return NoteAllocFailure();
        s->SetElemSketchMat(p->elemI, p->sketchColor, p->matI);
        s->AllocPolygon(*p, surfTopo);
        // The area's normal, not the first corner's: a reflex first corner points the other way.
        const V3 n = CalcNewellSum(pnts.pos.m_array, p->chain.m_array, p->chain.m_count);
        if (n.Length() > 0) s->AlignSurf(n);
        const int at = surfs.Count();
        surfs.Move(s, pols.Count());
        if (surfs.Count() == at) return;
        surfTopo.AddSurfPntSurfI(at);
        surfTopo.AddSurfEdges(at);
        if (newSurfs) newSurfs->Add(at, pols.Count());
    }
}

void Polys::PrepareFreeze(Container<DynamicArray<int>>& table)
{
    ReAllocEdgSeg();
    // Freezing finds shared edges through the topology: it is built when it does not fit the points.
    if (surfTopo.pntSurfI.Count() != pnts.Count() || surfTopo.pntEdgI.Count() != pnts.Count())
        RebuildSurfTopo(surfTopo);
    for (int k = 0; k < surfTopo.EdgCount(); ++k)
        table.Move(new (std::nothrow) DynamicArray<int>(), surfTopo.EdgCount());
}

void Polys::SurfToPolys(int spanDivs)
{
    if (surfs.Count() == 0) return;
    Container<DynamicArray<int>> table;
    PrepareFreeze(table);
    const int before = pols.Count();
    for (int s = 0; s < surfs.Count(); ++s)
        if (surfs[s]) surfs[s]->Freeze(pols, pnts, table, surfTopo, spanDivs);
    // Polygon i keeps UV chain i.
    for (int p = before; p < pols.Count(); ++p) {
        if (pols[p]) {
            pols[p]->pnts = &pnts;
            RefreshPolBox(*pols[p]);
        }
        uvMaps.AddEmptyUVPol(pols[p] ? pols[p]->chain.m_count : 0, pols.Count() - before);
    }
}

void Polys::FreezeToCells(FrozenCells& f, int spanDivs)
{
    if (surfs.Count() == 0) return;
    Container<DynamicArray<int>> table;
    // Freezing reads the topology's unique edges alone: where those fit the points, missing
    // per-point surface lists are not built.
    if (surfTopo.pntSurfI.Count() != pnts.Count() && surfTopo.pntEdgI.Count() == pnts.Count()) {
        ReAllocEdgSeg();
        for (int k = 0; k < surfTopo.EdgCount(); ++k)
            table.Move(new (std::nothrow) DynamicArray<int>(), surfTopo.EdgCount());
    } else {
        PrepareFreeze(table);
    }
    const int before = pols.Count();
    const auto slot = [&f](int v, int grow) { f.slots.Add(v, std::max(grow, f.slots.m_count / 2)); };
    for (int p = 0; p < before; ++p) slot(p, before);
    NSurf::FreezeWork work;
    for (int s = 0; s < surfs.Count(); ++s) {
        const Surf* surf = surfs[s];
        if (!surf) continue;
        if (surf->IsNSurf()) {
            const int had = f.corners.m_count / 4;
            static_cast<const NSurf*>(surf)->FreezeCells(f.corners, pnts, table, surfTopo, spanDivs, work);
            const int made = f.corners.m_count / 4 - had;
            bool quads = made > 0 && made == (work.grid.nRows - 1) * (work.grid.nCols - 1);
            for (int k = had; k < had + made; ++k) {
                f.surf.Add(s, std::max(16, f.surf.m_count / 2));
                slot(-1 - k, 16);
                quads = quads && f.corners[4 * k + 3] >= 0;
            }
            if (quads)
                for (const int v : {had, made, work.grid.nRows, work.grid.nCols})
                    f.grids.Add(v, std::max(64, f.grids.m_count / 2));
        } else {
            const int had = pols.Count();
            surf->Freeze(pols, pnts, table, surfTopo, spanDivs);
            for (int p = had; p < pols.Count(); ++p) slot(p, 16);
        }
    }
    for (int p = before; p < pols.Count(); ++p)
        if (pols[p]) {
            pols[p]->pnts = &pnts;
            RefreshPolBox(*pols[p]);
        }
}

Pol* Polys::CellPol(const FrozenCells& f, int k)
{
    const int* q = f.corners.m_array + 4 * k;
    const Surf* s = surfs[f.surf[k]];
    Pol* pol = new (std::nothrow) Pol(pnts, q, q[3] < 0 ? 3 : 4);
    if (!pol) return nullptr;
    pol->SetElemSketchMat(s->elem, s->sketch, s->mat, 0);
    pol->pnts = &pnts;
    RefreshPolBox(*pol);
    return pol;
}

// A cell that gets no polygon for want of memory is left out, the others placed all the same.
bool Polys::PlaceSlots(const FrozenCells& f, Container<Pol>* premerged, const DynamicArray<unsigned char>* skip)
{
    Container<Pol> placed;
    placed.ReAllocMem(f.slots.m_count);
    if (placed.Capacity() < f.slots.m_count) return false;
    bool ok = true;
    for (int i = 0; i < f.slots.m_count; ++i) {
        const int v = f.slots[i];
        Pol* p = nullptr;
        if (v >= 0) {
            p = pols.m_array[v];
            pols.m_array[v] = nullptr;
            placed.Move(p, 1);
            continue;
        } else if (premerged && premerged->m_array[i]) {
            p = premerged->m_array[i];
            premerged->m_array[i] = nullptr;
        } else if (!skip || !skip->m_array[i]) {
            p = CellPol(f, -1 - v);
            ok = ok && p;
        }
        if (p) placed.Move(p, 1);
    }
    pols.Swap(placed);
    return ok;
}

bool Polys::FSurfToPolys()
{
    bool any = false;
    const int nS = surfs.Count();
    DynamicArray<int> outline;        // one loop's points, reused
    VectorArray<V3, double> sampled;  // the loop's points of the normal's test, reused
    // The converted surfaces are deleted after the loop, on every way out: the new polygons then
    // lie together on the heap instead of in the gaps each deletion leaves, which the reduction
    // that usually follows reads much faster.
    struct Gone {
        DynamicArray<Surf*> list;
        ~Gone()
        {
            for (int k = 0; k < list.m_count; ++k) delete list.m_array[k];
        }
    } gone;
    gone.list.ReAllocMem(nS);
    const bool defer = gone.list.m_capacity >= nS;
    for (int s = 0; s < nS; ++s) {
        Surf* surf = surfs[s];
        if (!surf || !surf->IsFSurf() || !surf->IsLinear()) continue;
        const FSurf& f = static_cast<const FSurf&>(*surf);
        V3 n(0, 0, 0);
        const bool hasNormal = f.CalcNorm(n, sampled);
        Pol* p = nullptr;
        if (f.loops.Count() == 1) {
            // Without holes: the chain alone, its 2D form only when no alignment drops it again.
            p = new (std::nothrow) Pol(pnts);
            if (!p) {
                NoteAllocFailure();
                return any;
            }
            outline.m_count = 0;
            f.ExportPnt(outline, 0);
            if (p->AllocPol(outline) && !hasNormal) p->Alloc2d();
        } else {
            Container<DynamicArray<int>> loops;
            f.ExportPnt(loops);
            p = new (std::nothrow) Pol(pnts, loops, 1e-10);
            if (!p) return any;
        }
        if (p->chain.m_count < 3) {
            delete p;
            continue;  // nothing to hold the surface: it stays
        }
        p->SetElemSketchMat(f.elem, f.sketch, f.mat, -1);
        if (hasNormal) p->AlignPol(n);
        RefreshPolBox(*p);
        const int at = pols.Count();
        pols.Move(p, nS);
        if (pols.Count() == at) return any;
        uvMaps.AddEmptyUVPol(p->chain.m_count, nS);
        if (defer) {
            surfs.m_array[s] = nullptr;
            gone.list.m_array[gone.list.m_count++] = surf;
        } else {
            SetNullInCont(surfs.m_array, surfs.m_count, s);
        }
        any = true;
    }
    ShrinkPolNull();
    ShrinkContNull(surfs.m_array, surfs.m_count);
    return any;
}

namespace {

bool IsClamped(const BKnot<double>& k) { return k.degree >= 1 && k.Count() >= 2 * (k.degree + 1) && k.IsClamped(); }

// Whether NSurf::IsFlat(tol) surely answers false for the clamped net b: it measures the points from
// the tangent plane at the first corner, whose normal lies along the cross product of the first
// legs there (both of nonzero length, a first span of each direction long, positive weights); a
// point off that plane by more than tol and a margin far above the rounding of either normal is
// off IsFlat's plane too, and a point without a pool position fails IsFlat as well. False (ask
// IsFlat) in every other case.
bool SurelyCurved(const NurbsSurface<double>& b, double tol)
{
    const GridArray<V4>& w = b.Pw;
    const GridArray<int>& g = b.pntIdx;
    const int p = b.knotU.degree, q = b.knotV.degree;
    if (w.nRows < 2 || w.nCols < 2 || g.nRows != w.nRows || g.nCols != w.nCols) return false;
    if (!(b.knotU[p + 1] > b.knotU[p]) || !(b.knotV[q + 1] > b.knotV[q])) return false;
    const V4 &h0 = w.rows[0][0], &hu = w.rows[1][0], &hv = w.rows[0][1];
    if (!(h0.w > 0) || !(hu.w > 0) || !(hv.w > 0)) return false;
    const V3 o = h0.Cartesian(), a = hu.Cartesian() - o, c = hv.Cartesian() - o;
    const double la = a.Length(), lc = c.Length();
    V3 n = c.Cross(a);
    const double ln = n.Length();
    if (!(la > 0) || !(lc > 0) || !(ln > 1e-6 * la * lc) || !std::isfinite(ln)) return false;
    n = n * (1 / ln);
    const VectorArray<V3, double>& pos = b.pnts->pos;
    double off = 0, reach = 0;
    for (int i = 0; i < g.nRows; ++i)
        for (int j = 0; j < g.nCols; ++j) {
            const int k = g.rows[i][j];
            if (k < 0 || k >= b.pnts->Count()) return true;
            const V3 d = pos[k] - o;
            off = std::max(off, std::fabs(d.Dot(n)));
            reach = std::max(reach, d.Length());
        }
    const double big = std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z), reach});
    const double margin = 1e-10 * (big + big * big / std::min(la, lc));
    return std::isfinite(off) && std::isfinite(margin) && off > tol + margin;
}

}  // namespace

void Polys::NSurfToFSurf(double tol)
{
    bool any = false;
    const int nS = surfs.Count();
    for (int s = 0; s < nS; ++s) {
        Surf* surf = surfs[s];
        if (!surf || !surf->IsNSurf()) continue;
        NSurf& ns = static_cast<NSurf&>(*surf);
        const NurbsSurface<double>* body = ns.surface.Obj();
        // Only clamped nets turn: those are tested first, and the plainly curved ones never measured.
        if (!body || !IsClamped(body->knotU) || !IsClamped(body->knotV) || SurelyCurved(*body, tol) || !ns.IsFlat(tol))
            continue;
        ns.ReAllocEdgSeg();
        V3 n(0, 0, 0);
        const bool hasNormal = ns.CalcNorm(n);
        FSurf* f = new (std::nothrow) FSurf(pnts);
        if (!f) return;
        f->CopyAttributes(ns);
        NurbsCurve<double>* loop = f->AddEmptyCurM(1);
        if (loop) {
            const Container<BaseSegment<double>>& edges = ns[0];
            for (int e = 0; e < edges.Count(); ++e)
                if (edges[e] && !edges[e]->IsSingularPnt()) loop->MoveSegBB(edges[e]->Clone(), false, true, 4);
            loop->RefreshBox();
        }
        if (!loop || loop->segs.Count() == 0) {
            delete f;
            continue;
        }
        if (hasNormal) f->AlignSurf(n);
        const int at = surfs.Count();
        surfs.Move(f, nS);
        if (surfs.Count() == at) return;
        SetNullInCont(surfs.m_array, surfs.m_count, s);
        any = true;
    }
    if (!any) return;
    ShrinkContNull(surfs.m_array, surfs.m_count);
    ReAllocEdgSeg();
    RebuildSurfTopo(surfTopo);
}

// ---- merging coplanar surfaces -------------------------------------------------------------

namespace {

// The merge of ReduceNurbs: each selected seed grows over its edges into a group (neighbours
// selected in the host and facing within the angle); the group's boundary edges are walked into
// closed loops, which become one free-form surface of out.
class CoplanarMerge {
public:
    CoplanarMerge(const Polys& src, Polys& out, DynamicArray<int>& used, bool grow, double angleTol, double flatTol)
        : m_src(src),
          m_topo(src.surfTopo),
          m_out(out),
          m_used(used),
          m_grow(grow),
          m_angleTol(angleTol),
          m_flatTol(flatTol),
          m_nS(src.surfs.Count()),
          m_nE(src.surfTopo.EdgCount())
    {
    }

    // Out's points and the work tables; false when memory is short.
    bool Prepare()
    {
        m_out.pnts = m_src.pnts;
        if (!Ints(m_group, m_nS, -1)) return false;
        for (int k = 0; k < m_nE; ++k) m_table.Move(new (std::nothrow) SurfEdgI(), m_nE);
        if (m_table.Count() != m_nE) return false;
        for (int k = 0; k < m_nE; ++k)
            if (!m_table[k]) return false;
        return true;
    }

    // A group and its merged surface per selected seed not yet grouped; false when memory is short.
    bool MergeGroups(const DynamicArray<int>& sel)
    {
        for (int i = 0; i < sel.m_count; ++i) {
            const int s = sel[i];
            if (s < 0 || s >= m_nS || !m_src.surfs[s] || m_group[s] != -1) continue;
            const Surf& seed = *m_src.surfs[s];
            if (!seed.IsFSurf() && !(seed.IsNSurf() && seed.IsFlat(m_flatTol))) continue;
            V3 n(0, 0, 0);
            CSys<double> C;
            if (!seed.CalcNorm(n) || !seed.CalcCSys(C)) continue;
            const int g = m_groups++;
            m_group[s] = g;
            DynamicArray<int>* walk = new (std::nothrow) DynamicArray<int>();
            if (!walk || !m_members.Move(walk, sel.m_count)) return false;
            walk->Add(s, 4);
            DynamicArray<int> boundary;
            for (int w = 0; w < walk->m_count; ++w) WalkEdges(boundary, *walk, (*walk)[w], g, n);
            for (int w = 0; w < walk->m_count; ++w) m_used.Add((*walk)[w], walk->m_count);
            Container<NurbsCurve<double>> loops;
            if (!BoundaryLoops(loops, boundary)) return false;
            if (loops.Count() == 0) continue;
            if (!AddMerged(loops, seed, C, n)) return false;
        }
        return true;
    }

    // Free points: where one merged outline just passes through. False when memory is short.
    bool FindFreePoints()
    {
        const int nP = m_src.pnts.Count();
        DynamicArray<bool> seen;
        if (!Flags(m_keep, nP, true) || !Flags(seen, nP, false)) return false;
        for (int gI = 0; gI < m_members.Count(); ++gI) {
            const DynamicArray<int>& walk = *m_members[gI];
            for (int w = 0; w < walk.m_count; ++w) {
                const Surf& ms = *m_src.surfs[walk[w]];
                for (int ih = 0; ih < ms.IhCount(); ++ih)
                    for (int e = 0; e < ms.EdgCount(ih); ++e) {
                        if (!ms.IsEdgOuterNotSing(ih, e)) continue;
                        const BaseSegment<double>* seg = ms[ih][e];
                        if (!seg || seg->Count() < 1) continue;
                        const int p = (*seg)[0];
                        if (p < 0 || p >= nP || seen[p]) continue;
                        seen[p] = true;
                        if (PassesThrough(p)) m_keep[p] = false;
                    }
            }
        }
        return true;
    }

    // The merged surfaces lose their free points where the outline runs straight on.
    void ReduceMergedLines()
    {
        for (int s = 0; s < m_out.surfs.Count(); ++s) {
            Surf* surf = m_out.surfs[s];
            if (!surf || !surf->IsFSurf()) continue;
            FSurf& f = static_cast<FSurf&>(*surf);
            V3 n(0, 0, 0);
            const bool hasNormal = f.CalcNorm(n);
            for (int l = 0; l < f.loops.Count(); ++l)
                if (f.loops[l]) f.loops[l]->ReduceLines(m_keep, m_angleTol);
            if (hasNormal) f.AlignSurf(n);
        }
    }

    // Ungrouped free-form surfaces that reduce are replaced too.
    void ReplaceReducible()
    {
        for (int s = 0; s < m_nS; ++s) {
            const Surf* surf = m_src.surfs[s];
            if (!surf || !surf->IsFSurf() || m_group[s] != -1) continue;
            const FSurf& f = static_cast<const FSurf&>(*surf);
            bool reducible = false;
            for (int l = 0; l < f.loops.Count() && !reducible; ++l)
                reducible = f.loops[l] && f.loops[l]->CheckReduceLines(m_keep, m_angleTol);
            if (!reducible) continue;
            FSurf* c = static_cast<FSurf*>(f.Clone(m_out.pnts));
            if (!c) continue;
            V3 n(0, 0, 0);
            const bool hasNormal = f.CalcNorm(n);
            for (int l = 0; l < c->loops.Count(); ++l)
                if (c->loops[l]) c->loops[l]->ReduceLines(m_keep, m_angleTol);
            if (hasNormal) c->AlignSurf(n);
            m_used.Add(s, 4);
            m_out.surfs.Move(c, 4);
        }
    }

private:
    const Polys& m_src;
    const SurfTopoD& m_topo;
    Polys& m_out;
    DynamicArray<int>& m_used;
    const bool m_grow;
    const double m_angleTol, m_flatTol;
    const int m_nS, m_nE;
    int m_groups = 0;
    DynamicArray<int> m_group;               // per surface its group, -1 none
    Container<SurfEdgI> m_table;             // per unique edge the group's surface edge on it, once found
    Container<DynamicArray<int>> m_members;  // per group, its surfaces in walk order
    DynamicArray<bool> m_keep;               // per point: not a free point

    // Edge e of loop ih of member m leads inside group g: to a member, or to a selected neighbour facing
    // within the angle of n, which joins the walk.
    bool LeadsInside(DynamicArray<int>& walk, int m, int ih, int e, int g, const V3& n)
    {
        DynamicArray<SurfEdgI> inc;
        m_topo.SurfEdgIncidNurbs(inc, m, ih, e, false);
        if (inc.m_count != 1) return false;
        const int b = inc[0].surf;
        if (b < 0 || b >= m_nS || !m_src.surfs[b]) return false;
        if (m_group[b] == g) return true;
        if (m_group[b] != -1 || !m_src.elem || !m_src.elem->IsElemSel(m_src.surfs[b]->elem)) return false;
        V3 nb(0, 0, 0);
        if (!m_src.surfs[b]->CalcNorm(nb)) return false;
        const double a = n.Angle(nb);
        if (!(a >= 0 && a < m_angleTol)) return false;
        m_group[b] = g;
        walk.Add(b, 4);
        return true;
    }

    // Member m's outer edges: into the group (growing) or onto the boundary, each filed in the table.
    void WalkEdges(DynamicArray<int>& boundary, DynamicArray<int>& walk, int m, int g, const V3& n)
    {
        const Surf& ms = *m_src.surfs[m];
        for (int ih = 0; ih < ms.IhCount(); ++ih)
            for (int e = 0; e < ms.EdgCount(ih); ++e) {
                if (!ms.IsEdgOuterNotSing(ih, e)) continue;
                if (m_grow && LeadsInside(walk, m, ih, e, g, n)) continue;
                const BaseSegment<double>* seg = ms[ih][e];
                if (!seg) continue;
                const IdxItem<e_Order> u = m_topo.FindEdg(*seg);
                if (u.index < 0 || u.index >= m_nE) continue;
                boundary.Add(u.index, 8);
                *m_table[u.index] = SurfEdgI{m, ih, e, u.value};
            }
    }

    // The boundary edges from u0 on, one after another around the group; true when they close at u0
    // in the direction they started.
    bool WalkPath(DynamicArray<IdxItem<e_Order>>& path, int u0, int limit)
    {
        path.m_count = 0;
        const IdxItem<e_Order> start{u0, ORDER_FWD};
        path.Add(start, 8);
        IdxItem<e_Order> cur = start;
        while (path.m_count < limit + 1) {
            const IdxItem<e_Order> next = m_topo.CalcNextGrEdg(cur, m_table, m_group);
            if (next.index < 0) return false;
            if (next.index == u0) return next.value == start.value;
            if (path.m_count >= limit) return false;
            path.Add(next, 8);
            cur = next;
        }
        return false;
    }

    // A closed path as a curve of out's points; false when memory is short.
    bool AddLoop(Container<NurbsCurve<double>>& loops, const DynamicArray<IdxItem<e_Order>>& path)
    {
        NurbsCurve<double>* loop = new (std::nothrow) NurbsCurve<double>(m_out.pnts);
        if (!loop) return false;
        for (int j = 0; j < path.m_count; ++j) {
            SObject<BaseSegment<double>> seg;
            m_topo.ExportEdgNSeg(seg, path[j]);
            if (seg) loop->MoveSegBB(seg.ExcludeObj(), false, true, path.m_count);
        }
        loop->RefreshBox();
        if (loop->segs.Count() > 0) loops.Move(loop, 4);
        else delete loop;
        return true;
    }

    // The boundary loops of the group whose edges are in boundary; false when memory is short.
    bool BoundaryLoops(Container<NurbsCurve<double>>& loops, DynamicArray<int>& boundary)
    {
        if (boundary.m_count > 1) SortArray(boundary.m_array, 0, boundary.m_count - 1);
        DynamicArray<IdxItem<e_Order>> path;
        for (int k = 0; k < boundary.m_count; ++k) {
            const int u0 = boundary[k];
            if (!IsSet(m_table[u0])) continue;
            if (WalkPath(path, u0, boundary.m_count) && !AddLoop(loops, path)) return false;
            // A walk that does not close makes no loop; its edges are not started from again.
            for (int j = 0; j < path.m_count; ++j) *m_table[path[j].index] = SurfEdgI{};
        }
        return true;
    }

    // The loops (the outer one first) as a free-form surface of out with the seed's attributes,
    // facing n; false when memory is short.
    bool AddMerged(Container<NurbsCurve<double>>& loops, const Surf& seed, const CSys<double>& C, const V3& n)
    {
        FSurf* f = new (std::nothrow) FSurf(m_out.pnts);
        if (!f) return false;
        f->CopyAttributes(seed);
        DynamicArray<BBox2D<double, false>> boxes;
        for (int l = 0; l < loops.Count(); ++l) {
            BBox2D<double, false> b;
            loops[l]->Box2DFit(b, C);
            boxes.Add(b, loops.Count());
        }
        const int outer = BBox2D<double, false>::FindIsland(boxes);
        if (outer > 0 && outer < loops.Count()) {
            NurbsCurve<double>* t = loops.m_array[0];
            loops.m_array[0] = loops.m_array[outer];
            loops.m_array[outer] = t;
        }
        for (int l = 0; l < loops.Count(); ++l) {
            f->loops.Move(loops.m_array[l], loops.Count());
            loops.m_array[l] = nullptr;
        }
        loops.m_count = 0;
        f->AlignSurf(n);
        m_out.surfs.Move(f, 4);
        return true;
    }

    // Point p lies on exactly two edges that are not inside one group.
    bool PassesThrough(int p) const
    {
        DynamicArray<IdxItem<e_Order>> at;
        m_topo.PntIncidEdg(at, p, -1);
        int counted = 0;
        for (int k = 0; k < at.m_count; ++k) {
            DynamicArray<SurfEdgI> inc;
            m_topo.EdgPntIncidNurbs(inc, m_topo.Edg(at[k].index));
            const bool inner =
                inc.m_count == 2 && m_group[inc[0].surf] >= 0 && m_group[inc[0].surf] == m_group[inc[1].surf];
            if (!inner) ++counted;
        }
        return counted == 2;
    }
};

}  // namespace

void Polys::ReduceNurbs(Polys& out, DynamicArray<int>& used, const DynamicArray<int>& sel, const DynamicArray<bool>&,
                        bool grow, bool reduceLines, double angleTol, double flatTol) const
{
    KALDO_ASSERT(IsSurfTopoCurrent(true), "ReduceNurbs needs current surface topology");
    if (sel.m_count == 0) return;
    CoplanarMerge merge(*this, out, used, grow, angleTol, flatTol);
    if (!merge.Prepare() || !merge.MergeGroups(sel) || !merge.FindFreePoints()) return;
    if (reduceLines) merge.ReduceMergedLines();
    merge.ReplaceReducible();
}

void Polys::SubDivideNurbs(Polys& out, DynamicArray<int>& divided, int n, double tol)
{
    pnts.IniRemap();
    if (surfs.Count() == 0) return;
    Container<Container<NurbsSegment<double>>> table;
    for (int k = 0; k < surfTopo.EdgCount(); ++k)
        table.Move(new (std::nothrow) Container<NurbsSegment<double>>(), surfTopo.EdgCount());
    for (int s = 0; s < surfs.Count(); ++s) {
        Surf* surf = surfs[s];
        if (!surf) continue;
        const int divs = elem && elem->IsElemSel(surf->elem) ? n : 1;
        if (surf->SubDivide(out.surfs, out.pnts, table, surfTopo, divs, tol, 4)) divided.Add(s, 4);
    }
}

// ---- thickening ------------------------------------------------------------------------------

namespace {

// Every point the normals and the thickening of a surface read: the points of its loops' pieces,
// a patch's whole net.
void ReachedPnts(const Surf& s, DynamicArray<int>& out)
{
    if (s.IsNSurf()) {
        const NurbsSurface<double>* n = static_cast<const NSurf&>(s).surface.Obj();
        if (!n) return;
        for (int u = 0; u < n->pntIdx.nRows; ++u)
            for (int v = 0; v < n->pntIdx.nCols; ++v) out.Add(n->pntIdx.rows[u][v], out.m_count + 16);
        return;
    }
    for (int ih = 0; ih < s.IhCount(); ++ih) {
        const Container<BaseSegment<double>>& segs = s[ih];
        for (int k = 0; k < segs.Count(); ++k)
            if (const BaseSegment<double>* seg = segs[k])
                for (int l = 0; l < seg->Count(); ++l) out.Add((*seg)[l], out.m_count + 16);
    }
}

// The work's tables fitted to the points' count, nS surfaces and nE edges, all reset (a point's
// ray its position without a direction); false when memory is short. Tables already of those
// sizes are kept: every call leaves them reset.
bool FitExtrudeWork(Polys::ExtrudeWork& w, const SurfPoints& pnts, int nS, int nE)
{
    const int nP = pnts.Count();
    if (w.sel.m_count != nS && !Flags(w.sel, nS, false)) return false;
    if (w.perPnt.Count() != nP || w.rays.m_count != nP) {
        w.perPnt.ResetMem();
        w.perPnt.ReAllocMem(nP);
        for (int p = 0; p < nP; ++p) w.perPnt.Move(new (std::nothrow) Container<Pair<SurfPntI, BRay<double>>>(), nP);
        w.rays.m_count = 0;
        if (nP > 0) w.rays.ReAlloc(nP);
        if (w.perPnt.Count() != nP || w.rays.m_count != nP) return false;
        for (int p = 0; p < nP; ++p) w.rays[p] = BRay<double>(pnts.pos[p], V3(0, 0, 0));
    }
    if (w.sides.Count() != nE) {
        w.sides.AllocNull(nE);
        if (w.sides.Count() != nE) return false;
    }
    return true;
}

}  // namespace

void Polys::ExtrudeNurbs(Polys& out, DynamicArray<int>& pntMap, DynamicArray<int>& list, e_ThicknessMode mode,
                         double thickness) const
{
    ExtrudeWork work;
    ExtrudeNurbs(out, pntMap, list, mode, thickness, work);
}

void Polys::ExtrudeNurbs(Polys& out, DynamicArray<int>& pntMap, DynamicArray<int>& list, e_ThicknessMode mode,
                         double thickness, ExtrudeWork& work) const
{
    KALDO_ASSERT(IsSurfTopoCurrent(true), "ExtrudeNurbs needs current surface topology");
    if (std::fabs(thickness) < 1e-10) return;
    const int nS = surfs.Count();
    if (list.m_count == 0)
        for (int s = 0; s < nS; ++s)
            if (surfs[s]) list.Add(s, nS);
    const int nP = pnts.Count();
    if (!FitExtrudeWork(work, pnts, nS, surfTopo.EdgCount())) return;
    DynamicArray<bool>& sel = work.sel;
    Container<Container<Pair<SurfPntI, BRay<double>>>>& perPnt = work.perPnt;
    DynamicArray<BRay<double>>& rays = work.rays;
    Container<BaseSegment<double>>& sides = work.sides;
    DynamicArray<int>& reached = work.reached;
    reached.m_count = 0;
    for (int i = 0; i < list.m_count; ++i) {
        const int s = list[i];
        if (s < 0 || s >= nS) continue;
        sel[s] = true;
        if (surfs[s]) ReachedPnts(*surfs[s], reached);
    }
    for (int i = 0; i < list.m_count; ++i) {
        const int s = list[i];
        if (s >= 0 && s < nS && surfs[s]) surfs[s]->CalcIsoPntNorm(perPnt, s);
    }
    // The rest keep their positions without a direction.
    for (int k = 0; k < reached.m_count; ++k) {
        const int p = reached[k];
        if (p < 0 || p >= nP) continue;
        rays[p] = BRay<double>(pnts.pos[p], V3(0, 0, 0));
        if (perPnt[p]) surfTopo.CalcPntObjNorm(rays[p], *perPnt[p], 0);
    }
    FitRemapTable(pntMap, nP);
    // Room at once for a top, a wall per edge and a cap of each surface, out's list grown by half
    // its size at least: the surfaces add themselves a few at a time, a call after a call.
    int room = 0;
    for (int i = 0; i < list.m_count; ++i)
        if (list[i] >= 0 && list[i] < nS && surfs[list[i]])
            for (int ih = 0; ih < surfs[list[i]]->IhCount(); ++ih) room += (*surfs[list[i]])[ih].Count();
    room += 2 * list.m_count;
    if (out.surfs.Capacity() - out.surfs.Count() < room)
        out.surfs.ReAllocMem(out.surfs.Count() + std::max(room, out.surfs.Count() / 2));

    DynamicArray<int> added;
    bool ok = true;
    for (int i = 0; i < list.m_count; ++i) {
        const int s = list[i];
        if (s < 0 || s >= nS || !surfs[s]) continue;
        const int before = out.surfs.Count();
        if (!surfs[s]->Extrude(out.surfs, out.pnts, pntMap, sides, surfTopo, sel, rays, thickness, list.m_count))
            ok = false;
        for (int k = before; k < out.surfs.Count(); ++k) added.Add(k, 8);
    }
    // The tables back as they were: the surfaces' edges, the points' normals, the selection.
    for (int i = 0; i < list.m_count; ++i) {
        const int s = list[i];
        if (s < 0 || s >= nS) continue;
        sel[s] = false;
        if (!surfs[s]) continue;
        for (int ih = 0; ih < surfs[s]->IhCount(); ++ih) {
            const Container<BaseSegment<double>>& segs = (*surfs[s])[ih];
            for (int k = 0; k < segs.Count(); ++k) {
                const int e = segs[k] ? surfTopo.FindEdg(*segs[k]).index : -1;
                if (e < 0 || e >= sides.Count() || !sides[e]) continue;
                delete sides[e];
                sides.ArrayM()[e] = nullptr;
            }
        }
    }
    for (int k = 0; k < reached.m_count; ++k) {
        const int p = reached[k];
        if (p < 0 || p >= nP) continue;
        if (perPnt[p]) perPnt[p]->Reset();
        rays[p] = BRay<double>(pnts.pos[p], V3(0, 0, 0));
    }
    reached.m_count = 0;
    if (mode == THICKNESS_WALLS) return;
    if (mode == THICKNESS_CAPS_ALWAYS) ok = true;
    if (!ok) return;
    if (thickness < 0)
        for (int k = 0; k < added.m_count; ++k)
            if (out.surfs[added[k]]) out.surfs[added[k]]->FlipSurf();
    for (int i = 0; i < list.m_count; ++i) {
        const int s = list[i];
        if (s < 0 || s >= nS || !surfs[s]) continue;
        Surf* cap = surfs[s]->Clone(out.pnts);
        if (!cap) continue;
        if (thickness > 0) cap->FlipSurf();
        cap->RemapPnt(pntMap, pnts);
        out.surfs.Move(cap, list.m_count);
    }
}

// ---- hole loops and plane export ---------------------------------------------------------------

void Polys::AddFSurfsHoles(DynamicArray<int>& list, Container<NurbsCurve<double>>& holes, bool dropInside, double tol)
{
    const int nH = holes.Count();
    for (int j = 0; j < nH; ++j)
        if (holes[j]) holes[j]->RefreshBox();
    // A curve comes before the curves it contains.
    for (int j = 0; j < nH; ++j)
        for (int k = j + 1; k < nH; ++k) {
            NurbsCurve<double>* a = holes.m_array[j];
            NurbsCurve<double>* b = holes.m_array[k];
            if (a && b && IsHoleInside(*a, *b, tol)) {
                holes.m_array[j] = b;
                holes.m_array[k] = a;
            }
        }
    auto outerOf = [&](int s) -> FSurf* {
        if (s < 0 || s >= surfs.Count() || !surfs[s] || !surfs[s]->IsFSurf()) return nullptr;
        FSurf* f = static_cast<FSurf*>(surfs[s]);
        if (f->loops.Count() == 0 || !f->loops[0]) return nullptr;
        f->loops[0]->RefreshBox();
        return f;
    };
    // Surfaces inside an odd number of curves go first, before any curve is taken.
    if (dropInside)
        for (int i = 0; i < list.m_count; ++i) {
            FSurf* f = outerOf(list[i]);
            if (!f) continue;
            int inside = 0;
            for (int j = 0; j < nH; ++j)
                if (holes[j] && IsHoleInside(*f->loops[0], *holes[j], tol)) ++inside;
            if (inside % 2 == 1) SetNullInCont(surfs.m_array, surfs.m_count, list[i]);
        }
    DynamicArray<int> taken;
    for (int i = 0; i < list.m_count; ++i) {
        FSurf* fp = outerOf(list[i]);
        if (!fp) continue;
        FSurf& f = *fp;
        NurbsCurve<double>& outer = *f.loops[0];
        taken.m_count = 0;
        for (int j = 0; j < nH; ++j) {
            NurbsCurve<double>* h = holes[j];
            if (!h || !IsHoleInside(*h, outer, tol)) continue;
            bool nested = false;
            for (int t = 0; t < taken.m_count && !nested; ++t) nested = IsHoleInside(*h, *f.loops[taken[t]], tol);
            if (nested) continue;
            holes.m_array[j] = nullptr;
            h->pnts = f.pnts;
            f.loops.Move(h, 4);
            taken.Add(f.loops.Count() - 1, 4);
        }
    }
    if (dropInside) ShrinkContNull(surfs.m_array, surfs.m_count);
}

void Polys::ExportSurfOnCS(Polys& out, const CSys<double>& cs, double tol) const
{
    out.pnts.AddPnts(pnts, false);
    V3 z = cs.K;
    if (!z.Normalize()) return;
    auto dist = [&](const V3& p) { return (p - cs.origin).Dot(z); };
    // A box that is not there is not a test.
    auto reaches = [&](const BBox<double, false>& box) {
        if (!box.IsValid()) return true;
        BBubble<double> b;
        b.SetBoxPersp(box);
        return std::fabs(dist(b.center)) <= b.radius;
    };
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol* p = pols[i];
        if (!p || p->chain.m_count == 0) continue;
        if (!reaches(p->box)) continue;
        bool on = true;
        for (int k = 0; k < p->chain.m_count && on; ++k) {
            const int c = p->chain[k];
            on = c >= 0 && c < pnts.Count() && std::fabs(dist(pnts.pos[c])) < tol;
        }
        if (on) out.AddPol(*p, pols.Count());
    }
    for (int s = 0; s < surfs.Count(); ++s) {
        const Surf* surf = surfs[s];
        if (!surf) continue;
        if (!reaches(surf->Box())) continue;
        VectorArray<V3, double> cps;
        surf->ExportCP(cps);
        bool on = cps.m_count > 0;
        for (int k = 0; k < cps.m_count && on; ++k) on = std::fabs(dist(cps[k])) < tol;
        if (!on) continue;
        Surf* c = surf->Clone(out.pnts);
        if (c) out.surfs.Move(c, surfs.Count());
    }
}
