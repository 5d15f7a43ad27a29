// BaseView's conversions, BaseDraw's recorder and its picture, GeClipMap's canvas and face.
#include "standins/c4d/C4dView.h"

#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Converts points between screen and world, keeps drawing calls as a list that can later be turned
// into pixels, paints text and boxes into a small RGBA canvas, and finds the polygon point nearest
// to a screen position. The drawing calls of BaseDraw only append to calls; Render replays that
// list in order, so pen and matrix entries affect just the entries after them. Replay and snapping
// both go through WS, so they agree on where a world point lies on screen. The text face is one
// file-wide value shared by every GeClipMap. A SnapCore needs Init with a document and a view
// before Snap can find anything.
Vector Add(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector Mul(const Vector& a, Float f) { return {a.x * f, a.y * f, a.z * f}; }
Float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void BaseView::GetFrame(Int32* left, Int32* top, Int32* right, Int32* bottom) const
{
    *left = frameLeft;
    *top = frameTop;
    *right = frameRight;
    *bottom = frameBottom;
}

// Screen x grows along the right axis, screen y along the negative up axis, both from the frame's
// centre; the depth is measured along the viewing axis from the camera.
Vector BaseView::SW(const Vector& p) const
{
    // The frame bounds are inclusive pixel numbers, so the centre may fall on a half: 0 to 639
    // gives 319.5. WS uses the same centre, which keeps the two conversions inverse to each other.
    const Float cx = (Float(frameLeft) + Float(frameRight)) / 2, cy = (Float(frameTop) + Float(frameBottom)) / 2;
    // With the default camera, frame and focal length, the point (419.5, 239.5, 1000) has s = 1000
    // / 500 = 2 and lands at (200, 0, 1000) in the world.
    const Float s = PW_S(p.z, true);
    Vector w = Add(camera.off, Mul(camera.v3, p.z));
    w = Add(w, Mul(camera.v1, (p.x - cx) * s));
    return Add(w, Mul(camera.v2, -(p.y - cy) * s));
}

// Undoes SW by projecting the offset from the camera onto its three axes, which holds as long as
// those axes are perpendicular and of unit length. The z of the answer is the depth, negative
// behind the camera.
Vector BaseView::WS(const Vector& p) const
{
    const Vector d{p.x - camera.off.x, p.y - camera.off.y, p.z - camera.off.z};
    const Float z = Dot(d, camera.v3);
    const Float s = PW_S(z, true);
    const Float cx = (Float(frameLeft) + Float(frameRight)) / 2, cy = (Float(frameTop) + Float(frameBottom)) / 2;
    // In perspective the pixel size is zero at the camera's own depth. The frame centre is
    // returned there instead of dividing by zero.
    if (s == 0) return {cx, cy, z};
    return {cx + Dot(d, camera.v1) / s, cy - Dot(d, camera.v2) / s, z};
}

// Perspective pixels grow with depth, so z = 1000 with focal 500 gives 2 world units, and a
// negative depth gives a negative size. Every other projection uses the fixed scale. The Bool is
// ignored because pixels are square here.
Float BaseView::PW_S(Float z, Bool) const { return projection == CAMERA_PERSPECTIVE ? z / focal : scale; }

void BaseDraw::SetPen(const Vector& color, Int32 flags)
{
    DrawCall c;
    c.kind = DrawCall::kPen;
    c.color = color;
    c.flags = flags;
    calls.push_back(c);
}

void BaseDraw::SetMatrix_Matrix(BaseObject* op, const Matrix& mg)
{
    // The comparison is exact, so a matrix that is off by a rounding error, or any non-null op, is
    // recorded as kMatrixObject. The matrix values themselves are not kept in the record.
    const bool identity = !op && mg.off.x == 0 && mg.off.y == 0 && mg.off.z == 0 && mg.v1.x == 1 && mg.v1.y == 0 &&
                          mg.v1.z == 0 && mg.v2.x == 0 && mg.v2.y == 1 && mg.v2.z == 0 && mg.v3.x == 0 &&
                          mg.v3.y == 0 && mg.v3.z == 1;
    DrawCall c;
    c.kind = identity ? DrawCall::kMatrixIdentity : DrawCall::kMatrixObject;
    calls.push_back(c);
}

void BaseDraw::SetMatrix_Screen()
{
    DrawCall c;
    c.kind = DrawCall::kMatrixScreen;
    calls.push_back(c);
}

void BaseDraw::DrawLine(const Vector& a, const Vector& b, Int32 flags)
{
    DrawCall c;
    c.kind = DrawCall::kLine;
    c.p[0] = a;
    c.p[1] = b;
    c.flags = flags;
    calls.push_back(c);
}

void BaseDraw::DrawHandle(const Vector& p, Int32 size, Int32 flags)
{
    DrawCall c;
    c.kind = DrawCall::kHandle;
    c.p[0] = p;
    c.size = size;
    c.flags = flags;
    calls.push_back(c);
}

void BaseDraw::Line2D(const Vector& a, const Vector& b)
{
    DrawCall c;
    c.kind = DrawCall::kLine2D;
    c.p[0] = a;
    c.p[1] = b;
    calls.push_back(c);
}

void BaseDraw::Handle2D(const Vector& p, Int32 size)
{
    DrawCall c;
    c.kind = DrawCall::kHandle2D;
    c.p[0] = p;
    c.size = size;
    calls.push_back(c);
}

void BaseDraw::SetLightList(Int32 mode)
{
    DrawCall c;
    c.kind = DrawCall::kLightList;
    c.flags = mode;
    calls.push_back(c);
}

void BaseDraw::DrawTexture(const BaseBitmap* bmp, const Vector* padr4, const Vector*, const Vector*,
                           const Vector* uvadr, Int32 pntcnt, Int32 alphamode, Int32 flags)
{
    DrawCall& c = calls.emplace_back();
    c.kind = DrawCall::kTexture;
    // At most four points are stored, and never more than pntcnt, so a shorter array is not read
    // past its end. The size field still keeps the full pntcnt, which Render uses to tell whether
    // the third corner was set.
    for (Int32 i = 0; i < 4 && i < pntcnt; ++i) {
        c.p[i] = padr4[i];
        if (uvadr) c.uv[i] = uvadr[i];
    }
    c.size = pntcnt;
    c.alpha = alphamode;
    c.flags = flags;
    // Without a bitmap the width, height and bytes stay empty, and Canvas::Texture then draws
    // nothing for this call.
    if (bmp) {
        c.width = bmp->width;
        c.height = bmp->height;
        c.rgba = SharedBytes(bmp->SharedRgba());
    }
}

// ---- the record's picture ----------------------------------------------------------------------

namespace {

// The drawing surface of Render. It refers to the caller's pixel vector and does not own it, so
// that vector must keep its size while a Canvas is in use.
struct Canvas {
    Int32 w = 0, h = 0;
    std::vector<uint8_t>& px;
    // Black until the first kPen entry. The alpha stays 255, so whatever Plot writes remains
    // opaque.
    uint8_t pen[4] = {0, 0, 0, 255};

    void Plot(Int32 x, Int32 y)
    {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
        for (int i = 0; i < 4; ++i) p[i] = pen[i];
    }
    // The segment clipped to the picture (one pixel of margin) in doubles first, so that far or
    // huge ends cost nothing; non-finite ends draw nothing.
    void Line(double x0, double y0, double x1, double y1)
    {
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
        double t0 = 0, t1 = 1;
        const double dx = x1 - x0, dy = y1 - y0;
        // Liang-Barsky clipping to x from -1 to w and y from -1 to h. Each p and q pair is one
        // border, and t0 and t1 shrink to the part of the segment inside all four. For w = 640, a
        // level line from x = -1000 to 1000 gets t0 = 0.4995 and t1 = 0.82, which are x = -1 and x
        // = 640.
        const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x0 + 1, double(w) - x0, y0 + 1, double(h) - y0};
        for (int i = 0; i < 4; ++i) {
            // The segment runs parallel to this border, so it is either wholly outside it or not
            // limited by it. Dividing by p would be a division by zero.
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0) t0 = std::max(t0, r);
            else t1 = std::min(t1, r);
            if (t0 > t1) return;
        }
        // Rounding to Int32 comes after the clipping, when the coordinates are near the picture.
        // The margin pixels this can yield are dropped by Plot.
        Int32 ax = Int32(std::lround(x0 + t0 * dx)), ay = Int32(std::lround(y0 + t0 * dy));
        const Int32 bx = Int32(std::lround(x0 + t1 * dx)), by = Int32(std::lround(y0 + t1 * dy));
        const Int32 sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        const Int32 ex = std::abs(bx - ax), ey = -std::abs(by - ay);
        // Bresenham for all directions with one error term, ey being negative. From (0, 0) to (4,
        // 2) err starts at 4 - 2 = 2 and the pixels are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
        // Both ends are plotted, and equal ends give a single pixel.
        Int32 err = ex + ey;
        for (;;) {
            Plot(ax, ay);
            if (ax == bx && ay == by) break;
            const Int32 e2 = 2 * err;
            if (e2 >= ey) {
                err += ey;
                ax += sx;
            }
            if (e2 <= ex) {
                err += ex;
                ay += sy;
            }
        }
    }
    void Square(double x, double y, Int32 size)
    {
        // The bound of one million keeps the rounded centre well inside Int32. Nearer centres
        // outside the picture still go on, since part of the square may be visible.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6) return;
        // The size is clamped to 0 to 3, giving a radius of 1 to 4 and a side of 2r + 1: size 0
        // draws 3 pixels, size 3 draws 9.
        const Int32 r = 1 + std::clamp(size, 0, 3), cx = Int32(std::lround(x)), cy = Int32(std::lround(y));
        for (Int32 k = cy - r; k <= cy + r; ++k)
            for (Int32 i = cx - r; i <= cx + r; ++i) Plot(i, k);
    }
    // The bitmap over the box of the quad's first and third corners, nearest pixel, blended by
    // its alpha.
    void Texture(const DrawCall& c, const Vector& a, const Vector& b)
    {
        // The byte count must match the recorded size exactly, because the sampling below indexes
        // the bytes from width and height without another check.
        if (c.width <= 0 || c.height <= 0 || c.rgba.size() != std::size_t(c.width) * std::size_t(c.height) * 4) return;
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
        // Clamping limits the loops to the picture even for a huge quad. The sampling uses the
        // unclamped box, so a quad cut by the edge shows the right part of its bitmap instead of a
        // squeezed one.
        const double x0 = std::clamp(std::min(a.x, b.x), -1.0, double(w)),
                     x1 = std::clamp(std::max(a.x, b.x), -1.0, double(w));
        const double y0 = std::clamp(std::min(a.y, b.y), -1.0, double(h)),
                     y1 = std::clamp(std::max(a.y, b.y), -1.0, double(h));
        const double qw = std::max(a.x, b.x) - std::min(a.x, b.x), qh = std::max(a.y, b.y) - std::min(a.y, b.y);
        if (!(qw > 0) || !(qh > 0)) return;
        // A pixel belongs to the box when it is at or after the low edge and before the high edge,
        // so adjoining quads do not draw a shared column twice.
        for (Int32 k = Int32(std::ceil(y0)); k < Int32(std::ceil(y1)); ++k)
            for (Int32 i = Int32(std::ceil(x0)); i < Int32(std::ceil(x1)); ++i) {
                if (i < 0 || k < 0 || i >= w || k >= h) continue;
                // A box from x = 10 to 14 over a bitmap 2 pixels wide gives u = 0, 0, 1, 1 for
                // pixels 10 to 13. The min keeps a rounded-up quotient from reaching one past the
                // last column.
                const Int32 u = std::min(c.width - 1, Int32((i - std::min(a.x, b.x)) / qw * c.width));
                const Int32 v = std::min(c.height - 1, Int32((k - std::min(a.y, b.y)) / qh * c.height));
                const uint8_t* s = &c.rgba[(std::size_t(v) * std::size_t(c.width) + std::size_t(u)) * 4];
                uint8_t* d = &px[(std::size_t(k) * std::size_t(w) + std::size_t(i)) * 4];
                const unsigned al = s[3];
                // Adding 127 rounds the division to the nearest value: 200 over 100 at alpha 128
                // is (25600 + 12700 + 127) / 255 = 150. The target's alpha is left alone, so the
                // picture stays opaque.
                for (int ch = 0; ch < 3; ++ch) d[ch] = uint8_t((s[ch] * al + d[ch] * (255 - al) + 127) / 255);
            }
    }
};

