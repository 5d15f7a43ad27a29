/*
 * Represents a straight edge by two end coordinates, cp, and two indices, pnt, into a shared point
 * pool. Evaluation, projection, cropping and division all use one parameter t, 0 at cp[0] and 1 at
 * cp[1]. Methods that read a Pos go through pnt, so the indices must be assigned, by a
 * constructor, RefreshNewPnt or RemapPnt, before RefreshPw or the pooled RefreshBox runs. The box
 * is kept beside cp: Move, Move2D, Scale2D, RotateAcw2D and Flatten2D update it when it is valid,
 * while SetCp and RefreshPw leave it for a later RefreshBox.
 */
#pragma once
// The straight segment: two control points of weight 1 over [0, 1], degree 1, knots {0, 0, 1, 1}.

#include <cmath>
#include <new>

#include "core/curves/BaseSegment.h"

template <class T>
class LineSegment : public BaseSegment<T> {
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

    // Pool index of each end; -1 means that the end has no pool entry yet, which is what
    // RefreshNewPnt looks for.
    int pnt[2] = {-1, -1};
    V3 cp[2] = {{T(0), T(0), T(0)}, {T(0), T(0), T(0)}};

    LineSegment() = default;
    // The ends go in before RefreshBox, which builds the box from cp. The caller must see to it
    // that i0 and i1 name pool points at a and b, as nothing here compares them.
    LineSegment(const V3& a, const V3& b, int i0, int i1, int segId)
    {
        cp[0] = a;
        cp[1] = b;
        pnt[0] = i0;
        pnt[1] = i1;
        RefreshBox();
        SetId(segId);
    }
    LineSegment(const V3& a, const V3& b, int segId)
    {
        AllocLine(a, b);
        SetId(segId);
    }
    // The id of -1 makes SetId leave the base's initial id alone.
    LineSegment(const Pos& pos, int i0, int i1) : LineSegment(pos.m_array[i0], pos.m_array[i1], i0, i1, -1) {}
    LineSegment(const Pos& pos, int i0, int i1, int segId)
        : LineSegment(pos.m_array[i0], pos.m_array[i1], i0, i1, segId)
    {
    }

    // Segments pts[i] -> pts[i + 1] (and back to the first when closed), ids by the container's count.
    static void PolyLine(Container<Base>& out, const Pos& pts, bool closedLine)
    {
        const int n = pts.m_count;
        if (n < 2) return;
        // Four points give three segments when open and four when closed, the last running from
        // point 3 to point 0 because (3 + 1) % 4 = 0.
        const int segs = closedLine ? n : n - 1;
        // Count is read before Move takes the segment, so numbering continues from what the
        // container already holds. The indices stay -1 although the ends come from an array.
        for (int i = 0; i < segs; ++i)
            out.Move(new (std::nothrow) LineSegment(pts.m_array[i], pts.m_array[(i + 1) % n], out.Count()), segs);
    }

    // The square of side size centred on the origin of the XY plane, anticlockwise from (-h, -h).
    static void RectCS(Container<Base>& out, T size)
    {
        // A size of 10 gives h = 5 and a first edge from (-5, -5, 0) to (5, -5, 0). Unlike
        // PolyLine, no ids are assigned.
        const T h = size / T(2);
        const V3 c[4] = {{-h, -h, T(0)}, {h, -h, T(0)}, {h, h, T(0)}, {-h, h, T(0)}};
        for (int i = 0; i < 4; ++i) {
            LineSegment* s = new (std::nothrow) LineSegment();
            if (s != nullptr) s->AllocLine(c[i], c[(i + 1) % 4]);
            out.Move(s, 4);
        }
    }

