#include "core/mesh/PolTopo.h"

#include "core/mesh/Pol.h"
#include "core/mesh/geometry_common.h"
#include "core/sort/Sort.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Sorts ascending and drops repeats.
void SortUnique(DynamicArray<int>& a)
{
    if (a.m_count > 1) SortArray<int>(a.m_array, 0, a.m_count - 1);
    int kept = 0;
    for (int i = 0; i < a.m_count; ++i)
        if (kept == 0 || a.m_array[i] != a.m_array[kept - 1]) a.m_array[kept++] = a.m_array[i];
    a.m_count = kept;
}

// Rotates the chain so that entry first comes first.
void RotateToFront(DynamicArray<int>& a, int first)
{
    if (a.m_count > 0) ShiftArray(a.m_array, a.m_count, -first);
}

}  // namespace

// ---- outline merge ----

template <class I>
void BTopo<I>::UnifyPolys(DynamicArray<int>& out, DynamicArray<int>& list, DynamicArray<int>* groups) const
{
    const int np = PolCount();
    if (list.m_count <= 0 || np <= 0) return;
    const int first = list[0];
    if (first < 0 || first >= np) return;
    // The listed polygons not merged yet, sorted: every other polygon is locked. Kept to the list's
    // size, so that merging many small outlines of a large mesh stays linear.
    DynamicArray<int> open;
    for (int i = 0; i < list.m_count; ++i)
        if (list[i] >= 0 && list[i] < np) open.Add(list[i], list.m_count);
    SortUnique(open);
    const auto unlock = [&open](int q) {
        const int* at = std::lower_bound(open.m_array, open.m_array + open.m_count, q);
        if (at == open.m_array + open.m_count || *at != q) return;
        const int k = static_cast<int>(at - open.m_array);
        DeleteItemInArray(open.m_array, open.m_count, k);
    };
    const auto locked = [&open](int q) { return !std::binary_search(open.m_array, open.m_array + open.m_count, q); };
    const bool grouped = groups != nullptr && groups->m_count >= np;
    const I* c0 = PolPntArray(first);
    out.m_array = AddArrayToArray(out.m_array, out.m_count, out.m_capacity, c0, c0 ? PolPntCount(first) : 0);
    unlock(first);

    DynamicArray<PolEdgPntI> found;
    DynamicArray<int> piece;
    for (int j = 0; j < out.m_count;) {
        const int n = out.m_count;
        const int c = out[j], d = out[(j + 1) % n];
        found.m_count = 0;
        TwoPntIncidPolys(c, d, found, false);
        int hit = -1;
        for (int f = 0; f < found.m_count && hit < 0; ++f) {
            const int q = found[f].pol;
            if (q < 0 || q >= np || locked(q)) continue;
            if (grouped && (*groups)[q] != (*groups)[first]) continue;
            hit = f;
        }
        if (hit < 0) {
            ++j;
            continue;
        }
        const int q = found[hit].pol, e = found[hit].edg;
        const int m = PolPntCount(q);
        const I* qc = PolPntArray(q);
        // out runs from d around the outline to the entry before c.
        RotateToFront(out, (j + 1) % n);
        --out.m_count;
        // q from c around to d; its direction is read from its own chain.
        piece.m_count = 0;
        piece.m_array = AddArrayToArray(piece.m_array, piece.m_count, piece.m_capacity, qc, m);
        RotateToFront(piece, (e + 1) % m);
        if (qc[e] == c) ReverseArray(piece.m_array, piece.m_count);
        out.m_array = AddArrayToArray(out.m_array, out.m_count, out.m_capacity, piece.m_array, piece.m_count - 1);
        unlock(q);
        FixPolygonCrack<int>(nullptr, out);
        j = 0;
    }
}

// ---- filling and maintenance ----

template <class T, class P>
const P* PolTopo<T, P>::PolAt(int p) const
{
    if (!pols || p < 0 || p >= pols->Count()) return nullptr;
    return (*pols)[p];
}

template <class T, class P>
const DynamicArray<PolPntI>* PolTopo<T, P>::List(int pt) const
{
    if (pt < 0 || pt >= pntPolI.Count()) return nullptr;
    return pntPolI[pt];
}

template <class T, class P>
bool PolTopo<T, P>::Uses(int p, int pt) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (!l) return false;
    for (int i = 0; i < l->m_count; ++i)
        if (l->m_array[i].pol == p) return true;
    return false;
}

