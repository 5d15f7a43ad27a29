// The single curve of a curve set.
#include "core/curves/Cur.h"

#include "core/curves/Curs.h"

#include <cmath>
#include <limits>

namespace {

// Derives new curves from one curve of a set and answers geometric questions about it. Segments
// name their points by index into a shared pool, so curves written to another pool are given
// points there through RefreshNewPnt. Derived makes the new curve with this one's colour, and its
// element where asked. Splitting runs through the cuts object: cuts are recorded per segment,
// DivideFromCuts turns them into curves, and the operation that set temporary cuts resets them.
// The joining and excluding code at the end instead moves segments out of their source and leaves
// null slots behind.
Vec3<double> SegStart(const BaseSegment<double>& s)
{
    Vec3<double> p;
    s.CalcPnt(p, s.StartT());
    return p;
}
Vec3<double> SegEnd(const BaseSegment<double>& s)
{
    Vec3<double> p;
    s.CalcPnt(p, s.EndT());
    return p;
}

}  // namespace

// The copy keeps both colour and element. It differs from CloneNewPnt only in the flag given to
// Copy. Returns null when memory runs short.
Cur* Cur::Clone(Points<double>& pool) const
{
    Cur* c = Derived(pool, true);
    if (c != nullptr) c->Copy(*this, false);
    return c;
}

Cur* Cur::CloneNewPnt(Points<double>& pool) const
{
    Cur* c = Derived(pool, true);
    if (c != nullptr) c->Copy(*this, true);
    return c;
}

// Returns -1 without touching the curve when an index lies outside the pool, memory runs short or
// the segment ends up with fewer than two points; otherwise the result of MoveSegBB.
int Cur::AddCurSeg(const DynamicArray<int>& idx, const DynamicArray<double>& w, int degree, bool closedSeg, int grow)
{
    // The indices are checked before the segment is built, because the constructor is handed them
    // together with the pool's positions.
    for (int j = 0; j < idx.m_count; ++j)
        if (idx.m_array[j] < 0 || idx.m_array[j] >= pnts->pos.m_count) return -1;
    NurbsSegment<double>* s = new (std::nothrow) NurbsSegment<double>(pnts->pos, idx, w, degree, closedSeg);
    if (s == nullptr) return -1;
    // Until MoveSegBB takes it over, the segment belongs to this method and has to be deleted on
    // the way out.
    if (s->Count() < 2) {
        delete s;
        return -1;
    }
    if (!s->box.IsValid()) s->RefreshBox(pnts->pos);
    return MoveSegBB(s, true, true, grow);
}

int Cur::AddQICurSeg(DynamicArray<int>& idx, VectorArray<V3, double>& pts, int degree, bool closedSeg, int grow)
{
    NurbsSegment<double>* s = new (std::nothrow) NurbsSegment<double>(pnts->pos, idx, pts, degree, closedSeg, true);
    if (s == nullptr) return -1;
    if (s->Count() < 2) {
        delete s;
        return -1;
    }
    if (!s->box.IsValid()) s->RefreshBox();
    return MoveSegBB(s, true, true, grow);
}

// Does nothing when a cuts object exists, so cuts already recorded survive repeated calls. The
// allocation may fail, which is why callers test cuts again afterwards.
void Cur::IniCutCur()
{
    if (!cuts) cuts.SetObj(new (std::nothrow) CutCurve<double>(*this));
}

int Cur::CutsCount() const { return cuts ? cuts.Obj()->CutsCount() : 0; }

// Puts pool point pntI in place of the first or last control point. Only the index in the segment
// changes; the old point stays in the pool. The other two overloads compute a position, add it to
// the pool and end up here.
void Cur::ExtendCurve(int pntI, bool start, bool end)
{
    const int n = segs.Count();
    if (n == 0 || pntI < 0 || pntI >= pnts->pos.m_count) return;
    if (start) {
        (*segs[0])[0] = pntI;
        RefreshPwBox();
    }
    if (end) {
        Seg& s = *segs[n - 1];
        s[s.Count() - 1] = pntI;
        RefreshPwBox();
    }
}

