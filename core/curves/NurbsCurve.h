/*
 * Keeps a chain of owned segments over a pool of points that belongs to someone else, with a box
 * around them. MoveSegBB is the common way in for single segments: it can widen the box and lock
 * the joint to the segment before. After pool points have moved, RefreshPwBox carries them into
 * the segments and from there into the box. Merging looks at segment pairs with nearby boxes,
 * found through SegBoxGrid on long curves and by a double loop otherwise. CurPick names a place on
 * a curve by indices and a parameter, without pointers.
 */
#pragma once
// A curve: a chain of segments over a point pool that the curve does not own. Consecutive
// segments share their joint by pool index (the last index of one is the first of the next);
// the curve is closed when its last index is its first, whatever the distance says.
// CurPick is the pick of one position on one curve of a curve set.

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "core/curves/BaseSegment.h"
#include "core/curves/CellKey.h"
#include "core/curves/CurveFit.h"
#include "core/curves/GeomPick.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Points.h"

template <class T>
class NurbsCurve {
public:
    using Seg = BaseSegment<T>;
    using V2 = Vec2<T>;
    using V3 = Vec3<T>;
    using Pos = VectorArray<Vec3<T>, T>;

    // Borrowed: the pool must outlive the curve and is not freed with it.
    Points<T>* pnts = nullptr;
    // Owned, in chain order. Code that hands a segment to another container must null the slot
    // here, or it would be deleted twice.
    Container<Seg> segs;
    BBox<T, false> box;
    BBubble<T> bubble;

    // A curve of the one segment (taken over).
    NurbsCurve(Points<T>& pool, Seg* seg) : pnts(&pool) { MoveSegBB(seg, true, false, 1); }
    // The polyline through the listed pool points.
    NurbsCurve(Points<T>& pool, DynamicArray<int>& indices, bool closedLine) : pnts(&pool)
    {
        AllocPolyLine(indices, closedLine);
    }
    NurbsCurve(Points<T>& pool, const NurbsCurve& src, bool newPnt) : pnts(&pool) { Copy(src, newPnt); }
    explicit NurbsCurve(Points<T>& pool) : pnts(&pool) {}
    // A copy has to name the pool its indices refer to, so copying goes through Clone or
    // CloneNewPnt.
    NurbsCurve(const NurbsCurve&) = delete;
    NurbsCurve& operator=(const NurbsCurve&) = delete;
    virtual ~NurbsCurve();

    NurbsCurve* Clone(Points<T>& pool) const { return new (std::nothrow) NurbsCurve(pool, *this, false); }
    NurbsCurve* CloneNewPnt(Points<T>& pool) const { return new (std::nothrow) NurbsCurve(pool, *this, true); }

    // For a curve without segments.
    void Copy(const NurbsCurve& src, bool newPnt)
    {
        for (int j = 0; j < src.segs.Count(); ++j) {
            Seg* s = newPnt ? src.segs[j]->CloneNewPnt() : src.segs[j]->Clone();
            if (s != nullptr) segs.Move(s, src.segs.Count());
        }
        // An invalid source box is not taken over, and the bubble is not copied.
        if (src.box.IsValid()) {
            box.min = src.box.min;
            box.max = src.box.max;
            box.set = true;
        }
    }

    // Appends clones, the first of them locked to the present last segment. src must be another
    // curve, since its count is read again while this one grows.
    void AddCurveSegments(const NurbsCurve& src)
    {
        for (int j = 0; j < src.segs.Count(); ++j) MoveSegBB(src.segs[j]->Clone(), true, true, src.segs.Count());
    }

    // ---- appending ----
    // Takes the segment over; its index, or -1 for a null segment (a failed allocation, counted)
    // or when the list could not grow (the segment deleted).
    int MoveSegBB(Seg* seg, bool withBox, bool lock, int grow)
    {
        if (seg == nullptr) {  // a new (std::nothrow) segment that did not come
            NoteAllocFailure();
            return -1;
        }
        if (withBox) {
            // The first valid box is adopted as it is; later ones are united with it. The bubble
            // no longer fits the widened box and is unset.
            if (box.IsValid()) box.AddBox(seg->box);
            else {
                box.min = seg->box.min;
                box.max = seg->box.max;
                box.set = seg->box.set;
            }
            bubble.Unset();
        }
        if (!segs.Move(seg, grow > 0 ? grow : 1)) return -1;  // the list deleted it
        const int n = segs.Count();
        if (lock && n >= 2) Seg::Lock(*segs[n - 2], *segs[n - 1]);
        return n - 1;
    }

