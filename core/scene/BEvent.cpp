// BEvent: the mouse event's snap bookkeeping, queries, culling, drawing and the passes around the
// geometry snap (SnapConstrain, SnapGeomEdg, SnapUcs, SnapActiveHnd).
#include "core/scene/BEvent.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/StepRound.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/Pol.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/SceneTool.h"
#include "core/scene/Ucs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Plane lengths and cross products not above this count as zero.
constexpr double kMinStep = 1e-10;
// The part of the pixel size that a point may lie off the work plane.
constexpr double kPlaneTolPix = 0.01;
// Legacy snap mode that rounds dragged lengths (2: to the UCS step).
constexpr int kLegacySnapUcs = 2;

// Looked up anew at each call, so a changed option takes effect at once. Null when there is no
// options object or its item has another type; OptInt and OptBool then return their fallback.
const SnapOpt* SnapOptions()
{
    const Opt* opt = g_opt.Obj();
    return opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
}

int OptInt(int position, int fallback)
{
    const SnapOpt* s = SnapOptions();
    const Tag* tag = s ? s->TagValueAt(position) : nullptr;
    return tag ? tag->Int() : fallback;
}

bool OptBool(int position, bool fallback)
{
    const SnapOpt* s = SnapOptions();
    const Tag* tag = s ? s->TagValueAt(position) : nullptr;
    const BoolCell* b = tag ? dynamic_cast<const BoolCell*>(tag->Value()) : nullptr;
    return b ? b->Value() : fallback;
}
}  // namespace

// ---- construction ----

BEvent::BEvent() : m_self(this, kOwnMaster) {}

// Takes over the input only: type, keys, viewport, ray, plane points and down ray. Candidates,
// output, work plane and guides start empty, and m_self is bound to the new object, so handles on
// the source stay with the source.
BEvent::BEvent(const BEvent& other)
    : SHandleObj(),
      m_self(this, kOwnMaster),
      type(other.type),
      keys(other.keys),
      viewport(other.viewport),
      ray(other.ray),
      vptPnt(other.vptPnt),
      vptDownPnt(other.vptDownPnt)
{
    downRay.CopyObj(other.downRay);
}

// Handles on the event read null from here on; the members then go in reverse order: the
// guides, the work plane, the grid and constraint rays, the output, the candidates, the down ray
// and the viewport.
BEvent::~BEvent() { m_self.DetachObj(); }

e_PAxis BEvent::NewPAxis() const { return e_PAxis(Axis()); }

// Folds a missing viewport and any view type outside 0 to 5 into perspective, so callers need no
// range check before they choose between the parallel and the perspective path.
int BEvent::Axis() const
{
    const Viewport* v = viewport.Obj();
    if (!v || v->m_viewType < 0 || v->m_viewType > 5) return Viewport::kPerspective;
    return v->m_viewType;
}

// ---- bookkeeping ----

void BEvent::ResetSnap()
{
    snapPnts.Reset();
    snapOut.ResetObj();
    constrRay.ResetObj();
    gridRayX.ResetObj();
    gridRayY.ResetObj();
    snapCSys.ResetObj();
    helpPnts.m_count = 0;
    helpRays.m_count = 0;
    objPivots.m_count = 0;
    gridI = 0;
    gridJ = 0;
}

// Brings the event in line with its ray and type. The order matters: the ray's origin is adjusted
// first, because the down ray is copied from it and the plane point is computed from it.
void BEvent::RefreshSystem()
{
    const Viewport* v = viewport.Obj();
    // In a parallel view one origin coordinate is set to zero, picked by the view type modulo 3:
    // types 1 and 4 both clear origin[1].
    if (v && v->m_viewType >= 0 && v->m_viewType <= 5) ray.origin[v->m_viewType % 3] = 0.0;
    if (type == MOUSE_UP) downRay.ResetObj();
    if (type == MOUSE_DOWN) downRay.SetObj(new (std::nothrow) BRay<double>(ray));

    Vec2<double> p(0.0, 0.0);
    if (v) v->m_view.IntersectEventCSysCsFast(p, ray, NewPAxis());
    // The type decides what happens to the down point: hover clears it, a press sets it, and a
    // drag keeps it, so that the two points span the drag. The remaining types, such as MOUSE_UP,
    // clear both points.
    switch (type) {
        case MOUSE_HOVER:
            vptPnt = p;
            vptDownPnt = Vec2<double>(0.0, 0.0);
            break;
        case MOUSE_DRAG:
            vptPnt = p;
            break;
        case MOUSE_DOWN:
            vptPnt = p;
            vptDownPnt = p;
            break;
        default:
            vptPnt = Vec2<double>(0.0, 0.0);
            vptDownPnt = Vec2<double>(0.0, 0.0);
            break;
    }
    // Hover and button release leave the snap results as they are.
    if (type == MOUSE_DOWN || type == MOUSE_DRAG) ResetSnap();
}

