#pragma once
// Shared point list of a piece of geometry: positions plus, per point, the index of its vertex in the
// host adapter's vertex table (-1 while it has none). Polygons, curves and surfaces hold indices into it.
// Points are appended, copied on first use between lists and merged by index; never removed or
// renumbered, so every index held anywhere stays valid while the list lives.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/foundation/ControlPointIndices.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

template <class T>
class Points {
public:
    using V3 = Vec3<T>;

    VectorArray<V3, T> pos;   // coordinates; a point's number is its index here
    DynamicArray<int> elemI;  // host vertex index per point, -1 for none
    DynamicArray<int> remap;  // working table of IniRemap / RemapOldPnt: index in a destination list

    explicit Points(int n = 0)
    {
        if (n > 0) {
            pos.ReAlloc(n);
            if (pos.m_count == n)
                elemI.m_array = AddArrayItemToArray(elemI.m_array, elemI.m_count, elemI.m_capacity, -1, n);
        }
    }
    Points(const Points& o) = default;
    Points& operator=(const Points& o) = default;
    virtual ~Points() = default;

    int Count() const { return pos.m_count; }

    int AddPoint(const V3& p, int step) { return AddPoint(p, -1, step); }
    // The new point's index, or -1 (nothing added) when either list could not grow.
    int AddPoint(const V3& p, int hostIndex, int step)
    {
        const int before = pos.m_count, hosts = elemI.m_count;
        pos.m_array = AddItemRefToArray(pos.m_array, pos.m_count, pos.m_capacity, p, step);
        if (pos.m_count == before) return -1;
        elemI.m_array = AddItemRefToArray(elemI.m_array, elemI.m_count, elemI.m_capacity, hostIndex, step);
        if (elemI.m_count == hosts) return (pos.m_count = before), -1;
        return elemI.m_count - 1;
    }

    void AddPntPos(const VectorArray<V3, T>& points) { AddPntPos(points, 0, points.m_count); }
    void AddPntPos(const VectorArray<V3, T>& points, int n) { AddPntPos(points, 0, n); }
    void AddPntPos(const VectorArray<V3, T>& points, int first, int n)
    {
        if (n <= 0) return;
        const int before = pos.m_count;
        pos.m_array = AddArrayToArray(pos.m_array, pos.m_count, pos.m_capacity, points.m_array + first, n);
        const int added = pos.m_count - before;
        elemI.m_array = AddArrayItemToArray(elemI.m_array, elemI.m_count, elemI.m_capacity, -1, added);
    }
    void AddPntPos(DynamicArray<int>& out, const VectorArray<V3, T>& points)
    {
        out.m_array = AddArrayStepToArray(out.m_array, out.m_count, out.m_capacity, pos.m_count, 1, points.m_count);
        AddPntPos(points);
    }
    void AddPntPos(DynamicArray<int>& out, const VectorArray<V3, T>& points, const DynamicArray<int>& selection)
    {
        out.m_array = AddArrayStepToArray(out.m_array, out.m_count, out.m_capacity, pos.m_count, 1, selection.m_count);
        const int before = pos.m_count;
        pos.AddArray(points, selection);
        elemI.m_array = AddArrayItemToArray(elemI.m_array, elemI.m_count, elemI.m_capacity, -1, pos.m_count - before);
    }
    void AddPntPos(const VectorArray<V3, T>& points, const DynamicArray<int>& hostIndices)
    {
        const int n = points.m_count < hostIndices.m_count ? points.m_count : hostIndices.m_count;
        if (n <= 0) return;
        pos.m_array = AddArrayToArray(pos.m_array, pos.m_count, pos.m_capacity, points.m_array, n);
        elemI.m_array = AddArrayToArray(elemI.m_array, elemI.m_count, elemI.m_capacity, hostIndices.m_array, n);
    }

    void AddEmptyPnts(int n)
    {
        if (n <= 0) return;
        const int before = pos.m_count;
        pos.ReAlloc(before + n);
        elemI.m_array = AddArrayItemToArray(elemI.m_array, elemI.m_count, elemI.m_capacity, -1, pos.m_count - before);
    }
    void AddEmptyPnts(DynamicArray<int>& out, int n)
    {
        if (n <= 0) return;
        out.m_array = AddArrayStepToArray(out.m_array, out.m_count, out.m_capacity, pos.m_count, 1, n);
        AddEmptyPnts(n);
    }