    // Empties src slot by slot before the hand-over, so src keeps only null entries and cannot
    // delete what now belongs here. lockEnds also ties the last segment to the first.
    void MoveSeg(Container<Seg>& src, bool lockEnds)
    {
        for (int j = 0; j < src.Count(); ++j) {
            Seg* s = src.m_array[j];
            src.m_array[j] = nullptr;
            MoveSegBB(s, true, true, src.Count());
        }
        const int n = segs.Count();
        if (lockEnds && n > 0) Seg::Lock(*segs[n - 1], *segs[0]);
    }

    int AddLineSeg(int i0, int i1, int grow)
    {
        // A line must continue the chain by index: after a segment ending at pool point 7, (7, 9)
        // is accepted and (8, 9) refused, even if both points have the same position.
        if (i0 == -1 || i1 == -1 || i0 == i1) return -1;
        const int n = segs.Count();
        if (n > 0 && (*segs[n - 1])[segs[n - 1]->Count() - 1] != i0) return -1;
        return MoveSegBB(new (std::nothrow) LineSegment<T>(pnts->pos, i0, i1), true, true, grow);
    }

    // An arc piece on the pool points start, corner, end.
    int AddArcSeg(int i0, int i1, int i2, int grow)
    {
        if (i0 < 0 || i1 < 0 || i2 < 0) return -1;
        NurbsSegment<T>* s = new (std::nothrow) NurbsSegment<T>();
        if (s == nullptr) return -1;
        s->AllocArc(pnts->pos, i0, i1, i2);
        if (s->Count() != 3) {
            delete s;
            return -1;
        }
        return MoveSegBB(s, true, true, grow);
    }

    void AllocPolyLine(const DynamicArray<int>& indices, bool closedLine)
    {
        // The box starts inverted but marked as set, so the first box added replaces it. Three
        // indices give the legs 0-1 and 1-2, and 2-0 as well when closed; neighbours share their
        // joint index from the start, so no locking is needed.
        box.SetInverted();
        box.set = true;
        const int n = indices.m_count;
        if (n < 2) return;
        const int count = closedLine ? n : n - 1;
        for (int j = 0; j < count; ++j) {
            NurbsSegment<T>* s =
                new (std::nothrow) NurbsSegment<T>(pnts->pos, indices.m_array[j], indices.m_array[(j + 1) % n]);
            if (s == nullptr) continue;
            if (s->box.IsValid()) box.AddBox(s->box);
            segs.Move(s, count);
        }
    }

    // One segment interpolating the points; its control points become new pool points.
    void AllocInterp(Pos& Q, int degree, bool closedSeg)
    {
        box.SetInverted();
        box.set = true;
        if (Q.m_count < 2) return;
        NurbsSegment<T>* s = new (std::nothrow) NurbsSegment<T>();
        if (s == nullptr) return;
        // The segment's own AllocInterp refuses degrees outside 1 to 3, hence the clamp.
        const int p = degree < 1 ? 1 : (degree > 3 ? 3 : degree);
        DynamicArray<T> params;
        s->AllocInterp(params, Q, p, closedSeg);
        if (s->pw.m_count < 2) {
            delete s;
            return;
        }
        s->RefreshNewPnt(*pnts);
        // The segment's box may be read only after Move succeeded, because a failed Move has
        // deleted the segment.
        if (segs.Move(s, 1)) box.AddBox(s->box);
    }

    // ---- keeping segments, pool and box in step ----
    int RefreshPwBox()
    {
        const int n = segs.Count();
        if (n == 0) return 0;
        box.SetInverted();
        box.set = true;
        // The order within a step matters: positions go from the pool into the segment first, then
        // its box is taken, then the curve's box.
        for (int j = 0; j < n; ++j) {
            segs[j]->RefreshPw(pnts->pos);
            segs[j]->RefreshBox(pnts->pos);
            box.AddBox(segs[j]->box);
        }
        return n;
    }

    void RefreshBox()
    {
        const int n = segs.Count();
        if (n == 0) return;
        // Only invalid segment boxes are computed anew. After a change of pool positions use
        // RefreshPwBox, as valid but outdated boxes would be kept here.
        for (int j = 0; j < n; ++j)
            if (!segs[j]->box.IsValid()) segs[j]->RefreshBox(pnts->pos);
        box.min = segs[0]->box.min;
        box.max = segs[0]->box.max;
        box.set = segs[0]->box.set;
        for (int j = 1; j < n; ++j) box.AddBox(segs[j]->box);
    }

