#pragma once
// Dense LU factorisation with partial pivoting and the substitutions that use it. Row i of a matrix
// is row i of the grid, column j its item j; a system has n equations in n variables, n taken from
// the factor or right-hand side, and only the first n columns of A take part.
//
// Pivoting: the largest |A[r][j]| of rows j .. n-1, the upper row on a tie (a later row replaces the
// candidate only when strictly larger). Rows are exchanged whole, in A, in L and in the right-hand
// side. Rows whose entry in the pivot column is exactly 0 are skipped, and so are the columns beyond
// a row's last non-zero entry: the eliminations of a banded system cost O(n·band²), not O(n³) (the
// pivot and row scans stay O(n²) unless the rows' first non-zero columns ascend, when they stop at
// the first row that does not take part; rows may then also be stored as windows, RowWindows).
//
// A pivot not above 1e-14 times the largest entry of the matrix fails the factorisation: the
// solvers then return false with empty results instead of non-finite values.

#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

namespace lu_detail {

template <class T>
inline T Abs(T v)
{
    return v < T(0) ? -v : v;
}

// Largest |entry| over the first n rows and columns and the non-zero column range of each row
// (lo = n, hi = -1 for a zero row). NaN when an entry is not a number.
template <class T>
inline T Scan(T* const* a, int n, int* lo, int* hi)
{
    T best = T(0);
    for (int i = 0; i < n; ++i) {
        lo[i] = n;
        hi[i] = -1;
        for (int j = 0; j < n; ++j) {
            const T v = Abs(a[i][j]);
            if (v == T(0)) continue;
            if (lo[i] == n) lo[i] = j;
            hi[i] = j;
            if (!(v <= best)) best = v;
        }
    }
    return best;
}

// Row storage of Factor and Solve: dense (row i holds columns 0 .. n-1), or windows of width
// columns starting at column lo[i] (a column outside its row's window reads 0; a fill-in that would
// leave it fails the factorisation).
struct RowWindows {
    int width = 0;  // 0: dense rows
};

// Whether every row's first non-zero column is at least the row above's: the rows that take part
// in an elimination step are then the ones up to the first that does not, and the scans stop there
// (the same operations in the same order as scanning every row).
inline bool LoAscending(const int* lo, int n)
{
    for (int i = 1; i < n; ++i)
        if (lo[i] < lo[i - 1]) return false;
    return true;
}

template <class T, bool Windowed>
struct RowAccess {
    int width;
    const int* lo;
    // Column c of row r; 0 outside the window.
    T Get(T* const* a, int r, int c) const
    {
        if constexpr (Windowed) {
            const int k = c - lo[r];
            return k >= 0 && k < width ? a[r][k] : T(0);
        } else {
            return a[r][c];
        }
    }
    // The column of the row's first stored entry.
    int Shift(int r) const
    {
        if constexpr (Windowed) return lo[r];
        else return 0;
    }
    bool Holds(int r, int c) const
    {
        if constexpr (Windowed) return c - lo[r] < width;
        else return true;
    }
};

template <class T, bool Windowed, class SwapRhs>
bool FactorRows(T** a, int n, int* lo, int* hi, T maxAbs, SwapRhs swapRhs, int width)
{
    if (n == 0) return true;
    if (!(maxAbs > T(0)) || !std::isfinite(maxAbs)) return false;
    const T tiny = T(1e-14) * maxAbs;
    const bool ascending = LoAscending(lo, n);
    const RowAccess<T, Windowed> at{width, lo};
    for (int j = 0; j < n; ++j) {
        int piv = j;
        T best = Abs(at.Get(a, j, j));
        for (int r = j + 1; r < n; ++r) {
            if (lo[r] > j) {
                if (ascending) break;
                continue;
            }
            const T v = Abs(at.Get(a, r, j));
            if (v > best) {
                best = v;
                piv = r;
            }
        }
        if (!(best > tiny)) return false;
        if (piv != j) {
            std::swap(a[j], a[piv]);
            std::swap(lo[j], lo[piv]);
            std::swap(hi[j], hi[piv]);
            swapRhs(j, piv);
        }
        const T* pj = a[j];
        const int oj = at.Shift(j);
        const T d = pj[j - oj];
        const int hj = hi[j];
        for (int k = j + 1; k < n; ++k) {
            if (lo[k] > j) {
                if (ascending) break;
                continue;
            }
            const T v = at.Get(a, k, j);
            if (v == T(0)) continue;
            if (!at.Holds(k, hj)) return false;
            T* pk = a[k];
            const int ok = at.Shift(k);
            const T f = v / d;
            pk[j - ok] = f;
            for (int c = j + 1; c <= hj; ++c) pk[c - ok] -= f * pj[c - oj];
            if (hj > hi[k]) hi[k] = hj;
        }
    }
    return true;
}

// In-place factorisation of the rows a[0 .. n-1] (dense over n columns, or windows): U on and
// above the diagonal, the multipliers of L below it. lo[i] and hi[i] bound the non-zero columns of
// row i (hi grows with the fill-in). swapRhs(j, r) exchanges rows j and r of the right-hand side.
template <class T, class SwapRhs>
bool Factor(T** a, int n, int* lo, int* hi, T maxAbs, SwapRhs swapRhs, RowWindows rows = {})
{
    if (rows.width > 0) return FactorRows<T, true>(a, n, lo, hi, maxAbs, swapRhs, rows.width);
    return FactorRows<T, false>(a, n, lo, hi, maxAbs, swapRhs, 0);
}

// Forward and backward substitution over a factor of Factor (with the same row storage), in
// place on C interleaved right-hand sides (y[i·C + c]). False when a result is not finite.
template <class T, int C>
bool Solve(T* const* a, int n, const int* lo, const int* hi, T* y, RowWindows rows = {})
{
    for (int j = 0; j < n; ++j) {
        const T* pj = a[j];
        const int oj = rows.width > 0 ? lo[j] : 0;
        T s[C];
        for (int c = 0; c < C; ++c) s[c] = y[j * C + c];
        for (int k = lo[j]; k < j; ++k)
            for (int c = 0; c < C; ++c) s[c] -= pj[k - oj] * y[k * C + c];
        for (int c = 0; c < C; ++c) y[j * C + c] = s[c];
    }
    for (int j = n - 1; j >= 0; --j) {
        const T* pj = a[j];
        const int oj = rows.width > 0 ? lo[j] : 0;
        T s[C];
        for (int c = 0; c < C; ++c) s[c] = y[j * C + c];
        for (int k = j + 1; k <= hi[j]; ++k)
            for (int c = 0; c < C; ++c) s[c] -= pj[k - oj] * y[k * C + c];
        for (int c = 0; c < C; ++c) {
            const T v = s[c] / pj[j - oj];
            if (!std::isfinite(v)) return false;
            y[j * C + c] = v;
        }
    }
    return true;
}

// Zeroes what lies below the diagonal (A becomes U).
template <class T>
inline void ClearLower(T* const* a, int n)
{
    for (int i = 1; i < n; ++i)
        for (int k = 0; k < i; ++k) a[i][k] = T(0);
}

// Factors A (at least n × n) with the given right-hand-side exchange; lo and hi stay for the solve.
template <class T, class SwapRhs>
bool FactorGrid(GridArray<T>& A, int n, std::unique_ptr<int[]>& ranges, SwapRhs swapRhs)
{
    if (n < 0 || A.nRows < n || A.nCols < n) return false;
    ranges.reset(new (std::nothrow) int[2 * (n > 0 ? n : 1)]);
    if (!ranges) return false;
    int* lo = ranges.get();
    int* hi = lo + n;
    const T maxAbs = Scan(A.rows, n, lo, hi);
    return Factor(A.rows, n, lo, hi, maxAbs, swapRhs);
}

}  // namespace lu_detail

