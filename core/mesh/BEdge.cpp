// BEdge: the cross-boundary derivatives of a boundary edge for patching and lofting; the curve,
// surface and polygon edges and their refinement of the neighbours.

#include "core/mesh/BEdge.h"

#include <new>

#include "core/curves/Cur.h"
#include "core/curves/Curs.h"
#include "core/mesh/Pol.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/Surf.h"

// Fills d with one vector per point of sec. Each runs along the edge's out ray and is as long as
// the distance from that ray's origin to the opposite curve at the same fraction, times one common
// factor k. The factor makes the length interpolated at sec's middle parameter equal len:
// distances 2 and 4 with the middle halfway between give dm = 3, so len 6 gives k = 2 and lengths
// 4 and 8. This counts on out rays of unit direction. d ends up empty when sec has no points or
// memory runs short.
void BEdge::CalculateD(VectorArray<Vec3<double>, double>& d, const BaseSegment<double>& sec,
                       const BaseSegment<double>& opposite, double len) const
{
    d.m_count = 0;
    const int n = sec.Count();
    if (n <= 0) return;
    const BaseSegment<double>& e = EdgSeg();
    // sec runs against the edge when its ends are the edge's ends swapped (exact coordinates).
    const bool against = sec.StartCP() == e.EndCP() && sec.EndCP() == e.StartCP();
    DynamicArray<double> ts, dist;
    ts.ReAlloc(n);
    dist.ReAlloc(n);
    d.ReAlloc(n);
    // A count other than n means an allocation failed; d is emptied so the caller doesn't read
    // unfilled vectors.
    if (ts.m_count != n || dist.m_count != n || d.m_count != n) {
        d.m_count = 0;
        return;
    }
    const double s0 = sec.StartT(), s1 = sec.EndT();
    const double e0 = e.StartT(), e1 = e.EndT();
    const double o0 = opposite.StartT(), o1 = opposite.EndT();
    for (int j = 0; j < n; ++j) {
        const double tj = sec.CalcIsoT(j);
        // A sec whose parameter range is zero is read at its start throughout, which avoids
        // dividing by zero.
        const double u = s1 != s0 ? (tj - s0) / (s1 - s0) : 0.0;
        // u runs with sec, v with the edge: on a sec that runs against the edge, u = 0.25 reads
        // the edge at 0.75. The opposite curve is read at u, so it must run the same way as sec.
        const double v = against ? 1.0 - u : u;
        BRay<double> r;
        CalculateEdgOutRay(r, e0 + v * (e1 - e0));
        Vec3<double> q;
        opposite.CalcPnt(q, o0 + u * (o1 - o0));
        ts[j] = tj;
        dist[j] = (r.origin - q).Length();
        d[j] = r.direction;
    }
    // Stays 1 when no interval holds the middle, as with a single point, or when dm is 0; the
    // lengths are then the plain distances.
    double k = 1.0;
    const double tm = sec.MidT();
    for (int j = 0; j + 1 < n; ++j) {
        // The half-open test passes over intervals of zero length, so the division below never has
        // a zero divisor.
        if (ts[j] <= tm && tm < ts[j + 1]) {
            const double w = (tm - ts[j]) / (ts[j + 1] - ts[j]);
            const double dm = (1.0 - w) * dist[j] + w * dist[j + 1];
            if (dm != 0.0) k = len / dm;
            break;
        }
    }
    for (int j = 0; j < n; ++j) d[j] = d[j] * (dist[j] * k);
}

// ---- RefPolSurfI ----

void RefPolSurfI::AddPol(int pol, int surf)
{
    // Entry k of pols belongs with entry k of polSurfs, the position of that polygon's surface in
    // the target, so the two lists must grow together.
    pols.Add(pol, kGrow);
    polSurfs.Add(surf, kGrow);
}

void RefPolSurfI::AddSurf(int src, int copy)
{
    surfs.Add(src, kGrow);
    surfCopies.Add(copy, kGrow);
}