    void RefreshBoxFit()
    {
        box.SetInverted();
        box.set = true;
        for (int j = 0; j < segs.Count(); ++j) {
            segs[j]->RefreshBoxFit();
            box.AddBox(segs[j]->box);
        }
    }

    void Box2DFit(BBox2D<T, false>& out, const CSys<T>& cs) const
    {
        const int n = segs.Count();
        Pos pts;
        const bool open = !IsClosed();
        // Only the last segment of an open curve gets false, because its end point is not the
        // start of another segment.
        for (int j = 0; j < n; ++j) segs[j]->CalcIsoDivPoints(pts, 1, !(open && j == n - 1), n);
        VectorArray<V2, T> flat;
        cs.CalcPntsWorldToCs(flat, pts);
        out.SetPntArray(flat.m_array, flat.m_count);
    }

    void ReAllocLength()
    {
        for (int j = 0; j < segs.Count(); ++j)
            if (!segs[j]->IsLength()) segs[j]->AllocLength(T(1e-10));
    }

    void RemapPnt(DynamicArray<int>& map, const Points<T>& src)
    {
        for (int j = 0; j < segs.Count(); ++j) segs[j]->RemapPnt(*pnts, map, src);
    }

    // -1 entries included.
    void ArithmeticAddPnt(int v)
    {
        // Shifts indices, for example when the points were appended to a larger pool: with v = 10
        // index 4 becomes 14. Positions and boxes stay as they are.
        for (int j = 0; j < segs.Count(); ++j) {
            Seg& s = *segs[j];
            for (int i = 0; i < s.Count(); ++i) s[i] += v;
        }
    }

    void TransfCsToWorld(const CSys<T>& cs)
    {
        for (int j = 0; j < segs.Count(); ++j) segs[j]->TransfCsToWorld(cs);
    }

    void Flatten2D()
    {
        for (int j = 0; j < segs.Count(); ++j) segs[j]->Flatten2D();
        box.min.z = box.max.z = T(0);
    }

    // ---- editing ----
    // The segments' boxes on a grid of cells over two or three axes, for pair loops that visit
    // only the segments whose boxes may come within tol of a box: every such one, in increasing
    // order. A box turned inside out, not finite or over too many cells (with setOnly, one not set
    // either) is a candidate of every query, and so is a segment marked Moved (its box changed
    // since). Not used (false) for a short curve or a tol that is negative or not finite.
    struct SegBoxGrid {
        int axes[3] = {0, 1, 2};
        int dims = 3;
        bool setOnly = false;
        int count = 0;
        double tol = 0, reach = 0, cell = 1;
        // everywhere holds segments that could not be placed on the grid, moved those whose cells
        // are out of date. seen[l] is the number of the last query that took segment l, which
        // saves clearing marks between queries.
        std::vector<int> everywhere, moved, seen;
        std::vector<char> isMoved;
        int stamp = 0;
        CellLists cells;

