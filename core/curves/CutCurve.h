#pragma once
// The cut data of one curve: one cut record per segment, made when first needed. Curves are cut
// against each other (or against themselves) in the plane of a view, single cuts are added, and
// the curve is finally divided at all its cuts into new curves.

#include <cmath>
#include <new>

#include "core/curves/CutSegment.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsCurve.h"
#include "core/foundation/Container.h"

// The point of the line p + t·d where it meets the line q + u·e in the plane of axis; it keeps
// the first line's depth. False for directions parallel within 1e-10 (r untouched).
bool intersectStraightLinesNormAxis(Vec3<double>& r, const Vec3<double>& p, const Vec3<double>& d,
                                    const Vec3<double>& q, const Vec3<double>& e, e_PAxis axis);

template <class T>
class CutCurve {
public:
    using V3 = Vec3<T>;
    using Seg = BaseSegment<T>;
    using Rec = CutSegment<T>;

    NurbsCurve<T>* curve;
    Container<Rec> cutSegs;

    // One empty slot per segment of c, which must outlive the data and keep its segments.
    explicit CutCurve(NurbsCurve<T>& c) : curve(&c) { cutSegs.AllocNull(c.segs.Count()); }
    CutCurve(const CutCurve&) = delete;
    CutCurve& operator=(const CutCurve&) = delete;

    // The record of segment i, made when missing; null for an index outside the curve.
    Rec* CutSegDefer(int i)
    {
        if (i < 0 || i >= cutSegs.Count() || i >= curve->segs.Count()) return nullptr;
        if (cutSegs[i] == nullptr) cutSegs.ArrayM()[i] = new (std::nothrow) Rec(*curve->segs[i]);
        return cutSegs[i];
    }

    // The record of the segment before (after) segment i: wrapping round on a closed curve, none at
    // the ends of an open one or when that slot is empty. Never makes a record.
    Rec* _GetPrevNCutSegP(int i)
    {
        const int n = curve->segs.Count(), c = cutSegs.Count();
        if (n <= 0 || c <= 0) return nullptr;
        if (i <= 0 && !curve->IsClosed()) return nullptr;
        const int j = ((i + n - 1) % n + n) % n;
        return cutSegs[((j + c) % c + c) % c];
    }
    Rec* _GetNextNCutSegP(int i)
    {
        const int n = curve->segs.Count(), c = cutSegs.Count();
        if (n <= 0 || c <= 0) return nullptr;
        if (i + 1 >= n && !curve->IsClosed()) return nullptr;
        const int j = ((i + 1) % n + n) % n;
        return cutSegs[((j + c) % c + c) % c];
    }

    // Adds one cut to segment i (onto its ends within tol) and drops a duplicate at a joint; true
    // when a cut that repeated its neighbour's at the joint was dropped.
    bool AddCutThreshold(const DistCut<T>& c, int i, T tol)
    {
        Rec* r = CutSegDefer(i);
        if (r == nullptr) return false;
        r->AddCutThresh(c, tol);
        return r->ReduceDupliciteStartEndCuts(_GetPrevNCutSegP(i), _GetNextNCutSegP(i));
    }

    // Total number of cuts over all records.
    int CutsCount() const
    {
        int n = 0;
        for (int i = 0; i < cutSegs.Count(); ++i)
            if (cutSegs[i] != nullptr) n += cutSegs[i]->cuts.Count();
        return n;
    }

    // Intersects this curve with other's (other may be this same data) in the plane of axis; the
    // cuts go to both records, one Index per new crossing to out. Records are made only for
    // segments whose boxes come within tol of each other.
    void CutCurveBB(Container<Index>& out, CutCurve& other, e_PAxis axis, T tol)
    {
        if (!Rec::IsPlaneAxis(axis)) return;
        const NurbsCurve<T>& A = *curve;
        const NurbsCurve<T>& B = *other.curve;
        const int x = xpaxis[axis], y = ypaxis[axis];
        if (A.segs.Count() == 0 || B.segs.Count() == 0) return;
        if (A.box.IsValid() && B.box.IsValid() && Apart(A.box, B.box, x, y, tol)) return;
        const bool same = &A == &B;
        // The pairs in the order of the full double loop; against a long curve only the segments
        // whose plane boxes may meet (cutting moves no box).
        typename NurbsCurve<T>::SegBoxGrid grid;
        const int plane[2] = {x, y};
        const bool gridded = A.segs.Count() >= 4 && grid.Alloc(B.segs, tol, 2, plane, true);
        DynamicArray<int> near;
        for (int j = 0; j < A.segs.Count(); ++j) {
            const Seg& sa = *A.segs[j];
            if (gridded) grid.Collect(near, sa.box, 0);
            const int m = gridded ? near.m_count : B.segs.Count();
            for (int c = 0; c < m; ++c) {
                const int k = gridded ? near[c] : c;
                const Seg& sb = *B.segs[k];
                if (sa.box.IsValid() && sb.box.IsValid() && Apart(sa.box, sb.box, x, y, tol)) continue;
                Rec* ca = CutSegDefer(j);
                Rec* cb = other.CutSegDefer(k);
                if (ca == nullptr || cb == nullptr) return;
                ca->IntersectSeg2D(out, *cb, same, axis, tol);
                ca->ReduceDupliciteStartEndCuts(_GetPrevNCutSegP(j), _GetNextNCutSegP(j));
                cb->ReduceDupliciteStartEndCuts(other._GetPrevNCutSegP(k), other._GetNextNCutSegP(k));
            }
        }
    }