uint8_t Channel(Float v)
{
    // Written as a negated comparison so that NaN also becomes 0. Values between 0 and 1 are
    // truncated, so 0.5 gives 127.
    if (!(v > 0)) return 0;
    return v >= 1 ? 255 : uint8_t(v * 255);
}

}  // namespace

bool BaseDraw::Render(std::vector<uint8_t>& rgba, Int32& width, Int32& height) const
{
    // The outputs are emptied before the frame is checked, so a false return leaves zero sizes and
    // no pixels.
    width = height = 0;
    rgba.clear();
    // Both frame edges are inclusive, hence the + 1: 0 to 639 is 640 pixels. The 64-bit arithmetic
    // keeps extreme edges from overflowing before the range check.
    const long long w = (long long)frameRight - frameLeft + 1, h = (long long)frameBottom - frameTop + 1;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = Int32(w);
    height = Int32(h);
    rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    Canvas cv{width, height, rgba};
    const double ox = frameLeft, oy = frameTop;
    bool screen = false;
    // A world point's pixel in the picture; behind a perspective camera it is not finite.
    const auto pix = [&](const Vector& p) {
        const Vector s = WS(p);
        // WS mirrors points behind the camera onto the screen. The NaN makes Line, Square and
        // Texture drop the whole shape, so a line with one end behind the camera is not drawn at
        // all.
        if (projection == CAMERA_PERSPECTIVE && !(s.z > 0)) return Vector{NAN, NAN, 0};
        return Vector{s.x - ox, s.y - oy, 0};
    };
    // Reads the points in the space that is current at this entry. Screen points only have the
    // frame's corner subtracted, since the picture starts at (0, 0) wherever the frame lies.
    const auto at = [&](const Vector& p) { return screen ? Vector{p.x - ox, p.y - oy, 0} : pix(p); };
    for (const DrawCall& c : calls) {
        switch (c.kind) {
            case DrawCall::kPen:
                cv.pen[0] = Channel(c.color.x);
                cv.pen[1] = Channel(c.color.y);
                cv.pen[2] = Channel(c.color.z);
                break;
            // Either kind returns to world space, and the points that follow go through WS as they
            // are.
            case DrawCall::kMatrixIdentity:
            case DrawCall::kMatrixObject:
                screen = false;
                break;
            case DrawCall::kMatrixScreen:
                screen = true;
                break;
            case DrawCall::kLine: {
                const Vector a = at(c.p[0]), b = at(c.p[1]);
                cv.Line(a.x, a.y, b.x, b.y);
                break;
            }
            case DrawCall::kHandle: {
                const Vector a = at(c.p[0]);
                cv.Square(a.x, a.y, c.size);
                break;
            }
            // 2D entries take screen coordinates whatever the current space is, then leave screen
            // space on for later kLine, kHandle and kTexture entries until a matrix entry changes
            // it.
            case DrawCall::kLine2D:
                cv.Line(c.p[0].x - ox, c.p[0].y - oy, c.p[1].x - ox, c.p[1].y - oy);
                screen = true;
                break;
            case DrawCall::kHandle2D:
                cv.Square(c.p[0].x - ox, c.p[0].y - oy, c.size);
                screen = true;
                break;
            case DrawCall::kTexture:
                // The box is spanned by corners 0 and 2, and the latter is only filled for three
                // points or more. The UVs play no part in the picture.
                if (c.size >= 3) cv.Texture(c, at(c.p[0]), at(c.p[2]));
                break;
            case DrawCall::kLightList:
                break;
        }
    }
    return true;
}