        bool Alloc(const Container<Seg>& segs, T t, int d = 3, const int* a = nullptr, bool set = false)
        {
            count = segs.Count();
            // The negated comparison refuses a NaN tol too. On false the caller has to run its
            // full loop.
            if (count < 32 || !(t >= 0) || !std::isfinite(t) || d < 2 || d > 3) return false;
            dims = d, setOnly = set, tol = double(t);
            for (int k = 0; k < d; ++k) axes[k] = a ? a[k] : k;
            double lo[3], hi[3], far = 0;
            std::vector<double> sizes;
            for (int j = 0; j < count; ++j)
                if (Usable(segs[j]->box, lo, hi)) {
                    double size = 0;
                    for (int k = 0; k < dims; ++k) {
                        size = std::max(size, hi[k] - lo[k]);
                        far = std::max({far, std::fabs(lo[k]), std::fabs(hi[k])});
                    }
                    sizes.push_back(size);
                }
            // The margin grows with the coordinates, as rounding does: tol 0.01 in float with
            // coordinates up to 1000 gives about 0.01048. Reach and cell size must be settled
            // before the next loop assigns cells.
            reach = Reach(far);
            cell = GridCellSize(sizes, reach);
            cells.Reserve(size_t(count));
            for (int j = 0; j < count; ++j) {
                long long first[3], last[3];
                if (!Cells(segs[j]->box, reach, first, last)) {
                    everywhere.push_back(j);
                    continue;
                }
                // A segment is entered in each cell its widened box touches, so a query can meet
                // it several times.
                for (long long x = first[0]; x <= last[0]; ++x)
                    for (long long y = first[1]; y <= last[1]; ++y)
                        for (long long z = first[2]; z <= last[2]; ++z) cells.Add(CellKey{x, y, z}, j);
            }
            cells.Seal();
            seen.assign(size_t(count), -1);
            isMoved.assign(size_t(count), 0);
            return true;
        }
        // Call this after a segment's box has changed. The segment keeps its old cells but is from
        // then on offered through the moved list, so queries still find it.
        void Moved(int l)
        {
            if (isMoved[size_t(l)]) return;
            isMoved[size_t(l)] = 1;
            moved.push_back(l);
        }
        // The segments from `from` on whose boxes may come within tol of box b.
        void Collect(DynamicArray<int>& out, const BBox<T, false>& b, int from)
        {
            out.m_count = 0;
            double lo[3], hi[3], far = 0;
            if (Usable(b, lo, hi))
                for (int k = 0; k < dims; ++k) far = std::max({far, std::fabs(lo[k]), std::fabs(hi[k])});
            long long first[3], last[3];
            // A query box that does not fit the grid gets all segments from the given index on.
            if (!Cells(b, Reach(far), first, last)) {
                for (int l = std::max(from, 0); l < count; ++l) out.Add(l, 16);
                return;
            }
            ++stamp;
            auto take = [&](int l) {
                // Moved segments are left out here because the moved list adds them below; taking
                // them twice would put duplicates into out.
                if (l < from || seen[size_t(l)] == stamp || isMoved[size_t(l)]) return;
                seen[size_t(l)] = stamp;
                out.Add(l, 16);
            };
            for (int l : everywhere) take(l);
            for (long long x = first[0]; x <= last[0]; ++x)
                for (long long y = first[1]; y <= last[1]; ++y)
                    for (long long z = first[2]; z <= last[2]; ++z)
                        for (int l : cells.Find(CellKey{x, y, z})) take(l);
            for (int l : moved)
                if (l >= from) out.Add(l, 16);
            // Ascending order makes the merges happen in the same sequence as in the full double
            // loop, on which the result can depend.
            std::sort(out.m_array, out.m_array + out.m_count);
        }

    private:
        // tol with room for the rounding of the overlap tests at coordinates up to far.
        double Reach(double far) const { return tol + 4 * double(std::numeric_limits<T>::epsilon()) * (far + tol); }
        // Fills lo and hi in the order of the grid's axes, which need not be x, y, z.
        bool Usable(const BBox<T, false>& b, double lo[3], double hi[3]) const
        {
            if (setOnly && !b.IsValid()) return false;
            for (int k = 0; k < dims; ++k) {
                lo[k] = double(b.min[axes[k]]), hi[k] = double(b.max[axes[k]]);
                if (!std::isfinite(lo[k]) || !std::isfinite(hi[k]) || hi[k] < lo[k]) return false;
            }
            return true;
        }
        // The cells of b widened by r; false for a box that is not usable or too wide for the grid.
        bool Cells(const BBox<T, false>& b, double r, long long first[3], long long last[3]) const
        {
            double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
            if (!Usable(b, lo, hi) || (dims == 2 ? GridWide<2>(lo, hi, cell, r) : GridWide<3>(lo, hi, cell, r)))
                return false;
            GridCells<3>(lo, hi, cell, r, first, last);
            // In two dimensions the unused axis is pinned to one layer; widening by r could
            // otherwise spread it over several cells.
            if (dims == 2) first[2] = last[2] = 0;
            return true;
        }
    };