// Moves each chosen end outwards along its tangent: against it at the start, with it at the end. A
// negative len pulls the ends in. With both flags set, the end is worked out after the start has
// moved.
void Cur::ExtendCurve(double len, bool start, bool end)
{
    const int n = segs.Count();
    if (n == 0) return;
    if (start) {
        const Seg& s = *segs[0];
        V3 t;
        s.CalcTan(t, s.StartT());
        ExtendCurve(pnts->AddPoint(SegStart(s) - t * len, 16), true, false);
    }
    if (end) {
        const Seg& s = *segs[n - 1];
        V3 t;
        s.CalcTan(t, s.EndT());
        ExtendCurve(pnts->AddPoint(SegEnd(s) + t * len, 16), false, true);
    }
}

void Cur::ExtendCurve(const BRay<double>& ray, bool start, bool end, e_PAxis axis)
{
    const int n = segs.Count();
    if (n == 0 || axis < PAXIS_X || axis > PAXIS_NZ) return;
    if (start) {
        const Seg& s = *segs[0];
        BRay<double> tan;
        s.CalcTan(tan, s.StartT());
        V3 p;
        if (tan.IntersectRayRayAxis(p, ray, axis)) ExtendCurve(pnts->AddPoint(p, 16), true, false);
    }
    if (end) {
        const Seg& s = *segs[n - 1];
        BRay<double> tan;
        s.CalcTan(tan, s.EndT());
        V3 p;
        if (tan.IntersectRayRayAxis(p, ray, axis)) ExtendCurve(pnts->AddPoint(p, 16), false, true);
    }
}

// Builds one parameter entry per segment, lets OffsetNSegToOSegCS form chains from them, and turns
// each chain into a curve in pool. The new curves carry no element, since one source may give
// several.
int Cur::OffsetCurve(Container<Cur>& out, Points<double>& pool, double dist, DynamicArray<double>* dists,
                     e_Orient orient, const CSys<double>& cs, double tol, double eps)
{
    using Piece = OffsetSegCS<double>;
    const int n = segs.Count();
    Container<NOffsetParam<double>> ps;
    ps.AllocNull(n);
    if (ps.Count() != n) return 0;
    bool any = false;
    for (int j = 0; j < n; ++j) {
        const int id = segs[j]->id;
        double d = dist;
        // With dist 2, dists {0, 5} and segment ids 0, 1 and 7, the distances are 0, 5 and 2.
        if (dists != nullptr && id >= 0 && id < dists->m_count) d = dists->m_array[id];
        // A distance within eps of zero leaves a null entry, so ps stays parallel to segs. When
        // all entries are null the method returns before any chain is built.
        if (-eps < d && d < eps) continue;
        NOffsetParam<double>* p = new (std::nothrow) NOffsetParam<double>();
        if (p == nullptr) return 0;
        p->dist = d;
        p->tol = tol;
        p->orient = orient;
        ps.ArrayM()[j] = p;
        any = true;
    }
    if (!any) return 0;
    Piece::Chunks chunks;
    Piece::OffsetNSegToOSegCS(chunks, segs, ps, IsClosed(), &cs, eps);
    for (int c = 0; c < chunks.Count(); ++c) {
        Piece::Chunk& chunk = *chunks[c];
        Cur* curve = Derived(pool, false);
        if (curve == nullptr) return c;
        for (int j = 0; j < chunk.Count(); ++j) {
            if (chunk[j]->Count() < 1) continue;
            Seg* s = chunk[j]->Clone();
            if (s == nullptr) continue;
            // The chain's segments are in the coordinates of cs; the clone is taken to world
            // coordinates before it adds to the curve's box.
            s->TransfCsToWorld(cs);
            curve->MoveSegBB(s, true, true, chunk.Count());
        }
        if (curve->segs.Count() == 0) {
            delete curve;
            continue;
        }
        Seg::RefreshNewPnt(pool, curve->segs, Piece::IsClosedChunk(chunk, eps));
        out.Move(curve, chunks.Count());
    }
    return chunks.Count();
}

