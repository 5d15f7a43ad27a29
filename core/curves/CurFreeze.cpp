// Curve sets: merging straight runs, freezing to polylines, dragging picks, fitting a curve
// between two points, normalising shapes, handle positions and the thinnest view axis.
#include <algorithm>
#include <cmath>
#include <new>

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/curves/CursCheck.h"

namespace {

using V3 = Vec3<double>;

// One tolerance serves as the shortest usable length, the smallest offset distance and the
// precision of the self-crossing test.
constexpr double kEq = 1e-10;
// An angle in radians, about 0.057 degrees, compared with the turn between two straight segments.
constexpr double kReduceTol = 0.001;
// The single-precision value of 1e-5, widened: narrower pieces add nothing.
constexpr double kMinFreezeDt = 9.9999997473787516e-06;
// Levels of halving below each half span; the piece there becomes one segment.
constexpr int kMaxFreezeDepth = 12;

// Half the cross product of the two edges meeting at b, so it is zero when the points lie on one
// line. For (0,0), (1,1), (2,0) the cross product has length 2 and the area is 1.
double Area(const V3& a, const V3& b, const V3& c) { return 0.5 * (a - b).Cross(c - b).Length(); }

// A zero vector comes back as zero instead of being divided by its own length.
V3 Unit(const V3& v)
{
    const double l = v.Length();
    return l > 0 ? v / l : V3(0, 0, 0);
}

V3 CP(const BaseSegment<double>& s, int i)
{
    V3 p;
    s.CalcCP(p, i);
    return p;
}

// Joint j of the curve, between segment j and the next, merges two straight segments that run on
// in one direction.
bool JointMerges(const Cur& c, int j, double angleTol)
{
    // The index wraps, so the last joint pairs the last segment with the first. That is meaningful
    // only on a closed curve, and ReduceLines asks for it only there.
    const int n = c.segs.Count();
    const BaseSegment<double>& s = *c.segs[j];
    const BaseSegment<double>& t = *c.segs[(j + 1) % n];
    if (s.Count() != 2 || t.Count() != 2) return false;
    // The end of s is taken to be the start of t, so three points describe both segments.
    // Comparing directions, not just collinearity, keeps a line that doubles back from merging:
    // its turn is half a circle.
    const V3 a = CP(s, 0), b = CP(t, 0), d = CP(t, 1);
    return Unit(b - a).Angle(Unit(d - b)) < angleTol;
}

// The distinct pool points of the curve's control points, ascending.
bool CurPoolPoints(DynamicArray<int>& out, const Cur& c, bool skipLast)
{
    out.m_count = 0;
    int n = 0;
    for (int j = 0; j < c.segs.Count(); ++j) n += c.segs[j]->Count();
    if (n == 0) return true;
    // n counts shared points repeatedly, so it is an upper bound and one allocation is enough for
    // the adds below.
    out.ReAllocMem(n);
    if (out.m_capacity < n) return false;
    for (int j = 0; j < c.segs.Count(); ++j) {
        const BaseSegment<double>& s = *c.segs[j];
        // With skipLast a segment's end is left to the next segment, which starts there. The end
        // of an open curve has no next segment, so the caller must add it.
        const int k = skipLast ? s.Count() - 1 : s.Count();
        for (int i = 0; i < k; ++i)
            if (s[i] >= 0) out.Add(s[i], n);
    }
    // Sorting puts equal indices side by side, which unique needs: 4, 2, 2, 7 becomes 2, 4, 7.
    // Without this a point shared by two segments would be transformed twice. TransfCurve also
    // relies on the order for its binary search.
    std::sort(out.m_array, out.m_array + out.m_count);
    out.m_count = static_cast<int>(std::unique(out.m_array, out.m_array + out.m_count) - out.m_array);
    return true;
}

// The thinnest axis of a box: Z when thinner than both others, else the thinner of X and Y.
int ThinnestAxis(const BBox<double, false>& box)
{
    const double dx = std::fabs(box.max.x - box.min.x), dy = std::fabs(box.max.y - box.min.y);
    const double dz = std::fabs(box.max.z - box.min.z);
    // Ties go away from Z and then to X: a 4 x 2 x 1 box gives 2, a 4 x 2 x 3 box gives 1, and a
    // cube gives 0.
    if (dz < std::min(dx, dy)) return 2;
    return dx > dy ? 1 : 0;
}

// Projects the whole pool, not just one curve's points, along the axis into XY. The depth is lost,
// so tests that may reject the shape belong before this call.
void FlattenPool(Points<double>& pool, int axis)
{
    const int x = xpaxis[axis], y = ypaxis[axis];
    for (int k = 0; k < pool.Count(); ++k) {
        V3& p = pool.pos.m_array[k];
        // The new vector is complete before it is assigned, so reading p[x] and p[y] is not
        // disturbed by the write.
        p = V3(p[x], p[y], 0);
    }
}

void RefreshCur(Cur& c)
{
    c.RefreshPwBox();
    c.RefreshBoxFit();
}

// Cuts the curve against itself as seen along axis and reports whether any cut was recorded. If
// the cut data cannot be built, the answer is false.
bool CrossesItself(Cur& c, e_PAxis axis)
{
    c.IniCutCur();
    if (!c.cuts) return false;
    Container<Index> found;
    c.cuts.Obj()->CutCurveBB(found, *c.cuts.Obj(), axis, kEq);
    const bool crossed = c.CutsCount() != 0;
    // The cut data is temporary; the result is read first, then the data is dropped so it does not
    // stay on the curve.
    c.cuts.SetObj(nullptr);
    return crossed;
}

// A zero extent gives factor 1, so a shape that is flat in one direction keeps its coordinates
// there instead of being divided by zero.
double Scale(double d) { return d != 0 ? 1 / std::fabs(d) : 1; }

V3 PointAt(const BaseSegment<double>& seg, double t)
{
    V3 p;
    seg.CalcPnt(p, t);
    return p;
}

// Room for the polyline's pool points, doubling, so long polylines do not regrow the pool at
// every segment.
void ReservePoint(Points<double>& pool)
{
    // Positions and elemI run in parallel, so a shortage in either one regrows both to the same
    // size. With 20 points the new capacity is 40.
    if (pool.pos.m_count < pool.pos.m_capacity && pool.elemI.m_count < pool.elemI.m_capacity) return;
    const int n = pool.pos.m_count < 8 ? 16 : 2 * pool.pos.m_count;
    pool.pos.ReAllocMem(n);
    pool.elemI.ReAllocMem(n);
}

// The adaptive polyline of seg over t0 .. t1, appended to curve dst of set; P0, Pm and P1 are
// the points at t0, the middle and t1.
void FreezePiece(Curs& set, int dst, const BaseSegment<double>& seg, double t0, double t1, double areaTol, int depth,
                 const V3& P0, const V3& Pm, const V3& P1)
{
    const double dt = t1 - t0;
    if (dt < kMinFreezeDt) return;
    auto line = [&set, dst](const V3& a, const V3& b) {
        ReservePoint(set.pnts);
        set.AddLineSeg(dst, a, b, 16);
    };
    // Bounds the recursion where the area test keeps failing; at depth 12 a piece covers 1/4096 of
    // the range given to FreezeSpan.
    if (depth >= kMaxFreezeDepth) {
        line(P0, P1);
        return;
    }
    // The quarter points are the middles of the two halves. They serve the flatness tests here and
    // are handed down as Pm when a half is split, so they are not evaluated again.
    const V3 Q1 = PointAt(seg, t0 + dt / 4), Q3 = PointAt(seg, t0 + 3 * dt / 4);
    const bool flatA = areaTol > Area(P0, Q1, Pm), flatB = areaTol > Area(Pm, Q3, P1);
    // One segment only when the quarters agree too, so an S whose middle lies on the chord is split.
    if (flatA && flatB && areaTol > Area(P0, Pm, P1)) {
        line(P0, P1);
        return;
    }
    // Each half is flat but the whole bends, so one vertex at the middle is enough.
    if (flatA && flatB) {
        line(P0, Pm);
        line(Pm, P1);
        return;
    }
    // Before halving, try three equal parts, each judged by its own middle. On a range of 0 to 6
    // the samples sit at 1, 2, 4 and 5, and Pm at 3 is the middle of the central part.
    const V3 S1 = PointAt(seg, t0 + dt / 6), S2 = PointAt(seg, t0 + 2 * dt / 6);
    const V3 S4 = PointAt(seg, t0 + 4 * dt / 6), S5 = PointAt(seg, t0 + 5 * dt / 6);
    if (areaTol > Area(P0, S1, S2) && areaTol > Area(S2, Pm, S4) && areaTol > Area(S4, S5, P1)) {
        line(P0, S2);
        line(S2, S4);
        line(S4, P1);
        return;
    }
    const double tm = t0 + dt / 2;
    // A flat half becomes one line and only the other recurses. The first half must be emitted
    // before the second, because segments are appended in the order they are produced.
    if (flatA) line(P0, Pm);
    else FreezePiece(set, dst, seg, t0, tm, areaTol, depth + 1, P0, Q1, Pm);
    if (flatB) line(Pm, P1);
    else FreezePiece(set, dst, seg, tm, t1, areaTol, depth + 1, Pm, Q3, P1);
}

void FreezeSpan(Curs& set, int dst, const BaseSegment<double>& seg, double t0, double t1, double areaTol)
{
    if (t1 - t0 < kMinFreezeDt) return;
    FreezePiece(set, dst, seg, t0, t1, areaTol, 0, PointAt(seg, t0), PointAt(seg, t0 + (t1 - t0) / 2),
                PointAt(seg, t1));
}

}  // namespace