    bool MergeCurPnts(T tol)
    {
        bool changed = false;
        const int n = segs.Count();
        // Points within one segment are merged first, and its box is renewed, because the pair
        // loop below and the grid start from these boxes.
        for (int j = 0; j < n; ++j)
            if (pnts->MergeArr(*segs[j], tol)) {
                segs[j]->RefreshPw(pnts->pos);
                segs[j]->RefreshBox(pnts->pos);
                changed = true;
            }
        // Each pair in the order of the full double loop; a long curve visits only the pairs whose
        // boxes may meet (a merge changes only the later segment's box).
        SegBoxGrid grid;
        const bool swept = grid.Alloc(segs, tol);
        DynamicArray<int> near;
        for (int k = 0; k < n; ++k) {
            // Candidates are collected when k is reached, so its box already reflects earlier
            // merges. Starting at k + 1 visits a pair once: with n = 4 and k = 1 these are at most
            // 2 and 3.
            if (swept) grid.Collect(near, segs[k]->box, k + 1);
            const int m = swept ? near.m_count : n - k - 1;
            for (int i = 0; i < m; ++i) {
                const int l = swept ? near[i] : k + 1 + i;
                // The grid only proposes candidates; this test decides, with or without it.
                if (!segs[k]->box.IsBoxOverlap(segs[l]->box, tol)) continue;
                if (Seg::Merge(*pnts, *segs[l], *segs[k], tol) > 0) {
                    segs[l]->RefreshPw(pnts->pos);
                    segs[l]->RefreshBox(pnts->pos);
                    if (swept) grid.Moved(l);
                    changed = true;
                }
            }
        }
        return changed;
    }

    bool MergeCurPnts(const NurbsCurve& other, T tol)
    {
        bool changed = false;
        // Each pair in the order of the full double loop; against a long curve only the segments
        // whose boxes may meet the other's segment (a merge changes only this curve's segment).
        SegBoxGrid grid;
        // When a curve is merged with itself, a merge can change the very box the candidates were
        // collected for, so the full loop is used.
        const bool swept = &other != this && grid.Alloc(segs, tol);
        DynamicArray<int> near;
        for (int j = 0; j < other.segs.Count(); ++j) {
            const BBox<T, false>& b = other.segs[j]->box;
            if (swept) grid.Collect(near, b, 0);
            const int m = swept ? near.m_count : segs.Count();
            for (int i = 0; i < m; ++i) {
                const int k = swept ? near[i] : i;
                if (!b.IsBoxOverlap(segs[k]->box, tol)) continue;
                if (Seg::Merge(*pnts, *segs[k], *other.segs[j], tol) > 0) {
                    segs[k]->RefreshBox(pnts->pos);
                    if (swept) grid.Moved(k);
                    changed = true;
                }
            }
        }
        return changed;
    }

    bool DeleteSingularSeg()
    {
        // Indices are gathered first and deleted in one go, so that a deletion does not shift
        // those still to be tested. The remaining neighbours are not locked to each other here.
        DynamicArray<int> gone;
        for (int j = 0; j < segs.Count(); ++j)
            if (segs[j]->IsSingularPnt()) gone.Add(j, segs.Count());
        if (gone.m_count == 0) return false;
        segs.Delete(gone);
        return true;
    }

    // The wrap joint (last segment to first) is examined only on a closed curve.
    bool CheckReduceLines(const DynamicArray<bool>& keep, T tol) const
    {
        const int n = segs.Count();
        const int joints = IsClosed() ? n : n - 1;
        for (int j = 0; j < joints; ++j)
            if (IsReducible(*segs[j], *segs[(j + 1) % n], keep, tol)) return true;
        return false;
    }

    void ReduceLines(const DynamicArray<bool>& keep, T tol)
    {
        const int n = segs.Count();
        if (n < 2) return;
        int a = 0;
        // An open curve is walked from its first segment, so that no walk crosses its ends.
        if (IsClosed()) {
            // The walk below leaves out the joint in front of its first segment, so a closed curve
            // must start at a joint that stays: at a kept point, or else after a bend. If segments
            // 4 and 0 of five are halves of one side of a square, the walk starts at 1 and merges
            // them at its end.
            int found = -1;
            for (int j = 0; j < n && found < 0; ++j) {
                const int i = (*segs[j])[0];
                if (i >= 0 && i < keep.m_count && keep.m_array[i]) found = j;
            }
            for (int j = 0; j < n && found < 0; ++j) {
                V3 te, ts;
                segs[j]->CalcTan(te, segs[j]->EndT());
                segs[(j + 1) % n]->CalcTan(ts, segs[(j + 1) % n]->StartT());
                if (te.Angle(ts) > tol) found = (j + 1) % n;
            }
            if (found >= 0) a = found;
        }
        for (int i = 0; i <= n - 2; ++i) {
            const int c = (a + i) % n, d = (a + i + 1) % n;
            if (!IsReducible(*segs[c], *segs[d], keep, tol)) continue;
            Seg* merged =
                new (std::nothrow) NurbsSegment<T>(pnts->pos, (*segs[c])[0], (*segs[d])[segs[d]->Count() - 1]);
            if (merged == nullptr) continue;
            delete segs.m_array[d];
            segs.m_array[d] = merged;
            delete segs.m_array[c];
            segs.m_array[c] = nullptr;
        }
        ShrinkContNull(segs.m_array, segs.m_count);
    }