double BEvent::SnapRadius() const
{
    const Viewport* v = viewport.Obj();
    return v ? double(OptInt(SnapOpt::kSnapPix, 10)) * v->m_pixelSize : 0.0;
}

// Grows the pixel radius with the distance from the eye, so that it covers about the same part of
// the screen. With the eye 100 from the ray's origin and 200 from pnt, 10 pixels of size 0.5 give
// 5 * 200 / 100 = 10.
double BEvent::CalculateSnapThresholdPERSP(const Vec3<double>& pnt, int pixels) const
{
    const Viewport* v = viewport.Obj();
    const double pix = v && v->m_pixelSize > 0.0 ? v->m_pixelSize : kPixNoViewport;
    const double r = double(pixels) * pix;
    if (!v) return r;
    const double toOrigin = (v->m_eye.origin - ray.origin).Length();
    if (!(toOrigin >= kMinEyeDist)) return r;
    return r * ((v->m_eye.origin - pnt).Length() / toOrigin);
}

double BEvent::PlaneTol() const
{
    const Viewport* v = viewport.Obj();
    return v ? v->m_pixelSize * kPlaneTolPix : kPlaneTolNoViewport;
}

// Adds a candidate if it passes the tests, and reports whether the list grew. The pick belongs to
// this method from the call on, whatever the result, so callers must neither keep nor delete it.
bool BEvent::AddSnapPnt(const SSlave<Hnd>& hnd, f_PickMask mask, WrapPick* pick, const Vec3<double>& pnt,
                        const Vec3<double>& norm)
{
    // Frees the pick on the early returns; ExcludeObj below hands it to the new EventPick.
    SObject<WrapPick> owned(pick);
    const Viewport* v = viewport.Obj();
    if (!v) return false;
    const bool persp = Axis() == Viewport::kPerspective;
    const Hnd* h = hnd.Obj();
    const bool csHnd = h && h->IsCsHnd();
    // In perspective a point far off the work plane can still look close to the mouse, so for
    // these handles the distance test on the view plane is not enough.
    if (persp && csHnd) {
        if (const SnapPlane* work = h->WorkUcs()) {
            const CSys<double>& cs = work->CSysC();
            if (std::fabs(ProjectionPntToLineNorm(pnt, cs.origin, cs.K)) > PlaneTol()) return false;
        }
    }
    Vec2<double> q(0.0, 0.0);
    CalcPntVpt(q, pnt);
    const double d = (q - vptPnt).Length();
    // The negated comparison also rejects a NaN distance; a point exactly on the radius is
    // accepted.
    if (!(d <= SnapRadius())) return false;
    const double angle = std::acos(Vec3<double>::AngleCos(norm, ray.direction * -1.0));
    const double depth = persp && !csHnd ? (pnt - v->m_eye.origin).Length() : 0.0;
    EventPick* e = new (std::nothrow) EventPick(mask, owned.ExcludeObj(), pnt, norm, d, angle, depth);
    if (!e) return false;
    const int before = snapPnts.Count();
    snapPnts.Move(e, kGrow);
    return snapPnts.Count() > before;
}

// The strict comparison keeps the lower index on a tie. The result still belongs to snapPnts and
// must not be used after the list is reset; null means there are no candidates.
EventPick* BEvent::CalcBestEPick() const
{
    const int n = snapPnts.Count();
    if (n == 0) return nullptr;
    EventPick* best = snapPnts.ArrayC()[0];
    for (int i = 1; i < n; ++i) {
        EventPick* c = snapPnts.ArrayC()[i];
        if (*c < *best) best = c;
    }
    return best;
}