    // Divides the curve at all recorded cuts into new curves on pts appended to out (expected
    // empty). With split each piece between two cuts is a curve of its own; a closed curve is
    // joined again round its seam when no cut lies there.
    void Divide(Points<T>& pts, Container<NurbsCurve<T>>& out, bool split, T)
    {
        const int n = cutSegs.Count();
        if (n == 0 || n != curve->segs.Count()) return;
        const int first = out.Count();
        const bool closed = curve->IsClosed();
        bool seamCut = false;
        if (closed) {
            const Rec* prev = _GetPrevNCutSegP(0);
            const Rec* r0 = cutSegs[0];
            seamCut = (prev != nullptr && IsEndCut(*prev)) || (r0 != nullptr && IsStartCut(*r0));
        }
        bool fresh = true;
        for (int b = 0; b < n; ++b) {
            Rec* r = CutSegDefer(b);
            if (r == nullptr) return;
            if (split) {
                const Rec* prev = _GetPrevNCutSegP(b);
                if ((prev != nullptr && IsEndCut(*prev)) || IsStartCut(*r)) fresh = true;
            }
            // Cuts at the segment's ends only mark joints: the division takes the inner ones.
            const Seg& s = *curve->segs[b];
            Container<DistCut<T>> inner;
            for (int c = 0; c < r->cuts.Count(); ++c) {
                const DistCut<T>* cut = r->cuts[c];
                if (cut == nullptr || !(cut->t > s.StartT() && cut->t < s.EndT())) continue;
                inner.Move(new (std::nothrow) DistCut<T>(*cut), r->cuts.Count());
            }
            Container<Seg> pieces;
            s.Divide(pieces, inner, SEGDIV_EXACT);
            for (int k = 0; k < pieces.Count(); ++k) {
                Seg* piece = pieces[k];
                pieces.ArrayM()[k] = nullptr;
                if (piece == nullptr) continue;
                if (fresh || out.Count() == first) {
                    NurbsCurve<T>* c = new (std::nothrow) NurbsCurve<T>(pts);
                    if (c == nullptr) NoteAllocFailure();
                    if (c == nullptr || !out.Move(c, n)) {
                        delete piece;
                        return;
                    }
                    fresh = false;
                }
                out[out.Count() - 1]->MoveSegBB(piece, true, true, n);
                if (split) fresh = true;
            }
            fresh = false;
        }
        // The seam alone never splits a closed curve.
        if (closed && out.Count() - first >= 2 && !seamCut) {
            NurbsCurve<T>* head = out[first];
            NurbsCurve<T>* tail = out[out.Count() - 1];
            tail->AddCurveSegments(*head);
            out.ArrayM()[out.Count() - 1] = nullptr;
            out.ArrayM()[first] = tail;
            delete head;
            --out.m_count;
        }
    }

    // Is p inside this closed curve, seen along axis? A probe from p past the box's far corner
    // crosses the curve an odd number of times, the first crossing at least tol from p.
    bool IsPntInsideBB(const V3& p, e_PAxis axis, T tol)
    {
        if (!Rec::IsPlaneAxis(axis) || !curve->IsClosed()) return false;
        const BBox<T, false>& box = curve->box;
        const int x = xpaxis[axis], y = ypaxis[axis];
        if (!box.IsValid() || !box.IsPntInside(p, x, y, tol)) return false;
        const V3 far = box.max + (box.max - box.min) * T(0.1);
        LineSegment<T> line;
        V3 q = p;
        q[x] = far[x];
        q[y] = far[y];
        line.AllocLine(p, q);
        Rec probe(line, axis);
        Container<Index> links;
        for (int j = 0; j < curve->segs.Count(); ++j) {
            Seg& s = *curve->segs[j];
            if (s.box.IsValid() && (s.box.max[x] < p[x] - tol || s.box.max[y] < p[y] - tol)) continue;
            Rec rec(s, axis);
            probe.IntersectSeg2D(links, rec, false, axis, tol);
        }
        const int count = probe.cuts.Count();
        if (count % 2 == 0) return false;
        const DistCut<T>& c = *probe.cuts[0];
        V3 h;
        if (c.point) h = *c.point;
        else line.CalcPnt(h, c.t);
        const T dx = h[x] - p[x], dy = h[y] - p[y];
        return std::sqrt(dx * dx + dy * dy) >= tol;
    }

    // The boxes lie farther than tol apart on plane axis x or y (the test that skips a pair).
    static bool Apart(const BBox<T, false>& a, const BBox<T, false>& b, int x, int y, T tol)
    {
        return b.min[x] - tol > a.max[x] || a.min[x] - tol > b.max[x] || b.min[y] - tol > a.max[y] ||
               a.min[y] - tol > b.max[y];
    }

private:
    static bool IsEndCut(const Rec& r)
    {
        const int n = r.cuts.Count();
        return n > 0 && r.cuts[n - 1]->t == r.seg->EndT();
    }
    static bool IsStartCut(const Rec& r) { return r.cuts.Count() > 0 && r.cuts[0]->t == r.seg->StartT(); }
};

// Made once for float and double, in CutCurve.cpp; including files do not make them again.
#define KALDO_CUT_CURVE_EXTERN(T) extern template class CutCurve<T>;
KALDO_CUT_CURVE_EXTERN(float)
KALDO_CUT_CURVE_EXTERN(double)
#undef KALDO_CUT_CURVE_EXTERN
