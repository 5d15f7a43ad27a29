#pragma once
// Offset pieces: NURBS segments beside a base segment at a signed distance, in the XY plane of a
// coordinate system (the world's without one), made in that system's coordinates. A piece
// remembers its base (not owned), the parameters it was made with, its kind and the base
// parameters it covers.

#include <cmath>
#include <cstdint>
#include <new>

#include "core/curves/CutSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/UniCut.h"
#include "core/foundation/SObject.h"

// The offset parameters of one segment.
template <class T>
struct NOffsetParam {
    T dist = T(0);  // signed: positive to orient, negative to the other side, 0 no offset
    T tol = T(0);   // 0: exact offset of the control net; else the allowed deviation of a fit
    e_Orient orient = ORIENT_NONE;
    std::uint64_t user = 0;  // carried unchanged into every piece

    // The side the offset goes to: -1 without a distance or a side.
    e_Orient EffectiveSide() const
    {
        if (dist == T(0) || orient == ORIENT_NONE) return ORIENT_NONE;
        if (dist > T(0)) return orient;
        if (orient == ORIENT_ACW) return ORIENT_CW;
        if (orient == ORIENT_CW) return ORIENT_ACW;
        return ORIENT_NONE;
    }
};

template <class T>
class OffsetSegCS;

template <class T>
struct ContainerCopy<OffsetSegCS<T>> {
    static OffsetSegCS<T>* Copy(const OffsetSegCS<T>& src) { return src.ClonePiece(); }
};

template <class T>
class OffsetSegCS : public NurbsSegment<T> {
public:
    using Base = BaseSegment<T>;
    using Nurbs = NurbsSegment<T>;
    using V2 = Vec2<T>;
    using V3 = Vec3<T>;
    using Pos = VectorArray<Vec3<T>, T>;
    using Out = Container<OffsetSegCS>;

    enum : int {
        KIND_NONE = -1,
        KIND_OFFSET = 0,
        KIND_COPY = 1,
        KIND_START_LINK = 2,
        KIND_END_LINK = 3,
        KIND_BRIDGE = 4,
    };

    // Fitted lists never grow past this many parameters; at the cap the last fit is kept.
    static constexpr int kMaxRefined = 256;
    static constexpr T kQuarterPi = T(0.7853981633974483);
    // An arc offset whose chord is not longer than this makes no piece.
    static constexpr T kMinArcChord = T(1e-10);

    const Base* base;
    NOffsetParam<T> param;
    int kind = KIND_NONE;
    DynamicArray<T> baseT;
    SSlave<UniCut<T>> startCut;
    SSlave<UniCut<T>> endCut;

    explicit OffsetSegCS(const Base& b) : base(&b) {}
    OffsetSegCS(const Base& b, const NOffsetParam<T>& p) : base(&b), param(p) {}
    ~OffsetSegCS() override = default;

    // A copy of the piece; the cut handles are shared.
    OffsetSegCS* ClonePiece() const
    {
        OffsetSegCS* s = new (std::nothrow) OffsetSegCS(*base, param);
        if (s == nullptr) return nullptr;
        s->Nurbs::Copy(*this, false);
        s->kind = kind;
        s->baseT = baseT;
        s->startCut = startCut;
        s->endCut = endCut;
        return s;
    }

    // ---- the offsets of one segment, appended to out ----
    // Nothing when the offset would run against the segment.
    static void OffsetLineSegCS(Out& out, const Base& seg, const NOffsetParam<T>& p, const CSys<T>* cs, int grow)
    {
        BRay<T> r0, r1;
        seg.CalcPerpOffsetCS(r0, seg.StartT(), p.dist, p.orient, cs);
        seg.CalcPerpOffsetCS(r1, seg.EndT(), p.dist, p.orient, cs);
        V3 c0, c1;
        CpCS(c0, seg, 0, cs);
        CpCS(c1, seg, 1, cs);
        const V3 a = c1 - c0, b = r1.origin - r0.origin;
        if (!(V2(a.x, a.y).Angle(V2(b.x, b.y)) < kQuarterPi)) return;
        OffsetSegCS* s = new (std::nothrow) OffsetSegCS(seg, p);
        if (s == nullptr) return;
        s->AllocOffsetSegLineCS(r0.origin, r1.origin);
        Append(out, s, grow);
    }

