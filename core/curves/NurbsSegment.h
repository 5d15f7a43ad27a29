#pragma once
// The rational B-spline segment: pool indices `pnt`, homogeneous control points `pw` (the only
// copy that is evaluated), the knot vector and, once measured, the arc-length table. A closed
// segment is periodic: unclamped knots, its last p control points repeating its first p in `pw`
// and in `pnt`.

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "core/curves/BaseSegment.h"
#include "core/curves/CurveFit.h"
#include "core/curves/Iterator.h"
#include "core/curves/NurbsSegArc.h"

template <class T>
class NurbsSegment : public BaseSegment<T> {
public:
    using Base = BaseSegment<T>;
    using Base::CalcIsoDivPoints;
    using Base::CalcSpanDivPoints;
    using Base::CalcTan;
    using Base::CloneMove;
    using Base::Copy;
    using Base::ExportCP;
    using Base::IsClosed;
    using Base::RefreshNewPnt;
    using typename Base::Pos;
    using typename Base::V2;
    using typename Base::V3;
    using typename Base::V4;

    DynamicArray<int> pnt;
    VectorArray<Vec4<T>, T> pw;
    BKnot<T> knot;
    Container<NurbsSegArc<T>> arcs;

    NurbsSegment() = default;
    NurbsSegment(const V3& a, const V3& b) { AllocLine(a, b); }
    NurbsSegment(const V3& a, const V3& b, int i0, int i1)
    {
        AllocLine(a, b);
        pnt.m_array[0] = i0;
        pnt.m_array[1] = i1;
    }
    NurbsSegment(const Pos& pos, int i0, int i1) : NurbsSegment(pos.m_array[i0], pos.m_array[i1], i0, i1) {}

    // Every control point on pos[index] (pool index index), with the given knot vector.
    NurbsSegment(const Pos& pos, int index, const BKnot<T>& k, int segId)
    {
        if (!IsKnotSound(k, k.m_count - k.degree - 1)) return;
        const int n = k.m_count - k.degree - 1;
        const V3 P = pos.m_array[index];
        for (int j = 0; j < n; ++j) {
            pnt.Add(index, n);
            pw.Add(V4(P.x, P.y, P.z, T(1)), n);
        }
        knot = k;
        this->RefreshClosed();
        this->RefreshBox();
        if (segId >= 0) this->id = segId;
    }

    // From homogeneous control points and knots; indices copied, or -1 each. Only degrees 1 to 3,
    // n + p + 1 finite non-decreasing knots and positive weights are taken; other input gives an
    // empty segment.
    NurbsSegment(const VectorArray<Vec4<T>, T>& points, const BKnot<T>& k, const DynamicArray<int>* indices)
    {
        const int n = points.m_count;
        if (!IsKnotSound(k, n) || (indices != nullptr && indices->m_count != n)) return;
        for (int j = 0; j < n; ++j) {
            const V4& q = points.m_array[j];
            if (!(q.w > T(0)) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return;
        }
        pw = points;
        knot = k;
        if (indices != nullptr) pnt = *indices;
        else FillIndices(n, -1);
        if (pw.m_count != n || knot.m_count != k.m_count || pnt.m_count != n) {
            Clear();
            return;
        }
        this->RefreshClosed();
        this->RefreshBox();
    }

    // Weighted segment over pool points; closed only with at least `degree` points.
    NurbsSegment(const Pos& pos, const DynamicArray<int>& indices, const DynamicArray<T>& weights, int degree,
                 bool closedSeg)
    {
        const int n = indices.m_count;
        int p = degree < n - 1 ? degree : n - 1;
        if (p > 3) p = 3;
        if (p < 1) return;
        this->closed = closedSeg && n >= degree;
        for (int j = 0; j < n; ++j) {
            const T w = j < weights.m_count && weights.m_array[j] > T(0) ? weights.m_array[j] : T(1);
            const V3 P = pos.m_array[indices.m_array[j]];
            pnt.Add(indices.m_array[j], n + p);
            pw.Add(V4(P.x * w, P.y * w, P.z * w, w), n + p);
        }
        if (this->closed)
            for (int j = 0; j < p; ++j) {
                pnt.Add(pnt.m_array[j], p);
                pw.Add(pw.m_array[j], p);
            }
        knot.AllocDefKnot(p, this->closed ? KNOT_UNCLAMPED : KNOT_CLAMPED, pw.m_count);
        this->box.Set(pos, indices);
    }

    // Interpolates the through-points Q and writes the control points into the pool at the given
    // indices (one per control point the interpolation makes; a closed segment wraps them by its
    // degree). Collinear points give the straight segment between the first and the last. When the
    // interpolation fails, or the indices do not match its control points, the segment stays empty
    // and the pool is not written.
    NurbsSegment(Pos& pos, DynamicArray<int>& indices, Pos& Q, int degree, bool closedSeg, bool endCond)
    {
        const int L = Q.m_count;
        if (L < 2 || indices.m_count < 2) return;
        const int last = indices.m_count - 1;
        if (L == 2 || Q.IsCollinear(T(0.001))) {
            const V3 a = Q.m_array[0], b = Q.m_array[L - 1];
            AllocLine(a, b);
            pnt.m_array[0] = indices.m_array[0];
            pnt.m_array[1] = indices.m_array[last];
            pos.m_array[pnt.m_array[0]] = a;
            pos.m_array[pnt.m_array[1]] = b;
            this->box.Set(pos, pnt);
            return;
        }
        int d = degree < 1 ? 1 : (degree > 3 ? 3 : degree);
        if (closedSeg) d = L - 1 < 3 ? L - 1 : 3;
        else if (d > L - 1) d = L - 1;
        pnt = indices;
        if (closedSeg)
            for (int j = 0; j < d; ++j) pnt.Add(indices.m_array[j], d);
        DynamicArray<T> params;
        if (!GlobalCurveInterp(Q, d, closedSeg, endCond, knot, pw, params) || pw.m_count != pnt.m_count) {
            Clear();
            return;
        }
        this->closed = closedSeg;
        for (int j = 0; j < indices.m_count; ++j) pos.m_array[pnt.m_array[j]] = CartesianCP(j);
        this->box.Set(pos, pnt);
    }

    NurbsSegment(const NurbsSegment& src, bool newPnt) { Copy(src, newPnt); }

    // ---- evaluation ----
    void CalcPnt(V3& p, T t) const override { CurvePoint(pw, knot, t, p); }
    // Origin the point at t, direction the first derivative.
    void CalcDer(BRay<T>& r, T t) const { Derivs(r, t, 1); }
    // Origin the point at t, direction the second derivative.
    void CalcAcc(BRay<T>& r, T t) const { Derivs(r, t, 2); }
    void CalcTan(V3& v, T t) const override
    {
        BRay<T> r;
        CalcDer(r, t);
        v = r.direction;
        Normalize(v);
    }
    void CalcTan(BRay<T>& r, T t) const override
    {
        CalcDer(r, t);
        Normalize(r.direction);
    }
    void CalcCP(V3& p, int i) const override { p = CartesianCP(i); }
    void CalcStartCP(V3& p) const override { CalcCP(p, 0); }
    void CalcEndCP(V3& p) const override { CalcCP(p, pw.m_count - 1); }
    void CalcPw(V4& h, int i) const override { h = pw.m_array[i]; }
    // Control point i in the system's coordinates, with its weight.
    void CalculatePw_CS(V4& h, int i, const CSys<T>& cs) const
    {
        V3 p;
        cs.CalcPntWorldToCs(p, CartesianCP(i));
        const T w = pw.m_array[i].w;
        h = V4(p.x * w, p.y * w, p.z * w, w);
    }
    void CalcKnot(BKnot<T>& k) const override { k = knot; }
    // t clamped to [StartT, EndT]; NaN is returned unchanged.
    T CalcLimitT(T t) const override
    {
        const T a = StartT(), b = EndT();
        if (t < a) return a;
        if (t > b) return b;
        return t;
    }
    T CalcIsoT(int i) const override { return knot.IsoT(i, this->closed); }
    void CalcIsoT(DynamicArray<T>& out, bool noEnd) const override { knot.CalcIsoT(out, 1, this->closed, noEnd); }
    void CalcIsoRangesT(DynamicArray<Range<T>>& out, bool reversed) const override
    {
        knot.CalcIsoRangesT(out, reversed);
    }
    void CalcIsoDivPoints(Pos& out, int div, bool noEnd, int grow) const override
    {
        DynamicArray<T> ts;
        knot.CalcIsoT(ts, div, this->closed, noEnd);
        AppendPoints(out, ts, grow);
    }
    void CalcSpanDivPoints(Pos& out, int div, bool noEnd, int grow) const override
    {
        DynamicArray<T> ts;
        knot.CalcSpanDivT(ts, div, noEnd);
        AppendPoints(out, ts, grow);
    }
    void CalcSpanDivPoints(Pos& out, T t0, T t1, int div) const override
    {
        DynamicArray<T> ts;
        knot.CalcSpanDivT(ts, t0, t1, div);
        AppendPoints(out, ts, ts.m_count);
    }
    void WangSumF32_Pw(unsigned& h) const override
    {
        for (int j = 0; j < pw.m_count; ++j) {
            const V4& q = pw.m_array[j];
            Vec4<float>(float(q.x), float(q.y), float(q.z), float(q.w)).WangSumF32(h);
        }
    }
    bool IsValid() const override { return pw.m_count > 1; }
    bool IsNaN() const override
    {
        for (int j = 0; j < pw.m_count; ++j) {
            const V4& q = pw.m_array[j];
            if (std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w)) return true;
        }
        return false;
    }
    bool IsClosed() const override { return this->closed; }
    bool IsNSEG() const override { return true; }
    bool IsLine() const override { return pw.m_count == 2; }
    bool IsCurve() const override { return pw.m_count > 2; }
    bool IsSingularPnt() const override
    {
        for (int j = 1; j < pnt.m_count; ++j)
            if (pnt.m_array[j] != pnt.m_array[0]) return false;
        return true;
    }
    bool IsSingularPnt(int i) const override
    {
        for (int j = 0; j < pnt.m_count; ++j)
            if (pnt.m_array[j] != i) return false;
        return true;
    }
    bool IsSingularP(T tol) const override
    {
        if (pw.m_count < 2) return true;
        const V3 a = CartesianCP(0);
        for (int j = 1; j < pw.m_count; ++j) {
            const V3 b = CartesianCP(j);
            if (std::fabs(b.x - a.x) > tol || std::fabs(b.y - a.y) > tol || std::fabs(b.z - a.z) > tol) return false;
        }
        return true;
    }
    int Count() const override { return pw.m_count; }
    int CountClosed() const override { return this->closed ? pw.m_count - knot.degree : pw.m_count; }
    const int* PntArray() const override { return pnt.m_array; }
    const int& operator[](int i) const override { return pnt.m_array[i]; }
    int& operator[](int i) override { return pnt.m_array[i]; }
    V3 StartCP() const override { return CartesianCP(0); }
    V3 EndCP() const override { return CartesianCP(pw.m_count - 1); }
    T Weight(int i) const override { return pw.m_array[i].w; }
    int Degree() const override { return knot.degree; }
    // 0 for an empty segment (one whose input was refused).
    T StartT() const override { return knot.m_count > 0 ? knot.m_array[knot.degree] : T(0); }
    T MidT() const override { return (StartT() + EndT()) / T(2); }
    T EndT() const override { return knot.m_count > 0 ? knot.m_array[knot.m_count - knot.degree - 1] : T(0); }

