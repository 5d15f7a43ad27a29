#pragma once

#include "core/sort/Compiler.h"
// Curves from point data and a curve's degree: global interpolation, least-squares approximation
// with fixed end points, the normal-displacement fit used by offsets, and degree elevation. Every
// curve built here has all weights 1 and a degree of at most 3.
//
// A fit that cannot be solved (coincident data points, fewer data than control points, a singular
// or badly scaled system) returns false with empty outputs: no non-finite point ever leaves here.

#include <cmath>
#include <memory>
#include <new>

#include "core/curves/BKnot.h"
#include "core/curves/LinearSolver.h"

namespace nurbs_detail {
template <class T>
inline Vec3<T> Unit(const Vec3<T>& v)
{
    const T l = Length(v);
    return l > T(0) ? v / l : Vec3<T>(T(0), T(0), T(0));
}
// Cosine of the angle between two directions; 0 when either is the zero vector.
template <class T>
inline T CosDir(const Vec3<T>& a, const Vec3<T>& b)
{
    const T la = a.Length2(), lb = b.Length2();
    if (la == T(0) || lb == T(0)) return T(0);
    T c = a.Dot(b) / (std::sqrt(la) * std::sqrt(lb));
    if (c > T(1)) c = T(1);
    else if (c < T(-1)) c = T(-1);
    return c;
}
}  // namespace nurbs_detail

