// Geometry picking of the snapping engine: what lies under the mouse (PickGeom), the picks of chosen
// element kinds (PickGeomAll), whole chains and rows grown from them, a UCS laid onto a face, the
// scene pick and the direction of the current snap point.
#include "core/curves/BaseSegment.h"
#include "core/curves/Cur.h"
#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/foundation/IdxItem.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/mesh/Pol.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "core/scene/EventPick.h"
#include "core/scene/Ucs.h"

#include <cmath>
#include <new>

namespace {

using V3 = Vec3<double>;
using Seg = BaseSegment<double>;
using Pick = GeomPick<double>;

constexpr double kNoT = Pick::kNoT;
constexpr double kPi = 3.14159265358979323846;
// A chain along inner edges goes on only below this turn; along open edges at any turn.
constexpr double kInnerTurn = kPi / 4.0;
constexpr double kOpenTurn = 2.0 * kPi;
// The UCS direction is turned off a face normal closer than this to it.
constexpr double kParallelLo = 0.001;
constexpr double kParallelHi = 3.1405926535897932;
constexpr int kGrow = 16;
// A NURBS surface whose control points lie this close to its plane is flat.
constexpr double kFlatTol = 1e-10;

bool IsAxisView(int axis) { return axis >= 0 && axis <= 5; }

e_SnapStore Store(bool on) { return on ? SNAP_ADD : SNAP_SKIP; }

// Appends a pick that was allocated; a failed allocation appends nothing.
void Add(Container<Pick>& picks, Pick* p)
{
    if (p) picks.Move(p, kGrow);
}

void AddCurPick(Container<Pick>& picks, int cur, int seg, int pnt)
{
    Add(picks, new (std::nothrow) CurPick<double>(cur, seg, pnt, kNoT));
}

void AddSurfPick(Container<Pick>& picks, int surf, int ih, int edg)
{
    if (ih < 0 && edg < 0) {
        Add(picks, new (std::nothrow) SurfPick<double>(surf));
        return;
    }
    Add(picks, new (std::nothrow) SurfPick<double>(surf, ih, edg, kNoT));
}

// Every segment of curve c: both end points with ends, else the segment itself.
void AddCurveSegs(Container<Pick>& picks, const Curs& curs, int c, bool ends)
{
    if (c < 0 || c >= curs.curs.Count() || !curs.curs[c]) return;
    const Cur& cur = *curs.curs[c];
    for (int j = 0; j < cur.segs.Count(); ++j) {
        if (!ends) {
            AddCurPick(picks, c, j, -1);
            continue;
        }
        const int n = cur.segs[j] ? cur.segs[j]->Count() : 0;
        AddCurPick(picks, c, j, 0);
        AddCurPick(picks, c, j, n > 0 ? n - 1 : 0);
    }
}

// The viewport's up axis as a unit world axis: X when |y.x| >= |y.y|, else Y; Z only when its
// component is strictly larger. The sign is the component's, -1 for zero.
V3 UpAxis(const V3& y)
{
    int a = std::fabs(y.x) >= std::fabs(y.y) ? 0 : 1;
    if (std::fabs(y.z) > std::fabs(y[a])) a = 2;
    V3 d(0.0, 0.0, 0.0);
    d[a] = y[a] > 0.0 ? 1.0 : -1.0;
    return d;
}

// The world frame, for an event without a viewport.
CSys<double> WorldCSys()
{
    CSys<double> cs;
    cs.I = V3(1.0, 0.0, 0.0);
    cs.J = V3(0.0, 1.0, 0.0);
    cs.K = V3(0.0, 0.0, 1.0);
    cs.origin = V3(0.0, 0.0, 0.0);
    return cs;
}

// The surface topology with its unique edges, brought up to date when the point list changed.
const SurfTopo<double, Surf, Seg>& TopoDefer(Polys& m)
{
    const int n = m.pnts.Count();
    if (m.surfTopo.pntSurfI.Count() != n || m.surfTopo.pntEdgI.Count() != n) {
        m.surfTopo.Reset();
        m.surfTopo.AllocPntSurfI();
        m.surfTopo.AllocEdges();
    }
    return m.surfTopo;
}

// The tangent of unique edge e run in direction o, at its start (start) or its end.
bool EdgTan(V3& out, const SurfTopo<double, Surf, Seg>& topo, int e, e_Order o, bool start)
{
    SObject<Seg> s;
    topo.ExportEdgNSeg(s, IdxItem<e_Order>{e, o});
    if (!s) return false;
    s->CalcTan(out, start ? s->StartT() : s->EndT());
    return true;
}

// Grows a chain from unique edge e, run in direction o, out of its end; appends each edge taken.
void GrowChain(Container<Pick>& picks, const SurfTopo<double, Surf, Seg>& topo, DynamicArray<bool>& visited, int e,
               e_Order o, bool open)
{
    DynamicArray<IdxItem<e_Order>> cands;
    // At most every unique edge once.
    for (int steps = 0; steps < topo.EdgCount(); ++steps) {
        const Seg& cur = topo.Edg(e);
        if (cur.Count() < 1) return;
        const int end = o == ORDER_FWD ? cur[cur.Count() - 1] : cur[0];
        if (!topo.PntIncidEdg(cands, end, e)) return;
        V3 t;
        if (!EdgTan(t, topo, e, o, false)) return;
        int best = -1;
        double bestAng = 0.0;
        for (int k = 0; k < cands.m_count; ++k) {
            const IdxItem<e_Order>& c = cands[k];
            if (visited[c.index]) return;
            V3 u;
            if (!EdgTan(u, topo, c.index, c.value, true)) continue;
            const double ang = t.Angle(u);
            if (!(ang < (open ? kOpenTurn : kInnerTurn))) continue;
            if (topo.IsOpenEdg(topo.Edg(c.index)) != open) continue;
            if (best < 0 || ang < bestAng) {
                best = k;
                bestAng = ang;
            }
        }
        if (best < 0) return;
        const IdxItem<e_Order> next = cands[best];
        visited[next.index] = true;
        DynamicArray<SurfEdgI> inc;
        topo.EdgPntIncidNurbs(inc, topo.Edg(next.index));
        if (inc.m_count > 0) AddSurfPick(picks, inc[0].surf, inc[0].ih, inc[0].edg);
        e = next.index;
        o = next.value;
    }
}

}  // namespace