// ---- reducing straight runs ----

void Curs::ReduceLines(Curs& out, DynamicArray<int>& reduced, double angleTol)
{
    // The count is fixed up front because out may be this same set, as in the overload below;
    // curves appended during the loop must not be visited.
    const int nCurs = curs.Count();
    for (int i = 0; i < nCurs; ++i) {
        Cur* c = curs[i];
        if (c == nullptr || c->segs.Count() < 2) continue;
        const int n = c->segs.Count();
        const bool closed = c->IsClosed();
        DynamicArray<char> merges;
        merges.ReAlloc(n);
        if (merges.m_count != n) return;
        bool any = false;
        for (int j = 0; j < n; ++j) {
            merges.m_array[j] = (closed || j < n - 1) && JointMerges(*c, j, angleTol);
            any = any || merges.m_array[j];
        }
        if (!any) continue;
        // On a closed curve a straight run may cross the seam, so the walk starts just after a
        // joint that does not merge. With four segments where only joint 3 merges, s becomes 1 and
        // the order 1, 2, 3, 0 keeps segments 3 and 0 in one run.
        int s = 0;
        if (closed)
            for (int k = 0; k < n; ++k)
                if (!merges.m_array[(k + n - 1) % n]) {
                    s = k;
                    break;
                }
        const int dst = out.AddEmptyCur(c->colour, -1, curs.Count());
        if (dst < 0) return;
        Cur* d = out.curs[dst];
        // r is the first segment of the current run and m the one being looked at; a merging joint
        // after m simply extends the run.
        int r = s;
        for (int k = 0; k < n; ++k) {
            const int m = (s + k) % n;
            if (merges.m_array[m]) continue;
            // A run of one segment is copied whole, which also carries curved segments over
            // unchanged. Longer runs become a single line from the start of r to the end of m.
            if (r == m) {
                out.AddCurSeg(dst, *this, i, m, false, n);
            } else {
                const Cur& src = *curs[i];
                const BaseSegment<double>& last = *src.segs[m];
                out.AddLineSeg(dst, CP(*src.segs[r], 0), CP(last, last.Count() - 1), n);
            }
            r = (m + 1) % n;
        }
        // A closed curve whose every joint merges has no run end; it is left as it was.
        if (d->segs.Count() == 0) {
            out.curs.DeleteLast();
            continue;
        }
        if (closed) d->LockCurve();
        // Only the index of the source is recorded; removing the source is left to the caller.
        reduced.Add(i, curs.Count());
    }
}

