// FSurf: the planar surface of loops on the point pool: building, remapping, merging, repair, freezing, queries.

#include "core/mesh/surfaces/FSurf.h"

#include "core/curves/CutCurve.h"
#include "core/curves/CutSegment.h"
#include "core/curves/LineSegment.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/mesh/geometry_common.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// AlignSurf compares this with the angle between the surface normal and the wished direction. A
// normal more than a quarter turn away, say at 120 degrees, points to the other side and the loops
// are flipped; at exactly 90 degrees they stay.
constexpr double kHalfPi = 1.5707963267948966;

// True when n points against the loop's area normal: the loop starts at a reflex corner.
bool AgainstArea(const NurbsCurve<double>& loop, const Vec3<double>& n, VectorArray<Vec3<double>, double>& pts)
{
    // Emptied here so that a caller can hand in the same buffer again and again without points of
    // an earlier loop entering the sum.
    pts.m_count = 0;
    BaseSegment<double>::CalcIsoDivPoints(pts, loop.segs, 1, true, true);
    // Only the sign counts, so the sum is not normalised. An L-shaped loop that runs
    // counterclockwise has its area normal along +z, but at the reflex corner (1,1) between (2,1)
    // and (1,2) it turns clockwise, so a normal taken there is -z and the product is negative. A
    // product of zero counts as not against.
    return CalcNewellSum(pts.m_array, nullptr, pts.m_count).Dot(n) < 0;
}

bool AgainstArea(const NurbsCurve<double>& loop, const Vec3<double>& n)
{
    VectorArray<Vec3<double>, double> pts;
    return AgainstArea(loop, n, pts);
}

}  // namespace

// Adds up the signed turning angles at the inner points of the array. The ends are not joined, so
// a loop has to repeat its first point. The square (0,0), (1,0), (1,1), (0,1), (0,0) has three
// inner turns of a quarter each and gives about 4.71; walked the other way it gives -4.71. Fewer
// than three points give 0.
template <class T>
T CalculateArrayACWvalue(const VectorArray<Vec2<T>, T>& p)
{
    T sum = T(0);
    for (int j = 0; j + 2 < p.m_count; ++j) {
        const Vec2<T> d1 = p[j + 1] - p[j];
        const Vec2<T> d2 = p[j + 2] - p[j + 1];
        const T a = d1.Angle(d2);
        // The sign of the turn comes from the cross product. A cross product of zero takes the
        // subtracting branch, which changes nothing when the path runs straight on, since the
        // angle is then zero.
        if (d1.x * d2.y - d2.x * d1.y > T(0)) sum += a;
        else sum -= a;
    }
    return sum;
}

// The template's body is in a source file, so other translation units can link only against the
// types instantiated here.
template float CalculateArrayACWvalue<float>(const VectorArray<Vec2<float>, float>&);
template double CalculateArrayACWvalue<double>(const VectorArray<Vec2<double>, double>&);

// Deep copy onto the pool p: the loops are cloned and src keeps its own. Null loops are skipped,
// so the copies stand without gaps. newPnt selects the cloning call that makes new points.
FSurf::FSurf(SurfPoints& p, const FSurf& src, bool newPnt) : pnts(&p)
{
    CopyAttributes(src);
    for (int i = 0; i < src.loops.Count(); ++i) {
        const NurbsCurve<double>* l = src.loops[i];
        if (!l) continue;
        NurbsCurve<double>* c = newPnt ? l->CloneNewPnt(p) : l->Clone(p);
        if (c) loops.Move(c, src.loops.Count());
    }
}

// One loop is made from clones, so segs stays with the caller. Null entries are skipped. When the
// loop cannot be allocated the surface is left without loops, which IsValid reports.
FSurf::FSurf(SurfPoints& p, const Container<BaseSegment<double>>& segs) : pnts(&p)
{
    NurbsCurve<double>* l = AddEmptyCurM(1);
    if (!l) return;
    for (int j = 0; j < segs.Count(); ++j)
        if (segs[j]) l->MoveSegBB(segs[j]->Clone(), false, true, segs.Count());
    // Box() and the overlap tests read the stored box and do not compute it, so it has to be
    // brought up to date after the last segment is in.
    l->RefreshBox();
}

NurbsCurve<double>* FSurf::AddEmptyCurM(int grow)
{
    NurbsCurve<double>* l = new (std::nothrow) NurbsCurve<double>(*pnts);
    if (!l) {
        NoteAllocFailure();
        return nullptr;
    }
    const int before = loops.Count();
    loops.Move(l, grow);
    // The loop belongs to the container, and the pointer is only lent to the caller for filling. A
    // count that did not grow means the loop was not stored, and the caller gets null instead of a
    // pointer to it.
    return loops.Count() > before ? l : nullptr;
}

void FSurf::AllocPolygon(DynamicArray<int>& idx)
{
    NurbsCurve<double>* l = new (std::nothrow) NurbsCurve<double>(*pnts, idx, true);
    if (l) loops.Move(l, 1);
}

void FSurf::AllocPolygon(Container<DynamicArray<int>>& lists)
{
    for (int i = 0; i < lists.Count(); ++i)
        if (lists[i]) AllocPolygon(*lists[i]);
}