    // For a rational quadratic arc: the arc's control polygon scaled by the chord ratio, the
    // middle weight from the polygon. Nothing when the offset chord vanishes or turns back.
    static void OffsetArcSegCS(Out& out, const Base& seg, const NOffsetParam<T>& p, const CSys<T>* cs, int grow)
    {
        if (seg.Count() != 3) return;
        BRay<T> r0, r2;
        seg.CalcPerpOffsetCS(r0, seg.StartT(), p.dist, p.orient, cs);
        seg.CalcPerpOffsetCS(r2, seg.EndT(), p.dist, p.orient, cs);
        V3 P0, P1, P2;
        CpCS(P0, seg, 0, cs);
        CpCS(P1, seg, 1, cs);
        CpCS(P2, seg, 2, cs);
        const V3 V = P2 - P0, W = r2.origin - r0.origin;
        const T lv = V.Length(), lw = W.Length();
        if (!(lw > kMinArcChord) || !(lv > T(0)) || !(V.Angle(W) < kQuarterPi)) return;
        const T ratio = lw / lv;
        V3 M = r0.origin;
        M.MoveOnLine(P0, P1, (P1 - P0).Length() * ratio);
        Pos pts;
        pts.Add(r0.origin, 3);
        pts.Add(M, 3);
        pts.Add(r2.origin, 3);
        DynamicArray<T> w;
        w.Add(T(1), 3);
        w.Add(std::cos(V.Angle(P1 - P0)), 3);
        w.Add(T(1), 3);
        if (pts.m_count != 3 || w.m_count != 3) return;
        OffsetSegCS* s = new (std::nothrow) OffsetSegCS(seg, p);
        if (s == nullptr) return;
        s->AllocOffsetSegArcCS(pts, w);
        Append(out, s, grow);
    }

    // One piece per valid run of the segment's parameters; a failed fit is retried on a denser
    // list after the lists queued before it.
    static void OffsetCurSegCS(Out& out, const Base& seg, const NOffsetParam<T>& p, const CSys<T>* cs, T eps, int grow)
    {
        Container<DynamicArray<T>> L;
        DynamicArray<T>* first = new (std::nothrow) DynamicArray<T>();
        if (first == nullptr) return;
        L.Move(first, 4);
        seg.CalcIsoT(*first, false);
        const bool closedSeg = seg.IsClosed();
        // Runs hold valid parameters only and fits stop at the cap, so the list ends; the bound
        // only guards against memory running out half-way.
        for (int j = 0; j < L.Count() && j < 65536; ++j) {
            DynamicArray<T>& ts = *L[j];
            // A run of fewer than two distinct parameters covers nothing.
            if (ts.m_count < 2 || !(ts.m_array[0] < ts.m_array[ts.m_count - 1])) continue;
            DynamicArray<bool> flags;
            if (!seg.IsOffsetSubSegValid(flags, ts, p.dist, p.orient, cs)) {
                if (flags.m_count == ts.m_count)
                    seg.CalculateValidOffsetSubIntervals(L, ts, flags, p.dist, p.orient, cs);
                continue;
            }
            OffsetSegCS* s = new (std::nothrow) OffsetSegCS(seg, p);
            if (s == nullptr) return;
            if (p.tol != T(0)) {
                DynamicArray<T>* refined = new (std::nothrow) DynamicArray<T>();
                if (refined == nullptr) {
                    delete s;
                    return;
                }
                if (s->AllocOffsetSegAproxCS(*refined, ts, cs)) {
                    delete refined;
                    Append(out, s, grow);
                } else {
                    delete s;
                    if (refined->m_count >= 2) L.Move(refined, 4);
                    else delete refined;
                }
                continue;
            }
            DynamicArray<T> scratch;
            SObject<DynamicArray<T>> range;
            if (!(L.Count() == 1 && closedSeg)) {
                range.SetObj(new (std::nothrow) DynamicArray<T>(ts));
                if (!range || range.Obj()->m_count != ts.m_count) {
                    delete s;
                    return;
                }
            }
            s->AllocOffsetSegIsoCS(scratch, range, cs, eps);
            Append(out, s, grow);
        }
    }

    // ---- chains of pieces (bodies in OffsetChain.h; ConnectOSeg and the side split in OffsetChain.cpp) ----
    using Chunk = Container<OffsetSegCS>;
    using Chunks = Container<Chunk>;
    // A mitre point farther than this many distances from its base point gives a bevel instead.
    static constexpr T kMaxMitre = T(10);

