// Viewport: the pixel conversions, the options it reads, and the simple and composite drawings.
#include "core/gx/viewport/Viewport.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/SysIO.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/options/Opt.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
// Angle windows of the alignment tests: 0.001 radians from flat and from edge-on.
constexpr double kTopLow = 0.001;
constexpr double kTopHigh = 3.1405926535897932;
constexpr double kSideLow = 1.5697963267948967;
constexpr double kSideHigh = 1.5717963267948964;
// How far the axes run past their end points, in pixels.
constexpr double kAxisPix = 1000.0;
// A dotted line never draws more dots than this (a line between far-off points would not end).
constexpr long long kMaxDots = 100000;

// Indexed by the brush number, so the rows follow the order of e_Brush. A brush added to the enum
// without a row here would get zeros, which is black.
constexpr double kBrushRGB[BRUSH_COUNT][3] = {
    {0.0, 0.5, 0.0}, {0.0, 0.7, 0.0}, {1.0, 1.0, 1.0}, {0.0, 0.0, 0.0},
    {0.5, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.6, 0.6, 0.6},
};

// Normalize changes its object in place, so the work is done on a copy and the caller's vector
// keeps its length.
Vec3<double> Unit(const Vec3<double>& v)
{
    Vec3<double> u = v;
    u.Normalize();
    return u;
}

Vec3<double> Axis(int k)
{
    Vec3<double> e(0.0, 0.0, 0.0);
    e[k] = 1.0;
    return e;
}

// Returns null when there are no options or the item is of another type. ItemOf accepts that null,
// so the option readers need no check of their own.
const SnapOpt* SnapOptions()
{
    const Opt* opt = g_opt.Obj();
    return opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
}

// Looks up the tag at a position and casts its value to C. A null cell, an absent tag and a value
// of another type all end as null, which callers answer with their default.
template <class C>
const C* ItemOf(const HCell* h, int position)
{
    const Tag* tag = h ? h->TagValueAt(position) : nullptr;
    return tag ? dynamic_cast<const C*>(tag->Value()) : nullptr;
}
}  // namespace

// ---- helpers ----

Vec3<double> BrushRGB(int brush)
{
    // A brush number outside the table takes row 0 instead of reading past the array.
    const double* c = kBrushRGB[brush >= 0 && brush < BRUSH_COUNT ? brush : 0];
    return {c[0], c[1], c[2]};
}

