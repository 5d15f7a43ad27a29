// BaseView's conversions, BaseDraw's recorder and GeClipMap's canvas.
#include "standins/c4d/C4dView.h"

#include <cmath>

namespace {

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
    const Float cx = (Float(frameLeft) + Float(frameRight)) / 2, cy = (Float(frameTop) + Float(frameBottom)) / 2;
    const Float s = PW_S(p.z, true);
    Vector w = Add(camera.off, Mul(camera.v3, p.z));
    w = Add(w, Mul(camera.v1, (p.x - cx) * s));
    return Add(w, Mul(camera.v2, -(p.y - cy) * s));
}

Vector BaseView::WS(const Vector& p) const
{
    const Vector d{p.x - camera.off.x, p.y - camera.off.y, p.z - camera.off.z};
    const Float z = Dot(d, camera.v3);
    const Float s = PW_S(z, true);
    const Float cx = (Float(frameLeft) + Float(frameRight)) / 2, cy = (Float(frameTop) + Float(frameBottom)) / 2;
    if (s == 0) return {cx, cy, z};
    return {cx + Dot(d, camera.v1) / s, cy - Dot(d, camera.v2) / s, z};
}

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
    DrawCall c;
    c.kind = DrawCall::kTexture;
    for (Int32 i = 0; i < 4 && i < pntcnt; ++i) {
        c.p[i] = padr4[i];
        if (uvadr) c.uv[i] = uvadr[i];
    }
    c.size = pntcnt;
    c.alpha = alphamode;
    c.flags = flags;
    if (bmp) {
        c.width = bmp->width;
        c.height = bmp->height;
        c.rgba = bmp->rgba;
    }
    calls.push_back(c);
}

bool GeClipMap::failInit = false;
int GeClipMap::allocCount = 0;
int GeClipMap::freeCount = 0;

GeClipMap* GeClipMap::Alloc()
{
    ++allocCount;
    return new GeClipMap;
}

void GeClipMap::Free(GeClipMap*& map)
{
    if (!map) return;
    ++freeCount;
    delete map;
    map = nullptr;
}

Bool GeClipMap::Init(Int32 w, Int32 h, Int32 bits)
{
    Destroy();
    if (failInit || w < 0 || h < 0 || bits != 32 || w > 16384 || h > 16384) return false;
    m_bmp.width = w;
    m_bmp.height = h;
    m_bmp.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    return true;
}

void GeClipMap::Destroy()
{
    m_bmp.width = m_bmp.height = 0;
    m_bmp.rgba.clear();
}

Int32 GeClipMap::GetTextWidth(const String& text) const { return text.GetLength() * kCellW; }

void GeClipMap::SetColor(Int32 r, Int32 g, Int32 b, Int32 a)
{
    const Int32 v[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) m_color[i] = uint8_t(v[i] < 0 ? 0 : v[i] > 255 ? 255 : v[i]);
}

void GeClipMap::Plot(Int32 x, Int32 y)
{
    if (x < 0 || y < 0 || x >= m_bmp.width || y >= m_bmp.height) return;
    uint8_t* px = &m_bmp.rgba[(std::size_t(y) * std::size_t(m_bmp.width) + std::size_t(x)) * 4];
    for (int i = 0; i < 4; ++i) px[i] = m_color[i];
}

void GeClipMap::FillRect(Int32 x1, Int32 y1, Int32 x2, Int32 y2)
{
    for (Int32 y = y1 < 0 ? 0 : y1; y < y2 && y < m_bmp.height; ++y)
        for (Int32 x = x1 < 0 ? 0 : x1; x < x2 && x < m_bmp.width; ++x) Plot(x, y);
}

// Each non-space character: the outline of its cell, one pixel inside.
void GeClipMap::TextAt(Int32 x, Int32 y, const String& text)
{
    for (Int32 i = 0; i < text.GetLength(); ++i) {
        if (text[i] == U' ') continue;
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
        if (!CheckEditorVisibility(op)) continue;
        bool skip = op == tool;
        for (const C4DAtom* a : exclude) skip = skip || a == op;
        if (!skip && op->GetType() == Opolygon) {
            const PolygonObject* poly = static_cast<const PolygonObject*>(op);
            const Matrix m = op->GetMg();
            const Vector* pts = poly->GetPointR();
            for (Int32 i = 0; i < poly->GetPointCount(); ++i) {
                const Vector w = Add(Add(Add(m.off, Mul(m.v1, pts[i].x)), Mul(m.v2, pts[i].y)), Mul(m.v3, pts[i].z));
                const Vector q = view.WS(w);
                const Float d = (q.x - s.x) * (q.x - s.x) + (q.y - s.y) * (q.y - s.y);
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
    Float best = SnapCore::kRadius * SnapCore::kRadius;
    Vector at;
    bool found = false;
    SnapTree(m_doc->GetFirstObject(), *m_view, m_exclude, m_tool, s, best, at, found);
    if (!found) return false;
    result.mat = Matrix{};
    result.mat.off = at;
    result.snapmode = 1;
    return true;
}
