#pragma once

#include "core/sort/Compiler.h"
// Knot vectors and the B-spline basis.
//
// BKnot<T> is the knot vector U[0 .. K-1] of a NURBS segment or of one direction of a surface, with
// its degree p. With K knots it serves n + 1 = K - p - 1 control points; the parameter range is
// [U[p], U[K-p-1]]; span i holds U[i] <= t < U[i+1], valid spans lie between p and n. A closed
// segment uses an unclamped (periodic) vector whose last p control points repeat the first p; it has
// N = K - 2p - 1 distinct control points. G(i) = (U[i+1] + ... + U[i+p]) / p is the Greville
// abscissa (iso parameter) of control point i. Control points are homogeneous (x·w, y·w, z·w, w).
//
// Degrees are 1 to 3: the basis routines keep their rows in fixed storage of four entries and
// never allocate. Every knot comparison is exact.

#include <cmath>

#include "core/curves/CurveArrays.h"
#include "core/curves/Range.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/IdxItem.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

// Binomial coefficients C(k, i) for k, i <= 3.
inline constexpr int Bin[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};

// Default knot layout of AllocDefKnot: 0 clamped uniform, any other value unclamped uniform.
enum e_KnotType : int { KNOT_CLAMPED = 0, KNOT_UNCLAMPED = 1 };

namespace nurbs_detail {
// Lengths in the precision of T (the foundation's Length runs its root in double).
template <class T>
inline T Length(const Vec3<T>& v)
{
    return std::sqrt(v.Length2());
}
template <class T>
inline T Length(const Vec4<T>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
}
inline bool DegreeOk(int p) { return p >= 1 && p <= 3; }
}  // namespace nurbs_detail

template <class T>
class BKnot : public DynamicArray<T> {
public:
    int degree = 0;

    int Count() const { return this->m_count; }
    // Index of the last control point, n = K - p - 2.
    int LastCP() const { return this->m_count - degree - 2; }
    T StartT() const { return this->m_array[degree]; }
    T EndT() const { return this->m_array[this->m_count - degree - 1]; }
    bool IsClampedStart() const { return this->m_array[0] == this->m_array[degree]; }
    bool IsClampedEnd() const { return this->m_array[this->m_count - degree - 1] == this->m_array[this->m_count - 1]; }
    bool IsClamped() const { return IsClampedStart() && IsClampedEnd(); }

    // K = nCP + p + 1 knots in fresh storage. Unclamped: U[j] = j - p. Clamped: p + 1 zeros, the
    // interior knots 1 .. nCP - p - 1, p + 1 knots nCP - p. False when the storage cannot be had.
    bool AllocDefKnot(int p, e_KnotType type, int nCP)
    {
        KALDO_ASSERT(nurbs_detail::DegreeOk(p), "degrees are 1 to 3");
        degree = p;
        const int K = nCP + p + 1;
        this->m_count = 0;
        this->ReAlloc(K);
        if (this->m_count != K) return false;
        T* u = this->m_array;
        if (type != KNOT_CLAMPED) {
            for (int j = 0; j < K; ++j) u[j] = T(j - p);
            return true;
        }
        for (int j = 0; j <= p; ++j) u[j] = T(0);
        for (int k = 1; k <= nCP - p - 1; ++k) u[p + k] = T(k);
        for (int j = K - p - 1; j < K; ++j) u[j] = T(nCP - p);
        return true;
    }

    // The knot span of t, clamped to [p, n]: no tolerance, parameters outside the range fall in the
    // first or last span.
    int FindSpan(T t) const
    {
        const T* u = this->m_array;
        const int p = degree;
        const int n = this->m_count - p - 2;
        if (t >= u[n + 1]) return n;
        if (t <= u[p]) return p;
        int low = p, high = n + 1, mid = (low + high) / 2;
        while (t < u[mid] || t >= u[mid + 1]) {
            if (t < u[mid]) high = mid;
            else low = mid;
            mid = (low + high) / 2;
        }
        return mid;
    }

    T Greville(int i) const
    {
        T s = T(0);
        for (int k = 1; k <= degree; ++k) s += this->m_array[i + k];
        return s / T(degree);
    }
    T IsoT(int i, bool closed) const { return closed ? IsoClosedT(i) : Greville(i); }
    // Index 0 is read as N, the wrapped copy of control point 0.
    T IsoClosedT(int i) const { return Greville(i == 0 ? this->m_count - 1 - 2 * degree : i); }

