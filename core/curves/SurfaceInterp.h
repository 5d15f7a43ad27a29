#pragma once
// Surface interpolation by two separable passes: global interpolation of a point grid and the loft
// interpolations with optional end tangents. Q, R and G hold data rows along u (row index) and
// columns along v. A closed direction has its last p (q) control rows (columns) repeating the
// first ones. Each pass builds its collocation matrix once (it depends only on the parameters)
// and solves it for every run. A system that cannot be solved gives false and an empty net.

#include <memory>
#include <new>

#include "core/curves/BKnot.h"
#include "core/curves/LinearSolver.h"

namespace surf_detail {

// An N × N collocation matrix factorised once, with the row order its pivoting chose.
template <class T>
class Collocation {
public:
    int n = 0;

    bool Alloc(int size)
    {
        n = size;
        const std::size_t nn = std::size_t(size > 0 ? size : 1);
        m_block.reset(new (std::nothrow) T[nn * nn]());
        m_rows.reset(new (std::nothrow) T*[nn]);
        m_ranges.reset(new (std::nothrow) int[2 * nn]);
        m_perm.reset(new (std::nothrow) int[nn]);
        m_slot.reset(new (std::nothrow) int[nn]);
        if (!m_block || !m_rows || !m_ranges || !m_perm || !m_slot) return false;
        for (int i = 0; i < size; ++i) {
            m_rows[i] = m_block.get() + std::size_t(i) * nn;
            m_perm[i] = i;
        }
        return true;
    }
    T* Row(int i) { return m_rows[i]; }

    // Adds the p + 1 basis functions of U at t to row k; columns from n on fold onto the first ones.
    void AddBasis(int k, const BKnot<T>& U, T t)
    {
        const int p = U.degree;
        const int span = U.FindSpan(t);
        T N[4];
        BasisFuns(span, t, U, N);
        for (int i = 0; i <= p; ++i) {
            int c = span - p + i;
            if (c >= n) c -= n;
            m_rows[k][c] += N[i];
        }
    }

    bool Factor()
    {
        int* lo = m_ranges.get();
        int* hi = lo + n;
        const T maxAbs = lu_detail::Scan(m_rows.get(), n, lo, hi);
        int* perm = m_perm.get();
        if (!lu_detail::Factor(m_rows.get(), n, lo, hi, maxAbs, [perm](int a, int b) { std::swap(perm[a], perm[b]); }))
            return false;
        for (int j = 0; j < n; ++j) m_slot[perm[j]] = j;
        return true;
    }

    // The row of the right-hand sides where equation e goes (the pivoting's row order); valid
    // after Factor.
    int Slot(int e) const { return m_slot[e]; }

    // Solves in place for M right-hand sides at once, row Slot(e) of y (M values) holding those
    // of equation e; row j then holds unknown j. False when a result is not finite.
    bool SolveMany(T* y, int M) const
    {
        const int* lo = m_ranges.get();
        const int* hi = lo + n;
        const std::size_t w = std::size_t(M);
        for (int j = 0; j < n; ++j) {
            const T* a = m_rows[j];
            for (int k = lo[j]; k < j; ++k) Axpy(y + std::size_t(j) * w, y + std::size_t(k) * w, a[k], M);
        }
        bool finite = true;
        for (int j = n - 1; j >= 0; --j) {
            const T* a = m_rows[j];
            for (int k = j + 1; k <= hi[j]; ++k) Axpy(y + std::size_t(j) * w, y + std::size_t(k) * w, a[k], M);
            const T r = T(1) / a[j];
            T* __restrict dst = y + std::size_t(j) * w;
            T check = T(0);
            for (int c = 0; c < M; ++c) {
                dst[c] *= r;
                check += dst[c] * T(0);  // an infinite or undefined value makes it undefined
            }
            finite = finite && check == T(0);
        }
        return finite;
    }

private:
    // dst -= f · src over M values; the two rows never overlap.
    static void Axpy(T* __restrict dst, const T* __restrict src, T f, int M)
    {
        for (int c = 0; c < M; ++c) dst[c] -= f * src[c];
    }