bool CSnap::PickCurve(const BEvent& ev)
{
    res.Reset();
    AllocBH(ev, true, false, false);
    for (int i = 0; i < nearCur.m_count; ++i) IsCurveNear(ev, i, SNAP_SKIP, SNAP_ADD);
    res.SetSnapComment("");
    return res.IsCurSnap();
}

bool CSnap::PickSurf(const BEvent& ev)
{
    res.Reset();
    AllocBH(ev, false, false, true);
    for (int i = 0; i < nearSurf.m_count; ++i) IsSurfNear(ev, i, SNAP_SKIP, SNAP_SKIP, SNAP_SKIP, SNAP_ADD);
    res.SetSnapComment("");
    return res.IsSurfSnap();
}

bool CSnap::PickPolygon(const BEvent& ev)
{
    res.Reset();
    AllocBH(ev, false, true, false);
    for (int i = 0; i < nearPol.m_count; ++i) IsPolNear(ev, i, SNAP_SKIP, SNAP_ADD);
    res.SetSnapComment("");
    return res.IsPolSnap();
}

bool CSnap::PickObject(BEvent& ev)
{
    res.Reset();
    return IsVolObjNear(ev);
}

bool CSnap::PickGeom(Container<Pick>& picks, f_PickMask mask, const BEvent& ev)
{
    res.Reset();
    AllocBH(ev, true, true, true);
    const bool axis = IsAxisView(ev.NewPAxis());

    if (mask & (PICK_GEOM_CUR_CP | PICK_GEOM_SEG | PICK_GEOM_CUR)) {
        const e_SnapStore pnt = Store(mask & PICK_GEOM_CUR_CP);
        const e_SnapStore seg = Store(mask & (PICK_GEOM_CUR | PICK_GEOM_SEG));
        for (int i = 0; i < nearCur.m_count; ++i) IsCurveNear(ev, i, pnt, seg);
    }
    if (mask & (PICK_GEOM_SURF | PICK_GEOM_SURF_ISO | PICK_GEOM_SURF_EDG | PICK_GEOM_SURF_CP)) {
        const e_SnapStore cp = Store(mask & PICK_GEOM_SURF_CP);
        const e_SnapStore edge = Store((mask & PICK_GEOM_SURF_EDG) || (axis && (mask & PICK_GEOM_SURF)));
        const e_SnapStore iso = Store(mask & PICK_GEOM_SURF_ISO);
        const e_SnapStore face = Store(mask & PICK_GEOM_SURF);
        for (int i = 0; i < nearSurf.m_count; ++i) IsSurfNear(ev, i, cp, edge, iso, face);
    }
    if (mask & (PICK_POL | PICK_EDG | PICK_PNT)) {
        const e_SnapStore edge = Store((mask & PICK_EDG) || (axis && (mask & PICK_POL)));
        const e_SnapStore face = Store(mask & PICK_POL);
        for (int i = 0; i < nearPol.m_count; ++i) IsPolNear(ev, i, edge, face);
    }
    // Points behind a surface the mouse ray meets are not picked through it. A flat surface seen
    // at a slant lies partly beyond the point the ray meets: its own points (edges, iso lines,
    // control points) there are on it, not behind it, and stay visible. A curved one may pass in
    // front of its own points, so they are judged like any other.
    if (!axis) {
        const e_SnapStore edge = mask & PICK_GEOM_SURF_EDG ? SNAP_HIDE : SNAP_SKIP;
        DynamicArray<int> own;
        for (int i = 0; i < nearSurf.m_count; ++i) {
            own.m_count = 0;
            const int si = nearSurf[i];
            const Surf* f = si >= 0 && si < m_polys.surfs.Count() ? m_polys.surfs[si] : nullptr;
            const bool flat = f && (f->IsFSurf() || f->IsFlat(kFlatTol));
            for (int k = 0; k < res.pnts.Count() && flat; ++k) {
                const SnapPnt* p = res.pnts[k];
                if (p && !(p->flags & SnapPnt::kHidden) && p->pick && p->pick->IsSurf() && p->pick->ItemI() == si)
                    own.Add(k, kGrow);
            }
            IsSurfNear(ev, i, SNAP_SKIP, edge, SNAP_SKIP, SNAP_HIDE);
            for (int k = 0; k < own.m_count; ++k) res.pnts[own[k]]->flags &= ~SnapPnt::kHidden;
        }
    }
    for (int k = 0; k < res.pnts.Count(); ++k) {
        const SnapPnt* p = res.pnts[k];
        if (!p || (p->flags & SnapPnt::kHidden) || !p->pick) continue;
        Add(picks, p->pick->Clone());
    }
    res.SetSnapComment("");
    return res.pnts.Count() > 0;
}