    // Offsets a chain with one record and appends its first chunk to out, in world coordinates.
    // False, out as it was, when an allocation failed.
    static bool Offset(Container<Base>& out, const Container<Base>& segs, const NOffsetParam<T>& p, bool closed,
                       const CSys<T>* cs, T eps);
    // Offsets a chain with one record per segment (null: no offset); all chunks, in CS coordinates.
    // False, chunks as they were, when an allocation failed.
    static bool OffsetNSegToOSegCS(Chunks& chunks, const Container<Base>& segs, const Container<NOffsetParam<T>>& ps,
                                   bool closed, const CSys<T>* cs, T eps);
    // Connects the pieces of one chain into chunks, taking them out of pieces.
    static void ConnectOSeg(Chunks& chunks, Out& pieces, bool closed, const CSys<T>* cs, T eps);
    // Trims two crossing pieces (the records' segments must be pieces) at a crossing that turns
    // to their common side; true when it trimmed.
    static bool DivideLeftRightOSegCS(CutSegment<T>& ca, CutSegment<T>& cb, T eps);
    static bool IsClosedChunk(const Chunk& chunk, T eps);
    static e_Orient CheckLeftRightOffsetOrient(const OffsetSegCS& a, const OffsetSegCS& b);
    bool IsSameOffsetSide(const OffsetSegCS& other) const;

    // ---- fills: each piece is filled once ----
    void AllocOffsetSegLineCS(const V3& a, const V3& b)
    {
        kind = KIND_OFFSET;
        AddBaseRange();
        this->AllocLine(a, b);
    }

    // Degree 2, open, through the weighted control points.
    void AllocOffsetSegArcCS(const Pos& pts, const DynamicArray<T>& w)
    {
        kind = KIND_OFFSET;
        AddBaseRange();
        const int n = pts.m_count;
        this->arcs.Reset();
        this->closed = false;
        this->pnt.m_count = 0;
        this->pw.m_count = 0;
        this->pnt.ReAlloc(n);
        this->pw.ReAlloc(n);
        const int p = n - 1 < 2 ? n - 1 : 2;
        if (n < 2 || this->pnt.m_count != n || this->pw.m_count != n || !this->knot.AllocDefKnot(p, KNOT_CLAMPED, n)) {
            ClearNurbs();
            return;
        }
        for (int j = 0; j < n; ++j) {
            const V3& q = pts.m_array[j];
            const T wj = j < w.m_count ? w.m_array[j] : T(1);
            this->pnt.m_array[j] = -1;
            this->pw.m_array[j] = Vec4<T>(q.x * wj, q.y * wj, q.z * wj, wj);
        }
        this->box.Set(pts.m_array, n);
        this->box.set = true;
    }

    // The exact offset of the whole base (no range) or of the part between the range's first and
    // last value.
    void AllocOffsetSegIsoCS(DynamicArray<T>& scratch, const SObject<DynamicArray<T>>& range, const CSys<T>* cs, T eps)
    {
        kind = KIND_OFFSET;
        const DynamicArray<T>* r = range.Obj();
        if (r == nullptr || r->m_count == 0) {
            AddBaseRange();
            this->AllocOffsetIsoSegCS(scratch, param.dist, param.orient, *base, cs);
            return;
        }
        for (int j = 0; j < r->m_count; ++j) baseT.Add(r->m_array[j], r->m_count);
        // A range over the whole base is the base itself.
        if (r->m_array[0] == base->StartT() && r->m_array[r->m_count - 1] == base->EndT()) {
            this->AllocOffsetIsoSegCS(scratch, param.dist, param.orient, *base, cs);
            return;
        }
        // The part of the exact division that spans the range exactly; none when a range end
        // falls onto a base end (within eps) other than its own.
        CutSegment<T> cut(*base);
        cut.AddCutThresh(r->m_array[0], eps);
        cut.AddCutThresh(r->m_array[r->m_count - 1], eps);
        Container<Base> pieces;
        base->Divide(pieces, cut.cuts, SEGDIV_EXACT);
        for (int j = 0; j < pieces.Count(); ++j) {
            const Base* q = pieces[j];
            if (q == nullptr || q->StartT() != r->m_array[0] || q->EndT() != r->m_array[r->m_count - 1]) continue;
            this->AllocOffsetIsoSegCS(scratch, param.dist, param.orient, *q, cs);
            return;
        }
    }