    std::unique_ptr<T[]> m_block;
    std::unique_ptr<T*[]> m_rows;
    std::unique_ptr<int[]> m_ranges;
    std::unique_ptr<int[]> m_perm;
    std::unique_ptr<int[]> m_slot;
};

template <class T>
inline void SetV4(T* y, const Vec4<T>& v)
{
    y[0] = v.x;
    y[1] = v.y;
    y[2] = v.z;
    y[3] = v.w;
}

// The right-hand sides of a loft system for count runs: equation e holds, for every run c, its
// four values at 4c: the start tangent at e = 1 (with hs), the end tangent at e = N - 2 (with he),
// else the next data point at(c, s) of the run.
template <class T, class At>
void SetLoftRhs(T* x, const Collocation<T>& A, int N, int M, int count, bool hs, bool he,
                const VectorArray<Vec3<T>, T>& tanStart, const VectorArray<Vec3<T>, T>& tanEnd, At at)
{
    for (int e = 0, s = 0; e < N; ++e) {
        T* eq = x + std::size_t(A.Slot(e)) * M;
        const bool ts = hs && e == 1, te = !ts && he && e == N - 2;
        for (int c = 0; c < count; ++c) {
            if (ts) SetV4(eq + 4 * c, Vec4<T>(tanStart[c].x, tanStart[c].y, tanStart[c].z, T(0)));
            else if (te) SetV4(eq + 4 * c, Vec4<T>(tanEnd[c].x, tanEnd[c].y, tanEnd[c].z, T(0)));
            else SetV4(eq + 4 * c, at(c, s));
        }
        if (!ts && !te) ++s;
    }
}

// One loft system along a knot vector: N equations, the tangent equations at positions 1 and
// N - 2 when given, the data equations at the parameters in order.
template <class T>
bool BuildLoftSystem(Collocation<T>& A, int N, const DynamicArray<T>& params, const BKnot<T>& K, bool hasStart,
                     bool hasEnd)
{
    if (N < 1 || !A.Alloc(N)) return false;
    for (int e = 0, s = 0; e < N; ++e) {
        if ((hasStart && e == 1) || (hasEnd && e == N - 2)) {
            const int c = e == 1 && hasStart ? 0 : N - 2;
            A.Row(e)[c] = T(-1);
            A.Row(e)[c + 1] = T(1);
            continue;
        }
        if (s >= params.m_count) return false;
        A.AddBasis(e, K, params.m_array[s++]);
    }
    return A.Factor();
}

// The averaged chord-length parameters and knots of BKnot::CalculateAveragedUKnot (alongRows:
// every column of Q is a run along the row index) or CalculateAveragedVKnot (every row a run), the
// same values in the same order of operations, in one sweep over the grid with one buffer.
template <class T>
bool AveragedKnot(BKnot<T>& K, DynamicArray<T>& uk, int p, bool closed, const GridArray<Vec3<T>>& Q, bool alongRows)
{
    const int L = alongRows ? Q.nRows : Q.nCols, runs = alongRows ? Q.nCols : Q.nRows;
    if (L < 1 || runs < 1) return false;
    const int m = closed ? L + p : L, nu = closed ? L + 1 : L;
    uk.m_count = 0;
    uk.ReAlloc(nu);
    std::unique_ptr<T[]> chord(new (std::nothrow) T[std::size_t(nu) * std::size_t(runs)]);
    std::unique_ptr<T[]> sum(new (std::nothrow) T[std::size_t(runs)]);
    if (uk.m_count != nu || !chord || !sum) return false;
    auto at = [&](int k, int r) -> const Vec3<T>& { return alongRows ? Q.rows[k % L][r] : Q.rows[r][k % L]; };
    T* c = chord.get();
    for (int r = 0; r < runs; ++r) c[r] = T(0);
    if (alongRows) {
        for (int k = 1; k < nu; ++k)
            for (int r = 0; r < runs; ++r) c[std::size_t(k) * runs + r] = nurbs_detail::Length(at(k, r) - at(k - 1, r));
    } else {
        for (int r = 0; r < runs; ++r)
            for (int k = 1; k < nu; ++k) c[std::size_t(k) * runs + r] = nurbs_detail::Length(at(k, r) - at(k - 1, r));
    }
    for (int r = 0; r < runs; ++r) sum[r] = T(0);
    for (int k = 0; k < nu; ++k)
        for (int r = 0; r < runs; ++r) sum[r] += c[std::size_t(k) * runs + r];
    const T step = m > 1 ? T(1) / T(m - 1) : T(1);
    // c becomes the parameters of each run; uk their sum over the runs, in run order.
    for (int r = 0; r < runs; ++r) c[r] = T(0);
    for (int k = 1; k < nu; ++k)
        for (int r = 0; r < runs; ++r) {
            T& x = c[std::size_t(k) * runs + r];
            x = c[std::size_t(k - 1) * runs + r] + (sum[r] != T(0) ? x / sum[r] : step);
        }
    for (int k = 0; k < nu; ++k) {
        T a = T(0);
        for (int r = 0; r < runs; ++r) a += c[std::size_t(k) * runs + r];
        uk.m_array[k] = a;
    }
    const T inv = T(1) / T(runs);
    for (int k = 0; k < nu; ++k) uk.m_array[k] *= inv;
    return K.CalculateKnotEq98(uk, L + (closed ? p - 1 : -1), p, closed, 0, 0);
}

}  // namespace surf_detail

