#pragma once
// The cut record of one segment: its cuts in increasing parameter and the scratch bubbles of the
// plane intersection. Two segments are intersected range by range: the bubbles of both ranges are
// halved until one is smaller than the tolerance, pieces that touch nothing of the other side are
// dropped after every halving, and the surviving pieces are refined by alternating nearest-point
// projections; pieces that pass within the tolerance without crossing are cut at their nearest
// points. Each crossing becomes a cut on both records, the two cuts sharing one Index record
// that the caller's list owns.
//
// Every intersection works in the plane of an orthographic view (axis 0 to 5); any other axis
// records nothing and counts nothing.

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "core/cell/model/Synapser.h"
#include "core/curves/BBubble.h"
#include "core/curves/BaseSegment.h"
#include "core/curves/DistCut.h"
#include "core/curves/Iterator.h"
#include "core/curves/LineSegment.h"
#include "core/curves/Range.h"
#include "core/curves/SegmentGeometry.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"

// The lines a0a1 and b0b1 meet in the plane of axis at the fractions s, u (snapped to 0 and 1
// within tol over the chord lengths), mapped into rA and rB as sA and sB; true when both lie in
// their ranges. Parallel lines fail the range test.
template <class T>
bool intersectLinesAxis_roundEnds(T& sA, T& sB, const Vec3<T>& a0, const Vec3<T>& a1, const Vec3<T>& b0,
                                  const Vec3<T>& b1, const Range<T>& rA, const Range<T>& rB, T tol, e_PAxis axis);

template <class T>
class CutSegment {
public:
    using V3 = Vec3<T>;
    using Bubbles = Container<Bubble2Pnt<T>>;

    const BaseSegment<T>* seg;
    DynamicArray<Range<T>> ranges;
    Container<DistCut<T>> cuts;
    Container<Bubbles> bubbles;
    DynamicArray<T> minRadius;

    explicit CutSegment(const BaseSegment<T>& s) : seg(&s) { Alloc(); }
    // Also rebuilds the segment's own bubble from its box when it was built for another view.
    CutSegment(BaseSegment<T>& s, e_PAxis axis) : seg(&s)
    {
        Alloc();
        if (s.bubble.axis != axis && IsViewAxis(axis) && s.box.IsValid()) s.bubble.SetBox(s.box, axis);
    }
    CutSegment(const CutSegment&) = delete;
    CutSegment& operator=(const CutSegment&) = delete;
    virtual ~CutSegment() = default;

    void Alloc();

    void AddCutRaw(const DistCut<T>& c, int grow) { cuts.Move(new (std::nothrow) DistCut<T>(c), grow); }
    void AddCutRaw(T t, int grow)
    {
        DistCut<T>* c = new (std::nothrow) DistCut<T>();
        if (c != nullptr) c->t = t;
        cuts.Move(c, grow);
    }
    // Records c: onto the segment's start or end when within tol there, merged into an earlier cut
    // within tol and 1e-4 in parameter, else a copy inserted in parameter order. Returns the index
    // of the cut that stands for c, -1 when memory ran out.
    int AddCutThresh(const DistCut<T>& c, T tol);
    int AddCutThresh(T t, T tol);

    void InitializeBubles2D(int i, e_PAxis axis);
    void DivideBubbles(int i, e_PAxis axis);
    void ReduceBubbles(CutSegment& other, int i, int k);
    void SortBubbles(int i, e_PAxis axis);

    int IntersectSeg2D(Container<Index>& out, CutSegment& other, bool sameCurve, e_PAxis axis, T tol);
    int IntersectLineSeg2D(Container<Index>& out, CutSegment& other, bool sameCurve, e_PAxis axis, T tol);
    int IntersectCurSeg2D(Container<Index>& out, CutSegment& other, bool sameCurve, e_PAxis axis, T tol);
    int IntersectCurSegRange2D(Container<Index>& out, CutSegment& other, bool sameCurve, int i, int k, e_PAxis axis,
                               T tol);
    // Does the ray first meet this segment with the origin on the side orient asks (-1: any side)?
    // hit gets the crossing nearest to the origin. The record keeps no cut of the test.
    bool IntersectRay2D(V3& hit, BRay<T>& ray, e_Orient orient, e_PAxis axis, T tol);
    // Removes this record's first cut when it repeats prev's end cut, else its last cut when it
    // repeats next's start cut; true when one was removed.
    bool ReduceDupliciteStartEndCuts(CutSegment* prev, CutSegment* next);

    static bool IsPlaneAxis(e_PAxis axis) { return axis >= PAXIS_X && axis <= PAXIS_NZ; }
    static bool IsViewAxis(e_PAxis axis) { return axis >= PAXIS_X && axis <= PAXIS_NONE; }