// Turns a polygon back into loops of segments. Each pair of neighbouring indices becomes a line,
// unless the topology knows that edge; then its own segment is used, so a curved edge comes back
// as a curve. The last index is not joined to the first here: 0, 1, 2, 0 gives the three sides of
// a triangle, while 0, 1, 2 would give two.
void FSurf::AllocPolygon(const Pol& pol, const SurfTopoD& topo)
{
    Container<DynamicArray<int>> sep;
    pol.SeparateIh(sep, true, false);
    for (int i = 0; i < sep.Count(); ++i) {
        const DynamicArray<int>& f = *sep[i];
        NurbsCurve<double>* l = AddEmptyCurM(sep.Count());
        if (!l) return;
        const int n = f.m_count;
        for (int k = 1; k < n; ++k) {
            const int a = f[k - 1], b = f[k];
            // A pair with an index outside the pool is skipped, because the line is built on the
            // pool's positions.
            if (a < 0 || b < 0 || a >= pnts->Count() || b >= pnts->Count()) continue;
            LineSegment<double>* line = new (std::nothrow) LineSegment<double>(pnts->pos, a, b);
            if (!line) {
                NoteAllocFailure();
                return;
            }
            // The plain line doubles as the search key, which is why it is built before it is
            // known whether it will be used.
            const IdxItem<e_Order> e = topo.FindEdg(*line);
            if (e.index >= 0) {
                SObject<BaseSegment<double>> shared;
                topo.ExportEdgNSeg(shared, e);
                if (shared) {  // already oriented from a to b
                    // The line has done its work as the key and was not handed to the loop, so it
                    // has to be freed on this path.
                    delete line;
                    l->MoveSegBB(shared.ExcludeObj(), false, true, n - 1);
                    continue;
                }
            }
            l->MoveSegBB(line, false, true, n - 1);
        }
        l->RefreshBox();
    }
}

// Builds one loop from segments that live on another pool. An empty list or a single straight line
// bounds no area and is refused before a loop is added. A false result after that point means the
// loop could not be allocated.
bool FSurf::AllocPatchRemap(const Container<BaseSegment<double>>& segs, SurfPoints& src, bool remap)
{
    if (segs.Count() == 0 || (segs.Count() == 1 && segs[0] && segs[0]->IsLine())) return false;
    // Asked of the source segments, before the clones lose or change their point indices. The
    // answer is needed twice below: for giving out the points and for deciding whether the chain
    // must still be closed.
    const bool closed = BaseSegment<double>::IsClosed(segs, 1e-10);
    NurbsCurve<double>* l = AddEmptyCurM(1);
    if (!l) return false;
    // The table is indexed by the source pool's point numbers, so it must cover all of them before
    // the first RemapPnt.
    if (remap) FitRemapTable(src.remap, src.Count());
    for (int j = 0; j < segs.Count(); ++j) {
        if (!segs[j]) continue;
        BaseSegment<double>* c = segs[j]->Clone();
        if (!c) continue;
        // An index of the source pool means nothing in this one. It is either translated through
        // the table that lives in the source pool or dropped, and RefreshNewPnt then sees to the
        // points after all segments are in.
        if (remap) c->RemapPnt(*pnts, src.remap, src);
        else c->ClearPnt();
        l->MoveSegBB(c, false, true, segs.Count());
    }
    BaseSegment<double>::RefreshNewPnt(*pnts, l->segs, closed);
    if (!closed) l->CloseCurve();
    l->RefreshPwBox();
    return true;
}

// Appends to the loops already here and does not clear them. The cast is unchecked, so src must
// really be an FSurf.
void FSurf::Copy(const Surf& src, bool newPnt)
{
    const FSurf& s = static_cast<const FSurf&>(src);
    for (int i = 0; i < s.loops.Count(); ++i) {
        if (!s.loops[i]) continue;
        NurbsCurve<double>* c = newPnt ? s.loops[i]->CloneNewPnt(*pnts) : s.loops[i]->Clone(*pnts);
        if (c) loops.Move(c, s.loops.Count());
    }
    CopyAttributes(src);
}

Surf* FSurf::Clone(SurfPoints& p) const { return new (std::nothrow) FSurf(p, *this, false); }

Surf* FSurf::CloneNewPnt(SurfPoints& p) const { return new (std::nothrow) FSurf(p, *this, true); }

void FSurf::RefreshNewPnt()
{
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i]) BaseSegment<double>::RefreshNewPnt(*pnts, loops[i]->segs, true);
}

void FSurf::RefreshPwBox()
{
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i]) loops[i]->RefreshPwBox();
}

// The table is the caller's and is indexed by the point numbers of src. Passing the same table for
// several surfaces lets them share the translation. RemapOldPnt does the same with the table kept
// in the old pool.
void FSurf::RemapPnt(DynamicArray<int>& map, const SurfPoints& src)
{
    FitRemapTable(map, src.Count());
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i]) loops[i]->RemapPnt(map, src);
}

void FSurf::RemapOldPnt(SurfPoints& old)
{
    FitRemapTable(old.remap, old.Count());
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i]) loops[i]->RemapPnt(old.remap, old);
}

// Replaces each index by its entry in p.elemI and leaves indices outside that table alone. With
// elemI holding 7 and 9, index 1 becomes 9 and index 5 stays 5. The result is an index of another
// kind, so a second call would translate it again.
void FSurf::RemapElmPntToPnt(const SurfPoints& p)
{
    for (int i = 0; i < loops.Count(); ++i) {
        if (!loops[i]) continue;
        Container<BaseSegment<double>>& segs = loops[i]->segs;
        for (int j = 0; j < segs.Count(); ++j) {
            BaseSegment<double>& s = *segs[j];
            for (int k = 0; k < s.Count(); ++k)
                if (s[k] >= 0 && s[k] < p.elemI.m_count) s[k] = p.elemI[s[k]];
        }
    }
}

void FSurf::SetPntWeight(const GeomPick<double>& pick, double w)
{
    BaseSegment<double>* s = SegM(pick.Ih(), pick.EdgI());
    if (s && pick.EdgPntI() >= 0 && pick.EdgPntI() < s->Count()) s->SetWeight(pick.EdgPntI(), w);
}