    // ---- the interface ----
    void AllocLine(const V3& a, const V3& b) override
    {
        cp[0] = a;
        cp[1] = b;
        // The old indices would name points at the former coordinates, and a later RefreshPw would
        // bring those back. The id is kept.
        pnt[0] = pnt[1] = -1;
        RefreshBox();
    }
    void AllocOffsetIsoSegCS(DynamicArray<T>&, T, e_Orient, const Base&, const CSys<T>*) override {}
    void AllocLength(T) override {}
    Base* Clone() const override { return Dup(false); }
    // The copy has both indices at -1, so RefreshNewPnt gives it pool entries of its own; Clone
    // keeps sharing the source's entries.
    Base* CloneNewPnt() const override { return Dup(true); }
    // A zero-length segment on pool point i that keeps this id. Both indices are i, so
    // IsSingularPnt(i) holds for it.
    Base* CloneSingular(const Pos& pos, int i) const override
    {
        return new (std::nothrow) LineSegment(pos.m_array[i], pos.m_array[i], i, i, this->id);
    }
    // The shift is v * d with v taken as it is, so d is a distance only when v has unit length.
    Base* CloneMove(const V3& v, T d) const override { return Moved(cp[0] + v * d, cp[1] + v * d); }
    Base* CloneProject(const CSys<T>& cs) const override
    {
        V3 a = cp[0], b = cp[1];
        // cs.K is passed both as the line direction and as the plane normal, which makes the
        // projection perpendicular. The overload with dir goes along that direction instead and
        // can be oblique.
        intersectLinePlaneNorm(a, cp[0], cs.K, cs.origin, cs.K);
        intersectLinePlaneNorm(b, cp[1], cs.K, cs.origin, cs.K);
        return Moved(a, b);
    }
    Base* CloneProject(const V3& dir, const CSys<T>& cs) const override
    {
        V3 a = cp[0], b = cp[1];
        cs.IntersectEventCSys(a, BRay<T>(cp[0], dir));
        cs.IntersectEventCSys(b, BRay<T>(cp[1], dir));
        return Moved(a, b);
    }
    Base* CloneWorldToCs(const CSys<T>& cs, bool keepPnt) const override
    {
        V3 a, b;
        cs.CalcPntWorldToCs(a, cp[0]);
        cs.CalcPntWorldToCs(b, cp[1]);
        return Converted(a, b, keepPnt);
    }
    Base* CloneCsToWorld(const CSys<T>& cs, bool keepPnt) const override
    {
        V3 a, b;
        cs.CalcPntCsToWorld(a, cp[0]);
        cs.CalcPntCsToWorld(b, cp[1]);
        return Converted(a, b, keepPnt);
    }
    BaseSegment2<T>* CloneWorldTo2d(const CSys<T>& cs, bool keepPnt) const override
    {
        V2 a, b;
        cs.CalcPntWorldToCs(a, cp[0]);
        cs.CalcPntWorldToCs(b, cp[1]);
        LineSegment2D<T>* s = new (std::nothrow) LineSegment2D<T>(a, b);
        if (s != nullptr && keepPnt) {
            s->pnt[0] = pnt[0];
            s->pnt[1] = pnt[1];
        }
        return s;
    }
    Base* CloneExtrude(const DynamicArray<BRay<T>>& rays, T d) const override
    {
        // Rays are looked up by pool index, so both indices must be assigned and the array must
        // have an entry for each. The new ends come from the rays' origins, not from cp, and may
        // move in different directions.
        const BRay<T>& r0 = rays.m_array[pnt[0]];
        const BRay<T>& r1 = rays.m_array[pnt[1]];
        LineSegment* s = new (std::nothrow) LineSegment();
        if (s != nullptr) s->AllocLine(r0.origin + r0.direction * d, r1.origin + r1.direction * d);
        return s;
    }
    // The cast below relies on IsLSEG, so a class that answers true there must derive from this
    // one. With newPnt the copy starts without pool entries.
    void Copy(const Base& src, bool newPnt) override
    {
        KALDO_ASSERT(src.IsLSEG(), "a straight segment copies a straight segment");
        const LineSegment& s = static_cast<const LineSegment&>(src);
        Base::Copy(src);
        cp[0] = s.cp[0];
        cp[1] = s.cp[1];
        pnt[0] = newPnt ? -1 : s.pnt[0];
        pnt[1] = newPnt ? -1 : s.pnt[1];
    }
    // Leaves cp as it was; new coordinates have to be set before the segment is used again.
    void Reset() override
    {
        this->id = -1;
        this->box.set = false;
        this->bubble.Unset();
        pnt[0] = pnt[1] = -1;
    }
    // An end that already has an index is skipped, so a point shared with a neighbour is not added
    // again and a second call changes nothing.
    void RefreshNewPnt(Points<T>& pool) override
    {
        for (int i = 0; i < 2; ++i)
            if (pnt[i] == -1) pnt[i] = pool.AddPoint(cp[i], -1, PoolStep(pool, 2));
    }
    // Takes the pool's coordinates as the current ones and overwrites cp. The box still describes
    // the old ends until RefreshBox is called.
    void RefreshPw(const Pos& pos) override
    {
        cp[0] = pos.m_array[pnt[0]];
        cp[1] = pos.m_array[pnt[1]];
    }
    void RefreshPw(const Pos& pos, int i) override { cp[i] = pos.m_array[pnt[i]]; }
    // Reads the pool rather than cp, so the box can differ from cp until RefreshPw has run.
    void RefreshBox(const Pos& pos) override { this->box.Set2Pnt(pos.m_array[pnt[0]], pos.m_array[pnt[1]]); }
    void RefreshBox() override { this->box.Set2Pnt(cp[0], cp[1]); }
    // The box of the two ends already fits a straight edge exactly, so there is nothing tighter to
    // compute.
    void RefreshBoxFit() override { RefreshBox(); }
    void RemapPnt(Points<T>& dst, DynamicArray<int>& map, const Points<T>& src) override
    {
        dst.RemapPnt(pnt[0], map, src, PoolStep(dst, 2));
        dst.RemapPnt(pnt[1], map, src, PoolStep(dst, 1));
    }
    // The weights are fixed at 1, as Weight and CalcPw report, so a request to change one is
    // ignored.
    void SetWeight(int, T) override {}
    void ClearPnt() override { pnt[0] = pnt[1] = -1; }
    void SetCp(int i, const V3& p) override { cp[i] = p; }
    // The box is extended but not shrunk: it still covers the end's previous position. Use
    // RefreshBox for a tight one.
    void SetCpBB(int i, const V3& p) override
    {
        cp[i] = p;
        this->box.AddPnt(p);
    }
    void LockClosed() override {}
    // Indices and coordinates must swap together, or each end would point at the other's pool
    // entry. The box is the same in both directions.
    void Reverse() override
    {
        const int i = pnt[0];
        pnt[0] = pnt[1];
        pnt[1] = i;
        const V3 p = cp[0];
        cp[0] = cp[1];
        cp[1] = p;
    }
    void FlipNormSelf() override {}
    void Flatten2D() override
    {
        cp[0].z = cp[1].z = T(0);
        if (this->box.IsValid()) this->box.min.z = this->box.max.z = T(0);
    }
    // Shifts the ends by to - from, once per pool point: with a shift of (2, 0, 0), an end at (5,
    // 1, 0) goes to (7, 1, 0). The caller must first set elemI to something other than -1 for the
    // points to move.
    Pair<int, int> ReposFootPnt(Points<T>& pool, const V3& to, const V3& from, T) override
    {
        const V3 d = to - from;
        for (int i = 0; i < 2; ++i) {
            if (pnt[i] < 0) continue;
            int& mark = pool.elemI.m_array[pnt[i]];
            if (mark == -1) continue;
            cp[i] += d;
            pool.pos.m_array[pnt[i]] = cp[i];
            // Marks the point as done, so that another segment sharing it does not shift it again.
            // That segment skips the point and gets the new position in its cp through RefreshPw.
            mark = -1;
        }
        return {pnt[0], pnt[1]};
    }
    Pair<int, T> ReposFootPntWght(Points<T>&, V3&, V3&, T) override { return {-1, T(1)}; }
    void Move(const V3& v) override
    {
        cp[0] += v;
        cp[1] += v;
        if (this->box.IsValid()) {
            this->box.min += v;
            this->box.max += v;
        }
    }
    void Move2D(const V2& v) override
    {
        for (V3& p : cp) {
            p.x += v.x;
            p.y += v.y;
        }
        if (this->box.IsValid()) {
            this->box.min.x += v.x;
            this->box.min.y += v.y;
            this->box.max.x += v.x;
            this->box.max.y += v.y;
        }
    }
    void Scale2D(const V2& s) override
    {
        for (V3& p : cp) {
            p.x *= s.x;
            p.y *= s.y;
        }
        if (this->box.IsValid()) {
            this->box.min.x *= s.x;
            this->box.min.y *= s.y;
            this->box.max.x *= s.x;
            this->box.max.y *= s.y;
        }
    }
    // Turns about the origin by a radians; a quarter turn takes (1, 0) to (0, 1). Both new
    // coordinates are computed before either is stored, since each needs the old x and y.
    void RotateAcw2D(T a) override
    {
        const T c = std::cos(a), s = std::sin(a);
        for (V3& p : cp) {
            const T x = p.x * c - p.y * s, y = p.x * s + p.y * c;
            p.x = x;
            p.y = y;
        }
        // A rotated box is no longer aligned with the axes, so it is rebuilt from the ends instead
        // of being turned. An unset box stays unset.
        if (this->box.IsValid()) RefreshBox();
    }
    // k cuts give k + 1 pieces, all with this segment's id. Cuts must come in ascending t, as they
    // are not sorted here. From x = 0 to x = 8, cuts at 0.25 and 0.5 give the pieces 0 to 2, 2 to
    // 4 and 4 to 8.
    void Divide(Container<Base>& out, const Container<DistCut<T>>& cuts, e_SegDivType) const override
    {
        const int k = cuts.Count();
        if (k == 0) {
            out.Move(Clone(), 1);
            return;
        }
        V3 a = cp[0];
        int ia = pnt[0];
        for (int j = 0; j <= k; ++j) {
            V3 b = cp[1];
            int ib = pnt[1];
            if (j < k) {
                const DistCut<T>& c = *cuts[j];
                // A point stored with the cut takes precedence over the one evaluated from t, so
                // the pieces meet exactly where the cut was recorded.
                if (c.point) b = *c.point;
                else CalcPnt(b, c.t);
                ib = c.LinkIndex();
            }
            out.Move(new (std::nothrow) LineSegment(a, b, ia, ib, this->id), k + 1);
            // The next piece starts with the same coordinates and index, which keeps the chain
            // joined in the pool as well.
            a = b;
            ia = ib;
        }
    }
    // A reversed range gives null. From x = 0 to x = 8, the range -0.5 to 0.25 is cut to 0 to 0.25
    // and yields 0 to 2. The result keeps the id but has no pool indices.
    Base* Crop(T t0, T t1) const override
    {
        if (t0 > t1) return nullptr;
        if (t0 < T(0)) t0 = T(0);
        if (t1 > T(1)) t1 = T(1);
        V3 a, b;
        CalcPnt(a, t0);
        CalcPnt(b, t1);
        return new (std::nothrow) LineSegment(a, b, this->id);
    }
    // t is not limited here, so values outside 0 to 1 land on the extended line; callers that need
    // the segment itself apply CalcLimitT first.
    void CalcPnt(V3& p, T t) const override { p = cp[0] + (cp[1] - cp[0]) * t; }
    void CalcCP(V3& p, int i) const override { p = cp[i]; }
    void CalcStartCP(V3& p) const override { p = cp[0]; }
    void CalcEndCP(V3& p) const override { p = cp[1]; }
    void CalcPw(V4& pw, int i) const override { pw = V4(cp[i].x, cp[i].y, cp[i].z, T(1)); }
    void CalcKnot(BKnot<T>& k) const override { k.AllocDefKnot(1, KNOT_CLAMPED, 2); }
    T CalcLimitT(T t) const override { return t < T(0) ? T(0) : (t > T(1) ? T(1) : t); }
    void CalcTan(V3& v, T) const override
    {
        v = cp[1] - cp[0];
        v.Normalize();
    }
    void CalcTan(BRay<T>& r, T t) const override
    {
        CalcPnt(r.origin, t);
        CalcTan(r.direction, t);
    }
    // The foot of the perpendicular from p, clamped to the segment.
    bool IteratePnt(DistCut<T>& cut, const V3& p, T maxDist, T) const override
    {
        const V3 d = cp[1] - cp[0];
        const T dd = d.Dot(d);
        // A zero-length segment would divide by zero, so its start is taken as the foot. For (0,
        // 0, 0) to (4, 0, 0) and p = (6, 3, 0), 24 / 16 = 1.5 is clamped to 1, which makes the end
        // (4, 0, 0) the nearest point.
        const T s = CalcLimitT(dd == T(0) ? T(0) : (p - cp[0]).Dot(d) / dd);
        const V3 f = cp[0] + d * s;
        const T dist = (f - p).Length();
        // Written as a negation so that a NaN distance is rejected too; cut is then left
        // untouched.
        if (!(dist <= maxDist)) return false;
        cut.Set(f, s, dist);
        return true;
    }
    bool IterateRay(DistCut<T>& cut, const BRay<T>& ray, T maxDist, T) const override
    {
        const T dist = ray.DistEdge(cp[0], cp[1]);
        if (!(dist <= maxDist)) return false;
        const T s = CalcLimitT(ray.ProjectRayToEdge(cp[0], cp[1]));
        cut.Set(cp[0] + (cp[1] - cp[0]) * s, s, dist);
        return true;
    }
    bool IteratePntAxis(DistCut<T>& cut, const V3& p, e_PAxis axis, T maxDist, T) const override
    {
        // Other axis values have no entry to use in the two tables that pick the in-plane
        // coordinates u and v.
        if (axis > PAXIS_NZ || axis < PAXIS_X) return false;
        const int u = xpaxis[axis], v = ypaxis[axis];
        const V3& a = cp[0];
        const V3& b = cp[1];
        const T du = b[u] - a[u], dv = b[v] - a[v];
        const T r = ((p[u] - a[u]) * du + (p[v] - a[v]) * dv) / (du * du + dv * dv);
        // A segment seen end-on has du = dv = 0, which gives 0 / 0; it is reported as no hit.
        if (std::isnan(r)) return false;
        const T t = CalcLimitT(r);
        V3 q;
        CalcPnt(q, t);
        const T eu = p[u] - q[u], ev = p[v] - q[v];
        // Measured in the view plane alone, so a difference in depth does not count, although q is
        // a full point on the segment.
        const T dist = std::sqrt(eu * eu + ev * ev);
        if (!(dist <= maxDist)) return false;
        cut.Set(q, t, dist);
        return true;
    }
    // Finds the nearest point of the whole segment and then tests its t; it does not search for
    // the nearest point inside the range. A foot at 0.7 fails for 0.2 to 0.5, and cut has been
    // written by then.
    bool IteratePntAxis(DistCut<T>& cut, const V3& p, e_PAxis axis, T t0, T t1, T maxDist) const override
    {
        if (!IteratePntAxis(cut, p, axis, maxDist, T(1e-10))) return false;
        return t0 <= cut.t && cut.t <= t1;
    }
    bool CalcNearTan(Container<DistCut<T>>&, const V3&, const BRay<T>&, e_PAxis) const override { return false; }
    // The foot on the segment (fraction 0 ... 1) of the perpendicular from the ray (perspective)
    // or from its origin in the view plane.
    bool CalcNearPerp(Container<DistCut<T>>& out, const V3&, const BRay<T>& ray, e_PAxis axis) const override
    {
        const V3 e = cp[1] - cp[0];
        T d;
        if (axis > PAXIS_NZ || axis < PAXIS_X) {
            d = ray.ProjectRayToEdge(cp[0], cp[1]);
        } else {
            const int u = xpaxis[axis], v = ypaxis[axis];
            const T den = e[u] * e[u] + e[v] * e[v];
            d = ((ray.origin[u] - cp[0][u]) * e[u] + (ray.origin[v] - cp[0][v]) * e[v]) / den;
        }
        // A foot beyond an end is refused, not clamped as in IteratePnt. The negated form also
        // rejects the NaN that a segment seen end-on produces.
        if (!(d >= T(0) && d <= T(1))) return false;
        out.Move(new (std::nothrow) DistCut<T>(cp[0] + e * d, d), 2);
        return true;
    }
    void CalcIsoDivPoints(Pos& out, int, bool noEnd, int grow) const override
    {
        // The division count is ignored, since a straight edge needs no points in between. With
        // noEnd the end is left out, so chained segments need not repeat their common point.
        const int g = grow > 2 ? grow : 2;
        out.Add(cp[0], g);
        if (!noEnd) out.Add(cp[1], g);
    }
    T CalcIsoT(int i) const override { return T(i); }
    void CalcIsoT(DynamicArray<T>& out, bool noEnd) const override
    {
        // Earlier contents are discarded here, whereas CalcIsoRangesT appends to its output.
        out = DynamicArray<T>();
        out.Add(T(0), 2);
        if (!noEnd) out.Add(T(1), 2);
    }
    void CalcIsoRangesT(DynamicArray<Range<T>>& out, bool) const override { out.Add(Range<T>{T(0), T(1)}, 1); }
    void CalcSpanDivPoints(Pos& out, int div, bool noEnd, int grow) const override
    {
        CalcIsoDivPoints(out, div, noEnd, grow);
    }
    void CalcSpanDivPoints(Pos& out, T t0, T t1, int) const override
    {
        V3 a, b;
        CalcPnt(a, t0);
        CalcPnt(b, t1);
        out.Add(a, 2);
        out.Add(b, 2);
    }
    T CalcLengthFast() const override { return (cp[1] - cp[0]).Length(); }
    T CalcLength() const override { return CalcLengthFast(); }
    // Length grows evenly with t, so a plain product is exact in principle; CalcLengthT is the
    // inverse. On a length of 8, a distance of 2 gives t = 0.25. The inverse needs a segment of
    // non-zero length.
    T CalcLength(T t) const override { return t * CalcLengthFast(); }
    T CalcLengthT(T s) const override { return s / CalcLengthFast(); }
    // Coordinates are narrowed to float before hashing, so differences that vanish in that
    // rounding do not alter the sum. The id and the pool indices take no part.
    void WangSumF32_Pw(unsigned& h) const override
    {
        for (const V3& p : cp) Vec4<float>(float(p.x), float(p.y), float(p.z), 1.0f).WangSumF32(h);
    }
    void ExportCP(Pos& out, bool noLast) const override
    {
        out.Add(cp[0], 2);
        if (!noLast) out.Add(cp[1], 2);
    }
    bool IsValid() const override { return true; }
    bool IsNaN() const override
    {
        for (const V3& p : cp)
            if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) return true;
        return false;
    }
    // Holds even when both ends coincide; that case is covered by the IsSingular tests.
    bool IsClosed() const override { return false; }
    bool IsLSEG() const override { return true; }
    bool IsLine() const override { return true; }
    bool IsCurve() const override { return false; }
    bool IsArc(T) const override { return false; }
    // Compares indices and not positions, so it is also true while both are -1. IsSingularP
    // compares the coordinates.
    bool IsSingularPnt() const override { return pnt[0] == pnt[1]; }
    bool IsSingularPnt(int i) const override { return pnt[0] == i && pnt[1] == i; }
    bool IsSingularP(T tol) const override { return Base::Near(cp[0], cp[1], tol); }
    bool IsOffsetParamValid(T, T, e_Orient, const CSys<T>*) const override { return true; }
    bool IsOffsetSubSegValid(DynamicArray<bool>&, DynamicArray<T>&, T, e_Orient, const CSys<T>*) const override
    {
        return true;
    }
    bool IsLength() const override { return true; }
    int Count() const override { return 2; }
    int CountClosed() const override { return 2; }
    const int* PntArray() const override { return pnt; }
    // Indexing yields the pool index of an end, not its coordinates; CalcCP gives those.
    const int& operator[](int i) const override { return pnt[i]; }
    int& operator[](int i) override { return pnt[i]; }
    V3 StartCP() const override { return cp[0]; }
    V3 EndCP() const override { return cp[1]; }
    T Weight(int) const override { return T(1); }
    int Degree() const override { return 1; }
    T StartT() const override { return T(0); }
    T MidT() const override { return T(0.5); }
    T EndT() const override { return T(1); }