// Converts a pixel coordinate to int, cutting towards zero (-1.7 becomes -1) and holding it at the
// ends of the int range.
int PixTrunc(double v)
{
    // NaN fails both comparisons below and would reach the cast, whose result is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. The rounding is done in double,
// before the range is limited.
int PixRound(double v) { return PixTrunc(std::round(v)); }

// Adds in 64 bits so that a coordinate already held at INT_MAX stays there when an offset is
// added, instead of wrapping to a negative pixel.
int PixAdd(long long a, long long b)
{
    const long long s = a + b;
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return int(s);
}

int ViewportGripPixOption()
{
    const IntCell* c = ItemOf<IntCell>(SnapOptions(), SnapOpt::kGripPix);
    return c ? c->Int() : 20;
}

double ViewportGridUnitOption()
{
    // The default of 0.2 is returned as it stands, without passing through PlatfToMeters; only a
    // stored value is converted.
    const DistCell* c = ItemOf<DistCell>(SnapOptions(), SnapOpt::kGridUnit);
    if (!c) return 0.2;
    // Stored in host units, drawn in the core's.
    double g = c->Value();
    // Without a SysIO object the stored value is returned unconverted.
    if (SysIO* s = sys.ObjDefer()) s->PlatfToMeters(g);
    return g;
}

// Formats with the units held in the global options, and with the default system and digits when
// any link of that chain is absent.
void ViewportPrintfDist(DynamicString<char>& out, double value)
{
    const Opt* opt = g_opt.Obj();
    const HCell* global = opt ? dynamic_cast<const HCell*>(opt->Item(Opt::kGlobal)) : nullptr;
    if (const UnitsData* units = ItemOf<UnitsData>(global, GlobalOpt::kUnits)) {
        units->PrintfDist(out, value);
        return;
    }
    Units::PrintfDist(out, value, UnitsData::kSystemDefault, UnitsData::kDigitsDefault);
}

// ---- state and host operations ----

Viewport::Viewport() : m_self(this, kOwnMaster)
{
    // Starts with the view axes on the world axes and the eye looking along -Z. Both boxes have
    // zero size, so PixWidth and PixHeight give 0 until a view box is set.
    m_eye = BRay<double>(Vec3<double>(0, 0, 0), Vec3<double>(0, 0, -1));
    m_view.I = Vec3<double>(1, 0, 0);
    m_view.J = Vec3<double>(0, 1, 0);
    m_view.K = Vec3<double>(0, 0, 1);
    m_view.origin = Vec3<double>(0, 0, 0);
    m_viewBox.min = m_viewBox.max = Vec2<double>(0, 0);
    m_pixBox.min = m_pixBox.max = Vec2<int>(0, 0);
}

Viewport::~Viewport() { m_self.DetachObj(); }

// Draws nothing here. The drawings below that need pixel lines ask HasPixelLines() first;
// DRAW_AXIS_SCR and DRAW_FRAME_SCR then fall back to DRAW_LINE, the others return.
void Viewport::DRAW_LINE_PIX(const Vec2<int>&, const Vec2<int>&, e_Brush) {}
void Viewport::DRAW_PNT_PIX(const Vec2<int>&, e_BrushSize, e_Brush) {}

void Viewport::DRAW_TEXT(const Vec3<double>& p, const char* text, e_Brush brush)
{
    DRAW_TEXT_PIX(CalcPntWorldToPix(p), text, brush, CAGE9_C);
}

void Viewport::DRAW_TEXT_UP(const Vec3<double>&, int, const char*, e_Brush) {}
void Viewport::DRAW_TEXT_RIGHT(const Vec3<double>&, int, const char*, e_Brush) {}

int Viewport::GripPixels() const { return ViewportGripPixOption(); }

// ---- conversions ----

int Viewport::PixWidth() const { return PixRound((m_viewBox.max.x - m_viewBox.min.x) / m_pixelSize); }
// Rounded, not cut, so a quotient such as 479.9999 still counts as 480 pixels.
int Viewport::PixHeight() const { return PixRound((m_viewBox.max.y - m_viewBox.min.y) / m_pixelSize); }

// Writes out only for an orthographic or perspective view. In another view type out keeps its
// value, which is why the callers here set it to zero beforehand.
void Viewport::CalcPntWorldToVpt(Vec2<double>& out, const Vec3<double>& p) const
{
    if (IsOrtho()) {
        const int t = m_viewType;
        const Vec3<double>& o = m_view.origin;
        // An orthographic view needs no dot products: the tables name the world coordinate and the
        // sign for each screen direction, and the coordinate along the line of sight is dropped.
        out.x = (p[xpaxis[t]] - o[xpaxis[t]]) * xpsign[t];
        out.y = (p[ypaxis[t]] - o[ypaxis[t]]) * ypsign[t];
    } else if (m_viewType == kPerspective) {
        Vec3<double> d = p - m_eye.origin;
        d.Normalize();
        // A ray from the eye at right angles to K runs parallel to the view plane and never meets
        // it, so such a point is expressed directly in the view's coordinates instead.
        if (d.Dot(m_view.K) != 0.0) {
            m_view.IntersectPerspEventCSysCsFast(out, BRay<double>(m_eye.origin, d));
        } else {
            m_view.CalcPntWorldToCs(out, p);
        }
    }
}

// Puts view point (0, 0) in the middle of the window and turns y downwards. With 640 by 480 pixels
// of size 0.5, (10, 5) gives x = 20 + 320 = 340 and y = 480 - 10 - 240 = 230.
Vec2<int> Viewport::CalcPntVptToPix(const Vec2<double>& v) const
{
    const int w = PixWidth(), h = PixHeight();
    // Summed in double and held to the int range once.
    const double x = std::trunc(v.x / m_pixelSize) + double(w / 2);
    // h / 2 is an integer division, so with an odd height of 481 the centre falls on row 481 - 240
    // = 241. CalcPntPixToWorld uses the same halves and has to change along with this.
    const double y = double(h) - std::trunc(v.y / m_pixelSize) - double(h / 2);
    return {PixTrunc(x), PixTrunc(y)};
}

Vec2<int> Viewport::CalcPntWorldToPix(const Vec3<double>& p) const
{
    Vec2<double> v(0.0, 0.0);
    CalcPntWorldToVpt(v, p);
    return CalcPntVptToPix(v);
}

// Reverses CalcPntVptToPix and returns the point on the view plane. In the 640 by 480 example,
// pixel (340, 230) gives (10, 5) again; the fraction cut off on the way to pixels is not
// recovered.
void Viewport::CalcPntPixToWorld(Vec3<double>& out, int x, int y) const
{
    const int w = PixWidth(), h = PixHeight();
    const double vx = (double(x) - double(w / 2)) * m_pixelSize;
    const double vy = (double(h) - double(y) - double(h / 2)) * m_pixelSize;
    m_view.CalcPntCsToWorld(out, vx, vy, 0.0);
}

// In perspective, two points of the ray are projected from the eye onto the view plane and the new
// direction runs from the first to the second. In a view that is neither perspective nor
// orthographic, out is left as it was.
void Viewport::ProjectRayWorldToView(BRay<double>& out, const BRay<double>& in) const
{
    if (m_viewType == kPerspective) {
        // A ray parallel to the view plane leaves its point where it was.
        Vec3<double> first = in.origin, second = in.origin + in.direction;
        m_view.IntersectEventCSys(first, BRay<double>(m_eye.origin, in.origin - m_eye.origin));
        m_view.IntersectEventCSys(second, BRay<double>(m_eye.origin, in.origin + in.direction - m_eye.origin));
        out.origin = first;
        out.direction = Unit(second - first);
    } else if (IsOrtho()) {
        const int axis = m_viewType % 3;
        out = in;
        // The dropped coordinate becomes 0, not that of the view's origin, so the result lies in a
        // world coordinate plane.
        out.origin[axis] = 0.0;
        out.direction[axis] = 0.0;
        out.direction.Normalize();
    }
}

// ---- alignment ----

bool Viewport::IsUcsTop(const CSys<double>& cs) const
{
    if (!IsOrtho()) return false;
    // The angle is taken between the K axis and the line of sight. Both ends of the range count as
    // flat, so K may point towards the viewer or away.
    const double a = cs.K.Angle(Axis(m_viewType % 3));
    // A zero axis (angle -1) lies in no plane.
    return a >= 0.0 && (a < kTopLow || a > kTopHigh);
}

bool Viewport::IsUcsSide(const CSys<double>& cs) const
{
    if (!IsOrtho()) return false;
    const double a = cs.K.Angle(Axis(m_viewType % 3));
    // The angle of -1 for a zero axis fails the lower bound, so such a system is not edge-on
    // either.
    return a > kSideLow && a < kSideHigh;
}

// Gives 1 for flat, 0 for edge-on and 2 for anything between. Both tests fail outside an
// orthographic view, so perspective gives 2.
int Viewport::CalcAlignment(const CSys<double>& cs) const
{
    if (IsUcsTop(cs)) return 1;
    if (IsUcsSide(cs)) return 0;
    return 2;
}

// The grip size in world units: 20 pixels at a pixel size of 0.01 give 0.2.
double Viewport::GripSize() const { return GripPixels() * m_pixelSize; }

// ---- simple drawings ----

void Viewport::DRAW_RAY(const BRay<double>& r, e_BrushSize size, int pix, e_Brush brush)
{
    DRAW_PNT(r.origin, size, brush);
    // The direction is used at its own length, so the line measures pix pixels only when the
    // caller passes a unit vector.
    DRAW_LINE(r.origin, r.origin + r.direction * Px(pix), brush);
}

void Viewport::DRAW_RULER(const Vec3<double>& p, const Vec3<double>& dir, int pix, e_Brush brush)
{
    // Runs pix pixels to both sides of p, so with a unit direction the whole ruler is twice that
    // long.
    DRAW_LINE(p + dir * Px(pix), p - dir * Px(pix), brush);
}

void Viewport::DRAW_AXIS(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush)
{
    // Both ends are pushed outwards along the line, which makes a short segment look endless at
    // ordinary zooms.
    DRAW_LINE(a + Unit(a - b) * Px(kAxisPix), b + Unit(b - a) * Px(kAxisPix), brush);
}

// Extends beyond b only; a stays the fixed end of the half axis.
void Viewport::DRAW_HAXIS(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush)
{
    DRAW_LINE(a, b + Unit(b - a) * Px(kAxisPix), brush);
}

// The same extended line as DRAW_AXIS, but sent as pixels where the host supports them.
void Viewport::DRAW_AXIS_SCR(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush)
{
    const Vec3<double> s = a + Unit(a - b) * Px(kAxisPix), e = b + Unit(b - a) * Px(kAxisPix);
    if (HasPixelLines()) DRAW_LINE_PIX(CalcPntWorldToPix(s), CalcPntWorldToPix(e), brush);
    else DRAW_LINE(s, e, brush);
}

void Viewport::DRAW_LINE_DOT_SCR(const Vec3<double>& a, const Vec3<double>& b, int step, e_BrushSize size,
                                 e_Brush brush)
{
    const Vec2<int> pa = CalcPntWorldToPix(a), pb = CalcPntWorldToPix(b);
    // The end points may have been held at the two ends of the int range, where an int subtraction
    // would overflow.
    const double dx = double(pb.x) - double(pa.x), dy = double(pb.y) - double(pa.y);
    const double len = std::sqrt(dx * dx + dy * dy);
    // A line seen end-on shrinks to a single pixel and draws no dot at all.
    if (!(len > 0.0)) return;
    const double ux = len > 1e-10 ? dx / len : 0.0, uy = len > 1e-10 ? dy / len : 0.0;
    const long long s = step < 1 ? 1 : step;
    long long dots = 0;
    // Dots start at a and stay short of the full length: a 12-pixel line with step 5 has dots at
    // 0, 5 and 10. A step below 1 was raised to 1, since otherwise k would not advance.
    for (long long k = 0; double(k) < len && dots < kMaxDots; k += s, ++dots) {
        const Vec2<int> p(PixTrunc(pa.x + ux * double(k)), PixTrunc(pa.y + uy * double(k)));
        DRAW_PNT_PIX(p, size, brush);
    }
}

void Viewport::DRAW_LINE_DASH_SCR(const Vec3<double>&, const Vec3<double>&, int, int, e_Brush) {}

void Viewport::DRAW_LINE_SCR_BOLD(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush)
{
    if (!HasPixelLines()) return;
    const Vec2<int> pa = CalcPntWorldToPix(a), pb = CalcPntWorldToPix(b);
    // The black copy, one pixel right and down, has to come first so that the coloured line lies
    // on top of it as its shadow.
    DRAW_LINE_PIX(Vec2<int>(PixAdd(pa.x, 1), PixAdd(pa.y, 1)), Vec2<int>(PixAdd(pb.x, 1), PixAdd(pb.y, 1)),
                  BRUSH_BLACK);
    DRAW_LINE_PIX(pa, pb, brush);
}

void Viewport::DRAW_COMMENT_NORM(const Vec3<double>& p, const Vec3<double>& n, double f, int pix, const char* text,
                                 e_Brush brush)
{
    // The offset is pix * f pixels for a unit n: 20 pixels with f = 1.5 puts the text 30 pixels
    // from p.
    DRAW_TEXT(p + n * Px(pix * f), text, brush);
}

void Viewport::DRAW_INT(const Vec3<double>& p, int v, e_Brush brush)
{
    // DRAW_VEC3 writes into the same buffer, so the text lasts only until the next number is
    // drawn.
    m_text.Printf(64, "%d", v);
    DRAW_TEXT(p, m_text.Text(), brush);
}

void Viewport::DRAW_VEC3(const Vec3<double>& p, const Vec3<double>& v, e_Brush brush)
{
    m_text.Printf(256, "%f %f %f", v.x, v.y, v.z);
    // The buffer may have grown beyond 256 elsewhere; the text is at most 255 characters.
    if (m_text.Length() > 255) m_text.SetString(DynamicString<char>(m_text).Text(), 255);
    DRAW_TEXT(p, m_text.Text(), brush);
}

// Draws the rectangles at the lowest and highest z as closed loops, eight lines in total, without
// lines joining the two.
void Viewport::DRAW_BOX(const CSys<double>& cs, const BBox<double, false>& b, e_Brush brush)
{
    const double zs[2] = {b.min.z, b.max.z};
    for (double z : zs) {
        Vec3<double> c[4];
        cs.CalcPntCsToWorld(c[0], b.min.x, b.min.y, z);
        cs.CalcPntCsToWorld(c[1], b.max.x, b.min.y, z);
        cs.CalcPntCsToWorld(c[2], b.max.x, b.max.y, z);
        cs.CalcPntCsToWorld(c[3], b.min.x, b.max.y, z);
        for (int k = 0; k < 4; ++k) DRAW_LINE(c[k], c[(k + 1) % 4], brush);
    }
}

namespace {
// A closed circle of 4 max(n, 1) segments through the points point(a), a from 0 in steps of a
// quarter turn over max(n, 1).
template <class F>
void DrawClosed(Viewport& vp, const CSys<double>& cs, int n, e_Brush brush, F point)
{
    // 64 bits keep 4 * per from overflowing for a large n. With n = 2 the step is an eighth of a
    // turn and the outline has 8 segments.
    const long long per = n < 1 ? 1 : n;
    const double step = kPi / (2.0 * double(per));
    Vec3<double> start, prev;
    cs.CalcPntCsToWorld(start, point(0.0));
    prev = start;
    for (long long k = 1; k < 4 * per; ++k) {
        Vec3<double> p;
        cs.CalcPntCsToWorld(p, point(double(k) * step));
        vp.DRAW_LINE(prev, p, brush);
        prev = p;
    }
    // The last segment returns to the stored start point instead of computing a full turn, so
    // rounding in sin and cos cannot leave a gap.
    vp.DRAW_LINE(prev, start, brush);
}
}  // namespace

void Viewport::DRAW_CIRC(const CSys<double>& cs, double r, int n, e_Brush brush)
{
    DrawClosed(*this, cs, n, brush, [r](double a) { return Vec3<double>(r * std::sin(a), r * std::cos(a), 0.0); });
}

// A sphere is shown as three great circles, one in each coordinate plane of cs, so it costs three
// times the lines of DRAW_CIRC.
void Viewport::DRAW_SPH(const CSys<double>& cs, double r, int n, e_Brush brush)
{
    DRAW_CIRC(cs, r, n, brush);
    DrawClosed(*this, cs, n, brush, [r](double a) { return Vec3<double>(r * std::sin(a), 0.0, r * std::cos(a)); });
    DrawClosed(*this, cs, n, brush, [r](double a) { return Vec3<double>(0.0, r * std::sin(a), r * std::cos(a)); });
}

void Viewport::DRAW_CROSS(const Vec3<double>& p, int pix, const CSys<double>& cs, e_Brush brush)
{
    const Vec3<double> x = Unit(cs.I) * Px(pix), y = Unit(cs.J) * Px(pix);
    DRAW_LINE(p + x, p - x, brush);
    DRAW_LINE(p + y, p - y, brush);
}

void Viewport::DRAW_CROSS_SCR(const Vec3<double>& p, int pix, e_Brush brush)
{
    if (!HasPixelLines()) return;
    const Vec2<int> c = CalcPntWorldToPix(p);
    // pix is widened before the minus sign because negating the lowest int would overflow.
    DRAW_LINE_PIX(Vec2<int>(PixAdd(c.x, -(long long)pix), c.y), Vec2<int>(PixAdd(c.x, pix), c.y), brush);
    DRAW_LINE_PIX(Vec2<int>(c.x, PixAdd(c.y, -(long long)pix)), Vec2<int>(c.x, PixAdd(c.y, pix)), brush);
}

void Viewport::DRAW_ARROW_SCR(const BRay<double>& r, const Vec3<double>& side, int len, int width, e_Brush brush)
{
    // The length of r.direction is the length of the arrow, so the vector must not be normalized
    // by the caller.
    const Vec3<double> tip = r.origin + r.direction;
    const Vec3<double> u = Unit(r.direction);
    // The shaft stops at the base of the head, len pixels short of the tip, so it does not run
    // through the head.
    const Vec3<double> base = tip - u * Px(len);
    if (len >= 2) DRAW_LINE(r.origin, base, brush);
    if (width >= 3) {
        // The head lies at right angles to side. width / 2 is an integer division: width 6 gives 3
        // pixels on either side of the shaft and width 3 gives 1.
        const Vec3<double> n = Unit(u.Cross(side)) * Px(width / 2);
        const Vec3<double> p1 = base - n, p2 = base + n;
        DRAW_LINE(p1, p2, brush);
        DRAW_LINE(tip, p1, brush);
        DRAW_LINE(tip, p2, brush);
    }
}

// Draws the arrow twice with heads in two different planes, so that one shows when the other is
// seen edge-on.
void Viewport::DRAW_ARROW3D_SCR(const BRay<double>& r, int len, int width, e_Brush brush)
{
    const Vec3<double>& d = r.direction;
    // g is the axis with the largest component, and the other two serve as side vectors. Neither
    // can be parallel to the ray, so the cross product in DRAW_ARROW_SCR has a direction. For (1,
    // -5, 2), g is 1 and the sides are axes 2 and 0.
    int g = 0;
    if (std::fabs(d.y) > std::fabs(d.x)) g = 1;
    if (std::fabs(d.z) > std::fabs(d[g])) g = 2;
    DRAW_ARROW_SCR(r, Axis((g + 1) % 3), len, width, brush);
    DRAW_ARROW_SCR(r, Axis((g + 2) % 3), len, width, brush);
}

// ---- composite drawings ----

void Viewport::DRAW_CSYS(const CSys<double>& cs, e_Brush brush, int len)
{
    // Unit axes make len a true pixel length whatever the scale of cs; the labels stand at the
    // tips.
    const Vec3<double> axes[3] = {Unit(cs.I), Unit(cs.J), Unit(cs.K)};
    const char* labels[3] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k) {
        const Vec3<double> e = cs.origin + axes[k] * Px(len);
        DRAW_TEXT(e, labels[k], BRUSH_GREEN);
        DRAW_LINE(cs.origin, e, brush);
    }
}

