// The frame, depth and ray handles of the construction tools: their moves, drawings and the
// closest points of two lines.
#include "core/tools/CsHnd.h"

#include "core/cell/model/Tag.h"
#include "core/curves/NurbsCurve.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Pol.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/scene/BEvent.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsTool.h"

#include <cfloat>
#include <cmath>

namespace {

// Moves and draws the handles by which a construction tool's frame, depth and distances are
// dragged. Most of them work through the tool they share: the origin handle shifts the work UCS
// and its fellow handles, frame handles report a new origin or normal to the tool, and the depth
// handle sits at the pivot plus the depth along the tool's axis. The ray handle has a ray of its
// own, set once from the picked geometry, and its place follows from its value. Sizes of the drawn
// symbols are pixel counts turned into world lengths at the handle.
bool IsPerspective(const Viewport* v) { return !v || v->m_viewType < 0 || v->m_viewType > 5; }

// The world length of one pixel at p: the viewport's pixel size, scaled in perspective views.
double PixAt(const Viewport& v, const Vec3<double>& p)
{
    double s = v.m_pixelSize;
    if (IsPerspective(&v)) v.CalcObjPixScale(s, p);
    return s;
}

Vec3<double> UnitOr0(const Vec3<double>& d)
{
    Vec3<double> u = d;
    // A direction without length becomes the zero vector, so symbol strokes built on it shrink to
    // a point.
    if (!u.Normalize()) return {0.0, 0.0, 0.0};
    return u;
}

// The handle area's diagonal on the work plane, lifted by lift along its Z axis; false without a
// work UCS or an area.
bool AreaDiagonal(const CsTool& tool, double lift, Vec3<double>& a, Vec3<double>& b)
{
    const Ucs* u = tool.WorkUcsC();
    BBox2D<double, false> area;
    if (!u || !tool.CalcHndArea(area)) return false;
    const CSys<double>& cs = u->CSysC();
    cs.CalcPntCsToWorld(a, area.min.x, area.min.y, 0.0);
    cs.CalcPntCsToWorld(b, area.max.x, area.max.y, 0.0);
    a += cs.K * lift;
    b += cs.K * lift;
    return true;
}

// Null covers both an empty slot and a handle that is gone, so callers need one test.
Hnd* HndAt(const CsTool& tool, int i) { return tool.m_hnds[i] ? tool.m_hnds[i]->Obj() : nullptr; }

}  // namespace

// Finds s and t so that p + u*s and q + v*t are the closest points, from the rule that the segment
// between them is perpendicular to both lines. With p = (0,0,0), u = (1,0,0), q = (3,5,2), v =
// (0,1,0): uw = 3, vw = 5, uv = 0 and d = 1, so s = 3 and t = -5, the points (3,0,0) and (3,0,2).
// The parameters count lengths of u and v, which need not be unit vectors.
bool MinDistLineLine(double& s, double& t, const Vec3<double>& p, const Vec3<double>& u, const Vec3<double>& q,
                     const Vec3<double>& v)
{
    const Vec3<double> w = q - p;
    const double uu = u.Dot(u), vv = v.Dot(v), uv = u.Dot(v), uw = u.Dot(w), vw = v.Dot(w);
    const double d = uu * vv - uv * uv;
    // Also false for a zero direction, where both sides are 0.
    if (!(d > 1e-12 * uu * vv)) return false;
    s = (vv * uw - uv * vw) / d;
    t = (uw * uv - uu * vw) / d;
    return true;
}

// ---- OriginHnd ----

void OriginHnd::MoveHnd(const BEvent& event)
{
    Ucs* u = m_tool->WorkUcsM();
    if (!u) return;
    const Viewport* v = event.viewport.Obj();
    if (v && v->IsUcsTop(u->CSysC())) return;
    const Vec3<double> z = u->CSysC().K;
    double h = ProjectionPntToLineNorm(event.CalcSnapOut(), u->CSysC().origin, z);
    event.SnapLenght(h);
    // Snapping can bring the step to 0; then nothing is moved or marked dirty.
    if (h == 0.0) return;
    const Vec3<double> o = z * h;
    for (int i = 0; i < m_tool->m_hnds.Count(); ++i) {
        Hnd* hnd = HndAt(*m_tool, i);
        if (!hnd) continue;
        if (hnd->IsDepthHnd()) {
            double value = 0.0;
            // The depth is counted from the plane that moves, so it gives up what the plane gains:
            // at depth 5, a rise of 2 leaves 3 and the handle stays where it was in the world.
            if (hnd->m_val.Value(value)) hnd->SetValue(value - h);
            continue;
        }
        hnd->m_pos += o;
        hnd->m_downPos = hnd->m_pos;
    }
    // The next event measures from this new origin, so h is the step still to go and not the whole
    // drag.
    u->m_csys.origin += o;
    // The frame was written directly into the UCS, so the tag has to be marked by hand.
    if (Tag* t = m_tool->TagValueAt(CsTool::kToolRayCs)) t->Dirty();
}

