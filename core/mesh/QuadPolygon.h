// One quad patch of a quad grid over one mesh polygon: four corners chosen on the polygon's outer
// loop. Side s runs from corner s to corner s + 1 (mod 4) forward around the loop; in a grid, corner
// 0 lies at node (j, k), 1 at (j + 1, k), 2 at (j + 1, k + 1), 3 at (j, k + 1).
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

#include <new>

// Appends the running lengths along the polyline through points[indices[0]], points[indices[1]],
// ...: 0, then after each further index the length so far; one value per index, and one 0 when
// indices is empty. A segment with an end outside points adds no length.
template <class T>
void DistPolyLine(DynamicArray<T>& out, const VectorArray<Vec3<T>, T>& points, const DynamicArray<int>& indices)
{
    const int n = indices.m_count > 0 ? indices.m_count : 1;
    T acc = T(0);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            const int a = indices[i - 1], b = indices[i];
            if (a >= 0 && a < points.m_count && b >= 0 && b < points.m_count) acc += (points[b] - points[a]).Length();
        }
        out.Add(acc, n);
    }
}

// In the ascending a[0..n - 1], the index of the first element greater than x (binary search);
// n - 1 when none is. For n = 1: 0 when a[0] > x, else -1; for n <= 0: -1.
template <class T>
int findBinTreeFloatHigh(const T* a, int n, const T& x)
{
    if (n <= 0 || !a) return -1;
    if (n == 1) return a[0] > x ? 0 : -1;
    int lo = 0, hi = n;  // the answer lies in [lo, hi]; hi = n means none is greater
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (a[mid] > x) hi = mid;
        else lo = mid + 1;
    }
    return lo < n ? lo : n - 1;
}

template <class T>
class QuadPolygon {
public:
    int pol = -1;                    // the polygon
    int corn[4] = {-1, -1, -1, -1};  // the corners: positions in the loop, in cycle order
    DynamicArray<int> loopPnts;      // the loop's point indices
    DynamicArray<int> loopPolPos;    // per loop entry, its position in the polygon's chain

    QuadPolygon() = default;
    QuadPolygon(const QuadPolygon&) = default;
    QuadPolygon& operator=(const QuadPolygon&) = default;
    virtual ~QuadPolygon() = default;
    // A new copy (the caller's); null when memory is short.
    QuadPolygon* Clone() const
    {
        QuadPolygon* q = new (std::nothrow) QuadPolygon(*this);
        // A list that could not be copied leaves no half cell.
        if (q && (q->loopPnts.m_count != loopPnts.m_count || q->loopPolPos.m_count != loopPolPos.m_count)) {
            delete q;
            return nullptr;
        }
        return q;
    }

    bool IsCornValid(int c) const { return c >= 0 && c < 4 && corn[c] >= 0 && corn[c] < loopPnts.m_count; }
    // Point index of corner c, -1 when the corner is not set.
    int CornPnt(int c) const { return IsCornValid(c) ? loopPnts[corn[c]] : -1; }
    // Chain position of corner c in the polygon, -1 when not known.
    int CornPolPos(int c) const { return IsCornValid(c) && corn[c] < loopPolPos.m_count ? loopPolPos[corn[c]] : -1; }

    // Appends the loop point indices of side s, both corners included; reversed afterwards when
    // reverse is set and s is 2 or 3 (the sides then run along the grid's rows and columns).
    void CalcEdgPnts(DynamicArray<int>& out, int side, bool reverse) const { SideOf(out, loopPnts, side, reverse); }
    // The same with the polygon chain positions of the side's corners.
    void CalcEdgPolPntI(DynamicArray<int>& out, int side, bool reverse) const
    {
        SideOf(out, loopPolPos, side, reverse);
    }
    // A new array (the caller's) of the accumulated distances along side s, 0 at its first corner;
    // null when memory is short.
    DynamicArray<T>* CalcEdgDist(const VectorArray<Vec3<T>, T>& pos, int side, bool reverse) const
    {
        DynamicArray<int> pts;
        CalcEdgPnts(pts, side, reverse);
        DynamicArray<T>* d = new (std::nothrow) DynamicArray<T>();
        if (!d) return nullptr;
        d->ReAlloc(pts.m_count);
        if (d->m_count != pts.m_count) return d;
        T acc = T(0);
        for (int i = 0; i < pts.m_count; ++i) {
            if (i > 0 && IsPos(pos, pts[i - 1]) && IsPos(pos, pts[i])) acc += (pos[pts[i]] - pos[pts[i - 1]]).Length();
            (*d)[i] = acc;
        }
        return d;
    }

    // The frame at the middle of edge `edge`, half the edge's length along its boundary points: X
    // along the edge for edges 0 and 2, Y along it for 1 and 3, the direction turned round for 2
    // and 3 so that it runs as 0 and 1 do; normal gives the plane. False (out unchanged) when the
    // edge has no length, an index is outside points or normal lies along the edge.
    bool CalculateEdgButtonCSYS(CSys<T>& out, const VectorArray<Vec3<T>, T>& points, const Vec3<T>& normal,
                                int edge) const
    {
        DynamicArray<int> L;
        CalcEdgPnts(L, edge, false);
        DynamicArray<T> D;
        DistPolyLine(D, points, L);
        if (L.m_count < 2 || D.m_count != L.m_count) return false;
        const T h = D[D.m_count - 1] / T(2);
        const int a = findBinTreeFloatHigh(D.m_array, D.m_count, h);
        if (a <= 0 || !IsPos(points, L[a - 1]) || !IsPos(points, L[a])) return false;
        const Vec3<T> P = points[L[a - 1]];
        Vec3<T> d = points[L[a]] - P;
        if (!d.Normalize()) return false;
        const Vec3<T> M = P + d * (h - D[a - 1]);
        if (edge >= 2) d = -d;
        CSys<T> cs;
        if (!(edge == 0 || edge == 2 ? cs.AllocI(M, d, normal) : cs.AllocJ(M, d, normal))) return false;
        out = cs;
        return true;
    }

private:
    static bool IsPos(const VectorArray<Vec3<T>, T>& pos, int p) { return p >= 0 && p < pos.m_count; }

    void SideOf(DynamicArray<int>& out, const DynamicArray<int>& loop, int side, bool reverse) const
    {
        const int n = loop.m_count;
        if (side < 0 || side > 3 || n <= 0) return;
        const int a = corn[side], b = corn[(side + 1) % 4];
        if (a < 0 || a >= n || b < 0 || b >= n) return;
        const int first = out.m_count;
        for (int i = a;; i = (i + 1) % n) {
            out.Add(loop[i], n);
            if (i == b) break;
        }
        if (reverse && side >= 2) ReverseArray(out.m_array + first, out.m_count - first);
    }
};