void BEvent::RefreshSnapOut()
{
    snapOut.ResetObj();
    const EventPick* best = CalcBestEPick();
    if (!best) return;
    snapOut.SetObj(best->Clone());
    if (!(best->mask & PICK_GRID)) {
        gridI = 0;
        gridJ = 0;
        return;
    }
    // gridRayX is the grid line of constant y, which gridJ counts; gridRayY is the line that gridI
    // counts. A point off a line loses that line's index: an edge crossing on gridRayY alone keeps
    // gridI and drops gridJ, while the crossing of both rays keeps both.
    if (gridRayX && gridRayX->Dist3D(best->pnt) > kOnRay) gridJ = 0;
    if (gridRayY && gridRayY->Dist3D(best->pnt) > kOnRay) gridI = 0;
}

EventPick* BEvent::CalcPlatfEPick() const
{
    const Viewport* v = viewport.Obj();
    const Vec3<double> n = v ? v->m_view.K : Vec3<double>(0.0, 0.0, 0.0);
    return new (std::nothrow) EventPick(PICK_HOST, nullptr, SnapPlatfPnt(), n, 0.0, 0.0, 0.0);
}

void BEvent::SnapLenght(double& len) const
{
    SysIO* s = sys.ObjDefer();
    if (s && s->HostBuild() == SysIO::HostBuild_LightWave) {
        const OPTIONS* o = options.Obj();
        // Without a record the defaults hold: mode 1 leaves the length to the host.
        if (o && o->snapOptions.snapGridMode == kLegacySnapUcs) RoundToStep(len, o->snapOptions.snapGridValue);
        // This host build ends here whether or not the length was rounded, so neither the grid
        // unit nor SnapPlatfLenght applies to it.
        return;
    }
    if (OptBool(SnapOpt::kGrid, false)) {
        RoundToStep(len, ViewportGridUnitOption());
        return;
    }
    SnapPlatfLenght(len);
}

// ---- queries ----

bool BEvent::IsUcsHit(const SSlave<Hnd>& hnd) const
{
    const Hnd* h = hnd.Obj();
    if (!h || h->IsCsHnd()) return true;
    const int mode = OptInt(SnapOpt::kMode, 1);
    // Modes 1 and 2 are "Auto" and "Fix". With mode 0 a handle without IsCsHnd ignores the UCS;
    // with no options the fallback 1 counts as a hit.
    return mode == 1 || mode == 2;
}

bool BEvent::IsSPntUcsLimited(const SSlave<Hnd>& hnd) const
{
    const Hnd* h = hnd.Obj();
    return viewport.Obj() && Axis() == Viewport::kPerspective && h && h->IsCsHnd();
}

bool BEvent::IsPntSnapVpt(const Vec2<double>& p) const { return (p - vptPnt).Length() <= SnapRadius(); }

bool BEvent::IsWithinSnap(const Vec3<double>& pnt) const
{
    Vec2<double> q(0.0, 0.0);
    CalcPntVpt(q, pnt);
    return IsPntSnapVpt(q);
}

void BEvent::CalcPntVpt(Vec2<double>& out, const Vec3<double>& pnt) const
{
    const Viewport* v = viewport.Obj();
    // out stays as it was, so callers have to give it a value first.
    if (!v) return;
    const int t = Axis();
    if (t == Viewport::kPerspective) {
        CalcPerspPntVpt(out, pnt);
        return;
    }
    const Vec3<double>& o = v->m_view.origin;
    out.x = Viewport::xpsign[t] * (pnt[Viewport::xpaxis[t]] - o[Viewport::xpaxis[t]]);
    out.y = Viewport::ypsign[t] * (pnt[Viewport::ypaxis[t]] - o[Viewport::ypaxis[t]]);
}

void BEvent::CalcPerspPntVpt(Vec2<double>& out, const Vec3<double>& pnt) const
{
    const Viewport* v = viewport.Obj();
    if (!v) return;
    const BRay<double> r(v->m_eye.origin, pnt - v->m_eye.origin);
    // A point in the eye's own plane has no crossing: its plane coordinates stand in.
    if (r.direction.Dot(v->m_view.K) == 0.0) {
        v->m_view.CalcPntWorldToCs(out, pnt);
        return;
    }
    v->m_view.IntersectPerspEventCSysCsFast(out, r);
}

// ---- culling ----