void Curs::ReduceLines(double)
{
    DynamicArray<int> list;
    ReduceLines(*this, list, kReduceTol);
    // Deletion waits until all reduced curves are appended, so the listed indices still name the
    // originals.
    if (list.m_count > 0) curs.Delete(list);
}

// ---- freezing ----

void Curs::FreezeCurs(int div)
{
    for (int i = 0; i < curs.Count(); ++i) {
        Cur* c = curs[i];
        if (c == nullptr) continue;
        Container<Cur> tmp;
        if (!c->Freeze(tmp, pnts, div, 1) || tmp.Count() == 0) continue;
        // The first frozen curve takes over slot i, so curve indices stay the same. Its slot in
        // tmp is then nulled, or tmp would delete a curve this set now owns.
        delete c;
        curs.ArrayM()[i] = tmp.ArrayM()[0];
        tmp.ArrayM()[0] = nullptr;
    }
}

void Curs::FreezeCurs(Curs& out, DynamicArray<int>& frozen, int div)
{
    // The sources stay in place here; frozen gains the indices of those that were converted, after
    // whatever it already held.
    const int n = curs.Count();
    for (int i = 0; i < n; ++i)
        if (curs[i] != nullptr && curs[i]->Freeze(out.curs, out.pnts, div, n)) frozen.Add(i, n);
}

