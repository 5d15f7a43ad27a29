// SnapPnt and SnapRes: the candidate points of one snap request, their ranking, picks, ruler, grid
// (SetNearConstGridSnap), constraint and projection refinements (CalculateProjRays), and the snap
// feedback drawing.
#include "core/scene/SnapRes.h"

#include "core/curves/Curs.h"
#include "core/curves/CutSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/StepRound.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "core/scene/Constr.h"
#include "core/scene/GObj.h"
#include "core/scene/PntPick.h"
#include "core/scene/Ucs.h"
#include "core/sort/Compiler.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {
using V3 = Vec3<double>;
using Seg = BaseSegment<double>;
using Pick = GeomPick<double>;

// Marks a pick that names an edge without a place along it. It is compared exactly with EdgT(), so
// it must never go into length or parameter arithmetic.
constexpr double kNoT = Pick::kNoT;
// Precision of the arc-length tables the ruler builds.
constexpr double kLengthTol = 1e-10;
// Grow steps of the point lists.
constexpr int kGrow = 16;

// Axis numbers 0 to 5 are views along a coordinate axis and index the viewport's xpaxis, ypaxis
// and zpaxis tables. Other values mean a free view, and those tables must not be read with them.
bool IsAxisView(int axis) { return axis >= 0 && axis <= 5; }

double PixelSize(const BEvent& ev)
{
    // Scales the pixel tolerances of this class to world units. An event without a viewport falls
    // back to a fixed size, so the tests still have a reach.
    const Viewport* v = ev.viewport.Obj();
    return v ? v->m_pixelSize : SnapRes::kPixNoViewport;
}

// The index of the largest absolute component; the later axis wins a tie.
int DominantAxis(const V3& v)
{
    // With v = (1, -1, 0) the comparison at k = 1 is 1 >= 1, so the answer is 1 and not 0.
    int a = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(v[k]) >= std::fabs(v[a])) a = k;
    return a;
}

// Only the in-plane components of an axis view, all three otherwise.
void TakePos(V3& to, const V3& from, int axis)
{
    if (!IsAxisView(axis)) {
        to = from;
        return;
    }
    // The depth component of the target stays as it was, so a point moved in an axis view keeps
    // its distance from the viewer.
    to[Viewport::xpaxis[axis]] = from[Viewport::xpaxis[axis]];
    to[Viewport::ypaxis[axis]] = from[Viewport::ypaxis[axis]];
}

bool EqualPos(const V3& a, const V3& b, int axis)
{
    // The comparison is exact, with no tolerance. It suits positions copied from the same source,
    // not positions computed in two ways. In an axis view, points that differ only in depth count
    // as equal.
    if (!IsAxisView(axis)) return a == b;
    const int x = Viewport::xpaxis[axis], y = Viewport::ypaxis[axis];
    return a[x] == b[x] && a[y] == b[y];
}

double Dist(const V3& a, const V3& b, int axis)
{
    if (!IsAxisView(axis)) return (a - b).Length();
    const int x = Viewport::xpaxis[axis], y = Viewport::ypaxis[axis];
    const double dx = a[x] - b[x], dy = a[y] - b[y];
    return std::sqrt(dx * dx + dy * dy);
}

// p projected onto the line of r.
V3 ProjectOnLine(const V3& p, const BRay<double>& r)
{
    const double dd = r.direction.Dot(r.direction);
    // A zero direction has no line to project on, so the origin stands in and the division below
    // is avoided. The direction need not have length one: with origin 0, direction (2, 0, 0) and p
    // = (3, 5, 0) the factor is 6 / 4 = 1.5, which gives (3, 0, 0).
    if (!(dd > 0.0)) return r.origin;
    return r.origin + r.direction * ((p - r.origin).Dot(r.direction) / dd);
}

V3 Normalised(V3 v)
{
    const double l = v.Length();
    // A zero vector comes back unchanged instead of being divided by zero, so callers cannot count
    // on length one for every input.
    return l > 0.0 ? v * (1.0 / l) : v;
}

const Pol* PolAt(const GObj& obj, int i)
{
    const Container<Pol>& pols = obj.m_polys.pols;
    const Pol* p = i >= 0 && i < pols.Count() ? pols[i] : nullptr;
    // A polygon without its point array is treated like a missing one, because callers read pnts
    // without testing it again.
    return p && p->pnts ? p : nullptr;
}

// The two points of edge edg of polygon p; false for an index outside it.
bool PolEdge(V3& a, V3& b, const Pol& p, int edg)
{
    const int n = p.chain.m_count;
    // An empty chain leaves here too, before the modulo by n. For n = 4, edge 3 joins entry 3 to
    // entry 0 and closes the polygon.
    if (edg < 0 || edg >= n) return false;
    const int i = p.chain.m_array[edg], j = p.chain.m_array[(edg + 1) % n];
    const VectorArray<V3, double>& pos = p.pnts->pos;
    if (i < 0 || i >= pos.m_count || j < 0 || j >= pos.m_count) return false;
    a = pos.m_array[i];
    b = pos.m_array[j];
    return true;
}

// The curve segment or surface edge a pick names, for writing (its length table).
Seg* PickSegM(GObj& obj, const Pick& pick) { return const_cast<Seg*>(obj.PickSeg(pick)); }

// Appends an element that was allocated; false (nothing appended) otherwise.
template <class T>
bool Append(Container<T>& c, T* item)
{
    // A failed allocation arrives as null and stops here, which keeps the lists free of the null
    // entries that IsConsistent rejects.
    return item && c.Move(item, kGrow);
}

// The point at arc length l along s.
V3 PointAtLength(const Seg& s, double l)
{
    V3 p(0.0, 0.0, 0.0);
    s.CalcPnt(p, s.CalcLengthT(l));
    return p;
}
}  // namespace

// ---- SnapPnt ----

SnapPnt::SnapPnt(const Vec3<double>& p, double w, const DynamicArray<int>* r) : pos(p), weight(w)
{
    if (r) refs = *r;
}

