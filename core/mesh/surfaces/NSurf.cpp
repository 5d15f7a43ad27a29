// NSurf: the NURBS surface body: building, patches and lofts, remapping, merging, refinement,
// freezing (FreezeGrid), queries.

#include "core/mesh/surfaces/NSurf.h"

#include <algorithm>

#include "core/curves/LineSegment.h"
#include "core/foundation/ArrayFunction.h"
#include "core/mesh/ShrinkArray.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NCutSurface.h"

#include <cmath>
#include <new>

namespace {

// A right angle in radians, the limit AlignSurf compares with.
constexpr double kHalfPi = 1.5707963267948966;

bool SameKnots(const BKnot<double>& a, const BKnot<double>& b)
{
    // Degree and count are compared first, so the loop can index both vectors with the same k.
    if (a.degree != b.degree || a.m_count != b.m_count) return false;
    for (int k = 0; k < a.m_count; ++k)
        if (std::fabs(a[k] - b[k]) > 1e-10) return false;
    return true;
}

// The pool indices of a segment's control points.
void SegIndices(DynamicArray<int>& out, const BaseSegment<double>& s)
{
    // The list is reset, not appended to, so a caller may hand in one it has used before.
    out.m_count = 0;
    for (int k = 0; k < s.Count(); ++k) out.Add(s[k], s.Count());
}

// Gives the segments common degree and knots; false when they still differ afterwards.
bool UnifyAll(Container<NurbsSegment<double>>& segs)
{
    const int n = segs.Count();
    if (n < 1) return false;
    for (int j = 0; j < n; ++j)
        if (!segs[j]) return false;
    // UnifyKnots wants a container, so work borrows the caller's pointers. Its count must go back
    // to zero before it leaves scope, or its destructor would delete segments that still belong to
    // segs.
    Container<NurbsSegment<double>> work;
    for (int j = 0; j < n; ++j) work.Move(segs.ArrayM()[j], n);
    bool unchanged = true;
    NurbsSegment<double>::UnifyKnots(work, unchanged);
    work.m_count = 0;  // the caller owns them
    // Comparing with the first segment is enough, as the rest are then alike to within the knot
    // tolerance. The control point counts must agree too, since the segments become rows or sides
    // of one net.
    for (int j = 1; j < n; ++j)
        if (!SameKnots(segs[0]->knot, segs[j]->knot) || segs[j]->Count() != segs[0]->Count()) return false;
    return true;
}

// Sides from different point sets (curves and a mesh) meet in place, not by index: an end of b
// lying on an end of a (within 1e-10 on each axis) takes a's point, so that the sides align.
void ShareEnds(NurbsSegment<double>& a, NurbsSegment<double>& b, const SurfPoints& pool)
{
    const int na = a.Count(), nb = b.Count(), count = pool.pos.m_count;
    if (na < 1 || nb < 1) return;
    const int ends[2] = {a[0], a[na - 1]};
    for (const int k : {0, nb - 1})
        for (const int e : ends) {
            const int i = b[k];
            // Nothing to do when the ends already share an index. The range checks come before the
            // positions are read, because a segment may hold indices that have no pool point.
            if (i == e || i < 0 || e < 0 || i >= count || e >= count) continue;
            const Vec3<double> d = pool.pos.m_array[i] - pool.pos.m_array[e];
            if (std::fabs(d.x) > 1e-10 || std::fabs(d.y) > 1e-10 || std::fabs(d.z) > 1e-10) continue;
            b[k] = e;
            // The control point is refreshed along with the index, so that it sits exactly on the
            // shared point and not up to 1e-10 beside it.
            b.RefreshPw(pool.pos, k);
            break;
        }
}

bool UnifyPair(NurbsSegment<double>* a, NurbsSegment<double>* b)
{
    // Same borrowing as in UnifyAll: the count is zeroed so that both segments stay with the
    // caller.
    Container<NurbsSegment<double>> two;
    two.Move(a, 2);
    two.Move(b, 2);
    const bool ok = UnifyAll(two);
    two.m_count = 0;
    return ok;
}

}  // namespace

// The allocation does not throw, so surface can be null after construction; the methods test for
// that before they use it.
NSurf::NSurf(SurfPoints& p) : surface(new (std::nothrow) NurbsSurface<double>(p)) {}

NSurf::NSurf(SurfPoints& p, const NSurf& src, bool newPnt)
{
    CopyAttributes(src);
    // A source without a surface still yields an empty one on pool p, so that the new body has a
    // pool to work with.
    if (src.surface) surface.SetObj(newPnt ? src.surface->CloneNewPnt(p) : src.surface->Clone(p));
    else surface.SetObj(new (std::nothrow) NurbsSurface<double>(p));
}

void NSurf::MoveNSurfGrid(Container<Surf>& out, GridArray<SObject<NurbsSurface<double>>>& grid)
{
    const int n = grid.nRows * grid.nCols;
    for (int i = 0; i < grid.nRows; ++i)
        for (int j = 0; j < grid.nCols; ++j) {
            // Ownership moves from the grid cell to the new body and then to out. If the body
            // cannot be made, the surface belongs to nobody and is deleted here. Empty cells are
            // skipped.
            NurbsSurface<double>* s = grid.rows[i][j].ExcludeObj();
            if (!s) continue;
            NSurf* b = new (std::nothrow) NSurf(s);
            if (!b) {
                delete s;
                continue;
            }
            out.Move(b, n);
        }
}

void NSurf::Copy(const Surf& src, bool newPnt)
{
    // The cast is unchecked: src must be an NSurf. The caller has to make sure of it.
    const NSurf& s = static_cast<const NSurf&>(src);
    if (surface && s.surface) surface->Copy(*s.surface, newPnt);
    CopyAttributes(src);
}

Surf* NSurf::Clone(SurfPoints& p) const { return new (std::nothrow) NSurf(p, *this, false); }

Surf* NSurf::CloneNewPnt(SurfPoints& p) const { return new (std::nothrow) NSurf(p, *this, true); }

void NSurf::ReAllocEdgSeg()
{
    // Edge segments that exist are kept; they are built just when there are none.
    if (HasNet() && surface->edges.Count() == 0) surface->AllocEdgSeg();
}

void NSurf::RefreshNewPnt()
{
    if (HasNet()) surface->RefreshNewPnt();
}

void NSurf::RefreshPwBox()
{
    if (!HasNet()) return;
    // Only a net whose every control point has a pool point can follow the pool.
    const GridArray<int>& g = surface->pntIdx;
    // One index outside the pool stops the refresh before anything is written, so the net is not
    // left half updated.
    for (int i = 0; i < g.nRows; ++i)
        for (int j = 0; j < g.nCols; ++j)
            if (g.rows[i][j] < 0 || g.rows[i][j] >= surface->pnts->Count()) return;
    surface->RefreshPwBox();
}

void NSurf::RemapPnt(DynamicArray<int>& map, const SurfPoints& src)
{
    if (!surface) return;
    // The table is fitted to the size of the source pool first, because the indices being remapped
    // are used to look things up in it.
    FitRemapTable(map, src.Count());
    surface->pnts->RemapPnt(surface->pntIdx, map, src);
}

