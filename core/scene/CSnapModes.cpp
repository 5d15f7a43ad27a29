// The snapping engine's snap modes, SnapPoint (the modes in their order and the fallbacks) and
// SnapLength.
#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/Cur.h"
#include "core/curves/Curs.h"
#include "core/curves/CutCurve.h"
#include "core/foundation/StepRound.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Pol.h"
#include "core/mesh/ShpInst.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/SnapOpt.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "core/scene/Constr.h"
#include "core/scene/Hnd.h"
#include "core/scene/Ucs.h"

#include <cmath>
#include <new>

namespace {
using V3 = Vec3<double>;
using Seg = BaseSegment<double>;

constexpr int kGrow = 16;
constexpr double kNoT = GeomPick<double>::kNoT;
// Polygon faces under the pivot: the tolerance of the hit test.
constexpr double kFaceTol = 1e-10;

// Views 0 to 5 look along a coordinate axis and can index Viewport::zpaxis. Any other value of
// NewPAxis is a general view, for which the modes need another source for an axis or a depth.
bool IsAxisView(int axis) { return axis >= 0 && axis <= 5; }

// A viewport whose pixel size is zero or negative counts as no viewport, so that such a size never
// reaches the tolerances that SnapToINT and SnapToCENT derive from it.
double PixelSize(const BEvent& ev)
{
    const Viewport* v = ev.viewport.Obj();
    return v && v->m_pixelSize > 0.0 ? v->m_pixelSize : BEvent::kPixNoViewport;
}

// The foot of p on the line of r (r's origin for a ray without a direction) and its parameter.
V3 FootOnLine(const V3& p, const V3& o, const V3& d, double* t = nullptr)
{
    // d need not have unit length, because the quotient divides its square out, and t counts in
    // lengths of d. For o = (0,0,0), d = (2,0,0) and p = (3,5,0), dd is 4, s is 6 / 4 = 1.5 and
    // the foot is (3,0,0).
    const double dd = d.Dot(d);
    const double s = dd > 0.0 ? (p - o).Dot(d) / dd : 0.0;
    if (t) *t = s;
    return o + d * s;
}

// The axis of the largest absolute component of z; the later axis wins a tie.
e_PAxis DominantAxis(const V3& z)
{
    // The mixed comparisons settle the ties: (1,1,0) fails the X test and passes the Y test,
    // (1,1,1) and (1,0,1) fail both and give Z. A zero vector also gives Z, so a result exists for
    // any input.
    const double ax = std::fabs(z.x), ay = std::fabs(z.y), az = std::fabs(z.z);
    if (ax > ay && ax > az) return PAXIS_X;
    if (ay >= ax && ay > az) return PAXIS_Y;
    return PAXIS_Z;
}

// The snapping options of the options tree; null without a tree.
SnapOpt* TreeSnapOpt()
{
    Opt* opt = g_opt.Obj();
    // dynamic_cast gives null for a missing item as well as for an item of another type, so the
    // caller needs one null test only.
    return opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
}

// The record's angle snapping into the tree, where the constraints read it.
void CopyAngleOptions(const st_SNAP_OPTIONS& o)
{
    // SnapPoint calls this before it asks the constraint for anything, so the tree holds this
    // run's angle settings by then. Without a tree the copy is left out and the snap goes on.
    SnapOpt* s = TreeSnapOpt();
    if (!s) return;
    // The two values are written independently: a missing tag or a cell of another type leaves out
    // that one value and not the other.
    if (Tag* t = s->TagValueAt(SnapOpt::kAngleCtrl))
        if (BoolCell* b = dynamic_cast<BoolCell*>(t->Value())) b->ValueM() = o.snapAngleOn != 0;
    if (Tag* t = s->TagValueAt(SnapOpt::kAngleVal))
        if (DblCell* d = dynamic_cast<DblCell*>(t->Value())) d->ValueM() = o.snapAngle;
}

const Ucs* ResUcs(const SnapRes& res) { return res.ucs.Obj(); }
}  // namespace

// ---- SnapPoint ----