// Checks that the paired lists match in length and that no source index is listed twice. The
// refinement looks a source up by its first entry, so the copy named by a second entry would not
// be reached.
bool RefPolSurfI::IsValid() const
{
    if (pols.m_count != polSurfs.m_count || surfs.m_count != surfCopies.m_count) return false;
    for (int k = 0; k < pols.m_count; ++k)
        if (ArrayFind(pols, pols[k], k + 1) >= 0) return false;
    for (int k = 0; k < surfs.m_count; ++k)
        if (ArrayFind(surfs, surfs[k], k + 1) >= 0) return false;
    return true;
}

namespace {

// The new segment's points, numbers of src, become points of dst; each source point is copied once
// through src's remap table.
// A source point of a host vertex that dst already holds (mapped from another source set, the curves'
// or the mesh's) is taken as that point, so sides from different sets meet at shared corners.
void RemapFrom(BaseSegment<double>& s, Points<double>& dst, Points<double>& src)
{
    // The table must cover the source points before the loop reads remap by point number.
    FitRemapTable(src.remap, src.Count());
    for (int k = 0; k < s.Count(); ++k) {
        const int i = s[k];
        // A point that already has a target keeps it, so segments remapped one after another share
        // their common points; -1 marks a point not mapped yet.
        if (i < 0 || i >= src.Count() || i >= src.elemI.m_count || src.remap[i] != -1) continue;
        const int host = src.elemI[i];
        if (host < 0) continue;
        for (int j = 0; j < dst.elemI.m_count; ++j)
            if (dst.elemI[j] == host) {
                // The first match wins. If source point 7 and target point 3 both have host vertex
                // 12, remap[7] becomes 3 and the remapping below takes point 3 instead of a new
                // copy.
                src.remap[i] = j;
                break;
            }
    }
    s.RemapPnt(dst, src.remap, src);
}

bool IsReversedPick(const GeomPick<double>& pick) { return pick.EdgPntI() > 0; }

}  // namespace

// ---- CurEdge ----

CurEdge* CurEdge::Make(Curs& curves, const GeomPick<double>& pick)
{
    // Gives nullptr for a pick that names no existing segment and when memory runs short. The edge
    // owns a clone of the segment but only points to curves, which must therefore outlive it.
    const int c = pick.ItemI(), k = pick.EdgI();
    if (c < 0 || c >= curves.curs.Count() || !curves.curs[c]) return nullptr;
    const Cur& cur = *curves.curs[c];
    if (k < 0 || k >= cur.segs.Count() || !cur.segs[k]) return nullptr;
    // The holder frees the clone if the edge can't be allocated; ExcludeObj then hands it over to
    // the edge.
    SObject<BaseSegment<double>> clone(cur.segs[k]->Clone());
    if (!clone) return nullptr;
    CurEdge* e = new (std::nothrow) CurEdge();
    if (!e) return nullptr;
    e->curI = c;
    e->rev = IsReversedPick(pick) ? 1 : 0;
    e->own.SetObj(clone.ExcludeObj());
    e->curs = &curves;
    return e;
}

void CurEdge::RemapNewSegOldPnt(BaseSegment<double>& s, Points<double>& pnts) { RemapFrom(s, pnts, curs->pnts); }

// ---- SurfEdge ----

SurfEdge* SurfEdge::Make(Polys& target, Polys& source, int s, int ih, int e, bool reversed)
{
    // The indices are checked once here; CalculateEdgOutRay later uses surfI, ih and edg
    // unchecked, so the source's surface list must not change while the edge lives. source and
    // target are held by pointer and not owned.
    if (s < 0 || s >= source.surfs.Count() || !source.surfs[s]) return nullptr;
    const Surf& surf = *source.surfs[s];
    if (ih < 0 || ih >= surf.IhCount() || e < 0 || e >= surf.EdgCount(ih) || !surf[ih][e]) return nullptr;
    SObject<NurbsSegment<double>> copy(new (std::nothrow) NurbsSegment<double>());
    if (!copy) return nullptr;
    copy->Copy(*surf[ih][e], false);
    SurfEdge* r = new (std::nothrow) SurfEdge();
    if (!r) return nullptr;
    r->surfI = s;
    r->ih = ih;
    r->edg = e;
    r->rev = reversed ? 1 : 0;
    r->source = &source;
    r->own.SetObj(copy.ExcludeObj());
    r->target = &target;
    return r;
}