void NSurf::RemapOldPnt(SurfPoints& old)
{
    if (!surface) return;
    // Here the table belongs to the old pool itself, so it is fitted to that pool's count.
    FitRemapTable(old.remap, old.Count());
    old.RemapOldPnt(surface->pntIdx, *surface->pnts);
}

void NSurf::RemapElmPntToPnt(const SurfPoints& p)
{
    if (!surface) return;
    GridArray<int>& g = surface->pntIdx;
    // Indices without an entry in elemI keep their value, which includes negative ones.
    for (int i = 0; i < g.nRows; ++i)
        for (int j = 0; j < g.nCols; ++j)
            if (g.rows[i][j] >= 0 && g.rows[i][j] < p.elemI.m_count) g.rows[i][j] = p.elemI[g.rows[i][j]];
}

void NSurf::SetPntWeight(const GeomPick<double>& pick, double w)
{
    if (!HasNet()) return;
    if (pick.IsSurfIsoPick()) {
        const IsoSurfPick<double>& iso = static_cast<const IsoSurfPick<double>&>(pick);
        if (iso.IsSurfCP() && iso.cpU >= 0 && iso.cpU < surface->Pw.nRows && iso.cpV >= 0 &&
            iso.cpV < surface->Pw.nCols)
            surface->Pw.rows[iso.cpU][iso.cpV].w = w;
        return;
    }
    // An iso pick has returned by now, whether or not it named a control point, so it does not
    // fall through to the edge case.
    if (!pick.IsSurfEdgI()) return;
    BaseSegment<double>* e = const_cast<BaseSegment<double>*>(Edge(pick.EdgI()));
    if (e && pick.EdgPntI() >= 0 && pick.EdgPntI() < e->Count()) e->SetWeight(pick.EdgPntI(), w);
}

void NSurf::SetEdgPnts(const BaseSegment<double>& seg, const SurfEdgI& edg)
{
    if (!HasNet() || edg.edg < 0 || edg.edg > 3) return;
    if (edg.order != ORDER_FWD && edg.order != ORDER_REV) return;
    NurbsSurface<double>& s = *surface;
    const e_Edg4 e = e_Edg4(edg.edg);
    // The edge must already have as many control points as the segment. This method replaces
    // points and does not refine; RefineEdge changes the count.
    const int n = s.pntIdx.EdgLength(e);
    if (seg.Count() != n) return;
    // Every index is checked before the first write, so a refused segment leaves the surface as it
    // was.
    for (int k = 0; k < n; ++k)
        if (seg[k] < 0 || seg[k] >= s.pnts->Count()) return;
    DynamicArray<int> idx;
    SegIndices(idx, seg);
    s.pntIdx.SetEdg(idx, e, edg.order);
    // The edge's control points follow their new pool points, weights kept.
    for (int k = 0; k < n; ++k) {
        // Pw holds homogeneous points, so the position is multiplied by the weight: x = 3 with w =
        // 2 is stored as 6. The index is read back through EdgPnt after SetEdg, which already
        // accounts for the order.
        Vec4<double>& h = s.Pw.EdgPntM(e, k);
        const Vec3<double> P = s.pnts->pos[s.pntIdx.EdgPnt(e, k)];
        h = Vec4<double>(P.x * h.w, P.y * h.w, P.z * h.w, h.w);
    }
    // Edge segments, box and bubble are derived from the net and would otherwise still describe
    // the old edge.
    s.AllocEdgSeg();
    s.RefreshBox();
    s.bubble.Unset();
}

void NSurf::ArithmeticAddPnt(int n)
{
    if (surface) surface->pntIdx.Aritmetic_Add(n);
}

bool NSurf::MergeSurfPoints(double tol) { return HasNet() && surface->pnts->Merge(surface->pntIdx, tol); }

bool NSurf::MergeSurfPointsBB(const Surf& other, double tol)
{
    if (!HasNet() || !Box().IsBoxOverlap(other.Box(), tol)) return false;
    // Two NURBS bodies are merged net against net. Other surfaces are taken edge by edge through
    // the segment overload, which tests the box again for each one.
    if (other.IsNSurf()) {
        const NSurf& o = static_cast<const NSurf&>(other);
        return o.surface && MergeSurfPointsBB(*o.surface, tol);
    }
    bool merged = false;
    for (int ih = 0; ih < other.IhCount(); ++ih) {
        const Container<BaseSegment<double>>& segs = other[ih];
        // The merge call stands before the result is noted, so a first success does not stop the
        // later segments from being merged.
        for (int e = 0; e < segs.Count(); ++e)
            if (segs[e] && MergeSurfPointsBB(*segs[e], tol)) merged = true;
    }
    return merged;
}

bool NSurf::MergeSurfPointsBB(const BBox<double, false>& box, const DynamicArray<int>& list, double tol)
{
    if (!HasNet() || !Box().IsBoxOverlap(box, tol)) return false;
    return surface->pnts->Merge(list, surface->pntIdx, tol);
}

bool NSurf::MergeSurfPointsBB(const BaseSegment<double>& seg, double tol)
{
    if (!HasNet() || !Box().IsBoxOverlap(seg.box, tol)) return false;
    return NurbsSurface<double>::Merge(*surface->pnts, *surface, seg, tol) > 0;
}

bool NSurf::MergeSurfPointsBB(const NurbsSurface<double>& other, double tol)
{
    if (!HasNet() || !Box().IsBoxOverlap(other.box, tol)) return false;
    return NurbsSurface<double>::Merge(*surface->pnts, *surface, other, tol) >= 1;
}

void NSurf::FlipSurf()
{
    if (HasNet()) surface->FlipNormal();
}

void NSurf::AlignSurf(const Vec3<double>& dir)
{
    Vec3<double> n;
    // Flips when the normal is more than a right angle away from dir. A perpendicular normal is
    // left alone, and so is a surface whose normal cannot be found.
    if (HasNet() && surface->CalcNorm(n) && n.Angle(dir) > kHalfPi) surface->FlipNormal();
}