void FSurf::SetEdgPnts(const BaseSegment<double>& seg, const SurfEdgI& edg)
{
    BaseSegment<double>* s = SegM(edg.ih, edg.edg);
    // The indices are copied one for one, so a segment with another number of points is left
    // untouched.
    if (!s || s->Count() != seg.Count()) return;
    const int n = seg.Count();
    // An edge stored against the direction of seg is read from the back: with three points, the
    // first takes seg[2] and the last takes seg[0].
    for (int k = 0; k < n; ++k) (*s)[k] = seg[edg.order == ORDER_REV ? n - 1 - k : k];
    // The data derived from point positions is stale once the indices have changed, so both
    // refreshes follow the copy.
    s->RefreshPw(pnts->pos);
    s->RefreshBox(pnts->pos);
}

void FSurf::ArithmeticAddPnt(int n)
{
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i]) loops[i]->ArithmeticAddPnt(n);
}

// Merges inside each loop first, then between loops, taking each pair once: with three loops these
// are 0-1, 0-2 and 1-2. The result is only noted and never ends the search, since later loops may
// have points to merge too.
bool FSurf::MergeSurfPoints(double tol)
{
    bool merged = false;
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i] && loops[i]->MergeCurPnts(tol)) merged = true;
    for (int k = 0; k < loops.Count(); ++k)
        for (int l = k + 1; l < loops.Count(); ++l)
            if (loops[k] && loops[l] && loops[l]->MergeCurPnts(*loops[k], tol)) merged = true;
    return merged;
}

bool FSurf::MergeSurfPointsBB(const Surf& other, double tol)
{
    if (!Box().IsBoxOverlap(other.Box(), tol)) return false;
    // Either kind of body is merged through its boundary edges.
    bool merged = false;
    for (int ih = 0; ih < other.IhCount(); ++ih) {
        const Container<BaseSegment<double>>& segs = other[ih];
        for (int e = 0; e < segs.Count(); ++e)
            if (segs[e] && MergeSurfPointsBB(*segs[e], tol)) merged = true;
    }
    return merged;
}

// Merges with every segment of the loops whose box comes within tol of box; true when a point merged.
template <class F>
bool FSurf::MergeLoopPoints(const BBox<double, false>& box, double tol, F merge)
{
    // Box() is the outer loop's box, so this rejects a distant partner without looking at the
    // single loops. Both this test and the one per loop rely on the stored boxes being current.
    if (!Box().IsBoxOverlap(box, tol)) return false;
    int count = 0;
    for (int i = 0; i < loops.Count(); ++i) {
        NurbsCurve<double>* l = loops[i];
        if (!l || !l->box.IsBoxOverlap(box, tol)) continue;
        // The callback runs for every segment, whatever the earlier ones returned; adding up the
        // results avoids the short circuit a logical or would bring.
        for (int j = 0; j < l->segs.Count(); ++j) count += merge(*l->segs[j]);
    }
    return count > 0;
}

bool FSurf::MergeSurfPointsBB(const BBox<double, false>& box, const DynamicArray<int>& list, double tol)
{
    return MergeLoopPoints(box, tol,
                           [&](BaseSegment<double>& seg) { return BaseSegment<double>::Merge(*pnts, seg, list, tol); });
}

bool FSurf::MergeSurfPointsBB(const BaseSegment<double>& seg, double tol)
{
    return MergeLoopPoints(seg.box, tol,
                           [&](BaseSegment<double>& own) { return BaseSegment<double>::Merge(*pnts, own, seg, tol); });
}

bool FSurf::MergeSurfPointsBB(const NurbsSurface<double>& surf, double tol)
{
    return MergeLoopPoints(
        surf.box, tol, [&](BaseSegment<double>& own) { return NurbsSurface<double>::Merge(*pnts, own, surf, tol); });
}

void FSurf::FlipSurf()
{
    // All loops are reversed together, so the holes keep their winding relative to the outer loop.
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i]) loops[i]->FlipNorm();
}

void FSurf::AlignSurf(const Vec3<double>& dir)
{
    if (loops.Count() == 0 || !loops[0]) return;
    Container<BaseSegment<double>>& segs = loops[0]->segs;
    const int n = segs.Count();
    BaseSegment<double>** a = segs.ArrayM();
    // The loop is turned one segment at a time until its first corner gives a normal. Only its
    // first and last segments make that corner: each turn k is tried with the two it would bring
    // to the ends put there for the test, and only the turn found is made.
    for (int k = 0; k < n; ++k) {
        BaseSegment<double>* const head = a[0];
        BaseSegment<double>* const tail = a[n - 1];
        // These are the segments that ShiftArray by k would bring to the front and to the back.
        // With four segments and k = 1 the turned order is 3, 0, 1, 2, so the head is a[3] and the
        // tail is a[(8 - 1 - 1) % 4], which is a[2]. Starting from 2 * n keeps the dividend
        // positive for every k.
        BaseSegment<double>* const turnedHead = a[(n - k) % n];
        BaseSegment<double>* const turnedTail = a[(2 * n - 1 - k) % n];
        a[0] = turnedHead;
        a[n - 1] = turnedTail;
        Vec3<double> prev, corner, next, norm;
        const bool found = loops[0]->Calc3pnt(prev, corner, next) && CalculatePolNormTempl(corner, next, prev, norm);
        // Both slots are restored before anything else happens, whether or not the corner was
        // good. While the test values are in place one segment may be listed twice and another not
        // at all, which the owning container must not be left with.
        a[n - 1] = tail;
        a[0] = head;
        if (!found) continue;
        ShiftArray(a, n, k);
        Vec3<double> nm;
        // The normal is computed again instead of reusing the one from the test, because CalcNorm
        // also corrects the sign at a reflex corner, and the raw corner normal may point the wrong
        // way.
        if (CalcNorm(nm) && nm.Angle(dir) > kHalfPi) FlipSurf();
        return;
    }
}

