// The stand-in host's views: a camera (offset, right, up and viewing axes), a projection number, a
// frame and the screen/world conversions of BaseView; BaseDraw records every drawing call in order
// and renders the record into a picture (a PNG through LodePNG); GeClipMap, a small RGBA canvas
// whose texts come from the face the driver installs. Our own: names as the plug-in calls them,
// layouts ours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "standins/c4d/C4dDocument.h"

// Host projections the adapter reads.
inline constexpr Int32 CAMERA_PERSPECTIVE = 0, CAMERA_PARALLEL = 1, CAMERA_LEFT = 2, CAMERA_RIGHT = 3, CAMERA_FRONT = 4,
                       CAMERA_BACK = 5, CAMERA_TOP = 6, CAMERA_BOTTOM = 7;
inline constexpr Int32 NOCLIP_D = 2;            // DrawLine / DrawHandle: no depth clipping
inline constexpr Int32 DRAW_ALPHA_NORMAL = 12;  // DrawTexture: blend by the bitmap's alpha
inline constexpr Int32 DRAW_TEXTUREFLAGS_INTERPOLATION_NEAREST = 0x100000;

class C4D_API BaseView {
public:
    virtual ~BaseView() = default;
    Matrix GetMg() const { return camera; }
    Int32 GetProjection() const { return projection; }
    void GetFrame(Int32* left, Int32* top, Int32* right, Int32* bottom) const;
    // Screen (pixel x, pixel y, depth along the viewing axis) to world and back.
    Vector SW(const Vector& p) const;
    Vector WS(const Vector& p) const;
    // World size of one pixel at depth z (horizontal when horizontal is true).
    Float PW_S(Float z, Bool horizontal) const;

    Matrix camera{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Int32 projection = CAMERA_PERSPECTIVE;
    Int32 frameLeft = 0, frameTop = 0, frameRight = 639, frameBottom = 479;
    Float scale = 0.01;   // orthographic: world units per pixel
    Float focal = 500.0;  // perspective: pixels per unit of depth ratio
};

// Bytes a draw call shares with the bitmap it showed, read-only.
class C4D_API SharedBytes {
public:
    SharedBytes() = default;
    explicit SharedBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) : m_bytes(std::move(bytes)) {}
    std::size_t size() const { return m_bytes ? m_bytes->size() : 0; }
    const uint8_t* data() const { return m_bytes ? m_bytes->data() : nullptr; }
    const uint8_t& operator[](std::size_t i) const { return (*m_bytes)[i]; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size(); }

private:
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
};

// One recorded drawing call: kind, pen colour and flags, points, size, flags; textures keep their
// four points, UVs, alpha mode, flags and bitmap size and pixels.
struct DrawCall {
    enum Kind : Int32 {
        kPen,
        kMatrixIdentity,
        kMatrixObject,
        kMatrixScreen,
        kLine,
        kHandle,
        kLine2D,
        kHandle2D,
        kLightList,
        kTexture
    };
    Kind kind = kPen;
    Vector color;
    Int32 flags = 0;
    Vector p[4];
    Vector uv[4];
    Int32 size = 0;
    Int32 alpha = 0;
    Int32 width = 0, height = 0;
    SharedBytes rgba;
};

class C4D_API BaseDraw : public BaseView {
public:
    void SetPen(const Vector& color, Int32 flags);
    // Only the form with no object and the identity matrix is recorded as such.
    void SetMatrix_Matrix(BaseObject* op, const Matrix& mg);
    void SetMatrix_Screen();
    void DrawLine(const Vector& a, const Vector& b, Int32 flags);
    void DrawHandle(const Vector& p, Int32 size, Int32 flags);
    void Line2D(const Vector& a, const Vector& b);
    void Handle2D(const Vector& p, Int32 size);
    void SetLightList(Int32 mode);
    void DrawTexture(const BaseBitmap* bmp, const Vector* padr4, const Vector* cadr, const Vector* vnadr,
                     const Vector* uvadr, Int32 pntcnt, Int32 alphamode, Int32 flags);

    std::vector<DrawCall> calls;

    // The record drawn in order into an opaque black RGBA picture of the frame's size: lines by
    // Bresenham in the current pen colour (world ones through WS), handles as squares of 3, 5, 7
    // or 9 pixels, textures blitted nearest-pixel and blended by their alpha; the 2D calls leave
    // the host in screen space, as SetMatrix_Screen does. False for a frame
    // that is empty, inverted or above 16384 pixels a side.
    bool Render(std::vector<uint8_t>& rgba, Int32& width, Int32& height) const;
    // Render, then the picture as an RGBA PNG at path.
    bool WritePng(const char* path) const;
};

// The host's text face: the width and height of a UTF-8 text in pixels, and its pixels drawn with
// the box's top left at (x, y) into a w x h RGBA canvas (each covered pixel set to rgba's four
// bytes, the rest kept).
struct ClipMapFace {
    Int32 (*width)(const char* utf8) = nullptr;
    Int32 height = 0;
    void (*paint)(const char* utf8, Int32 x, Int32 y, uint8_t* canvas, Int32 w, Int32 h,
                  const uint8_t rgba[4]) = nullptr;
};

// A canvas of 8-bit RGBA. Texts are measured and drawn by the installed face; without one (or
// with one lacking a call) as cells of kCellW x kCellH pixels, one per code point, each
// non-space character its cell's outline.
class C4D_API GeClipMap {
public:
    static constexpr Int32 kCellW = 7, kCellH = 12;
    // Installs the face every clip map uses and returns the previous one.
    static ClipMapFace SetFace(const ClipMapFace& face);
    static GeClipMap* Alloc();
    static void Free(GeClipMap*& map);
    Bool Init(Int32 w, Int32 h, Int32 bits);
    void Destroy();
    void BeginDraw() {}
    void EndDraw() {}
    Int32 GetTextWidth(const String& text) const;
    Int32 GetTextHeight() const;
    void SetColor(Int32 r, Int32 g, Int32 b, Int32 a);
    void FillRect(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
    void TextAt(Int32 x, Int32 y, const String& text);
    BaseBitmap* GetBitmap() { return m_bmp.width > 0 && m_bmp.height > 0 ? &m_bmp : nullptr; }

    // Switches of the tests: every Init fails; counts of allocations and frees.
    static bool failInit;
    static int allocCount, freeCount;

private:
    void Plot(Int32 x, Int32 y);
    BaseBitmap m_bmp;
    uint8_t m_color[4] = {0, 0, 0, 0};
};

// A snap's answer: the snapped position is the matrix's offset.
struct SnapResult {
    Matrix mat;
    Int32 snapmode = 0;
};

// The host's snapping: the nearest point of a visible polygon object of the document that is
// neither excluded nor the tool object, within kRadius pixels of the point in the prepared view.
class C4D_API SnapCore {
public:
    static constexpr Float kRadius = 10.0;
    static SnapCore* Alloc();
    static void Free(SnapCore*& core);
    Bool Init(BaseDocument* doc, BaseView* view, AtomArray* exclude);
    Bool SetToolObject(BaseObject* op);
    Bool Update();
    Bool Snap(const Vector& p, SnapResult& result, Int32 flags);

    // Counts of every call since the start, for the tests.
    static int allocs, frees, inits, toolObjects, updates, snaps;

private:
    BaseDocument* m_doc = nullptr;
    BaseView* m_view = nullptr;
    std::vector<const C4DAtom*> m_exclude;
    BaseObject* m_tool = nullptr;
};
