#pragma once
// Two-dimensional array stored row by row: nRows rows of nCols items, each row its own allocation.
// Item (i, j) is item j of row i; the row index is the master index, the item index the slave index.
//
// A plain value class: no sharing, no growth in place and no bounds checks; callers keep every
// row, column, edge position and depth inside the grid. Storage comes from new (std::nothrow):
// Alloc reports a failed allocation by its result and leaves the grid empty.
//
// Corners and edges run counter-clockwise with the row index along +x and the column index along +y:
//   corner 0 = (0, 0), 1 = (nRows-1, 0), 2 = (nRows-1, nCols-1), 3 = (0, nCols-1);
//   edge e runs from corner e to corner (e+1) mod 4:
//   edge | length | k-th item            | k along, d inward
//   0    | nRows  | (k, 0)               | (k, d)
//   1    | nCols  | (nRows-1, k)         | (nRows-1-d, k)
//   2    | nRows  | (nRows-1-k, nCols-1) | (nRows-1-k, nCols-1-d)
//   3    | nCols  | (0, nCols-1-k)       | (d, nCols-1-k)

#include <new>
#include <utility>

#include "core/foundation/DynamicArray.h"
#include "core/foundation/VectorArray.h"

// Edges of a grid, numbered as above.
enum e_Edg4 : int { EDG4_0 = 0, EDG4_1 = 1, EDG4_2 = 2, EDG4_3 = 3 };

// Direction in which an array is laid along an edge: 0 the edge's own direction, 1 reversed.
enum e_Order : int { ORDER_FWD = 0, ORDER_REV = 1 };

template <class T>
class GridArray {
public:
    T** rows = nullptr;
    int nRows = 0;
    int nCols = 0;

    GridArray() = default;
    GridArray(const GridArray& src) { *this = src; }
    GridArray& operator=(const GridArray& src)
    {
        if (this == &src) return *this;
        Reset();
        if (Alloc(src.nRows, src.nCols)) Set(src);
        return *this;
    }
    virtual ~GridArray() { Reset(); }

    void Swap(GridArray& o) noexcept
    {
        std::swap(rows, o.rows);
        std::swap(nRows, o.nRows);
        std::swap(nCols, o.nCols);
    }

    // nr rows of nc items (items unset, holders empty). Rows already held are freed first.
    // nr <= 0 allocates no rows; a negative nc or a failed allocation gives false and an empty grid.
    bool Alloc(int nr, int nc)
    {
        Reset();
        if (nc < 0) return false;
        if (nr <= 0) {
            nCols = nc;
            return true;
        }
        rows = new (std::nothrow) T*[nr];
        if (!rows) return NoteAllocFailure(), false;
        for (int i = 0; i < nr; ++i) {
            rows[i] = new (std::nothrow) T[nc > 0 ? nc : 1];
            if (!rows[i]) {
                for (int k = 0; k < i; ++k) delete[] rows[k];
                delete[] rows;
                rows = nullptr;
                return NoteAllocFailure(), false;
            }
        }
        nRows = nr;
        nCols = nc;
        return true;
    }

    void Reset()
    {
        if (rows) {
            for (int i = 0; i < nRows; ++i) delete[] rows[i];
            delete[] rows;
        }
        rows = nullptr;
        nRows = nCols = 0;
    }

    void Set(const T& value)
    {
        for (int i = 0; i < nRows; ++i)
            for (int j = 0; j < nCols; ++j) rows[i][j] = value;
    }

    // Copies this grid's extent from src row by row; src must be at least as large.
    void Set(const GridArray& src)
    {
        for (int i = 0; i < nRows; ++i)
            for (int j = 0; j < nCols; ++j) rows[i][j] = src.rows[i][j];
    }

    // Gathers: item (i, j) = values[index(i, j)] over this grid's extent.
    void Set(const DynamicArray<T>& values, const GridArray<int>& index)
    {
        for (int i = 0; i < nRows; ++i)
            for (int j = 0; j < nCols; ++j) rows[i][j] = values.m_array[index.rows[i][j]];
    }