// Replaces one stored edge by a clone of seg, provided both have the same end points in either
// direction. Here at.pnt is used as the index of the edge inside loop at.ih. The caller keeps seg.
int FSurf::RefineEdge(const BaseSegment<double>& seg, const IhPntI& at)
{
    if (at.ih < 0 || at.pnt < 0 || seg.Count() < 1) return -1;
    BaseSegment<double>* e = SegM(at.ih, at.pnt);
    if (!e || e->Count() < 1) return -1;
    const int a = seg[0], b = seg[seg.Count() - 1];
    const int s = (*e)[0], t = (*e)[e->Count() - 1];
    const bool fwd = s == a && t == b;
    const bool rev = s == b && t == a;
    if (!fwd && !rev) return -1;
    BaseSegment<double>* c = seg.Clone();
    if (!c) return -1;
    // The clone has to run the way the replaced edge did, or the loop would no longer be
    // continuous. If both ends are the same point, the forward match wins and nothing is reversed.
    if (!fwd) c->Reverse();
    c->RefreshBox(pnts->pos);
    ReplaceInCont(loops[at.ih]->segs.ArrayM(), loops[at.ih]->segs.Count(), c, at.pnt);
    return -1;
}

// Drops singular segments and the loops that have none left. The return value tells whether a
// segment was removed; empty tells whether the outer loop is gone, in which case the remaining
// holes bound nothing.
bool FSurf::FixSingular(bool& empty)
{
    empty = false;
    bool removed = false;
    bool outerGone = false;
    DynamicArray<int> gone;
    for (int i = 0; i < loops.Count(); ++i) {
        NurbsCurve<double>* l = loops[i];
        if (!l) continue;
        if (l->DeleteSingularSeg()) removed = true;
        if (l->segs.Count() == 0) {
            // The slot is only nulled here and removed after the loop in one go, so that the
            // indices collected in gone and the running index stay valid.
            SetNullInCont(loops.ArrayM(), loops.Count(), i);
            gone.Add(i, 4);
            if (i == 0) outerGone = true;
        }
    }
    if (loops.Count() == 0 || outerGone || !loops[0]) empty = true;
    else if (gone.m_count > 0) loops.Delete(gone);
    return removed;
}

// Turns the outer loop one segment at a time until its first corner yields a normal. False means
// the normal was good from the start; true means the loop was turned, or, with bad set, that no
// corner worked. Four segments allow four tries: the order as found and three turns.
bool FSurf::FixDegeneratedNorm(bool& bad)
{
    bad = false;
    Vec3<double> n;
    if (CalcNorm(n)) return false;
    if (loops.Count() > 0 && loops[0]) {
        Container<BaseSegment<double>>& segs = loops[0]->segs;
        for (int k = 0; k + 1 < segs.Count(); ++k) {
            ShiftArray(segs.ArrayM(), segs.Count(), 1);
            if (CalcNorm(n)) return true;
        }
    }
    bad = true;
    return true;
}

// Makes the shifted copy of the surface and a wall for each usable edge. The table edges holds one
// extruded edge per topology edge and lives across calls: the first surface to reach an edge fills
// its entry, and the neighbours clone it, so that both end on the same points. On false, surfaces
// already moved to out remain there.
bool FSurf::Extrude(Container<Surf>& out, SurfPoints& p, DynamicArray<int>& map, Container<BaseSegment<double>>& edges,
                    const SurfTopoD& topo, const DynamicArray<bool>& sel, const DynamicArray<BRay<double>>& rays,
                    double dist, int grow) const
{
    FSurf* ns = new (std::nothrow) FSurf(p);
    if (!ns) return false;
    const int before = out.Count();
    out.Move(ns, grow);
    if (out.Count() == before) return false;
    ns->CopyAttributes(*this);
    FitRemapTable(map, pnts->Count());
    bool result = true;
    for (int i = 0; i < loops.Count(); ++i) {
        const NurbsCurve<double>* l = loops[i];
        if (!l) continue;
        // True when the loop is wound against its role. An outer loop that is ACW gives false, and
        // so does a hole that is not ACW; an outer loop that is not ACW or a hole that is ACW
        // gives true. ORIENT_NONE counts as not ACW.
        const bool reverse = (i > 0) != (CalcOrient(i) != ORIENT_ACW);
        NurbsCurve<double>* nl = ns->AddEmptyCurM(loops.Count());
        if (!nl) return false;
        const int ne = l->segs.Count();
        DynamicArray<int> pos;
        DynamicArray<IdxItem<e_Order>> found;
        pos.ReAlloc(ne);
        found.ReAlloc(ne);
        if (pos.m_count != ne || found.m_count != ne) return false;
        for (int j = 0; j < ne; ++j) {
            // Singular edges are left out of the new loop, so positions in the two loops can drift
            // apart. pos keeps the place of edge j in the new loop, with -1 for an edge that has
            // none.
            pos[j] = -1;
            found[j] = IdxItem<e_Order>{-1, static_cast<e_Order>(-1)};
            if (!IsEdgOuterNotSing(i, j)) continue;
            const BaseSegment<double>& e = *l->segs[j];
            found[j] = topo.FindEdg(e);
            const int t = found[j].index;
            BaseSegment<double>* c = nullptr;
            if (t < 0 || t >= edges.Count() || !edges[t]) {
                c = e.CloneExtrude(rays, dist);
            } else if (found[j].value == ORDER_REV || found[j].value == ORDER_FWD) {
                c = edges[t]->Clone();
                // The table keeps edges in the topology's direction. A loop that runs against it
                // reverses its clone on taking one out, and the step that fills the table reverses
                // on putting one in.
                if (c && found[j].value == ORDER_REV) c->Reverse();
            }
            if (!c) continue;
            pos[j] = nl->segs.Count();
            nl->MoveSegBB(c, false, false, ne);
        }
        BaseSegment<double>::RefreshNewPnt(p, nl->segs, true);
        nl->RefreshPwBox();
        // The table is filled only after the new loop has received its points. A clone stored
        // earlier would lack them, and the neighbouring surface could not share them.
        for (int j = 0; j < ne; ++j) {
            const int t = found[j].index;
            if (pos[j] < 0 || t < 0 || t >= edges.Count() || edges[t]) continue;
            if (found[j].value != ORDER_FWD && found[j].value != ORDER_REV) continue;
            BaseSegment<double>* c = nl->segs[pos[j]]->Clone();
            if (!c) continue;
            if (found[j].value == ORDER_REV) c->Reverse();
            edges.ArrayM()[t] = c;
        }
        // The walls come last because they join the old edge to the new one, whose points and
        // boxes must be final. One failed wall makes the result false but does not stop the
        // others.
        for (int j = 0; j < ne; ++j) {
            if (pos[j] < 0) continue;
            if (!AddExtrudeWall(out, p, map, topo, sel, *l->segs[j], *nl->segs[pos[j]], reverse)) result = false;
        }
    }
    return result;
}