int NSurf::RefineEdge(const BaseSegment<double>& seg, const IhPntI& at)
{
    // For this body the point field of at carries the edge number, 0 to 3.
    const int e = at.pnt;
    if (e < 0 || e > 3 || !HasNet()) return -1;
    SObject<NurbsSegment<double>> copy(NurbsSegment<double>::CloneNSeg(seg));
    if (!copy || copy->Count() < 1) return -1;
    // Index of the last distinct control point. A closed segment repeats its first points at the
    // end, one per degree: with 7 points of degree 3 the last distinct one is 3.
    const int b = seg.IsClosed() ? copy->Count() - copy->Degree() - 1 : copy->Count() - 1;
    if (b < 0) return -1;
    const bool column = e == 0 || e == 2;
    const NurbsSurface<double>& s = *surface;
    const BKnot<double>& K = column ? s.knotU : s.knotV;
    const bool closed = column ? s.IsClosedU() : s.IsClosedV();
    const int full = column ? s.pntIdx.nRows : s.pntIdx.nCols;
    // Distinct control points along the edge's direction, counted as for the segment: 7 rows of
    // degree 3 closed in u give r = 4, so the last one compared is 3.
    const int r = closed ? full - K.degree : full;
    if (r < 1) return -1;
    // Edges 0 and 2 are the first and last column of the net, 3 and 1 the first and last row. at_
    // reads along that line with rising parameter, whichever way the edge itself runs.
    const int line = e == 0 ? 0 : e == 2 ? s.pntIdx.nCols - 1 : e == 1 ? s.pntIdx.nRows - 1 : 0;
    auto at_ = [&](int k) { return column ? s.pntIdx.rows[k][line] : s.pntIdx.rows[line][k]; };
    const int a0 = (*copy)[0], a1 = (*copy)[b];
    if (a0 == at_(0) && a1 == at_(r - 1)) {
    } else if (a0 == at_(r - 1) && a1 == at_(0)) {
        // The segment runs against the parameter, so the copy is turned; from here on its knots
        // and points can be matched with the surface's in rising order. When neither pairing of
        // ends fits, the edge is refused.
        copy->Reverse();
    } else {
        return -1;
    }
    // Refine a copy of the surface; it replaces the body's only when the edge fits exactly.
    SObject<NurbsSurface<double>> work(s.Clone(*s.pnts));
    if (!work) return -1;
    NurbsSurface<double>& w = *work;
    // WK is a reference into the working copy, so it shows the knots after each later elevation or
    // insertion.
    BKnot<double>& WK = column ? w.knotU : w.knotV;
    const int m = WK.m_count, p = WK.degree;
    // The count is tested first so that both knots read here exist. For degree 3 and 8 knots they
    // are knots 3 and 4, the ends of the valid range. The segment is scaled to that range so its
    // knots can be compared.
    if (m < 2 * p + 2 || !copy->knot.ScaleParamRange(WK[p], WK[m - p - 1])) return -1;
    if (copy->Degree() > WK.degree) {
        if (column ? !w.DegreeElevateU(copy->Degree()) : !w.DegreeElevateV(copy->Degree())) return -1;
    }
    // Knots that differ by rounding are evened out before AddKnot compares the vectors; otherwise
    // a near duplicate would be inserted as a knot of its own.
    WK.RoundNumErr(copy->knot, 1e-10);
    KnotInsert<double> ins;
    if (ins.AddKnot(WK, copy->knot) > 0) {
        if (column ? !w.InsertKnotU(ins) : !w.InsertKnotV(ins)) return -1;
    }
    const int n = column ? w.pntIdx.nRows : w.pntIdx.nCols;
    // The surface has gained the segment's missing knots, but the segment gains none of the
    // surface's. If the surface had more, the counts differ here, and the body stays unchanged
    // because only the copy was refined.
    if (copy->Count() != n) return -1;
    const int wline = e == 0 ? 0 : e == 2 ? w.pntIdx.nCols - 1 : e == 1 ? w.pntIdx.nRows - 1 : 0;
    for (int k = 0; k < n; ++k) (column ? w.pntIdx.rows[k][wline] : w.pntIdx.rows[wline][k]) = (*copy)[k];
    // The refined copy replaces the old surface. Edge pointers and references taken from the old
    // one, such as s and K above, must not be used after this.
    surface.SetObj(work.ExcludeObj());
    surface->RefreshNewPnt();
    surface->AllocEdgSeg();
    surface->RefreshBox();
    surface->bubble.Unset();
    // Answers with the opposite edge, which got the same new knots: 0 gives 2 and 3 gives 1. A
    // negative answer means that nothing was changed.
    return (e + 2) % 4;
}

bool NSurf::FixSingular(bool& empty)
{
    // Changes nothing in the net; it reports whether the index grid is singular, both as the
    // result and in empty.
    empty = HasNet() && surface->pntIdx.IsSingular();
    return empty;
}

bool NSurf::Extrude(Container<Surf>& out, SurfPoints& p, DynamicArray<int>& map, Container<BaseSegment<double>>& edges,
                    const SurfTopoD& topo, const DynamicArray<bool>& sel, const DynamicArray<BRay<double>>& rays,
                    double dist, int grow) const
{
    if (!HasNet()) return false;
    NSurf* ns = new (std::nothrow) NSurf(p);
    if (!ns || !ns->surface) {
        delete ns;
        return false;
    }
    const int before = out.Count();
    // out owns the new body from here on, before it is filled, so no later step has to delete it.
    out.Move(ns, grow);
    if (out.Count() == before) return false;
    ns->CopyAttributes(*this);
    FitRemapTable(map, surface->pnts->Count());
    NurbsSurface<double>& t = *ns->surface;
    t.AddExtruded(rays, *surface, dist);
    bool result = true;
    IdxItem<e_Order> found[4];
    for (int j = 0; j < 4; ++j) {
        // An index of -1 marks an edge with no topology entry. Inner and singular edges keep it,
        // and both later loops over found skip them.
        found[j] = IdxItem<e_Order>{-1, static_cast<e_Order>(-1)};
        if (!IsEdgOuterNotSing(0, j)) continue;
        found[j] = topo.FindEdg(*Edge(j));
        const int k = found[j].index;
        if (k < 0 || k >= edges.Count() || !edges[k]) continue;
        DynamicArray<int> idx;
        SegIndices(idx, *edges[k]);
        // An edge that a neighbour has already extruded lends its point indices, so both bodies
        // meet in the same pool points. The counts must agree, as SetEdg replaces points one for
        // one.
        if (idx.m_count == t.pntIdx.EdgLength(e_Edg4(j))) t.pntIdx.SetEdg(idx, e_Edg4(j), found[j].value);
    }
    // Runs after the neighbours' indices are in place, so that it sees the shared points. The edge
    // segments are built after it from the final indices.
    t.RefreshNewPnt();
    if (t.edges.Count() == 0) t.AllocEdgSeg();
    t.RefreshBox();
    for (int j = 0; j < 4; ++j) {
        const int k = found[j].index;
        // Edges without a segment yet are filled from this body, for the neighbours that come
        // later. One that is already set is kept, since other bodies may have taken its points.
        if (k < 0 || k >= edges.Count() || edges[k] || j >= t.edges.Count() || !t.edges[j]) continue;
        if (found[j].value != ORDER_FWD && found[j].value != ORDER_REV) continue;
        BaseSegment<double>* c = t.edges[j]->Clone();
        if (!c) continue;
        // The container keeps segments in the topology's direction, so an edge that runs the other
        // way is reversed on the clone and not on the body.
        if (found[j].value == ORDER_REV) c->Reverse();
        edges.ArrayM()[k] = c;
    }
    for (int j = 0; j < 4; ++j) {
        if (!IsEdgOuterNotSing(0, j) || j >= t.edges.Count() || !t.edges[j]) continue;
        // A wall joins the old edge to its extruded copy. One that fails makes the result false,
        // but the remaining walls are still tried.
        if (!AddExtrudeWall(out, p, map, topo, sel, *Edge(j), *t.edges[j], false)) result = false;
    }
    return result;
}

