// Which surface edges pass through each point of a mesh, and the list of unique edges the surfaces'
// loops share. Built from the surfaces' real, non-collapsed boundary edges; a cache filled on
// request and not updated when the surfaces change.
#pragma once

#include "core/curves/GeomPick.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/IdxItem.h"
#include "core/foundation/Pair.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"

#include <cmath>
#include <type_traits>

// A surface edge through a point: surface, loop, edge and the point's position in the edge.
struct SurfPntI {
    int surf = -1;
    int ih = -1;
    int edg = -1;
    int pos = -1;
};

// A surface edge with its direction against the segment it was compared with.
struct SurfEdgI {
    int surf = -1;
    int ih = -1;
    int edg = -1;
    e_Order order = static_cast<e_Order>(-1);
};

static_assert(std::is_trivially_copyable_v<SurfPntI> && std::is_trivially_copyable_v<SurfEdgI>);

template <class T, class S, class Seg>
class SurfTopo {
public:
    const Container<S>* surfs = nullptr;  // not owned
    const Points<T>* pnts = nullptr;      // not owned; only its count is used
    Container<DynamicArray<SurfPntI>> pntSurfI;
    Container<DynamicArray<int>> pntEdgI;
    DynamicArray<const Seg*> edges;  // the unique edges: the first surface edge found for each

    SurfTopo() = default;
    SurfTopo(const Container<S>& s, const Points<T>& p) : surfs(&s), pnts(&p) {}
    SurfTopo(const SurfTopo&) = delete;
    SurfTopo& operator=(const SurfTopo&) = delete;

    void Reset()
    {
        pntSurfI.Reset();
        pntEdgI.Reset();
        edges.m_count = 0;
    }

    int EdgCount() const { return edges.m_count; }
    const Seg& Edg(int i) const { return *edges[i]; }

    // Per point, the surface edges through it.
    void AllocPntSurfI()
    {
        AllocPerPnt(pntSurfI, [this](int s) { AddSurfPntSurfI(s); });
    }

    // Every control point of every topology edge of surface s but the last of an open edge (it is
    // the next edge's first) and the wrapped ones of a closed edge.
    void AddSurfPntSurfI(int s)
    {
        ForOuterEdges(s, [&](int ih, int e, const Seg* seg) {
            const int last = seg->IsClosed() ? seg->Count() - seg->Degree() - 1 : seg->Count() - 2;
            for (int k = 0; k <= last; ++k) {
                const int p = (*seg)[k];
                if (p < 0 || p >= pntSurfI.Count()) continue;
                pntSurfI[p]->Add(SurfPntI{s, ih, e, k}, 4);
            }
        });
    }

    // Per point, the unique edges at it, and the unique edge list.
    void AllocEdges()
    {
        AllocPerPnt(pntEdgI, [this](int s) { AddSurfEdges(s); });
    }

    void AddSurfEdges(int s)
    {
        ForOuterEdges(s, [&](int, int, const Seg* seg) {
            if (seg->Count() < 1 || !seg->IsValid() || seg->IsSingularPnt()) return;
            if (FindEdg(*seg).index >= 0) return;
            const int a = (*seg)[0], b = (*seg)[seg->Count() - 1];
            if (!IsPnt(a, pntEdgI) || !IsPnt(b, pntEdgI)) return;
            edges.Add(seg, pnts->Count());
            const int idx = edges.m_count - 1;
            pntEdgI[a]->Add(idx, 4);
            if (b != a) pntEdgI[b]->Add(idx, 4);
        });
    }

    // The unique edge equal to seg by point indices, with seg's direction against it (0 same, 1
    // reversed); (-1, -1) when none.
    IdxItem<e_Order> FindEdg(const Seg& seg) const { return FindEdgDir(seg, false); }