bool CSnap::SnapPoint(BEvent& ev, SSlave<Hnd>& hnd, Ucs* ucs)
{
    // 1. A fresh result; the current point starts at the cursor.
    res.Reset();
    // The modes measure from outPnt and not from the ray's origin, so it has to be set before any
    // of them runs. Without a UCS it stays at the cursor until a point is found.
    ev.outPnt = ev.ray.origin;
    const st_SNAP_OPTIONS& o = *res.opts;
    // 2.
    CopyAngleOptions(o);
    // 3. The work plane: the one given, else that of a frame handle.
    Hnd* h = hnd.Obj();
    Ucs* u = ucs;
    // The plane given by the caller wins over the handle's. The const_cast is needed because the
    // projection and the SSlave below take a non-const Ucs.
    if (!u && h && h->IsCsHnd()) u = const_cast<Ucs*>(dynamic_cast<const Ucs*>(h->WorkUcs()));
    // 4.
    const Constr* c = h ? h->m_constr.Obj() : nullptr;
    // 5.
    const int axis = ev.NewPAxis();
    if (u) {
        // The projection writes into a copy, so that outPnt, from which the ray is built, is
        // replaced only once the result is complete.
        V3 p = ev.outPnt;
        u->ProjectEventToCSys(p, BRay<double>(ev.outPnt, ev.ray.direction), axis);
        ev.outPnt = p;
    }
    // 6.
    SSlave<Ucs> us;
    if (u) us = u;
    // The modes read the plane, the pivot and the rays from res and not from this method's
    // arguments. Both calls therefore come after outPnt has been moved to the plane and before the
    // first mode.
    res.InitializeWorkplane(ev, us, u != nullptr, c);
    res.CalculateProjRays(ev, *this);
    // 7.
    AllocBH(ev, true, true, true);
    // 8. The modes in their order; the first that finds a point ends the run.
    const char* label = nullptr;
    // The chain stops at the first mode that returns true, so its order is the priority: with
    // snapEnd and snapNear both on, an end within reach keeps SnapToNEAR from running.
    // Perpendicular and tangent also need a pivot to start from. SnapToPROJ and SnapToNEAR set
    // their own comment text, which is why they leave label null here.
    if (o.snapInstance && SnapToINST(ev)) label = "inst";
    else if (o.snapIntersection && SnapToINT(ev)) label = "int";
    else if (o.snapEnd && SnapToENDS(ev)) label = "end";
    else if (o.snapPerpendicular && res.pivot && SnapToPERP(ev)) label = "perp";
    else if (o.snapTangent && res.pivot && SnapToTAN(ev)) label = "tan";
    else if (o.snapCenter && SnapToCENT(ev)) label = "cent";
    else if (o.snapPoint && SnapToPOINTS(ev)) label = "pnt";
    else if (o.snapProjection && SnapToPROJ(ev)) label = nullptr;
    else if (o.snapAxis && SnapToAXIS(ev)) label = "axis";
    else if (o.snapNear) SnapToNEAR(ev);
    if (label) res.SetSnapComment(label);
    // 9. The point found, else the constraint, else the UCS grid.
    const bool ctrl = (ev.keys & BEvent::kKeyCtrl) != 0;
    // The fallbacks look at res and not at label, since a projection or near snap has a current
    // point without a label.
    if (const SnapPnt* cp = res.Current()) {
        ev.outPnt = cp->pos;
    } else if (res.constrRay) {
        // The constrained position is added as a snap point of its own, so this fallback can make
        // SnapPoint return true, as the grid fallback below can.
        res.CalculateConstraintEvent(ev);
        res.AddSnapPoint(ev, ev.outPnt, SNAP_ADD, nullptr);
    } else if (c && u && (ctrl || o.snapAngleOn)) {
        // This branch moves outPnt but adds no snap point, so SnapPoint returns false although the
        // position has changed. A null from CalcPoint leaves outPnt where it was. The grid is not
        // tried after this branch, even when CalcPoint gave nothing.
        if (const V3* p = c->CalcPoint(ev.ray, ctrl, u->m_csys)) ev.outPnt = *p;
    } else if (res.workplane && o.snapGridMode == 2) {
        res.CalculateGridEvent(ev.outPnt);
        res.AddSnapPoint(ev, ev.outPnt, SNAP_ADD, nullptr);
    }
    // 10.
    return res.Current() != nullptr;
}