void OriginHnd::Draw(Viewport& v)
{
    const Ucs* u = m_tool->WorkUcsC();
    // Drawn only when the work plane is seen edge-on, as a line along it; the frame handles skip
    // that view.
    if (!m_enabled || !u || v.CalcAlignment(u->CSysC()) != ALIGN_EDGE) return;
    Vec3<double> a, b;
    if (AreaDiagonal(*m_tool, 0.0, a, b)) v.DRAW_LINE(a, b, BRUSH_GREEN);
}

// ---- CsHnd ----

const SnapPlane* CsHnd::WorkUcs() const { return m_tool->WorkUcsC(); }

void CsHnd::MoveHnd(const BEvent& event)
{
    // Taken before the base call, which may change m_pos; the other handles need the full step.
    const Vec3<double> d = event.CalcSnapOut() - m_pos;
    Hnd::MoveHnd(event);
    const int n = m_tool->m_hnds.Count();
    if (m_type & (kPivot | kMoveAll)) {
        for (int i = 0; i < n; ++i) {
            Hnd* h = HndAt(*m_tool, i);
            if (!h) continue;
            // This handle was already moved by the base call. The shift comes before the pivot
            // test below, so the tool receives the pivot's new position.
            if (h != this) h->m_pos += d;
            if (h->IsCsHnd() && h->IsPivot()) m_tool->ToolCSysOriginModif(h->m_pos);
        }
        return;
    }
    if (m_type & kDirStart) {
        for (int i = 0; i < n; ++i) {
            const Hnd* h = HndAt(*m_tool, i);
            if (h && (uint32_t(h->GetCsHndType()) & kDirEnd)) {
                // The normal runs from the start handle to the end handle, whichever is dragged:
                // start (0,0,0) and end (0,0,2) give (0,0,1).
                m_tool->ToolCSysINormModif(UnitOr0(h->m_pos - m_pos));
                return;
            }
        }
        return;
    }
    if (m_type & kDirEnd) {
        for (int i = 0; i < n; ++i) {
            const Hnd* h = HndAt(*m_tool, i);
            if (!h || !(uint32_t(h->GetCsHndType()) & kDirStart)) continue;
            const Vec3<double> diff = m_pos - h->m_pos;
            // Handles that coincide within kSamePos on all three axes give no direction, so the
            // tool keeps its normal.
            if (std::fabs(diff.x) > kSamePos || std::fabs(diff.y) > kSamePos || std::fabs(diff.z) > kSamePos)
                m_tool->ToolCSysINormModif(UnitOr0(diff));
            return;
        }
    }
}

void CsHnd::Draw(Viewport& v)
{
    CSys<double> f;
    if (!m_enabled || !m_tool->CalcToolCSys(f) || v.CalcAlignment(f) == ALIGN_EDGE) return;
    const double s = PixAt(v, m_pos);
    const Vec3<double> x = UnitOr0(f.I), y = UnitOr0(f.J);
    const Vec3<double>& p = m_pos;
    // The flags are tried in this order and the first match decides the symbol; a handle with none
    // of them is drawn as a point.
    if (m_type & kCross) {
        v.DRAW_LINE(p + x * (8 * s), p - x * (8 * s), BRUSH_GREEN);
        v.DRAW_LINE(p + y * (8 * s), p - y * (8 * s), BRUSH_GREEN);
    } else if (m_type & (kDoubleX | kDoubleY)) {
        const bool alongX = (m_type & kDoubleX) != 0;
        const Vec3<double>& a = alongX ? x : y;
        const Vec3<double>& b = alongX ? y : x;
        // Two parallel strokes, 16 pixels long and 3 pixels apart.
        v.DRAW_LINE(p + a * (8 * s) + b * (1.5 * s), p - a * (8 * s) + b * (1.5 * s), BRUSH_GREEN);
        v.DRAW_LINE(p + a * (8 * s) - b * (1.5 * s), p - a * (8 * s) - b * (1.5 * s), BRUSH_GREEN);
    } else if (m_type & kLineY) {
        v.DRAW_LINE(p + y * (6 * s), p - y * (6 * s), BRUSH_GREEN);
    } else if (m_type & kLineX) {
        v.DRAW_LINE(p + x * (6 * s), p - x * (6 * s), BRUSH_GREEN);
    } else {
        v.DRAW_PNT(p, BRUSHSIZE_2, BRUSH_GREEN);
    }
}