    // Appends other's positions, with its host indices (reset false) or -1 each (reset true);
    // nothing when either list cannot grow.
    void AddPnts(const Points& other, bool reset)
    {
        const int n = other.pos.m_count;
        if (n <= 0) return;
        const int had = pos.m_count, hosts = elemI.m_count;
        pos.m_array = AddArrayToArray(pos.m_array, pos.m_count, pos.m_capacity, other.pos.m_array, n);
        // A source whose host indices fell short of its points (a list that could not grow) gives none.
        if (reset || other.elemI.m_count < n)
            elemI.m_array = AddArrayItemToArray(elemI.m_array, elemI.m_count, elemI.m_capacity, -1, n);
        else elemI.m_array = AddArrayToArray(elemI.m_array, elemI.m_count, elemI.m_capacity, other.elemI.m_array, n);
        if (pos.m_count != had + n || elemI.m_count != hosts + n) pos.m_count = had, elemI.m_count = hosts;
    }

    // The first point whose x, y and z each differ from p by less than tol; -1 when none.
    int FindPntPos(const V3& p, T tol) const
    {
        for (int k = 0; k < pos.m_count; ++k)
            if (Near(pos.m_array[k], p, tol)) return k;
        return -1;
    }

    void Mul(const Vec3<double>& s)
    {
        for (int k = 0; k < pos.m_count; ++k) {
            V3& q = pos.m_array[k];
            q = V3(T(q.x * s.x), T(q.y * s.y), T(q.z * s.z));
        }
    }

    // ---- remapping: copy the points a set of indices uses, in order of first use ----
    void IniRemap()
    {
        const int n = pos.m_count;
        if (n <= 0) return;
        remap.ReAlloc(n);
        for (int k = 0; k < remap.m_count; ++k) remap.m_array[k] = -1;
    }

    // index, a point number of source, becomes one of this list; the point is copied on first use.
    void RemapPnt(int& index, DynamicArray<int>& map, const Points& source, int step)
    {
        if (index == -1) return;
        int& m = map.m_array[index];
        if (m == -1) m = AddPoint(source.pos.m_array[index], source.elemI.m_array[index], step);
        index = m;
    }
    void RemapPnt(DynamicArray<int>& indices, DynamicArray<int>& map, const Points& source)
    {
        for (int k = 0; k < indices.m_count; ++k) RemapPnt(indices.m_array[k], map, source, indices.m_count);
    }
    void RemapPnt(GridArray<int>& grid, DynamicArray<int>& map, const Points& source)
    {
        const int step = grid.nRows * grid.nCols;
        for (int i = 0; i < grid.nRows; ++i)
            for (int j = 0; j < grid.nCols; ++j) RemapPnt(grid.rows[i][j], map, source, step);
    }

    // Entries (point numbers of this list) become point numbers of destination through this list's remap
    // table; IniRemap must have run since points were last added here.
    void RemapOldPnt(DynamicArray<int>& indices, Points& destination)
    {
        for (int k = 0; k < indices.m_count; ++k) RemapOld(indices.m_array[k], destination, indices.m_count);
    }
    void RemapOldPnt(GridArray<int>& grid, Points& destination)
    {
        const int step = grid.nRows * grid.nCols;
        for (int i = 0; i < grid.nRows; ++i)
            for (int j = 0; j < grid.nCols; ++j) RemapOld(grid.rows[i][j], destination, step);
    }

    // ---- merging: coincident points share one index (strict per-coordinate test) ----
    bool Merge(const DynamicArray<int>& a, DynamicArray<int>& b, T tol) const
    {
        return MergeViews(ListView{a.m_array, a.m_count}, ListView{b.m_array, b.m_count}, tol);
    }
    bool Merge(const DynamicArray<int>& a, GridArray<int>& b, T tol) const
    {
        return MergeViews(ListView{a.m_array, a.m_count}, GridView{b.rows, b.nRows, b.nCols}, tol);
    }
    bool Merge(const GridArray<int>& a, DynamicArray<int>& b, T tol) const
    {
        return MergeViews(GridView{a.rows, a.nRows, a.nCols}, ListView{b.m_array, b.m_count}, tol);
    }
    // Within one grid: the first index in row order spreads over its coincident points.
    bool Merge(GridArray<int>& grid, T tol) const
    {
        GridView g{grid.rows, grid.nRows, grid.nCols};
        return MergeViews(g, g, tol);
    }

    bool MergeArr(DynamicArray<int>& holder, T tol) const
    {
        return MergeSelf(
            holder.m_count, [&holder](int k) -> int& { return holder.m_array[k]; }, tol);
    }
    bool MergeArr(ControlPointIndices& holder, T tol) const
    {
        return MergeSelf(
            holder.Count(), [&holder](int k) -> int& { return holder[k]; }, tol);
    }