// First pass of the global interpolation: every column of Q interpolated along u at the
// parameters uk with U; R(k, j) = (x, y, z, 1) of the k-th control point of column j.
template <class T>
bool InterpolateRu(GridArray<Vec4<T>>& R, const DynamicArray<T>& uk, const BKnot<T>& U, int closedU,
                   const GridArray<Vec3<T>>& Q)
{
    (void)closedU;
    const int n = Q.nRows, M = 3 * Q.nCols;
    surf_detail::Collocation<T> A;
    if (n < 1 || uk.m_count < n || !A.Alloc(n)) {
        R.Reset();
        return false;
    }
    for (int k = 0; k < n; ++k) A.AddBasis(k, U, uk.m_array[k]);
    const std::size_t size = std::size_t(n) * std::size_t(M > 0 ? M : 1);
    std::unique_ptr<T[]> x(new (std::nothrow) T[size]);
    if (!x || !A.Factor() || !R.Alloc(n, Q.nCols)) {
        R.Reset();
        return false;
    }
    for (int k = 0; k < n; ++k) {
        T* row = x.get() + std::size_t(A.Slot(k)) * M;
        const Vec3<T>* q = Q.rows[k];
        for (int j = 0; j < Q.nCols; ++j) {
            row[3 * j] = q[j].x;
            row[3 * j + 1] = q[j].y;
            row[3 * j + 2] = q[j].z;
        }
    }
    if (!A.SolveMany(x.get(), M)) {
        R.Reset();
        return false;
    }
    for (int k = 0; k < n; ++k) {
        const T* row = x.get() + std::size_t(k) * M;
        Vec4<T>* r = R.rows[k];
        for (int j = 0; j < Q.nCols; ++j) r[j] = Vec4<T>(row[3 * j], row[3 * j + 1], row[3 * j + 2], T(1));
    }
    return true;
}