    // ---- copies ----
    Base* Clone() const override { return WholeCopy(false); }
    Base* CloneNewPnt() const override { return WholeCopy(true); }
    // A copy that a failed allocation left short (points, weights or knots) is no copy.
    NurbsSegment* WholeCopy(bool newPnt) const
    {
        const AllocFailWatch watch;
        NurbsSegment* c = new (std::nothrow) NurbsSegment(*this, newPnt);
        if (c && watch.Failed()) {
            delete c;
            return nullptr;
        }
        return c;
    }
    void Copy(const Base& src, bool newPnt) override
    {
        Base::Copy(src);
        const int n = src.Count();
        if (newPnt) FillIndices(n, -1);
        else src.ExportPnt(pnt);
        pw.m_count = 0;
        pw.ReAlloc(n);
        for (int j = 0; j < pw.m_count; ++j) src.CalcPw(pw.m_array[j], j);
        src.CalcKnot(knot);
        arcs.Reset();
    }
    void Reset() override
    {
        this->id = -1;
        this->box.set = false;
        this->bubble.Unset();
        Clear();
    }

    // ---- keeping the representations in step ----
    void RefreshClosed() override
    {
        const int p = knot.degree, m = knot.m_count;
        if (m < 2 * p + 2) return;
        const T* u = knot.m_array;
        this->closed = u[0] != u[p] || u[m - p - 1] != u[m - 1];
    }
    void RefreshNewPnt(Points<T>& pool) override { pool.RefreshNewPnt(pnt, pw, this->closed ? knot.degree : 0); }
    void RefreshPw(const Pos& pos) override
    {
        for (int j = 0; j < pnt.m_count; ++j) RefreshPw(pos, j);
    }
    void RefreshPw(const Pos& pos, int i) override
    {
        V4& q = pw.m_array[i];
        const V3& P = pos.m_array[pnt.m_array[i]];
        q = V4(P.x * q.w, P.y * q.w, P.z * q.w, q.w);
    }
    void RefreshBox(const Pos& pos) override { this->box.Set(pos, pnt); }
    void RefreshBox() override
    {
        if (pw.m_count <= 0) return;
        this->box.set = true;
        this->box.min = this->box.max = CartesianCP(0);
        for (int j = 1; j < pw.m_count; ++j) this->box.AddPnt(CartesianCP(j));
    }
    // The box of 8 curve points per knot span and the end point.
    void RefreshBoxFit() override
    {
        if (pw.m_count <= 0) return;
        this->box.SetInverted();
        this->box.set = true;
        const int p = knot.degree, m = knot.m_count;
        for (int j = 0; j <= m - 2 * p - 2; ++j) {
            const T t0 = knot.m_array[p + j], t1 = knot.m_array[p + j + 1];
            for (int k = 0; k < 8; ++k) {
                V3 q;
                CalcPnt(q, t0 + T(k) * (t1 - t0) * T(0.125));
                this->box.AddPnt(q);
            }
        }
        V3 q;
        CalcPnt(q, EndT());
        this->box.AddPnt(q);
    }
    void RemapPnt(Points<T>& dst, DynamicArray<int>& map, const Points<T>& src) override
    {
        for (int j = 0; j < pnt.m_count; ++j) dst.RemapPnt(pnt.m_array[j], map, src, pnt.m_count);
    }
    void ClearPnt() override
    {
        for (int j = 0; j < pnt.m_count; ++j) pnt.m_array[j] = -1;
    }
    // The distinct control points (a closed segment's first one again), one fewer with noLast.
    void ExportCP(Pos& out, bool noLast) const override
    {
        int k = this->closed ? pw.m_count - knot.degree + 1 : pw.m_count;
        if (noLast) --k;
        for (int j = 0; j < k; ++j) out.Add(CartesianCP(j), k);
    }

    // ---- writing ----
    void SetCp(int i, const V3& p) override
    {
        V4& q = pw.m_array[i];
        q = V4(p.x * q.w, p.y * q.w, p.z * q.w, q.w);
    }
    void SetCpBB(int i, const V3& p) override
    {
        SetCp(i, p);
        this->box.AddPnt(p);
    }
    void SetWeight(int i, T w) override { pw.m_array[i].w = w; }
    // Only degrees 1 to 3, n + p + 1 finite non-decreasing knots, and (closed) the same degree.
    bool SetKnot(const BKnot<T>& k) override
    {
        const int n = pw.m_count;
        if (!IsKnotSound(k, n)) return false;
        const int c = this->closed ? 2 : 1;
        if (k.m_count - 1 - k.degree * c != knot.m_count - 1 - knot.degree * c) return false;
        BKnot<T> copy = k;
        if (copy.m_count != k.m_count) return false;
        knot = static_cast<BKnot<T>&&>(copy);
        return true;
    }
    void LockClosed() override
    {
        if (!this->closed) return;
        const int p = knot.degree, n = pnt.m_count;
        for (int j = 0; j < p && n - p + j < n; ++j) {
            int& head = pnt.m_array[j];
            int& tail = pnt.m_array[n - p + j];
            if (head == tail) continue;
            if (tail == -1) tail = head;
            else head = tail;
        }
    }