void Viewport::DRAW_CSYS_XY(const CSys<double>& cs, e_Brush brush, int len)
{
    DRAW_TEXT(cs.origin + Unit(cs.I) * Px(len + 6), "x", BRUSH_GREEN);
    DRAW_TEXT(cs.origin + Unit(cs.J) * Px(len + 6), "y", BRUSH_GREEN);
    DRAW_ARROW_SCR(BRay<double>(cs.origin, cs.I * Px(len)), cs.K, 6, 6, brush);
    DRAW_ARROW_SCR(BRay<double>(cs.origin, cs.J * Px(len)), cs.K, 6, 6, brush);
}

void Viewport::DRAW_CSYS_BOXCS(const CSys<double>& cs, const BBox<double, false>& box, e_Brush brush)
{
    Vec3<double> c[8];
    for (int k = 0; k < 8; ++k) {
        // q walks round the rectangle in order, which lets the loop below join neighbours. Corner
        // 6 has q = 2 and takes the maximum of x, y and z.
        const int q = k % 4;
        const double x = (q == 1 || q == 2) ? box.max.x : box.min.x;
        const double y = (q == 2 || q == 3) ? box.max.y : box.min.y;
        cs.CalcPntCsToWorld(c[k], x, y, k < 4 ? box.min.z : box.max.z);
        DRAW_PNT(c[k], BRUSHSIZE_1, brush);
    }
    // Only the four edges at the lowest z are drawn; the upper corners appear as points.
    for (int k = 0; k < 4; ++k) DRAW_LINE(c[k], c[(k + 1) % 4], brush);
}

