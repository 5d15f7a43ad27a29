#pragma once
// Division, cropping, kinks, knot insertion, degree elevation and unification of NURBS segments,
// and singular segments. The structural operations keep the shape and the parametrisation; a
// control point that refinement or elevation blends from old ones gets pool index -1, one that
// survives keeps its index. A kink is a knot of multiplicity degree + 1: there the segment falls
// apart into pieces whose end control points coincide.

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "core/curves/CurveArrays.h"
#include "core/curves/CurveFit.h"
#include "core/curves/NurbsSegment.h"

namespace nurbs_division {

// Keeps items s .. e - 1, moved to the front.
template <class A>
void KeepRange(A& a, int s, int e)
{
    if (s > 0) std::copy(a.m_array + s, a.m_array + e, a.m_array);
    a.m_count = e - s;
}

// The cubic Bezier from r0's point to r1's point through p1 and p2 (AllocIsoBezier); null when it
// cannot be made.
template <class T>
NurbsSegment<T>* NewIsoBezier(const BRay<T>& r0, const Vec3<T>& p1, const Vec3<T>& p2, const BRay<T>& r1)
{
    NurbsSegment<T>* s = new (std::nothrow) NurbsSegment<T>();
    if (s == nullptr) return nullptr;
    s->AllocIsoBezier(r0, p1, p2, r1);
    if (s->pw.m_count != 4 || s->pnt.m_count != 4) {
        delete s;
        return nullptr;
    }
    return s;
}

// A new segment of degree p on the n control points pw with pool indices pnt and the n + p + 1
// knots, taking id where it is not negative; nullptr when an allocation fails.
template <class T>
NurbsSegment<T>* NewPiece(const Vec4<T>* pw, const int* pnt, int n, const T* knots, int p, int id)
{
    NurbsSegment<T>* q = new (std::nothrow) NurbsSegment<T>();
    if (q == nullptr) return nullptr;
    const int nk = n + p + 1;
    q->pw.ReAllocMem(n);
    q->pnt.ReAllocMem(n);
    q->knot.ReAllocMem(nk);
    for (int j = 0; j < n; ++j) {
        q->pw.Add(pw[j], n);
        q->pnt.Add(pnt[j], n);
    }
    for (int j = 0; j < nk; ++j) q->knot.Add(knots[j], nk);
    q->knot.degree = p;
    if (q->pw.m_count != n || q->pnt.m_count != n || q->knot.m_count != nk) {
        delete q;
        return nullptr;
    }
    if (id >= 0) q->id = id;
    q->RefreshBox();
    return q;
}

// An empty segment for a structural operation's result: unless bare it takes src's id (where not
// negative) and src's box where that is valid.
template <class T>
NurbsSegment<T>* NewResult(const NurbsSegment<T>& src, bool bare)
{
    NurbsSegment<T>* s = new (std::nothrow) NurbsSegment<T>();
    if (s == nullptr || bare) return s;
    if (src.id >= 0) s->id = src.id;
    if (src.box.IsValid()) {
        s->box.min = src.box.min;
        s->box.max = src.box.max;
        s->box.set = true;
    }
    return s;
}

// The number of knots below v at the start (above v at the end, with end); -1 unless the p + 1
// knots next to them all equal v.
template <class T>
int OutsideKnots(const BKnot<T>& U, T v, bool end)
{
    const int K = U.m_count, p = U.degree;
    int j = 0;
    if (!end)
        while (j < K && U.m_array[j] < v) ++j;
    else
        while (j < K && U.m_array[K - 1 - j] > v) ++j;
    if (j + p + 1 > K) return -1;
    for (int k = 0; k <= p; ++k)
        if (U.m_array[end ? K - 1 - j - k : j + k] != v) return -1;
    return j;
}

}  // namespace nurbs_division