    // out receives a clone of the first surface edge that carries the unique edge, turned to start at
    // the unique edge's first point (its last for order 1); empty when none.
    void ExportEdgNSeg(SObject<Seg>& out, const IdxItem<e_Order>& edge) const
    {
        out.ResetObj();
        if (edge.index < 0 || edge.index >= edges.m_count) return;
        const Seg& u = *edges[edge.index];
        DynamicArray<SurfEdgI> inc;
        EdgPntIncidNurbs(inc, u);
        const Seg* src = &u;
        bool rev = false;
        if (inc.m_count > 0) {
            const SurfEdgI& f = inc[0];
            src = (*(*surfs)[f.surf])[f.ih][f.edg];
            rev = f.order == ORDER_REV;
        }
        Seg* c = src->Clone();
        if (!c) return;
        if (rev) c->Reverse();
        if (edge.value == ORDER_REV) c->Reverse();
        out.SetObj(c);
    }

    // Every surface edge equal to seg: order 0 for those starting at its first point, then, when its
    // ends differ, order 1 for those running back from its last point.
    void EdgPntIncidNurbs(DynamicArray<SurfEdgI>& out, const Seg& seg) const
    {
        const int n = seg.Count();
        if (n < 1 || !surfs) return;
        const int a = seg[0], b = seg[n - 1];
        if (IsPnt(a, pntSurfI)) {
            const DynamicArray<SurfPntI>& l = *pntSurfI[a];
            for (int i = 0; i < l.m_count; ++i) {
                const Seg* e = SurfSeg(l[i]);
                if (e && e->Count() == n && e->IsEqualFwd(seg))
                    out.Add(SurfEdgI{l[i].surf, l[i].ih, l[i].edg, ORDER_FWD}, 4);
            }
        }
        if (b != a && IsPnt(b, pntSurfI)) {
            const DynamicArray<SurfPntI>& l = *pntSurfI[b];
            for (int i = 0; i < l.m_count; ++i) {
                const Seg* e = SurfSeg(l[i]);
                if (e && e->Count() == n && e->IsEqualRev(seg))
                    out.Add(SurfEdgI{l[i].surf, l[i].ih, l[i].edg, ORDER_REV}, 4);
            }
        }
    }

    // Fewer than two surface edges equal seg.
    bool IsOpenEdg(const Seg& seg) const
    {
        DynamicArray<SurfEdgI> inc;
        EdgPntIncidNurbs(inc, seg);
        return inc.m_count < 2;
    }

    // The surface edges joining points a and b. For a == b every edge through a, order 1 where a is
    // not its first point. Otherwise, per pair of entries of a and b on one surface loop: an edge of
    // a's that ends at b (order 0) and one of b's that ends at a (order 1).
    void TwoPntIncidNurbs(int a, int b, DynamicArray<SurfEdgI>& out) const
    {
        if (!surfs || !IsPnt(a, pntSurfI) || !IsPnt(b, pntSurfI)) return;
        const DynamicArray<SurfPntI>& la = *pntSurfI[a];
        if (a == b) {
            for (int i = 0; i < la.m_count; ++i)
                out.Add(SurfEdgI{la[i].surf, la[i].ih, la[i].edg, la[i].pos != 0 ? ORDER_REV : ORDER_FWD}, 4);
            return;
        }
        const DynamicArray<SurfPntI>& lb = *pntSurfI[b];
        const int grow = la.m_count > lb.m_count ? la.m_count : lb.m_count;
        for (int i = 0; i < la.m_count; ++i)
            for (int j = 0; j < lb.m_count; ++j) {
                const SurfPntI& I = la[i];
                const SurfPntI& J = lb[j];
                if (I.surf != J.surf || I.ih != J.ih) continue;
                const Seg* si = SurfSeg(I);
                const Seg* sj = SurfSeg(J);
                if (si && si->Count() > 0 && (*si)[si->Count() - 1] == b)
                    out.Add(SurfEdgI{I.surf, I.ih, I.edg, ORDER_FWD}, grow);
                if (sj && sj->Count() > 0 && (*sj)[sj->Count() - 1] == a)
                    out.Add(SurfEdgI{J.surf, J.ih, J.edg, ORDER_REV}, grow);
            }
    }

