/*
 * Defines the abstract segment behind straight and spline curves, with the operations on one
 * segment and on whole chains. Derived classes supply storage, evaluation and parameter range
 * through the pure virtuals, and the shared methods are written on top of those; a split into
 * equal lengths, for instance, runs from CalcLength through CalcLengthT and CalcPnt to Divide.
 * Pool indices, reached by operator[], and coordinates, reached by CalcCP, CalcPw and SetCp, are
 * separate state that callers must keep in step. In a chain, neighbours are joined by holding the
 * same pool index at the joint, which Lock sets up and Align expects.
 */
#pragma once
// The segment interface: every curve is a chain of segments, straight (LineSegment) or rational
// B-spline (NurbsSegment). A segment keeps each control point as an index into the point pool of
// its owner (-1 = none yet) and as its own coordinates, which alone are evaluated.

#include <cmath>
#include <new>

#include "core/curves/BBubble.h"
#include "core/curves/BKnot.h"
#include "core/curves/BaseSegment2.h"
#include "core/curves/DistCut.h"
#include "core/curves/EdgSpot.h"
#include "core/curves/GeomPick.h"
#include "core/curves/Range.h"
#include "core/curves/SegmentGeometry.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/ControlPointIndices.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/Pair.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

// Declared ahead so that the ContainerCopy specialization stands before the class body uses
// containers of segments; a specialization that first appears after it was needed is ill-formed.
template <class T>
class BaseSegment;

// Segments in a container are copied by Clone.
template <class T>
struct ContainerCopy<BaseSegment<T>> : ContainerCopyByClone<BaseSegment<T>> {
};

// The step by which a point pool that segments fill one point at a time grows: half its size (at
// least least), so that filling it stays linear.
template <class T>
inline int PoolStep(const Points<T>& pool, int least)
{
    // With least 16, a pool of 1000 points grows by 500, while an empty one or one of 20 points
    // grows by 16.
    return pool.Count() / 2 > least ? pool.Count() / 2 : least;
}

template <class T>
class BaseSegment : public ControlPointIndices {
public:
    using V2 = Vec2<T>;
    using V3 = Vec3<T>;
    using V4 = Vec4<T>;
    using Pos = VectorArray<Vec3<T>, T>;

    int id = -1;
    bool closed = false;
    BBox<T, false> box;
    BBubble<T> bubble;

    BaseSegment() = default;
    // Copying by value is ruled out because it would lose the derived class; Clone makes a copy
    // through the virtual call instead.
    BaseSegment(const BaseSegment&) = delete;
    BaseSegment& operator=(const BaseSegment&) = delete;
    ~BaseSegment() override = default;