template <class T>
void NurbsSegment<T>::Divide(Container<Base>& out, const Container<DistCut<T>>& cuts, e_SegDivType type) const
{
    if (IsLine()) DivideLine(out, cuts);
    else DivideCurve(out, cuts, type);
}

template <class T>
void NurbsSegment<T>::DivideLine(Container<Base>& out, const Container<DistCut<T>>& cuts) const
{
    const int k = cuts.Count();
    if (k == 0 || pw.m_count != 2) {
        if (Base* c = Clone()) out.Move(c, 1);
        return;
    }
    const int cap = 2 * k + 2;
    DynamicArray<int> idx;
    VectorArray<V4, T> pts;
    DynamicArray<T> ts;
    idx.ReAllocMem(cap);
    pts.ReAllocMem(cap);
    ts.ReAllocMem(cap);
    const T a = StartT(), b = EndT();
    idx.Add(pnt.m_array[0], cap);
    pts.Add(pw.m_array[0], cap);
    ts.Add(a, cap);
    for (int j = 0; j < k; ++j) {
        const DistCut<T>* c = cuts[j];
        if (c == nullptr || (j == 0 && c->t == a) || (j == k - 1 && c->t == b)) continue;
        V3 q;
        if (c->point) q = *c->point;
        else CalcPnt(q, c->t);
        idx.Add(c->LinkIndex(), cap);
        pts.Add(V4(q.x, q.y, q.z, T(1)), cap);
        ts.Add(c->t, cap);
    }
    idx.Add(pnt.m_array[1], cap);
    pts.Add(pw.m_array[1], cap);
    ts.Add(b, cap);
    if (idx.m_count != ts.m_count || pts.m_count != ts.m_count) return;
    for (int j = 0; j + 1 < ts.m_count; ++j) {
        const T u[4] = {ts.m_array[j], ts.m_array[j], ts.m_array[j + 1], ts.m_array[j + 1]};
        NurbsSegment* s = nurbs_division::NewPiece(pts.m_array + j, idx.m_array + j, 2, u, 1, this->id);
        if (s == nullptr) return;
        out.Move(s, ts.m_count - 1);
    }
}

