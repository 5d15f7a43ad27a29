// One quad patch of a quad grid over one mesh polygon: four corners chosen on the polygon's outer
// loop. Side s runs from corner s to corner s + 1 (mod 4) forward around the loop; in a grid, corner
// 0 lies at node (j, k), 1 at (j + 1, k), 2 at (j + 1, k + 1), 3 at (j, k + 1).
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

#include <new>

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