    // ---- the interface, in its fixed order ----
    virtual void AllocLine(const V3& a, const V3& b) = 0;
    virtual void AllocOffsetIsoSegCS(DynamicArray<T>& ts, T dist, e_Orient side, const BaseSegment& src,
                                     const CSys<T>* cs) = 0;
    virtual void AllocLength(T tol) = 0;
    virtual BaseSegment* Clone() const = 0;
    virtual BaseSegment* CloneNewPnt() const = 0;
    virtual BaseSegment* CloneSingular(const Pos& pos, int i) const = 0;
    virtual BaseSegment* CloneMove(const V3& v, T d) const = 0;
    virtual BaseSegment* CloneProject(const CSys<T>& cs) const = 0;
    virtual BaseSegment* CloneProject(const V3& dir, const CSys<T>& cs) const = 0;
    virtual BaseSegment* CloneWorldToCs(const CSys<T>& cs, bool keepPnt) const = 0;
    virtual BaseSegment* CloneCsToWorld(const CSys<T>& cs, bool keepPnt) const = 0;
    virtual BaseSegment2<T>* CloneWorldTo2d(const CSys<T>& cs, bool keepPnt) const = 0;
    virtual BaseSegment* CloneExtrude(const DynamicArray<BRay<T>>& rays, T d) const = 0;
    virtual void Copy(const BaseSegment& src, bool newPnt) = 0;
    virtual void Reset() = 0;
    virtual void RefreshClosed() {}
    // The chain version relies on an index that is already set being kept here: in a closed chain
    // the last end has taken the first start by then, and a fresh point would part them again.
    virtual void RefreshNewPnt(Points<T>& pool) = 0;
    virtual void RefreshPw(const Pos& pos) = 0;
    virtual void RefreshPw(const Pos& pos, int i) = 0;
    virtual void RefreshBox(const Pos& pos) = 0;
    virtual void RefreshBox() = 0;
    virtual void RefreshBoxFit() = 0;
    virtual void RemapPnt(Points<T>& dst, DynamicArray<int>& map, const Points<T>& src) = 0;
    virtual void SetWeight(int i, T w) = 0;
    virtual void ClearPnt() = 0;
    virtual void SetCp(int i, const V3& p) = 0;
    virtual void SetCpBB(int i, const V3& p) = 0;
    // The default refuses, so a kind of segment without knots need not override it.
    virtual bool SetKnot(const BKnot<T>&) { return false; }
    virtual void LockClosed() = 0;
    virtual void Reverse() = 0;
    virtual void FlipNormSelf() = 0;
    virtual void Flatten2D() = 0;
    // Moves pool points (only those whose mark is not -1, marking each moved one -1) so that the
    // point at t goes from `from` to `to`; the pool indices of the control points chosen.
    virtual Pair<int, int> ReposFootPnt(Points<T>& pool, const V3& to, const V3& from, T t) = 0;
    // The same by one weight: the pool index of the changed control point (-1 for none) and its weight.
    virtual Pair<int, T> ReposFootPntWght(Points<T>& pool, V3& to, V3& from, T t) = 0;
    virtual void Move(const V3& v) = 0;
    virtual void Move2D(const V2& v) = 0;
    virtual void Scale2D(const V2& s) = 0;
    virtual void RotateAcw2D(T a) = 0;
    virtual void Divide(Container<BaseSegment>& out, const Container<DistCut<T>>& cuts, e_SegDivType type) const = 0;
    virtual BaseSegment* Crop(T t0, T t1) const = 0;
    virtual void CalcPnt(V3& p, T t) const = 0;
    virtual void CalcCP(V3& p, int i) const = 0;
    virtual void CalcStartCP(V3& p) const = 0;
    virtual void CalcEndCP(V3& p) const = 0;
    virtual void CalcPw(V4& pw, int i) const = 0;
    virtual void CalcKnot(BKnot<T>& k) const = 0;
    virtual T CalcLimitT(T t) const = 0;
    virtual void CalcTan(V3& v, T t) const = 0;
    virtual void CalcTan(BRay<T>& r, T t) const = 0;
    // By default the velocity is zero and the interval list below is left untouched, so a kind
    // that does not override them adds no intervals.
    virtual T CalcOffsetPntVelocityAcwCS(V2&, T, T, e_Orient, const CSys<T>*) const { return T(0); }
    virtual void CalculateValidOffsetSubIntervals(Container<DynamicArray<T>>&, const DynamicArray<T>&,
                                                  const DynamicArray<bool>&, T, e_Orient, const CSys<T>*) const
    {
    }
    virtual bool IteratePnt(DistCut<T>& cut, const V3& p, T maxDist, T eps) const = 0;
    virtual bool IterateRay(DistCut<T>& cut, const BRay<T>& ray, T maxDist, T eps) const = 0;
    virtual bool IteratePntAxis(DistCut<T>& cut, const V3& p, e_PAxis axis, T maxDist, T eps) const = 0;
    virtual bool IteratePntAxis(DistCut<T>& cut, const V3& p, e_PAxis axis, T t0, T t1, T maxDist) const = 0;
    virtual bool CalcNearTan(Container<DistCut<T>>& out, const V3& p, const BRay<T>& ray, e_PAxis axis) const = 0;
    virtual bool CalcNearPerp(Container<DistCut<T>>& out, const V3& p, const BRay<T>& ray, e_PAxis axis) const = 0;
    virtual void CalcIsoDivPoints(Pos& out, int div, bool noEnd, int grow) const = 0;
    virtual T CalcIsoT(int i) const = 0;
    virtual void CalcIsoT(DynamicArray<T>& out, bool noEnd) const = 0;
    virtual void CalcIsoRangesT(DynamicArray<Range<T>>& out, bool reversed) const = 0;
    virtual void CalcSpanDivPoints(Pos& out, int div, bool noEnd, int grow) const = 0;
    virtual void CalcSpanDivPoints(Pos& out, T t0, T t1, int div) const = 0;
    virtual T CalcLengthFast() const = 0;
    virtual T CalcLength() const = 0;
    virtual T CalcLength(T t) const = 0;
    // Takes a length measured from the start and gives the parameter reached there; the division
    // into equal lengths depends on it.
    virtual T CalcLengthT(T s) const = 0;
    virtual void WangSumF32_Pw(unsigned& h) const = 0;
    virtual void ExportCP(Pos& out, bool noLast) const = 0;
    virtual bool IsValid() const = 0;
    virtual bool IsNaN() const = 0;
    virtual bool IsClosed() const = 0;
    virtual bool IsLSEG() const { return false; }
    virtual bool IsBSEG() const { return false; }
    virtual bool IsNSEG() const { return false; }
    virtual bool IsLine() const = 0;
    virtual bool IsCurve() const = 0;
    virtual bool IsArc(T tol) const = 0;
    virtual bool IsSingularPnt() const = 0;
    virtual bool IsSingularPnt(int i) const = 0;
    virtual bool IsSingularP(T tol) const = 0;
    virtual bool IsOffsetParamValid(T t, T dist, e_Orient side, const CSys<T>* cs) const = 0;
    virtual bool IsOffsetSubSegValid(DynamicArray<bool>& valid, DynamicArray<T>& ts, T dist, e_Orient side,
                                     const CSys<T>* cs) const = 0;
    virtual bool IsLength() const = 0;
    int Count() const override = 0;
    virtual int CountClosed() const = 0;
    virtual const int* PntArray() const = 0;
    virtual const int& operator[](int i) const = 0;
    // Writing through this reference changes the pool index alone. The coordinates follow only
    // when RefreshPw or SetCp is called as well, as MergeList does.
    int& operator[](int i) override = 0;
    virtual V3 StartCP() const = 0;
    virtual V3 EndCP() const = 0;
    virtual T Weight(int i) const = 0;
    virtual int Degree() const = 0;
    virtual T StartT() const = 0;
    virtual T MidT() const = 0;
    virtual T EndT() const = 0;