// Turns the surface into a polygon with curved edges divided. edgePnts holds the point indices of
// each topology edge and is shared by all surfaces frozen with it: the first one samples the edge,
// the next one reuses the same indices, so neighbours meet without gaps.
void FSurf::Freeze(Container<Pol>& out, SurfPoints& p, Container<DynamicArray<int>>& edgePnts, const SurfTopoD& topo,
                   int div) const
{
    if (loops.Count() == 0) return;
    if (edgePnts.Count() == 0 && topo.EdgCount() > 0)
        for (int k = 0; k < topo.EdgCount(); ++k)
            edgePnts.Move(new (std::nothrow) DynamicArray<int>(), topo.EdgCount());
    Vec3<double> normal;
    const bool hasNormal = CalcNorm(normal);
    Container<DynamicArray<int>> lists;
    for (int i = 0; i < loops.Count(); ++i) {
        const NurbsCurve<double>* l = loops[i];
        if (!l) continue;
        DynamicArray<int>* list = new (std::nothrow) DynamicArray<int>();
        if (!list) return;
        lists.Move(list, loops.Count());
        for (int j = 0; j < l->segs.Count(); ++j) {
            const BaseSegment<double>& s = *l->segs[j];
            const IdxItem<e_Order> e = topo.FindEdg(s);
            if (e.index < 0) continue;
            DynamicArray<int> local;
            DynamicArray<int>* stored = e.index < edgePnts.Count() && edgePnts[e.index] ? edgePnts[e.index] : &local;
            if (stored->m_count == 0) {
                VectorArray<Vec3<double>, double> pts;
                // A straight edge needs only its two ends, whatever div asks for.
                const int d = s.IsLine() ? 1 : div;
                s.CalcSpanDivPoints(pts, d, false, s.Count() * (div > 0 ? div : 1));
                DynamicArray<int> idx;
                const int n = pts.m_count;
                // The shared list grows by its own size when full: one edge's few points at a time
                // would copy it over and over.
                const int grow = std::max(n, p.Count() / 2);
                // On a closed segment the last sample falls on the first, so it gets no point of
                // its own: five samples add four points, and the first index is repeated at the
                // end.
                if (s.IsClosed()) {
                    for (int k = 0; k + 1 < n; ++k) idx.Add(p.AddPoint(pts[k], -1, grow), n);
                    if (n > 0 && idx.m_count > 0) idx.Add(idx[0], 1);
                } else if (n >= 2) {
                    // The ends keep the indices the segment already has, so that adjoining edges
                    // meet in the same point; only the samples in between are added to the pool.
                    idx.Add(s[0], n);
                    for (int k = 1; k + 1 < n; ++k) idx.Add(p.AddPoint(pts[k], -1, grow), n);
                    idx.Add(s[s.Count() - 1], 1);
                }
                // The list is stored in the topology's direction, whichever surface came first. A
                // surface whose loop runs the other way turns its own copy back after appending
                // it.
                if (e.value == ORDER_REV) ReverseArray(idx.m_array, idx.m_count);
                *stored = idx;
            }
            const int before = list->m_count;
            for (int k = 0; k < stored->m_count; ++k) list->Add((*stored)[k], stored->m_count);
            // Only the part just appended is reversed; the points of earlier segments are already
            // in order.
            if (e.value == ORDER_REV) ReverseArray(list->m_array + before, list->m_count - before);
            // The end of this segment is the start of the next, so it is dropped here. The edges
            // 0, 5, 1 and 1, 6, 2 thus join to 0, 5, 1, 6, and the last edge of a closed loop does
            // not repeat the loop's first point.
            if (list->m_count > 0) --list->m_count;
        }
    }
    Pol* pol = new (std::nothrow) Pol(p, lists, 1e-10);
    if (!pol) return;
    if (hasNormal) pol->AlignPol(normal);
    pol->SetElemSketchMat(elem, sketch, mat, 0);
    out.Move(pol, std::max(16, out.Count() / 2));
}

bool FSurf::CalcPnt(Vec3<double>& p, const GeomPick<double>& pick) const
{
    if (!pick.IsSurfEdgT()) return false;
    const BaseSegment<double>* s = Seg(pick.Ih(), pick.EdgI());
    if (!s) return false;
    s->CalcPnt(p, pick.EdgT());
    return true;
}

bool FSurf::CalcPntNorm(BRay<double>& ray, const GeomPick<double>& pick) const
{
    if (!CalcPnt(ray.origin, pick)) return false;
    // True tells only that the pick gave a point; whether a normal was found is not reported.
    CalcNorm(ray.direction);
    return true;
}

bool FSurf::CalcNorm(Vec3<double>& n) const
{
    VectorArray<Vec3<double>, double> work;
    return CalcNorm(n, work);
}