    // Upper bound of the halving rounds of one range pair: pieces stop shrinking long before.
    static constexpr int kMaxHalvings = 256;
    // Halving stops once either range holds more pieces than this.
    static constexpr int kMaxPieces = 1024;

private:
    // Deletes the pieces of list that touch no piece of side (the last piece moving into the slot).
    static void KeepTouching(Bubbles& list, const Bubbles& side);
    // p.CalcDist2D(q) <= 0, without the root when the squares are clear of the boundary.
    static bool Touch(const Bubble2Pnt<T>& p, const Bubble2Pnt<T>& q)
    {
        const int x = xpaxis[p.axis], y = ypaxis[p.axis];
        const T dx = p.center[x] - q.center[x], dy = p.center[y] - q.center[y];
        const T d2 = dx * dx + dy * dy, r = p.radius + q.radius, r2 = r * r;
        if (r2 >= T(1e-30)) {
            if (d2 > r2 * T(1.0001)) return false;
            if (d2 < r2 * T(0.9999)) return true;
        }
        return p.CalcDist2D(q) <= T(0);
    }
    bool PairPieces(Container<Index>& out, CutSegment& other, const Bubble2Pnt<T>& a, const Bubble2Pnt<T>& b,
                    const V3* joint, e_PAxis axis, T tol);
    bool Refine(Container<Index>& out, CutSegment& other, T a0, T a1, T b0, T b1, T sA, T sB, const V3* joint,
                e_PAxis axis, T tol);
    // Pieces whose chords do not cross: a cut at the nearest points when the curves pass within
    // tol of each other there.
    bool NearMiss(Container<Index>& out, CutSegment& other, const Bubble2Pnt<T>& a, const Bubble2Pnt<T>& b,
                  const V3* joint, e_PAxis axis, T tol);
    void Record(Container<Index>& out, CutSegment& other, T sA, const V3& pA, T sB, const V3& pB, e_PAxis axis, T tol);
    // Newton steps on A(sA) = B(sB) in the plane with the chord slopes of [a0, a1] and [b0, b1],
    // from sA, sB; true when they settled inside both ranges. rho: the squared cosine of the angle
    // of the chords, the factor by which a projection pass approaches the crossing; speed: the
    // ratio of the chord slopes, B's to A's.
    static bool SolveCrossing(const BaseSegment<T>& A, const BaseSegment<T>& B, T a0, T a1, T b0, T b1, T& sA, T& sB,
                              T& rho, T& speed, e_PAxis axis);
    // Would passes that approach s from now by at most the factor rho each end at s, to the last
    // bits, within the given number of passes?
    static bool WithinPasses(T now, T s, T rho, int passes);
    static void Link(Container<Index>& out, DistCut<T>& a, DistCut<T>& b);
    static bool NearAll(const V3& a, const V3& b, T tol)
    {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
    }
    static T Dist2D(const V3& a, const V3& b, e_PAxis axis)
    {
        const T dx = a[xpaxis[axis]] - b[xpaxis[axis]], dy = a[ypaxis[axis]] - b[ypaxis[axis]];
        return std::sqrt(dx * dx + dy * dy);
    }
    bool IsRange(int i) const { return i >= 0 && i < ranges.m_count && i < bubbles.Count() && i < minRadius.m_count; }
};

// ---- implementation ----

template <class T>
bool intersectLinesAxis_roundEnds(T& sA, T& sB, const Vec3<T>& a0, const Vec3<T>& a1, const Vec3<T>& b0,
                                  const Vec3<T>& b1, const Range<T>& rA, const Range<T>& rB, T tol, e_PAxis axis)
{
    if (axis < PAXIS_X || axis > PAXIS_NONE) return false;
    const int x = xpaxis[axis], y = ypaxis[axis];
    const Vec3<T> dA = a1 - a0, dB = b1 - b0, w = b0 - a0;
    auto cross = [x, y](const Vec3<T>& p, const Vec3<T>& q) { return p[x] * q[y] - p[y] * q[x]; };
    const T den = cross(dA, dB);
    T s = cross(w, dB) / den;
    T u = cross(w, dA) / den;
    const T eA = tol / std::sqrt(dA.Length2()), eB = tol / std::sqrt(dB.Length2());
    if (-eA < s && s < eA) s = T(0);
    if (T(1) - eA < s && s < T(1) + eA) s = T(1);
    if (-eB < u && u < eB) u = T(0);
    if (T(1) - eB < u && u < T(1) + eB) u = T(1);
    sA = rA.start + (rA.end - rA.start) * s;
    sB = rB.start + (rB.end - rB.start) * u;
    return rA.start <= sA && sA <= rA.end && rB.start <= sB && sB <= rB.end;
}

template <class T>
void CutSegment<T>::Alloc()
{
    ranges.m_count = 0;
    seg->CalcIsoRangesT(ranges, false);
    bubbles.Reset();
    minRadius.m_count = 0;
    const int n = ranges.m_count;
    if (n <= 0) return;
    minRadius.ReAlloc(n);
    for (int i = 0; i < minRadius.m_count; ++i) minRadius.m_array[i] = std::numeric_limits<T>::max();
    for (int i = 0; i < n; ++i) bubbles.Move(new (std::nothrow) Bubbles(), n);
}