    // The other surface edges on the unique edge of edge (s, ih, e), orders against the unique edge.
    // With consistent only those whose loop runs the other way along it than s's loop does.
    void SurfEdgIncidNurbs(DynamicArray<SurfEdgI>& out, int s, int ih, int e, bool consistent) const
    {
        const S* surf = Surface(s);
        if (!surf || !IsEdg(*surf, ih, e) || !surf->IsEdgOuterNotSing(ih, e)) return;
        const Seg* seg = (*surf)[ih][e];
        if (!seg || seg->Count() < 1) return;
        const IdxItem<e_Order> u = FindEdg(*seg);
        if (u.index < 0) return;
        const int first = out.m_count;
        EdgPntIncidNurbs(out, *edges[u.index]);
        for (int k = out.m_count - 1; k >= first; --k)
            if (out[k].surf == s) RemoveFast(out, k);
        if (!consistent) return;
        const e_Orient o = surf->CalcOrient(ih);
        const int start = (*seg)[0];
        for (int k = out.m_count - 1; k >= first; --k) {
            const Seg* other = SurfSeg(SurfPntI{out[k].surf, out[k].ih, out[k].edg, 0});
            if (!other || other->Count() < 1) {
                RemoveFast(out, k);
                continue;
            }
            const e_Orient w = (*surfs)[out[k].surf]->CalcOrient(out[k].ih);
            const bool sameStart = (*other)[0] == start;
            if (sameStart ? w == o : w != o) RemoveFast(out, k);
        }
    }

    // Appends the entries of pt whose surface has none in out yet.
    void PntIncidUniqueNurbs(int pt, DynamicArray<SurfPntI>& out) const
    {
        if (!IsPnt(pt, pntSurfI)) return;
        const DynamicArray<SurfPntI>& l = *pntSurfI[pt];
        for (int i = 0; i < l.m_count; ++i)
            if (FindSurf(out, l[i].surf) < 0) out.Add(l[i], 4);
    }

    // out becomes the unique edges at pt but skip, order 0 for those starting there; true when any.
    bool PntIncidEdg(DynamicArray<IdxItem<e_Order>>& out, int pt, int skip) const
    {
        out.m_count = 0;
        if (!IsPnt(pt, pntEdgI)) return false;
        const DynamicArray<int>& l = *pntEdgI[pt];
        for (int i = 0; i < l.m_count; ++i) {
            if (l[i] == skip || l[i] < 0 || l[i] >= edges.m_count) continue;
            const Seg& e = *edges[l[i]];
            out.Add(IdxItem<e_Order>{l[i], e[0] == pt ? ORDER_FWD : ORDER_REV}, 4);
        }
        return out.m_count > 0;
    }

    // Some point of a topology edge of s (its last one of an open edge aside) is also another
    // surface's.
    bool IsSurfConnected(int s) const
    {
        const S* surf = Surface(s);
        if (!surf) return false;
        for (int ih = 0; ih < surf->IhCount(); ++ih)
            for (int e = 0; e < surf->EdgCount(ih); ++e) {
                if (!surf->IsEdgOuterNotSing(ih, e)) continue;
                const Seg* seg = (*surf)[ih][e];
                if (!seg) continue;
                for (int k = 0; k <= seg->Count() - 2; ++k)
                    if (HasOtherSurf((*seg)[k], s)) return true;
            }
        return false;
    }

    // Appends the seeds, then breadth first every surface sharing a control point with one already
    // listed; each surface once.
    void SurfConnectNurbs(DynamicArray<int>& out, const DynamicArray<int>& seeds) const
    {
        if (!surfs) return;
        const int n = surfs->Count();
        DynamicArray<bool> seen;
        seen.ReAlloc(n);
        if (seen.m_count != n) return;
        for (int s = 0; s < n; ++s) seen[s] = false;
        for (int i = 0; i < out.m_count; ++i)
            if (out[i] >= 0 && out[i] < n) seen[out[i]] = true;
        int next = out.m_count;
        for (int i = 0; i < seeds.m_count; ++i) {
            const int s = seeds[i];
            if (s < 0 || s >= n || seen[s]) continue;
            seen[s] = true;
            out.Add(s, n);
        }
        for (; next < out.m_count; ++next) {
            const S* surf = (*surfs)[out[next]];
            if (!surf) continue;
            for (int ih = 0; ih < surf->IhCount(); ++ih)
                for (int e = 0; e < surf->EdgCount(ih); ++e) {
                    const Seg* seg = (*surf)[ih][e];
                    if (!seg) continue;
                    for (int k = 0; k < seg->Count(); ++k) {
                        const int p = (*seg)[k];
                        if (!IsPnt(p, pntSurfI)) continue;
                        const DynamicArray<SurfPntI>& l = *pntSurfI[p];
                        for (int j = 0; j < l.m_count; ++j) {
                            const int t = l[j].surf;
                            if (t < 0 || t >= n || seen[t]) continue;
                            seen[t] = true;
                            out.Add(t, n);
                        }
                    }
                }
        }
    }