bool CSnap::PickGeomAll(Container<Pick>& picks, f_PickMask mask, BEvent& ev)
{
    const bool curves = mask & (PICK_GEOM_SEG | PICK_GEOM_SEG_END);
    const bool ends = mask & PICK_GEOM_SEG_END;
    Container<Pick> C, S;
    if (curves) PickGeom(C, PICK_GEOM_CUR, ev);
    if (mask & (PICK_GEOM_SURF | PICK_GEOM_SURF_EDG)) PickGeom(S, PICK_GEOM_SURF | PICK_GEOM_SURF_EDG, ev);
    const int nc = m_curs.curs.Count();

    // Curves: the curves under the mouse answer alone; with nothing under the mouse, every curve.
    if (curves) {
        if (C.Count() > 0) {
            for (int k = 0; k < C.Count(); ++k)
                if (C[k] && C[k]->IsCurI()) AddCurveSegs(picks, m_curs, C[k]->ItemI(), ends);
            return picks.Count() > 0;
        }
        if (S.Count() == 0)
            for (int c = 0; c < nc; ++c) AddCurveSegs(picks, m_curs, c, ends);
    }
    if (mask & PICK_GEOM_CUR)
        for (int c = 0; c < nc; ++c) AddCurPick(picks, c, -1, -1);

    Container<Surf>& surfs = m_polys.surfs;
    const int ns = surfs.Count();
    // Surface edges: with nothing under the mouse every boundary edge once, else one chain grown
    // from the first edge picked.
    if (mask & PICK_GEOM_SURF_EDG) {
        const SurfTopo<double, Surf, Seg>& topo = TopoDefer(m_polys);
        DynamicArray<bool> visited;
        visited.ReAlloc(topo.EdgCount());
        if (visited.m_count != topo.EdgCount()) return picks.Count() > 0;
        for (int k = 0; k < visited.m_count; ++k) visited[k] = false;
        if (S.Count() == 0) {
            for (int s = 0; s < ns; ++s) {
                const Surf* f = surfs[s];
                if (!f) continue;
                for (int ih = 0; ih < f->IhCount(); ++ih)
                    for (int e = 0; e < f->EdgCount(ih); ++e) {
                        if (!f->IsEdgOuterNotSing(ih, e) || !(*f)[ih][e]) continue;
                        const int u = topo.FindEdg(*(*f)[ih][e]).index;
                        if (u >= 0 && visited[u]) continue;
                        if (u >= 0) visited[u] = true;
                        AddSurfPick(picks, s, ih, e);
                    }
            }
        } else {
            for (int k = 0; k < S.Count(); ++k) {
                const Pick* p = S[k];
                if (!p || !p->IsSurf()) continue;
                const int s = p->ItemI();
                const Surf* f = s >= 0 && s < ns ? surfs[s] : nullptr;
                if (!f) continue;
                if (!p->IsSurfEdgI()) {
                    for (int ih = 0; ih < f->IhCount(); ++ih)
                        for (int e = 0; e < f->EdgCount(ih); ++e)
                            if (f->IsEdgOuterNotSing(ih, e)) AddSurfPick(picks, s, ih, e);
                    continue;
                }
                const int ih = p->Ih(), e = p->EdgI();
                if (ih < 0 || ih >= f->IhCount() || e < 0 || e >= f->EdgCount(ih) || !(*f)[ih][e]) continue;
                const int u = topo.FindEdg(*(*f)[ih][e]).index;
                if (u < 0 || visited[u]) continue;
                visited[u] = true;
                AddSurfPick(picks, s, ih, e);
                const bool open = topo.IsOpenEdg(topo.Edg(u));
                GrowChain(picks, topo, visited, u, ORDER_FWD, open);
                GrowChain(picks, topo, visited, u, ORDER_REV, open);
                return picks.Count() > 0;
            }
        }
    }

    // Surfaces: with nothing under the mouse every surface; a picked edge takes the row of
    // four-sided patches across it, a picked surface everything connected to it.
    if (mask & PICK_GEOM_SURF) {
        if (C.Count() == 0 && S.Count() == 0) {
            for (int s = 0; s < ns; ++s) AddSurfPick(picks, s, -1, -1);
        } else if (S.Count() > 0) {
            const SurfTopo<double, Surf, Seg>& topo = TopoDefer(m_polys);
            DynamicArray<bool> visited;
            visited.ReAlloc(ns);
            if (visited.m_count != ns) return picks.Count() > 0;
            for (int k = 0; k < ns; ++k) visited[k] = false;
            for (int k = 0; k < S.Count(); ++k) {
                const Pick* p = S[k];
                if (!p) continue;
                if (p->IsSurfEdgI()) {
                    int s = p->ItemI(), ih = p->Ih(), e = p->EdgI();
                    while (s >= 0 && s < ns && surfs[s] && !visited[s]) {
                        visited[s] = true;
                        AddSurfPick(picks, s, -1, -1);
                        const Surf& f = *surfs[s];
                        if (ih < 0 || ih >= f.IhCount() || f.EdgCount(ih) != 4 || e < 0 || e >= 4) break;
                        DynamicArray<SurfEdgI> inc;
                        topo.SurfEdgIncidNurbs(inc, s, ih, (e + 2) % 4, false);
                        if (inc.m_count != 1) break;
                        s = inc[0].surf;
                        ih = inc[0].ih;
                        e = inc[0].edg;
                    }
                } else if (p->IsSurf()) {
                    DynamicArray<int> seeds, all;
                    for (int j = 0; j < S.Count(); ++j)
                        if (S[j] && S[j]->IsSurf()) seeds.Add(S[j]->ItemI(), S.Count());
                    topo.SurfConnectNurbs(all, seeds);
                    for (int j = 0; j < all.m_count; ++j) AddSurfPick(picks, all[j], -1, -1);
                    return picks.Count() > 0;
                }
            }
        }
    }
    return picks.Count() > 0;
}