void NSurf::Freeze(Container<Pol>& out, SurfPoints& p, Container<DynamicArray<int>>& edgePnts, const SurfTopoD& topo,
                   int div) const
{
    FreezeWork work;
    FreezeGrid(p, edgePnts, topo, div, work, [&](const int* q, int n, int cells) {
        Pol* pol = new (std::nothrow) Pol(p, q, n);
        if (!pol) return false;
        pol->SetElemSketchMat(elem, sketch, mat, 0);
        // The list many surfaces add to grows by half its size, not by one surface's cells.
        out.Move(pol, std::max(cells, out.Count() / 2));
        return true;
    });
}

void NSurf::FreezeCells(DynamicArray<int>& cells, SurfPoints& p, Container<DynamicArray<int>>& edgePnts,
                        const SurfTopoD& topo, int div, FreezeWork& work) const
{
    FreezeGrid(p, edgePnts, topo, div, work, [&](const int* q, int n, int count) {
        const int at = cells.m_count;
        // Room for four indices is ensured before writing. The first growth reserves the whole
        // surface, later ones at least half the list: at 4000 entries with 100 cells it asks for
        // 6000, not 4400.
        if (cells.m_capacity < at + 4) cells.ReAllocMem(std::max(at + 4 * count, at + at / 2));
        if (cells.m_capacity < at + 4) return false;
        // Cells take four slots each, so a triangle ends with -1 and cell i starts at 4 * i when
        // the list began empty.
        for (int k = 0; k < 4; ++k) cells.m_array[at + k] = k < n ? q[k] : -1;
        cells.m_count = at + 4;
        return true;
    });
}

template <class Emit>
void NSurf::FreezeGrid(SurfPoints& p, Container<DynamicArray<int>>& edgePnts, const SurfTopoD& topo, int div,
                       FreezeWork& work, Emit&& emit) const
{
    if (!HasNet()) return;
    const NurbsSurface<double>& s = *surface;
    // One empty list per topology edge, made when the container is still empty. The first surface
    // on an edge fills its list, and later ones read it, which keeps the meshes joined along
    // shared edges.
    if (edgePnts.Count() == 0 && topo.EdgCount() > 0)
        for (int k = 0; k < topo.EdgCount(); ++k)
            edgePnts.Move(new (std::nothrow) DynamicArray<int>(), topo.EdgCount());
    // A closed direction is sampled with its end: the last row (column) is the seam.
    DynamicArray<double>& tu = work.tu;
    DynamicArray<double>& tv = work.tv;
    tu.m_count = tv.m_count = 0;
    // A direction of degree 1 is straight between its knots, so one division per span is enough
    // there, whatever div says.
    s.knotU.CalcSpanDivT(tu, s.knotU.degree < 2 ? 1 : div, false);
    s.knotV.CalcSpanDivT(tv, s.knotV.degree < 2 ? 1 : div, false);
    // Zero-length spans (full-multiplicity knots) give no strip.
    for (DynamicArray<double>* t : {&tu, &tv}) {
        // Equal neighbours are packed in place: 0, .5, .5, 1 becomes 0, .5, 1. The samples are in
        // rising order, so comparing with the last one kept is enough.
        int kept = 0;
        for (int k = 0; k < t->m_count; ++k)
            if (kept == 0 || (*t)[k] != (*t)[kept - 1]) (*t)[kept++] = (*t)[k];
        t->m_count = kept;
    }
    const int nu = tu.m_count, nv = tv.m_count;
    if (nu < 2 || nv < 2) return;
    // The grid of the surface before is taken again when its size fits: every entry is set anew.
    GridArray<int>& g = work.grid;
    if ((g.nRows != nu || g.nCols != nv) && !g.Alloc(nu, nv)) return;
    // -1 means not filled yet. The steps below fill the grid in order of precedence: shared edges,
    // corners, seams, then computed points. Each of the later steps leaves an entry alone once it
    // is set.
    g.Set(-1);
    IdxItem<e_Order> found[4];
    for (int j = 0; j < 4; ++j) {
        found[j] = IdxItem<e_Order>{-1, static_cast<e_Order>(-1)};
        if (!IsEdgOuterNotSing(0, j)) continue;
        found[j] = topo.FindEdg(*Edge(j));
        const int k = found[j].index;
        if (k < 0 || k >= edgePnts.Count() || !edgePnts[k] || edgePnts[k]->m_count == 0) continue;
        // The list is worked on in work.list because it may be reversed below, while the one in
        // edgePnts has to keep the topology's direction for the other surfaces.
        DynamicArray<int>& list = work.list;
        list = *edgePnts[k];
        // A neighbour that sampled the edge with a different number of points cannot be matched
        // point for point, so its list is passed over.
        if (list.m_count != g.EdgLength(e_Edg4(j))) continue;
        if (found[j].value == ORDER_REV) ReverseArray(list.m_array, list.m_count);
        g.SetEdg(list, e_Edg4(j), ORDER_FWD);
    }
    const bool cu = s.IsClosedU(), cv = s.IsClosedV();
    // An open net passes through its corner control points, so their pool indices can stand for
    // the samples there. That holds just when the output goes into the surface's own pool; in
    // another pool the indices would name other points.
    if (&p == s.pnts && !cu && !cv) {
        const int lr = s.pntIdx.nRows - 1, lc = s.pntIdx.nCols - 1;
        if (g.rows[0][0] < 0) g.rows[0][0] = s.pntIdx.rows[0][0];
        if (g.rows[0][nv - 1] < 0) g.rows[0][nv - 1] = s.pntIdx.rows[0][lc];
        if (g.rows[nu - 1][0] < 0) g.rows[nu - 1][0] = s.pntIdx.rows[lr][0];
        if (g.rows[nu - 1][nv - 1] < 0) g.rows[nu - 1][nv - 1] = s.pntIdx.rows[lr][lc];
        // A singular edge is one point in space, so its whole grid line takes one index, and the
        // cells along it shrink to triangles.
        for (int j = 0; j < 4; ++j)
            if (IsEdgSingular(0, j)) g.SetEdg(g.EdgPnt(e_Edg4(j), 0), e_Edg4(j));
    }
    // The points as CalcPnt gives them, each direction's spans and basis values found once per sample.
    const int du = s.knotU.degree, dv = s.knotV.degree;
    // Four basis values per sample are room enough up to degree 3. For a higher degree, or when an
    // array could not be sized, basis is false and the points come from CalcPnt instead.
    work.bu.ReAlloc(4 * nu);
    work.bv.ReAlloc(4 * nv);
    work.su.ReAlloc(nu);
    work.sv.ReAlloc(nv);
    const bool basis = du <= 3 && dv <= 3 && work.bu.m_count == 4 * nu && work.bv.m_count == 4 * nv &&
                       work.su.m_count == nu && work.sv.m_count == nv;
    if (basis) {
        // A span of -1 means that the basis values of this sample have not been computed. They are
        // worked out at the first grid entry that needs them, so a row filled from elsewhere costs
        // nothing.
        for (int j = 0; j < nu; ++j) work.su[j] = -1;
        for (int k = 0; k < nv; ++k) work.sv[k] = -1;
    }
    for (int j = 0; j < nu; ++j)
        for (int k = 0; k < nv; ++k) {
            int& v = g.rows[j][k];
            if (v >= 0) continue;
            // The seam takes its points from the first row or column. This relies on the loop
            // order: row 0 and entry 0 of the current row have been filled by the time the last
            // ones are reached.
            if (cu && j == nu - 1) v = g.rows[0][k];
            else if (cv && k == nv - 1) v = g.rows[j][0];
            if (v >= 0) continue;
            Vec3<double> q;
            if (basis) {
                double* Nu = work.bu.m_array + 4 * j;
                double* Nv = work.bv.m_array + 4 * k;
                if (work.su[j] < 0) {
                    work.su[j] = s.knotU.FindSpan(tu[j]);
                    BasisFuns(work.su[j], tu[j], s.knotU, Nu);
                }
                if (work.sv[k] < 0) {
                    work.sv[k] = s.knotV.FindSpan(tv[k]);
                    BasisFuns(work.sv[k], tv[k], s.knotV, Nv);
                }
                // FindSpan gives the last control point with influence, so the block starts the
                // degree below it: span 5 with degree 3 uses control rows 2 to 5.
                q = SurfacePointBlock<double>(s.Pw.rows, work.su[j] - du, work.sv[k] - dv, du, dv, Nu, Nv);
            } else {
                s.CalcPnt(q, tu[j], tv[k]);
            }
            v = p.AddPoint(q, -1, std::max(nu * nv, p.Count() / 2));  // many surfaces add to one pool
        }
    for (int j = 0; j < 4; ++j) {
        const int k = found[j].index;
        // Lists that are still empty are filled from the finished grid, so this must come after
        // the point loop. A list that already has points is left as its first surface wrote it.
        if (k < 0 || k >= edgePnts.Count() || !edgePnts[k] || edgePnts[k]->m_count != 0) continue;
        g.CalculateEdgPnt(*edgePnts[k], e_Edg4(j));
        if (found[j].value == ORDER_REV) ReverseArray(edgePnts[k]->m_array, edgePnts[k]->m_count);
    }
    const int cells = (nu - 1) * (nv - 1);
    for (int j = 0; j + 1 < nu; ++j)
        for (int k = 0; k + 1 < nv; ++k) {
            // The corners go round the cell, not row by row, so that they form a polygon. With the
            // first row collapsed to one point, 7 7 9 8 leaves the triangle 7 9 8.
            int q[4] = {g.rows[j][k], g.rows[j][k + 1], g.rows[j + 1][k + 1], g.rows[j + 1][k]};
            int n = 4;
            ShrinkArray(q, n);
            if (n < 3) continue;  // a cell collapsed to a point or a line
            // A false answer from emit ends the walk, so cells handed out before it remain with
            // the caller.
            if (!emit(q, n, cells)) return;
        }
}