// Takes the normal at the outer loop's first corner and turns it to the side of the loop's area.
// It fails when that corner gives no direction, which is why AlignSurf and FixDegeneratedNorm try
// other starting segments. work is scratch space that callers may reuse to save allocations.
bool FSurf::CalcNorm(Vec3<double>& n, VectorArray<Vec3<double>, double>& work) const
{
    if (loops.Count() == 0 || !loops[0]) return false;
    Vec3<double> prev, corner, next;
    if (!loops[0]->Calc3pnt(prev, corner, next)) return false;
    if (!CalculatePolNormTempl(corner, next, prev, n)) return false;
    if (AgainstArea(*loops[0], n, work)) n = -n;
    return true;
}

bool FSurf::CalcCSys(CSys<double>& cs) const
{
    if (loops.Count() == 0 || !loops[0] || !loops[0]->CalcCSys(cs)) return false;
    if (AgainstArea(*loops[0], cs.K)) {
        // K and J change sign together, which keeps the handedness of the system; turning K alone
        // would mirror it.
        cs.K = -cs.K;
        cs.J = -cs.J;
    }
    return true;
}

void FSurf::CalcEdgPnt(Vec3<double>& p, const IhEdgT<double>& at) const
{
    const BaseSegment<double>* s = Seg(at.ih, at.edg);
    if (s) s->CalcPnt(p, at.t);
}

void FSurf::CalcEdgTan(BRay<double>& ray, const IhEdgT<double>& at) const
{
    const BaseSegment<double>* s = Seg(at.ih, at.edg);
    if (s) s->CalcTan(ray, at.t);
}

bool FSurf::CalcEdgNorm(Vec3<double>& n, const IhEdgT<double>&) const { return CalcNorm(n); }

bool FSurf::CalcEdgPerpOut(BRay<double>& ray, e_Orient orient, const IhEdgT<double>& at) const
{
    if (!Seg(at.ih, at.edg)) return false;
    CalcEdgTan(ray, at);
    if (orient == ORIENT_CW) ray.direction = -ray.direction;
    Vec3<double> n;
    if (!CalcNorm(n)) return false;
    // The direction is the normal crossed with the tangent: for a normal along z and a tangent
    // along x it is y, and with ORIENT_CW it is -y.
    const Vec3<double> d = n.Cross(ray.direction);
    const double len = d.Length();
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(len > 0)) return false;
    ray.direction = d / len;
    return true;
}

// Adds a record to the list of each pool point the segments use, so a point shared by two segments
// gets one from each. The surface is planar and all records carry the same normal. Points without
// a list in perPnt are passed over.
void FSurf::CalcIsoPntNorm(Container<Container<Pair<SurfPntI, BRay<double>>>>& perPnt, int surf) const
{
    Vec3<double> n(0, 0, 0);
    CalcNorm(n);
    for (int j = 0; j < loops.Count(); ++j) {
        if (!loops[j]) continue;
        const Container<BaseSegment<double>>& segs = loops[j]->segs;
        for (int k = 0; k < segs.Count(); ++k) {
            const BaseSegment<double>& s = *segs[k];
            DynamicArray<double> ts;
            s.CalcIsoT(ts, true);
            for (int l = 0; l < ts.m_count && l < s.Count(); ++l) {
                const int idx = s[l];
                if (idx < 0 || idx >= perPnt.Count() || !perPnt[idx]) continue;
                Pair<SurfPntI, BRay<double>>* pr = new (std::nothrow) Pair<SurfPntI, BRay<double>>();
                if (!pr) return;
                pr->first = SurfPntI{surf, j, k, idx};
                s.CalcPnt(pr->second.origin, ts[l]);
                pr->second.direction = n;
                perPnt[idx]->Move(pr, 1);
            }
        }
    }
}

// Tells the winding of a loop as seen in the outer loop's coordinate system, whose K follows the
// outer loop's area. A hole wound against the outer loop therefore comes out as CW. The answer is
// ORIENT_NONE when the loop or the system is missing or the turns cancel out.
e_Orient FSurf::CalcOrient(int ih) const
{
    if (ih < 0 || ih >= loops.Count() || !loops[ih] || loops.Count() == 0 || !loops[0]) return ORIENT_NONE;
    VectorArray<Vec3<double>, double> pts;
    BaseSegment<double>::CalcIsoDivPoints(pts, loops[ih]->segs, 1, true, true);
    CSys<double> cs;
    if (!CalcCSys(cs)) return ORIENT_NONE;
    VectorArray<Vec2<double>, double> p2;
    for (int k = 0; k < pts.m_count; ++k) {
        Vec2<double> q;
        cs.CalcPntWorldToCs(q, pts[k]);
        p2.Add(q, pts.m_count);
    }
    const double sum = CalculateArrayACWvalue(p2);
    if (sum > 0) return ORIENT_ACW;
    if (sum < 0) return ORIENT_CW;
    return ORIENT_NONE;
}

void FSurf::CalcCenter(Vec3<double>& c) const
{
    const BBox<double, false>& b = Box();
    c = (b.min + b.max) * 0.5;
    CSys<double> cs;
    if (!CalcCSys(cs)) return;
    Vec3<double> on;
    // The centre of the box of a curved or tilted outline need not lie in the plane, so it is
    // moved along K onto it. The lowest double is the mark for no intersection; then, as without a
    // coordinate system, the box centre stands.
    if (intersectLinePlaneNorm(on, c, cs.K, cs.origin, cs.K) != std::numeric_limits<double>::lowest()) c = on;
}

void FSurf::ExportPnt(DynamicArray<int>& out, int ih) const
{
    if (ih >= 0 && ih < loops.Count() && loops[ih]) loops[ih]->ExportPnt(out);
}