SurfEdge* SurfEdge::Make(Polys& target, Polys& source, const GeomPick<double>& pick)
{
    return Make(target, source, pick.ItemI(), pick.Ih(), pick.EdgI(), IsReversedPick(pick));
}

SurfEdge* SurfEdge::Make(Polys& target, Polys& source, const SurfEdgI& rec)
{
    return Make(target, source, rec.surf, rec.ih, rec.edg, rec.order == ORDER_REV);
}

const BaseSegment<double>& SurfEdge::EdgSeg() const { return *own; }
BaseSegment<double>& SurfEdge::EdgSegM() { return *own; }

void SurfEdge::CalculateEdgOutRay(BRay<double>& ray, double t) const
{
    const Surf* s = source->surfs[surfI];
    s->CalcEdgPerpOut(ray, s->CalcOrient(ih), IhEdgT<double>{ih, edg, t});
}

void SurfEdge::RemapNewSegOldPnt(BaseSegment<double>& s, Points<double>& pnts) { RemapFrom(s, pnts, source->pnts); }

// Refines the target's copy of this surface along seg, making the copy on first use, then passes
// the refinement on: the side opposite the edge becomes the new segment of the neighbour there,
// appended to edges as a further SurfEdge. Calling RefinePolSurf on that one carries it a surface
// further. Without seg nothing happens.
void SurfEdge::RefinePolSurf(Container<BEdge>& edges, RefPolSurfI& ref)
{
    if (!seg) return;
    // A surface reached a second time, say through another of its edges, has its existing copy
    // refined there and passes nothing on.
    const int had = ArrayFind(ref.surfs, surfI, 0);
    if (had >= 0) {
        if (Surf* copy = target->surfs[ref.surfCopies[had]]) copy->RefineEdge(*seg, IhPntI{ih, edg});
        return;
    }
    const Surf* src = source->surfs[surfI];
    Surf* copy = src ? src->Clone(target->pnts) : nullptr;
    if (!copy) return;
    // Taken before the Move, the count is the position the copy will get.
    const int at = target->surfs.Count();
    if (!target->surfs.Move(copy, RefPolSurfI::kGrow)) return;
    copy->RemapOldPnt(source->pnts);
    // Recorded before the refinement, so that the early returns below still leave the copy
    // findable for later edges.
    ref.AddSurf(surfI, at);
    copy->ReAllocEdgSeg();
    const int opposite = copy->RefineEdge(*seg, IhPntI{ih, edg});
    if (opposite < 0) return;
    DynamicArray<SurfEdgI> next;
    // The neighbour is looked up in the source, since the target may not hold a copy of it yet.
    // Anything but exactly one neighbour, such as none at an open border, ends the spread.
    source->surfTopo.SurfEdgIncidNurbs(next, surfI, ih, opposite, true);
    // Each source surface is refined once, so a ring of surfaces ends.
    if (next.m_count != 1 || ArrayFind(ref.surfs, next[0].surf, 0) >= 0) return;
    if (ih >= copy->IhCount() || opposite >= copy->EdgCount(ih) || !(*copy)[ih][opposite]) return;
    // Cloned after RefineEdge, so the neighbour receives the side as refined.
    SObject<BaseSegment<double>> side((*copy)[ih][opposite]->Clone());
    if (!side) return;
    SurfEdge* e = Make(*target, *source, next[0]);
    if (!e) return;
    e->seg.SetObj(side.ExcludeObj());
    edges.Move(e, RefPolSurfI::kGrow);
}

// ---- PolEdge ----

