// Two-dimensional grids of owned items: the raw grid family (an array of row arrays of item
// pointers, with counts kept by the caller) and Container2D, which keeps a raw grid with its counts.
//
// Cell (r, c) is entry c of row array r. The first index r is the master one (the grid's edge-0
// direction in a quad grid), the second the slave one. A grid with no row arrays has a null outer
// array. Every helper that cannot allocate leaves what it was given as it was.
#pragma once

#include <new>

// A grid of master x slave row entries, left unset (the caller fills them); nMaster and nSlave
// become the shape. Null, both counts 0, for a negative count or when memory is short; null with
// the counts set for a master count of 0.
template <class T>
T*** AllocRAWContainer2D(int& nMaster, int& nSlave, int master, int slave)
{
    nMaster = nSlave = 0;
    if (master < 0 || slave < 0) return nullptr;
    if (master == 0) {
        nSlave = slave;
        return nullptr;
    }
    T*** grid = new (std::nothrow) T**[master];
    if (!grid) return nullptr;
    for (int r = 0; r < master; ++r) {
        grid[r] = new (std::nothrow) T*[slave];
        if (!grid[r]) {
            for (int d = 0; d < r; ++d) delete[] grid[d];
            delete[] grid;
            return nullptr;
        }
    }
    nMaster = master;
    nSlave = slave;
    return grid;
}

// The same with every entry empty (null).
template <class T>
T*** AllocNULLContainer2D(int& nMaster, int& nSlave, int master, int slave)
{
    T*** grid = AllocRAWContainer2D<T>(nMaster, nSlave, master, slave);
    for (int r = 0; grid && r < nMaster; ++r)
        for (int c = 0; c < nSlave; ++c) grid[r][c] = nullptr;
    return grid;
}

// Frees the nMaster row arrays and the outer array; the items are not touched.
template <class T>
void FreeRAWContainer2D(T*** grid, int nMaster)
{
    if (!grid) return;
    for (int r = 0; r < nMaster; ++r) delete[] grid[r];
    delete[] grid;
}

// Deletes every item (empty entries skipped) and frees the arrays; both counts become 0.
template <class T>
void FreeContainer2D(T*** grid, int& nMaster, int& nSlave)
{
    for (int r = 0; grid && r < nMaster; ++r)
        for (int c = 0; grid[r] && c < nSlave; ++c) delete grid[r][c];
    FreeRAWContainer2D(grid, nMaster);
    nMaster = nSlave = 0;
}

// The same shape filled with new default items; null, both counts 0, when memory is short (what
// was made is deleted again).
template <class T>
T*** AllocContainer2D(int& nMaster, int& nSlave, int master, int slave)
{
    T*** grid = AllocNULLContainer2D<T>(nMaster, nSlave, master, slave);
    for (int r = 0; grid && r < nMaster; ++r)
        for (int c = 0; c < nSlave; ++c) {
            grid[r][c] = new (std::nothrow) T();
            if (!grid[r][c]) {
                FreeContainer2D(grid, nMaster, nSlave);
                return nullptr;
            }
        }
    return grid;
}

// A new raw grid nMaster x (nSlave + 1): in every row array r the entries before at are the old
// ones, entry at is cells[r] (taken over: cells[r] becomes null) and the old entries from at on
// follow one place further. The old arrays are freed (not the items) and nSlave grows by 1. With
// at outside 0..nSlave, or when memory is short, the old grid is answered unchanged, the counts
// and cells as they were.
template <class T>
T*** InsertContainer2D_V_row(T*** grid, int& nMaster, int& nSlave, T** cells, int at)
{
    if (at < 0 || at > nSlave || (nMaster > 0 && !cells)) return grid;
    int m = 0, s = 0;
    T*** out = AllocRAWContainer2D<T>(m, s, nMaster, nSlave + 1);
    if (nMaster > 0 && !out) return grid;
    for (int r = 0; r < nMaster; ++r) {
        for (int c = 0; c < at; ++c) out[r][c] = grid[r][c];
        out[r][at] = cells[r];
        cells[r] = nullptr;
        for (int c = at; c < nSlave; ++c) out[r][c + 1] = grid[r][c];
    }
    FreeRAWContainer2D(grid, nMaster);
    ++nSlave;
    return out;
}

// The same along the master index: a new (nMaster + 1) x nSlave grid whose row array at holds
// cells[0..nSlave - 1] (taken over), the old row arrays from at on one place further.
template <class T>
T*** InsertContainer2D_U_column(T*** grid, int& nMaster, int& nSlave, T** cells, int at)
{
    if (at < 0 || at > nMaster || (nSlave > 0 && !cells)) return grid;
    int m = 0, s = 0;
    T*** out = AllocRAWContainer2D<T>(m, s, nMaster + 1, nSlave);
    if (!out) return grid;
    for (int r = 0; r <= nMaster; ++r)
        for (int c = 0; c < nSlave; ++c) {
            if (r < at) {
                out[r][c] = grid[r][c];
            } else if (r == at) {
                out[r][c] = cells[c];
                cells[c] = nullptr;
            } else {
                out[r][c] = grid[r - 1][c];
            }
        }
    FreeRAWContainer2D(grid, nMaster);
    ++nMaster;
    return out;
}