void Viewport::DRAW_UCS(const CSys<double>& cs, e_Brush brush, int len)
{
    const Vec3<double> axes[2] = {Unit(cs.I), Unit(cs.J)};
    const char* labels[2] = {"x", "y"};
    for (int k = 0; k < 2; ++k) {
        const Vec3<double> e = cs.origin + axes[k] * Px(len);
        DRAW_TEXT(e, labels[k], BRUSH_GREEN);
        DRAW_AXIS(cs.origin, e, brush);
    }
}

// Draws the nodes of a grid with step g over a range in ucs coordinates. cursor is a node index,
// not a pixel: nodes in its column get an upright tick, nodes in its row a level one, its own node
// both, and the rest a point. g must be above zero, which both callers check.
void Viewport::DrawGridNodes(const CSys<double>& ucs, double g, double x0, double x1, double y0, double y1,
                             const Vec2<int>& cursor)
{
    // Bounds are rounded to the nearest node: with g = 0.2, -0.5 to 0.5 gives -3 to 3, seven
    // columns. The counters are 64-bit so the loops still end when a bound is held at INT_MAX.
    const long long i0 = PixRound(x0 / g), i1 = PixRound(x1 / g);
    const long long j0 = PixRound(y0 / g), j1 = PixRound(y1 / g);
    for (long long i = i0; i <= i1; ++i) {
        for (long long j = j0; j <= j1; ++j) {
            const double x = double(i) * g, y = double(j) * g;
            const bool column = i == cursor.x, row = j == cursor.y;
            Vec3<double> a, b;
            if (column) {
                ucs.CalcPntCsToWorld(a, x, (double(j) - 0.2) * g, 0.0);
                ucs.CalcPntCsToWorld(b, x, (double(j) + 0.2) * g, 0.0);
                DRAW_LINE(a, b, BRUSH_GREY);
            }
            if (row) {
                ucs.CalcPntCsToWorld(a, (double(i) - 0.2) * g, y, 0.0);
                ucs.CalcPntCsToWorld(b, (double(i) + 0.2) * g, y, 0.0);
                DRAW_LINE(a, b, BRUSH_GREY);
            }
            if (!column && !row) {
                ucs.CalcPntCsToWorld(a, x, y, 0.0);
                DRAW_PNT(a, BRUSHSIZE_0, BRUSH_GREY);
            }
        }
    }
}