void FSurf::ExportPnt(Container<DynamicArray<int>>& out) const
{
    for (int i = 0; i < loops.Count(); ++i) {
        DynamicArray<int>* l = new (std::nothrow) DynamicArray<int>();
        if (!l) return;
        // A null loop still yields an empty list, so that list i belongs to loop i.
        if (loops[i]) loops[i]->ExportPnt(*l);
        out.Move(l, loops.Count());
    }
}

void FSurf::ExportCP(VectorArray<Vec3<double>, double>& out) const
{
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i]) BaseSegment<double>::ExportCP(out, loops[i]->segs, loops[i]->IsClosed());
}

bool FSurf::IsValid() const { return loops.Count() > 0 && loops[0] && loops[0]->segs.Count() > 0; }

bool FSurf::IsNaN() const
{
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i] && loops[i]->IsNaN()) return true;
    return false;
}

bool FSurf::IsEdgSingular(int ih, int edg) const
{
    const BaseSegment<double>* s = Seg(ih, edg);
    return s && s->IsSingularPnt();
}

// Not the plain opposite of IsEdgSingular: for an edge that does not exist both return false.
bool FSurf::IsEdgOuterNotSing(int ih, int edg) const
{
    const BaseSegment<double>* s = Seg(ih, edg);
    return s && !s->IsSingularPnt();
}

bool FSurf::IsLinear() const
{
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i] && !loops[i]->IsPolyLine()) return false;
    return true;
}

// Compares the outer loops only, regardless of the segment they start with and of their direction.
// The first segment of this loop is looked up in the other, and its match fixes the offset e and
// the direction for all the rest.
bool FSurf::IsEqual(const Surf& other) const
{
    if (!other.IsFSurf()) return false;
    const FSurf& o = static_cast<const FSurf&>(other);
    if (loops.Count() == 0 || o.loops.Count() == 0 || !loops[0] || !o.loops[0]) return false;
    const Container<BaseSegment<double>>& s = loops[0]->segs;
    const Container<BaseSegment<double>>& t = o.loops[0]->segs;
    const int n = s.Count();
    if (n != t.Count() || n == 0) return false;
    for (int e = 0; e < n; ++e) {
        bool fwd = s[0]->IsEqualFwd(*t[e]);
        bool rev = !fwd && s[0]->IsEqualRev(*t[e]);
        if (!fwd && !rev) continue;
        for (int k = 0; k < n; ++k) {
            if (fwd) {
                if (!s[k]->IsEqualFwd(*t[(e + k) % n])) return false;
            } else if (!s[k]->IsEqualRev(*t[((e - k) % n + n) % n])) {
                return false;
            }
        }
        return true;
    }
    return false;
}

int FSurf::PickPnt(const GeomPick<double>& pick) const
{
    const BaseSegment<double>* s = Seg(pick.Ih(), pick.EdgI());
    const int i = pick.EdgPntI();
    if (!s || i < 0 || i >= s->Count()) return -1;
    return (*s)[i];
}

double FSurf::PickPntWght(const GeomPick<double>& pick) const
{
    const BaseSegment<double>* s = Seg(pick.Ih(), pick.EdgI());
    const int i = pick.EdgPntI();
    // -1 stands for no such point, so callers must test for it before using the value as a weight.
    if (!s || i < 0 || i >= s->Count()) return -1;
    return s->Weight(i);
}

int FSurf::EdgCount(int ih) const { return ih >= 0 && ih < loops.Count() && loops[ih] ? loops[ih]->segs.Count() : 0; }

const Container<BaseSegment<double>>& FSurf::operator[](int ih) const
{
    return ih >= 0 && ih < loops.Count() && loops[ih] ? loops[ih]->segs : m_none;
}

Container<BaseSegment<double>>& FSurf::operator[](int ih)
{
    // An invalid index gives the one shared empty container, so callers can loop over it without a
    // test. Nothing may be added through it, since it would then show up for every missing loop.
    return ih >= 0 && ih < loops.Count() && loops[ih] ? loops[ih]->segs : m_none;
}

// The box of the outer loop stands for the whole surface. It is returned as stored; BoxDEFER is
// the variant that computes it when it is not valid.
const BBox<double, false>& FSurf::Box() const { return loops.Count() > 0 && loops[0] ? loops[0]->box : m_noBox; }

const BBox<double, false>& FSurf::BoxDEFER()
{
    if (loops.Count() == 0 || !loops[0]) return m_noBox;
    if (!loops[0]->box.IsValid()) loops[0]->RefreshBox();
    return loops[0]->box;
}

const BBubble<double>& FSurf::Bubble(e_PAxis) const
{
    // The axis asked for is not looked at; BubbleDEFER is the one that builds the bubble for a
    // given axis.
    return loops.Count() > 0 && loops[0] ? loops[0]->bubble : m_noBubble;
}

const BBubble<double>& FSurf::BubbleDEFER(e_PAxis axis)
{
    if (loops.Count() == 0 || !loops[0]) return m_noBubble;
    NurbsCurve<double>& l = *loops[0];
    // The axis kept in the bubble serves as the mark of what has been computed. Only the axis is
    // compared, so repeated calls with the same one cost nothing.
    if (l.bubble.axis != axis) {
        if (!l.box.IsValid()) l.RefreshBox();
        l.bubble.SetBox(l.box, axis);
    }
    return l.bubble;
}

const BBubble<double>& FSurf::BubbleDEFER(int ih, int edg, e_PAxis axis)
{
    BaseSegment<double>* s = SegM(ih, edg);
    if (!s) return m_noBubble;
    if (s->bubble.axis != axis) {
        if (!s->box.IsValid()) s->RefreshBox(pnts->pos);
        s->bubble.SetBox(s->box, axis);
    }
    return s->bubble;
}

const BaseSegment<double>* FSurf::Seg(int ih, int edg) const
{
    if (ih < 0 || ih >= loops.Count() || !loops[ih]) return nullptr;
    const Container<BaseSegment<double>>& segs = loops[ih]->segs;
    return edg >= 0 && edg < segs.Count() ? segs[edg] : nullptr;
}