bool CSnap::SnapLength(double& out, double len)
{
    // out is set before any test, so it holds a usable length on a false return too. With a step
    // of 0.5, 1.3 becomes 1.5, and the tie 1.25 also becomes 1.5.
    out = len;
    if (!res.workplane || res.opts->snapGridMode != 2) return false;
    // The shared step routine: the nearest multiple, a tie away from zero. A step it refuses (not
    // above 1e-10, or a multiple beyond 32 bits) leaves the length as it is, and nothing was
    // rounded.
    return RoundToStep(out, res.opts->snapGridValue);
}

// ---- the modes ----

bool CSnap::SnapToINST(const BEvent& ev)
{
    // The points of all instances are gathered into one array first. No candidate list from
    // AllocBH narrows this mode, so AddSnapPoint alone decides which points are kept.
    ShpInst::Pnts pts;
    for (int k = 0; k < m_polys.insts.Count(); ++k)
        if (const ShpInst* s = m_polys.insts[k]) s->CalcSnapPnt(pts);
    for (int k = 0; k < pts.m_count; ++k) res.AddSnapPoint(ev, pts.m_array[k], SNAP_ADD, nullptr);
    return res.Current() != nullptr;
}

bool CSnap::SnapToINT(const BEvent& ev)
{
    const Ucs* u = ResUcs(res);
    const int view = ev.NewPAxis();
    // 2. The cutting axis.
    e_PAxis axis = PAXIS_NONE;
    // The curves are cut as seen along one axis. An axis view supplies it; otherwise the UCS
    // normal does, through its largest component, and with neither of them the mode gives up
    // before it builds anything.
    if (IsAxisView(view)) axis = e_PAxis(view);
    else if (u) axis = DominantAxis(u->m_csys.K);
    else return false;

    // 1. The scratch set: the candidates within reach, then the projection-ray and UCS axis lines.
    Curs scratch;
    // SNAP_TEST asks whether a segment is within reach without storing a point, so this filter
    // leaves res untouched. One near segment is enough to bring the whole curve into the scratch
    // set.
    for (int i = 0; i < nearCur.m_count; ++i)
        if (IsCurveNear(ev, i, SNAP_SKIP, SNAP_TEST)) scratch.AddCurEx(*m_curs.curs[nearCur[i]], false, kGrow);
    for (int i = 0; i < nearPol.m_count; ++i) {
        if (!IsPolNear(ev, i, SNAP_TEST, SNAP_SKIP)) continue;
        const Pol& p = *m_polys.pols[nearPol[i]];
        VectorArray<V3, double> pos;
        // The chain holds indices into the shared point array, so the positions are copied out in
        // chain order before the polyline is made from them.
        for (int k = 0; k < p.chain.m_count; ++k) pos.Add(p.pnts->pos.m_array[p.chain.m_array[k]], p.chain.m_count);
        scratch.AddPolyLine(pos, true, -1, kGrow);
    }
    for (int i = 0; i < nearSurf.m_count; ++i) {
        if (!IsSurfNear(ev, i, SNAP_SKIP, SNAP_TEST, SNAP_SKIP, SNAP_SKIP)) continue;
        Surf& s = *m_polys.surfs[nearSurf[i]];
        for (int ih = 0; ih < s.IhCount(); ++ih) {
            Cur loop(m_polys.pnts);
            // The loop gets clones, so the surface keeps its own edges when the scratch curve goes
            // away. Null edges are left out, and a loop that ends up without segments is not
            // added.
            for (int e = 0; e < s.EdgCount(ih); ++e)
                if (const Seg* g = s[ih][e]) loop.MoveSegBB(g->Clone(), true, true, s.EdgCount(ih));
            if (loop.segs.Count() > 0) scratch.AddCurEx(loop, false, kGrow);
        }
    }
    // Scratch curve index of each projection ray's line (-1: none made).
    DynamicArray<int> rayCur;
    for (int k = 0; k < res.projRays.Count(); ++k) {
        const BRay<double>& r = *res.projRays[k];
        double t = 0.0;
        FootOnLine(ev.outPnt, r.origin, r.direction, &t);
        // A ray has no end, so it is cut as a segment of twice the foot's parameter, which puts
        // the foot in its middle. From origin (0,0,0) along (1,0,0) with outPnt at (5,1,0), t is 5
        // and the segment ends at (10,0,0). Each ray adds one entry, even a -1, so that positions
        // in rayCur stay equal to ray indices.
        rayCur.Add(scratch.AddLine(r.origin, r.origin + r.direction * (2.0 * t), -1, kGrow), kGrow);
    }
    // The two axis lines are built like the ray lines, but their curve indices are not kept. A cut
    // that lies on axis lines and ordinary curves only therefore carries no ray references.
    if (res.opts->snapAxis && u) {
        const CSys<double>& cs = u->m_csys;
        for (const V3* d : {&cs.I, &cs.J}) {
            double t = 0.0;
            FootOnLine(ev.outPnt, cs.origin, *d, &t);
            scratch.AddLine(cs.origin, cs.origin + *d * (2.0 * t), -1, kGrow);
        }
    }

    // 3., 4.
    const double tol = PixelSize(ev) * SnapRes::kPlaneTolPix;
    Container<Index> cuts;
    scratch.CutCurs(cuts, tol, axis);
    VectorArray<V3, double> pts;
    Container<CurPick<double>> picks;
    scratch.ExportCutPoints(pts, &picks);

    // 5. A cut on a projection-ray line refers to every ray whose line meets there (the copies of
    // one cut share its link index), so that the rays through the point are the ones drawn.
    auto rayOf = [&rayCur](int curI) {
        // The test for curI >= 0 matters because rayCur may itself hold -1 for a line that was not
        // made; an index of -1 would otherwise match that entry.
        for (int k = 0; k < rayCur.m_count; ++k)
            if (curI >= 0 && rayCur.m_array[k] == curI) return k;
        return -1;
    };
    // Picks and points are paired by position, which only makes sense with equal counts. If they
    // differ, the points are still offered, just without ray references.
    const bool sameCount = picks.Count() == pts.m_count;
    for (int k = 0; k < pts.m_count; ++k) {
        DynamicArray<int> refs;
        const CurPick<double>* pk = sameCount ? picks[k] : nullptr;
        if (pk && rayOf(pk->ItemI()) >= 0) {
            const int link = pk->EdgPntI();
            for (int m = 0; m < picks.Count(); ++m) {
                const CurPick<double>* pm = picks[m];
                // The pick itself is accepted in any case, the others only if they share its link
                // index, and a negative link joins nothing. If picks 4 and 7 both have link 2 and
                // lie on the lines of rays 0 and 1, the point of either one gets both rays as
                // references.
                if (!pm || (m != k && (link < 0 || pm->EdgPntI() != link))) continue;
                const int r = rayOf(pm->ItemI());
                // Starting with seen set for r < 0 drops curves that are not ray lines; the loop
                // after it drops a ray that is already listed.
                bool seen = r < 0;
                for (int j = 0; j < refs.m_count && !seen; ++j) seen = refs.m_array[j] == r;
                if (!seen) refs.Add(r, 4);
            }
        }
        // A result of zero or more is the index of the stored point in res.pnts. A negative one
        // means nothing was stored, so it must not be used as an index; the other modes follow the
        // same rule before they set a pick.
        const int r = res.AddSnapPoint(ev, pts.m_array[k], SNAP_ADD, refs.m_count > 0 ? &refs : nullptr);
        if (r >= 0) res.pnts[r]->flags |= SnapPnt::kIntersection;
    }
    // 6.
    res.StoreProjPnt();
    return res.Current() != nullptr;
}