bool CSnap::PickUcs(Ucs& ucs, const BEvent& ev)
{
    ucs.m_pick.ResetObj();
    ucs.m_axis = ev.NewPAxis();
    Container<Pick> found;
    if (!PickGeom(found, PICK_POL | PICK_GEOM_SURF, ev)) return false;
    if (!res.IsPolSnap() && !res.IsSurfSnap()) return false;
    const Pick& pick = *res.Current()->pick;
    const Viewport* v = ev.viewport.Obj();
    const CSys<double> view = v ? v->m_view : WorldCSys();
    SSlave<GObj> self;
    self = this;
    V3 n(0.0, 0.0, 0.0), o(0.0, 0.0, 0.0);
    bool laid = false;
    if (res.IsPolSnap()) {
        const int i = pick.ItemI();
        const Pol* pol = i >= 0 && i < m_polys.pols.Count() ? m_polys.pols[i] : nullptr;
        if (pol) {
            ucs.SetObjPick(self, pick);
            laid = CalculatePolNormTempl(m_polys.pnts.pos, pol->chain, n) && pol->CalculatePolCorner(o, view);
        }
    }
    if (res.IsSurfSnap()) {
        const int i = pick.ItemI();
        const Surf* f = i >= 0 && i < m_polys.surfs.Count() ? m_polys.surfs[i] : nullptr;
        const Seg* first = f && f->IhCount() > 0 && f->EdgCount(0) > 0 ? (*f)[0][0] : nullptr;
        if (first) {
            ucs.SetObjPick(self, pick);
            first->CalcStartCP(o);
            laid = f->CalcNorm(n);
        }
    }
    V3 d = UpAxis(view.J);
    const double a = n.Angle(d);
    if (a < kParallelLo || a > kParallelHi) d = V3(d.z, d.x, d.y);
    CSys<double> cs;
    // A face without a normal lays nothing: the UCS keeps its system and stands on nothing.
    if (!laid || !cs.AllocK(o, n, d)) {
        ucs.m_pick.ResetObj();
        return false;
    }
    ucs.m_csys = cs;
    return true;
}