    // One flag per unique edge, set for the unique edges of the listed surfaces' topology edges.
    void ExportEdgSel(DynamicArray<bool>& marks, const DynamicArray<int>& surfList) const
    {
        marks.ReAlloc(edges.m_count);
        if (marks.m_count != edges.m_count) return;
        for (int k = 0; k < marks.m_count; ++k) marks[k] = false;
        for (int i = 0; i < surfList.m_count; ++i) {
            if (!Surface(surfList[i])) continue;
            ForOuterEdges(surfList[i], [&](int, int, const Seg* seg) {
                const IdxItem<e_Order> u = FindEdg(*seg);
                if (u.index >= 0) marks[u.index] = true;
            });
        }
    }

    // From surface edge se, which carries the traversal cur, to the neighbouring edge of its loop at
    // the vertex the traversal heads to. next becomes that edge's unique edge with the traversal's
    // order along it; the result carries the edge's own order against it. A collapsed edge leaves
    // next as it was and keeps se's order. An unusable se gives an all -1 result.
    SurfEdgI CalcNextSurfEdgI(IdxItem<e_Order>& next, IdxItem<e_Order> cur, const SurfEdgI& se) const
    {
        bool collapsed = false;
        return StepSurfEdg(next, cur, se, collapsed);
    }

    // The next unique edge along the boundary of a group of surfaces, with the traversal's order.
    // grpEdges holds per unique edge the boundary surface edge carrying it (a member -1 for an edge
    // inside the group), group each surface's group number. Crossing an inner edge moves to the
    // neighbour of the same group and turns the traversal. A walk that meets no boundary edge
    // within as many steps as there are unique edges gives (-1, -1).
    IdxItem<e_Order> CalcNextGrEdg(const IdxItem<e_Order>& cur, const Container<SurfEdgI>& grpEdges,
                                   const DynamicArray<int>& group) const
    {
        const IdxItem<e_Order> none{-1, static_cast<e_Order>(-1)};
        if (cur.index < 0 || cur.index >= grpEdges.Count() || !grpEdges[cur.index]) return none;
        if (cur.value != ORDER_FWD && cur.value != ORDER_REV) return none;
        IdxItem<e_Order> at = cur;
        SurfEdgI se = *grpEdges[cur.index];
        int steps = 0, skipped = 0;
        while (steps < edges.m_count) {
            IdxItem<e_Order> next = at;
            bool collapsed = false;
            se = StepSurfEdg(next, at, se, collapsed);
            if (se.surf < 0) return none;
            if (collapsed) {
                // Not a unique edge: walk on the same way, at most once round the loop.
                if (++skipped > (*surfs)[se.surf]->EdgCount(se.ih)) return none;
                continue;
            }
            skipped = 0;
            ++steps;
            if (next.index < 0 || next.index >= grpEdges.Count()) return none;
            at = next;
            if (IsComplete(grpEdges[at.index])) return at;
            DynamicArray<SurfEdgI> inc;
            SurfEdgIncidNurbs(inc, se.surf, se.ih, se.edg, true);
            const int g = GroupOf(group, se.surf);
            for (int k = 0; k < inc.m_count; ++k)
                if (GroupOf(group, inc[k].surf) == g) {
                    se = inc[k];
                    break;
                }
            at.value = at.value == ORDER_FWD ? ORDER_REV : ORDER_FWD;
        }
        return none;
    }