    // ---- members of every kind ----

    // id and closed; the box only when the source's is valid.
    void Copy(const BaseSegment& src)
    {
        // Control points, pool indices and the bubble are not touched here.
        id = src.id;
        closed = src.closed;
        if (src.box.IsValid()) {
            box.min = src.box.min;
            box.max = src.box.max;
            box.set = true;
        }
    }

    void ExportPnt(DynamicArray<int>& out) const
    {
        const int n = Count();
        out.m_count = 0;
        out.ReAlloc(n);
        // The loop is bounded by the array's own count rather than by n, so it writes no further
        // than the size ReAlloc has set.
        for (int i = 0; i < out.m_count; ++i) out.m_array[i] = (*this)[i];
    }

    int FindPntI(int idx) const
    {
        // The first match wins: a closed segment whose two ends share a point gives 0, not the
        // last position. Searching for -1 finds the first control point that has no pool point
        // yet.
        for (int i = 0; i < Count(); ++i)
            if ((*this)[i] == idx) return i;
        return -1;
    }

    bool MergePnts(const BaseSegment& o)
    {
        if (o.Count() != Count()) return false;
        // Only the indices are taken over; the coordinates of this segment stay as they are. With
        // differing counts nothing is changed.
        for (int i = 0; i < Count(); ++i) (*this)[i] = o[i];
        return true;
    }

    bool IsEqualFwd(const BaseSegment& o) const
    {
        // Compares pool indices, not positions: two points at the same place under different
        // indices differ, and two entries of -1 match.
        if (o.Count() != Count()) return false;
        for (int i = 0; i < Count(); ++i)
            if ((*this)[i] != o[i]) return false;
        return true;
    }
    bool IsEqualRev(const BaseSegment& o) const
    {
        const int n = Count();
        if (o.Count() != n) return false;
        // With four points, 0 is compared with 3, 1 with 2, 2 with 1 and 3 with 0.
        for (int i = 0; i < n; ++i)
            if ((*this)[i] != o[n - 1 - i]) return false;
        return true;
    }

    // Unlike the member versions, these two compare coordinates within tol, so the segments may
    // belong to different pools.
    static bool IsEqualFwd(const BaseSegment& a, const BaseSegment& b, T tol) { return IsEqualDir(a, b, tol, false); }
    static bool IsEqualRev(const BaseSegment& a, const BaseSegment& b, T tol) { return IsEqualDir(a, b, tol, true); }