EventPick* CSnap::CloneBestEPick() const
{
    const SnapPnt* c = res.Current();
    if (!c || !c->pick) return nullptr;
    WrapPick* w = new (std::nothrow) WrapPick(*c->pick, m_wrap);
    if (!w) return nullptr;
    V3 n(0.0, 0.0, 0.0);
    if (c->pick->IsPol()) {
        V3 f(0.0, 0.0, 0.0);
        if (m_polys.objectNormal(f, *c->pick) && std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z)) n = f;
    }
    EventPick* e = new (std::nothrow) EventPick(0, w, c->pos, n, 0.0, 0.0, 0.0);
    if (!e) delete w;
    return e;
}

bool CSnap::GetGeomSnapNorm(Vec3<double>& dir)
{
    const SnapPnt* c = res.Current();
    if (!c || !c->pick) return false;
    const Pick& pick = *c->pick;
    if (res.IsCurSegSnap()) {
        const Seg* s = PickSeg(pick);
        if (!s) return false;
        s->CalcTan(dir, pick.EdgT());
        return true;
    }
    // A corner is a point snap, though its pick names the edge it starts.
    if (res.IsPolEdgSnap() && pick.IsEdgT()) {
        const int i = pick.ItemI(), k = pick.EdgI();
        const Pol* pol = i >= 0 && i < m_polys.pols.Count() ? m_polys.pols[i] : nullptr;
        if (!pol || k < 0 || k >= pol->chain.m_count) return false;
        const VectorArray<V3, double>& pos = m_polys.pnts.pos;
        const int a = pol->chain[k], b = pol->chain[(k + 1) % pol->chain.m_count];
        if (a < 0 || a >= pos.m_count || b < 0 || b >= pos.m_count) return false;
        V3 d = pos[a] - pos[b];
        d.Normalize();
        dir = d;
        return true;
    }
    return false;
}