    // An open curve repeated n times along its chord; the copies have no pool points yet.
    bool Multiply(int n)
    {
        if (n < 2 || IsClosed() || segs.Count() == 0) return false;
        const int m = segs.Count();
        V3 S, E;
        segs[0]->CalcPnt(S, segs[0]->StartT());
        segs[m - 1]->CalcPnt(E, segs[m - 1]->EndT());
        // The copies together span the original chord, each squeezed to 1/n along it while offsets
        // across it stay. With S = (0, 0), E = (6, 0) and n = 3, step is (2, 0); control point (3,
        // 1) has F = 0.5 and lands on (1, 1), (3, 1) and (5, 1).
        const V3 w = E - S, step = w / T(n);
        const T ww = w.Dot(w);
        Container<Seg> out;
        for (int c = 0; c < n; ++c)
            for (int j = 0; j < m; ++j) {
                Seg* s = segs[j]->Clone();
                if (s == nullptr) return false;
                s->ClearPnt();
                for (int i = 0; i < s->Count(); ++i) {
                    V3 P;
                    s->CalcCP(P, i);
                    const T F = ww == T(0) ? T(0) : (P - S).Dot(w) / ww;
                    s->SetCp(i, P - w * F + step * F + step * T(c));
                }
                out.Move(s, n * m);
            }
        // The old segments go only once the scratch list is complete, so a failure leaves the
        // curve as it was.
        if (out.Count() != n * m) return false;
        segs.Reset();
        for (int j = 0; j < out.Count(); ++j) {
            segs.Move(out.m_array[j], n * m);
            out.m_array[j] = nullptr;
        }
        return true;
    }

    void MirrorX(T c) { Mirror(0, c); }
    void MirrorY(T c) { Mirror(1, c); }

    void FlipNorm()
    {
        const int n = segs.Count();
        if (n == 1) {
            segs[0]->FlipNormSelf();
            return;
        }
        // Both the order of the segments and each segment itself are reversed; doing just one
        // would leave joints that do not meet. With an odd count the middle segment keeps its
        // slot.
        for (int j = 0; j < n / 2; ++j) {
            Seg* t = segs.m_array[j];
            segs.m_array[j] = segs.m_array[n - 1 - j];
            segs.m_array[n - 1 - j] = t;
        }
        for (int j = 0; j < n; ++j) segs[j]->Reverse();
    }

    // Closing works on indices, so both ends need a pool point, and the new line becomes segment
    // n. LockCurve instead ties the existing last segment to the first without adding one.
    bool CloseCurve()
    {
        const int n = segs.Count();
        if (n == 0 || IsClosed()) return false;
        const int last = (*segs[n - 1])[segs[n - 1]->Count() - 1], first = (*segs[0])[0];
        if (last < 0 || first < 0) return false;
        LineSegment<T>* s = new (std::nothrow) LineSegment<T>(pnts->pos, last, first);
        if (s == nullptr) return false;
        segs.Move(s, 1);
        Seg::Lock(*segs[n - 1], *segs[n]);
        return true;
    }

    bool LockCurve()
    {
        const int n = segs.Count();
        if (n == 0) return false;
        Seg::Lock(*segs[n - 1], *segs[0]);
        return true;
    }