    static bool IsClosed(const Container<BaseSegment>& chain, T tol)
    {
        const int n = chain.Count();
        KALDO_ASSERT(n > 0, "a chain has segments");
        if (n == 1) return chain[0]->IsClosed();
        // Only the closing joint is tested, last end against first start; the joints in between
        // are taken as given. A chain of one has no such joint, so the segment answers for itself.
        return IsLock(*chain[n - 1], *chain[0], tol);
    }

    static bool Lock(BaseSegment& a, BaseSegment& b)
    {
        // A closed segment locked to itself is handed to its own LockClosed, and the result is
        // true whether or not an index changed.
        if (&a == &b && a.IsClosed()) {
            a.LockClosed();
            return true;
        }
        int& e = a[a.Count() - 1];
        int& s = b[0];
        // Covers both a joint that is already shared and one where neither side has a point yet;
        // false means nothing was changed.
        if (e == s) return false;
        // A set index replaces -1, and when both are set the end of a wins. End -1 with start 3
        // gives 3 and 3; end 7 with start -1, or with start 3, gives 7 and 7.
        if (e == -1) e = s;
        else s = e;
        return true;
    }

    static bool IsLock(const BaseSegment& a, const BaseSegment& b, T tol) { return Near(a.EndCP(), b.StartCP(), tol); }

    static bool Align(BaseSegment& a, BaseSegment& b)
    {
        // The four end indices are saved before any Reverse moves them. The aim is that a ends
        // where b starts: a from 4 to 7 and b from 9 to 7 reverses b, while a from 4 to 7 and b
        // from 9 to 4 reverses both. The ends need pool points first, since two entries of -1
        // would pass as a shared point.
        const int a0 = a[0], a1 = a[a.Count() - 1], b0 = b[0], b1 = b[b.Count() - 1];
        if (a1 == b0) return true;
        if (a1 == b1) {
            b.Reverse();
            return true;
        }
        if (a0 == b0) {
            a.Reverse();
            return true;
        }
        if (a0 == b1) {
            a.Reverse();
            b.Reverse();
            return true;
        }
        return false;
    }

    static int Merge(const Points<T>& pool, BaseSegment& seg, const DynamicArray<int>& cand, T tol)
    {
        return MergeList(pool, seg, cand.m_array, cand.m_count, tol);
    }
    static int Merge(const Points<T>& pool, BaseSegment& seg, const BaseSegment& other, T tol)
    {
        return MergeList(pool, seg, other.PntArray(), other.Count(), tol);
    }

    static void ExportCP(Pos& out, const Container<BaseSegment>& chain, bool noLast)
    {
        const int n = chain.Count();
        KALDO_ASSERT(n > 0, "a chain has segments");
        int total = 0;
        for (int j = 0; j < n; ++j) total += chain[j]->Count();
        // The sum counts each joint twice, so it is an upper bound that lets the segments append
        // without growing the array again.
        out.ReAllocMem(out.m_count + total);
        if (n == 1) {
            // A single segment exports all its points; noLast has no effect here.
            chain[0]->ExportCP(out, false);
            return;
        }
        // Each segment but the last leaves out its end, because the next one starts with the same
        // point. Three segments of four points give 3 + 3 + 4 = 10, or 9 with noLast.
        for (int j = 0; j < n; ++j) chain[j]->ExportCP(out, j + 1 < n ? true : noLast);
    }

    static void CalcIsoDivPoints(Pos& out, const Container<BaseSegment>& chain, int div, bool closedChain, bool unique)
    {
        ChainDivPoints(out, chain, div, closedChain, unique, false);
    }
    static void CalcSpanDivPoints(Pos& out, const Container<BaseSegment>& chain, int div, bool closedChain, bool unique)
    {
        ChainDivPoints(out, chain, div, closedChain, unique, true);
    }

    // Every control point of the chain gets a pool point; joints share theirs.
    static void RefreshNewPnt(Points<T>& pool, Container<BaseSegment>& chain, bool closedChain)
    {
        const int n = chain.Count();
        if (n == 0) return;
        if (n == 1) {
            chain[0]->RefreshNewPnt(pool);
            return;
        }
        // First spreads the indices that exist already: where one side of a joint has a point and
        // the other has -1, both get that point before new ones are made.
        if (closedChain) Lock(*chain[n - 1], *chain[0]);
        for (int j = 1; j < n; ++j) Lock(*chain[j - 1], *chain[j]);
        for (int j = 0; j < n; ++j) {
            // A start takes the previous end before it could get a point of its own.
            if (j > 0) Lock(*chain[j - 1], *chain[j]);
            chain[j]->RefreshNewPnt(pool);
            // Passes the new points on to neighbours. In a closed chain of two without points, the
            // locks above find -1 on both sides; once segment 0 is filled, this gives its start to
            // the end of segment 1, before segment 1 is filled in its turn.
            if (j > 0 || closedChain) Lock(*chain[(j - 1 + n) % n], *chain[j]);
        }
    }

