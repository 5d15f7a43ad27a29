// MaxViewport: the view's geometry, the colours, primitives and texts; MaxEvent: the fill from the
// host's mouse messages and the host's snapping.
#include "hosts/max/MaxViewport.h"

#include "hosts/max/MaxText.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

V3 Of(const Point3& p) { return V3(p.x, p.y, p.z); }
Point3 Pt(const V3& v) { return Point3(float(v.x), float(v.y), float(v.z)); }

// A zero vector comes back as zero rather than being divided into NaN, so callers get no direction
// instead of a broken one.
V3 Unit(const V3& v)
{
    const double l = v.Length();
    return l > 0 ? V3(v.x / l, v.y / l, v.z / l) : V3(0, 0, 0);
}

// The frames of the axis views: x, y and z axes.
const V3 kFrames[6][3] = {
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
};
// Entry k equals the z axis of kFrames[k]. Refresh finds k here and then reads the frame with the
// same index, so both tables must keep one order.
const V3 kAxes[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};

// Returns the kFrames index whose z axis points from the scene towards the viewer: a left view
// gives 3, the frame with z = (-1, 0, 0). For any other type -1 tells Refresh to compare
// directions instead.
int AxisOfViewType(int type)
{
    switch (type) {
        case VIEW_LEFT:
            return 3;
        case VIEW_RIGHT:
            return 0;
        case VIEW_TOP:
            return 2;
        case VIEW_BOTTOM:
            return 5;
        case VIEW_FRONT:
            return 4;
        case VIEW_BACK:
            return 1;
        default:
            return -1;
    }
}