template <class T, class P>
bool PolTopo<T, P>::ResizeTable()
{
    if (!pnts || pnts->m_count <= 0 || !pols) return false;
    const int n = pnts->m_count;
    while (pntPolI.Count() > n) pntPolI.DeleteLast();
    pntPolI.ReAllocMem(n);
    while (pntPolI.Count() < n) {
        const int before = pntPolI.Count();
        pntPolI.Move(new (std::nothrow) DynamicArray<PolPntI>(), n - before);
        if (pntPolI.Count() == before) return false;
    }
    return true;
}

template <class T, class P>
void PolTopo<T, P>::AllocPntPolI()
{
    if (!ResizeTable()) return;
    for (int p = 0; p < pols->Count(); ++p)
        if ((*pols)[p]) AddPolPntPolI(p);
}

template <class T, class P>
void PolTopo<T, P>::AllocPntPolI(const DynamicArray<int>& list)
{
    if (!ResizeTable()) return;
    for (int i = 0; i < list.m_count; ++i)
        if (PolAt(list[i])) AddPolPntPolI(list[i]);
}

template <class T, class P>
void PolTopo<T, P>::AddPolPntPolI(int p)
{
    const P* pol = PolAt(p);
    if (!pol) return;
    for (int j = 0; j < pol->chain.m_count; ++j) {
        const int pt = pol->chain[j];
        if (pt < 0 || pt >= pntPolI.Count() || !pntPolI[pt]) continue;
        pntPolI[pt]->Add(PolPntI{p, j}, 4);
    }
}

template <class T, class P>
void PolTopo<T, P>::RemovePol(int p)
{
    const P* pol = PolAt(p);
    if (!pol) return;
    for (int j = 0; j < pol->chain.m_count; ++j) {
        const int pt = pol->chain[j];
        if (pt < 0 || pt >= pntPolI.Count() || !pntPolI[pt]) continue;
        DynamicArray<PolPntI>& l = *pntPolI[pt];
        for (int i = 0; i < l.m_count;) {
            if (l[i].pol == p) l[i] = l[--l.m_count];
            else ++i;
        }
    }
}

// ---- queries ----

template <class T, class P>
int PolTopo<T, P>::PolCount() const
{
    return pols ? pols->Count() : 0;
}

template <class T, class P>
int PolTopo<T, P>::PolPntCount(int p) const
{
    const P* pol = PolAt(p);
    return pol ? pol->chain.m_count : 0;
}

template <class T, class P>
const int* PolTopo<T, P>::PolPntArray(int p) const
{
    const P* pol = PolAt(p);
    return pol ? pol->chain.m_array : nullptr;
}

template <class T, class P>
void PolTopo<T, P>::TwoPntIncidPolys(int a, int b, DynamicArray<PolEdgPntI>& out, bool toggle) const
{
    const DynamicArray<PolPntI>* la = List(a);
    const DynamicArray<PolPntI>* lb = List(b);
    if (!la || !lb) return;
    const int step = la->m_count > lb->m_count ? la->m_count : lb->m_count;
    for (int x = 0; x < la->m_count; ++x) {
        const PolPntI ia = la->m_array[x];
        const P* pol = PolAt(ia.pol);
        if (!pol) continue;
        const int n = pol->chain.m_count;
        if (n <= 0) continue;  // emptied since the table was filled
        for (int y = 0; y < lb->m_count; ++y) {
            const PolPntI ib = lb->m_array[y];
            if (ib.pol != ia.pol) continue;
            PolEdgPntI e;
            if (ib.pos == (ia.pos + 1) % n) e = PolEdgPntI{ia.pol, ia.pos, 0};
            else if (ia.pos == (ib.pos + 1) % n) e = PolEdgPntI{ia.pol, ib.pos, 1};
            else continue;
            if (toggle) {
                int k = 0;
                while (k < out.m_count && out[k].pol != e.pol) ++k;
                if (k < out.m_count) {
                    out[k] = out[out.m_count - 1];
                    --out.m_count;
                    continue;
                }
            }
            out.Add(e, step);
        }
    }
}

template <class T, class P>
void PolTopo<T, P>::PolEdgIncidPolys(const PolEdgI& e, DynamicArray<int>& out) const
{
    const P* pol = PolAt(e.pol);
    if (!pol || e.edg < 0 || e.edg >= pol->chain.m_count) return;
    const int n = pol->chain.m_count;
    DynamicArray<PolEdgPntI> found;
    TwoPntIncidPolys(pol->chain[e.edg], pol->chain[(e.edg + 1) % n], found, true);
    if (found.m_count <= 0) return;
    out.ReAlloc(found.m_count);
    if (out.m_count != found.m_count) return;
    for (int i = 0; i < found.m_count; ++i) out[i] = found[i].pol;
}