bool NSurf::CalcPnt(Vec3<double>& p, const GeomPick<double>& pick) const
{
    if (!HasNet()) return false;
    if (pick.IsSurfIsoPick()) {
        const IsoSurfPick<double>& iso = static_cast<const IsoSurfPick<double>&>(pick);
        // -1 marks a parameter that was not set. Such an iso pick goes on to the edge test below
        // instead of failing here.
        if (iso.u != -1 && iso.v != -1) {
            surface->CalcPnt(p, iso.u, iso.v);
            return true;
        }
    }
    if (pick.IsSurfEdgI() && pick.EdgT() != -1) {
        const BaseSegment<double>* e = Edge(pick.EdgI());
        if (!e) return false;
        e->CalcPnt(p, pick.EdgT());
        return true;
    }
    return false;
}

bool NSurf::CalcPntNorm(BRay<double>& ray, const GeomPick<double>& pick) const
{
    if (!HasNet()) return false;
    if (pick.IsSurfIsoPick()) {
        const IsoSurfPick<double>& iso = static_cast<const IsoSurfPick<double>&>(pick);
        if (iso.u != -1 && iso.v != -1) {
            surface->CalcPnt(ray.origin, iso.u, iso.v);
            surface->CalcNorm(ray.direction, iso.u, iso.v);
            return true;
        }
    }
    // The edge must exist before the helpers are called, since CalcEdgPnt leaves its output
    // untouched when there is none.
    if (pick.IsSurfEdgI() && pick.EdgT() != -1 && Edge(pick.EdgI())) {
        const IhEdgT<double> at{pick.Ih(), pick.EdgI(), pick.EdgT()};
        CalcEdgPnt(ray.origin, at);
        CalcEdgNorm(ray.direction, at);
        return true;
    }
    return false;
}

bool NSurf::CalcNorm(Vec3<double>& n) const { return HasNet() && surface->CalcNorm(n); }

bool NSurf::CalcCSys(CSys<double>& cs) const
{
    if (!HasNet()) return false;
    const NurbsSurface<double>& s = *surface;
    // The system is taken at the corner where both parameter ranges start: knot number degree is
    // the first valid parameter, for clamped and unclamped knots alike.
    return s.CalcPntCSys(cs, s.knotU[s.knotU.degree], s.knotV[s.knotV.degree]);
}

void NSurf::CalcEdgPnt(Vec3<double>& p, const IhEdgT<double>& at) const
{
    const BaseSegment<double>* e = Edge(at.edg);
    // Without an edge p keeps its old value and the caller is not told, so the edge should be
    // checked beforehand.
    if (e) e->CalcPnt(p, at.t);
}

void NSurf::CalcEdgTan(BRay<double>& ray, const IhEdgT<double>& at) const
{
    const BaseSegment<double>* e = Edge(at.edg);
    if (e) e->CalcTan(ray, at.t);
}

bool NSurf::CalcEdgNorm(Vec3<double>& n, const IhEdgT<double>& at) const
{
    if (!HasNet() || at.edg < 0 || at.edg > 3) return false;
    // The parameter along the edge is turned into surface parameters first; edges 2 and 3 run
    // against them.
    return surface->CalcNorm(n, surface->CalcEdgT_tU(at.edg, at.t), surface->CalcEdgT_tV(at.edg, at.t));
}

bool NSurf::CalcEdgPerpOut(BRay<double>& ray, e_Orient, const IhEdgT<double>& at) const
{
    if (!Edge(at.edg)) return false;
    Vec3<double> n;
    if (!CalcEdgNorm(n, at)) return false;
    CalcEdgTan(ray, at);
    // The order of the factors decides the side the direction points to: swapping normal and
    // tangent would turn it round. The tangent call has also set the ray's origin, which is kept.
    const Vec3<double> d = n.Cross(ray.direction);
    const double len = d.Length();
    // Refuses a zero product, where there is no direction to scale, and by the negated form a NaN
    // length too.
    if (!(len > 0)) return false;
    ray.direction = d / len;
    return true;
}