    // The offset direction at a point where surfaces meet, from their normals (the pairs' ray
    // directions), with the first pair's origin: moving along it by t moves the point by t along
    // every distinct normal (exactly for up to three). Zero or non-finite normals are passed over;
    // near-opposite normals, where the mitre would divide by a cosine below 1e-6, give the first
    // normal. out is unchanged without a usable normal. The integer is not used.
    void CalcPntObjNorm(BRay<T>& out, const Container<Pair<SurfPntI, BRay<T>>>& normals, int) const
    {
        using V = Vec3<T>;
        DynamicArray<V> d;
        const Pair<SurfPntI, BRay<T>>* first = nullptr;
        for (int i = 0; i < normals.Count(); ++i) {
            const Pair<SurfPntI, BRay<T>>* p = normals[i];
            if (!p) continue;
            if (!first) first = p;
            const V& n = p->second.direction;
            if (!IsFinite(n) || n.Length2() == T(0)) continue;
            bool kept = false;
            for (int k = 0; k < d.m_count && !kept; ++k) kept = n.Angle(d[k]) < T(1e-10);
            if (!kept) d.Add(n, 4);
        }
        if (d.m_count == 0) return;
        const T minCos = T(1e-6);
        V dir = d[0];
        if (d.m_count == 2) {
            V n = d[0] + d[1];
            if (n.Normalize()) {
                const T c = V::AngleCos(d[1], n);
                if (c >= minCos) dir = n / c;
            }
        } else if (d.m_count >= 3) {
            bool done = false;
            if (d.m_count == 3) {
                V x;
                if (BRay<T>::Intersect3Plane(x, BRay<T>(d[0], d[0]), BRay<T>(d[1], d[1]), BRay<T>(d[2], d[2])) &&
                    IsFinite(x)) {
                    done = true;
                    for (int k = 0; k < 3 && done; ++k) done = V::AngleCos(x, d[k]) >= minCos;
                    if (done) dir = x;
                }
            }
            if (!done) {
                V m(T(0), T(0), T(0));
                for (int k = 0; k < d.m_count; ++k) m += d[k];
                m /= T(d.m_count);
                if (m.Length2() > T(0)) {
                    T a = T(0);
                    for (int k = 0; k < d.m_count; ++k) a += m.Angle(d[k]);
                    a /= T(d.m_count);
                    const T c = T(std::cos(double(a)));
                    if (c >= minCos) dir = m / c;
                }
            }
        }
        if (!IsFinite(dir)) dir = d[0];
        out.origin = first->second.origin;
        out.direction = dir;
    }

    // ---- the surface queries of a mesh, over its topology ----

    // Edge (s, ih, e) is a topology edge on exactly one surface; with withPolys a straight one must
    // also not be a polygon edge: hasPolEdg(a, b) tells whether a polygon joins its end points.
    template <class PolEdg>
    bool IsSurfEdgOpen(int s, int ih, int e, bool withPolys, PolEdg hasPolEdg) const
    {
        const S* surf = Surface(s);
        if (!surf || !IsEdg(*surf, ih, e) || !surf->IsEdgOuterNotSing(ih, e)) return false;
        const Seg* seg = (*surf)[ih][e];
        if (!seg || seg->Count() < 1 || seg->IsSingularPnt()) return false;
        DynamicArray<SurfEdgI> inc;
        EdgPntIncidNurbs(inc, *seg);
        if (inc.m_count != 1) return false;
        if (withPolys && seg->IsLine() && hasPolEdg((*seg)[0], (*seg)[seg->Count() - 1])) return false;
        return true;
    }
    bool IsSurfEdgOpen(int s, int ih, int e) const
    {
        return IsSurfEdgOpen(s, ih, e, false, [](int, int) { return false; });
    }
    // The same for a surface-edge pick; false for any other pick.
    template <class PolEdg>
    bool IsSurfEdgOpen(const GeomPick<T>& pick, bool withPolys, PolEdg hasPolEdg) const
    {
        if (!pick.IsSurfEdgI()) return false;
        return IsSurfEdgOpen(pick.ItemI(), pick.Ih(), pick.EdgI(), withPolys, hasPolEdg);
    }