template <class T, class P>
void PolTopo<T, P>::PolIncidPolys(int p, DynamicArray<int>& out) const
{
    const P* pol = PolAt(p);
    if (!pol) return;
    DynamicArray<int> all;
    for (int j = 0; j < pol->chain.m_count; ++j) {
        const DynamicArray<PolPntI>* l = List(pol->chain[j]);
        if (!l) continue;
        for (int i = 0; i < l->m_count; ++i)
            if (l->m_array[i].pol != p) all.Add(l->m_array[i].pol, l->m_count);
    }
    SortUnique(all);
    out.m_array = AddArrayToArray(out.m_array, out.m_count, out.m_capacity, all.m_array, all.m_count);
}

template <class T, class P>
void PolTopo<T, P>::PntIncidPolys(int pt, DynamicArray<int>& out) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (!l) return;
    for (int i = 0; i < l->m_count; ++i)
        if (ArrayFind(out, l->m_array[i].pol, 0) < 0) out.Add(l->m_array[i].pol, l->m_count);
}

template <class T, class P>
void PolTopo<T, P>::PntIncidPolys(int pt, DynamicArray<PolPntI>& out) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (!l) return;
    for (int i = 0; i < l->m_count; ++i) {
        const PolPntI& inc = l->m_array[i];
        int k = 0;
        while (k < out.m_count && out[k].pol != inc.pol) ++k;
        if (k == out.m_count) out.Add(inc, l->m_count);
    }
}

template <class T, class P>
void PolTopo<T, P>::PntIncidPnts(int pt, DynamicArray<int>& out) const
{
    DynamicArray<int> nb;
    const DynamicArray<PolPntI>* l = List(pt);
    if (l) {
        for (int i = 0; i < l->m_count; ++i) {
            const P* pol = PolAt(l->m_array[i].pol);
            if (!pol || pol->chain.m_count <= 0) continue;
            const int n = pol->chain.m_count, k = l->m_array[i].pos;
            if (k < 0 || k >= n) continue;
            nb.Add(pol->chain[(k + 1) % n], 2 * l->m_count);
            nb.Add(pol->chain[(k + n - 1) % n], 2 * l->m_count);
        }
    }
    SortUnique(nb);
    out = std::move(nb);
}

template <class T, class P>
int PolTopo<T, P>::PntInPolIncid(DynamicArray<int>& out, int pt, int p) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (l)
        for (int i = 0; i < l->m_count; ++i)
            if (l->m_array[i].pol == p) out.Add(l->m_array[i].pos, 2);
    return out.m_count;
}

template <class T, class P>
const PolPntI* PolTopo<T, P>::FindPntPolI(int pt, int p) const
{
    const DynamicArray<PolPntI>* l = List(pt);
    if (!l) return nullptr;
    for (int i = 0; i < l->m_count; ++i)
        if (l->m_array[i].pol == p) return &l->m_array[i];
    return nullptr;
}

template <class T, class P>
bool PolTopo<T, P>::IsPolConnected(int p) const
{
    const P* pol = PolAt(p);
    if (!pol) return false;
    for (int j = 0; j < pol->chain.m_count; ++j) {
        const DynamicArray<PolPntI>* l = List(pol->chain[j]);
        if (!l) continue;
        for (int i = 0; i < l->m_count; ++i)
            if (l->m_array[i].pol != p) return true;
    }
    return false;
}

template <class T, class P>
int PolTopo<T, P>::FindNPntSharedPol(const DynamicArray<int>& pts) const
{
    if (pts.m_count <= 0) return -1;
    const DynamicArray<PolPntI>* l = List(pts[0]);
    if (!l || l->m_count <= 0) return -1;
    DynamicArray<int> cand;
    cand.ReAlloc(l->m_count);
    if (cand.m_count != l->m_count) return -1;
    for (int i = 0; i < l->m_count; ++i) cand[i] = l->m_array[i].pol;
    for (int k = 1; k < pts.m_count && cand.m_count > 0; ++k)
        for (int pos = cand.m_count - 1; pos >= 0; --pos)
            while (pos < cand.m_count && !Uses(cand[pos], pts[k])) cand[pos] = cand[--cand.m_count];
    return cand.m_count > 0 ? cand[0] : -1;
}

template class BTopo<int>;
template class PolTopo<double, Pol>;