    // The iso parameters, each interval subdivided div times; the end parameter unless noEnd.
    void CalcIsoT(DynamicArray<T>& out, int div, bool closed, bool noEnd) const
    {
        const int d = div > 1 ? div : 1;
        const int p = degree, K = this->m_count;
        const int a = closed ? K - 2 * p - 1 : K - p - 2;
        out.m_count = 0;
        if (a < 0) return;
        out.ReAllocMem(a * d + 1);
        auto v = [&](int i) { return closed ? this->m_array[p + i] : Greville(i); };
        for (int i = 0; i < a; ++i) {
            const T v0 = v(i);
            out.Add(v0, d);
            if (div > 1) {
                const T v1 = v(i + 1);
                for (int k = 1; k < d; ++k) out.Add(v0 + (v1 - v0) * T(k) / T(d), d);
            }
        }
        if (!noEnd) out.Add(EndT(), 1);
    }

    // One item per distinct control point: its index and iso parameter (ends exact when open).
    void CalcIsoIdxT(DynamicArray<IdxItem<T>>& out, bool closed, bool) const
    {
        const int p = degree, K = this->m_count;
        const int c = closed ? K - 2 * p - 1 : K - p - 1;
        out.m_count = 0;
        if (c <= 0) return;
        out.ReAlloc(c);
        if (out.m_count != c) return;
        for (int i = 0; i < c; ++i) {
            T t;
            if (closed) t = IsoClosedT(i);
            else if (i == 0) t = StartT();
            else if (i == c - 1) t = EndT();
            else t = Greville(i);
            out.m_array[i] = IdxItem<T>{i, t};
        }
    }

    // The intervals between consecutive iso parameters, forward or reversed; a vector that is not
    // clamped at both ends counts as closed. Fewer than two iso parameters leave out unchanged.
    void CalcIsoRangesT(DynamicArray<Range<T>>& out, bool reversed) const
    {
        const int p = degree, K = this->m_count;
        const bool clamped = IsClamped();
        const int c = clamped ? K - 1 - p : K - 1 - 2 * p;
        if (c < 2) return;
        const int r = clamped ? c - 1 : c;
        out.m_count = 0;
        out.ReAlloc(r);
        if (out.m_count != r) return;
        const int N = K - 1 - 2 * p;
        for (int j = 0; j < r; ++j) {
            Range<T>& g = out.m_array[j];
            if (clamped)
                g = reversed ? Range<T>{Greville(r - 1 - j), Greville(r - j)} : Range<T>{Greville(j), Greville(j + 1)};
            else if (!reversed) g = Range<T>{IsoClosedT(j + 1), IsoClosedT(j + 2)};
            else g = Range<T>{IsoClosedT(N - 1 - j), IsoClosedT(N - j)};
        }
    }

    // Appends the span boundaries of the range, each span (zero-length ones too) divided div times;
    // the end parameter unless noEnd.
    void CalcSpanDivT(DynamicArray<T>& out, int div, bool noEnd) const
    {
        const int d = div > 1 ? div : 1;
        const int p = degree;
        const int spans = this->m_count - 2 * p - 1;
        if (spans < 0) return;
        out.ReAllocMem(out.m_count + d * spans + 1);
        const T* u = this->m_array;
        for (int j = 0; j < spans; ++j) {
            const T a = u[p + j], b = u[p + j + 1];
            out.Add(a, d * spans + 1);
            for (int k = 1; k < d; ++k) out.Add(a + (b - a) * T(k) / T(d), d * spans + 1);
        }
        if (!noEnd) out.Add(EndT(), 1);
    }

    // t0, the span division parameters strictly between t0 and t1, t1 (U[p] <= t0 <= t1 <= U[K-p-1]).
    void CalcSpanDivT(DynamicArray<T>& out, T t0, T t1, int div) const
    {
        out.m_count = 0;
        CalcSpanDivT(out, div, false);
        const int n = out.m_count;
        int k = out.FindBinTreeSpan(t0) + 1;
        T* e = out.m_array;
        int w = 0;
        if (n > 0) e[w++] = t0;
        for (; k < n && e[k] < t1; ++k)
            if (e[k] > t0) e[w++] = e[k];
        out.m_count = w;
        out.Add(t1, 1);
    }