    T& operator()(int i, int j) { return rows[i][j]; }
    const T& operator()(int i, int j) const { return rows[i][j]; }

    // ---- runs: a master array is the run along the row index at one column, a slave array one row ----

    void ExportMasterArray(DynamicArray<T>& out, int col) const
    {
        out.ReAlloc(nRows);
        if (out.m_count != nRows) return;
        for (int i = 0; i < nRows; ++i) out.m_array[i] = rows[i][col];
    }

    void SetMaster(const DynamicArray<T>& in, int col)
    {
        for (int i = 0; i < nRows; ++i) rows[i][col] = in.m_array[i];
    }

    void SetSlave(const DynamicArray<T>& in, int row)
    {
        for (int j = 0; j < nCols; ++j) rows[row][j] = in.m_array[j];
    }

    // This grid becomes rows first .. first + count - 1 of src.
    bool AddToMasterArray(const GridArray& src, int first, int count)
    {
        if (!Alloc(count, src.nCols)) return false;
        for (int i = 0; i < nRows; ++i)
            for (int j = 0; j < nCols; ++j) rows[i][j] = src.rows[first + i][j];
        return true;
    }

    // This grid becomes columns first .. first + count - 1 of src.
    bool AddToSlaveArray(const GridArray& src, int first, int count)
    {
        if (!Alloc(src.nRows, count)) return false;
        for (int i = 0; i < nRows; ++i)
            for (int j = 0; j < nCols; ++j) rows[i][j] = src.rows[i][first + j];
        return true;
    }

    // Keeps rows first .. first + count - 1 as rows 0 .. count - 1 and frees the others. Rows are
    // moved, not copied, so holder grids keep their objects.
    void CropInMasterArray(int first, int count)
    {
        if (count <= 0) {
            Reset();
            return;
        }
        // Ascending swaps: row first + i lands at i, every row not kept ends at or beyond count.
        for (int i = 0; i < count; ++i) std::swap(rows[i], rows[first + i]);
        for (int i = count; i < nRows; ++i) {
            delete[] rows[i];
            rows[i] = nullptr;
        }
        nRows = count;
    }

    // In every row item j takes item first + j (ascending); the row storage is not shrunk.
    void CropInSlaveArray(int first, int count)
    {
        for (int i = 0; i < nRows; ++i)
            for (int j = 0; j < count; ++j) rows[i][j] = rows[i][first + j];
        nCols = count;
    }

    void DeleteInMaster(int i)
    {
        delete[] rows[i];
        for (int k = i + 1; k < nRows; ++k) rows[k - 1] = rows[k];
        --nRows;
        if (nRows == 0) {
            const int c = nCols;
            delete[] rows;
            rows = nullptr;
            nCols = c;
        }
    }

    // ---- corners and edges ----

    int EdgLength(e_Edg4 e) const { return (e == EDG4_0 || e == EDG4_2) ? nRows : nCols; }

    // The corner item, null for a value outside 0 to 3.
    const T* Corn(e_Corn4 c) const { return const_cast<GridArray*>(this)->CornM(c); }
    T* CornM(e_Corn4 c)
    {
        switch (c) {
            case 0:
                return &rows[0][0];
            case 1:
                return &rows[nRows - 1][0];
            case 2:
                return &rows[nRows - 1][nCols - 1];
            case 3:
                return &rows[0][nCols - 1];
            default:
                return nullptr;
        }
    }

    // The first corner (0, 1, 2, 3) holding value; -1 when none does.
    int FindCorn(const T& value) const
    {
        for (int c = 0; c < 4; ++c)
            if (*Corn(e_Corn4(c)) == value) return c;
        return -1;
    }

    // k-th item of edge e; item (0, 0) for a value of e outside 0 to 3.
    const T& EdgPnt(e_Edg4 e, int k) const { return EdgUVPnt(e, k, 0); }
    T& EdgPntM(e_Edg4 e, int k) { return EdgUVPntM(e, k, 0); }