// Calls fn for the segments that AllocBH listed, with the real curve and segment indices, which
// the picks need. nearSeg[i] belongs to nearCur[i]; the loop is bounded by nearCur because AllocBH
// never shortens nearSeg.
template <class Fn>
void CSnap::ForCandidateSegs(Fn fn) const
{
    for (int i = 0; i < nearCur.m_count; ++i) {
        const int ci = nearCur[i];
        const Cur& c = *m_curs.curs[ci];
        const DynamicArray<int>& segs = *nearSeg[i];
        for (int k = 0; k < segs.m_count; ++k) {
            const int si = segs.m_array[k];
            if (const Seg* s = c.segs[si]) fn(ci, si, *s);
        }
    }
}

// Does the same for surface edges, as surface, loop and edge index. With nearOnly set, a surface
// is passed over unless one of its edges is within reach; SnapToENDS leaves it off and lets
// AddSnapPoint judge each end by itself.
template <class Fn>
void CSnap::ForCandidateEdges(const BEvent& ev, bool nearOnly, Fn fn)
{
    for (int i = 0; i < nearSurf.m_count; ++i) {
        if (nearOnly && !IsSurfNear(ev, i, SNAP_SKIP, SNAP_TEST, SNAP_SKIP, SNAP_SKIP)) continue;
        const int si = nearSurf[i];
        Surf& s = *m_polys.surfs[si];
        const Container<DynamicArray<int>>& loops = *nearEdg[i];
        // Both bounds are needed, as the list of loops is reused from run to run and its length
        // need not equal the surface's loop count.
        for (int ih = 0; ih < s.IhCount() && ih < loops.Count(); ++ih) {
            const DynamicArray<int>& edges = *loops[ih];
            for (int k = 0; k < edges.m_count; ++k) {
                const int e = edges.m_array[k];
                if (const Seg* g = s[ih][e]) fn(si, ih, e, *g);
            }
        }
    }
}