    // The multiplicity of the knot value t; 0 when it is not a knot.
    int CalcKinkTOrder(T t) const
    {
        const int i = this->FindBinTree(t);
        if (i < 0) return 0;
        return ArrayFindNeighbourRedundantCount(*this, i);
    }

    // Parameter t maps to U[p] + U[K-p-1] - t.
    void Reverse()
    {
        const int K = this->m_count;
        if (K < 2) return;
        T* u = this->m_array;
        const T s = u[degree];
        ReverseArray(u, K);
        const T e = u[degree];
        for (int j = 0; j < K; ++j) u[j] = s + e - u[j];
    }

    // Snaps knots within eps of a knot of ref (both sorted) to that knot's value; the merge walk
    // stops at the end of either vector.
    void RoundNumErr(const BKnot& ref, T eps)
    {
        T* u = this->m_array;
        const T* r = ref.m_array;
        int i = 0, j = 0;
        while (i < this->m_count && j < ref.m_count) {
            if (r[j] - eps < u[i] && u[i] < r[j] + eps) {
                u[i] = r[j];
                ++i;
                ++j;
            } else if (u[i] > r[j]) {
                ++j;
            } else {
                ++i;
            }
        }
    }

    // Maps the parameter range linearly onto [a, b] and snaps the end knots within 1e-10. False,
    // changing nothing, for a range of zero length (it cannot be scaled).
    bool ScaleParamRange(T a, T b)
    {
        const int p = degree, K = this->m_count;
        T* u = this->m_array;
        const T c = u[p], d = u[K - p - 1];
        if (!(d > c)) return false;
        const T s = (b - a) / (d - c);
        const T o = c + (a - c);
        for (int j = 0; j < K; ++j) u[j] = (u[j] - c) * s + o;
        const T eps = T(1e-10);
        for (int j = 0; j <= p; ++j)
            if (std::fabs(u[j] - a) < eps) u[j] = a;
        for (int j = K - p - 1; j < K; ++j)
            if (std::fabs(u[j] - b) < eps) u[j] = b;
        return true;
    }

    // Chord-length parameters of Q: uk[0] = 0, uk[k] = uk[k-1] + chord[k] / S (steps of 1 / (m - 1)
    // when S is 0). Closed: the chords run on round (m = L + extra of them) and uk holds L + 1
    // parameters, the last one of the closing chord. False when the storage cannot be had.
    template <class V>
    static bool CalculateUkEq95(DynamicArray<T>& uk, DynamicArray<T>& chord, const VectorArray<V, T>& Q, int extra,
                                bool closed)
    {
        const int L = Q.m_count;
        const int m = closed ? L + extra : L;
        const int nu = closed ? L + 1 : L;
        const int nc = m > nu ? m : nu;  // the closing parameter needs its chord
        uk.m_count = chord.m_count = 0;
        if (L < 1) return true;
        chord.ReAlloc(nc);
        uk.ReAlloc(nu);
        if (chord.m_count != nc || uk.m_count != nu) {
            uk.m_count = chord.m_count = 0;
            return false;
        }
        chord.m_array[0] = T(0);
        for (int k = 1; k < nc; ++k) chord.m_array[k] = nurbs_detail::Length(Q.m_array[k % L] - Q.m_array[(k - 1) % L]);
        chord.m_count = m;
        T S = T(0);
        for (int k = 0; k < nu; ++k) S += chord.m_array[k];
        uk.m_array[0] = T(0);
        const T step = m > 1 ? T(1) / T(m - 1) : T(1);
        for (int k = 1; k < nu; ++k) uk.m_array[k] = uk.m_array[k - 1] + (S != T(0) ? chord.m_array[k] / S : step);
        return true;
    }