    // The item k along edge e and d inward; item (0, 0) for a value of e outside 0 to 3.
    const T& EdgUVPnt(e_Edg4 e, int k, int d) const { return const_cast<GridArray*>(this)->EdgUVPntM(e, k, d); }
    T& EdgUVPntM(e_Edg4 e, int k, int d)
    {
        switch (e) {
            case 0:
                return rows[k][d];
            case 1:
                return rows[nRows - 1 - d][k];
            case 2:
                return rows[nRows - 1 - k][nCols - 1 - d];
            case 3:
                return rows[d][nCols - 1 - k];
            default:
                return rows[0][0];
        }
    }

    // The grid seen from corner c: a along the edge that starts at c, b inward along the edge ending there.
    const T& ExGridIndexed(e_Corn4 c, int a, int b) const { return EdgUVPnt(e_Edg4(int(c)), a, b); }

    void CalculateEdgPnt(DynamicArray<T>& out, e_Edg4 e) const
    {
        const int n = EdgLength(e);
        out.ReAlloc(n);
        if (out.m_count != n) return;
        for (int k = 0; k < n; ++k) out.m_array[k] = EdgPnt(e, k);
    }

    // Writes the first (edge length) items of in along edge e, forward (o = 0) or reversed (o = 1);
    // any other o, or an edge outside 0 to 3, changes nothing.
    void SetEdg(const DynamicArray<T>& in, e_Edg4 e, e_Order o)
    {
        if (int(e) < 0 || int(e) > 3) return;
        const int n = EdgLength(e);
        if (o == ORDER_FWD) {
            for (int k = 0; k < n; ++k) EdgPntM(e, k) = in.m_array[k];
        } else if (o == ORDER_REV) {
            for (int k = 0; k < n; ++k) EdgPntM(e, n - 1 - k) = in.m_array[k];
        }
    }

    void SetEdg(const T& value, e_Edg4 e)
    {
        if (int(e) < 0 || int(e) > 3) return;
        const int n = EdgLength(e);
        for (int k = 0; k < n; ++k) EdgPntM(e, k) = value;
    }

    // All items of edge e equal; true for an edge of fewer than 2 items or e outside 0 to 3.
    bool IsEdgSingular(e_Edg4 e) const
    {
        if (int(e) < 0 || int(e) > 3) return true;
        const int n = EdgLength(e);
        for (int k = 1; k < n; ++k)
            if (!(EdgPnt(e, k) == EdgPnt(e, 0))) return false;
        return true;
    }

    // ---- whole-grid queries and arithmetic ----

    // Every item equals item (0, 0); true for an empty grid.
    bool IsSingular() const
    {
        for (int i = 0; i < nRows; ++i)
            for (int j = 0; j < nCols; ++j)
                if (!(rows[i][j] == rows[0][0])) return false;
        return true;
    }

    // Row-major search; on failure row = nRows.
    bool Find(int& row, int& col, const T& value) const
    {
        for (row = 0; row < nRows; ++row)
            for (col = 0; col < nCols; ++col)
                if (rows[row][col] == value) return true;
        return false;
    }

    void Aritmetic_Add(int d)
    {
        for (int i = 0; i < nRows; ++i)
            for (int j = 0; j < nCols; ++j) rows[i][j] += d;
    }

    // Matrix product A·B (A.nRows × B.nCols), each item summed from 0 in ascending l. A or B may be
    // this grid. False when the storage cannot be had (the grid is then empty).
    bool DotAB(const GridArray& A, const GridArray& B)
    {
        GridArray out;
        if (!out.Alloc(A.nRows, B.nCols)) {
            Reset();
            return false;
        }
        for (int i = 0; i < out.nRows; ++i)
            for (int j = 0; j < out.nCols; ++j) {
                T s = T(0);
                for (int l = 0; l < A.nCols; ++l) s += A.rows[i][l] * B.rows[l][j];
                out.rows[i][j] = s;
            }
        Swap(out);
        return true;
    }
};

// Removes column i from a raw row table: in each row the items after i move down by one.
template <class T>
void DeleteItemInSlaveArray(T** rows, int nRows, int& nCols, int i)
{
    for (int r = 0; r < nRows; ++r)
        for (int j = i + 1; j < nCols; ++j) rows[r][j - 1] = rows[r][j];
    --nCols;
}