void NSurf::CalcIsoPntNorm(Container<Container<Pair<SurfPntI, BRay<double>>>>& perPnt, int surf) const
{
    if (!HasNet()) return;
    const NurbsSurface<double>& s = *surface;
    DynamicArray<IdxItem<double>> iu, iv;
    s.knotU.CalcIsoIdxT(iu, s.IsClosedU(), true);
    s.knotV.CalcIsoIdxT(iv, s.IsClosedV(), true);
    const int R = s.pntIdx.nRows, C = s.pntIdx.nCols;
    for (int a = 0; a < iu.m_count; ++a)
        for (int b = 0; b < iv.m_count; ++b) {
            const int u = iu[a].index, v = iv[b].index;
            if (u < 0 || u >= R || v < 0 || v >= C) continue;
            const int idx = s.pntIdx.rows[u][v];
            if (idx < 0 || idx >= perPnt.Count() || !perPnt[idx]) continue;
            // Inner control points keep -1 for both edge and position.
            int edg = -1, pos = -1;
            // The border is numbered round the net so that each corner counts once, as position 0
            // of the edge that starts there. In a net of 4 rows and 5 columns, (3, 4) is edge 2
            // position 0, (2, 4) is edge 2 position 1 and (0, 1) is edge 3 position 3.
            if (u == 0 && v == 0) edg = 0, pos = 0;
            else if (u == 0) edg = 3, pos = C - 1 - v;
            else if (u == R - 1 && v < C - 1) edg = 1, pos = v;
            else if (u == R - 1) edg = 2, pos = 0;
            else if (v == 0) edg = 0, pos = u;
            else if (v == C - 1) edg = 2, pos = R - 1 - u;
            Pair<SurfPntI, BRay<double>>* pr = new (std::nothrow) Pair<SurfPntI, BRay<double>>();
            if (!pr) return;
            pr->first = SurfPntI{surf, 0, edg, pos};
            s.CalcPntNorm(pr->second, iu[a].value, iv[b].value);
            perPnt[idx]->Move(pr, 1);
        }
}

bool NSurf::CalculateOppositeEdgPick(SurfPick<double>& out, const SurfPick<double>& in) const
{
    if (!in.IsEdgT() || !HasNet()) return false;
    const int e = in.EdgI();
    if (e < 0 || e > 3) return false;
    const int o = (e + 2) % 4;
    out.m_item = in.ItemI();
    out.m_ih = 0;
    out.m_edg = o;
    out.m_edgPnt = -1;
    out.m_t = surface->CalcOpposEdgT(e, in.EdgT());
    // out is filled in before this test, so a false answer can come with a complete pick on an
    // edge that is inner or singular.
    return surface->IsEdgOuter(o) && !IsEdgSingular(0, o);
}

void NSurf::CalcCenter(Vec3<double>& c) const
{
    if (HasNet()) surface->CalcCenter(c);
}

void NSurf::ExportPnt(DynamicArray<int>& out, int) const
{
    for (int e = 0; e < 4; ++e) {
        const BaseSegment<double>* s = Edge(e);
        if (!s || s->Count() < 2) continue;
        // The last point of an edge is left out because the next edge starts with it; over four
        // joined edges the border comes out as a closed ring without repeated corners. Points are
        // appended, and out is not cleared.
        for (int k = 0; k + 1 < s->Count(); ++k) out.Add((*s)[k], s->Count());
    }
}

void NSurf::ExportCP(VectorArray<Vec3<double>, double>& out) const
{
    if (HasNet()) surface->ExportCP(out);
}

bool NSurf::IsNaN() const
{
    if (!surface) return false;
    const GridArray<Vec4<double>>& g = surface->Pw;
    for (int i = 0; i < g.nRows; ++i)
        for (int j = 0; j < g.nCols; ++j) {
            const Vec4<double>& h = g.rows[i][j];
            if (std::isnan(h.x) || std::isnan(h.y) || std::isnan(h.z) || std::isnan(h.w)) return true;
        }
    return false;
}

bool NSurf::IsEdgAlloc(int edg) const { return Edge(edg) != nullptr; }

bool NSurf::IsEdgSingular(int, int edg) const { return surface && surface->IsEdgSingular(edg); }

bool NSurf::IsEdgOuterNotSing(int, int edg) const { return surface && surface->IsEdgOuterNotSing(edg); }

bool NSurf::IsLinear() const { return surface && surface->knotU.degree == 1 && surface->knotV.degree == 1; }

// Tests the control points, not the surface: with positive weights the surface stays within their
// convex hull, so a flat net means a flat surface. The reverse need not hold. The plane is the one
// CalcCSys gives at the start corner.
bool NSurf::IsFlat(double tol) const
{
    CSys<double> cs;
    if (!CalcCSys(cs)) return false;
    const GridArray<int>& g = surface->pntIdx;
    for (int i = 0; i < g.nRows; ++i)
        for (int j = 0; j < g.nCols; ++j) {
            const int k = g.rows[i][j];
            // A control point without a pool point has no position to measure, so the surface does
            // not count as flat.
            if (k < 0 || k >= surface->pnts->Count()) return false;
            if (std::fabs(ProjectionPntToLineNorm(surface->pnts->pos[k], cs.origin, cs.K)) > tol) return false;
        }
    return true;
}

bool NSurf::IsEqual(const Surf& other) const
{
    if (!other.IsNSurf() || !HasNet()) return false;
    const NSurf& o = static_cast<const NSurf&>(other);
    if (!o.HasNet()) return false;
    const GridArray<int>& a = surface->pntIdx;
    const GridArray<int>& b = o.surface->pntIdx;
    // Equal means the same pool indices up to a turn of the net. c is the corner of b that holds
    // the first corner of a.
    const int c = b.FindCorn(a.rows[0][0]);
    if (c < 0) return false;
    // An odd turn swaps rows and columns: a net of 3 by 4 can match one of 4 by 3 with c = 1.
    const bool turned = c % 2 == 1;
    if (turned ? (b.nRows != a.nCols || b.nCols != a.nRows) : (b.nRows != a.nRows || b.nCols != a.nCols)) return false;
    // The other corners must follow in the same sense of rotation, so a mirrored net is refused
    // here unless its corner indices coincide. This is quicker than the full comparison below.
    for (int j = 1; j < 4; ++j)
        if (*a.Corn(e_Corn4(j)) != *b.Corn(e_Corn4((c + j) % 4))) return false;
    for (int k = 0; k < a.nRows; ++k)
        for (int l = 0; l < a.nCols; ++l)
            if (a.rows[k][l] != b.ExGridIndexed(e_Corn4(c), k, l)) return false;
    return true;
}

