// Interim body of the snapping engine's construction, candidates and proximity tests, reduced to
// what geometry picking calls: every item is a candidate, iso lines and volumes offer nothing.
// The full engine replaces this file.
#include "core/curves/BaseSegment.h"
#include "core/curves/DistCut.h"
#include "core/mesh/Pol.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"

#include <cmath>
#include <new>

namespace {

using V3 = Vec3<double>;

// The proximity tests compare their store arguments with this value; a kind of geometry whose
// argument equals it is not looked at.
constexpr e_SnapStore kSkip = static_cast<e_SnapStore>(-1);

bool IsAxisView(int axis) { return axis >= 0 && axis <= 5; }

double PixelSize(const BEvent& ev)
{
    const Viewport* v = ev.viewport.Obj();
    return v ? v->m_pixelSize : SnapRes::kPixNoViewport;
}

// Turns the threshold from pixels into model units: 10 pixels at a pixel size of 0.02 give a
// radius of 0.2.
double Radius(const BEvent& ev, const st_SNAP_OPTIONS& o) { return double(o.snapThresholdPix) * PixelSize(ev); }

// The radius at p in a perspective view: it grows with the distance from the eye; the plain
// radius without a viewport or with the eye on the mouse point.
double PerspRadius(const BEvent& ev, const st_SNAP_OPTIONS& o, const V3& p)
{
    const Viewport* v = ev.viewport.Obj();
    const double r = Radius(ev, o);
    if (!v) return r;
    // The scale is the ratio of two distances from the eye. With the mouse point 10 away and p 30
    // away, a radius of 0.2 becomes 0.6, which covers the same size on screen. The test below
    // keeps a distance of nearly zero from being the divisor.
    const double near = (v->m_eye.origin - ev.ray.origin).Length();
    if (near < 1e-10) return r;
    return r * ((v->m_eye.origin - p).Length() / near);
}

// The nearest point of s to the mouse: against the ray in perspective, in the view plane
// otherwise.
bool NearestOnSeg(DistCut<double>& cut, const BaseSegment<double>& s, const BEvent& ev, const st_SNAP_OPTIONS& o)
{
    const int axis = ev.NewPAxis();
    // Both returns also require cut.point, because the callers dereference it as soon as this
    // function reports success.
    if (IsAxisView(axis)) return s.IteratePntAxis(cut, ev.outPnt, e_PAxis(axis), Radius(ev, o), 1e-10) && cut.point;
    V3 mid;
    s.CalcPnt(mid, 0.5 * (s.StartT() + s.EndT()));
    // The radius is taken at the middle of the parameter range only, so the box diagonal is added
    // to keep nearer and farther parts of the segment in the search. This widens the search alone;
    // AddSnapPoint still decides what is within reach.
    return s.IterateRay(cut, ev.ray, PerspRadius(ev, o, mid) + (s.box.max - s.box.min).Length(), 1e-10) && cut.point;
}

void Fill(DynamicArray<int>& out, int n)
{
    // Resetting the count reuses the list. For n = 3 it then holds 0, 1, 2, so that a place in the
    // list and the item's index are the same.
    out.m_count = 0;
    for (int k = 0; k < n; ++k) out.Add(k, n);
}

}  // namespace

CSnap::CSnap(Elements& elements, st_SNAP_OPTIONS& options) : Snap(elements), res(options) {}

CSnap::~CSnap() = default;

void CSnap::AllocBH(const BEvent&, bool curves, bool polygons, bool surfaces)
{
    // All three counts are cleared first, so a kind that the caller does not ask for has no
    // candidates left from an earlier run.
    nearCur.m_count = nearPol.m_count = nearSurf.m_count = 0;
    if (curves) {
        Fill(nearCur, m_curs.curs.Count());
        while (nearSeg.Count() < nearCur.m_count) nearSeg.Move(new (std::nothrow) DynamicArray<int>(), 4);
        // Segment lists are matched to curves by position. The container of lists grows when
        // needed and is never shortened, so nearCur.m_count, not its length, tells how many
        // entries are valid.
        for (int i = 0; i < nearCur.m_count && i < nearSeg.Count(); ++i)
            Fill(*nearSeg[i], m_curs.curs[i]->segs.Count());
    }
    if (polygons) Fill(nearPol, m_polys.pols.Count());
    if (surfaces) {
        Fill(nearSurf, m_polys.surfs.Count());
        while (nearEdg.Count() < nearSurf.m_count) nearEdg.Move(new (std::nothrow) Container<DynamicArray<int>>(), 4);
        for (int i = 0; i < nearSurf.m_count && i < nearEdg.Count(); ++i) {
            const Surf& s = *m_polys.surfs[i];
            Container<DynamicArray<int>>& loops = *nearEdg[i];
            while (loops.Count() < s.IhCount()) loops.Move(new (std::nothrow) DynamicArray<int>(), 4);
            for (int ih = 0; ih < s.IhCount() && ih < loops.Count(); ++ih) {
                loops[ih]->m_count = 0;
                // Inner and singular edges are kept out of the lists here, so the edge walks do
                // not meet them.
                for (int e = 0; e < s.EdgCount(ih); ++e)
                    if (s.IsEdgOuterNotSing(ih, e)) loops[ih]->Add(e, 4);
            }
        }
    }
}

