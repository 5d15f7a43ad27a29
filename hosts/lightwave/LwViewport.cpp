// LwViewport: loading the view from Modeler's draw access and tool events, the perspective
// calibration and event ray, the drawing overrides and the corner labels.
#include "hosts/lightwave/LwViewport.h"

#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/startup.h"

#include <cmath>
#include <limits>

namespace {
using V3 = Vec3<double>;

V3 FromHost(const double* v) { return V3(v[0], v[1], v[2]); }

// Anything but the orthographic axes is perspective, so no table is indexed out of range.
int ViewMode(int axis) { return axis >= 0 && axis <= 2 ? axis : Viewport::kPerspective; }

// Compares each component on its own; a NaN makes a comparison false, so it counts as no
// agreement.
bool Agree(const V3& a, const V3& b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

V3 AxisUnit(int coordinate)
{
    V3 v(0, 0, 0);
    v[coordinate] = 1.0;
    return v;
}

void HostMoveTo(const LwWireDrawAccess& access, const V3& p, int lineStyle)
{
    const float pos[3] = {float(p.x), float(p.y), float(p.z)};
    access.moveTo(access.data, pos, lineStyle);
}
}  // namespace

// The start frame follows RefreshDown's rule K = J cross I: Z cross X gives Y. Zeroed slots give
// EstimateFactor defined values to compare before two perspective presses have been stored.
LwViewport::LwViewport()
{
    m_viewType = -1;
    m_pixelSize = kDefaultPixel;
    m_view.I = V3(1, 0, 0);
    m_view.J = V3(0, 0, 1);
    m_view.K = V3(0, 1, 0);
    m_view.origin = V3(0, 0, 0);
    for (DownSlot& s : m_slots) s.raw = s.axis = s.pixelX = s.pixelY = s.viewPlane = V3(0, 0, 0);
}

// Has to run first in a draw callback: the drawing methods below go through the m_access stored
// here, and the perspective label offsets use m_view.
void LwViewport::RefreshDraw(LwWireDrawAccess* access, CSnap* snap)
{
    KALDO_ASSERT(access, "a draw callback always has its access");
    if (!access) return;
    m_access = access;
    m_viewType = ViewMode(access->axis);
    // A zero scale would shrink everything sized in pixels to nothing.
    m_pixelSize = access->pxScale != 0.0 ? access->pxScale : kDefaultPixel;
    if (m_viewType != kPerspective) {
        m_view.AllocPAxisLeft(m_viewType);
    } else {
        if (!snap) return;
        // Modeler's draw access has no perspective frame: the last mouse-down's stands in.
        const LwScene* scene = lw_scene.Obj();
        const BEvent* ev = scene ? scene->EventM() : nullptr;
        // Without a scene, event or viewport the frame from earlier calls stays in use.
        if (const Viewport* down = ev ? ev->viewport.Obj() : nullptr) m_view = down->m_view;
    }
    // Comes last because the snap result draws through this viewport and needs its access, type,
    // pixel size and frame.
    if (snap) snap->SnapResult().Draw(*this, *snap);
}

// Builds the view frame from the host's pixel vectors, then in perspective calibrates the eye
// distance and sets the eye ray. The pixel size must be set before EstimateFactor, which divides
// by it.
void LwViewport::RefreshDown(LwToolEvent* event)
{
    KALDO_ASSERT(event, "a mouse callback always has its event");
    if (!event) return;
    const V3 px = FromHost(event->pixelX), py = FromHost(event->pixelY);
    const double pixel = px.Length();
    // Without a pixel vector the frame would be NaN: the previous view stays.
    if (!(pixel > 0.0) || !std::isfinite(pixel)) return;
    m_viewType = ViewMode(event->axis);
    m_pixelSize = pixel;
    m_view.origin = V3(0, 0, 0);
    m_view.I = px;
    m_view.I.Normalize();
    // The host's pixelY runs down the screen, so it is negated to make J point up, as DRAW_TEXT_UP
    // expects. With I = +X and J = +Y, K becomes -Z.
    m_view.J = -py;
    m_view.J.Normalize();
    m_view.K = m_view.J.Cross(m_view.I);
    m_view.K.Normalize();
    if (m_viewType != kPerspective) return;

    const V3 raw = FromHost(event->rawPos), axis = FromHost(event->viewAxis);
    const V3 viewPlane = FromHost(event->viewPlane);
    // The two slots are overwritten in turn, so they hold the last two perspective presses;
    // orthographic presses returned above and never enter.
    m_slots[m_nextSlot] = DownSlot{raw, axis, px, py, viewPlane};
    m_nextSlot = (m_nextSlot + 1) % 2;

    OPTIONS* rec = options.Obj();
    double factor = 0.0;
    // A successful estimate is kept in the options, so later presses that cannot be calibrated
    // still use the last accepted scale.
    if (rec && EstimateFactor(factor) && OPTIONS::IsViewportScale(factor)) rec->viewportScale = factor;
    const double scale = rec ? rec->viewportScale : OPTIONS::kViewportScaleDefault;

    const double cosAlpha = V3::AngleCos(-axis, viewPlane);
    if (cosAlpha > kMinRayCos) {
        // The scale is the eye's distance from the view plane in pixels; dividing by the cosine
        // turns it into a length along the slanted ray. Scale 1000, pixel 0.002 and cosine 0.5
        // give 2 / 0.5 = 4 for a unit axis. At a cosine of kMinRayCos or less the length would
        // blow up or turn negative, so the previous eye is kept.
        const double L = scale * pixel / cosAlpha;
        m_eye = BRay<double>(raw + (-axis) * L, -axis);
    }
    // Replaces the zero origin set above, and needs m_eye already updated.
    ProjectionPntToLineNorm(m_view.origin, raw, m_eye.origin, m_eye.direction);
}

// Finds the eye's distance in pixels from two presses made in the same view. The factor counts
// only when the result is true: on the last line it can be written and still be refused.
bool LwViewport::EstimateFactor(double& factor) const
{
    const DownSlot& s0 = m_slots[0];
    const DownSlot& s1 = m_slots[1];
    const double tol = kAgreePix * m_pixelSize;
    // Differing pixel vectors or view planes mean the view changed between the presses, so their
    // lines need not share an eye.
    if (!Agree(s0.pixelX, s1.pixelX, tol) || !Agree(s0.pixelY, s1.pixelY, tol) ||
        !Agree(s0.viewPlane, s1.viewPlane, tol))
        return false;
    // Nearly parallel lines meet at no dependable point; the negated test also refuses a NaN
    // angle.
    if (!(s0.axis.Angle(s1.axis) > kMinAxisAngle)) return false;

    // The two cursor lines meet at the eye: intersect them in their common plane.
    const V3 &E0 = s0.raw, &D0 = s0.axis, &E1 = s1.raw, &D1 = s1.axis;
    // Builds axes u, along the line joining the two points, and w, at right angles to it in the
    // plane of the first ray. Only u and w coordinates are used below, so a slight offset out of
    // that plane is ignored.
    V3 u = E0 - E1;
    u.Normalize();
    V3 v = E0 + D0 - E1;
    v.Normalize();
    V3 n = v.Cross(u);
    n.Normalize();
    V3 w = u.Cross(n);
    w.Normalize();
    const double a0 = u.Dot(E0), b0 = w.Dot(E0), a1 = u.Dot(E1), b1 = w.Dot(E1);
    const double du0 = u.Dot(D0), dw0 = w.Dot(D0), du1 = u.Dot(D1), dw1 = w.Dot(D1);
    const double denom = du1 * dw0 - dw1 * du0;
    const double cLen = s0.viewPlane.Length();
    if (denom == 0.0 || cLen == 0.0) return false;
    // Distance along the first line to the crossing. E0 = (0,0,0), D0 = (0,0,1), E1 = (2,0,0), D1
    // = (-1,0,1) give denom = 1 and s = 2, so the eye is (0,0,2). With view plane (0,0,1) and
    // pixel 0.01 the factor is 200.
    const double s = -((b0 - b1) * du1 - (a0 - a1) * dw1) / denom;
    const V3 eye = E0 + D0 * s;
    factor = std::fabs((eye - E0).Dot(s0.viewPlane)) / cLen / m_pixelSize;
    // NaN slips past the comparisons with zero above and is caught here.
    return std::isfinite(factor);
}

// Reports success and leaves the scale as the caller set it.
bool LwViewport::CalcObjPixScale(double&, const Vec3<double>&) const { return true; }

void LwViewport::MoveTo(const Vec3<double>& point, int lineStyle) const
{
    KALDO_ASSERT(m_access, "drawing only inside a draw callback");
    if (m_access) HostMoveTo(*m_access, point, lineStyle);
}

void LwViewport::DRAW_LINE(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush)
{
    KALDO_ASSERT(m_access, "drawing only inside a draw callback");
    if (!m_access) return;
    // The style travels with the move; the lineTo call passes 0 for its own.
    MoveTo(a, LineStyle(brush));
    const float pos[3] = {float(b.x), float(b.y), float(b.z)};
    m_access->lineTo(m_access->data, pos, 0);
}

void LwViewport::DRAW_PNT(const Vec3<double>& point, e_BrushSize size, e_Brush brush)
{
    KALDO_ASSERT(m_access, "drawing only inside a draw callback");
    // The size indexes kPointRadius, so anything outside 0 to 3 draws nothing.
    if (!m_access || size < 0 || size > 3) return;
    MoveTo(point, LineStyle(brush));
    m_access->circle(m_access->data, kPointRadius[size], kCircleMode);
}

// Text placed by window pixels is not drawn in this host.
void LwViewport::DRAW_TEXT_PIX(const Vec2<int>&, const char*, e_Brush, e_Cage9) {}

void LwViewport::Text(const Vec3<double>& point, const char* text, e_Brush brush) const
{
    KALDO_ASSERT(m_access, "drawing only inside a draw callback");
    if (!m_access) return;
    MoveTo(point, LineStyle(brush));
    m_access->text(m_access->data, text, kJustify);
}

void LwViewport::DRAW_TEXT(const Vec3<double>& point, const char* text, e_Brush brush) { Text(point, text, brush); }

void LwViewport::DRAW_TEXT_UP(const Vec3<double>& point, int pixels, const char* text, e_Brush brush)
{
    KALDO_ASSERT(m_access, "drawing only inside a draw callback");
    if (!m_access) return;
    const int axis = m_access->axis;
    // ViewMode is asked before ypaxis is indexed, so only axes 0 to 2 reach the table; perspective
    // uses the frame's up vector.
    const V3 dir = ViewMode(axis) == kPerspective ? m_view.J : AxisUnit(ypaxis[axis]);
    // Pixels become world units through the host's scale: 12 pixels at 0.01 move the text by 0.12.
    Text(point + dir * (pixels * m_access->pxScale), text, brush);
}

void LwViewport::DRAW_TEXT_RIGHT(const Vec3<double>& point, int pixels, const char* text, e_Brush brush)
{
    KALDO_ASSERT(m_access, "drawing only inside a draw callback");
    if (!m_access) return;
    const int axis = m_access->axis;
    const V3 dir = ViewMode(axis) == kPerspective ? m_view.I : AxisUnit(xpaxis[axis]);
    Text(point + dir * (pixels * m_access->pxScale), text, brush);
}

// Returns the first handle in array order within reach, not the nearest, or -1. The view type and
// frame come from the event's viewport, while the grip size is this one's.
int LwViewport::viewportSnapHandle(const Vec3<double>* points, int count, BEvent* event) const
{
    const Viewport* vp = event ? event->viewport.Obj() : nullptr;
    KALDO_ASSERT(vp, "a handle event always carries its viewport");
    if (!vp || !points) return -1;
    const double r = GripSize();
    const BRay<double>& ray = event->ray;
    const int type = vp->m_viewType;
    const bool ortho = type >= 0 && type <= 5;
    // The screen coordinates of the views along X, Y and Z.
    static constexpr int kScreen[3][2] = {{1, 2}, {2, 0}, {1, 0}};
    for (int k = 0; k < count; ++k) {
        const V3& p = points[k];
        if (ortho) {
            // Types 3 to 5 share the coordinates of 0 to 2: type 4 gives row 1, which compares Z
            // and X. The reach here is a square of half side r; depth is ignored.
            const int* c = kScreen[type % 3];
            if (std::fabs(p[c[0]] - ray.origin[c[0]]) <= r && std::fabs(p[c[1]] - ray.origin[c[1]]) <= r) return k;
            continue;
        }
        // In perspective the ray is cut with a plane through the handle, laid parallel to the
        // view, and the reach is a circle of radius r. The lowest double marks a ray with no cut.
        CSys<double> plane = vp->m_view;
        plane.origin = p;
        V3 cut(0, 0, 0);
        if (plane.IntersectEventCSys(cut, ray) == std::numeric_limits<double>::lowest()) continue;
        if ((cut - p).Length() <= r) return k;
    }
    return -1;
}

bool drawTextToCorner(LwWireDrawAccess* access, const Vec3<double>& a, const Vec3<double>& corner,
                      const Vec3<double>& b, const char* text)
{
    KALDO_ASSERT(access, "drawing only inside a draw callback");
    if (!access) return false;
    // The sum of both edges points into the corner, so stepping against it puts the label outside.
    // With edges along +X and +Y the label sits 20 pixels away, about 14 towards -X and 14 towards
    // -Y.
    V3 out = (a - corner) + (b - corner);
    out.Normalize();
    HostMoveTo(*access, corner - out * (20.0 * access->pxScale), 0);
    access->text(access->data, text, LwViewport::kJustify);
    return true;
}

bool drawDistanceToCorner(LwWireDrawAccess* access, const Vec3<double>& a, const Vec3<double>& corner,
                          const Vec3<double>& b, double distance)
{
    // A zero distance gets no label, and false tells the caller nothing was drawn.
    if (distance == 0.0) return false;
    DynamicString<char> text;
    ViewportPrintfDist(text, distance);
    return drawTextToCorner(access, a, corner, b, text.Text());
}