bool BaseDraw::WritePng(const char* path) const
{
    std::vector<uint8_t> rgba;
    Int32 w = 0, h = 0;
    if (!path || !Render(rgba, w, h)) return false;
    // LodePNG answers 0 for success and an error number otherwise.
    return lodepng_encode32_file(path, rgba.data(), unsigned(w), unsigned(h)) == 0;
}

bool GeClipMap::failInit = false;
int GeClipMap::allocCount = 0;
int GeClipMap::freeCount = 0;

GeClipMap* GeClipMap::Alloc()
{
    ++allocCount;
    return new GeClipMap;
}

// Takes the pointer by reference and clears it, so a second call with the same variable does
// nothing and is not counted.
void GeClipMap::Free(GeClipMap*& map)
{
    if (!map) return;
    ++freeCount;
    delete map;
    map = nullptr;
}

Bool GeClipMap::Init(Int32 w, Int32 h, Int32 bits)
{
    // The old canvas goes first, so after a refused Init GetBitmap answers null and not the
    // earlier picture. A zero width or height is accepted, yet GetBitmap is null then too.
    Destroy();
    if (failInit || w < 0 || h < 0 || bits != 32 || w > 16384 || h > 16384) return false;
    m_bmp.width = w;
    m_bmp.height = h;
    m_bmp.ResetRgba();
    return true;
}