    // One entry per surface touching s at the first point of one of its topology edges.
    void CalculateConnectedSurf(DynamicArray<SurfPntI>& out, int s) const
    {
        const S* surf = Surface(s);
        if (!surf) return;
        for (int ih = 0; ih < surf->IhCount(); ++ih)
            for (int e = 0; e < surf->EdgCount(ih); ++e) {
                if (!surf->IsEdgOuterNotSing(ih, e)) continue;
                const Seg* seg = (*surf)[ih][e];
                if (!seg || seg->Count() < 1 || seg->IsSingularPnt()) continue;
                PntIncidUniqueNurbs((*seg)[0], out);
            }
        for (int k = out.m_count - 1; k >= 0; --k)
            if (out[k].surf == s) RemoveFast(out, k);
    }

    // Appends the touching surfaces equal to s (duplicates on the same points).
    void CalculateRedundantSurf(DynamicArray<int>& out, int s) const
    {
        const S* surf = Surface(s);
        if (!surf) return;
        DynamicArray<SurfPntI> touching;
        CalculateConnectedSurf(touching, s);
        for (int k = 0; k < touching.m_count; ++k) {
            const S* other = Surface(touching[k].surf);
            if (other && surf->IsEqual(*other)) out.Add(touching[k].surf, 4);
        }
    }

    // Some control point after the first of a topology edge of surface a is also surface b's.
    bool IsSurfPicksConnected(int a, int b) const
    {
        const S* surf = Surface(a);
        if (!surf || b < 0) return false;
        for (int ih = 0; ih < surf->IhCount(); ++ih)
            for (int e = 0; e < surf->EdgCount(ih); ++e) {
                if (!surf->IsEdgOuterNotSing(ih, e)) continue;
                const Seg* seg = (*surf)[ih][e];
                if (!seg || seg->Count() < 2) continue;
                for (int k = 1; k < seg->Count(); ++k) {
                    const int p = (*seg)[k];
                    if (IsPnt(p, pntSurfI) && FindSurf(*pntSurfI[p], b) >= 0) return true;
                }
            }
        return false;
    }
    bool IsSurfPicksConnected(const GeomPick<T>& a, const GeomPick<T>& b) const
    {
        return IsSurfPicksConnected(a.ItemI(), b.ItemI());
    }

private:
    const S* Surface(int s) const { return surfs && s >= 0 && s < surfs->Count() ? (*surfs)[s] : nullptr; }

    static bool IsEdg(const S& surf, int ih, int e)
    {
        return ih >= 0 && ih < surf.IhCount() && e >= 0 && e < surf.EdgCount(ih);
    }