// Factorises the n × n system in place, n = L's row count (L is allocated n × n by the caller): A
// becomes U, L the unit lower factor, and the row exchanges go to the rows of B when given, else to
// the entries of b. False when a pivot fails (A and L are then partly factorised) or no right-hand
// side or too small a matrix is given.
template <class T>
bool CalculateLUDecomposition(GridArray<T>& A, GridArray<T>& L, GridArray<T>* B, DynamicArray<T>* b)
{
    const int n = L.nRows;
    if (L.nCols < n) return false;
    if (B ? B->nRows < n : (!b || b->m_count < n)) return false;
    std::unique_ptr<int[]> ranges;
    auto swapRhs = [B, b](int j, int r) {
        if (B) std::swap(B->rows[j], B->rows[r]);
        else std::swap(b->m_array[j], b->m_array[r]);
    };
    const bool ok = lu_detail::FactorGrid(A, n, ranges, swapRhs);
    if (!ranges) return false;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) L.rows[i][k] = T(0);
    if (!ok) return false;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < i; ++k) L.rows[i][k] = A.rows[i][k];
        L.rows[i][i] = T(1);
    }
    lu_detail::ClearLower(A.rows, n);
    return true;
}

// y solves L·y = b (y resized to b's count). False (y empty) for a zero diagonal or a result that
// is not finite.
template <class T>
bool ForwardSolver(const GridArray<T>& L, DynamicArray<T>& y, const DynamicArray<T>& b)
{
    const int n = b.m_count;
    y.m_count = 0;
    y.ReAlloc(n);
    if (y.m_count != n || L.nRows < n || L.nCols < n) {
        y.m_count = 0;
        return false;
    }
    for (int j = 0; j < n; ++j) {
        T s = b.m_array[j];
        for (int k = 0; k < j; ++k) s -= L.rows[j][k] * y.m_array[k];
        const T v = s / L.rows[j][j];
        if (L.rows[j][j] == T(0) || !std::isfinite(v)) {
            y.m_count = 0;
            return false;
        }
        y.m_array[j] = v;
    }
    return true;
}