// The curve of degree p (lowered to the number of points - 1) through Q: chord-length parameters,
// averaged knots. With endCond (an open curve of at least 4 points) two auxiliary points are first
// inserted into Q, at 0.1·chord from each end, and the curve passes through them too. A closed curve
// has L + p control points, the last p repeating the first p, and L + 1 parameters.
// False (U, Pw and uk empty, Q as it was) for fewer than 2 points or a system that cannot be solved.
template <class T>
bool GlobalCurveInterp(VectorArray<Vec3<T>, T>& Q, int p, bool closed, bool endCond, BKnot<T>& U,
                       VectorArray<Vec4<T>, T>& Pw, DynamicArray<T>& uk)
{
    using nurbs_detail::Length;
    using nurbs_detail::Unit;
    using V3 = Vec3<T>;
    KALDO_ASSERT(nurbs_detail::DegreeOk(p), "degrees are 1 to 3");
    U.m_count = Pw.m_count = uk.m_count = 0;
    const int L0 = Q.m_count;
    if (L0 < 2) return false;
    if (p > L0 - 1) p = L0 - 1;

    bool inserted = false;
    if (endCond && !closed && L0 >= 4) {
        V3* q = Q.m_array;
        const V3 P1 = q[L0 - 3], P2 = q[L0 - 2], P3 = q[L0 - 1];
        T c = Length(P2 - P3);
        const V3 X = P3 + Unit(P2 + Unit(P2 - P1) * (T(0.3) * c) - P3) * (T(0.1) * c);
        const int before = Q.m_count;
        Q.m_array = IncludeItemToArray(Q.m_array, Q.m_count, Q.m_capacity, X, L0 - 1);
        if (Q.m_count == before) return false;
        q = Q.m_array;
        c = Length(q[0] - q[1]);
        const V3 Y = q[0] + Unit(q[1] + Unit(q[1] - q[2]) * (T(0.3) * c) - q[0]) * (T(0.1) * c);
        Q.m_array = IncludeItemToArray(Q.m_array, Q.m_count, Q.m_capacity, Y, 1);
        if (Q.m_count == before + 1) {
            Q.m_array = DeleteItemInArray(Q.m_array, Q.m_count, L0 - 1);
            return false;
        }
        inserted = true;
    }
    const int L = Q.m_count;
    auto fail = [&]() {
        if (inserted) {
            Q.m_array = DeleteItemInArray(Q.m_array, Q.m_count, L - 2);
            Q.m_array = DeleteItemInArray(Q.m_array, Q.m_count, 1);
        }
        U.m_count = Pw.m_count = uk.m_count = 0;
        return false;
    };

    DynamicArray<T> chord;
    if (!BKnot<T>::CalculateUkEq95(uk, chord, Q, p, closed)) return fail();
    if (!U.CalculateKnotEq98(uk, closed ? L + p - 1 : L - 1, p, closed, 0, 0)) return fail();

    // Collocation matrix, one row per data point; a closed curve folds the columns of its p wrapped
    // control points onto the first p. An open curve's rows are a band: each row is stored as a
    // window from its first non-zero column, wide enough for the fill-in of partial pivoting (a
    // factorisation that would need more, or fails, is done again over dense rows).
    std::unique_ptr<int[]> ranges(new (std::nothrow) int[2 * L]);
    std::unique_ptr<T[]> y(new (std::nothrow) T[3 * L]);
    std::unique_ptr<T*[]> rows(new (std::nothrow) T*[L]);
    if (!ranges || !y || !rows) return fail();
    int* lo = ranges.get();
    int* hi = lo + L;
    std::unique_ptr<T[]> block;
    const auto fill = [&](int width) {
        const int w = width > 0 ? width : L;
        block.reset(new (std::nothrow) T[std::size_t(L) * std::size_t(w)]());
        if (!block) return T(-1);
        T maxAbs = T(0);
        for (int j = 0; j < L; ++j) {
            T* row = block.get() + std::size_t(j) * std::size_t(w);
            rows[j] = row;
            const T t = uk.m_array[j];
            const int span = U.FindSpan(t);
            T N[4];
            BasisFuns(span, t, U, N);
            int cols[4];
            lo[j] = L;
            hi[j] = -1;
            for (int i = 0; i <= p; ++i) {
                int col = span - p + i;
                if (col >= L) col -= L;
                cols[i] = col;
                if (col < lo[j]) lo[j] = col;
                if (col > hi[j]) hi[j] = col;
            }
            const int shift = width > 0 ? lo[j] : 0;
            if (hi[j] - shift >= w) return T(-1);
            for (int i = 0; i <= p; ++i) {
                T& e = row[cols[i] - shift];
                e += N[i];
                if (!(e <= maxAbs)) maxAbs = e;
            }
            y[3 * j] = Q.m_array[j].x;
            y[3 * j + 1] = Q.m_array[j].y;
            y[3 * j + 2] = Q.m_array[j].z;
        }
        return maxAbs;
    };
    T* rhs = y.get();
    auto swapRhs = [rhs](int j, int r) {
        for (int c = 0; c < 3; ++c) std::swap(rhs[3 * j + c], rhs[3 * r + c]);
    };
    const auto solve = [&](int width) {
        const T maxAbs = fill(width);
        if (maxAbs < T(0)) return false;
        const lu_detail::RowWindows storage{width};
        if (width > 0 && !lu_detail::LoAscending(lo, L)) return false;
        return lu_detail::Factor(rows.get(), L, lo, hi, maxAbs, swapRhs, storage) &&
               lu_detail::Solve<T, 3>(rows.get(), L, lo, hi, rhs, storage);
    };
    const int band = 4 * (p + 1);
    const bool tried = !closed && band < L;
    const bool ok = tried && solve(band);
    if (!ok && !solve(0)) return fail();

    const int nCP = closed ? L + p : L;
    Pw.ReAlloc(nCP);
    if (Pw.m_count != nCP) return fail();
    for (int i = 0; i < L; ++i) Pw.m_array[i] = Vec4<T>(rhs[3 * i], rhs[3 * i + 1], rhs[3 * i + 2], T(1));
    for (int i = L; i < nCP; ++i) Pw.m_array[i] = Pw.m_array[i - L];
    return true;
}

