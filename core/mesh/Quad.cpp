#include "core/mesh/Quad.h"

namespace {

bool Holds(const DynamicArray<int>* list, int v)
{
    if (!list) return false;
    for (int i = 0; i < list->m_count; ++i)
        if (list->m_array[i] == v) return true;
    return false;
}

// v occurs in list before position end.
bool HeldBefore(const DynamicArray<int>& list, int end, int v)
{
    for (int i = 0; i < end && i < list.m_count; ++i)
        if (list.m_array[i] == v) return true;
    return false;
}

}  // namespace

template <class Q>
int TriTopo<Q>::PolPntCount(int i) const
{
    const Q* q = QuadAt(i);
    return q ? q->Corners() : 0;
}

template <class Q>
const int* TriTopo<Q>::PolPntArray(int i) const
{
    const Q* q = QuadAt(i);
    return q && q->Corners() > 0 ? q->pnt : nullptr;
}

template <class Q>
void TriTopo<Q>::Reset()
{
    pntQuads.Reset();
    quadEdgs.m_count = 0;
    edgQuads.Free();
}

template <class Q>
void TriTopo<Q>::Copy(const TriTopo& src)
{
    if (this == &src) return;
    pntQuads = src.pntQuads;
    quadEdgs = src.quadEdgs;
    edgQuads.CopyToNew(src.edgQuads);
}

template <class Q>
void TriTopo<Q>::RefreshPntTri(int firstQuad, int newPnts)
{
    const int nq = PolCount();
    if (firstQuad < 0) firstQuad = 0;
    int need = pntQuads.Count() + (newPnts > 0 ? newPnts : 0);
    for (int k = firstQuad; k < nq; ++k) {
        const Q& q = quads->m_array[k];
        for (int c = 0; c < q.Corners(); ++c)
            if (q.pnt[c] >= need) need = q.pnt[c] + 1;
    }
    pntQuads.ReAllocMem(need);
    while (pntQuads.Count() < need) {
        const int had = pntQuads.Count();
        pntQuads.Move(new (std::nothrow) DynamicArray<int>(), need);
        if (pntQuads.Count() == had) return;  // out of memory
    }

    // 1. Point lists, each grown once to what the new faces add.
    DynamicArray<int> adds;
    adds.ReAlloc(pntQuads.Count());
    if (adds.m_count == pntQuads.Count()) {
        for (int p = 0; p < adds.m_count; ++p) adds.m_array[p] = 0;
        for (int k = firstQuad; k < nq; ++k) {
            const Q& q = quads->m_array[k];
            for (int c = 0; c < q.Corners(); ++c)
                if (q.pnt[c] >= 0 && q.pnt[c] < adds.m_count) ++adds.m_array[q.pnt[c]];
        }
        for (int p = 0; p < adds.m_count; ++p)
            if (adds.m_array[p] > 0 && pntQuads[p]) pntQuads[p]->ReAllocMem(pntQuads[p]->m_count + adds.m_array[p]);
    }
    for (int k = firstQuad; k < nq; ++k) {
        const Q& q = quads->m_array[k];
        for (int c = 0; c < q.Corners(); ++c) {
            const int p = q.pnt[c];
            if (p < 0 || p >= pntQuads.Count() || !pntQuads[p]) continue;
            pntQuads[p]->Add(k, 4);
        }
    }

    // 2. Unnumbered sides.
    quadEdgs.ReAlloc(nq);
    if (quadEdgs.m_count != nq) return;
    for (int k = firstQuad; k < nq; ++k) quadEdgs.m_array[k] = Vec4<int>(-1, -1, -1, -1);

    // 3. Edge numbers.
    for (int k = firstQuad; k < nq; ++k) {
        const Q& q = quads->m_array[k];
        const int n = q.Corners();
        for (int l = 0; l < n; ++l) {
            if (quadEdgs.m_array[k][l] != -1) continue;
            const int a = q.pnt[l], b = q.pnt[(l + 1) % n];
            const DynamicArray<int>* la = List(a);
            const DynamicArray<int>* lb = List(b);
            // A face of an earlier call that numbers this side lends its number.
            int e = -1;
            if (firstQuad > 0 && la && lb)
                for (int i = 0; i < la->m_count && e < 0; ++i) {
                    const int c = la->m_array[i];
                    if (c == k || c >= firstQuad || c < 0 || c >= nq || !Holds(lb, c)) continue;
                    const Q& cq = quads->m_array[c];
                    const int s = FindNeighbour(cq.pnt, cq.Corners(), a, b);
                    if (s >= 0) e = quadEdgs.m_array[c][s];
                }
            if (e < 0) {
                e = edgQuads.Rows();
                edgQuads.Add(e, k, 2, e + 16);         // the row table doubles
                if (edgQuads.Rows() != e + 1) return;  // out of memory
            } else {
                edgQuads.Add(e, k, 2);
            }
            quadEdgs.m_array[k][l] = e;
            if (!la || !lb) continue;
            for (int i = 0; i < la->m_count; ++i) {
                const int c = la->m_array[i];
                if (c == k || c < firstQuad || c >= nq) continue;
                // c is a new face on a, so listed on b exactly when it has b as a corner.
                const Q& cq0 = quads->m_array[c];
                bool hasB = false;
                for (int x = 0; x < cq0.Corners() && !hasB; ++x) hasB = cq0.pnt[x] == b;
                if (!hasB || HeldBefore(*la, i, c)) continue;
                edgQuads.Add(e, c, 2);
                const Q& cq = quads->m_array[c];
                const int s = FindNeighbour(cq.pnt, cq.Corners(), a, b);
                if (s >= 0) quadEdgs.m_array[c][s] = e;
            }
        }
    }
}

template <class Q>
void TriTopo<Q>::TwoPntIncidPolys(int a, int b, DynamicArray<PolEdgPntI>& out, bool) const
{
    out.m_count = 0;
    const DynamicArray<int>* la = List(a);
    const DynamicArray<int>* lb = List(b);
    if (!la || !lb) return;
    // The face's own corners decide first; the list tests (a face listed twice, a stale list) only
    // run for the faces that have the side.
    for (int f = 0; f < la->m_count; ++f) {
        const int k = la->m_array[f];
        const Q* q = QuadAt(k);
        if (!q) continue;
        const int n = q->Corners();
        int i = -1, j = -1;
        for (int c = 0; c < n; ++c) {
            if (i < 0 && q->pnt[c] == a) i = c;
            if (j < 0 && q->pnt[c] == b) j = c;
        }
        if (i < 0 || j < 0) continue;
        const bool fwd = j == (i + 1) % n, rev = !fwd && i == (j + 1) % n;
        if ((!fwd && !rev) || !Holds(lb, k) || HeldBefore(*la, f, k)) continue;
        if (fwd) out.Add(PolEdgPntI{k, i, 0}, 4);
        else out.Add(PolEdgPntI{k, j, 1}, 4);
    }
}

template class TriTopo<Quad>;