template <class T>
int CutSegment<T>::AddCutThresh(const DistCut<T>& c, T tol)
{
    V3 P;
    if (c.point) P = *c.point;
    else seg->CalcPnt(P, c.t);
    const int before = cuts.Count();
    const T t0 = seg->StartT(), t1 = seg->EndT();
    V3 S;
    seg->CalcPnt(S, t0);
    if (NearAll(S, P, tol)) {
        if (before > 0 && cuts[0]->t == t0) return 0;
        cuts.Include(new (std::nothrow) DistCut<T>(S, t0), 0, 16);
        return cuts.Count() > before ? 0 : -1;
    }
    V3 E;
    seg->CalcPnt(E, t1);
    if (NearAll(E, P, tol)) {
        if (before > 0 && cuts[before - 1]->t == t1) return before - 1;
        cuts.Move(new (std::nothrow) DistCut<T>(E, t1), 16);
        return cuts.Count() > before ? before : -1;
    }
    int at = 0;
    for (int j = 0; j < before; ++j) {
        const DistCut<T>& e = *cuts[j];
        if (e.point && NearAll(*e.point, P, tol) && std::fabs(e.t - c.t) < T(1e-4)) return j;
        if (e.t < c.t) at = j + 1;
    }
    DistCut<T>* copy = new (std::nothrow) DistCut<T>(c);
    if (copy != nullptr && !copy->point) copy->point.SetObj(new (std::nothrow) V3(P));
    cuts.Include(copy, at, 16);
    return cuts.Count() > before ? at : -1;
}

template <class T>
int CutSegment<T>::AddCutThresh(T t, T tol)
{
    V3 p;
    seg->CalcPnt(p, t);
    const DistCut<T> c(p, t);
    return AddCutThresh(c, tol);
}

template <class T>
void CutSegment<T>::InitializeBubles2D(int i, e_PAxis axis)
{
    if (!IsRange(i) || !IsViewAxis(axis)) return;
    Bubbles& list = *bubbles[i];
    list.Reset();
    const Range<T>& r = ranges.m_array[i];
    V3 p0, p1;
    seg->CalcPnt(p0, r.start);
    seg->CalcPnt(p1, r.end);
    Bubble2Pnt<T>* b = new (std::nothrow) Bubble2Pnt<T>(r.start, r.end, p0, p1, axis);
    if (b == nullptr) return;
    minRadius.m_array[i] = b->radius;
    list.Move(b, 4);
}

template <class T>
void CutSegment<T>::DivideBubbles(int i, e_PAxis)
{
    if (!IsRange(i)) return;
    Bubbles& list = *bubbles[i];
    const int n = list.Count();
    for (int j = 0; j < n; ++j) {
        Bubble2Pnt<T>& b = *list[j];
        const T tm = (b.t0 + b.t1) * T(0.5);
        V3 pm;
        seg->CalcPnt(pm, tm);
        list.Move(b.Divide(pm, tm, minRadius.m_array[i]), 2 * n);
    }
}

template <class T>
void CutSegment<T>::ReduceBubbles(CutSegment& other, int i, int k)
{
    if (!IsRange(i) || !other.IsRange(k)) return;
    Bubbles& A = *bubbles[i];
    Bubbles& B = *other.bubbles[k];
    KeepTouching(A, B);
    KeepTouching(B, A);
}