void Viewport::DRAW_ORTHO_GRID(const CSys<double>& ucs, const Vec2<int>& cursor)
{
    const double g = ViewportGridUnitOption();
    // No view, no step, or a grid denser than one node per 3 pixels: nothing.
    if (!IsBox() || !(m_pixelSize > 0.0) || !(g > 0.0) || g < Px(3)) return;
    // Two opposite corners of the view are enough only while the axes of ucs run along those of
    // the view; DRAW_UCS_GRID handles a tilted system.
    Vec3<double> wmin, wmax;
    m_view.CalcPntCsToWorld(wmin, m_viewBox.min.x, m_viewBox.min.y, 0.0);
    m_view.CalcPntCsToWorld(wmax, m_viewBox.max.x, m_viewBox.max.y, 0.0);
    Vec3<double> a, b;
    ucs.CalcPntWorldToCs(a, wmin);
    ucs.CalcPntWorldToCs(b, wmax);
    // An axis of ucs may run against the view's, which swaps the corners, so the bounds are sorted
    // before the loops count upwards.
    DrawGridNodes(ucs, g, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), cursor);
}

void Viewport::DRAW_UCS_GRID(const CSys<double>& ucs, const Vec2<int>& cursor)
{
    const double g = ViewportGridUnitOption();
    if (!IsBox() || !(m_pixelSize > 0.0) || !(g > 0.0) || g < Px(3)) return;
    // The fifth point is the middle of the view; the grid is centred on its projection.
    const Vec2<double> corners[5] = {
        m_viewBox.min,
        Vec2<double>(m_viewBox.max.x, m_viewBox.min.y),
        m_viewBox.max,
        Vec2<double>(m_viewBox.min.x, m_viewBox.max.y),
        (m_viewBox.min + m_viewBox.max) * 0.5,
    };
    Vec2<double> proj[5];
    for (int k = 0; k < 5; ++k) {
        Vec3<double> p;
        m_view.CalcPntCsToWorld(p, corners[k].x, corners[k].y, 0.0);
        // Lines of sight are parallel to K in an orthographic view and spread from the eye in
        // perspective. Where they meet the plane of ucs gives the part of the grid in view.
        const BRay<double> ray =
            IsOrtho() ? BRay<double>(p, m_view.K) : BRay<double>(m_eye.origin, Unit(p - m_eye.origin));
        ucs.IntersectPerspEventCSysCsFast(proj[k], ray);
    }
    BBox2D<double, false> box;
    box.SetPntArray(proj, 5);
    const Vec2<double> c = proj[4];
    // A plane seen at a shallow angle can cover a huge range, so the span is limited to 200 steps
    // per direction. With g = 0.2 the half span is at most 20, about 201 nodes across.
    const double hx = std::min(200.0 * g, box.max.x - box.min.x) / 2.0;
    const double hy = std::min(200.0 * g, box.max.y - box.min.y) / 2.0;
    DrawGridNodes(ucs, g, c.x - hx, c.x + hx, c.y - hy, c.y + hy, cursor);
}