    // ---- in-place transforms ----
    void Reverse() override
    {
        ReverseArray(pw.m_array, pw.m_count);
        ReverseArray(pnt.m_array, pnt.m_count);
        knot.Reverse();
    }
    void FlipNormSelf() override { Reverse(); }
    void Move(const V3& v) override
    {
        for (int j = 0; j < pw.m_count; ++j) {
            V4& q = pw.m_array[j];
            q.x += v.x * q.w;
            q.y += v.y * q.w;
            q.z += v.z * q.w;
        }
        if (this->box.IsValid()) {
            this->box.min += v;
            this->box.max += v;
        }
    }
    void Move2D(const V2& v) override
    {
        for (int j = 0; j < pw.m_count; ++j) {
            V4& q = pw.m_array[j];
            q.x += v.x * q.w;
            q.y += v.y * q.w;
        }
        this->box.min.x += v.x;
        this->box.min.y += v.y;
        this->box.max.x += v.x;
        this->box.max.y += v.y;
    }
    void Scale2D(const V2& s) override
    {
        for (int j = 0; j < pw.m_count; ++j) {
            pw.m_array[j].x *= s.x;
            pw.m_array[j].y *= s.y;
        }
        this->box.min.x *= s.x;
        this->box.min.y *= s.y;
        this->box.max.x *= s.x;
        this->box.max.y *= s.y;
    }
    void RotateAcw2D(T a) override
    {
        const T c = std::cos(a), s = std::sin(a);
        for (int j = 0; j < pw.m_count; ++j) {
            const V3 p = CartesianCP(j);
            SetCp(j, V3(p.x * c - p.y * s, p.x * s + p.y * c, p.z));
        }
        RefreshBox();
    }
    void Flatten2D() override
    {
        for (int j = 0; j < pw.m_count; ++j) pw.m_array[j].z = T(0);
        this->box.min.z = this->box.max.z = T(0);
    }

    // ---- dragging and placing ----
    // A share of the move at or below this moves nothing.
    static constexpr T kMinShare = T(1e-10);
    static constexpr T kMinWeight = T(1e-6);

    Pair<int, int> ReposFootPnt(Points<T>& pool, const V3& to, const V3& from, T t) override
    {
        const V3 delta = to - from;
        const T dl = std::sqrt(delta.Length2());
        const V3 u = dl > T(0) ? delta / dl : V3(T(0), T(0), T(0));
        const int n = pw.m_count;
        if (n == 2) {
            MovePoolPnt(pool, pnt.m_array[0], delta);
            MovePoolPnt(pool, pnt.m_array[1], delta);
            return {pnt.m_array[0], pnt.m_array[1]};
        }
        const int p = knot.degree;
        const int s = knot.FindSpan(t);
        DynamicArray<T> N;
        N.ReAlloc(p + 1);
        if (N.m_count != p + 1) return {-1, -1};
        BasisFuns(s, t, knot, N.m_array);
        T S = T(0);
        for (int k = 0; k <= p; ++k) S += N.m_array[k] * pw.m_array[s - p + k].w;
        auto R = [&](int k) { return N.m_array[k] * pw.m_array[s - p + k].w / S; };
        DynamicArray<int> global, local;
        FindRepositionP12bestIndexes(global, local, N, s, n);
        const int i1 = global.m_array[0], i2 = global.m_array[1];
        const int k1 = local.m_array[0], k2 = local.m_array[1];
        if (i1 == i2) {
            const T r = R(k1);
            if (!(r > kMinShare)) return {-1, -1};
            MovePoolPnt(pool, pnt.m_array[i1], u * (dl / r));
            return {pnt.m_array[i1], pnt.m_array[i1]};
        }
        const T b = (t - knot.m_array[s]) / (knot.m_array[s + 1] - knot.m_array[s]);
        const T den = R(k2) * b + R(k1) * (T(1) - b);
        if (!(den > kMinShare)) return {-1, -1};
        const T g = dl / den;
        MovePoolPnt(pool, pnt.m_array[i1], u * ((T(1) - b) * g));
        MovePoolPnt(pool, pnt.m_array[i2], u * (b * g));
        return {pnt.m_array[i1], pnt.m_array[i2]};
    }

    // The weight of the control point with the largest basis value at t (never an end point)
    // moves the point at t towards the target, along the line to that control point.
    Pair<int, T> ReposFootPntWght(Points<T>& pool, V3& to, V3& from, T t) override
    {
        const int n = pw.m_count;
        if (n < 3) return {-1, T(1)};
        const int p = knot.degree;
        const int s = knot.FindSpan(t);
        T N[4];
        BasisFuns(s, t, knot, N);
        int b = 0;
        for (int k = 1; k <= p; ++k)
            if (N[k] > N[b]) b = k;
        int c = s - p + b;
        if (c == 0) {
            c = 1;
            ++b;
        }
        if (c == n - 1) {
            --c;
            --b;
        }
        const T wc = pw.m_array[c].w;
        if (pnt.m_array[c] < 0) return {-1, wc};
        T S = T(0);
        for (int k = 0; k <= p; ++k) S += N[k] * pw.m_array[s - p + k].w;
        const T R = N[b] * wc / S;
        const V3 P = pool.pos.m_array[pnt.m_array[c]];
        const T D = std::sqrt((P - from).Length2());
        if (!(D > kMinShare) || !(R > kMinShare)) return {-1, wc};
        const V3 e = (P - from) / D;
        T a = ProjectionPntToLineNorm(to, from, e);
        // Just short of the control point: 1e-10, or what the precision can tell from D.
        const T gap = std::max(T(1e-10), D * T(4) * std::numeric_limits<T>::epsilon());
        if (a > D - gap) a = D - gap;
        T w = (a / ((D - a) * R) + T(1)) * wc;
        if (!(w >= kMinWeight)) w = kMinWeight;
        const int target = pnt.m_array[c];
        for (int j = 0; j < n; ++j)
            if (pnt.m_array[j] == target) pw.m_array[j].w = w;
        return {target, w};
    }

    // 1 / R for R the rational basis function of the item's control point at its parameter; 0
    // when the control point does not act there.
    T CalcReposCpRatio(const IdxItem<T>& item) const
    {
        const int p = knot.degree;
        const int s = knot.FindSpan(item.value);
        const int k = item.index - s + p;
        if (k < 0 || k > p) return T(0);
        T N[4];
        BasisFuns(s, item.value, knot, N);
        T S = T(0);
        for (int j = 0; j <= p; ++j) S += N[j] * pw.m_array[s - p + j].w;
        const T den = N[k] * pw.m_array[item.index].w;
        return den > T(0) ? S / den : T(0);
    }

    // Moves one control point so that the point at the item's parameter lands on the target; the
    // distance that point had to go. nd is the number of distinct control points.
    T ReposCP(const V3& target, const IdxItem<T>& item, int nd)
    {
        V3 C;
        CalcPnt(C, item.value);
        const V3 P = CartesianCP(item.index);
        const V3 d = target - C;
        const T dl = std::sqrt(d.Length2());
        const V3 u = dl > T(0) ? d / dl : V3(T(0), T(0), T(0));
        const V3 Q = P + u * (CalcReposCpRatio(item) * dl);
        const int h = item.index % nd;
        const T w = pw.m_array[item.index].w;
        pw.m_array[h] = V4(Q.x * w, Q.y * w, Q.z * w, w);
        if (nd != pw.m_count && h < knot.degree) pw.m_array[nd + h] = pw.m_array[h];
        return dl;
    }