    // ---- queries ----
    bool IsClosed() const
    {
        const int n = segs.Count();
        if (n == 0) return false;
        if (n == 1) return segs[0]->IsClosed();
        return (*segs[n - 1])[segs[n - 1]->Count() - 1] == (*segs[0])[0];
    }
    bool IsValid() const
    {
        if (segs.Count() == 0) return false;
        for (int j = 0; j < segs.Count(); ++j)
            if (!segs[j]->IsValid()) return false;
        return true;
    }
    bool IsNaN() const
    {
        for (int j = 0; j < segs.Count(); ++j)
            if (segs[j]->IsNaN()) return true;
        return false;
    }
    bool IsPolyLine() const
    {
        // A curve without segments counts as a polyline.
        for (int j = 0; j < segs.Count(); ++j)
            if (!segs[j]->IsLine()) return false;
        return true;
    }
    bool IsCurveEqual(const NurbsCurve& o, T tol) const
    {
        const int n = segs.Count();
        if (o.segs.Count() != n) return false;
        // Compares segment by segment from the start, then the whole chain backwards. A closed
        // curve that begins at another segment therefore does not count as equal.
        int k = 0;
        while (k < n && Seg::IsEqualFwd(*segs[k], *o.segs[k], tol)) ++k;
        if (k == n) return true;
        for (k = 0; k < n; ++k)
            if (!Seg::IsEqualRev(*segs[k], *o.segs[n - 1 - k], tol)) return false;
        return true;
    }
    T CalcLength() const
    {
        T sum = T(0);
        for (int j = 0; j < segs.Count(); ++j) sum += segs[j]->CalcLength();
        return sum;
    }
    // The segment and parameter at arc length s from the start; at least one segment.
    T CalcTLength(int& seg, T& t, T s) const
    {
        const int n = segs.Count();
        // With segment lengths 2 and 3, s = 4 leaves 2 for segment 1, while s = 2 is the end of
        // segment 0. A length beyond the total gives the end of the last segment.
        for (int j = 0; j < n; ++j) {
            const T L = segs[j]->CalcLength();
            if (s <= L) {
                seg = j;
                t = segs[j]->CalcLengthT(s);
                return t;
            }
            s -= L;
        }
        seg = n - 1;
        t = segs[n - 1]->EndT();
        return t;
    }
    int CalculateMaxPntCount() const
    {
        int sum = 0;
        for (int j = 0; j < segs.Count(); ++j) sum += segs[j]->Count();
        return sum;
    }
    void ExportPnt(DynamicArray<int>& out) const
    {
        if (out.m_capacity <= 0) out.ReAllocMem(CalculateMaxPntCount());
        const int n = segs.Count();
        for (int j = 0; j < n; ++j) {
            const Seg& s = *segs[j];
            for (int i = 0; i + 1 < s.Count(); ++i) out.Add(s[i], s.Count());
        }
        if (n > 0 && !IsClosed() && segs[n - 1]->Count() > 0) out.Add((*segs[n - 1])[segs[n - 1]->Count() - 1], 1);
    }
    bool Calc3pnt(V3& prev, V3& start, V3& next) const;
    bool CalcCSys(CSys<T>& cs) const
    {
        V3 prev, start, next;
        if (!Calc3pnt(prev, start, next)) return false;
        return cs.AllocPol(start, next, prev);
    }

private:
    // keep is indexed by pool index; a joint outside it counts as not kept. tol is an angle, and a
    // line that doubles back has an angle of pi, so it is not merged away.
    static bool IsReducible(const Seg& c, const Seg& d, const DynamicArray<bool>& keep, T tol)
    {
        if (!c.IsLine() || !d.IsLine()) return false;
        const int i = c[c.Count() - 1];
        if (i >= 0 && i < keep.m_count && keep.m_array[i]) return false;
        V3 te, ts;
        c.CalcTan(te, c.EndT());
        d.CalcTan(ts, d.StartT());
        return te.Angle(ts) < tol;
    }

    void Mirror(int axis, T c)
    {
        for (int j = 0; j < segs.Count(); ++j)
            for (int i = 0; i < segs[j]->Count(); ++i) {
                V3 p;
                segs[j]->CalcCP(p, i);
                // The distance to the plane changes sides: c = 5 takes 3 to 7.
                p[axis] = T(2) * c - p[axis];
                segs[j]->SetCp(i, p);
            }
    }
};

template <class T>
NurbsCurve<T>::~NurbsCurve() = default;