    // ---- points of a NURBS control net, created on demand ----
    // Entries -1 of the first count - wrap control points get new points (x/w, y/w, z/w); the repeated
    // control points of a periodic curve share the points of the first ones. Returns the number of indices.
    int RefreshNewPnt(DynamicArray<int>& indices, const VectorArray<Vec4<T>, T>& controlPoints, int wrap)
    {
        const int c = indices.m_count;
        const int m = c - wrap;
        int* e = indices.m_array;
        for (int j = 0; j < m && j < c && j < controlPoints.m_count; ++j)
            if (e[j] == -1) e[j] = AddPoint(controlPoints.m_array[j].Cartesian(), -1, c);
        if (m > 0)
            for (int j = m; j < c; ++j)
                if (e[j] == -1) e[j] = e[j % m];
        return c;
    }

    void RefreshNewPnt(GridArray<int>& grid, const GridArray<Vec4<T>>& net, int wrapRows, int wrapColumns)
    {
        const int R = grid.nRows, C = grid.nCols;
        const int r1 = R - wrapRows, c1 = C - wrapColumns;
        const int step = R * C;
        for (int r = 0; r < r1; ++r)
            for (int k = 0; k < c1; ++k)
                if (grid.rows[r][k] == -1) grid.rows[r][k] = AddPoint(net.rows[r][k].Cartesian(), -1, step);
        if (wrapColumns > 0 && c1 > 0)
            for (int r = 0; r < r1; ++r)
                for (int k = c1; k < C; ++k)
                    if (grid.rows[r][k] == -1) grid.rows[r][k] = grid.rows[r][k % c1];
        if (wrapRows > 0 && r1 > 0)
            for (int r = r1; r < R; ++r)
                for (int k = 0; k < C; ++k)
                    if (grid.rows[r][k] == -1) grid.rows[r][k] = grid.rows[r % r1][k];
    }

private:
    struct ListView {
        int* items;
        int count;
        int Count() const { return count; }
        int& At(int k) const { return items[k]; }
    };
    struct GridView {
        int** rows;
        int nRows;
        int nCols;
        int Count() const { return nRows * nCols; }
        int& At(int k) const { return rows[k / nCols][k % nCols]; }
    };

    static bool Near(const V3& a, const V3& b, T tol)
    {
        return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
    }
    bool Coincide(int i, int k, T tol) const { return i != k && Near(pos.m_array[i], pos.m_array[k], tol); }

    template <class A, class B>
    bool MergeViews(const A& a, const B& b, T tol) const
    {
        bool changed = false;
        const int na = a.Count(), nb = b.Count();
        for (int i = 0; i < na; ++i)
            for (int k = 0; k < nb; ++k) {
                const int ai = a.At(i);
                int& bk = b.At(k);
                if (Coincide(ai, bk, tol)) {
                    bk = ai;
                    changed = true;
                }
            }
        return changed;
    }

    template <class F>
    bool MergeSelf(int n, F at, T tol) const
    {
        // Nothing changes unless two entries coincide: a long list is first swept for such a pair.
        if (n > 32 && !HasCoincident(n, at, tol)) return false;
        bool changed = false;
        for (int j = 0; j + 1 < n; ++j)
            for (int k = j + 1; k < n; ++k)
                if (Coincide(at(j), at(k), tol)) {
                    at(k) = at(j);
                    changed = true;
                }
        return changed;
    }

    // Whether two of the n entries coincide; true also when that cannot be swept for (a coordinate
    // or tol not finite).
    template <class F>
    bool HasCoincident(int n, F at, T tol) const
    {
        if (!(tol > 0) || !std::isfinite(tol)) return true;
        std::vector<std::pair<T, int>> byX;
        byX.reserve(size_t(n));
        for (int k = 0; k < n; ++k) {
            const int i = at(k);
            if (i < 0 || i >= pos.m_count) return true;
            const V3& q = pos.m_array[i];
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return true;
            byX.emplace_back(q.x, i);
        }
        std::sort(byX.begin(), byX.end());
        for (size_t a = 0; a < byX.size(); ++a) {
            const T reach = byX[a].first + tol + (std::fabs(byX[a].first) + tol) * T(1e-6);
            for (size_t b = a + 1; b < byX.size() && byX[b].first <= reach; ++b)
                if (Coincide(byX[a].second, byX[b].second, tol)) return true;
        }
        return false;
    }

    void RemapOld(int& entry, Points& destination, int step)
    {
        if (entry == -1) return;
        int& r = remap.m_array[entry];
        if (r == -1) r = destination.AddPoint(pos.m_array[entry], elemI.m_array[entry], step);
        entry = r;
    }
};