void GeClipMap::Destroy()
{
    m_bmp.width = m_bmp.height = 0;
    m_bmp.ResetRgba();
}

namespace {

ClipMapFace g_face;

}  // namespace

// The face is copied in and the previous one is returned by value, so a caller can put it back
// later. The change affects existing clip maps as well as new ones.
ClipMapFace GeClipMap::SetFace(const ClipMapFace& face)
{
    const ClipMapFace old = g_face;
    g_face = face;
    return old;
}

Int32 GeClipMap::GetTextWidth(const String& text) const
{
    if (g_face.width) return g_face.width(text.ToUtf8().c_str());
    return text.GetLength() * kCellW;
}

// Tests the width function, not the height, so that both measures come from the same source: the
// face, or the fixed cells.
Int32 GeClipMap::GetTextHeight() const { return g_face.width ? g_face.height : kCellH; }

void GeClipMap::SetColor(Int32 r, Int32 g, Int32 b, Int32 a)
{
    const Int32 v[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) m_color[i] = uint8_t(v[i] < 0 ? 0 : v[i] > 255 ? 255 : v[i]);
}

void GeClipMap::Plot(Int32 x, Int32 y)
{
    if (x < 0 || y < 0 || x >= m_bmp.width || y >= m_bmp.height) return;
    uint8_t* px = &m_bmp.RgbaM()[(std::size_t(y) * std::size_t(m_bmp.width) + std::size_t(x)) * 4];
    for (int i = 0; i < 4; ++i) px[i] = m_color[i];
}

