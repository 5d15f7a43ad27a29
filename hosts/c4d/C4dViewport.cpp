// C4dViewport: the view description from the host camera, the matrix mode, the primitives.
#include "hosts/c4d/C4dViewport.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

// The one depth given to all 2D primitives here: pixel lines, pixel handles and the corners of the
// text quad.
constexpr double kZ2D = -1000000.0;

V3 Of(const Vector& v) { return V3(v.x, v.y, v.z); }
Vector Vec(const V3& v) { return Vector{v.x, v.y, v.z}; }

bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

V3 Unit(const V3& v)
{
    const double l = v.Length();
    // A zero, infinite or NaN length yields the zero vector instead of a division. ViewCodeOf
    // tests for that result, and in OnPlane it makes den 0.
    return l > 0 && std::isfinite(l) ? V3(v.x / l, v.y / l, v.z / l) : V3(0, 0, 0);
}

// The point where the ray from a towards b meets the plane through o with normal n; a when the
// ray runs in the plane.
V3 OnPlane(const V3& a, const V3& b, const V3& o, const V3& n)
{
    const V3 d = Unit(b - a);
    const double den = d.Dot(n);
    if (den == 0) return a;
    // With a = (0,0,0), b = (0,0,1), o = (0,0,5) and n = (0,0,-1), den is -1 and the other product
    // -5, so the point lies 5 along the ray at (0,0,5). The sign of n cancels out.
    return a + d * ((o - a).Dot(n) / den);
}

// A quad corner coordinate: clamped to +-10000 pixels, then truncated.
double Corner(long long v) { return double(PixTrunc(double(v < -10000 ? -10000 : v > 10000 ? 10000 : v))); }

}  // namespace

int32_t C4dViewport::ViewCodeOf(Int32 projection, const Vector& axis)
{
    switch (projection) {
        case CAMERA_PERSPECTIVE:
            return 6;
        case CAMERA_LEFT:
            return 3;
        case CAMERA_RIGHT:
            return 0;
        case CAMERA_FRONT:
            return 5;
        case CAMERA_BACK:
            return 2;
        case CAMERA_TOP:
            return 1;
        case CAMERA_BOTTOM:
            return 4;
        default:
            break;
    }
    // Other projections are judged by the viewing axis. An axis of (0,-2,0) becomes (0,-1,0),
    // matches candidate 1 and gets the same code as CAMERA_TOP.
    const V3 f = Unit(Of(axis));
    if (f.Length() == 0) return 6;
    // The index is the returned code, so the order must agree with the switch above: 0 to 2 look
    // along negative x, y and z, 3 to 5 along the positive axes.
    static const V3 kCandidates[6] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 6; ++k) {
        double c = f.Dot(kCandidates[k]);
        // Rounding can push the product of two unit vectors slightly beyond 1, where acos returns
        // NaN and an exact match would be missed.
        c = c > 1 ? 1 : c < -1 ? -1 : c;
        if (std::acos(c) < 0.001) return k;
    }
    return 6;
}