template <class T>
void CutSegment<T>::KeepTouching(Bubbles& list, const Bubbles& side)
{
    auto touches = [](const Bubble2Pnt<T>& p, const Bubbles& s) {
        for (int j = 0; j < s.Count(); ++j)
            if (s[j] != nullptr && Touch(p, *s[j])) return true;
        return false;
    };
    auto plain = [&]() {
        for (int j = 0; j < list.Count();) {
            if (list[j] != nullptr && touches(*list[j], side)) ++j;
            else list.DeleteFast(j);
        }
    };
    const int n = list.Count(), m = side.Count();
    if (n <= 0 || m <= 0 || static_cast<long long>(n) * m <= 256) return plain();
    // Many pieces: the pieces of side in cells along the first plane coordinate of their centres,
    // so that only those in reach of a piece are measured. Which pieces touch, and so which are
    // deleted in what order, is the same as measuring every pair.
    const e_PAxis axis = list[0] != nullptr ? list[0]->axis : side[0] != nullptr ? side[0]->axis : PAXIS_X;
    if (!IsPlaneAxis(axis)) return plain();
    const int x = xpaxis[axis], y = ypaxis[axis];
    // The centres and radii of both lists side by side (side's first), read once.
    struct Disc {
        T x, y, r;
    };
    Disc* discs = new (std::nothrow) Disc[n + m];
    int* start = nullptr;
    int* order = new (std::nothrow) int[m];
    bool* keep = new (std::nothrow) bool[n];
    auto release = [&]() {
        delete[] discs;
        delete[] start;
        delete[] order;
        delete[] keep;
    };
    if (discs == nullptr || order == nullptr || keep == nullptr) {
        release();
        return plain();
    }
    T lo = std::numeric_limits<T>::max(), hi = -lo, reach = T(0), widest = T(0);
    for (int j = 0; j < m + n; ++j) {
        const Bubble2Pnt<T>* b = j < m ? side[j] : list[j - m];
        if (b == nullptr) continue;
        if (b->axis != axis) {
            release();
            return plain();
        }
        discs[j] = {b->center[x], b->center[y], b->radius};
        lo = std::fmin(lo, discs[j].x);
        hi = std::fmax(hi, discs[j].x);
        if (j < m) reach = std::fmax(reach, discs[j].r);
        else widest = std::fmax(widest, discs[j].r);
    }
    reach += widest;
    const T eps = std::numeric_limits<T>::epsilon() * T(4);
    const T w = reach * T(1.000001) + eps * (std::fmax(std::fabs(lo), std::fabs(hi)) + reach);
    const T cell = std::fmax(w, (hi - lo) / T(2 * m)) * T(1.01);
    // Not a number or nothing to spread: measure every pair.
    if (!(cell > T(0) && hi >= lo && (hi - lo) / cell < T(4 * m))) {
        release();
        return plain();
    }
    const int cells = int((hi - lo) / cell) + 1;
    start = new (std::nothrow) int[cells + 2];
    if (start == nullptr) {
        release();
        return plain();
    }
    auto cellOf = [&](T v) { return std::min(cells - 1, std::max(0, int((v - lo) / cell))); };
    for (int c = 0; c <= cells + 1; ++c) start[c] = 0;
    for (int j = 0; j < m; ++j)
        if (side[j] != nullptr) ++start[cellOf(discs[j].x) + 2];
    for (int c = 2; c <= cells + 1; ++c) start[c] += start[c - 1];
    for (int j = 0; j < m; ++j)
        if (side[j] != nullptr) order[start[cellOf(discs[j].x) + 1]++] = j;
    // start[c] .. start[c + 1] now hold the pieces of cell c.
    for (int j = 0; j < n; ++j) {
        keep[j] = false;
        if (list[j] == nullptr) continue;
        const Disc& p = discs[m + j];
        const int c = cellOf(p.x);
        const int c0 = c > 0 ? c - 1 : 0, c1 = c < cells - 1 ? c + 1 : cells - 1;
        for (int q = start[c0]; q < start[c1 + 1] && !keep[j]; ++q) {
            // The squares of Touch, on the copies.
            const Disc& o = discs[order[q]];
            const T dx = p.x - o.x, dy = p.y - o.y;
            const T d2 = dx * dx + dy * dy, r = p.r + o.r, r2 = r * r;
            if (r2 >= T(1e-30) && d2 > r2 * T(1.0001)) continue;
            if (r2 >= T(1e-30) && d2 < r2 * T(0.9999)) keep[j] = true;
            else keep[j] = list[j]->CalcDist2D(*side[order[q]]) <= T(0);
        }
    }
    for (int j = 0; j < list.Count();) {
        if (keep[j]) {
            ++j;
        } else {
            keep[j] = keep[list.Count() - 1];
            list.DeleteFast(j);
        }
    }
    release();
}

template <class T>
void CutSegment<T>::SortBubbles(int i, e_PAxis axis)
{
    if (!IsRange(i) || !IsViewAxis(axis)) return;
    Bubbles& list = *bubbles[i];
    const int n = list.Count();
    if (n < 2) return;
    if (ShrinkContNull(list.ArrayM(), list.m_count) && list.Count() < 2) return;
    SortCont<Bubble2Pnt<T>>(list.ArrayM(), 0, list.Count() - 1);
    DynamicArray<int> gone;
    Bubble2Pnt<T>* h = list[0];
    for (int j = 1; j < list.Count(); ++j) {
        Bubble2Pnt<T>* q = list[j];
        if (q->t0 <= h->t1 + T(1e-4)) {
            h->t1 = q->t1;
            h->p1 = q->p1;
            h->Set2PntAxis(h->p0, h->p1, axis);
            gone.Add(j, n);
        } else {
            h = q;
        }
    }
    list.Delete(gone);
}

template <class T>
int CutSegment<T>::IntersectSeg2D(Container<Index>& out, CutSegment& other, bool sameCurve, e_PAxis axis, T tol)
{
    if (!IsPlaneAxis(axis)) return 0;
    if (seg->IsLine() && other.seg->IsLine()) return IntersectLineSeg2D(out, other, sameCurve, axis, tol);
    return IntersectCurSeg2D(out, other, sameCurve, axis, tol);
}