// The right and bottom edges are exclusive: (0, 0, 10, 5) fills 50 pixels. The box is clipped to
// the canvas, and an empty or inverted one draws nothing. The pen's four bytes replace the old
// pixel, alpha included, without blending.
void GeClipMap::FillRect(Int32 x1, Int32 y1, Int32 x2, Int32 y2)
{
    const Int32 xa = std::max(x1, 0), xb = std::min(x2, m_bmp.width);
    if (xa >= xb) return;
    std::vector<uint8_t>& rgba = m_bmp.RgbaM();
    for (Int32 y = std::max(y1, 0); y < y2 && y < m_bmp.height; ++y) {
        uint8_t* px = &rgba[(std::size_t(y) * std::size_t(m_bmp.width) + std::size_t(xa)) * 4];
        for (Int32 x = xa; x < xb; ++x, px += 4) std::memcpy(px, m_color, 4);
    }
}

// The face's pixels in the pen colour; without a face each non-space character is the outline of
// its cell, one pixel inside.
void GeClipMap::TextAt(Int32 x, Int32 y, const String& text)
{
    if (g_face.paint) {
        // The painter gets a raw pointer to the pixels, so it is only called for a canvas that has
        // some.
        if (m_bmp.width > 0 && m_bmp.height > 0)
            g_face.paint(text.ToUtf8().c_str(), x, y, m_bmp.RgbaM().data(), m_bmp.width, m_bmp.height, m_color);
        return;
    }
    for (Int32 i = 0; i < text.GetLength(); ++i) {
        if (text[i] == U' ') continue;
        // At x = 0 and y = 0 the first character's outline runs from 1 to 5 across and 1 to 10
        // down, inside its 7 x 12 cell, which leaves a gap of two pixels between neighbours.
        const Int32 x0 = x + i * kCellW + 1, x1 = x + (i + 1) * kCellW - 2, y0 = y + 1, y1 = y + kCellH - 2;
        for (Int32 k = x0; k <= x1; ++k) {
            Plot(k, y0);
            Plot(k, y1);
        }
        for (Int32 k = y0; k <= y1; ++k) {
            Plot(x0, k);
            Plot(x1, k);
        }
    }
}