// The least-squares curve with n + 1 control points (degree min(p, n)) through the first and last
// data point; Pw receives the control points after what it holds. False (nothing appended, U and
// uk empty) for fewer data points than control points, n < 1, or a system that cannot be solved.
template <class T>
bool GlobalCurveAprox(const VectorArray<Vec3<T>, T>& Q, int p, int n, BKnot<T>& U, VectorArray<Vec4<T>, T>& Pw,
                      DynamicArray<T>& uk)
{
    KALDO_ASSERT(nurbs_detail::DegreeOk(p), "degrees are 1 to 3");
    const int m = Q.m_count - 1;
    U.m_count = uk.m_count = 0;
    auto fail = [&]() {
        U.m_count = uk.m_count = 0;
        return false;
    };
    if (n < 1 || m < n) return fail();
    if (p > n) p = n;
    DynamicArray<T> chord;
    if (!BKnot<T>::CalculateUkEq95(uk, chord, Q, p, false)) return fail();
    if (!U.CalculateKnotEq969(uk, n, p)) return fail();

    VectorArray<Vec4<T>, T> inner;
    if (n >= 2) {
        GridArray<T> N;
        if (!N.Alloc(m + 1, n + 1)) return fail();
        N.Set(T(0));
        for (int j = 0; j <= m; ++j) {
            const T t = uk.m_array[j];
            const int span = U.FindSpan(t);
            BasisFuns(span, t, U, N.rows[j] + (span - p));
        }
        GridArray<T> NsT, Ns, R, NtN, NtR;
        if (!NsT.Alloc(n - 1, m - 1) || !Ns.Alloc(m - 1, n - 1) || !R.Alloc(m - 1, 3)) return fail();
        const Vec3<T>& Q0 = Q.m_array[0];
        const Vec3<T>& Qm = Q.m_array[m];
        for (int j = 1; j <= m - 1; ++j) {
            for (int k = 1; k <= n - 1; ++k) Ns.rows[j - 1][k - 1] = NsT.rows[k - 1][j - 1] = N.rows[j][k];
            const Vec3<T> r = Q.m_array[j] - Q0 * N.rows[j][0] - Qm * N.rows[j][n];
            R.rows[j - 1][0] = r.x;
            R.rows[j - 1][1] = r.y;
            R.rows[j - 1][2] = r.z;
        }
        if (!NtN.DotAB(NsT, Ns) || !NtR.DotAB(NsT, R)) return fail();
        if (!LinearEquationsSolverPw4(NtN, NtR, inner)) return fail();
    }
    const int before = Pw.m_count;
    Pw.ReAlloc(before + n + 1);
    if (Pw.m_count != before + n + 1) {
        Pw.m_count = before;
        return fail();
    }
    Vec4<T>* out = Pw.m_array + before;
    out[0] = Vec4<T>(Q.m_array[0].x, Q.m_array[0].y, Q.m_array[0].z, T(1));
    for (int i = 0; i < n - 1; ++i) out[1 + i] = inner.m_array[i];
    out[n] = Vec4<T>(Q.m_array[m].x, Q.m_array[m].y, Q.m_array[m].z, T(1));
    return true;
}

// Moves control points along given directions so that, at each constraint parameter u_j (at[j]),
// the curve moves by d[j] measured along dirs[j]: control point i moves by x_i·dirs[i], where
// Σ_i cos∠(dirs[i], dirs[j])·R_i(u_j)·x_i = d_j. A zero direction has cosine 0 to the others and 1
// to itself. The constraint count k is N (open) or N - p (wrapped: a closed curve, whose last p
// control points follow the first p); *wrapped tells which. False (Qw empty) for any other count,
// too few directions or displacements, or a system that cannot be solved.
template <class T>
bool GlobalCurveAproxVn(const VectorArray<Vec3<T>, T>& dirs, const DynamicArray<IdxItem<T>>& at, const BKnot<T>& U,
                        const DynamicArray<T>& d, const VectorArray<Vec4<T>, T>& Pw, VectorArray<Vec4<T>, T>& Qw,
                        bool* wrapped = nullptr)
{
    const int p = U.degree;
    KALDO_ASSERT(nurbs_detail::DegreeOk(p), "degrees are 1 to 3");
    const int k = at.m_count, N = Pw.m_count;
    Qw.m_count = 0;
    const bool wrap = k == N - p;
    if (wrapped) *wrapped = wrap;
    if ((k != N && !wrap) || k < 1 || dirs.m_count < k || d.m_count < k) return false;

    GridArray<T> M;
    if (!M.Alloc(k, k)) return false;
    M.Set(T(0));
    const Vec4<T>* P = Pw.m_array;
    const Vec3<T>* D = dirs.m_array;
    auto cosij = [D](int i, int j) { return i == j ? T(1) : nurbs_detail::CosDir(D[i], D[j]); };
    for (int j = 0; j < k; ++j) {
        const T t = at.m_array[j].value;
        const int span = U.FindSpan(t);
        T Nb[4];
        BasisFuns(span, t, U, Nb);
        T sum = T(0);
        for (int l = 0; l <= p; ++l) sum += Nb[l] * P[span - p + l].w;
        if (!(sum != T(0))) return false;
        for (int l = 0; l <= p; ++l) {
            const int c = span - p + l;
            const T R = Nb[l] * P[c].w / sum;
            const int i = c < k ? c : c - k;
            M.rows[j][i] += cosij(i, j) * R;
        }
    }
    DynamicArray<T> rhs, x;
    rhs.ReAlloc(k);
    if (rhs.m_count != k) return false;
    for (int j = 0; j < k; ++j) rhs.m_array[j] = d.m_array[j];
    if (!LinearEquationsSolver(M, rhs, x)) return false;

    Qw.ReAlloc(N);
    if (Qw.m_count != N) {
        Qw.m_count = 0;
        return false;
    }
    for (int i = 0; i < k; ++i) {
        const T w = P[i].w;
        const Vec3<T> mv = D[i] * (x.m_array[i] * w);
        Qw.m_array[i] = Vec4<T>(P[i].x + mv.x, P[i].y + mv.y, P[i].z + mv.z, w);
    }
    for (int i = k; i < N; ++i) Qw.m_array[i] = Qw.m_array[i - k];
    return true;
}