// Copies segments into runs; dists only decides which ones, and no segment is displaced here.
// Distances 0, 3, 3, 0, 2 give two curves: segments 1 and 2, then segment 4.
void Cur::OffsetCurExplode(Container<Cur>& out, DynamicArray<double>& dists, DynamicArray<int>&)
{
    bool fresh = true;
    for (int j = 0; j < segs.Count(); ++j) {
        const int id = segs[j]->id;
        const double d = id >= 0 && id < dists.m_count ? dists.m_array[id] : 0.0;
        // The comparison is exact, unlike the eps band in OffsetCurve: 1e-12 counts as a distance
        // and keeps the run going.
        if (d == 0.0) {
            fresh = true;
            continue;
        }
        // The new curve uses this curve's own pool, so the point indices in the cloned segments
        // still hold.
        if (fresh) {
            Cur* c = Derived(*pnts, true);
            if (c == nullptr || !out.Move(c, 4)) return;
            fresh = false;
        }
        out[out.Count() - 1]->MoveSegBB(segs[j]->Clone(), true, true, segs.Count());
    }
}

// Appends a curve for each part, even if there is just one; the result tells whether there was
// more than one, not whether out grew.
bool Cur::DivideFromCuts(Container<Cur>& out, Points<double>& pool, bool split, double eps)
{
    IniCutCur();
    if (!cuts) return false;
    Container<NurbsCurve<double>> parts;
    cuts.Obj()->Divide(pool, parts, split, eps);
    // The remap table must cover this curve's pool.
    if (pnts->remap.m_count < pnts->pos.m_count) pnts->IniRemap();
    for (int k = 0; k < parts.Count(); ++k) {
        NurbsCurve<double>& part = *parts[k];
        part.RemapPnt(pnts->remap, *pnts);
        Seg::RefreshNewPnt(pool, part.segs, false);
        Cur* c = Derived(pool, false);
        if (c == nullptr) return parts.Count() > 1;
        c->Copy(part, false);
        out.Move(c, parts.Count());
    }
    return parts.Count() > 1;
}

// Marks equal arc lengths as cuts on each segment, then divides the curve at them.
void Cur::SubDivide(Container<Cur>& out, Points<double>& pool, int n)
{
    if (n < 1) return;
    IniCutCur();
    if (!cuts) return;
    // This reference outlives the DivideFromCuts call below because IniCutCur never replaces an
    // existing cuts object.
    CutCurve<double>& cc = *cuts.Obj();
    for (int j = 0; j < segs.Count(); ++j) {
        Seg& s = *segs[j];
        if (!s.IsLength()) s.AllocLength(1e-10);
        const double L = s.CalcLength();
        CutSegment<double>* r = cc.CutSegDefer(j);
        if (r == nullptr) continue;
        // Both ends are marked as well as the inner points: length 12 with n = 3 gives cuts at 0,
        // 4, 8 and 12.
        for (int c = 0; c <= n; ++c) r->AddCutThresh(s.CalcLengthT(c * L / n), 1e-10);
    }
    DivideFromCuts(out, pool, false, 1e-10);
    // The marks served this division only; left in place, they would take part in the next one.
    cc.cutSegs.ResetItemsNULL();
}

// An index out of range, or a Crop that yields nothing, leaves out unchanged.
void Cur::CropSegment(Container<Cur>& out, Points<double>& pool, int segI, double t0, double t1)
{
    if (segI < 0 || segI >= segs.Count()) return;
    Seg* s = segs[segI]->Crop(t0, t1);
    if (s == nullptr) return;
    Cur* c = Derived(pool, true);
    if (c == nullptr) {
        delete s;
        return;
    }
    c->MoveSegBB(s, true, true, 1);
    Seg::RefreshNewPnt(pool, c->segs, false);
    out.Move(c, 1);
}