// ---- DepthHnd ----

DepthHnd::DepthHnd(const Vec3<double>& pos, CsTool& tool) : Hnd(pos, 1), m_tool(&tool)
{
    // The handle edits the tool's own depth tag, so there is no second copy of the depth to keep
    // in step.
    m_val.m_valTag = tool.DepthTagP();
}

double DepthHnd::Value() const
{
    double value = 0.0;
    return m_val.Value(value) ? value : 0.0;
}

void DepthHnd::RefreshPos()
{
    CSys<double> f;
    const Hnd* pivot = m_tool->IsPivot() ? m_tool->PivotHnd() : nullptr;
    if (!m_tool->CalcToolCSys(f) || !pivot) return;
    // A pivot at (1,2,0) with K = (0,0,1) and depth 5 puts the handle at (1,2,5). Without a frame
    // or pivot the old position stays.
    m_pos = pivot->m_pos + f.K * Value();
    m_downPos = m_pos;
}

void DepthHnd::DrawDim(Viewport& v) const
{
    const Hnd* pivot = m_tool->IsPivot() ? m_tool->PivotHnd() : nullptr;
    if (pivot) v.DRAW_DISTANCE(pivot->m_pos, m_pos, nullptr);
}

void DepthHnd::Draw(Viewport& v)
{
    CSys<double> f;
    if (!m_tool->CalcToolCSys(f)) return;
    const e_Alignment a = e_Alignment(v.CalcAlignment(f));
    if (IsDisabledViewport(a)) return;
    if (a != ALIGN_EDGE) {
        const double s = PixAt(v, m_pos);
        const Vec3<double> x = UnitOr0(f.I) * (8 * s), y = UnitOr0(f.J) * (8 * s);
        const Vec3<double>& p = m_pos;
        // The four strokes join the tips on both axes into a diamond, each tip 8 pixels from the
        // handle.
        v.DRAW_LINE(p + x, p + y, BRUSH_GREEN);
        v.DRAW_LINE(p - x, p + y, BRUSH_GREEN);
        v.DRAW_LINE(p + x, p - y, BRUSH_GREEN);
        v.DRAW_LINE(p - x, p - y, BRUSH_GREEN);
        Vec3<double> foot = p;
        // The foot lies straight below the handle on the tool's plane, so the dark line shows the
        // depth.
        intersectLinePlaneNorm(foot, p, f.K, f.origin, f.K);
        v.DRAW_LINE(p, foot, BRUSH_DARK_GREEN);
        return;
    }
    Vec3<double> lo, hi;
    // Edge-on the diamond would collapse, so the area's diagonal is drawn instead, lifted by the
    // depth.
    if (AreaDiagonal(*m_tool, Value(), lo, hi)) v.DRAW_LINE(lo, hi, BRUSH_GREEN);
}