template <class T>
void NurbsSegment<T>::DivideCurve(Container<Base>& out, const Container<DistCut<T>>& cuts, e_SegDivType type) const
{
    const int k = cuts.Count();
    if (k == 0 || pw.m_count < 2) {
        if (Base* c = Clone()) out.Move(c, 1);
        return;
    }
    for (int j = 0; j < k; ++j)
        if (cuts[j] == nullptr) return;
    const int first = out.Count();
    if (type == SEGDIV_EXACT) {
        DynamicArray<T> ts;
        for (int j = 0; j < k; ++j) ts.Add(cuts[j]->t, k);
        NurbsSegment* c = InsertKinksClone(ts);
        if (c == nullptr) {
            if (Base* d = Clone()) out.Move(d, 1);
            return;
        }
        c->ExplodeKinks(out);
        delete c;
        // A piece boundary at a cut parameter carries the cut's point index on both sides (the
        // first in list order among equal parameters).
        DynamicArray<int> order;
        for (int j = 0; j < k; ++j)
            if (std::isfinite(cuts[j]->t)) order.Add(j, k);
        std::stable_sort(order.m_array, order.m_array + order.m_count,
                         [&](int x, int y) { return cuts[x]->t < cuts[y]->t; });
        DynamicArray<T> sorted;
        for (int j = 0; j < order.m_count; ++j) sorted.Add(cuts[order.m_array[j]]->t, order.m_count);
        if (sorted.m_count != order.m_count) return;
        for (int i = first; i + 1 < out.Count(); ++i) {
            Base& pa = *out[i];
            Base& pb = *out[i + 1];
            int at = sorted.FindBinTree(pa.EndT());
            if (at < 0) continue;
            while (at > 0 && sorted.m_array[at - 1] == sorted.m_array[at]) --at;
            const int v = cuts[order.m_array[at]]->LinkIndex();
            pa[pa.Count() - 1] = v;
            pb[0] = v;
        }
        return;
    }
    if (type != SEGDIV_BEZIER) return;
    // One cubic Bezier per interval; boundary j is cut j, whose point index both neighbours take;
    // the outer ends take the segment's end indices where it is clamped (its end control point
    // lies on it there).
    DynamicArray<T> ts;
    ts.Add(StartT(), k + 2);
    for (int j = 0; j < k; ++j) ts.Add(cuts[j]->t, k + 2);
    ts.Add(EndT(), k + 2);
    DynamicArray<BRay<T>> rays;
    rays.ReAlloc(ts.m_count);
    if (ts.m_count != k + 2 || rays.m_count != k + 2) return;
    for (int j = 0; j < ts.m_count; ++j) CalcTan(rays.m_array[j], ts.m_array[j]);
    const int startIdx = knot.IsClampedStart() ? pnt.m_array[0] : -1;
    const int endIdx = knot.IsClampedEnd() ? pnt.m_array[pnt.m_count - 1] : -1;
    for (int j = 0; j + 1 < ts.m_count; ++j) {
        const T a = ts.m_array[j], d = (ts.m_array[j + 1] - a) / T(3);
        V3 p1, p2;
        CalcPnt(p1, a + d);
        CalcPnt(p2, a + d * T(2));
        NurbsSegment* s = nurbs_division::NewIsoBezier(rays.m_array[j], p1, p2, rays.m_array[j + 1]);
        if (s == nullptr) return;
        s->pnt.m_array[0] = j == 0 ? startIdx : cuts[j - 1]->LinkIndex();
        s->pnt.m_array[3] = j == k ? endIdx : cuts[j]->LinkIndex();
        if (this->id >= 0) s->id = this->id;
        out.Move(s, k + 1);
    }
}

template <class T>
void NurbsSegment<T>::ExplodeKinks(Container<Base>& out) const
{
    const int p = knot.degree;
    DynamicArray<int> starts;
    ArrayFindChunksSorted(knot, starts, p + 1);
    if (starts.m_count < 2) return;
    for (int i = 0; i + 1 < starts.m_count; ++i) {
        const int s = starts.m_array[i], e = starts.m_array[i + 1];
        if (e > pw.m_count || e > pnt.m_count || e + p >= knot.m_count) return;
        NurbsSegment* q =
            nurbs_division::NewPiece(pw.m_array + s, pnt.m_array + s, e - s, knot.m_array + s, p, this->id);
        if (q == nullptr) return;
        out.Move(q, starts.m_count - 1);
    }
}

// Only parameters strictly inside the range are raised (the ends are clamped by the clamping
// copies); they are taken in ascending order.
template <class T>
NurbsSegment<T>* NurbsSegment<T>::InsertKinksClone(const DynamicArray<T>& ts) const
{
    if (pw.m_count < 3 || ts.m_count == 0) return nullptr;
    const T a = StartT(), b = EndT();
    DynamicArray<T> in;
    for (int j = 0; j < ts.m_count; ++j)
        if (ts.m_array[j] > a && ts.m_array[j] < b) in.Add(ts.m_array[j], ts.m_count);
    std::sort(in.m_array, in.m_array + in.m_count);
    KnotInsert<T> ins;
    ins.AddKinks(knot, in);
    return InsertKnotsClone(ins, false);
}

