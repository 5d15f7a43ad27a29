// TriTopo: the point, side and edge incidences over a list of quads and triangles (RefreshPntTri).

#include "core/mesh/Quad.h"

#include <climits>
#include <memory>
#include <new>

namespace {

// v occurs in row before position end.
bool HeldBefore(const int* row, int end, int v)
{
    for (int i = 0; i < end; ++i)
        if (row[i] == v) return true;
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
    edgQuads.Reset();
    m_listed = 0;
    m_deferredFaces = -1;
    m_deferredSides = 0;
    m_scan = FaceScan();
}

template <class Q>
void TriTopo<Q>::Copy(const TriTopo& src)
{
    if (this == &src) return;
    pntQuads.Copy(src.pntQuads);
    m_listed = src.m_listed;
    m_deferredFaces = src.m_deferredFaces;
    m_deferredSides = src.m_deferredSides;
    m_scan = FaceScan();
    quadEdgs = src.quadEdgs;
    edgQuads.Copy(src.edgQuads);
}

namespace {
// A point's list this short is read instead of a face's corners; a longer one (a point that many
// faces share) is not searched per face.
constexpr int kShortRow = 16;
}  // namespace

template <class Q>
bool TriTopo<Q>::RefreshPntTri(int firstQuad, int newPnts, bool numberEdges, int endQuad)
{
    m_scan = FaceScan();
    // The sides a first call left unnumbered get their numbers before anything is added.
    if (m_deferredFaces >= 0) {
        const int faces = m_deferredFaces, sides = m_deferredSides;
        m_deferredFaces = -1;
        if (faces > PolCount() || quadEdgs.m_count < faces || !NumberFreshEdges(faces, sides)) return false;
    }
    const int nq = endQuad >= 0 && endQuad < PolCount() ? endQuad : PolCount();
    if (firstQuad < 0) firstQuad = 0;
    int need = pntQuads.Rows() + (newPnts > 0 ? newPnts : 0);
    // A new face is listed twice on a point only when it repeats a corner.
    bool repeats = false;
    int sides = 0;
    for (int k = firstQuad; k < nq; ++k) {
        const Q& q = quads->m_array[k];
        const int n = q.Corners();
        sides += n;
        for (int c = 0; c < n; ++c) {
            if (q.pnt[c] >= need) need = q.pnt[c] + 1;
            for (int y = c + 1; y < n; ++y) repeats = repeats || q.pnt[c] == q.pnt[y];
        }
    }
    m_scan = FaceScan{firstQuad, nq, sides, repeats};
    if (!pntQuads.SetRows(need)) return false;  // out of memory

    // Faces at or above firstQuad have no point entries from earlier calls: a new face is then
    // listed on a point exactly when it has that corner.
    const bool clean = m_listed <= firstQuad;
    if (nq > m_listed) m_listed = nq;

    // 1. Point lists, each given its room once.
    DynamicArray<int> adds;
    adds.ReAlloc(need);
    if (adds.m_count == need) {
        for (int p = 0; p < need; ++p) adds.m_array[p] = 0;
        long long total = 0;
        for (int k = firstQuad; k < nq; ++k) {
            const Q& q = quads->m_array[k];
            for (int c = 0; c < q.Corners(); ++c)
                if (q.pnt[c] >= 0) ++adds.m_array[q.pnt[c]], ++total;
        }
        if (total > INT_MAX - pntQuads.PoolCount() || !pntQuads.ReservePool(pntQuads.PoolCount() + int(total)))
            return false;  // out of memory
        if (!pntQuads.ReserveEach(0, need, adds.m_array)) return false;
    }
    if (adds.m_count == need) {  // every list has its room: no check per entry
        for (int k = firstQuad; k < nq; ++k) {
            const Q& q = quads->m_array[k];
            for (int c = 0; c < q.Corners(); ++c)
                if (q.pnt[c] >= 0) pntQuads.Push(q.pnt[c], k);
        }
    } else
        for (int k = firstQuad; k < nq; ++k) {
            const Q& q = quads->m_array[k];
            for (int c = 0; c < q.Corners(); ++c)
                if (q.pnt[c] >= 0 && !pntQuads.Add(q.pnt[c], k)) return false;
        }

    // 2. Unnumbered sides.
    quadEdgs.ReAlloc(nq);
    if (quadEdgs.m_count != nq) return false;
    for (int k = firstQuad; k < nq; ++k) quadEdgs.m_array[k] = Vec4<int>(-1, -1, -1, -1);

    // 3. Edge numbers.
    if (firstQuad == 0 && clean && !repeats) {
        if (numberEdges) return NumberFreshEdges(nq, sides);
        m_deferredFaces = nq;
        m_deferredSides = sides;
        return true;
    }
    // With repeated corners a face can stand more than once on a point's list: the side (k, l)
    // marks the faces it has taken, so each is taken once without scanning the list again.
    std::unique_ptr<int[]> taken;
    if (repeats) {
        if (nq > INT_MAX / 4) return false;
        taken.reset(new (std::nothrow) int[std::size_t(nq)]);
        if (!taken) return false;  // out of memory
        for (int c = 0; c < nq; ++c) taken[c] = -1;
    }
    for (int k = firstQuad; k < nq; ++k) {
        const Q& q = quads->m_array[k];
        const int n = q.Corners();
        for (int l = 0; l < n; ++l) {
            if (quadEdgs.m_array[k][l] != -1) continue;
            const int side = 4 * k + l;
            const int a = q.pnt[l], b = q.pnt[(l + 1) % n];
            const int* la = pntQuads.Row(a);
            const int na = pntQuads.Count(a);
            const bool both = pntQuads.HasRow(a) && pntQuads.HasRow(b);
            // A face of an earlier call that numbers this side lends its number.
            int e = -1;
            if (firstQuad > 0 && both)
                for (int i = 0; i < na && e < 0; ++i) {
                    const int c = la[i];
                    if (c == k || c >= firstQuad || c < 0 || c >= nq || !pntQuads.Holds(b, c)) continue;
                    const Q& cq = quads->m_array[c];
                    const int s = FindNeighbour(cq.pnt, cq.Corners(), a, b);
                    if (s >= 0) e = quadEdgs.m_array[c][s];
                }
            if (e < 0) {
                e = edgQuads.AddRow();
                if (e < 0 || !edgQuads.Reserve(e, 2)) return false;  // out of memory
            }
            if (!edgQuads.Add(e, k)) return false;
            quadEdgs.m_array[k][l] = e;
            if (!both) continue;
            for (int i = 0; i < na; ++i) {
                const int c = la[i];
                if (c == k || c < firstQuad || c >= nq) continue;
                // c is a new face on a, so listed on b exactly when it has b as a corner.
                const Q& cq = quads->m_array[c];
                bool hasB = false;
                if (clean && pntQuads.Count(b) <= kShortRow) hasB = pntQuads.Holds(b, c);  // b's row, not the face
                else
                    for (int x = 0; x < cq.Corners() && !hasB; ++x) hasB = cq.pnt[x] == b;
                if (!hasB) continue;
                if (repeats) {
                    if (taken[c] == side) continue;
                    taken[c] = side;
                }
                if (!edgQuads.Add(e, c)) return false;
                const int s = FindNeighbour(cq.pnt, cq.Corners(), a, b);
                if (s >= 0) quadEdgs.m_array[c][s] = e;
            }
        }
    }
    return true;
}

// Fresh tables without repeated corners list every face once on each of its points, in face
// order: a face is on b's list exactly when it has corner b, so the faces holding both points of a
// side are the faces of a's list that have b, read off their own corners.
template <class Q>
bool TriTopo<Q>::NumberFreshEdges(int nq, int sides)
{
    const Q* const qs = quads->m_array;
    if (!edgQuads.ReserveRows(edgQuads.Rows() + sides) || !edgQuads.ReservePool(edgQuads.PoolCount() + 2 * sides))
        return false;  // out of memory
    int row[16];
    for (int k = 0; k < nq; ++k) {
        const Q& q = qs[k];
        const int n = q.Corners();
        for (int l = 0; l < n; ++l) {
            if (quadEdgs.m_array[k][l] != -1) continue;
            const int a = q.pnt[l], b = q.pnt[l + 1 == n ? 0 : l + 1];
            const int e = edgQuads.Rows();
            quadEdgs.m_array[k][l] = e;
            int len = 0;
            row[len++] = k;
            bool more = false;  // faces beyond the room of row
            // Both lists ascend, so the shorter one gives the faces in the same order.
            int u = a, v = b;
            if (a >= 0 && b >= 0 && pntQuads.Count(b) < pntQuads.Count(a)) u = b, v = a;
            const int* lu = a >= 0 && b >= 0 && pntQuads.HasRow(v) ? pntQuads.Row(u) : nullptr;
            const int nu = lu ? pntQuads.Count(u) : 0;
            for (int i = 0; i < nu; ++i) {
                const int c = lu[i];
                if (c == k) continue;
                const Q& cq = qs[c];
                const int m = cq.Corners();
                int at = -1;  // corner of c holding v
                for (int x = 0; x < m; ++x)
                    if (cq.pnt[x] == v) at = x;
                if (at < 0) continue;
                if (len < 16) row[len++] = c;
                else more = true;
                // The side between a and b as FindNeighbour finds it, each held once.
                const int next = at + 1 == m ? 0 : at + 1, prev = at == 0 ? m - 1 : at - 1;
                if (cq.pnt[next] == u) quadEdgs.m_array[c][at] = e;
                else if (cq.pnt[prev] == u) quadEdgs.m_array[c][prev] = e;
            }
            if (edgQuads.AddRowOf(row, len) != e) return false;  // out of memory
            for (int i = 0, seen = 1; more && i < nu; ++i) {     // the rest, in the same order
                const int c = lu[i];
                if (c == k) continue;
                bool hasV = false;
                for (int x = 0; x < qs[c].Corners(); ++x) hasV = hasV || qs[c].pnt[x] == v;
                if (hasV && ++seen > 16 && !edgQuads.Add(e, c)) return false;
            }
        }
    }
    return true;
}

template <class Q>
void TriTopo<Q>::TwoPntIncidPolys(int a, int b, DynamicArray<PolEdgPntI>& out, bool) const
{
    out.m_count = 0;
    const int* la = pntQuads.Row(a);
    if (!la || !pntQuads.HasRow(b)) return;
    const int na = pntQuads.Count(a);
    // The face's own corners decide first; the list tests (a face listed twice, a stale list) only
    // run for the faces that have the side.
    for (int f = 0; f < na; ++f) {
        const int k = la[f];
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
        if ((!fwd && !rev) || !pntQuads.Holds(b, k) || HeldBefore(la, f, k)) continue;
        if (fwd) out.Add(PolEdgPntI{k, i, 0}, 4);
        else out.Add(PolEdgPntI{k, j, 1}, 4);
    }
}

template class TriTopo<Quad>;