// Places an angle dimension at vertex v and returns the angle in radians. The arc radius is the
// shorter leg divided by 2.5, and the text sits on the bisector at the radius divided by 1.75:
// legs of 5 and 10 give an arc of radius 2 and text about 1.14 from v.
double CalculateAngleDimPos(Vec3<double>& textPos, Vec3<double>& p1, Vec3<double>& p2, const Vec3<double>& a,
                            const Vec3<double>& v, const Vec3<double>& b)
{
    const Vec3<double> u = a - v, w = b - v;
    const double angle = u.Angle(w);
    const double r = std::min(u.Length(), w.Length()) / 2.5;
    p1 = v + Unit(u) * r;
    p2 = v + Unit(w) * r;
    const Vec3<double> m = Unit((p1 + p2) / 2.0 - v);
    textPos = v + m * (r / 1.75);
    return angle;
}

// Fills nine points, so pts must have room for them. The sum of two unit vectors points along
// their bisector, so the arc is found by repeated halving without trigonometry; an arc of 80
// degrees gets a point every 10.
void CalculateArcPnts(Vec3<double>* pts, const Vec3<double>& c, const Vec3<double>& p1, const Vec3<double>& p2)
{
    Vec3<double> d[9];
    d[0] = Unit(p1 - c);
    d[8] = Unit(p2 - c);
    // The middle direction comes first because the quarters are built from it, and the eighths
    // from the quarters.
    d[4] = Unit(d[0] + d[8]);
    d[2] = Unit(d[0] + d[4]);
    d[6] = Unit(d[4] + d[8]);
    d[1] = Unit(d[0] + d[2]);
    d[3] = Unit(d[2] + d[4]);
    d[5] = Unit(d[4] + d[6]);
    d[7] = Unit(d[6] + d[8]);
    const double r = (p1 - c).Length();
    for (int k = 0; k < 9; ++k) pts[k] = c + d[k] * r;
}

double CalculateDimensionPos(Vec3<double>& pos, const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>* side,
                             double pixelSize, int viewType)
{
    const Vec3<double> d = b - a;
    const double len = d.Length();
    // For coinciding points pos is not written, so callers test for the returned 0 before using
    // it.
    if (len == 0.0) return len;
    const Vec3<double> mid = (a + b) * 0.5;
    pos = mid;
    if (viewType >= 0 && viewType <= 2) {
        const int x = Viewport::xpaxis[viewType], y = Viewport::ypaxis[viewType], z = Viewport::zpaxis[viewType];
        Vec3<double> n;
        // Swapping the two screen components and negating one turns the line by a quarter turn:
        // (3, 4) becomes (4, -3).
        n[x] = d[y];
        n[y] = -d[x];
        n[z] = d[z];
        n.Normalize();
        // An angle below a quarter turn means n points towards *side, so it is reversed and the
        // text lands on the opposite side of the line.
        if (side && (*side - mid).Angle(n) < kPi / 2.0) n = -n;
        pos = mid + n * (20.0 * pixelSize);
    }
    return len;
}

