// Rows x columns grid of owned items (row-major), each cell holding one item or null.
#pragma once

#include "core/foundation/Container.h"

template <class T>
class Container2D {
public:
    Container<T> items;  // row r, column c at r * nCols + c
    int nRows = 0;
    int nCols = 0;

    Container2D() = default;
    Container2D(const Container2D&) = delete;
    Container2D& operator=(const Container2D&) = delete;
    virtual ~Container2D() = default;

    // A grid of rows x cols null cells (what it held is deleted); false when it cannot be made.
    bool Alloc(int rows, int cols)
    {
        Reset();
        if (rows <= 0 || cols <= 0) return rows >= 0 && cols >= 0;
        items.AllocNull(rows * cols);
        if (items.Count() != rows * cols) return false;
        nRows = rows;
        nCols = cols;
        return true;
    }
    void Reset()
    {
        items.ResetMem();
        nRows = nCols = 0;
    }

    int Rows() const { return nRows; }
    int Cols() const { return nCols; }
    bool IsIn(int r, int c) const { return r >= 0 && r < nRows && c >= 0 && c < nCols; }

    // The item of cell (r, c); null for an empty cell or one outside the grid.
    T* operator()(int r, int c) { return IsIn(r, c) ? items[r * nCols + c] : nullptr; }
    const T* operator()(int r, int c) const { return IsIn(r, c) ? items[r * nCols + c] : nullptr; }

    // Puts item into cell (r, c), deleting what it held; an item for a cell outside is deleted.
    void Set(int r, int c, T* item)
    {
        if (!IsIn(r, c)) {
            delete item;
            return;
        }
        ReplaceInCont(items.m_array, items.m_count, item, r * nCols + c);
    }
};
