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
        if (!m_block || !m_rows || !m_ranges || !m_perm) return false;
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
        return lu_detail::Factor(m_rows.get(), n, lo, hi, maxAbs,
                                 [perm](int a, int b) { std::swap(perm[a], perm[b]); });
    }

    // Solves for C interleaved right-hand sides: in holds them in equation order, out receives the
    // solution (in and out may not overlap).
    template <int C>
    bool Solve(const T* in, T* out) const
    {
        for (int j = 0; j < n; ++j)
            for (int c = 0; c < C; ++c) out[j * C + c] = in[m_perm[j] * C + c];
        return lu_detail::Solve<T, C>(m_rows.get(), n, m_ranges.get(), m_ranges.get() + n, out);
    }

private:
    std::unique_ptr<T[]> m_block;
    std::unique_ptr<T*[]> m_rows;
    std::unique_ptr<int[]> m_ranges;
    std::unique_ptr<int[]> m_perm;
};

template <class T>
inline void SetV4(T* y, const Vec4<T>& v)
{
    y[0] = v.x;
    y[1] = v.y;
    y[2] = v.z;
    y[3] = v.w;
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

}  // namespace surf_detail

// First pass of the global interpolation: every column of Q interpolated along u at the
// parameters uk with U; R(k, j) = (x, y, z, 1) of the k-th control point of column j.
template <class T>
bool InterpolateRu(GridArray<Vec4<T>>& R, const DynamicArray<T>& uk, const BKnot<T>& U, int closedU,
                   const GridArray<Vec3<T>>& Q)
{
    (void)closedU;
    const int n = Q.nRows;
    surf_detail::Collocation<T> A;
    if (n < 1 || uk.m_count < n || !A.Alloc(n)) {
        R.Reset();
        return false;
    }
    for (int k = 0; k < n; ++k) A.AddBasis(k, U, uk.m_array[k]);
    std::unique_ptr<T[]> b(new (std::nothrow) T[3 * std::size_t(n)]);
    std::unique_ptr<T[]> x(new (std::nothrow) T[3 * std::size_t(n)]);
    if (!b || !x || !A.Factor() || !R.Alloc(n, Q.nCols)) {
        R.Reset();
        return false;
    }
    for (int j = 0; j < Q.nCols; ++j) {
        for (int k = 0; k < n; ++k) {
            const Vec3<T>& q = Q.rows[k][j];
            b[3 * k] = q.x;
            b[3 * k + 1] = q.y;
            b[3 * k + 2] = q.z;
        }
        if (!A.template Solve<3>(b.get(), x.get())) {
            R.Reset();
            return false;
        }
        for (int k = 0; k < n; ++k) R.rows[k][j] = Vec4<T>(x[3 * k], x[3 * k + 1], x[3 * k + 2], T(1));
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
    surf_detail::Collocation<T> A;
    std::unique_ptr<T[]> b(new (std::nothrow) T[4 * std::size_t(N > 0 ? N : 1)]);
    std::unique_ptr<T[]> x(new (std::nothrow) T[4 * std::size_t(N > 0 ? N : 1)]);
    if (!b || !x || rows < R.nRows || (hs && tanStart.m_count < R.nRows) || (he && tanEnd.m_count < R.nRows) ||
        !surf_detail::BuildLoftSystem(A, N, vl, V, hs, he) || !Pw.Alloc(rows, cols)) {
        Pw.Reset();
        return false;
    }
    for (int i = 0; i < R.nRows; ++i) {
        for (int e = 0, s = 0; e < N; ++e) {
            if (hs && e == 1) surf_detail::SetV4(&b[4 * e], Vec4<T>(tanStart[i].x, tanStart[i].y, tanStart[i].z, T(0)));
            else if (he && e == N - 2)
                surf_detail::SetV4(&b[4 * e], Vec4<T>(tanEnd[i].x, tanEnd[i].y, tanEnd[i].z, T(0)));
            else surf_detail::SetV4(&b[4 * e], R.rows[i][s++]);
        }
        if (!A.template Solve<4>(b.get(), x.get())) {
            Pw.Reset();
            return false;
        }
        for (int c = 0; c < N && c < cols; ++c)
            Pw.rows[i][c] = Vec4<T>(x[4 * c], x[4 * c + 1], x[4 * c + 2], x[4 * c + 3]);
        if (closedV)
            for (int c = 0; c < q && R.nCols + c < cols; ++c) Pw.rows[i][R.nCols + c] = Pw.rows[i][c];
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
    surf_detail::Collocation<T> A;
    std::unique_ptr<T[]> b(new (std::nothrow) T[4 * std::size_t(N > 0 ? N : 1)]);
    std::unique_ptr<T[]> x(new (std::nothrow) T[4 * std::size_t(N > 0 ? N : 1)]);
    if (!b || !x || cols < R.nCols || (hs && tanStart.m_count < R.nCols) || (he && tanEnd.m_count < R.nCols) ||
        !surf_detail::BuildLoftSystem(A, N, uk, U, hs, he) || !Pw.Alloc(rows, cols)) {
        Pw.Reset();
        return false;
    }
    for (int j = 0; j < R.nCols; ++j) {
        for (int e = 0, s = 0; e < N; ++e) {
            if (hs && e == 1) surf_detail::SetV4(&b[4 * e], Vec4<T>(tanStart[j].x, tanStart[j].y, tanStart[j].z, T(0)));
            else if (he && e == N - 2)
                surf_detail::SetV4(&b[4 * e], Vec4<T>(tanEnd[j].x, tanEnd[j].y, tanEnd[j].z, T(0)));
            else surf_detail::SetV4(&b[4 * e], R.rows[s++][j]);
        }
        if (!A.template Solve<4>(b.get(), x.get())) {
            Pw.Reset();
            return false;
        }
        for (int r = 0; r < N && r < rows; ++r)
            Pw.rows[r][j] = Vec4<T>(x[4 * r], x[4 * r + 1], x[4 * r + 2], x[4 * r + 3]);
        if (closedU)
            for (int r = 0; r < p && R.nRows + r < rows; ++r) Pw.rows[R.nRows + r][j] = Pw.rows[r][j];
    }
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
    if (Q.nRows < 2 || Q.nCols < 2 || !U.CalculateAveragedUKnot(uk, p, closedU, 0, 0, Q) ||
        !V.CalculateAveragedVKnot(vl, q, closedV, 0, 0, Q) || !InterpolateRu(R, uk, U, closedU, Q) ||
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