    // ---- clones ----
    Base* CloneMove(const V3& v, T d) const override
    {
        return Mapped([&](const V3& p) { return p + v * d; }, false);
    }
    Base* CloneProject(const CSys<T>& cs) const override
    {
        return Mapped(
            [&](const V3& p) {
                V3 q = p;
                intersectLinePlaneNorm(q, p, cs.K, cs.origin, cs.K);
                return q;
            },
            false);
    }
    Base* CloneProject(const V3& dir, const CSys<T>& cs) const override
    {
        return Mapped(
            [&](const V3& p) {
                V3 q = p;
                cs.IntersectEventCSys(q, BRay<T>(p, dir));
                return q;
            },
            false);
    }
    Base* CloneWorldToCs(const CSys<T>& cs, bool keepPnt) const override
    {
        NurbsSegment* s = Mapped(
            [&](const V3& p) {
                V3 q;
                cs.CalcPntWorldToCs(q, p);
                return q;
            },
            keepPnt);
        if (s != nullptr) s->RefreshBox();
        return s;
    }
    Base* CloneCsToWorld(const CSys<T>& cs, bool keepPnt) const override
    {
        NurbsSegment* s = Mapped(
            [&](const V3& p) {
                V3 q;
                cs.CalcPntCsToWorld(q, p);
                return q;
            },
            keepPnt);
        if (s != nullptr) s->RefreshBox();
        return s;
    }
    BaseSegment2<T>* CloneWorldTo2d(const CSys<T>& cs, bool keepPnt) const override
    {
        NurbsSegment2D<T>* s = new (std::nothrow) NurbsSegment2D<T>();
        if (s == nullptr) return nullptr;
        const int n = pw.m_count;
        s->pw.ReAlloc(n);
        s->pnt.ReAlloc(n);
        s->knot = knot;
        if (s->pw.m_count != n || s->pnt.m_count != n || s->knot.m_count != knot.m_count) {
            delete s;
            return nullptr;
        }
        const T big = std::numeric_limits<T>::max();
        s->box.min = V2(big, big);
        s->box.max = V2(-big, -big);
        s->box.set = true;
        for (int j = 0; j < n; ++j) {
            const V3 d = CartesianCP(j) - cs.origin;
            const T w = pw.m_array[j].w;
            const V2 uv(d.Dot(cs.I), d.Dot(cs.J));
            s->pw.m_array[j] = Vec3<T>(uv.x * w, uv.y * w, w);
            s->pnt.m_array[j] = keepPnt ? pnt.m_array[j] : -1;
            s->box.AddPnt(uv);
        }
        return s;
    }

    // ---- arc length ----
    bool IsLength() const override { return arcs.Count() > 0; }

    // Builds the arc-length table: per knot span one arc entry, halved until the halves agree
    // with the whole within tol or the table holds 2·16·p·(spans) entries; a pass that would pass
    // that bound halves the entries whose halves disagree most. An earlier table is dropped first.
    // A table that cannot be had stays empty.
    void AllocLength(T tol) override
    {
        arcs.Reset();
        if (pw.m_count < 2) return;
        if (IsLine()) {
            if (!AddArc(arcs, StartT(), EndT(), 1)) arcs.Reset();
            return;
        }
        const int p = knot.degree;
        const int c = knot.m_count - 2 * p - 1;
        const int limit = 2 * 16 * p * c;
        for (int j = 1; j <= c; ++j)
            if (!AddArc(arcs, knot.m_array[p + j - 1], knot.m_array[p + j], c)) {
                arcs.Reset();
                return;
            }
        for (bool more = true; more && arcs.Count() < limit;) {
            const int n = arcs.Count();
            int open = 0;
            for (int i = 0; i < n; ++i)
                if (!arcs.m_array[i]->converged) ++open;
            if (open == 0) break;
            // Every open entry's halves (2k, 2k + 1) and how far they are from the whole (k).
            Container<NurbsSegArc<T>> halves;
            DynamicArray<T> gap;
            halves.ReAllocMem(2 * open);
            gap.ReAllocMem(open);
            if (halves.Capacity() < 2 * open || gap.m_capacity < open) {
                arcs.Reset();
                return;
            }
            for (int i = 0; i < n; ++i) {
                const NurbsSegArc<T>* e = arcs.m_array[i];
                if (e->converged) continue;
                NurbsSegArc<T>* a = NewArc(e->p0, e->pm, e->t0, e->tm);
                NurbsSegArc<T>* b = NewArc(e->pm, e->p1, e->tm, e->t1);
                if (a == nullptr || b == nullptr) {
                    delete a;
                    delete b;
                    arcs.Reset();
                    return;
                }
                const T g = std::fabs(e->length - (a->length + b->length));
                if (tol > g) a->converged = b->converged = true;
                halves.Move(a, 2 * open);
                halves.Move(b, 2 * open);
                gap.Add(g, open);
            }
            // Within the bound every open entry is split; beyond it only the `room` widest gaps
            // (ties in table order), and refinement ends.
            const int room = limit - n;
            const bool partial = open > room;
            T least = T(0);
            int ties = 0;
            if (partial) {
                DynamicArray<T> order(gap);
                if (order.m_count != open) {
                    arcs.Reset();
                    return;
                }
                std::nth_element(order.m_array, order.m_array + (open - room), order.m_array + open);
                least = order.m_array[open - room];
                ties = room;
                for (int k = 0; k < open; ++k)
                    if (gap.m_array[k] > least) --ties;
                more = false;
            }
            Container<NurbsSegArc<T>> next;
            next.ReAllocMem(n + std::min(open, room));
            for (int i = 0, k = 0; i < n; ++i) {
                NurbsSegArc<T>* e = arcs.m_array[i];
                if (!e->converged) {
                    const T g = gap.m_array[k];
                    if (!partial || g > least || (g == least && ties-- > 0)) {
                        next.Move(halves.m_array[2 * k], n);
                        next.Move(halves.m_array[2 * k + 1], n);
                        halves.m_array[2 * k] = halves.m_array[2 * k + 1] = nullptr;
                        ++k;
                        continue;
                    }
                    ++k;
                }
                arcs.m_array[i] = nullptr;
                next.Move(e, n);
            }
            arcs = static_cast<Container<NurbsSegArc<T>>&&>(next);
        }
        for (int i = 1; i < arcs.Count(); ++i)
            arcs.m_array[i]->startLength = arcs.m_array[i - 1]->startLength + arcs.m_array[i - 1]->length;
    }

    int FindArcSpanT(T t) const
    {
        return FindArcSpan(t, [](const NurbsSegArc<T>& e) { return e.t0; });
    }
    int FindArcSpanLength(T s) const
    {
        return FindArcSpan(s, [](const NurbsSegArc<T>& e) { return e.startLength; });
    }

    // Total length; 0 for a curve without a table.
    T CalcLength() const override
    {
        if (IsLine()) return Distance(StartT(), EndT());
        const int n = arcs.Count();
        if (n == 0) return T(0);
        return arcs.m_array[n - 1]->startLength + arcs.m_array[n - 1]->length;
    }
    // Length from the start to t; 0 without a table or before its first span.
    T CalcLength(T t) const override
    {
        if (IsLine()) return Distance(StartT(), t);
        const int i = FindArcSpanT(t);
        if (i < 0) return T(0);
        const NurbsSegArc<T>& e = *arcs.m_array[i];
        // The entry's start point is the curve point at its t0.
        V3 m, b;
        CurvePoint(pw, knot, (e.t0 + t) / T(2), m);
        CurvePoint(pw, knot, t, b);
        return e.startLength + Arc3PntLength(e.p0, m, b);
    }
    // Parameter at length s from the start; -1 for a curve without a table.
    T CalcLengthT(T s) const override
    {
        if (!(s > T(0))) return StartT();
        if (IsLine()) return StartT() + (EndT() - StartT()) * s / CalcLength();
        const int i = FindArcSpanLength(s);
        if (i < 0) return T(-1);
        const NurbsSegArc<T>& e = *arcs.m_array[i];
        const T d = s - e.startLength;
        const SpanCurve curve(*this, e.tm);
        auto lambda = [&](T x) {
            V3 m, b;
            curve.At(m, (e.t0 + x) / T(2));
            curve.At(b, x);
            return Arc3PntLength(e.p0, m, b);
        };
        T a[5], sc[5];
        const T step0 = (e.t1 - e.t0) * T(0.25);
        for (int k = 0; k < 4; ++k) a[k] = e.t0 + step0 * T(k);
        a[4] = e.t1;
        V3 q1, q2;
        curve.At(q1, a[1]);
        curve.At(q2, a[2]);
        sc[0] = std::fabs(d);
        sc[1] = std::fabs(d - lambda(a[1]));
        sc[2] = std::fabs(d - Arc3PntLength(e.p0, q1, q2));
        sc[3] = std::fabs(d - lambda(a[3]));
        sc[4] = std::fabs(d - e.length);
        auto best = [&]() {
            int b = 0;
            for (int k = 1; k < 5; ++k)
                if (sc[k] < sc[b]) b = k;
            return b;
        };
        static constexpr int kLo[5] = {0, 0, 1, 2, 3};
        int pass = -1;
        for (;;) {
            const int b = best();
            if (a[b] <= a[0] && a[b] >= a[4]) return a[b];
            const T lo = a[kLo[b]], hi = a[kLo[b] + (b == 0 || b == 4 ? 1 : 2)];
            const T slo = sc[kLo[b]], shi = sc[kLo[b] + (b == 0 || b == 4 ? 1 : 2)];
            const T step = (hi - lo) * T(0.25);
            // A narrowing that reproduces this state (positions and scores) repeats it to the last
            // pass, so its best is the answer.
            if (pass >= 0 && lo == a[0] && hi == a[4] && slo == sc[0] && shi == sc[4] && lo + step == a[1] &&
                lo + step * T(2) == a[2] && lo + step * T(3) == a[3])
                return a[b];
            // The best's score is kept when the new middle falls on it (it is a lambda score
            // unless it is the first middle).
            const T kept = a[b], keptScore = sc[b];
            const bool reuse = b >= 1 && b <= 3 && (pass >= 0 || b != 2);
            a[0] = lo;
            a[4] = hi;
            sc[0] = slo;
            sc[4] = shi;
            for (int k = 1; k < 4; ++k) {
                a[k] = lo + step * T(k);
                sc[k] = k == 2 && reuse && a[k] == kept ? keptScore : std::fabs(d - lambda(a[k]));
            }
            if (++pass == 128) return a[best()];
        }
    }
    // The polygon through the curve points at the iso parameters.
    T CalcLengthFast() const override
    {
        DynamicArray<T> ts;
        knot.CalcIsoT(ts, 1, this->closed, false);
        if (ts.m_count < 2) return T(0);
        T sum = T(0);
        V3 a, b;
        CalcPnt(a, ts.m_array[0]);
        for (int k = 1; k < ts.m_count; ++k) {
            CalcPnt(b, ts.m_array[k]);
            sum += std::sqrt((b - a).Length2());
            a = b;
        }
        return sum;
    }