    static void TransfCsToWorld(Container<BaseSegment>& chain, const CSys<T>& cs)
    {
        for (int j = 0; j < chain.Count(); ++j) chain[j]->TransfCsToWorld(cs);
    }
    BaseSegment& TransfCsToWorld(const CSys<T>& cs)
    {
        return TransformCps([&cs](V3& out, const V3& p) { cs.CalcPntCsToWorld(out, p); });
    }
    BaseSegment& TransfWorldToCs(const CSys<T>& cs)
    {
        return TransformCps([&cs](V3& out, const V3& p) { cs.CalcPntWorldToCs(out, p); });
    }

    void CalcPntCS(V3& p, T t, const CSys<T>* cs) const
    {
        CalcPnt(p, t);
        if (cs != nullptr) {
            // The result is written into p, so the world point is copied first; reading and
            // writing the same vector could mix old and new coordinates. With a null cs the point
            // stays in world coordinates.
            const V3 w = p;
            cs->CalcPntWorldToCs(p, w);
        }
    }

    void CalcTan(DynamicArray<BRay<T>>& out, DynamicArray<T> ts) const
    {
        out.m_count = 0;
        out.ReAlloc(ts.m_count);
        for (int i = 0; i < out.m_count; ++i) CalcTan(out.m_array[i], ts.m_array[i]);
    }

    void CalcPerpTanCS(BRay<T>& r, V3& tan, T t, e_Orient side, const CSys<T>* cs) const
    {
        BRay<T> q;
        CalcTan(q, t);
        if (cs != nullptr) {
            cs->CalcPntWorldToCs(r.origin, q.origin);
            cs->CalcVectorWorldToCs(tan, q.direction);
        } else {
            r.origin = q.origin;
            tan = q.direction;
        }
        // A quarter turn in the xy plane of cs, or of the world when cs is null: tangent (1, 0, 0)
        // gives (0, -1, 0) clockwise and (0, 1, 0) anticlockwise. The result is not normalized;
        // its length is that of the tangent's x and y part. For another side value r.direction
        // keeps what the caller put there.
        if (side == ORIENT_CW) r.direction = V3(tan.y, -tan.x, T(0));
        else if (side == ORIENT_ACW) r.direction = V3(-tan.y, tan.x, T(0));
    }

    void CalcPerpOffsetCS(BRay<T>& r, T t, T dist, e_Orient side, const CSys<T>* cs) const
    {
        BRay<T> q;
        // CalcPerpTanCS sets no direction for a side that is neither clockwise nor anticlockwise;
        // starting from zero makes the offset vanish then, leaving the point on the curve.
        q.direction = V3(T(0), T(0), T(0));
        V3 tan;
        CalcPerpTanCS(q, tan, t, side, cs);
        r.origin = q.origin + q.direction * dist;
        r.direction = tan;
    }

    // A curve pick becomes a pick of the end nearer its parameter.
    void CalcPickAlignToEnd(GeomPick<T>& pick) const
    {
        // The negated comparison sends the exact middle to the end: with parameters 0 to 1, 0.5
        // picks Count() - 1 and 0.49 picks 0. A pick that is not on an edge parameter also goes to
        // 0.
        pick.SetEdgPntI(pick.IsEdgT() && !(pick.EdgT() < MidT()) ? Count() - 1 : 0);
    }

    void CalculateSegLengthSubDivT(DynamicArray<T>& out, int n) const
    {
        if (n < 2) return;
        const T L = CalcLength();
        // Gives the n - 1 inner parameters, without the ends: length 12 in 4 parts is cut at
        // lengths 3, 6 and 9. They are appended to what out holds, and n below 2 appends nothing.
        for (int j = 1; j < n; ++j) out.Add(CalcLengthT(L / T(n) * T(j)), n - 1);
    }