bool CSnap::SnapToENDS(const BEvent& ev)
{
    // Each segment offers both its ends, so a joint between two segments is offered once from each
    // side, each time with its own pick.
    ForCandidateSegs([&](int ci, int si, const Seg& s) {
        for (const double t : {s.StartT(), s.EndT()}) {
            V3 p(0.0, 0.0, 0.0);
            s.CalcPnt(p, t);
            const int r = res.AddSnapPoint(ev, p, SNAP_ADD, nullptr);
            if (r >= 0) res.SetGeomSnapCur(r, ci, si, t);
        }
    });
    // Polygon vertices only when no curve end is within reach.
    if (!res.Current())
        for (int i = 0; i < nearPol.m_count; ++i) {
            const int pi = nearPol[i];
            const Pol& p = *m_polys.pols[pi];
            if (p.chain.m_count < 2) continue;
            const VectorArray<V3, double>& pos = p.pnts->pos;
            for (int k = 0; k < p.chain.m_count; ++k) {
                const int a = p.chain.m_array[k];
                if (a < 0 || a >= pos.m_count) continue;
                const int r = res.AddSnapPoint(ev, pos.m_array[a], SNAP_ADD, nullptr);
                // The pick stores the place k in the chain, not the point index a. With a chain of
                // 7, 3, 9, k = 1 offers point 3 and records 1. kNoT marks a vertex, which has no
                // parameter along an edge.
                if (r >= 0) res.SetGeomSnapPol(r, pi, k, kNoT);
            }
        }
    // Unlike the polygon vertices, the surface edges are offered even if a point has already been
    // found.
    ForCandidateEdges(ev, false, [&](int si, int ih, int e, const Seg& g) {
        if (!m_polys.surfs[si]->IsEdgOuterNotSing(ih, e) || g.IsSingularPnt()) return;
        for (const double t : {g.StartT(), g.EndT()}) {
            V3 p(0.0, 0.0, 0.0);
            g.CalcPnt(p, t);
            const int r = res.AddSnapPoint(ev, p, SNAP_ADD, nullptr);
            if (r >= 0) res.SetGeomSnapSurf(r, si, ih, e, t);
        }
    });
    res.StoreProjPnt();
    return res.Current() != nullptr;
}