// A list with a value outside the range (or NaN), or one that would raise a knot beyond
// multiplicity degree + 1, gives null.
template <class T>
NurbsSegment<T>* NurbsSegment<T>::InsertKnotsClone(const KnotInsert<T>& ins, bool bare) const
{
    if (ins.m_count == 0 || pw.m_count < 2) return nullptr;
    const T a = StartT(), b = EndT();
    DynamicArray<T> X(ins);
    if (X.m_count != ins.m_count) return nullptr;
    for (int j = 0; j < X.m_count; ++j)
        if (!(X.m_array[j] >= a && X.m_array[j] <= b)) return nullptr;
    std::sort(X.m_array, X.m_array + X.m_count);
    for (int j = 0, run = 1; j < X.m_count; ++j, ++run) {
        if (j > 0 && X.m_array[j] != X.m_array[j - 1]) run = 1;
        if (knot.CalcKinkTOrder(X.m_array[j]) + run > knot.degree + 1) return nullptr;
    }
    NurbsSegment* s = nurbs_division::NewResult(*this, bare);
    if (s == nullptr) return nullptr;
    if (!RefineKnotCurvSeg(knot, pw, pnt, X, s->knot, s->pw, s->pnt)) {
        delete s;
        return nullptr;
    }
    // The clamping copies make the range ends full kinks; what lies outside them goes.
    if (ins.clampStart) {
        const int j = nurbs_division::OutsideKnots(s->knot, a, false);
        if (j < 0 || j >= s->pw.m_count) {
            delete s;
            return nullptr;
        }
        nurbs_division::KeepRange(s->knot, j, s->knot.m_count);
        nurbs_division::KeepRange(s->pw, j, s->pw.m_count);
        nurbs_division::KeepRange(s->pnt, j, s->pnt.m_count);
    }
    if (ins.clampEnd) {
        const int j = nurbs_division::OutsideKnots(s->knot, b, true);
        if (j < 0 || j >= s->pw.m_count) {
            delete s;
            return nullptr;
        }
        s->knot.m_count -= j;
        s->pw.m_count -= j;
        s->pnt.m_count -= j;
    }
    return s;
}

template <class T>
bool NurbsSegment<T>::InsertKnots(const KnotInsert<T>& ins)
{
    NurbsSegment* c = InsertKnotsClone(ins, true);
    if (c == nullptr) return false;
    SwapPntPwU(*c);
    delete c;
    return true;
}

// Elevation needs a vector clamped at both ends; a periodic segment keeps its degree. Every
// knot of multiplicity m gets m + degree - p; indices are -1 but at the ends and at kinks.
template <class T>
NurbsSegment<T>* NurbsSegment<T>::DegreeElevateClone(int degree, bool bare) const
{
    if (pw.m_count < 2 || knot.degree >= degree || !knot.IsClamped()) return nullptr;
    NurbsSegment* s = nurbs_division::NewResult(*this, bare);
    if (s == nullptr) return nullptr;
    // Kinks part the segment into pieces that are raised one by one; the curve passes through the
    // control points at the piece ends, which keep their indices.
    const int p = knot.degree;
    DynamicArray<int> starts;
    ArrayFindChunksSorted(knot, starts, p + 1);
    const int pieces = starts.m_count - 1;
    if (pieces < 1 || starts.m_array[0] != 0 || starts.m_array[pieces] != pw.m_count) {
        delete s;
        return nullptr;
    }
    if (pieces == 1) {
        if (!DegreeElevateCurve(knot, pw, degree, s->knot, s->pw) || s->pw.m_count < 2) {
            delete s;
            return nullptr;
        }
        s->FillIndices(s->pw.m_count, -1);
        if (s->pnt.m_count != s->pw.m_count) {
            delete s;
            return nullptr;
        }
        s->pnt.m_array[0] = pnt.m_array[0];
        s->pnt.m_array[s->pnt.m_count - 1] = pnt.m_array[pnt.m_count - 1];
        return s;
    }
    s->knot.degree = degree;
    for (int i = 0; i < pieces; ++i) {
        const int a = starts.m_array[i], e = starts.m_array[i + 1];
        BKnot<T> U, Uh;
        VectorArray<Vec4<T>, T> P, Q;
        U.degree = p;
        for (int j = a; j <= e + p; ++j) U.Add(knot.m_array[j], e - a + p + 1);
        for (int j = a; j < e; ++j) P.Add(pw.m_array[j], e - a);
        const int at = s->pnt.m_count;
        if (U.m_count != e - a + p + 1 || P.m_count != e - a || !DegreeElevateCurve(U, P, degree, Uh, Q)) {
            delete s;
            return nullptr;
        }
        for (int j = i == 0 ? 0 : degree + 1; j < Uh.m_count; ++j) s->knot.Add(Uh.m_array[j], Uh.m_count);
        for (int j = 0; j < Q.m_count; ++j) {
            s->pw.Add(Q.m_array[j], Q.m_count);
            s->pnt.Add(-1, Q.m_count);
        }
        if (s->pnt.m_count != at + Q.m_count || s->pw.m_count != s->pnt.m_count || Q.m_count < 2) {
            delete s;
            return nullptr;
        }
        s->pnt.m_array[at] = pnt.m_array[a];
        s->pnt.m_array[s->pnt.m_count - 1] = pnt.m_array[e - 1];
    }
    if (s->knot.m_count != s->pw.m_count + degree + 1) {
        delete s;
        return nullptr;
    }
    return s;
}