void Viewport::DRAW_ANGLE(const Vec3<double>& a, const Vec3<double>& v, const Vec3<double>& b, e_Brush brush)
{
    Vec3<double> textPos, p1, p2, pts[9];
    const double angle = CalculateAngleDimPos(textPos, p1, p2, a, v, b);
    CalculateArcPnts(pts, v, p1, p2);
    for (int k = 0; k < 8; ++k) DRAW_LINE(pts[k], pts[k + 1], brush);
    DynamicString<char> text;
    // The angle is converted from radians to degrees for display: 0.5 is shown as 28.65.
    text.Printf(32, "%.2f", angle * 180.0 / kPi);
    DRAW_TEXT(textPos, text.Text(), brush);
}

bool Viewport::DRAW_DISTANCE(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>* side)
{
    if (!DrawsDistances()) return false;
    if (IsOrtho()) {
        const int x = xpaxis[m_viewType], y = ypaxis[m_viewType];
        const double dx = a[x] - b[x], dy = a[y] - b[y];
        // Points that differ only along the line of sight coincide on the screen, so no distance
        // is drawn and the caller gets false.
        if (std::sqrt(dx * dx + dy * dy) < 1e-10) return false;
    }
    Vec3<double> pos(0.0, 0.0, 0.0);
    // The length is measured in space, not on the screen: (0, 0, 0) to (3, 4, 12) gives 13 in an
    // orthographic view too.
    const double len = CalculateDimensionPos(pos, a, b, side, m_pixelSize, m_viewType);
    if (len == 0.0) return false;
    DynamicString<char> text;
    ViewportPrintfDist(text, len);
    DRAW_TEXT(pos, text.Text(), BRUSH_GREEN);
    return true;
}

void Viewport::DRAW_DISTANCE(const Vec3<double>& p, double value)
{
    if (!DrawsDistances()) return;
    DynamicString<char> text;
    ViewportPrintfDist(text, value);
    DRAW_TEXT(p, text.Text(), BRUSH_GREEN);
}

void Viewport::DRAW_DISTANCE(const Vec3<double>& p, const char*, double value) { DRAW_DISTANCE(p, value); }

BBox2D<double, false> Viewport::ScreenRect(const BBox<double, false>& box, bool grow) const
{
    Vec2<double> v[8];
    for (int k = 0; k < 8; ++k) {
        // Bits 0, 1 and 2 of k choose the maximum of x, y and z, so k = 5 is the corner with
        // maximum x, minimum y and maximum z.
        const Vec3<double> c((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                             (k & 4) ? box.max.z : box.min.z);
        v[k] = Vec2<double>(0.0, 0.0);
        CalcPntWorldToVpt(v[k], c);
    }
    BBox2D<double, false> r;
    r.SetPntArray(v, 8);
    if (grow && IsOrtho()) {
        // The margin of 4 pixels keeps frames clear of the object's own lines; it applies in
        // orthographic views only.
        const Vec2<double> g(Px(4), Px(4));
        r.min -= g;
        r.max += g;
    }
    return r;
}

void Viewport::DRAW_OBJ_NOTE(const BBox<double, false>& box, const char* text, e_Brush brush)
{
    const BBox2D<double, false> r = ScreenRect(box, true);
    if (!text) return;
    DRAW_TEXT_PIX(CalcPntVptToPix(Vec2<double>((r.min.x + r.max.x) / 2.0, r.min.y - 30.0)), text, brush, CAGE9_B);
}

void Viewport::DRAW_OBJ_FRAME(const BBox<double, false>& box, const char* text, e_Brush brush)
{
    if (!HasPixelLines()) return;
    const BBox2D<double, false> r = ScreenRect(box, true);
    // The corners in pixels (y down) and the pixel direction of each corner's two edges.
    const Vec2<int> lo = CalcPntVptToPix(r.min), hi = CalcPntVptToPix(r.max);
    const Vec2<int> corners[4] = {Vec2<int>(lo.x, lo.y), Vec2<int>(hi.x, lo.y), Vec2<int>(hi.x, hi.y),
                                  Vec2<int>(lo.x, hi.y)};
    // lo comes from the lowest view y and so has the larger pixel y, the bottom of the screen. Its
    // edges therefore go up (-1) and those at hi go down, so all the marks run inwards.
    const int sx[4] = {1, -1, -1, 1}, sy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        const Vec2<int>& c = corners[k];
        DRAW_LINE_PIX(c, Vec2<int>(PixAdd(c.x, 20 * sx[k]), c.y), brush);
        DRAW_LINE_PIX(c, Vec2<int>(c.x, PixAdd(c.y, 20 * sy[k])), brush);
    }
    if (text) DRAW_OBJ_NOTE(box, text, brush);
}