    // ---- the builder, division, crop, offset and search slots ----
    // Straight segment from a to b: indices -1, weights 1, knots {0, 0, 1, 1}.
    void AllocLine(const V3& a, const V3& b) override
    {
        arcs.Reset();
        FillIndices(2, -1);
        pw.m_count = 0;
        pw.Add(V4(a.x, a.y, a.z, T(1)), 2);
        pw.Add(V4(b.x, b.y, b.z, T(1)), 2);
        knot.AllocDefKnot(1, KNOT_CLAMPED, 2);
        this->closed = false;
        this->box.Set2Pnt(a, b);
    }

    // ---- division, cropping, kinks, knots and degree (NurbsSegmentDivision.h) ----
    // Cuts in ascending order of t. A line is divided into straight pieces whatever the type.
    void Divide(Container<Base>& out, const Container<DistCut<T>>& cuts, e_SegDivType type) const override;
    void DivideLine(Container<Base>& out, const Container<DistCut<T>>& cuts) const;
    void DivideCurve(Container<Base>& out, const Container<DistCut<T>>& cuts, e_SegDivType type) const;
    // The part between t0 and t1 (limited to the range); null for t0 >= t1, a line or the whole range.
    Base* Crop(T t0, T t1) const override;
    // One piece per span between consecutive kinks.
    void ExplodeKinks(Container<Base>& out) const;
    NurbsSegment* InsertKinksClone(const DynamicArray<T>& ts) const;
    // bare: without id and box (the in-place forms only exchange the arrays).
    NurbsSegment* InsertKnotsClone(const KnotInsert<T>& ins, bool bare) const;
    bool InsertKnots(const KnotInsert<T>& ins);
    // degree is the target degree; null for one already reached and for an unclamped segment.
    NurbsSegment* DegreeElevateClone(int degree, bool bare) const;
    bool DegreeElevate(int degree);
    void SwapPntPwU(NurbsSegment& o);
    static void Unify(Container<Base>& segs);
    static void UnifyKnots(Container<NurbsSegment>& segs, bool& unchanged);
    void AllocSingular(const Pos& pos, int index, const BKnot<T>& k);
    Base* CloneSingular(const Pos& pos, int i) const override;

    // ---- builders from geometry (bodies in NurbsBuilders.h) ----
    // One rational quadratic piece A, C, B (C the tangents' meeting point, w = cos at A); point
    // indices already present are kept, else -1.
    void AllocArc(const V3& A, const V3& C, const V3& B);
    void AllocArc(const Pos& pos, int i0, int i1, int i2);
    // The arc of radius r about the origin from angle 0 to angle, in floor(|angle| / pi) + 1 equal
    // pieces; nothing for an angle or a radius of 0.
    static void ArcCS(Container<Base>& out, T radius, T angle);
    // The counter-clockwise arc from the direction of start to that of end (the same direction: a
    // full circle), radius |start|, in pieces of at most a quarter; nothing for a radius <= 0 or
    // above 2e8.
    static void ArcCS(Container<Base>& out, const V3& start, const V3& end);
    // Four quarters from (0, -r, 0) counter-clockwise; nothing for r = 0.
    static void CircleCS(Container<Base>& out, T radius);
    // The circle of radius a scaled to b / a in y; nothing when a or b is <= 0.
    static void EllipseCS(Container<Base>& out, T a, T b);
    // The cubic through the rays' points and P1, P2, its inner control points then moved onto the
    // rays' lines.
    void AllocIsoBezier(const BRay<T>& r0, const V3& P1, const V3& P2, const BRay<T>& r1);
    static NurbsSegment* CreateTanLine(const V3& P, const V3& D, T s);
    // One control point per point with its weight, degree min(degree, n - 1); closed (periodic)
    // only with at least `degree` points. Fewer weights than points, or a weight <= 0, make nothing.
    void AllocSeg(const Pos& points, const DynamicArray<T>& weights, int degree, bool closedSeg);
    static void Curve(Container<Base>& out, const Pos& points, const DynamicArray<T>& weights, int degree,
                      bool closedSeg);
    // Least squares with count control points, or the interpolation of the points; params gets
    // their parameters. An approximation or interpolation that fails leaves the segment empty.
    void AllocAprox(DynamicArray<T>& params, const Pos& points, int degree, int count);
    void AllocInterp(DynamicArray<T>& params, Pos& points, int degree, bool closedSeg);
    // The centre line of a pipe through the points, each corner rounded by its radius.
    static void Pipe(Container<Base>& out, const Pos& points, const DynamicArray<T>& radii, bool closedPath, T tol);
    // One list of frames per path segment, carried along the rail by minimal rotation, mitred at
    // the joints.
    static void CreateRail(Container<DynamicArray<CSys<T>>>& frames, const Container<Base>& path, int subdivisions,
                           const V3* up, bool closedPath, T);
    // A NURBS segment equal to any segment.
    static NurbsSegment* CloneNSeg(const Base& seg);
    // CloneExtrude's rounds of control point moves.
    static constexpr int kExtrudeRounds = 64;

private:
    static void AppendArcPiece(Container<Base>& out, T r, double a0, double a1, int grow);
    void TakeFit(const Pos& points, bool closedSeg);

public:
    Base* CloneExtrude(const DynamicArray<BRay<T>>& rays, T d) const override;

    // ---- perpendicular and tangent points: one search per iso interval; the ray is not used ----
    bool CalcNearPerp(Container<DistCut<T>>& out, const V3& p, const BRay<T>&, e_PAxis axis) const override
    {
        return AllIntervals(out, [&](DistCut<T>& c, T t0, T t1) {
            return axis > PAXIS_NZ ? IteratePerpPnt(c, p, t0, t1) : IteratePerpPntAxis(c, p, axis, t0, t1);
        });
    }
    bool CalcNearTan(Container<DistCut<T>>& out, const V3& p, const BRay<T>&, e_PAxis axis) const override
    {
        return AllIntervals(out, [&](DistCut<T>& c, T t0, T t1) {
            return axis > PAXIS_NZ ? IterateTanPnt(c, p, t0, t1) : IterateTanPntAxis(c, p, axis, t0, t1);
        });
    }
    // A point in [t0, t1] where the segment is perpendicular to the direction from p.
    bool IteratePerpPnt(DistCut<T>& cut, const V3& p, T t0, T t1) const
    {
        return AngleSearch(cut, p, -1, t0, t1, true);
    }
    // A point in [t0, t1] whose tangent line passes through p.
    bool IterateTanPnt(DistCut<T>& cut, const V3& p, T t0, T t1) const
    {
        return AngleSearch(cut, p, -1, t0, t1, false);
    }
    bool IteratePerpPntAxis(DistCut<T>& cut, const V3& p, e_PAxis axis, T t0, T t1) const
    {
        return AngleSearch(cut, p, axis, t0, t1, true);
    }
    bool IterateTanPntAxis(DistCut<T>& cut, const V3& p, e_PAxis axis, T t0, T t1) const
    {
        return AngleSearch(cut, p, axis, t0, t1, false);
    }