void Curs::FreezeCurs(double tol)
{
    // The flatness tests compare triangle areas, so the length tolerance is squared: 0.1 becomes
    // 0.01.
    const double areaTol = tol * tol;
    const int n = curs.Count();
    for (int j = 0; j < n; ++j) {
        if (curs[j] == nullptr || curs[j]->segs.Count() == 0) continue;
        // The polyline is built in a temporary curve at the end of the set, while n keeps the loop
        // to the original curves.
        const int a = CloneEmptyCur(j, 1);
        if (a < 0) return;
        Cur& src = *curs[j];
        Cur& dst = *curs[a];
        const int nSegs = src.segs.Count();
        for (int k = 0; k < nSegs; ++k) {
            const BaseSegment<double>& s = *src.segs[k];
            if (s.IsLine()) {
                dst.MoveSegBB(s.Clone(), true, true, nSegs);
                continue;
            }
            BKnot<double> knot;
            s.CalcKnot(knot);
            DynamicArray<double> ts;
            knot.CalcSpanDivT(ts, 2, false);
            // Neighbouring parameters are frozen separately, so the polyline gets a vertex at the
            // division points however flat the curve is there.
            for (int l = 0; l + 1 < ts.m_count; ++l) FreezeSpan(*this, a, s, ts.m_array[l], ts.m_array[l + 1], areaTol);
        }
        if (src.IsClosed()) dst.LockCurve();
        // The swap puts the polyline in slot j and the original at a, where it is deleted. If no
        // segment was produced there is no swap, and the delete removes the empty curve instead.
        if (dst.segs.Count() > 0) std::swap(curs.ArrayM()[j], curs.ArrayM()[a]);
        curs.DeleteFast(a);
    }
}

// Appends to a curve that already exists, so successive ranges build one polyline. A reversed or
// very narrow range adds nothing.
void Curs::FreezeCurSeg(int dstCurI, int curI, int segI, double t0, double t1, double areaTol)
{
    if (!ValidCur(dstCurI) || !ValidCur(curI) || segI < 0 || segI >= curs[curI]->segs.Count()) return;
    FreezeSpan(*this, dstCurI, *curs[curI]->segs[segI], t0, t1, areaTol);
}