template <class T>
bool NurbsSegment<T>::DegreeElevate(int degree)
{
    NurbsSegment* c = DegreeElevateClone(degree, true);
    if (c == nullptr) return false;
    SwapPntPwU(*c);
    delete c;
    return true;
}

template <class T>
void NurbsSegment<T>::SwapPntPwU(NurbsSegment& o)
{
    std::swap(pnt, o.pnt);
    std::swap(pw, o.pw);
    std::swap(knot, o.knot);
}

// Lines become two-point NURBS segments (indices -1), other kinds NURBS copies; nothing changes
// unless one NURBS segment is among them, or when a conversion cannot be had.
template <class T>
void NurbsSegment<T>::Unify(Container<Base>& segs)
{
    const int n = segs.Count();
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const Base* b = segs[i];
        if (b == nullptr) return;
        if (!b->IsLSEG() && b->IsNSEG()) any = true;
    }
    if (!any) return;
    DynamicArray<NurbsSegment*> fresh;
    fresh.ReAlloc(n);
    Container<NurbsSegment> work;
    work.ReAllocMem(n);
    if (fresh.m_count != n || work.Capacity() < n) return;
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        Base* b = segs[i];
        fresh.m_array[i] = nullptr;
        if (!b->IsLSEG() && b->IsNSEG()) continue;
        NurbsSegment* s = nullptr;
        if (b->IsLSEG()) {
            s = new (std::nothrow) NurbsSegment(b->StartCP(), b->EndCP());
        } else if ((s = new (std::nothrow) NurbsSegment()) != nullptr) {
            s->Copy(*b, false);
        }
        if (s == nullptr || s->pw.m_count < 2) {
            delete s;
            ok = false;
            break;
        }
        fresh.m_array[i] = s;
    }
    if (!ok) {
        for (int i = 0; i < n; ++i) delete fresh.m_array[i];
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (fresh.m_array[i] != nullptr) {
            delete segs.m_array[i];
            segs.m_array[i] = fresh.m_array[i];
        }
        work.Move(static_cast<NurbsSegment*>(segs.m_array[i]), n);
    }
    bool unchanged = true;
    UnifyKnots(work, unchanged);
    work.m_count = 0;  // the caller's list owns them
}