    // ---- nearest points: one bracket per iso interval, narrowed and pruned together ----
    bool IteratePnt(DistCut<T>& cut, const V3& p, T maxDist, T eps) const override
    {
        if (IsLine()) return StraightPnt(cut, p, maxDist);
        T bound = maxDist;
        return Search(cut, 1, eps, [&]() { return new (std::nothrow) NSegPntDistF<T>(this, &p, &bound); });
    }
    bool IterateRay(DistCut<T>& cut, const BRay<T>& ray, T maxDist, T eps) const override
    {
        if (IsLine()) return StraightRay(cut, ray, maxDist);
        T bound = maxDist;
        return Search(cut, 4, eps, [&]() { return new (std::nothrow) NSegRayDistF<T>(this, &ray, &bound); });
    }
    // Orthographic views only: another axis finds nothing and leaves the cut.
    bool IteratePntAxis(DistCut<T>& cut, const V3& p, e_PAxis axis, T maxDist, T eps) const override
    {
        if (axis < PAXIS_X || axis > PAXIS_NZ) return false;
        if (IsLine()) return StraightPntAxis(cut, p, axis, maxDist);
        T bound = maxDist;
        return Search(cut, 1, eps, [&]() { return new (std::nothrow) NSegPntDistAxisF<T>(this, &p, axis, &bound); });
    }
    bool IteratePntAxis(DistCut<T>& cut, const V3& p, e_PAxis axis, T t0, T t1, T maxDist) const override
    {
        if (axis < PAXIS_X || axis > PAXIS_NZ || pw.m_count < 2) return false;
        if (t0 < StartT()) t0 = StartT();
        if (t1 > EndT()) t1 = EndT();
        if (!(t0 < t1)) return false;
        // The samples of NSegPntDistAxisF on the plane coordinates only, the knot span looked up
        // once when the interval lies in one.
        const int ix = xpaxis[axis], iy = ypaxis[axis];
        const int s0 = knot.FindSpan(t0), s1 = knot.FindSpan(t1);
        T t = T(0), dist = T(0);
        bool found;
        if (s0 == s1 && knot.degree == 3) found = IteratePlaneSpan<3>(p, ix, iy, s0, t0, t1, maxDist, t, dist);
        else if (s0 == s1 && knot.degree == 2) found = IteratePlaneSpan<2>(p, ix, iy, s0, t0, t1, maxDist, t, dist);
        else if (s0 == s1 && knot.degree == 1) found = IteratePlaneSpan<1>(p, ix, iy, s0, t0, t1, maxDist, t, dist);
        else {
            auto eval = [&](T x, T& px, T& py) { CurvePointPlane(pw, knot, knot.FindSpan(x), x, ix, iy, px, py); };
            found = Iterator<T>::Iterate5PntMinAxis(eval, p[ix], p[iy], t0, t1, 128, maxDist, t, dist);
        }
        if (!found) return false;
        V3 q;
        CalcPnt(q, t);
        cut.Set(q, t, dist);
        return true;
    }
    // The interval search inside knot span s of a degree-P segment.
    template <int P>
    bool IteratePlaneSpan(const V3& p, int ix, int iy, int s, T t0, T t1, T maxDist, T& t, T& dist) const
    {
        T X[P + 1], Y[P + 1], W[P + 1];
        for (int j = 0; j <= P; ++j) {
            const Vec4<T>& h = pw.m_array[s - P + j];
            X[j] = h[ix];
            Y[j] = h[iy];
            W[j] = h.w;
        }
        const T* u = knot.m_array;
        auto eval = [&](T x, T& px, T& py) { CurvePointPlaneSpan<T, P>(u, s, X, Y, W, x, px, py); };
        return Iterator<T>::Iterate5PntMinAxis(eval, p[ix], p[iy], t0, t1, 128, maxDist, t, dist);
    }
    bool IsArc(T tol) const override;
    // ---- offsets in the XY plane of a system (the world's without one) ----
    // The exact offset of base: its knots and degree, control points moved along the offset
    // normals at the iso parameters so that the curve there lies at dist; the end tangents follow
    // the base's when clamped. Indices -1. A system that cannot be solved leaves the segment empty.
    void AllocOffsetIsoSegCS(DynamicArray<T>&, T dist, e_Orient side, const Base& src, const CSys<T>* cs) override
    {
        Clear();
        this->closed = false;
        BKnot<T> k;
        src.CalcKnot(k);
        const int n = src.Count(), p = k.degree, m = k.m_count - 1;
        if (n < 2 || p < 1 || p > 3 || m != n + p) return;
        const bool unclamped = k.m_array[0] != k.m_array[p] || k.m_array[m - p] != k.m_array[m];
        DynamicArray<IdxItem<T>> at;
        k.CalcIsoIdxT(at, unclamped, true);
        VectorArray<Vec3<T>, T> dirs;
        DynamicArray<T> d;
        for (int i = 0; i < at.m_count; ++i) {
            BRay<T> r;
            r.direction = V3(T(0), T(0), T(0));
            V3 tan;
            src.CalcPerpTanCS(r, tan, at.m_array[i].value, side, cs);
            dirs.Add(r.direction, at.m_count);
            d.Add(dist, at.m_count);
        }
        VectorArray<Vec4<T>, T> net;
        for (int i = 0; i < n; ++i) {
            V4 h;
            src.CalcPw(h, i);
            if (cs != nullptr) {
                V3 q;
                cs->CalcPntWorldToCs(q, h.Cartesian());
                h = V4(q.x * h.w, q.y * h.w, q.z * h.w, h.w);
            }
            net.Add(h, n);
        }
        if (dirs.m_count != at.m_count || d.m_count != at.m_count || net.m_count != n) return;
        VectorArray<Vec4<T>, T> out;
        if (!GlobalCurveAproxVn(dirs, at, k, d, net, out) || out.m_count != n) return;
        pw = static_cast<VectorArray<Vec4<T>, T>&&>(out);
        knot = static_cast<BKnot<T>&&>(k);
        this->closed = unclamped;
        FillIndices(n, -1);
        if (pnt.m_count != n) {
            Clear();
            return;
        }
        if (n >= 3 && !unclamped) {
            BRay<T> r0, r1;
            src.CalcTan(r0, at.m_array[0].value);
            src.CalcTan(r1, at.m_array[at.m_count - 1].value);
            r0.origin = CartesianCP(0);
            r1.origin = CartesianCP(n - 1);
            if (cs != nullptr) {
                const V3 d0 = r0.direction, d1 = r1.direction;
                cs->CalcVectorWorldToCs(r0.direction, d0);
                cs->CalcVectorWorldToCs(r1.direction, d1);
            }
            this->FixEndNormals(r0, r1);
        }
        RefreshBox();
    }

    // First derivative at t along the system's X and Y axes.
    void CalcDerCS(V2& d, T t, const CSys<T>* cs) const
    {
        BRay<T> r;
        CalcDer(r, t);
        d = cs != nullptr ? V2(r.direction.Dot(cs->I), r.direction.Dot(cs->J)) : V2(r.direction.x, r.direction.y);
    }

    // The velocity of the offset point at t: the base's plus dist times the derivative of its unit
    // normal on the side. Where the base's derivative vanishes, the velocity is 0.
    T CalcOffsetPntVelocityAcwCS(V2& v, T t, T dist, e_Orient side, const CSys<T>* cs) const override
    {
        Vec3<T> aders[3], ck[3];
        T wders[3];
        CurveDerivsAlg1(knot, pw.m_array, t, 2, aders, wders);
        RatCurveDerivs(aders, wders, 2, ck);
        const V3 &d1 = ck[1], &d2 = ck[2];
        const T x1 = cs != nullptr ? d1.Dot(cs->I) : d1.x, y1 = cs != nullptr ? d1.Dot(cs->J) : d1.y;
        const T x2 = cs != nullptr ? d2.Dot(cs->I) : d2.x, y2 = cs != nullptr ? d2.Dot(cs->J) : d2.y;
        const T g = x1 * x1 + y1 * y1;
        if (!(g > T(0))) {
            v = V2(T(0), T(0));
            return T(0);
        }
        const T h = std::sqrt(g), l = (x1 * x2 + y1 * y2) / h;
        const T s = side == ORIENT_ACW ? T(1) : T(-1);
        v = V2(x1 + dist * s * (l * y1 - h * y2) / g, y1 + dist * s * (h * x2 - l * x1) / g);
        return v.Length();
    }