    void CalculateSegLengthSubDivDCUT(Container<DistCut<T>>& out, int n) const
    {
        if (n < 2) return;
        DynamicArray<T> ts;
        CalculateSegLengthSubDivT(ts, n);
        for (int j = 0; j < ts.m_count; ++j) {
            V3 p;
            // The cut carries both the parameter and its point, so each is evaluated here, before
            // it is passed on to Divide.
            CalcPnt(p, ts.m_array[j]);
            out.Move(new (std::nothrow) DistCut<T>(p, ts.m_array[j]), n - 1);
        }
    }

    void SubDivide(Container<BaseSegment>& out, int n, e_SegDivType type) const
    {
        Container<DistCut<T>> cuts;
        // With n below 2 the cut list stays empty, and Divide is still called with it.
        CalculateSegLengthSubDivDCUT(cuts, n);
        Divide(out, cuts, type);
    }

    void Extend(T dist, e_Order end)
    {
        BRay<T> r;
        if (end == ORDER_REV) {
            CalcTan(r, StartT());
            // The tangent ray points towards growing parameters, so the start moves against it and
            // the end along it. Only the end control point is moved; the inner ones stay, so a
            // curved segment bends differently near that end. Another end value changes nothing.
            SetCpBB(0, r.origin - r.direction * dist);
        } else if (end == ORDER_FWD) {
            CalcTan(r, EndT());
            SetCpBB(Count() - 1, r.origin + r.direction * dist);
        }
    }

    // Start moved by d0·v and end by d1·v, the inner points projected along v onto the plane
    // through both.
    BaseSegment* CloneMove(const V3& v, T d0, T d1) const
    {
        // The factors d0 and d1 multiply v, so they are distances only when v has unit length.
        const V3 s = StartCP() + v * d0, e = EndCP() + v * d1;
        CSys<T> cs;
        // The plane holds the new chord and is crossed by v. A chord parallel to v would leave no
        // such plane to project onto.
        cs.AllocI(s, e - s, v);
        return CloneProject(v, cs);
    }

    void MoveK(const V3& v, T k0, T k1)
    {
        const int n = Count();
        if (n < 2) return;
        // The old ends are read before anything is written, since every inner point is measured
        // against the original chord.
        const V3 s = StartCP(), e = EndCP();
        const V3 d = e - s;
        const T dd = d.Dot(d);
        for (int j = 1; j + 1 < n; ++j) {
            V3 p;
            CalcCP(p, j);
            // The position along the chord, 0 at the start and 1 at the end, blends the two
            // factors. With a chord from x = 0 to 10, k0 = 1 and k1 = 3, a point at x = 5 has r =
            // 0.5 and moves by 2v. r is not clamped: x = 12 gives r = 1.2 and 3.4v. When the ends
            // coincide, r is 0 and the inner points take k0.
            const T r = dd == T(0) ? T(0) : (p - s).Dot(d) / dd;
            SetCp(j, p + v * (k0 + r * (k1 - k0)));
        }
        SetCp(0, s + v * k0);
        SetCp(n - 1, e + v * k1);
    }

    static bool AverageCP(BaseSegment& a, const BaseSegment& b, T wa, T wb)
    {
        if (a.Count() != b.Count()) return false;
        for (int i = 0; i < a.Count(); ++i) {
            V3 p, q;
            a.CalcCP(p, i);
            b.CalcCP(q, i);
            // The weights are used as given, not normalized: 0.5 and 0.5 give the midpoint, 1 and
            // 1 the sum. The result replaces the points of a, while b is only read.
            a.SetCp(i, p * wa + q * wb);
            // The pool point still lies at the old position, so the index is dropped.
            a[i] = -1;
        }
        return true;
    }

    BaseSegment& Teleport(const CSys<T>& dst, const CSys<T>& src, T scale)
    {
        return TransformCps([&](V3& out, const V3& p) {
            V3 l;
            src.CalcPntWorldToCs(l, p);
            // The position is taken in src, divided by scale, which must not be zero, and laid out
            // again along the axes of dst.
            dst.CalcPntCsToWorld(out, l / scale);
        });
    }