template <class T>
int CutSegment<T>::IntersectLineSeg2D(Container<Index>& out, CutSegment& other, bool sameCurve, e_PAxis axis, T tol)
{
    if (&other == this || !IsPlaneAxis(axis)) return 0;
    const BaseSegment<T>& A = *seg;
    const BaseSegment<T>& B = *other.seg;
    V3 A0, A1, B0, B1;
    A.CalcPnt(A0, A.StartT());
    A.CalcPnt(A1, A.EndT());
    B.CalcPnt(B0, B.StartT());
    B.CalcPnt(B1, B.EndT());
    if (sameCurve && (A0 == B1 || A1 == B0)) return 0;
    const T angle = (A0 - A1).Angle(B0 - B1);
    if (angle < T(1e-4) || angle > T(3.1414926535897929)) return 0;
    const Range<T> rA{std::fmin(A.StartT(), A.EndT()), std::fmax(A.StartT(), A.EndT())};
    const Range<T> rB{std::fmin(B.StartT(), B.EndT()), std::fmax(B.StartT(), B.EndT())};
    T sA, sB;
    if (!intersectLinesAxis_roundEnds(sA, sB, A0, A1, B0, B1, rA, rB, tol, axis)) return 0;
    auto joint = [](const BaseSegment<T>& s, T t) {
        if (t == s.StartT()) return s[0];
        if (t == s.EndT()) return s[s.Count() - 1];
        return -1;
    };
    const int iA = joint(A, sA), iB = joint(B, sB);
    if (iA != -1 && iA == iB) return 0;
    V3 PA, PB;
    A.CalcPnt(PA, sA);
    B.CalcPnt(PB, sB);
    Record(out, other, sA, PA, sB, PB, axis, tol);
    return 1;
}

template <class T>
int CutSegment<T>::IntersectCurSeg2D(Container<Index>& out, CutSegment& other, bool sameCurve, e_PAxis axis, T tol)
{
    if (!IsPlaneAxis(axis)) return 0;
    int count = 0;
    if (sameCurve && other.seg == seg) {
        // A loop of one segment: every pair of distinct ranges, neighbours included (their
        // shared end is not a crossing).
        for (int i = 0; i < ranges.m_count; ++i)
            for (int k = i + 1; k < other.ranges.m_count; ++k)
                count += IntersectCurSegRange2D(out, other, true, i, k, axis, tol);
        return count;
    }
    if (BaseSegment<T>::IsEqualFwd(*seg, *other.seg, tol) || BaseSegment<T>::IsEqualRev(*seg, *other.seg, tol))
        return 0;
    for (int i = 0; i < ranges.m_count; ++i)
        for (int k = 0; k < other.ranges.m_count; ++k)
            count += IntersectCurSegRange2D(out, other, sameCurve, i, k, axis, tol);
    return count;
}

template <class T>
int CutSegment<T>::IntersectCurSegRange2D(Container<Index>& out, CutSegment& other, bool sameCurve, int i, int k,
                                          e_PAxis axis, T tol)
{
    if (!IsPlaneAxis(axis) || !IsRange(i) || !other.IsRange(k)) return 0;
    const bool self = other.seg == seg;
    if (self && &other == this && i == k) return 0;
    if (sameCurve) {
        if (seg->IsClosed()) return 0;
        if (!self) {
            // Consecutive segments of the curve meet at their shared pool point.
            const int s0 = (*seg)[0], s1 = (*seg)[seg->Count() - 1];
            const int o0 = (*other.seg)[0], o1 = (*other.seg)[other.seg->Count() - 1];
            if (i == 0 && k == other.ranges.m_count - 1 && s0 != -1 && s0 == o1) return 0;
            if (k == 0 && i == ranges.m_count - 1 && s1 != -1 && s1 == o0) return 0;
        }
    }
    InitializeBubles2D(i, axis);
    other.InitializeBubles2D(k, axis);
    ReduceBubbles(other, i, k);
    Bubbles& A = *bubbles[i];
    Bubbles& B = *other.bubbles[k];
    for (int round = 0; round < kMaxHalvings && A.Count() > 0 && B.Count() > 0; ++round) {
        const T rS = minRadius.m_array[i], rO = other.minRadius.m_array[k];
        if (tol > rS || tol > rO) break;
        const bool mine = rS > T(2) * rO, theirs = rO > T(2) * rS;
        if (!theirs) DivideBubbles(i, axis);
        if (!mine) other.DivideBubbles(k, axis);
        ReduceBubbles(other, i, k);
        if (A.Count() > kMaxPieces || B.Count() > kMaxPieces) break;
    }
    SortBubbles(i, axis);
    other.SortBubbles(k, axis);

    // Neighbouring ranges of one segment share an end, which is no crossing.
    V3 joint;
    const bool neighbours = self && sameCurve && (k == i + 1 || i == k + 1);
    if (neighbours) seg->CalcPnt(joint, k == i + 1 ? ranges.m_array[i].end : ranges.m_array[k].end);

    int count = 0;
    for (int a = 0; a < A.Count(); ++a)
        for (int b = 0; b < B.Count(); ++b)
            if (PairPieces(out, other, *A[a], *B[b], neighbours ? &joint : nullptr, axis, tol)) {
                ++count;
                break;
            }
    return count;
}