// World length of one pixel step at the given depth, measured between screen points (0, 0) and (1,
// 0). In a perspective view it grows with depth, so the result holds for that depth only.
float PixelLength(ViewExp* view, float depth)
{
    const Point3 a = view->MapScreenToView(IPoint2{0, 0}, depth);
    const Point3 b = view->MapScreenToView(IPoint2{1, 0}, depth);
    const Point3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// Rebuilds the cached geometry from the host view and keeps the pointer, which is not owned, for
// later calls. With a null view everything keeps its earlier state.
void MaxViewport::Refresh(ViewExp* view)
{
    if (!view) return;
    const float focal = view->GetFocalDist();
    m_hostView = view;
    Matrix3 affine;
    view->GetAffineTM(affine);
    // The affine matrix maps world to view, so the rows of its inverse are the view's x, y and z
    // axes and, in row 3, the eye, all in world space.
    const Matrix3 inv = affine.Inverse();
    const V3 third = Of(inv.GetRow(2));
    int axis = Viewport::kPerspective;
    if (!view->IsPerspView()) {
        axis = AxisOfViewType(view->GetViewType());
        // A non-perspective view of another type can still look along a world axis. If it does, it
        // gets that axis's index; otherwise it stays kPerspective and takes its frame from the
        // matrix below.
        if (axis < 0) {
            axis = Viewport::kPerspective;
            const V3 z = Unit(third);
            for (int k = 0; k < 6; ++k) {
                const double c = z.x * kAxes[k].x + z.y * kAxes[k].y + z.z * kAxes[k].z;
                // The clamp matters because rounding can give a cosine such as 1.0000001, for
                // which acos is NaN and the match would fail. The tolerance is 0.001 radians,
                // about 0.06 degrees.
                if (std::acos(c > 1 ? 1 : c < -1 ? -1 : c) < 0.001) {
                    axis = k;
                    break;
                }
            }
        }
    }
    m_viewType = axis;
    const V3 eye = Of(inv.GetRow(3));
    if (axis == Viewport::kPerspective) {
        m_view.I = Unit(Of(inv.GetRow(0)));
        m_view.J = Unit(Of(inv.GetRow(1)));
        m_view.K = Unit(third);
    } else {
        // The table gives exact axes, free of the rounding in the inverted matrix.
        m_view.I = kFrames[axis][0];
        m_view.J = kFrames[axis][1];
        m_view.K = kFrames[axis][2];
    }
    // The view looks down its negative z, so the origin lies the focal distance in front of the
    // eye. The pixel size below is taken at that same depth.
    m_view.origin = eye - third * double(focal);
    m_eye = BRay<double>(eye, m_view.K * -1.0);
    m_pixelSize = PixelLength(view, focal);
    GraphicsWindow* gw = view->getGW();
    // Without a graphics window the size is 0 by 0, so both corners below are the same pixel and
    // the view box shrinks to a point.
    const int w = gw ? gw->getWinSizeX() : 0, h = gw ? gw->getWinSizeY() : 0;
    m_pixBox.Set2Pnt(Vec2<int>(0, 0), Vec2<int>(w, h));
    // The window's corners on the view plane, in the frame's x and y.
    Vec2<double> corner[2];
    const IPoint2 pts[2] = {{0, 0}, {w, h}};
    for (int k = 0; k < 2; ++k) {
        Ray r;
        view->MapScreenToWorldRay(float(pts[k].x), float(pts[k].y), r);
        const V3 o = Of(r.p), d = Of(r.dir);
        const double den = d.x * m_view.K.x + d.y * m_view.K.y + d.z * m_view.K.z;
        const V3 rel = m_view.origin - o;
        // Solves (o + d * t - origin) . K = 0 for the ray's hit on the view plane. A ray parallel
        // to the plane has den 0; t = 0 then uses its start point and avoids a division by zero.
        const double t = den != 0 ? (rel.x * m_view.K.x + rel.y * m_view.K.y + rel.z * m_view.K.z) / den : 0;
        const V3 hit = o + d * t - m_view.origin;
        corner[k] = Vec2<double>(hit.x * m_view.I.x + hit.y * m_view.I.y + hit.z * m_view.I.z,
                                 hit.x * m_view.J.x + hit.y * m_view.J.y + hit.z * m_view.J.z);
    }
    m_viewBox.Set2Pnt(corner[0], corner[1]);
}

// The depth is the straight distance from the eye to the point. Without a host view the result is
// still true and scale keeps the caller's value, so it must be set beforehand.
bool MaxViewport::CalcObjPixScale(double& scale, const Vec3<double>& pnt) const
{
    if (!m_hostView) return true;
    Matrix3 affine;
    m_hostView->GetAffineTM(affine);
    const double d = (Of(affine.Inverse().GetRow(3)) - pnt).Length();
    scale = PixelLength(m_hostView, float(d));
    return true;
}

Vec3<double> MaxViewport::MaxColorOf(int brush)
{
    switch (brush) {
        case 1:
            return V3(0, 0.7, 0);
        case 2:
            return V3(1, 1, 1);
        case 3:
            return V3(0, 0, 0);
        case 4:
            return V3(0.5, 0, 0);
        case 5:
            return V3(1, 0, 0);
        case 6:
            return V3(0.6, 0.6, 0.6);
        default:
            return V3(0, 0.5, 0);
    }
}

// Sets the line and the text colour together, so one call before drawing serves both kinds of
// primitive.
void MaxViewport::SetMaxColor(e_Brush brush) const
{
    GraphicsWindow* gw = Gw();
    if (!gw) return;
    const V3 c = MaxColorOf(brush);
    gw->setColor(LINE_COLOR, float(c.x), float(c.y), float(c.z));
    gw->setColor(TEXT_COLOR, float(c.x), float(c.y), float(c.z));
}

MarkerType MaxViewport::BrushSizeToMaxMarker(e_BrushSize size)
{
    switch (size) {
        case BRUSHSIZE_1:
            return DOT2_MRKR;
        case BRUSHSIZE_2:
            return DOT3_MRKR;
        case BRUSHSIZE_3:
            return DOT4_MRKR;
        default:
            return POINT_MRKR;
    }
}

void MaxViewport::DRAW_LINE(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush)
{
    GraphicsWindow* gw = Gw();
    if (!gw) return;
    SetMaxColor(brush);
    const Point3 p[2] = {Pt(a), Pt(b)};
    gw->polyline(2, p, false);
}

void MaxViewport::DRAW_LINE_PIX(const Vec2<int>& a, const Vec2<int>& b, e_Brush brush)
{
    GraphicsWindow* gw = Gw();
    if (!gw) return;
    SetMaxColor(brush);
    const Point3 p[2] = {Point3(float(a.x), float(a.y), 0), Point3(float(b.x), float(b.y), 0)};
    gw->hPolyline(2, p, false);
}

void MaxViewport::DRAW_PNT(const Vec3<double>& p, e_BrushSize size, e_Brush brush)
{
    GraphicsWindow* gw = Gw();
    if (!gw) return;
    SetMaxColor(brush);
    const Point3 at = Pt(p);
    gw->marker(&at, BrushSizeToMaxMarker(size));
}

void MaxViewport::DRAW_PNT_PIX(const Vec2<int>& p, e_BrushSize size, e_Brush brush)
{
    GraphicsWindow* gw = Gw();
    if (!gw) return;
    // The smallest size is drawn as a line to the next pixel in x, not as a marker.
    if (size == BRUSHSIZE_0) {
        DRAW_LINE_PIX(p, Vec2<int>(PixAdd(p.x, 1), p.y), brush);
        return;
    }
    // An orthographic view draws the marker through its world point, and DRAW_PNT sets the colour
    // itself.
    if (IsOrtho()) {
        Vec3<double> w;
        CalcPntPixToWorld(w, p.x, p.y);
        DRAW_PNT(w, size, brush);
        return;
    }
    SetMaxColor(brush);
    const Point3 at(float(p.x), float(p.y), 0);
    gw->hMarker(&at, BrushSizeToMaxMarker(size));
}

void MaxViewport::DRAW_TEXT_PIX(const Vec2<int>& p, const char* text, e_Brush brush, e_Cage9 cage)
{
    GraphicsWindow* gw = Gw();
    if (!gw) return;
    SetMaxColor(brush);
    const DynamicString<wchar_t> wide = WideOfUtf8(text ? text : "");
    SIZE size{0, 0};
    gw->getTextExtents(wide.Text(), &size);
    // The offsets are summed in long long so that a position near the int limits cannot overflow
    // before PixAdd takes it.
    const long long w = size.cx, h = size.cy;
    long long x = p.x, y = p.y;
    // The cage shifts the anchor by whole or half text extents. For a 40 by 10 text at (100, 50),
    // case 5 gives (60, 55) and case 4 gives (80, 50).
    switch (int(cage)) {
        case 1:
            x -= w;
            break;
        case 2:
            x -= w, y += h;
            break;
        case 3:
            y += h;
            break;
        case 4:
            x -= w / 2;
            break;
        case 5:
            x -= w, y += h / 2;
            break;
        case 6:
            x -= w / 2, y += h;
            break;
        case 7:
            y += h / 2;
            break;
        case 8:
            x -= w / 2, y += h / 2;
            break;
        default:
            break;
    }
    const Point3 at(float(PixAdd(x, 0)), float(PixAdd(y, 0)), 1);
    gw->hText(&at, wide.Text());
}

// ---- the event -----------------------------------------------------------------------------------

void MaxEvent::RefreshMaxSystem(const Ray& hostRay, const IPoint2& screen, e_MouseEventType eventType, int flags,
                                MaxViewport& vp, ViewExp* view)
{
    type = eventType;
    // Shift and Ctrl are cleared first so that a released key does not linger; the other bits of
    // keys survive.
    keys = (keys & ~(kKeyShift | kKeyCtrl)) | ((flags & 1) ? kKeyShift : 0) | ((flags & 2) ? kKeyCtrl : 0);
    viewport = &vp;
    ray.origin = Of(hostRay.p);
    ray.direction = Unit(Of(hostRay.dir));
    m_hostView = view;
    m_screen = screen;
    // Only a press moves m_down, so later events can still be related to where the button went
    // down.
    if (eventType == MOUSE_DOWN) m_down = screen;
    RefreshSystem();
    // The tools read the cursor's point from the output point: the host's snap of the screen
    // point (the point on the plane when nothing snaps).
    outPnt = SnapPlatfPnt();
}

// The length passes through float, so it may lose digits even if the host changes nothing. Without
// a host view it is left alone.
void MaxEvent::SnapPlatfLenght(double& length) const
{
    if (!m_hostView) return;
    length = double(m_hostView->SnapLength(float(length)));
}

Vec3<double> MaxEvent::SnapPlatfPnt() const
{
    if (!m_hostView) return V3(0, 0, 0);
    IPoint2 out;
    Matrix3 plane;
    const int t = m_hostView->GetViewType();
    // The range test relies on the axis view types being consecutive from VIEW_LEFT to VIEW_BACK.
    // Those views snap on a plane parallel to the screen, the others on the construction plane.
    if (!m_hostView->IsPerspView() && t >= VIEW_LEFT && t <= VIEW_BACK) {
        Matrix3 affine;
        m_hostView->GetAffineTM(affine);
        plane = affine.Inverse();
    } else {
        m_hostView->GetConstructionTM(plane);
    }
    const Point3 p = m_hostView->SnapPoint(m_screen, out, &plane, SNAP_UNSEL_OBJS_ONLY);
    // SnapPoint answers in the plane's own coordinates, so the point must go through the plane's
    // matrix to reach world space.
    return Of(plane.PointTransform(p));
}