// Replaces the curve by straight lines through points sampled along it. Returns false with nothing
// appended for an empty curve or one that is already a polyline.
bool Cur::Freeze(Container<Cur>& out, Points<double>& pool, int div, int)
{
    if (segs.Count() == 0 || IsPolyLine()) return false;
    const bool closedCurve = IsClosed();
    VectorArray<V3, double> pts;
    Seg::CalcIsoDivPoints(pts, segs, div, closedCurve, true);
    Container<Seg> lines;
    LineSegment<double>::PolyLine(lines, pts, closedCurve);
    Seg::RefreshNewPnt(pool, lines, closedCurve);
    Cur* c = Derived(pool, true);
    if (c == nullptr) return false;
    for (int j = 0; j < lines.Count(); ++j) {
        Seg* s = lines[j];
        // The slot is cleared before the segment is handed on, so that lines and the new curve
        // never both hold it.
        lines.ArrayM()[j] = nullptr;
        c->MoveSegBB(s, true, false, lines.Count());
    }
    out.Move(c, 4);
    return true;
}

// Appends the position of every cut to pts and, when picks is given, a pick for each. The return
// value is the total size of pts, including points that were there before the call.
int Cur::ExportCutPoints(VectorArray<V3, double>& pts, int curI, Container<CurPick<double>>* picks)
{
    if (!cuts) return pts.m_count;
    const CutCurve<double>& cc = *cuts.Obj();
    for (int j = 0; j < cc.cutSegs.Count(); ++j) {
        const CutSegment<double>* r = cc.cutSegs[j];
        if (r == nullptr) continue;
        for (int k = 0; k < r->cuts.Count(); ++k) {
            const DistCut<double>& c = *r->cuts[k];
            if (picks != nullptr) {
                Index* link = const_cast<Index*>(c.link.Obj());
                // Cuts that share a link share one index, that of the first one exported. If pts
                // holds 5 points, the first gets 5, and its partner exported later still reads 5.
                // This must come before pts.Add, while the count is still the index of the point
                // about to be added.
                if (link != nullptr && link->m_value < 0) link->m_value = pts.m_count;
                picks->Move(new (std::nothrow)
                                CurPick<double>(curI, j, c.LinkIndex(), std::numeric_limits<double>::max()),
                            r->cuts.Count());
            }
            V3 p;
            // A position stored with the cut takes precedence over one evaluated from its
            // parameter.
            if (c.point) p = *c.point;
            else r->seg->CalcPnt(p, c.t);
            pts.Add(p, r->cuts.Count());
        }
    }
    return pts.m_count;
}

// Shifts the first and last control points by len along the tangent towards the inside of the
// segment, hence plus at the start and minus at the end. Inner points stay where they are. Invalid
// indices give the origin, which callers can't tell from a real point there.
Vec3<double> Cur::CalculateCPDrawPosition(int segI, int pntI, double len) const
{
    if (segI < 0 || segI >= segs.Count()) return V3(0, 0, 0);
    const Seg& s = *segs[segI];
    if (pntI < 0 || pntI >= s.Count()) return V3(0, 0, 0);
    V3 p;
    const int idx = s[pntI];
    if (idx >= 0 && idx < pnts->pos.m_count) p = pnts->pos.m_array[idx];
    else s.CalcCP(p, pntI);
    V3 t;
    if (pntI == 0) {
        s.CalcTan(t, s.StartT());
        return p + t * len;
    }
    if (pntI == s.Count() - 1) {
        s.CalcTan(t, s.EndT());
        return p - t * len;
    }
    return p;
}