// ---- dragging ----

void Curs::Drag(DynamicArray<int>& sel, Curs& out, Container<ModifData<double>>& mods,
                const Container<CurPick<double>>& picks, const V3& delta, double weight, bool setWeight)
{
    out.curs.Reset();
    out.pnts.pos.m_count = 0;
    out.pnts.elemI.m_count = 0;
    out.pnts.remap.m_count = 0;
    mods.Reset();
    pnts.IniRemap();
    const int nPicks = picks.Count();
    // Maps a source curve to its copy in out, -1 while there is none. The same number indexes
    // mods, so both containers must grow together. Picks on curves 5, 2, 5 give copies 0, 1, 0 and
    // append 5, 2 to sel.
    DynamicArray<int> copyOf;
    if (curs.Count() > 0) {
        copyOf.ReAlloc(curs.Count());
        if (copyOf.m_count != curs.Count()) return;
        for (int i = 0; i < copyOf.m_count; ++i) copyOf.m_array[i] = -1;
    }
    auto curOf = [&](int k) {
        const CurPick<double>* p = picks[k];
        return p != nullptr && ValidCur(p->ItemI()) ? p->ItemI() : -1;
    };
    for (int k = 0; k < nPicks; ++k) {
        const int c = curOf(k);
        if (c < 0) continue;
        if (copyOf.m_array[c] == -1) {
            // Allocated before the curve is copied, and deleted if the copy fails, so out and mods
            // cannot get out of step.
            ModifData<double>* m = new (std::nothrow) ModifData<double>();
            if (m == nullptr) continue;
            const int copy = out.AddCurEx(*curs[c], true, nPicks);
            if (copy < 0) {
                delete m;
                continue;
            }
            copyOf.m_array[c] = copy;
            mods.Move(m, nPicks);
            sel.Add(c, nPicks);
        }
        mods[copyOf.m_array[c]]->AddModifPick(k);
    }
    for (int k = 0; k < nPicks; ++k) {
        const int c = curOf(k);
        if (c < 0 || copyOf.m_array[c] < 0) continue;
        const CurPick<double>& pick = *picks[k];
        const Cur& S = *curs[c];
        Cur& C = *out.curs[copyOf.m_array[c]];
        ModifData<double>& M = *mods[copyOf.m_array[c]];
        const int segI = pick.EdgI();
        if (segI < 0 || segI >= C.segs.Count()) continue;
        BaseSegment<double>& seg = *C.segs[segI];
        if (pick.IsCurSegPntI()) {
            const int pntI = pick.EdgPntI();
            if (pntI < 0 || pntI >= seg.Count()) continue;
            const int q = seg[pntI];
            M.AddModifPnt(k, q);
            if (setWeight) {
                seg.SetWeight(pntI, weight);
                // The weighted point follows the pool, so the control point stays where it is.
                C.RefreshPwBox();
            } else if (q >= 0) {
                const int from = (*S.segs[segI])[pntI];
                // The new position starts from the source point, not from the copy, so two picks
                // on the same control point move it by delta once, not twice.
                out.pnts.pos.m_array[q] = pnts.pos.m_array[from] + delta;
                out.pnts.elemI.m_array[q] = -1;
                C.RefreshPwBox();
            }
        } else if (pick.IsCurSegT()) {
            const double t = pick.EdgT();
            // The foot point is computed on the copy, so it already reflects what earlier picks
            // changed.
            V3 F;
            seg.CalcPnt(F, t);
            V3 target = F + delta;
            if (setWeight) {
                const Pair<int, double> r = seg.ReposFootPntWght(out.pnts, target, F, t);
                C.RefreshPwBox();
                if (r.first >= 0) M.AddModifPnt(k, r.first);
            } else {
                const Pair<int, int> r = seg.ReposFootPnt(out.pnts, target, F, t);
                C.RefreshPwBox();
                if (r.first >= 0 && r.second >= 0) M.AddModifPnt2(k, r.first, r.second);
            }
        }
    }
}