// Finds the first control point and one neighbour on either side, from which CalcCSys sets up its
// axes. False means too few control points; start may have been written by then.
template <class T>
bool NurbsCurve<T>::Calc3pnt(V3& prev, V3& start, V3& next) const
{
    const int n = segs.Count();
    if (n == 0) return false;
    const Seg& f = *segs[0];
    f.CalcCP(start, 0);
    if (n == 1) {
        const int c = f.Count(), p = f.Degree();
        if (f.IsClosed()) {
            // The last p control points repeat the first ones, so c - p - 1 is the last distinct
            // one: index 3 for c = 7 and p = 3.
            if (c < 2 * p) return false;
            f.CalcCP(prev, c - p - 1);
        } else {
            V3 e;
            f.CalcCP(e, c - 1);
            // If the ends coincide exactly, the last control point would equal start, so the one
            // before it is taken.
            if (e.x == start.x && e.y == start.y && e.z == start.z) {
                if (c < 4) return false;
                f.CalcCP(prev, c - 2);
            } else {
                if (c < 3) return false;
                f.CalcCP(prev, c - 1);
            }
        }
        f.CalcCP(next, 1);
        return true;
    }
    const Seg& l = *segs[n - 1];
    const int m = l.Count();
    // On a closed chain m - 1 is start itself, so prev lies further back. With two segments the
    // far joint belongs to both: for a line followed by an arc of three points, m - 3 would be the
    // line's end, which is already next, so the arc's corner m - 2 is taken. For an arc followed
    // by a line, ni = 1 avoids the same clash.
    int pi, ni = 1;
    if (f.IsLine()) pi = l.IsLine() ? m - 2 : (n == 2 ? m - 2 : m - 3);
    else if (l.IsLine()) {
        pi = m - 2;
        ni = n == 2 ? 1 : 2;
    } else pi = m - 3;
    if (pi < 0 || ni >= f.Count()) return false;
    l.CalcCP(prev, pi);
    f.CalcCP(next, ni);
    return true;
}

// A pick of a control point or a parameter on one segment of one curve of a curve set.
template <class T>
class CurPick : public GeomPick<T> {
public:
    using Base = GeomPick<T>;
    using Base::kNoT;

    CurPick() = default;
    CurPick(int cur, int seg, int pnt, T t)
    {
        this->m_item = cur;
        this->m_edg = seg;
        this->m_edgPnt = pnt;
        this->m_t = t;
    }
    CurPick(const CurPick&) = default;
    CurPick& operator=(const CurPick&) = default;
    ~CurPick() override = default;

    // Curve, segment, point and parameter of another curve pick; any other pick changes nothing.
    void Copy(const Base& o) override
    {
        if (!o.IsCurPick()) return;
        this->m_item = o.ItemI();
        this->m_edg = o.EdgI();
        this->m_edgPnt = o.EdgPntI();
        this->m_t = o.EdgT();
    }
    Base* Clone() const override { return new (std::nothrow) CurPick(*this); }
    void SetEdgT(T t) override { this->m_t = t; }
    void SetEdgPntI(int i) override { this->m_edgPnt = i; }

    bool IsEdg() const override { return this->m_edg != -1; }
    // A picked control point takes precedence here: with both point and parameter set this is
    // false, whereas IsCurSegT looks at the parameter alone.
    bool IsEdgT() const override { return this->m_edg != -1 && this->m_edgPnt == -1 && this->m_t != kNoT; }
    bool IsEdgPntI() const override { return this->m_edg != -1 && this->m_edgPnt != -1; }
    bool IsEdgStartPntI() const override { return this->m_edgPnt == 0; }
    bool IsEdgEndPntI(int count) const override { return this->m_edgPnt == count - 1; }
    bool IsCurPick() const override { return true; }
    bool IsCurI() const override { return this->m_item != -1; }
    bool IsCurSegI() const override { return this->m_item != -1 && this->m_edg != -1; }
    bool IsCurSegT() const override { return IsCurSegI() && this->m_t != kNoT; }
    bool IsCurSegPntI() const override { return IsCurSegI() && this->m_edgPnt != -1; }
    bool IsEqualType(const Base& o) const override { return o.IsCurPick(); }
    // An unset item is -1, and o must have one set, so two empty picks are not equal.
    bool IsEqualItem(const Base& o) const override { return o.IsCurI() && o.ItemI() == this->m_item; }
    bool IsEqualItemEdg(const Base& o) const override
    {
        return o.IsCurI() && o.ItemI() == this->m_item && o.EdgI() == this->m_edg;
    }
    int ItemI() const override { return this->m_item; }
    int Ih() const override { return -1; }
    int EdgI() const override { return this->m_edg; }
    int EdgPntI() const override { return this->m_edgPnt; }
    T EdgT() const override { return this->m_t; }
};

// Made once for float and double, in NurbsCurve.cpp; including files do not make them again.
#define KALDO_NURBS_CURVE_EXTERN(T)      \
    extern template class NurbsCurve<T>; \
    extern template class CurPick<T>;
// Another precision needs its line here and the matching instantiations in the source file, or
// linking fails.
KALDO_NURBS_CURVE_EXTERN(float)
KALDO_NURBS_CURVE_EXTERN(double)
#undef KALDO_NURBS_CURVE_EXTERN