bool BEvent::IsIntersectBubble(const BBubble<double>& b, double tol2) const
{
    // Tests the line through the eye along the ray against the sphere and, if it misses, lets a
    // near miss count. tol2 is a squared distance on the view plane.
    const Viewport* v = viewport.Obj();
    const Vec3<double> eye = v ? v->m_eye.origin : ray.origin;
    Vec3<double> q;
    ProjectionPntToLineNorm(q, b.center, eye, ray.direction);
    const Vec3<double> d = q - b.center;
    const double d2 = d.Dot(d);
    if (d2 <= b.radius2) return true;
    if (!v || !(tol2 > 0.0) || !(b.radius > 0.0)) return false;
    const Vec3<double> s = b.center + d * (b.radius / std::sqrt(d2));
    Vec2<double> p(0.0, 0.0);
    CalcPerspPntVpt(p, s);
    const Vec2<double> w = p - vptPnt;
    return w.Dot(w) <= tol2;
}

bool BEvent::IsIntersectBox(const BBox<double, false>& box, double tol) const
{
    const int t = Axis();
    const int cx = xpaxis[t], cy = ypaxis[t];
    const double x = ray.origin[cx], y = ray.origin[cy];
    return x >= box.min[cx] - tol && x <= box.max[cx] + tol && y >= box.min[cy] - tol && y <= box.max[cy] + tol;
}

bool BEvent::IsIntersectBox2D(const BBox2D<double, false>& box, double tol) const
{
    const int t = Axis();
    // The box's x and y are compared with world coordinates picked by the view, so the box must be
    // stored in those axes, without the view's signs.
    const double x = ray.origin[xpaxis[t]], y = ray.origin[ypaxis[t]];
    return x >= box.min.x - tol && x <= box.max.x + tol && y >= box.min.y - tol && y <= box.max.y + tol;
}

// ---- drawing ----

void BEvent::Draw(Viewport& v) const
{
    for (int i = 0; i < helpRays.m_count; ++i) v.DRAW_HAXIS_SCR(helpRays.m_array[i], BRUSH_GREY);
    for (int i = 0; i < helpPnts.m_count; ++i) v.DRAW_PNT(helpPnts.m_array[i], BRUSHSIZE_1, BRUSH_GREY);
    if (snapOut) snapOut->Draw(v);
}

// ---- passes around the geometry snap ----

namespace {
bool IsEdgeOn(const Viewport* v, const CSys<double>& cs) { return v && v->CalcAlignment(cs) == 0; }

// Ruler divisions below 1 (an options file may hold 0) count as 1.
int RulerDivisions() { return std::max(1, OptInt(SnapOpt::kRulDiv, 2)); }

// A system on the polygon of a pick from its first, second and last corners, in world space.
bool PolCSys(CSys<double>& out, const WrapPick& pick)
{
    const Pol* pol = pick.PolP();
    if (!pol || !pol->pnts || pol->Count() < 3) return false;
    const VectorArray<Vec3<double>, double>& pos = pol->pnts->pos;
    const int* c = pol->chain.m_array;
    const int n = pol->Count();
    // Checks just the three corners that are used; of five corners these are entries 0, 1 and 4.
    for (int k : {0, 1, n - 1})
        if (c[k] < 0 || c[k] >= pos.m_count) return false;
    out.AllocPol(pos.m_array[c[0]], pos.m_array[c[1]], pos.m_array[c[n - 1]]);
    if (pick.m_cs) pick.m_cs->CalcCSysCsToWorld(out);
    return true;
}

struct Seg2 {
    // d is the full way from start to end, not a unit vector, so parameters 0 to 1 cover the
    // segment.
    Vec2<double> p, d;
};
}  // namespace

WrapPick* BEvent::DerivedPick(const EventPick& src)
{
    WrapPick* p = src.wrapPick ? src.wrapPick->Clone() : nullptr;
    // The new point is not where the source pick hit its edge, so the clone's edge parameter is
    // set to -1, outside the range 0 to 1. The caller owns the clone; a source without a pick
    // gives null.
    if (p) p->SetEdgT(-1.0);
    return p;
}

void BEvent::Offer(const SSlave<Hnd>& hnd, f_PickMask mask, const EventPick& src, const Vec3<double>& p)
{
    AddSnapPnt(hnd, mask, DerivedPick(src), p, src.norm);
}