// ---- fitting and transforming one curve ----

void Curs::FitCurveToLine(const CSys<double>& cs, int curI, const V3& p0, const V3& p1)
{
    if (!ValidCur(curI)) return;
    Cur& c = *curs[curI];
    const int n = c.segs.Count();
    if (n == 0) return;
    const BaseSegment<double>& lastSeg = *c.segs[n - 1];
    const int fi = (*c.segs[0])[0], li = lastSeg[lastSeg.Count() - 1];
    if (fi < 0 || li < 0) return;
    // Taken by value, because the loop below overwrites the pool points they come from.
    const V3 F = pnts.pos.m_array[fi], L = pnts.pos.m_array[li];
    const V3 e = p1 - p0, w = L - F;
    // Coinciding ends give no direction or scale to fit, so such a curve is left alone; the
    // negated form also rejects NaN.
    if (!(w.Length() > kEq)) return;
    double theta = e.Angle(w);
    // The angle carries no sign. When w lies anticlockwise of e, the curve has to turn back, so
    // theta is negated.
    if (cs.CalcAcwWorld(e, w) == 1) theta = -theta;
    const double s = e.Length() / w.Length();
    const double cosT = std::cos(theta), sinT = std::sin(theta);
    DynamicArray<int> idx;
    if (!CurPoolPoints(idx, c, false)) return;
    for (int k = 0; k < idx.m_count; ++k) {
        V3& P = pnts.pos.m_array[idx.m_array[k]];
        const V3 D = P - F;
        // Only the parts along cs.I and cs.J are kept, so the result lies in the plane through p0.
        // Fitting (0,0)-(2,0) to (1,1)-(1,5) gives scale 2 and a quarter turn: the end has u = 2,
        // v = 0, which becomes 0, 4 and lands on (1,5).
        const double u = D.Dot(cs.I), v = D.Dot(cs.J);
        const double u2 = s * (u * cosT - v * sinT), v2 = s * (u * sinT + v * cosT);
        P = p0 + cs.I * u2 + cs.J * v2;
    }
    // Sets the end exactly, free of rounding from the rotation.
    pnts.pos.m_array[li] = p1;
    c.RefreshPwBox();
}

void Curs::TransfCurve(const CSys<double>& cs, int curI)
{
    if (!ValidCur(curI)) return;
    Cur& c = *curs[curI];
    const int n = c.segs.Count();
    if (n == 0) return;
    DynamicArray<int> idx;
    if (!CurPoolPoints(idx, c, true)) return;
    // The list holds no segment ends, so an open curve still lacks its final point. It is added
    // only if not found, since transforming it twice would misplace it. Segments on points 0-1 and
    // 1-2 list 0 and 1, then gain 2.
    if (!c.IsClosed()) {
        const BaseSegment<double>& last = *c.segs[n - 1];
        const int e = last[last.Count() - 1];
        if (e >= 0 && !std::binary_search(idx.m_array, idx.m_array + idx.m_count, e)) idx.Add(e, 1);
    }
    for (int k = 0; k < idx.m_count; ++k) {
        V3& P = pnts.pos.m_array[idx.m_array[k]];
        // The input is a copy, so writing P cannot alter the coordinates still being read.
        cs.CalcPntCsToWorld(P, V3(P));
    }
    c.RefreshPwBox();
}

// ---- offsetting the whole set ----

void Curs::OffsetCurs(Curs& out, double dist, double tol, OffsetMode mode, bool flag, e_PAxis axis, double eps)
{
    const CursExitCheck exitCheck(out, "Curs::OffsetCurs");
    // A zero, tiny or NaN distance leaves out untouched.
    if (!(std::fabs(dist) > kEq)) return;
    CGroups groups(*this, axis, eps);
    // One distance per segment id that the grouping gave out.
    const int n = groups.segCur.m_count;
    if (n == 0) return;
    DynamicArray<double> dists;
    dists.ReAlloc(n);
    if (dists.m_count != n) return;
    for (int k = 0; k < n; ++k) dists.m_array[k] = dist;
    groups.MassOffset(out, nullptr, mode, flag, dists, tol, eps);
}