// Takes the direction from the polygon of control points, not from points on the curve.
e_Orient Cur::CalculateCurveACWOrient(const CSys<double>& cs) const
{
    VectorArray<V3, double> pts;
    const int n = segs.Count();
    auto at = [this](const Seg& s, int i) {
        const int idx = s[i];
        if (idx >= 0 && idx < pnts->pos.m_count) return pnts->pos.m_array[idx];
        V3 p;
        s.CalcCP(p, i);
        return p;
    };
    // Each segment leaves out its last point because the next one starts there. A closed square of
    // four lines gives four points; an open chain of three lines also gives four, as its final end
    // is added below.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i + 1 < segs[j]->Count(); ++i) pts.Add(at(*segs[j], i), 16);
    if (n > 0 && !IsClosed()) pts.Add(at(*segs[n - 1], segs[n - 1]->Count() - 1), 16);
    return static_cast<e_Orient>(cs.CalcAcwWorld(pts));
}

// Tests control points: with positive weights a NURBS segment lies within their hull, so it can't
// stray further from the plane than they do. A curve may still fail when only a control point is
// off the plane. An empty curve passes.
bool Cur::IsCurveOnCS(const CSys<double>& cs, double tol) const
{
    for (int j = 0; j < segs.Count(); ++j)
        for (int i = 0; i < segs[j]->Count(); ++i) {
            V3 p;
            segs[j]->CalcCP(p, i);
            if (std::fabs(ProjectionPntToLineNorm(p, cs.origin, cs.K)) > tol) return false;
        }
    return true;
}

namespace {

// Whether p lies within d of the loop in the plane of axis.
bool NearLoop(const Cur& loop, const Vec3<double>& p, double d, e_PAxis axis)
{
    if (!(d > 0)) return false;
    const int x = xpaxis[axis], y = ypaxis[axis];
    for (int j = 0; j < loop.segs.Count(); ++j) {
        const BaseSegment<double>& s = *loop.segs[j];
        // The box grown by d spares most segments the costly iteration: with d = 0.1 and a box
        // from 0 to 4, a point at 4.05 is tried and one at 4.2 is not.
        if (p[x] < s.box.min[x] - d || p[x] > s.box.max[x] + d || p[y] < s.box.min[y] - d || p[y] > s.box.max[y] + d)
            continue;
        DistCut<double> c;
        if (s.IteratePntAxis(c, p, axis, d, d * 1e-3)) return true;
    }
    return false;
}

}  // namespace

// Even-odd test on a single point of this curve: a probe line runs from it to beyond both boxes,
// and an odd number of crossings with the loop means inside. The answer holds for that point, so a
// curve that crosses the loop is judged by it alone. Uses and then resets the loop's cuts.
bool Cur::IsCurveInsideLoop(Cur& loop, double tol, e_PAxis axis)
{
    if (segs.Count() == 0 || axis < PAXIS_X || axis > PAXIS_NZ) return false;
    const int x = xpaxis[axis], y = ypaxis[axis];
    const BBox<double, false>& a = box;
    const BBox<double, false>& b = loop.box;
    if (b.min[x] - tol > a.max[x] || a.min[x] - tol > b.max[x] || b.min[y] - tol > a.max[y] ||
        a.min[y] - tol > b.max[y])
        return false;
    // The probe starts on the segment with the largest bubble.
    int best = 0;
    if (segs.Count() > 1) {
        double r = -1;
        for (int j = 0; j < segs.Count(); ++j) {
            Seg& s = *segs[j];
            // Bubbles are kept per axis, so one made for another axis is rebuilt before radii are
            // compared.
            if (s.bubble.axis != axis) s.bubble.SetBox(s.box, axis);
            if (s.bubble.radius > r) {
                r = s.bubble.radius;
                best = j;
            }
        }
    }
    const Seg& s = *segs[best];
    V3 P;
    s.CalcPnt(P, (s.StartT() + s.EndT()) / 2);
    // The probe leaves the loop's box by its nearest side, slanted a little: a probe along the
    // loop would cross it at a grazing angle, where the refinement of the crossing is slowest.
    // Within reach of the loop, where the answer hangs on the tolerance, it goes along +X.
    const double spanX = std::fmax(a.max[x], b.max[x]) - std::fmin(a.min[x], b.min[x]);
    const double spanY = std::fmax(a.max[y], b.max[y]) - std::fmin(a.min[y], b.min[y]);
    // Distances to the box sides in the order +X, +Y, -X, -Y. For a box 0 to 10 by 0 to 4 and P at
    // (3, 1) they are 7, 3, 3 and 1, so the probe leaves along -Y. A point outside the box has a
    // negative distance and heads further away on that side.
    const double exits[4] = {b.max[x] - P[x], b.max[y] - P[y], P[x] - b.min[x], P[y] - b.min[y]};
    int side = 0;
    for (int k = 1; k < 4; ++k)
        if (exits[k] < exits[side]) side = k;
    if (side != 0 && NearLoop(loop, P, 100 * tol, axis)) side = 0;
    // Twice the joint span carries Q past both boxes from wherever P lies in this curve's box.
    const double along = 2 * (side % 2 == 0 ? spanX : spanY), slant = 3.141592653589793;
    V3 Q = P;
    switch (side) {
        case 0:
            Q[x] += along;
            Q[y] += slant;
            break;
        case 1:
            Q[y] += along;
            Q[x] -= slant;
            break;
        case 2:
            Q[x] -= along;
            Q[y] -= slant;
            break;
        default:
            Q[y] -= along;
            Q[x] += slant;
            break;
    }
    // The probe has a pool of its own, so its two points never enter the loop's.
    Points<double> probePool;
    probePool.AddPoint(P, 2);
    probePool.AddPoint(Q, 2);
    Cur probe(probePool, loop.colour, loop.elemI);
    if (probe.AddLineSeg(0, 1, 1) < 0) return false;
    probe.IniCutCur();
    loop.IniCutCur();
    if (!probe.cuts || !loop.cuts) return false;
    Container<Index> links;
    loop.cuts.Obj()->CutCurveBB(links, *probe.cuts.Obj(), axis, tol);
    const bool inside = probe.CutsCount() % 2 == 1;
    loop.cuts.Obj()->cutSegs.ResetItemsNULL();
    return inside;
}