    // Interpolation knots of degree p by averaging the parameters (s and e extra conditions at the
    // start and end shift the window); closed: the parameters extended periodically by p knots on
    // each side. False when the storage cannot be had.
    bool CalculateKnotEq98(const DynamicArray<T>& uk, int n, int p, bool closed, int s, int e)
    {
        KALDO_ASSERT(nurbs_detail::DegreeOk(p), "degrees are 1 to 3");
        degree = p;
        const int K = n + p + s + e + 2, L = K - 1;
        this->m_count = 0;
        this->ReAlloc(K);
        if (this->m_count != K) return false;
        T* u = this->m_array;
        const T* q = uk.m_array;
        if (!closed) {
            for (int j = 0; j <= p; ++j) u[j] = T(0);
            for (int j = L - p; j <= L; ++j) u[j] = T(1);
            for (int j = 1 - s; j <= n + e - p; ++j) {
                T sum = T(0);
                for (int i = j; i <= j + p - 1; ++i) sum += q[i];
                u[j + s + p] = sum / T(p);
            }
            return true;
        }
        for (int j = 0; j <= L - 2 * p; ++j) u[p + j] = q[j];
        for (int j = 0; j < p; ++j) u[j] = u[L - 2 * p + j] - u[L - p];
        for (int k = 0; k < p; ++k) u[L - p + 1 + k] = u[L - p] + u[p + 1 + k];
        return true;
    }

    // Approximation knots of degree p for n + 1 control points from the m + 1 parameters uk. False
    // when there are fewer parameters than free spans need (m + 1 < n - p + 1) or storage fails.
    bool CalculateKnotEq969(const DynamicArray<T>& uk, int n, int p)
    {
        KALDO_ASSERT(nurbs_detail::DegreeOk(p), "degrees are 1 to 3");
        const int m1 = uk.m_count;
        if (m1 < n - p + 1 || n < p) return false;
        degree = p;
        const int K = n + p + 2;
        this->m_count = 0;
        this->ReAlloc(K);
        if (this->m_count != K) return false;
        T* u = this->m_array;
        for (int j = 0; j <= p; ++j) u[j] = T(0);
        for (int j = n + 1; j <= n + p + 1; ++j) u[j] = T(1);
        const T d = T(m1) / T(n - p + 1);
        for (int j = 1; j <= n - p; ++j) {
            const T jd = T(j) * d;
            const int i = int(jd);
            const T alpha = jd - T(i);
            u[p + j] = alpha * uk.m_array[i] + (T(1) - alpha) * uk.m_array[i - 1];
        }
        return true;
    }

    // Surface interpolation: chord-length parameters averaged over the columns of Q (along the row
    // index), then the knots by averaging. uk is passed empty.
    template <class V>
    bool CalculateAveragedUKnot(DynamicArray<T>& uk, int p, bool closed, int s, int e, const GridArray<V>& Q)
    {
        VectorArray<V, T> run;
        run.ReAlloc(Q.nRows);
        if (run.m_count != Q.nRows) return false;
        for (int c = 0; c < Q.nCols; ++c) {
            for (int i = 0; i < Q.nRows; ++i) run.m_array[i] = Q.rows[i][c];
            if (!AddRunParameters(uk, run, p, closed)) return false;
        }
        const T inv = T(1) / T(Q.nCols);
        for (int k = 0; k < uk.m_count; ++k) uk.m_array[k] *= inv;
        return CalculateKnotEq98(uk, Q.nRows + (closed ? p - 1 : -1), p, closed, s, e);
    }

    // The same along the column index (over each row's points).
    template <class V>
    bool CalculateAveragedVKnot(DynamicArray<T>& uk, int p, bool closed, int s, int e, const GridArray<V>& Q)
    {
        VectorArray<V, T> run;
        run.ReAlloc(Q.nCols);
        if (run.m_count != Q.nCols) return false;
        for (int r = 0; r < Q.nRows; ++r) {
            for (int j = 0; j < Q.nCols; ++j) run.m_array[j] = Q.rows[r][j];
            if (!AddRunParameters(uk, run, p, closed)) return false;
        }
        const T inv = T(1) / T(Q.nRows);
        for (int k = 0; k < uk.m_count; ++k) uk.m_array[k] *= inv;
        return CalculateKnotEq98(uk, Q.nCols + (closed ? p - 1 : -1), p, closed, s, e);
    }

private:
    template <class V>
    static bool AddRunParameters(DynamicArray<T>& uk, const VectorArray<V, T>& run, int p, bool closed)
    {
        DynamicArray<T> u, chord;
        if (!CalculateUkEq95(u, chord, run, p, closed)) return false;
        if (uk.m_count != u.m_count) {
            uk.m_count = 0;
            uk.ReAlloc(u.m_count);
            if (uk.m_count != u.m_count) return false;
            for (int k = 0; k < uk.m_count; ++k) uk.m_array[k] = T(0);
        }
        for (int k = 0; k < uk.m_count; ++k) uk.m_array[k] += u.m_array[k];
        return true;
    }
};