bool CSnap::IsCurveNear(const BEvent& ev, int i, e_SnapStore pnt, e_SnapStore seg)
{
    // i is a place in the candidate list, not a curve index; the curve index is read from nearCur.
    // A place without a segment list counts as not near.
    if (i < 0 || i >= nearCur.m_count || i >= nearSeg.Count()) return false;
    const int c = nearCur[i];
    const Cur& cur = *m_curs.curs[c];
    const DynamicArray<int>& segs = *nearSeg[i];
    for (int k = 0; k < segs.m_count; ++k) {
        const int j = segs[k];
        const BaseSegment<double>& s = *cur.segs[j];
        if (pnt != kSkip && s.Count() > 0) {
            bool stored = false;
            for (int q = 0; q < s.Count(); ++q) {
                V3 p;
                s.CalcCP(p, q);
                const int r = res.AddSnapPoint(ev, p, pnt, nullptr);
                // -2 is the answer to a pure test: the point is within reach and nothing was
                // stored. One such hit settles the question, so the walk ends.
                if (r == -2) return true;
                if (r >= 0 && res.SetGeomSnapCur(r, c, j, q)) stored = true;
            }
            // Control points go before the nearest point of the same segment. All points of this
            // segment are offered before the walk ends.
            if (stored) return true;
        }
        if (seg == kSkip) continue;
        DistCut<double> cut;
        if (!NearestOnSeg(cut, s, ev, res.opts[0])) continue;
        const int r = res.AddSnapPoint(ev, *cut.point, seg, nullptr);
        if (r == -2) return true;
        // The first segment that stores a nearest point ends the walk, so a call stores at most
        // one such point for the curve.
        if (r >= 0 && res.SetGeomSnapCur(r, c, j, cut.t)) return true;
    }
    return false;
}

bool CSnap::IsPolNear(const BEvent& ev, int i, e_SnapStore edge, e_SnapStore face)
{
    if (i < 0 || i >= nearPol.m_count) return false;
    const int pi = nearPol[i];
    Pol& P = *m_polys.pols[pi];
    const int n = P.chain.m_count;
    if (n < 2) return false;
    const VectorArray<V3, double>& pos = m_polys.pnts.pos;
    const int axis = ev.NewPAxis();
    const V3& q = ev.outPnt;
    const Viewport* v = ev.viewport.Obj();
    if (edge != kSkip) {
        bool any = false;
        // z is the normal of the view plane; without a viewport the ray direction stands in for
        // it, which makes the projection below perpendicular.
        const V3 z = v ? v->m_view.K : ev.ray.direction;
        const V3& dir = ev.ray.direction;
        const double zv = z.Dot(dir);
        for (int k = 0; k < n; ++k) {
            const V3& a = pos[P.chain[k]];
            const V3& b = pos[P.chain[(k + 1) % n]];
            double t = 0.0;
            if (IsAxisView(axis)) {
                const int x = Viewport::xpaxis[axis], y = Viewport::ypaxis[axis];
                const double dx = b[x] - a[x], dy = b[y] - a[y], l2 = dx * dx + dy * dy;
                // The parameter is found in the two screen axes only, without depth. For a =
                // (0,0), b = (10,0) and q = (4,3) it is 40 / 100 = 0.4. An edge seen end-on has l2
                // = 0 and keeps t = 0, its start.
                if (l2 > 0.0) t = ((q[x] - a[x]) * dx + (q[y] - a[y]) * dy) / l2;
            } else {
                // With the ray parallel to the view plane no vertex can be moved onto it, and zv
                // would be a zero divisor.
                if (zv == 0.0) break;
                // Moves the vertex along the ray direction into the plane through q. With z and
                // dir both (0,0,1), q = (0,0,1) and a = (2,0,5), the factor is -4 and a2 is
                // (2,0,1).
                const V3 a2 = a + dir * ((q - a).Dot(z) / zv);
                const V3 b2 = b + dir * ((q - b).Dot(z) / zv);
                const double l2 = (b2 - a2).Dot(b2 - a2);
                if (l2 > 0.0) t = (q - a2).Dot(b2 - a2) / l2;
            }
            // The clamp keeps the point on the edge itself. t was measured on the projected edge
            // but is applied to the real one, so the offered point has its true depth.
            t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
            const int r = res.AddSnapPoint(ev, a + (b - a) * t, edge, nullptr);
            if (r == -2) return true;
            if (r >= 0 && res.SetGeomSnapPol(r, pi, k, t)) any = true;
        }
        // All edges are offered before this test, and the face is tried only if none of them
        // stored a point.
        if (any) return true;
    }
    if (face == kSkip || IsAxisView(axis)) return false;
    V3 hit;
    if (!P.IntersectPolygonAxis(hit, q, ev.ray.direction, 1e-10)) return false;
    const int r = res.AddSnapPoint(ev, hit, face, nullptr);
    if (r >= 0) res.SetGeomSnapPol(r, pi, hit);
    // A hit counts whether it was stored or, for a test, only found within reach.
    return r >= 0 || r == -2;
}