int SnapCore::allocs = 0, SnapCore::frees = 0, SnapCore::inits = 0, SnapCore::toolObjects = 0, SnapCore::updates = 0,
    SnapCore::snaps = 0;

SnapCore* SnapCore::Alloc()
{
    ++allocs;
    return new SnapCore;
}

void SnapCore::Free(SnapCore*& core)
{
    if (!core) return;
    ++frees;
    delete core;
    core = nullptr;
}

// The document, view and excluded atoms are kept as plain pointers, not owned, so they must
// outlive the calls to Snap. A null exclude means an empty list, and a repeated Init replaces the
// old one. The tool object is left as it was.
Bool SnapCore::Init(BaseDocument* doc, BaseView* view, AtomArray* exclude)
{
    ++inits;
    m_doc = doc;
    m_view = view;
    m_exclude.clear();
    for (Int32 i = 0; exclude && i < exclude->GetCount(); ++i) m_exclude.push_back(exclude->GetIndex(i));
    return doc && view;
}

Bool SnapCore::SetToolObject(BaseObject* op)
{
    ++toolObjects;
    m_tool = op;
    return true;
}

Bool SnapCore::Update()
{
    ++updates;
    return m_doc && m_view;
}

namespace {

// The nearest point of op's subtree to the screen point s; best holds the squared pixel distance.
void SnapTree(BaseObject* op, const BaseView& view, const std::vector<const C4DAtom*>& exclude, const BaseObject* tool,
              const Vector& s, Float& best, Vector& at, bool& found)
{
    for (; op; op = op->GetNext()) {
        // A hidden object is passed over with its whole subtree. An excluded object or the tool
        // object only loses its own points; its children are still searched.
        if (!CheckEditorVisibility(op)) continue;
        bool skip = op == tool;
        for (const C4DAtom* a : exclude) skip = skip || a == op;
        if (!skip && op->GetType() == Opolygon) {
            const PolygonObject* poly = static_cast<const PolygonObject*>(op);
            const Matrix m = op->GetMg();
            const Vector* pts = poly->GetPointR();
            for (Int32 i = 0; i < poly->GetPointCount(); ++i) {
                // Takes the point from the object's space to the world: offset plus each axis
                // times its coordinate.
                const Vector w = Add(Add(Add(m.off, Mul(m.v1, pts[i].x)), Mul(m.v2, pts[i].y)), Mul(m.v3, pts[i].z));
                const Vector q = view.WS(w);
                const Float d = (q.x - s.x) * (q.x - s.x) + (q.y - s.y) * (q.y - s.y);
                // The first hit may lie exactly on the radius, while later ones must be strictly
                // nearer, so of equally near points the first in tree order wins.
                if (found ? d < best : d <= best) {
                    best = d;
                    at = w;
                    found = true;
                }
            }
        }
        SnapTree(op->GetDown(), view, exclude, tool, s, best, at, found);
    }
}

}  // namespace

Bool SnapCore::Snap(const Vector& p, SnapResult& result, Int32)
{
    ++snaps;
    if (!m_doc || !m_view) return false;
    const Vector s = m_view->WS(p);
    // Squared, as SnapTree compares squared distances: 10 pixels become 100. Depth does not count,
    // only the distance on screen.
    Float best = SnapCore::kRadius * SnapCore::kRadius;
    Vector at;
    bool found = false;
    SnapTree(m_doc->GetFirstObject(), *m_view, m_exclude, m_tool, s, best, at, found);
    // The result is left untouched when nothing is in reach, so callers must check the answer
    // before reading it.
    if (!found) return false;
    result.mat = Matrix{};
    result.mat.off = at;
    result.snapmode = 1;
    return true;
}