template <class T>
bool CutSegment<T>::PairPieces(Container<Index>& out, CutSegment& other, const Bubble2Pnt<T>& a, const Bubble2Pnt<T>& b,
                               const V3* joint, e_PAxis axis, T tol)
{
    // A piece at a segment end is first tried from that end alone.
    T a0 = a.t0, a1 = a.t1, b0 = b.t0, b1 = b.t1;
    bool collapsed = true;
    if (a.t0 == seg->StartT()) a1 = a0;
    else if (a.t1 == seg->EndT()) a0 = a1;
    else if (b.t0 == other.seg->StartT()) b1 = b0;
    else if (b.t1 == other.seg->EndT()) b0 = b1;
    else collapsed = false;
    if (collapsed && Refine(out, other, a0, a1, b0, b1, T(0), T(0), joint, axis, tol)) return true;
    // The whole pieces, when their chords cross (also after an end that gave no crossing).
    T sA, sB;
    const Range<T> unit{T(0), T(1)};
    if (!intersectLinesAxis_roundEnds(sA, sB, a.p0, a.p1, b.p0, b.p1, unit, unit, T(0), axis))
        return NearMiss(out, other, a, b, joint, axis, tol);
    sA = a.t0 + (a.t1 - a.t0) * sA;
    sB = b.t0 + (b.t1 - b.t0) * sB;
    return Refine(out, other, a.t0, a.t1, b.t0, b.t1, sA, sB, joint, axis, tol);
}

template <class T>
bool CutSegment<T>::Refine(Container<Index>& out, CutSegment& other, T a0, T a1, T b0, T b1, T sA, T sB,
                           const V3* joint, e_PAxis axis, T tol)
{
    const BaseSegment<T>& A = *seg;
    const BaseSegment<T>& B = *other.seg;
    V3 PA, PB;
    A.CalcPnt(PA, a0);
    B.CalcPnt(PB, b0);
    const T mA = (a0 + a1) * T(0.5), mB = (b0 + b1) * T(0.5);
    const T far = std::numeric_limits<T>::max();
    T oldA = T(-1), oldB = T(-1);
    bool jumped = !(a0 < a1 && b0 < b1);
    if (!jumped) {
        // The chords' crossing: when the passes from the range starts would end there anyway, go
        // there at once (the first pass starting at most a range away on either side).
        T nA = sA, nB = sB, rho = T(1), speed = T(1);
        if (SolveCrossing(A, B, a0, a1, b0, b1, nA, nB, rho, speed, axis)) {
            const T eA = (a1 - a0) + (b1 - b0) * speed, eB = (b1 - b0) + (a1 - a0) / speed;
            if (WithinPasses(nA + eA, nA, rho, 64) && WithinPasses(nB + eB, nB, rho, 64)) {
                jumped = true;
                sA = nA;
                sB = nB;
                A.CalcPnt(PA, sA);
                B.CalcPnt(PB, sB);
            }
        }
    }
    // The point of S in [lo, hi] nearest to the point along the axis, else the middle of the range.
    auto project = [&](const BaseSegment<T>& S, const V3& to, T lo, T hi, T mid, T& t, V3& P) {
        DistCut<T> c;
        if (S.IteratePntAxis(c, to, axis, lo, hi, far) && c.point) {
            t = c.t;
            P = *c.point;
            return true;
        }
        t = mid;
        S.CalcPnt(P, mid);
        return false;
    };
    bool test = true;
    for (int pass = 0; pass < 65; ++pass) {
        if (test && (sA == oldA || sB == oldB)) break;
        test = true;
        oldA = sA;
        oldB = sB;
        const bool foundA = project(A, PB, a0, a1, mA, sA, PA);
        const bool found = project(B, PA, b0, b1, mB, sB, PB) && foundA;
        // Near a transversal crossing the projections approach it by a constant factor per pass:
        // go to the crossing at once when the passes left would end there anyway; at least one
        // more pass follows, and the loop stops on a repeat as before.
        if (!jumped && found) {
            jumped = true;
            T nA = sA, nB = sB, rho = T(1), speed = T(1);
            if (SolveCrossing(A, B, a0, a1, b0, b1, nA, nB, rho, speed, axis) && WithinPasses(sA, nA, rho, 64 - pass) &&
                WithinPasses(sB, nB, rho, 64 - pass)) {
                sA = nA;
                sB = nB;
                A.CalcPnt(PA, sA);
                B.CalcPnt(PB, sB);
                test = false;
            }
        }
    }
    if (!(Dist2D(PA, PB, axis) < T(10) * tol)) return false;
    if (joint != nullptr && Dist2D(PA, *joint, axis) <= tol && Dist2D(PB, *joint, axis) <= tol) return false;
    Record(out, other, sA, PA, sB, PB, axis, tol);
    return true;
}