BaseSegment<double>* FSurf::SegM(int ih, int edg)
{
    // The cast is allowed because the object itself is not const here; it keeps the range checks
    // in one place.
    return const_cast<BaseSegment<double>*>(static_cast<const FSurf*>(this)->Seg(ih, edg));
}

bool FSurf::IsPntInsideFSurf(const Vec3<double>& p, e_PAxis axis, double tol) const
{
    if (loops.Count() == 0 || !loops[0] || !loops[0]->box.IsPntInside(p, tol)) return false;
    // The cut curves only read the loops.
    CutCurve<double> outer(const_cast<NurbsCurve<double>&>(*loops[0]));
    if (!outer.IsPntInsideBB(p, axis, tol)) return false;
    // A point inside the outer loop is still outside the surface when it falls in a hole. The
    // holes are tested with the same tolerance as the outer loop.
    for (int i = 1; i < loops.Count(); ++i) {
        if (!loops[i]) continue;
        CutCurve<double> hole(const_cast<NurbsCurve<double>&>(*loops[i]));
        if (hole.IsPntInsideBB(p, axis, tol)) return false;
    }
    return true;
}

// Splits loop segments at picked parameters and puts given pool points at the cuts. picks[i]
// belongs to loop i; an entry's item is the segment index, the inner item the point index. The
// entries must be sorted by segment index, because the list is walked once alongside the segments.
// Loops without picks are left as they are.
void FSurf::IncludePicks(const Container<Container<ItemObj<int, ItemObj<int, SurfPick<double>>>>>& picks)
{
    using Entry = ItemObj<int, ItemObj<int, SurfPick<double>>>;
    using Cut = Pair<double, int>;
    const int nl = loops.Count();
    auto listOf = [&](int i) -> const Container<Entry>* {
        const Container<Entry>* l = i < picks.Count() ? picks[i] : nullptr;
        return l && l->Count() > 0 && loops[i] ? l : nullptr;
    };
    // The new loops are made first, so that running out of memory changes nothing.
    Container<NurbsCurve<double>> made;
    made.AllocNull(nl);
    if (made.Count() != nl) return;
    for (int i = 0; i < nl; ++i)
        if (listOf(i)) {
            made.ArrayM()[i] = new (std::nothrow) NurbsCurve<double>(*pnts);
            if (!made[i]) return;
        }
    for (int i = 0; i < nl; ++i) {
        const Container<Entry>* list = listOf(i);
        if (!list) continue;
        NurbsCurve<double>* old = loops.ArrayM()[i];
        NurbsCurve<double>* nc = made.ArrayM()[i];
        const int ne = old->segs.Count();
        int at = 0;
        for (int d = 0; d < ne; ++d) {
            BaseSegment<double>* seg = old->segs.ArrayM()[d];
            DynamicArray<Cut> cuts;
            // Entries for earlier segments and null entries are consumed too, or they would block
            // the ones that follow.
            for (; at < list->Count() && (!(*list)[at] || (*list)[at]->item <= d); ++at) {
                const Entry* e = (*list)[at];
                if (!e || e->item != d || !seg) continue;
                const ItemObj<int, SurfPick<double>>* inner = e->Obj();
                const SurfPick<double>* pick = inner ? inner->Obj() : nullptr;
                if (!pick) continue;
                const double t = pick->EdgT();
                // A cut at either end would split off a piece of no length.
                if (t == seg->StartT() || t == seg->EndT()) continue;
                cuts.Add(Cut{t, inner->item}, 4);
            }
            if (!seg) continue;
            Container<BaseSegment<double>> pieces;
            if (cuts.m_count > 0) {
                // Pieces and cuts are matched by position below, so the cuts must rise along the
                // segment. Cuts at 0.7 for point 12 and 0.3 for point 9 become 0.3, 0.7: the first
                // and second pieces then meet in point 9, the second and third in point 12.
                std::sort(cuts.m_array, cuts.m_array + cuts.m_count,
                          [](const Cut& a, const Cut& b) { return a.first < b.first; });
                CutSegment<double> rec(*seg);
                for (int k = 0; k < cuts.m_count; ++k) rec.AddCutRaw(cuts[k].first, cuts.m_count);
                seg->Divide(pieces, rec.cuts, SEGDIV_EXACT);
            }
            if (pieces.Count() == 0) {  // no picks, or the division failed: the segment as it is
                // The slot is cleared because the new loop takes over the segment; otherwise
                // deleting the old loop would free it as well.
                old->segs.ArrayM()[d] = nullptr;
                nc->MoveSegBB(seg, true, false, ne);
                continue;
            }
            for (int l = 1; l < pieces.Count() && l - 1 < cuts.m_count; ++l) {
                BaseSegment<double>* a = pieces.ArrayM()[l - 1];
                BaseSegment<double>* b = pieces.ArrayM()[l];
                if (a && a->Count() > 0) (*a)[a->Count() - 1] = cuts[l - 1].second;
                if (b && b->Count() > 0) (*b)[0] = cuts[l - 1].second;
            }
            for (int l = 0; l < pieces.Count(); ++l) {
                BaseSegment<double>* s = pieces.ArrayM()[l];
                if (!s) continue;
                pieces.ArrayM()[l] = nullptr;
                // Done after the cut points are set, so that the pieces already carry the given
                // indices at their shared ends.
                s->RefreshNewPnt(*pnts);
                nc->MoveSegBB(s, true, false, ne + cuts.m_count);
            }
        }
        // The old loop goes with the segments that were divided.
        delete old;
        loops.ArrayM()[i] = nc;
        // The surface owns the loop now, so the temporary container must let go of it before it is
        // destroyed.
        made.ArrayM()[i] = nullptr;
    }
}