template <class T>
void NurbsSegment<T>::UnifyKnots(Container<NurbsSegment>& segs, bool& unchanged)
{
    const int n = segs.Count();
    if (n == 0) return;
    int top = 0;
    for (int i = 0; i < n; ++i) {
        const NurbsSegment* s = segs[i];
        if (s == nullptr || s->pw.m_count < 2 || s->knot.m_count < 4) return;
        top = std::max(top, s->knot.degree);
    }
    // A segment that cannot be raised (periodic) stays at its degree.
    for (int i = 0; i < n; ++i)
        if (segs[i]->knot.degree < top && !segs[i]->DegreeElevate(top)) unchanged = false;
    NurbsSegment& f = *segs[0];
    const T a = f.StartT(), b = f.EndT();
    for (int m = 1; m < n; ++m) segs[m]->knot.ScaleParamRange(a, b);
    for (int m = 1; m < n; ++m) {
        KnotInsert<T> ins;
        if (ins.AddKnot(f.knot, segs[m]->knot) > 0 && f.InsertKnots(ins)) unchanged = false;
    }
    for (int m = 1; m < n; ++m) {
        KnotInsert<T> ins;
        if (ins.AddKnot(segs[m]->knot, f.knot) > 0 && segs[m]->InsertKnots(ins)) unchanged = false;
    }
    for (int m = 1; m < n; ++m) segs[m]->knot.RoundNumErr(f.knot, T(1e-10));
}

template <class T>
void NurbsSegment<T>::AllocSingular(const Pos& pos, int index, const BKnot<T>& k)
{
    const int n = k.m_count - k.degree - 1;
    if (index < 0 || index >= pos.m_count || n < 1) return;
    const V3 P = pos.m_array[index];
    FillIndices(n, index);
    pw.m_count = 0;
    for (int j = 0; j < n; ++j) pw.Add(V4(P.x, P.y, P.z, T(1)), n);
    knot = k;
    if (pnt.m_count != n || pw.m_count != n || knot.m_count != k.m_count) {
        Clear();
        return;
    }
    knot.degree = k.degree;
    this->box.min = this->box.max = P;
    this->box.set = true;
}

template <class T>
BaseSegment<T>* NurbsSegment<T>::CloneSingular(const Pos& pos, int i) const
{
    NurbsSegment* s = new (std::nothrow) NurbsSegment();
    if (s == nullptr) return nullptr;
    s->AllocSingular(pos, i, knot);
    if (s->pw.m_count == 0) {
        delete s;
        return nullptr;
    }
    if (this->id >= 0) s->id = this->id;
    return s;
}

// The kinks at t0 and t1 are inserted and the chunks from the one that starts at t0 to the one
// that ends at t1 are kept, kinks the segment already had between them included. Between two
// values that already are kinks (or range ends) nothing is inserted and a copy is cut down.
template <class T>
BaseSegment<T>* NurbsSegment<T>::Crop(T t0, T t1) const
{
    if (!(t0 < t1) || !IsCurve()) return nullptr;
    const T a = StartT(), b = EndT();
    if (t0 < a) t0 = a;
    if (t1 > b) t1 = b;
    if (!(t0 < t1)) return nullptr;
    DynamicArray<T> ts;
    ts.Add(t0, 2);
    ts.Add(t1, 2);
    NurbsSegment* c = InsertKinksClone(ts);
    if (c == nullptr) {
        if (t0 == a && t1 == b) return nullptr;
        c = new (std::nothrow) NurbsSegment(*this, false);
        if (c == nullptr) return nullptr;
        c->closed = false;
    }
    const int p = c->knot.degree;
    DynamicArray<int> starts;
    ArrayFindChunksSorted(c->knot, starts, p + 1);
    int s = -1, e = -1;
    for (int i = 0; i < starts.m_count; ++i) {
        const T v = c->knot.m_array[starts.m_array[i]];
        if (v == t0) s = starts.m_array[i];
        else if (s >= 0 && v == t1) {
            e = starts.m_array[i];
            break;
        }
    }
    if (s < 0 || e <= s || e > c->pw.m_count || e + p >= c->knot.m_count) {
        delete c;
        return nullptr;
    }
    nurbs_division::KeepRange(c->knot, s, e + p + 1);
    nurbs_division::KeepRange(c->pw, s, e);
    nurbs_division::KeepRange(c->pnt, s, e);
    c->RefreshBox();
    return c;
}