template <class T>
bool CutSegment<T>::NearMiss(Container<Index>& out, CutSegment& other, const Bubble2Pnt<T>& a, const Bubble2Pnt<T>& b,
                             const V3* joint, e_PAxis axis, T tol)
{
    if (!(a.t0 < a.t1 && b.t0 < b.t1) || !(a.CalcDist2D(b) <= tol)) return false;
    const BaseSegment<T>& A = *seg;
    const BaseSegment<T>& B = *other.seg;
    // The point of B's piece nearest to p along the axis: the search's foot, else the nearer end.
    auto foot = [&](const V3& p, T& t, V3& q) {
        DistCut<T> c;
        if (B.IteratePntAxis(c, p, axis, b.t0, b.t1, std::numeric_limits<T>::max()) && c.point) {
            t = c.t;
            q = *c.point;
        } else {
            const bool first = Dist2D(p, b.p0, axis) <= Dist2D(p, b.p1, axis);
            t = first ? b.t0 : b.t1;
            q = first ? b.p0 : b.p1;
        }
        return Dist2D(p, q, axis);
    };
    // A's point at x and its gap to B's piece.
    class Gap : public IterPosDistFunctor<T> {
    public:
        const BaseSegment<T>& seg;
        const decltype(foot)& to;
        Gap(const BaseSegment<T>& s, const decltype(foot)& f) : seg(s), to(f) {}
        void Calculate(T x) override
        {
            this->t = x;
            seg.CalcPnt(this->pos, x);
            T u;
            V3 q;
            this->dist = to(this->pos, u, q);
        }
        bool IsInRange(const IterPosDistFunctor<T>&) const override { return true; }
    };
    Container<IterPosDistFunctor<T>> samples;
    for (int k = 0; k < 5; ++k) samples.Move(new (std::nothrow) Gap(A, foot), 5);
    if (samples.Count() != 5 || !Iterator<T>::Iterate5PntMin(samples, a.t0, a.t1, 64)) return false;
    const IterPosDistFunctor<T>& best = *samples[2];
    const T sA = best.t, gap = best.dist;
    const V3 PA = best.pos;
    T sB;
    V3 PB;
    foot(PA, sB, PB);
    // The nearest points lie inside both pieces, within tol, and the gap rises on either side of
    // them (a stretch along which the curves keep their distance is no near miss).
    const T eA = (a.t1 - a.t0) * T(1e-9), eB = (b.t1 - b.t0) * T(1e-9);
    if (!(gap <= tol && a.t0 + eA < sA && sA < a.t1 - eA && b.t0 + eB < sB && sB < b.t1 - eB)) return false;
    const T h = (a.t1 - a.t0) * T(0.25), rise = tol * T(1e-3);
    Gap side(A, foot);
    side.Calculate(std::fmax(a.t0, sA - h));
    if (!(side.dist > gap + rise)) return false;
    side.Calculate(std::fmin(a.t1, sA + h));
    if (!(side.dist > gap + rise)) return false;
    if (joint != nullptr && Dist2D(PA, *joint, axis) <= tol && Dist2D(PB, *joint, axis) <= tol) return false;
    Record(out, other, sA, PA, sB, PB, axis, tol);
    return true;
}

template <class T>
bool CutSegment<T>::SolveCrossing(const BaseSegment<T>& A, const BaseSegment<T>& B, T a0, T a1, T b0, T b1, T& sA,
                                  T& sB, T& rho, T& speed, e_PAxis axis)
{
    const int x = xpaxis[axis], y = ypaxis[axis];
    V3 p, q;
    A.CalcPnt(p, a0);
    A.CalcPnt(q, a1);
    const T ax = (q[x] - p[x]) / (a1 - a0), ay = (q[y] - p[y]) / (a1 - a0);
    B.CalcPnt(p, b0);
    B.CalcPnt(q, b1);
    const T bx = (q[x] - p[x]) / (b1 - b0), by = (q[y] - p[y]) / (b1 - b0);
    const T det = ax * by - ay * bx, la = ax * ax + ay * ay, lb = bx * bx + by * by;
    const T sin2 = det * det / (la * lb);
    // Near tangency the chords say little of the crossing.
    if (!(sin2 > T(0.01) && sin2 <= T(1))) return false;
    rho = T(1) - sin2;
    speed = std::sqrt(lb / la);
    const T eps = std::numeric_limits<T>::epsilon() * T(4);
    T u = sA, v = sB;
    for (int it = 0; it < 8; ++it) {
        A.CalcPnt(p, u);
        B.CalcPnt(q, v);
        const T rx = p[x] - q[x], ry = p[y] - q[y];
        const T du = -(rx * by - ry * bx) / det, dv = (ax * ry - ay * rx) / det;
        u += du;
        v += dv;
        if (!(a0 <= u && u <= a1 && b0 <= v && v <= b1)) return false;
        if (std::fabs(du) <= eps * (std::fabs(u) + (a1 - a0)) && std::fabs(dv) <= eps * (std::fabs(v) + (b1 - b0))) {
            sA = u;
            sB = v;
            return true;
        }
    }
    return false;
}

template <class T>
bool CutSegment<T>::WithinPasses(T now, T s, T rho, int passes)
{
    // The square root: a margin over the factor of two straight lines.
    const T left = std::fabs(now - s) * std::pow(std::sqrt(rho), T(passes));
    return left <= T(1e-14) * std::fmax(T(1), std::fabs(s));
}

template <class T>
void CutSegment<T>::Record(Container<Index>& out, CutSegment& other, T sA, const V3& pA, T sB, const V3& pB,
                           e_PAxis axis, T tol)
{
    // Depths within tol share the point.
    const int z = zpaxis[axis];
    const V3 PB = std::fabs(pA[z] - pB[z]) < tol ? pA : pB;
    const int jA = AddCutThresh(DistCut<T>(pA, sA), tol);
    if (jA < 0) return;
    // The cut itself: a second cut on this same record may shift its index.
    DistCut<T>* cA = cuts[jA];
    const int jB = other.AddCutThresh(DistCut<T>(PB, sB), tol);
    if (jB < 0) return;
    Link(out, *cA, *other.cuts[jB]);
}