    // A least-squares fit of the offset points over ts with as many control points as ts has
    // values. False, with a denser uniform list in refined, when an inner sample lies farther than
    // the tolerance from it.
    bool AllocOffsetSegAproxCS(DynamicArray<T>& refined, const DynamicArray<T>& ts, const CSys<T>* cs)
    {
        kind = KIND_OFFSET;
        const int n = ts.m_count;
        for (int j = 0; j < n; ++j) baseT.Add(ts.m_array[j], n);
        if (n < 2) return true;
        Pos Q;
        const int samples = 3 * (n - 1) + 1;
        Q.ReAllocMem(samples);
        auto add = [&](T t) {
            BRay<T> r;
            base->CalcPerpOffsetCS(r, t, param.dist, param.orient, cs);
            Q.Add(r.origin, samples);
        };
        add(ts.m_array[0]);
        for (int j = 1; j < n; ++j) {
            const T a = ts.m_array[j - 1], d = ts.m_array[j] - a;
            add(a + T(0.33) * d);
            add(a + T(0.66) * d);
            add(ts.m_array[j]);
        }
        DynamicArray<T> uk;
        AllocAprox(uk, Q, base->Degree(), n);
        if (!IsOffsetThresholdError(Q, uk, param.tol) || n >= kMaxRefined) return true;
        int count = n + n / 2;
        if (count > kMaxRefined) count = kMaxRefined;
        const T a = ts.m_array[0], b = ts.m_array[n - 1], step = (b - a) / T(count - 1);
        refined.ReAllocMem(refined.m_count + count);
        for (int j = 0; j + 1 < count; ++j) refined.Add(a + step * T(j), count);
        refined.Add(b, count);
        return false;
    }

    // A copy of the base, indices -1, in the system's coordinates.
    void AllocBaseSegCS(const CSys<T>* cs)
    {
        kind = KIND_COPY;
        AddBaseRange();
        this->Nurbs::Copy(*base, true);
        if (cs != nullptr) this->TransfWorldToCs(*cs);
    }

    // True when an inner sample lies farther than tol from the piece (or no nearest point is found).
    bool IsOffsetThresholdError(const Pos& pts, const DynamicArray<T>&, T tol) const
    {
        if (pts.m_count < 3) return false;
        for (int k = 1; k + 1 < pts.m_count; ++k) {
            DistCut<T> cut;
            if (!this->IteratePnt(cut, pts.m_array[k], tol, T(1e-10)) || !cut.point) return true;
            if ((*cut.point.Obj() - pts.m_array[k]).Length() > tol) return true;
        }
        return false;
    }

private:
    static void CpCS(V3& out, const Base& seg, int i, const CSys<T>* cs)
    {
        V3 p;
        seg.CalcCP(p, i);
        if (cs != nullptr) cs->CalcPntWorldToCs(out, p);
        else out = p;
    }

    // A piece with fewer than two control points is never appended.
    static void Append(Out& out, OffsetSegCS* s, int grow)
    {
        if (s->Count() < 2) {
            delete s;
            return;
        }
        out.Move(s, grow > 0 ? grow : 1);
    }

    void AddBaseRange()
    {
        baseT.Add(base->StartT(), 2);
        baseT.Add(base->EndT(), 2);
    }

    void ClearNurbs()
    {
        this->pnt.m_count = 0;
        this->pw.m_count = 0;
        this->knot.m_count = 0;
    }

    // Least squares with count control points and the degree (at most count - 1); indices -1,
    // box over the points. Fewer than two points leave the piece empty.
    void AllocAprox(DynamicArray<T>& uk, const Pos& Q, int degree, int count)
    {
        ClearNurbs();
        this->arcs.Reset();
        this->closed = false;
        if (Q.m_count < 2 || count < 2) return;
        int p = degree < 1 ? 1 : (degree > 3 ? 3 : degree);
        if (p > count - 1) p = count - 1;
        NurbsSegment<T>::AllocAprox(uk, Q, p, count);
        if (this->pw.m_count < 2 || this->pnt.m_count != this->pw.m_count) ClearNurbs();
    }
};

// Made once for float and double, in OffsetSeg.cpp, and the chain members of OffsetChain.h in
// OffsetChain.cpp; including files do not make them again.
#define KALDO_OFFSET_SEG_EXTERN(T)          \
    extern template struct NOffsetParam<T>; \
    extern template class OffsetSegCS<T>;
KALDO_OFFSET_SEG_EXTERN(float)
KALDO_OFFSET_SEG_EXTERN(double)
#undef KALDO_OFFSET_SEG_EXTERN