int NSurf::PickPnt(const GeomPick<double>& pick) const
{
    if (!HasNet()) return -1;
    if (pick.IsSurfIsoPick()) {
        const IsoSurfPick<double>& iso = static_cast<const IsoSurfPick<double>&>(pick);
        if (iso.cpU >= 0 && iso.cpU < surface->pntIdx.nRows && iso.cpV >= 0 && iso.cpV < surface->pntIdx.nCols)
            return surface->pntIdx.rows[iso.cpU][iso.cpV];
        // An iso pick that names no control point ends here and is not looked up as an edge pick.
        return -1;
    }
    if (!pick.IsSurfEdgI()) return -1;
    const BaseSegment<double>* e = Edge(pick.EdgI());
    const int i = pick.EdgPntI();
    return e && i >= 0 && i < e->Count() ? (*e)[i] : -1;
}

double NSurf::PickPntWght(const GeomPick<double>& pick) const
{
    if (!HasNet()) return -1;
    if (pick.IsSurfIsoPick()) {
        const IsoSurfPick<double>& iso = static_cast<const IsoSurfPick<double>&>(pick);
        if (iso.cpU >= 0 && iso.cpU < surface->Pw.nRows && iso.cpV >= 0 && iso.cpV < surface->Pw.nCols)
            return surface->Pw.rows[iso.cpU][iso.cpV].w;
        // -1 stands for no answer, as in PickPnt.
        return -1;
    }
    if (!pick.IsSurfEdgI()) return -1;
    const BaseSegment<double>* e = Edge(pick.EdgI());
    const int i = pick.EdgPntI();
    return e && i >= 0 && i < e->Count() ? e->Weight(i) : -1;
}

// There is a single loop of edges, so the loop index is ignored. Without a surface the shared
// empty container is returned, and callers can loop over it.
const Container<BaseSegment<double>>& NSurf::operator[](int) const { return surface ? surface->edges : m_none; }

Container<BaseSegment<double>>& NSurf::operator[](int) { return surface ? surface->edges : m_none; }

const BBox<double, false>& NSurf::BoxDEFER()
{
    if (!surface) return m_noBox;
    if (HasNet() && !surface->box.IsValid()) {
        surface->RefreshBox();
        // The bubble is derived from the box, so it is dropped whenever the box is computed again.
        surface->bubble.Unset();
    }
    return surface->box;
}

const BBubble<double>& NSurf::BubbleDEFER(e_PAxis axis)
{
    if (!surface) return m_noBubble;
    // The bubble is kept for one axis and rebuilt when another is asked for. BoxDEFER runs first
    // as an argument; it may unset the bubble, and SetBox then fills it.
    if (surface->bubble.axis != axis) surface->bubble.SetBox(BoxDEFER(), axis);
    return surface->bubble;
}

const BBubble<double>& NSurf::BubbleDEFER(int, int edg, e_PAxis axis)
{
    if (!HasNet()) return m_noBubble;
    if (surface->edges.Count() == 0) surface->AllocEdgSeg();
    BaseSegment<double>* e = const_cast<BaseSegment<double>*>(Edge(edg));
    if (!e) return m_noBubble;
    if (e->bubble.axis != axis) {
        // The segment's box is made on demand, like the surface's, and has to be valid before the
        // bubble is built from it.
        if (!e->box.IsValid()) e->RefreshBox(surface->pnts->pos);
        e->bubble.SetBox(e->box, axis);
    }
    return e->bubble;
}

const BaseSegment<double>* NSurf::Edge(int e) const
{
    if (!surface || e < 0 || e >= surface->edges.Count()) return nullptr;
    return surface->edges[e];
}

bool NSurf::Patch(Container<BEdge>& bound)
{
    if (!surface) return false;
    SurfPoints& pool = *surface->pnts;
    const int n = bound.Count();
    if (n < 2 || n > 4) return false;
    Container<NurbsSegment<double>> c;
    for (int j = 0; j < n; ++j) {
        if (!bound[j]) return false;
        NurbsSegment<double>* s = NurbsSegment<double>::CloneNSeg(bound[j]->EdgSeg());
        if (!s) return false;
        // The copy is moved onto this body's pool first, because ShareEnds and the corner checks
        // below look its indices up there.
        bound[j]->RemapNewSegOldPnt(*s, pool);
        c.Move(s, n);
    }
    if (c.Count() != n) return false;
    // Neighbours are joined round the whole ring, the last with the first, before Align compares
    // their ends.
    for (int j = 0; j < n; ++j) ShareEnds(*c[j], *c[(j + 1) % n], pool);
    // Aligning goes pair by pair along the chain, so after it the sides follow one another head to
    // tail. The cases below count on that when they reverse the later sides.
    for (int j = 0; j + 1 < n; ++j)
        if (!BaseSegment<double>::Align(*c[j], *c[j + 1])) return false;
    SObject<NurbsSegment<double>> s0, s1, s2, s3;
    int edgeOf[4] = {0, 1, 2, 3};
    auto take = [&](int j) {
        NurbsSegment<double>* s = c[j];
        // The side leaves the container, so that it is not destroyed twice when both go out of
        // scope.
        c.ArrayM()[j] = nullptr;
        return s;
    };
    auto last = [](const NurbsSegment<double>& s) { return s[s.Count() - 1]; };
    if (n == 2) {
        // Two sides run from a to b and back to a. Once the second is turned, both run from a to b
        // and can lie opposite each other.
        c[1]->Reverse();
        (*c[0])[0] = (*c[1])[0];
        (*c[0])[c[0]->Count() - 1] = last(*c[1]);
        const int a = (*c[1])[0], b = last(*c[1]);
        if (a < 0 || b < 0 || a >= pool.Count() || b >= pool.Count()) return false;
        s0.SetObj(take(0));
        s2.SetObj(take(1));
        // The missing sides are segments that stay on one point, one at b and one at a, so the
        // patch closes to a point at both ends.
        s1.SetObj(new (std::nothrow) NurbsSegment<double>(pool.pos, b, b));
        s3.SetObj(new (std::nothrow) NurbsSegment<double>(pool.pos, a, a));
        // The second boundary became side s2, so its result is read from edge 2 and not from edge
        // 1.
        edgeOf[1] = 2;
    } else if (n == 3) {
        // The third side ran back to the start; turned, it starts where the first one does and
        // lies opposite it. The fourth side is collapsed to that corner.
        c[2]->Reverse();
        (*c[0])[0] = (*c[2])[0];
        const int a = (*c[2])[0];
        if (a < 0 || a >= pool.Count()) return false;
        s0.SetObj(take(0));
        s1.SetObj(take(1));
        s2.SetObj(take(2));
        // Made from the opposite side and not from nothing, so that its shape already suits s1
        // before the two are unified.
        s3.SetObj(static_cast<NurbsSegment<double>*>(s1->CloneSingular(pool.pos, a)));
    } else {
        // Around the ring, sides 2 and 3 run against the parameters. Turned, each runs the same
        // way as the side opposite it.
        c[2]->Reverse();
        c[3]->Reverse();
        s0.SetObj(take(0));
        s1.SetObj(take(1));
        s2.SetObj(take(2));
        s3.SetObj(take(3));
    }
    if (!s0 || !s1 || !s2 || !s3) return false;
    // Opposite sides must share degree, knots and point count, as they bound the same direction of
    // one net. The two directions are independent of each other.
    if (!UnifyPair(s0.Obj(), s2.Obj()) || !UnifyPair(s1.Obj(), s3.Obj())) return false;
    if (!surface->Patch(*s0, *s2, *s3, *s1, nullptr)) return false;
    surface->RefreshNewPnt();
    surface->AllocEdgSeg();
    surface->RefreshBox();
    for (int j = 0; j < n; ++j) {
        const BaseSegment<double>* e = Edge(edgeOf[j]);
        // The boundaries get the patch's own edges back, which may have more knots and new points
        // after unifying. On every failure above the boundary segments are not replaced.
        if (e) bound[j]->seg.SetObj(e->Clone());
    }
    return true;
}