// ---- normalising shapes ----

bool Curs::NormalizeShape1d(V3& size, int mode, e_PAxis axis)
{
    if (curs.Count() != 1 || curs[0] == nullptr) return false;
    Cur& c = *curs[0];
    const int n = c.segs.Count();
    if (n == 0 || c.IsClosed() || axis < PAXIS_X || axis > PAXIS_NONE) return false;
    if (axis == PAXIS_NONE) {
        if (!c.box.IsValid()) return false;
        axis = static_cast<e_PAxis>(ThinnestAxis(c.box));
    }
    // Runs on the unflattened points along the chosen axis, so a rejected curve keeps its
    // coordinates.
    if (CrossesItself(c, axis)) return false;
    FlattenPool(pnts, axis);
    const BaseSegment<double>& lastSeg = *c.segs[n - 1];
    const int fi = (*c.segs[0])[0], li = lastSeg[lastSeg.Count() - 1];
    if (mode == 0 && fi >= 0 && li >= 0) {
        // Copied first, since the loop moves this very point to the origin.
        const V3 first = pnts.pos.m_array[fi];
        for (int k = 0; k < pnts.Count(); ++k) {
            V3& p = pnts.pos.m_array[k];
            p = V3(p.x - first.x, p.y - first.y, 0);
        }
        Vec2<double> e(pnts.pos.m_array[li].x, pnts.pos.m_array[li].y);
        const double l = e.Length();
        e = l > kEq ? Vec2<double>(e.x / l, e.y / l) : Vec2<double>(0, 0);
        const double g = Vec2<double>(1, 0).Angle(e);
        // Turns the end onto the positive X axis. For an end at (0,3), g is a quarter turn and phi
        // three quarters, so cp = 0, sp = -1 and the end goes to (3,0).
        const double phi = e.y > 0 ? VEC_2PI - g : g;
        const double cp = std::cos(phi), sp = std::sin(phi);
        for (int k = 0; k < pnts.Count(); ++k) {
            V3& p = pnts.pos.m_array[k];
            p = V3(p.x * cp - p.y * sp, p.x * sp + p.y * cp, 0);
        }
    }
    // size and the factors come from the stored box, which must first catch up with the moved
    // points.
    RefreshCur(c);
    const V3 lo = c.box.min, hi = c.box.max;
    size = V3(std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y), std::fabs(hi.z - lo.z));
    const double fx = Scale(hi.x - lo.x), fy = Scale(hi.y - lo.y);
    for (int k = 0; k < pnts.Count(); ++k) {
        V3& p = pnts.pos.m_array[k];
        // Mode 1 puts the lower box corner at the origin, so x from 2 to 6 is scaled by 0.25 and
        // runs from 0 to 1. Mode 0 has already placed the first point there.
        if (mode == 1) p = V3(p.x - lo.x, p.y - lo.y, p.z);
        p = V3(p.x * fx, p.y * fy, p.z);
    }
    if (mode == 0 && fi >= 0 && li >= 0) {
        // Pins both ends to exact values, whatever the scaling by the box left them at.
        pnts.pos.m_array[fi] = V3(0, 0, 0);
        pnts.pos.m_array[li] = V3(1, 0, 0);
    }
    RefreshCur(c);
    return true;
}