void C4dViewport::Refresh(BaseDraw* view, const Vec3<double>& target)
{
    // A null m_bd marks the viewport as unbound, and the drawing methods then do nothing. It is
    // set again only after every derived value has passed its check.
    m_bd = nullptr;
    if (!view) return;
    const Matrix cam = view->GetMg();
    if (!Finite(cam.off) || !Finite(cam.v1) || !Finite(cam.v2) || !Finite(cam.v3) || !Finite(target)) return;
    const V3 pos = Of(cam.off), R = Of(cam.v1), U = Of(cam.v2), F = Of(cam.v3);
    const double d = (target - pos).Length();
    const double pix = view->PW_S(d, true);
    Int32 l = 0, t = 0, r = 0, b = 0;
    view->GetFrame(&l, &t, &r, &b);
    // The origin lies straight ahead of the camera at the target's distance, not at the target. A
    // camera at (0,0,-10) looking along +z with the target (3,0,-6) has d = 5 and the origin
    // (0,0,-5).
    const V3 origin = pos + F * d;
    // Each of two opposite frame corners is unprojected at two depths, which gives a ray to cut
    // with the view plane. This works for perspective and parallel views alike.
    const V3 corners[4] = {
        Of(view->SW(Vector{double(l), double(t), d})), Of(view->SW(Vector{double(l), double(t), d + 1})),
        Of(view->SW(Vector{double(r), double(b), d})), Of(view->SW(Vector{double(r), double(b), d + 1}))};
    // K points back towards the viewer. Since the host's axes are left-handed, R, U and -F form a
    // right-handed frame.
    const V3 z = -F;
    const V3 pa = OnPlane(corners[0], corners[1], origin, z) - origin;
    const V3 pc = OnPlane(corners[2], corners[3], origin, z) - origin;
    const Vec2<double> va(pa.Dot(R), pa.Dot(U)), vc(pc.Dot(R), pc.Dot(U));
    if (!std::isfinite(d) || !std::isfinite(pix) || !(pix > 0) || !Finite(origin) || !std::isfinite(va.x) ||
        !std::isfinite(va.y) || !std::isfinite(vc.x) || !std::isfinite(vc.y))
        return;

    m_bd = view;
    m_viewType = ViewCodeOf(view->GetProjection(), cam.v3);
    m_view.I = R;
    m_view.J = U;
    m_view.K = z;
    m_view.origin = origin;
    m_eye = BRay<double>(pos, z);
    m_pixelSize = pix;
    // The corners are sorted, so min stays below or equal to max whichever way round the frame was
    // reported.
    m_pixBox.min = Vec2<int>(l < r ? l : r, t < b ? t : b);
    m_pixBox.max = Vec2<int>(l < r ? r : l, t < b ? b : t);
    m_pixBox.set = true;
    m_viewBox.Set2Pnt(va, vc);
}

void C4dViewport::RefreshMatrix(e_C4dViewportMatrix mode)
{
    // The mode is remembered so that a series of primitives of one kind sets the host's matrix
    // only once.
    if (mode == m_matrix) return;
    if (m_bd) {
        if (mode == C4D_MATRIX_SCREEN) m_bd->SetMatrix_Screen();
        else if (mode == C4D_MATRIX_WORLD) m_bd->SetMatrix_Matrix(nullptr, Matrix{});
    }
    m_matrix = mode;
}

bool C4dViewport::CalcObjPixScale(double& scale, const Vec3<double>& pnt) const
{
    if (!m_bd) return true;
    const double d = (pnt - Of(m_bd->GetMg().off)).Length();
    const V3 a = Of(m_bd->SW(Vector{0, 0, d})), b = Of(m_bd->SW(Vector{1, 0, d}));
    // Two points one pixel apart at the depth of pnt are unprojected, so their distance is the
    // world length of a pixel there. scale keeps its old value without a view or when the result
    // is not finite, so callers should set it beforehand.
    const double s = (b - a).Length();
    if (std::isfinite(s)) scale = s;
    return true;
}

Vector C4dViewport::C4dColorFromBrush(e_Brush brush) const { return Vec(BrushRGB(brush)); }

void C4dViewport::SetC4dColor(e_Brush brush) const
{
    if (m_bd) m_bd->SetPen(C4dColorFromBrush(brush), 0);
}

Int32 C4dViewport::BurshSizeToC4dBrushSize(e_BrushSize size) { return BrushSizeIndex(size); }

void C4dViewport::DRAW_LINE(const Vec3<double>& a, const Vec3<double>& b, e_Brush brush)
{
    if (!m_bd) return;
    SetC4dColor(brush);
    RefreshMatrix(C4D_MATRIX_WORLD);
    m_bd->DrawLine(Vec(a), Vec(b), NOCLIP_D);
}

void C4dViewport::DRAW_LINE_PIX(const Vec2<int>& a, const Vec2<int>& b, e_Brush brush)
{
    if (!m_bd) return;
    SetC4dColor(brush);
    m_bd->Line2D(Vector{double(a.x), double(a.y), kZ2D}, Vector{double(b.x), double(b.y), kZ2D});
    // The mode is recorded directly, without RefreshMatrix, so that the next DRAW_LINE or DRAW_PNT
    // sees a change and sets the world matrix again.
    m_matrix = C4D_MATRIX_SCREEN;
}