// The grid turned by a quarter: a new raw grid nSlave x nMaster in which cell (r, c) of the old
// one lies at (c, nMaster - 1 - r) clockwise, else at (nSlave - 1 - c, r). The items move (they
// are not copied); the old arrays are freed and the counts exchanged. When memory is short the
// old grid is answered unchanged, the counts as they were.
template <class T>
T*** rotateContainer2D_90(T*** grid, int& nMaster, int& nSlave, bool clockwise)
{
    int m = 0, s = 0;
    T*** out = AllocRAWContainer2D<T>(m, s, nSlave, nMaster);
    if (!out && nSlave > 0) return grid;
    for (int r = 0; r < nMaster; ++r)
        for (int c = 0; c < nSlave; ++c) {
            if (clockwise) out[c][nMaster - 1 - r] = grid[r][c];
            else out[nSlave - 1 - c][r] = grid[r][c];
        }
    FreeRAWContainer2D(grid, nMaster);
    nMaster = m;
    nSlave = s;
    return out;
}

// The row arrays in reverse order, in place (row r exchanged with row nMaster - 1 - r).
template <class T>
void ReverseMasterArray2D(T*** grid, int nMaster)
{
    for (int r = 0; grid && r < nMaster / 2; ++r) {
        T** row = grid[r];
        grid[r] = grid[nMaster - 1 - r];
        grid[nMaster - 1 - r] = row;
    }
}

// The entries of every row array in reverse order, in place; nothing for nMaster 0 or less.
template <class T>
void ReverseSlaveArray2D(T*** grid, int nMaster, int nSlave)
{
    for (int r = 0; grid && r < nMaster; ++r)
        for (int c = 0; c < nSlave / 2; ++c) {
            T* item = grid[r][c];
            grid[r][c] = grid[r][nSlave - 1 - c];
            grid[r][nSlave - 1 - c] = item;
        }
}

// A raw grid with its counts, owning its items: nRows row arrays (the master index) of nCols
// entries. Owners may replace rows through the helpers above, passing the counts along.
// Invariant (IsValid): rows is null exactly when nRows is 0, and no row array is null.
template <class T>
class Container2D {
public:
    T*** rows = nullptr;
    int nRows = 0;
    int nCols = 0;

    Container2D() = default;
    // The same shape of null cells, then a copy (T::Clone) of each item, row by row: the copy owns
    // its cells. When memory is short the copy is 0 x 0, or keeps null cells where a clone failed.
    Container2D(const Container2D& src)
    {
        if (!Alloc(src.nRows, src.nCols)) return;
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nCols; ++c)
                if (const T* item = src.rows[r][c]) rows[r][c] = item->Clone();
    }
    Container2D& operator=(const Container2D&) = delete;
    virtual ~Container2D() { Reset(); }

    // A grid of rows x cols null cells (what it held is deleted); false when it cannot be made.
    bool Alloc(int r, int c)
    {
        Reset();
        if (r <= 0 || c <= 0) return r >= 0 && c >= 0;
        rows = AllocNULLContainer2D<T>(nRows, nCols, r, c);
        return rows != nullptr;
    }
    // Every item deleted, the grid 0 x 0.
    void Reset()
    {
        FreeContainer2D(rows, nRows, nCols);
        rows = nullptr;
    }

    int Rows() const { return nRows; }
    int Cols() const { return nCols; }
    bool IsEmpty() const { return nRows <= 0 || nCols <= 0; }
    bool IsIn(int r, int c) const { return rows && r >= 0 && r < nRows && c >= 0 && c < nCols; }
    bool IsValid() const
    {
        if (nRows < 0 || nCols < 0 || (rows == nullptr) != (nRows == 0)) return false;
        for (int r = 0; r < nRows; ++r)
            if (!rows[r]) return false;
        return true;
    }

    // The item of cell (r, c); null for an empty cell or one outside the grid.
    T* operator()(int r, int c) { return IsIn(r, c) ? rows[r][c] : nullptr; }
    const T* operator()(int r, int c) const { return IsIn(r, c) ? rows[r][c] : nullptr; }

    // Puts item into cell (r, c), deleting what it held; an item for a cell outside is deleted.
    void Set(int r, int c, T* item)
    {
        if (!IsIn(r, c)) {
            delete item;
            return;
        }
        if (rows[r][c] != item) delete rows[r][c];
        rows[r][c] = item;
    }
};

// A grid of cells owned elsewhere, laid out in its own order (turned, rows reversed, ...) with the
// raw grid helpers: only the row arrays are its own, the cells are never deleted through it (do not
// call Set, Alloc or Reset on it; Release empties it).
template <class T>
class BorrowedContainer2D : public Container2D<T> {
public:
    // The cells of src in its layout, or 0 x 0 when memory is short.
    explicit BorrowedContainer2D(Container2D<T>& src)
    {
        int r = 0, c = 0;
        this->rows = AllocRAWContainer2D<T>(r, c, src.nRows, src.nCols);
        if (!this->rows) return;
        this->nRows = r;
        this->nCols = c;
        for (int j = 0; j < r; ++j)
            for (int k = 0; k < c; ++k) this->rows[j][k] = src.rows[j][k];
    }
    BorrowedContainer2D(const BorrowedContainer2D&) = delete;
    BorrowedContainer2D& operator=(const BorrowedContainer2D&) = delete;
    ~BorrowedContainer2D() override { Release(); }

    // The row arrays freed, the grid 0 x 0; the cells untouched.
    void Release()
    {
        FreeRAWContainer2D(this->rows, this->nRows);
        this->rows = nullptr;
        this->nRows = this->nCols = 0;
    }
};
