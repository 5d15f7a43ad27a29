#include "core/scene/BEvent.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/Pol.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"

#include <climits>
#include <cmath>

namespace {
// Snapping steps not above this leave the value as it was.
constexpr double kMinStep = 1e-10;
// The part of the pixel size that a point may lie off the work plane.
constexpr double kPlaneTolPix = 0.01;
// Legacy snap mode that rounds dragged lengths (2: to the UCS step).
constexpr int kLegacySnapUcs = 2;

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

// len rounded to whole steps (halves away from zero); unchanged for a step not above 1e-10 or
// a count beyond the 32-bit range.
void RoundToStep(double& len, double step)
{
    if (!(step > kMinStep)) return;
    const double q = std::round(len / step);
    if (!(q >= double(INT_MIN) && q <= double(INT_MAX))) return;
    len = double(int(q)) * step;
}
}  // namespace

// ---- construction ----

BEvent::BEvent() : m_self(this, kOwnMaster) {}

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
    gridI = 0;
    gridJ = 0;
}

void BEvent::RefreshSystem()
{
    const Viewport* v = viewport.Obj();
    if (v && v->m_viewType >= 0 && v->m_viewType <= 5) ray.origin[v->m_viewType % 3] = 0.0;
    if (type == MOUSE_UP) downRay.ResetObj();
    if (type == MOUSE_DOWN) downRay.SetObj(new (std::nothrow) BRay<double>(ray));

    Vec2<double> p(0.0, 0.0);
    if (v) v->m_view.IntersectEventCSysCsFast(p, ray, NewPAxis());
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
    if (type == MOUSE_DOWN || type == MOUSE_DRAG) ResetSnap();
}

double BEvent::SnapRadius() const
{
    const Viewport* v = viewport.Obj();
    return v ? double(OptInt(SnapOpt::kSnapPix, 10)) * v->m_pixelSize : 0.0;
}

double BEvent::PlaneTol() const
{
    const Viewport* v = viewport.Obj();
    return v ? v->m_pixelSize * kPlaneTolPix : kPlaneTolNoViewport;
}

bool BEvent::AddSnapPnt(const SSlave<Hnd>& hnd, f_PickMask mask, WrapPick* pick, const Vec3<double>& pnt,
                        const Vec3<double>& norm)
{
    SObject<WrapPick> owned(pick);
    const Viewport* v = viewport.Obj();
    if (!v) return false;
    const bool persp = Axis() == Viewport::kPerspective;
    const Hnd* h = hnd.Obj();
    const bool csHnd = h && h->IsCsHnd();
    if (persp && csHnd) {
        if (const SnapPlane* work = h->WorkUcs()) {
            const CSys<double>& cs = work->CSysC();
            if (std::fabs(ProjectionPntToLineNorm(pnt, cs.origin, cs.K)) > PlaneTol()) return false;
        }
    }
    Vec2<double> q(0.0, 0.0);
    CalcPntVpt(q, pnt);
    const double d = (q - vptPnt).Length();
    if (!(d <= SnapRadius())) return false;
    const double angle = std::acos(Vec3<double>::AngleCos(norm, ray.direction * -1.0));
    const double depth = persp && !csHnd ? (pnt - v->m_eye.origin).Length() : 0.0;
    EventPick* e = new (std::nothrow) EventPick(mask, owned.ExcludeObj(), pnt, norm, d, angle, depth);
    if (!e) return false;
    const int before = snapPnts.Count();
    snapPnts.Move(e, kGrow);
    return snapPnts.Count() > before;
}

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