// Each segment of other is tried at both ends, so touching one of its inner joints counts too. A
// result of 3 means that both ends of this curve touch.
int Cur::IsCurEndsConnectBB(const Cur& other, double tol) const
{
    if (segs.Count() == 0 || other.segs.Count() == 0 || BoxesApart(box, other.box, tol)) return 0;
    const V3 S = SegStart(*segs[0]), E = SegEnd(*segs[segs.Count() - 1]);
    int bits = 0;
    for (int j = 0; j < other.segs.Count(); ++j) {
        const Seg& o = *other.segs[j];
        const V3 s = SegStart(o), e = SegEnd(o);
        if (o.box.IsPntInside(S, tol) && (NearLoose(S, s, tol) || NearLoose(S, e, tol))) bits |= 1;
        if (o.box.IsPntInside(E, tol) && (NearLoose(E, s, tol) || NearLoose(E, e, tol))) bits |= 2;
    }
    return bits;
}

// Looks at the ends of all segments on both sides, inner joints included, and stops at the first
// match. A closed curve on either side gives false at once.
bool Cur::IsCurSegEndsConnectBB(const Cur& other, double tol) const
{
    if (segs.Count() == 0 || other.segs.Count() == 0 || BoxesApart(box, other.box, tol)) return false;
    if (IsClosed() || other.IsClosed()) return false;
    for (int j = 0; j < segs.Count(); ++j) {
        const Seg& A = *segs[j];
        const V3 a0 = SegStart(A), a1 = SegEnd(A);
        for (int k = 0; k < other.segs.Count(); ++k) {
            const Seg& B = *other.segs[k];
            if (BoxesApart(A.box, B.box, tol)) continue;
            const V3 b0 = SegStart(B), b1 = SegEnd(B);
            if (NearLoose(a0, b0, tol) || NearLoose(a0, b1, tol) || NearLoose(a1, b0, tol) || NearLoose(a1, b1, tol))
                return true;
        }
    }
    return false;
}

// ---- joining and excluding (curve sets) ----