// The knots one refinement inserts, one item per copy, with the clamping flags: clampStart means
// the list already holds the copies that raise U[p] to multiplicity p + 1 (the refined object then
// drops its first p control points and knots), clampEnd the same for U[K-p-1].
template <class T>
class KnotInsert : public DynamicArray<T> {
public:
    bool clampStart = false;
    bool clampEnd = false;

    // Appends the copies that clamp the start and the end (once each) and that raise every interior
    // kink to multiplicity p + 1. Copies already in this list count, so a value listed twice, or
    // passed again, is raised only once.
    void AddKinks(const BKnot<T>& U, const DynamicArray<T>& kinks)
    {
        const int p = U.degree, K = U.m_count;
        const T* u = U.m_array;
        if (!clampStart && u[0] != u[p]) {
            clampStart = true;
            Raise(U, u[p]);
        }
        for (int k = 0; k < kinks.m_count; ++k) {
            const T t = kinks.m_array[k];
            if (t != u[p] && t != u[K - p - 1]) Raise(U, t);
        }
        if (!clampEnd && u[K - p - 1] != u[K - 1]) {
            clampEnd = true;
            Raise(U, u[K - p - 1]);
        }
    }

    // Appends the range knots of V that U lacks (counting multiplicity); the number appended.
    int AddKnot(const BKnot<T>& U, const BKnot<T>& V)
    {
        const int p = U.degree, q = V.degree;
        const int iEnd = U.m_count - p - 1, jEnd = V.m_count - q - 1;
        int i = p, j = q, added = 0;
        while (i <= iEnd && j <= jEnd) {
            const T v = V.m_array[j], u = U.m_array[i];
            if (v == u) {
                ++i;
                ++j;
            } else if (v > u) {
                ++i;
            } else {
                this->Add(v, 4);
                ++added;
                ++j;
            }
        }
        for (; j <= jEnd; ++j, ++added) this->Add(V.m_array[j], 4);
        return added;
    }

private:
    void Raise(const BKnot<T>& U, T t)
    {
        int c = U.CalcKinkTOrder(t);
        for (int k = 0; k < this->m_count; ++k)
            if (this->m_array[k] == t) ++c;
        for (int k = c; k < U.degree + 1; ++k) this->Add(t, U.degree + 1);
    }
};

// ---- evaluation: fixed storage, no allocation ----