private:
    // A negative id means none was given and leaves the current one in place.
    void SetId(int segId)
    {
        if (segId >= 0) this->id = segId;
    }
    LineSegment* Dup(bool newPnt) const
    {
        LineSegment* s = new (std::nothrow) LineSegment();
        if (s != nullptr) s->Copy(*this, newPnt);
        else NoteAllocFailure();
        return s;
    }
    // A transformed copy: indices -1, id -1, box not set.
    static LineSegment* Moved(const V3& a, const V3& b)
    {
        // With the box unset, the in-place movers skip it; the receiver calls RefreshBox when it
        // needs one.
        LineSegment* s = new (std::nothrow) LineSegment();
        if (s == nullptr) return nullptr;
        s->cp[0] = a;
        s->cp[1] = b;
        return s;
    }
    // With keepPnt the copy refers to the same pool points although its cp is in another frame, so
    // RefreshPw from that pool would undo the conversion.
    LineSegment* Converted(const V3& a, const V3& b, bool keepPnt) const
    {
        LineSegment* s = Moved(a, b);
        if (s != nullptr && keepPnt) {
            s->pnt[0] = pnt[0];
            s->pnt[1] = pnt[1];
        }
        return s;
    }
};

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_LINE_SEGMENT_EXTERN(T) extern template class LineSegment<T>;
// Code using these two types needs the instances from Instances.cpp at link time, except where
// calls are inlined; another T is instantiated from this header as usual.
KALDO_LINE_SEGMENT_EXTERN(float)
KALDO_LINE_SEGMENT_EXTERN(double)
#undef KALDO_LINE_SEGMENT_EXTERN