template <class T>
void CutSegment<T>::Link(Container<Index>& out, DistCut<T>& a, DistCut<T>& b)
{
    if (!SSlave<Index>::Unify(a.link, b.link) || a.link.Obj() != nullptr) return;
    Index* r = new (std::nothrow) Index(-1);
    if (r == nullptr) return;
    const int before = out.Count();
    out.Move(r, 16);
    if (out.Count() == before) return;
    a.link = r;
    b.link = r;
}

template <class T>
bool CutSegment<T>::IntersectRay2D(V3& hit, BRay<T>& ray, e_Orient orient, e_PAxis axis, T tol)
{
    if (!IsPlaneAxis(axis)) return false;
    const int x = xpaxis[axis], y = ypaxis[axis];
    BBubble<T> bub = seg->bubble;
    if (bub.axis != axis) {
        BBox<T, false> box = seg->box;
        if (!box.IsValid()) {
            // The control points bound the segment.
            V3 p;
            seg->CalcCP(p, 0);
            box.Set2Pnt(p, p);
            for (int j = 1; j < seg->Count(); ++j) {
                seg->CalcCP(p, j);
                box.AddPnt(p);
            }
        }
        bub.SetBox(box, axis);
    }
    const T d = ray.Dist2D(bub.center, x, y);
    if (tol < d - bub.radius) return false;
    const T L = std::sqrt((ray.origin - bub.center).Length2()) + bub.radius;
    LineSegment<T> line;
    line.AllocLine(ray.origin, ray.origin + ray.direction * L);
    CutSegment probe(line, axis);
    Container<Index> probeOut;

    // The cuts and links this record had, to put back afterwards.
    const int had = cuts.Count();
    DynamicArray<DistCut<T>*> kept;
    Container<SSlave<Index>> links;
    kept.ReAllocMem(had);
    for (int j = 0; j < had; ++j) {
        kept.Add(cuts[j], had);
        links.Move(new (std::nothrow) SSlave<Index>(cuts[j]->link), had);
    }
    const bool saved = kept.m_count == had && links.Count() == had;

    IntersectSeg2D(probeOut, probe, false, axis, tol);
    bool result = false;
    if (probe.cuts.Count() > 0 && probe.cuts[0]->point) {
        hit = *probe.cuts[0]->point;
        V3 v = ray.origin - hit;
        const T len = std::sqrt(v.Length2());
        v = len > T(0) ? v / len : V3(T(0), T(0), T(0));
        for (int j = 0; j < cuts.Count(); ++j) {
            const DistCut<T>& c = *cuts[j];
            if (!c.point || !(std::fabs((*c.point)[x] - hit[x]) < tol && std::fabs((*c.point)[y] - hit[y]) < tol))
                continue;
            if (orient == ORIENT_NONE) {
                result = true;
                break;
            }
            if (orient != ORIENT_CW && orient != ORIENT_ACW) continue;
            V3 tan;
            seg->CalcTan(tan, c.t);
            const T side = tan[x] * v[y] - tan[y] * v[x];
            result = orient == ORIENT_CW ? side < T(0) : side > T(0);
            break;
        }
    }

    // Drop the cuts of the test, and the links it gave to cuts already here.
    if (saved) {
        for (int j = cuts.Count() - 1; j >= 0; --j) {
            int at = -1;
            for (int q = 0; q < had; ++q)
                if (kept.m_array[q] == cuts[j]) {
                    at = q;
                    break;
                }
            if (at < 0) cuts.Delete(j);
            else if (links[at] != nullptr) cuts[j]->link = *links[at];
        }
    }
    return result;
}

template <class T>
bool CutSegment<T>::ReduceDupliciteStartEndCuts(CutSegment* prev, CutSegment* next)
{
    const int n = cuts.Count();
    if (n == 0) return false;
    if (prev != nullptr && prev->cuts.Count() > 0 && cuts[0]->t == seg->StartT() &&
        prev->cuts[prev->cuts.Count() - 1]->t == prev->seg->EndT()) {
        cuts.Delete(0);
        return true;
    }
    if (next != nullptr && next->cuts.Count() > 0 && cuts[n - 1]->t == seg->EndT() &&
        next->cuts[0]->t == next->seg->StartT()) {
        cuts.Delete(n - 1);
        return true;
    }
    return false;
}

// Made once for float and double, in CutSegment.cpp; including files do not make them again.
#define KALDO_CUT_SEGMENT_EXTERN(T)                                                                           \
    extern template class CutSegment<T>;                                                                      \
    extern template bool intersectLinesAxis_roundEnds(T&, T&, const Vec3<T>&, const Vec3<T>&, const Vec3<T>&, \
                                                      const Vec3<T>&, const Range<T>&, const Range<T>&, T, e_PAxis);
KALDO_CUT_SEGMENT_EXTERN(float)
KALDO_CUT_SEGMENT_EXTERN(double)
#undef KALDO_CUT_SEGMENT_EXTERN