// The basis functions for the degree P known when compiling: the loops unroll.
template <class T, int P>
KALDO_ALWAYS_INLINE void BasisFunsP(int i, T t, const T* u, T* N)
{
    T left[P + 1], right[P + 1];
    N[0] = T(1);
    for (int j = 1; j <= P; ++j) {
        left[j] = t - u[i + 1 - j];
        right[j] = u[i + j] - t;
        T saved = T(0);
        for (int r = 0; r < j; ++r) {
            const T temp = N[r] / (right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
}

// N[0 .. p] = the non-zero basis functions at t in span i.
template <class T>
inline void BasisFuns(int i, T t, const BKnot<T>& U, T* N)
{
    const int p = U.degree;
    KALDO_ASSERT(nurbs_detail::DegreeOk(p), "degrees are 1 to 3");
    if (p == 3) BasisFunsP<T, 3>(i, t, U.m_array, N);
    else if (p == 2) BasisFunsP<T, 2>(i, t, U.m_array, N);
    else if (p == 1) BasisFunsP<T, 1>(i, t, U.m_array, N);
    else BasisFunsP<T, 0>(i, t, U.m_array, N);
}

// ders[k][j] = k-th derivative of basis function i - p + j at t, k = 0 .. n (n <= p), j = 0 .. p.
template <class T>
inline void DersBasisFuns(int i, T t, int n, const BKnot<T>& U, T (&ders)[4][4])
{
    const int p = U.degree;
    KALDO_ASSERT(nurbs_detail::DegreeOk(p) && n >= 0 && n <= p, "degrees are 1 to 3, n at most p");
    const T* u = U.m_array;
    T ndu[4][4], a[2][4] = {}, left[4], right[4];
    ndu[0][0] = T(1);
    for (int j = 1; j <= p; ++j) {
        left[j] = t - u[i + 1 - j];
        right[j] = u[i + j] - t;
        T saved = T(0);
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            const T temp = ndu[r][j - 1] / ndu[j][r];
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
    for (int r = 0; r <= p; ++r) {
        int s1 = 0, s2 = 1;
        a[0][0] = T(1);
        for (int k = 1; k <= n; ++k) {
            T d = T(0);
            const int rk = r - k, pk = p - k;
            if (r >= k) {
                a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                d = a[s2][0] * ndu[rk][pk];
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
                d += a[s2][k] * ndu[r][pk];
            }
            ders[k][r] = d;
            const int sw = s1;
            s1 = s2;
            s2 = sw;
        }
    }
    T f = T(p);
    for (int k = 1; k <= n; ++k) {
        for (int j = 0; j <= p; ++j) ders[k][j] *= f;
        f *= T(p - k);
    }
}

// The same into a grid of at least n + 1 rows and p + 1 columns.
template <class T>
inline void DersBasisFuns(int i, T t, int n, const BKnot<T>& U, GridArray<T>& ders)
{
    T d[4][4];
    DersBasisFuns(i, t, n, U, d);
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= U.degree; ++j) ders.rows[k][j] = d[k][j];
}

// The Cartesian point of the rational curve at t.
template <class T>
inline void CurvePoint(const VectorArray<Vec4<T>, T>& Pw, const BKnot<T>& U, T t, Vec3<T>& C)
{
    const int p = U.degree;
    const int s = U.FindSpan(t);
    T N[4];
    BasisFuns(s, t, U, N);
    const Vec4<T>* P = Pw.m_array + (s - p);
    T x = T(0), y = T(0), z = T(0), w = T(0);
    for (int j = 0; j <= p; ++j) {
        x += N[j] * P[j].x;
        y += N[j] * P[j].y;
        z += N[j] * P[j].z;
        w += N[j] * P[j].w;
    }
    C = Vec3<T>(x / w, y / w, z / w);
}

// Two coordinates ix, iy of the Cartesian point of the rational curve at t in span s (as FindSpan
// gives it): the same sums as CurvePoint, without the third coordinate.
template <class T>
inline void CurvePointPlane(const VectorArray<Vec4<T>, T>& Pw, const BKnot<T>& U, int s, T t, int ix, int iy, T& x,
                            T& y)
{
    const int p = U.degree;
    T N[4];
    BasisFuns(s, t, U, N);
    const Vec4<T>* P = Pw.m_array + (s - p);
    T a = T(0), b = T(0), w = T(0);
    for (int j = 0; j <= p; ++j) {
        a += N[j] * P[j][ix];
        b += N[j] * P[j][iy];
        w += N[j] * P[j].w;
    }
    x = a / w;
    y = b / w;
}

// The same for degree P inside span s, the span's P + 1 homogeneous control points given per
// coordinate (X, Y and the weights W, first entry that of control point s - P).
template <class T, int P>
KALDO_ALWAYS_INLINE void CurvePointPlaneSpan(const T* u, int s, const T* X, const T* Y, const T* W, T t, T& x, T& y)
{
    T N[P + 1];
    BasisFunsP<T, P>(s, t, u, N);
    T a = T(0), b = T(0), w = T(0);
    for (int j = 0; j <= P; ++j) {
        a += N[j] * X[j];
        b += N[j] * Y[j];
        w += N[j] * W[j];
    }
    x = a / w;
    y = b / w;
}

// The point of a rational 2D curve whose homogeneous control points are (x·w, y·w, w).
template <class T>
inline void CurvePoint2d(const VectorArray<Vec3<T>, T>& pw, const BKnot<T>& knot, T t, Vec2<T>& out)
{
    const int p = knot.degree;
    const int s = knot.FindSpan(t);
    T N[4];
    BasisFuns(s, t, knot, N);
    const Vec3<T>* P = pw.m_array + (s - p);
    T x = T(0), y = T(0), w = T(0);
    for (int j = 0; j <= p; ++j) {
        x += N[j] * P[j].x;
        y += N[j] * P[j].y;
        w += N[j] * P[j].z;
    }
    out = Vec2<T>(x / w, y / w);
}

// Derivatives 0 .. d of the homogeneous curve at t: the weighted coordinates in Aders, the weight in
// wders (d + 1 entries each; orders above p are zero).
template <class T>
inline void CurveDerivsAlg1(const BKnot<T>& U, const Vec4<T>* Pw, T t, int d, Vec3<T>* Aders, T* wders)
{
    const int p = U.degree;
    for (int k = p + 1; k <= d; ++k) {
        Aders[k] = Vec3<T>(T(0), T(0), T(0));
        wders[k] = T(0);
    }
    const int s = U.FindSpan(t);
    const int du = d < p ? d : p;
    T nd[4][4];
    DersBasisFuns(s, t, du, U, nd);
    const Vec4<T>* P = Pw + (s - p);
    for (int k = 0; k <= du; ++k) {
        T x = T(0), y = T(0), z = T(0), w = T(0);
        for (int j = 0; j <= p; ++j) {
            x += nd[k][j] * P[j].x;
            y += nd[k][j] * P[j].y;
            z += nd[k][j] * P[j].z;
            w += nd[k][j] * P[j].w;
        }
        Aders[k] = Vec3<T>(x, y, z);
        wders[k] = w;
    }
}

// Derivatives 0 .. d of the rational curve from those of its weighted coordinates and weight. The
// binomial table has four rows: d above 3 (or below 0) computes nothing and leaves ck as it was.
template <class T>
inline void RatCurveDerivs(const Vec3<T>* aders, const T* wders, int d, Vec3<T>* ck)
{
    if (d < 0 || d > 3) return;
    for (int k = 0; k <= d; ++k) {
        Vec3<T> v = aders[k];
        for (int i = 1; i <= k; ++i) v -= ck[k - i] * (T(Bin[k][i]) * wders[i]);
        ck[k] = v / wders[0];
    }
}

// Inserts the non-decreasing knots X into the curve (U, Pw) at once. idx carries each control
// point's pool index: survivors keep theirs, blended points get -1 (an idx shorter than Pw reads
// -1). The outputs take fresh storage. False when the storage cannot be had (outputs empty).
template <class T>
bool RefineKnotCurvSeg(const BKnot<T>& U, const VectorArray<Vec4<T>, T>& Pw, const DynamicArray<int>& idx,
                       const DynamicArray<T>& X, BKnot<T>& Ubar, VectorArray<Vec4<T>, T>& Qw, DynamicArray<int>& idxBar)
{
    const int p = U.degree;
    KALDO_ASSERT(nurbs_detail::DegreeOk(p), "degrees are 1 to 3");
    const int n = Pw.m_count - 1, m = U.m_count - 1, r = X.m_count - 1;
    auto in = [&](int j) { return j < idx.m_count ? idx.m_array[j] : -1; };
    Ubar.m_count = Qw.m_count = idxBar.m_count = 0;
    Ubar.degree = p;
    Ubar.ReAlloc(m + 1 + r + 1);
    Qw.ReAlloc(n + 1 + r + 1);
    idxBar.ReAlloc(n + 1 + r + 1);
    if (Ubar.m_count != m + r + 2 || Qw.m_count != n + r + 2 || idxBar.m_count != n + r + 2) {
        Ubar.m_count = Qw.m_count = idxBar.m_count = 0;
        return false;
    }
    const T* u = U.m_array;
    T* ub = Ubar.m_array;
    Vec4<T>* q = Qw.m_array;
    int* qi = idxBar.m_array;
    if (r < 0) {
        for (int j = 0; j <= m; ++j) ub[j] = u[j];
        for (int j = 0; j <= n; ++j) {
            q[j] = Pw.m_array[j];
            qi[j] = in(j);
        }
        return true;
    }
    const T* x = X.m_array;
    const int a = U.FindSpan(x[0]);
    const int b = U.FindSpan(x[r]) + 1;
    for (int j = 0; j <= a - p; ++j) {
        q[j] = Pw.m_array[j];
        qi[j] = in(j);
    }
    for (int j = b - 1; j <= n; ++j) {
        q[j + r + 1] = Pw.m_array[j];
        qi[j + r + 1] = in(j);
    }
    for (int j = 0; j <= a; ++j) ub[j] = u[j];
    for (int j = b + p; j <= m; ++j) ub[j + r + 1] = u[j];
    int i = b + p - 1, k = b + p + r;
    for (int j = r; j >= 0; --j) {
        while (x[j] <= u[i] && i > a) {
            q[k - p - 1] = Pw.m_array[i - p - 1];
            qi[k - p - 1] = in(i - p - 1);
            ub[k] = u[i];
            --k;
            --i;
        }
        q[k - p - 1] = q[k - p];
        qi[k - p - 1] = qi[k - p];
        for (int l = 1; l <= p; ++l) {
            const int ind = k - p + l;
            T alfa = ub[k + l] - x[j];
            if (alfa == T(0)) {
                q[ind - 1] = q[ind];
                qi[ind - 1] = qi[ind];
            } else {
                alfa = alfa / (ub[k + l] - u[i - p + l]);
                q[ind - 1] = q[ind - 1] * alfa + q[ind] * (T(1) - alfa);
                qi[ind - 1] = -1;
            }
        }
        ub[k] = x[j];
        --k;
    }
    return true;
}

// Made once for float and double, in Instances.cpp (ArrayFindChunksSorted in
// NurbsSegmentDivision.cpp); including files do not make them again. GridArray is the
// foundation's; its two instances are made here, with the knot code.
#define KALDO_BKNOT_EXTERN(T)                                                                                          \
    extern template class BKnot<T>;                                                                                    \
    extern template class KnotInsert<T>;                                                                               \
    extern template class GridArray<T>;                                                                                \
    extern template bool BKnot<T>::CalculateUkEq95(DynamicArray<T>&, DynamicArray<T>&, const VectorArray<Vec3<T>, T>&, \
                                                   int, bool);                                                         \
    extern template bool BKnot<T>::CalculateUkEq95(DynamicArray<T>&, DynamicArray<T>&, const VectorArray<Vec4<T>, T>&, \
                                                   int, bool);                                                         \
    extern template bool BKnot<T>::CalculateAveragedUKnot(DynamicArray<T>&, int, bool, int, int,                       \
                                                          const GridArray<Vec3<T>>&);                                  \
    extern template bool BKnot<T>::CalculateAveragedUKnot(DynamicArray<T>&, int, bool, int, int,                       \
                                                          const GridArray<Vec4<T>>&);                                  \
    extern template bool BKnot<T>::CalculateAveragedVKnot(DynamicArray<T>&, int, bool, int, int,                       \
                                                          const GridArray<Vec3<T>>&);                                  \
    extern template bool BKnot<T>::CalculateAveragedVKnot(DynamicArray<T>&, int, bool, int, int,                       \
                                                          const GridArray<Vec4<T>>&);                                  \
    extern template void BasisFuns(int, T, const BKnot<T>&, T*);                                                       \
    extern template void DersBasisFuns(int, T, int, const BKnot<T>&, T(&)[4][4]);                                      \
    extern template void DersBasisFuns(int, T, int, const BKnot<T>&, GridArray<T>&);                                   \
    extern template void CurvePoint(const VectorArray<Vec4<T>, T>&, const BKnot<T>&, T, Vec3<T>&);                     \
    extern template void CurvePoint2d(const VectorArray<Vec3<T>, T>&, const BKnot<T>&, T, Vec2<T>&);                   \
    extern template void CurveDerivsAlg1(const BKnot<T>&, const Vec4<T>*, T, int, Vec3<T>*, T*);                       \
    extern template void RatCurveDerivs(const Vec3<T>*, const T*, int, Vec3<T>*);                                      \
    extern template bool RefineKnotCurvSeg(const BKnot<T>&, const VectorArray<Vec4<T>, T>&, const DynamicArray<int>&,  \
                                           const DynamicArray<T>&, BKnot<T>&, VectorArray<Vec4<T>, T>&,                \
                                           DynamicArray<int>&);                                                        \
    extern template void ArrayFindChunksSorted(const BKnot<T>&, DynamicArray<int>&, int);
KALDO_BKNOT_EXTERN(float)
KALDO_BKNOT_EXTERN(double)
#undef KALDO_BKNOT_EXTERN
