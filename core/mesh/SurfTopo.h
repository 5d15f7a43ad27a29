// Which surface edges pass through each point of a mesh, and the list of unique edges the surfaces'
// loops share. Built from the surfaces' real, non-collapsed boundary edges; a cache filled on
// request and not updated when the surfaces change.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/IdxItem.h"
#include "core/foundation/Points.h"
#include "core/foundation/SObject.h"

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
    IdxItem<e_Order> FindEdg(const Seg& seg) const
    {
        const IdxItem<e_Order> none{-1, static_cast<e_Order>(-1)};
        const int n = seg.Count();
        if (n < 1) return none;
        const int a = seg[0], b = seg[n - 1];
        if (!IsPnt(a, pntEdgI) || !IsPnt(b, pntEdgI)) return none;
        const DynamicArray<int>& la = *pntEdgI[a];
        const DynamicArray<int>& lb = *pntEdgI[b];
        for (int i = 0; i < la.m_count; ++i)
            for (int j = 0; j < lb.m_count; ++j) {
                if (la[i] != lb[j]) continue;
                const Seg& e = *edges[la[i]];
                if (e.Count() != n) continue;
                if (e[0] == a) {
                    if (e.IsEqualFwd(seg)) return IdxItem<e_Order>{la[i], ORDER_FWD};
                } else if (e.IsEqualRev(seg)) {
                    return IdxItem<e_Order>{la[i], ORDER_REV};
                }
            }
        return none;
    }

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

private:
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
            lists.Move(new (std::nothrow) L(), n);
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