bool NSurf::Loft(Container<BEdge>& sections, bool closed, double startD, double endD)
{
    if (!surface) return false;
    SurfPoints& pool = *surface->pnts;
    const int n = sections.Count();
    if (n < 2) return false;
    Container<NurbsSegment<double>> c;
    for (int j = 0; j < n; ++j) {
        if (!sections[j]) return false;
        NurbsSegment<double>* s = NurbsSegment<double>::CloneNSeg(sections[j]->EdgSeg());
        if (!s) return false;
        // Turned before unifying, so that the sections run the same way when their knots are
        // compared.
        if (sections[j]->IsRevPick()) s->Reverse();
        c.Move(s, n);
    }
    // Read before UnifyAll reworks the segments.
    const bool closedSection = c[0]->IsClosed();
    if (!UnifyAll(c)) return false;
    // Comes after unifying, because inserted knots change the control points that have to be found
    // in the pool.
    for (int j = 0; j < n; ++j) sections[j]->RemapNewSegOldPnt(*c[j], pool);
    VectorArray<Vec3<double>, double> ds, de;
    // A zero leaves the derivative list empty, and the loft gets none for that end. The last
    // section is compared with the one before it, so endD goes in with its sign turned.
    if (startD != 0) sections[0]->CalculateD(ds, *c[0], *c[1], startD);
    if (endD != 0) sections[n - 1]->CalculateD(de, *c[n - 1], *c[n - 2], -endD);
    if (!surface->_LoftRu(c, ds, de, closedSection, closed)) return false;
    surface->RefreshNewPnt();
    surface->AllocEdgSeg();
    surface->RefreshBox();
    // A loft closed on itself has no first and last border, so the sections keep their segments.
    // Otherwise the outer two get the edges of the new surface.
    if (!closed) {
        const BaseSegment<double>* e0 = Edge(0);
        const BaseSegment<double>* e2 = Edge(2);
        if (e0) sections[0]->seg.SetObj(e0->Clone());
        if (e2) {
            BaseSegment<double>* r = e2->Clone();
            // Edge 2 runs against the parameter while the sections run along it, so the clone is
            // turned back before it is handed over.
            if (r) r->Reverse();
            sections[n - 1]->seg.SetObj(r);
        }
    }
    return true;
}

void NSurf::IncludePicks(Container<NurbsSurface<double>>& out,
                         const Container<ItemObj<int, ItemObj<int, SurfPick<double>>>>& picks, double tol) const
{
    if (!HasNet()) return;
    NCutSurface<double> view(*surface);
    DynamicArray<int> lists[4];
    for (int k = 0; k < picks.Count(); ++k) {
        const ItemObj<int, SurfPick<double>>* inner = picks[k] ? picks[k]->Obj() : nullptr;
        const SurfPick<double>* pick = inner ? inner->Obj() : nullptr;
        // Incomplete picks and picks that are not edge parameters are skipped.
        if (!pick || !pick->IsEdgT() || pick->EdgI() < 0 || pick->EdgI() > 3) continue;
        lists[pick->EdgI()].Add(inner->item, 4);
        UniCut<double>* cut = new (std::nothrow) UniCut<double>(pick->EdgT());
        // The view takes the cut over, also when it refuses it, so nothing has to be deleted here.
        // It refers to this surface and must not outlive it.
        if (cut) view.MoveEdgSegUCutUnique(cut, pick->EdgI(), tol);
    }
    GridArray<SObject<NurbsSurface<double>>> grid;
    view.Divide(*surface->pnts, grid);
    const int R = grid.nRows, C = grid.nCols;
    if (R == 0 || C == 0) return;
    // Edges 2 and 3 run against the parameter, while pieces are numbered along it. Reversing their
    // lists puts them in the order of the pieces, given that the picks came ordered along the
    // edge.
    ReverseArray(lists[2].m_array, lists[2].m_count);
    ReverseArray(lists[3].m_array, lists[3].m_count);
    auto set = [&](int r, int c, bool lastRow, bool lastCol, int index) {
        NurbsSurface<double>* s = grid.rows[r][c].Obj();
        if (!s || s->pntIdx.nRows == 0 || s->pntIdx.nCols == 0) return;
        s->pntIdx.rows[lastRow ? s->pntIdx.nRows - 1 : 0][lastCol ? s->pntIdx.nCols - 1 : 0] = index;
    };
    // Numbering starts at 1 because the first piece begins at a surface corner and not at a cut.
    // With entries 40 and 41 on edge 0, piece 1 starts at point 40 and piece 2 at 41.
    for (int i = 1; i < R; ++i) {
        if (lists[0].m_count >= i) set(i, 0, false, false, lists[0][i - 1]);
        if (lists[2].m_count >= i) set(i, C - 1, false, true, lists[2][i - 1]);
    }
    for (int i = 1; i < C; ++i) {
        if (lists[3].m_count >= i) set(0, i, false, false, lists[3][i - 1]);
        if (lists[1].m_count >= i) set(R - 1, i, true, false, lists[1][i - 1]);
    }
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            NurbsSurface<double>* a = grid.rows[r][c].Obj();
            if (!a) continue;
            // The corner indices were set on one piece at each cut only. Joining the edges that
            // touch, column to column here and row to row below, makes the neighbours use common
            // points.
            if (c > 0 && grid.rows[r][c - 1].Obj())
                NurbsSurface<double>::ConnectSurfToSurf(*a, EDG4_0, *grid.rows[r][c - 1], EDG4_2, true);
            if (r + 1 < R && grid.rows[r + 1][c].Obj())
                NurbsSurface<double>::ConnectSurfToSurf(*grid.rows[r + 1][c], EDG4_3, *a, EDG4_1, true);
        }
    // Comes as a separate pass after all joins, so that RefreshNewPnt meets the shared indices in
    // their final state. The pieces leave the grid for out, which the caller owns.
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            NurbsSurface<double>* s = grid.rows[r][c].ExcludeObj();
            if (!s) continue;
            s->RefreshNewPnt();
            s->RefreshBox();
            out.Move(s, R * C);
        }
}