// Fills snapCSys, constrRay and the grid rays, which SnapGeomEdg reads, so it must run before that
// pass. The constraint's point is tried first, then its ray; the grid comes last, as it depends on
// whether a ray was found.
void BEvent::SnapConstrain(const SSlave<Hnd>& hnd, const SnapPlane& ucs)
{
    const Hnd* h = hnd.Obj();
    if (!h) return;
    const Viewport* v = viewport.Obj();
    const CSys<double>& ucsCs = ucs.CSysC();
    if (h->IsCsHnd() && IsEdgeOn(v, ucsCs)) return;
    const bool ucsHit = IsUcsHit(hnd);
    if (ucsHit) snapCSys.SetObj(new (std::nothrow) CSys<double>(ucsCs));

    const Constr* c = h->m_constr.Obj();
    const bool ctrl = (keys & kKeyCtrl) != 0;
    if (c) {
        // A polygon under both the neighbour's and this handle's placement gives the work plane.
        SObject<WrapPick> shared;
        auto sharedPlane = [&](const SSlave<Hnd>& other) {
            if (!other || !other->m_pick || !h->m_pick) return false;
            shared.SetObj(EventPick::CalcSharedPol(*other->m_pick, *h->m_pick));
            CSys<double> cs;
            if (!shared || !shared->IsPol() || !PolCSys(cs, *shared)) {
                // Dropped so that a shared pick without a usable plane is not handed to a
                // candidate later.
                shared.ResetObj();
                return false;
            }
            snapCSys.SetObj(new (std::nothrow) CSys<double>(cs));
            return bool(snapCSys);
        };

        const Vec3<double>* p = nullptr;
        f_PickMask mask = PICK_CONSTR_PNT;
        const SSlave<Hnd> prev = c->Prev(), next = c->Next();
        if (snapCSys) {
            p = c->CalcPoint(ray, ctrl, *snapCSys);
        } else if (prev && next && prev->m_pick && next->m_pick && sharedPlane(prev)) {
            p = c->CalcPoint(ray, ctrl, *snapCSys);
            mask |= PICK_POL;
        }
        if (p) {
            const Vec3<double> q = *p;
            AddSnapPnt(hnd, mask, shared.ExcludeObj(), q, snapCSys->K);
            for (const SSlave<Hnd>* end : {&prev, &next}) {
                if (!*end) continue;
                Vec3<double> d = q - (*end)->m_pos;
                if (!d.Normalize()) d = Vec3<double>(0.0, 0.0, 0.0);
                helpRays.Add(BRay<double>((*end)->m_pos, d), kGrow);
            }
            helpPnts.Add(q, kGrow);
        } else {
            const BRay<double>* r = nullptr;
            mask = PICK_CONSTR_RAY;
            // snapCSys may be the plane shared with the previous handle here, if CalcPoint found
            // no point on it. The mask was set anew, so the candidate then carries neither
            // PICK_POL nor the shared pick.
            if (snapCSys) {
                r = c->CalcRay(ray, ctrl, *snapCSys);
            } else if (c->IsPivot() && sharedPlane(c->PivotHnd())) {
                r = c->CalcRay(ray, ctrl, *snapCSys);
                mask |= PICK_POL;
            }
            if (r) {
                const BRay<double> cr = *r;
                const double t = cr.ProjectRayToRay(ray);
                // A constraint ray seen end-on has no nearest point.
                if (std::isfinite(t) && t != std::numeric_limits<double>::max())
                    AddSnapPnt(hnd, mask, mask & PICK_POL ? shared.ExcludeObj() : nullptr, cr.origin + cr.direction * t,
                               snapCSys->K);
                // Kept even when no candidate was added: the grid part below and SnapGeomEdg cut
                // this ray with grid lines and edges.
                constrRay.SetObj(new (std::nothrow) BRay<double>(cr));
                helpRays.Add(cr, kGrow);
            }
        }
    }

    if (!ucsHit || !OptBool(SnapOpt::kGrid, false)) return;
    const int axis = Axis();
    if (constrRay) {
        const BRay<double>& cr = *constrRay;
        const double t0 = cr.ProjectRayToRay(ray);
        if (!std::isfinite(t0) || t0 == std::numeric_limits<double>::max()) return;
        Vec3<double> g;
        const Vec2<int> ij =
            ucs.ProjectEventToGrid(g, BRay<double>(cr.origin + cr.direction * t0, ray.direction), axis);
        gridI = ij.x;
        gridJ = ij.y;
        const double tA = cr.IntersectRayPlane(BRay<double>(g, ucsCs.I));
        const double tB = cr.IntersectRayPlane(BRay<double>(g, ucsCs.J));
        if (std::fabs(tB - t0) <= std::fabs(tA - t0)) {
            AddSnapPnt(hnd, PICK_CONSTR_RAY | PICK_GRID, nullptr, cr.origin + cr.direction * tB, ucsCs.K);
            gridI = 0;
        } else {
            AddSnapPnt(hnd, PICK_CONSTR_RAY | PICK_GRID, nullptr, cr.origin + cr.direction * tA, ucsCs.K);
            gridJ = 0;
        }
        return;
    }
    Vec2<double> g(0.0, 0.0);
    const Vec2<int> ij = ucs.ProjectEventToGridCS(g, ray, axis);
    gridI = ij.x;
    gridJ = ij.y;
    Vec3<double> o;
    ucsCs.CalcPntCsToWorld(o, g.x, 0.0, 0.0);
    // Each ray starts on an axis and points towards the grid point. For g = (30, -20) gridRayY
    // runs from (30, 0) along -J and gridRayX from (0, -20) along I, and they cross at g.
    gridRayY.SetObj(new (std::nothrow) BRay<double>(o, g.y > 0.0 ? ucsCs.J : ucsCs.J * -1.0));
    ucsCs.CalcPntCsToWorld(o, 0.0, g.y, 0.0);
    gridRayX.SetObj(new (std::nothrow) BRay<double>(o, g.x > 0.0 ? ucsCs.I : ucsCs.I * -1.0));
}