    static bool IsFinite(const Vec3<T>& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    // All four members set.
    static bool IsComplete(const SurfEdgI* e)
    {
        return e && e->surf >= 0 && e->ih >= 0 && e->edg >= 0 && (e->order == ORDER_FWD || e->order == ORDER_REV);
    }

    static int GroupOf(const DynamicArray<int>& group, int s) { return s >= 0 && s < group.m_count ? group[s] : -1; }

    static int FindSurf(const DynamicArray<SurfPntI>& l, int s)
    {
        for (int i = 0; i < l.m_count; ++i)
            if (l[i].surf == s) return i;
        return -1;
    }

    // Removes entry k, moving the last one into its slot.
    template <class E>
    static void RemoveFast(DynamicArray<E>& l, int k)
    {
        l[k] = l[l.m_count - 1];
        --l.m_count;
    }

    bool HasOtherSurf(int p, int s) const
    {
        if (!IsPnt(p, pntSurfI)) return false;
        const DynamicArray<SurfPntI>& l = *pntSurfI[p];
        for (int i = 0; i < l.m_count; ++i)
            if (l[i].surf != s) return true;
        return false;
    }

    // FindEdg of seg, or of a reversed copy of it.
    IdxItem<e_Order> FindEdgDir(const Seg& seg, bool rev) const
    {
        const IdxItem<e_Order> none{-1, static_cast<e_Order>(-1)};
        const int n = seg.Count();
        if (n < 1) return none;
        const int a = rev ? seg[n - 1] : seg[0], b = rev ? seg[0] : seg[n - 1];
        if (!IsPnt(a, pntEdgI) || !IsPnt(b, pntEdgI)) return none;
        const DynamicArray<int>& la = *pntEdgI[a];
        const DynamicArray<int>& lb = *pntEdgI[b];
        for (int i = 0; i < la.m_count; ++i)
            for (int j = 0; j < lb.m_count; ++j) {
                if (la[i] != lb[j]) continue;
                const Seg& e = *edges[la[i]];
                if (e.Count() != n) continue;
                if (e[0] == a) {
                    if (rev ? e.IsEqualRev(seg) : e.IsEqualFwd(seg)) return IdxItem<e_Order>{la[i], ORDER_FWD};
                } else if (rev ? e.IsEqualFwd(seg) : e.IsEqualRev(seg)) {
                    return IdxItem<e_Order>{la[i], ORDER_REV};
                }
            }
        return none;
    }

    // The step of CalcNextSurfEdgI; collapsed tells that the edge reached is no unique edge.
    SurfEdgI StepSurfEdg(IdxItem<e_Order>& next, IdxItem<e_Order> cur, const SurfEdgI& se, bool& collapsed) const
    {
        const SurfEdgI none{};
        collapsed = false;
        const S* surf = Surface(se.surf);
        if (!surf || se.ih < 0 || se.ih >= surf->IhCount()) return none;
        const int n = surf->EdgCount(se.ih);
        if (n < 1 || se.edg < 0 || se.edg >= n) return none;
        const bool fwd = cur.value == se.order;
        const int e = fwd ? (se.edg + 1) % n : (se.edg + n - 1) % n;
        const Seg* seg = (*surf)[se.ih][e];
        if (!surf->IsEdgOuterNotSing(se.ih, e) || !seg || seg->Count() < 1) {
            collapsed = true;
            return SurfEdgI{se.surf, se.ih, e, se.order};
        }
        const IdxItem<e_Order> own = FindEdg(*seg);
        next = fwd ? own : FindEdgDir(*seg, true);
        return SurfEdgI{se.surf, se.ih, e, own.value};
    }

    bool Ready() const { return surfs && pnts && pnts->Count() > 0; }

    // Sizes the per-point lists, then adds every present surface to them.
    template <class L, class F>
    void AllocPerPnt(Container<L>& lists, F add)
    {
        if (!Ready()) return;
        if (!Resize(lists)) return;
        for (int s = 0; s < surfs->Count(); ++s)
            if ((*surfs)[s]) add(s);
    }

    // f(ih, e, seg) for every outer, not singular topology edge of surface s that has a segment.
    template <class F>
    void ForOuterEdges(int s, F f) const
    {
        const S* surf = (*surfs)[s];
        if (!surf) return;
        for (int ih = 0; ih < surf->IhCount(); ++ih)
            for (int e = 0; e < surf->EdgCount(ih); ++e) {
                if (!surf->IsEdgOuterNotSing(ih, e)) continue;
                const Seg* seg = (*surf)[ih][e];
                if (seg) f(ih, e, seg);
            }
    }

    template <class L>
    bool Resize(Container<L>& lists)
    {
        const int n = pnts->Count();
        while (lists.Count() > n) lists.DeleteLast();
        while (lists.Count() < n) {
            const int before = lists.Count();
            L* l = new (std::nothrow) L();
            if (l == nullptr) NoteAllocFailure();
            lists.Move(l, n);
            if (lists.Count() == before || !lists[before]) return false;
        }
        return true;
    }

    template <class L>
    static bool IsPnt(int p, const Container<L>& lists)
    {
        return p >= 0 && p < lists.Count() && lists[p];
    }

    const Seg* SurfSeg(const SurfPntI& i) const
    {
        if (i.surf < 0 || i.surf >= surfs->Count()) return nullptr;
        const S* s = (*surfs)[i.surf];
        if (!s || i.ih < 0 || i.ih >= s->IhCount() || i.edg < 0 || i.edg >= s->EdgCount(i.ih)) return nullptr;
        return (*s)[i.ih][i.edg];
    }
};