PolEdge* PolEdge::Make(Polys& target, const Polys& source, const GeomPick<double>& pick)
{
    const int p = pick.ItemI(), k = pick.EdgI();
    if (p < 0 || p >= source.pols.Count() || !source.pols[p]) return nullptr;
    const Pol& pol = *source.pols[p];
    const int n = pol.chain.m_count;
    if (k < 0 || k >= n || !pol.pnts) return nullptr;
    // The modulo closes the chain: with 4 corners, edge 3 runs from corner 3 back to corner 0.
    const int a = pol.chain[k], b = pol.chain[(k + 1) % n];
    if (a < 0 || b < 0 || a >= pol.pnts->Count() || b >= pol.pnts->Count()) return nullptr;
    SObject<LineSegment<double>> line(new (std::nothrow) LineSegment<double>(pol.pnts->pos, a, b));
    if (!line) return nullptr;
    PolEdge* e = new (std::nothrow) PolEdge();
    if (!e) return nullptr;
    e->polI = p;
    e->edg = k;
    // Held by pointer and not owned: the polygon and its points must outlive the edge.
    e->pol = &pol;
    e->own.SetObj(line.ExcludeObj());
    e->target = &target;
    return e;
}

const BaseSegment<double>& PolEdge::EdgSeg() const { return *own; }
BaseSegment<double>& PolEdge::EdgSegM() { return *own; }

// The parameter is ignored: the ray starts at the edge's centre wherever it is asked for, so
// CalculateD measures all its distances from that one point.
void PolEdge::CalculateEdgOutRay(BRay<double>& ray, double) const
{
    Vec3<double> n(0, 0, 0), t(0, 0, 0);
    CalculatePolNormTempl(pol->pnts->pos, pol->chain, n);
    pol->CalcEdgTan(t, edg);
    pol->CalcEdgCent(edg, ray.origin);
    // The 2D form's frame is mirrored (Y = X x Z): a loop anticlockwise about n reads clockwise there.
    const bool acw = !pol->IsAcw2d();
    Vec3<double> d = acw ? n.Cross(t) : t.Cross(n);
    d.Normalize();
    ray.direction = d;
}

void PolEdge::RemapNewSegOldPnt(BaseSegment<double>& s, Points<double>& pnts) { RemapFrom(s, pnts, *pol->pnts); }

// Turns the polygon into a surface in the target on first use and refines it along seg; a second
// edge of the same polygon finds that surface through ref and refines it further. The edges list
// is left alone, so nothing spreads to neighbours.
void PolEdge::RefinePolSurf(Container<BEdge>&, RefPolSurfI& ref)
{
    if (!seg) return;
    loops.Reset();
    // Open loops: the surface's loops close themselves.
    pol->SeparateIh(loops, false, false);
    Surf* s = nullptr;
    const int had = ArrayFind(ref.pols, polI, 0);
    if (had >= 0) s = target->surfs[ref.polSurfs[had]];
    else {
        Container<DynamicArray<int>> remapped;
        Points<double>& src = *pol->pnts;
        FitRemapTable(src.remap, src.Count());
        for (int j = 0; j < loops.Count(); ++j) {
            // The remapping works on copies because loops must keep the source's point numbers for
            // CalcEdgIhPntI below.
            DynamicArray<int>* l = new (std::nothrow) DynamicArray<int>(*loops[j]);
            if (!l) return;
            src.RemapOldPnt(*l, target->pnts);
            remapped.Move(l, loops.Count());
        }
        FSurf* f = new (std::nothrow) FSurf(target->pnts);
        if (!f) return;
        f->SetElemSketchMat(pol->elemI, pol->sketchColor, pol->matI);
        f->AllocPolygon(remapped);
        const int at = target->surfs.Count();
        if (!target->surfs.Move(f, RefPolSurfI::kGrow)) return;
        ref.AddPol(polI, at);
        s = f;
    }
    // The edge's number in the polygon's chain is translated into loop and edge within the loop,
    // the form in which the surface addresses its edges.
    if (s) s->RefineEdge(*seg, pol->CalcEdgIhPntI(loops, edg));
}