    // Start on a, end on b. A segment whose ends coincide, or an up vector along either chord,
    // leaves the segment unchanged.
    BaseSegment& Teleport2Pnt(const V3& a, const V3& b, const V3& up)
    {
        const V3 s = StartCP(), e = EndCP();
        const T L = (e - s).Length(), D = (b - a).Length();
        CSys<T> csOld, csNew;
        // The negated comparison also stops on a NaN length, and a zero L must not reach Teleport,
        // which divides by it.
        if (!(L > T(0)) || !csOld.Alloc2PntIK(s, e, up) || !csNew.Alloc2PntIK(a, b, up)) return *this;
        // Dividing by the old length and stretching the axes by the new one scales the shape along
        // with its chord. From length 4 to length 6, a point 2 along the old chord becomes 2 / 4 =
        // 0.5, then 0.5 * 6 = 3 along the new one.
        csNew.I *= D;
        csNew.J *= D;
        csNew.K *= D;
        Teleport(csNew, csOld, L);
        // Sets the ends exactly, as the transformation may leave them off by rounding.
        SetCp(0, a);
        SetCp(Count() - 1, b);
        return *this;
    }

    int IsEqualEndCP(const V3& a, const V3& b, e_PAxis axis, T tol) const
    {
        V3 s, e;
        CalcStartCP(s);
        CalcEndCP(e);
        auto match = [&](const V3& p, const V3& q) {
            if (axis == PAXIS_NONE) return Near(p, q, tol);
            // With an axis given, only the two coordinates that the tables name for it are
            // compared; the third may differ freely.
            const int x = xpaxis[axis], y = ypaxis[axis];
            return std::fabs(p[x] - q[x]) < tol && std::fabs(p[y] - q[y]) < tol;
        };
        // 0 means the same direction, 1 reversed and -1 no match. The same direction is tried
        // first, so a segment whose ends both match either way gives 0.
        if (match(s, a) && match(e, b)) return 0;
        if (match(s, b) && match(e, a)) return 1;
        return -1;
    }

    static T CalcConnectAngle(const BaseSegment& a, const BaseSegment& b)
    {
        V3 ta, tb;
        a.CalcTan(ta, a.EndT());
        b.CalcTan(tb, b.StartT());
        // An end without a direction counts as a full turn back, pi, and is kept out of the
        // cosine. Tangents that run on in the same direction give 0.
        if (ta.Length2() == T(0) || tb.Length2() == T(0)) return T(VEC_PI);
        return T(std::acos(double(V3::AngleCos(ta, tb))));
    }

    void CalcCenter(V3& c, const Pos& pos, T tol) const
    {
        if (IsArc(tol)) {
            // Here the arc is three control points: ends A and B, and M where the end tangents
            // meet. They are looked up in pos, so the indices must be set and belong to it.
            const V3 A = pos.m_array[(*this)[0]], M = pos.m_array[(*this)[1]], B = pos.m_array[(*this)[2]];
            const V3 mb = M - B;
            const T mm = mb.Dot(mb);
            // F is the foot of A on the line through M and B, so F - A runs along the radius at B;
            // the plane through A across M - A holds the radius at A. They meet in the centre: A
            // (1, 0, 0), M (1, 1, 0), B (0, 1, 0) give F (1, 1, 0) and centre (0, 0, 0).
            const V3 F = mm == T(0) ? B : B + mb * ((A - B).Dot(mb) / mm);
            intersectLinePlaneNorm(c, B, F - A, A, M - A);
            return;
        }
        // Other curves take the middle of the box, which must be up to date.
        c = (box.min + box.max) / T(2);
    }

    void CalcEdgSpots(Container<EdgSpot<T>>& out, const V3& n) const
    {
        DynamicArray<T> ts;
        CalcIsoT(ts, false);
        for (int k = 0; k < ts.m_count; ++k) {
            EdgSpot<T>* s = out.AddEmptyM(ts.m_count);
            // When no spot can be added the loop ends, and the spots made so far stay in out.
            if (s == nullptr) return;
            CalcPnt(s->pos, ts.m_array[k]);
            CalcTan(s->tan, ts.m_array[k]);
            s->norm = n;
            // Tangent (1, 0, 0) with normal (0, 0, 1) gives side (0, -1, 0), the right-hand side
            // seen with the normal pointing at the viewer.
            s->side = s->tan.Cross(n);
            s->side.Normalize();
        }
    }