namespace {

// Swaps the order of the segments and then turns each one; both are needed for the chain to stay
// connected. Points 1-2, 2-3 become 3-2, 2-1.
void ReverseChain(Container<BaseSegment<double>>& segs)
{
    const int n = segs.Count();
    for (int j = 0; j < n / 2; ++j) {
        BaseSegment<double>* t = segs.m_array[j];
        segs.m_array[j] = segs.m_array[n - 1 - j];
        segs.m_array[n - 1 - j] = t;
    }
    for (int j = 0; j < n; ++j)
        if (segs[j] != nullptr) segs[j]->Reverse();
}

// The pool index of the chain's first point, or -1 when there is no such point; LastPnt does the
// same for the other end.
int FirstPnt(const Container<BaseSegment<double>>& segs)
{
    return segs.Count() > 0 && segs[0] != nullptr && segs[0]->Count() > 0 ? (*segs[0])[0] : -1;
}

int LastPnt(const Container<BaseSegment<double>>& segs)
{
    const int n = segs.Count();
    if (n == 0 || segs[n - 1] == nullptr || segs[n - 1]->Count() == 0) return -1;
    return (*segs[n - 1])[segs[n - 1]->Count() - 1];
}

}  // namespace

// Turns the chains so that this one ends at the shared point and other starts there. With shared
// point 5, chains 5-3 and 7-5 become 3-5 and 5-7, giving 3-5-7. The checks and the allocation come
// before the first change, so a return of -1 leaves both sources whole.
int Cur::JoinCurveExclude(Container<Cur>& out, Cur& other, const CurSegPntI& at, const CurSegPntI&, int grow)
{
    if (at.segI < 0 || at.segI >= segs.Count() || segs[at.segI] == nullptr) return -1;
    const BaseSegment<double>& s = *segs[at.segI];
    if (at.pntI < 0 || at.pntI >= s.Count()) return -1;
    const int J = s[at.pntI];
    Cur* c = new (std::nothrow) Cur(*pnts, colour, elemI);
    if (c == nullptr) {
        NoteAllocFailure();
        return -1;
    }
    if (FirstPnt(segs) == J) ReverseChain(segs);
    for (int j = 0; j < segs.Count(); ++j) {
        if (segs[j] != nullptr) c->segs.Move(segs[j], segs.Count() + other.segs.Count());
        // The new curve owns the segment now; the null keeps the source from holding it as well.
        segs.m_array[j] = nullptr;
    }
    if (FirstPnt(other.segs) != J && LastPnt(other.segs) == J) ReverseChain(other.segs);
    for (int j = 0; j < other.segs.Count(); ++j) {
        if (other.segs[j] != nullptr) c->segs.Move(other.segs[j], segs.Count() + other.segs.Count());
        other.segs.m_array[j] = nullptr;
    }
    // The segments went straight into the container without MoveSegBB, so the box is rebuilt from
    // an empty one.
    c->box.SetInverted();
    c->RefreshBox();
    out.Move(c, grow);
    return out.Count() - 1;
}

// A run with first 2 and length 3 takes segments 2, 3 and 4; a run past the end is cut short.
// Where runs overlap, the earlier one gets the segment, as its slot is null by the time the later
// one looks.
void Cur::ExcludeSegments(Container<Cur>& out, DynamicArray<int>& curIs, DynamicArray<Interval1D>& runs)
{
    for (int r = 0; r < runs.m_count; ++r) {
        const Interval1D run = runs.m_array[r];
        Cur* c = new (std::nothrow) Cur(*pnts, colour, elemI);
        if (c == nullptr) continue;
        // Recorded before the move, when the count is still the index the curve will get. A run
        // whose curve can't be allocated adds no index.
        curIs.Add(out.Count(), runs.m_count);
        for (int j = run.first; j < run.first + run.length && j < segs.Count(); ++j) {
            if (j < 0 || segs[j] == nullptr) continue;
            c->segs.Move(segs[j], run.length);
            segs.m_array[j] = nullptr;
        }
        c->box.SetInverted();
        c->RefreshBox();
        out.Move(c, 1);
    }
}