namespace {
// Offers the feet a segment search found; each stored one gets its pick from set(index, t).
template <class SetPick>
void OfferFeet(SnapRes& res, const BEvent& ev, const Seg& s, Container<DistCut<double>>& feet, SetPick set)
{
    for (int f = 0; f < feet.Count(); ++f) {
        const DistCut<double>* c = feet[f];
        if (!c) continue;
        V3 p(0.0, 0.0, 0.0);
        // A search may hand over the point itself or only its parameter; in the second case the
        // position is calculated from the segment.
        if (c->point) p = *c->point;
        else s.CalcPnt(p, c->t);
        const int r = res.AddSnapPoint(ev, p, SNAP_ADD, nullptr);
        if (r >= 0) set(r, c->t);
    }
}
}  // namespace

// search is a pointer to a segment method, so SnapToPERP and SnapToTAN share this walk and differ
// only in the method they pass. The feet container is new for each segment, so that a parameter is
// never paired with another segment's indices.
void CSnap::OfferCurveFeet(const BEvent& ev, const V3& pivot, FootSearch search)
{
    const e_PAxis axis = e_PAxis(ev.NewPAxis());
    ForCandidateSegs([&](int ci, int si, const Seg& s) {
        Container<DistCut<double>> feet;
        if ((s.*search)(feet, pivot, ev.ray, axis))
            OfferFeet(res, ev, s, feet, [&](int r, double t) { res.SetGeomSnapCur(r, ci, si, t); });
    });
}

// The edge counterpart of OfferCurveFeet. It asks for near surfaces only, so a foot on a surface
// with no edge within reach is not searched for.
void CSnap::OfferSurfEdgeFeet(const BEvent& ev, const V3& pivot, FootSearch search)
{
    const e_PAxis axis = e_PAxis(ev.NewPAxis());
    ForCandidateEdges(ev, true, [&](int si, int ih, int e, const Seg& g) {
        Container<DistCut<double>> feet;
        if ((g.*search)(feet, pivot, ev.ray, axis))
            OfferFeet(res, ev, g, feet, [&](int r, double t) { res.SetGeomSnapSurf(r, si, ih, e, t); });
    });
}

bool CSnap::SnapToPERP(const BEvent& ev)
{
    if (!res.pivot) return false;
    const V3 pivot = *res.pivot;
    const int view = ev.NewPAxis();
    // 1. Curves.
    OfferCurveFeet(ev, pivot, &Seg::CalcNearPerp);
    // 2. Polygons, only when the curves gave nothing.
    if (!res.Current()) {
        for (int i = 0; i < nearPol.m_count; ++i) {
            const int pi = nearPol[i];
            const Pol& p = *m_polys.pols[pi];
            const int n = p.chain.m_count;
            if (n < 2) continue;
            const VectorArray<V3, double>& pos = p.pnts->pos;
            for (int k = 0; k < n; ++k) {
                V3 a = pos.m_array[p.chain.m_array[k]];
                // The modulo closes the chain: with n = 4, the edge at k = 3 runs from the last
                // vertex back to vertex 0.
                V3 b = pos.m_array[p.chain.m_array[(k + 1) % n]];
                if (IsAxisView(view)) {
                    // In an axis view the edge is moved to the pivot's depth, so the angle is
                    // right as seen on screen. With z as depth, a = (0,0,5), b = (10,0,9) and
                    // pivot = (4,3,1), the ends become (0,0,1) and (10,0,1), t is 40 / 100 = 0.4
                    // and the foot is (4,0,1). a and b are copies, so the mesh is not changed.
                    const int z = Viewport::zpaxis[view];
                    a[z] = pivot[z];
                    b[z] = pivot[z];
                }
                const V3 ab = b - a;
                const double dd = ab.Dot(ab);
                // Not clamped: the foot may lie on the edge's line beyond its ends.
                const double t = dd > 0.0 ? (pivot - a).Dot(ab) / dd : 0.0;
                const int r = res.AddSnapPoint(ev, a + ab * t, SNAP_ADD, nullptr);
                if (r >= 0) res.SetGeomSnapPol(r, pi, k, t);
            }
        }
        // The foot on the polygon's face is the pivot dropped along the normal. An axis view tries
        // it only if the edges gave nothing, any other view tries it in every case.
        if (!res.Current() || !IsAxisView(view))
            for (int i = 0; i < nearPol.m_count; ++i) {
                const int pi = nearPol[i];
                Pol& p = *m_polys.pols[pi];
                if (p.chain.m_count < 3) continue;
                V3 nrm(0.0, 0.0, 0.0), hit(0.0, 0.0, 0.0);
                if (!p.CalcPolNorm(nrm) || !p.IntersectPolygonAxis(hit, pivot, nrm, kFaceTol)) continue;
                const int r = res.AddSnapPoint(ev, hit, SNAP_ADD, nullptr);
                if (r >= 0) res.SetGeomSnapPol(r, pi, hit);
            }
    }
    // 3. Surface edges of surfaces within reach.
    OfferSurfEdgeFeet(ev, pivot, &Seg::CalcNearPerp);
    // 4. The UCS X axis.
    const Ucs* u = ResUcs(res);
    if (res.opts->snapAxis && u) {
        // A current point from any of the steps above ends the mode here too, before StoreProjPnt
        // is reached.
        res.AddSnapPoint(ev, FootOnLine(pivot, u->m_csys.origin, u->m_csys.I), SNAP_ADD, nullptr);
        if (res.Current()) return true;
    }
    // 5.
    res.StoreProjPnt();
    return res.Current() != nullptr;
}