// box is in view coordinates. The corners pass through world space because both DRAW_LINE and
// DRAW_LINE_SCR_BOLD take world points.
void Viewport::DRAW_FRAME_SCR(const BBox2D<double, false>& box, e_Brush brush)
{
    Vec3<double> c[4];
    m_view.CalcPntCsToWorld(c[0], box.min.x, box.min.y, 0.0);
    m_view.CalcPntCsToWorld(c[1], box.max.x, box.min.y, 0.0);
    m_view.CalcPntCsToWorld(c[2], box.max.x, box.max.y, 0.0);
    m_view.CalcPntCsToWorld(c[3], box.min.x, box.max.y, 0.0);
    for (int k = 0; k < 4; ++k) {
        if (HasPixelLines()) DRAW_LINE_SCR_BOLD(c[k], c[(k + 1) % 4], brush);
        else DRAW_LINE(c[k], c[(k + 1) % 4], brush);
    }
}

void Viewport::DRAW_BOX_SCR(const BBox<double, false>& box, e_Brush brush)
{
    if (!HasPixelLines()) return;
    // No margin is asked for, so the rectangle touches the projected box, unlike the corner marks
    // of DRAW_OBJ_FRAME.
    const BBox2D<double, false> r = ScreenRect(box, false);
    const Vec2<int> c[4] = {CalcPntVptToPix(r.min), CalcPntVptToPix(Vec2<double>(r.max.x, r.min.y)),
                            CalcPntVptToPix(r.max), CalcPntVptToPix(Vec2<double>(r.min.x, r.max.y))};
    for (int k = 0; k < 4; ++k) DRAW_LINE_PIX(c[k], c[(k + 1) % 4], brush);
}

void Viewport::DRAW_HAXIS_SCR(const BRay<double>& ray, e_Brush brush)
{
    if (!HasPixelLines()) return;
    Vec2<double> s(0.0, 0.0), e(0.0, 0.0);
    CalcPntWorldToVpt(s, ray.origin);
    CalcPntWorldToVpt(e, ray.origin + ray.direction);
    Vec2<double> d = e - s;
    const double len = d.Length();
    // A ray seen end-on has no screen direction; the zero vector then reduces the line to its
    // start point.
    d = len > 1e-10 ? d / len : Vec2<double>(0.0, 0.0);
    // Width plus height is at least the diagonal, so a half line starting inside the view always
    // reaches its border. A 6 by 4 view gives 10 against a diagonal of about 7.2.
    const double reach = (m_viewBox.max.x - m_viewBox.min.x) + (m_viewBox.max.y - m_viewBox.min.y);
    DRAW_LINE_PIX(CalcPntVptToPix(s), CalcPntVptToPix(s + d * reach), brush);
}

namespace {
// Box fractions of the outlines, exactly as the host's buttons have them (not rounded sevenths:
// a 70-pixel box puts 0.7142857 and 0.714286 on either side of a pixel).
struct SymbolOutline {
    char symbol;
    // Says how many rows of uv are in use; the edge from the last of them back to row 0 is
    // implied.
    int count;
    double uv[10][2];
};

// Fractions run from box.min, with the second one upwards. '-' and '|' are double arrows, 's'
// points right, 'd' right and down, and 'u' right and up.
constexpr SymbolOutline kSymbols[] = {
    {'-',
     10,
     {{0.142857, 0.4285713},
      {0.142857, 0.2928573},
      {0, 0.5},
      {0.142857, 0.7142857},
      {0.142857, 0.5714287},
      {0.857143, 0.5714287},
      {0.857143, 0.7142857},
      {1, 0.5},
      {0.857143, 0.2857143},
      {0.857143, 0.4285713}}},
    {'|',
     10,
     {{0.5714287, 0.857143},
      {0.7071427, 0.857143},
      {0.5, 1},
      {0.2857143, 0.857143},
      {0.4285713, 0.857143},
      {0.4285713, 0.142857},
      {0.2857143, 0.142857},
      {0.5, 0},
      {0.7142857, 0.142857},
      {0.5714287, 0.142857}}},
    {'s',
     7,
     {{0, 0.333333},
      {0.833333, 0.333333},
      {0.833333, 0},
      {1, 0.5},
      {0.833333, 1},
      {0.833333, 0.666667},
      {0, 0.666667}}},
    {'d',
     7,
     {{0, 0.857143},
      {0.714286, 0.142857},
      {0.571429, 0},
      {0.928572, 0.071429},
      {1, 0.428571},
      {0.857143, 0.285714},
      {0.142857, 1}}},
    {'u',
     7,
     {{0.142857, 0},
      {0.857143, 0.714286},
      {1, 0.571429},
      {0.928571, 0.928571},
      {0.571429, 1},
      {0.714286, 0.857143},
      {0, 0.142857}}},
};
}  // namespace

void Viewport::DRAW_SYMB_SCR(const BBox2D<double, false>& box, char symbol, e_Brush brush)
{
    if (!HasPixelLines()) return;
    for (const SymbolOutline& s : kSymbols) {
        // A character without an entry in the table draws nothing.
        if (s.symbol != symbol) continue;
        // The size matches the ten rows of uv; an outline with more points needs both enlarged.
        Vec2<int> p[10];
        const double w = box.max.x - box.min.x, h = box.max.y - box.min.y;
        for (int k = 0; k < s.count; ++k)
            p[k] = CalcPntVptToPix(Vec2<double>(box.min.x + w * s.uv[k][0], box.min.y + h * s.uv[k][1]));
        for (int k = 0; k < s.count; ++k) DRAW_LINE_PIX(p[k], p[(k + 1) % s.count], brush);
        return;
    }
}