// Cuts a guide with an edge as both appear on the work plane. a and b are the edge's ends in
// snapCSys coordinates; the guide is carried there along the mouse ray. True means that a crossing
// exists on the edge, even if AddSnapPnt then rejects it.
bool BEvent::SnapGeomEdgRay(const BRay<double>& guide, f_PickMask mask, const EventPick& edge, const Vec2<double>& a,
                            const Vec2<double>& b, const SSlave<Hnd>& hnd)
{
    if (!snapCSys) return false;
    const int axis = Axis();
    Vec2<double> q0(0.0, 0.0), q1(0.0, 0.0);
    snapCSys->IntersectEventCSysCsFast(q0, BRay<double>(guide.origin, ray.direction), axis);
    snapCSys->IntersectEventCSysCsFast(q1, BRay<double>(guide.origin + guide.direction, ray.direction), axis);
    if (std::fabs(q1.x - q0.x) <= kMinStep && std::fabs(q1.y - q0.y) <= kMinStep) return false;
    const Vec2<double> d = q1 - q0, e = b - a;
    const double det = e.y * d.x - e.x * d.y;
    if (std::fabs(det) < kMinStep) return false;
    const Vec2<double> w = q0 - a;
    // Solves q0 + u * d = a + s * e for s. With a = (0, 0), b = (4, 0), q0 = (1, -2) and d = (0,
    // 1), det is -4 and s is -1 / -4 = 0.25, the point (1, 0). u is not limited, so the guide also
    // counts behind its origin.
    const double s = (d.x * w.y - d.y * w.x) / det;
    if (s < 0.0 || s > 1.0) return false;
    Vec3<double> x;
    snapCSys->CalcPntCsToWorld(x, a.x + s * e.x, a.y + s * e.y, 0.0);
    AddSnapPnt(hnd, mask | edge.mask, DerivedPick(edge), x, edge.norm);
    return true;
}