// The same curve with degree ph (p <= ph <= 3): Bézier decomposition by knot insertion, elevation of
// each piece, removal of the knots the elevation made unnecessary, in homogeneous coordinates. Every
// knot of multiplicity mul gets mul + ph - p. False (outputs empty) for a vector not clamped at both
// ends, an interior knot of multiplicity above p, a control-point count that does not fit the
// vector, or a target degree outside p .. 3.
template <class T>
bool DegreeElevateCurve(const BKnot<T>& U, const VectorArray<Vec4<T>, T>& Pw, int ph, BKnot<T>& Uh,
                        VectorArray<Vec4<T>, T>& Qw)
{
    using V4 = Vec4<T>;
    const int p = U.degree;
    KALDO_ASSERT(nurbs_detail::DegreeOk(p), "degrees are 1 to 3");
    Uh.m_count = Qw.m_count = 0;
    const int K = U.m_count;
    if (ph < p || ph > 3 || K < 2 * (p + 1) || Pw.m_count != K - p - 1 || !U.IsClamped()) return false;
    const T* u = U.m_array;
    int distinct = 1;
    for (int i = 1, run = 1; i < K; ++i) {
        if (u[i] == u[i - 1]) {
            if (++run > p && i > p && i < K - 1) return false;  // a break inside the range
        } else {
            ++distinct;
            run = 1;
        }
    }
    const int t = ph - p;
    const int nUh = K + t * distinct, nQw = nUh - ph - 1;
    Uh.degree = ph;
    Uh.ReAlloc(nUh);
    Qw.ReAlloc(nQw);
    if (Uh.m_count != nUh || Qw.m_count != nQw) {
        Uh.m_count = Qw.m_count = 0;
        return false;
    }
    T* uh = Uh.m_array;
    V4* qw = Qw.m_array;
    const V4* pw = Pw.m_array;
    if (t == 0) {
        for (int i = 0; i < K; ++i) uh[i] = u[i];
        for (int i = 0; i < nQw; ++i) qw[i] = pw[i];
        return true;
    }

    const int m = K - 1, ph2 = ph / 2;
    T bezalfs[4][4] = {};
    V4 bpts[4], ebpts[4], nextbpts[4];
    T alfs[4];
    const V4 zero(T(0), T(0), T(0), T(0));
    bezalfs[0][0] = bezalfs[ph][p] = T(1);
    for (int i = 1; i <= ph2; ++i) {
        const T inv = T(1) / T(Bin[ph][i]);
        const int mpi = p < i ? p : i;
        for (int j = (i - t > 0 ? i - t : 0); j <= mpi; ++j) bezalfs[i][j] = inv * T(Bin[p][j]) * T(Bin[t][i - j]);
    }
    for (int i = ph2 + 1; i <= ph - 1; ++i) {
        const int mpi = p < i ? p : i;
        for (int j = (i - t > 0 ? i - t : 0); j <= mpi; ++j) bezalfs[i][j] = bezalfs[ph - i][p - j];
    }
    int mh = ph, kind = ph + 1, r = -1, a = p, b = p + 1, cind = 1;
    T ua = u[0];
    qw[0] = pw[0];
    for (int i = 0; i <= ph; ++i) uh[i] = ua;
    for (int i = 0; i <= p; ++i) bpts[i] = pw[i];
    while (b < m) {
        const int i0 = b;
        while (b < m && u[b] == u[b + 1]) ++b;
        const int mul = b - i0 + 1;
        mh += mul + t;
        const T ub = u[b];
        const int oldr = r;
        r = p - mul;
        const int lbz = oldr > 0 ? (oldr + 2) / 2 : 1;
        const int rbz = r > 0 ? ph - (r + 1) / 2 : ph;
        if (r > 0) {
            const T numer = ub - ua;
            for (int k = p; k > mul; --k) alfs[k - mul - 1] = numer / (u[a + k] - ua);
            for (int j = 1; j <= r; ++j) {
                const int save = r - j, s = mul + j;
                for (int k = p; k >= s; --k) bpts[k] = bpts[k] * alfs[k - s] + bpts[k - 1] * (T(1) - alfs[k - s]);
                nextbpts[save] = bpts[p];
            }
        }
        for (int i = lbz; i <= ph; ++i) {
            ebpts[i] = zero;
            const int mpi = p < i ? p : i;
            for (int j = (i - t > 0 ? i - t : 0); j <= mpi; ++j) ebpts[i] = ebpts[i] + bpts[j] * bezalfs[i][j];
        }
        if (oldr > 1) {
            int first = kind - 2, last = kind;
            const T den = ub - ua;
            const T bet = (ub - uh[kind - 1]) / den;
            for (int tr = 1; tr < oldr; ++tr) {
                int i = first, j = last, kj = j - kind + 1;
                while (j - i > tr) {
                    if (i < cind) {
                        const T alf = (ub - uh[i]) / (ua - uh[i]);
                        qw[i] = qw[i] * alf + qw[i - 1] * (T(1) - alf);
                    }
                    if (j >= lbz) {
                        if (j - tr <= kind - ph + oldr) {
                            const T gam = (ub - uh[j - tr]) / den;
                            ebpts[kj] = ebpts[kj] * gam + ebpts[kj + 1] * (T(1) - gam);
                        } else {
                            ebpts[kj] = ebpts[kj] * bet + ebpts[kj + 1] * (T(1) - bet);
                        }
                    }
                    ++i;
                    --j;
                    --kj;
                }
                --first;
                ++last;
            }
        }
        if (a != p)
            for (int i = 0; i < ph - oldr; ++i) uh[kind++] = ua;
        for (int j = lbz; j <= rbz; ++j) qw[cind++] = ebpts[j];
        if (b < m) {
            for (int j = 0; j < r; ++j) bpts[j] = nextbpts[j];
            for (int j = r; j <= p; ++j) bpts[j] = pw[b - p + j];
            a = b;
            ++b;
            ua = ub;
        } else {
            for (int i = 0; i <= ph; ++i) uh[kind + i] = ub;
        }
    }
    KALDO_ASSERT(mh + 1 == nUh && cind == nQw, "the elevated knots and points fill their arrays");
    return true;
}

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_CURVE_FIT_EXTERN(T)                                                                                    \
    extern template bool GlobalCurveInterp(VectorArray<Vec3<T>, T>&, int, bool, bool, BKnot<T>&,                     \
                                           VectorArray<Vec4<T>, T>&, DynamicArray<T>&);                              \
    extern template bool GlobalCurveAprox(const VectorArray<Vec3<T>, T>&, int, int, BKnot<T>&,                       \
                                          VectorArray<Vec4<T>, T>&, DynamicArray<T>&);                               \
    extern template bool GlobalCurveAproxVn(const VectorArray<Vec3<T>, T>&, const DynamicArray<IdxItem<T>>&,         \
                                            const BKnot<T>&, const DynamicArray<T>&, const VectorArray<Vec4<T>, T>&, \
                                            VectorArray<Vec4<T>, T>&, bool*);                                        \
    extern template bool DegreeElevateCurve(const BKnot<T>&, const VectorArray<Vec4<T>, T>&, int, BKnot<T>&,         \
                                            VectorArray<Vec4<T>, T>&);
KALDO_CURVE_FIT_EXTERN(float)
KALDO_CURVE_FIT_EXTERN(double)
#undef KALDO_CURVE_FIT_EXTERN