// Second pass along v, one system per row of R, with the end tangents tanStart[i] and tanEnd[i]
// (P1 - P0 = tanStart, P(N-1) - P(N-2) = tanEnd, weights equal) when the lists are not empty.
template <class T>
bool InterpolatePwFromRu(GridArray<Vec4<T>>& Pw, DynamicArray<T>& vl, const BKnot<T>& U, const BKnot<T>& V, int closedU,
                         int closedV, const GridArray<Vec4<T>>& R, const VectorArray<Vec3<T>, T>& tanStart,
                         const VectorArray<Vec3<T>, T>& tanEnd)
{
    const int p = U.degree, q = V.degree;
    const int rows = U.Count() - p - 1, cols = V.Count() - q - 1;
    const bool hs = tanStart.m_count > 0, he = tanEnd.m_count > 0;
    const int N = closedV ? R.nCols : cols;
    const int M = 4 * R.nRows;
    surf_detail::Collocation<T> A;
    const std::size_t size = std::size_t(N > 0 ? N : 1) * std::size_t(M > 0 ? M : 1);
    std::unique_ptr<T[]> x(new (std::nothrow) T[size]);
    if (!x || rows < R.nRows || N > cols || (hs && tanStart.m_count < R.nRows) || (he && tanEnd.m_count < R.nRows) ||
        !surf_detail::BuildLoftSystem(A, N, vl, V, hs, he) || !Pw.Alloc(rows, cols)) {
        Pw.Reset();
        return false;
    }
    // One run per row of R.
    surf_detail::SetLoftRhs(x.get(), A, N, M, R.nRows, hs, he, tanStart, tanEnd,
                            [&](int i, int s) -> const Vec4<T>& { return R.rows[i][s]; });
    if (!A.SolveMany(x.get(), M)) {
        Pw.Reset();
        return false;
    }
    for (int i = 0; i < R.nRows; ++i) {
        Vec4<T>* out = Pw.rows[i];
        for (int c = 0; c < N; ++c) {
            const T* y = x.get() + std::size_t(c) * M + 4 * i;
            out[c] = Vec4<T>(y[0], y[1], y[2], y[3]);
        }
        if (closedV)
            for (int c = 0; c < q && R.nCols + c < cols; ++c) out[R.nCols + c] = out[c];
    }
    if (closedU)
        for (int r = 0; r < p && R.nRows + r < rows; ++r)
            for (int c = 0; c < cols; ++c) Pw.rows[R.nRows + r][c] = Pw.rows[r][c];
    return true;
}

// The same along u, one system per column of R.
template <class T>
bool InterpolatePwFromRv(GridArray<Vec4<T>>& Pw, const DynamicArray<T>& uk, const BKnot<T>& U, const BKnot<T>& V,
                         int closedU, int closedV, const GridArray<Vec4<T>>& R, const VectorArray<Vec3<T>, T>& tanStart,
                         const VectorArray<Vec3<T>, T>& tanEnd)
{
    const int p = U.degree, q = V.degree;
    const int rows = U.Count() - p - 1, cols = V.Count() - q - 1;
    const bool hs = tanStart.m_count > 0, he = tanEnd.m_count > 0;
    const int N = closedU ? R.nRows : rows;
    const int M = 4 * R.nCols;
    surf_detail::Collocation<T> A;
    const std::size_t size = std::size_t(N > 0 ? N : 1) * std::size_t(M > 0 ? M : 1);
    std::unique_ptr<T[]> x(new (std::nothrow) T[size]);
    if (!x || cols < R.nCols || N > rows || (hs && tanStart.m_count < R.nCols) || (he && tanEnd.m_count < R.nCols) ||
        !surf_detail::BuildLoftSystem(A, N, uk, U, hs, he) || !Pw.Alloc(rows, cols)) {
        Pw.Reset();
        return false;
    }
    // One run per column of R.
    surf_detail::SetLoftRhs(x.get(), A, N, M, R.nCols, hs, he, tanStart, tanEnd,
                            [&](int j, int s) -> const Vec4<T>& { return R.rows[s][j]; });
    if (!A.SolveMany(x.get(), M)) {
        Pw.Reset();
        return false;
    }
    for (int r = 0; r < N; ++r) {
        const T* y = x.get() + std::size_t(r) * M;
        for (int j = 0; j < R.nCols; ++j) Pw.rows[r][j] = Vec4<T>(y[4 * j], y[4 * j + 1], y[4 * j + 2], y[4 * j + 3]);
    }
    if (closedU)
        for (int r = 0; r < p && R.nRows + r < rows; ++r)
            for (int j = 0; j < R.nCols; ++j) Pw.rows[R.nRows + r][j] = Pw.rows[r][j];
    if (closedV)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < q && R.nCols + c < cols; ++c) Pw.rows[r][R.nCols + c] = Pw.rows[r][c];
    return true;
}