// Derives further candidates from the edges and polygons already in snapPnts, such as guide
// crossings, perpendicular feet, centres and ruler marks. It works on the plane and rays that
// SnapConstrain left.
void BEvent::SnapGeomEdg(const SSlave<Hnd>& hnd, const SnapPlane& ucs)
{
    const Hnd* h = hnd.Obj();
    if (!h) return;
    const Viewport* v = viewport.Obj();
    if (IsUcsHit(hnd) && snapCSys && IsEdgeOn(v, *snapCSys)) return;
    const bool persp = Axis() == Viewport::kPerspective;
    const double tol = PlaneTol();
    const bool optInt = OptBool(SnapOpt::kInt, false), optPerp = OptBool(SnapOpt::kPerp, false);
    const bool optCent = OptBool(SnapOpt::kCent, false), optRul = OptBool(SnapOpt::kRul, false);
    const bool optSurf = OptBool(SnapOpt::kSurf, true), optGrid = OptBool(SnapOpt::kGrid, false);
    const Constr* constr = h->m_constr.Obj();
    const bool pivot = optPerp && constr && constr->IsPivot();
    const bool keepSegs = optInt && h->IsCsHnd() && snapCSys;
    DynamicArray<Seg2> segs;

    // Running down from the old count keeps candidates added at the end during the pass from being
    // processed themselves.
    for (int i = snapPnts.Count() - 1; i >= 0; --i) {
        // Candidates are held by pointer: later additions never move this one.
        EventPick& c = *snapPnts[i];
        if (!c.wrapPick) continue;
        if (c.wrapPick->IsEdg()) {
            Vec3<double> A, B;
            if (!c.wrapPick->CalcEdgPnt(A, B)) continue;
            Vec2<double> a(0.0, 0.0), b(0.0, 0.0);
            if (snapCSys) {
                Vec3<double> al, bl;
                snapCSys->CalcPntWorldToCs(al, A);
                snapCSys->CalcPntWorldToCs(bl, B);
                // Drops the whole edge in perspective, so it gives no perpendicular, centre or
                // ruler point either.
                if (persp && (std::fabs(al.z) > tol || std::fabs(bl.z) > tol)) continue;
                a = Vec2<double>(al.x, al.y);
                b = Vec2<double>(bl.x, bl.y);
                if (keepSegs) segs.Add(Seg2{a, b - a}, kGrow);
                // A constraint ray replaces the grid rays; otherwise grid crossings off the
                // constraint could be offered.
                if (!constrRay) {
                    if (gridRayX) SnapGeomEdgRay(*gridRayX, PICK_GRID, c, a, b, hnd);
                    if (gridRayY) SnapGeomEdgRay(*gridRayY, PICK_GRID, c, a, b, hnd);
                } else {
                    SnapGeomEdgRay(*constrRay, PICK_CONSTR_RAY, c, a, b, hnd);
                }
            }
            if (pivot) {
                const Vec3<double> P = constr->Pivot();
                Vec3<double> pl(0.0, 0.0, 0.0);
                if (snapCSys) snapCSys->CalcPntWorldToCs(pl, P);
                if (snapCSys && std::fabs(pl.z) < tol) {
                    const Vec2<double> e = b - a;
                    const double l2 = e.Dot(e);
                    // A zero-length edge gets -1 and so fails the range test. Otherwise s marks
                    // the foot of the perpendicular: from (3, 4) onto the edge (0, 0) to (10, 0)
                    // it is 30 / 100 = 0.3, the point (3, 0).
                    const double s = l2 > 0.0 ? (Vec2<double>(pl.x, pl.y) - a).Dot(e) / l2 : -1.0;
                    if (s >= 0.0 && s <= 1.0) {
                        Vec3<double> f;
                        snapCSys->CalcPntCsToWorld(f, a.x + s * e.x, a.y + s * e.y, 0.0);
                        if (IsWithinSnap(f)) Offer(hnd, c.mask | PICK_PERP, c, f);
                    }
                } else {
                    const Vec3<double> e = B - A;
                    const double l2 = e.Dot(e);
                    const double s = l2 > 0.0 ? (P - A).Dot(e) / l2 : -1.0;
                    const Vec3<double> f = A + e * s;
                    if (s >= 0.0 && s <= 1.0 && IsWithinSnap(f)) Offer(hnd, c.mask | PICK_PERP, c, f);
                }
            }
            if (optCent) {
                const Vec3<double> m = (A + B) * 0.5;
                helpPnts.Add(m, kGrow);
                if (IsWithinSnap(m)) Offer(hnd, c.mask | PICK_CENT, c, m);
            }
            if (optRul) {
                const int n = RulerDivisions();
                const double step = 1.0 / n;
                const Vec3<double> e = B - A;
                bool atEnd = false;
                // n parts have n + 1 marks, ends included: 4 parts of an edge of length 8 put them
                // at 0, 2, 4, 6 and 8.
                for (int k = 0; k <= n; ++k) {
                    const Vec3<double> p = A + e * (k * step);
                    if (!IsWithinSnap(p)) continue;
                    Offer(hnd, c.mask | PICK_RUL, c, p);
                    atEnd = atEnd || k == 0 || k == n;
                }
                if (!atEnd)
                    for (int k = 0; k <= n; ++k) helpPnts.Add(A + e * (k * step), kGrow);
            }
            continue;
        }
        if (!c.wrapPick->IsPol() || !optSurf) continue;
        if (optCent) {
            if (const Pol* pol = c.wrapPick->PolP()) {
                Vec3<double> m;
                pol->CalculatePolCenter(m);
                // The source is passed as a copy, because m is also the output.
                if (c.wrapPick->m_cs) c.wrapPick->m_cs->CalcPntCsToWorld(m, Vec3<double>(m));
                helpPnts.Add(m, kGrow);
                if (IsWithinSnap(m)) AddSnapPnt(hnd, c.mask | PICK_CENT, c.wrapPick->Clone(), m, c.norm);
            }
        }
        if (optGrid && ucs.IsEqualPick(c)) {
            // Moves this candidate onto the grid instead of adding another; its distance, angle
            // and depth stay those of the original hit.
            const Vec2<int> ij = ucs.ProjectEventToGrid(c.pnt, ray, Axis());
            gridI = ij.x;
            gridJ = ij.y;
            c.mask |= PICK_GRID;
        }
    }

    if (!optInt || !snapCSys) return;
    for (int i = 0; i < segs.m_count; ++i) {
        for (int j = i + 1; j < segs.m_count; ++j) {
            double t1 = 0.0, t2 = 0.0;
            const Seg2& p = segs.m_array[i];
            const Seg2& q = segs.m_array[j];
            if (!Vec2<double>::IntSlope(t1, p.p, p.d, t2, q.p, q.d)) continue;
            // The limits are excluded, so two edges that merely share a corner give no
            // intersection.
            if (!(t1 > 0.0 && t1 < 1.0 && t2 > 0.0 && t2 < 1.0)) continue;
            Vec3<double> x;
            snapCSys->CalcPntCsToWorld(x, p.p.x + t1 * p.d.x, p.p.y + t1 * p.d.y, 0.0);
            AddSnapPnt(hnd, PICK_INT, nullptr, x, snapCSys->K);
        }
    }
}