    // The offset point at t moves the way the segment does (within 0.001 rad); a vanishing
    // velocity or derivative counts as valid.
    bool IsOffsetParamValid(T t, T dist, e_Orient side, const CSys<T>* cs) const override
    {
        V2 v, d;
        CalcOffsetPntVelocityAcwCS(v, t, dist, side, cs);
        CalcDerCS(d, t, cs);
        auto unit = [](V2& a) {
            const T zero = std::is_same_v<T, float> ? T(1e-5) : T(1e-10);
            const T l = a.Length();
            a = l > zero ? a / l : V2(T(0), T(0));
        };
        unit(v);
        unit(d);
        return v.Angle(d) < T(0.001);
    }

    bool IsOffsetSubSegValid(DynamicArray<bool>& valid, DynamicArray<T>& ts, T dist, e_Orient side,
                             const CSys<T>* cs) const override
    {
        valid.m_count = 0;
        valid.ReAlloc(ts.m_count);
        bool all = true;
        for (int j = 0; j < ts.m_count; ++j) {
            const bool ok = IsOffsetParamValid(ts.m_array[j], dist, side, cs);
            if (j < valid.m_count) valid.m_array[j] = ok;
            all = all && ok;
        }
        return all && valid.m_count == ts.m_count;
    }

    // The runs of valid samples, each border between a valid and an invalid sample bisected to
    // 1e-10 (at most 64 evaluations) and taken on its valid side.
    void CalculateValidOffsetSubIntervals(Container<DynamicArray<T>>& out, const DynamicArray<T>& ts,
                                          const DynamicArray<bool>& valid, T dist, e_Orient side,
                                          const CSys<T>* cs) const override
    {
        const int n = ts.m_count < valid.m_count ? ts.m_count : valid.m_count;
        if (n < 1) return;
        DynamicArray<T> mt;
        DynamicArray<bool> mf;
        mt.Add(ts.m_array[0], n);
        mf.Add(valid.m_array[0], n);
        for (int j = 1; j < n; ++j) {
            const bool a = valid.m_array[j - 1];
            if (a != valid.m_array[j]) {
                T lo = ts.m_array[j - 1], hi = ts.m_array[j];
                for (int evals = 0; double(hi) - double(lo) > 1e-10 && evals < 64; ++evals) {
                    const T mid = (lo + hi) * T(0.5);
                    if (IsOffsetParamValid(mid, dist, side, cs) == a) lo = mid;
                    else hi = mid;
                }
                const T border = a ? lo : hi;
                if (ts.m_array[j - 1] < border && border < ts.m_array[j]) {
                    mt.Add(border, n);
                    mf.Add(true, n);
                }
            }
            mt.Add(ts.m_array[j], n);
            mf.Add(valid.m_array[j], n);
        }
        DynamicArray<T>* run = nullptr;
        for (int j = 0; j < mt.m_count && j < mf.m_count; ++j) {
            if (!mf.m_array[j]) {
                run = nullptr;
                continue;
            }
            if (run == nullptr) {
                run = new (std::nothrow) DynamicArray<T>();
                if (run == nullptr) return;
                const int before = out.Count();
                out.Move(run, 4);
                if (out.Count() == before) return;  // the container could not grow and freed the run
            }
            run->Add(mt.m_array[j], n);
        }
    }

private:
    // A two-point segment is straight: its nearest points are the feet a line finds (a search of
    // distances alone stops where they stop differing, about the square root of its precision
    // away from the foot), at the parameter of the foot's fraction f of the chord.
    T ChordParam(T f) const
    {
        const T w0 = pw.m_array[0].w, w1 = pw.m_array[1].w;
        return StartT() + (EndT() - StartT()) * (f * w0 / (f * w0 + (T(1) - f) * w1));
    }
    bool StraightCut(DistCut<T>& cut, T f, T dist, T maxDist) const
    {
        if (!(dist <= maxDist)) {
            cut.dist = DistCut<T>::kNoDist;
            return false;
        }
        const V3 a = CartesianCP(0);
        cut.Set(a + (CartesianCP(1) - a) * f, ChordParam(f), dist);
        return true;
    }
    static T Fraction(T f) { return f < T(0) ? T(0) : (f > T(1) ? T(1) : f); }
    bool StraightPnt(DistCut<T>& cut, const V3& p, T maxDist) const
    {
        const V3 a = CartesianCP(0), d = CartesianCP(1) - a;
        const T dd = d.Dot(d);
        const T f = Fraction(dd == T(0) ? T(0) : (p - a).Dot(d) / dd);
        return StraightCut(cut, f, std::sqrt((a + d * f - p).Length2()), maxDist);
    }
    bool StraightPntAxis(DistCut<T>& cut, const V3& p, e_PAxis axis, T maxDist) const
    {
        const int u = xpaxis[axis], v = ypaxis[axis];
        const V3 a = CartesianCP(0), d = CartesianCP(1) - a;
        const T r = ((p[u] - a[u]) * d[u] + (p[v] - a[v]) * d[v]) / (d[u] * d[u] + d[v] * d[v]);
        if (std::isnan(r)) {
            cut.dist = DistCut<T>::kNoDist;
            return false;
        }
        const T f = Fraction(r);
        const V3 q = a + d * f;
        const T eu = p[u] - q[u], ev = p[v] - q[v];
        return StraightCut(cut, f, std::sqrt(eu * eu + ev * ev), maxDist);
    }
    bool StraightRay(DistCut<T>& cut, const BRay<T>& ray, T maxDist) const
    {
        const V3 a = CartesianCP(0), b = CartesianCP(1);
        return StraightCut(cut, Fraction(ray.ProjectRayToEdge(a, b)), ray.DistEdge(a, b), maxDist);
    }

    V3 CartesianCP(int i) const { return pw.m_array[i].Cartesian(); }

    static void Normalize(V3& v)
    {
        const T l = std::sqrt(v.Length2());
        if (l > T(0)) v /= l;
        else v = V3(T(0), T(0), T(0));
    }

    // Degrees 1 to 3, n + p + 1 finite non-decreasing values.
    static bool IsKnotSound(const BKnot<T>& k, int n)
    {
        if (k.degree < 1 || k.degree > 3 || n < 2 || k.m_count != n + k.degree + 1) return false;
        for (int j = 0; j < k.m_count; ++j) {
            if (!std::isfinite(k.m_array[j])) return false;
            if (j > 0 && k.m_array[j] < k.m_array[j - 1]) return false;
        }
        return k.m_array[k.degree] < k.m_array[k.m_count - k.degree - 1];
    }

    void FillIndices(int n, int value)
    {
        pnt.m_count = 0;
        pnt.ReAlloc(n);
        for (int j = 0; j < pnt.m_count; ++j) pnt.m_array[j] = value;
    }

    void Clear()
    {
        pnt = DynamicArray<int>();
        pw = VectorArray<Vec4<T>, T>();
        knot = BKnot<T>();
        arcs.Reset();
    }

    void Derivs(BRay<T>& r, T t, int d) const
    {
        Vec3<T> aders[3];
        T wders[3];
        Vec3<T> ck[3];
        CurveDerivsAlg1(knot, pw.m_array, t, d, aders, wders);
        RatCurveDerivs(aders, wders, d, ck);
        r.origin = ck[0];
        r.direction = ck[d];
    }

    void AppendPoints(Pos& out, const DynamicArray<T>& ts, int grow) const
    {
        const int g = ts.m_count > grow ? ts.m_count : (grow > 0 ? grow : 1);
        for (int k = 0; k < ts.m_count; ++k) {
            V3 q;
            CalcPnt(q, ts.m_array[k]);
            out.Add(q, g);
        }
    }

    // The pool point moves by v unless its mark is -1; then its mark becomes -1.
    static void MovePoolPnt(Points<T>& pool, int i, const V3& v)
    {
        if (i < 0) return;
        int& mark = pool.elemI.m_array[i];
        if (mark == -1) return;
        pool.pos.m_array[i] += v;
        mark = -1;
    }

    T Distance(T a, T b) const
    {
        V3 p, q;
        CalcPnt(p, a);
        CalcPnt(q, b);
        return std::sqrt((q - p).Length2());
    }