// Knot vectors U, V and control net Pw of the surface of degrees p, q through the grid Q.
template <class T>
bool GlobalSurfInterp(GridArray<Vec3<T>>& Q, int p, int q, bool closedU, bool closedV, BKnot<T>& U, BKnot<T>& V,
                      GridArray<Vec4<T>>& Pw)
{
    DynamicArray<T> uk, vl;
    GridArray<Vec4<T>> R;
    const VectorArray<Vec3<T>, T> none;
    if (Q.nRows < 2 || Q.nCols < 2 || !surf_detail::AveragedKnot(U, uk, p, closedU, Q, true) ||
        !surf_detail::AveragedKnot(V, vl, q, closedV, Q, false) || !InterpolateRu(R, uk, U, closedU, Q) ||
        !InterpolatePwFromRu(Pw, vl, U, V, closedU, closedV, R, none, none)) {
        Pw.Reset();
        return false;
    }
    return true;
}

// Loft along v through the columns of G (degree q in v; V receives the knots).
template <class T>
bool LoftInterpRu(const GridArray<Vec4<T>>& G, const VectorArray<Vec3<T>, T>& tanStart,
                  const VectorArray<Vec3<T>, T>& tanEnd, const BKnot<T>& U, BKnot<T>& V, int q, bool closedU,
                  bool closedV, GridArray<Vec4<T>>& Pw)
{
    DynamicArray<T> vl;
    if (!V.CalculateAveragedVKnot(vl, q, closedV, tanStart.m_count > 0, tanEnd.m_count > 0, G)) return false;
    return InterpolatePwFromRu(Pw, vl, U, V, closedU, closedV, G, tanStart, tanEnd);
}

// Loft along u through the rows of G (degree p in u; U receives the knots).
template <class T>
bool LoftInterpRv(const GridArray<Vec4<T>>& G, const VectorArray<Vec3<T>, T>& tanStart,
                  const VectorArray<Vec3<T>, T>& tanEnd, BKnot<T>& U, const BKnot<T>& V, int p, bool closedU,
                  bool closedV, GridArray<Vec4<T>>& Pw)
{
    DynamicArray<T> uk;
    if (!U.CalculateAveragedUKnot(uk, p, closedU, tanStart.m_count > 0, tanEnd.m_count > 0, G)) return false;
    return InterpolatePwFromRv(Pw, uk, U, V, closedU, closedV, G, tanStart, tanEnd);
}

// Made once, in NurbsSurface.cpp (double only); including files do not make them again.
extern template bool GlobalSurfInterp(GridArray<Vec3<double>>&, int, int, bool, bool, BKnot<double>&, BKnot<double>&,
                                      GridArray<Vec4<double>>&);
extern template bool InterpolateRu(GridArray<Vec4<double>>&, const DynamicArray<double>&, const BKnot<double>&, int,
                                   const GridArray<Vec3<double>>&);
extern template bool InterpolatePwFromRu(GridArray<Vec4<double>>&, DynamicArray<double>&, const BKnot<double>&,
                                         const BKnot<double>&, int, int, const GridArray<Vec4<double>>&,
                                         const VectorArray<Vec3<double>, double>&,
                                         const VectorArray<Vec3<double>, double>&);
extern template bool InterpolatePwFromRv(GridArray<Vec4<double>>&, const DynamicArray<double>&, const BKnot<double>&,
                                         const BKnot<double>&, int, int, const GridArray<Vec4<double>>&,
                                         const VectorArray<Vec3<double>, double>&,
                                         const VectorArray<Vec3<double>, double>&);
extern template bool LoftInterpRu(const GridArray<Vec4<double>>&, const VectorArray<Vec3<double>, double>&,
                                  const VectorArray<Vec3<double>, double>&, const BKnot<double>&, BKnot<double>&, int,
                                  bool, bool, GridArray<Vec4<double>>&);
extern template bool LoftInterpRv(const GridArray<Vec4<double>>&, const VectorArray<Vec3<double>, double>&,
                                  const VectorArray<Vec3<double>, double>&, BKnot<double>&, const BKnot<double>&, int,
                                  bool, bool, GridArray<Vec4<double>>&);
