#pragma once
// Two-dimensional array stored row by row: nRows rows of nCols items, each row its own allocation.

#include <new>
#include <type_traits>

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

    // Allocates nr rows of nc items on an empty grid (items unset). False when the storage cannot be had.
    bool Alloc(int nr, int nc)
    {
        if (nc < 0) return false;
        if (nr <= 0) {
            nRows = 0;
            nCols = nc;
            return true;
        }
        rows = new (std::nothrow) T*[nr];
        if (!rows) return false;
        for (int i = 0; i < nr; ++i) {
            rows[i] = new (std::nothrow) T[nc > 0 ? nc : 1];
            if (!rows[i]) {
                for (int k = 0; k < i; ++k) delete[] rows[k];
                delete[] rows;
                rows = nullptr;
                return false;
            }
        }
        nRows = nr;
        nCols = nc;
        return true;
    }

    void Reset()
    {
        if (nRows != 0) {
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

    T& operator()(int i, int j) { return rows[i][j]; }
    const T& operator()(int i, int j) const { return rows[i][j]; }
};