bool Curs::NormalizeShape2d(V3& size, int, e_PAxis axis)
{
    if (axis < PAXIS_X || axis > PAXIS_NONE) return false;
    BBox<double, false> box;
    CalcBox(box);
    box.set = true;
    if (!box.IsValid()) return false;
    if (axis == PAXIS_NONE) axis = static_cast<e_PAxis>(ThinnestAxis(box));
    // The crossing test runs on a flattened copy, so a failing shape stays as it was.
    {
        Curs flat(*this);
        FlattenPool(flat.pnts, axis);
        for (int i = 0; i < flat.curs.Count(); ++i) {
            Cur* c = flat.curs[i];
            // Open curves are not tested for crossings.
            if (c == nullptr || !c->IsClosed()) continue;
            RefreshCur(*c);
            // The copy already lies in XY, so the view is along Z whichever axis was chosen.
            if (CrossesItself(*c, PAXIS_Z)) return false;
        }
    }
    FlattenPool(pnts, axis);
    // Every curve is refreshed, open ones too, so the box below is the flattened one.
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) RefreshCur(*curs[i]);
    CalcBox(box);
    box.set = true;
    if (!box.IsValid()) return false;
    const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y;
    // Extents before scaling, which a caller needs to restore the proportions.
    size = V3(std::fabs(dx), std::fabs(dy), 0);
    const double fx = Scale(dx), fy = Scale(dy);
    for (int k = 0; k < pnts.Count(); ++k) {
        V3& p = pnts.pos.m_array[k];
        // A box from 10 to 30 in x gives fx = 0.05, so x = 25 becomes 0.75.
        p = V3((p.x - box.min.x) * fx, (p.y - box.min.y) * fy, 0);
    }
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) RefreshCur(*curs[i]);
    return true;
}

// ---- handles and the thinnest axis ----

void Curs::CalculateCursHndPos(Pos& pos, DynamicArray2D<int, 1, 1>& curHnds, DynamicArray<int>& hndCur,
                               DynamicArray<int>& joints)
{
    // Row counts are cleared for all allocated rows, not just those in use, so no old handles
    // reappear when rows are used again. joints is not cleared; new entries follow the old ones.
    for (int r = 0; r < curHnds.m_allocated; ++r) curHnds.m_counts[r] = 0;
    curHnds.m_used = 0;
    curHnds.ReAllocMem(curs.Count());
    pos.m_count = 0;
    hndCur.m_count = 0;
    int grow = 0;
    for (int j = 0; j < curs.Count(); ++j)
        if (curs[j] != nullptr) grow += curs[j]->segs.Count() + 1;
    // The growth step must stay positive even when there are no curves.
    if (grow < 1) grow = 1;
    for (int j = 0; j < curs.Count(); ++j) {
        const Cur* c = curs[j];
        if (c == nullptr) continue;
        const int n = c->segs.Count();
        auto handle = [&](const V3& at) {
            // The handle number is its index in both pos and hndCur, so the two must be extended
            // together.
            const int h = pos.m_count;
            curHnds.Add(j, h, n + 1, 1);
            pos.Add(at, grow);
            hndCur.Add(j, grow);
            return h;
        };
        for (int s = 0; s < n; ++s) {
            const BaseSegment<double>& g = *c->segs[s];
            if (g.Count() < 1) continue;
            const int h = handle(CP(g, 0));
            // The start of the first segment is not listed as a joint, even on a closed curve.
            // Three segments give four handles and two joints when open, three handles and two
            // joints when closed.
            if (s > 0) joints.Add(h, grow);
        }
        if (n > 0 && !c->IsClosed()) {
            const BaseSegment<double>& g = *c->segs[n - 1];
            if (g.Count() > 0) handle(CP(g, g.Count() - 1));
        }
    }
}

int Curs::CheckAxis() const
{
    BBox<double, false> box;
    bool any = false, started = false;
    for (int i = 0; i < curs.Count(); ++i) {
        const Cur* c = curs[i];
        if (c == nullptr) continue;
        any = true;
        if (!c->box.IsValid()) continue;
        // The first valid box is copied to start the total, and later ones extend it.
        if (!started) {
            box.min = c->box.min;
            box.max = c->box.max;
            box.set = true;
            started = true;
        } else {
            box.AddBox(c->box);
        }
    }
    // No curves at all gives -1, which callers must tell apart from an axis number.
    if (!any) return -1;
    if (!started) return 2;  // no stored box to measure: the XY view
    return ThinnestAxis(box);
}