SnapPnt::SnapPnt(const SnapPnt& o) : pos(o.pos), weight(o.weight), flags(o.flags), refs(o.refs)
{
    // The pick is cloned, so the copy owns its own. StoreProjPnt depends on this: its copies in
    // projPnts outlive the points that Reset drops.
    if (o.pick) pick.SetObj(o.pick->Clone());
}

bool SnapPnt::operator==(const SnapPnt& o) const
{
    // Positions must match exactly. A point without a pick then equals a point with any pick at
    // the same place, so StoreProjPnt does not store the same position again merely because one of
    // the two lacks geometry.
    if (!(pos == o.pos)) return false;
    return !pick || !o.pick || pick->IsEqualType(*o.pick);
}

// ---- construction and reset ----

SnapRes::SnapRes(st_SNAP_OPTIONS& o) : opts(&o) { Reset(); }

SnapRes::~SnapRes() = default;

void SnapRes::Reset()
{
    // Projection points, projection rays and the ruler base are not touched here. They carry over
    // from one request to the next, and StoreProjPnt and CalculateProjRays manage them.
    ucs = SSlave<Ucs>();
    workplane = false;
    constr = nullptr;
    pivot.ResetObj();
    constrRay.ResetObj();
    pnts.Reset();
    cur = -1;
    std::memset(comment, 0, sizeof(comment));
}