    void FixEndNormals(const BRay<T>& r0, const BRay<T>& r1)
    {
        const int n = Count();
        // With three points the single inner one serves both ends, so it goes to the place on r0
        // that is nearest to r1. For r0 from (0, 0, 0) along x and r1 from (4, 3, 0) along y that
        // is (4, 0, 0).
        if (n == 3) {
            const T s = r0.ProjectRayToRay(r1);
            SetCp(1, r0.origin + r0.direction * s);
            return;
        }
        // Otherwise the neighbour of each end is moved onto the line of that end's ray, which
        // turns the end tangent into it. At least three points are expected: with two, positions 1
        // and n - 2 would be the ends themselves.
        V3 p, q;
        CalcCP(p, 1);
        ProjectionPntToLineNorm(q, p, r0.origin, r0.direction);
        SetCp(1, q);
        CalcCP(p, n - 2);
        ProjectionPntToLineNorm(q, p, r1.origin, r1.direction);
        SetCp(n - 2, q);
    }

protected:
    static bool Near(const V3& a, const V3& b, T tol)
    {
        // Each axis is tested on its own, so the reach is a cube, not a sphere. The comparison is
        // strict: a tol of 0 matches nothing, not even equal points, and neither does a NaN
        // coordinate.
        return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
    }

    template <class F>
    BaseSegment& TransformCps(F f)
    {
        for (int i = 0; i < Count(); ++i) {
            // Source and result are separate variables, so f may write its output while it still
            // reads its input.
            V3 p, q;
            CalcCP(p, i);
            f(q, p);
            SetCp(i, q);
        }
        // The pool keeps the points at their old places, so the segment lets go of them;
        // RefreshNewPnt has to run before the indices are used again. The box comes last because
        // it is built from the moved points.
        ClearPnt();
        RefreshBox();
        return *this;
    }

private:
    static bool IsEqualDir(const BaseSegment& a, const BaseSegment& b, T tol, bool rev)
    {
        const int n = a.Count();
        if (b.Count() != n) return false;
        // The two ends settle a straight segment, so weights and inner points are not compared.
        if (a.IsLine()) {
            const V3 bs = rev ? b.EndCP() : b.StartCP(), be = rev ? b.StartCP() : b.EndCP();
            return Near(a.StartCP(), bs, tol) && Near(a.EndCP(), be, tol);
        }
        for (int j = 0; j < n; ++j) {
            V4 p, q;
            a.CalcPw(p, j);
            b.CalcPw(q, rev ? n - 1 - j : j);
            // All four components must agree, so curves that differ only in a weight are not
            // equal.
            for (int c = 0; c < 4; ++c)
                if (std::fabs(p[c] - q[c]) > tol) return false;
        }
        return true;
    }

    static int MergeList(const Points<T>& pool, BaseSegment& seg, const int* cand, int nc, T tol)
    {
        int count = 0;
        for (int i = 0; i < nc; ++i) {
            const int c = cand[i];
            for (int k = 0; k < seg.Count(); ++k) {
                // A point that already has the candidate's index is skipped, so the count holds
                // changes only. Both indices are looked up in the pool and must not be -1.
                if (seg[k] == c || !Near(pool.pos.m_array[c], pool.pos.m_array[seg[k]], tol)) continue;
                // The index must change before RefreshPw, which fetches the coordinates by it.
                // Later candidates are then measured from the new place: with tol 1, a point at x
                // = 0 moves to a candidate at 0.8 and on to one at 1.6, counting 2.
                seg[k] = c;
                seg.RefreshPw(pool.pos, k);
                ++count;
            }
        }
        return count;
    }

    static void ChainDivPoints(Pos& out, const Container<BaseSegment>& chain, int div, bool closedChain, bool unique,
                               bool spans)
    {
        const int n = chain.Count();
        int total = 0;
        for (int j = 0; j < n; ++j) total += chain[j]->Count();
        // A growth step for the whole chain, passed to each segment: div 4 with 10 control points
        // gives 40. It is kept at 1 or more, even for div 0.
        const int grow = div * total > 0 ? div * total : 1;
        for (int j = 0; j < n; ++j) {
            // With unique, a joint is given once, by the segment that starts there. Three segments
            // in an open chain drop the end of the first two; in a closed chain the last end is
            // dropped too, as it repeats the first start. Without unique, no end is dropped.
            const bool noEnd = j + 1 < n ? unique : unique && closedChain;
            if (spans) chain[j]->CalcSpanDivPoints(out, div, noEnd, grow);
            else chain[j]->CalcIsoDivPoints(out, div, noEnd, grow);
        }
    }
};

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_BASE_SEGMENT_EXTERN(T) extern template class BaseSegment<T>;
KALDO_BASE_SEGMENT_EXTERN(float)
KALDO_BASE_SEGMENT_EXTERN(double)
#undef KALDO_BASE_SEGMENT_EXTERN