void C4dViewport::DRAW_PNT(const Vec3<double>& p, e_BrushSize size, e_Brush brush)
{
    if (!m_bd) return;
    SetC4dColor(brush);
    RefreshMatrix(C4D_MATRIX_WORLD);
    m_bd->DrawHandle(Vec(p), BurshSizeToC4dBrushSize(size), NOCLIP_D);
}

void C4dViewport::DRAW_PNT_PIX(const Vec2<int>& p, e_BrushSize size, e_Brush brush)
{
    if (!m_bd) return;
    SetC4dColor(brush);
    m_bd->Handle2D(Vector{double(p.x), double(p.y), kZ2D}, BurshSizeToC4dBrushSize(size));
    m_matrix = C4D_MATRIX_SCREEN;
}

void C4dViewport::DRAW_TEXT_PIX(const Vec2<int>& p, const char* text, e_Brush brush, e_Cage9 anchor)
{
    if (!m_bd || !text) return;
    SetC4dColor(brush);
    const String str(text);
    GeClipMap* map = GeClipMap::Alloc();
    if (!map) return;
    // This first, empty bitmap serves only to measure the text; the real one is initialised below
    // once its size is known.
    if (map->Init(0, 0, 32)) {
        map->BeginDraw();
        const Int32 w = map->GetTextWidth(str), h = map->GetTextHeight();
        map->EndDraw();
        map->Destroy();
        // Leaves a margin of one pixel on each side: a text of 40 by 12 gets a bitmap of 42 by 14
        // and is written at (1, 1).
        const Int32 W = PixAdd(w, 2), H = PixAdd(h, 2);
        if (map->Init(W, H, 32)) {
            map->BeginDraw();
            // The background has alpha 0 and the text alpha 255, so the alpha drawing below shows
            // only the letters.
            map->SetColor(0, 0, 0, 0);
            map->FillRect(0, 0, W, H);
            const Vector c = C4dColorFromBrush(brush);
            map->SetColor(PixTrunc(c.x * 255), PixTrunc(c.y * 255), PixTrunc(c.z * 255), 255);
            map->TextAt(1, 1, str);
            map->EndDraw();
            static const int kShiftX[9] = {0, -2, -2, 0, -1, -2, -1, 0, -1};  // in halves of W
            static const int kShiftY[9] = {-2, -2, 0, 0, -2, -1, 0, -1, -1};  // in halves of H
            // An anchor outside the table falls back to 3, whose shifts are both 0, so the quad
            // starts at p itself.
            const int a = anchor >= 0 && anchor <= 8 ? int(anchor) : 3;
            // For anchor 4 with W = 43 and H = 14 the shifts are -21 and -14, so p = (100, 50)
            // puts the quad's first corner at (79, 36). The sums use long long so that extreme
            // pixel positions do not overflow before Corner clamps them.
            const long long sx = kShiftX[a] == -2 ? -(long long)W : kShiftX[a] == -1 ? -(long long)(W / 2) : 0;
            const long long sy = kShiftY[a] == -2 ? -(long long)H : kShiftY[a] == -1 ? -(long long)(H / 2) : 0;
            const long long x = (long long)p.x + sx, y = (long long)p.y + sy;
            const Vector quad[4] = {{Corner(x), Corner(y), kZ2D},
                                    {Corner(x + W), Corner(y), kZ2D},
                                    {Corner(x + W), Corner(y + H), kZ2D},
                                    {Corner(x), Corner(y + H), kZ2D}};
            const Vector uv[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
            if (BaseBitmap* bmp = map->GetBitmap()) {
                RefreshMatrix(C4D_MATRIX_SCREEN);
                m_bd->SetLightList(-1);
                m_bd->DrawTexture(bmp, quad, nullptr, nullptr, uv, 4, DRAW_ALPHA_NORMAL,
                                  DRAW_TEXTUREFLAGS_INTERPOLATION_NEAREST);
            }
        }
    }
    // Freed last, because the bitmap being drawn belongs to the map. Failed Init calls also end up
    // here.
    GeClipMap::Free(map);
}