void SnapRes::SetSnapComment(const char* text)
{
    // The zero fill provides the terminator, since the copy below writes at most kCommentBytes - 1
    // bytes and no end mark. A null text therefore leaves an empty comment.
    std::memset(comment, 0, sizeof(comment));
    if (!text) return;
    const std::size_t len = std::strlen(text);
    // text[n] is the first byte left out. If it is a UTF-8 continuation byte, the cut splits a
    // character and n moves back to that character's lead byte. With room for 4 bytes, "abc"
    // followed by a two-byte character has n = 4 on a continuation byte, so n becomes 3 and "abc"
    // is copied.
    std::size_t n = len < std::size_t(kCommentBytes - 1) ? len : std::size_t(kCommentBytes - 1);
    // Back off a character whose continuation bytes would fall past the cut.
    while (n > 0 && n < len && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(comment, text, n);
}

void SnapRes::InitializeWorkplane(const BEvent& ev, const SSlave<Ucs>& u, bool onWorkplane, const Constr* c)
{
    ucs = u;
    workplane = onWorkplane;
    // The constraint is kept as a bare pointer and not copied, while its pivot and ray are copied
    // below.
    constr = c;
    pivot.ResetObj();
    constrRay.ResetObj();
    if (!c) return;
    if (c->IsPivot()) pivot.SetObj(new (std::nothrow) V3(c->Pivot()));
    const Ucs* s = ucs.Obj();
    const bool ctrl = (ev.keys & BEvent::kKeyCtrl) != 0;
    // The pivot is set by now, but a constraint ray also needs a coordinate system and either the
    // control key or the angle option. Otherwise constrRay stays empty and the constraint methods
    // below take their unconstrained paths.
    if (!s || !(ctrl || opts->snapAngleOn)) return;
    if (const BRay<double>* r = c->CalcRay(ev.ray, ctrl, s->m_csys))
        constrRay.SetObj(new (std::nothrow) BRay<double>(*r));
}

// ---- adding points ----

int SnapRes::AddSnapPoint(const BEvent& ev, const Vec3<double>& p, e_SnapStore store, const DynamicArray<int>* r)
{
    // The result is the index of the appended point, -1 when nothing was stored, or -2 when the
    // point is within reach but was only tested or used for hiding. The threshold is in pixels: 10
    // pixels of size 0.5 give a reach of 5, compared as the square 25.
    const double pix = PixelSize(ev);
    const double reach = double(opts->snapThresholdPix) * pix;
    const double r2 = reach * reach;
    const int axis = ev.NewPAxis();
    const V3& o = ev.ray.origin;

    // In an axis view the distance is measured in the two visible coordinates and its square
    // serves as the weight, so the candidate nearest the mouse becomes current.
    if (IsAxisView(axis)) {
        const int x = Viewport::xpaxis[axis], y = Viewport::ypaxis[axis];
        const double dx = o[x] - p[x], dy = o[y] - p[y];
        const double d2 = dx * dx + dy * dy;
        // Written as a negated comparison so that a NaN coordinate is rejected as well.
        if (!(d2 < r2)) return -1;
        if (store == SNAP_TEST) return -2;
        if (store != SNAP_ADD) return -1;
        V3 q = p;
        // On a work plane the candidate takes its depth from the event point, so geometry in front
        // of or behind the plane still gives a point at the event's depth.
        if (workplane) q[Viewport::zpaxis[axis]] = ev.outPnt[Viewport::zpaxis[axis]];
        if (!Append(pnts, new (std::nothrow) SnapPnt(q, d2, r))) return -1;
        const int i = pnts.Count() - 1;
        // On equal distance the later point takes over. The free view below does the opposite and
        // keeps the earlier one.
        if (cur < 0 || !(pnts[cur]->weight < d2)) cur = i;
        return i;
    }

    const Viewport* v = ev.viewport.Obj();
    const Ucs* s = ucs.Obj();
    if (workplane && s) {
        const CSys<double>& cs = s->m_csys;
        const double h = (p - cs.origin).Dot(cs.K);
        // On a work plane a free view accepts points close to the plane, within kPlaneTolPix
        // pixels of height on either side.
        if (std::fabs(h) > pix * kPlaneTolPix) return -1;
    }
    const V3 n = v ? v->m_view.K : ev.ray.direction;
    const V3& e = ev.ray.direction;
    const double ne = n.Dot(e);
    // Slides p along the ray direction into the plane through the ray origin that has the view
    // normal, so the reach is measured across the view and not in depth. With o = 0, n = e = (0,
    // 0, 1) and p = (3, 4, 9), q is (3, 4, 0) and the squared distance is 25. A direction lying in
    // that plane cannot reach it, so p is used as it is.
    const V3 q = ne != 0.0 ? p + e * (n.Dot(o - p) / ne) : p;
    if (!((o - q).Dot(o - q) < r2)) return -1;
    if (store == SNAP_TEST) return -2;
    const V3 eye = v ? v->m_eye.origin : o;
    // Here the weight is the squared distance from the eye, unlike in an axis view. Among the
    // points within reach the one closest to the viewer becomes current.
    const double w = (p - eye).Dot(p - eye);
    if (store == SNAP_ADD) {
        if (!Append(pnts, new (std::nothrow) SnapPnt(p, w, r))) return -1;
        const int i = pnts.Count() - 1;
        if (cur < 0 || pnts[cur]->weight > w) cur = i;
        return i;
    }
    // The remaining store kind appends nothing. It flags the points that lie behind p, with r2 as
    // a margin so that points at nearly the same depth keep their state. cur is not changed by
    // this.
    for (int k = 0; k < pnts.Count(); ++k)
        if (pnts[k]->weight > w + r2) pnts[k]->flags |= SnapPnt::kHidden;
    return -2;
}

bool SnapRes::SetPick(int i, GeomPick<double>* p)
{
    // The pick belongs to this method from the call on, so it is deleted when there is no point to
    // hold it. A null pick from a failed allocation is stored as none and reported as false.
    if (i < 0 || i >= pnts.Count()) {
        delete p;
        return false;
    }
    pnts[i]->pick.SetObj(p);
    return p != nullptr;
}

bool SnapRes::SetGeomSnapPnt(int i, int pnt) { return SetPick(i, new (std::nothrow) PntPick<double>(pnt)); }

bool SnapRes::SetGeomSnapCur(int i, int c, int seg, double t)
{
    // The -1 fills the place of a segment point index, since this pick is located by its parameter
    // t. The overload below does the reverse and passes kNoT.
    return SetPick(i, new (std::nothrow) CurPick<double>(c, seg, -1, t));
}

bool SnapRes::SetGeomSnapCur(int i, int c, int seg, int segPnt)
{
    return SetPick(i, new (std::nothrow) CurPick<double>(c, seg, segPnt, kNoT));
}

bool SnapRes::SetGeomSnapPol(int i, int pol, int edg, double t)
{
    return SetPick(i, new (std::nothrow) PolPick<double>(pol, edg, t));
}

bool SnapRes::SetGeomSnapPol(int i, int pol, const Vec3<double>& p)
{
    return SetPick(i, new (std::nothrow) PolPick<double>(pol, p));
}

bool SnapRes::SetGeomSnapObj(int i, int pol, int edg, double t, int obj)
{
    return SetPick(i, new (std::nothrow) PolObjPick<double>(pol, edg, t, obj));
}

bool SnapRes::SetGeomSnapObj(int i, int pol, const Vec3<double>& p, int obj)
{
    return SetPick(i, new (std::nothrow) PolObjPick<double>(pol, p, obj));
}

bool SnapRes::SetGeomSnapSurf(int i, int surf) { return SetPick(i, new (std::nothrow) SurfPick<double>(surf)); }

bool SnapRes::SetGeomSnapSurf(int i, int surf, int ih, int edg, double t)
{
    return SetPick(i, new (std::nothrow) SurfPick<double>(surf, ih, edg, t));
}

bool SnapRes::SetGeomSnapSurf(int i, int surf, int ih, int edg, int edgPnt)
{
    SurfPick<double>* p = new (std::nothrow) SurfPick<double>(surf, ih, edg, kNoT);
    if (p) p->m_edgPnt = edgPnt;
    return SetPick(i, p);
}

bool SnapRes::SetGeomSnapSurfIsoU(int i, int surf, int iso, double u, double v)
{
    return SetPick(i, new (std::nothrow) IsoSurfPick<double>(IsoSurfPick<double>::OnIsoU(surf, iso, u, v)));
}

bool SnapRes::SetGeomSnapSurfIsoV(int i, int surf, int iso, double u, double v)
{
    return SetPick(i, new (std::nothrow) IsoSurfPick<double>(IsoSurfPick<double>::OnIsoV(surf, iso, u, v)));
}

bool SnapRes::SetGeomSnapSurfCP(int i, int surf, int cpU, int cpV)
{
    return SetPick(i, new (std::nothrow) IsoSurfPick<double>(IsoSurfPick<double>::OnCP(surf, cpU, cpV)));
}

// ---- kind tests ----

const GeomPick<double>* SnapRes::PickAt(int i) const
{
    // Without a valid current point no pick is reported for any index, so all kind tests built on
    // this answer false even when the list has points.
    if (cur < 0 || cur >= pnts.Count() || i < 0 || i >= pnts.Count()) return nullptr;
    return pnts[i]->pick.Obj();
}

bool SnapRes::IsCurSnap() const { return IsCurSnap(cur); }
bool SnapRes::IsCurSegSnap() const { return IsCurSegSnap(cur); }
bool SnapRes::IsPolEdgSnap() const { return IsPolEdgSnap(cur); }
bool SnapRes::IsSurfEdgSnap() const { return IsSurfEdgSnap(cur); }

bool SnapRes::IsPolSnap() const
{
    const Pick* p = PickAt(cur);
    return p && p->IsPol();
}

bool SnapRes::IsSurfSnap() const
{
    const Pick* p = PickAt(cur);
    return p && p->IsSurfPick();
}

bool SnapRes::IsRulerSnap() const
{
    const SnapPnt* c = Current();
    // The flag alone is not enough: SetProjRulerSnap raises it on points that may have no pick.
    return c && c->pick && (c->flags & SnapPnt::kRuler) != 0;
}

bool SnapRes::IsCurSnap(int i) const
{
    const Pick* p = PickAt(i);
    return p && p->IsCurI();
}

bool SnapRes::IsCurSegSnap(int i) const
{
    const Pick* p = PickAt(i);
    return p && p->IsCurSegT();
}

bool SnapRes::IsPolEdgSnap(int i) const
{
    const Pick* p = PickAt(i);
    return p && p->IsPolEdg();
}

bool SnapRes::IsSurfEdgSnap(int i) const
{
    const Pick* p = PickAt(i);
    return p && p->IsSurfEdgI();
}

bool SnapRes::IsConsistent() const
{
    // cur may be -1 beside a filled list, but it may never point past the end. The bound on
    // projPnts holds because StoreProjPnt drops an entry before it adds one to a full list.
    if (cur < -1 || cur >= pnts.Count() || projPnts.Count() > kMaxProjPnts) return false;
    for (int k = 0; k < pnts.Count(); ++k)
        if (!pnts[k]) return false;
    for (int k = 0; k < projPnts.Count(); ++k)
        if (!projPnts[k]) return false;
    for (int k = 0; k < projRays.Count(); ++k)
        if (!projRays[k]) return false;
    return true;
}

// ---- grid and constraint ----

void SnapRes::CalculateGridEvent(Vec3<double>& p) const
{
    const Ucs* s = ucs.Obj();
    if (!s) return;
    V3 l(0.0, 0.0, 0.0);
    // All three local coordinates are rounded, the height above the plane included. Without a
    // coordinate system the point is left as it came.
    s->m_csys.CalcPntWorldToCs(l, p);
    for (int k = 0; k < 3; ++k) RoundToStep(l[k], opts->snapGridValue);
    s->m_csys.CalcPntCsToWorld(p, l);
}

void SnapRes::CalculateConstraintEvent(BEvent& ev) const
{
    if (!constrRay) return;
    const BRay<double>& line = *constrRay;
    // The foot of the mouse ray's origin on the constraint line is the result unless the grid step
    // below finds a better one.
    ev.outPnt = ProjectOnLine(ev.ray.origin, line);
    const Ucs* s = ucs.Obj();
    if (!workplane || !s || opts->snapGridMode != 2) return;
    const CSys<double>& cs = s->m_csys;
    // The crossings are sought along the dominant axis of the plane's normal, not along the view
    // axis, so the result does not depend on the direction of view.
    const int axis = DominantAxis(cs.K);
    V3 l(0.0, 0.0, 0.0);
    cs.CalcPntWorldToCs(l, ev.outPnt);
    RoundToStep(l.x, opts->snapGridValue);
    RoundToStep(l.y, opts->snapGridValue);
    V3 g(0.0, 0.0, 0.0);
    cs.CalcPntCsToWorld(g, l);
    V3 a(0.0, 0.0, 0.0), b(0.0, 0.0, 0.0);
    // The grid node itself rarely lies on the constraint line, so the line is crossed with the two
    // grid lines through the node. For the event point (12, 6) on y = x / 2 and the node (10, 10),
    // the crossings are (20, 10) and (10, 5), at distances of about 8.9 and 2.2, and (10, 5) is
    // taken. A line parallel to one grid direction can still meet the other.
    const bool hasA = line.IntersectRayRayAxis(a, BRay<double>(g, cs.I), axis);
    const bool hasB = line.IntersectRayRayAxis(b, BRay<double>(g, cs.J), axis);
    if (hasA && hasB) ev.outPnt = (a - ev.outPnt).Length() < (b - ev.outPnt).Length() ? a : b;
    else if (hasA) ev.outPnt = a;
    else if (hasB) ev.outPnt = b;
}

// ---- projection points and rays ----

void SnapRes::StoreProjPnt()
{
    const SnapPnt* c = Current();
    if (!opts->snapProjection) {
        projPnts.Reset();
    } else if (c) {
        for (int k = 0; k < projPnts.Count(); ++k)
            if (*c == *projPnts[k]) return;
        // A point is worth projecting from when it sits on geometry or on an intersection. Others,
        // such as a bare grid position, are not stored.
        if (!c->pick && !(c->flags & SnapPnt::kIntersection)) return;
        // The oldest goes first, so that the rays tested per event stay bounded.
        if (projPnts.Count() >= kMaxProjPnts) projPnts.Delete(0);
        Append(projPnts, new (std::nothrow) SnapPnt(*c));
    }
    // A point placed by the ruler does not become the next base. Otherwise each ruler snap would
    // measure from its own last result.
    if (c && opts->snapRuler && !(c->flags & SnapPnt::kRuler)) rulerBase = c->pos;
    KALDO_ASSERT(IsConsistent(), "snap result lists");
}

void SnapRes::CalculateProjRays(const BEvent& ev, GObj& obj)
{
    // The refs of a snap point are indices into this list, so points added against the old rays
    // must not be matched with the new ones.
    projRays.Reset();
    const Ucs* s = ucs.Obj();
    if (!opts->snapProjection || !s) return;
    Polys& polys = obj.m_polys;
    // PntIncidPnts below reads this point table, so it is rebuilt when its size no longer fits the
    // polygon points.
    if (polys.pnts.Count() > 0 && polys.polTopo.pntPolI.Count() != polys.pnts.Count()) {
        polys.polTopo.Reset();
        polys.polTopo.AllocPntPolI();
    }
    const CSys<double>& cs = s->m_csys;
    const int axis = ev.NewPAxis();
    const int mode = opts->snapProjectionMode;
    Container<BRay<double>> cands;
    for (int k = 0; k < projPnts.Count(); ++k) {
        const SnapPnt& P = *projPnts[k];
        // Mode 1 takes the two plane axes through each stored point, mode 0 the directions of the
        // geometry under it, and mode 2 both.
        if (mode == 1 || mode == 2) {
            Append(cands, new (std::nothrow) BRay<double>(P.pos, cs.I));
            Append(cands, new (std::nothrow) BRay<double>(P.pos, cs.J));
        }
        if ((mode != 0 && mode != 2) || !P.pick) continue;
        const Pick& pk = *P.pick;
        DynamicArray<V3> dirs;
        if (pk.IsCurI()) {
            const int ci = pk.ItemI(), si = pk.EdgI();
            const Container<Cur>& curs = obj.m_curs.curs;
            const Cur* c = ci >= 0 && ci < curs.Count() ? curs[ci] : nullptr;
            const int n = c ? c->segs.Count() : 0;
            const Seg* sg = si >= 0 && si < n ? c->segs[si] : nullptr;
            if (sg) {
                const double t = pk.EdgT();
                const bool closed = c->IsClosed();
                V3 d(0.0, 0.0, 0.0);
                // At a joint both neighbouring segments give a tangent. The index wraps on a
                // closed curve: with 4 segments, the end of segment 3 also uses the start of
                // segment 0. The comparison is exact, so a parameter just short of the end gives a
                // single tangent.
                if (t == sg->EndT()) {
                    if (si + 1 < n || closed) {
                        const Seg* nx = c->segs[(si + 1) % n];
                        nx->CalcTan(d, nx->StartT());
                        dirs.Add(Normalised(d), 4);
                    }
                    sg->CalcTan(d, sg->EndT());
                    dirs.Add(Normalised(d), 4);
                } else if (t == sg->StartT()) {
                    if (si > 0 || closed) {
                        // Adding n - 1 instead of subtracting 1 keeps the index from going
                        // negative: for si = 0 and n = 4 it is 3.
                        const Seg* pv = c->segs[(si + n - 1) % n];
                        pv->CalcTan(d, pv->EndT());
                        dirs.Add(Normalised(d), 4);
                    }
                    sg->CalcTan(d, sg->StartT());
                    dirs.Add(Normalised(d), 4);
                } else if (t != kNoT) {
                    sg->CalcTan(d, t);
                    dirs.Add(Normalised(d), 4);
                }
            }
        } else if (pk.IsPolEdg()) {
            const Pol* pol = PolAt(obj, pk.ItemI());
            const int n = pol ? pol->chain.m_count : 0;
            DynamicArray<int> verts;
            // A pick with a parameter lies along an edge and takes directions to both edge ends. A
            // pick on a corner takes them to the points joined to it in the topology instead.
            if (n > 0 && pk.IsEdgT()) {
                const int e = pk.EdgI();
                if (e >= 0 && e < n) {
                    verts.Add(pol->chain.m_array[e], 2);
                    verts.Add(pol->chain.m_array[(e + 1) % n], 2);
                }
            } else if (n > 0) {
                // The second modulo brings a negative sum back into range: -1 with n = 4 gives 3.
                const int at = ((pk.EdgPntI() + pk.EdgI()) % n + n) % n;
                const int v0 = pol->chain.m_array[at];
                verts.Add(v0, 8);
                DynamicArray<int> joined;
                polys.polTopo.PntIncidPnts(v0, joined);
                for (int j = 0; j < joined.m_count; ++j) verts.Add(joined.m_array[j], 8);
            }
            const VectorArray<V3, double>& pos = pol ? pol->pnts->pos : polys.pnts.pos;
            for (int j = 0; j < verts.m_count; ++j) {
                const int vi = verts.m_array[j];
                if (vi < 0 || vi >= pos.m_count) continue;
                V3 d = pos.m_array[vi] - P.pos;
                // The depth is removed before the vector is scaled, so the direction lies in the
                // view and has length one there.
                if (IsAxisView(axis)) d[Viewport::zpaxis[axis]] = 0.0;
                dirs.Add(Normalised(d), 8);
            }
        }
        for (int j = 0; j < dirs.m_count; ++j) Append(cands, new (std::nothrow) BRay<double>(P.pos, dirs.m_array[j]));
        // The perpendicular of each direction within the plane is offered as well. For the
        // direction (1, 0, 0) and K = (0, 0, 1) it is (0, -1, 0).
        for (int j = 0; j < dirs.m_count; ++j)
            Append(cands, new (std::nothrow) BRay<double>(P.pos, dirs.m_array[j].Cross(cs.K)));
    }
    for (int k = 0; k < cands.Count(); ++k) {
        const V3 q = ProjectOnLine(ev.outPnt, *cands[k]);
        // SNAP_TEST measures without adding to pnts, so the current point is not disturbed. A ray
        // is kept when the event point's foot on it is within reach of the mouse.
        const int i = AddSnapPoint(ev, q, SNAP_TEST, nullptr);
        if (i >= 0 || i == -2) Append(projRays, new (std::nothrow) BRay<double>(*cands[k]));
    }
}

// ---- rulers ----

int SnapRes::RulerDivisions() const { return opts->snapRulerDivision < 1 ? 1 : opts->snapRulerDivision; }

BaseSegment<double>* SnapRes::EdgeCopy(const GObj& obj, const GeomPick<double>& pick)
{
    // The caller owns the result, which may be null. Working on a copy lets the ruler reverse an
    // edge and build its length table without changing the object.
    if (pick.IsCurSegT() || pick.IsSurfEdgI()) {
        const Seg* s = obj.PickSeg(pick);
        return s ? s->Clone() : nullptr;
    }
    if (pick.IsPolEdg()) {
        const Pol* p = PolAt(obj, pick.ItemI());
        V3 a(0.0, 0.0, 0.0), b(0.0, 0.0, 0.0);
        if (!p || !PolEdge(a, b, *p, pick.EdgI())) return nullptr;
        return new (std::nothrow) NurbsSegment<double>(a, b);
    }
    return nullptr;
}

void SnapRes::SetNearRulerSnap(GObj& obj, const BEvent& ev)
{
    if (!opts->snapRuler) return;
    const int axis = ev.NewPAxis();
    // Every point with a usable pick is moved, not just the current one. Current() is part of the
    // condition because the fixed step mode reads its position.
    for (int i = 0; i < pnts.Count() && Current(); ++i) {
        SnapPnt& sp = *pnts[i];
        if (!sp.pick) continue;
        Pick& pk = *sp.pick;
        // A pick without a parameter has no place along the edge to measure.
        if (pk.EdgT() == kNoT) continue;
        const double t = pk.EdgT();
        // Mode 0 steps by a fixed length along the edge, while the code after this block divides
        // the edge into equal parts.
        if (opts->snapRulerMode == 0) {
            if (!IsCurSegSnap(i) && !IsPolEdgSnap(i) && !IsSurfEdgSnap(i)) continue;
            SObject<Seg> copy(EdgeCopy(obj, pk));
            if (!copy) continue;
            // Curved segments turn parameters into lengths through a table, which lines do
            // without.
            if (!copy->IsLine() && !copy->IsLength()) copy->AllocLength(kLengthTol);
            const double t0 = copy->StartT(), t1 = copy->EndT();
            V3 A(0.0, 0.0, 0.0), B(0.0, 0.0, 0.0);
            copy->CalcPnt(A, t0);
            copy->CalcPnt(B, t1);
            bool fromEnd = false;
            double tm = t;
            // The base is recognised by exact equality with an edge end. Assigning it again
            // matters in an axis view, where the comparison ignores depth and the base has to take
            // over the depth of this end.
            if (EqualPos(A, rulerBase, axis)) {
                rulerBase = A;
            } else if (EqualPos(B, rulerBase, axis)) {
                rulerBase = B;
                fromEnd = true;
                // Measuring from the far end reverses the copy and mirrors the parameter, and the
                // result is mirrored back for the pick. This relies on Reverse keeping the range
                // t0 to t1. On a straight edge of length 10 with range 0 to 1, t = 0.3 becomes 0.7
                // and the length 7. If the step rounds that to 8, ts is 0.8 and the pick gets 0.2.
                tm = t1 - (t - t0);
                copy->Reverse();
                // The table was built for the old direction, so it has to be built again after the
                // reversal.
                if (!copy->IsLine()) copy->AllocLength(kLengthTol);
            } else {
                const V3& c = Current()->pos;
                rulerBase = (A - c).Length() < (B - c).Length() ? A : B;
            }
            double l = copy->CalcLength(tm);
            RoundToStep(l, opts->snapRulerValue);
            const double ts = copy->CalcLengthT(l);
            pk.SetEdgT(fromEnd ? t1 - (ts - t0) : ts);
            V3 np(0.0, 0.0, 0.0);
            copy->CalcPnt(np, ts);
            TakePos(sp.pos, np, axis);
            sp.flags |= SnapPnt::kRuler;
            continue;
        }
        const int n = RulerDivisions();
        V3 np(0.0, 0.0, 0.0);
        if (IsCurSegSnap(i) || IsSurfEdgSnap(i)) {
            // This is the object's own segment and not a copy, so a length table built here stays
            // with the curve and serves later events and the drawing.
            Seg* s = PickSegM(obj, pk);
            if (!s) continue;
            if (IsCurSegSnap(i) && !s->IsLine() && !s->IsLength()) s->AllocLength(kLengthTol);
            // A surface edge without a length table has no lengths to step along.
            if (!s->IsLine() && !s->IsLength()) continue;
            double l = s->CalcLength(t);
            // The step is a share of the total length: a curve of length 12 in 4 divisions is
            // marked every 3.
            RoundToStep(l, s->CalcLength() / n);
            const double ts = s->CalcLengthT(l);
            pk.SetEdgT(ts);
            s->CalcPnt(np, ts);
        } else if (IsPolEdgSnap(i)) {
            const Pol* p = PolAt(obj, pk.ItemI());
            V3 A(0.0, 0.0, 0.0), B(0.0, 0.0, 0.0);
            if (!p || !PolEdge(A, B, *p, pk.EdgI())) continue;
            double ts = t;
            // Along a straight polygon edge the parameter runs evenly from 0 to 1, so rounding it
            // equals rounding the length. With 4 divisions it falls on multiples of 0.25.
            RoundToStep(ts, 1.0 / n);
            ts = ts < 0.0 ? 0.0 : (ts > 1.0 ? 1.0 : ts);
            pk.SetEdgT(ts);
            np = A + (B - A) * ts;
        } else {
            continue;
        }
        TakePos(sp.pos, np, axis);
        sp.flags |= SnapPnt::kRuler;
    }
}

bool SnapRes::SetProjRulerSnap(const BRay<double>& ray, const BEvent& ev)
{
    SnapPnt* c = Current();
    if (!opts->snapRuler || opts->snapRulerMode != 0 || !c) return false;
    // The rounded distance is used below as a factor of the direction, so the ray must come with a
    // direction of length one.
    double d = Dist(ray.origin, c->pos, ev.NewPAxis());
    RoundToStep(d, opts->snapRulerValue);
    c->flags |= SnapPnt::kRuler;
    c->pos = ray.origin + ray.direction * d;
    return true;
}

bool SnapRes::SetNearConstGridSnap(GObj& obj, const BEvent& ev)
{
    const Ucs* s = ucs.Obj();
    SnapPnt* c = Current();
    // False means that this refinement does not apply, and the point has not been moved. It needs
    // a work plane together with a constraint ray or the plane grid mode.
    if (!c || !workplane || !s || (!constrRay && opts->snapGridMode != 2)) return false;
    const CSys<double>& cs = s->m_csys;
    // The item under the current point as segments, copies owned here.
    Container<Seg> A;
    const Pick* pk = c->pick.Obj();
    if (pk && pk->IsCurI()) {
        const Container<Cur>& curs = obj.m_curs.curs;
        const int ci = pk->ItemI();
        if (const Cur* cv = ci >= 0 && ci < curs.Count() ? curs[ci] : nullptr)
            for (int k = 0; k < cv->segs.Count(); ++k)
                if (cv->segs[k]) Append(A, cv->segs[k]->Clone());
    } else if (pk && pk->IsPol()) {
        if (const Pol* p = PolAt(obj, pk->ItemI())) {
            V3 a(0.0, 0.0, 0.0), b(0.0, 0.0, 0.0);
            for (int e = 0; e < p->chain.m_count; ++e)
                if (PolEdge(a, b, *p, e)) Append(A, static_cast<Seg*>(new (std::nothrow) NurbsSegment<double>(a, b)));
        }
    } else if (pk && pk->IsSurfPick()) {
        const Container<Surf>& surfs = obj.m_polys.surfs;
        const int si = pk->ItemI();
        if (const Surf* sf = si >= 0 && si < surfs.Count() ? surfs[si] : nullptr)
            for (int ih = 0; ih < sf->IhCount(); ++ih)
                for (int k = 0; k < (*sf)[ih].Count(); ++k)
                    if ((*sf)[ih][k]) Append(A, (*sf)[ih][k]->Clone());
    }
    // Without a pick on a curve, polygon or surface there is nothing to cross, and the point is
    // left alone.
    if (A.Count() == 0) return false;

    const int vt = ev.NewPAxis();
    const e_PAxis axis = e_PAxis(IsAxisView(vt) ? vt : DominantAxis(cs.K));
    BBox<double, false> box;
    // An inverted box holds nothing, so the first box added defines it and the origin is not drawn
    // in.
    box.SetInverted();
    for (int k = 0; k < A.Count(); ++k) {
        A[k]->RefreshBox();
        box.AddBox(A[k]->box);
    }
    const V3 ctr = (box.min + box.max) * 0.5;
    V3 half = (box.max - box.min) * 0.5;
    if (IsAxisView(vt)) half[Viewport::zpaxis[vt]] = 0.0;
    // Half the diagonal of the box. A piece of line reaching rho to each side of the centre's foot
    // covers whatever part of the line runs through the box. A box of 6 by 8 gives half sides 3
    // and 4 and rho = 5.
    const double rho = half.Length();
    const double tol = PixelSize(ev) * kPlaneTolPix;

    SObject<Seg> B;
    if (constrRay) {
        const BRay<double>& r = *constrRay;
        const double dd = r.direction.Dot(r.direction);
        // Parameter of the foot of the box centre on the constraint line. Adding and subtracting
        // rho is a distance only for a direction of length one.
        const double t = dd > 0.0 ? (ctr - r.origin).Dot(r.direction) / dd : 0.0;
        B.SetObj(new (std::nothrow)
                     NurbsSegment<double>(r.origin + r.direction * (t - rho), r.origin + r.direction * (t + rho)));
        if (!B) return false;
        // The point moves onto the constraint line before the crossings are compared, so nearness
        // is measured from there. It also stays there when neither a crossing nor a grid line is
        // found.
        c->pos = ProjectOnLine(c->pos, r);
        // The crossing nearest to the current point, when within reach.
        bool found = false;
        V3 best(0.0, 0.0, 0.0);
        for (int k = 0; k < A.Count(); ++k) {
            // Both cut lists are made anew for each segment, so cuts from an earlier pair are not
            // counted again.
            CutSegment<double> ca(*A[k], axis), cb(*B, axis);
            Container<Index> links;
            ca.IntersectSeg2D(links, cb, false, axis, tol);
            for (int j = 0; j < cb.cuts.Count(); ++j) {
                V3 x(0.0, 0.0, 0.0);
                if (cb.cuts[j]->point) x = *cb.cuts[j]->point;
                else B->CalcPnt(x, cb.cuts[j]->t);
                if (!found || (x - c->pos).Length() < (best - c->pos).Length()) best = x;
                found = true;
            }
        }
        if (found) {
            // Even the nearest crossing must be within reach of the mouse. If it is not, the grid
            // step below gets its turn.
            const int i = AddSnapPoint(ev, best, SNAP_TEST, nullptr);
            if (i >= 0 || i == -2) {
                TakePos(c->pos, best, vt);
                return true;
            }
        }
    }
    if (workplane && opts->snapGridMode == 2) {
        V3 g = ev.outPnt;
        CalculateGridEvent(g);
        // With no constraint the point simply goes to the grid node, keeping its depth in an axis
        // view.
        if (!B) {
            TakePos(c->pos, g, vt);
            return true;
        }
        // The direction spans the whole piece, so parameters 0 to 1 cover exactly the constraint
        // segment. The grid lines below are built the same way, and the range test discards
        // crossings outside either piece.
        const BRay<double> b(B->StartCP(), B->EndCP() - B->StartCP());
        bool found = false;
        V3 best(0.0, 0.0, 0.0);
        for (const V3& dir : {cs.I, cs.J}) {
            // Foot of the box centre on this grid line, so that its piece spans the item's extent
            // as the constraint piece does.
            const double tc = (ctr - g).Dot(dir) / dir.Dot(dir);
            const BRay<double> gl(g + dir * (tc - rho), dir * (2.0 * rho));
            double tb = 0.0, tg = 0.0;
            if (!BRay<double>::IntersectRayRayAxis(tb, tg, b, gl, axis)) continue;
            if (tb < 0.0 || tb > 1.0 || tg < 0.0 || tg > 1.0) continue;
            const V3 x = b.origin + b.direction * tb;
            if (!found || (x - c->pos).Length() < (best - c->pos).Length()) best = x;
            found = true;
        }
        if (found) TakePos(c->pos, best, vt);
    }
    return true;
}

bool SnapRes::SetProjConstGridSnap(const BRay<double>& ray, const BEvent& ev)
{
    const Ucs* s = ucs.Obj();
    SnapPnt* c = Current();
    if (!workplane || !s || !c || (!constrRay && opts->snapGridMode != 2)) return false;
    const int vt = ev.NewPAxis();
    const int axis = IsAxisView(vt) ? vt : DominantAxis(s->m_csys.K);
    // The constraint takes precedence over the grid. If the projection ray does not cross it, the
    // point is left as it was and the caller gets false.
    if (constrRay) {
        V3 x(0.0, 0.0, 0.0);
        if (!constrRay->IntersectRayRayAxis(x, ray, axis)) return false;
        c->pos = x;
        return true;
    }
    V3 g = ev.outPnt;
    CalculateGridEvent(g);
    V3 best(0.0, 0.0, 0.0), x(0.0, 0.0, 0.0);
    bool found = false;
    for (const V3& dir : {s->m_csys.I, s->m_csys.J}) {
        if (!ray.IntersectRayRayAxis(x, BRay<double>(g, dir), axis)) continue;
        // Of the crossings with the two grid lines through the node, the one nearest the event
        // point as seen in the view is taken. A projection ray parallel to one line can still use
        // the other.
        if (!found || Dist(x, ev.outPnt, vt) < Dist(best, ev.outPnt, vt)) best = x;
        found = true;
    }
    if (!found) return false;
    TakePos(c->pos, best, vt);
    return true;
}

// ---- drawing ----

void SnapRes::Draw(Viewport& v, GObj& obj) const
{
    KALDO_ASSERT(IsConsistent(), "snap result lists");
    const double tol = v.m_pixelSize * kPlaneTolPix;
    if (opts->snapProjection)
        for (int k = 0; k < projPnts.Count(); ++k) v.DRAW_CROSS(projPnts[k]->pos, 4, v.m_view, BRUSH_GREEN);
    if (constrRay) v.DRAW_HAXIS(constrRay->origin, constrRay->origin + Normalised(constrRay->direction), BRUSH_GREEN);

    const SnapPnt* c = Current();
    if (c && c->pick && (c->flags & SnapPnt::kRuler)) {
        const Pick& pk = *c->pick;
        if (opts->snapRulerMode == 1) {
            // Marks denser than the grid ruler's cap are not drawn (a count read from the
            // options could otherwise hold the drawing for minutes).
            const int n = RulerDivisions() <= kMaxGridRulerPnts ? RulerDivisions() : -1;
            const Seg* s = pk.IsCurSegT() || pk.IsSurfEdgI() ? obj.PickSeg(pk) : nullptr;
            const Pol* p = !s && pk.IsPolEdg() ? PolAt(obj, pk.ItemI()) : nullptr;
            V3 A(0.0, 0.0, 0.0), B(0.0, 0.0, 0.0);
            if (s) {
                const double L = s->CalcLength();
                // Draws n + 1 marks including both ends: 4 divisions give marks at 0, L/4, L/2,
                // 3L/4 and L. A count of -1 from above skips the loop.
                for (int i = 0; i <= n; ++i) v.DRAW_PNT(PointAtLength(*s, L * i / n), BRUSHSIZE_0, BRUSH_GREEN);
            } else if (p && PolEdge(A, B, *p, pk.EdgI())) {
                for (int i = 0; i <= n; ++i) v.DRAW_PNT(A + (B - A) * (double(i) / n), BRUSHSIZE_0, BRUSH_GREEN);
            }
        } else if (pk.EdgT() != kNoT) {
            SObject<Seg> copy(EdgeCopy(obj, pk));
            const double t = pk.EdgT();
            // The distance is drawn for picks strictly inside the edge, so a pick on either end
            // shows no measure.
            if (copy && t > copy->StartT() && t < copy->EndT()) {
                V3 A(0.0, 0.0, 0.0), B(0.0, 0.0, 0.0);
                copy->CalcPnt(A, copy->StartT());
                copy->CalcPnt(B, copy->EndT());
                auto near = [&](const V3& q) {
                    for (int k = 0; k < 3; ++k)
                        if (!(std::fabs(q[k] - rulerBase[k]) < tol)) return false;
                    return true;
                };
                // The piece from the base end to the pick, drawn over its parameters.
                const bool fromStart = near(A);
                if (fromStart || near(B)) {
                    if (!copy->IsLine() && !copy->IsLength()) copy->AllocLength(kLengthTol);
                    const double lt = copy->CalcLength(t), all = copy->CalcLength();
                    // CalcLength(t) counts from the start of the edge, so a base at the end needs
                    // the remainder. With length 10 and lt = 3 that is 7, and the label sits at 3
                    // + 3.5 = 6.5, the middle of the drawn piece.
                    const double L = fromStart ? lt : all - lt;
                    if (fromStart) v.DRAW_NSEG(*copy, copy->StartT(), t, BRUSH_GREEN);
                    else v.DRAW_NSEG(*copy, t, copy->EndT(), BRUSH_GREEN);
                    v.DRAW_DISTANCE(PointAtLength(*copy, (fromStart ? 0.0 : lt) + L / 2), L);
                }
            }
        }
    }

    const Ucs* s = ucs.Obj();
    if (opts->snapGridMode == 2 && c && s) {
        const CSys<double>& cs = s->m_csys;
        const double step = opts->snapGridValue;
        V3 l(0.0, 0.0, 0.0);
        cs.CalcPntWorldToCs(l, c->pos);
        // Per axis a: the points from 0 towards the value on axis a, while the other in-plane
        // coordinate lies on the grid; a step that snaps nothing draws nothing.
        for (int a = 0; a < 2; ++a) {
            const int o = 1 - a;
            double snapped = l[o];
            // The failed rounding also covers a step that cannot be used, so the divisions by step
            // below are not reached with it.
            if (!RoundToStep(snapped, step) || !(std::fabs(snapped - l[o]) < tol)) continue;
            const double x = l[a];
            const double sx = x > 0.0 ? step : (x < 0.0 ? -step : 0.0);
            // Counts the steps from 0 up to but not including the value. For x = 12 and step 5, q
            // is 3 and the dots stand at 0, 5 and 10. For x = -12 it is -3, with dots at 0, -5 and
            // -10. The cap on m also keeps the conversion to int in range.
            const double q = x > 0.0 ? std::ceil(x / step) : std::floor(x / step);
            const double m = std::fabs(q) < double(kMaxGridRulerPnts) ? std::fabs(q) : double(kMaxGridRulerPnts);
            // Starts from the point itself, so the dots keep its other two local coordinates and
            // run through it.
            V3 at = l;
            for (int i = 0; i < int(m); ++i) {
                at[a] = i * sx;
                V3 w(0.0, 0.0, 0.0);
                cs.CalcPntCsToWorld(w, at);
                v.DRAW_PNT(w, BRUSHSIZE_0, BRUSH_WHITE);
            }
            at[a] = 0.0;
            V3 w(0.0, 0.0, 0.0);
            cs.CalcPntCsToWorld(w, at);
            v.DRAW_RULER(w, a == 0 ? cs.I : cs.J, 3, BRUSH_WHITE);
        }
    }

    if (!c) return;
    v.DRAW_TEXT_UP(c->pos, 10, comment, BRUSH_GREEN);
    v.DRAW_PNT(c->pos, BRUSHSIZE_0, BRUSH_GREEN);
    for (int k = 0; k < c->refs.m_count; ++k) {
        const int j = c->refs.m_array[k];
        // The rays and the points are refilled by different calls, so an index may lie outside the
        // present list and is skipped.
        if (j < 0 || j >= projRays.Count()) continue;
        const BRay<double>& r = *projRays[j];
        v.DRAW_AXIS(r.origin, r.origin + r.direction, BRUSH_DARK_GREEN);
        v.DRAW_CROSS(r.origin, 8, v.m_view, BRUSH_GREEN);
    }
}