void DepthHnd::MoveHnd(const BEvent& event)
{
    CSys<double> f;
    const Hnd* pivot = m_tool->IsPivot() ? m_tool->PivotHnd() : nullptr;
    if (!m_tool->CalcToolCSys(f) || !pivot) return;
    const Vec3<double> p = pivot->m_pos, z = f.K;
    const Viewport* v = event.viewport.Obj();
    double d = 0.0;
    // Without a viewport IsPerspective answers true, so the depth then comes from the event's ray.
    if (!IsPerspective(v)) {
        d = ProjectionPntToLineNorm(event.CalcSnapOut(), p, z);
    } else {
        double s = 0.0, t = 0.0;
        // Parallel to the axis there is no nearest point: the depth keeps its value.
        if (!MinDistLineLine(s, t, event.ray.origin, event.ray.direction, p, z)) return;
        // t counts lengths of K from the pivot, the same measure RefreshPos uses to place the
        // handle.
        d = t;
        const Vec3<double> onAxis = p + z * t;
        const Vec3<double> onRay = event.ray.origin + event.ray.direction * s;
        const double pix = v ? PixAt(*v, m_pos) : BEvent::kPixNoViewport;
        // When the cursor's ray passes more than kFarPix pixels from the axis, the nearest point
        // says little about the cursor, and the snapped point decides the depth instead.
        if ((onAxis - onRay).Length() / pix > kFarPix) {
            d = ProjectionPntToLineNorm(m_pos, event.CalcSnapOut(), p, z);
        }
    }
    event.SnapLenght(d);
    SetValue(d);
    // Must follow SetValue, because the position is worked out from the value read back from the
    // tag.
    RefreshPos();
}

// ---- RayHnd ----

RayHnd::RayHnd(const GeomPick<double>& pick, const GObj& object, Tag& value, Tag& type) : Hnd(value, type)
{
    if (pick.IsCurSegT()) {
        const CurPick<double>* cp = dynamic_cast<const CurPick<double>*>(&pick);
        const BaseSegment<double>* seg = object.PickSeg(pick);
        if (cp && seg) {
            if (object.m_curs.IsOpenSegStartPick(*cp)) {
                seg->CalcTan(m_ray, seg->StartT());
                // The tangent at the start runs into the curve; reversed, it points away from it,
                // so a positive value lies beyond the open end. The tangent at the end already
                // points outward.
                m_ray.direction = m_ray.direction * -1.0;
            }
            if (object.m_curs.IsOpenSegEndPick(*cp)) seg->CalcTan(m_ray, seg->EndT());
        }
    } else if (pick.IsSurfEdgI()) {
        const BaseSegment<double>* seg = object.PickSeg(pick);
        const int i = pick.ItemI();
        const Surf* surf = i < object.m_polys.surfs.Count() ? object.m_polys.surfs[i] : nullptr;
        if (seg && surf) {
            // The ray starts at the middle of the edge's parameter range.
            const IhEdgT<double> at{pick.Ih(), pick.EdgI(), seg->MidT()};
            surf->CalcEdgPerpOut(m_ray, surf->CalcOrient(at.ih), at);
        }
    } else if (pick.IsPolEdg()) {
        const int i = pick.ItemI();
        // The plane form of a polygon is a cache that its readers make on first use.
        Pol* pol = i >= 0 && i < object.m_polys.pols.Count() ? const_cast<Pol*>(object.m_polys.pols[i]) : nullptr;
        if (pol && !pol->pol2D) pol->Alloc2d();
        if (pol) pol->CalcEdgPerpOut(m_ray, pick.EdgI(), 0.5);
    }
    RefreshPos(true);
}

void RayHnd::RefreshPos(bool down)
{
    double value = 0.0;
    // When no value can be read it stays 0, which puts the handle on the ray's origin.
    m_val.Value(value);
    m_pos = m_ray.origin + m_ray.direction * value;
    // A drag passes false, so m_downPos keeps its place until a value is set or adjusted outright.
    if (down) m_downPos = m_pos;
}

void RayHnd::MoveHnd(const BEvent& event)
{
    const double v = m_ray.ProjectRayToRay(event.ray);
    // Parallel rays have no nearest point: the value stays.
    if (v == DBL_MAX) return;
    // Writes the value directly because SetValue would also reset m_downPos in the middle of the
    // drag.
    m_val.SetValDirt(v);
    RefreshPos(false);
}

void RayHnd::AdjustValue(const BEvent& event)
{
    Hnd::AdjustValue(event);
    RefreshPos(true);
}

void RayHnd::SetValue(double v)
{
    m_val.SetValDirt(v);
    RefreshPos(true);
}

void RayHnd::Draw(Viewport& v)
{
    if (!m_enabled) return;
    v.DRAW_LINE(m_pos, m_ray.origin, BRUSH_DARK_GREEN);
    v.DRAW_PNT(m_pos, BRUSHSIZE_2, BRUSH_GREEN);
}