    // The curve on the knot span of t, its basis denominators inverted once: a parameter search
    // evaluates a hundred parameters of one table entry, and an entry never crosses a knot.
    class SpanCurve {
    public:
        SpanCurve(const NurbsSegment& seg, T t) : m_p(seg.knot.degree)
        {
            const int s = seg.knot.FindSpan(t);
            const T* u = seg.knot.m_array;
            m_P = seg.pw.m_array + (s - m_p);
            for (int j = 1; j <= m_p; ++j) {
                m_lo[j] = u[s + 1 - j];
                m_hi[j] = u[s + j];
                for (int r = 0; r < j; ++r) m_inv[j][r] = T(1) / (u[s + r + 1] - u[s + r + 1 - j]);
            }
        }
        void At(V3& c, T t) const
        {
            T N[4], left[4], right[4];
            N[0] = T(1);
            for (int j = 1; j <= m_p; ++j) {
                left[j] = t - m_lo[j];
                right[j] = m_hi[j] - t;
                T saved = T(0);
                for (int r = 0; r < j; ++r) {
                    const T temp = N[r] * m_inv[j][r];
                    N[r] = saved + right[r + 1] * temp;
                    saved = left[j - r] * temp;
                }
                N[j] = saved;
            }
            T x = T(0), y = T(0), z = T(0), w = T(0);
            for (int j = 0; j <= m_p; ++j) {
                x += N[j] * m_P[j].x;
                y += N[j] * m_P[j].y;
                z += N[j] * m_P[j].z;
                w += N[j] * m_P[j].w;
            }
            c = V3(x / w, y / w, z / w);
        }

    private:
        int m_p;
        const V4* m_P;
        T m_lo[4] = {}, m_hi[4] = {}, m_inv[4][4] = {};
    };

    NurbsSegArc<T>* NewArc(const V3& a, const V3& b, T t0, T t1) const
    {
        const T tm = (t0 + t1) / T(2);
        V3 m;
        CalcPnt(m, tm);
        return new (std::nothrow) NurbsSegArc<T>(a, m, b, t0, tm, t1);
    }
    bool AddArc(Container<NurbsSegArc<T>>& table, T t0, T t1, int grow) const
    {
        V3 a, b;
        CalcPnt(a, t0);
        CalcPnt(b, t1);
        NurbsSegArc<T>* e = NewArc(a, b, t0, t1);
        if (e == nullptr) return false;
        table.Move(e, grow);
        return true;
    }

    // The measure of t is |cos| (perpendicular) or |tan| (tangent) of the angle between the
    // tangent and P(t) - p, in 3D (axis -1) or in the view plane. Five fresh samples a round,
    // narrowed around the best, until the quarter step repeats.
    bool AngleSearch(DistCut<T>& cut, const V3& p, int axis, T t0, T t1, bool perp) const
    {
        if (pw.m_count < 2) return false;
        if (t0 < StartT()) t0 = StartT();
        if (t1 > EndT()) t1 = EndT();
        if (!(t0 < t1)) return false;
        const T accept = T(1e-5f);
        auto measure = [&](T t) {
            V3 tan, q;
            CalcTan(tan, t);
            CalcPnt(q, t);
            const V3 v = q - p;
            const T a = axis < 0 ? tan.Angle(v) : tan.Angle2D(v, xpaxis[axis], ypaxis[axis]);
            return perp ? T(std::fabs(std::cos(a))) : T(std::fabs(std::tan(a)));
        };
        T prev = std::numeric_limits<T>::max();
        // A bound on the rounds for parameters that never settle.
        for (int round = 0; round < 4096; ++round) {
            const T d = (t1 - t0) * T(0.25);
            T a[5] = {t0, t0 + d, T(0), T(0), t1};
            a[2] = a[1] + d;
            a[3] = a[2] + d;
            T m[5];
            int b = 0;
            for (int k = 0; k < 5; ++k) {
                m[k] = measure(a[k]);
                if (m[k] < m[b]) b = k;
            }
            if (!perp && m[b] < accept) return Accept(cut, a[b]);
            if (d == prev) return perp && m[b] < accept ? Accept(cut, a[b]) : false;
            prev = d;
            static constexpr int kLo[5] = {0, 0, 1, 2, 3}, kHi[5] = {1, 2, 3, 4, 4};
            const T lo = a[kLo[b]], hi = a[kHi[b]];
            t0 = lo;
            t1 = hi;
        }
        return false;
    }
    bool Accept(DistCut<T>& cut, T t) const
    {
        V3 q;
        CalcPnt(q, t);
        cut.Set(q, t);
        return true;
    }

    template <class Find>
    bool AllIntervals(Container<DistCut<T>>& out, Find find) const
    {
        const int n = this->closed ? pw.m_count - knot.degree : pw.m_count - 1;
        for (int c = 1; c <= n; ++c) {
            DistCut<T> cut;
            if (find(cut, knot.IsoT(c - 1, this->closed), knot.IsoT(c, this->closed)) && cut.point)
                out.Move(new (std::nothrow) DistCut<T>(cut), n);
        }
        return out.Count() > 0;
    }

    // The bracket search over the iso intervals (each divided div times); make makes one sample.
    template <class Make>
    bool Search(DistCut<T>& cut, int div, T precision, Make make) const
    {
        cut.dist = DistCut<T>::kNoDist;
        if (pw.m_count < 2) return false;
        const int p = knot.degree, K = knot.m_count;
        const bool unclamped = knot.m_array[0] != knot.m_array[p] || knot.m_array[K - 1 - p] != knot.m_array[K - 1];
        DynamicArray<T> ts;
        knot.CalcIsoT(ts, div, unclamped, false);
        if (ts.m_count < 2) return false;
        Container<typename Iterator<T>::Samples> brackets;
        for (int k = 0; k + 1 < ts.m_count; ++k) {
            typename Iterator<T>::Samples* s = new (std::nothrow) typename Iterator<T>::Samples();
            if (s == nullptr) return false;
            brackets.Move(s, ts.m_count - 1);
            for (int j = 0; j < 5; ++j) {
                IterPosDistFunctor<T>* f = make();
                if (f == nullptr) return false;
                s->Move(f, 5);
            }
            if (s->Count() != 5) return false;
        }
        if (brackets.Count() != ts.m_count - 1 || !Iterator<T>::Iterate5PntMin(brackets, ts, 64, precision))
            return false;
        const IterPosDistFunctor<T>& m = Iterator<T>::F(*brackets[0], 2);
        cut.Set(m.pos, m.t, m.dist);
        return true;
    }

    template <class F>
    int FindArcSpan(T v, F key) const
    {
        const int n = arcs.Count();
        if (n == 0) return -1;
        if (v >= key(*arcs.m_array[n - 1])) return n - 1;
        if (v < key(*arcs.m_array[0])) return -1;
        int lo = 0, hi = n - 1;
        for (;;) {
            const int mid = (lo + hi) / 2;
            if (key(*arcs.m_array[mid]) > v) hi = mid;
            else if (v >= key(*arcs.m_array[mid + 1])) lo = mid;
            else return mid;
        }
    }

    // A copy with every control point mapped (weights kept), knots and closed flag copied, id -1,
    // box invalid; indices kept or -1.
    template <class F>
    NurbsSegment* Mapped(F f, bool keepPnt) const
    {
        NurbsSegment* s = new (std::nothrow) NurbsSegment();
        if (s == nullptr) return nullptr;
        const int n = pw.m_count;
        s->pw.ReAlloc(n);
        s->knot = knot;
        if (keepPnt) s->pnt = pnt;
        else s->FillIndices(n, -1);
        if (s->pw.m_count != n || s->pnt.m_count != n || s->knot.m_count != knot.m_count) {
            delete s;
            return nullptr;
        }
        for (int j = 0; j < n; ++j) {
            const T w = pw.m_array[j].w;
            const V3 q = f(CartesianCP(j));
            s->pw.m_array[j] = V4(q.x * w, q.y * w, q.z * w, w);
        }
        s->closed = this->closed;
        return s;
    }
};

#include "core/curves/NurbsBuilders.h"
#include "core/curves/NurbsSegmentDivision.h"

// Made once for float and double, in Instances.cpp, with the members of NurbsBuilders.h and
// NurbsSegmentDivision.h; including files do not make them again.
#define KALDO_NURBS_SEGMENT_EXTERN(T) extern template class NurbsSegment<T>;
KALDO_NURBS_SEGMENT_EXTERN(float)
KALDO_NURBS_SEGMENT_EXTERN(double)
#undef KALDO_NURBS_SEGMENT_EXTERN