bool CSnap::IsSurfNear(const BEvent& ev, int i, e_SnapStore cp, e_SnapStore edge, e_SnapStore, e_SnapStore face)
{
    if (i < 0 || i >= nearSurf.m_count || i >= nearEdg.Count()) return false;
    const int si = nearSurf[i];
    Surf& S = *m_polys.surfs[si];
    const Container<DynamicArray<int>>& loops = *nearEdg[i];
    // Control points are offered for an FSurf only; other surfaces go straight on to their edges.
    if (cp != kSkip && S.IsFSurf()) {
        bool any = false;
        for (int ih = 0; ih < loops.Count(); ++ih)
            for (int k = 0; k < loops[ih]->m_count; ++k) {
                const int e = (*loops[ih])[k];
                const BaseSegment<double>& s = *S[ih][e];
                if (s.IsSingularPnt()) continue;
                for (int q = 0; q < s.Count(); ++q) {
                    V3 p;
                    s.CalcCP(p, q);
                    const int r = res.AddSnapPoint(ev, p, cp, nullptr);
                    if (r == -2) return true;
                    if (r >= 0 && res.SetGeomSnapSurf(r, si, ih, e, q)) any = true;
                }
            }
        if (any) return true;
    }
    if (edge != kSkip) {
        bool any = false;
        for (int ih = 0; ih < loops.Count(); ++ih)
            for (int k = 0; k < loops[ih]->m_count; ++k) {
                const int e = (*loops[ih])[k];
                const BaseSegment<double>& s = *S[ih][e];
                if (s.IsSingularPnt()) continue;
                DistCut<double> cut;
                if (!NearestOnSeg(cut, s, ev, res.opts[0])) continue;
                const int r = res.AddSnapPoint(ev, *cut.point, edge, nullptr);
                if (r == -2) return true;
                if (r >= 0 && res.SetGeomSnapSurf(r, si, ih, e, cut.t)) any = true;
            }
        if (any) return true;
    }
    // The face needs a ray that can meet the surface's plane at a point, so axis views stop here,
    // as do surfaces that are not an FSurf, which the cast below relies on.
    if (face == kSkip || IsAxisView(ev.NewPAxis()) || !S.IsFSurf()) return false;
    CSys<double> cs;
    Vec3<double> n;
    if (!S.CalcCSys(cs) || !S.CalcNorm(n)) return false;
    V3 hit;
    cs.IntersectEventCSys(hit, ev.ray);
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // The inside test works in a coordinate plane, chosen by the largest component of the normal
    // so that the outline is not flattened to a line. A normal of (0,1,1) gives Z, (1,1,0) gives
    // Y.
    const e_PAxis plane = ax > ay && ax > az ? PAXIS_X : (ay > az ? PAXIS_Y : PAXIS_Z);
    if (!static_cast<const FSurf&>(S).IsPntInsideFSurf(hit, plane, 1e-10)) return false;
    const int r = res.AddSnapPoint(ev, hit, face, nullptr);
    // The pick names the surface alone, since a point on the face belongs to no loop or edge.
    if (r >= 0) res.SetGeomSnapSurf(r, si);
    return r >= 0 || r == -2;
}

bool CSnap::IsVolObjNear(BEvent&) { return false; }