// x solves U·x = y (x resized to y's count). False (x empty) for a zero diagonal or a result that
// is not finite.
template <class T>
bool BackwardSolver(const GridArray<T>& U, DynamicArray<T>& x, const DynamicArray<T>& y)
{
    const int n = y.m_count;
    x.m_count = 0;
    x.ReAlloc(n);
    if (x.m_count != n || U.nRows < n || U.nCols < n) {
        x.m_count = 0;
        return false;
    }
    for (int j = n - 1; j >= 0; --j) {
        T s = y.m_array[j];
        for (int k = j + 1; k < n; ++k) s -= U.rows[j][k] * x.m_array[k];
        const T v = s / U.rows[j][j];
        if (U.rows[j][j] == T(0) || !std::isfinite(v)) {
            x.m_count = 0;
            return false;
        }
        x.m_array[j] = v;
    }
    return true;
}

// Solves A·x = b, n = b's count; A is overwritten by U and b is permuted. False, x empty, when the
// system is singular or badly scaled.
template <class T>
bool LinearEquationsSolver(GridArray<T>& A, DynamicArray<T>& b, DynamicArray<T>& x)
{
    const int n = b.m_count;
    x.m_count = 0;
    std::unique_ptr<int[]> ranges;
    auto swapRhs = [&b](int j, int r) { std::swap(b.m_array[j], b.m_array[r]); };
    if (!lu_detail::FactorGrid(A, n, ranges, swapRhs)) return false;
    x = b;
    if (x.m_count != n || !lu_detail::Solve<T, 1>(A.rows, n, ranges.get(), ranges.get() + n, x.m_array)) {
        x.m_count = 0;
        return false;
    }
    lu_detail::ClearLower(A.rows, n);
    return true;
}

// Solves A·X = B for the first three columns of B (one row per variable), n = B's row count, with one
// factorisation; P[i] = (X[i][0], X[i][1], X[i][2], 1). A is overwritten by U and the rows of B are
// permuted. False, P empty, when the system is singular or badly scaled.
template <class T>
bool LinearEquationsSolverPw4(GridArray<T>& A, GridArray<T>& B, VectorArray<Vec4<T>, T>& P)
{
    const int n = B.nRows;
    P.m_count = 0;
    if (B.nCols < 3) return false;
    std::unique_ptr<int[]> ranges;
    auto swapRhs = [&B](int j, int r) { std::swap(B.rows[j], B.rows[r]); };
    if (!lu_detail::FactorGrid(A, n, ranges, swapRhs)) return false;
    std::unique_ptr<T[]> y(new (std::nothrow) T[3 * (n > 0 ? n : 1)]);
    P.ReAlloc(n);
    if (!y || P.m_count != n) {
        P.m_count = 0;
        return false;
    }
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) y[3 * i + c] = B.rows[i][c];
    if (!lu_detail::Solve<T, 3>(A.rows, n, ranges.get(), ranges.get() + n, y.get())) {
        P.m_count = 0;
        return false;
    }
    for (int i = 0; i < n; ++i) P.m_array[i] = Vec4<T>(y[3 * i], y[3 * i + 1], y[3 * i + 2], T(1));
    lu_detail::ClearLower(A.rows, n);
    return true;
}

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_LINEAR_SOLVER_EXTERN(T)                                                                             \
    extern template bool CalculateLUDecomposition(GridArray<T>&, GridArray<T>&, GridArray<T>*, DynamicArray<T>*); \
    extern template bool ForwardSolver(const GridArray<T>&, DynamicArray<T>&, const DynamicArray<T>&);            \
    extern template bool BackwardSolver(const GridArray<T>&, DynamicArray<T>&, const DynamicArray<T>&);           \
    extern template bool LinearEquationsSolver(GridArray<T>&, DynamicArray<T>&, DynamicArray<T>&);                \
    extern template bool LinearEquationsSolverPw4(GridArray<T>&, GridArray<T>&, VectorArray<Vec4<T>, T>&);
KALDO_LINEAR_SOLVER_EXTERN(float)
KALDO_LINEAR_SOLVER_EXTERN(double)
#undef KALDO_LINEAR_SOLVER_EXTERN