// The fallback pass: it adds a point on the UCS only while there are no candidates, so it belongs
// after the passes that look for them.
void BEvent::SnapUcs(const SSlave<Hnd>& hnd, const SnapPlane& ucs)
{
    if (!IsUcsHit(hnd) || snapPnts.Count() > 0) return;
    const CSys<double>& cs = ucs.CSysC();
    if (IsEdgeOn(viewport.Obj(), cs)) return;
    Vec3<double> p;
    f_PickMask mask = PICK_UCS;
    if (OptBool(SnapOpt::kGrid, false)) {
        const Vec2<int> ij = ucs.ProjectEventToGrid(p, ray, Axis());
        gridI = ij.x;
        gridJ = ij.y;
        mask |= PICK_GRID;
    } else {
        ucs.ProjectEventToCSys(p, ray, Axis());
    }
    // Added directly rather than through AddSnapPnt, so no snap radius applies: the grid point
    // counts however far it is from the mouse.
    EventPick* e = new (std::nothrow) EventPick(mask, nullptr, p, cs.K, 0.0, 0.0, 0.0);
    if (e) snapPnts.Move(e, kGrow);
}

void BEvent::SnapActiveHnd(SceneTool& tool) const
{
    const Ucs* ucs = tool.WorkUcsC();
    const Viewport* v = viewport.Obj();
    const e_Alignment align = e_Alignment(v && ucs ? v->CalcAlignment(ucs->CSysC()) : ALIGN_OTHER);
    Hnd::CalcSnapToHnd(tool.m_activeHnd, tool.m_hnds, *this, align);
    // A second attempt, made only if the first left no active handle; it needs a UCS.
    if (!tool.m_activeHnd && ucs) Hnd::CalcSnapToNearest(tool.m_activeHnd, tool.m_hnds, *this, *ucs);
}