bool CSnap::SnapToTAN(const BEvent& ev)
{
    if (!res.pivot) return false;
    const V3 pivot = *res.pivot;
    // Polygons are left out of this mode, as their straight edges have no tangent point to find.
    OfferCurveFeet(ev, pivot, &Seg::CalcNearTan);
    OfferSurfEdgeFeet(ev, pivot, &Seg::CalcNearTan);
    res.StoreProjPnt();
    return res.Current() != nullptr;
}

bool CSnap::SnapToCENT(const BEvent& ev)
{
    const double tol = PixelSize(ev) * SnapRes::kPlaneTolPix;
    const Ucs* u = ResUcs(res);
    const bool inPlane = res.workplane && u;
    // 1. Curves (in the UCS plane while a workplane is set).
    for (int i = 0; i < nearCur.m_count; ++i) {
        if (inPlane && !m_curs.curs[nearCur[i]]->IsCurveOnCS(u->m_csys, tol)) continue;
        // The stored point only serves to find out which segment is meant: its pick is read below
        // and its position is then replaced by the centre.
        IsCurveNear(ev, i, SNAP_SKIP, SNAP_ADD);
    }
    V3 centre(0.0, 0.0, 0.0);
    if (res.IsCurSegSnap()) {
        // 2. The centre of the picked segment.
        const Seg* s = PickSeg(*res.Current()->pick);
        if (!s) return false;
        s->CalcCenter(centre, m_curs.pnts.pos, tol);
    } else {
        // 3. Polygon edges (in the UCS plane while a workplane is set).
        for (int i = 0; i < nearPol.m_count; ++i) {
            if (inPlane && !m_polys.pols[nearPol[i]]->IsPolOnCS(u->m_csys, tol)) continue;
            IsPolNear(ev, i, SNAP_ADD, SNAP_SKIP);
        }
        if (!res.IsPolEdgSnap()) {
            res.StoreProjPnt();
            return false;
        }
        // The pick names the polygon by its index in m_polys.pols, which is checked against the
        // list before use.
        const int pi = res.Current()->pick->ItemI();
        if (pi < 0 || pi >= m_polys.pols.Count() || !m_polys.pols[pi]) return false;
        m_polys.pols[pi]->CalculatePolCenter(centre);
    }
    // 4. The centre takes the current point's place; its pick stays.
    res.Current()->pos = centre;
    return true;
}

bool CSnap::SnapToPOINTS(const BEvent& ev)
{
    // This walks the whole shared point array, without a candidate list, and so also reaches
    // points that no polygon chain uses. The pick is the index in that array.
    const VectorArray<V3, double>& pos = m_polys.pnts.pos;
    for (int k = 0; k < pos.m_count; ++k) {
        const int r = res.AddSnapPoint(ev, pos.m_array[k], SNAP_ADD, nullptr);
        if (r >= 0) res.SetGeomSnapPnt(r, k);
    }
    return res.Current() != nullptr;
}

bool CSnap::SnapToPROJ(const BEvent& ev)
{
    for (int i = 0; i < res.projRays.Count(); ++i) {
        const BRay<double>* ray = res.projRays[i];
        if (!ray) continue;
        DynamicArray<int> refs;
        // The reference is the ray's place in projRays, so a null ray that is passed over does not
        // shift the numbers of those after it.
        refs.Add(i, 1);
        const int r = res.AddSnapPoint(ev, FootOnLine(ev.outPnt, ray->origin, ray->direction), SNAP_ADD, &refs);
        if (r < 0) continue;
        // The ruler is tried first and the grid step only when it declines. Each ray that stores a
        // point sets the comment again, so the last such ray decides the text.
        if (res.SetProjRulerSnap(*ray, ev)) {
            res.SetSnapComment("rul");
        } else {
            res.SetProjConstGridSnap(*ray, ev);
            res.SetSnapComment("proj");
        }
    }
    return res.Current() != nullptr;
}

bool CSnap::SnapToAXIS(const BEvent& ev)
{
    const Ucs* u = ResUcs(res);
    if (!res.workplane || !u) return false;
    const CSys<double>& cs = u->m_csys;
    // 1., 2.
    V3 q = ev.outPnt;
    // The grid acts on the copy q, so the feet start from a grid position while the distances
    // below are still measured from the real outPnt.
    if (res.opts->snapGridMode == 2) res.CalculateGridEvent(q);
    const V3 fx = FootOnLine(q, cs.origin, cs.I), fy = FootOnLine(q, cs.origin, cs.J);
    if (res.constrRay) {
        // 3. The constraint ray's crossing with the nearer axis line.
        const BRay<double>& cr = *res.constrRay;
        const e_PAxis axis = DominantAxis(cs.K);
        V3 a(0.0, 0.0, 0.0), b(0.0, 0.0, 0.0);
        const bool hasA = intersectStraightLinesNormAxis(a, cr.origin, cr.direction, cs.origin, cs.I, axis);
        const bool hasB = intersectStraightLinesNormAxis(b, cr.origin, cr.direction, cs.origin, cs.J, axis);
        if ((fy - ev.outPnt).Length() > (fx - ev.outPnt).Length()) {
            // Two points must pass: SNAP_TEST returns -2 when the foot on the axis is within
            // reach, and only then is the crossing offered, which AddSnapPoint judges again.
            if (hasA && res.AddSnapPoint(ev, fx, SNAP_TEST, nullptr) == -2) res.AddSnapPoint(ev, a, SNAP_ADD, nullptr);
        } else {
            if (hasB && res.AddSnapPoint(ev, fy, SNAP_TEST, nullptr) == -2) res.AddSnapPoint(ev, b, SNAP_ADD, nullptr);
        }
    } else {
        // 4.
        res.AddSnapPoint(ev, fx, SNAP_ADD, nullptr);
        if (res.Current()) return true;
        res.AddSnapPoint(ev, fy, SNAP_ADD, nullptr);
    }
    return res.Current() != nullptr;
}

bool CSnap::SnapToNEAR(const BEvent& ev)
{
    // Curves, polygons and surfaces are all offered, with no stop at the first hit, so which one
    // becomes current is settled in res and not by the order here.
    for (int i = 0; i < nearCur.m_count; ++i) IsCurveNear(ev, i, SNAP_SKIP, SNAP_ADD);
    for (int i = 0; i < nearPol.m_count; ++i) IsPolNear(ev, i, SNAP_ADD, SNAP_ADD);
    for (int i = 0; i < nearSurf.m_count; ++i) IsSurfNear(ev, i, SNAP_SKIP, SNAP_ADD, SNAP_ADD, SNAP_ADD);
    res.SetNearRulerSnap(*this, ev);
    const SnapPnt* c = res.Current();
    // A current point without a pick does not lie on geometry, so there is nothing to step along.
    // SnapPoint ignores this result and looks at res.Current() itself.
    if (!c || !c->pick) return false;
    if (res.IsRulerSnap()) {
        res.SetSnapComment("rul");
    } else {
        res.SetNearConstGridSnap(*this, ev);
        res.SetSnapComment("near");
    }
    return true;
}
